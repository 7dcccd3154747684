// Opening, closing, reactivating and destroying screens: frames, timers, page scripts and
// the project's start and exit scripts.
#include "ViewTestSupport.h"

using namespace view_test;

namespace {

// Opens, hides, reactivates and destroys small one-box screens, and checks what each step does to
// the frame, the timers, the scripts and the host's document list. Hiding a page and destroying it
// are different things here: ClosePage keeps the document for later reactivation, while
// OnCloseDocument removes it. Workspace settings and page properties are put in place before a
// screen is opened, because opening is when they take effect. Scripts do not run for real; the
// fixture's runner records them, and the tests count them by event.
CString SimpleScreen(ViewFixture&, CExtDataModel& m)
{
    m.SetCanvasSize(CSize(300, 200));
    m.SetPagePosition(QZPRect(0, 0, 300, 200));
    AddShape<CQZRectShape>(m, "box", QZPRect(10, 10, 60, 60));
    return CString();
}

} // namespace

class PageLifecycle : public ViewFixture {};

TEST_F(PageLifecycle, OpenShowsFrameAndStartsBlinkTimersWithProjectPeriods)
{
    app.m_pWorkSpace->m_nBlink = 300;
    app.m_pWorkSpace->m_nBlinkSlow = 900;
    app.m_pWorkSpace->m_nBlinkQuick = 120;
    CExtDataModel m;
    SimpleScreen(*this, m);
    CQuillmarkView* v = Open(Save(m, "main.yjg"));
    ASSERT_NE(v, nullptr);
    // The fixture's Open already painted once, and that first paint is what completes the opening.
    EXPECT_FALSE(v->IsPageOpenPending());
    EXPECT_TRUE(Frame(v)->IsWindowVisible());
    EXPECT_TRUE(v->IsPageVisible());
    EXPECT_EQ(v->GetTimerPeriod(QM_TIMER_BLINK), 300);
    EXPECT_EQ(v->GetTimerPeriod(QM_TIMER_BLINK_SLOW), 900);
    EXPECT_EQ(v->GetTimerPeriod(QM_TIMER_BLINK_QUICK), 120);
    // No page scripts, no assignment lists, no triggers, no project timer script
    EXPECT_EQ(v->GetTimerPeriod(QM_TIMER_PAGE1), 0);
    EXPECT_EQ(v->GetTimerPeriod(QM_TIMER_PAGE2), 0);
    EXPECT_EQ(v->GetTimerPeriod(QM_TIMER_GLOBAL), 0);
    // The frame is registered with the main frame and is its active child
    ASSERT_EQ(host.GetMainFrame()->GetChildFrames().size(), 1u);
    EXPECT_EQ(host.GetMainFrame()->GetActiveChild(), Frame(v));
    // The application finds it by name
    std::vector<CString> names;
    app.GetOpenScreenNames(names);
    ASSERT_EQ(names.size(), 1u);
    EXPECT_STREQ(names[0].GetString(), "main.yjg");
}

TEST_F(PageLifecycle, PageTimersStartOnScriptAssignmentOrTrigger)
{
    CExtDataModel m;
    SimpleScreen(*this, m);
    // Timer 1 gets a period but neither a script nor an assignment list, so it is the trigger
    // added below that makes it run. Timer 2 runs because of its assignment list, and the global
    // timer because of the project's timer script.
    m.PutPropIntValue(PID_PAGE_TIMER1_PERIOD, 250);
    m.PutPropIntValue(PID_PAGE_TIMER2_PERIOD, 400);
    m.PutPropStringValue(PID_PAGE_TIMER2_ASSIGN, "x,1");
    m.AddTrigger(new CConditionObj);
    app.m_pWorkSpace->m_timerScript = "x = 1";
    app.m_pWorkSpace->m_nTimerRefresh = 700;
    CQuillmarkView* v = Open(Save(m, "main.yjg"));
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->GetTimerPeriod(QM_TIMER_PAGE1), 250);
    EXPECT_EQ(v->GetTimerPeriod(QM_TIMER_PAGE2), 400);
    EXPECT_EQ(v->GetTimerPeriod(QM_TIMER_GLOBAL), 700);
}

TEST_F(PageLifecycle, CloseHidesAndStopsTimersReopenReactivates)
{
    CParamObj* opened = AddVar(app, "opened", 0);
    CExtDataModel m;
    SimpleScreen(*this, m);
    m.PutPropStringValue(PID_PAGE_OPEN_SCRIPT, "page opened");
    m.PutPropStringValue(PID_PAGE_CLOSE_SCRIPT, "page closed");
    m.PutPropStringValue(PID_PAGE_OPEN_ASSIGN, "opened,opened+1");
    // No period is set for this timer, so the test only asks for one above zero instead of an
    // exact number.
    m.PutPropStringValue(PID_PAGE_TIMER1_SCRIPT, "tick");
    const CString path = Save(m, "main.yjg");
    CQuillmarkView* v = Open(path);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(scripts.Count(QM_EVENT_PAGE_OPEN), 1);
    EXPECT_DOUBLE_EQ(opened->GetValueAsDouble(), 1.0);
    EXPECT_GT(v->GetTimerPeriod(QM_TIMER_PAGE1), 0);

    // The pointer stays usable after ClosePage, since closing only hides the page. That is what
    // allows the second close below.
    void* doc = host.GetDocuments().front();
    host.ClosePage(doc);
    EXPECT_FALSE(Frame(v)->IsWindowVisible());
    // Walks the ids from the first page timer to the quick blink timer, so page, blink and other
    // timers in that range must all be stopped.
    for (UINT id = QM_TIMER_PAGE1; id <= QM_TIMER_BLINK_QUICK; ++id)
        EXPECT_EQ(v->GetTimerPeriod(id), 0) << id;
    EXPECT_EQ(scripts.Count(QM_EVENT_PAGE_CLOSE), 1);
    // Closed twice: the close script ran once
    host.ClosePage(doc);
    EXPECT_EQ(scripts.Count(QM_EVENT_PAGE_CLOSE), 1);
    // The document stays; the application lists it as not visible
    EXPECT_EQ(host.GetDocuments().size(), 1u);
    ASSERT_EQ(host.GetOpenScreens().size(), 1u);
    EXPECT_FALSE(host.GetOpenScreens()[0].bVisible);

    // Reopening through the application with reuse on reactivates the same page
    app.m_pWorkSpace->m_bReuseOpenScreen = 1;
    EXPECT_TRUE(app.ShowScreen(path));
    EXPECT_EQ(host.GetDocuments().size(), 1u);
    EXPECT_TRUE(Frame(v)->IsWindowVisible());
    EXPECT_GT(v->GetTimerPeriod(QM_TIMER_PAGE1), 0);
    EXPECT_GT(v->GetTimerPeriod(QM_TIMER_BLINK), 0);
    EXPECT_EQ(scripts.Count(QM_EVENT_PAGE_OPEN), 2);
    EXPECT_DOUBLE_EQ(opened->GetValueAsDouble(), 1.0);  // the open assignment list is not run again

    // Reactivating a visible page only brings it forward
    v->ReactivatePage();
    EXPECT_EQ(scripts.Count(QM_EVENT_PAGE_OPEN), 2);
}

TEST_F(PageLifecycle, ProjectStartScriptRunsOnceAndExitScriptOnFirstDestruction)
{
    app.m_pWorkSpace->m_startUpScript = "start";
    app.m_pWorkSpace->m_exitScript = "exit";
    CExtDataModel a, b;
    SimpleScreen(*this, a);
    SimpleScreen(*this, b);
    CQuillmarkView* va = Open(Save(a, "a.yjg"));
    CQuillmarkView* vb = Open(Save(b, "b.yjg"));
    ASSERT_TRUE(va && vb);
    EXPECT_EQ(scripts.Count(QM_EVENT_START_SCRIPT), 1);
    // The script text is emptied once it has run, so the second screen finds nothing left to
    // start.
    EXPECT_TRUE(app.m_pWorkSpace->m_startUpScript.IsEmpty());
    // A hide and reactivate must not count as a new project start either.
    va->ClosePage();
    va->ReactivatePage();
    EXPECT_EQ(scripts.Count(QM_EVENT_START_SCRIPT), 1);
    // Counted while both views are still registered. Closing both documents must take exactly two
    // observers away, or the application would go on notifying a destroyed view.
    const size_t observers = app.GetObserverCount();
    for (CQuillmarkDoc* d : host.GetDocuments())
        d->OnCloseDocument();
    // Two documents were destroyed, but the exit script ran for the first one only.
    EXPECT_EQ(scripts.Count(QM_EVENT_EXIT_SCRIPT), 1);
    EXPECT_TRUE(host.GetDocuments().empty());
    EXPECT_EQ(app.GetObserverCount(), observers - 2);
}

TEST_F(PageLifecycle, PageRightsOfTheUserDecideWhetherAScreenOpens)
{
    CExtDataModel m;
    SimpleScreen(*this, m);
    const CString allowed = Save(m, "main.yjg");
    // The forbidden screen is a valid file on disk, so when it fails to open the user's rights are
    // the reason and not a missing file.
    const CString other = Save(m, "secret.yjg");
    auto* user = new CUserObj;
    user->m_strName = "op";
    user->m_bLimitPages = 1;
    user->m_strPages = "main.yjg";
    app.m_pWorkSpace->AddUser(user);
    app.SetCurrentUser(user);
    // The refused screen is tried first, while the document list is still empty, so any document
    // at all would show a failure.
    app.ShowScreen(other);
    EXPECT_TRUE(host.GetDocuments().empty());
    app.ShowScreen(allowed);
    EXPECT_EQ(host.GetDocuments().size(), 1u);
}

TEST_F(PageLifecycle, DocumentNeverModifiedNamedAfterItsFileAndKeepsItsModel)
{
    CExtDataModel m;
    SimpleScreen(*this, m);
    CQuillmarkView* v = Open(Save(m, "Boiler Room.yjg"));
    ASSERT_NE(v, nullptr);
    CQuillmarkDoc* doc = v->GetDocument();
    EXPECT_STREQ(doc->GetScreenName().GetString(), "Boiler Room");
    doc->GetModel()->GetShapes().front()->MoveShape(5, 5);
    // Neither the moved shape nor an explicit request marks the document as modified.
    doc->SetModifiedFlag(TRUE);
    EXPECT_FALSE(doc->IsModified());
    CExtDataModel* model = doc->GetModel();
    // Empties the model but keeps the same object, so pointers to the model stay valid while
    // pointers to its shapes do not.
    doc->DeleteContents();
    EXPECT_EQ(doc->GetModel(), model);
    EXPECT_TRUE(model->GetShapes().empty());
    CQuillmarkDoc blank;
    EXPECT_TRUE(blank.GetScreenName().IsEmpty());
    EXPECT_EQ(blank.GetFirstView(), nullptr);
}

TEST_F(PageLifecycle, DamagedScreenFileOpensNothing)
{
    const CString path = ScreenPath("bad.yjg");
    QFile f(ToNativePath(path));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The length is passed explicitly because the data holds zero bytes, at which a plain C string
    // would end: 4 bytes plus the 7 letters make 11.
    f.write("\x30\x00\x00\x00garbage", 11);
    f.close();
    EXPECT_FALSE(host.OpenScreen(path));
    EXPECT_TRUE(host.GetDocuments().empty());
    // The failed load must not leave an empty frame behind.
    EXPECT_TRUE(host.GetMainFrame()->GetChildFrames().empty());
}

TEST_F(PageLifecycle, BlinkTimerTicksOnItsOwnAndStopsWithThePage)
{
    app.m_pWorkSpace->m_nBlink = 20;
    // The alarm is on before the page opens, so the box is in the blink list from the start and no
    // notification is needed.
    CParamObj* alarm = AddVar(app, "Alarm", 1);
    (void)alarm;
    CExtDataModel m;
    SimpleScreen(*this, m);
    m.GetShapes().front()->PutPropBoolValue(PID_BLINK_ENABLED, TRUE);
    m.GetShapes().front()->PutPropStringValue(PID_BLINK_CONDITION, "Alarm");
    CQuillmarkView* v = Open(Save(m, "main.yjg"));
    ASSERT_NE(v, nullptr);
    ASSERT_EQ(v->m_listBlinkA.size(), 1u);
    // The window timer alone turns the phase
    for (int i = 0; i < 200 && v->m_nBlinkPhaseA == 0; ++i)
        QTest_Wait(5);
    // The loop polls every 5 ms against a 20 ms period and stops at the first change, so it sees
    // phase 1 before the timer can turn it back. It gives up after about a second.
    EXPECT_EQ(v->m_nBlinkPhaseA, 1);
    v->ClosePage();
    // Read after the close, then compared after about 100 ms of running events, time enough for
    // several 20 ms ticks.
    const int phase = v->m_nBlinkPhaseA;
    for (int i = 0; i < 10; ++i)
        QTest_Wait(10);
    EXPECT_EQ(v->m_nBlinkPhaseA, phase);
}
