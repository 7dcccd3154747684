#pragma once
// A communication line with the devices that answer on it, and the polling step.
//
// Channel record (inside the archive's object record of the channel's class; little-endian,
// int32 integers, texts as archive strings):
//   schema (int32, written 1, read and ignored), m_strTypeName, m_strName, m_bEnabled,
//   m_bOpen, m_nCurDevice, m_nTxLength, m_nRxLength, m_nSetting1, m_bParseOnReceive,
//   m_nPeriod, device count (int32), the devices as archive objects (class record + device
//   record), m_nSetting2 (int32), m_strSetting (text)
// The serial and TCP kinds append their own fields behind this record.
#include "devices/core/CDevice.h"
#include "platform/archive/CArchive.h"
#include "platform/archive/CObject.h"
#include "platform/base/CString.h"
#include "platform/base/Types.h"

#include <memory>
#include <vector>

// Sees the bytes a channel sends (direction 1) and receives (direction 0).
class IChannelMonitor {
public:
    virtual ~IChannelMonitor() = default;
    virtual void OnTraffic(int direction, const BYTE* bytes, int count) = 0;
};

class CChannel : public CObject {
    DECLARE_SERIAL(CChannel)
public:
    static constexpr int kBufferSize = 8096;

    CChannel();
    ~CChannel() override;

    void Serialize(CArchive& ar) override;

    virtual int ReservedQuery() { return 0; }
    virtual BOOL ReservedCheck(int value) { return TRUE; }
    // A new channel of the same class with the settings copied.
    virtual CChannel* Clone() const;
    void Poll();
    virtual void Open() {}
    virtual void Close() {}
    virtual void Send(const BYTE* bytes, int& length) {}
    virtual void Receive(BYTE* bytes, int& length) {}
    virtual BOOL IsReconnectPending() { return FALSE; }
    // The bytes received since the last call made up a reply (or a piece of a stream) that
    // passed its device's checks, or not: a server channel counts the peers that sent them as
    // active only for a reply that passed.
    virtual void ReplyChecked(BOOL accepted) {}

    void SendRequest();
    void NextDevice();
    int CountEnabledDevices() const;
    BOOL AllSimulated() const;
    BOOL IsTimeToPoll() const;
    void SetAllOffline();
    // A reply was parsed for the device: its fail count restarts and it is online.
    void MarkAnswered(CDevice& device);
    // The device's reply did not come: the fourth in a row takes an online device offline.
    void MarkReplyMissing(CDevice& device);
    // The device's reply came and its checks refused it: as a missing reply, and told once per
    // kind, with counts now and then.
    void MarkRefused(CDevice& device, const ParsedReply& reply);
    void ResetLinks();
    void Simulate(BYTE* bytes, int& length) const;
    void NotifyMonitor(int direction, const BYTE* bytes, int count);
    void SetMonitor(IChannelMonitor* monitor) { m_pMonitor = monitor; }
    void ClearMonitor() { m_pMonitor = nullptr; }
    CDevice* CurrentDevice() const;
    // The period the step works with: a stored period of 0 or below would divide by zero in
    // the reply time-out, so it counts as the default.
    int EffectivePeriod() const;

    CString m_strTypeName;
    CString m_strName;
    int m_bEnabled = 1;
    int m_bOpen = 0;
    std::vector<std::unique_ptr<CDevice>> m_devices;
    int m_nCurDevice = 0;
    BYTE m_txBuffer[kBufferSize] = {};
    BYTE m_rxBuffer[kBufferSize] = {};
    int m_nTxLength = 0;
    int m_nRxLength = 0;
    int m_bDataPending = 0;
    int m_nSilenceTicks = 0;
    int m_bAwaitingReply = 0;
    int m_nSetting1 = 0;
    int m_bParseOnReceive = 0;
    int m_nPeriod = 500;
    DWORD m_dwLastPoll = 0;
    WORD m_wCycle = 0;
    int m_bKeepDevice = 0;
    int m_nSetting2 = 100;
    CString m_strSetting;
    IChannelMonitor* m_pMonitor = nullptr;
    // Run-time only: what the pieces of a stream device's reply so far came to (Complete once
    // one whole frame of its station was taken).
    ParsedReply m_streamReply = ReplyOf(FrameStatus::NeedMore);

protected:
    void NoteRefused(CDevice& device, const ParsedReply& reply);
    void LogRefusalSummary(CDevice& device);
    // What the channel makes of a parsed reply: answered, or refused.
    void TakeReply(CDevice& device, const ParsedReply& reply);

    void SerializeChannel(CArchive& ar);
    void CopySettingsTo(CChannel& other) const;
};
