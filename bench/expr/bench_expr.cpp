// Our expression engine beside muparser on the same typical HMI expressions and the same
// variable values: evaluation of a compiled program, and compile-then-evaluate (what the
// evaluation service does for every text). Goal: evaluation of a compiled program no slower
// than muparser on every expression (ratio at most 1.0).
//
// muparser has no macro functions; its equivalent of a macro is a callback that evaluates a
// second parser holding the body. A row with a native C++ callback is printed for reference.
#include "Instructions.h"
#include "expr/HMICalcParser.h"

#include <benchmark/benchmark.h>
#include <muParser.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// One row of the comparison: a label and the same formula in each engine's syntax. The label also
// becomes part of the benchmark's name and of the summary's look-up key, so labels must be unique.
struct Expr {
    const char* name;
    const char* ours;
    const char* mu;
};

// With the values below, the comparison row gives 1, the if row takes its first branch (6.3*2+1 =
// 13.6), and both macro rows give 2*6.3+2.4+cos(1), about 15.54.
const Expr kExprs[] = {
    {"bare variable", "a", "a"},
    {"a+1.1", "a+1.1", "a+1.1"},
    {"comparison & |", "a>5 & b<10 | c==1", "a>5 && b<10 || c==1"},
    {"if with arithmetic", "if(a>5, a*2+1, b/2)", "a>5 ? a*2+1 : b/2"},
    {"nested trigonometry", "sqrt(sin(a)^2+cos(b)^2)*tan(c/4)", "sqrt(sin(a)^2+cos(b)^2)*tan(c/4)"},
    {"macro function", "scale(a,b,c)", "scale(a,b,c)"},
    {"macro (native mu callback)", "scale(a,b,c)", "nscale(a,b,c)"},
};

// Both engines bind these by address, so they read the same operands.
double g_a = 6.3, g_b = 2.4, g_c = 1.0;

// muparser's macro equivalent: a parser holding the body, fed through its variables.
struct MuMacro {
    // The body holds the addresses of x, y and z, so a copied MuMacro would still read the
    // original's variables. Keep it in place once built.
    mu::Parser body;
    double x = 0, y = 0, z = 0;
    MuMacro()
    {
        body.DefineVar("x", &x);
        body.DefineVar("y", &y);
        body.DefineVar("z", &z);
        body.SetExpr("2*x+y+cos(z)");
    }
};
// Must be set before any expression calls scale in muparser, since MuScale uses it unchecked.
MuMacro* g_muMacro = nullptr;

// Passes the arguments through the body's bound variables. The body is parsed on the first call,
// and later calls reuse its bytecode.
double MuScale(double x, double y, double z)
{
    g_muMacro->x = x;
    g_muMacro->y = y;
    g_muMacro->z = z;
    return g_muMacro->body.Eval();
}
double MuNativeScale(double x, double y, double z) { return 2 * x + y + std::cos(z); }

void SetUpOurs(HMICalcParser& p)
{
    p.DefineVar("a", &g_a);
    p.DefineVar("b", &g_b);
    p.DefineVar("c", &g_c);
    p.DefineMacroFunc("scale(x, y, z)", "2*x+y+cos(z)", "");
}

void SetUpMu(mu::Parser& p)
{
    p.DefineVar("a", &g_a);
    p.DefineVar("b", &g_b);
    p.DefineVar("c", &g_c);
    p.DefineFun("scale", &MuScale);
    p.DefineFun("nscale", &MuNativeScale);
}

void OursEval(benchmark::State& st, const Expr* e)
{
    HMICalcParser p;
    SetUpOurs(p);
    p.Compile(e->ours);
    // Declared after set-up and compilation, so neither falls within the counter's lifetime.
    benchinstr::Count count(st);
    for (auto _ : st)
        benchmark::DoNotOptimize(p.EvaluateCompiled());
}

void MuEval(benchmark::State& st, const Expr* e)
{
    mu::Parser p;
    SetUpMu(p);
    p.SetExpr(e->mu);
    // muparser parses lazily: SetExpr only stores the text and the first Eval builds the bytecode.
    // Without this call, the loop's first pass would include parsing.
    p.Eval();
    benchinstr::Count count(st);
    for (auto _ : st)
        benchmark::DoNotOptimize(p.Eval());
}

void OursCompile(benchmark::State& st, const Expr* e)
{
    HMICalcParser p;
    SetUpOurs(p);
    // Built once here so that converting the literal is not timed.
    const CString text(e->ours);
    benchinstr::Count count(st);
    for (auto _ : st)
        benchmark::DoNotOptimize(p.Evaluate(text));
}

void MuCompile(benchmark::State& st, const Expr* e)
{
    mu::Parser p;
    SetUpMu(p);
    const std::string text(e->mu);
    benchinstr::Count count(st);
    for (auto _ : st) {
        // Setting the text again discards the bytecode, which makes the next Eval parse afresh.
        p.SetExpr(text);
        benchmark::DoNotOptimize(p.Eval());
    }
}

// Keeps each run's time per iteration for the summary printed after the runs.
class SummaryReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Iteration && !r.error_occurred) {
                // The time is in the run's own unit. The summary heads its columns ns, which holds
                // while the benchmarks keep the default unit.
                times[r.benchmark_name()] = r.GetAdjustedRealTime();
                const auto c = r.counters.find(benchinstr::kCounter);
                if (c != r.counters.end())
                    instructions[r.benchmark_name()] = c->second.value;
            }
    }
    std::map<std::string, double> times;
    std::map<std::string, double> instructions;
};

// Gives for example "ours/eval/a+1.1". Registration and summary must build the same string;
// options that add a suffix to the benchmark name, such as a fixed iteration count, would make the
// look-up miss.
std::string Key(const char* engine, const char* mode, const Expr& e)
{
    return std::string(engine) + "/" + mode + "/" + e.name;
}

} // namespace

int main(int argc, char** argv)
{
    MuMacro macro;
    g_muMacro = &macro;
    // Both engines must agree before their speeds mean anything.
    for (const Expr& e : kExprs) {
        HMICalcParser p;
        SetUpOurs(p);
        mu::Parser m;
        SetUpMu(m);
        m.SetExpr(e.mu);
        const double ours = p.Evaluate(e.ours), theirs = m.Eval();
        // The tolerance is absolute near zero and relative for large results: for 13.6 it is about
        // 1.5e-11.
        if (std::abs(ours - theirs) > 1e-12 * (1 + std::abs(theirs))) {
            std::fprintf(stderr, "%s: ours %.17g, muparser %.17g\n", e.name, ours, theirs);
            return 1;
        }
    }
    for (const Expr& e : kExprs) {
        // The pointer stays valid during the later runs because kExprs has static storage.
        benchmark::RegisterBenchmark(Key("ours", "eval", e).c_str(), OursEval, &e);
        benchmark::RegisterBenchmark(Key("muparser", "eval", e).c_str(), MuEval, &e);
        benchmark::RegisterBenchmark(Key("ours", "compile+eval", e).c_str(), OursCompile, &e);
        benchmark::RegisterBenchmark(Key("muparser", "compile+eval", e).c_str(), MuCompile, &e);
    }
    benchmark::Initialize(&argc, argv);
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    std::printf("\ninstructions counted by: %s\n", benchinstr::SourceName());
    std::printf("%-28s %-13s %10s %10s %7s %10s %10s  %s\n", "expression", "mode", "ours ns", "mu ns", "ratio",
                "ours instr", "mu instr", "goal");
    bool allMet = true;
    for (const char* mode : {"eval", "compile+eval"}) {
        for (const Expr& e : kExprs) {
            auto o = reporter.times.find(Key("ours", mode, e));
            auto m = reporter.times.find(Key("muparser", mode, e));
            // A command-line filter can leave out either side; such a row has no ratio.
            if (o == reporter.times.end() || m == reporter.times.end())
                continue;
            const double ratio = o->second / m->second;
            // Only eval rows count towards the goal, and the label's word "native" exempts the
            // reference row, so renaming that row would change the verdict.
            const bool goal = std::string(mode) == "eval" && std::string(e.name).find("native") == std::string::npos;
            const char* verdict = !goal ? "(none)" : ratio <= 1.0 ? "<= 1.0 met" : "<= 1.0 MISSED";
            if (goal && ratio > 1.0)
                allMet = false;
            auto io = reporter.instructions.find(Key("ours", mode, e));
            auto im = reporter.instructions.find(Key("muparser", mode, e));
            // A printed 0 means that no instruction count was recorded.
            const double ni = io == reporter.instructions.end() ? 0 : io->second;
            const double nm = im == reporter.instructions.end() ? 0 : im->second;
            std::printf("%-28s %-13s %10.2f %10.2f %7.2f %10.0f %10.0f  %s\n", e.name, mode, o->second, m->second,
                        ratio, ni, nm, verdict);
        }
    }
    std::printf("\nevaluation goal (ratio <= 1.0 on every expression): %s\n", allMet ? "met" : "MISSED");
    // A missed goal shows only in the text; exit code 1 is for engines that disagree.
    return 0;
}
