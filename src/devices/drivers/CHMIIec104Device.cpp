#include "devices/drivers/CHMIIec104Device.h"

IMPLEMENT_SERIAL(CHMIIec104Device, CDevice, 0)

CHMIIec104Device::CHMIIec104Device()
{
    m_strParam3.Empty();
    m_areas = {"YC", "YX", "DD"};
    m_tLastRx = std::time(nullptr);
}

void CHMIIec104Device::Serialize(CArchive& ar)
{
    SerializeDevice(ar);
    if (ar.IsStoring()) {
        ar << m_nCotSize << m_nCaSize << m_nIoaSize << m_nT0 << m_nT1 << m_nT2 << m_nT3 << m_bGiEnabled
           << m_bCiEnabled << m_bClockSyncEnabled << m_nGiPeriod << m_nCiPeriod << m_nClockSyncPeriod;
    } else {
        ar >> m_nCotSize >> m_nCaSize >> m_nIoaSize >> m_nT0 >> m_nT1 >> m_nT2 >> m_nT3 >> m_bGiEnabled
            >> m_bCiEnabled >> m_bClockSyncEnabled >> m_nGiPeriod >> m_nCiPeriod >> m_nClockSyncPeriod;
    }
}

void CHMIIec104Device::ResetLink()
{
    m_tLastGi = m_tLastCi = m_tLastClockSync = 0;
    m_bAckPending = 0;
    m_bStarted = 0;
    m_wSendSeq = 0;
    m_wRecvSeq = 0;
    m_nRxCount = 0;
}

// Frames (all fields low octet first):
//   0x68, length (octets after it), four control octets, then for I frames the ASDU:
//   type, variable structure qualifier (bit 7 SQ, bits 6-0 object count), cause of
//   transmission (1 or 2 octets), common address (1 or 2), objects (address of 2 or 3
//   octets, then the element; with SQ one address for consecutive elements).
//   U frames: 07 STARTDT act, 0B STARTDT con, 43 TESTFR act, 83 TESTFR con.
//   S frames: 01 00 and V(R) shifted left by one.

#include "platform/base/Clock.h"

#include <chrono>
#include <cstring>

namespace {

std::time_t NowSeconds()
{
    return std::chrono::system_clock::to_time_t(GetClock().WallNow());
}

// Octets of one information element of a type the station stores or confirms; 0 for others.
int ElementLength(int type)
{
    switch (type) {
    case 1:
    case 3:
    case 100:
    case 101: return 1;
    case 21: return 2;
    case 9: return 3;
    case 13:
    case 15: return 5;
    case 103: return 7;
    case 30:
    case 31: return 8;
    default: return 0;
    }
}

int UFrame(BYTE* out, BYTE control)
{
    const BYTE frame[6] = {0x68, 0x04, control, 0x00, 0x00, 0x00};
    std::memcpy(out, frame, 6);
    return 6;
}

}  // namespace

int CHMIIec104Device::BuildStartDt(BYTE* out) const
{
    return UFrame(out, 0x07);
}

int CHMIIec104Device::BuildTestAct(BYTE* out) const
{
    return UFrame(out, 0x43);
}

int CHMIIec104Device::BuildTestCon(BYTE* out) const
{
    return UFrame(out, 0x83);
}

int CHMIIec104Device::BuildAck(BYTE* out) const
{
    const BYTE frame[6] = {0x68, 0x04, 0x01, 0x00, BYTE((m_wRecvSeq & 0x7F) << 1), BYTE(m_wRecvSeq >> 7)};
    std::memcpy(out, frame, 6);
    return 6;
}

int CHMIIec104Device::BuildCommand(BYTE* out, BYTE type, const BYTE* element, int elementLength)
{
    int n = 0;
    out[n++] = 0x68;
    out[n++] = 0;  // length, filled in below
    out[n++] = BYTE((m_wSendSeq & 0x7F) << 1);
    out[n++] = BYTE(m_wSendSeq >> 7);
    out[n++] = BYTE((m_wRecvSeq & 0x7F) << 1);
    out[n++] = BYTE(m_wRecvSeq >> 7);
    out[n++] = type;
    out[n++] = 0x01;
    out[n++] = 0x06;
    if (m_nCotSize == 2)
        out[n++] = 0x00;
    out[n++] = 0x01;
    if (m_nCaSize == 2)
        out[n++] = 0x00;
    out[n++] = 0x00;
    out[n++] = 0x00;
    if (m_nIoaSize == 3)
        out[n++] = 0x00;
    std::memcpy(out + n, element, size_t(elementLength));
    n += elementLength;
    out[1] = BYTE(n - 2);
    m_wSendSeq = WORD((m_wSendSeq + 1) % 32768);
    return n;
}

int CHMIIec104Device::BuildGeneralInterrogation(BYTE* out)
{
    const BYTE qoi = 0x14;
    return BuildCommand(out, 100, &qoi, 1);
}

int CHMIIec104Device::BuildCounterInterrogation(BYTE* out)
{
    const BYTE qcc = 0x45;
    return BuildCommand(out, 101, &qcc, 1);
}

int CHMIIec104Device::BuildClockSync(BYTE* out, const std::tm& now)
{
    const int ms = now.tm_sec * 1000;
    const BYTE time[7] = {BYTE(ms & 0xFF),  BYTE(ms >> 8),          BYTE(now.tm_min),        BYTE(now.tm_hour),
                          BYTE(now.tm_mday), BYTE(now.tm_mon + 1), BYTE(now.tm_year % 100)};
    return BuildCommand(out, 103, time, 7);
}

BOOL CHMIIec104Device::BuildRequest(BYTE* txBuffer, int& txLength, BOOL& expectReply, BOOL& keepDevice)
{
    // This station takes no commands; a queued write would otherwise make the channel choose
    // this device first on every step.
    m_writeQueue.clear();
    const std::time_t now = NowSeconds();
    if (!m_bStarted) {
        txLength = BuildStartDt(txBuffer);
    } else if (m_bAckPending) {
        txLength = BuildAck(txBuffer);
        m_bAckPending = 0;
    } else if (m_bTestConPending) {
        txLength = BuildTestCon(txBuffer);
        m_bTestConPending = 0;
    } else if (now - m_tLastRx > m_nT3) {
        txLength = BuildTestAct(txBuffer);
        m_tLastRx = now;
    } else if (m_bGiEnabled && now - m_tLastGi > m_nGiPeriod) {
        txLength = BuildGeneralInterrogation(txBuffer);
        m_tLastGi = now;
    } else if (m_bCiEnabled && now - m_tLastCi > m_nCiPeriod) {
        txLength = BuildCounterInterrogation(txBuffer);
        m_tLastCi = now;
    } else if (m_bClockSyncEnabled && now - m_tLastClockSync > m_nClockSyncPeriod) {
        std::tm local{};
        localtime_r(&now, &local);
        txLength = BuildClockSync(txBuffer, local);
        m_tLastClockSync = now;
    } else {
        return FALSE;
    }
    return TRUE;
}

void CHMIIec104Device::Consume(int n)
{
    if (n < 0 || n > m_nRxCount)
        return;
    std::memmove(m_rxFrames, m_rxFrames + n, size_t(m_nRxCount - n));
    m_nRxCount -= n;
}

int CHMIIec104Device::LengthAgrees(const BYTE* frame, int length) const
{
    const int element = ElementLength(frame[6]);
    if (element == 0)
        return -1;
    const int cotSize = m_nCotSize == 2 ? 2 : 1;
    const int caSize = m_nCaSize == 2 ? 2 : 1;
    const int ioaSize = m_nIoaSize == 3 ? 3 : 2;
    const int objects = frame[7] & 0x7F;
    const bool sequence = (frame[7] & 0x80) != 0;
    const int body = objects == 0 ? 0 : sequence ? ioaSize + objects * element : objects * (ioaSize + element);
    return length == 4 + 2 + cotSize + caSize + body ? 1 : 0;
}

void CHMIIec104Device::ParseResponse(const BYTE* bytes, int count)
{
    m_tLastRx = NowSeconds();
    if (count > 0 && m_nRxCount + count < kRxSize) {
        std::memcpy(m_rxFrames + m_nRxCount, bytes, size_t(count));
        m_nRxCount += count;
    }
    for (;;) {
        // Octets before a start octet are dropped, also between frames.
        int skip = 0;
        while (skip < m_nRxCount && m_rxFrames[skip] != 0x68)
            ++skip;
        Consume(skip);
        if (m_nRxCount < 2)
            return;
        const int length = m_rxFrames[1];
        // A length octet no frame can have (an APDU is 4 to 253 octets) is a corrupt one: the
        // start octet is dropped and the next one looked for, instead of waiting for octets
        // that belong to the frames behind it.
        if (length < 4 || length > 253) {
            Consume(1);
            continue;
        }
        if (length > m_nRxCount - 2)
            return;  // incomplete: wait for more
        const BYTE* frame = m_rxFrames;
        if (length > 4 && LengthAgrees(frame, length) == 0) {
            Consume(1);
            continue;
        }
        if (length <= 4) {
            if (length >= 1) {
                if (frame[2] == 0x0B)
                    m_bStarted = 1;
                else if (frame[2] == 0x43)
                    m_bTestConPending = 1;
            }
        } else {
            const int type = frame[6];
            bool known = true;
            switch (type) {
            case 1:
            case 3: StorePoints(frame, length + 2); break;
            case 9:
            case 13:
            case 21: StoreMeasured(frame, length + 2); break;
            case 15: StoreTotals(frame, length + 2); break;
            case 30:
            case 31: StoreTimedPoints(frame, length + 2); break;
            case 100:
            case 101:
            case 103: break;
            default: known = false; break;
            }
            if (known) {
                const int ns = (frame[2] | frame[3] << 8) >> 1;
                m_wRecvSeq = WORD((ns + 1) % 32768);
                m_bAckPending = 1;
            }
        }
        Consume(length + 2);
    }
}

template <typename Visit>
void CHMIIec104Device::ForEachObject(const BYTE* frame, int length, int elementLength, Visit visit)
{
    if (length < 8)
        return;
    const bool sequence = (frame[7] & 0x80) != 0;
    const int objects = frame[7] & 0x7F;
    // The sizes come from the project file; they are read as the frame builder writes them,
    // so that a stored value outside 1-2 or 2-3 cannot move the walk outside the frame.
    const int cotSize = m_nCotSize == 2 ? 2 : 1;
    const int caSize = m_nCaSize == 2 ? 2 : 1;
    const int ioaSize = m_nIoaSize == 3 ? 3 : 2;
    // Only the station this device addresses (common address 1) fills its blocks; objects of
    // another station behind the same link are not its values.
    const int commonAddress = caSize == 2 ? frame[8 + cotSize] | frame[9 + cotSize] << 8 : frame[8 + cotSize];
    if (commonAddress != 1 || length < 8 + cotSize + caSize)
        return;
    int p = 8 + cotSize + caSize;
    // Every object must lie inside the frame; a count that promises more ends the walk.
    auto address = [&](int at) { return frame[at] | frame[at + 1] << 8; };
    if (sequence) {
        if (p + ioaSize > length)
            return;
        const int a = address(p);
        p += ioaSize;
        for (int k = 0; k < objects && p + elementLength <= length; ++k, p += elementLength)
            visit(a + k, frame + p);
    } else {
        for (int k = 0; k < objects && p + ioaSize + elementLength <= length; ++k) {
            const int a = address(p);
            p += ioaSize;
            visit(a, frame + p);
            p += elementLength;
        }
    }
}

void CHMIIec104Device::StorePoints(const BYTE* frame, int length)
{
    CHMIDataBlock* block = FindBlockByArea("YX");
    if (!block)
        return;
    const int type = frame[6];
    const bool doublePoint = type == 3 || type == 31;
    ForEachObject(frame, length, ElementLength(type), [&](int a, const BYTE* e) {
        const BYTE v = doublePoint ? BYTE(e[0] - 1) : e[0];
        block->SetDataAt(a - 1, &v, 1);
    });
}

void CHMIIec104Device::StoreTimedPoints(const BYTE* frame, int length)
{
    // The element length of types 30 and 31 walks over the time tag, which is not stored.
    StorePoints(frame, length);
}

void CHMIIec104Device::StoreMeasured(const BYTE* frame, int length)
{
    CHMIDataBlock* block = FindBlockByArea("YC");
    if (!block)
        return;
    const int type = frame[6];
    const int width = type == 13 ? 4 : 2;
    ForEachObject(frame, length, ElementLength(type), [&](int a, const BYTE* e) {
        const int i = a > 0x4000 ? a - 0x4001 : a - 0x701;
        block->SetDataAt(width * i, e, width);
    });
}

void CHMIIec104Device::StoreTotals(const BYTE* frame, int length)
{
    CHMIDataBlock* block = FindBlockByArea("DD");
    if (!block)
        return;
    ForEachObject(frame, length, ElementLength(frame[6]), [&](int a, const BYTE* e) {
        const int k = a > 0x6400 ? a - 0x6401 : a - 0xC01;
        block->SetDataAt(4 * k, e, 4);
    });
}
