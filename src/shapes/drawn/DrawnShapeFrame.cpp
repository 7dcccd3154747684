/*
 * Lets values through to the shared animation switch, for run mode only if asked, and converts
 * doubles to 32-bit integers.
 */
#include "shapes/drawn/DrawnShapeFrame.h"

#include "korvane/QZDataModel.h"

#include <cmath>
#include <cstdint>

namespace hmidrawn {

BOOL IsRunMode(const CQZDrawShape& shape)
{
    return shape.GetModel() && !shape.GetModel()->IsDesignMode();
}

int ValueToInt(double d)
{
    // 2^63 itself does not fit; anything below it in magnitude does.
    if (std::isnan(d) || !(std::fabs(d) < 9223372036854775808.0))
        return 0;
    // The detour through 64 bits wraps instead of overflowing: 4294967301.7 becomes 5, and -1.9
    // becomes -1.
    return int(std::uint32_t(std::uint64_t(std::int64_t(d))));
}

void UsualSetCurrentValue(CQZDrawShape& shape, double d, int& nTimerID, int nPeriod, BOOL bCanAnimate,
                          BOOL bRunModeOnly)
{
    if (bRunModeOnly && !IsRunMode(shape))
        return;
    hmishape::SwitchAnimation(shape, d, nTimerID, nPeriod, bCanAnimate);
}

}  // namespace hmidrawn
