/*
 * Checks that tick counts and the current time come from the clock ScopedClock has installed, and
 * that the system clock returns when it ends. ManualClock holds a steady time for ticks and a
 * calendar time, and Advance moves both.
 */
#include "platform/base/COleDateTime.h"
#include "platform/base/Clock.h"

#include <gtest/gtest.h>

namespace {

TEST(Clock, ManualClockDrivesTickCountAndCurrentTime)
{
    ManualClock clock(std::chrono::system_clock::from_time_t(0));
    clock.SetSteady(std::chrono::steady_clock::time_point(std::chrono::milliseconds(1000)));
    ScopedClock use(clock);
    EXPECT_EQ(GetTickCount(), 1000u);
    clock.Advance(std::chrono::milliseconds(250));
    EXPECT_EQ(GetTickCount(), 1250u);
    EXPECT_EQ(GetTickCount64(), 1250u);
    // The 250 ms also moved this time, but CTime counts whole seconds.
    EXPECT_EQ(CTime::GetCurrentTime().GetTime(), 0);
}

TEST(Clock, TickCountWrapsAt32Bits)
{
    ManualClock clock;
    const ULONGLONG ms = (ULONGLONG(1) << 32) + 5;
    clock.SetSteady(std::chrono::steady_clock::time_point(std::chrono::milliseconds(ms)));
    ScopedClock use(clock);
    EXPECT_EQ(GetTickCount(), 5u);
    EXPECT_EQ(GetTickCount64(), ms);
    // elapsed time across the wrap, computed the Windows way, stays right
    DWORD before = GetTickCount() - 10;
    // 5 - 10 wraps to 4294967291, and subtracting that from 5 wraps back to 10.
    EXPECT_EQ(DWORD(GetTickCount() - before), 10u);
}

TEST(Clock, SystemClockRestored)
{
    {
        ManualClock clock(std::chrono::system_clock::from_time_t(86400 * 365));
        ScopedClock use(clock);
        EXPECT_EQ(CTime::GetCurrentTime().GetTime(), 86400 * 365);
    }
    EXPECT_GT(CTime::GetCurrentTime().GetTime(), 1700000000);
    ULONGLONG a = GetTickCount64();
    ULONGLONG b = GetTickCount64();
    EXPECT_GE(b, a);
}

} // namespace
