// Received octets of an IEC 60870-5-104 link, in pieces as the channel hands them over.
// Input: byte 0 picks the address sizes and the block lengths; then pieces, each a length
// octet and that many octets.
#include "devices/drivers/CHMIIec104Device.h"

#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    CHMIIec104Device device;
    // Sizes as a project file may hold them, sound or not.
    static const int sizes[8] = {1, 2, 3, 0, -100, 100, 2, 3};
    device.m_nCotSize = sizes[data[0] & 7];
    device.m_nCaSize = sizes[(data[0] >> 1) & 7];
    device.m_nIoaSize = sizes[(data[0] >> 2) & 7];
    for (const char* area : {"YC", "YX", "DD"}) {
        auto b = std::make_unique<CHMIDataBlock>();
        b->m_strArea = area;
        b->m_nLength = (data[0] >> 3) * 64 + 1;
        device.AddBlock(std::move(b));
    }
    size_t p = 1;
    BYTE tx[CDevice::kMaxFrame];
    while (p < size) {
        const size_t n = std::min<size_t>(data[p], size - p - 1);
        std::vector<BYTE> piece(data + p + 1, data + p + 1 + n);
        device.ParseResponse(piece.data(), int(piece.size()));
        if (device.m_nRxCount < 0 || device.m_nRxCount >= CHMIIec104Device::kRxSize)
            __builtin_trap();
        int length = 0;
        BOOL expect = TRUE, keep = FALSE;
        device.BuildRequest(tx, length, expect, keep);
        p += 1 + n;
    }
    return 0;
}
