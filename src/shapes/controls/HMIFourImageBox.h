#pragma once
// The four-image box (type 820): the bound value 0 to 3 shows the picture of state "101" to "104"
// (any other value the first); a second value of 1 steps through the four. Its record has the
// three-image box's layout.
#include "shapes/gauges/HMIImageBox.h"

class CHMIFourImageBox : public CHMIImageBox {
    DECLARE_SERIAL(CHMIFourImageBox)
public:
    static constexpr UINT kTypeId = 820;
    CHMIFourImageBox() : CHMIImageBox(kTypeId, 4, 4) {}
    CHMIFourImageBox(const CHMIFourImageBox& src) : CHMIImageBox(kTypeId, 4, 4) { CopyFrom(src); }
    CQZDrawShape* Copy() override { return new CHMIFourImageBox(*this); }

protected:
    int StateForValue(double v) const override
    {
        return v == 1.0 ? 1 : v == 2.0 ? 2 : v == 3.0 ? 3 : 0;
    }
};
