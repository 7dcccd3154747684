// The grid's columns, rows, numeric table, editors and layout settings.
#include "shapes/controls/grid/QZExtGrid.h"

#include "platform/base/CNumber.h"
#include "korvane/QZPChartData.h"
#include "platform/gdiplus/CDC.h"
#include "shapes/controls/grid/GridCellEditor.h"

#include <QDebug>

#include <algorithm>
#include <cstdlib>

CQZExtGrid::CQZExtGrid() = default;

// The columns own their editors, so they are destroyed here, before the core's destructor deletes
// m_pEditor. DestroyCellEditor clears that pointer when it names a column's editor, which keeps
// one editor from being deleted twice.
CQZExtGrid::~CQZExtGrid() { DeleteAllColumns(); }

int CQZExtGrid::GetColumnWidth(int dataCol, int) { return IsColumn(dataCol) ? m_arrColumns[size_t(dataCol)].nWidth : 0; }

// Stores the width and asks for a repaint, no more: the total width and the scroll range keep
// their old values until the next layout runs CalcMetrics.
void CQZExtGrid::SetColumnWidth(int dataCol, int, int width)
{
    if (!IsColumn(dataCol))
        return;
    m_arrColumns[size_t(dataCol)].nWidth = width;
    if (m_pGridWnd && m_pGridWnd->GetSafeHwnd())
        m_pGridWnd->Invalidate(TRUE);
}

// Returns the column's editor if it has one, else makes one by the column's kind: 1 an edit, 2 a
// check, 3 a combo box. Another kind gives null, and the column has no in-place editor. The new
// editor is not recorded here: the caller hands it to SetCellEditor, as SettleAppend does, and
// from then on the column owns it.
CGridCellEditor* CQZExtGrid::CreateCellEditor(int dataCol, int, DWORD dwStyle, UINT nID)
{
    if (!IsColumn(dataCol))
        return nullptr;
    CGridColumn& c = m_arrColumns[size_t(dataCol)];
    if (c.pEditor)
        return c.pEditor;
    c.nEditorID = nID ? nID : c.nEditorID;
    CGridCellEditor* ed = nullptr;
    switch (c.nEditorKind) {
    case 1: ed = new CGridInPlaceEdit; break;
    case 2: ed = new CGridInPlaceCheck; break;
    case 3: ed = new CQZXComboBoxCtrl; break;
    default: return nullptr;
    }
    ed->CreateEditor(dwStyle, m_pGridWnd, c.nEditorID);
    ed->EnableEditor(FALSE);
    ed->SetFocusFrame(&m_colors.focus);
    ed->SetEditorFont(&m_font, TRUE);
    return ed;
}

void CQZExtGrid::SetCellEditor(int dataCol, int, CGridCellEditor* p)
{
    if (IsColumn(dataCol))
        m_arrColumns[size_t(dataCol)].pEditor = p;
}

CGridCellEditor* CQZExtGrid::GetCellEditor(int dataCol, int)
{
    return IsColumn(dataCol) ? m_arrColumns[size_t(dataCol)].pEditor : nullptr;
}

DWORD CQZExtGrid::GetEditorStyle(int dataCol, int) { return IsColumn(dataCol) ? m_arrColumns[size_t(dataCol)].dwEditorStyle : 0; }

// Each step depends on the one before: with no editor, or with a text that StoreCellText refuses,
// it returns FALSE and neither the signal nor OnCellEdited is reached.
BOOL CQZExtGrid::CommitCellEdit(int dataCol, int dataRow)
{
    CGridCellEditor* ed = GetCellEditor(dataCol, dataRow);
    if (!ed)
        return FALSE;
    CGridCellText text;
    ed->GetEditorText(text);
    if (!StoreCellText(dataCol, dataRow, text))
        return FALSE;
    Notify(WM_GRID_CELLEDITED, dataCol, dataRow);
    OnCellEdited(dataCol, dataRow);
    return TRUE;
}

BOOL CQZExtGrid::StoreCellText(int dataCol, int dataRow, const CGridCellText& text)
{
    if (!IsColumn(dataCol) || dataRow < 0 || dataRow >= m_nRowCount)
        return FALSE;
    // The grid's own cells are numbers: a text that is no number is refused
    CString s = text.strText;
    s.Trim();
    char* end = nullptr;
    const double v = CStrToD(s.GetString(), &end);
    // The number must take up the whole trimmed text: " 12.5 " is stored as 12.5, while "12a"
    // stops at the a and is refused. Empty text is tested by itself, because an end pointer
    // resting on the terminator does not tell it from a number read in full.
    if (s.IsEmpty() || !end || *end != '\0')
        return FALSE;
    SetCellValue(dataRow, dataCol, v);
    return TRUE;
}

BOOL CQZExtGrid::HasCellImage(int dataCol, int) { return IsColumn(dataCol) && m_arrColumns[size_t(dataCol)].nImageType != 0; }
int CQZExtGrid::GetCellImageType(int dataCol, int) { return IsColumn(dataCol) ? m_arrColumns[size_t(dataCol)].nImageType : 0; }

void CQZExtGrid::GetCellImageSize(int dataCol, int, CSize* pSize)
{
    *pSize = IsColumn(dataCol) ? m_arrColumns[size_t(dataCol)].sizeImage : CSize(0, 0);
}

CGridCellStyle CQZExtGrid::GetCellStyle(int dataCol, int)
{
    CGridCellStyle s;
    if (!IsColumn(dataCol))
        return s;
    const CGridColumn& c = m_arrColumns[size_t(dataCol)];
    s.nFormat = DWORD(c.nCellFormat);
    s.nCtrlType = DWORD(c.nCtrlType);
    s.nCtrlState = DWORD(c.nCtrlState);
    // The reserved field carries the column's image type, the same value GetCellImageType gives.
    s.nReserved = DWORD(c.nImageType);
    return s;
}

CGridCellText CQZExtGrid::GetCellText(int, int) { return CGridCellText{}; }

CGridCellText CQZExtGrid::GetHeaderText(int dataCol, int)
{
    CGridCellText t;
    if (IsColumn(dataCol)) {
        t.strText = m_arrColumns[size_t(dataCol)].strCaption;
        t.nValue = m_arrColumns[size_t(dataCol)].nHeaderFormat;
    }
    return t;
}

void CQZExtGrid::DestroyCellEditor(int dataCol)
{
    if (!IsColumn(dataCol))
        return;
    CGridColumn& c = m_arrColumns[size_t(dataCol)];
    if (!c.pEditor)
        return;
    // The core may be using this editor as its active one. The pointer has to be cleared before
    // the delete, or the core would go on to use, and in its destructor delete, a dead editor.
    if (c.pEditor == m_pEditor)
        m_pEditor = nullptr;
    c.pEditor->DestroyEditor();
    delete c.pEditor;
    c.pEditor = nullptr;
}

UINT CQZExtGrid::GetEditorID(int dataCol, int) { return IsColumn(dataCol) ? m_arrColumns[size_t(dataCol)].nEditorID : 0; }

int CQZExtGrid::AddColumn(int nWidth, CString strCaption, int nCellFormat, int nHeaderFormat, int nCtrlType,
                          int nCtrlState, UINT nEditorID)
{
    return InsertColumn(int(m_arrColumns.size()), nWidth, strCaption, nCellFormat, nHeaderFormat, nCtrlType,
                        nCtrlState, nEditorID);
}

// Returns the index the column really got, or -1 for a negative one. The insertion may move the
// column records in memory, so a CGridColumn reference or pointer taken earlier must not be used
// after it.
int CQZExtGrid::InsertColumn(int nIndex, int nWidth, CString strCaption, int nCellFormat, int nHeaderFormat,
                             int nCtrlType, int nCtrlState, UINT nEditorID)
{
    if (nIndex < 0)
        return -1;
    CGridColumn c;
    c.strCaption = strCaption;
    c.nHeaderFormat = nHeaderFormat;
    c.nCellFormat = nCellFormat;
    c.nCtrlType = nCtrlType;
    c.nCtrlState = nCtrlState;
    c.nEditorID = nEditorID;
    c.nWidth = nWidth;
    // An index past the end appends: with 3 columns, 9 becomes 3.
    nIndex = std::min(nIndex, int(m_arrColumns.size()));
    m_arrColumns.insert(m_arrColumns.begin() + nIndex, c);
    return nIndex;
}

void CQZExtGrid::AddColumnRecord(const CGridColumn& col)
{
    CGridColumn c = col;
    c.pEditor = nullptr; // an editor belongs to one column only
    m_arrColumns.push_back(c);
}

void CQZExtGrid::GetColumn(CGridColumn& out, int dataCol) { out = IsColumn(dataCol) ? m_arrColumns[size_t(dataCol)] : CGridColumn{}; }

void CQZExtGrid::DeleteAllColumns()
{
    for (int c = 0; c < int(m_arrColumns.size()); ++c)
        DestroyCellEditor(c);
    m_arrColumns.clear();
}

// Sets what CreateCellEditor will build later. Once the column has an editor the call changes
// nothing, so kind, style and id always match the editor that exists; to change them, destroy the
// editor first.
void CQZExtGrid::SetColumnEditor(int dataCol, BYTE nKind, DWORD dwStyle, UINT nID)
{
    if (!IsColumn(dataCol))
        return;
    CGridColumn& c = m_arrColumns[size_t(dataCol)];
    if (c.pEditor)
        return;
    c.nEditorKind = nKind;
    c.dwEditorStyle = dwStyle;
    // The caller's id wins, then the id the column already has, then one made from the index:
    // column 2 with neither gets 1902.
    c.nEditorID = nID ? nID : c.nEditorID ? c.nEditorID : UINT(dataCol + 1900);
}

void CQZExtGrid::SetColumnImage(int dataCol, int cx, int cy, int nType)
{
    if (!IsColumn(dataCol))
        return;
    m_arrColumns[size_t(dataCol)].sizeImage = CSize(cx, cy);
    m_arrColumns[size_t(dataCol)].nImageType = nType;
}

// Makes the table on first need and afterwards only lets it grow. It is at least 1 by 1 even when
// the grid has no columns or rows, so its row count can exceed the grid's; code that adds table
// rows has to compare the two counts first.
CQZPChartData* CQZExtGrid::EnsureCellTable()
{
    const int cols = std::max(1, int(m_arrColumns.size())), rows = std::max(1, m_nRowCount);
    auto* t = GetCellTable();
    if (!t) {
        t = new CQZPChartData(cols, rows);
        m_pCellTable = t;
    } else if (t->GetColCount() < cols || t->GetRowCount() < m_nRowCount) {
        // Columns added after the table was made, or rows counted without it: it grows, keeping
        // every value
        t->SetSize(std::max(cols, t->GetColCount()), std::max(m_nRowCount, t->GetRowCount()));
    }
    return t;
}

// Without bNotify the change is silent: no signal is sent, no table is made, and an existing table
// may grow but does not shrink. With it, the table is made if needed and cut or grown to the new
// count.
void CQZExtGrid::SetRowCount(int nRows, BOOL bNotify)
{
    if (nRows < 0 || nRows == m_nRowCount)
        return;
    // A deferred append layout works on the current cell and the old row count, so it is finished
    // before the count changes.
    SettleAppend();
    m_nRowCount = nRows;
    if (!bNotify) {
        if (GetCellTable())
            EnsureCellTable();
        return;
    }
    Notify(WM_GRID_ROWCOUNT, nRows);
    // The table follows the count and keeps the values of the rows that stay
    CQZPChartData* t = EnsureCellTable();
    t->SetSize(std::max(1, int(m_arrColumns.size())), std::max(1, nRows));
}

void CQZExtGrid::InsertRows(int nRow, int nCount)
{
    if (nRow < 0 || nCount < 1)
        return;
    CQZPChartData* t = EnsureCellTable();
    // EndEdit comes last in the test because it acts: it runs only for an append to a grid with a
    // live window. If it returns FALSE, the rows go in by the ordinary path below.
    if (nRow >= m_nRowCount && m_pGridWnd && m_pGridWnd->GetSafeHwnd() && EndEdit(FALSE)) {
        // Rows appended, as a fill appends them one by one: the last becomes current now, and
        // the grid is laid out, scrolled to it and repainted once, when the fill is over
        m_nRowCount += nCount;
        Notify(WM_GRID_ROWCOUNT, m_nRowCount);
        // An empty grid's table already has one row, so the first appended row adds none; the
        // second finds 1 row against a count of 2 and adds one.
        if (t->GetRowCount() < m_nRowCount)
            t->InsertRows(t->GetRowCount(), m_nRowCount - t->GetRowCount());
        MoveCurrentCellQuietly(m_nCurCol, m_nFixedRows + m_nRowCount - 1);
        DeferAppendLayout();
        return;
    }
    SettleAppend();
    const int dc = GetActiveCol(), dr = GetActiveRow();
    if (GetCellEditor(dc, dr) && m_nRowCount > 0)
        LoadCellEditor(dc, dr, GetCellEditor(dc, dr));
    // The core hears of the change while the count is still the old one, as a grid row and a
    // height in pixels: 2 rows of 22 are 44. RemoveRows passes the same product negated.
    OnRowsChanged(nRow + m_nFixedRows, nCount * m_nRowHeight);
    m_nRowCount += nCount;
    Notify(WM_GRID_ROWCOUNT, m_nRowCount);
    RecalcLayout();
    // The count has already grown, so subtracting nCount gives the old one. With 10 rows, 2
    // inserted at row 4 leave the current cell where it is and only place its editor again;
    // inserted at row 10, they make the new last row current.
    if (nRow < m_nRowCount - nCount)
        PositionEditor(m_nCurCol, m_nCurRow);
    else
        SetActiveCell(GetActiveCol(), m_nRowCount - 1);
    // The table had as many rows as the grid before; a table made just now already counts them
    if (t->GetRowCount() < m_nRowCount)
        t->InsertRows(std::min(nRow, t->GetRowCount()), m_nRowCount - t->GetRowCount());
}

// The value goes to column 0 of the numeric table.
int CQZExtGrid::InsertDataRow(int nRow, const double& dValue)
{
    InsertRows(nRow, 1);
    if (CQZPChartData* t = GetCellTable())
        t->SetData(0, nRow, dValue);
    return nRow;
}

// The whole range must lie within the data rows, or nothing is removed; the range is not shortened
// to fit.
void CQZExtGrid::RemoveRows(int nRow, int nCount)
{
    if (nRow < 0 || nCount < 1 || nRow + nCount > m_nRowCount)
        return;
    SettleAppend();
    // The current row is pulled back to the last row that will remain: with 1 fixed row and 10
    // data rows, removing 3 allows grid row 7 at most. If no row remains, the next line holds it
    // at the first data position, below the headers.
    m_nCurRow = std::min(m_nCurRow, m_nFixedRows + m_nRowCount - nCount - 1);
    m_nCurRow = std::max(m_nCurRow, m_nFixedRows);
    m_nEndRow = std::min(m_nEndRow, m_nCurRow);
    const int dc = GetActiveCol(), dr = GetActiveRow();
    const bool remain = m_nRowCount - nCount > 0;
    CGridCellEditor* ed = GetCellEditor(dc, dr);
    if (ed && remain)
        LoadCellEditor(dc, dr, ed);
    OnRowsChanged(nRow + m_nFixedRows, -(nCount * m_nRowHeight));
    m_nRowCount -= nCount;
    Notify(WM_GRID_ROWCOUNT, m_nRowCount);
    RecalcLayout();
    if (remain) {
        PositionEditor(m_nCurCol, m_nCurRow);
        InvalidateRow(GetActiveRow());
    } else if (ed) {
        // No row is left to take the editor's text, so its modified mark is cleared before it is
        // closed.
        ed->SetEditorModified(FALSE);
        ed->CloseEditor();
    }
    if (CQZPChartData* t = GetCellTable())
        t->RemoveRows(nRow, nCount);
}

BOOL CQZExtGrid::SetActiveCell(int dataCol, int dataRow)
{
    return SetCurrentCell(dataCol + m_nFixedCols, dataRow + m_nFixedRows);
}

// Takes data indexes with both ends included and ignores a range that is reversed or reaches
// outside the grid. The core counts fixed columns and rows too, hence the offsets.
void CQZExtGrid::SetSelection(int c1, int c2, int r1, int r2)
{
    if (c1 < 0 || r1 < 0 || c1 > c2 || r1 > r2 || c2 >= int(m_arrColumns.size()) || r2 >= m_nRowCount)
        return;
    CQZExtGridCore::SetSelection(c1 + m_nFixedCols, c2 + m_nFixedCols, r1 + m_nFixedRows, r2 + m_nFixedRows);
    if (GetCellEditor(GetActiveCol(), GetActiveRow()))
        SetActiveCell(GetActiveCol(), GetActiveRow());
}

void CQZExtGrid::GetSelection(int& c1, int& c2, int& r1, int& r2) const
{
    c1 = m_rcSel.left - m_nFixedCols;
    c2 = m_rcSel.right - m_nFixedCols;
    r1 = m_rcSel.top - m_nFixedRows;
    r2 = m_rcSel.bottom - m_nFixedRows;
}

void CQZExtGrid::InvalidateCell(int dataCol, int dataRow)
{
    if (IsColumn(dataCol) && dataRow >= 0 && dataRow < m_nRowCount)
        InvalidateCellRect(dataCol + m_nFixedCols, dataRow + m_nFixedRows);
}

// The two indexes are counted differently: fixedCol is already a grid column, while dataRow still
// needs the fixed rows added.
void CQZExtGrid::InvalidateFixedCell(int fixedCol, int dataRow)
{
    if (fixedCol >= 0 && fixedCol < m_nFixedCols && dataRow >= 0 && dataRow < m_nRowCount)
        InvalidateCellRect(fixedCol, dataRow + m_nFixedRows);
}

void CQZExtGrid::InvalidateRow(int dataRow)
{
    if (dataRow >= 0 && dataRow < m_nRowCount)
        InvalidateRowRect(dataRow + m_nFixedRows);
}

// The editor is placed after the layout, since its position depends on the row height, header
// height and scroll position the layout may change.
void CQZExtGrid::Relayout(BOOL bRelayout)
{
    if (!bRelayout)
        return;
    RecalcLayout();
    PositionEditor(m_nCurCol, m_nCurRow);
}

void CQZExtGrid::SetFixedRowCount(int n, BOOL bRelayout)
{
    if (n < 0)
        return;
    // Current row, end row and selection are grid indexes, so they shift with the number of fixed
    // rows to stay on the same data: going from 1 fixed row to 2 moves grid row 4 to 5, data row 3
    // both times. m_nFixedRows is set last because the differences need its old value.
    m_nCurRow += n - m_nFixedRows;
    m_nEndRow += n - m_nFixedRows;
    m_rcSel.OffsetRect(0, n - m_nFixedRows);
    m_nFixedRows = n;
    Relayout(bRelayout);
}

void CQZExtGrid::SetFrozenColCount(int n, BOOL bRelayout)
{
    if (n < 0)
        return;
    m_nCurCol += n - m_nFixedCols;
    m_nEndCol += n - m_nFixedCols;
    m_rcSel.OffsetRect(n - m_nFixedCols, 0);
    m_nFixedCols = n;
    Relayout(bRelayout);
}

void CQZExtGrid::SetHeaderHeight(int h, BOOL bRelayout)
{
    m_nHeaderHeight = h;
    Relayout(bRelayout);
}

void CQZExtGrid::SetFixedColWidth(int w, BOOL bRelayout)
{
    m_nFixedColWidth = w;
    Relayout(bRelayout);
}

// A value outside 1 to 255 is ignored. The new number of text lines shows only after the next
// layout, when CalcMetrics multiplies the font height by it.
void CQZExtGrid::SetRowLines(int n)
{
    if (n >= 1 && n <= 255)
        m_nRowLines = n;
}

// The header font is either the grid's own cell font, shared, or a copy the grid owns. The copy is
// complete before the old font is deleted, so p may be the present header font, and a failed copy
// leaves that font in place.
void CQZExtGrid::SetHeaderFont(CFont* p, BOOL bRelayout)
{
    if (!p)
        return;
    CFont* next = &m_font;
    if (p != &m_font) {
        LOGFONT lf{};
        auto* own = new CFont;
        if (!p->GetLogFont(&lf) || !own->CreateFontIndirect(&lf)) {
            delete own;
            return;
        }
        next = own;
    }
    // A shared header font points at the member m_font, which must not be deleted.
    if (!HeaderFontIsCellFont())
        delete m_pHeaderFont;
    m_pHeaderFont = next;
    Relayout(bRelayout);
}

// The description is read into lf before m_font is emptied, so the grid's own font can be passed
// in. A header that shares m_font changes along with the cells.
BOOL CQZExtGrid::SetGridFont(const CFont& font, BOOL bRelayout)
{
    LOGFONT lf{};
    if (!font.GetLogFont(&lf)) {
        qDebug("%s", "Failed to create grid font\n");
        return FALSE;
    }
    m_font.DeleteObject();
    if (!m_font.CreateFontIndirect(&lf)) {
        qDebug("%s", "Failed to create grid font\n");
        return FALSE;
    }
    // The CFont object stays the same but its font is new, so existing editors are given it again.
    for (CGridColumn& c : m_arrColumns)
        if (c.pEditor)
            c.pEditor->SetEditorFont(&m_font, TRUE);
    Relayout(bRelayout);
    return TRUE;
}

// Unlike Relayout, this does not place the editor again.
void CQZExtGrid::SetExtraSize(const CSize& size, BOOL bRelayout)
{
    m_sizeExtra = size;
    if (bRelayout)
        RecalcLayout();
}

// Only records the marker; nothing is repainted, and the indexes are not checked.
void CQZExtGrid::SetSortMarker(int dataCol, int headerRow, int nOrder)
{
    m_nSortCol = dataCol;
    m_nSortRow = headerRow;
    m_nSortOrder = nOrder;
}

void CQZExtGrid::GetSortMarker(int& dataCol, int& headerRow, int& nOrder) const
{
    dataCol = m_nSortCol;
    headerRow = m_nSortRow;
    nOrder = m_nSortOrder;
}
