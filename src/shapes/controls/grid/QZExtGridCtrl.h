#pragma once
// The grid windows. CQZExtGridCtrl is a child window that is at once its grid: it hands its
// painting, scroll bars, mouse, keys, focus and edit commands to the grid's operations.
// CShapeGridCtrl, the grid of the grid shape and of the history report, adds the cell texts: a
// text buffer filled by scripts, or else the numeric table's values with two decimals, and a
// small picture for cells whose column shows one.
#include "platform/gdiplus/GdiObjects.h"
#include "platform/win/CWnd.h"
#include "shapes/controls/grid/QZExtGrid.h"

#include <vector>

class CQZExtGridCtrl : public CWnd, public CQZExtGrid {
    DECLARE_DYNCREATE(CQZExtGridCtrl)
public:
    CQZExtGridCtrl();
    ~CQZExtGridCtrl() override;

    BOOL Create(DWORD dwExStyle, DWORD dwStyle, const RECT& rect, CWnd* pParent, UINT nID);
    // A scroll step: the low byte of nScrollCode is the horizontal SB_ code, the high byte the
    // vertical one (0xFF: that axis does not move)
    virtual BOOL OnScroll(UINT nScrollCode, UINT nPos, BOOL bDoScroll);
    // Whether an edit command (ID_EDIT_COPY, ...) can be carried out on the current cell now
    BOOL IsEditCommandEnabled(UINT nID);
    // The listener side of the grid's notifications
    QmGridNotifier* Notifier() { return &m_notifier; }

    BOOL PreTranslateMessage(MSG* pMsg) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) override;
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* pDC) override { return TRUE; }
    void OnSize(UINT nType, int cx, int cy) override;
    void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) override;
    void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) override;
    void OnLButtonDown(UINT nFlags, CPoint point) override;
    void OnLButtonUp(UINT nFlags, CPoint point) override;
    void OnLButtonDblClk(UINT nFlags, CPoint point) override;
    void OnMouseMove(UINT nFlags, CPoint point) override;
    BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) override;
    void OnSetFocus(CWnd* pOldWnd) override;
    void OnKillFocus(CWnd* pNewWnd) override;
    BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt) override;
    void OnDestroy() override;

    // Name lookups that both bases answer are the grid's
    using CQZExtGrid::GetScrollPosition;
    using CQZExtGrid::SetSelection;
    using CQZExtGrid::GetSelection;
    using CQZExtGrid::EndEdit;
    using CQZExtGrid::SetRowCount;
    using CQZExtGrid::InsertRows;
    using CQZExtGrid::RemoveRows;

protected:
    CGridCellEditor* CurrentEditor() { return GetCellEditor(GetActiveCol(), GetActiveRow()); }
};

class CShapeGridCtrl : public CQZExtGridCtrl {
    DECLARE_DYNCREATE(CShapeGridCtrl)
public:
    // The text buffer holds at most this many cells, and a row at most kMaxTextColumns: a
    // script asking for more is refused, so it cannot exhaust the player's memory
    static constexpr long long kMaxTextCells = 1LL << 22;
    static constexpr int kMaxTextColumns = 4096;
    static constexpr UINT kCellImageId = 18045;

    CShapeGridCtrl();
    ~CShapeGridCtrl() override;

    // FALSE (and a warning naming the sizes) when the buffer would exceed the limits
    BOOL InitRowCol(const int& nCols, const int& nRows);
    BOOL SetCellText(const int& nRow, const int& nCol, const CString& text);
    CGridCellText GetCellText(int dataCol, int dataRow) override;
    HANDLE GetCellImage(int dataCol, int dataRow, BOOL bCurrent) override;
    BOOL StoreCellText(int dataCol, int dataRow, const CGridCellText& text) override;
    BOOL IsTextMode() const { return m_bTextMode; }

    std::vector<std::vector<CString>> m_pRowTexts;
    BOOL m_bTextMode = FALSE;
    CBitmap m_bmpCellImage;

private:
    long long m_nTextCells = 0;
};
