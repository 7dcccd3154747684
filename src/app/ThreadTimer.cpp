#include "app/ThreadTimer.h"

#include <QtGlobal>

#include <cstdio>

CThreadTimer::CThreadTimer() = default;

CThreadTimer::~CThreadTimer() { Destroy(); }

void CThreadTimer::Create()
{
    std::unique_lock lock(m_mutex);
    if (m_bRunning)
        return;
    if (m_thread.joinable()) {
        // A worker that ended on its own: collect it before starting the next
        lock.unlock();
        m_thread.join();
        lock.lock();
    }
    m_nExit = 0;
    m_bRunning = true;
    try {
        m_thread = std::thread(&CThreadTimer::ThreadTimer, this);
    } catch (const std::system_error&) {
        m_bRunning = false;
    }
}

int CThreadTimer::Start(int timerId, int periodMs, Callback callback, void* user)
{
    std::lock_guard lock(m_mutex);
    m_pfnCallback = callback;
    m_pUser = user;
    m_nTimerId = timerId;
    m_period = std::chrono::milliseconds(periodMs > 0 ? periodMs : 1);
    m_due = std::chrono::steady_clock::now();
    m_nEnabled = 1;
    m_wake.notify_all();
    return timerId;
}

void CThreadTimer::Trigger()
{
    std::lock_guard lock(m_mutex);
    if (m_nEnabled != 1)
        return;
    m_due = std::chrono::steady_clock::now();
    m_wake.notify_all();
}

void CThreadTimer::Stop()
{
    std::unique_lock lock(m_mutex);
    m_nEnabled = 0;
    m_wake.notify_all();
    // A callback calling Stop on its own timer must not wait for itself
    if (std::this_thread::get_id() == m_workerId)
        return;
    m_wake.wait(lock, [&] { return !m_bInCallback; });
}

int CThreadTimer::IsEnabled() const
{
    std::lock_guard lock(m_mutex);
    return m_nEnabled;
}

BOOL CThreadTimer::IsRunning() const
{
    std::lock_guard lock(m_mutex);
    return m_bRunning ? TRUE : FALSE;
}

void CThreadTimer::SignalExit(int flag)
{
    std::lock_guard lock(m_mutex);
    m_nExit = flag;
    m_wake.notify_all();
}

void CThreadTimer::StopThread()
{
    if (!m_thread.joinable())
        return;
    if (std::this_thread::get_id() == m_thread.get_id()) {
        SignalExit(1);
        m_thread.detach();
        return;
    }
    SignalExit(1);
    {
        std::unique_lock lock(m_mutex);
        if (!m_wake.wait_for(lock, m_joinWarning, [&] { return !m_bRunning; })) {
            ++m_nLateJoins;
            qWarning("CThreadTimer: timer %d did not end within %lld ms; still waiting for it",
                         m_nTimerId, static_cast<long long>(m_joinWarning.count()));
            m_wake.wait(lock, [&] { return !m_bRunning; });
        }
    }
    m_thread.join();
}

void CThreadTimer::Destroy()
{
    Stop();
    StopThread();
}

void CThreadTimer::OnTimer()
{
    Callback cb;
    void* user;
    int id;
    {
        std::lock_guard lock(m_mutex);
        if (m_nEnabled != 1 || !m_pfnCallback)
            return;
        cb = m_pfnCallback;
        user = m_pUser;
        id = m_nTimerId;
    }
    cb(user, id);
}

void CThreadTimer::ThreadTimer()
{
    std::unique_lock lock(m_mutex);
    m_workerId = std::this_thread::get_id();
    for (;;) {
        if (m_nExit == 1)
            break;
        if (m_nEnabled != 1) {
            m_wake.wait(lock);
            continue;
        }
        const auto now = std::chrono::steady_clock::now();
        if (now < m_due) {
            m_wake.wait_until(lock, m_due);
            continue;
        }
        // Missed periods are dropped: the next call is one period after this one at the earliest
        m_due += m_period;
        if (m_due <= now)
            m_due = now + m_period;
        m_bInCallback = true;
        lock.unlock();
        OnTimer();
        lock.lock();
        m_bInCallback = false;
        m_wake.notify_all();
    }
    m_bRunning = false;
    m_workerId = std::thread::id();
    m_wake.notify_all();
}
