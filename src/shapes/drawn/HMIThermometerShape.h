#pragma once
// The thermometer (type 7763): the bound value, in degrees Fahrenheit, as a mercury column in a
// glass tube on a rounded panel, with a Fahrenheit scale on the right of the tube, a Celsius
// scale on the left, the unit letters above and the value below the bulb. Drawn with GDI (the
// panel) and GDI+; made from screen files by class name only; always upright (its option is
// kept but read by nothing).
#include "platform/gdiplus/Gdiplus.h"
#include "platform/gdiplus/LayerCache.h"
#include "shapes/drawn/HMIFillBodyShape.h"

#include <cstdint>
#include <vector>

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

    // Where the parts stand in the shape
    struct Parts {
        QZPRect r;  // the drawing rectangle less its margin
        int cx = 0;
        Gdiplus::RectF bulb, tube;
    };
    Parts Layout() const;

    BOOL m_bShowScale = TRUE;
    int m_nMinorStep = 5;
    int m_nMajorStep = 20;
    BOOL m_bFahrenheit = TRUE;

private:
    // The drawing in the order it is made without the cache: the panel, the bulb and the empty
    // tube, the column with the tube's rim, the scale and unit letters, the value
    void DrawPanel(CDC* pDC);
    void DrawGlass(Gdiplus::Graphics& g, const Parts& parts);
    void DrawLevel(Gdiplus::Graphics& g, const Parts& parts);
    void DrawScale(Gdiplus::Graphics& g, const Parts& parts);
    void DrawValue(Gdiplus::Graphics& g, const Parts& parts);
    template <class Tick, class Label>
    void ForEachMark(const Parts& parts, Tick tick, Label label) const;
    // Whether the face (panel, glass, scale and letters) can be kept: only when no mark or
    // letter shares a pixel with the column at any value; and the face's bounds
    struct FacePlan {
        bool keep = false;
        QZPRect bounds;
    };
    const FacePlan& Plan(Gdiplus::Graphics& g, const Parts& parts);

    CLayerCache m_face;
    FacePlan m_plan;
    std::uint64_t m_planKey = 0;
    bool m_bPlanned = false;
};
