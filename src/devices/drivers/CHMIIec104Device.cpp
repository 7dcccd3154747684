#include "devices/drivers/CHMIIec104Device.h"

#include "devices/framing/Iec104Frame.h"
#include "platform/base/Clock.h"

#include <algorithm>
#include <chrono>
#include <cstring>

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
    m_nUnacknowledged = 0;
}

namespace {

std::time_t NowSeconds()
{
    return std::chrono::system_clock::to_time_t(GetClock().WallNow());
}

// The common address this station speaks to and whose objects it stores.
constexpr WORD kCommonAddress = 1;

}  // namespace

iec104::AsduSizes CHMIIec104Device::Sizes() const
{
    return iec104::AsduSizes::From(m_nCotSize, m_nCaSize, m_nIoaSize);
}

int CHMIIec104Device::BuildStartDt(BYTE* out) const
{
    return iec104::BuildUFrame(out, iec104::kStartDtAct);
}

int CHMIIec104Device::BuildTestAct(BYTE* out) const
{
    return iec104::BuildUFrame(out, iec104::kTestFrAct);
}

int CHMIIec104Device::BuildTestCon(BYTE* out) const
{
    return iec104::BuildUFrame(out, iec104::kTestFrCon);
}

int CHMIIec104Device::BuildAck(BYTE* out) const
{
    return iec104::BuildSFrame(out, m_wRecvSeq);
}

int CHMIIec104Device::BuildCommand(BYTE* out, BYTE type, const BYTE* element, int elementLength)
{
    const int n = iec104::BuildCommand(out, m_wSendSeq, m_wRecvSeq, type, iec104::kCauseActivation, Sizes(),
                                       kCommonAddress, element, elementLength);
    m_wSendSeq = WORD((m_wSendSeq + 1) % 32768);
    return n;
}

int CHMIIec104Device::BuildGeneralInterrogation(BYTE* out)
{
    const BYTE qoi = iec104::kStationInterrogation;
    return BuildCommand(out, iec104::C_IC_NA_1, &qoi, 1);
}

int CHMIIec104Device::BuildCounterInterrogation(BYTE* out)
{
    const BYTE qcc = iec104::kCounterRequest;
    return BuildCommand(out, iec104::C_CI_NA_1, &qcc, 1);
}

int CHMIIec104Device::BuildClockSync(BYTE* out, const std::tm& now)
{
    BYTE time[7];
    iec104::BuildCp56Time(time, now);
    return BuildCommand(out, iec104::C_CS_NA_1, time, 7);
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
        m_nUnacknowledged = 0;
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

ParsedReply CHMIIec104Device::ParseResponse(const BYTE* bytes, int count)
{
    m_tLastRx = NowSeconds();
    PieceVerdict verdict;
    // A piece longer than the room left is taken in portions, the frames of each consumed
    // before the next: a burst of many short frames must not be dropped for its total size.
    // After TakeFrames at most one incomplete frame (under 256 octets) is held, so each
    // portion after the first is at least the rest of the buffer.
    while (count > 0) {
        const int portion = std::min(count, kRxSize - 1 - m_nRxCount);
        if (portion <= 0)
            break;
        std::memcpy(m_rxFrames + m_nRxCount, bytes, size_t(portion));
        m_nRxCount += portion;
        bytes += portion;
        count -= portion;
        TakeFrames(verdict);
    }
    if (verdict.answered)
        return ReplyOf(FrameStatus::Complete);
    return ReplyOf(verdict.refusal);
}

void CHMIIec104Device::TakeFrames(PieceVerdict& verdict)
{
    const iec104::AsduSizes sizes = Sizes();
    for (;;) {
        // Octets before a start octet are dropped, also between frames.
        const int skipped = iec104::FindStart(m_rxFrames, m_nRxCount);
        if (skipped > 0)
            verdict.refusal = FrameStatus::NotAFrame;
        Consume(skipped);
        const iec104::Apdu apdu = iec104::ParseApdu(m_rxFrames, m_nRxCount, sizes);
        if (apdu.status == FrameStatus::NeedMore)
            return;  // incomplete: wait for more
        if (apdu.status != FrameStatus::Complete) {
            // A corrupt start: drop its start octet and look for the next one.
            verdict.refusal = apdu.status;
            Consume(1);
            continue;
        }
        const BYTE* frame = m_rxFrames;
        // Until the start is confirmed the station answers nothing the device asked but that.
        const bool wasStarted = m_bStarted != 0;
        if (!apdu.iFormat) {
            TakeControlFrame(frame[2]);
        } else {
            TakeInformation(frame, apdu.frameLength);
            if (wasStarted && iec104::CommonAddressOf(frame, apdu.frameLength, sizes) != kCommonAddress) {
                verdict.refusal = FrameStatus::ForeignStation;
                Consume(apdu.frameLength);
                continue;
            }
        }
        if (m_bStarted)
            verdict.answered = true;
        else
            verdict.refusal = FrameStatus::WrongFunction;
        Consume(apdu.frameLength);
    }
}

CString CHMIIec104Device::AwaitedReply() const
{
    return m_bStarted ? CString() : CString("no STARTDT confirmation");
}

BOOL CHMIIec104Device::AcknowledgementDue() const
{
    return m_bStarted && m_bAckPending && m_nUnacknowledged >= kAcknowledgeAfter;
}

void CHMIIec104Device::TakeControlFrame(BYTE control)
{
    if (control == iec104::kStartDtCon)
        m_bStarted = 1;
    else if (control == iec104::kTestFrAct)
        m_bTestConPending = 1;
}

void CHMIIec104Device::TakeInformation(const BYTE* frame, int frameLength)
{
    switch (frame[6]) {
    case iec104::M_SP_NA_1:
    case iec104::M_DP_NA_1: StorePoints(frame, frameLength); break;
    case iec104::M_ME_NA_1:
    case iec104::M_ME_NC_1:
    case iec104::M_ME_ND_1: StoreMeasured(frame, frameLength); break;
    case iec104::M_IT_NA_1: StoreTotals(frame, frameLength); break;
    case iec104::M_SP_TB_1:
    case iec104::M_DP_TB_1: StoreTimedPoints(frame, frameLength); break;
    case iec104::C_IC_NA_1:
    case iec104::C_CI_NA_1:
    case iec104::C_CS_NA_1: break;
    default: return;  // an unknown type: no acknowledgement, no V(R)
    }
    m_wRecvSeq = WORD((iec104::SendSequenceOf(frame) + 1) % 32768);
    m_bAckPending = 1;
    ++m_nUnacknowledged;
}

template <typename Visit>
void CHMIIec104Device::ForEachObject(const BYTE* frame, int length, int elementLength, Visit visit)
{
    const iec104::AsduSizes sizes = Sizes();
    // Only the station this device addresses fills its blocks; objects of another station
    // behind the same link are not its values.
    if (iec104::CommonAddressOf(frame, length, sizes) != kCommonAddress)
        return;
    iec104::ForEachObject(frame, length, sizes, elementLength, visit);
}

void CHMIIec104Device::StorePoints(const BYTE* frame, int length)
{
    CHMIDataBlock* block = FindBlockByArea("YX");
    if (!block)
        return;
    const int type = frame[6];
    const bool doublePoint = type == iec104::M_DP_NA_1 || type == iec104::M_DP_TB_1;
    ForEachObject(frame, length, iec104::ElementLength(type), [&](int a, const BYTE* e) {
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
    const int width = type == iec104::M_ME_NC_1 ? 4 : 2;
    ForEachObject(frame, length, iec104::ElementLength(type), [&](int a, const BYTE* e) {
        const int i = a > 0x4000 ? a - 0x4001 : a - 0x701;
        block->SetDataAt(width * i, e, width);
    });
}

void CHMIIec104Device::StoreTotals(const BYTE* frame, int length)
{
    CHMIDataBlock* block = FindBlockByArea("DD");
    if (!block)
        return;
    ForEachObject(frame, length, iec104::ElementLength(frame[6]), [&](int a, const BYTE* e) {
        const int k = a > 0x6400 ? a - 0x6401 : a - 0xC01;
        block->SetDataAt(4 * k, e, 4);
    });
}
