// Calls into the player's script objects from JScript and VBScript against the direct C++
// call: 1,000,000 calls of app.GetVarValue and of a variable object's property, and of
// app.GetShapeType and app.GetShapeIntProp on a screen of 5,000 shapes. And 100,000 runs of
// one event script: time per run and memory at the start and at the end.
#include "../../tests/script/Support.h"
#include "CallTiming.h"
#include "korvane/QZDataModel.h"
#include "korvane/QZRectShape.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <algorithm>
#include <fstream>
#include <map>
#include <string>
#include <vector>

using namespace scripttest;

namespace {

using namespace calltiming;

// Arg 0 times the lookup by name, Arg 1 the read through a variable object. The tag is attached
// once before timing and the name string is built once per batch, so neither is paid per call.
void BM_Direct(benchmark::State& state)
{
    Project p(false);
    CHMIScriptMethodHost& a = p.view->App();
    CHMIVarHost h;
    h.SetTag(p.Var("n1"));
    double s = 0;
    for (auto _ : state) {
        const double t = Seconds([&] {
            const CString name("n1");
            for (int i = 0; i < kCalls; ++i) s += state.range(0) ? h.GetValue() : a.GetVarValue(name);
        });
        benchmark::DoNotOptimize(s);
        Report(state, state.range(0) ? "C++ value" : "C++ GetVarValue", t, 0.0);
    }
}

// The key is the language, a space and a name from PrintSummary's list. BM_Direct and
// BM_ShapeDirect store under "C++ " and the same name, and only such pairs are printed.
void BM_Script(benchmark::State& state, bool vb, const char* statement, const char* key)
{
    Project p(vb);
    RunLoops(state, p.view->GetScriptEngine(1), vb, statement, key);
}

// A view whose screen holds 5,000 rectangles; the handle is the one in the middle's
class ShapeView : public TestView {
public:
    // Shapes lie in rows of 100, 10 units apart: shape 2500 gets the rectangle 0, 250, 8, 258 and
    // the value 2500 under id 1924.
    explicit ShapeView(CQuillmarkApp& app) : TestView(app)
    {
        for (int i = 0; i < 5000; ++i) {
            auto* r = new CQZRectShape;
            r->Create(QZPRect(i % 100 * 10, i / 100 * 10, i % 100 * 10 + 8, i / 100 * 10 + 8), "r");
            r->GetPropertyBag().Put(1924, QZ_VALUE(i));
            model.InsertShape(r);
        }
        // The order matters: the shapes are inserted first, then the method host is bound to this
        // view, and only then is it asked for a handle.
        App().Bind(this);
        handle = App().ShapeHandle(model.GetShapeAt(2500));
    }
    // The body runs before the members are destroyed, so the binding to this view ends while model
    // still exists.
    ~ShapeView() override { App().Bind(nullptr); }
    CQZDataModel* GetModel() override { return &model; }
    CQZDataModel model;
    LONG handle = 0;
};

void BM_ShapeDirect(benchmark::State& state)
{
    Project p(false);
    ShapeView v(p.app);
    CHMIScriptMethodHost& a = v.App();
    LONG s = 0;
    for (auto _ : state) {
        const double t = Seconds([&] {
            for (int i = 0; i < kCalls; ++i) s += state.range(0) ? a.GetShapeIntProp(v.handle, 1924) : a.GetShapeType(v.handle);
        });
        benchmark::DoNotOptimize(s);
        Report(state, state.range(0) ? "C++ GetShapeIntProp" : "C++ GetShapeType", t, 0.0);
    }
}

// statement: "%ld" stands for the handle
void BM_ShapeScript(benchmark::State& state, bool vb, const char* statement, const char* key)
{
    Project p(vb);
    ShapeView v(p.app);
    CString stmt;
    // With a handle of 17, "s += app.GetShapeType(%ld)" becomes "s += app.GetShapeType(17)". The
    // cast makes the argument match %ld whatever the width of LONG.
    stmt.Format(statement, static_cast<long>(v.handle));
    RunLoops(state, v.GetScriptEngine(1), vb, stmt, key);
}

// Reads resident memory from Linux's /proc. From "VmRSS:    5120 kB" the first six characters are
// cut, then stol skips the blanks and stops before the unit, giving 5120. Without the file or the
// line the result is 0.
long RssKb()
{
    std::ifstream f("/proc/self/status");
    std::string line;
    while (std::getline(f, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    return 0;
}

// Splits the 100,000 runs into ten chunks of 10,000 and compares the first with the last, so a
// cost that rises with the number of runs shows up as a difference.
void BM_EventRuns(benchmark::State& state, bool vb)
{
    Project p(vb);
    // total is declared in the global script, outside the event body, which only adds to it and
    // passes the sum to SetDRTag.
    p.view->globalScript = vb ? "Dim total" : "var total = 0;";
    const char* body = vb ? "total = total + 1 : SetDRTag \"n1\", total" : "total = total + 1; SetDRTag('n1', total);";
    constexpr int kRuns = 100000, kChunk = 10000;
    for (auto _ : state) {
        double first = 0, last = 0;
        long rssAfterFirst = 0;
        for (int c = 0; c < kRuns / kChunk; ++c) {
            const double t = Seconds([&] {
                for (int i = 0; i < kChunk; ++i) p.view->Run(body);
            });
            // The memory baseline is taken after the first chunk, so what is allocated while
            // warming up does not count as growth.
            if (c == 0) {
                first = t;
                rssAfterFirst = RssKb();
            }
            last = t;
        }
        // A chunk of 0.5 s gives 0.5 * 1e6 / 10,000 = 50 microseconds per run.
        state.counters["us_per_run_first10k"] = first * 1e6 / kChunk;
        state.counters["us_per_run_last10k"] = last * 1e6 / kChunk;
        state.counters["rss_growth_kb"] = static_cast<double>(RssKb() - rssAfterFirst);
        state.counters["loaded_code_bytes"] = static_cast<double>(p.view->GetScriptEngine(1001)->GetLoadedCodeSize());
        // The last chunk may take up to 20 percent longer: after a first chunk of 0.50 s, 0.59 s
        // is still "flat" and 0.61 s is not.
        state.SetLabel(last <= first * 1.2 ? "flat" : "GROWS");
    }
}

} // namespace

// Five repetitions each: the counters show the median
BENCHMARK(BM_Direct)->Arg(0)->Name("C++ app.GetVarValue")->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Direct)->Arg(1)->Name("C++ variable object value")->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Script, js_method, false, "s += app.GetVarValue('n1')", "JScript GetVarValue")->Name("JScript app.GetVarValue")->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Script, js_prop, false, "s += n1.value", "JScript value")->Name("JScript n1.value")->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Script, vb_method, true, "s = s + app.GetVarValue(\"n1\")", "VBScript GetVarValue")->Name("VBScript app.GetVarValue")->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Script, vb_prop, true, "s = s + n1.value", "VBScript value")->Name("VBScript n1.value")->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShapeDirect)->Arg(0)->Name("C++ app.GetShapeType, 5,000 shapes")->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShapeDirect)->Arg(1)->Name("C++ app.GetShapeIntProp, 5,000 shapes")->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ShapeScript, js_type, false, "s += app.GetShapeType(%ld)", "JScript GetShapeType")->Name("JScript app.GetShapeType")->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ShapeScript, js_int, false, "s += app.GetShapeIntProp(%ld, 1924)", "JScript GetShapeIntProp")->Name("JScript app.GetShapeIntProp")->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ShapeScript, vb_type, true, "s = s + app.GetShapeType(%ld)", "VBScript GetShapeType")->Name("VBScript app.GetShapeType")->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ShapeScript, vb_int, true, "s = s + app.GetShapeIntProp(%ld, 1924)", "VBScript GetShapeIntProp")->Name("VBScript app.GetShapeIntProp")->Iterations(5)->Unit(benchmark::kMillisecond);
// One iteration holds all 100,000 runs; a second would reuse the same project and so begin with a
// warm first chunk.
BENCHMARK_CAPTURE(BM_EventRuns, js, false)->Name("JScript 100,000 event runs")->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_EventRuns, vb, true)->Name("VBScript 100,000 event runs")->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    QCoreApplication qapp(argc, argv);
    benchmark::Initialize(&argc, argv);
    std::printf("Goal: at most %.0f ns per call from either language (loop cost taken off); event runs flat\n", kGoalNs);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Event runs have no row here because they never call Report and leave nothing in g_ns.
    PrintSummary({"GetVarValue", "value", "GetShapeType", "GetShapeIntProp"});
    return 0;
}
