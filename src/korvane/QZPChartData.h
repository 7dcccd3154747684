#pragma once
// The library's numeric table: doubles addressed by column and row (both counted from 0, the
// column first in every operation), a text per column and per row, and five titles (main
// title, subtitle and the X, Y and Z axis titles). Charts show it, the grid keeps its numbers
// in it, and scripts fill it through their hosts.
//
// Counts are 32-bit; callers that work in 16 bits cut their own. A cell or text outside the
// table is refused: a write changes nothing (and answers FALSE), a read gives 0 or an empty
// text. New cells hold 0. Rows are stored one after another, so appending rows costs the new
// cells only (amortised constant per row).
//
// A table holds at most QZ_CHART_MAX_CELLS cells: a size or an insertion beyond it is refused,
// so that a script asking for a huge table cannot exhaust the player's memory.
#include "platform/archive/CObject.h"
#include "platform/base/CString.h"

#include <vector>

class CArchive;

constexpr long long QZ_CHART_MAX_CELLS = 1LL << 24;

class CQZPChartData : public CObject {
    DECLARE_SERIAL(CQZPChartData)
public:
    // An empty table (no column, no row).
    CQZPChartData();
    // A table of nCols x nRows cells, all 0. Negative counts, or a size beyond the cell limit,
    // give an empty table.
    CQZPChartData(int nCols, int nRows);
    CQZPChartData(const CQZPChartData& src);
    CQZPChartData& operator=(const CQZPChartData& src);
    ~CQZPChartData() override;

    int GetColCount() const { return m_nCols; }
    int GetRowCount() const { return m_nRows; }

    BOOL SetData(int nCol, int nRow, const double& dValue)
    {
        if (!IsCell(nCol, nRow))
            return FALSE;
        m_cells[size_t(nRow) * size_t(m_nCols) + size_t(nCol)] = dValue;
        return TRUE;
    }
    double GetData(int nCol, int nRow) const;

    // Inserts nCount rows of 0 before row nRow (nRow equal to the row count, or beyond it,
    // appends); a negative row, a count below 1 or a size beyond the cell limit inserts nothing.
    void InsertRows(int nRow, int nCount);
    // Removes the rows from nRow on, at most nCount of them, as far as the table reaches.
    void RemoveRows(int nRow, int nCount);
    // Makes the table nCols x nRows, keeping every cell, column text and row text that lies
    // within both sizes; new cells hold 0. A negative count or a size beyond the cell limit
    // changes nothing and answers FALSE.
    BOOL SetSize(int nCols, int nRows);

    BOOL SetColText(int nCol, const CString& strText);
    CString GetColText(int nCol) const;
    BOOL SetRowText(int nRow, const CString& strText);
    CString GetRowText(int nRow) const;

    const CString& GetMainTitle() const { return m_strTitles[0]; }
    void SetMainTitle(const CString& s) { m_strTitles[0] = s; }
    const CString& GetSubTitle() const { return m_strTitles[1]; }
    void SetSubTitle(const CString& s) { m_strTitles[1] = s; }
    const CString& GetXAxisTitle() const { return m_strTitles[2]; }
    void SetXAxisTitle(const CString& s) { m_strTitles[2] = s; }
    const CString& GetYAxisTitle() const { return m_strTitles[3]; }
    void SetYAxisTitle(const CString& s) { m_strTitles[3] = s; }
    const CString& GetZAxisTitle() const { return m_strTitles[4]; }
    void SetZAxisTitle(const CString& s) { m_strTitles[4] = s; }

    // Layout at the top of QZPChartData.cpp.
    void Serialize(CArchive& ar) override;

    friend bool operator==(const CQZPChartData& a, const CQZPChartData& b);

private:
    BOOL IsCell(int nCol, int nRow) const { return nCol >= 0 && nCol < m_nCols && nRow >= 0 && nRow < m_nRows; }

    int m_nCols = 0;
    int m_nRows = 0;
    std::vector<double> m_cells;  // row by row: cell (c, r) at r * m_nCols + c
    std::vector<CString> m_colTexts;
    // The texts of the first rows, up to the last one given a text: the rows below have none
    // (a grid filled row by row keeps no text per row)
    std::vector<CString> m_rowTexts;
    CString m_strTitles[5];
};
