// Redraw cost of a full 1920 x 1080 screen with 1,000 mixed shapes, drawn offscreen through
// the canvas and the library's own proxy, and of the redraw of one changed shape (its
// invalidated rectangle only). Goals: full redraw under 16 ms, one shape under 0.5 ms.
#include "korvane/QZCompositeShape.h"
#include "korvane/QZDataModel.h"
#include "korvane/QZGlobal.h"
#include "korvane/QZLabelShape.h"
#include "korvane/QZLineShape.h"
#include "korvane/QZPCanvasCore.h"
#include "korvane/QZRectShape.h"
#include "platform/gdiplus/CDC.h"

#include <QGuiApplication>
#include <QImage>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {
void BuildScreen(CQZDataModel& model)
{
    model.SetPagePosition(QZPRect(0, 0, 1920, 1080));
    for (int i = 0; i < 1000; ++i) {
        const int x = (i % 40) * 48, y = (i / 40) * 43;
        const QZPRect rc(x + 2, y + 2, x + 44, y + 38);
        CQZDrawShape* s = nullptr;
        switch (i % 5) {
        case 0: s = new CQZRectShape; break;
        case 1: s = new CQZEllipseShape2; break;
        case 2: s = new CQZLineShape; break;
        case 3: {
            auto* label = new CQZPSimpleLabelShape;
            label->SetCurrentTextValue("12.5");
            s = label;
            break;
        }
        case 4: {
            auto* comp = new CQZCompositeShape;
            comp->Create(rc, "");
            auto* a = new CQZRectShape;
            a->Create(QZPRect(x + 2, y + 2, x + 22, y + 38), "");
            comp->AddShape(a);
            auto* b = new CQZEllipseShape2;
            b->Create(QZPRect(x + 24, y + 2, x + 44, y + 38), "");
            comp->AddShape(b);
            s = comp;
            break;
        }
        }
        if (i % 5 != 4)
            s->Create(rc, "");
        s->SetBkColor(RGB(i * 7 % 256, i * 13 % 256, 200));
        if (i % 10 == 0)
            s->SetRotateAngle(300);
        model.InsertShape(s);
    }
}

struct Screen {
    Screen() : img(1920, 1080, QImage::Format_ARGB32)
    {
        BuildScreen(model);
        canvas.SetCurrentModel(&model);
    }
    CQZDataModel model;
    CQZPCanvasCore canvas;
    QImage img;
};

Screen& TheScreen()
{
    static Screen s;
    return s;
}

// Argument: 1 draws the connection ports of every shape (the project's port-display switch),
// 0 leaves them out.
void BM_FullRedraw(benchmark::State& state)
{
    Screen& s = TheScreen();
    gfxData.m_bWithPort = state.range(0) != 0;
    for (auto _ : state) {
        CDC dc(&s.img);
        s.canvas.Draw(&dc);
    }
    state.counters["goal_ms"] = 16.0;
}
BENCHMARK(BM_FullRedraw)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_OneShapeRedraw(benchmark::State& state)
{
    Screen& s = TheScreen();
    gfxData.m_bWithPort = state.range(0) != 0;
    CQZDrawShape* shape = s.model.GetShapeAt(500);
    double v = 0;
    for (auto _ : state) {
        shape->SetCurrentValue(v += 1);
        s.canvas.TakeInvalidRect();
        s.canvas.InvalidateShape(shape);
        const QZPRect rc = s.canvas.TakeInvalidRect();
        CDC dc(&s.img);
        dc.IntersectClipRect(&rc);
        s.canvas.DrawRect(&dc, rc);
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
