/*
 * Runs window timers, posted and sent messages, modal loops and message boxes on the real Qt event
 * loop. TimerWnd is the probe most tests share: it counts ticks by timer id and records messages
 * from WM_USER up. Timers and posted messages arrive only while events are processed, so the tests
 * wait with WaitFor or let a modal loop run. ScopedAnswer decides how boxes behave: "default" has
 * them answer themselves, while nullptr leaves them open until a callback or a timer clicks a
 * button.
 */
#include "WinTestSupport.h"

#include "platform/win/CWnd.h"
#include "platform/win/MessageBox.h"
#include "platform/win/ModalLoop.h"

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <map>
#include <thread>
#include <vector>

namespace {

class TimerWnd : public CWnd {
public:
    std::map<UINT_PTR, int> ticks;
    std::vector<UINT> messages;
    std::function<void(UINT_PTR)> onTick;
    void OnTimer(UINT_PTR id) override
    {
        // Counted before the callback runs, so onTick already sees the current tick in the map.
        ++ticks[id];
        if (onTick)
            onTick(id);
    }
    LRESULT WindowProc(UINT m, WPARAM w, LPARAM l) override
    {
        // Messages from WM_USER up stop here, and the result w + 1 lets a sender prove that the
        // handler ran: 41 gives 42. WM_TIMER lies below WM_USER, so it still reaches OnTimer
        // through the base class.
        if (m >= WM_USER) {
            messages.push_back(m);
            return LRESULT(w + 1);
        }
        return CWnd::WindowProc(m, w, l);
    }
    bool Make() { return CreateEx(0, nullptr, "timers", WS_POPUP, CRect(0, 0, 50, 50), nullptr, 0) != FALSE; }
};

TEST(WindowTimer, PeriodIsClamped)
{
    struct Case {
        UINT in;
        int out;
    };
    // Periods below 10 are raised to 10. The upper limit is the largest int, because the period is
    // handed on as an int and 0x80000000 would not fit.
    const Case cases[] = {{0, 10}, {1, 10}, {9, 10}, {10, 10}, {11, 11}, {1000, 1000},
                          {0x7FFFFFFFu, 0x7FFFFFFF}, {0x80000000u, 0x7FFFFFFF}, {0xFFFFFFFFu, 0x7FFFFFFF}};
    TimerWnd w;
    ASSERT_TRUE(w.Make());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(CWnd::ClampTimerPeriod(c.in), c.out);
        // Setting the same id again replaces the period, so one id serves all cases.
        EXPECT_EQ(w.SetTimer(7, c.in), 7u);
        EXPECT_EQ(w.GetTimerPeriod(7), c.out);
    }
}

TEST(WindowTimer, LiveIdRestartsWithNewPeriod)
{
    TimerWnd w;
    ASSERT_TRUE(w.Make());
    // Far too slow to tick during the wait, so the ticks counted below must come from the second
    // call.
    EXPECT_EQ(w.SetTimer(1123, 100000), 1123u);
    EXPECT_EQ(w.SetTimer(1123, 10), 1123u); // the same timer, now fast
    EXPECT_EQ(w.GetTimerPeriod(1123), 10);
    EXPECT_TRUE(WaitFor([&] { return w.ticks[1123] >= 3; }));
    EXPECT_TRUE(w.KillTimer(1123));
    EXPECT_FALSE(w.KillTimer(1123)); // there was only one
}

TEST(WindowTimer, KeyedByWindowAndId)
{
    TimerWnd a, b;
    ASSERT_TRUE(a.Make());
    ASSERT_TRUE(b.Make());
    a.SetTimer(1, 10);
    b.SetTimer(1, 100000);
    a.SetTimer(2, 100000);
    EXPECT_TRUE(WaitFor([&] { return a.ticks[1] >= 2; }));
    // Indexing the map adds a zero entry for an id that never ticked, so this reads 0 and does not
    // fail on a missing key.
    EXPECT_EQ(b.ticks[1], 0);
    EXPECT_EQ(a.ticks[2], 0);
    // Timer 2 belongs to window a; the same id on b names no timer.
    EXPECT_FALSE(b.KillTimer(2));
}

TEST(WindowTimer, KillStopsAndDestroyEnds)
{
    TimerWnd w;
    ASSERT_TRUE(w.Make());
    // Killing from inside the handler: no tick after it
    w.onTick = [&](UINT_PTR id) { w.KillTimer(id); };
    w.SetTimer(5, 10);
    ASSERT_TRUE(WaitFor([&] { return w.ticks[5] == 1; }));
    // The wait is expected to run out: false means that no second tick came.
    EXPECT_FALSE(WaitFor([&] { return w.ticks[5] > 1; }, 100));
    // Otherwise timer 6 would kill itself on its first tick, and the check after DestroyWindow
    // would prove nothing.
    w.onTick = nullptr;
    w.SetTimer(6, 10);
    ASSERT_TRUE(WaitFor([&] { return w.ticks[6] >= 1; }));
    w.DestroyWindow();
    // Taken after the window is destroyed, so a later tick would show as a larger count.
    int seen = w.ticks[6];
    EXPECT_FALSE(WaitFor([&] { return w.ticks[6] > seen; }, 100));
    // A period of 0 means that no such timer is alive.
    EXPECT_EQ(w.GetTimerPeriod(6), 0);
}

// A timer procedure is a plain function with no pointer to a test object, so it reports through
// these globals. They are not reset, so a second test using them would have to allow for earlier
// calls.
int g_procCalls = 0;
UINT_PTR g_procId = 0;
void TimerProc(HWND, UINT msg, UINT_PTR id, DWORD)
{
    if (msg == WM_TIMER) {
        ++g_procCalls;
        g_procId = id;
    }
}

TEST(WindowTimer, TimerProcedureInsteadOfOnTimer)
{
    TimerWnd w;
    ASSERT_TRUE(w.Make());
    EXPECT_EQ(::SetTimer(w.m_hWnd, 9, 10, TimerProc), 9u);
    EXPECT_TRUE(WaitFor([&] { return g_procCalls >= 1; }));
    EXPECT_EQ(g_procId, 9u);
    // With a procedure set, the tick goes there and OnTimer is not called.
    EXPECT_EQ(w.ticks[9], 0);
    w.SetTimer(9, 10); // the same id without a procedure: OnTimer again
    EXPECT_TRUE(WaitFor([&] { return w.ticks[9] >= 1; }));
    EXPECT_TRUE(::KillTimer(w.m_hWnd, 9));
    // Without a window there is nothing to look the id up in, so the call fails.
    EXPECT_FALSE(::KillTimer(nullptr, 9));
}

TEST(WindowTimer, NoWindowNoTimer)
{
    TimerWnd w;
    // The window was never created, so no timer can be attached; 0 reports the failure.
    EXPECT_EQ(w.SetTimer(1, 100), 0u);
    EXPECT_FALSE(w.KillTimer(1));
}

TEST(Messages, PostIsQueuedAndDroppedForDestroyedWindows)
{
    TimerWnd w;
    ASSERT_TRUE(w.Make());
    EXPECT_TRUE(w.PostMessage(WM_USER + 1, 0, 0));
    EXPECT_TRUE(w.messages.empty()); // queued, not called
    // A sent message overtakes the posted one, which is why WM_USER + 2 is recorded first and
    // WM_USER + 1 ends up second.
    EXPECT_EQ(w.SendMessage(WM_USER + 2, 41, 0), 42); // direct
    ASSERT_EQ(w.messages.size(), 1u);
    EXPECT_TRUE(WaitFor([&] { return w.messages.size() == 2; }));
    EXPECT_EQ(w.messages[1], WM_USER + 1u);

    auto* gone = new TimerWnd;
    ASSERT_TRUE(gone->Make());
    // The handle is copied because the object that holds it is deleted before the handle is used
    // again.
    HWND h = gone->m_hWnd;
    EXPECT_TRUE(::PostMessage(h, WM_USER + 3, 0, 0));
    delete gone; // the queued call must not reach it
    // Gives the queued message its chance to be delivered; it has to be dropped, since its target
    // no longer exists.
    QCoreApplication::processEvents();
    EXPECT_FALSE(IsWindow(h));
    EXPECT_FALSE(::PostMessage(h, WM_USER + 3, 0, 0));
    // Here 0 shows that no handler ran, because TimerWnd would have answered 0 + 1.
    EXPECT_EQ(::SendMessage(h, WM_USER + 3, 0, 0), 0);
}

TEST(Messages, SendFromAnotherThreadRunsOnTheUiThread)
{
    TimerWnd w;
    ASSERT_TRUE(w.Make());
    std::atomic<LRESULT> result{0};
    // SendMessage holds the worker until the UI thread has handled the message. The wait below
    // must therefore come before the join; joining first would block both threads for good.
    std::thread t([&] { result = ::SendMessage(w.m_hWnd, WM_USER + 9, 9, 0); });
    EXPECT_TRUE(WaitFor([&] { return result.load() == 10; }));
    t.join();
    EXPECT_EQ(w.messages.back(), WM_USER + 9u);
}

TEST(ModalLoop, TimersAndPostedMessagesRunWhileABoxWaits)
{
    ScopedAnswer interactive(nullptr);
    TimerWnd w;
    ASSERT_TRUE(w.Make());
    // The timer answers the box once it has ticked three times inside the modal loop
    w.onTick = [&](UINT_PTR) {
        // Posted on the first tick, from inside the box's loop, to show that queued messages are
        // delivered there as well.
        if (w.ticks[1424] == 1)
            w.PostMessage(WM_USER + 5);
        if (w.ticks[1424] == 3) {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            // One modal loop is running at this point; the count must be back at 0 after the
            // answer.
            ASSERT_EQ(win::ModalDepth(), 1);
            for (QAbstractButton* b : box->buttons())
                if (b->property("qm_id").toInt() == IDNO)
                    b->click();
        }
    };
    w.SetTimer(1424, 10);
    win::OnNextModal([](CWnd*) {}); // the timer is the operator here
    int answer = w.MessageBox("Are you sure?", "Quillmark", MB_YESNO | MB_ICONQUESTION);
    EXPECT_EQ(answer, IDNO);
    EXPECT_GE(w.ticks[1424], 3);
    ASSERT_FALSE(w.messages.empty());
    EXPECT_EQ(w.messages[0], WM_USER + 5u);
    EXPECT_EQ(win::ModalDepth(), 0);
}

// A window whose paint asks a question (a page's open script runs from the view's first paint)
// stays in its paint while the box waits; what updates it meanwhile (the refresh) must not turn
// into events that come back at once, and the window is painted again after the answer
class PaintingAsker : public QWidget {
public:
    int paints = 0;
    int updateLaterWhileWaiting = 0;
    bool waiting = false;

protected:
    void paintEvent(QPaintEvent*) override
    {
        // Only the first paint asks. Later paints return at once, or every repaint would start
        // another wait.
        if (++paints > 1)
            return;
        waiting = true;
        win::ModalLoop loop("the question of a paint");
        // The callback runs once the loop is up and ends it half a second later, leaving time for
        // many refreshes. Holding the loop by reference works because Run does not return before
        // End is called.
        win::OnNextModal([&loop](CWnd*) { QTimer::singleShot(500, [&loop] { loop.End(IDOK); }); });
        loop.Run();
        waiting = false;
    }
    // Qt posts UpdateLater when a widget is updated during its own paint. Handling it inside the
    // wait would call update again and post the next one, an endless circle that this counter
    // reveals.
    bool event(QEvent* e) override
    {
        if (waiting && e->type() == QEvent::UpdateLater)
            ++updateLaterWhileWaiting;
        return QWidget::event(e);
    }
};

TEST(ModalLoop, AWaitAskedFromAPaintWaitsForEventsAndThePaintComesAfter)
{
    ScopedAnswer interactive(nullptr);
    PaintingAsker w;
    w.resize(100, 60);
    QTimer refresh;
    QObject::connect(&refresh, &QTimer::timeout, &w, [&w] { w.update(); });
    // At 5 milliseconds the refresh asks for about a hundred updates during the half second of
    // waiting.
    refresh.start(5);
    w.show();
    // The second paint can come only after the first has returned, so reaching 2 shows that the
    // updates were kept and not lost.
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.paints >= 2; }, 10000)) << "not painted again after the wait";
    EXPECT_EQ(w.updateLaterWhileWaiting, 0) << "the wait spun on the window's own updates";
}

TEST(ModalLoop, ABoxAskedFromAWorkerThreadIsShownOnTheUiThread)
{
    ScopedAnswer interactive(nullptr);
    // No button has the id 0, so 0 means that the box is still unanswered.
    std::atomic<int> answer{0};
    bool onUiThread = false;
    win::OnNextModal([&](CWnd*) {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        // Checks both the thread the box belongs to and the thread this callback runs on.
        onUiThread = box->thread() == QApplication::instance()->thread() &&
                     QThread::currentThread() == QApplication::instance()->thread();
        for (QAbstractButton* b : box->buttons())
            if (b->property("qm_id").toInt() == IDCANCEL)
                b->click();
    });
    std::thread worker([&] { answer = AfxMessageBox("from a worker", MB_OKCANCEL); });
    // The worker waits for its answer, so this thread has to keep processing events and may join
    // only afterwards.
    ASSERT_TRUE(WaitFor([&] { return answer.load() != 0; }));
    worker.join();
    EXPECT_EQ(answer.load(), IDCANCEL);
    EXPECT_TRUE(onUiThread);
}

TEST(ModalLoop, AFrameThatEatsEscapeLeavesEscapeToTheBox)
{
    ScopedAnswer interactive(nullptr);
    class EscapeEater : public CWnd {
    public:
        int eaten = 0;
        // Returning TRUE marks the key as handled. The box must get its Escape without this hook
        // seeing it, although the frame owns the box.
        BOOL PreTranslateMessage(MSG* pMsg) override
        {
            if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_ESCAPE) {
                ++eaten;
                return TRUE;
            }
            return FALSE;
        }
    } frame;
    ASSERT_TRUE(frame.CreateEx(0, nullptr, "main", WS_POPUP | WS_CAPTION, CRect(0, 0, 100, 100), nullptr, 0));
    frame.ShowWindow(SW_SHOW);
    win::OnNextModal([&](CWnd*) {
        QWidget* box = QApplication::activeModalWidget();
        ASSERT_NE(box, nullptr);
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(box, &esc);
    });
    EXPECT_EQ(frame.MessageBox("Leave?", nullptr, MB_OKCANCEL), IDCANCEL);
    EXPECT_EQ(frame.eaten, 0);
    // The counterpart to the check above: the same key sent to the frame is eaten, so the earlier
    // 0 does not come from a hook that is never called.
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(frame.GetWidget(), &esc);
    EXPECT_EQ(frame.eaten, 1);
}

TEST(ModalLoop, EndBeforeRunReturnsAtOnce)
{
    win::ModalLoop loop;
    // The result is remembered; without that Run would wait forever, since nothing is left to end
    // it.
    loop.End(7);
    EXPECT_EQ(loop.Run(), 7);
}

TEST(MessageBoxDefault, AnswersTheDefaultButtonAtOnce)
{
    ScopedAnswer answer("default");
    struct Case {
        UINT type;
        int result;
    };
    // The default flag counts buttons in the order of the box type: the second of abort, retry and
    // ignore is retry. Icon flags do not change the answer.
    const Case cases[] = {
        {MB_OK, IDOK},
        {MB_OKCANCEL, IDOK},
        {MB_OKCANCEL | MB_DEFBUTTON2, IDCANCEL},
        {MB_YESNO | MB_ICONEXCLAMATION, IDYES},
        {MB_YESNO | MB_DEFBUTTON2, IDNO},
        {MB_YESNOCANCEL | MB_DEFBUTTON3, IDCANCEL},
        {MB_ABORTRETRYIGNORE | MB_DEFBUTTON2, IDRETRY},
        {MB_RETRYCANCEL, IDRETRY},
        {MB_OK | MB_DEFBUTTON3, IDOK}, // a default past the buttons is the first
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // A box that answers itself also writes its text to stderr. Each capture is closed by
        // GetCapturedStderr before the next round, since two cannot be open at once.
        testing::internal::CaptureStderr();
        EXPECT_EQ(AfxMessageBox("The password is not right", c.type), c.result);
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find("The password is not right"), std::string::npos);
    }
}

TEST(MessageBoxDefault, ProcessesPendingEventsOnceAndTakesStringIds)
{
    ScopedAnswer answer("default");
    TimerWnd w;
    ASSERT_TRUE(w.Make());
    w.PostMessage(WM_USER + 1);
    testing::internal::CaptureStderr();
    // The unsigned argument selects the overload that takes a string id, and the text is then
    // loaded from the resources.
    EXPECT_EQ(AfxMessageBox(7712u, MB_YESNO), IDYES);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("Are you sure you want to exit this application now?"), std::string::npos);
    // There is no wait in this test, so the posted message can have arrived only because the box
    // processed pending events before it answered.
    EXPECT_EQ(w.messages.size(), 1u);
}

TEST(MessageBoxDefault, RecorderSeesEveryBox)
{
    ScopedAnswer answer("default");
    std::vector<std::pair<std::string, UINT>> seen;
    SetMessageBoxRecorder([&](const CString& text, const CString& caption, UINT type) {
        seen.emplace_back(text.str(), type);
        // A result of 0 leaves the answer to the default. The type arrives with its icon flags, so
        // this comparison matches a plain MB_YESNO and nothing else.
        return type == MB_YESNO ? IDNO : 0;
    });
    EXPECT_EQ(AfxMessageBox("a", MB_YESNO), IDNO);        // the recorder's answer
    EXPECT_EQ(AfxMessageBox("b", MB_ICONSTOP), IDOK);     // the default
    // The recorder refers to the local list, so it must be removed before the test ends and the
    // list is gone.
    SetMessageBoxRecorder(nullptr);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].first, "b");
    EXPECT_EQ(seen[1].second, MB_ICONSTOP);
}

} // namespace
