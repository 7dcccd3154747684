#include "devices/drivers/CHMIModbusRtuDevice.h"

#include "devices/framing/CHMIModbusCrc.h"
#include "devices/framing/AsciiHex.h"
#include "devices/framing/ModbusFrame.h"

#include <algorithm>

IMPLEMENT_SERIAL(CHMIModbusRtuDevice, CDevice, 0)

CHMIModbusRtuDevice::CHMIModbusRtuDevice()
{
    m_areas = {"Coil Status", "Input Status", "Holding Register", "Input Registers"};
}

BOOL CHMIModbusRtuDevice::NextBlock()
{
    return NextBlockAfterWrite(m_bAfterWrite, m_strLastWriteBlock);
}

BOOL CHMIModbusRtuDevice::IsAsciiFraming() const
{
    return m_strTypeName == "Modbus_ASCII";
}

BOOL CHMIModbusRtuDevice::BuildRequest(BYTE* txBuffer, int& txLength, BOOL& expectReply, BOOL& keepDevice)
{
    const BOOL built = BuildRtuRequest(txBuffer, txLength, expectReply, keepDevice);
    if (built && txLength > 2 && IsAsciiFraming()) {
        // The same request in ASCII: the CRC gives way to the LRC.
        BYTE pdu[16];
        const int n = std::min(txLength - 2, int(sizeof pdu));
        std::copy(txBuffer, txBuffer + n, pdu);
        txLength = modbus::AsciiWrap(pdu, n, txBuffer);
    }
    return built;
}

BOOL CHMIModbusRtuDevice::BuildRtuRequest(BYTE* txBuffer, int& txLength, BOOL& expectReply, BOOL& keepDevice)
{
    if (!NextBlock())
        return FALSE;
    if (!m_writeQueue.empty()) {
        BuildWrite(txBuffer, txLength);
        keepDevice = TRUE;
        return TRUE;
    }
    const int function = modbus::AreaFunction(m_pCurBlock->m_strArea);
    if (function == 0) {
        txLength = 0;
        return FALSE;
    }
    const int quantity = modbus::ReadQuantity(function, m_pCurBlock->m_nLength);
    txLength = modbus::BuildRtuRead(txBuffer, BYTE(m_nStation), BYTE(function), WORD(m_pCurBlock->m_nStart),
                                    WORD(quantity));
    m_nLastFunction = function;
    return TRUE;
}

void CHMIModbusRtuDevice::BuildWrite(BYTE* txBuffer, int& txLength)
{
    std::unique_ptr<CHMIWriteCommand> command = std::move(m_writeQueue.front());
    m_writeQueue.pop_front();
    m_bAfterWrite = 1;
    m_strLastWriteBlock = command->m_strBlock;
    txLength = 0;
    const BYTE slave = BYTE(m_nStation);
    const WORD address = WORD(command->m_nAddress);
    if (command->m_nKind == 0) {
        txLength = modbus::BuildRtuWriteCoil(txBuffer, slave, address, command->m_byBit != 0);
        m_nLastFunction = 5;
    } else if (command->m_nKind == 1 && command->m_strDataType.Find("double") >= 0) {
        txLength = modbus::BuildRtuWriteFloat(txBuffer, slave, address, command->m_fValue, command->m_strDataType);
        m_nLastFunction = 16;
    } else if (command->m_nKind == 1) {
        WORD regs[2];
        if (modbus::WordWriteRegisters(command->m_nWord, command->m_strDataType, regs) == 2) {
            txLength = modbus::BuildRtuWriteRegisters2(txBuffer, slave, address, regs);
            m_nLastFunction = 16;
        } else {
            txLength = modbus::BuildRtuWriteRegister(txBuffer, slave, address, regs[0]);
            m_nLastFunction = 6;
        }
    }
}

void CHMIModbusRtuDevice::ParseResponse(const BYTE* bytes, int count)
{
    if (!m_pCurBlock || m_nLastFunction == 5 || m_nLastFunction == 6 || m_nLastFunction == 16)
        return;
    const int quantity = modbus::ReadQuantity(m_nLastFunction, m_pCurBlock->m_nLength);
    const int expected = modbus::ReplyDataBytes(m_nLastFunction, quantity);
    BYTE frame[CDevice::kMaxFrame];
    if (IsAsciiFraming()) {
        // Unwrapped and given its CRC, an ASCII reply is checked as an RTU one.
        int n = 0;
        if (count > CDevice::kMaxFrame || !modbus::AsciiUnwrap(bytes, count, frame, n) || n + 2 > CDevice::kMaxFrame)
            return;
        const WORD crc = Crc16(frame, n);
        frame[n] = BYTE(crc & 0xFF);
        frame[n + 1] = BYTE(crc >> 8);
        bytes = frame;
        count = n + 2;
    }
    modbus::ReplyView reply =
        modbus::ParseRtuReply(bytes, count, BYTE(m_nStation), m_nLastFunction, expected);
    if (reply.status != modbus::ReplyStatus::Ok)
        return;
    m_pCurBlock->SetData(reply.data, std::min(m_pCurBlock->m_nLength, reply.dataLength));
}

void HexTextToBytes(const CString& text, std::vector<BYTE>& bytes, int& count)
{
    CString copy = text;
    copy.MakeUpper();
    copy.Remove('\t');
    copy.Remove('\r');
    copy.Remove('\n');
    copy.Remove('\b');
    bytes.clear();
    const int n = copy.GetLength();
    for (int i = 0; i < n; i += 2) {
        if (i + 1 < n)
            bytes.push_back(BYTE(HexValue(copy[i]) << 4 | HexValue(copy[i + 1])));
        else
            bytes.push_back(BYTE(HexValue(copy[i])));
    }
    count = int(bytes.size());
}
