// A TCP channel in server mode: where it listens, whom it takes, and how peers come and go.
#include "ModbusPeers.h"

#include "devices/channels/CHMIChannelManager.h"
#include "devices/channels/CHMISocketChannel.h"
#include "devices/protocols/CHMIModbusTCPDevice.h"
#include "platform/base/Clock.h"
#include "platform/net/TcpSocket.h"

#include <gtest/gtest.h>

namespace {

// Opens a server channel on a free loopback port under the given policy.
struct Server {
    // Public, because the tests send, receive and count clients on it directly.
    CHMISocketChannel channel;

    explicit Server(TcpServerPolicy policy = {})
    {
        channel.m_bServer = 1;
        // Port 0 lets the system choose a free port, so tests do not collide. The real number is
        // known only from ListeningPort once the listener is up.
        channel.m_nPort = 0;
        channel.SetServerPolicy(policy);
        channel.Open();
        // Waits up to two seconds with an empty step, since nothing has to be polled for the
        // listener to come up. A timeout is not reported here; it shows in the test's own checks.
        RunUntil([&] { return channel.ListeningPort() != 0; }, [] {}, 2000);
    }
    ~Server() { channel.Close(); }
    // Gives null when the connect fails within a second. A socket that is returned proves only
    // that the TCP connection was made: the channel may still turn the peer away, which the peer
    // then sees as a close.
    std::unique_ptr<TcpSocket> Connect()
    {
        auto s = std::make_unique<TcpSocket>();
        if (!s->Connect("127.0.0.1", channel.ListeningPort(), 1000))
            return nullptr;
        return s;
    }
    // The channel takes a peer some time after the peer's connect has returned. Tests wait for the
    // count before they send, or a peer not yet in the table would miss the data.
    bool WaitClients(int n)
    {
        return RunUntil([&] { return channel.ClientCount() == n; }, [] {}, 2000);
    }
};

// Gives the device four registers to read, so that a poll has a request to send. The device takes
// ownership of the block.
void AddBlockTo(CDevice& d)
{
    auto b = std::make_unique<CHMIDataBlock>();
    b->m_strName = "HR";
    b->m_strArea = "Holding Register";
    b->m_nStart = 0;
    b->m_nLength = 4;
    d.AddBlock(std::move(b));
}

// Reads what arrives on a peer within the time, or nothing.
std::vector<BYTE> ReadSome(TcpSocket& s, int ms)
{
    BYTE buffer[256];
    int count = 0;
    // A timeout and a closed connection both give an empty result, so a failed comparison does not
    // tell which of them it was.
    if (s.Receive(buffer, sizeof buffer, count, ms) != NetResult::Data)
        return {};
    return std::vector<BYTE>(buffer, buffer + count);
}

}  // namespace

TEST(TcpServerChannel, DefaultPolicyListensOnLoopbackOnly)
{
    EXPECT_EQ(CHMISocketChannel::GetDefaultServerPolicy().bindAddress, "127.0.0.1");
    EXPECT_TRUE(CHMISocketChannel::GetDefaultServerPolicy().allowedPeers.empty());
    Server server;
    ASSERT_NE(server.channel.ListeningPort(), 0);
    EXPECT_EQ(server.channel.m_bOpen, 1);
}

TEST(TcpServerChannel, SendsToEveryPeerAndGathersTheirBytes)
{
    Server server;
    auto a = server.Connect();
    auto b = server.Connect();
    ASSERT_TRUE(a && b);
    ASSERT_TRUE(server.WaitClients(2));
    const BYTE request[] = {1, 2, 3};
    int length = 3;
    server.channel.Send(request, length);
    EXPECT_EQ(ReadSome(*a, 1000), (std::vector<BYTE>{1, 2, 3}));
    EXPECT_EQ(ReadSome(*b, 1000), (std::vector<BYTE>{1, 2, 3}));

    const BYTE reply[] = {9, 8};
    ASSERT_EQ(a->Send(reply, 2, 1000), 2);
    // Receive is given no size, so the buffer has the channel's full length.
    BYTE got[CChannel::kBufferSize];
    int n = 0;
    // The reply is fetched by calling Receive on each pass, because the first calls may come
    // before the bytes do.
    RunUntil([&] { return n == 2; }, [&] { server.channel.Receive(got, n); }, 2000);
    ASSERT_EQ(n, 2);
    EXPECT_EQ(got[0], 9);
}

TEST(TcpServerChannel, ClosedPeerLeavesTheTableAndOthersStay)
{
    Server server;
    auto a = server.Connect();
    auto b = server.Connect();
    auto c = server.Connect();
    ASSERT_TRUE(server.WaitClients(3));
    // The middle one of three is closed, so the table has to keep a peer on either side of the
    // gap; the send below reaches both.
    b->Close();
    // A peer that has gone is noticed as gone, not taken for a quiet one.
    ASSERT_TRUE(server.WaitClients(2));
    const BYTE request[] = {7};
    int length = 1;
    server.channel.Send(request, length);
    EXPECT_EQ(ReadSome(*c, 1000), (std::vector<BYTE>{7}));
    EXPECT_EQ(ReadSome(*a, 1000), (std::vector<BYTE>{7}));
}

TEST(TcpServerChannel, EleventhPeerIsTurnedAway)
{
    Server server;
    std::vector<std::unique_ptr<TcpSocket>> peers;
    // Ten peers fill the table exactly; all of them have to be counted before the next one tries.
    for (int i = 0; i < 10; ++i) {
        peers.push_back(server.Connect());
        ASSERT_TRUE(peers.back());
    }
    ASSERT_TRUE(server.WaitClients(10));
    auto extra = server.Connect();
    // The connect itself succeeds, since the system completes it before the channel decides. The
    // refusal is visible only in the Receive below.
    ASSERT_TRUE(extra);
    BYTE buffer[4];
    int count = 0;
    // The server closes the eleventh connection at once.
    EXPECT_EQ(extra->Receive(buffer, 4, count, 2000), NetResult::Closed);
    EXPECT_EQ(server.channel.ClientCount(), 10);
}

TEST(TcpServerChannel, PeersOutsideTheAllowListAreRefused)
{
    TcpServerPolicy policy;
    policy.allowedPeers = {"10.1.2.3"};
    // Capturing starts before the server exists, and the inner block destroys the server before
    // the text is read, so the log covers its whole life.
    testing::internal::CaptureStderr();
    {
        Server server(policy);
        auto refused = server.Connect();
        ASSERT_TRUE(refused);
        BYTE buffer[4];
        int count = 0;
        EXPECT_EQ(refused->Receive(buffer, 4, count, 2000), NetResult::Closed);
        EXPECT_EQ(server.channel.ClientCount(), 0);
    }
    // Every refusal is logged with the peer's address.
    EXPECT_NE(testing::internal::GetCapturedStderr().find("refused peer 127.0.0.1 (not allowed)"), std::string::npos);

    // The first address stays in the list, so this also shows that a match further down is enough.
    policy.allowedPeers.push_back("127.0.0.1");
    Server open(policy);
    auto allowed = open.Connect();
    ASSERT_TRUE(allowed);
    EXPECT_TRUE(open.WaitClients(1));
}

TEST(TcpServerChannel, PortInUseNeverAccepts)
{
    // Takes a free port and keeps it for the whole test, so the channel's bind to the same number
    // has to fail.
    TcpListener holder;
    ASSERT_TRUE(holder.Listen("127.0.0.1", 0, 1));
    CHMISocketChannel channel;
    channel.m_bServer = 1;
    channel.m_nPort = holder.Port();
    testing::internal::CaptureStdout();
    channel.Open();
    // The channel counts as open although its listener could not bind.
    EXPECT_EQ(channel.m_bOpen, 1);
    channel.Close();
    // The whole output is compared, so a second attempt that printed the message again would fail
    // the test.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "bind() failed.\n");
    EXPECT_EQ(channel.ListeningPort(), 0);
}

TEST(TcpClientChannel, BackupAddressAfterTwoFailures)
{
    CHMISocketChannel channel;
    channel.m_strAddress = "127.0.0.1";
    channel.m_nPort = 1;  // nothing listens there
    channel.m_bUseBackup = 1;
    channel.m_strBackupAddress = "127.0.0.1";
    // Nothing is expected to listen on this port either, so the backup fails like the primary and
    // the channel keeps switching.
    channel.m_nBackupPort = 2;
    std::vector<int> primary;
    for (int i = 0; i < 9; ++i) {
        channel.Open();
        primary.push_back(channel.m_bPrimary);
    }
    // The flag is read after each Open. The first two stay on the primary address and the third
    // goes to the backup; from then on the side changes after every three calls, at the sixth and
    // the ninth.
    EXPECT_EQ(primary, (std::vector<int>{1, 1, 0, 0, 0, 1, 1, 1, 0}));
    channel.Close();
}

TEST(TcpClientChannel, ReconnectWaitsThreeSeconds)
{
    // Time stands still until Advance is called, so the limit can be tested to the millisecond
    // without waiting. The clock is declared before the ScopedClock that uses it and so outlives
    // it.
    ManualClock clock;
    ScopedClock use(clock);
    clock.Advance(std::chrono::milliseconds(10000));
    CHMISocketChannel channel;
    channel.m_strAddress = "127.0.0.1";
    channel.m_nPort = 1;
    channel.Open();
    // At exactly 3000 ms the channel is still waiting; 3001 ms is the first moment at which it is
    // not.
    clock.Advance(std::chrono::milliseconds(3000));
    EXPECT_TRUE(channel.IsReconnectPending());
    clock.Advance(std::chrono::milliseconds(1));
    EXPECT_FALSE(channel.IsReconnectPending());
    channel.Close();
}

// The connect finishes between passes; the pass that notices it opens the line and sends
// nothing, the next one polls.
TEST(TcpClientChannel, OpenIsTheConnectNotItsStart)
{
    TcpListener listener;
    ASSERT_TRUE(listener.Listen("127.0.0.1", 0, 1));
    CHMIChannelManager m;
    auto channel = std::make_unique<CHMISocketChannel>();
    channel->m_strAddress = "127.0.0.1";
    channel->m_nPort = listener.Port();
    channel->m_devices.push_back(std::make_unique<CHMIModbusTCPDevice>());
    AddBlockTo(*channel->m_devices[0]);
    // The manager now owns the channel; this pointer stays usable for as long as the manager keeps
    // it.
    auto* ch = static_cast<CHMISocketChannel*>(m.AddChannel(std::move(channel)));
    ManualClock clock;
    ScopedClock use(clock);
    m.OpenAll();
    // Open has only started the connect, so the line must not count as open yet.
    EXPECT_EQ(ch->m_bOpen, 0);
    CString peer;
    auto server = listener.Accept(1000, peer);
    ASSERT_TRUE(server);
    clock.Advance(std::chrono::milliseconds(300));
    ASSERT_TRUE(RunUntil([&] { return ch->m_bOpen == 1; }, [&] { m.PollAll(); }, 2000));
    BYTE buffer[64];
    int n = 0;
    // Waits 50 ms for a request that must not come: the pass that found the connect finished sends
    // nothing.
    EXPECT_EQ(server->Receive(buffer, sizeof buffer, n, 50), NetResult::NoData);
    clock.Advance(std::chrono::milliseconds(300));
    m.PollAll();
    ASSERT_EQ(server->Receive(buffer, sizeof buffer, n, 1000), NetResult::Data);
    // A Modbus TCP read is a 7-byte header, a function code, a 2-byte start and a 2-byte count: 7
    // + 1 + 2 + 2 = 12.
    EXPECT_EQ(n, 12);  // the first read request
    m.CloseAll();
}
