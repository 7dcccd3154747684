#pragma once
// CHMIProListCtrl: the report list the player's tables are built on (the alarm lists, the
// record list, the tag viewer). Beside a plain list view it keeps a record per row (the
// caller's data and a text and back colour per cell) and per column (visible flag, width and
// display position kept while hidden), sorts a clicked column with a typed comparison
// (ListSortKey.h), edits any cell in place, has four check-box modes, moves and copies rows
// and can draw its own gradient header.
//
// Every operation that changes rows or columns first ends a running edit with commit, and
// every row insertion or text change marks the rows as unsorted (column -1, ascending), so
// the first column click after it sorts ascending.
//
// Notifications to the parent (SendMessage; nothing of the player answers them): 0xA710
// (row, the mouse message) after a click changed a check box, 0xA711 (column, ascending) after
// a sort, 0xA712 (row, column) after an edit was committed with a changed text.
//
// Row flags: 1 any row, 2 selected, 4 not selected, 8 checked, 0x10 not checked, 0x20 focused,
// 0x40 not focused. A row has a mask when all bits of the mask are in its flags; a mask with 1
// matches every row and a mask of 0 none.
#include "lists/HMIProHeaderCtrl.h"
#include "platform/base/COleDateTime.h"
#include "platform/gdiplus/GdiObjects.h"
#include "platform/win/ImageList.h"
#include "platform/win/ListCtrl.h"

#include <memory>
#include <unordered_set>
#include <vector>

// The caller's data of a row and the colours of its cells, by column
struct HMIProRowData {
    DWORD_PTR dwUserData = 0;
    std::vector<COLORREF> arrTextColors;
    std::vector<COLORREF> arrBackColors;
    int nSortSlot = 0;  // the row's place while a sort runs
};

struct HMIProColumnInfo {
    BYTE bVisible = 1;
    int nSavedWidth = 0;
    int nSavedOrder = -1;
};

constexpr UINT HMI_ROW_ANY = 0x1, HMI_ROW_SELECTED = 0x2, HMI_ROW_UNSELECTED = 0x4, HMI_ROW_CHECKED = 0x8,
               HMI_ROW_UNCHECKED = 0x10, HMI_ROW_FOCUSED = 0x20, HMI_ROW_UNFOCUSED = 0x40;
constexpr UINT WM_HMI_CHECK_CHANGED = 0xA710, WM_HMI_SORTED = 0xA711, WM_HMI_EDIT_COMMITTED = 0xA712;
// The styles every way of creating or restyling the list removes and adds
constexpr DWORD HMI_LIST_REMOVED_STYLES = 0x2203, HMI_LIST_FIXED_STYLES = 0x50300001;

class CHMIProListCtrl : public CListCtrl {
    DECLARE_DYNAMIC(CHMIProListCtrl)
public:
    CHMIProListCtrl();
    ~CHMIProListCtrl() override;

    // ---- creation and styles
    virtual BOOL Create(DWORD dwStyle, const RECT* pRect, CWnd* pParentWnd, UINT nID);
    void PreSubclassWindow() override;
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
    void OnDestroy() override;
    void SubclassHeader();
    BOOL IsHeaderSubclassed() const { return m_bHeaderSubclassed; }
    CHMIProHeaderCtrl& GetProHeader() { return m_header; }
    DWORD SetExtendedStyle(DWORD dwNewStyle);
    BOOL ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags = 0);
    BOOL ModifyStyleEx(DWORD dwRemove, DWORD dwAdd, UINT nFlags = 0);
    virtual void SetMultiSel(BOOL bMultiple);
    BOOL IsMultiSel() const;
    virtual void SetShowSelAlways(BOOL bShow);
    BOOL IsShowSelAlways() const;
    void SetGridLines(BOOL bOn);
    void SetCheckMode(int nMode);
    int GetCheckMode() const { return m_nCheckMode; }
    void EnableEdit(BOOL bEnable);
    BOOL IsEditEnabled() const { return m_bEditEnabled; }
    BOOL IsEditing() const;
    CEdit* GetEditCtrl() const { return m_pEdit.get(); }
    BOOL HasColumnHeader() const;
    BOOL IsHeaderClickable() const;
    void SetHeaderClickable(BOOL bClickable);
    void FitToParent();
    HWND GetHeaderCtrlHandle() const;
    void SetStripeRows(BOOL bStripe);
    BOOL IsStripeRows() const { return m_bStripeRows; }

    // ---- columns
    int InsertColumn(int nCol, LPCTSTR lpszHeading, int nFormat = LVCFMT_LEFT, int nWidth = -1, int nSubItem = -1);
    int InsertColumnStruct(int nCol, const LVCOLUMN* pColumn);
    BOOL DeleteColumn(int nCol);
    void DeleteAllColumns();
    virtual int AppendColumn(LPCTSTR lpszHeading, int nWidth, int nFormat);
    virtual BOOL InsertColumns(int nCount, const int* pWidths, const LPCTSTR* pHeadings);
    virtual BOOL InsertColumnsFromStrings(int nCount, const int* pWidths, const UINT* pStringIds);
    BOOL SetColumns(LPCTSTR lpszSpec);
    int GetColumnCount() const;
    BOOL ShowColumn(int nCol, BOOL bShow);
    BOOL IsColumnVisible(int nCol) const;
    int GetFirstVisibleColumn() const;
    CString GetHiddenColumnsText() const;
    void SetHiddenColumnsText(LPCTSTR lpszText);
    int FindColumnByHeading(LPCTSTR lpszHeading) const;
    CString GetColumnHeading(int nCol) const;
    void SetColumnHeading(int nCol, LPCTSTR lpszHeading);
    void SetColumnImage(int nCol, int nImage, BOOL bLeft);
    int GetColumnImage(int nCol) const;
    void SetHeaderImageList(CImageList* pImageList);
    void LoadHeaderImageList(UINT nBitmapID, COLORREF crMask);
    virtual void FitColumnsToClient();
    virtual void AutoSizeColumn(int nPos);
    void SetAutoColumnWidth(int nCol, BOOL bUseHeader);
    const HMIProColumnInfo* GetColumnInfo(int nCol) const;
    void ShowColumnDialog();

    // ---- rows
    int InsertItem(int nItem, LPCTSTR lpszItem);
    int InsertItemImage(int nItem, LPCTSTR lpszItem, int nImage);
    int InsertItemStruct(const LVITEM* pItem);
    int InsertItemFull(UINT nMask, int nItem, LPCTSTR lpszItem, UINT nState, UINT nStateMask, int nImage,
                       DWORD_PTR dwData);
    int InsertRow(int nItem, LPCTSTR lpszItem, const int* pImage);
    int InsertRowTexts(int nItem, LPCTSTR lpszFirst, ...);
    BOOL DeleteItem(int nItem, BOOL bSelectNext = FALSE);
    void DeleteAllItems(UINT nMask = HMI_ROW_ANY);
    virtual int CopyItem(int nSource, int nTarget);
    virtual BOOL MoveItem(int nSource, int nTarget);
    void MoveRowTo(int nRow, int nNewIndex);
    void MoveRowUp(int nRow, int nSteps = 1) { MoveRowTo(nRow, nRow - nSteps); }
    void MoveRowDown(int nRow, int nSteps = 1) { MoveRowTo(nRow, nRow + nSteps); }
    void MoveRowToTop(int nRow) { MoveRowTo(nRow, -1); }
    void MoveRowToBottom(int nRow) { MoveRowTo(nRow, 0x7FFFFFFF); }
    void SwapRows(int nRowA, int nRowB);
    int GetItemCount(UINT nMask = HMI_ROW_ANY) const;
    BOOL IsValidRow(int nRow) const;
    int FindNextRow(UINT nMask, int nStart) const;
    int FindPrevRow(UINT nMask, int nStart) const;
    int FindRowByText(int nCol, LPCTSTR lpszText) const;

    // ---- texts (each ends an edit with commit and marks the rows unsorted)
    BOOL SetItemText(int nItem, int nSubItem, LPCTSTR lpszText);
    BOOL SetItemInt(int nItem, int nSubItem, int nValue);
    BOOL SetItemLong(int nItem, int nSubItem, long nValue) { return SetItemInt(nItem, nSubItem, int(nValue)); }
    BOOL SetItemUInt(int nItem, int nSubItem, UINT nValue);
    BOOL SetItemULong(int nItem, int nSubItem, unsigned long nValue) { return SetItemUInt(nItem, nSubItem, UINT(nValue)); }
    BOOL SetItemDouble(int nItem, int nSubItem, double dValue, int nDecimals = -1);
    BOOL SetItemTextChar(int nItem, int nSubItem, char ch);
    BOOL SetItemDate(int nItem, int nSubItem, const COleDateTime& t, DWORD dwFlags = 0);

    // ---- colours and data
    void SetItemTextColor(int nItem, int nSubItem, COLORREF cr, BOOL bRedraw = TRUE);
    void SetItemBkColor(int nItem, int nSubItem, COLORREF cr, BOOL bRedraw = TRUE);
    // The text and back colours of a row's columns 0 to nCount - 1 in one go, as that many pairs
    // of SetItemTextColor and SetItemBkColor without redraw would set them (a column beyond the
    // list's stands for all of them); -1 is the default colour
    void SetRowColors(int nItem, const COLORREF* pText, const COLORREF* pBack, int nCount);
    COLORREF GetItemTextColor(int nItem, int nSubItem) const;
    COLORREF GetItemBkColor(int nItem, int nSubItem) const;
    BOOL SetItemData(int nItem, DWORD_PTR dwData);
    DWORD_PTR GetItemData(int nItem) const;
    BOOL GetItem(LVITEM* pItem) const;
    BOOL SetItem(const LVITEM* pItem);
    BOOL SetItem(int nItem, int nSubItem, UINT nMask, LPCTSTR lpszItem, int nImage, UINT nState, UINT nStateMask,
                 DWORD_PTR dwData);
    // The row's record, or null (this control's own code and its derivatives)
    HMIProRowData* GetRowRecord(int nItem) const;

    // ---- selection, focus and row state
    int GetCurSel() const;
    BOOL SetCurSel(int nRow, BOOL bSelect = TRUE);
    BOOL SelectRow(int nRow, BOOL bClamp);
    BOOL IsItemSelected(int nRow) const;
    BOOL IsRowSelected(int nRow) const;
    int GetSelectedCount() const;
    int GetUnselectedCount() const;
    int FindNextSelectedRow(int nStart) const;
    int FindNextUnselectedRow(int nStart) const;
    void SelectAll();
    void UnselectAll();
    void InvertRows(int nMode);
    int GetFocusedRow() const;
    BOOL SetFocusedRow(int nRow, BOOL bFocus);
    UINT GetRowFlags(int nRow) const;
    BOOL RowHasFlags(int nRow, UINT nMask) const;
    BOOL SetRowFlags(int nRow, UINT nFlags);
    void SetRowFlagsWhere(UINT nMask, UINT nFlags);
    BOOL SetCheck(int nRow, BOOL bCheck = TRUE);

    // ---- images, fonts, sizes
    CImageList* SetImageList(CImageList* pImageList, int nType = LVSIL_SMALL);
    void LoadImageList(UINT nBitmapID, COLORREF crMask);
    BOOL SetItemImage(int nItem, int nSubItem, int nImage);
    int GetItemImage(int nItem, int nSubItem) const;
    virtual BOOL SetListFont(CFont* pFont, BOOL bRedraw = TRUE);
    void SetRowHeight(int nHeight);
    int GetRowHeight() const { return m_nRowHeight; }
    virtual int SubItemHitTest(CPoint point, int* pColumn);

    // Setters kept for the callers that configure them; none changes anything
    void SetReservedInts(int, int) {}
    void SetReservedColor(COLORREF) {}
    void SetReservedRgbInt(int, int, int, int) {}
    void SetReservedValue(float) {}

    void SetGroupSeparator(LPCTSTR lpszSeparator);
    LPCTSTR GetGroupSeparator() const { return m_strGroupSeparator ? m_strGroupSeparator->GetString() : nullptr; }

    // ---- sorting, editing, clicks (HMIProListBehaviour.cpp)
    void SortColumn(int nCol, BOOL bAscending);
    int GetSortColumn() const { return m_nSortColumn; }
    BOOL IsSortAscending() const { return m_bSortAscending; }
    void ResetSortState();
    BOOL StartEdit(int nRow, int nCol);
    BOOL EndEdit(BOOL bCommit);
    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnContextMenu(CWnd* pWnd, CPoint point) override;
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    void OnLButtonDown(UINT nFlags, CPoint point) override;
    void OnLButtonDblClk(UINT nFlags, CPoint point) override;
    void OnRButtonDown(UINT nFlags, CPoint point) override;
    void OnRButtonDblClk(UINT nFlags, CPoint point) override;
    void OnMButtonDown(UINT nFlags, CPoint point) override;
    void OnMButtonDblClk(UINT nFlags, CPoint point) override;
    BOOL OnNotifyReflect(NMHDR* pHeader, LRESULT* pResult) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    virtual LRESULT OnDeleteColumnMsg(WPARAM wParam, LPARAM lParam);
    virtual LRESULT OnInsertColumnMsg(WPARAM wParam, LPARAM lParam);
    virtual LRESULT OnSetColumnWidthMsg(WPARAM wParam, LPARAM lParam);
    virtual BOOL OnHeaderBeginTrack(NMHEADER* pHeader, LRESULT* pResult);
    virtual BOOL OnHeaderEndDrag(NMHEADER* pHeader, LRESULT* pResult);
    virtual BOOL OnHeaderDividerDblClk(NMHEADER* pHeader, LRESULT* pResult);

protected:
    void HandleMouseClick(UINT message, UINT nFlags, CPoint point, BOOL bMayEdit);
    BOOL OnCheckChanged(int nRow, BOOL bWasChecked, BOOL bIsChecked, UINT message);
    void EnforceSingleCheck(int nRow);
    void OnColumnClick(int nCol);
    LRESULT OnCustomDraw(NMLVCUSTOMDRAW* pDraw);
    // Texts of a column in display order sorted from first to last (one group)
    void SortRange(int nFirst, int nLast);
    // A new record for an inserted row with the columns' default colours
    HMIProRowData* NewRecord(DWORD_PTR dwUserData);
    void FreeRecord(HMIProRowData* pRecord);
    void ApplyFixedStyles();
    void SetCellColor(std::vector<COLORREF> HMIProRowData::*which, int sysColor, int nItem, int nSubItem, COLORREF cr,
                      BOOL bRedraw);
    int RowCount() const { return CListCtrl::GetItemCount(); }

    // Every row's record, found again in constant time when a row goes
    std::unordered_set<HMIProRowData*> m_arrRows;
    BOOL m_bHeaderSubclassed = FALSE;
    COLORREF m_crStripeEven = 0xF9F7F0;
    COLORREF m_crStripeOdd = 0xFFFFFF;
    BOOL m_bEditActive = FALSE;
    BOOL m_bStripeRows = FALSE;
    std::vector<HMIProColumnInfo> m_arrColumns;
    std::unique_ptr<CEdit> m_pEdit;
    std::unique_ptr<CString> m_strGroupSeparator;
    BOOL m_bEditEnabled = FALSE;
    int m_nEditRow = -1, m_nEditCol = -1;
    int m_nCheckMode = 1;
    int m_nEditAlign = 0;
    CImageList m_imageList;
    CImageList m_headerImageList;
    int m_nSortColumn = -1;
    BOOL m_bSortAscending = TRUE;
    CFont m_font;
    CHMIProHeaderCtrl m_header;
    int m_nRowHeight = 20;
};
