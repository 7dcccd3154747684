// What the log says of devices whose replies fail their checks: a device answers only with a
// reply that passes them, each kind of refused reply is said once and then counted, and a
// station that never confirms the start of data transfer is told of. The peers are real: a
// libmodbus slave, and socket peers on loopback that answer each request with scripted bytes.
#include "DeviceTestSupport.h"
#include "LoopbackListener.h"
#include "ModbusPeers.h"

#include "devices/core/CHMIChannelManager.h"
#include "devices/core/CHMISocketChannel.h"
#include "devices/drivers/CHMIIec104Device.h"
#include "devices/drivers/CHMIModbusTCPDevice.h"
#include "platform/base/Clock.h"

#include <gtest/gtest.h>

#include <poll.h>

namespace {

using namespace device_test;
using Bytes = std::vector<BYTE>;

// Answers every request that arrives with what reply makes of it (nothing for an empty one).
class ScriptedPeer {
public:
    explicit ScriptedPeer(std::function<Bytes(const Bytes&)> reply) : m_reply(std::move(reply))
    {
        m_thread = std::thread([this] { Run(); });
    }
    ~ScriptedPeer()
    {
        m_stop = true;
        m_thread.join();
    }
    int Port() const { return m_listen.Port(); }
    std::atomic<int> m_requests{0};

private:
    void Run()
    {
        while (!m_stop) {
            const int fd = m_listen.Accept(20);
            if (fd < 0)
                continue;
            while (!m_stop) {
                pollfd q{fd, POLLIN, 0};
                if (::poll(&q, 1, 20) <= 0)
                    continue;
                BYTE chunk[512];
                const ssize_t n = recv(fd, chunk, sizeof chunk, 0);
                if (n <= 0)
                    break;
                const Bytes answer = m_reply(Bytes(chunk, chunk + n));
                if (!answer.empty())
                    send(fd, answer.data(), answer.size(), MSG_NOSIGNAL);
                ++m_requests;
            }
            close(fd);
        }
    }
    std::function<Bytes(const Bytes&)> m_reply;
    LoopbackListener m_listen;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

// One TCP client channel named "Line" with one device named "PLC", polled on a clock of the
// test's so that every pass is a step and a reply time-out is eleven passes.
struct Rig {
    CHMIChannelManager m;
    CDevice* device = nullptr;
    ManualClock clock{QuietWallStart()};
    ScopedClock use{clock};
    Rig(int port, std::unique_ptr<CDevice> d)
    {
        auto channel = std::make_unique<CHMISocketChannel>();
        channel->m_strName = "Line";
        channel->m_strAddress = "127.0.0.1";
        channel->m_nPort = port;
        d->m_strName = "PLC";
        device = d.get();
        channel->m_devices.push_back(std::move(d));
        m.AddChannel(std::move(channel));
        m.OpenAll();
    }
    ~Rig() { m.CloseAll(); }
    void Poll()
    {
        clock.Advance(std::chrono::milliseconds(250));
        m.PollAll();
    }
    bool Until(const std::function<bool()>& done) { return RunUntil(done, [this] { Poll(); }, 20000); }
};

std::unique_ptr<CDevice> ModbusTcp(int start)
{
    auto d = std::make_unique<CHMIModbusTCPDevice>();
    AddBlock(*d, "HR", "Holding Register", start, 4);
    return d;
}

std::unique_ptr<CDevice> Iec104()
{
    auto d = std::make_unique<CHMIIec104Device>();
    AddBlock(*d, "YC", "YC", 0, 16);
    return d;
}

// The transaction of a Modbus TCP request in front of a reply unit.
Bytes Tcp(const Bytes& request, const std::string& unit, int transaction = -1)
{
    Bytes r = Hex(unit);
    const int n = int(r.size());
    Bytes out = {request.size() > 1 ? request[0] : BYTE(0), request.size() > 1 ? request[1] : BYTE(0), 0, 0,
                 BYTE(n >> 8), BYTE(n)};
    if (transaction >= 0) {
        out[0] = BYTE(transaction >> 8);
        out[1] = BYTE(transaction);
    }
    out.insert(out.end(), r.begin(), r.end());
    return out;
}

size_t Count(const std::string& text, const std::string& what)
{
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

}  // namespace

// Peers whose every reply is refused: the device never answers, its block is never valid, and
// the log says once that it does not answer and why.
TEST(DeviceDiagnostics, RefusedRepliesAreNeverAnAnswer)
{
    struct Case {
        const char* what;
        std::function<std::unique_ptr<CDevice>()> device;
        std::function<Bytes(const Bytes&)> reply;
        const char* line;
    } cases[] = {
        {"garbage", [] { return ModbusTcp(0); },
         [](const Bytes&) { return Hex("DE AD BE EF DE AD BE EF 00 11 22"); },
         "does not answer: a reply was refused (not a frame of its protocol)"},
        {"a half frame", [] { return ModbusTcp(0); }, [](const Bytes& q) { return Tcp(q, "01 03 04 00 11"); },
         "does not answer: a reply was refused (a half frame)"},
        {"a wrong length", [] { return ModbusTcp(0); }, [](const Bytes& q) { return Tcp(q, "01 03 02 00 11"); },
         "does not answer: a reply was refused (a wrong length)"},
        {"another transaction", [] { return ModbusTcp(0); },
         [](const Bytes& q) { return Tcp(q, "01 03 04 00 11 00 22", 0x0102); },
         "does not answer: a reply was refused (the answer to another request)"},
        {"IEC 104 garbage", Iec104, [](const Bytes&) { return Hex("01 02 03 04 05 06"); },
         "does not answer: a reply was refused (not a frame of its protocol)"},
        {"IEC 104 station that never confirms the start", Iec104, [](const Bytes&) { return Bytes(); },
         "does not answer (no STARTDT confirmation); its values are not current"},
        {"IEC 104 station that tests the link instead", Iec104, [](const Bytes&) { return Hex("68 04 43 00 00 00"); },
         "does not answer: a reply was refused (the answer to another request)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing::internal::CaptureStderr();
        {
            ScriptedPeer peer(c.reply);
            Rig rig(peer.Port(), c.device());
            ASSERT_TRUE(rig.Until([&] { return peer.m_requests >= 8; }));
            EXPECT_FALSE(rig.device->IsOnline());
            EXPECT_FALSE(rig.m.IsBlockValid(rig.device->m_blocks[0]->m_strName));
        }
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_EQ(Count(log, "device \"PLC\" on \"Line\" " + std::string(c.line)), 1u) << log;
        EXPECT_EQ(Count(log, "device \"PLC\" on \"Line\" answers"), 0u) << log;
    }
}

// A real slave that refuses the block's address: the exception code is said once, the
// replies after it are counted and their number said after ten minutes.
TEST(DeviceDiagnostics, ExceptionRepliesAreSaidOnceAndCounted)
{
    testing::internal::CaptureStderr();
    {
        ModbusTcpPeer peer;  // 100 registers: a read at 200 is answered with exception 2
        Rig rig(peer.Port(), ModbusTcp(200));
        ASSERT_TRUE(rig.Until([&] { return peer.Requests() >= 5; }));
        rig.clock.Advance(std::chrono::minutes(10));
        const int before = peer.Requests();
        ASSERT_TRUE(rig.Until([&] { return peer.Requests() >= before + 2; }));
        EXPECT_FALSE(rig.device->IsOnline());
    }
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(Count(log, "a reply was refused (exception code 2)"), 1u) << log;
    EXPECT_EQ(Count(log, "more replies refused in 600 s ("), 1u) << log;
    EXPECT_NE(log.find(" exception code 2)"), std::string::npos) << log;
    EXPECT_EQ(Count(log, "answers"), 0u) << log;
}

// A slave that answers well most of the time and now and then with garbage: it answers, keeps
// its values, and the garbage is said once.
TEST(DeviceDiagnostics, OccasionalGarbageOfAnAnsweringDevice)
{
    std::atomic<int> n{0};
    ScriptedPeer peer([&](const Bytes& q) {
        return ++n % 3 == 0 ? Hex("FF FF FF FF FF FF FF FF") : Tcp(q, "01 03 04 00 11 00 22");
    });
    testing::internal::CaptureStderr();
    {
        Rig rig(peer.Port(), ModbusTcp(0));
        ASSERT_TRUE(rig.Until([&] { return peer.m_requests >= 12; }));
        EXPECT_TRUE(rig.device->IsOnline());
        EXPECT_TRUE(rig.m.IsBlockValid("HR"));
        EXPECT_EQ(ReadBlockValue(rig.m, "HR[2]", "2bit_int"), 0x22);
    }
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(Count(log, "device \"PLC\" on \"Line\" answers"), 1u) << log;
    EXPECT_EQ(Count(log, "device \"PLC\" on \"Line\": a reply was refused (not a frame of its protocol); more of the "
                         "kind are counted"),
              1u)
        << log;
    EXPECT_EQ(Count(log, "does not answer"), 0u) << log;
}

// Device and channel names are the project's, in its code page (windows-1252 here); the log
// says them in UTF-8.
TEST(DeviceDiagnostics, NamesAreLoggedInUtf8)
{
    ScriptedPeer peer([](const Bytes&) { return Bytes(); });
    testing::internal::CaptureStderr();
    {
        Rig rig(peer.Port(), Iec104());
        rig.device->m_strName = "Pumpe S\xFC" "d";
        ASSERT_TRUE(rig.Until([&] { return peer.m_requests >= 2; }));
    }
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("device \"Pumpe S\xC3\xBC" "d\" on \"Line\" does not answer"), std::string::npos) << log;
}
