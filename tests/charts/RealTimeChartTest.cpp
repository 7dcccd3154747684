// The real-time chart engine: its settings from the window's figures, the ring that wraps with a
// small history, missing values, the live window and the time axis, drawn offscreen.
#include "TrendSupport.h"

#include "charts/RealTimeChart.h"

#include <cmath>

using namespace trend_test;

TEST(RealTimeChart, InitialSettingFigures)
{
    struct {
        double cps;
        RtTime start;
        DWORD span, maxSeconds;
        bool forward, ok;
        int dataPerLine, screenPoints, perPage, pages;
        double xmin, xmax;
    } cases[] = {
        {1, 0, 30, 1200000, true, true, 1200001, 31, 30, 40000, 0, 30000},
        {0.5, 0, 60, 600, true, true, 301, 31, 30, 10, 0, 60000},
        {2, 0, 30, 30, true, true, 63, 61, 60, 1, 0, 30000},
        {1, 0, 30, 95, true, true, 91, 31, 30, 3, 0, 30000},
        {1, 40000, 30, 300, false, true, 301, 31, 30, 10, 10000, 40000},
        {1, 0, 30, 300, false, false, 0, 0, 0, 1, 0, 0},     // backward from 0: refused, logged
        {1, 0, 20, 300, true, false, 0, 0, 0, 1, 0, 0},      // a span under 30 s
        {20, 0, 30, 300, true, false, 0, 0, 0, 1, 0, 0},     // more than 10 samples a second
    };
    for (const auto& c : cases) {
        CRealTimeChart ch;
        ch.SetChartRect(RECT{0, 0, 400, 300});
        ASSERT_TRUE(ch.SetRange(0, 0, 100, 100));
        EXPECT_EQ(ch.InitialSetting(c.cps, c.start, c.span, c.maxSeconds, 6, c.forward), c.ok) << c.cps << " " << c.span;
        if (!c.ok)
            continue;
        EXPECT_EQ(ch.m_nDataPerLine, c.dataPerLine);
        EXPECT_EQ(ch.m_nScreenPoints, c.screenPoints);
        EXPECT_EQ(ch.m_nPerPage, c.perPage);
        EXPECT_EQ(ch.m_nPages, c.pages);
        EXPECT_EQ(ch.m_Scale.xmin, c.xmin);
        EXPECT_EQ(ch.m_Scale.xmax, c.xmax);
        EXPECT_TRUE(ch.m_bLive);
    }
    CRealTimeChart ch;
    EXPECT_FALSE(ch.SetRange(0, 5, 100, 5)) << "max must lie above min";
    EXPECT_FALSE(ch.SetRange(0, 10, 100, -5));
}

TEST(RealTimeChart, RingWrapsAndKeepsNoStaleValue)
{
    CRealTimeChart ch;
    ch.SetChartRect(RECT{0, 0, 400, 300});
    ch.SetRange(0, 0, 100, 100);
    ASSERT_TRUE(ch.InitialSetting(1, 0, 30, 31, 6, true));  // 32 slots
    ASSERT_EQ(ch.m_nDataPerLine, 32);
    ch.AddSeriesLine(RGB(255, 0, 0), 0, 100, "a", "", "", 0, 0, 0, 1);
    ch.AddSeriesLine(RGB(0, 0, 255), 0, 100, "b", "", "", 0, 0, 0, 1);
    // Line b has a value only in the first ten samples
    for (int k = 0; k < 40; ++k) {
        ch.SetLineValue(0, k);
        if (k < 10)
            ch.SetLineValue(1, 100 - k);
        ch.AddTimeStamp(RtTime(k) * 1000);
    }
    EXPECT_EQ(ch.m_nCount, 32);
    EXPECT_EQ(ch.m_nRingPos, 8) << "samples 32 to 39 went to slots 0 to 7";
    EXPECT_EQ(ch.TimeAt(0), 32000);
    EXPECT_EQ(ch.TimeAt(7), 39000);
    EXPECT_EQ(ch.TimeAt(8), 8000);
    EXPECT_EQ(ch.GetLine(0)->m_data[0], 32);
    for (int slot = 0; slot < 8; ++slot)
        EXPECT_TRUE(std::isnan(ch.GetLine(1)->m_data[size_t(slot)])) << "slot " << slot << " was rewritten without b";
    EXPECT_EQ(ch.m_Scale.xmax, 39000) << "the live window follows the newest sample";
    EXPECT_EQ(ch.m_Scale.xmin, 9000);
    // The rings hold what arrived, not the history the chart may keep
    EXPECT_LT(ch.RingBytes(), 2000u);

    // Drawn live: line a from 9 s to 39 s rises from left to right
    QImage img(400, 300, QImage::Format_ARGB32);
    img.fill(Qt::white);
    CDC dc(&img);
    ch.BeginDraw(&dc);
    ch.DrawFrame();
    ch.DrawGrid();
    const int show = 0;
    ch.DrawLines(&show);
    ch.EndDraw(&dc);
    img.save(OutputPng("realtime_wrap"));
    // value k at x = 50 + (k - 9) * 290 / 30 ... the newest (39) near the right edge, high up
    const int yNewest = 280 - 39 * 278 / 100;
    EXPECT_GT(CountNear(img, QRect(330, yNewest - 4, 12, 9), qRgb(255, 0, 0), 40), 0);
    EXPECT_EQ(CountNear(img, QRect(51, 3, 288, 276), qRgb(0, 0, 255), 40), 0) << "b has no value in the window";
}

TEST(RealTimeChart, TimeAxisLabelsEveryFiveSeconds)
{
    CRealTimeChart ch;
    ch.SetChartRect(RECT{0, 0, 400, 300});
    ch.SetRange(0, 0, 100, 100);
    ASSERT_TRUE(ch.InitialSetting(1, 0, 30, 1200000, 6, true));
    ch.AddSeriesLine(RGB(0, 128, 0), 0, 100, "a", "", "", 0, 0, 0, 1);
    for (int k = 0; k <= 30; ++k) {
        ch.SetLineValue(0, 50);
        ch.AddTimeStamp(RtTime(k) * 1000);
    }
    const struct {
        int mode, seconds;
        const char* label;
    } labels[] = {{0, 0, "0:0:0"}, {0, 5, "0:0:5"}, {0, 3725, "1:2:5"}, {2, 25, "25"}};
    for (const auto& l : labels) {
        ch.m_nTimeLabelMode = l.mode;
        EXPECT_EQ(ch.TimeLabel(l.seconds), CString(l.label));
    }
    ch.m_nTimeLabelMode = 0;
    QImage img(400, 300, QImage::Format_ARGB32);
    img.fill(Qt::white);
    CDC dc(&img);
    ch.BeginDraw(&dc);
    ch.DrawFrame();
    ch.DrawGrid();
    ch.EndDraw(&dc);
    img.save(OutputPng("realtime_axis"));
    // Major grid lines at 5 s steps: x = 50 + 5000 * 290 / 30000 = 98 (dotted, grey)
    int grid = 0;
    for (int y = 3; y < 279; ++y)
        grid += (img.pixel(98, y) & 0xFFFFFF) == 0xC0C0C0u;
    EXPECT_GT(grid, 40);
    // The first label starts at the plot's left, blue on white below the plot
    EXPECT_GT(CountNear(img, QRect(50, 283, 16, 14), qRgb(0, 0, 255), 90), 5);
}

TEST(RealTimeChart, MergedColumnsDrawTheSamePixels)
{
    // Many samples per pixel column, as a long span on a narrow plot has
    std::vector<POINT> pts;
    for (int k = 0; k < 5000; ++k)
        pts.push_back(POINT{10 + k * 380 / 5000, int(150 + 120 * std::sin(k / 37.0) * std::cos(k / 401.0))});
    std::vector<POINT> merged = pts;
    CRealTimeChart::MergeColumns(merged);
    EXPECT_LT(merged.size(), pts.size() / 2);
    auto draw = [](const std::vector<POINT>& p) {
        QImage img(400, 300, QImage::Format_ARGB32);
        img.fill(Qt::white);
        CDC dc(&img);
        CPen pen(PS_SOLID, 1, RGB(200, 0, 0));
        CPen* old = dc.SelectObject(&pen);
        dc.Polyline(p.data(), int(p.size()));
        dc.SelectObject(old);
        return img;
    };
    EXPECT_EQ(draw(merged), draw(pts));
}
