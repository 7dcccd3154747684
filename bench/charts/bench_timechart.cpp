// The time chart: a chart of 8 series x 10,000 points redrawn at 1920 x 1080 offscreen (the
// whole shape: plot background, axes with their ticks, labels and grids, the legend, the 8
// series), beside a raw QPainter::drawPolyline of the same 8 x 10,000 points, mapped to the
// same pixels, on a cleared image of that size. Goal: ours / the reference <= 1.5.
#include "MedianSummary.h"

#include "charts/timechart/HMITimeChartShape.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr int kSeries = 8;
constexpr int kPoints = 10000;
constexpr int kWidth = 1920, kHeight = 1080;
constexpr double kGoalRatio = 1.5;

std::unique_ptr<CHMITimeChartShape> MakeChart()
{
    auto chart = std::make_unique<CHMITimeChartShape>();
    chart->Create(QZPRect(0, 0, kWidth, kHeight), "");
    std::vector<HMITimeChartPoint> pts(kPoints);
    for (int i = 0; i < kSeries; ++i) {
        for (int k = 0; k < kPoints; ++k)
            pts[size_t(k)] = {double(k), 50 + 40 * std::sin(k / (50.0 + 13 * i) + i)};
        chart->AddSeries(pts.data(), kPoints, i, 0, 0, TRUE);
    }
    return chart;
}

void Draw(CHMITimeChartShape& chart, QImage& img)
{
    CDC dc(&img);
    chart.OnDraw3d(&dc);
}

void BM_TimeChartRedraw(benchmark::State& state)
{
    auto chart = MakeChart();
    QImage img(kWidth, kHeight, QImage::Format_ARGB32);
    for (auto _ : state) {
        Draw(*chart, img);
        benchmark::DoNotOptimize(img.bits());
    }
}

void BM_RawPolylines(benchmark::State& state)
{
    auto chart = MakeChart();
    QImage img(kWidth, kHeight, QImage::Format_ARGB32);
    Draw(*chart, img);  // lays the axes out
    std::vector<std::vector<QPoint>> lines(kSeries);
    for (int i = 0; i < kSeries; ++i)
        for (int k = 0; k < kPoints; ++k) {
            CPoint p;
            chart->MapPoint(i, k, p);
            lines[size_t(i)].emplace_back(p.x, p.y);
        }
    for (auto _ : state) {
        img.fill(Qt::white);
        QPainter p(&img);
        p.setPen(QPen(Qt::black, 1));
        for (const auto& l : lines)
            p.drawPolyline(l.data(), int(l.size()));
        p.end();
        benchmark::DoNotOptimize(img.bits());
    }
}

BENCHMARK(BM_TimeChartRedraw)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_RawPolylines)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

// Prints the medians of ours and the reference, their ratio and the goal.
class Summary : public MedianSummary {
    void PrintSummary() override
    {
        const double ours = medians["BM_TimeChartRedraw"], ref = medians["BM_RawPolylines"];
        if (ours > 0 && ref > 0)
            std::printf("time chart redraw, %d series x %d points at %dx%d: ours %.2f ms; raw QPainter::drawPolyline "
                        "%.2f ms; ratio %.2f; goal <= %.1f: %s\n",
                        kSeries, kPoints, kWidth, kHeight, ours, ref, ours / ref, kGoalRatio,
                        ours / ref <= kGoalRatio ? "met" : "MISSED");
    }
};

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    std::printf("bench_timechart: a time chart of %d series and %d points redrawn at %dx%d beside raw polylines "
                "(goal ratio <= %.1f)\n",
                kSeries, kPoints, kWidth, kHeight, kGoalRatio);
    benchmark::Initialize(&argc, argv);
    Summary summary;
    benchmark::RunSpecifiedBenchmarks(&summary);
    benchmark::Shutdown();
    return 0;
}
