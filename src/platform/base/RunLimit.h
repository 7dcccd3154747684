#pragma once
// Time and memory limits of script runs, kept by one watchdog thread for the whole process.
//
// A run that may loop for ever (a project script) holds a RunLimit for as long as it runs. The
// watchdog counts the run's time and, once the limit is spent, marks the limit expired and calls
// the run's stop function from its own thread, so that the engine ends the run (QJSEngine's
// interrupt flag, the VBScript interpreter's step check). A run with a memory bound is ended the
// same way once the process has grown by more than the bound since the run began. StopAllRuns
// ends every run that holds a limit now, whatever its time: a shutdown signal does that, so that
// the player can go down in order while a script loops.
//
// A limit made while another is held on the same thread belongs to it: a native call that a
// script makes (a database statement, stopped by SQLCancel) holds a limit of its own, which is
// stopped with the script's. Limits on one thread end in the order opposite to their making.
//
// Time spent waiting for the operator does not count: while the thread that armed a limit sits
// in a modal wait (a message box a script opened, a dialog), OperatorWaitDepth is above what it
// was when the run began, and the watchdog holds that run's clock. A script that runs inside the
// modal wait (a timer's) has its own limit, counted at that depth.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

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

// What the thread runs now, for messages and the log ("the page open script of main.yjg"):
// the limits made while it is held carry its name
class RunName {
public:
    explicit RunName(std::string name);
    ~RunName();
    RunName(const RunName&) = delete;
    RunName& operator=(const RunName&) = delete;
    // The innermost name of this thread, empty without one
    static const std::string& Current();

private:
    std::string m_name;
    const RunName* m_outer;
};

class RunLimit {
public:
    // ms <= 0: no time limit; the run still ends on StopAllRuns. memoryBytes > 0: the run also
    // ends when the process has grown by more than that since the run began. onStop runs on the
    // watchdog's thread, at most once, never after the destructor has returned; it must be quick
    // and must not take locks the run holds.
    RunLimit(int ms, std::function<void()> onStop, std::int64_t memoryBytes = 0);
    ~RunLimit();
    RunLimit(const RunLimit&) = delete;
    RunLimit& operator=(const RunLimit&) = delete;

    // The run must end: its time is spent, its memory grew too far, or everything was stopped
    // (cheap; any thread)
    bool Expired() const { return m_expired.load(std::memory_order_relaxed); }
    // It ended because everything was stopped (a shutdown), not because of its own limit
    bool Stopped() const { return m_stopped.load(std::memory_order_relaxed); }
    // It ended because the process grew past its memory bound
    bool OutOfMemory() const { return m_outOfMemory.load(std::memory_order_relaxed); }
    // It ended with the run it was made under (that run's limit, not its own)
    bool EndedWithItsRun() const { return m_withRun.load(std::memory_order_relaxed); }
    int LimitMs() const { return m_ms; }
    // The thread's RunName when the limit was made
    const std::string& Name() const { return m_name; }

    struct Impl;

private:
    friend struct Impl;
    int m_ms;
    std::function<void()> m_onStop;
    std::int64_t m_memoryBytes;
    std::int64_t m_memoryAtStart = 0;
    int m_depth;
    std::string m_name;
    RunLimit* m_parent; // the limit this thread held when this one was made
    std::chrono::steady_clock::duration m_spent{};
    std::chrono::steady_clock::time_point m_seen;
    std::atomic<bool> m_expired{false};
    std::atomic<bool> m_stopped{false};
    std::atomic<bool> m_outOfMemory{false};
    std::atomic<bool> m_withRun{false};
};

// Ends every run that holds a limit now. Any thread but a signal handler.
void StopAllRuns();
// From now on until AllowRuns, every limit expires as soon as it is made (the player is going
// down and no new script may hold it up); StopAllRuns as well.
void RefuseRuns();
void AllowRuns();
bool RunsRefused();
// Runs may start again, but every run, whatever its own limit, ends at the deadline as by
// StopAllRuns (the close and exit scripts of a shutdown that has a grace); AllowRuns lifts it
void AllowRunsUntil(std::chrono::steady_clock::time_point deadline);
// Runs are refused or held to a deadline: a run that ends stopped is no fault of its own
bool ShutdownUnderway();
// The names of the runs that hold a limit now, outermost first, each once (for the log line of a
// shutdown that cannot wait for them)
std::vector<std::string> RunningNow();
// The process's resident memory in bytes (0 when it cannot be read)
std::int64_t ResidentBytes();
