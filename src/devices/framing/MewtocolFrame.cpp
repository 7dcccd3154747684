#include "devices/framing/MewtocolFrame.h"

#include "devices/framing/AsciiHex.h"

namespace mewtocol {

namespace {

int Head(BYTE* out, int station)
{
    out[0] = '@';
    out[1] = BYTE(HexDigit(station / 16));
    out[2] = BYTE(HexDigit(station % 16));
    out[3] = '#';
    out[4] = 'R';
    return 5;
}

int Close(BYTE* out, int n)
{
    n = PutHex(out, n, XorCheck(out, n), 2);
    out[n++] = 0x0D;
    return n;
}

}  // namespace

int BuildReadRelays(BYTE* out, int station, char area, unsigned first, unsigned last)
{
    int n = Head(out, station);
    out[n++] = 'C';
    out[n++] = 'C';
    out[n++] = BYTE(area);
    n = PutHex(out, n, first, 4);
    n = PutHex(out, n, last, 4);
    return Close(out, n);
}

int BuildReadData(BYTE* out, int station, unsigned first, unsigned last)
{
    int n = Head(out, station);
    out[n++] = 'D';
    out[n++] = 'D';
    n = PutHex(out, n, first, 5);
    n = PutHex(out, n, last, 5);
    return Close(out, n);
}

ParsedReply ParseReadReply(const BYTE* bytes, int count, int station, int expectedBytes, BYTE* out)
{
    if (!bytes || count < 4)
        return ReplyOf(FrameStatus::NeedMore);
    if (bytes[0] != '%' || (bytes[3] != '$' && bytes[3] != '!'))
        return ReplyOf(FrameStatus::NotAFrame);
    // The reply is this station's and arrived intact: its station digits, the carriage return
    // and the block check over everything before it. A garbled reply would otherwise pass for
    // the block's data.
    if (count < 9)
        return ReplyOf(FrameStatus::NeedMore);
    if (bytes[count - 1] != 0x0D)
        return ReplyOf(FrameStatus::NotAFrame);
    if (!IsHexPair(bytes + 1, station / 16, station % 16))
        return ReplyOf(FrameStatus::ForeignStation);
    const BYTE c1 = bytes[count - 3], c2 = bytes[count - 2];
    if (!(c1 == '*' && c2 == '*')) {
        const BYTE check = XorCheck(bytes, count - 3);
        if (!IsHexPair(bytes + count - 3, check >> 4, check & 15))
            return ReplyOf(FrameStatus::BadCheck);
    }
    if (bytes[3] == '!')
        return ExceptionReply(HexValue(char(bytes[4])) * 16 + HexValue(char(bytes[5])));
    const int n = DecodeHexWords(bytes, count - 2, 6, out);
    // The reply must carry the words asked for: a shorter run (a cut-off reply) would fit the
    // block and pass for its data.
    if (n == 0 || n != expectedBytes)
        return ReplyOf(FrameStatus::BadLength);
    return CompleteReply(out, n);
}

}  // namespace mewtocol
