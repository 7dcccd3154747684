#include "QtTestApp.h"

#include "platform/base/Clock.h"
#include "platform/sys/Threads.h"

#include <gtest/gtest.h>

#include <QTimer>

#include <sys/resource.h>

#include <atomic>
#include <vector>

namespace {

using namespace std::chrono_literals;

TEST(Event, ManualAndAutomaticReset)
{
    CEvent manual(FALSE, TRUE), automatic(FALSE, FALSE);
    EXPECT_EQ(WaitForSingleObject(&manual, 0), WAIT_TIMEOUT);
    manual.SetEvent();
    automatic.SetEvent();
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(WaitForSingleObject(&manual, 0), WAIT_OBJECT_0) << i; // stays signalled
    EXPECT_EQ(WaitForSingleObject(&automatic, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(&automatic, 0), WAIT_TIMEOUT); // taken by the first wait
    manual.ResetEvent();
    EXPECT_EQ(WaitForSingleObject(&manual, 0), WAIT_TIMEOUT);
    CEvent initially(TRUE, FALSE);
    EXPECT_TRUE(initially.Lock(0));
    EXPECT_FALSE(initially.Lock(0));
}

TEST(Event, WaitAnyGivesTheFirstSignalledAndTakesOnlyIt)
{
    CEvent exitEvent, other;
    CSyncObject* both[] = {&exitEvent, &other};
    other.SetEvent();
    exitEvent.SetEvent();
    EXPECT_EQ(WaitForMultipleObjects(2, both, FALSE, 0), WAIT_OBJECT_0); // the exit event first
    EXPECT_EQ(WaitForMultipleObjects(2, both, FALSE, 0), WAIT_OBJECT_0 + 1);
    EXPECT_EQ(WaitForMultipleObjects(2, both, FALSE, 0), WAIT_TIMEOUT);
    other.SetEvent();
    EXPECT_EQ(WaitForMultipleObjects(2, both, TRUE, 0), WAIT_TIMEOUT); // not all
    EXPECT_EQ(WaitForSingleObject(&other, 0), WAIT_OBJECT_0);           // a failed wait-all took nothing
    EXPECT_EQ(WaitForMultipleObjects(0, both, FALSE, 0), WAIT_FAILED);
}

TEST(Event, WakesAWaitingThread)
{
    CEvent ev;
    std::atomic<DWORD> result{12345};
    std::thread t([&] { result = WaitForSingleObject(&ev, 10000); });
    std::this_thread::sleep_for(10ms);
    ev.SetEvent();
    t.join();
    EXPECT_EQ(result.load(), WAIT_OBJECT_0);
}

// The times a thread went to sleep so far
long SleepsOfThisThread()
{
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_nvcsw;
}

TEST(Event, WakesOnlyTheThreadsWaitingOnIt)
{
    // A thread waiting on its own event sleeps through a thousand signals of another object,
    // as an idle animation thread must while the others run
    CEvent idle, busy, done;
    std::atomic<long> idleSleeps{-1};
    std::thread quiet([&] {
        const long before = SleepsOfThisThread();
        WaitForSingleObject(&idle, INFINITE);
        idleSleeps = SleepsOfThisThread() - before;
    });
    std::thread worker([&] {
        for (int i = 0; i < 1000; ++i)
            WaitForSingleObject(&busy, INFINITE);
        done.SetEvent();
    });
    std::this_thread::sleep_for(20ms);
    for (int i = 0; i < 1000; ++i) {
        busy.SetEvent();
        std::this_thread::yield();
    }
    // Signals that met an event still set were merged: top up until the worker has all of them
    while (WaitForSingleObject(&done, 1) == WAIT_TIMEOUT)
        busy.SetEvent();
    worker.join();
    idle.SetEvent();
    quiet.join();
    EXPECT_GE(idleSleeps.load(), 1);
    EXPECT_LT(idleSleeps.load(), 50) << "woken by another object's signals";
}

class ManualClockTest : public ::testing::Test {
protected:
    ManualClock clock;
    ScopedClock scoped{clock};
    void Advance(int ms)
    {
        clock.Advance(std::chrono::milliseconds(ms));
        WakeWaiters();
    }
};

TEST_F(ManualClockTest, WaitableTimerFiresOnItsPeriodAndKeepsOneSignal)
{
    CWaitableTimer timer; // synchronisation timer
    ASSERT_TRUE(timer.Set(0, 100));
    EXPECT_EQ(WaitForSingleObject(&timer, 0), WAIT_OBJECT_0); // due time 0: at once
    EXPECT_EQ(WaitForSingleObject(&timer, 0), WAIT_TIMEOUT);
    Advance(99);
    EXPECT_EQ(WaitForSingleObject(&timer, 0), WAIT_TIMEOUT);
    Advance(1);
    EXPECT_EQ(WaitForSingleObject(&timer, 0), WAIT_OBJECT_0);
    Advance(350); // three periods pass unobserved: one signal, not three
    EXPECT_EQ(WaitForSingleObject(&timer, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(&timer, 0), WAIT_TIMEOUT);
    Advance(49); // the period's grid stays: next at 500
    EXPECT_EQ(WaitForSingleObject(&timer, 0), WAIT_TIMEOUT);
    Advance(1);
    EXPECT_EQ(WaitForSingleObject(&timer, 0), WAIT_OBJECT_0);
}

TEST_F(ManualClockTest, CancelStopsFurtherSignals)
{
    CWaitableTimer timer;
    timer.Set(50, 50);
    Advance(60);
    timer.Cancel();
    EXPECT_FALSE(timer.IsActive());
    EXPECT_EQ(WaitForSingleObject(&timer, 0), WAIT_TIMEOUT); // it was never looked at before the cancel
    Advance(1000);
    EXPECT_EQ(WaitForSingleObject(&timer, 0), WAIT_TIMEOUT);
    EXPECT_FALSE(timer.Set(-1, 0));
}

TEST_F(ManualClockTest, OneShotAndManualReset)
{
    CWaitableTimer manual(TRUE);
    manual.Set(10, 0);
    Advance(10);
    EXPECT_EQ(WaitForSingleObject(&manual, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(&manual, 0), WAIT_OBJECT_0); // manual reset: stays
    EXPECT_FALSE(manual.IsActive());                          // period 0: once
}

TEST_F(ManualClockTest, WorkerWaitsOnExitEventAndTimer)
{
    // The worker-timer pattern: wait for the exit event or the timer, exit event first
    CEvent exitEvent;
    CWaitableTimer timer;
    std::atomic<int> ticks{0};
    std::atomic<bool> exitFlag{false};
    CWorkerThread worker;
    ASSERT_TRUE(worker.Start([&]() -> UINT {
        CSyncObject* handles[] = {&exitEvent, &timer};
        for (;;) {
            DWORD r = WaitForMultipleObjects(2, handles, FALSE, INFINITE);
            if (exitFlag)
                break;
            if (r == WAIT_OBJECT_0 + 1)
                ++ticks;
        }
        return 7;
    }));
    timer.Set(0, 1000);
    auto waitTicks = [&](int n) {
        for (int i = 0; i < 2000 && ticks < n; ++i)
            std::this_thread::sleep_for(1ms);
        return ticks.load();
    };
    EXPECT_EQ(waitTicks(1), 1);
    Advance(999);
    std::this_thread::sleep_for(20ms);
    EXPECT_EQ(ticks.load(), 1);
    Advance(1);
    EXPECT_EQ(waitTicks(2), 2);
    Advance(2000);
    EXPECT_EQ(waitTicks(3), 3);
    exitFlag = true;
    exitEvent.SetEvent();
    EXPECT_TRUE(worker.StopAndJoin(5000));
    EXPECT_EQ(worker.GetExitCode(), 7u);
    EXPECT_FALSE(worker.IsRunning());
}

TEST(WaitableTimer, RealClockShortPeriod)
{
    CWaitableTimer timer;
    timer.Set(0, 15);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(WaitForSingleObject(&timer, 5000), WAIT_OBJECT_0) << i;
}

TEST(CriticalSection, ReentrantAndTimedFromOtherThreads)
{
    CCriticalSection cs;
    ASSERT_TRUE(cs.Lock());
    ASSERT_TRUE(cs.Lock()); // the same thread again
    std::atomic<int> other{-1};
    std::thread([&] { other = cs.Lock(30); }).join();
    EXPECT_EQ(other.load(), FALSE);
    cs.Unlock();
    std::thread([&] { other = cs.Lock(30); }).join();
    EXPECT_EQ(other.load(), FALSE); // still held once
    cs.Unlock();
    std::thread([&] {
        CSingleLock lock(&cs, TRUE);
        other = lock.IsLocked();
    }).join();
    EXPECT_EQ(other.load(), TRUE);
}

TEST(WorkerThread, GivingUpWaitingNeverEndsTheThread)
{
    // A worker that overruns the caller's limit is waited for, so what it writes stays valid
    auto data = std::make_unique<std::vector<int>>();
    CEvent release;
    CWorkerThread worker;
    ASSERT_TRUE(worker.Start(
        [&]() -> UINT {
            WaitForSingleObject(&release, 5000);
            data->push_back(1);
            return 1;
        },
        "history flush"));
    EXPECT_FALSE(worker.Start([] { return 0u; })); // one thread at a time
    EXPECT_TRUE(worker.IsRunning());
    // The release comes well after the 20 ms limit, so a busy machine that is slow to reach the
    // join below still finds the worker running
    std::thread releaser([&] {
        std::this_thread::sleep_for(1000ms);
        release.SetEvent();
    });
    testing::internal::CaptureStderr();
    EXPECT_FALSE(worker.StopAndJoin(20));
    std::string err = testing::internal::GetCapturedStderr();
    releaser.join();
    EXPECT_NE(err.find("history flush thread did not end within 20 ms"), std::string::npos) << err;
    EXPECT_FALSE(worker.IsRunning());
    ASSERT_EQ(data->size(), 1u); // it finished its work before we went on
    EXPECT_TRUE(worker.Start([] { return 3u; }));
    EXPECT_EQ(worker.Wait(5000), WAIT_OBJECT_0);
    EXPECT_EQ(worker.GetExitCode(), 3u);
}

TEST(SleepOnUiThread, BlocksWithoutHandlingEvents)
{
    qmtest::EnsureQtApp();
    bool ran = false;
    QTimer::singleShot(0, [&] { ran = true; });
    Sleep(20);
    EXPECT_FALSE(ran);
    QCoreApplication::processEvents();
    EXPECT_TRUE(ran);
}

TEST(LastError, PerThread)
{
    SetLastError(183);
    DWORD seen = 1;
    std::thread([&] { seen = GetLastError(); }).join();
    EXPECT_EQ(seen, 0u);
    EXPECT_EQ(GetLastError(), 183u);
}

} // namespace
