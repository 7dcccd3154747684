#include "devices/framing/HostLinkFrame.h"

#include "devices/framing/AsciiHex.h"

namespace hostlink {

namespace {

int Head(BYTE* out, int unit, char command)
{
    out[0] = '@';
    out[1] = BYTE(HexDigit(unit / 16));
    out[2] = BYTE(HexDigit(unit % 16));
    out[3] = 'R';
    out[4] = BYTE(command);
    return 5;
}

int Close(BYTE* out, int n)
{
    n = PutHex(out, n, XorCheck(out, n), 2);
    out[n++] = '*';
    out[n++] = 0x0D;
    return n;
}

}  // namespace

int BuildReadDm(BYTE* out, int unit, unsigned first, unsigned words)
{
    int n = Head(out, unit, 'D');
    n = PutHex(out, n, first, 4);
    n = PutHex(out, n, words, 4);
    return Close(out, n);
}

int BuildReadIr(BYTE* out, int unit, unsigned first, unsigned bits)
{
    int n = Head(out, unit, 'R');
    n = PutHex(out, n, first, 6);
    n = PutHex(out, n, bits, 4);
    return Close(out, n);
}

ParsedReply ParseReadReply(const BYTE* bytes, int count, int unit, int expectedBytes, BYTE* out)
{
    // The reply is this unit's and arrived intact: '@', its unit digits, the FCS over
    // everything before it, then "*" and the carriage return.
    if (!bytes || count < 11)
        return ReplyOf(FrameStatus::NeedMore);
    if (bytes[0] != '@' || bytes[count - 2] != '*' || bytes[count - 1] != 0x0D)
        return ReplyOf(FrameStatus::NotAFrame);
    if (!IsHexPair(bytes + 1, unit / 16, unit % 16))
        return ReplyOf(FrameStatus::ForeignStation);
    const BYTE check = XorCheck(bytes, count - 4);
    if (!IsHexPair(bytes + count - 4, check >> 4, check & 15))
        return ReplyOf(FrameStatus::BadCheck);
    if (bytes[5] != '0' || bytes[6] != '0')
        return ExceptionReply(HexValue(char(bytes[5])) * 16 + HexValue(char(bytes[6])));
    const int n = DecodeHexWords(bytes, count - 3, 7, out);
    // A read asks for whole words; a reply with fewer is cut off and is not the block's.
    if (n == 0 || (expectedBytes >= 0 && n != expectedBytes))
        return ReplyOf(FrameStatus::BadLength);
    return CompleteReply(out, n);
}

}  // namespace hostlink
