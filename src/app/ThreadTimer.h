#pragma once
// CThreadTimer: calls a plain function once per period on a worker thread of its own.
//
// The worker sleeps on a steady-clock deadline or the exit event, whichever comes first. A
// callback that runs longer than a period delays the next call; missed periods are not
// queued up. The first call comes at once after Start.
//
// No thread is ever killed. When the worker does not end within 5 seconds of the exit signal
// (a callback that blocks), that is logged and the wait goes on, so nothing the worker still
// uses is freed under it. Stop waits for a callback that is running on another thread, so
// that after Stop returns no callback runs until the next Start.
#include "platform/base/Types.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

class CThreadTimer {
public:
    using Callback = void (*)(void* user, int timerId);

    CThreadTimer();
    virtual ~CThreadTimer();
    CThreadTimer(const CThreadTimer&) = delete;
    CThreadTimer& operator=(const CThreadTimer&) = delete;

    // Starts the worker (waiting, not armed); a second call while it runs does nothing.
    void Create();
    // Arms the timer: first call at once, then every period. Returns the id.
    int Start(int timerId, int periodMs, Callback callback, void* user);
    // An armed timer calls at once instead of at its next deadline (then keeps its period).
    void Trigger();
    // Disarms; returns after a callback running on another thread has returned.
    void Stop();
    int IsEnabled() const;
    BOOL IsRunning() const;
    // Asks the worker to end and joins it (5 s, then logged and waited for).
    void StopThread();
    void SignalExit(int flag);
    // Stop, then StopThread.
    void Destroy();

    // How long StopThread waits before it logs that the worker is late (tests shorten it).
    void SetJoinWarning(std::chrono::milliseconds ms) { m_joinWarning = ms; }
    // How many times StopThread had to log a late worker.
    int GetLateJoins() const { return m_nLateJoins; }

protected:
    virtual void OnTimer();

private:
    void ThreadTimer();

    Callback m_pfnCallback = nullptr;
    void* m_pUser = nullptr;
    int m_nTimerId = 0;
    std::thread m_thread;
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;      // exit signal, arming, a callback's end
    int m_nExit = 0;
    int m_nEnabled = 0;
    bool m_bRunning = false;             // worker between start and end
    bool m_bInCallback = false;
    std::thread::id m_workerId;
    std::chrono::steady_clock::time_point m_due;
    std::chrono::milliseconds m_period{1000};
    std::chrono::milliseconds m_joinWarning{5000};
    int m_nLateJoins = 0;
};
