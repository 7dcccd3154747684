#include "devices/modbus/CHMIDirectModbus.h"

#include "devices/core/CHMIChannelManager.h"
#include "devices/modbus/CHMILocalModbus.h"

#include <chrono>
#include <cmath>

namespace {

enum class Kind { None, Long, Short, Float, Double };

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
    const long long whole = t > 9e18 ? 0 : t < -9e18 ? 0 : (long long)t;
    switch (kind) {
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
    StopTcpPolling();
    StopSerialPolling();
}

bool CHMIDirectModbus::Pause(int ms)
{
    std::unique_lock<std::mutex> g(m_pauseLock);
    return !m_pauseWake.wait_for(g, std::chrono::milliseconds(ms), [this] { return m_bStopPolling.load(); });
}

void CHMIDirectModbus::Stop(std::thread& thread)
{
    {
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

void CHMIDirectModbus::ReadSerialVar(int index, CHMIModbus& master)
{
    std::lock_guard<std::recursive_mutex> g(m_deviceIo);
    const DirectVarBinding b = m_vars.GetBinding(index);
    const Kind kind = KindOf(b.DataType);
    const BYTE dev = b.DevAddr;
    // The serial master counts registers from 1 here.
    const WORD reg = WORD(b.RegAddr - 1);
    WORD code = 1;
    int type = kInt;
    double value = 0;
    if ((b.VarType == 1 || b.VarType == 2) && kind == Kind::Long) {
        std::vector<BYTE> bits;
        code = b.VarType == 1 ? master.ReadCoilStatus(dev, reg, 1, bits) : master.ReadInputStatus(dev, reg, 1, bits);
        value = code == 0 && !bits.empty() ? (bits[0] & 1) : 0;
    } else if (b.VarType == 3 || b.VarType == 4) {
        const bool holding = b.VarType == 3;
        switch (kind) {
        case Kind::Long:
            if (holding) {
                std::vector<LONG> longs;
                code = master.ReadHoldingLongs(dev, reg, 2, longs);
                if (code == 0 && longs.empty())
                    code = 2;
                value = code == 0 ? double(longs[0]) : 0;
            } else {
                std::vector<WORD> words;
                code = master.ReadInputRegisters(dev, reg, 2, words);
                if (code == 0 && words.empty())
                    code = 2;
                value = code == 0 ? double(words[0]) : 0;
            }
            break;
        case Kind::Short: {
            std::vector<SHORT> words;
            code = holding ? master.ReadHoldingRegisters(dev, reg, 1, words)
                           : master.ReadInputRegisters(dev, reg, 1, words);
            if (code == 0 && words.empty())
                code = 2;
            value = code == 0 ? double(words[0]) : 0;
            break;
        }
        case Kind::Float: {
            std::vector<float> f(1, 0.0f);
            code = holding ? master.ReadHoldingFloats(dev, reg, 1, f, FALSE)
                           : master.ReadInputFloats(dev, reg, 1, f, FALSE);
            type = kDouble;
            value = f.empty() ? 0 : f[0];
            break;
        }
        case Kind::Double: {
            std::vector<double> d(1, 0.0);
            code = holding ? master.ReadHoldingDoubles(dev, reg, 1, d, FALSE)
                           : master.ReadInputDoubles(dev, reg, 1, d, FALSE);
            type = kDouble;
            value = d.empty() ? 0 : d[0];
            break;
        }
        default: return;
        }
    } else {
        return;
    }
    if (code == 0)
        m_vars.StoreRead(index, type, value);
}

void CHMIDirectModbus::ReadTcpVar(int index, CHMIModbusTcpClient& client)
{
    std::lock_guard<std::recursive_mutex> g(m_deviceIo);
    const DirectVarBinding b = m_vars.GetBinding(index);
    const Kind kind = KindOf(b.DataType);
    const BYTE dev = b.DevAddr;
    const WORD reg = b.RegAddr;
    int ok = 0;
    int type = kInt;
    double value = 0;
    if ((b.VarType == 1 || b.VarType == 2) && kind == Kind::Long) {
        std::vector<BYTE> bits;
        ok = b.VarType == 1 ? client.ReadCoilStatus(dev, reg, 1, bits) : client.ReadInputStatus(dev, reg, 1, bits);
        ok = ok && !bits.empty();
        value = ok ? (bits[0] & 1) : 0;
    } else if (b.VarType == 3 || b.VarType == 4) {
        const bool holding = b.VarType == 3;
        switch (kind) {
        case Kind::Long: {
            std::vector<WORD> words;
            ok = holding ? client.ReadHoldingRegisters(dev, reg, 1, words)
                         : client.ReadInputRegisters(dev, reg, 1, words);
            ok = ok && !words.empty();
            value = ok ? double(words[0]) : 0;
            break;
        }
        case Kind::Short: {
            std::vector<SHORT> words;
            ok = holding ? client.ReadHoldingRegisters(dev, reg, 1, words)
                         : client.ReadInputRegisters(dev, reg, 1, words);
            ok = ok && !words.empty();
            value = ok ? double(words[0]) : 0;
            break;
        }
        case Kind::Float: {
            std::vector<float> f(1, 0.0f);
            ok = holding ? client.ReadHoldingFloats(dev, reg, 1, f, FALSE) : client.ReadInputFloats(dev, reg, 1, f, FALSE);
            ok = ok && !f.empty();
            type = kDouble;
            value = ok ? f[0] : 0;
            break;
        }
        case Kind::Double: {
            std::vector<double> d(1, 0.0);
            ok = holding ? client.ReadHoldingDoubles(dev, reg, 1, d, FALSE)
                         : client.ReadInputDoubles(dev, reg, 1, d, FALSE);
            ok = ok && !d.empty();
            type = kDouble;
            value = ok ? d[0] : 0;
            break;
        }
        default: return;
        }
    } else {
        return;
    }
    if (ok)
        m_vars.StoreRead(index, type, value);
}

WORD CHMIDirectModbus::WriteSerialVar(WORD longValue, SHORT shortValue, float floatValue, double doubleValue,
                                      int index, CHMIModbus& master)
{
    std::lock_guard<std::recursive_mutex> g(m_deviceIo);
    const DirectVarBinding b = m_vars.GetBinding(index);
    const BYTE dev = b.DevAddr;
    if (b.VarType <= 2)
        return master.ForceSingleCoil(dev, b.RegAddr, longValue != 0 ? 1 : 0);
    if (b.VarType > 4)
        return 0;
    switch (KindOf(b.DataType)) {
    case Kind::Long: return master.PresetSingleRegister(dev, b.RegAddr, longValue);
    case Kind::Short: return master.PresetSingleRegister(dev, b.RegAddr, shortValue);
    case Kind::Float: return master.PresetFloat(dev, b.RegAddr, floatValue, FALSE);
    case Kind::Double: return master.PresetDouble(dev, b.RegAddr, doubleValue, FALSE);
    default: return 0;
    }
}

int CHMIDirectModbus::WriteTcpVar(WORD longValue, SHORT shortValue, float floatValue, double doubleValue, int index,
                                  CHMIModbusTcpClient& client)
{
    std::lock_guard<std::recursive_mutex> g(m_deviceIo);
    const DirectVarBinding b = m_vars.GetBinding(index);
    const BYTE dev = b.DevAddr;
    if (b.VarType == 1)
        return client.ForceSingleCoil(dev, b.RegAddr, longValue != 0 ? 1 : 0);
    if (b.VarType != 3)
        return 0;
    switch (KindOf(b.DataType)) {
    case Kind::Long: return client.PresetSingleRegister(dev, b.RegAddr, longValue);
    case Kind::Short: return client.PresetSingleRegister(dev, b.RegAddr, shortValue);
    case Kind::Float: return client.PresetFloat(dev, b.RegAddr, floatValue, FALSE);
    case Kind::Double: return client.PresetDouble(dev, b.RegAddr, doubleValue, FALSE);
    default: return 0;
    }
}

BOOL CHMIDirectModbus::WriteSerialVarValue(int index)
{
    std::lock_guard<std::recursive_mutex> g(m_deviceIo);
    if (!m_pSerialModbus)
        return FALSE;
    const DirectVarBinding b = m_vars.GetBinding(index);
    const double x = m_vars.GetCurrentValue(index);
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
    if (!link || !link->client || !link->client->IsConnected())
        return FALSE;
    WORD lv;
    SHORT sv;
    float fv;
    double dv;
    if (!WriteArguments(KindOf(b.DataType), x, lv, sv, fv, dv))
        return FALSE;
    if (b.VarType == 1)
        lv = x != 0.0 ? 1 : 0;
    return WriteTcpVar(lv, sv, fv, dv, index, *link->client) != 0;
}
