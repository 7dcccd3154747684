#pragma once
// The requests of a Modbus master, written once for every transport: each request builds its
// request unit with the framing functions (devices/framing/ModbusFrame.h), lets the transport
// carry it, checks the reply unit and decodes the values. Inside, every request answers one of
// the result codes below; Result is what a master answers its callers: the serial master its
// code, the TCP client 1 for success and 0 for failure.
#include "platform/base/Types.h"

#include <functional>
#include <type_traits>
#include <vector>

// Result codes of a transaction.
enum : WORD {
    MODBUS_OK = 0,
    MODBUS_TIMEOUT = 1,
    MODBUS_BAD_RESPONSE = 2,
    MODBUS_CRC_ERROR = 3,
    MODBUS_WRITE_ERROR = 8,
    MODBUS_READ_ERROR = 9,
    MODBUS_PORT_NOT_OPEN = 10,
    MODBUS_LOCK_TIMEOUT = 11,
    MODBUS_EXCEPTION = 0x8000,  // plus the device's exception code
};

template <typename Result>
class ModbusRequests {
public:
    virtual ~ModbusRequests() = default;

    // values receive count elements, 0 or 1 each (the array grows to count).
    Result ReadCoilStatus(BYTE slave, WORD address, WORD count, std::vector<BYTE>& values);
    Result ReadInputStatus(BYTE slave, WORD address, WORD count, std::vector<BYTE>& values);
    // The signed forms set the elements beyond count to 0.
    Result ReadHoldingRegisters(BYTE slave, WORD address, WORD count, std::vector<WORD>& values);
    Result ReadHoldingRegisters(BYTE slave, WORD address, WORD count, std::vector<SHORT>& values);
    Result ReadInputRegisters(BYTE slave, WORD address, WORD count, std::vector<WORD>& values);
    Result ReadInputRegisters(BYTE slave, WORD address, WORD count, std::vector<SHORT>& values);
    // count values of two (floats) or four (doubles) registers each; without swap the first
    // register holds the lowest-order word, with swap the highest. Elements beyond count are 0.
    Result ReadHoldingFloats(BYTE slave, WORD address, WORD count, std::vector<float>& values, BOOL swap);
    Result ReadInputFloats(BYTE slave, WORD address, WORD count, std::vector<float>& values, BOOL swap);
    Result ReadHoldingDoubles(BYTE slave, WORD address, WORD count, std::vector<double>& values, BOOL swap);
    Result ReadInputDoubles(BYTE slave, WORD address, WORD count, std::vector<double>& values, BOOL swap);
    // On when state is exactly 1.
    Result ForceSingleCoil(BYTE slave, WORD address, int state);
    Result PresetSingleRegister(BYTE slave, WORD address, WORD value);
    Result PresetSingleRegister(BYTE slave, WORD address, SHORT value);
    Result PresetMultipleRegisters(BYTE slave, WORD address, WORD count, const std::vector<WORD>& values);
    Result PresetMultipleRegisters(BYTE slave, WORD address, WORD count, const std::vector<SHORT>& values);
    Result PresetFloats(BYTE slave, WORD address, WORD count, const std::vector<float>& values, BOOL swap);
    Result PresetDoubles(BYTE slave, WORD address, WORD count, const std::vector<double>& values, BOOL swap);
    Result PresetFloat(BYTE slave, WORD address, float value, BOOL swap);
    Result PresetDouble(BYTE slave, WORD address, double value, BOOL swap);

protected:
    // Whether a transacted reply unit is the right one; decodes it into the caller's values.
    using ReplyCheck = std::function<bool(const std::vector<BYTE>& reply)>;

    // One request on the transport: its attempts, and the result code of the last one.
    // expectedReply is the length of the reply unit the request asks for.
    virtual WORD Request(std::vector<BYTE>& request, WORD expectedReply, const ReplyCheck& check) = 0;
    // A failed read leaves the caller's values as they were (else they read 0).
    virtual bool KeepsValuesOnFailure() const = 0;
    // The most registers one write carries; a longer one is not sent.
    virtual WORD MaxWriteRegisters() const { return 0xFFFF; }
    // The serial master answers the code itself, the TCP client 1 or 0.
    static Result Answer(WORD code)
    {
        if constexpr (std::is_same_v<Result, WORD>)
            return code;
        else
            return code == MODBUS_OK ? 1 : 0;
    }

    WORD ReadBits(BYTE function, BYTE slave, WORD address, WORD count, std::vector<BYTE>& values);
    WORD ReadRegisters(BYTE function, BYTE slave, WORD address, WORD count, std::vector<WORD>& values);
    WORD WriteEcho(std::vector<BYTE>& request);

private:
    WORD ReadSigned(BYTE function, BYTE slave, WORD address, WORD count, std::vector<SHORT>& values);
    template <typename T, int Regs>
    WORD ReadValues(BYTE function, BYTE slave, WORD address, WORD count, std::vector<T>& values, BOOL swap);
    WORD WriteRegisters(BYTE slave, WORD address, WORD count, const std::vector<WORD>& values);
};

extern template class ModbusRequests<WORD>;
extern template class ModbusRequests<int>;
