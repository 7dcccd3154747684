// The refresh pass of the main frame's polling timer over 100,000 variables with alarm
// checking, in three cases: internal variables with no alarm, internal variables all in alarm
// (every check finds its alarm reported already), and variables bound to the blocks of a
// device (read, decoded and scaled from the block images on every pass). Goal: at most 100 ns
// per variable per pass in each case. Beside it, the evaluation service on ten expressions.
#include "app/Quillmark.h"
#include "devices/core/CChannel.h"
#include "devices/core/CDevice.h"
#include "devices/core/CHMIChannelManager.h"
#include "devices/drivers/CHMIVirDevice.h"
#include "platform/sys/Paths.h"

#include <benchmark/benchmark.h>

#include <QDir>

#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

namespace {

constexpr int kVariables = 100000;
constexpr double kGoalNs = 100.0;
constexpr int kPerBlock = 1000;   // variables per block, 4 bytes apart
enum Case { Internal = 0, InAlarm = 1, DeviceBound = 2 };
const char* const kCaseNames[] = {"internal", "all in alarm", "device-bound"};

void Fill(CQuillmarkApp& app, Case c)
{
    CHMIChannelManager* manager = app.m_pWorkSpace->GetChannelManager();
    std::vector<CHMIDataBlock*> blocks;
    if (c == DeviceBound) {
        auto channel = std::make_unique<CChannel>();
        // A simulated device: no line, so the polls cost nothing and the images stay valid
        auto device = std::make_unique<CHMIVirDevice>();
        for (int b = 0; b < kVariables / kPerBlock; ++b) {
            CString name;
            name.Format("DB%d", b);
            CHMIDataBlock* blk = device->AddBlock(name, "DB", 1, kPerBlock * 4);
            blk->m_bValid = 1;
            blocks.push_back(blk);
        }
        channel->m_devices.push_back(std::move(device));
        manager->AddChannel(std::move(channel));
    }
    // Formats of each width, scaled and plain, as device projects mix them
    const char* const formats[] = {"2bit_int", "2bit_unsigned", "4bit_double", "4bit_int", "1bit", "BCD"};
    for (int i = 0; i < kVariables; ++i) {
        auto* p = new CParamObj;
        p->strName.Format("Area%02d.Tag%05d", i % 40, i);
        p->m_nUniqueID = 1000 + i;
        p->m_value = i % 3 == 0 ? QZ_VALUE(int(50)) : QZ_VALUE(50.0);
        p->m_bWarning = 1;
        p->m_bWarningLowLow = p->m_bWarningLow = p->m_bWarningHigh = p->m_bWarningHighHigh = 1;
        p->m_dLowLowValue = -1e9;
        p->m_dLowValue = -1e8;
        p->m_dHighValue = 1e8;
        p->m_dHighHighValue = c == InAlarm ? 40 : 1e9;
        if (c != DeviceBound) {
            p->m_dLowLowValue = 10;
            p->m_dLowValue = 20;
            p->m_dHighValue = 80;
            p->m_dHighHighValue = c == InAlarm ? 40 : 90;
        }
        p->m_bSaveData = i % 10 == 0;
        if (c == DeviceBound) {
            const int b = i / kPerBlock, at = (i % kPerBlock) * 4;
            p->RTU = 1;
            p->DevName.Format("DB%d[%d]", b, at);
            p->DataType = formats[i % 6];
            if (i % 2)
                p->m_fScale = 0.1f;
            BYTE* q = blocks[size_t(b)]->m_data + at;
            q[0] = BYTE(i), q[1] = BYTE(i >> 8), q[2] = 0x41, q[3] = 0x20;
        }
        app.m_pWorkSpace->AddParam(p);
    }
    app.m_pWorkSpace->m_bSaveData = 1;
    app.PrepareVariableLists();
}

void BM_RefreshPass100k(benchmark::State& state)
{
    SetProgramFolder(QDir::tempPath());
    CQuillmarkApp app;
    Fill(app, Case(state.range(0)));
    // The first pass reports every alarm once; the passes measured find them reported (and
    // only they go through RefreshPass, so that an instruction count can be limited to them)
    app.UpdateSystemVars(TRUE);
    if (state.range(0) == DeviceBound && app.m_pWorkSpace->GetParamList()[1]->dCurValue == 0.0)
        state.SkipWithError("the device-bound variables read nothing");
    double ns = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        app.RefreshPass();
        ns += std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count();
    }
    state.counters["ns_per_variable"] = ns / (double(kVariables) * double(state.iterations()));
    state.counters["goal_ns_per_variable"] = kGoalNs;
}
BENCHMARK(BM_RefreshPass100k)
    ->Arg(Internal)
    ->Arg(InAlarm)
    ->Arg(DeviceBound)
    ->ArgName("case")
    ->Unit(benchmark::kMillisecond)
    ->MinTime(0.5)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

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

// Prints the median cost per variable of each case beside the goal.
class Summary : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            if (r.run_name.function_name != "BM_RefreshPass100k" || r.aggregate_name != "median")
                continue;
            auto it = r.counters.find("ns_per_variable");
            if (it != r.counters.end())
                median[r.run_name.args] = it->second.value;
        }
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        for (int c = Internal; c <= DeviceBound; ++c) {
            auto it = median.find("case:" + std::to_string(c));
            if (it == median.end())
                continue;
            std::printf("refresh pass, %s: %.1f ns per variable (median); goal <= %.0f ns: %s\n", kCaseNames[c],
                        it->second, kGoalNs, it->second <= kGoalNs ? "met" : "MISSED");
        }
    }

private:
    std::map<std::string, double> median;
};

} // namespace

int main(int argc, char** argv)
{
    std::printf("bench_app_engine: the refresh pass over %d variables (internal, all in alarm, device-bound); "
                "goal <= %.0f ns per variable per pass\n",
                kVariables, kGoalNs);
    benchmark::Initialize(&argc, argv);
    Summary summary;
    benchmark::RunSpecifiedBenchmarks(&summary);
    benchmark::Shutdown();
    return 0;
}
