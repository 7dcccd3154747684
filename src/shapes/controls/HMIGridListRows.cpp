// The grid list's rows: the wrapping of their data while the list is sortable, sorting,
// selection, label editing, the sub-item text with its notifications, and the messages and
// notifications the list takes before the platform does.
#include "shapes/controls/HMIGridList.h"

#include "lists/ListSortKey.h"
#include "lists/ListTrace.h"
#include "platform/win/MessageBox.h"

#include <algorithm>
#include <memory>
#include <unordered_map>

namespace {

// The platform's own handling of a list message, past the list's translations
LRESULT Raw(const CHMIGridList* list, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The qualified call skips WindowProc, so RowRequest does not see the message and lParam is
    // the value as stored: the record pointer while the rows are wrapped. Sent as an ordinary
    // message, LVM_GETITEM would come back with the caller's dwData instead.
    return const_cast<CHMIGridList*>(list)->CListCtrl::DefWindowProc(message, wParam, lParam);
}

// The notifications that carry a row's record while the data is wrapped
bool CarriesRow(UINT code)
{
    // A code added here must arrive with an NMLISTVIEW, because OnNotifyReflect casts the header
    // to that and follows its lParam as a record pointer.
    return code == LVN_ITEMCHANGING || code == LVN_ITEMCHANGED || code == LVN_INSERTITEM || code == LVN_DELETEITEM ||
           code == LVN_BEGINDRAG || code == LVN_BEGINRDRAG;
}

// The ones that reach the parent unchanged, but not while the wrapping changes
bool PassesOn(UINT code)
{
    return code == LVN_DELETEALLITEMS || code == LVN_KEYDOWN || code == UINT(-150) || code == UINT(-151);
}

}  // namespace

// ---- row data -----------------------------------------------------------------------------

BOOL CHMIGridList::SetExtendedDataState(int nState)
{
    // The states form a ring: kPlain, kWrapping, kWrapped, kUnwrapping and back to kPlain. Asking
    // for the present state succeeds; a jump such as kPlain to kWrapped returns FALSE and changes
    // nothing. During the two in-between states some rows hold plain values and others records,
    // which is why OnNotifyReflect holds row notifications back then.
    const int from = m_eUseExtendedData;
    const bool next = (from == kPlain && nState == kWrapping) || (from == kWrapping && nState == kWrapped) ||
                      (from == kWrapped && nState == kUnwrapping) || (from == kUnwrapping && nState == kPlain);
    if (nState != from && !next)
        return FALSE;
    m_eUseExtendedData = nState;
    return TRUE;
}

// Gives the stored lParam untranslated: a record pointer in kWrapped, the caller's own value in
// kPlain. A row that cannot be read gives 0 as well, so 0 does not tell a missing row from one
// without data.
DWORD_PTR CHMIGridList::GetRawItemData(int nItem) const
{
    LVITEM item;
    item.mask = LVIF_PARAM;
    item.iItem = nItem;
    return Raw(this, LVM_GETITEM, 0, LPARAM(&item)) ? DWORD_PTR(item.lParam) : 0;
}

// Overwrites the stored value without freeing a record that was there. The row takes the new
// record over only if the call succeeds, so the caller must keep ownership until it sees TRUE.
BOOL CHMIGridList::SetRawItemData(int nItem, GridItemRecord* pRecord)
{
    LVITEM item;
    item.mask = LVIF_PARAM;
    item.iItem = nItem;
    item.lParam = LPARAM(pRecord);
    return BOOL(Raw(this, LVM_SETITEM, 0, LPARAM(&item)));
}

// Compares stored values, starting from the first row (-1). While the rows are wrapped the
// argument must therefore be a record pointer, not the caller's item data; the LVM_FINDITEM case
// of RowRequest is the search by item data.
int CHMIGridList::FindItemByRawData(DWORD_PTR dwRaw) const
{
    LVFINDINFO find;
    find.flags = LVFI_PARAM;
    find.lParam = LPARAM(dwRaw);
    return int(Raw(this, LVM_FINDITEM, WPARAM(-1), LPARAM(&find)));
}

// Outside kWrapped an lParam may be a number of the caller's, and using it as a pointer would read
// arbitrary memory; null is returned instead.
GridItemRecord* CHMIGridList::RecordOf(int nItem) const
{
    return m_eUseExtendedData == kWrapped ? reinterpret_cast<GridItemRecord*>(GetRawItemData(nItem)) : nullptr;
}

void CHMIGridList::EnableExtendedData()
{
    if (m_eUseExtendedData != kPlain)
        return;
    // The state changes before the first row is touched, so that notifications raised by the
    // writes below are held back.
    SetExtendedDataState(kWrapping);
    for (int r = 0; r < GetItemCount(); ++r) {
        auto record = std::make_unique<GridItemRecord>();
        // The old value must be read before the pointer replaces it: a row holding 7 ends up with
        // a pointer to a record whose dwData is 7.
        record->dwData = GetRawItemData(r);
        // From here the row owns the record; DisableExtendedData or the LVM_DELETEITEM case frees
        // it.
        if (SetRawItemData(r, record.get()))
            record.release();
    }
    SetExtendedDataState(kWrapped);
}

void CHMIGridList::DisableExtendedData()
{
    if (m_eUseExtendedData != kWrapped)
        return;
    SetExtendedDataState(kUnwrapping);
    for (int r = 0; r < GetItemCount(); ++r) {
        // Takes the record back from the row. It is freed at the end of this pass, after its value
        // has been written into the row again; a row without a record gets 0.
        std::unique_ptr<GridItemRecord> record(reinterpret_cast<GridItemRecord*>(GetRawItemData(r)));
        LVITEM item;
        item.mask = LVIF_PARAM;
        item.iItem = r;
        item.lParam = record ? LPARAM(record->dwData) : 0;
        Raw(this, LVM_SETITEM, 0, LPARAM(&item));
    }
    SetExtendedDataState(kPlain);
}

LRESULT CHMIGridList::RowRequest(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Read once on entry, so a case that changes the state on its way still acts on what held when
    // the message came. Cases that break out hand the message to the platform unchanged.
    const bool wrapped = m_eUseExtendedData == kWrapped;
    switch (message) {
    case LVM_INSERTITEM: {
        const auto* asked = reinterpret_cast<const LVITEM*>(lParam);
        if (!asked)
            break;
        // The caller's LVITEM is const and stays as it was; the record pointer and the state bits
        // go into this copy only.
        LVITEM item = *asked;
        std::unique_ptr<GridItemRecord> record;
        if (wrapped) {
            // Without LVIF_PARAM the caller's lParam may never have been set, so it counts as 0.
            // The flag is added because the row needs its record even when the caller brings no
            // data.
            if (!(item.mask & LVIF_PARAM)) {
                item.lParam = 0;
                item.mask |= LVIF_PARAM;
            }
            record = std::make_unique<GridItemRecord>();
            record->dwData = DWORD_PTR(item.lParam);
            item.lParam = LPARAM(record.get());
        }
        // A new row of a checkable list starts unchecked unless it brings a state image
        if (m_bCheckable && !((item.mask & LVIF_STATE) && (item.stateMask & LVIS_STATEIMAGEMASK))) {
            // Other state bits the caller asked for survive: LVIS_SELECTED alone (2 in state and
            // mask) becomes state 0x1002 with mask 0xF002. In the other branch the caller's state
            // fields were not announced as valid, so they are cleared before use.
            if (item.mask & LVIF_STATE) {
                item.state &= ~LVIS_STATEIMAGEMASK;
            } else {
                item.state = item.stateMask = 0;
                item.mask |= LVIF_STATE;
            }
            item.state |= INDEXTOSTATEIMAGEMASK(1);
            item.stateMask |= LVIS_STATEIMAGEMASK;
        }
        const LRESULT at = CListCtrl::WindowProc(message, wParam, LPARAM(&item));
        // A negative index means no row was made, and the unique_ptr then frees the record. The
        // record is complete before the call, because LVN_INSERTITEM arrives during it and is
        // unwrapped through it.
        if (at >= 0)
            record.release();
        return at;
    }
    case LVM_GETITEM: {
        // The platform fills the structure first; then the record pointer in it is exchanged for
        // the caller's value. Without this step callers would be given the internal pointer as
        // item data.
        const LRESULT ok = CListCtrl::WindowProc(message, wParam, lParam);
        auto* item = reinterpret_cast<LVITEM*>(lParam);
        if (ok && wrapped && item && (item->mask & LVIF_PARAM) && item->lParam)
            item->lParam = LPARAM(reinterpret_cast<GridItemRecord*>(item->lParam)->dwData);
        return ok;
    }
    case LVM_SETITEM: {
        const auto* asked = reinterpret_cast<const LVITEM*>(lParam);
        if (!wrapped || !asked || !(asked->mask & LVIF_PARAM))
            break;
        // The new value goes into the row's existing record and LVIF_PARAM is dropped from the
        // copy. Left in, it would make the platform overwrite the pointer, and the record would be
        // lost. Text, image or state in the same request still go through.
        if (GridItemRecord* record = RecordOf(asked->iItem))
            record->dwData = DWORD_PTR(asked->lParam);
        LVITEM item = *asked;
        item.mask &= ~LVIF_PARAM;
        return CListCtrl::WindowProc(message, wParam, LPARAM(&item));
    }
    case LVM_FINDITEM: {
        const auto* find = reinterpret_cast<const LVFINDINFO*>(lParam);
        if (m_eUseExtendedData == kPlain || !find || !(find->flags & LVFI_PARAM))
            break;
        // The platform would compare record pointers, so the rows are walked here. wParam is the
        // row to start after: 4 begins at row 5, -1 or less at row 0. The search does not continue
        // from the top once it reaches the end.
        for (int r = std::max(-1, int(wParam)) + 1; r < GetItemCount(); ++r)
            if (const auto* record = reinterpret_cast<const GridItemRecord*>(GetRawItemData(r));
                record && LPARAM(record->dwData) == find->lParam)
                return r;
        return -1;
    }
    case LVM_DELETEITEM: {
        const int row = int(wParam);
        SetFocus();  // ends a label edit
        // Scrolled to the bottom, the page moves up a row first, so that no empty band is left
        if (GetTopIndex() > 0 && GetTopIndex() + GetCountPerPage() >= GetItemCount()) {
            // With 20 rows, 8 to a page and row 12 on top, 12 + 8 >= 20 holds, and the list moves
            // up by the height of row 0, taken as the height of one row.
            CRect rc;
            if (GetItemRect(0, &rc, LVIR_BOUNDS))
                Scroll(CSize(0, -rc.Height()));
        }
        // The pointer has to be fetched while the row still exists but freed only after the call,
        // since the LVN_DELETEITEM raised during it reads the record. If the platform refuses the
        // deletion, the row keeps its record.
        GridItemRecord* record = IsValidItem(row) ? RecordOf(row) : nullptr;
        const LRESULT ok = CListCtrl::WindowProc(message, wParam, lParam);
        if (ok)
            delete record;
        return ok;
    }
    case LVM_DELETEALLITEMS: {
        SetFocus();
        if (!wrapped)
            break;
        // Unwrapping first frees the records, and the notifications of the deletion carry the
        // callers' plain values. EnableExtendedData then restores kWrapped for rows added later;
        // if the deletion was refused, it wraps the remaining rows again.
        DisableExtendedData();
        const LRESULT ok = CListCtrl::WindowProc(message, wParam, lParam);
        EnableExtendedData();
        return ok;
    }
    default: break;
    }
    return CListCtrl::WindowProc(message, wParam, lParam);
}

// ---- sorting ------------------------------------------------------------------------------

BOOL CHMIGridList::SetSortable(BOOL bSortable)
{
    // A sortable list stays wrapped between sorts. Both calls return at once when there is nothing
    // to change, so setting the same value twice does no work on the rows.
    if (bSortable) {
        EnableExtendedData();
    } else {
        DisableExtendedData();
        // No column counts as sorted any more, so the next header click after the list is made
        // sortable again sorts ascending.
        m_nSortColumn = -1;
    }
    m_bSortable = bSortable;
    return TRUE;
}

int CHMIGridList::CompareItemTexts(LPARAM lParam1, LPARAM lParam2, LPARAM lParamSort)
{
    // The platform calls this for pairs of rows during SortItems. The first two arguments are the
    // rows' stored values, hence records and not row numbers; the third is the GridSortInfo of
    // SortColumn.
    const auto* info = reinterpret_cast<const GridSortInfo*>(lParamSort);
    if (!info || !info->pList)
        return 0;
    int c = 0;
    if (info->pKeys) {
        // The keys of the sort, each cell read once
        auto key = [info](LPARAM lp) {
            const auto* r = reinterpret_cast<const GridItemRecord*>(lp);
            // The index is ordered by record address, which this binary search relies on. A record
            // that is not in it yields null, and the pair then compares as equal.
            const auto it = std::lower_bound(info->pKeys->begin(), info->pKeys->end(), r,
                                             [](const auto& e, const GridItemRecord* p) { return e.first < p; });
            return it != info->pKeys->end() && it->first == r ? it->second : nullptr;
        };
        const CListSortKey *a = key(lParam1), *b = key(lParam2);
        c = a && b ? CompareSortKeys(*a, *b) : 0;
    } else {
        // Without prepared keys each record is first traced back to its row by a search through
        // the list, and the texts are read anew for every comparison; case is ignored.
        const int r1 = info->pList->FindItemByRawData(DWORD_PTR(lParam1));
        const int r2 = info->pList->FindItemByRawData(DWORD_PTR(lParam2));
        c = info->pList->GetItemText(r1, info->nColumn).CompareNoCase(info->pList->GetItemText(r2, info->nColumn));
    }
    // Descending order only flips the sign, so equal rows stay equal in both directions.
    return info->bAscending ? c : -c;
}

BOOL CHMIGridList::SortColumn(int nColumn, BOOL bAscending)
{
    // The other overload takes the direction from this member, so it must be stored before the
    // call; it also remains in force for later sorts.
    m_bSortAscending = bAscending;
    return SortColumn(nColumn);
}

BOOL CHMIGridList::SortColumn(int nColumn)
{
    if (nColumn < 0 || nColumn >= GetColumnCount())
        return FALSE;
    // The comparison maps records back to rows: a list that is not sortable is wrapped for the
    // sort alone
    const bool wrapHere = m_eUseExtendedData == kPlain;
    if (wrapHere)
        EnableExtendedData();
    // The info, the keys and the index live on this stack frame. That suffices because SortItems
    // returns only when the sort is over.
    GridSortInfo info{this, nColumn, m_bSortAscending, nullptr};
    std::vector<CListSortKey> keys;
    std::vector<std::pair<const GridItemRecord*, const CListSortKey*>> index;
    // Only the built-in comparison is given keys; another function set in m_pfnCompare finds pKeys
    // null. Reading the texts beforehand costs one read per row instead of two per comparison.
    if (m_pfnCompare == &CompareItemTexts) {
        const int n = GetItemCount();
        keys.reserve(size_t(n));
        for (int r = 0; r < n; ++r)
            keys.push_back(CListSortKey::From(GetItemText(r, nColumn)));
        // Pointers into keys are taken in a second pass, when the vector no longer grows; an
        // element added later could move the others and leave the pointers dangling.
        for (int r = 0; r < n; ++r)
            index.emplace_back(reinterpret_cast<const GridItemRecord*>(GetRawItemData(r)), &keys[size_t(r)]);
        std::sort(index.begin(), index.end());
        info.pKeys = &index;
    }
    // Each row takes its record along when it moves, so unwrapping afterwards gives every row its
    // own value back.
    const BOOL ok = SortItems(m_pfnCompare, DWORD_PTR(&info));
    if (wrapHere)
        DisableExtendedData();
    // A failed sort leaves the old column in place, and with it the direction the next header
    // click will choose.
    if (ok)
        m_nSortColumn = nColumn;
    return ok;
}

// ---- editing ------------------------------------------------------------------------------

void CHMIGridList::SetEditable(BOOL bEditable, int nColumn)
{
    if (!(GetStyle() & LVS_EDITLABELS))
        ModifyStyle(0, LVS_EDITLABELS);
    // New flags start at 0. With four columns, nColumn 2 changes only the third flag, while -1
    // sets all four. The window style is added when missing but not removed when bEditable is
    // FALSE.
    m_rgbEditable.resize(size_t(std::max(0, GetColumnCount())), 0);
    for (int c = 0; c < int(m_rgbEditable.size()); ++c)
        if (nColumn == -1 || c == nColumn)
            m_rgbEditable[size_t(c)] = bEditable ? 1 : 0;
}

BOOL CHMIGridList::IsColumnEditable(int nColumn) const
{
    // A column beyond the end of the vector counts as not editable, as on a list where SetEditable
    // has not been called.
    return nColumn >= 0 && nColumn < int(m_rgbEditable.size()) && m_rgbEditable[size_t(nColumn)] != 0;
}

int CHMIGridList::FirstEditableColumn() const
{
    for (int c = 0; c < int(m_rgbEditable.size()); ++c)
        if (m_rgbEditable[size_t(c)])
            return c;
    return -1;
}

CEdit* CHMIGridList::EditLabel(int nItem, int nSubItem)
{
    if (nSubItem == -1)
        nSubItem = FirstEditableColumn();
    if (nSubItem < 0) {
        ListTrace("CHMIGridList::EditLabel : No editable column is found, ignoring edit request\n");
        return nullptr;
    }
    // The start of the edit is recorded like a click in the cell's corner. A cell with an empty
    // rectangle leaves the earlier position standing.
    const CRect cell = GetRectFromSubItem(nItem, nSubItem, TRUE);
    if (!cell.IsRectEmpty())
        m_lastClickPos = cell.TopLeft();
    // The edit and its end notification keep the column asked for
    m_nEditSubItem = nSubItem;
    SetFocus();
    return CListCtrl::EditLabel(nItem, nSubItem);
}

BOOL CHMIGridList::PostEditLabel(int nItem, int nSubItem)
{
    // The column is settled now, with the flags of this moment, while the edit itself waits until
    // the message is taken from the queue. TRUE therefore says only that the request was posted.
    if (nSubItem == -1)
        nSubItem = FirstEditableColumn();
    if (nSubItem < 0) {
        ListTrace("CHMIGridList::PostEditLabel : No editable column is found, ignoring edit request\n");
        return FALSE;
    }
    return PostMessage(LVM_EDITLABEL, WPARAM(nItem), LPARAM(nSubItem));
}

void CHMIGridList::GetNextEditCell(int nRowStep, int nColStep, int& nItem, int& nSubItem) const
{
    const int rows = GetItemCount(), cols = GetColumnCount();
    // Only the sign of a step counts; the move is one row, and it goes round the ends. In a list
    // of 5 rows, down from row 4 gives 0 and up from row 0 gives 4.
    if (nRowStep != 0 && rows > 0) {
        int r = nItem + (nRowStep > 0 ? 1 : -1);
        if (r < 0)
            r = rows - 1;
        else if (r >= rows)
            r = 0;
        if (r != nItem)
            nItem = r;
    }
    if (nColStep == 0 || cols <= 0)
        return;
    // Columns that are not editable are skipped. With 4 columns, 0 and 2 editable, and the edit in
    // column 2, a step forward finds nothing at 3, starts again at 0 and gives 0. If no other
    // editable column turns up, nSubItem is left as it came.
    const int step = nColStep > 0 ? 1 : -1;
    for (int c = nSubItem + step; c >= 0 && c < cols; c += step)
        if (IsColumnEditable(c)) {
            nSubItem = c;
            return;
        }
    // Round the row from its other end, as far as the column the edit is reported in
    for (int c = step > 0 ? 0 : cols - 1; c >= 0 && c < cols && c != m_nEditSubItem; c += step)
        if (IsColumnEditable(c)) {
            nSubItem = c;
            return;
        }
}

void CHMIGridList::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    // Escape, Enter and Backspace keep their platform handling; other characters open an edit when
    // m_bEditOnChar is set.
    if (!m_bEditOnChar || nChar == 27 || nChar == 13 || nChar == 8) {
        CListCtrl::OnChar(nChar, nRepCnt, nFlags);
        return;
    }
    const int focused = GetFocusedItem();
    if (focused < 0)
        return;  // no row to edit: the character is dropped
    CEdit* edit = EditLabel(focused, -1);
    if (!edit) {
        MessageBeep(UINT(-1));
        return;
    }
    // The character replaces the label's old text, and the caret is put behind it so that the next
    // one typed follows on.
    const char typed[2] = {char(nChar), 0};
    edit->SetWindowText(typed);
    edit->SetSel(1, 1);
}

// ---- rows and selection -------------------------------------------------------------------

BOOL CHMIGridList::SelectItem(int nItem, BOOL bSelect)
{
    // For all rows the loop ends at the first refusal, and the rows before it keep their new
    // state.
    if (nItem == -1) {
        for (int r = 0; r < GetItemCount(); ++r)
            if (!SetItemState(r, bSelect ? LVIS_SELECTED : 0, LVIS_SELECTED))
                return FALSE;
        return TRUE;
    }
    return SetItemState(nItem, bSelect ? LVIS_SELECTED : 0, LVIS_SELECTED);
}

BOOL CHMIGridList::SetItemFocus(int nItem, BOOL bFocus)
{
    if (nItem == -1)
        nItem = GetFocusedItem();
    return IsValidItem(nItem) && SetItemState(nItem, bFocus ? LVIS_FOCUSED : 0, LVIS_FOCUSED);
}

int CHMIGridList::FindSelectedItemFrom(int nStart) const
{
    // A negative start counts as 0. The start row itself is included, so a caller looking for the
    // next one passes the last hit plus 1.
    for (int r = std::max(0, nStart); r < GetItemCount(); ++r)
        if (GetItemState(r, LVIS_SELECTED) & LVIS_SELECTED)
            return r;
    return -1;
}

int CHMIGridList::CountSelectedItems() const
{
    int n = 0;
    for (int r = 0; r < GetItemCount(); ++r)
        n += (GetItemState(r, LVIS_SELECTED) & LVIS_SELECTED) != 0;
    return n;
}

BOOL CHMIGridList::SetMultipleSelection(BOOL bMultiple)
{
    // Surplus selections are cleared before the style changes. With rows 2, 5 and 9 selected, 2
    // stays, the search from 3 clears 5 and the one from 6 clears 9. The test on first keeps the
    // loop from running when nothing is selected.
    if (!bMultiple && IsMultipleSelection()) {
        const int first = GetFirstSelectedItem();
        for (int r = FindSelectedItemFrom(first + 1); first >= 0 && r >= 0; r = FindSelectedItemFrom(r + 1))
            SelectItem(r, FALSE);
    }
    ModifyStyle(bMultiple ? LVS_SINGLESEL : 0, bMultiple ? 0 : LVS_SINGLESEL);
    return TRUE;
}

BOOL CHMIGridList::SetItemText(int nItem, int nSubItem, LPCTSTR lpszText)
{
    // The label in column 0 goes straight to the base class; the two notifications built below are
    // for the other columns.
    if (nSubItem <= 0)
        return CListCtrl::SetItemText(nItem, nSubItem, lpszText);
    CWnd* parent = GetParent();
    // The notification is sent, not posted, because the parent's answer is needed at once. Without
    // a parent the answer is 0, which permits the change.
    auto tell = [&](UINT code) -> LRESULT {
        NMLISTVIEW nm;
        nm.hdr.hwndFrom = m_hWnd;
        nm.hdr.idFrom = UINT_PTR(GetDlgCtrlID());
        nm.hdr.code = code;
        nm.iItem = nItem;
        nm.iSubItem = nSubItem;
        nm.uChanged = LVIF_TEXT;
        nm.lParam = LPARAM(GetItemData(nItem));
        return parent ? parent->SendMessage(WM_NOTIFY, WPARAM(nm.hdr.idFrom), LPARAM(&nm)) : 0;
    };
    // Any answer other than 0 forbids the change: the text stays and LVN_ITEMCHANGED is not sent.
    if (tell(LVN_ITEMCHANGING) != 0)
        return FALSE;
    if (!CListCtrl::SetItemText(nItem, nSubItem, lpszText))
        return FALSE;
    tell(LVN_ITEMCHANGED);
    return TRUE;
}

BOOL CHMIGridList::IsLastRowVisible() const
{
    // With 20 rows and 8 to a page this becomes true at top row 12, since 20 <= 12 + 8; an empty
    // list gives TRUE.
    return GetItemCount() <= GetTopIndex() + GetCountPerPage();
}

// ---- messages and notifications -----------------------------------------------------------

BOOL CHMIGridList::OnNotifyReflect(NMHDR* pHeader, LRESULT* pResult)
{
    // TRUE ends the notification here, FALSE lets the parent receive the same header, including
    // any change made to it below.
    const UINT code = pHeader->code;
    if (code == NM_CUSTOMDRAW) {
        *pResult = CustomDraw(reinterpret_cast<NMLVCUSTOMDRAW*>(pHeader));
        return TRUE;  // the parent is not asked
    }
    const bool changing = m_eUseExtendedData == kWrapping || m_eUseExtendedData == kUnwrapping;
    if (CarriesRow(code) || PassesOn(code)) {
        if (changing) {
            *pResult = 0;
            return TRUE;  // no notification while the wrapping changes
        }
        auto* nm = reinterpret_cast<NMLISTVIEW*>(pHeader);
        // The parent must see the value it gave the row, not the record. The exchange is made in
        // the header itself; an lParam of 0 has no record behind it and stays.
        if (CarriesRow(code) && m_eUseExtendedData == kWrapped && nm->lParam)
            nm->lParam = LPARAM(reinterpret_cast<const GridItemRecord*>(nm->lParam)->dwData);
        return FALSE;
    }
    switch (code) {
    case LVN_COLUMNCLICK: {
        if (!m_bSortable)
            return FALSE;  // the parent has it
        const int col = reinterpret_cast<NMLISTVIEW*>(pHeader)->iSubItem;
        // A click on a new column sorts ascending, and each further click on the same one reverses
        // the direction.
        SortColumn(col, col != m_nSortColumn ? TRUE : !m_bSortAscending);
        *pResult = 0;
        return TRUE;
    }
    case LVN_ENDLABELEDIT:
        // The edit's column is written into the notification before the parent gets it, so that
        // the parent knows which cell the new text belongs to.
        reinterpret_cast<NMLVDISPINFO*>(pHeader)->item.iSubItem = m_nEditSubItem;
        return FALSE;
    default: return FALSE;
    }
}

LRESULT CHMIGridList::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Everything that could expose or damage the record pointers is diverted here, ahead of the
    // platform, whether a member function or a plain SendMessage sent it.
    switch (message) {
    case LVM_INSERTITEM:
    case LVM_GETITEM:
    case LVM_SETITEM:
    case LVM_FINDITEM:
    case LVM_DELETEITEM:
    case LVM_DELETEALLITEMS:
        return RowRequest(message, wParam, lParam);
    default: break;
    }
    // The platform acts first because its result decides what follows: the index of the new
    // column, or whether one was removed. A new column starts not editable and pushes the later
    // flags along; a refused request leaves the flags alone.
    const LRESULT r = CListCtrl::WindowProc(message, wParam, lParam);
    // Each column has its editable flag, kept in step with the columns
    if (message == LVM_INSERTCOLUMN && int(r) >= 0)
        m_rgbEditable.insert(m_rgbEditable.begin() + std::min<size_t>(size_t(r), m_rgbEditable.size()), 0);
    else if (message == LVM_DELETECOLUMN && r && size_t(wParam) < m_rgbEditable.size())
        m_rgbEditable.erase(m_rgbEditable.begin() + int(wParam));
    if ((message == LVM_INSERTCOLUMN || message == LVM_DELETECOLUMN) && m_hWnd)
        Invalidate();
    return r;
}

void CHMIGridList::Dump(std::ostream& dc) const
{
    CListCtrl::Dump(dc);
    dc << "\nm_bLastRowWasVisible: " << m_bLastRowWasVisible << "\nm_bInitialized: " << m_bInitialized
       << "\nm_bSortable: " << m_bSortable << "\nm_bCheckable: " << m_bCheckable << "\nm_nCheckStyle: " << m_nCheckStyle
       << "\nm_bEditOnChar: " << m_bEditOnChar << "\nm_bShowSelection: " << m_bShowSelection
       << "\nm_eUseExtendedData: " << m_eUseExtendedData << "\nm_nNumOfCols: " << GetColumnCount()
       << "\nm_nImageColumn: " << m_nImageColumn << "\nm_bGridLines: " << m_bGridLines
       << "\nm_bHorizontalGridLines: " << m_bHorizontalGridLines << "\nm_bVerticalGridLines: " << m_bVerticalGridLines
       << "\nm_SelectedRect: " << m_SelectedRect.left << "," << m_SelectedRect.top << "," << m_SelectedRect.right << ","
       << m_SelectedRect.bottom << "\nm_lastClickPos: " << m_lastClickPos.x << "," << m_lastClickPos.y
       << "\nm_nEditSubItem: " << m_nEditSubItem << "\nm_bSortAscending: " << m_bSortAscending
       << "\nm_nSortColumn: " << m_nSortColumn << "\nm_nListEditXOffset: " << m_nListEditXOffset
       << "\nm_nListEditYOffset: " << m_nListEditYOffset << "\nm_nListEditCYOffset: " << m_nListEditCYOffset
       << "\nm_nListEditCXOffset: " << m_nListEditCXOffset;
}
