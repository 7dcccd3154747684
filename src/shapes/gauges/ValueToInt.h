#pragma once
// The one way the player's shapes turn a value into an integer (an index, a state, a colour
// choice): truncated toward zero to 64 bits with the low 32 bits kept; a value that is not a
// number, or lies beyond the 64-bit range, gives 0.
#include <cstdint>

namespace hmidrawn {

inline int ValueToInt(double d)
{
    // 2^63: the first double beyond the 64-bit range
    constexpr double kLimit = 9223372036854775808.0;
    if (!(d > -kLimit && d < kLimit))
        return 0;
    return int(uint32_t(uint64_t(int64_t(d))));
}

}  // namespace hmidrawn
