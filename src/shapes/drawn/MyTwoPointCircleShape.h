#pragma once
// The two-point circle (type 104): a library line of two points, the first the centre and the
// second a point on the rim, drawn, exported, tracked and hit-tested as the circle about the
// first point (the radius rounded). New circles are rotation protected and unfilled (brush 0:
// the outline alone). Nothing of its own is stored; made from screen files by class name only.
#include "korvane/QZLineShape.h"

class CMyTwoPointCircleShape : public CQZLineShape {
    DECLARE_SERIAL(CMyTwoPointCircleShape)
public:
    static constexpr UINT kTypeId = 104;
    CMyTwoPointCircleShape();
    CMyTwoPointCircleShape(const CMyTwoPointCircleShape& src) : CMyTwoPointCircleShape() { *this = src; }
    CMyTwoPointCircleShape& operator=(const CMyTwoPointCircleShape& src)
    {
        CQZLineShape::operator=(src);
        return *this;
    }
    CQZDrawShape* Copy() override { return new CMyTwoPointCircleShape(*this); }

    // The library line's creation (centre at the rectangle's top-left, rim point at its
    // bottom-right); then the circle's hit area and rectangle.
    BOOL Create(const QZPRect& rc, CString strCaption) override;
    using CQZLineShape::Create;
    void UpdatePosition() override;
    // The circle's square: what the shape covers and repaints.
    QZPRect GetBoundRect() const override;
    void GeometryUpdated(CQZArea* pArea) override;
    void SVG_GenFill(CString& strOut, CString str1, CString str2) override;
    BOOL SVG_DrawsFigure() const override { return FALSE; }
    void OnDrawTrackCustom(CDC* pDC) override;
    void OnDrawShadow(CDC* pDC) override;
    void OnDrawFlat(CDC* pDC) override;
    void OnDraw3d(CDC* pDC) override { OnDrawFlat(pDC); }
    void GetRotateCenterSpotLocation(CQZPHandleList& list) override;
    void GetPathSimplePolygon(QZPSimpleCompositePolygon& poly) override;

    // The square the circle is inscribed in: the centre point, the distance to the rim point
    // (rounded) as radius.
    static QZPRect CircleSquare(const POINT& ptCentre, const POINT& ptRim);
    QZPRect GetCircleSquare() const;
    static void CirclePolygon(const QZPRect& rcSquare, QZPSimplePolygon& poly);
};
