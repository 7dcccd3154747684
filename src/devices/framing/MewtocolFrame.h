#pragma once
// Panasonic FP frames in the MEWTOCOL ASCII command language, read commands only. Digits are
// upper-case hexadecimal; the block check (BCC) is the exclusive-or of every byte before it,
// as two digits.
//
//   read of a relay area (X, Y, R)    offset size  field
//                                        0    1    '@'
//                                        1    2    station
//                                        3    2    '#', 'R'
//                                        5    3    'C', 'C', the area letter
//                                        8    4    first word
//                                       12    4    last word
//                                       16    2    BCC of bytes 0-15
//                                       18    1    CR                                19 bytes
//   read of the data area (D)            5    2    'D', 'D'
//                                        7    5    first word
//                                       12    5    last word
//                                       17    2    BCC of bytes 0-16, then CR          20 bytes
//   reply                                0    1    '%'
//                                        1    2    station
//                                        3    1    '$' (an error reply: '!')
//                                        4    2    response code (an error reply: the error code)
//                                        6   4w    w words, four digits each
//                                     6+4w    2    BCC of the bytes before it ("**": no check)
//                                     8+4w    1    CR
#include "devices/framing/FrameStatus.h"
#include "platform/base/Types.h"

namespace mewtocol {

constexpr int kMaxDecoded = 254;  // bytes decoded from one reply at most

int BuildReadRelays(BYTE* out, int station, char area, unsigned first, unsigned last);
int BuildReadData(BYTE* out, int station, unsigned first, unsigned last);
// A reply of this station carrying expectedBytes; out (kMaxDecoded bytes) receives them.
ParsedReply ParseReadReply(const BYTE* bytes, int count, int station, int expectedBytes, BYTE* out);

}  // namespace mewtocol
