/*
 * Paints a horizontal trackbar and turns mouse presses and drags into position changes.
 * GetChannelSpan fixes the pixel span, and XFromPos and PosFromX convert over it in opposite
 * directions, so painting and hit testing agree. SetPos and SetRange change the position silently;
 * only the mouse handlers call Notify, after the new position is stored.
 */
#include "platform/win/SliderCtrl.h"

#include "platform/gdiplus/SysColors.h"
#include "platform/win/PaintDC.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CSliderCtrl, CWnd)

BOOL CSliderCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create("msctls_trackbar32", nullptr, dwStyle | WS_CHILD, rect, pParentWnd, nID);
}

void CSliderCtrl::SetRange(int nMin, int nMax, BOOL bRedraw)
{
    m_nMin = nMin;
    // An inverted range collapses to nMin, which also keeps the clamp below valid.
    m_nMax = std::max(nMin, nMax);
    m_nPos = std::clamp(m_nPos, m_nMin, m_nMax);
    if (bRedraw)
        Invalidate(FALSE);
}

void CSliderCtrl::SetPos(int nPos)
{
    const int p = std::clamp(nPos, m_nMin, m_nMax);
    if (p != m_nPos) {
        m_nPos = p;
        Invalidate(FALSE);
    }
}

int CSliderCtrl::SetPageSize(int nSize)
{
    const int old = m_nPage;
    m_nPage = nSize;
    return old;
}

void CSliderCtrl::GetChannelSpan(int& left, int& right) const
{
    CRect rc;
    GetClientRect(&rc);
    left = rc.left + 8;
    right = rc.right - 8;
    // A window narrower than 16 pixels gets an empty channel at its left inset.
    if (right < left)
        right = left;
}

int CSliderCtrl::XFromPos(int pos) const
{
    int l = 0, r = 0;
    GetChannelSpan(l, r);
    // An empty range would divide by zero. Otherwise, with 0..100 over pixels 8..208, position 25
    // lies at 8 + 50 = 58.
    if (m_nMax == m_nMin)
        return l;
    return l + MulDiv(pos - m_nMin, r - l, m_nMax - m_nMin);
}

int CSliderCtrl::PosFromX(int x) const
{
    int l = 0, r = 0;
    GetChannelSpan(l, r);
    if (r == l)
        return m_nMin;
    // The clamp holds a drag beyond either end of the channel at the end position.
    return std::clamp(m_nMin + MulDiv(x - l, m_nMax - m_nMin, r - l), m_nMin, m_nMax);
}

void CSliderCtrl::Notify(UINT code)
{
    // The position is read from m_nPos here, so SetPos has to run before this.
    if (CWnd* parent = GetParent())
        parent->SendMessage(WM_HSCROLL, MAKEWPARAM(WORD(code), WORD(m_nPos)), LPARAM(m_hWnd));
}

void CSliderCtrl::OnPaint()
{
    CPaintDC dc(this);
    CRect rc;
    GetClientRect(&rc);
    dc.FillSolidRect(&rc, GetSysColor(COLOR_BTNFACE));
    int l = 0, r = 0;
    GetChannelSpan(l, r);
    const int mid = rc.top + std::max(3, int(rc.Height()) / 2);
    CRect channel(l - 2, mid - 2, r + 2, mid + 2);
    dc.DrawEdge(&channel, EDGE_SUNKEN, BF_RECT);
    if ((GetStyle() & TBS_AUTOTICKS) && !(GetStyle() & TBS_NOTICKS) && m_nMax > m_nMin && r - l > 0) {
        // Allows about one tick per 4 pixels: a 200-pixel channel takes 50, so a range of 1000 is
        // stepped by 20.
        const int step = std::max(1, (m_nMax - m_nMin) / std::max(1, (r - l) / 4));
        for (int p = m_nMin; p <= m_nMax; p += step)
            dc.SetPixel(XFromPos(p), std::min(int(rc.bottom) - 1, mid + 4), GetSysColor(COLOR_BTNTEXT));
    }
    const int x = XFromPos(m_nPos);
    CRect thumb(x - kThumbWidth / 2, rc.top, x + kThumbWidth / 2 + 1, rc.bottom);
    dc.FillSolidRect(&thumb, IsWindowEnabled() ? GetSysColor(COLOR_BTNFACE) : GetSysColor(COLOR_3DLIGHT));
    dc.DrawEdge(&thumb, EDGE_RAISED, BF_RECT);
}

void CSliderCtrl::OnLButtonDown(UINT, CPoint point)
{
    if (!IsWindowEnabled())
        return;
    // Capture brings the moves and the release here even when the pointer leaves the window.
    SetCapture();
    const int x = XFromPos(m_nPos);
    if (point.x >= x - kThumbWidth / 2 && point.x <= x + kThumbWidth / 2) {
        m_bDragging = true;
        return;
    }
    // A press beside the thumb pages once and does not start a drag.
    const bool before = point.x < x;
    SetPos(m_nPos + (before ? -m_nPage : m_nPage));
    Notify(before ? TB_PAGEUP : TB_PAGEDOWN);
}

void CSliderCtrl::OnMouseMove(UINT nFlags, CPoint point)
{
    if (!m_bDragging || !(nFlags & MK_LBUTTON))
        return;
    const int p = PosFromX(point.x);
    if (p != m_nPos) {
        SetPos(p);
        Notify(TB_THUMBTRACK);
    }
}

void CSliderCtrl::OnLButtonUp(UINT, CPoint)
{
    // Done before the enabled test, so a slider disabled during a press still gives up the mouse.
    if (GetCapture() == this)
        ReleaseCapture();
    if (!IsWindowEnabled())
        return;
    if (m_bDragging) {
        m_bDragging = false;
        Notify(TB_THUMBPOSITION);
    }
    // Sent after a page move as well as after a drag, and always last.
    Notify(TB_ENDTRACK);
}
