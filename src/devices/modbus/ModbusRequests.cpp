/*
 * Implements the reads and writes of a Modbus master once for both result types. A public method
 * picks the function code and calls a shared helper, which builds the request unit and passes it
 * to the transport's Request together with a check. For reads the check also decodes the reply;
 * for writes it compares the echo. Helpers work in result codes, and Answer converts the code at
 * the end. Floats and doubles are carried as groups of 16-bit registers and are converted outside
 * the transport.
 */
#include "devices/modbus/ModbusRequests.h"

#include "devices/framing/ModbusFrame.h"
#include "devices/modbus/RegisterWords.h"

#include <algorithm>

using namespace modbus_words;

namespace {

// Callers keep the result in a named variable, because Request takes the unit by non-const
// reference and a transport may change it.
std::vector<BYTE> ReadRequest(BYTE slave, BYTE function, WORD address, WORD count)
{
    std::vector<BYTE> request(modbus::kFieldsLength);
    modbus::BuildRead(request.data(), slave, function, address, count);
    return request;
}

}  // namespace

// The reply unit is slave, function and byte count, then the data: 10 coils come in 2 data bytes,
// so 5 bytes are expected.
template <typename Result>
WORD ModbusRequests<Result>::ReadBits(BYTE function, BYTE slave, WORD address, WORD count, std::vector<BYTE>& values)
{
    std::vector<BYTE> request = ReadRequest(slave, function, address, count);
    const int data = modbus::ReplyDataBytes(function, count);
    return Request(request, WORD(3 + data), [&](const std::vector<BYTE>& r) {
        // The values are touched only once the reply has proved complete for this slave, function
        // and data length. Otherwise the refusal becomes code 2 and the caller's array stays as it
        // was.
        const ParsedReply reply = modbus::ParseMasterReply(r.data(), int(r.size()), slave, function, data);
        if (!reply.IsComplete())
            return false;
        modbus::UnpackBits(reply.data, count, values);
        return true;
    });
}

// Each register takes two data bytes, so 4 registers make a reply unit of 3 + 8 = 11 bytes.
// ReadSigned and ReadValues are built on this, so the reply check is the same for all register
// types.
template <typename Result>
WORD ModbusRequests<Result>::ReadRegisters(BYTE function, BYTE slave, WORD address, WORD count,
                                           std::vector<WORD>& values)
{
    std::vector<BYTE> request = ReadRequest(slave, function, address, count);
    const int data = modbus::ReplyDataBytes(function, count);
    return Request(request, WORD(3 + data), [&](const std::vector<BYTE>& r) {
        const ParsedReply reply = modbus::ParseMasterReply(r.data(), int(r.size()), slave, function, data);
        if (!reply.IsComplete())
            return false;
        modbus::UnpackRegisters(reply.data, count, values);
        return true;
    });
}

// A device confirms a write by repeating the leading fields of the request, so only these are
// compared; the data behind them in a multiple write is not echoed. The request must hold at least
// kFieldsLength bytes.
template <typename Result>
WORD ModbusRequests<Result>::WriteEcho(std::vector<BYTE>& request)
{
    // The request may grow by its transport's check; what the echo repeats is taken first.
    const std::vector<BYTE> sent(request.begin(), request.begin() + modbus::kFieldsLength);
    return Request(request, WORD(modbus::kFieldsLength), [&](const std::vector<BYTE>& r) {
        return modbus::ParseEchoReply(r.data(), int(r.size()), sent.data(), modbus::kFieldsLength) ==
               FrameStatus::Complete;
    });
}

template <typename Result>
WORD ModbusRequests<Result>::ReadSigned(BYTE function, BYTE slave, WORD address, WORD count,
                                        std::vector<SHORT>& values)
{
    // Starts as zeros and is filled only by a complete reply, so after a failure that is not
    // returned early the loop below writes zeros.
    std::vector<WORD> words(count);
    const WORD code = ReadRegisters(function, slave, address, count, words);
    if (code != MODBUS_OK && KeepsValuesOnFailure())
        return code;
    // The array grows to count but does not shrink. With count 3 and five elements, elements 3 and
    // 4 are set to 0.
    values.resize(std::max<size_t>(values.size(), count));
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = i < count && i < words.size() ? SHORT(words[i]) : SHORT(0);
    return code;
}

// Regs is the number of registers in one value: 2 for float, 4 for double. Three floats therefore
// ask for 6 registers, and value i starts at word i * Regs.
template <typename Result>
template <typename T, int Regs>
WORD ModbusRequests<Result>::ReadValues(BYTE function, BYTE slave, WORD address, WORD count, std::vector<T>& values,
                                        BOOL swap)
{
    std::vector<WORD> words(size_t(count) * Regs);
    const WORD code = ReadRegisters(function, slave, address, WORD(count * Regs), words);
    // A transport that keeps values returns before the array is resized or written. For the others
    // a failure code sets every element to 0, unless Request threw and this point is not reached.
    if (code != MODBUS_OK && KeepsValuesOnFailure())
        return code;
    values.resize(std::max<size_t>(values.size(), count));
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = i < count && code == MODBUS_OK ? FromRegisters<T, Regs>(&words[i * Regs], swap) : T(0);
    return code;
}

template <typename Result>
WORD ModbusRequests<Result>::WriteRegisters(BYTE slave, WORD address, WORD count, const std::vector<WORD>& values)
{
    // The TCP client's limit is 123 registers: 7 + 246 bytes and the CRC make 255, while 124 would
    // make 257 and exceed the 256 that its SendFrame accepts. The default limit of 0xFFFF cannot
    // be exceeded by a WORD.
    if (count > MaxWriteRegisters())
        return MODBUS_WRITE_ERROR;
    // Seven bytes stand before the data: slave, function, address, register count and byte count.
    // Three registers make a request of 13 bytes.
    std::vector<BYTE> request(size_t(7) + 2 * size_t(count));
    modbus::BuildWriteRegisters(request.data(), slave, address, count, values.data(), int(values.size()));
    return WriteEcho(request);
}

template <typename Result>
Result ModbusRequests<Result>::ReadCoilStatus(BYTE slave, WORD address, WORD count, std::vector<BYTE>& values)
{
    return Answer(ReadBits(modbus::kReadCoils, slave, address, count, values));
}

template <typename Result>
Result ModbusRequests<Result>::ReadInputStatus(BYTE slave, WORD address, WORD count, std::vector<BYTE>& values)
{
    return Answer(ReadBits(modbus::kReadDiscreteInputs, slave, address, count, values));
}

template <typename Result>
Result ModbusRequests<Result>::ReadHoldingRegisters(BYTE slave, WORD address, WORD count, std::vector<WORD>& values)
{
    return Answer(ReadRegisters(modbus::kReadHoldingRegisters, slave, address, count, values));
}

// The element type of the caller's array selects this overload. The register bits are
// reinterpreted, so 65535 is read as -1.
template <typename Result>
Result ModbusRequests<Result>::ReadHoldingRegisters(BYTE slave, WORD address, WORD count, std::vector<SHORT>& values)
{
    return Answer(ReadSigned(modbus::kReadHoldingRegisters, slave, address, count, values));
}

template <typename Result>
Result ModbusRequests<Result>::ReadInputRegisters(BYTE slave, WORD address, WORD count, std::vector<WORD>& values)
{
    return Answer(ReadRegisters(modbus::kReadInputRegisters, slave, address, count, values));
}

template <typename Result>
Result ModbusRequests<Result>::ReadInputRegisters(BYTE slave, WORD address, WORD count, std::vector<SHORT>& values)
{
    return Answer(ReadSigned(modbus::kReadInputRegisters, slave, address, count, values));
}

// count is in floats, not registers; ReadValues doubles it for the request.
template <typename Result>
Result ModbusRequests<Result>::ReadHoldingFloats(BYTE slave, WORD address, WORD count, std::vector<float>& values,
                                                 BOOL swap)
{
    return Answer(ReadValues<float, 2>(modbus::kReadHoldingRegisters, slave, address, count, values, swap));
}

template <typename Result>
Result ModbusRequests<Result>::ReadInputFloats(BYTE slave, WORD address, WORD count, std::vector<float>& values,
                                               BOOL swap)
{
    return Answer(ReadValues<float, 2>(modbus::kReadInputRegisters, slave, address, count, values, swap));
}

template <typename Result>
Result ModbusRequests<Result>::ReadHoldingDoubles(BYTE slave, WORD address, WORD count, std::vector<double>& values,
                                                  BOOL swap)
{
    return Answer(ReadValues<double, 4>(modbus::kReadHoldingRegisters, slave, address, count, values, swap));
}

template <typename Result>
Result ModbusRequests<Result>::ReadInputDoubles(BYTE slave, WORD address, WORD count, std::vector<double>& values,
                                                BOOL swap)
{
    return Answer(ReadValues<double, 4>(modbus::kReadInputRegisters, slave, address, count, values, swap));
}

// The coil's state is among the echoed fields, so a reply that repeats the other state is refused
// with code 2.
template <typename Result>
Result ModbusRequests<Result>::ForceSingleCoil(BYTE slave, WORD address, int state)
{
    std::vector<BYTE> request(modbus::kFieldsLength);
    modbus::BuildWriteCoil(request.data(), slave, address, state == 1);
    return Answer(WriteEcho(request));
}

template <typename Result>
Result ModbusRequests<Result>::PresetSingleRegister(BYTE slave, WORD address, WORD value)
{
    std::vector<BYTE> request(modbus::kFieldsLength);
    modbus::BuildWriteRegister(request.data(), slave, address, value);
    return Answer(WriteEcho(request));
}

// The cast selects the WORD overload; without it the method would call itself. -2 goes out as
// 65534.
template <typename Result>
Result ModbusRequests<Result>::PresetSingleRegister(BYTE slave, WORD address, SHORT value)
{
    return PresetSingleRegister(slave, address, WORD(value));
}

template <typename Result>
Result ModbusRequests<Result>::PresetMultipleRegisters(BYTE slave, WORD address, WORD count,
                                                       const std::vector<WORD>& values)
{
    return Answer(WriteRegisters(slave, address, count, values));
}

template <typename Result>
Result ModbusRequests<Result>::PresetMultipleRegisters(BYTE slave, WORD address, WORD count,
                                                       const std::vector<SHORT>& values)
{
    // Copying into WORD elements wraps negative numbers modulo 65536: -1 is sent as 65535, which
    // the signed reads turn back into -1.
    return Answer(WriteRegisters(slave, address, count, std::vector<WORD>(values.begin(), values.end())));
}

// count is in floats and the limit in registers, so the TCP client can write 61 floats at once
// (122 registers), while 62 need 124 and are refused unsent.
template <typename Result>
Result ModbusRequests<Result>::PresetFloats(BYTE slave, WORD address, WORD count, const std::vector<float>& values,
                                            BOOL swap)
{
    return Answer(WriteRegisters(slave, address, WORD(count * 2), PackRegisters<float, 2>(count, values, swap)));
}

// With four registers to a double, the TCP client's limit allows 30 at once (120 registers); 31
// would need 124.
template <typename Result>
Result ModbusRequests<Result>::PresetDoubles(BYTE slave, WORD address, WORD count, const std::vector<double>& values,
                                             BOOL swap)
{
    return Answer(WriteRegisters(slave, address, WORD(count * 4), PackRegisters<double, 4>(count, values, swap)));
}

// A single value goes out as a multiple-register write of two registers, so both halves travel in
// one request.
template <typename Result>
Result ModbusRequests<Result>::PresetFloat(BYTE slave, WORD address, float value, BOOL swap)
{
    return PresetFloats(slave, address, 1, std::vector<float>{value}, swap);
}

template <typename Result>
Result ModbusRequests<Result>::PresetDouble(BYTE slave, WORD address, double value, BOOL swap)
{
    return PresetDoubles(slave, address, 1, std::vector<double>{value}, swap);
}

// The template bodies are visible only here, so the two result types in use are instantiated here,
// matching the extern declarations in the header. Another result type needs a line in both places,
// or its users fail to link.
template class ModbusRequests<WORD>;
template class ModbusRequests<int>;
