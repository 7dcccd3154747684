#include "devices/drivers/CHMIPPIDevice.h"

#include "devices/core/DataFormat.h"
#include "devices/framing/ModbusFrame.h"

IMPLEMENT_SERIAL(CHMIPPIDevice, CDevice, 0)

CHMIPPIDevice::CHMIPPIDevice()
{
    m_areas = {"V", "M", "SM", "Q", "I", "S", "T", "C", "AQ", "AI"};
}

// Three legs per exchange, one per polling step:
//   request  68 L L 68 | dest src function | S7 header, parameters [, data] | FCS 16
//   ack      E5 (from the controller)
//   fetch    10 02 00 5C 5E 16
//   data     68 L L 68 ... return code (byte 21), transport size (22), bit length (23-24),
//            data from byte 25
// FCS: the sum modulo 256 of the bytes from the destination (byte 4) to the byte before it.

#include <cstring>

namespace {

BYTE Fcs(const BYTE* frame, int end)
{
    unsigned sum = 0;
    for (int i = 4; i < end; ++i)
        sum += frame[i];
    return BYTE(sum);
}

}  // namespace

BYTE CHMIPPIDevice::AreaCode(const CString& area)
{
    struct Row {
        const char* name;
        BYTE code;
    } rows[] = {{"V", 0x84}, {"M", 0x83}, {"SM", 0x05}, {"Q", 0x82}, {"I", 0x81},
                {"S", 0x04}, {"T", 0x1F}, {"C", 0x1E},  {"AQ", 0x07}, {"AI", 0x06}};
    for (const Row& r : rows)
        if (area == r.name)
            return r.code;
    return 0x00;
}

BOOL CHMIPPIDevice::NextBlock()
{
    const int n = int(m_blocks.size());
    if (n == 0)
        return FALSE;
    // Analog-output blocks are never read; they are skipped without a pause.
    for (int tries = 0; tries < n; ++tries) {
        m_nCurBlock = ((m_nCurBlock + 1) % n + n) % n;
        CHMIDataBlock* b = m_blocks[size_t(m_nCurBlock)].get();
        if (b->m_strArea != "AQ") {
            m_pCurBlock = b;
            return TRUE;
        }
    }
    return FALSE;
}

BOOL CHMIPPIDevice::BuildRequest(BYTE* txBuffer, int& txLength, BOOL& expectReply, BOOL& keepDevice)
{
    if (m_nState == 2) {
        const BYTE fetch[6] = {0x10, 0x02, 0x00, 0x5C, 0x5E, 0x16};
        std::memcpy(txBuffer, fetch, 6);
        txLength = 6;
        m_nState = 3;
        return TRUE;
    }
    if (!m_writeQueue.empty()) {
        BuildWrite(txBuffer, txLength);
        m_nState = 1;
        keepDevice = TRUE;
        return TRUE;
    }
    if (!NextBlock())
        return FALSE;
    BuildRead(txBuffer, txLength);
    m_nState = 1;
    return TRUE;
}

void CHMIPPIDevice::BuildRead(BYTE* txBuffer, int& txLength)
{
    ++m_nPduRef;
    const CHMIDataBlock& b = *m_pCurBlock;
    const unsigned bitAddress = unsigned(b.m_nStart) * 8;
    const BYTE frame[33] = {0x68, 0x1B, 0x1B, 0x68, BYTE(m_nStation), 0x00, 0x6C, 0x32, 0x01, 0x00, 0x00,
                            0x00, BYTE(m_nPduRef), 0x00, 0x0E, 0x00, 0x00, 0x04, 0x01, 0x12, 0x0A, 0x10,
                            0x02, 0x00, BYTE(b.m_nLength), 0x00, BYTE(b.m_strArea == "V" ? 1 : 0),
                            AreaCode(b.m_strArea), 0x00, BYTE(bitAddress >> 8), BYTE(bitAddress), 0x00, 0x16};
    std::memcpy(txBuffer, frame, 33);
    txBuffer[31] = Fcs(txBuffer, 31);
    txLength = 33;
}

void CHMIPPIDevice::BuildWrite(BYTE* txBuffer, int& txLength)
{
    std::unique_ptr<CHMIWriteCommand> c = std::move(m_writeQueue.front());
    m_writeQueue.pop_front();
    txLength = 0;
    const CHMIDataBlock* block = FindBlockByName(c->m_strBlock);
    if (!block)
        return;
    const bool bit = c->m_nKind == 0;
    bool fourBytes = false;
    BYTE transport = 0, bits = 0;
    BYTE data[4] = {};
    int dataLength = 2;
    // The controller addresses bytes: a runner's write says which byte of the block the
    // variable reads, where the word address (index / 2) would land on another byte.
    unsigned address = c->m_nByteIndex >= 0 ? unsigned(block->m_nStart + c->m_nByteIndex) * 8
                                            : unsigned(c->m_nAddress) * 8;
    const int format = DataFormatIndex(c->m_strDataType);
    if (!bit && format >= 11 && format <= 14) {
        // A float goes out as its four bytes in the variable's order, not as one rounded byte.
        fourBytes = true;
        transport = 0x06;
        bits = 0x20;
        dataLength = 4;
        modbus::FloatToFormatBytes(c->m_fValue, c->m_strDataType, data);
    } else if (!bit && format >= 0 && c->m_nByteIndex >= 0) {
        // A runner's integer write: the bytes the variable's format reads back.
        int width = 0;
        EncodeRaw(double(c->m_nWord), c->m_strDataType, data, width);
        fourBytes = width == 4;
        transport = width == 1 ? 0x02 : width == 2 ? 0x04 : 0x06;
        bits = BYTE(width * 8);
        dataLength = width == 4 ? 4 : 2;
        if (width == 1)
            data[1] = 0x00;
    } else if (bit) {
        transport = 0x01;
        bits = 0x01;
        address = unsigned(c->m_nAddress);
        data[0] = c->m_byBit;
    } else if (c->m_strDataType.Find('1') >= 0) {
        transport = 0x02;
        bits = 0x08;
        data[0] = BYTE(c->m_nWord);
    } else if (c->m_strDataType.Find('2') >= 0) {
        transport = 0x04;
        bits = 0x10;
        data[0] = BYTE(c->m_nWord >> 8);
        data[1] = BYTE(c->m_nWord);
    } else {
        fourBytes = true;
        transport = 0x06;
        bits = 0x20;
        dataLength = 4;
        for (int i = 0; i < 4; ++i)
            data[i] = BYTE(unsigned(c->m_nWord) >> (24 - 8 * i));
    }
    const BYTE length = fourBytes ? 0x23 : 0x21;
    const BYTE head[35] = {0x68, length, length, 0x68, BYTE(m_nStation), 0x00, 0x7C, 0x32, 0x01, 0x00, 0x00, 0x00,
                           0x00, 0x00, 0x0E, 0x00, 0x06, 0x05, 0x01, 0x12, 0x0A, 0x10, transport, 0x00, 0x01,
                           0x00, BYTE(bit ? 0x00 : 0x01), AreaCode(block->m_strArea), 0x00, BYTE(address >> 8),
                           BYTE(address), 0x00, BYTE(bit ? 0x03 : 0x04), 0x00, bits};
    std::memcpy(txBuffer, head, 35);
    std::memcpy(txBuffer + 35, data, size_t(dataLength));
    int n = 35 + dataLength;
    txBuffer[n] = Fcs(txBuffer, n);
    txBuffer[n + 1] = 0x16;
    txLength = n + 2;
}

void CHMIPPIDevice::ParseResponse(const BYTE* bytes, int count)
{
    if (m_nState == 1) {
        m_nState = (count > 0 && bytes[0] == 0xE5) ? 2 : 0;
        return;
    }
    if (m_nState != 3)
        return;
    m_nState = 4;
    if (count <= 24 || !m_pCurBlock)
        return;
    // A data frame of this station that arrived whole: 68 L L 68, L bytes from the
    // destination on, their sum, 16; from the station to the master.
    const int length = bytes[1];
    if (bytes[0] != 0x68 || bytes[2] != bytes[1] || bytes[3] != 0x68 || count != length + 6 ||
        bytes[length + 5] != 0x16 || bytes[5] != BYTE(m_nStation))
        return;
    BYTE fcs = 0;
    for (int i = 4; i < 4 + length; ++i)
        fcs = BYTE(fcs + bytes[i]);
    if (bytes[4 + length] != fcs)
        return;
    // Only a successful data item is the block's data, and only when it is the run the read
    // asked for: an error answer or a shorter run would otherwise pass as valid data.
    if (bytes[21] != 0xFF || bytes[22] != 0x04)
        return;
    const int byteCount = (bytes[23] * 256 + bytes[24]) / 8;
    if (byteCount <= 0 || 25 + byteCount > count || byteCount != m_pCurBlock->m_nLength)
        return;
    m_pCurBlock->SetData(bytes + 25, byteCount);
}

void CHMIPPIDevice::SetOffline()
{
    m_nState = 0;
}
