#include "devices/drivers/CHMIModbusTCPDevice.h"

#include "devices/drivers/ModbusWrites.h"
#include "devices/framing/ModbusFrame.h"
#include "platform/base/Clock.h"

#include <algorithm>
#include <chrono>

IMPLEMENT_SERIAL(CHMIModbusTCPDevice, CDevice, 0)

CHMIModbusTCPDevice::CHMIModbusTCPDevice()
{
    m_strParam3 = "None";
    m_nCurBlock = 0;
    m_areas = {"Coil Status",      "Input Status",     "Holding Register", "Input Registers", "File Record",
               "Extend Register1", "Extend Register2", "Extemd Register3", "Extemd Register4"};
}

BOOL CHMIModbusTCPDevice::NextBlock()
{
    return NextBlockAfterWrite(m_bAfterWrite, m_strLastWriteBlock);
}

BYTE CHMIModbusTCPDevice::ToBcd(int value)
{
    return BYTE(((value / 10) % 10) << 4 | (value % 10));
}

static std::tm LocalNow()
{
    const std::time_t t = std::chrono::system_clock::to_time_t(GetClock().WallNow());
    std::tm local{};
    localtime_r(&t, &local);
    return local;
}

BOOL CHMIModbusTCPDevice::BuildRequest(BYTE* txBuffer, int& txLength, BOOL& expectReply, BOOL& keepDevice)
{
    if (!NextBlock())
        return FALSE;
    if (!m_writeQueue.empty()) {
        BuildWrite(txBuffer, txLength);
        keepDevice = TRUE;
        return TRUE;
    }
    const std::tm now = LocalNow();
    if (now.tm_min % 10 == 0 && now.tm_sec == 0 && now.tm_min != m_nLastClockMinute) {
        BuildClockFrame(txBuffer, txLength, now);
        m_nLastClockMinute = now.tm_min;
        return TRUE;
    }
    const CHMIDataBlock& block = *m_pCurBlock;
    const BYTE unit = BYTE(m_nStation);
    BYTE* pdu = txBuffer + modbus::kTcpHeaderLength;
    int function = modbus::AreaFunction(block.m_strArea);
    int quantity = 0;
    if (function != 0) {
        quantity = modbus::ReadQuantity(function, block.m_nLength);
    } else if (block.m_strArea == "Extend Register1") {
        function = modbus::kReadExtendRegister1;
        quantity = block.m_nLength;
    } else if (block.m_strArea == "Extend Register2") {
        function = modbus::kReadExtendRegister2;
        quantity = block.m_nLength / 2;
    } else if (block.m_strArea == "File Record") {
        const int underscore = block.m_strName.ReverseFind('_');
        if (underscore < 0) {
            txLength = 0;
            return FALSE;
        }
        int file = 0;
        for (int i = underscore + 1; i < block.m_strName.GetLength(); ++i) {
            const char c = block.m_strName[i];
            if (c < '0' || c > '9')
                break;
            file = file * 10 + (c - '0');
            if (file > 0xFFFF)
                file = 0xFFFF;
        }
        const int n = modbus::BuildReadFileRecord(pdu, unit, WORD(file), WORD(block.m_nStart), WORD(block.m_nLength / 2));
        txLength = modbus::TcpWrap(pdu, n, txBuffer);
        m_nLastFunction = modbus::kReadFileRecord;
        return TRUE;
    } else {
        txLength = 0;
        return FALSE;
    }
    const int n = modbus::BuildRead(pdu, unit, BYTE(function), WORD(block.m_nStart), WORD(quantity));
    txLength = modbus::TcpWrap(pdu, n, txBuffer);
    m_nLastFunction = function;
    return TRUE;
}

void CHMIModbusTCPDevice::BuildClockFrame(BYTE* txBuffer, int& txLength, const std::tm& now)
{
    const BYTE time[8] = {ToBcd(now.tm_year % 100), ToBcd(now.tm_mon + 1), ToBcd(now.tm_mday), ToBcd(now.tm_wday),
                          ToBcd(now.tm_hour),       ToBcd(now.tm_min),     ToBcd(now.tm_sec),  0x00};
    BYTE* pdu = txBuffer + modbus::kTcpHeaderLength;
    const int n = modbus::BuildWriteFileRecord(pdu, BYTE(m_nStation), 0x00, 0, 16, time, sizeof time);
    txLength = modbus::TcpWrap(pdu, n, txBuffer);
    // No reply to the clock is stored.
    m_nLastFunction = kClockFunction;
}

void CHMIModbusTCPDevice::BuildWrite(BYTE* txBuffer, int& txLength)
{
    std::unique_ptr<CHMIWriteCommand> command = std::move(m_writeQueue.front());
    m_writeQueue.pop_front();
    m_bAfterWrite = 1;
    m_strLastWriteBlock = command->m_strBlock;
    txLength = 0;
    const BYTE unit = BYTE(m_nStation);
    const WORD address = WORD(command->m_nAddress);
    BYTE* pdu = txBuffer + modbus::kTcpHeaderLength;
    int n = 0;
    int function = 0;
    if (command->m_nKind == 1 && command->m_strDataType.Find("double") < 0) {
        // A word goes by the area of its block: the vendor areas have writes of their own, and
        // a block the device does not hold gets nothing.
        const CHMIDataBlock* block = FindBlockByName(command->m_strBlock);
        if (!block)
            return;
        const int word = command->m_nWord;
        if (block->m_strArea == "Extend Register1") {
            function = modbus::kWriteExtendRegister1;
            n = modbus::BuildByteWrite(pdu, unit, BYTE(function), address, BYTE(word));
        } else if (block->m_strArea == "Extend Register2") {
            function = modbus::kWriteExtendRegister2;
            n = modbus::BuildFieldsRequest(pdu, unit, BYTE(function), address, WORD(word));
        }
    }
    if (n == 0)
        n = modbus::BuildCommandUnit(*command, unit, pdu, function);
    if (n == 0)
        return;
    txLength = modbus::TcpWrap(pdu, n, txBuffer);
    m_nLastFunction = function;
}

BOOL CHMIModbusTCPDevice::ReadsBlock(int function)
{
    return (function >= modbus::kReadCoils && function <= modbus::kReadInputRegisters) ||
           function == modbus::kReadExtendRegister1 || function == modbus::kReadExtendRegister2 ||
           function == modbus::kReadFileRecord;
}

ParsedReply CHMIModbusTCPDevice::ParseResponse(const BYTE* bytes, int count)
{
    if (!m_pCurBlock)
        return ReplyOf(FrameStatus::WrongFunction);
    const ParsedReply reply = CheckReply(bytes, count);
    if (reply.IsComplete() && ReadsBlock(m_nLastFunction))
        m_pCurBlock->SetData(reply.data, std::min(m_pCurBlock->m_nLength, reply.dataLength));
    return reply;
}

ParsedReply CHMIModbusTCPDevice::CheckReply(const BYTE* bytes, int count) const
{
    const int f = m_nLastFunction;
    const BYTE unit = BYTE(m_nStation);
    // Every request goes out as transaction 0; a sound frame of another transaction answers
    // some other request (a late one, or another master's), whatever it carries.
    const bool soundHeader = bytes && count >= modbus::kTcpHeaderLength + 2 && bytes[2] == 0 && bytes[3] == 0 &&
                             bytes[4] * 256 + bytes[5] == count - modbus::kTcpHeaderLength;
    if (soundHeader && (bytes[0] != 0 || bytes[1] != 0))
        return ReplyOf(FrameStatus::WrongFunction);
    if (f >= modbus::kReadCoils && f <= modbus::kReadInputRegisters) {
        const int quantity = modbus::ReadQuantity(f, m_pCurBlock ? m_pCurBlock->m_nLength : 0);
        return modbus::ParseTcpReply(bytes, count, unit, f, modbus::ReplyDataBytes(f, quantity));
    }
    // The vendor and file-record replies: their layout is the device maker's; the header
    // length must still describe the bytes that came. The data follow the byte count, or the
    // file record's response length, sub-response length and reference type.
    if (f == modbus::kReadExtendRegister1 || f == modbus::kReadExtendRegister2)
        return modbus::ParseTcpVendorReply(bytes, count, unit, f, 3);
    if (f == modbus::kReadFileRecord)
        return modbus::ParseTcpVendorReply(bytes, count, unit, f, 5);
    // The echo of a write; the answer to the clock, which is the station's own (its echo of
    // the record, as a rule) and only checked for its header, unit and function.
    if (modbus::IsWriteFunction(f))
        return modbus::ParseTcpReply(bytes, count, unit, f, -1);
    if (f == modbus::kWriteExtendRegister1 || f == modbus::kWriteExtendRegister2)
        return modbus::ParseTcpVendorReply(bytes, count, unit, f, 2);
    if (f == kClockFunction)
        return modbus::ParseTcpVendorReply(bytes, count, unit, modbus::kWriteFileRecord, 2);
    return ReplyOf(FrameStatus::WrongFunction);
}
