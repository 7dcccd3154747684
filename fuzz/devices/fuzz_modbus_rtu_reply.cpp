// Modbus RTU and ASCII replies, and the serial master's transaction checks, straight through
// the framing functions. Input: byte 0 picks the function and the data asked for, byte 1 the
// slave; the rest is the reply.
#include "devices/framing/ModbusFrame.h"

#include <cstdint>
#include <vector>

namespace {

// A Complete reply's data lie inside the bytes it was parsed from.
void Within(const ParsedReply& r, const BYTE* begin, size_t size)
{
    if (r.status != FrameStatus::Complete || r.dataLength == 0)
        return;
    if (r.dataLength < 0 || r.data < begin || r.data + r.dataLength > begin + size)
        __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2 || size > 8095)
        return 0;
    static const int functions[8] = {1, 2, 3, 4, 5, 6, 16, 0x41};
    const int function = functions[data[0] & 7];
    const int expected = (data[0] >> 3) == 31 ? -1 : (data[0] >> 3);
    const BYTE slave = data[1];
    // An exact-size copy, so that a read past the reply is caught.
    std::vector<BYTE> reply(data + 2, data + size);
    const int n = int(reply.size());
    const BYTE* bytes = reply.empty() ? nullptr : reply.data();
    Within(modbus::ParseRtuReply(bytes, n, slave, function, expected), bytes, reply.size());
    Within(modbus::ParseReplyUnit(bytes, n, slave, function, expected), bytes, reply.size());
    Within(modbus::ParseMasterReply(bytes, n, slave, function, expected < 0 ? 0 : expected), bytes, reply.size());
    std::vector<BYTE> scratch(size_t(n / 2 + 1));
    const ParsedReply ascii = modbus::ParseAsciiReply(bytes, n, slave, function, expected, scratch.data());
    Within(ascii, scratch.data(), scratch.size());
    if (n >= 6)
        modbus::ParseEchoReply(bytes, n, bytes, 6);
    // The serial master's view of the same bytes, in a receive buffer of its own size.
    int length = 0, code = 0;
    modbus::CheckRtuTransaction(bytes, n, n, expected < 0 ? 0 : expected, length, code);
    if (length < 0 || length > n)
        __builtin_trap();
    modbus::CheckAsciiTransaction(bytes, n, code);
    std::vector<BYTE> unit(size_t(n / 2 + 1));
    modbus::DecodeAsciiUnit(bytes, n, unit.data(), int(unit.size()));
    return 0;
}
