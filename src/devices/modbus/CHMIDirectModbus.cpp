/*
 * Polls project variables bound to Modbus devices on two threads, one for the serial master and
 * one for TCP clients, and sends single values on request. Both loops fetch a variable's binding,
 * read it through the shared template ReadVariable, hand a good value to StoreRead and then run
 * the alarm check. Writes turn the current value into typed arguments and go through
 * WriteVariable. Both loops share the flag m_bStopPolling, so stopping either transport ends both.
 * The master or the links must be in place before a thread starts, and the thread must be joined
 * before they are taken away.
 */
#include "devices/modbus/CHMIDirectModbus.h"

#include "devices/core/CHMIChannelManager.h"
#include "devices/modbus/CHMILocalModbus.h"

#include <chrono>
#include <cmath>
#include <type_traits>

namespace {

enum class Kind { None, Long, Short, Float, Double };

// Case does not matter, but the whole text must match: "LONG" gives Long, while "long " with a
// trailing space gives None, which makes reads and writes pass over the variable.
Kind KindOf(const CString& dataType)
{
    if (dataType.CompareNoCase("long") == 0)
        return Kind::Long;
    if (dataType.CompareNoCase("short") == 0)
        return Kind::Short;
    if (dataType.CompareNoCase("float") == 0)
        return Kind::Float;
    if (dataType.CompareNoCase("double") == 0)
        return Kind::Double;
    return Kind::None;
}

constexpr int kInt = 2;
constexpr int kDouble = 4;

// The value arguments of a write of x by data type; false for a type the path does not write.
bool WriteArguments(Kind kind, double x, WORD& lv, SHORT& sv, float& fv, double& dv)
{
    lv = 0;
    sv = 0;
    fv = 0;
    dv = 0;
    const double t = std::isfinite(x) ? std::trunc(x) : 0.0;
    // Casting a double outside the range of long long is undefined, so anything beyond 9e18 either
    // way becomes 0, as NaN and infinity already did above.
    const long long whole = t > 9e18 ? 0 : t < -9e18 ? 0 : (long long)t;
    switch (kind) {
    // The fraction is dropped toward zero and the low 16 bits are kept: 12.9 gives 12, 70000 gives
    // 4464 and -1 gives 65535.
    case Kind::Long: lv = WORD(whole); return true;
    case Kind::Short: sv = SHORT(whole); return true;
    case Kind::Float: fv = float(x); return true;
    case Kind::Double: dv = x; return true;
    default: return false;
    }
}

}  // namespace

CHMIDirectModbus::CHMIDirectModbus(IDirectVariables& variables) : m_vars(variables) {}

CHMIDirectModbus::~CHMIDirectModbus()
{
    // The threads use this object's members, and destroying a joinable std::thread ends the
    // program, so both must be joined before the members go.
    StopTcpPolling();
    StopSerialPolling();
}

bool CHMIDirectModbus::Pause(int ms)
{
    std::unique_lock<std::mutex> g(m_pauseLock);
    // The predicate is tested before waiting too, so a stop set earlier returns at once; wait_for
    // yields the predicate's value, hence the negation to report true for a full pause.
    return !m_pauseWake.wait_for(g, std::chrono::milliseconds(ms), [this] { return m_bStopPolling.load(); });
}

void CHMIDirectModbus::Stop(std::thread& thread)
{
    {
        // Setting the flag under the pause lock closes the gap between a thread's test of it and
        // its falling asleep; otherwise the wake-up could be lost in between.
        std::lock_guard<std::mutex> g(m_pauseLock);
        m_bStopPolling = true;
    }
    m_pauseWake.notify_all();
    // A read in progress ends within its time-out; the thread is waited for, not abandoned.
    if (thread.joinable())
        thread.join();
}

BOOL CHMIDirectModbus::StartSerialPolling(CHMILocalModbus& master)
{
    // A thread stays joinable until Stop joins it, even after its loop has ended, so a second
    // start is refused until the matching stop call has run.
    if (m_serialThread.joinable())
        return FALSE;
    bool any = false;
    for (int i = 0, n = m_vars.GetCount(); i < n && !any; ++i) {
        const DirectVarBinding b = m_vars.GetBinding(i);
        any = b.m_varType == 100 && b.RTU;
    }
    if (!any)
        return FALSE;
    m_pSerialModbus = &master;
    if (!master.IsPortOpen())
        master.OpenPort(master.ComPort, master.BaudRate, master.byParity);
    if (!master.IsPortOpen())
        return FALSE;
    m_serialThread = std::thread([this] { SerialPollingThread(); });
    return TRUE;
}

void CHMIDirectModbus::StopSerialPolling()
{
    // Join first, lock second: the thread needs m_deviceIo to finish a read, so joining while
    // holding it would deadlock. Once the pointer is null, WriteSerialVarValue answers FALSE.
    Stop(m_serialThread);
    std::lock_guard<std::recursive_mutex> g(m_deviceIo);
    m_pSerialModbus = nullptr;
}

void CHMIDirectModbus::SerialPollingThread()
{
    while (!m_bStopPolling) {
        for (int i = 0, n = m_vars.GetCount(); i < n && !m_bStopPolling; ++i) {
            const DirectVarBinding b = m_vars.GetBinding(i);
            if (b.m_varType != 100 || !b.RTU || !m_pSerialModbus)
                continue;
            ReadSerialVar(i, *m_pSerialModbus);
            if (m_vars.AlarmsEnabled())
                m_vars.CheckAlarms(i);
        }
        ++m_serialPasses;
        const DWORD silent = m_pSerialModbus ? m_pSerialModbus->GetSilentInterval() : 3;
        // Intervals below 5 ms become 3 ms and long ones are capped at a minute: 4 gives 3, 20
        // gives 20, 100000 gives 60000. The cap also keeps the conversion to int in range.
        if (!Pause(silent >= 5 ? int(std::min<DWORD>(silent, 60000)) : 3))
            break;
    }
}

BOOL CHMIDirectModbus::StartTcpPolling()
{
    if (m_tcpThread.joinable())
        return FALSE;
    bool any = false;
    for (int i = 0, n = m_vars.GetCount(); i < n; ++i) {
        const DirectVarBinding b = m_vars.GetBinding(i);
        if (b.m_varType != 100 || !b.TCP)
            continue;
        any = true;
        std::lock_guard<std::recursive_mutex> g(m_deviceIo);
        bool known = false;
        // Links are matched by address alone, so the port, Crc and time-out of the first variable
        // naming an address serve the later ones with that address.
        for (const auto& link : m_listTcpLinks)
            known = known || link->address == b.Ip;
        if (known)
            continue;
        auto link = std::make_unique<Link>();
        link->address = b.Ip;
        auto client = std::make_unique<CHMIModbusTcpClient>();
        client->Setup(b.Ip, int(b.Port), b.Crc, LeadingInt(b.TimeOut.GetString()));
        const BOOL connected = client->Connect();
        if (connected)
            link->client = std::move(client);
        m_listTcpLinks.push_back(std::move(link));
        if (!connected)
            return FALSE;
    }
    if (!any)
        return FALSE;
    m_tcpThread = std::thread([this] { TcpPollingThread(); });
    return TRUE;
}

void CHMIDirectModbus::StopTcpPolling()
{
    // The join has to come before clear(): the loop holds a reference to a Link across its reads,
    // and a read in progress also needs the lock taken below.
    Stop(m_tcpThread);
    std::lock_guard<std::recursive_mutex> g(m_deviceIo);
    m_listTcpLinks.clear();
}

int CHMIDirectModbus::LinkCount() const
{
    std::lock_guard<std::recursive_mutex> g(m_deviceIo);
    return int(m_listTcpLinks.size());
}

void CHMIDirectModbus::TcpPollingThread()
{
    while (!m_bStopPolling) {
        // The list does not change while the thread runs: links are made before it starts
        // and deleted after it ended.
        for (size_t l = 0; l < m_listTcpLinks.size() && !m_bStopPolling; ++l) {
            Link& link = *m_listTcpLinks[l];
            for (int i = 0, n = m_vars.GetCount(); i < n && !m_bStopPolling; ++i) {
                const DirectVarBinding b = m_vars.GetBinding(i);
                if (b.m_varType != 100 || !b.TCP || b.Ip != link.address)
                    continue;
                bool connected = false;
                {
                    std::lock_guard<std::recursive_mutex> g(m_deviceIo);
                    // Connections lost during the run are reopened here, just before a read. A
                    // link without a client, or one that cannot reconnect, skips the variable, and
                    // with it the alarm check.
                    connected = link.client && (link.client->IsConnected() || link.client->Connect());
                }
                if (!connected)
                    continue;
                ReadTcpVar(i, *link.client);
                if (m_vars.AlarmsEnabled())
                    m_vars.CheckAlarms(i);
            }
        }
        ++m_tcpPasses;
        if (!Pause(5))
            break;
    }
}

namespace {

// Two overloads settle opposite conventions by return type: the serial master's WORD is a result
// code with MODBUS_OK for success, while the TCP client's int is non-zero for success.
bool Succeeded(WORD code)
{
    return code == MODBUS_OK;
}

bool Succeeded(int result)
{
    return result != 0;
}

// The first value a read brings, as a double; false when the read failed or brought none.
template <typename T, typename Read>
bool FirstValue(Read read, double& value)
{
    std::vector<T> values(1, T(0));
    const bool ok = Succeeded(read(values)) && !values.empty();
    value = ok ? double(values[0]) : 0;
    return ok;
}

// A read of one variable through either transport. The serial master reads a holding "long"
// as one 32-bit value in the project's byte order and an input "long" from two registers; the
// TCP client reads one register for both.
template <typename Master>
bool ReadVariable(Master& master, const DirectVarBinding& b, WORD reg, int& type, double& value)
{
    constexpr bool serial = std::is_same_v<Master, CHMIModbus>;
    const Kind kind = KindOf(b.DataType);
    const BYTE dev = b.DevAddr;
    type = kInt;
    // Bit kinds are read as "long" alone: a coil bound as "float" returns false before any request
    // goes out, so its stored value stays as it was.
    if (b.VarType == 1 || b.VarType == 2) {
        if (kind != Kind::Long)
            return false;
        const bool coils = b.VarType == 1;
        return FirstValue<BYTE>(
            [&](std::vector<BYTE>& v) {
                return coils ? master.ReadCoilStatus(dev, reg, 1, v) : master.ReadInputStatus(dev, reg, 1, v);
            },
            value);
    }
    if (b.VarType != 3 && b.VarType != 4)
        return false;
    const bool holding = b.VarType == 3;
    switch (kind) {
    case Kind::Long: {
        if constexpr (serial) {
            if (holding) {
                std::vector<LONG> longs;  // the values are appended as they are decoded
                // FirstValue would not do here: its ready-made zero would stay in front of the
                // appended values and be taken as the reading.
                const bool ok = Succeeded(master.ReadHoldingLongs(dev, reg, 2, longs)) && !longs.empty();
                value = ok ? double(longs[0]) : 0;
                return ok;
            }
        }
        const WORD registers = serial ? 2 : 1;
        return FirstValue<WORD>(
            [&](std::vector<WORD>& v) {
                return holding ? master.ReadHoldingRegisters(dev, reg, registers, v)
                               : master.ReadInputRegisters(dev, reg, registers, v);
            },
            value);
    }
    case Kind::Short:
        return FirstValue<SHORT>(
            [&](std::vector<SHORT>& v) {
                return holding ? master.ReadHoldingRegisters(dev, reg, 1, v) : master.ReadInputRegisters(dev, reg, 1, v);
            },
            value);
    case Kind::Float:
        type = kDouble;
        return FirstValue<float>(
            [&](std::vector<float>& v) {
                return holding ? master.ReadHoldingFloats(dev, reg, 1, v, FALSE)
                               : master.ReadInputFloats(dev, reg, 1, v, FALSE);
            },
            value);
    case Kind::Double:
        type = kDouble;
        return FirstValue<double>(
            [&](std::vector<double>& v) {
                return holding ? master.ReadHoldingDoubles(dev, reg, 1, v, FALSE)
                               : master.ReadInputDoubles(dev, reg, 1, v, FALSE);
            },
            value);
    default: return false;
    }
}

// A write of one variable through either transport, answering the transport's own result.
// The serial master writes coils for register kinds 0 to 2 and registers for 3 and 4; the TCP
// client coils for kind 1 and registers for kind 3. Anything else sends nothing and answers 0.
template <typename Master, typename Result>
Result WriteVariable(Master& master, const DirectVarBinding& b, WORD longValue, SHORT shortValue, float floatValue,
                     double doubleValue)
{
    constexpr bool serial = std::is_same_v<Master, CHMIModbus>;
    const bool coil = serial ? b.VarType <= 2 : b.VarType == 1;
    const bool registers = serial ? b.VarType == 3 || b.VarType == 4 : b.VarType == 3;
    const BYTE dev = b.DevAddr;
    if (coil)
        return master.ForceSingleCoil(dev, b.RegAddr, longValue != 0 ? 1 : 0);
    if (!registers)
        return Result(0);
    switch (KindOf(b.DataType)) {
    case Kind::Long: return master.PresetSingleRegister(dev, b.RegAddr, longValue);
    case Kind::Short: return master.PresetSingleRegister(dev, b.RegAddr, shortValue);
    case Kind::Float: return master.PresetFloat(dev, b.RegAddr, floatValue, FALSE);
    case Kind::Double: return master.PresetDouble(dev, b.RegAddr, doubleValue, FALSE);
    default: return Result(0);
    }
}

}  // namespace

void CHMIDirectModbus::ReadSerialVar(int index, CHMIModbus& master)
{
    // Held through StoreRead as well, so a value read earlier cannot be stored after a later read
    // or write on this path has gone out.
    std::lock_guard<std::recursive_mutex> g(m_deviceIo);
    const DirectVarBinding b = m_vars.GetBinding(index);
    int type = kInt;
    double value = 0;
    // The serial master counts registers from 1 here.
    if (ReadVariable(master, b, WORD(b.RegAddr - 1), type, value))
        m_vars.StoreRead(index, type, value);
}

void CHMIDirectModbus::ReadTcpVar(int index, CHMIModbusTcpClient& client)
{
    std::lock_guard<std::recursive_mutex> g(m_deviceIo);
    const DirectVarBinding b = m_vars.GetBinding(index);
    int type = kInt;
    double value = 0;
    // The address goes to the client unchanged, unlike the serial read: RegAddr 40 is passed as 40
    // here and as 39 there.
    if (ReadVariable(client, b, b.RegAddr, type, value))
        m_vars.StoreRead(index, type, value);
}

WORD CHMIDirectModbus::WriteSerialVar(WORD longValue, SHORT shortValue, float floatValue, double doubleValue,
                                      int index, CHMIModbus& master)
{
    // The lock is recursive, so WriteSerialVarValue can call this while already holding it.
    std::lock_guard<std::recursive_mutex> g(m_deviceIo);
    return WriteVariable<CHMIModbus, WORD>(master, m_vars.GetBinding(index), longValue, shortValue, floatValue,
                                           doubleValue);
}

int CHMIDirectModbus::WriteTcpVar(WORD longValue, SHORT shortValue, float floatValue, double doubleValue, int index,
                                  CHMIModbusTcpClient& client)
{
    std::lock_guard<std::recursive_mutex> g(m_deviceIo);
    return WriteVariable<CHMIModbusTcpClient, int>(client, m_vars.GetBinding(index), longValue, shortValue,
                                                   floatValue, doubleValue);
}

BOOL CHMIDirectModbus::WriteSerialVarValue(int index)
{
    std::lock_guard<std::recursive_mutex> g(m_deviceIo);
    if (!m_pSerialModbus)
        return FALSE;
    const DirectVarBinding b = m_vars.GetBinding(index);
    const double x = m_vars.GetCurrentValue(index);
    // A change of up to 0.1 since the last write counts as already sent: 5.0 to 5.05 answers TRUE
    // without a request, 5.0 to 5.2 goes out. Nothing here records the new last-write value; that
    // is left to the application.
    if (std::fabs(m_vars.GetLastWriteValue(index) - x) <= 0.1)
        return TRUE;
    WORD lv;
    SHORT sv;
    float fv;
    double dv;
    const Kind kind = KindOf(b.DataType);
    if (!WriteArguments(kind, x, lv, sv, fv, dv))
        return FALSE;
    // A coil follows the value whatever the variable's number type: on for any non-zero value.
    if (b.VarType <= 2)
        lv = x != 0.0 ? 1 : 0;
    return WriteSerialVar(lv, sv, fv, dv, index, *m_pSerialModbus) == 0;
}

BOOL CHMIDirectModbus::WriteTcpVarValue(int index)
{
    std::lock_guard<std::recursive_mutex> g(m_deviceIo);
    const DirectVarBinding b = m_vars.GetBinding(index);
    const double x = m_vars.GetCurrentValue(index);
    if (std::fabs(m_vars.GetLastWriteValue(index) - x) <= 0.1)
        return TRUE;
    Link* link = nullptr;
    for (const auto& l : m_listTcpLinks)
        if (l->address == b.Ip) {
            link = l.get();
            break;
        }
    // A write does not connect; it relies on a connection made by StartTcpPolling or renewed by
    // the polling thread. The unchanged-value test comes earlier, so such a value answers TRUE
    // even without a link.
    if (!link || !link->client || !link->client->IsConnected())
        return FALSE;
    WORD lv;
    SHORT sv;
    float fv;
    double dv;
    if (!WriteArguments(KindOf(b.DataType), x, lv, sv, fv, dv))
        return FALSE;
    // Without this, 0.5 would be truncated to 0 and switch the coil off instead of on.
    if (b.VarType == 1)
        lv = x != 0.0 ? 1 : 0;
    return WriteTcpVar(lv, sv, fv, dv, index, *link->client) != 0;
}
