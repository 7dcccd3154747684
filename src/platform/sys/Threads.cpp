#include "platform/sys/Threads.h"

#include "platform/base/Clock.h"

#include <QtGlobal>

#include <condition_variable>
#include <cstdio>
#include <vector>

namespace {

// One lock and one condition for every waitable object: a change of any object wakes every
// waiter, which then looks at its own objects. The player has a handful of waiting threads,
// so this costs nothing and keeps waits on several objects simple and exact.
std::mutex g_mutex;
std::condition_variable g_cv;

thread_local DWORD t_lastError = 0;

using steady = std::chrono::steady_clock;

steady::time_point Now() { return GetClock().SteadyNow(); }

// Waits on the condition until the deadline of the (possibly replaced) steady clock
void WaitUntil(std::unique_lock<std::mutex>& lock, std::optional<steady::time_point> deadline)
{
    if (!deadline) {
        g_cv.wait(lock);
        return;
    }
    auto left = *deadline - Now();
    if (left <= steady::duration::zero())
        return;
    g_cv.wait_until(lock, steady::now() + left);
}

std::optional<steady::time_point> Earlier(std::optional<steady::time_point> a, std::optional<steady::time_point> b)
{
    if (!a)
        return b;
    if (!b)
        return a;
    return std::min(*a, *b);
}

} // namespace

void Sleep(DWORD ms)
{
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
    g_cv.notify_all();
}

DWORD WaitForMultipleObjects(DWORD nCount, CSyncObject* const* objects, BOOL bWaitAll, DWORD ms)
{
    if (nCount == 0 || !objects)
        return WAIT_FAILED;
    for (DWORD i = 0; i < nCount; ++i)
        if (!objects[i])
            return WAIT_FAILED;
    std::optional<steady::time_point> deadline;
    if (ms != INFINITE)
        deadline = Now() + std::chrono::milliseconds(ms);
    std::unique_lock<std::mutex> lock(g_mutex);
    for (;;) {
        steady::time_point now = Now();
        if (bWaitAll) {
            bool all = true;
            for (DWORD i = 0; i < nCount && all; ++i)
                all = objects[i]->IsSignalled(now);
            if (all) {
                for (DWORD i = 0; i < nCount; ++i)
                    objects[i]->Take();
                g_cv.notify_all();
                return WAIT_OBJECT_0;
            }
        } else {
            for (DWORD i = 0; i < nCount; ++i)
                if (objects[i]->IsSignalled(now)) {
                    objects[i]->Take();
                    g_cv.notify_all();
                    return WAIT_OBJECT_0 + i;
                }
        }
        if (deadline && now >= *deadline)
            return WAIT_TIMEOUT;
        std::optional<steady::time_point> wake = deadline;
        for (DWORD i = 0; i < nCount; ++i)
            wake = Earlier(wake, objects[i]->NextChange());
        WaitUntil(lock, wake);
    }
}

DWORD WaitForSingleObject(CSyncObject* pObject, DWORD ms)
{
    CSyncObject* list[] = {pObject};
    return WaitForMultipleObjects(1, list, FALSE, ms);
}

BOOL CSyncObject::Lock(DWORD dwTimeout) { return WaitForSingleObject(this, dwTimeout) == WAIT_OBJECT_0; }

// --- event ---------------------------------------------------------------------------------

CEvent::CEvent(BOOL bInitiallyOwn, BOOL bManualReset) : m_bManualReset(bManualReset), m_bSignalled(bInitiallyOwn) {}

BOOL CEvent::SetEvent()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    m_bSignalled = true;
    g_cv.notify_all();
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
        g_cv.notify_all();
    }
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
    g_cv.notify_all();
    return TRUE;
}

BOOL CWaitableTimer::Cancel()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    m_bActive = false;
    return TRUE;
}

bool CWaitableTimer::IsActive() const
{
    std::lock_guard<std::mutex> lock(g_mutex);
    return m_bActive;
}

bool CWaitableTimer::IsSignalled(steady::time_point now)
{
    if (m_bActive && now >= m_due) {
        m_bSignalled = true;
        if (m_period.count() > 0) {
            // The next due time stays on the period's grid; missed periods are one signal
            auto late = now - m_due;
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
    if (m_thread.joinable())
        StopAndJoin(5000);
}

BOOL CWorkerThread::Start(std::function<UINT()> fn, const char* name)
{
    if (m_thread.joinable()) {
        if (IsRunning())
            return FALSE;
        m_thread.join();
    }
    if (name)
        m_pszName = name;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        m_bEnded = false;
    }
    try {
        m_thread = std::thread([this, fn = std::move(fn)] {
            UINT code = fn ? fn() : 0;
            m_nExitCode = code;
            std::lock_guard<std::mutex> lock(g_mutex);
            m_bEnded = true;
            g_cv.notify_all();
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
    if (!m_thread.joinable())
        return WAIT_OBJECT_0;
    DWORD r = WaitForSingleObject(this, ms);
    if (r == WAIT_OBJECT_0)
        m_thread.join();
    return r;
}

BOOL CWorkerThread::StopAndJoin(DWORD ms)
{
    if (!m_thread.joinable())
        return TRUE;
    if (Wait(ms) == WAIT_OBJECT_0)
        return TRUE;
    qWarning("%s thread did not end within %u ms; waiting for it to end instead of ending it",
                 m_pszName, unsigned(ms));
    std::fflush(stderr);
    Wait(INFINITE);
    return FALSE;
}
