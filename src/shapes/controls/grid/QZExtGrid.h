#pragma once
// CQZExtGrid: the grid proper on the layout core. It holds the columns (caption, formats, cell
// image, in-place editor), the number of data rows and a numeric cell table, runs the editing
// cycle, and answers the keyboard and the mouse (QZExtGridInput.cpp). Its own cell texts are
// empty: the grid window of the grid shape supplies them.
//
// An edit that ends is stored before anyone hears of it: the editor's text goes to StoreCellText
// (the text buffer of the shape's grid, or the numeric table when it reads as a number), then the
// cellEdited signal tells the listeners. Row and column indexes from callers are checked before
// every use; a bad one is refused and changes nothing.
#include "korvane/QZPChartData.h"
#include "platform/base/CString.h"
#include "shapes/controls/grid/QZExtGridCore.h"

#include <vector>


struct CGridColumn {
    CString strCaption;
    int nHeaderFormat = 0;
    int nCellFormat = 0;
    int nCtrlType = 0;
    int nCtrlState = 0;
    int nImageType = 0;
    CSize sizeImage{0, 0};
    BYTE nEditorKind = 1;
    DWORD dwEditorStyle = WS_CHILD;
    UINT nEditorID = 0;
    CGridCellEditor* pEditor = nullptr;
    int nWidth = 0;
};

class CQZExtGrid : public CQZExtGridCore {
public:
    CQZExtGrid();
    ~CQZExtGrid();

    // --- the core's questions ---
    int GetRowCount() override { return m_nRowCount; }
    int GetColumnCount(int row) override { return int(m_arrColumns.size()); }
    int GetColumnWidth(int dataCol, int row) override;
    void SetColumnWidth(int dataCol, int row, int width) override;
    CGridCellEditor* CreateCellEditor(int dataCol, int dataRow, DWORD style, UINT id) override;
    void SetCellEditor(int dataCol, int dataRow, CGridCellEditor* p) override;
    CGridCellEditor* GetCellEditor(int dataCol, int dataRow) override;
    DWORD GetEditorStyle(int dataCol, int dataRow) override;
    BOOL CommitCellEdit(int dataCol, int dataRow) override;
    void OnCellEdited(int dataCol, int dataRow) override {}
    BOOL HasCellImage(int dataCol, int dataRow) override;
    int GetCellImageType(int dataCol, int dataRow) override;
    void GetCellImageSize(int dataCol, int dataRow, CSize* pSize) override;
    HANDLE GetCellImage(int dataCol, int dataRow, BOOL bCurrent) override { return nullptr; }
    void GetCellImageList(int dataCol, int dataRow, IMAGELISTDRAWPARAMS* pParams, BOOL bCurrent) override {}
    CGridCellStyle GetCellStyle(int dataCol, int dataRow) override;
    CGridCellText GetCellText(int dataCol, int dataRow) override;
    CGridCellText GetHeaderText(int dataCol, int headerRow) override;

    // --- its own ---
    virtual void DestroyCellEditor(int dataCol);
    virtual int GetFixedRowCount() { return m_nFixedRows; }
    virtual int GetFixedColCount() { return m_nFixedCols; }
    virtual void OnCornerClick();
    virtual void OnColumnHeaderDown(int dataCol, int headerRow);
    virtual void OnColumnHeaderUp(int dataCol, int headerRow) {}
    virtual void OnRowHeaderDown(int fixedCol, int dataRow);
    virtual void OnRowHeaderUp(int fixedCol, int dataRow) {}
    virtual void OnColumnHeaderDblClk(int dataCol, int headerRow) { OnColumnHeaderDown(dataCol, headerRow); }
    virtual void OnRowHeaderDblClk(int fixedCol, int dataRow) { OnRowHeaderDown(fixedCol, dataRow); }
    virtual UINT GetEditorID(int dataCol, int dataRow);
    // Where an edited text goes before the edit is reported (the grid itself keeps no texts;
    // numbers go to the numeric table). FALSE refuses the edit.
    virtual BOOL StoreCellText(int dataCol, int dataRow, const CGridCellText& text);

    // Columns
    int AddColumn(int nWidth, CString strCaption, int nCellFormat, int nHeaderFormat, int nCtrlType, int nCtrlState,
                  UINT nEditorID);
    int InsertColumn(int nIndex, int nWidth, CString strCaption, int nCellFormat, int nHeaderFormat, int nCtrlType,
                     int nCtrlState, UINT nEditorID);
    void AddColumnRecord(const CGridColumn& col);
    void GetColumn(CGridColumn& out, int dataCol);
    void DeleteAllColumns();
    void SetColumnEditor(int dataCol, BYTE nKind, DWORD dwStyle, UINT nID);
    void SetColumnImage(int dataCol, int cx, int cy, int nType);

    // Rows and values
    void SetRowCount(int nRows, BOOL bNotify);
    void InsertRows(int nRow, int nCount);
    int InsertDataRow(int nRow, const double& dValue);
    void RemoveRows(int nRow, int nCount);
    // A fill sets every cell of every row: the table has the cell already, but after a change
    // of columns or rows
    void SetCellValue(const int& nRow, const int& nCol, const double& dValue)
    {
        CQZPChartData* t = GetCellTable();
        if (!t || nRow < 0 || nRow >= m_nRowCount || !IsColumn(nCol))
            return;
        if (nCol >= t->GetColCount() || nRow >= t->GetRowCount())
            t = EnsureCellTable();
        t->SetData(nCol, nRow, dValue);
    }
    CQZPChartData* GetCellTable() const { return static_cast<CQZPChartData*>(m_pCellTable); }

    // Current cell, selection, repainting
    int GetActiveCol() const { return m_nCurCol - m_nFixedCols; }
    int GetActiveRow() const { return m_nCurRow - m_nFixedRows; }
    BOOL SetActiveCell(int dataCol, int dataRow);
    BOOL SetActiveCol(int dataCol) { return SetActiveCell(dataCol, GetActiveRow()); }
    BOOL SetActiveRow(int dataRow) { return SetActiveCell(GetActiveCol(), dataRow); }
    BOOL MoveRight() { return SetActiveCell(GetActiveCol() + 1, GetActiveRow()); }
    BOOL MoveLeft() { return SetActiveCell(GetActiveCol() - 1, GetActiveRow()); }
    BOOL MoveDown() { return SetActiveCell(GetActiveCol(), GetActiveRow() + 1); }
    BOOL MoveUp() { return SetActiveCell(GetActiveCol(), GetActiveRow() - 1); }
    void SetSelection(int c1, int c2, int r1, int r2);
    void GetSelection(int& c1, int& c2, int& r1, int& r2) const;
    void InvalidateCell(int dataCol, int dataRow);
    void InvalidateFixedCell(int fixedCol, int dataRow);
    void InvalidateRow(int dataRow);
    BOOL EndEdit(BOOL bCommit) { return CQZExtGridCore::EndEdit(bCommit); }

    // Layout settings
    void SetFixedRowCount(int n, BOOL bRelayout);
    void SetFrozenColCount(int n, BOOL bRelayout);
    void SetHeaderHeight(int h, BOOL bRelayout);
    int GetHeaderHeight() const { return m_nHeaderHeight; }
    void SetFixedColWidth(int w, BOOL bRelayout);
    int GetFixedColWidth() const { return m_nFixedColWidth; }
    void SetRowLines(int n);
    // The grid keeps a copy of the font: the caller's own font stays the caller's
    void SetHeaderFont(CFont* p, BOOL bRelayout);
    CFont* GetHeaderFont() const { return m_pHeaderFont; }
    BOOL SetGridFont(const CFont& font, BOOL bRelayout);
    CFont* GetGridFont() { return &m_font; }
    void SetExtraSize(const CSize& size, BOOL bRelayout);
    CSize GetExtraSize() const { return m_sizeExtra; }
    int GetRowHeight() const { return m_nRowHeight; }
    void UpdateLayout()
    {
        SettleAppend();
        RecalcLayout();
    }
    CPoint GetScrollPosition() const { return m_ptScroll; }
    void SetSortMarker(int dataCol, int headerRow, int nOrder);
    void GetSortMarker(int& dataCol, int& headerRow, int& nOrder) const;
    void MoveToColumn(int x, int col, BOOL bRedraw) { CQZExtGridCore::MoveToColumn(x, col, bRedraw); }
    void MoveToRow(int y, int row, BOOL bRedraw = TRUE) { CQZExtGridCore::MoveToRow(y, row, bRedraw); }

    // Keyboard, mouse and focus (QZExtGridInput.cpp); client coordinates
    BOOL OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    BOOL OnLButtonDown(UINT nFlags, int x, int y);
    void OnLButtonUp(UINT nFlags, int x, int y);
    void OnMouseMove(UINT nFlags, int x, int y);
    void OnLButtonDblClk(UINT nFlags, int x, int y);
    BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    void OnSetFocus(CWnd* pOldWnd);
    BOOL DoMouseWheel(UINT nFlags, short zDelta, int x, int y, BOOL bSetFocus);
    BOOL ScrollBy(int dx, int dy, BOOL bDoScroll);
    void OnDestroy() { EndEdit(TRUE); }

    BOOL m_bHasFocus = FALSE;
    std::vector<CGridColumn> m_arrColumns;
    CRect m_rcTrack;
    int m_nRowCount = 0;

protected:
    BOOL IsColumn(int dataCol) const { return dataCol >= 0 && dataCol < int(m_arrColumns.size()); }
    CQZPChartData* EnsureCellTable();
    void Relayout(BOOL bRelayout);
    // Scrolling is possible on an axis with a scroll-bar control or the window's own bar
    BOOL CanScrollVert() const;
    BOOL CanScrollHorz() const;
    // A pressed header or fixed cell is let go: drawn up again, the capture released
    void ReleasePressed(int& nCol, int& nRow);
    void ReleasePressedHeader(BOOL bHook);
    void ReleasePressedFixed(BOOL bHook);
    void InvertTrack();
};
