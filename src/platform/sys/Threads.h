#pragma once
// Threads and their synchronisation as the player's code uses them: events (manual and
// automatic reset), waitable timers on the steady clock, critical sections (re-entrant, as
// Windows' are), worker threads, and waits on one object or on the first of several.
//
// No thread is ever killed. Where a caller gives up waiting for a thread (joined for 5 s, then
// terminated, under Windows), CWorkerThread::StopAndJoin logs that the thread overran and
// keeps waiting, so nothing the thread still uses is freed under it.
//
// Every wait measures time on the steady clock of platform/base (GetClock), so tests may run
// timers under a ManualClock; after moving such a clock on, WakeWaiters lets waiting threads
// look at it again.
#include "platform/base/Types.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

constexpr DWORD INFINITE = 0xFFFFFFFFu;
constexpr DWORD WAIT_OBJECT_0 = 0, WAIT_ABANDONED = 0x80, WAIT_TIMEOUT = 258, WAIT_FAILED = 0xFFFFFFFFu;

// Blocks the calling thread, the user-interface thread included, without handling events
void Sleep(DWORD dwMilliseconds);

// The thread's last error code, as GetLastError keeps it
DWORD GetLastError();
void SetLastError(DWORD dwErrCode);

struct SyncWaiter;

// Something a thread can wait for. A change of the object wakes only the threads waiting on it:
// a page of animations whose timers are idle keeps its threads asleep.
class CSyncObject {
public:
    virtual ~CSyncObject() = default;
    virtual BOOL Lock(DWORD dwTimeout = INFINITE);
    virtual BOOL Unlock() { return TRUE; }

    // Under the wait lock (internal): signalled now; taking it (auto reset); next self change
    virtual bool IsSignalled(std::chrono::steady_clock::time_point now) = 0;
    virtual void Take() {}
    virtual std::optional<std::chrono::steady_clock::time_point> NextChange() const { return std::nullopt; }

    // Under the wait lock (internal): the threads waiting on this object now
    void AddWaiter(SyncWaiter* w) { m_waiters.push_back(w); }
    void RemoveWaiter(SyncWaiter* w);

protected:
    // Under the wait lock: the object changed, so its waiters look at it again
    void WakeObjectWaiters();

private:
    std::vector<SyncWaiter*> m_waiters;
};

// Waits for one object; WAIT_OBJECT_0 or WAIT_TIMEOUT
DWORD WaitForSingleObject(CSyncObject* pObject, DWORD dwMilliseconds);
// Waits for the first of the objects (bWaitAll FALSE) or all of them; WAIT_OBJECT_0 + index,
// WAIT_TIMEOUT, or WAIT_FAILED for an empty or null list
DWORD WaitForMultipleObjects(DWORD nCount, CSyncObject* const* pObjects, BOOL bWaitAll, DWORD dwMilliseconds);
// Lets waiting threads see a steady clock that a test moved on
void WakeWaiters();

class CEvent : public CSyncObject {
public:
    explicit CEvent(BOOL bInitiallyOwn = FALSE, BOOL bManualReset = FALSE);
    BOOL SetEvent();
    BOOL ResetEvent();
    // Releases the threads waiting now (one for an automatic event) and leaves it unsignalled
    BOOL PulseEvent();
    BOOL Lock(DWORD dwTimeout = INFINITE) override;

    bool IsSignalled(std::chrono::steady_clock::time_point) override { return m_bSignalled; }
    void Take() override;

private:
    bool m_bManualReset;
    bool m_bSignalled;
};

// A waitable timer: signalled at its due time and then once per period (a period of 0 fires
// once). An automatic-reset ("synchronisation") timer is taken by the wait it wakes, and keeps
// at most one pending signal: periods missed while nobody waited do not queue up.
class CWaitableTimer : public CSyncObject {
public:
    explicit CWaitableTimer(BOOL bManualReset = FALSE);
    // Due time and period in milliseconds from now; a due time of 0 signals at once
    BOOL Set(LONGLONG dueMs, LONG periodMs);
    // Stops the timer; a signal already pending stays, as Windows keeps it
    BOOL Cancel();
    bool IsActive() const;

    bool IsSignalled(std::chrono::steady_clock::time_point now) override;
    void Take() override;
    std::optional<std::chrono::steady_clock::time_point> NextChange() const override;

private:
    bool m_bManualReset;
    bool m_bSignalled = false;
    bool m_bActive = false;
    std::chrono::steady_clock::time_point m_due;
    std::chrono::milliseconds m_period{0};
};

// A re-entrant lock; Lock with a time-out gives FALSE when it was not had in time
class CCriticalSection : public CSyncObject {
public:
    BOOL Lock(DWORD dwTimeout = INFINITE) override;
    BOOL Unlock() override;
    bool IsSignalled(std::chrono::steady_clock::time_point) override { return false; }
    std::recursive_timed_mutex& Mutex() { return m_mutex; }

private:
    std::recursive_timed_mutex m_mutex;
};

class CSingleLock {
public:
    explicit CSingleLock(CSyncObject* pObject, BOOL bInitialLock = FALSE);
    ~CSingleLock();
    CSingleLock(const CSingleLock&) = delete;
    CSingleLock& operator=(const CSingleLock&) = delete;
    BOOL Lock(DWORD dwTimeout = INFINITE);
    BOOL Unlock();
    BOOL IsLocked() const { return m_bLocked; }

private:
    CSyncObject* m_pObject;
    BOOL m_bLocked = FALSE;
};

// A worker thread running one function. Its handle is signalled when the function returns.
class CWorkerThread : public CSyncObject {
public:
    CWorkerThread() = default;
    // Waits for a thread that still runs (and logs when that takes long)
    ~CWorkerThread() override;
    CWorkerThread(const CWorkerThread&) = delete;
    CWorkerThread& operator=(const CWorkerThread&) = delete;

    // FALSE when a thread of this object still runs or none could be started
    BOOL Start(std::function<UINT()> fn, const char* name = nullptr);
    BOOL IsRunning() const;
    BOOL HasThread() const { return m_thread.joinable(); }
    // WAIT_OBJECT_0 when the thread has ended within the time, else WAIT_TIMEOUT
    DWORD Wait(DWORD dwMilliseconds);
    // The caller's "wait, then give up": waits up to the time; a thread still running then is
    // reported on standard error and waited for until it ends. TRUE when it ended in time.
    BOOL StopAndJoin(DWORD dwMilliseconds);
    DWORD GetExitCode() const { return m_nExitCode; }
    // Thread priorities have no effect here (the scheduler's default for every thread)
    BOOL SetThreadPriority(int) { return TRUE; }

    bool IsSignalled(std::chrono::steady_clock::time_point) override { return m_bEnded; }

private:
    std::thread m_thread;
    bool m_bEnded = false;
    std::atomic<DWORD> m_nExitCode{0};
    const char* m_pszName = "worker";
};
