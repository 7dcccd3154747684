// The stored forms of the gauge parts (round trips and damaged records), segment crossings,
// the saturating truncation and the arc polygons that gauge shapes build on.
#include "korvane/QZDrawHelper.h"
#include "korvane/QZPMeter.h"
#include "platform/archive/CArchive.h"
#include "platform/archive/CException.h"
#include "platform/archive/CFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <vector>

namespace {
using Bytes = std::vector<BYTE>;

// The archive is closed before the buffer is detached, so that whatever it still holds has reached
// the memory file.
template <class Part>
Bytes Store(Part& part)
{
    CMemFile mem;
    CArchive ar(&mem, CArchive::store);
    part.Serialize(ar);
    ar.Close();
    return mem.Detach();
}

// Exceptions from reading pass to the caller. The file name is set before Serialize because the
// damaged-record test expects it in each exception text.
template <class Part>
void Load(Part& part, const Bytes& bytes)
{
    CMemFile mem(bytes.data(), UINT(bytes.size()));
    CArchive ar(&mem, CArchive::load);
    ar.m_strFileName = "tank.yjg";
    part.Serialize(ar);
    ar.Close();
}

// The argument's type decides how many bytes are overwritten: 2 replaces four, 0.0 replaces eight.
// The caller must keep at + sizeof v within the vector.
template <class T>
void Put(Bytes& b, size_t at, T v)
{
    std::memcpy(b.data() + at, &v, sizeof v);
}
} // namespace

TEST(GaugeParts, ScaleAndIndicatorRecordsRoundTrip)
{
    CQZPMeterScale scale;
    scale.SetMinimum(-5);
    scale.SetMaximum(250);
    scale.SetTickUnit(12.5);
    scale.SetTickMajorFrequency(4);
    scale.SetScaleStyle(QZP_SCALE_TICKS_LABELS);
    for (int i = 1; i <= 5; ++i)
        scale.SetSetting(i, i * 1.5);
    scale.m_crColor1 = RGB(1, 2, 3);
    scale.m_crColor2 = RGB(4, 5, 6);
    const Bytes bytes = Store(scale);
    // The sum is 88 bytes. After the four-byte version come the minimum at 4, the maximum at 12,
    // the tick unit at 20 and the major frequency at 28, the offsets that the damage table below
    // writes to.
    EXPECT_EQ(bytes.size(), 4u + 3 * 8 + 2 * 4 + 5 * 8 + 3 * 4);
    CQZPMeterScale back;
    Load(back, bytes);
    EXPECT_EQ(back.GetMinimum(), -5);
    EXPECT_EQ(back.GetMaximum(), 250);
    EXPECT_EQ(back.GetTickUnit(), 12.5);
    EXPECT_EQ(back.GetTickMajorFrequency(), 4);
    EXPECT_EQ(back.GetSetting(5), 7.5);
    EXPECT_EQ(back.m_crColor2, RGB(4, 5, 6));
    // Storing the loaded part again also covers what is not read back above, such as the style and
    // settings 1 to 4.
    EXPECT_EQ(Store(back), bytes);

    CQZPIndicatorBar bar;
    bar.AddPhase({0, 40, RGB(0, 128, 0)});
    bar.AddPhase({40, 100, RGB(255, 0, 0)});
    bar.SetValue(std::numeric_limits<double>::quiet_NaN());
    bar.SetQuantizeUnit(20);
    bar.m_dWidth = 10;
    const Bytes ib = Store(bar);
    CQZPIndicatorBar ibBack;
    Load(ibBack, ib);
    ASSERT_EQ(ibBack.GetPhases().size(), 2u);
    EXPECT_EQ(ibBack.GetPhases()[1].crColor, RGB(255, 0, 0));
    // NaN is unequal to itself, so EXPECT_EQ would fail even after a correct load.
    EXPECT_TRUE(std::isnan(ibBack.GetValue())) << "a missing value stays missing";
    EXPECT_EQ(ibBack.GetQuantizeUnit(), 20);
    EXPECT_EQ(Store(ibBack), ib);
}

TEST(GaugeParts, DamagedRecordsFailAtTheirOffsetWithWhatWasExpected)
{
    CQZPMeterScale scale;
    const Bytes good = Store(scale);
    CQZPIndicatorBar bar;
    bar.AddPhase({0, 100, 0});
    const Bytes goodBar = Store(bar);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // bIndicator picks both the good record and the class that loads it. offset is where the
    // rejected field starts; with endOfFile an offset of 0 means that the position is not checked.
    struct Case {
        const char* what;
        bool bIndicator;
        std::function<void(Bytes&)> damage;
        int cause;
        ULONGLONG offset;
    };
    // In the indicator record the band count is a WORD at 32 and the first band starts at 34, its
    // end at 42. Without the cast, 200 would be written as an int and spill into the band.
    const Case cases[] = {
        {"a scale of version 2", false, [](Bytes& b) { Put(b, 0, 2); }, CArchiveException::badSchema, 0},
        {"a NaN minimum", false, [nan](Bytes& b) { Put(b, 4, nan); }, CArchiveException::badIndex, 4},
        {"an infinite maximum", false, [](Bytes& b) { Put(b, 12, HUGE_VAL); }, CArchiveException::badIndex, 12},
        {"a tick unit of 0", false, [](Bytes& b) { Put(b, 20, 0.0); }, CArchiveException::badIndex, 20},
        {"no major ticks", false, [](Bytes& b) { Put(b, 28, 0); }, CArchiveException::badIndex, 28},
        {"a scale cut short", false, [](Bytes& b) { b.resize(b.size() - 5); }, CArchiveException::endOfFile, 0},
        {"70000 bands", true,
         [](Bytes& b) {
             // Cutting to 32 bytes drops the old count and its band. The count then takes its long
             // form, 0xFFFF followed by 70000 in four bytes, with no band data behind it.
             b.resize(32);
             b.push_back(0xFF);
             b.push_back(0xFF);
             Bytes n(4);
             Put(n, 0, 70000);
             b.insert(b.end(), n.begin(), n.end());
         },
         CArchiveException::endOfFile, 32},
        {"more bands than bytes", true, [](Bytes& b) { Put(b, 32, WORD(200)); }, CArchiveException::endOfFile, 32},
        {"a NaN band end", true, [nan](Bytes& b) { Put(b, 34 + 8, nan); }, CArchiveException::badIndex, 42},
        {"a negative quantize unit", true, [](Bytes& b) { Put(b, 12, -1.0); }, CArchiveException::badIndex, 12},
    };
    for (const Case& c : cases) {
        Bytes b = c.bIndicator ? goodBar : good;
        c.damage(b);
        try {
            if (c.bIndicator) {
                CQZPIndicatorBar part;
                Load(part, b);
            } else {
                CQZPMeterScale part;
                Load(part, b);
            }
            ADD_FAILURE() << c.what << ": loaded";
        } catch (const CArchiveException& e) {
            EXPECT_EQ(e.m_cause, c.cause) << c.what << ": " << e.what();
            if (c.cause != CArchiveException::endOfFile || c.offset)
                EXPECT_EQ(e.m_nOffset, c.offset) << c.what;
            EXPECT_NE(std::string(e.what()).find("tank.yjg"), std::string::npos) << e.what();
        }
    }
}

TEST(GaugeParts, SegmentsMeetOnceOrNotAtAll)
{
    // Parallel and overlapping segments both count as not meeting, since neither pair has a single
    // crossing point. The last row has spans of 200000, whose product of 4e10 does not fit in 32
    // bits.
    const struct {
        QZPLine a, b;
        BOOL meet;
        QZPPoint at;
    } cases[] = {
        {{{0, 0}, {10, 10}}, {{0, 10}, {10, 0}}, TRUE, {5, 5}},
        {{{0, 0}, {10, 0}}, {{10, -5}, {10, 5}}, TRUE, {10, 0}}, // an end on the other
        {{{0, 0}, {10, 0}}, {{11, -5}, {11, 5}}, FALSE, {}},     // just short
        {{{0, 0}, {10, 0}}, {{0, 1}, {10, 1}}, FALSE, {}},       // parallel
        {{{0, 0}, {10, 0}}, {{5, 0}, {20, 0}}, FALSE, {}},       // overlapping
        {{{-100000, 0}, {100000, 0}}, {{7, -100000}, {7, 100000}}, TRUE, {7, 0}},
    };
    for (const auto& c : cases) {
        // Starts at a point that no row expects, so an Intersection that returns TRUE without
        // setting p fails.
        POINT p{-1, -1};
        EXPECT_EQ(c.a.Intersection(c.b, p), c.meet);
        if (c.meet) {
            EXPECT_EQ(p.x, c.at.x);
            EXPECT_EQ(p.y, c.at.y);
        }
    }
}

TEST(GaugeParts, TruncationSaturatesAndTakesNaNAsZero)
{
    // Converting an out-of-range double to int is undefined in C++, so the limits must be handled
    // before the conversion, and NaN separately because it compares false with both.
    const struct {
        double d;
        int n;
    } cases[] = {{42.9, 42},
                 {-3.7, -3},
                 {1e12, INT_MAX},
                 {-1e12, INT_MIN},
                 {std::numeric_limits<double>::quiet_NaN(), 0},
                 {HUGE_VAL, INT_MAX},
                 {-HUGE_VAL, INT_MIN}};
    for (const auto& c : cases)
        EXPECT_EQ(CQZDrawHelper::TruncValue(c.d), c.n) << c.d;
}

TEST(GaugeParts, ArcPolygonsRunCounterClockwiseFromTheBottom)
{
    // Angles are in tenths of a degree, and 80 by 40 are full axes: the arc starts 20 below the
    // centre and ends 40 to its right.
    const QZPSimplePolygon quarter(QZPPoint(100, 100), 80, 40, 0, 900, QZP_ARC_SECTOR);
    ASSERT_GE(quarter.GetPointCount(), 3);
    const qzpPointExt* p = quarter.GetPoints();
    EXPECT_EQ(p[0].x, 100); // the centre first
    EXPECT_EQ(p[0].y, 100);
    EXPECT_EQ(p[1].x, 100); // straight below
    EXPECT_EQ(p[1].y, 120);
    EXPECT_EQ(p[quarter.GetPointCount() - 1].x, 140); // then round to the right
    EXPECT_EQ(p[quarter.GetPointCount() - 1].y, 100);
    // 3600 tenths in steps of 50 make 72 steps and so 73 points. Without the limit of one turn,
    // the angle below would ask for about 40 million.
    const QZPSimplePolygon full(QZPPoint(0, 0), 10, 10, 0, 3600, QZP_ARC_OPEN);
    EXPECT_EQ(full.GetPointCount(), 73) << "steps of 5 degrees";
    const QZPSimplePolygon huge(QZPPoint(0, 0), 10, 10, 0, 2000000000, QZP_ARC_OPEN);
    EXPECT_EQ(huge.GetPointCount(), 73) << "at most one turn";
}
