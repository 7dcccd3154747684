#pragma once
// Time limits of script runs, kept by one watchdog thread for the whole process.
//
// A run that may loop for ever (a project script) holds a RunLimit for as long as it runs. The
// watchdog counts the run's time and, once the limit is spent, marks the limit expired and calls
// the run's stop function from its own thread, so that the engine ends the run (QJSEngine's
// interrupt flag, the VBScript interpreter's step check). StopAllRuns ends every run that holds a
// limit now, whatever its time: a shutdown signal does that, so that the player can go down in
// order while a script loops.
//
// Time spent waiting for the operator does not count: while the thread that armed a limit sits
// in a modal wait (a message box a script opened, a dialog), OperatorWaitDepth is above what it
// was when the run began, and the watchdog holds that run's clock. A script that runs inside the
// modal wait (a timer's) has its own limit, counted at that depth.
#include <atomic>
#include <chrono>
#include <functional>

// Waits for the operator that the user-interface thread is in right now (nested modal loops);
// readable from any thread.
int OperatorWaitDepth();
// Held by every modal wait for its duration
class OperatorWait {
public:
    OperatorWait();
    ~OperatorWait();
    OperatorWait(const OperatorWait&) = delete;
    OperatorWait& operator=(const OperatorWait&) = delete;
};

class RunLimit {
public:
    // ms <= 0: no time limit; the run still ends on StopAllRuns. onStop runs on the watchdog's
    // thread, at most once, never after the destructor has returned; it must be quick and must
    // not take locks the run holds.
    RunLimit(int ms, std::function<void()> onStop);
    ~RunLimit();
    RunLimit(const RunLimit&) = delete;
    RunLimit& operator=(const RunLimit&) = delete;

    // The run must end: its time is spent or everything was stopped (cheap; any thread)
    bool Expired() const { return m_expired.load(std::memory_order_relaxed); }
    // It ended because everything was stopped, not because of its own limit
    bool Stopped() const { return m_stopped.load(std::memory_order_relaxed); }

    struct Impl;

private:
    friend struct Impl;
    int m_ms;
    std::function<void()> m_onStop;
    int m_depth;
    std::chrono::steady_clock::duration m_spent{};
    std::chrono::steady_clock::time_point m_seen;
    std::atomic<bool> m_expired{false};
    std::atomic<bool> m_stopped{false};
};

// Ends every run that holds a limit now. Any thread but a signal handler.
void StopAllRuns();
// From now on until AllowRuns, every limit expires as soon as it is made (the player is going
// down and no new script may hold it up); StopAllRuns as well.
void RefuseRuns();
void AllowRuns();
bool RunsRefused();
