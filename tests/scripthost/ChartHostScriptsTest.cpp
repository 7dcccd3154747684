// The hosts of the XY plot and of the real-time chart (with the event list and the alarm table
// it also serves) driven by real JScript and VBScript on a real run-time view whose screen
// (from a file) made each shape's window: one table of scripts, each in both languages, that
// must leave the graphs, the chart and the variables x, y and z in the same state; the chart's
// sampling between scripts comes from the view's own refresh passes. Printing goes to PDF
// (the print dialog takes its default answer), and the pages are read back with poppler.
#include "charts/HMIGraphCtrl.h"
#include "charts/HMINewPlotShape.h"
#include "charts/MyRealTimeChartShape.h"
#include "charts/QZRealTimeWnd.h"
#include "charts/RealTimeChart.h"
#include "korvane/QZRectShape.h"
#include "lists/HMIAlarmListCtrl.h"
#include "lists/shape/HMIAlarmListShape.h"
#include "platform/base/Clock.h"
#include "platform/win/HeaderCtrl.h"
#include "shapes/controls/HMIGridList.h"
#include "shapes/controls/MyListCtrlShape.h"

#include "HostScriptFixture.h"

#include <QDir>
#include <QImage>
#include <QProcess>

#include <cmath>
#include <cstdlib>
#include <functional>

namespace {

constexpr const char* kTrendSeries = "FF0000,0,100,Level,x";

using hosttest::Place;

void BuildScreen(CExtDataModel& m)
{
    Place<CHMINewPlotShape>(m, QZPRect(0, 0, 190, 200), "Plot", "plot");
    Place<CMyRealTimeChartShape>(m, QZPRect(195, 0, 300, 100), "Trend", "trend")
        ->PutPropStringValue(CMyRealTimeChartShape::P_ID_SERIES_DATA, kTrendSeries);
    Place<CMyListCtrlShape>(m, QZPRect(195, 105, 245, 200), "Events", "events");
    Place<CHMIAlarmListShape>(m, QZPRect(250, 105, 300, 150), "Alarms", "alarms");
    Place<CQZRectShape>(m, QZPRect(250, 155, 300, 200), "Tank", "tank");
}

using hosttest::Key;

CHMIGraphCtrl* Graph(CQuillmarkView* v)
{
    auto* s = Key<CHMINewPlotShape>(v, "plot");
    return s ? s->GetGraphCtrl() : nullptr;
}

CMyRealTimeChartShape* Trend(CQuillmarkView* v) { return Key<CMyRealTimeChartShape>(v, "trend"); }

// The samples the trend's first line holds
int Samples(CQuillmarkView* v)
{
    CQZRealTimeWnd* w = Trend(v)->GetChartWnd();
    return w && w->GetChart(0) ? w->GetChart(0)->m_nCount : -1;
}

// The view's refresh passes, each in its own turn of the event loop (the chart takes one
// sample per turn)
void Refresh(CQuillmarkView* v, int times)
{
    for (int i = 0; i < times; ++i) {
        v->RefreshFromData();
        QCoreApplication::processEvents();
    }
}

QString Names(const CHMIGraphCtrl* g)
{
    QStringList out;
    for (const CHMIGraphElement* e : g->GetElements())
        out << QString::fromLatin1(e->m_strName.GetString()) + "/" + QString::number(e->m_lstPoints.size());
    return out.join(',');
}

std::vector<double> DataRange(const CHMIGraphCtrl* g)
{
    double r[4];
    g->GetDataRange(r[0], r[1], r[2], r[3]);
    return {r[0], r[1], r[2], r[3]};
}

std::vector<double> DisplayRange(const CHMIGraphCtrl* g)
{
    double r[4];
    g->GetDisplayRange(r[0], r[1], r[2], r[3]);
    return {r[0], r[1], r[2], r[3]};
}

int CountColour(const QImage& img, QRgb want)
{
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            n += (img.pixel(x, y) & 0xFFFFFF) == (want & 0xFFFFFF);
    return n;
}

void SaveImage(const QImage& img, const char* name)
{
    QDir().mkpath(QM_TEST_OUTPUT_DIR);
    img.save(QString(QM_TEST_OUTPUT_DIR "/") + name);
}

using hosttest::Runner;
using Case = hosttest::RunnerCase;

const Case kCases[] = {
    // Three elements, the second deleted: the current one stays the same element, the next new
    // one counts the elements present (a second Element-2); indexes outside the list change
    // nothing and raise no box
    {"XYElementsAndTheCurrentOne",
     "plot.ClearGraph(); plot.AddElement(); plot.AddElement(); plot.DeleteElement(1); plot.AddElement();\n"
     "plot.SetElementName('Flow'); plot.DeleteElement(-1); plot.DeleteElement(3); plot.DeleteElement(0);\n"
     "plot.SetElementLineColor(255); plot.SetElementName('Flow 2'); x.Value = 1;",
     "plot.ClearGraph : plot.AddElement : plot.AddElement : plot.DeleteElement 1 : plot.AddElement\n"
     "plot.SetElementName \"Flow\" : plot.DeleteElement -1 : plot.DeleteElement 3 : plot.DeleteElement 0\n"
     "plot.SetElementLineColor 255 : plot.SetElementName \"Flow 2\" : x.Value = 1",
     1, 0, 0,
     [](CQuillmarkView* v, const Runner&) {
         const CHMIGraphCtrl* g = Graph(v);
         EXPECT_EQ(Names(g), "Element-2/0,Flow 2/0");
         EXPECT_EQ(g->GetCurrentElementIndex(), 1);
         EXPECT_EQ(g->GetElement(1)->m_crLine, COLORREF(255));
     }},
    // With element 2 current, deleting 2 makes 1 current; the only element deleted leaves a
    // fresh Element-0 without data, which a name right after a clear renames
    {"XYDeletingTheCurrentAndTheOnlyElement",
     "plot.ClearGraph(); plot.AddElement(); plot.AddElement(); plot.DeleteElement(2); plot.SetElementName('One');\n"
     "plot.ClearGraph(); plot.SetElementName('Cleared'); x.Value = 1; plot.PlotY(3, 0); plot.DeleteElement(0); plot.SetElementName('Fresh');",
     "plot.ClearGraph : plot.AddElement : plot.AddElement : plot.DeleteElement 2 : plot.SetElementName \"One\"\n"
     "plot.ClearGraph : plot.SetElementName \"Cleared\" : x.Value = 1 : plot.PlotY 3, 0 : plot.DeleteElement 0 : plot.SetElementName \"Fresh\"",
     1, 0, 0,
     [](CQuillmarkView* v, const Runner& run) {
         const CHMIGraphCtrl* g = Graph(v);
         EXPECT_EQ(Names(g), "Fresh/0");
         EXPECT_FALSE(g->HasData());
         run("plot.ClearGraph(); plot.AddElement(); plot.AddElement(); plot.DeleteElement(2); plot.SetElementName('One');",
             "plot.ClearGraph : plot.AddElement : plot.AddElement : plot.DeleteElement 2 : plot.SetElementName \"One\"");
         EXPECT_EQ(Names(g), "Element-0/0,One/0");
     }},
    // PlotY counts x from the element's own points and widens without rounding; PlotXY rounds
    // and widens even for a missing element; PlotY into one does nothing at all; ranges that
    // are empty or reversed are refused as a whole
    {"XYPointsAndRanges",
     "plot.ClearGraph(); plot.PlotY(4.5, 0); plot.PlotY(6.2, 0); plot.PlotY(5, 0); plot.PlotY(9, 3);\n"
     "plot.PlotXY(2.5, -1.5, 0); plot.PlotXY(10.2, 30.7, 5); plot.SetRange(0, 0, 0, 10); plot.SetRange(5, 1, 0, 10);\n"
     "plot.SetRange(-1, 12, -5, 40); plot.SetAxisColor(16711680); plot.SetGridColor(65280); plot.SetShowGrid(true);\n"
     "plot.SetElementLineColor(65535); y.Value = 2;",
     "plot.ClearGraph : plot.PlotY 4.5, 0 : plot.PlotY 6.2, 0 : plot.PlotY 5, 0 : plot.PlotY 9, 3\n"
     "plot.PlotXY 2.5, -1.5, 0 : plot.PlotXY 10.2, 30.7, 5 : plot.SetRange 0, 0, 0, 10 : plot.SetRange 5, 1, 0, 10\n"
     "plot.SetRange -1, 12, -5, 40 : plot.SetAxisColor 16711680 : plot.SetGridColor 65280 : plot.SetShowGrid True\n"
     "plot.SetElementLineColor 65535 : y.Value = 2",
     0, 2, 0,
     [](CQuillmarkView* v, const Runner&) {
         CHMIGraphCtrl* g = Graph(v);
         ASSERT_EQ(g->GetNumElements(), 1);
         const auto& pts = g->GetElement(0)->m_lstPoints;
         ASSERT_EQ(pts.size(), 4u);
         const double want[4][2] = {{0, 4.5}, {1, 6.2}, {2, 5}, {2.5, -1.5}};
         for (size_t i = 0; i < 4; ++i) {
             EXPECT_EQ(pts[i].m_dX, want[i][0]) << i;
             EXPECT_EQ(pts[i].m_dY, want[i][1]) << i;
         }
         EXPECT_EQ(DataRange(g), (std::vector<double>{0, 11, -2, 31}));
         EXPECT_EQ(DisplayRange(g), (std::vector<double>{-1, 12, -5, 40}));
         EXPECT_EQ(g->m_crAxisLine, COLORREF(0xFF0000));
         EXPECT_TRUE(g->m_bGridLines);
         // The grid in green and the yellow line on the black plot area
         const QImage img = g->RenderImage().convertToFormat(QImage::Format_RGB32);
         SaveImage(img, "host_xy_plot.png");
         EXPECT_GT(CountColour(img, qRgb(0, 255, 0)), 50);
         EXPECT_GT(CountColour(img, qRgb(255, 255, 0)), 20);
     }},
    // Paused twice, the refreshes add nothing; one restart and they sample again. The lists
    // that share the host are no charts: pausing and rebuilding them does nothing.
    {"TrendPausedTwiceRunsAfterOneRestart",
     "trend.RealTimeChartStop(); trend.RealTimeChartStop(); events.RealTimeChartStop(); alarms.RebuildRealTimeChart('0000FF,0,1,A,y');\n"
     "alarms.RealTimeChartRestart(); x.Value = 40;",
     "trend.RealTimeChartStop : trend.RealTimeChartStop : events.RealTimeChartStop : alarms.RebuildRealTimeChart \"0000FF,0,1,A,y\"\n"
     "alarms.RealTimeChartRestart : x.Value = 40",
     40, 0, 0,
     [](CQuillmarkView* v, const Runner& run) {
         const int before = Samples(v);
         Refresh(v, 3);
         EXPECT_EQ(Samples(v), before) << "paused";
         run("trend.RealTimeChartRestart();", "trend.RealTimeChartRestart");
         Refresh(v, 2);
         EXPECT_EQ(Samples(v), before + 2);
         const CRealTimeLine* line = Trend(v)->GetChartWnd()->GetChart(0)->GetLine(0);
         ASSERT_NE(line, nullptr);
         EXPECT_EQ(line->m_data[size_t(Samples(v) - 1)], 40);
     }},
    // A paused chart rebuilt from a script's text stays paused; once running it samples the
    // text's variable, and the shape's own series text is as it was
    {"TrendRebuiltWhilePaused",
     "trend.RealTimeChartStop(); trend.RebuildRealTimeChart('0000FF,0,50,Other,y'); x.Value = 10; y.Value = 33;",
     "trend.RealTimeChartStop : trend.RebuildRealTimeChart \"0000FF,0,50,Other,y\" : x.Value = 10 : y.Value = 33",
     10, 33, 0,
     [](CQuillmarkView* v, const Runner& run) {
         CQZRealTimeWnd* w = Trend(v)->GetChartWnd();
         ASSERT_EQ(w->GetVariableNames().size(), 1u);
         EXPECT_EQ(w->GetVariableNames()[0], CString("y"));
         const int before = Samples(v);
         Refresh(v, 2);
         EXPECT_EQ(Samples(v), before) << "still paused";
         EXPECT_TRUE(Trend(v)->m_bPauseRefresh);
         run("trend.RealTimeChartRestart();", "trend.RealTimeChartRestart");
         Refresh(v, 1);
         ASSERT_EQ(Samples(v), before + 1);
         EXPECT_EQ(w->GetChart(0)->GetLine(0)->m_data[size_t(Samples(v) - 1)], 33);
         CString text;
         Trend(v)->GetPropStringValue(text, CMyRealTimeChartShape::P_ID_SERIES_DATA);
         EXPECT_EQ(text, CString(kTrendSeries));
     }},
};

using ChartHostScripts = hosttest::HostScripts<Case>;

} // namespace

TEST_P(ChartHostScripts, ScriptLeavesTheChartsInTheirState)
{
    RunWithChecks(&BuildScreen, [](CQuillmarkView* v) { return Graph(v) && Trend(v)->GetChartWnd(); });
}

INSTANTIATE_TEST_SUITE_P(Scripts, ChartHostScripts,
                         ::testing::Combine(::testing::ValuesIn(kCases), ::testing::Bool()), hosttest::CaseName());

// RealTimePrint prints whichever of the three the shape is, each as its own document; a
// paused chart prints and stays paused
class ChartHostPrint : public ::testing::TestWithParam<bool>, protected screentest::ScreenScriptFixture {
protected:
    void SetUp() override { SetUpScreens(GetParam()); }
    void TearDown() override
    {
        qunsetenv("QUILLMARK_PRINT_DIR");
        TearDownScreens();
    }
};

TEST_P(ChartHostPrint, EachShapePrintsItsOwnDocument)
{
    const bool vb = GetParam();
    CExtDataModel m;
    BuildScreen(m);
    ManualClock clock;
    ScopedClock use(clock);
    CQuillmarkView* v = Open(m);
    ASSERT_NE(v, nullptr);
    for (int k = 0; k < 30; ++k) {
        SetValue(x, 50 + 40 * std::sin(k / 3.0));
        clock.Advance(std::chrono::milliseconds(1000));
        Refresh(v, 1);
    }
    v->RunShapeScript(1009, "k", nullptr, vb ? "trend.RealTimeChartStop" : "trend.RealTimeChartStop();", FALSE);
    // A row in each list (an empty list prints nothing)
    CListCtrl* lists[] = {Key<CMyListCtrlShape>(v, "events")->GetList(), Key<CHMIAlarmListShape>(v, "alarms")->GetList()};
    for (CListCtrl* l : lists) {
        ASSERT_NE(l, nullptr);
        if (!l->GetHeaderCtrl() || l->GetHeaderCtrl()->GetItemCount() == 0) {
            l->InsertColumn(0, "ID", LVCFMT_LEFT, 40);
            l->InsertColumn(1, "Text", LVCFMT_LEFT, 160);
        }
        l->InsertItem(0, "17");
        l->SetItemText(0, 1, "Pump 3 tripped");
    }
    const struct {
        const char* key;
        const char* document;
        const char* title;
    } prints[] = {
        {"trend", "Graph2D", "History Chart Control"},
        {"events", "Periodical List", "Brackwen Events Report"},
        {"alarms", "Periodical List", "Alarms Report"},
    };
    const QString root = QString(QM_TEST_OUTPUT_DIR "/host-print-") + (vb ? "vb" : "js");
    for (const auto& p : prints) {
        const QString dir = root + "/" + p.key;
        QDir(dir).removeRecursively();
        qputenv("QUILLMARK_PRINT_DIR", dir.toLocal8Bit());
        const CString script = CString(p.key) + (vb ? ".RealTimePrint" : ".RealTimePrint();");
        v->RunShapeScript(1009, "k", nullptr, script, FALSE);
        ASSERT_TRUE(host.messages.empty()) << host.messages.front().GetString();
        const QString pdf = dir + "/" + p.document + ".pdf";
        ASSERT_TRUE(QFile::exists(pdf)) << pdf.toStdString();
        QProcess text;
        text.start("pdftotext", {"-layout", pdf, "-"});
        ASSERT_TRUE(text.waitForFinished(60000));
        const QByteArray words = text.readAllStandardOutput();
        EXPECT_TRUE(words.contains(p.title)) << p.key;
        if (QString(p.key) != "trend")
            EXPECT_TRUE(words.contains("Pump 3 tripped")) << p.key;
        const QString png = dir + "/page";
        QProcess ppm;
        ppm.start("pdftoppm", {"-r", "40", "-png", "-singlefile", pdf, png});
        ASSERT_TRUE(ppm.waitForFinished(60000));
        const QImage img = QImage(png + ".png").convertToFormat(QImage::Format_RGB32);
        ASSERT_FALSE(img.isNull()) << p.key;
        if (QString(p.key) == "trend") {
            // The red trend lands in the upper third of the portrait page
            int red = 0;
            for (int yy = 0; yy < img.height() / 3; ++yy)
                for (int xx = 0; xx < img.width(); ++xx) {
                    const QRgb c = img.pixel(xx, yy);
                    red += qRed(c) > 180 && qGreen(c) < 90 && qBlue(c) < 90;
                }
            EXPECT_GT(red, 20);
        }
    }
    EXPECT_TRUE(Trend(v)->m_bPauseRefresh) << "printing leaves the pause";
}

INSTANTIATE_TEST_SUITE_P(Languages, ChartHostPrint, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "VBScript" : "JScript"); });
