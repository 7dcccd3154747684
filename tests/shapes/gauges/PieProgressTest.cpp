// The pie progress: values to percentages, the busy animation on the fake clock, the sector as
// drawn (sampled pixels, PNGs) and its path polygon.
#include "GaugeTestSupport.h"

#include "korvane/QZPHandle.h"
#include "platform/gdiplus/CDC.h"
#include "shapes/gauges/MyPieProgressShape.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using gaugetest::Px;
using gaugetest::Rgb;
using gaugetest::Screen;

namespace {
constexpr QRgb kWhite = 0xFFFFFF;
const QRgb kBlue = Rgb(0xFF0000);

CMyPieProgressShape* AddPie(Screen& s, const QZPRect& rc)
{
    auto* p = new CMyPieProgressShape;
    p->Create(rc, "");
    s.model.InsertShape(p);
    return p;
}

// Near-black pixels (the percentage text) in a box.
int DarkPixels(const QImage& img, const QRect& box)
{
    int n = 0;
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x) {
            const QRgb c = img.pixel(x, y);
            if (qRed(c) < 90 && qGreen(c) < 90 && qBlue(c) < 90)
                ++n;
        }
    return n;
}
} // namespace

TEST(PieProgress, ValuesBecomeWholePercentagesOfTheRange)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        double value;
        int percent;
    } cases[] = {{42.9, 42}, {150.0, 100}, {-3.0, 0},  {100.0, 100}, {0.0, 0},
                 {nan, 0},   {1e12, 100},  {-1e12, 0}, {-0.9, 0}};
    CMyPieProgressShape pie;
    EXPECT_EQ(pie.GetPercent(), 5) << "a new pie stands at 5";
    for (const auto& c : cases) {
        pie.SetCurrentValue(c.value);
        EXPECT_EQ(pie.GetPercent(), c.percent) << c.value;
    }
    pie.SetCurrentValue(nan);
    EXPECT_TRUE(std::isnan(pie.GetCurrentValue())) << "the value itself is kept as given";
    pie.SetCurrentValue(1e12);
    EXPECT_EQ(pie.GetCurrentValue(), 1e12);
    BOOL animate = TRUE;
    pie.GetPropBoolValue(animate, P_ID_ANIMATE_ON);
    EXPECT_FALSE(animate) << "values never switch the animation";

    // A range with equal ends has nowhere to go: 0 %, without dividing by its width.
    pie.SetRange(50, 50);
    pie.SetPos(50);
    EXPECT_EQ(pie.GetPercent(), 0);
    pie.SetRange(200, 100);
    int lo = 0, hi = 0;
    pie.GetRange(lo, hi);
    EXPECT_EQ(lo, 100);
    EXPECT_EQ(hi, 200);
    EXPECT_EQ(pie.OffsetPos(2147483647), 200);
    EXPECT_EQ(pie.OffsetPos(-2147483647 - 1), 100);
}

TEST(PieProgress, TheBusyAnimationStepsEveryHalfSecondAndWrapsAfterAHundred)
{
    Screen s;
    CMyPieProgressShape* pie = AddPie(s, QZPRect(10, 10, 170, 170));
    pie->PutPropBoolValue(P_ID_ANIMATE_ON, TRUE);
    s.Paint();
    ASSERT_GT(pie->GetTimerId(), 0);
    s.clock->Advance(500);
    EXPECT_EQ(pie->GetPos(), 10);
    // A bound value moves the position; the steps go on from there: 97, 100 (clamped), 0.
    pie->SetCurrentValue(97);
    const int steps[] = {100, 0, 5};
    for (int expected : steps) {
        s.clock->Advance(500);
        EXPECT_EQ(pie->GetPos(), expected);
    }
    EXPECT_TRUE(pie->DoAnimate());
    EXPECT_EQ(pie->GetPos(), 10);
    // Too small to animate: the next paint gives the timer back.
    pie->PositionShape(QZPRect(10, 10, 31, 60));
    s.Paint();
    EXPECT_EQ(pie->GetTimerId(), -1);
    EXPECT_EQ(s.canvas.GetTimerCount(), 0);
}

TEST(PieProgress, TheSectorGrowsCounterClockwiseFromTheBottom)
{
    const struct {
        int value;
        const char* name;
        // Pixels at these directions from the centre (degrees counter-clockwise on screen
        // from straight down), 50 pixels out, and whether the sector covers them.
        std::vector<std::pair<double, bool>> probes;
    } cases[] = {
        {0, "pie_0", {{10, false}, {90, false}, {180, false}}},
        {25, "pie_25", {{10, true}, {80, true}, {100, false}, {270, false}}},
        {42, "pie_42", {{45, true}, {140, true}, {160, false}, {300, false}}},
        {100, "pie_100", {{10, true}, {135, true}, {225, true}, {350, true}}},
    };
    for (const auto& c : cases) {
        Screen s;
        CMyPieProgressShape* pie = AddPie(s, QZPRect(40, 20, 200, 180));
        pie->SetCurrentValue(c.value);
        s.Paint();
        s.image.save(QString::fromStdString(gaugetest::OutputDir() + "/" + c.name + ".png"));
        for (const auto& [deg, covered] : c.probes) {
            const double a = deg * M_PI / 180;
            const int x = 120 + int(std::lround(std::sin(a) * 50)), y = 100 + int(std::lround(std::cos(a) * 50));
            EXPECT_EQ(Px(s.image, x, y), covered ? kBlue : kWhite) << c.name << " at " << deg << " degrees";
        }
    }
}

TEST(PieProgress, FlatStyleCoversTheTextAndTheThreeDStyleKeepsItOnTop)
{
    // At 42 % the sector covers the text right of the centre (and, clear of the sector's
    // outline, below the centre line nothing of it shows in flat style).
    const QRect text(98, 92, 44, 16), belowRight(123, 101, 18, 6);
    int dark[2] = {0, 0};
    for (BOOL flat : {TRUE, FALSE}) {
        Screen s;
        CMyPieProgressShape* pie = AddPie(s, QZPRect(40, 20, 200, 180));
        pie->SetFlat(flat);
        pie->SetCurrentValue(42.9);
        s.Paint();
        s.image.save(QString::fromStdString(gaugetest::OutputDir() + (flat ? "/pie_flat.png" : "/pie_3d.png")));
        dark[flat ? 0 : 1] = DarkPixels(s.image, text);
        if (flat)
            EXPECT_EQ(DarkPixels(s.image, belowRight), 0);
        EXPECT_GT(DarkPixels(s.image, QRect(98, 92, 20, 16)), 5) << "the text left of the centre shows either way";
    }
    EXPECT_GT(dark[1], dark[0] + 10) << "3-D style keeps the whole text on top";
}

TEST(PieProgress, ThePathFollowsTheSectorAndCopiesKeepThePosition)
{
    CMyPieProgressShape pie;
    pie.Create(QZPRect(0, 0, 100, 60), "P");
    pie.SetCurrentValue(25);
    QZPSimpleCompositePolygon poly;
    pie.GetPathSimplePolygon(poly);
    ASSERT_EQ(poly.GetPolygonCount(), 1);
    const QZPSimplePolygon& p = poly.GetPolygon(0);
    EXPECT_EQ(p.GetPoints()[0].x, 50);
    EXPECT_EQ(p.GetPoints()[0].y, 30);
    EXPECT_EQ(p.GetPoints()[p.GetPointCount() - 1].x, 100) << "a quarter ends at the right";
    EXPECT_EQ(pie.GenEditingLabel(), CString("P"));
    CQZPHandleList handles;
    pie.GetPlusSpotLocation(handles);
    EXPECT_EQ(handles.GetCount(), 0);
    int align = 0;
    EXPECT_EQ(pie.CalcLabelPosition(nullptr, align), QZPRect(0, 0, 100, 60));
    EXPECT_EQ(align, 1);

    pie.SetStep(7);
    std::unique_ptr<CQZDrawShape> copy(pie.Copy());
    auto* c = static_cast<CMyPieProgressShape*>(copy.get());
    EXPECT_EQ(c->GetPos(), 25);
    c->StepIt();
    EXPECT_EQ(c->GetPos(), 32);
    EXPECT_EQ(c->GetTimerId(), -1);
    // The position is not stored: a loaded pie starts at 5.
    std::unique_ptr<CObject> loaded(gaugetest::LoadObject(gaugetest::SaveObject(&pie)));
    EXPECT_EQ(static_cast<CMyPieProgressShape*>(loaded.get())->GetPos(), 5);
    EXPECT_EQ(gaugetest::SaveObject(loaded.get()), gaugetest::SaveObject(&pie));
}
