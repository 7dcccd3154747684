#pragma once
// CHMIAppBarDlg: a dialog that docks at a screen edge as an application bar (AppBar.h), or
// floats. Edges: 0 left, 1 top, 2 right, 3 bottom, 257 none yet, 258 floating. Dragged with
// the left button, a docked bar stays on its edge while the cursor is within m_nDragSlack
// pixels of it; past that, or floating, it docks on the nearest allowed screen edge closer
// than m_nSnapDistance (left before top before right before bottom when equally near) and
// floats otherwise (when floating is allowed). Flags: 0x01 left, 0x02 top, 0x04 right,
// 0x08 bottom, 0x10 floating allowed, 0x20 a size per edge.
//
// The bar takes no work area from other windows: it moves to its own rectangle, as the
// shell would let it without ABM_SETPOS.
//
// An auto-hidden bar (the shell's auto-hide bar on its edge) slides on timer 1: in to
// m_nHiddenSize (at least one pixel, so that the window exists) when the cursor is off it and
// another window is active, out to its own rectangle when the cursor comes within 2 pixels of it
// (for a bar hidden to nothing: the screen's last 2 pixels at its edge).
#include "platform/win/CDialog.h"

constexpr int HMI_EDGE_NONE = 257, HMI_EDGE_FLOAT = 258;

class CHMIAppBarDlg : public CDialog {
public:
    CHMIAppBarDlg(UINT nIDTemplate, CWnd* pParent);
    ~CHMIAppBarDlg() override;

    virtual void OnEdgeChanged(int nEdge) {}
    virtual BOOL LoadSavedState() { return FALSE; }
    virtual void SaveState() {}
    virtual void OnBarRightClick() {}

    BOOL RegisterAppBar(BOOL bRegister);
    void SetEdge(int nEdge);
    BOOL SetAutoHide(BOOL bAutoHide);
    void SetAlwaysOnTop(BOOL bOnTop);
    CHMIAppBarDlg& SetDockWidth(int n) { m_nDockWidth = n; return *this; }
    CHMIAppBarDlg& SetDockHeight(int n) { m_nDockHeight = n; return *this; }
    CHMIAppBarDlg& SetHiddenSize(int n) { m_nHiddenSize = n; return *this; }
    void SetEdgeSize(int nEdge, int nSize);
    int GetEdgeForCursor();
    // The edge for a cursor at pt, the bar's window at rcWindow, on a screen of that size
    int EdgeForPoint(CPoint pt, const CRect& rcWindow, CSize screen) const;

    int GetEdge() const { return m_nEdge; }
    BOOL IsRegistered() const { return m_bRegistered; }
    BOOL IsAutoHide() const { return m_bAutoHide; }
    BOOL IsAlwaysOnTop() const { return m_bAlwaysOnTop; }
    BOOL IsSlidIn() const { return m_bSlidIn; }
    void SetFlags(DWORD dwFlags) { m_dwFlags = dwFlags; }
    DWORD GetFlags() const { return m_dwFlags; }

    int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
    void OnDestroy() override;
    void OnMove(int x, int y) override;
    void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized) override;
    void OnLButtonDown(UINT nFlags, CPoint point) override;
    void OnLButtonUp(UINT nFlags, CPoint point) override;
    void OnMouseMove(UINT nFlags, CPoint point) override;
    void OnRButtonDown(UINT nFlags, CPoint point) override;
    void OnTimer(UINT_PTR nIDEvent) override;

protected:
    BOOL IsEdgeAllowed(int nEdge) const;
    // The bar's rectangle for the edge, as SetEdge places it
    CRect ProposedRect(int nEdge) const;
    void StoreThickness();
    // Moves the window to its edge's rectangle again (once the window is shown)
    void PlaceOnEdge();
    // Slides an auto-hidden bar in to its hidden thickness or out to its own rectangle
    void Slide(BOOL bIn);

    CRect m_rcFloat;
    CPoint m_ptLastCursor;
    BOOL m_bDragging = FALSE;
    BOOL m_bRegistered = FALSE;
    BOOL m_bAlwaysOnTop = FALSE;
    BOOL m_bAutoHide = FALSE;
    int m_nDockWidth = 36;
    int m_nDockHeight = 36;
    int m_anEdgeSize[4] = {36, 36, 36, 36};
    int m_nEdge = HMI_EDGE_NONE;
    int m_nLastDockedEdge = 0;
    DWORD m_dwFlags = 63;
    int m_nHiddenSize = 2;
    int m_nTimerPeriod = 100;
    int m_nSnapDistance = 40;
    int m_nDragSlack = 10;
    BOOL m_bRemovedFromShell = FALSE;
    BOOL m_bSlidIn = FALSE;
    BOOL m_bSliding = FALSE;
};
