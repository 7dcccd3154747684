// The grid windows: CQZExtGridCtrl passes its messages to its grid; CShapeGridCtrl supplies
// the cell texts and the cell picture.
#include "shapes/controls/grid/QZExtGridCtrl.h"

#include "korvane/QZPChartData.h"
#include "platform/gdiplus/CDC.h"
#include "platform/win/CCmdTarget.h"
#include "platform/win/Cursor.h"
#include "platform/win/PaintDC.h"
#include "platform/win/Res.h"
#include "shapes/controls/grid/GridCellEditor.h"

#include <QDebug>

#include <algorithm>

// Window messages reach the inherited grid logic here, mostly with CWnd's own handling run after
// it. WindowProc settles appended rows before a message is dispatched, so the handlers work on a
// finished layout. Both scroll bars meet in OnScroll, which takes the two directions in one code
// word, and the edit commands go to the current cell's editor. The shape's grid draws its texts
// from a buffer once InitRowCol has sized it, and from the chart table until then; SetCellText
// fails before that call.
IMPLEMENT_DYNCREATE(CQZExtGridCtrl, CWnd)
IMPLEMENT_DYNCREATE(CShapeGridCtrl, CQZExtGridCtrl)

CQZExtGridCtrl::CQZExtGridCtrl() { SetGridWnd(this); }

CQZExtGridCtrl::~CQZExtGridCtrl()
{
    // The editors are child windows: they go before the window
    DeleteAllColumns();
    // A derived part is already destroyed at this point, so virtual calls made while the window
    // goes down reach this class's versions, not CShapeGridCtrl's.
    if (GetSafeHwnd())
        DestroyWindow();
}

BOOL CQZExtGridCtrl::Create(DWORD dwExStyle, DWORD dwStyle, const RECT& rect, CWnd* pParent, UINT nID)
{
    // Registered once and shared by later grids. Without the double-click style Windows would send
    // a second button-down instead of WM_LBUTTONDBLCLK, and OnLButtonDblClk would not run.
    static LPCTSTR cls = AfxRegisterWndClass(0x0008 /* CS_DBLCLKS */);
    if (!CWnd::CreateEx(dwExStyle, cls, nullptr, dwStyle | WS_CHILD | WS_VSCROLL | WS_HSCROLL, rect, pParent, nID))
        return FALSE;
    RetainSurface();
    const int dc = GetActiveCol(), dr = GetActiveRow();
    // An editor the cell already has is only loaded; otherwise a new one is created, stored and
    // then loaded. Creation may give null, which leaves the cell without an editor and does not
    // fail Create.
    if (CGridCellEditor* ed = GetCellEditor(dc, dr)) {
        LoadCellEditor(dc, dr, ed);
    } else if ((ed = CreateCellEditor(dc, dr, GetEditorStyle(dc, dr), 0)) != nullptr) {
        SetCellEditor(dc, dr, ed);
        LoadCellEditor(dc, dr, ed);
    }
    // Takes absolute cell numbers, unlike the editor calls above, which take data coordinates.
    PositionEditor(m_nCurCol, m_nCurRow);
    return TRUE;
}

void CQZExtGridCtrl::OnPaint()
{
    CPaintDC dc(this);
    DrawGrid(&dc);
}

void CQZExtGridCtrl::OnSize(UINT nType, int cx, int cy)
{
    CWnd::OnSize(nType, cx, cy);
    // The layout must be brought up to date first, because the active cell is then set again
    // against the new size.
    UpdateLayout();
    if (CurrentEditor())
        SetActiveCell(GetActiveCol(), GetActiveRow());
}

void CQZExtGridCtrl::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    if (pScrollBar)
        return; // a separate bar control is not this window's bar
    // The low byte carries the horizontal code and the high byte the vertical one. 0xFF matches no
    // case in OnScroll, so the other direction stays where it is.
    OnScroll(MAKEWORD(0xFF, BYTE(nSBCode)), nPos, TRUE);
}

void CQZExtGridCtrl::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    if (pScrollBar)
        return;
    OnScroll(MAKEWORD(BYTE(nSBCode), 0xFF), nPos, TRUE);
}

BOOL CQZExtGridCtrl::OnScroll(UINT nScrollCode, UINT nPos, BOOL bDoScroll)
{
    const int H = m_nFixedRows * m_nHeaderHeight;
    int x = m_ptScroll.x, y = m_ptScroll.y;
    switch (LOBYTE(nScrollCode)) {
    case SB_LINEUP: x -= m_sizeLine.cx; break;
    case SB_LINEDOWN: x += m_sizeLine.cx; break;
    case SB_PAGEUP: x -= m_sizePage.cx; break;
    case SB_PAGEDOWN: x += m_sizePage.cx; break;
    // Thumb positions are in scaled units: with a scale of 4, position 5000 means content pixel
    // 20000.
    case SB_THUMBTRACK: x = int(nPos * m_fScaleX); break;
    case SB_TOP: x = 0; break;
    case SB_BOTTOM: x = m_sizeTotal.cx - m_sizePage.cx + 1; break;
    default: break;
    }
    switch (HIBYTE(nScrollCode)) {
    case SB_LINEUP: y -= m_sizeLine.cy; break;
    case SB_LINEDOWN: y += m_sizeLine.cy; break;
    case SB_PAGEUP: y -= m_sizePage.cy + H; break;
    case SB_PAGEDOWN: y += m_sizePage.cy - H; break;
    case SB_THUMBTRACK: y = int(nPos * m_fScaleY); break;
    case SB_TOP: y = 0; break;
    case SB_BOTTOM: y = m_sizeTotal.cy - m_sizePage.cy + 1; break;
    default: break;
    }
    // With 1000 pixels of content and a page of 300, x may run from 0 to 701. Content shorter than
    // the page would give a negative upper limit, so it is raised to 0, which also keeps the
    // bounds in the order std::clamp requires.
    x = std::clamp<int>(x, 0, std::max<int>(0, m_sizeTotal.cx - m_sizePage.cx + 1));
    y = std::clamp<int>(y, 0, std::max<int>(0, m_sizeTotal.cy - m_sizePage.cy + 1));
    const BOOL scrolled = ScrollBy(x - m_ptScroll.x, y - m_ptScroll.y, bDoScroll);
    if (scrolled && bDoScroll) {
        // Paints the uncovered area at once, so that the focus drawn below lands on top of
        // finished cells and is not painted over.
        UpdateWindow();
        if (CGridCellEditor* ed = CurrentEditor())
            ed->CloseEditor();
        SetFocus();
        if (m_nRowCount > 0)
            DrawFocus();
    }
    return scrolled;
}

void CQZExtGridCtrl::OnLButtonDown(UINT nFlags, CPoint point)
{
    CQZExtGrid::OnLButtonDown(nFlags, point.x, point.y);
    CWnd::OnLButtonDown(nFlags, point);
}

void CQZExtGridCtrl::OnLButtonUp(UINT nFlags, CPoint point)
{
    CQZExtGrid::OnLButtonUp(nFlags, point.x, point.y);
    CWnd::OnLButtonUp(nFlags, point);
}

void CQZExtGridCtrl::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    CQZExtGrid::OnLButtonDblClk(nFlags, point.x, point.y);
    CWnd::OnLButtonDblClk(nFlags, point);
}

void CQZExtGridCtrl::OnMouseMove(UINT nFlags, CPoint point)
{
    CQZExtGrid::OnMouseMove(nFlags, point.x, point.y);
    CWnd::OnMouseMove(nFlags, point);
}

BOOL CQZExtGridCtrl::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
{
    if (!CQZExtGrid::OnSetCursor(pWnd, nHitTest, message))
        SetCursor(LoadCursor(nullptr, IDC_ARROW));
    return TRUE;
}

void CQZExtGridCtrl::OnSetFocus(CWnd* pOldWnd)
{
    CWnd::OnSetFocus(pOldWnd);
    // Set before the grid's handler runs, so that code it calls already sees the grid as focused.
    m_bHasFocus = TRUE;
    CQZExtGrid::OnSetFocus(pOldWnd);
}

void CQZExtGridCtrl::OnKillFocus(CWnd* pNewWnd)
{
    m_bHasFocus = FALSE;
    CWnd::OnKillFocus(pNewWnd);
}

BOOL CQZExtGridCtrl::OnMouseWheel(UINT nFlags, short zDelta, CPoint pt)
{
    return DoMouseWheel(nFlags, zDelta, pt.x, pt.y, TRUE);
}

void CQZExtGridCtrl::OnDestroy()
{
    CQZExtGrid::OnDestroy();
    CWnd::OnDestroy();
}

BOOL CQZExtGridCtrl::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message != WM_KEYDOWN)
        return CWnd::PreTranslateMessage(pMsg);
    // Ctrl combinations skip the grid's key handler. Ctrl+Tab is rewritten in the message itself
    // to Down, or to Up with Shift, and travels on as that key.
    if (GetKeyState(VK_CONTROL) < 0 && pMsg->wParam != VK_CONTROL) {
        if (pMsg->wParam == VK_TAB)
            pMsg->wParam = GetKeyState(VK_SHIFT) < 0 ? VK_UP : VK_DOWN;
        return CWnd::PreTranslateMessage(pMsg);
    }
    // Keys aimed at a child window, such as an editor, stay with it, except Tab and Return, which
    // are offered to the grid first.
    if (pMsg->hwnd == m_hWnd || pMsg->wParam == VK_TAB || pMsg->wParam == VK_RETURN) {
        if (CQZExtGrid::OnKeyDown(UINT(pMsg->wParam), LOWORD(pMsg->lParam), HIWORD(pMsg->lParam)))
            return TRUE;
    }
    return CWnd::PreTranslateMessage(pMsg);
}

LRESULT CQZExtGridCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The operator's input and the scroll bars meet the grid as its rows now stand
    SettleAppend();
    // Keys the editors post arrive here, not through the message loop's pre-translation
    if (PreTranslatePostedKey(this, message, wParam, lParam))
        return 0;
    return CWnd::WindowProc(message, wParam, lParam);
}

BOOL CQZExtGridCtrl::IsEditCommandEnabled(UINT nID)
{
    CGridCellEditor* ed = CurrentEditor();
    if (!ed)
        return FALSE;
    switch (nID) {
    case ID_EDIT_COPY: return ed->CanCopy();
    case ID_EDIT_CUT: return ed->CanCut();
    case ID_EDIT_PASTE: return ed->CanPaste();
    case ID_EDIT_UNDO: return ed->CanUndo();
    default: return FALSE;
    }
}

BOOL CQZExtGridCtrl::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = LOWORD(wParam);
    if (id == ID_EDIT_COPY || id == ID_EDIT_CUT || id == ID_EDIT_PASTE || id == ID_EDIT_UNDO) {
        if (CGridCellEditor* ed = CurrentEditor()) {
            switch (id) {
            case ID_EDIT_COPY: ed->Copy(); break;
            case ID_EDIT_CUT: ed->Cut(); break;
            case ID_EDIT_PASTE: ed->Paste(); break;
            default: ed->Undo(); break;
            }
        }
        // Reported as handled even when there is no editor, so these four commands are not routed
        // any further.
        return TRUE;
    }
    return CWnd::OnCommand(wParam, lParam);
}

BOOL CQZExtGridCtrl::OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo)
{
    if (nCode == CN_UPDATE_COMMAND_UI &&
        (nID == ID_EDIT_COPY || nID == ID_EDIT_CUT || nID == ID_EDIT_PASTE || nID == ID_EDIT_UNDO)) {
        // A non-null pHandlerInfo means the framework only asks whether a handler exists; the
        // state of the menu item or button is then left alone.
        if (!pHandlerInfo && pExtra)
            static_cast<CCmdUI*>(pExtra)->Enable(IsEditCommandEnabled(nID));
        return TRUE;
    }
    return CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

// --- the shape's grid ----------------------------------------------------------------------

CShapeGridCtrl::CShapeGridCtrl()
{
    if (res::Exists(res::Kind::Bitmap, kCellImageId))
        m_bmpCellImage.CreateFromImage(res::Bitmap(kCellImageId));
}

CShapeGridCtrl::~CShapeGridCtrl()
{
    m_pRowTexts.clear();
    m_bmpCellImage.DeleteObject();
}

BOOL CShapeGridCtrl::InitRowCol(const int& nCols, const int& nRows)
{
    // The column limit is tested before the product, and the product is taken in 64 bits: 60000 by
    // 60000 would overflow an int. A refused size leaves the earlier buffer and mode untouched.
    if (nCols < 0 || nRows < 0 || nCols > kMaxTextColumns || (long long)nCols * nRows > kMaxTextCells) {
        qWarning("grid text buffer: %d columns by %d rows refused (at most %d columns and %lld cells)", nCols, nRows,
                 kMaxTextColumns, kMaxTextCells);
        return FALSE;
    }
    // Drops all earlier texts. Zero columns is accepted: the rows exist but are empty, and
    // SetCellText widens them one by one.
    m_pRowTexts.assign(size_t(nRows), std::vector<CString>(size_t(nCols)));
    m_nTextCells = (long long)nCols * nRows;
    m_bTextMode = TRUE;
    return TRUE;
}

BOOL CShapeGridCtrl::SetCellText(const int& nRow, const int& nCol, const CString& text)
{
    if (!m_bTextMode || nRow < 0 || nRow >= int(m_pRowTexts.size()) || nCol < 0)
        return FALSE;
    std::vector<CString>& row = m_pRowTexts[size_t(nRow)];
    // Only the addressed row grows, so rows may differ in length. Writing column 5 of a row with 3
    // cells adds 3 and resizes it to 6. Rows are never added here; a row number past the end
    // fails.
    if (nCol >= int(row.size())) {
        const long long grow = nCol + 1 - (long long)row.size();
        if (nCol >= kMaxTextColumns || m_nTextCells + grow > kMaxTextCells) {
            qWarning("grid text buffer: column %d of row %d refused (at most %d columns and %lld cells)", nCol, nRow,
                     kMaxTextColumns, kMaxTextCells);
            return FALSE;
        }
        row.resize(size_t(nCol) + 1);
        // Keeps the count over all rows, so the cell limit holds for the whole buffer, however
        // unevenly it grows.
        m_nTextCells += grow;
    }
    row[size_t(nCol)] = text;
    return TRUE;
}

CGridCellText CShapeGridCtrl::GetCellText(int dataCol, int dataRow)
{
    CGridCellText t = CQZExtGrid::GetCellText(dataCol, dataRow);
    if (m_bTextMode) {
        // Checks the length of this very row, since rows can differ. A cell outside the buffer
        // keeps the text the base class gave.
        if (dataRow >= 0 && dataRow < int(m_pRowTexts.size()) && dataCol >= 0 &&
            dataCol < int(m_pRowTexts[size_t(dataRow)].size()))
            t.strText = m_pRowTexts[size_t(dataRow)][size_t(dataCol)];
    } else if (CQZPChartData* table = GetCellTable()) {
        // Table values show two decimals: 3.14159 becomes "3.14".
        t.strText.Format("%.2f", table->GetData(dataCol, dataRow));
    }
    return t;
}

// The same bitmap for any cell, current or not. m_bmpCellImage still owns the handle and deletes
// it in the destructor, so callers must not free it.
HANDLE CShapeGridCtrl::GetCellImage(int, int, BOOL) { return HANDLE(HBITMAP(m_bmpCellImage)); }

BOOL CShapeGridCtrl::StoreCellText(int dataCol, int dataRow, const CGridCellText& text)
{
    // Text mode writes to the buffer and leaves the base class's storage alone. SetCellText takes
    // the row first, hence the swapped arguments.
    if (m_bTextMode)
        return SetCellText(dataRow, dataCol, text.strText);
    return CQZExtGrid::StoreCellText(dataCol, dataRow, text);
}
