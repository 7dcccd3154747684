#include "devices/framing/CHMIModbusCrc.h"

#include <QtGlobal>

#include <array>
#include <cstdio>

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

void Trace(const char* text)
{
    qWarning("%s", text);
}

}  // namespace

WORD CHMIModbusCrc::CalcCrcFast(const BYTE* bytes, WORD count) const
{
    BYTE hi = 0xFF;
    BYTE lo = 0xFF;
    for (WORD n = 0; n < count; ++n) {
        const BYTE i = BYTE(hi ^ bytes[n]);
        hi = BYTE(lo ^ kTables.lowOrder[i]);
        lo = kTables.highOrder[i];
    }
    return WORD((hi << 8) | lo);
}

WORD CHMIModbusCrc::CalcCrcFast(const std::vector<BYTE>& bytes) const
{
    if (bytes.empty()) {
        Trace("CalcCrcFast Error");
        return 0;
    }
    return CalcCrcFast(bytes.data(), WORD(bytes.size()));
}

WORD CHMIModbusCrc::CalcCrcFast(const std::vector<BYTE>& bytes, WORD count) const
{
    if (bytes.empty()) {
        Trace("CalcCrcFast Error");
        return 0;
    }
    if (count == 0 || count > bytes.size()) {
        Trace("CalcCrcFast error");
        return 0;
    }
    return CalcCrcFast(bytes.data(), count);
}

WORD CHMIModbusCrc::CalcCrc(const BYTE* bytes, WORD count) const
{
    // Bit by bit, apart from the tables that Crc16 and CalcCrcFast use: the two must agree.
    WORD r = 0xFFFF;
    for (WORD n = 0; n < count; ++n)
        r = Crc16Step(bytes[n], r);
    return WORD((r << 8) | (r >> 8));
}

WORD CHMIModbusCrc::CalcCrc(const std::vector<BYTE>& bytes) const
{
    return CalcCrc(bytes.data(), WORD(bytes.size()));
}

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
