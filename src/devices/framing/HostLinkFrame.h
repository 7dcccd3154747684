#pragma once
// Omron Host Link frames, read commands only. Digits are upper-case hexadecimal; the frame
// check (FCS) is the exclusive-or of every byte before it, as two digits.
//
//   read of DM (data memory)     offset size  field
//                                   0    1    '@'
//                                   1    2    unit
//                                   3    2    'R', 'D'
//                                   5    4    first word
//                                   9    4    word count
//                                  13    2    FCS of bytes 0-12
//                                  15    2    '*', CR                                17 bytes
//   read of IR                      3    2    'R', 'R'
//                                   5    6    first word
//                                  11    4    count (bits)
//                                  15    2    FCS of bytes 0-14, then '*', CR        19 bytes
//   reply                           0    1    '@'
//                                   1    2    unit
//                                   3    2    the command letters
//                                   5    2    end code ("00": success)
//                                   7   4w    w words, four digits each
//                                7+4w    2    FCS of the bytes before it
//                                9+4w    2    '*', CR
#include "devices/framing/FrameStatus.h"
#include "platform/base/Types.h"

namespace hostlink {

constexpr int kMaxDecoded = 254;

int BuildReadDm(BYTE* out, int unit, unsigned first, unsigned words);
int BuildReadIr(BYTE* out, int unit, unsigned first, unsigned bits);
// A reply of this unit; expectedBytes -1 takes any number of words. out (kMaxDecoded bytes)
// receives the data.
ParsedReply ParseReadReply(const BYTE* bytes, int count, int unit, int expectedBytes, BYTE* out);

}  // namespace hostlink
