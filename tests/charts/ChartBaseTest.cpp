// The chart base: its layout, the number form of its labels, legend offsets, the print scale,
// and a frame with grid, axes and titles rendered offscreen and sampled at pixels.
#include "charts/ChartBase.h"

#include <QImage>

#include <cstdlib>

#include <gtest/gtest.h>

namespace {

// A minimal concrete chart: it keeps the range exactly as given, without rounding to tidy ends, so
// the expected scale can be worked out by hand from the arguments.
class TestChart : public CChartBase {
public:
    BOOL SetRange(double xmin, double ymin, double xmax, double ymax) override
    {
        // An empty or inverted y span is refused and m_Scale keeps its former value, since units
        // per pixel need a positive height. The x span is not checked.
        if (ymax <= ymin)
            return FALSE;
        m_Scale = {xmin, ymin, xmax, ymax};
        return TRUE;
    }
};

// A printer-like device context that answers its page size.
class PageDC : public CDC {
public:
    PageDC(QImage* img, int w, int h) : CDC(img), m_w(w), m_h(h) {}
    // Only the page size is overridden and other capabilities still come from CDC, so a 10 x 10
    // image can pass for a page of 4800 x 6600.
    int GetDeviceCaps(int n) const override { return n == HORZRES ? m_w : n == VERTRES ? m_h : CDC::GetDeviceCaps(n); }
    int m_w, m_h;
};

QString OutputPng(const char* name)
{
    return QString(QM_TEST_OUTPUT_DIR) + "/" + name + ".png";
}

} // namespace

TEST(ChartBase, LaysOutThePlotInsideTheMargins)
{
    // In a rectangle of 400 x 300 the legend costs 20 more pixels on the right (340 instead of
    // 360); the other three sides stay the same.
    struct {
        BOOL legendInChart;
        RECT plot;
    } cases[] = {{TRUE, {50, 2, 340, 280}}, {FALSE, {50, 2, 360, 280}}};
    for (const auto& c : cases) {
        TestChart ch;
        ch.m_bLegendInChart = c.legendInChart;
        // The y span is picked to divide evenly: the plot is 280 - 2 = 278 pixels high and 1390 /
        // 278 = 5 units per pixel.
        ch.SetRange(0, 0, 290, 1390);
        ch.SetChartRect(RECT{0, 0, 400, 300});
        EXPECT_EQ(ch.m_rcPlot.left, c.plot.left);
        EXPECT_EQ(ch.m_rcPlot.top, c.plot.top);
        EXPECT_EQ(ch.m_rcPlot.right, c.plot.right);
        EXPECT_EQ(ch.m_rcPlot.bottom, c.plot.bottom);
        EXPECT_EQ(ch.m_nScaleBase, 278);
        EXPECT_DOUBLE_EQ(ch.m_dYPerPixel, 5.0);
    }
}

TEST(ChartBase, FormatsNumbers)
{
    // Trailing zeros are dropped (3.0 at 2 decimals gives "3") and rounding can carry into the
    // whole part (99.96 at 1 decimal gives "100"). 1099511627776 is 2 to the power 40, which a
    // float holds exactly, so its exponent form shows the formatting and no input error.
    struct {
        int decimals;
        float value;
        const char* text;
    } cases[] = {
        {0, 12.5f, "12"},      {0, -3.0f, "-3"},     {2, 12.5f, "12.5"},     {2, 3.0f, "3"},
        {3, 0.0f, "0"},        {3, 0.5f, "0.5"},     {4, 0.00001f, "0."},    {1, 99.96f, "100"},
        {5, 1.234567f, "1.23457"}, {7, 2.5f, "2.5"}, {2, -45.25f, "-45.25"}, {2, 1099511627776.0f, "1.09951162778e+12"},
        {3, 123456.5f, "123456.5"}, {1, 1e-12f, "0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CChartBase::FormatNumber(c.decimals, c.value), CString(c.text))
            << c.decimals << " " << c.value;
}

TEST(ChartBase, PrintScaleIsTheRectangleOverThePage)
{
    QImage img(10, 10, QImage::Format_ARGB32);
    PageDC dc(&img, 4800, 6600);
    // 9600 / 4800 and 13200 / 6600 both give 2. The last rectangle is 4320 x 2178, smaller than
    // the page in both directions, and still gives 1 rather than 0, which would shrink every
    // Scaled() length to nothing.
    struct {
        RECT rc;
        int scale;
    } cases[] = {{{0, 0, 4800, 6600}, 1}, {{0, 0, 9600, 13200}, 2}, {{100, 100, 4420, 2278}, 1}};
    for (const auto& c : cases) {
        TestChart ch;
        ch.SetPrintScale(&dc, c.rc);
        EXPECT_EQ(ch.m_nPrintScale, c.scale);
        EXPECT_TRUE(ch.m_bPrinting);
        EXPECT_EQ(ch.Scaled(6), 6 * c.scale);
    }
}

TEST(ChartBase, DrawsFrameGridAxesAndLegend)
{
    QImage img(400, 250, QImage::Format_ARGB32);
    img.fill(Qt::white);
    CDC dc(&img);
    TestChart ch;
    ch.SetRange(0, 0, 100, 50);
    ch.SetChartRect(RECT{0, 0, 400, 250});
    // Asserted first because the legend positions sampled below are computed from a font height of
    // 10.
    ASSERT_EQ(ch.LegendFontHeight(), -10);
    ch.m_bFillBackground = TRUE;
    ch.m_crBackColor = RGB(255, 255, 224);
    ch.m_nBrushType = 1;
    ch.BeginDraw(&dc);
    ch.DrawFrame();
    ch.DrawGrid();
    ch.DrawYTitle("Level", 0);
    ch.DrawXTitle("Time", 1);
    {
        // The pen goes into GetDrawDC(), the context in use between BeginDraw and EndDraw. The old
        // pen is selected back before the block ends, because a GDI pen must not be destroyed
        // while it is still selected.
        CPen pen(PS_SOLID, 1, RGB(0, 160, 0));
        CPen* old = ch.GetDrawDC()->SelectObject(&pen);
        const int show = 0;
        ch.DrawLegendItem(RGB(0, 160, 0), 3, "Flow", 0, 50, &show);
        ch.GetDrawDC()->SelectObject(old);
    }
    ch.EndDraw(&dc);
    img.save(OutputPng("chart_base"));

    // Drops the alpha byte, so samples compare as plain 0xRRGGBB.
    auto at = [&](int x, int y) { return img.pixel(x, y) & 0xFFFFFF; };
    EXPECT_EQ(at(50, 150), 0x000000u) << "left side of the plot frame";
    EXPECT_EQ(at(200, 2), 0x000000u) << "top side";
    EXPECT_EQ(at(200, 120), 0xFFFFE0u) << "background inside the plot";
    EXPECT_EQ(at(0, 0) & 0xFFFFFF, 0x000000u) << "the background's outline in the axis colour";
    EXPECT_EQ(at(5, 245), 0xFFFFE0u);
    // Vertical grid line at 50 + 290 / 10 = 79, dotted.
    int grid = 0;
    for (int y = 3; y < 229; ++y)
        grid += at(79, y) == 0xC0C0C0u;
    // The loop reads 226 rows (3 to 228). A solid line would match in all of them and a missing
    // one in hardly any, so the two bounds together accept only a line with gaps.
    EXPECT_GT(grid, 50);
    EXPECT_LT(grid, 226);
    // Legend entry 3 lies 3 * 3 * 10 / 2 = 45 pixels below the plot top, its line from the
    // plot right + 2u (u = 60 / 20 + 1 = 4) for 4u.
    EXPECT_EQ(at(340 + 8 + 5, 2 + 45), 0x00A000u);
    // One row higher is still background, which pins the upper edge of the legend line to y = 47.
    EXPECT_EQ(at(340 + 8 + 5, 2 + 44), 0xFFFFE0u);
    // Blue tick labels left of the plot, red titles.
    // (text is smoothed: count pixels near the colour)
    auto count = [&](int x0, int y0, int x1, int y1, QRgb rgb) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const QRgb p = at(x, y);
                n += std::abs(qRed(p) - qRed(rgb)) < 90 && std::abs(qGreen(p) - qGreen(rgb)) < 90 &&
                     std::abs(qBlue(p) - qBlue(rgb)) < 90;
            }
        return n;
    };
    EXPECT_GT(count(0, 0, 48, 250, qRgb(0, 0, 255)), 40) << "y labels";
    EXPECT_GT(count(40, 231, 360, 250, qRgb(0, 0, 255)), 40) << "x labels";
    // The strip is 20 wide and 80 high, so it catches the title only when the text runs upwards.
    EXPECT_GT(count(0, 80, 20, 160, qRgb(255, 0, 0)), 40) << "y title turned on the left";
    EXPECT_GT(count(150, 210, 250, 230, qRgb(255, 0, 0)), 20) << "x title near the bottom";
}
