#include "devices/drivers/ModbusWrites.h"

#include "devices/core/DataFormat.h"
#include "devices/framing/ModbusFrame.h"

namespace modbus {

int AreaFunction(const CString& area)
{
    if (area == "Coil Status")
        return kReadCoils;
    if (area == "Input Status")
        return kReadDiscreteInputs;
    if (area == "Holding Register")
        return kReadHoldingRegisters;
    if (area == "Input Registers")
        return kReadInputRegisters;
    return 0;
}

int WordWriteRegisters(int raw, const CString& dataType, WORD regs[2])
{
    BYTE bytes[4];
    int width = 0;
    if (!EncodeRaw(double(raw), dataType, bytes, width)) {
        regs[0] = WORD(raw);
        return 1;
    }
    if (width == 4) {
        regs[0] = WORD(bytes[0] << 8 | bytes[1]);
        regs[1] = WORD(bytes[2] << 8 | bytes[3]);
        return 2;
    }
    regs[0] = width == 2 ? WORD(bytes[0] << 8 | bytes[1]) : WORD(bytes[0]);
    return 1;
}

int BuildCommandUnit(const CHMIWriteCommand& command, BYTE slave, BYTE* out, int& function)
{
    const WORD address = WORD(command.m_nAddress);
    function = 0;
    if (command.m_nKind == 0) {
        function = kWriteSingleCoil;
        return BuildWriteCoil(out, slave, address, command.m_byBit != 0);
    }
    if (command.m_nKind != 1)
        return 0;
    WORD regs[2];
    int count = 0;
    if (command.m_strDataType.Find("double") >= 0) {
        BYTE bytes[4];
        EncodeFloat(command.m_fValue, command.m_strDataType, bytes);
        regs[0] = WORD(bytes[0] << 8 | bytes[1]);
        regs[1] = WORD(bytes[2] << 8 | bytes[3]);
        count = 2;
    } else {
        // The registers carry the bytes the variable's format reads back, so a 32-bit value
        // goes out whole in two registers instead of being cut to its low word.
        count = WordWriteRegisters(command.m_nWord, command.m_strDataType, regs);
    }
    if (count == 2) {
        function = kWriteMultipleRegisters;
        return BuildWriteRegisters(out, slave, address, 2, regs, 2);
    }
    function = kWriteSingleRegister;
    return BuildWriteRegister(out, slave, address, regs[0]);
}

}  // namespace modbus
