// The XY graph: a graph of 8 elements x 10,000 points redrawn at 1920 x 1080 offscreen (the
// whole control: default picture, plot area, ticks, labels, the 8 lines), beside a raw
// QPainter::drawPolyline of the same 8 x 10,000 points on a cleared image of that size. Goal:
// ours / the reference <= 1.5. And one refresh from the project's variables (RefreshValues:
// 8 variables read through the expression evaluation, one point appended to each element),
// beside 8 plain deque appends: goal <= 20 us.
#include "MedianSummary.h"
#include "app/Quillmark.h"
#include "charts/HMIGraphCtrl.h"
#include "platform/gdiplus/CDC.h"
#include "platform/sys/Paths.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <deque>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr int kLines = 8;
constexpr int kPoints = 10000;
constexpr int kWidth = 1920, kHeight = 1080;
constexpr double kGoalRatio = 1.5;
constexpr double kGoalRefreshUs = 20.0;
const COLORREF kColours[kLines] = {RGB(255, 0, 0),   RGB(0, 128, 0),   RGB(0, 0, 255),   RGB(255, 0, 255),
                                   RGB(0, 128, 128), RGB(128, 128, 0), RGB(255, 128, 0), RGB(64, 64, 64)};

// Stays between 10 and 90, inside the y range that Fill sets. BM_RawPolylines calls it again for
// its own points, so both benchmarks draw the same curves.
double Value(int line, int k)
{
    return 50 + 40 * std::sin(k / (50.0 + 13 * line) + line);
}

void Fill(CHMIGraphCtrl& g)
{
    g.SetRange(0, kPoints, 0, 100);
    for (int i = 0; i < kLines; ++i) {
        // The first pass uses the element the graph already has, so seven additions make eight.
        // The colour call names no element, so it has to follow the addition of the one it is
        // meant for; PlotXY takes the index itself.
        if (i > 0)
            g.AddElement();
        g.SetElementLineColor(kColours[i]);
        for (int k = 0; k < kPoints; ++k)
            g.PlotXY(k, Value(i, k), short(i));
    }
}

void BM_GraphRedraw(benchmark::State& state)
{
    CHMIGraphCtrl g;
    Fill(g);
    QImage img(kWidth, kHeight, QImage::Format_ARGB32);
    // Starts after the fill, so that plotting the 80,000 points is not part of its span.
    benchinstr::Count count(state);
    for (auto _ : state) {
        CDC dc(&img);
        // One call paints the whole control, ticks and labels included, while the reference has
        // just the lines and a clear; the goal ratio of 1.5 has to cover that difference.
        g.DrawGraph(&dc, CRect(0, 0, kWidth, kHeight));
        benchmark::DoNotOptimize(img.bits());
    }
}

void BM_RawPolylines(benchmark::State& state)
{
    // The same points in the same plot area as the graph draws them
    CHMIGraphCtrl g;
    Fill(g);
    QImage img(kWidth, kHeight, QImage::Format_ARGB32);
    {
        // Drawn once at the size of the benchmark so that the graph has its plot area laid out
        // before DataToPixel is asked for pixels. The picture itself is not used: the timed loop
        // clears the image first.
        CDC dc(&img);
        g.DrawGraph(&dc, CRect(0, 0, kWidth, kHeight));
    }
    std::vector<std::vector<QPoint>> lines(kLines);
    for (int i = 0; i < kLines; ++i)
        for (int k = 0; k < kPoints; ++k) {
            // Converted ahead of the loop, so neither the sine nor the mapping counts towards the
            // reference.
            const CPoint p = g.DataToPixel(k, Value(i, k));
            lines[size_t(i)].emplace_back(p.x, p.y);
        }
    benchinstr::Count count(state);
    for (auto _ : state) {
        img.fill(Qt::white);
        QPainter p(&img);
        for (int i = 0; i < kLines; ++i) {
            p.setPen(QPen(QColor(GetRValue(kColours[i]), GetGValue(kColours[i]), GetBValue(kColours[i])), 1));
            p.drawPolyline(lines[size_t(i)].data(), int(lines[size_t(i)].size()));
        }
        p.end();
        benchmark::DoNotOptimize(img.bits());
    }
}

// A small project for the refresh: eight variables, and the series text that names them. It works
// in a temporary folder of its own, named after the process id so that parallel runs do not meet,
// and removes it at the end.
struct Project {
    CQuillmarkApp app;
    CString text;
    std::vector<CParamObj*> vars;
    Project()
    {
        const QString dir = QDir::temp().filePath(QString("qm-bench-graph-%1").arg(::getpid()));
        QDir().mkpath(dir);
        SetProgramFolder(dir);
        for (int i = 0; i < kLines; ++i) {
            auto* v = new CParamObj;
            v->strName.Format("Tag%d", i + 1);
            v->m_nUniqueID = 1700 + i;
            v->m_varType = PARAM_TYPE_DEVICE;
            v->m_value = QZ_VALUE(double(i));
            v->dCurValue = i;
            v->m_dMax = 1e9;
            app.m_pWorkSpace->AddParam(v);
            vars.push_back(v);
            CString item;
            // Entries are joined by @, with none before the first. i = 0 gives
            // "000000,0,100,Tag1,Tag1" and i = 1 gives "@1E0000,0,100,Tag2,Tag2". The largest
            // step, 30 * 7 = 210, is D2, so the first field keeps its six digits; more than nine
            // lines would overflow it. The tag names must match strName above.
            item.Format("%s%02X0000,0,100,Tag%d,Tag%d", i ? "@" : "", 30 * i, i + 1, i + 1);
            text += item;
        }
        // Comes after the last AddParam, so that the lists are prepared with all eight variables
        // present.
        app.PrepareVariableLists();
    }
    // Builds the folder name again from the process id, so the pattern here must stay the same as
    // in the constructor.
    ~Project() { QDir(QDir::temp().filePath(QString("qm-bench-graph-%1").arg(::getpid()))).removeRecursively(); }
};

void BM_GraphRefresh(benchmark::State& state)
{
    // Declared before the graph, so it is destroyed after it and the variables outlast the control
    // that reads them.
    Project p;
    CHMIGraphCtrl g;
    // The series are defined once, outside the timing; the refreshes must then be given the same
    // text.
    g.BuildSeriesDefs(p.text);
    benchinstr::Count count(state);
    for (auto _ : state)
        g.RefreshValues(p.text);
    // Looks at the last of the eight elements: if it has no points, the refreshes read nothing and
    // their time would mean little, so the result is reported as an error.
    if (g.GetElement(kLines - 1)->m_lstPoints.empty())
        state.SkipWithError("the variables were not read");
}

void BM_DequeAppend(benchmark::State& state)
{
    std::vector<std::deque<CHMIGraphPoint>> points(kLines);
    long long k = 0;
    benchinstr::Count count(state);
    for (auto _ : state) {
        ++k;
        for (auto& d : points) {
            // Appends first and trims after, so each deque ends an iteration at or below the
            // graph's own limit. Once the limit is reached, every append also costs a pop_front,
            // and memory stops growing however many iterations run.
            d.push_back({double(k), double(k & 127)});
            if (d.size() > CHMIGraphCtrl::kMaxPointsPerElement)
                d.pop_front();
        }
    }
    benchmark::DoNotOptimize(points.data());
}

// The summary needs the median of the repetitions and finds it by these function names; the units
// must agree with the ms and us in its text.
BENCHMARK(BM_GraphRedraw)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_RawPolylines)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_GraphRefresh)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_DequeAppend)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

// Prints the medians of ours and the references, their ratios and the goals.
class Summary : public MedianSummary {
    void PrintSummary() override
    {
        // Both medians must be above zero, which also keeps the division valid; when a filter
        // leaves one benchmark out, the line is skipped.
        const double ours = medians["BM_GraphRedraw"], ref = medians["BM_RawPolylines"];
        if (ours > 0 && ref > 0)
            std::printf("XY graph redraw, %d elements x %d points at %dx%d: ours %.2f ms%s; raw QPainter::drawPolyline "
                        "%.2f ms%s; ratio %.2f; goal <= %.1f: %s\n",
                        kLines, kPoints, kWidth, kHeight, ours, Instr("BM_GraphRedraw").c_str(), ref,
                        Instr("BM_RawPolylines").c_str(), ours / ref, kGoalRatio,
                        ours / ref <= kGoalRatio ? "met" : "MISSED");
        // The goal applies to the refresh time alone. A refresh of 12 us meets it even if the
        // deque appends take 0.1 us and the ratio is 120.
        const double app = medians["BM_GraphRefresh"], deq = medians["BM_DequeAppend"];
        if (app > 0 && deq > 0)
            std::printf("one refresh of %d elements (variables read, one point each): ours %.3f us%s; plain deque "
                        "appends %.3f us%s; ratio %.1f; goal <= %.0f us: %s\n",
                        kLines, app, Instr("BM_GraphRefresh").c_str(), deq, Instr("BM_DequeAppend").c_str(), app / deq, kGoalRefreshUs, app <= kGoalRefreshUs ? "met" : "MISSED");
    }
};

int main(int argc, char** argv)
{
    // Has to precede QApplication, which reads the variable when it is constructed; a value given
    // by the caller wins over offscreen.
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    std::printf("bench_graph: an XY graph of %d elements and %d points redrawn at %dx%d beside raw polylines "
                "(goal ratio <= %.1f); one refresh appending a point to every element (goal <= %.0f us)\n",
                kLines, kPoints, kWidth, kHeight, kGoalRatio, kGoalRefreshUs);
    benchmark::Initialize(&argc, argv);
    Summary summary;
    benchmark::RunSpecifiedBenchmarks(&summary);
    benchmark::Shutdown();
    return 0;
}
