#pragma once
// CSliderCtrl: the trackbar control, a plain window that paints the classic look (a sunken
// channel, tick marks with TBS_AUTOTICKS, a raised thumb) and moves its thumb with the mouse:
// a press on the thumb drags it, a press beside it moves it by a page. Each move is told to the
// parent as WM_HSCROLL (TB_THUMBTRACK while dragging, TB_PAGEUP / TB_PAGEDOWN, TB_ENDTRACK on
// release) with the slider's window as lParam. A disabled slider ignores the mouse.
//
// The thumb is 11 pixels wide and the channel runs between the thumb's half-widths, inset
// from the window's ends by 8 pixels less the half thumb, so a strip made 7 pixels wider than
// a plot on each side puts positions over the plot's x range.
#include "platform/win/CWnd.h"

constexpr DWORD TBS_AUTOTICKS = 0x0001, TBS_VERT = 0x0002, TBS_HORZ = 0x0000, TBS_TOP = 0x0004,
                TBS_BOTTOM = 0x0000, TBS_NOTICKS = 0x0010;
constexpr UINT TB_LINEUP = 0, TB_LINEDOWN = 1, TB_PAGEUP = 2, TB_PAGEDOWN = 3, TB_THUMBPOSITION = 4,
               TB_THUMBTRACK = 5, TB_TOP = 6, TB_BOTTOM = 7, TB_ENDTRACK = 8;

class CSliderCtrl : public CWnd {
    DECLARE_DYNAMIC(CSliderCtrl)
public:
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    void SetRange(int nMin, int nMax, BOOL bRedraw = FALSE);
    void GetRange(int& nMin, int& nMax) const { nMin = m_nMin; nMax = m_nMax; }
    int GetRangeMin() const { return m_nMin; }
    int GetRangeMax() const { return m_nMax; }
    void SetPos(int nPos);
    int GetPos() const { return m_nPos; }
    int SetPageSize(int nSize);
    int GetPageSize() const { return m_nPage; }

    // The channel's pixel span along the slider, and the position under a client x
    void GetChannelSpan(int& left, int& right) const;
    int PosFromX(int x) const;
    int XFromPos(int pos) const;

    void OnPaint() override;
    void OnLButtonDown(UINT nFlags, CPoint point) override;
    void OnMouseMove(UINT nFlags, CPoint point) override;
    void OnLButtonUp(UINT nFlags, CPoint point) override;

    static constexpr int kThumbWidth = 11;

protected:
    void Notify(UINT code);

    int m_nMin = 0, m_nMax = 100, m_nPos = 0, m_nPage = 20;
    bool m_bDragging = false;
};
