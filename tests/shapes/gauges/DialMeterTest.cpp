// The dial meter: its geometry, the needle at and beyond the ends of the range (equal ends and
// a missing value too), the sweep on the fake clock, its SVG elements and its versionable
// class record.
#include "GaugeTestSupport.h"

#include "platform/gdiplus/CDC.h"
#include "shapes/gauges/ExtMeterShape.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <regex>

using gaugetest::Px;
using gaugetest::Rgb;
using gaugetest::Screen;

namespace {
// Angles here are in degrees, counted anticlockwise from the right. Pixel Y grows downwards, so
// the sine part is taken away from the centre's Y.
constexpr double kDeg = M_PI / 180;

CExtMeterShape* AddMeter(Screen& s, const QZPRect& rc)
{
    auto* m = new CExtMeterShape;
    m->Create(rc, "");
    // No test deletes the shape after this call; the returned pointer serves to change settings
    // and take readings while the Screen lives.
    s.model.InsertShape(m);
    return m;
}

int Count(const std::string& s, const std::string& what)
{
    int n = 0;
    for (size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + 1))
        ++n;
    return n;
}
} // namespace

TEST(DialMeter, TheDialLiesWhereTheRectangleSays)
{
    Screen s;
    // The expected numbers follow from this rectangle: the centre's X is 60 + 200 / 2 = 160, its Y
    // lies 10 above the bottom edge at 190, and the value frame is set in by 10 on the left and
    // right, giving 70 and 250.
    CExtMeterShape* m = AddMeter(s, QZPRect(60, 40, 260, 200)); // 200 wide, 160 high
    s.Paint();
    s.image.save(QString::fromStdString(gaugetest::OutputDir() + "/meter.png"));
    EXPECT_EQ(m->GetCenterX(), 160);
    EXPECT_EQ(m->GetCenterY(), 190);
    EXPECT_EQ(m->GetOuterRadius(), 120);
    EXPECT_EQ(m->GetInnerRadius(), 60);
    const CRect& f = m->GetValueFrame();
    EXPECT_EQ(f.left, 70);
    EXPECT_EQ(f.right, 250);
    EXPECT_EQ(f.bottom, 190);
    EXPECT_LT(f.top, f.bottom);
    EXPECT_EQ(m->ValueText(), CString("0.000"));
    EXPECT_EQ(m->GetUnitText(), CString("Volts"));

    EXPECT_EQ(Px(s.image, 65, 45), Rgb(0x00CCFF)) << "the amber body";
    // The band between the radii at 80 degrees, in the window colour.
    const int bx = 160 + int(std::lround(std::cos(80 * kDeg) * 90)),
              by = 190 - int(std::lround(std::sin(80 * kDeg) * 90));
    // Radius 90 is halfway between 60 and 120. The offsets round to 16 and 89, so the sample is
    // (176, 101), well away from the needle at 120 degrees.
    EXPECT_EQ(Px(s.image, bx, by), 0xFFFFFFu);
    // The needle at 0 of 0 ... 100 points at the minimum end (120 degrees), in red.
    const int nx = 160 + int(std::lround(std::cos(120 * kDeg) * 40)),
              ny = 190 - int(std::lround(std::sin(120 * kDeg) * 40));
    // The offsets are -20 and 35, so the sample is (140, 155). Rgb takes a COLORREF, whose low
    // byte is red, so 0x0000FF is red and not blue.
    EXPECT_EQ(Px(s.image, nx, ny), Rgb(0x0000FF));
    // The sunken window: shadow on its left edge, highlight on its right.
    EXPECT_EQ(Px(s.image, f.left, (f.top + f.bottom) / 2), Rgb(RGB(128, 128, 128)));
    EXPECT_EQ(Px(s.image, f.right, (f.top + f.bottom) / 2), 0xFFFFFFu);
}

TEST(DialMeter, TheNeedleStaysOnTheBand)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The minimum lies at 120 degrees and the maximum at 60, so the angle is 120 - 60 * (value -
    // min) / (max - min), held between the two. For 2.5 in 0..10 that is 120 - 15 = 105; for 25 in
    // the reversed range 100..0 the fraction is 0.75, giving 75. With equal ends there is no
    // fraction to take: a value above them goes to 60, the rest to 120. The text is not clamped,
    // so -20 still reads as -20.000.
    const struct {
        double min, max, value;
        double degrees;
        const char* text;
    } cases[] = {
        {0, 100, 50, 90, "50.000"}, {0, 100, -20, 120, "-20.000"}, {0, 100, 250, 60, "250.000"},
        {0, 10, 2.5, 105, "2.500"}, {10, 10, 10, 120, "10.000"},   {10, 10, 9, 120, "9.000"},
        {10, 10, 11, 60, "11.000"}, {0, 100, nan, 120, "----"},    {100, 0, 25, 75, "25.000"},
    };
    for (const auto& c : cases) {
        CExtMeterShape m;
        m.Create(QZPRect(0, 0, 200, 160), "");
        m.SetRange(c.min, c.max);
        m.SetDisplayValue(c.value);
        // The shape has no screen here, so generating the SVG takes the place of a paint; the
        // needle is read after it because its points depend on the layout.
        CString svg;
        m.SVG_GenFill(svg, "", ""); // lays the dial out
        EXPECT_NEAR(m.NeedleAngle(), c.degrees * kDeg, 1e-9) << c.min << ".." << c.max << " at " << c.value;
        EXPECT_EQ(m.ValueText(), CString(c.text));
        POINT pts[3];
        m.NeedlePoints(pts);
        EXPECT_EQ(pts[0].y, pts[1].y) << "the base stays level";
    }
}

TEST(DialMeter, TheSweepRunsBackAndForthWithinTheRange)
{
    Screen s;
    CExtMeterShape* m = AddMeter(s, QZPRect(10, 10, 170, 170));
    m->SetRange(0, 10);
    m->PutPropBoolValue(P_ID_ANIMATE_ON, TRUE);
    s.Paint();
    ASSERT_GT(m->GetTimerId(), 0);
    // The extremes start far outside the range, so the first sample replaces both.
    double lo = 1e9, hi = -1e9;
    int reversals = 0;
    double lastStep = m->GetSweepStep();
    for (int i = 0; i < 300; ++i) {
        s.clock->Advance(100);
        lo = std::min(lo, m->GetSweepValue());
        hi = std::max(hi, m->GetSweepValue());
        EXPECT_EQ(m->GetCurrentValue(), m->GetSweepValue());
        // The step changes when the sweep turns round, so a changed step counts as one reversal.
        if (m->GetSweepStep() != lastStep) {
            ++reversals;
            lastStep = m->GetSweepStep();
        }
    }
    EXPECT_GE(lo, 0.0);
    EXPECT_LE(hi, 10.0);
    // The sweep must come near both ends, not just stay inside them. With steps of 0.2, a crossing
    // of 0..10 takes 50 steps; at one step an advance, 300 advances make about six crossings,
    // hence at least five turns.
    EXPECT_GT(hi, 9.7);
    EXPECT_LT(lo, 0.3);
    EXPECT_GE(reversals, 5);
    // A copy keeps the settings and starts its own sweep.
    m->SetUnitText("Amps");
    m->SetValueDecimals(1);
    std::unique_ptr<CQZDrawShape> c(m->Copy());
    auto* copy = static_cast<CExtMeterShape*>(c.get());
    EXPECT_EQ(copy->GetUnitText(), CString("Amps"));
    EXPECT_EQ(copy->GetValueDecimals(), 1);
    EXPECT_EQ(copy->GetCurrentValue(), m->GetCurrentValue());
    // The copy shows the original's current value, yet its sweep begins at 0 and it holds no
    // timer; -1 is the id without one.
    EXPECT_EQ(copy->GetSweepValue(), 0.0);
    EXPECT_EQ(copy->GetSweepStep(), 0.2);
    EXPECT_EQ(copy->GetTimerId(), -1);
    POINT pt;
    EXPECT_FALSE(m->GetRotateSpotLocation(pt));
}

TEST(DialMeter, TheSvgHoldsTheDialElementsInOrder)
{
    CExtMeterShape m;
    m.Create(QZPRect(0, 0, 200, 160), "");
    CString out;
    m.SVG_GenFill(out, "", "");
    const std::string svg = out.GetString();
    // The body, the two band polygons, 3 ticks and 4 frame lines, 3 texts, the needle, the value.
    EXPECT_EQ(Count(svg, "<polygon"), 4);
    EXPECT_EQ(Count(svg, "<line"), 7);
    EXPECT_EQ(Count(svg, "<text"), 4);
    // The last polygon is the needle and the last text is the value, so searching from the end
    // finds both without depending on the elements before them.
    const size_t needle = svg.rfind("<polygon"), value = svg.rfind("<text");
    EXPECT_LT(needle, value) << "the value text comes last";
    EXPECT_NE(svg.find(">Volts<"), std::string::npos);
    EXPECT_NE(svg.find(">0.000<"), std::string::npos);
    // The scale's labels carry one decimal, while the value text above carries three.
    EXPECT_NE(svg.find(">100.0<"), std::string::npos);
    std::smatch mm;
    const std::regex line("<line x1=\"(-?\\d+)\" y1=\"(-?\\d+)\" x2=\"(-?\\d+)\" y2=\"(-?\\d+)\"");
    int ticks = 0;
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), line); it != std::sregex_iterator() && ticks < 3;
         ++it, ++ticks)
        EXPECT_NE((*it)[1].str() + (*it)[2].str(), (*it)[3].str() + (*it)[4].str()) << "a tick of some length";
    EXPECT_EQ(m.GetTextHeight(), 21);
}

TEST(DialMeter, AnyStoredSchemaLoadsAndTheRecordIsTheLibrarys)
{
    CExtMeterShape m;
    m.Create(QZPRect(0, 0, 160, 160), "M");
    m.SetUnitText("Amps"); // not stored
    std::vector<BYTE> bytes = gaugetest::SaveObject(&m);
    // Bytes 2 and 3 are patched below, so the record must reach past its header.
    ASSERT_GT(bytes.size(), 6u);
    EXPECT_EQ(bytes[2] | (bytes[3] << 8), 1) << "written with schema 1";
    // The schema is a 16-bit number stored low byte first, so 7 becomes 07 00. An older, an equal
    // and a newer schema must all load, unlike the flow pipe's class, which refuses a schema other
    // than its own.
    for (WORD schema : {WORD(0), WORD(1), WORD(7)}) {
        bytes[2] = BYTE(schema);
        bytes[3] = BYTE(schema >> 8);
        std::unique_ptr<CObject> obj(gaugetest::LoadObject(bytes));
        auto* back = dynamic_cast<CExtMeterShape*>(obj.get());
        ASSERT_NE(back, nullptr) << schema;
        // The unit comes back as the constructor's Volts because Amps was not written, while the
        // rectangle is part of the record.
        EXPECT_EQ(back->GetUnitText(), CString("Volts"));
        EXPECT_EQ(back->GetDrawRect(), m.GetDrawRect());
    }
}
