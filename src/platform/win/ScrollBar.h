#pragma once
// CScrollBar: a scroll-bar control window. It keeps its SCROLLINFO (range, page, position,
// track position) as the default window procedure of the Windows control does, answering
// SBM_SETSCROLLINFO and SBM_GETSCROLLINFO, and paints the classic bar (arrow buttons, the track
// in the brush its parent answers for WM_CTLCOLORSCROLLBAR, a raised thumb). Its default
// handling has no mouse behaviour: the player's bars that take the mouse draw and track
// themselves over this one (the trend's history bar).
#include "platform/gdiplus/GdiDefs.h"
#include "platform/win/CWnd.h"

constexpr UINT SBM_SETPOS = 0x00E0, SBM_GETPOS = 0x00E1, SBM_SETRANGE = 0x00E2, SBM_GETRANGE = 0x00E3,
               SBM_SETSCROLLINFO = 0x00E9, SBM_GETSCROLLINFO = 0x00EA;
constexpr UINT WM_CTLCOLORSCROLLBAR = 0x0137;
constexpr DWORD SBS_HORZ = 0x0, SBS_VERT = 0x1, SBS_TOPALIGN = 0x2, SBS_LEFTALIGN = 0x2, SBS_BOTTOMALIGN = 0x4,
                SBS_RIGHTALIGN = 0x4;

class CScrollBar : public CWnd {
    DECLARE_DYNAMIC(CScrollBar)
public:
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    BOOL SetScrollInfo(LPSCROLLINFO lpScrollInfo, BOOL bRedraw = TRUE);
    BOOL GetScrollInfo(LPSCROLLINFO lpScrollInfo, UINT nMask = SIF_ALL);
    int SetScrollPos(int nPos, BOOL bRedraw = TRUE);
    int GetScrollPos() const { return m_si.nPos; }
    void SetScrollRange(int nMinPos, int nMaxPos, BOOL bRedraw = TRUE);
    void GetScrollRange(int* lpMinPos, int* lpMaxPos) const;
    // The page, as SetScrollInfo with SIF_PAGE would set it (our own shorthand)
    void SetScrollPage(UINT nPage, BOOL bRedraw = TRUE);
    int GetScrollLimit() const;

    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnPaint() override;

    // The classic look on any device context: arrows, track, thumb.
    void PaintDefault(CDC* pDC, const RECT& rc);

protected:
    SCROLLINFO m_si;
};

// What a window answers for WM_CTLCOLORSCROLLBAR by default: the scroll-bar system brush.
HBRUSH QmDefaultScrollBarBrush();
