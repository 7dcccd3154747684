#pragma once
// The controls of the real-time chart window: the seek slider over the plots, the owner-drawn
// history scroll bar under them, and the memory device context the bar paints through.
//
// The scroll bar lays itself out (CalcLayout), hit-tests its parts and tracks a held button in
// a modal loop of its own while it holds the mouse capture: an arrow or a track part sends its
// code at once and repeats it on timer 23345 (first after four fifths of the double-click
// time, then every tenth) while the pointer is inside the part; the thumb follows the pointer
// inside a snap rectangle around the bar and goes back to where the drag began outside it.
// The parent hears WM_HSCROLL (WM_VSCROLL for a vertical bar) with the SB_ code and position.
#include "korvane/controls/QZBaseSliderCtrl.h"
#include "platform/gdiplus/CDC.h"
#include "platform/win/ModalLoop.h"
#include "platform/win/ScrollBar.h"

#include <memory>

class CQZRealTimeWnd;
class CHMIUxTheme;

class CHMIChartSlider : public CQZBaseSliderCtrl {
    DECLARE_DYNAMIC(CHMIChartSlider)
public:
    void OnLButtonUp(UINT nFlags, CPoint point) override;

    int m_nMode = 1;  // 0 the slider moves the cursor, 1 it selects a page
    int m_nLastPos = 0;
};

// Part codes of the bar
enum : int {
    HMISB_NONE = 0,
    HMISB_ARROW1 = 60,
    HMISB_ARROW2 = 61,
    HMISB_TRACK1 = 62,
    HMISB_TRACK2 = 63,
    HMISB_THUMB = 64,
};

struct CHMIScrollLayout {
    int nMin = 0, nMax = 0;
    UINT nPage = 0;
    int nPos = 0;
    int nStart = 0, nEnd = 0, nCross = 0;
    int nArrow = 0;
    int nArrow1End = 0, nArrow2Start = 0;
    int nThumbStart = 0, nThumbEnd = 0, nThumbLen = 0;
    int nTrackStart = 0, nTrackFree = 0;
    RECT rcBar{};
    BOOL bVert = FALSE;
};

class CHMIScrollBar : public CScrollBar {
    DECLARE_DYNAMIC(CHMIScrollBar)
public:
    static constexpr UINT_PTR kRepeatTimer = 23345;

    CHMIScrollBar();
    ~CHMIScrollBar() override;

    virtual void CalcLayout(const RECT& rc, CHMIScrollLayout& L, const SCROLLINFO& si);
    // The position a thumb starting at t stands for
    static int PosFromThumb(const CHMIScrollLayout& L, int t);
    static int HitTest(const CHMIScrollLayout& L, int x, int y);
    void SetDrawStyle(int nStyle);
    void SetUseTheme(BOOL bUse) { m_bUseTheme = bUse; LoadColours(); Invalidate(FALSE); }
    const CHMIScrollLayout& GetLayout() const { return m_L; }
    int GetHoverPart() const { return m_nHover; }
    BOOL IsTracking() const { return m_pTrack != nullptr; }
    BOOL IsDraggingThumb() const { return m_pTrack && m_pTrack->bThumb; }
    // The arrow sizes the layout uses (the desktop's metrics, read with the colours)
    int m_nCxHScroll = 0, m_nCyHScroll = 0, m_nCxVScroll = 0, m_nCyVScroll = 0;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    void PreSubclassWindow() override;
    int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
    void OnPaint() override;
    void OnLButtonDown(UINT nFlags, CPoint point) override;
    void OnLButtonDblClk(UINT nFlags, CPoint point) override { OnLButtonDown(nFlags, point); }
    void OnLButtonUp(UINT nFlags, CPoint point) override;
    void OnMouseMove(UINT nFlags, CPoint point) override;
    void OnTimer(UINT_PTR nIDEvent) override;
    void OnDestroy() override;
    void OnSetFocus(CWnd*) override {}

private:
    struct Track {
        int nCode = 0;          // SB_LINEUP .. SB_PAGEDOWN for a part
        int nPart = 0;
        BOOL bInside = FALSE;
        RECT rcPart{};
        int nGrab = 0;          // thumb start minus the press coordinate
        int nStartPos = 0;      // position when the drag began
        int nStartThumb = 0;    // thumb start when the drag began
        int nPos = 0, nLastPos = 0;
        int nThumb = 0;         // the dragged thumb's start
        BOOL bThumb = FALSE;
        RECT rcSnap{};
        CPoint ptLast;
    };

    void LoadColours();
    void Layout();
    RECT PartRect(int part) const;
    void Send(UINT code, int pos);
    void TrackPart(const CPoint& pt, bool entering);
    void TrackThumb(UINT nFlags, const CPoint& pt);
    void EndTracking();
    void Draw(CDC* pDC, const RECT& rc);
    void DrawThemed(CDC* pDC);
    void DrawClassic(CDC* pDC);
    void DrawFlat(CDC* pDC);
    int Along(const CPoint& pt) const { return m_L.bVert ? pt.y : pt.x; }

    CHMIScrollLayout m_L;
    BOOL m_bVertical = FALSE;
    int m_nHover = 0;
    std::unique_ptr<Track> m_pTrack;
    win::ModalLoop* m_pLoop = nullptr;
    std::unique_ptr<CHMIUxTheme> m_pTheme;
    BOOL m_bUseTheme = TRUE;
    int m_nDrawStyle = 0;
    BOOL m_bDetectOrientation = TRUE;
    COLORREF m_crArrow = 0, m_crArrowHot = 0, m_crThumb = 0, m_crThumbHot = 0, m_crTrack = 0;
};

// Paints a paint DC's rectangle (at least 1 x 1) through a bitmap of its own; the bitmap goes
// back to the target when the object goes.
class CHMIMemDC : public CDC {
public:
    explicit CHMIMemDC(CDC* pDC);
    CHMIMemDC(HDC hDC, const RECT& rc);
    ~CHMIMemDC() override;
    const RECT& GetRect() const { return m_rc; }

private:
    void Init(CDC* pDC, const RECT& rc);
    CDC* m_pTarget = nullptr;
    CBitmap m_bitmap;
    CBitmap* m_pOldBitmap = nullptr;
    RECT m_rc{};
};
