#include "devices/drivers/CHMIPanasonicDevice.h"

#include "devices/framing/AsciiHex.h"

#include <algorithm>

IMPLEMENT_SERIAL(CHMIPanasonicDevice, CDevice, 0)

CHMIPanasonicDevice::CHMIPanasonicDevice()
{
    m_areas = {"X", "Y", "R", "D"};
}

// Request: '@', station (2 hex digits), '#', 'R', then
//   X, Y, R areas: "CC", the area letter, start and end word (4 hex digits each)
//   D area:        'D', 'D', start and end word (5 hex digits each)
// then the exclusive-or of the bytes before it (2 hex digits) and CR.
// Reply: '%', station, '$', response code (2), data as 4 hex digits per word, check, CR.

BOOL CHMIPanasonicDevice::BuildRequest(BYTE* txBuffer, int& txLength, BOOL& expectReply, BOOL& keepDevice)
{
    m_writeQueue.clear();
    if (!NextBlock())
        return FALSE;
    const CHMIDataBlock& b = *m_pCurBlock;
    const unsigned s = unsigned(b.m_nStart);
    const unsigned e = unsigned(b.m_nStart) + unsigned(b.m_nLength / 2) - 1u;
    txBuffer[0] = '@';
    txBuffer[1] = BYTE(HexDigit(m_nStation / 16));
    txBuffer[2] = BYTE(HexDigit(m_nStation % 16));
    txBuffer[3] = '#';
    txBuffer[4] = 'R';
    int n = 5;
    if (b.m_strArea == "X" || b.m_strArea == "Y" || b.m_strArea == "R") {
        txBuffer[n++] = 'C';
        txBuffer[n++] = 'C';
        txBuffer[n++] = BYTE(b.m_strArea[0]);
        n = PutHex(txBuffer, n, s, 4);
        n = PutHex(txBuffer, n, e, 4);
    } else if (b.m_strArea == "D") {
        txBuffer[n++] = 'D';
        txBuffer[n++] = 'D';
        n = PutHex(txBuffer, n, s, 5);
        n = PutHex(txBuffer, n, e, 5);
    } else {
        txLength = 0;
        return FALSE;
    }
    const BYTE check = XorCheck(txBuffer, n);
    n = PutHex(txBuffer, n, check, 2);
    txBuffer[n++] = 0x0D;
    txLength = n;
    return TRUE;
}

void CHMIPanasonicDevice::ParseResponse(const BYTE* bytes, int count)
{
    if (!m_pCurBlock || count < 4 || bytes[0] != '%' || bytes[3] != '$')
        return;
    // The reply is this station's and arrived intact: its station digits, the carriage return
    // and the block check character over everything before it ("**" is the controller's
    // "no check"). A garbled reply would otherwise pass for the block's data.
    if (count < 9 || bytes[count - 1] != 0x0D || bytes[1] != BYTE(HexDigit(m_nStation / 16)) ||
        bytes[2] != BYTE(HexDigit(m_nStation % 16)))
        return;
    const BYTE c1 = bytes[count - 3], c2 = bytes[count - 2];
    if (!(c1 == '*' && c2 == '*')) {
        const BYTE check = XorCheck(bytes, count - 3);
        if (c1 != BYTE(HexDigit(check >> 4)) || c2 != BYTE(HexDigit(check & 15)))
            return;
    }
    BYTE data[256];
    const int n = DecodeHexWords(bytes, count - 2, 6, data);
    // The reply must carry the words asked for: a shorter run (a cut-off reply) would fit
    // the block and pass for its data.
    const int expected = std::min(2 * (m_pCurBlock->m_nLength / 2), 254);
    if (n == 0 || n != expected)
        return;
    m_pCurBlock->SetData(data, n);
}
