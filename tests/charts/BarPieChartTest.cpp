// The bar, pie and line charts and their window and shape: the segment and series model with
// its refusals (logged, never a message box), the scale and bar heights, pie clamping and
// legend text, the window layout and background modes, feeding from a series definition, a
// chart-data table and the fixture project's variables; offscreen renders sampled at pixels and
// written beside the test output; a screen with the shape saved and loaded byte for byte.
#include "ModelBytes.h"
#include "TrendSupport.h"

#include "charts/HMIBarChart.h"
#include "charts/HMIChartWnd.h"
#include "charts/HMIExtendChartShape.h"
#include "charts/HMILineChart.h"
#include "charts/HMIPieChart.h"
#include "korvane/QZPChartData.h"
#include "platform/base/Rand.h"
#include "platform/gdiplus/CDC.h"
#include "screens/ShapeBinding.h"

#include <QtGlobal>

#include <string>
#include <vector>

using namespace trend_test;

namespace {

// The warnings logged while it lives
struct LogCapture {
    // Qt takes a plain function pointer as handler, and a lambda without captures cannot know the
    // object, so the lines are reached through this static pointer.
    static inline std::vector<std::string>* s_pLines = nullptr;
    std::vector<std::string> lines;
    QtMessageHandler previous;
    LogCapture()
    {
        s_pLines = &lines;
        previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& msg) {
            if (s_pLines)
                s_pLines->push_back(msg.toStdString());
        });
    }
    ~LogCapture()
    {
        // The former handler goes back first, so that no new message is sent to this one once the
        // pointer has been cleared.
        qInstallMessageHandler(previous);
        s_pLines = nullptr;
    }
    // Returns the latest message, or an empty text if there was none, and forgets all of them, so
    // the next call sees only what was logged since.
    std::string Take()
    {
        std::string s = lines.empty() ? "" : lines.back();
        lines.clear();
        return s;
    }
};

// Draws on a white image of the given size, so in the checks white means that nothing was painted
// there.
QImage Render(int w, int h, const std::function<void(CDC&)>& draw)
{
    QImage img(w, h, QImage::Format_ARGB32);
    img.fill(Qt::white);
    CDC dc(&img);
    draw(dc);
    return img;
}

// Compares channel by channel, each difference strictly below the tolerance: with 40, 255 matches
// 216 but not 215. This leaves room for smoothed edges.
bool Near(QRgb p, QRgb q, int tol = 40)
{
    return std::abs(qRed(p) - qRed(q)) < tol && std::abs(qGreen(p) - qGreen(q)) < tol &&
           std::abs(qBlue(p) - qBlue(q)) < tol;
}

// COLORREF keeps red in the lowest byte and QRgb keeps blue there, so the channels have to be
// taken apart and not cast.
QRgb Rgb(COLORREF c)
{
    return qRgb(GetRValue(c), GetGValue(c), GetBValue(c));
}

} // namespace

// Segments and series are numbered from 1. Refused calls return FALSE and log one fixed text,
// which is compared here word for word.
TEST(SegmentChart, RefusalsAndIndices)
{
    LogCapture log;
    CHMIBarChart c(0, 0, 300, 200);
    // A series holds one value for each segment, so it is refused while there are no segments.
    EXPECT_FALSE(c.AddSeries("a", 1));
    EXPECT_EQ(log.Take(), "No graph segments...");
    EXPECT_EQ(c.GetSeriesCount(), 0);

    for (const char* s : {"one", "two", "three"})
        c.AddSegment(s);
    ASSERT_TRUE(c.AddSeries("a", RGB(255, 0, 0)));
    EXPECT_EQ(c.GetSeries()[0].values.size(), 3u);
    // Added after series "a", which has to grow from three values to four; the write to segment 4
    // below depends on that.
    c.AddSegment("four");
    c.AddSeries("b", RGB(0, 0, 255));
    ASSERT_TRUE(c.SetValue(4, 1, 7));
    EXPECT_EQ(c.GetValue(4, 1), 7);
    EXPECT_EQ(c.GetValue(4, 2), 0) << "the other series keeps 0";

    struct {
        int segment, series;
        const char* message;
    } refusals[] = {
        {0, 1, "Segments index is out of bounds..."}, {5, 1, "Segments index is out of bounds..."},
        {1, 0, "Series index is out of bounds..."},   {1, 3, "Series index is out of bounds..."},
        {0, 0, "Segments index is out of bounds..."},  // only the segment's refusal
    };
    // With four segments and two series, 0 and 5 are just outside for segments, and 0 and 3 for
    // series. The segment is checked first, so the pair 0,0 reports only the segment.
    for (const auto& r : refusals) {
        EXPECT_FALSE(c.SetValue(r.segment, r.series, 99)) << r.segment << "," << r.series;
        EXPECT_EQ(log.Take(), r.message) << r.segment << "," << r.series;
        EXPECT_EQ(log.lines.size(), 0u);
    }
    EXPECT_FALSE(c.RemoveSegment(5));
    EXPECT_EQ(log.Take(), "Index is out of bounds...");
    EXPECT_FALSE(c.RemoveSeries(3));
    EXPECT_EQ(log.Take(), "Series index is out of bounds...");

    // Removing segment 2 of 4: the numbers left stay as they were, each series keeps three
    ASSERT_TRUE(c.RemoveSegment(2));
    EXPECT_EQ(c.GetSegmentCount(), 3);
    std::vector<int> numbers;
    for (const auto& s : c.GetSegments())
        numbers.push_back(s.nIndex);
    EXPECT_EQ(numbers, (std::vector<int>{1, 3, 4}));
    for (const auto& s : c.GetSeries())
        EXPECT_EQ(s.values.size(), 3u);
    // Segments are found by their kept number and not by position: three are left, but 2 is gone
    // and 4 still works as a number.
    EXPECT_FALSE(c.SetValue(2, 1, 5)) << "number 2 names no segment any more";
    c.Clear();
    // Clearing an empty chart has to be harmless.
    c.Clear();
    EXPECT_EQ(c.GetSegmentCount() + c.GetSeriesCount(), 0);

    // Rounds to the nearest integer, with -0.7 going to -1. Values outside the int range stop at
    // its ends and a NaN becomes 0, since converting either directly to int is undefined.
    struct {
        double in;
        int out;
    } values[] = {{0.7, 1}, {-0.7, -1}, {12.4, 12}, {1e20, INT_MAX}, {-1e20, INT_MIN}, {std::nan(""), 0}};
    for (const auto& v : values)
        EXPECT_EQ(ChartValueOf(v.in), v.out) << v.in;
}

// Samples pixels just inside and just outside the expected bar tops, so a change in the layout
// arithmetic shows up here.
TEST(BarChart, ScaleAndBarHeights)
{
    CHMIBarChart c(20, 10, 400, 300);
    c.AddSegment("S1");
    c.AddSegment("S2");
    c.AddSeries("a", RGB(255, 0, 0));
    c.AddSeries("b", RGB(0, 0, 255));
    c.SetValue(1, 1, 30);
    c.SetValue(1, 2, 60);
    c.SetValue(2, 1, 90);
    // Segment 2 of series "b" was not set and counts as 0. The largest value, 90, becomes the top
    // of the scale.
    EXPECT_EQ(c.GetScaleMax(), 90);
    const QImage img = Render(560, 340, [&](CDC& dc) {
        c.Draw(&dc);
        c.DrawLegend(&dc);
    });
    img.save(OutputPng("bar_chart"));
    // Layout of 400 x 300 at (20, 10): x0 = 80, y0 = 295, baseline 292; gw = 240, A = 30,
    // B = 4, I = (240 - 30 + 1*2*4) / 2 = 109, L = 52; bars start at x0 + 4B = 96
    const int yb = 292, top90 = yb - int(0.8 * 300);
    // Past the first group's two bars of 52 with a gap of 4 between them, and the group gap of 30:
    // 234.
    const int bx2 = 96 + 52 + 4 + 52 + 30;  // the second group's first bar
    // The largest value takes 0.8 of 300, that is 240 pixels, so this bar ends at y = 52. The
    // samples at y = 55 and y = 48 lie on either side of its top edge, 20 pixels in from the bar's
    // left side.
    EXPECT_TRUE(Near(img.pixel(bx2 + 20, top90 + 3), qRgb(255, 0, 0))) << "the bar of 90 reaches 0.8 h";
    EXPECT_TRUE(Near(img.pixel(bx2 + 20, top90 - 4), qRgb(255, 255, 255))) << "and no higher";
    // 30 of 90 gives 80 pixels of the 240. The samples at y = 214 and y = 207 leave a few pixels
    // for the outline.
    EXPECT_TRUE(Near(img.pixel(96 + 20, yb - 81 + 3), qRgb(255, 0, 0))) << "30 is a third of it";
    EXPECT_TRUE(Near(img.pixel(96 + 20, yb - 81 - 4), qRgb(255, 255, 255)));
    // 60 of 90 gives 160 pixels. This is the second bar of the first group, one bar and one gap
    // (56 pixels) further right.
    EXPECT_TRUE(Near(img.pixel(96 + 56 + 20, yb - 160 + 3), qRgb(0, 0, 255))) << "60 is two thirds";
    // The scale: "90" near the top, "45" half way, "0" at the baseline, left of the axis
    EXPECT_GT(CountNear(img, QRect(40, yb - 255, 30, 30), qRgb(0, 0, 0), 80), 10);
    EXPECT_GT(CountNear(img, QRect(40, yb - 135, 30, 30), qRgb(0, 0, 0), 80), 10);
    EXPECT_GT(CountNear(img, QRect(50, yb - 15, 25, 30), qRgb(0, 0, 0), 80), 5);
    // The horizontal axis ends at the chart's right edge, 420, not at x = w
    EXPECT_TRUE(Near(img.pixel(415, 295), qRgb(0, 0, 0)));
    // The legend box right of the chart, from 0.95 w + X
    EXPECT_TRUE(Near(img.pixel(int(0.97 * 400) + 20 + 5, 150), qRgb(255, 0, 0)) ||
                CountNear(img, QRect(400, 120, 40, 80), qRgb(255, 0, 0), 40) > 20);

    // Every value 0 or below: the bars lie on the baseline (a negative one hangs below only
    // when something is above 0)
    CHMIBarChart flat(0, 0, 300, 200);
    flat.AddSegment("x");
    flat.AddSeries("a", RGB(0, 160, 0));
    // The only value is negative, so there is no positive maximum to scale by and no green may
    // appear.
    flat.SetValue(1, 1, -40);
    const QImage f = Render(400, 240, [&](CDC& dc) { flat.Draw(&dc); });
    EXPECT_EQ(CountNear(f, QRect(0, 0, 400, 240), qRgb(0, 160, 0), 30), 0);
    // A positive value in a second series gives the chart a scale, and the same -40 now shows as a
    // bar.
    flat.AddSeries("b", RGB(0, 0, 255));
    flat.SetValue(1, 2, 40);
    const QImage g = Render(400, 240, [&](CDC& dc) { flat.Draw(&dc); });
    g.save(OutputPng("bar_chart_negative"));
    // The search starts at y = 190, near the baseline, so the green counted there belongs to the
    // part that hangs down.
    EXPECT_GT(CountNear(g, QRect(0, int(0.95 * 200), 400, 50), qRgb(0, 160, 0), 30), 50) << "hangs below";

    // Nothing but the axes without segments or series
    CHMIBarChart empty(0, 0, 300, 200);
    const QImage e = Render(400, 240, [&](CDC& dc) { empty.Draw(&dc); });
    EXPECT_GT(CountNear(e, QRect(0, 0, 400, 240), qRgb(0, 0, 0), 30), 300);
}

// Adding a segment trims it to what is left of 100 without a message, while changing or removing
// one can be refused with a message.
TEST(PieChart, ClampingAndRefusals)
{
    LogCapture log;
    CHMIPieChart p(0, 0, 200, 200);
    // After 30 and 30 a request for 50 gets 40, and a further 10 gets no segment at all because
    // nothing is left. Requests of 0 or less are dropped, 150 becomes 100, and the sixth 20 finds
    // the pie full.
    struct {
        std::vector<int> adds;
        std::vector<int> kept;
    } cases[] = {
        {{30, 30, 50}, {30, 30, 40}},
        {{30, 30, 50, 10}, {30, 30, 40}},
        {{-5, 0}, {}},
        {{150}, {100}},
        {{20, 20, 20, 20, 20, 20}, {20, 20, 20, 20, 20}},
    };
    for (const auto& c : cases) {
        p.Clear();
        for (int a : c.adds)
            p.AddPieSegment(a, 0, "x");
        std::vector<int> kept;
        for (const auto& s : p.GetSegments())
            kept.push_back(s.nPercent);
        EXPECT_EQ(kept, c.kept);
    }
    EXPECT_TRUE(log.lines.empty()) << "additions clamp silently";

    p.Clear();
    p.AddPieSegment(25, 0, "Pump");
    p.AddPieSegment(25, 0, "Fan");
    p.AddPieSegment(25, 0, "Valve");
    EXPECT_EQ(CHMIPieChart::LegendText(p.GetSegments()[0]), CString("(25%)  Pump"));
    EXPECT_FALSE(p.SetPieSegment(4, 10, "x"));
    EXPECT_EQ(log.Take(), "Index is out of bounds...");
    // A share of 0 is refused, so a segment cannot be emptied this way; RemovePieSegment is the
    // call for that.
    EXPECT_FALSE(p.SetPieSegment(1, 0, "x"));
    EXPECT_EQ(log.Take(), "Percent is not valid...");
    // A change never takes the pie past 100: it gets what the others leave
    ASSERT_TRUE(p.SetPieSegment(1, 90, "big"));
    // The other two hold 25 each, so the 90 asked for is cut to 50.
    EXPECT_EQ(p.GetSegments()[0].nPercent, 50);
    EXPECT_EQ(p.GetTotal(), 100);
    ASSERT_TRUE(p.RemovePieSegment(2));
    // Unlike the bar chart's segments, pie segments are renumbered after a removal: Valve was 3
    // and is now 2, which makes 3 out of bounds below.
    EXPECT_EQ(p.GetSegments()[1].nIndex, 2);
    EXPECT_EQ(p.GetSegments()[1].strLabel, CString("Valve"));
    EXPECT_FALSE(p.RemovePieSegment(3));
    EXPECT_EQ(log.Take(), "Index is out of bounds...");
}

// Checks where a piece starts and which way round the pieces run, by sampling colours at known
// places.
TEST(PieChart, SegmentsStartWhereTheyShould)
{
    // Four of 25 each: counter-clockwise from three o'clock, so the first fills the upper
    // right quarter, then upper left, lower left, lower right
    const COLORREF colours[] = {RGB(255, 0, 0), RGB(0, 160, 0), RGB(0, 0, 255), RGB(255, 200, 0)};
    CHMIPieChart p(20, 20, 200, 200);
    for (COLORREF c : colours)
        p.AddPieSegment(25, c, "q");
    const QImage img = Render(400, 240, [&](CDC& dc) {
        p.Draw(&dc);
        p.DrawLegend(&dc);
    });
    img.save(OutputPng("pie_quarters"));
    // The circle's centre is (120, 120). Each point lies 50 pixels to the side and 50 up or down
    // from it, well inside one quarter, in the order in which the segments were added.
    const QPoint inside[] = {{170, 70}, {70, 70}, {70, 170}, {170, 170}};
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(Near(img.pixel(inside[i]), Rgb(colours[i]))) << "quarter " << i;

    // One segment of 100: the whole ellipse
    CHMIPieChart whole(20, 20, 200, 120);
    whole.AddPieSegment(100, RGB(0, 0, 255), "all");
    const QImage w = Render(260, 160, [&](CDC& dc) { whole.Draw(&dc); });
    w.save(OutputPng("pie_whole"));
    // Four points 10 pixels inside the ends of the two axes, and the centre. A full turn has equal
    // start and end angles, so it could easily come out as nothing drawn.
    for (QPoint pt : {QPoint(120, 30), QPoint(30, 80), QPoint(120, 130), QPoint(210, 80), QPoint(120, 80)})
        EXPECT_TRUE(Near(w.pixel(pt), qRgb(0, 0, 255))) << pt.x() << "," << pt.y();
    EXPECT_TRUE(Near(w.pixel(24, 24), qRgb(255, 255, 255))) << "outside the ellipse";

    // 33, 33 and 34 close exactly at three o'clock: nothing left white inside
    CHMIPieChart thirds(0, 0, 200, 200);
    // 33 percent is 118.8 degrees, so the last piece runs from 237.6 to 360. If angles were cut to
    // whole degrees along the way, a thin gap could open just below three o'clock.
    thirds.AddPieSegment(33, RGB(255, 0, 0), "a");
    thirds.AddPieSegment(33, RGB(0, 160, 0), "b");
    thirds.AddPieSegment(34, RGB(0, 0, 255), "c");
    const QImage t = Render(200, 200, [&](CDC& dc) { thirds.Draw(&dc); });
    t.save(OutputPng("pie_thirds"));
    // Seen from the centre (100, 100) this is 80 pixels right and 4 down, about 3 degrees before
    // the turn closes.
    EXPECT_TRUE(Near(t.pixel(180, 104), qRgb(0, 0, 255))) << "just below three o'clock: the last piece";
    EXPECT_TRUE(Near(t.pixel(180, 107), qRgb(0, 0, 255)));
    EXPECT_TRUE(Near(t.pixel(180, 95), qRgb(255, 0, 0))) << "just above: the first";
}

// Checks the point positions against the layout formula and then looks for the line on the image.
TEST(LineChart, PointsAndAxes)
{
    CHMILineChart c(0, 0, 400, 300);
    c.AddSegment("a");
    c.AddSeries("s", RGB(0, 0, 255));
    const QImage one = Render(520, 320, [&](CDC& dc) { c.Draw(&dc); });
    // A line needs two points, so one segment paints nothing in the series colour, although the
    // series exists.
    EXPECT_EQ(CountNear(one, QRect(0, 0, 520, 320), qRgb(0, 0, 255), 40), 0) << "one segment: axes only";
    c.AddSegment("b");
    c.SetValue(1, 1, 10);
    c.SetValue(2, 1, 20);
    const QImage img = Render(520, 320, [&](CDC& dc) {
        c.Draw(&dc);
        c.DrawLegend(&dc);
    });
    img.save(OutputPng("line_chart"));
    // PointOf counts segments from 0, whereas SetValue counts from 1; these are the points of
    // segments 1 and 2.
    const CPoint p1 = c.PointOf(0, 10), p2 = c.PointOf(1, 20);
    // The value baseline is 0.93 of 300, that is 279, and the maximum rises 240 above it to y =
    // 39. The value 10 is half the maximum, so it rises 120, to y = 159.
    EXPECT_EQ(p2.y, int(0.93 * 300) - int(0.8 * 300)) << "20 is the maximum: 0.8 h above the value baseline";
    EXPECT_EQ(p1.y, int(0.93 * 300) - 120);
    const CPoint mid((p1.x + p2.x) / 2, (p1.y + p2.y) / 2);
    // Searches a box of 5 by 5 around the midpoint, because rounding may put the line a pixel away
    // from it.
    EXPECT_GT(CountNear(img, QRect(mid.x - 2, mid.y - 2, 5, 5), qRgb(0, 0, 255), 60), 3) << "the line";
    // Nothing above 0: the points lie on the value baseline
    c.SetValue(1, 1, -3);
    c.SetValue(2, 1, 0);
    // With no positive maximum there is nothing to divide by, so even -3 sits at y = 279.
    EXPECT_EQ(c.PointOf(0, -3).y, int(0.93 * 300));
}

// Covers the minimum size, the swap of chart kinds, the settings that fall back to a default, and
// what a repaint does and does not clear.
TEST(ChartWnd, LayoutModesAndKinds)
{
    TrendScreen s;
    CHMIChartWnd wnd;
    ASSERT_TRUE(wnd.Create(CRect(10, 10, 160, 130), &s.parent, 7));
    // The requested rectangle is only 150 by 120, so both sides are raised to the minimum.
    EXPECT_EQ(wnd.GetLayoutSize(), CSize(200, 200)) << "at least 200 x 200";
    CRect rc;
    wnd.GetWindowRect(&rc);
    EXPECT_EQ(rc.Width(), 200);
    wnd.SetChartKind(CHMIChartWnd::KIND_BAR);
    wnd.Resize(400, 300);
    ASSERT_NE(wnd.GetBarChart(), nullptr);
    EXPECT_EQ(wnd.GetBarChart()->GetPosition(), CPoint(20, 105));
    EXPECT_EQ(wnd.GetBarChart()->GetSize(), CSize(280, 150));
    wnd.SetChartKind(CHMIChartWnd::KIND_PIE);
    ASSERT_NE(wnd.GetPieChart(), nullptr);
    // Only the chart of the current kind exists. The tests therefore ask the window for it again
    // after a change of kind instead of keeping a pointer.
    EXPECT_EQ(wnd.GetBarChart(), nullptr);
    EXPECT_EQ(wnd.GetPieChart()->GetSize(), CSize(200, 150));
    wnd.SetChartKind(CHMIChartWnd::KIND_BAR);
    EXPECT_EQ(wnd.GetBarChart()->GetSeriesCount(), 0) << "a kind change leaves an empty chart";

    // Only 21 selects direction 1; the other values tried fall back to 0.
    struct {
        int set, direction;
    } directions[] = {{21, 1}, {20, 0}, {5, 0}};
    for (const auto& d : directions) {
        wnd.SetGradientDirection(d.set);
        EXPECT_EQ(wnd.GetGradientDirection(), d.direction) << d.set;
    }
    // Only 11 selects the mode other than 10; the unknown 12 falls back to 10.
    struct {
        int set, mode;
    } modes[] = {{11, 11}, {12, 10}, {10, 10}};
    for (const auto& m : modes) {
        wnd.SetBackgroundMode(m.set);
        EXPECT_EQ(wnd.GetBackgroundMode(), m.mode) << m.set;
    }

    // Plain mode: each compose clears the chart area (20, 105)-(260, 285) and nothing else;
    // the titles are drawn again only after an erase
    wnd.SetBackColor(RGB(255, 255, 255));
    wnd.SetTitle("Plain");
    wnd.Compose();
    ASSERT_NE(wnd.GetComposed(), nullptr);
    EXPECT_GT(CountNear(*wnd.GetComposed(), QRect(0, 0, 400, 60), qRgb(0, 0, 0), 60), 50) << "the title";
    // Both colours change without an erase, so the next compose shows which parts are painted each
    // time and which are kept from before.
    wnd.SetTitleColor(RGB(255, 0, 0));
    wnd.SetBackColor(RGB(0, 0, 255));
    wnd.Compose();
    const QImage* img = wnd.GetComposed();
    EXPECT_EQ(CountNear(*img, QRect(0, 0, 400, 60), qRgb(255, 0, 0), 60), 0) << "no erase: the old title stays";
    // This point and the next lie just inside two opposite corners of the chart area; the two
    // white ones after them lie just beyond its right and bottom edges.
    EXPECT_TRUE(Near(img->pixel(21, 106), qRgb(0, 0, 255))) << "the chart area is cleared";
    EXPECT_TRUE(Near(img->pixel(258, 283), qRgb(0, 0, 255)));
    EXPECT_TRUE(Near(img->pixel(262, 283), qRgb(255, 255, 255))) << "only the chart area";
    EXPECT_TRUE(Near(img->pixel(100, 288), qRgb(255, 255, 255)));
    // Marks the whole surface for clearing at the next compose. No device context is needed for
    // that.
    wnd.OnEraseBkgnd(nullptr);
    wnd.Compose();
    img = wnd.GetComposed();
    EXPECT_GT(CountNear(*img, QRect(0, 0, 400, 60), qRgb(255, 0, 0), 60), 50) << "after an erase";
    // Far outside the chart area, so its new colour shows that the whole window was cleared this
    // time.
    EXPECT_TRUE(Near(img->pixel(390, 5), qRgb(0, 0, 255)));
    wnd.GetComposed()->save(OutputPng("chart_wnd_plain"));
    wnd.DestroyWindow();
}

// Fills the same window first from a definition text with tags and then from a table, as bars and
// as a pie.
TEST(ChartWnd, FeedsFromDefinitionsAndTables)
{
    TrendApp a;
    TrendScreen s;
    CHMIChartWnd wnd;
    ASSERT_TRUE(wnd.Create(CRect(0, 0, 400, 300), &s.parent, 7));
    wnd.SetChartKind(CHMIChartWnd::KIND_BAR);
    // Items are separated by @ and fields by commas. The first field is the colour as hex RRGGBB
    // and the last is the tag. An item with four fields is skipped, so Level becomes the third
    // series and not the fourth.
    wnd.LoadSeriesDefinition("FF0000,0,100,Ramp,Ramp@00FF00,0,100,Wave,Wave@0000FF,0,100,four fields@0000FF,0,1,Level,Level");
    CHMIBarChart* bar = wnd.GetBarChart();
    ASSERT_EQ(bar->GetSegmentCount(), 1);
    EXPECT_EQ(bar->GetSegments()[0].strLabel, CString("Bar Chart"));
    ASSERT_EQ(bar->GetSeriesCount(), 3) << "the four-field item names nothing";
    EXPECT_EQ(bar->GetSeries()[1].crColor, RGB(0, 255, 0));
    // The text puts red first and COLORREF keeps red in the lowest byte, so the bytes have to be
    // swapped: 0000FF becomes 0xFF0000.
    EXPECT_EQ(bar->GetSeries()[2].crColor, COLORREF(0xFF0000)) << "0000FF is blue";
    // Tag names are kept in lower case, and the position in this list is what ties a tag to its
    // series.
    EXPECT_EQ(wnd.GetTagNames(), (CStringArray{"ramp", "wave", "level"}));

    TrendApp::Set(a.ramp, 40.6);
    TrendApp::Set(a.wave, 12);
    TrendApp::Set(a.level, 7);
    // Values reach the chart only on this call; setting a tag alone changes nothing on it.
    wnd.RefreshValues();
    EXPECT_EQ(bar->GetValue(1, 1), 41) << "rounded, not truncated";
    EXPECT_EQ(bar->GetValue(1, 2), 12);
    EXPECT_EQ(bar->GetValue(1, 3), 7);
    // A name that cannot be read leaves its own bar and moves no other
    wnd.LoadSeriesDefinition("FF0000,0,100,Ramp,Ramp@00FF00,0,100,Gone,NoSuchTag@0000FF,0,1,Level,Level");
    bar = wnd.GetBarChart();
    wnd.RefreshValues();
    EXPECT_EQ(bar->GetValue(1, 1), 41);
    // The unreadable tag keeps its place in the list. If it were dropped, Level's 7 would end up
    // in the second series.
    EXPECT_EQ(bar->GetValue(1, 2), 0);
    EXPECT_EQ(bar->GetValue(1, 3), 7);

    // A table of two columns and three rows: two segments, three series
    CQZPChartData table(2, 3);
    table.SetColText(0, "Mon");
    table.SetColText(1, "Tue");
    for (int r = 0; r < 3; ++r) {
        table.SetRowText(r, CString("Line ") + char('A' + r));
        // Cell values are 10 * (row + 1) + column + 0.2, so each one tells its own column and row.
        for (int c = 0; c < 2; ++c)
            table.SetData(c, r, 10 * (r + 1) + c + 0.2);
    }
    wnd.FillFromChartData(&table);
    ASSERT_EQ(bar->GetSegmentCount(), 2);
    ASSERT_EQ(bar->GetSeriesCount(), 3);
    EXPECT_EQ(bar->GetSegments()[1].strLabel, CString("Tue"));
    EXPECT_EQ(bar->GetSeries()[2].strLabel, CString("Line C"));
    // Segment 2 and series 3 are column 1 and row 2: 30 + 1 + 0.2 = 31.2, stored as 31.
    EXPECT_EQ(bar->GetValue(2, 3), 31);
    // The table replaces the tags, so a later refresh has no tag left with which to overwrite its
    // values.
    EXPECT_TRUE(wnd.GetTagNames().empty());
    // As a pie: six additions, the first cells taking the shares until 100
    wnd.SetChartKind(CHMIChartWnd::KIND_PIE);
    wnd.FillFromChartData(&table);
    std::vector<int> shares;
    for (const auto& seg : wnd.GetPieChart()->GetSegments())
        shares.push_back(seg.nPercent);
    // Cells are added column by column: 10, 20 and 30 from the first, 11 and 21 from the second.
    // That makes 92, so the last cell's 31 is cut to 8.
    EXPECT_EQ(shares, (std::vector<int>{10, 20, 30, 11, 21, 8}));
    EXPECT_EQ(wnd.GetPieChart()->GetSegments()[1].strLabel, CString("20%"));
    // Random colours: each channel below 255, red drawn first
    crt_srand(5);
    // Drawn in separate declarators, which run from left to right. Written as three arguments of
    // one call, the order of the draws would not be fixed and the colours could be swapped.
    const int r = crt_rand() % 255, g = crt_rand() % 255, b = crt_rand() % 255;
    // The same seed again, so that RandomColor meets the same three numbers.
    crt_srand(5);
    EXPECT_EQ(CHMIChartWnd::RandomColor(), RGB(r, g, b));
    wnd.DestroyWindow();
}

// For a tag-fed pie the values are turned into percentages of their sum, so they need not add up
// to 100 themselves.
TEST(ChartWnd, PieShares)
{
    TrendApp a;
    TrendScreen s;
    CHMIChartWnd wnd;
    ASSERT_TRUE(wnd.Create(CRect(0, 0, 400, 300), &s.parent, 7));
    wnd.SetChartKind(CHMIChartWnd::KIND_PIE);
    // Negative values count as 0: -10, 10 and 30 share a sum of 40 and give 0, 25 and 75. Three
    // equal values give 34, 33 and 33, so the shares still close at 100. When everything is 0
    // there is no sum to divide by, and every share is 0.
    struct {
        std::vector<double> values;
        std::vector<int> shares;
    } cases[] = {
        {{10, 30, 60}, {10, 30, 60}},
        {{0, 0, 5}, {0, 0, 100}},
        {{0, 0, 0}, {0, 0, 0}},
        {{1, 1, 1}, {34, 33, 33}},
        {{-10, 10, 30}, {0, 25, 75}},
        {{60, 10, 30}, {60, 10, 30}},
    };
    wnd.LoadSeriesDefinition("FF0000,0,1,a,Ramp@00FF00,0,1,b,Wave@0000FF,0,1,c,Level");
    // The definition is loaded once, before the loop, so a segment whose share drops to 0 has to
    // survive for the next case to find three segments again.
    for (const auto& c : cases) {
        TrendApp::Set(a.ramp, c.values[0]);
        TrendApp::Set(a.wave, c.values[1]);
        TrendApp::Set(a.level, c.values[2]);
        wnd.RefreshValues();
        std::vector<int> shares;
        int total = 0;
        for (const auto& seg : wnd.GetPieChart()->GetSegments()) {
            shares.push_back(seg.nPercent);
            total += seg.nPercent;
        }
        EXPECT_EQ(shares, c.shares) << c.values[0] << " " << c.values[1] << " " << c.values[2];
        EXPECT_LE(total, 100);
    }
    // The last case left 60 in the first segment, and its original label "a" has been replaced.
    EXPECT_EQ(wnd.GetPieChart()->GetSegments()[0].strLabel, CString("60")) << "the label becomes the share";
    // Seven items: five segments of 20 at first; the shares are taken over the five shown
    wnd.LoadSeriesDefinition("FF0000,0,1,a,Ramp@00FF00,0,1,b,Ramp@0000FF,0,1,c,Ramp@0,0,1,d,Ramp@0,0,1,e,Ramp"
                             "@0,0,1,f,Wave@0,0,1,g,Wave");
    // Each item starts with 20, so the first five fill the pie and the last two get no segment.
    ASSERT_EQ(wnd.GetPieChart()->GetSegmentCount(), 5);
    EXPECT_EQ(wnd.GetPieChart()->GetTotal(), 100);
    TrendApp::Set(a.ramp, 7);
    // Wave belongs only to the two items without a segment. If its 1000 were counted, the shares
    // would shrink towards 0; over the five shown it is 7 of 35, or 20 percent each.
    TrendApp::Set(a.wave, 1000);
    wnd.RefreshValues();
    for (const auto& seg : wnd.GetPieChart()->GetSegments())
        EXPECT_EQ(seg.nPercent, 20);
    wnd.DestroyWindow();
}

// Follows the shape from insertion into a screen through refreshes, a script's table and the state
// menu, reading the results from the window it owns.
TEST(ExtendChartShape, WindowRefreshUpdateAndStoredForm)
{
    TrendApp a;
    TrendScreen s;
    auto* shape = new CHMIExtendChartShape;
    shape->Create(QZPRect(10, 10, 450, 330), "");
    shape->SetBkColor(RGB(255, 255, 255));
    shape->SetPatternColor(RGB(0, 0, 128));
    shape->PutPropStringValue(CHMIExtendChartShape::P_ID_SERIES_DATA,
                              "FF0000,0,100,Ramp,Ramp@00C000,0,100,Wave,Wave@0000FF,0,100,Level,Level");
    s.model.InsertShape(shape);
    CHMIChartWnd* wnd = shape->GetChartWnd();
    ASSERT_NE(wnd, nullptr);
    EXPECT_FALSE(wnd->IsWindowEnabled());
    // Starts as FALSE, so that TRUE afterwards can only have come from the property.
    BOOL bound = FALSE;
    shape->GetPropBoolValue(bound, P_ID_VALUE_BOUND);
    EXPECT_TRUE(bound);
    // The caption was created empty, so the window shows a default title, in a default grey.
    EXPECT_EQ(wnd->GetTitle(), CString("HMI2DPie No. 1"));
    EXPECT_EQ(wnd->GetTitleColor(), COLORREF(0x808080));
    // The gradient runs from the shape's background colour to its pattern colour.
    EXPECT_EQ(wnd->GetGradientStart(), RGB(255, 255, 255));
    EXPECT_EQ(wnd->GetGradientEnd(), RGB(0, 0, 128));
    EXPECT_EQ(GetBindingKind(shape).kind, CBindingKind::SeriesChart);
    ASSERT_NE(wnd->GetBarChart(), nullptr);

    TrendApp::Set(a.ramp, 80);
    TrendApp::Set(a.wave, 40);
    TrendApp::Set(a.level, 20);
    shape->SetObjectCaption("Tank levels");
    shape->SetFontColor(RGB(200, 0, 0));
    // Refreshes through the function stored with the binding kind instead of calling the shape
    // directly. The new caption and font colour are checked in the window after this step.
    GetBindingKind(shape).pfnRefresh(shape);
    EXPECT_EQ(wnd->GetTitle(), CString("Tank levels"));
    EXPECT_EQ(wnd->GetTitleColor(), RGB(200, 0, 0));
    EXPECT_EQ(wnd->GetBarChart()->GetValue(1, 1), 80);
    QImage img = Grab(*wnd);
    img.save(OutputPng("extend_chart_bars"));
    // The title is looked for in the top 60 rows and the bars in a region below, so the red of the
    // title cannot be taken for the ramp's bar.
    EXPECT_GT(CountNear(img, QRect(0, 0, img.width(), 60), qRgb(200, 0, 0), 60), 50) << "the red title";
    EXPECT_GT(CountNear(img, QRect(0, 100, 330, 200), qRgb(255, 0, 0), 40), 300) << "the ramp's bar";
    EXPECT_GT(CountNear(img, QRect(0, 100, 330, 200), qRgb(0, 192, 0), 40), 150) << "the wave's bar";
    // The gradient: white on the left, navy on the right
    EXPECT_TRUE(Near(img.pixel(3, img.height() - 3), qRgb(255, 255, 255), 30));
    EXPECT_TRUE(Near(img.pixel(img.width() - 4, img.height() - 3), qRgb(0, 0, 128), 30));

    // A script's table as a pie, whatever property 1354 says
    CQZPChartData table(2, 2);
    // Four cells of 25 add up to exactly 100, so each one becomes a segment of its own.
    const double cells[2][2] = {{25, 25}, {25, 25}};
    for (int c = 0; c < 2; ++c)
        for (int r = 0; r < 2; ++r)
            table.SetData(c, r, cells[c][r]);
    // The second argument chooses the pie when TRUE and the bars when FALSE, and the window is
    // switched accordingly.
    shape->UpdateChartData(&table, TRUE);
    ASSERT_NE(wnd->GetPieChart(), nullptr);
    EXPECT_EQ(wnd->GetPieChart()->GetSegmentCount(), 4);
    img = Grab(*wnd);
    img.save(OutputPng("extend_chart_pie"));
    shape->UpdateChartData(&table, FALSE);
    ASSERT_NE(wnd->GetBarChart(), nullptr);
    EXPECT_EQ(wnd->GetBarChart()->GetSeriesCount(), 2);

    // The state menu: index 1 (or 2) picks the pie, 0 the bars; the definition is read again
    shape->DoSubMenuChange(1, "Pie Chart");
    ASSERT_NE(wnd->GetPieChart(), nullptr);
    // Three segments are the three items of the definition; the table's four are gone.
    EXPECT_EQ(wnd->GetPieChart()->GetSegmentCount(), 3);
    int option = 0;
    shape->GetPropIntValue(option, CHMIExtendChartShape::P_ID_MENU_OPTION);
    EXPECT_EQ(option, 1);
    // Property values are set first and DoEndPropChange then ends the change, which is why the
    // chart is checked only after that call.
    shape->PutPropIntValue(CHMIExtendChartShape::P_ID_MENU_OPTION, 2);
    shape->DoEndPropChange();
    EXPECT_NE(wnd->GetPieChart(), nullptr) << "2 is a pie too";
    shape->RefreshFromTags();
    img = Grab(*wnd);
    img.save(OutputPng("extend_chart_shares"));
    // The tags still hold 80, 40 and 20, so the first share is 80 of 140, about 57.1 percent.
    EXPECT_EQ(wnd->GetPieChart()->GetSegments()[0].nPercent, 57);
}

// Loads a saved screen and saves it again. Identical bytes mean that no stored field is lost,
// added or reordered.
TEST(ExtendChartShape, ScreenRoundTripsByteForByte)
{
    CQZDataModel m;
    auto* bars = new CHMIExtendChartShape;
    bars->Create(QZPRect(0, 0, 400, 300), "Levels");
    // The menu option is left at its default here and set to 1 on the other shape, so both cases
    // go through the stored form.
    bars->PutPropStringValue(CHMIExtendChartShape::P_ID_SERIES_DATA, "FF0000,0,100,Ramp,Ramp");
    m.InsertShape(bars);
    auto* pie = new CHMIExtendChartShape;
    pie->Create(QZPRect(400, 0, 800, 300), "");
    pie->PutPropIntValue(CHMIExtendChartShape::P_ID_MENU_OPTION, 1);
    pie->PutPropStringValue(CHMIExtendChartShape::P_ID_SERIES_DATA, "FF0000,0,100,a,Ramp@00FF00,0,100,b,Wave");
    m.InsertShape(pie);
    const auto bytes = kvtest::SaveModel(m);
    CQZDataModel loaded;
    kvtest::LoadModel(loaded, bytes);
    ASSERT_EQ(loaded.GetCompsCount(), 2);
    // Shapes come back in the order they were inserted, so index 1 is the pie. The cast also shows
    // that the loader created the right class.
    auto* back = dynamic_cast<CHMIExtendChartShape*>(loaded.GetShapeAt(1));
    ASSERT_NE(back, nullptr);
    // The type number identifies the shape's class, so changing it would change what existing
    // screens mean.
    EXPECT_EQ(back->GetType(), 8017u);
    int option = 0;
    back->GetPropIntValue(option, CHMIExtendChartShape::P_ID_MENU_OPTION);
    EXPECT_EQ(option, 1);
    CString text;
    back->GetPropStringValue(text, CHMIExtendChartShape::P_ID_SERIES_DATA);
    EXPECT_EQ(text, CString("FF0000,0,100,a,Ramp@00FF00,0,100,b,Wave"));
    EXPECT_EQ(kvtest::SaveModel(loaded), bytes);
}

// The animation kinds, which nothing in the player switches on: their steps, and that every
// kind draws (the fading kinds through the blended copies) without leaving the chart's area.
TEST(ChartAnimation, StepsAndDrawsEveryKind)
{
    // Only segment 1 of "x" and segment 2 of "y" have values, which leaves exactly one red and one
    // blue bar to measure.
    CHMIBarChart bar(10, 10, 300, 200);
    bar.AddSegment("a");
    bar.AddSegment("b");
    bar.AddSeries("x", RGB(255, 0, 0));
    bar.AddSeries("y", RGB(0, 0, 255));
    bar.SetValue(1, 1, 50);
    bar.SetValue(2, 2, 100);
    bar.SetWindowSize(420, 260);
    // Type 20: up to 100 one step at a time, then a pause of 21 steps, then from 0 again
    bar.SetAnimation(TRUE, 20);
    for (int i = 0; i < 100; ++i)
        bar.StepAnimation();
    EXPECT_EQ(bar.GetAnimationProgress(), 100);
    for (int i = 0; i < 21; ++i)
        bar.StepAnimation();
    EXPECT_EQ(bar.GetAnimationProgress(), 100) << "paused";
    // Step 122: 100 to rise, 21 to wait, and this one begins the next round at 1.
    bar.StepAnimation();
    EXPECT_EQ(bar.GetAnimationProgress(), 1) << "and again from the start";
    // At half way every bar is half its height
    bar.SetAnimation(TRUE, 20);
    for (int i = 0; i < 50; ++i)
        bar.StepAnimation();
    QImage half = Render(420, 260, [&](CDC& dc) { bar.Draw(&dc); });
    // With the animation switched off the bars are drawn at full height, which gives the reference
    // for the comparison.
    bar.SetAnimation(FALSE, 20);
    QImage full = Render(420, 260, [&](CDC& dc) { bar.Draw(&dc); });
    const int blueHalf = CountNear(half, QRect(0, 0, 420, 260), qRgb(0, 0, 255), 30);
    const int blueFull = CountNear(full, QRect(0, 0, 420, 260), qRgb(0, 0, 255), 30);
    // Both pictures have the same single blue bar at the same width, so the ratio of blue pixels
    // is the ratio of heights. The tolerance covers edges and the small blue legend or outline
    // parts, if present.
    EXPECT_NEAR(double(blueHalf) / blueFull, 0.5, 0.05);

    // 99 is no known kind and has to draw without trouble like the others.
    for (int type : {21, 22, 25, 26, 99}) {
        bar.SetAnimation(TRUE, type);
        for (int i = 0; i < 75; ++i)
            bar.StepAnimation();
        const QImage img = Render(420, 260, [&](CDC& dc) { bar.Draw(&dc); });
        // The chart ends at y = 210, so red in the strip from 230 downwards would mean that a bar
        // was drawn outside it.
        EXPECT_EQ(CountNear(img, QRect(0, 230, 420, 30), qRgb(255, 0, 0), 30), 0) << type;
        if (type == 25)
            img.save(OutputPng("bar_fading"));
    }

    CHMIPieChart pie(10, 10, 200, 200);
    pie.AddPieSegment(50, RGB(255, 0, 0), "a");
    pie.AddPieSegment(50, RGB(0, 0, 255), "b");
    pie.SetWindowSize(260, 260);
    for (int type : {10, 11, 20}) {
        pie.SetAnimation(TRUE, type);
        for (int i = 0; i < 60; ++i)
            pie.StepAnimation();
        const QImage img = Render(260, 260, [&](CDC& dc) { pie.Draw(&dc); });
        img.save(OutputPng(("pie_animation_" + std::to_string(type)).c_str()));
        if (type == 10) {
            // Sixty steps sweep 60 percent of the turn. The first segment takes 50 of them and
            // covers the whole upper half, where this point lies.
            EXPECT_TRUE(Near(img.pixel(150, 60), qRgb(255, 0, 0))) << "the first half swept whole";
            // The second segment has used only 10 of its 50 percent, 36 degrees past nine o'clock,
            // so six o'clock is still empty.
            EXPECT_FALSE(Near(img.pixel(110, 200), qRgb(0, 0, 255))) << "the second not yet to six o'clock";
        }
        if (type == 20)
            EXPECT_TRUE(Near(img.pixel(110, 180), qRgb(0, 0, 255))) << "a kind the pie does not know: drawn whole";
    }

    CHMILineChart line(10, 10, 300, 200);
    for (const char* s : {"a", "b", "c"})
        line.AddSegment(s);
    line.AddSeries("x", RGB(0, 160, 0));
    line.SetValue(1, 1, 10);
    line.SetValue(2, 1, 40);
    line.SetValue(3, 1, 20);
    // Both kinds let the line grow from the left and are compared at the same progress.
    for (int type : {30, 31}) {
        line.SetAnimation(TRUE, type);
        // Type 31 steps by 2: both half way to the last point
        for (int i = 0; i < (type == 30 ? 40 : 20); ++i)
            line.StepAnimation();
        const QImage img = Render(420, 260, [&](CDC& dc) { line.Draw(&dc); });
        // Index 2 counts from 0 and is the third and last point, whose value is 20.
        const CPoint end = line.PointOf(2, 20);
        EXPECT_EQ(CountNear(img, QRect(end.x - 3, end.y - 3, 7, 7), qRgb(0, 160, 0), 40), 0)
            << type << ": the line has not reached its last point";
        // Some of the line has to be there already, otherwise the empty box above would prove
        // nothing.
        EXPECT_GT(CountNear(img, QRect(0, 0, 420, 260), qRgb(0, 160, 0), 40), 20) << type;
    }
}
