#include "devices/drivers/CHMIPPIDevice.h"

#include "devices/core/DataFormat.h"
#include "devices/framing/PpiFrame.h"

IMPLEMENT_SERIAL(CHMIPPIDevice, CDevice, 0)

CHMIPPIDevice::CHMIPPIDevice()
{
    m_areas = {"V", "M", "SM", "Q", "I", "S", "T", "C", "AQ", "AI"};
}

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
    // Three legs per exchange, one per polling step: the request, the station's
    // acknowledgement, then the fetch that the data frame answers.
    if (m_nState == 2) {
        txLength = ppi::BuildFetch(txBuffer);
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
    txLength = ppi::BuildRead(txBuffer, BYTE(m_nStation), BYTE(m_nPduRef), AreaCode(b.m_strArea), b.m_strArea == "V",
                              unsigned(b.m_nStart), b.m_nLength);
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
    BYTE transport = 0, bits = 0;
    BYTE data[4] = {};
    int dataLength = 2;
    // The controller addresses bytes: a runner's write says which byte of the block the
    // variable reads, where the word address (index / 2) would land on another byte.
    unsigned address = c->m_nByteIndex >= 0 ? unsigned(block->m_nStart + c->m_nByteIndex) * 8
                                            : unsigned(c->m_nAddress) * 8;
    const int format = DataFormatIndex(c->m_strDataType);
    if (!bit && IsFloatFormat(c->m_strDataType)) {
        // A float goes out as its four bytes in the variable's order, not as one rounded byte.
        transport = ppi::kDoubleWord;
        bits = 0x20;
        dataLength = 4;
        EncodeFloat(c->m_fValue, c->m_strDataType, data);
    } else if (!bit && format >= 0 && c->m_nByteIndex >= 0) {
        // A runner's integer write: the bytes the variable's format reads back.
        int width = 0;
        EncodeRaw(double(c->m_nWord), c->m_strDataType, data, width);
        transport = width == 1 ? ppi::kByte : width == 2 ? ppi::kWord : ppi::kDoubleWord;
        bits = BYTE(width * 8);
        dataLength = width == 4 ? 4 : 2;
        if (width == 1)
            data[1] = 0x00;
    } else if (bit) {
        transport = ppi::kBit;
        bits = 0x01;
        address = unsigned(c->m_nAddress);
        data[0] = c->m_byBit;
    } else if (c->m_strDataType.Find('1') >= 0) {
        transport = ppi::kByte;
        bits = 0x08;
        data[0] = BYTE(c->m_nWord);
    } else if (c->m_strDataType.Find('2') >= 0) {
        transport = ppi::kWord;
        bits = 0x10;
        data[0] = BYTE(c->m_nWord >> 8);
        data[1] = BYTE(c->m_nWord);
    } else {
        transport = ppi::kDoubleWord;
        bits = 0x20;
        dataLength = 4;
        for (int i = 0; i < 4; ++i)
            data[i] = BYTE(unsigned(c->m_nWord) >> (24 - 8 * i));
    }
    txLength = ppi::BuildWrite(txBuffer, BYTE(m_nStation), AreaCode(block->m_strArea), transport, address, bits, data,
                               dataLength);
}

ParsedReply CHMIPPIDevice::ParseResponse(const BYTE* bytes, int count)
{
    if (m_nState == 1) {
        const FrameStatus ack = ppi::ParseAck(bytes, count);
        m_nState = ack == FrameStatus::Complete ? 2 : 0;
        return ReplyOf(ack);
    }
    // Between the legs of an exchange nothing was asked.
    if (m_nState != 3)
        return ReplyOf(FrameStatus::WrongFunction);
    m_nState = 4;
    if (!m_pCurBlock)
        return ReplyOf(FrameStatus::WrongFunction);
    const ParsedReply reply = ppi::ParseDataReply(bytes, count, BYTE(m_nStation), m_pCurBlock->m_nLength);
    if (reply.IsComplete())
        m_pCurBlock->SetData(reply.data, reply.dataLength);
    return reply;
}

void CHMIPPIDevice::SetOffline()
{
    m_nState = 0;
}
