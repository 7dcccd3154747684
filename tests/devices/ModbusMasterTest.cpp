// The request layer of the Modbus master over a scripted transport, and the serial master's
// ASCII framing against a hand-written responder on a pty pair.
#include "ModbusPeers.h"

#include "devices/modbus/CHMILocalModbus.h"
#include "platform/net/SerialPort.h"

#include <gtest/gtest.h>

#include <deque>

namespace {

// Answers each transaction from a script and records every request.
class ScriptedMaster : public CHMIModbus {
public:
    // One scripted outcome: code is what Transact returns, reply the frame without CRC or LRC,
    // because this layer sits above the framing.
    struct Answer {
        WORD code;
        std::vector<BYTE> reply;
    };
    // Plays the script in order and keeps the last answer, so a single entry serves any number of
    // retries or calls. An empty script means a time-out each time.
    WORD Transact(std::vector<BYTE>& request, WORD length, std::vector<BYTE>& reply, WORD expected,
                  WORD* replyLength) override
    {
        // Only the first length bytes are the frame; the buffer may be larger.
        requests.emplace_back(request.begin(), request.begin() + length);
        expectedLengths.push_back(expected);
        if (answers.empty())
            return MODBUS_TIMEOUT;
        // Copied, because pop_front destroys the entry before its reply is used.
        Answer a = answers.front();
        if (answers.size() > 1)
            answers.pop_front();
        reply = a.reply;
        // A short reply is filled up with zeros to the expected length, so a script may leave it
        // empty when only the request matters. Longer replies are not cut.
        if (reply.size() < expected)
            reply.resize(expected, 0);
        return a.code;
    }
    BOOL IsPortOpen() const override { return TRUE; }
    std::deque<Answer> answers;
    std::vector<std::vector<BYTE>> requests;
    std::vector<WORD> expectedLengths;
};

}  // namespace

TEST(ModbusMaster, ReadCoilsDecodesLeastSignificantBitFirst)
{
    ScriptedMaster m;
    m.answers.push_back({0, {1, 1, 2, 0xCD, 0x01}});
    std::vector<BYTE> coils;
    ASSERT_EQ(m.ReadCoilStatus(1, 0x13, 10, coils), 0);
    EXPECT_EQ(m.requests[0], (std::vector<BYTE>{1, 1, 0x00, 0x13, 0x00, 0x0A}));
    // Slave, function and byte count, then 2 bytes for 10 coils; check bytes are not counted.
    EXPECT_EQ(m.expectedLengths[0], 5);
    // 0xCD is 11001101, read from the right as 1 0 1 1 0 0 1 1. The second byte supplies just its
    // two lowest bits, 1 and 0, and the other six are dropped.
    EXPECT_EQ(coils, (std::vector<BYTE>{1, 0, 1, 1, 0, 0, 1, 1, 1, 0}));
}

TEST(ModbusMaster, RetriesAndTheirResult)
{
    // wRetries is the total number of attempts, not the extra ones, and 0 still makes one attempt.
    struct Case {
        WORD retries;
        int attempts;
    } cases[] = {{0, 1}, {1, 1}, {3, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.retries);
        ScriptedMaster m;
        m.wRetries = c.retries;
        m.answers.push_back({0, {2, 2, 1, 0}});  // another slave answered
        std::vector<BYTE> bits;
        EXPECT_EQ(m.ReadInputStatus(1, 0, 8, bits), MODBUS_BAD_RESPONSE);
        EXPECT_EQ(int(m.requests.size()), c.attempts);
    }
    ScriptedMaster m;
    // The first good answer ends the loop: a time-out, then a success, so 2 of the 5 attempts are
    // used.
    m.wRetries = 5;
    m.answers = {{MODBUS_TIMEOUT, {}}, {0, {1, 3, 2, 0x12, 0x34}}};
    std::vector<WORD> regs;
    EXPECT_EQ(m.ReadHoldingRegisters(1, 0, 1, regs), 0);
    EXPECT_EQ(m.requests.size(), 2u);
    EXPECT_EQ(regs.at(0), 0x1234);
}

TEST(ModbusMaster, WriteRequestLayouts)
{
    ScriptedMaster m;
    m.answers.push_back({0, {}});
    m.ForceSingleCoil(1, 5, 2);  // only exactly 1 is on
    EXPECT_EQ(m.requests.back(), (std::vector<BYTE>{1, 5, 0, 5, 0x00, 0x00}));
    m.ForceSingleCoil(1, 5, 1);
    EXPECT_EQ(m.requests.back(), (std::vector<BYTE>{1, 5, 0, 5, 0xFF, 0x00}));
    m.LoopbackTest(3);
    EXPECT_EQ(m.requests.back(), (std::vector<BYTE>{3, 8, 0, 0, 0xA5, 0x37}));
    m.ForceMultipleCoils(1, 0, 10, std::vector<BYTE>{1, 0, 1, 1, 0, 0, 1, 1, 1, 0});
    // Ten coils pack into 2 bytes, lowest bit first, the reverse of the decoding in ReadCoils
    // above.
    EXPECT_EQ(m.requests.back(), (std::vector<BYTE>{1, 15, 0, 0, 0, 10, 2, 0xCD, 0x01}));
    std::vector<WORD> many(200, 0);
    m.PresetMultipleRegisters(1, 0, 200, many);
    EXPECT_EQ(m.requests.back()[6], 144);  // 400 modulo 256
    // The echo of a write must repeat the request.
    ScriptedMaster echo;
    echo.answers.push_back({0, {1, 6, 0, 9, 0, 1}});
    EXPECT_EQ(echo.PresetSingleRegister(1, 9, WORD(1)), 0);
    // The lone answer is played again, so a write of 2 gets the echo of 1 and is refused.
    EXPECT_EQ(echo.PresetSingleRegister(1, 9, WORD(2)), MODBUS_BAD_RESPONSE);
}

TEST(ModbusMaster, LongByteOrders)
{
    struct Case {
        int order;
        LONG value;
    } cases[] = {{0, 0x11223344}, {1, 0x44331122}, {2, 0x33442211}, {3, 0x22114433},
                 {5, 0x44332211}, {6, 0x33441122}, {7, 0x11}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.order);
        ScriptedMaster m;
        m.SetLongByteOrder(c.order);
        m.answers.push_back({0, {1, 3, 4, 0x11, 0x22, 0x33, 0x44}});
        std::vector<LONG> values;
        // The count is in registers: 2 registers make one LONG.
        ASSERT_EQ(m.ReadHoldingLongs(1, 0, 2, values), 0);
        ASSERT_EQ(values.size(), 1u);
        EXPECT_EQ(values[0], c.value);
    }
    ScriptedMaster m;
    // Order 4 does not join registers; each becomes a LONG of its own, so the same reply gives two
    // values.
    m.SetLongByteOrder(4);
    m.answers.push_back({0, {1, 3, 4, 0x11, 0x22, 0x33, 0x44}});
    std::vector<LONG> values;
    m.ReadHoldingLongs(1, 0, 2, values);
    EXPECT_EQ(values, (std::vector<LONG>{0x1122, 0x3344}));
}

TEST(ModbusMaster, FloatsAndDoublesThroughRegisters)
{
    ScriptedMaster m;
    m.answers.push_back({0, {1, 3, 4, 0x00, 0x00, 0x41, 0x20}});
    // Prefilled with -1 to show that the vector keeps its three elements and that those beyond the
    // one float read are set to 0. Here the count is in floats, not registers.
    std::vector<float> f(3, -1.0f);
    ASSERT_EQ(m.ReadHoldingFloats(1, 0, 1, f, FALSE), 0);
    EXPECT_EQ(f, (std::vector<float>{10.0f, 0.0f, 0.0f}));
    // The script is replaced, not extended, because a lone answer stays at the front and would be
    // played again.
    m.answers = {{0, {1, 3, 4, 0x41, 0x20, 0x00, 0x00}}};
    // 10.0f is 0x41200000. With TRUE the high register 4120 comes first, with FALSE the low one.
    ASSERT_EQ(m.ReadHoldingFloats(1, 0, 1, f, TRUE), 0);
    EXPECT_EQ(f[0], 10.0f);
    m.answers = {{0, {}}};
    m.PresetDouble(1, 0, 1.0, TRUE);  // 3FF0 0000 0000 0000, highest first with swap
    // The data starts at index 7, behind slave, function, two bytes each of address and register
    // count, and the byte count.
    EXPECT_EQ(std::vector<BYTE>(m.requests.back().begin() + 7, m.requests.back().end()),
              (std::vector<BYTE>{0x3F, 0xF0, 0, 0, 0, 0, 0, 0}));
}

TEST(ModbusMaster, ErrorTextsAndException)
{
    ScriptedMaster m;
    EXPECT_EQ(m.GetErrorText(0), "Ok");
    EXPECT_EQ(m.GetErrorText(3), "Error Code: crc error");
    EXPECT_EQ(m.GetErrorText(11), "Error Code: Critical section lock time-out error");
    // The high bit marks an exception sent by the device, and the low part is its code.
    EXPECT_EQ(m.GetErrorText(0x8002), "Error Code: Modbus device return an exception code 2");
    EXPECT_EQ(m.GetErrorText(4), "");
    // With the flag set, a failing call throws instead of returning its code. The empty script
    // supplies the failure, a time-out.
    m.bThrowModbusException = TRUE;
    try {
        std::vector<WORD> regs;
        m.ReadHoldingRegisters(1, 0, 1, regs);
        ADD_FAILURE() << "no exception";
    } catch (const CHMIModbusException& e) {
        EXPECT_EQ(e.m_nCode, 1);
        char buffer[16];
        e.GetErrorMessage(buffer, sizeof buffer);
        EXPECT_STREQ(buffer, "Error Code: Tim");  // cut to the buffer, terminated
        EXPECT_STREQ(e.what(), "Error Code: Time Out Error error #1");
    }
    // A lock held elsewhere for longer than the lock time-out gives code 11.
    ScriptedMaster held;
    held.m_dwLockTimeout = 20;
    std::thread other([&] {
        held.Lock();
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        held.Unlock();
    });
    // Gives the other thread time to take the lock. The attempt then gives up after 20 ms, long
    // before the release at about 200 ms.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(held.Lock());
    EXPECT_EQ(held.GetLastTransactionTime(), 0.0f);
    // The thread uses held by reference, so it has to end before held goes out of scope.
    other.join();
}

TEST(LocalModbus, AsciiFramesOverAPty)
{
    PtyPair pty;
    ASSERT_TRUE(pty.Ready());
    SerialPort slave;
    ASSERT_TRUE(slave.Open(pty.PathB().c_str()));
    SerialTimeouts t;
    // The responder asks for 256 bytes but the request has only 17, so the 30 ms gap must end its
    // read; waiting out the 2000 ms would outlast the master's 1000 ms time-out.
    t.readInterval = 30;
    t.readTotalConstant = 2000;
    slave.SetTimeouts(t);
    std::string heard;
    std::string answer = ":0103041234ABCD3A\r\n";
    // The master blocks until it is answered, so the other end needs a thread of its own.
    std::thread responder([&] {
        BYTE buffer[256];
        int n = 0;
        slave.Read(buffer, sizeof buffer, n);
        heard.assign(reinterpret_cast<char*>(buffer), size_t(n));
        int written = 0;
        slave.Write(reinterpret_cast<const BYTE*>(answer.data()), int(answer.size()), written);
    });
    CHMILocalModbus master;
    master.wTranmitionMode = 1;
    master.SetTimeOut(1000);
    master.SetSilentInterval(50);
    ASSERT_TRUE(master.OpenPortPath(pty.PathA().c_str(), 9600));
    std::vector<WORD> regs;
    const WORD code = master.ReadHoldingRegisters(1, 0, 2, regs);
    // Joined before heard is read, as the thread writes it, and before the ASSERT below, which
    // could leave the test with the thread still joinable and so terminate the program.
    responder.join();
    EXPECT_EQ(heard, ":010300000002FA\r\n");
    ASSERT_EQ(code, 0) << master.GetErrorText(code).GetString();
    EXPECT_EQ(regs, (std::vector<WORD>{0x1234, 0xABCD}));

    // Lower-case hexadecimal reads as 0 in the check, so the LRC fails.
    answer = ":0103041234abcd3a\r\n";
    std::thread second([&] {
        BYTE buffer[256];
        int n = 0;
        slave.Read(buffer, sizeof buffer, n);
        int written = 0;
        slave.Write(reinterpret_cast<const BYTE*>(answer.data()), int(answer.size()), written);
    });
    EXPECT_EQ(master.ReadHoldingRegisters(1, 0, 2, regs), MODBUS_CRC_ERROR);
    second.join();
}

TEST(LocalModbus, PortNumbersAndTimings)
{
    CHMILocalModbus master;
    EXPECT_FALSE(master.OpenPort(9));
    EXPECT_FALSE(master.IsPortOpen());
    // The refused number 9 is not kept.
    EXPECT_EQ(master.ComPort, 1);
    PtyPair pty;
    master.BaudRate = 115200;
    // Starts from 1 so that an interval left alone can be told from one set to 0.
    master.SetSilentInterval(1);
    ASSERT_TRUE(master.OpenPortPath(pty.PathA().c_str()));
    // Four characters of 8 bits at 115200 baud round down to 0 ms: the interval stays.
    EXPECT_EQ(master.GetSilentInterval(), 1u);
    master.ClosePort();
    // The interval is worked out on opening, and without a speed argument the open uses BaudRate,
    // so the port is closed and opened again for the new speed to count.
    master.BaudRate = 1200;
    ASSERT_TRUE(master.OpenPortPath(pty.PathA().c_str()));
    EXPECT_EQ(master.GetSilentInterval(), 40u);  // (4 x 8 + 16) x 1000 / 1200
}
