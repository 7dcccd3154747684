// Record layout: QZFormat.h.
#include "korvane/QZPAdvAnchorShape.h"

#include "korvane/QZDrawHelper.h"
#include "korvane/QZPHandle.h"
#include "korvane/QZPVisualProxy.h"
#include "korvane/QZRecordVersion.h"
#include "platform/archive/CArchive.h"
#include "platform/gdiplus/CDC.h"

#include <cmath>

IMPLEMENT_SERIAL(CQZPAdvAnchorShape, CQZDrawPortsShape, 0)

namespace {
constexpr int kRecordVersion = 1;
// The control-point distance of a Bezier quarter that follows a circle: 4 (sqrt 2 - 1) / 3.
constexpr double kQuarter = 0.5522847498;

std::vector<POINT> Flatten(QZPSimplePolygon& poly)
{
    QZPPolygon flat;
    QZPCreatePolygon(nullptr, poly, flat, 16);
    return flat.Points();
}
}

CQZPAdvAnchorShape::CQZPAdvAnchorShape()
{
    m_nType = QZ_TYPE_ADV_ANCHOR;
    m_bPolyObject = TRUE;
}

CQZPAdvAnchorShape& CQZPAdvAnchorShape::operator=(const CQZPAdvAnchorShape& src)
{
    CQZDrawPortsShape::operator=(src);
    for (int i = 0; i < 4; ++i)
        m_textPoints[i] = src.m_textPoints[i];
    m_bFixedCaption = src.m_bFixedCaption;
    return *this;
}

BOOL CQZPAdvAnchorShape::Create(const QZPRect& rcIn, CString strCaption)
{
    QZPRect rc(rcIn);
    rc.NormalizeRect();
    AllocMemory(2);
    SetPointAt(0, rc.BottomLeft());
    SetPointAt(1, rc.BottomRight());
    SetLabelPoint(rc.TopCenter());
    RemoveAllPorts();
    return CQZDrawShape::Create(rc, strCaption);
}

void CQZPAdvAnchorShape::UpdatePosition()
{
    CQZDrawPortsShape::UpdatePosition();
    UpdateHitArea();
}

void CQZPAdvAnchorShape::BuildThreePointPolygon(const POINT& s, const POINT& e, const POINT& t, QZPSimplePolygon& poly)
{
    poly.RemoveAll();
    // Half an ellipse with centre m, the half chord h and the bulge b as conjugate radii.
    const double mx = (s.x + e.x) / 2.0, my = (s.y + e.y) / 2.0;
    const double hx = e.x - mx, hy = e.y - my;
    const double bx = t.x - mx, by = t.y - my;
    auto add = [&poly](double x, double y, BYTE flag) {
        poly.AddPoint(CQZDrawHelper::RoundValue(x), CQZDrawHelper::RoundValue(y), flag);
    };
    add(s.x, s.y, QZP_PT_LINE);
    add(mx - hx + kQuarter * bx, my - hy + kQuarter * by, QZP_PT_BEZIER);
    add(mx + bx - kQuarter * hx, my + by - kQuarter * hy, QZP_PT_BEZIER);
    add(t.x, t.y, QZP_PT_LINE);
    add(mx + bx + kQuarter * hx, my + by + kQuarter * hy, QZP_PT_BEZIER);
    add(mx + hx + kQuarter * bx, my + hy + kQuarter * by, QZP_PT_BEZIER);
    add(e.x, e.y, QZP_PT_LINE);
}

void CQZPAdvAnchorShape::GetThreePointPolygon(QZPSimplePolygon& poly) const
{
    BuildThreePointPolygon(GetPointAt(0), GetPointAt(1), GetLabelPoint(), poly);
}

void CQZPAdvAnchorShape::GetTrackThreePointPolygon(QZPSimplePolygon& poly) const
{
    BuildThreePointPolygon(TrackGetPointAt(0), TrackGetPointAt(1), GetAnchor().ptTrack, poly);
}

QZPPoint CQZPAdvAnchorShape::CalcAnchorPoint(const POINT& q, const POINT& r, double s, int)
{
    const double a = std::atan2(double(q.y - r.y), double(q.x - r.x));
    const LONG mx = (q.x + r.x) / 2, my = (q.y + r.y) / 2;
    return {CQZDrawHelper::RoundValue(mx + std::sin(a) * s), CQZDrawHelper::RoundValue(my - std::cos(a) * s)};
}

CQZPortShape* CQZPAdvAnchorShape::GetPortAtIndex(int nIndex)
{
    return GetPortAt(nIndex);
}

void CQZPAdvAnchorShape::RotateByAngle(int nAngle, int x, int y)
{
    RotateShapeAbout(nAngle, QZPPoint(x, y));
}

void CQZPAdvAnchorShape::GenerateTextPoints(int nHalfHeight)
{
    const QZPPoint s = GetPointAt(0), e = GetPointAt(1), t = GetLabelPoint();
    const double len = CQZDrawHelper::Distance(s, e);
    // Across the chord; straight down for a chord of no length.
    const double nx = len > 0 ? -(e.y - s.y) / len : 0.0, ny = len > 0 ? (e.x - s.x) / len : 1.0;
    const double mx = (s.x + e.x) / 2.0, my = (s.y + e.y) / 2.0;
    auto at = [&](double x, double y, double d) {
        return QZPPoint(CQZDrawHelper::RoundValue(x + nx * d), CQZDrawHelper::RoundValue(y + ny * d));
    };
    m_textPoints[0] = at(mx, my, nHalfHeight);
    m_textPoints[1] = at(mx, my, -nHalfHeight);
    m_textPoints[2] = at(t.x, t.y, nHalfHeight);
    m_textPoints[3] = at(t.x, t.y, -nHalfHeight);
}

CString CQZPAdvAnchorShape::GenerateDimText(int nValue) const
{
    return YJDraw()->GenerateDimText(nValue);
}

BOOL CQZPAdvAnchorShape::OffsetAnchorPoint(const POINT& ptOffset)
{
    QZPAnchor& a = GetAnchor();
    a.dpt.x += ptOffset.x;
    a.dpt.y += ptOffset.y;
    ValidatePoints();
    OnGeometryChanged();
    return TRUE;
}

BOOL CQZPAdvAnchorShape::TrackOffsetAnchorPoint(const POINT& ptOffset)
{
    GetTrackMatrix() = GetValidateMatrix();
    GetAnchor().ptTrack = GetLabelPoint() + QZPPoint(ptOffset);
    return TRUE;
}

void CQZPAdvAnchorShape::GetPlusSpotLocation(CQZPHandleList& list)
{
    list.AddHandle(new CQZPHandle(QZP_HANDLE_ANCHOR, GetLabelPoint()), 0);
}

void CQZPAdvAnchorShape::GeometryUpdated(CQZArea* pArea)
{
    if (!pArea || GetPointCount() < 2)
        return;
    QZPSimplePolygon poly;
    GetThreePointPolygon(poly);
    const std::vector<POINT> pts = Flatten(poly);
    pArea->BuildArea(pts.data(), int(pts.size()));
    m_rcPosition = pArea->GetBoundingRect();
}

void CQZPAdvAnchorShape::OnDrawFlat(CDC* pDC)
{
    if (GetPointCount() < 2)
        return;
    QZPSimplePolygon poly;
    GetThreePointPolygon(poly);
    std::vector<qzpPointExt> pts(poly.GetPoints(), poly.GetPoints() + poly.GetPointCount());
    std::vector<BYTE> flags(pts.size(), QZP_PT_LINE);
    if (const BYTE* f = poly.DoGetFlagAry())
        flags.assign(f, f + pts.size());
    const CRect bound(poly.GetBoundRect());
    YJDraw()->FillNewPolygonBezier(pDC, bound, UINT(pts.size()), pts.data(), flags.data(), m_crFill, m_crPattern,
                                   m_nBrushType, nullptr);
}

void CQZPAdvAnchorShape::SVG_GenFill(CString& strOut, CString, CString)
{
    if (!m_bVisible || GetPointCount() < 2)
        return;
    QZPSimplePolygon poly;
    GetThreePointPolygon(poly);
    const std::vector<POINT> pts = Flatten(poly);
    CQZDrawHelper::SVG_Poly(strOut, pts.data(), int(pts.size()), m_crLine, m_nBrushType == 2 ? m_crPattern : m_crFill,
                            m_nLineWidth, m_nBrushType == 0 ? 2 : 0);
}

void CQZPAdvAnchorShape::Serialize(CArchive& ar)
{
    CQZDrawPortsShape::Serialize(ar);
    QZSerializeRecordVersion(ar, kRecordVersion, "CQZPAdvAnchorShape");
    QZPAnchor& a = GetAnchor();
    if (ar.IsStoring()) {
        ar << a.dpt.x << a.dpt.y << int(m_bFixedCaption);
        return;
    }
    int fixed = 0;
    ar >> a.dpt.x >> a.dpt.y >> fixed;
    m_bFixedCaption = fixed != 0;
    ValidatePoints();
    TrackUpdatePoints();
}
