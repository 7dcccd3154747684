#include "devices/drivers/CHMIOmronPlcDevice.h"

#include "devices/framing/HostLinkFrame.h"

#include <algorithm>

IMPLEMENT_SERIAL(CHMIOmronPlcDevice, CDevice, 0)

CHMIOmronPlcDevice::CHMIOmronPlcDevice()
{
    m_areas = {"DM", "IR"};
}

BOOL CHMIOmronPlcDevice::BuildRequest(BYTE* txBuffer, int& txLength, BOOL& expectReply, BOOL& keepDevice)
{
    // This class sends no writes; a queued one would make the channel choose this device first
    // on every step.
    m_writeQueue.clear();
    if (!NextBlock())
        return FALSE;
    const CHMIDataBlock& b = *m_pCurBlock;
    if (b.m_strArea == "DM") {
        txLength = hostlink::BuildReadDm(txBuffer, m_nStation, unsigned(b.m_nStart), unsigned(b.m_nLength / 2));
    } else if (b.m_strArea == "IR") {
        txLength = hostlink::BuildReadIr(txBuffer, m_nStation, unsigned(b.m_nStart), unsigned(b.m_nLength) * 8u);
    } else {
        txLength = 0;
        return FALSE;
    }
    return TRUE;
}

ParsedReply CHMIOmronPlcDevice::ParseResponse(const BYTE* bytes, int count)
{
    if (!m_pCurBlock)
        return ReplyOf(FrameStatus::WrongFunction);
    BYTE data[hostlink::kMaxDecoded];
    // A DM read asks for whole words; an IR read counts bits, and its reply is taken as it comes.
    const int expected =
        m_pCurBlock->m_strArea == "DM" ? std::min(2 * (m_pCurBlock->m_nLength / 2), hostlink::kMaxDecoded) : -1;
    const ParsedReply reply = hostlink::ParseReadReply(bytes, count, m_nStation, expected, data);
    if (reply.IsComplete())
        m_pCurBlock->SetData(reply.data, reply.dataLength);
    return reply;
}
