/*
 * Carries the player's window through its life. OnCreate applies the project's look, opens the
 * device channels and starts the refresh timer; each tick hands over to the application's refresh
 * pass. The key and system command handlers filter what the operator may do, OnClose asks for
 * confirmation, and OnDestroy stops the timer, the OPC client and the channels. Two flags keep the
 * project's own full screen apart from one chosen in the menu, and the menu object is kept so that
 * it can be put back.
 */
#include "screens/MainFrame.h"

#include "app/OpcBridge.h"
#include "app/Quillmark.h"
#include "devices/core/CHMIChannelManager.h"
#include "devices/core/WriteDispatch.h"
#include "devices/opc/COPCClient.h"
#include "lists/HMITagViewerDlg.h"
#include "lists/reports/ReportDialogs.h"
#include "platform/win/CMenu.h"
#include "platform/win/CWinApp.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Res.h"
#include "screens/ProjectVariables.h"

#include <QWidget>

IMPLEMENT_DYNCREATE(CMainFrame, CHMIFrameWnd)

namespace {

// Hit-test codes of the non-client area.
constexpr UINT kHtClient = 1, kHtCaption = 2, kHtLeft = 10, kHtBottomRight = 17;
// SC_MOVE with the caption's hit code, 2, in the low four bits, as a drag by the caption sends it.
constexpr UINT kScDragMove = 0xF012;

// Null without an application or an open project, so callers must check it.
CWorkSpaceObj* WorkSpace()
{
    CQuillmarkApp* app = GetQuillmarkApp();
    return app ? app->m_pWorkSpace : nullptr;
}


// With no application or no current user, leaving is allowed; only a user whose m_bCanExit is off
// is held back.
bool ExitForbidden()
{
    CQuillmarkApp* app = GetQuillmarkApp();
    CUserObj* user = app ? app->GetCurrentUser() : nullptr;
    return user && !user->m_bCanExit;
}

} // namespace

CMainFrame::CMainFrame()
{
    MapCommand(QM_ID_FULL_SCREEN, [this] {
        // Without this check the command would mark the project's own full screen as chosen by the
        // operator, and Escape would then leave it.
        if (m_bFullScreen)
            return;
        m_bFullScreenByCommand = TRUE;
        ShowFullScreen(FALSE);
    });
    MapCommand(QM_ID_TAG_VIEWER, [] {
        CHMITagViewerDlg dlg(nullptr);
        dlg.DoModal();
    });
    MapCommand(QM_ID_WARNING_REPORT, [] { reports::ShowWarningReport(); });
    MapCommand(QM_ID_HISTORY_REPORT, [] { reports::ShowHistoryReport(); });
    MapCommand(QM_ID_CHART_REPORT, [] { reports::ShowChartReport(); });
    MapCommand(QM_ID_EVENTS_REPORT, [] { reports::ShowEventsReport(); });
}

// Defined here because the header only forward-declares the classes held by unique_ptr, whose
// deletion needs the complete types.
CMainFrame::~CMainFrame() = default;

BOOL CMainFrame::PreCreateWindow(CREATESTRUCT& cs)
{
    cs.x = 0;
    cs.y = 0;
    cs.cx = GetSystemMetrics(SM_CXSCREEN);
    cs.cy = GetSystemMetrics(SM_CYSCREEN);
    if (!CHMIFrameWnd::PreCreateWindow(cs))
        return FALSE;
    // Set after the base call, so this style replaces whatever the base put there.
    cs.style = LONG(WS_MAXIMIZE | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX |
                    FWS_ADDTOTITLE);
    return TRUE;
}

int CMainFrame::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CHMIFrameWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    EnableDocking(0);
    m_pMenu = std::make_unique<CMenu>();
    // The member owns the menu for as long as the window may show it. If loading fails it is
    // reset, which LeaveFullScreen reads as no menu to restore.
    if (m_pMenu->LoadMenu(128))
        SetMenu(m_pMenu.get());
    else
        m_pMenu.reset();
    CWorkSpaceObj* ws = WorkSpace();
    const DWORD exStyles = WS_EX_APPWINDOW | WS_EX_STATICEDGE | WS_EX_CONTEXTHELP | WS_EX_CLIENTEDGE | WS_EX_WINDOWEDGE;
    if (ws && ws->m_bWithFullScreen) {
        SetWindowText(ws->strProjectName);
        ModifyStyle(WS_BORDER | WS_THICKFRAME, 0);
        ModifyStyleEx(exStyles, 0);
        // Leaves m_bFullScreenByCommand off, so Escape does not end this mode.
        ShowFullScreen(ws->m_bWithMenu != 0);
        ModifyStyle(WS_CAPTION | WS_THICKFRAME | WS_BORDER, 0);
        ModifyStyleEx(WS_EX_WINDOWEDGE, 0);
        ModifyStyleEx(WS_EX_CLIENTEDGE, 0, SWP_FRAMECHANGED);
        ModifyStyleEx(WS_EX_CLIENTEDGE, 0, SWP_FRAMECHANGED);
        ModifyStyle(WS_THICKFRAME, 0);
    } else {
        CenterWindow();
        if (ws)
            SetWindowText(ws->strProjectName);
        // Must precede ApplyProjectWindowStyle: the cleared set includes WS_EX_CONTEXTHELP, which
        // that call may switch on for the help button.
        ModifyStyleEx(exStyles, 0);
        ApplyProjectWindowStyle();
        if (ws && !ws->m_bWithMenu)
            SetMenu(nullptr);
    }
    if (ws && ws->m_bAlwaysOnTop)
        SetWindowPos(HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    // The channels are opened before the timer starts, so the first refresh pass comes after them.
    if (ws && ws->GetChannelManager())
        ws->GetChannelManager()->OpenAll();
    // The project gives the period in milliseconds; without a project it is 1000.
    SetTimer(QM_TIMER_MAIN_REFRESH, UINT(ws ? ws->m_nTimer : 1000));
    return 0;
}

void CMainFrame::ApplyProjectWindowStyle()
{
    CWorkSpaceObj* ws = WorkSpace();
    if (!ws)
        return;
    if (ws->m_bHasIcon)
        if (CWinApp* app = AfxGetApp())
            if (HICON icon = app->LoadIcon(128)) {
                SetIcon(icon, TRUE);
                SetIcon(icon, FALSE);
            }
    // Sets or clears exactly the given bits, so a switched-off option also removes a bit that the
    // creation style had set.
    auto apply = [this](BOOL on, DWORD bits) { on ? ModifyStyle(0, bits) : ModifyStyle(bits, 0); };
    apply(ws->m_b3DBorder, WS_BORDER);
    apply(ws->m_bMaxButton, WS_MAXIMIZEBOX);
    apply(ws->m_bMinButton, WS_MINIMIZEBOX);
    apply(ws->m_bCloseButton, WS_SYSMENU);
    // WS_CAPTION contains the WS_BORDER bit, so this later call also settles the border, whatever
    // the border option set above.
    apply(ws->m_bTitleBar, WS_CAPTION);
    if (ws->m_bHelpButton)
        ModifyStyleEx(0, WS_EX_CONTEXTHELP);
    else
        ModifyStyleEx(WS_EX_CONTEXTHELP, 0);
}

void CMainFrame::ShowFullScreen(BOOL bWithMenu)
{
    m_bFullScreen = TRUE;
    if (!bWithMenu)
        SetMenu(nullptr);
    // Only the full-screen bit is added, so a maximized state is still there when LeaveFullScreen
    // takes the bit away.
    if (QWidget* w = GetWidget())
        w->setWindowState(w->windowState() | Qt::WindowFullScreen);
}

void CMainFrame::LeaveFullScreen()
{
    if (!m_bFullScreen)
        return;
    m_bFullScreen = FALSE;
    m_bFullScreenByCommand = FALSE;
    CWorkSpaceObj* ws = WorkSpace();
    // The menu returns only if the project shows one or there is no project.
    if (m_pMenu && (!ws || ws->m_bWithMenu))
        SetMenu(m_pMenu.get());
    if (QWidget* w = GetWidget())
        w->setWindowState(w->windowState() & ~Qt::WindowFullScreen);
}

void CMainFrame::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent != QM_TIMER_MAIN_REFRESH) {
        CHMIFrameWnd::OnTimer(nIDEvent);
        return;
    }
    // The application's pass polls the channels, updates every variable and notifies the
    // views (3011)
    if (CQuillmarkApp* app = GetQuillmarkApp())
        app->RefreshPass();
}

void CMainFrame::RefreshData()
{
    // Unlike the timer's refresh pass, this updates the system variables alone before it notifies
    // the observers.
    if (CQuillmarkApp* app = GetQuillmarkApp()) {
        app->UpdateSystemVars();
        app->NotifyObservers(QM_NOTIFY_DATA_CHANGED, nullptr);
    }
}

BOOL CMainFrame::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg && pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_ESCAPE) {
        // Swallowed for every user; it only takes the operator back from the full screen of
        // the View menu, which hides the menu that led there
        if (m_bFullScreenByCommand)
            LeaveFullScreen();
        return TRUE;
    }
    // The high bit of GetKeyState means that Alt is down now. The key is swallowed only for a user
    // who may not exit; for others it goes on to the base.
    if (pMsg && pMsg->message == WM_SYSKEYDOWN && pMsg->wParam == VK_F4 && (GetKeyState(VK_MENU) & 0x8000) &&
        ExitForbidden())
        return TRUE;
    return CHMIFrameWnd::PreTranslateMessage(pMsg);
}

void CMainFrame::OnSysCommand(UINT nID, LPARAM lParam)
{
    // Windows uses the low four bits of a system command for itself, so they are masked off before
    // the comparison: 0xF012 becomes 0xF010, SC_MOVE.
    const UINT cmd = nID & 0xFFF0;
    if (cmd == SC_CLOSE && ExitForbidden())
        return;
    if (cmd == SC_MOVE || nID == kScDragMove)
        return;
    CHMIFrameWnd::OnSysCommand(nID, lParam);
}

UINT CMainFrame::MapHitTest(UINT nHit)
{
    // For example 2 and 12 become 1, while 20 passes unchanged.
    if (nHit == kHtCaption || (nHit >= kHtLeft && nHit <= kHtBottomRight))
        return kHtClient;
    return nHit;
}

void CMainFrame::OnClose()
{
    CQuillmarkApp* app = GetQuillmarkApp();
    const CString question = res::String(7712);
    const int answer = app ? app->MessageBox(question, MB_YESNO | MB_ICONQUESTION)
                           : AfxMessageBox(question.GetString(), MB_YESNO | MB_ICONQUESTION);
    // Any answer but Yes leaves the window, the timer and the connections as they were.
    if (answer != IDYES)
        return;
    m_bClosedByOperator = TRUE;
    if (app)
        app->OnExitConfirmed();
    DisconnectOPCServers();
    // The library frame closes the screens first, then destroys this window, which ends the run.
    CHMIFrameWnd::OnClose();
}

void CMainFrame::OnDestroy()
{
    // Stopped first, so no new tick starts a refresh pass while the connections are being taken
    // down.
    KillTimer(QM_TIMER_MAIN_REFRESH);
    // A run ended by a signal or by the application closes no window first
    DisconnectOPCServers();
    CHMIFrameWnd::OnDestroy();
    // The counterpart of OpenAll in OnCreate.
    if (CWorkSpaceObj* ws = WorkSpace(); ws && ws->GetChannelManager())
        ws->GetChannelManager()->CloseAll();
}

void CMainFrame::ConnectOPCServers(CQuillmarkApp& app)
{
    DisconnectOPCServers();
    m_pOpcVariables = std::make_unique<COpcAppVariables>(app);
    // With no OPC variables no client is made, and GetOpcClient returns null.
    if (m_pOpcVariables->GetCount() == 0) {
        m_pOpcVariables.reset();
        return;
    }
    m_pOpcClient = std::make_unique<COPCClient>(*m_pOpcVariables);
    m_pOpcClient->ConnectOPCServers();
}

void CMainFrame::DisconnectOPCServers()
{
    if (m_pOpcClient)
        m_pOpcClient->DisconnectOPCServers();
    // The client is built on the variables object, so it is released first. The order of the two
    // members in the header gives the same sequence on destruction.
    m_pOpcClient.reset();
    m_pOpcVariables.reset();
}

void CMainFrame::WriteVarValue(const CString& strName, double dValue)
{
    CQuillmarkApp* app = GetQuillmarkApp();
    CWorkSpaceObj* ws = WorkSpace();
    // Without a project or its channel manager the write is dropped and the caller is not told.
    if (!app || !ws || !ws->GetChannelManager())
        return;
    // This lookup lives only for the call below, where the leading :: is needed because this
    // method hides the global function of the same name.
    CProjectVariables lookup(*app);
    ::WriteVarValue(*ws->GetChannelManager(), lookup, strName, dValue);
}
