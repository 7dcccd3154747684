#pragma once
// The two clocks the player reads: the wall clock (local date and time, COleDateTime::
// GetCurrentTime, CTime::GetCurrentTime) and the steady clock (GetTickCount, timer deadlines).
// Both go through one replaceable object so that tests can hold time still or move it on.
#include "platform/base/Types.h"

#include <atomic>
#include <chrono>
#include <ctime>
#include <mutex>

class Clock {
public:
    virtual ~Clock() = default;
    virtual std::chrono::system_clock::time_point WallNow() const = 0;
    virtual std::chrono::steady_clock::time_point SteadyNow() const = 0;
};

// The clock in use; the system's own unless a test set another.
Clock& GetClock();
// Installs a clock (not owned; it must outlive its use); nullptr restores the system clock.
void SetClock(Clock* clock);

// A clock that moves only when told to. Both readings start at the given instants and move
// together on Advance.
class ManualClock : public Clock {
public:
    ManualClock();
    explicit ManualClock(std::chrono::system_clock::time_point wall);

    std::chrono::system_clock::time_point WallNow() const override;
    std::chrono::steady_clock::time_point SteadyNow() const override;

    void SetWall(std::chrono::system_clock::time_point wall);
    void SetWall(std::time_t t) { SetWall(std::chrono::system_clock::from_time_t(t)); }
    void SetSteady(std::chrono::steady_clock::time_point steady);
    void Advance(std::chrono::milliseconds ms);

private:
    mutable std::mutex m_mutex;
    std::chrono::system_clock::time_point m_wall;
    std::chrono::steady_clock::time_point m_steady;
};

// Installs a clock for the life of a scope (tests).
class ScopedClock {
public:
    explicit ScopedClock(Clock& clock) { SetClock(&clock); }
    ~ScopedClock() { SetClock(nullptr); }
    ScopedClock(const ScopedClock&) = delete;
    ScopedClock& operator=(const ScopedClock&) = delete;
};

// Milliseconds of the steady clock; the 32-bit form wraps after 49.7 days as Windows' does.
DWORD GetTickCount();
ULONGLONG GetTickCount64();
