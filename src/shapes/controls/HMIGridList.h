#pragma once
// CHMIGridList: the owner-drawn report list of the event list and of the report dialogs. Rows
// are 26 pixels high; the row's data is a type code that colours its text: 100 green, 101
// light blue (0xF0B000), 102 yellow, 103 red, anything else white; a selected row is drawn in
// the highlight colours. While the window is disabled (the event list keeps it so, and the
// canvas takes its mouse input) every row is painted on the inactive-border colour.
//
// A clicked column sorts the rows when the list is sortable, ascending first and the other way
// on a second click. Each cell is read once per sort into a typed key (ListSortKey.h), so that
// "9" sorts before "10" and a row keeps its own data however many rows share a code.
//
// The header is drawn by CHMIProHeaderCtrl. Label editing edits the cell asked for (the column
// reaches the edit request and its end notification).
//
// The right button (or the menu key) asks the parent first with GLN_CONTEXTMENU; a parent that
// answers 0 leaves it to the list, which then shows its own context menu when it has one.
#include "lists/HMIProHeaderCtrl.h"
#include "platform/gdiplus/GdiObjects.h"
#include "platform/win/ImageList.h"
#include "platform/win/ListCtrl.h"

#include <vector>

class CMenu;

// The notification of a context-menu request, sent to the parent with WM_NOTIFY: the list's
// window and id in the header, then the list's own menu (may be null) and the screen point. A
// non-zero answer means the parent dealt with it.
constexpr UINT GLN_CONTEXTMENU = 32905;
struct GridListContextMenu {
    CMenu* pMenu = nullptr;
    CPoint point;
};
struct NMGRIDLISTCONTEXTMENU {
    NMHDR hdr;
    GridListContextMenu* pInfo = nullptr;
};

class CHMIGridList : public CListCtrl {
    DECLARE_DYNAMIC(CHMIGridList)
public:
    CHMIGridList();
    ~CHMIGridList() override;

    virtual void Initialize();
    int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
    void PreSubclassWindow() override;

    // ---- painting
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) override;
    virtual void DrawItemContents(CDC* pDC, LPDRAWITEMSTRUCT lpDis, BOOL bSelected, CRect& rcRow);
    virtual void DrawCellText(CDC* pDC, const CString& text, CRect rc, int nColumnFormat, UINT nDrawFlags);
    virtual BOOL DrawGridLines(CDC* pDC, const CRect& rcRow);
    static COLORREF TextColorForCode(DWORD_PTR code);

    // ---- looks
    virtual BOOL SetShowSelectionAlways(BOOL bShow);
    BOOL GetShowSelectionAlways() const { return (GetStyle() & LVS_SHOWSELALWAYS) != 0; }
    void SetShowSelection(BOOL bShow) { m_bShowSelection = bShow; }
    // Grid lines of alternate pixels in the colour (a solid pen when that cannot be made), below
    // each row and right of each column unless the directions say otherwise
    virtual BOOL SetGridLines(BOOL bOn, COLORREF color, BOOL bRedraw);
    virtual void GetGridLines(BOOL& bOn, COLORREF& color) const;
    virtual void SetGridLineDirections(BOOL bHorizontal, BOOL bVertical);
    virtual void GetGridLineDirections(BOOL& bHorizontal, BOOL& bVertical) const;
    virtual BOOL SetTextFont(CFont* pFont, BOOL bRedraw);
    virtual int GetColumnCount() const;
    BOOL SizeColumnsToClient();

    // ---- sorting
    BOOL SetSortable(BOOL bSortable);
    BOOL IsSortable() const { return m_bSortable; }
    int GetSortColumn() const { return m_nSortColumn; }
    BOOL IsSortAscending() const { return m_bSortAscending; }
    BOOL SortColumn(int nColumn, BOOL bAscending);

    // ---- editing
    void SetEditable(BOOL bEditable, int nColumn = -1);
    BOOL IsColumnEditable(int nColumn) const;
    CEdit* EditLabel(int nItem, int nSubItem);
    int GetEditSubItem() const { return m_nEditSubItem; }

    // ---- check boxes (state images of bitmap 26400: unchecked, checked, third state). Check
    // states: -1 none, 0 unchecked, 1 checked, 2 third state (refused by styles 2 and 3).
    // Toggling: style 3 (the default) 0 <-> 1; styles 2 and 5 nothing; others 0 -> 1 -> 2 -> 0.
    // A toggled selected row takes every other selected row with it.
    virtual BOOL SetCheckable(BOOL bCheckable);
    virtual BOOL IsCheckable() const { return m_bCheckable; }
    BOOL SetCheck(int nItem, int nCheckState);
    int GetCheck(int nItem) const;
    virtual void ToggleCheck(int nItem);
    virtual void ChangeCheck(int nItem, int nNewState);
    void SetCheckStyle(int nStyle) { m_nCheckStyle = nStyle; }
    int GetCheckStyle() const { return m_nCheckStyle; }
    // The row whose check box is under the point, or -1
    int HitTestCheckBox(CPoint point) const;
    void OnLButtonDown(UINT nFlags, CPoint point) override;
    void OnLButtonDblClk(UINT nFlags, CPoint point) override;
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;

    // ---- rows
    BOOL IsValidItem(int nItem) const { return nItem >= 0 && nItem < GetItemCount(); }
    BOOL SelectItem(int nItem, BOOL bSelect);
    BOOL SetItemFocus(int nItem, BOOL bFocus);
    virtual BOOL IsLastRowVisible() const;
    // Called when keys or scrolling bring the last row into view; does nothing here
    virtual void OnLastRowVisible() {}
    void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    void OnVScroll(UINT nSBCode, UINT nPos, CWnd* pScrollBar) override;

    // ---- cells
    // The cell's rectangle in client coordinates: the row's bounds, across the columns before it
    // in display order. In column 0, unless bWhole, it starts right of the row's check box and
    // image. Empty
    // (and traced) for a row or column that does not exist.
    CRect GetRectFromSubItem(int nItem, int nSubItem, BOOL bWhole) const;
    // The cell under a client point: row, column and the cell's rectangle; FALSE, both -1 and an
    // empty rectangle when the point is on no row or no column.
    BOOL GetSubItemFromPoint(CPoint point, int& nItem, int& nSubItem, CRect& rect) const;
    // Scrolls the row into view, then sideways until the cell shows (its left edge when it is
    // wider than the client area); with bPartialOK a cell partly in view is left where it is.
    BOOL EnsureSubItemVisible(int nItem, int nSubItem, BOOL bPartialOK);

    // ---- context menu
    void SetContextMenu(CMenu* pMenu) { m_pContextMenu = pMenu; }
    CMenu* GetContextMenu() const { return m_pContextMenu; }
    void OnContextMenu(CWnd* pWnd, CPoint pos) override;

    BOOL OnNotifyReflect(NMHDR* pHeader, LRESULT* pResult) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    CHMIProHeaderCtrl m_HeaderCtrl;
    BOOL m_bInitialized = FALSE;
    BOOL m_bSortable = FALSE;
    BOOL m_bShowSelection = TRUE;
    BOOL m_bGridLines = FALSE;
    BOOL m_bHorizontalGridLines = TRUE;
    BOOL m_bVerticalGridLines = TRUE;
    CPen m_GridPen;
    CFont m_TextFont;
    CRect m_SelectedRect;
    int m_nEditSubItem = 0;
    std::vector<BYTE> m_rgbEditable;
    BOOL m_bSortAscending = FALSE;
    int m_nSortColumn = -1;
    BOOL m_bCheckable = FALSE;
    int m_nCheckStyle = 3;
    CImageList m_stateImages;
    CMenu* m_pContextMenu = nullptr;
    int RowImagesWidth(int nItem) const;
    BOOL m_bLastRowWasVisible = FALSE;
};
