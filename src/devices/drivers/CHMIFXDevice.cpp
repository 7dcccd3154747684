#include "devices/drivers/CHMIFXDevice.h"

#include "devices/core/DataFormat.h"
#include "devices/framing/AsciiHex.h"
#include "devices/framing/ModbusFrame.h"

IMPLEMENT_SERIAL(CHMIFXDevice, CDevice, 0)

CHMIFXDevice::CHMIFXDevice()
{
    m_areas = {"X", "Y", "M", "S", "T", "C", "D"};
}

// Frames: STX (02), command character, fields as upper-case hexadecimal digits, ETX (03),
// then the low 8 bits of the sum of the bytes after STX up to ETX as two digits.
//   read:  '0', byte address (4 digits), byte count (2)
//   write: '1', byte address (4), '0' '2', the word low byte first (4)
//   force: '7' on / '8' off, bit address low byte first (4)
// Reply to a read: STX, 4 digits per word (low byte first), ETX, sum (2).

#include <cstring>

namespace {

BYTE Digit(unsigned v)
{
    return BYTE(HexDigit(int(v & 15)));
}

// A 16-bit value low byte first, each byte high digit first.
int PutWordLowFirst(BYTE* out, int at, unsigned v)
{
    at = PutHex(out, at, v, 2);
    return PutHex(out, at, v >> 8, 2);
}

int PutSum(BYTE* out, int at)
{
    unsigned sum = 0;
    for (int i = 1; i < at; ++i)
        sum += out[i];
    return PutHex(out, at, sum & 0xFF, 2);
}

int CharValue(BYTE c)
{
    return c > '9' ? c - 0x37 : c - 0x30;
}

}  // namespace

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
    if (b.m_nLength < 1 || b.m_nLength > 255) {
        txLength = 0;
        return FALSE;
    }
    int n = 0;
    txBuffer[n++] = 0x02;
    txBuffer[n++] = '0';
    n = PutHex(txBuffer, n, ByteAddress(b.m_nStart, b.m_strArea), 4);
    n = PutHex(txBuffer, n, unsigned(b.m_nLength), 2);
    txBuffer[n++] = 0x03;
    txLength = PutSum(txBuffer, n);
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
    int n = 0;
    const int format = DataFormatIndex(c->m_strDataType);
    if (c->m_nKind == 1 && c->m_nByteIndex >= 0 && format >= 0) {
        // A runner's write: exactly the bytes the variable reads, at its own byte (the '1'
        // command takes a byte count), so a one-byte value leaves its neighbour alone and a
        // 32-bit or float value goes out whole instead of as one rounded word.
        BYTE bytes[4] = {};
        int width = 0;
        if (format >= 11 && format <= 14) {
            modbus::FloatToFormatBytes(c->m_fValue, c->m_strDataType, bytes);
            width = 4;
        } else {
            EncodeRaw(double(c->m_nWord), c->m_strDataType, bytes, width);
        }
        const unsigned address = ByteAddress(c->m_nAddress & 0xFFFF, area) + (width == 1 ? (c->m_nByteIndex & 1) : 0);
        txBuffer[n++] = 0x02;
        txBuffer[n++] = '1';
        n = PutHex(txBuffer, n, address & 0xFFFF, 4);
        n = PutHex(txBuffer, n, unsigned(width), 2);
        for (int i = 0; i < width; ++i)
            n = PutHex(txBuffer, n, bytes[i], 2);
        txBuffer[n++] = 0x03;
        txLength = PutSum(txBuffer, n);
        m_bLastWasWrite = 1;
    } else if (c->m_nKind == 1) {
        txBuffer[n++] = 0x02;
        txBuffer[n++] = '1';
        n = PutHex(txBuffer, n, ByteAddress(c->m_nAddress & 0xFFFF, area), 4);
        txBuffer[n++] = '0';
        txBuffer[n++] = '2';
        n = PutWordLowFirst(txBuffer, n, unsigned(c->m_nWord) & 0xFFFF);
        txBuffer[n++] = 0x03;
        txLength = PutSum(txBuffer, n);
        m_bLastWasWrite = 1;
    } else if (c->m_nKind == 0) {
        const BYTE command = c->m_byBit ? '7' : '8';
        txBuffer[n++] = 0x02;
        txBuffer[n++] = command;
        n = PutWordLowFirst(txBuffer, n, BitAddress(c->m_nAddress & 0xFFFF, area));
        txBuffer[n++] = 0x03;
        txLength = PutSum(txBuffer, n);
        m_bLastWasWrite = command;
    }
}

void CHMIFXDevice::ParseResponse(const BYTE* bytes, int count)
{
    if (m_bLastWasWrite || !m_pCurBlock)
        return;
    // Lengths beyond two digits are never requested (BuildRead), so no reply is theirs.
    if (m_pCurBlock->m_nLength < 1 || m_pCurBlock->m_nLength > 255)
        return;
    const int n = m_pCurBlock->m_nLength / 2;
    // The sum check reads up to byte 4n + 3: a shorter reply is a bad one.
    if (n <= 0 || count < 4 * n + 4)
        return;
    // The reply is exactly one frame, STX to sum: bytes after it (a line that keeps sending)
    // mean the exchange is not the one asked for.
    if (count != 4 * n + 4 || bytes[0] != 0x02 || bytes[4 * n + 1] != 0x03)
        return;
    unsigned sum = 0;
    for (int i = 1; i <= 4 * n + 1; ++i)
        sum += bytes[i];
    if (bytes[4 * n + 2] != Digit(sum >> 4) || bytes[4 * n + 3] != Digit(sum))
        return;
    BYTE data[256];
    for (int i = 0; i < n; ++i) {
        const BYTE* c = bytes + 1 + 4 * i;
        data[2 * i] = BYTE(CharValue(c[0]) * 16 + CharValue(c[1]));
        data[2 * i + 1] = BYTE(CharValue(c[2]) * 16 + CharValue(c[3]));
    }
    m_pCurBlock->SetData(data, 2 * n);
}
