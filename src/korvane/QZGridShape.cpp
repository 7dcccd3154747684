/*
 * Draws a rectangle divided into equal rows and columns, and stores its counts and flags after the
 * rectangle's own record. Counts from Create and from a loaded record both pass through Held, so
 * they are at least 1 when OnDrawFlat divides by them. Drawing runs from the body to the header
 * shading to the lines, and each step paints over the one before.
 */
#include "korvane/QZGridShape.h"

#include "korvane/QZPVisualProxy.h"
#include "korvane/QZRecordVersion.h"
#include "platform/archive/CArchive.h"
#include "platform/gdiplus/CDC.h"

#include <algorithm>

IMPLEMENT_SERIAL(CQZGridShape, CQZRectShape, 0)

namespace {
constexpr int kRecordVersion = 1;
constexpr COLORREF kHeaderShade = RGB(224, 224, 224);
int Held(int n) { return std::clamp(n, 1, CQZGridShape::kMaxCount); }
} // namespace

CQZGridShape::CQZGridShape()
{
    m_nType = QZ_TYPE_TABLE_GRID;
}

CQZGridShape& CQZGridShape::operator=(const CQZGridShape& src)
{
    CQZRectShape::operator=(src);
    m_nRows = src.m_nRows;
    m_nCols = src.m_nCols;
    m_bGridLines = src.m_bGridLines;
    m_bColHeader = src.m_bColHeader;
    m_bRowHeader = src.m_bRowHeader;
    return *this;
}

BOOL CQZGridShape::Create(const QZPRect& rc, int nRows, int nCols, CString strCaption)
{
    m_nRows = Held(nRows);
    m_nCols = Held(nCols);
    return CQZRectShape::Create(rc, strCaption);
}

void CQZGridShape::Serialize(CArchive& ar)
{
    CQZRectShape::Serialize(ar);
    QZSerializeRecordVersion(ar, kRecordVersion, "table grid");
    if (ar.IsStoring()) {
        // The order here is the file format and must match the reads below.
        ar << m_nRows << m_nCols << int(m_bGridLines) << int(m_bColHeader) << int(m_bRowHeader);
        return;
    }
    int lines = 0, col = 0, row = 0;
    ar >> m_nRows >> m_nCols >> lines >> col >> row;
    m_nRows = Held(m_nRows);
    m_nCols = Held(m_nCols);
    m_bGridLines = lines != 0;
    m_bColHeader = col != 0;
    m_bRowHeader = row != 0;
}

void CQZGridShape::OnDrawFlat(CDC* pDC)
{
    CQZRectShape::OnDrawFlat(pDC);
    QZPRect rc = m_rcPosition;
    rc.NormalizeRect();
    const double h = double(rc.Height()) / m_nRows, w = double(rc.Width()) / m_nCols;
    auto x = [&](int i) { return int(rc.left + w * i); };
    auto y = [&](int i) { return int(rc.top + h * i); };
    // The one-pixel inset spares the outline, and the max calls keep tiny boxes from giving
    // negative sizes. With height 100 and 4 rows, y(1) lies 25 below the top and the shade covers
    // offsets 1 to 24, ending just before the parting line.
    if (m_bColHeader)
        pDC->FillSolidRect(rc.left + 1, rc.top + 1, std::max(0, int(rc.Width()) - 2), std::max(0, y(1) - rc.top - 1), kHeaderShade);
    if (m_bRowHeader)
        pDC->FillSolidRect(rc.left + 1, rc.top + 1, std::max(0, x(1) - rc.left - 1), std::max(0, int(rc.Height()) - 2), kHeaderShade);
    CQZPVisualProxy* proxy = YJDraw();
    // Without grid lines the headers are still parted from the cells
    for (int i = 1; i < m_nRows; ++i)
        if (m_bGridLines || (i == 1 && m_bColHeader))
            proxy->DoDrawLine(pDC, CPoint(rc.left, y(i)), CPoint(rc.right, y(i)));
    // Starting at 1 leaves the outer edges to the rectangle, and a single column gets no line at
    // all.
    for (int i = 1; i < m_nCols; ++i)
        if (m_bGridLines || (i == 1 && m_bRowHeader))
            proxy->DoDrawLine(pDC, CPoint(x(i), rc.top), CPoint(x(i), rc.bottom));
}
