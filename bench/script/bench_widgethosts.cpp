// Widget hosts' entries called from JScript and VBScript against the direct C++ call on the
// widget: 1,000,000 calls each of list.ListGetItemCount() on a list box shape whose window a
// running canvas made, and of grid.GetGridCellText(1, 2) on the new grid shown by that canvas,
// each host bound as the view binds it and named in the engine. As bench_script does: the
// empty loop is measured in the same run and taken off, five repetitions, medians.
#include "../../tests/script/Support.h"
#include "CallTiming.h"
#include "korvane/QZDataModel.h"
#include "korvane/QZPCanvasCore.h"
#include "korvane/QZPNewGridShape.h"
#include "platform/automation/ProgIdRegistry.h"
#include "platform/win/CWnd.h"
#include "scripthost/HMIShapeHostBase.h"
#include "shapes/controls/HMIAdvanceListBoxShape.h"
#include "shapes/controls/HMIListBoxEx.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

using namespace scripttest;

namespace {

using namespace calltiming;

// A running canvas showing a list box of three items and a new grid of three columns and two
// rows, each shape with its host as the view makes it
struct Widgets {
    explicit Widgets(TestView& view)
    {
        parent.CreateEx(0, nullptr, "canvas", WS_OVERLAPPEDWINDOW, CRect(0, 0, 400, 300), nullptr, 0);
        canvas.SetCanvasWnd(&parent);
        list = new CHMIAdvanceListBoxShape;
        list->Create(QZPRect(10, 10, 150, 150), "List");
        model.InsertShape(list);
        grid = new CQZPNewGridShape;
        grid->Create(QZPRect(160, 10, 390, 150), "Grid");
        model.InsertShape(grid);
        canvas.SetCurrentModel(&model);
        for (const char* item : {"Pump 1", "Pump 2", "Pump 3"})
            list->GetListBox()->InsertSystemColorItem(-1, item);
        for (const char* c : {"Tag", "Value", "Unit"})
            grid->AddColumn(2, c, 80, -1);
        grid->AddRows("P1\t1.5\tbar\nP2\t2.5\tbar");
        listHost = Bind("CHMIShapeListBoxHost", list, view);
        gridHost = Bind("CHMIShapeGridHost", grid, view);
    }
    ~Widgets()
    {
        canvas.SetCurrentModel(nullptr);
        parent.DestroyWindow();
    }
    static automation::DispatchPtr Bind(const char* cls, CQZDrawShape* shape, TestView& view)
    {
        automation::DispatchPtr p = automation::ProgIdRegistry::Global().CreateByClass(cls);
        static_cast<CHMIShapeHostBase*>(p.get())->SetShape(shape, &view);
        return p;
    }
    CWnd parent;
    CQZDataModel model;
    CQZPCanvasCore canvas;
    CHMIAdvanceListBoxShape* list = nullptr;
    CQZPNewGridShape* grid = nullptr;
    automation::DispatchPtr listHost, gridHost;
};

enum Entry { kListCount, kGridText };
const char* const kEntryNames[] = {"list.ListGetItemCount()", "grid.GetGridCellText(1, 2)"};

void BM_Direct(benchmark::State& state)
{
    Project p(false);
    Widgets w(*p.view);
    const Entry which = Entry(state.range(0));
    long s = 0;
    for (auto _ : state) {
        const double t = Seconds([&] {
            for (int i = 0; i < kCalls; ++i) {
                if (which == kListCount)
                    s += w.list->GetListBox()->GetCount();
                else
                    s += w.grid->GetItemText(1, 2).GetLength();
                benchmark::ClobberMemory();
            }
        });
        benchmark::DoNotOptimize(s);
        Report(state, std::string("C++ ") + kEntryNames[which], t, 0.0);
    }
}

void BM_Script(benchmark::State& state, bool vb, const char* statement)
{
    Project p(vb);
    Widgets w(*p.view);
    CHMIScriptEngine* e = p.view->GetScriptEngine(1);
    e->AddObject("list", w.listHost, TRUE);
    e->AddObject("grid", w.gridHost, TRUE);
    const Entry which = Entry(state.range(0));
    RunLoops(state, e, vb, statement, std::string(vb ? "VBScript " : "JScript ") + kEntryNames[which]);
}

} // namespace

BENCHMARK(BM_Direct)->Arg(kListCount)->Name("C++ list.ListGetItemCount()")->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Direct)->Arg(kGridText)->Name("C++ grid.GetGridCellText(1, 2)")->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Script, js_list, false, "s += list.ListGetItemCount()")->Arg(kListCount)->Name("JScript list.ListGetItemCount()")->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Script, js_grid, false, "s += grid.GetGridCellText(1, 2).length")->Arg(kGridText)->Name("JScript grid.GetGridCellText(1, 2)")->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Script, vb_list, true, "s = s + list.ListGetItemCount()")->Arg(kListCount)->Name("VBScript list.ListGetItemCount()")->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Script, vb_grid, true, "s = s + Len(grid.GetGridCellText(1, 2))")->Arg(kGridText)->Name("VBScript grid.GetGridCellText(1, 2)")->Iterations(5)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qapp(argc, argv);
    benchmark::Initialize(&argc, argv);
    std::printf("Goal: at most %.0f ns per widget host entry call from either language (loop cost taken off)\n", kGoalNs);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    PrintSummary({"list.ListGetItemCount()", "grid.GetGridCellText(1, 2)"});
    return 0;
}
