#include "devices/framing/PpiFrame.h"

#include <cstring>

namespace ppi {

namespace {

BYTE Fcs(const BYTE* frame, int end)
{
    unsigned sum = 0;
    for (int i = 4; i < end; ++i)
        sum += frame[i];
    return BYTE(sum);
}

}  // namespace

int BuildRead(BYTE* out, BYTE station, BYTE reference, BYTE areaCode, bool vArea, unsigned startByte, int count)
{
    const unsigned bitAddress = startByte * 8;
    const BYTE frame[kReadLength] = {kStart, 0x1B, 0x1B, kStart, station, 0x00, kReadJob, 0x32, 0x01, 0x00, 0x00,
                                     0x00, reference, 0x00, 0x0E, 0x00, 0x00, 0x04, 0x01, 0x12, 0x0A, 0x10,
                                     kByte, 0x00, BYTE(count), 0x00, BYTE(vArea ? 1 : 0), areaCode, 0x00,
                                     BYTE(bitAddress >> 8), BYTE(bitAddress), 0x00, kEnd};
    std::memcpy(out, frame, sizeof frame);
    out[31] = Fcs(out, 31);
    return kReadLength;
}

int BuildWrite(BYTE* out, BYTE station, BYTE areaCode, BYTE transport, unsigned address, BYTE bits,
               const BYTE* data, int dataLength)
{
    const bool bit = transport == kBit;
    const BYTE length = dataLength == 4 ? 0x23 : 0x21;
    const BYTE head[35] = {kStart, length, length, kStart, station, 0x00, kWriteJob, 0x32, 0x01, 0x00, 0x00, 0x00,
                           0x00, 0x00, 0x0E, 0x00, 0x06, 0x05, 0x01, 0x12, 0x0A, 0x10, transport, 0x00, 0x01,
                           0x00, BYTE(bit ? 0x00 : 0x01), areaCode, 0x00, BYTE(address >> 8), BYTE(address), 0x00,
                           BYTE(bit ? 0x03 : 0x04), 0x00, bits};
    std::memcpy(out, head, sizeof head);
    std::memcpy(out + 35, data, size_t(dataLength));
    const int n = 35 + dataLength;
    out[n] = Fcs(out, n);
    out[n + 1] = kEnd;
    return n + 2;
}

int BuildFetch(BYTE* out)
{
    const BYTE fetch[kFetchLength] = {0x10, 0x02, 0x00, 0x5C, 0x5E, kEnd};
    std::memcpy(out, fetch, sizeof fetch);
    return kFetchLength;
}

FrameStatus ParseAck(const BYTE* bytes, int count)
{
    if (!bytes || count < 1)
        return FrameStatus::NeedMore;
    return bytes[0] == kAck ? FrameStatus::Complete : FrameStatus::NotAFrame;
}

ParsedReply ParseDataReply(const BYTE* bytes, int count, BYTE station, int expectedBytes)
{
    // A frame without a data item (the answer to a write, 24 bytes or fewer) is none.
    if (!bytes || count < kDataOffset)
        return ReplyOf(FrameStatus::NeedMore);
    const int length = bytes[1];
    if (bytes[0] != kStart || bytes[2] != bytes[1] || bytes[3] != kStart)
        return ReplyOf(FrameStatus::NotAFrame);
    if (count != length + 6)
        return ReplyOf(count < length + 6 ? FrameStatus::NeedMore : FrameStatus::BadLength);
    if (bytes[length + 5] != kEnd)
        return ReplyOf(FrameStatus::NotAFrame);
    if (bytes[5] != station)
        return ReplyOf(FrameStatus::ForeignStation);
    if (bytes[4 + length] != Fcs(bytes, 4 + length))
        return ReplyOf(FrameStatus::BadCheck);
    // Only a successful data item is the block's data, and only when it is the run the read
    // asked for: an error answer or a shorter run would otherwise pass as valid data.
    if (bytes[21] != kSuccess) {
        return ExceptionReply(bytes[21]);
    }
    const int byteCount = (bytes[23] * 256 + bytes[24]) / 8;
    if (bytes[22] != kDataItemBytes || byteCount <= 0 || kDataOffset + byteCount > count || byteCount != expectedBytes)
        return ReplyOf(FrameStatus::BadLength);
    return CompleteReply(bytes + kDataOffset, byteCount);
}

}  // namespace ppi
