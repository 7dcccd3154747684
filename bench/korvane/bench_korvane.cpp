// Redraw cost of a full 1920 x 1080 screen with 1,000 mixed shapes (KorvanePage.h, the page
// other drawing benchmarks measure against), drawn offscreen through the canvas and the
// library's own proxy, and of the redraw of one changed shape (its invalidated rectangle only).
// Goals: full redraw under 16 ms, one shape under 0.5 ms.
#include "PageBench.h"

#include "korvane/QZDrawShape.h"
#include "korvane/QZGlobal.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {
pagebench::LibraryPage& TheScreen()
{
    static pagebench::LibraryPage s;
    return s;
}

// Argument: 1 draws the connection ports of every shape (the project's port-display switch),
// 0 leaves them out.
void BM_FullRedraw(benchmark::State& state)
{
    pagebench::LibraryPage& s = TheScreen();
    gfxData.m_bWithPort = state.range(0) != 0;
    for (auto _ : state)
        s.Draw();
    state.counters["goal_ms"] = 16.0;
}
BENCHMARK(BM_FullRedraw)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_OneShapeRedraw(benchmark::State& state)
{
    pagebench::LibraryPage& s = TheScreen();
    gfxData.m_bWithPort = state.range(0) != 0;
    CQZDrawShape* shape = s.model.GetShapeAt(500);
    double v = 0;
    for (auto _ : state) {
        shape->SetCurrentValue(v += 1);
        s.canvas.TakeInvalidRect();
        s.canvas.InvalidateShape(shape);
        s.DrawChanged(shape, s.canvas.TakeInvalidRect());
    }
    state.counters["goal_ms"] = 0.5;
}
BENCHMARK(BM_OneShapeRedraw)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
}

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    std::printf("bench_korvane: goals: full redraw of 1920x1080 with 1000 shapes < 16 ms; one changed shape < 0.5 ms\n");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
