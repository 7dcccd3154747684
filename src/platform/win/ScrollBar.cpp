/*
 * Keeps a scroll bar's range, page and position in one SCROLLINFO and paints it as two arrow
 * buttons, a track and a thumb. The setters fill a SCROLLINFO with just their own mask bit and
 * pass it through SetScrollInfo as SBM_SETSCROLLINFO, so the storing and clamping in this file
 * happen in one place, DefWindowProc. Painting derives the thumb from those stored values. No
 * scroll notification goes to the parent from here; it is asked only for the track's brush.
 */
#include "platform/win/ScrollBar.h"

#include "platform/gdiplus/SysColors.h"
#include "platform/win/PaintDC.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CScrollBar, CWnd)

HBRUSH QmDefaultScrollBarBrush()
{
    return GetSysColorBrush(COLOR_SCROLLBAR);
}

BOOL CScrollBar::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create("SCROLLBAR", nullptr, dwStyle | WS_CHILD, rect, pParentWnd, nID);
}

LRESULT CScrollBar::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case SBM_SETSCROLLINFO: {
        auto* si = reinterpret_cast<const SCROLLINFO*>(lParam);
        // A null structure changes nothing and just answers the current position.
        if (!si)
            return m_si.nPos;
        if (si->fMask & SIF_RANGE) {
            m_si.nMin = si->nMin;
            // An inverted range collapses to the single value nMin.
            m_si.nMax = std::max(si->nMin, si->nMax);
        }
        if (si->fMask & SIF_PAGE)
            m_si.nPage = si->nPage;
        if (si->fMask & SIF_POS)
            m_si.nPos = si->nPos;
        // Windows keeps the page within the range and the position within what the page leaves
        const UINT span = UINT(m_si.nMax - m_si.nMin + 1);
        // The page is cut before the position because GetScrollLimit depends on it: with 0..99 and
        // a page of 150, the page becomes 100, the limit 0, and the position ends at 0.
        if (m_si.nPage > span)
            m_si.nPage = span;
        // Runs even without SIF_POS, so a smaller range or a larger page can move the position by
        // itself. The inner max keeps the clamp's bounds in order.
        m_si.nPos = std::clamp(m_si.nPos, m_si.nMin, std::max(m_si.nMin, GetScrollLimit()));
        if (wParam)
            Invalidate(FALSE);
        return m_si.nPos;
    }
    case SBM_GETSCROLLINFO: {
        auto* si = reinterpret_cast<SCROLLINFO*>(lParam);
        if (!si)
            return FALSE;
        // Only the fields named in fMask are written; the caller's others stay as they were.
        if (si->fMask & SIF_RANGE) {
            si->nMin = m_si.nMin;
            si->nMax = m_si.nMax;
        }
        if (si->fMask & SIF_PAGE)
            si->nPage = m_si.nPage;
        if (si->fMask & SIF_POS)
            si->nPos = m_si.nPos;
        if (si->fMask & SIF_TRACKPOS)
            si->nTrackPos = m_si.nTrackPos;
        return TRUE;
    }
    case SBM_GETPOS: return m_si.nPos;
    default: return CWnd::DefWindowProc(message, wParam, lParam);
    }
}

int CScrollBar::GetScrollLimit() const
{
    // The last position that still shows a full page: 0..99 with a page of 10 gives 90. Without a
    // page it is nMax.
    return m_si.nMax - std::max(int(m_si.nPage) - 1, 0);
}

BOOL CScrollBar::SetScrollInfo(LPSCROLLINFO lpScrollInfo, BOOL bRedraw)
{
    if (!lpScrollInfo)
        return FALSE;
    SendMessage(SBM_SETSCROLLINFO, WPARAM(bRedraw), LPARAM(lpScrollInfo));
    return TRUE;
}

BOOL CScrollBar::GetScrollInfo(LPSCROLLINFO lpScrollInfo, UINT nMask)
{
    if (!lpScrollInfo)
        return FALSE;
    lpScrollInfo->fMask = nMask;
    return BOOL(SendMessage(SBM_GETSCROLLINFO, 0, LPARAM(lpScrollInfo)));
}

int CScrollBar::SetScrollPos(int nPos, BOOL bRedraw)
{
    // Read before the message, which overwrites it.
    const int old = m_si.nPos;
    SCROLLINFO si;
    si.fMask = SIF_POS;
    si.nPos = nPos;
    SetScrollInfo(&si, bRedraw);
    return old;
}

void CScrollBar::SetScrollRange(int nMinPos, int nMaxPos, BOOL bRedraw)
{
    SCROLLINFO si;
    si.fMask = SIF_RANGE;
    si.nMin = nMinPos;
    si.nMax = nMaxPos;
    SetScrollInfo(&si, bRedraw);
}

void CScrollBar::GetScrollRange(int* lpMinPos, int* lpMaxPos) const
{
    if (lpMinPos)
        *lpMinPos = m_si.nMin;
    if (lpMaxPos)
        *lpMaxPos = m_si.nMax;
}

void CScrollBar::SetScrollPage(UINT nPage, BOOL bRedraw)
{
    SCROLLINFO si;
    si.fMask = SIF_PAGE;
    si.nPage = nPage;
    SetScrollInfo(&si, bRedraw);
}

void CScrollBar::PaintDefault(CDC* pDC, const RECT& rc)
{
    const bool vert = GetStyle() & SBS_VERT;
    const int len = vert ? rc.bottom - rc.top : rc.right - rc.left;
    // On a bar too short for two full arrows each button takes half the length, leaving little or
    // no track.
    const int arrow = std::min(GetSystemMetrics(vert ? SM_CYVSCROLL : SM_CXHSCROLL), len / 2);
    RECT a1 = rc, a2 = rc, track = rc;
    if (vert) {
        a1.bottom = rc.top + arrow;
        a2.top = rc.bottom - arrow;
        track.top = a1.bottom;
        track.bottom = a2.top;
    } else {
        a1.right = rc.left + arrow;
        a2.left = rc.right - arrow;
        track.left = a1.right;
        track.right = a2.left;
    }
    CWnd* parent = GetParent();
    // Without a parent, or when it answers no brush, the system brush fills the track.
    HBRUSH hbr = parent ? reinterpret_cast<HBRUSH>(parent->SendMessage(WM_CTLCOLORSCROLLBAR, WPARAM(pDC), LPARAM(m_hWnd)))
                        : nullptr;
    pDC->FillRect(&track, hbr ? hbr : QmDefaultScrollBarBrush());
    const UINT off = IsWindowEnabled() ? 0 : DFCS_INACTIVE;
    pDC->DrawFrameControl(&a1, DFC_SCROLL, (vert ? DFCS_SCROLLUP : DFCS_SCROLLLEFT) | off);
    pDC->DrawFrameControl(&a2, DFC_SCROLL, (vert ? DFCS_SCROLLDOWN : DFCS_SCROLLRIGHT) | off);
    const int free = (vert ? track.bottom - track.top : track.right - track.left);
    const int range = m_si.nMax + 1 - m_si.nMin;
    // Disabled, or with a page that covers the whole range, the bar shows arrows and track but no
    // thumb.
    if (!IsWindowEnabled() || free <= 0 || range <= 0 || int(m_si.nPage) >= range)
        return;
    // For 0..99, a page of 10 and 200 free pixels the thumb is 20 long. It can move 180 pixels
    // over 90 positions, so position 90 puts it flush with the far arrow.
    int thumb = m_si.nPage ? MulDiv(free, int(m_si.nPage), range) : arrow;
    thumb = std::max(thumb, arrow / 2);
    const int movable = free - thumb;
    const int div = range - std::max(int(m_si.nPage), 1);
    const int start = div > 0 ? MulDiv(m_si.nPos - m_si.nMin, movable, div) : 0;
    RECT t = track;
    if (vert) {
        t.top = track.top + start;
        t.bottom = t.top + thumb;
    } else {
        t.left = track.left + start;
        t.right = t.left + thumb;
    }
    pDC->FillSolidRect(&t, GetSysColor(COLOR_BTNFACE));
    pDC->DrawEdge(&t, EDGE_RAISED, BF_RECT | BF_ADJUST);
}

void CScrollBar::OnPaint()
{
    CPaintDC dc(this);
    CRect rc;
    GetClientRect(&rc);
    PaintDefault(&dc, rc);
}
