// The write dispatch against a libmodbus TCP slave: a number written to a variable goes out
// before the reads at the next polling step and reads back through the variable's format.
#include "ModbusPeers.h"
#include "DeviceTestSupport.h"

#include "devices/core/CHMIChannelManager.h"
#include "devices/core/CHMISerial.h"
#include "devices/core/CHMISocketChannel.h"
#include "devices/core/DataFormat.h"
#include "devices/core/WriteDispatch.h"
#include "devices/framing/ModbusCrc.h"
#include "devices/drivers/CHMIModbusRtuDevice.h"
#include "devices/drivers/CHMIModbusTCPDevice.h"
#include "devices/drivers/ModbusWrites.h"
#include "devices/framing/ModbusFrame.h"
#include "platform/base/Clock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

using device_test::VariableMap;

struct Rig {
    ModbusTcpPeer peer;
    CHMIChannelManager m;
    ManualClock clock{device_test::QuietWallStart()};
    std::unique_ptr<ScopedClock> use;
    Rig()
    {
        use = std::make_unique<ScopedClock>(clock);
        auto channel = std::make_unique<CHMISocketChannel>();
        channel->m_strAddress = "127.0.0.1";
        channel->m_nPort = peer.Port();
        channel->m_nPeriod = 20;
        auto device = std::make_unique<CHMIModbusTCPDevice>();
        for (auto [name, area, length] : {std::tuple{"HR", "Holding Register", 40}, {"CO", "Coil Status", 2}}) {
            auto b = std::make_unique<CHMIDataBlock>();
            b->m_strName = name;
            b->m_strArea = area;
            b->m_nStart = 0;
            b->m_nLength = length;
            device->AddBlock(std::move(b));
        }
        channel->m_devices.push_back(std::move(device));
        m.AddChannel(std::move(channel));
        m.OpenAll();
    }
    ~Rig() { m.CloseAll(); }
    void Poll()
    {
        clock.Advance(std::chrono::milliseconds(25));
        m.PollAll();
    }
    bool Until(const std::function<bool()>& done) { return RunUntil(done, [this] { Poll(); }, 5000); }
};

struct FormatCase {
    const char* format;
    const char* ref;  // byte of a register's low half for the one-byte formats
    double value;
    double expected;  // what the variable reads back
};

}  // namespace

TEST(WriteDispatch, EveryDataFormatReachesTheSlaveBeforeTheReadsAndReadsBack)
{
    const FormatCase cases[] = {
        {"1bit", "HR[1]", 200.4, 200},
        {"1bit_high", "HR[3]", -5, -5},
        {"1bit_int", "HR[5]", 77, 77},
        {"2bit_unsigned", "HR[6]", 65000, 65000},
        {"2bit_high", "HR[8]", -300, -300},
        {"2bit_int", "HR[10]", -1234.5, -1235},
        {"2bit_low", "HR[12]", 0x1234, 0x1234},
        {"4bit_unsigned", "HR[14]", 3000000000.0, 3000000000.0},
        {"4bit_word", "HR[18]", 0x12345678, 0x12345678},
        {"4bit_int", "HR[22]", -100000, -100000},
        {"4bit_high", "HR[26]", 16777217, 16777217},
        {"4bit_double", "HR[30]", 2.4951, double(2.4951f)},
        {"4bit_double4321", "HR[30]", -1.25, -1.25},
        {"4bit_double1234", "HR[30]", 1e6 + 0.5, 1e6 + 0.5},
        {"4bit_double3412", "HR[30]", 3.75, 3.75},
        {"BCD", "HR[35]", 42, 42},
    };
    Rig rig;
    ASSERT_TRUE(rig.Until([&] { return rig.m.IsBlockValid("HR") && rig.m.IsBlockValid("CO"); }));
    VariableMap vars;
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(c.format);
        DeviceBinding b;
        b.DevName = c.ref;
        b.DataType = c.format;
        vars.vars["v"] = b;
        const size_t before = rig.peer.Functions().size();
        WriteVarValue(rig.m, vars, "v", c.value);
        // The write goes out before the reads: only a read already on its way when it was
        // asked for may be answered first.
        ASSERT_TRUE(rig.Until([&] { return rig.peer.Functions().size() > before + 1; }));
        const std::vector<int> f = rig.peer.Functions();
        const bool firstIsWrite = f[before] == 6 || f[before] == 16;
        const bool secondIsWrite = f[before + 1] == 6 || f[before + 1] == 16;
        EXPECT_TRUE(firstIsWrite || secondIsWrite) << f[before] << " " << f[before + 1];
        // A later read brings the value back through the variable's format.
        const size_t afterWrite = rig.peer.Functions().size();
        ASSERT_TRUE(rig.Until([&] { return rig.peer.Functions().size() > afterWrite + 2; }));
        CString type;
        int available = 0;
        const BYTE* p = rig.m.GetBlockValuePtr(c.ref, type, available);
        ASSERT_NE(p, nullptr);
        double got = 0;
        ASSERT_TRUE(DecodeScaled(p, available, c.format, 1.0f, 0.0f, got));
        EXPECT_EQ(got, c.expected);
    }
}

TEST(WriteDispatch, ValueIsRoundedOnceFromTheDouble)
{
    Rig rig;
    ASSERT_TRUE(rig.Until([&] { return rig.m.IsBlockValid("HR"); }));
    struct Case {
        double value;
        float scale, offset;
        int reg;
    } cases[] = {
        {2.4951, 1, 0, 2},     // a two-decimal text would have made it 2.50 and then 3
        {12.345, 1, 0, 12},
        {-1.25, 1, 0, 0xFFFF},  // -1
        {-1.5, 1, 0, 0xFFFE},   // -2, half away from zero
        {12.3, 0.1f, 0, 123},   // 12.3 / 0.1 is 123 in double with the scale's decimal form
        {12.30, 0.5f, 10, 5},   // (12.3 - 10) / 0.5 = 4.6
    };
    VariableMap vars;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        DeviceBinding b;
        b.DevName = "HR[4]";
        b.DataType = "2bit_int";
        b.fScale = c.scale;
        b.fOffset = c.offset;
        vars.vars["Level"] = b;
        rig.peer.SetRegister(2, 0x5555);
        WriteVarValue(rig.m, vars, "Level", c.value);
        ASSERT_TRUE(rig.Until([&] { return rig.peer.Register(2) != 0x5555; }));
        EXPECT_EQ(rig.peer.Register(2), c.reg);
    }
}

TEST(WriteDispatch, BitVariableGetsACoilWriteNotARegister)
{
    Rig rig;
    ASSERT_TRUE(rig.Until([&] { return rig.m.IsBlockValid("CO"); }));
    VariableMap vars;
    DeviceBinding b;
    b.DevName = "CO[1]";
    b.DevAddr = 2;  // coil 10
    b.bBit = 1;
    vars.vars["Pump"] = b;
    const uint16_t reg0 = rig.peer.Register(0);
    for (double value : {1.0, 0.0, 0.5, -3.0}) {
        SCOPED_TRACE(value);
        const size_t before = rig.peer.Functions().size();
        WriteVarValue(rig.m, vars, "Pump", value);
        // A read sent before the write was queued may still be answered first.
        auto answeredSince = [&](int function) {
            const std::vector<int> f = rig.peer.Functions();
            return std::find(f.begin() + long(before), f.end(), function) != f.end();
        };
        ASSERT_TRUE(rig.Until([&] { return answeredSince(5); }));
        EXPECT_FALSE(answeredSince(6) || answeredSince(16)) << "no register write";
        EXPECT_EQ(rig.peer.Coil(10), value != 0 ? 1 : 0);
        // The coil reads back into the block bit the variable reads.
        const size_t after = rig.peer.Functions().size();
        ASSERT_TRUE(rig.Until([&] { return rig.peer.Functions().size() > after + 2; }));
        int bit = -1;
        ASSERT_TRUE(rig.m.ReadBlockBit("CO[1]", 2, bit));
        EXPECT_EQ(bit, value != 0 ? 1 : 0);
    }
    EXPECT_EQ(rig.peer.Register(0), reg0);
}

TEST(WriteDispatch, UnknownVariableOrUnboundBlockQueuesNothing)
{
    Rig rig;
    ASSERT_TRUE(rig.Until([&] { return rig.m.IsBlockValid("HR"); }));
    VariableMap vars;
    DeviceBinding b;
    b.DevName = "NOBLOCK[0]";
    b.DataType = "2bit_int";
    vars.vars["Lost"] = b;
    b.DevName = "HR0";
    vars.vars["NoBracket"] = b;
    for (const char* name : {"Missing", "Lost", "NoBracket"})
        WriteVarValue(rig.m, vars, name, 5);
    for (const auto& ch : rig.m.m_channels)
        for (const auto& d : ch->m_devices)
            EXPECT_TRUE(d->m_writeQueue.empty());
}

TEST(WriteDispatch, RegisterLayoutOfWordWritesByFormat)
{
    struct Case {
        const char* format;
        int raw;
        int count;
        WORD r0, r1;
    } cases[] = {
        {"4bit_unsigned", 0x12345678, 2, 0x1234, 0x5678},
        {"4bit_int", 0x12345678, 2, 0x5678, 0x1234},  // low word first, as the format reads
        {"2bit_low", 0x1234, 1, 0x3412, 0},
        {"2bit_high", -300, 1, 0x812C, 0},
        {"1bit_high", -5, 1, 0x0085, 0},
        {"BCD", 42, 1, 0x0042, 0},
        {"", 0x54321, 1, 0x4321, 0},  // no format: the low 16 bits, as before
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        WORD regs[2] = {0, 0};
        ASSERT_EQ(modbus::WordWriteRegisters(c.raw, c.format, regs), c.count);
        EXPECT_EQ(regs[0], c.r0);
        if (c.count == 2) {
            EXPECT_EQ(regs[1], c.r1);
        }
    }
    BYTE frame[13];
    const WORD regs[2] = {0x1234, 0x5678};
    ASSERT_EQ(modbus::AppendCrc(frame, modbus::BuildWriteRegisters(frame, 1, 0x0010, 2, regs, 2)), 13);
    const std::vector<BYTE> head(frame, frame + 11);
    EXPECT_EQ(head, (std::vector<BYTE>{0x01, 0x10, 0x00, 0x10, 0x00, 0x02, 0x04, 0x12, 0x34, 0x56, 0x78}));
    const WORD crc = WORD(frame[11] | frame[12] << 8);
    EXPECT_EQ(crc, Crc16(frame, 11));
}

TEST(WriteDispatch, RtuDeviceWritesReadBackOverAPty)
{
    PtyPair pty;
    ASSERT_TRUE(pty.Ready());
    ModbusRtuPeer peer(pty.PathB(), 1);
    ASSERT_TRUE(peer.Ok());
    CHMIChannelManager m;
    auto channel = std::make_unique<CHMISerial>();
    channel->m_strPort = pty.PathA().c_str();
    channel->m_nPeriod = 20;
    auto device = std::make_unique<CHMIModbusRtuDevice>();
    auto b = std::make_unique<CHMIDataBlock>();
    b->m_strName = "HR";
    b->m_strArea = "Holding Register";
    b->m_nLength = 16;
    device->AddBlock(std::move(b));
    channel->m_devices.push_back(std::move(device));
    m.AddChannel(std::move(channel));
    m.OpenAll();
    auto until = [&](const std::function<bool()>& done) { return RunUntil(done, [&] { m.PollAll(); }, 5000); };
    ASSERT_TRUE(until([&] { return m.IsBlockValid("HR"); }));
    const FormatCase cases[] = {{"4bit_int", "HR[0]", -123456, -123456},
                                {"2bit_low", "HR[4]", 0x1234, 0x1234},
                                {"4bit_double3412", "HR[8]", 0.5, 0.5},
                                {"1bit_high", "HR[13]", -7, -7}};
    VariableMap vars;
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(c.format);
        DeviceBinding binding;
        binding.DevName = c.ref;
        binding.DataType = c.format;
        vars.vars["v"] = binding;
        WriteVarValue(m, vars, "v", c.value);
        EXPECT_TRUE(until([&] {
            CString type;
            int available = 0;
            const BYTE* p = m.GetBlockValuePtr(c.ref, type, available);
            double got = 0;
            return p && DecodeScaled(p, available, c.format, 1.0f, 0.0f, got) && got == c.expected;
        }));
    }
    m.CloseAll();
}
