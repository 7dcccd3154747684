// Devices that do not answer: a device counts as offline until it has answered in this run,
// and its blocks hold no fresh data, whatever the project file said about its last run.
#include "ModbusPeers.h"

#include "devices/core/CHMIChannelManager.h"
#include "devices/core/CHMISerial.h"
#include "devices/core/CHMISocketChannel.h"
#include "devices/drivers/CHMIModbusRtuDevice.h"
#include "devices/drivers/CHMIModbusTCPDevice.h"
#include "platform/base/Clock.h"

#include <gtest/gtest.h>
#include "DeviceTestSupport.h"

#include <netinet/in.h>
#include <sys/socket.h>

using namespace device_test;

namespace {

// A loopback port on which nothing listens, kept bound (without listening) for the life of
// the object: a connect there is refused at once, and no other program running beside the
// test can take the port and answer in the meantime.
class RefusingPort {
public:
    RefusingPort()
    {
        m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in sa{};
        sa.sin_family = AF_INET;
        sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(m_fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa);
        socklen_t len = sizeof sa;
        ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&sa), &len);
        m_port = ntohs(sa.sin_port);
    }
    ~RefusingPort() { ::close(m_fd); }
    RefusingPort(const RefusingPort&) = delete;
    RefusingPort& operator=(const RefusingPort&) = delete;
    int Port() const { return m_port; }

private:
    int m_fd = -1;
    int m_port = 0;
};

}  // namespace

// The demo's case: a Modbus TCP device at an address where nothing listens. The project says
// the device was online; from the first pass on it is not, and its variables read nothing.
// When the device appears it comes online; when it goes, offline again.
TEST(DeviceOffline, TcpDeviceThatIsNotThereIsOfflineUntilItAnswers)
{
    RefusingPort nobody;
    CHMIChannelManager m;
    auto channel = std::make_unique<CHMISocketChannel>();
    channel->m_strName = "Plant";
    channel->m_strAddress = "127.0.0.1";
    channel->m_nPort = nobody.Port();
    channel->m_nPeriod = 20;
    auto device = std::make_unique<CHMIModbusTCPDevice>();
    device->m_strName = "PLC";
    ASSERT_EQ(device->m_bOnline, 1) << "as a project file stores it";
    CDevice* dev = device.get();
    AddBlock(*device, "HR", "Holding Register", 0, 8);
    channel->m_devices.push_back(std::move(device));
    auto* ch = static_cast<CHMISocketChannel*>(m.AddChannel(std::move(channel)));
    ManualClock clock(device_test::QuietWallStart());
    ScopedClock use(clock);
    auto poll = [&] {
        clock.Advance(std::chrono::milliseconds(25));
        m.PollAll();
    };
    EXPECT_FALSE(m.IsDeviceOnline("PLC")) << "before the first pass";
    m.OpenAll();
    for (int i = 0; i < 400; ++i) {  // ten seconds of the channel's clock: three connect attempts
        poll();
        ASSERT_FALSE(m.IsDeviceOnline("PLC")) << "pass " << i;
        ASSERT_FALSE(m.IsBlockValid("HR[0]")) << "pass " << i;
    }
    EXPECT_EQ(ch->m_bOpen, 0);

    ModbusTcpPeer peer;
    ch->m_nPort = peer.Port();
    ASSERT_TRUE(RunUntil([&] { return m.IsDeviceOnline("PLC") && m.IsBlockValid("HR[0]"); }, poll, 8000));
    EXPECT_EQ(ReadBlockValue(m, "HR[0]", "2bit_unsigned"), 0x1000);

    peer.Stop();
    ASSERT_TRUE(RunUntil([&] { return !m.IsDeviceOnline("PLC"); }, poll, 8000));
    EXPECT_FALSE(m.IsBlockValid("HR[0]"));
    EXPECT_EQ(dev->m_bAnswered, 0);
    m.CloseAll();
}

// A serial line with nobody on its far end: the device never answers. It is offline from the
// start, before the channel's own count of four missing replies takes it off the cyclic turn,
// and after it.
TEST(DeviceOffline, SerialDeviceThatNeverAnswersIsNeverOnline)
{
    PtyPair pty;
    ASSERT_TRUE(pty.Ready());
    CHMIChannelManager m;
    auto channel = std::make_unique<CHMISerial>();
    channel->m_strPort = pty.PathA().c_str();
    channel->m_nPeriod = 6000;  // every silent step is a missing reply
    auto device = std::make_unique<CHMIModbusRtuDevice>();
    device->m_strName = "Pump";
    CDevice* dev = device.get();
    AddBlock(*device, "HR", "Holding Register", 0, 8);
    channel->m_devices.push_back(std::move(device));
    auto* ch = static_cast<CHMISerial*>(m.AddChannel(std::move(channel)));
    m.OpenAll();
    ASSERT_EQ(ch->m_bOpen, 1);
    struct Step {
        int polls;
        int failCount;
        int scheduledOnline;  // the channel's own flag, which decides how often it asks
    } steps[] = {{1, 0, 1}, {1, 1, 1}, {2, 3, 1}, {1, 4, 0}, {3, 7, 0}};
    for (const Step& s : steps) {
        for (int i = 0; i < s.polls; ++i)
            ch->Poll();
        SCOPED_TRACE(s.failCount);
        EXPECT_EQ(dev->m_nFailCount, s.failCount);
        EXPECT_EQ(dev->m_bOnline, s.scheduledOnline);
        EXPECT_FALSE(m.IsDeviceOnline("Pump"));
        EXPECT_FALSE(m.IsBlockValid("HR"));
    }
    m.CloseAll();
}
