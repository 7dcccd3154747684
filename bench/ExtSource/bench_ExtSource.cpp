// Cost of drawing through the registered GDI+ proxy: a full 1920 x 1080 screen of 1,000 mixed
// shapes (goal under 16 ms, as with the library's own drawing), the redraw of one changed shape
// (goal under 0.5 ms), and single small fills whose pen and brush the one-slot caches hold
// (goal under 20 us each) or have to remake on every call (alternating colours; shown for
// comparison). The full redraw is also timed against a reference that paints what the screen
// shows with QPainter straight onto the same kind of image (no proxy, no shapes): the page
// colour, the 1,000 figures anti-aliased with the same 1-pixel black outline and fills, the
// labels in the same face and size, and the shapes' port marks. Ours and the reference run in
// alternation and the medians are printed beside the goal: single runs swing widely on a busy
// machine, the ratio much less. The same reference on a premultiplied image, Qt's fastest
// surface (ours are straight-alpha, as GDI's are), runs in a second alternating series with
// ours and is printed beside it as the floor; the goal is judged on the first series.
#include "ShapeScreen.h"

#include "ExtSource/render/NewVisualProxy.h"
#include "korvane/QZGlobal.h"
#include "korvane/QZPCanvasCore.h"
#include "korvane/QZPortShape.h"
#include "platform/gdiplus/CDC.h"
#include "platform/gdiplus/GdiObjects.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <utility>
#include <vector>

namespace {
struct Screen {
    Screen() : img(1920, 1080, QImage::Format_ARGB32)
    {
        BuildShapeScreen(model);
        canvas.SetCurrentModel(&model);
        for (int i = 0; i < model.GetCompsCount(); ++i)
            if (auto* shape = dynamic_cast<CQZDrawPortsShape*>(model.GetShapeAt(i)))
                for (int k = 0; k < shape->GetPortsCount(); ++k) {
                    const CQZPortShape* port = shape->GetPortAt(k);
                    if (!port->IsVisible())
                        continue;
                    const QZPRect rc = QZPRect::CreateFromCenter(port->GetPortCenter(), port->GetPortWidth(), port->GetPortHeight());
                    const COLORREF cr = port->GetBkColor();
                    ports.emplace_back(QRect(rc.left, rc.top, rc.Width(), rc.Height()),
                                       QColor(GetRValue(cr), GetGValue(cr), GetBValue(cr)));
                }
    }
    CQZDataModel model;
    CQZPCanvasCore canvas;
    QImage img;
    // The port marks the shapes carry, for the reference to paint as the canvas does.
    std::vector<std::pair<QRect, QColor>> ports;
};

Screen& TheScreen()
{
    static Screen s;
    return s;
}

void BM_FullRedrawGdiPlus(benchmark::State& state)
{
    Screen& s = TheScreen();
    for (auto _ : state) {
        CDC dc(&s.img);
        s.canvas.Draw(&dc);
    }
    state.counters["goal_ms"] = 16.0;
}
BENCHMARK(BM_FullRedrawGdiPlus)->Unit(benchmark::kMillisecond);

// The reference: what the raster engine alone takes to paint the same screen
void PaintReference(QImage& img, const std::vector<std::pair<QRect, QColor>>& ports)
{
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.fillRect(img.rect(), Qt::white);
    // The shapes' label font: 9 points at 96 dpi in the face that stands for Arial.
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(12);
    font.setKerning(false);
    font.setHintingPreference(QFont::PreferNoHinting);
    p.setFont(font);
    const QPen outline(Qt::black, 1);
    for (int i = 0; i < 1000; ++i) {
        const int x = (i % 40) * 48, y = (i / 40) * 43;
        const QRectF rc(x + 2, y + 2, 42, 36);
        p.setPen(outline);
        p.setBrush(QColor(i * 7 % 256, i * 13 % 256, 200));
        switch (i % 4) {
        case 0: p.drawRect(rc); break;
        case 1: p.drawEllipse(rc); break;
        case 2: p.drawLine(rc.topLeft(), rc.bottomRight()); break;
        case 3: p.drawText(rc, Qt::AlignCenter, QStringLiteral("12.5")); break;
        }
    }
    for (const auto& [rc, colour] : ports)
        p.fillRect(rc, colour);
}

void BM_FullRedrawQPainterReference(benchmark::State& state)
{
    const Screen& s = TheScreen();
    QImage img(1920, 1080, QImage::Format_ARGB32);
    for (auto _ : state)
        PaintReference(img, s.ports);
    state.counters["goal_ms"] = 16.0;
}
BENCHMARK(BM_FullRedrawQPainterReference)->Unit(benchmark::kMillisecond);

// Medians of 41 alternating runs of ours and of the reference, in ms
void PrintFullRedrawMedians()
{
    Screen& s = TheScreen();
    QImage img(1920, 1080, QImage::Format_ARGB32);
    auto ms = [](auto&& f) {
        const auto t0 = std::chrono::steady_clock::now();
        f();
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    };
    auto drawOurs = [&] {
        CDC dc(&s.img);
        s.canvas.Draw(&dc);
    };
    // Each of ours follows one drawing of the other kind, whose image has taken the caches.
    std::vector<double> ours, ref;
    for (int i = 0; i < 41; ++i) {
        ours.push_back(ms(drawOurs));
        ref.push_back(ms([&] { PaintReference(img, s.ports); }));
    }
    QImage premultiplied(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    std::vector<double> oursAgain, floor;
    for (int i = 0; i < 41; ++i) {
        oursAgain.push_back(ms(drawOurs));
        floor.push_back(ms([&] { PaintReference(premultiplied, s.ports); }));
    }
    auto median = [](std::vector<double>& v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    const double o = median(ours), r = median(ref), o2 = median(oursAgain), f = median(floor);
    std::printf("\nfull redraw, medians of %zu alternating runs: ours %.1f ms, QPainter reference %.1f ms, ratio %.2f;"
                " goal < 16 ms: %s\n",
                ours.size(), o, r, o / r, o < 16.0 ? "meets goal" : "GOAL MISSED");
    std::printf("  against the reference on a premultiplied image, %zu more alternating runs: ours %.1f ms, floor %.1f ms,"
                " ratio %.2f\n",
                floor.size(), o2, f, o2 / f);
}

// One shape changes its value; only its invalidated rectangle is drawn again (clipped).
void BM_OneShapeRedrawGdiPlus(benchmark::State& state)
{
    Screen& s = TheScreen();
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
BENCHMARK(BM_OneShapeRedrawGdiPlus)->Unit(benchmark::kMillisecond);

// Argument 1: every call asks for the same pen and fill; 0: colours alternate, so each call
// misses both caches.
void BM_SmallFill(benchmark::State& state)
{
    QImage img(200, 200, QImage::Format_ARGB32);
    CDC dc(&img);
    CPen pens[2] = {CPen(PS_SOLID, 1, RGB(0, 0, 0)), CPen(PS_SOLID, 1, RGB(0, 0, 80))};
    CQZPVisualProxy* proxy = YJDraw();
    const bool same = state.range(0) != 0;
    int i = 0;
    for (auto _ : state) {
        const int k = same ? 0 : (i++ & 1);
        dc.SelectObject(&pens[k]);
        proxy->FillRect(&dc, QZPRect(10, 10, 40, 30), k ? RGB(255, 0, 0) : RGB(0, 255, 0), 0, 1, nullptr);
    }
    state.counters["goal_us"] = 20.0;
}
BENCHMARK(BM_SmallFill)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);
}

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    QZInit(RUNTIME_CLASS(CNewVisualProxy), QZ_GUI_GDIPLUS);
    gfxData.m_bGDIPlus = TRUE;
    std::printf("bench_ExtSource: goals: full redraw of 1920x1080 with 1000 shapes through the GDI+ proxy < 16 ms; "
                "one changed shape < 0.5 ms; one cached small fill < 20 us\n");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    PrintFullRedrawMedians();
    return 0;
}
