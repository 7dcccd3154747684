#pragma once
// The list view control in report view, as the player's lists use it: rows of texts (one per
// column) with an image, a state (selected, focused, a state image such as a check box) and
// the caller's data; columns in a header above them, whose display order and widths the
// header keeps.
//
// Like the header, the rows and columns live in the control's window (QmListView), so a
// CListCtrl derivative that takes over a list of a dialog template (DDX_Control) sees the
// rows the dialog's own control holds, and the window's painting and input go to the CWnd
// attached last. Every operation sends the list view's LVM_ message to the control itself,
// so a derived class sees and may change each request in WindowProc; DefWindowProc does the
// work.
//
// Painting draws only the rows that lie in the visible page and the area asked for. With
// LVS_OWNERDRAWFIXED every visible row goes to DrawItem (row height from MeasureItem);
// otherwise rows are drawn here, after asking NM_CUSTOMDRAW per paint, per row and per cell
// (the answers CDRF_NOTIFYITEMDRAW, CDRF_NOTIFYSUBITEMDRAW, CDRF_SKIPDEFAULT and the colours
// clrText and clrTextBk are honoured). Selected rows take the highlight colours while the list
// has the focus, the button face colour while it has not and LVS_SHOWSELALWAYS is set. A
// disabled list paints as an enabled one does, so a list kept disabled to let the operator's
// input pass to its parent keeps its colours.
//
// Input: the left button selects (Ctrl toggles a row, Shift extends from the anchor) and
// focuses a row, toggles a check box (LVS_EX_CHECKBOXES) hit on its image, and sends NM_CLICK
// when released; a double click sends NM_DBLCLK; the right button selects the row under it and
// sends NM_RCLICK, then WM_CONTEXTMENU goes to the list; a click on a heading is LVN_COLUMNCLICK.
// Keys: LVN_KEYDOWN first, then arrows, Home, End, Page Up and Page Down move the focus and
// selection, and Space toggles the focused row's check box.
//
// Label editing: EditLabel(row, column) asks LVN_BEGINLABELEDIT (non-zero refuses), opens an
// edit over the cell and, when it ends (Enter or losing the focus commits, Escape cancels),
// sends LVN_ENDLABELEDIT with the new text (null when cancelled); an answer of TRUE writes it
// into that cell. The column is this layer's addition: the standard control edits column 0
// only.
#include "platform/gdiplus/GdiObjects.h"
#include "platform/win/CommonControls.h"
#include "platform/win/Controls.h"
#include "platform/win/CWnd.h"
#include "platform/win/HeaderCtrl.h"

#include <QWidget>

#include <deque>
#include <memory>
#include <vector>

class CImageList;
class QScrollBar;
class CListCtrl;

// (the scroll-bar messages and codes, WM_VSCROLL and SB_..., are the window layer's: WinDefs.h)

// The list view's window: rows, columns, image lists, colours, the header and the scroll bars.
class QmListView : public QWidget {
public:
    QmListView(QWidget* parent, DWORD style);
    ~QmListView() override;

    struct Item {
        std::vector<CString> texts;  // by column
        std::vector<int> images;     // by column; column 0's image is the row image
        UINT state = 0;
        LPARAM lParam = 0;
        int indent = 0;
    };
    struct Column {
        int subItem = 0;
        int fmt = LVCFMT_LEFT;
        int image = -1;
    };
    std::deque<Item> items;
    std::vector<Column> columns;
    CImageList* pSmall = nullptr;
    CImageList* pState = nullptr;
    CImageList* pNormal = nullptr;
    // The check boxes the list draws itself with LVS_EX_CHECKBOXES when no state images are set
    std::unique_ptr<CImageList> pOwnChecks;
    COLORREF crBack, crTextBack, crText;
    DWORD dwExStyle = 0;
    CFont listFont;      // the list's font (WM_SETFONT), copied
    int nRowHeight = 0;  // 0: from the font and the images
    bool bRedraw = true;
    int nLockCount = 0;
    int nAnchor = -1;
    // The label editor while a label is edited
    std::unique_ptr<CEdit> pEditor;
    int nEditItem = -1, nEditSubItem = 0;
    bool bEditEnding = false;

    QmHeaderWidget* header = nullptr;
    std::unique_ptr<CHeaderCtrl> defaultHeader;  // the header window's first CWnd
    QWidget* client = nullptr;
    QScrollBar* vbar = nullptr;
    QScrollBar* hbar = nullptr;

    // The CListCtrl attached last, or null
    CListCtrl* Control() const;
    // The CWnd of the header window (the one attached last)
    CHeaderCtrl* HeaderControl() const;
    int HeaderHeight() const;
    int RowHeight() const;
    int TopIndex() const;
    // The top of a row in client coordinates (above the client for rows scrolled away)
    int RowTop(int row) const;
    int CountPerPage() const;
    int ScrollX() const;
    int TotalWidth() const;
    // Column index -> left edge (unscrolled), through the header's display order
    int ColumnLeft(int col) const;
    int ColumnWidth(int col) const;
    // Places the header, the client and the scroll bars for the current rows and styles; while
    // redrawing is held, once the change is over (or when a question needs the layout first)
    void Relayout();
    void SettleLayout() const;
    // Schedules a repaint unless redrawing is off
    void Changed();

protected:
    void resizeEvent(QResizeEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int FrameWidth() const;
    void LayOut();
    bool m_bInLayout = false;
    mutable bool m_bLayoutPending = false;
};

// Takes over the window hWnd for pSelf (a control of a dialog, a list view's header), as
// subclassing does: the style, id and font of the CWnd it had come along.
BOOL QmSubclassWindow(CWnd* pSelf, HWND hWnd);

class CListCtrl : public CWnd {
    DECLARE_DYNAMIC(CListCtrl)
public:
    CListCtrl();
    ~CListCtrl() override;

    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    // Takes over an existing list view window (one of a dialog)
    BOOL SubclassWindow(HWND hWnd);
    BOOL ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags = 0);

    // Styles and looks
    DWORD GetExtendedStyle() const;
    DWORD SetExtendedStyle(DWORD dwNewStyle);
    COLORREF GetBkColor() const;
    BOOL SetBkColor(COLORREF cr);
    COLORREF GetTextColor() const;
    BOOL SetTextColor(COLORREF cr);
    COLORREF GetTextBkColor() const;
    BOOL SetTextBkColor(COLORREF cr);
    CImageList* GetImageList(int nImageList) const;
    CImageList* SetImageList(CImageList* pImageList, int nImageListType);
    CHeaderCtrl* GetHeaderCtrl() const;
    // Redrawing off and on (WM_SETREDRAW); turning it on repaints
    void SetRedraw(BOOL bRedraw = TRUE);
    // Holds every repaint of the list until UnlockWindowUpdate (counted)
    BOOL LockWindowUpdate();
    void UnlockWindowUpdate();
    int GetStringWidth(LPCTSTR lpsz) const;

    // Columns
    int InsertColumn(int nCol, const LVCOLUMN* pColumn);
    int InsertColumn(int nCol, LPCTSTR lpszColumnHeading, int nFormat = LVCFMT_LEFT, int nWidth = -1,
                     int nSubItem = -1);
    BOOL DeleteColumn(int nCol);
    BOOL GetColumn(int nCol, LVCOLUMN* pColumn) const;
    int GetColumnWidth(int nCol) const;
    BOOL SetColumnWidth(int nCol, int cx);
    BOOL GetColumnOrderArray(int* piArray, int iCount = -1) const;
    BOOL SetColumnOrderArray(int iCount, int* piArray);

    // Rows
    int GetItemCount() const;
    int InsertItem(const LVITEM* pItem);
    int InsertItem(int nItem, LPCTSTR lpszItem);
    int InsertItem(int nItem, LPCTSTR lpszItem, int nImage);
    int InsertItem(UINT nMask, int nItem, LPCTSTR lpszItem, UINT nState, UINT nStateMask, int nImage, LPARAM lParam);
    BOOL DeleteItem(int nItem);
    BOOL DeleteAllItems();
    BOOL GetItem(LVITEM* pItem) const;
    BOOL SetItem(const LVITEM* pItem);
    BOOL SetItem(int nItem, int nSubItem, UINT nMask, LPCTSTR lpszItem, int nImage, UINT nState, UINT nStateMask,
                 LPARAM lParam);
    // The record of those fields
    static LVITEM MakeItem(int nItem, int nSubItem, UINT nMask, LPCTSTR lpszItem, int nImage, UINT nState,
                           UINT nStateMask, LPARAM lParam);
    CString GetItemText(int nItem, int nSubItem) const;
    int GetItemText(int nItem, int nSubItem, LPTSTR lpszText, int nLen) const;
    BOOL SetItemText(int nItem, int nSubItem, LPCTSTR lpszText);
    DWORD_PTR GetItemData(int nItem) const;
    BOOL SetItemData(int nItem, DWORD_PTR dwData);
    UINT GetItemState(int nItem, UINT nMask) const;
    BOOL SetItemState(int nItem, UINT nState, UINT nMask);
    BOOL SetItemState(int nItem, LVITEM* pItem);
    BOOL GetCheck(int nItem) const;
    BOOL SetCheck(int nItem, BOOL fCheck = TRUE);
    UINT GetSelectedCount() const;
    POSITION GetFirstSelectedItemPosition() const;
    int GetNextSelectedItem(POSITION& pos) const;
    int GetNextItem(int nItem, int nFlags) const;
    int FindItem(LVFINDINFO* pFindInfo, int nStart = -1) const;
    // Orders the rows by a comparison of their data (stable: rows that compare equal keep
    // their order)
    BOOL SortItems(PFNLVCOMPARE pfnCompare, DWORD_PTR dwData);

    // Geometry, hit tests and scrolling (client coordinates)
    BOOL GetItemRect(int nItem, LPRECT lpRect, UINT nCode) const;
    BOOL GetSubItemRect(int iItem, int iSubItem, int nArea, CRect& ref) const;
    int HitTest(CPoint pt, UINT* pFlags = nullptr) const;
    int HitTest(LVHITTESTINFO* pHitTestInfo) const;
    int SubItemHitTest(LPLVHITTESTINFO pInfo);
    BOOL EnsureVisible(int nItem, BOOL bPartialOK);
    int GetTopIndex() const;
    int GetCountPerPage() const;
    BOOL Scroll(CSize size);
    BOOL Update(int nItem);

    // Label editing (see the top of this file); the edit, or null when none was opened
    CEdit* EditLabel(int nItem, int nSubItem = 0);
    CEdit* GetEditControl() const;
    // Ends a running label edit (cancel: the text is not taken)
    void EndLabelEdit(BOOL bCancel);

    // Owner drawing (LVS_OWNERDRAWFIXED): the row and its height
    virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);
    virtual void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) {}
    // Asks MeasureItem again (as a window-position change makes the list view do)
    void RemeasureRows();

    // The list view's own handling of input and painting, which derived classes call where
    // they want the default
    void OnPaint() override;
    void OnLButtonDown(UINT nFlags, CPoint point) override;
    void OnLButtonUp(UINT nFlags, CPoint point) override;
    void OnLButtonDblClk(UINT nFlags, CPoint point) override;
    void OnRButtonDown(UINT nFlags, CPoint point) override;
    void OnRButtonUp(UINT nFlags, CPoint point) override;
    virtual void OnMButtonDown(UINT nFlags, CPoint point);
    virtual void OnMButtonDblClk(UINT nFlags, CPoint point);
    virtual void OnRButtonDblClk(UINT nFlags, CPoint point);
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    void OnContextMenu(CWnd* pWnd, CPoint pos) override;
    // Fills the client area with the list's background colour (each paint asks it first, as
    // WM_ERASEBKGND)
    BOOL OnEraseBkgnd(CDC* pDC) override;
    void OnSetFocus(CWnd* pOldWnd) override;
    void OnKillFocus(CWnd* pNewWnd) override;
    virtual void OnVScroll(UINT nSBCode, UINT nPos, CWnd* pScrollBar);
    // A notification of a child (the header) or reflected from this control; TRUE when
    // handled, with the result in *pResult
    virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    virtual BOOL OnNotifyReflect(NMHDR* pHeader, LRESULT* pResult) { return FALSE; }

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void PreSubclassWindow() override;

    QmListView* ListView() const;

protected:
    QWidget* CreateWidget(QWidget* parent, bool topLevel) override;
    QWidget* ChildParentWidget() const override;

private:
    friend class QmListView;
    friend class QmListClient;
    LRESULT Send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const
    {
        return const_cast<CListCtrl*>(this)->Dispatch(message, wParam, lParam);
    }
    LRESULT Notify(NMHDR* pHeader, UINT code);
    LRESULT NotifyItem(UINT code, int item, int subItem, UINT newState = 0, UINT oldState = 0, UINT changed = 0,
                       CPoint pt = CPoint(-1, -1));
    // Changes a row's state bits, with LVN_ITEMCHANGING (which may refuse) and LVN_ITEMCHANGED
    BOOL ChangeState(int item, UINT state, UINT mask);
    void SelectOnly(int item);
    void ClickRow(UINT nFlags, CPoint point, bool right);
    // NM_CLICK, NM_DBLCLK, NM_RCLICK, NM_RDBLCLK for the row and column under the point
    void NotifyActivate(UINT code, CPoint point, UINT nFlags);
    void MoveFocus(int item, UINT nFlags);
    void DrawReport(CDC* pDC, const CRect& area);
    void DrawRow(CDC* pDC, int row, const CRect& area, LRESULT paintAnswer);
    int CellLeftInset(int col) const;
};

// The list view of a dialog template ("SysListView32"), made by the dialog layer.
QWidget* QmCreateListViewWidget(DWORD style, QWidget* parent);
