// Modbus TCP replies to each kind of read the TCP device makes.
// Input: byte 0 picks the block's area and length; the rest is the reply.
#include "devices/drivers/CHMIModbusTCPDevice.h"
#include "devices/framing/ModbusFrame.h"

#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > 8095)
        return 0;
    static const char* areas[] = {"Coil Status",      "Input Status",     "Holding Register", "Input Registers",
                                  "Extend Register1", "Extend Register2", "File Record",      "Holding Register"};
    CHMIModbusTCPDevice device;
    auto block = std::make_unique<CHMIDataBlock>();
    block->m_strName = "Recipe_3";
    block->m_strArea = areas[data[0] & 7];
    block->m_nLength = (data[0] >> 3) + 1;
    device.AddBlock(std::move(block));
    BYTE tx[CDevice::kMaxFrame];
    int length = 0;
    BOOL expect = TRUE, keep = FALSE;
    device.BuildRequest(tx, length, expect, keep);
    std::vector<BYTE> reply(data + 1, data + size);
    device.ParseResponse(reply.data(), int(reply.size()));
    modbus::ParseTcpReply(reply.data(), int(reply.size()), 1, 3, -1);
    return 0;
}
