// The Modbus TCP client: against libmodbus, and against a scripted peer for the exact frames
// and the CRC modes.
#include "ModbusPeers.h"

#include "devices/modbus/CHMIModbusTcpClient.h"
#include "platform/net/TcpSocket.h"

#include <gtest/gtest.h>

#include <sstream>
#include "DeviceTestSupport.h"

namespace {

using namespace device_test;

// Accepts one client, records the first request and answers it with a given frame.
class ScriptedPeer {
public:
    explicit ScriptedPeer(std::vector<BYTE> answer) : m_answer(std::move(answer))
    {
        // Port 0 lets the system pick a free port. Listening starts here and not in the thread, so
        // Port() is right and a client can connect as soon as the constructor returns.
        m_listener.Listen("127.0.0.1", 0, 1);
        m_thread = std::thread([this] {
            CString peer;
            // The 2000 ms limit ends the thread when no client comes, so the join in the
            // destructor cannot hang.
            auto s = m_listener.Accept(2000, peer);
            if (!s)
                return;
            BYTE buffer[300];
            int n = 0;
            if (s->Receive(buffer, sizeof buffer, n, 2000) == NetResult::Data)
                request.assign(buffer, buffer + n);
            if (!m_answer.empty()) {
                s->Send(m_answer.data(), int(m_answer.size()), 1000);
                return;
            }
            // A silent peer keeps the line open until the client gives up.
            BYTE rest[16];
            s->Receive(rest, sizeof rest, n, 500);
        });
    }
    ~ScriptedPeer()
    {
        // Join may have run already, and joining a thread twice throws.
        if (m_thread.joinable())
            m_thread.join();
    }
    int Port() const { return m_listener.Port(); }
    void Join() { m_thread.join(); }
    // Written by the peer's thread, so read it only after Join.
    std::vector<BYTE> request;

private:
    TcpListener m_listener;
    std::vector<BYTE> m_answer;
    std::thread m_thread;
};

}  // namespace

TEST(ModbusTcpClient, AgainstLibmodbus)
{
    ModbusTcpPeer peer;
    CHMIModbusTcpClient client;
    client.Setup("127.0.0.1", peer.Port(), 0, 1000);
    ASSERT_TRUE(client.Connect());
    std::vector<WORD> regs;
    ASSERT_EQ(client.ReadHoldingRegisters(1, 3, 2, regs), 1);
    EXPECT_EQ(regs, (std::vector<WORD>{0x1003, 0x1004}));
    std::vector<BYTE> coils;
    ASSERT_EQ(client.ReadCoilStatus(1, 0, 4, coils), 1);
    EXPECT_EQ(coils, (std::vector<BYTE>{1, 0, 0, 1}));
    EXPECT_EQ(client.PresetSingleRegister(1, 8, WORD(77)), 1);
    EXPECT_EQ(peer.Register(8), 77);
    EXPECT_EQ(client.PresetFloat(1, 40, 10.0f, FALSE), 1);
    std::vector<float> f;
    EXPECT_EQ(client.ReadHoldingFloats(1, 40, 1, f, FALSE), 1);
    EXPECT_EQ(f.at(0), 10.0f);
    EXPECT_EQ(client.ForceSingleCoil(1, 1, 1), 1);
    EXPECT_EQ(peer.Coil(1), 1);
    // An exception answer fails the function check.
    EXPECT_EQ(client.ReadHoldingRegisters(1, 150, 2, regs), 0);
    // Modbus allows 123 registers in one write, and 124 would overrun the peer's table of 100 as
    // well.
    EXPECT_EQ(client.PresetMultipleRegisters(1, 0, 124, std::vector<WORD>(124, 1)), 0);
    peer.Stop();
    // A closed line fails the read and also drops the connection, while a mere timeout, tested
    // below, keeps it.
    EXPECT_EQ(client.ReadHoldingRegisters(1, 0, 1, regs), 0);
    EXPECT_FALSE(client.IsConnected());
}

TEST(ModbusTcpClient, FramesAndModes)
{
    // A request in mode 0 is the id F5 5F, protocol 00 00, length 00 06, then unit, function,
    // start and count. Mode 12 appends a CRC taken from the unit byte on, C4 0B, and the length
    // grows to 8. Mode 12 also takes an answer with the id 00 01, which mode 0 refuses.
    struct Case {
        int mode;
        const char* answer;
        const char* expectedRequest;
        int result;
    } cases[] = {
        {0, "F5 5F 00 00 00 07 01 03 04 00 01 00 02", "F5 5F 00 00 00 06 01 03 00 00 00 02", 1},
        {0, "00 01 00 00 00 07 01 03 04 00 01 00 02", "F5 5F 00 00 00 06 01 03 00 00 00 02", 0},  // foreign id
        {12, "00 01 00 00 00 09 01 03 04 00 01 00 02 2A 32", "F5 5F 00 00 00 08 01 03 00 00 00 02 C4 0B", 1},
        {12, "00 01 00 00 00 09 01 03 04 00 01 00 02 2A 33", "F5 5F 00 00 00 08 01 03 00 00 00 02 C4 0B", 0},
        {0, "F5 5F 00 00 00 05 01 03 04 00 01 00 02", "F5 5F 00 00 00 06 01 03 00 00 00 02", 0},  // length wrong
        {0, "F5 5F 00 00 00 05 01 03 02 00 01", "F5 5F 00 00 00 06 01 03 00 00 00 02", 0},        // short data
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        ScriptedPeer peer(Hex(c.answer));
        CHMIModbusTcpClient client;
        client.Setup("127.0.0.1", peer.Port(), c.mode, 300);
        ASSERT_TRUE(client.Connect());
        std::vector<WORD> regs;
        EXPECT_EQ(client.ReadHoldingRegisters(1, 0, 2, regs), c.result);
        // The join makes the thread's write to request visible here; without it the comparison
        // would race.
        peer.Join();
        EXPECT_EQ(peer.request, Hex(c.expectedRequest));
        if (c.result) {
            EXPECT_EQ(regs, (std::vector<WORD>{1, 2}));
        }
    }
}

TEST(ModbusTcpClient, TimeoutKeepsTheConnection)
{
    // The empty answer keeps the peer silent for up to 500 ms. The client's 50 ms run out well
    // before that, so the line is still open when IsConnected is asked.
    ScriptedPeer silent({});
    CHMIModbusTcpClient client;
    client.Setup("127.0.0.1", silent.Port(), 0, 50);
    ASSERT_TRUE(client.Connect());
    std::vector<WORD> regs;
    EXPECT_EQ(client.ReadHoldingRegisters(1, 0, 1, regs), 0);
    EXPECT_TRUE(client.IsConnected());
    CHMIModbusTcpClient nowhere;
    // Nothing is expected to listen on port 1, so the connection is refused, and a read without
    // one returns 0.
    nowhere.Setup("127.0.0.1", 1, 0, 50);
    EXPECT_FALSE(nowhere.Connect());
    EXPECT_EQ(nowhere.ReadHoldingRegisters(1, 0, 1, regs), 0);
}
