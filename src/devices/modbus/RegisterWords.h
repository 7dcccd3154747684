#pragma once
// 32- and 64-bit values in consecutive 16-bit registers, as the master's requests read and
// write them: without swap the first register holds the lowest-order word, with swap the
// highest.
#include "platform/base/Types.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

namespace modbus_words {

template <typename T, int Regs>
T FromRegisters(const WORD* r, BOOL swap)
{
    using U = std::conditional_t<sizeof(T) == 4, std::uint32_t, std::uint64_t>;
    U bits = 0;
    for (int k = 0; k < Regs; ++k)
        bits |= U(r[k]) << (swap ? 16 * (Regs - 1 - k) : 16 * k);
    T value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

template <typename T, int Regs>
void ToRegisters(T value, WORD* r, BOOL swap)
{
    using U = std::conditional_t<sizeof(T) == 4, std::uint32_t, std::uint64_t>;
    U bits;
    std::memcpy(&bits, &value, sizeof bits);
    for (int k = 0; k < Regs; ++k)
        r[k] = WORD(bits >> (swap ? 16 * (Regs - 1 - k) : 16 * k));
}

// count values (missing ones 0) laid out as count * Regs registers
template <typename T, int Regs>
std::vector<WORD> PackRegisters(WORD count, const std::vector<T>& values, BOOL swap)
{
    std::vector<WORD> words(size_t(count) * Regs, 0);
    for (size_t i = 0; i < count && i < values.size(); ++i)
        ToRegisters<T, Regs>(values[i], &words[i * Regs], swap);
    return words;
}

}  // namespace modbus_words
