// Instructions per operation beside the times, so that a goal can be judged on a machine whose
// load swings the times. A case counts its loop with one object made right before the loop:
//
//     void BM_Append(benchmark::State& state)
//     {
//         ... set-up ...
//         benchinstr::Count count(state, kRowsPerIteration);  // operations per iteration, default 1
//         for (auto _ : state) { ... }
//     }   // sets the case's counter "instr" = instructions per operation
//
// The count comes from the processor's instruction counter where the kernel lends one
// (perf_event_open: this thread, and the threads it starts once they have ended), else from
// callgrind when the program runs under it (valgrind --tool=callgrind ./bench_x: the whole
// process, every thread, between the two points), else there is none and the case has no
// "instr" counter. Counting under callgrind writes one profile dump per case, which is read and
// removed at once; set QM_CALLGRIND_OUT to the --callgrind-out-file given to valgrind when it
// is not the default callgrind.out.<pid>. Everything between the object's making and its end is
// counted, paused parts of the loop included: keep set-up before it.
#pragma once

#include <benchmark/benchmark.h>
#include <valgrind/callgrind.h>

#include <linux/perf_event.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

namespace benchinstr {

inline constexpr const char* kCounter = "instr";

enum class Source { None, Perf, Callgrind };

namespace detail {

inline int OpenPerfCounter()
{
    perf_event_attr attr;
    std::memset(&attr, 0, sizeof attr);
    attr.size = sizeof attr;
    attr.type = PERF_TYPE_HARDWARE;
    attr.config = PERF_COUNT_HW_INSTRUCTIONS;
    attr.disabled = 1;
    attr.inherit = 1;
    attr.exclude_kernel = 1;
    attr.exclude_hv = 1;
    return int(syscall(SYS_perf_event_open, &attr, 0, -1, -1, 0));
}

// The total of a callgrind dump: its "summary:" line (the first event, instructions)
inline std::uint64_t ReadDumpTotal(const std::string& path)
{
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("summary:", 0) == 0)
            return std::strtoull(line.c_str() + 8, nullptr, 10);
    return 0;
}

inline int& DumpNumber()
{
    static int n = 0;
    return n;
}

}  // namespace detail

// Where this run's counts come from; decided once.
inline Source Available()
{
    static const Source source = [] {
        if (RUNNING_ON_VALGRIND)
            return Source::Callgrind;
        const int fd = detail::OpenPerfCounter();
        if (fd < 0)
            return Source::None;
        close(fd);
        return Source::Perf;
    }();
    return source;
}

inline const char* SourceName()
{
    switch (Available()) {
    case Source::Perf: return "the processor's counter";
    case Source::Callgrind: return "callgrind";
    case Source::None: break;
    }
    return "none (no perf counter here: run under valgrind --tool=callgrind to count)";
}

// Counts the instructions of one stretch of code; Stop returns them, 0 without a source.
class Counter {
public:
    Counter()
    {
        if (Available() == Source::Perf && (m_fd = detail::OpenPerfCounter()) >= 0) {
            ioctl(m_fd, PERF_EVENT_IOC_RESET, 0);
            ioctl(m_fd, PERF_EVENT_IOC_ENABLE, 0);
        } else if (Available() == Source::Callgrind) {
            CALLGRIND_ZERO_STATS;
        }
    }
    ~Counter()
    {
        if (m_fd >= 0)
            close(m_fd);
    }
    Counter(const Counter&) = delete;
    Counter& operator=(const Counter&) = delete;

    std::uint64_t Stop()
    {
        if (m_fd >= 0) {
            ioctl(m_fd, PERF_EVENT_IOC_DISABLE, 0);
            std::uint64_t n = 0;
            if (read(m_fd, &n, sizeof n) != sizeof n)
                n = 0;
            return n;
        }
        if (Available() != Source::Callgrind)
            return 0;
        CALLGRIND_DUMP_STATS_AT("benchinstr");
        const char* base = std::getenv("QM_CALLGRIND_OUT");
        const std::string path = (base && *base ? std::string(base) : "callgrind.out." + std::to_string(getpid())) +
                                 "." + std::to_string(++detail::DumpNumber());
        const std::uint64_t n = detail::ReadDumpTotal(path);
        if (n == 0)
            std::fprintf(stderr, "benchinstr: no callgrind dump at %s (set QM_CALLGRIND_OUT)\n", path.c_str());
        else
            std::remove(path.c_str());
        return n;
    }

private:
    int m_fd = -1;
};

// Counts a benchmark case's loop and sets its counter "instr" to the instructions per operation
// when the object ends.
class Count {
public:
    explicit Count(benchmark::State& state, double operationsPerIteration = 1)
        : m_state(state), m_ops(operationsPerIteration)
    {
    }
    ~Count()
    {
        const std::uint64_t n = m_counter.Stop();
        const double ops = double(m_state.iterations()) * m_ops;
        if (n > 0 && ops > 0)
            m_state.counters[kCounter] = benchmark::Counter(double(n) / ops);
    }
    Count(const Count&) = delete;
    Count& operator=(const Count&) = delete;

private:
    benchmark::State& m_state;
    double m_ops;
    Counter m_counter;
};

// " (1.23 M instructions)" for a summary line, or "" without a count
inline std::string Text(double instructions)
{
    if (!(instructions > 0))
        return "";
    char buf[64];
    if (instructions >= 1e6)
        std::snprintf(buf, sizeof buf, " (%.2f M instructions)", instructions / 1e6);
    else if (instructions >= 1e4)
        std::snprintf(buf, sizeof buf, " (%.1f k instructions)", instructions / 1e3);
    else
        std::snprintf(buf, sizeof buf, " (%.0f instructions)", instructions);
    return buf;
}

}  // namespace benchinstr
