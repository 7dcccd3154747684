#include "devices/drivers/CHMIModbusTCPDevice.h"

#include "devices/framing/ModbusFrame.h"
#include "platform/base/Clock.h"

#include <chrono>
#include <cstring>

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
    int function = modbus::AreaFunction(block.m_strArea);
    int quantity = 0;
    if (function != 0) {
        quantity = modbus::ReadQuantity(function, block.m_nLength);
    } else if (block.m_strArea == "Extend Register1") {
        function = 0x41;
        quantity = block.m_nLength;
    } else if (block.m_strArea == "Extend Register2") {
        function = 0x43;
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
        const WORD record = WORD(block.m_nStart);
        const WORD length = WORD(block.m_nLength / 2);
        const BYTE frame[16] = {0, 0, 0, 0, 0, 0x0A, unit, 0x14, 0x07, 0x06, BYTE(file >> 8), BYTE(file),
                                BYTE(record >> 8), BYTE(record), BYTE(length >> 8), BYTE(length)};
        std::memcpy(txBuffer, frame, sizeof frame);
        txLength = 16;
        m_nLastFunction = 20;
        return TRUE;
    } else {
        txLength = 0;
        return FALSE;
    }
    txLength = modbus::BuildTcpRead(txBuffer, unit, BYTE(function), WORD(block.m_nStart), WORD(quantity));
    m_nLastFunction = function;
    return TRUE;
}

void CHMIModbusTCPDevice::BuildClockFrame(BYTE* txBuffer, int& txLength, const std::tm& now)
{
    const BYTE frame[24] = {0, 0, 0, 0, 0, 0x12, BYTE(m_nStation), 0x15, 0x0F, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00,
                            0x04, ToBcd(now.tm_year % 100), ToBcd(now.tm_mon + 1), ToBcd(now.tm_mday),
                            ToBcd(now.tm_wday), ToBcd(now.tm_hour), ToBcd(now.tm_min), ToBcd(now.tm_sec), 0x00};
    std::memcpy(txBuffer, frame, sizeof frame);
    txLength = 24;
    m_nLastFunction = 255;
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
    const BYTE ah = BYTE(address >> 8), al = BYTE(address);
    // The standard writes are the RTU frames without their CRC behind the TCP header.
    BYTE rtu[16];
    if (command->m_nKind == 0) {
        const int n = modbus::BuildRtuWriteCoil(rtu, unit, address, command->m_byBit != 0) - 2;
        txLength = modbus::TcpWrap(rtu, n, txBuffer);
        m_nLastFunction = 5;
        return;
    }
    if (command->m_nKind != 1)
        return;
    if (command->m_strDataType.Find("double") >= 0) {
        const int n = modbus::BuildRtuWriteFloat(rtu, unit, address, command->m_fValue, command->m_strDataType) - 2;
        txLength = modbus::TcpWrap(rtu, n, txBuffer);
        m_nLastFunction = 16;
        return;
    }
    const CHMIDataBlock* block = FindBlockByName(command->m_strBlock);
    if (!block)
        return;
    const int word = command->m_nWord;
    if (block->m_strArea == "Extend Register1") {
        const BYTE frame[11] = {0, 0, 0, 0, 0, 5, unit, 0x42, ah, al, BYTE(word)};
        std::memcpy(txBuffer, frame, sizeof frame);
        txLength = 11;
        m_nLastFunction = 0x42;
    } else if (block->m_strArea == "Extend Register2") {
        const BYTE frame[12] = {0, 0, 0, 0, 0, 6, unit, 0x44, ah, al, BYTE(word >> 8), BYTE(word)};
        std::memcpy(txBuffer, frame, sizeof frame);
        txLength = 12;
        m_nLastFunction = 0x44;
    } else {
        // The registers carry the bytes the variable's format reads back, so a 32-bit value
        // goes out whole in two registers instead of being cut to its low word.
        WORD regs[2];
        if (modbus::WordWriteRegisters(word, command->m_strDataType, regs) == 2) {
            const int n = modbus::BuildRtuWriteRegisters2(rtu, unit, address, regs) - 2;
            txLength = modbus::TcpWrap(rtu, n, txBuffer);
            m_nLastFunction = 16;
            return;
        }
        const int n = modbus::BuildRtuWriteRegister(rtu, unit, address, regs[0]) - 2;
        txLength = modbus::TcpWrap(rtu, n, txBuffer);
        m_nLastFunction = 6;
    }
}

void CHMIModbusTCPDevice::ParseResponse(const BYTE* bytes, int count)
{
    if (!m_pCurBlock || count < 8)
        return;
    const int f = m_nLastFunction;
    if (f >= 1 && f <= 4) {
        const int quantity = modbus::ReadQuantity(f, m_pCurBlock->m_nLength);
        modbus::ReplyView reply =
            modbus::ParseTcpReply(bytes, count, BYTE(m_nStation), f, modbus::ReplyDataBytes(f, quantity));
        if (reply.status == modbus::ReplyStatus::Ok)
            m_pCurBlock->SetData(reply.data, std::min(m_pCurBlock->m_nLength, reply.dataLength));
        return;
    }
    if (bytes[6] != BYTE(m_nStation) || bytes[7] != BYTE(f))
        return;
    // The vendor and file-record replies: their layout is the device maker's; the header
    // length must still describe the bytes that came.
    if (bytes[4] * 256 + bytes[5] != count - 6)
        return;
    if (f == 0x41 || f == 0x43) {
        if (count > 9)
            m_pCurBlock->SetData(bytes + 9, std::min(m_pCurBlock->m_nLength, count - 9));
    } else if (f == 20) {
        if (count > 11)
            m_pCurBlock->SetData(bytes + 11, std::min(m_pCurBlock->m_nLength, count - 11));
    }
}
