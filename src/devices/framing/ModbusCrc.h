#pragma once
// The checksums of Modbus frames: CRC-16/MODBUS (reflected polynomial 0xA001, register starts
// at 0xFFFF, no final XOR; sent low-order byte first) and the LRC of ASCII frames (the 8-bit
// sum of the bytes, negated).
#include "platform/base/Types.h"

WORD Crc16Step(BYTE byte, WORD reg);
// The CRC register itself (its low-order byte is the first on the wire). The CRC of a frame
// followed by its own CRC is 0.
WORD Crc16(const BYTE* bytes, int count);
BYTE CalcLrc(const BYTE* bytes, WORD count);
// LRC of the bytes an ASCII frame (':' pairs LRC CR LF) encodes.
BYTE CalcAsciiLrc(const char* frame, WORD count);
// One hexadecimal character ('0'-'9', 'A'-'F'; anything else counts as 0).
BYTE HexCharValue(char c);
