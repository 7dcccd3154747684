#pragma once
// What the Modbus master and the TCP client of the direct path share: request layouts, the
// unpacking of read replies, and 32- and 64-bit values in consecutive 16-bit registers
// (without swap the first register holds the lowest-order word; with swap the highest).
#include "platform/base/Types.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

namespace modbus_words {

inline void PutWord(std::vector<BYTE>& v, WORD w)
{
    v.push_back(BYTE(w >> 8));
    v.push_back(BYTE(w & 0xFF));
}

// Slave, function and two 16-bit fields high byte first (address and count or value): the
// request of every read and single write, without its check.
inline std::vector<BYTE> FieldsRequest(BYTE slave, BYTE function, WORD first, WORD second)
{
    std::vector<BYTE> request{slave, function};
    PutWord(request, first);
    PutWord(request, second);
    return request;
}

// Function 16 with count registers (missing values 0) and its byte count.
inline std::vector<BYTE> RegistersRequest(BYTE slave, WORD address, WORD count, const std::vector<WORD>& values)
{
    std::vector<BYTE> request = FieldsRequest(slave, 16, address, count);
    request.push_back(BYTE((2 * count) % 256));
    for (int i = 0; i < count; ++i)
        PutWord(request, size_t(i) < values.size() ? values[size_t(i)] : 0);
    return request;
}

// The data of a read reply (slave, function, byte count, data), which the caller has checked
// to hold count bits or registers; values grows to count when shorter.
inline void UnpackBits(const std::vector<BYTE>& reply, WORD count, std::vector<BYTE>& values)
{
    values.resize(std::max<size_t>(values.size(), count));
    for (int i = 0; i < count; ++i)
        values[size_t(i)] = (reply[size_t(3 + i / 8)] >> (i % 8)) & 1;
}

inline void UnpackRegisters(const std::vector<BYTE>& reply, WORD count, std::vector<WORD>& values)
{
    values.resize(std::max<size_t>(values.size(), count));
    for (int i = 0; i < count; ++i)
        values[size_t(i)] = WORD(reply[size_t(3 + 2 * i)] * 256 + reply[size_t(4 + 2 * i)]);
}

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
