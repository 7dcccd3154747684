// The numeric table's record, in the archive's conventions (little-endian):
//
//   int      record version, 1
//   int      column count c, row count r (each 0 or more, c x r at most QZ_CHART_MAX_CELLS;
//            a table with no column or no row has no cell)
//   CString  main title, subtitle, X axis title, Y axis title, Z axis title
//   c x CString  the column texts, from column 0
//   r x CString  the row texts, from row 0
//   c x r x double  the cells row by row: row 0's columns 0 ... c - 1, then row 1, ...
//
// A reader checks the version, the counts against the limit and the cells against what is
// left of the stream before it allocates anything, and takes the table over only when the
// whole record was read.
#include "korvane/QZPChartData.h"

#include "korvane/QZRecordVersion.h"
#include "platform/archive/CArchive.h"

#include <algorithm>
#include <string>

IMPLEMENT_SERIAL(CQZPChartData, CObject, 0)

namespace {
constexpr int kRecordVersion = 1;

bool FitsTheLimit(long long nCols, long long nRows)
{
    return nCols >= 0 && nRows >= 0 && nCols * nRows <= QZ_CHART_MAX_CELLS;
}
}

CQZPChartData::CQZPChartData() = default;

CQZPChartData::CQZPChartData(int nCols, int nRows)
{
    if (!FitsTheLimit(nCols, nRows))
        return;
    m_nCols = nCols;
    m_nRows = nRows;
    m_cells.assign(size_t(nCols) * size_t(nRows), 0.0);
    m_colTexts.assign(size_t(nCols), CString());
    m_rowTexts.clear();
}

CQZPChartData::CQZPChartData(const CQZPChartData& src) : CObject()
{
    *this = src;
}

CQZPChartData& CQZPChartData::operator=(const CQZPChartData& src)
{
    if (this == &src)
        return *this;
    m_nCols = src.m_nCols;
    m_nRows = src.m_nRows;
    m_cells = src.m_cells;
    m_colTexts = src.m_colTexts;
    m_rowTexts = src.m_rowTexts;
    std::copy(std::begin(src.m_strTitles), std::end(src.m_strTitles), std::begin(m_strTitles));
    return *this;
}

CQZPChartData::~CQZPChartData() = default;

double CQZPChartData::GetData(int nCol, int nRow) const
{
    if (!IsCell(nCol, nRow))
        return 0.0;
    return m_cells[size_t(nRow) * size_t(m_nCols) + size_t(nCol)];
}

void CQZPChartData::InsertRows(int nRow, int nCount)
{
    if (nRow < 0 || nCount < 1 || !FitsTheLimit(m_nCols, (long long)m_nRows + nCount))
        return;
    const int at = std::min(nRow, m_nRows);
    if (at == m_nRows) {
        // Rows appended, as a fill appends them one at a time
        m_cells.resize(m_cells.size() + size_t(nCount) * size_t(m_nCols));
    } else {
        m_cells.insert(m_cells.begin() + std::ptrdiff_t(size_t(at) * size_t(m_nCols)),
                       size_t(nCount) * size_t(m_nCols), 0.0);
    }
    if (size_t(at) < m_rowTexts.size())
        m_rowTexts.insert(m_rowTexts.begin() + at, size_t(nCount), CString());
    m_nRows += nCount;
}

void CQZPChartData::RemoveRows(int nRow, int nCount)
{
    if (nRow < 0 || nRow >= m_nRows || nCount < 1)
        return;
    const int n = int(std::min<long long>(nCount, m_nRows - nRow));
    const auto first = m_cells.begin() + std::ptrdiff_t(size_t(nRow) * size_t(m_nCols));
    m_cells.erase(first, first + std::ptrdiff_t(size_t(n) * size_t(m_nCols)));
    if (size_t(nRow) < m_rowTexts.size())
        m_rowTexts.erase(m_rowTexts.begin() + nRow,
                         m_rowTexts.begin() + std::min<std::ptrdiff_t>(nRow + n, std::ptrdiff_t(m_rowTexts.size())));
    m_nRows -= n;
}

BOOL CQZPChartData::SetSize(int nCols, int nRows)
{
    if (!FitsTheLimit(nCols, nRows))
        return FALSE;
    if (nCols == m_nCols) {
        // Rows are stored one after another: only the end moves
        m_cells.resize(size_t(nCols) * size_t(nRows), 0.0);
    } else {
        std::vector<double> cells(size_t(nCols) * size_t(nRows), 0.0);
        const int keepCols = std::min(nCols, m_nCols), keepRows = std::min(nRows, m_nRows);
        for (int r = 0; r < keepRows; ++r)
            std::copy_n(m_cells.begin() + std::ptrdiff_t(size_t(r) * size_t(m_nCols)), keepCols,
                        cells.begin() + std::ptrdiff_t(size_t(r) * size_t(nCols)));
        m_cells.swap(cells);
    }
    m_colTexts.resize(size_t(nCols));
    if (m_rowTexts.size() > size_t(nRows))
        m_rowTexts.resize(size_t(nRows));
    m_nCols = nCols;
    m_nRows = nRows;
    return TRUE;
}

BOOL CQZPChartData::SetColText(int nCol, const CString& strText)
{
    if (nCol < 0 || nCol >= m_nCols)
        return FALSE;
    m_colTexts[size_t(nCol)] = strText;
    return TRUE;
}

CString CQZPChartData::GetColText(int nCol) const
{
    return (nCol >= 0 && nCol < m_nCols) ? m_colTexts[size_t(nCol)] : CString();
}

BOOL CQZPChartData::SetRowText(int nRow, const CString& strText)
{
    if (nRow < 0 || nRow >= m_nRows)
        return FALSE;
    if (size_t(nRow) >= m_rowTexts.size()) {
        if (strText.IsEmpty())
            return TRUE;
        m_rowTexts.resize(size_t(nRow) + 1);
    }
    m_rowTexts[size_t(nRow)] = strText;
    return TRUE;
}

CString CQZPChartData::GetRowText(int nRow) const
{
    return (nRow >= 0 && size_t(nRow) < m_rowTexts.size()) ? m_rowTexts[size_t(nRow)] : CString();
}

void CQZPChartData::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        QZSerializeRecordVersion(ar, kRecordVersion, "numeric table");
        ar << m_nCols << m_nRows;
        for (const CString& s : m_strTitles)
            ar << s;
        for (const CString& s : m_colTexts)
            ar << s;
        for (int r = 0; r < m_nRows; ++r)
            ar << GetRowText(r);
        for (double d : m_cells)
            ar << d;
        return;
    }
    QZSerializeRecordVersion(ar, kRecordVersion, "numeric table");
    const ULONGLONG countAt = ar.GetPosition();
    int nCols = 0, nRows = 0;
    ar >> nCols >> nRows;
    if (!FitsTheLimit(nCols, nRows))
        ar.ThrowError(CArchiveException::badIndex, countAt,
                      "a table of at most " + std::to_string(QZ_CHART_MAX_CELLS) + " cells, found " +
                          std::to_string(nCols) + " columns and " + std::to_string(nRows) + " rows");
    // Each text takes at least its length byte and each cell 8 bytes.
    const ULONGLONG least = ULONGLONG(nCols) + ULONGLONG(nRows) + 8ULL * ULONGLONG(nCols) * ULONGLONG(nRows);
    if (least > ar.GetRemaining())
        ar.ThrowError(CArchiveException::endOfFile, countAt,
                      "a table of " + std::to_string(nCols) + " x " + std::to_string(nRows) + " cells, only " +
                          std::to_string(ar.GetRemaining()) + " bytes left");
    CQZPChartData t(nCols, nRows);
    for (CString& s : t.m_strTitles)
        ar >> s;
    for (CString& s : t.m_colTexts)
        ar >> s;
    t.m_rowTexts.resize(size_t(nRows));
    for (CString& s : t.m_rowTexts)
        ar >> s;
    for (double& d : t.m_cells)
        ar >> d;
    *this = t;
}

// Row texts alike, a row beyond the kept texts counting as an empty one
static bool SameRowTexts(const CQZPChartData& a, const CQZPChartData& b)
{
    for (int r = 0; r < std::max(a.GetRowCount(), b.GetRowCount()); ++r)
        if (a.GetRowText(r) != b.GetRowText(r))
            return false;
    return true;
}

bool operator==(const CQZPChartData& a, const CQZPChartData& b)
{
    return a.m_nCols == b.m_nCols && a.m_nRows == b.m_nRows && a.m_cells == b.m_cells &&
           a.m_colTexts == b.m_colTexts && SameRowTexts(a, b) &&
           std::equal(std::begin(a.m_strTitles), std::end(a.m_strTitles), std::begin(b.m_strTitles));
}
