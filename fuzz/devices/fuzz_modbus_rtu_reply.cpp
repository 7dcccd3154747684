// RTU and ASCII replies as a device receives them after a request of its own.
// Input: byte 0 picks the block's area and length, byte 1 the driver's framing; the rest is
// the reply.
#include "devices/drivers/CHMIModbusRtuDevice.h"
#include "devices/framing/ModbusFrame.h"

#include <cstdint>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2 || size > 8095)
        return 0;
    static const char* areas[] = {"Coil Status", "Input Status", "Holding Register", "Input Registers"};
    CHMIModbusRtuDevice device;
    device.m_strTypeName = (data[1] & 1) ? "Modbus_ASCII" : "Modbus_RTU";
    auto block = std::make_unique<CHMIDataBlock>();
    block->m_strArea = areas[data[0] & 3];
    block->m_nLength = (data[0] >> 2) + 1;
    CHMIDataBlock* b = device.AddBlock(std::move(block));
    BYTE tx[CDevice::kMaxFrame];
    int length = 0;
    BOOL expect = TRUE, keep = FALSE;
    device.BuildRequest(tx, length, expect, keep);
    // An exact-size copy, so that a read past the reply is caught.
    std::vector<BYTE> reply(data + 2, data + size);
    device.ParseResponse(reply.data(), int(reply.size()));
    if (b->IsValid() && reply.size() < 5)
        __builtin_trap();
    modbus::ParseRtuReply(reply.data(), int(reply.size()), 1, data[0] & 0x7F, -1);
    BYTE out[8095];
    int n = 0;
    modbus::AsciiUnwrap(reply.data(), int(reply.size()), out, n);
    return 0;
}
