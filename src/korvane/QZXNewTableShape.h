#pragma once
// The library's table shape: a grid of cells addressed (row, column) from 0, each with a text, a
// choice text, an image text (the name of a picture) and a look of its own (fill, pattern and
// font colours, fill type, font face, size, bold and italic, horizontal and vertical alignment,
// whether it is edited in place). A merge makes one cell of a rectangle of cells: its top-left
// cell carries the span and the text, the cells it covers are not drawn. A cell outside the
// table changes nothing and reads as an empty text; a range is given by two corner cells, in
// either order, and is cut to the table. A cell whose text starts with "=" shows its variable
// (QZTableVars.h), brought up to date by UpdateVar on every refresh of the screen.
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
    CString GetCellImage(int nRow, int nCol) const;
    void SetCellImage(int nRow, int nCol, const CString& strImage);

    // One cell of the range (a 1 x 1 range undoes the merges it touches); merges the range
    // overlaps are undone first
    void MergeRange(int nRow1, int nCol1, int nRow2, int nCol2);
    // The span of the cell that starts a merge (1 x 1 for a plain cell, 0 x 0 for one covered)
    CSize GetCellSpan(int nRow, int nCol) const;
    // nCount rows before row nRow (bRow), or nCount columns before column nCol; an index past
    // the end appends. A merge the new lines cut through is undone.
    void InsertRowCol(const int& nRow, const int& nCol, const int& nCount, const BOOL& bRow);
    // The rows nRow1 to nRow2 (bRow), or the columns nCol1 to nCol2; merges that lose a line
    // are undone
    void DeleteRowCol(int nRow1, int nCol1, int nRow2, int nCol2, const BOOL& bRow);

    // The look of the cells of a range
    void ChangeCellBackColor(int nRow1, int nCol1, int nRow2, int nCol2, const COLORREF& cr);
    void ChangeCellPatternColor(int nRow1, int nCol1, int nRow2, int nCol2, const COLORREF& cr);
    void ChangeCellFillType(int nRow1, int nCol1, int nRow2, int nCol2, const int& nType);
    void ChangeCellFontSize(int nRow1, int nCol1, int nRow2, int nCol2, const int& nSize);
    void ChangeCellFontColor(int nRow1, int nCol1, int nRow2, int nCol2, const COLORREF& cr);
    void ChangeCellFontFaceName(int nRow1, int nCol1, int nRow2, int nCol2, const CString& strFace);
    void ChangeCellFontBold(int nRow1, int nCol1, int nRow2, int nCol2, const BOOL& b);
    void ChangeCellFontItalic(int nRow1, int nCol1, int nRow2, int nCol2, const BOOL& b);
    // 0 left, 1 centre, 2 right; 0 top, 1 centre, 2 bottom
    void ChangeCellTextHAlign(int nRow1, int nCol1, int nRow2, int nCol2, const int& n);
    void ChangeCellTextVAlign(int nRow1, int nCol1, int nRow2, int nCol2, const int& n);
    void ChangeCellTextEditing(int nRow1, int nCol1, int nRow2, int nCol2, const BOOL& b);

    struct Cell {
        CString strText;
        CString strChoice;
        CString strImage;
        CString strFace = "Arial";
        COLORREF crBack = RGB(255, 255, 255);
        COLORREF crPattern = RGB(0, 0, 0);
        COLORREF crFont = RGB(0, 0, 0);
        int nFillType = 0;  // 0 solid
        int nFontSize = 9;  // points
        int nHAlign = 0;
        int nVAlign = 1;
        BOOL bBold = FALSE;
        BOOL bItalic = FALSE;
        BOOL bEditing = FALSE;
        int nSpanRows = 1;  // the merge this cell starts; 0 x 0 when a merge covers it
        int nSpanCols = 1;
        CString strShown;   // a variable cell's display text; not stored
    };
    // The cell, or null outside the table
    const Cell* GetCell(int nRow, int nCol) const { return CellAt(nRow, nCol); }

    // The variable cells from the model; TRUE when any of them shows something new.
    BOOL UpdateVar();

    // After a change of the grid: the shape's extents again (UpdateControl then redraws it)
    void UpdateHardWay() { UpdatePosition(); }

    void OnDrawFlat(CDC* pDC) override;
    void Serialize(CArchive& ar) override;

    static constexpr long long QZ_TABLE_MAX_CELLS = 1LL << 20;

private:
    Cell* CellAt(int nRow, int nCol);
    const Cell* CellAt(int nRow, int nCol) const;
    // The range cut to the table, corners in order; FALSE when nothing of it is in the table
    BOOL ClipRange(int& r1, int& c1, int& r2, int& c2) const;
    template <class F>
    void ForRange(int r1, int c1, int r2, int c2, F&& f);
    // Every cell plain again, then the merges of the anchors kept, in order, where they still
    // fit and overlap no earlier one
    void Remerge();

    int m_nRows = 0;
    int m_nColumns = 0;
    std::vector<Cell> m_cells;  // row by row
};
