// The conveyor motor and the tank picture, built from the program's own templates through the
// player's resource lookup, on a canvas whose timers run on a fake clock.
#include "GaugeTestSupport.h"

#include "korvane/QZShapeKinds.h"
#include "platform/gdiplus/CDC.h"
#include "platform/win/Res.h"
#include "shapes/gauges/MotorShape.h"
#include "shapes/gauges/MyNewTankShape.h"

#include <QDir>

#include <gtest/gtest.h>

using gaugetest::Screen;

namespace {

// Checks two animated composite shapes by making them through their registered kinds, stepping
// them and comparing rectangles, timers, pixels and saved bytes. The fixture installs the template
// loader before a test body runs, because creating a shape needs its template for the size and the
// named parts. Some tests insert the shape into a screen's model, where setting a value or
// painting can start a timer that the fake clock then drives. Others call the animation step
// directly, so they need neither canvas nor clock.
struct Templates : ::testing::Test {
    Templates() { QZSetCompositeResourceLoader(&res::CompositeTemplate); }
    // The loader is set program-wide, so it is taken out again and does not carry over into tests
    // that use another fixture.
    ~Templates() override { QZSetCompositeResourceLoader(nullptr); }
};

// Makes a shape the way the kind table does and creates it in rc with an empty caption. The cast
// is unchecked, so T must be the class that nType is registered for. The caller takes the new
// object, either into a unique_ptr or into a model.
template <class T>
T* Made(UINT nType, const QZPRect& rc)
{
    const CQZShapeKind* kind = QZFindShapeKind(nType);
    EXPECT_NE(kind, nullptr);
    auto* s = static_cast<T*>(kind->pfnMake());
    s->Create(rc, "");
    return s;
}

// The drive's centre as left of the band's right edge and below the band's middle.
std::pair<int, int> DriveOffset(CMotorShape& m)
{
    // Measured from the band's current right edge, so the result stays meaningful after a test
    // resizes the band.
    const QZPRect band = m.GetBandShape()->GetSnapRect();
    const QZPPoint c = m.GetMotorShape()->GetSnapRect().Center();
    return {band.right - c.x, c.y - band.Center().y};
}

}  // namespace

using MotorShape = Templates;
using TankPicture = Templates;

TEST_F(MotorShape, TakesTheTemplatesSizeAtTheRequestedCornerWithItsParts)
{
    // A tiny, a large and a reversed rectangle. The last normalizes to corner (10, 20), so all
    // three end as (10, 20, 180, 60): only the corner of the request counts.
    for (const QZPRect& asked : {QZPRect(10, 20, 11, 21), QZPRect(10, 20, 400, 300), QZPRect(400, 300, 10, 20)}) {
        std::unique_ptr<CMotorShape> m(Made<CMotorShape>(8003, asked));
        QZPRect n(asked);
        n.NormalizeRect();
        EXPECT_EQ(m->GetSnapRect(), QZPRect(n.left, n.top, n.left + 170, n.top + 40));
        ASSERT_NE(m->GetBandShape(), nullptr);
        ASSERT_NE(m->GetMotorShape(), nullptr);
        EXPECT_EQ(m->GetBandShape()->GetSnapRect(), QZPRect(n.left, n.top, n.left + 160, n.top + 20));
        EXPECT_EQ(m->GetObjectCaption(), CString());
    }
    EXPECT_EQ(QZFindShapeKind(8003)->nDefaultWidth, 0) << "the requested rectangle always stands";
}

TEST_F(MotorShape, EachTickMovesTheDriveFourUnitsLeftAndRoundAgain)
{
    Screen s;
    s.image = QImage(220, 80, QImage::Format_ARGB32);
    CMotorShape* m = Made<CMotorShape>(8003, QZPRect(20, 20, 21, 21));
    s.model.InsertShape(m);
    m->SetCurrentValue(1.0);
    ASSERT_GT(m->GetTimerId(), 0);
    // A band of 160: 8, 12, ... 156, then 4 and on again; always 6 below the band's middle.
    for (int tick = 1; tick <= 41; ++tick) {
        s.clock->Advance(50);
        // The step adds 4 while the result stays below the band's width. Tick 38 gives 156; tick
        // 39 would reach 160, so it falls back to 4, and tick 41 is at 12.
        const int expected = tick <= 38 ? 4 + 4 * tick : 4 * (tick - 38);
        EXPECT_EQ(DriveOffset(*m), std::make_pair(expected, 6)) << "tick " << tick;
        if (tick == 10) {
            s.Paint();
            QDir().mkpath(QString::fromStdString(gaugetest::OutputDir()));
            s.image.save(QString::fromStdString(gaugetest::OutputDir() + "/motor_tick10.png"));
            // The drive's blue housing now sits 44 left of the band's end.
            EXPECT_EQ(gaugetest::Px(s.image, 20 + 160 - 44 - 10, 20 + 10), gaugetest::Rgb(RGB(40, 120, 220)));
        }
    }
    // A band of 8 or less keeps the drive's centre 4 left of its end.
    const QZPRect band = m->GetBandShape()->GetSnapRect();
    // Only the right edge moves. The offset is 12 here, and 16 is beyond the new width, so it
    // wraps to 4; after that 4 + 4 = 8 is not below 8, so it wraps on each tick.
    m->GetBandShape()->PositionShape(QZPRect(band.left, band.top, band.left + 8, band.bottom));
    for (int i = 0; i < 3; ++i) {
        s.clock->Advance(50);
        EXPECT_EQ(DriveOffset(*m).first, 4);
    }
}

TEST_F(MotorShape, OneStartsZeroStopsOtherValuesChangeNothing)
{
    Screen s;
    CMotorShape* m = Made<CMotorShape>(8003, QZPRect(0, 0, 1, 1));
    s.model.InsertShape(m);
    // The order matters, as each entry starts from the state the one before left: 0.5 is tried
    // both stopped and running, and -1.0 shows that a stopped motor stays stopped.
    const struct {
        double value;
        bool running;
    } steps[] = {{0.5, false}, {1.0, true}, {0.5, true}, {2.0, true}, {0.0, false}, {-1.0, false}};
    for (const auto& st : steps) {
        m->SetCurrentValue(st.value);
        EXPECT_EQ(m->GetTimerId() > 0, st.running) << st.value;
        EXPECT_EQ(m->GetCurrentValue(), st.value);
    }
    // Design mode: the property is set, no timer runs, and a paint starts none.
    s.model.SetDesignMode(TRUE);
    m->SetCurrentValue(1.0);
    BOOL on = FALSE;
    ASSERT_TRUE(m->GetPropBoolValue(on, P_ID_ANIMATE_ON));
    EXPECT_TRUE(on);
    s.Paint();
    EXPECT_EQ(m->GetTimerId(), -1);
    // Back in run mode the first paint starts the saved-while-running motor.
    s.model.SetDesignMode(FALSE);
    s.Paint();
    EXPECT_GT(m->GetTimerId(), 0);
    // Taken off the canvas, it gives its timer back.
    m->SetParentWnd(nullptr);
    EXPECT_EQ(m->GetTimerId(), -1);
    // The canvas's own count shows that the timer was really released, not just that the shape
    // forgot its id.
    EXPECT_EQ(s.canvas.GetTimerCount(), 0);
}

TEST_F(MotorShape, WithoutItsDriveOrBandTheStepsDoNothing)
{
    for (const char* gone : {"MOTOR", "BAND"}) {
        std::unique_ptr<CMotorShape> m(Made<CMotorShape>(8003, QZPRect(0, 0, 1, 1)));
        CQZDrawShape* part = m->FindShapeWithName(gone);
        ASSERT_NE(part, nullptr);
        EXPECT_EQ(gone == std::string("MOTOR") ? m->GetMotorShape() : m->GetBandShape(), part);
        m->RemoveShape(part);
        // Taken after the removal, since losing a part may itself change the bounds; only the
        // steps are under test.
        const QZPRect before = m->GetBoundRect();
        for (int i = 0; i < 3; ++i)
            EXPECT_TRUE(m->DoAnimate());
        // 4 is the starting offset, so with either part gone the steps do not even advance the
        // counter.
        EXPECT_EQ(m->GetBandOffset(), 4) << gone;
        EXPECT_EQ(m->GetBoundRect(), before);
    }
}

TEST_F(MotorShape, RecordKeepsTheTravelAndALoadedMotorFindsItsNewParts)
{
    Screen s;
    CMotorShape* m = Made<CMotorShape>(8003, QZPRect(5, 5, 6, 6));
    s.model.InsertShape(m);
    // Three direct steps take the offset from 4 to 16, with no timer involved.
    for (int i = 0; i < 3; ++i)
        m->DoAnimate();
    const std::vector<BYTE> bytes = gaugetest::SaveModel(s.model);
    CQZDataModel loaded;
    gaugetest::LoadModel(loaded, bytes);
    ASSERT_EQ(loaded.GetCompsCount(), 1);
    auto* back = dynamic_cast<CMotorShape*>(loaded.GetShapeAt(0));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetBandOffset(), 16);
    EXPECT_EQ(DriveOffset(*back), std::make_pair(16, 6));
    back->DoAnimate();
    EXPECT_EQ(DriveOffset(*back), std::make_pair(20, 6));
    back->DoAnimate();
    // The loaded motor has moved two steps on, so its contents differ from the first record and
    // only the length can be compared. The unmoved reload below is compared byte for byte.
    EXPECT_EQ(gaugetest::SaveModel(loaded).size(), bytes.size());
    CQZDataModel again;
    gaugetest::LoadModel(again, gaugetest::SaveModel(s.model));
    EXPECT_EQ(gaugetest::SaveModel(again), bytes);
    // A copy starts over: no timer, offset of a new motor, parts of its own.
    m->SetCurrentValue(1.0);
    std::unique_ptr<CMotorShape> copy(static_cast<CMotorShape*>(m->Copy()));
    EXPECT_EQ(copy->GetTimerId(), -1);
    EXPECT_EQ(copy->GetBandOffset(), 4);
    EXPECT_NE(copy->GetMotorShape(), m->GetMotorShape());
    // The copied drive stands where the original's does, 16 from the band's end, although the
    // copy's offset is back at 4.
    EXPECT_EQ(copy->GetMotorShape()->GetSnapRect(), m->GetMotorShape()->GetSnapRect());
}

TEST_F(TankPicture, HasFivePortsAtTheTemplatesSizeAndStaysStill)
{
    Screen s;
    s.image = QImage(160, 200, QImage::Format_ARGB32);
    CMyNewTankShape* t = Made<CMyNewTankShape>(8002, QZPRect(30, 20, 31, 21));
    s.model.InsertShape(t);
    EXPECT_EQ(t->GetSnapRect(), QZPRect(30, 20, 130, 170));
    ASSERT_EQ(t->GetPortsCount(), 5);
    // Centre, left, right, top and bottom middles of the 100 x 150 picture: the centre is ((30 +
    // 130) / 2, (20 + 170) / 2) = (80, 95).
    const QZPPoint expected[] = {{80, 95}, {30, 95}, {130, 95}, {80, 20}, {80, 170}};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(QZPPoint(t->GetPortAt(i)->GetPortCenter()), expected[i]) << i;
    ASSERT_NE(t->GetScaleShape(), nullptr);
    ASSERT_NE(t->GetMarkShape(), nullptr);
    const QZPRect mark = t->GetMarkShape()->GetSnapRect();
    // A value never moves the mark, and the picture never asks for a timer.
    for (double v : {0.0, 1.0, 55.0}) {
        t->SetCurrentValue(v);
        s.Paint();
        // Ten times the motor's 50 tick, so a timer started by mistake would have had time to move
        // the mark.
        s.clock->Advance(500);
    }
    EXPECT_EQ(t->GetTimerId(), -1);
    EXPECT_EQ(s.canvas.GetTimerCount(), 0);
    EXPECT_EQ(t->GetMarkShape()->GetSnapRect(), mark);
    s.image.save(QString::fromStdString(gaugetest::OutputDir() + "/tank_picture.png"));
    EXPECT_EQ(gaugetest::Px(s.image, mark.Center().x, mark.Center().y), gaugetest::Rgb(RGB(40, 120, 255)));

    // The template-id form makes no ports; the level step grows the mark up the scale.
    std::unique_ptr<CMyNewTankShape> plain(new CMyNewTankShape);
    plain->Create(131, QZPRect(0, 0, 1, 1), "");
    EXPECT_EQ(plain->GetPortsCount(), 0);
    const QZPRect m0 = plain->GetMarkShape()->GetSnapRect();
    const int scaleHeight = plain->GetScaleShape()->GetSnapRect().Height();
    // The bottom edge stays put while the top rises by 4. On a scale 20 high the steps would give
    // heights 8, 12 and 16; the next would reach 20, so the loop ends before it and the step after
    // it wraps to 4.
    for (int step = 1; step * 4 + 4 < scaleHeight; ++step) {
        plain->DoAnimate();
        EXPECT_EQ(plain->GetMarkShape()->GetSnapRect(), QZPRect(m0.left, m0.bottom - 4 - 4 * step, m0.right, m0.bottom));
    }
    plain->DoAnimate();
    EXPECT_EQ(plain->GetMarkShape()->GetSnapRect().Height(), 4);
}

TEST_F(TankPicture, RecordAndCopyKeepTheLevelOffsetAndFindTheirOwnParts)
{
    Screen s;
    CMyNewTankShape* t = Made<CMyNewTankShape>(8002, QZPRect(0, 0, 1, 1));
    s.model.InsertShape(t);
    // One step takes the level offset from 4 to 8, which tells a restored offset from a fresh one.
    t->DoAnimate();
    const std::vector<BYTE> bytes = gaugetest::SaveModel(s.model);
    CQZDataModel loaded;
    gaugetest::LoadModel(loaded, bytes);
    auto* back = dynamic_cast<CMyNewTankShape*>(loaded.GetShapeAt(0));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetLevelOffset(), 8);
    EXPECT_EQ(back->GetPortsCount(), 5);
    EXPECT_NE(back->GetMarkShape(), t->GetMarkShape());
    // No step ran after loading, so the whole record must match, ports included.
    EXPECT_EQ(gaugetest::SaveModel(loaded), bytes);
    std::unique_ptr<CMyNewTankShape> copy(static_cast<CMyNewTankShape*>(t->Copy()));
    // As with the motor, a copy restarts its offset, yet it keeps the five ports.
    EXPECT_EQ(copy->GetLevelOffset(), 4);
    EXPECT_EQ(copy->GetPortsCount(), 5);
}
