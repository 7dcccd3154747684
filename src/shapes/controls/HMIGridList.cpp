// The owner-drawn grid list: its painting, looks, check boxes, cells and input. The rows'
// data, sorting, editing and selection are in HMIGridListRows.cpp.
#include "shapes/controls/HMIGridList.h"

#include "platform/gdiplus/CDC.h"
#include "platform/gdiplus/SysColors.h"
#include "platform/win/CMenu.h"
#include "platform/win/ImageList.h"
#include "platform/win/Res.h"
#include "lists/ListTrace.h"

#include <QImage>

#include <algorithm>
#include <memory>

IMPLEMENT_DYNAMIC(CHMIGridList, CListCtrl)

namespace {

// In pixels and fixed, so a larger font set through SetTextFont does not make the rows taller.
constexpr int kRowHeight = 26;
// DT_NOPREFIX shows an ampersand as it is instead of underlining the next letter.
constexpr UINT kCellFlags = DT_END_ELLIPSIS | DT_NOPREFIX;

} // namespace

CHMIGridList::CHMIGridList()
{
    ResetMembers();
}

CHMIGridList::~CHMIGridList()
{
    // A list destroyed with its rows still wrapped gives their records back first
    if (m_hWnd)
        DisableExtendedData();
    m_GridPen.DeleteObject();
    m_TextFont.DeleteObject();
}

// Serves both the constructor and OnDestroy, so a list created again starts with the settings of a
// new one. The grid pen, the text font and the state images are not touched and outlive the
// window.
void CHMIGridList::ResetMembers()
{
    m_bLastRowWasVisible = FALSE;
    m_bInitialized = FALSE;
    m_bSortable = FALSE;
    m_bCheckable = FALSE;
    m_nCheckStyle = 3;
    m_bEditOnChar = FALSE;
    m_bShowSelection = TRUE;
    m_eUseExtendedData = kPlain;
    m_nImageColumn = 0;
    m_bGridLines = FALSE;
    m_bHorizontalGridLines = TRUE;
    m_bVerticalGridLines = TRUE;
    m_SelectedRect.SetRectEmpty();
    m_lastClickPos = CPoint(0, 0);
    m_nEditSubItem = 0;
    m_rgbEditable.clear();
    m_bSortAscending = FALSE;
    m_nSortColumn = -1;
    m_pContextMenu = nullptr;
    m_pfnCompare = &CompareItemTexts;
}

void CHMIGridList::OnDestroy()
{
    // Every row record goes; the list may be created again
    SetSortable(FALSE);
    // Must follow SetSortable(FALSE): it sets m_eUseExtendedData back to kPlain, the mode that
    // says whether the rows carry records.
    ResetMembers();
    CListCtrl::OnDestroy();
}

// Gives the text colour of an unselected row from its item data. The values are COLORREFs, laid
// out as 0x00BBGGRR, so code 103 is red and 102 yellow; a code not listed, 0 included, gives
// white.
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

// Needs a live window, as it asks for the columns and the header child. m_bInitialized is set
// first and keeps PreSubclassWindow from doing the work again.
void CHMIGridList::Initialize()
{
    m_bInitialized = TRUE;
    // One flag per column the list already has (a dialog's), none editable
    m_rgbEditable.assign(size_t(std::max(0, GetColumnCount())), 0);
    m_pContextMenu = nullptr;
    SetBkColor(GetSysColor(COLOR_WINDOW));
    SetTextBkColor(GetSysColor(COLOR_WINDOW));
    SetTextColor(GetSysColor(COLOR_WINDOWTEXT));
    SetTextFont(nullptr, TRUE);
    m_bShowSelection = TRUE;
    if (!m_HeaderCtrl.m_hWnd) {
        CWnd* header = GetDlgItem(0);
        if (header && header->IsKindOf(RUNTIME_CLASS(CHeaderCtrl)))
            m_HeaderCtrl.SubclassWindow(header->m_hWnd);
        else
            ListTrace("CHMIGridList::GetHeaderCtrlHandle : No child window found\n");
    }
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
    // The last column takes the remainder, so the widths add up to the client width: 200 pixels
    // over 3 columns give 66, 66 and 68.
    const int w = rc.Width() / n;
    for (int c = 0; c < n; ++c)
        SetColumnWidth(c, c == n - 1 ? w + rc.Width() % n : w);
    return TRUE;
}

void CHMIGridList::MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) { lpMeasureItemStruct->itemHeight = kRowHeight; }

// Sets the row's text and background colours in the device context, where DrawItemContents and its
// helpers read the background back with GetBkColor, and restores the old ones afterwards.
void CHMIGridList::DrawItem(LPDRAWITEMSTRUCT lpDis)
{
    if (int(lpDis->itemID) == -1)
        return;
    if (lpDis->itemAction != ODA_DRAWENTIRE && lpDis->itemAction != ODA_SELECT) {
        ListTrace("CHMIGridList::DrawItem : Unexpected case in switch : %i\n", int(lpDis->itemAction));
        return;
    }
    CDC* pDC = CDC::FromHandle(lpDis->hDC);
    const int row = int(lpDis->itemID);
    const BOOL hasFocus = CWnd::GetFocus() == this;
    // The highlight shows while the list has the focus, or without it under the show-always style;
    // m_bShowSelection off hides it in both cases.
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
    // Sets rcRow.right to the end of the last column, so the focus frame and the grid lines stop
    // there.
    DrawItemContents(pDC, lpDis, selected, rcRow);
    pDC->SetTextColor(oldText);
    pDC->SetBkColor(oldBack);
    if ((GetItemState(row, LVIS_FOCUSED) & LVIS_FOCUSED) && hasFocus && m_bShowSelection) {
        m_SelectedRect = rcRow;
        pDC->DrawFocusRect(&rcRow);
    }
    // The lines come last, because the cells fill their whole rectangles and would paint over
    // them.
    if (m_bGridLines)
        DrawGridLines(pDC, rcRow);
}

// Walks the columns by index, with cell starting at zero width: widths 100 and 50 from left 0 give
// 0 to 100, then 100 to 150, and rcRow.right becomes 150. A column that cannot be read ends the
// walk.
void CHMIGridList::DrawItemContents(CDC* pDC, LPDRAWITEMSTRUCT lpDis, BOOL bSelected, CRect& rcRow)
{
    const int row = int(lpDis->itemID);
    CRect cell = rcRow;
    cell.right = cell.left;
    for (int c = 0; c < GetColumnCount(); ++c) {
        LVCOLUMN col;
        col.mask = LVCF_FMT | LVCF_WIDTH;
        if (!GetColumn(c, &col))
            break;
        cell.left = cell.right;
        cell.right = cell.left + col.cx;
        CRect draw = cell;
        // DrawImage moves draw.left past what it drew, so the text starts after the images, while
        // cell stays whole to place the next column.
        if (c == m_nImageColumn)
            DrawImage(pDC, draw, row, bSelected);
        DrawCellText(pDC, GetItemText(row, c), draw, col.fmt, kCellFlags);
    }
    rcRow.right = cell.right;
}

// Draws the check box, then the row's small image, and advances rc.left by the width of each one
// drawn. RowImagesWidth works out the same widths for the cell rectangles, so the two must be
// changed together.
void CHMIGridList::DrawImage(CDC* pDC, CRect& rc, int nItem, BOOL bSelected)
{
    LVITEM item;
    item.mask = LVIF_IMAGE | LVIF_STATE;
    item.iItem = nItem;
    item.stateMask = LVIS_STATEIMAGEMASK;
    if (!GetItem(&item)) {
        ListTrace("CHMIGridList::DrawImage : Failed to get item info\n");
        return;
    }
    // The state image index starts at bit 12 and is one above the check state: 0x2000 gives 2 - 1
    // = 1. A row without a state image gives -1 and gets no box.
    const int check = int((item.state & LVIS_STATEIMAGEMASK) >> 12) - 1;
    if (check >= 0 && m_stateImages.GetImageCount() > 0) {
        const int w = m_stateImages.GetImageWidth(), h = m_stateImages.GetImageHeight();
        pDC->FillSolidRect(rc.left, rc.top, w, rc.Height(), pDC->GetBkColor());
        const COLORREF oldBack = m_stateImages.SetBkColor(pDC->GetBkColor());
        m_stateImages.Draw(pDC, check, CPoint(rc.left, rc.top + std::max(0, (rc.Height() - h) / 2)), ILD_NORMAL);
        m_stateImages.SetBkColor(oldBack);
        rc.left += w;
    }
    if (CImageList* images = GetImageList(LVSIL_SMALL); images && item.iImage >= 0 && item.iImage < images->GetImageCount()) {
        const int w = images->GetImageWidth(), h = images->GetImageHeight();
        pDC->FillSolidRect(rc.left, rc.top, w, rc.Height(), pDC->GetBkColor());
        // Centres the image: 16 pixels high in a row of 26, it starts 5 pixels down. One taller
        // than the row starts at the row's top edge, not above it.
        images->Draw(pDC, item.iImage, CPoint(rc.left, rc.top + std::max(0, (rc.Height() - h) / 2)),
                     bSelected ? ILD_SELECTED : ILD_NORMAL);
        rc.left += w;
    }
}

void CHMIGridList::DrawCellText(CDC* pDC, const CString& text, CRect rc, int nColumnFormat, UINT nDrawFlags)
{
    pDC->FillSolidRect(&rc, pDC->GetBkColor());
    // A cell of 0,0 to 100,26 puts its text into 2,1 to 98,27: two pixels free at each side and
    // the centre one pixel lower.
    CRect inner(rc.left + 2, rc.top + 1, rc.right - 2, rc.bottom + 1);
    // The column's format alone decides the alignment, so the caller's bits are cleared first; a
    // left-aligned column sets none, as DT_LEFT is 0.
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
        // x is the right edge of the column before c, counted from the row's left: widths 100 and
        // 50 put the lines at 99 and 149, the last pixel of each cell.
        int x = GetColumnWidth(0);
        for (int c = 1; x <= rcRow.Width() && c <= GetColumnCount(); ++c) {
            // Starts on an even y (27 becomes 28, 26 stays), so the dots of an alternating pen
            // line up from row to row.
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
    // Compared as bool, since two BOOLs can both mean true with different values, such as 1 and a
    // style bit.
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
        // The old pen is released first, so that the object is free to take a new one. Switching
        // the lines off keeps the pen, and GetGridLines goes on reporting its colour.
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
    // The pen is of the extended or the plain kind, depending on which CreatePen succeeded in
    // SetGridLines, so both records are tried. Without a pen the colour stays 0.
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

// Copies the font through a LOGFONT, so the caller's object need not outlive the call. A null font
// drops the list's own copy and sets nothing on the window.
BOOL CHMIGridList::SetTextFont(CFont* pFont, BOOL bRedraw)
{
    m_TextFont.DeleteObject();
    if (pFont) {
        LOGFONT lf;
        // A copy that cannot be made leaves the list its default font
        if (!pFont->GetLogFont(&lf) || !m_TextFont.CreateFontIndirect(&lf))
            return FALSE;
        SetFont(&m_TextFont, FALSE);
    }
    if (bRedraw && m_hWnd)
        Invalidate();
    return TRUE;
}

// ---- check boxes ------------------------------------------------------------------------------

BOOL CHMIGridList::SetCheckable(BOOL bCheckable)
{
    // The images are made once and kept when the boxes are switched off, so switching on again
    // finds them.
    if (bCheckable && m_stateImages.GetImageCount() == 0) {
        if (!m_stateImages.Create(res::Bitmap(26400), 13, 0, 0xFF00FF))
            ListTrace("CHMIGridList::SetCheckStateImageList : Failed to create the state image list\n");
        m_stateImages.SetBkColor(GetSysColor(COLOR_WINDOW));
    }
    if (!bCheckable)
        SetCheck(-1, -1);
    // Must be set before SetCheck(-1, 0), which is refused while the list is not checkable; the -1
    // state that removes the boxes is accepted either way.
    m_bCheckable = bCheckable;
    if (bCheckable)
        SetCheck(-1, 0);
    Invalidate();
    return TRUE;
}

// Stores the state as an image index one higher, because index 0 means no image: -1 becomes 0 and
// removes the box, 0 becomes 1, 1 becomes 2. Item -1 stands for all rows and gives TRUE even for
// an empty list.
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

// Gives -1 for a row without a box, but 0 for a list that is not checkable, so 0 alone does not
// prove that a box is shown.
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
    // Under styles 2 and 5 the operator's input changes nothing, while a direct SetCheck still
    // does.
    if (!m_bCheckable || !IsValidItem(nItem) || m_nCheckStyle == 2 || m_nCheckStyle == 5)
        return;
    // A row without a box counts as 0, so its first toggle gives 1. Style 3 runs 0, 1, 0; the
    // other styles that get here run 0, 1, 2, 0.
    const int old = std::max(0, GetCheck(nItem));
    ChangeCheck(nItem, m_nCheckStyle == 3 ? (old + 1) % 2 : (old + 1) % 3);
}

// Carries the new state to the other selected rows, but only if the changed row is selected too;
// the box of an unselected row changes alone.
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
    // Row 0 supplies the horizontal scroll. With bounds.left at -20, a first column of 100, image
    // column 1 and images 13 wide, the box takes x from 80 to 92.
    int left = bounds.left;
    for (int c = 0; c < m_nImageColumn; ++c)
        left += GetColumnWidth(c);
    const int right = left + m_stateImages.GetImageWidth();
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
    // The click does not go on to the base class, so the focus is taken here.
    ToggleCheck(row);
    if (CWnd::GetFocus() != this)
        SetFocus();
}

void CHMIGridList::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    LVHITTESTINFO ht;
    ht.pt = point;
    // In a checkable list a double-click anywhere on a row toggles it. Windows sends a button-down
    // first, so a double-click on the box itself toggles twice, 0 to 1 and back under style 3.
    const int row = m_bCheckable ? HitTest(&ht) : -1;
    if (row >= 0) {
        ToggleCheck(row);
        return;
    }
    CListCtrl::OnLButtonDblClk(nFlags, point);
}

void CHMIGridList::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    // A checkable list uses up the space key even when no row has the focus.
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
    // Read before the base class acts on the key, so OnLastRowVisible is called when the last row
    // comes into view and not for each key pressed while it stays there.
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
    // m_bLastRowWasVisible holds what OnKeyDown found, so a row that came into view on the press
    // is not announced again on release.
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
    // Columns can be shown in another order than their indexes, so widths are added in display
    // order: with order 2, 0, 1 and column 2 being 70 wide, sub-item 0 starts 70 pixels from the
    // row's left.
    std::vector<int> order(static_cast<size_t>(columns));
    GetColumnOrderArray(order.data(), columns);
    int left = bounds.left;
    for (int i = 0; i < columns && order[size_t(i)] != nSubItem; ++i)
        left += GetColumnWidth(order[size_t(i)]);
    CRect rc(left, bounds.top, left + GetColumnWidth(nSubItem), bounds.bottom);
    // Leaves the text part only; the min keeps the left edge from passing the right one in a
    // column narrower than its images.
    if (!bWhole && nSubItem == m_nImageColumn)
        rc.left = std::min(rc.right, rc.left + RowImagesWidth(nItem));
    return rc;
}

int CHMIGridList::RowImagesWidth(int nItem) const
{
    // What DrawImage puts before the text of the image column: the check box of a row that has
    // a check state, then the row's image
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

// Finds the row by hit test, then tries the text rectangle of each column. Those leave out the
// images, so a point on a check box or row image belongs to no cell. On failure the outputs are
// -1, -1 and an empty rectangle.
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
    // With a client of 0 to 200, a cell at 150 to 250 scrolls by 50 and one at -30 to 40 by -30. A
    // cell wider than the client, 10 to 260, first gets 60 and is then cut back to 10, so its left
    // edge wins.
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
    // SendMessage returns after the parent has handled the notification, so both records can live
    // on the stack; the parent must not keep their addresses.
    const LRESULT answer = parent ? parent->SendMessage(WM_NOTIFY, WPARAM(nm.hdr.idFrom), LPARAM(&nm)) : 0;
    // A non-zero answer suppresses the list's own menu. Otherwise that menu opens, if there is
    // one, and sends its commands to the list.
    if (answer == 0 && m_pContextMenu && m_pContextMenu->GetSafeHmenu())
        m_pContextMenu->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, pos.x, pos.y, this);
}

// ---- erasing, the image column and the font's measure ------------------------------------------

BOOL CHMIGridList::OnEraseBkgnd(CDC* pDC)
{
    const int last = GetItemCount() - 1;
    if (last < 0)
        return CListCtrl::OnEraseBkgnd(pDC);
    CRect row;
    GetItemRect(last, &row, LVIR_BOUNDS);
    CRect clip;
    pDC->GetClipBox(&clip);
    row.bottom = std::min(row.bottom, clip.bottom);
    // The exclusion holds for this erase only; without the restore, later drawing on the same
    // context would be clipped as well.
    const int saved = pDC->SaveDC();
    pDC->ExcludeClipRect(&row);
    const BOOL erased = CListCtrl::OnEraseBkgnd(pDC);
    pDC->RestoreDC(saved);
    return erased;
}

LRESULT CHMIGridList::CustomDraw(NMLVCUSTOMDRAW* pDraw)
{
    const DWORD stage = pDraw->nmcd.dwDrawStage;
    // One answer serves both stages, because CDRF_NOTIFYITEMDRAW and CDRF_NOTIFYSUBITEMDRAW have
    // the same value.
    if (stage == CDDS_PREPAINT || stage == CDDS_ITEMPREPAINT)
        return CDRF_NOTIFYSUBITEMDRAW;
    if (stage != (CDDS_ITEMPREPAINT | CDDS_SUBITEM))
        return CDRF_DODEFAULT;
    const int row = int(pDraw->nmcd.dwItemSpec), sub = pDraw->iSubItem;
    CRect cell;
    // For sub-item 0 the bounds would be those of the whole row, so the label rectangle is used
    // instead.
    if (sub == 0)
        GetItemRect(row, &cell, LVIR_LABEL);
    else
        GetSubItemRect(row, sub, LVIR_BOUNDS, cell);
    CDC* pDC = CDC::FromHandle(pDraw->nmcd.hdc);
    pDC->FillSolidRect(&cell, CWnd::GetFocus() == this ? 0x0000FF : 0xAA00AA);
    cell.left += 5;
    pDC->DrawText(GetItemText(row, sub), &cell, 0);
    return CDRF_SKIPDEFAULT;
}

BOOL CHMIGridList::SetImageColumn(int nColumn, BOOL bRedraw)
{
    // The column must exist already, so this fails on a list that has no columns yet.
    if (nColumn < 0 || nColumn >= GetColumnCount())
        return FALSE;
    m_nImageColumn = nColumn;
    if (bRedraw && m_hWnd)
        Invalidate();
    return TRUE;
}

// Returns the width in the low word and the height in the high word. The width is the mean over
// the 52 letters, rounded by MulDiv: 338 pixels are 6.5 a letter and give 7.
DWORD CHMIGridList::GetAverageCharSize()
{
    CFont* font = GetFont();
    if (!font || !font->GetSafeHandle())
        return DWORD(MAKELPARAM(6, 13));  // the dialog base units
    // The list's font on a screen's context, as the list measures its texts
    QImage screen(1, 1, QImage::Format_ARGB32);
    CDC dc(&screen);
    CFont* old = dc.SelectObject(font);
    const CSize letters = dc.GetTextExtent(CString("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    TEXTMETRIC tm;
    dc.GetTextMetrics(&tm);
    dc.SelectObject(old);
    return DWORD(MAKELPARAM(WORD(MulDiv(letters.cx, 1, 52)), WORD(tm.tmHeight)));
}
