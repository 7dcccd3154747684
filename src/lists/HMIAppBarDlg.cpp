// The docking dialog: registration, edges, auto-hide and dragging.
#include "lists/HMIAppBarDlg.h"

#include "lists/ListTrace.h"
#include "platform/win/AppBar.h"

#include <algorithm>
#include <cassert>

namespace {

constexpr UINT kCallbackMessage = 0x8068;

CSize ScreenSize() { return CSize(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)); }

bool IsDocked(int edge) { return edge >= 0 && edge <= 3; }

} // namespace

CHMIAppBarDlg::CHMIAppBarDlg(UINT nIDTemplate, CWnd* pParent) : CDialog(nIDTemplate, pParent) {}

CHMIAppBarDlg::~CHMIAppBarDlg()
{
    if (m_bRegistered)
        RegisterAppBar(FALSE);
}

BOOL CHMIAppBarDlg::IsEdgeAllowed(int nEdge) const
{
    if (nEdge == HMI_EDGE_FLOAT)
        return (m_dwFlags & 0x10) != 0;
    return IsDocked(nEdge) && (m_dwFlags & (1u << nEdge)) != 0;
}

BOOL CHMIAppBarDlg::RegisterAppBar(BOOL bRegister)
{
    APPBARDATA abd;
    abd.hWnd = m_hWnd;
    abd.uCallbackMessage = kCallbackMessage;
    if (bRegister) {
        m_bRegistered = SHAppBarMessage(ABM_NEW, &abd) != 0;
        if (m_bRegistered) {
            m_bRemovedFromShell = FALSE;
            const int edge = m_nEdge == HMI_EDGE_NONE ? HMI_EDGE_FLOAT : m_nEdge;
            m_nEdge = HMI_EDGE_NONE;  // so that SetEdge applies it again
            SetEdge(edge);
        }
        return m_bRegistered;
    }
    SaveState();
    if (SHAppBarMessage(ABM_REMOVE, &abd))
        m_bRegistered = FALSE;
    m_bRemovedFromShell = FALSE;
    return !m_bRegistered;
}

CRect CHMIAppBarDlg::ProposedRect(int nEdge) const
{
    const CSize screen = ScreenSize();
    CRect rc(0, 0, screen.cx, screen.cy);
    if (m_dwFlags & 0x20) {
        if (IsDocked(nEdge)) {
            const int size = m_anEdgeSize[nEdge];
            switch (nEdge) {
            case 0: rc.right = size; break;
            case 1: rc.bottom = size; break;
            case 2: rc.left = screen.cx - size; break;
            default: rc.top = screen.cy - size; break;
            }
        } else {
            CPoint cursor;
            GetCursorPos(&cursor);
            const int w = m_rcFloat.Width(), h = m_rcFloat.Height();
            rc = CRect(cursor.x - w / 2, cursor.y - 6, cursor.x - w / 2 + w, cursor.y - 6 + h);
        }
        return rc;
    }
    switch (nEdge) {
    case 0: rc.right = m_nDockWidth; break;
    case 1: rc.bottom = m_nDockHeight; break;
    case 2: rc.left = screen.cx - m_nDockWidth; break;
    case 3: rc.top = screen.cy - m_nDockHeight; break;
    default:
        if (m_hWnd)
            GetWindowRect(&rc);
        break;
    }
    return rc;
}

void CHMIAppBarDlg::SetEdge(int nEdge)
{
    if (nEdge == m_nEdge || !m_bRegistered)
        return;
    assert(nEdge != HMI_EDGE_NONE && "a bar is given an edge or floats");
    if (!IsEdgeAllowed(nEdge))
        return;
    if (IsDocked(nEdge))
        m_nLastDockedEdge = nEdge;
    APPBARDATA abd;
    abd.hWnd = m_hWnd;
    if (IsDocked(m_nEdge)) {
        abd.uEdge = UINT(m_nEdge);
        if (HWND(SHAppBarMessage(ABM_GETAUTOHIDEBAR, &abd)) == m_hWnd) {
            SetAutoHide(FALSE);
            m_bAutoHide = TRUE;
        }
    }
    m_nEdge = nEdge;
    if (nEdge == HMI_EDGE_FLOAT) {
        SHAppBarMessage(ABM_REMOVE, &abd);
        m_bRemovedFromShell = TRUE;
    } else if (m_bRemovedFromShell) {
        abd.uCallbackMessage = kCallbackMessage;
        SHAppBarMessage(ABM_NEW, &abd);
        m_bRemovedFromShell = FALSE;
    }
    const CRect rc = ProposedRect(nEdge);
    m_bSlidIn = FALSE;
    if (m_hWnd)
        MoveWindow(&rc, TRUE);
    if (IsDocked(nEdge) && m_bAutoHide)
        SetAutoHide(TRUE);
    OnEdgeChanged(nEdge);
}

BOOL CHMIAppBarDlg::SetAutoHide(BOOL bAutoHide)
{
    m_bAutoHide = bAutoHide;
    APPBARDATA abd;
    abd.hWnd = m_hWnd;
    abd.uEdge = UINT(m_nEdge);
    const HWND current = HWND(SHAppBarMessage(ABM_GETAUTOHIDEBAR, &abd));
    if (bAutoHide) {
        if (current) {
            ListTrace("The system has autohidden appbar on this edge so far\r\n");
            return FALSE;
        }
        abd.lParam = TRUE;
        if (!SHAppBarMessage(ABM_SETAUTOHIDEBAR, &abd)) {
            ListTrace("Error to set autohidden bar\r\n");
            return FALSE;
        }
        return TRUE;
    }
    if (current != m_hWnd) {
        ListTrace("The window is not hidden\r\n");
        return FALSE;
    }
    abd.lParam = FALSE;
    if (!SHAppBarMessage(ABM_SETAUTOHIDEBAR, &abd)) {
        ListTrace("Error to unhide appbar\r\n");
        return FALSE;
    }
    m_bSlidIn = FALSE;
    if (IsDocked(m_nEdge) && m_hWnd) {
        CRect rc;
        GetWindowRect(&rc);
        switch (m_nEdge) {
        case 0: rc.right = rc.left + m_nDockWidth; break;
        case 1: rc.bottom = rc.top + m_nDockHeight; break;
        case 2: rc.left = rc.right - m_nDockWidth; break;
        default: rc.top = rc.bottom - m_nDockHeight; break;
        }
        MoveWindow(&rc, TRUE);
    }
    return TRUE;
}

void CHMIAppBarDlg::SetAlwaysOnTop(BOOL bOnTop)
{
    if (m_hWnd)
        SetWindowPos(bOnTop ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    m_bAlwaysOnTop = bOnTop;
}

void CHMIAppBarDlg::SetEdgeSize(int nEdge, int nSize)
{
    assert(IsDocked(nEdge));
    if (IsDocked(nEdge))
        m_anEdgeSize[nEdge] = nSize;
}

int CHMIAppBarDlg::EdgeForPoint(CPoint pt, const CRect& rcWindow, CSize screen) const
{
    int result = m_nEdge;
    if (IsDocked(m_nEdge)) {
        CRect widened = rcWindow;
        widened.InflateRect(m_nDragSlack, m_nDragSlack);
        if (widened.PtInRect(pt))
            return m_nEdge;
        if (m_dwFlags & 0x10)
            result = HMI_EDGE_FLOAT;
    } else {
        result = HMI_EDGE_FLOAT;
    }
    const int distance[4] = {pt.x, pt.y, screen.cx - pt.x, screen.cy - pt.y};
    int best = m_nSnapDistance;
    for (int e = 0; e < 4; ++e)
        if (IsEdgeAllowed(e) && distance[e] < best) {
            best = distance[e];
            result = e;
        }
    return result;
}

int CHMIAppBarDlg::GetEdgeForCursor()
{
    CPoint pt;
    GetCursorPos(&pt);
    CRect rc;
    GetWindowRect(&rc);
    return EdgeForPoint(pt, rc, ScreenSize());
}

void CHMIAppBarDlg::PlaceOnEdge()
{
    if (!m_hWnd || m_nEdge == HMI_EDGE_NONE)
        return;
    const CRect rc = ProposedRect(m_nEdge);
    MoveWindow(&rc, TRUE);
}

void CHMIAppBarDlg::StoreThickness()
{
    if (!IsDocked(m_nEdge) || !m_hWnd)
        return;
    CRect rc;
    GetWindowRect(&rc);
    const int thickness = (m_nEdge == 0 || m_nEdge == 2) ? rc.Width() : rc.Height();
    if (m_nEdge == 0 || m_nEdge == 2)
        m_nDockWidth = thickness;
    else
        m_nDockHeight = thickness;
    if (m_dwFlags & 0x20)
        m_anEdgeSize[m_nEdge] = thickness;
}

int CHMIAppBarDlg::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CDialog::OnCreate(lpCreateStruct) == -1)
        return -1;
    GetWindowRect(&m_rcFloat);
    SetTimer(1, UINT(m_nTimerPeriod), nullptr);
    return 0;
}

void CHMIAppBarDlg::OnDestroy()
{
    RegisterAppBar(FALSE);
    KillTimer(1);
    CDialog::OnDestroy();
}

void CHMIAppBarDlg::OnMove(int x, int y)
{
    GetCursorPos(&m_ptLastCursor);
    if (m_bRegistered) {
        APPBARDATA abd;
        abd.hWnd = m_hWnd;
        SHAppBarMessage(ABM_WINDOWPOSCHANGED, &abd);
        if (m_nEdge == HMI_EDGE_FLOAT)
            GetWindowRect(&m_rcFloat);
        else if (!m_bSliding && !m_bSlidIn)
            StoreThickness();  // a slide changes where the bar shows, not its size
    }
    CDialog::OnMove(x, y);
}

void CHMIAppBarDlg::OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized)
{
    APPBARDATA abd;
    abd.hWnd = m_hWnd;
    SHAppBarMessage(ABM_ACTIVATE, &abd);
    CDialog::OnActivate(nState, pWndOther, bMinimized);
}

void CHMIAppBarDlg::OnLButtonDown(UINT nFlags, CPoint point)
{
    if (m_bRegistered) {
        m_bDragging = TRUE;
        GetCursorPos(&m_ptLastCursor);
        SetCapture();
    }
    CDialog::OnLButtonDown(nFlags, point);
}

void CHMIAppBarDlg::OnLButtonUp(UINT nFlags, CPoint point)
{
    if (m_bRegistered) {
        m_bDragging = FALSE;
        GetCursorPos(&m_ptLastCursor);
        ReleaseCapture();
    }
    CDialog::OnLButtonUp(nFlags, point);
}

void CHMIAppBarDlg::OnMouseMove(UINT nFlags, CPoint point)
{
    if (m_bDragging && m_bRegistered && m_nEdge != HMI_EDGE_NONE) {
        CPoint cursor;
        GetCursorPos(&cursor);
        if (m_nEdge == HMI_EDGE_FLOAT) {
            CRect rc;
            GetWindowRect(&rc);
            rc.OffsetRect(cursor.x - m_ptLastCursor.x, cursor.y - m_ptLastCursor.y);
            m_ptLastCursor = cursor;
            MoveWindow(&rc, TRUE);
            const int edge = GetEdgeForCursor();
            if (edge != m_nEdge)
                SetEdge(edge);
        } else {
            m_ptLastCursor = cursor;
            const int edge = GetEdgeForCursor();
            if (edge != m_nEdge)
                SetEdge(edge);
        }
    }
    CDialog::OnMouseMove(nFlags, point);
}

void CHMIAppBarDlg::OnRButtonDown(UINT nFlags, CPoint point)
{
    CRect rc;
    GetClientRect(&rc);
    if (!rc.PtInRect(point))
        return;
    OnBarRightClick();
    CDialog::OnRButtonDown(nFlags, point);
}

void CHMIAppBarDlg::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent != 1) {
        CDialog::OnTimer(nIDEvent);
        return;
    }
    if (!m_bRegistered || !IsDocked(m_nEdge) || !m_hWnd)
        return;
    APPBARDATA abd;
    abd.hWnd = m_hWnd;
    abd.uEdge = UINT(m_nEdge);
    if (HWND(SHAppBarMessage(ABM_GETAUTOHIDEBAR, &abd)) != m_hWnd) {
        if (m_bSlidIn)
            Slide(FALSE);
        return;
    }
    CPoint cursor;
    GetCursorPos(&cursor);
    CRect near;
    GetWindowRect(&near);
    near.InflateRect(2, 2);
    const BOOL out = near.PtInRect(cursor) || GetActiveWindow() == this;
    if (out == m_bSlidIn)
        Slide(!out);
}

void CHMIAppBarDlg::Slide(BOOL bIn)
{
    CRect rc = ProposedRect(m_nEdge);
    if (bIn) {
        const int t = std::max(1, m_nHiddenSize);
        switch (m_nEdge) {
        case 0: rc.right = rc.left + t; break;
        case 1: rc.bottom = rc.top + t; break;
        case 2: rc.left = rc.right - t; break;
        default: rc.top = rc.bottom - t; break;
        }
    }
    m_bSliding = TRUE;
    MoveWindow(&rc, TRUE);
    m_bSliding = FALSE;
    m_bSlidIn = bIn;
}
