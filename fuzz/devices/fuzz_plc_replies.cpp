// Replies of the FX, PPI, Panasonic and Omron devices after a read of their own.
// Input: byte 0 picks the device (bits 0-1), the area (bits 2-3) and the block length
// (bits 4-7); then replies, each a length octet and that many octets.
#include "devices/drivers/CHMIFXDevice.h"
#include "devices/drivers/CHMIOmronPlcDevice.h"
#include "devices/drivers/CHMIPPIDevice.h"
#include "devices/drivers/CHMIPanasonicDevice.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    std::unique_ptr<CDevice> device;
    static const char* areas[4][4] = {{"D", "X", "M", "T"}, {"V", "Q", "AQ", "I"}, {"R", "D", "X", "Y"},
                                      {"DM", "IR", "DM", "IR"}};
    switch (data[0] & 3) {
    case 0: device = std::make_unique<CHMIFXDevice>(); break;
    case 1: device = std::make_unique<CHMIPPIDevice>(); break;
    case 2: device = std::make_unique<CHMIPanasonicDevice>(); break;
    default: device = std::make_unique<CHMIOmronPlcDevice>(); break;
    }
    auto block = std::make_unique<CHMIDataBlock>();
    block->m_strArea = areas[data[0] & 3][(data[0] >> 2) & 3];
    // Lengths from a project file: the usual ones and some no request can carry.
    static const int lengths[16] = {1, 2, 3, 4, 8, 16, 20, 64, 100, 254, 255, 256, 300, 4000, 65536, 0};
    block->m_nLength = lengths[data[0] >> 4];
    device->AddBlock(std::move(block));
    BYTE tx[CDevice::kMaxFrame];
    size_t p = 1;
    while (p < size) {
        int length = 0;
        BOOL expect = TRUE, keep = FALSE;
        device->BuildRequest(tx, length, expect, keep);
        const size_t n = std::min<size_t>(data[p], size - p - 1);
        std::vector<BYTE> reply(data + p + 1, data + p + 1 + n);
        device->ParseResponse(reply.empty() ? nullptr : reply.data(), int(reply.size()));
        p += 1 + n;
    }
    return 0;
}
