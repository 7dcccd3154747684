// The report list's records, columns, rows, texts, colours, selection and images. Sorting,
// editing, clicks, the header menu and the column messages are in HMIProListBehaviour.cpp.
#include "lists/HMIProListCtrl.h"

#include "korvane/QZDrawHelper.h"
#include "lists/HMIProListColSetDlg.h"
#include "lists/ListTrace.h"
#include "platform/gdiplus/SysColors.h"
#include "platform/win/Res.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

IMPLEMENT_DYNAMIC(CHMIProListCtrl, CListCtrl)

CHMIProListCtrl::CHMIProListCtrl() : m_pEdit(std::make_unique<CEdit>()) {}

// After OnDestroy the set is already empty, so this loop frees only the records of a list whose
// window did not go through it.
CHMIProListCtrl::~CHMIProListCtrl()
{
    for (HMIProRowData* r : m_arrRows)
        delete r;
    m_arrRows.clear();
}

// A row's lParam points to the record made here, and the caller's own value sits inside it as
// dwUserData. m_arrRows owns the record from the insert on, whether or not a row refers to it yet.
HMIProRowData* CHMIProListCtrl::NewRecord(DWORD_PTR dwUserData)
{
    auto* r = new HMIProRowData;
    r->dwUserData = dwUserData;
    const size_t cols = size_t(std::max(0, GetColumnCount()));
    r->arrTextColors.assign(cols, GetSysColor(COLOR_WINDOWTEXT));
    r->arrBackColors.assign(cols, GetSysColor(COLOR_WINDOW));
    m_arrRows.insert(r);
    return r;
}

void CHMIProListCtrl::FreeRecord(HMIProRowData* pRecord)
{
    if (!pRecord)
        return;
    // The delete hangs on the pointer being in m_arrRows, so a record that was already released is
    // ignored rather than freed twice.
    if (m_arrRows.erase(pRecord) != 0)
        delete pRecord;
}

HMIProRowData* CHMIProListCtrl::GetRowRecord(int nItem) const
{
    if (!IsValidRow(nItem))
        return nullptr;
    // This must be the base class's GetItemData, which gives the raw lParam. The override in this
    // class returns the caller's value and itself calls GetRowRecord, so using it here would
    // recurse without end.
    return reinterpret_cast<HMIProRowData*>(CListCtrl::GetItemData(nItem));
}

// ---- creation and styles -------------------------------------------------------------------

BOOL CHMIProListCtrl::Create(DWORD dwStyle, const RECT* pRect, CWnd* pParentWnd, UINT nID)
{
    if (!pParentWnd)
        return FALSE;
    CRect rc;
    if (pRect)
        rc = *pRect;
    else
        pParentWnd->GetClientRect(&rc);
    // The fixed styles are added after the removed ones are masked out, so they hold whatever the
    // caller passes. PreCreateWindow applies the same rule to windows that are not made through
    // this method.
    dwStyle = (dwStyle & ~HMI_LIST_REMOVED_STYLES) | HMI_LIST_FIXED_STYLES;
    return CListCtrl::Create(dwStyle, rc, pParentWnd, nID);
}

BOOL CHMIProListCtrl::PreCreateWindow(CREATESTRUCT& cs)
{
    cs.style = LONG((DWORD(cs.style) & ~HMI_LIST_REMOVED_STYLES) | HMI_LIST_FIXED_STYLES);
    return CListCtrl::PreCreateWindow(cs);
}

int CHMIProListCtrl::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CListCtrl::OnCreate(lpCreateStruct) == -1)
        return -1;
    ApplyFixedStyles();
    // Reads the current extended style and sets it again through this class's own method, which
    // adds the bits the list relies on.
    SetExtendedStyle(CListCtrl::GetExtendedStyle());
    return 0;
}

void CHMIProListCtrl::ApplyFixedStyles()
{
    CListCtrl::ModifyStyle(HMI_LIST_REMOVED_STYLES, HMI_LIST_FIXED_STYLES);
}

void CHMIProListCtrl::PreSubclassWindow()
{
    CListCtrl::PreSubclassWindow();
    // A window made by Create has its styles already; one attached later gets them here
    if (!(GetStyle() & LVS_REPORT) || (GetStyle() & HMI_LIST_REMOVED_STYLES) ||
        (GetStyle() & HMI_LIST_FIXED_STYLES) != HMI_LIST_FIXED_STYLES) {
        ApplyFixedStyles();
    }
    // The base version is called because this class's SetExtendedStyle would add its own bits
    // again; this one really clears the style before the defaults go in.
    CListCtrl::SetExtendedStyle(0);
    SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_HEADERDRAGDROP | LVS_EX_GRIDLINES);
    // The "Explorer" visual theme: visual styles are not part of this platform, so the list
    // keeps the classic look, as where the theme library is missing.
}

// The edit window goes first, then the records, then the items whose lParam pointed to them, so no
// item is left with a pointer to freed memory when the base class takes over.
void CHMIProListCtrl::OnDestroy()
{
    if (m_pEdit && m_pEdit->GetSafeHwnd())
        m_pEdit->DestroyWindow();
    for (HMIProRowData* r : m_arrRows)
        delete r;
    m_arrRows.clear();
    if (QmListView* v = ListView())
        v->items.clear();
    m_imageList.DeleteImageList();
    m_headerImageList.DeleteImageList();
    CListCtrl::OnDestroy();
}

void CHMIProListCtrl::SubclassHeader()
{
    // The flag keeps the header from being subclassed twice. If no header is found or the
    // subclassing fails it stays false, and a later call tries again.
    if (m_bHeaderSubclassed)
        return;
    if (HWND h = GetHeaderCtrlHandle())
        m_bHeaderSubclassed = m_header.SubclassWindow(h);
}

HWND CHMIProListCtrl::GetHeaderCtrlHandle() const
{
    // The header is looked up as the child with control id 0. Its runtime class is checked as
    // well, so another kind of child with that id is not taken for it.
    CWnd* child = GetDlgItem(0);
    if (!child || !child->IsKindOf(RUNTIME_CLASS(CHeaderCtrl))) {
        ListTrace("CListCtrl::GetHeaderCtrlHandle : No child window found\n");
        return nullptr;
    }
    return child->m_hWnd;
}

// Full row selection and subitem images cannot be switched off through this method: even a call
// with 0 leaves both on. The images set by SetItemImage on columns after the first depend on the
// second.
DWORD CHMIProListCtrl::SetExtendedStyle(DWORD dwNewStyle)
{
    return CListCtrl::SetExtendedStyle(dwNewStyle | LVS_EX_FULLROWSELECT | LVS_EX_SUBITEMIMAGES);
}

BOOL CHMIProListCtrl::ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags)
{
    // Fixed styles are taken out of the remove mask and removed styles out of the add mask, then
    // both rules are applied again, so even a call with two zeros restores them.
    return CListCtrl::ModifyStyle((dwRemove & ~HMI_LIST_FIXED_STYLES) | HMI_LIST_REMOVED_STYLES,
                                  (dwAdd & ~HMI_LIST_REMOVED_STYLES) | HMI_LIST_FIXED_STYLES, nFlags);
}

BOOL CHMIProListCtrl::ModifyStyleEx(DWORD dwRemove, DWORD dwAdd, UINT nFlags)
{
    // The bits of 0x22 are handled like the fixed styles: a request to remove them is dropped and
    // they are added on each call.
    return CListCtrl::ModifyStyleEx(dwRemove & ~0x22u, dwAdd | 0x22u, nFlags);
}

void CHMIProListCtrl::SetMultiSel(BOOL bMultiple)
{
    if (!bMultiple) {
        // Rows after the first selected one are deselected before LVS_SINGLESEL goes on, so the
        // list does not enter single selection with several rows selected. With nothing selected
        // first is -1 and the loop does not run.
        const int first = GetCurSel();
        for (int i = first + 1; first >= 0 && i < RowCount(); ++i)
            if (IsItemSelected(i))
                CListCtrl::SetItemState(i, 0, LVIS_SELECTED);
        CListCtrl::ModifyStyle(0, LVS_SINGLESEL);
    } else {
        CListCtrl::ModifyStyle(LVS_SINGLESEL, 0);
    }
}

BOOL CHMIProListCtrl::IsMultiSel() const { return !(GetStyle() & LVS_SINGLESEL); }

void CHMIProListCtrl::SetShowSelAlways(BOOL bShow)
{
    // Both sides are turned into bool because the style test yields the bit's value, not 1;
    // compared as numbers, a set style and TRUE would differ. An unchanged setting costs no
    // repaint.
    if (bool(GetStyle() & LVS_SHOWSELALWAYS) == bool(bShow))
        return;
    CListCtrl::ModifyStyle(bShow ? 0 : LVS_SHOWSELALWAYS, bShow ? LVS_SHOWSELALWAYS : 0);
    Invalidate();
}

BOOL CHMIProListCtrl::IsShowSelAlways() const { return (GetStyle() & LVS_SHOWSELALWAYS) != 0; }

void CHMIProListCtrl::SetGridLines(BOOL bOn)
{
    const DWORD ex = CListCtrl::GetExtendedStyle();
    SetExtendedStyle(bOn ? (ex | LVS_EX_GRIDLINES) : (ex & ~LVS_EX_GRIDLINES));
}

void CHMIProListCtrl::SetCheckMode(int nMode)
{
    // Modes outside 0 to 3 are pulled to the nearest end, so 7 becomes 3 and -2 becomes 0. Mode 0
    // is the one without check boxes.
    m_nCheckMode = std::clamp(nMode, 0, 3);
    const DWORD ex = CListCtrl::GetExtendedStyle();
    if (m_nCheckMode == 0) {
        SetExtendedStyle(ex & ~LVS_EX_CHECKBOXES);
        return;
    }
    SetExtendedStyle(ex | LVS_EX_CHECKBOXES);
    // Rows may carry checks from before the mode changed, so the rule is applied at once. The -1
    // says that no particular row was just checked.
    EnforceSingleCheck(-1);
}

void CHMIProListCtrl::EnableEdit(BOOL bEnable)
{
    // The edit is ended while m_bEditEnabled is still set, because IsEditing answers false as soon
    // as the flag is down, even with a cell open.
    if (!bEnable)
        EndEdit(TRUE);
    m_bEditEnabled = bEnable;
}

BOOL CHMIProListCtrl::IsEditing() const
{
    // The stored cell is checked against the present row and column counts, so a cell that has
    // dropped out of range does not count as being edited.
    return m_bEditEnabled && IsValidRow(m_nEditRow) && m_nEditCol >= 0 && m_nEditCol < GetColumnCount();
}

BOOL CHMIProListCtrl::HasColumnHeader() const { return !(GetStyle() & LVS_NOCOLUMNHEADER); }

BOOL CHMIProListCtrl::IsHeaderClickable() const
{
    CHeaderCtrl* h = GetHeaderCtrl();
    return HasColumnHeader() && h && (h->GetStyle() & HDS_BUTTONS);
}

void CHMIProListCtrl::SetHeaderClickable(BOOL bClickable)
{
    CHeaderCtrl* h = GetHeaderCtrl();
    if (!h)
        return;
    h->ModifyStyle(bClickable ? 0 : HDS_BUTTONS, bClickable ? HDS_BUTTONS : 0);
    if (!bClickable)
        ResetSortState();
    h->Invalidate();
}

void CHMIProListCtrl::FitToParent()
{
    if (CWnd* p = GetParent()) {
        CRect rc;
        // The parent's client rectangle starts at 0, 0, which is also the coordinate system
        // MoveWindow uses for a child, so it needs no conversion.
        p->GetClientRect(&rc);
        MoveWindow(&rc);
    }
}

void CHMIProListCtrl::SetStripeRows(BOOL bStripe)
{
    m_bStripeRows = bStripe;
    Invalidate();
}

// ---- columns --------------------------------------------------------------------------------

int CHMIProListCtrl::InsertColumn(int nCol, LPCTSTR lpszHeading, int nFormat, int nWidth, int nSubItem)
{
    // m_nEditCol is a column index, so an open edit is ended before the insertion can make that
    // index mean another column.
    EndEdit(TRUE);
    const int got = CListCtrl::InsertColumn(nCol, lpszHeading, nFormat, nWidth, nSubItem);
    if (got >= 0)
        for (HMIProRowData* r : m_arrRows) {
            // The colour arrays are indexed by column and must gain an entry where the column went
            // in, or the colours to its right would land on the wrong cells: after an insert at 1,
            // the colour from 1 belongs at 2. The index is limited to the array's size because a
            // record may hold fewer colours than there are columns.
            const size_t at = std::min(size_t(got), r->arrTextColors.size());
            r->arrTextColors.insert(r->arrTextColors.begin() + long(at), GetSysColor(COLOR_WINDOWTEXT));
            r->arrBackColors.insert(r->arrBackColors.begin() + long(at), GetSysColor(COLOR_WINDOW));
        }
    return got;
}

int CHMIProListCtrl::InsertColumnStruct(int nCol, const LVCOLUMN* pColumn)
{
    if (!pColumn)
        return -1;
    EndEdit(TRUE);
    const int got = CListCtrl::InsertColumn(nCol, pColumn);
    // Keeps the records' colours in step with the columns, as InsertColumn does; the index used is
    // the one the list view returned, which may differ from nCol.
    if (got >= 0)
        for (HMIProRowData* r : m_arrRows) {
            const size_t at = std::min(size_t(got), r->arrTextColors.size());
            r->arrTextColors.insert(r->arrTextColors.begin() + long(at), GetSysColor(COLOR_WINDOWTEXT));
            r->arrBackColors.insert(r->arrBackColors.begin() + long(at), GetSysColor(COLOR_WINDOW));
        }
    return got;
}

BOOL CHMIProListCtrl::DeleteColumn(int nCol)
{
    EndEdit(TRUE);
    if (!CListCtrl::DeleteColumn(nCol))
        return FALSE;
    // The colours are removed only after the list view has dropped the column, so a refused delete
    // leaves the records matching the columns. A record whose array is too short for nCol has
    // nothing to remove.
    for (HMIProRowData* r : m_arrRows) {
        if (size_t(nCol) < r->arrTextColors.size())
            r->arrTextColors.erase(r->arrTextColors.begin() + nCol);
        if (size_t(nCol) < r->arrBackColors.size())
            r->arrBackColors.erase(r->arrBackColors.begin() + nCol);
    }
    return TRUE;
}

void CHMIProListCtrl::DeleteAllColumns()
{
    // Column 0 is deleted again and again as the rest move down. The break matters: if a delete is
    // refused the count no longer falls and the loop would not end.
    while (GetColumnCount() > 0)
        if (!DeleteColumn(0))
            break;
}

int CHMIProListCtrl::AppendColumn(LPCTSTR lpszHeading, int nWidth, int nFormat)
{
    if ((GetStyle() & LVS_TYPEMASK) != LVS_REPORT || !GetHeaderCtrl())
        return -1;
    const int n = GetColumnCount();
    // A width of -1 copies the last column's width; the first column, with nothing to copy from,
    // gets 100.
    if (nWidth == -1)
        nWidth = n > 0 ? GetColumnWidth(n - 1) : 100;
    return InsertColumn(n, lpszHeading, nFormat, nWidth, n);
}

BOOL CHMIProListCtrl::InsertColumns(int nCount, const int* pWidths, const LPCTSTR* pHeadings)
{
    // Columns go in at 0, 1, 2 and so on, ahead of those already there. On failure the ones
    // inserted so far stay, so FALSE does not mean the list is unchanged.
    for (int i = 0; i < nCount; ++i)
        if (InsertColumn(i, pHeadings ? pHeadings[i] : "", LVCFMT_LEFT, pWidths ? pWidths[i] : 100, i) < 0)
            return FALSE;
    return TRUE;
}

BOOL CHMIProListCtrl::InsertColumnsFromStrings(int nCount, const int* pWidths, const UINT* pStringIds)
{
    for (int i = 0; i < nCount; ++i) {
        // A string id that is not found gives an empty heading instead of stopping the loop, so
        // the column count still comes out as asked.
        const CString heading = pStringIds ? res::FindString(pStringIds[i]).value_or(CString()) : CString();
        if (InsertColumn(i, heading, LVCFMT_LEFT, pWidths ? pWidths[i] : 100, i) < 0)
            return FALSE;
    }
    return TRUE;
}

BOOL CHMIProListCtrl::SetColumns(LPCTSTR lpszSpec)
{
    // Rows go before columns, so DeleteColumn has no records left to adjust. Both are gone before
    // the text is read: a null or empty specification leaves a list without columns and returns
    // FALSE.
    DeleteAllItems(HMI_ROW_ANY);
    DeleteAllColumns();
    const CString spec = lpszSpec ? lpszSpec : "";
    // Entries at ";", fields at ","; empty ones are dropped, fields keep their blanks
    auto split = [](const CString& text, char sep) {
        std::vector<CString> parts;
        int start = 0;
        // The loop runs one step past the last character so that the end of the text closes the
        // last part as a separator would. For "A;;B" it cuts A at 1, finds nothing between 1 and
        // 2, and cuts B at 4.
        for (int i = 0; i <= text.GetLength(); ++i)
            if (i == text.GetLength() || text[i] == sep) {
                if (i > start)
                    parts.push_back(text.Mid(start, i - start));
                start = i + 1;
            }
        return parts;
    };
    BOOL any = FALSE;
    for (const CString& entry : split(spec, ';')) {
        const std::vector<CString> fields = split(entry, ',');
        if (fields.empty())
            continue;
        // The fields are heading, width and alignment, where 1 centres, 2 aligns right and
        // anything else left: "Name,120;Qty,60,2" gives a left column of 120 and a right-aligned
        // one of 60. Because empty fields are dropped, "Name,,2" is read as a width of 2, not as
        // an alignment.
        const int width = fields.size() > 1 ? std::atoi(fields[1]) : 100;
        const int align = fields.size() > 2 ? std::atoi(fields[2]) : 0;
        const int fmt = align == 1 ? LVCFMT_CENTER : align == 2 ? LVCFMT_RIGHT : LVCFMT_LEFT;
        if (AppendColumn(fields[0], width, fmt) >= 0)
            any = TRUE;
    }
    return any;
}

// Without a header the count is 0, so loops over the columns simply do nothing.
int CHMIProListCtrl::GetColumnCount() const
{
    CHeaderCtrl* h = GetHeaderCtrl();
    return h ? h->GetItemCount() : 0;
}

const HMIProColumnInfo* CHMIProListCtrl::GetColumnInfo(int nCol) const
{
    // The result points into m_arrColumns itself and is not a copy; an index out of range gives
    // null, which IsColumnVisible reports as not visible.
    return nCol >= 0 && nCol < int(m_arrColumns.size()) ? &m_arrColumns[size_t(nCol)] : nullptr;
}

BOOL CHMIProListCtrl::IsColumnVisible(int nCol) const
{
    const HMIProColumnInfo* info = GetColumnInfo(nCol);
    return info && info->bVisible;
}

int CHMIProListCtrl::FindColumnByHeading(LPCTSTR lpszHeading) const
{
    CString want = lpszHeading ? lpszHeading : "";
    want.Trim();
    // The search runs from the last column to the first, so of several equal headings the one with
    // the highest index is found. Blanks at the ends and case do not count.
    for (int c = GetColumnCount() - 1; c >= 0; --c) {
        CString h = GetColumnHeading(c);
        h.Trim();
        if (h.CompareNoCase(want) == 0)
            return c;
    }
    return -1;
}

CString CHMIProListCtrl::GetColumnHeading(int nCol) const
{
    CHeaderCtrl* h = GetHeaderCtrl();
    if (!HasColumnHeader() || !h)
        return CString();
    // The buffer holds 255 characters and the closing zero, so a longer heading comes back cut.
    char buf[256] = {};
    HDITEM hi;
    hi.mask = HDI_TEXT;
    hi.pszText = buf;
    hi.cchTextMax = 256;
    return h->GetItem(nCol, &hi) ? CString(buf) : CString();
}

void CHMIProListCtrl::SetColumnHeading(int nCol, LPCTSTR lpszHeading)
{
    CHeaderCtrl* h = GetHeaderCtrl();
    if (!HasColumnHeader() || !h)
        return;
    HDITEM hi;
    hi.mask = HDI_TEXT;
    // The cast is needed only because HDITEM uses one non-const pointer for reading and writing;
    // setting an item does not write through it.
    hi.pszText = const_cast<LPTSTR>(lpszHeading ? lpszHeading : "");
    h->SetItem(nCol, &hi);
}

void CHMIProListCtrl::SetColumnImage(int nCol, int nImage, BOOL bLeft)
{
    CHeaderCtrl* h = GetHeaderCtrl();
    if (!h)
        return;
    // An image index means nothing to a header without an image list, so it borrows the list's
    // small images unless it has its own.
    if (!h->GetImageList())
        h->SetImageList(CListCtrl::GetImageList(LVSIL_SMALL));
    HDITEM hi;
    hi.mask = HDI_FORMAT;
    // The present format is read first because fmt is written back whole; starting from an empty
    // one would lose the heading's alignment and its text flag.
    h->GetItem(nCol, &hi);
    hi.mask = HDI_IMAGE | HDI_FORMAT;
    hi.iImage = nImage;
    hi.fmt |= HDF_IMAGE;
    if (bLeft)
        hi.fmt &= ~HDF_BITMAP_ON_RIGHT;
    else
        hi.fmt |= HDF_BITMAP_ON_RIGHT;
    h->SetItem(nCol, &hi);
}

int CHMIProListCtrl::GetColumnImage(int nCol) const
{
    CHeaderCtrl* h = GetHeaderCtrl();
    HDITEM hi;
    hi.mask = HDI_IMAGE;
    return h && h->GetItem(nCol, &hi) ? hi.iImage : -1;
}

void CHMIProListCtrl::SetHeaderImageList(CImageList* pImageList)
{
    if (CHeaderCtrl* h = GetHeaderCtrl())
        h->SetImageList(pImageList);
}

void CHMIProListCtrl::LoadHeaderImageList(UINT nBitmapID, COLORREF crMask)
{
    m_headerImageList.Create(nBitmapID, 16, 4, crMask);
    // The header is handed the member's own list, which therefore has to live as long as the
    // header uses it; OnDestroy deletes it.
    SetHeaderImageList(&m_headerImageList);
}

void CHMIProListCtrl::FitColumnsToClient()
{
    const int n = GetColumnCount();
    if (n <= 0)
        return;
    CRect rc;
    GetClientRect(&rc);
    // The last column takes the remainder so the widths add up exactly: 320 pixels over three
    // columns give 106, 106 and 108.
    const int each = rc.Width() / n, rest = rc.Width() % n;
    for (int c = 0; c < n; ++c)
        SetColumnWidth(c, c == n - 1 ? each + rest : each);
}

void CHMIProListCtrl::ShowColumnDialog()
{
    CHMIProListColSetDlg dlg(this);
    for (int c = GetColumnCount() - 1; c >= 0; --c) {
        CString heading = GetColumnHeading(c).Left(255);
        (IsColumnVisible(c) ? dlg.m_arrShown : dlg.m_arrHidden).push_back({DWORD_PTR(c), heading});
    }
    if (dlg.DoModal() != IDOK)
        return;
    for (const auto& e : dlg.m_arrShown) {
        // The dialog's answer is matched back to the columns by heading, through
        // FindColumnByHeading, and not by the number stored in the entry. ShowColumn is called
        // only where the visibility differs.
        const int c = FindColumnByHeading(e.second);
        if (c >= 0 && !IsColumnVisible(c))
            ShowColumn(c, TRUE);
    }
    for (const auto& e : dlg.m_arrHidden) {
        const int c = FindColumnByHeading(e.second);
        if (c >= 0 && IsColumnVisible(c))
            ShowColumn(c, FALSE);
    }
}

// ---- rows -----------------------------------------------------------------------------------

int CHMIProListCtrl::InsertItemFull(UINT nMask, int nItem, LPCTSTR lpszItem, UINT nState, UINT nStateMask, int nImage,
                                    DWORD_PTR dwData)
{
    EndEdit(TRUE);
    // The other insert methods all end here. The record comes first because its address goes into
    // the row's lParam; the caller's dwData is kept in the record, and only if LVIF_PARAM says it
    // was given.
    HMIProRowData* rec = NewRecord((nMask & LVIF_PARAM) ? dwData : 0);
    LVITEM it;
    // LVIF_PARAM is added whatever the caller asked for, since a row without its record pointer
    // would have no colours and no user data.
    it.mask = nMask | LVIF_PARAM;
    it.iItem = nItem;
    it.pszText = const_cast<LPTSTR>(lpszItem);
    it.state = nState;
    it.stateMask = nStateMask;
    it.iImage = nImage;
    it.lParam = LPARAM(rec);
    const int got = CListCtrl::InsertItem(&it);
    // No row took the record over, so it is released here; otherwise it would stay in m_arrRows
    // until the whole list is emptied.
    if (got < 0) {
        FreeRecord(rec);
        return -1;
    }
    // The new row stands where the caller put it, which need not fit the sorted order, so the list
    // no longer counts as sorted.
    ResetSortState();
    return got;
}

int CHMIProListCtrl::InsertItem(int nItem, LPCTSTR lpszItem)
{
    return InsertItemFull(LVIF_TEXT, nItem, lpszItem, 0, 0, 0, 0);
}

int CHMIProListCtrl::InsertItemImage(int nItem, LPCTSTR lpszItem, int nImage)
{
    return InsertItemFull(LVIF_TEXT | LVIF_IMAGE, nItem, lpszItem, 0, 0, nImage, 0);
}

int CHMIProListCtrl::InsertItemStruct(const LVITEM* p)
{
    if (!p)
        return -1;
    return InsertItemFull(p->mask, p->iItem, p->pszText, p->state, p->stateMask, p->iImage,
                          (p->mask & LVIF_PARAM) ? DWORD_PTR(p->lParam) : 0);
}

int CHMIProListCtrl::InsertRow(int nItem, LPCTSTR lpszItem, const int* pImage)
{
    if (nItem < 0)
        return -1;
    // A null pImage stands for image 0, not for a row without an image.
    return InsertItemImage(nItem, lpszItem, pImage ? *pImage : 0);
}

int CHMIProListCtrl::InsertRowTexts(int nItem, LPCTSTR lpszFirst, ...)
{
    const int row = InsertItem(nItem, lpszFirst);
    if (row < 0)
        return row;
    va_list ap;
    va_start(ap, lpszFirst);
    // Reads one text per column after the first and stops early at a null. With four columns, pass
    // three more texts, or fewer followed by a null pointer; otherwise va_arg reads arguments that
    // were not passed. Each must be a plain LPCTSTR, as nothing converts a variadic argument.
    for (int c = 1; c < GetColumnCount(); ++c) {
        LPCTSTR t = va_arg(ap, LPCTSTR);
        if (!t)
            break;
        SetItemText(row, c, t);
    }
    va_end(ap);
    return row;
}

BOOL CHMIProListCtrl::DeleteItem(int nItem, BOOL bSelectNext)
{
    if (IsEditing())
        EndEdit(nItem != m_nEditRow);
    if (!IsValidRow(nItem))
        return FALSE;
    LockWindowUpdate();
    // The next row is selected while it is still at nItem + 1; its selection then moves down with
    // it to nItem.
    if (bSelectNext && nItem + 1 < RowCount())
        SetCurSel(nItem + 1, TRUE);
    // The record is fetched before the delete, because afterwards nItem names the following row.
    // It is freed only on success, since a row that stayed would still point to it.
    HMIProRowData* rec = GetRowRecord(nItem);
    const BOOL ok = CListCtrl::DeleteItem(nItem);
    if (ok)
        FreeRecord(rec);
    UnlockWindowUpdate();
    return ok;
}

void CHMIProListCtrl::DeleteAllItems(UINT nMask)
{
    EndEdit(FALSE);
    // HMI_ROW_ANY empties the list in one go, records included, without a call to DeleteItem for
    // each row.
    if (nMask & HMI_ROW_ANY) {
        for (HMIProRowData* r : m_arrRows)
            delete r;
        m_arrRows.clear();
        CListCtrl::DeleteAllItems();
        return;
    }
    // Runs from the bottom so that a delete does not move rows still to be tested. Going down
    // instead, deleting row 2 would bring row 3 to index 2 and the loop would pass over it.
    for (int i = RowCount() - 1; i >= 0; --i)
        if (RowHasFlags(i, nMask))
            DeleteItem(i, FALSE);
}

int CHMIProListCtrl::CopyItem(int nSource, int nTarget)
{
    if (nSource < 0 || nTarget < 0 || nSource == nTarget || !IsValidRow(nSource))
        return -1;
    EndEdit(TRUE);
    // The copy takes the texts, the first column's image and the user data. Its record is a new
    // one, so it starts with the default colours and without selection or check.
    const int image = GetItemImage(nSource, 0);
    const DWORD_PTR data = GetItemData(nSource);
    const int got = InsertItemFull(LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM, nTarget, GetItemText(nSource, 0), 0, 0, image, data);
    if (got < 0)
        return -1;
    // An insert at or above the source pushes the source down by one: copying row 3 to 1 leaves
    // the source at 4, copying it to 5 leaves it at 3.
    const int src = nTarget <= nSource ? nSource + 1 : nSource;
    for (int c = 1; c < GetColumnCount(); ++c) {
        const CString t = GetItemText(src, c);
        if (!t.IsEmpty())
            SetItemText(got, c, t);
    }
    return nSource;
}

BOOL CHMIProListCtrl::MoveItem(int nSource, int nTarget)
{
    if (CopyItem(nSource, nTarget) < 0)
        return FALSE;
    // The source is deleted at its shifted index, so the row ends up before the one that stood at
    // nTarget. Moving 1 to 3 in A, B, C, D gives A, C, B, D, while MoveRowTo with the same numbers
    // gives A, C, D, B.
    return DeleteItem(nTarget <= nSource ? nSource + 1 : nSource, FALSE);
}

void CHMIProListCtrl::MoveRowTo(int nRow, int nNewIndex)
{
    if (!IsValidRow(nRow))
        return;
    EndEdit(TRUE);
    // The index counts positions after the move. With four rows the largest is 3, which is still a
    // valid insert position once the row has been taken out and three remain.
    const int to = std::clamp(nNewIndex, 0, RowCount() - 1);
    if (to == nRow)
        return;
    // The row goes out and comes back at its new index with its texts, images, record and
    // state (selection, focus, check), which the list view keeps together
    QmListView* v = ListView();
    QmListView::Item moved = std::move(v->items[size_t(nRow)]);
    v->items.erase(v->items.begin() + nRow);
    v->items.insert(v->items.begin() + to, std::move(moved));
    // The items were rearranged directly and not through a list view call, so the view has to be
    // told.
    v->Changed();
}

void CHMIProListCtrl::SwapRows(int nRowA, int nRowB)
{
    if (nRowA == nRowB || !IsValidRow(nRowA) || !IsValidRow(nRowB))
        return;
    EndEdit(TRUE);
    QmListView* v = ListView();
    // Whole items change places, record pointers included, so no record is created or freed and
    // the colours go with their rows.
    std::swap(v->items[size_t(nRowA)], v->items[size_t(nRowB)]);
    v->Changed();
}

int CHMIProListCtrl::GetItemCount(UINT nMask) const
{
    if (nMask & HMI_ROW_ANY)
        return RowCount();
    // A row counts only if it has all the flags in nMask, as RowHasFlags tests it; a mask of 0
    // therefore counts none.
    int n = 0;
    for (int i = 0; i < RowCount(); ++i)
        n += RowHasFlags(i, nMask) ? 1 : 0;
    return n;
}

BOOL CHMIProListCtrl::IsValidRow(int nRow) const { return nRow >= 0 && nRow < RowCount(); }

int CHMIProListCtrl::FindNextRow(UINT nMask, int nStart) const
{
    // The search starts after nStart, so -1 begins at row 0 and passing the last result back in
    // walks through all matches.
    for (int i = std::max(-1, nStart) + 1; i < RowCount(); ++i)
        if (RowHasFlags(i, nMask))
            return i;
    return -1;
}

int CHMIProListCtrl::FindPrevRow(UINT nMask, int nStart) const
{
    // nStart itself is not tested. A negative value or one beyond the row count starts from the
    // last row, so -1 begins a walk upwards.
    const int from = (nStart < 0 || nStart > RowCount()) ? RowCount() : nStart;
    for (int i = from - 1; i >= 0; --i)
        if (RowHasFlags(i, nMask))
            return i;
    return -1;
}

int CHMIProListCtrl::FindRowByText(int nCol, LPCTSTR lpszText) const
{
    const CString want = lpszText ? lpszText : "";
    for (int i = 0; i < RowCount(); ++i)
        if (CQZDrawHelper::IsTwoStringEq(CListCtrl::GetItemText(i, nCol), want))
            return i;
    return -1;
}

// ---- texts ----------------------------------------------------------------------------------

BOOL CHMIProListCtrl::SetItemText(int nItem, int nSubItem, LPCTSTR lpszText)
{
    // An open edit is ended before the text changes. The setters for numbers, characters and dates
    // below come through here, so they share this and the sort reset.
    EndEdit(TRUE);
    const BOOL ok = CListCtrl::SetItemText(nItem, nSubItem, lpszText);
    // A changed text may no longer fit the sorted order, so the sort state is dropped, but only if
    // the text was really set.
    if (ok)
        ResetSortState();
    return ok;
}

BOOL CHMIProListCtrl::SetItemInt(int nItem, int nSubItem, int nValue)
{
    CString t;
    t.Format("%d", nValue);
    return SetItemText(nItem, nSubItem, t);
}

BOOL CHMIProListCtrl::SetItemUInt(int nItem, int nSubItem, UINT nValue)
{
    CString t;
    t.Format("%u", nValue);
    return SetItemText(nItem, nSubItem, t);
}

BOOL CHMIProListCtrl::SetItemDouble(int nItem, int nSubItem, double dValue, int nDecimals)
{
    CString t;
    // A negative nDecimals means as many as needed, up to the six of "%f": 2.5 goes from
    // "2.500000" to "2.5" and 100 from "100.000000" over "100." to "100". The zeros must go before
    // the point, which also keeps the zeros of 100 itself from being trimmed.
    if (nDecimals < 0) {
        t.Format("%f", dValue);
        t.TrimRight("0");
        t.TrimRight(".");
    } else {
        CString fmt;
        // Builds the format in a first step: the doubled percent sign becomes a single one, so 2
        // decimals give "%.2f".
        fmt.Format("%%.%df", nDecimals);
        t.Format(fmt.GetString(), dValue);
    }
    return SetItemText(nItem, nSubItem, t);
}

BOOL CHMIProListCtrl::SetItemTextChar(int nItem, int nSubItem, char ch)
{
    const char t[2] = {ch, 0};
    return SetItemText(nItem, nSubItem, t);
}

BOOL CHMIProListCtrl::SetItemDate(int nItem, int nSubItem, const COleDateTime& t, DWORD dwFlags)
{
    // A date that is null or invalid leaves the cell empty.
    return SetItemText(nItem, nSubItem, t.GetStatus() == COleDateTime::valid ? t.Format(dwFlags) : CString());
}

// ---- colours and data -----------------------------------------------------------------------

namespace {
// Applies fn to the cells the row and column name: a value out of range stands for all
template <class Fn>
void ForCells(const CHMIProListCtrl& list, int row, int col, Fn fn)
{
    const int rows = list.GetItemCount(HMI_ROW_ANY), cols = list.GetColumnCount();
    // With 5 rows and 3 columns, row 2 and column -1 reach the three cells of row 2, while row 9
    // and column 1 reach column 1 in all five rows.
    const bool rowOk = row >= 0 && row < rows, colOk = col >= 0 && col < cols;
    for (int r = rowOk ? row : 0; r < (rowOk ? row + 1 : rows); ++r)
        if (HMIProRowData* rec = list.GetRowRecord(r))
            for (int c = colOk ? col : 0; c < (colOk ? col + 1 : cols); ++c)
                fn(*rec, size_t(c));
}
} // namespace

// The member pointer picks the text or the background colours, so both setters share this code.
// COLORREF(-1) asks for the system colour, which is looked up now and stored as a value, so a
// later change of the system colours does not reach the cell.
void CHMIProListCtrl::SetCellColor(std::vector<COLORREF> HMIProRowData::*which, int sysColor, int nItem, int nSubItem,
                                   COLORREF cr, BOOL bRedraw)
{
    const COLORREF dflt = GetSysColor(sysColor);
    const COLORREF c = cr == COLORREF(-1) ? dflt : cr;
    ForCells(*this, nItem, nSubItem, [=](HMIProRowData& r, size_t col) {
        std::vector<COLORREF>& colours = r.*which;
        // A short array is filled up with the default, so the cells between its old end and col do
        // not turn black.
        if (col >= colours.size())
            colours.resize(col + 1, dflt);
        colours[col] = c;
    });
    if (bRedraw) {
        Invalidate();
        UpdateWindow();
    }
}

void CHMIProListCtrl::SetItemTextColor(int nItem, int nSubItem, COLORREF cr, BOOL bRedraw)
{
    SetCellColor(&HMIProRowData::arrTextColors, COLOR_WINDOWTEXT, nItem, nSubItem, cr, bRedraw);
}

void CHMIProListCtrl::SetItemBkColor(int nItem, int nSubItem, COLORREF cr, BOOL bRedraw)
{
    SetCellColor(&HMIProRowData::arrBackColors, COLOR_WINDOW, nItem, nSubItem, cr, bRedraw);
}

void CHMIProListCtrl::SetRowColors(int nItem, const COLORREF* pText, const COLORREF* pBack, int nCount)
{
    HMIProRowData* r = GetRowRecord(nItem);
    if (!r)
        return;
    const COLORREF textDefault = GetSysColor(COLOR_WINDOWTEXT), backDefault = GetSysColor(COLOR_WINDOW);
    const int cols = GetColumnCount();
    auto put = [](std::vector<COLORREF>& colours, size_t col, COLORREF cr, COLORREF dflt) {
        if (col >= colours.size())
            colours.resize(col + 1, dflt);
        colours[col] = cr == COLORREF(-1) ? dflt : cr;
    };
    for (int c = 0; c < nCount; ++c) {
        // An entry beyond the last column applies to the whole row: with three columns and nCount
        // 4, the fourth pair overwrites the first three. pText and pBack must both hold nCount
        // values, and the repaint is left to the caller.
        const bool one = c < cols;
        for (int k = one ? c : 0; k < (one ? c + 1 : cols); ++k) {
            put(r->arrTextColors, size_t(k), pText[c], textDefault);
            put(r->arrBackColors, size_t(k), pBack[c], backDefault);
        }
    }
}

// COLORREF(-1) means there is no such row or no colour for the column. The setters take the same
// value as a request for the default.
COLORREF CHMIProListCtrl::GetItemTextColor(int nItem, int nSubItem) const
{
    HMIProRowData* r = GetRowRecord(nItem);
    return r && nSubItem >= 0 && size_t(nSubItem) < r->arrTextColors.size() ? r->arrTextColors[size_t(nSubItem)]
                                                                              : COLORREF(-1);
}

COLORREF CHMIProListCtrl::GetItemBkColor(int nItem, int nSubItem) const
{
    HMIProRowData* r = GetRowRecord(nItem);
    return r && nSubItem >= 0 && size_t(nSubItem) < r->arrBackColors.size() ? r->arrBackColors[size_t(nSubItem)]
                                                                              : COLORREF(-1);
}

BOOL CHMIProListCtrl::SetItemData(int nItem, DWORD_PTR dwData)
{
    HMIProRowData* r = GetRowRecord(nItem);
    if (!r)
        return FALSE;
    // Only the record changes. Writing the value to the row's lParam would overwrite the record
    // pointer.
    r->dwUserData = dwData;
    return TRUE;
}

DWORD_PTR CHMIProListCtrl::GetItemData(int nItem) const
{
    HMIProRowData* r = GetRowRecord(nItem);
    // A row that does not exist gives 0, which cannot be told from a row whose stored value is 0.
    return r ? r->dwUserData : 0;
}

BOOL CHMIProListCtrl::GetItem(LVITEM* pItem) const
{
    if (!pItem || !CListCtrl::GetItem(pItem))
        return FALSE;
    // The list view returns the record pointer in lParam; it is replaced by the caller's value so
    // that the pointer does not leave the class.
    if (pItem->mask & LVIF_PARAM) {
        auto* r = reinterpret_cast<HMIProRowData*>(pItem->lParam);
        pItem->lParam = r ? LPARAM(r->dwUserData) : 0;
    }
    return TRUE;
}

BOOL CHMIProListCtrl::SetItem(const LVITEM* pItem)
{
    if (!pItem)
        return FALSE;
    // Works on a copy because the mask is changed below and the caller's structure is const.
    LVITEM copy = *pItem;
    if (copy.mask & LVIF_PARAM) {
        if (!SetItemData(copy.iItem, DWORD_PTR(copy.lParam)))
            return FALSE;
        // The user value is already in the record. Left in the mask, LVIF_PARAM would make the
        // list view replace the record pointer with it, and the row would lose its colours and
        // data.
        copy.mask &= ~LVIF_PARAM;
    }
    if (copy.mask & LVIF_TEXT)
        EndEdit(TRUE);
    // If LVIF_PARAM was the only thing asked for, the mask is now empty and the work is done
    // without a list view call.
    const BOOL ok = copy.mask ? CListCtrl::SetItem(&copy) : TRUE;
    if (ok && (copy.mask & LVIF_TEXT))
        ResetSortState();
    return ok;
}

BOOL CHMIProListCtrl::SetItem(int nItem, int nSubItem, UINT nMask, LPCTSTR lpszItem, int nImage, UINT nState,
                              UINT nStateMask, DWORD_PTR dwData)
{
    const LVITEM it = MakeItem(nItem, nSubItem, nMask, lpszItem, nImage, nState, nStateMask, LPARAM(dwData));
    return SetItem(&it);
}

// ---- selection and row state ----------------------------------------------------------------

int CHMIProListCtrl::GetCurSel() const { return CListCtrl::GetNextItem(-1, LVNI_SELECTED); }

BOOL CHMIProListCtrl::SetCurSel(int nRow, BOOL bSelect)
{
    // Here -1 stands for every row, and the loop stops at the first one that fails. A real index
    // changes that row alone, so in a list with multiple selection the rows selected before stay
    // selected.
    if (nRow == -1) {
        for (int i = 0; i < RowCount(); ++i)
            if (!CListCtrl::SetItemState(i, bSelect ? LVIS_SELECTED : 0, LVIS_SELECTED))
                return FALSE;
        return TRUE;
    }
    return IsValidRow(nRow) && CListCtrl::SetItemState(nRow, bSelect ? LVIS_SELECTED : 0, LVIS_SELECTED);
}

BOOL CHMIProListCtrl::SelectRow(int nRow, BOOL bClamp)
{
    if (!IsValidRow(nRow)) {
        if (!bClamp || RowCount() == 0)
            return FALSE;
        // With five rows, 9 selects row 4 and -3 selects row 0. A -1 is caught here as well, so it
        // never reaches SetCurSel with its meaning of all rows.
        nRow = std::clamp(nRow, 0, RowCount() - 1);
    }
    return SetCurSel(nRow, TRUE);
}

BOOL CHMIProListCtrl::IsItemSelected(int nRow) const
{
    return nRow >= 0 && (CListCtrl::GetItemState(nRow, LVIS_SELECTED) & LVIS_SELECTED);
}

BOOL CHMIProListCtrl::IsRowSelected(int nRow) const
{
    POSITION pos = GetFirstSelectedItemPosition();
    while (pos)
        if (GetNextSelectedItem(pos) == nRow)
            return TRUE;
    return FALSE;
}

int CHMIProListCtrl::GetSelectedCount() const { return int(CListCtrl::GetSelectedCount()); }
int CHMIProListCtrl::GetUnselectedCount() const { return RowCount() - GetSelectedCount(); }

int CHMIProListCtrl::FindNextSelectedRow(int nStart) const
{
    // Starts after nStart, so the result can be passed back in to reach the next selected row; the
    // search for unselected rows below works the same way.
    for (int i = std::max(-1, nStart) + 1; i < RowCount(); ++i)
        if (IsItemSelected(i))
            return i;
    return -1;
}

int CHMIProListCtrl::FindNextUnselectedRow(int nStart) const
{
    for (int i = std::max(-1, nStart) + 1; i < RowCount(); ++i)
        if (!IsItemSelected(i))
            return i;
    return -1;
}

void CHMIProListCtrl::SelectAll() { SetRowFlagsWhere(HMI_ROW_ANY, HMI_ROW_SELECTED); }
void CHMIProListCtrl::UnselectAll() { SetRowFlagsWhere(HMI_ROW_ANY, HMI_ROW_UNSELECTED); }

void CHMIProListCtrl::InvertRows(int nMode)
{
    for (int i = 0; i < RowCount(); ++i) {
        const UINT f = GetRowFlags(i);
        // Mode 0 inverts the selection, any other value the check marks. Both go through
        // SetRowFlags, so each row that becomes checked also passes the single-check rule.
        if (nMode == 0)
            SetRowFlags(i, (f & HMI_ROW_SELECTED) ? HMI_ROW_UNSELECTED : HMI_ROW_SELECTED);
        else
            SetRowFlags(i, (f & HMI_ROW_CHECKED) ? HMI_ROW_UNCHECKED : HMI_ROW_CHECKED);
    }
}

int CHMIProListCtrl::GetFocusedRow() const { return CListCtrl::GetNextItem(-1, LVNI_FOCUSED); }

BOOL CHMIProListCtrl::SetFocusedRow(int nRow, BOOL bFocus)
{
    // With -1 the row that has the focus is meant, which lets a caller take the focus away without
    // knowing the row. If none has it, the index stays -1 and the result is FALSE.
    if (nRow == -1)
        nRow = GetFocusedRow();
    return IsValidRow(nRow) && CListCtrl::SetItemState(nRow, bFocus ? LVIS_FOCUSED : 0, LVIS_FOCUSED);
}

UINT CHMIProListCtrl::GetRowFlags(int nRow) const
{
    if (!IsValidRow(nRow))
        return 0;
    const UINT s = CListCtrl::GetItemState(nRow, LVIS_SELECTED | LVIS_FOCUSED | LVIS_STATEIMAGEMASK);
    // The state image number sits in bits 12 to 15, where 1 is an empty box and 2 a ticked one. A
    // state of 0x2003 gives 2 - 1 = 1, checked; without check boxes the number is 0, the result
    // -1, and the row counts as unchecked.
    const int check = int(s >> 12) - 1;
    // A valid row gets exactly one flag of each pair, so callers can ask for the absence of a
    // state as well as for its presence. An invalid row has none of them.
    return ((s & LVIS_SELECTED) ? HMI_ROW_SELECTED : HMI_ROW_UNSELECTED) |
           (check >= 1 ? HMI_ROW_CHECKED : HMI_ROW_UNCHECKED) |
           ((s & LVIS_FOCUSED) ? HMI_ROW_FOCUSED : HMI_ROW_UNFOCUSED);
}

BOOL CHMIProListCtrl::RowHasFlags(int nRow, UINT nMask) const
{
    if (nMask == 0)
        return FALSE;
    if (nMask & HMI_ROW_ANY)
        return TRUE;
    // All requested flags must be present: selected and checked together match only rows that are
    // both, and selected with unselected matches nothing.
    return (GetRowFlags(nRow) & nMask) == nMask;
}

BOOL CHMIProListCtrl::SetRowFlags(int nRow, UINT nFlags)
{
    if (!IsValidRow(nRow))
        return FALSE;
    BOOL ok = TRUE;
    // The call stands before "&& ok" in each step, so one failure does not keep the later flags
    // from being set. If both flags of a pair are given, the second step of the pair wins.
    if (nFlags & HMI_ROW_SELECTED)
        ok = CListCtrl::SetItemState(nRow, LVIS_SELECTED, LVIS_SELECTED) && ok;
    if (nFlags & HMI_ROW_UNSELECTED)
        ok = CListCtrl::SetItemState(nRow, 0, LVIS_SELECTED) && ok;
    // The base SetCheck leaves the single-check rule alone; it is applied once, after all flags
    // are set.
    if (nFlags & HMI_ROW_CHECKED)
        ok = CListCtrl::SetCheck(nRow, TRUE) && ok;
    if (nFlags & HMI_ROW_UNCHECKED)
        ok = CListCtrl::SetCheck(nRow, FALSE) && ok;
    if (nFlags & HMI_ROW_FOCUSED)
        ok = CListCtrl::SetItemState(nRow, LVIS_FOCUSED, LVIS_FOCUSED) && ok;
    if (nFlags & HMI_ROW_UNFOCUSED)
        ok = CListCtrl::SetItemState(nRow, 0, LVIS_FOCUSED) && ok;
    if (nFlags & HMI_ROW_CHECKED)
        EnforceSingleCheck(nRow);
    return ok;
}

void CHMIProListCtrl::SetRowFlagsWhere(UINT nMask, UINT nFlags)
{
    for (int i = 0; i < RowCount(); ++i)
        if (RowHasFlags(i, nMask)) {
            // single check is enforced once, below
            const UINT f = nFlags & ~HMI_ROW_CHECKED;
            if (f)
                SetRowFlags(i, f);
            if (nFlags & HMI_ROW_CHECKED)
                CListCtrl::SetCheck(i, TRUE);
        }
    // The rule is given the first checked row from the top, or -1 if no row is checked.
    if (nFlags & HMI_ROW_CHECKED)
        EnforceSingleCheck(FindNextRow(HMI_ROW_CHECKED, -1));
}

BOOL CHMIProListCtrl::SetCheck(int nRow, BOOL bCheck)
{
    // Only setting a check can break the single-check rule, so clearing one does not call it.
    const BOOL ok = CListCtrl::SetCheck(nRow, bCheck);
    if (ok && bCheck)
        EnforceSingleCheck(nRow);
    return ok;
}

// ---- images, fonts, sizes -------------------------------------------------------------------

CImageList* CHMIProListCtrl::SetImageList(CImageList* pImageList, int nType)
{
    return CListCtrl::SetImageList(pImageList, nType);
}

void CHMIProListCtrl::LoadImageList(UINT nBitmapID, COLORREF crMask)
{
    m_imageList.Create(nBitmapID, 16, 4, crMask);
    // The list view uses the member's own image list, which must stay in place until OnDestroy
    // deletes it.
    SetImageList(&m_imageList, LVSIL_SMALL);
}

BOOL CHMIProListCtrl::SetItemImage(int nItem, int nSubItem, int nImage)
{
    LVITEM it;
    it.mask = LVIF_IMAGE;
    it.iItem = nItem;
    it.iSubItem = nSubItem;
    it.iImage = nImage;
    // Goes straight to the base class: an image touches neither the text nor the record, so the
    // edit and the sort state can stay as they are.
    return CListCtrl::SetItem(&it);
}

int CHMIProListCtrl::GetItemImage(int nItem, int nSubItem) const
{
    LVITEM it;
    it.mask = LVIF_IMAGE;
    it.iItem = nItem;
    it.iSubItem = nSubItem;
    return CListCtrl::GetItem(&it) ? it.iImage : -1;
}

BOOL CHMIProListCtrl::SetListFont(CFont* pFont, BOOL bRedraw)
{
    m_font.DeleteObject();
    CListCtrl::SetFont(nullptr, FALSE);
    BOOL ok = TRUE;
    if (pFont) {
        LOGFONT lf{};
        // The list gets a font of its own, built from pFont's description, so the caller may
        // delete pFont afterwards. A null pFont puts the list back on its default font and counts
        // as success.
        if (pFont->GetLogFont(&lf) && m_font.CreateFontIndirect(&lf)) {
            CListCtrl::SetFont(&m_font, FALSE);
        } else {
            // If the copy cannot be made the list is given a bold System font and the method
            // returns FALSE, so the result speaks of the requested font and not of the list having
            // none. This path returns before the repaint.
            m_font.DeleteObject();
            LOGFONT sys{};
            sys.lfHeight = -13;
            sys.lfWeight = 700;
            std::snprintf(sys.lfFaceName, sizeof sys.lfFaceName, "%s", "System");
            m_font.CreateFontIndirect(&sys);
            CListCtrl::SetFont(&m_font, FALSE);
            return FALSE;
        }
    }
    if (bRedraw) {
        Invalidate();
        UpdateWindow();
    }
    return ok;
}

void CHMIProListCtrl::SetRowHeight(int nHeight)
{
    m_nRowHeight = nHeight;
    // The list view asks for its row height again; this list answers no measure requests,
    // so its rows keep the list view's own height.
    RemeasureRows();
}

void CHMIProListCtrl::SetGroupSeparator(LPCTSTR lpszSeparator)
{
    // Null removes the separator altogether; any other text is copied, so the caller's buffer need
    // not outlive the call.
    if (lpszSeparator)
        m_strGroupSeparator = std::make_unique<CString>(lpszSeparator);
    else
        m_strGroupSeparator.reset();
}

int CHMIProListCtrl::SubItemHitTest(CPoint point, int* pColumn)
{
    if ((GetStyle() & LVS_TYPEMASK) != LVS_REPORT) {
        if (pColumn)
            *pColumn = 0;
        return CListCtrl::HitTest(point);
    }
    // Only rows in view can be hit. GetCountPerPage counts fully visible rows, so one more is
    // added for a row cut off at the bottom edge.
    const int top = GetTopIndex(), last = std::min(RowCount(), top + GetCountPerPage() + 1);
    for (int r = top; r < last; ++r) {
        CRect bounds;
        if (!CListCtrl::GetItemRect(r, &bounds, LVIR_BOUNDS) || !bounds.PtInRect(point))
            continue;
        // The column shown at the display position under x (its index, which the editor needs)
        const int n = GetColumnCount();
        std::vector<int> order(static_cast<size_t>(std::max(0, n)));
        if (n > 0)
            GetColumnOrderArray(order.data(), n);
        // Starts at the row's left edge, which moves with horizontal scrolling, and adds widths in
        // display order. With widths 50, 80, 60 for columns 0, 1, 2 and the order 2, 0, 1, a point
        // 100 pixels in lies in 60 to 109 and so in column 0.
        int x = bounds.left;
        for (int pos = 0; pos < n; ++pos) {
            const int w = GetColumnWidth(order[size_t(pos)]);
            // The right edge is left out, so a point on a boundary belongs to one column only.
            if (point.x >= x && point.x < x + w) {
                if (pColumn)
                    *pColumn = order[size_t(pos)];
                return r;
            }
            x += w;
        }
        // The point is level with a row but beside the last column, which counts as no hit for the
        // row too.
        if (pColumn)
            *pColumn = -1;
        return -1;
    }
    if (pColumn)
        *pColumn = -1;
    return -1;
}
