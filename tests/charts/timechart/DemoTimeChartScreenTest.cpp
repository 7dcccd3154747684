// The demo's Time chart screen as the demo builder wrote it: loaded from examples/ through the
// screen model, its chart drawn from the file alone (series, band, reference line and the
// stored measuring box) and written to a PNG; then the screen opened as the player opens it, in
// a frame window and as a popup, each drawing its chart on the page.
#include "TimeChartSupport.h"

#include "app/Quillmark.h"
#include "platform/gdiplus/SysColors.h"
#include "platform/sys/Paths.h"
#include "platform/win/ModalLoop.h"
#include "platform/win/WinDefs.h"
#include "screens/ExtDataModel.h"
#include "screens/FrameScreenHost.h"
#include "screens/HMIChildDlg.h"
#include "screens/QuillmarkDoc.h"
#include "screens/QuillmarkView.h"
#include "screens/YJVView.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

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
    EXPECT_TRUE(chart->IsFlat()) << "stored flat, as a new shape is: its flat drawing shows the chart too";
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

namespace {

class QuietHost : public CFrameScreenHost {
public:
    int MessageBox(const CString& text, UINT) override
    {
        messages.push_back(text);
        return IDOK;
    }
    std::vector<CString> messages;
};

// A program folder holding the demo's time-chart screen as shipped, with the main frame up
struct ChartProject {
    ChartProject()
    {
        SetProgramFolder(dir.path());
        QDir(dir.path()).mkpath("YjgFiles");
        QFile::copy(QM_SOURCE_DIR "/examples/demo/YjgFiles/timechart.yjg", dir.filePath("YjgFiles/timechart.yjg"));
        QmSetScreenSizeForTesting(1600, 1000);
        CWorkSpaceObj* ws = app.m_pWorkSpace;
        ws->m_bWithFullScreen = 0;
        ws->m_bTitleBar = 1;
        ws->m_bWithMenu = 1;
        ws->m_nTimer = 100000;
        app.m_strProjectFile = "Test.qmp";
        ws->strMainApp = "timechart.yjg";
        EXPECT_TRUE(host.CreateMainFrame(app));
        app.SetScreenHost(&host);
    }
    ~ChartProject()
    {
        win::ClearModalCallbacks();
        host.DestroyMainFrame();
        app.SetScreenHost(nullptr);
        QmSetScreenSizeForTesting(0, 0);
        QCoreApplication::processEvents();
    }
    CString Path() const { return FromNativePath(dir.filePath("YjgFiles/timechart.yjg")); }

    QTemporaryDir dir;
    CQuillmarkApp app;
    QuietHost host;
};

int CountColour(const QImage& img, COLORREF cr)
{
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            n += At(img, x, y) == cr;
    return n;
}

// What the demo's chart draws on its page: the high-flow band, the two series in their palette
// colours, and the axes' labels left of and under the plot
void ExpectTheChart(const QImage& img, const char* where)
{
    EXPECT_GT(CountColour(img, RGB(255, 226, 214)), 5000) << where << ": the high-flow band";
    EXPECT_GT(CountColour(img, CHMITimeChartShape::kPalette[1]), 100) << where << ": the pressure series";
    EXPECT_GT(CountColour(img, RGB(241, 239, 244)), 50000) << where << ": the plot's background";
    int labels = 0;
    for (int y = 60; y < 440; ++y)
        for (int x = 22; x < 70; ++x)
            labels += At(img, x, y) != At(img, 22, 60);
    EXPECT_GT(labels, 100) << where << ": the flow axis's labels";
}

}  // namespace

// The screen itself, as a frame window and as a popup, draws the chart from its file: not an
// empty box, whether the chart was stored flat or not
TEST(DemoTimeChartScreen, DrawsItsChartInAFrameWindowAndInAPopup)
{
    ChartProject p;
    ASSERT_TRUE(p.host.OpenScreen(p.Path()));
    ASSERT_FALSE(p.host.GetDocuments().empty());
    CQuillmarkView* v = p.host.GetDocuments().back()->GetRuntimeView();
    ASSERT_NE(v, nullptr);
    const QImage framed = v->RenderPage();
    framed.save(QString(QM_TEST_OUTPUT_DIR) + "/timechart-screen-frame.png");
    ExpectTheChart(framed, "frame window");

    bool shown = false;
    win::OnNextModal([&](CWnd* w) {
        auto* dlg = dynamic_cast<CHMIChildDlg*>(w);
        ASSERT_NE(dlg, nullptr);
        shown = true;
        const QImage popup = dlg->m_pView->RenderPage();
        popup.save(QString(QM_TEST_OUTPUT_DIR) + "/timechart-screen-popup.png");
        ExpectTheChart(popup, "popup");
        dlg->ClosePopup();
    });
    v->ShowPopupScreen(p.Path(), "Time chart", CSize(900, 480));
    EXPECT_TRUE(shown);
    EXPECT_TRUE(p.host.messages.empty());
}
