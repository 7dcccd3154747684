#include "devices/modbus/CHMIModbusCrc.h"

#include "devices/framing/ModbusCrc.h"

#include <QtGlobal>

namespace {

void Trace(const char* text)
{
    qWarning("%s", text);
}

}  // namespace

WORD CHMIModbusCrc::CalcCrcFast(const BYTE* bytes, WORD count) const
{
    // The table-driven register of the framing functions, with its two bytes exchanged.
    const WORD r = Crc16(bytes, count);
    return WORD((r << 8) | (r >> 8));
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
