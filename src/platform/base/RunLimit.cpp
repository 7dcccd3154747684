#include "platform/base/RunLimit.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace {

std::atomic<int> g_waitDepth{0};

} // namespace

int OperatorWaitDepth() { return g_waitDepth.load(std::memory_order_relaxed); }
OperatorWait::OperatorWait() { g_waitDepth.fetch_add(1, std::memory_order_relaxed); }
OperatorWait::~OperatorWait() { g_waitDepth.fetch_sub(1, std::memory_order_relaxed); }

struct RunLimit::Impl {
    std::mutex mutex;
    std::condition_variable wake;
    std::vector<RunLimit*> runs;
    bool refused = false;
    bool started = false;

    // Never destroyed: limits may be released by objects that outlive every static
    static Impl& Get()
    {
        static Impl* impl = new Impl;
        return *impl;
    }

    static void Stop(RunLimit* r, bool all)
    {
        if (r->m_expired.load(std::memory_order_relaxed))
            return;
        if (all)
            r->m_stopped.store(true, std::memory_order_relaxed);
        r->m_expired.store(true, std::memory_order_relaxed);
        if (r->m_onStop)
            r->m_onStop();
    }

    void Watch()
    {
        // How often a run that waits for the operator is looked at again
        constexpr auto kPoll = std::chrono::milliseconds(50);
        std::unique_lock lock(mutex);
        for (;;) {
            const bool timed = std::any_of(runs.begin(), runs.end(), [](RunLimit* r) {
                return r->m_ms > 0 && !r->m_expired.load(std::memory_order_relaxed);
            });
            if (!timed) {
                wake.wait(lock);
                continue;
            }
            const auto now = std::chrono::steady_clock::now();
            const int depth = OperatorWaitDepth();
            std::chrono::steady_clock::duration next = kPoll;
            for (RunLimit* r : runs) {
                if (r->m_ms <= 0 || r->m_expired.load(std::memory_order_relaxed))
                    continue;
                if (depth == r->m_depth)
                    r->m_spent += now - r->m_seen;
                r->m_seen = now;
                const auto left = std::chrono::milliseconds(r->m_ms) - r->m_spent;
                if (left <= std::chrono::steady_clock::duration::zero())
                    Stop(r, false);
                else
                    next = std::min(next, left);
            }
            wake.wait_for(lock, next);
        }
    }
};

RunLimit::RunLimit(int ms, std::function<void()> onStop)
    : m_ms(ms), m_onStop(std::move(onStop)), m_depth(OperatorWaitDepth()), m_seen(std::chrono::steady_clock::now())
{
    Impl& w = Impl::Get();
    std::lock_guard lock(w.mutex);
    if (w.refused) {
        // Called here, on the run's own thread: the engine is not running yet and starts
        // with its stop already asked for
        Impl::Stop(this, true);
        return;
    }
    w.runs.push_back(this);
    if (m_ms > 0) {
        if (!w.started) {
            w.started = true;
            std::thread([&w] { w.Watch(); }).detach();
        }
        w.wake.notify_all();
    }
}

RunLimit::~RunLimit()
{
    Impl& w = Impl::Get();
    std::lock_guard lock(w.mutex);
    std::erase(w.runs, this);
}

void StopAllRuns()
{
    RunLimit::Impl& w = RunLimit::Impl::Get();
    std::lock_guard lock(w.mutex);
    for (RunLimit* r : w.runs)
        RunLimit::Impl::Stop(r, true);
}

void RefuseRuns()
{
    RunLimit::Impl& w = RunLimit::Impl::Get();
    std::lock_guard lock(w.mutex);
    w.refused = true;
    for (RunLimit* r : w.runs)
        RunLimit::Impl::Stop(r, true);
}

void AllowRuns()
{
    RunLimit::Impl& w = RunLimit::Impl::Get();
    std::lock_guard lock(w.mutex);
    w.refused = false;
}

bool RunsRefused()
{
    RunLimit::Impl& w = RunLimit::Impl::Get();
    std::lock_guard lock(w.mutex);
    return w.refused;
}
