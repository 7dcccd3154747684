// The grid core's construction, metrics, scroll bars, scrolling and hit tests.
#include "shapes/controls/grid/QZExtGridCore.h"

#include "platform/archive/CObject.h"
#include "platform/gdiplus/CDC.h"
#include "platform/gdiplus/SysColors.h"
#include "platform/win/Cursor.h"
#include "shapes/controls/grid/GridCellEditor.h"

#include <QDebug>
#include <QMetaObject>

#include <algorithm>
#include <cstring>

namespace {
// The LOGFONT values of the grid's fonts: a variable-pitch sans face, TrueType precision
constexpr BYTE kVariableSwiss = 0x22, kOutTrueTypePrecision = 4;
}  // namespace

// Sets every colour, the focus frame included, so calling it again discards what SetFocusStyle
// set.
void CGridCellColors::LoadSystemColors()
{
    crLine = GetSysColor(COLOR_WINDOW);
    crWindowText = GetSysColor(COLOR_WINDOWTEXT);
    crCurBack = GetSysColor(COLOR_WINDOW);
    crCurText = GetSysColor(COLOR_WINDOWTEXT);
    crSelBack = GetSysColor(COLOR_HIGHLIGHT);
    crSelText = GetSysColor(COLOR_HIGHLIGHTTEXT);
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    border.crLeft = border.crTop = border.crRight = border.crBottom = face;
    border.bOverlap = 0;
    focus.crFrame = GetSysColor(COLOR_WINDOW);
    focus.crFocus = RGB(0, 100, 200);
    focus.bSolid = TRUE;
}

// Header and cell font are made from one LOGFONT that differs only in weight: bold for the header,
// then normal for the cells. The grid starts with a header font of its own, not the shared one.
CQZExtGridCore::CQZExtGridCore()
{
    LOGFONT lf{};
    lf.lfPitchAndFamily = kVariableSwiss;
    std::strcpy(lf.lfFaceName, "MS Sans Serif");
    // On a double-byte system the stock font's description replaces the whole structure. The
    // assignments after it must therefore come later: they put back height, weight, character set
    // and quality, and leave the face name from the stock font.
    if (GetSystemMetrics(SM_DBCSENABLED)) {
        HGDIOBJ stock = GetStockObject(DEFAULT_GUI_FONT);
        if (!stock)
            stock = GetStockObject(SYSTEM_FONT);
        if (stock)
            ::GetObject(stock, int(sizeof(lf)), &lf);
    }
    lf.lfHeight = 14;
    lf.lfWeight = FW_BOLD;
    lf.lfCharSet = ANSI_CHARSET;
    lf.lfOutPrecision = kOutTrueTypePrecision;
    lf.lfClipPrecision = 0;
    lf.lfQuality = PROOF_QUALITY;
    lf.lfPitchAndFamily = kVariableSwiss;
    lf.lfItalic = 0;
    lf.lfUnderline = 0;
    m_pHeaderFont = new CFont;
    const BOOL header = m_pHeaderFont->CreateFontIndirect(&lf);
    lf.lfWeight = FW_NORMAL;
    const BOOL cell = m_font.CreateFontIndirect(&lf);
    // Whatever fails, the grid still draws in known colours
    m_colors.LoadSystemColors();
    // The selection rectangle includes both its ends, so one cell has left equal to right and top
    // equal to bottom.
    m_rcSel = CRect(m_nCurCol, m_nCurRow, m_nCurCol, m_nCurRow);
    m_nEndCol = m_nCurCol;
    m_nEndRow = m_nCurRow;
    m_crBack = GetSysColor(COLOR_WINDOW);
    m_crText = 0;
    m_bGradient = TRUE;
    if (!header || !cell)
        qDebug("%s", "Failed to create grid font\n");
}

CQZExtGridCore::~CQZExtGridCore()
{
    delete m_pEditor;
    m_pEditor = nullptr;
    m_hCursor = nullptr; // cursors are shared resources of the program
    if (!HeaderFontIsCellFont())
        delete m_pHeaderFont;
    m_pHeaderFont = nullptr;
    delete m_pCellTable;
    m_pCellTable = nullptr;
}

// The control id comes from the column, not from the id passed in: column 3 gets 1903. The editor
// starts disabled, and the caller has to store or delete it.
CGridCellEditor* CQZExtGridCore::CreateCellEditor(int dataCol, int dataRow, DWORD style, UINT id)
{
    auto* p = new CGridCellEditor;
    p->CreateEditor(style, m_pGridWnd, UINT(dataCol + 1900));
    p->EnableEditor(FALSE);
    p->SetEditorFont(&m_font, TRUE);
    return p;
}

void CQZExtGridCore::LoadCellEditor(int dataCol, int dataRow, CGridCellEditor* p)
{
    if (p)
        p->SetEditorText(GetCellText(dataCol, dataRow));
}

CGridCellStyle CQZExtGridCore::GetCellStyle(int, int)
{
    CGridCellStyle s;
    s.nFormat = DT_CENTER | DT_VCENTER;
    s.nCtrlType = 0;
    return s;
}

CGridCellText CQZExtGridCore::GetCellText(int dataCol, int dataRow)
{
    CGridCellText t;
    t.strText.Format("%u - %u", unsigned(dataCol), unsigned(dataRow));
    return t;
}

// Takes a grid column, fixed ones included. The fixed columns share one width; the others are
// asked for by data column, and a negative index has width 0.
int CQZExtGridCore::GetColWidth(int col, int row)
{
    if (col < 0)
        return 0;
    if (col < m_nFixedCols)
        return m_nFixedColWidth;
    return GetColumnWidth(ToDataCol(col), row);
}

// The left edge in content coordinates, before scrolling: with a fixed column of 20 and data
// columns of 50 and 60, grid column 2 starts at 70.
int CQZExtGridCore::GetColPos(int col, int row)
{
    int x = 0;
    for (int i = 0; i < col; ++i)
        x += GetColWidth(i, row);
    return x;
}

// The top edge in content coordinates. With 1 fixed row, a header height of 30 and a row height of
// 22, row 3 starts at 30 + 2 * 22 = 74.
int CQZExtGridCore::GetRowPos(int row) const
{
    if (row <= m_nFixedRows)
        return row * m_nHeaderHeight;
    return m_nFixedRows * m_nHeaderHeight + (row - m_nFixedRows) * m_nRowHeight;
}

// Both edges count as inside and the first match wins, so a shared border belongs to the column on
// its left: with widths 20 and 50, x = 20 gives column 0. A point in no column gives the column
// total, which is not a valid index, so callers must check for it.
int CQZExtGridCore::ColFromX(int x, int row)
{
    const int total = GetTotalCols(row);
    int left = 0;
    for (int c = 0; c < total; ++c) {
        const int right = left + GetColWidth(c, row);
        if (left <= x && x <= right)
            return c;
        left = right;
    }
    return total;
}

// The reverse of GetRowPos: with a header of 30 and rows of 22, y = 74 gives (74 - 30) / 22 + 1 =
// 3. The result is not limited to the last row, so callers check it. A height of 0 is kept out of
// the divisions.
int CQZExtGridCore::RowFromY(int y) const
{
    const int F = m_nFixedRows * m_nHeaderHeight;
    if (y < F)
        return m_nHeaderHeight > 0 ? y / m_nHeaderHeight : 0;
    return (m_nRowHeight > 0 ? (y - F) / m_nRowHeight : 0) + m_nFixedRows;
}

// Gives the first and last grid row a content rectangle touches, both included. Above the end of
// the headers it divides by the header height, below it by the row height, and the results are
// held to the rows of that part. Heights count as at least 1, so an unmeasured grid does not
// divide by zero.
void CQZExtGridCore::GetVisibleRows(const CRect& rcIn, int& first, int& last)
{
    CRect rc(rcIn);
    rc.OffsetRect(1, 1);
    const int F = m_nFixedRows * m_nHeaderHeight;
    const int lastRow = GetTotalRows() - 1;
    const int rh = std::max(1, m_nRowHeight), hh = std::max(1, m_nHeaderHeight);
    if (rc.top > F)
        first = std::max(std::min(m_nFixedRows + (rc.top - F) / rh, lastRow), m_nFixedRows);
    else
        first = std::max(rc.top / hh, 0);
    if (rc.bottom > F)
        last = std::max(std::min(m_nFixedRows + (rc.bottom - F) / rh, lastRow), m_nFixedRows);
    else
        last = std::max(std::min(rc.bottom / hh, m_nFixedRows - 1), 0);
}

// Adds up widths until the left edge is passed, then goes on until the right edge is reached. With
// widths 20, 50 and 60, a rectangle from 10 to 65 shifts to 11 to 66: column 0 ends at 20, past
// 11, and column 1 ends at 70, past 66, giving 0 to 1. A rectangle beyond the columns gives the
// last one twice.
void CQZExtGridCore::GetVisibleCols(const CRect& rcIn, int& first, int& last, int row)
{
    CRect rc(rcIn);
    rc.OffsetRect(1, 1);
    const int total = GetTotalCols(row);
    first = last = std::max(0, total - 1);
    int right = 0, c = 0;
    for (; c < total; ++c) {
        right += GetColWidth(c, row);
        if (rc.left < right) {
            first = c;
            break;
        }
    }
    if (c >= total)
        return;
    for (; c < total; ++c) {
        if (right >= rc.right) {
            last = c;
            return;
        }
        if (c + 1 < total)
            right += GetColWidth(c + 1, row);
    }
    last = total - 1;
}

CSize CQZExtGridCore::GetFontSize(CFont* pFont)
{
    // A font's metrics do not change while it lives: every row insertion lays the grid out
    // again, and measuring on a device context each time would make filling a grid slow
    const void* record = pFont ? pFont->Record().get() : nullptr;
    for (const FontMetric& m : m_fontMetrics)
        if (record && m.record == record)
            return m.size;
    TEXTMETRIC tm{};
    CDC* pDC = m_pGridWnd ? m_pGridWnd->GetDC() : nullptr;
    if (pDC) {
        CFont* old = pDC->SelectObject(pFont);
        pDC->GetTextMetrics(&tm);
        pDC->SelectObject(old);
        m_pGridWnd->ReleaseDC(pDC);
    } else {
        // A window that is not shown yet measures on a memory context of the same screen
        CDC dc;
        dc.CreateCompatibleDC(nullptr);
        CFont* old = dc.SelectObject(pFont);
        dc.GetTextMetrics(&tm);
        dc.SelectObject(old);
    }
    const CSize size(tm.tmAveCharWidth, tm.tmHeight);
    if (record) {
        // The two entries are replaced in turn, enough for the cell font and the header font that
        // CalcMetrics measures. A null font has no record and is measured each time.
        m_fontMetrics[m_nNextMetric] = FontMetric{pFont->Record(), size};
        m_nNextMetric = (m_nNextMetric + 1) % 2;
    }
    return size;
}

// The order matters: the header height and the fixed width derive from the row height, and the
// total width includes the fixed columns. A font 14 high with one text line gives rows of 22, a
// header of 30 when it shares that font, and fixed columns of 11. The two keep styles leave the
// heights and widths set by the caller alone.
void CQZExtGridCore::CalcMetrics()
{
    m_nRowHeight = GetFontSize(&m_font).cy * m_nRowLines + 8;
    const DWORD style = GridStyle();
    if (!(style & GRID_STYLE_KEEP_HEADER_HEIGHT)) {
        if (HeaderFontIsCellFont() || !m_pHeaderFont)
            m_nHeaderHeight = m_nRowHeight + 8;
        else
            m_nHeaderHeight = GetFontSize(m_pHeaderFont).cy + 8;
    }
    if (m_nFixedCols > 0 && !(style & GRID_STYLE_KEEP_FIXED_WIDTH))
        m_nFixedColWidth = m_nRowHeight / 2;
    int total = 0;
    const int cols = GetTotalCols(-1);
    for (int c = 0; c < cols; ++c)
        total += GetColWidth(c, -1);
    m_nTotalWidth = total;
}

void CQZExtGridCore::RecalcLayout()
{
    CalcMetrics();
    // The size is kept as the last coordinate, one less than the extent: a header of 30 and 10
    // rows of 22 make 249. Code that needs the extent adds the 1 back.
    CSize size(m_nTotalWidth + m_sizeExtra.cx - 1,
               m_nHeaderHeight * m_nFixedRows + GetRowCount() * m_nRowHeight + m_sizeExtra.cy - 1);
    size.cx = std::max<LONG>(0, size.cx);
    size.cy = std::max<LONG>(0, size.cy);
    SetContentSize(size);
    // Content that shrank may end above the scroll position. With a total of 499 and a page of
    // 200, a position of 350 is pulled back to 300. The page size is the one SetContentSize has
    // just had refreshed.
    if (m_sizeTotal.cy < m_ptScroll.y + m_sizePage.cy)
        m_ptScroll.y = std::max<LONG>(0, m_sizeTotal.cy - m_sizePage.cy + 1);
    if (m_sizeTotal.cx < m_ptScroll.x + m_sizePage.cx)
        m_ptScroll.x = std::max<LONG>(0, m_sizeTotal.cx - m_sizePage.cx + 1);
}

void CQZExtGridCore::SetContentSize(CSize size)
{
    size.cx = std::max<LONG>(0, size.cx);
    size.cy = std::max<LONG>(0, size.cy);
    m_sizeTotal = size;
    // Scroll bar positions are kept within 16 bits by a divisor: 65534 pixels give 3.0, so the bar
    // runs to about 21844. Below 32767 the factor is 1. m_ptScroll and the sizes stay in pixels;
    // only values that pass to or from the bar are scaled.
    m_fScaleX = size.cx >= 0x7FFF ? float(double(size.cx) / 32767.0 + 1.0) : 1.0f;
    m_fScaleY = size.cy >= 0x7FFF ? float(double(size.cy) / 32767.0 + 1.0) : 1.0f;
    if (m_pGridWnd)
        UpdateScrollBars();
}

void CQZExtGridCore::UpdateScrollBars()
{
    if (m_bInsideUpdateBars || !m_pGridWnd || !m_pGridWnd->GetSafeHwnd())
        return;
    // Asking the parent and switching bars can change the window's size and lead back here; the
    // flag stops that second round. Each return after this point has to clear it, or the bars
    // would never be updated again.
    m_bInsideUpdateBars = TRUE;
    CSize client, bars;
    BOOL inside = FALSE;
    CRect rcParent;
    CWnd* parent = m_pGridWnd->GetParent();
    // A parent that answers nonzero supplies the area itself, and the bars then take nothing from
    // it. Otherwise the grid's own client area is used and the bars have to fit inside.
    if (parent && parent->SendMessage(WM_RECALCPARENT, 0, LPARAM(&rcParent)) != 0) {
        client = CSize(rcParent.Width(), rcParent.Height());
        GetScrollBarSizes(bars);
    } else {
        inside = TRUE;
        if (!GetTrueClientSize(client, bars)) {
            CRect rc;
            m_pGridWnd->GetClientRect(&rc);
            if (rc.right > 0 && rc.bottom > 0)
                m_pGridWnd->EnableScrollBarCtrl(SB_BOTH, FALSE);
            m_bInsideUpdateBars = FALSE;
            return;
        }
    }
    CSize need, range;
    CPoint move;
    GetScrollBarState(client, need, range, move, inside);
    ScrollToPosition(std::max<LONG>(0, move.x), std::max<LONG>(0, move.y));
    m_pGridWnd->EnableScrollBarCtrl(SB_HORZ, need.cx);
    m_pGridWnd->EnableScrollBarCtrl(SB_VERT, need.cy);
    CRect rc;
    // Read again, because switching the bars may have changed the client area the page sizes are
    // taken from.
    m_pGridWnd->GetClientRect(&rc);
    const int w = rc.Width(), h = rc.Height();
    if (need.cx) {
        SCROLLINFO si;
        si.fMask = SIF_PAGE | SIF_RANGE;
        si.nMin = 0;
        si.nPage = UINT(int(w / m_fScaleX));
        if (si.nPage == 0)
            si.nPage = 1;
        // Windows lets the thumb reach nMax - nPage + 1: with 499 and 200 that is 300, the same
        // limit RecalcLayout and ScrollHorzTo use.
        si.nMax = int(m_sizeTotal.cx / m_fScaleX);
        m_sizePage.cx = w;
        m_sizeLine.cx = w / 10;
        if (!m_pGridWnd->SetScrollInfo(SB_HORZ, &si, TRUE))
            m_pGridWnd->SetScrollRange(SB_HORZ, 0, range.cx, TRUE);
    }
    if (need.cy) {
        SCROLLINFO si;
        si.fMask = SIF_PAGE | SIF_RANGE;
        si.nMin = 0;
        si.nPage = UINT(int(h / m_fScaleY));
        if (si.nPage == 0)
            si.nPage = 1;
        si.nMax = int(m_sizeTotal.cy / m_fScaleY);
        m_sizePage.cy = h;
        m_sizeLine.cy = m_nRowHeight;
        if (!m_pGridWnd->SetScrollInfo(SB_VERT, &si, TRUE))
            m_pGridWnd->SetScrollRange(SB_VERT, 0, range.cy, TRUE);
    }
    m_bInsideUpdateBars = FALSE;
}

// Works out which bars are needed, how far each axis can scroll in bar units, and a position held
// to that range. A range of 0 or less means the content fits, and that axis goes back to 0.
void CQZExtGridCore::GetScrollBarState(CSize client, CSize& needBars, CSize& range, CPoint& move, BOOL bInsideClient)
{
    CSize bars;
    GetScrollBarSizes(bars);
    range.cx = LONG((m_sizeTotal.cx + 1 - client.cx) / m_fScaleX);
    range.cy = LONG((m_sizeTotal.cy + 1 - client.cy) / m_fScaleY);
    move = m_ptScroll;
    BOOL needH = range.cx > 0;
    if (!needH)
        move.x = 0;
    else if (bInsideClient)
        range.cy += bars.cy;
    const BOOL needV = range.cy > 0;
    if (!needV)
        move.y = 0;
    else if (bInsideClient)
        range.cx += bars.cx;
    // The vertical bar may take the width that made the horizontal one unnecessary. In a 200 by
    // 200 client with bars of 17, content 195 wide and 300 high first has ranges -5 and 100; the
    // vertical bar turns -5 into 12, so both bars are needed and the vertical range becomes 117.
    if (needV && !needH && range.cx > 0) {
        needH = TRUE;
        range.cy += bars.cy;
    }
    if (range.cx > 0 && range.cx <= move.x / m_fScaleX)
        move.x = LONG(range.cx * m_fScaleX);
    if (range.cy > 0 && range.cy <= move.y / m_fScaleY)
        move.y = LONG(range.cy * m_fScaleY);
    needBars = CSize(needH, needV);
}

// A bar that is a separate control takes no room from the client area and counts as 0.
void CQZExtGridCore::GetScrollBarSizes(CSize& bars)
{
    bars.cx = m_pGridWnd && m_pGridWnd->GetScrollBarCtrl(SB_VERT) ? 0 : GetSystemMetrics(SM_CXVSCROLL);
    bars.cy = m_pGridWnd && m_pGridWnd->GetScrollBarCtrl(SB_HORZ) ? 0 : GetSystemMetrics(SM_CXHSCROLL);
}

// Needs a grid window; UpdateScrollBars has checked that. FALSE means the area is no larger than
// the bars themselves, and the caller then switches both off.
BOOL CQZExtGridCore::GetTrueClientSize(CSize& client, CSize& bars)
{
    CRect rc;
    m_pGridWnd->GetClientRect(&rc);
    client = CSize(rc.Width(), rc.Height());
    GetScrollBarSizes(bars);
    // The style bits follow the window's own bars: a bar shown now gives its room back
    const DWORD style = m_pGridWnd->GetStyle();
    if (bars.cx != 0 && (style & WS_VSCROLL))
        client.cx += bars.cx;
    if (bars.cy != 0 && (style & WS_HSCROLL))
        client.cy += bars.cy;
    return bars.cx < client.cx && bars.cy < client.cy;
}

// Limits the position at 0 only; the upper limit is up to the caller. The bars get scaled values,
// while the content moves by old minus new: going from 0 to 40 shifts it by -40, up or to the
// left.
void CQZExtGridCore::ScrollToPosition(int x, int y)
{
    x = std::max(0, x);
    y = std::max(0, y);
    const CPoint old = m_ptScroll;
    if (m_pGridWnd && m_pGridWnd->GetSafeHwnd()) {
        m_pGridWnd->SetScrollPos(SB_HORZ, int(x / m_fScaleX), TRUE);
        m_pGridWnd->SetScrollPos(SB_VERT, int(y / m_fScaleY), TRUE);
    }
    ScrollContent(old.x - x, old.y - y);
    m_ptScroll = CPoint(x, y);
}

void CQZExtGridCore::ScrollContent(int dx, int dy)
{
    if (!m_pGridWnd || !m_pGridWnd->GetSafeHwnd() || (dx == 0 && dy == 0))
        return;
    CRect client;
    m_pGridWnd->GetClientRect(&client);
    if (m_nFixedRows == 0 && m_nFixedCols == 0) {
        m_pGridWnd->ScrollWindow(dx, dy);
        return;
    }
    // With fixed parts each axis moves separately under its own clip. Sideways, the fixed columns
    // stay and the headers travel with their columns; up and down, the headers stay and the fixed
    // columns travel with their rows.
    if (dx != 0) {
        CRect clip(client);
        clip.left = m_nFixedCols * m_nFixedColWidth;
        m_pGridWnd->ScrollWindow(dx, 0, nullptr, &clip);
    }
    if (dy != 0) {
        CRect clip(client);
        clip.left = 0;
        clip.top = m_nFixedRows * m_nHeaderHeight;
        m_pGridWnd->ScrollWindow(0, dy, nullptr, &clip);
    }
}

// Fixed columns are always in view, so they and invalid indexes cause no scrolling. The position
// is held between 0 and the last full page, and an unchanged one is not sent on. ScrollVertTo does
// the same for rows.
void CQZExtGridCore::ScrollHorzTo(int x, int col)
{
    if (col < m_nFixedCols || col >= GetTotalCols(-1))
        return;
    x = std::min<int>(x, m_sizeTotal.cx - m_sizePage.cx + 1);
    if (x < 1)
        x = 0;
    if (x != m_ptScroll.x)
        ScrollToPosition(x, m_ptScroll.y);
}

void CQZExtGridCore::ScrollVertTo(int y, int row)
{
    if (row < m_nFixedRows || row >= GetTotalRows())
        return;
    y = std::min<int>(y, m_sizeTotal.cy - m_sizePage.cy + 1);
    if (y < 1)
        y = 0;
    if (y != m_ptScroll.y)
        ScrollToPosition(m_ptScroll.x, y);
}

// Takes a client x and finds a border within 2 pixels. Near a column's right edge the border is
// its own, near its left edge that of the column before: for column 1 from 20 to 70, 69 gives 1
// and 21 gives 0. The row is only read, and col is set only on TRUE.
BOOL CQZExtGridCore::HitTestColumnBorder(int x, int& col, int& row)
{
    const int pt = x + m_ptScroll.x;
    const int total = GetTotalCols(row);
    if (total <= 0)
        return FALSE;
    int left = 0, c = 0, right = 0;
    for (; c < total; ++c) {
        right = left + GetColWidth(c, row);
        if (left <= pt && pt <= right)
            break;
        if (c + 1 < total)
            left = right;
    }
    // Right of the last column the point counts as being on that column's border, however far away
    // it is.
    if (c >= total)
        c = total - 1;
    if (pt <= left + 2 || pt >= right - 2) {
        const int found = pt > left + 2 ? c : c - 1;
        // CalcMetrics sets the fixed width again unless the keep style is on, so without it a
        // dragged width would not last.
        if (found < m_nFixedCols && !(GridStyle() & GRID_STYLE_KEEP_FIXED_WIDTH))
            return FALSE;
        col = found;
        return TRUE;
    }
    return FALSE;
}

void CQZExtGridCore::SetFocusStyle(COLORREF crFocus, COLORREF crFrame, BOOL bSolid)
{
    m_colors.focus.crFocus = crFocus;
    m_colors.focus.crFrame = crFrame;
    m_colors.focus.bSolid = bSolid;
}

// Turns the message numbers into signals; the control id is 0 while there is no window. The
// meaning of a and b depends on the message: data column and row for an edit, the count for the
// row count. Other messages are ignored.
void CQZExtGridCore::Notify(UINT message, int a, int b)
{
    const int id = m_pGridWnd ? m_pGridWnd->GetDlgCtrlID() : 0;
    switch (message) {
    case WM_GRID_CURCELLCHANGED: emit m_notifier.currentCellChanged(id); break;
    case WM_GRID_COLRESIZED: emit m_notifier.columnResized(id); break;
    case WM_GRID_CELLEDITED: emit m_notifier.cellEdited(id, a, b); break;
    case WM_GRID_SELCHANGED: emit m_notifier.selectionChanged(id); break;
    case WM_GRID_ROWCOUNT:
        // Posted: the listener hears of it once the change in progress is over, with the count
        // it ended on (a fill of many rows is one message)
        m_nPostedRowCount = a;
        if (!m_bRowCountPosted) {
            m_bRowCountPosted = true;
            QMetaObject::invokeMethod(&m_notifier, [this, id] {
                // Cleared before the signal, so a listener that changes the row count gets a new
                // call queued.
                m_bRowCountPosted = false;
                emit m_notifier.rowCountChanged(id, m_nPostedRowCount);
            }, Qt::QueuedConnection);
        }
        break;
    default: break;
    }
}

// However many rows a fill appends, one call is queued; the flag stays set until SettleAppend
// runs, from the queue or earlier from a method that needs the layout up to date.
void CQZExtGridCore::DeferAppendLayout()
{
    if (m_bAppendPending)
        return;
    m_bAppendPending = true;
    // The notifier is the grid's own: a grid gone before the call leaves nothing to settle
    QMetaObject::invokeMethod(&m_notifier, [this] { SettleAppend(); }, Qt::QueuedConnection);
}

void CQZExtGridCore::SettleAppend()
{
    if (!m_bAppendPending)
        return;
    // Cleared first, so that a call coming back from the steps below finds nothing pending. The
    // queued call also ends at the test above when the work has been done already.
    m_bAppendPending = false;
    RecalcLayout();
    // Computed after RecalcLayout, because the target depends on the new content size.
    const CPoint to = ScrollPosFor(m_nCurCol, m_nCurRow);
    if (to != m_ptScroll)
        ScrollToPosition(to.x, to.y);
    const int dc = ToDataCol(m_nCurCol), dr = ToDataRow(m_nCurRow);
    if (CGridCellEditor* ed = GetCellEditor(dc, dr)) {
        // The current cell's editor is made on first need and then given to its column. The id 0
        // leaves the column's own id in force, and a null result means the column is not edited in
        // place.
        LoadCellEditor(dc, dr, ed);
    } else if ((ed = CreateCellEditor(dc, dr, GetEditorStyle(dc, dr), 0)) != nullptr) {
        SetCellEditor(dc, dr, ed);
        LoadCellEditor(dc, dr, ed);
    }
    // The append path in InsertRows sends only the row count, so listeners hear of the new current
    // cell here, once for the whole fill and after the scrolling.
    Notify(WM_GRID_CURCELLCHANGED);
    PositionEditor(m_nCurCol, m_nCurRow);
    if (m_pGridWnd && m_pGridWnd->GetSafeHwnd())
        m_pGridWnd->Invalidate(FALSE);
}
