// Redraw cost of a 1920 x 1080 page of 1,000 gauges, meters and busbars (pies, tanks, dial
// meters, the three dial and bar gauges, horizontal and vertical busbars and junction dots; the
// animated ones stepping between frames), beside the library's mixed page of the same size and
// count built by bench_korvane's builder, both drawn in this run through the player's GDI+
// proxy: the full redraw and the redraw of one changed shape. Goals: full redraw <= 16 ms, one
// shape <= 0.5 ms, and each at most 1.5 times the library page's.
#include "KorvanePage.h"

#include "ExtSource/render/NewVisualProxy.h"
#include "korvane/QZGlobal.h"
#include "korvane/QZPCanvasCore.h"
#include "korvane/QZPVisualProxy.h"
#include "platform/gdiplus/CDC.h"
#include "shapes/drawn/QZVertMatherLineShape.h"
#include "shapes/gauges/ExtMeterShape.h"
#include "shapes/gauges/MyPieProgressShape.h"
#include "shapes/gauges/QZMatherDotShape.h"
#include "shapes/gauges/QZMatherLineShape.h"
#include "shapes/gauges/QZPGaugeKnobShape.h"
#include "shapes/gauges/QZPGaugeMultiPhaseBarShape.h"
#include "shapes/gauges/QZPGaugeMultiPhaseEllipseShape.h"
#include "shapes/gauges/QZPGaugeTankShape.h"

#include <QGuiApplication>
#include <QImage>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

void BuildGaugePage(CQZDataModel& model, std::vector<CQZDrawShape*>& animated)
{
    model.SetPagePosition(QZPRect(0, 0, 1920, 1080));
    for (int i = 0; i < benchpage::kShapes; ++i) {
        QZPRect rc = benchpage::CellRect(i);
        CQZDrawShape* s = nullptr;
        bool animate = false;
        switch (i % 10) {
        case 0: s = new CMyPieProgressShape; animate = true; break;
        case 1: s = new CMyPieProgressShape; break;
        case 2: s = new CQZPGaugeTankShape; animate = true; break;
        case 3: s = new CExtMeterShape; animate = true; break;
        case 4: s = new CQZPGaugeMultiPhaseEllipseShape; break;
        case 5: s = new CQZPGaugeKnobShape; break;
        case 6: s = new CQZPGaugeMultiPhaseBarShape; break;
        case 7: s = new CQZMatherLineShape; rc.bottom = rc.top + 20; break;
        case 8: s = new CQZVertMatherLineShape; rc.right = rc.left + 20; break;
        case 9: s = new CQZMatherDotShape; rc.right = rc.left + 20; rc.bottom = rc.top + 20; break;
        }
        s->Create(rc, "B");
        s->SetCurrentValue(i % 100);
        if (animate) {
            s->PutPropBoolValue(P_ID_ANIMATE_ON, TRUE);
            animated.push_back(s);
        }
        model.InsertShape(s);
    }
}

struct Page {
    explicit Page(bool gauges) : img(1920, 1080, QImage::Format_ARGB32)
    {
        if (gauges)
            BuildGaugePage(model, animated);
        else
            benchpage::BuildMixedPage(model);
        canvas.SetCurrentModel(&model);
    }
    void Step()
    {
        for (CQZDrawShape* s : animated)
            s->DoAnimate();
    }
    CQZDataModel model;
    CQZPCanvasCore canvas;
    QImage img;
    std::vector<CQZDrawShape*> animated;
};

Page& ThePage(bool gauges)
{
    static Page library(false), ours(true);
    return gauges ? ours : library;
}

void FullRedraw(benchmark::State& state, bool gauges)
{
    Page& p = ThePage(gauges);
    gfxData.m_bWithPort = FALSE;
    for (auto _ : state) {
        p.Step();
        CDC dc(&p.img);
        p.canvas.Draw(&dc);
    }
    state.counters["goal_ms"] = 16.0;
}

void OneShapeRedraw(benchmark::State& state, bool gauges)
{
    Page& p = ThePage(gauges);
    gfxData.m_bWithPort = FALSE;
    CQZDrawShape* shape = p.model.GetShapeAt(500);
    double v = 0;
    for (auto _ : state) {
        shape->SetCurrentValue(v = v >= 99 ? 0 : v + 1);
        p.canvas.TakeInvalidRect();
        p.canvas.InvalidateShape(shape);
        const QZPRect rc = p.canvas.TakeInvalidRect();
        CDC dc(&p.img);
        dc.IntersectClipRect(&rc);
        p.canvas.DrawRect(&dc, rc);
    }
    state.counters["goal_ms"] = 0.5;
}

void BM_GaugesFullRedraw(benchmark::State& state) { FullRedraw(state, true); }
void BM_LibraryFullRedraw(benchmark::State& state) { FullRedraw(state, false); }
void BM_GaugesOneShapeRedraw(benchmark::State& state) { OneShapeRedraw(state, true); }
void BM_LibraryOneShapeRedraw(benchmark::State& state) { OneShapeRedraw(state, false); }
BENCHMARK(BM_GaugesFullRedraw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LibraryFullRedraw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GaugesOneShapeRedraw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LibraryOneShapeRedraw)->Unit(benchmark::kMillisecond);

// Keeps each benchmark's time (the median when repetitions ask for one) for the summary.
class Recorder : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& r : runs) {
            const std::string name = r.benchmark_name();
            const bool median = name.size() > 7 && name.compare(name.size() - 7, 7, "_median") == 0;
            if (r.run_type == Run::RT_Iteration && !medians.count(name))
                ms[name] = r.GetAdjustedRealTime();
            if (median) {
                const std::string base = name.substr(0, name.size() - 7);
                ms[base] = r.GetAdjustedRealTime();
                medians[base] = true;
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> ms;
    std::map<std::string, bool> medians;
};

void Summary(const Recorder& r, const char* what, const char* ours, const char* reference, double goal)
{
    const auto a = r.ms.find(ours), b = r.ms.find(reference);
    if (a == r.ms.end() || b == r.ms.end())
        return;
    const double ratio = b->second > 0 ? a->second / b->second : 0;
    std::printf("bench_gauges: %s: gauges %.3f ms, library page %.3f ms, ratio %.2f (goals: <= %.1f ms, ratio <= 1.5)%s\n",
                what, a->second, b->second, ratio, goal, a->second <= goal && ratio <= 1.5 ? "" : "  GOAL MISSED");
}

}  // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    QZInit(RUNTIME_CLASS(CNewVisualProxy), QZ_GUI_GDIPLUS);
    std::printf("bench_gauges: goals: full redraw of 1920x1080 with 1000 gauges <= 16 ms, one changed shape <= 0.5 ms, "
                "each <= 1.5 x the library page\n");
    benchmark::Initialize(&argc, argv);
    Recorder recorder;
    benchmark::RunSpecifiedBenchmarks(&recorder);
    Summary(recorder, "full redraw", "BM_GaugesFullRedraw", "BM_LibraryFullRedraw", 16.0);
    Summary(recorder, "one shape", "BM_GaugesOneShapeRedraw", "BM_LibraryOneShapeRedraw", 0.5);
    benchmark::Shutdown();
    return 0;
}
