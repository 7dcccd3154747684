// Lines, dashes, arcs, arrows, Beziers, splines and point-and-type paths through the proxy.
#include "Support.h"

#include "korvane/QZGlobal.h"
#include "korvane/QZPPolygon.h"

#include <gtest/gtest.h>

#include <vector>

using namespace proxytest;

namespace {

// Ink of a horizontal line at y = 100 (its stroke straddles rows 99 and 100), column by column.
std::vector<bool> InkAlong(const Canvas& c, int x0, int x1)
{
    // Both ends are included, so InkAlong(canvas, 10, 189) returns 180 entries, with entry i
    // standing for column 10 + i. A column counts when either row passes, because a stroke centred
    // on the boundary between the rows may leave its darker half in one of them.
    std::vector<bool> out;
    for (int x = x0; x <= x1; ++x)
        out.push_back(Inked(c.At(x, 99), 230) || Inked(c.At(x, 100), 230));
    return out;
}

// Lengths of the inked and clear runs, first run inked.
std::vector<int> Runs(const std::vector<bool>& ink)
{
    // The state starts as inked, which fixes the parity: even entries are ink and odd ones are
    // gaps. Ink, ink, clear, clear, clear, ink gives {2, 3, 1}; a clear first column gives a
    // leading 0, so the parity still holds.
    std::vector<int> runs;
    bool cur = true;
    int n = 0;
    for (bool b : ink) {
        if (b == cur)
            ++n;
        else {
            runs.push_back(n);
            cur = b;
            n = 1;
        }
    }
    // The loop stores a run when the next one begins, so the last run has to be added here. An
    // unbroken line therefore yields exactly one entry, and an empty input yields {0}.
    runs.push_back(n);
    return runs;
}

// One pen and the pattern expected from it. When on is 0 the line must be unbroken and off is not
// read.
struct DashCase {
    int style;
    int width;
    int on;   // first dash length in pixels (0: solid)
    int off;  // first gap
};

class Dashes : public ::testing::TestWithParam<DashCase> {};

TEST_P(Dashes, DashAndGapLengthsFollowTheStyleAndWidth)
{
    const DashCase& d = GetParam();
    auto proxy = MakeProxy();
    Canvas canvas;
    // DoDrawLine is given no pen, so style and width can reach it only through the pen selected
    // into the device context.
    CPen pen(d.style, d.width, RGB(0, 0, 0));
    canvas.dc->SelectObject(&pen);
    proxy->DoDrawLine(canvas.dc.get(), CPoint(10, 100), CPoint(190, 100));
    canvas.Save("line_style" + std::to_string(d.style) + "_w" + std::to_string(d.width));
    // Sampling stops one column short of the line's end at x = 190, so that the end itself does
    // not add a clear run to a solid line.
    const auto runs = Runs(InkAlong(canvas, 10, 189));
    if (d.on == 0) {
        EXPECT_EQ(runs.size(), 1u);
    } else {
        // Three runs mean that the first gap has ink on both sides. With fewer, runs[1] could be a
        // gap cut off by the end of the sample, or could be missing, and reading it would be out
        // of bounds. A 16 + 4 pattern fits nine times into the 180 columns.
        ASSERT_GE(runs.size(), 3u);
        EXPECT_NEAR(runs[0], d.on, 2);
        EXPECT_NEAR(runs[1], d.off, 2);
    }
    // The stroke is as thick as the pen.
    int rows = 0;
    // The thickness is measured in the middle of the first dash, as a column in a gap would count
    // no rows. A dash of 16 gives x = 18 and a solid line gives x = 60. The 40 rows from 80 to 119
    // leave ample room around the widest pen, which is 6.
    const int x = 10 + (d.on ? d.on / 2 : 50);
    for (int y = 80; y < 120; ++y)
        rows += Inked(canvas.At(x, y), 128) ? 1 : 0;
    EXPECT_NEAR(rows, d.width, 1) << "width " << d.width;
}

// Lengths in pixels: pattern entries times the width.
INSTANTIATE_TEST_SUITE_P(Styles, Dashes,
                         ::testing::Values(DashCase{PS_SOLID, 1, 0, 0}, DashCase{PS_DASH, 1, 16, 4},
                                           DashCase{PS_DOT, 1, 8, 8}, DashCase{PS_DASHDOT, 1, 16, 4},
                                           DashCase{PS_DASH, 2, 20, 8}, DashCase{PS_DOT, 3, 12, 12},
                                           DashCase{PS_SOLID, 5, 0, 0}, DashCase{PS_DASH, 6, 18, 6}));

// The start and end points set directions from the centre and need not lie on the circle. In
// full_circle the end (190, 100) is outside, but on the same ray as the start (150, 100), so the
// expected result is a whole turn.
struct ArcCase {
    const char* name;
    CPoint start, end;
    std::vector<CPoint> inked, clear;
};

class Arcs : public ::testing::TestWithParam<ArcCase> {};

// The y axis points down, so (100, 50) is the top of the circle. Counter-clockwise from the right
// to the top passes the upper right at (135, 65) and leaves the other three quadrants clear;
// swapping the two points must draw exactly the other three.
TEST_P(Arcs, ArcsRunCounterClockwiseFromStartToEnd)
{
    const ArcCase& a = GetParam();
    auto proxy = MakeProxy();
    Canvas canvas;
    CPen pen(PS_SOLID, 3, RGB(0, 0, 0));
    canvas.dc->SelectObject(&pen);
    proxy->DoDrawArcLine(canvas.dc.get(), CRect(50, 50, 150, 150), a.start, a.end);
    canvas.Save(std::string("arc_") + a.name);
    // Each point's neighbourhood (3 x 3) decides.
    auto near = [&](CPoint p) {
        // The offsets run from -2 to 2 both ways, so 25 pixels are looked at. That absorbs the
        // rounding of the diagonal points (50 * cos 45 degrees is 35.36, sampled at 35) and makes
        // the clear checks stricter, since none of the 25 may hold ink.
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx)
                if (Inked(canvas.At(p.x + dx, p.y + dy), 128))
                    return true;
        return false;
    };
    for (CPoint p : a.inked)
        EXPECT_TRUE(near(p)) << a.name << " (" << p.x << ", " << p.y << ")";
    for (CPoint p : a.clear)
        EXPECT_FALSE(near(p)) << a.name << " (" << p.x << ", " << p.y << ")";
}

// Circle of radius 50 about (100, 100); the diagonal points lie at 100 +- 35.
INSTANTIATE_TEST_SUITE_P(
    Directions, Arcs,
    ::testing::Values(ArcCase{"right_to_top", CPoint(150, 100), CPoint(100, 50), {{135, 65}}, {{65, 65}, {65, 135}, {135, 135}}},
                      ArcCase{"top_to_right", CPoint(100, 50), CPoint(150, 100), {{65, 65}, {65, 135}, {135, 135}}, {{135, 65}}},
                      ArcCase{"full_circle", CPoint(150, 100), CPoint(190, 100), {{135, 65}, {65, 65}, {65, 135}, {135, 135}}, {}}));

TEST(Lines, ArrowPolygonWithAlphaFillsTranslucentOverTheOutline)
{
    struct Row {
        BYTE alpha;
        QColor centre;
    };
    // Red at alpha 128 over white keeps 127/255 of the white in green and blue, hence 127. The
    // full red channel is the same in both layers and stays at 255.
    const Row rows[] = {{255, QColor(255, 0, 0)}, {128, QColor(255, 127, 127)}};
    for (const Row& r : rows) {
        // The alpha is given when the proxy is made, so each row needs its own. A fresh canvas
        // keeps the translucent fill of the second row from blending over the opaque one of the
        // first.
        auto proxy = MakeProxy(r.alpha);
        Canvas canvas;
        CPen pen(PS_SOLID, 1, RGB(0, 0, 0));
        CBrush brush(RGB(255, 0, 0));
        canvas.dc->SelectObject(&pen);
        canvas.dc->SelectObject(&brush);
        POINT head[3] = {{40, 160}, {100, 40}, {160, 160}};
        proxy->DoDrawArrowPolygon(canvas.dc.get(), head, 3, RGB(255, 0, 0));
        canvas.Save("arrow_head_alpha" + std::to_string(r.alpha));
        // The apex is at y = 40 and the base at y = 160, so (100, 130) is well inside the triangle
        // and the outline cannot affect its colour.
        EXPECT_LE(Diff(canvas.At(100, 130), r.centre), 2) << int(r.alpha);
    }
}

TEST(Lines, PolygonWithAlphaDrawsTranslucentWithTheSelectedBrush)
{
    struct Row {
        BYTE alpha;
        QColor centre;
    };
    // Alpha 0 is the edge case: the call must leave the centre white, not fall back to an opaque
    // fill. The other two rows follow the usual blend, 255 * 127 / 255 = 127 for red and green at
    // alpha 128.
    const Row rows[] = {{255, QColor(0, 0, 255)}, {128, QColor(127, 127, 255)}, {0, QColor(255, 255, 255)}};
    for (const Row& r : rows) {
        auto proxy = MakeProxy(r.alpha);
        Canvas canvas;
        CPen pen(PS_SOLID, 3, RGB(0, 0, 0));
        CBrush brush(RGB(0, 0, 255));
        canvas.dc->SelectObject(&pen);
        canvas.dc->SelectObject(&brush);
        POINT pts[4] = {{40, 40}, {160, 40}, {160, 160}, {40, 160}};
        proxy->DoDrawPolygon(canvas.dc.get(), pts, 4);
        canvas.Save("polygon_alpha" + std::to_string(r.alpha));
        EXPECT_LE(Diff(canvas.At(100, 100), r.centre), 2) << int(r.alpha);
        // The outline is checked just for the visible alphas. The pen is 3 wide and centred on the
        // side at y = 40, so row 40 lies within the stroke.
        if (r.alpha) {
            EXPECT_TRUE(Inked(canvas.At(100, 40), 200)) << "outlined, alpha " << int(r.alpha);
        }
    }
}

TEST(Lines, BezierAndPolyLinesPassWhereTheCurveGoes)
{
    auto proxy = MakeProxy();
    Canvas canvas;
    CPen pen(PS_SOLID, 2, RGB(0, 0, 0));
    canvas.dc->SelectObject(&pen);
    // At t = 0.5 the four points weigh 1, 3, 3 and 1 eighths: x = (20 + 60 + 540 + 180) / 8 = 100
    // and y = (150 + 60 + 60 + 150) / 8 = 52.5. The half is why rows 52 and 53 are both accepted.
    POINT bez[4] = {{20, 150}, {20, 20}, {180, 20}, {180, 150}};
    proxy->DoDrawBezierLine(canvas.dc.get(), bez, 4);
    POINT poly[3] = {{20, 190}, {100, 170}, {180, 190}};
    proxy->DoDrawPolyLine(canvas.dc.get(), poly, 3);
    canvas.Save("bezier_polyline");
    // The curve's middle at t = 0.5 is (100, 52.5); it never reaches its control points.
    EXPECT_TRUE(Inked(canvas.At(100, 52), 160) || Inked(canvas.At(100, 53), 160));
    // The curve's highest point is y = 52.5, so ink in row 25 would mean that the control points
    // were being joined or reached.
    EXPECT_FALSE(Inked(canvas.At(100, 25)));
    EXPECT_FALSE(Inked(canvas.At(25, 25)));
    // The polyline, unlike the curve, must pass through its middle vertex. A 2-pixel stroke about
    // y = 170 covers rows 169 and 170, so either will do.
    EXPECT_TRUE(Inked(canvas.At(100, 170), 160) || Inked(canvas.At(100, 169), 160));
}

TEST(Lines, CardinalSplinesThroughTheirPoints)
{
    auto proxy = MakeProxy();
    Canvas canvas;
    CPen pen(PS_SOLID, 2, RGB(0, 0, 0));
    canvas.dc->SelectObject(&pen);
    POINT three[3] = {{20, 150}, {100, 50}, {180, 150}};
    proxy->DoDrawExtTrackCurve(canvas.dc.get(), three, 3);
    // The second curve shares the canvas but lies at y = 180, 30 pixels below the lowest points of
    // the first, so the checks of one do not pick up ink from the other.
    POINT two[2] = {{20, 180}, {180, 180}};
    proxy->DoDrawExtTrackCurve(canvas.dc.get(), two, 2);
    canvas.Save("spline_open");
    // Looks one pixel up and down in a single column, enough to allow for the rounding of a
    // 2-pixel stroke.
    auto inkNear = [&](int x, int y) {
        for (int d = -1; d <= 1; ++d)
            if (Inked(canvas.At(x, y + d), 160))
                return true;
        return false;
    };
    EXPECT_TRUE(inkNear(100, 50));
    EXPECT_TRUE(inkNear(20, 150));
    // (60, 100) is the midpoint between (20, 150) and (100, 50). Straight segments would put ink
    // there, so this tells a spline from a polyline, which would pass the two checks above.
    EXPECT_FALSE(inkNear(60, 100)) << "a smooth curve, not the straight chord";
    EXPECT_TRUE(inkNear(100, 180)) << "two points give a straight line";
}

TEST(Lines, ClosedSplineFillsAndLibraryTypesOnlyOutline)
{
    struct Row {
        UINT type;
        QColor centre;
    };
    // The three types differ in what reaches the centre: the first colour alone, an even mix of
    // red and blue, or nothing, which leaves the white canvas.
    const Row rows[] = {{1, QColor(255, 0, 0)}, {44, QColor(128, 0, 128)}, {92, QColor(255, 255, 255)}};
    for (const Row& r : rows) {
        auto proxy = MakeProxy();
        Canvas canvas;
        CPen pen(PS_SOLID, 2, RGB(0, 0, 0));
        canvas.dc->SelectObject(&pen);
        POINT sq[4] = {{50, 50}, {150, 50}, {150, 150}, {50, 150}};
        proxy->DoDrawExtCloseCurve(canvas.dc.get(), sq, 4, CRect(40, 40, 160, 160), RGB(255, 0, 0), RGB(0, 0, 255),
                                   r.type, nullptr);
        canvas.Save("spline_closed_" + std::to_string(r.type));
        EXPECT_LE(Diff(canvas.At(100, 100), r.centre), 20) << r.type;
        // The box covers column 100, rows 30 to 50. A straight side at y = 50 drawn with the
        // 2-pixel pen would begin at row 49, so a top above row 48 shows that the side is curved.
        // A null box has no usable top, hence the assertion before the comparison.
        const QRect top = InkBox(canvas.img, QRect(100, 30, 1, 21));
        ASSERT_FALSE(top.isNull()) << r.type;
        EXPECT_LT(top.top(), 48) << "the curve bulges past the square's side, type " << r.type;
    }
}

TEST(Lines, GenSplinePointsRoundsASquareIntoManyIntegerPoints)
{
    auto proxy = MakeProxy();
    POINT sq[4] = {{50, 50}, {150, 50}, {150, 150}, {50, 150}};
    POINT* out = nullptr;
    int n = 0;
    // The call allocates the point array and hands it back through out, with its length in n. The
    // caller owns it.
    proxy->GenSplinePoints(sq, 4, out, n);
    ASSERT_NE(out, nullptr);
    EXPECT_GT(n, 16);
    // The starting values lie far outside the square, so the first point replaces both of them.
    int minY = 1000, maxX = -1000;
    for (int i = 0; i < n; ++i) {
        minY = std::min<int>(minY, out[i].y);
        maxX = std::max<int>(maxX, out[i].x);
    }
    EXPECT_LT(minY, 50) << "the spline bulges past the square's sides";
    EXPECT_GT(maxX, 150);
    // The bulge is bounded as well: the top may rise above y = 50 by less than 20 pixels, which
    // catches a spline that overshoots wildly.
    EXPECT_GT(minY, 30);
    // Frees the array with the array form of delete. The earlier return, taken by ASSERT_NE,
    // happens just when out is null, so it leaves nothing to free.
    delete[] out;
}

TEST(Lines, FlaggedPolyLineDrawsBeziersAndSkipsALoneControlPoint)
{
    auto proxy = MakeProxy();
    Canvas canvas;
    CPen pen(PS_SOLID, 2, RGB(0, 0, 0));
    canvas.dc->SelectObject(&pen);
    qzpPointExt pts[5] = {{20, 150}, {20, 20}, {180, 20}, {180, 150}, {100, 190}};
    // Flag 2 marks a control point. Points 0 to 3 form one Bezier, the same as in the test above
    // and so again with its middle at (100, 52.5). Point 4 is a control point with nothing after
    // it to complete a curve; it is skipped and the call still returns TRUE.
    BYTE flags[5] = {0, 2, 2, 0, 2};
    EXPECT_TRUE(proxy->DrawNewPolyLineBezier(canvas.dc.get(), 5, pts, flags));
    canvas.Save("flagged_polyline");
    EXPECT_TRUE(Inked(canvas.At(100, 52), 160) || Inked(canvas.At(100, 53), 160));
    // (140, 170) is the midpoint between (180, 150) and (100, 190), where a straight line to the
    // last point would run.
    EXPECT_FALSE(Inked(canvas.At(140, 170))) << "no line to the lone control point";
}

// Types follow the Win32 PolyDraw values: 6 moves, 2 draws a line, 4 is a Bezier point, and adding
// 1 closes the figure. The close field asks for closing separately from the types.
struct PolyDrawCase {
    const char* name;
    std::vector<POINT> pts;
    std::vector<BYTE> types;
    int close;
    std::vector<CPoint> inked, clear;
};

class PolyDrawLines : public ::testing::TestWithParam<PolyDrawCase> {};

TEST_P(PolyDrawLines, PointTypesBuildTheOutline)
{
    const PolyDrawCase& c = GetParam();
    auto proxy = MakeProxy();
    Canvas canvas;
    CPen pen(PS_SOLID, 3, RGB(0, 0, 0));
    canvas.dc->SelectObject(&pen);
    // Exact-size arrays: a type that reads ahead must stay inside them.
    std::vector<POINT> pts = c.pts;
    std::vector<BYTE> types = c.types;
    EXPECT_TRUE(proxy->ExtPolyDrawLine(canvas.dc.get(), pts.data(), types.data(), int(pts.size()), c.close));
    canvas.Save(std::string("polydraw_") + c.name);
    for (CPoint p : c.inked)
        EXPECT_TRUE(Inked(canvas.At(p.x, p.y), 160)) << c.name << " (" << p.x << ", " << p.y << ")";
    for (CPoint p : c.clear)
        EXPECT_FALSE(Inked(canvas.At(p.x, p.y))) << c.name << " (" << p.x << ", " << p.y << ")";
}

// (70, 100) and (130, 100) are midpoints of the slanted sides and (100, 160) lies on the base,
// which exists only if the figure closes. Closing is reached in two ways, by the argument and by
// type 3. In bezier_close_cut_short the line point after the incomplete Bezier is dropped too, so
// (70, 40), halfway between the last two points, stays clear.
INSTANTIATE_TEST_SUITE_P(
    Types, PolyDrawLines,
    ::testing::Values(
        PolyDrawCase{"open", {{40, 160}, {100, 40}, {160, 160}}, {6, 2, 2}, 0, {{70, 100}, {130, 100}}, {{100, 160}}},
        PolyDrawCase{"closed", {{40, 160}, {100, 40}, {160, 160}}, {6, 2, 2}, 1, {{70, 100}, {100, 160}}, {}},
        PolyDrawCase{"close_type", {{40, 160}, {100, 40}, {160, 160}}, {6, 2, 3}, 0, {{100, 160}}, {}},
        // A Bezier type with only one point after it: the broken tail is dropped.
        PolyDrawCase{"bezier_cut_short", {{40, 160}, {160, 160}, {100, 40}}, {6, 2, 4}, 0, {{100, 160}}, {{130, 100}}},
        PolyDrawCase{"bezier_close_cut_short", {{40, 160}, {160, 160}, {100, 40}, {40, 40}}, {6, 2, 4, 2}, 0,
                     {{100, 160}}, {{70, 40}}}));

TEST(Lines, ExtPolyDrawFillsEachClosedFigureAsOnePath)
{
    auto proxy = MakeProxy();
    Canvas canvas;
    // Without a pen the pixels show the fill alone, so the exact colour comparisons below need no
    // tolerance.
    canvas.dc->SelectStockObject(NULL_PEN);
    POINT pts[6] = {{20, 100}, {60, 20}, {100, 100}, {100, 180}, {140, 100}, {180, 180}};
    // Type 3 ends each triangle and the second 6 starts a new figure. Were the points run
    // together, the area between the triangles around (100, 130) could be filled.
    BYTE types[6] = {6, 2, 3, 6, 2, 3};
    EXPECT_TRUE(proxy->ExtPolyDraw(canvas.dc.get(), CRect(), 6, pts, types, RGB(0, 0, 255), 0, 1, nullptr));
    // Bezier type reading past the end: no fill from beyond the array.
    POINT cut[2] = {{120, 20}, {180, 20}};
    BYTE cutTypes[2] = {6, 5};
    EXPECT_TRUE(proxy->ExtPolyDraw(canvas.dc.get(), CRect(), 2, cut, cutTypes, RGB(0, 0, 255), 0, 1, nullptr));
    canvas.Save("polydraw_fill");
    EXPECT_EQ(Diff(canvas.At(60, 80), QColor(0, 0, 255)), 0);
    EXPECT_EQ(Diff(canvas.At(140, 160), QColor(0, 0, 255)), 0);
    EXPECT_EQ(Diff(canvas.At(100, 130), Qt::white), 0) << "the two triangles are separate figures";
}

TEST(Lines, SwitchOffDrawsWithGdi)
{
    auto proxy = MakeProxy();
    // Switches the proxy made above over to plain GDI drawing. It must come before the first
    // drawing call.
    proxy->Create(FALSE);
    Canvas canvas;
    CPen pen(PS_SOLID, 1, RGB(0, 0, 0));
    canvas.dc->SelectObject(&pen);
    proxy->DoDrawLine(canvas.dc.get(), CPoint(10, 10), CPoint(190, 50));
    // Finish stands where other tests call Save, before the pixels are read.
    canvas.Finish();
    // GDI lines are not smoothed: only pure black and white pixels.
    for (int x = 10; x < 190; ++x)
        for (int y = 8; y < 53; ++y) {
            // A line falling 40 pixels over 180 would show grey steps if smoothed. The assertion
            // ends the test at the first such pixel, instead of reporting thousands.
            const QColor c = canvas.At(x, y);
            ASSERT_TRUE(c == QColor(Qt::black) || c == QColor(Qt::white)) << x << ", " << y;
        }
}

}  // namespace

namespace {

TEST(Lines, AngleArcWithAlphaDrawsTheArcAndATranslucentDisc)
{
    struct Row {
        BYTE alpha;
        int fill;
        QColor centre;
    };
    // Opaque: the library draws its own arc first (no disc of ours); translucent: our arc and,
    // with the fill flag, a translucent disc.
    const Row rows[] = {{128, 1, QColor(127, 127, 255)}, {128, 0, QColor(255, 255, 255)}};
    for (const Row& r : rows) {
        auto proxy = MakeProxy(r.alpha);
        Canvas canvas;
        CPen pen(PS_SOLID, 3, RGB(0, 0, 0));
        canvas.dc->SelectObject(&pen);
        proxy->DoDrawArrowAngleArcLine(canvas.dc.get(), CPoint(150, 100), CPoint(100, 100), 50, 0.0f, 90.0f,
                                       RGB(0, 0, 255), r.fill);
        canvas.Save("angle_arc_alpha" + std::to_string(r.alpha) + "_fill" + std::to_string(r.fill));
        EXPECT_LE(Diff(canvas.At(100, 100), r.centre), 2) << "fill " << r.fill;
        // GDI+ sweeps clockwise on the screen: 0 to 90 degrees runs from the right to the bottom.
        // Compared with the mirror points of the unarced quadrants.
        EXPECT_LT(canvas.At(135, 135).green(), canvas.At(64, 135).green() - 40);
        EXPECT_LE(Diff(canvas.At(135, 64), canvas.At(64, 64)), 3) << "no arc in the upper right";
    }
}

TEST(Lines, PolyPolygonIsAlwaysGdi)
{
    auto proxy = MakeProxy(128);
    Canvas canvas;
    CPen pen(PS_SOLID, 1, RGB(0, 0, 0));
    CBrush brush(RGB(0, 0, 255));
    canvas.dc->SelectObject(&pen);
    canvas.dc->SelectObject(&brush);
    // The first three points and the last three form separate triangles, as counts says. The first
    // has its centroid near (50, 47), so the sample at (50, 45) is clear of the outline.
    POINT pts[6] = {{20, 20}, {90, 30}, {40, 90}, {110, 110}, {180, 120}, {130, 180}};
    int counts[2] = {3, 3};
    proxy->DoDrawPolyPolygon(canvas.dc.get(), pts, counts, 2);
    canvas.Finish();
    EXPECT_EQ(canvas.At(50, 45), QColor(0, 0, 255)) << "opaque GDI fill whatever the proxy's alpha";
    for (int y = 15; y < 185; ++y)
        for (int x = 15; x < 185; ++x) {
            // Three exact colours are allowed. A smoothed edge or a fill blended at alpha 128
            // would produce others.
            const QColor c = canvas.At(x, y);
            ASSERT_TRUE(c == QColor(Qt::black) || c == QColor(Qt::white) || c == QColor(0, 0, 255)) << x << ", " << y;
        }
}

}  // namespace
