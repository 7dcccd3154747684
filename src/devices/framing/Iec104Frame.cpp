#include "devices/framing/Iec104Frame.h"

#include <cstring>

namespace iec104 {

AsduSizes AsduSizes::From(int cause, int commonAddress, int objectAddress)
{
    AsduSizes s;
    s.cause = cause == 2 ? 2 : 1;
    s.commonAddress = commonAddress == 2 ? 2 : 1;
    s.objectAddress = objectAddress == 3 ? 3 : 2;
    return s;
}

int ElementLength(int type)
{
    switch (type) {
    case M_SP_NA_1:
    case M_DP_NA_1:
    case C_IC_NA_1:
    case C_CI_NA_1: return 1;
    case M_ME_ND_1: return 2;
    case M_ME_NA_1: return 3;
    case M_ME_NC_1:
    case M_IT_NA_1: return 5;
    case C_CS_NA_1: return 7;
    case M_SP_TB_1:
    case M_DP_TB_1: return 8;
    default: return 0;
    }
}

int BuildUFrame(BYTE* out, BYTE function)
{
    const BYTE frame[6] = {kStart, 0x04, function, 0x00, 0x00, 0x00};
    std::memcpy(out, frame, sizeof frame);
    return 6;
}

int BuildSFrame(BYTE* out, WORD receiveSequence)
{
    const BYTE frame[6] = {kStart, 0x04, 0x01, 0x00, BYTE((receiveSequence & 0x7F) << 1), BYTE(receiveSequence >> 7)};
    std::memcpy(out, frame, sizeof frame);
    return 6;
}

int BuildCommand(BYTE* out, WORD sendSequence, WORD receiveSequence, BYTE type, BYTE cause, const AsduSizes& sizes,
                 WORD commonAddress, const BYTE* element, int elementLength)
{
    int n = 0;
    out[n++] = kStart;
    out[n++] = 0;  // the length, filled in below
    out[n++] = BYTE((sendSequence & 0x7F) << 1);
    out[n++] = BYTE(sendSequence >> 7);
    out[n++] = BYTE((receiveSequence & 0x7F) << 1);
    out[n++] = BYTE(receiveSequence >> 7);
    out[n++] = type;
    out[n++] = 0x01;  // one object, no sequence
    out[n++] = cause;
    if (sizes.cause == 2)
        out[n++] = 0x00;  // originator address
    out[n++] = BYTE(commonAddress);
    if (sizes.commonAddress == 2)
        out[n++] = BYTE(commonAddress >> 8);
    for (int i = 0; i < sizes.objectAddress; ++i)
        out[n++] = 0x00;
    std::memcpy(out + n, element, size_t(elementLength));
    n += elementLength;
    out[1] = BYTE(n - 2);
    return n;
}

int BuildCp56Time(BYTE* out, const std::tm& time)
{
    const int ms = time.tm_sec * 1000;
    const BYTE t[7] = {BYTE(ms & 0xFF),     BYTE(ms >> 8),          BYTE(time.tm_min),       BYTE(time.tm_hour),
                       BYTE(time.tm_mday), BYTE(time.tm_mon + 1), BYTE(time.tm_year % 100)};
    std::memcpy(out, t, sizeof t);
    return 7;
}

int FindStart(const BYTE* bytes, int count)
{
    int skip = 0;
    while (skip < count && bytes[skip] != kStart)
        ++skip;
    return skip;
}

int LengthAgrees(const BYTE* frame, int length, const AsduSizes& sizes)
{
    const int element = ElementLength(frame[6]);
    if (element == 0)
        return -1;
    // A frame of a known type that ends before its qualifier octet cannot agree.
    if (length < 6)
        return 0;
    const int objects = frame[7] & 0x7F;
    const bool sequence = (frame[7] & 0x80) != 0;
    const int body = objects == 0 ? 0
                     : sequence  ? sizes.objectAddress + objects * element
                                 : objects * (sizes.objectAddress + element);
    return length == 4 + 2 + sizes.cause + sizes.commonAddress + body ? 1 : 0;
}

Apdu ParseApdu(const BYTE* bytes, int count, const AsduSizes& sizes)
{
    Apdu a;
    if (count < 2)
        return a;
    if (bytes[0] != kStart) {
        a.status = FrameStatus::NotAFrame;
        return a;
    }
    const int length = bytes[1];
    // A length octet no APDU can have is a corrupt one: the caller looks for the next start
    // octet instead of waiting for octets that belong to the frames behind it.
    if (length < kMinLength || length > kMaxLength) {
        a.status = FrameStatus::BadLength;
        return a;
    }
    if (length > count - 2)
        return a;  // incomplete: more must come
    if (length > kMinLength && LengthAgrees(bytes, length, sizes) == 0) {
        a.status = FrameStatus::BadLength;
        return a;
    }
    a.status = FrameStatus::Complete;
    a.frameLength = length + 2;
    a.iFormat = length > kMinLength;
    return a;
}

WORD SendSequenceOf(const BYTE* frame)
{
    return WORD((frame[2] | frame[3] << 8) >> 1);
}

int CommonAddressOf(const BYTE* frame, int frameLength, const AsduSizes& sizes)
{
    const int at = 8 + sizes.cause;
    if (frameLength < at + sizes.commonAddress)
        return -1;
    return sizes.commonAddress == 2 ? frame[at] | frame[at + 1] << 8 : frame[at];
}

}  // namespace iec104
