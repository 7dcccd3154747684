#pragma once
// IEC 60870-5-104 frames (APDUs) as the controlling station builds and reads them. Every field
// is low octet first.
//
//   APCI        offset size  field
//                  0    1    start octet 0x68
//                  1    1    length L: the octets after it (4 to 253)
//                  2    4    control field:
//                              U format (L = 4): c, 00, 00, 00 with c one of the U functions
//                              S format (L = 4): 01, 00, N(R) x 2 (two octets)
//                              I format:         N(S) x 2 (two octets), N(R) x 2 (two octets)
//   ASDU (I format only)
//                  6    1    type identification
//                  7    1    variable structure qualifier: bit 7 SQ, bits 6-0 the object count
//                  8  1-2    cause of transmission, then (two-octet form) the originator 00
//                      1-2   common address of the ASDU
//                      2-3   information object address (the two low octets are read)
//                        e   information element(s): with SQ one address for consecutive
//                            elements, without it an address before every element
// The sizes of the three address fields are the station's settings (AsduSizes).
#include "devices/framing/FrameStatus.h"
#include "platform/base/Types.h"

#include <ctime>

namespace iec104 {

constexpr BYTE kStart = 0x68;
constexpr int kMinLength = 4;    // a control field alone
constexpr int kMaxLength = 253;  // the longest APDU after the length octet

enum UFunction : BYTE { kStartDtAct = 0x07, kStartDtCon = 0x0B, kTestFrAct = 0x43, kTestFrCon = 0x83 };

enum TypeId : BYTE {
    M_SP_NA_1 = 1,     // single point
    M_DP_NA_1 = 3,     // double point
    M_ME_NA_1 = 9,     // measured value, normalized, with quality
    M_ME_NC_1 = 13,    // measured value, short floating point, with quality
    M_IT_NA_1 = 15,    // integrated totals
    M_ME_ND_1 = 21,    // measured value, normalized, without quality
    M_SP_TB_1 = 30,    // single point with a seven-octet time tag
    M_DP_TB_1 = 31,    // double point with a seven-octet time tag
    C_IC_NA_1 = 100,   // (general) interrogation command
    C_CI_NA_1 = 101,   // counter interrogation command
    C_CS_NA_1 = 103,   // clock synchronisation command
};
constexpr BYTE kCauseActivation = 6;
constexpr BYTE kStationInterrogation = 0x14;  // QOI
constexpr BYTE kCounterRequest = 0x45;        // QCC

// The octets of the three address fields, as the frames are built with them: a stored value
// other than 2 (cause, common address) or 3 (object address) counts as the short form.
struct AsduSizes {
    int cause = 2;
    int commonAddress = 2;
    int objectAddress = 3;

    static AsduSizes From(int cause, int commonAddress, int objectAddress);
    // Octets from the start octet to the first object address.
    int ObjectsStart() const { return 8 + cause + commonAddress; }
};

// Octets of one information element of a type the station stores or confirms; 0 for others.
int ElementLength(int type);

int BuildUFrame(BYTE* out, BYTE function);
int BuildSFrame(BYTE* out, WORD receiveSequence);
// An I frame with one object at address 0: the type, the cause, the common address and the
// element. Answers its length.
int BuildCommand(BYTE* out, WORD sendSequence, WORD receiveSequence, BYTE type, BYTE cause, const AsduSizes& sizes,
                 WORD commonAddress, const BYTE* element, int elementLength);
// CP56Time2a of a local time: milliseconds (the second x 1000, two octets), minute, hour, day
// of month, month, year modulo 100. 7 octets.
int BuildCp56Time(BYTE* out, const std::tm& time);

// The position of the first start octet in bytes, or count.
int FindStart(const BYTE* bytes, int count);
// An APDU at the start of bytes (which begin with the start octet). Complete with frameLength
// (L + 2) set; NeedMore while it is incomplete; BadLength for a length octet no APDU has, or an
// I frame whose length disagrees with the number and size of its objects (a known type).
struct Apdu {
    FrameStatus status = FrameStatus::NeedMore;
    int frameLength = 0;
    bool iFormat = false;
};
Apdu ParseApdu(const BYTE* bytes, int count, const AsduSizes& sizes);
// For an I frame of a known type (length octet 5 or more, so that the type is there): 1 when its
// length octet agrees with its objects, 0 when not, -1 for a type whose layout is not known here.
int LengthAgrees(const BYTE* frame, int length, const AsduSizes& sizes);
// N(S) of an I frame.
WORD SendSequenceOf(const BYTE* frame);
// The common address of an I frame of frameLength octets, or -1 when the frame is too short.
int CommonAddressOf(const BYTE* frame, int frameLength, const AsduSizes& sizes);

// Walks the objects of an I frame of frameLength octets: visit(address, element) for each
// whole one, elementLength (above 0) octets per element. An object that would run past the
// frame ends the walk.
template <typename Visit>
void ForEachObject(const BYTE* frame, int frameLength, const AsduSizes& sizes, int elementLength, Visit visit)
{
    const int start = sizes.ObjectsStart();
    if (elementLength <= 0 || frameLength < 8 || frameLength < start)
        return;  // a type without a known element has nothing to walk
    const bool sequence = (frame[7] & 0x80) != 0;
    const int objects = frame[7] & 0x7F;
    auto address = [&](int at) { return frame[at] | frame[at + 1] << 8; };
    int p = start;
    if (sequence) {
        if (p + sizes.objectAddress > frameLength)
            return;
        const int a = address(p);
        p += sizes.objectAddress;
        for (int k = 0; k < objects && p + elementLength <= frameLength; ++k, p += elementLength)
            visit(a + k, frame + p);
        return;
    }
    for (int k = 0; k < objects && p + sizes.objectAddress + elementLength <= frameLength; ++k) {
        const int a = address(p);
        p += sizes.objectAddress;
        visit(a, frame + p);
        p += elementLength;
    }
}

}  // namespace iec104
