// Record layout: QZFormat.h.
#include "korvane/QZXNewTableShape.h"

#include "korvane/QZRecordVersion.h"
#include "platform/archive/CArchive.h"

#include <string>

IMPLEMENT_SERIAL(QZXNewTableShape, CQZRectShape, 0)

namespace {
constexpr int kRecordVersion = 1;
}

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

void QZXNewTableShape::init(int nRows, int nColumns)
{
    if (nRows < 0 || nColumns < 0)
        nRows = nColumns = 0;
    if ((long long)nRows * nColumns > QZ_TABLE_MAX_CELLS)
        return;
    m_nRows = nRows;
    m_nColumns = nColumns;
    m_cells.assign(size_t(nRows) * size_t(nColumns), Cell{});
}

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
    if (Cell* c = CellAt(nRow, nCol))
        c->strText = strText;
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

void QZXNewTableShape::Serialize(CArchive& ar)
{
    CQZRectShape::Serialize(ar);
    QZSerializeRecordVersion(ar, kRecordVersion, "QZXNewTableShape");
    if (ar.IsStoring()) {
        ar << m_nRows << m_nColumns;
        for (const Cell& c : m_cells)
            ar << c.strText << c.strChoice;
        return;
    }
    const ULONGLONG at = ar.GetPosition();
    int rows = 0, cols = 0;
    ar >> rows >> cols;
    if (rows < 0 || cols < 0 || (long long)rows * cols > QZ_TABLE_MAX_CELLS)
        ar.ThrowError(CArchiveException::badIndex, at,
                      "a table of at most " + std::to_string(QZ_TABLE_MAX_CELLS) + " cells, found " +
                          std::to_string(rows) + " rows and " + std::to_string(cols) + " columns");
    // Each cell takes at least the length bytes of its two texts.
    if (2ULL * ULONGLONG(rows) * ULONGLONG(cols) > ar.GetRemaining())
        ar.ThrowError(CArchiveException::endOfFile, at,
                      "a table of " + std::to_string(rows) + " x " + std::to_string(cols) + " cells, only " +
                          std::to_string(ar.GetRemaining()) + " bytes left");
    std::vector<Cell> cells(size_t(rows) * size_t(cols));
    for (Cell& c : cells)
        ar >> c.strText >> c.strChoice;
    m_nRows = rows;
    m_nColumns = cols;
    m_cells = std::move(cells);
}
