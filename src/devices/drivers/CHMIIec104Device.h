#pragma once
// Controlling station of IEC 60870-5-104 over a TCP channel.
//
// Record: the device record of CDevice.h, then 13 int32: m_nCotSize, m_nCaSize, m_nIoaSize,
// m_nT0, m_nT1, m_nT2, m_nT3, m_bGiEnabled, m_bCiEnabled, m_bClockSyncEnabled, m_nGiPeriod,
// m_nCiPeriod, m_nClockSyncPeriod.
#include "devices/core/CDevice.h"
#include "devices/framing/Iec104Frame.h"

#include <ctime>

class CHMIIec104Device : public CDevice {
    // An I-format command frame with one object at address 0 and cause 6 (activation).
    int BuildCommand(BYTE* out, BYTE type, const BYTE* element, int elementLength);
    // Walks the objects of an I frame of the station this device addresses.
    template <typename Visit>
    void ForEachObject(const BYTE* frame, int length, int elementLength, Visit visit);
    iec104::AsduSizes Sizes() const;
    // A U or S frame (its first control octet), and an I frame of a type the station knows.
    void TakeControlFrame(BYTE control);
    void TakeInformation(const BYTE* frame, int frameLength);
    // What the frames of one piece came to: a frame of the started link of this station was
    // taken, or the last reason one was not.
    struct PieceVerdict {
        bool answered = false;
        FrameStatus refusal = FrameStatus::NeedMore;
    };
    // Takes every whole frame held in m_rxFrames.
    void TakeFrames(PieceVerdict& verdict);

    DECLARE_SERIAL(CHMIIec104Device)
public:
    static constexpr int kRxSize = 1600;
    // The standard's w: a receiver acknowledges at the latest after this many I frames, well
    // before the sender's window of 12 is full.
    static constexpr int kAcknowledgeAfter = 8;

    CHMIIec104Device();

    void Serialize(CArchive& ar) override;
    void ResetLink() override;
    BOOL BuildRequest(BYTE* txBuffer, int& txLength, BOOL& expectReply, BOOL& keepDevice) override;
    ParsedReply ParseResponse(const BYTE* bytes, int count) override;
    BOOL ParsesStream() const override { return TRUE; }
    CString AwaitedReply() const override;
    BOOL AcknowledgementDue() const override;

    int BuildStartDt(BYTE* out) const;
    int BuildTestAct(BYTE* out) const;
    int BuildTestCon(BYTE* out) const;
    int BuildAck(BYTE* out) const;
    int BuildGeneralInterrogation(BYTE* out);
    int BuildCounterInterrogation(BYTE* out);
    int BuildClockSync(BYTE* out, const std::tm& now);
    void Consume(int n);
    // Each takes one complete I frame of length octets.
    void StoreMeasured(const BYTE* frame, int length);
    void StorePoints(const BYTE* frame, int length);
    void StoreTimedPoints(const BYTE* frame, int length);
    void StoreTotals(const BYTE* frame, int length);

    int m_nCotSize = 2;
    int m_nCaSize = 2;
    int m_nIoaSize = 3;
    int m_nT0 = 30;
    int m_nT1 = 15;
    int m_nT2 = 10;
    int m_nT3 = 20;
    int m_bGiEnabled = 1;
    int m_bCiEnabled = 1;
    int m_bClockSyncEnabled = 0;
    int m_nGiPeriod = 60;
    int m_nCiPeriod = 900;
    int m_nClockSyncPeriod = 300;
    std::time_t m_tLastGi = 0;
    std::time_t m_tLastCi = 0;
    std::time_t m_tLastClockSync = 0;
    int m_bAckPending = 0;
    int m_bStarted = 0;
    WORD m_wSendSeq = 0;
    WORD m_wRecvSeq = 0;
    BYTE m_rxFrames[kRxSize] = {};
    int m_nRxCount = 0;
    std::time_t m_tLastRx = 0;
    int m_bTestConPending = 0;
    // Run-time only: I frames taken since the last S frame.
    int m_nUnacknowledged = 0;
};
