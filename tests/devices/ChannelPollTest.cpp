// The polling step of a channel, with a scripted line and devices that record what they see.
#include "devices/core/CHMIChannelManager.h"
#include "devices/drivers/CHMIIec104Device.h"
#include "devices/drivers/CHMIVirDevice.h"
#include "platform/base/Clock.h"

#include <gtest/gtest.h>

#include <deque>

namespace {

// A line whose incoming bytes are scripted per step; every sent frame is recorded.
class ScriptedChannel : public CChannel {
public:
    void Open() override { m_bOpen = 1; ++opens; }
    void Close() override { m_bOpen = 0; }
    void Send(const BYTE* bytes, int& length) override { sent.emplace_back(bytes, bytes + length); }
    void Receive(BYTE* bytes, int& length) override
    {
        if (incoming.empty())
            return;
        std::vector<BYTE> chunk = incoming.front();
        incoming.pop_front();
        std::copy(chunk.begin(), chunk.end(), bytes);
        length = int(chunk.size());
    }
    std::deque<std::vector<BYTE>> incoming;
    std::vector<std::vector<BYTE>> sent;
    int opens = 0;
};

// Sends one byte, its id, per request; a queued write sends 0xEE and the id.
class RecordingDevice : public CDevice {
public:
    explicit RecordingDevice(BYTE id) : m_id(id) {}
    BOOL BuildRequest(BYTE* tx, int& length, BOOL& expectReply, BOOL& keepDevice) override
    {
        if (!m_writeQueue.empty()) {
            m_writeQueue.pop_front();
            tx[0] = 0xEE;
            tx[1] = m_id;
            length = 2;
            keepDevice = keepAfterWrite;
            expectReply = expect;
            return TRUE;
        }
        tx[0] = m_id;
        length = 1;
        expectReply = expect;
        return TRUE;
    }
    ParsedReply ParseResponse(const BYTE* bytes, int count) override
    {
        parsed.emplace_back(bytes, bytes + count);
        return ReplyOf(FrameStatus::Complete);
    }
    void SetOffline() override
    {
        ++offlineCalls;
        CDevice::SetOffline();
    }
    BYTE m_id;
    bool expect = true;
    bool keepAfterWrite = false;
    int offlineCalls = 0;
    std::vector<std::vector<BYTE>> parsed;
};

struct Line {
    ScriptedChannel channel;
    std::vector<RecordingDevice*> devices;

    explicit Line(int count, int period = 500)
    {
        channel.m_nPeriod = period;
        channel.m_bOpen = 1;
        for (int i = 0; i < count; ++i) {
            auto d = std::make_unique<RecordingDevice>(BYTE(i));
            devices.push_back(d.get());
            channel.m_devices.push_back(std::move(d));
        }
    }
    void Steps(int n)
    {
        for (int i = 0; i < n; ++i)
            channel.Poll();
    }
    // The ids of the requests sent, in order.
    std::vector<int> SentIds() const
    {
        std::vector<int> ids;
        for (const auto& f : channel.sent)
            ids.push_back(f[0] == 0xEE ? 100 + f[1] : f[0]);
        return ids;
    }
};

}  // namespace

TEST(ChannelPoll, SilentDeviceTimesOutAfterLimitPlusOneSteps)
{
    struct Case {
        int period;
        int silentStepsToTimeOut;
    } cases[] = {{500, 11}, {6000, 1}, {1000, 6}, {0, 11}, {-20, 11}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.period);
        Line line(1, c.period);
        line.Steps(1);  // sends the first request
        ASSERT_EQ(line.channel.sent.size(), 1u);
        line.Steps(c.silentStepsToTimeOut - 1);
        EXPECT_EQ(line.devices[0]->m_nFailCount, 0);
        EXPECT_EQ(line.channel.sent.size(), 1u);
        line.Steps(1);
        EXPECT_EQ(line.devices[0]->m_nFailCount, 1);
        EXPECT_EQ(line.channel.sent.size(), 2u);  // the time-out step sends the next request
    }
}

TEST(ChannelPoll, FourthTimeOutTakesTheDeviceOffline)
{
    Line line(1, 6000);  // every silent step is a time-out
    CHMIDataBlock* block = line.devices[0]->AddBlock(std::make_unique<CHMIDataBlock>());
    block->m_bValid = 1;
    line.Steps(1);
    line.Steps(3);
    EXPECT_EQ(line.devices[0]->m_nFailCount, 3);
    EXPECT_EQ(line.devices[0]->m_bOnline, 1);
    line.Steps(1);
    EXPECT_EQ(line.devices[0]->m_bOnline, 0);
    EXPECT_EQ(line.devices[0]->offlineCalls, 1);
    EXPECT_FALSE(block->IsValid());
    // A reply brings it back.
    line.channel.incoming.push_back({1, 2});
    line.Steps(2);
    EXPECT_EQ(line.devices[0]->m_bOnline, 1);
    EXPECT_EQ(line.devices[0]->m_nFailCount, 0);
}

TEST(ChannelPoll, ReplyInTwoChunksIsParsedOnceOnTheQuietStep)
{
    Line line(2);
    line.Steps(1);
    line.channel.incoming.push_back({0x01, 0x02});
    line.channel.incoming.push_back({0x03});
    line.Steps(2);
    EXPECT_TRUE(line.devices[1]->parsed.empty());
    EXPECT_TRUE(line.devices[0]->parsed.empty());
    line.Steps(1);
    // The first step moved to device 1 and asked it; it gets the reply.
    const auto& parsed = line.devices[1]->parsed;
    ASSERT_EQ(parsed.size(), 1u);
    EXPECT_EQ(parsed[0], (std::vector<BYTE>{1, 2, 3}));
    EXPECT_EQ(line.SentIds(), (std::vector<int>{1, 0}));
}

TEST(ChannelPoll, OfflineDeviceIsAskedOncePerNCycles)
{
    Line line(3);
    for (auto* d : line.devices)
        d->expect = false;  // no reply awaited: one device per step
    line.devices[1]->m_bOnline = 0;
    line.Steps(30);
    // Device 1 is accepted only in cycles whose counter mod 3 is 1.
    std::vector<int> ids = line.SentIds();
    int asked = 0;
    for (int id : ids)
        asked += id == 1;
    EXPECT_GE(asked, 1);
    EXPECT_LE(asked, 4);
    EXPECT_GT(std::count(ids.begin(), ids.end(), 0), asked);
}

TEST(ChannelPoll, QueuedWritesGoFirstLowestIndexAndKeepTheTurn)
{
    Line line(3);
    for (auto* d : line.devices)
        d->expect = false;
    line.devices[2]->m_writeQueue.push_back(std::make_unique<CHMIWriteCommand>());
    line.devices[1]->m_writeQueue.push_back(std::make_unique<CHMIWriteCommand>());
    line.devices[1]->keepAfterWrite = true;
    line.Steps(4);
    // Device 1 writes and keeps its turn for a read; then device 2's write.
    EXPECT_EQ(line.SentIds(), (std::vector<int>{101, 1, 102, 0}));
}

TEST(ChannelPoll, DisabledDevicesAreNeverChosen)
{
    Line line(3);
    for (auto* d : line.devices)
        d->expect = false;
    line.devices[1]->m_bEnabled = 0;
    line.Steps(6);
    for (int id : line.SentIds())
        EXPECT_NE(id, 1);
    Line none(2);
    for (auto* d : none.devices)
        d->m_bEnabled = 0;
    none.Steps(3);
    EXPECT_TRUE(none.channel.sent.empty());
}

TEST(ChannelPoll, TimeToPollAcrossTheTickWrap)
{
    ManualClock clock;
    ScopedClock use(clock);
    // Start a little before the 32-bit tick count wraps.
    clock.SetSteady(std::chrono::steady_clock::time_point(std::chrono::milliseconds(0xFFFFFF80ull)));
    ScriptedChannel channel;
    channel.m_dwLastPoll = GetTickCount();
    clock.Advance(std::chrono::milliseconds(200));
    EXPECT_FALSE(channel.IsTimeToPoll());
    clock.Advance(std::chrono::milliseconds(1));
    EXPECT_TRUE(channel.IsTimeToPoll());
    EXPECT_LT(GetTickCount(), channel.m_dwLastPoll);  // it did wrap
}

TEST(ChannelPoll, ManagerStepsSimulatedAndReopensClosed)
{
    CHMIChannelManager manager;
    auto sim = std::make_unique<ScriptedChannel>();
    auto* simDevice = new CHMIVirDevice;
    CString unused;
    simDevice->GetText(unused);  // default set-up: three blocks
    sim->m_devices.emplace_back(simDevice);
    sim->m_bEnabled = 0;
    ScriptedChannel* simChannel = static_cast<ScriptedChannel*>(manager.AddChannel(std::move(sim)));
    auto closed = std::make_unique<ScriptedChannel>();
    closed->m_devices.push_back(std::make_unique<RecordingDevice>(7));
    ScriptedChannel* closedChannel = static_cast<ScriptedChannel*>(manager.AddChannel(std::move(closed)));
    auto empty = std::make_unique<ScriptedChannel>();
    manager.AddChannel(std::move(empty));

    ManualClock clock;
    ScopedClock use(clock);
    clock.Advance(std::chrono::milliseconds(1000));
    manager.PollAll();
    // The simulated channel is stepped although disabled and closed; it sends nothing.
    EXPECT_TRUE(simChannel->sent.empty());
    EXPECT_EQ(simDevice->m_blocks.size(), 3u);
    // The closed channel was opened, not polled, in this pass.
    EXPECT_EQ(closedChannel->opens, 1);
    EXPECT_TRUE(closedChannel->sent.empty());
    clock.Advance(std::chrono::milliseconds(1000));
    manager.PollAll();
    EXPECT_EQ(closedChannel->sent.size(), 1u);
}

TEST(ChannelPoll, SimulatedFrameFeedsTheSimulatedBlocks)
{
    CHMIVirDevice device;
    CString unused;
    device.GetText(unused);
    device.AddBlock("one", "DI", 1, 1);
    BYTE frame[15];
    int length = 0;
    CChannel().Simulate(frame, length);
    ASSERT_EQ(length, 15);
    frame[13] = 0x04;
    frame[14] = 0x04;
    device.ParseResponse(frame, 15);
    EXPECT_EQ(device.FindBlockByName("di_data")->m_data[0], 0x04);
    EXPECT_EQ(device.FindBlockByName("di_data")->m_data[1], 0x04);
    EXPECT_EQ(device.FindBlockByName("one")->m_data[1], 0x00);
    EXPECT_TRUE(device.FindBlockByName("ai_data")->IsValid());
    EXPECT_FALSE(device.FindBlockByName("ao_data")->IsValid());
}

namespace {

// What an IEC 60870-5-104 frame the channel sent is: "start", "ack", "test", or the command's
// type ("GI", "CI").
std::string Iec104Kind(const std::vector<BYTE>& f)
{
    if (f.size() < 6)
        return "?";
    if (f[2] == 0x07)
        return "start";
    if (f[2] == 0x01)
        return "ack";
    if (f[2] == 0x43)
        return "test";
    if (f.size() > 6 && f[6] == 100)
        return "GI";
    if (f.size() > 6 && f[6] == 101)
        return "CI";
    return "?";
}

std::vector<BYTE> StationIFrame(int ns, BYTE type, BYTE cause)
{
    return {0x68, 0x0E, BYTE(ns << 1), 0x00, 0x02, 0x00, type, 0x01, cause, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x14};
}

}  // namespace

// A station that streams its frames is handed them as they come, yet the channel asks it for
// nothing more until its reply has ended (a quiet step) and, after the channel's own
// acknowledgement, until the reply time-out: the station may still owe the rest of an
// interrogation. Default period: the time-out is the eleventh quiet step.
TEST(ChannelPoll, StreamStationIsAskedNothingWhileItMayOweReplies)
{
    struct Step {
        std::vector<BYTE> incoming;  // what arrives before the step
        const char* sent;            // what the step sends, or "" for nothing
    };
    const std::vector<BYTE> startCon = {0x68, 0x04, 0x0B, 0x00, 0x00, 0x00};
    const std::vector<Step> steps = [&] {
        std::vector<Step> v = {{{}, "start"}, {startCon, ""}, {{}, "GI"},
                               {StationIFrame(0, 100, 7), ""}, {{}, "ack"}};
        // The confirmation came; the data may take a while: nothing is asked for ten steps.
        for (int i = 0; i < 4; ++i)
            v.push_back({{}, ""});
        v.push_back({StationIFrame(1, 1, 20), ""});  // the data come after all
        v.push_back({{}, "ack"});
        for (int i = 0; i < 10; ++i)
            v.push_back({{}, ""});
        v.push_back({{}, "CI"});  // the eleventh quiet step after the acknowledgement
        return v;
    }();
    ScriptedChannel channel;
    channel.m_bOpen = 1;
    auto device = std::make_unique<CHMIIec104Device>();
    device->m_tLastRx = std::time(nullptr) + 3600;  // no test frame gets in the way
    channel.m_devices.push_back(std::move(device));
    for (size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE("step " + std::to_string(i + 1));
        if (!steps[i].incoming.empty())
            channel.incoming.push_back(steps[i].incoming);
        const size_t before = channel.sent.size();
        channel.Poll();
        const std::string sent = channel.sent.size() > before ? Iec104Kind(channel.sent.back()) : "";
        EXPECT_EQ(sent, steps[i].sent);
    }
}

// A station that never pauses is still acknowledged before its window of unacknowledged
// frames fills, and asked nothing while it sends.
TEST(ChannelPoll, StreamStationThatNeverPausesIsAcknowledged)
{
    ScriptedChannel channel;
    channel.m_bOpen = 1;
    auto owned = std::make_unique<CHMIIec104Device>();
    CHMIIec104Device* device = owned.get();
    device->m_tLastRx = std::time(nullptr) + 3600;
    channel.m_devices.push_back(std::move(owned));
    channel.Poll();
    channel.incoming.push_back({0x68, 0x04, 0x0B, 0x00, 0x00, 0x00});
    channel.Poll();
    channel.Poll();  // the GI
    const size_t before = channel.sent.size();
    for (int ns = 0; ns < 30; ++ns) {
        channel.incoming.push_back(StationIFrame(ns, 1, 3));
        channel.Poll();
    }
    std::vector<std::string> kinds;
    for (size_t i = before; i < channel.sent.size(); ++i)
        kinds.push_back(Iec104Kind(channel.sent[i]));
    EXPECT_EQ(kinds, (std::vector<std::string>{"ack", "ack", "ack"}));
    EXPECT_EQ(device->m_wRecvSeq, 30);
}
