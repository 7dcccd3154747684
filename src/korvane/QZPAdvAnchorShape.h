#pragma once
// A shape drawn through three points: the start and end points (the shape's points 0 and 1)
// and a third point, its anchor (label) point, which the operator drags to bulge the shape.
// The three points give the three-point polygon: half an ellipse from the start point through
// the third point to the end point, as two Bezier quarters, closed by the chord back to the
// start. (Three points on one line give a flat polygon, and it covers nothing.) The polygon is
// the shape's outline, fill and hit area; the shape's rectangle is its bound.
#include "korvane/QZPPolygon.h"
#include "korvane/QZPortShape.h"

class CQZPAdvAnchorShape : public CQZDrawPortsShape {
    DECLARE_SERIAL(CQZPAdvAnchorShape)
public:
    CQZPAdvAnchorShape();
    CQZPAdvAnchorShape(const CQZPAdvAnchorShape& src) : CQZDrawPortsShape() { *this = src; }
    CQZPAdvAnchorShape& operator=(const CQZPAdvAnchorShape& src);
    CQZDrawShape* Copy() override { return new CQZPAdvAnchorShape(*this); }

    // The chord along the rectangle's bottom, the third point in the middle of its top; the
    // shape has no port.
    BOOL Create(const QZPRect& rc, CString strCaption) override;
    void UpdatePosition() override;

    QZPPoint GetStartPoint() const { return GetPointAt(0); }
    QZPPoint GetEndPoint() const { return GetPointAt(1); }
    QZPPoint GetThirdPoint() const { return GetLabelPoint(); }
    // The polygon of three points, with its Bezier flags.
    static void BuildThreePointPolygon(const POINT& ptStart, const POINT& ptEnd, const POINT& ptThird,
                                       QZPSimplePolygon& poly);
    void GetThreePointPolygon(QZPSimplePolygon& poly) const;
    // The same of the tracking copies.
    void GetTrackThreePointPolygon(QZPSimplePolygon& poly) const;

    // The point s away from the middle of q and r, at right angles to the line from r to q
    // (the value after s is not used).
    virtual QZPPoint CalcAnchorPoint(const POINT& q, const POINT& r, double s, int nUnused);
    // The port at the index of the shape's port list (0 first), or null.
    virtual CQZPortShape* GetPortAtIndex(int nIndex);
    // Turns the shape by nAngle tenths of a degree about (x, y).
    virtual void RotateByAngle(int nAngle, int x, int y);
    // Four text points, nHalfHeight away from the chord's middle (0 and 1) and from the third
    // point (2 and 3), across the chord.
    void GenerateTextPoints(int nHalfHeight);
    QZPPoint GetTextPoint(int i) const { return (i >= 0 && i < 4) ? m_textPoints[i] : QZPPoint(); }
    // The text of a measured length (the visual proxy's).
    CString GenerateDimText(int nValue) const;
    // With the fixed-caption flag the shape shows its caption instead of a measured text.
    BOOL IsFixedCaption() const { return m_bFixedCaption; }
    void SetFixedCaption(BOOL b) { m_bFixedCaption = b; }

    BOOL OffsetAnchorPoint(const POINT& ptOffset) override;
    BOOL TrackOffsetAnchorPoint(const POINT& ptOffset) override;
    int GetPlusSpotCount() const override { return 1; }
    void GetPlusSpotLocation(CQZPHandleList& list) override;

    void GeometryUpdated(CQZArea* pArea) override;
    void OnDrawFlat(CDC* pDC) override;
    void SVG_GenFill(CString& strOut, CString str1, CString str2) override;
    void Serialize(CArchive& ar) override;

private:
    QZPPoint m_textPoints[4];
    BOOL m_bFixedCaption = FALSE;
};
