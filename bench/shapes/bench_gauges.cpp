// Redraw cost of a 1920 x 1080 page of 1,000 gauges, meters and busbars (pies, tanks, dial
// meters, the three dial and bar gauges, horizontal and vertical busbars and junction dots; the
// animated ones stepping between frames), beside the library's mixed page of the same size and
// count built by bench_korvane's builder, both drawn in this run through the player's GDI+
// proxy: the full redraw and the redraw of one changed shape. Goals: full redraw <= 16 ms, one
// shape <= 0.5 ms, and each at most 1.5 times the library page's.
#include "KorvanePage.h"
#include "PageBench.h"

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
    pagebench::RedrawChangedShape(state, p.canvas, p.img, p.model.GetShapeAt(500), 99);
}

void BM_GaugesFullRedraw(benchmark::State& state) { FullRedraw(state, true); }
void BM_LibraryFullRedraw(benchmark::State& state) { FullRedraw(state, false); }
void BM_GaugesOneShapeRedraw(benchmark::State& state) { OneShapeRedraw(state, true); }
void BM_LibraryOneShapeRedraw(benchmark::State& state) { OneShapeRedraw(state, false); }
BENCHMARK(BM_GaugesFullRedraw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LibraryFullRedraw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GaugesOneShapeRedraw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LibraryOneShapeRedraw)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    QZInit(RUNTIME_CLASS(CNewVisualProxy), QZ_GUI_GDIPLUS);
    std::printf("bench_gauges: goals: full redraw of 1920x1080 with 1000 gauges <= 16 ms, one changed shape <= 0.5 ms, "
                "each <= 1.5 x the library page\n");
    benchmark::Initialize(&argc, argv);
    for (bool ours : {true, false})
        pagebench::WritePage(ThePage(ours).canvas, ThePage(ours).img, ours ? "gauges" : "library");
    pagebench::Recorder recorder;
    benchmark::RunSpecifiedBenchmarks(&recorder);
    pagebench::Summary(recorder, "bench_gauges", "gauges", "full redraw", "BM_GaugesFullRedraw", "BM_LibraryFullRedraw", 16.0);
    pagebench::Summary(recorder, "bench_gauges", "gauges", "one shape", "BM_GaugesOneShapeRedraw", "BM_LibraryOneShapeRedraw", 0.5);
    benchmark::Shutdown();
    return 0;
}
