#pragma once
// CHMIGridList: the owner-drawn report list of the event list and of the report dialogs. Rows
// are 26 pixels high; the row's data is a type code that colours its text: 100 green, 101
// light blue (0xF0B000), 102 yellow, 103 red, anything else white; a selected row is drawn in
// the highlight colours. While the window is disabled (the event list keeps it so, and the
// canvas takes its mouse input) every row is painted on the inactive-border colour. Without
// owner drawing the list paints each cell itself through custom draw, on red (0x0000FF) while
// it has the focus and on purple (0xAA00AA) while it has not.
//
// A clicked column sorts the rows when the list is sortable, ascending first and the other way
// on a second click, with the comparison SetCompareFunction gives (by default each cell is
// read once per sort into a typed key, ListSortKey.h, so that "9" sorts before "10").
//
// Row data: while the list is sortable every row's data lives in a record of the list
// (GridItemRecord) whose address the row holds, so that rows with equal data stay apart
// through a sort. The states of that wrapping are 1 plain, 2 wrapping, 3 wrapped and 4
// unwrapping; getting, setting and finding a row's data, and every notification that carries
// it, hand the caller's value through, and no notification reaches the parent while the
// wrapping changes.
//
// The header is drawn by CHMIProHeaderCtrl. Label editing edits the cell asked for (the column
// reaches the edit request and its end notification); a typed character starts editing the
// focused row when SetEditOnChar is on. Check boxes and the row image are drawn in the image
// column.
//
// The right button (or the menu key) asks the parent first with GLN_CONTEXTMENU; a parent that
// answers 0 leaves it to the list, which then shows its own context menu when it has one.
#include "lists/HMIProHeaderCtrl.h"
#include "platform/gdiplus/GdiObjects.h"
#include "platform/win/ImageList.h"
#include "platform/win/ListCtrl.h"

#include <ostream>
#include <vector>

class CMenu;
struct CListSortKey;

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

class CHMIGridList;

// A row's data while the list is sortable
struct GridItemRecord {
    DWORD_PTR dwData = 0;
};

// What a sort hands its comparison: the list, the column and the direction; the keys are the
// default comparison's own (each row's cell read once per sort), null for one set by a caller.
struct GridSortInfo {
    CHMIGridList* pList = nullptr;
    int nColumn = 0;
    BOOL bAscending = TRUE;
    const std::vector<std::pair<const GridItemRecord*, const CListSortKey*>>* pKeys = nullptr;
};

class CHMIGridList : public CListCtrl {
    DECLARE_DYNAMIC(CHMIGridList)
public:
    // The states of the row-data wrapping
    enum ExtendedData { kPlain = 1, kWrapping = 2, kWrapped = 3, kUnwrapping = 4 };

    CHMIGridList();
    ~CHMIGridList() override;

    virtual void Initialize();
    int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
    void PreSubclassWindow() override;
    void OnDestroy() override;

    // ---- painting
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) override;
    virtual void DrawItemContents(CDC* pDC, LPDRAWITEMSTRUCT lpDis, BOOL bSelected, CRect& rcRow);
    virtual void DrawCellText(CDC* pDC, const CString& text, CRect rc, int nColumnFormat, UINT nDrawFlags);
    virtual BOOL DrawGridLines(CDC* pDC, const CRect& rcRow);
    // The check box and the row image at the left of the cell, which moves past them
    void DrawImage(CDC* pDC, CRect& rc, int nItem, BOOL bSelected);
    // The last row is left out of the erasing: the rows' own drawing covers it
    BOOL OnEraseBkgnd(CDC* pDC) override;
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
    // The column the check box and row image are drawn in; only a column that exists
    BOOL SetImageColumn(int nColumn, BOOL bRedraw);
    int GetImageColumn() const { return m_nImageColumn; }
    // The average character width (low word) and height (high word) of the list's font: the
    // width of the 52 letters over 52; the dialog base units without a font
    DWORD GetAverageCharSize();

    // ---- sorting
    BOOL SetSortable(BOOL bSortable);
    BOOL IsSortable() const { return m_bSortable; }
    int GetSortColumn() const { return m_nSortColumn; }
    BOOL IsSortAscending() const { return m_bSortAscending; }
    BOOL SortColumn(int nColumn, BOOL bAscending);
    virtual BOOL SortColumn(int nColumn);
    void SetCompareFunction(PFNLVCOMPARE pfnCompare) { m_pfnCompare = pfnCompare ? pfnCompare : &CompareItemTexts; }
    // The default comparison of two rows' records in the sort column (ascending as it is,
    // descending negated)
    static int CompareItemTexts(LPARAM lParam1, LPARAM lParam2, LPARAM lParamSort);

    // ---- row data
    int GetExtendedDataState() const { return m_eUseExtendedData; }
    // A step of the wrapping: 1 -> 2 -> 3 -> 4 -> 1, or staying put; any other is refused
    BOOL SetExtendedDataState(int nState);
    void EnableExtendedData();
    void DisableExtendedData();
    // The platform's own row parameter, past the wrapping (a record's address while wrapped)
    DWORD_PTR GetRawItemData(int nItem) const;
    BOOL SetRawItemData(int nItem, GridItemRecord* pRecord);
    // The row whose own parameter is the value, or -1
    int FindItemByRawData(DWORD_PTR dwRaw) const;

    // ---- editing
    void SetEditable(BOOL bEditable, int nColumn = -1);
    BOOL IsColumnEditable(int nColumn) const;
    CEdit* EditLabel(int nItem, int nSubItem);
    // The same request, posted; FALSE without an editable column
    BOOL PostEditLabel(int nItem, int nSubItem);
    int GetEditSubItem() const { return m_nEditSubItem; }
    virtual BOOL SetEditOnChar(BOOL bOn)
    {
        m_bEditOnChar = bOn;
        return TRUE;
    }
    BOOL GetEditOnChar() const { return m_bEditOnChar; }
    // The next cell to edit, steps -1, 0 or 1: rows wrap round, columns go to the next
    // editable one (round the row); only what is found is written back
    void GetNextEditCell(int nRowStep, int nColStep, int& nItem, int& nSubItem) const;
    void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) override;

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

    // ---- rows and selection
    BOOL IsValidItem(int nItem) const { return nItem >= 0 && nItem < GetItemCount(); }
    BOOL SelectItem(int nItem, BOOL bSelect);
    BOOL SetItemFocus(int nItem, BOOL bFocus);
    int GetFirstSelectedItem() const { return GetNextItem(-1, LVNI_SELECTED); }
    int GetFocusedItem() const { return GetNextItem(-1, LVNI_FOCUSED); }
    // The first selected row at nStart or after it, or -1
    int FindSelectedItemFrom(int nStart) const;
    int CountSelectedItems() const;
    // Turning it off keeps the first selected row only
    virtual BOOL SetMultipleSelection(BOOL bMultiple);
    BOOL IsMultipleSelection() const { return (GetStyle() & LVS_SINGLESEL) == 0; }
    // A sub-item's text asks the parent first (LVN_ITEMCHANGING, a non-zero answer refuses) and
    // tells it after (LVN_ITEMCHANGED); column 0 goes straight to the list
    BOOL SetItemText(int nItem, int nSubItem, LPCTSTR lpszText);
    virtual BOOL IsLastRowVisible() const;
    // Called when keys or scrolling bring the last row into view; does nothing here
    virtual void OnLastRowVisible() {}
    void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    void OnVScroll(UINT nSBCode, UINT nPos, CWnd* pScrollBar) override;

    // ---- cells
    // The cell's rectangle in client coordinates: the row's bounds, across the columns before it
    // in display order. In the image column, unless bWhole, it starts right of the row's check
    // box and image. Empty (and traced) for a row or column that does not exist.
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
    // Every member under its name, a line each
    void Dump(std::ostream& dc) const override;

    // Only the dump prints them
    static constexpr int m_nListEditXOffset = 0, m_nListEditYOffset = 0, m_nListEditCYOffset = 0,
                         m_nListEditCXOffset = 15;

protected:
    void ResetMembers();
    // The requests whose row data the wrapping translates, and the row deletions
    LRESULT RowRequest(UINT message, WPARAM wParam, LPARAM lParam);
    // The custom-draw path (a list without owner drawing): every cell painted here
    LRESULT CustomDraw(NMLVCUSTOMDRAW* pDraw);
    // The first editable column, or -1
    int FirstEditableColumn() const;
    GridItemRecord* RecordOf(int nItem) const;
    int RowImagesWidth(int nItem) const;
    // The left edge of a column in display order, from the row's left
    int ColumnOffset(int nSubItem) const;

    CHMIProHeaderCtrl m_HeaderCtrl;
    BOOL m_bLastRowWasVisible = FALSE;
    BOOL m_bInitialized = FALSE;
    BOOL m_bSortable = FALSE;
    BOOL m_bCheckable = FALSE;
    int m_nCheckStyle = 3;
    BOOL m_bEditOnChar = FALSE;
    BOOL m_bShowSelection = TRUE;
    int m_eUseExtendedData = kPlain;
    int m_nImageColumn = 0;
    CPen m_GridPen;
    BOOL m_bGridLines = FALSE;
    BOOL m_bHorizontalGridLines = TRUE;
    BOOL m_bVerticalGridLines = TRUE;
    CRect m_SelectedRect;
    CFont m_TextFont;
    CImageList m_stateImages;
    CPoint m_lastClickPos;
    int m_nEditSubItem = 0;
    std::vector<WORD> m_rgbEditable;
    BOOL m_bSortAscending = FALSE;
    int m_nSortColumn = -1;
    CMenu* m_pContextMenu = nullptr;
    PFNLVCOMPARE m_pfnCompare = &CompareItemTexts;
};
