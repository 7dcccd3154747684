#include "devices/core/CHMISerial.h"

#include "devices/core/CHMIChannelManager.h"
#include "platform/net/SerialPort.h"

#include <algorithm>

IMPLEMENT_SERIAL(CHMISerial, CChannel, 0)

CHMISerial::CHMISerial()
{
    m_strTypeName = "Serial";
    m_strName = "Port Link";
}

CHMISerial::~CHMISerial()
{
    if (m_hPort)
        m_hPort->Close();
}

void CHMISerial::Serialize(CArchive& ar)
{
    SerializeChannel(ar);
    if (ar.IsStoring())
        ar << m_strPort << m_nBaudIndex << m_nBitsIndex << m_nParity << m_nStopBits;
    else
        ar >> m_strPort >> m_nBaudIndex >> m_nBitsIndex >> m_nParity >> m_nStopBits;
}

CChannel* CHMISerial::Clone() const
{
    auto* channel = new CHMISerial;
    CopySettingsTo(*channel);
    channel->m_strPort = m_strPort;
    channel->m_nBaudIndex = m_nBaudIndex;
    channel->m_nBitsIndex = m_nBitsIndex;
    channel->m_nParity = m_nParity;
    channel->m_nStopBits = m_nStopBits;
    return channel;
}

DWORD CHMISerial::BaudFromIndex(int index)
{
    static const DWORD rates[] = {1200, 2400, 4800, 9600, 14400, 19200, 38400, 57600, 115200};
    if (index < 0 || index > 8)
        return 0;
    return rates[index];
}

CString CHMISerial::DevicePathOf(const CString& port)
{
    return ResolveSerialPortName(port);
}

void CHMISerial::Open()
{
    if (!m_bEnabled || m_strPort.IsEmpty())
        return;
    m_bOpen = 0;
    // A port left failed by the last run of the line is released before it is tried again.
    m_hPort.reset();
    auto port = std::make_unique<SerialPort>();
    if (!port->Open(DevicePathOf(m_strPort)))
        return;
    SerialLine line;
    port->GetLine(line);
    if (DWORD rate = BaudFromIndex(m_nBaudIndex))
        line.baudRate = rate;
    if (m_nBitsIndex <= 2)
        line.dataBits = 6 + m_nBitsIndex;
    line.parity = m_nParity;
    line.stopBits = m_nStopBits;
    line.parityCheck = true;
    line.ctsFlow = false;
    line.dsrFlow = false;
    line.xonXoffIn = line.xonXoffOut = false;
    line.xonChar = 0x11;
    line.xoffChar = 0x13;
    port->SetLine(line);
    SerialTimeouts t;
    t.readInterval = kMaxDword;
    t.readTotalMultiplier = 100;
    t.readTotalConstant = 1000;
    t.writeTotalMultiplier = 100;
    t.writeTotalConstant = 1000;
    port->SetTimeouts(t);
    port->SetRts(true);
    port->Purge(true, true);
    port->SetDtr(true);
    m_hPort = std::move(port);
    m_bPortFailed = 0;
    m_bOpen = 1;
}

void CHMISerial::Close()
{
    if (!m_bEnabled || m_strPort.IsEmpty())
        return;
    if (m_hPort) {
        // A failed port may be gone (an unplugged adapter); only a sound one is told anything.
        if (!m_bPortFailed) {
            m_hPort->SetDtr(false);
            m_hPort->Purge(true, true);
        }
        m_hPort->Close();
        m_hPort.reset();
    }
    m_bOpen = 0;
}

void CHMISerial::Send(const BYTE* bytes, int& length)
{
    if (!m_bEnabled || m_strPort.IsEmpty() || !m_bOpen || !m_hPort)
        return;
    int done = 0;
    while (done < length) {
        int written = 0;
        if (!m_hPort->Write(bytes + done, length - done, written) || written <= 0) {
            m_bPortFailed = 1;
            Close();
            return;
        }
        NotifyMonitor(1, bytes + done, written);
        done += written;
    }
}

void CHMISerial::Receive(BYTE* bytes, int& length)
{
    if (!m_bEnabled || m_strPort.IsEmpty() || !m_bOpen || !m_hPort)
        return;
    const int queued = m_hPort->InputQueued();
    if (queued < 0) {
        // The port cannot even tell what it holds: a line that has gone counts as a failed
        // read, so that the channel closes and is tried again, instead of staying silent.
        if (m_hPort->IsHungUp()) {
            m_bPortFailed = 1;
            Close();
        }
        return;
    }
    if (queued == 0) {
        // A line whose other end has gone reports no bytes for good; that is a failed read,
        // not silence.
        if (m_hPort->IsHungUp()) {
            m_bPortFailed = 1;
            Close();
            return;
        }
        length = 0;
        return;
    }
    int got = 0;
    if (!m_hPort->Read(bytes, std::min(queued, 1024), got)) {
        m_bPortFailed = 1;
        Close();
        return;
    }
    length = got;
    NotifyMonitor(0, bytes, got);
}
