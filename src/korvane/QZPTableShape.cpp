// Record layout: QZPTableShape.h.
#include "korvane/QZPTableShape.h"

#include "korvane/QZRecordVersion.h"
#include "korvane/QZShapeKinds.h"
#include "korvane/QZTableVars.h"
#include "platform/archive/CArchive.h"
#include "platform/gdiplus/CDC.h"
#include "platform/gdiplus/GdiObjects.h"

#include <algorithm>
#include <string>

IMPLEMENT_SERIAL(CQZPTableShape, CQZRectShape, 0)
REGISTER_SHAPE_KIND(CQZPTableShape, QZ_TYPE_PTABLE, 240, 120)

namespace {
constexpr int kRecordVersion = 1;
// A column width past any screen is read as this
constexpr int kMaxWidth = 100000;
}  // namespace

CQZPTableShape::CQZPTableShape()
{
    m_nType = QZ_TYPE_PTABLE;
    m_crFill = RGB(255, 255, 255);
}

// The copy constructor and Copy both run through this operator, so a field missing here would be
// lost in copies of the table.
CQZPTableShape& CQZPTableShape::operator=(const CQZPTableShape& src)
{
    CQZRectShape::operator=(src);
    m_nRows = src.m_nRows;
    m_nColumns = src.m_nColumns;
    m_bHeader = src.m_bHeader;
    m_crGrid = src.m_crGrid;
    m_crHeader = src.m_crHeader;
    m_widths = src.m_widths;
    m_texts = src.m_texts;
    m_shown = src.m_shown;
    return *this;
}

BOOL CQZPTableShape::SetSize(int nRows, int nColumns)
{
    // Multiplied as long long, since 70000 x 70000 would overflow an int and could slip under the
    // limit.
    if (nRows < 0 || nColumns < 0 || (long long)nRows * nColumns > QZ_PTABLE_MAX_CELLS)
        return FALSE;
    // The texts move to a new array because a cell's place depends on the column count: cell (1,
    // 0) is entry 3 with three columns and entry 5 with five. Index still works with the old
    // m_nColumns here, so the members change only after the copying.
    std::vector<CString> texts(size_t(nRows) * size_t(nColumns));
    for (int r = 0; r < std::min(nRows, m_nRows); ++r)
        for (int c = 0; c < std::min(nColumns, m_nColumns); ++c)
            texts[size_t(r) * size_t(nColumns) + size_t(c)] = m_texts[Index(r, c)];
    // Added columns start at width 0 and so share the free space.
    m_widths.resize(size_t(nColumns), 0);
    m_texts = std::move(texts);
    // Emptied but kept as long as m_texts, since UpdateVar and GetShownText use one index for
    // both.
    m_shown.assign(m_texts.size(), CString());
    m_nRows = nRows;
    m_nColumns = nColumns;
    return TRUE;
}

CString CQZPTableShape::GetCellText(int nRow, int nCol) const
{
    return IsCell(nRow, nCol) ? m_texts[Index(nRow, nCol)] : CString();
}

void CQZPTableShape::SetCellText(int nRow, int nCol, const CString& strText)
{
    if (!IsCell(nRow, nCol))
        return;
    m_texts[Index(nRow, nCol)] = strText;
    // The shown text belonged to the old cell text, so it must not outlive it.
    m_shown[Index(nRow, nCol)].Empty();
}

CString CQZPTableShape::GetShownText(int nRow, int nCol) const
{
    return IsCell(nRow, nCol) ? QZCellShownText(m_texts[Index(nRow, nCol)], m_shown[Index(nRow, nCol)]) : CString();
}

int CQZPTableShape::GetColumnWidth(int nCol) const
{
    return nCol >= 0 && nCol < m_nColumns ? m_widths[size_t(nCol)] : 0;
}

void CQZPTableShape::SetColumnWidth(int nCol, int nWidth)
{
    if (nCol >= 0 && nCol < m_nColumns)
        m_widths[size_t(nCol)] = std::clamp(nWidth, 0, kMaxWidth);
}

BOOL CQZPTableShape::UpdateVar()
{
    BOOL changed = FALSE;
    // The |= evaluates its right side even when changed is already TRUE, so a change in one cell
    // does not keep the later ones from being updated.
    for (size_t i = 0; i < m_texts.size(); ++i)
        changed |= QZUpdateCellVariable(m_pModel, m_texts[i], m_shown[i]);
    return changed;
}

// Fixed widths are taken off first and the columns of width 0 divide the rest. With a width of 100
// and columns 30, 0, 0, 0, the rest of 70 goes out as 70 / 3 = 23, 47 / 2 = 23 and 24 / 1 = 24.
// Dividing what is left by the shares left spends the rounding remainder, so the last edge meets
// the right side.
std::vector<int> CQZPTableShape::ColumnEdges() const
{
    QZPRect rc = GetSnapRect();
    rc.NormalizeRect();
    std::vector<int> edges{int(rc.left)};
    long long fixed = 0;
    int shared = 0;
    for (int w : m_widths) {
        // Bounded again here because Serialize keeps the widths as it read them, without the clamp
        // of SetColumnWidth.
        fixed += std::clamp(w, 0, kMaxWidth);
        shared += w <= 0;
    }
    const long long rest = std::max(0LL, rc.Width() - fixed);
    long long x = rc.left;
    int sharesLeft = shared;
    long long restLeft = rest;
    for (int w : m_widths) {
        long long cw = std::clamp(w, 0, kMaxWidth);
        if (w <= 0) {
            cw = restLeft / std::max(1, sharesLeft);
            restLeft -= cw;
            --sharesLeft;
        }
        x += cw;
        // Columns past the right side are cut there: widths 80 and 80 in a table 100 wide give the
        // edges 0, 80 and 100.
        edges.push_back(int(std::min<long long>(x, rc.right)));
    }
    return edges;
}

QZPRect CQZPTableShape::GetCellRect(int nRow, int nCol) const
{
    if (!IsCell(nRow, nCol))
        return QZPRect(0, 0, 0, 0);
    QZPRect rc = GetSnapRect();
    rc.NormalizeRect();
    const std::vector<int> edges = ColumnEdges();
    // A row's bottom uses the formula of the next row's top, so rows meet without gaps: a height
    // of 100 in three rows splits at 33 and 66. IsCell has already ruled out zero rows.
    const long long top = rc.top + (long long)rc.Height() * nRow / m_nRows;
    const long long bottom = rc.top + (long long)rc.Height() * (nRow + 1) / m_nRows;
    return QZPRect(edges[size_t(nCol)], LONG(top), edges[size_t(nCol) + 1], LONG(bottom));
}

void CQZPTableShape::Serialize(CArchive& ar)
{
    CQZRectShape::Serialize(ar);
    QZSerializeRecordVersion(ar, kRecordVersion, "CQZPTableShape");
    if (ar.IsStoring()) {
        ar << m_nRows << m_nColumns << m_bHeader << m_crGrid << m_crHeader;
        for (int w : m_widths)
            ar << w;
        for (const CString& t : m_texts)
            ar << t;
        return;
    }
    const ULONGLONG at = ar.GetPosition();
    int rows = 0, cols = 0, header = 0;
    COLORREF grid = 0, head = 0;
    ar >> rows >> cols >> header >> grid >> head;
    // With 0 rows the product is 0 for a column count of whatever size, so the check against the
    // remaining bytes is needed too. Both come before the arrays are allocated.
    if (rows < 0 || cols < 0 || (long long)rows * cols > QZ_PTABLE_MAX_CELLS)
        ar.ThrowError(CArchiveException::badIndex, at,
                      "a table of at most " + std::to_string(QZ_PTABLE_MAX_CELLS) + " cells, found " +
                          std::to_string(rows) + " rows and " + std::to_string(cols) + " columns");
    // Each width takes 4 bytes and each text at least its one length byte
    if (4ULL * ULONGLONG(cols) + ULONGLONG(rows) * ULONGLONG(cols) > ar.GetRemaining())
        ar.ThrowError(CArchiveException::endOfFile, at,
                      "a table of " + std::to_string(rows) + " x " + std::to_string(cols) + " cells, only " +
                          std::to_string(ar.GetRemaining()) + " bytes left");
    std::vector<int> widths(static_cast<size_t>(cols));
    for (int& w : widths)
        ar >> w;
    std::vector<CString> texts(size_t(rows) * size_t(cols));
    for (CString& t : texts)
        ar >> t;
    // The members are set after the last read, so an exception from the archive during the reads
    // leaves this class's fields as they were.
    m_nRows = rows;
    m_nColumns = cols;
    m_bHeader = header;
    m_crGrid = grid;
    m_crHeader = head;
    m_widths = std::move(widths);
    m_texts = std::move(texts);
    m_shown.assign(m_texts.size(), CString());
}

void CQZPTableShape::OnDrawFlat(CDC* pDC)
{
    CQZRectShape::OnDrawFlat(pDC);
    // A rotated table shows just what the rectangle shape draws, as the cell rectangles are
    // upright.
    if (m_nRotate != 0 || m_nRows == 0 || m_nColumns == 0)
        return;
    QZPRect rc = GetSnapRect();
    rc.NormalizeRect();
    // The band is filled before the lines and texts, which would otherwise disappear under it.
    if (m_bHeader) {
        QZPRect head(rc.left, rc.top, rc.right, GetCellRect(0, 0).bottom);
        pDC->FillSolidRect(&head, m_crHeader);
    }
    CPen pen(PS_SOLID, 1, m_crGrid);
    CPen* old = pDC->SelectObject(&pen);
    for (int r = 1; r < m_nRows; ++r) {
        const LONG y = GetCellRect(r, 0).top;
        pDC->MoveTo(rc.left, y);
        pDC->LineTo(rc.right, y);
    }
    const std::vector<int> edges = ColumnEdges();
    // Inner edges only: three columns have four edges and get lines at the second and third.
    for (size_t c = 1; c + 1 < edges.size(); ++c) {
        pDC->MoveTo(edges[c], rc.top);
        pDC->LineTo(edges[c], rc.bottom);
    }
    // The old pen goes back before the local one is destroyed at the end of the method.
    pDC->SelectObject(old);
    for (int r = 0; r < m_nRows; ++r)
        for (int c = 0; c < m_nColumns; ++c) {
            QZPRect cell = GetCellRect(r, c);
            cell.DeflateRect(3, 1);
            DoDrawText(pDC, GetShownText(r, c), cell, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS |
                                                         (c == 0 ? DT_LEFT : DT_CENTER), m_crFont);
        }
}
