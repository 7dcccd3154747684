/*
 * Dresses the library's circular gauge as a knob: the constructor sets its type and colours, and
 * the three create overrides supply its scale, indicator and number.
 */
#include "shapes/gauges/QZPGaugeKnobShape.h"

#include "korvane/QZShapeKinds.h"
#include "shapes/gauges/GaugeParts.h"

IMPLEMENT_SERIAL(CQZPGaugeKnobShape, CQZPGaugeCircularShape, 0)
REGISTER_SHAPE_KIND(CQZPGaugeKnobShape, CQZPGaugeKnobShape::kTypeId, 240, 240)

CQZPGaugeKnobShape::CQZPGaugeKnobShape()
{
    SetType(kTypeId);
    SetBrushType(56);
    SetBkColor(RGB(0, 154, 192));
    SetPatternColor(RGB(0, 204, 167));
    SetFontColor(RGB(255, 255, 255));
    SetLineColor(RGB(255, 255, 255));
}

CQZPMeterScale* CQZPGaugeKnobShape::CreateMeterScale() { return hmigauge::MakeDialScale(); }

// The raw pointer goes to the caller; nothing here keeps or deletes the knob.
CQZPIndicator* CQZPGaugeKnobShape::CreateMeterIndicator()
{
    auto* knob = new CQZPIndicatorKnob;
    knob->SetQuantizeUnit(2.0);
    return knob;
}

CQZPIndicatorNumber* CQZPGaugeKnobShape::CreateNumberIndicator() { return hmigauge::MakeDialNumber(); }
