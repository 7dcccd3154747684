// The XY graph and the XY plot shape: the data ranges of PlotXY and PlotY, the series binding
// to elements, element settings, tick-label formats (one floating conversion only) and log
// labels, the bounded point lists; renders of a plot fed by the fixture project's variables, of
// log axes, symbols, annotations and cross-hairs, sampled at pixels; the bitmap file read back,
// the clipboard, printing to PDF turned into PNG; zoom and pan driven by mouse drags; the plot's
// x axis over refreshes and a screen with the shape saved and loaded byte for byte.
#include "ModelBytes.h"
#include "TrendSupport.h"

#include "charts/HMIExtendChartShape.h"
#include "charts/HMIGraphCtrl.h"
#include "charts/HMINewPlotShape.h"
#include "platform/gdiplus/BmpWriter.h"
#include "platform/gdiplus/CDC.h"
#include "platform/win/Clipboard.h"
#include "platform/win/MessageBox.h"
#include "screens/ShapeBinding.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>

#include <cmath>
#include <cstdio>
#include <vector>

using namespace trend_test;

namespace {

// Compares the three colour channels separately and ignores alpha. The bound is strict: with the
// default of 40, a red of 161 matches 200 but 160 does not. The slack absorbs smoothed edges and
// blended text.
bool Near(QRgb p, QRgb q, int tol = 40)
{
    return std::abs(qRed(p) - qRed(q)) < tol && std::abs(qGreen(p) - qGreen(q)) < tol &&
           std::abs(qBlue(p) - qBlue(q)) < tol;
}

// A graph control inside a live parent window. The screen is declared before the graph, so it is
// built first and destroyed last; the destructor closes the graph's window while its parent still
// exists.
struct GraphWindow {
    TrendScreen screen{900, 700};
    CHMIGraphCtrl graph;
    explicit GraphWindow(int w = 500, int h = 360)
    {
        // EXPECT rather than ASSERT, because the ASSERT macros contain a return statement that a
        // constructor cannot hold. After a failure here the test goes on with a graph that has no
        // window.
        EXPECT_TRUE(graph.Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 10 + w, 10 + h), &screen.parent, 9));
    }
    ~GraphWindow() { graph.DestroyWindow(); }
    QImage Render()
    {
        QImage img = graph.RenderImage();
        return img;
    }
};

// The height in pixels of the dark text in the middle third of the band above the black plot
// area (the graph's title), or 0 when no text is found there.
int TitleTextHeight(const QImage& img)
{
    // Only the middle third is scanned, so labels and borders at the sides do not count as title
    // text.
    const int x0 = img.width() / 3, x1 = 2 * img.width() / 3;
    int first = -1, last = -1;
    for (int y = 0; y < img.height(); ++y) {
        int dark = 0;
        for (int x = x0; x < x1; ++x)
            dark += qGray(img.pixel(x, y)) < 100;
        // A row more than nine tenths dark is taken for the plot area and ends the scan. For an
        // image 400 wide, x0 is 133 and x1 is 266, so 120 dark pixels of the 133 are enough.
        // Without this stop the plot would be measured as part of the title.
        if (dark > 9 * (x1 - x0) / 10)
            break;  // the plot area
        // Blank rows between two dark ones do not restart the measurement: text on rows 12 to 24
        // gives 13, even if a row in between is empty.
        if (dark > 0) {
            first = first < 0 ? y : first;
            last = y;
        }
    }
    return first < 0 ? 0 : last - first + 1;
}

// Fills r in the order x minimum, x maximum, y minimum, y maximum, which the index checks in the
// tests below rely on. Passing the array by reference makes the compiler reject one of another
// length.
void Ranges(const CHMIGraphCtrl& g, double (&r)[4], bool data)
{
    if (data)
        g.GetDataRange(r[0], r[1], r[2], r[3]);
    else
        g.GetDisplayRange(r[0], r[1], r[2], r[3]);
}

} // namespace

// Follows one control through adding, deleting and plotting, so each block depends on the elements
// the previous one left behind.
TEST(GraphCtrl, NewControlAndElements)
{
    CHMIGraphCtrl g;
    ASSERT_EQ(g.GetNumElements(), 1);
    EXPECT_EQ(g.GetElement(0)->m_strName, CString("Element-0"));
    EXPECT_EQ(g.GetTitle(), CString("Real time chart"));
    EXPECT_EQ(g.GetBorderStyle(), 2);
    double r[4];
    Ranges(g, r, false);
    EXPECT_EQ(std::vector<double>(r, r + 4), (std::vector<double>{0, 1, 0, 1}));

    g.AddElement();
    g.AddElement();
    EXPECT_EQ(g.GetElement(2)->m_strName, CString("Element-2"));
    EXPECT_EQ(g.GetCurrentElementIndex(), 2);
    EXPECT_EQ(g.GetElement(2)->m_crLine, COLORREF(0)) << "a new element keeps its own black line";
    // Deletion moves the later elements down, leaving Element-1 and Element-2. The next one is
    // named after its position, 2, so two elements now carry the name Element-2: a name does not
    // identify an element, its index does.
    ASSERT_TRUE(g.DeleteElement(0));
    g.AddElement();
    EXPECT_EQ(g.GetElement(2)->m_strName, CString("Element-2")) << "names are not renumbered";
    EXPECT_FALSE(g.DeleteElement(5));
    // Brings the count down to one survivor with an old name. Deleting that one also succeeds, but
    // a fresh Element-0 takes its place, so code can rely on index 0 being there.
    while (g.GetNumElements() > 1)
        g.DeleteElement(0);
    ASSERT_TRUE(g.DeleteElement(0));
    EXPECT_EQ(g.GetNumElements(), 1) << "never empty";
    EXPECT_EQ(g.GetElement(0)->m_strName, CString("Element-0"));
    EXPECT_FALSE(g.HasData());

    // Bounds start at 0: (5, 7) and (9, 3) give (0, 0) to (9, 7)
    g.PlotXY(5, 7, 0);
    g.PlotXY(9, 3, 0);
    const CHMIGraphElement* e = g.GetElement(0);
    EXPECT_EQ(e->m_ptMin.m_dX, 0);
    EXPECT_EQ(e->m_ptMin.m_dY, 0);
    EXPECT_EQ(e->m_ptMax.m_dX, 9);
    EXPECT_EQ(e->m_ptMax.m_dY, 7);

    // Widths are clamped to the range 0 to 5 instead of being refused.
    struct {
        int set, stored;
    } widths[] = {{9, 5}, {-2, 0}, {3, 3}};
    for (const auto& w : widths) {
        g.SetElementLineWidth(w.set);
        EXPECT_EQ(g.GetElement(0)->m_nLineWidth, w.stored) << w.set;
    }
    // The first argument is the point and the second the element. Point 2 fails because element 0
    // holds points 0 and 1, and element 3 does not exist; the successful call reads the y of the
    // second point.
    double v = 0;
    EXPECT_FALSE(g.GetPointX(2, 0, v));
    EXPECT_FALSE(g.GetPointY(0, 3, v));
    EXPECT_TRUE(g.GetPointY(1, 0, v));
    EXPECT_EQ(v, 3);
    EXPECT_FALSE(g.SelectElement(4));
}

TEST(GraphCtrl, DataRangesOfPlotXYAndPlotY)
{
    CHMIGraphCtrl g;
    double r[4];
    // The data range is rounded outwards to whole numbers, and the first point replaces the
    // starting range instead of widening it: x 2.3 gives 2 to 3, and y -0.5 gives -1 to 0. The
    // next point's 7.2 then lifts the upper y bound to 8.
    g.PlotXY(2.3, -0.5, 0);
    Ranges(g, r, true);
    EXPECT_EQ(std::vector<double>(r, r + 4), (std::vector<double>{2, 3, -1, 0}));
    g.PlotXY(2.5, 7.2, 0);
    Ranges(g, r, true);
    EXPECT_EQ(std::vector<double>(r, r + 4), (std::vector<double>{2, 3, -1, 8}));
    // The range is widened before the element is looked up, so a refused point still counts: 1.5
    // lowers the x minimum to 1 and 20.5 raises the y maximum to 21.
    EXPECT_FALSE(g.PlotXY(1.5, 20.5, 4)) << "no element 4";
    Ranges(g, r, true);
    EXPECT_EQ(r[0], 1) << "the range widened all the same";
    EXPECT_EQ(r[3], 21);
    Ranges(g, r, false);
    EXPECT_EQ(r[1], 1) << "adding points leaves the displayed range";

    CHMIGraphCtrl y;
    // PlotY takes no x and numbers the points itself from 0. Three equal values therefore give x
    // from 0 to 2, while rounding 4.7 both ways keeps the y range from collapsing to zero height.
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(y.PlotY(4.7, 0));
    const auto& pts = y.GetElement(0)->m_lstPoints;
    ASSERT_EQ(pts.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(pts[size_t(i)].m_dX, i);
        EXPECT_EQ(pts[size_t(i)].m_dY, 4.7);
    }
    Ranges(y, r, true);
    EXPECT_EQ(std::vector<double>(r, r + 4), (std::vector<double>{0, 2, 4, 5}));
    EXPECT_FALSE(y.PlotY(1, 3)) << "no element: nothing";

    // The fitted range, and ranges refused
    y.FitToData();
    Ranges(y, r, false);
    EXPECT_EQ(std::vector<double>(r, r + 4), (std::vector<double>{0, 2, 4, 5}));
    // A range needs its minimum strictly below its maximum on both axes. Equal, reversed and NaN
    // bounds are refused, which keeps a zero or undefined span out of the mapping to pixels.
    EXPECT_FALSE(y.SetRange(1, 1, 0, 1));
    EXPECT_FALSE(y.SetRange(0, 1, 2, 1));
    EXPECT_FALSE(y.SetRange(std::nan(""), 1, 0, 1));

    // A count of 0 scales to one digit before the decimal point, so 4567 becomes 4.567 and 0.0042
    // becomes 4.2. A count of 2 divides by 100 and -1 multiplies by 10, while 1 leaves 0.042 as it
    // is.
    struct {
        double v;
        int n;
        double out;
    } decades[] = {{4567, 0, 4.567}, {0.0042, 0, 4.2}, {4567, 2, 45.67}, {0.042, -1, 0.42}, {0.042, 1, 0.042}};
    for (const auto& d : decades)
        EXPECT_NEAR(CHMIGraphCtrl::ScaleByDecades(d.v, d.n), d.out, 1e-9) << d.v << " " << d.n;
}

TEST(GraphCtrl, LabelFormatsAndLogLabels)
{
    // The text goes to a printf-style formatter with one double, so anything that would read
    // another argument or another type must be refused: a star takes an extra int, and %s and %n
    // expect pointers. A doubled percent sign consumes nothing and is not counted as a conversion.
    // The order matters too, since a check below needs the fifth row to be the last one accepted.
    struct {
        const char* format;
        bool accepted;
    } formats[] = {
        {"%g", true},     {"%.2f V", true},  {"%8.3e", true},    {"%+G%%", true},  {"100%% at %a", true},
        {"%s", false},    {"%d", false},     {"%g %g", false},   {"%n", false},    {"no value", false},
        {"%", false},     {"%.2", false},    {"%*g", false},     {"%lf", false},   {"%g%s", false},
    };
    CHMIGraphCtrl g;
    for (const auto& f : formats) {
        EXPECT_EQ(CHMIGraphCtrl::IsLabelFormat(f.format), f.accepted) << f.format;
        EXPECT_EQ(bool(g.SetXLabelFormat(f.format)), f.accepted) << f.format;
    }
    // 0.25 is 2 to the power -2, hence 0x1p-2. All ten formats after the fifth were refused, and
    // none of them disturbed the stored one.
    EXPECT_EQ(g.FormatXValue(0.25), CString("100% at 0x1p-2")) << "the last format accepted stays";
    g.SetYLabelFormat("%.1f V");
    // 2.25 is exact in binary, so it is a true tie at one decimal and rounds to the even digit:
    // 2.2, not 2.3.
    EXPECT_EQ(g.FormatYValue(2.25), CString("2.2 V"));
    EXPECT_FALSE(g.SetYLabelFormat("%s"));
    EXPECT_EQ(g.FormatYValue(2.25), CString("2.2 V"));
    // A long result is cut at the buffer, never written past it
    g.SetYLabelFormat("%.150f");
    // Uncut, 1e150 with 150 decimals would take 151 digits, a point and 150 more digits, 302
    // characters in all.
    EXPECT_LT(g.FormatYValue(1e150).GetLength(), 200);

    // On a log axis the value passed in is already the exponent. It is rounded to a whole decade,
    // halves away from zero, and the number format set before plays no part: 2.5 gives 1E3, but
    // 2.49 gives 1E2.
    g.SetYLogScale(TRUE);
    struct {
        double v;
        const char* text;
    } logs[] = {{2.5, "1E3"}, {-2.5, "1E-3"}, {2.49, "1E2"}, {0, "1E0"}};
    for (const auto& l : logs)
        EXPECT_EQ(g.FormatYValue(l.v), CString(l.text)) << l.v;
    // Date labels: the value as an OLE date in the axis format
    g.SetXDateLabels(TRUE);
    EXPECT_TRUE(g.SetXLabelFormat("%H:%M"));
    EXPECT_EQ(g.FormatXValue(45000.5), CString("12:00"));
    g.SetXDateLabels(FALSE);
    EXPECT_EQ(g.FormatXValue(0.5), CString("0.5")) << "a date format never reaches the number formatting";

    // Tick labels of 0 to 1 in five divisions
    CHMIGraphCtrl t;
    const char* expected[] = {"0", "0.2", "0.4", "0.6", "0.8", "1"};
    for (int i = 0; i <= 5; ++i)
        EXPECT_EQ(t.FormatXValue(0 + i * (1.0 - 0) / 5), CString(expected[i]));
}

TEST(GraphCtrl, SeriesBindingAndBoundedPoints)
{
    TrendApp a;
    CHMIGraphCtrl g;
    // Series are separated by @, and the fields of each by commas: colour as red, green, blue in
    // hex, minimum, maximum, name, variable. The malformed middle entry is dropped without taking
    // an index, so B becomes element 1 and its variable the second in the list.
    g.BuildSeriesDefs("FF0000,0,50,A,tag1@bad@0000FF,-20,80,B,tag2");
    ASSERT_EQ(g.GetNumElements(), 2);
    EXPECT_EQ(g.GetElement(0)->m_strName, CString("A"));
    EXPECT_EQ(g.GetElement(0)->m_crLine, RGB(255, 0, 0));
    EXPECT_EQ(g.GetElement(1)->m_strName, CString("B"));
    EXPECT_EQ(g.GetElement(1)->m_crLine, RGB(0, 0, 255));
    EXPECT_EQ(g.GetTagNames(), (CStringArray{"tag1", "tag2"}));
    EXPECT_EQ(g.GetSeriesMin(), -20);
    // The series end at 50 and 80, yet the shared maximum is 100: their own maxima do not pull it
    // below that. The minimum does follow B down to -20.
    EXPECT_EQ(g.GetSeriesMax(), 100);
    g.BuildSeriesDefs("");
    EXPECT_EQ(g.GetNumElements(), 1) << "an empty text: one fresh element, no variable";
    EXPECT_TRUE(g.GetTagNames().empty());

    // Three refreshes from the fixture project's variables
    g.BuildSeriesDefs("FF0000,0,100,Ramp,Ramp@00FF00,0,100,Gone,NoSuchTag@0000FF,0,100,Wave,Wave");
    for (int k = 1; k <= 3; ++k) {
        TrendApp::Set(a.ramp, 10 * k);
        TrendApp::Set(a.wave, 50 - k);
        g.RefreshValues("");
    }
    const auto& ramp = g.GetElement(0)->m_lstPoints;
    ASSERT_EQ(ramp.size(), 3u);
    // x is the number of the refresh, counted from 1, so the third refresh plots at 3. The
    // displayed x axis nevertheless starts at 0.
    EXPECT_EQ(ramp[2].m_dX, 3);
    EXPECT_EQ(ramp[2].m_dY, 30);
    EXPECT_TRUE(g.GetElement(1)->m_lstPoints.empty()) << "unreadable: no points, the others keep their places";
    EXPECT_EQ(g.GetElement(2)->m_lstPoints[1].m_dX, 2);
    double r[4];
    Ranges(g, r, false);
    EXPECT_EQ(r[0], 0);
    EXPECT_EQ(r[1], 3);

    // An element keeps at most its bound of points, the oldest going first
    CHMIGraphElement e;
    for (size_t i = 0; i < CHMIGraphCtrl::kMaxPointsPerElement + 5; ++i)
        e.AddPoint({double(i), 1});
    EXPECT_EQ(e.m_lstPoints.size(), CHMIGraphCtrl::kMaxPointsPerElement);
    EXPECT_EQ(e.m_lstPoints.front().m_dX, 5);
}

TEST(GraphCtrl, BoundsAndDataRangeFollowTheKeptPoints)
{
    // A spike early in a long history holds the bounds open only while it is kept
    CHMIGraphCtrl g;
    const size_t kept = CHMIGraphCtrl::kMaxPointsPerElement;
    // The two spikes are the oldest points, so they are also the first to be dropped. The loop
    // then fills the list exactly to its bound with y values from 10 to 16, and nothing has left
    // yet.
    g.PlotXY(0, 500, 0);
    g.PlotXY(1, -300, 0);
    for (size_t i = 2; i < kept; ++i)
        g.PlotXY(double(i), 10 + double(i % 7), 0);
    const CHMIGraphElement* e = g.GetElement(0);
    double r[4];
    Ranges(g, r, true);
    EXPECT_EQ(e->m_ptMax.m_dY, 500);
    EXPECT_EQ(e->m_ptMin.m_dY, -300);
    EXPECT_EQ(r[2], -300);
    EXPECT_EQ(r[3], 500);
    // The new value lies between 10 and 16, so any change in the bounds can only come from the
    // point that left. The maximum falls from 500 to 16, which requires the bounds to be worked
    // out again from the kept points.
    g.PlotXY(double(kept), 12.5, 0);  // the high spike leaves
    Ranges(g, r, true);
    EXPECT_EQ(e->m_ptMax.m_dY, 16);
    EXPECT_EQ(e->m_ptMin.m_dY, -300);
    EXPECT_EQ(r[3], 16);
    g.PlotXY(double(kept + 1), 11, 0);  // and the low one
    Ranges(g, r, true);
    EXPECT_EQ(e->m_ptMin.m_dY, 0) << "an element's bounds still include 0";
    EXPECT_EQ(e->m_ptMin.m_dX, 0);
    // The graph's data range, unlike the element's bounds, does not include 0: with points 0 and 1
    // gone, x starts at 2 and y at 10. FitToData takes over this range, so old spikes no longer
    // flatten the curve.
    EXPECT_EQ(r[0], 2);
    EXPECT_EQ(r[1], double(kept + 1));
    EXPECT_EQ(r[2], 10);
    EXPECT_EQ(r[3], 16);
    g.FitToData();
    Ranges(g, r, false);
    EXPECT_EQ(r[2], 10);
    EXPECT_EQ(r[3], 16);
}

TEST(GraphCtrl, ALongSeriesDrawsThePixelsOfEveryPoint)
{
    // 40,000 points over a plot some 400 pixels wide, with single-point spikes: the graph draws
    // a few points per column, and the picture is that of the line through every point.
    auto value = [](int k) { return k % 997 == 0 ? 95.0 : k % 1291 == 0 ? 3.0 : 50 + 30 * std::sin(k / 700.0) + (k % 13); };
    constexpr int kPoints = 40000;
    auto build = [&](CHMIGraphCtrl& g, bool line) {
        g.SetRange(-1000, kPoints + 1000, 0, 100);  // no point on an edge, where runs draw nothing
        g.SetElementLineColor(RGB(255, 255, 0));
        // Style 5 draws no line, so this graph supplies the same axes and background as the other
        // one, and the reference line can be drawn over them by hand.
        if (!line)
            g.SetElementLineStyle(5);
        for (int k = 0; k < kPoints; ++k)
            g.PlotXY(k, value(k), 0);
    };
    // QImage leaves new pixels uninitialised. The exact comparison below therefore also relies on
    // DrawGraph painting the whole rectangle.
    QImage thinned(460, 340, QImage::Format_ARGB32), every(460, 340, QImage::Format_ARGB32);
    CHMIGraphCtrl a, b;
    build(a, true);
    build(b, false);
    {
        CDC dc(&thinned);
        a.DrawGraph(&dc, CRect(0, 0, 460, 340));
    }
    {
        CDC dc(&every);
        b.DrawGraph(&dc, CRect(0, 0, 460, 340));
        std::vector<POINT> pts;
        for (int k = 0; k < kPoints; ++k) {
            // The conversion uses the layout of the last drawing, so DrawGraph must come before
            // this loop.
            const CPoint p = b.DataToPixel(k, value(k));
            pts.push_back({p.x, p.y});
        }
        // Width 0 means a line one pixel wide. The old pen is selected back before this one is
        // destroyed, since a pen must not be deleted while a device context still uses it.
        CPen pen(PS_SOLID, 0, RGB(255, 255, 0));
        CPen* old = dc.SelectObject(&pen);
        dc.Polyline(pts.data(), int(pts.size()));
        dc.SelectObject(old);
    }
    int differing = 0;
    for (int y = 0; y < thinned.height(); ++y)
        for (int x = 0; x < thinned.width(); ++x)
            differing += thinned.pixel(x, y) != every.pixel(x, y);
    EXPECT_EQ(differing, 0);
    // The spikes reach their heights
    const CPoint top = a.DataToPixel(997, 95.0);
    bool reached = false;
    for (int dx = -1; dx <= 1; ++dx)
        reached = reached || thinned.pixel(top.x + dx, top.y) == qRgb(255, 255, 0);
    EXPECT_TRUE(reached);
    // Only a failure writes the two pictures. The counter is raised only for pixels that differ,
    // so the report stops after 20 of them while the loops run on.
    if (differing) {
        thinned.save(QString(QM_TEST_OUTPUT_DIR) + "/graph-thinned.png");
        every.save(QString(QM_TEST_OUTPUT_DIR) + "/graph-every.png");
        for (int y = 0, shown = 0; y < thinned.height(); ++y)
            for (int x = 0; x < thinned.width(); ++x)
                if (thinned.pixel(x, y) != every.pixel(x, y) && shown++ < 20)
                    ADD_FAILURE() << x << "," << y << " " << std::hex << thinned.pixel(x, y) << " " << every.pixel(x, y);
    }
}

TEST(GraphCtrl, RendersElementsLogGridSymbolsAnnotationsAndCrosshairs)
{
    GraphWindow w;
    CHMIGraphCtrl& g = w.graph;
    // The colours are chosen far apart, so that each part of the picture can be recognised from
    // samples with a tolerance of 40.
    g.SetBorderStyle(0);
    g.SetAxisColor(RGB(200, 0, 0));
    g.SetBackColor(RGB(255, 255, 255));
    g.SetPlotBackColor(RGB(0, 0, 0));
    g.SetRange(0, 10, 0, 10);
    g.SetElementLineColor(RGB(255, 0, 0));
    g.SetElementLineWidth(2);
    for (int i = 0; i <= 10; ++i)
        g.PlotXY(i, i, 0);
    // Adding an element also makes it the current one, and the SetElement calls act on the current
    // one. The red line above thus belongs to element 0 and the settings below to element 1;
    // annotations and cross-hairs are set up in the same way after their Append calls.
    g.AddElement();
    g.SetElementLineColor(RGB(0, 255, 0));
    g.SetElementLineStyle(5);
    g.SetElementSymbol(2);
    g.SetElementSymbolColor(RGB(0, 255, 255));
    g.SetElementLineWidth(4);
    g.PlotXY(2, 8, 1);
    g.PlotXY(8, 2, 1);
    g.AppendAnnotation();
    g.SetAnnotationText("Peak");
    g.SetAnnotationX(6);
    g.SetAnnotationY(9);
    g.SetAnnotationBackColor(RGB(0, 0, 200));
    g.AppendAnnotation();
    g.SetAnnotationText("Rising");
    g.SetAnnotationHorizontal(FALSE);
    g.SetAnnotationX(9);
    g.SetAnnotationY(3);
    g.SetAnnotationBackColor(RGB(0, 140, 0));
    g.SetXCaption("Time");
    g.SetYCaption("Level");
    g.AppendCrosshair();
    g.SetCrosshairColor(RGB(255, 255, 0));
    g.SetCrosshairX(3);
    g.SetCrosshairY(5);
    QImage img = w.Render();
    img.save(OutputPng("graph_elements"));
    // Valid only after a render and for the range in force, because it maps through the graph's
    // layout.
    auto at = [&](double x, double y) {
        const CPoint p = g.DataToPixel(x, y);
        return QPoint(p.x, p.y);
    };
    const QRect plot(g.GetPlotRect().left, g.GetPlotRect().top, g.GetPlotRect().Width(), g.GetPlotRect().Height());
    EXPECT_GT(plot.width(), 300);
    // A slanted line may fall on either of two neighbouring pixels after rounding, so both are
    // tried.
    EXPECT_TRUE(Near(img.pixel(at(7, 7)), qRgb(255, 0, 0)) || Near(img.pixel(at(7, 7) + QPoint(1, 0)), qRgb(255, 0, 0)))
        << "the diagonal";
    EXPECT_TRUE(Near(img.pixel(at(2, 8)), qRgb(0, 255, 255))) << "the square symbol";
    EXPECT_TRUE(Near(img.pixel(at(2, 8) + QPoint(-3, -3)), qRgb(0, 255, 255))) << "4 pixels each way";
    EXPECT_TRUE(Near(img.pixel(at(2, 8) + QPoint(-5, -5)), qRgb(0, 0, 0)));
    EXPECT_TRUE(Near(img.pixel(at(5, 8)), qRgb(0, 0, 0))) << "no line between the symbols";
    EXPECT_TRUE(Near(img.pixel(at(8, 5)), qRgb(255, 255, 0))) << "the horizontal cross-hair";
    EXPECT_TRUE(Near(img.pixel(at(3, 2)), qRgb(255, 255, 0))) << "the vertical cross-hair";
    // The text covers part of the box, so its coloured pixels are counted instead of sampling a
    // single one.
    EXPECT_GT(CountNear(img, QRect(at(6, 9) - QPoint(0, 14), QSize(30, 14)), qRgb(0, 0, 200), 30), 40) << "the box";
    // Seven pixels below the centre, the sample is clear of the cross-hair at y = 5.
    EXPECT_TRUE(Near(img.pixel(plot.left(), plot.center().y() + 7), qRgb(200, 0, 0), 60)) << "the flat border";
    // The upward annotation's box stands above its anchor, taller than wide
    const QRect up = QRect(at(9, 3) - QPoint(8, 40), QSize(16, 40));
    EXPECT_GT(CountNear(img, up, qRgb(0, 140, 0), 30), 150) << "the upward box";
    // The captions: "Time" under the x axis, "Level" turned left of the y axis
    EXPECT_GT(CountNear(img, QRect(plot.center().x() - 20, plot.bottom() + 18, 40, 22), qRgb(0, 0, 0), 60), 10);
    EXPECT_GT(CountNear(img, QRect(0, plot.center().y() - 20, plot.left() - 22, 40), qRgb(0, 0, 0), 60), 10);

    // Log axes: decades from 10^0, labels 1E0 .. 1E5, points at log10 of their values
    g.ClearGraph();
    g.SetYLogScale(TRUE);
    g.SetShowGrid(TRUE);
    g.SetGridColor(RGB(128, 128, 128));
    // On the log axis the range is given in exponents while points are given as plain values: 0 to
    // 5 spans 1 to 100000. The line from (0, 1) to (10, 1e5) therefore passes through exponent 2.5
    // at x = 5.
    g.SetRange(0, 10, 0, 5);
    g.SetElementLineColor(RGB(255, 0, 255));
    g.PlotXY(0, 1, 0);
    g.PlotXY(10, 1e5, 0);
    img = w.Render();
    img.save(OutputPng("graph_log"));
    EXPECT_TRUE(Near(img.pixel(at(5, 2.5)), qRgb(255, 0, 255)) || Near(img.pixel(at(5, 2.5) + QPoint(0, 1)), qRgb(255, 0, 255)))
        << "1 to 1E5 is a straight line on the decade axis";
    // About 0.447. At x = 1 the plotted line is at exponent 0.5, so the two samples, at 0.447 and
    // 0.597, lie on either side of it and meet only grid and background.
    const double line = std::log10(2.8);  // the first grid line of the first decade
    EXPECT_TRUE(Near(img.pixel(at(1, line)), qRgb(128, 128, 128), 20)) << "a decade grid line";
    EXPECT_TRUE(Near(img.pixel(at(1, line + 0.15)), qRgb(0, 0, 0), 20));
    // Point read-out and the nearest point, by distance
    double x = 9, y = 1e5;
    g.FindNearestPoint(x, y);
    EXPECT_EQ(x, 10);
    CHMIGraphCtrl n;
    // The distances from the origin are 10 and about 4.24. A search by x alone would pick the
    // first point.
    n.PlotXY(0, 10, 0);
    n.PlotXY(3, 3, 0);
    x = 0, y = 0;
    n.FindNearestPoint(x, y);
    EXPECT_EQ(x, 3) << "(3, 3) is nearer to the origin than (0, 10)";
}

TEST(GraphCtrl, BitmapFileClipboardAndPrinting)
{
    GraphWindow w(400, 300);
    CHMIGraphCtrl& g = w.graph;
    g.SetRange(0, 4, 0, 4);
    g.SetElementLineColor(RGB(255, 0, 0));
    for (int i = 0; i <= 4; ++i)
        g.PlotY(i % 2 ? 3 : 1, 0);
    const QImage shown = w.Render();
    shown.save(OutputPng("graph_default"));
    // Integer arithmetic gives the colour 226, 232, 243 for this row. The sample sits two pixels
    // from the left edge, outside the plot.
    EXPECT_TRUE(Near(shown.pixel(2, 150), qRgb(236 - 40 * 30 / 120, 240 - 34 * 30 / 120, 248 - 20 * 30 / 120), 25))
        << "the default picture behind the control";

    const QString path = OutputPng("graph_saved").replace(".png", ".bmp");
    ASSERT_TRUE(g.SaveImageFile(CString(path.toLocal8Bit().constData())));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    ASSERT_GE(bytes.size(), 54);
    EXPECT_EQ(bytes.left(2), QByteArray("BM"));
    // Reads a little-endian 32-bit number. The cast to quint8 is needed because a plain char may
    // be signed, and bytes from 128 up would then spill ones into the higher bits.
    auto u32 = [&](int at) { return quint32(quint8(bytes[at])) | quint32(quint8(bytes[at + 1])) << 8 |
                                        quint32(quint8(bytes[at + 2])) << 16 | quint32(quint8(bytes[at + 3])) << 24; };
    // The header fields: the file size at byte 2, the start of the pixels at 10 and the size of
    // the info header at 14. The pixels start at 54 because a 14-byte file header and 40 bytes of
    // info header come first.
    EXPECT_EQ(u32(2), quint32(bytes.size()));
    EXPECT_EQ(u32(10), 54u);
    EXPECT_EQ(u32(14), 40u);
    QImage back;
    ASSERT_TRUE(back.load(path, "BMP"));
    ASSERT_EQ(back.size(), shown.size());
    // Both sides are converted to RGB32 so that only colours are compared; the file need not keep
    // the alpha of the render.
    EXPECT_EQ(back.convertToFormat(QImage::Format_RGB32), shown.convertToFormat(QImage::Format_RGB32));

    std::vector<CString> boxes;
    // The recorder stands in for the dialog, which would otherwise wait for a user, and answers OK
    // at once.
    SetMessageBoxRecorder([&](const CString& t, const CString&, UINT) {
        boxes.push_back(t);
        return IDOK;
    });
    EXPECT_FALSE(g.SaveImageFile("/nonexistent-folder/graph.bmp"));
    // Removed before the ASSERT that follows: a failing ASSERT leaves the test, and the recorder
    // would keep a reference to a vector that is gone.
    SetMessageBoxRecorder(nullptr);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], CString("Unable to open the file when saving bitmap"));

    ASSERT_TRUE(g.CopyImageToClipboard());
    const QImage clip = GetClipboardBitmap();
    ASSERT_EQ(clip.size(), shown.size());
    EXPECT_EQ(clip.convertToFormat(QImage::Format_RGB32), shown.convertToFormat(QImage::Format_RGB32));

    const QString dir = QString(QM_TEST_OUTPUT_DIR) + "/graph-print";
    // Clears the results of earlier runs, so that the PDF found below must come from this print.
    // The environment variable is likewise unset right after printing, before any ASSERT can leave
    // the test.
    QDir(dir).removeRecursively();
    setenv("QUILLMARK_PRINT_DIR", dir.toLocal8Bit().constData(), 1);
    EXPECT_TRUE(g.PrintToPrinter());
    unsetenv("QUILLMARK_PRINT_DIR");
    const QString pdf = QDir(dir).filePath("Graph2D.pdf");
    ASSERT_TRUE(QFile::exists(pdf));
    QProcess pdftoppm;
    // At the screen's 96 dpi a page pixel is as large as a screen pixel
    pdftoppm.start("pdftoppm", {"-png", "-r", "96", "-singlefile", pdf, QDir(dir).filePath("page")});
    ASSERT_TRUE(pdftoppm.waitForFinished(60000));
    ASSERT_EQ(pdftoppm.exitCode(), 0);
    QImage page(QDir(dir).filePath("page.png"));
    ASSERT_FALSE(page.isNull());
    EXPECT_GT(CountNear(page, QRect(0, 0, page.width(), page.height() / 2), qRgb(0, 0, 0), 40), 500)
        << "the black plot area on the upper third of the page";
    const int onScreen = TitleTextHeight(shown);
    // TitleTextHeight returns 0 when it finds no text, so without this check two missing titles
    // would agree with each other.
    ASSERT_GT(onScreen, 8);
    EXPECT_NEAR(TitleTextHeight(page), onScreen, 3)
        << "the printed title is as tall as on screen (" << onScreen << " of a " << page.height() << "-pixel page)";
}

TEST(GraphCtrl, ZoomAndPanByMouseDrags)
{
    GraphWindow w(500, 360);
    CHMIGraphCtrl& g = w.graph;
    g.SetRange(0, 100, 0, 100);
    w.Render();  // the layout of a paint
    QWidget* widget = g.GetWidget();
    ASSERT_NE(widget, nullptr);
    auto at = [&](double x, double y) {
        const CPoint p = g.DataToPixel(x, y);
        return QPoint(p.x, p.y);
    };
    // Pan in x and y: the content follows the pointer
    g.SetMouseMode(3);
    // The range moves against the pointer: dragging 10 units right and 10 down takes x to -10..90
    // and y to 10..110. The tolerance of one unit covers rounding to whole pixels.
    QTest::mousePress(widget, Qt::LeftButton, {}, at(50, 50));
    QTest::mouseMove(widget, at(60, 40));
    QTest::mouseRelease(widget, Qt::LeftButton, {}, at(60, 40));
    double r[4];
    Ranges(g, r, false);
    EXPECT_NEAR(r[0], -10, 1);
    EXPECT_NEAR(r[1], 90, 1);
    EXPECT_NEAR(r[2], 10, 1);
    EXPECT_NEAR(r[3], 110, 1);
    // Pan in y only
    g.SetRange(0, 100, 0, 100);
    w.Render();
    g.SetMouseMode(5);
    QTest::mousePress(widget, Qt::LeftButton, {}, at(50, 50));
    // The pointer also moves 20 units right, but x must stay exactly where it was; only the 20
    // units down shift the range.
    QTest::mouseMove(widget, at(70, 30));
    QTest::mouseRelease(widget, Qt::LeftButton, {}, at(70, 30));
    Ranges(g, r, false);
    EXPECT_EQ(r[0], 0);
    EXPECT_NEAR(r[2], 20, 1);

    // Zoom: a rubber band from (20, 80) to (60, 40) makes that the range; the right button
    // goes back to the range of before
    g.SetRange(0, 100, 0, 100);
    w.Render();
    g.SetMouseMode(2);
    // Both pixels are fixed now, because at() maps through the current range and the zoom changes
    // it. They stay usable for the cancelled band further down, which starts from the same range.
    const QPoint from = at(20, 80), to = at(60, 40);
    // The press enters a modal loop and returns only when the band is finished. The moves and the
    // release must therefore be queued beforehand and sent from inside the loop.
    win::OnNextModal([&](CWnd*) {
        QTest::mouseMove(widget, (from + to) / 2);
        QTest::mouseMove(widget, to);
        QTest::mouseRelease(widget, Qt::LeftButton, {}, to);
    });
    QTest::mousePress(widget, Qt::LeftButton, {}, from);
    Ranges(g, r, false);
    // The band runs downwards from y 80 to 40, and the range comes out in rising order all the
    // same.
    EXPECT_NEAR(r[0], 20, 1);
    EXPECT_NEAR(r[1], 60, 1);
    EXPECT_NEAR(r[2], 40, 1);
    EXPECT_NEAR(r[3], 80, 1);
    QTest::mouseClick(widget, Qt::RightButton, {}, at(50, 50));
    Ranges(g, r, false);
    EXPECT_EQ(std::vector<double>(r, r + 4), (std::vector<double>{0, 100, 0, 100}));
    // A band cancelled with the right button leaves the range
    w.Render();
    win::OnNextModal([&](CWnd*) {
        QTest::mouseMove(widget, to);
        QTest::mousePress(widget, Qt::RightButton, {}, to);
    });
    QTest::mousePress(widget, Qt::LeftButton, {}, from);
    // The loop ended with both buttons still held. Their releases arrive afterwards and must not
    // complete the cancelled zoom.
    QTest::mouseRelease(widget, Qt::RightButton, {}, to);
    QTest::mouseRelease(widget, Qt::LeftButton, {}, to);
    Ranges(g, r, false);
    EXPECT_EQ(r[1], 100);

    // The read-out: a tracking tip with the pointer's data coordinates
    g.SetMouseMode(1);
    QTest::mousePress(widget, Qt::LeftButton, {}, at(25, 75));
    EXPECT_TRUE(g.GetToolTip().IsTracking());
    CString tip = g.GetToolTip().GetTrackingText();
    double tx = 0, ty = 0;
    // Both numbers must be parsed, so the check depends on the exact wording of the tip, including
    // the spaces after the equals signs.
    ASSERT_EQ(std::sscanf(tip.GetString(), "x= %lf y= %lf", &tx, &ty), 2) << tip.GetString();
    EXPECT_NEAR(tx, 25, 1);
    EXPECT_NEAR(ty, 75, 1);
    QTest::mouseRelease(widget, Qt::LeftButton, {}, at(25, 75));
    EXPECT_FALSE(g.GetToolTip().IsTracking());
    // A cross-hair that follows the mouse snaps to the nearest point
    g.PlotXY(30, 70, 0);
    g.PlotXY(80, 10, 0);
    g.AppendCrosshair();
    g.SetCrosshairBehaviour(2);
    g.SetMouseMode(0);
    // (33, 66) is 5 units from (30, 70) and about 73 from (80, 10). The cross-hair takes the
    // coordinates of the point, not those of the pointer.
    QTest::mousePress(widget, Qt::LeftButton, {}, at(33, 66));
    EXPECT_EQ(g.GetCrosshairs()[0].m_ptPosition.m_dX, 30);
    EXPECT_EQ(g.GetCrosshairs()[0].m_ptPosition.m_dY, 70);
    QTest::mouseRelease(widget, Qt::LeftButton, {}, at(33, 66));
}

TEST(NewPlotShape, ZoomsOnTheScreenAndTheZoomHoldsAgainstRefreshes)
{
    TrendApp a;
    TrendScreen s;
    // The stored option chooses the mouse mode; "none" leaves the mouse to the canvas
    struct {
        // An option outside the known modes, such as 9, is treated like 0. Mode 0 also disables
        // the graph's window, so that clicks reach the canvas behind it.
        int option, mode;
        bool enabled;
    } cases[] = {{0, 0, false}, {1, 1, true}, {3, 3, true}, {9, 0, false}};
    for (const auto& c : cases) {
        auto* other = new CHMINewPlotShape;
        other->Create(QZPRect(620, 10, 800, 200), "");
        other->PutPropIntValue(CHMINewPlotShape::P_ID_MENU_OPTION, c.option);
        s.model.InsertShape(other);
        ASSERT_NE(other->GetGraphCtrl(), nullptr);
        EXPECT_EQ(other->GetGraphCtrl()->GetMouseMode(), c.mode) << c.option;
        EXPECT_EQ(bool(other->GetGraphCtrl()->IsWindowEnabled()), c.enabled) << c.option;
    }

    auto* shape = new CHMINewPlotShape;
    shape->Create(QZPRect(10, 10, 610, 410), "");
    shape->PutPropStringValue(CHMINewPlotShape::P_ID_SERIES_DATA, "FFFF00,0,100,Ramp,Ramp");
    s.model.InsertShape(shape);
    CHMIGraphCtrl* g = shape->GetGraphCtrl();
    ASSERT_NE(g, nullptr);
    // Drives the ramp from the graph's own refresh count, so its values run from 0 to 99 and start
    // over. The paint at the end is needed before any pixel is computed, because each refresh can
    // move the x axis.
    auto refresh = [&](int times) {
        for (int k = 0; k < times; ++k) {
            TrendApp::Set(a.ramp, double(g->GetRefreshCount() % 100));
            shape->RefreshFromTags();
        }
        Grab(*g);  // a paint: the layout the mouse maps through
    };
    // After 100 refreshes x runs from 0 to 100, so the band's corners lie inside the plot.
    refresh(100);
    QWidget* widget = g->GetWidget();
    auto at = [&](double x, double y) {
        const CPoint p = g->DataToPixel(x, y);
        return QPoint(p.x, p.y);
    };
    // A rubber band from (20, 80) to (60, 40) on the screen's graph
    const QPoint from = at(20, 80), to = at(60, 40);
    win::OnNextModal([&](CWnd*) {
        QTest::mouseMove(widget, (from + to) / 2);
        QTest::mouseMove(widget, to);
        QTest::mouseRelease(widget, Qt::LeftButton, {}, to);
    });
    QTest::mousePress(widget, Qt::LeftButton, {}, from);
    double r[4];
    Ranges(*g, r, false);
    EXPECT_NEAR(r[0], 20, 1);
    EXPECT_NEAR(r[1], 60, 1);
    refresh(5);
    Ranges(*g, r, false);
    EXPECT_NEAR(r[0], 20, 1) << "the zoom holds while points come";
    EXPECT_NEAR(r[3], 80, 1);
    EXPECT_EQ(g->GetElement(0)->m_lstPoints.size(), 105u);
    // The right button: back to the live range, which the next refresh goes on with
    QTest::mouseClick(widget, Qt::RightButton, {}, at(40, 60));
    Ranges(*g, r, false);
    EXPECT_EQ(std::vector<double>(r, r + 4), (std::vector<double>{0, 105, 0, 100}));
    refresh(1);
    Ranges(*g, r, false);
    EXPECT_EQ(r[1], 106);
}

TEST(NewPlotShape, RefreshesClearAndStoredForm)
{
    TrendApp a;
    TrendScreen s;
    auto* shape = new CHMINewPlotShape;
    shape->Create(QZPRect(10, 10, 610, 410), "");
    shape->PutPropStringValue(CHMINewPlotShape::P_ID_SERIES_DATA,
                              "FFFF00,0,50,Ramp,Ramp@00FFFF,-20,80,Wave,Wave");
    s.model.InsertShape(shape);
    CHMIGraphCtrl* g = shape->GetGraphCtrl();
    ASSERT_NE(g, nullptr);
    EXPECT_TRUE(g->IsWindowEnabled()) << "the graph zooms by mouse";
    EXPECT_EQ(g->GetMouseMode(), CHMINewPlotShape::kDefaultMouseMode);
    BOOL bound = FALSE;
    shape->GetPropBoolValue(bound, P_ID_VALUE_BOUND);
    EXPECT_TRUE(bound);
    EXPECT_EQ(GetBindingKind(shape).kind, CBindingKind::SeriesChart);
    for (int k = 1; k <= 100; ++k) {
        TrendApp::Set(a.ramp, k % 50);
        TrendApp::Set(a.wave, 30 + 40 * std::sin(k / 8.0));
        // Refreshes through the function stored in the binding, while the steps below call the
        // shape directly. Both advance the same count: 100 refreshes here put the next point at
        // 101.
        GetBindingKind(shape).pfnRefresh(shape);
    }
    double r[4];
    Ranges(*g, r, false);
    // The y axis is shared by the series: -20 comes from the wave, and 100 stands although the two
    // maxima are 50 and 80.
    EXPECT_EQ(std::vector<double>(r, r + 4), (std::vector<double>{0, 100, -20, 100}));
    EXPECT_EQ(g->GetElement(0)->m_lstPoints.size(), 100u);
    const QImage img = Grab(*g);
    img.save(OutputPng("xy_plot"));
    EXPECT_GT(CountNear(img, QRect(0, 0, img.width(), img.height()), qRgb(255, 255, 0), 40), 150) << "the ramp";
    EXPECT_GT(CountNear(img, QRect(0, 0, img.width(), img.height()), qRgb(0, 255, 255), 40), 150) << "the wave";
    EXPECT_GT(CountNear(img, QRect(0, 0, img.width(), img.height()), qRgb(0, 0, 0), 10), 100000) << "the plot area";

    // A script's ClearGraph: the next point lands at 101, the axis runs 0 to 101
    g->ClearGraph();
    shape->RefreshFromTags();
    Ranges(*g, r, false);
    EXPECT_EQ(r[0], 0);
    EXPECT_EQ(r[1], 101);
    ASSERT_EQ(g->GetElement(0)->m_lstPoints.size(), 1u) << "one element again, and only the first series";
    EXPECT_EQ(g->GetElement(0)->m_lstPoints[0].m_dX, 101);
    // An edit of the definition: y still runs from -20 to 100
    shape->PutPropStringValue(CHMINewPlotShape::P_ID_SERIES_DATA, "FF0000,0,10,Level,Level");
    shape->DoEndPropChange();
    shape->RefreshFromTags();
    Ranges(*g, r, false);
    EXPECT_EQ(r[2], -20);
    EXPECT_EQ(r[3], 100);

    CString svg;
    shape->SVG_GenFill(svg, "", "");
    EXPECT_NE(svg.Find("rect"), -1);
}

TEST(ChartScreen, BothShapesRoundTripByteForByte)
{
    CQZDataModel m;
    auto* bars = new CHMIExtendChartShape;
    bars->Create(QZPRect(0, 0, 400, 300), "Levels");
    bars->PutPropIntValue(CHMIExtendChartShape::P_ID_MENU_OPTION, 1);
    bars->PutPropStringValue(CHMIExtendChartShape::P_ID_SERIES_DATA, "FF0000,0,100,Ramp,Ramp");
    m.InsertShape(bars);
    auto* plot = new CHMINewPlotShape;
    plot->Create(QZPRect(400, 0, 900, 300), "");
    plot->PutPropStringValue(CHMINewPlotShape::P_ID_SERIES_DATA, "FFFF00,0,100,Ramp,Ramp");
    m.InsertShape(plot);
    // The first save is the reference. Saving the loaded model again and comparing the bytes also
    // covers stored fields that no check here reads one by one.
    const auto bytes = kvtest::SaveModel(m);
    CQZDataModel loaded;
    kvtest::LoadModel(loaded, bytes);
    ASSERT_EQ(loaded.GetCompsCount(), 2);
    // The type number is what is stored for each shape. The numbers and the cast below show that
    // loading created the right class for each and kept the order of insertion.
    EXPECT_EQ(loaded.GetShapeAt(0)->GetType(), 8017u);
    EXPECT_EQ(loaded.GetShapeAt(1)->GetType(), 637u);
    ASSERT_NE(dynamic_cast<CHMINewPlotShape*>(loaded.GetShapeAt(1)), nullptr);
    CString text;
    loaded.GetShapeAt(1)->GetPropStringValue(text, CHMINewPlotShape::P_ID_SERIES_DATA);
    EXPECT_EQ(text, CString("FFFF00,0,100,Ramp,Ramp"));
    EXPECT_EQ(kvtest::SaveModel(loaded), bytes);
}
