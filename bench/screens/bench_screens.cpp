// Cost of the refresh pass that follows every polling step: a screen of 1,000 bound shapes
// over 200 variables, each shape with a value, a blink condition and a hide condition, so that
// every expression is evaluated again as the pass does. Goal: one pass at most 2 ms, a small
// part of the shortest polling period a project sets (100 ms), when no value changed and when
// every value changed. The reference beside it is the same screen evaluated from the texts
// (the evaluation service compiling each expression as it comes), which is what the pass did
// before it kept its programs.
#include "app/Quillmark.h"
#include "korvane/QZPCanvasCore.h"
#include "korvane/QZRectShape.h"
#include "screens/ExtDataModel.h"
#include "screens/ModelServices.h"
#include "screens/PropIds.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

using namespace screen_props;

namespace {

// Decides blinking and hiding as the run-time view does: by evaluating the condition through
// the model, which answers from the programs it keeps. ByText evaluates the texts instead.
class ViewLikeCanvas : public CQZPCanvasCore {
public:
    BOOL DoBlinkShape(CQZCompList& list, CQZDrawShape* s, const CString& e) override
    {
        if (!Holds(s, e))
            return TRUE;
        list.push_back(s);
        return FALSE;
    }
    BOOL DoVisibleShape(CQZDrawShape* s, const CString& e) override { return !Holds(s, e); }
    bool Holds(CQZDrawShape* s, const CString& e)
    {
        double v = 0;
        const BOOL ok = byText ? ScreenModelServices().EvaluateExpression(e, v)
                               : static_cast<CExtDataModel*>(GetCurrentModel())->EvaluateShapeExpression(s, e, v);
        return ok && v == 1.0;
    }
    bool byText = false;
};

// The reference's values: every expression compiled from its text, as each pass did before.
class TextServices : public CScreenModelServices {
public:
    BOOL EvaluateBound(CBoundExpression& expr, double& d) override { return EvaluateExpression(expr.GetText(), d); }
    BOOL GetBoundText(CBoundExpression& expr, CString& t) override { return GetTextVariableValue(expr.GetText(), t); }
};

struct Screen {
    CQuillmarkApp app;
    CExtDataModel model;
    ViewLikeCanvas canvas;
    std::vector<CParamObj*> vars;

    Screen()
    {
        for (int i = 0; i < 200; ++i) {
            auto* p = new CParamObj;
            p->strName = ("Tag" + std::to_string(i)).c_str();
            p->m_nUniqueID = 1000 + i;
            p->m_value = QZ_VALUE(double(i));
            p->dCurValue = i;
            app.m_pWorkSpace->AddParam(p);
            vars.push_back(p);
        }
        app.BindVariablesInAllParsers();
        canvas.SetTimerDriver(nullptr);
        canvas.SetCurrentModel(&model);
        for (int i = 0; i < 1000; ++i) {
            auto* s = new CQZRectShape;
            s->Create(QZPRect(i % 40 * 20, i / 40 * 20, i % 40 * 20 + 18, i / 40 * 20 + 18), CString());
            s->SetKeyId1(("S" + std::to_string(i)).c_str());
            const std::string tag = "Tag" + std::to_string(i % 200);
            s->PutPropBoolValue(PID_VALUE_BOUND, TRUE);
            s->PutPropStringValue(PID_FIRST_VALUE_EXPR, tag.c_str());
            s->PutPropBoolValue(PID_BLINK_ENABLED, TRUE);
            s->PutPropStringValue(PID_BLINK_CONDITION, (tag + " > 150").c_str());
            s->PutPropBoolValue(PID_VISIBLE_CONTROL, TRUE);
            s->PutPropStringValue(PID_HIDE_CONDITION, (tag + " == 7").c_str());
            model.InsertShape(s);
            model.AddRuntimeShape(s);
        }
    }
    ~Screen() { canvas.SetCurrentModel(nullptr); }
};

Screen& TheScreen()
{
    static Screen s;
    return s;
}

constexpr double kGoalMs = 2.0;

void RunPasses(benchmark::State& state, bool byText)
{
    Screen& sc = TheScreen();
    TextServices text;
    sc.canvas.byText = byText;
    if (byText)
        SetScreenModelServices(&text);
    const bool change = state.range(0) != 0;
    CQZCompList changed;
    double step = 0;
    for (auto _ : state) {
        if (change) {
            step += 1;
            for (CParamObj* p : sc.vars)
                p->dCurValue = step;
        }
        changed.clear();
        sc.model.UpdateShapesFromTags(changed);
        sc.model.m_listBlink.clear();
        benchmark::DoNotOptimize(changed.data());
    }
    SetScreenModelServices(nullptr);
    sc.canvas.byText = false;
    state.counters["goal_ms"] = kGoalMs;
}

void BM_RefreshPass(benchmark::State& state) { RunPasses(state, false); }
void BM_RefreshPassFromText(benchmark::State& state) { RunPasses(state, true); }
BENCHMARK(BM_RefreshPass)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_RefreshPassFromText)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

// Prints each case's median beside the reference's, their ratio and the goal.
class Summary : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name != "median")
                continue;
            const std::string name = r.run_name.function_name;
            const std::string arg = r.run_name.args;
            const double ms = r.GetAdjustedRealTime();   // in the run's unit, milliseconds here
            auto& slot = name == "BM_RefreshPass" ? ours[arg] : ref[arg];
            slot = ms;
        }
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        for (const auto& [arg, ms] : ours) {
            const double r = ref.count(arg) ? ref[arg] : 0.0;
            std::printf("refresh pass, %s: %.3f ms; from the texts %.3f ms; ratio %.2f; goal <= %.1f ms: %s\n",
                        arg == "1" ? "every value changed" : "no value changed", ms, r, r > 0 ? ms / r : 0.0, kGoalMs,
                        ms <= kGoalMs ? "met" : "MISSED");
        }
    }

private:
    std::map<std::string, double> ours, ref;
};

int main(int argc, char** argv)
{
    std::printf("bench_screens: one refresh pass over 1000 bound shapes (value, blink and hide conditions over 200 "
                "variables), no value changed (0) and every value changed (1); goal <= %.1f ms\n",
                kGoalMs);
    benchmark::Initialize(&argc, argv);
    Summary summary;
    benchmark::RunSpecifiedBenchmarks(&summary);
    benchmark::Shutdown();
    return 0;
}
