/*
 * Draws a filled figure from two chord ends and a movable third point, with the chord's length as
 * its text. Filling, hit area, bounds and selection outline all start from the polygon the library
 * builds of these points: the fill passes its curve flags on, while the area and the outlines use
 * a flattened copy. Whatever changes the points must afterwards put the port back on the chord's
 * middle. Drawing the text also updates the caption, so painting can change the shape's state.
 */
#include "shapes/drawn/MyThreePointEllipseShape.h"

#include "korvane/QZArea.h"
#include "korvane/QZDrawHelper.h"
#include "korvane/QZGlobal.h"
#include "korvane/QZPCanvasCore.h"
#include "korvane/QZPVisualProxy.h"
#include "platform/gdiplus/CDC.h"

#include <vector>

IMPLEMENT_SERIAL(CMyThreePointEllipseShape, CQZPAdvAnchorShape, 0)

namespace {
// The library draws every shadow this far down and right (CQZDrawShape::FillShadowPoly).
constexpr int kShadowOffset = 3;

// Turns the curves into a run of straight segments, for the callers that can take only plain
// points.
std::vector<POINT> Flatten(QZPSimplePolygon& poly)
{
    QZPPolygon flat;
    QZPCreatePolygon(nullptr, poly, flat, 16);
    return flat.Points();
}
}  // namespace

CMyThreePointEllipseShape::CMyThreePointEllipseShape()
{
    SetType(kTypeId);
}

// The port has to exist before it can be moved: it is made at the rectangle's centre and then put
// on the chord, whose middle is usually elsewhere.
BOOL CMyThreePointEllipseShape::Create(const QZPRect& rc, CString strCaption)
{
    const BOOL ok = CQZPAdvAnchorShape::Create(rc, strCaption);
    CreateDefaultPort(0.5, 0.5);
    PortToChordMidpoint();
    return ok;
}

// Points 0 and 1 are the chord's ends: (100, 200) and (300, 240) give (200, 220). With fewer than
// two points the shape's centre stands in.
QZPPoint CMyThreePointEllipseShape::GetChordMidpoint() const
{
    if (GetPointCount() < 2)
        return GetCenter();
    const QZPPoint s = GetPointAt(0), e = GetPointAt(1);
    return {(s.x + e.x) / 2, (s.y + e.y) / 2};
}

// Does nothing while there is no port, so a geometry update may come before the port is created.
void CMyThreePointEllipseShape::PortToChordMidpoint()
{
    if (CQZPortShape* port = GetPortAtIndex(0))
        port->SetLinkPoint(GetChordMidpoint());
}

void CMyThreePointEllipseShape::GeometryUpdated(CQZArea* pArea)
{
    if (!pArea)
        return;
    // Cleared before the point count is checked, so a shape without a chord keeps no old area.
    pArea->Clear();
    if (GetPointCount() < 2)
        return;
    QZPSimplePolygon poly;
    GetThreePointPolygon(poly);
    const std::vector<POINT> pts = Flatten(poly);
    pArea->BuildArea(pts.data(), int(pts.size()));
    // The port's place is a fraction of the rectangle: the rectangle first, so that the
    // fraction is taken of the bound it will be drawn in.
    m_rcPosition = pArea->GetBoundingRect();
    PortToChordMidpoint();
}

// The base changes the points first; the port is then placed from the new ones. The same order
// holds in the two methods below.
void CMyThreePointEllipseShape::ScaleShape(double dScaleX, double dScaleY, double dOriginX, double dOriginY)
{
    CQZPAdvAnchorShape::ScaleShape(dScaleX, dScaleY, dOriginX, dOriginY);
    PortToChordMidpoint();
}

void CMyThreePointEllipseShape::OffsetAllPoints(const POINT& ptOffset)
{
    CQZPAdvAnchorShape::OffsetAllPoints(ptOffset);
    PortToChordMidpoint();
}

void CMyThreePointEllipseShape::RotateByAngle(int nAngle, int x, int y)
{
    RotateShape(double(nAngle), double(x), double(y));
    PortToChordMidpoint();
}

void CMyThreePointEllipseShape::SVG_GenFill(CString& strOut, CString str1, CString str2)
{
    CQZDrawShape::SVG_GenFill(strOut, str1, str2);
}

void CMyThreePointEllipseShape::FillPolygon(CDC* pDC, COLORREF crFill, COLORREF crPattern, UINT nBrush)
{
    QZPSimplePolygon poly;
    GetThreePointPolygon(poly);
    std::vector<qzpPointExt> pts(poly.GetPoints(), poly.GetPoints() + poly.GetPointCount());
    // Each point needs a flag: a polygon without a flag array counts as straight lines throughout.
    std::vector<BYTE> flags(pts.size(), QZP_PT_LINE);
    if (const BYTE* f = poly.DoGetFlagAry())
        flags.assign(f, f + pts.size());
    const CRect bound(poly.GetBoundRect());
    YJDraw()->FillNewPolygonBezier(pDC, bound, UINT(pts.size()), pts.data(), flags.data(), crFill, crPattern, nBrush,
                                   nullptr);
}

QZPRect CMyThreePointEllipseShape::CalcTextBox(CDC* pDC, BOOL bLabel)
{
    // The length is rounded before it becomes text: ends at (0, 0) and (300, 400) give 500.
    const CString measured = GenerateDimText(
        CQZDrawHelper::RoundValue(CQZDrawHelper::Distance(GetPointAt(0), GetPointAt(1))));
    CString text = measured;
    if (IsFixedCaption())
        text = GetObjectCaption();
    else
        SetObjectCaption(measured);
    // Measured in a very large rectangle, so that the shape's own size does not limit the text.
    QZPRect room = GetSnapRect();
    room.InflateRect(20000, 20000);
    int lines = 0;
    CSize size = GetTextSize(pDC, room, text, lines);
    size.cx += 2;
    size.cy += 2;
    // Must come before GetTextPoint, as the text points are placed for half of this text's height.
    GenerateTextPoints(size.cy / 2);
    const QZPPoint a = GetTextPoint(bLabel ? 2 : 0), b = GetTextPoint(bLabel ? 3 : 1);
    const QZPPoint m((a.x + b.x) / 2, (a.y + b.y) / 2);
    // Width and height change places here. A text of 60 x 14, margins included, around (200, 100)
    // gives (193, 69, 207, 131): 14 wide and 62 high, with one unit more at each end.
    QZPRect box(m.x - size.cy / 2, m.y - size.cx / 2 - 1, m.x + size.cy / 2, m.y + size.cx / 2 + 1);
    box.NormalizeRect();
    return box;
}

void CMyThreePointEllipseShape::OnDrawFlat(CDC* pDC)
{
    if (GetPointCount() < 2)
        return;
    FillPolygon(pDC, m_crFill, m_crPattern, m_nBrushType);
    OnDrawTextAndEdit(pDC, CalcTextBox(pDC, FALSE), 0);
}

QZPRect CMyThreePointEllipseShape::CalcLabelPosition(CDC* pDC, int& nAlign)
{
    nAlign = 0;
    return CalcTextBox(pDC, TRUE);
}

void CMyThreePointEllipseShape::OnDrawShadow(CDC* pDC)
{
    if (GetPointCount() < 2)
        return;
    // The shadow is the same figure, moved; the points are moved and put back around it.
    const std::vector<POINT> saved(m_points);
    // The third point is held apart from m_points, so it is saved, moved and restored by itself;
    // left in place, it would give the shadow a different form.
    const QZPPoint third = GetAnchor().pt;
    for (POINT& p : m_points) {
        p.x += kShadowOffset;
        p.y += kShadowOffset;
    }
    GetAnchor().pt = third + QZPPoint(kShadowOffset, kShadowOffset);
    // A null pen, so that the shadow gets no outline.
    CPen none(PS_NULL, 0, COLORREF(0));
    CPen* pOld = pDC->SelectObject(&none);
    FillPolygon(pDC, gfxData.m_crShadow, gfxData.m_crShadow, QZP_FILL_SOLID);
    pDC->SelectObject(pOld);
    // The points are put back directly, without a geometry update, so the area and the port never
    // follow the shadow.
    m_points = saved;
    GetAnchor().pt = third;
}

void CMyThreePointEllipseShape::OnDrawTrackCustom(CDC* pDC)
{
    // Uses the tracking polygon, not the one the shape is drawn from.
    QZPSimplePolygon poly;
    GetTrackThreePointPolygon(poly);
    QZPPolygon flat;
    QZPCreatePolygon(pDC, poly, flat, 16);
    const std::vector<POINT> pts = flat.Points();
    YJDraw()->DoDrawTrackCustom(pDC, pts.data(), int(pts.size()));
}

void CMyThreePointEllipseShape::DoDrawVisioOrderLine(CDC* pDC)
{
    QZPSimplePolygon poly;
    GetThreePointPolygon(poly);
    std::vector<POINT> pts = Flatten(poly);
    if (pts.empty())
        return;
    // Converted while the drawing's mapping is still set. After the switch to MM_TEXT with zero
    // origins, device points are drawn one to one and a pen of width 1 is one pixel.
    pDC->LPtoDP(pts.data(), int(pts.size()));
    const int saved = pDC->SaveDC();
    pDC->SetMapMode(MM_TEXT);
    pDC->SetViewportOrg(0, 0);
    pDC->SetWindowOrg(0, 0);
    // The main selected shape has the stronger pen.
    const BOOL bMain = GetParentWnd() && GetParentWnd()->GetCurrentSelectShape() == this;
    CPen pen(PS_SOLID, 1, bMain ? RGB(0, 0, 255) : RGB(128, 128, 128));
    pDC->SelectObject(&pen);
    pDC->MoveTo(pts[0]);
    for (size_t i = 1; i < pts.size(); ++i)
        pDC->LineTo(pts[i]);
    // Closes the outline; a single point has nothing to close.
    if (pts.size() > 1)
        pDC->LineTo(pts[0]);
    // Also takes the local pen out of the DC before it is destroyed.
    pDC->RestoreDC(saved);
}

// Computed from the points at each call and not read from m_rcPosition.
QZPRect CMyThreePointEllipseShape::GetMaxRect() const
{
    QZPSimplePolygon poly;
    GetThreePointPolygon(poly);
    return poly.GetBoundRect();
}

void CMyThreePointEllipseShape::GetPathSimplePolygon(QZPSimpleCompositePolygon& poly)
{
    poly.RemoveAll();
    QZPSimplePolygon own;
    GetThreePointPolygon(own);
    poly.AddPolygon() = own;
}
