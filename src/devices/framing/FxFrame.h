#pragma once
// Mitsubishi FX frames of the programming port. Fields are upper-case hexadecimal digits, most
// significant first unless said otherwise; the check is the low 8 bits of the sum of the bytes
// after STX up to and including ETX, as two digits.
//
//   read        offset size  field
//                  0    1    STX (0x02)
//                  1    1    '0'
//                  2    4    byte address
//                  6    2    byte count, 1 to 255
//                  8    1    ETX (0x03)
//                  9    2    sum of bytes 1-8                                   11 bytes
//   write          1    1    '1'
//                  2    4    byte address
//                  6    2    byte count n
//                  8   2n    the bytes, two digits each (a word: low byte first)
//               8+2n    1    ETX, then the sum of bytes 1 to 8+2n (2)         11 + 2n bytes
//   force          1    1    '7' on, '8' off
//                  2    4    bit address, low byte first (bits 7-4, 3-0, 15-12, 11-8)
//                  6    1    ETX, then the sum of bytes 1-6 (2)                  9 bytes
//   read reply     0    1    STX
//                  1   4w    w words, low byte first
//               1+4w    1    ETX
//               2+4w    2    sum of bytes 1 to 1+4w                           4 + 4w bytes
// A reply to a write or a force is not examined.
#include "devices/framing/FrameStatus.h"
#include "platform/base/Types.h"

namespace fx {

enum Command : BYTE { kRead = '0', kWrite = '1', kForceOn = '7', kForceOff = '8' };
constexpr BYTE kStx = 0x02;
constexpr BYTE kEtx = 0x03;
constexpr int kMaxCount = 255;  // a byte count travels as two digits

int BuildRead(BYTE* out, WORD byteAddress, int count);
int BuildWriteBytes(BYTE* out, WORD byteAddress, const BYTE* bytes, int n);
// A word of two bytes, low byte first.
int BuildWriteWord(BYTE* out, WORD byteAddress, WORD value);
int BuildForce(BYTE* out, WORD bitAddress, bool on);
// The reply to a read of 2 x words bytes; out receives the 2 x words bytes in the order they came.
ParsedReply ParseReadReply(const BYTE* bytes, int count, int words, BYTE* out);

}  // namespace fx
