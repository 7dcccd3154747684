/*
 * Derives one square from points 0 and 1 and hands it to the bounds, the fill, the shadow and the
 * SVG export, while tracking, the path and the hit area turn it into a polygon through
 * CirclePolygon. The square is worked out afresh on each call, so it follows the points. Create
 * and UpdatePosition call the base line first and then UpdateHitArea, because the circle can only
 * be built from points already in place.
 */
#include "shapes/drawn/MyTwoPointCircleShape.h"

#include "korvane/QZArea.h"
#include "korvane/QZDrawHelper.h"
#include "korvane/QZGlobal.h"
#include "korvane/QZPHandle.h"
#include "korvane/QZPVisualProxy.h"
#include "platform/gdiplus/CDC.h"

IMPLEMENT_SERIAL(CMyTwoPointCircleShape, CQZLineShape, 0)

namespace {
// The library draws every shadow this far down and right (CQZDrawShape::FillShadowPoly).
constexpr int kShadowOffset = 3;
}  // namespace

CMyTwoPointCircleShape::CMyTwoPointCircleShape()
{
    SetType(kTypeId);
    SetRotateProtect(TRUE);
    SetBrushType(0);
}

BOOL CMyTwoPointCircleShape::Create(const QZPRect& rc, CString strCaption)
{
    const BOOL ok = CQZLineShape::Create(rc, strCaption);
    UpdateHitArea();
    return ok;
}

void CMyTwoPointCircleShape::UpdatePosition()
{
    CQZLineShape::UpdatePosition();
    UpdateHitArea();
}

QZPRect CMyTwoPointCircleShape::GetBoundRect() const
{
    QZPRect rc = GetCircleSquare();
    // A missing point or a rim point on the centre gives an empty square, and the line's own
    // bounds stand in.
    if (rc.IsRectEmpty())
        return CQZLineShape::GetBoundRect();
    // The right and bottom edges of a rectangle are exclusive, so one more unit takes in the
    // outline there: a square of 45 to 55 gives bounds of 45 to 56.
    rc.right += 1;
    rc.bottom += 1;
    return rc;
}

QZPRect CMyTwoPointCircleShape::CircleSquare(const POINT& c, const POINT& rim)
{
    // Centre (10, 10) and rim (13, 14) are 5 apart, which gives the square (5, 5, 15, 15).
    const int r = CQZDrawHelper::RoundValue(CQZDrawHelper::Distance(c, rim));
    return QZPRect(c.x - r, c.y - r, c.x + r, c.y + r);
}

QZPRect CMyTwoPointCircleShape::GetCircleSquare() const
{
    if (GetPointCount() < 2)
        return QZPRect();
    return CircleSquare(GetPointAt(0), GetPointAt(1));
}

void CMyTwoPointCircleShape::CirclePolygon(const QZPRect& rc, QZPSimplePolygon& poly)
{
    poly = QZPSimplePolygon(rc.Center(), rc.Width(), rc.Height(), 0, 3600, QZP_ARC_OPEN);
}

void CMyTwoPointCircleShape::OnDrawFlat(CDC* pDC)
{
    CQZDrawShape::OnDrawFlat(pDC);
    BYTE alpha = BYTE(GetTransparentValue());
    YJDraw()->PrepareTransparent(alpha);
    YJDraw()->FillEllipse(pDC, GetCircleSquare(), m_crFill, m_crPattern, m_nBrushType, nullptr);
}

void CMyTwoPointCircleShape::OnDrawShadow(CDC* pDC)
{
    QZPRect rc = GetCircleSquare();
    rc.OffsetRect(kShadowOffset, kShadowOffset);
    BYTE alpha = BYTE(GetTransparentValue());
    YJDraw()->PrepareTransparent(alpha);
    // The null pen keeps an outline off the shadow. The old pen must go back before this one is
    // destroyed at the end of the method.
    CPen none(PS_NULL, 0, COLORREF(0));
    CPen* pOld = pDC->SelectObject(&none);
    YJDraw()->FillEllipse(pDC, rc, gfxData.m_crShadow, gfxData.m_crShadow, QZP_FILL_SOLID, nullptr);
    pDC->SelectObject(pOld);
}

void CMyTwoPointCircleShape::OnDrawTrackCustom(CDC* pDC)
{
    if (GetPointCount() < 2)
        return;
    QZPSimplePolygon poly;
    // The track points are the ones being dragged, so the outline follows the pointer while the
    // stored points stay as they are.
    CirclePolygon(CircleSquare(TrackGetPointAt(0), TrackGetPointAt(1)), poly);
    QZPPolygon flat;
    QZPCreatePolygon(pDC, poly, flat, 16);
    YJDraw()->DoDrawTrackCustom(pDC, flat.GetPoints(), flat.GetPointCount());
}

void CMyTwoPointCircleShape::SVG_GenFill(CString& strOut, CString str1, CString str2)
{
    CQZDrawShape::SVG_GenFill(strOut, str1, str2);
    if (!m_bVisible)
        return;
    CQZDrawHelper::SVG_Ellipse(strOut, GetCircleSquare(), m_crLine, m_crFill, 1, 0);
}

void CMyTwoPointCircleShape::GetRotateCenterSpotLocation(CQZPHandleList& list)
{
    if (!IsPolyObject() || IsRotateProtect() || GetPointCount() < 1)
        return;
    const QZPAnchor& c = GetRotateCenter();
    // A centre of (0, 0) counts as not yet set and becomes the circle's centre. GetRotateCenter is
    // called again below so that the handle takes the new point.
    if (c.dpt.x == 0.0 && c.dpt.y == 0.0)
        SetRotateCenterPoint(GetPointAt(0));
    list.AddHandle(new CQZPHandle(QZP_HANDLE_ROTATE_CENTER, GetRotateCenter().pt), 0);
}

void CMyTwoPointCircleShape::GetPathSimplePolygon(QZPSimpleCompositePolygon& poly)
{
    poly.RemoveAll();
    CirclePolygon(GetCircleSquare(), poly.AddPolygon());
}

void CMyTwoPointCircleShape::GeometryUpdated(CQZArea* pArea)
{
    // Without an area or a second point, the area and m_rcPosition keep what they had.
    if (!pArea || GetPointCount() < 2)
        return;
    QZPSimplePolygon poly;
    CirclePolygon(GetCircleSquare(), poly);
    QZPPolygon flat;
    QZPCreatePolygon(nullptr, poly, flat, 16);
    pArea->BuildArea(flat.GetPoints(), flat.GetPointCount());
    // The position comes from the flattened circle, not from the two points, and is set before the
    // extended bounds are calculated.
    m_rcPosition = pArea->GetBoundingRect();
    CalcExtendBoundRect();
}
