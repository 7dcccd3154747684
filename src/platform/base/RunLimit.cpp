/*
 * Keeps the live RunLimits in one Impl, whose detached watchdog thread charges their time and
 * memory. The constructor adds a limit to the list and wakes the watchdog when there is something
 * to watch; the destructor takes it out. Each run is ended through Impl::Stop, which sets the
 * flags, calls m_onStop and goes on to the limits made under it. Impl::mutex guards the list, the
 * refusal flag, the deadline and the time counts, while the result flags are atomics read without
 * it.
 */
#include "platform/base/RunLimit.h"

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <optional>
#include <thread>
#include <unistd.h>

namespace {

// One count for the whole process, not one per thread: a wait on one thread shows in the depth
// that all limits are compared with.
std::atomic<int> g_waitDepth{0};

// Heads of two per-thread stacks, linked through m_outer and m_parent. A destructor puts the outer
// entry back, so objects must end on the thread that made them, last made first.
thread_local const RunName* t_name = nullptr;
thread_local RunLimit* t_limit = nullptr;

const std::string& NoName()
{
    static const std::string empty;
    return empty;
}

} // namespace

int OperatorWaitDepth() { return g_waitDepth.load(std::memory_order_relaxed); }
OperatorWait::OperatorWait() { g_waitDepth.fetch_add(1, std::memory_order_relaxed); }
OperatorWait::~OperatorWait() { g_waitDepth.fetch_sub(1, std::memory_order_relaxed); }

RunName::RunName(std::string name) : m_name(std::move(name)), m_outer(t_name) { t_name = this; }
RunName::~RunName() { t_name = m_outer; }
const std::string& RunName::Current() { return t_name ? t_name->m_name : NoName(); }

std::int64_t ResidentBytes()
{
    // statm: total and resident pages
    std::FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f)
        return 0;
    long long total = 0, resident = 0;
    const int n = std::fscanf(f, "%lld %lld", &total, &resident);
    std::fclose(f);
    // Pages times page size: 1000 resident pages of 4096 bytes give 4096000.
    return n == 2 ? resident * static_cast<std::int64_t>(::sysconf(_SC_PAGESIZE)) : 0;
}

// Stop, EnsureWatching and Watched expect the caller to hold mutex. Since m_onStop is called with
// it held and the mutex is not recursive, a callback must not make or destroy a RunLimit or call
// StopAllRuns and its like.
struct RunLimit::Impl {
    std::mutex mutex;
    std::condition_variable wake;
    std::vector<RunLimit*> runs;
    bool refused = false;
    std::optional<std::chrono::steady_clock::time_point> deadline;
    bool started = false;

    // Never destroyed: limits may be released by objects that outlive every static
    static Impl& Get()
    {
        static Impl* impl = new Impl;
        return *impl;
    }

    // Ends the run and, after it, the limits made under it (the native calls it waits in)
    void Stop(RunLimit* r, bool all, bool withRun = false)
    {
        // A run that has expired keeps the reasons it first ended with, and its callback is not
        // called again; its children are still visited.
        if (!r->m_expired.load(std::memory_order_relaxed)) {
            if (all)
                r->m_stopped.store(true, std::memory_order_relaxed);
            if (withRun)
                r->m_withRun.store(true, std::memory_order_relaxed);
            r->m_expired.store(true, std::memory_order_relaxed);
            if (r->m_onStop)
                r->m_onStop();
        }
        for (RunLimit* child : runs)
            if (child->m_parent == r)
                Stop(child, all || r->m_stopped.load(std::memory_order_relaxed), true);
    }

    // The watchdog starts with the first run it has to watch (most runs of a test have none)
    void EnsureWatching()
    {
        if (started)
            return;
        started = true;
        std::thread([this] { Watch(); }).detach();
    }

    // A run with no time limit, no memory bound and no deadline over it gives the watchdog nothing
    // to do; it ends through its parent, StopAllRuns or RefuseRuns.
    bool Watched(const RunLimit* r) const
    {
        return !r->m_expired.load(std::memory_order_relaxed) && (r->m_ms > 0 || r->m_memoryBytes > 0 || deadline);
    }

    void Watch()
    {
        // How often a run that waits for the operator, or whose memory is watched, is looked at
        constexpr auto kPoll = std::chrono::milliseconds(50);
        std::unique_lock lock(mutex);
        for (;;) {
            // Sleeps without a timeout until a constructor or AllowRunsUntil notifies; the test is
            // made again after each wake-up.
            if (std::none_of(runs.begin(), runs.end(), [this](RunLimit* r) { return Watched(r); })) {
                wake.wait(lock);
                continue;
            }
            const auto now = std::chrono::steady_clock::now();
            const int depth = OperatorWaitDepth();
            std::int64_t resident = -1; // read once a round, when a run needs it
            std::chrono::steady_clock::duration next = kPoll;
            if (deadline && now >= *deadline) {
                for (RunLimit* r : runs)
                    Stop(r, true);
            } else if (deadline) {
                // Shortens the sleep so that the deadline is not overslept by a whole poll.
                next = std::min<std::chrono::steady_clock::duration>(next, *deadline - now);
            }
            for (RunLimit* r : runs) {
                if (r->m_expired.load(std::memory_order_relaxed))
                    continue;
                if (r->m_memoryBytes > 0) {
                    if (resident < 0)
                        resident = ResidentBytes();
                    // With 100 MB at the start and a bound of 50 MB, the run ends once the process
                    // holds more than 150 MB. The flag is set before Stop so that m_onStop can
                    // already see it.
                    if (resident - r->m_memoryAtStart > r->m_memoryBytes) {
                        r->m_outOfMemory.store(true, std::memory_order_relaxed);
                        Stop(r, false);
                        continue;
                    }
                }
                if (r->m_ms <= 0)
                    continue;
                // The time since the last look is charged if the depth is the one the run began
                // at, and dropped otherwise, because m_seen moves on either way. With a limit of
                // 200 ms, three rounds of 50 ms and one spent in a message box leave 50 ms.
                if (depth == r->m_depth)
                    r->m_spent += now - r->m_seen;
                r->m_seen = now;
                const auto left = std::chrono::milliseconds(r->m_ms) - r->m_spent;
                if (left <= std::chrono::steady_clock::duration::zero())
                    Stop(r, false);
                else
                    next = std::min(next, left);
            }
            // The wait releases the mutex, which lets limits be made and released between rounds.
            wake.wait_for(lock, next);
        }
    }
};

RunLimit::RunLimit(int ms, std::function<void()> onStop, std::int64_t memoryBytes)
    : m_ms(ms), m_onStop(std::move(onStop)), m_memoryBytes(memoryBytes), m_depth(OperatorWaitDepth()),
      m_name(RunName::Current()), m_parent(t_limit), m_seen(std::chrono::steady_clock::now())
{
    if (m_memoryBytes > 0)
        m_memoryAtStart = ResidentBytes();
    t_limit = this;
    Impl& w = Impl::Get();
    std::lock_guard lock(w.mutex);
    w.runs.push_back(this);
    // Called here, on the run's own thread, when the run may not start: the engine is not
    // running yet and starts with its stop already asked for
    if (w.refused || (w.deadline && std::chrono::steady_clock::now() >= *w.deadline))
        w.Stop(this, true);
    else if (m_parent && m_parent->m_expired.load(std::memory_order_relaxed))
        w.Stop(this, m_parent->m_stopped.load(std::memory_order_relaxed), true);
    // A limit stopped just above has expired already, so it is not watched and wakes nobody.
    if (w.Watched(this)) {
        w.EnsureWatching();
        w.wake.notify_all();
    }
}

RunLimit::~RunLimit()
{
    t_limit = m_parent;
    Impl& w = Impl::Get();
    // A callback in progress holds this mutex, so the destructor waits for it to finish; after the
    // erase no other can start.
    std::lock_guard lock(w.mutex);
    std::erase(w.runs, this);
}

void StopAllRuns()
{
    RunLimit::Impl& w = RunLimit::Impl::Get();
    std::lock_guard lock(w.mutex);
    for (RunLimit* r : w.runs)
        w.Stop(r, true);
}

void RefuseRuns()
{
    RunLimit::Impl& w = RunLimit::Impl::Get();
    std::lock_guard lock(w.mutex);
    w.refused = true;
    for (RunLimit* r : w.runs)
        w.Stop(r, true);
}

// Lifts the refusal and the deadline for runs made from now on; a run that has expired stays
// expired.
void AllowRuns()
{
    RunLimit::Impl& w = RunLimit::Impl::Get();
    std::lock_guard lock(w.mutex);
    w.refused = false;
    w.deadline.reset();
}

void AllowRunsUntil(std::chrono::steady_clock::time_point deadline)
{
    RunLimit::Impl& w = RunLimit::Impl::Get();
    std::lock_guard lock(w.mutex);
    w.refused = false;
    w.deadline = deadline;
    w.EnsureWatching();
    // A watchdog asleep without a timeout, or for longer than the deadline allows, must work out
    // its sleep anew.
    w.wake.notify_all();
}

bool RunsRefused()
{
    RunLimit::Impl& w = RunLimit::Impl::Get();
    std::lock_guard lock(w.mutex);
    return w.refused;
}

bool ShutdownUnderway()
{
    RunLimit::Impl& w = RunLimit::Impl::Get();
    std::lock_guard lock(w.mutex);
    return w.refused || w.deadline.has_value();
}

std::vector<std::string> RunningNow()
{
    RunLimit::Impl& w = RunLimit::Impl::Get();
    std::lock_guard lock(w.mutex);
    // a run and the calls it waits in carry one name: said once
    std::vector<std::string> names;
    for (const RunLimit* r : w.runs) {
        // Runs without a name share one entry, "a script".
        const std::string name = r->Name().empty() ? std::string("a script") : r->Name();
        if (std::find(names.begin(), names.end(), name) == names.end())
            names.push_back(name);
    }
    return names;
}
