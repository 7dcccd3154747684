#pragma once
// Upper-case hexadecimal text of the ASCII controller protocols (Panasonic, Omron, FX) and of
// Modbus ASCII framing, and the exclusive-or check of the first two.
#include "platform/base/Types.h"

// "0123456789ABCDEF"[v] for v from 0 to 15 (taken from the low 8 bits of v), '0' beyond.
char HexDigit(int v);
// The position of c in "0123456789ABCDEF" (upper case only), 0 for any other character.
int HexValue(char c);
// The value of a hexadecimal character of either case, or -1 for any other character.
int HexNibble(BYTE c);
BYTE XorCheck(const BYTE* bytes, int count);
// two[0] and two[1] are HexDigit(high) and HexDigit(low): a station number or a check byte
// written as two digits.
BOOL IsHexPair(const BYTE* two, int high, int low);
// Writes the low digits * 4 bits of value as that many digits, highest first, from out[at];
// answers the position after them.
int PutHex(BYTE* out, int at, unsigned value, int digits);
// Decodes the hexadecimal character run from position start on, four characters to two bytes
// while position + 4 is below count, at most 254 bytes; answers the number of bytes.
int DecodeHexWords(const BYTE* bytes, int count, int start, BYTE* out);
