// The demo's Charts screen as the demo builder wrote it: loaded from examples/, put on a running
// canvas and fed by the screens' own refresh pass from the demo ramps' values; the bars, the pie
// and the XY plot show them.
#include "TrendSupport.h"

#include "charts/HMIBarChart.h"
#include "charts/HMIChartWnd.h"
#include "charts/HMIExtendChartShape.h"
#include "charts/HMIGraphCtrl.h"
#include "charts/HMINewPlotShape.h"
#include "charts/HMIPieChart.h"
#include "screens/ExtDataModel.h"

#include <cmath>

using namespace trend_test;

TEST(DemoChartsScreen, LoadsAndEveryChartIsFed)
{
    TrendApp a;
    std::vector<CParamObj*> ramps;
    for (int i = 1; i <= 7; ++i)
        ramps.push_back(a.Add(("Demo.Ramp" + std::to_string(i)).c_str(), 1700 + i));
    a.app.PrepareVariableLists();
    // The dotted names are read as expressions, so the parsers have to know the variables before
    // the first refresh pass evaluates them.
    a.app.BindVariablesInAllParsers();
    ManualClock clock;
    ScopedClock use(clock);

    CWnd parent;
    parent.CreateEx(0, nullptr, "charts", WS_OVERLAPPEDWINDOW, CRect(0, 0, 900, 620), nullptr, 0);
    parent.ShowWindow(SW_SHOWNORMAL);
    CExtDataModel m;
    const std::string path = std::string(QM_SOURCE_DIR) + "/examples/demo/YjgFiles/charts.yjg";
    ASSERT_TRUE(m.LoadFromFile(path.c_str())) << m.GetLastError().GetString();
    CQZPCanvasCore canvas;
    canvas.SetCanvasWnd(&parent);
    canvas.SetCurrentModel(&m);
    m.BuildRuntimeShapeSet();

    auto* bars = dynamic_cast<CHMIExtendChartShape*>(m.FindShapeByName("bars"));
    auto* pie = dynamic_cast<CHMIExtendChartShape*>(m.FindShapeByName("pie"));
    auto* xy = dynamic_cast<CHMINewPlotShape*>(m.FindShapeByName("xy"));
    // A cast gives null when the name is absent or the shape has another type, so this stops the
    // test before any pointer is used.
    ASSERT_TRUE(bars && pie && xy);
    ASSERT_NE(bars->GetChartWnd(), nullptr);
    ASSERT_NE(pie->GetChartWnd(), nullptr);
    ASSERT_NE(xy->GetGraphCtrl(), nullptr);
    for (int k = 0; k < 20; ++k) {
        // Ramp i starts at 10 * i, climbs by 5 + i each round and wraps at 100, which gives every
        // ramp its own course.
        for (int i = 0; i < 7; ++i)
            TrendApp::Set(ramps[size_t(i)], std::fmod(k * (5.0 + i) + 10 * i, 100.0));
        DataChange(clock, [&] {
            CQZCompList changed;
            m.UpdateShapesFromTags(changed);
        });
    }
    ASSERT_NE(bars->GetChartWnd()->GetBarChart(), nullptr);
    // The last round has k = 19, so the ramp at index 1 stands at 19 * 6 + 10 = 124, wrapped to
    // 24.
    EXPECT_EQ(bars->GetChartWnd()->GetBarChart()->GetValue(1, 2), ChartValueOf(std::fmod(19 * 6.0 + 10, 100.0)));
    ASSERT_NE(pie->GetChartWnd()->GetPieChart(), nullptr);
    EXPECT_EQ(pie->GetChartWnd()->GetPieChart()->GetTotal(), 100);
    // Each of the 20 passes adds one point and causes one refresh; a pass that was skipped or
    // handled twice would change these counts.
    EXPECT_EQ(xy->GetGraphCtrl()->GetElement(1)->m_lstPoints.size(), 20u);
    EXPECT_EQ(xy->GetGraphCtrl()->GetRefreshCount(), 20);

    QImage img(900, 620, QImage::Format_ARGB32);
    img.fill(Qt::white);
    {
        // The inner block ends the CDC before the QPainter opens on the same image, as Qt allows
        // only one active painter per paint device.
        CDC dc(&img);
        canvas.Draw(&dc);
    }
    QPainter p(&img);
    // The charts live in windows of their own, so their pictures are grabbed and laid over the
    // canvas drawing.
    for (CWnd* w : {static_cast<CWnd*>(bars->GetChartWnd()), static_cast<CWnd*>(pie->GetChartWnd()),
                    static_cast<CWnd*>(xy->GetGraphCtrl())}) {
        CRect r;
        w->GetWindowRect(&r);
        // GetWindowRect answers in screen coordinates; relative to the parent's client area they
        // match the pixels of the image.
        parent.ScreenToClient(&r);
        p.drawImage(r.TopLeft().x, r.TopLeft().y, Grab(*w));
    }
    p.end();
    img.save(OutputPng("demo_charts"));
    // QRect takes x, y, width and height, so each count is confined to the area of one chart and
    // another chart's colour cannot satisfy it.
    EXPECT_GT(CountNear(img, QRect(10, 40, 430, 290), qRgb(255, 0, 0), 40), 200) << "the bar of Ramp 1";
    EXPECT_GT(CountNear(img, QRect(450, 40, 430, 290), qRgb(0, 0, 192), 40), 200) << "the slice of Ramp 2";
    EXPECT_GT(CountNear(img, QRect(10, 340, 870, 260), qRgb(255, 255, 0), 40), 100) << "the XY plot's Ramp 1";
    // The model is detached while the canvas, the model and the parent window all still exist.
    canvas.SetCurrentModel(nullptr);
    parent.DestroyWindow();
}
