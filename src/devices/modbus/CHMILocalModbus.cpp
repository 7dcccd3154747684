/*
 * Carries out Modbus requests over a serial port, in RTU framing or, when wTranmitionMode is 1, in
 * ASCII framing. OpenPort or OpenPortPath must come first; ConfigurePort then sets the line and
 * the time-outs. Transact takes the master's lock, frames and sends the request, collects the
 * reply in m_rxBuffer and has it checked before anything is copied to the caller. The lock is held
 * for the whole exchange, since port, buffer and stopwatch are shared. Failures come back as
 * codes, with device exceptions offset by MODBUS_EXCEPTION.
 */
#include "devices/modbus/CHMILocalModbus.h"

#include "devices/framing/ModbusFrame.h"
#include "platform/net/SerialPort.h"

#include <QByteArray>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <thread>

IMPLEMENT_SERIAL(CHMILocalModbus, CHMIModbus, 0)

const char* const CHMILocalModbus::kSettingNames[13] = {
    "wRetries", "bThrowModbusException", "dwDelay",      "dwSilentInterval", "lTimeOut",
    "ComPort",  "byParity",              "BaudRate",     "IsActive",         "byStopBits",
    "byFlowControl", "wTranmitionMode",  "wByteSize"};

namespace {

using SteadyClock = std::chrono::steady_clock;

// Diagnostic lines for whoever watches the program's error output.
void Trace(const char* text)
{
    qWarning("%s", QByteArray(text).trimmed().constData());
}

// Releases the master's lock on every way out.
class LockHolder {
public:
    // Locking can fail, so callers must test Locked() before touching the port; the destructor
    // releases the lock only if it was obtained.
    explicit LockHolder(CHMIModbus& m) : m_m(m), m_locked(m.Lock()) {}
    ~LockHolder()
    {
        if (m_locked)
            m_m.Unlock();
    }
    bool Locked() const { return m_locked; }

private:
    CHMIModbus& m_m;
    bool m_locked;
};

}  // namespace

CHMILocalModbus::CHMILocalModbus() : m_rxBuffer(1024, 0) {}

CHMILocalModbus::~CHMILocalModbus()
{
    ClosePort();
}

void CHMILocalModbus::Serialize(CArchive& ar)
{
    CHMIModbus::Serialize(ar);
    if (ar.IsStoring()) {
        const int isActive = IsPortOpen() ? 1 : 0;
        ar << dwSilentInterval << lTimeOut << ComPort << byParity << BaudRate << isActive << byStopBits
           << byFlowControl << wTranmitionMode << wByteSize;
    } else {
        // Fields must be read in the order they were stored. The stored open state is read to keep
        // the stream in step and then dropped, so loading opens no port.
        int isActive = 0;
        ar >> dwSilentInterval >> lTimeOut >> ComPort >> byParity >> BaudRate >> isActive >> byStopBits
            >> byFlowControl >> wTranmitionMode >> wByteSize;
    }
}

BOOL CHMILocalModbus::IsPortOpen() const
{
    return m_port && m_port->IsOpen();
}

CString CHMILocalModbus::ComPortPath(int n)
{
    CString name;
    name.Format("COM%d", n);
    return ResolveSerialPortName(name);
}

BOOL CHMILocalModbus::ClosePort()
{
    if (!IsPortOpen())
        return TRUE;
    m_port->Close();
    m_port.reset();
    return TRUE;
}

BOOL CHMILocalModbus::OpenPort(BYTE port, DWORD baud, BYTE parity)
{
    LockHolder lock(*this);
    if (!lock.Locked())
        return FALSE;
    if (!ClosePort()) {
        Trace("Can't close comm port");
        return FALSE;
    }
    if (port == 0)
        port = ComPort;
    // Checked after the old port was closed, so a number outside 1 to 8 leaves no port open.
    if (port < 1 || port > 8)
        return FALSE;
    ComPort = port;
    auto p = std::make_unique<SerialPort>();
    if (!p->Open(ComPortPath(port))) {
        Trace("CreateFile Failed \n");
        return FALSE;
    }
    m_port = std::move(p);
    return ConfigurePort(baud, parity);
}

BOOL CHMILocalModbus::OpenPortPath(const CString& path, DWORD baud, BYTE parity)
{
    LockHolder lock(*this);
    if (!lock.Locked())
        return FALSE;
    ClosePort();
    auto p = std::make_unique<SerialPort>();
    if (!p->Open(path)) {
        Trace("CreateFile Failed \n");
        return FALSE;
    }
    m_port = std::move(p);
    return ConfigurePort(baud, parity);
}

BOOL CHMILocalModbus::ConfigurePort(DWORD baud, BYTE parity)
{
    // The driver's queues are the kernel's own here; nothing to size.
    if (baud == 0)
        baud = BaudRate;
    // 0xFF stands for the stored parity because 0 is passed on as a parity value of its own; for
    // the speed, 0 can mean "use the stored one".
    if (parity == 0xFF)
        parity = byParity;
    SerialLine line;
    line.baudRate = baud;
    line.dataBits = wByteSize & 0xFF;
    line.parity = parity;
    line.stopBits = byStopBits;
    line.parityCheck = false;
    // The flow-control bits combine: 1 is DSR, 2 is CTS and 4 is XON/XOFF, so 5 turns on DSR and
    // XON/XOFF.
    line.dsrFlow = (byFlowControl & 1) != 0;
    line.ctsFlow = (byFlowControl & 2) != 0;
    line.xonXoffOut = line.xonXoffIn = (byFlowControl & 4) != 0;
    const int bits = line.dataBits;
    // With 8 data bits this is 48 bit times: 5 ms at 9600 baud, 40 ms at 1200.
    const DWORD fourChars = baud ? DWORD((4 * bits + 16) * 1000 / baud) : 0;
    byParity = parity;
    BaudRate = baud;
    // The interval is raised here but not lowered, so after 1200 baud a change to 9600 keeps 40
    // ms.
    if (fourChars > dwSilentInterval)
        dwSilentInterval = fourChars;
    SerialTimeouts t;
    if (wTranmitionMode == 0) {
        t.readInterval = dwSilentInterval;
        // The floor of 1 ms matters at high speeds: with 8 data bits, 1200 baud gives 10 ms per
        // byte, but 19200 would round down to 0.
        t.readTotalMultiplier = baud ? std::max<DWORD>(1, DWORD((bits + 4) * 1000 / baud)) : 1;
        t.readTotalConstant = lTimeOut;
        t.writeTotalMultiplier = dwSilentInterval;
        t.writeTotalConstant = lTimeOut;
    } else {
        // This mode leaves the waiting to ReadResponse, which reads byte by byte and measures the
        // silence itself.
        t.readInterval = kMaxDword;
    }
    if (!m_port->SetTimeouts(t)) {
        Trace("SetTimeouts failed ");
        return FALSE;
    }
    if (!m_port->SetLine(line)) {
        Trace("SetCommState failed \n");
        return FALSE;
    }
    // The handshake lines follow the flow-control bits: held on unless in handshake mode.
    if (!line.dsrFlow)
        m_port->SetDtr(true);
    if (!line.ctsFlow)
        m_port->SetRts(true);
    return TRUE;
}

WORD CHMILocalModbus::FailureExit(WORD code)
{
    // Called inside Transact's lock, so the pause after a failure also holds back other requests
    // on this master.
    if (dwDelay > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(dwDelay));
    return code;
}

void CHMILocalModbus::TraceReadError() const
{
    char text[64];
    std::snprintf(text, sizeof text, "ReadFile Errors 0x=%xd", unsigned(m_port->LastError()));
    Trace(text);
}

BOOL CHMILocalModbus::WriteQuery(const BYTE* bytes, int count)
{
    int written = 0;
    if (!m_port->Write(bytes, count, written) || written != count) {
        char text[64];
        std::snprintf(text, sizeof text, "Writefile Error %d", m_port->LastError());
        Trace(text);
        return FALSE;
    }
    m_stopwatch.StartMark();
    return m_port->Drain(int(lTimeOut));
}

BOOL CHMILocalModbus::ReadResponseRtu(int& received)
{
    received = 0;
    int got = 0;
    // The first four bytes mark the response time. A shorter result skips the second read and is
    // returned as it is, with 0 left for Transact to report as a time-out.
    if (!m_port->Read(m_rxBuffer.data(), 4, got)) {
        TraceReadError();
        return FALSE;
    }
    received = got;
    if (got > 0)
        m_stopwatch.StopMark();
    if (got == 4) {
        int more = 0;
        if (!m_port->Read(m_rxBuffer.data() + 4, int(m_rxBuffer.size()) - 4, more)) {
            TraceReadError();
            return FALSE;
        }
        received += more;
    }
    return TRUE;
}

BOOL CHMILocalModbus::ReadResponse(int& received)
{
    received = 0;
    // The wait has two lengths: lTimeOut until the first byte, then dwSilentInterval between
    // bytes. With 1000 and 20, a mute device ends the loop after about 1000 ms with 0 received,
    // and a started reply ends after about 20 ms of silence.
    DWORD timeout = lTimeOut;
    auto silenceStart = SteadyClock::now();
    bool inSilence = false;
    for (;;) {
        // A full buffer without an end mark counts as failure, and the test keeps the next byte
        // from being written past the end.
        if (received >= int(m_rxBuffer.size()))
            return FALSE;
        int got = 0;
        if (!m_port->Read(m_rxBuffer.data() + received, 1, got)) {
            TraceReadError();
            return FALSE;
        }
        if (got > 0) {
            if (received == 0) {
                m_stopwatch.StopMark();
                timeout = dwSilentInterval;
            }
            received += got;
            inSilence = false;
        } else {
            if (!inSilence) {
                silenceStart = SteadyClock::now();
                inSilence = true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        const int queued = m_port->InputQueued();
        if (queued < 0)
            Trace("ReadResponse ClearCommError Failed reading");
        // An ASCII reply ends at CR LF, which spares the wait for silence; at least 6 characters
        // must have arrived.
        if (wTranmitionMode == 1 && received > 5 && m_rxBuffer[size_t(received - 2)] == 0x0D &&
            m_rxBuffer[size_t(received - 1)] == 0x0A)
            break;
        const auto silent = std::chrono::duration_cast<std::chrono::milliseconds>(SteadyClock::now() - silenceStart);
        if (queued <= 0 && inSilence && silent.count() >= long(timeout))
            break;
    }
    return TRUE;
}

WORD CHMILocalModbus::Transact(std::vector<BYTE>& request, WORD n, std::vector<BYTE>& reply, WORD m,
                               WORD* replyLength)
{
    if (reply.size() < m)
        reply.resize(m, 0);
    LockHolder lock(*this);
    if (!lock.Locked()) {
        Trace("Lock Failed");
        return MODBUS_LOCK_TIMEOUT;
    }
    if (!IsPortOpen()) {
        Trace("Port Not opened");
        return FailureExit(MODBUS_PORT_NOT_OPEN);
    }
    if (n > request.size())
        n = WORD(request.size());
    if (wTranmitionMode == 1)
        return TransactAscii(request, n, reply, m, replyLength);

    const WORD crc = m_crc.CalcCrcFast(request.data(), n);
    // The checksum is written into the caller's vector right behind the n bytes, high byte of the
    // result first: 0x1234 goes out as 12 34. Room for it is made when missing.
    if (request.size() < size_t(n) + 2)
        request.resize(size_t(n) + 2);
    request[n] = BYTE(crc >> 8);
    request[size_t(n) + 1] = BYTE(crc & 0xFF);
    // Leftovers of a late earlier reply would otherwise be read as the start of this one.
    if (!m_port->Purge(true, true))
        Trace("ClearBuffers Error");
    if (!WriteQuery(request.data(), n + 2)) {
        Trace("Write Query Error");
        return FailureExit(MODBUS_WRITE_ERROR);
    }
    m_rxBuffer.assign(512, 0);
    int received = 0;
    if (!ReadResponseRtu(received)) {
        Trace("ReadResponse Failed");
        return FailureExit(MODBUS_READ_ERROR);
    }
    if (received == 0) {
        m_stopwatch.StopMark();
        return FailureExit(MODBUS_TIMEOUT);
    }
    int length = 0;
    int exceptionCode = 0;
    switch (modbus::CheckRtuTransaction(m_rxBuffer.data(), received, int(m_rxBuffer.size()), m, length,
                                        exceptionCode)) {
    case FrameStatus::Complete: break;
    case FrameStatus::Exception: return FailureExit(WORD(MODBUS_EXCEPTION + exceptionCode));
    default: return FailureExit(MODBUS_CRC_ERROR);
    }
    // The reply grows but does not shrink, so its size can exceed the frame; replyLength carries
    // the true length.
    if (reply.size() < size_t(length))
        reply.resize(size_t(length));
    std::copy(m_rxBuffer.begin(), m_rxBuffer.begin() + length, reply.begin());
    if (replyLength)
        *replyLength = WORD(length);
    return MODBUS_OK;
}

WORD CHMILocalModbus::TransactAscii(std::vector<BYTE>& request, WORD n, std::vector<BYTE>& reply, WORD m,
                                    WORD* replyLength)
{
    // One colon, two characters per request byte, two for the checksum, then CR LF: 6 bytes take
    // 17 characters.
    std::vector<BYTE> frame(size_t(2 * n + 5), 0);
    modbus::AsciiWrap(request.data(), n, frame.data());
    if (!m_port->Purge(true, true))
        Trace("ClearBuffers Error");
    if (!WriteQuery(frame.data(), int(frame.size()))) {
        Trace("Write Query Error");
        return FailureExit(MODBUS_WRITE_ERROR);
    }
    m_rxBuffer.assign(1024, 0);
    int received = 0;
    if (!ReadResponse(received)) {
        Trace("ReadResponse Failed");
        return FailureExit(MODBUS_READ_ERROR);
    }
    if (received == 0) {
        m_stopwatch.StopMark();
        return FailureExit(MODBUS_TIMEOUT);
    }
    const BYTE* text = m_rxBuffer.data();
    int exceptionCode = 0;
    switch (modbus::CheckAsciiTransaction(text, received, exceptionCode)) {
    case FrameStatus::Complete: break;
    case FrameStatus::Exception: return FailureExit(WORD(MODBUS_EXCEPTION + exceptionCode));
    default: return FailureExit(MODBUS_CRC_ERROR);
    }
    // Decoding is bounded by the size of the reply, which Transact has already brought to at least
    // m bytes.
    const int count = modbus::DecodeAsciiUnit(text, received, reply.data(), int(reply.size()));
    if (replyLength)
        *replyLength = WORD(count);
    return MODBUS_OK;
}
