// Cost of the refresh pass that follows every polling step: a screen of 1,000 bound shapes
// over 200 variables, each shape with a value, a blink condition and a hide condition, so that
// every expression is evaluated again as the pass does. Goal: one pass under 5 ms, a small part
// of the shortest polling period a project sets (100 ms), when no value changed and when every
// value changed.
#include "app/Quillmark.h"
#include "korvane/QZPCanvasCore.h"
#include "korvane/QZRectShape.h"
#include "screens/ExtDataModel.h"
#include "screens/ModelServices.h"
#include "screens/PropIds.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

using namespace screen_props;

namespace {

// Decides blinking and hiding as the run-time view does: by evaluating the condition.
class ViewLikeCanvas : public CQZPCanvasCore {
public:
    BOOL DoBlinkShape(CQZCompList& list, CQZDrawShape* s, const CString& e) override
    {
        if (!Holds(e))
            return TRUE;
        list.push_back(s);
        return FALSE;
    }
    BOOL DoVisibleShape(CQZDrawShape*, const CString& e) override { return !Holds(e); }
    static bool Holds(const CString& e)
    {
        double v = 0;
        return ScreenModelServices().EvaluateExpression(e, v) && v == 1.0;
    }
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

void BM_RefreshPass(benchmark::State& state)
{
    Screen& sc = TheScreen();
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
    state.counters["goal_ms"] = 5.0;
}
BENCHMARK(BM_RefreshPass)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    std::printf("bench_screens: goal: one refresh pass over 1000 bound shapes (value, blink and hide "
                "conditions over 200 variables) < 5 ms, unchanged (0) and all changed (1)\n");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
