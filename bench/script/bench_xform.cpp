// The screen object xform and app's zoom read called from JScript and VBScript against the
// direct C++ call: 1,000,000 reads of xform.ShapeCount and calls of app.GetZoomPercent() in a
// run-time view over a real screen of three boxes, the engines made and bound by the view's
// script side as a page script finds them, beside the model's GetCompsCount() and the canvas's
// GetZoomPercent(). As bench_script does: the empty loop is measured in the same run and taken
// off, five repetitions, medians.
#include "CallTiming.h"
#include "app/Quillmark.h"
#include "korvane/QZRectShape.h"
#include "platform/scriptctl/HMIScriptObject.h"
#include "platform/sys/Paths.h"
#include "screens/ExtDataModel.h"
#include "screens/FrameScreenHost.h"
#include "screens/QuillmarkDoc.h"
#include "screens/QuillmarkView.h"
#include "screens/scripts/ViewScripts.h"
#include "script/HMIWindowHostObj.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

namespace {

using namespace calltiming;

// A project in the language asked for, its main frame with the view scripts installed, and
// the main screen of three boxes opened in it
struct Screen {
    explicit Screen(bool vb)
    {
        SetProgramFolder(dir.path());
        QDir(dir.path()).mkpath("YjgFiles");
        CWorkSpaceObj* ws = app.m_pWorkSpace;
        ws->m_bWithFullScreen = 0;
        ws->m_nTimer = 100000; // no refresh pass during the timing
        ws->m_bWithBasic = vb ? 1 : 0;
        app.m_strProjectFile = "Bench.qmp";
        ws->strMainApp = "main.yjg";
        InstallViewScripts();
        if (!host.CreateMainFrame(app))
            return;
        app.SetScreenHost(&host);
        CExtDataModel m;
        m.SetCanvasSize(CSize(300, 200));
        m.SetPagePosition(QZPRect(0, 0, 300, 200));
        for (int i = 0; i < 3; ++i) {
            auto* box = new CQZRectShape;
            box->Create(QZPRect(20 + 90 * i, 20, 80 + 90 * i, 60), "box");
            m.InsertShape(box);
        }
        const CString path = FromNativePath(QDir(dir.path()).filePath("YjgFiles/main.yjg"));
        if (!m.SaveDocument(path) || !host.OpenScreen(path) || host.GetDocuments().empty())
            return;
        view = host.GetDocuments().back()->GetRuntimeView();
        if (view && view->IsPageOpenPending())
            view->RenderPage();
    }
    ~Screen()
    {
        host.DestroyMainFrame();
        app.SetScreenHost(nullptr);
        SetScreenScriptRunner(nullptr);
        QCoreApplication::processEvents();
    }
    // The engine a page script of the view runs on, app and xform bound to the view, without
    // the station's time limit, which is for stuck scripts and not for a timed million calls
    CHMIScriptEngine* Engine()
    {
        CViewScripts& scripts = CViewScripts::Of(view);
        scripts.BindScriptObjects();
        CHMIScriptEngine* e = scripts.GetScriptEngine(QM_EVENT_ACTION_SCRIPT);
        e->Object().SetTimeout(-1);
        return e;
    }

    QTemporaryDir dir;
    CQuillmarkApp app;
    CFrameScreenHost host;
    CQuillmarkView* view = nullptr;
};

enum Entry { kShapeCount, kZoom };
const char* const kEntryNames[] = {"xform.ShapeCount", "app.GetZoomPercent()"};

void BM_Direct(benchmark::State& state)
{
    Screen screen(false);
    if (!screen.view) {
        state.SkipWithError("the screen did not open");
        return;
    }
    CViewScripts& scripts = CViewScripts::Of(screen.view);
    CQZDataModel* model = scripts.GetModel();
    CQZPCanvasCore* canvas = scripts.GetCanvas();
    const Entry which = Entry(state.range(0));
    long s = 0;
    for (auto _ : state) {
        const double t = Seconds([&] {
            for (int i = 0; i < kCalls; ++i) {
                s += which == kShapeCount ? model->GetCompsCount() : canvas->GetZoomPercent();
                benchmark::ClobberMemory();
            }
        });
        benchmark::DoNotOptimize(s);
        Report(state, std::string("C++ ") + kEntryNames[which], t, 0.0);
    }
}

void BM_Script(benchmark::State& state, bool vb, const char* statement)
{
    Screen screen(vb);
    if (!screen.view) {
        state.SkipWithError("the screen did not open");
        return;
    }
    CHMIScriptEngine* e = screen.Engine();
    // timing an unbound xform would time its empty answer
    if (CViewScripts::Of(screen.view).Xform().GetShapeCount() != 3) {
        state.SkipWithError("xform does not see the screen's three boxes");
        return;
    }
    const Entry which = Entry(state.range(0));
    RunLoops(state, e, vb, statement, std::string(vb ? "VBScript " : "JScript ") + kEntryNames[which]);
}

} // namespace

BENCHMARK(BM_Direct)->Arg(kShapeCount)->Name("C++ xform.ShapeCount")->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Direct)->Arg(kZoom)->Name("C++ app.GetZoomPercent()")->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Script, js_count, false, "s += xform.ShapeCount")->Arg(kShapeCount)->Name("JScript xform.ShapeCount")->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Script, js_zoom, false, "s += app.GetZoomPercent()")->Arg(kZoom)->Name("JScript app.GetZoomPercent()")->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Script, vb_count, true, "s = s + xform.ShapeCount")->Arg(kShapeCount)->Name("VBScript xform.ShapeCount")->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Script, vb_zoom, true, "s = s + app.GetZoomPercent()")->Arg(kZoom)->Name("VBScript app.GetZoomPercent()")->Iterations(5)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QUILLMARK_ANSWER", "default");
    QApplication qapp(argc, argv);
    benchmark::Initialize(&argc, argv);
    std::printf("Goal: at most %.0f ns per xform or app entry call from either language (loop cost taken off)\n", kGoalNs);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    PrintSummary({"xform.ShapeCount", "app.GetZoomPercent()"});
    return 0;
}
