// A host method (app.GetVarValue("x")) and a variable object's property (Tag1.value) called a
// million times from JScript and from VBScript, beside the direct C++ call and the bare
// dispatch call. Goal: at most 1 us per call from either language. Each script row runs one
// loop of 1,000,000 calls; the loop's own cost is shown on its own row and is included in the
// per-call figure (nothing is subtracted).
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <cstdio>

#include "platform/automation/Dispatch.h"
#include "platform/scriptctl/ScriptControl.h"

using automation::DispatchMap;
using automation::DispatchObject;
using automation::DispatchPtr;
using automation::Variant;

namespace {

// The loop bound of the C++ rows, the argument n of the script rows and the divisor in Report, so
// all rows stay comparable when it changes. It is passed to the scripts as a 32-bit integer and
// must fit one.
constexpr int kCalls = 1000000;
constexpr double kGoalNs = 1000.0;

struct Var {
    double cur = 2.5;
};

// Exposes one Var to scripts as an object with a readable and writable "value". It holds a plain
// pointer and does not own the Var, which must outlive the object.
class VarHost : public DispatchObject<VarHost> {
public:
    explicit VarHost(Var* v) : m_v(v) {}
    static const DispatchMap<VarHost>& Map()
    {
        // The function-local static builds the table on the first call, and later calls return the
        // same one.
        static const DispatchMap<VarHost> m = DispatchMap<VarHost>().Property("value", VT_R8, &VarHost::GetValue, &VarHost::SetValue);
        return m;
    }
    double GetValue() { return m_v->cur; }
    void SetValue(double d) { m_v->cur = d; }

private:
    Var* m_v;
};

class App : public DispatchObject<App> {
public:
    static const DispatchMap<App>& Map()
    {
        static const DispatchMap<App> m = DispatchMap<App>().Method("GetVarValue", VT_R8, {VT_BSTR}, &App::GetVarValue);
        return m;
    }
    // noinline keeps a real call in the direct loop, so that row has a call to measure. A
    // one-character name such as "x" gives 1.5, any other length 0.
    __attribute__((noinline)) double GetVarValue(QString name) { return name.size() == 1 ? x : 0.0; }
    double x = 1.5;
};

struct Scripts {
    const char* lang;
    const char* code;
};

// The position is the lang argument of BM_Script: 0 is JScript, 1 is VBScript. Both entries define
// the same four function names, and both loops make n passes, 0 to n-1 in one and 1 to n in the
// other.
const Scripts kScripts[] = {
    {"JScript",
     "function loopOnly(n) { var s = 0; for (var i = 0; i < n; i++) s += i; return s; }\n"
     "function method(n) { var s = 0; for (var i = 0; i < n; i++) s += app.GetVarValue('x'); return s; }\n"
     "function bare(n) { var s = 0; for (var i = 0; i < n; i++) s += GetVarValue('x'); return s; }\n"
     "function prop(n) { var s = 0; for (var i = 0; i < n; i++) s += Tag1.value; return s; }\n"},
    {"VBScript",
     "Function loopOnly(n)\n s = 0\n For i = 1 To n\n  s = s + i\n Next\n loopOnly = s\nEnd Function\n"
     "Function method(n)\n s = 0\n For i = 1 To n\n  s = s + app.GetVarValue(\"x\")\n Next\n method = s\nEnd Function\n"
     "Function bare(n)\n s = 0\n For i = 1 To n\n  s = s + GetVarValue(\"x\")\n Next\n bare = s\nEnd Function\n"
     "Function prop(n)\n s = 0\n For i = 1 To n\n  s = s + Tag1.value\n Next\n prop = s\nEnd Function\n"},
};

// Turns the time of one pass of kCalls calls into a per-call figure: 0.25 s gives 250 ns, which
// meets the goal, as does exactly 1000. Each pass overwrites the counters and label, so a row
// shows its last pass.
void Report(benchmark::State& state, double seconds)
{
    const double ns = seconds * 1e9 / kCalls;
    state.counters["ns_per_call"] = ns;
    state.counters["goal_ns"] = kGoalNs;
    state.SetLabel(ns <= kGoalNs ? "meets goal" : "ABOVE GOAL");
}

void BM_Direct(benchmark::State& state)
{
    App app;
    double s = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        const QString name = QStringLiteral("x");
        for (int i = 0; i < kCalls; ++i) s += app.GetVarValue(name);
        // Makes the sum count as used, so the compiler cannot drop the loop that builds it.
        benchmark::DoNotOptimize(s);
        Report(state, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }
}

void BM_Dispatch(benchmark::State& state)
{
    DispatchPtr app = automation::MakeDispatch<App>();
    DISPID id;
    // The name is looked up once, before the loop, so the row measures Invoke without the lookup.
    app->GetIDsOfNames("GetVarValue", id);
    const Variant arg = Variant::Str("x");
    double s = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < kCalls; ++i) {
            // A fresh result for each call, so its construction and destruction are part of the
            // figure.
            Variant r;
            app->Invoke(id, DISPATCH_METHOD, &arg, 1, &r, nullptr);
            s += r.dblVal();
        }
        benchmark::DoNotOptimize(s);
        Report(state, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }
}

void BM_Script(benchmark::State& state, int lang, const char* proc)
{
    // Declared before tag, so it is destroyed after it and the pointer inside VarHost stays valid.
    Var v;
    DispatchPtr app = automation::MakeDispatch<App>();
    DispatchPtr tag = automation::MakeDispatch<VarHost>(&v);
    scriptctl::CScriptControl* ctl = scriptctl::CScriptControl::Create();
    ctl->SetLanguage(kScripts[lang].lang);
    ctl->SetTimeout(-1);
    // The names given here must match the script text, which uses app and Tag1. The "bare"
    // functions call GetVarValue with no object in front, so they also depend on app's members
    // being reachable as globals.
    ctl->AddObject("app", app, true);
    ctl->AddObject("Tag1", tag, true);
    // An error set before the loop makes it run no passes, and control goes on to the Release
    // below.
    if (!ctl->AddCode(kScripts[lang].code)) state.SkipWithError("code does not load");
    for (auto _ : state) {
        Variant r;
        const auto t0 = std::chrono::steady_clock::now();
        // One Run covers all the calls, so the cost of entering the script is spread over them: 1
        // ms of it would add 1 ns per call.
        if (!ctl->Run(proc, {Variant::I4(kCalls)}, r)) state.SkipWithError(qPrintable(ctl->Error().description));
        Report(state, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
        benchmark::DoNotOptimize(r);
    }
    ctl->Release();
}

} // namespace

// Three fixed passes replace the library's own choice of count. With a million calls per pass, a
// time in milliseconds reads directly as nanoseconds per call.
BENCHMARK(BM_Direct)->Name("C++ direct call")->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Dispatch)->Name("C++ through Invoke")->Iterations(3)->Unit(benchmark::kMillisecond);
// The last two arguments are the index into kScripts and the function to run, which must exist in
// that script.
BENCHMARK_CAPTURE(BM_Script, js_empty, 0, "loopOnly")->Name("JScript loop alone")->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Script, js_method, 0, "method")->Name("JScript app.GetVarValue(\"x\")")->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Script, js_bare, 0, "bare")->Name("JScript GetVarValue(\"x\") bare")->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Script, js_prop, 0, "prop")->Name("JScript Tag1.value")->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Script, vb_empty, 1, "loopOnly")->Name("VBScript loop alone")->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Script, vb_method, 1, "method")->Name("VBScript app.GetVarValue(\"x\")")->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Script, vb_bare, 1, "bare")->Name("VBScript GetVarValue(\"x\") bare")->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Script, vb_prop, 1, "prop")->Name("VBScript Tag1.value")->Iterations(3)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    QCoreApplication qapp(argc, argv);
    benchmark::Initialize(&argc, argv);
    std::printf("Goal: at most %.0f ns per call from either language\n", kGoalNs);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The exit code does not depend on the goal; a miss shows only in the row's label.
    return 0;
}
