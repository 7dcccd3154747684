// The refresh pass of the main frame's polling timer over 100,000 variables with alarm
// checking (goal: at most 100 ns per variable per pass), and the evaluation service on ten
// expressions.
#include "app/Quillmark.h"
#include "platform/sys/Paths.h"

#include <benchmark/benchmark.h>

#include <QDir>

#include <chrono>

namespace {

constexpr int kVariables = 100000;

void Fill(CQuillmarkApp& app, bool inAlarm)
{
    for (int i = 0; i < kVariables; ++i) {
        auto* p = new CParamObj;
        p->strName.Format("Area%02d.Tag%05d", i % 40, i);
        p->m_nUniqueID = 1000 + i;
        p->m_value = i % 3 == 0 ? QZ_VALUE(int(50)) : QZ_VALUE(50.0);
        p->m_bWarning = 1;
        p->m_bWarningLowLow = p->m_bWarningLow = p->m_bWarningHigh = p->m_bWarningHighHigh = 1;
        p->m_dLowLowValue = 10;
        p->m_dLowValue = 20;
        p->m_dHighValue = 80;
        p->m_dHighHighValue = inAlarm ? 40 : 90;
        p->m_bSaveData = i % 10 == 0;
        app.m_pWorkSpace->AddParam(p);
    }
    app.m_pWorkSpace->m_bSaveData = 1;
    app.PrepareVariableLists();
}

void BM_RefreshPass100k(benchmark::State& state)
{
    SetProgramFolder(QDir::tempPath());
    CQuillmarkApp app;
    Fill(app, state.range(0) != 0);
    // The first pass reports every alarm once; the passes measured find them reported
    app.RefreshPass();
    double ns = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        app.RefreshPass();
        ns += std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count();
    }
    state.counters["ns_per_variable"] = ns / (double(kVariables) * double(state.iterations()));
    state.counters["goal_ns_per_variable"] = 100;
}
BENCHMARK(BM_RefreshPass100k)->Arg(0)->Arg(1)->ArgName("in_alarm")->Unit(benchmark::kMillisecond)->MinTime(1.0);

void BM_EvaluateTenExpressions(benchmark::State& state)
{
    SetProgramFolder(QDir::tempPath());
    CQuillmarkApp app;
    for (int i = 0; i < 20; ++i) {
        auto* p = new CParamObj;
        p->strName.Format("T%d", i);
        p->m_nUniqueID = 1000 + i;
        p->m_value = QZ_VALUE(double(i));
        app.m_pWorkSpace->AddParam(p);
    }
    for (HMICalcParser& p : app.m_parsers)
        app.InitParser(p);
    app.PrepareVariableLists();
    app.BindVariablesInAllParsers();
    const char* const texts[10] = {"T1",          "T2*2+1",          "(T3+T4)/2",      "max(T5,T6)",
                                   "T7>5 & T8<9", "if(T9>3,T10,T11)", "sin(T12)+cos(T13)", "T14*T15-T16",
                                   "abs(T17-100)", "app_step+T18"};
    const CString exprs[10] = {texts[0], texts[1], texts[2], texts[3], texts[4],
                               texts[5], texts[6], texts[7], texts[8], texts[9]};
    double sum = 0, ns = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        for (const CString& e : exprs) {
            double v = 0;
            app.EvaluateExpression(e, &v);
            sum += v;
        }
        ns += std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count();
    }
    benchmark::DoNotOptimize(sum);
    state.counters["ns_per_expression"] = ns / (10.0 * double(state.iterations()));
}
BENCHMARK(BM_EvaluateTenExpressions);

} // namespace

BENCHMARK_MAIN();
