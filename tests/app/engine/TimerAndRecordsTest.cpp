// The worker timer, the float generator, the name/value list and the record arrays.
#include "app/AlarmRecord.h"
#include "app/HMINameValue.h"
#include "app/HMIRandom.h"
#include "app/ThreadTimer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

using namespace std::chrono_literals;

namespace {

// What the callback leaves for the test to read. The members written by the worker are atomic;
// block is plain because it is set before the timer starts. Tests declare the counter before the
// timer, so it is destroyed after it.
struct Counter {
    std::atomic<int> calls{0};
    std::atomic<int> lastId{0};
    std::chrono::milliseconds block{0};
    std::atomic<bool> finished{false};
};

void Count(void* user, int id)
{
    auto* c = static_cast<Counter*>(user);
    // Stored before the count goes up, so a test that has seen the call also sees its id.
    c->lastId = id;
    ++c->calls;
    if (c->block.count()) {
        std::this_thread::sleep_for(c->block);
        // Set only after the sleep, so it tells a callback that ended from one that merely began.
        // It stays false when block is 0.
        c->finished = true;
    }
}

template <class Pred>
bool WaitFor(Pred pred, std::chrono::milliseconds limit = 2000ms)
{
    // Polls once a millisecond and gives up after the limit, so a timer that does not fire fails
    // the test and does not hang it.
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!pred()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

} // namespace

TEST(ThreadTimer, FirstCallAtOnceThenOncePerPeriod)
{
    Counter c;
    CThreadTimer t;
    t.Create();
    EXPECT_TRUE(t.IsRunning());
    EXPECT_EQ(t.Start(1425, 40, &Count, &c), 1425);
    EXPECT_TRUE(WaitFor([&] { return c.calls >= 1; }, 30ms)) << "the first call comes at once";
    std::this_thread::sleep_for(210ms);
    const int n = c.calls;
    // Calls at 0, 40, 80, 120, 160 and 200 ms make 6. The range of 4 to 7 leaves room for a busy
    // machine.
    EXPECT_GE(n, 4);
    EXPECT_LE(n, 7);
    EXPECT_EQ(c.lastId, 1425);
    t.Destroy();
    EXPECT_FALSE(t.IsRunning());
}

TEST(ThreadTimer, NoCallAfterStopAndCreateTwiceIsOneWorker)
{
    Counter c;
    CThreadTimer t;
    t.Create();
    t.Create();
    t.Start(7, 10, &Count, &c);
    ASSERT_TRUE(WaitFor([&] { return c.calls >= 2; }));
    t.Stop();
    EXPECT_EQ(t.IsEnabled(), 0);
    const int n = c.calls;
    // Six periods of 10 ms: a timer still armed would have called again by now.
    std::this_thread::sleep_for(60ms);
    EXPECT_EQ(c.calls, n);
    EXPECT_TRUE(t.IsRunning()) << "the worker waits after a stop";
    // Re-arming works on the same worker
    t.Start(8, 10, &Count, &c);
    EXPECT_TRUE(WaitFor([&] { return c.calls > n; }));
}

TEST(ThreadTimer, StopWaitsForARunningCallback)
{
    Counter c;
    c.block = 120ms;
    CThreadTimer t;
    t.Create();
    // The period is far longer than the test, so the one call that blocks is the only one.
    t.Start(1, 1000, &Count, &c);
    ASSERT_TRUE(WaitFor([&] { return c.calls == 1; }));
    t.Stop();
    EXPECT_TRUE(c.finished) << "Stop returned while the callback still ran";
}

TEST(ThreadTimer, ALateWorkerIsLoggedAndWaitedForNeverKilled)
{
    Counter c;
    c.block = 300ms;
    CThreadTimer t;
    // The callback runs 300 ms against a warning limit of 50 ms, so the join must be counted as
    // late once and still wait to the end.
    t.SetJoinWarning(50ms);
    t.Create();
    t.Start(1, 1000, &Count, &c);
    ASSERT_TRUE(WaitFor([&] { return c.calls == 1; }));
    t.SignalExit(1);
    t.StopThread();
    EXPECT_EQ(t.GetLateJoins(), 1);
    EXPECT_TRUE(c.finished) << "the callback ran to its end";
    EXPECT_FALSE(t.IsRunning());
}

TEST(ThreadTimer, NeverCreatedTimerStopsAndDestroysQuietly)
{
    CThreadTimer t;
    t.Stop();
    t.Destroy();
    EXPECT_FALSE(t.IsRunning());
}

TEST(HMIRandom, SameSeedSameSequenceAllInUnitRange)
{
    CHMIRandom a, b;
    a.Seed(0.1f);
    b.Seed(0.1f);
    for (int i = 0; i < 500; ++i) {
        const float x = a.Next();
        // Exact equality is meant: the same seed has to give the same floats bit for bit.
        EXPECT_EQ(x, b.Next()) << i;
        EXPECT_GE(x, 0.0f);
        EXPECT_LT(x, 1.0f);
    }
    CHMIRandom c;
    c.Seed(0.7f);
    CHMIRandom d;
    d.Seed(0.1f);
    int same = 0;
    // 54 values are the whole first table; a few chance matches are allowed.
    for (int i = 0; i < 54; ++i)
        same += c.Next() == d.Next();
    EXPECT_LT(same, 5) << "another seed gives another sequence";
}

TEST(HMIRandom, RefillAfterFiftyFourValues)
{
    // The 55th value comes from a refilled table, so it differs from the first
    CHMIRandom a;
    a.Seed(0.1f);
    float first = a.Next();
    for (int i = 2; i <= 54; ++i)
        a.Next();
    // One value was taken before the loop and 53 in it, so this is the 55th.
    const float v55 = a.Next();
    EXPECT_NE(v55, first);
    CHMIRandom unseeded;
    // Without a seed the generator returns 0 and does not fail.
    EXPECT_EQ(unseeded.Next(), 0.0f);
}

TEST(NameValueList, FirstDollarSplitsAndItemsKeepOrder)
{
    CHMINameValueArray items;
    ParseNameValueList(items, "a$b$c@FF0000,0,10,x,t@speed$FF8000");
    // @ separates the items and the first $ ends the name. An item without $ is all value and has
    // an empty name.
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].m_strName, "a");
    EXPECT_EQ(items[0].m_strValue, "b$c");
    EXPECT_EQ(items[1].m_strName, "");
    EXPECT_EQ(items[1].m_strValue, "FF0000,0,10,x,t");
    EXPECT_EQ(items[2].m_strName, "speed");
    // Parsing into a used list replaces what it held.
    ParseNameValueList(items, "");
    EXPECT_TRUE(items.empty());
}

TEST(RecordArray, AtOneHundredTheFiftyOldestGo)
{
    CHMIAlarmArray a;
    for (int i = 0; i < 100; ++i) {
        a.Add(CHMIAlarmRecord("t", COleDateTime(), UINT(i), "", 0, 0, 0, 0, 0, ""));
        // Trimming after each Add does nothing until the size reaches 100, at i = 99. Then records
        // 0 to 49 go and 50 to 99 stay in order.
        a.TrimOldest();
    }
    ASSERT_EQ(a.GetSize(), 50);
    EXPECT_EQ(a.GetAt(0).m_nTypeID, 50u);
    EXPECT_EQ(a.GetAt(49).m_nTypeID, 99u);
}

TEST(ThreadTimer, TriggerCallsAtOnceOnlyWhenArmed)
{
    Counter c;
    CThreadTimer t;
    t.Create();
    // Nothing is armed yet, so this has no effect, and it is not saved up for the Start below
    // either.
    t.Trigger();
    std::this_thread::sleep_for(20ms);
    EXPECT_EQ(c.calls, 0);
    t.Start(1427, 60000, &Count, &c);
    ASSERT_TRUE(WaitFor([&] { return c.calls == 1; }));
    t.Trigger();
    // The period is 60 seconds, so a second call within half a second can only come from the
    // trigger.
    EXPECT_TRUE(WaitFor([&] { return c.calls == 2; }, 500ms)) << "no wait for the minute";
    t.Destroy();
}
