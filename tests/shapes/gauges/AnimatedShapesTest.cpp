// The blinking ellipse and the flow pipe on a canvas whose timers run on a fake clock.
#include "GaugeTestSupport.h"

#include "platform/gdiplus/CDC.h"

#include "shapes/gauges/ExtEllipseShape.h"
#include "shapes/gauges/MyDeferentShape.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using gaugetest::Screen;

namespace {
// The constructor leaves the animate property off, so it is set here for the tests that want
// blinking. The model holds the shape from InsertShape on; the returned pointer is only for
// looking at it.
CExtEllipseShape* AddEllipse(Screen& s, const QZPRect& rc, BOOL bAnimate = TRUE)
{
    auto* e = new CExtEllipseShape;
    e->Create(rc, "");
    e->PutPropBoolValue(P_ID_ANIMATE_ON, bAnimate);
    s.model.InsertShape(e);
    return e;
}

// Fixed blue and yellow make the bands recognisable in pixel checks. The animate property is not
// touched here, because the pipe switches it itself when it is given the value 1 or 0.
CMyDeferentShape* AddPipe(Screen& s, const QZPRect& rc)
{
    auto* p = new CMyDeferentShape;
    p->Create(rc, "");
    p->SetBkColor(RGB(0, 0, 255));
    p->SetPatternColor(RGB(255, 255, 0));
    s.model.InsertShape(p);
    return p;
}
}

// ---------------------------------------------------------------- blinking ellipse

TEST(ExtEllipseShape, ConstructorDefaults)
{
    CExtEllipseShape e;
    EXPECT_EQ(e.GetType(), 804u);
    EXPECT_EQ(e.GetLineWidth(), 2);
    EXPECT_EQ(e.GetBkColor(), COLORREF(0xFFCC00));
    EXPECT_TRUE(e.IsBlinkOn());
    EXPECT_EQ(e.GetTimerId(), -1);
    // Preset to TRUE so that the FALSE found below can only have come from the call, whose own
    // result says that the property exists.
    BOOL b = TRUE;
    EXPECT_TRUE(e.GetPropBoolValue(b, P_ID_ANIMATE_ON));
    EXPECT_FALSE(b);
}

TEST(ExtEllipseShape, BlinksEveryFourHundredMillisecondsAfterItsFirstPaint)
{
    Screen s;
    CExtEllipseShape* e = AddEllipse(s, QZPRect(10, 10, 90, 90));
    // Five blink periods pass here; a timer started by insertion alone would have changed the
    // colour.
    s.clock->Advance(2000);
    EXPECT_EQ(e->GetBkColor(), COLORREF(0xFFCC00)) << "no timer before the first paint";
    s.Paint();
    ASSERT_GT(e->GetTimerId(), 0);
    // (elapsed ms, expected fill): odd tick counts are green.
    const struct {
        // The times add up: 399 is just short of the first tick, 400 is tick 1 (green), 800 tick
        // 2, 1200 tick 3 (green), and 1200 more make six ticks, an even count, so the original
        // fill is back.
        int ms;
        COLORREF cr;
    } steps[] = {{399, 0xFFCC00}, {1, 0x00FF00}, {400, 0xFFCC00}, {400, 0x00FF00}, {1200, 0xFFCC00}};
    for (const auto& st : steps) {
        s.clock->Advance(st.ms);
        s.Paint();
        EXPECT_EQ(e->GetBkColor(), st.cr) << "after " << st.ms;
    }
    EXPECT_EQ(s.canvas.GetTimerCount(), 1) << "repeated paints keep one timer";
    // The clock counts every start, so this also rules out a timer that was stopped and started
    // again between paints.
    EXPECT_EQ(s.clock->Started(), 1);
}

TEST(ExtEllipseShape, WithoutItsPropertyItNeverAsksForATimer)
{
    Screen s;
    CExtEllipseShape* e = AddEllipse(s, QZPRect(10, 10, 90, 90), FALSE);
    s.Paint();
    s.clock->Advance(1000);
    EXPECT_EQ(e->GetTimerId(), -1);
    EXPECT_EQ(s.canvas.GetTimerCount(), 0);
    EXPECT_EQ(e->GetBkColor(), COLORREF(0xFFCC00));
    // The bound value does not start it either.
    e->SetCurrentValue(1.0);
    // The pipe differs here: for it a value of 1 turns the animation on.
    s.Paint();
    EXPECT_EQ(s.canvas.GetTimerCount(), 0);
}

TEST(ExtEllipseShape, ForeignTimerIdGoesToTheBase)
{
    Screen s;
    CExtEllipseShape* e = AddEllipse(s, QZPRect(10, 10, 90, 90));
    s.Paint();
    // An id that is not the shape's own must leave the blink state alone.
    e->OnTimer(UINT(e->GetTimerId() + 7));
    EXPECT_EQ(e->GetBkColor(), COLORREF(0xFFCC00));
    e->OnTimer(UINT(e->GetTimerId()));
    EXPECT_EQ(e->GetBkColor(), COLORREF(0x00FF00));
    // DoAnimate takes the same step as the shape's own timer message, so the second toggle brings
    // the first colour back.
    EXPECT_TRUE(e->DoAnimate());
    EXPECT_EQ(e->GetBkColor(), COLORREF(0xFFCC00));
}

// ---------------------------------------------------------------- timers of both classes

TEST(AnimatedShapeTimers, DesignModeRunsNoTimer)
{
    Screen s;
    s.model.SetDesignMode(TRUE);
    CExtEllipseShape* e = AddEllipse(s, QZPRect(10, 10, 90, 90));
    CMyDeferentShape* p = AddPipe(s, QZPRect(10, 100, 250, 160));
    // A value of 1 would start the pipe in run mode; here it must wait until design mode ends.
    p->SetCurrentValue(1.0);
    s.Paint();
    s.clock->Advance(2000);
    EXPECT_EQ(s.canvas.GetTimerCount(), 0);
    EXPECT_EQ(s.clock->Started(), 0);
    EXPECT_EQ(e->GetBkColor(), COLORREF(0xFFCC00));
    EXPECT_EQ(p->GetFlowPhase(), 0);

    // Back in run mode both start at their next paint; into design mode again, the next paint
    // gives both timers back and asks for a redraw.
    s.model.SetDesignMode(FALSE);
    s.Paint();
    EXPECT_EQ(s.canvas.GetTimerCount(), 2);
    // Taking the invalid rectangle empties it. It is taken again after the mode change, so
    // whatever is found at the end was asked for by the last paint alone.
    s.canvas.TakeInvalidRect();
    s.model.SetDesignMode(TRUE);
    s.canvas.TakeInvalidRect();
    s.Paint();
    EXPECT_EQ(s.canvas.GetTimerCount(), 0);
    EXPECT_EQ(e->GetTimerId(), -1);
    EXPECT_EQ(p->GetTimerId(), -1);
    EXPECT_FALSE(s.canvas.GetInvalidRect().IsRectEmpty());
}

TEST(AnimatedShapeTimers, ACopyStartsIdleAndGetsItsOwnTimerAtItsFirstPaint)
{
    Screen s;
    CExtEllipseShape* e = AddEllipse(s, QZPRect(10, 10, 90, 90));
    CMyDeferentShape* p = AddPipe(s, QZPRect(10, 100, 250, 160));
    p->SetCurrentValue(1.0);
    s.Paint();
    ASSERT_GT(e->GetTimerId(), 0);
    ASSERT_GT(p->GetTimerId(), 0);
    // One tick makes the ellipse green and puts the pipe at phase 5, so both originals are in a
    // state that a copy could wrongly inherit.
    s.clock->Advance(400);  // the originals are one step on

    auto* e2 = static_cast<CExtEllipseShape*>(e->Copy());
    auto* p2 = static_cast<CMyDeferentShape*>(p->Copy());
    EXPECT_EQ(e2->GetTimerId(), -1);
    EXPECT_EQ(p2->GetTimerId(), -1);
    EXPECT_TRUE(e2->IsBlinkOn()) << "blink state is not copied";
    EXPECT_EQ(p2->GetFlowPhase(), 0) << "the scroll position is not copied";
    EXPECT_EQ(p2->GetBandLength(), p->GetBandLength());
    // The copies are moved clear of their originals before they join the same model.
    e2->MoveShape(100, 0);
    p2->MoveShape(0, 70);
    s.model.InsertShape(e2);
    s.model.InsertShape(p2);
    // Insertion alone starts nothing, although the copied pipe still has its animation switched
    // on.
    EXPECT_EQ(s.canvas.GetTimerCount(), 2) << "no timer before the copies are drawn";
    s.Paint();
    EXPECT_EQ(s.canvas.GetTimerCount(), 4);
    EXPECT_GT(e2->GetTimerId(), 0);
    EXPECT_NE(e2->GetTimerId(), e->GetTimerId());
    EXPECT_NE(p2->GetTimerId(), p->GetTimerId());
    // The canvas finds the shape by timer id, so a copy that shared its original's id would send
    // its ticks to the wrong shape.
    EXPECT_EQ(s.canvas.GetTimerShape(e2->GetTimerId()), e2);

    s.clock->Advance(400);
    // The originals have had two ticks: the ellipse is back at its first colour and the pipe at 2
    // x 5 = 10. The copies have had one tick since their first paint.
    EXPECT_EQ(e->GetBkColor(), COLORREF(0xFFCC00)) << "two steps";
    EXPECT_EQ(e2->GetBkColor(), COLORREF(0x00FF00)) << "one step";
    EXPECT_EQ(p->GetFlowPhase(), 10);
    EXPECT_EQ(p2->GetFlowPhase(), 5);

    // Removing the original leaves the copy's timer running.
    s.model.RemoveShape(e);
    // Of the four timers only the removed ellipse's may go, which leaves three.
    EXPECT_EQ(s.canvas.GetTimerShape(e2->GetTimerId()), e2);
    EXPECT_EQ(s.canvas.GetTimerCount(), 3);
}

TEST(AnimatedShapeTimers, DetachingGivesTheTimerBackOnce)
{
    Screen s;
    CExtEllipseShape* e = AddEllipse(s, QZPRect(10, 10, 90, 90));
    s.Paint();
    ASSERT_EQ(s.canvas.GetTimerCount(), 1);
    // The shape stays in the model and loses only its canvas, so later paints of the screen still
    // reach it.
    e->SetParentWnd(nullptr);
    EXPECT_EQ(e->GetTimerId(), -1);
    EXPECT_EQ(s.canvas.GetTimerCount(), 0);
    // Without a canvas a paint cannot start a timer and the shape stays idle.
    s.Paint();
    EXPECT_EQ(e->GetTimerId(), -1);
    // Detaching a second time must be harmless: there is no timer left to give back.
    e->SetParentWnd(nullptr);
    EXPECT_EQ(e->GetTimerId(), -1);
    // Attached again, its next paint starts exactly one timer.
    e->SetParentWnd(&s.canvas);
    // Two paints, because the second one must notice the running timer and not ask for another.
    s.Paint();
    s.Paint();
    EXPECT_EQ(s.canvas.GetTimerCount(), 1);
}

TEST(AnimatedShapeTimers, AShapeOutsideAModelNeverAsksForATimer)
{
    CQZPCanvasCore canvas;
    CExtEllipseShape e;
    e.Create(QZPRect(0, 0, 50, 50), "");
    e.PutPropBoolValue(P_ID_ANIMATE_ON, TRUE);
    // Canvas and property are both in place, so the missing model is the one condition that keeps
    // the timer from starting.
    e.SetParentWnd(&canvas);
    QImage img(60, 60, QImage::Format_ARGB32);
    {
        CDC dc(&img);
        e.OnDraw(&dc);
    }
    EXPECT_EQ(e.GetTimerId(), -1);
    EXPECT_EQ(canvas.GetTimerCount(), 0);
    e.SetParentWnd(nullptr);
}

TEST(AnimatedShapeTimers, DestroyingAShapeGivesItsTimerBack)
{
    Screen s;
    CMyDeferentShape* p = AddPipe(s, QZPRect(10, 100, 250, 160));
    p->SetCurrentValue(1.0);
    // No paint has happened: on an attached pipe in run mode, setting the value 1 starts the timer
    // at once, unlike the ellipse, which waits for a paint.
    ASSERT_EQ(s.canvas.GetTimerCount(), 1);
    s.model.RemoveShape(p);
    EXPECT_EQ(s.canvas.GetTimerCount(), 0);
    // The canvas may forget the timer while the clock still runs it, so both are checked.
    EXPECT_EQ(s.clock->Running(), 0);
}

// ---------------------------------------------------------------- flow pipe

TEST(MyDeferentShape, ConstructorAndCreate)
{
    CMyDeferentShape p;
    EXPECT_EQ(p.GetType(), 8014u);
    EXPECT_TRUE(p.IsRotateProtect());
    EXPECT_FALSE(p.IsPolyObject());
    // The default band of 20 is what the phase steps and band counts of the later tests are
    // reckoned from.
    EXPECT_EQ(p.GetBandLength(), 20);
    EXPECT_FALSE(p.IsVerticalFlow());
    EXPECT_TRUE(p.GetBandColor());
    EXPECT_EQ(p.GetFlowPhase(), 0);
    p.Create(QZPRect(0, 0, 240, 60), "");
    EXPECT_EQ(p.GetPortsCount(), 0) << "a pipe carries no connection ports";
}

// The rows run on one pipe in order, and each starts from the phase and colour the row before it
// left. A tick comes every 400 ms and adds 5 to the phase.
TEST(MyDeferentShape, ScrollsOnlyWhileTheValueIsOne)
{
    Screen s;
    CMyDeferentShape* p = AddPipe(s, QZPRect(10, 100, 250, 160));
    // (value given, ms elapsed after it, expected phase, band colour, timer running)
    const struct {
        double value;
        int ms;
        int phase;
        BOOL colour;
        bool running;
    } steps[] = {
        {1.0, 400, 5, TRUE, true},     {1.0, 800, 15, TRUE, true},
        {1.0, 400, 5, FALSE, true},    // 15 + 5 reaches the band: back to 5, colours swap
        {2.0, 400, 10, FALSE, true},   // other values change nothing
        {0.5, 800, 5, TRUE, true},
        {std::numeric_limits<double>::quiet_NaN(), 400, 10, TRUE, true},
        {0.0, 2000, 10, TRUE, false},  // stops where it stood
        {2.0, 800, 10, TRUE, false},
        {1.0, 400, 15, TRUE, true},
    };
    for (const auto& st : steps) {
        // The flag is cleared before each value, so finding it set proves that this very call
        // notified, even when the value is the same as before.
        p->SetValueChanged(FALSE);
        p->SetCurrentValue(st.value);
        EXPECT_TRUE(p->IsValueChanged()) << "every value is notified";
        s.clock->Advance(st.ms);
        const double v = st.value;
        // The 0.5 row shows the second wrap: 10 goes to 15, then 15 + 5 reaches the band of 20, so
        // the phase is 5 and the colours swap back to TRUE.
        EXPECT_EQ(p->GetFlowPhase(), st.phase) << v;
        EXPECT_EQ(p->GetBandColor(), st.colour) << v;
        EXPECT_EQ(p->GetTimerId() > 0, st.running) << v;
        // NaN is not equal to itself, so comparing it would fail even if it had been stored
        // properly.
        if (!std::isnan(v))
            EXPECT_EQ(p->GetCurrentValue(), v);
        // The value 1 is given three times in a row at the start; none of the repeats may add a
        // timer.
        EXPECT_LE(s.canvas.GetTimerCount(), 1);
    }
    // The last row gave the value 1, and the animate property follows: 1 turns it on and 0 turns
    // it off.
    BOOL on = FALSE;
    p->GetPropBoolValue(on, P_ID_ANIMATE_ON);
    EXPECT_TRUE(on);
    p->SetCurrentValue(0.0);
    p->GetPropBoolValue(on, P_ID_ANIMATE_ON);
    EXPECT_FALSE(on);
}

TEST(MyDeferentShape, CanAnimateNeedsTwentyTwoByTwentyTwo)
{
    const struct {
        int w, h;
        BOOL ok;
    } cases[] = {{22, 22, TRUE}, {21, 40, FALSE}, {40, 21, FALSE}, {21, 21, FALSE}, {240, 60, TRUE}};
    for (const auto& c : cases) {
        CMyDeferentShape p;
        // The rectangle starts at 5, so a test of the right or bottom edge instead of the size
        // would be noticed: 22 wide ends at 27.
        p.Create(QZPRect(5, 5, 5 + c.w, 5 + c.h), "");
        EXPECT_EQ(p.CanAnimate(), c.ok) << c.w << "x" << c.h;
    }
}

TEST(MyDeferentShape, ASmallPipeNeverScrollsAndAShrunkOneGivesItsTimerBack)
{
    Screen s;
    // From 10 to 31 is 21, one short of the smallest size that may scroll.
    CMyDeferentShape* p = AddPipe(s, QZPRect(10, 10, 31, 50));  // 21 wide
    p->SetCurrentValue(1.0);
    s.Paint();
    s.clock->Advance(1200);
    EXPECT_EQ(p->GetTimerId(), -1);
    EXPECT_EQ(p->GetFlowPhase(), 0);

    // The value 1 given earlier still counts, so growing to 22 x 22 and painting is enough to
    // start the timer.
    p->PositionShape(QZPRect(10, 10, 32, 32));  // 22 x 22
    s.Paint();
    EXPECT_GT(p->GetTimerId(), 0);
    s.clock->Advance(400);
    EXPECT_EQ(p->GetFlowPhase(), 5);
    // Now the height is 21. The size is looked at in the next paint, and that is where the timer
    // goes back.
    p->PositionShape(QZPRect(10, 10, 32, 31));
    s.Paint();
    EXPECT_EQ(p->GetTimerId(), -1);
    EXPECT_EQ(s.canvas.GetTimerCount(), 0);
}

namespace {
// One case of the walk: the pipe's setup, the spans it must give and the colour flag it must leave
// behind.
struct BandCase {
    const char* name;
    QZPRect rc;
    BOOL vertical;
    int band;
    int phase;
    std::vector<std::pair<int, int>> spans;  // start, end along the flow
    // TRUE means that the next walk begins with the background colour, FALSE with the pattern
    // colour.
    BOOL colourAfter;
};
}

class PipeBands : public ::testing::TestWithParam<BandCase> {};

TEST_P(PipeBands, WalkMatchesThePaint)
{
    const BandCase& c = GetParam();
    CMyDeferentShape p;
    p.Create(c.rc, "");
    p.SetBkColor(RGB(0, 0, 255));
    p.SetPatternColor(RGB(255, 255, 0));
    p.SetVerticalFlow(c.vertical);
    p.SetBandLength(c.band);
    p.SetFlowPhase(c.phase);
    std::vector<CMyDeferentShape::Band> bands;
    p.WalkBands(bands);
    ASSERT_EQ(bands.size(), c.spans.size());
    // A new pipe begins with its background colour, and every band after that takes the other one.
    COLORREF expect = RGB(0, 0, 255);
    for (size_t i = 0; i < bands.size(); ++i) {
        const QZPRect& r = bands[i].rc;
        // Start and end are read along the flow, top to bottom for a vertical pipe and left to
        // right otherwise.
        const int a = c.vertical ? r.top : r.left, b = c.vertical ? r.bottom : r.right;
        EXPECT_EQ(a, c.spans[i].first) << i;
        EXPECT_EQ(b, c.spans[i].second) << i;
        // Across the flow every band covers the shape.
        EXPECT_EQ(c.vertical ? r.left : r.top, c.vertical ? c.rc.left : c.rc.top);
        EXPECT_EQ(c.vertical ? r.right : r.bottom, c.vertical ? c.rc.right : c.rc.bottom);
        EXPECT_EQ(bands[i].cr, expect) << i;
        expect = expect == RGB(0, 0, 255) ? RGB(255, 255, 0) : RGB(0, 0, 255);
    }
    // Walking changes the pipe: the flag is inverted after each band but a closing one. Case h5
    // has 13 spans and so 12 inversions, which brings it back to TRUE.
    EXPECT_EQ(p.GetBandColor(), c.colourAfter);
}

namespace {
// Builds the expected spans: a shortened first band, count full ones, then the rest up to end.
// Spans(20, 15, 20, 4, 120) gives 20-35, 35-55, 55-75, 75-95, 95-115 and 115-120.
std::vector<std::pair<int, int>> Spans(int start, int first, int step, int count, int end)
{
    std::vector<std::pair<int, int>> v;
    int p = start;
    // At phase 0 there is no shortened band, and an empty span must not be listed.
    if (first > 0) {
        v.push_back({p, p + first});
        p += first;
    }
    for (int i = 0; i < count; ++i, p += step)
        v.push_back({p, p + step});
    // The rest is listed even when it is as long as a full band, as 220-240 in case h0, because
    // the walk treats the closing band apart.
    v.push_back({p, end});
    return v;
}
}

// The name of each case becomes the suffix of its test name, so it must be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, PipeBands,
    ::testing::Values(
        // Eleven full bands and a last one of 20 that does not invert: eleven inversions.
        BandCase{"h0", QZPRect(0, 0, 240, 60), FALSE, 20, 0, Spans(0, 0, 20, 11, 240), FALSE},
        // A first band of 5, full bands from 5 while the start stays below 220, then the rest.
        BandCase{"h5", QZPRect(0, 0, 240, 60), FALSE, 20, 5, Spans(0, 5, 20, 11, 240), TRUE},
        BandCase{"v15", QZPRect(10, 20, 40, 120), TRUE, 20, 15, Spans(20, 15, 20, 4, 120), FALSE},
        // A band longer than the shape: the first band is cut at the end edge.
        BandCase{"short", QZPRect(0, 0, 30, 30), FALSE, 50, 40, {{0, 30}}, FALSE},
        // Band lengths from a damaged file walk as bands of 1 and still reach the end.
        BandCase{"zero", QZPRect(0, 0, 6, 30), FALSE, 0, 0, Spans(0, 0, 1, 5, 6), FALSE},
        BandCase{"negative", QZPRect(0, 0, 4, 30), FALSE, -20, 0, Spans(0, 0, 1, 3, 4), FALSE}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MyDeferentShape, SvgExportWalksAndInvertsLikeAPaint)
{
    CMyDeferentShape painted, exported;
    // Both pipes start in the same state, so any difference afterwards comes from the way they
    // were drawn.
    for (CMyDeferentShape* p : {&painted, &exported}) {
        p->Create(QZPRect(0, 0, 230, 60), "");
        p->SetFlowPhase(5);
    }
    QImage img(240, 70, QImage::Format_ARGB32);
    {
        CDC dc(&img);
        painted.OnDrawFlat(&dc);
    }
    CString svg;
    exported.SVG_GenFill(svg, "", "");
    EXPECT_EQ(painted.GetBandColor(), exported.GetBandColor());
    // The base's rectangle and one per band (5, eleven of 20, the last 5).
    int rects = 0;
    // Searching on from at + 1 steps past the match just counted; from at it would find the same
    // one for ever.
    for (int at = svg.Find("<rect"); at >= 0; at = svg.Find("<rect", at + 1))
        ++rects;
    // From 5, full bands of 20 follow up to 5 + 11 x 20 = 225, which leaves 225-230: 1 + 11 + 1 =
    // 13 bands.
    EXPECT_EQ(rects, 1 + 13);
}

TEST(MyDeferentShape, PaintsItsBands)
{
    Screen s;
    CMyDeferentShape* h = AddPipe(s, QZPRect(20, 20, 260, 80));
    CMyDeferentShape* v = AddPipe(s, QZPRect(280, 20, 310, 220));
    v->SetVerticalFlow(TRUE);
    CExtEllipseShape* e = AddEllipse(s, QZPRect(40, 120, 200, 220));
    // Only the horizontal pipe gets the value 1, so the vertical one stands still.
    h->SetCurrentValue(1.0);
    s.Paint();
    s.image.save(QString::fromStdString(gaugetest::OutputDir() + "/pipe_ellipse_0.png"));
    const QRgb blue = gaugetest::Rgb(RGB(0, 0, 255)), yellow = gaugetest::Rgb(RGB(255, 255, 0));
    // The first bands are 20-40 blue and 40-60 yellow, along x for the horizontal pipe and along y
    // for the vertical one, so 30 and 50 fall in the middle of each.
    EXPECT_EQ(gaugetest::Px(s.image, 30, 50), blue);
    EXPECT_EQ(gaugetest::Px(s.image, 50, 50), yellow);
    EXPECT_EQ(gaugetest::Px(s.image, 295, 30), blue);
    EXPECT_EQ(gaugetest::Px(s.image, 295, 50), yellow);
    EXPECT_EQ(gaugetest::Px(s.image, 120, 170), gaugetest::Rgb(0xFFCC00));

    // One tick: the ellipse turns green and the horizontal bands move 5 to the right.
    s.clock->Advance(400);
    s.Paint();
    s.image.save(QString::fromStdString(gaugetest::OutputDir() + "/pipe_ellipse_1.png"));
    EXPECT_EQ(gaugetest::Px(s.image, 120, 170), gaugetest::Rgb(0x00FF00));
    EXPECT_EQ(e->GetBkColor(), COLORREF(0x00FF00));
    // The first paint left the colour inverted eleven times (it starts yellow now): a 5 wide
    // yellow band, then blue from 25 to 45.
    EXPECT_EQ(gaugetest::Px(s.image, 22, 50), yellow);
    // The bands are now 20-25 yellow, 25-45 blue and 45-65 yellow. The samples at 30 and 50 keep
    // their colours, and the one at 22 shows the move.
    EXPECT_EQ(gaugetest::Px(s.image, 30, 50), blue);
    EXPECT_EQ(gaugetest::Px(s.image, 50, 50), yellow);
    EXPECT_EQ(h->GetFlowPhase(), 5);
}

TEST(MyDeferentShape, ThreeDStyleWalksTheBandsOncePerPaint)
{
    Screen s;
    CMyDeferentShape* p = AddPipe(s, QZPRect(0, 0, 240, 60));
    CExtEllipseShape* e = AddEllipse(s, QZPRect(0, 100, 80, 180));
    // Leaves the flat style, the only one the other paint tests use, for a path that could walk
    // the bands more than once.
    p->SetFlat(FALSE);
    e->SetFlat(FALSE);
    s.Paint();
    // The pipe is 240 wide at phase 0, so one walk inverts 11 times and ends at FALSE; two walks
    // would make 22 and end at TRUE.
    EXPECT_FALSE(p->GetBandColor()) << "eleven inversions, not twenty-two";
    EXPECT_EQ(gaugetest::Px(s.image, 10, 30), gaugetest::Rgb(RGB(0, 0, 255)));
    EXPECT_GT(e->GetTimerId(), 0);
    EXPECT_EQ(gaugetest::Px(s.image, 40, 140), gaugetest::Rgb(0xFFCC00));
    // The single timer is the ellipse's; the pipe was never given the value 1.
    EXPECT_EQ(s.canvas.GetTimerCount(), 1);
}
