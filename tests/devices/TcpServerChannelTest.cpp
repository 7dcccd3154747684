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

// A device that connects to the player's listening channel and answers its requests: the
// PLC of a plant whose devices dial in, on libmodbus. It dials again whenever it is turned
// away or its connection ends.
class DialingPlc : public ModbusPeer {
public:
    explicit DialingPlc(int port)
    {
        m_thread = std::thread([this, port] {
            while (!m_stop) {
                modbus_t* ctx = modbus_new_tcp("127.0.0.1", port);
                modbus_set_indication_timeout(ctx, 0, 50000);
                if (modbus_connect(ctx) == 0) {
                    ++m_dials;
                    Serve(ctx);
                }
                modbus_close(ctx);
                modbus_free(ctx);
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
        });
    }
    ~DialingPlc() override
    {
        m_stop = true;
        m_thread.join();
    }
    std::atomic<int> m_dials{0};
};

// Ten peers that take the whole table and send one byte now and then, well within the idle
// time: none of them sends a whole frame, so each is closed after the idle time, and the PLC
// that dials in meanwhile is refused until then and read from then on.
TEST(TcpServerChannel, HostilePeersLeaveTheTableToThePlc)
{
    ScopedSetting idle("tcp/idle_seconds", "4");
    testing::internal::CaptureStderr();
    {
        Server server;
        server.channel.m_nPeriod = 20;
        auto device = std::make_unique<CHMIModbusTCPDevice>();
        AddBlockTo(*device);
        server.channel.m_devices.push_back(std::move(device));
        std::vector<std::unique_ptr<TcpSocket>> hostile;
        for (int i = 0; i < 10; ++i) {
            hostile.push_back(server.Connect());
            ASSERT_TRUE(hostile.back());
        }
        ASSERT_TRUE(server.WaitClients(10));
        DialingPlc plc(server.channel.ListeningPort());
        const BYTE oneByte[] = {0x00};
        auto lastByte = std::chrono::steady_clock::now();
        std::vector<bool> closed(hostile.size(), false);
        auto step = [&] {
            server.channel.Poll();
            const bool due = std::chrono::steady_clock::now() - lastByte > std::chrono::milliseconds(500);
            for (size_t i = 0; i < hostile.size(); ++i) {
                if (closed[i])
                    continue;
                BYTE sink[256];
                int n = 0;
                const NetResult r = hostile[i]->Receive(sink, sizeof sink, n, 0);  // the player's requests
                if (r == NetResult::Closed || r == NetResult::Error)
                    closed[i] = true;
                else if (due)
                    hostile[i]->Send(oneByte, 1, 100);
            }
            if (due)
                lastByte = std::chrono::steady_clock::now();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        };
        const auto allClosed = [&] { return std::count(closed.begin(), closed.end(), true) == 10; };
        ASSERT_TRUE(RunUntil([&] { return allClosed() && server.channel.m_devices[0]->IsOnline(); }, step, 30000))
            << std::count(closed.begin(), closed.end(), true) << " of the ten closed";
        CString type;
        ASSERT_TRUE(RunUntil([&] { return server.channel.m_devices[0]->m_blocks[0]->IsValid(); }, step, kEventMs));
        const BYTE* hr = server.channel.m_devices[0]->m_blocks[0]->m_data;
        EXPECT_EQ(std::vector<BYTE>(hr, hr + 4), (std::vector<BYTE>{0x10, 0x00, 0x10, 0x01}));
        EXPECT_EQ(server.channel.ClientCount(), 1) << "the PLC alone";
        EXPECT_GT(plc.m_dials, 1) << "turned away while the table was full";
        server.channel.Close();
    }
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("channel \"Station\": closed peer 127.0.0.1 (no whole frame for 4 s)"), std::string::npos) << log;
    EXPECT_NE(log.find("channel \"Station\": refused peer 127.0.0.1 (table full: 10 peers)"), std::string::npos) << log;
    EXPECT_NE(log.find("closed for want of a whole frame 9 more times"), std::string::npos) << log;
}

// A flood of connections past the bound is taken from the backlog at once and turned away,
// and the log gives one line per kind and a count, not a line per connection.
TEST(TcpServerChannel, AConnectFloodIsTurnedAwayAndCounted)
{
    ScopedSetting bound("tcp/max_peers", "2");
    testing::internal::CaptureStderr();
    {
        Server server;
        std::vector<std::unique_ptr<TcpSocket>> peers;
        for (int i = 0; i < 50; ++i) {
            peers.push_back(server.Connect());
            ASSERT_TRUE(peers.back());
        }
        for (size_t i = 2; i < peers.size(); ++i)
            EXPECT_TRUE(ClosedByServer(*peers[i], kEventMs)) << "connection " << i;
        EXPECT_EQ(server.channel.ClientCount(), 2);
        server.channel.Close();
    }
    const std::string log = testing::internal::GetCapturedStderr();
    const auto count = [&](const std::string& what) {
        size_t n = 0;
        for (size_t at = log.find(what); at != std::string::npos; at = log.find(what, at + 1))
            ++n;
        return n;
    };
    EXPECT_EQ(count("accepted peer 127.0.0.1"), 1u) << log;
    EXPECT_EQ(count("refused peer 127.0.0.1 (table full: 2 peers)"), 1u) << log;
    EXPECT_EQ(count("channel \"Station\": peer 127.0.0.1, in "), 1u) << log;
    EXPECT_NE(log.find("accepted 1 more time, refused (table full) 47 more times"), std::string::npos) << log;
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
