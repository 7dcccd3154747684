/*
 * Takes a CWinApp through its whole life. Constructing one makes it the object AfxGetApp returns,
 * and AfxWinMain then runs its InitInstance, the message loop and ExitInstance. The overrides note
 * what happened in members of the application, which the tests read once AfxWinMain has returned.
 * Both tests that enter the loop first start a ten-second timer that would exit it.
 */
#include "WinTestSupport.h"

#include "platform/win/CFrameWnd.h"
#include "platform/win/CWinApp.h"

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QTimer>

#include <csignal>

#include <vector>

namespace {

class TestApp : public CWinApp {
public:
    explicit TestApp(bool ok) : CWinApp(nullptr), m_ok(ok)
    {
        // The command is posted to the frame but handled here, so running this proves the routing
        // from frame to application. WM_CLOSE comes last because it ends the loop.
        MapCommand(57664, [this] {
            steps.push_back("about");
            // Escape reaches the pre-translation first, as in the message loop
            QWidget* w = m_pMainWnd->GetWidget();
            QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(w, &esc);
            m_pMainWnd->PostMessage(WM_CLOSE);
        });
    }
    BOOL InitInstance() override
    {
        steps.push_back("init");
        if (!m_ok)
            return FALSE;
        auto* frame = new CFrameWnd;
        if (!frame->LoadFrame(128))
            return FALSE;
        // Set before the command is posted, since the handler reaches the window through
        // m_pMainWnd.
        m_pMainWnd = frame;
        frame->ShowWindow(SW_SHOW);
        // A menu command goes to the frame, which routes what it has no handler for here
        frame->PostMessage(WM_COMMAND, 57664, 0);
        return TRUE;
    }
    BOOL PreTranslateMessage(MSG* pMsg) override
    {
        if (pMsg->message == WM_KEYDOWN)
            keys.push_back(UINT(pMsg->wParam));
        return CWinApp::PreTranslateMessage(pMsg);
    }
    int ExitInstance() override
    {
        steps.push_back("exit");
        // A value unlike the loop's own exit codes, so a 5 from AfxWinMain can only come from
        // here.
        return 5;
    }
    std::vector<std::string> steps;
    std::vector<UINT> keys;

private:
    bool m_ok;
};

TEST(WinApp, RunsInitLoopAndExitUntilTheMainWindowIsGone)
{
    TestApp app(true);
    EXPECT_EQ(AfxGetApp(), &app);
    EXPECT_EQ(app.m_strAppName, "Quillmark"); // from string 128
    // A guard against a loop that never ends
    QTimer::singleShot(10000, [] { QCoreApplication::exit(99); });
    EXPECT_EQ(AfxWinMain(0, nullptr), 5);
    EXPECT_EQ(app.steps, (std::vector<std::string>{"init", "about", "exit"}));
    EXPECT_EQ(app.keys, (std::vector<UINT>{VK_ESCAPE}));
    EXPECT_EQ(app.m_pMainWnd, nullptr);
}

TEST(WinApp, ExitInstanceRunsAfterAFailedInit)
{
    // InitInstance returns FALSE before it creates a frame, so no loop runs, yet ExitInstance
    // still supplies the result.
    TestApp app(false);
    EXPECT_EQ(AfxWinMain(0, nullptr), 5);
    EXPECT_EQ(app.steps, (std::vector<std::string>{"init", "exit"}));
}

TEST(WinApp, SigtermShutsTheLoopDownThroughTheApplication)
{
    class SignalApp : public CWinApp {
    public:
        int signalCount = 0;
        BOOL InitInstance() override
        {
            QTimer::singleShot(20, [] { ::raise(SIGTERM); });
            return TRUE;
        }
        void OnShutdownSignal() override
        {
            ++signalCount;
            // This application has no main window to close, so the base call is what ends the
            // loop.
            CWinApp::OnShutdownSignal();
        }
        int ExitInstance() override { return 3; }
    } app;
    QTimer::singleShot(10000, [] { QCoreApplication::exit(99); });
    EXPECT_EQ(AfxWinMain(0, nullptr), 3);
    EXPECT_EQ(app.signalCount, 1);
    EXPECT_EQ(app.m_nExitCode, 0);
}

TEST(WinApp, IconsComeFromTheResources)
{
    TestApp app(true);
    EXPECT_NE(app.LoadIcon(128), nullptr);
    EXPECT_EQ(app.LoadIcon(128), app.LoadIcon(128));
    EXPECT_EQ(app.LoadIcon(4), nullptr);
}

} // namespace
