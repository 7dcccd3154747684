// The demo's Trends screen as the demo builder wrote it: loaded from examples/, put on a running
// canvas and fed by the screens' own refresh pass from the demo ramps' values; each chart
// shows its lines.
#include "TrendSupport.h"

#include "charts/HMIPlotChartShape.h"
#include "charts/HMIPoltChartWnd.h"
#include "charts/MyPushChartShape.h"
#include "charts/MyRealTimeChartShape.h"
#include "charts/QZRealTimeWnd.h"
#include "screens/ExtDataModel.h"
#include "screens/ShapeBinding.h"

#include <cmath>

using namespace trend_test;

TEST(DemoTrendScreen, LoadsAndEveryChartIsFed)
{
    TrendApp a;
    std::vector<CParamObj*> ramps;
    for (int i = 1; i <= 7; ++i)
        ramps.push_back(a.Add(("Demo.Ramp" + std::to_string(i)).c_str(), 1700 + i));
    a.app.PrepareVariableLists();
    // A dotted name is an expression: the parsers know the variables, as after a project load
    a.app.BindVariablesInAllParsers();
    ManualClock clock;
    ScopedClock use(clock);

    CWnd parent;
    parent.CreateEx(0, nullptr, "trends", WS_OVERLAPPEDWINDOW, CRect(0, 0, 530, 960), nullptr, 0);
    parent.ShowWindow(SW_SHOWNORMAL);
    CExtDataModel m;
    const std::string path = std::string(QM_SOURCE_DIR) + "/examples/demo/YjgFiles/trends.yjg";
    ASSERT_TRUE(m.LoadFromFile(path.c_str())) << m.GetLastError().GetString();
    CQZPCanvasCore canvas;
    canvas.SetCanvasWnd(&parent);
    canvas.SetCurrentModel(&m);
    m.BuildRuntimeShapeSet();  // as the view does when it opens the screen

    auto* trend = dynamic_cast<CMyRealTimeChartShape*>(m.FindShapeByName("trend"));
    auto* push = dynamic_cast<CMyPushChartShape*>(m.FindShapeByName("push"));
    auto* plot = dynamic_cast<CHMIPlotChartShape*>(m.FindShapeByName("plot"));
    ASSERT_TRUE(trend && push && plot);
    ASSERT_NE(trend->GetChartWnd(), nullptr);
    ASSERT_NE(plot->GetPlotWnd(), nullptr);
    EXPECT_EQ(GetBindingKind(push).kind, CBindingKind::PushChart);
    EXPECT_EQ(GetBindingKind(plot).kind, CBindingKind::PlotChart);
    EXPECT_EQ(push->GetTagNames(), (CStringArray{"demo.ramp4", "demo.ramp5"}));
    for (int k = 0; k < 12; ++k) {
        for (int i = 0; i < 7; ++i)
            TrendApp::Set(ramps[size_t(i)], std::fmod(k * (5.0 + i) + 10 * i, 100.0));
        DataChange(clock, [&] {
            CQZCompList changed;
            m.UpdateShapesFromTags(changed);
        });
    }
    EXPECT_EQ(trend->GetChartWnd()->GetChart(0)->m_nCount, 12);
    EXPECT_EQ(push->GetLineAt(0)->m_listValues.size(), 12u) << "(trimmed only when drawn)";
    EXPECT_EQ(plot->GetPlotWnd()->GetSeries().front().m_listPoints.size(), 12u);

    QImage img(530, 960, QImage::Format_ARGB32);
    img.fill(Qt::white);
    {
        CDC dc(&img);
        canvas.Draw(&dc);
    }
    // The windows of the trend and the plot over the canvas' drawing
    QPainter p(&img);
    for (CWnd* w : {static_cast<CWnd*>(trend->GetChartWnd()), static_cast<CWnd*>(plot->GetPlotWnd())}) {
        CRect r;
        w->GetWindowRect(&r);
        parent.ScreenToClient(&r);
        p.drawImage(r.TopLeft().x, r.TopLeft().y, Grab(*w));
    }
    p.end();
    img.save(OutputPng("demo_trends"));
    const CRect rt = trend->GetChartWnd()->GetChart(0)->m_rcPlot;
    EXPECT_GT(CountNear(img, QRect(10 + rt.left, 40 + rt.top, rt.Width(), rt.Height()), qRgb(255, 0, 0), 50), 10);
    EXPECT_GT(CountNear(img, QRect(10, 428, 510, 212), qRgb(0, 160, 0), 50), 10) << "the push chart's green line";
    canvas.SetCurrentModel(nullptr);
    parent.DestroyWindow();
}
