#pragma once
// The plain rectangle (optionally with rounded corners) and the plain ellipse.
#include "korvane/QZPortShape.h"

class CQZRectShape : public CQZDrawPortsShape {
    DECLARE_SERIAL(CQZRectShape)
public:
    CQZRectShape();
    CQZRectShape(const CQZRectShape& src) : CQZDrawPortsShape() { *this = src; }
    CQZRectShape& operator=(const CQZRectShape& src);
    CQZDrawShape* Copy() override { return new CQZRectShape(*this); }

    void Serialize(CArchive& ar) override;
    void OnDrawFlat(CDC* pDC) override;
    // The library's plain figures (rectangle, rounded rectangle, ellipse) show their caption
    // as their label, centred in the position rectangle, while the label is shown from the
    // start; program classes built on them draw their own texts.
    BOOL GetTextLayout(CString& strText, QZPRect& rc, UINT& nFormat, COLORREF& cr) const override;
    void SVG_GenFill(CString& strOut, CString str1, CString str2) override;
    BOOL SVG_DrawsFigure() const override;

    QZPPoint GetCorner() const { return m_ptCorner; }
    void SetCorner(const QZPPoint& pt) { m_ptCorner = pt; }

protected:
    QZPPoint m_ptCorner;  // corner ellipse size; (0, 0) for square corners
};

class CQZEllipseShape2 : public CQZRectShape {
    DECLARE_SERIAL(CQZEllipseShape2)
public:
    CQZEllipseShape2();
    CQZEllipseShape2(const CQZEllipseShape2& src) : CQZRectShape() { *this = src; }
    CQZEllipseShape2& operator=(const CQZEllipseShape2& src)
    {
        CQZRectShape::operator=(src);
        return *this;
    }
    CQZDrawShape* Copy() override { return new CQZEllipseShape2(*this); }

    BOOL HitTest(const POINT& pt, int nTolerance) const override;
    void OnDrawFlat(CDC* pDC) override;
    void SVG_GenFill(CString& strOut, CString str1, CString str2) override;
    BOOL SVG_DrawsFigure() const override;
};
