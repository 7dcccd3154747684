#include "devices/drivers/CHMIPanasonicDevice.h"

#include "devices/framing/MewtocolFrame.h"

#include <algorithm>

IMPLEMENT_SERIAL(CHMIPanasonicDevice, CDevice, 0)

CHMIPanasonicDevice::CHMIPanasonicDevice()
{
    m_areas = {"X", "Y", "R", "D"};
}

BOOL CHMIPanasonicDevice::BuildRequest(BYTE* txBuffer, int& txLength, BOOL& expectReply, BOOL& keepDevice)
{
    // This class sends no writes; a queued one would make the channel choose this device first
    // on every step.
    m_writeQueue.clear();
    if (!NextBlock())
        return FALSE;
    const CHMIDataBlock& b = *m_pCurBlock;
    const unsigned first = unsigned(b.m_nStart);
    const unsigned last = unsigned(b.m_nStart) + unsigned(b.m_nLength / 2) - 1u;
    if (b.m_strArea == "X" || b.m_strArea == "Y" || b.m_strArea == "R") {
        txLength = mewtocol::BuildReadRelays(txBuffer, m_nStation, b.m_strArea[0], first, last);
    } else if (b.m_strArea == "D") {
        txLength = mewtocol::BuildReadData(txBuffer, m_nStation, first, last);
    } else {
        txLength = 0;
        return FALSE;
    }
    return TRUE;
}

ParsedReply CHMIPanasonicDevice::ParseResponse(const BYTE* bytes, int count)
{
    if (!m_pCurBlock)
        return ReplyOf(FrameStatus::WrongFunction);
    BYTE data[mewtocol::kMaxDecoded];
    const int expected = std::min(2 * (m_pCurBlock->m_nLength / 2), mewtocol::kMaxDecoded);
    const ParsedReply reply = mewtocol::ParseReadReply(bytes, count, m_nStation, expected, data);
    if (reply.IsComplete())
        m_pCurBlock->SetData(reply.data, reply.dataLength);
    return reply;
}
