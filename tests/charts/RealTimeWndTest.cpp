// The real-time chart shape and its window on a running screen, fed through the real expression
// evaluation from the fixture project: frames over 35 data changes, the legend, scrolling away
// from the newest samples and back, the shape's script entries, the edge cases of its series,
// its stored form and a print to PDF looked at through pdftoppm.
#include "ModelBytes.h"
#include "TrendSupport.h"

#include "charts/MyRealTimeChartShape.h"
#include "charts/QZRealTimeWnd.h"
#include "charts/HMIChartControls.h"
#include "platform/win/MouseTracking.h"

#include <QDir>
#include <QProcess>
#include <QTest>

#include <cmath>

using namespace trend_test;

namespace {

// Items are separated by @, and each has five comma-separated fields: colour, minimum, maximum,
// description, variable. The first item also carries text up to a $ before its colour; the tests
// still expect a red line in the range 0 to 100 from it.
constexpr const char* kTwoSeries = "ramp$FF0000,0,100,Ramp line,Ramp@0000FF,-50,50,Wave line,Wave";

// Series and chart mode are set before the shape goes into the model, because a later property
// change does not reach the chart window until RebuildChart runs. With single TRUE all series
// share one chart; with FALSE each gets its own. The model owns the shape, so callers must not
// delete the returned pointer.
CMyRealTimeChartShape* AddTrend(TrendScreen& s, const char* series, BOOL single, const QZPRect& rc)
{
    auto* shape = new CMyRealTimeChartShape;
    shape->Create(rc, "trend");
    shape->PutPropStringValue(CMyRealTimeChartShape::P_ID_SERIES_DATA, series);
    shape->PutPropBoolValue(CMyRealTimeChartShape::P_ID_SINGLE_CHART, single);
    s.model.InsertShape(shape);
    return shape;
}

} // namespace

TEST(RealTimeWnd, ThirtyFiveDataChangesScrollTheTrend)
{
    // The order of these locals matters: they are destroyed in reverse, so the screen with its
    // chart window goes first, while the clock and the application still exist. The manual clock
    // is in use before the window is made, so the sample times count from a known start.
    TrendApp a;
    ManualClock clock;
    ScopedClock use(clock);
    TrendScreen s;
    CMyRealTimeChartShape* shape = AddTrend(s, kTwoSeries, FALSE, QZPRect(10, 10, 810, 610));
    CQZRealTimeWnd* wnd = shape->GetChartWnd();
    ASSERT_NE(wnd, nullptr);
    EXPECT_TRUE(wnd->IsWindowEnabled()) << "its history bar and slider take the mouse";
    ASSERT_EQ(wnd->GetChartCount(), 2);
    EXPECT_EQ(wnd->GetChart(0)->m_Scale.ymin, 0);
    EXPECT_EQ(wnd->GetChart(1)->m_Scale.ymin, -50);
    EXPECT_EQ(wnd->GetChart(1)->m_Scale.ymax, 50);

    std::vector<int> sliderPos;
    std::vector<BOOL> sliderOn;
    for (int k = 0; k < 35; ++k) {
        TrendApp::Set(a.ramp, k * 3);
        TrendApp::Set(a.wave, 40 * std::sin(k / 3.0));
        // DataChange also moves the clock on by one second, so change k is stamped k * 1000 ms.
        // Both refreshes fall within one change and must leave a single sample, which the count of
        // 35 checks further down.
        DataChange(clock, [&] {
            shape->RefreshFromTags();
            shape->RefreshFromTags();  // a second refresh path of the same change
        });
        sliderPos.push_back(wnd->GetSlider().GetPos());
        sliderOn.push_back(!(wnd->GetSlider().GetStyle() & WS_DISABLED));
        // The saved pictures are numbered from 1: frames 10, 31 and 35 show the window partly
        // filled, just full and scrolled on.
        if (k == 9 || k == 30 || k == 34) {
            const QImage img = Grab(*wnd);
            img.save(OutputPng(("realtime_frame_" + std::to_string(k + 1)).c_str()));
        }
    }
    // A span of 30 s at one sample a second holds 31 points, at 0 to 30 s. While the span fills,
    // the slider sits on the newest sample and stays disabled, as there is nothing to scroll to
    // yet.
    for (int k = 0; k < 30; ++k) {
        EXPECT_EQ(sliderPos[size_t(k)], k) << "refresh " << k + 1;
        EXPECT_FALSE(sliderOn[size_t(k)]);
    }
    EXPECT_EQ(sliderPos[30], 30);
    EXPECT_TRUE(sliderOn[30]) << "enabled by the 31st refresh";
    EXPECT_EQ(sliderPos[34], 30) << "no longer following";

    CRealTimeChart& ramp = *wnd->GetChart(0);
    EXPECT_EQ(ramp.m_nCount, 35) << "one sample per data change";
    EXPECT_EQ(ramp.TimeAt(34), 34000) << "stamped with the time since the window began";
    EXPECT_EQ(ramp.m_Scale.xmax, 34000) << "live: the window ends at the newest sample";
    // The last value is 34 * 3 = 102, above the series' maximum of 100: the ring keeps what
    // arrived and does not clamp it to the range.
    EXPECT_EQ(ramp.GetLine(0)->m_data[34], 102);

    const QImage img = Grab(*wnd);
    // Red ramp in the upper chart, blue wave in the lower one, both near their right ends
    const CRect p0 = ramp.m_rcPlot, p1 = wnd->GetChart(1)->m_rcPlot;
    // Only the last 60 pixel columns are searched, so a line that stopped short of the newest
    // samples would fail here.
    EXPECT_GT(CountNear(img, QRect(p0.right - 60, p0.top, 60, p0.Height()), qRgb(255, 0, 0), 50), 10);
    EXPECT_GT(CountNear(img, QRect(p1.right - 60, p1.top, 60, p1.Height()), qRgb(0, 0, 255), 50), 10);
    // The two pixels left out on each side keep the plot's border out of the count.
    EXPECT_EQ(CountNear(img, QRect(p0.left + 2, p0.top + 2, p0.Width() - 4, p0.Height() - 4), qRgb(0, 0, 255), 30), 0)
        << "each series in its own chart";
}

TEST(RealTimeWnd, LegendRowsFollowTheSeriesThatHaveVariables)
{
    TrendApp a;
    ManualClock clock;
    ScopedClock use(clock);
    TrendScreen s;
    // The middle series has a blank where its variable should be. It still takes index 1 and a
    // line in the chart but gets no legend row, so series index and row number differ from there
    // on.
    CMyRealTimeChartShape* shape =
        AddTrend(s, "FF0000,0,100,Ramp line,Ramp@00FF00,0,10,No variable, @0000FF,0,500,Level line,Level", TRUE,
                 QZPRect(0, 0, 800, 600));
    CQZRealTimeWnd* wnd = shape->GetChartWnd();
    ASSERT_NE(wnd, nullptr);
    CHMIProListCtrl* legend = wnd->GetLegend();
    ASSERT_NE(legend, nullptr);
    ASSERT_EQ(legend->GetColumnCount(), 7);
    // The blanks after Min and Max belong to the headings and are compared too.
    const char* headings[] = {"Color", "Name", "Description", "Min    ", "Max    ", "Current Value", "Unit"};
    for (int c = 0; c < 7; ++c)
        EXPECT_EQ(legend->GetColumnHeading(c), CString(headings[c]));
    ASSERT_EQ(legend->GetItemCount(), 2);
    // LegendRowOf turns a series index into a row, with -1 for a series that has none. Series 2
    // lands in row 1; used directly as a row, its index would point past the two rows there are.
    EXPECT_EQ(wnd->LegendRowOf(0), 0);
    EXPECT_EQ(wnd->LegendRowOf(1), -1);
    EXPECT_EQ(wnd->LegendRowOf(2), 1);
    TrendApp::Set(a.ramp, 12.5);
    TrendApp::Set(a.level, 321.25);
    DataChange(clock, [&] { shape->RefreshFromTags(); });
    // Column 5 is the current value, written with three decimals: 12.5 becomes 12.500.
    EXPECT_EQ(legend->GetItemText(0, 5), CString("12.500"));
    EXPECT_EQ(legend->GetItemText(1, 1), CString("level"));
    EXPECT_EQ(legend->GetItemText(1, 3), CString("0.000"));
    EXPECT_EQ(legend->GetItemText(1, 4), CString("500.000"));
    EXPECT_EQ(legend->GetItemText(1, 5), CString("321.250")) << "the third series' value in its own row";
    EXPECT_EQ(legend->GetItemText(1, 6), CString("N/A"));
    // Single chart: the y range spans every series
    EXPECT_EQ(wnd->GetChart(0)->m_Scale.ymin, 0);
    // The shared range runs from the lowest minimum to the highest maximum: of 100, 10 and 500 the
    // chart takes 500. The series without a variable is among the three lines.
    EXPECT_EQ(wnd->GetChart(0)->m_Scale.ymax, 500);
    EXPECT_EQ(wnd->GetChart(0)->GetLineCount(), 3);
}

TEST(RealTimeWnd, OwnerDrawnLegendRowsShowTheSeriesSample)
{
    TrendApp a;
    ManualClock clock;
    ScopedClock use(clock);
    TrendScreen s;
    CMyRealTimeChartShape* shape = AddTrend(s, kTwoSeries, FALSE, QZPRect(0, 0, 800, 600));
    CQZRealTimeWnd* wnd = shape->GetChartWnd();
    ASSERT_NE(wnd, nullptr);
    CHMIProListCtrl* legend = wnd->GetLegend();
    ASSERT_NE(legend, nullptr);
    ASSERT_EQ(legend->GetItemCount(), 2);
    const int w0 = legend->GetColumnWidth(0), w1 = legend->GetColumnWidth(1), w2 = legend->GetColumnWidth(2);

    // Both rows drawn by the window into a grey picture: row 0 plain, row 1 selected
    constexpr int kRowH = 20;
    // The picture is 200 pixels wider than the first three columns so that part of the later text
    // cells can be sampled. The grey ground tells a cell that was filled from one that was left
    // alone.
    QImage img(w0 + w1 + w2 + 200, 2 * kRowH + 10, QImage::Format_ARGB32);
    img.fill(qRgb(128, 128, 128));
    {
        // The device context lives in its own block so that drawing on the picture has ended
        // before the picture is saved and its pixels are read.
        CDC dc(&img);
        for (int row = 0; row < 2; ++row) {
            DRAWITEMSTRUCT dis;
            dis.CtlType = ODT_LISTVIEW;
            dis.CtlID = CQZRealTimeWnd::kLegendId;
            dis.itemID = UINT(row);
            dis.itemAction = ODA_DRAWENTIRE;
            dis.itemState = row == 1 ? ODS_SELECTED : 0;
            dis.hwndItem = legend->m_hWnd;
            dis.hDC = &dc;
            dis.rcItem = CRect(0, row * kRowH, img.width(), (row + 1) * kRowH);
            // The message goes straight to the chart window, as the list would send it to its
            // parent, so the row's state and rectangle are exactly those set here. TRUE means that
            // the window drew the row.
            EXPECT_EQ(wnd->SendMessage(WM_DRAWITEM, CQZRealTimeWnd::kLegendId, LPARAM(&dis)), TRUE);
        }
    }
    img.save(OutputPng("realtime_legend_rows"));
    const QRgb black = qRgb(0, 0, 0), white = qRgb(255, 255, 255), grey = qRgb(128, 128, 128);
    const QRgb selected = qRgb(115, 185, 255);
    for (int row = 0; row < 2; ++row) {
        // Rows are 20 pixels high, so the series line is looked for at y = 10 in row 0 and at y =
        // 30 in row 1.
        const int top = row * kRowH, mid = top + kRowH / 2;
        const QRgb fill = row == 1 ? selected : white;
        const QRgb line = row == 0 ? qRgb(255, 0, 0) : qRgb(0, 0, 255);
        SCOPED_TRACE(row);
        EXPECT_EQ(img.pixel(0, top + 1), fill) << "the colour cell's margin";
        EXPECT_EQ(img.pixel(2, top + 5), black) << "the box's left side";
        EXPECT_EQ(img.pixel(w0 - 3, top + 5), black) << "the box's right side";
        EXPECT_EQ(img.pixel(w0 / 2, top + 2), black) << "the box's top";
        EXPECT_EQ(img.pixel(w0 / 2, top + 4), fill) << "inside the box";
        EXPECT_EQ(img.pixel(w0 / 2, mid), line) << "the series' line across the middle";
        // The strip is one pixel wide and a full row high, so the number of matching pixels is the
        // line's thickness.
        EXPECT_EQ(CountNear(img, QRect(w0 / 2, top, 1, kRowH), line, 1), 2) << "two pixels thick";
        EXPECT_EQ(img.pixel(1, mid), fill) << "the line starts two pixels inside";
        EXPECT_EQ(img.pixel(w0 - 3, mid), line);
        EXPECT_EQ(img.pixel(w0 - 2, mid), fill) << "and ends three pixels inside";
        EXPECT_EQ(CountNear(img, QRect(w0 + 2, top + 2, w1 - 4, kRowH - 4), fill, 1) > 0, true) << "the name cell is filled";
        EXPECT_GT(CountNear(img, QRect(w0, top, w1, kRowH / 2 + 4), black, 90), 3) << "the name at the top";
        // This point lies 100 pixels past the description column. It stays grey in the selected
        // row too, so the later cells get no background from this drawing.
        EXPECT_EQ(img.pixel(w0 + w1 + w2 + 100, top + kRowH - 2), grey) << "the text cells keep what was there";
        EXPECT_GT(CountNear(img, QRect(w0 + w1, top, w2, kRowH), black, 90), 3) << "the description";
    }
    // Another control's drawing is not the legend's
    DRAWITEMSTRUCT other;
    // There is no device context here, so the window has to turn the message down by its control
    // id before it draws.
    other.CtlID = 77;
    other.hDC = nullptr;
    EXPECT_NE(wnd->SendMessage(WM_DRAWITEM, 77, LPARAM(&other)), TRUE);
}

TEST(RealTimeWnd, DemonstrationTimerFeedsRandomValuesInsideEachRange)
{
    TrendApp a;
    ManualClock clock;
    ScopedClock use(clock);
    TrendScreen s;
    CMyRealTimeChartShape* shape = AddTrend(s, kTwoSeries, FALSE, QZPRect(0, 0, 800, 600));
    CQZRealTimeWnd* wnd = shape->GetChartWnd();
    ASSERT_NE(wnd, nullptr);
    wnd->StartDemo();
    EXPECT_TRUE(wnd->m_bDemoRunning);
    EXPECT_EQ(wnd->m_nDemoPeriod, 250u);
    // A second generator with the same seed foretells the demonstration's values. It has to be
    // read in the order in which the window draws them: for each tick, chart 0 and then chart 1.
    CHMIRandom expected;
    expected.Seed(0.1f);
    for (int k = 0; k < 6; ++k) {
        // The clock moves after the message, so the first sample is stamped 0 and sample k is
        // stamped 250 * k.
        wnd->SendMessage(WM_TIMER, 1, 0);  // what the timer delivers
        clock.Advance(std::chrono::milliseconds(250));
    }
    // A sample from this message would make the count 7 and fail the check for 6 below.
    wnd->SendMessage(WM_TIMER, 2, 0);  // not the demonstration's timer
    for (int k = 0; k < 6; ++k)
        for (int c = 0; c < 2; ++c) {
            CRealTimeChart& ch = *wnd->GetChart(c);
            const CRealTimeLine& line = *ch.GetLine(0);
            ASSERT_EQ(ch.m_nCount, 6);
            EXPECT_EQ(ch.TimeAt(k), 250 * k);
            // The random number is scaled into the line's range: 0.25 on the range -50 to 50 would
            // give -50 + 0.25 * 100 = -25.
            EXPECT_DOUBLE_EQ(ch.GetLine(0)->m_data[size_t(k)], line.m_dMin + double(expected.Next()) * (line.m_dMax - line.m_dMin))
                << "sample " << k << " chart " << c;
        }
    EXPECT_EQ(wnd->GetSlider().GetPos(), 5) << "the slider follows as with data changes";
    EXPECT_EQ(wnd->GetLegend()->GetItemText(0, 5), CString("    ")) << "no current values from the demonstration";
    Grab(*wnd).save(OutputPng("realtime_demo"));
    wnd->StopDemo();
    EXPECT_FALSE(wnd->m_bDemoRunning);
}

TEST(RealTimeWnd, ScrollingAwayAndBackToTheNewest)
{
    TrendApp a;
    ManualClock clock;
    ScopedClock use(clock);
    TrendScreen s;
    CMyRealTimeChartShape* shape = AddTrend(s, kTwoSeries, TRUE, QZPRect(0, 0, 800, 600));
    CQZRealTimeWnd* wnd = shape->GetChartWnd();
    ASSERT_NE(wnd, nullptr);
    // Sixty changes put samples at 0 to 59000 ms, so the live window covers 29000 to 59000 before
    // the scrolling starts.
    for (int k = 0; k < 60; ++k) {
        TrendApp::Set(a.ramp, k);
        DataChange(clock, [&] { shape->RefreshFromTags(); });
    }
    CRealTimeChart& ch = *wnd->GetChart(0);
    CHMIScrollBar* bar = wnd->GetScrollBar();
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(ch.m_bLive);
    // WM_HSCROLL carries the handle of the sending control in its LPARAM. The window has a slider
    // as well as this bar, so the handle tells it which of them moved.
    const LPARAM hBar = LPARAM(bar->m_hWnd);
    wnd->SendMessage(WM_HSCROLL, MAKEWPARAM(SB_PAGELEFT, 0), hBar);
    EXPECT_FALSE(ch.m_bLive) << "parked";
    const double parkedTo = ch.m_Scale.xmax;
    EXPECT_LT(parkedTo, 59000);
    DataChange(clock, [&] { shape->RefreshFromTags(); });
    EXPECT_FALSE(ch.m_bLive);
    EXPECT_EQ(ch.m_Scale.xmax, ch.TimeAt(ch.m_nLast)) << "a parked window moves one sample per refresh";
    // Paged right to the end the trend follows the newest samples again
    wnd->SendMessage(WM_HSCROLL, MAKEWPARAM(SB_PAGERIGHT, 0), hBar);
    wnd->SendMessage(WM_HSCROLL, MAKEWPARAM(SB_PAGERIGHT, 0), hBar);
    EXPECT_TRUE(ch.m_bLive);
    DataChange(clock, [&] { shape->RefreshFromTags(); });
    // The samples so far are the first 60, one taken while parked and this one. The 62nd is
    // stamped 61000, and the live window ends there.
    EXPECT_EQ(ch.m_Scale.xmax, 61000);
    // The seek slider parks the line charts themselves at its page
    wnd->OnSeekSlider(1, 0);
    // Position 1 is the first page, so the window shows 0 to 30000 although samples up to 61000
    // exist.
    EXPECT_FALSE(ch.m_bLive);
    EXPECT_EQ(ch.m_Scale.xmin, 0);
    EXPECT_EQ(ch.m_Scale.xmax, 30000);
}

TEST(RealTimeWnd, TheHistoryBarHasAThumbThatScrollsThroughTheKeptSamples)
{
    TrendApp a;
    ManualClock clock;
    ScopedClock use(clock);
    TrendScreen s;
    CMyRealTimeChartShape* shape = AddTrend(s, kTwoSeries, TRUE, QZPRect(0, 0, 800, 600));
    CQZRealTimeWnd* wnd = shape->GetChartWnd();
    ASSERT_NE(wnd, nullptr);
    for (int k = 0; k < 60; ++k) {  // a minute of samples
        TrendApp::Set(a.ramp, k);
        DataChange(clock, [&] { shape->RefreshFromTags(); });
    }
    CHMIScrollBar* bar = wnd->GetScrollBar();
    ASSERT_NE(bar, nullptr);
    CRealTimeChart& ch = *wnd->GetChart(0);
    // The bar is drawn before its layout is read, here and after each later move, so that the
    // thumb's figures match the samples kept by then.
    Grab(*bar);
    const CHMIScrollLayout& L = bar->GetLayout();
    ASSERT_TRUE(bar->IsWindowEnabled());
    ASSERT_LT(L.nThumbLen, L.nArrow2Start - L.nArrow1End) << "a thumb with room to move";
    EXPECT_EQ(L.nThumbEnd, L.nArrow2Start) << "at the newest samples";
    QWidget* w = bar->GetWidget();
    // The thumb is gripped at its middle. The position is copied into a plain number now, because
    // the thumb moves during the drag.
    const int y = w->height() / 2, grab = (L.nThumbStart + L.nThumbEnd) / 2;

    // Dragged to the start, the trend shows the oldest kept samples and stays there
    win::OnNextModal([&](CWnd*) {
        QTest::mouseMove(w, QPoint(grab - 40, y));
        QTest::mouseMove(w, QPoint(L.nArrow1End, y));
        QTest::mouseRelease(w, Qt::LeftButton, {}, QPoint(L.nArrow1End, y));
    });
    // The press does not return until the button is released, so the moves and the release have to
    // be registered beforehand with OnNextModal. The checks that follow therefore see the finished
    // drag.
    QTest::mousePress(w, Qt::LeftButton, {}, QPoint(grab, y));
    EXPECT_FALSE(ch.m_bLive);
    EXPECT_LE(ch.m_Scale.xmin, 1000) << "the oldest samples";
    EXPECT_LT(ch.m_Scale.xmax, 59000);
    Grab(*bar);
    EXPECT_EQ(bar->GetLayout().nThumbStart, bar->GetLayout().nTrackStart);
    // A new sample arrives while the trend is parked at the old ones; it must not pull the view
    // back to the newest.
    DataChange(clock, [&] { shape->RefreshFromTags(); });
    EXPECT_FALSE(ch.m_bLive);

    // Dragged back to the end, it follows the newest samples again
    Grab(*bar);
    const int back = (bar->GetLayout().nThumbStart + bar->GetLayout().nThumbEnd) / 2;
    win::OnNextModal([&](CWnd*) {
        QTest::mouseMove(w, QPoint(back + 40, y));
        QTest::mouseMove(w, QPoint(w->width() - 2, y));
        QTest::mouseRelease(w, Qt::LeftButton, {}, QPoint(w->width() - 2, y));
    });
    QTest::mousePress(w, Qt::LeftButton, {}, QPoint(back, y));
    EXPECT_TRUE(ch.m_bLive);
    DataChange(clock, [&] { shape->RefreshFromTags(); });
    EXPECT_EQ(ch.m_Scale.xmax, 61000) << "the newest of 62 samples a second apart";
}

TEST(RealTimeWnd, SeriesEdgeCasesAndScriptEntries)
{
    TrendApp a;
    ManualClock clock;
    ScopedClock use(clock);
    TrendScreen s;
    // An empty text: one chart with the default series, no legend row, never a sample
    CMyRealTimeChartShape* empty = AddTrend(s, "", FALSE, QZPRect(0, 0, 400, 300));
    CQZRealTimeWnd* w0 = empty->GetChartWnd();
    ASSERT_NE(w0, nullptr);
    ASSERT_EQ(w0->GetChartCount(), 1);
    ASSERT_EQ(w0->GetChart(0)->GetLineCount(), 1);
    // The default series is a red line without a name. It has no variable, which is why the legend
    // is empty and a data change adds no sample.
    EXPECT_EQ(w0->GetChart(0)->GetLine(0)->m_crColor, RGB(255, 0, 0));
    EXPECT_EQ(w0->GetChart(0)->GetLine(0)->m_strName, CString(""));
    EXPECT_EQ(w0->GetLegend()->GetItemCount(), 0);
    DataChange(clock, [&] { empty->RefreshFromTags(); });
    EXPECT_EQ(w0->GetChart(0)->m_nCount, 0);

    // One chart per series: a refused range stops the rebuild there, without a box
    CMyRealTimeChartShape* shape = AddTrend(s, kTwoSeries, FALSE, QZPRect(400, 0, 800, 300));
    CQZRealTimeWnd* w = shape->GetChartWnd();
    ASSERT_NE(w, nullptr);
    // The middle series has a minimum of 5 above its maximum of 1. All three charts are made
    // before the lines are filled in, so the first is complete, the second is marked as failed and
    // the third exists without a line.
    EXPECT_FALSE(shape->RebuildChart("FF0000,0,10,a,Ramp@00FF00,5,1,inverted,Wave@0000FF,0,1,c,Level"));
    EXPECT_EQ(w->GetChartCount(), 3);
    EXPECT_FALSE(w->GetChart(0)->m_bFailed);
    EXPECT_TRUE(w->GetChart(1)->m_bFailed);
    EXPECT_EQ(w->GetChart(2)->GetLineCount(), 0) << "the charts after it get no line";

    // A changed property waits for the rebuild
    ASSERT_TRUE(shape->RebuildChart(kTwoSeries));
    shape->PutPropStringValue(CMyRealTimeChartShape::P_ID_SERIES_DATA, "FF0000,0,1,x,Level");
    // The window still reads the old variables here. Only RebuildChart with the new text replaces
    // them.
    EXPECT_EQ(w->GetVariableNames(), (CStringArray{"ramp", "wave"}));
    ASSERT_TRUE(shape->RebuildChart("FF0000,0,1,x,Level"));
    EXPECT_EQ(w->GetVariableNames(), (CStringArray{"level"}));

    // Stop freezes the charts; restart resumes
    TrendApp::Set(a.level, 0.5);
    DataChange(clock, [&] { shape->RefreshFromTags(); });
    shape->m_bPauseRefresh = 1;
    // The clock runs on through these five changes although no sample is taken.
    for (int k = 0; k < 5; ++k)
        DataChange(clock, [&] { shape->RefreshFromTags(); });
    EXPECT_EQ(w->GetChart(0)->m_nCount, 1);
    EXPECT_EQ(w->GetChart(0)->m_nCursor, 1);
    shape->m_bPauseRefresh = 0;
    DataChange(clock, [&] { shape->RefreshFromTags(); });
    EXPECT_EQ(w->GetChart(0)->m_nCount, 2);
    // The first sample is followed by five paused changes and one live one, so the two stamps lie
    // 6 * 1000 ms apart.
    EXPECT_EQ(w->GetChart(0)->TimeAt(1) - w->GetChart(0)->TimeAt(0), 6000) << "the gap of the pause is shown";

    // The state list chooses the time labels
    EXPECT_EQ(shape->TimeLabelMode(), 1);
    shape->DoSubMenuChange(0, "time span");
    EXPECT_EQ(shape->TimeLabelMode(), 0);
    // The choice reaches the charts that already exist, without a rebuild.
    EXPECT_EQ(w->GetChart(0)->m_nTimeLabelMode, 0);
}

TEST(RealTimeWnd, StoredFormIsTheBasesAndRoundTrips)
{
    TrendApp a;
    TrendScreen s;
    AddTrend(s, kTwoSeries, TRUE, QZPRect(0, 0, 400, 300));
    const auto bytes = kvtest::SaveModel(s.model);
    CQZDataModel loaded;
    kvtest::LoadModel(loaded, bytes);
    ASSERT_EQ(loaded.GetCompsCount(), 1);
    auto* back = dynamic_cast<CMyRealTimeChartShape*>(loaded.GetShapeAt(0));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetType(), 631u);
    CString text;
    back->GetPropStringValue(text, CMyRealTimeChartShape::P_ID_SERIES_DATA);
    // The text comes back unchanged, including the part before the $ in the first item.
    EXPECT_EQ(text, CString(kTwoSeries));
    // Saving the loaded model again must give the same bytes, which also catches a stored field
    // that loading drops or resets and that no check here names.
    EXPECT_EQ(kvtest::SaveModel(loaded), bytes);
}

TEST(RealTimeWnd, PrintsToPdf)
{
    TrendApp a;
    ManualClock clock;
    ScopedClock use(clock);
    const QString dir = QString(QM_TEST_OUTPUT_DIR) + "/trend-print";
    // The directory is emptied first, so that a PDF from an earlier run cannot pass for this run's
    // output.
    QDir(dir).removeRecursively();
    qputenv("QUILLMARK_PRINT_DIR", dir.toLocal8Bit());
    TrendScreen s;
    CMyRealTimeChartShape* shape = AddTrend(s, kTwoSeries, TRUE, QZPRect(0, 0, 800, 600));
    for (int k = 0; k < 40; ++k) {
        TrendApp::Set(a.ramp, k * 2);
        TrendApp::Set(a.wave, 30 * std::sin(k / 4.0));
        DataChange(clock, [&] { shape->RefreshFromTags(); });
    }
    shape->GetChartWnd()->Print();
    // The variable belongs to the whole process, so it is removed right after printing to keep it
    // from affecting later tests.
    qunsetenv("QUILLMARK_PRINT_DIR");
    const QString pdf = dir + "/Graph2D.pdf";
    ASSERT_TRUE(QFile::exists(pdf)) << pdf.toStdString();
    // pdftoppm adds the extension itself, so the last four characters, .png, are cut from the name
    // here and put back when the picture is loaded.
    const QString png = OutputPng("realtime_print").chopped(4);
    QProcess p;
    p.start("pdftoppm", {"-r", "40", "-png", "-singlefile", pdf, png});
    // The program has to be installed and on the path. If it cannot be started or takes longer
    // than 60 seconds, the test fails here.
    ASSERT_TRUE(p.waitForFinished(60000));
    QImage img(png + ".png");
    ASSERT_FALSE(img.isNull());
    // The trend lands in the upper third of the portrait page: red and blue lines there
    const QRect upper(0, 0, img.width(), img.height() / 3);
    EXPECT_GT(CountNear(img.convertToFormat(QImage::Format_ARGB32), upper, qRgb(255, 0, 0), 80), 20);
    EXPECT_GT(CountNear(img.convertToFormat(QImage::Format_ARGB32), upper, qRgb(0, 0, 255), 80), 20);
}
