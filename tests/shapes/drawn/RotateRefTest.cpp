// The rotating indicator: turning a shape found by its key (in the indicator's own group first,
// then on the screen, looked up again at each value until found), steps and direction, the
// second value's clamp, the timer's run-mode and size rules, the design-mode placeholder sampled
// at pixels and the record with its period.
#include "GaugeTestSupport.h"

#include "korvane/QZCompositeShape.h"
#include "korvane/QZGlobal.h"
#include "korvane/QZPVisualProxy.h"
#include "korvane/QZRectShape.h"
#include "shapes/drawn/HMIRotateRefShape.h"

#include <gtest/gtest.h>

#include <memory>

using gaugetest::Px;

namespace {

// The placeholder's lines are one pixel wide: a colour anywhere in the 3 x 3 pixels round a point.
bool Near(const QImage& img, int x, int y, QRgb c)
{
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (Px(img, x + dx, y + dy) == c)
                return true;
    return false;
}

CHMIRotateRefShape* AddIndicator(gaugetest::Screen& sc, const QZPRect& rc, const char* key)
{
    auto* s = new CHMIRotateRefShape;
    s->Create(rc, "");
    s->PutPropStringValue(CHMIRotateRefShape::P_ID_REF_KEY, key);
    sc.model.InsertShape(s);
    return s;
}

CQZRectShape* AddBlade(gaugetest::Screen& sc, const char* key)
{
    auto* b = new CQZRectShape;
    b->Create(QZPRect(200, 100, 280, 110), "");
    b->SetKeyId1(key);
    sc.model.InsertShape(b);
    return b;
}

TEST(RotateRef, TurnsTheKeyedShapeOneStepPerTick)
{
    QZSetVisualProxy(new CQZPVisualProxy);
    gaugetest::Screen sc;
    sc.model.SetDesignMode(FALSE);
    auto* ind = AddIndicator(sc, QZPRect(10, 10, 40, 40), "Blade");
    ind->SetCurrentValue(1.0);
    EXPECT_EQ(ind->GetRefShape(), nullptr) << "no shape of that key yet";
    EXPECT_NE(ind->GetTimerId(), -1);
    auto* blade = AddBlade(sc, "blade");
    ind->SetCurrentValue(1.9);  // truncates to 1; the lookup is tried again
    ASSERT_EQ(ind->GetRefShape(), blade);
    // After construction the counter is -1: the first step goes to -30 degrees, then 0, 30, ...
    const int expect[] = {3300, 0, 300, 600};
    for (int a : expect) {
        sc.clock->Advance(400);
        EXPECT_EQ(blade->GetRotateAngle(), a);
    }
    EXPECT_EQ(blade->GetCenter(), QZPPoint(240, 105)) << "turned about its own centre";
    ind->SetCurrentValue(0.7);  // truncates to 0: stops where it is
    EXPECT_EQ(ind->GetTimerId(), -1);
    sc.clock->Advance(2000);
    EXPECT_EQ(blade->GetRotateAngle(), 600);

    // Four steps a turn, backwards
    ind->SetMaxValue(4.0);
    ind->SetSecondValue(1.0);
    BOOL reverse = FALSE;
    ind->GetPropBoolValue(reverse, CHMIRotateRefShape::P_ID_ROTATE_REVERSE);
    EXPECT_TRUE(reverse);
    ind->SetCurrentValue(1.0);
    std::vector<int> seen;
    for (int i = 0; i < 5; ++i) {
        sc.clock->Advance(400);
        seen.push_back(blade->GetRotateAngle());
    }
    // The counter stood at 3 after the 30-degree steps: -270, -360, then wraps to 1: -90, ...
    EXPECT_EQ(seen, (std::vector<int>{900, 0, 2700, 1800, 900}));
    ind->SetCurrentValue(0.0);

    // A maximum under 1 has no step to take
    ind->SetMaxValue(0.5);
    EXPECT_TRUE(ind->DoAnimate());
    EXPECT_EQ(blade->GetRotateAngle(), 900);
}

TEST(RotateRef, ReferenceRemovedFromTheScreenIsLetGoAndFoundAgain)
{
    QZSetVisualProxy(new CQZPVisualProxy);
    gaugetest::Screen sc;
    sc.model.SetDesignMode(FALSE);
    auto* ind = AddIndicator(sc, QZPRect(10, 10, 40, 40), "Blade");
    AddBlade(sc, "blade");
    ind->SetCurrentValue(1.0);
    ASSERT_NE(ind->GetRefShape(), nullptr);
    sc.clock->Advance(400);
    // The model frees the blade: the next ticks must not reach it (the sanitizer run sees a use)
    sc.model.RemoveShape(ind->GetRefShape());
    sc.clock->Advance(1200);
    EXPECT_EQ(ind->GetRefShape(), nullptr);
    auto* again = AddBlade(sc, "blade");
    ind->SetCurrentValue(1.0);
    EXPECT_EQ(ind->GetRefShape(), again);
    sc.clock->Advance(800);
    EXPECT_NE(again->GetRotateAngle(), 0) << "the new blade turns too";
}

TEST(RotateRef, OwnGroupComesFirstAndDesignModeIgnoresValues)
{
    QZSetVisualProxy(new CQZPVisualProxy);
    gaugetest::Screen sc;
    AddBlade(sc, "blade");
    auto* group = new CQZCompositeShape;
    auto* ind = new CHMIRotateRefShape;
    ind->Create(QZPRect(10, 10, 40, 40), "");
    ind->PutPropStringValue(CHMIRotateRefShape::P_ID_REF_KEY, "blade");
    auto* inner = new CQZRectShape;
    inner->Create(QZPRect(50, 10, 90, 20), "");
    inner->SetKeyId1("blade");
    group->AddShape(ind);
    group->AddShape(inner);
    sc.model.InsertShape(group);
    sc.model.SetDesignMode(TRUE);
    ind->SetCurrentValue(1.0);
    EXPECT_EQ(ind->GetRefShape(), nullptr) << "values are ignored while the screen is edited";
    EXPECT_EQ(ind->GetTimerId(), -1);
    sc.model.SetDesignMode(FALSE);
    ind->SetCurrentValue(1.0);
    EXPECT_EQ(ind->GetRefShape(), inner);
}

TEST(RotateRef, SecondValueIsClampedAndTruncated)
{
    CHMIRotateRefShape s;
    s.SetMinValue(0.0);
    const struct {
        double in, stored;
        BOOL reverseAfter;
    } rows[] = {{1.0, 1.0, TRUE}, {5.0, 5.0, TRUE}, {0.4, 0.0, FALSE}, {-3.0, 0.0, FALSE}, {1.7, 1.0, TRUE},
                {99.0, 12.0, TRUE}};
    for (const auto& r : rows) {
        s.SetSecondValue(r.in);
        EXPECT_EQ(s.GetSecondValue(), r.stored) << r.in;
        BOOL reverse = FALSE;
        s.GetPropBoolValue(reverse, CHMIRotateRefShape::P_ID_ROTATE_REVERSE);
        EXPECT_EQ(reverse, r.reverseAfter) << r.in;
    }
}

TEST(RotateRef, TimerNeedsTwentyPixelsInsideTheBorder)
{
    QZSetVisualProxy(new CQZPVisualProxy);
    gaugetest::Screen sc;
    sc.model.SetDesignMode(FALSE);
    auto* narrow = AddIndicator(sc, QZPRect(10, 10, 31, 32), "x");  // 21 wide: 19 inside
    auto* big = AddIndicator(sc, QZPRect(50, 10, 72, 32), "x");
    narrow->SetCurrentValue(1.0);
    big->SetCurrentValue(1.0);
    EXPECT_EQ(narrow->GetTimerId(), -1);
    EXPECT_NE(big->GetTimerId(), -1);
    sc.model.SetDesignMode(TRUE);
    sc.Paint();
    EXPECT_EQ(big->GetTimerId(), -1) << "editing the screen stops the turning";
    sc.model.SetDesignMode(FALSE);
    sc.Paint();
    EXPECT_NE(big->GetTimerId(), -1) << "the animation property restarts it at a paint";
    sc.model.RemoveShape(big);
    EXPECT_EQ(sc.clock->Running(), 0);
}

TEST(RotateRef, PlaceholderOnlyWhileEditing)
{
    QZSetVisualProxy(new CQZPVisualProxy);
    gfxData.m_bWithPort = FALSE;
    gaugetest::Screen sc;
    AddIndicator(sc, QZPRect(20, 20, 120, 100), "x");
    const QRgb red = 0xFF0000;
    sc.model.SetDesignMode(TRUE);
    sc.Paint();
    sc.image.save(QString::fromStdString(gaugetest::OutputDir()) + "/rotateref_design.png");
    // The circle round the centre (70, 60), the diagonals, and the corner marks' outer edges (in
    // the line colour, filled with the shape's white)
    EXPECT_TRUE(Near(sc.image, 70, 50, red));
    EXPECT_TRUE(Near(sc.image, 60, 60, red));
    EXPECT_EQ(Px(sc.image, 64, 60), 0xFFFFFFu) << "the circle is filled, between the diagonals";
    EXPECT_TRUE(Near(sc.image, 45, 40, red));
    EXPECT_TRUE(Near(sc.image, 95, 40, red));
    EXPECT_TRUE(Near(sc.image, 20, 17, red)) << "top-left mark";
    EXPECT_TRUE(Near(sc.image, 120, 102, red)) << "bottom-right mark";
    EXPECT_TRUE(Near(sc.image, 122, 20, red)) << "top-right mark";
    EXPECT_FALSE(Near(sc.image, 150, 60, red)) << "nothing beside the shape";
    sc.model.SetDesignMode(FALSE);
    sc.Paint();
    EXPECT_FALSE(Near(sc.image, 45, 40, red)) << "nothing at run time";
    EXPECT_FALSE(Near(sc.image, 70, 50, red));
    EXPECT_FALSE(Near(sc.image, 20, 17, red));
    gfxData.m_bWithPort = TRUE;
}

TEST(RotateRef, RecordKeepsPeriodAndCopyFindsItsOwnReference)
{
    CHMIRotateRefShape s;
    s.Create(QZPRect(0, 0, 30, 30), "");
    s.SetAnimatePeriod(250);
    s.SetSecondValue(1.0);
    const auto bytes = gaugetest::SaveObject(&s);
    std::unique_ptr<CObject> back(gaugetest::LoadObject(bytes));
    auto* r = dynamic_cast<CHMIRotateRefShape*>(back.get());
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->GetAnimatePeriod(), 250);
    EXPECT_EQ(r->GetAnimateIndex(), 0);
    EXPECT_EQ(r->GetType(), 7778u);
    EXPECT_EQ(r->GetMaxValue(), 12.0);
    EXPECT_EQ(gaugetest::SaveObject(r), bytes);
    std::unique_ptr<CQZDrawShape> copy(s.Copy());
    auto* c = static_cast<CHMIRotateRefShape*>(copy.get());
    EXPECT_EQ(c->GetAnimatePeriod(), 250);
    EXPECT_EQ(c->GetSecondValue(), 1.0);
    EXPECT_EQ(c->GetAnimateIndex(), 0);
    EXPECT_EQ(c->GetRefShape(), nullptr);
    EXPECT_EQ(c->GetTimerId(), -1);
}

}  // namespace
