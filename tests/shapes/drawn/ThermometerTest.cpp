// The thermometer: its two scales (Fahrenheit labels from the maximum down, Celsius labels on
// multiples of 10), the column over the range, held to the tube, scales that cannot end drawn
// as none, the colour shift and the record with its value, drawn offscreen and sampled.
#include "GaugeTestSupport.h"

#include "korvane/QZGlobal.h"
#include "korvane/QZPVisualProxy.h"
#include "shapes/drawn/DrawnShapeFrame.h"
#include "platform/gdiplus/Gdiplus.h"
#include "platform/gdiplus/LayerCache.h"
#include "shapes/drawn/HMIThermometerShape.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>

using gaugetest::Px;

namespace {

std::vector<int> Labels(const std::vector<CHMIThermometerShape::ScaleMark>& marks)
{
    std::vector<int> out;
    for (const auto& m : marks)
        if (m.label != INT_MIN)
            out.push_back(m.label);
    return out;
}

TEST(Thermometer, ScalesOverTheRange)
{
    CHMIThermometerShape s;
    s.SetMinValue(0);
    s.SetMaxValue(100);
    // A tube 200 pixels high: 2 pixels a degree Fahrenheit
    const auto f = s.FahrenheitMarks(50, 250);
    EXPECT_EQ(Labels(f), (std::vector<int>{100, 80, 60, 40, 20, 0}));
    EXPECT_EQ(f.front().y, 50);
    EXPECT_EQ(f[1].y, 90);
    EXPECT_EQ(f.size(), 6u + 21u) << "minor ticks every 5 degrees, both ends included";
    // 37.78 C at the top: the labels 30, 10, -10 start 7 degrees (7 x 3.6 pixels) below it
    const auto c = s.CelsiusMarks(50, 250);
    EXPECT_EQ(Labels(c), (std::vector<int>{30, 10, -10}));
    EXPECT_EQ(c.front().y, 50 + 25);
    EXPECT_TRUE(std::all_of(c.begin(), c.end(), [](const auto& m) { return m.y <= 250; }));
    // Below freezing at the top (20 F = -6.67 C) the first label is the multiple of 10 under it,
    // inside the tube, not 0 above the tube
    CHMIThermometerShape cold;
    cold.SetMinValue(-100);
    cold.SetMaxValue(20);
    const auto k = cold.CelsiusMarks(50, 250);
    ASSERT_FALSE(k.empty());
    EXPECT_EQ(Labels(k).front(), -10);
    EXPECT_TRUE(std::all_of(k.begin(), k.end(), [](const auto& m) { return m.y >= 50 && m.y <= 250; }));

    // Steps that are not positive, or under a pixel, draw no scale instead of never ending
    const struct {
        double lo, hi;
        float top, bottom;
    } none[] = {{0, 100, 50, 50}, {0, 100, 50, 40}, {0, 1e9, 50, 250}, {5, 5.5, 50, 250}};
    for (const auto& r : none) {
        CHMIThermometerShape t;
        t.SetMinValue(r.lo);
        t.SetMaxValue(r.hi);
        EXPECT_LE(t.FahrenheitMarks(r.top, r.bottom).size(), 1u) << r.lo << ".." << r.hi;
        EXPECT_LE(t.CelsiusMarks(r.top, r.bottom).size(), 1u) << r.lo << ".." << r.hi;
    }
}

TEST(Thermometer, ShiftColourKeepsTheHue)
{
    using Gdiplus::Color;
    const struct {
        Color in;
        int d;
        Color out;
    } rows[] = {{Color(255, 200, 100, 50), 55, Color(255, 255, 155, 105)},
                {Color(255, 220, 100, 50), 55, Color(255, 255, 135, 85)},
                {Color(255, 200, 100, 30), -55, Color(255, 170, 70, 0)},
                {Color(128, 10, 20, 30), 300, Color(128, 10, 20, 30)},
                {Color(255, 255, 215, 0), -55, Color(255, 255, 215, 0)}};
    for (const auto& r : rows) {
        const Color c = CHMIThermometerShape::ShiftColor(r.in, r.d);
        EXPECT_EQ(c.GetValue(), r.out.GetValue()) << r.d;
    }
}

struct Drawn {
    Drawn(double lo, double hi, double value)
    {
        s = new CHMIThermometerShape;
        s->Create(QZPRect(20, 10, 120, 230), "");
        s->SetMinValue(lo);
        s->SetMaxValue(hi);
        s->SetFaceName("Arial");
        sc.model.InsertShape(s);
        s->SetCurrentValue(value);
        sc.Paint();
    }
    // The tube as drawn: R = 15 ... 225 (x 25 ... 115), w = 18, centre x 70; the bulb's top at
    // 225 - 61 = 164, the tube from 15 + 25 down to 5 below the bulb's top
    static constexpr int kTubeTop = 15 + 25, kTubeBottom = 164 + 5, kX = 70, kBulb = 182;
    bool Mercury(int y) const
    {
        const QRgb p = sc.image.pixel(kX, y);
        return qRed(p) > 200 && qGreen(p) > 150 && qBlue(p) < 120;
    }
    gaugetest::Screen sc;
    CHMIThermometerShape* s;
};

TEST(Thermometer, ColumnOverTheRangeHeldToTheTube)
{
    QZSetVisualProxy(new CQZPVisualProxy);
    gfxData.m_bWithPort = FALSE;
    const int mid = (Drawn::kTubeTop + Drawn::kTubeBottom) / 2;
    const struct {
        double lo, hi, v;
        bool high, low;
    } rows[] = {{0, 100, 50, false, true}, {-40, 120, 40, false, true}, {-40, 120, -40, false, false},
                {20, 120, 20, false, false}, {20, 120, 70, false, true}, {0, 100, 500, true, true}};
    int n = 0;
    for (const auto& r : rows) {
        Drawn d(r.lo, r.hi, r.v);
        d.sc.image.save(QString::fromStdString(gaugetest::OutputDir()) + "/thermometer_" + QString::number(n++) + ".png");
        EXPECT_EQ(d.Mercury(mid - 12), r.high) << r.lo << ".." << r.hi << " " << r.v;
        EXPECT_EQ(d.Mercury(mid + 12), r.low) << r.lo << ".." << r.hi << " " << r.v;
        EXPECT_TRUE(d.Mercury(Drawn::kBulb)) << "the bulb is always mercury";
        if (r.high)
            EXPECT_FALSE(d.Mercury(Drawn::kTubeTop - 12)) << "nothing above the tube";
    }
    gfxData.m_bWithPort = TRUE;
}

TEST(Thermometer, KeptFaceIsTheDrawingAfresh)
{
    // The panel, glass and scale are kept between paints and only the column and the value
    // drawn at each: every paint of a page whose values, colours and places change must be the
    // very picture of the same page drawn without the cache. A large thermometer with its scales, a small
    // one whose parts crowd into each other, and one whose labels reach over the tube (the face
    // is then drawn whole each time, the scale over the column as always).
    QZSetVisualProxy(new CQZPVisualProxy);
    gfxData.m_bWithPort = FALSE;
    struct Page {
        gaugetest::Screen sc;
        CHMIThermometerShape* shapes[3];
        Page()
        {
            const QZPRect at[3] = {QZPRect(20, 10, 120, 230), QZPRect(140, 10, 188, 53), QZPRect(200, 10, 300, 230)};
            for (int i = 0; i < 3; ++i) {
                shapes[i] = new CHMIThermometerShape;
                shapes[i]->Create(at[i], "");
                shapes[i]->SetMinValue(0);
                shapes[i]->SetMaxValue(100);
                shapes[i]->SetFaceName("Arial");
                sc.model.InsertShape(shapes[i]);
            }
            shapes[2]->SetPointSize(40);
        }
        void Set(double v, COLORREF fill, int dx)
        {
            for (CHMIThermometerShape* s : shapes) {
                s->SetCurrentValue(v);
                s->SetBkColor(fill);
            }
            if (dx != shapes[0]->GetDrawRect().left - 20)
                shapes[0]->MoveShape(dx - (shapes[0]->GetDrawRect().left - 20), 0);
        }
    };
    const struct {
        double value;
        COLORREF fill;
        int dx;
    } steps[] = {{10, RGB(225, 225, 225), 0}, {70, RGB(225, 225, 225), 0}, {100, RGB(120, 200, 240), 0},
                 {35, RGB(120, 200, 240), 3}, {-5, RGB(120, 200, 240), 3}, {90, RGB(120, 200, 240), 3}};
    Page kept;
    int n = 0;
    for (const auto& st : steps) {
        SCOPED_TRACE(st.value);
        kept.Set(st.value, st.fill, st.dx);
        kept.sc.Paint();
        Page fresh;
        fresh.Set(st.value, st.fill, st.dx);
        {
            CLayerCache::Afresh afresh;
            fresh.sc.Paint();
        }
        EXPECT_EQ(kept.sc.image, fresh.sc.image);
        if (kept.sc.image != fresh.sc.image || n == 2) {
            kept.sc.image.save(QString::fromStdString(gaugetest::OutputDir()) + "/thermometer_kept_" + QString::number(n) + ".png");
            fresh.sc.image.save(QString::fromStdString(gaugetest::OutputDir()) + "/thermometer_fresh_" + QString::number(n) + ".png");
        }
        ++n;
    }
    gfxData.m_bWithPort = TRUE;
}

TEST(Thermometer, RecordKeepsTheValue)
{
    CHMIThermometerShape s;
    s.Create(QZPRect(0, 0, 100, 300), "");
    EXPECT_EQ(s.GetCurrentValue(), 20.0);
    s.SetCurrentValue(-12.5);
    s.PutPropIntValue(hmidrawn::P_ID_MENU_OPTION, 1);
    const auto bytes = gaugetest::SaveObject(&s);
    std::unique_ptr<CObject> back(gaugetest::LoadObject(bytes));
    auto* r = dynamic_cast<CHMIThermometerShape*>(back.get());
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->GetCurrentValue(), -12.5);
    EXPECT_EQ(gaugetest::SaveObject(r), bytes);
    EXPECT_EQ(r->GetType(), 7763u);
}

}  // namespace
