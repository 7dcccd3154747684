/*
 * Turns the library's circular gauge into a three-band elliptical dial: the constructor sets type
 * and colours, the scale and number come from the shared dial helpers, and the indicator is built
 * here from the gauge's range and value.
 */
#include "shapes/gauges/QZPGaugeMultiPhaseEllipseShape.h"

#include "korvane/QZShapeKinds.h"
#include "shapes/gauges/GaugeParts.h"

IMPLEMENT_SERIAL(CQZPGaugeMultiPhaseEllipseShape, CQZPGaugeCircularShape, 0)
REGISTER_SHAPE_KIND(CQZPGaugeMultiPhaseEllipseShape, CQZPGaugeMultiPhaseEllipseShape::kTypeId, 240, 240)

CQZPGaugeMultiPhaseEllipseShape::CQZPGaugeMultiPhaseEllipseShape()
{
    SetType(kTypeId);
    SetBrushType(57);
    SetBkColor(RGB(171, 154, 192));
    SetPatternColor(RGB(250, 204, 167));
    SetFontColor(RGB(0, 0, 0));
    SetLineColor(RGB(0, 0, 0));
}

CQZPMeterScale* CQZPGaugeMultiPhaseEllipseShape::CreateMeterScale() { return hmigauge::MakeDialScale(); }

CQZPIndicator* CQZPGaugeMultiPhaseEllipseShape::CreateMeterIndicator()
{
    auto* dial = new CQZPIndicatorElliptical;
    hmigauge::AddThreeBands(*dial, GetMinValue(), GetMaxValue());
    // Set here so that a rebuilt indicator resumes at the gauge's value.
    dial->SetValue(GetCurrentValue());
    dial->SetQuantizeUnit(2.0);
    return dial;
}

CQZPIndicatorNumber* CQZPGaugeMultiPhaseEllipseShape::CreateNumberIndicator() { return hmigauge::MakeDialNumber(); }
