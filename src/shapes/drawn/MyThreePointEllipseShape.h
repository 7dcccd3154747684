#pragma once
// The three-point ellipse (type 102): the library's three-point polygon (start, end and the
// third point, the label point the operator drags) drawn filled, with its shadow and selection
// outline, and the length of the chord from start to end printed through the visual proxy's
// dimension text (or the caption, while the shape keeps a fixed caption). It keeps one
// connection port at the chord's middle whatever moves it. Nothing of its own is stored; made
// from screen files by class name only.
#include "korvane/QZPAdvAnchorShape.h"

class CMyThreePointEllipseShape : public CQZPAdvAnchorShape {
    DECLARE_SERIAL(CMyThreePointEllipseShape)
public:
    static constexpr UINT kTypeId = 102;
    CMyThreePointEllipseShape();
    CMyThreePointEllipseShape(const CMyThreePointEllipseShape& src) : CMyThreePointEllipseShape() { *this = src; }
    CMyThreePointEllipseShape& operator=(const CMyThreePointEllipseShape& src)
    {
        CQZPAdvAnchorShape::operator=(src);
        return *this;
    }
    CQZDrawShape* Copy() override { return new CMyThreePointEllipseShape(*this); }

    BOOL Create(const QZPRect& rc, CString strCaption) override;
    void GeometryUpdated(CQZArea* pArea) override;
    void ScaleShape(double dScaleX, double dScaleY, double dOriginX, double dOriginY) override;
    using CQZPAdvAnchorShape::ScaleShape;
    void OffsetAllPoints(const POINT& ptOffset) override;
    void RotateByAngle(int nAngle, int x, int y) override;
    void SVG_GenFill(CString& strOut, CString str1, CString str2) override;
    void OnDrawTrackCustom(CDC* pDC) override;
    void OnDrawShadow(CDC* pDC) override;
    void OnDrawFlat(CDC* pDC) override;
    void OnDraw3d(CDC* pDC) override { OnDrawFlat(pDC); }
    // The selection outline, one device pixel wide whatever the zoom.
    void DoDrawVisioOrderLine(CDC* pDC);
    QZPRect GetMaxRect() const;
    void GetPathSimplePolygon(QZPSimpleCompositePolygon& poly) override;
    QZPRect CalcLabelPosition(CDC* pDC, int& nAlign) override;
    // Centred on one line; the upright box is narrower than the text, which is not cut to it.
    UINT GetDrawFormatType() const override { return 0x25 | 0x100; }

    QZPPoint GetChordMidpoint() const;
    // The upright box the measured text is drawn in, centred on the middle of text points 0 and
    // 1 (bLabel: 2 and 3, where the label goes); the caption takes the measured text first
    // unless it is fixed.
    QZPRect CalcTextBox(CDC* pDC, BOOL bLabel);

private:
    void PortToChordMidpoint();
    void FillPolygon(CDC* pDC, COLORREF crFill, COLORREF crPattern, UINT nBrush);
};
