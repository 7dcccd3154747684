// Fills through the proxy, rendered offscreen and checked by sampling pixels at chosen points.
#include "Support.h"

#include "ExtSource/GdiPlusCache.h"
#include "korvane/QZGlobal.h"

#include <gtest/gtest.h>

#include <vector>

using namespace proxytest;

namespace {

constexpr COLORREF kRed = RGB(255, 0, 0), kBlue = RGB(0, 0, 255), kGreen = RGB(0, 160, 0);

// A pixel to read and the largest colour difference accepted there; 0 demands the exact colour, as
// flat areas and untouched background can.
struct Sample {
    int x, y;
    QColor expect;
    int tolerance;
};

// The name is used for the saved image and in failure messages, so it should be unique among the
// rows.
struct FillCase {
    const char* name;
    int figure;  // 0 FillRect, 1 FillEllipse
    UINT type;
    std::vector<Sample> samples;
};

// Figure (40, 40) - (160, 120): corners (41,41) (158,41) (41,118) (158,118), centre (100,80).
class FillFamilies : public ::testing::TestWithParam<FillCase> {};

TEST_P(FillFamilies, ColoursLandWhereTheFillTypePutsThem)
{
    const FillCase& c = GetParam();
    auto proxy = MakeProxy();
    Canvas canvas;
    // Without a pen no outline is drawn over the samples that lie only one pixel inside the
    // figure.
    canvas.dc->SelectStockObject(NULL_PEN);
    const QZPRect rc(40, 40, 160, 120);
    if (c.figure == 0)
        proxy->FillRect(canvas.dc.get(), rc, kRed, kBlue, c.type, nullptr);
    else
        proxy->FillEllipse(canvas.dc.get(), rc, kRed, kBlue, c.type, nullptr);
    // Every test here calls Save or Finish once its drawing is done and before it reads the first
    // pixel; keep that order in new tests.
    canvas.Save(std::string("fill_") + c.name);
    for (const Sample& s : c.samples)
        EXPECT_LE(Diff(canvas.At(s.x, s.y), s.expect), s.tolerance)
            << c.name << " at (" << s.x << ", " << s.y << "): " << canvas.At(s.x, s.y).name().toStdString();
}

// R and B equal kRed and kBlue, the two colours every row is filled with. M is their half-way mix
// and W the blank canvas.
const QColor R(255, 0, 0), B(0, 0, 255), W(255, 255, 255), M(128, 0, 128);

// The tolerances cover the distance of a sample from the gradient's end. For type 42, the pixel at
// y = 41 has its centre 1.5 into a height of 80, about 5 of 255 away from pure blue, within the 12
// allowed. Neighbouring types such as 42 and 43 swap the colours, so both ends are sampled. The
// corner and centre gradients change faster near their points and get wider limits. Type 57 is
// exact at the corners because the area outside its ellipse is one flat colour.
INSTANTIATE_TEST_SUITE_P(
    Types, FillFamilies,
    ::testing::Values(
        FillCase{"solid_first", 0, 1, {{100, 80, R, 0}, {41, 41, R, 0}, {38, 80, W, 0}}},
        FillCase{"solid_second", 0, 2, {{100, 80, B, 0}, {158, 118, B, 0}}},
        // S = crBack (blue), F = crFill (red)
        FillCase{"vertical_S_to_F", 0, 42, {{100, 41, B, 12}, {100, 118, R, 12}, {100, 80, M, 20}}},
        FillCase{"vertical_F_to_S", 0, 43, {{100, 41, R, 12}, {100, 118, B, 12}}},
        FillCase{"horizontal_F_to_S", 0, 44, {{41, 80, R, 12}, {158, 80, B, 12}, {100, 80, M, 20}}},
        FillCase{"horizontal_S_to_F", 0, 45, {{41, 80, B, 12}, {158, 80, R, 12}}},
        FillCase{"vertical_centre_blend", 0, 46, {{100, 41, B, 15}, {100, 80, R, 15}, {100, 118, B, 15}}},
        FillCase{"horizontal_centre_blend", 0, 48, {{41, 80, R, 15}, {100, 80, B, 15}, {158, 80, R, 15}}},
        FillCase{"corner_top_left", 0, 50, {{41, 41, R, 25}, {158, 118, B, 25}, {158, 41, B, 25}}},
        FillCase{"corner_bottom_right", 0, 52, {{158, 118, R, 25}, {41, 41, B, 25}}},
        FillCase{"corner_bottom_left", 0, 53, {{41, 118, R, 25}, {158, 41, B, 25}}},
        FillCase{"corners_centre", 0, 54, {{100, 80, R, 60}, {41, 41, B, 25}, {158, 118, B, 25}}},
        FillCase{"corners_centre_swapped", 0, 55, {{100, 80, B, 60}, {41, 41, R, 25}}},
        // 56: surround F, centre S, with an F underlay outside the ellipse
        FillCase{"ellipse_56_in_ellipse", 1, 56, {{100, 80, B, 25}, {42, 80, R, 40}, {41, 41, W, 0}}},
        FillCase{"ellipse_57_in_rect", 0, 57, {{100, 80, R, 25}, {41, 41, B, 0}, {158, 118, B, 0}}},
        FillCase{"forward_diagonal", 0, 58, {{41, 41, R, 15}, {158, 118, B, 15}}},
        FillCase{"backward_diagonal", 0, 59, {{158, 41, B, 15}, {41, 118, R, 15}}}));

TEST(Fills, HatchStylesLayTheirPatternInBothColours)
{
    // The two flags say along which direction the colour must stay constant; a diagonal hatch has
    // neither.
    struct Row {
        UINT type;
        bool rowsUniform;  // horizontal lines
        bool colsUniform;  // vertical lines
    };
    // With the hatch style being the type minus 3, these are GDI+ styles 0 (horizontal), 1
    // (vertical) and 2 (forward diagonal).
    const Row rows[] = {{3, true, false}, {4, false, true}, {5, false, false}};
    for (const Row& r : rows) {
        auto proxy = MakeProxy();
        Canvas canvas;
        canvas.dc->SelectStockObject(NULL_PEN);
        proxy->FillRect(canvas.dc.get(), QZPRect(40, 40, 160, 120), kRed, kBlue, r.type, nullptr);
        canvas.Save("fill_hatch_" + std::to_string(r.type));
        int reds = 0, blues = 0;
        bool rowsUniform = true, colsUniform = true;
        // GDI+ hatches repeat every 8 pixels in both directions, so an 8 by 8 window shows one
        // whole period wherever it starts.
        for (int y = 64; y < 72; ++y)
            for (int x = 64; x < 72; ++x) {
                const QColor c = canvas.At(x, y);
                // Exact matches only, which also lets the red channel alone decide below which of
                // the two colours was met.
                ASSERT_TRUE(Diff(c, QColor(255, 0, 0)) == 0 || Diff(c, QColor(0, 0, 255)) == 0)
                    << "hatches are not smoothed; type " << r.type;
                (c.red() ? reds : blues)++;
                // Each pixel is compared with the first one of its row, and next with the first
                // one of its column; a single mismatch clears the flag for good.
                rowsUniform = rowsUniform && canvas.At(64, y) == c;
                colsUniform = colsUniform && canvas.At(x, 64) == c;
            }
        EXPECT_GT(reds, 0) << r.type;
        EXPECT_GT(blues, 0) << r.type;
        EXPECT_EQ(rowsUniform, r.rowsUniform) << r.type;
        EXPECT_EQ(colsUniform, r.colsUniform) << r.type;
    }
}

// Red and blue are passed in, yet only black and white may appear: the pattern fill does not take
// its colours from the arguments.
TEST(Fills, PatternBitmapsTileInBlackAndWhite)
{
    auto proxy = MakeProxy();
    Canvas canvas;
    canvas.dc->SelectStockObject(NULL_PEN);
    proxy->FillRect(canvas.dc.get(), QZPRect(40, 40, 160, 120), kRed, kBlue, 62, nullptr);
    canvas.Save("fill_pattern_62");
    int black = 0, white = 0;
    for (int y = 64; y < 72; ++y)
        for (int x = 64; x < 72; ++x) {
            const QColor c = canvas.At(x, y);
            if (Diff(c, Qt::black) == 0)
                ++black;
            else if (Diff(c, Qt::white) == 0)
                ++white;
        }
    EXPECT_GT(black, 0);
    EXPECT_GT(white, 0);
    // 64 is every pixel of the 8 by 8 window, so a pixel of a third colour would leave the sum
    // short.
    EXPECT_EQ(black + white, 64);
}

TEST(Fills, AlphaMakesFillsTranslucentAndZeroFillsNothing)
{
    struct Row {
        BYTE alpha;
        QColor centre;
    };
    // Over white, alpha 128 leaves 255 * (255 - 128) / 255 = 127 in green and blue while red stays
    // 255. Alpha 0 must leave the background as it was.
    const Row rows[] = {{255, QColor(255, 0, 0)}, {128, QColor(255, 127, 127)}, {0, QColor(255, 255, 255)}};
    for (const Row& r : rows) {
        for (int figure = 0; figure < 2; ++figure) {
            auto proxy = MakeProxy(r.alpha);
            Canvas canvas;
            CPen pen(PS_SOLID, 3, RGB(0, 0, 0));
            canvas.dc->SelectObject(&pen);
            if (figure == 0)
                proxy->FillRect(canvas.dc.get(), QZPRect(40, 40, 160, 120), kRed, kBlue, 1, nullptr);
            else
                proxy->FillEllipse(canvas.dc.get(), QZPRect(40, 40, 160, 120), kRed, kBlue, 1, nullptr);
            canvas.Finish();
            // The centre is far from the 3 wide outline, so the pen does not influence the colour
            // read here.
            EXPECT_LE(Diff(canvas.At(100, 80), r.centre), 2) << int(r.alpha) << " figure " << figure;
        }
    }
}

TEST(Fills, OutlineOnlyWithoutFillTypeFillOnlyWithoutPen)
{
    auto proxy = MakeProxy();
    // At y = 120 the triangle reaches from x = 60 to x = 140, so (100, 120) is well inside; its
    // base runs along y = 160.
    const POINT tri[3] = {{40, 160}, {100, 40}, {160, 160}};
    {
        Canvas canvas;
        CPen pen(PS_SOLID, 3, RGB(0, 0, 0));
        canvas.dc->SelectObject(&pen);
        proxy->FillPoly(canvas.dc.get(), const_cast<POINT*>(tri), 3, kRed, kBlue, 0, nullptr);
        canvas.Save("fill_poly_outline_only");
        // Fill type 0 must leave the inside untouched, and the next check finds the pen on the
        // base.
        EXPECT_EQ(Diff(canvas.At(100, 120), Qt::white), 0);
        EXPECT_LE(Diff(canvas.At(100, 160), Qt::black), 40);
    }
    {
        Canvas canvas;
        canvas.dc->SelectStockObject(NULL_PEN);
        proxy->FillPoly(canvas.dc.get(), const_cast<POINT*>(tri), 3, kRed, kBlue, 1, nullptr);
        canvas.Finish();
        EXPECT_EQ(Diff(canvas.At(100, 120), QColor(255, 0, 0)), 0);
        // Three pixels below the base: nothing may be drawn there when the figure has neither a
        // pen nor a fill beyond its edge.
        EXPECT_FALSE(Inked(canvas.At(100, 163), 250));
    }
}

TEST(Fills, LibraryFillTypesFillWithGdiAndRedrawTheOutline)
{
    // Drawn at alpha 255 and 128: the rectangle's outline is redrawn opaque whatever the
    // alpha (the same pixels), the polygon's with the proxy's alpha (lighter edge fringes).
    QImage rects[2], polys[2];
    const BYTE alphas[2] = {255, 128};
    for (int i = 0; i < 2; ++i) {
        auto proxy = MakeProxy(alphas[i]);
        // Adds a stop so that the check for an empty list below has something to detect.
        proxy->GetGradient().GetStops().push_back({0.0f, kRed, 1.0f});
        Canvas canvas;
        CPen pen(PS_SOLID, 4, RGB(0, 0, 0));
        canvas.dc->SelectObject(&pen);
        // 92 is the first type above the solid, hatch, gradient and texture ranges, so no GDI+
        // brush exists for it.
        proxy->FillRect(canvas.dc.get(), QZPRect(20, 20, 90, 90), kGreen, kBlue, 92, nullptr);
        EXPECT_TRUE(proxy->GetGradient().GetStops().empty()) << "FillRect empties the library gradient's stops";
        const POINT tri[3] = {{110, 180}, {150, 110}, {190, 180}};
        proxy->FillPoly(canvas.dc.get(), const_cast<POINT*>(tri), 3, kGreen, kBlue, 92, nullptr);
        canvas.Save(i == 0 ? "fill_library_92" : "fill_library_92_alpha128");
        // The rectangle with its outline stays in the upper left 100 by 100 pixels and the
        // triangle in the lower right, so each can be compared between the two runs without the
        // other.
        rects[i] = canvas.img.copy(0, 0, 100, 100);
        polys[i] = canvas.img.copy(100, 100, 100, 100);
        // Checked in both runs: the fill keeps its full colour at alpha 128 too, because the
        // proxy's alpha does not reach it.
        EXPECT_LE(Diff(canvas.At(55, 55), QColor(0, 160, 0)), 0) << "the library fills";
    }
    EXPECT_EQ(rects[0], rects[1]);
    EXPECT_NE(polys[0], polys[1]);
    // Knowing that the polygons differ is not enough; this fixes the direction, with the opaque
    // outline leaving more ink than the translucent one.
    EXPECT_GT(InkCount(polys[0], polys[0].rect(), 100), InkCount(polys[1], polys[1].rect(), 100));
}

TEST(Fills, RoundRectCornersStayOpenAndCornerSizeIsCut)
{
    auto proxy = MakeProxy();
    Canvas canvas;
    canvas.dc->SelectStockObject(NULL_PEN);
    proxy->FillRoundRect(canvas.dc.get(), QZPRect(40, 40, 160, 120), QZPPoint(40, 40), kRed, kBlue, 1, nullptr);
    // 10 wide, corner 30 x 8: the horizontal radius is cut to 5 (a half circle each end).
    proxy->FillRoundRect(canvas.dc.get(), QZPRect(20, 140, 30, 180), QZPPoint(30, 8), kBlue, kBlue, 1, nullptr);
    canvas.Save("fill_round_rect");
    // The corners of both figures must stay white, while the middles of the top and left sides of
    // the large one are filled right up to the edge.
    EXPECT_EQ(Diff(canvas.At(41, 41), Qt::white), 0);
    EXPECT_EQ(Diff(canvas.At(100, 41), QColor(255, 0, 0)), 0);
    EXPECT_EQ(Diff(canvas.At(41, 80), QColor(255, 0, 0)), 0);
    EXPECT_EQ(Diff(canvas.At(25, 160), QColor(0, 0, 255)), 0);
    EXPECT_EQ(Diff(canvas.At(20, 140), Qt::white), 0);
}

TEST(Fills, PolyPolygonIsOnePathWithAlternateFill)
{
    auto proxy = MakeProxy();
    Canvas canvas;
    canvas.dc->SelectStockObject(NULL_PEN);
    // Two overlapping squares.
    POINT pts[8] = {{20, 20}, {120, 20}, {120, 120}, {20, 120}, {80, 80}, {180, 80}, {180, 180}, {80, 180}};
    // Splits the eight points into two closed figures of four points each.
    int counts[2] = {4, 4};
    EXPECT_TRUE(proxy->FillPolyPolygon(canvas.dc.get(), pts, counts, 2, CRect(20, 20, 180, 180), kRed, kBlue, 44,
                                       nullptr));
    canvas.Save("fill_poly_polygon");
    // (100, 100) lies in both squares, whose overlap runs from 80 to 120. With alternate fill an
    // area covered twice is outside; filling the squares one after the other would colour it.
    EXPECT_EQ(Diff(canvas.At(100, 100), Qt::white), 0) << "the overlap is left open";
    // The rectangle passed in spans x from 20 to 180, and type 44 runs from red to blue across it:
    // x = 22 is about 4 of 255 from pure red and x = 178 equally near pure blue.
    EXPECT_LE(Diff(canvas.At(22, 50), QColor(255, 0, 0)), 15) << "the gradient spans both squares";
    EXPECT_LE(Diff(canvas.At(178, 150), QColor(0, 0, 255)), 15);
}

TEST(Fills, ShadowBezierDrawsShiftedAndLeavesThePointsAlone)
{
    auto proxy = MakeProxy();
    Canvas canvas;
    canvas.dc->SelectStockObject(NULL_PEN);
    // Seven points make two Beziers, a start point plus three for each, and the last repeats the
    // first to close the figure.
    POINT pts[7] = {{40, 100}, {40, 40}, {100, 40}, {100, 100}, {100, 160}, {40, 160}, {40, 100}};
    // Copied before the call, since the shift must not be left behind in the caller's array.
    const std::vector<POINT> before(pts, pts + 7);
    proxy->FillShadowCloseBezier(canvas.dc.get(), pts, 7, kBlue, kBlue, 1, CPoint(60, 0), nullptr);
    canvas.Save("fill_shadow_bezier");
    for (int i = 0; i < 7; ++i)
        EXPECT_TRUE(pts[i].x == before[size_t(i)].x && pts[i].y == before[size_t(i)].y) << i;
    // The offset of 60 moves the figure from x 40 to 100 to x 100 to 160. So (140, 100) can only
    // be hit by the shifted figure, and (50, 100) only by an unshifted one.
    EXPECT_EQ(Diff(canvas.At(140, 100), QColor(0, 0, 255)), 0);
    EXPECT_EQ(Diff(canvas.At(50, 100), Qt::white), 0);
}

TEST(Fills, CanShapeNeedsItsTwentyPointsAndShorterOnesFillAsPolygon)
{
    auto proxy = MakeProxy();
    Canvas canvas;
    canvas.dc->SelectStockObject(NULL_PEN);
    // Only four points: the can's figure would read far past them.
    std::vector<POINT> four = {{20, 20}, {80, 20}, {80, 80}, {20, 80}};
    // The count decides: with 4 points instead of 20 the outline is filled as it stands, and the
    // middle of the square takes the first colour.
    proxy->FillCanShape(canvas.dc.get(), four.data(), 4, kRed, kBlue, 1, nullptr);
    canvas.Finish();
    EXPECT_EQ(Diff(canvas.At(50, 50), QColor(255, 0, 0)), 0);
}

TEST(Fills, CanShapeIsItsBodyAndItsLid)
{
    auto proxy = MakeProxy();
    Canvas canvas;
    canvas.dc->SelectStockObject(NULL_PEN);
    // The unused points stay at the origin on purpose, so that a wrong index would pull the figure
    // towards (0, 0), where the last check looks.
    std::vector<POINT> pts(20, POINT{0, 0});
    // Body: 19, 12, 6, 13; lid: Beziers 13 .. 19 over the top.
    pts[19] = {40, 60};
    pts[12] = {40, 160};
    pts[6] = {160, 160};
    pts[13] = {160, 60};
    pts[14] = {160, 40};
    pts[15] = {130, 30};
    pts[16] = {100, 30};
    pts[17] = {70, 30};
    pts[18] = {40, 40};
    // Type 2 is a solid fill in the second colour, so body and lid must both come out blue.
    proxy->FillCanShape(canvas.dc.get(), pts.data(), 20, kRed, kBlue, 2, nullptr);
    canvas.Save("fill_can");
    EXPECT_EQ(Diff(canvas.At(100, 120), QColor(0, 0, 255)), 0);
    // The body ends at y = 60, so only the lid can colour this point; the lid's top lies at y =
    // 30, which leaves (100, 25) white.
    EXPECT_EQ(Diff(canvas.At(100, 45), QColor(0, 0, 255)), 0);
    EXPECT_EQ(Diff(canvas.At(100, 25), Qt::white), 0);
    EXPECT_EQ(Diff(canvas.At(30, 100), Qt::white), 0);
    EXPECT_EQ(Diff(canvas.At(5, 5), Qt::white), 0) << "the unused points at the origin draw nothing";
}

TEST(Fills, SwitchOffHandsEveryFillToTheLibrary)
{
    // The library's GDI drawing gives a gradient as one mixed colour: no GDI+ gradient.
    for (int variant = 0; variant < 2; ++variant) {
        auto proxy = MakeProxy();
        if (variant == 0)
            proxy->Create(FALSE);
        else
            gfxData.m_bGDIPlus = FALSE;
        // IsGDIPlus stays TRUE in both variants, so it does not tell whether the switch is off;
        // GetGDIPlus, used below, follows the flag given to Create.
        EXPECT_TRUE(proxy->IsGDIPlus());
        Canvas canvas;
        canvas.dc->SelectStockObject(NULL_PEN);
        proxy->FillRect(canvas.dc.get(), QZPRect(40, 40, 160, 120), kRed, kBlue, 44, nullptr);
        canvas.Finish();
        // gfxData is global, so it is restored before the check and later tests find GDI+ switched
        // on again.
        gfxData.m_bGDIPlus = TRUE;
        // Type 44 drawn by GDI+ would be nearly red at x = 45 and nearly blue at x = 155; equal
        // colours at both ends mean that no gradient was drawn.
        EXPECT_EQ(canvas.At(45, 80), canvas.At(155, 80)) << "variant " << variant;
    }
    // A proxy that has not been created yet has GDI+ off and is opaque; Create(TRUE) switches it
    // on.
    CQZPGDIPlusProxy fresh;
    EXPECT_FALSE(fresh.GetGDIPlus());
    EXPECT_EQ(fresh.GetProxyAlpha(), 255);
    fresh.Create(TRUE);
    EXPECT_TRUE(fresh.GetGDIPlus());
}

TEST(Fills, SimpleFillsFillOverTheInnerHalfOfTheOutline)
{
    auto proxy = MakeProxy();
    Canvas canvas;
    // A 6 wide pen centred on the edge x = 40 covers 37 to 43. The fill comes after the outline
    // and starts at 40, so x = 41 turns red and x = 38 stays black.
    CPen pen(PS_SOLID, 6, RGB(0, 0, 0));
    canvas.dc->SelectObject(&pen);
    RECT rc = {40, 40, 160, 120};
    proxy->S_Rect(canvas.dc.get(), &rc, kRed, 0);
    RECT rc2 = {40, 140, 160, 190};
    // The last argument is a no-fill flag: 0 fills, as for the rectangle above, and 1 leaves only
    // the outline.
    proxy->S_Ellipse(canvas.dc.get(), &rc2, kRed, 1);
    canvas.Save("fill_simple");
    EXPECT_EQ(Diff(canvas.At(41, 80), QColor(255, 0, 0)), 0) << "inner half of the outline is covered";
    EXPECT_EQ(Diff(canvas.At(38, 80), Qt::black), 0) << "outer half stays";
    EXPECT_EQ(Diff(canvas.At(100, 165), Qt::white), 0) << "no-fill only outlines";
    EXPECT_LE(Diff(canvas.At(100, 140), Qt::black), 10);
}

TEST(Fills, SimpleRoundRectAndPolygonFillsInOneColour)
{
    auto proxy = MakeProxy(128);
    Canvas canvas;
    canvas.dc->SelectStockObject(NULL_PEN);
    RECT rc = {20, 20, 100, 100};
    proxy->S_RoundRect(canvas.dc.get(), &rc, CPoint(40, 40), kGreen, 0);
    POINT tri[3] = {{110, 180}, {150, 110}, {190, 180}};
    proxy->S_FillPolygon(canvas.dc.get(), tri, 3, kBlue, 0);
    canvas.Save("fill_simple_round_poly");
    // Alpha 128 over white: green becomes 160 * 128 / 255 + 127 = 207, and red and blue, which are
    // 0 in kGreen, become 127. The triangle's blue mixes to (127, 127, 255) in the same way.
    EXPECT_LE(Diff(canvas.At(60, 60), QColor(127, 207, 127)), 2);
    EXPECT_EQ(Diff(canvas.At(22, 22), Qt::white), 0);
    EXPECT_LE(Diff(canvas.At(150, 160), QColor(127, 127, 255)), 2);
}

}  // namespace
