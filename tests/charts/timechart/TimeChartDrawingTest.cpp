// The time chart's drawing: the drawing context's ratios and colour-limited devices (on
// offscreen images, a monochrome memory bitmap and PDF printers), the marker symbols' geometry,
// multi-line text extents; labels and notations; the series' pixel-column skipping, markers,
// fills and hatches; the axis' logarithmic ticks, date labels, bands, reference lines and
// number markers. Images are sampled at pixels and written beside the test output.
#include "TimeChartSupport.h"

#include "platform/gdiplus/CPrinterDC.h"
#include "platform/gdiplus/SysColors.h"

#include <QFileInfo>
#include <QPrinter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <set>

using namespace timechart_test;

namespace {

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);

// The colour given here is the background that the later pixel checks compare with, so a pixel
// that still has it was not painted.
QImage Blank(int w, int h, QColor c = Qt::white)
{
    QImage img(w, h, QImage::Format_ARGB32);
    img.fill(c);
    return img;
}

// A chart whose axes map without layout: x pixel = plot left + x, y pixel = plot bottom - y,
// over the plot (0, 0) .. (400, 100).
struct FlatChart {
    CHMITimeChartShape chart;
    explicit FlatChart(std::vector<HMITimeChartPoint> pts)
    {
        // The points are a by-value parameter that dies with this constructor, so TRUE makes the
        // series keep its own copy. The ranges are set after this call because adding a series
        // fits the axes to its data. With them in place, the value (12, 60) lands on pixel (12,
        // 40), as 100 - 60 = 40.
        chart.AddSeries(pts.data(), int(pts.size()), 0, 0, 0, TRUE);
        chart.m_rcPlot = CRect(0, 0, 400, 100);
        CHMITimeChartAxis& x = chart.GetXAxis(0);
        x.SetVisibleRange(0, 400, 0);
        x.m_nLength = 400;
        CHMITimeChartAxis& y = chart.GetYAxis(0);
        y.SetVisibleRange(0, 100, 0);
        y.m_nLength = 100;
    }
    CHMITimeChartDataSerie& Series() { return chart.GetSeries(0); }
};

// The chart that records the values its horizontal axes ask it to label.
class CLabelSpyChart : public CHMITimeChartShape {
public:
    void FormatAxisLabel(CString& out, int* n, int* k, const double* v, const CString* f) override
    {
        // The value is noted before the base class formats it, so the list keeps the order of the
        // requests, and the label is still produced as usual.
        labelled.push_back(*v);
        CHMITimeChartShape::FormatAxisLabel(out, n, k, v, f);
    }
    std::vector<double> labelled;
};

// Both corners are inclusive, so passing the same x twice tests one pixel column, as the tick
// checks do. One differing pixel is enough for true, and a rectangle whose end lies before its
// start gives false.
bool AnyNot(const QImage& img, int x0, int y0, int x1, int y1, COLORREF bg)
{
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            if (At(img, x, y) != bg)
                return true;
    return false;
}

} // namespace

TEST(TimeChartDC, RatiosAndColourLimitedDevices)
{
    struct {
        int a, b;
        float ratio;
    } ratios[] = {{96, 600}, {600, 96}, {120, 96}, {96, 120}, {96, 96}, {0, 96}};
    // The ratio is the larger resolution over the smaller whichever comes first: 600 / 96 = 6.25
    // both ways. A resolution of 0 must not be divided by and gives 1.
    const float want[] = {6.25f, 6.25f, 1.25f, 1.25f, 1.0f, 1.0f};
    for (size_t i = 0; i < std::size(ratios); ++i)
        EXPECT_FLOAT_EQ(CHMITimeChartDC::ResolutionRatio(ratios[i].a, ratios[i].b), want[i]) << ratios[i].a;

    QImage img = Blank(10, 10);
    CDC screen(&img);
    CHMITimeChartDC onScreen(&screen);
    onScreen.ComputeRatios(&screen);
    EXPECT_TRUE(onScreen.m_bRatiosComputed);
    EXPECT_FALSE(onScreen.m_bLimitedColors) << "a true-colour surface answers NUMCOLORS -1";
    EXPECT_FLOAT_EQ(onScreen.m_fRatioX, 1.0f);

    CDC mono;
    mono.CreateCompatibleDC(nullptr);  // its own 1 x 1 monochrome bitmap
    EXPECT_EQ(mono.GetDeviceCaps(NUMCOLORS), 2);
    CHMITimeChartDC onMono(&mono);
    onMono.ComputeRatios(&mono);
    EXPECT_TRUE(onMono.m_bLimitedColors);

    // Declared before both printers, so it is destroyed after them and its directory still exists
    // while they close their output.
    QTemporaryDir dir;
    CPrinterDC pdf(dir.path(), 600);
    CHMITimeChartDC onPdf(&pdf);
    onPdf.ComputeRatios(&pdf);
    EXPECT_FLOAT_EQ(onPdf.m_fRatioX, 6.25f);
    EXPECT_FLOAT_EQ(onPdf.m_fRatioY, 6.25f);
    EXPECT_FALSE(onPdf.m_bLimitedColors) << "the PDF printer prints in colour";

    QPrinter grey(QPrinter::HighResolution);
    grey.setOutputFormat(QPrinter::PdfFormat);
    grey.setOutputFileName(dir.filePath("grey.pdf"));
    grey.setColorMode(QPrinter::GrayScale);
    CPrinterDC greyDC(&grey);
    CHMITimeChartDC onGrey(&greyDC);
    onGrey.ComputeRatios(&greyDC);
    EXPECT_TRUE(onGrey.m_bLimitedColors) << "a grey-scale printer answers as a monochrome one";

    // The scaled wrappers multiply by the ratios once the flag is set
    onPdf.m_bScaling = true;
    // Each edge is multiplied by 6.25 and the fraction is dropped: 10 gives 62.5 and becomes 62,
    // 30 gives 187.5 and becomes 187. Rounding to nearest would turn the second into 188 and fail
    // here.
    CRect r(10, 20, 30, 40);
    onPdf.ScaleRect(r);
    EXPECT_EQ(r, CRect(62, 125, 187, 250));
}

TEST(TimeChartDC, ChartPrintsThroughAPdfPrinter)
{
    CHMITimeChartShape chart;
    chart.Create(QZPRect(0, 0, 500, 320), "");
    TimeChartSample(&chart);
    QTemporaryDir dir;
    CPrinterDC pdf(dir.path(), 600);
    ASSERT_GT(pdf.StartDoc("time chart"), 0);
    ASSERT_GT(pdf.StartPage(), 0);
    // The page must be open while the chart draws, and the document must be closed before the file
    // size is read. The chart takes its device rectangle from the context it is given, so its
    // right edge equals the page's width in printer pixels.
    chart.OnDraw3d(&pdf);
    pdf.EndPage();
    pdf.EndDoc();
    EXPECT_EQ(chart.m_rcDevice.right, pdf.GetDeviceCaps(HORZRES));
    EXPECT_GT(QFileInfo(pdf.OutputFile()).size(), 1000);
}

TEST(TimeChartDC, MarkerSymbolsGeometry)
{
    struct {
        int index;
        // Each symbol is drawn at (10, 10) with size 7, so it spans 10 to 17 both ways. The three
        // points are one pixel on the black outline, one in the fill, and one in a corner or edge
        // that this shape leaves bare, which tells the shapes apart.
        CPoint outline, inside, outside;
    } cases[] = {
        {0, {10, 10}, {13, 13}, {17, 17}}, {1, {13, 10}, {13, 13}, {16, 16}}, {3, {13, 10}, {13, 13}, {10, 10}},
        {4, {10, 13}, {14, 13}, {10, 10}}, {5, {13, 10}, {13, 15}, {10, 10}}, {6, {10, 10}, {12, 13}, {16, 10}},
        {7, {13, 17}, {13, 12}, {10, 16}},
    };
    for (const auto& c : cases) {
        for (bool limited : {false, true}) {
            QImage img = Blank(30, 30);
            {
                CDC dc(&img);
                CHMITimeChartDC t(&dc);
                // Setting both flags by hand forces the colour limit on an image that would itself
                // answer as true colour. The enclosing block destroys the contexts before the
                // image is sampled, so no drawing is still open on it.
                t.m_bRatiosComputed = true;
                t.m_bLimitedColors = limited;
                g_HMIChartMarkers[c.index](10, 10, 7, kRed, 0, &t);
            }
            EXPECT_EQ(At(img, c.outline.x, c.outline.y), kBlack) << c.index;
            EXPECT_EQ(At(img, c.inside.x, c.inside.y), limited ? kBlack : kRed) << c.index << " limited " << limited;
            EXPECT_EQ(At(img, c.outside.x, c.outside.y), kWhite) << c.index;
        }
    }
    // The up triangle of odd size 7: apex (13, 10), base (17, 17) .. (10, 17); the outline runs
    // on the inside of the far corner, as the layer's figures do
    QImage img = Blank(30, 30);
    {
        CDC dc(&img);
        CHMITimeChartDC t(&dc);
        DrawMarkerTriangleUp(10, 10, 7, kRed, 0, &t);
    }
    // The right end of the base is sampled at x = 16 and not 17, because the outline stops one
    // pixel short of the far corner. The white pixel above the apex then shows that the outline
    // does not start too high.
    for (CPoint p : {CPoint(13, 10), CPoint(16, 17), CPoint(10, 17)})
        EXPECT_EQ(At(img, p.x, p.y), kBlack) << p.x << "," << p.y;
    EXPECT_EQ(At(img, 13, 9), kWhite);
    // The cross is drawn with a 2-pixel pen of the fill colour, black when colours are limited
    for (bool limited : {false, true}) {
        QImage x = Blank(30, 30);
        {
            CDC dc(&x);
            CHMITimeChartDC t(&dc);
            t.m_bRatiosComputed = true;
            t.m_bLimitedColors = limited;
            DrawMarkerCross(10, 10, 7, kRed, 0, &t);
        }
        // Pixel (13, 13) is near where the strokes meet and (11, 16) is on the one running to the
        // lower left corner. Pixel (13, 10) is the middle of the top edge, between the arms, and
        // stays white.
        EXPECT_EQ(At(x, 13, 13), limited ? kBlack : kRed);
        EXPECT_EQ(At(x, 11, 16), limited ? kBlack : kRed);
        EXPECT_EQ(At(x, 13, 10), kWhite);
    }
}

TEST(TimeChartDC, TextExtentOfOneAndSeveralLines)
{
    QImage img = Blank(100, 100);
    CDC dc(&img);
    CFont font;
    font.CreatePointFont(90, "Arial");
    dc.SelectObject(&font);
    CHMITimeChartDC t(&dc);
    EXPECT_EQ(GetChartTextExtent(&t, "AB"), dc.GetTextExtent("AB"));
    const CSize one = dc.GetTextExtent("A");
    const CSize two = GetChartTextExtent(&t, "A\nB");
    // Two lines must be about twice as high as one, with a pixel allowed for rounding. The width
    // is bounded by the wider line, so an extent that added the widths of A and B would fail the
    // next check.
    EXPECT_GE(two.cy, 2 * one.cy - 1) << "both lines";
    EXPECT_LE(two.cx, std::max(dc.GetTextExtent("A").cx, dc.GetTextExtent("B").cx) + 1);
}

TEST(TimeChartElements, LabelLeaderLineAndTransparency)
{
    CHMITimeChartShape chart;
    chart.Create(QZPRect(0, 0, 500, 320), "");
    const HMITimeChartPoint pts[] = {{0, 0}, {1, 10}, {2, 20}, {3, 30}, {4, 40}};
    chart.AddSeries(pts, 5, 0, 0, 0, TRUE);
    chart.m_bShowLegend = false;
    Render(chart, 520, 340);
    CHMITimeChartLabel* lead = chart.AddLabel(CRect(300, 200, 380, 230), "lead");
    lead->m_nAnchorSeries = 0;
    // The text is empty here and in the solid label so that no glyph can cover the centre pixel
    // sampled later. That pixel then shows either the plot behind the label or its fill.
    CHMITimeChartLabel* clear = chart.AddLabel(CRect(100, 40, 180, 70), "");
    clear->m_bTransparent = true;
    CHMITimeChartLabel* solid = chart.AddLabel(CRect(100, 100, 180, 130), "");
    CHMITimeChartLabel* none = chart.AddLabel(CRect(200, 40, 280, 70), "none");
    none->m_nAnchorSeries = -1;
    const QImage img = Render(chart, 520, 340, "timechart-labels");
    CPoint mid;
    ASSERT_TRUE(chart.MapPoint(0, 2, mid));
    const CPoint c = lead->m_rcBounds.CenterPoint();
    // This is halfway between the mapped point and the label's centre, where only the leader line
    // is expected. The check covers 3 x 3 pixels around it, so a line that is rounded one pixel
    // aside is still found.
    const CPoint half((mid.x + c.x) / 2, (mid.y + c.y) / 2);
    EXPECT_TRUE(AnyNot(img, half.x - 1, half.y - 1, half.x + 1, half.y + 1, RGB(241, 239, 244)))
        << "the leader line runs from the series' point 2 to the label's centre";
    EXPECT_EQ(At(img, 100, 40), kBlack) << "the transparent label keeps its frame";
    EXPECT_EQ(At(img, 140, 55), RGB(241, 239, 244)) << "and shows the plot through it";
    EXPECT_EQ(At(img, 140, 115), solid->m_crBackground) << "a label is filled with its background";
    // The label spans x 200 to 280 and starts at y = 40, so this pixel is 4 above the middle of
    // its top edge.
    EXPECT_EQ(At(img, 240, 36), RGB(241, 239, 244)) << "no leader line above the unanchored label";
}

TEST(TimeChartElements, NotationBoxAndStem)
{
    CHMITimeChartShape chart;
    chart.Create(QZPRect(0, 0, 500, 320), "");
    TimeChartSample(&chart);
    Render(chart, 520, 340);
    // The index counts from 0 while the text counts from 1, so point 2 reads as [3]. The chart is
    // rendered first so the layout exists, and again afterwards because the box is measured while
    // it is drawn.
    CHMITimeChartDataNotation* n = chart.AddNotation(0, 2);
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->m_dX, 2.0);
    EXPECT_EQ(n->m_dY, 2.0);
    // the point number, then x and y each in its axis' format followed by its title
    EXPECT_EQ(n->m_strText, "[3] :   2.0 ,  2.0 ");
    const QImage img = Render(chart, 520, 340, "timechart-notation");
    CPoint a;
    ASSERT_TRUE(chart.MapPoint(0, 2, a));
    const CRect b = n->m_rcBounds;
    EXPECT_EQ(b.left, a.x);
    EXPECT_EQ(b.top, a.y - 20);
    EXPECT_TRUE(n->m_bHighlighted) << "the measured size is remembered";
    // The frame lies one pixel outside the remembered bounds, so it is sampled at left - 1 and top
    // - 1. The last pixel inside the bounds, at the lower right, belongs to the white box.
    EXPECT_EQ(At(img, b.left - 1, b.top - 1), kBlack) << "the frame";
    EXPECT_EQ(At(img, b.right - 1, b.bottom - 1), kWhite) << "the white box";
    EXPECT_EQ(At(img, a.x, a.y + 1), kBlack) << "the 3 x 3 dot";
    // The box hangs above its point, so the middle between the point and the box's bottom edge can
    // only be black if the stem is drawn.
    EXPECT_EQ(At(img, a.x, (a.y + b.bottom) / 2), kBlack) << "the stem up to the box";
    EXPECT_EQ(chart.AddNotation(0, 6), nullptr) << "no point 6";
    EXPECT_EQ(chart.AddNotation(3, 0), nullptr) << "no series 3";
}

TEST(TimeChartSeries, PixelColumnsMarkersAndFills)
{
    // Three points on the columns 10, 10 and 12: one line from the first to the third
    FlatChart f({{10, 50}, {10.5, 20}, {12, 60}});
    QImage img = Blank(400, 100);
    {
        CDC dc(&img);
        CHMITimeChartDC t(&dc);
        f.Series().Draw(&t);
    }
    // The value 10.5 falls on column 10 like the first point, so the second point adds no segment
    // and its y of 20 leaves no trace. The remaining line ends at (12, 40), since y = 60 maps to
    // 100 - 60.
    ASSERT_EQ(f.Series().GetSegments().size(), 1u);
    const HMITimeChartSegment s = f.Series().GetSegments()[0];
    EXPECT_EQ((std::vector<int>{s.x1, s.y1, s.x2, s.y2}), (std::vector<int>{10, 50, 12, 40}));

    // Markers: about one per four marker widths, every point when they all fit
    struct {
        int count, mode;
        std::vector<int> shown, hidden;
    } thin[] = {{5, 0, {0, 1, 2, 3, 4}, {}}, {50, 0, {0, 5, 45}, {1, 4, 6}}, {50, 7, {0, 1, 4, 6}, {}}};
    for (const auto& c : thin) {
        std::vector<HMITimeChartPoint> pts;
        // Five points stand 80 pixels apart and all have room for a marker. Fifty points stand 8
        // apart, from x = 4 to 396, and in mode 0 only every fifth is marked, 40 pixels from the
        // last. Mode 7 marks the crowded points as well.
        for (int i = 0; i < c.count; ++i)
            pts.push_back({double(c.count == 5 ? 40 + 80 * i : 8 * i + 4), 50});
        FlatChart m(pts);
        m.chart.m_nMode = c.mode;
        m.Series().m_nMarkerKind = 1;
        m.Series().m_crColor = kRed;
        QImage mi = Blank(420, 100);
        {
            CDC dc(&mi);
            CHMITimeChartDC t(&dc);
            m.Series().DrawMarkers(&t);
        }
        for (int i : c.shown)
            EXPECT_EQ(At(mi, int(pts[size_t(i)].x), 50), kRed) << c.count << " point " << i;
        // Point 4 is at x = 36, only 8 pixels before the marker of point 5 at 44. Sampling it 2
        // pixels further left keeps clear of that marker's edge.
        for (int i : c.hidden)
            EXPECT_EQ(At(mi, int(pts[size_t(i)].x) + (i % 5 == 4 ? -2 : 0), 50), kWhite) << c.count << " point " << i;
    }

    // A fill down to the plot's bottom: (10, 50), (20, 40), (20, bottom), (10, bottom)
    struct {
        bool inverting;
        QColor background;
        COLORREF inside;
    } fills[] = {{false, Qt::white, kRed}, {true, Qt::white, kRed}, {true, Qt::black, RGB(0, 255, 255)}};
    for (const auto& c : fills) {
        FlatChart fc({{10, 50}, {20, 60}});
        fc.Series().m_bFillArea = true;
        fc.Series().m_nFillPartner = -1;
        fc.Series().m_crFill = kRed;
        // The inverting fill combines the inverse of the fill colour with what is already there by
        // exclusive or. Inverse red is (0, 255, 255): over white this gives (255, 0, 0), the
        // wanted red, and over black it stays (0, 255, 255). Only the black background tells it
        // from a plain fill.
        fc.Series().m_bInvertingFill = c.inverting;
        QImage fi = Blank(400, 100, c.background);
        {
            CDC dc(&fi);
            CHMITimeChartDC t(&dc);
            fc.Series().Draw(&t);
        }
        // The line falls from pixel (10, 50) to (20, 40). At x = 15 it is at y = 45, so y = 90 is
        // well inside the fill; at x = 12 it is at y = 48, so y = 42 is above it.
        EXPECT_EQ(At(fi, 15, 90), c.inside) << c.inverting;
        EXPECT_EQ(At(fi, 12, 42), RGB(c.background.red(), c.background.green(), c.background.blue()))
            << "above the line stays as it was";
    }
}

TEST(TimeChartSeries, HatchedFillsRunTheirWay)
{
    struct {
        int style;
        int dx, dy;  // the pattern repeats along this direction
        const char* name;
    } hatches[] = {{HS_HORIZONTAL, 1, 0, "horizontal"}, {HS_VERTICAL, 0, 1, "vertical"},
                   {HS_FDIAGONAL, 1, 1, "forward diagonal"}, {HS_BDIAGONAL, 1, -1, "backward diagonal"}};
    for (const auto& h : hatches) {
        // The value 100 maps to pixel row 0, so the series runs along the top edge and its fill
        // covers the whole plot. The window from 20 to 59 sampled below keeps away from that line
        // and from the borders.
        FlatChart fc({{0, 100}, {399, 100}});
        fc.Series().m_bFillArea = true;
        fc.Series().m_nFillPartner = -1;
        fc.Series().m_nFillStyle = h.style;
        fc.Series().m_crFill = kRed;
        fc.Series().m_bInvertingFill = false;
        QImage img = Blank(400, 100);
        {
            CDC dc(&img);
            CHMITimeChartDC t(&dc);
            fc.Series().Draw(&t);
        }
        int red = 0, along = 0, mismatched = 0;
        for (int y = 20; y < 60; ++y)
            for (int x = 20; x < 60; ++x) {
                const bool r = At(img, x, y) == kRed;
                red += r;
                along += At(img, x + h.dx, y + h.dy) == kRed;
                // A hatch line looks the same one step along its own direction, so each pixel must
                // match its neighbour there. For the forward diagonal that is one right and one
                // down, for the backward one right and one up.
                mismatched += r != (At(img, x + h.dx, y + h.dy) == kRed);
            }
        // An empty or a solid area would also have no mismatches. Of the 1600 pixels, more than
        // 100 and fewer than 800 must be red, which leaves only a real pattern.
        EXPECT_GT(red, 40 * 40 / 16) << h.name;
        EXPECT_LT(red, 40 * 40 / 2) << h.name;
        EXPECT_EQ(mismatched, 0) << h.name;
    }
}

TEST(TimeChartAxis, LogarithmicTicksAndLabels)
{
    CLabelSpyChart chart;
    chart.Create(QZPRect(0, 0, 600, 300), "");
    const HMITimeChartPoint pts[] = {{37, 1}, {370, 2}};
    chart.AddSeries(pts, 2, 0, 0, 0, TRUE);
    CHMITimeChartAxis& x = chart.GetXAxis(0);
    x.m_nLinear = 0;
    // The axis is made logarithmic before its range is set, because the scale decides how the
    // range is treated. The visible range grows outward to whole decades, so 37 to 370 is shown as
    // 10 to 1000.
    x.SetRange(37, 370);
    x.m_bGrid = false;
    chart.m_bShowLegend = false;
    const QImage img = Render(chart, 620, 320, "timechart-log-axis");
    EXPECT_DOUBLE_EQ(x.m_dVisibleMin, 10);
    EXPECT_DOUBLE_EQ(x.m_dVisibleMax, 1000);
    // The decade at the upper end, 1000, belongs to the visible range but no label is requested
    // for it.
    EXPECT_EQ(chart.labelled, (std::vector<double>{10, 100})) << "only decades are labelled";
    // The sampled strip starts one pixel below the axis line and ends above the label text, so
    // only a tick mark can colour it.
    const int tickY = x.m_nPosY + x.m_nLabelGap - 1;
    for (double v : {20.0, 50.0, 90.0, 100.0, 200.0, 900.0})
        EXPECT_TRUE(AnyNot(img, x.ValueToPixel(v), x.m_nPosY + 1, x.ValueToPixel(v), tickY, kWhite)) << v;
    // Ticks stand at whole multiples of each decade's start: 20, 50 and 90 in the first, 200 and
    // 900 in the second. The values 150 and 950 lie between two multiples and must have none.
    for (double v : {150.0, 950.0})
        EXPECT_FALSE(AnyNot(img, x.ValueToPixel(v), x.m_nPosY + 1, x.ValueToPixel(v), tickY, kWhite)) << v;
}

TEST(TimeChartAxis, DateLabelsBandsReferenceLinesAndNumberMarkers)
{
    CHMITimeChartShape chart;
    chart.Create(QZPRect(0, 0, 600, 320), "");
    // Times are counted in days, so 1.0 / 1440 is one minute and the three points are five minutes
    // apart.
    const double t0 = COleDateTime(2026, 12, 28, 10, 0, 0);
    const HMITimeChartPoint pts[] = {{t0, 2}, {t0 + 5.0 / 1440, 8}, {t0 + 10.0 / 1440, 5}};
    chart.AddSeries(pts, 3, 0, 0, 0, TRUE);
    CHMITimeChartAxis& x = chart.GetXAxis(0);
    x.m_bDateLabels = true;
    x.m_strLabelFormat = "%H:%M";
    x.m_strTitle = "time";
    CHMITimeChartAxis& y = chart.GetYAxis(0);
    HMITimeChartBand band;
    band.dFrom = 6;
    band.dTo = 7;
    // Only a band whose two colours are equal is painted. The same variable is reused for the
    // second band with just its limits and second colour changed.
    band.crColor = band.crSecond = RGB(200, 230, 255);
    ASSERT_TRUE(y.SetBand(0, band));
    band.dFrom = 3;
    band.dTo = 4;
    band.crSecond = RGB(1, 2, 3);  // two colours: nothing is painted
    ASSERT_TRUE(y.SetBand(1, band));
    EXPECT_FALSE(y.SetBand(5, band)) << "past the end";
    ASSERT_TRUE(y.AddReferenceLine(0, 4.3, kRed, PS_SOLID));
    ASSERT_TRUE(chart.GetXAxis(0).AddReferenceLine(0, t0 + 7.5 / 1440, RGB(0, 0, 255), PS_SOLID));
    // The escapement is in tenths of a degree, so 900 turns the text by 90 degrees to run along
    // the vertical line.
    EXPECT_EQ(chart.GetXAxis(0).GetReferenceLine(0)->lfFont.lfEscapement, 900) << "rotated on a horizontal axis";
    const QImage img = Render(chart, 620, 340, "timechart-dates-bands");
    EXPECT_NEAR(x.m_dStep * 1440, 1, 1e-6) << "minute steps over ten minutes";
    EXPECT_EQ(x.FormatLabel(t0 + 2.0 / 1440), "10:02");
    const CRect plot = chart.GetPlotArea();
    EXPECT_EQ(At(img, plot.left + 30, y.ValueToPixel(6.25)), RGB(200, 230, 255)) << "a solid band";
    EXPECT_EQ(At(img, plot.left + 30, y.ValueToPixel(3.25)), RGB(241, 239, 244)) << "a band of two colours paints nothing";
    EXPECT_EQ(At(img, plot.left + 200, y.ValueToPixel(4.3)), kRed) << "the reference line";
    EXPECT_EQ(At(img, x.ValueToPixel(t0 + 7.5 / 1440), plot.top + 40), RGB(0, 0, 255));

    // A number marker is written in black on light colours and in white on dark ones
    struct {
        // Pure green and pure blue both have a single full channel, yet one takes black text and
        // the other white. The choice must therefore weigh the channels by brightness; a plain sum
        // would treat the two alike.
        COLORREF fill, text;
    } marks[] = {{RGB(255, 255, 0), kBlack}, {RGB(0, 0, 128), kWhite}, {RGB(0, 255, 0), kBlack}, {RGB(0, 0, 255), kWhite}};
    for (const auto& m : marks) {
        QImage mi = Blank(40, 40);
        {
            CDC dc(&mi);
            CFont font;
            font.CreatePointFont(120, "Arial");
            dc.SelectObject(&font);
            CHMITimeChartDC t(&dc);
            y.DrawMarker(&t, 5, 5, 6, 24, m.fill, false);
        }
        // Where the digits fall depends on the font, so the colours of the whole 24 x 24 area are
        // gathered instead of sampling one pixel. At least one pixel must have the pure text
        // colour, since smoothed glyph edges do not count.
        std::set<COLORREF> seen;
        for (int yy = 5; yy < 29; ++yy)
            for (int xx = 5; xx < 29; ++xx)
                seen.insert(At(mi, xx, yy));
        EXPECT_TRUE(seen.count(m.fill)) << std::hex << m.fill;
        EXPECT_TRUE(seen.count(m.text)) << std::hex << m.fill << " writes its number in " << m.text;
    }
}
