/*
 * Supplies wall and steady time through one process-wide clock pointer, so that a ManualClock can
 * stand in for the system clocks. The tick counters read the steady time of whichever clock is
 * installed.
 */
#include "platform/base/Clock.h"

namespace {
class SystemClock : public Clock {
public:
    std::chrono::system_clock::time_point WallNow() const override { return std::chrono::system_clock::now(); }
    std::chrono::steady_clock::time_point SteadyNow() const override { return std::chrono::steady_clock::now(); }
};

SystemClock g_systemClock;
std::atomic<Clock*> g_clock{&g_systemClock};
}

// The acquire load pairs with the release store in SetClock, so a thread that sees a new clock
// also sees it fully constructed.
Clock& GetClock() { return *g_clock.load(std::memory_order_acquire); }

// Only the pointer is stored: the caller keeps ownership and the clock must outlive its use. Null
// brings back the system clock.
void SetClock(Clock* clock) { g_clock.store(clock ? clock : &g_systemClock, std::memory_order_release); }

ManualClock::ManualClock() : ManualClock(std::chrono::system_clock::now()) {}

ManualClock::ManualClock(std::chrono::system_clock::time_point wall)
    : m_wall(wall), m_steady(std::chrono::steady_clock::now())
{
}

std::chrono::system_clock::time_point ManualClock::WallNow() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_wall;
}

std::chrono::steady_clock::time_point ManualClock::SteadyNow() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_steady;
}

void ManualClock::SetWall(std::chrono::system_clock::time_point wall)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_wall = wall;
}

void ManualClock::SetSteady(std::chrono::steady_clock::time_point steady)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_steady = steady;
}

void ManualClock::Advance(std::chrono::milliseconds ms)
{
    // One lock covers both changes, so no reader sees a half-finished step.
    std::lock_guard<std::mutex> lock(m_mutex);
    m_wall += ms;
    m_steady += ms;
}

ULONGLONG GetTickCount64()
{
    auto since = GetClock().SteadyNow().time_since_epoch();
    return ULONGLONG(std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
}

// Keeps the low 32 bits, so the count wraps to 0 after about 49.7 days.
DWORD GetTickCount() { return DWORD(GetTickCount64()); }
