// A TCP channel in server mode: where it listens, whom it takes, and how peers come and go.
#include "DeviceTestSupport.h"
#include "ModbusPeers.h"

#include "devices/core/CHMIChannelManager.h"
#include "devices/core/CHMISocketChannel.h"
#include "devices/drivers/CHMIModbusTCPDevice.h"
#include "platform/base/Clock.h"
#include "platform/net/TcpSocket.h"
#include "platform/sys/PlayerSettings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

// How long a test waits for what happens at once on an idle machine (a loopback connect, bytes
// or a close arriving, a listener thread's turn): the wait ends with the event, so it can be
// generous enough for a machine busy with other work.
constexpr int kEventMs = 10000;

// A player setting for the life of the object, through its environment override; the settings
// file is one of the test's that does not exist, so the user's own settings never leak in.
class ScopedSetting {
public:
    ScopedSetting(const char* key, const char* value) : m_name(playersettings::EnvironmentName(key).toStdString())
    {
        playersettings::SetFilePath(QStringLiteral("/nonexistent/quillmark-test/player.ini"));
        ::setenv(m_name.c_str(), value, 1);
    }
    ~ScopedSetting() { ::unsetenv(m_name.c_str()); }

private:
    std::string m_name;
};

// Opens a server channel on a free port of the bind address the settings give.
struct Server {
    CHMISocketChannel channel;
    CString address;

    explicit Server(const char* connectTo = "127.0.0.1") : address(connectTo)
    {
        playersettings::SetFilePath(QStringLiteral("/nonexistent/quillmark-test/player.ini"));
        channel.m_strName = "Station";
        channel.m_bServer = 1;
        channel.m_nPort = 0;
        channel.Open();
        RunUntil([&] { return channel.ListeningPort() != 0; }, [] {}, kEventMs);
    }
    ~Server() { channel.Close(); }
    std::unique_ptr<TcpSocket> Connect()
    {
        auto s = std::make_unique<TcpSocket>();
        if (!s->Connect(address, channel.ListeningPort(), kEventMs))
            return nullptr;
        return s;
    }
    bool WaitClients(int n, int ms = kEventMs)
    {
        return RunUntil([&] { return channel.ClientCount() == n; }, [] {}, ms);
    }
};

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
    if (s.Receive(buffer, sizeof buffer, count, ms) != NetResult::Data)
        return {};
    return std::vector<BYTE>(buffer, buffer + count);
}

// The server closed this peer's connection within the time.
bool ClosedByServer(TcpSocket& s, int ms)
{
    BYTE buffer[4];
    int count = 0;
    const NetResult r = s.Receive(buffer, sizeof buffer, count, ms);
    return r == NetResult::Closed || r == NetResult::Error;
}

}  // namespace

// What each setting text makes of the policy; a value the player cannot use keeps the default.
TEST(TcpServerPolicy, ReadFromThePlayerSettings)
{
    struct Case {
        const char* key;
        const char* text;
        const char* bind;
        size_t allowed;
        int maxPeers;
        int idleSeconds;
    } cases[] = {
        {"tcp/bind_address", "", "127.0.0.1", 0, 10, 60},  // the defaults
        {"tcp/bind_address", "0.0.0.0", "0.0.0.0", 0, 10, 60},
        {"tcp/allowed_peers", "10.0.0.1, 10.0.0.2;10.0.0.3  10.0.0.4", "127.0.0.1", 4, 10, 60},
        {"tcp/max_peers", "3", "127.0.0.1", 0, 3, 60},
        {"tcp/max_peers", "0", "127.0.0.1", 0, 10, 60},
        {"tcp/max_peers", "many", "127.0.0.1", 0, 10, 60},
        {"tcp/idle_seconds", "0", "127.0.0.1", 0, 10, 0},
        {"tcp/idle_seconds", "-5", "127.0.0.1", 0, 10, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + "=" + c.text);
        ScopedSetting setting(c.key, c.text);
        const TcpServerPolicy policy = TcpServerPolicy::FromSettings();
        EXPECT_EQ(policy.bindAddress, c.bind);
        EXPECT_EQ(policy.allowedPeers.size(), c.allowed);
        EXPECT_EQ(policy.maxPeers, c.maxPeers);
        EXPECT_EQ(policy.idleSeconds, c.idleSeconds);
    }
}

// A site's settings file, as the README describes it.
TEST(TcpServerPolicy, ReadFromTheSettingsFile)
{
    const std::string dir = std::string(QM_TEST_OUTPUT_DIR) + "/tcp-policy";
    std::filesystem::create_directories(dir);
    const std::string file = dir + "/player.ini";
    std::ofstream(file) << "[tcp]\nbind_address=0.0.0.0\nallowed_peers=10.1.2.3, 10.1.2.4\nmax_peers=4\n"
                           "idle_seconds=30\n";
    playersettings::SetFilePath(QString::fromStdString(file));
    const TcpServerPolicy policy = TcpServerPolicy::FromSettings();
    playersettings::SetFilePath(QString());
    EXPECT_EQ(policy.bindAddress, "0.0.0.0");
    ASSERT_EQ(policy.allowedPeers.size(), 2u);
    EXPECT_EQ(policy.allowedPeers[1], "10.1.2.4");
    EXPECT_EQ(policy.maxPeers, 4);
    EXPECT_EQ(policy.idleSeconds, 30);
}

TEST(TcpServerChannel, ListensWhereTheSettingsSay)
{
    {
        Server server;  // by default on loopback only
        ASSERT_NE(server.channel.ListeningPort(), 0);
        EXPECT_EQ(server.channel.m_bOpen, 1);
        EXPECT_EQ(server.channel.ServerPolicy().bindAddress, "127.0.0.1");
    }
    ScopedSetting bind("tcp/bind_address", "127.0.0.2");
    Server server("127.0.0.2");
    ASSERT_NE(server.channel.ListeningPort(), 0);
    EXPECT_TRUE(server.Connect());
    TcpSocket elsewhere;
    EXPECT_FALSE(elsewhere.Connect("127.0.0.1", server.channel.ListeningPort(), 1000));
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
    EXPECT_EQ(ReadSome(*a, kEventMs), (std::vector<BYTE>{1, 2, 3}));
    EXPECT_EQ(ReadSome(*b, kEventMs), (std::vector<BYTE>{1, 2, 3}));

    const BYTE reply[] = {9, 8};
    ASSERT_EQ(a->Send(reply, 2, kEventMs), 2);
    BYTE got[CChannel::kBufferSize];
    int n = 0;
    RunUntil([&] { return n == 2; }, [&] { server.channel.Receive(got, n); }, kEventMs);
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
    b->Close();
    // A peer that has gone is noticed as gone, not taken for a quiet one.
    ASSERT_TRUE(server.WaitClients(2));
    const BYTE request[] = {7};
    int length = 1;
    server.channel.Send(request, length);
    EXPECT_EQ(ReadSome(*c, kEventMs), (std::vector<BYTE>{7}));
    EXPECT_EQ(ReadSome(*a, kEventMs), (std::vector<BYTE>{7}));
}

TEST(TcpServerChannel, EleventhPeerIsTurnedAway)
{
    Server server;
    std::vector<std::unique_ptr<TcpSocket>> peers;
    for (int i = 0; i < 10; ++i) {
        peers.push_back(server.Connect());
        ASSERT_TRUE(peers.back());
    }
    ASSERT_TRUE(server.WaitClients(10));
    auto extra = server.Connect();
    ASSERT_TRUE(extra);
    // The server closes the eleventh connection at once.
    EXPECT_TRUE(ClosedByServer(*extra, kEventMs));
    EXPECT_EQ(server.channel.ClientCount(), 10);
}

// Peers that connect and say nothing are closed after the idle time, so that they cannot hold
// the table; a peer that talks stays. One past the bound is refused with a log line, and gets
// in once the silent ones are gone.
TEST(TcpServerChannel, SilentPeersAreClosedAndThePeerPastTheBoundIsRefused)
{
    ScopedSetting idle("tcp/idle_seconds", "1");
    ScopedSetting bound("tcp/max_peers", "3");
    testing::internal::CaptureStderr();
    Server server;
    auto talker = server.Connect();
    auto silent1 = server.Connect();
    auto silent2 = server.Connect();
    ASSERT_TRUE(talker && silent1 && silent2);
    ASSERT_TRUE(server.WaitClients(3));
    auto past = server.Connect();
    ASSERT_TRUE(past);
    EXPECT_TRUE(ClosedByServer(*past, kEventMs)) << "the fourth of three";

    const BYTE hello[] = {0x55};
    ASSERT_TRUE(RunUntil([&] { return server.channel.ClientCount() == 1; },
                         [&] {
                             talker->Send(hello, 1, 100);
                             std::this_thread::sleep_for(std::chrono::milliseconds(200));
                         },
                         4000));
    EXPECT_TRUE(ClosedByServer(*silent1, kEventMs));
    EXPECT_TRUE(ClosedByServer(*silent2, kEventMs));
    BYTE got[CChannel::kBufferSize];
    int n = 0;
    server.channel.Receive(got, n);
    EXPECT_GT(n, 0) << "the talker's bytes arrived";

    auto later = server.Connect();
    ASSERT_TRUE(later);
    EXPECT_TRUE(server.WaitClients(2)) << "a new peer gets in once the silent ones are gone";
    server.channel.Close();
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("channel \"Station\": refused peer 127.0.0.1 (table full: 3 peers)"), std::string::npos) << log;
    EXPECT_NE(log.find("channel \"Station\": closed peer 127.0.0.1 (silent for 1 s)"), std::string::npos) << log;
}

TEST(TcpServerChannel, PeersOutsideTheAllowListAreRefused)
{
    testing::internal::CaptureStderr();
    {
        ScopedSetting allow("tcp/allowed_peers", "10.1.2.3");
        Server server;
        auto refused = server.Connect();
        ASSERT_TRUE(refused);
        EXPECT_TRUE(ClosedByServer(*refused, kEventMs));
        EXPECT_EQ(server.channel.ClientCount(), 0);
    }
    // Every refusal is logged with the peer's address.
    EXPECT_NE(testing::internal::GetCapturedStderr().find("refused peer 127.0.0.1 (not allowed)"), std::string::npos);

    ScopedSetting allow("tcp/allowed_peers", "10.1.2.3,127.0.0.1");
    Server open;
    auto allowed = open.Connect();
    ASSERT_TRUE(allowed);
    EXPECT_TRUE(open.WaitClients(1));
}

TEST(TcpServerChannel, PortInUseNeverAccepts)
{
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
    channel.m_nBackupPort = 2;
    std::vector<int> primary;
    for (int i = 0; i < 9; ++i) {
        channel.Open();
        primary.push_back(channel.m_bPrimary);
    }
    EXPECT_EQ(primary, (std::vector<int>{1, 1, 0, 0, 0, 1, 1, 1, 0}));
    channel.Close();
}

TEST(TcpClientChannel, ReconnectWaitsThreeSeconds)
{
    ManualClock clock;
    ScopedClock use(clock);
    clock.Advance(std::chrono::milliseconds(10000));
    CHMISocketChannel channel;
    channel.m_strAddress = "127.0.0.1";
    channel.m_nPort = 1;
    channel.Open();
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
    // What the channel hands to its socket, counted where it is sent rather than guessed from
    // a quiet wire, which a slow machine keeps quiet a while whatever was sent
    struct SentBytes : IChannelMonitor {
        std::atomic<int> count{0};
        void OnTraffic(int direction, const BYTE*, int n) override
        {
            if (direction == 1)
                count += n;
        }
    } sent;
    TcpListener listener;
    ASSERT_TRUE(listener.Listen("127.0.0.1", 0, 1));
    CHMIChannelManager m;
    auto channel = std::make_unique<CHMISocketChannel>();
    channel->m_strAddress = "127.0.0.1";
    channel->m_nPort = listener.Port();
    channel->m_devices.push_back(std::make_unique<CHMIModbusTCPDevice>());
    AddBlockTo(*channel->m_devices[0]);
    auto* ch = static_cast<CHMISocketChannel*>(m.AddChannel(std::move(channel)));
    ch->SetMonitor(&sent);
    ManualClock clock(device_test::QuietWallStart());
    ScopedClock use(clock);
    m.OpenAll();
    EXPECT_EQ(ch->m_bOpen, 0);
    CString peer;
    auto server = listener.Accept(kEventMs, peer);
    ASSERT_TRUE(server);
    clock.Advance(std::chrono::milliseconds(300));
    ASSERT_TRUE(RunUntil([&] { return ch->m_bOpen == 1; }, [&] { m.PollAll(); }, kEventMs));
    EXPECT_EQ(sent.count, 0) << "the pass that opened the line sent a request";
    BYTE buffer[64];
    int n = 0;
    EXPECT_EQ(server->Receive(buffer, sizeof buffer, n, 50), NetResult::NoData);
    clock.Advance(std::chrono::milliseconds(300));
    m.PollAll();
    EXPECT_EQ(sent.count, 12);  // the first read request, in the next pass
    ASSERT_EQ(server->Receive(buffer, sizeof buffer, n, kEventMs), NetResult::Data);
    EXPECT_EQ(n, 12);
    ch->ClearMonitor();
    m.CloseAll();
}
