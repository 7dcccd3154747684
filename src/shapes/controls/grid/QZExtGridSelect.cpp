// The grid core's current cell and selection: moving the current cell, selecting ranges,
// opening, placing and closing the in-place editor, applying a dragged column width, following
// row insertions and removals, and painting single cells and rows at once. The parent hears of
// each change after the device context was given back.
#include "platform/gdiplus/CDC.h"
#include "shapes/controls/grid/GridCellEditor.h"
#include "shapes/controls/grid/QZExtGridCore.h"

#include <algorithm>

namespace {
// Both ends count on each axis, unlike CRect::PtInRect, so the one-cell selection (3, 5, 3, 5)
// contains cell 3, 5.
bool Contains(const CRect& sel, int col, int row)
{
    return sel.left <= col && col <= sel.right && sel.top <= row && row <= sel.bottom;
}
// A one-cell selection has zero width and height, so CRect::IsRectEmpty would call it empty; a
// negative right or bottom edge marks "no selection" instead.
bool IsEmptySel(const CRect& sel) { return sel.right < 0 || sel.bottom < 0; }

// A scroll position kept within the scroll range (limit: the last position that still fills the
// page), 0 below 1
int ClampScroll(int pos, int limit)
{
    pos = std::min(pos, limit);
    return pos < 1 ? 0 : pos;
}
}  // namespace

BOOL CQZExtGridCore::IsValidCell(int col, int row)
{
    // Cell numbers here count the fixed columns and rows, which are themselves refused. A row of
    // -1 asks for the column layout of the body instead of a header row's.
    return m_nFixedCols <= col && col < GetTotalCols(-1) && m_nFixedRows <= row && row < GetTotalRows();
}

// TRUE means the caller may leave the cell. A refused value gives FALSE even with bForce, although
// the editor has then been closed and its text dropped.
BOOL CQZExtGridCore::EndEdit(BOOL bForce)
{
    CGridCellEditor* ed = GetCellEditor(ToDataCol(m_nCurCol), ToDataRow(m_nCurRow));
    if (!ed)
        return TRUE;
    if (!ed->IsEditorModified()) {
        ed->CloseEditor();
        return TRUE;
    }
    // The commit is tried only after the editor has accepted its own text; if either refuses and
    // bForce is off, the editor is left modified and is not closed.
    if (ed->AcceptEditorValue() && CommitCellEdit(ToDataCol(m_nCurCol), ToDataRow(m_nCurRow))) {
        ed->SetEditorModified(FALSE);
        ed->CloseEditor();
        return TRUE;
    }
    if (bForce) {
        ed->SetEditorModified(FALSE);
        ed->CloseEditor();
    }
    return FALSE;
}

// Works out the scroll position that shows the cell, without scrolling; an axis on which the cell
// already fits keeps its present position.
CPoint CQZExtGridCore::ScrollPosFor(int c, int r)
{
    CPoint pt = m_ptScroll;
    if (!m_pGridWnd)
        return pt;
    const int W = m_nFixedCols * m_nFixedColWidth, H = m_nFixedRows * m_nHeaderHeight;
    CRect client;
    m_pGridWnd->GetClientRect(&client);
    // GetColLeft measures in the window, GetColPos in the content. With W = 40 and a client 200
    // wide, a column from 300 to 360 gives min(260, 160) = 160, just enough to show its right
    // edge; one from 300 to 600 gives min(260, 400) = 260, so a column too wide to fit shows its
    // left part.
    if (GetColLeft(c, -1) < W - 1)
        pt.x = GetColPos(c, -1) - W;
    else if (GetColLeft(c + 1, -1) > client.right)
        pt.x = std::min(GetColPos(c, -1) - W, GetColPos(c + 1, -1) - client.Width());
    if (GetRowTop(r) < H - 1)
        pt.y = GetRowPos(r) - H;
    else if (GetRowTop(r + 1) > client.bottom)
        pt.y = std::min(GetRowPos(r) - H, GetRowPos(r + 1) - client.Height());
    pt.x = std::max<LONG>(0, pt.x);
    pt.y = std::max<LONG>(0, pt.y);
    return pt;
}

// A non-null pDC requires m_pGridWnd, which is then used unchecked. Cells inside pExcept are
// passed over, which lets callers repaint just the cells that left the selection.
void CQZExtGridCore::RedrawSelectionCells(CDC* pDC, const CRect& sel, const CRect* pExcept)
{
    if (!pDC || IsEmptySel(sel))
        return;
    CRect client;
    m_pGridWnd->GetClientRect(&client);
    int firstRow = 0, lastRow = 0, firstCol = 0, lastCol = 0;
    GetVisibleRows(ToContentRect(client), firstRow, lastRow);
    GetVisibleCols(ToContentRect(client), firstCol, lastCol, -1);
    // Cut down to the visible cells, so a huge selection costs no more than a screenful; without
    // overlap the first bound exceeds the last and nothing is painted.
    const int r0 = std::max<int>(sel.top, firstRow), r1 = std::min<int>(sel.bottom, lastRow);
    const int c0 = std::max<int>(sel.left, firstCol), c1 = std::min<int>(sel.right, lastCol);
    for (int r = r0; r <= r1; ++r)
        for (int c = c0; c <= c1; ++c)
            if (!pExcept || !Contains(*pExcept, c, r))
                RedrawCell(pDC, c, r);
}

// Returns FALSE only for a cell outside the body. If the editor refuses its text the current cell
// stays put, yet repaint, scroll and message still run and the result is TRUE.
BOOL CQZExtGridCore::SetCurrentCell(int col, int row)
{
    SettleAppend();
    if (!IsValidCell(col, row))
        return FALSE;
    const int oldCol = m_nCurCol, oldRow = m_nCurRow;
    const DWORD style = GridStyle();
    const bool rowFocus = (style & GRID_STYLE_CURRENT_ROW) != 0;
    const CRect oldSel = m_rcSel;
    if (EndEdit(FALSE)) {
        m_nCurCol = m_nEndCol = col;
        m_nCurRow = m_nEndRow = row;
        if (row != oldRow)
            OnCurrentRowChanged(ToDataRow(row));
        if (m_pGridWnd)
            m_pGridWnd->UpdateWindow();
    }
    // Compared with the members, not the arguments, because a refused edit leaves the current cell
    // where it was.
    const bool moved = m_nCurCol != oldCol || m_nCurRow != oldRow;
    const bool rowChanged = m_nCurRow != oldRow;
    const bool colChanged = m_nCurCol != oldCol;
    OnCurrentCellChanged(ToDataCol(m_nCurCol), ToDataRow(m_nCurRow));
    CDC* pDC = m_pGridWnd ? m_pGridWnd->GetDC() : nullptr;
    if (rowChanged)
        for (int c = 0; c < m_nFixedCols; ++c)
            RedrawCell(pDC, c, oldRow);
    if (rowFocus && rowChanged) {
        RedrawRow(pDC, oldRow);
    } else {
        m_rcSel = CRect(m_nCurCol, m_nCurRow, m_nCurCol, m_nCurRow);
        if (style & GRID_STYLE_RANGE_SELECT)
            RedrawSelectionCells(pDC, oldSel, &m_rcSel);
        RedrawCell(pDC, oldCol, oldRow);
        if (m_nFixedRows > 0 && colChanged)
            RedrawCell(pDC, oldCol, m_nFixedRows - 1);
    }
    // The cells left behind were painted above at their old place; the new cell is painted after
    // the scroll, since cell rectangles are in window coordinates.
    const CPoint to = ScrollPosFor(m_nCurCol, m_nCurRow);
    const bool scrolledX = to.x != m_ptScroll.x, scrolledY = to.y != m_ptScroll.y;
    if (scrolledX || scrolledY)
        ScrollToPosition(to.x, to.y);
    const int dc = ToDataCol(m_nCurCol), dr = ToDataRow(m_nCurRow);
    if (CGridCellEditor* ed = GetCellEditor(dc, dr)) {
        // After a refused edit nothing moved, so the editor is not reloaded and keeps what was
        // typed.
        if (moved)
            LoadCellEditor(dc, dr, ed);
    } else if ((ed = CreateCellEditor(dc, dr, GetEditorStyle(dc, dr), 0)) != nullptr) {
        SetCellEditor(dc, dr, ed);
        LoadCellEditor(dc, dr, ed);
    }
    if (rowChanged || !scrolledY)
        for (int c = 0; c < m_nFixedCols; ++c)
            RedrawCell(pDC, c, m_nCurRow);
    if (rowFocus && rowChanged) {
        RedrawRow(pDC, m_nCurRow);
    } else {
        RedrawCell(pDC, m_nCurCol, m_nCurRow);
        if (m_nFixedRows > 0 && (colChanged || !scrolledX))
            RedrawCell(pDC, m_nCurCol, m_nFixedRows - 1);
    }
    if (pDC)
        m_pGridWnd->ReleaseDC(pDC);
    Notify(WM_GRID_CURCELLCHANGED);
    // Comes after the scroll, which decides where the cell lies in the window. After a refused
    // move the members still name the old cell, so its editor is placed there.
    PositionEditor(m_nCurCol, m_nCurRow);
    return TRUE;
}

// The current cell is the anchor and stays; only the end cell moves. Without the range style this
// becomes a plain move of the current cell.
void CQZExtGridCore::ExtendSelection(int col, int row)
{
    if (!IsValidCell(col, row))
        return;
    const DWORD style = GridStyle();
    if (!(style & GRID_STYLE_RANGE_SELECT)) {
        SetCurrentCell(col, row);
        return;
    }
    const int oldEndCol = m_nEndCol, oldEndRow = m_nEndRow;
    const CRect oldSel = m_rcSel;
    if (EndEdit(FALSE)) {
        m_nEndCol = col;
        m_nEndRow = row;
    }
    if (m_pGridWnd)
        m_pGridWnd->UpdateWindow();
    CDC* pDC = m_pGridWnd ? m_pGridWnd->GetDC() : nullptr;
    CRect sel = oldSel;
    if (IsEmptySel(oldSel)) {
        sel = CRect(m_nEndCol, m_nEndRow, m_nEndCol, m_nEndRow);
    } else {
        // One axis at a time: the end outside the range spans it from the current cell; inside,
        // moving it away from the current cell shrinks the far side
        auto axis = [](LONG& lo, LONG& hi, int end, int oldEnd, int cur) {
            // With the current cell at 3 and the range 3 to 6, an end at 1 flips the range to 1 to
            // 3.
            if (end < lo) {
                lo = end;
                hi = cur;
            } else if (end > hi) {
                lo = cur;
                hi = end;
            } else if (oldEnd < end) {
                // With the current cell at 3 and the range 1 to 3, moving the end from 1 to 2
                // gives 2 to 3; min keeps the current cell inside.
                lo = std::min(end, cur);
            } else if (oldEnd > end) {
                // With the current cell at 3 and the range 3 to 6, moving the end from 6 to 4
                // gives 3 to 4. An end that did not move changes neither bound.
                hi = std::max(end, cur);
            }
        };
        axis(sel.left, sel.right, m_nEndCol, oldEndCol, m_nCurCol);
        axis(sel.top, sel.bottom, m_nEndRow, oldEndRow, m_nCurRow);
    }
    m_rcSel = sel;
    RedrawSelectionCells(pDC, oldSel, &m_rcSel);
    RedrawCell(pDC, oldEndCol, oldEndRow);
    const bool endColChanged = oldEndCol != m_nEndCol;
    if (m_nFixedRows > 0 && endColChanged)
        RedrawCell(pDC, oldEndCol, m_nFixedRows - 1);
    const CPoint to = ScrollPosFor(m_nEndCol, m_nEndRow);
    const bool scrolledX = to.x != m_ptScroll.x;
    if (to != m_ptScroll)
        ScrollToPosition(to.x, to.y);
    // Painted whole and after the scroll, because cells may have joined the range or come into
    // view.
    RedrawSelectionCells(pDC, m_rcSel, nullptr);
    RedrawCell(pDC, m_nEndCol, m_nEndRow);
    if (m_nFixedRows > 0 && (endColChanged || !scrolledX))
        RedrawCell(pDC, m_nEndCol, m_nFixedRows - 1);
    if (pDC)
        m_pGridWnd->ReleaseDC(pDC);
    Notify(WM_GRID_SELCHANGED);
}

void CQZExtGridCore::SetSelection(int left, int right, int top, int bottom)
{
    if (!(GridStyle() & GRID_STYLE_RANGE_SELECT))
        return;
    EndEdit(FALSE);
    const CRect oldSel = m_rcSel;
    if (m_pGridWnd)
        m_pGridWnd->UpdateWindow();
    CDC* pDC = m_pGridWnd ? m_pGridWnd->GetDC() : nullptr;
    // The parameters arrive as left, right, top, bottom, but CRect takes left, top, right, bottom.
    // Neither axis may be reversed, as std::clamp below is undefined when the low bound exceeds
    // the high one.
    m_rcSel = CRect(left, top, right, bottom);
    if (IsEmptySel(m_rcSel))
        m_rcSel = CRect(m_nCurCol, m_nCurRow, m_nCurCol, m_nCurRow);
    m_nEndCol = m_rcSel.left;
    m_nEndRow = m_rcSel.top;
    // Pulls the current cell to the nearest cell of the range: from column 7 with a range of 2 to
    // 5 it goes to 5.
    m_nCurCol = std::clamp<int>(m_nCurCol, m_rcSel.left, m_rcSel.right);
    m_nCurRow = std::clamp<int>(m_nCurRow, m_rcSel.top, m_rcSel.bottom);
    RedrawSelectionCells(pDC, oldSel, &m_rcSel);
    if (pDC)
        m_pGridWnd->ReleaseDC(pDC);
    // The end cell's repaint, scroll and message are the extension's
    const int endCol = m_nEndCol, endRow = m_nEndRow;
    m_nEndCol = endCol;
    m_nEndRow = endRow;
    // The end cell is already the stored one, so the extension leaves the range as set here.
    ExtendSelection(endCol, endRow);
}

// A click over the fixed columns or rows keeps the current cell's number on that axis, so clicking
// a row's fixed cell changes only the row.
void CQZExtGridCore::ClickAt(int x, int y)
{
    const int W = m_nFixedCols * m_nFixedColWidth, H = m_nFixedRows * m_nHeaderHeight;
    const int col = x > W ? ColFromX(x + m_ptScroll.x, -1) : m_nCurCol;
    const int row = y > H ? RowFromY(y + m_ptScroll.y) : m_nCurRow;
    SetCurrentCell(col, row);
}

// Like ClickAt, but an axis over the fixed area falls back to the end cell, so the range keeps its
// extent there.
void CQZExtGridCore::DragTo(int x, int y)
{
    const int W = m_nFixedCols * m_nFixedColWidth, H = m_nFixedRows * m_nHeaderHeight;
    const int col = x > W ? ColFromX(x + m_ptScroll.x, -1) : m_nEndCol;
    const int row = y > H ? RowFromY(y + m_ptScroll.y) : m_nEndRow;
    ExtendSelection(col, row);
}

// Leaving the current cell ends its edit (committed); the new one is selected alone with its
// editor loaded
CQZExtGridCore::CellMove::CellMove(CQZExtGridCore& grid, int col, int row)
    : oldCol(grid.m_nCurCol), oldRow(grid.m_nCurRow), rowFocus((grid.GridStyle() & GRID_STYLE_CURRENT_ROW) != 0),
      oldSel(grid.m_rcSel), m_grid(grid)
{
    // Forced, and the result ignored: unlike SetCurrentCell this move cannot be refused, and text
    // the cell does not accept is lost.
    grid.EndEdit(TRUE);
    grid.m_nCurCol = grid.m_nEndCol = col;
    grid.m_nCurRow = grid.m_nEndRow = row;
    grid.m_rcSel = CRect(col, row, col, row);
    const int dc = grid.ToDataCol(col), dr = grid.ToDataRow(row);
    if (CGridCellEditor* ed = grid.GetCellEditor(dc, dr))
        grid.LoadCellEditor(dc, dr, ed);
    pDC = grid.m_pGridWnd ? grid.m_pGridWnd->GetDC() : nullptr;
}

// The device context lives as long as the CellMove, so the object must stay in scope until the
// last repaint of the move.
CQZExtGridCore::CellMove::~CellMove()
{
    if (pDC)
        m_grid.m_pGridWnd->ReleaseDC(pDC);
}

void CQZExtGridCore::MoveToColumn(int x, int col, BOOL bRedraw)
{
    if (col < m_nFixedCols || col >= GetTotalCols(-1))
        return;
    // Content narrower than the page gives a limit below 1: 200 wide on a page of 300 makes -99,
    // and the position becomes 0.
    x = ClampScroll(x, m_sizeTotal.cx - m_sizePage.cx + 1);
    const CellMove m(*this, col, m_nCurRow);
    if (bRedraw) {
        if (GridStyle() & GRID_STYLE_RANGE_SELECT)
            RedrawSelectionCells(m.pDC, m.oldSel, &m_rcSel);
        RedrawCell(m.pDC, m.oldCol, m.oldRow);
        if (m_nFixedRows > 0)
            RedrawCell(m.pDC, m.oldCol, m_nFixedRows - 1);
    }
    if (x != m_ptScroll.x)
        ScrollToPosition(x, m_ptScroll.y);
    if (bRedraw) {
        if (m.rowFocus)
            RedrawRow(m.pDC, m_nCurRow);
        else
            RedrawCell(m.pDC, m_nCurCol, m_nCurRow);
        if (m_nFixedRows > 0)
            RedrawCell(m.pDC, m_nCurCol, m_nFixedRows - 1);
    }
}

void CQZExtGridCore::MoveToRow(int y, int row, BOOL bRedraw)
{
    if (row < m_nFixedRows || row >= GetTotalRows())
        return;
    y = ClampScroll(y, m_sizeTotal.cy - m_sizePage.cy + 1);
    const CellMove m(*this, m_nCurCol, row);
    if (bRedraw) {
        if (m.rowFocus) {
            // The strip starts at the window's left edge and so takes in the row's fixed cells,
            // which the other branch paints one by one.
            RedrawRow(m.pDC, m.oldRow);
        } else {
            if (GridStyle() & GRID_STYLE_RANGE_SELECT)
                RedrawSelectionCells(m.pDC, m.oldSel, &m_rcSel);
            RedrawCell(m.pDC, m.oldCol, m.oldRow);
            for (int c = 0; c < m_nFixedCols; ++c)
                RedrawCell(m.pDC, c, m.oldRow);
        }
    }
    if (y != m_ptScroll.y)
        ScrollToPosition(m_ptScroll.x, y);
    if (bRedraw) {
        if (m.rowFocus) {
            RedrawRow(m.pDC, m_nCurRow);
        } else {
            RedrawCell(m.pDC, m_nCurCol, m_nCurRow);
            if (m_nFixedCols > 0)
                RedrawCell(m.pDC, m_nFixedCols - 1, m_nCurRow);
        }
    }
}

// Takes data coordinates, without the fixed columns and rows. The move goes column first, then
// row, so the cell in the new column and old row is current for a moment.
void CQZExtGridCore::GotoCell(int dataCol, int dataRow, BOOL bRedraw)
{
    const int col = dataCol + m_nFixedCols, row = dataRow + m_nFixedRows;
    if (!IsValidCell(col, row))
        return;
    const int oldRow = m_nCurRow;
    const CPoint to = ScrollPosFor(col, row);
    if (to != m_ptScroll)
        ScrollToPosition(to.x, to.y);
    MoveToColumn(to.x, col, bRedraw);
    MoveToRow(to.y, row, bRedraw);
    OnCurrentCellChanged(ToDataCol(m_nCurCol), ToDataRow(m_nCurRow));
    if (m_nCurRow != oldRow)
        OnCurrentRowChanged(ToDataRow(m_nCurRow));
}

void CQZExtGridCore::PositionEditor(int col, int row)
{
    if (row < m_nFixedRows)
        return;
    const int dc = ToDataCol(col), dr = ToDataRow(row);
    CGridCellEditor* ed = GetCellEditor(dc, dr);
    if (!ed)
        return;
    if (HasCellImage(dc, dr)) {
        CSize s;
        GetCellImageSize(dc, dr, &s);
        // The editor starts 2 pixels right of the image: a cell at 100, 80 wide, with a 16 wide
        // image gives an editor at 118, 62 wide.
        s.cx += 2;
        ed->MoveEditor(GetColLeft(col, -1) + s.cx, GetRowTop(row), GetColWidth(col, -1) - s.cx, m_nRowHeight);
    } else {
        ed->MoveEditor(GetColLeft(col, -1), GetRowTop(row), GetColWidth(col, -1), m_nRowHeight);
    }
}

void CQZExtGridCore::RelayMouseToEditor(UINT code, int x, int y)
{
    const int dx = x + m_ptScroll.x - GetColPos(m_nCurCol, -1);
    const int dy = y + m_ptScroll.y - GetRowPos(m_nCurRow);
    // Points left of or above the current cell are dropped; those beyond its right or bottom edge
    // are still relayed.
    if (dx < 0 || dy < 0)
        return;
    if (CGridCellEditor* ed = GetCellEditor(ToDataCol(m_nCurCol), ToDataRow(m_nCurRow)))
        ed->RelayMouse(code, dx, dy);
}

void CQZExtGridCore::RedrawCell(CDC* pDC, int col, int row)
{
    CRect rc;
    if (col < m_nFixedCols) {
        rc.left = col * m_nFixedColWidth - 1;
        rc.right = (col + 1) * m_nFixedColWidth - 2;
    } else {
        // Header rows can have column edges of their own, so a header cell asks for its row's
        // layout and a body cell for the common one.
        const int r = row < m_nFixedRows ? row : -1;
        rc.left = GetColLeft(col, r);
        rc.right = GetColLeft(col + 1, r) - 1;
    }
    if (row < m_nFixedRows) {
        rc.top = row * m_nHeaderHeight - 1;
        rc.bottom = (row + 1) * m_nHeaderHeight - 2;
    } else {
        rc.top = GetRowTop(row);
        rc.bottom = GetRowTop(row + 1) - 1;
    }
    // Skips cells wholly left of or above the window. A null pDC is allowed, so callers without a
    // window need no check.
    if (rc.right > 0 && rc.bottom > 0 && pDC)
        PaintRegion(pDC, rc);
}

void CQZExtGridCore::RedrawRow(CDC* pDC, int row)
{
    if (!pDC || !m_pGridWnd)
        return;
    CRect client;
    m_pGridWnd->GetClientRect(&client);
    CRect rc(0, 0, client.right, 0);
    if (row < m_nFixedRows) {
        rc.top = row * m_nHeaderHeight - 1;
        rc.bottom = (row + 1) * m_nHeaderHeight - 2;
    } else {
        rc.top = GetRowTop(row);
        rc.bottom = GetRowTop(row + 1) - 1;
    }
    if (rc.right > 0 && rc.bottom > 0)
        PaintRegion(pDC, rc);
}

void CQZExtGridCore::InvalidateCellRect(int col, int row)
{
    if (!m_pGridWnd || !m_pGridWnd->GetSafeHwnd())
        return;
    const int left = GetColLeft(col, -1), top = GetRowTop(row);
    const CRect rc(left, top, left + GetColWidth(col, -1), top + m_nRowHeight);
    m_pGridWnd->InvalidateRect(&rc, TRUE);
}

void CQZExtGridCore::InvalidateRowRect(int row)
{
    if (!m_pGridWnd || !m_pGridWnd->GetSafeHwnd())
        return;
    CRect rc;
    m_pGridWnd->GetClientRect(&rc);
    rc.top = GetRowTop(row);
    rc.bottom = rc.top + m_nRowHeight;
    m_pGridWnd->InvalidateRect(&rc, TRUE);
}

// Does not end an edit, repaint or scroll; the caller has to follow up.
void CQZExtGridCore::MoveCurrentCellQuietly(int col, int row)
{
    if (!IsValidCell(col, row))
        return;
    const int oldRow = m_nCurRow;
    m_nCurCol = m_nEndCol = col;
    m_nCurRow = m_nEndRow = row;
    m_rcSel = CRect(col, row, col, row);
    if (row != oldRow)
        OnCurrentRowChanged(ToDataRow(row));
    OnCurrentCellChanged(ToDataCol(col), ToDataRow(row));
    // The editor takes the cell's text, and the listeners hear of the move, once the fill is
    // over (SettleAppend)
}

void CQZExtGridCore::OnRowsChanged(int row, int dy)
{
    if (!m_pGridWnd || !m_pGridWnd->GetSafeHwnd())
        return;
    const int H = m_nFixedRows * m_nHeaderHeight;
    int y = GetRowTop(row);
    CRect client;
    m_pGridWnd->GetClientRect(&client);
    // The row lies scrolled away behind the fixed rows, so there is no place to shift pixels from
    // and the whole body is repainted.
    if (y < H - 1) {
        CRect rc(client);
        rc.top = H;
        m_pGridWnd->InvalidateRect(&rc, TRUE);
        SetCurrentCell(m_nCurCol, m_nCurRow);
        return;
    }
    if (client.IsRectEmpty()) {
        SetCurrentCell(m_nCurCol, m_nCurRow);
        return;
    }
    // A window that is not shown keeps no pixels to move: it paints whole when it shows
    if (!m_pGridWnd->IsWindowVisible())
        return;
    CRect area(client);
    area.top = y;
    m_pGridWnd->ScrollWindow(0, dy, &area, &area);
    // ScrollWindow invalidates the area it uncovers; this strip adds the neighbouring row. With y
    // = 100 and rows 20 high, an insertion marks 120 to 140, a removal 100 to 120.
    if (dy >= 0)
        y += m_nRowHeight;
    const CRect strip(client.left, y, client.right, y + m_nRowHeight);
    m_pGridWnd->InvalidateRect(&strip, TRUE);
}

void CQZExtGridCore::ScrollColumnsRightOf(int col, int row, int dx)
{
    if (!m_pGridWnd)
        return;
    const int W = m_nFixedCols * m_nFixedColWidth;
    const int x = GetColLeft(col, row);
    if (x < W - 1)
        dx = W - 1 - x;
    CRect client;
    m_pGridWnd->GetClientRect(&client);
    if (client.IsRectEmpty())
        return;
    CRect area(client);
    area.left = x;
    m_pGridWnd->ScrollWindow(dx, 0, &area, &area);
}

void CQZExtGridCore::EndColumnResize(int x)
{
    // The width runs from the column's content position to the mouse: x = 250 scrolled by 100 with
    // the column at 300 gives 50. Dragging past the left edge gives 0.
    const int newWidth = std::max(0, x + m_ptScroll.x - GetColPos(m_nResizeCol, m_nResizeRow));
    const int oldWidth = GetColWidth(m_nResizeCol, m_nResizeRow);
    const bool fixed = m_nResizeCol < m_nFixedCols;
    if (fixed) {
        // All fixed columns share this width, so dragging one resizes them all and shifts the
        // body, hence the full repaint below.
        m_nFixedColWidth = newWidth;
    } else {
        SetColumnWidth(ToDataCol(m_nResizeCol), m_nResizeRow, newWidth);
        ScrollColumnsRightOf(m_nResizeCol, m_nResizeRow, oldWidth - newWidth);
    }
    CGridCellEditor* ed = GetCellEditor(ToDataCol(m_nCurCol), ToDataRow(m_nCurRow));
    BOOL visible = FALSE;
    if (ed) {
        // Read before CloseEditor, so that only an editor that was showing is placed again, after
        // RecalcLayout.
        visible = ed->IsEditorVisible();
        ed->CloseEditor();
    }
    RecalcLayout();
    Notify(WM_GRID_COLRESIZED);
    if (m_pGridWnd) {
        m_pGridWnd->UpdateWindow();
        if (fixed)
            m_pGridWnd->Invalidate(TRUE);
    }
    if (visible)
        PositionEditor(m_nCurCol, m_nCurRow);
}
