// Replies of the FX, PPI, MEWTOCOL and Host Link controllers, straight through the framing
// functions. Input: byte 0 picks the protocol (bits 0-1) and the length asked for (bits 2-7);
// the rest is the reply.
#include "devices/framing/FxFrame.h"
#include "devices/framing/HostLinkFrame.h"
#include "devices/framing/MewtocolFrame.h"
#include "devices/framing/PpiFrame.h"

#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    // Lengths as a project file may hold them: the usual ones and some no request can carry.
    static const int lengths[16] = {1, 2, 3, 4, 8, 16, 20, 64, 100, 254, 255, 256, 300, 4000, 65536, 0};
    const int length = lengths[(data[0] >> 2) & 15];
    std::vector<BYTE> reply(data + 1, data + size);
    const int n = int(reply.size());
    const BYTE* bytes = reply.empty() ? nullptr : reply.data();
    BYTE out[256];
    ParsedReply r;
    size_t capacity = sizeof out;
    const BYTE* base = out;
    switch (data[0] & 3) {
    case 0: r = fx::ParseReadReply(bytes, n, length / 2, out); break;
    case 1:
        ppi::ParseAck(bytes, n);
        r = ppi::ParseDataReply(bytes, n, 2, length);
        base = bytes;
        capacity = reply.size();
        break;
    case 2: r = mewtocol::ParseReadReply(bytes, n, 1, length, out); break;
    default: r = hostlink::ParseReadReply(bytes, n, 0, (data[0] & 0x40) ? -1 : length, out); break;
    }
    if (r.status == FrameStatus::Complete && r.dataLength > 0 &&
        (r.data < base || r.data + r.dataLength > base + capacity))
        __builtin_trap();
    return 0;
}
