// Flagged polygons, point-and-type conversion and the colour-stop brushes.
#include "Support.h"

#include "ExtSource/GdiPlusCache.h"
#include "korvane/QZPPolygon.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace proxytest;
using namespace Gdiplus;

namespace {

// Input flags and the expected types, one entry per point. Flag 2 is a control point; the types
// are those of PolyDraw, with 1 added on the point that closes a figure.
struct ConvertCase {
    std::vector<BYTE> flags;
    std::vector<BYTE> types;
};

class PolyDrawArrays : public ::testing::TestWithParam<ConvertCase> {};

TEST_P(PolyDrawArrays, BezierRunsNeedTwoControlPointsAndAnEndPoint)
{
    const ConvertCase& c = GetParam();
    std::vector<qzpPointExt> pts(c.flags.size());
    for (size_t i = 0; i < pts.size(); ++i)
        pts[i] = {LONG(i * 10), LONG(i)};
    // The caller supplies both output arrays, with one entry for each input point. The conversion
    // changes types but neither adds nor removes points.
    std::vector<POINT> outPts(pts.size());
    std::vector<BYTE> outTypes(pts.size());
    const int n = int(pts.size());
    qzpPointExt* ptsArr[1] = {pts.data()};
    BYTE* flagArr[1] = {const_cast<BYTE*>(c.flags.data())};
    // TRUE asks for the figure to be closed, which shows as 1 added to the last type: 2 becomes 3,
    // 4 becomes 5, and a single point becomes 6 + 1 = 7.
    CQZPGDIPlusProxy::BuildPolyDrawArrays(TRUE, 1, &n, ptsArr, flagArr, outPts.data(), outTypes.data());
    EXPECT_EQ(outTypes, c.types);
    for (size_t i = 0; i < pts.size(); ++i)
        EXPECT_EQ(outPts[i].x, pts[i].x);
}

// In the first case points 1 and 2 are control points and 3 ends the run, giving 4, 4, 4, and the
// last point is a closing line. {0, 2, 2, 2} has no end point for a run starting at 1 or at 2, so
// its points fall back to lines. Flag 3 in the fourth case is not a control point and so can end a
// run.
INSTANTIATE_TEST_SUITE_P(Flags, PolyDrawArrays,
                         ::testing::Values(ConvertCase{{0, 2, 2, 0, 0}, {6, 4, 4, 4, 3}},
                                           // Point 1 cannot start a run (point 3 is a control point too), so it is a line and
                                           // points 2 to 4 form the run.
                                           ConvertCase{{0, 2, 2, 2, 0}, {6, 2, 4, 4, 5}},
                                           ConvertCase{{0, 2, 2, 2}, {6, 2, 2, 3}},
                                           ConvertCase{{0, 0, 2, 2, 3}, {6, 2, 4, 4, 5}},
                                           ConvertCase{{0, 2, 2}, {6, 2, 3}}, ConvertCase{{0}, {7}}));

TEST(PolyDrawArrays, SeveralPolygonsWithAndWithoutFlags)
{
    std::vector<qzpPointExt> a = {{0, 0}, {10, 0}, {10, 10}};
    std::vector<qzpPointExt> b = {{20, 0}, {30, 0}, {40, 0}, {50, 0}};
    std::vector<BYTE> bf = {0, 2, 2, 0};
    // The middle polygon has no points and null arrays, so its pointers must not be read. It takes
    // no room in the output either: the second real polygon starts at index 3, which the check of
    // x = 20 confirms.
    const int counts[3] = {3, 0, 4};
    qzpPointExt* pts[3] = {a.data(), nullptr, b.data()};
    BYTE* flags[3] = {nullptr, nullptr, bf.data()};
    std::vector<POINT> outPts(7);
    std::vector<BYTE> outTypes(7);
    // With FALSE no type gets the closing 1. Null flags for the first polygon make its points
    // plain lines, while the third still forms a Bezier run, 6, 4, 4, 4.
    CQZPGDIPlusProxy::BuildPolyDrawArrays(FALSE, 3, counts, pts, flags, outPts.data(), outTypes.data());
    EXPECT_EQ(outTypes, (std::vector<BYTE>{6, 2, 2, 6, 4, 4, 4}));
    EXPECT_EQ(outPts[3].x, 20);
}

// Records which operation FillNewPolyPolygon passes its polygons on to.
class Spy : public CQZPGDIPlusProxy {
public:
    void FillPoly(CDC*, POINT*, int count, COLORREF, COLORREF, UINT, CBrush*) override
    {
        calls.push_back("FillPoly " + std::to_string(count));
    }
    BOOL FillNewPolygonBezier(CDC*, CRect, UINT count, qzpPointExt*, BYTE*, COLORREF, COLORREF, UINT,
                              CBrush*) override
    {
        calls.push_back("FillNewPolygonBezier " + std::to_string(count));
        return TRUE;
    }
    // Lists the point count of each polygon it receives, so a test can see which ones were left
    // out on the way.
    BOOL DrawPolyPolygonBezier(CDC*, CRect, UINT nPolys, int* counts, qzpPointExt**, BYTE**, COLORREF, COLORREF,
                               UINT, CBrush*) override
    {
        std::string s = "DrawPolyPolygonBezier";
        for (UINT i = 0; i < nPolys; ++i)
            s += " " + std::to_string(counts[i]);
        calls.push_back(s);
        return TRUE;
    }
    std::vector<std::string> calls;
};

// Flagging points 1 and 2 makes a complete Bezier run from four points on, with point 0 as its
// start and point 3 as its end. With n = 0 the polygon is added but stays empty.
void AddPolygon(QZPSimpleCompositePolygon& comp, int n, bool flagged)
{
    QZPSimplePolygon& p = comp.AddPolygon();
    for (int i = 0; i < n; ++i)
        p.AddPoint(i * 10, i * 5, BYTE(flagged && (i == 1 || i == 2) ? QZP_PT_BEZIER : QZP_PT_LINE));
}

TEST(FlaggedPolygons, CompositePolygonsArePassedOnByKind)
{
    struct Row {
        std::vector<std::pair<int, bool>> polys;  // point count, flagged
        BOOL result;
        std::vector<std::string> calls;
    };
    // One polygon goes to the call for its kind. Several go on together if one of them is flagged,
    // without the empty ones: counts 4, 0 and 5 arrive as "4 5". Several plain polygons, or a
    // single empty one, give FALSE and no call at all.
    const Row rows[] = {
        {{{4, false}}, TRUE, {"FillPoly 4"}},
        {{{4, true}}, TRUE, {"FillNewPolygonBezier 4"}},
        {{{4, false}, {3, false}}, FALSE, {}},
        {{{4, true}, {0, false}, {5, false}}, TRUE, {"DrawPolyPolygonBezier 4 5"}},
        {{{0, false}}, FALSE, {}},
    };
    for (const Row& r : rows) {
        // A new Spy for each row starts with an empty call list. It is not made by MakeProxy, so
        // Create has to be called on it here.
        Spy spy;
        spy.Create(TRUE);
        QZPSimpleCompositePolygon comp;
        for (auto [n, flagged] : r.polys)
            AddPolygon(comp, n, flagged);
        Canvas canvas(10, 10);
        EXPECT_EQ(spy.FillNewPolyPolygon(canvas.dc.get(), CRect(), WORD(comp.GetPolygonCount()), comp, 0, 0, 1,
                                         nullptr),
                  r.result);
        EXPECT_EQ(spy.calls, r.calls);
        canvas.Finish();
    }
}

TEST(FlaggedPolygons, BezierPolygonsFillAndOpenFiguresCloseBackToTheirStart)
{
    auto proxy = MakeProxy();
    Canvas canvas;
    canvas.dc->SelectStockObject(NULL_PEN);
    // A half-disc: a Bezier bulging up from (20, 100) to (100, 100), then straight back.
    qzpPointExt pts[4] = {{20, 100}, {20, 20}, {100, 20}, {100, 100}};
    BYTE flags[4] = {0, 2, 2, 0};
    EXPECT_TRUE(proxy->FillNewPolygonBezier(canvas.dc.get(), CRect(), 4, pts, flags, RGB(255, 0, 0), 0, 1, nullptr));
    // An open figure of three points, closed back to its first point by the path helper.
    POINT tri[3] = {{120, 180}, {160, 110}, {190, 180}};
    BYTE types[3] = {6, 2, 2};
    proxy->FillPolyDrawPath(canvas.dc.get(), nullptr, tri, types, 3, 1,
                            RGB(0, 0, 255), 0, 1);
    // A lone move-to adds no figure.
    POINT lone[1] = {{10, 190}};
    BYTE loneType[1] = {6};
    proxy->FillPolyDrawPath(canvas.dc.get(), nullptr, lone, loneType, 1, 1, RGB(0, 0, 255), 0, 1);
    canvas.Save("flagged_polygon_fill");
    // The curve's top is at y = (100 + 60 + 60 + 100) / 8 = 40, so (60, 60) is inside it. The next
    // sample, (25, 30), lies above that top but within the outline of the control points, so it
    // would be red if they were joined by straight lines.
    EXPECT_EQ(Diff(canvas.At(60, 60), QColor(255, 0, 0)), 0);
    EXPECT_EQ(Diff(canvas.At(25, 30), Qt::white), 0) << "a curve, not the control polygon";
    EXPECT_EQ(Diff(canvas.At(160, 170), QColor(0, 0, 255)), 0);
}

TEST(FlaggedPolygons, PolyPolygonBezierSpansOneGradient)
{
    auto proxy = MakeProxy();
    Canvas canvas;
    canvas.dc->SelectStockObject(NULL_PEN);
    std::vector<qzpPointExt> a = {{20, 20}, {90, 20}, {90, 180}, {20, 180}};
    std::vector<qzpPointExt> b = {{110, 20}, {180, 20}, {180, 180}, {110, 180}};
    int counts[2] = {4, 4};
    qzpPointExt* pts[2] = {a.data(), b.data()};
    // Null flag arrays mean that both rectangles consist of straight sides.
    BYTE* flags[2] = {nullptr, nullptr};
    EXPECT_TRUE(proxy->DrawPolyPolygonBezier(canvas.dc.get(), CRect(), 2, counts, pts, flags, RGB(255, 0, 0),
                                             RGB(0, 0, 255), 44, nullptr));
    canvas.Save("poly_polygon_bezier_gradient");
    // The two rectangles together span x = 20 to 180. The samples sit 2 pixels inside the outer
    // edges, where a gradient over 160 pixels has moved little from its end colours; (100, 100)
    // falls in the gap between 90 and 110 and must stay untouched.
    EXPECT_LE(Diff(canvas.At(22, 100), QColor(255, 0, 0)), 15);
    EXPECT_LE(Diff(canvas.At(178, 100), QColor(0, 0, 255)), 15);
    EXPECT_EQ(Diff(canvas.At(100, 100), Qt::white), 0);
}

// An empty samples list is a case of its own: these stops cannot make a gradient, and both brush
// functions must return null.
struct StopCase {
    const char* name;
    WORD angle;
    std::vector<QZ_COLORSTOP> stops;
    std::vector<std::pair<QPoint, QColor>> samples;
};

class ColourStops : public ::testing::TestWithParam<StopCase> {};

TEST_P(ColourStops, LinearBrushFollowsTheStopsAndTheAngle)
{
    const StopCase& c = GetParam();
    auto proxy = MakeProxy();
    proxy->GetGradient().SetAngle(c.angle);
    // GetStops returns a reference, so this assignment replaces the stops held by the proxy. Angle
    // and stops must be set before the brush is made from them.
    proxy->GetGradient().GetStops() = c.stops;
    // The caller owns the returned brush, so it goes straight into a unique_ptr.
    std::unique_ptr<Brush> brush(proxy->GenLinearGradientBrush(RectF(20, 20, 160, 160)));
    if (c.samples.empty()) {
        EXPECT_EQ(brush, nullptr);
        std::unique_ptr<Brush> radial(proxy->GenRadialGradientBrush(RectF(20, 20, 160, 160)));
        EXPECT_EQ(radial, nullptr);
        return;
    }
    ASSERT_NE(brush, nullptr);
    Canvas canvas;
    {
        // The inner block ends the Graphics before the canvas is saved and its pixels are read.
        Graphics g(canvas.dc->GetSafeHdc());
        g.FillRectangle(brush.get(), RectF(20, 20, 160, 160));
    }
    canvas.Save(std::string("stops_") + c.name);
    // Samples near an edge are 2 pixels in and so already slightly mixed: about 1/64 of the way
    // along, or 1/32 of the way from red to green, some 8 levels. The tolerance of 20 covers that.
    for (const auto& [p, col] : c.samples)
        EXPECT_LE(Diff(canvas.At(p.x(), p.y()), col), 20)
            << c.name << " (" << p.x() << ", " << p.y() << ") " << canvas.At(p.x(), p.y()).name().toStdString();
}

// Each stop holds a position from 0 to 1, a colour and an opacity.
const std::vector<QZ_COLORSTOP> kThree = {{0.0f, RGB(255, 0, 0), 1.0f}, {0.5f, RGB(0, 255, 0), 1.0f},
                                          {1.0f, RGB(0, 0, 255), 1.0f}};

// Angle 0 runs from top to bottom, 90 from left to right and 45 from the top left corner to the
// bottom right. The green samples of the straight cases lie off the centre, at (100, 30) and (30,
// 100), to show that the colour is constant across the direction. Opacity 0.5 over white turns red
// into about (255, 128, 128).
INSTANTIATE_TEST_SUITE_P(
    Angles, ColourStops,
    ::testing::Values(
        StopCase{"one_stop", 45, {{0.0f, RGB(255, 0, 0), 1.0f}}, {}},
        StopCase{"diagonal", 45, kThree, {{{22, 22}, QColor(255, 0, 0)}, {{100, 100}, QColor(0, 255, 0)}, {{178, 178}, QColor(0, 0, 255)}}},
        StopCase{"horizontal", 90, kThree, {{{22, 100}, QColor(255, 0, 0)}, {{100, 30}, QColor(0, 255, 0)}, {{178, 100}, QColor(0, 0, 255)}}},
        StopCase{"vertical", 0, kThree, {{{100, 22}, QColor(255, 0, 0)}, {{30, 100}, QColor(0, 255, 0)}, {{100, 178}, QColor(0, 0, 255)}}},
        StopCase{"opacity", 90, {{0.0f, RGB(255, 0, 0), 0.5f}, {1.0f, RGB(255, 0, 0), 0.5f}}, {{{100, 100}, QColor(255, 128, 128)}}}));

TEST(ColourStops, RadialBrushHasTheLastStopAtItsCentre)
{
    auto proxy = MakeProxy();
    proxy->GetGradient().GetStops() = kThree;
    std::unique_ptr<Brush> brush(proxy->GenRadialGradientBrush(RectF(20, 20, 160, 160)));
    ASSERT_NE(brush, nullptr);
    // The casts below rely on this type.
    EXPECT_EQ(brush->GetType(), BrushTypePathGradient);
    Color centre;
    static_cast<PathGradientBrush*>(brush.get())->GetCenterColor(&centre);
    // GDI+ colours are ARGB, so this is opaque blue, the last stop. A COLORREF keeps blue in the
    // higher byte, RGB(0, 0, 255) being 0x00FF0000; copied without swapping the channels it would
    // come out red.
    EXPECT_EQ(centre.GetValue(), 0xFF0000FFu);
    PointF cp;
    static_cast<PathGradientBrush*>(brush.get())->GetCenterPoint(&cp);
    // The centre is the middle of the rectangle, 20 + 160 / 2 = 100 on both axes.
    EXPECT_EQ(cp.X, 100.0f);
    EXPECT_EQ(cp.Y, 100.0f);
    Canvas canvas;
    {
        Graphics g(canvas.dc->GetSafeHdc());
        g.FillEllipse(brush.get(), RectF(20, 20, 160, 160));
    }
    canvas.Save("stops_radial");
    EXPECT_LE(Diff(canvas.At(100, 100), QColor(0, 0, 255)), 30);
}

}  // namespace
