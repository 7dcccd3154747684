#pragma once
// The three-band elliptical gauge (type 602): the library's dial gauge with an elliptical
// indicator whose bands run green, yellow and red over the value range, black text and
// outline on a violet face. It adds nothing to the library dial's screen-file record.
#include "korvane/QZPMeter.h"

class CQZPGaugeMultiPhaseEllipseShape : public CQZPGaugeCircularShape {
    DECLARE_SERIAL(CQZPGaugeMultiPhaseEllipseShape)
public:
    static constexpr UINT kTypeId = 602;

    CQZPGaugeMultiPhaseEllipseShape();
    CQZPGaugeMultiPhaseEllipseShape(const CQZPGaugeMultiPhaseEllipseShape& src) : CQZPGaugeCircularShape()
    {
        *this = src;
    }
    CQZPGaugeMultiPhaseEllipseShape& operator=(const CQZPGaugeMultiPhaseEllipseShape& src)
    {
        CQZPGaugeCircularShape::operator=(src);
        return *this;
    }
    CQZDrawShape* Copy() override { return new CQZPGaugeMultiPhaseEllipseShape(*this); }
    void Serialize(CArchive& ar) override { CQZPGaugeCircularShape::Serialize(ar); }

    CQZPMeterScale* CreateMeterScale() override;
    // The bands of the range of the moment, starting at the shape's value.
    CQZPIndicator* CreateMeterIndicator() override;
    CQZPIndicatorNumber* CreateNumberIndicator() override;
};
