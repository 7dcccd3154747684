// Record layout: QZFormat.h.
#include "korvane/QZXNewTableShape.h"

#include "korvane/QZRecordVersion.h"
#include "korvane/QZTableVars.h"
#include "platform/archive/CArchive.h"
#include "platform/gdiplus/CDC.h"
#include "platform/gdiplus/GdiObjects.h"

#include <algorithm>
#include <cstring>
#include <string>

IMPLEMENT_SERIAL(QZXNewTableShape, CQZRectShape, 0)

namespace {
// 1: rows, columns, text and choice text of each cell; 2: each cell's image, look and span
constexpr int kRecordVersion = 2;
} // namespace

QZXNewTableShape::QZXNewTableShape()
{
    m_nType = QZ_TYPE_TABLE;
}

QZXNewTableShape& QZXNewTableShape::operator=(const QZXNewTableShape& src)
{
    CQZRectShape::operator=(src);
    m_nRows = src.m_nRows;
    m_nColumns = src.m_nColumns;
    m_cells = src.m_cells;
    return *this;
}

// Throws away the old cells. A negative count on either side gives an empty table, while a size
// over the limit leaves the table as it was.
void QZXNewTableShape::init(int nRows, int nColumns)
{
    if (nRows < 0 || nColumns < 0)
        nRows = nColumns = 0;
    // Multiplied in 64 bits, since 100000 x 100000 would overflow an int and could slip under the
    // limit.
    if ((long long)nRows * nColumns > QZ_TABLE_MAX_CELLS)
        return;
    m_nRows = nRows;
    m_nColumns = nColumns;
    m_cells.assign(size_t(nRows) * size_t(nColumns), Cell{});
}

// Cells lie row by row in one vector: with 5 columns, row 2, column 3 is index 2 * 5 + 3 = 13. An
// index outside the table gives null, which the getters and setters rely on. The pointer holds
// until m_cells is replaced.
QZXNewTableShape::Cell* QZXNewTableShape::CellAt(int nRow, int nCol)
{
    if (nRow < 0 || nRow >= m_nRows || nCol < 0 || nCol >= m_nColumns)
        return nullptr;
    return &m_cells[size_t(nRow) * size_t(m_nColumns) + size_t(nCol)];
}

const QZXNewTableShape::Cell* QZXNewTableShape::CellAt(int nRow, int nCol) const
{
    return const_cast<QZXNewTableShape*>(this)->CellAt(nRow, nCol);
}

CString QZXNewTableShape::GetCellText(int nRow, int nCol) const
{
    const Cell* c = CellAt(nRow, nCol);
    return c ? c->strText : CString();
}

void QZXNewTableShape::SetCellText(int nRow, int nCol, const CString& strText)
{
    if (Cell* c = CellAt(nRow, nCol)) {
        c->strText = strText;
        // Drops the previous variable's text, which would otherwise stay on screen until the next
        // UpdateVar.
        c->strShown.Empty();
    }
}

CString QZXNewTableShape::GetChoiceText(int nRow, int nCol) const
{
    const Cell* c = CellAt(nRow, nCol);
    return c ? c->strChoice : CString();
}

void QZXNewTableShape::SetChoiceText(int nRow, int nCol, const CString& strText)
{
    if (Cell* c = CellAt(nRow, nCol))
        c->strChoice = strText;
}

CString QZXNewTableShape::GetCellImage(int nRow, int nCol) const
{
    const Cell* c = CellAt(nRow, nCol);
    return c ? c->strImage : CString();
}

void QZXNewTableShape::SetCellImage(int nRow, int nCol, const CString& strImage)
{
    if (Cell* c = CellAt(nRow, nCol))
        c->strImage = strImage;
}

// ---------------------------------------------------------------------------------------------
// Ranges and merges

BOOL QZXNewTableShape::ClipRange(int& r1, int& c1, int& r2, int& c2) const
{
    // Corners may come in any order and reach past the table. In a table of 10 rows, rows 12 to 3
    // become 3 to 9. A range wholly outside, or any range in an empty table, ends with its first
    // line after its last and gives FALSE.
    if (r1 > r2)
        std::swap(r1, r2);
    if (c1 > c2)
        std::swap(c1, c2);
    r1 = std::max(r1, 0);
    c1 = std::max(c1, 0);
    r2 = std::min(r2, m_nRows - 1);
    c2 = std::min(c2, m_nColumns - 1);
    return r1 <= r2 && c1 <= c2;
}

// Calls f on each cell of the clipped range, including cells hidden under a merge, so those carry
// the new look if the merge is later undone.
template <class F>
void QZXNewTableShape::ForRange(int r1, int c1, int r2, int c2, F&& f)
{
    if (!ClipRange(r1, c1, r2, c2))
        return;
    for (int r = r1; r <= r2; ++r)
        for (int c = c1; c <= c2; ++c)
            f(*CellAt(r, c));
}

// Width first: columns, then rows. A cell covered by another's merge answers 0 x 0, as does a
// position outside the table.
CSize QZXNewTableShape::GetCellSpan(int nRow, int nCol) const
{
    const Cell* c = CellAt(nRow, nCol);
    return c ? CSize(c->nSpanCols, c->nSpanRows) : CSize(0, 0);
}

// Rebuilds the span fields so that a merge's top left cell holds its size, the cells it covers
// hold 0, and free cells hold 1 x 1. Callers change only the anchors or move cells about, then
// call this to settle the rest.
void QZXNewTableShape::Remerge()
{
    struct Anchor {
        int r, c, rows, cols;
    };
    std::vector<Anchor> anchors;
    for (int r = 0; r < m_nRows; ++r)
        for (int c = 0; c < m_nColumns; ++c) {
            Cell& cell = *CellAt(r, c);
            if (cell.nSpanRows > 1 || cell.nSpanCols > 1)
                anchors.push_back({r, c, cell.nSpanRows, cell.nSpanCols});
            // Covered cells are reset too, so those whose anchor was undone or deleted become
            // visible again.
            cell.nSpanRows = cell.nSpanCols = 1;
        }
    for (const Anchor& a : anchors) {
        // A merge reaching past the edge is dropped whole, not shortened: 3 rows from row 4 in a
        // table of 6 would end at 7.
        if (a.rows < 1 || a.cols < 1 || a.r + a.rows > m_nRows || a.c + a.cols > m_nColumns)
            continue;
        bool free = true;
        for (int r = a.r; r < a.r + a.rows && free; ++r)
            for (int c = a.c; c < a.c + a.cols && free; ++c) {
                const Cell& cell = *CellAt(r, c);
                // A cell already claimed by an earlier anchor no longer has 1 x 1. Anchors were
                // gathered row by row, so of two overlapping merges the one whose anchor comes
                // first stays.
                free = cell.nSpanRows == 1 && cell.nSpanCols == 1;
            }
        if (!free)
            continue;
        for (int r = a.r; r < a.r + a.rows; ++r)
            for (int c = a.c; c < a.c + a.cols; ++c)
                CellAt(r, c)->nSpanRows = CellAt(r, c)->nSpanCols = 0;
        // Set after the loop above, which has zeroed the anchor along with the cells it covers.
        CellAt(a.r, a.c)->nSpanRows = a.rows;
        CellAt(a.r, a.c)->nSpanCols = a.cols;
    }
}

void QZXNewTableShape::MergeRange(int nRow1, int nCol1, int nRow2, int nCol2)
{
    if (!ClipRange(nRow1, nCol1, nRow2, nCol2))
        return;
    // Undo every merge that overlaps the range
    for (int r = 0; r < m_nRows; ++r)
        for (int c = 0; c < m_nColumns; ++c) {
            Cell& cell = *CellAt(r, c);
            // A covered cell is skipped; its anchor stands for the whole merge.
            if (cell.nSpanRows < 1)
                continue;
            // Both ends are inclusive. A merge over rows 1 and 2 meets a range of rows 2 to 4,
            // since 1 <= 4 and 1 + 2 - 1 >= 2; the columns must meet as well.
            const bool overlaps = r <= nRow2 && r + cell.nSpanRows - 1 >= nRow1 && c <= nCol2 && c + cell.nSpanCols - 1 >= nCol1;
            if (overlaps)
                cell.nSpanRows = cell.nSpanCols = 1;
        }
    // A range of one cell writes 1 x 1 here, so merging a single cell just undoes the merge it
    // lies in.
    Cell& anchor = *CellAt(nRow1, nCol1);
    anchor.nSpanRows = nRow2 - nRow1 + 1;
    anchor.nSpanCols = nCol2 - nCol1 + 1;
    Remerge();
}

void QZXNewTableShape::InsertRowCol(const int& nRow, const int& nCol, const int& nCount, const BOOL& bRow)
{
    // An index past the end is pulled back to the end, so the new lines are appended.
    const int at = std::min(bRow ? nRow : nCol, bRow ? m_nRows : m_nColumns);
    if (at < 0 || nCount < 1)
        return;
    const int rows = m_nRows + (bRow ? nCount : 0);
    const int cols = m_nColumns + (bRow ? 0 : nCount);
    if ((long long)rows * cols > QZ_TABLE_MAX_CELLS)
        return;
    std::vector<Cell> cells(size_t(rows) * size_t(cols));
    for (int r = 0; r < m_nRows; ++r)
        for (int c = 0; c < m_nColumns; ++c) {
            Cell cell = *CellAt(r, c);
            const int first = bRow ? r : c;
            // Only a merge with lines on both sides of the gap is undone. For one over rows 2 to
            // 4, inserting at 3 cuts it (2 < 3 and 5 > 3), inserting at 2 moves it down whole, and
            // inserting at 5 leaves it alone.
            if (cell.nSpanRows >= 1 && first < at && first + (bRow ? cell.nSpanRows : cell.nSpanCols) > at)
                cell.nSpanRows = cell.nSpanCols = 1; // the new lines cut through it
            const int nr = bRow && r >= at ? r + nCount : r;
            const int nc = !bRow && c >= at ? c + nCount : c;
            cells[size_t(nr) * size_t(cols) + size_t(nc)] = std::move(cell);
        }
    // Sizes and cells change together after the loop, because CellAt still reads the old layout
    // through m_nColumns until then.
    m_nRows = rows;
    m_nColumns = cols;
    m_cells = std::move(cells);
    Remerge();
}

void QZXNewTableShape::DeleteRowCol(int nRow1, int nCol1, int nRow2, int nCol2, const BOOL& bRow)
{
    // Only the lines of the one direction matter: the other is the whole table
    if (bRow) {
        nCol1 = 0;
        nCol2 = m_nColumns - 1;
    } else {
        nRow1 = 0;
        nRow2 = m_nRows - 1;
    }
    if (!ClipRange(nRow1, nCol1, nRow2, nCol2))
        return;
    const int lo = bRow ? nRow1 : nCol1, hi = bRow ? nRow2 : nCol2;
    // Deleting all lines of one direction is allowed: that count becomes 0, the other stays, and
    // no cells remain.
    const int rows = bRow ? m_nRows - (hi - lo + 1) : m_nRows;
    const int cols = bRow ? m_nColumns : m_nColumns - (hi - lo + 1);
    std::vector<Cell> cells(size_t(rows) * size_t(cols));
    for (int r = 0; r < m_nRows; ++r)
        for (int c = 0; c < m_nColumns; ++c) {
            const int line = bRow ? r : c;
            if (line >= lo && line <= hi)
                continue;
            Cell cell = *CellAt(r, c);
            // For a merge over rows 2 to 4, deleting rows 4 and 5 undoes it, since 2 + 3 - 1 >= 4
            // and 2 <= 5. When the anchor itself is deleted it is simply not copied, and Remerge
            // frees the cells it covered.
            if (cell.nSpanRows >= 1 && line + (bRow ? cell.nSpanRows : cell.nSpanCols) - 1 >= lo && line <= hi)
                cell.nSpanRows = cell.nSpanCols = 1; // it loses a line
            // Lines after the gap close up: with rows 2 and 3 deleted, row 5 becomes row 3.
            const int nr = bRow && r > hi ? r - (hi - lo + 1) : r;
            const int nc = !bRow && c > hi ? c - (hi - lo + 1) : c;
            cells[size_t(nr) * size_t(cols) + size_t(nc)] = std::move(cell);
        }
    m_nRows = rows;
    m_nColumns = cols;
    m_cells = std::move(cells);
    Remerge();
}

void QZXNewTableShape::ChangeCellBackColor(int r1, int c1, int r2, int c2, const COLORREF& cr)
{
    ForRange(r1, c1, r2, c2, [&](Cell& c) { c.crBack = cr; });
}
void QZXNewTableShape::ChangeCellPatternColor(int r1, int c1, int r2, int c2, const COLORREF& cr)
{
    ForRange(r1, c1, r2, c2, [&](Cell& c) { c.crPattern = cr; });
}
void QZXNewTableShape::ChangeCellFillType(int r1, int c1, int r2, int c2, const int& n)
{
    ForRange(r1, c1, r2, c2, [&](Cell& c) { c.nFillType = n; });
}
void QZXNewTableShape::ChangeCellFontSize(int r1, int c1, int r2, int c2, const int& n)
{
    ForRange(r1, c1, r2, c2, [&](Cell& c) { c.nFontSize = n; });
}
void QZXNewTableShape::ChangeCellFontColor(int r1, int c1, int r2, int c2, const COLORREF& cr)
{
    ForRange(r1, c1, r2, c2, [&](Cell& c) { c.crFont = cr; });
}
void QZXNewTableShape::ChangeCellFontFaceName(int r1, int c1, int r2, int c2, const CString& s)
{
    ForRange(r1, c1, r2, c2, [&](Cell& c) { c.strFace = s; });
}
void QZXNewTableShape::ChangeCellFontBold(int r1, int c1, int r2, int c2, const BOOL& b)
{
    ForRange(r1, c1, r2, c2, [&](Cell& c) { c.bBold = b; });
}
void QZXNewTableShape::ChangeCellFontItalic(int r1, int c1, int r2, int c2, const BOOL& b)
{
    ForRange(r1, c1, r2, c2, [&](Cell& c) { c.bItalic = b; });
}
void QZXNewTableShape::ChangeCellTextHAlign(int r1, int c1, int r2, int c2, const int& n)
{
    ForRange(r1, c1, r2, c2, [&](Cell& c) { c.nHAlign = n; });
}
void QZXNewTableShape::ChangeCellTextVAlign(int r1, int c1, int r2, int c2, const int& n)
{
    ForRange(r1, c1, r2, c2, [&](Cell& c) { c.nVAlign = n; });
}
void QZXNewTableShape::ChangeCellTextEditing(int r1, int c1, int r2, int c2, const BOOL& b)
{
    ForRange(r1, c1, r2, c2, [&](Cell& c) { c.bEditing = b; });
}

// ---------------------------------------------------------------------------------------------
// Drawing: the rectangle split evenly into rows and columns, a merged cell drawn once over
// the cells it covers

void QZXNewTableShape::OnDrawFlat(CDC* pDC)
{
    QZPRect rc = m_rcPosition;
    rc.NormalizeRect();
    // An empty table is drawn as a plain rectangle; it also must not reach the divisions by the
    // row and column counts below.
    if (m_nRows < 1 || m_nColumns < 1) {
        CQZRectShape::OnDrawFlat(pDC);
        return;
    }
    // Edges are computed from the whole width, so rounding never adds up: 100 pixels in 3 columns
    // give 0, 33, 66 and 100. Neighbours share an edge and the last one meets the border.
    auto x = [&](int c) { return int(rc.left + (long long)rc.Width() * c / m_nColumns); };
    auto y = [&](int r) { return int(rc.top + (long long)rc.Height() * r / m_nRows); };
    CPen pen(PS_SOLID, std::max(1, m_nLineWidth), m_crLine);
    CPen* oldPen = pDC->SelectObject(&pen);
    const int oldMode = pDC->SetBkMode(TRANSPARENT);
    for (int r = 0; r < m_nRows; ++r)
        for (int c = 0; c < m_nColumns; ++c) {
            const Cell& cell = *CellAt(r, c);
            if (cell.nSpanRows < 1)
                continue;
            RECT box{x(c), y(r), x(c + cell.nSpanCols), y(r + cell.nSpanRows)};
            pDC->FillSolidRect(&box, cell.crBack);
            pDC->MoveTo(box.left, box.top);
            pDC->LineTo(box.right, box.top);
            pDC->LineTo(box.right, box.bottom);
            pDC->LineTo(box.left, box.bottom);
            pDC->LineTo(box.left, box.top);
            const CString& shown = QZCellShownText(cell.strText, cell.strShown);
            if (shown.IsEmpty())
                continue;
            LOGFONT lf;
            // Adding 36, half of 72, rounds to the nearest pixel: 11 points give (1056 + 36) / 72
            // = 15. The minus sign asks GDI for character height rather than line height.
            lf.lfHeight = -(cell.nFontSize * 96 + 36) / 72;  // points at 96 dpi, a pixel size
            lf.lfWeight = cell.bBold ? FW_BOLD : FW_NORMAL;
            lf.lfItalic = BYTE(cell.bItalic ? 1 : 0);
            std::strncpy(lf.lfFaceName, cell.strFace.GetString(), LF_FACESIZE - 1);
            CFont font;
            font.CreateFontIndirect(&lf);
            CFont* oldFont = pDC->SelectObject(&font);
            const COLORREF oldColor = pDC->SetTextColor(cell.crFont);
            static const UINT kH[] = {DT_LEFT, DT_CENTER, DT_RIGHT};
            static const UINT kV[] = {DT_TOP, DT_VCENTER, DT_BOTTOM};
            // Alignments are clamped because they index the two arrays and may come from a file
            // unchecked. GDI honours DT_VCENTER and DT_BOTTOM only together with DT_SINGLELINE.
            const UINT format = kH[std::clamp(cell.nHAlign, 0, 2)] | kV[std::clamp(cell.nVAlign, 0, 2)] | DT_SINGLELINE;
            RECT text{box.left + 2, box.top + 1, box.right - 2, box.bottom - 1};
            pDC->DrawText(shown, &text, format);
            pDC->SetTextColor(oldColor);
            // The font must be out of the device context before it is destroyed at the end of this
            // pass.
            pDC->SelectObject(oldFont);
        }
    pDC->SetBkMode(oldMode);
    pDC->SelectObject(oldPen);
}

// ---------------------------------------------------------------------------------------------
// Stored form

namespace {
// The version 2 part of a cell. LoadCell must read the same fields in the same order; the shown
// text is not stored, as UpdateVar fetches it again.
void StoreCell(CArchive& ar, const QZXNewTableShape::Cell& c)
{
    ar << c.strImage << c.strFace << c.crBack << c.crPattern << c.crFont << c.nFillType << c.nFontSize << c.nHAlign
       << c.nVAlign << c.bBold << c.bItalic << c.bEditing << c.nSpanRows << c.nSpanCols;
}
void LoadCell(CArchive& ar, QZXNewTableShape::Cell& c)
{
    ar >> c.strImage >> c.strFace >> c.crBack >> c.crPattern >> c.crFont >> c.nFillType >> c.nFontSize >> c.nHAlign >>
        c.nVAlign >> c.bBold >> c.bItalic >> c.bEditing >> c.nSpanRows >> c.nSpanCols;
}
// What a cell takes at least: two (version 1) or four text lengths, and twelve 4-byte fields
ULONGLONG MinCellBytes(int version) { return version >= 2 ? 4 + 12 * 4 : 2; }
} // namespace

void QZXNewTableShape::Serialize(CArchive& ar)
{
    CQZRectShape::Serialize(ar);
    const int version = QZSerializeRecordVersion(ar, kRecordVersion, "QZXNewTableShape");
    if (ar.IsStoring()) {
        ar << m_nRows << m_nColumns;
        for (const Cell& c : m_cells) {
            ar << c.strText << c.strChoice;
            StoreCell(ar, c);
        }
        return;
    }
    const ULONGLONG at = ar.GetPosition();
    int rows = 0, cols = 0;
    ar >> rows >> cols;
    // Checked before anything is allocated, so a damaged size cannot ask for a huge vector.
    if (rows < 0 || cols < 0 || (long long)rows * cols > QZ_TABLE_MAX_CELLS)
        ar.ThrowError(CArchiveException::badIndex, at,
                      "a table of at most " + std::to_string(QZ_TABLE_MAX_CELLS) + " cells, found " +
                          std::to_string(rows) + " rows and " + std::to_string(cols) + " columns");
    // Also ahead of the allocation. A version 2 cell takes at least 4 + 48 = 52 bytes, so 10 x 10
    // cells need 5200 left; in version 1 they need 200.
    if (MinCellBytes(version) * ULONGLONG(rows) * ULONGLONG(cols) > ar.GetRemaining())
        ar.ThrowError(CArchiveException::endOfFile, at,
                      "a table of " + std::to_string(rows) + " x " + std::to_string(cols) + " cells, only " +
                          std::to_string(ar.GetRemaining()) + " bytes left");
    // Filled aside, so a read failing halfway leaves the table's rows, columns and cells
    // untouched.
    std::vector<Cell> cells(size_t(rows) * size_t(cols));
    for (Cell& c : cells) {
        ar >> c.strText >> c.strChoice;
        // Cells of a version 1 record keep the look a new Cell has.
        if (version >= 2)
            LoadCell(ar, c);
    }
    m_nRows = rows;
    m_nColumns = cols;
    m_cells = std::move(cells);
    // Spans from the file are trusted no further than the table reaches
    Remerge();
}

BOOL QZXNewTableShape::UpdateVar()
{
    BOOL changed = FALSE;
    // The |= evaluates its right side each time, so every cell is refreshed even after one has
    // changed; a short-circuiting || would stop at the first.
    for (Cell& c : m_cells)
        changed |= QZUpdateCellVariable(m_pModel, c.strText, c.strShown);
    return changed;
}
