// The agitated tank: template 101 through the player's resource lookup, five ports, its rotor
// turned by the animation property on a fake clock, and its record.
#include "GaugeTestSupport.h"

#include "korvane/QZShapeKinds.h"
#include "platform/base/Rand.h"
#include "platform/win/Res.h"
#include "shapes/drawn/TankShape.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>

using gaugetest::Screen;

namespace {

// Installs the template lookup for the length of one test; without it the tank's template could
// not be found through the loader. The destructor clears it to null.
struct TankShape : ::testing::Test {
    TankShape() { QZSetCompositeResourceLoader(&res::CompositeTemplate); }
    ~TankShape() override { QZSetCompositeResourceLoader(nullptr); }
};

// Goes through the kind table rather than the constructor. The caller owns the tank until a model
// takes it.
CTankShape* Made(const QZPRect& rc)
{
    auto* t = static_cast<CTankShape*>(QZFindShapeKind(CTankShape::kTypeId)->pfnMake());
    t->Create(rc, "");
    return t;
}

// Direction from c to p in degrees, from -180 to 180. Because y grows downwards, a rising angle is
// a clockwise turn on the screen.
double Angle(const POINT& p, const QZPPoint& c)
{
    return std::atan2(double(p.y - c.y), double(p.x - c.x)) * 180.0 / M_PI;
}

}  // namespace

TEST_F(TankShape, TakesTheTemplatesSizeWithFivePortsOrNoneByTemplateId)
{
    std::unique_ptr<CTankShape> t(Made(QZPRect(40, 30, 41, 31)));
    EXPECT_EQ(t->GetSnapRect(), QZPRect(40, 30, 160, 200));
    ASSERT_EQ(t->GetPortsCount(), 5);
    // Centre, left, right, top and bottom of the 120 by 170 tank; the order matters because ports
    // are fetched by index.
    const QZPPoint expected[] = {{100, 115}, {40, 115}, {160, 115}, {100, 30}, {100, 200}};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(QZPPoint(t->GetPortAt(i)->GetPortCenter()), expected[i]) << i;
    EXPECT_NE(t->GetRotorShape(), nullptr);
    // (-1, -1) means that no rotor centre has been worked out yet.
    EXPECT_EQ(t->GetRotorCenter(), QZPPoint(-1, -1));
    // Creating by template number gives the same size but no ports.
    CTankShape byId;
    byId.Create(101, QZPRect(0, 0, 5, 5), "");
    EXPECT_EQ(byId.GetPortsCount(), 0);
    EXPECT_EQ(byId.GetSnapRect(), QZPRect(0, 0, 120, 170));
}

TEST_F(TankShape, TheRotorTakesAFreshStepEachTickOnceThePropertyIsOnAndGoesOnWhenItIsCleared)
{
    Screen s;
    s.image = QImage(200, 220, QImage::Format_ARGB32);
    CTankShape* t = Made(QZPRect(20, 20, 21, 21));
    s.model.InsertShape(t);
    CQZDrawShape* rotor = t->GetRotorShape();
    // Taken before anything turns, as the baseline for the first tick's angle.
    const POINT start = rotor->GetPointAt(0);
    s.Paint();
    s.clock->Advance(1000);
    EXPECT_EQ(t->GetTimerId(), -1) << "the property is off in a new tank";
    EXPECT_EQ(QZPPoint(rotor->GetPointAt(0)), QZPPoint(start));
    // The value does not drive it.
    t->SetCurrentValue(1.0);
    s.Paint();
    EXPECT_EQ(t->GetTimerId(), -1);

    // A fixed seed makes the run of random steps repeatable.
    crt_srand(7);
    t->PutPropBoolValue(P_ID_ANIMATE_ON, TRUE);
    s.Paint();
    ASSERT_GT(t->GetTimerId(), 0);
    const QZPPoint centre = t->GetRotorCenter();
    // The tank's left and top are 20, so the rotor sits at 60 across and 110 down, below the
    // tank's middle.
    EXPECT_EQ(centre, QZPPoint(80, 130));
    double last = Angle(start, centre);
    std::set<int> steps;
    for (int tick = 1; tick <= 8; ++tick) {
        s.clock->Advance(100);
        const int step = t->GetLastStep();
        EXPECT_GE(step, -180);
        EXPECT_LE(step, 190);
        EXPECT_EQ(step % 10, 0);
        steps.insert(step);
        const double now = Angle(rotor->GetPointAt(0), centre);
        // A step counts tenths of a degree, so 190 is a turn of 19 degrees. The remainder folds
        // the jump at 180: from 170 to -175 is -345, which becomes 15. The tolerance allows for
        // points held in whole pixels.
        EXPECT_NEAR(std::remainder(now - last, 360.0), step / 10.0, 1.5) << "tick " << tick;
        last = now;
    }
    EXPECT_GT(steps.size(), 3u) << "each tick draws its own step";
    s.Paint();
    s.image.save(QString::fromStdString(gaugetest::OutputDir() + "/tank_rotor.png"));
    // Clearing the property lets the running rotor go on; leaving the canvas stops it.
    t->PutPropBoolValue(P_ID_ANIMATE_ON, FALSE);
    const QZPPoint before = rotor->GetPointAt(0);
    // A step may be 0 and leave the rotor where it is, so several ticks are allowed for it to
    // move.
    for (int tick = 0; tick < 4 && QZPPoint(rotor->GetPointAt(0)) == before; ++tick)
        s.clock->Advance(100);
    EXPECT_GT(t->GetTimerId(), 0);
    EXPECT_NE(QZPPoint(rotor->GetPointAt(0)), before);
    t->SetParentWnd(nullptr);
    EXPECT_EQ(t->GetTimerId(), -1);
    EXPECT_EQ(s.canvas.GetTimerCount(), 0);
}

TEST_F(TankShape, DesignModeDetachingAndAMissingRotorRunNoTimer)
{
    Screen s;
    CTankShape* t = Made(QZPRect(0, 0, 1, 1));
    s.model.InsertShape(t);
    // The property is on from the start, so design mode alone must be what holds the timer back.
    t->PutPropBoolValue(P_ID_ANIMATE_ON, TRUE);
    s.model.SetDesignMode(TRUE);
    s.Paint();
    EXPECT_EQ(t->GetTimerId(), -1);
    s.model.SetDesignMode(FALSE);
    s.Paint();
    ASSERT_GT(t->GetTimerId(), 0);
    t->SetParentWnd(nullptr);
    EXPECT_EQ(t->GetTimerId(), -1);
    // Detaching also forgets the centre, not just the timer.
    EXPECT_EQ(t->GetRotorCenter(), QZPPoint(-1, -1));
    t->SetParentWnd(&s.canvas);

    CQZDrawShape* rotor = t->GetRotorShape();
    t->RemoveShape(rotor);
    EXPECT_EQ(t->GetRotorShape(), nullptr);
    // The property is still on and the tank attached again, so this paint would start the timer if
    // there were a rotor.
    s.Paint();
    s.clock->Advance(300);
    EXPECT_EQ(t->GetTimerId(), -1);
    EXPECT_TRUE(t->DoAnimate());
}

TEST_F(TankShape, RecordKeepsTheLastStepAndALoadedTankHasNoRotorCentre)
{
    Screen s;
    CTankShape* t = Made(QZPRect(10, 10, 11, 11));
    s.model.InsertShape(t);
    t->PutPropBoolValue(P_ID_ANIMATE_ON, TRUE);
    s.Paint();
    // Two ticks, so that the rotor's points and the last step can differ from those of a new tank.
    s.clock->Advance(200);
    const std::vector<BYTE> bytes = gaugetest::SaveModel(s.model);
    CQZDataModel loaded;
    gaugetest::LoadModel(loaded, bytes);
    auto* back = dynamic_cast<CTankShape*>(loaded.GetShapeAt(0));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetLastStep(), t->GetLastStep());
    EXPECT_EQ(back->GetRotorCenter(), QZPPoint(-1, -1));
    EXPECT_EQ(back->GetPortsCount(), 5);
    // The turned points themselves are in the record, so the loaded rotor stands at the same angle
    // although its centre is unset.
    EXPECT_EQ(QZPPoint(back->GetRotorShape()->GetPointAt(0)), QZPPoint(t->GetRotorShape()->GetPointAt(0)));
    EXPECT_EQ(gaugetest::SaveModel(loaded), bytes);
    std::unique_ptr<CTankShape> copy(static_cast<CTankShape*>(t->Copy()));
    EXPECT_EQ(copy->GetTimerId(), -1);
    // Unlike a loaded tank, a copy starts again with a last step of 0.
    EXPECT_EQ(copy->GetLastStep(), 0);
    EXPECT_EQ(copy->GetRotorCenter(), QZPPoint(-1, -1));
}
