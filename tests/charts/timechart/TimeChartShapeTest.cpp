// The time chart shape: the factory's chart and its shared sample, the layout (axis sides,
// legend rows and room), drawing sampled at pixels and written to PNGs, and the stored form:
// hand-built streams loaded through the real screen model and saved back byte for byte,
// truncated and corrupt streams refused at their offset with nothing loaded.
#include "ModelBytes.h"
#include "TimeChartSupport.h"

#include "korvane/QZShapeKinds.h"
#include "screens/ExtDataModel.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace timechart_test;

namespace {

CHMITimeChartShape* FactoryChart(CExtDataModel& m, CRect rc = CRect(300, 200, 300, 200))
{
    // The default rectangle has no width or height, so the chart's size of 500 x 320 comes from
    // the factory. The caller owns the returned shape, and a shape of another class gives null.
    CQZDrawShape* s = m.DoCreateShapeByType(677, rc, CString(), nullptr);
    return dynamic_cast<CHMITimeChartShape*>(s);
}

} // namespace

TEST(TimeChartShape, FactoryChartAndItsSharedSample)
{
    CExtDataModel m;
    std::unique_ptr<CHMITimeChartShape> a(FactoryChart(m));
    std::unique_ptr<CHMITimeChartShape> b(FactoryChart(m));
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->GetType(), 677u);
    EXPECT_EQ(QZPRect(a->GetSnapRect()).Width(), 500);
    EXPECT_EQ(QZPRect(a->GetSnapRect()).Height(), 320);
    ASSERT_EQ(a->GetSeriesCount(), 1);
    ASSERT_EQ(a->GetXAxisCount(), 1);
    ASSERT_EQ(a->GetYAxisCount(), 1);
    const CHMITimeChartDataSerie& s = a->GetSeries(0);
    EXPECT_EQ(s.m_crColor, RGB(128, 0, 0));
    EXPECT_EQ(s.GetCount(), 6);
    // Series that do not own their points refer to an array held elsewhere, which must outlive
    // them. Comparing the addresses proves the sharing, where comparing values would not.
    EXPECT_FALSE(s.OwnsPoints());
    EXPECT_EQ(s.GetPoints(), TimeChartSamplePoints());
    EXPECT_EQ(b->GetSeries(0).GetPoints(), s.GetPoints()) << "two charts share the one array";
    EXPECT_EQ(s.GetPoints()[1].y, 8.0);
    EXPECT_EQ(a->GetXAxis(0).m_nVertical, 0);
    EXPECT_EQ(a->GetYAxis(0).m_nVertical, 1);
    EXPECT_DOUBLE_EQ(a->GetXAxis(0).m_dFullMax, 5);
    EXPECT_DOUBLE_EQ(a->GetXAxis(0).m_dStep, 0.5);
    EXPECT_DOUBLE_EQ(a->GetYAxis(0).m_dFullMin, 0);
    EXPECT_DOUBLE_EQ(a->GetYAxis(0).m_dFullMax, 8);
    EXPECT_DOUBLE_EQ(a->GetYAxis(0).m_dStep, 0.8);

    // Drawn: the plot background, the series line in the shape's black pen, the legend
    a->MoveTo(0, 0);
    // The chart was moved to the origin so that its 500 x 320 area fits inside this image.
    const QImage img = Render(*a, 520, 340, "timechart-factory");
    const CRect plot = a->GetPlotArea();
    int background = 0;
    for (int y = plot.top; y < plot.bottom; ++y)
        for (int x = plot.left; x < plot.right; ++x)
            background += At(img, x, y) == RGB(241, 239, 244);
    // A fifth of the plot may be covered by the series line and other marks.
    EXPECT_GT(background, plot.Width() * plot.Height() * 8 / 10) << "the plot is filled with the pattern colour";
    CPoint p1;
    ASSERT_TRUE(a->MapPoint(0, 1, p1));
    EXPECT_EQ(p1.y, a->GetYAxis(0).ValueToPixel(8));
    EXPECT_EQ(At(img, p1.x, p1.y), RGB(0, 0, 0)) << "the line passes through (1, 8)";
    EXPECT_EQ(a->LegendHits().size(), 1u);
    const CRect row = a->LegendHits()[0].rc;
    EXPECT_EQ(At(img, row.left + 5, row.top + 5), RGB(128, 0, 0)) << "the legend swatch";
}

TEST(TimeChartShape, AddSeriesIndicesAndNaNValues)
{
    CHMITimeChartShape c;
    const HMITimeChartPoint pts[] = {{0, 1}, {std::nan(""), 5}, {2, std::nan("")}, {3, 2}};
    ASSERT_NE(c.AddSeries(pts, 4, 0, 0, 0, TRUE), nullptr);
    EXPECT_TRUE(c.GetSeries(0).OwnsPoints());
    EXPECT_DOUBLE_EQ(c.GetXAxis(0).m_dFullMin, 0) << "a NaN x is skipped, not taken as the minimum";
    EXPECT_DOUBLE_EQ(c.GetXAxis(0).m_dFullMax, 3);
    // The maximum of 5 comes from the point whose x is NaN: each coordinate is judged on its own.
    EXPECT_DOUBLE_EQ(c.GetYAxis(0).m_dFullMax, 5);
    struct {
        int series, x, y, count;
        bool added;
        // An index may replace an existing entry or be the next free one, but not skip ahead. Axis
        // 3 is refused while there are two, as is series 5, and so is a count of 0. A refused call
        // adds no axis either. The last case replaces series 0 and creates the second y axis.
        int xAxes;
    } cases[] = {{1, 1, 0, 4, true, 2}, {2, 3, 0, 4, false, 2}, {5, 0, 0, 4, false, 2}, {2, 0, 0, 0, false, 2},
                 {0, 0, 1, 4, true, 2}};
    for (const auto& k : cases) {
        EXPECT_EQ(c.AddSeries(pts, k.count, k.series, k.x, k.y, FALSE) != nullptr, k.added) << k.series << k.x << k.y;
        EXPECT_EQ(c.GetXAxisCount(), k.xAxes);
    }
    EXPECT_EQ(c.GetYAxisCount(), 2);
    EXPECT_FALSE(c.GetSeries(0).OwnsPoints()) << "replaced without copying";
    EXPECT_EQ(c.GetSeries(1).m_crColor, RGB(255, 0, 0)) << "the second palette colour";
}

TEST(TimeChartShape, AxisSidesLegendRowsAndRoom)
{
    CHMITimeChartShape c;
    c.Create(QZPRect(0, 0, 600, 360), "");
    const HMITimeChartPoint pts[] = {{0, 0}, {10, 100}};
    // The three series share one horizontal axis and each gets its own vertical axis, whose sides
    // alternate: 0, 1, 0. Hiding series 1 drops its legend row but does not change the side of its
    // axis.
    for (int i = 0; i < 3; ++i)
        c.AddSeries(pts, 2, i, 0, i, TRUE);
    c.GetSeries(0).m_strName = "Flow";
    c.GetSeries(1).m_strName = "Hidden";
    c.GetSeries(1).m_bVisible = false;
    c.GetSeries(2).m_strName = "Level";
    c.GetYAxis(2).m_bVisible = false;
    QImage img = Render(c, 620, 380, "timechart-three-axes");
    EXPECT_EQ(c.GetYAxis(0).m_nSide, 0);
    EXPECT_EQ(c.GetYAxis(1).m_nSide, 1);
    EXPECT_EQ(c.GetYAxis(2).m_nSide, 0);
    EXPECT_EQ(c.GetYAxis(2).m_nPosX, c.GetYAxis(0).m_nPosX) << "an invisible axis takes no room but gets its place";
    ASSERT_EQ(c.LegendHits().size(), 2u);
    EXPECT_EQ(c.LegendHits()[0].pSeries, &c.GetSeries(0));
    EXPECT_EQ(c.LegendHits()[1].pSeries, &c.GetSeries(2));

    // Legend on the right: the plot ends width + 20 before the inner right edge (inside the
    // right axis' room)
    CHMITimeChartShape one;
    one.Create(QZPRect(0, 0, 400, 300), "");
    one.AddSeries(pts, 2, 0, 0, 0, TRUE);
    img = Render(one, 420, 320);
    const CRect legend = one.LegendHits()[0].rc;
    const int width = legend.Width() + 2;  // the hit rows run inside the box's frame
    // The 4 is the inner margin of the chart. The legend's width is taken from the hit row plus
    // one frame pixel on each side.
    EXPECT_EQ(one.GetPlotArea().right, 400 - 4 - width - 20);
    one.m_nLegendSide = 0;
    img = Render(one, 420, 320);
    // Margin 4, gap 10 and one frame pixel put the row at x = 15.
    EXPECT_EQ(one.LegendHits()[0].rc.left, 4 + 10 + 1);
    // A side value that names no legend position leaves the legend out, and the plot takes back
    // its room up to the margin.
    one.m_nLegendSide = 5;
    img = Render(one, 420, 320);
    EXPECT_TRUE(one.LegendHits().empty());
    EXPECT_EQ(one.GetPlotArea().right, 400 - 4);
}
