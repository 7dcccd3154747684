// The IEC 60870-5-104 device against a controlled station on loopback TCP. The station checks
// every frame it receives (lengths, sequence numbers, cause, common and object address,
// qualifiers), confirms the start, the interrogations and the clock synchronisation, sends
// monitored data of every type the device stores, and can send spontaneous data without
// pause or a frame with a corrupt length octet.
#include "DeviceTestSupport.h"
#include "LoopbackListener.h"
#include "ModbusPeers.h"

#include "devices/core/CHMIChannelManager.h"
#include "devices/core/CHMISocketChannel.h"
#include "devices/core/DataFormat.h"
#include "devices/drivers/CHMIIec104Device.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <deque>
#include <mutex>
#include <fcntl.h>
#include <poll.h>
#include <set>

namespace {

using Bytes = std::vector<BYTE>;

class Iec104Station {
public:
    Iec104Station() { m_thread = std::thread([this] { Run(); }); }
    ~Iec104Station()
    {
        m_stop = true;
        m_thread.join();
    }
    int Port() const { return m_listen.Port(); }
    std::atomic<bool> m_spontaneous{false};
    std::atomic<bool> m_corruptOnce{false};
    std::atomic<int> m_sent{0};       // I frames sent
    std::atomic<int> m_acked{0};      // highest N(R) the device acknowledged
    std::atomic<int> m_rejected{0};   // frames that failed a check
    std::atomic<int> m_starts{0}, m_gi{0}, m_ci{0}, m_clock{0};
    // Starts that came behind a numbered frame or an acknowledgement of the device: it sends
    // those only once it has the confirmation, so such a start opens the link a second time.
    // (Starts before that are the device asking again on its next pass while the confirmation
    // is still on its way, which a busy machine makes happen.)
    std::atomic<int> m_restarts{0};
    std::atomic<int> m_connections{0};
    std::atomic<int> m_spontaneousValue{0};
    // A station that gathers its data first: the confirmation of an interrogation goes at once,
    // its data this long after, and its termination as long after that.
    std::atomic<int> m_replyDelayMs{0};
    // Requests (a start, a test frame, a command) that came while replies were still owed.
    std::atomic<int> m_asksWhileOwed{0};
    bool Owes()
    {
        std::lock_guard<std::mutex> g(m_owedLock);
        return !m_owed.empty();
    }

private:
    void Run()
    {
        while (!m_stop) {
            // A station that keeps sending must not be kept from its stop by a device that
            // stopped reading, so its sends do not block either (Send).
            m_fd = m_listen.Accept(20);
            if (m_fd < 0)
                continue;
            ++m_connections;
            m_deviceStarted = false;
            Serve();
            close(m_fd);
            m_fd = -1;
        }
    }
    void Serve()
    {
        Bytes buffer;
        BYTE chunk[512];
        auto lastSpontaneous = std::chrono::steady_clock::now();
        while (!m_stop) {
            SendDue();
            pollfd p{m_fd, POLLIN, 0};
            const int ready = ::poll(&p, 1, 1);
            if (ready > 0) {
                const ssize_t n = recv(m_fd, chunk, sizeof chunk, 0);
                if (n <= 0)
                    return;
                buffer.insert(buffer.end(), chunk, chunk + n);
                while (buffer.size() >= 2) {
                    if (buffer[0] != 0x68) {
                        ++m_rejected;
                        buffer.erase(buffer.begin());
                        continue;
                    }
                    const size_t length = buffer[1];
                    if (buffer.size() < length + 2)
                        break;
                    Handle(Bytes(buffer.begin(), buffer.begin() + long(length) + 2));
                    buffer.erase(buffer.begin(), buffer.begin() + long(length) + 2);
                }
            }
            if (m_started && m_spontaneous &&
                std::chrono::steady_clock::now() - lastSpontaneous >= std::chrono::milliseconds(1)) {
                lastSpontaneous = std::chrono::steady_clock::now();
                if (m_corruptOnce.exchange(false)) {
                    // A frame whose length octet was hit on the way: it promises 48 octets.
                    Bytes bad = IFrame(13, 0x01, 3, {0x01, 0x40, 0x00, 0x00, 0x00, 0xC8, 0x42, 0x00});
                    bad[1] = 0x30;
                    Send(bad);
                }
                const float f = float(++m_spontaneousValue);
                uint32_t u;
                std::memcpy(&u, &f, 4);
                Send(IFrame(13, 0x01, 3, {0x01, 0x40, 0x00, BYTE(u), BYTE(u >> 8), BYTE(u >> 16), BYTE(u >> 24), 0x00}));
            }
        }
    }
    void Handle(const Bytes& f)
    {
        const size_t length = f[1];
        if (length < 4) {
            ++m_rejected;
            return;
        }
        const bool asks = (f[2] & 1) == 0 || f[2] == 0x07 || f[2] == 0x43;
        if (asks && Owes())
            ++m_asksWhileOwed;
        if ((f[2] & 1) == 0) {  // I format
            const int ns = (f[2] | f[3] << 8) >> 1;
            const int nr = (f[4] | f[5] << 8) >> 1;
            if (ns != m_received || nr > m_sent) {
                ++m_rejected;
                return;
            }
            ++m_received;
            m_deviceStarted = true;
            m_acked = std::max<int>(m_acked, nr);
            Command(f);
            return;
        }
        if (length != 4) {
            ++m_rejected;
            return;
        }
        if (f[2] == 0x01) {  // S format
            const int nr = (f[4] | f[5] << 8) >> 1;
            m_deviceStarted = true;
            if (nr > m_sent || f[3] != 0)
                ++m_rejected;
            else
                m_acked = std::max<int>(m_acked, nr);
        } else if (f[2] == 0x07) {
            ++m_starts;
            if (m_deviceStarted)
                ++m_restarts;
            m_started = true;
            Send({0x68, 0x04, 0x0B, 0x00, 0x00, 0x00});
        } else if (f[2] == 0x43) {
            Send({0x68, 0x04, 0x83, 0x00, 0x00, 0x00});
        } else if (f[2] != 0x83) {
            ++m_rejected;
        }
    }
    // The device's commands, with the default sizes: cause 2 octets, common address 2,
    // object address 3.
    void Command(const Bytes& f)
    {
        const int type = f[6];
        const size_t expected = type == 103 ? 22 : 16;
        const bool ok = (type == 100 || type == 101 || type == 103) && f.size() == expected && f[7] == 0x01 &&
                        f[8] == 6 && f[9] == 0 && f[10] == 1 && f[11] == 0 && f[12] == 0 && f[13] == 0 &&
                        f[14] == 0 && (type != 100 || f[15] == 0x14) && (type != 101 || f[15] == 0x45) &&
                        (type != 103 || (f[20] >= 1 && f[20] <= 12 && f[19] >= 1 && f[19] <= 31 && f[18] < 24));
        Bytes element(f.begin() + 15, f.end());
        if (!ok) {
            ++m_rejected;
            // A negative confirmation: cause 7 with the negative bit.
            Send(IFrame(BYTE(type), 0x01, 0x47, Concat({0, 0, 0}, element)));
            return;
        }
        Send(IFrame(BYTE(type), 0x01, 7, Concat({0, 0, 0}, element)));
        if (type == 100) {
            ++m_gi;
            // Single point at 5, double point "on" at 6, timed single at 7, timed double "off" at 8.
            Later(1, IFrame(1, 0x01, 20, {5, 0, 0, 0x01}));
            Later(1, IFrame(3, 0x01, 20, {6, 0, 0, 0x02}));
            const Bytes time = {0x10, 0x27, 30, 14, 5, 3, 24};
            Later(1, IFrame(30, 0x01, 20, Concat({7, 0, 0, 0x01}, time)));
            Later(1, IFrame(31, 0x01, 20, Concat({8, 0, 0, 0x01}, time)));
            // Floats 12.5 and -3 at 0x4001 and 0x4002 in a sequence, normalized values.
            Later(1, IFrame(13, 0x82, 20, {0x01, 0x40, 0x00, 0x00, 0x00, 0x48, 0x41, 0x00, 0x00, 0x00, 0x40, 0xC0, 0x00}));
            Later(1, IFrame(9, 0x01, 20, {0x11, 0x40, 0x00, 0x00, 0x40, 0x00}));
            Later(1, IFrame(21, 0x01, 20, {0x13, 0x40, 0x00, 0x00, 0xC0}));
        } else if (type == 101) {
            ++m_ci;
            Later(1, IFrame(15, 0x01, 37, {0x02, 0x64, 0x00, 0x40, 0xE2, 0x01, 0x00, 0x05}));
        } else {
            ++m_clock;
            return;  // no termination for a clock synchronisation
        }
        Later(2, IFrame(BYTE(type), 0x01, 10, Concat({0, 0, 0}, element)));
    }
    // Sends a frame at once, or after delays times the reply delay; frames keep their order.
    void Later(int delays, const Bytes& f)
    {
        if (m_replyDelayMs == 0) {
            Send(f);
            return;
        }
        std::lock_guard<std::mutex> g(m_owedLock);
        m_owed.emplace_back(std::chrono::steady_clock::now() + std::chrono::milliseconds(delays * m_replyDelayMs), f);
    }
    void SendDue()
    {
        for (;;) {
            Bytes f;
            {
                std::lock_guard<std::mutex> g(m_owedLock);
                if (m_owed.empty() || m_owed.front().first > std::chrono::steady_clock::now())
                    return;
                f = m_owed.front().second;
            }
            Send(f);
            // Owed until it is on its way.
            std::lock_guard<std::mutex> g(m_owedLock);
            m_owed.pop_front();
        }
    }
    static Bytes Concat(Bytes a, const Bytes& b)
    {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    }
    Bytes IFrame(BYTE type, BYTE vsq, BYTE cot, const Bytes& objects)
    {
        const int ns = m_sent, nr = m_received;
        Bytes f = {0x68, 0, BYTE(ns << 1), BYTE(ns >> 7), BYTE(nr << 1), BYTE(nr >> 7), type, vsq, cot, 0x00, 0x01, 0x00};
        f.insert(f.end(), objects.begin(), objects.end());
        f[1] = BYTE(f.size() - 2);
        ++m_sent;
        return f;
    }
    void Send(const Bytes& f)
    {
        size_t done = 0;
        while (done < f.size() && !m_stop) {
            const ssize_t n = send(m_fd, f.data() + done, f.size() - done, MSG_NOSIGNAL | MSG_DONTWAIT);
            if (n > 0) {
                done += size_t(n);
                continue;
            }
            if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)
                return;
            pollfd p{m_fd, POLLOUT, 0};
            ::poll(&p, 1, 20);
        }
    }

    LoopbackListener m_listen;
    int m_fd = -1;
    int m_received = 0;
    bool m_deviceStarted = false;  // the device sent an I or S frame on this connection
    std::mutex m_owedLock;
    std::deque<std::pair<std::chrono::steady_clock::time_point, Bytes>> m_owed;
    std::atomic<bool> m_started{false};
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

struct Rig {
    CHMIChannelManager m;
    CHMIIec104Device* device = nullptr;
    explicit Rig(int port)
    {
        auto channel = std::make_unique<CHMISocketChannel>();
        channel->m_strAddress = "127.0.0.1";
        channel->m_nPort = port;
        channel->m_nPeriod = 20;
        auto d = std::make_unique<CHMIIec104Device>();
        d->m_bClockSyncEnabled = 1;
        for (auto [name, length] : {std::pair{"YC", 64}, {"YX", 16}, {"DD", 16}}) {
            auto b = std::make_unique<CHMIDataBlock>();
            b->m_strName = name;
            b->m_strArea = name;
            b->m_nLength = length;
            d->AddBlock(std::move(b));
        }
        device = d.get();
        channel->m_devices.push_back(std::move(d));
        m.AddChannel(std::move(channel));
        m.OpenAll();
    }
    ~Rig() { m.CloseAll(); }
    // The wait ends with what it waits for, so its deadline is one a busy machine keeps
    bool Until(const std::function<bool()>& done, int ms = 20000)
    {
        return RunUntil(done, [this] {
            m.PollAll();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }, ms);
    }
    double Read(const char* ref, const char* format) { return device_test::ReadBlockValue(m, ref, format); }
};

}  // namespace

TEST(Iec104Station, StartInterrogationsClockAndAcknowledgements)
{
    Iec104Station station;
    Rig rig(station.Port());
    ASSERT_TRUE(rig.Until([&] { return station.m_gi >= 1 && station.m_ci >= 1 && station.m_clock >= 1; }));
    // Everything the station sent is acknowledged by S frames.
    ASSERT_TRUE(rig.Until([&] { return station.m_acked == station.m_sent; }));
    // One connection, started once: every start came before the device's first numbered frame
    EXPECT_EQ(station.m_connections, 1);
    EXPECT_GE(station.m_starts, 1);
    EXPECT_EQ(station.m_restarts, 0);
    EXPECT_EQ(station.m_rejected, 0);
    EXPECT_TRUE(rig.m.IsBlockValid("YC"));
    EXPECT_EQ(rig.Read("YC[0]", "4bit_double1234"), 12.5);
    EXPECT_EQ(rig.Read("YC[4]", "4bit_double1234"), -3.0);
    EXPECT_EQ(rig.Read("YC[32]", "2bit_low"), 16384);   // normalized value with quality
    EXPECT_EQ(rig.Read("YC[36]", "2bit_low"), -16384);  // without quality
    for (auto [ref, expected] : {std::pair{"YX[4]", 1}, {"YX[5]", 1}, {"YX[6]", 1}, {"YX[7]", 0}}) {
        SCOPED_TRACE(ref);
        int bit = -1;
        ASSERT_TRUE(rig.m.ReadBlockBit(ref, 0, bit));
        EXPECT_EQ(bit, expected);
    }
    CString type;
    const BYTE* dd = rig.m.GetBlockValuePtr("DD[4]", type);
    ASSERT_NE(dd, nullptr);
    EXPECT_EQ(Bytes(dd, dd + 4), (Bytes{0x40, 0xE2, 0x01, 0x00}));
    EXPECT_EQ(rig.device->m_wSendSeq, 3);
}

// A station that takes its time over an interrogation is asked nothing until it has sent all
// it owes: the channel's acknowledgement of the confirmation waits for the data, and the
// next command waits for the termination.
TEST(Iec104Station, NothingIsAskedWhileTheStationOwesReplies)
{
    Iec104Station station;
    station.m_replyDelayMs = 300;
    Rig rig(station.Port());
    ASSERT_TRUE(rig.Until([&] { return station.m_gi >= 1 && station.m_ci >= 1 && station.m_clock >= 1; }, 60000));
    ASSERT_TRUE(rig.Until([&] { return !station.Owes() && station.m_acked == station.m_sent; }, 60000));
    EXPECT_EQ(station.m_asksWhileOwed, 0);
    EXPECT_EQ(station.m_rejected, 0);
    EXPECT_EQ(station.m_gi, 1);
    EXPECT_EQ(station.m_ci, 1);
    EXPECT_EQ(rig.Read("YC[0]", "4bit_double1234"), 12.5);
    CString type;
    const BYTE* dd = rig.m.GetBlockValuePtr("DD[4]", type);
    ASSERT_NE(dd, nullptr);
    EXPECT_EQ(Bytes(dd, dd + 4), (Bytes{0x40, 0xE2, 0x01, 0x00}));
}

TEST(Iec104Station, ContinuousSpontaneousDataIsParsedAsItArrives)
{
    Iec104Station station;
    Rig rig(station.Port());
    ASSERT_TRUE(rig.Until([&] { return station.m_clock >= 1 && rig.m.IsBlockValid("YC"); }));
    station.m_spontaneous = true;
    std::set<double> seen;
    rig.Until([&] {
        seen.insert(rig.Read("YC[0]", "4bit_double1234"));
        return seen.size() >= 10;
    });
    EXPECT_GE(seen.size(), 10u);
    const int acked = station.m_acked;
    ASSERT_TRUE(rig.Until([&] { return station.m_acked > acked + 50; }));
    EXPECT_EQ(station.m_rejected, 0);
}

TEST(Iec104Station, CorruptLengthOctetIsResynchronised)
{
    Iec104Station station;
    Rig rig(station.Port());
    ASSERT_TRUE(rig.Until([&] { return station.m_clock >= 1 && rig.m.IsBlockValid("YC"); }));
    station.m_corruptOnce = true;
    station.m_spontaneous = true;
    ASSERT_TRUE(rig.Until([&] { return !station.m_corruptOnce && station.m_spontaneousValue > 20; }));
    // The values behind the corrupt frame keep coming into the block.
    ASSERT_TRUE(rig.Until([&] { return rig.Read("YC[0]", "4bit_double1234") > 20; }));
    EXPECT_NE(rig.Read("YC[0]", "4bit_double1234"), 100.0);  // the corrupt frame's value never lands
}
