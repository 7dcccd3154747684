/*
 * Keeps each screen's popup frame and the main frame in step: LoadFrame creates the window and
 * enters it in the main frame's registry, ActivateFrame makes it the active child, and
 * DestroyWindow or the destructor takes it out again. The registry holds plain pointers and owns
 * nothing, so a frame has to leave it before it dies. Command routing, the window list and the
 * caption highlight all read that registry and the active child. A document frame is created at a
 * provisional size and gets its real look and place from ApplyPageStyle once its model is set.
 */
#include "screens/Frames.h"

#include "app/Quillmark.h"
#include "platform/win/CMenu.h"
#include "platform/win/CWinApp.h"
#include "platform/win/DocView.h"
#include "platform/win/Res.h"
#include "screens/ExtDataModel.h"
#include "screens/PropIds.h"
#include "screens/QuillmarkDoc.h"

#include <algorithm>

using namespace screen_props;

IMPLEMENT_DYNCREATE(CHMIFrameWnd, CFrameWnd)
IMPLEMENT_DYNCREATE(CHMIChildWnd, CFrameWnd)
IMPLEMENT_DYNCREATE(CChildFrame, CHMIChildWnd)

namespace {
// Caps both the window list and the caption refresh in OnActivate. Fifteen entries take ids 61115
// to 61129, so 61130, the last id of the range, is never given to a frame.
constexpr int kMaxListedFrames = 15;
}

// ---------------------------------------------------------------------------------------------
// CHMIFrameWnd

void CHMIFrameWnd::AddChildFrame(CHMIChildWnd* pFrame)
{
    // Null and repeated frames are ignored. New frames go at the end, and that order gives the
    // numbers and ids of the window list.
    if (pFrame && std::find(m_listChildFrames.begin(), m_listChildFrames.end(), pFrame) == m_listChildFrames.end())
        m_listChildFrames.push_back(pFrame);
}

void CHMIFrameWnd::RemoveChildFrame(CHMIChildWnd* pFrame)
{
    m_listChildFrames.erase(std::remove(m_listChildFrames.begin(), m_listChildFrames.end(), pFrame),
                            m_listChildFrames.end());
    // OnCmdMsg calls through this pointer first, so it must not outlive the frame.
    if (m_pActiveChild == pFrame)
        m_pActiveChild = nullptr;
}

BOOL CHMIFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo)
{
    // A command the active screen handles never reaches the main frame.
    if (m_pActiveChild && m_pActiveChild->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    if (nCode == CN_UPDATE_COMMAND_UI && nID >= QM_ID_WINDOW_LIST_FIRST && nID <= QM_ID_WINDOW_LIST_LAST && pExtra) {
        // With pHandlerInfo set the caller only asks whether a handler exists, so the answer is
        // TRUE but nothing runs.
        if (!pHandlerInfo)
            OnUpdateWindowList(static_cast<CCmdUI*>(pExtra));
        return TRUE;
    }
    if (nCode == CN_COMMAND && nID >= QM_ID_WINDOW_LIST_FIRST && nID <= QM_ID_WINDOW_LIST_LAST) {
        if (!pHandlerInfo)
            OnWindowList(nID);
        return TRUE;
    }
    return CFrameWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

CFrameWnd* CHMIFrameWnd::GetActiveFrame()
{
    // The recorded active child counts only while its window is also the active one; otherwise the
    // main frame answers for itself.
    if (m_pActiveChild && CWnd::GetActiveWindow() == m_pActiveChild)
        return m_pActiveChild;
    return this;
}

void CHMIFrameWnd::OnUpdateWindowList(CCmdUI* pCmdUI)
{
    CMenu* menu = pCmdUI ? pCmdUI->m_pMenu : nullptr;
    if (!menu)
        return;
    // Stays put while old entries are deleted, because each deletion moves the next item into this
    // position. The std::min in the loop below keeps the unsigned count from wrapping if the
    // position lies past the end of the menu.
    UINT pos = pCmdUI->m_nIndex;
    // The run of window-list items from this position goes
    for (UINT tries = menu->GetMenuItemCount() - std::min(pos, menu->GetMenuItemCount()); tries > 0; --tries) {
        const UINT id = menu->GetMenuItemID(int(pos));
        if (id < QM_ID_WINDOW_LIST_FIRST || id > QM_ID_WINDOW_LIST_LAST)
            break;
        menu->DeleteMenu(pos, MF_BYPOSITION);
    }
    UINT id = QM_ID_WINDOW_LIST_FIRST;
    int n = 0;
    for (CHMIChildWnd* f : m_listChildFrames) {
        if (n >= kMaxListedFrames)
            break;
        CString text;
        if (CDocument* doc = f->GetActiveDocument())
            text.Format("&%d %s", n + 1, doc->GetTitle().GetString());
        else {
            f->GetWindowText(text);
            if (text.GetLength() > 260)
                text = text.Left(260);
        }
        // The id is the first list id plus the frame's index, which OnWindowList turns back into
        // the index. The third frame, for a document titled Pumps, gets 61117 and the text "&3
        // Pumps".
        menu->InsertMenu(pos, MF_BYPOSITION | MF_STRING | (f == m_pActiveChild ? MF_CHECKED : 0), id, text);
        ++pos;
        ++id;
        ++n;
    }
    menu->EnableMenuItem(id, MF_BYCOMMAND | (m_listChildFrames.empty() ? MF_GRAYED : MF_ENABLED));
    // Entries were removed and inserted, so the loop that updates the menu needs the new item
    // count.
    pCmdUI->m_nIndexMax = menu->GetMenuItemCount();
    pCmdUI->m_bEnableChanged = TRUE;
}

void CHMIFrameWnd::OnWindowList(UINT nID)
{
    // Refuses ids with no frame behind them: with three frames registered, 61117 is accepted and
    // 61118 is not.
    if (nID >= QM_ID_WINDOW_LIST_FIRST + m_listChildFrames.size() || nID >= QM_ID_WINDOW_LIST_LAST)
        return;
    if (nID < QM_ID_WINDOW_LIST_FIRST)
        return;
    CHMIChildWnd* f = m_listChildFrames[nID - QM_ID_WINDOW_LIST_FIRST];
    f->ActivateFrame(-1);
}

// ---------------------------------------------------------------------------------------------
// CHMIChildWnd

POINT CHMIChildWnd::s_ptNextFramePos{20, 120};

CHMIChildWnd::CHMIChildWnd() = default;

CHMIChildWnd::~CHMIChildWnd()
{
    // Covers a frame deleted without DestroyWindow, which otherwise has already cleared this
    // pointer.
    if (m_pRegisteredWith)
        m_pRegisteredWith->RemoveChildFrame(this);
}

CHMIFrameWnd* CHMIChildWnd::GetMainFrame() const
{
    // Before registration and after DestroyWindow the pointer is null, and the application's main
    // window stands in if it is of the right type. The result can still be null.
    if (m_pRegisteredWith)
        return m_pRegisteredWith;
    CWinApp* app = AfxGetApp();
    return app ? dynamic_cast<CHMIFrameWnd*>(app->m_pMainWnd) : nullptr;
}

BOOL CHMIChildWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd, CCreateContext* pContext)
{
    if (!pParentWnd)
        if (CWinApp* app = AfxGetApp())
            pParentWnd = app->m_pMainWnd;
    // As a popup the frame is a top-level window that pParentWnd owns, not a child clipped to it.
    dwDefaultStyle |= WS_POPUP;
    m_nIDHelp = nIDResource;
    CString title;
    if (auto s = res::FindString(nIDResource)) {
        title = *s;
        // Only the part of the resource string before the first line break is the title.
        const int nl = title.Find('\n');
        if (nl >= 0)
            title = title.Left(nl);
    }
    GetIconWndClass(dwDefaultStyle, nIDResource);
    if (!Create(nullptr, title, dwDefaultStyle, rectDefault, pParentWnd, nullptr, 0, pContext))
        return FALSE;
    LoadAccelTable(nullptr);
    // With a create context, the initial update is left to the caller, as OnWindowNew does through
    // InitialUpdateFrame.
    if (!pContext)
        SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, TRUE);
    // Registration waits until Create has succeeded, so a failed frame never enters the list.
    m_pRegisteredWith = pParentWnd ? dynamic_cast<CHMIFrameWnd*>(pParentWnd) : nullptr;
    if (!m_pRegisteredWith)
        m_pRegisteredWith = GetMainFrame();
    if (m_pRegisteredWith)
        m_pRegisteredWith->AddChildFrame(this);
    return TRUE;
}

BOOL CHMIChildWnd::PreCreateWindow(CREATESTRUCT& cs)
{
    cs.x = s_ptNextFramePos.x;
    cs.y = s_ptNextFramePos.y;
    s_ptNextFramePos.x += 40;
    s_ptNextFramePos.y += 40;
    // A default size counts as 0 when testing whether the next frame still fits.
    const int cx = cs.cx == CW_USEDEFAULT ? 0 : cs.cx, cy = cs.cy == CW_USEDEFAULT ? 0 : cs.cy;
    // Each axis wraps on its own. With 400 x 500 frames on a 1920 x 1080 screen, y runs 120, 160
    // and so on to 560; the next step, 600, would end at 1100, so y restarts at 108 while x goes
    // on.
    if (s_ptNextFramePos.x + cx > GetSystemMetrics(SM_CXSCREEN))
        s_ptNextFramePos.x = GetSystemMetrics(SM_CXSCREEN) / 10;
    if (s_ptNextFramePos.y + cy > GetSystemMetrics(SM_CYSCREEN))
        s_ptNextFramePos.y = GetSystemMetrics(SM_CYSCREEN) / 10;
    return CFrameWnd::PreCreateWindow(cs);
}

void CHMIChildWnd::ActivateFrame(int nCmdShow)
{
    // Set before the window is activated, so that OnNcActivate already recognises this frame as
    // the active child.
    if (CHMIFrameWnd* main = GetMainFrame())
        main->SetActiveChild(this);
    CFrameWnd::ActivateFrame(nCmdShow);
    OnActivate(WA_ACTIVE, nullptr, FALSE);
}

BOOL CHMIChildWnd::DestroyWindow()
{
    // Leaves the registry before the window goes, so nothing reaches a half-destroyed frame
    // through it.
    if (m_pRegisteredWith) {
        m_pRegisteredWith->RemoveChildFrame(this);
        m_pRegisteredWith = nullptr;
    }
    return CFrameWnd::DestroyWindow();
}

BOOL CHMIChildWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (LOWORD(wParam) == QM_ID_WINDOW_NEW) {
        OnWindowNew();
        return TRUE;
    }
    return CFrameWnd::OnCommand(wParam, lParam);
}

void CHMIChildWnd::OnWindowNew()
{
    // Opens a second frame on the same document; if the view, document or template is missing,
    // nothing happens.
    CView* view = GetActiveView();
    CDocument* doc = view ? view->GetDocument() : nullptr;
    CDocTemplate* tmpl = doc ? doc->GetDocTemplate() : nullptr;
    if (!tmpl)
        return;
    CFrameWnd* frame = tmpl->CreateNewFrame(doc, this);
    if (!frame)
        return;
    tmpl->InitialUpdateFrame(frame, doc, TRUE);
}

void CHMIChildWnd::OnClose()
{
    // Brings a modified screen to the front before the base class handles the close.
    if (CDocument* doc = GetActiveDocument(); doc && doc->IsModified())
        ActivateFrame(-1);
    CFrameWnd::OnClose();
}

void CHMIChildWnd::OnParentNotify(UINT message, LPARAM lParam)
{
    // A click on a child window inside the frame raises the whole frame.
    if (LOWORD(message) == WM_LBUTTONDOWN)
        BringWindowToTop();
    CFrameWnd::OnParentNotify(message, lParam);
}

void CHMIChildWnd::OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized)
{
    CFrameWnd::OnActivate(nState, pWndOther, bMinimized);
    if (nState != WA_ACTIVE)
        return;
    CHMIFrameWnd* main = GetMainFrame();
    if (!main)
        return;
    int n = 0;
    for (CHMIChildWnd* f : main->GetChildFrames()) {
        if (n++ >= kMaxListedFrames)
            break;
        // FALSE goes to the active child too, where OnNcActivate turns it into TRUE, so one loop
        // dims the others and lights the active one.
        f->OnNcActivate(FALSE);
    }
}

BOOL CHMIChildWnd::OnNcActivate(BOOL bActive)
{
    // The active child keeps its highlighted caption: a deactivation of the active frame
    // turns into an activation
    CHMIFrameWnd* main = GetMainFrame();
    if (!bActive && main && main->GetActiveChild() == this)
        bActive = TRUE;
    m_bCaptionActive = bActive;
    return CFrameWnd::OnNcActivate(bActive);
}

// ---------------------------------------------------------------------------------------------
// CChildFrame

BOOL CChildFrame::PreCreateWindow(CREATESTRUCT& cs)
{
    // Provisional size, set before the base call because the cascade there uses it to decide when
    // to wrap.
    cs.cx = 400;
    cs.cy = 500;
    cs.style &= ~LONG(WS_MAXIMIZEBOX | WS_MINIMIZEBOX | WS_THICKFRAME);
    return CHMIChildWnd::PreCreateWindow(cs);
}

void CChildFrame::ActivateFrame(int nCmdShow)
{
    // Until the model is set, activation is dropped, and the main frame's active child stays as it
    // was.
    if (!m_pModel)
        return;
    CHMIChildWnd::ActivateFrame(nCmdShow);
}

void ApplyPageDecorations(CWnd& wnd, CExtDataModel* m)
{
    // The value starts as the preset, which is what a null model leaves in place.
    auto flag = [m](int id, BOOL preset) {
        BOOL b = preset;
        if (m)
            m->GetPropBoolValue(b, id);
        return b;
    };
    if (flag(PID_PAGE_ICON, FALSE))
        if (CWinApp* app = AfxGetApp())
            if (HICON icon = app->LoadIcon(128)) {
                wnd.SetIcon(icon, TRUE);
                wnd.SetIcon(icon, FALSE);
            }
    if (flag(PID_PAGE_3DBORDER, TRUE))
        wnd.ModifyStyle(0, WS_BORDER);
    else
        wnd.ModifyStyle(WS_BORDER, 0);
    if (!flag(PID_PAGE_TITLEBAR, TRUE)) {
        wnd.ModifyStyle(WS_CAPTION, 0);
        return;
    }
    wnd.ModifyStyle(0, WS_CAPTION);
    if (flag(PID_PAGE_CLOSEBUTTON, TRUE))
        wnd.ModifyStyle(0, WS_SYSMENU);
    else
        wnd.ModifyStyle(WS_SYSMENU, 0);
    // The maximise and minimise boxes need the system menu, so either one brings it back even
    // where the close button is off. These steps must therefore follow the close button's.
    if (flag(PID_PAGE_MAXBUTTON, FALSE))
        wnd.ModifyStyle(0, WS_SYSMENU | WS_MAXIMIZEBOX);
    else
        wnd.ModifyStyle(WS_MAXIMIZEBOX, 0);
    if (flag(PID_PAGE_MINBUTTON, FALSE))
        wnd.ModifyStyle(0, WS_SYSMENU | WS_MINIMIZEBOX);
    else
        wnd.ModifyStyle(WS_MINIMIZEBOX, 0);
    if (flag(PID_PAGE_HELPBUTTON, FALSE))
        wnd.ModifyStyleEx(0, WS_EX_CONTEXTHELP);
    else
        wnd.ModifyStyleEx(WS_EX_CONTEXTHELP, 0);
}

CSize EvaluatedPageSize(CExtDataModel& m)
{
    CString wText, hText;
    m.GetPropStringValue(wText, PID_PAGE_WIDTH_EXPR);
    m.GetPropStringValue(hText, PID_PAGE_HEIGHT_EXPR);
    wText.Trim();
    hText.Trim();
    CSize size = m.GetCanvasSize();
    CQuillmarkApp* app = GetQuillmarkApp();
    double d = 0.0;
    // The fraction is cut off: a result of 640.9 gives 640. A failed evaluation, or one of 0 or
    // less, keeps the canvas width.
    if (!wText.IsEmpty() && app && app->Evaluate(wText, &d) && d > 0.0)
        size.cx = LONG(d);
    d = 0.0;
    if (!hText.IsEmpty() && app && app->Evaluate(hText, &d) && d > 0.0)
        size.cy = LONG(d);
    return size;
}

void CChildFrame::ApplyPageStyle()
{
    if (!m_pModel)
        return;
    CExtDataModel* m = m_pModel;
    CString caption;
    m->GetPropStringValue(caption, PID_PAGE_CAPTION);
    if (caption.IsEmpty())
        if (CDocument* doc = GetActiveDocument())
            if (auto* qdoc = dynamic_cast<CQuillmarkDoc*>(doc))
                caption = qdoc->GetScreenName();
    SetWindowText(caption);
    // Strips earlier styles first, so the method can run again on the same frame. After
    // ApplyPageDecorations, these calls would remove the buttons it had just set.
    ModifyStyleEx(WS_EX_APPWINDOW | WS_EX_STATICEDGE | WS_EX_CONTEXTHELP | WS_EX_CLIENTEDGE | WS_EX_WINDOWEDGE, 0);
    ModifyStyle(WS_THICKFRAME | WS_MINIMIZEBOX | WS_SYSMENU, 0);
    SetMenu(nullptr);
    ApplyPageDecorations(*this, m);
    int left = 0, top = 0;
    BOOL centred = TRUE;
    m->GetPropIntValue(left, PID_PAGE_LEFT);
    m->GetPropIntValue(top, PID_PAGE_TOP);
    m->GetPropBoolValue(centred, PID_PAGE_CENTRED);
    const CSize size = EvaluatedPageSize(*m);
    CQuillmarkApp* app = GetQuillmarkApp();
    const int edge = GetSystemMetrics(SM_CYEDGE);
    // The page plus one edge on each side: 800 x 600 with an edge of 2 gives 804 x 604.
    // AdjustWindowRect then adds the borders and caption of the current style, so the decorations
    // must be in place by now.
    RECT rc{0, 0, size.cx + 2 * edge, size.cy + 2 * edge};
    AdjustWindowRect(&rc, GetStyle(), FALSE);
    const int w = rc.right - rc.left, h = rc.bottom - rc.top;
    // AdjustWindowRect can leave negative corners, so only the width and height are kept and the
    // position is set afresh. A window 820 wide on a 1920 screen starts at 550.
    if (centred) {
        rc.left = (GetSystemMetrics(SM_CXSCREEN) - w) / 2;
        rc.top = (GetSystemMetrics(SM_CYSCREEN) - h) / 2;
    } else {
        rc.left = left;
        rc.top = top;
    }
    rc.right = rc.left + w;
    rc.bottom = rc.top + h;
    if (app) {
        RECT scaled;
        app->ScaleRect(scaled, rc, centred);
        rc = scaled;
    }
    CWorkSpaceObj* ws = app ? app->m_pWorkSpace : nullptr;
    if (ws && ws->m_bWithFullScreen) {
        ModifyStyle(WS_CAPTION | WS_THICKFRAME | WS_BORDER, 0);
        ModifyStyleEx(WS_EX_WINDOWEDGE, 0);
        ModifyStyleEx(WS_EX_CLIENTEDGE, 0, SWP_FRAMECHANGED);
        ModifyStyleEx(WS_EX_CLIENTEDGE, 0, SWP_FRAMECHANGED);
        ModifyStyle(WS_THICKFRAME, 0);
    } else if (ws) {
        // Moves the frame down without changing its height, by 40 when the workspace has both
        // title bar and menu. It comes after ScaleRect, so the shift itself is not scaled.
        const int down = (ws->m_bTitleBar ? 20 : 0) + (ws->m_bWithMenu ? 20 : 0);
        rc.top += down;
        rc.bottom += down;
    }
    MoveWindow(&rc, TRUE);
}
