#include "devices/framing/ModbusCrc.h"

#include <array>

namespace {

// Entry i: the CRC register that i gives after eight reflected steps from 0, split into its
// low-order byte (the first table) and high-order byte (the second).
struct CrcTables {
    std::array<BYTE, 256> lowOrder{};
    std::array<BYTE, 256> highOrder{};
    constexpr CrcTables()
    {
        for (int i = 0; i < 256; ++i) {
            WORD r = WORD(i);
            for (int k = 0; k < 8; ++k)
                r = (r & 1) ? WORD((r >> 1) ^ 0xA001) : WORD(r >> 1);
            lowOrder[size_t(i)] = BYTE(r & 0xFF);
            highOrder[size_t(i)] = BYTE(r >> 8);
        }
    }
};

constexpr CrcTables kTables;

}  // namespace

WORD Crc16Step(BYTE byte, WORD reg)
{
    reg ^= byte;
    for (int k = 0; k < 8; ++k)
        reg = (reg & 1) ? WORD((reg >> 1) ^ 0xA001) : WORD(reg >> 1);
    return reg;
}

WORD Crc16(const BYTE* bytes, int count)
{
    // Every frame of the polling step passes here: one table look-up per byte instead of
    // Crc16Step's eight shifts gives the same register.
    WORD r = 0xFFFF;
    for (int n = 0; n < count; ++n) {
        const BYTE i = BYTE(r ^ bytes[n]);
        r = WORD((r >> 8) ^ (kTables.highOrder[i] << 8 | kTables.lowOrder[i]));
    }
    return r;
}

BYTE CalcLrc(const BYTE* bytes, WORD count)
{
    BYTE sum = 0;
    for (WORD n = 0; n < count; ++n)
        sum = BYTE(sum + bytes[n]);
    return BYTE(0 - sum);
}

BYTE HexCharValue(char c)
{
    if (c >= '0' && c <= '9')
        return BYTE(c - '0');
    if (c >= 'A' && c <= 'F')
        return BYTE(c - 'A' + 10);
    return 0;
}

BYTE CalcAsciiLrc(const char* frame, WORD count)
{
    if (count < 5)
        return 0;
    const int n = (count - 5) / 2;
    BYTE sum = 0;
    for (int i = 0; i < n; ++i)
        sum = BYTE(sum + ((HexCharValue(frame[1 + 2 * i]) << 4) | HexCharValue(frame[2 + 2 * i])));
    return BYTE(0 - sum);
}
