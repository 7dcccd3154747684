#pragma once
// The per-call timing shared by the script benchmarks: a fixed number of calls per repetition,
// the loop's own cost taken off, and the median of every repetition kept by case for the
// summary printed after the run.
#include "script/HMIScriptEngine.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <initializer_list>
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

// The statement in a loop of kCalls on the engine; the loop alone is measured first and taken off
inline void RunLoops(benchmark::State& state, CHMIScriptEngine* e, bool vb, const CString& statement, const std::string& key)
{
    CString count;
    count.Format("%d", kCalls);
    const CString empty = vb ? "s = s + 1" : "s += 1";
    auto body = [&](const CString& stmt) {
        return vb ? CString("Dim s, i : s = 0\r\nFor i = 1 To ") + count + "\r\n" + stmt + "\r\nNext"
                  : CString("var s = 0; for (var i = 0; i < ") + count + "; i++) { " + stmt + "; }";
    };
    CString err;
    for (auto _ : state) {
        const double loop = Seconds([&] { e->RunEventScript(body(empty), "", "", 0, err); });
        const double t = Seconds([&] { e->RunEventScript(body(statement), "", "", 0, err); });
        if (!err.IsEmpty())
            state.SkipWithError(err.GetString());
        Report(state, key, t, loop);
    }
}

// Each language's call beside the same call made from C++ (the reference, kept under "C++ "
// and the name), medians
inline void PrintSummary(std::initializer_list<const char*> names)
{
    int width = 0;
    for (const char* what : names)
        width = std::max(width, int(std::strlen(what)));
    std::printf("\n%-*sours   C++ reference   ratio   goal\n", 9 + width + 5, "median ns per call");
    for (const char* lang : {"JScript", "VBScript"})
        for (const char* what : names) {
            const auto ours = g_ns.find(std::string(lang) + " " + what);
            const auto ref = g_ns.find(std::string("C++ ") + what);
            if (ours == g_ns.end() || ref == g_ns.end())
                continue;
            const double o = Median(ours->second), r = Median(ref->second);
            std::printf("%-8s %-*s %8.0f %12.1f %9.1f   <= %.0f ns %s\n", lang, width, what, o, r, r > 0 ? o / r : 0.0,
                        kGoalNs, o <= kGoalNs ? "meets goal" : "GOAL MISSED");
        }
}

} // namespace calltiming
