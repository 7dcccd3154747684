// Record layout: QZFormat.h (the record holds its version only: the cells are run-time data).
#include "korvane/QZPNewGridShape.h"

#include "korvane/QZRecordVersion.h"
#include "platform/archive/CArchive.h"
#include "platform/gdiplus/CDC.h"
#include "platform/gdiplus/GdiObjects.h"

#include <algorithm>
#include <string_view>

// Keeps the cells as one vector of texts per row and paints them from there. Texts enter through
// SetItemText, which lengthens a row only as far as the cell being set, and GetItemText answers
// for the cells a short row lacks. Two rules hold between calls: m_nCells equals the sum of the
// row lengths, and m_nSelRow is an existing row or -1. Code that adds, removes or resizes rows
// must keep both. Columns have to exist before cells can be set.
IMPLEMENT_SERIAL(CQZPNewGridShape, CQZRectShape, 0)

CQZPNewGridShape::CQZPNewGridShape()
{
    m_nType = QZ_TYPE_GRID;
}

// The copy constructor runs this on a fresh object, so a member left out here would keep its
// default in copies.
CQZPNewGridShape& CQZPNewGridShape::operator=(const CQZPNewGridShape& src)
{
    CQZRectShape::operator=(src);
    m_columns = src.m_columns;
    m_rows = src.m_rows;
    m_nCells = src.m_nCells;
    m_nSelRow = src.m_nSelRow;
    m_bLeftColumn = src.m_bLeftColumn;
    m_bTitleBar = src.m_bTitleBar;
    m_bRightmost = src.m_bRightmost;
    m_bBottommost = src.m_bBottommost;
    return *this;
}

void CQZPNewGridShape::Serialize(CArchive& ar)
{
    CQZRectShape::Serialize(ar);
    QZSerializeRecordVersion(ar, 1, "CQZPNewGridShape");
}

BOOL CQZPNewGridShape::AddColumn(int nKind, const CString& strCaption, int nWidth, int)
{
    if (int(m_columns.size()) >= kMaxColumns)
        return FALSE;
    // The clamp also bounds the sums made while drawing: 4096 columns of 4096 pixels are
    // 16,777,216, well inside an int.
    m_columns.push_back(Column{nKind, strCaption, std::clamp(nWidth, 0, 4096)});
    return TRUE;
}

BOOL CQZPNewGridShape::AddRow()
{
    if (int(m_rows.size()) >= kMaxRows)
        return FALSE;
    m_rows.emplace_back();
    return TRUE;
}

void CQZPNewGridShape::DeleteAllRows()
{
    m_rows.clear();
    m_rows.shrink_to_fit();
    m_nCells = 0;
    m_nSelRow = -1;
}

void CQZPNewGridShape::InsertRows(int nRow, int nCount)
{
    const int total = GetTotalRows();
    nCount = std::min(nCount, kMaxRows - total);
    if (nCount <= 0)
        return;
    nRow = std::clamp(nRow, 0, total);
    m_rows.insert(m_rows.begin() + nRow, size_t(nCount), std::vector<CString>());
    // With row 3 selected, two rows put before row 3 move the selection to 5. No selection (-1)
    // fails the test, since nRow is at least 0 here.
    if (m_nSelRow >= nRow)
        m_nSelRow += nCount;
}

void CQZPNewGridShape::RemoveRows(int nRow, int nCount)
{
    const int total = GetTotalRows();
    const int first = std::max(0, nRow);
    // Added as long long because nRow + nCount can overflow an int. A negative nRow uses up part
    // of the count: -2 with 5 removes rows 0 to 2.
    const int end = int(std::min<long long>(total, (long long)nRow + std::max(0, nCount)));
    if (first >= end)
        return;
    // Has to come before the erase, while the lengths can still be read.
    for (int r = first; r < end; ++r)
        m_nCells -= (long long)m_rows[size_t(r)].size();
    m_rows.erase(m_rows.begin() + first, m_rows.begin() + end);
    // Removing rows 2 to 4 (end is 5) turns selected row 7 into 4; a selection among the removed
    // rows is dropped.
    if (m_nSelRow >= end)
        m_nSelRow -= end - first;
    else if (m_nSelRow >= first)
        m_nSelRow = -1;
}

void CQZPNewGridShape::SetRowCount(int nRows)
{
    if (nRows < 0)
        return;
    if (nRows < GetTotalRows())
        RemoveRows(nRows, GetTotalRows() - nRows);
    else
        InsertRows(GetTotalRows(), nRows - GetTotalRows());
}

void CQZPNewGridShape::DeleteAllColumns()
{
    m_columns.clear();
    // The rows themselves stay, and so does the selection. Without the clearing, old texts would
    // show again under columns added later.
    for (auto& row : m_rows)
        row.clear();
    m_nCells = 0;
}

void CQZPNewGridShape::AddRows(const CString& strText)
{
    const std::string_view text(strText.GetString(), size_t(strText.GetLength()));
    for (size_t start = 0; start <= text.size();) {
        if (start == text.size() && start > 0)
            return; // the text ended with its last line's break
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (!AddRow())
            return;
        const int row = GetTotalRows() - 1;
        int col = 0;
        // The <= also yields the empty cell after a trailing separator: "a" and a tab set cells 0
        // and 1. A cell that SetItemText refuses is passed over and the line goes on.
        for (size_t a = 0; a <= line.size(); ++col) {
            size_t b = line.find(kCellSeparator, a);
            if (b == std::string_view::npos)
                b = line.size();
            SetItemText(row, col, CString(line.data() + a, int(b - a)));
            a = b + 1;
        }
        start = end + 1;
    }
}

CString CQZPNewGridShape::GetRowText(int nRow) const
{
    if (nRow < 0 || nRow >= GetTotalRows())
        return CString();
    CString out;
    // Counts by columns, not by the row's stored length, so a row holding only "a" in a grid of
    // three columns gives "a" and two separators.
    for (int c = 0; c < GetTotalColumns(); ++c) {
        if (c > 0)
            out += kCellSeparator;
        out += GetItemText(nRow, c);
    }
    return out;
}

const CQZPNewGridShape::Column* CQZPNewGridShape::GetColumn(int nCol) const
{
    return nCol >= 0 && nCol < GetTotalColumns() ? &m_columns[size_t(nCol)] : nullptr;
}

CString CQZPNewGridShape::GetItemText(int nRow, int nCol) const
{
    if (nRow < 0 || nRow >= GetTotalRows() || nCol < 0)
        return CString();
    const auto& row = m_rows[size_t(nRow)];
    return nCol < int(row.size()) ? row[size_t(nCol)] : CString();
}

BOOL CQZPNewGridShape::SetItemText(int nRow, int nCol, const CString& strText)
{
    if (nRow < 0 || nRow >= GetTotalRows() || nCol < 0 || nCol >= GetTotalColumns())
        return FALSE;
    auto& row = m_rows[size_t(nRow)];
    if (nCol >= int(row.size())) {
        // Cells skipped on the way count too: setting column 5 in a row of 2 texts adds 4. The
        // limit is tested before the resize, so a refusal leaves the row as it was.
        const long long grow = nCol + 1 - (long long)row.size();
        if (m_nCells + grow > kMaxCells)
            return FALSE;
        row.resize(size_t(nCol) + 1);
        m_nCells += grow;
    }
    row[size_t(nCol)] = strText;
    return TRUE;
}

void CQZPNewGridShape::SelectRow(const int& nRow) { m_nSelRow = nRow >= 0 && nRow < GetTotalRows() ? nRow : -1; }

void CQZPNewGridShape::OnDrawFlat(CDC* pDC)
{
    QZPRect rc = m_rcPosition;
    rc.NormalizeRect();
    static constexpr COLORREF kBack = RGB(255, 255, 255), kHead = RGB(228, 228, 228), kLine = RGB(160, 160, 160),
                              kSelBack = RGB(0, 120, 215), kSelText = RGB(255, 255, 255), kText = RGB(0, 0, 0);
    pDC->FillSolidRect(rc.left, rc.top, rc.Width(), rc.Height(), kBack);
    const int left = rc.left + (m_bLeftColumn ? kLeftColumnWidth : 0);
    const int top = rc.top + (m_bTitleBar ? kRowHeight : 0);
    const int visibleRows = std::max(0, (int(rc.bottom) - top) / kRowHeight);
    // Only whole rows count as visible: 90 pixels below the caption bar hold 4, so a grid of 10
    // rows starts at row 6.
    const int firstRow = m_bBottommost ? std::max(0, GetTotalRows() - visibleRows) : 0;
    // The first column shown: with the last columns kept in sight, as many of them as fit
    int firstCol = 0;
    if (m_bRightmost) {
        int width = 0;
        // Adds widths from the last column back: with 200 pixels and three columns of 80, the sums
        // 80 and 160 fit, 240 does not, and firstCol ends at 1.
        for (firstCol = GetTotalColumns(); firstCol > 0; --firstCol) {
            width += m_columns[size_t(firstCol - 1)].nWidth;
            if (left + width > rc.right)
                break;
        }
    }
    CPen pen(PS_SOLID, 1, kLine);
    CPen* oldPen = pDC->SelectObject(&pen);
    const int oldMode = pDC->SetBkMode(TRANSPARENT);
    const COLORREF oldColor = pDC->SetTextColor(kText);
    // Draws the right and bottom edges only, as the neighbours' edges serve for the other two.
    // LineTo leaves out its end pixel, hence the target box.left - 1. A box crossing the grid's
    // edge is cut there, and one with no area is skipped.
    auto cell = [&](RECT box, const CString& text, COLORREF back, COLORREF fore, UINT align) {
        box.right = std::min<LONG>(box.right, rc.right);
        box.bottom = std::min<LONG>(box.bottom, rc.bottom);
        if (box.right <= box.left || box.bottom <= box.top)
            return;
        pDC->FillSolidRect(&box, back);
        pDC->MoveTo(box.right - 1, box.top);
        pDC->LineTo(box.right - 1, box.bottom - 1);
        pDC->LineTo(box.left - 1, box.bottom - 1);
        if (text.IsEmpty())
            return;
        pDC->SetTextColor(fore);
        RECT inner{box.left + 3, box.top, box.right - 3, box.bottom};
        pDC->DrawText(text, &inner, align | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
    };
    if (m_bTitleBar) {
        if (m_bLeftColumn)
            cell(RECT{LONG(rc.left), LONG(rc.top), LONG(left), LONG(top)}, CString(), kHead, kText, DT_CENTER);
        int x = left;
        // The step must add column c's width before c moves on; the other way round it would read
        // past the last column.
        for (int c = firstCol; c < GetTotalColumns() && x < rc.right; x += m_columns[size_t(c)].nWidth, ++c)
            cell(RECT{x, LONG(rc.top), x + m_columns[size_t(c)].nWidth, LONG(top)}, m_columns[size_t(c)].strCaption,
                 kHead, kText, DT_CENTER);
    }
    for (int r = firstRow, y = top; r < GetTotalRows() && y < rc.bottom; ++r, y += kRowHeight) {
        const bool selected = r == m_nSelRow;
        if (m_bLeftColumn) {
            CString number;
            number.Format("%d", r + 1);
            cell(RECT{LONG(rc.left), y, LONG(left), y + kRowHeight}, number, kHead, kText, DT_CENTER);
        }
        int x = left;
        for (int c = firstCol; c < GetTotalColumns() && x < rc.right; x += m_columns[size_t(c)].nWidth, ++c)
            cell(RECT{x, y, x + m_columns[size_t(c)].nWidth, y + kRowHeight}, GetItemText(r, c),
                 selected ? kSelBack : kBack, selected ? kSelText : kText, DT_LEFT);
    }
    pDC->SetTextColor(oldColor);
    pDC->SetBkMode(oldMode);
    pDC->SelectObject(oldPen);
    // The frame
    CBrush* oldBrush = static_cast<CBrush*>(pDC->SelectStockObject(NULL_BRUSH));
    // Drawn with the pen the context had on entry, now selected again; the null brush keeps the
    // cells from being painted over.
    pDC->Rectangle(rc.left, rc.top, rc.right, rc.bottom);
    pDC->SelectObject(oldBrush);
}
