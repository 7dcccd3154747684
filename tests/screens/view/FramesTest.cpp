// Screen frames take their caption, decorations, size and position from the page; the main
// frame from the project; the cascade, the caption highlight and the window list.
#include "ViewTestSupport.h"

#include "platform/win/CDialog.h"
#include "platform/win/CMenu.h"
#include "platform/win/ModalLoop.h"

#include <QWidget>

using namespace view_test;

namespace {

// The size holds for the life of the object, so it needs a named variable: an unnamed temporary
// would end at once. The destructor passes 0, 0 even when a failed ASSERT leaves the test early,
// so the size does not leak into the next test.
struct ScreenSize {
    ScreenSize(int cx, int cy) { QmSetScreenSizeForTesting(cx, cy); }
    ~ScreenSize() { QmSetScreenSizeForTesting(0, 0); }
};

} // namespace

class Frames : public ViewFixture {
protected:
    // The page goes through a file: the model here dies on return, and the view works on what it
    // loaded. A setting made in setup is therefore also checked for surviving the save. Tests that
    // open several pages give each its own file name. The result can be null, so callers assert it
    // before use.
    CQuillmarkView* OpenPage(const std::function<void(CExtDataModel&)>& setup, const char* name = "main.yjg")
    {
        CExtDataModel m;
        m.SetCanvasSize(CSize(320, 240));
        m.SetPagePosition(QZPRect(0, 0, 320, 240));
        // Stays the first shape of the page: the scaling test colours it through
        // GetShapes().front() and samples pixels by its 10..60 square.
        AddShape<CQZRectShape>(m, "box", QZPRect(10, 10, 60, 60));
        // Runs after the defaults so that a test can override them, and before the save, since
        // later changes to the model would not reach the file.
        setup(m);
        return Open(Save(m, name));
    }
    static CRect WindowRect(CWnd* w)
    {
        CRect r;
        w->GetWindowRect(&r);
        return r;
    }
    static CRect ClientRect(CWnd* w)
    {
        CRect r;
        w->GetClientRect(&r);
        return r;
    }
    // Page sizes are expected in the client area plus one edge on either side, hence 2 * edge in
    // the checks. The one vertical metric serves for widths too.
    const int edge = GetSystemMetrics(SM_CYEDGE);
};

TEST_F(Frames, PlacedPageTakesItsSizeExpressionsAndMovesDownForTitleAndMenu)
{
    // Set before the page opens, because the frame takes its place and size while opening.
    ScreenSize screen(1024, 768);
    CQuillmarkView* v = OpenPage([](CExtDataModel& m) {
        // Left and top count only for a page that is not centred; the next test shows the centred
        // case.
        m.PutPropBoolValue(PID_PAGE_CENTRED, FALSE);
        m.PutPropIntValue(PID_PAGE_LEFT, 100);
        m.PutPropIntValue(PID_PAGE_TOP, 50);
        // Both sizes are expressions, not plain numbers: blanks around 800 are accepted and 2*300
        // is worked out to 600. They take the place of the 320 by 240 canvas size.
        m.PutPropStringValue(PID_PAGE_WIDTH_EXPR, " 800 ");
        m.PutPropStringValue(PID_PAGE_HEIGHT_EXPR, "2*300");
    });
    ASSERT_NE(v, nullptr);
    CFrameWnd* f = Frame(v);
    EXPECT_EQ(WindowRect(f).left, 100);
    EXPECT_EQ(WindowRect(f).top, 90);  // 50 + 20 (title bar) + 20 (menu)
    EXPECT_EQ(ClientRect(f).Width(), 800 + 2 * edge);
    EXPECT_EQ(ClientRect(f).Height(), 600 + 2 * edge);
}

TEST_F(Frames, CentredPageWithVariableWidthAndARejectedHeight)
{
    ScreenSize screen(1024, 768);
    // Has to exist before the page opens: the width is checked straight after, with no data
    // notification in between that could bring it up to date.
    AddVar(app, "PanelWidth", 500);
    // With title bar and menu off, the 40 pixels that the placed page moves down do not enter, and
    // top can be checked as plain centring.
    app.m_pWorkSpace->m_bTitleBar = 0;
    app.m_pWorkSpace->m_bWithMenu = 0;
    CQuillmarkView* v = OpenPage([](CExtDataModel& m) {
        m.PutPropStringValue(PID_PAGE_WIDTH_EXPR, "PanelWidth");
        m.PutPropStringValue(PID_PAGE_HEIGHT_EXPR, "0-5");
    });
    ASSERT_NE(v, nullptr);
    CFrameWnd* f = Frame(v);
    EXPECT_EQ(ClientRect(f).Width(), 500 + 2 * edge);
    EXPECT_EQ(ClientRect(f).Height(), 240 + 2 * edge);  // -5 keeps the canvas height
    const CRect w = WindowRect(f);
    // Centring goes by the whole window, not the client area. A window 510 wide would start at
    // (1024 - 510) / 2 = 257.
    EXPECT_EQ(w.left, (1024 - w.Width()) / 2);
    EXPECT_EQ(w.top, (768 - w.Height()) / 2);
}

TEST_F(Frames, DecorationsFollowThePageAndFullScreenRemovesThem)
{
    // All bits in present must be set and all bits in absent clear; a style bit named in neither
    // is not checked for that row.
    struct Row {
        BOOL title, close, max, min, border;
        DWORD present, absent;
    } rows[] = {
        {TRUE, TRUE, FALSE, FALSE, TRUE, WS_CAPTION | WS_SYSMENU | WS_BORDER, WS_MAXIMIZEBOX | WS_MINIMIZEBOX},
        {TRUE, FALSE, TRUE, TRUE, TRUE, WS_CAPTION | WS_SYSMENU | WS_MAXIMIZEBOX | WS_MINIMIZEBOX, 0},
        {TRUE, FALSE, FALSE, FALSE, TRUE, WS_CAPTION, WS_SYSMENU},
        // No title bar: no system menu and no buttons, whatever the button settings; the border
        // goes with the caption bits
        {FALSE, TRUE, TRUE, TRUE, TRUE, 0, WS_BORDER | WS_DLGFRAME | WS_SYSMENU | WS_MAXIMIZEBOX | WS_MINIMIZEBOX},
    };
    int n = 0;
    for (const Row& r : rows) {
        CString name;
        name.Format("page%d.yjg", n++);
        CQuillmarkView* v = OpenPage(
            [&](CExtDataModel& m) {
                m.PutPropBoolValue(PID_PAGE_TITLEBAR, r.title);
                m.PutPropBoolValue(PID_PAGE_CLOSEBUTTON, r.close);
                m.PutPropBoolValue(PID_PAGE_MAXBUTTON, r.max);
                m.PutPropBoolValue(PID_PAGE_MINBUTTON, r.min);
                m.PutPropBoolValue(PID_PAGE_3DBORDER, r.border);
                m.PutPropStringValue(PID_PAGE_CAPTION, "Boiler");
            },
            name);
        ASSERT_NE(v, nullptr);
        const DWORD style = Frame(v)->GetStyle();
        // Comparing with the whole mask matters: a plain non-zero test would pass with just one of
        // several bits set, and would fail for the row whose present is 0.
        EXPECT_EQ(style & r.present, r.present) << name.GetString();
        EXPECT_EQ(style & r.absent, 0u) << name.GetString();
        CString caption;
        Frame(v)->GetWindowText(caption);
        EXPECT_STREQ(caption.GetString(), "Boiler");
    }
    // Set after the rows because it belongs to the project, not to a page: it would strip the
    // frames of the pages opened in the loop as well.
    app.m_pWorkSpace->m_bWithFullScreen = 1;
    CQuillmarkView* v = OpenPage([](CExtDataModel&) {}, "full.yjg");
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(Frame(v)->GetStyle() & (WS_DLGFRAME | WS_BORDER | WS_THICKFRAME), 0u);
}

TEST_F(Frames, CascadePlacesFramesAndWrapsAtTheScreenEdge)
{
    ScreenSize screen(1024, 768);
    // The next position is static and moves on with each frame, so it is set here to make the
    // result independent of frames created earlier.
    CHMIChildWnd::s_ptNextFramePos = POINT{20, 120};
    // Each frame steps 40 right and 40 down. The fifth would have its top at 280 and its bottom at
    // 280 + 500 = 780, past 768, so the top goes back to 76. Left steps on to 180, as 180 + 400 =
    // 580 still fits in 1024.
    const POINT expect[] = {{20, 120}, {60, 160}, {100, 200}, {140, 240}, {180, 76}};
    std::vector<CChildFrame*> frames;
    for (const POINT& p : expect) {
        auto* f = new CChildFrame;
        ASSERT_TRUE(f->LoadFrame(129, WS_OVERLAPPEDWINDOW, host.GetMainFrame()));
        const CRect r = WindowRect(f);
        EXPECT_EQ(r.left, p.x);
        EXPECT_EQ(r.top, p.y);
        EXPECT_EQ(r.Width(), 400);
        EXPECT_EQ(r.Height(), 500);
        // WS_OVERLAPPEDWINDOW, as passed to LoadFrame, contains these three bits, so the frame
        // itself has to take them out.
        EXPECT_EQ(f->GetStyle() & (WS_MAXIMIZEBOX | WS_MINIMIZEBOX | WS_THICKFRAME), 0u);
        frames.push_back(f);
    }
    EXPECT_EQ(host.GetMainFrame()->GetChildFrames().size(), 5u);
    // Without a model the frame stays hidden when activated
    frames[0]->ActivateFrame();
    EXPECT_FALSE(frames[0]->IsWindowVisible());
    // The main frame lists its child frames; destroying the windows must take them off that list
    // again, which the last check confirms.
    for (CChildFrame* f : frames)
        f->DestroyWindow();
    EXPECT_TRUE(host.GetMainFrame()->GetChildFrames().empty());
}

TEST_F(Frames, OnlyTheActiveFrameKeepsAnActiveCaptionAndTheWindowListNamesThem)
{
    CQuillmarkView* a = OpenPage([](CExtDataModel&) {}, "alpha.yjg");
    CQuillmarkView* b = OpenPage([](CExtDataModel&) {}, "beta.yjg");
    ASSERT_TRUE(a && b);
    auto* fa = static_cast<CHMIChildWnd*>(Frame(a));
    auto* fb = static_cast<CHMIChildWnd*>(Frame(b));
    // Both are activated in turn, so each is seen gaining and losing the highlight. The second
    // stays active, and the check mark tested below depends on that.
    fa->ActivateFrame();
    EXPECT_TRUE(fa->IsCaptionActive());
    EXPECT_FALSE(fb->IsCaptionActive());
    fb->ActivateFrame();
    EXPECT_TRUE(fb->IsCaptionActive());
    EXPECT_FALSE(fa->IsCaptionActive());

    CMenu menu;
    menu.CreatePopupMenu();
    menu.AppendMenu(MF_STRING, 100, "Before");
    // A placeholder carrying the first list ID. The update handler, pointed at it by m_nIndex = 1,
    // replaces it with one entry per window and leaves "Before" alone: 1 + 2 = 3 items.
    menu.AppendMenu(MF_STRING, QM_ID_WINDOW_LIST_FIRST, "old");
    CCmdUI ui;
    ui.m_pMenu = &menu;
    ui.m_nIndex = 1;
    ui.m_nID = QM_ID_WINDOW_LIST_FIRST;
    host.GetMainFrame()->OnUpdateWindowList(&ui);
    ASSERT_EQ(menu.GetMenuItemCount(), 3u);
    CString t1, t2;
    menu.GetMenuString(1, t1, MF_BYPOSITION);
    menu.GetMenuString(2, t2, MF_BYPOSITION);
    // These pages set no caption, so the file name without its extension appears. The active beta
    // is still second: activation does not reorder the list.
    EXPECT_STREQ(t1.GetString(), "&1 alpha");
    EXPECT_STREQ(t2.GetString(), "&2 beta");
    EXPECT_EQ(menu.GetMenuState(QM_ID_WINDOW_LIST_FIRST + 1, MF_BYCOMMAND) & MF_CHECKED, UINT(MF_CHECKED));
    EXPECT_EQ(menu.GetMenuState(QM_ID_WINDOW_LIST_FIRST, MF_BYCOMMAND) & MF_CHECKED, 0u);

    host.GetMainFrame()->OnWindowList(QM_ID_WINDOW_LIST_FIRST);
    EXPECT_EQ(host.GetMainFrame()->GetActiveChild(), fa);
    host.GetMainFrame()->OnWindowList(QM_ID_WINDOW_LIST_LAST);  // never activates a frame
    EXPECT_EQ(host.GetMainFrame()->GetActiveChild(), fa);
}

TEST_F(Frames, MainFrameStyleFromTheProject)
{
    // The eight settings stand in the order they are copied below. The first row shows full screen
    // overriding border and title while the menu stays.
    struct Row {
        BOOL full, menu, border, title, max, min, close, topmost;
        DWORD present, absent;
        bool hasMenu;
    } rows[] = {
        {TRUE, TRUE, TRUE, TRUE, TRUE, TRUE, TRUE, FALSE, 0, WS_DLGFRAME | WS_BORDER | WS_THICKFRAME, true},
        {FALSE, FALSE, TRUE, TRUE, TRUE, FALSE, TRUE, TRUE, WS_CAPTION | WS_MAXIMIZEBOX | WS_SYSMENU, WS_MINIMIZEBOX,
         false},
        // All options off: no border, caption, system menu or buttons
        {FALSE, TRUE, FALSE, FALSE, FALSE, FALSE, FALSE, FALSE, 0,
         WS_BORDER | WS_DLGFRAME | WS_SYSMENU | WS_MAXIMIZEBOX | WS_MINIMIZEBOX, true},
        // A border without a title bar goes too: the caption bits include the border
        {FALSE, TRUE, TRUE, FALSE, FALSE, FALSE, FALSE, FALSE, 0, WS_BORDER | WS_DLGFRAME, true},
    };
    for (const Row& r : rows) {
        // LoadFrame reads the project, so the settings must be in place before it. Each row writes
        // all of them, so nothing carries over from the row before.
        CWorkSpaceObj* ws = app.m_pWorkSpace;
        ws->m_bWithFullScreen = r.full;
        ws->m_bWithMenu = r.menu;
        ws->m_b3DBorder = r.border;
        ws->m_bTitleBar = r.title;
        ws->m_bMaxButton = r.max;
        ws->m_bMinButton = r.min;
        ws->m_bCloseButton = r.close;
        ws->m_bAlwaysOnTop = r.topmost;
        ws->strProjectName = "Plant";
        // A main frame of its own beside the host's, released through DestroyWindow at the end of
        // the pass.
        auto* f = new CMainFrame;
        ASSERT_TRUE(f->LoadFrame(128, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE));
        EXPECT_EQ(f->GetStyle() & r.present, r.present);
        EXPECT_EQ(f->GetStyle() & r.absent, 0u);
        EXPECT_EQ(f->IsFullScreen(), r.full);
        EXPECT_EQ(f->GetMenu() != nullptr, r.hasMenu);
        EXPECT_EQ(bool(f->GetWidget()->windowFlags() & Qt::WindowStaysOnTopHint), bool(r.topmost));
        CString caption;
        f->GetWindowText(caption);
        EXPECT_STREQ(caption.GetString(), "Plant");
        EXPECT_EQ(f->GetTimerPeriod(QM_TIMER_MAIN_REFRESH), ws->m_nTimer);
        f->DestroyWindow();
    }
}

TEST_F(Frames, MainFrameGuardsEscapeAltF4MoveAndSizing)
{
    CMainFrame* f = host.GetMainFrame();
    MSG esc;
    esc.message = WM_KEYDOWN;
    esc.wParam = VK_ESCAPE;
    // TRUE means the message is consumed here and not dispatched any further.
    EXPECT_TRUE(f->PreTranslateMessage(&esc));
    // Code in, code expected out: 2 and 10 to 17 all become 1, while 1, 3, 18 and 20 come back
    // unchanged.
    const UINT hits[][2] = {{2, 1}, {10, 1}, {11, 1}, {12, 1}, {13, 1}, {14, 1}, {15, 1}, {16, 1}, {17, 1}, {1, 1},
                            {18, 18}, {3, 3}, {20, 20}};
    for (const auto& h : hits)
        EXPECT_EQ(CMainFrame::MapHitTest(h[0]), h[1]) << h[0];
    // Move from the window menu does nothing
    const CRect before = [&] { CRect r; f->GetWindowRect(&r); return r; }();
    f->OnSysCommand(SC_MOVE, 0);
    // Windows uses the low four bits of a system command itself, so commands are compared after
    // masking: 0xF012 & 0xFFF0 = 0xF010, which is SC_MOVE again.
    f->OnSysCommand(0xF012, 0);
    CRect after;
    f->GetWindowRect(&after);
    EXPECT_EQ(after.left, before.left);
    EXPECT_EQ(after.top, before.top);
    // A user without the exit right cannot close with the close box; the frame lives on
    auto* user = new CUserObj;
    user->m_strName = "op";
    user->m_bCanExit = 0;
    app.m_pWorkSpace->AddUser(user);
    app.SetCurrentUser(user);
    f->OnSysCommand(SC_CLOSE, 0);
    EXPECT_FALSE(f->m_bClosedByOperator);
    EXPECT_NE(f->GetWidget(), nullptr);
}

TEST_F(Frames, MenuCommandsReachTheApplicationThroughTheActiveScreen)
{
    CMainFrame* f = host.GetMainFrame();
    CMenu* menu = f->GetMenu();
    ASSERT_NE(menu, nullptr);
    const UINT appCommands[] = {QM_ID_OPEN_WINDOW, QM_ID_CLOSE_WINDOW, QM_ID_LOGIN, QM_ID_APP_EXIT, QM_ID_APP_ABOUT};
    auto enabled = [&](UINT id) { return !(menu->GetMenuState(id, MF_BYCOMMAND) & MF_GRAYED); };
    // With no screen, and with a screen whose frame takes the commands first
    for (int withScreen = 0; withScreen < 2; ++withScreen) {
        if (withScreen) {
            CQuillmarkView* v = OpenPage([](CExtDataModel&) {});
            ASSERT_NE(v, nullptr);
            ASSERT_NE(f->GetActiveChild(), nullptr);
        }
        // Runs the update handlers; the enabled states read below would otherwise be those of an
        // earlier moment.
        menu->UpdateItems(f);
        for (UINT id : appCommands)
            EXPECT_TRUE(enabled(id)) << id << (withScreen ? " with a screen" : "");
        EXPECT_TRUE(enabled(QM_ID_FULL_SCREEN)) << "the main frame's own";
        CString title;
        // Registered before the command is sent, because the dialog's modal loop holds SendMessage
        // until EndDialog. The ASSERT leaves only the lambda, not the test.
        win::OnNextModal([&](CWnd* dlg) {
            ASSERT_NE(dlg, nullptr);
            dlg->GetWindowText(title);
            static_cast<CDialog*>(dlg)->EndDialog(IDOK);
        });
        f->SendMessage(WM_COMMAND, QM_ID_APP_ABOUT, 0);
        EXPECT_EQ(title, "About Quillmark") << "Help, About reached the application";
    }
}

TEST_F(Frames, ViewMenuOpensTheReportDialogs)
{
    CMainFrame* f = host.GetMainFrame();
    CMenu* menu = f->GetMenu();
    ASSERT_NE(menu, nullptr);
    menu->UpdateItems(f);
    const std::pair<UINT, const char*> commands[] = {{QM_ID_WARNING_REPORT, "Warning Report"},
                                                     {QM_ID_HISTORY_REPORT, "History Report"},
                                                     {QM_ID_CHART_REPORT, "Report"},
                                                     {QM_ID_EVENTS_REPORT, "Events report"},
                                                     {QM_ID_TAG_VIEWER, "Real Time Tag Checking"}};
    for (const auto& [id, caption] : commands) {
        EXPECT_FALSE(menu->GetMenuState(id, MF_BYCOMMAND) & MF_GRAYED) << id;
        // Fresh for each command: if no dialog opens it stays empty and the caption check fails,
        // rather than passing on an old title.
        CString title;
        win::OnNextModal([&](CWnd* dlg) {
            dlg->GetWindowText(title);
            static_cast<CDialog*>(dlg)->EndDialog(IDOK);
        });
        f->SendMessage(WM_COMMAND, id, 0);
        // If the command opened no dialog, the callback is still waiting and refers to this pass's
        // title. Dropping it keeps it from firing on a later dialog, after title is gone.
        win::ClearModalCallbacks();
        EXPECT_EQ(title, caption) << id;
    }
}

TEST_F(Frames, ResolutionScalingGrowsTheFrameAndZoomsThePage)
{
    ScreenSize screen(1024, 768);
    // The scale must be set before the page opens, since it affects the frame's placement as well
    // as the zoom.
    app.m_bScaleResolution = 1;
    app.m_dScaleX = 0.5;
    app.m_dScaleY = 0.5;
    CQuillmarkView* v = OpenPage([](CExtDataModel& m) {
        m.GetShapes().front()->SetBkColor(RGB(255, 0, 0));
        m.PutPropBoolValue(PID_PAGE_CENTRED, FALSE);
        m.PutPropIntValue(PID_PAGE_LEFT, 200);
        m.PutPropIntValue(PID_PAGE_TOP, 100);
    });
    ASSERT_NE(v, nullptr);
    const CRect w = WindowRect(Frame(v));
    EXPECT_EQ(w.left, 100);      // the position scales about the screen origin
    EXPECT_EQ(w.top, 50 + 40);   // then moves down for the title bar and menu
    const CRect c = ClientRect(Frame(v));
    // The smaller ratio wins so that the whole page fits, and the cast drops the fraction. A
    // client area of 168 by 120 gives 52.5 and 50, hence 50.
    EXPECT_EQ(v->GetCanvas().GetZoomPercent(), int(std::min(100.0 * c.Width() / 320, 100.0 * c.Height() / 240)));
    const QImage img = v->RenderPage();
    EXPECT_LT(img.width(), 200);
    // The box (10..60) lands at half its place
    EXPECT_EQ(img.pixel(17, 17) & 0xFFFFFF, 0xFF0000u);
    // At half size the box covers about 5 to 30, so 17 is inside and 40 outside. Unscaled, 40
    // would still lie within 10..60 and be red.
    EXPECT_NE(img.pixel(40, 40) & 0xFFFFFF, 0xFF0000u);
}
