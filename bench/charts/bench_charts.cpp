// The real-time trend: a chart with 8 lines and a span of 10,000 samples redrawn at 1920 x 1080
// offscreen (frame, grid, time axis, lines, legend entries, cursor, through the off-screen
// bitmap), beside a raw QPainter::drawPolyline of the same 8 x 10,000 points on a cleared image
// of that size. Goal: ours / the reference <= 1.5. And the append of one sample to each of the
// 8 lines (8 values and a time stamp), beside 8 plain vector appends: goal <= 20 us.
#include "MedianSummary.h"
#include "charts/RealTimeChart.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr int kLines = 8;
constexpr int kSamples = 10000;
constexpr int kWidth = 1920, kHeight = 1080;
constexpr double kGoalRatio = 1.5;
constexpr double kGoalAppendUs = 20.0;
const COLORREF kColours[kLines] = {RGB(255, 0, 0),   RGB(0, 128, 0),   RGB(0, 0, 255),   RGB(255, 0, 255),
                                   RGB(0, 128, 128), RGB(128, 128, 0), RGB(255, 128, 0), RGB(64, 64, 64)};

double Value(int line, int k)
{
    return 50 + 40 * std::sin(k / (50.0 + 13 * line) + line);
}

// 10 samples a second over a span of 1000 s: 10,000 samples on the screen
void Fill(CRealTimeChart& ch)
{
    ch.SetRange(0, 0, 100, 100);
    ch.SetChartRect(RECT{0, 0, kWidth, kHeight});
    ch.InitialSetting(10, 0, 1000, 2000, 10, true);
    for (int i = 0; i < kLines; ++i)
        ch.AddSeriesLine(kColours[i], 0, 100, ("line " + std::to_string(i + 1)).c_str(), "", "", 0, 100, 0, 1);
    // One sample is a value for each line and then one time stamp. Stamps are in milliseconds, 100
    // apart at 10 samples a second, so the last one is 999,900.
    for (int k = 0; k < kSamples; ++k) {
        for (int i = 0; i < kLines; ++i)
            ch.SetLineValue(i, Value(i, k));
        ch.AddTimeStamp(RtTime(k) * 100);
    }
    // Puts the cursor at sample 5000, in the middle of the span, so that each redraw has it to
    // paint.
    ch.m_nCursor = kSamples / 2;
}

void BM_TrendRedraw(benchmark::State& state)
{
    CRealTimeChart ch;
    Fill(ch);
    QImage img(kWidth, kHeight, QImage::Format_ARGB32);
    const int showRange = 0;
    // Created after the fill and right before the loop, to leave the setup out of its span.
    benchinstr::Count count(state);
    for (auto _ : state) {
        CDC dc(&img);
        ch.m_bFillBackground = TRUE;
        ch.m_nBrushType = 1;
        // The parts are drawn between BeginDraw and EndDraw, both of which get the target dc; a
        // part drawn outside this pair would not go through the off-screen bitmap.
        ch.BeginDraw(&dc);
        ch.DrawFrame();
        ch.DrawGrid();
        ch.DrawLines(&showRange);
        ch.EndDraw(&dc);
        benchmark::DoNotOptimize(img.bits());
    }
}

void BM_RawPolylines(benchmark::State& state)
{
    // The same points the chart draws
    std::vector<std::vector<QPoint>> lines(kLines);
    // Points are worked out before timing, so the loop measures painting alone. Sample 9999 lands
    // at x = 50 + 1809 = 1859, which puts five or six samples in each pixel column; a value of 50
    // gives y = 531, and 90 gives 107.
    for (int i = 0; i < kLines; ++i)
        for (int k = 0; k < kSamples; ++k)
            lines[size_t(i)].emplace_back(50 + k * (kWidth - 110) / kSamples, int(1060 - Value(i, k) * 10.58));
    QImage img(kWidth, kHeight, QImage::Format_ARGB32);
    benchinstr::Count count(state);
    for (auto _ : state) {
        img.fill(Qt::white);
        QPainter p(&img);
        for (int i = 0; i < kLines; ++i) {
            p.setPen(QPen(QColor(GetRValue(kColours[i]), GetGValue(kColours[i]), GetBValue(kColours[i])), 1));
            p.drawPolyline(lines[size_t(i)].data(), int(lines[size_t(i)].size()));
        }
        // Ends painting before the image's bits are taken, so that all drawing falls within the
        // iteration.
        p.end();
        benchmark::DoNotOptimize(img.bits());
    }
}

void BM_TrendAppend(benchmark::State& state)
{
    CRealTimeChart ch;
    Fill(ch);
    // Goes on where Fill stopped: the first new stamp is 1,000,000, straight after 999,900, so
    // time keeps rising and each append meets a chart that already holds the full span.
    int k = kSamples;
    benchinstr::Count count(state);
    for (auto _ : state) {
        for (int i = 0; i < kLines; ++i)
            ch.SetLineValue(i, double(k & 127));
        ch.AddTimeStamp(RtTime(k) * 100);
        ++k;
    }
}

// The floor for an append: nine push_back calls an iteration, eight values and a stamp. Nothing is
// reserved, so the occasional reallocation is part of the average.
void BM_VectorAppend(benchmark::State& state)
{
    std::vector<std::vector<double>> values(kLines);
    std::vector<RtTime> times;
    int k = 0;
    benchinstr::Count count(state);
    for (auto _ : state) {
        for (auto& v : values)
            v.push_back(double(k & 127));
        times.push_back(RtTime(k) * 100);
        ++k;
    }
    benchmark::DoNotOptimize(values.data());
}

// Five repetitions give the median that the summary prints. The summary looks results up by
// function name and prints them as ms or us, so a renamed benchmark or a changed unit has to be
// followed there.
BENCHMARK(BM_TrendRedraw)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_RawPolylines)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_TrendAppend)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_VectorAppend)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

// Prints the medians of ours and the references, their ratios and the goals.
class Summary : public MedianSummary {
    void PrintSummary() override
    {
        // A benchmark left out by a filter has no median above zero, and its comparison is then
        // not printed. The redraw is judged by ratio: 4.2 ms against 3.0 ms gives 1.40 and meets
        // 1.5.
        const double ours = medians["BM_TrendRedraw"], ref = medians["BM_RawPolylines"];
        if (ours > 0 && ref > 0)
            std::printf("trend redraw, %d lines x %d samples at %dx%d: ours %.2f ms%s; raw QPainter::drawPolyline "
                        "%.2f ms%s; ratio %.2f; goal <= %.1f: %s\n",
                        kLines, kSamples, kWidth, kHeight, ours, Instr("BM_TrendRedraw").c_str(), ref,
                        Instr("BM_RawPolylines").c_str(), ours / ref, kGoalRatio,
                        ours / ref <= kGoalRatio ? "met" : "MISSED");
        // Here the goal is the absolute time; the ratio to the vector appends is shown for
        // information and decides nothing.
        const double app = medians["BM_TrendAppend"], vec = medians["BM_VectorAppend"];
        if (app > 0 && vec > 0)
            std::printf("one sample to each of %d lines: ours %.3f us%s; plain vector appends %.3f us%s; ratio %.1f; "
                        "goal <= %.0f us: %s\n",
                        kLines, app, Instr("BM_TrendAppend").c_str(), vec, Instr("BM_VectorAppend").c_str(), app / vec, kGoalAppendUs, app <= kGoalAppendUs ? "met" : "MISSED");
    }
};

int main(int argc, char** argv)
{
    // Must come before QApplication, which picks its platform plugin when constructed. A platform
    // set by the caller is kept; unset or empty becomes offscreen, so no display is needed.
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    std::printf("bench_charts: a real-time chart of %d lines and %d samples redrawn at %dx%d beside raw polylines "
                "(goal ratio <= %.1f); one sample appended to every line (goal <= %.0f us)\n",
                kLines, kSamples, kWidth, kHeight, kGoalRatio, kGoalAppendUs);
    benchmark::Initialize(&argc, argv);
    Summary summary;
    benchmark::RunSpecifiedBenchmarks(&summary);
    benchmark::Shutdown();
    return 0;
}
