#pragma once
// The CRC object the serial master and its TCP client hold: the CRC-16 of the framing
// functions (devices/framing/ModbusCrc.h) with its two bytes exchanged, and its bit-by-bit
// form. A call it cannot answer is traced on the player's log.
#include "devices/framing/ModbusCrc.h"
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
