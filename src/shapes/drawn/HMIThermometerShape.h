#pragma once
// The thermometer (type 7763): the bound value, in degrees Fahrenheit, as a mercury column in a
// glass tube on a rounded panel, with a Fahrenheit scale on the right of the tube, a Celsius
// scale on the left, the unit letters above and the value below the bulb. Drawn with GDI (the
// panel) and GDI+; made from screen files by class name only; always upright (its option is
// kept but read by nothing).
#include "shapes/drawn/HMIFillBodyShape.h"

namespace Gdiplus {
class Graphics;
class Brush;
class Color;
class RectF;
}  // namespace Gdiplus

class CHMIThermometerShape : public CHMIFillBodyShape {
    DECLARE_SERIAL(CHMIThermometerShape)
public:
    static constexpr UINT kTypeId = 7763;

    CHMIThermometerShape();
    CHMIThermometerShape(const CHMIThermometerShape& src);
    CHMIThermometerShape& operator=(const CHMIThermometerShape& src);
    CQZDrawShape* Copy() override;

    void SVG_GenFill(CString& strOut, CString str1, CString str2) override;
    void OnDraw3d(CDC* pDC) override;

    void DrawThermometer(CDC* pDC, Gdiplus::Graphics& g);
    static void DrawTube(Gdiplus::Graphics& g, const Gdiplus::RectF& rc, const Gdiplus::Brush& brush,
                         const Gdiplus::Color& crLine);
    static Gdiplus::Color ShiftColor(const Gdiplus::Color& cr, int d);
    static double FahrenheitToCelsius(double x) { return (x - 32) / 1.8; }

    // The labels of the two scales from the top down, as drawn (for a tube of this height).
    struct ScaleMark {
        int y;
        int label;  // INT_MIN for a minor tick
    };
    std::vector<ScaleMark> FahrenheitMarks(float top, float bottom) const;
    std::vector<ScaleMark> CelsiusMarks(float top, float bottom) const;

    BOOL m_bShowScale = TRUE;
    int m_nMinorStep = 5;
    int m_nMajorStep = 20;
    BOOL m_bFahrenheit = TRUE;
};
