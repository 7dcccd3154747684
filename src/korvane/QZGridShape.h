#pragma once
// The table grid: a box cut into rows and columns of equal size, with an optional header row
// (the column headers) and header column (the row headers) shaded, and optional lines between
// the cells.
//
// Record (after the rectangle's): version 1, then the row count, the column count and the
// three flags (grid lines, column header, row header) as ints. Counts read back are held to
// 1 to kMaxCount, so a damaged file cannot ask for a huge drawing.
#include "korvane/QZRectShape.h"

// Type id of this class (the library's ids, after those in QZCalloutShapes.h).
enum : unsigned { QZ_TYPE_TABLE_GRID = 938 };

class CQZGridShape : public CQZRectShape {
    DECLARE_SERIAL(CQZGridShape)
public:
    static constexpr int kMaxCount = 1000;

    CQZGridShape();
    CQZGridShape(const CQZGridShape& src) : CQZRectShape() { *this = src; }
    CQZGridShape& operator=(const CQZGridShape& src);
    CQZDrawShape* Copy() override { return new CQZGridShape(*this); }

    using CQZRectShape::Create;
    // nRows rows and nCols columns (each held to 1 to kMaxCount)
    BOOL Create(const QZPRect& rc, int nRows, int nCols, CString strCaption);
    int GetRowCount() const { return m_nRows; }
    int GetColCount() const { return m_nCols; }
    void ShowGridLine(BOOL b) { m_bGridLines = b; }
    void ShowFixColHeader(BOOL b) { m_bColHeader = b; }
    void ShowFixRowHeader(BOOL b) { m_bRowHeader = b; }
    BOOL IsGridLineShown() const { return m_bGridLines; }
    BOOL IsFixColHeaderShown() const { return m_bColHeader; }
    BOOL IsFixRowHeaderShown() const { return m_bRowHeader; }

    void Serialize(CArchive& ar) override;
    void OnDrawFlat(CDC* pDC) override;
    BOOL SVG_DrawsFigure() const override { return FALSE; }

private:
    int m_nRows = 1;
    int m_nCols = 1;
    BOOL m_bGridLines = TRUE;
    BOOL m_bColHeader = FALSE;
    BOOL m_bRowHeader = FALSE;
};
