// The history chart window: each query adds a curve from RealData, "Linear" twice comes back
// to curves, "Delete All" leaves axes and grid, Print writes "Graph2D" and says nothing more,
// and Tab walks the buttons and the graph.
#include "ReportsTestSupport.h"

#include "database/reports/HMIHistoryChartWnd.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace reports_test;

namespace {

TEST(HistoryChartWnd, QueriesLinearDeleteAllPrintAndTab)
{
    ReportApp a("historychart");
    CWnd parent;
    parent.CreateEx(0, nullptr, "screen", WS_OVERLAPPEDWINDOW, CRect(0, 0, 900, 560), nullptr, 0);
    parent.ShowWindow(SW_SHOWNORMAL);
    CHMIHistoryChartWnd wnd;
    ASSERT_TRUE(wnd.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(0, 0, 880, 540), &parent, 77));
    CRect client;
    wnd.GetClientRect(&client);
    wnd.OnSize(0, client.Width(), client.Height());
    int sampled = 0, onCurve = 0;
    for (const char* tag : {"a]b", "O'Brien"}) {
        QueryNext(tag);
        wnd.SendMessage(WM_COMMAND, MAKEWPARAM(CHMIHistoryChartWnd::IDC_QUERY, BN_CLICKED), 0);
        Settle();
        // (the second curve is drawn over the first where the two agree)
        if (sampled == 0)
            std::tie(sampled, onCurve) = SampleFirstCurve(*wnd.GetGraph());
    }
    ASSERT_EQ(wnd.GetGraph()->GetSeries().size(), 2u);
    EXPECT_EQ(wnd.GetGraph()->GetSeries()[0].m_points.size(), 20u);
    EXPECT_GT(sampled, 5);
    EXPECT_EQ(onCurve, sampled) << "the first query's curve is drawn where its points say";
    Grab(wnd).save(OutputPath("history-chart-window") + ".png");
    for (int i = 0; i < 2; ++i)
        wnd.SendMessage(WM_COMMAND, MAKEWPARAM(CHMIHistoryChartWnd::IDC_LINEAR, BN_CLICKED), 0);
    EXPECT_FALSE(wnd.IsLinear());
    EXPECT_EQ(wnd.GetGraph()->GetLineMode(), CGraph::LineModePolynomial);

    const QString printDir = OutputPath("history-chart-print");
    QDir(printDir).removeRecursively();
    setenv("QUILLMARK_PRINT_DIR", printDir.toLocal8Bit().constData(), 1);
    wnd.SendMessage(WM_COMMAND, MAKEWPARAM(CHMIHistoryChartWnd::IDC_PRINT, BN_CLICKED), 0);
    unsetenv("QUILLMARK_PRINT_DIR");
    EXPECT_TRUE(QFile::exists(QDir(printDir).filePath("Graph2D.pdf")));

    wnd.SendMessage(WM_COMMAND, MAKEWPARAM(CHMIHistoryChartWnd::IDC_DELETE_ALL, BN_CLICKED), 0);
    EXPECT_TRUE(wnd.GetGraph()->GetSeries().empty());

    // Tab: query -> graph -> print
    wnd.GetControl(3)->SetFocus();
    MSG msg{};
    msg.message = WM_KEYDOWN;
    msg.wParam = VK_TAB;
    EXPECT_TRUE(wnd.PreTranslateMessage(&msg));
    EXPECT_EQ(CWnd::GetFocus(), wnd.GetControl(4));
    EXPECT_TRUE(wnd.PreTranslateMessage(&msg));
    EXPECT_EQ(CWnd::GetFocus(), wnd.GetControl(0));
    wnd.DestroyWindow();
    parent.DestroyWindow();
}

} // namespace
