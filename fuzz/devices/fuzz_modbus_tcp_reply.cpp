// Modbus TCP replies, the vendor replies of the TCP device and the master's client frames,
// straight through the framing functions. Input: byte 0 picks the function and the data
// asked for; the rest is the reply.
#include "devices/framing/ModbusFrame.h"

#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > 8095)
        return 0;
    static const int functions[8] = {1, 2, 3, 4, 5, 0x41, 0x43, 20};
    const int function = functions[data[0] & 7];
    const int expected = (data[0] >> 3) == 31 ? -1 : (data[0] >> 3);
    std::vector<BYTE> reply(data + 1, data + size);
    const int n = int(reply.size());
    const BYTE* bytes = reply.empty() ? nullptr : reply.data();
    const ParsedReply replies[] = {
        modbus::ParseTcpReply(bytes, n, 1, function, expected),
        modbus::ParseTcpVendorReply(bytes, n, 1, function, function == 20 ? 5 : 3),
        modbus::ParseClientTcpReply(bytes, n, (data[0] & 1) ? 12 : 0),
    };
    for (const ParsedReply& r : replies)
        if (r.status == FrameStatus::Complete && r.dataLength > 0 &&
            (r.data < bytes || r.data + r.dataLength > bytes + n))
            __builtin_trap();
    return 0;
}
