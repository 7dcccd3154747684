#pragma once
// The horizontal slider (type 8012): the slider of shapes/drawn/SliderShape.h with its track
// across the shape, the smallest position at the left; a sunken groove and a raised thumb
// when flat, a black groove and a framed thumb with two grip ridges in 3-D.
#include "shapes/drawn/SliderShape.h"

class CMyHorzSliderShape : public CSliderShape {
    DECLARE_SERIAL(CMyHorzSliderShape)
public:
    static constexpr UINT kTypeId = 8012;
    CMyHorzSliderShape() : CSliderShape(kTypeId, FALSE) {}
    CMyHorzSliderShape(const CMyHorzSliderShape& src) : CMyHorzSliderShape() { *this = src; }
    CMyHorzSliderShape& operator=(const CMyHorzSliderShape& src) = default;
    CQZDrawShape* Copy() override { return new CMyHorzSliderShape(*this); }

    void OnDrawFlat(CDC* pDC) override;
    void OnDraw3d(CDC* pDC) override;
    void SVG_GenFill(CString& strOut, CString str1, CString str2) override;

private:
    // The groove's axis and the thumb's centre of the drawing rectangle r.
    void Axis(const QZPRect& r, int& y, int& x) const;
};
