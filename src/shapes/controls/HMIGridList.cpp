// The owner-drawn grid list: its rows, colours, sorting and editing.
#include "shapes/controls/HMIGridList.h"

#include "lists/ListSortKey.h"
#include "platform/gdiplus/CDC.h"
#include "platform/gdiplus/SysColors.h"
#include "platform/win/CMenu.h"
#include "platform/win/ImageList.h"
#include "platform/win/Res.h"
#include "lists/ListTrace.h"

#include <algorithm>
#include <memory>

IMPLEMENT_DYNAMIC(CHMIGridList, CListCtrl)

namespace {

constexpr int kRowHeight = 26;
constexpr UINT kCellFlags = DT_END_ELLIPSIS | DT_NOPREFIX;

} // namespace

CHMIGridList::CHMIGridList() = default;
CHMIGridList::~CHMIGridList() = default;

COLORREF CHMIGridList::TextColorForCode(DWORD_PTR code)
{
    switch (code) {
    case 100: return 0x00FF00;
    case 101: return 0xF0B000;
    case 102: return 0x00FFFF;
    case 103: return 0x0000FF;
    default: return 0xFFFFFF;
    }
}

void CHMIGridList::Initialize()
{
    m_bInitialized = TRUE;
    m_rgbEditable.assign(size_t(std::max(0, GetColumnCount())), 0);
    SetBkColor(GetSysColor(COLOR_WINDOW));
    SetTextBkColor(GetSysColor(COLOR_WINDOW));
    SetTextColor(GetSysColor(COLOR_WINDOWTEXT));
    SetTextFont(nullptr, TRUE);
    m_bShowSelection = TRUE;
    if (!m_HeaderCtrl.m_hWnd)
        if (CWnd* header = GetDlgItem(0); header && header->IsKindOf(RUNTIME_CLASS(CHeaderCtrl)))
            m_HeaderCtrl.SubclassWindow(header->m_hWnd);
}

int CHMIGridList::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CListCtrl::OnCreate(lpCreateStruct) == -1)
        return -1;
    Initialize();
    return 0;
}

void CHMIGridList::PreSubclassWindow()
{
    CListCtrl::PreSubclassWindow();
    // A dialog's list is set up here; one this program creates is set up by OnCreate
    if (!m_bInitialized && m_hWnd && GetHeaderCtrl())
        Initialize();
}

int CHMIGridList::GetColumnCount() const
{
    CHeaderCtrl* h = GetHeaderCtrl();
    return h ? h->GetItemCount() : 0;
}

BOOL CHMIGridList::SizeColumnsToClient()
{
    const int n = GetColumnCount();
    if (n <= 0)
        return FALSE;
    CRect rc;
    GetClientRect(&rc);
    const int w = rc.Width() / n;
    for (int c = 0; c < n; ++c)
        SetColumnWidth(c, c == n - 1 ? w + rc.Width() % n : w);
    return TRUE;
}

void CHMIGridList::MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) { lpMeasureItemStruct->itemHeight = kRowHeight; }

void CHMIGridList::DrawItem(LPDRAWITEMSTRUCT lpDis)
{
    if (int(lpDis->itemID) == -1)
        return;
    if (lpDis->itemAction != ODA_DRAWENTIRE && lpDis->itemAction != ODA_SELECT)
        return;
    CDC* pDC = CDC::FromHandle(lpDis->hDC);
    const int row = int(lpDis->itemID);
    const BOOL hasFocus = CWnd::GetFocus() == this;
    const BOOL highlight = m_bShowSelection && (GetShowSelectionAlways() || hasFocus);
    const BOOL selected = highlight && (GetItemState(row, LVIS_SELECTED) & LVIS_SELECTED);
    const COLORREF text = selected ? GetSysColor(COLOR_HIGHLIGHTTEXT) : TextColorForCode(GetItemData(row));
    COLORREF back;
    if (IsWindowEnabled())
        back = selected ? GetSysColor(COLOR_HIGHLIGHT) : GetTextBkColor();
    else
        back = GetSysColor(COLOR_INACTIVEBORDER);
    const COLORREF oldText = pDC->SetTextColor(text);
    const COLORREF oldBack = pDC->SetBkColor(back);
    CRect rcRow = lpDis->rcItem;
    DrawItemContents(pDC, lpDis, selected, rcRow);
    pDC->SetTextColor(oldText);
    pDC->SetBkColor(oldBack);
    if ((GetItemState(row, LVIS_FOCUSED) & LVIS_FOCUSED) && hasFocus && m_bShowSelection) {
        m_SelectedRect = rcRow;
        pDC->DrawFocusRect(&rcRow);
    }
    if (m_bGridLines)
        DrawGridLines(pDC, rcRow);
}

void CHMIGridList::DrawItemContents(CDC* pDC, LPDRAWITEMSTRUCT lpDis, BOOL bSelected, CRect& rcRow)
{
    const int row = int(lpDis->itemID);
    CRect cell = rcRow;
    cell.right = cell.left;
    CImageList* images = GetImageList(LVSIL_SMALL);
    for (int c = 0; c < GetColumnCount(); ++c) {
        LVCOLUMN col;
        col.mask = LVCF_FMT | LVCF_WIDTH;
        if (!GetColumn(c, &col))
            break;
        cell.left = cell.right;
        cell.right = cell.left + col.cx;
        CRect draw = cell;
        if (c == 0 && m_bCheckable && m_stateImages.GetImageCount() > 0) {
            const int check = GetCheck(row);
            if (check >= 0) {
                const int w = m_stateImages.GetImageWidth(), h = m_stateImages.GetImageHeight();
                pDC->FillSolidRect(draw.left, draw.top, w, draw.Height(), pDC->GetBkColor());
                m_stateImages.Draw(pDC, check, CPoint(draw.left, draw.top + std::max(0, (draw.Height() - h) / 2)),
                                   ILD_NORMAL);
                draw.left += w;
            }
        }
        if (c == 0 && images) {
            LVITEM item;
            item.mask = LVIF_IMAGE;
            item.iItem = row;
            const int image = GetItem(&item) ? item.iImage : -1;
            if (image >= 0 && image < images->GetImageCount()) {
                const int w = images->GetImageWidth(), h = images->GetImageHeight();
                pDC->FillSolidRect(draw.left, draw.top, w, draw.Height(), pDC->GetBkColor());
                images->Draw(pDC, image, CPoint(draw.left, draw.top + std::max(0, (draw.Height() - h) / 2)),
                             bSelected ? ILD_SELECTED : ILD_NORMAL);
                draw.left += w;
            }
        }
        DrawCellText(pDC, GetItemText(row, c), draw, col.fmt, kCellFlags);
    }
    rcRow.right = cell.right;
}

void CHMIGridList::DrawCellText(CDC* pDC, const CString& text, CRect rc, int nColumnFormat, UINT nDrawFlags)
{
    pDC->FillSolidRect(&rc, pDC->GetBkColor());
    CRect inner(rc.left + 2, rc.top + 1, rc.right - 2, rc.bottom + 1);
    UINT flags = nDrawFlags & ~UINT(DT_CENTER | DT_RIGHT);
    const int align = nColumnFormat & LVCFMT_JUSTIFYMASK;
    if (align == LVCFMT_RIGHT)
        flags |= DT_RIGHT;
    else if (align == LVCFMT_CENTER)
        flags |= DT_CENTER;
    pDC->SetBkMode(TRANSPARENT);
    pDC->DrawText(text, &inner, flags | DT_SINGLELINE | DT_VCENTER);
}

BOOL CHMIGridList::DrawGridLines(CDC* pDC, const CRect& rcRow)
{
    CPen* old = m_GridPen.GetSafeHandle() ? pDC->SelectObject(&m_GridPen) : nullptr;
    if (m_bVerticalGridLines) {
        int x = GetColumnWidth(0);
        for (int c = 1; x <= rcRow.Width() && c <= GetColumnCount(); ++c) {
            pDC->MoveTo(rcRow.left + x - 1, rcRow.top + rcRow.top % 2);
            pDC->LineTo(rcRow.left + x - 1, rcRow.bottom);
            x += GetColumnWidth(c);
        }
    }
    if (m_bHorizontalGridLines && rcRow.bottom != 0) {
        pDC->MoveTo(0, rcRow.bottom - 1);
        pDC->LineTo(rcRow.right, rcRow.bottom - 1);
    }
    if (old)
        pDC->SelectObject(old);
    return TRUE;
}

BOOL CHMIGridList::SetShowSelectionAlways(BOOL bShow)
{
    if (bool(GetShowSelectionAlways()) != bool(bShow)) {
        ModifyStyle(bShow ? 0 : LVS_SHOWSELALWAYS, bShow ? LVS_SHOWSELALWAYS : 0);
        Invalidate();
    }
    return TRUE;
}

BOOL CHMIGridList::SetGridLines(BOOL bOn, COLORREF color, BOOL bRedraw)
{
    m_bGridLines = bOn;
    if (bOn) {
        m_GridPen.DeleteObject();
        LOGBRUSH lb{BS_SOLID, color, 0};
        if (!m_GridPen.CreatePen(PS_COSMETIC | PS_ALTERNATE, 1, &lb) && !m_GridPen.CreatePen(PS_SOLID, 1, color))
            ListTrace("CHMIGridList::SetGridLines : Error creating the grid lines Pen\n");
    }
    if (bRedraw && m_hWnd) {
        Invalidate();
        UpdateWindow();
    }
    return TRUE;
}

void CHMIGridList::GetGridLines(BOOL& bOn, COLORREF& color) const
{
    bOn = m_bGridLines;
    color = 0;
    EXTLOGPEN ext;
    LOGPEN plain;
    if (m_GridPen.GetSafeHandle()) {
        if (m_GridPen.GetExtLogPen(&ext))
            color = ext.elpColor;
        else if (m_GridPen.GetLogPen(&plain))
            color = plain.lopnColor;
    }
}

void CHMIGridList::SetGridLineDirections(BOOL bHorizontal, BOOL bVertical)
{
    const bool changed = bool(m_bHorizontalGridLines) != bool(bHorizontal) || bool(m_bVerticalGridLines) != bool(bVertical);
    m_bHorizontalGridLines = bHorizontal;
    m_bVerticalGridLines = bVertical;
    if (changed && m_bGridLines && m_hWnd) {
        Invalidate();
        UpdateWindow();
    }
}

void CHMIGridList::GetGridLineDirections(BOOL& bHorizontal, BOOL& bVertical) const
{
    bHorizontal = m_bHorizontalGridLines;
    bVertical = m_bVerticalGridLines;
}

BOOL CHMIGridList::SetTextFont(CFont* pFont, BOOL bRedraw)
{
    m_TextFont.DeleteObject();
    if (pFont) {
        LOGFONT lf;
        if (!pFont->GetLogFont(&lf) || !m_TextFont.CreateFontIndirect(&lf))
            return FALSE;
        SetFont(&m_TextFont, FALSE);
    }
    if (bRedraw && m_hWnd)
        Invalidate();
    return TRUE;
}

// ---- sorting ----------------------------------------------------------------------------------

BOOL CHMIGridList::SetSortable(BOOL bSortable)
{
    if (!bSortable)
        m_nSortColumn = -1;
    m_bSortable = bSortable;
    return TRUE;
}

namespace {

struct SortRecord {
    DWORD_PTR data;
    CListSortKey key;
};

struct SortInfo {
    BOOL ascending;
};

int CompareRecords(LPARAM a, LPARAM b, LPARAM info)
{
    const int c = CompareSortKeys(reinterpret_cast<const SortRecord*>(a)->key, reinterpret_cast<const SortRecord*>(b)->key);
    return reinterpret_cast<const SortInfo*>(info)->ascending ? c : -c;
}

} // namespace

BOOL CHMIGridList::SortColumn(int nColumn, BOOL bAscending)
{
    m_bSortAscending = bAscending;
    if (nColumn < 0 || nColumn >= GetColumnCount())
        return FALSE;
    // Each row's data is its own record while the sort runs, so rows with equal data stay apart
    const int n = GetItemCount();
    std::vector<SortRecord> records(static_cast<size_t>(n));
    for (int r = 0; r < n; ++r) {
        records[size_t(r)].data = GetItemData(r);
        records[size_t(r)].key = CListSortKey::From(GetItemText(r, nColumn));
        SetItemData(r, DWORD_PTR(&records[size_t(r)]));
    }
    SortInfo info{bAscending};
    const BOOL ok = SortItems(&CompareRecords, DWORD_PTR(&info));
    for (int r = 0; r < n; ++r)
        SetItemData(r, reinterpret_cast<const SortRecord*>(GetItemData(r))->data);
    if (ok)
        m_nSortColumn = nColumn;
    return ok;
}

// ---- editing ----------------------------------------------------------------------------------

void CHMIGridList::SetEditable(BOOL bEditable, int nColumn)
{
    if (!(GetStyle() & LVS_EDITLABELS))
        ModifyStyle(0, LVS_EDITLABELS);
    m_rgbEditable.resize(size_t(std::max(0, GetColumnCount())), 0);
    for (int c = 0; c < int(m_rgbEditable.size()); ++c)
        if (nColumn == -1 || c == nColumn)
            m_rgbEditable[size_t(c)] = bEditable ? 1 : 0;
}

BOOL CHMIGridList::IsColumnEditable(int nColumn) const
{
    return nColumn >= 0 && nColumn < int(m_rgbEditable.size()) && m_rgbEditable[size_t(nColumn)] != 0;
}

CEdit* CHMIGridList::EditLabel(int nItem, int nSubItem)
{
    if (nSubItem == -1)
        for (int c = 0; c < int(m_rgbEditable.size()) && nSubItem == -1; ++c)
            if (m_rgbEditable[size_t(c)])
                nSubItem = c;
    if (nSubItem < 0)
        return nullptr;
    // The edit and its end notification keep the column asked for
    m_nEditSubItem = nSubItem;
    SetFocus();
    return CListCtrl::EditLabel(nItem, nSubItem);
}

// ---- check boxes ------------------------------------------------------------------------------

BOOL CHMIGridList::SetCheckable(BOOL bCheckable)
{
    if (bCheckable && m_stateImages.GetImageCount() == 0) {
        if (!m_stateImages.Create(res::Bitmap(26400), 13, 0, 0xFF00FF))
            ListTrace("CHMIGridList::SetCheckStateImageList : Failed to create the state image list\n");
        m_stateImages.SetBkColor(GetSysColor(COLOR_WINDOW));
    }
    if (!bCheckable)
        SetCheck(-1, -1);
    m_bCheckable = bCheckable;
    if (bCheckable)
        SetCheck(-1, 0);
    Invalidate();
    return TRUE;
}

BOOL CHMIGridList::SetCheck(int nItem, int nCheckState)
{
    if (!m_bCheckable && nCheckState != -1) {
        ListTrace("CHMIGridList::SetCheck : Control is not checkable.\n");
        return FALSE;
    }
    if (nCheckState < -1 || nCheckState > 2 || (nCheckState == 2 && (m_nCheckStyle == 2 || m_nCheckStyle == 3))) {
        ListTrace("CHMIGridList::SetCheck : Invalid check state (%i) specified.\n", nCheckState);
        return FALSE;
    }
    const UINT state = INDEXTOSTATEIMAGEMASK(UINT(nCheckState + 1));
    if (nItem == -1) {
        for (int r = 0; r < GetItemCount(); ++r)
            SetItemState(r, state, LVIS_STATEIMAGEMASK);
        return TRUE;
    }
    return SetItemState(nItem, state, LVIS_STATEIMAGEMASK);
}

int CHMIGridList::GetCheck(int nItem) const
{
    if (!m_bCheckable) {
        ListTrace("CHMIGridList::GetCheck : Control is not checkable.\n");
        return 0;
    }
    return int((GetItemState(nItem, LVIS_STATEIMAGEMASK) & LVIS_STATEIMAGEMASK) >> 12) - 1;
}

void CHMIGridList::ToggleCheck(int nItem)
{
    if (!m_bCheckable || !IsValidItem(nItem) || m_nCheckStyle == 2 || m_nCheckStyle == 5)
        return;
    const int old = std::max(0, GetCheck(nItem));
    ChangeCheck(nItem, m_nCheckStyle == 3 ? (old + 1) % 2 : (old + 1) % 3);
}

void CHMIGridList::ChangeCheck(int nItem, int nNewState)
{
    SetCheck(nItem, nNewState);
    if (!(GetItemState(nItem, LVIS_SELECTED) & LVIS_SELECTED))
        return;
    for (int r = 0; r < GetItemCount(); ++r)
        if (r != nItem && (GetItemState(r, LVIS_SELECTED) & LVIS_SELECTED) && GetCheck(r) != nNewState)
            SetCheck(r, nNewState);
}

int CHMIGridList::HitTestCheckBox(CPoint point) const
{
    if (!m_bCheckable || m_stateImages.GetImageCount() == 0 || GetItemCount() == 0)
        return -1;
    CRect bounds;
    GetItemRect(0, &bounds, LVIR_BOUNDS);
    const int left = bounds.left, right = left + m_stateImages.GetImageWidth();
    if (point.x < left || point.x >= right)
        return -1;
    LVHITTESTINFO ht;
    ht.pt = point;
    return const_cast<CHMIGridList*>(this)->HitTest(&ht);
}

void CHMIGridList::OnLButtonDown(UINT nFlags, CPoint point)
{
    const int row = HitTestCheckBox(point);
    if (row < 0) {
        CListCtrl::OnLButtonDown(nFlags, point);
        return;
    }
    ToggleCheck(row);
    if (CWnd::GetFocus() != this)
        SetFocus();
}

void CHMIGridList::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    LVHITTESTINFO ht;
    ht.pt = point;
    const int row = m_bCheckable ? HitTest(&ht) : -1;
    if (row >= 0) {
        ToggleCheck(row);
        return;
    }
    CListCtrl::OnLButtonDblClk(nFlags, point);
}

void CHMIGridList::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if (nChar == VK_SPACE && m_bCheckable) {
        const int focused = GetNextItem(-1, LVNI_FOCUSED);
        if (focused >= 0)
            ToggleCheck(focused);
        return;
    }
    if (nChar == 0x2D) {  // Insert
        const int focused = GetNextItem(-1, LVNI_FOCUSED);
        if (focused >= 0)
            EditLabel(focused, -1);
    }
    const BOOL before = IsLastRowVisible();
    CListCtrl::OnKeyDown(nChar, nRepCnt, nFlags);
    m_bLastRowWasVisible = IsLastRowVisible();
    if (!before && m_bLastRowWasVisible)
        OnLastRowVisible();
}

void CHMIGridList::OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    const BOOL before = IsLastRowVisible();
    CListCtrl::OnKeyUp(nChar, nRepCnt, nFlags);
    if ((!before || !m_bLastRowWasVisible) && IsLastRowVisible()) {
        OnLastRowVisible();
        m_bLastRowWasVisible = TRUE;
    }
}

void CHMIGridList::OnVScroll(UINT nSBCode, UINT nPos, CWnd* pScrollBar)
{
    const BOOL before = IsLastRowVisible();
    CListCtrl::OnVScroll(nSBCode, nPos, pScrollBar);
    if (!before && IsLastRowVisible())
        OnLastRowVisible();
}

// ---- cells ------------------------------------------------------------------------------------

CRect CHMIGridList::GetRectFromSubItem(int nItem, int nSubItem, BOOL bWhole) const
{
    const int columns = GetColumnCount();
    CRect bounds;
    if (nSubItem < 0 || nSubItem >= columns || !GetItemRect(nItem, &bounds, LVIR_BOUNDS)) {
        ListTrace("CHMIGridList::GetRectFromSubItem : Item : %i and subitem  : %i not found\n", nItem, nSubItem);
        return CRect(0, 0, 0, 0);
    }
    std::vector<int> order(static_cast<size_t>(columns));
    GetColumnOrderArray(order.data(), columns);
    int left = bounds.left;
    for (int i = 0; i < columns && order[size_t(i)] != nSubItem; ++i)
        left += GetColumnWidth(order[size_t(i)]);
    CRect rc(left, bounds.top, left + GetColumnWidth(nSubItem), bounds.bottom);
    if (!bWhole && nSubItem == 0)
        rc.left = std::min(rc.right, rc.left + RowImagesWidth(nItem));
    return rc;
}

int CHMIGridList::RowImagesWidth(int nItem) const
{
    // What DrawItemContents puts before the text of column 0: the check box of a row that has a
    // check state, then the row's image
    int width = 0;
    if (m_bCheckable && m_stateImages.GetImageCount() > 0 && GetCheck(nItem) >= 0)
        width += m_stateImages.GetImageWidth();
    if (CImageList* images = GetImageList(LVSIL_SMALL)) {
        LVITEM item;
        item.mask = LVIF_IMAGE;
        item.iItem = nItem;
        if (GetItem(&item) && item.iImage >= 0 && item.iImage < images->GetImageCount())
            width += images->GetImageWidth();
    }
    return width;
}

BOOL CHMIGridList::GetSubItemFromPoint(CPoint point, int& nItem, int& nSubItem, CRect& rect) const
{
    nItem = nSubItem = -1;
    rect.SetRectEmpty();
    LVHITTESTINFO ht;
    ht.pt = point;
    const int row = const_cast<CHMIGridList*>(this)->HitTest(&ht);
    if (row < 0) {
        ListTrace("CHMIGridList::GetSubItemFromPoint : Point outside valid item range\n");
        return FALSE;
    }
    for (int c = 0; c < GetColumnCount(); ++c) {
        const CRect cell = GetRectFromSubItem(row, c, FALSE);
        if (cell.PtInRect(point)) {
            nItem = row;
            nSubItem = c;
            rect = cell;
            return TRUE;
        }
    }
    ListTrace("CHMIGridList::GetSubItemFromPoint : Point outside valid subitem range\n");
    return FALSE;
}

BOOL CHMIGridList::EnsureSubItemVisible(int nItem, int nSubItem, BOOL bPartialOK)
{
    if (!EnsureVisible(nItem, bPartialOK) || nSubItem < 0 || nSubItem >= GetColumnCount())
        return FALSE;
    const CRect cell = GetRectFromSubItem(nItem, nSubItem, TRUE);
    CRect client;
    GetClientRect(&client);
    CRect overlap;
    if (bPartialOK && overlap.IntersectRect(&cell, &client))
        return TRUE;
    int dx = 0;
    if (cell.right > client.right)
        dx = cell.right - client.right;
    if (cell.left - dx < client.left)
        dx -= client.left - (cell.left - dx);
    if (dx != 0)
        Scroll(CSize(dx, 0));
    return TRUE;
}

// ---- context menu -----------------------------------------------------------------------------

void CHMIGridList::OnContextMenu(CWnd*, CPoint pos)
{
    GridListContextMenu info;
    info.pMenu = m_pContextMenu;
    info.point = pos;
    NMGRIDLISTCONTEXTMENU nm;
    nm.hdr.hwndFrom = m_hWnd;
    nm.hdr.idFrom = UINT_PTR(GetDlgCtrlID());
    nm.hdr.code = GLN_CONTEXTMENU;
    nm.pInfo = &info;
    CWnd* parent = GetParent();
    const LRESULT answer = parent ? parent->SendMessage(WM_NOTIFY, WPARAM(nm.hdr.idFrom), LPARAM(&nm)) : 0;
    if (answer == 0 && m_pContextMenu && m_pContextMenu->GetSafeHmenu())
        m_pContextMenu->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, pos.x, pos.y, this);
}

// ---- rows -------------------------------------------------------------------------------------

BOOL CHMIGridList::SelectItem(int nItem, BOOL bSelect)
{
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
        nItem = GetNextItem(-1, LVNI_FOCUSED);
    return IsValidItem(nItem) && SetItemState(nItem, bFocus ? LVIS_FOCUSED : 0, LVIS_FOCUSED);
}

BOOL CHMIGridList::IsLastRowVisible() const { return GetItemCount() <= GetTopIndex() + GetCountPerPage(); }

BOOL CHMIGridList::OnNotifyReflect(NMHDR* pHeader, LRESULT* pResult)
{
    switch (pHeader->code) {
    case LVN_COLUMNCLICK: {
        if (!m_bSortable)
            return FALSE;  // the parent has it
        const int col = reinterpret_cast<NMLISTVIEW*>(pHeader)->iSubItem;
        SortColumn(col, col != m_nSortColumn ? TRUE : !m_bSortAscending);
        *pResult = 0;
        return TRUE;
    }
    case LVN_ENDLABELEDIT:
        reinterpret_cast<NMLVDISPINFO*>(pHeader)->item.iSubItem = m_nEditSubItem;
        return FALSE;
    default: return FALSE;
    }
}

LRESULT CHMIGridList::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    const LRESULT r = CListCtrl::WindowProc(message, wParam, lParam);
    // Each column has its editable flag, kept in step with the columns
    // A new row of a checkable list starts unchecked unless it brings its own state image
    if (message == LVM_INSERTITEM && int(r) >= 0 && m_bCheckable && GetCheck(int(r)) < 0)
        SetCheck(int(r), 0);
    if (message == LVM_INSERTCOLUMN && int(r) >= 0)
        m_rgbEditable.insert(m_rgbEditable.begin() + std::min<size_t>(size_t(r), m_rgbEditable.size()), 0);
    else if (message == LVM_DELETECOLUMN && r && size_t(wParam) < m_rgbEditable.size())
        m_rgbEditable.erase(m_rgbEditable.begin() + int(wParam));
    return r;
}
