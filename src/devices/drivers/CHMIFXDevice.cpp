#include "devices/drivers/CHMIFXDevice.h"

#include "devices/core/DataFormat.h"
#include "devices/framing/FxFrame.h"

IMPLEMENT_SERIAL(CHMIFXDevice, CDevice, 0)

CHMIFXDevice::CHMIFXDevice()
{
    m_areas = {"X", "Y", "M", "S", "T", "C", "D"};
}

WORD CHMIFXDevice::ByteAddress(int start, const CString& area)
{
    const WORD a = WORD(start);
    if (area == "D") return WORD(0x1000 + 2 * a);
    if (area == "T") return WORD(0x0800 + 2 * a);
    if (area == "C") return WORD(0x0A00 + 2 * a);
    if (area == "X") return WORD(0x0080 + 2 * a);
    if (area == "Y") return WORD(0x00A0 + 2 * a);
    if (area == "M") return WORD(0x0100 + 2 * a);
    if (area == "S") return WORD(2 * a);
    return a;
}

WORD CHMIFXDevice::BitAddress(int address, const CString& area)
{
    const WORD a = WORD(address);
    if (area == "X") return WORD(0x0400 + a);
    if (area == "Y") return WORD(0x0500 + a);
    if (area == "M") return WORD(0x0800 + a);
    if (area == "T") return WORD(0x0600 + a);
    if (area == "C") return WORD(0x0E00 + a);
    return a;
}

CString CHMIFXDevice::AreaOfBlock(const CString& blockName) const
{
    const CHMIDataBlock* b = FindBlockByName(blockName);
    return b ? b->m_strArea : CString();
}

BOOL CHMIFXDevice::NextBlock()
{
    return NextBlockAfterWrite(m_bAfterWrite, m_strLastWriteBlock);
}

BOOL CHMIFXDevice::BuildRequest(BYTE* txBuffer, int& txLength, BOOL& expectReply, BOOL& keepDevice)
{
    if (!NextBlock())
        return FALSE;
    if (!m_writeQueue.empty()) {
        BuildWrite(txBuffer, txLength);
        keepDevice = TRUE;
        return TRUE;
    }
    return BuildRead(txBuffer, txLength);
}

BOOL CHMIFXDevice::BuildRead(BYTE* txBuffer, int& txLength)
{
    const CHMIDataBlock& b = *m_pCurBlock;
    if (b.m_nLength < 1 || b.m_nLength > fx::kMaxCount) {
        txLength = 0;
        return FALSE;
    }
    txLength = fx::BuildRead(txBuffer, ByteAddress(b.m_nStart, b.m_strArea), b.m_nLength);
    m_bLastWasWrite = 0;
    return TRUE;
}

void CHMIFXDevice::BuildWrite(BYTE* txBuffer, int& txLength)
{
    std::unique_ptr<CHMIWriteCommand> c = std::move(m_writeQueue.front());
    m_writeQueue.pop_front();
    m_bAfterWrite = 1;
    m_strLastWriteBlock = c->m_strBlock;
    const CString area = AreaOfBlock(c->m_strBlock);
    txLength = 0;
    const int format = DataFormatIndex(c->m_strDataType);
    if (c->m_nKind == 1 && c->m_nByteIndex >= 0 && format >= 0) {
        // A runner's write: exactly the bytes the variable reads, at its own byte (the '1'
        // command takes a byte count), so a one-byte value leaves its neighbour alone and a
        // 32-bit or float value goes out whole instead of as one rounded word.
        BYTE bytes[4] = {};
        int width = 0;
        if (IsFloatFormat(c->m_strDataType)) {
            EncodeFloat(c->m_fValue, c->m_strDataType, bytes);
            width = 4;
        } else {
            EncodeRaw(double(c->m_nWord), c->m_strDataType, bytes, width);
        }
        const unsigned address = ByteAddress(c->m_nAddress & 0xFFFF, area) + (width == 1 ? (c->m_nByteIndex & 1) : 0);
        txLength = fx::BuildWriteBytes(txBuffer, WORD(address), bytes, width);
        m_bLastWasWrite = 1;
    } else if (c->m_nKind == 1) {
        txLength = fx::BuildWriteWord(txBuffer, ByteAddress(c->m_nAddress & 0xFFFF, area), WORD(c->m_nWord));
        m_bLastWasWrite = 1;
    } else if (c->m_nKind == 0) {
        const bool on = c->m_byBit != 0;
        txLength = fx::BuildForce(txBuffer, BitAddress(c->m_nAddress & 0xFFFF, area), on);
        m_bLastWasWrite = on ? fx::kForceOn : fx::kForceOff;
    }
}

ParsedReply CHMIFXDevice::ParseResponse(const BYTE* bytes, int count)
{
    // The answer to a write or a force is not examined: any answer is one.
    if (m_bLastWasWrite)
        return ReplyOf(count > 0 ? FrameStatus::Complete : FrameStatus::NeedMore);
    // Lengths beyond two digits are never requested (BuildRead), so no reply is theirs.
    if (!m_pCurBlock || m_pCurBlock->m_nLength < 1 || m_pCurBlock->m_nLength > fx::kMaxCount)
        return ReplyOf(FrameStatus::WrongFunction);
    BYTE data[fx::kMaxCount + 1];
    const ParsedReply reply = fx::ParseReadReply(bytes, count, m_pCurBlock->m_nLength / 2, data);
    if (reply.IsComplete())
        m_pCurBlock->SetData(reply.data, reply.dataLength);
    return reply;
}
