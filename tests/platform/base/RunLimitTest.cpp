// The watchdog of script runs: a limit expires once its time is spent (and calls its stop once),
// time in a wait for the operator does not count, everything can be stopped at once, and while
// runs are refused a new limit is spent before it starts; a call a run makes ends with it, a
// shutdown's deadline ends every run, and so does growing past a memory bound.
#include "platform/base/RunLimit.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

using namespace std::chrono_literals;

namespace {

// Polls until the limit expired or the time is up; how long it took
std::chrono::milliseconds UntilExpired(const RunLimit& l, std::chrono::milliseconds most)
{
    const auto start = std::chrono::steady_clock::now();
    while (!l.Expired() && std::chrono::steady_clock::now() - start < most)
        std::this_thread::sleep_for(5ms);
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
}

} // namespace

TEST(RunLimit, ExpiresOnceAfterItsTimeAndNotWithoutOne)
{
    struct Case {
        int ms;
        bool expires;
    } cases[] = {{100, true}, {0, false}, {-1, false}};
    for (const Case& c : cases) {
        std::atomic<int> stops{0};
        RunLimit l(c.ms, [&] { ++stops; });
        const auto took = UntilExpired(l, 600ms);
        EXPECT_EQ(l.Expired(), c.expires) << c.ms;
        if (c.expires) {
            EXPECT_GE(took, 80ms);
            std::this_thread::sleep_for(100ms);
        }
        EXPECT_EQ(stops, c.expires ? 1 : 0) << c.ms;
        EXPECT_FALSE(l.Stopped());
    }
}

TEST(RunLimit, AWaitForTheOperatorHoldsTheClock)
{
    RunLimit l(150, nullptr);
    {
        const OperatorWait waiting;
        EXPECT_EQ(OperatorWaitDepth(), 1);
        // A run that starts inside the wait has a clock of its own, which runs
        RunLimit inner(100, nullptr);
        EXPECT_LT(UntilExpired(inner, 1000ms), 1000ms);
        std::this_thread::sleep_for(200ms);
        EXPECT_FALSE(l.Expired()) << "the outer run spent nothing while the operator was asked";
    }
    EXPECT_EQ(OperatorWaitDepth(), 0);
    EXPECT_LT(UntilExpired(l, 1000ms), 1000ms);
}

TEST(RunLimit, StopAllAndRefuse)
{
    std::atomic<int> stops{0};
    {
        RunLimit unlimited(0, [&] { ++stops; });
        RunLimit limited(60000, [&] { ++stops; });
        StopAllRuns();
        EXPECT_TRUE(unlimited.Expired() && unlimited.Stopped());
        EXPECT_TRUE(limited.Expired() && limited.Stopped());
    }
    EXPECT_EQ(stops, 2);

    RefuseRuns();
    EXPECT_TRUE(RunsRefused());
    bool stoppedAtOnce = false;
    {
        RunLimit refused(60000, [&] { stoppedAtOnce = true; });
        EXPECT_TRUE(refused.Expired() && refused.Stopped());
    }
    EXPECT_TRUE(stoppedAtOnce);
    AllowRuns();
    RunLimit later(60000, nullptr);
    EXPECT_FALSE(later.Expired());
}

// A limit made while another is held on the thread (a statement a script runs) is stopped with
// it, and one made under a spent limit is spent at once; the names of what runs go with them
TEST(RunLimit, ACallEndsWithTheRunThatMadeItAndCarriesItsName)
{
    std::atomic<int> cancels{0};
    const RunName name("the page open script of main.yjg");
    RunLimit script(100, nullptr);
    {
        RunLimit statement(0, [&] { ++cancels; });
        EXPECT_EQ(statement.Name(), "the page open script of main.yjg");
        EXPECT_EQ(RunningNow(), std::vector<std::string>{"the page open script of main.yjg"});
        EXPECT_LT(UntilExpired(statement, 1000ms), 1000ms);
        EXPECT_TRUE(script.Expired());
        EXPECT_FALSE(statement.Stopped()) << "its run's own limit, not a shutdown";
    }
    RunLimit late(0, [&] { ++cancels; });
    EXPECT_TRUE(late.Expired());
    EXPECT_EQ(cancels, 2);
}

// After a shutdown signal the close and exit scripts may run, each until the grace's deadline
// whatever its own limit (none here)
TEST(RunLimit, ADeadlineEndsEveryRunAsAShutdownDoes)
{
    AllowRunsUntil(std::chrono::steady_clock::now() + 150ms);
    EXPECT_TRUE(ShutdownUnderway());
    {
        RunLimit exitScript(0, nullptr);
        const auto took = UntilExpired(exitScript, 2000ms);
        EXPECT_TRUE(exitScript.Expired() && exitScript.Stopped());
        EXPECT_GE(took, 100ms);
        EXPECT_LT(took, 2000ms);
        RunLimit after(60000, nullptr);
        EXPECT_TRUE(after.Expired());
    }
    AllowRuns();
    EXPECT_FALSE(ShutdownUnderway());
    RunLimit later(0, nullptr);
    EXPECT_FALSE(later.Expired());
}

// A run with a memory bound ends once the process has grown past it; one without does not
TEST(RunLimit, ARunThatMakesThePlayerGrowPastItsBoundEnds)
{
    std::atomic<int> stops{0};
    RunLimit unbounded(0, nullptr);
    RunLimit bounded(0, [&] { ++stops; }, 32 << 20);
    std::vector<char> block(128 << 20, 1); // touched: resident
    EXPECT_LT(UntilExpired(bounded, 2000ms), 2000ms);
    EXPECT_TRUE(bounded.OutOfMemory());
    EXPECT_FALSE(bounded.Stopped());
    EXPECT_EQ(stops, 1);
    EXPECT_FALSE(unbounded.Expired());
    EXPECT_GT(block[block.size() / 2], 0);
}
