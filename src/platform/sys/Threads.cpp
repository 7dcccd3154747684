/*
 * Implements waits as a loop under one global mutex: test the objects, take the signalled ones, or
 * sleep until the deadline, the next timer change or a notification, then test again. Events,
 * timers and ending worker threads change their state under that same mutex and then notify the
 * waiters registered with them, so no change can slip in between a test and the sleep. Timers have
 * no thread of their own; they advance when a wait looks at them. Critical sections stand apart
 * and use a mutex of their own.
 */
#include "platform/sys/Threads.h"

#include "platform/base/Clock.h"

#include <QtGlobal>

#include <condition_variable>
#include <cstdio>
#include <vector>

// One lock guards the state of every waitable object. Each waiting thread sleeps on a condition
// of its own, registered with the objects it waits on, so a change wakes only the threads that
// wait on the changed object (a page with dozens of idle animation threads stays quiet while
// one of them runs).
struct SyncWaiter {
    std::condition_variable cv;
};

namespace {

// Not recursive: IsSignalled, Take and NextChange run with it held, so they must not call
// functions that lock it, such as SetEvent or IsActive.
std::mutex g_mutex;
// Every thread waiting now, for WakeWaiters
std::vector<SyncWaiter*> g_waiters;

thread_local DWORD t_lastError = 0;

using steady = std::chrono::steady_clock;

steady::time_point Now() { return GetClock().SteadyNow(); }

void Unlist(std::vector<SyncWaiter*>& list, SyncWaiter* w)
{
    // Removes one entry by moving the last into its place, so the order of the list is not kept.
    // An object passed twice to one wait is registered twice and removed twice.
    for (auto it = list.begin(); it != list.end(); ++it)
        if (*it == w) {
            *it = list.back();
            list.pop_back();
            return;
        }
}

// Waits on the waiter's condition until the deadline of the (possibly replaced) steady clock
void WaitUntil(SyncWaiter& waiter, std::unique_lock<std::mutex>& lock, std::optional<steady::time_point> deadline)
{
    if (!deadline) {
        waiter.cv.wait(lock);
        return;
    }
    // The deadline belongs to GetClock's clock, but the condition sleeps on the real one, so only
    // the remaining time is carried over: with a clock standing at 10 s and a deadline of 12 s, it
    // sleeps at most 2 real seconds. The caller tests everything again after any wake-up.
    auto left = *deadline - Now();
    if (left <= steady::duration::zero())
        return;
    waiter.cv.wait_until(lock, steady::now() + left);
}

std::optional<steady::time_point> Earlier(std::optional<steady::time_point> a, std::optional<steady::time_point> b)
{
    if (!a)
        return b;
    if (!b)
        return a;
    return std::min(*a, *b);
}

// Registers a waiter with its objects for the length of one wait
class WaitRegistration {
public:
    // Construction and destruction both need g_mutex held, as they change the waiter lists.
    WaitRegistration(SyncWaiter& w, DWORD n, CSyncObject* const* objects) : m_w(w), m_n(n), m_objects(objects)
    {
        g_waiters.push_back(&m_w);
        for (DWORD i = 0; i < m_n; ++i)
            m_objects[i]->AddWaiter(&m_w);
    }
    ~WaitRegistration()
    {
        for (DWORD i = 0; i < m_n; ++i)
            m_objects[i]->RemoveWaiter(&m_w);
        Unlist(g_waiters, &m_w);
    }
    WaitRegistration(const WaitRegistration&) = delete;
    WaitRegistration& operator=(const WaitRegistration&) = delete;

private:
    SyncWaiter& m_w;
    DWORD m_n;
    CSyncObject* const* m_objects;
};
} // namespace

void Sleep(DWORD ms)
{
    // As a plain number INFINITE would be about 49.7 days of milliseconds, so it needs an endless
    // loop.
    if (ms == INFINITE) {
        for (;;)
            std::this_thread::sleep_for(std::chrono::hours(24));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

DWORD GetLastError() { return t_lastError; }
void SetLastError(DWORD e) { t_lastError = e; }

void WakeWaiters()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    // One notification per waiter is enough, because only the thread that owns a SyncWaiter sleeps
    // on it.
    for (SyncWaiter* w : g_waiters)
        w->cv.notify_one();
}

void CSyncObject::RemoveWaiter(SyncWaiter* w) { Unlist(m_waiters, w); }

void CSyncObject::WakeObjectWaiters()
{
    for (SyncWaiter* w : m_waiters)
        w->cv.notify_one();
}

DWORD WaitForMultipleObjects(DWORD nCount, CSyncObject* const* objects, BOOL bWaitAll, DWORD ms)
{
    if (nCount == 0 || !objects)
        return WAIT_FAILED;
    for (DWORD i = 0; i < nCount; ++i)
        if (!objects[i])
            return WAIT_FAILED;
    // Fixed before the lock is taken, so time spent getting the lock counts towards the time-out.
    std::optional<steady::time_point> deadline;
    if (ms != INFINITE)
        deadline = Now() + std::chrono::milliseconds(ms);
    std::unique_lock<std::mutex> lock(g_mutex);
    SyncWaiter waiter;
    // Declared after lock and waiter, so it is destroyed first: the waiter leaves every list while
    // it still exists and the mutex is still held.
    std::optional<WaitRegistration> registered;
    for (;;) {
        steady::time_point now = Now();
        if (bWaitAll) {
            bool all = true;
            for (DWORD i = 0; i < nCount && all; ++i)
                all = objects[i]->IsSignalled(now);
            if (all) {
                // Nothing is taken until all are signalled, so a wait that times out uses up no
                // automatic-reset signal.
                for (DWORD i = 0; i < nCount; ++i)
                    objects[i]->Take();
                return WAIT_OBJECT_0;
            }
        } else {
            for (DWORD i = 0; i < nCount; ++i)
                if (objects[i]->IsSignalled(now)) {
                    // The lowest index wins and only that object is taken: with objects 1 and 2
                    // signalled, the result is 1 and object 2 keeps its signal.
                    objects[i]->Take();
                    return WAIT_OBJECT_0 + i;
                }
        }
        // Tested after the objects, so a time-out of 0 is a poll that can still succeed.
        if (deadline && now >= *deadline)
            return WAIT_TIMEOUT;
        std::optional<steady::time_point> wake = deadline;
        for (DWORD i = 0; i < nCount; ++i)
            wake = Earlier(wake, objects[i]->NextChange());
        // Done once, before the first sleep; a wait that succeeds at once never touches the lists.
        if (!registered)
            registered.emplace(waiter, nCount, objects);
        WaitUntil(waiter, lock, wake);
    }
}

DWORD WaitForSingleObject(CSyncObject* pObject, DWORD ms)
{
    // A null pObject is caught by the list check and gives WAIT_FAILED.
    CSyncObject* list[] = {pObject};
    return WaitForMultipleObjects(1, list, FALSE, ms);
}

BOOL CSyncObject::Lock(DWORD dwTimeout) { return WaitForSingleObject(this, dwTimeout) == WAIT_OBJECT_0; }

// --- event ---------------------------------------------------------------------------------

CEvent::CEvent(BOOL bInitiallyOwn, BOOL bManualReset) : m_bManualReset(bManualReset), m_bSignalled(bInitiallyOwn) {}

BOOL CEvent::SetEvent()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    // The signal is a flag, not a count: two calls before a wait release one wait on an automatic
    // event. All waiters wake, but the first to get the lock takes it and the others sleep again.
    m_bSignalled = true;
    WakeObjectWaiters();
    return TRUE;
}

BOOL CEvent::ResetEvent()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    m_bSignalled = false;
    return TRUE;
}

BOOL CEvent::PulseEvent()
{
    // Windows itself documents PulseEvent as unreliable; here a pulse reaches whoever waits
    // when the lock is next free, which is the same promise.
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        m_bSignalled = true;
        WakeObjectWaiters();
    }
    // The lock is free here, which gives a woken waiter its chance to see the signal before it is
    // cleared.
    std::this_thread::yield();
    std::lock_guard<std::mutex> lock(g_mutex);
    m_bSignalled = false;
    return TRUE;
}

BOOL CEvent::Lock(DWORD dwTimeout) { return CSyncObject::Lock(dwTimeout); }

void CEvent::Take()
{
    if (!m_bManualReset)
        m_bSignalled = false;
}

// --- waitable timer ------------------------------------------------------------------------

CWaitableTimer::CWaitableTimer(BOOL bManualReset) : m_bManualReset(bManualReset) {}

BOOL CWaitableTimer::Set(LONGLONG dueMs, LONG periodMs)
{
    if (dueMs < 0 || periodMs < 0)
        return FALSE;
    std::lock_guard<std::mutex> lock(g_mutex);
    m_due = Now() + std::chrono::milliseconds(dueMs);
    m_period = std::chrono::milliseconds(periodMs);
    m_bActive = true;
    m_bSignalled = false; // setting the timer resets it
    // Waiters may be asleep until an older due time, or with none at all, and must work out their
    // wake-up time again.
    WakeObjectWaiters();
    return TRUE;
}

BOOL CWaitableTimer::Cancel()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    // No wake-up is needed: a waiter sleeping until the old due time finds the timer inactive and
    // sleeps on.
    m_bActive = false;
    return TRUE;
}

bool CWaitableTimer::IsActive() const
{
    std::lock_guard<std::mutex> lock(g_mutex);
    // A one-shot timer past its due time still counts as active until a wait looks at it, since
    // IsSignalled clears the flag.
    return m_bActive;
}

bool CWaitableTimer::IsSignalled(steady::time_point now)
{
    if (m_bActive && now >= m_due) {
        m_bSignalled = true;
        if (m_period.count() > 0) {
            // The next due time stays on the period's grid; missed periods are one signal
            auto late = now - m_due;
            // With a period of 100 ms, a due time of 1000 and now at 1250, late / m_period is 2,
            // so the due time moves by 3 periods to 1300.
            m_due += m_period * (late / m_period + 1);
        } else {
            m_bActive = false;
        }
    }
    return m_bSignalled;
}

void CWaitableTimer::Take()
{
    if (!m_bManualReset)
        m_bSignalled = false;
}

std::optional<steady::time_point> CWaitableTimer::NextChange() const
{
    if (!m_bActive)
        return std::nullopt;
    return m_due;
}

// --- critical section ----------------------------------------------------------------------

BOOL CCriticalSection::Lock(DWORD dwTimeout)
{
    // The mutex is re-entrant, so each successful Lock needs its own Unlock on the same thread.
    if (dwTimeout == INFINITE) {
        m_mutex.lock();
        return TRUE;
    }
    return m_mutex.try_lock_for(std::chrono::milliseconds(dwTimeout)) ? TRUE : FALSE;
}

BOOL CCriticalSection::Unlock()
{
    m_mutex.unlock();
    return TRUE;
}

CSingleLock::CSingleLock(CSyncObject* pObject, BOOL bInitialLock) : m_pObject(pObject)
{
    if (bInitialLock)
        Lock();
}

CSingleLock::~CSingleLock() { Unlock(); }

BOOL CSingleLock::Lock(DWORD dwTimeout)
{
    // A second Lock does not lock the object again, so one Unlock always balances this guard. A
    // null object gives FALSE.
    if (m_bLocked || !m_pObject)
        return m_bLocked;
    m_bLocked = m_pObject->Lock(dwTimeout);
    return m_bLocked;
}

BOOL CSingleLock::Unlock()
{
    if (m_bLocked && m_pObject)
        m_pObject->Unlock();
    m_bLocked = FALSE;
    return TRUE;
}

// --- worker thread -------------------------------------------------------------------------

CWorkerThread::~CWorkerThread()
{
    // A std::thread destroyed while joinable would terminate the process, so the thread is joined
    // first, however long that takes.
    if (m_thread.joinable())
        StopAndJoin(5000);
}

BOOL CWorkerThread::Start(std::function<UINT()> fn, const char* name)
{
    if (m_thread.joinable()) {
        if (IsRunning())
            return FALSE;
        // The previous function has returned but its thread was never joined; assigning a new
        // thread over a joinable one would terminate the process.
        m_thread.join();
    }
    if (name)
        m_pszName = name;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        // Cleared before the thread exists; done later, it could wipe out the end of a very short
        // function.
        m_bEnded = false;
    }
    try {
        m_thread = std::thread([this, fn = std::move(fn)] {
            UINT code = fn ? fn() : 0;
            // Stored before m_bEnded is set, so whoever sees the thread as ended also reads its
            // exit code.
            m_nExitCode = code;
            std::lock_guard<std::mutex> lock(g_mutex);
            m_bEnded = true;
            WakeObjectWaiters();
        });
    } catch (const std::system_error&) {
        return FALSE;
    }
    return TRUE;
}

BOOL CWorkerThread::IsRunning() const
{
    if (!m_thread.joinable())
        return FALSE;
    std::lock_guard<std::mutex> lock(g_mutex);
    return !m_bEnded;
}

DWORD CWorkerThread::Wait(DWORD ms)
{
    // No thread was started, or it was already joined, so waiting again succeeds at once.
    if (!m_thread.joinable())
        return WAIT_OBJECT_0;
    DWORD r = WaitForSingleObject(this, ms);
    // The flag is set in the thread's last steps, so this join is brief. It also makes HasThread
    // false.
    if (r == WAIT_OBJECT_0)
        m_thread.join();
    return r;
}

BOOL CWorkerThread::StopAndJoin(DWORD ms)
{
    if (!m_thread.joinable())
        return TRUE;
    // This only waits; the caller must already have told the function to finish. FALSE means that
    // it ended late, not that it still runs.
    if (Wait(ms) == WAIT_OBJECT_0)
        return TRUE;
    qWarning("%s thread did not end within %u ms; waiting for it to end instead of ending it",
                 m_pszName, unsigned(ms));
    std::fflush(stderr);
    Wait(INFINITE);
    return FALSE;
}
