#include "devices/drivers/CHMIOmronPlcDevice.h"

#include "devices/framing/AsciiHex.h"

#include <algorithm>

IMPLEMENT_SERIAL(CHMIOmronPlcDevice, CDevice, 0)

CHMIOmronPlcDevice::CHMIOmronPlcDevice()
{
    m_areas = {"DM", "IR"};
}

// Request: '@', unit (2 hex digits), then
//   DM: "RD", start word (4 hex digits), word count (4)
//   IR: "RR", start (6 hex digits), count (4)
// then the frame check (exclusive-or of the bytes before it, 2 hex digits), '*', CR.
// Reply: '@', unit, command (2), end code (2; "00" is success), data as 4 hex digits per
// word, check, '*', CR.

BOOL CHMIOmronPlcDevice::BuildRequest(BYTE* txBuffer, int& txLength, BOOL& expectReply, BOOL& keepDevice)
{
    m_writeQueue.clear();
    if (!NextBlock())
        return FALSE;
    const CHMIDataBlock& b = *m_pCurBlock;
    const unsigned s = unsigned(b.m_nStart);
    txBuffer[0] = '@';
    txBuffer[1] = BYTE(HexDigit(m_nStation / 16));
    txBuffer[2] = BYTE(HexDigit(m_nStation % 16));
    int n = 3;
    if (b.m_strArea == "DM") {
        txBuffer[n++] = 'R';
        txBuffer[n++] = 'D';
        n = PutHex(txBuffer, n, s, 4);
        n = PutHex(txBuffer, n, unsigned(b.m_nLength / 2), 4);
    } else if (b.m_strArea == "IR") {
        txBuffer[n++] = 'R';
        txBuffer[n++] = 'R';
        n = PutHex(txBuffer, n, s, 6);
        n = PutHex(txBuffer, n, unsigned(b.m_nLength) * 8u, 4);
    } else {
        txLength = 0;
        return FALSE;
    }
    const BYTE fcs = XorCheck(txBuffer, n);
    n = PutHex(txBuffer, n, fcs, 2);
    txBuffer[n++] = '*';
    txBuffer[n++] = 0x0D;
    txLength = n;
    return TRUE;
}

void CHMIOmronPlcDevice::ParseResponse(const BYTE* bytes, int count)
{
    if (!m_pCurBlock || count < 7 || bytes[5] != '0' || bytes[6] != '0')
        return;
    // The reply is this unit's and arrived intact: '@', its unit digits, the FCS over
    // everything before it, then "*" and the carriage return.
    if (count < 11 || bytes[0] != '@' || bytes[count - 2] != '*' || bytes[count - 1] != 0x0D ||
        bytes[1] != BYTE(HexDigit(m_nStation / 16)) || bytes[2] != BYTE(HexDigit(m_nStation % 16)))
        return;
    const BYTE check = XorCheck(bytes, count - 4);
    if (bytes[count - 4] != BYTE(HexDigit(check >> 4)) || bytes[count - 3] != BYTE(HexDigit(check & 15)))
        return;
    BYTE data[256];
    const int n = DecodeHexWords(bytes, count - 3, 7, data);
    if (n == 0)
        return;
    // A DM read asks for whole words; a reply with fewer is cut off and is not the block's.
    if (m_pCurBlock->m_strArea == "DM" && n != std::min(2 * (m_pCurBlock->m_nLength / 2), 254))
        return;
    m_pCurBlock->SetData(data, n);
}
