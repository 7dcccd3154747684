/*
 * Runs Modbus requests over whatever line a derived class supplies through Transact, and turns the
 * outcome into a result code, a text or an exception. The request methods build a request unit and
 * hand it to Request, directly or through WriteEcho; Request repeats Transact and the reply check,
 * then ends in ThrowIfError. The lock and the stopwatch stand beside that path: Request itself
 * touches neither, and GetLastTransactionTime reads the stopwatch while holding the lock.
 */
#include "devices/modbus/CHMIModbus.h"

#include "devices/framing/ModbusFrame.h"

#include <algorithm>
#include <chrono>
#include <type_traits>
#include <cstring>

IMPLEMENT_DYNAMIC(CHMIModbus, CObject)

namespace {

// Counts in nanoseconds, which has to agree with the m_frequency the stopwatch sets. The steady
// clock does not step back when the system time is changed, so a later mark is not below an
// earlier one.
LONGLONG CounterNow()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace

CHMIStopwatch::CHMIStopwatch()
{
    // The steady clock counts nanoseconds; it is always there.
    m_bAvailable = TRUE;
    m_frequency = 1000000000LL;
}

void CHMIStopwatch::StartMark()
{
    m_start = CounterNow();
}

void CHMIStopwatch::StopMark()
{
    m_stop = CounterNow();
}

// Works in double, because a float cannot hold large tick counts exactly. At 1000000000 ticks a
// second, 2500000 ticks give 2.5 ms; a frequency of 0 gives 0 instead of a division by zero.
float CHMIStopwatch::TicksToMs(LONGLONG ticks) const
{
    return m_frequency ? float(double(ticks) * 1000.0 / double(m_frequency)) : 0.0f;
}

LONGLONG CHMIStopwatch::MsToTicks(float ms) const
{
    return LONGLONG(double(m_frequency) * ms / 1000.0);
}

// Code 0 leaves the number out of the text. ThrowIfError passes a finished error text, so code 1
// reads "Error Code: Time Out Error error #1".
CHMIModbusException::CHMIModbusException(const CString& message, int code) : m_nCode(code), m_strMessage(message)
{
    if (code == 0)
        m_strWhat.Format("%s error", message.GetString());
    else
        m_strWhat.Format("%s error #%d", message.GetString(), code);
}

BOOL CHMIModbusException::GetErrorMessage(char* buffer, unsigned bufferSize) const
{
    if (!buffer || bufferSize == 0)
        return TRUE;
    // One byte is kept for the terminating zero, so a buffer of 8 bytes takes at most 7 characters
    // and a longer text is cut.
    const unsigned n = std::min<unsigned>(unsigned(m_strWhat.GetLength()), bufferSize - 1);
    std::memcpy(buffer, m_strWhat.GetString(), n);
    buffer[n] = 0;
    return TRUE;
}

CHMIModbus::CHMIModbus() = default;
CHMIModbus::~CHMIModbus() = default;

void CHMIModbus::Serialize(CArchive& ar)
{
    CObject::Serialize(ar);
    // Nothing in the stored data names or counts these fields, so both branches must keep the same
    // fields, types and order, or whatever is stored behind them is read from the wrong place.
    if (ar.IsStoring())
        ar << wRetries << bThrowModbusException << dwDelay;
    else
        ar >> wRetries >> bThrowModbusException >> dwDelay;
}

CString CHMIModbus::GetErrorText(WORD code) const
{
    // Device exceptions fill a range of codes rather than one value, so they are handled before
    // the switch: 0x8002 gives the text with code 2. A code that is in neither place, such as 4,
    // gives an empty string.
    if (code >= MODBUS_EXCEPTION) {
        CString text;
        text.Format("Error Code: Modbus device return an exception code %d", int(code - MODBUS_EXCEPTION));
        return text;
    }
    switch (code) {
    case MODBUS_OK: return "Ok";
    case MODBUS_TIMEOUT: return "Error Code: Time Out Error";
    case MODBUS_BAD_RESPONSE: return "Error Code: invalid returned device response";
    case MODBUS_CRC_ERROR: return "Error Code: crc error";
    case MODBUS_WRITE_ERROR: return "Error Code: Write communication error";
    case MODBUS_READ_ERROR: return "Error Code: Read communication error";
    case MODBUS_PORT_NOT_OPEN: return "Error Code: Comm port not opened";
    case MODBUS_LOCK_TIMEOUT: return "Error Code: Critical section lock time-out error";
    default: return CString();
    }
}

// Ownership is m_owner with m_nDepth; m_mutex only guards these two and is released while waiting.
// A thread that already owns the lock passes at once and goes one level deeper, so each successful
// Enter needs its own Leave. On a time-out nothing has changed and Leave must not follow.
bool TimedCriticalSection::Enter(std::chrono::milliseconds timeout)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    const std::thread::id self = std::this_thread::get_id();
    if (!m_free.wait_for(lock, timeout, [&] { return m_nDepth == 0 || m_owner == self; }))
        return false;
    m_owner = self;
    ++m_nDepth;
    return true;
}

void TimedCriticalSection::Leave()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // A call from a thread that is not the owner changes nothing. Only the outermost Leave frees
    // the lock, and waking one waiter is enough because only one can take it.
    if (m_nDepth > 0 && m_owner == std::this_thread::get_id() && --m_nDepth == 0) {
        m_owner = std::thread::id();
        m_free.notify_one();
    }
}

BOOL CHMIModbus::Lock()
{
    // The wait is bounded, so a transaction stuck on another thread gives code 11 instead
    // of blocking its caller for good.
    return m_lock.Enter(std::chrono::milliseconds(m_dwLockTimeout)) ? TRUE : FALSE;
}

void CHMIModbus::Unlock()
{
    m_lock.Leave();
}

// A lock that cannot be had within m_dwLockTimeout gives 0, the same answer as two equal marks.
float CHMIModbus::GetLastTransactionTime()
{
    if (!Lock())
        return 0.0f;
    const float ms = m_stopwatch.TicksToMs(m_stopwatch.ElapsedTicks());
    Unlock();
    return ms;
}

void CHMIModbus::ThrowIfError(WORD code) const
{
    if (code != 0 && bThrowModbusException)
        throw CHMIModbusException(GetErrorText(code), code);
}

// The first attempt is made even when wRetries is 0. OnAttempt runs after the check, so it sees
// code 2 for a refused reply, and an exception is thrown only once the attempts are used up.
WORD CHMIModbus::Request(std::vector<BYTE>& request, WORD expectedReply, const ReplyCheck& check)
{
    std::vector<BYTE> reply(expectedReply, 0);
    WORD code = 0;
    int attempts = 0;
    do {
        code = Transact(request, WORD(request.size()), reply, expectedReply, nullptr);
        if (code == 0 && !check(reply))
            code = MODBUS_BAD_RESPONSE;
        ++attempts;
        OnAttempt(code);
    } while (attempts < wRetries && code != 0);
    ThrowIfError(code);
    return code;
}

// count is in registers, and the decoded values are appended to what the caller's array already
// holds. Four registers give 3 + 8 = 11 expected bytes, with the data starting at index 3: four
// values in order 4, two in the others.
WORD CHMIModbus::ReadHoldingLongs(BYTE slave, WORD address, WORD count, std::vector<LONG>& values)
{
    std::vector<BYTE> request(modbus::kFieldsLength);
    modbus::BuildRead(request.data(), slave, modbus::kReadHoldingRegisters, address, count);
    const WORD expected = WORD(3 + 2 * count);
    const int order = m_nLongByteOrder;
    // The reply is not checked: what came is decoded as it stands.
    return Request(request, expected, [&](const std::vector<BYTE>& r) {
        const size_t end = std::min<size_t>(r.size(), expected);
        // Order 4 makes one value of each register without sign extension: FF FF becomes 65535.
        if (order == 4) {
            for (size_t p = 3; p + 1 < end; p += 2)
                values.push_back(LONG(r[p] * 256 + r[p + 1]));
            return true;
        }
        // Only whole groups of four bytes are decoded, so with an odd register count the last
        // register is left out.
        for (size_t p = 3; p + 3 < end; p += 4) {
            const BYTE b0 = r[p], b1 = r[p + 1], b2 = r[p + 2], b3 = r[p + 3];
            BYTE m[4];
            switch (order) {
            case 0: m[0] = b0; m[1] = b1; m[2] = b2; m[3] = b3; break;
            case 1: m[0] = b3; m[1] = b2; m[2] = b0; m[3] = b1; break;
            case 2: m[0] = b2; m[1] = b3; m[2] = b1; m[3] = b0; break;
            case 3: m[0] = b1; m[1] = b0; m[2] = b3; m[3] = b2; break;
            case 5: m[0] = b3; m[1] = b2; m[2] = b1; m[3] = b0; break;
            case 6: m[0] = b2; m[1] = b3; m[2] = b0; m[3] = b1; break;
            default: values.push_back(LONG(b0)); continue;
            }
            // m[0] is the highest byte: in order 0 the bytes 00 01 00 02 give 65538.
            values.push_back(LONG(DWORD(m[0]) << 24 | DWORD(m[1]) << 16 | DWORD(m[2]) << 8 | DWORD(m[3])));
        }
        return true;
    });
}

WORD CHMIModbus::LoopbackTest(BYTE slave)
{
    std::vector<BYTE> request(modbus::kFieldsLength);
    modbus::BuildLoopback(request.data(), slave);
    return WriteEcho(request);
}

WORD CHMIModbus::ForceMultipleCoils(BYTE slave, WORD address, WORD count, const std::vector<BYTE>& states)
{
    // Seven bytes go ahead of the states, which are packed eight to a byte with the count rounded
    // up: 10 coils need 2 bytes, so the request has 9.
    std::vector<BYTE> request(size_t(7) + (size_t(count) + 7) / 8);
    modbus::BuildWriteCoils(request.data(), slave, address, count, states.data(), int(states.size()));
    return WriteEcho(request);
}
