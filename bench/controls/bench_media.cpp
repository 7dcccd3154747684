// Opening and closing a screen with the demo's video on it: a media player shape on the demo's
// ball.avi placed on a shown canvas (its window made, the file opened, rewound and started, as
// a running screen does), the events of the opening handled, then the screen taken down, which
// stops and closes the player. Beside it the same screen with a list box in the player's place,
// what any other control screen costs. Goal: the media screen opens and closes in <= 100 ms.
#include "MedianSummary.h"

#include "ExtSource/render/NewVisualProxy.h"
#include "korvane/QZDataModel.h"
#include "korvane/QZGlobal.h"
#include "korvane/QZPCanvasCore.h"
#include "korvane/QZPVisualProxy.h"
#include "platform/win/CWnd.h"
#include "shapes/controls/HMIAdvanceListBoxShape.h"
#include "shapes/controls/HMIMediaPlayerShape.h"

#include <QApplication>
#include <QDir>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

constexpr double kGoalMs = 100.0;

template <class MakeShape>
void OpenAndClose(benchmark::State& state, MakeShape make)
{
    benchinstr::Count count(state);
    for (auto _ : state) {
        CWnd parent;
        parent.CreateEx(0, nullptr, "media", WS_OVERLAPPEDWINDOW, CRect(0, 0, 520, 460), nullptr, 0);
        parent.ShowWindow(SW_SHOWNORMAL);
        {
            CQZDataModel model;
            CQZPCanvasCore canvas;
            canvas.SetCanvasWnd(&parent);
            canvas.SetCurrentModel(&model);
            model.SetPagePosition(QZPRect(0, 0, 520, 460));
            CQZDrawShape* s = make();
            s->Create(QZPRect(20, 290, 200, 430), "");
            model.InsertShape(s);
            QCoreApplication::processEvents();
            canvas.SetCurrentModel(nullptr);
        }
        parent.DestroyWindow();
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

void BM_MediaScreen(benchmark::State& state)
{
    OpenAndClose(state, [] {
        auto* video = new CHMIMediaPlayerShape;
        video->m_strMediaFile = "ball.avi";
        return video;
    });
}

void BM_ListScreen(benchmark::State& state)
{
    OpenAndClose(state, [] { return new CHMIAdvanceListBoxShape; });
}

BENCHMARK(BM_MediaScreen)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(3)->ReportAggregatesOnly(true);
BENCHMARK(BM_ListScreen)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(3)->ReportAggregatesOnly(true);

class Summary : public MedianSummary {
    void PrintSummary() override
    {
        const double ours = medians["BM_MediaScreen"], other = medians["BM_ListScreen"];
        std::printf("bench_media: the Media screen opened and closed in %.1f ms (a list box screen %.1f ms); goal <= "
                    "%.0f ms: %s; instructions: media%s, list box%s\n",
                    ours, other, kGoalMs, ours > 0 && ours <= kGoalMs ? "met" : "MISSED",
                    Instr("BM_MediaScreen").c_str(), Instr("BM_ListScreen").c_str());
    }
};

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QZInit(RUNTIME_CLASS(CNewVisualProxy), QZ_GUI_GDIPLUS);
    gfxData.m_strMediaPath = CString(QDir(QStringLiteral(QM_SOURCE_DIR "/examples/demo/MediaFiles")).absolutePath().toStdString());
    benchmark::Initialize(&argc, argv);
    Summary summary;
    benchmark::RunSpecifiedBenchmarks(&summary);
    benchmark::Shutdown();
    return 0;
}
