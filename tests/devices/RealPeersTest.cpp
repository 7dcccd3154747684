// The device layer against real Modbus slaves: TCP on loopback and RTU over a pty pair.
#include "ModbusPeers.h"

#include "devices/core/CHMIAction.h"
#include "devices/core/CHMIChannelManager.h"
#include "devices/core/CHMISerial.h"
#include "devices/core/CHMISocketChannel.h"
#include "devices/modbus/CHMILocalModbus.h"
#include "devices/drivers/CHMIModbusRtuDevice.h"
#include "devices/drivers/CHMIModbusTCPDevice.h"
#include "platform/base/Clock.h"
#include "platform/net/SerialPort.h"

#include <gtest/gtest.h>
#include "DeviceTestSupport.h"

namespace {

using namespace device_test;

// Registers 0..3 high byte first, and coils 0..15 packed eight to a byte.
void ExpectPeerData(CHMIChannelManager& m)
{
    CString type;
    const BYTE* hr = m.GetBlockValuePtr("HR[0]", type);
    // A failed ASSERT leaves only this helper; the calling test goes on.
    ASSERT_NE(hr, nullptr);
    EXPECT_EQ(std::vector<BYTE>(hr, hr + 8), (std::vector<BYTE>{0x10, 0x00, 0x10, 0x01, 0x10, 0x02, 0x10, 0x03}));
    for (int i = 0; i < 16; ++i) {
        int bit = -1;
        // Coil i is bit i % 8 of byte i / 8, so coil 9 is bit 1 of CO[1]. Building the index from
        // one character limits it to bytes 0 to 9.
        ASSERT_TRUE(m.ReadBlockBit(CString("CO[") + char('0' + i / 8) + "]", i % 8, bit));
        EXPECT_EQ(bit, i % 3 == 0 ? 1 : 0) << "coil " << i;
    }
}

}  // namespace

TEST(RealPeers, ModbusTcpClientChannelReadsAndWrites)
{
    ModbusTcpPeer peer;
    CHMIChannelManager m;
    auto channel = std::make_unique<CHMISocketChannel>();
    channel->m_strAddress = "127.0.0.1";
    channel->m_nPort = peer.Port();
    channel->m_nPeriod = 20;
    auto device = std::make_unique<CHMIModbusTCPDevice>();
    // The raw pointer is taken before the device moves into the channel, and is good while the
    // manager holds that channel.
    CDevice* dev = device.get();
    AddBlock(*device, "HR", "Holding Register", 0, 8);
    AddBlock(*device, "CO", "Coil Status", 0, 2);
    AddBlock(*device, "IR", "Input Registers", 10, 2);
    channel->m_devices.push_back(std::move(device));
    auto* ch = static_cast<CHMISocketChannel*>(m.AddChannel(std::move(channel)));
    // Ticks run on a clock of the test's, so that the 3-second reconnect pause passes at once.
    ManualClock clock(device_test::QuietWallStart());
    // Only code that asks this clock sees the test's time; RunUntil's limit and its 2 ms sleep
    // stay real. A pass moves the clock 25 ms, so the 3-second pause takes 120 passes, a fraction
    // of a second.
    ScopedClock use(clock);
    m.OpenAll();
    auto poll = [&] {
        // 25 ms is more than the channel's 20 ms period, so each pass steps over a whole period.
        clock.Advance(std::chrono::milliseconds(25));
        m.PollAll();
    };
    ASSERT_TRUE(RunUntil([&] { return m.IsBlockValid("HR") && m.IsBlockValid("CO") && m.IsBlockValid("IR"); },
                         poll, 5000));
    EXPECT_EQ(ch->m_bOpen, 1);
    ExpectPeerData(m);
    CString type;
    const BYTE* ir = m.GetBlockValuePtr("IR[0]", type);
    // The block starts at input register 10, so its first two bytes hold 0x2000 + 10 = 0x200A,
    // high byte first.
    EXPECT_EQ(ir[0], 0x20);
    EXPECT_EQ(ir[1], 0x0A);

    // Register 5 lies outside the block, whose 8 bytes are registers 0 to 3: the block does not
    // bound the write. Coil 1 starts at 0, so reading 1 from the peer proves the second write.
    QueueWrite(*dev, 1, 5, 0x4321, 0, "HR");
    QueueWrite(*dev, 0, 1, 0, 1, "CO");
    ASSERT_TRUE(RunUntil([&] { return peer.Register(5) == 0x4321 && peer.Coil(1) == 1; }, poll, 5000));

    // The slave goes away: the channel sees the close and takes its device offline.
    peer.Stop();
    // Stop also closes the listening socket, so no reconnect can bring the channel back before the
    // checks below.
    ASSERT_TRUE(RunUntil([&] { return !m.IsBlockValid("HR"); }, poll, 5000));
    EXPECT_EQ(ch->m_bOpen, 0);
    EXPECT_EQ(dev->m_bOnline, 0);
    m.CloseAll();
}

// A write action on a variable bound to a block reaches the slave's register.
TEST(RealPeers, WriteActionReachesTheSlave)
{
    struct Variables : IVariableLookup {
        bool FindVariable(const CString& name, DeviceBinding& b) const override
        {
            if (name != "Level")
                return false;
            b.DevName = "HR[6]";  // byte 6 of a block starting at register 0: register 3
            b.DataType = "2bit_int";
            // The value is divided by the scale on its way out: 12.3 / 0.1 = 123.
            b.fScale = 0.1f;
            return true;
        }
    } variables;
    ModbusTcpPeer peer;
    CHMIChannelManager m;
    auto channel = std::make_unique<CHMISocketChannel>();
    channel->m_strAddress = "127.0.0.1";
    channel->m_nPort = peer.Port();
    channel->m_nPeriod = 20;
    auto device = std::make_unique<CHMIModbusTCPDevice>();
    AddBlock(*device, "HR", "Holding Register", 0, 8);
    channel->m_devices.push_back(std::move(device));
    m.AddChannel(std::move(channel));
    ManualClock clock(device_test::QuietWallStart());
    ScopedClock use(clock);
    m.OpenAll();
    // The runner is a temporary and gone after this statement; the write waits until the polls
    // below carry it to the slave.
    CHMIActionRunner(m, variables).Execute(CHMIAction(1, "Level", "12.3"));
    auto poll = [&] {
        clock.Advance(std::chrono::milliseconds(25));
        m.PollAll();
    };
    ASSERT_TRUE(RunUntil([&] { return peer.Register(3) == 123; }, poll, 5000));
    // The next read takes the new value back into the block.
    CString type;
    // 123 is 00 7B, so HR[7], the low byte of register 3, goes from 3 to 123.
    ASSERT_TRUE(RunUntil([&] { return m.GetBlockValuePtr("HR[7]", type)[0] == 123; }, poll, 5000));
    m.CloseAll();
}

TEST(RealPeers, ModbusRtuOverSerialChannel)
{
    PtyPair pty;
    ASSERT_TRUE(pty.Ready());
    ModbusRtuPeer peer(pty.PathB(), 1);
    ASSERT_TRUE(peer.Ok());
    CHMIChannelManager m;
    auto channel = std::make_unique<CHMISerial>();
    channel->m_strPort = pty.PathA().c_str();
    channel->m_nPeriod = 40;
    auto device = std::make_unique<CHMIModbusRtuDevice>();
    CDevice* dev = device.get();
    AddBlock(*device, "HR", "Holding Register", 0, 8);
    AddBlock(*device, "CO", "Coil Status", 0, 2);
    channel->m_devices.push_back(std::move(device));
    auto* ch = static_cast<CHMISerial*>(m.AddChannel(std::move(channel)));
    m.OpenAll();
    ASSERT_EQ(ch->m_bOpen, 1);
    // No manual clock here: the channel's 40 ms period passes in real time.
    auto poll = [&] { m.PollAll(); };
    ASSERT_TRUE(RunUntil([&] { return m.IsBlockValid("HR") && m.IsBlockValid("CO"); }, poll, 8000));
    ExpectPeerData(m);

    QueueWrite(*dev, 1, 7, 0xBEEF, 0, "HR");
    ASSERT_TRUE(RunUntil([&] { return peer.Register(7) == 0xBEEF; }, poll, 5000));
    m.CloseAll();
    EXPECT_EQ(ch->m_bOpen, 0);
}

TEST(RealPeers, SerialChannelClosesWhenTheLineGoes)
{
    auto pty = std::make_unique<PtyPair>();
    ASSERT_TRUE(pty->Ready());
    CHMISerial channel;
    channel.m_strPort = pty->PathA().c_str();
    channel.m_devices.push_back(std::make_unique<CHMIModbusRtuDevice>());
    channel.Open();
    ASSERT_EQ(channel.m_bOpen, 1);
    BYTE buffer[CChannel::kBufferSize];
    // Starting from -1 shows that the 0 below was set by Receive on an idle line and not left
    // over.
    int length = -1;
    channel.Receive(buffer, length);
    EXPECT_EQ(length, 0);
    pty.reset();  // socat ends, the far side of the line is gone
    length = -1;
    // Receive is what notices the loss, so each step calls it. The result of RunUntil is ignored,
    // as the checks below decide.
    RunUntil([&] { return channel.m_bOpen == 0; }, [&] { channel.Receive(buffer, length); }, 2000);
    EXPECT_EQ(channel.m_bOpen, 0);
    EXPECT_EQ(channel.m_bPortFailed, 1);
    // A missing port leaves the channel closed.
    channel.Open();
    EXPECT_EQ(channel.m_bOpen, 0);
}

TEST(RealPeers, SerialChannelTakesAtMost1024BytesAStep)
{
    PtyPair pty;
    ASSERT_TRUE(pty.Ready());
    SerialPort far;
    ASSERT_TRUE(far.Open(pty.PathB().c_str()));
    CHMISerial channel;
    channel.m_strPort = pty.PathA().c_str();
    channel.m_nBaudIndex = 9;  // outside the table: the port keeps its rate
    channel.m_nBitsIndex = 3;  // outside the table: the port keeps its data bits
    // The probe sets a rate on the port and closes it. The channel then has to find 19200 still
    // there, which shows that opening with an index outside the table did not set a rate of its
    // own.
    SerialPort probe;
    ASSERT_TRUE(probe.Open(pty.PathA().c_str()));
    SerialLine line;
    line.baudRate = 19200;
    ASSERT_TRUE(probe.SetLine(line));
    probe.Close();
    channel.Open();
    ASSERT_EQ(channel.m_bOpen, 1);
    SerialLine now;
    ASSERT_TRUE(channel.m_hPort->GetLine(now));
    EXPECT_EQ(now.baudRate, 19200u);

    std::vector<BYTE> bytes(3000, 0x5A);
    int written = 0;
    ASSERT_TRUE(far.Write(bytes.data(), 3000, written));
    // All 3000 bytes must be queued before the first read; otherwise the counts would depend on
    // how fast socat passes them on.
    ASSERT_TRUE(RunUntil([&] { return channel.m_hPort->InputQueued() == 3000; }, [] {}, 2000));
    BYTE buffer[CChannel::kBufferSize];
    std::vector<int> counts;
    for (int i = 0; i < 4; ++i) {
        int length = -1;
        channel.Receive(buffer, length);
        counts.push_back(length);
    }
    // 1024 + 1024 + 952 = 3000, and the fourth call finds the queue empty.
    EXPECT_EQ(counts, (std::vector<int>{1024, 1024, 952, 0}));
    channel.Close();
}

TEST(RealPeers, LocalModbusMasterRtu)
{
    PtyPair pty;
    ASSERT_TRUE(pty.Ready());
    ModbusRtuPeer peer(pty.PathB(), 1);
    ASSERT_TRUE(peer.Ok());
    CHMILocalModbus master;
    master.SetTimeOut(300);
    master.SetSilentInterval(20);
    ASSERT_TRUE(master.OpenPortPath(pty.PathA().c_str(), 9600));
    EXPECT_EQ(master.GetSilentInterval(), 20u);

    std::vector<WORD> regs;
    // This master answers 0 for success, where the TCP client answers 1. The message repeats the
    // read to get its error text, and is evaluated only when the check fails.
    ASSERT_EQ(master.ReadHoldingRegisters(1, 2, 3, regs), 0) << master.GetErrorText(master.ReadHoldingRegisters(1, 2, 3, regs)).GetString();
    EXPECT_EQ(regs, (std::vector<WORD>{0x1002, 0x1003, 0x1004}));
    std::vector<BYTE> coils;
    ASSERT_EQ(master.ReadCoilStatus(1, 0, 10, coils), 0);
    EXPECT_EQ(coils, (std::vector<BYTE>{1, 0, 0, 1, 0, 0, 1, 0, 0, 1}));
    EXPECT_EQ(master.PresetSingleRegister(1, 9, WORD(0x0102)), 0);
    EXPECT_EQ(peer.Register(9), 0x0102);
    EXPECT_EQ(master.ForceSingleCoil(1, 2, 1), 0);
    EXPECT_EQ(peer.Coil(2), 1);
    EXPECT_EQ(master.PresetMultipleRegisters(1, 20, 2, std::vector<WORD>{7, 8}), 0);
    EXPECT_EQ(peer.Register(21), 8);
    std::vector<float> floats;
    EXPECT_EQ(master.PresetFloat(1, 30, 10.0f, FALSE), 0);
    EXPECT_EQ(master.ReadHoldingFloats(1, 30, 1, floats, FALSE), 0);
    EXPECT_EQ(floats.at(0), 10.0f);
    // 10.0f is 0x41200000; with FALSE the low word goes first, so register 30 holds 0 and register
    // 31 the high word 0x4120.
    EXPECT_EQ(peer.Register(31), 0x4120);

    // Beyond the slave's table: an exception reply with code 2.
    const WORD code = master.ReadHoldingRegisters(1, 150, 2, regs);
    // The slave's exception code sits in the low byte, and 0x8000 tells it from the master's own
    // codes such as 1 and 10.
    EXPECT_EQ(code, 0x8002);
    EXPECT_EQ(master.GetErrorText(code), "Error Code: Modbus device return an exception code 2");
    // Nobody answers for slave 9.
    EXPECT_EQ(master.ReadHoldingRegisters(9, 0, 1, regs), 1);
    master.bThrowModbusException = TRUE;
    EXPECT_THROW(master.ReadHoldingRegisters(9, 0, 1, regs), CHMIModbusException);
    master.ClosePort();
    // With the switch off again the failure comes back as a code: 10 for the closed port, distinct
    // from 1 for a slave that does not answer.
    master.bThrowModbusException = FALSE;
    EXPECT_EQ(master.ReadHoldingRegisters(1, 0, 1, regs), 10);
}
