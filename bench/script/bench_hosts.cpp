// A shape host's entries called from JScript and VBScript against the direct C++ call on the
// shape: 1,000,000 reads of pump.Left, writes of pump.Left and calls of
// pump.GetPropIntValue(1924), the host bound to a rectangle of a screen model and named in the
// engine as the view names it. As bench_script does: the empty loop is measured in the same
// run and taken off, five repetitions, medians.
#include "../../tests/script/Support.h"
#include "CallTiming.h"
#include "korvane/QZDataModel.h"
#include "korvane/QZRectShape.h"
#include "scripthost/HMIShapeNewHost.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

using namespace scripttest;

namespace {

using namespace calltiming;

// A screen model with the pump, and its host as the view makes it
struct Pump {
    // The host keeps working with this view, so a caller declares its Project first; the Pump is
    // then destroyed before it.
    explicit Pump(TestView& view)
    {
        shape = new CQZRectShape;
        shape->Create(QZPRect(10, 10, 50, 50), "pump");
        shape->SetKeyId1("pump");
        // Both the C++ loop and the script statements ask for id 1924, so change it in all of them
        // together.
        shape->GetPropertyBag().Put(1924, QZ_VALUE(7));
        model.InsertShape(shape);
        host = automation::MakeDispatch<CHMIShapeNewHost>();
        static_cast<CHMIShapeNewHost*>(host.get())->SetShape(shape, &view);
    }
    CQZDataModel model;
    CQZRectShape* shape = nullptr;
    automation::DispatchPtr host;
};

// The values are benchmark Args and also indexes into kEntryNames, so both lists keep one order:
// Arg 1 is kLeftWrite and names "pump.Left = x".
enum Entry { kLeftRead, kLeftWrite, kIntProp };
const char* const kEntryNames[] = {"pump.Left read", "pump.Left = x", "pump.GetPropIntValue(1924)"};

// One pass of the state loop is one batch of kCalls calls. Report gets 0.0 as loop cost, so the
// C++ figure still contains its own loop and switch.
void BM_Direct(benchmark::State& state)
{
    Project p(false);
    Pump pump(*p.view);
    const Entry which = Entry(state.range(0));
    long s = 0;
    for (auto _ : state) {
        const double t = Seconds([&] {
            for (int i = 0; i < kCalls; ++i) {
                switch (which) {
                case kLeftRead: s += pump.shape->GetSnapRect().left; break;
                case kLeftWrite: {
                    // PositionShape takes a whole rectangle, so the current one is read first and
                    // only its left edge replaced; that read is part of the timed write. The edge
                    // is 10 for even i and 11 for odd i, so consecutive writes carry different
                    // values.
                    QZPRect rc = pump.shape->GetSnapRect();
                    rc.left = 10 + (i & 1);
                    pump.shape->PositionShape(rc);
                    break;
                }
                case kIntProp: {
                    int v = 0;
                    pump.shape->GetPropIntValue(v, 1924);
                    s += v;
                    break;
                }
                }
            }
        });
        benchmark::DoNotOptimize(s);
        Report(state, std::string("C++ ") + kEntryNames[which], t, 0.0);
    }
}

// The statement decides what runs, while the Arg only picks the name the result is stored under,
// so each registration must pair the two.
void BM_Script(benchmark::State& state, bool vb, const char* statement)
{
    Project p(vb);
    Pump pump(*p.view);
    CHMIScriptEngine* e = p.view->GetScriptEngine(1);
    // Must come before RunLoops, whose scripts find the host by this name.
    e->AddObject("pump", pump.host, TRUE);
    const Entry which = Entry(state.range(0));
    RunLoops(state, e, vb, statement, std::string(vb ? "VBScript " : "JScript ") + kEntryNames[which]);
}

} // namespace

BENCHMARK(BM_Direct)->Arg(kLeftRead)->Name("C++ pump.Left read")->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Direct)->Arg(kLeftWrite)->Name("C++ pump.Left = x")->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Direct)->Arg(kIntProp)->Name("C++ pump.GetPropIntValue")->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Script, js_read, false, "s += pump.Left")->Arg(kLeftRead)->Name("JScript pump.Left read")->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Script, js_write, false, "pump.Left = 10 + (i & 1)")->Arg(kLeftWrite)->Name("JScript pump.Left = x")->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Script, js_prop, false, "s += pump.GetPropIntValue(1924)")->Arg(kIntProp)->Name("JScript pump.GetPropIntValue")->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Script, vb_read, true, "s = s + pump.Left")->Arg(kLeftRead)->Name("VBScript pump.Left read")->Iterations(5)->Unit(benchmark::kMillisecond);
// Alternates between 10 and 11 like the other writes, but the VBScript loop counts from 1 and so
// starts with 11.
BENCHMARK_CAPTURE(BM_Script, vb_write, true, "pump.Left = 10 + (i Mod 2)")->Arg(kLeftWrite)->Name("VBScript pump.Left = x")->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Script, vb_prop, true, "s = s + pump.GetPropIntValue(1924)")->Arg(kIntProp)->Name("VBScript pump.GetPropIntValue")->Iterations(5)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    QCoreApplication qapp(argc, argv);
    benchmark::Initialize(&argc, argv);
    std::printf("Goal: at most %.0f ns per host entry call from either language (loop cost taken off)\n", kGoalNs);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Comes after the run because it reads what the benchmarks left in g_ns. The names must equal
    // kEntryNames; one without both a script and a C++ result gets no row and no message.
    PrintSummary({"pump.Left read", "pump.Left = x", "pump.GetPropIntValue(1924)"});
    return 0;
}
