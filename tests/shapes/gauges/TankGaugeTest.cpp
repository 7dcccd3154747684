// The tank level gauge: its clamp, the scale settings it reads from its properties, the fill
// animation on the fake clock, its geometry as drawn, and its record with the parts' records.
#include "GaugeTestSupport.h"

#include "korvane/QZPVisualProxy.h"
#include "platform/archive/CException.h"
#include "platform/gdiplus/CDC.h"
#include "shapes/gauges/QZPGaugeTankShape.h"

#include <gtest/gtest.h>

using gaugetest::Px;
using gaugetest::Screen;

namespace {
// Counts what the tank hands on.
class CountingTank : public CQZPGaugeTankShape {
public:
    void NotifyValueChange(const double& d) override
    {
        ++notified;
        last = d;
        CQZPGaugeTankShape::NotifyValueChange(d);
    }
    int notified = 0;
    double last = 0;
};

CQZPGaugeTankShape* AddTank(Screen& s, const QZPRect& rc)
{
    auto* t = new CQZPGaugeTankShape;
    t->Create(rc, "Tank");
    s.model.InsertShape(t);
    return t;
}
} // namespace

TEST(TankGauge, AValueAboveTheMaximumIsKeptAtTheMaximumAndTakenInOnce)
{
    CountingTank t;
    t.Create(QZPRect(0, 0, 80, 160), "");
    t.SetCurrentValue(150);
    EXPECT_EQ(t.GetCurrentValue(), 100);
    EXPECT_EQ(t.GetMeterIndicator()->GetValue(), 150);
    EXPECT_EQ(t.last, 150);
    // The binding pass sees 150 != 100 at every poll and hands 150 over again: nothing new.
    t.SetCurrentValue(150);
    // A repeat is judged against the last value handed in, not against the clamped 100; otherwise
    // each poll would notify again. The -5 below breaks the run, so the next 150 counts as new.
    t.SetCurrentValue(150);
    EXPECT_EQ(t.notified, 1);
    t.SetCurrentValue(-5);
    EXPECT_EQ(t.GetCurrentValue(), -5) << "no lower limit";
    EXPECT_EQ(t.notified, 2);
    t.SetCurrentValue(150);
    EXPECT_EQ(t.notified, 3);
    // Starts as TRUE, so the check passes only if the call writes FALSE.
    BOOL animate = TRUE;
    t.GetPropBoolValue(animate, P_ID_ANIMATE_ON);
    EXPECT_FALSE(animate);
}

TEST(TankGauge, ScaleSettingsAndRangeComeFromTheProperties)
{
    // A value outside a setting's range becomes 1, not the nearest limit and not the declared
    // default: setting 2 keeps 6 but turns 7 and -1 into 1, setting 1 keeps 3 but not 4. Zero is
    // valid for setting 4.
    const struct {
        int id;
        int value;
        int setting;
        double expected;
    } cases[] = {
        {P_ID_TANK_SCALE_SETTING2, 7, 2, 1}, {P_ID_TANK_SCALE_SETTING2, 6, 2, 6}, {P_ID_TANK_SCALE_SETTING2, -1, 2, 1},
        {P_ID_TANK_SCALE_SETTING1, 4, 1, 1}, {P_ID_TANK_SCALE_SETTING1, 3, 1, 3}, {P_ID_TANK_SCALE_SETTING3, 5, 3, 1},
        {P_ID_TANK_SCALE_SETTING3, 4, 3, 4}, {P_ID_TANK_SCALE_SETTING4, 0, 4, 0}, {P_ID_TANK_SCALE_SETTING5, 9, 5, 1},
    };
    for (const auto& c : cases) {
        CQZPGaugeTankShape t;
        t.PutPropIntValue(c.id, c.value);
        EXPECT_EQ(t.GetMeterScale()->GetSetting(c.setting), c.expected) << c.id << " = " << c.value;
        // The same property must also reach a scale made by CreateMeterScale, which the caller
        // owns, not just the one the tank keeps.
        CQZPGaugeTankShape fresh;
        fresh.PutPropIntValue(c.id, c.value);
        fresh.GetMeterScale();
        std::unique_ptr<CQZPMeterScale> made(fresh.CreateMeterScale());
        EXPECT_EQ(made->GetSetting(c.setting), c.expected) << "made from " << c.id;
    }
    CQZPGaugeTankShape d;
    const double defaults[] = {1, 2, 2, 2, 4}; // settings 1 to 5 as declared
    for (int i = 1; i <= 5; ++i)
        EXPECT_EQ(d.GetMeterScale()->GetSetting(i), defaults[i - 1]) << i;
    // The scale's ends are whole numbers cut toward zero, not rounded down: -20.9 gives -20 and
    // 99.9 gives 99.
    const struct {
        double min, max;
        double scaleMin, scaleMax;
    } ranges[] = {{0.7, 99.9, 0, 99}, {-0.5, 10, 0, 10}, {-20.9, 300.5, -20, 300}};
    for (const auto& r : ranges) {
        CQZPGaugeTankShape t;
        t.SetMinValue(r.min);
        t.SetMaxValue(r.max);
        EXPECT_EQ(t.GetMeterScale()->GetMinimum(), r.scaleMin);
        EXPECT_EQ(t.GetMeterScale()->GetMaximum(), r.scaleMax);
    }
    CQZPGaugeTankShape c;
    c.PutPropColorValue(P_ID_TANK_SCALE_COLOR1, RGB(1, 2, 3));
    EXPECT_EQ(c.GetMeterScale()->m_crColor1, RGB(1, 2, 3));
    EXPECT_EQ(c.GetMeterScale()->m_crColor2, 0u);
}

TEST(TankGauge, TheFillAnimationRunsToTheMaximumAndStartsAgain)
{
    Screen s;
    CQZPGaugeTankShape* t = AddTank(s, QZPRect(20, 20, 100, 180));
    t->PutPropBoolValue(P_ID_ANIMATE_ON, TRUE);
    s.Paint();
    ASSERT_GT(t->GetTimerId(), 0);
    // (indicator before the tick, after it): a tick adds 25 and starts over above 100.
    const struct {
        double before, after;
    } ticks[] = {{75, 100}, {80, 0}, {0, 25}};
    for (const auto& k : ticks) {
        // Setting the indicator by hand lets each row start at its own number; 500 ms is one timer
        // period, so each advance gives one step. 75 + 25 = 100 is not above 100 and stays, 80 +
        // 25 = 105 starts over at 0.
        t->GetMeterIndicator()->SetValue(k.before);
        s.clock->Advance(500);
        EXPECT_EQ(t->GetMeterIndicator()->GetValue(), k.after) << k.before;
        EXPECT_EQ(t->GetCurrentValue(), k.after);
    }
    // DoAnimate adds 5 and starts over once the maximum is reached.
    const struct {
        double before, after;
    } steps[] = {{90, 95}, {95, 0}};
    for (const auto& k : steps) {
        // Unlike the timer's tick, this step does not rest at the maximum: 95 + 5 = 100 becomes 0
        // at once.
        t->GetMeterIndicator()->SetValue(k.before);
        EXPECT_TRUE(t->DoAnimate());
        EXPECT_EQ(t->GetMeterIndicator()->GetValue(), k.after);
    }

    // Height does not make up for width: 21 x 200 gets no timer although it is tall, 22 x 22 gets
    // one.
    for (const auto& [rc, timer] :
         {std::pair{QZPRect(200, 10, 221, 210), false}, std::pair{QZPRect(250, 10, 272, 32), true}}) {
        Screen small;
        CQZPGaugeTankShape* u = AddTank(small, rc);
        u->PutPropBoolValue(P_ID_ANIMATE_ON, TRUE);
        small.Paint();
        EXPECT_EQ(u->GetTimerId() > 0, timer) << rc.Width() << " x " << rc.Height();
    }
}

TEST(TankGauge, TheCylinderLidArcAndScaleLieWhereTheGeometrySays)
{
    CQZPGaugeTankShape geo;
    geo.Create(QZPRect(0, 0, 100, 200), "");
    // The scale runs upward on the middle line x = 50, from 20 above the bottom edge to 20 below
    // the top. The lid rises 25 above the rectangle and the arc hangs 25 below it, so the bounds
    // must reach past both edges.
    EXPECT_EQ(geo.GetMeterStartPoint(nullptr), CPoint(50, 180));
    EXPECT_EQ(geo.GetMeterEndPoint(nullptr), CPoint(50, 20));
    EXPECT_EQ(geo.GetMeterRect(nullptr), CRect(20, 20, 80, 180));
    EXPECT_EQ(geo.GetPortsCount(), 0);
    const QZPRect bound = geo.GetBoundRect();
    EXPECT_LE(bound.top, -25) << "the lid is within the bounds";
    EXPECT_GE(bound.bottom, 225) << "and so is the bottom arc";

    // The same tank at (40, 10) on a taller page: lid y -15 ... 35, bottom arc to 235.
    Screen s;
    s.image = QImage(320, 260, QImage::Format_ARGB32);
    s.model.SetPagePosition(QZPRect(0, 0, 320, 260));
    CQZPGaugeTankShape* t = AddTank(s, QZPRect(40, 10, 140, 210));
    // A solid brush gives the body one colour, so single pixels can be compared with it.
    t->SetBrushType(QZP_FILL_SOLID);
    t->SetCurrentValue(60);
    s.Paint();
    s.image.save(QString::fromStdString(gaugetest::OutputDir() + "/tank.png"));
    const QRgb body = gaugetest::Rgb(RGB(241, 238, 244));
    EXPECT_EQ(Px(s.image, 90, 2), body) << "the lid above the rectangle";
    EXPECT_EQ(Px(s.image, 90, 232), body) << "the bottom arc below it";
    EXPECT_EQ(Px(s.image, 42, 232), 0xFFFFFFu) << "the arc curves up to the corners";
    EXPECT_EQ(Px(s.image, 41, 1), 0xFFFFFFu);
    // The level bar (red band, 10 wide) rises from the scale's start (90, 190) toward 60 of 100
    // on the scale's 160 pixels, shown in steps of 20.
    EXPECT_EQ(Px(s.image, 90, 150), gaugetest::Rgb(RGB(255, 0, 0)));
    // 60 of 100 is 96 of the 160 pixels, so the bar ends at y = 190 - 96 = 94. Row 150 is inside
    // it and row 80 above it; one step more, 80, would reach y = 62 and colour row 80 too.
    EXPECT_NE(Px(s.image, 90, 80), gaugetest::Rgb(RGB(255, 0, 0)));
    t->SetCurrentValue(-5);
    // Paint fills the image with white first, so no red can be left from the paint before.
    s.Paint();
    EXPECT_NE(Px(s.image, 90, 150), gaugetest::Rgb(RGB(255, 0, 0))) << "a negative value shows no level";
}

TEST(TankGauge, PartsAreCopiedMadeLateAndStoredWithTheTank)
{
    // Copy must not create parts that the source never had.
    CQZPGaugeTankShape fresh;
    std::unique_ptr<CQZDrawShape> c0(fresh.Copy());
    EXPECT_FALSE(static_cast<CQZPGaugeTankShape*>(c0.get())->HasParts()) << "a copy of a tank without parts";

    CQZPGaugeTankShape t;
    t.Create(QZPRect(0, 0, 80, 160), "T");
    // With the maximum at 200 the 150 is not clamped, so it can be compared on the copy and after
    // loading.
    t.SetMaxValue(200);
    t.PutPropIntValue(P_ID_TANK_SCALE_SETTING2, 5);
    t.SetCurrentValue(150);
    t.GetMeterScale()->SetTickUnit(25); // state of the part that no property holds
    std::unique_ptr<CQZDrawShape> c1(t.Copy());
    auto* copy = static_cast<CQZPGaugeTankShape*>(c1.get());
    EXPECT_EQ(copy->GetMeterScale()->GetTickUnit(), 25);
    // A scale copied with its old back pointer would still refer to t.
    EXPECT_EQ(copy->GetMeterScale()->GetMeterShape(), copy) << "the copied scale belongs to the copy";
    EXPECT_EQ(copy->GetMeterIndicator()->GetValue(), 150);

    const std::vector<BYTE> bytes = gaugetest::SaveObject(&t);
    std::unique_ptr<CObject> obj(gaugetest::LoadObject(bytes));
    auto* back = static_cast<CQZPGaugeTankShape*>(obj.get());
    EXPECT_EQ(back->GetCurrentValue(), 150);
    EXPECT_EQ(back->GetMeterScale()->GetMaximum(), 200);
    EXPECT_EQ(back->GetMeterScale()->GetSetting(2), 5);
    EXPECT_EQ(back->GetMeterScale()->GetTickUnit(), 25) << "the stored state wins over the properties";
    EXPECT_EQ(back->GetMeterIndicator()->GetValue(), 150);
    EXPECT_EQ(gaugetest::SaveObject(back), bytes);

    // A record cut inside the parts fails the load.
    std::vector<BYTE> cut(bytes.begin(), bytes.end() - 20);
    // The parts' records end the data, so losing the final 20 bytes hits them. LoadObject has to
    // throw before it returns; the unique_ptr would own the object if it did return one.
    EXPECT_THROW(std::unique_ptr<CObject>(gaugetest::LoadObject(cut)), CArchiveException);
}
