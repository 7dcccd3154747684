#include "devices/core/CChannel.h"

#include "devices/core/DeviceLog.h"
#include "devices/core/StoreHelpers.h"
#include "platform/base/Clock.h"

#include <chrono>
#include <cmath>
#include <cstring>
#include <ctime>

IMPLEMENT_SERIAL(CChannel, CObject, 0)

CChannel::CChannel() = default;
CChannel::~CChannel() = default;

void CChannel::Serialize(CArchive& ar)
{
    SerializeChannel(ar);
}

void CChannel::SerializeChannel(CArchive& ar)
{
    CObject::Serialize(ar);
    if (ar.IsStoring()) {
        int schema = 1;
        ar << schema << m_strTypeName << m_strName << m_bEnabled << m_bOpen << m_nCurDevice << m_nTxLength
           << m_nRxLength << m_nSetting1 << m_bParseOnReceive << m_nPeriod;
        ar << int(m_devices.size());
        for (const auto& device : m_devices)
            ar.WriteObject(device.get());
        ar << m_nSetting2 << m_strSetting;
        return;
    }
    m_devices.clear();
    int schema = 0;
    ar >> schema >> m_strTypeName >> m_strName >> m_bEnabled >> m_bOpen >> m_nCurDevice >> m_nTxLength
        >> m_nRxLength >> m_nSetting1 >> m_bParseOnReceive >> m_nPeriod;
    // The stored open flag, buffer lengths and device index describe a run that is over; the
    // line is closed until it is opened, and lengths from a file must not index the buffers.
    m_bOpen = 0;
    if (m_nTxLength < 0 || m_nTxLength >= kBufferSize)
        m_nTxLength = 0;
    if (m_nRxLength < 0 || m_nRxLength >= kBufferSize)
        m_nRxLength = 0;
    int count = 0;
    ar >> count;
    CheckStoredCount(ar, count, "channel device count");
    OwnedObjectsScope owned;
    for (int i = 0; i < count; ++i) {
        CObject* object = ar.ReadObject(RUNTIME_CLASS(CDevice));
        // A null reference stands for no device; it is dropped rather than kept as a hole.
        if (object) {
            TakeStoredObject(ar, object, "device");
            m_devices.emplace_back(static_cast<CDevice*>(object));
        }
    }
    if (m_nCurDevice < 0 || m_nCurDevice >= int(m_devices.size()))
        m_nCurDevice = 0;
    ar >> m_nSetting2 >> m_strSetting;
}

CChannel* CChannel::Clone() const
{
    CObject* object = GetRuntimeClass()->CreateObject();
    auto* channel = static_cast<CChannel*>(object);
    if (channel)
        CopySettingsTo(*channel);
    return channel;
}

void CChannel::CopySettingsTo(CChannel& other) const
{
    other.m_strTypeName = m_strTypeName;
    other.m_strName = m_strName;
    other.m_bEnabled = m_bEnabled;
    other.m_nSetting2 = m_nSetting2;
    other.m_strSetting = m_strSetting;
}

int CChannel::EffectivePeriod() const
{
    return m_nPeriod > 0 ? m_nPeriod : 500;
}

CDevice* CChannel::CurrentDevice() const
{
    if (m_nCurDevice < 0 || m_nCurDevice >= int(m_devices.size()))
        return nullptr;
    return m_devices[size_t(m_nCurDevice)].get();
}

int CChannel::CountEnabledDevices() const
{
    int n = 0;
    for (const auto& device : m_devices)
        if (device->m_bEnabled)
            ++n;
    return n;
}

BOOL CChannel::AllSimulated() const
{
    for (const auto& device : m_devices)
        if (!device->IsSimulated())
            return FALSE;
    return TRUE;
}

BOOL CChannel::IsTimeToPoll() const
{
    DWORD elapsed = GetTickCount() - m_dwLastPoll;
    return elapsed > DWORD(EffectivePeriod() * 2 / 5);
}

void CChannel::SetAllOffline()
{
    for (auto& device : m_devices) {
        if (device->m_bOnline == 1) {
            device->m_bOnline = 0;
            device->SetOffline();
        }
        device->m_bAnswered = 0;
    }
}

void CChannel::MarkAnswered(CDevice& device)
{
    device.m_nFailCount = 0;
    if (device.m_bOnline == 0)
        device.m_bOnline = 1;
    if (!device.m_bAnswered) {
        device.m_bAnswered = 1;
        device.m_bSilenceLogged = 0;
        DeviceLog(DeviceLogLevel::Info, "device \"%s\" on \"%s\" answers", device.m_strName.GetString(),
                  m_strName.GetString());
    }
    LogRefusalSummary(device);
}

void CChannel::MarkReplyMissing(CDevice& device)
{
    ++device.m_nFailCount;
    if (device.m_bOnline == 1 && device.m_nFailCount > 3) {
        device.m_bOnline = 0;
        device.SetOffline();
        device.m_bAnswered = 0;
    }
    // One line when a device stops answering, or at its first missing reply when it has not
    // answered at all in this run.
    if (!device.m_bAnswered && !device.m_bSilenceLogged) {
        device.m_bSilenceLogged = 1;
        const CString awaited = device.AwaitedReply();
        DeviceLog(DeviceLogLevel::Warning, "device \"%s\" on \"%s\" does not answer%s%s%s; its values are not current",
                  device.m_strName.GetString(), m_strName.GetString(), awaited.IsEmpty() ? "" : " (",
                  awaited.GetString(), awaited.IsEmpty() ? "" : ")");
    }
}

void CChannel::NoteRefused(CDevice& device, const ParsedReply& reply)
{
    const bool first = device.m_refusals.Note(reply, GetTickCount());
    const CString kind = ReplyRefusals::KindText(reply);
    if (!device.m_bAnswered && !device.m_bSilenceLogged) {
        // A device that has not answered and whose replies are refused: the line that says it
        // does not answer says why.
        device.m_bSilenceLogged = 1;
        DeviceLog(DeviceLogLevel::Warning,
                  "device \"%s\" on \"%s\" does not answer: a reply was refused (%s); its values are not current",
                  device.m_strName.GetString(), m_strName.GetString(), kind.GetString());
    } else if (first) {
        DeviceLog(DeviceLogLevel::Warning,
                  "device \"%s\" on \"%s\": a reply was refused (%s); more of the kind are counted",
                  device.m_strName.GetString(), m_strName.GetString(), kind.GetString());
    }
    LogRefusalSummary(device);
}

void CChannel::MarkRefused(CDevice& device, const ParsedReply& reply)
{
    NoteRefused(device, reply);
    MarkReplyMissing(device);
}

void CChannel::LogRefusalSummary(CDevice& device)
{
    const CString summary = device.m_refusals.TakeSummary(GetTickCount());
    if (!summary.IsEmpty())
        DeviceLog(DeviceLogLevel::Warning, "device \"%s\" on \"%s\": %s", device.m_strName.GetString(),
                  m_strName.GetString(), summary.GetString());
}

void CChannel::TakeReply(CDevice& device, const ParsedReply& reply)
{
    ReplyChecked(reply.IsComplete());
    if (reply.IsComplete())
        MarkAnswered(device);
    else
        MarkRefused(device, reply);
}

void CChannel::ResetLinks()
{
    for (auto& device : m_devices)
        device->ResetLink();
}

void CChannel::NotifyMonitor(int direction, const BYTE* bytes, int count)
{
    if (m_pMonitor)
        m_pMonitor->OnTraffic(direction, bytes, count);
}

void CChannel::Poll()
{
    if (CountEnabledDevices() == 0)
        return;
    const BOOL simulated = AllSimulated();
    if (!m_bOpen && !simulated)
        return;
    if (m_nCurDevice < 0 || m_nCurDevice >= int(m_devices.size()))
        m_nCurDevice = 0;
    m_dwLastPoll = GetTickCount();

    BYTE local[kBufferSize];
    int received = 0;
    if (simulated && m_bAwaitingReply) {
        Simulate(m_rxBuffer, m_nRxLength);
        m_bDataPending = 1;
        m_nSilenceTicks = 0;
    } else {
        Receive(local, received);
        if (received < 0 || received > kBufferSize)
            received = 0;
    }

    CDevice* device = CurrentDevice();
    if (received != 0) {
        if (m_nRxLength + received >= kBufferSize) {
            ReplyChecked(FALSE);
            SendRequest();
            return;
        }
        device->m_bCommunicated = 1;
        if (m_bParseOnReceive) {
            std::memcpy(m_rxBuffer + m_nRxLength, local, size_t(received));
            m_nRxLength += received;
            TakeReply(*device, device->ParseResponse(m_rxBuffer, m_nRxLength));
            m_bDataPending = 0;
            m_nRxLength = 0;
            SendRequest();
            return;
        }
        if (device->ParsesStream()) {
            // A station that also sends unasked may never pause for a whole step, so its bytes
            // are taken as they come; its reply still ends only at the first quiet step, and
            // until then nothing is asked of it.
            const ParsedReply piece = device->ParseResponse(local, received);
            ReplyChecked(piece.IsComplete());
            if (piece.IsComplete()) {
                m_streamReply = piece;
                MarkAnswered(*device);
            } else if (!m_streamReply.IsComplete()) {
                // Counted as it comes, so that a station that only ever sends garbage is told
                // of although its reply never ends; whether it failed is said at the end.
                if (piece.status != FrameStatus::NeedMore)
                    NoteRefused(*device, piece);
                m_streamReply = piece;
            }
            m_bDataPending = 1;
            m_nSilenceTicks = 0;
            // Its window of unacknowledged frames must not fill while it goes on sending.
            if (device->AcknowledgementDue())
                SendRequest();
            return;
        }
        std::memcpy(m_rxBuffer + m_nRxLength, local, size_t(received));
        m_nRxLength += received;
        m_bDataPending = 1;
        m_nSilenceTicks = 0;
        return;
    }
    if (m_bDataPending) {
        if (!device->ParsesStream()) {
            device->m_bCommunicated = 1;
            TakeReply(*device, device->ParseResponse(m_rxBuffer, m_nRxLength));
        } else if (!m_streamReply.IsComplete()) {
            // Refusals of a stream were counted piece by piece; only a half frame at its end
            // is one more.
            if (m_streamReply.status == FrameStatus::NeedMore)
                NoteRefused(*device, m_streamReply);
            MarkReplyMissing(*device);
        }
        m_streamReply = ReplyOf(FrameStatus::NeedMore);
        m_bDataPending = 0;
        m_nRxLength = 0;
        if (!m_bParseOnReceive) {
            m_bAwaitingReply = 0;
            m_nSilenceTicks = 0;
            NextDevice();
        }
    } else {
        if (m_bAwaitingReply && !m_bParseOnReceive) {
            const int limit = 5000 / EffectivePeriod();
            if (m_nSilenceTicks < limit) {
                ++m_nSilenceTicks;
                return;
            }
            m_bAwaitingReply = 0;
            m_nSilenceTicks = 0;
            MarkReplyMissing(*device);
            NextDevice();
            m_nRxLength = 0;
        } else {
            NextDevice();
            if (!m_bParseOnReceive)
                m_nRxLength = 0;
        }
    }
    SendRequest();
}

void CChannel::SendRequest()
{
    CDevice* device = CurrentDevice();
    if (!device)
        return;
    m_bKeepDevice = 0;
    BOOL expectReply = TRUE;
    BOOL keep = FALSE;
    int length = 0;
    BOOL built = device->BuildRequest(m_txBuffer, length, expectReply, keep);
    m_bKeepDevice = keep;
    // A protocol class that reports more than the buffer holds has overrun it; send nothing.
    if (length < 0 || length > kBufferSize)
        length = 0;
    m_nTxLength = length;
    if (built && m_nTxLength != 0) {
        device->m_bCommunicated = 1;
        m_streamReply = ReplyOf(FrameStatus::NeedMore);
        int sendLength = m_nTxLength;
        Send(m_txBuffer, sendLength);
        if (!m_bParseOnReceive) {
            m_nRxLength = 0;
            if (expectReply) {
                m_bDataPending = 0;
                m_bAwaitingReply = 1;
                m_nSilenceTicks = 0;
            }
        }
    }
}

void CChannel::NextDevice()
{
    if (m_bKeepDevice) {
        m_bKeepDevice = 0;
        return;
    }
    const int n = int(m_devices.size());
    if (n == 0)
        return;
    for (int i = 0; i < n; ++i) {
        const auto& device = m_devices[size_t(i)];
        if (device->m_bEnabled && !device->m_writeQueue.empty()) {
            m_nCurDevice = i;
            return;
        }
    }
    if (CountEnabledDevices() == 0)
        return;
    // Every enabled device is accepted within n cycles of n steps, so this ends.
    for (long guard = 0; guard < long(n) * n * 2 + 2; ++guard) {
        m_nCurDevice = (m_nCurDevice + 1) % n;
        if (m_nCurDevice == 0)
            ++m_wCycle;
        const auto& device = m_devices[size_t(m_nCurDevice)];
        if (!device->m_bEnabled)
            continue;
        if (device->m_bOnline == 0 && int(m_wCycle % n) != m_nCurDevice)
            continue;
        return;
    }
}

void CChannel::Simulate(BYTE* bytes, int& length) const
{
    using namespace std::chrono;
    const auto now = GetClock().WallNow();
    const std::time_t t = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&t, &local);
    const int s = local.tm_sec % 60;
    const int m = int(duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000);
    const int d = local.tm_mday;
    bytes[0] = BYTE((m % 32) + 4 * d);
    bytes[1] = BYTE(s + 3 * d);
    bytes[2] = BYTE(100 - s + 5 * d);
    bytes[3] = BYTE(50 - (s % 5));
    bytes[4] = BYTE((s % 10) * 10 + m / 100);
    bytes[5] = BYTE(m / 50 + 100);
    bytes[6] = BYTE((s % 10) * 20 + m / 50);
    bytes[7] = BYTE(60 - s);
    bytes[8] = BYTE(100 - (s % 20));
    bytes[9] = BYTE(int(100 - std::sin(2 * s * 3.1415926 / 60) * 50));
    const int v = int((10 * s + m / 100) * 0.426);
    bytes[10] = BYTE(v < 80 ? 80 - v : v - 80);
    bytes[11] = BYTE(v < 80 ? v : 80);
    bytes[12] = BYTE(v > 200 ? v - 200 : 0);
    bytes[13] = BYTE(1 << (s % 8));
    bytes[14] = BYTE(1 << (s % 8));
    length = 15;
}
