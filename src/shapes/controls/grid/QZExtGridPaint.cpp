// How the grid core paints: the bands the update rectangle touches, each kind of cell, the
// current cell, the selection and focus frames, cells drawn as frame controls, cell images and
// the sort arrow. The clip region keeps the data area off the fixed bands, so the bands can be
// painted once each and in any order.
#include "korvane/QZDrawHelper.h"
#include "platform/gdiplus/CDC.h"
#include "platform/gdiplus/GdiBitmaps.h"
#include "platform/gdiplus/SysColors.h"
#include "platform/win/Icon.h"
#include "platform/win/ImageList.h"
#include "shapes/controls/grid/QZExtGridCore.h"

#include <algorithm>
#include <cstdlib>

namespace {

// One-pixel edges filled as the solid pen's LineTo would draw them (its end pixel left out, in
// either direction): a fill per edge instead of a stroked path, the grid's most frequent drawing
void HorizontalEdge(CDC* pDC, int x0, int x1, int y, COLORREF cr)
{
    // Drawn backwards from 10 to 5, the edge starts at 6 and is 5 wide, covering 6 to 10 and
    // leaving out the end at 5. Equal ends draw nothing.
    if (x1 != x0)
        pDC->FillSolidRect(x1 > x0 ? x0 : x1 + 1, y, std::abs(x1 - x0), 1, cr);
}

void VerticalEdge(CDC* pDC, int x, int y0, int y1, COLORREF cr)
{
    if (y1 != y0)
        pDC->FillSolidRect(x, y1 > y0 ? y0 : y1 + 1, 1, std::abs(y1 - y0), cr);
}

}  // namespace

// The right and bottom of rc lie outside it, so both are pulled in by one to reach the last
// pixels. With bOverlap the horizontal edges run one pixel past the cell on both sides and the
// vertical ones stop above the bottom line: an rc from 10 to 21 gets horizontal edges over pixels
// 9 to 21. Horizontal edges come last, so where they cross a vertical one their colour wins.
void CGridCellBorder::DrawEdges(CDC* pDC, CRect rc, COLORREF l, COLORREF t, COLORREF r, COLORREF b, BOOL bOverlap)
{
    rc.right -= 1;
    rc.bottom -= 1;
    const int endY = bOverlap ? rc.bottom : rc.bottom + 1;
    const int fromX = bOverlap ? rc.left - 1 : rc.left;
    const int toX = bOverlap ? rc.right + 2 : rc.right;
    const COLORREF back = pDC->GetBkColor();  // FillSolidRect takes the background colour
    VerticalEdge(pDC, rc.left, rc.top, endY, l);
    VerticalEdge(pDC, rc.right, rc.top, endY, r);
    HorizontalEdge(pDC, fromX, toX, rc.top, t);
    HorizontalEdge(pDC, fromX, toX, rc.bottom, b);
    pDC->SetBkColor(back);
}

void CGridFocusFrame::Draw(CDC* pDC, const CRect& rc) const
{
    if (bSolid) {
        pDC->Draw3dRect(&rc, crFocus, crFocus);
        return;
    }
    // The plain frame goes down first so that the dotted focus rectangle lies on a known colour
    // whatever the cell holds. DrawFocusRect takes its colours from the text and background
    // colours, so both are set for it and then restored.
    pDC->Draw3dRect(&rc, crFrame, crFrame);
    const COLORREF bk = pDC->SetBkColor(crFrame);
    const COLORREF tx = pDC->SetTextColor(crFocus);
    pDC->DrawFocusRect(&rc);
    pDC->SetBkColor(bk);
    pDC->SetTextColor(tx);
}

void CQZExtGridCore::FillHeaderGradient(CDC* pDC, const CRect& rc)
{
    // The first segment ends in the colour the second starts with, so no step shows where they
    // meet.
    CQZDrawHelper::FillTwoSegmentGradient(pDC, rc, RGB(255, 255, 255), RGB(247, 248, 250), RGB(247, 248, 250),
                                          RGB(241, 242, 244), 1, 50);
}

void CQZExtGridCore::DrawGrid(CDC* pDC)
{
    CRect clip;
    pDC->GetClipBox(&clip);
    if (clip.IsRectEmpty())
        return;
    PaintRegion(pDC, clip);
}

// Picks the bands by where the top left of rc lies. With W at 40 and H at 20, an rc starting at
// (100, 50) needs data only, (10, 50) adds the fixed columns, (100, 0) the header, and (0, 0) all
// of them and the corner. The font, background mode and text colour of the device context are put
// back at the end.
void CQZExtGridCore::PaintRegion(CDC* pDC, const CRect& rc)
{
    if (!pDC || !m_pGridWnd)
        return;
    // Must come before the sizes and row counts are read below.
    SettleAppend();
    const int W = m_nFixedCols > 0 ? m_nFixedCols * m_nFixedColWidth : 0;
    const int H = m_nFixedRows > 0 ? m_nFixedRows * m_nHeaderHeight : 0;
    CFont* oldFont = pDC->SelectObject(&m_font);
    const int oldMode = pDC->SetBkMode(TRANSPARENT);
    const COLORREF oldText = pDC->SetTextColor(m_crText);
    CRect client;
    m_pGridWnd->GetClientRect(&client);
    CRgn region;
    region.CreateRectRgn(W, H, client.right, client.bottom);
    const bool belowHeader = m_nFixedRows == 0 || rc.top > H - 1;
    const bool rightOfFixed = m_nFixedCols == 0 || rc.left > W - 1;
    if (belowHeader) {
        if (rightOfFixed) {
            DrawDataArea(pDC, rc);
        } else {
            // Scrolled cells can begin to the left of the fixed columns' edge and would paint over
            // them. The region is removed again before the fixed columns are drawn, since it shuts
            // out exactly their area.
            pDC->SelectClipRgn(&region);
            DrawDataArea(pDC, CRect(W, rc.top, rc.right, rc.bottom));
            pDC->SelectClipRgn(nullptr);
            DrawFixedColumns(pDC, CRect(rc.left, rc.top, W, rc.bottom));
        }
    } else if (rightOfFixed) {
        pDC->SelectClipRgn(&region);
        DrawDataArea(pDC, CRect(rc.left, H - 1, rc.right, rc.bottom));
        pDC->SelectClipRgn(nullptr);
        DrawHeaderRows(pDC, CRect(rc.left, rc.top, rc.right, H));
    } else {
        pDC->SelectClipRgn(&region);
        DrawDataArea(pDC, CRect(W, H - 1, rc.right, rc.bottom));
        pDC->SelectClipRgn(nullptr);
        DrawFixedColumns(pDC, CRect(rc.left, H, W, rc.bottom));
        DrawHeaderRows(pDC, CRect(W, rc.top, rc.right, H));
        DrawCornerArea(pDC, CRect(1, 1, W + 1, H + 1));
    }
    // What lies beyond the last row and the last column
    const int B = std::max(H, GetRowTop(GetTotalRows()) + 1);
    // A total width of 300 scrolled by 50 ends at 250, and everything in rc from there on gets the
    // background colour.
    const int R = m_nTotalWidth - m_ptScroll.x;
    if (B < rc.bottom) {
        if (R - 1 < rc.right)
            CQZDrawHelper::FillRectFast(pDC, CRect(R, rc.top - 1, rc.right, rc.bottom), m_crBack);
        CQZDrawHelper::FillRectFast(pDC, CRect(rc.left, B, rc.right, rc.bottom), m_crBack);
    } else if (R - 1 < rc.right) {
        CQZDrawHelper::FillRectFast(pDC, CRect(R, rc.top, rc.right, rc.bottom), m_crBack);
    }
    pDC->SetTextColor(oldText);
    pDC->SetBkMode(oldMode);
    pDC->SelectObject(oldFont);
}

// Serves both the data cells and the fixed columns, which share the same rows. The visible range
// is cut to the data rows; if none is left, first exceeds last and nothing is drawn. All data rows
// have one height, so y is looked up once and then added to.
void CQZExtGridCore::DrawDataRows(CDC* pDC, const CRect& content, bool fixedBand)
{
    int first = 0, last = 0;
    GetVisibleRows(content, first, last);
    first = std::max(first, m_nFixedRows);
    last = std::min(last, GetTotalRows() - 1);
    int y = GetRowTop(first);
    for (int row = first; row <= last; ++row, y += m_nRowHeight) {
        if (fixedBand)
            DrawFixedRow(pDC, row, y, content);
        else
            DrawRow(pDC, row, y, content);
    }
}

void CQZExtGridCore::DrawDataArea(CDC* pDC, const CRect& rc) { DrawDataRows(pDC, ToContentRect(rc), false); }

// Only y is converted to content coordinates, because the fixed columns do not move sideways.
void CQZExtGridCore::DrawFixedColumns(CDC* pDC, const CRect& rc) { DrawDataRows(pDC, ToContentRectY(rc), true); }

// The header moves sideways only, so just x is converted. PaintRegion comes here only when there
// is at least one fixed row; with none, the limits below would give row -1.
void CQZExtGridCore::DrawHeaderRows(CDC* pDC, const CRect& rc)
{
    const CRect content = ToContentRectX(rc);
    int first = 0, last = 0;
    GetVisibleRows(content, first, last);
    first = std::min(first, m_nFixedRows - 1);
    last = std::min(last, m_nFixedRows - 1);
    CFont* old = nullptr;
    // The header font is selected only when it differs from the cell font already in place. A null
    // old then means there is nothing to restore.
    if (m_pHeaderFont && !HeaderFontIsCellFont())
        old = pDC->SelectObject(m_pHeaderFont);
    int y = GetRowPos(first) - 1;
    for (int row = first; row <= last; ++row, y += m_nHeaderHeight)
        DrawHeaderRow(pDC, row, y, content);
    if (old)
        pDC->SelectObject(old);
}

void CQZExtGridCore::DrawCornerArea(CDC* pDC, const CRect& rc)
{
    // DrawCorner takes its rectangle by reference, so it gets a copy.
    CRect r(rc);
    DrawCorner(pDC, r);
}

void CQZExtGridCore::DrawRow(CDC* pDC, int row, int y, const CRect& rcContent)
{
    int first = 0, last = 0;
    GetVisibleCols(rcContent, first, last, -1);
    first = std::max(first, m_nFixedCols);
    int x = GetColLeft(first, -1);
    // Columns differ in width, so x grows by the width of each one drawn. The test against
    // GetTotalCols guards against a visible range that reaches past the last column.
    for (int col = first; col <= last && col < GetTotalCols(-1); ++col) {
        DrawCell(pDC, col, row, x, y);
        x += GetColWidth(col, -1);
    }
    // The frame around the current row comes after its cells, which would otherwise paint over it.
    if (row == m_nCurRow && (GridStyle() & GRID_STYLE_CURRENT_ROW)) {
        const int W = m_nFixedCols * m_nFixedColWidth;
        const int L = GetColLeft(m_nFixedCols, -1);
        CRect frame(L + 1, y + 1, L + m_nTotalWidth - W, y + m_nRowHeight);
        // Scrolled sideways, the row begins left of the fixed columns. With W at 40, a total width
        // of 340 and L at -60, the frame would start at -59 and is held at 39, while its right end
        // stays at 240. The next line keeps the frame from turning inside out when the data ends
        // before that.
        frame.left = std::max<LONG>(frame.left, W - 1);
        frame.right = std::max(frame.right, frame.left);
        m_colors.focus.Draw(pDC, frame);
    }
}

// The header row is passed to each column lookup because header rows may have column layouts of
// their own; data rows use -1 instead.
void CQZExtGridCore::DrawHeaderRow(CDC* pDC, int headerRow, int y, const CRect& rcContent)
{
    int first = 0, last = 0;
    GetVisibleCols(rcContent, first, last, headerRow);
    first = std::max(first, m_nFixedCols);
    int x = GetColLeft(first, headerRow);
    for (int col = first; col <= last && col < GetTotalCols(headerRow); ++col) {
        DrawHeaderCell(pDC, col, headerRow, x, y);
        x += GetColWidth(col, headerRow);
    }
}

void CQZExtGridCore::DrawFixedRow(CDC* pDC, int row, int y, const CRect& rcContent)
{
    int first = 0, last = 0;
    GetVisibleCols(rcContent, first, last, -1);
    first = std::min(first, m_nFixedCols - 1);
    last = std::min(last, m_nFixedCols - 1);
    // Fixed columns take their place from GetColPos, not from GetColLeft as the scrolling cells
    // do, since they stay put when the grid scrolls sideways.
    int x = GetColPos(first, -1) - 1;
    for (int col = std::max(0, first); col <= last; ++col) {
        DrawFixedCell(pDC, col, row, x, y);
        x += GetColWidth(col, -1);
    }
}

// Paints one cell from the outside in: border, background, image, focus frame, then text or
// control. A cell without colours is left unpainted.
void CQZExtGridCore::DrawCell(CDC* pDC, int col, int row, int x, int y)
{
    const int dc = ToDataCol(col), dr = ToDataRow(row);
    CGridCellColors* c = GetCellColors(dc, dr);
    if (!c)
        return;
    const DWORD style = GridStyle();
    const bool current = col == m_nCurCol && row == m_nCurRow;
    const bool inRow = (style & GRID_STYLE_CURRENT_ROW) && row == m_nCurRow;
    // The range in m_rcSel includes both its ends and counts only with the range style. The
    // current cell's own colours win over those of the selection.
    const bool selected = inRow || ((style & GRID_STYLE_RANGE_SELECT) && m_rcSel.left <= col && col <= m_rcSel.right &&
                                    m_rcSel.top <= row && row <= m_rcSel.bottom);
    const COLORREF back = current ? c->crCurBack : selected ? c->crSelBack : m_crBack;
    const COLORREF text = current ? c->crCurText : selected ? c->crSelText : m_crText;
    // One pixel larger than the cell, so that neighbours share a line: a column of width 80 at 100
    // draws its lines at 100 and 180, and the next cell starts at 180.
    CRect rect(x, y, x + GetColWidth(col, -1) + 1, y + m_nRowHeight + 1);
    if (style & GRID_STYLE_FLAT_BORDERS) {
        // In a selected cell the side lines take the selection colour, so a selected row reads as
        // one bar, while the lines above and below keep the grid colour.
        const COLORREF line = selected || (current && (style & GRID_STYLE_CURRENT_ROW)) ? c->crSelBack : c->crLine;
        CGridCellBorder::DrawEdges(pDC, rect, line, c->crLine, line, c->crLine, TRUE);
    } else {
        c->border.Draw(pDC, rect);
    }
    rect.DeflateRect(1, 1);
    // A column or row too narrow to have an inside shows its border and nothing else.
    if (rect.IsRectEmpty())
        return;
    const CGridCellStyle s = GetCellStyle(dc, dr);
    const CGridCellText t = GetCellText(dc, dr);
    CQZDrawHelper::FillRectFast(pDC, rect, back);
    if (HasCellImage(dc, dr)) {
        CSize size;
        GetCellImageSize(dc, dr, &size);
        // The image is cut to the cell and centred in its height: 12 high in 18 leaves 3 above.
        // What follows it starts two pixels past its width.
        size.cx = std::min<LONG>(size.cx, rect.Width());
        size.cy = std::min<LONG>(size.cy, rect.Height());
        DrawCellImage(pDC, dc, dr, CPoint(rect.left + 1, rect.top + (rect.Height() - size.cy) / 2), size, current);
        rect.left = std::min<LONG>(rect.right, rect.left + size.cx + 2);
    }
    // Drawn after the image has taken its share, so the frame goes around the rest of the cell.
    // DrawFocus computes the same rectangle, and the two must stay in step.
    if (current && rect.Width() > 0 && rect.Height() > 0)
        c->focus.Draw(pDC, rect);
    rect.DeflateRect(1, 1);
    const COLORREF oldText = pDC->SetTextColor(text);
    CFont* font = current ? c->pCurFont : c->pCellFont;
    // Without a font of its own the cell uses the one PaintRegion has selected.
    CFont* oldFont = font ? pDC->SelectObject(font) : nullptr;
    if (s.nCtrlType != 0) {
        DrawFrameControlCell(pDC, rect, s, t);
    } else {
        CRect r(rect);
        pDC->DrawText(t.strText, &r, s.nFormat);
    }
    if (oldFont)
        pDC->SelectObject(oldFont);
    pDC->SetTextColor(oldText);
}

// Shares the cell between a system-drawn control and the text. Each case sets ctrl for the
// control, textRc for the text and frameFirst for the order. The result is 0 when the control has
// no room, and then no text is drawn either.
BOOL CQZExtGridCore::DrawFrameControlCell(CDC* pDC, const CRect& rc, const CGridCellStyle& s, const CGridCellText& t)
{
    CRect ctrl(rc), textRc(rc);
    BOOL frameFirst = FALSE;
    UINT state = s.nCtrlState;
    CString text = t.strText;
    const int rcH = rc.Height(), rcW = rc.Width();
    switch (s.nCtrlType) {
    case DFC_CAPTION:
        // A square as wide as the cell is high sits at the right: in a cell 80 wide and 18 high it
        // takes 62 to 80 and the text gets the rest. In a cell narrower than its height, max keeps
        // the square inside.
        ctrl.left = std::max<LONG>(rc.left, rc.right - rcH);
        textRc.right = ctrl.left;
        break;
    case DFC_MENU:
        frameFirst = TRUE;
        text = " " + text;
        ctrl.right = std::min<LONG>(rc.right, rc.left + 13);
        textRc.left = std::min<LONG>(rc.right, ctrl.right + 2);
        break;
    case DFC_SCROLL:
        // This bit asks for a pair of arrows, one above the other, and is masked out of the state
        // passed on for drawing. An odd height gives the lower arrow the extra pixel: 17 splits
        // into 8 and 9. The pair needs two controls, so it is drawn here and returns at once.
        if (state & 0x10) {
            CRect up(rc), down(rc);
            up.left = down.left = std::max<LONG>(rc.left, rc.right - GetSystemMetrics(SM_CXVSCROLL));
            up.bottom = rc.top + rcH / 2;
            down.top = up.bottom;
            textRc.right = up.left;
            if (up.IsRectEmpty())
                return 0;
            const BOOL drawn = pDC->DrawText(text, &textRc, s.nFormat) != 0;
            const BOOL a = pDC->DrawFrameControl(&up, DFC_SCROLL, state & ~0x10u);
            const BOOL b = pDC->DrawFrameControl(&down, DFC_SCROLL, (state & ~0x10u) | DFCS_SCROLLDOWN);
            return drawn && a && b;
        }
        // The control covers the whole cell and the text is written over it, giving up half the
        // height plus one pixel at the right: 10 pixels at a height of 18.
        if (state & 0x08) {
            frameFirst = TRUE;
            textRc.right = std::max<LONG>(rc.left, rc.right - rcH / 2 - 1);
        } else if ((state & 0x01) && (state & 0x04)) {
            ctrl.left = std::max<LONG>(rc.left, rc.right - rcH);
            textRc.right = ctrl.left;
        }
        break;
    case DFC_BUTTON:
        // A push button is inset from the cell while its text keeps the full cell, so the button
        // has to be drawn before the text.
        if (state & DFCS_BUTTONPUSH) {
            frameFirst = TRUE;
            ctrl.left += 27;
            ctrl.right -= 1;
            ctrl.bottom -= 1;
        } else {
            // Check boxes and the like are 13 pixels square. Without text the box is centred, 33
            // from the left in a cell 80 wide; with text it stands at the left and the text begins
            // at 15 after an added space.
            if (text.IsEmpty()) {
                textRc.SetRectEmpty();
                ctrl.left = std::max<LONG>(rc.left, rc.left + (rcW - 13) / 2);
            } else {
                text = " " + text;
                textRc.left = std::min<LONG>(rc.right, rc.left + 15);
            }
            ctrl.top = std::max<LONG>(rc.top, rc.top + (rcH - 13) / 2);
            ctrl.right = std::min<LONG>(rc.right, ctrl.left + 13);
            ctrl.bottom = std::min<LONG>(rc.bottom, ctrl.top + 13);
            // The cell's value, not its style, decides the mark. 1 is drawn as a plain check even
            // in a three-state cell, 2 shows the third state only if the style has it, and other
            // values leave the box empty.
            switch (t.nValue) {
            case 0: state &= ~DFCS_CHECKED; break;
            case 1: state = (state & ~DFCS_BUTTON3STATE) | DFCS_CHECKED; break;
            case 2:
                if (state & DFCS_BUTTON3STATE)
                    state |= DFCS_CHECKED;
                else
                    state &= ~DFCS_CHECKED;
                break;
            default: state &= ~DFCS_CHECKED; break;
            }
        }
        break;
    default: break;
    }
    if (ctrl.IsRectEmpty())
        return 0;
    BOOL result;
    // Controls that lie under the text go first. The others go last, so a long text cannot run
    // over them.
    if (frameFirst) {
        result = pDC->DrawFrameControl(&ctrl, s.nCtrlType, state);
        if (!textRc.IsRectEmpty())
            pDC->DrawText(text, &textRc, s.nFormat);
    } else {
        if (!textRc.IsRectEmpty())
            pDC->DrawText(text, &textRc, s.nFormat);
        result = pDC->DrawFrameControl(&ctrl, s.nCtrlType, state);
    }
    return result;
}

// The image type picks the drawing call: 1 is a bitmap handle, 2 an icon and 4 an entry of an
// image list; other types draw nothing. A null handle from GetCellImage leaves the space blank.
// For type 4 the place, size and style are filled in before GetCellImageList receives the
// parameters.
void CQZExtGridCore::DrawCellImage(CDC* pDC, int dataCol, int dataRow, const CPoint& pt, const CSize& size, BOOL bCurrent)
{
    switch (GetCellImageType(dataCol, dataRow)) {
    case 1:
        if (HANDLE h = GetCellImage(dataCol, dataRow, bCurrent))
            DrawState(pDC->GetSafeHdc(), nullptr, nullptr, LPARAM(h), 0, pt.x, pt.y, size.cx, size.cy, DST_BITMAP);
        break;
    case 2:
        if (HANDLE h = GetCellImage(dataCol, dataRow, bCurrent))
            DrawIconEx(pDC->GetSafeHdc(), pt.x, pt.y, HICON(h), size.cx, size.cy, 0, nullptr, DI_NORMAL | DI_DEFAULTSIZE);
        break;
    case 4: {
        IMAGELISTDRAWPARAMS params;
        params.cbSize = sizeof(params);
        params.hdcDst = pDC->GetSafeHdc();
        params.x = pt.x;
        params.y = pt.y;
        params.cx = size.cx;
        params.cy = size.cy;
        params.rgbBk = params.rgbFg = CLR_DEFAULT;
        params.fStyle = ILD_TRANSPARENT;
        GetCellImageList(dataCol, dataRow, &params, bCurrent);
        if (params.himl)
            ImageList_DrawIndirect(&params);
        break;
    }
    default:
        break;
    }
}

// Draws the frame and background, then uses what is left of rect for the text and the sort arrow.
// As in DrawCell, the rectangle is one pixel larger than the cell so that neighbours share a line.
void CQZExtGridCore::DrawHeaderCell(CDC* pDC, int col, int headerRow, int x, int y)
{
    const BOOL bevel = (GridStyle() & GRID_STYLE_3D_HEADERS) != 0;
    CRect rect(x, y, x + GetColWidth(col, headerRow) + 1, y + m_nHeaderHeight + 1);
    const COLORREF frame = GetSysColor(bevel ? COLOR_BTNSHADOW : COLOR_3DDKSHADOW);
    pDC->Draw3dRect(&rect, frame, frame);
    if (!m_bGradient) {
        // A pressed cell loses its bevel and its text moves by one pixel: it starts at x + 5, y +
        // 3, where both unpressed looks start it at x + 4, y + 2. Cells under four pixels take
        // this path too, as a bevel has no room there.
        CQZDrawHelper::FillRectFast(pDC, rect, m_crBack);
    } else if (rect.Height() < 4 || rect.Width() < 4 || (col == m_nPressedCol && headerRow == m_nPressedRow)) {
        rect.DeflateRect(1, 1);
        FillHeaderGradient(pDC, rect);
        rect.left += 4;
        rect.top += 2;
        rect.right -= 1;
    } else {
        rect.left += 1;
        rect.top += 1;
        if (!bevel) {
            FillHeaderGradient(pDC, rect);
            rect.DeflateRect(3, 1, 3, 2);
        } else {
            pDC->Draw3dRect(&rect, GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_BTNSHADOW));
            rect.DeflateRect(1, 1);
            FillHeaderGradient(pDC, rect);
            rect.DeflateRect(2, 0, 2, 1);
        }
    }
    if (rect.IsRectEmpty())
        return;
    const CGridCellText t = GetHeaderText(ToDataCol(col), headerRow);
    // For header cells nValue carries the DrawText format flags, including the alignment that the
    // arrow placement below depends on.
    const UINT f = UINT(t.nValue);
    // The sort column is a data column, so the fixed columns are added before comparing. A sort
    // order of 2 means no arrow.
    const bool arrow = col == m_nSortCol + m_nFixedCols && headerRow == m_nSortRow && m_nSortOrder != 2;
    if (!arrow) {
        pDC->DrawText(t.strText, &rect, f);
        return;
    }
    const int w = rect.Width(), h = rect.Height();
    const int aw = std::min(w, 7), ah = std::min(h, 7);
    const int ay = rect.top + (h - ah) / 2;
    // The margin is at most 5 and shrinks with the cell. The gap between text and arrow is three
    // spaces wide in the current font.
    const int m = std::min((w - aw) / 2, 5);
    const int g = 3 * pDC->GetTextExtent(" ", 1).cx;
    int ax;
    // Too narrow for gap, arrow and margin together: the arrow stands alone in the middle and the
    // text is dropped.
    if (g + aw + m >= w) {
        ax = rect.left + (w - aw) / 2;
    } else {
        CRect calc(rect);
        // DT_CALCRECT only measures the text and draws nothing, so it works on a copy of the
        // rectangle.
        pDC->DrawText(t.strText, &calc, f | DT_CALCRECT);
        const int tw = calc.Width();
        if (f & DT_RIGHT) {
            // Right-aligned text has its arrow on the left. If both fit, the arrow stands one gap
            // before the text; if not, it goes to the left margin and the text gets what remains.
            if (tw + g + aw + m < w) {
                pDC->DrawText(t.strText, &rect, f);
                ax = rect.right - tw - g - aw;
            } else {
                CRect r(rect.left + m + aw + g, rect.top, rect.right, rect.bottom);
                pDC->DrawText(t.strText, &r, f);
                ax = rect.left + m;
            }
        } else if ((f & DT_CENTER) ? g + aw + m < (w - tw) / 2 : tw + g + aw + m < w) {
            pDC->DrawText(t.strText, &rect, f);
            ax = (f & DT_CENTER) ? rect.left + (w - tw) / 2 + tw + g : rect.left + tw + g;
        } else {
            // Here the text is cut short instead of the arrow: in the same cell it gets 79 pixels,
            // and the arrow starts 12 from the right edge.
            CRect r(rect.left, rect.top, rect.right - m - aw - g, rect.bottom);
            pDC->DrawText(t.strText, &r, f);
            ax = rect.right - aw - m;
        }
    }
    DrawSortArrow(pDC, ax, ay, aw, ah);
}

// Order 1 draws a triangle with its tip at the bottom, any other order one with its tip at the
// top. A light and a dark pen on different sides give the raised look. At three pixels or fewer
// nothing is drawn.
void CQZExtGridCore::DrawSortArrow(CDC* pDC, int x, int y, int cx, int cy)
{
    if (cx <= 3 || cy <= 3)
        return;
    CPen light(PS_SOLID, 1, GetSysColor(COLOR_BTNHIGHLIGHT));
    CPen shadow(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
    const int mid = x + cx / 2, bottom = y + cy;
    CPen* old;
    if (m_nSortOrder == 1) {
        old = pDC->SelectObject(&shadow);
        pDC->MoveTo(x + cx, y);
        pDC->LineTo(x, y);
        pDC->LineTo(mid, bottom);
        pDC->SelectObject(&light);
        pDC->MoveTo(mid + 1, bottom - 1);
        pDC->LineTo(x + cx, y);
    } else {
        old = pDC->SelectObject(&light);
        pDC->MoveTo(x, bottom);
        pDC->LineTo(x + cx, bottom);
        pDC->LineTo(mid + 1, y);
        pDC->SelectObject(&shadow);
        pDC->MoveTo(x, bottom - 1);
        pDC->LineTo(mid, y);
    }
    // The former pen must be back in place before the two local pens are destroyed, because a
    // selected pen cannot be deleted properly.
    pDC->SelectObject(old);
}

// Fixed cells consist of a background only, with no text or frame.
void CQZExtGridCore::DrawFixedCell(CDC* pDC, int col, int row, int x, int y)
{
    const CRect rect(x, y, x + GetColWidth(col, -1) + 1, y + m_nRowHeight + 1);
    if (m_bGradient)
        FillHeaderGradient(pDC, rect);
    else
        CQZDrawHelper::FillRectFast(pDC, rect, m_crBack);
}

void CQZExtGridCore::DrawCorner(CDC* pDC, CRect& rc)
{
    const BOOL bevel = (GridStyle() & GRID_STYLE_3D_HEADERS) != 0;
    // For the corner rectangle PaintRegion uses, from (1, 1) to (W + 1, H + 1), the frame runs
    // from (-1, -1) to (W, H), so its left and top sides fall outside the window.
    CRect frame(rc.left - 2, rc.top - 2, rc.right - 1, rc.bottom - 1);
    const COLORREF cr = GetSysColor(bevel ? COLOR_BTNSHADOW : COLOR_WINDOWFRAME);
    pDC->Draw3dRect(&frame, cr, cr);
    CRect inner(rc.left - 1, rc.top - 1, rc.right - 1, rc.bottom - 1);
    if (!m_bGradient) {
        CQZDrawHelper::FillRectFast(pDC, inner, m_crBack);
    } else if (inner.Height() > 2 && inner.Width() > 2 && !m_bCornerPressed) {
        if (!bevel) {
            FillHeaderGradient(pDC, inner);
        } else {
            pDC->Draw3dRect(&inner, GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_BTNSHADOW));
            inner.DeflateRect(1, 1);
            FillHeaderGradient(pDC, inner);
        }
    } else {
        // When pressed, or too small for a bevel, the fill stops one pixel short at the right and
        // bottom, and the frame line shows there.
        inner.right -= 1;
        inner.bottom -= 1;
        FillHeaderGradient(pDC, inner);
    }
}

void CQZExtGridCore::DrawHeaderButton(CDC* pDC, int x, int y, int cx, int cy, BOOL bPressed, BOOL bMarker, BOOL bBevel)
{
    CRect rc(x, y, x + cx, y + cy);
    const COLORREF cr = GetSysColor(bBevel ? COLOR_BTNSHADOW : COLOR_3DDKSHADOW);
    pDC->Draw3dRect(&rc, cr, cr);
    rc.DeflateRect(1, 1);
    if (!m_bGradient) {
        CQZDrawHelper::FillRectFast(pDC, rc, m_crBack);
    } else {
        if (bBevel && !bPressed) {
            pDC->Draw3dRect(&rc, GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_BTNSHADOW));
            rc.DeflateRect(1, 1);
        }
        if (bPressed) {
            // A pressed button has no bevel, and its fill leaves a pixel free at the right and
            // bottom.
            rc.right -= 1;
            rc.bottom -= 1;
        }
        FillHeaderGradient(pDC, rc);
    }
    if (bMarker) {
        CBrush brush(GetSysColor(COLOR_WINDOWFRAME));
        CBrush* old = pDC->SelectObject(&brush);
        // The marker is a triangle pointing right, 4 wide and 8 high, centred in the button: a
        // button of 20 by 18 has its corners at (8, 5), (12, 9) and (8, 13) from the top left.
        const int mx = x + (cx - 4) / 2, my = y + (cy - 8) / 2;
        const POINT pts[3] = {{mx, my}, {mx + 4, my + 4}, {mx, my + 8}};
        pDC->Polygon(pts, 3);
        pDC->SelectObject(old);
    }
}

// Draws the focus frame straight onto the window, without repainting the cell, so it has to arrive
// at the same rectangles as DrawCell and DrawRow.
void CQZExtGridCore::DrawFocus()
{
    if (!m_pGridWnd)
        return;
    const int dc = ToDataCol(m_nCurCol), dr = ToDataRow(m_nCurRow);
    const int W = m_nFixedCols * m_nFixedColWidth, H = m_nFixedRows * m_nHeaderHeight;
    const int L = GetColLeft(m_nCurCol, -1), T = GetRowTop(m_nCurRow);
    CRect cell(L + 1, T + 1, L + GetColWidth(m_nCurCol, -1), T + m_nRowHeight);
    if (HasCellImage(dc, dr)) {
        CSize size;
        GetCellImageSize(dc, dr, &size);
        // The image's width, limited to the cell, and two more pixels are left out, as in
        // DrawCell.
        cell.left = std::min<LONG>(cell.right, cell.left + std::min<LONG>(size.cx, cell.Width()) + 2);
    }
    CRect row;
    if (GridStyle() & GRID_STYLE_CURRENT_ROW) {
        const int L0 = GetColLeft(m_nFixedCols, -1);
        // The row spans all data columns, whose width is the total width less that of the fixed
        // ones.
        row = CRect(L0 + 1, T + 1, L0 + m_nTotalWidth - W, T + m_nRowHeight);
    } else if (cell.IsRectEmpty()) {
        return;
    }
    CDC* pDC = m_pGridWnd->GetDC();
    if (!pDC)
        return;
    CRect client;
    m_pGridWnd->GetClientRect(&client);
    CRgn clip;
    // DrawRow moves the frame's left end to stay off the fixed columns; here the clip region does
    // that work, and it also covers a current cell scrolled under the header.
    clip.CreateRectRgn(W, H, client.right, client.bottom);
    pDC->SelectClipRgn(&clip);
    if (CGridCellColors* c = GetCellColors(dc, dr))
        c->focus.Draw(pDC, cell);
    if (!row.IsRectEmpty())
        m_colors.focus.Draw(pDC, row);
    pDC->SelectClipRgn(nullptr);
    m_pGridWnd->ReleaseDC(pDC);
}
