#include "devices/drivers/CHMIModbusRtuDevice.h"

#include "devices/drivers/ModbusWrites.h"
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
    if (!NextBlock())
        return FALSE;
    // The request unit first, in place, then its form: the CRC behind it, or the ASCII text
    // around it.
    int n = 0;
    if (!m_writeQueue.empty()) {
        n = BuildWrite(txBuffer);
        keepDevice = TRUE;
    } else {
        const int function = modbus::AreaFunction(m_pCurBlock->m_strArea);
        if (function == 0) {
            txLength = 0;
            return FALSE;
        }
        const int quantity = modbus::ReadQuantity(function, m_pCurBlock->m_nLength);
        n = modbus::BuildRead(txBuffer, BYTE(m_nStation), BYTE(function), WORD(m_pCurBlock->m_nStart), WORD(quantity));
        m_nLastFunction = function;
    }
    if (n == 0) {
        txLength = 0;
        return TRUE;
    }
    if (IsAsciiFraming()) {
        BYTE unit[16];
        std::copy(txBuffer, txBuffer + n, unit);
        txLength = modbus::AsciiWrap(unit, n, txBuffer);
    } else {
        txLength = modbus::AppendCrc(txBuffer, n);
    }
    return TRUE;
}

int CHMIModbusRtuDevice::BuildWrite(BYTE* unit)
{
    std::unique_ptr<CHMIWriteCommand> command = std::move(m_writeQueue.front());
    m_writeQueue.pop_front();
    m_bAfterWrite = 1;
    m_strLastWriteBlock = command->m_strBlock;
    int function = 0;
    const int n = modbus::BuildCommandUnit(*command, BYTE(m_nStation), unit, function);
    if (n > 0)
        m_nLastFunction = function;
    return n;
}

ParsedReply CHMIModbusRtuDevice::ParseResponse(const BYTE* bytes, int count)
{
    if (!m_pCurBlock)
        return ReplyOf(FrameStatus::WrongFunction);
    // Only an ASCII reply needs room for the unit it carries.
    BYTE scratch[CDevice::kMaxFrame / 2];
    const ParsedReply reply = CheckReply(bytes, count, IsAsciiFraming() ? scratch : nullptr);
    // A write's echo is checked like a read's reply, and carries nothing to store.
    if (reply.IsComplete() && !modbus::IsWriteFunction(m_nLastFunction))
        m_pCurBlock->SetData(reply.data, std::min(m_pCurBlock->m_nLength, reply.dataLength));
    return reply;
}

ParsedReply CHMIModbusRtuDevice::CheckReply(const BYTE* bytes, int count, BYTE* scratch) const
{
    const int quantity = modbus::ReadQuantity(m_nLastFunction, m_pCurBlock ? m_pCurBlock->m_nLength : 0);
    const int expected = modbus::ReplyDataBytes(m_nLastFunction, quantity);
    if (!IsAsciiFraming())
        return modbus::ParseRtuReply(bytes, count, BYTE(m_nStation), m_nLastFunction, expected);
    if (count > CDevice::kMaxFrame) {
        ParsedReply tooLong;
        tooLong.status = FrameStatus::BadLength;
        return tooLong;
    }
    return modbus::ParseAsciiReply(bytes, count, BYTE(m_nStation), m_nLastFunction, expected, scratch);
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
