#pragma once
// The checksums of Modbus: CRC-16/MODBUS (reflected polynomial 0xA001, register starts at
// 0xFFFF, no final XOR; sent low-order byte first) and the LRC of ASCII frames (the 8-bit sum
// of the bytes, negated). The table-driven form uses the two 256-entry byte tables that
// follow from the polynomial.
#include "platform/base/Types.h"

#include <vector>

class CHMIModbusCrc {
public:
    // The CRC with its two bytes exchanged: written high-order byte first it lands on the
    // wire in Modbus order.
    WORD CalcCrcFast(const BYTE* bytes, WORD count) const;
    WORD CalcCrcFast(const std::vector<BYTE>& bytes) const;
    WORD CalcCrcFast(const std::vector<BYTE>& bytes, WORD count) const;
    WORD CalcCrc(const BYTE* bytes, WORD count) const;
    WORD CalcCrc(const std::vector<BYTE>& bytes) const;
};

WORD Crc16Step(BYTE byte, WORD reg);
// The CRC register itself (low-order byte is the first on the wire).
WORD Crc16(const BYTE* bytes, int count);
BYTE CalcLrc(const BYTE* bytes, WORD count);
// LRC of the bytes an ASCII frame (':' pairs LRC CR LF) encodes.
BYTE CalcAsciiLrc(const char* frame, WORD count);
// One hexadecimal character ('0'-'9', 'A'-'F'; anything else counts as 0).
BYTE HexCharValue(char c);
