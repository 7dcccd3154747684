#pragma once
// CQZExtGridCore: everything about a grid that does not depend on where its cells come from.
// It lays out header rows, fixed (frozen) columns and data cells, keeps the fonts and the row
// heights they give, scrolls with the window's own scroll bars, finds the cell under a point,
// paints, and keeps the current cell, the selected range and the in-place editor of the current
// cell. What the cells hold it asks of the derived grid through its virtual operations.
//
// Coordinates: absolute cells count from the top-left corner, header rows and fixed columns
// included; data coordinates start right of the fixed columns and below the header rows, and
// every virtual operation about cells takes them. Content pixels count from the top-left corner
// with nothing scrolled; client pixels are content pixels less m_ptScroll (the header band scrolls
// only sideways, the fixed-column band only up and down, the corner not at all).
//
// Scroll bars count in content pixels divided by a scale, which becomes content / 32767 + 1 once
// the content reaches 32767 pixels in a direction, so that the 16-bit thumb positions of the
// scroll messages cover any grid.
//
// The core is not a window: it works through the window given to SetGridWnd (its style, client
// rectangle, device contexts, scroll bars and parent). Layout (QZExtGridCore.cpp), painting
// (QZExtGridPaint.cpp) and the current cell and selection (QZExtGridSelect.cpp) are in three files.
#include "platform/gdiplus/GdiObjects.h"
#include "platform/win/CWnd.h"
#include "shapes/controls/grid/GridNotifier.h"
#include "shapes/controls/grid/GridTypes.h"

#include <memory>

class CGridCellEditor;
class CObject;
struct IMAGELISTDRAWPARAMS;

class CQZExtGridCore {
public:
    CQZExtGridCore();
    ~CQZExtGridCore();
    CQZExtGridCore(const CQZExtGridCore&) = delete;
    CQZExtGridCore& operator=(const CQZExtGridCore&) = delete;

    // --- painters (QZExtGridPaint.cpp) ---
    virtual void DrawGrid(CDC* pDC);
    virtual void DrawCorner(CDC* pDC, CRect& rc);
    virtual void DrawRow(CDC* pDC, int row, int y, const CRect& rcContent);
    virtual void DrawCell(CDC* pDC, int col, int row, int x, int y);
    virtual void DrawHeaderCell(CDC* pDC, int col, int headerRow, int x, int y);
    virtual void DrawFixedCell(CDC* pDC, int col, int row, int x, int y);

    // --- what the derived grid answers ---
    virtual int GetRowCount() { return 0; }
    virtual int GetColumnCount(int row) { return 0; }
    virtual int GetColumnWidth(int dataCol, int row) = 0;
    virtual void SetColumnWidth(int dataCol, int row, int width) = 0;
    virtual CGridCellEditor* CreateCellEditor(int dataCol, int dataRow, DWORD style, UINT id);
    virtual void SetCellEditor(int dataCol, int dataRow, CGridCellEditor* p) {}
    virtual void LoadCellEditor(int dataCol, int dataRow, CGridCellEditor* p);
    virtual CGridCellEditor* GetCellEditor(int dataCol, int dataRow) { return m_pEditor; }
    virtual DWORD GetEditorStyle(int dataCol, int dataRow) { return WS_CHILD; }
    virtual BOOL CommitCellEdit(int dataCol, int dataRow) = 0;
    virtual void OnCellEdited(int dataCol, int dataRow) = 0;
    virtual CGridCellColors* GetCellColors(int dataCol, int dataRow) { return &m_colors; }
    virtual BOOL HasCellImage(int dataCol, int dataRow) { return FALSE; }
    virtual int GetCellImageType(int dataCol, int dataRow) { return 0; }
    virtual void GetCellImageSize(int dataCol, int dataRow, CSize* pSize) { *pSize = CSize(0, 0); }
    virtual HANDLE GetCellImage(int dataCol, int dataRow, BOOL bCurrent) { return nullptr; }
    virtual void GetCellImageList(int dataCol, int dataRow, IMAGELISTDRAWPARAMS* pParams, BOOL bCurrent) {}
    virtual void OnCurrentCellChanged(int dataCol, int dataRow) {}
    virtual void OnCurrentRowChanged(int dataRow) {}
    virtual CGridCellStyle GetCellStyle(int dataCol, int dataRow);
    virtual CGridCellText GetCellText(int dataCol, int dataRow);
    virtual CGridCellText GetHeaderText(int dataCol, int headerRow) = 0;

    // --- geometry (QZExtGridCore.cpp) ---
    void SetGridWnd(CWnd* pWnd) { m_pGridWnd = pWnd; }
    CWnd* GetGridWnd() const { return m_pGridWnd; }
    int ToDataCol(int col) const { return col - m_nFixedCols; }
    int ToDataRow(int row) const { return row - m_nFixedRows; }
    int GetTotalRows() { return GetRowCount() + m_nFixedRows; }
    int GetTotalCols(int row) { return GetColumnCount(row) + m_nFixedCols; }
    int GetColWidth(int col, int row);
    int GetColPos(int col, int row);
    int GetColLeft(int col, int row) { return GetColPos(col, row) - m_ptScroll.x; }
    int GetRowPos(int row) const;
    int GetRowTop(int row) const { return GetRowPos(row) - m_ptScroll.y; }
    int ColFromX(int x, int row);
    int RowFromY(int y) const;
    void GetVisibleRows(const CRect& rc, int& first, int& last);
    void GetVisibleCols(const CRect& rc, int& first, int& last, int row);
    CRect ToContentRect(const CRect& rc) const { CRect r(rc); r.OffsetRect(m_ptScroll.x, m_ptScroll.y); return r; }
    CRect ToContentRectX(const CRect& rc) const { CRect r(rc); r.OffsetRect(m_ptScroll.x, 0); return r; }
    CRect ToContentRectY(const CRect& rc) const { CRect r(rc); r.OffsetRect(0, m_ptScroll.y); return r; }
    CSize GetFontSize(CFont* pFont);
    void CalcMetrics();
    void RecalcLayout();
    void SetContentSize(CSize size);
    void UpdateScrollBars();
    void GetScrollBarSizes(CSize& bars);
    BOOL GetTrueClientSize(CSize& client, CSize& bars);
    void GetScrollBarState(CSize client, CSize& needBars, CSize& range, CPoint& move, BOOL bInsideClient);
    void ScrollToPosition(int x, int y);
    void ScrollContent(int dx, int dy);
    void ScrollHorzTo(int x, int col);
    void ScrollVertTo(int y, int row);
    BOOL HitTestColumnBorder(int x, int& col, int& row);
    void SetFocusStyle(COLORREF crFocus, COLORREF crFrame, BOOL bSolid);
    DWORD GridStyle() const { return m_pGridWnd ? m_pGridWnd->GetStyle() : 0; }

    // --- painting (QZExtGridPaint.cpp) ---
    void PaintRegion(CDC* pDC, const CRect& rc);
    void DrawDataArea(CDC* pDC, const CRect& rc);
    void DrawFixedColumns(CDC* pDC, const CRect& rc);
    void DrawHeaderRows(CDC* pDC, const CRect& rc);
    void DrawCornerArea(CDC* pDC, const CRect& rc);
    void DrawHeaderRow(CDC* pDC, int headerRow, int y, const CRect& rcContent);
    void DrawFixedRow(CDC* pDC, int row, int y, const CRect& rcContent);
    BOOL DrawFrameControlCell(CDC* pDC, const CRect& rc, const CGridCellStyle& style, const CGridCellText& text);
    void DrawCellImage(CDC* pDC, int dataCol, int dataRow, const CPoint& pt, const CSize& size, BOOL bCurrent);
    void DrawSortArrow(CDC* pDC, int x, int y, int cx, int cy);
    void DrawHeaderButton(CDC* pDC, int x, int y, int cx, int cy, BOOL bPressed, BOOL bMarker, BOOL bBevel);
    void DrawFocus();
    static void FillHeaderGradient(CDC* pDC, const CRect& rc);

    // --- current cell and selection (QZExtGridSelect.cpp) ---
    BOOL IsValidCell(int col, int row);
    BOOL SetCurrentCell(int col, int row);
    void ExtendSelection(int col, int row);
    void SetSelection(int left, int right, int top, int bottom);
    void ClickAt(int x, int y);
    void DragTo(int x, int y);
    void MoveToColumn(int x, int col, BOOL bRedraw);
    void MoveToRow(int y, int row, BOOL bRedraw);
    void GotoCell(int dataCol, int dataRow, BOOL bRedraw);
    BOOL EndEdit(BOOL bForce);
    void PositionEditor(int col, int row);
    void RelayMouseToEditor(UINT code, int x, int y);
    void RedrawCell(CDC* pDC, int col, int row);
    void RedrawRow(CDC* pDC, int row);
    void InvalidateCellRect(int col, int row);
    void InvalidateRowRect(int row);
    void OnRowsChanged(int row, int dy);
    // Rows appended one call at a time (a report's fill, a script's loop) change the counts and
    // the current cell at once; the layout, the scroll to the current cell and the repaint wait
    // for the end of the fill (a queued call), or for the first operation that needs them
    void DeferAppendLayout();
    void SettleAppend();
    // The current cell moved as SetCurrentCell moves it, without drawing or scrolling; its editor
    // and the listeners follow in SettleAppend
    void MoveCurrentCellQuietly(int col, int row);
    void ScrollColumnsRightOf(int col, int row, int dx);
    void EndColumnResize(int x);

    // Members, as the grid classes and their tests read them
    CWnd* m_pGridWnd = nullptr;
    COLORREF m_crBack = 0;
    COLORREF m_crText = 0;
    CObject* m_pCellTable = nullptr;
    BOOL m_bGradient = TRUE;
    HCURSOR m_hCursor = nullptr;
    BOOL m_bOverBorder = FALSE;
    BOOL m_bResizing = FALSE;
    int m_nResizeCol = 0;
    int m_nResizeRow = 0;
    int m_nHeaderHeight = 21;
    int m_nRowHeight = 21;
    int m_nTotalWidth = 0;
    int m_nRowLines = 1;
    int m_nCurCol = 1, m_nCurRow = 1;
    int m_nEndCol = 1, m_nEndRow = 1;
    int m_nSortCol = -1;
    int m_nSortRow = -1;
    int m_nSortOrder = 2;
    CFont m_font;
    CFont* m_pHeaderFont = nullptr;
    CSize m_sizeTotal{0, 0};
    CSize m_sizePage{0, 0};
    CSize m_sizeLine{0, 0};
    CSize m_sizeExtra{0, 0};
    BOOL m_bInsideUpdateBars = FALSE;
    CPoint m_ptScroll{0, 0};
    float m_fScaleY = 1.0f;
    float m_fScaleX = 1.0f;
    int m_nFixedRows = 1;
    int m_nFixedCols = 1;
    int m_nFixedColWidth = 8;
    int m_nPressedCol = -1, m_nPressedRow = -1;
    int m_nHotCol = -1, m_nHotRow = -1;
    BOOL m_bCornerPressed = FALSE;
    CGridCellColors m_colors;
    CRect m_rcSel{1, 1, 1, 1};
    CGridCellEditor* m_pEditor = nullptr;
    // Where the grid's notifications go out
    QmGridNotifier m_notifier;
    bool m_bAppendPending = false;
    bool m_bRowCountPosted = false;
    int m_nPostedRowCount = 0;

protected:
    // The grid's signal for a WM_GRID_ message, with the grid window's control id
    void Notify(UINT message, int a = 0, int b = 0);
    // The header font is the grid's own unless it is the cell font
    BOOL HeaderFontIsCellFont() const { return m_pHeaderFont == &m_font; }
    // Redraws each visible cell of a selection that is not in another (when given)
    void RedrawSelectionCells(CDC* pDC, const CRect& sel, const CRect* pExcept);
    // The visible data rows of a band: the cells (or, for the fixed band, the fixed cells)
    void DrawDataRows(CDC* pDC, const CRect& content, bool fixedBand);
    // The scroll position that shows a cell (the rule of SetCurrentCell and its kin)
    CPoint ScrollPosFor(int col, int row);

    // A move of the current cell to another column or row: what it keeps of the cell it leaves,
    // and the grid window's DC it redraws on, released when the move is done
    class CellMove {
    public:
        CellMove(CQZExtGridCore& grid, int col, int row);
        ~CellMove();
        CellMove(const CellMove&) = delete;
        CellMove& operator=(const CellMove&) = delete;
        const int oldCol, oldRow;
        const bool rowFocus;
        const CRect oldSel;
        CDC* pDC = nullptr;

    private:
        CQZExtGridCore& m_grid;
    };

private:
    // The last two fonts measured (the cell and the header font), by their font record
    struct FontMetric {
        std::shared_ptr<const LOGFONT> keep;
        CSize size;
        const void* record = nullptr;
        FontMetric() = default;
        FontMetric(std::shared_ptr<const LOGFONT> r, CSize s) : keep(std::move(r)), size(s), record(keep.get()) {}
    };
    FontMetric m_fontMetrics[2];
    int m_nNextMetric = 0;
};
