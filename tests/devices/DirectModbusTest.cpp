// The direct Modbus path against libmodbus slaves: its polling threads over TCP and over RTU
// on a pty pair, the reads by register kind and data type, and the writes with their dead band.
#include "ModbusPeers.h"

#include "devices/modbus/CHMIDirectModbus.h"
#include "devices/modbus/CHMILocalModbus.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

class Vars : public IDirectVariables {
public:
    struct Var {
        DirectVarBinding b;
        int typeCode = -1;
        double cur = 0, prev = 0, lastWrite = 0;
        int reads = 0, alarmChecks = 0;
        bool pinned = false;  // reads no longer change the value (an operator is writing it)
    };
    int Add(const char* name, BYTE varType, const char* dataType, WORD reg, const char* ip = "", int port = 0,
            BOOL rtu = 0)
    {
        std::lock_guard<std::mutex> g(m_lock);
        Var v;
        v.b.TagName = name;
        v.b.VarType = varType;
        v.b.DataType = dataType;
        v.b.RegAddr = reg;
        v.b.DevAddr = 1;
        v.b.RTU = rtu;
        v.b.TCP = !rtu;
        v.b.Ip = ip;
        v.b.Port = DWORD(port);
        v.b.TimeOut = "300 ms";
        m_vars.push_back(v);
        return int(m_vars.size()) - 1;
    }
    Var Get(int i)
    {
        std::lock_guard<std::mutex> g(m_lock);
        return m_vars[size_t(i)];
    }
    // Sets a variable as an operator's entry: reads by a polling thread no longer change it
    void PinValue(int i, double cur, double lastWrite)
    {
        std::lock_guard<std::mutex> g(m_lock);
        m_vars[size_t(i)].cur = cur;
        m_vars[size_t(i)].lastWrite = lastWrite;
        m_vars[size_t(i)].pinned = true;
    }

    int GetCount() const override
    {
        std::lock_guard<std::mutex> g(m_lock);
        return int(m_vars.size());
    }
    DirectVarBinding GetBinding(int i) const override
    {
        std::lock_guard<std::mutex> g(m_lock);
        return m_vars[size_t(i)].b;
    }
    void StoreRead(int i, int typeCode, double value) override
    {
        std::lock_guard<std::mutex> g(m_lock);
        Var& v = m_vars[size_t(i)];
        v.typeCode = typeCode;
        if (!v.pinned) {
            v.prev = v.cur;
            v.cur = value;
        }
        ++v.reads;
    }
    BOOL AlarmsEnabled() const override { return TRUE; }
    void CheckAlarms(int i) override
    {
        std::lock_guard<std::mutex> g(m_lock);
        ++m_vars[size_t(i)].alarmChecks;
    }
    double GetCurrentValue(int i) const override
    {
        std::lock_guard<std::mutex> g(m_lock);
        return m_vars[size_t(i)].cur;
    }
    double GetLastWriteValue(int i) const override
    {
        std::lock_guard<std::mutex> g(m_lock);
        return m_vars[size_t(i)].lastWrite;
    }

private:
    mutable std::mutex m_lock;
    std::vector<Var> m_vars;
};

bool WaitPasses(const std::function<long()>& passes, long n)
{
    return RunUntil([&] { return passes() >= n; }, [] {}, 5000);
}

void PutFloat(ModbusPeer& peer, int reg, float f)
{
    uint32_t u;
    std::memcpy(&u, &f, 4);
    peer.SetRegister(reg, uint16_t(u));  // low-order word first
    peer.SetRegister(reg + 1, uint16_t(u >> 16));
}

void PutDouble(ModbusPeer& peer, int reg, double d)
{
    uint64_t u;
    std::memcpy(&u, &d, 8);
    for (int k = 0; k < 4; ++k)
        peer.SetRegister(reg + k, uint16_t(u >> (16 * k)));
}

struct ReadCase {
    const char* name;
    BYTE varType;
    const char* dataType;
    WORD reg;
    int typeCode;
    double expected;
};

}  // namespace

TEST(DirectModbus, TcpThreadReadsEveryKindAndTypeAndSharesOneLinkPerAddress)
{
    ModbusTcpPeer peer;
    peer.SetRegister(5, 0xFFFE);
    PutFloat(peer, 20, 10.0f);
    PutDouble(peer, 30, -2.5e10);
    const ReadCase cases[] = {
        {"coil3", 1, "long", 3, 2, 1},
        {"coil4", 1, "Long", 4, 2, 0},
        {"hrLong", 3, "long", 10, 2, 0x100A},  // the TCP read addresses the register itself
        {"hrShort", 3, "SHORT", 5, 2, -2},
        {"hrFloat", 3, "Float", 20, 4, 10.0},
        {"hrDouble", 3, "double", 30, 4, -2.5e10},
        {"irLong", 4, "long", 7, 2, 0x2007},
        {"irShort", 4, "short", 8, 2, 0x2008},
    };
    Vars vars;
    for (const ReadCase& c : cases)
        vars.Add(c.name, c.varType, c.dataType, c.reg, "127.0.0.1", peer.Port());
    // Read nothing: a coil read of another type, an unknown type, a register kind beyond 4.
    const int none[] = {vars.Add("coilShort", 1, "short", 3, "127.0.0.1", peer.Port()),
                        vars.Add("word", 3, "word", 3, "127.0.0.1", peer.Port()),
                        vars.Add("kind5", 5, "long", 3, "127.0.0.1", peer.Port())};
    CHMIDirectModbus direct(vars);
    ASSERT_TRUE(direct.StartTcpPolling());
    EXPECT_EQ(direct.LinkCount(), 1);
    ASSERT_TRUE(WaitPasses([&] { return direct.TcpPasses(); }, 2));
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        const Vars::Var v = vars.Get(int(i));
        EXPECT_EQ(v.typeCode, cases[i].typeCode);
        EXPECT_EQ(v.cur, cases[i].expected);
        EXPECT_GE(v.alarmChecks, 2);
    }
    for (int i : none) {
        EXPECT_EQ(vars.Get(i).reads, 0);
        EXPECT_GE(vars.Get(i).alarmChecks, 2);  // the alarm check follows every read
    }
    direct.StopTcpPolling();
    EXPECT_FALSE(direct.IsTcpPolling());
    EXPECT_EQ(direct.LinkCount(), 0);
    // Stopped is final: a new start makes its links, and its thread ends at once.
    direct.StopTcpPolling();
}

TEST(DirectModbus, TcpWritesByTypeWithTheDeadBand)
{
    ModbusTcpPeer peer;
    Vars vars;
    const int shortVar = vars.Add("s", 3, "short", 40, "127.0.0.1", peer.Port());
    const int floatVar = vars.Add("f", 3, "float", 42, "127.0.0.1", peer.Port());
    const int doubleVar = vars.Add("d", 3, "double", 44, "127.0.0.1", peer.Port());
    const int coilVar = vars.Add("c", 1, "double", 50, "127.0.0.1", peer.Port());
    const int inputVar = vars.Add("i", 4, "short", 60, "127.0.0.1", peer.Port());
    CHMIDirectModbus direct(vars);
    ASSERT_TRUE(direct.StartTcpPolling());
    direct.StopTcpPolling();  // the writes need no thread, only the link...
    vars.PinValue(shortVar, 1, 0);
    EXPECT_FALSE(direct.WriteTcpVarValue(shortVar));  // ...which the stop took away

    // The writer's polling thread reads the same registers back meanwhile: the values the test
    // sets are pinned, as an operator's entry is while it is written
    CHMIDirectModbus writer(vars);
    ASSERT_TRUE(writer.StartTcpPolling());
    vars.PinValue(shortVar, -7.9, 0);
    EXPECT_TRUE(writer.WriteTcpVarValue(shortVar));
    EXPECT_EQ(peer.Register(40), 0xFFF9);  // -7, cut toward zero

    // Within 0.1 of the last written value nothing is sent; beyond it the float goes out.
    peer.SetRegister(42, 0x5555);
    vars.PinValue(floatVar, 5.05, 5.0);
    EXPECT_TRUE(writer.WriteTcpVarValue(floatVar));
    EXPECT_EQ(peer.Register(42), 0x5555);
    vars.PinValue(floatVar, 5.2, 5.0);
    EXPECT_TRUE(writer.WriteTcpVarValue(floatVar));
    uint32_t u;
    const float f = 5.2f;
    std::memcpy(&u, &f, 4);
    EXPECT_EQ(peer.Register(42), uint16_t(u));
    EXPECT_EQ(peer.Register(43), uint16_t(u >> 16));

    vars.PinValue(doubleVar, 1234.5678, 0);
    EXPECT_TRUE(writer.WriteTcpVarValue(doubleVar));
    uint64_t w = 0;
    for (int k = 0; k < 4; ++k)
        w |= uint64_t(peer.Register(44 + k)) << (16 * k);
    double d;
    std::memcpy(&d, &w, 8);
    EXPECT_EQ(d, 1234.5678);

    // A coil follows its value whatever its number type.
    vars.PinValue(coilVar, 1, 0);
    EXPECT_TRUE(writer.WriteTcpVarValue(coilVar));
    EXPECT_EQ(peer.Coil(50), 1);
    vars.PinValue(coilVar, 0, 1);
    EXPECT_TRUE(writer.WriteTcpVarValue(coilVar));
    EXPECT_EQ(peer.Coil(50), 0);
    // Input registers are not written over TCP.
    vars.PinValue(inputVar, 3, 0);
    EXPECT_FALSE(writer.WriteTcpVarValue(inputVar));
    writer.StopTcpPolling();
}

TEST(DirectModbus, TcpStartFailsWithoutVariablesOrWhenAFirstConnectFails)
{
    Vars empty;
    CHMIDirectModbus none(empty);
    EXPECT_FALSE(none.StartTcpPolling());

    ModbusTcpPeer peer;
    const int port = peer.Port();
    peer.Stop();
    Vars vars;
    vars.Add("a", 3, "short", 1, "127.0.0.1", port);
    vars.Add("b", 3, "short", 1, "127.0.0.01", port);
    CHMIDirectModbus direct(vars);
    EXPECT_FALSE(direct.StartTcpPolling());
    EXPECT_EQ(direct.LinkCount(), 1);  // the failed link stays, without a client; no thread
    EXPECT_FALSE(direct.IsTcpPolling());
    direct.StopTcpPolling();
    EXPECT_EQ(direct.LinkCount(), 0);
}

TEST(DirectModbus, TwoAddressTextsMakeTwoLinks)
{
    // The slaves take one client each: one per link.
    ModbusTcpPeer peer, other;
    other.SetRegister(3, 0x4242);
    Vars vars;
    vars.Add("a", 3, "short", 1, "127.0.0.1", peer.Port());
    vars.Add("b", 3, "short", 2, "127.0.0.1", peer.Port());
    vars.Add("c", 3, "short", 3, "localhost", other.Port());
    CHMIDirectModbus direct(vars);
    if (!direct.StartTcpPolling())
        GTEST_SKIP() << "localhost does not resolve here";
    EXPECT_EQ(direct.LinkCount(), 2);
    ASSERT_TRUE(WaitPasses([&] { return direct.TcpPasses(); }, 2));
    EXPECT_EQ(vars.Get(1).cur, 0x1002);
    EXPECT_EQ(vars.Get(2).cur, 0x4242);
    direct.StopTcpPolling();
}

TEST(DirectModbus, SerialThreadReadsAndWritesOverRtu)
{
    PtyPair pty;
    ASSERT_TRUE(pty.Ready());
    ModbusRtuPeer peer(pty.PathB(), 1);
    ASSERT_TRUE(peer.Ok());
    PutFloat(peer, 20, -3.5f);
    CHMILocalModbus master;
    master.SetTimeOut(300);
    master.SetSilentInterval(5);
    master.SetLongByteOrder(4);
    Vars vars;
    const int hrLong = vars.Add("hrLong", 3, "long", 11, "", 0, TRUE);  // read at register 10
    const int coil = vars.Add("coil", 1, "long", 4, "", 0, TRUE);        // read at coil 3
    const int hrFloat = vars.Add("hrFloat", 3, "float", 21, "", 0, TRUE);
    const int irShort = vars.Add("irShort", 4, "short", 2, "", 0, TRUE);
    vars.Add("tcp", 3, "short", 1, "127.0.0.1", 1);  // not the serial thread's
    CHMIDirectModbus direct(vars);
    EXPECT_FALSE(direct.WriteSerialVarValue(hrLong));  // no master before the start
    ASSERT_TRUE(master.OpenPortPath(pty.PathA().c_str(), 9600));
    ASSERT_TRUE(direct.StartSerialPolling(master));
    ASSERT_TRUE(WaitPasses([&] { return direct.SerialPasses(); }, 2));
    EXPECT_EQ(vars.Get(hrLong).cur, 0x100A);
    EXPECT_EQ(vars.Get(hrLong).typeCode, 2);
    EXPECT_EQ(vars.Get(coil).cur, 1);
    EXPECT_EQ(vars.Get(hrFloat).cur, -3.5);
    EXPECT_EQ(vars.Get(hrFloat).typeCode, 4);
    EXPECT_EQ(vars.Get(irShort).cur, 0x2001);
    EXPECT_EQ(vars.Get(4).reads, 0);

    // A write goes to the register itself, not the one below it, while the thread polls.
    vars.PinValue(hrLong, 300.7, 0);
    EXPECT_TRUE(direct.WriteSerialVarValue(hrLong));
    EXPECT_EQ(peer.Register(11), 300);
    vars.PinValue(hrLong, 300.75, 300.7);
    peer.SetRegister(11, 1);
    EXPECT_TRUE(direct.WriteSerialVarValue(hrLong));  // dead band: nothing sent
    EXPECT_EQ(peer.Register(11), 1);
    vars.PinValue(coil, 2.5, 0);
    EXPECT_TRUE(direct.WriteSerialVarValue(coil));
    EXPECT_EQ(peer.Coil(4), 1);
    direct.StopSerialPolling();
    EXPECT_FALSE(direct.IsSerialPolling());
    EXPECT_FALSE(direct.WriteSerialVarValue(hrLong));
    direct.StopSerialPolling();  // twice is harmless
}

TEST(DirectModbus, SerialStartNeedsASerialVariable)
{
    Vars vars;
    vars.Add("tcp", 3, "short", 1, "127.0.0.1", 1);
    CHMILocalModbus master;
    CHMIDirectModbus direct(vars);
    EXPECT_FALSE(direct.StartSerialPolling(master));
    EXPECT_FALSE(direct.IsSerialPolling());
}
