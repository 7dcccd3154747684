// The line graph: the value-at-t rules (straight segments, Lagrange through the nearest
// points), thinning that keeps peaks, a frame that fits any data, the palette; the chart
// report drawing one curve per query from RealData (pixels sampled where the curve must be)
// and printing "Graph2D".
#include "ReportsTestSupport.h"

#include "database/reports/Graph.h"
#include "database/reports/HMIQueryDlg.h"
#include "database/reports/HMIReportChartDlg.h"
#include "platform/win/ModalLoop.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

#include <cmath>

using namespace reports_test;

namespace {

using Pts = std::vector<CGraphPoint>;

// Tests the graph from the inside out: first the static functions that work on plain points, then
// the scaling and colours a CGraph gives its series, then a whole chart dialog over a database.
// The dialog test does its work in onShow, which runs while DoModal blocks, and keeps what it sees
// in locals that are checked after the dialog has closed.
TEST(Graph, ValueAtTRules)
{
    const Pts two = {{0, 0}, {1, 1}};
    // Four points fix a polynomial of degree 3, so order 4 must give x^3 back exactly, whichever
    // four of the five are taken.
    const Pts cubic = {{0, 0}, {0.25, 0.015625}, {0.5, 0.125}, {0.75, 0.421875}, {1, 1}}; // y = x^3
    // With both points at x = 0.5 there is no slope to follow; the straight rule is expected to
    // give the mean, (0.2 + 0.6) / 2 = 0.4.
    const Pts same = {{0.5, 0.2}, {0.5, 0.6}};
    struct Case {
        const char* what;
        const Pts* pts;
        int order; // 0: straight segments
        double t, v;
    } cases[] = {
        {"straight, middle", &two, 0, 0.3, 0.3},
        {"straight, outside", &two, 0, 1.5, 0},
        {"straight, one x twice", &same, 0, 0.5, 0.4},
        {"two-point polynomial is the line", &two, 4, 0.3, 0.3},
        {"cubic through four points", &cubic, 4, 0.6, 0.216},
        {"cubic at a point", &cubic, 4, 0.75, 0.421875},
        {"left of the first point: the nearest points", &cubic, 4, -0.1, -0.001},
        {"right of the last point", &cubic, 4, 1.1, 1.331},
        {"one x twice: a zero difference counts as 1 below, the products above stay 0", &same, 4, 0.5, 0},
    };
    // Outside the points the two rules differ: straight segments give 0, while the polynomial
    // carries on, as in 1.1^3 = 1.331. An order above the number of points falls back to the
    // points there are.
    for (const Case& c : cases) {
        const double v = c.order ? CGraph::PolynomialAt(*c.pts, c.order, c.t) : CGraph::StraightAt(*c.pts, c.t);
        EXPECT_NEAR(v, c.v, 1e-9) << c.what;
    }
}

TEST(Graph, ThinningToTwentyKeepsPeaksAndBothEnds)
{
    // 20 is exactly the limit and 25 just above it; at 1000 about one point in fifty is kept.
    for (int n : {20, 25, 100, 1000}) {
        Pts pts;
        // Both spikes are one point wide, at 51 and 33 for n = 100, so taking points at even steps
        // could miss them. The rest stays within -1 and 1.
        for (int i = 0; i < n; ++i)
            pts.push_back({double(i), i == n / 2 + 1 ? 1000.0 : i == n / 3 ? -500.0 : std::sin(i * 0.1)});
        const Pts thin = CGraph::Thin(pts, 20);
        ASSERT_EQ(thin.size(), 20u) << n;
        EXPECT_EQ(thin.front().x, 0) << n;
        EXPECT_EQ(thin.back().x, n - 1) << n;
        bool peak = false, trough = false;
        for (const CGraphPoint& p : thin) {
            peak = peak || p.y == 1000.0;
            trough = trough || p.y == -500.0;
        }
        EXPECT_TRUE(peak && trough) << n;
    }
    EXPECT_EQ(CGraph::Thin({{0, 1}, {1, 2}}, 20).size(), 2u);
}

TEST(Graph, FrameFitsAnyDataAndThePaletteRunsOutIntoLightColours)
{
    CGraph g;
    g.AddSeries(u"big", {{1e8, -2e7}, {3e8, 5e7}}, 3);
    const auto& d = g.GetSeries().front().m_display;
    ASSERT_EQ(d.size(), 2u);
    // The display points are scaled to 0..1 on both axes: 1e8 becomes 0 and 3e8 becomes 1, so 2e8
    // would lie at 0.5.
    EXPECT_DOUBLE_EQ(d[0].x, 0);
    EXPECT_DOUBLE_EQ(d[1].x, 1);
    EXPECT_DOUBLE_EQ(d[0].y, 0);
    EXPECT_DOUBLE_EQ(d[1].y, 1);
    g.RemoveAllSeries();
    g.AddSeries(u"one", {{5, 5}}, 3);
    // A single point has a range of 0, and the scale must come out as 1 instead of that 0.
    EXPECT_DOUBLE_EQ(g.m_dXScale, 1);
    g.RemoveAllSeries();
    const COLORREF palette[] = {RGB(255, 0, 0), RGB(0, 255, 0), RGB(255, 255, 0), RGB(0, 0, 255),
                                RGB(255, 0, 255), RGB(0, 255, 255), RGB(255, 255, 255)};
    for (int i = 0; i < 10; ++i)
        g.AddSeries(u"c", {{0, 0}, {1, 1}}, 3);
    for (int i = 0; i < 10; ++i) {
        const COLORREF c = g.GetSeries()[size_t(i)].m_color;
        if (i < 7) {
            EXPECT_EQ(c, palette[i]) << i;
        } else {
            for (int part : {GetRValue(c), GetGValue(c), GetBValue(c)})
                EXPECT_TRUE(part >= 128 && part <= 254) << i;
        }
        // The 3 given to AddSeries is a degree; the order kept is the number of points it needs, 3
        // + 1 = 4.
        EXPECT_EQ(g.GetSeries()[size_t(i)].m_nOrder, 4);
    }
}

TEST(ChartReport, EachQueryDrawsACurveFromRealDataAndPrintWritesGraph2D)
{
    ReportApp a("chart");
    const QString printDir = OutputPath("chart-print");
    // A PDF left by an earlier run would satisfy the exists check at the end.
    QDir(printDir).removeRecursively();
    setenv("QUILLMARK_PRINT_DIR", printDir.toLocal8Bit().constData(), 1);
    Driven<CHMIReportChartDlg> dlg;
    size_t curves = 0, points = 0;
    int onCurve = 0, sampled = 0;
    BOOL linear = FALSE;
    dlg.onShow = [&](Driven<CHMIReportChartDlg>& d) {
        auto query = [&](const char* tag) {
            // The tag has to be set before the click, which starts the query that uses it.
            QueryNext(tag);
            d.SendMessage(WM_COMMAND, MAKEWPARAM(2009, BN_CLICKED), 0);
            Settle();
        };
        query("a]b");
        points = d.m_graph.GetSeries().front().m_points.size();
        // Sampled before the second query, whose curve could cover pixels of the first.
        std::tie(sampled, onCurve) = SampleFirstCurve(d.m_graph);
        query("O'Brien");
        curves = d.m_graph.GetSeries().size();
        Grab(d.m_graph).save(OutputPath("chart-report") + ".png");
        d.SendMessage(WM_COMMAND, MAKEWPARAM(2030, BN_CLICKED), 0);
        linear = d.m_bLinear;
        Grab(d).save(OutputPath("chart-report-linear") + ".png");
        d.SendMessage(WM_COMMAND, MAKEWPARAM(1053, BN_CLICKED), 0);
        // Closes the dialog; without it DoModal would not return.
        d.SendMessage(WM_COMMAND, IDOK, 0);
    };
    dlg.DoModal();
    unsetenv("QUILLMARK_PRINT_DIR");
    EXPECT_EQ(curves, 2u);
    EXPECT_EQ(points, 20u);
    // Guards the next check, which would also hold with nothing sampled, as 0 equals 0.
    EXPECT_GT(sampled, 5);
    EXPECT_EQ(onCurve, sampled);
    EXPECT_TRUE(linear);
    const QString pdf = QDir(printDir).filePath("Graph2D.pdf");
    ASSERT_TRUE(QFile::exists(pdf));
    // Makes a picture for viewing; the result is ignored, so a machine without the tool still
    // passes.
    QProcess::execute("pdftoppm", {"-png", "-r", "50", pdf, OutputPath("chart-page")});
}

} // namespace
