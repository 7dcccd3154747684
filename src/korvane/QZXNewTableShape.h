#pragma once
// The library's table shape: a grid of cells, each with a text and a choice text, addressed
// (row, column) from 0. A cell outside the table changes nothing and reads as an empty text.
#include "korvane/QZRectShape.h"

#include <vector>

class QZXNewTableShape : public CQZRectShape {
    DECLARE_SERIAL(QZXNewTableShape)
public:
    QZXNewTableShape();
    QZXNewTableShape(const QZXNewTableShape& src) : CQZRectShape() { *this = src; }
    QZXNewTableShape& operator=(const QZXNewTableShape& src);
    CQZDrawShape* Copy() override { return new QZXNewTableShape(*this); }

    // Makes the table nRows x nColumns cells, all empty (negative counts give none; at most
    // QZ_TABLE_MAX_CELLS cells, else the table is left as it was).
    void init(int nRows, int nColumns);
    int GetRows() const { return m_nRows; }
    int GetColumns() const { return m_nColumns; }
    CString GetCellText(int nRow, int nCol) const;
    void SetCellText(int nRow, int nCol, const CString& strText);
    CString GetChoiceText(int nRow, int nCol) const;
    void SetChoiceText(int nRow, int nCol, const CString& strText);

    void Serialize(CArchive& ar) override;

    static constexpr long long QZ_TABLE_MAX_CELLS = 1LL << 20;

private:
    struct Cell {
        CString strText;
        CString strChoice;
    };
    Cell* CellAt(int nRow, int nCol);
    const Cell* CellAt(int nRow, int nCol) const;

    int m_nRows = 0;
    int m_nColumns = 0;
    std::vector<Cell> m_cells;  // row by row
};
