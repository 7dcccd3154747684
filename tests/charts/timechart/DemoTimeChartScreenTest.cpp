// The demo's Time chart screen as the demo builder wrote it: loaded from examples/ through the
// screen model, its chart drawn from the file alone (series, band, reference line and the
// stored measuring box) and written to a PNG.
#include "TimeChartSupport.h"

#include "platform/gdiplus/SysColors.h"
#include "screens/ExtDataModel.h"

#include <gtest/gtest.h>

using namespace timechart_test;

TEST(DemoTimeChartScreen, LoadsAndDrawsFromTheFileAlone)
{
    CExtDataModel m;
    const std::string path = std::string(QM_SOURCE_DIR) + "/examples/demo/YjgFiles/timechart.yjg";
    ASSERT_TRUE(m.LoadFromFile(path.c_str())) << m.GetLastError().GetString();
    auto* chart = dynamic_cast<CHMITimeChartShape*>(m.FindShapeByName("shift_chart"));
    ASSERT_NE(chart, nullptr);
    ASSERT_EQ(chart->GetSeriesCount(), 2);
    EXPECT_EQ(chart->GetSeries(0).GetCount(), 97);
    EXPECT_EQ(chart->GetSeries(1).m_strName, "Header pressure");
    EXPECT_EQ(chart->GetYAxisCount(), 2);
    EXPECT_TRUE(chart->GetXAxis(0).IsDateTime());
    ASSERT_EQ(chart->Measurements().size(), 1u);
    EXPECT_EQ(chart->GetXAxis(0).FormatLabel(chart->GetXAxis(0).m_dVisibleMin), "06:00");

    const QZPRect rc = chart->GetSnapRect();
    const QImage img = Render(*chart, rc.right + 20, rc.bottom + 20, "timechart-demo-screen");
    const CRect plot = chart->GetPlotArea();
    CHMITimeChartAxis& flow = chart->GetYAxis(0);
    int band = 0;
    for (int x = plot.left + 1; x < plot.right; ++x)
        band += At(img, x, flow.ValueToPixel(52)) == RGB(255, 226, 214);
    EXPECT_GT(band, plot.Width() / 4) << "the high-flow band";
    CPoint a;
    ASSERT_TRUE(chart->MapPoint(0, 20, a));
    EXPECT_EQ(At(img, a.x + 3, a.y), GetSysColor(COLOR_HIGHLIGHT)) << "the stored measuring box's arrow head";
}
