// How the grid answers the keyboard, the mouse and the focus: navigation keys, clicks on data,
// header, fixed and corner cells, dragging a column border, drag selection and the wheel.
// Mouse operations take client coordinates and work one pixel right of and below the point.
#include "platform/gdiplus/CDC.h"
#include "platform/win/Cursor.h"
#include "shapes/controls/grid/GridCellEditor.h"
#include "shapes/controls/grid/QZExtGrid.h"

#include <algorithm>

namespace {
// GetKeyState sets the top bit of its result while the key is down, which makes the value
// negative.
bool ShiftDown() { return GetKeyState(VK_SHIFT) < 0; }
}  // namespace

// TRUE means the grid has used the key. The Shift+arrow cases count in grid cells, fixed columns
// and rows included, from m_nEndCol and m_nEndRow, the moving end of the selection, while Page,
// Home and End work on the data column and row of the active cell.
BOOL CQZExtGrid::OnKeyDown(UINT nChar, UINT, UINT)
{
    const int rowsPerPage = m_nRowHeight > 0 ? m_sizePage.cy / m_nRowHeight : 0;
    // A page is the number of rows that fit, less the rows the header takes: a page 200 high with
    // rows of 20 and one fixed row moves by 9.
    const int pageStep = rowsPerPage - m_nFixedRows;
    const int lastRow = m_nRowCount - 1;
    switch (nChar) {
    case VK_TAB:
        if (ShiftDown())
            MoveLeft();
        else
            MoveRight();
        return TRUE;
    case VK_RETURN:
        // When MoveDown cannot move, the same cell is made active again and the key still counts
        // as used.
        if (!MoveDown())
            SetActiveCell(GetActiveCol(), GetActiveRow());
        return TRUE;
    case VK_SHIFT:
    case VK_CONTROL: return TRUE;
    // The target is held at row 0 here and at the last row for the next key, so a step longer than
    // what is left lands on the end row.
    case VK_PRIOR: SetActiveRow(std::max(0, GetActiveRow() - pageStep)); return TRUE;
    case VK_NEXT: SetActiveRow(std::min(lastRow, GetActiveRow() + pageStep)); return TRUE;
    case VK_END: SetActiveCol(int(m_arrColumns.size()) - 1); return TRUE;
    case VK_HOME: SetActiveCol(0); return TRUE;
    case VK_LEFT:
        if (ShiftDown())
            ExtendSelection(m_nEndCol - 1, m_nEndRow);
        else
            MoveLeft();
        return TRUE;
    case VK_UP:
        if (ShiftDown())
            ExtendSelection(m_nEndCol, m_nEndRow - 1);
        else
            MoveUp();
        return TRUE;
    case VK_RIGHT:
        if (ShiftDown())
            ExtendSelection(m_nEndCol + 1, m_nEndRow);
        else
            MoveRight();
        return TRUE;
    case VK_DOWN:
        if (ShiftDown())
            ExtendSelection(m_nEndCol, m_nEndRow + 1);
        else
            MoveDown();
        return TRUE;
    // A key with no case of its own makes the active cell active again, and FALSE tells the caller
    // that the key was not used here.
    default: SetActiveCell(GetActiveCol(), GetActiveRow()); return FALSE;
    }
}

// Inverting the same rectangle twice restores the pixels, so one call shows the tracking line and
// the next removes it. The calls must therefore come in pairs with m_rcTrack unchanged between
// them. An empty m_rcTrack means that no line is showing.
void CQZExtGrid::InvertTrack()
{
    if (!m_pGridWnd || m_rcTrack.IsRectEmpty())
        return;
    if (CDC* pDC = m_pGridWnd->GetDC()) {
        pDC->InvertRect(&m_rcTrack);
        m_pGridWnd->ReleaseDC(pDC);
    }
}

// The zones are tested in a fixed order: a column border, the space beyond the cells, the corner,
// the header, the fixed columns, then the data. FALSE means the click met no cell. Because the
// tested point is moved by one, xp is at least 1 inside the window, so with no fixed columns (W is
// 0) the corner and fixed column branches cannot be taken, and with H at 0 the header branch
// cannot.
BOOL CQZExtGrid::OnLButtonDown(UINT nFlags, int x, int y)
{
    if (!m_pGridWnd)
        return FALSE;
    const int xp = x + 1, yp = y + 1;
    const int W = m_nFixedCols * m_nFixedColWidth, H = m_nFixedRows * m_nHeaderHeight;
    // OnSetCursor sets this flag while the pointer rests on a column border, so it has to run
    // before the click. It is tested first because a border lies within the header zone.
    if (m_bOverBorder) {
        m_bResizing = TRUE;
        m_pGridWnd->SetCapture();
        CRect rc;
        m_pGridWnd->GetClientRect(&rc);
        rc.left = x;
        rc.right = x + 1;
        m_rcTrack = rc;
        InvertTrack();
        return TRUE;
    }
    // The header does not scroll down with the rows, so only the row part shrinks: with H at 20,
    // ten rows of 20 and a scroll of 40, a yp above 180 is below the last row.
    if (xp > m_nTotalWidth - m_ptScroll.x || yp > H + m_nRowCount * m_nRowHeight - m_ptScroll.y)
        return FALSE;
    CDC* pDC = nullptr;
    auto redraw = [&](int col, int row) {
        if ((pDC = m_pGridWnd->GetDC()) != nullptr) {
            RedrawCell(pDC, col, row);
            m_pGridWnd->ReleaseDC(pDC);
        }
    };
    if (xp <= W && yp <= H) {
        // Set before the painting, since DrawCorner reads the flag to choose the pressed look.
        m_bCornerPressed = TRUE;
        if ((pDC = m_pGridWnd->GetDC()) != nullptr) {
            PaintRegion(pDC, CRect(1, 1, W + 1, H + 1));
            m_pGridWnd->ReleaseDC(pDC);
        }
        m_pGridWnd->SetCapture();
        OnCornerClick();
        return TRUE;
    }
    if (yp <= H && xp >= W) {
        // The row comes first because the column is looked up in the layout of that header row.
        // The header moves sideways with the data but not up or down, so the scroll position is
        // added to x alone.
        m_nPressedRow = RowFromY(yp);
        m_nPressedCol = ColFromX(xp + m_ptScroll.x, m_nPressedRow);
        redraw(m_nPressedCol, m_nPressedRow);
        m_pGridWnd->SetCapture();
        OnColumnHeaderDown(m_nPressedCol - m_nFixedCols, m_nPressedRow);
        return TRUE;
    }
    if (xp <= W && yp >= H) {
        // Fixed columns move up and down with the data but not sideways, so here the scroll
        // position is added to y alone. The row -1 asks for the column layout of the data rows.
        m_nHotCol = ColFromX(xp, -1);
        m_nHotRow = RowFromY(yp + m_ptScroll.y);
        redraw(m_nHotCol, m_nHotRow);
        m_pGridWnd->SetCapture();
        OnRowHeaderDown(m_nHotCol, m_nHotRow - m_nFixedRows);
        return TRUE;
    }
    // With Shift held the click goes to DragTo, and neither ClickAt nor the editor sees it.
    if (nFlags & MK_SHIFT) {
        DragTo(xp, yp);
    } else {
        const int oldCol = m_nCurCol, oldRow = m_nCurRow;
        ClickAt(xp, yp);
        (void)oldCol;
        (void)oldRow;
        RelayMouseToEditor(nFlags, xp, yp);
    }
    // With the capture, moves and the button release still arrive when the pointer leaves the
    // window during a drag selection.
    m_pGridWnd->SetCapture();
    return TRUE;
}

// The arguments are references to the members that mark the pressed cell. They are copied and then
// set to -1 before the redraw, because the cell would otherwise be painted as still pressed.
void CQZExtGrid::ReleasePressed(int& nCol, int& nRow)
{
    const int col = nCol, row = nRow;
    nCol = nRow = -1;
    if (CDC* pDC = m_pGridWnd->GetDC()) {
        RedrawCell(pDC, col, row);
        m_pGridWnd->ReleaseDC(pDC);
    }
    ReleaseCapture();
}

// bHook is TRUE when the button was released on the cell and FALSE when the pointer slid off it,
// in which case OnColumnHeaderUp is not called. The cell is copied first because ReleasePressed
// resets both members.
void CQZExtGrid::ReleasePressedHeader(BOOL bHook)
{
    const int col = m_nPressedCol, row = m_nPressedRow;
    ReleasePressed(m_nPressedCol, m_nPressedRow);
    if (bHook)
        OnColumnHeaderUp(col - m_nFixedCols, row);
}

void CQZExtGrid::ReleasePressedFixed(BOOL bHook)
{
    const int col = m_nHotCol, row = m_nHotRow;
    ReleasePressed(m_nHotCol, m_nHotRow);
    // The column is passed as it is, since it already counts from the first fixed column. The row
    // loses the fixed rows to become a data row.
    if (bHook)
        OnRowHeaderUp(col, row - m_nFixedRows);
}

// Ends whichever operation the button press began, as told by the member it left set: a resize,
// the corner, a header cell or a fixed cell.
void CQZExtGrid::OnLButtonUp(UINT, int x, int y)
{
    if (!m_pGridWnd)
        return;
    const int xp = x + 1;
    const int W = m_nFixedCols * m_nFixedColWidth, H = m_nFixedRows * m_nHeaderHeight;
    if (m_bResizing) {
        m_bResizing = FALSE;
        // The line is inverted away while m_rcTrack still holds its place; emptied first, the
        // rectangle would make InvertTrack do nothing and the line would stay on the window.
        InvertTrack();
        m_rcTrack.SetRectEmpty();
        EndColumnResize(xp - 1);
        ReleaseCapture();
    }
    if (m_bCornerPressed) {
        m_bCornerPressed = FALSE;
        if (CDC* pDC = m_pGridWnd->GetDC()) {
            PaintRegion(pDC, CRect(1, 1, W + 1, H + 1));
            m_pGridWnd->ReleaseDC(pDC);
        }
        ReleaseCapture();
    }
    if (m_nPressedCol != -1 || m_nPressedRow != -1)
        ReleasePressedHeader(TRUE);
    if (m_nHotCol != -1 || m_nHotRow != -1)
        ReleasePressedFixed(TRUE);
    // This ends the capture taken by a click on the data. After one of the branches above it has
    // already been released, and the call has no effect.
    ReleaseCapture();
}

// A pressed corner, header or fixed cell takes the move for itself and returns, so drag selection
// is reached only when none of them is pressed and no resize is running.
void CQZExtGrid::OnMouseMove(UINT nFlags, int x, int y)
{
    if (!m_pGridWnd)
        return;
    const int xp = x + 1, yp = y + 1;
    const int W = m_nFixedCols * m_nFixedColWidth, H = m_nFixedRows * m_nHeaderHeight;
    if (m_bResizing) {
        if ((nFlags & MK_LBUTTON) && m_bOverBorder) {
            // The old line is inverted away before the rectangle moves, and the new one is drawn
            // after it.
            InvertTrack();
            CRect rc;
            m_pGridWnd->GetClientRect(&rc);
            rc.left = x;
            rc.right = x + 1;
            m_rcTrack = rc;
            InvertTrack();
        } else {
            // The button is no longer down, or the border flag was cleared, so the resize ends at
            // this x just as a button release would end it.
            m_bResizing = FALSE;
            InvertTrack();
            m_rcTrack.SetRectEmpty();
            EndColumnResize(xp - 1);
            ReleaseCapture();
        }
        return;
    }
    if (m_bCornerPressed) {
        // The pointer may stray slightly to the left or above before the press is dropped: an x of
        // -4 gives xp -3 and keeps it, -5 drops it. OnCornerClick already ran on the press, so
        // only the look is put back.
        if (xp < -3 || yp < -3 || xp > W || yp > H) {
            m_bCornerPressed = FALSE;
            if (CDC* pDC = m_pGridWnd->GetDC()) {
                PaintRegion(pDC, CRect(1, 1, W + 1, H + 1));
                m_pGridWnd->ReleaseDC(pDC);
            }
            ReleaseCapture();
        }
        return;
    }
    if (m_nPressedCol != -1 || m_nPressedRow != -1) {
        const int row = RowFromY(yp);
        // Once the pointer leaves the pressed cell the press is over: the members go back to -1,
        // so returning to the cell does not press it again.
        if (row != m_nPressedRow || ColFromX(xp + m_ptScroll.x, row) != m_nPressedCol)
            ReleasePressedHeader(FALSE);
        return;
    }
    if (m_nHotCol != -1 || m_nHotRow != -1) {
        if (ColFromX(xp, -1) != m_nHotCol || RowFromY(yp + m_ptScroll.y) != m_nHotRow)
            ReleasePressedFixed(FALSE);
        return;
    }
    if (nFlags & MK_LBUTTON) {
        const int cx = std::max(0, xp + int(m_ptScroll.x)), cy = std::max(0, yp + int(m_ptScroll.y));
        const int col = ColFromX(cx, -1), row = RowFromY(cy);
        // The selection is extended only when the pointer reaches another cell, so moves within
        // one cell cause no repainting. Positions that resolve to a fixed column or a header row
        // are ignored.
        if (col >= m_nFixedCols && row >= m_nFixedRows && (col != m_nEndCol || row != m_nEndRow))
            ExtendSelection(col, row);
    }
}

// Windows sends this message in place of the second button press, so the pressed cell is marked
// and the mouse captured here too; OnLButtonUp then undoes both.
void CQZExtGrid::OnLButtonDblClk(UINT, int x, int y)
{
    if (!m_pGridWnd)
        return;
    const int xp = x + 1, yp = y + 1;
    const int W = m_nFixedCols * m_nFixedColWidth, H = m_nFixedRows * m_nHeaderHeight;
    if (xp > m_nTotalWidth - m_ptScroll.x || yp > H + m_nRowCount * m_nRowHeight - m_ptScroll.y)
        return;
    auto redraw = [&](int col, int row) {
        if (CDC* pDC = m_pGridWnd->GetDC()) {
            RedrawCell(pDC, col, row);
            m_pGridWnd->ReleaseDC(pDC);
        }
    };
    if (yp <= H && xp >= W) {
        m_nPressedRow = RowFromY(yp);
        m_nPressedCol = ColFromX(xp + m_ptScroll.x, m_nPressedRow);
        redraw(m_nPressedCol, m_nPressedRow);
        m_pGridWnd->SetCapture();
        OnColumnHeaderDblClk(m_nPressedCol - m_nFixedCols, m_nPressedRow);
    } else if (xp <= W && yp >= H) {
        m_nHotCol = ColFromX(xp, -1);
        m_nHotRow = RowFromY(yp + m_ptScroll.y);
        redraw(m_nHotCol, m_nHotRow);
        m_pGridWnd->SetCapture();
        OnRowHeaderDblClk(m_nHotCol, m_nHotRow - m_nFixedRows);
    } else {
        ClickAt(xp, yp);
    }
}

// Selects all data cells, but only once EndEdit has accepted the open edit. SetSelection takes
// grid cells with both ends included: one fixed column and three data columns give columns 1 to 3.
void CQZExtGrid::OnCornerClick()
{
    if (EndEdit(TRUE) && (GridStyle() & GRID_STYLE_RANGE_SELECT) && !m_arrColumns.empty() && m_nRowCount > 0)
        CQZExtGridCore::SetSelection(m_nFixedCols, m_nFixedCols + int(m_arrColumns.size()) - 1, m_nFixedRows,
                                     m_nFixedRows + m_nRowCount - 1);
}

void CQZExtGrid::OnColumnHeaderDown(int dataCol, int headerRow)
{
    // With more than one header row, a click on a header cell selects nothing.
    if (!EndEdit(TRUE) || m_nFixedRows > 1 || !IsColumn(dataCol))
        return;
    if (!(GridStyle() & GRID_STYLE_RANGE_SELECT)) {
        SetActiveCol(dataCol);
        return;
    }
    int c1 = dataCol, c2 = dataCol;
    const bool multi = m_rcSel.left != m_rcSel.right || m_rcSel.top != m_rcSel.bottom;
    // Shift stretches an existing selection of several cells to take in the clicked column:
    // columns 2 to 4 and a click on 6 give 2 to 6, while a click on 3 leaves 2 to 4. A single
    // selected cell is not stretched.
    if (ShiftDown() && multi) {
        c1 = std::min<int>(m_rcSel.left - m_nFixedCols, dataCol);
        c2 = std::max<int>(m_rcSel.right - m_nFixedCols, dataCol);
    }
    if (CGridCellEditor* ed = GetCellEditor(dataCol, GetActiveRow()))
        ed->SetEditorText(GetCellText(dataCol, GetActiveRow()));
    if (m_nRowCount > 0)
        CQZExtGridCore::SetSelection(c1 + m_nFixedCols, c2 + m_nFixedCols, m_nFixedRows, m_nFixedRows + m_nRowCount - 1);
}

// Works as the column header does, turned to rows. Without the range style only the active row
// moves.
void CQZExtGrid::OnRowHeaderDown(int fixedCol, int dataRow)
{
    if (!EndEdit(TRUE) || dataRow < 0 || dataRow >= m_nRowCount)
        return;
    if (!(GridStyle() & GRID_STYLE_RANGE_SELECT)) {
        SetActiveRow(dataRow);
        return;
    }
    int r1 = dataRow, r2 = dataRow;
    const bool multi = m_rcSel.left != m_rcSel.right || m_rcSel.top != m_rcSel.bottom;
    if (ShiftDown() && multi) {
        r1 = std::min<int>(m_rcSel.top - m_nFixedRows, dataRow);
        r2 = std::max<int>(m_rcSel.bottom - m_nFixedRows, dataRow);
    }
    // Kept before SetSelection runs, because the fixed cells of both the former and the new
    // current row are redrawn afterwards.
    const int oldRow = m_nCurRow;
    if (CGridCellEditor* ed = GetCellEditor(GetActiveCol(), GetActiveRow()))
        if (GetActiveRow() < r1 || GetActiveRow() > r2)
            ed->SetEditorText(GetCellText(GetActiveCol(), dataRow));
    if (!m_arrColumns.empty())
        CQZExtGridCore::SetSelection(m_nFixedCols, m_nFixedCols + int(m_arrColumns.size()) - 1, r1 + m_nFixedRows,
                                     r2 + m_nFixedRows);
    if (CDC* pDC = m_pGridWnd ? m_pGridWnd->GetDC() : nullptr) {
        for (int c = 0; c < m_nFixedCols; ++c) {
            RedrawCell(pDC, c, oldRow);
            RedrawCell(pDC, c, m_nCurRow);
        }
        m_pGridWnd->ReleaseDC(pDC);
    }
}

BOOL CQZExtGrid::OnSetCursor(CWnd*, UINT nHitTest, UINT)
{
    // Cleared on each call, so a flag left from an earlier position cannot make a later click
    // start a resize.
    m_bOverBorder = FALSE;
    if (nHitTest != HTCLIENT || !m_pGridWnd)
        return FALSE;
    CPoint pt;
    GetCursorPos(&pt);
    m_pGridWnd->ScreenToClient(&pt);
    const int xp = pt.x + 1, yp = pt.y + 1;
    const int W = m_nFixedCols * m_nFixedColWidth, H = m_nFixedRows * m_nHeaderHeight;
    // The zone is the header with some slack: two pixels into the fixed columns, and four past the
    // last column so that its right border can be gripped from outside.
    if (xp < W - 2 || yp > H || xp + m_ptScroll.x > m_nTotalWidth + 4)
        return FALSE;
    m_nResizeRow = m_nHeaderHeight > 0 ? yp / m_nHeaderHeight : 0;
    // During a resize the hit test is skipped, so the border stays held even when the pointer is
    // not near it.
    if (!m_bResizing && !HitTestColumnBorder(xp, m_nResizeCol, m_nResizeRow))
        return FALSE;
    m_bOverBorder = TRUE;
    // The cursor is loaded from the resources once and kept. If that fails, the system's sideways
    // sizing cursor stands in, and the load is tried again next time.
    if (!m_hCursor)
        m_hCursor = LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(29166));
    SetCursor(m_hCursor ? m_hCursor : LoadCursor(nullptr, IDC_SIZEWE));
    return TRUE;
}

// With an editor on the active cell, the cell is activated again only if the focus came from
// another window and the selection is a single cell; a larger selection is left alone. Without an
// editor, the selection is extended to the end it already has.
void CQZExtGrid::OnSetFocus(CWnd* pOldWnd)
{
    if (!m_bHasFocus)
        return;
    if (GetCellEditor(GetActiveCol(), GetActiveRow())) {
        if (pOldWnd && m_rcSel.left == m_rcSel.right && m_rcSel.top == m_rcSel.bottom)
            SetActiveCell(GetActiveCol(), GetActiveRow());
    } else {
        ExtendSelection(m_nEndCol, m_nEndRow);
    }
}

// A scroll bar control decides by being enabled; only without one does the window's own scroll bar
// style count.
BOOL CQZExtGrid::CanScrollVert() const
{
    if (!m_pGridWnd)
        return FALSE;
    if (CScrollBar* bar = m_pGridWnd->GetScrollBarCtrl(SB_VERT))
        return reinterpret_cast<CWnd*>(bar)->IsWindowEnabled();
    return (m_pGridWnd->GetStyle() & WS_VSCROLL) != 0;
}

BOOL CQZExtGrid::CanScrollHorz() const
{
    if (!m_pGridWnd)
        return FALSE;
    if (CScrollBar* bar = m_pGridWnd->GetScrollBarCtrl(SB_HORZ))
        return reinterpret_cast<CWnd*>(bar)->IsWindowEnabled();
    return (m_pGridWnd->GetStyle() & WS_HSCROLL) != 0;
}

// Any open editor is closed first, even if nothing can scroll. The wheel turns the vertical axis
// when it can scroll, and the horizontal one only when the vertical cannot.
BOOL CQZExtGrid::DoMouseWheel(UINT, short zDelta, int, int, BOOL bSetFocus)
{
    if (CGridCellEditor* ed = GetCellEditor(GetActiveCol(), GetActiveRow()))
        ed->CloseEditor();
    if (bSetFocus && m_pGridWnd)
        m_pGridWnd->SetFocus();
    const BOOL v = CanScrollVert(), h = CanScrollHorz();
    if (!v && !h)
        return FALSE;
    // Three lines stay in force if the system setting cannot be read.
    UINT lines = 3;
    SystemParametersInfo(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
    // Turning the wheel forward gives a positive zDelta and must scroll up, hence the minus sign:
    // -120 with three lines gives 3 steps down.
    const int steps = MulDiv(-zDelta, int(lines), 120);
    auto offset = [&](LONG page, LONG line, LONG total, LONG pos) {
        if (steps == -1 || lines == WHEEL_PAGESCROLL)
            return zDelta > 0 ? -page : page;
        LONG o = steps * line;
        o = std::min(o, page);
        // A forward step is cut so that it ends about where the last page does: total 500, page
        // 200 and position 280 leave 21, so three lines of 20 become 21 rather than 60. Backward
        // steps are negative, and ScrollBy stops them at 0.
        o = std::min(o, total - page - pos + 1);
        return o;
    };
    if (v)
        return ScrollBy(0, offset(m_sizePage.cy, m_sizeLine.cy, m_sizeTotal.cy, m_ptScroll.y), TRUE);
    return ScrollBy(offset(m_sizePage.cx, m_sizeLine.cx, m_sizeTotal.cx, m_ptScroll.x), 0, TRUE);
}

// Returns whether the position would change; with bDoScroll FALSE it only answers and moves
// nothing. An axis that cannot scroll has its step dropped.
BOOL CQZExtGrid::ScrollBy(int dx, int dy, BOOL bDoScroll)
{
    if (!CanScrollVert())
        dy = 0;
    if (!CanScrollHorz())
        dx = 0;
    const CPoint old = m_ptScroll;
    const int nx = std::clamp<int>(old.x + dx, 0, std::max<LONG>(0, m_sizeTotal.cx));
    const int ny = std::clamp<int>(old.y + dy, 0, std::max<LONG>(0, m_sizeTotal.cy));
    if (nx == old.x && ny == old.y)
        return FALSE;
    if (bDoScroll) {
        // The content moves against the scroll: going from 40 to 100 shifts it by -60. The scroll
        // bars work in scaled units, so the position is divided by the scale before it is set.
        ScrollContent(old.x - nx, old.y - ny);
        if (nx != old.x)
            m_pGridWnd->SetScrollPos(SB_HORZ, int(nx / m_fScaleX), TRUE);
        if (ny != old.y)
            m_pGridWnd->SetScrollPos(SB_VERT, int(ny / m_fScaleY), TRUE);
        m_ptScroll = CPoint(nx, ny);
    }
    return TRUE;
}
