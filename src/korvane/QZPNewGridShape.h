#pragma once
// The library's grid shape, which keeps and draws its cells itself: columns (a kind, a caption
// and a width each) and rows of cell texts, addressed (row, column) from 0, one selected row,
// and four display options (the caption bar, the left column of row numbers, and whether the
// view keeps the last columns or the last rows in sight). Scripts fill it through the grid's
// host; the columns and rows are run-time data and are not stored with the screen.
//
// A cell outside the grid changes nothing and reads as an empty text. The counts are bounded
// (kMaxColumns, kMaxRows, kMaxCells set cells): what would go beyond is refused.
#include "korvane/QZRectShape.h"

#include <vector>

class CQZPNewGridShape : public CQZRectShape {
    DECLARE_SERIAL(CQZPNewGridShape)
public:
    static constexpr int kMaxColumns = 4096;
    static constexpr int kMaxRows = 1 << 20;
    static constexpr long long kMaxCells = 1LL << 22;
    // Between the cells of a row in AddRows and GetRowText
    static constexpr char kCellSeparator = '\t';

    struct Column {
        int nKind = 0;  // kept for the scripts that pass it; every column shows texts
        CString strCaption;
        int nWidth = 80;
    };

    CQZPNewGridShape();
    CQZPNewGridShape(const CQZPNewGridShape& src) : CQZRectShape() { *this = src; }
    CQZPNewGridShape& operator=(const CQZPNewGridShape& src);
    CQZDrawShape* Copy() override { return new CQZPNewGridShape(*this); }

    void Serialize(CArchive& ar) override;
    void OnDrawFlat(CDC* pDC) override;

    // Appends a column (nReserved is passed as -1 by every caller); FALSE past kMaxColumns
    virtual BOOL AddColumn(int nKind, const CString& strCaption, int nWidth, int nReserved);
    // Appends one empty row; FALSE past kMaxRows
    virtual BOOL AddRow();
    virtual void DeleteAllRows();
    // Empty rows put before row nRow (after the last when it lies beyond), as many as fit below
    // kMaxRows; the rows there and the selection keep their texts and move down
    void InsertRows(int nRow, int nCount);
    // The rows nRow to nRow + nCount - 1 that exist; the rows below move up
    void RemoveRows(int nRow, int nCount);
    // Rows added empty at the end or taken from the end; a negative count changes nothing
    void SetRowCount(int nRows);
    // Every column and, with them, every cell text
    virtual void DeleteAllColumns();

    // One row per line of the text ("\n" or "\r\n"; a break at the end starts no row), its
    // cells separated by kCellSeparator; cells beyond the grid's columns are dropped
    void AddRows(const CString& strText);
    // The row's cell texts joined by kCellSeparator, one per column; empty outside the grid
    CString GetRowText(int nRow) const;
    int GetTotalColumns() const { return int(m_columns.size()); }
    int GetTotalRows() const { return int(m_rows.size()); }
    const Column* GetColumn(int nCol) const;
    CString GetItemText(int nRow, int nCol) const;
    BOOL SetItemText(int nRow, int nCol, const CString& strText);
    // A row outside the grid takes the selection away
    void SelectRow(const int& nRow);
    int GetCurSelectRow() const { return m_nSelRow; }

    void SetLeftColumnShow(const BOOL& bShow) { m_bLeftColumn = bShow; }
    void SetShowTitleBar(const BOOL& bShow) { m_bTitleBar = bShow; }
    void SetSBAtRightmost(const BOOL& b) { m_bRightmost = b; }
    void SetSBAtBottommost(const BOOL& b) { m_bBottommost = b; }
    BOOL GetLeftColumnShow() const { return m_bLeftColumn; }
    BOOL GetShowTitleBar() const { return m_bTitleBar; }
    BOOL GetSBAtRightmost() const { return m_bRightmost; }
    BOOL GetSBAtBottommost() const { return m_bBottommost; }

    static constexpr int kRowHeight = 20;
    static constexpr int kLeftColumnWidth = 36;

private:
    std::vector<Column> m_columns;
    // Each row holds its texts up to its last set cell
    std::vector<std::vector<CString>> m_rows;
    long long m_nCells = 0;
    int m_nSelRow = -1;
    BOOL m_bLeftColumn = TRUE;
    BOOL m_bTitleBar = TRUE;
    BOOL m_bRightmost = FALSE;
    BOOL m_bBottommost = FALSE;
};
