// The data-changed notification: bound values, blinking, visibility and disabling; the blink
// timers' two phases and the page counters.
#include "ViewTestSupport.h"

using namespace view_test;

namespace {

// Sets up one page whose shapes each show one effect of a variable: a bound value, blinking on two
// speeds, hiding and disabling. The fixture saves and opens that page, and the tests then change
// variables, send the data-changed notification and call OnTimer by hand, so phases advance
// without waiting. The notification decides which shapes blink; the timer calls only switch their
// look. The pointers held here belong to the model that gets saved, so tests look up the opened
// page's shapes by key instead.
struct Page {
    CExtDataModel m;
    CQZRectShape* value;
    CQZRectShape* blinker;
    CQZRectShape* hider;
    CQZRectShape* disabler;
    CQZPSimpleLabelShape* text;
};

void Build(Page& p)
{
    p.m.SetCanvasSize(CSize(400, 300));
    p.m.SetPagePosition(QZPRect(0, 0, 400, 300));
    p.value = AddShape<CQZRectShape>(p.m, "value", QZPRect(10, 10, 60, 60));
    Bind(p.value, "Level");
    p.blinker = AddShape<CQZRectShape>(p.m, "blinker", QZPRect(80, 10, 130, 60));
    // Line, fill and pattern colours all differ, so a colour restored to the wrong place would
    // show up.
    p.blinker->SetLineColor(RGB(0, 0, 255));
    p.blinker->SetBkColor(RGB(200, 200, 200));
    p.blinker->SetPatternColor(RGB(10, 20, 30));
    p.blinker->SetLineWidth(1);
    p.blinker->PutPropBoolValue(PID_BLINK_ENABLED, TRUE);
    p.blinker->PutPropStringValue(PID_BLINK_CONDITION, "Alarm");
    p.blinker->PutPropColorValue(PID_BLINK_COLOR, RGB(255, 255, 0));
    p.hider = AddShape<CQZRectShape>(p.m, "hider", QZPRect(150, 10, 200, 60));
    // The control flag goes together with the condition below it; the disabler is set up the same
    // way.
    p.hider->PutPropBoolValue(PID_VISIBLE_CONTROL, TRUE);
    p.hider->PutPropStringValue(PID_HIDE_CONDITION, "Hide");
    p.disabler = AddShape<CQZRectShape>(p.m, "disabler", QZPRect(220, 10, 270, 60));
    p.disabler->PutPropBoolValue(PID_DISABLE_CONTROL, TRUE);
    p.disabler->PutPropStringValue(PID_DISABLE_CONDITION, "Lock");
    p.text = AddShape<CQZPSimpleLabelShape>(p.m, "text", QZPRect(10, 100, 200, 140));
    p.text->SetFontColor(RGB(0, 0, 0));
    p.text->PutPropBoolValue(PID_BLINK_ENABLED, TRUE);
    p.text->PutPropStringValue(PID_BLINK_CONDITION, "Alarm");
    // Puts the label on the slow timer, while the blinker keeps the default speed. Both follow the
    // same alarm, so the two lists can be told apart. The label also gets no blink colour, to
    // exercise the fallback.
    p.text->PutPropIntValue(PID_BLINK_SPEED, 0);
}

CQZDrawShape* Live(CQuillmarkView* v, const char* key) { return v->GetModel()->FindRuntimeShape(key); }

} // namespace

class RefreshBlink : public ViewFixture {
protected:
    void SetUp() override
    {
        ViewFixture::SetUp();
        level = AddVar(app, "Level", 5);
        alarm = AddVar(app, "Alarm", 0);
        hide = AddVar(app, "Hide", 0);
        lock = AddVar(app, "Lock", 0);
        // Lives only until SetUp ends; the opened page works on shapes loaded from the file.
        Page p;
        Build(p);
        v = Open(Save(p.m, "main.yjg"));
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use v
        // without checking it again.
        ASSERT_NE(v, nullptr);
    }
    void Notify() { app.NotifyObservers(QM_NOTIFY_DATA_CHANGED, nullptr); }

    CParamObj *level = nullptr, *alarm = nullptr, *hide = nullptr, *lock = nullptr;
    CQuillmarkView* v = nullptr;
};

TEST_F(RefreshBlink, NotificationHandsNewValuesToBoundShapes)
{
    // No notification has been sent yet, so this value was handed over while the page opened.
    EXPECT_DOUBLE_EQ(Live(v, "value")->GetCurrentValue(), 5.0);
    SetVar(level, 42.5);
    Notify();
    EXPECT_DOUBLE_EQ(Live(v, "value")->GetCurrentValue(), 42.5);
    // A hidden page is not refreshed
    v->ClosePage();
    SetVar(level, 7);
    Notify();
    EXPECT_DOUBLE_EQ(Live(v, "value")->GetCurrentValue(), 42.5);
}

TEST_F(RefreshBlink, VisibilityAndDisablingFollowTheirVariables)
{
    CQZDrawShape* h = Live(v, "hider");
    CQZDrawShape* d = Live(v, "disabler");
    EXPECT_TRUE(h->IsVisible());
    SetVar(hide, 1);
    SetVar(lock, 1);
    Notify();
    EXPECT_FALSE(h->IsVisible());
    BOOL disabled = FALSE;
    d->GetPropBoolValue(disabled, PID_SHAPE_DISABLED);
    EXPECT_TRUE(disabled);
    // Only exactly 1 counts
    SetVar(hide, 2);
    // The value is not rounded: 0.999 enables the shape again, just as 2 shows the hidden one.
    SetVar(lock, 0.999);
    Notify();
    EXPECT_TRUE(h->IsVisible());
    d->GetPropBoolValue(disabled, PID_SHAPE_DISABLED);
    EXPECT_FALSE(disabled);
}

TEST_F(RefreshBlink, BlinkTimersAlternateBlinkColoursAndRestoreExactly)
{
    CQZDrawShape* b = Live(v, "blinker");
    CQZDrawShape* t = Live(v, "text");
    SetVar(alarm, 1);
    // The alarm was 0 when the page opened; this pass puts the two shapes into their lists.
    Notify();
    ASSERT_EQ(v->m_listBlinkA.size(), 1u);
    EXPECT_EQ(v->m_listBlinkA[0], b);
    ASSERT_EQ(v->m_listBlinkB.size(), 1u);  // blink speed 0: the slow list
    EXPECT_EQ(v->m_listBlinkB[0], t);
    EXPECT_TRUE(b->m_bBlinking);

    v->OnTimer(QM_TIMER_BLINK);  // on phase
    EXPECT_EQ(b->GetLineColor(), RGB(255, 255, 0));
    EXPECT_EQ(b->GetBkColor(), RGB(255, 255, 0));
    EXPECT_EQ(b->GetPatternColor(), RGB(255, 255, 0));
    // The line also thickens in the on phase, from 1 to 3, so the width has to be saved and
    // restored along with the colours.
    EXPECT_EQ(b->GetLineWidth(), 3);
    EXPECT_EQ(t->GetFontColor(), RGB(0, 0, 0));  // its list runs on the slow timer
    v->OnTimer(QM_TIMER_BLINK_SLOW);
    EXPECT_EQ(t->GetFontColor(), RGB(255, 0, 0));  // no blink colour: red
    v->OnTimer(QM_TIMER_BLINK);  // off phase
    EXPECT_EQ(b->GetLineColor(), RGB(0, 0, 255));
    EXPECT_EQ(b->GetBkColor(), RGB(200, 200, 200));
    EXPECT_EQ(b->GetPatternColor(), RGB(10, 20, 30));
    EXPECT_EQ(b->GetLineWidth(), 1);

    // The alarm goes in the on phase: the saved look comes back once, the flag clears
    v->OnTimer(QM_TIMER_BLINK);
    // Switched off while the blink look is showing, the case where the saved look could be lost.
    // The notification itself restores it, without waiting for another tick.
    SetVar(alarm, 0);
    Notify();
    EXPECT_FALSE(b->m_bBlinking);
    EXPECT_EQ(b->GetLineColor(), RGB(0, 0, 255));
    EXPECT_EQ(b->GetLineWidth(), 1);
    // Further ticks leave it alone
    v->OnTimer(QM_TIMER_BLINK);
    v->OnTimer(QM_TIMER_BLINK);
    EXPECT_EQ(b->GetLineColor(), RGB(0, 0, 255));
    EXPECT_EQ(b->GetLineWidth(), 1);
}

TEST_F(RefreshBlink, NotificationDuringARefreshIsDropped)
{
    int nested = 0;
    // Takes the place of the fixture's recorder, so scripts records nothing in this test and the
    // count is kept in nested.
    SetScreenScriptRunner([&](const CScreenScriptRun& r) {
        if (r.nEventId == QM_EVENT_PENDING_GLOBAL) {
            ++nested;
            // Runs inside the outer Notify. The nested call reports TRUE but starts no second
            // pass; otherwise the script could be entered again and nested would pass 1.
            EXPECT_EQ(v->OnUpdateObserver(nullptr, QM_NOTIFY_DATA_CHANGED, nullptr), TRUE);
        }
    });
    app.m_strPendingGlobalScript = "pending";
    Notify();
    EXPECT_EQ(nested, 1);
    EXPECT_TRUE(app.m_strPendingGlobalScript.IsEmpty());
    Notify();
    EXPECT_EQ(nested, 1);  // ran once and was cleared
}

TEST_F(RefreshBlink, PageCounterRunsToItsLimitIntoVariable30020)
{
    CParamObj* counter = AddVar(app, "$PageCounter1", 0, 30020);
    // Set on the live model after opening, so the limit is read when the timer ticks.
    v->GetModel()->PutPropIntValue(PID_PAGE_COUNTER1_LIMIT, 3);
    std::vector<int> seen;
    for (int i = 0; i < 6; ++i) {
        v->OnTimer(QM_TIMER_PAGE1);
        seen.push_back(int(counter->dCurValue));
    }
    // The count goes up by one per tick and returns to 1, not 0, after reaching the limit of 3.
    // The first tick gives 2 although the variable held 0, so the page does not count from the
    // variable's own value.
    EXPECT_EQ(seen, (std::vector<int>{2, 3, 1, 2, 3, 1}));
    EXPECT_EQ(counter->m_value.ToDouble(), 1.0);
    // The last tick wrapped from 3 to 1, and the value before it is kept as the previous one.
    EXPECT_EQ(counter->dPrevValue, 3.0);
}

TEST_F(RefreshBlink, HiddenPageRunsNoPendingGlobalScript)
{
    v->ClosePage();
    app.m_strPendingGlobalScript = "pending";
    Notify();
    EXPECT_EQ(scripts.Count(QM_EVENT_PENDING_GLOBAL), 0);
    // The script is left in place, not dropped, when a hidden page ignores the notification.
    EXPECT_FALSE(app.m_strPendingGlobalScript.IsEmpty());
}
