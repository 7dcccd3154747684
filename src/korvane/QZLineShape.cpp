// Record layouts: QZFormat.h.
#include "korvane/QZLineShape.h"

#include "korvane/QZDrawHelper.h"
#include "korvane/QZPVisualProxy.h"
#include "platform/archive/CArchive.h"
#include "platform/gdiplus/CDC.h"

#include <cmath>

// Draws, saves, hit-tests and writes as SVG two shapes built on the point list kept by
// CQZDrawShape. The line adds an arrow type for each end; the path adds a closed state and a list
// of flags that runs parallel to the points. The Create methods fill m_points first, then call
// SyncPointForms and UpdateRectFromPoints, so that the other point forms and the rectangle follow.
// Screen and SVG output draw on the same helpers, ArrowHead for the heads and GetFlaggedPoints for
// the path, which keeps the two pictures alike.
IMPLEMENT_SERIAL(CQZLineShape, CQZDrawShape, 0)
IMPLEMENT_SERIAL(CQZPathShape, CQZDrawShape, 0)

namespace {
// Puts the tip on `to` and the two back corners len behind it, turned 0.45 radians to either side
// of the direction of travel. From (0, 0) to (100, 0) with width 1, len is 10 and the corners
// round to (91, 4) and (91, -4).
void ArrowHead(const POINT& from, const POINT& to, int nLineWidth, POINT head[3])
{
    const double ang = std::atan2(double(to.y - from.y), double(to.x - from.x));
    const double len = 8 + nLineWidth * 2, spread = 0.45;
    head[0] = to;
    head[1] = {LONG(std::lround(to.x - len * std::cos(ang - spread))), LONG(std::lround(to.y - len * std::sin(ang - spread)))};
    head[2] = {LONG(std::lround(to.x - len * std::cos(ang + spread))), LONG(std::lround(to.y - len * std::sin(ang + spread)))};
}
} // namespace

void QZDrawArrowHead(CDC* pDC, const POINT& from, const POINT& to, int nLineWidth, COLORREF cr)
{
    POINT head[3];
    ArrowHead(from, to, nLineWidth, head);
    YJDraw()->FillPoly(pDC, head, 3, cr, cr, QZP_FILL_SOLID, nullptr);
}

void QZArrowHeadSVG(CString& strOut, const POINT& from, const POINT& to, int nLineWidth, int nOutline, COLORREF cr)
{
    POINT head[3];
    ArrowHead(from, to, nLineWidth, head);
    CQZDrawHelper::SVG_Poly(strOut, head, 3, cr, cr, nOutline, 0);
}

// ---------------------------------------------------------------- CQZLineShape

CQZLineShape::CQZLineShape()
{
    m_nType = QZ_TYPE_LINE;
    m_bPolyObject = TRUE;
    m_nBrushType = 0;
}

// The copy constructor, and through it Copy(), works by this assignment, so a field added to the
// class must be copied here too.
CQZLineShape& CQZLineShape::operator=(const CQZLineShape& src)
{
    CQZDrawShape::operator=(src);
    m_nStartArrow = src.m_nStartArrow;
    m_nEndArrow = src.m_nEndArrow;
    return *this;
}

BOOL CQZLineShape::Create(const QZPRect& rc, CString strCaption)
{
    CQZDrawShape::Create(rc, strCaption);
    m_points = {QZPPoint(rc.left, rc.top), QZPPoint(rc.right, rc.bottom)};
    SyncPointForms();
    UpdateRectFromPoints();
    return TRUE;
}

BOOL CQZLineShape::Create(const POINT* pts, int nCount)
{
    // A single point is accepted, but OnDrawFlat and SVG_GenFill draw nothing until there are two.
    if (!pts || nCount <= 0)
        return FALSE;
    m_points.assign(pts, pts + nCount);
    SyncPointForms();
    UpdateRectFromPoints();
    UpdateHitArea();
    return TRUE;
}

void CQZLineShape::Serialize(CArchive& ar)
{
    // The base record comes first, and both branches must keep the same field order, or older data
    // is read into the wrong fields.
    CQZDrawShape::Serialize(ar);
    if (ar.IsStoring())
        ar << m_nStartArrow << m_nEndArrow;
    else
        ar >> m_nStartArrow >> m_nEndArrow;
}

void CQZLineShape::OnDrawFlat(CDC* pDC)
{
    if (m_points.size() < 2)
        return;
    YJDraw()->DoDrawPolyLine(pDC, m_points.data(), int(m_points.size()));
    // Each head takes its direction from the segment that touches its end, so the end head uses
    // the last two points and the start head the first two in reverse. A nonzero arrow type draws
    // the same head whatever its value.
    if (m_nEndArrow)
        QZDrawArrowHead(pDC, m_points[m_points.size() - 2], m_points.back(), m_nLineWidth, m_crLine);
    if (m_nStartArrow)
        QZDrawArrowHead(pDC, m_points[1], m_points.front(), m_nLineWidth, m_crLine);
}

BOOL CQZLineShape::SVG_DrawsFigure() const
{
    // Compares the exact class, so a derived class with its own runtime class gets FALSE unless it
    // overrides this.
    return GetRuntimeClass() == RUNTIME_CLASS(CQZLineShape);
}

void CQZLineShape::SVG_GenFill(CString& strOut, CString, CString)
{
    if (m_points.size() < 2 || SVG_GenPictureInstead(strOut, FALSE))
        return;
    const int width = SVG_LineWidth();
    if (m_points.size() == 2)
        CQZDrawHelper::SVG_Line(strOut, m_points[0], m_points[1], m_crLine, width, m_nPenStyle);
    else
        CQZDrawHelper::SVG_PolyLine(strOut, m_points.data(), int(m_points.size()), m_crLine, width, m_nPenStyle);
    // The head's size comes from m_nLineWidth, as on screen, while its outline uses the SVG pen
    // width.
    if (m_nEndArrow)
        QZArrowHeadSVG(strOut, m_points[m_points.size() - 2], m_points.back(), m_nLineWidth, width, m_crLine);
    if (m_nStartArrow)
        QZArrowHeadSVG(strOut, m_points[1], m_points.front(), m_nLineWidth, width, m_crLine);
}

// ---------------------------------------------------------------- CQZPathShape

CQZPathShape::CQZPathShape()
{
    m_nType = QZ_TYPE_PATH;
    m_bPolyObject = TRUE;
}

CQZPathShape& CQZPathShape::operator=(const CQZPathShape& src)
{
    CQZDrawShape::operator=(src);
    m_flags = src.m_flags;
    m_bClosed = src.m_bClosed;
    return *this;
}

void CQZPathShape::AddPathPoint(const POINT& pt, BYTE flag)
{
    // The flag lands at the same index as its point only if both lists were equally long before
    // the call.
    AddPoint(pt);
    m_flags.push_back(flag);
    UpdateRectFromPoints();
}

void CQZPathShape::ResetPath()
{
    m_points.clear();
    m_dPoints.clear();
    m_trackPoints.clear();
    m_flags.clear();
}

BOOL CQZPathShape::InsertPoint(int i, const POINT& pt)
{
    if (!CQZDrawShape::InsertPoint(i, pt))
        return FALSE;
    // The base has already inserted the point, so size() - 1 is the old count. Padding to it makes
    // begin() + i valid even when flags were missing: with 3 points, 1 flag and i = 2, the flags
    // grow to 3 and then to 4.
    m_flags.resize(m_points.size() - 1, 0);
    m_flags.insert(m_flags.begin() + i, BYTE(0));
    return TRUE;
}

BOOL CQZPathShape::DeletePoint(int i)
{
    if (!CQZDrawShape::DeletePoint(i))
        return FALSE;
    // The point is already gone here, so size() + 1 is the old count, and padding to it guarantees
    // that there is a flag at i to erase.
    m_flags.resize(m_points.size() + 1, 0);
    m_flags.erase(m_flags.begin() + i);
    return TRUE;
}

QZPSimplePolygon CQZPathShape::GetPathSimplePolygon() const
{
    QZPSimplePolygon poly;
    for (size_t i = 0; i < m_points.size(); ++i)
        poly.AddPoint(m_points[i].x, m_points[i].y, i < m_flags.size() ? m_flags[i] : 0);
    return poly;
}

void CQZPathShape::Serialize(CArchive& ar)
{
    CQZDrawShape::Serialize(ar);
    if (ar.IsStoring()) {
        ar << int(m_bClosed);
        ar.WriteCount(m_points.size());
        for (size_t i = 0; i < m_points.size(); ++i)
            ar << BYTE(i < m_flags.size() ? m_flags[i] : 0);
        return;
    }
    int closed = 0;
    ar >> closed;
    m_bClosed = closed != 0;
    // Taken before the count is read, so that the error reports where the count itself stands.
    const ULONGLONG at = ar.GetPosition();
    const DWORD_PTR n = ar.ReadCount();
    // The flags carry no meaning without their points, so the count must match the points that are
    // in place after the base's Serialize.
    if (n != m_points.size())
        ar.ThrowError(CArchiveException::badIndex, at,
                      "one flag per point (" + std::to_string(m_points.size()) + "), found " + std::to_string(n));
    m_flags.assign(size_t(n), 0);
    for (BYTE& f : m_flags)
        ar >> f;
}

BOOL CQZPathShape::HitTest(const POINT& pt, int nTolerance) const
{
    QZPSimplePolygon src = GetPathSimplePolygon();
    QZPPolygon flat;
    QZPCreatePolygon(nullptr, src, flat, 16);
    auto& pts = flat.Points();
    if (pts.size() < 2)
        return FALSE;
    // Half the pen width is added because the stroke reaches that far from its centre line:
    // tolerance 3 with width 4 gives 5, and width 0 counts as 1 and gives 3.5.
    const double tol = nTolerance + std::max(1, m_nLineWidth) / 2.0;
    const size_t n = pts.size();
    // A closed path has one more segment, from the last point back to the first, which the % n
    // below reaches.
    const size_t segments = m_bClosed ? n : n - 1;
    for (size_t i = 0; i < segments; ++i) {
        const POINT& a = pts[i];
        const POINT& b = pts[(i + 1) % n];
        if (QZPDistanceToSegment(pt.x, pt.y, a.x, a.y, b.x, b.y) <= tol)
            return TRUE;
    }
    if (!m_bClosed || m_nBrushType == 0)
        return FALSE;
    // Inside a filled closed path (even-odd rule).
    bool inside = false;
    // Counts the edges crossed to the right of the point. For the square (0, 0) to (10, 10) and
    // the point (5, 5), only the edge at x = 10 toggles, so the result is inside. Level edges fail
    // the first test, which also keeps the division from meeting zero.
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        if ((pts[i].y > pt.y) != (pts[j].y > pt.y) &&
            pt.x < double(pts[j].x - pts[i].x) * (pt.y - pts[i].y) / double(pts[j].y - pts[i].y) + pts[i].x)
            inside = !inside;
    }
    return inside;
}

void CQZPathShape::GetFlaggedPoints(std::vector<qzpPointExt>& pts, std::vector<BYTE>& flags) const
{
    pts.resize(m_points.size());
    for (size_t i = 0; i < m_points.size(); ++i)
        pts[i] = {m_points[i].x, m_points[i].y};
    flags = m_flags;
    // Callers pass one count for both arrays, so the flags are cut or padded with 0 to the number
    // of points.
    flags.resize(m_points.size(), 0);
}

void CQZPathShape::OnDrawFlat(CDC* pDC)
{
    if (m_points.size() < 2)
        return;
    std::vector<qzpPointExt> pts;
    std::vector<BYTE> flags;
    GetFlaggedPoints(pts, flags);
    CQZPVisualProxy* proxy = YJDraw();
    const CRect bound(GetDrawRect());
    if (m_bClosed)
        proxy->FillNewPolygonBezier(pDC, bound, UINT(pts.size()), pts.data(), flags.data(), m_crFill, m_crPattern,
                                    m_nBrushType, nullptr);
    else
        proxy->DrawNewPolyLineBezier(pDC, UINT(pts.size()), pts.data(), flags.data());
}

BOOL CQZPathShape::SVG_DrawsFigure() const
{
    return GetRuntimeClass() == RUNTIME_CLASS(CQZPathShape);
}

void CQZPathShape::SVG_GenFill(CString& strOut, CString, CString)
{
    if (m_points.size() < 2 || SVG_GenPictureInstead(strOut, m_bClosed))
        return;
    std::vector<qzpPointExt> pts;
    std::vector<BYTE> flags;
    GetFlaggedPoints(pts, flags);
    CQZDrawHelper::SVG_Path(strOut, pts.data(), flags.data(), int(pts.size()), m_bClosed, m_crLine, SVG_FillColor(),
                            SVG_LineWidth(), SVG_FillStyle(), m_nPenStyle);
}
