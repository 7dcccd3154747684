#pragma once
// The cylinder (type 7762): the bound value as the fill level of a three-dimensional cylinder,
// standing and filling upwards or lying and filling to the right (option 1354), liquid in the
// pattern colour, the empty part in the background colour, the percentage printed across it.
// Drawn with GDI+; made from screen files by class name only. Its one field after the base's is
// the current value (HMIFillBodyShape.h), so a loaded cylinder shows its saved level.
#include "shapes/drawn/HMIFillBodyShape.h"

namespace Gdiplus {
class Graphics;
class GraphicsPath;
class Color;
class Rect;
}  // namespace Gdiplus

class CHMICylinderShape : public CHMIFillBodyShape {
    DECLARE_SERIAL(CHMICylinderShape)
public:
    static constexpr UINT kTypeId = 7762;

    CHMICylinderShape();
    CHMICylinderShape(const CHMICylinderShape& src);
    CHMICylinderShape& operator=(const CHMICylinderShape& src);
    CQZDrawShape* Copy() override;

    void SVG_GenFill(CString& strOut, CString str1, CString str2) override;
    void OnDraw3d(CDC* pDC) override;

    // The fill in per cent: whole value units above the minimum over the whole range, held to
    // 0 ... 100; 0 for a range narrower than one unit.
    double FillPercent() const;

    virtual int DrawPercentText(Gdiplus::Graphics& g, double dPercent, const Gdiplus::Rect& rcWhole,
                                const Gdiplus::Rect& rcEmpty, const Gdiplus::Rect& rcLiquid, BOOL bLying);
    void DrawCylinder(CDC* pDC, Gdiplus::Graphics& g);
    static void DrawSection(Gdiplus::Graphics& g, BOOL bLying, const Gdiplus::Rect& rc, const Gdiplus::Color& cr,
                            const Gdiplus::Color& crLine, BOOL bWithFloor, BOOL bBodyOutline, BOOL bTopOutline,
                            BOOL bFloorOutline);
    static void FillSectionGloss(Gdiplus::Graphics& g, const Gdiplus::Rect& rc, Gdiplus::GraphicsPath& path,
                                 BOOL bLying);
    static Gdiplus::Color ShadeColor(const Gdiplus::Color& cr, double f);
};
