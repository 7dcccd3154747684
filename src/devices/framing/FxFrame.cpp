#include "devices/framing/FxFrame.h"

#include "devices/framing/AsciiHex.h"

namespace fx {

namespace {

// ETX and the two-digit sum of the bytes after STX; answers the frame's length.
int Close(BYTE* out, int at)
{
    out[at++] = kEtx;
    unsigned sum = 0;
    for (int i = 1; i < at; ++i)
        sum += out[i];
    return PutHex(out, at, sum & 0xFF, 2);
}

// A 16-bit value low byte first, each byte high digit first.
int PutWordLowFirst(BYTE* out, int at, unsigned v)
{
    at = PutHex(out, at, v, 2);
    return PutHex(out, at, v >> 8, 2);
}

int CharValue(BYTE c)
{
    return c > '9' ? c - 0x37 : c - 0x30;
}

}  // namespace

int BuildRead(BYTE* out, WORD byteAddress, int count)
{
    out[0] = kStx;
    out[1] = kRead;
    int n = PutHex(out, 2, byteAddress, 4);
    n = PutHex(out, n, unsigned(count), 2);
    return Close(out, n);
}

int BuildWriteBytes(BYTE* out, WORD byteAddress, const BYTE* bytes, int count)
{
    out[0] = kStx;
    out[1] = kWrite;
    int n = PutHex(out, 2, byteAddress, 4);
    n = PutHex(out, n, unsigned(count), 2);
    for (int i = 0; i < count; ++i)
        n = PutHex(out, n, bytes[i], 2);
    return Close(out, n);
}

int BuildWriteWord(BYTE* out, WORD byteAddress, WORD value)
{
    const BYTE bytes[2] = {BYTE(value), BYTE(value >> 8)};
    return BuildWriteBytes(out, byteAddress, bytes, 2);
}

int BuildForce(BYTE* out, WORD bitAddress, bool on)
{
    out[0] = kStx;
    out[1] = on ? kForceOn : kForceOff;
    return Close(out, PutWordLowFirst(out, 2, bitAddress));
}

ParsedReply ParseReadReply(const BYTE* bytes, int count, int words, BYTE* out)
{
    const int frameLength = 4 * words + 4;
    if (words <= 0 || 2 * words > kMaxCount)
        return ReplyOf(FrameStatus::BadLength);  // no read asks for that
    if (!bytes || count < frameLength)
        return ReplyOf(FrameStatus::NeedMore);
    // The reply is exactly one frame, STX to sum: bytes after it (a line that keeps sending)
    // mean the exchange is not the one asked for.
    if (count > frameLength)
        return ReplyOf(FrameStatus::BadLength);
    if (bytes[0] != kStx || bytes[4 * words + 1] != kEtx)
        return ReplyOf(FrameStatus::NotAFrame);
    unsigned sum = 0;
    for (int i = 1; i <= 4 * words + 1; ++i)
        sum += bytes[i];
    if (!IsHexPair(bytes + 4 * words + 2, int((sum >> 4) & 15), int(sum & 15)))
        return ReplyOf(FrameStatus::BadCheck);
    for (int i = 0; i < words; ++i) {
        const BYTE* c = bytes + 1 + 4 * i;
        out[2 * i] = BYTE(CharValue(c[0]) * 16 + CharValue(c[1]));
        out[2 * i + 1] = BYTE(CharValue(c[2]) * 16 + CharValue(c[3]));
    }
    return CompleteReply(out, 2 * words);
}

}  // namespace fx
