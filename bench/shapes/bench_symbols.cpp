// Redraw cost of a 1920 x 1080 page of 1,000 symbols, lamps, displays and image boxes (a third
// of them boxes showing real pictures from a media folder this run writes), beside the library's
// mixed page of the same size and count built by bench_korvane's builder, both drawn in this run
// through the player's GDI+ proxy: the full redraw and the redraw of one changed shape. Goals:
// full redraw <= 16 ms, one shape <= 0.5 ms, and each at most 1.5 times the library page's.
#include "KorvanePage.h"

#include "ExtSource/render/NewVisualProxy.h"
#include "korvane/QZGlobal.h"
#include "korvane/QZPCanvasCore.h"
#include "korvane/QZPVisualProxy.h"
#include "platform/gdiplus/CDC.h"
#include "shapes/controls/HMIFourImageBox.h"
#include "shapes/drawn/HMIThirdImageBox.h"
#include "shapes/gauges/HMIDynamicLEDShape.h"
#include "shapes/gauges/HMIElectShape1.h"
#include "shapes/gauges/HMIElectShape2.h"
#include "shapes/gauges/HMIElectShape3.h"
#include "shapes/gauges/HMILabelLedShape.h"
#include "shapes/gauges/HMITwoImageBox.h"

#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

namespace {

const char* const kPictures[] = {"b1.png", "b2.png", "b3.png", "b4.png"};

void WritePictures(const QString& dir)
{
    const QRgb colours[] = {0xFF909090, 0xFF20B020, 0xFFD02020, 0xFFE0C020};
    for (int i = 0; i < 4; ++i) {
        QImage img(48, 48, QImage::Format_RGB32);
        img.fill(Qt::white);
        for (int y = 8; y < 40; ++y)
            for (int x = 8; x < 40; ++x)
                img.setPixel(x, y, colours[i]);
        img.save(dir + "/" + kPictures[i], "png");
    }
}

template <class T>
CQZDrawShape* Box(int pictures)
{
    auto* b = new T;
    for (int i = 0; i < pictures; ++i)
        b->SetImageName(i, kPictures[i]);
    return b;
}

void BuildSymbolPage(CQZDataModel& model)
{
    model.SetPagePosition(QZPRect(0, 0, 1920, 1080));
    for (int i = 0; i < benchpage::kShapes; ++i) {
        const QZPRect rc = benchpage::CellRect(i);
        CQZDrawShape* s = nullptr;
        switch (i % 9) {
        case 0: s = new CHMIElectShape1; break;
        case 1: s = new CHMIElectShape2; break;
        case 2: s = new CHMIElectShape3; break;
        case 3: s = new CHMIElectShape4; break;
        case 4: s = new CHMIDynamicLEDShape; break;
        case 5: s = new CHMILabelLedShape; break;
        case 6: s = Box<CHMITwoImageBox>(2); break;
        case 7: s = Box<CHMIThirdImageBox>(3); break;
        case 8: s = Box<CHMIFourImageBox>(4); break;
        }
        s->Create(rc, "");
        s->SetFlat(FALSE);
        model.InsertShape(s);
        if (auto* box = dynamic_cast<CHMIImageBox*>(s))
            box->LoadStateImages(FALSE);
        s->SetCurrentValue(i % 3);
    }
}

struct Page {
    explicit Page(bool symbols) : img(1920, 1080, QImage::Format_ARGB32)
    {
        if (symbols)
            BuildSymbolPage(model);
        else
            benchpage::BuildMixedPage(model);
        canvas.SetCurrentModel(&model);
    }
    CQZDataModel model;
    CQZPCanvasCore canvas;
    QImage img;
};

Page& ThePage(bool symbols)
{
    static Page library(false), ours(true);
    return symbols ? ours : library;
}

void FullRedraw(benchmark::State& state, bool symbols)
{
    Page& p = ThePage(symbols);
    gfxData.m_bWithPort = FALSE;
    for (auto _ : state) {
        CDC dc(&p.img);
        p.canvas.Draw(&dc);
    }
    state.counters["goal_ms"] = 16.0;
}

void OneShapeRedraw(benchmark::State& state, bool symbols)
{
    Page& p = ThePage(symbols);
    gfxData.m_bWithPort = FALSE;
    // A four-image box on our page: its picture changes with the value
    CQZDrawShape* shape = p.model.GetShapeAt(503);
    double v = 0;
    for (auto _ : state) {
        shape->SetCurrentValue(v = v >= 3 ? 0 : v + 1);
        p.canvas.TakeInvalidRect();
        p.canvas.InvalidateShape(shape);
        const QZPRect rc = p.canvas.TakeInvalidRect();
        CDC dc(&p.img);
        dc.IntersectClipRect(&rc);
        p.canvas.DrawRect(&dc, rc);
    }
    state.counters["goal_ms"] = 0.5;
}

void BM_SymbolsFullRedraw(benchmark::State& state) { FullRedraw(state, true); }
void BM_LibraryFullRedraw(benchmark::State& state) { FullRedraw(state, false); }
void BM_SymbolsOneShapeRedraw(benchmark::State& state) { OneShapeRedraw(state, true); }
void BM_LibraryOneShapeRedraw(benchmark::State& state) { OneShapeRedraw(state, false); }
BENCHMARK(BM_SymbolsFullRedraw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LibraryFullRedraw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SymbolsOneShapeRedraw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LibraryOneShapeRedraw)->Unit(benchmark::kMillisecond);

// Keeps each benchmark's time for the summary.
class Recorder : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Iteration)
                ms[r.benchmark_name()] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> ms;
};

void Summary(const Recorder& r, const char* what, const char* ours, const char* reference, double goal)
{
    const auto a = r.ms.find(ours), b = r.ms.find(reference);
    if (a == r.ms.end() || b == r.ms.end())
        return;
    const double ratio = b->second > 0 ? a->second / b->second : 0;
    std::printf("bench_symbols: %s: symbols %.3f ms, library page %.3f ms, ratio %.2f (goals: <= %.1f ms, ratio <= 1.5)%s\n",
                what, a->second, b->second, ratio, goal, a->second <= goal && ratio <= 1.5 ? "" : "  GOAL MISSED");
}

}  // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    QZInit(RUNTIME_CLASS(CNewVisualProxy), QZ_GUI_GDIPLUS);
    QTemporaryDir media;
    WritePictures(media.path());
    gfxData.m_strMediaPath = CString(media.path().toStdString());
    std::printf("bench_symbols: goals: full redraw of 1920x1080 with 1000 symbols, lamps, displays and image boxes "
                "<= 16 ms, one changed shape <= 0.5 ms, each <= 1.5 x the library page\n");
    benchmark::Initialize(&argc, argv);
    Recorder recorder;
    benchmark::RunSpecifiedBenchmarks(&recorder);
    Summary(recorder, "full redraw", "BM_SymbolsFullRedraw", "BM_LibraryFullRedraw", 16.0);
    Summary(recorder, "one shape", "BM_SymbolsOneShapeRedraw", "BM_LibraryOneShapeRedraw", 0.5);
    benchmark::Shutdown();
    return 0;
}
