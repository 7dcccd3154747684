/*
 * Times our page, the library's and, where there is one, an anchor's through the same two loops,
 * and holds ours to goals against the others. Run registers the cases as closures that make a page
 * on first use and share it between its two cases, so each case starts from the state the one
 * before left. While the cases run, a Recorder keeps one time and one instruction count per case
 * name. Summary then looks those names up in pairs, so they must match the registered ones
 * exactly.
 */
#include "PageBench.h"

#include "Instructions.h"
#include "KorvanePage.h"

#include "korvane/QZDrawShape.h"
#include "korvane/QZGlobal.h"
#include "platform/gdiplus/CDC.h"

#include <benchmark/benchmark.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace pagebench {

Page::Page() : img(1920, 1080, QImage::Format_ARGB32) {}

// The canvas is declared after the model, so it is destroyed before the model it was given.
Page::~Page() = default;

void Page::Draw()
{
    CDC dc(&img);
    canvas.Draw(&dc);
}

// The clip keeps a shape that reaches past rc from painting outside it.
void Page::DrawChanged(CQZDrawShape*, const QZPRect& rc)
{
    CDC dc(&img);
    dc.IntersectClipRect(&rc);
    canvas.DrawRect(&dc, rc);
}

// The value is set first, then the canvas's pending rectangle is taken and dropped, so that the
// area redrawn comes from InvalidateShape alone and not from an earlier change.
void Page::ChangeShape(int index, double v)
{
    CQZDrawShape* shape = model.GetShapeAt(index);
    shape->SetCurrentValue(v);
    canvas.TakeInvalidRect();
    canvas.InvalidateShape(shape);
    DrawChanged(shape, canvas.TakeInvalidRect());
}

// The model is filled before the canvas is given it. As this happens in the constructor, the cost
// of building stays outside the timed loops.
BuiltPage::BuiltPage(const std::function<void(CQZDataModel&)>& build)
{
    build(model);
    canvas.SetCurrentModel(&model);
}

LibraryPage::LibraryPage() : BuiltPage(benchpage::BuildMixedPage) {}

namespace {

void FullRedraw(benchmark::State& state, Page& page)
{
    benchinstr::Count count(state);
    for (auto _ : state) {
        // Step is inside the timed loop, so its cost counts towards the full redraw.
        page.Step();
        page.Draw();
    }
    state.counters["goal_ms"] = kFullRedrawGoalMs;
}

void OneShapeRedraw(benchmark::State& state, Page& page, const ChangedShape& changed)
{
    double v = 0;
    benchinstr::Count count(state);
    // With top 2 the values run 1, 2, 0, 1: the first is 1, not 0. A top of 0 keeps the value at
    // 0.
    for (auto _ : state)
        page.ChangeShape(changed.index, v = v >= changed.top ? 0 : v + 1);
    state.counters["goal_ms"] = kOneShapeGoalMs;
}

void WritePage(const char* dir, Page& page, const std::string& name)
{
    page.Draw();
    const std::string path = std::string(dir) + "/" + name + ".png";
    if (!page.img.save(QString::fromStdString(path), "png"))
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
}

// Keeps each case's time: that of its run, or the median of its repetitions where there are
// some.
class Recorder : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& r : runs) {
            const std::string name = r.benchmark_name();
            const bool median = name.size() > 7 && name.compare(name.size() - 7, 7, "_median") == 0;
            const auto c = r.counters.find(benchinstr::kCounter);
            const double n = c == r.counters.end() ? 0 : c->second.value;
            // With repetitions, each run overwrites the one before it until the median arrives,
            // which is stored under the name without its suffix. The flag in medians then keeps a
            // later plain run from replacing it.
            if (r.run_type == Run::RT_Iteration && !medians.count(name)) {
                ms[name] = r.GetAdjustedRealTime();
                instr[name] = n;
            }
            if (median) {
                const std::string base = name.substr(0, name.size() - 7);
                ms[base] = r.GetAdjustedRealTime();
                instr[base] = n;
                medians[base] = true;
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    // In milliseconds, because Run registers each case with that unit.
    std::map<std::string, double> ms;
    std::map<std::string, double> instr;
    std::map<std::string, bool> medians;
};

// A filtered run may lack one of the pair: it prints nothing for it
void Summary(const Recorder& r, const Bench& bench, const char* what, const std::string& ours,
             const std::string& reference, double goal, const char* referenceName = "library page")
{
    const auto a = r.ms.find(ours), b = r.ms.find(reference);
    if (a == r.ms.end() || b == r.ms.end())
        return;
    const double ratio = b->second > 0 ? a->second / b->second : 0;
    // The lookups with at cannot throw: ReportRuns fills instr wherever it fills ms.
    const std::string ia = benchinstr::Text(r.instr.at(ours)), ib = benchinstr::Text(r.instr.at(reference));
    // Both goals must hold: 15 ms against 9 ms is under 16 ms, but its ratio of 1.67 misses. The
    // test uses the unrounded figures, so a ratio of 1.504 prints as 1.50 and still misses.
    std::printf("%s: %s: %s %.3f ms%s, %s %.3f ms%s, ratio %.2f (goals: <= %.1f ms, ratio <= %.1f)%s\n",
                bench.program, what, bench.kind, a->second, ia.c_str(), referenceName, b->second, ib.c_str(), ratio, goal,
                kGoalRatio, a->second <= goal && ratio <= kGoalRatio ? "" : "  GOAL MISSED");
}

}  // namespace

int Run(int argc, char** argv, const Bench& bench)
{
    std::unique_ptr<Page> ours, library;
    auto oursPage = [&]() -> Page& {
        if (!ours)
            ours = bench.makePage();
        return *ours;
    };
    auto libraryPage = [&]() -> Page& {
        if (!library)
            library = std::make_unique<LibraryPage>();
        return *library;
    };
    const std::string full = std::string("BM_") + bench.name + "FullRedraw";
    const std::string one = std::string("BM_") + bench.name + "OneShapeRedraw";
    gfxData.m_bWithPort = FALSE;
    benchmark::RegisterBenchmark(full.c_str(), [&](benchmark::State& s) { FullRedraw(s, oursPage()); })
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_LibraryFullRedraw", [&](benchmark::State& s) { FullRedraw(s, libraryPage()); })
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(one.c_str(), [&](benchmark::State& s) { OneShapeRedraw(s, oursPage(), bench.ours); })
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_LibraryOneShapeRedraw",
                                 [&](benchmark::State& s) { OneShapeRedraw(s, libraryPage(), bench.library); })
        ->Unit(benchmark::kMillisecond);
    std::unique_ptr<Page> anchor;
    auto anchorPage = [&]() -> Page& {
        if (!anchor)
            anchor = bench.makeAnchor();
        return *anchor;
    };
    // A std::string must not be built from a null pointer, hence the empty text when there is no
    // anchor. A bench that sets makeAnchor needs anchorName too, since Summary prints it.
    const std::string anchorFull = std::string("BM_") + (bench.anchorName ? bench.anchorName : "") + "FullRedraw";
    const std::string anchorOne = std::string("BM_") + (bench.anchorName ? bench.anchorName : "") + "OneShapeRedraw";
    if (bench.makeAnchor) {
        benchmark::RegisterBenchmark(anchorFull.c_str(), [&](benchmark::State& s) { FullRedraw(s, anchorPage()); })
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(anchorOne.c_str(),
                                     [&](benchmark::State& s) { OneShapeRedraw(s, anchorPage(), bench.anchor); })
            ->Unit(benchmark::kMillisecond);
    }

    std::printf("%s: goals: %s\n", bench.program, bench.goals);
    benchmark::Initialize(&argc, argv);
    const char* pages = std::getenv("QM_BENCH_PAGES");
    // An empty variable counts as unset. The pages are made and drawn here even when the filter
    // leaves out their cases.
    if (pages && *pages) {
        std::string picture = bench.name;
        for (char& c : picture)
            c = char(std::tolower(static_cast<unsigned char>(c)));
        WritePage(pages, oursPage(), picture);
        WritePage(pages, libraryPage(), "library");
        if (bench.makeAnchor)
            WritePage(pages, anchorPage(), "anchor");
    }
    Recorder recorder;
    benchmark::RunSpecifiedBenchmarks(&recorder);
    std::printf("%s: instructions counted by: %s\n", bench.program, benchinstr::SourceName());
    Summary(recorder, bench, "full redraw", full, "BM_LibraryFullRedraw", kFullRedrawGoalMs);
    Summary(recorder, bench, "one shape", one, "BM_LibraryOneShapeRedraw", kOneShapeGoalMs);
    if (bench.makeAnchor) {
        Summary(recorder, bench, "full redraw", full, anchorFull, kFullRedrawGoalMs, bench.anchorName);
        Summary(recorder, bench, "one shape", one, anchorOne, kOneShapeGoalMs, bench.anchorName);
    }
    benchmark::Shutdown();
    // The registered closures refer to locals of this call, so they must be gone before it
    // returns.
    benchmark::ClearRegisteredBenchmarks();
    return 0;
}

}  // namespace pagebench
