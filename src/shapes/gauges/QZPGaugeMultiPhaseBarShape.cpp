/*
 * Turns the library's vertical bar gauge into a three-band one by setting its type and face colour
 * and by supplying a stock scale and a banded bar.
 */
#include "shapes/gauges/QZPGaugeMultiPhaseBarShape.h"

#include "korvane/QZShapeKinds.h"
#include "shapes/gauges/GaugeParts.h"

IMPLEMENT_SERIAL(CQZPGaugeMultiPhaseBarShape, CQZPGaugeVertLineShape, 0)
REGISTER_SHAPE_KIND(CQZPGaugeMultiPhaseBarShape, CQZPGaugeMultiPhaseBarShape::kTypeId, 70, 280)

CQZPGaugeMultiPhaseBarShape::CQZPGaugeMultiPhaseBarShape()
{
    SetType(kTypeId);
    SetBkColor(RGB(160, 255, 160));
}

CQZPMeterScale* CQZPGaugeMultiPhaseBarShape::CreateMeterScale() { return new CQZPMeterScale; }

CQZPIndicator* CQZPGaugeMultiPhaseBarShape::CreateMeterIndicator()
{
    auto* bar = new CQZPIndicatorBar;
    hmigauge::AddThreeBands(*bar, GetMinValue(), GetMaxValue());
    // A new bar knows nothing of the gauge, so it takes the value here.
    bar->SetValue(GetCurrentValue());
    bar->SetQuantizeUnit(2.0);
    return bar;
}
