#pragma once
// The knob gauge (type 603): the library's dial gauge with a knob indicator, white text and
// outline on a blue-green face. It adds nothing to the library dial's screen-file record.
#include "korvane/QZPMeter.h"

class CQZPGaugeKnobShape : public CQZPGaugeCircularShape {
    DECLARE_SERIAL(CQZPGaugeKnobShape)
public:
    static constexpr UINT kTypeId = 603;

    CQZPGaugeKnobShape();
    CQZPGaugeKnobShape(const CQZPGaugeKnobShape& src) : CQZPGaugeCircularShape() { *this = src; }
    CQZPGaugeKnobShape& operator=(const CQZPGaugeKnobShape& src)
    {
        CQZPGaugeCircularShape::operator=(src);
        return *this;
    }
    CQZDrawShape* Copy() override { return new CQZPGaugeKnobShape(*this); }
    void Serialize(CArchive& ar) override { CQZPGaugeCircularShape::Serialize(ar); }

    CQZPMeterScale* CreateMeterScale() override;
    // A knob without bands and without a value of its own.
    CQZPIndicator* CreateMeterIndicator() override;
    CQZPIndicatorNumber* CreateNumberIndicator() override;
};
