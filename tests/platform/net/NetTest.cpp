// The TCP and serial layer: waits bounded by their time-outs, what a read finds, and the
// serial line settings, over loopback sockets and socat pty pairs.
#include "platform/net/SerialPort.h"
#include "platform/net/TcpSocket.h"

#include "../../support/PtyPair.h"

#include <gtest/gtest.h>
#include <termios.h>

#include <chrono>
#include <csignal>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

long long MsSince(Clock::time_point t)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t).count();
}


}  // namespace

TEST(TcpSocket, ConnectSendReceiveAndClose)
{
    TcpListener listener;
    ASSERT_TRUE(listener.Listen("127.0.0.1", 0, 4));
    TcpSocket client;
    ASSERT_TRUE(client.Connect("127.0.0.1", listener.Port(), 1000));
    CString peer;
    auto server = listener.Accept(1000, peer);
    ASSERT_TRUE(server);
    EXPECT_EQ(peer, "127.0.0.1");

    BYTE buffer[16];
    int count = -1;
    auto start = Clock::now();
    EXPECT_EQ(client.Receive(buffer, 16, count, 50), NetResult::NoData);
    EXPECT_GE(MsSince(start), 45);
    EXPECT_EQ(count, 0);

    const BYTE hello[] = {'h', 'i'};
    EXPECT_EQ(server->Send(hello, 2, 100), 2);
    EXPECT_EQ(client.Receive(buffer, 16, count, 1000), NetResult::Data);
    EXPECT_EQ(count, 2);

    // An orderly close is told apart from silence.
    server->Close();
    EXPECT_EQ(client.Receive(buffer, 16, count, 1000), NetResult::Closed);
}

TEST(TcpSocket, FailuresAreReportedNotWaitedOn)
{
    TcpSocket s;
    // Nothing listens on port 1 of loopback: refused at once.
    auto start = Clock::now();
    EXPECT_FALSE(s.Connect("127.0.0.1", 1, 2000));
    EXPECT_LT(MsSince(start), 1000);
    EXPECT_FALSE(s.StartConnect("not an address at all", 80));
    EXPECT_FALSE(s.StartConnect("127.0.0.1", 70000));
    BYTE b[1];
    int n = 0;
    EXPECT_EQ(s.Receive(b, 1, n, 10), NetResult::Error);
    EXPECT_EQ(s.Send(b, 1, 10), -1);

    TcpListener l;
    EXPECT_FALSE(l.Listen("999.1.1.1", 0, 1));
    ASSERT_TRUE(l.Listen("127.0.0.1", 0, 1));
    CString peer;
    start = Clock::now();
    EXPECT_EQ(l.Accept(30, peer), nullptr);
    EXPECT_GE(MsSince(start), 25);
}

TEST(SerialPort, LineSettingsIncludingMarkAndSpace)
{
    PtyPair pty;
    SerialPort port;
    ASSERT_TRUE(port.Open(pty.PathA().c_str()));
    // The port is not shared.
    SerialPort second;
    EXPECT_FALSE(second.Open(pty.PathA().c_str()));

    struct Case {
        DWORD baud;
        int bits;
        BYTE parity;
        BYTE stop;
    } cases[] = {{9600, 8, PARITY_NONE, STOPBITS_ONE}, {19200, 7, PARITY_EVEN, STOPBITS_TWO},
                 {1200, 6, PARITY_ODD, STOPBITS_ONE}, {115200, 8, PARITY_MARK, STOPBITS_ONE},
                 {4800, 7, PARITY_SPACE, STOPBITS_TWO}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.baud);
        SerialLine line;
        line.baudRate = c.baud;
        line.dataBits = c.bits;
        line.parity = c.parity;
        line.stopBits = c.stop;
        line.parityCheck = true;
        line.xonXoffIn = true;
        // The translation keeps every knob; the pty takes the rate and the stop bits (it
        // ignores data bits and parity, having no wire).
        termios tio{};
        LineToTermios(line, tio);
        SerialLine back;
        TermiosToLine(tio, back);
        EXPECT_EQ(back.baudRate, c.baud);
        EXPECT_EQ(back.dataBits, c.bits);
        EXPECT_EQ(back.parity, c.parity);
        EXPECT_EQ(back.stopBits, c.stop);
        EXPECT_EQ(back.parityCheck, c.parity != PARITY_NONE);
        EXPECT_TRUE(back.xonXoffIn);
        EXPECT_FALSE(back.xonXoffOut);
        ASSERT_TRUE(port.SetLine(line));
        SerialLine got;
        ASSERT_TRUE(port.GetLine(got));
        EXPECT_EQ(got.baudRate, c.baud);
        EXPECT_EQ(got.stopBits, c.stop);
    }
    // A rate without a termios constant goes through the kernel's free-rate call.
    SerialLine odd;
    odd.baudRate = 14400;
    EXPECT_TRUE(port.SetLine(odd));
    // One and a half stop bits go out as two.
    SerialLine oneHalf;
    oneHalf.stopBits = STOPBITS_ONE5;
    termios tio{};
    LineToTermios(oneHalf, tio);
    EXPECT_TRUE(tio.c_cflag & CSTOPB);
    EXPECT_TRUE(port.SetDtr(true));
    EXPECT_TRUE(port.SetRts(false));
    EXPECT_FALSE(SerialPort().Open("/nonexistent/tty"));
}

TEST(SerialPort, ReadTimeoutsAsTheWin32RecordSays)
{
    PtyPair pty;
    SerialPort a, b;
    ASSERT_TRUE(a.Open(pty.PathA().c_str()));
    ASSERT_TRUE(b.Open(pty.PathB().c_str()));
    BYTE buffer[64];
    int count = -1;

    // Immediate: what is queued, at once.
    SerialTimeouts immediate;
    immediate.readInterval = kMaxDword;
    a.SetTimeouts(immediate);
    auto start = Clock::now();
    ASSERT_TRUE(a.Read(buffer, 64, count));
    EXPECT_EQ(count, 0);
    EXPECT_LT(MsSince(start), 200);

    // Total time-out: waits that long for bytes that never come.
    SerialTimeouts total;
    total.readTotalConstant = 80;
    a.SetTimeouts(total);
    start = Clock::now();
    ASSERT_TRUE(a.Read(buffer, 64, count));
    EXPECT_EQ(count, 0);
    EXPECT_GE(MsSince(start), 75);

    // Interval time-out: a reply ends when the line stays quiet after its bytes.
    SerialTimeouts interval;
    interval.readInterval = 40;
    interval.readTotalConstant = 5000;
    a.SetTimeouts(interval);
    const BYTE reply[] = {1, 2, 3, 4, 5};
    int written = 0;
    ASSERT_TRUE(b.Write(reply, 5, written));
    ASSERT_EQ(written, 5);
    ASSERT_TRUE(b.Drain(1000));
    start = Clock::now();
    ASSERT_TRUE(a.Read(buffer, 64, count));
    EXPECT_EQ(count, 5);
    EXPECT_LT(MsSince(start), 1000);

    // Queued bytes are counted, and purged.
    ASSERT_TRUE(b.Write(reply, 5, written));
    for (int i = 0; i < 100 && a.InputQueued() < 5; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    EXPECT_EQ(a.InputQueued(), 5);
    EXPECT_TRUE(a.Purge(true, true));
    EXPECT_EQ(a.InputQueued(), 0);
    EXPECT_FALSE(a.IsHungUp());
}

TEST(SerialPort, PortNamesFromWindowsProjects)
{
    SetSerialPortMap({{"COM3", "/dev/ttyUSB0"}});
    struct Case {
        const char* name;
        const char* path;
    } cases[] = {{"COM1", "/dev/ttyS0"},   {"com12", "/dev/ttyS11"},      {"\\\\.\\COM12", "/dev/ttyS11"},
                 {"COM3", "/dev/ttyUSB0"}, {"\\\\.\\com3", "/dev/ttyUSB0"}, {"/dev/ttyACM0", "/dev/ttyACM0"},
                 {"COM", "COM"},           {"COM1x", "COM1x"}};
    for (const Case& c : cases)
        EXPECT_EQ(ResolveSerialPortName(c.name), c.path) << c.name;
    SetSerialPortMap({});
    EXPECT_EQ(ResolveSerialPortName("COM3"), "/dev/ttyS2");
}
