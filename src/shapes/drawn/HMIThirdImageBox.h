#pragma once
// The three-image box (type 819): the bound value 0, 1 or 2 shows the picture of state "101",
// "102" or "103" (any other value the first); a second value of 1 steps through the three. It
// stores a fourth name that only the SVG export of a state "104" uses.
#include "shapes/gauges/HMIImageBox.h"

class CHMIThirdImageBox : public CHMIImageBox {
    DECLARE_SERIAL(CHMIThirdImageBox)
public:
    static constexpr UINT kTypeId = 819;
    CHMIThirdImageBox() : CHMIImageBox(kTypeId, 3, 4) {}
    CHMIThirdImageBox(const CHMIThirdImageBox& src) : CHMIImageBox(kTypeId, 3, 4) { CopyFrom(src); }
    CQZDrawShape* Copy() override { return new CHMIThirdImageBox(*this); }

protected:
    int StateForValue(double v) const override { return v == 1.0 ? 1 : v == 2.0 ? 2 : 0; }
};
