// The push chart, the CPU-load chart and the plot chart: the push chart's clamping, visible
// points, trimming and grid phase, its 44 stored bytes and lines rebuilt from the series text,
// the factory's sample, the CPU chart's timer rules, the plot mapping; each rendered offscreen
// from the fixture project's variables and sampled at pixels; and a screen with every trend
// chart saved and loaded byte for byte.
#include "ModelBytes.h"
#include "TrendSupport.h"

#include "charts/HMIPlotChartShape.h"
#include "charts/HMIPoltChartWnd.h"
#include "charts/MyPushChartShape.h"
#include "charts/MyRealTimeChartShape.h"
#include "charts/QZCpuUsageShape.h"
#include "korvane/QZShapeKinds.h"
#include "platform/base/Rand.h"
#include "platform/gdiplus/CDC.h"

#include <QPainter>

#include <cstring>

using namespace trend_test;

namespace {

std::vector<int> Values(CPushChartLine* l)
{
    return l ? std::vector<int>(l->m_listValues.begin(), l->m_listValues.end()) : std::vector<int>{};
}

QImage Draw(CQZDrawShape& s, int w, int h)
{
    QImage img(w, h, QImage::Format_ARGB32);
    img.fill(Qt::white);
    CDC dc(&img);
    s.OnDraw3d(&dc);
    return img;
}

} // namespace

TEST(PushChart, ClampsTruncatesAndAlignsItsLines)
{
    TrendApp a;
    CMyPushChartShape chart;
    chart.Create(QZPRect(0, 0, 420, 300), "");
    chart.PutPropStringValue(CMyPushChartShape::P_ID_SERIES_DATA,
                             "00FF00,0,1,a,Ramp@FF0000,0,1,four fields@0000FF,0,1,c,Wave");
    // Lines come from the text at load; a four-field item adds no line and takes no index
    const auto bytes = [&] {
        CQZDataModel m;
        m.InsertShape(new CMyPushChartShape(chart));
        auto* s = static_cast<CMyPushChartShape*>(m.GetShapeAt(0));
        s->PutPropStringValue(CMyPushChartShape::P_ID_SERIES_DATA,
                              "00FF00,0,1,a,Ramp@FF0000,0,1,four fields@0000FF,0,1,c,Wave");
        return kvtest::SaveModel(m);
    }();
    CQZDataModel loaded;
    kvtest::LoadModel(loaded, bytes);
    auto* s = static_cast<CMyPushChartShape*>(loaded.GetShapeAt(0));
    ASSERT_EQ(s->GetLineCount(), 2);
    EXPECT_EQ(s->GetTagNames(), (CStringArray{"ramp", "wave"}));
    EXPECT_EQ(s->GetLineAt(1)->m_nIndex, 1);
    EXPECT_EQ(s->GetLineAt(1)->m_crColor, RGB(0, 0, 255));
    BOOL bound = FALSE;
    s->GetPropBoolValue(bound, P_ID_VALUE_BOUND);
    EXPECT_TRUE(bound);

    struct {
        double value;
        int stored;
    } pushes[] = {{150, 100}, {-10, 0}, {12.9, 12}, {-0.7, 0}, {55, 55}};
    for (const auto& p : pushes) {
        TrendApp::Set(a.ramp, p.value);
        s->RefreshFromTags();
        EXPECT_EQ(s->GetLineAt(0)->m_listValues.back(), p.stored) << p.value;
    }
    EXPECT_FALSE(s->AddValue(5, 7)) << "no line has index 7";
    // The wave got no value (0 each time): both lines hold five samples; a short line is
    // padded with its last sample at drawing
    s->GetLineAt(1)->m_listValues.erase(s->GetLineAt(1)->m_listValues.begin() + 2,
                                        s->GetLineAt(1)->m_listValues.end());
    TrendApp::Set(a.wave, 0);
    ASSERT_EQ(s->GetLineAt(1)->m_listValues.size(), 2u);
    s->SetStep(1000);  // one visible point: nothing is trimmed away here but the padding shows
    s->SetStep(80);
    const QImage img = Draw(*s, 440, 320);
    EXPECT_EQ(s->m_nVisiblePoints, 6) << "(420 - axis - 20) / 80 rounded up, plus one";
    EXPECT_EQ(Values(s->GetLineAt(1)).size(), 5u);
    EXPECT_EQ(Values(s->GetLineAt(0)), (std::vector<int>{100, 0, 12, 0, 55}));
}

TEST(PushChart, VisiblePointsAndGridPhase)
{
    struct {
        int width, step, visible;
    } widths[] = {{400, 80, 6}, {100, 80, 2}, {20, 80, 1}, {400, 30, 14}};
    for (const auto& c : widths) {
        CMyPushChartShape s;
        s.m_bShowAxis = FALSE;  // the plotting area is the whole rectangle
        s.Create(QZPRect(0, 0, c.width, 200), "");
        s.SetStep(c.step);
        s.AddLine(0, RGB(0, 0, 0), 1);
        for (int k = 0; k < 20; ++k)
            s.AddValue(k, 0);
        Draw(s, 420, 220);
        EXPECT_EQ(s.m_nVisiblePoints, c.visible) << c.width << " " << c.step;
        EXPECT_EQ(int(s.GetLineAt(0)->m_listValues.size()), c.visible - 1);
    }
    struct {
        int step;
        std::vector<int> phases;
    } phases[] = {{80, {0, 0, 0}}, {30, {-10, 0, -10}}};
    for (const auto& c : phases) {
        CMyPushChartShape s;
        s.m_bShowAxis = FALSE;
        s.Create(QZPRect(0, 0, 400, 200), "");
        s.SetStep(c.step);
        s.AddLine(0, RGB(0, 0, 0), 1);
        Draw(s, 420, 220);
        for (int k = 0; k < s.m_nVisiblePoints - 1; ++k)
            s.AddValue(k, 0);
        std::vector<int> got;
        for (int k = 0; k < 3; ++k) {
            s.AddValue(50, 0);
            s.AdvanceChart();
            got.push_back(s.m_nGridPhase);
            Draw(s, 420, 220);
        }
        EXPECT_EQ(got, c.phases) << c.step;
    }
}

TEST(PushChart, FactorySampleCopyAndStoredForm)
{
    const CQZShapeKind* kind = QZFindShapeKind(8013);
    ASSERT_NE(kind, nullptr);
    EXPECT_EQ(kind->nDefaultWidth, 500);
    EXPECT_EQ(kind->nDefaultHeight, 320);
    std::unique_ptr<CQZDrawShape> made(kind->pfnMake());
    kind->pfnSample(made.get());
    auto* s = static_cast<CMyPushChartShape*>(made.get());
    ASSERT_EQ(s->GetLineCount(), 2);
    EXPECT_EQ(s->GetLineAt(0)->m_crColor, RGB(0, 255, 0));
    EXPECT_EQ(s->GetLineAt(1)->m_crColor, RGB(255, 255, 0));
    EXPECT_EQ(Values(s->GetLineAt(0)), (std::vector<int>{0, 10, 2, 0}));
    EXPECT_EQ(Values(s->GetLineAt(1)), (std::vector<int>{20, 10, 40, 5}));
    std::unique_ptr<CQZDrawShape> copy(s->Copy());
    EXPECT_EQ(static_cast<CMyPushChartShape*>(copy.get())->GetLineCount(), 0) << "a copy has no lines";

    // The shape's own part closes its record: 44 bytes in their order
    CMyPushChartShape push;
    push.Create(QZPRect(0, 0, 500, 320), "");
    push.SetMin(-20);
    push.m_nSecondsPerStep = 7;
    CMemFile mem;
    {
        CArchive ar(&mem, CArchive::store);
        push.Serialize(ar);
        ar.Close();
    }
    const std::vector<BYTE> bytes = mem.Detach();
    ASSERT_GE(bytes.size(), 44u);
    const BYTE* p = bytes.data() + bytes.size() - 44;
    auto i32 = [&](int at) { int v; std::memcpy(&v, p + at, 4); return v; };
    double grid = 0;
    std::memcpy(&grid, p + 28, 8);
    EXPECT_EQ((std::vector<int>{i32(0), i32(4), i32(8), i32(12), i32(16), i32(20), i32(24), i32(36), i32(40)}),
              (std::vector<int>{1, 1, -1, 100, -20, 20, 20, 1, 7}));
    EXPECT_EQ(grid, 50.0);
}

TEST(CpuChart, TimerRulesAndItsValues)
{
    TrendApp a;
    TrendScreen s;
    CQZCpuUsageShape fresh;
    ASSERT_EQ(fresh.GetLineCount(), 2);
    EXPECT_EQ(fresh.GetLineAt(0)->m_crColor, RGB(0, 255, 0));
    EXPECT_EQ(fresh.GetLineAt(1)->m_crColor, RGB(255, 255, 0));
    EXPECT_EQ(fresh.GetLineAt(0)->m_nWidth, 1);
    EXPECT_TRUE(fresh.GetLineAt(0)->m_listValues.empty());

    struct {
        QZPRect rc;
        BOOL animate;
        bool timer;
    } cases[] = {
        {QZPRect(0, 0, 300, 200), TRUE, true},
        {QZPRect(0, 0, 300, 200), FALSE, false},
        {QZPRect(0, 0, 300, 17), TRUE, false},
        {QZPRect(0, 0, 18, 18), TRUE, true},
    };
    for (const auto& c : cases) {
        auto* cpu = new CQZCpuUsageShape;
        cpu->Create(c.rc, "");
        cpu->PutPropBoolValue(P_ID_ANIMATE_ON, c.animate);
        s.model.InsertShape(cpu);
        Draw(*cpu, 320, 220);
        EXPECT_EQ(cpu->GetTimerId() > 0, c.timer) << c.rc.Width() << "x" << c.rc.Height() << " " << c.animate;
        if (c.timer) {
            // Shrunk below the size it loses the timer at the next drawing
            cpu->ScaleShape(cpu->GetDrawRect(), QZPRect(0, 0, 10, 10));
            Draw(*cpu, 320, 220);
            EXPECT_EQ(cpu->GetTimerId(), -1);
        }
        s.model.RemoveShape(cpu);  // (and releases it)
    }

    // The timer pushes the C run-time's rand: 18000 and more gives 100 on line 0
    crt_srand(7);
    std::vector<int> expectA, expectB;
    for (int k = 0; k < 6; ++k) {
        const int r1 = crt_rand(), r2 = crt_rand();
        expectA.push_back(std::min(100, int(r1 * 10.0 / 2000 + 10)));
        expectB.push_back(int(r2 * 10.0 / 4000 + 10));
    }
    crt_srand(7);
    auto* cpu = new CQZCpuUsageShape;
    cpu->Create(QZPRect(0, 0, 400, 200), "");
    cpu->PutPropBoolValue(P_ID_ANIMATE_ON, TRUE);
    s.model.InsertShape(cpu);
    Draw(*cpu, 420, 220);
    ASSERT_GT(cpu->GetTimerId(), 0);
    for (int k = 0; k < 6; ++k)
        cpu->OnTimer(UINT(cpu->GetTimerId()));
    EXPECT_EQ(Values(cpu->GetLineAt(0)), expectA);
    EXPECT_EQ(Values(cpu->GetLineAt(1)), expectB);
    const QImage img = Draw(*cpu, 420, 220);
    img.save(OutputPng("cpu_chart"));
    EXPECT_GT(CountNear(img, QRect(0, 0, 420, 220), qRgb(255, 255, 0), 40), 20) << "the yellow line";
    EXPECT_GE(cpu->QueryCpuLoad(), 0.0);
    cpu->SetParentWnd(nullptr);
    EXPECT_EQ(cpu->GetTimerId(), -1) << "detached: the timer goes";
}

// The time labels come from the clock at drawing time, a step of seconds apart, whatever the
// samples: a value that stands still and a CPU-load chart that nothing feeds show them too
TEST(PushChart, TimeLabelsAreTheClockLessTheirStepsWhateverTheSamples)
{
    TrendApp a;
    ManualClock clock(std::chrono::system_clock::from_time_t(1798538400));
    ScopedClock use(clock);
    const COleDateTime now = COleDateTime::GetCurrentTime();
    auto before = [&now](int seconds) { return (now - COleDateTimeSpan(0, 0, 0, seconds)).Format("%H:%M:%S"); };
    CMyPushChartShape chart;
    chart.AddLine(0, RGB(0, 255, 0), 1);
    for (int k = 0; k < 4; ++k)
        chart.AddValue(42, 0);  // the same value four times
    const struct {
        int n, j, seconds;
    } cases[] = {{6, 5, 0}, {6, 4, 2}, {6, 0, 10}, {1, 0, 0}, {3, 3, -2}};
    for (const auto& c : cases)
        EXPECT_EQ(chart.FormatTimeLabel(c.n, c.j), before(c.seconds)) << c.n << " " << c.j;
    EXPECT_NE(chart.FormatTimeLabel(6, 4), chart.FormatTimeLabel(6, 5)) << "four labels of four times";
    clock.Advance(std::chrono::milliseconds(7000));
    EXPECT_EQ(chart.FormatTimeLabel(6, 5), before(-7)) << "the clock now, not a sample's time";

    CQZCpuUsageShape idle;
    idle.Create(QZPRect(0, 0, 400, 200), "");
    idle.SetFontColor(RGB(0, 0, 200));
    const QImage img = Draw(idle, 420, 220);
    img.save(OutputPng("cpu_chart_idle"));
    // The labels' band under the plot: text in the font colour, one label per step
    EXPECT_GT(CountNear(img, QRect(40, 180, 360, 20), qRgb(0, 0, 200), 60), 60) << "time labels without samples";
}

TEST(PlotChart, MapsValuesAndSweeps)
{
    TrendApp a;
    TrendScreen s;
    auto* shape = new CHMIPlotChartShape;
    shape->Create(QZPRect(10, 10, 410, 276), "");
    shape->PutPropStringValue(CHMIPlotChartShape::P_ID_SERIES_DATA, "FFFF00,0,100,Ramp,Ramp@00FFFF,0,100,Wave,Wave");
    s.model.InsertShape(shape);
    CHMIPoltChartWnd* wnd = shape->GetPlotWnd();
    ASSERT_NE(wnd, nullptr);
    EXPECT_FALSE(wnd->IsWindowEnabled());
    BOOL bound = FALSE;
    shape->GetPropBoolValue(bound, P_ID_VALUE_BOUND);
    EXPECT_TRUE(bound);
    ASSERT_EQ(wnd->GetSeries().size(), 2u);
    // A plot 250 pixels tall: 0..100 maps 50 to 125 below the plot's top; 0..1000 in 300
    // pixels keeps its points apart
    struct {
        int height, ymin, ymax;
        double value, below;
    } maps[] = {{250, 0, 100, 50, 125}, {250, 0, 100, 150, -125}, {300, 0, 1000, 500, 150}, {300, 0, 1000, 250, 225}};
    for (const auto& m : maps) {
        wnd->m_nPlotHeight = m.height;
        wnd->m_nYMin = m.ymin;
        wnd->m_nYMax = m.ymax;
        EXPECT_DOUBLE_EQ(wnd->YOf(m.value) - wnd->m_nPlotTop, m.below) << m.ymax << " " << m.value;
        EXPECT_DOUBLE_EQ(wnd->ValueOfY(wnd->YOf(m.value)), m.value);
    }
    wnd->m_nYMin = 0;
    wnd->m_nYMax = 100;
    // A sweep: one point per series per data change, the cursor 20 pixels on each time
    for (int k = 0; k < 12; ++k) {
        TrendApp::Set(a.ramp, k * 8);
        TrendApp::Set(a.wave, 50 + 40 * std::sin(k / 2.0));
        shape->UpdatePlotData();
    }
    EXPECT_EQ(wnd->m_nCursorX, 240);
    EXPECT_EQ(wnd->GetSeries().front().m_listPoints.size(), 12u);
    EXPECT_EQ(wnd->GetSeries().front().m_listPoints.front().x, 0) << "the first point stays where it was taken";
    const QImage img = Grab(*wnd);
    img.save(OutputPng("plot_chart"));
    EXPECT_GT(CountNear(img, QRect(0, 16, 240, 250), qRgb(255, 255, 0), 60), 20) << "the ramp";
    EXPECT_GT(CountNear(img, QRect(0, 16, 240, 250), qRgb(0, 255, 255), 60), 20) << "the wave";
    EXPECT_EQ(CountNear(img, QRect(260, 20, 130, 200), qRgb(255, 255, 0), 60), 0) << "nothing right of the cursor";
    // Past the right edge the next sample starts the sweep over
    for (int k = 0; k < 10; ++k)
        shape->UpdatePlotData();
    EXPECT_LE(wnd->GetSeries().front().m_listPoints.size(), size_t(400 / 20 + 1));
    // A series beyond those made is ignored; the text read again numbers from 0
    wnd->AddValue(5, 9);
    shape->PutPropStringValue(CHMIPlotChartShape::P_ID_SERIES_DATA, "FF00FF,0,1,x,Level");
    shape->OnPropertyChange(CHMIPlotChartShape::P_ID_SERIES_DATA);
    ASSERT_EQ(wnd->GetSeries().size(), 1u);
    EXPECT_EQ(wnd->GetSeries().front().m_nNumber, 0);
}

TEST(TrendScreen, EveryTrendChartRoundTrips)
{
    TrendApp a;
    CQZDataModel m;
    auto add = [&](CQZDrawShape* sh, const QZPRect& rc) {
        sh->Create(rc, "");
        sh->PutPropStringValue(2128, "FF0000,0,100,Ramp,Ramp");
        // (as a saved screen has it: the push charts mark themselves bound when they load)
        sh->PutPropBoolValue(P_ID_VALUE_BOUND, TRUE);
        m.InsertShape(sh);
    };
    add(new CMyRealTimeChartShape, QZPRect(0, 0, 400, 300));
    add(new CMyPushChartShape, QZPRect(400, 0, 900, 320));
    add(new CQZCpuUsageShape, QZPRect(0, 320, 500, 640));
    add(new CHMIPlotChartShape, QZPRect(500, 320, 900, 600));
    const auto bytes = kvtest::SaveModel(m);
    CQZDataModel loaded;
    kvtest::LoadModel(loaded, bytes);
    ASSERT_EQ(loaded.GetCompsCount(), 4);
    const UINT types[] = {631, 8013, 8007, 632};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(loaded.GetShapeAt(i)->GetType(), types[i]);
    EXPECT_EQ(static_cast<CMyPushChartShape*>(loaded.GetShapeAt(1))->GetLineCount(), 1) << "lines from the text";
    EXPECT_EQ(static_cast<CQZCpuUsageShape*>(loaded.GetShapeAt(2))->GetLineCount(), 1)
        << "the text's line: no default lines";
    EXPECT_EQ(kvtest::SaveModel(loaded), bytes);
}
