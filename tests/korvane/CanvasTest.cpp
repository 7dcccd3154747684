// The canvas core: update lock, invalidation, and the timers that shapes register.
#include "TestSupport.h"

#include "korvane/QZDataModel.h"
#include "korvane/QZPCanvasCore.h"
#include "korvane/QZCompositeShape.h"
#include "korvane/QZRectShape.h"
#include "korvane/QZWndControlShape.h"

#include <gtest/gtest.h>

#include "platform/gdiplus/CDC.h"

#include <QEventLoop>
#include <QImage>
#include <QTimer>

#include <map>

namespace {
// A timer driver that runs nothing by itself; tests fire ticks by hand.
class FakeDriver : public CQZTimerDriver {
public:
    // Only stores the callback under a new handle; the interval is recorded but never waited for.
    int Start(int nElapse, std::function<void()> fn) override
    {
        const int h = m_next++;
        m_running[h] = {nElapse, std::move(fn)};
        return h;
    }
    void Stop(int nHandle) override { m_running.erase(nHandle); }
    void FireAll()
    {
        // Callbacks may start or stop timers, which would disturb a loop over the live map, so a
        // copy is walked. The lookup in the live map skips timers stopped earlier in the same
        // round; timers started during it wait for the next.
        auto copy = m_running;
        for (auto& [h, t] : copy)
            if (m_running.count(h))
                t.second();
    }
    size_t Running() const { return m_running.size(); }

    // Maps a handle to its interval and callback.
    std::map<int, std::pair<int, std::function<void()>>> m_running;
    int m_next = 1;
};

// An animated shape written the way the application's shape classes are: it asks for a timer
// from its drawing when its id is not positive, keeps the id, and gives it back when detached.
class BlinkingShape : public CQZRectShape {
public:
    BlinkingShape() { m_nTimerId = -1; }
    // The id is not taken over. Otherwise two shapes would hold one timer, and deleting the copy
    // would give back the timer of the original.
    BlinkingShape(const BlinkingShape& src) : CQZRectShape(src) { m_nTimerId = -1; }
    ~BlinkingShape() override
    {
        if (m_nTimerId != -1)
            UnregisterTimerEvent(m_nTimerId);
    }
    CQZDrawShape* Copy() override { return new BlinkingShape(*this); }
    // Can be called at every paint: a positive id ends it early, so a shape asks for one timer
    // only. It needs the model for the design mode, so it does nothing until the shape has been
    // inserted.
    void CheckAnimateTimer()
    {
        if (!GetModel())
            return;
        if (m_nTimerId > 0)
            return;
        if (!GetModel()->IsDesignMode())
            m_nTimerId = RegisterTimerEvent(this, 400);
        else if (m_nTimerId != -1) {
            UnregisterTimerEvent(m_nTimerId);
            m_nTimerId = -1;
        }
    }
    void OnTimer(UINT nID) override
    {
        // Ticks for other ids are ignored, so m_nTicks counts only the timer this shape keeps in
        // m_nTimerId.
        if (int(nID) == m_nTimerId)
            ++m_nTicks;
    }
    void SetParentWnd(CQZPCanvasCore* pCanvas) override
    {
        // A null canvas means the shape is being detached. The timer is given back before the base
        // call, while the shape still has its parent; resetting the id keeps the destructor from
        // giving it back a second time.
        if (!pCanvas && GetParentWnd() && m_nTimerId != -1) {
            UnregisterTimerEvent(m_nTimerId);
            m_nTimerId = -1;
        }
        CQZRectShape::SetParentWnd(pCanvas);
    }
    // -1 stands for no timer; ids handed out by the canvas start at 1.
    int m_nTimerId;
    int m_nTicks = 0;
};

struct CanvasFixture : ::testing::Test {
    CanvasFixture()
    {
        auto d = std::make_unique<FakeDriver>();
        // The raw pointer is taken before ownership moves to the canvas. It is valid only as long
        // as the canvas keeps this driver.
        driver = d.get();
        canvas.SetTimerDriver(std::move(d));
        canvas.SetCurrentModel(&model);
    }
    // The model releases the shape, so the returned pointer must not be used after RemoveShape. No
    // timer is registered here; the tests do that when they need it.
    BlinkingShape* AddBlinker(int x)
    {
        auto* s = new BlinkingShape;
        s->Create(QZPRect(x, 0, x + 30, 30), "");
        model.InsertShape(s);
        return s;
    }
    CQZDataModel model;
    CQZPCanvasCore canvas;
    FakeDriver* driver = nullptr;
};
}

TEST_F(CanvasFixture, TimerIdsStartAtOneAndAreNeverReused)
{
    std::vector<int> ids;
    for (int i = 0; i < 5; ++i)
        ids.push_back(canvas.RegisterTimerEvent(AddBlinker(i * 40), 100));
    for (size_t i = 0; i < ids.size(); ++i)
        EXPECT_EQ(ids[i], int(i) + 1);
    canvas.UnregisterTimerEvent(ids[0]);
    const int next = canvas.RegisterTimerEvent(model.GetShapeAt(0), 100);
    // Id 1 has been given back, yet the next is 6. A reused id could send ticks to a shape that
    // still remembers the old number.
    EXPECT_EQ(next, 6);
    EXPECT_GE(next, 1);
}

TEST_F(CanvasFixture, RepeatedPaintsRegisterOneTimerPerShape)
{
    BlinkingShape* s = AddBlinker(0);
    for (int i = 0; i < 10; ++i)
        s->CheckAnimateTimer();
    EXPECT_EQ(canvas.GetTimerCount(), 1);
    EXPECT_GE(s->m_nTimerId, 1);
    driver->FireAll();
    driver->FireAll();
    EXPECT_EQ(s->m_nTicks, 2);
}

TEST_F(CanvasFixture, NoTimerRunsInDesignMode)
{
    model.SetDesignMode(TRUE);
    BlinkingShape* s = AddBlinker(0);
    s->CheckAnimateTimer();
    EXPECT_EQ(s->m_nTimerId, -1);  // the shape does not ask
    // Even a registration made in design mode never ticks until the model runs again.
    const int id = canvas.RegisterTimerEvent(s, 100);
    EXPECT_GE(id, 1);
    EXPECT_EQ(canvas.GetRunningTimerCount(), 0);
    // Even a tick fired by hand is dropped in design mode.
    canvas.FireTimer(UINT(id));
    EXPECT_EQ(s->m_nTicks, 0);

    model.SetDesignMode(FALSE);
    // Leaving design mode starts the timer that was registered while it was on; nobody has to
    // register again.
    EXPECT_EQ(canvas.GetRunningTimerCount(), 1);
    s->CheckAnimateTimer();
    // The shape itself still held -1, so it now asks for a timer of its own, beside the one
    // registered directly above.
    EXPECT_EQ(canvas.GetRunningTimerCount(), 2);
    model.SetDesignMode(TRUE);
    // Both registrations are stopped in one go, and the driver has to agree with the canvas's own
    // count.
    EXPECT_EQ(canvas.GetRunningTimerCount(), 0);
    EXPECT_EQ(driver->Running(), 0u);
}

TEST_F(CanvasFixture, ACopiedShapeGetsItsOwnTimer)
{
    BlinkingShape* s = AddBlinker(0);
    s->CheckAnimateTimer();
    auto* copy = static_cast<BlinkingShape*>(s->Copy());
    EXPECT_EQ(copy->m_nTimerId, -1);
    copy->MoveShape(100, 0);
    // The copy must be in the model before it can ask for a timer.
    model.InsertShape(copy);
    copy->CheckAnimateTimer();
    EXPECT_GE(copy->m_nTimerId, 1);
    EXPECT_NE(copy->m_nTimerId, s->m_nTimerId);
    EXPECT_EQ(canvas.GetTimerShape(copy->m_nTimerId), copy);
    driver->FireAll();
    EXPECT_EQ(s->m_nTicks, 1);
    EXPECT_EQ(copy->m_nTicks, 1);
}

TEST_F(CanvasFixture, DetachedAndDeletedShapesGiveTheirTimersBack)
{
    BlinkingShape* a = AddBlinker(0);
    BlinkingShape* b = AddBlinker(40);
    a->CheckAnimateTimer();
    b->CheckAnimateTimer();
    EXPECT_EQ(canvas.GetTimerCount(), 2);
    model.RemoveShape(a);  // detaches (SetParentWnd(NULL)), then releases
    EXPECT_EQ(canvas.GetTimerCount(), 1);
    // A shape that registered through the library and never gives it back loses it on deletion.
    auto* plain = new CQZRectShape;
    plain->Create(QZPRect(0, 0, 5, 5), "");
    model.InsertShape(plain);
    canvas.RegisterTimerEvent(plain, 50);
    EXPECT_EQ(canvas.GetTimerCount(), 2);
    model.RemoveShape(plain);
    EXPECT_EQ(canvas.GetTimerCount(), 1);
    // Only the timer of b is left, and the driver must have dropped the others too.
    EXPECT_EQ(driver->Running(), 1u);
}

TEST_F(CanvasFixture, LockUpdateReturnsTheFormerStateAndHoldsInvalidations)
{
    std::vector<QZPRect> passed;
    canvas.SetInvalidateSink([&](const QZPRect& rc) { passed.push_back(rc); });
    // Discards what the setup may have left pending, so that only the rectangles below are
    // counted.
    canvas.TakeInvalidRect();
    EXPECT_FALSE(canvas.LockUpdate(TRUE));
    // Locks do not nest: after two calls with TRUE, the single call with FALSE below releases the
    // held area.
    EXPECT_TRUE(canvas.LockUpdate(TRUE));
    canvas.InvalidateRectExtend(QZPRect(10, 10, 20, 20));
    canvas.InvalidateRectExtend(QZPRect(30, 5, 40, 15));
    EXPECT_TRUE(passed.empty());
    EXPECT_TRUE(canvas.LockUpdate(FALSE));
    ASSERT_EQ(passed.size(), 1u);
    // The two rectangles join to (10, 5, 40, 20), passed on once and widened by 1 on each side.
    EXPECT_EQ(passed[0], QZPRect(9, 4, 41, 21));
    EXPECT_FALSE(canvas.LockUpdate(FALSE));

    // The list redraw does nothing while locked and the union of the shapes otherwise.
    BlinkingShape* a = AddBlinker(0);
    BlinkingShape* b = AddBlinker(100);
    passed.clear();
    canvas.LockUpdate(TRUE);
    // Unlike the invalidations above, a list redraw asked for during the lock is not held back for
    // later; it is lost.
    canvas.UpdateVisibleShapes({a, b}, CPoint(0, 0));
    canvas.LockUpdate(FALSE);
    EXPECT_TRUE(passed.empty());
    canvas.UpdateVisibleShapes({a, b}, CPoint(0, 0));
    ASSERT_EQ(passed.size(), 1u);
    QZPRect expected = a->CalcExtendBoundRect().Union(b->CalcExtendBoundRect());
    expected.InflateRect(1, 1);
    EXPECT_EQ(passed[0], expected);
    EXPECT_TRUE(passed[0].IsIntersection(a->GetBoundRect()));
    EXPECT_TRUE(passed[0].IsIntersection(b->GetBoundRect()));
}

TEST_F(CanvasFixture, ShapeReportsReachTheHooks)
{
    struct View : CQZPCanvasCore {
        void DoEventAtAllGeometryUp(CQZDrawShape* s, int n, const CString& t) override
        {
            shape = s;
            action = n;
            text = t;
        }
        void DoEventDragSlider(CQZDrawShape*, const double& d) override { value = d; }
        CQZDrawShape* shape = nullptr;
        int action = -1;
        CString text;
        double value = 0;
    } view;
    CQZDataModel m;
    view.SetCurrentModel(&m);
    auto* s = new CQZRectShape;
    s->Create(QZPRect(0, 0, 50, 50), "");
    s->SetEventType(3);
    s->SetEventString("Pump.yjg");
    m.InsertShape(s);
    // Press and release both fall on the shape. The click passes its event type and event string
    // to the hook.
    view.OnLButtonDown(0, CPoint(10, 10));
    view.OnLButtonUp(0, CPoint(12, 12));
    EXPECT_EQ(view.shape, s);
    EXPECT_EQ(view.action, 3);
    EXPECT_EQ(view.text, "Pump.yjg");
    s->SetSimpleValue(4.5);
    EXPECT_EQ(view.value, 4.5);
    EXPECT_EQ(s->GetCurrentValue(), 4.5);
}

namespace {
// A window-hosting shape that records the parent it was asked to make its window in.
class ListShape : public CQZWndControlShape {
public:
    int CreateWnd(CWnd* pParent) override
    {
        // Kept so that the test can check which window was handed down as parent.
        parent = pParent;
        SetWnd(pParent);  // any non-null window stands for a made one here
        ++made;
        return FALSE;
    }
    void DestroyWnd() override
    {
        // Counts only when there is a window, so repeated calls do not raise the number.
        if (GetWnd())
            ++destroyed;
        SetWnd(nullptr);
    }
    CWnd* parent = nullptr;
    int made = 0;
    int destroyed = 0;
};
}

TEST(KorvaneCanvasWindows, WindowShapesMakeTheirWindowsOnACanvasWithAWindow)
{
    int token = 0;
    // The address serves only as a non-null identity to compare; nothing may use it as a real
    // window.
    CWnd* canvasWnd = reinterpret_cast<CWnd*>(&token);
    CQZDataModel model;
    CQZPCanvasCore canvas;
    canvas.SetCurrentModel(&model);
    auto* list = new ListShape;
    list->Create(QZPRect(0, 0, 10, 10), "");
    model.InsertShape(list);
    EXPECT_EQ(list->made, 0);  // no window yet
    canvas.SetCanvasWnd(canvasWnd);
    // The shape was inserted before the canvas had a window, so it is setting the window that
    // makes the shape's own.
    EXPECT_EQ(list->made, 1);
    EXPECT_EQ(list->parent, canvasWnd);
    auto* comp = new CQZCompositeShape;
    comp->Create(QZPRect(0, 0, 10, 10), "");
    auto* inner = new ListShape;
    inner->Create(QZPRect(0, 0, 10, 10), "");
    comp->AddShape(inner);
    model.InsertShape(comp);
    // Here the order is reversed: the canvas already has its window, so insertion makes the inner
    // one at once, although the shape sits inside a composite.
    EXPECT_EQ(inner->made, 1);
    canvas.SetCanvasWnd(canvasWnd);  // asking again makes no second window
    EXPECT_EQ(list->made, 1);
    // The extra reference keeps the shape alive after the model lets go, so that its counter can
    // still be read.
    list->AddRef();
    model.RemoveShape(list);
    EXPECT_EQ(list->destroyed, 1);
    list->Release();
}

TEST_F(CanvasFixture, ViewTimerIdsDoNotTickShapesTwice)
{
    BlinkingShape* s = AddBlinker(0);
    s->CheckAnimateTimer();
    // The view hands its own window timer ids over; with a driver they are not the shapes'.
    canvas.DoTimerEvent(UINT(s->m_nTimerId));
    // Zero here and one after FireAll: if both paths ticked the shape, it would run at double
    // speed.
    EXPECT_EQ(s->m_nTicks, 0);
    driver->FireAll();
    EXPECT_EQ(s->m_nTicks, 1);
    // Without a driver the view's calls are what ticks them.
    canvas.SetTimerDriver(nullptr);
    canvas.DoTimerEvent(UINT(s->m_nTimerId));
    EXPECT_EQ(s->m_nTicks, 2);
}

TEST(KorvaneCanvasQtTimers, ShapeTimersRunOnTheEventLoopAndStopInDesignMode)
{
    CQZDataModel model;
    CQZPCanvasCore canvas;  // the QTimer driver
    canvas.SetCurrentModel(&model);
    auto* s = new BlinkingShape;
    s->Create(QZPRect(0, 0, 30, 30), "");
    model.InsertShape(s);
    // Registered directly, to get a short interval instead of the 400 of CheckAnimateTimer. The id
    // must be stored in the shape, or OnTimer would ignore the ticks.
    s->m_nTimerId = canvas.RegisterTimerEvent(s, 10);
    // Runs the event loop for the given time; without it no QTimer would fire.
    auto spin = [](int ms) {
        QEventLoop loop;
        QTimer::singleShot(ms, &loop, &QEventLoop::quit);
        loop.exec();
    };
    spin(80);
    // About eight ticks fit into 80 ms at an interval of 10. Asking for two leaves room for a slow
    // machine.
    EXPECT_GE(s->m_nTicks, 2);
    model.SetDesignMode(TRUE);
    const int ticks = s->m_nTicks;
    spin(50);
    EXPECT_EQ(s->m_nTicks, ticks);
}

TEST(KorvaneCanvasValues, AValueChangeReachesTheCanvasAtTheNextDraw)
{
    struct View : CQZPCanvasCore {
        void DoCurrentValueChange(CQZDrawShape* s, const double& d) override
        {
            shape = s;
            value = d;
            ++calls;
        }
        CQZDrawShape* shape = nullptr;
        double value = 0;
        int calls = 0;
    } view;
    CQZDataModel model;
    view.SetCurrentModel(&model);
    auto* s = new CQZRectShape;
    s->Create(QZPRect(0, 0, 10, 10), "");
    model.InsertShape(s);
    s->SetCurrentValue(7.5);
    // Setting the value does not call the hook; the change waits for a draw.
    EXPECT_EQ(view.calls, 0);
    QImage img(20, 20, QImage::Format_ARGB32);
    {
        CDC dc(&img);
        view.Draw(&dc);
        // The second draw must not report again, so the count below stays at one.
        view.Draw(&dc);
    }
    EXPECT_EQ(view.calls, 1);
    EXPECT_EQ(view.shape, s);
    EXPECT_EQ(view.value, 7.5);
}

// The grid is an editing aid: drawn in design mode on screen, on paper only when the page's
// grid is printable, and never on a running page whatever the model's grid switch says.
TEST(KorvaneCanvasGrid, ShownInDesignModeAndOnPaperOnlyWhenPrintable)
{
    CQZDataModel model;
    model.SetPagePosition(QZPRect(0, 0, 60, 60));
    model.SetPageBkColor(RGB(255, 255, 255));
    // The spacing puts the vertical lines at x = 20 and 40, which the pixel probed below relies
    // on.
    model.SetGridX(20);
    model.SetGridY(20);
    model.ShowGrid(TRUE);
    CQZPCanvasCore canvas;
    canvas.SetCurrentModel(&model);
    // The third row prints a running page whose grid is not printable, the fourth one whose grid
    // is; only the fourth shows it. The last row shows that design mode does not bring the grid
    // onto paper.
    const struct {
        BOOL design, printing, printable;
        bool grid;
    } rows[] = {
        {FALSE, FALSE, TRUE, false}, {TRUE, FALSE, FALSE, true}, {FALSE, TRUE, FALSE, false},
        {FALSE, TRUE, TRUE, true},   {TRUE, TRUE, FALSE, false},
    };
    for (const auto& r : rows) {
        model.SetDesignMode(r.design);
        model.SetGridPrintable(r.printable);
        QImage img(60, 60, QImage::Format_ARGB32);
        img.fill(Qt::white);
        {
            CDC dc(&img, r.printing);
            canvas.Draw(&dc);
        }
        // The pixel (20, 30) lies on the line x = 20 and between the lines y = 20 and y = 40. Page
        // and image are white, so any other colour there is the grid; the mask leaves out the
        // alpha byte.
        EXPECT_EQ((img.pixel(20, 30) & 0xFFFFFF) != 0xFFFFFFu, r.grid) << r.design << r.printing << r.printable;
    }
    canvas.SetCurrentModel(nullptr);
}
