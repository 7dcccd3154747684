// The report list behind its operations: cell colours in the custom draw, sorting by a
// clicked column, in-place editing, the keys and clicks, check modes, hiding and showing
// columns from the header's menu, and the answers to the column messages and header
// notifications.
#include "korvane/QZDrawHelper.h"
#include "lists/HMIProListCtrl.h"
#include "lists/ListSortKey.h"
#include "platform/gdiplus/CDC.h"
#include "platform/win/CMenu.h"

#include <QLineEdit>

#include <algorithm>
#include <cstdlib>

// ---- cell colours ---------------------------------------------------------------------------

LRESULT CHMIProListCtrl::OnCustomDraw(NMLVCUSTOMDRAW* cd)
{
    // The control reports rows, and then cells, because the earlier stage asked for it; without
    // these return values the cell stage would not be reached.
    switch (cd->nmcd.dwDrawStage) {
    case CDDS_PREPAINT:
        return CDRF_NOTIFYITEMDRAW;
    case CDDS_ITEMPREPAINT:
        if (m_bStripeRows)
            cd->clrText = 0x000000;
        return CDRF_NOTIFYSUBITEMDRAW;
    case CDDS_ITEMPREPAINT | CDDS_SUBITEM: {
        const int row = int(cd->nmcd.dwItemSpec);
        // Stripes take precedence over the colours stored in the row's record. Row 0 counts as
        // even.
        if (m_bStripeRows) {
            cd->clrTextBk = row % 2 == 0 ? m_crStripeEven : m_crStripeOdd;
        } else if (HMIProRowData* r = reinterpret_cast<HMIProRowData*>(cd->nmcd.lItemlParam)) {
            // The colour arrays may be shorter than the list has columns; a cell past their end
            // keeps the colours the control filled in.
            const size_t c = size_t(cd->iSubItem);
            if (c < r->arrTextColors.size())
                cd->clrText = r->arrTextColors[c];
            if (c < r->arrBackColors.size())
                cd->clrTextBk = r->arrBackColors[c];
        }
        return CDRF_DODEFAULT;
    }
    default:
        return CDRF_DODEFAULT;
    }
}

BOOL CHMIProListCtrl::OnNotifyReflect(NMHDR* h, LRESULT* pResult)
{
    switch (h->code) {
    case NM_CUSTOMDRAW:
        *pResult = OnCustomDraw(reinterpret_cast<NMLVCUSTOMDRAW*>(h));
        return TRUE;
    case LVN_COLUMNCLICK:
        OnColumnClick(reinterpret_cast<NMLISTVIEW*>(h)->iSubItem);
        *pResult = 0;
        return TRUE;
    default:
        return FALSE;
    }
}

// ---- sorting --------------------------------------------------------------------------------

void CHMIProListCtrl::ResetSortState()
{
    // No clicked column equals -1, so the next click on a heading sorts ascending. EndEdit calls
    // this after writing a cell, since the rows may no longer be in order.
    m_nSortColumn = -1;
    m_bSortAscending = TRUE;
}

void CHMIProListCtrl::OnColumnClick(int nCol)
{
    // A new column starts ascending and the same column turns round: clicks on 3, 3, 3 and 5 sort
    // ascending, descending, ascending, ascending.
    const BOOL ascending = nCol != m_nSortColumn || !m_bSortAscending;
    SortColumn(nCol, ascending);
}

namespace {

// What one sort knows of each row: its group (the separators before it), whether it is a
// separator itself, and its cell read once.
struct SortRow {
    int group = 0;
    bool separator = false;
    // Stays at its default for a separator, as the comparison settles separators before it looks
    // at keys.
    CListSortKey key;
};
struct SortContext {
    // Indexed by the row's position before the sort, which SortRange writes to nSortSlot, so the
    // lookup holds while rows move.
    std::vector<SortRow> rows;
    bool ascending = true;
    std::vector<HMIProRowData*> records;
};

// Receives the item data of two rows, which are their records. The group is compared first, so no
// row crosses a separator.
int CompareRowsOfSort(LPARAM a, LPARAM b, LPARAM data)
{
    auto* ctx = reinterpret_cast<SortContext*>(data);
    auto slot = [ctx](LPARAM p) {
        auto* rec = reinterpret_cast<HMIProRowData*>(p);
        return size_t(rec ? rec->nSortSlot : 0);
    };
    const SortRow& x = ctx->rows[slot(a)];
    const SortRow& y = ctx->rows[slot(b)];
    if (x.group != y.group)
        return x.group < y.group ? -1 : 1;
    if (x.separator != y.separator)
        return x.separator ? 1 : -1;  // a separator ends its group, whatever the direction
    if (x.separator)
        return 0;
    const int c = CompareSortKeys(x.key, y.key);
    // The direction turns just the comparison of cells; groups and separators have been decided
    // above and keep their order when descending.
    return ctx->ascending ? c : -c;
}

} // namespace

void CHMIProListCtrl::SortColumn(int nCol, BOOL bAscending)
{
    // An open edit is tied to a row number that the sort would make stale. It must also end before
    // the sort column is stored, because a written edit resets the sort state. The edit is
    // committed even when the column is then refused.
    EndEdit(TRUE);
    if (nCol < 0 || nCol >= GetColumnCount() || !IsHeaderClickable())
        return;
    m_nSortColumn = nCol;
    m_bSortAscending = bAscending;
    SortRange(0, RowCount() - 1);
    // Sent after the rows are in their final order, and also when there were too few rows to sort.
    if (CWnd* parent = GetParent())
        parent->SendMessage(WM_HMI_SORTED, WPARAM(nCol), LPARAM(bAscending));
}

void CHMIProListCtrl::SortRange(int nFirst, int nLast)
{
    // The rows are ordered by group and, inside a group, by their cells; separator rows keep
    // their places. Any order with the same final rows is the same sort, and each cell is read
    // once instead of at every comparison.
    if (nFirst < 0 || nLast >= RowCount() || nFirst >= nLast)
        return;
    SortContext ctx;
    ctx.ascending = m_bSortAscending;
    const int n = RowCount();
    ctx.rows.resize(size_t(n));
    int group = 0;
    for (int r = 0; r < n; ++r) {
        HMIProRowData* rec = GetRowRecord(r);
        if (!rec) {
            // a row the list did not make: give it a record so that it sorts with the others
            rec = NewRecord(0);
            CListCtrl::SetItemData(r, DWORD_PTR(rec));
        }
        // Needed on every row before SortItems starts, since the comparison finds a row's key
        // through it.
        rec->nSortSlot = r;
        const CString text = CListCtrl::GetItemText(r, m_nSortColumn);
        SortRow& row = ctx.rows[size_t(r)];
        row.separator = m_strGroupSeparator && text == *m_strGroupSeparator;
        // A separator takes the number of the group it closes, and counting goes on after it. With
        // --- as the separator, b, a, ---, d, c get groups 0, 0, 0, 1, 1 and sort to a, b, ---, c,
        // d, or descending to b, a, ---, d, c.
        row.group = group;
        if (row.separator)
            ++group;
        else
            row.key = CListSortKey::From(text);
    }
    CListCtrl::SortItems(&CompareRowsOfSort, DWORD_PTR(&ctx));
}

// ---- in-place editing -----------------------------------------------------------------------

BOOL CHMIProListCtrl::StartEdit(int nRow, int nCol)
{
    // The cell already being edited is refused too, so a repeated call does not reset what the
    // user has typed.
    if (!m_bEditEnabled || !IsValidRow(nRow) || nCol < 0 || nCol >= GetColumnCount() ||
        (nRow == m_nEditRow && nCol == m_nEditCol))
        return FALSE;
    m_bEditActive = TRUE;
    EndEdit(TRUE);
    // EndEdit clears this flag when it closes an earlier edit, so it is set again. It also sets
    // the edited cell to -1, which is why the new row and column are stored after it.
    m_bEditActive = TRUE;
    m_nEditRow = nRow;
    m_nEditCol = nCol;
    for (int i = FindNextSelectedRow(-1); i >= 0; i = FindNextSelectedRow(i))
        CListCtrl::SetItemState(i, 0, LVIS_SELECTED);
    CListCtrl::SetItemState(nRow, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    // The editor's alignment follows the column's heading
    int align = ES_LEFT;
    if (CHeaderCtrl* h = GetHeaderCtrl(); h && HasColumnHeader()) {
        HDITEM hi;
        hi.mask = HDI_FORMAT;
        if (h->GetItem(nCol, &hi))
            align = (hi.fmt & HDF_JUSTIFYMASK) == HDF_CENTER ? ES_CENTER
                    : (hi.fmt & HDF_JUSTIFYMASK) == HDF_RIGHT ? ES_RIGHT
                                                               : ES_LEFT;
    }
    // The alignment is part of the style given at creation, so another alignment needs a new
    // editor window. Otherwise the same editor serves one cell after another and is merely hidden
    // in between.
    if (align != m_nEditAlign || !m_pEdit->GetSafeHwnd()) {
        m_nEditAlign = align;
        if (m_pEdit->GetSafeHwnd())
            m_pEdit->DestroyWindow();
        m_pEdit = std::make_unique<CEdit>();
        if (!m_pEdit->Create(DWORD(align) | WS_CHILD | WS_BORDER | ES_AUTOHSCROLL | ES_NOHIDESEL, CRect(0, 0, 1, 1), this, 0)) {
            // Without an editor there must be no edited cell either, or later calls would take an
            // edit to be open.
            m_nEditRow = m_nEditCol = -1;
            m_bEditActive = FALSE;
            return FALSE;
        }
    }
    m_pEdit->SetFont(CListCtrl::GetFont() ? CListCtrl::GetFont() : &ListView()->listFont, FALSE);
    CRect cell;
    CListCtrl::GetSubItemRect(nRow, nCol, LVIR_LABEL, cell);
    // Moves the editor past the cell's image so that the image stays visible; column 0 is not
    // shifted.
    if (nCol > 0 && CListCtrl::GetImageList(LVSIL_SMALL) && GetItemImage(nRow, nCol) >= 0)
        cell.left += 16;
    m_pEdit->MoveWindow(&cell);
    m_pEdit->SetWindowText(CListCtrl::GetItemText(nRow, nCol));
    m_pEdit->ShowWindow(SW_SHOW);
    // The whole text is selected, so typing replaces it.
    m_pEdit->SetSel(0, -1);
    m_pEdit->SetFocus();
    return TRUE;
}

// The result says whether a changed text was written, not whether an edit was open: ending an edit
// with the text unchanged returns FALSE, writes nothing, keeps the sort state and sends the parent
// no message.
BOOL CHMIProListCtrl::EndEdit(BOOL bCommit)
{
    if (!IsEditing())
        return FALSE;
    m_bEditActive = FALSE;
    CString text;
    if (m_pEdit && m_pEdit->GetSafeHwnd())
        m_pEdit->GetWindowText(text);
    const int row = m_nEditRow, col = m_nEditCol;
    BOOL written = FALSE;
    if (bCommit && text != CListCtrl::GetItemText(row, col)) {
        CListCtrl::SetItemText(row, col, text);
        ResetSortState();
        written = TRUE;
        if (CWnd* parent = GetParent())
            parent->SendMessage(WM_HMI_EDIT_COMMITTED, WPARAM(row), LPARAM(col));
    }
    // Asked before hiding, because a hidden widget loses the focus. The list takes the focus back
    // just when the editor had it, so an edit that ends because the user went elsewhere does not
    // pull it back.
    const bool hadFocus = m_pEdit && m_pEdit->GetWidget() && m_pEdit->GetWidget()->hasFocus();
    if (m_pEdit && m_pEdit->GetSafeHwnd())
        m_pEdit->ShowWindow(SW_HIDE);
    m_nEditRow = m_nEditCol = -1;
    if (hadFocus)
        SetFocus();
    return written;
}

BOOL CHMIProListCtrl::PreTranslateMessage(MSG* pMsg)
{
    const HWND edit = m_pEdit ? m_pEdit->GetSafeHwnd() : nullptr;
    // A wheel turn or a press on the window's frame, such as a scroll bar, can move the cells away
    // from under the editor. The edit is dropped without writing, and the message then takes its
    // normal way.
    if (m_bEditActive && (pMsg->hwnd == m_hWnd || (edit && pMsg->hwnd == edit)) &&
        (pMsg->message == WM_NCLBUTTONDOWN || pMsg->message == WM_NCRBUTTONDOWN || pMsg->message == WM_MOUSEWHEEL))
        EndEdit(FALSE);
    if (pMsg->message != WM_KEYDOWN || (pMsg->hwnd != m_hWnd && (!edit || pMsg->hwnd != edit)))
        return CListCtrl::PreTranslateMessage(pMsg);
    if (IsEditing()) {
        // Copied because EndEdit sets both to -1 before the next cell is opened.
        const int row = m_nEditRow, col = m_nEditCol;
        switch (pMsg->wParam) {
        case VK_TAB:
            EndEdit(TRUE);
            // Wraps inside the row: with four columns, Tab in column 3 opens column 0 of the same
            // row.
            StartEdit(row, col + 1 < GetColumnCount() ? col + 1 : 0);
            return TRUE;
        case VK_RETURN:
            EndEdit(TRUE);
            return TRUE;
        case VK_ESCAPE:
            EndEdit(FALSE);
            return TRUE;
        case VK_UP:
            // In the first row the key falls through and the edit stays open; Down does the same
            // in the last row.
            if (row > 0) {
                EndEdit(TRUE);
                StartEdit(row - 1, col);
                EnsureVisible(row - 1, FALSE);
                return TRUE;
            }
            break;
        case VK_DOWN:
            if (row < RowCount() - 1) {
                EndEdit(TRUE);
                StartEdit(row + 1, col);
                EnsureVisible(row + 1, FALSE);
                return TRUE;
            }
            break;
        default:
            break;
        }
        // Keys not handled above go on to the editor as ordinary input, without the base class
        // seeing them here.
        return FALSE;
    }
    if (pMsg->wParam == VK_SPACE)
        return TRUE;  // the keyboard neither checks nor selects with the space bar
    return CListCtrl::PreTranslateMessage(pMsg);
}

// ---- mouse and check boxes ------------------------------------------------------------------

void CHMIProListCtrl::HandleMouseClick(UINT message, UINT nFlags, CPoint point, BOOL bMayEdit)
{
    int col = -1;
    const int row = SubItemHitTest(point, &col);
    // Read before the base handler runs, because that is what may toggle the box; the two states
    // are compared afterwards.
    const BOOL wasChecked = IsValidRow(row) && (GetRowFlags(row) & HMI_ROW_CHECKED);
    const BOOL wasEditing = IsEditing();
    EndEdit(TRUE);
    // Also the state before the click: the first click on a row selects it, and a further click on
    // it opens the editor.
    const BOOL wasSelectedAndFocused = bMayEdit && IsValidRow(row) && RowHasFlags(row, HMI_ROW_SELECTED | HMI_ROW_FOCUSED);
    HWND self = m_hWnd;
    switch (message) {
    case WM_LBUTTONDOWN: CListCtrl::OnLButtonDown(nFlags, point); break;
    case WM_LBUTTONDBLCLK: CListCtrl::OnLButtonDblClk(nFlags, point); break;
    case WM_MBUTTONDOWN: CListCtrl::OnMButtonDown(nFlags, point); break;
    case WM_MBUTTONDBLCLK: CListCtrl::OnMButtonDblClk(nFlags, point); break;
    case WM_RBUTTONDOWN: CListCtrl::OnRButtonDown(nFlags, point); break;
    case WM_RBUTTONDBLCLK: CListCtrl::OnRButtonDblClk(nFlags, point); break;
    default: break;
    }
    // The base handler can run code that destroys the list, so the handle was copied beforehand
    // and no member is touched once the window is gone.
    if (!IsWindow(self))
        return;
    const BOOL isChecked = IsValidRow(row) && (GetRowFlags(row) & HMI_ROW_CHECKED);
    OnCheckChanged(row, wasChecked, isChecked, message);
    // A click that toggled the box or closed another edit does not open a new one.
    if (bMayEdit && m_bEditEnabled && wasChecked == isChecked && !wasEditing && wasSelectedAndFocused && col >= 0)
        StartEdit(row, col);
}

// The left button is the one that may open the editor; the right and middle buttons pass FALSE.
void CHMIProListCtrl::OnLButtonDown(UINT nFlags, CPoint point) { HandleMouseClick(WM_LBUTTONDOWN, nFlags, point, TRUE); }
void CHMIProListCtrl::OnLButtonDblClk(UINT nFlags, CPoint point) { HandleMouseClick(WM_LBUTTONDBLCLK, nFlags, point, TRUE); }
void CHMIProListCtrl::OnRButtonDown(UINT nFlags, CPoint point) { HandleMouseClick(WM_RBUTTONDOWN, nFlags, point, FALSE); }
void CHMIProListCtrl::OnRButtonDblClk(UINT nFlags, CPoint point) { HandleMouseClick(WM_RBUTTONDBLCLK, nFlags, point, FALSE); }
void CHMIProListCtrl::OnMButtonDown(UINT nFlags, CPoint point) { HandleMouseClick(WM_MBUTTONDOWN, nFlags, point, FALSE); }
void CHMIProListCtrl::OnMButtonDblClk(UINT nFlags, CPoint point) { HandleMouseClick(WM_MBUTTONDBLCLK, nFlags, point, FALSE); }

BOOL CHMIProListCtrl::OnCheckChanged(int nRow, BOOL bWasChecked, BOOL bIsChecked, UINT message)
{
    // Compared as truth values, since a BOOL taken from a flag mask may be non-zero without being
    // 1.
    if (!IsValidRow(nRow) || m_nCheckMode == 0 || bool(bWasChecked) == bool(bIsChecked))
        return FALSE;
    // Mode 3 keeps the boxes fixed: the click is undone and the parent hears nothing.
    if (m_nCheckMode == 3) {
        CListCtrl::SetCheck(nRow, bWasChecked);
        return TRUE;
    }
    // Mode 2 allows one checked row. The loop clears the clicked row as well, so it is checked
    // again afterwards: with row 1 checked and 4 clicked, both are cleared and then 4 is set.
    // Unchecking the row leaves none checked.
    if (m_nCheckMode == 2 && bIsChecked) {
        for (int i = FindNextRow(HMI_ROW_CHECKED, -1); i >= 0; i = FindNextRow(HMI_ROW_CHECKED, i))
            CListCtrl::SetCheck(i, FALSE);
        CListCtrl::SetCheck(nRow, TRUE);
    }
    // The row becomes the sole selected one before the parent is told, so the parent finds the
    // selection already matching.
    for (int i = FindNextSelectedRow(-1); i >= 0; i = FindNextSelectedRow(i))
        CListCtrl::SetItemState(i, 0, LVIS_SELECTED);
    CListCtrl::SetItemState(nRow, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    if (CWnd* parent = GetParent())
        parent->SendMessage(WM_HMI_CHECK_CHANGED, WPARAM(nRow), LPARAM(message));
    return TRUE;
}

void CHMIProListCtrl::EnforceSingleCheck(int nRow)
{
    if (m_nCheckMode != 2)
        return;
    // A negative row means that the first checked row stays: with 2, 5 and 7 checked, 5 and 7 are
    // cleared.
    if (nRow < 0)
        nRow = FindNextRow(HMI_ROW_CHECKED, -1);
    if (nRow < 0)
        return;
    for (int i = FindNextRow(HMI_ROW_CHECKED, nRow); i >= 0; i = FindNextRow(HMI_ROW_CHECKED, i))
        CListCtrl::SetCheck(i, FALSE);
}

// ---- columns: visibility, menu, messages ----------------------------------------------------

BOOL CHMIProListCtrl::ShowColumn(int nCol, BOOL bShow)
{
    // Also guards the index into m_arrColumns below.
    if (!GetColumnInfo(nCol))
        return FALSE;
    HMIProColumnInfo& info = m_arrColumns[size_t(nCol)];
    SetRedraw(FALSE);
    const int n = GetColumnCount();
    std::vector<int> order(static_cast<size_t>(n));
    GetColumnOrderArray(order.data(), n);
    int p = int(std::find(order.begin(), order.end(), nCol) - order.begin());
    if (!bShow) {
        // Hidden columns gather at the front of the display order
        info.nSavedOrder = p;
        for (; p > 0; --p)
            std::swap(order[size_t(p)], order[size_t(p - 1)]);
    } else {
        // Back toward the place it had: past every column up to its old position, then only
        // past other hidden columns
        for (; p + 1 < n; ++p) {
            // Take the order 0, 1, 2, 3: hiding column 2 saves position 2 and gives 2, 0, 1, 3.
            // Showing it moves it past 0 and 1, back to position 2, where the visible column 3
            // stops it.
            const int next = order[size_t(p + 1)];
            if (p >= info.nSavedOrder && IsColumnVisible(next))
                break;
            std::swap(order[size_t(p)], order[size_t(p + 1)]);
        }
    }
    SetColumnOrderArray(n, order.data());
    if (bShow) {
        // The flag comes before the width because OnSetColumnWidthMsg refuses a width for a hidden
        // column. Hiding goes the other way round for the same reason: first width 0, then the
        // flag.
        info.bVisible = 1;
        SetColumnWidth(nCol, info.nSavedWidth);
    } else {
        const int width = GetColumnWidth(nCol);
        SetColumnWidth(nCol, 0);
        info.bVisible = 0;
        info.nSavedWidth = width;
    }
    SetRedraw(TRUE);
    Invalidate(FALSE);
    return TRUE;
}

// First in display order, not by index; the result is a column index, or -1 when no column is
// visible.
int CHMIProListCtrl::GetFirstVisibleColumn() const
{
    const int n = GetColumnCount();
    std::vector<int> order(static_cast<size_t>(std::max(0, n)));
    if (n > 0)
        GetColumnOrderArray(order.data(), n);
    for (int c : order)
        if (IsColumnVisible(c))
            return c;
    return -1;
}

// Writes the indices in display order in the form SetHiddenColumnsText reads: with columns 2 and 0
// hidden and standing in that order, the text is 2@0. Nothing hidden gives an empty text.
CString CHMIProListCtrl::GetHiddenColumnsText() const
{
    const int n = GetColumnCount();
    std::vector<int> order(static_cast<size_t>(std::max(0, n)));
    if (n > 0)
        GetColumnOrderArray(order.data(), n);
    CString out;
    for (int c : order)
        if (!IsColumnVisible(c)) {
            if (!out.IsEmpty())
                out += "@";
            CString t;
            t.Format("%u", UINT(c));
            out += t;
        }
    return out;
}

void CHMIProListCtrl::SetHiddenColumnsText(LPCTSTR lpszText)
{
    const CString text = lpszText ? lpszText : "";
    // The text can hide columns but not show them, so an empty one leaves the list as it is.
    if (text.IsEmpty())
        return;
    CStringArray parts;
    // When the split gives no parts, the whole text counts as a single index.
    if (QZStringToStringArray(text, "@", parts) == 0)
        parts.push_back(text);
    for (const CString& piece : parts) {
        const int c = QZPString(piece).GetInt();
        if (c >= 0)
            ShowColumn(c, FALSE);
    }
}

void CHMIProListCtrl::OnContextMenu(CWnd*, CPoint point)
{
    if (point.x == -1 && point.y == -1)
        return;  // asked from the keyboard
    CHeaderCtrl* h = GetHeaderCtrl();
    if (!h)
        return;
    // The click arrives in screen coordinates. The copy is converted for the test against the
    // header, while the menu needs the original point.
    CPoint local = point;
    h->ScreenToClient(&local);
    CRect rc;
    h->GetClientRect(&rc);
    if (!rc.PtInRect(local))
        return;
    CMenu menu;
    menu.CreatePopupMenu();
    // The column index doubles as the command number, which OnCommand uses to toggle that column.
    for (int c = 0; c < GetColumnCount(); ++c)
        menu.AppendMenu(MF_STRING | (IsColumnVisible(c) ? MF_CHECKED : MF_UNCHECKED), UINT_PTR(c),
                        GetColumnHeading(c).Left(255));
    menu.TrackPopupMenu(TPM_LEFTALIGN, point.x, point.y, this);
}

BOOL CHMIProListCtrl::OnCommand(WPARAM wParam, LPARAM)
{
    if (HIWORD(wParam) != 0)
        return TRUE;  // a notification of a child (the editor)
    const UINT id = LOWORD(wParam);
    switch (id) {
    case 33023:
    case 41375:
    case 41376:
    case 41377:
    case 41378:
        return TRUE;
    default:
        // Any other number is taken for a column index from the header's menu; one that has no
        // column ends in ShowColumn, which changes nothing.
        ShowColumn(int(id), !IsColumnVisible(int(id)));
        return TRUE;
    }
}

// Columns are caught at message level so that m_arrColumns keeps one record per column, whichever
// call sent the message.
LRESULT CHMIProListCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case LVM_DELETECOLUMN: return OnDeleteColumnMsg(wParam, lParam);
    case LVM_INSERTCOLUMN: return OnInsertColumnMsg(wParam, lParam);
    case LVM_SETCOLUMNWIDTH: return OnSetColumnWidthMsg(wParam, lParam);
    default: return CListCtrl::WindowProc(message, wParam, lParam);
    }
}

LRESULT CHMIProListCtrl::OnSetColumnWidthMsg(WPARAM wParam, LPARAM lParam)
{
    if (!IsColumnVisible(int(wParam)))
        return 0;
    return CListCtrl::WindowProc(LVM_SETCOLUMNWIDTH, wParam, lParam);
}

LRESULT CHMIProListCtrl::OnInsertColumnMsg(WPARAM wParam, LPARAM lParam)
{
    const LRESULT got = CListCtrl::WindowProc(LVM_INSERTCOLUMN, wParam, lParam);
    // The control goes first, because its result is the index at which the record belongs. A
    // record is added just when there are fewer records than columns, so one that is already there
    // is not doubled, and the position is limited to the end of the array.
    if (got >= 0 && int(m_arrColumns.size()) < GetColumnCount())
        m_arrColumns.insert(m_arrColumns.begin() + std::min(size_t(got), m_arrColumns.size()), HMIProColumnInfo{});
    return got;
}

LRESULT CHMIProListCtrl::OnDeleteColumnMsg(WPARAM wParam, LPARAM lParam)
{
    const LRESULT ok = CListCtrl::WindowProc(LVM_DELETECOLUMN, wParam, lParam);
    // The record goes after the control has removed the column; a refused deletion leaves both in
    // step.
    if (ok && size_t(wParam) < m_arrColumns.size())
        m_arrColumns.erase(m_arrColumns.begin() + long(wParam));
    return ok;
}

BOOL CHMIProListCtrl::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    auto* nm = reinterpret_cast<NMHEADER*>(lParam);
    switch (nm ? nm->hdr.code : 0) {
    case HDN_BEGINTRACK:
    case HDN_BEGINTRACKW: return OnHeaderBeginTrack(nm, pResult);
    case HDN_ENDDRAG: return OnHeaderEndDrag(nm, pResult);
    case HDN_DIVIDERDBLCLICK:
    case HDN_DIVIDERDBLCLICKW: return OnHeaderDividerDblClk(nm, pResult);
    default: return CListCtrl::OnNotify(wParam, lParam, pResult);
    }
}

// A result of 1 stops the tracking, so a hidden column cannot be pulled open by its divider.
BOOL CHMIProListCtrl::OnHeaderBeginTrack(NMHEADER* pHeader, LRESULT* pResult)
{
    *pResult = IsColumnVisible(pHeader->iItem) ? 0 : 1;
    return TRUE;
}

BOOL CHMIProListCtrl::OnHeaderEndDrag(NMHEADER* pHeader, LRESULT* pResult)
{
    if (pHeader->pitem && (pHeader->pitem->mask & HDI_ORDER)) {
        const int n = GetColumnCount();
        std::vector<int> order(static_cast<size_t>(n));
        GetColumnOrderArray(order.data(), n);
        // Hidden columns stand at the front of the order, and a dropped column must not land among
        // them: with two hidden, a drop at position 0 is moved to 2.
        int firstVisible = 0;
        while (firstVisible < n && !IsColumnVisible(order[size_t(firstVisible)]))
            ++firstVisible;
        if (pHeader->pitem->iOrder < firstVisible)
            pHeader->pitem->iOrder = firstVisible;
    }
    *pResult = 0;
    return TRUE;
}

BOOL CHMIProListCtrl::OnHeaderDividerDblClk(NMHEADER* pHeader, LRESULT* pResult)
{
    SetAutoColumnWidth(pHeader->iItem, FALSE);
    *pResult = 0;
    return TRUE;
}

void CHMIProListCtrl::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    constexpr UINT kNumpadPlus = 0x6B;
    if (nChar == kNumpadPlus && (GetKeyState(VK_CONTROL) & 0x8000)) {
        // -1 sizes every column, and the key is not passed on to the base class.
        SetAutoColumnWidth(-1, FALSE);
        return;
    }
    CListCtrl::OnKeyDown(nChar, nRepCnt, nFlags);
}

void CHMIProListCtrl::SetAutoColumnWidth(int nCol, BOOL bUseHeader)
{
    if (nCol == -1) {
        for (int c = 0; c < GetColumnCount(); ++c)
            SetAutoColumnWidth(c, bUseHeader);
        return;
    }
    // A hidden column's width request is refused by OnSetColumnWidthMsg
    SetColumnWidth(nCol, bUseHeader ? LVSCW_AUTOSIZE_USEHEADER : LVSCW_AUTOSIZE);
}

// Takes a display position, unlike SetAutoColumnWidth, which takes a column index; a negative
// position means the whole row of columns.
void CHMIProListCtrl::AutoSizeColumn(int nPos)
{
    const int n = GetColumnCount();
    if (n <= 0)
        return;
    SetRedraw(FALSE);
    std::vector<int> order(static_cast<size_t>(n));
    GetColumnOrderArray(order.data(), n);
    // Serves just to measure headings in the header's own font.
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CHeaderCtrl* h = GetHeaderCtrl();
    CFont* font = h ? h->GetFont() : nullptr;
    CFont* old = font ? dc.SelectObject(font) : nullptr;
    // A position past the end gives an empty range: with 4 columns and position 9 the loop would
    // run from 9 to 3, so nothing is sized.
    const int from = nPos < 0 ? 0 : nPos, to = nPos < 0 ? n - 1 : std::min(nPos, n - 1);
    for (int pos = from; pos <= to; ++pos) {
        const int col = order[size_t(pos)];
        // The column is first fitted to its cells so that this width can be read back, then set
        // for good. Cells of 40 and a heading of 55 + 12 = 67 give 67; the result stays between 10
        // and 500. A hidden column refuses both requests and remains at its width.
        SetColumnWidth(col, LVSCW_AUTOSIZE);
        const int cells = GetColumnWidth(col);
        const int heading = dc.GetTextExtent(GetColumnHeading(col)).cx + 12;
        SetColumnWidth(col, std::clamp(std::max(cells, heading), 10, 500));
    }
    if (old)
        dc.SelectObject(old);
    SetRedraw(TRUE);
    Invalidate();
}
