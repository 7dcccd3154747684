#pragma once
// The library's plain table: rows and columns of texts, the first row optionally a header on
// its own colour, ruled in the grid colour. Each column has a width of its own, or 0 to share
// what the others leave. A cell whose text starts with "=" shows its variable (QZTableVars.h),
// which UpdateVar brings up to date on every refresh of the screen.
//
// Record (after the rectangle shape's): record version (int, 1); rows r, columns c (int each,
// r x c at most QZ_PTABLE_MAX_CELLS); header flag (int); grid colour, header colour (COLORREF);
// c x column width (int, 0: a share of the rest); r x c cell texts (archive strings), row by row.
#include "korvane/QZRectShape.h"

#include <vector>

enum : unsigned { QZ_TYPE_PTABLE = 973 };

class CQZPTableShape : public CQZRectShape {
    DECLARE_SERIAL(CQZPTableShape)
public:
    static constexpr long long QZ_PTABLE_MAX_CELLS = 1LL << 16;

    CQZPTableShape();
    CQZPTableShape(const CQZPTableShape& src) : CQZRectShape() { *this = src; }
    CQZPTableShape& operator=(const CQZPTableShape& src);
    CQZDrawShape* Copy() override { return new CQZPTableShape(*this); }

    // Makes the table nRows x nColumns, keeping the texts and widths that still fit; FALSE and
    // nothing changed for a negative count or more than QZ_PTABLE_MAX_CELLS cells.
    BOOL SetSize(int nRows, int nColumns);
    int GetRows() const { return m_nRows; }
    int GetColumns() const { return m_nColumns; }
    // A cell outside the table changes nothing and reads as an empty text.
    CString GetCellText(int nRow, int nCol) const;
    void SetCellText(int nRow, int nCol, const CString& strText);
    // What the cell shows (a variable cell its variable's text).
    CString GetShownText(int nRow, int nCol) const;
    int GetColumnWidth(int nCol) const;
    void SetColumnWidth(int nCol, int nWidth);
    BOOL HasHeader() const { return m_bHeader; }
    void SetHeader(BOOL b) { m_bHeader = b; }
    COLORREF GetGridColor() const { return m_crGrid; }
    void SetGridColor(COLORREF cr) { m_crGrid = cr; }
    COLORREF GetHeaderColor() const { return m_crHeader; }
    void SetHeaderColor(COLORREF cr) { m_crHeader = cr; }

    // The variable cells from the model; TRUE when any of them shows something new.
    BOOL UpdateVar();
    // The cell's rectangle as drawn (empty outside the table).
    QZPRect GetCellRect(int nRow, int nCol) const;

    void Serialize(CArchive& ar) override;
    void OnDrawFlat(CDC* pDC) override;

private:
    // The left edge of each column and the right edge of the last, as drawn
    std::vector<int> ColumnEdges() const;
    size_t Index(int nRow, int nCol) const { return size_t(nRow) * size_t(m_nColumns) + size_t(nCol); }
    BOOL IsCell(int nRow, int nCol) const { return nRow >= 0 && nRow < m_nRows && nCol >= 0 && nCol < m_nColumns; }

    int m_nRows = 0;
    int m_nColumns = 0;
    BOOL m_bHeader = TRUE;
    COLORREF m_crGrid = RGB(120, 120, 120);
    COLORREF m_crHeader = RGB(220, 228, 240);
    std::vector<int> m_widths;
    std::vector<CString> m_texts;
    std::vector<CString> m_shown;  // the variable cells' texts; not stored
};
