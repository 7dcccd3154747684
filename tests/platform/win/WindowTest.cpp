/*
 * Drives the window classes from both sides and checks that they agree: a style or call goes in
 * through CWnd or CFrameWnd and shows up in the QWidget flags beneath, or a Qt event goes in and
 * ends in a window handler. Frames are made with new and go away with their window, so a frame
 * pointer is dead once its window is destroyed and a saved handle is asked instead. Plain CWnd
 * objects live on the stack and outlast their windows.
 */
#include "WinTestSupport.h"

#include "platform/win/CFrameWnd.h"
#include "platform/win/CMenu.h"
#include "platform/win/CWinApp.h"

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QMainWindow>
#include <QMenuBar>

namespace {

// Can stop a close request at two stages: without mayExit it ends at the system command and
// OnClose is never reached; with askOnClose it reaches OnClose and is counted, but is not passed
// to the base class.
class GuardedFrame : public CFrameWnd {
public:
    int closes = 0;
    bool mayExit = true;
    bool askOnClose = false;
    void OnSysCommand(UINT nID, LPARAM lParam) override
    {
        // Windows uses the low four bits of a system command itself, so they are masked off before
        // the comparison: 0xF063 & 0xFFF0 gives 0xF060, which is SC_CLOSE.
        if ((nID & 0xFFF0) == SC_CLOSE && !mayExit)
            return;
        CFrameWnd::OnSysCommand(nID, lParam);
    }
    void OnClose() override
    {
        // Counted before the base call, because that call may destroy the window and delete this
        // object.
        ++closes;
        if (!askOnClose)
            CFrameWnd::OnClose();
    }
};

TEST(Window, TheCloseBoxGoesThroughSysCommandAndClose)
{
    struct Case {
        bool mayExit;
        bool ask;
        int closes;
        bool alive;
    };
    const Case cases[] = {
        {true, false, 1, false}, // default: destroyed
        {true, true, 1, true},   // the handler keeps it (the exit question answered No)
        {false, false, 0, true}, // no exit right: SC_CLOSE ignored
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.closes);
        auto* f = new GuardedFrame;
        f->mayExit = c.mayExit;
        f->askOnClose = c.ask;
        ASSERT_TRUE(f->Create(nullptr, "frame"));
        f->ShowWindow(SW_SHOW);
        // Taken before closing, since f may be deleted by it; from here on IsWindow(h) decides
        // whether f may still be touched.
        HWND h = f->m_hWnd;
        int closes = 0;
        f->GetWidget()->close(); // the close box
        if (IsWindow(h)) {
            closes = f->closes;
            EXPECT_TRUE(f->IsWindowVisible());
            // Alt+F4 takes the same way
            QKeyEvent altF4(QEvent::KeyPress, Qt::Key_F4, Qt::AltModifier);
            QApplication::sendEvent(f->GetWidget(), &altF4);
            // The second request must add as much as the first: 1 becomes 2 when the handler keeps
            // the window, and 0 stays 0 when SC_CLOSE is ignored.
            EXPECT_EQ(f->closes, closes * 2);
        } else {
            closes = 1; // deleted with its window
        }
        EXPECT_EQ(closes, c.closes);
        EXPECT_EQ(IsWindow(h) != FALSE, c.alive);
        // A frame that refused to close is still there and has to be destroyed by hand.
        if (IsWindow(h))
            static_cast<CWnd*>(h)->DestroyWindow();
    }
}

TEST(Window, StylesDriveTheWindowDecoration)
{
    auto* f = new CFrameWnd;
    ASSERT_TRUE(f->Create(nullptr, "x", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX));
    QWidget* w = f->GetWidget();
    EXPECT_TRUE(w->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_TRUE(w->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(w->windowFlags() & Qt::WindowMaximizeButtonHint);
    // The first argument lists the bits to remove, the second the bits to add.
    f->ModifyStyle(WS_SYSMENU, WS_MAXIMIZEBOX);
    EXPECT_FALSE(w->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(w->windowFlags() & Qt::WindowMaximizeButtonHint); // the buttons need the system menu
    f->ModifyStyleEx(0, WS_EX_CONTEXTHELP);
    EXPECT_TRUE(w->windowFlags() & Qt::WindowContextHelpButtonHint);
    // The two flags make the call ignore the four zeros, so only the stacking order changes.
    f->SetWindowPos(HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_TRUE(f->GetExStyle() & WS_EX_TOPMOST);
    EXPECT_TRUE(w->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_FALSE(f->ModifyStyle(0, 0)); // nothing changed
    f->DestroyWindow();
}

TEST(Window, OverlappedWindowsStartWithACaption)
{
    auto* f = new CFrameWnd;
    ASSERT_TRUE(f->Create(nullptr, "main", WS_OVERLAPPED | WS_SYSMENU));
    // WS_CAPTION consists of two bits, so the masked style is compared with the whole value; a
    // plain non-zero test would pass with just one of them.
    EXPECT_EQ(f->GetStyle() & WS_CAPTION, WS_CAPTION);
    EXPECT_FALSE(f->GetWidget()->windowFlags() & Qt::FramelessWindowHint);
    f->ModifyStyle(WS_CAPTION, 0); // full screen takes the caption away
    EXPECT_TRUE(f->GetWidget()->windowFlags() & Qt::FramelessWindowHint);
    f->DestroyWindow();
}

TEST(Window, AFrameMenuBarLiesAboveTheClientArea)
{
    auto* f = new CFrameWnd;
    ASSERT_TRUE(f->Create(nullptr, "main", WS_OVERLAPPEDWINDOW, CRect(0, 0, 640, 480)));
    // Measured without a menu, as the base for the comparison after the bar has been added.
    CRect before;
    f->GetClientRect(&before);
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(128));
    f->SetMenu(&menu);
    EXPECT_EQ(f->GetMenu(), &menu);
    auto* bar = static_cast<QMainWindow*>(f->GetWidget())->menuBar();
    ASSERT_EQ(bar->actions().size(), 3);
    EXPECT_EQ(bar->actions()[1]->text(), "&View");
    f->ShowWindow(SW_SHOW);
    CRect after;
    f->GetClientRect(&after);
    EXPECT_EQ(after.Width(), before.Width());
    EXPECT_LT(after.Height(), before.Height());
    // Taken off while the local menu still exists, as the frame hands out that very object through
    // GetMenu.
    f->SetMenu(nullptr); // the frame without a menu
    EXPECT_EQ(f->GetMenu(), nullptr);
    f->DestroyWindow();
}

TEST(Window, FamilyTextAndState)
{
    auto* owner = new CFrameWnd;
    ASSERT_TRUE(owner->Create(nullptr, "main"));
    auto* popup = new CFrameWnd;
    ASSERT_TRUE(popup->Create(nullptr, "screen", WS_POPUP | WS_CAPTION, CFrameWnd::rectDefault, owner));
    EXPECT_TRUE(popup->GetWidget()->isWindow()); // an owned top-level window
    EXPECT_EQ(popup->GetParent(), owner);
    EXPECT_EQ(popup->GetTopLevelParent(), owner);
    CWnd child;
    // The rectangle runs from 1 to 11 and from 2 to 22, so the client area, counted from its own
    // corner, is 10 wide and 20 high.
    ASSERT_TRUE(child.Create(nullptr, "pane", WS_CHILD, CRect(1, 2, 11, 22), popup, 77));
    EXPECT_EQ(popup->GetDlgItem(77), &child);
    EXPECT_EQ(child.GetDlgCtrlID(), 77);
    CRect r;
    child.GetClientRect(&r);
    EXPECT_EQ(r, CRect(0, 0, 10, 20));
    CString text;
    child.GetWindowText(text);
    EXPECT_EQ(text, "pane");
    EXPECT_EQ(child.GetWindowTextLength(), 4);
    EXPECT_FALSE(child.IsWindowVisible());
    // The result tells the earlier visibility, not whether the call worked; EnableWindow below
    // likewise returns whether the window was disabled before.
    EXPECT_FALSE(child.ShowWindow(SW_SHOW)); // was hidden
    EXPECT_TRUE(child.GetStyle() & WS_VISIBLE);
    EXPECT_FALSE(child.EnableWindow(FALSE)); // was enabled
    EXPECT_FALSE(child.IsWindowEnabled());
    EXPECT_TRUE(child.GetStyle() & WS_DISABLED);
    // Destroying the owner takes its owned popups and their children with it
    HWND hPopup = popup->m_hWnd;
    owner->DestroyWindow();
    EXPECT_FALSE(IsWindow(hPopup));
    EXPECT_FALSE(IsWindow(child.m_hWnd));
    QCoreApplication::processEvents();
}

} // namespace

namespace {

TEST(Window, CaptureIsKeptUntilReleasedOrDestroyed)
{
    CWnd a;
    ASSERT_TRUE(a.CreateEx(0, nullptr, "a", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
    // Returns the previous holder, which is null as nothing had the capture.
    EXPECT_EQ(a.SetCapture(), nullptr);
    EXPECT_EQ(CWnd::GetCapture(), &a);
    EXPECT_TRUE(ReleaseCapture());
    EXPECT_EQ(CWnd::GetCapture(), nullptr);
    // Captured again and not released, so that only the destruction can clear it.
    a.SetCapture();
    a.DestroyWindow();
    EXPECT_EQ(CWnd::GetCapture(), nullptr); // a destroyed window holds nothing
    POINT p{-1, -1};
    EXPECT_TRUE(GetCursorPos(&p));
    EXPECT_STREQ(AfxGetAppName(), "Quillmark");
}

} // namespace

namespace {

TEST(Window, SizeMessagesCarryTheClientArea)
{
    class Sized : public CWnd {
    public:
        CSize last;
        // Keeps just the latest size, so the size from creation is overwritten by the one from the
        // move.
        void OnSize(UINT, int cx, int cy) override { last = CSize(cx, cy); }
    };
    auto* frame = new CFrameWnd;
    ASSERT_TRUE(frame->Create(nullptr, "f", WS_POPUP | WS_CAPTION, CRect(0, 0, 300, 200)));
    frame->ShowWindow(SW_SHOW);
    Sized child;
    ASSERT_TRUE(child.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), frame, 3));
    child.MoveWindow(5, 5, 30, 40);
    // Lets a resize event that is still queued reach OnSize before the size is compared.
    QCoreApplication::processEvents();
    EXPECT_EQ(child.last, CSize(30, 40));
    child.DestroyWindow();
    frame->DestroyWindow();
}

} // namespace
