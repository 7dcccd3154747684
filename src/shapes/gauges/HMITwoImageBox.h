#pragma once
// The two-image box (type 818): the "101" picture, or the "102" picture while the bound value is
// exactly 1; a second value of 1 makes it blink between the two. It stores a third name that only
// the SVG export of a state "103" uses.
#include "shapes/gauges/HMIImageBox.h"

class CHMITwoImageBox : public CHMIImageBox {
    DECLARE_SERIAL(CHMITwoImageBox)
public:
    static constexpr UINT kTypeId = 818;
    CHMITwoImageBox() : CHMIImageBox(kTypeId, 2, 3) {}
    CHMITwoImageBox(const CHMITwoImageBox& src) : CHMIImageBox(kTypeId, 2, 3) { CopyFrom(src); }
    CQZDrawShape* Copy() override { return new CHMITwoImageBox(*this); }

protected:
    int StateForValue(double v) const override { return v == 1.0 ? 1 : 0; }
};
