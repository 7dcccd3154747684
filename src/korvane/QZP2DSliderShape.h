#pragma once
// The two-axis slider: a field with a thumb whose left-right place is the first value, over
// the shape's value range (properties 1105 and 1106), and whose up-down place is the second
// value, over a range of its own (bottom: its minimum). Dragging the thumb on a running page
// moves it and reports both values to the canvas (DoEventSecondValue), which writes them into
// the shape's two variables; values from the variables only move the thumb.
//
// Record (after the rectangle shape's): record version (int, 1); second-value minimum and
// maximum (double); thumb diameter (int); thumb colour, guide colour (COLORREF).
#include "korvane/QZRectShape.h"
#include "korvane/QZValueShapeKinds.h"

enum : unsigned { QZ_TYPE_2D_SLIDER = 961 };

class CQZP2DSliderShape : public CQZRectShape, public CQZSecondValueShape {
    DECLARE_SERIAL(CQZP2DSliderShape)
public:
    CQZP2DSliderShape();
    CQZP2DSliderShape(const CQZP2DSliderShape& src) : CQZRectShape() { *this = src; }
    CQZP2DSliderShape& operator=(const CQZP2DSliderShape& src);
    CQZDrawShape* Copy() override { return new CQZP2DSliderShape(*this); }

    double GetSecondValue() const override { return m_dSecondValue; }
    void SetSecondValue(const double& d) override { m_dSecondValue = d; }
    double GetSecondMin() const { return m_dSecondMin; }
    double GetSecondMax() const { return m_dSecondMax; }
    void SetSecondRange(double dMin, double dMax)
    {
        m_dSecondMin = dMin;
        m_dSecondMax = dMax;
    }
    int GetThumbSize() const { return m_nThumbSize; }
    void SetThumbSize(int n) { m_nThumbSize = n < 4 ? 4 : n; }
    COLORREF GetThumbColor() const { return m_crThumb; }
    void SetThumbColor(COLORREF cr) { m_crThumb = cr; }

    // The field the thumb's centre travels over, and the thumb's centre for the two values.
    QZPRect GetTrackRect() const;
    QZPPoint GetThumbCenter() const;
    // The two values a point of the field stands for (held to the field).
    void PointToValues(const POINT& pt, double& dFirst, double& dSecond) const;

    void Serialize(CArchive& ar) override;
    void OnDrawFlat(CDC* pDC) override;
    BOOL OnLButtonDown(UINT nFlags, const CPoint& pt) override;
    BOOL OnMouseMove(UINT nFlags, const CPoint& pt) override;
    BOOL OnLButtonUp(UINT nFlags, const CPoint& pt) override;
    void OnCancelMode() override { m_bDragging = FALSE; }

private:
    void DragTo(const POINT& pt);

    double m_dSecondMin = 0.0;
    double m_dSecondMax = 100.0;
    int m_nThumbSize = 14;
    COLORREF m_crThumb = RGB(0, 120, 215);
    COLORREF m_crGuide = RGB(160, 160, 160);
    double m_dSecondValue = 0.0;
    BOOL m_bDragging = FALSE;
};
