// Received octets of an IEC 60870-5-104 link, in pieces as the channel hands them over,
// reassembled as the controlling station does it, straight through the framing functions.
// Input: byte 0 picks the address sizes; then pieces, each a length octet and that many octets.
#include "devices/framing/Iec104Frame.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    // Sizes as a project file may hold them, sound or not.
    static const int sizes[8] = {1, 2, 3, 0, -100, 100, 2, 3};
    const iec104::AsduSizes asdu =
        iec104::AsduSizes::From(sizes[data[0] & 7], sizes[(data[0] >> 1) & 7], sizes[(data[0] >> 2) & 7]);
    std::vector<BYTE> held;
    size_t p = 1;
    while (p < size) {
        const size_t n = std::min<size_t>(data[p], size - p - 1);
        held.insert(held.end(), data + p + 1, data + p + 1 + n);
        p += 1 + n;
        for (;;) {
            held.erase(held.begin(), held.begin() + iec104::FindStart(held.data(), int(held.size())));
            // An exact-size copy, so that a read past the held octets is caught.
            const std::vector<BYTE> view(held);
            const iec104::Apdu a = iec104::ParseApdu(view.data(), int(view.size()), asdu);
            if (a.status == FrameStatus::NeedMore)
                break;
            if (a.status != FrameStatus::Complete) {
                held.erase(held.begin());
                continue;
            }
            if (a.frameLength < 6 || a.frameLength > int(view.size()))
                __builtin_trap();
            if (a.iFormat) {
                const std::vector<BYTE> frame(view.begin(), view.begin() + a.frameLength);
                iec104::CommonAddressOf(frame.data(), a.frameLength, asdu);
                iec104::SendSequenceOf(frame.data());
                const int element = iec104::ElementLength(frame[6]);
                iec104::ForEachObject(frame.data(), a.frameLength, asdu, element, [&](int, const BYTE* e) {
                    if (e < frame.data() || e + element > frame.data() + frame.size())
                        __builtin_trap();
                });
            }
            held.erase(held.begin(), held.begin() + a.frameLength);
        }
    }
    return 0;
}
