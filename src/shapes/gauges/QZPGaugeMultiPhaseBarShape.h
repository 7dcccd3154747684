#pragma once
// The three-band bar gauge (type 604): the library's vertical bar gauge with a plain scale
// and a bar whose bands run green, yellow and red over the value range, on a light green face.
// It adds nothing to the library gauge's screen-file record.
#include "korvane/QZPMeter.h"

class CQZPGaugeMultiPhaseBarShape : public CQZPGaugeVertLineShape {
    DECLARE_SERIAL(CQZPGaugeMultiPhaseBarShape)
public:
    static constexpr UINT kTypeId = 604;

    CQZPGaugeMultiPhaseBarShape();
    CQZPGaugeMultiPhaseBarShape(const CQZPGaugeMultiPhaseBarShape& src) : CQZPGaugeVertLineShape() { *this = src; }
    CQZPGaugeMultiPhaseBarShape& operator=(const CQZPGaugeMultiPhaseBarShape& src)
    {
        CQZPGaugeVertLineShape::operator=(src);
        return *this;
    }
    CQZDrawShape* Copy() override { return new CQZPGaugeMultiPhaseBarShape(*this); }
    void Serialize(CArchive& ar) override { CQZPGaugeVertLineShape::Serialize(ar); }

    // A scale as the library makes it.
    CQZPMeterScale* CreateMeterScale() override;
    // The bands of the range of the moment, starting at the shape's value.
    CQZPIndicator* CreateMeterIndicator() override;
};
