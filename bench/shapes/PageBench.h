// What the shape-page benchmarks share: the redraw of one changed shape, the reporter that keeps
// each benchmark's time (the median when repetitions ask for one), and the summary line that sets
// a page beside the library's mixed page with the goals.
#pragma once

#include "korvane/QZDrawShape.h"
#include "korvane/QZPCanvasCore.h"
#include "platform/gdiplus/CDC.h"

#include <QImage>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace pagebench {

// Changes the shape's value (0 up to top, round again), then redraws what that invalidated
inline void RedrawChangedShape(benchmark::State& state, CQZPCanvasCore& canvas, QImage& img, CQZDrawShape* shape,
                               double top)
{
    double v = 0;
    for (auto _ : state) {
        shape->SetCurrentValue(v = v >= top ? 0 : v + 1);
        canvas.TakeInvalidRect();
        canvas.InvalidateShape(shape);
        const QZPRect rc = canvas.TakeInvalidRect();
        CDC dc(&img);
        dc.IntersectClipRect(&rc);
        canvas.DrawRect(&dc, rc);
    }
    state.counters["goal_ms"] = 0.5;
}

// With QM_BENCH_PAGES=<folder> in the environment, a page's first full drawing is written there
// as <name>.png before any timing, so that a change to the drawing code can be compared pixel by
// pixel with the drawing before it
inline void WritePage(CQZPCanvasCore& canvas, QImage& img, const char* name)
{
    const char* dir = std::getenv("QM_BENCH_PAGES");
    if (!dir || !*dir)
        return;
    {
        CDC dc(&img);
        canvas.Draw(&dc);
    }
    const std::string path = std::string(dir) + "/" + name + ".png";
    if (!img.save(QString::fromStdString(path), "png"))
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
}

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

// bench: the program's name; kind: what its page holds
inline void Summary(const Recorder& r, const char* bench, const char* kind, const char* what, const char* ours,
                    const char* reference, double goal)
{
    const auto a = r.ms.find(ours), b = r.ms.find(reference);
    if (a == r.ms.end() || b == r.ms.end())
        return;
    const double ratio = b->second > 0 ? a->second / b->second : 0;
    std::printf("%s: %s: %s %.3f ms, library page %.3f ms, ratio %.2f (goals: <= %.1f ms, ratio <= 1.5)%s\n", bench,
                what, kind, a->second, b->second, ratio, goal, a->second <= goal && ratio <= 1.5 ? "" : "  GOAL MISSED");
}

}  // namespace pagebench
