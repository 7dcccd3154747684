#pragma once
// The per-call timing shared by the script benchmarks: a fixed number of calls per repetition,
// the loop's own cost taken off, and the median of every repetition kept by case for the
// summary printed after the run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace calltiming {

constexpr int kCalls = 1000000;
constexpr double kGoalNs = 1000.0;

// ns per call of every repetition, by case
inline std::map<std::string, std::vector<double>> g_ns;

inline double Median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

inline void Report(benchmark::State& state, const std::string& key, double seconds, double loopSeconds)
{
    auto& runs = g_ns[key];
    runs.push_back((seconds - loopSeconds) * 1e9 / kCalls);
    const double ns = Median(runs);
    state.counters["ns_per_call"] = ns;
    state.counters["goal_ns"] = kGoalNs;
    state.SetLabel(ns <= kGoalNs ? "meets goal" : "ABOVE GOAL");
}

inline double Seconds(const std::function<void()>& f)
{
    const auto t0 = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

} // namespace calltiming
