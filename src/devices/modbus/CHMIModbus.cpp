#include "devices/modbus/CHMIModbus.h"
#include "devices/modbus/RegisterWords.h"

#include <algorithm>
#include <chrono>
#include <type_traits>
#include <cstring>

IMPLEMENT_DYNAMIC(CHMIModbus, CObject)

using namespace modbus_words;

namespace {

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

float CHMIStopwatch::TicksToMs(LONGLONG ticks) const
{
    return m_frequency ? float(double(ticks) * 1000.0 / double(m_frequency)) : 0.0f;
}

LONGLONG CHMIStopwatch::MsToTicks(float ms) const
{
    return LONGLONG(double(m_frequency) * ms / 1000.0);
}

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
    if (ar.IsStoring())
        ar << wRetries << bThrowModbusException << dwDelay;
    else
        ar >> wRetries >> bThrowModbusException >> dwDelay;
}

CString CHMIModbus::GetErrorText(WORD code) const
{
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

template <typename Check>
WORD CHMIModbus::Run(std::vector<BYTE>& request, std::vector<BYTE>& reply, WORD expected, Check check)
{
    reply.assign(expected, 0);
    WORD code = 0;
    int attempts = 0;
    do {
        code = Transact(request, WORD(request.size()), reply, expected, nullptr);
        if (code == 0 && !check(reply))
            code = MODBUS_BAD_RESPONSE;
        ++attempts;
        OnAttempt(code);
    } while (attempts < wRetries && code != 0);
    ThrowIfError(code);
    return code;
}

WORD CHMIModbus::ReadBits(BYTE function, BYTE slave, WORD address, WORD count, std::vector<BYTE>& values)
{
    std::vector<BYTE> request = FieldsRequest(slave, function, address, count);
    std::vector<BYTE> reply;
    const WORD expected = WORD(3 + (count + 7) / 8);
    return Run(request, reply, expected, [&](const std::vector<BYTE>& r) {
        if (r.size() < expected || r[0] != slave || r[1] != function)
            return false;
        UnpackBits(r, count, values);
        return true;
    });
}

WORD CHMIModbus::ReadRegisters(BYTE function, BYTE slave, WORD address, WORD count, std::vector<WORD>& values)
{
    std::vector<BYTE> request = FieldsRequest(slave, function, address, count);
    std::vector<BYTE> reply;
    const WORD expected = WORD(3 + 2 * count);
    return Run(request, reply, expected, [&](const std::vector<BYTE>& r) {
        if (r.size() < expected || r[0] != slave || r[1] != function)
            return false;
        UnpackRegisters(r, count, values);
        return true;
    });
}

WORD CHMIModbus::ReadCoilStatus(BYTE slave, WORD address, WORD count, std::vector<BYTE>& values)
{
    return ReadBits(1, slave, address, count, values);
}

WORD CHMIModbus::ReadInputStatus(BYTE slave, WORD address, WORD count, std::vector<BYTE>& values)
{
    return ReadBits(2, slave, address, count, values);
}

WORD CHMIModbus::ReadHoldingRegisters(BYTE slave, WORD address, WORD count, std::vector<WORD>& values)
{
    return ReadRegisters(3, slave, address, count, values);
}

WORD CHMIModbus::ReadInputRegisters(BYTE slave, WORD address, WORD count, std::vector<WORD>& values)
{
    return ReadRegisters(4, slave, address, count, values);
}

static void ToSigned(const std::vector<WORD>& in, WORD count, std::vector<SHORT>& out)
{
    out.resize(std::max<size_t>(out.size(), count));
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = i < count && i < in.size() ? SHORT(in[i]) : SHORT(0);
}

WORD CHMIModbus::ReadHoldingRegisters(BYTE slave, WORD address, WORD count, std::vector<SHORT>& values)
{
    std::vector<WORD> words(count);
    WORD code = ReadRegisters(3, slave, address, count, words);
    ToSigned(words, count, values);
    return code;
}

WORD CHMIModbus::ReadInputRegisters(BYTE slave, WORD address, WORD count, std::vector<SHORT>& values)
{
    std::vector<WORD> words(count);
    WORD code = ReadRegisters(4, slave, address, count, words);
    ToSigned(words, count, values);
    return code;
}

WORD CHMIModbus::ReadHoldingLongs(BYTE slave, WORD address, WORD count, std::vector<LONG>& values)
{
    std::vector<BYTE> request = FieldsRequest(slave, 3, address, count);
    std::vector<BYTE> reply;
    const WORD expected = WORD(3 + 2 * count);
    const int order = m_nLongByteOrder;
    return Run(request, reply, expected, [&](const std::vector<BYTE>& r) {
        const size_t end = std::min<size_t>(r.size(), expected);
        if (order == 4) {
            for (size_t p = 3; p + 1 < end; p += 2)
                values.push_back(LONG(r[p] * 256 + r[p + 1]));
            return true;
        }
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
            values.push_back(LONG(DWORD(m[0]) << 24 | DWORD(m[1]) << 16 | DWORD(m[2]) << 8 | DWORD(m[3])));
        }
        return true;
    });
}

template <typename T, int Regs>
static WORD ReadValues(CHMIModbus& m, BYTE function, BYTE slave, WORD address, WORD count, std::vector<T>& values,
                       BOOL swap)
{
    std::vector<WORD> words(size_t(count) * Regs);
    WORD code = function == 3 ? m.ReadHoldingRegisters(slave, address, WORD(count * Regs), words)
                              : m.ReadInputRegisters(slave, address, WORD(count * Regs), words);
    values.resize(std::max<size_t>(values.size(), count));
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = i < count && code == 0 ? FromRegisters<T, Regs>(&words[i * Regs], swap) : T(0);
    return code;
}

WORD CHMIModbus::ReadHoldingFloats(BYTE slave, WORD address, WORD count, std::vector<float>& values, BOOL swap)
{
    return ReadValues<float, 2>(*this, 3, slave, address, count, values, swap);
}

WORD CHMIModbus::ReadInputFloats(BYTE slave, WORD address, WORD count, std::vector<float>& values, BOOL swap)
{
    return ReadValues<float, 2>(*this, 4, slave, address, count, values, swap);
}

WORD CHMIModbus::ReadHoldingDoubles(BYTE slave, WORD address, WORD count, std::vector<double>& values, BOOL swap)
{
    return ReadValues<double, 4>(*this, 3, slave, address, count, values, swap);
}

WORD CHMIModbus::ReadInputDoubles(BYTE slave, WORD address, WORD count, std::vector<double>& values, BOOL swap)
{
    return ReadValues<double, 4>(*this, 4, slave, address, count, values, swap);
}

WORD CHMIModbus::WriteEcho(std::vector<BYTE>& request, WORD compare)
{
    std::vector<BYTE> reply;
    const std::vector<BYTE> sent(request.begin(), request.begin() + compare);
    return Run(request, reply, 6, [&](const std::vector<BYTE>& r) {
        if (r.size() < compare)
            return false;
        return std::equal(sent.begin(), sent.end(), r.begin());
    });
}

WORD CHMIModbus::ForceSingleCoil(BYTE slave, WORD address, int state)
{
    std::vector<BYTE> request = FieldsRequest(slave, 5, address, state == 1 ? 0xFF00 : 0x0000);
    return WriteEcho(request, 6);
}

WORD CHMIModbus::PresetSingleRegister(BYTE slave, WORD address, WORD value)
{
    std::vector<BYTE> request = FieldsRequest(slave, 6, address, value);
    return WriteEcho(request, 6);
}

WORD CHMIModbus::PresetSingleRegister(BYTE slave, WORD address, SHORT value)
{
    return PresetSingleRegister(slave, address, WORD(value));
}

WORD CHMIModbus::LoopbackTest(BYTE slave)
{
    std::vector<BYTE> request{slave, 8, 0x00, 0x00, 0xA5, 0x37};
    return WriteEcho(request, 6);
}

WORD CHMIModbus::ForceMultipleCoils(BYTE slave, WORD address, WORD count, const std::vector<BYTE>& states)
{
    std::vector<BYTE> request = FieldsRequest(slave, 15, address, count);
    const int bytes = (count + 7) / 8;
    request.push_back(BYTE(bytes));
    std::vector<BYTE> data(size_t(bytes), 0);
    for (int i = 0; i < count && size_t(i) < states.size(); ++i)
        if (states[size_t(i)])
            data[size_t(i / 8)] |= BYTE(1 << (i % 8));
    request.insert(request.end(), data.begin(), data.end());
    return WriteEcho(request, 6);
}

WORD CHMIModbus::PresetMultipleRegisters(BYTE slave, WORD address, WORD count, const std::vector<WORD>& values)
{
    std::vector<BYTE> request = RegistersRequest(slave, address, count, values);
    return WriteEcho(request, 6);
}

WORD CHMIModbus::PresetMultipleRegisters(BYTE slave, WORD address, WORD count, const std::vector<SHORT>& values)
{
    std::vector<WORD> words(values.begin(), values.end());
    return PresetMultipleRegisters(slave, address, count, words);
}

WORD CHMIModbus::PresetFloats(BYTE slave, WORD address, WORD count, const std::vector<float>& values, BOOL swap)
{
    return PresetMultipleRegisters(slave, address, WORD(count * 2), PackRegisters<float, 2>(count, values, swap));
}

WORD CHMIModbus::PresetDoubles(BYTE slave, WORD address, WORD count, const std::vector<double>& values, BOOL swap)
{
    return PresetMultipleRegisters(slave, address, WORD(count * 4), PackRegisters<double, 4>(count, values, swap));
}

WORD CHMIModbus::PresetFloat(BYTE slave, WORD address, float value, BOOL swap)
{
    return PresetFloats(slave, address, 1, std::vector<float>{value}, swap);
}

WORD CHMIModbus::PresetDouble(BYTE slave, WORD address, double value, BOOL swap)
{
    return PresetDoubles(slave, address, 1, std::vector<double>{value}, swap);
}
