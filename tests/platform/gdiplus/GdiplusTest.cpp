// The GDI+ classes: sweep direction, splines, pens, each brush family, text placement and
// rotation, bitmaps with a colour key and alpha, all on a device context's surface.
#include "Support.h"

#include "platform/gdiplus/CDC.h"
#include "platform/gdiplus/FontMap.h"
#include "platform/gdiplus/Gdiplus.h"
#include "platform/gdiplus/Patterns.h"

#include <QPainter>

#include <cmath>
#include <cstring>

using namespace gdiplus_test;
using namespace Gdiplus;

namespace {

struct Canvas {
    explicit Canvas(int w = 100, int h = 100) : img(WhiteImage(w, h)), dc(&img), g(&dc)
    {
        g.SetSmoothingMode(SmoothingModeHighQuality);
        g.SetPixelOffsetMode(PixelOffsetModeHalf);
        g.SetPageUnit(UnitPixel);
    }
    QRgb at(int x, int y) const { return img.pixel(x, y); }
    QImage img;
    CDC dc;
    Graphics g;
};

const std::u16string kText = u"Hello";

}  // namespace

TEST(GdiplusArcs, SweepsRunClockwiseWithYDown)
{
    // 90 degrees from 0: from the right-hand point down to the bottom point.
    Canvas c;
    Pen pen(Color(255, 0, 0, 0), 3);
    ASSERT_EQ(c.g.DrawArc(&pen, RectF(10, 10, 80, 80), 0, 90), Ok);
    SavePng(c.img, "gdiplus_arc_clockwise");
    EXPECT_GT(InkIn(c.img, 55, 55, 100, 100), 30);  // lower right quarter
    EXPECT_EQ(InkIn(c.img, 0, 0, 100, 45), 0);      // nothing in the upper half
    EXPECT_EQ(InkIn(c.img, 0, 0, 45, 100), 0);      // nothing on the left
    EXPECT_TRUE(Dark(c.at(89, 50)) || Dark(c.at(88, 50)));  // starts at the right
    EXPECT_TRUE(Dark(c.at(50, 89)) || Dark(c.at(50, 88)));  // ends at the bottom

    // A negative sweep goes the other way: from the right up to the top.
    Canvas d;
    d.g.DrawArc(&pen, RectF(10, 10, 80, 80), 0, -90);
    EXPECT_GT(InkIn(d.img, 55, 0, 100, 45), 30);
    EXPECT_EQ(InkIn(d.img, 0, 55, 100, 100), 0);

    // On an ellipse the angle is the ray's: 45 degrees ends on the diagonal of the box's centre.
    GraphicsPath p;
    p.AddArc(RectF(0, 0, 200, 100), 0, 45);
    PointF last;
    ASSERT_EQ(p.GetLastPoint(&last), Ok);
    EXPECT_NEAR(last.X - 100, last.Y - 50, 0.01);
    EXPECT_GT(last.Y, 50);
}

TEST(GdiplusArcs, PieFillsItsWedge)
{
    Canvas c;
    SolidBrush red(Color(255, 255, 0, 0));
    c.g.FillPie(&red, RectF(0, 0, 100, 100), 90, 90);  // from the bottom to the left
    EXPECT_TRUE(IsRed(c.at(30, 70)));
    EXPECT_TRUE(IsWhite(c.at(70, 70)));
    EXPECT_TRUE(IsWhite(c.at(30, 30)));
}

TEST(GdiplusCurves, BeziersAndCardinalSplinesPassThroughTheirPoints)
{
    const PointF pts[] = {{10, 80}, {40, 20}, {70, 70}, {90, 15}};
    for (REAL tension : {0.0f, 0.5f, 1.0f}) {
        GraphicsPath path;
        ASSERT_EQ(path.AddCurve(pts, 4, tension), Ok);
        // Three cubic segments; each segment ends on the next point.
        ASSERT_EQ(path.GetPointCount(), 10);
        std::vector<PointF> out(10);
        std::vector<BYTE> types(10);
        path.GetPathPoints(out.data(), 10);
        path.GetPathTypes(types.data(), 10);
        EXPECT_EQ(types[0], PathPointTypeStart);
        for (int i = 0; i < 4; ++i) {
            EXPECT_FLOAT_EQ(out[size_t(i * 3)].X, pts[i].X);
            EXPECT_FLOAT_EQ(out[size_t(i * 3)].Y, pts[i].Y);
        }
        for (int i = 1; i < 10; ++i)
            EXPECT_EQ(types[size_t(i)], PathPointTypeBezier);
        if (tension == 0.0f) {
            // No tension: the control points sit on the points, the segments are straight.
            EXPECT_FLOAT_EQ(out[1].X, pts[0].X);
            EXPECT_FLOAT_EQ(out[2].X, pts[1].X);
        }
    }
    // Drawn: ink at every point, also for a closed curve and a plain Bezier.
    Canvas c;
    Pen pen(Color(255, 0, 0, 255), 2);
    c.g.DrawCurve(&pen, pts, 4);
    const PointF tri[] = {{20, 90}, {50, 60}, {80, 90}};
    c.g.DrawClosedCurve(&pen, tri, 3);
    c.g.DrawBezier(&pen, PointF(5, 5), PointF(30, 5), PointF(5, 30), PointF(30, 30));
    SavePng(c.img, "gdiplus_curves");
    for (const PointF& p : pts)
        EXPECT_FALSE(IsWhite(c.at(int(p.X), int(p.Y)))) << p.X << "," << p.Y;
    for (const PointF& p : tri)
        EXPECT_FALSE(IsWhite(c.at(int(p.X), int(p.Y)))) << p.X << "," << p.Y;
    EXPECT_FALSE(IsWhite(c.at(5, 5)));
    EXPECT_FALSE(IsWhite(c.at(29, 29)));
    // The closed curve is a closed figure.
    GraphicsPath closed;
    closed.AddClosedCurve(tri, 3);
    std::vector<BYTE> t(size_t(closed.GetPointCount()));
    closed.GetPathTypes(t.data(), INT(t.size()));
    EXPECT_TRUE(t.back() & PathPointTypeCloseSubpath);
    // Two points make a straight line.
    GraphicsPath two;
    two.AddCurve(pts, 2);
    std::vector<PointF> tp(4);
    two.GetPathPoints(tp.data(), 4);
    const double cross = (tp[1].X - pts[0].X) * (pts[1].Y - pts[0].Y) - (tp[1].Y - pts[0].Y) * (pts[1].X - pts[0].X);
    EXPECT_NEAR(cross, 0.0, 1e-3);
}

TEST(GdiplusPens, WidthsAndDashes)
{
    Canvas c(200, 60);
    c.g.SetSmoothingMode(SmoothingModeNone);
    c.g.SetPixelOffsetMode(PixelOffsetModeNone);
    Pen solid(Color(255, 0, 0, 0), 1);
    Pen wide(Color(255, 0, 0, 0), 5);
    Pen dashed(Color(255, 0, 0, 0), 2);
    dashed.SetDashStyle(DashStyleDash);
    Pen custom(Color(255, 0, 0, 0), 2);
    const REAL pattern[] = {8, 8};
    ASSERT_EQ(custom.SetDashPattern(pattern, 2), Ok);
    EXPECT_EQ(custom.GetDashStyle(), DashStyleCustom);
    EXPECT_EQ(custom.SetDashPattern(pattern, 0), InvalidParameter);
    c.g.DrawLine(&solid, 10, 5, 190, 5);
    c.g.DrawLine(&wide, 10, 20, 190, 20);
    c.g.DrawLine(&dashed, 10, 35, 190, 35);
    c.g.DrawLine(&custom, 10, 50, 190, 50);
    SavePng(c.img, "gdiplus_pens");
    // With whole-pixel centres a one-pixel line covers exactly its row.
    EXPECT_TRUE(Dark(c.at(100, 5)));
    EXPECT_TRUE(IsWhite(c.at(100, 4)));
    EXPECT_TRUE(IsWhite(c.at(100, 6)));
    EXPECT_TRUE(Dark(c.at(100, 18)) && Dark(c.at(100, 22)));
    EXPECT_TRUE(IsWhite(c.at(100, 24)) && IsWhite(c.at(100, 16)));
    // Dash = 3 widths on, 1 off: runs of 6 and gaps of 2 pixels.
    int darkRun = 0, gaps = 0;
    for (int x = 10; x < 190; ++x) {
        darkRun += Dark(c.at(x, 35));
        gaps += IsWhite(c.at(x, 35));
    }
    EXPECT_NEAR(double(darkRun) / (darkRun + gaps), 0.75, 0.06);
    // The custom pattern is 8 widths on, 8 off: 16 pixels each.
    EXPECT_TRUE(Dark(c.at(15, 50)));
    EXPECT_TRUE(IsWhite(c.at(35, 50)));
    EXPECT_TRUE(Dark(c.at(55, 50)));
}

TEST(GdiplusBrushes, SolidAndHatchAlignedToTheDeviceOrigin)
{
    Canvas c(64, 64);
    c.g.SetSmoothingMode(SmoothingModeNone);
    HatchBrush cross(HatchStyleCross, Color(255, 0, 0, 255), Color(255, 255, 255, 255));
    // Moving the world does not move the pattern.
    c.g.TranslateTransform(3, 5);
    ASSERT_EQ(c.g.FillRectangle(&cross, RectF(0, 0, 50, 50)), Ok);
    SavePng(c.img, "gdiplus_hatch");
    for (int y = 8; y < 50; ++y)
        for (int x = 8; x < 50; ++x)
            EXPECT_EQ(IsBlue(c.at(x, y)), x % 8 == 0 || y % 8 == 0) << x << "," << y;
    // All 53 styles exist with the GDI+ numbering; an unknown one is refused.
    HatchBrush last(HatchStyleSolidDiamond, Color::Black);
    EXPECT_EQ(last.GetLastStatus(), Ok);
    EXPECT_EQ(int(HatchStyleSolidDiamond), 52);
    EXPECT_EQ(int(HatchStyleDiagonalBrick), 38);
    HatchBrush bad(HatchStyle(53), Color::Black);
    EXPECT_EQ(bad.GetLastStatus(), InvalidParameter);
    SolidBrush half(Color(128, 255, 0, 0));
    Canvas d(10, 10);
    d.g.FillRectangle(&half, 0, 0, 10, 10);
    EXPECT_NEAR(qGreen(d.at(5, 5)), 127, 2);
    EXPECT_NEAR(qRed(d.at(5, 5)), 255, 1);
}

TEST(GdiplusBrushes, TextureTilesTheImage)
{
    Bitmap tile(4, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            tile.SetPixel(x, y, x < 2 ? Color(255, 255, 0, 0) : Color(255, 0, 0, 255));
    TextureBrush brush(&tile, WrapModeTile);
    Canvas c(16, 16);
    c.g.SetSmoothingMode(SmoothingModeNone);
    c.g.FillRectangle(&brush, 0, 0, 16, 16);
    EXPECT_TRUE(IsRed(c.at(0, 0)));
    EXPECT_TRUE(IsBlue(c.at(2, 0)));
    EXPECT_TRUE(IsRed(c.at(4, 9)));
    EXPECT_TRUE(IsBlue(c.at(14, 15)));
    // The brush transform moves the tiles.
    brush.TranslateTransform(2, 0);
    Canvas d(16, 16);
    d.g.SetSmoothingMode(SmoothingModeNone);
    d.g.FillRectangle(&brush, 0, 0, 16, 16);
    EXPECT_TRUE(IsBlue(d.at(0, 0)));
    EXPECT_TRUE(IsRed(d.at(2, 0)));
}

TEST(GdiplusBrushes, LinearGradientDirections)
{
    const Color first(255, 255, 0, 0), second(255, 0, 0, 255);
    struct Case { LinearGradientMode mode; QPoint atFirst, atSecond; };
    const Case cases[] = {
        {LinearGradientModeHorizontal, {1, 50}, {98, 50}},
        {LinearGradientModeVertical, {50, 1}, {50, 98}},
        {LinearGradientModeForwardDiagonal, {1, 1}, {98, 98}},
        {LinearGradientModeBackwardDiagonal, {98, 1}, {1, 98}},
    };
    for (const Case& k : cases) {
        Canvas c;
        LinearGradientBrush b(RectF(0, 0, 100, 100), first, second, k.mode);
        c.g.FillRectangle(&b, 0, 0, 100, 100);
        EXPECT_GT(qRed(c.at(k.atFirst.x(), k.atFirst.y())), 240) << k.mode;
        EXPECT_GT(qBlue(c.at(k.atSecond.x(), k.atSecond.y())), 240) << k.mode;
        if (k.mode == LinearGradientModeForwardDiagonal)
            SavePng(c.img, "gdiplus_linear_diagonal");
    }
    // A diagonal over a wide box: its bands follow the other diagonal, so the other two
    // corners are half way.
    Canvas w(200, 50);
    LinearGradientBrush wide(RectF(0, 0, 200, 50), first, second, LinearGradientModeForwardDiagonal);
    w.g.FillRectangle(&wide, 0, 0, 200, 50);
    EXPECT_NEAR(qRed(w.at(199, 0)), 128, 8);
    EXPECT_NEAR(qRed(w.at(0, 49)), 128, 8);
    // A centre blend puts the second colour in the middle and the first at both edges.
    Canvas m;
    LinearGradientBrush centre(RectF(0, 0, 100, 100), first, second, LinearGradientModeHorizontal);
    const REAL factors[] = {0, 1, 0}, positions[] = {0, 0.5f, 1};
    ASSERT_EQ(centre.SetBlend(factors, positions, 3), Ok);
    m.g.FillRectangle(&centre, 0, 0, 100, 100);
    EXPECT_GT(qRed(m.at(1, 50)), 240);
    EXPECT_GT(qBlue(m.at(50, 50)), 240);
    EXPECT_GT(qRed(m.at(98, 50)), 240);
    // Interpolation colours must run from 0 to 1, else the brush keeps its two colours.
    const Color three[] = {Color(255, 0, 255, 0), Color(255, 0, 0, 0), Color(255, 255, 255, 255)};
    const REAL badPositions[] = {0.1f, 0.5f, 1};
    EXPECT_EQ(centre.SetInterpolationColors(three, badPositions, 3), InvalidParameter);
}

TEST(GdiplusBrushes, PathGradientCentreColour)
{
    // The corner family: four linear pieces about the centre point; the centre colour at the
    // centre, the surround colour on the boundary.
    const Color surround(255, 0, 0, 255), centre(255, 255, 0, 0);
    const Point corners[] = {{0, 0}, {100, 0}, {100, 100}, {0, 100}};
    struct Case { Point c; QPoint probeCentre; };
    const Case cases[] = {{{50, 50}, {50, 50}}, {{0, 0}, {1, 1}}, {{100, 100}, {98, 98}}};
    for (const Case& k : cases) {
        PathGradientBrush b(corners, 4, WrapModeClamp);
        INT n = 1;
        ASSERT_EQ(b.SetSurroundColors(&surround, &n), Ok);
        b.SetCenterColor(centre);
        b.SetCenterPoint(k.c);
        Canvas c;
        c.g.FillRectangle(&b, 0, 0, 100, 100);
        if (k.c.X == 50)
            SavePng(c.img, "gdiplus_path_gradient_centre");
        EXPECT_GT(qRed(c.at(k.probeCentre.x(), k.probeCentre.y())), 230) << k.c.X;
        // The far boundary is the surround colour.
        const int fx = k.c.X == 0 ? 99 : 0;
        EXPECT_GT(qBlue(c.at(fx, 50)), 200) << k.c.X;
        EXPECT_LT(qRed(c.at(fx, 50)), 40) << k.c.X;
    }
    // Halfway between the centre and an edge the two colours are mixed evenly.
    PathGradientBrush b(corners, 4);
    INT n = 1;
    b.SetSurroundColors(&surround, &n);
    b.SetCenterColor(centre);
    Canvas c;
    c.g.FillRectangle(&b, 0, 0, 100, 100);
    EXPECT_NEAR(qRed(c.at(75, 50)), 128, 10);
    EXPECT_NEAR(qRed(c.at(50, 25)), 128, 10);
    // More surround colours than points are refused.
    const Color many[5] = {surround, surround, surround, surround, surround};
    INT five = 5;
    EXPECT_EQ(b.SetSurroundColors(many, &five), InvalidParameter);

    // The ellipse family: a radial gradient inside the ellipse, nothing outside it.
    GraphicsPath ellipse;
    ellipse.AddEllipse(0, 0, 100, 100);
    PathGradientBrush e(&ellipse);
    e.SetCenterColor(centre);
    e.SetSurroundColors(&surround, &n);
    Canvas d;
    d.g.FillRectangle(&e, 0, 0, 100, 100);
    SavePng(d.img, "gdiplus_path_gradient_ellipse");
    EXPECT_GT(qRed(d.at(50, 50)), 230);
    EXPECT_GT(qBlue(d.at(50, 2)), 200);
}

TEST(GdiplusBrushes, PathGradientOnAPolygonHasNoSeamsAndTheExactCentre)
{
    // Every pixel inside the rectangle against the gradient worked out by hand: t runs from 0
    // at the centre point to 1 on the edge the pixel faces, so the parts meet on the lines from
    // the centre to the corners, where a seam would show as a pixel off its neighbours.
    const Color surround(255, 0, 0, 255), centre(255, 255, 0, 0);
    const double L = 40, T = 40, R = 160, B = 120;
    const Point corners[] = {{40, 40}, {160, 40}, {160, 120}, {40, 120}};
    const Point centres[] = {{100, 80}, {70, 60}, {40, 40}, {160, 120}};
    for (const PixelOffsetMode mode : {PixelOffsetModeHalf, PixelOffsetModeDefault}) {
        for (const Point& cp : centres) {
            PathGradientBrush b(corners, 4, WrapModeClamp);
            INT n = 1;
            ASSERT_EQ(b.SetSurroundColors(&surround, &n), Ok);
            b.SetCenterColor(centre);
            b.SetCenterPoint(cp);
            Canvas c(200, 160);
            c.g.SetPixelOffsetMode(mode);
            c.g.FillRectangle(&b, 40, 40, 120, 80);
            if (cp.X == 100 && mode == PixelOffsetModeDefault)
                SavePng(c.img, "gdiplus_path_gradient_rectangle");
            // Where the pixel's centre falls in world coordinates.
            const double shift = mode == PixelOffsetModeHalf ? 0.5 : 0.0;
            int worst = 0;
            QPoint worstAt;
            for (int y = 41; y < 119; ++y)
                for (int x = 41; x < 159; ++x) {
                    const double px = x + shift, py = y + shift;
                    auto along = [](double p, double c, double lo, double hi) {
                        if (p >= c)
                            return hi > c ? (p - c) / (hi - c) : 0.0;
                        return c > lo ? (c - p) / (c - lo) : 0.0;
                    };
                    const double t = std::min(1.0, std::max(along(px, cp.X, L, R), along(py, cp.Y, T, B)));
                    const QRgb got = c.at(x, y);
                    const int off = std::max(std::abs(qRed(got) - int(std::lround(255 * (1 - t)))),
                                             std::abs(qBlue(got) - int(std::lround(255 * t))));
                    if (off > worst) {
                        worst = off;
                        worstAt = QPoint(x, y);
                    }
                }
            EXPECT_LE(worst, 3) << "centre " << cp.X << "," << cp.Y << " mode " << mode << " at " << worstAt.x()
                                << "," << worstAt.y();
        }
    }
    // With the proxy's pixel offset the centre pixel is the centre colour itself.
    PathGradientBrush b(corners, 4, WrapModeClamp);
    INT n = 1;
    b.SetSurroundColors(&surround, &n);
    b.SetCenterColor(centre);
    b.SetCenterPoint(Point(100, 80));
    Canvas c(200, 160);
    c.g.SetPixelOffsetMode(PixelOffsetModeDefault);
    c.g.FillRectangle(&b, 40, 40, 120, 80);
    EXPECT_GE(qRed(c.at(100, 80)), 252);
    EXPECT_LE(qBlue(c.at(100, 80)), 3);
    // Nothing outside the figure.
    EXPECT_TRUE(IsWhite(c.at(38, 80)));
    EXPECT_TRUE(IsWhite(c.at(100, 122)));
}

TEST(GdiplusGraphics, FiguresOnStraightAlphaSurfacesMatchDirectDrawing)
{
    // On an ARGB32 surface figures are drawn on a scratch layer and blended on afterwards; on a
    // premultiplied one they are drawn straight. Both must give the same pixels, inside the
    // device context's clip only, over a background that is neither white nor opaque.
    auto render = [](QImage::Format format, bool combined) {
        QImage img(120, 100, format);
        img.fill(QColor(30, 160, 90, 200));
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 40; ++x)
                img.setPixelColor(x, y, QColor(250, 240, 10));
        CDC dc(&img);
        dc.ExcludeClipRect(50, 0, 60, 100);
        Graphics g(&dc);
        g.SetSmoothingMode(SmoothingModeAntiAlias);
        SolidBrush fill(Color(160, 200, 20, 40));
        Pen pen(Color(255, 0, 0, 200), 3.0f);
        GraphicsPath path;
        path.AddEllipse(10, 8, 97, 81);
        if (combined) {
            EXPECT_EQ(g.FillDrawPath(&fill, &pen, &path), Ok);
        } else {
            g.FillPath(&fill, &path);
            g.DrawPath(&pen, &path);
        }
        HatchBrush hatch(HatchStyleDiagonalCross, Color(255, 0, 0, 0), Color(90, 255, 255, 255));
        g.FillRectangle(&hatch, 20.3f, 30.6f, 70.0f, 20.0f);
        return img.convertToFormat(QImage::Format_ARGB32);
    };
    const QImage direct = render(QImage::Format_ARGB32_Premultiplied, false);
    for (const bool combined : {false, true}) {
        const QImage layered = render(QImage::Format_ARGB32, combined);
        if (combined)
            SavePng(layered, "gdiplus_layered_figures");
        int worst = 0;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 120; ++x) {
                const QRgb a = direct.pixel(x, y), b = layered.pixel(x, y);
                worst = std::max({worst, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                  std::abs(qBlue(a) - qBlue(b)), std::abs(qAlpha(a) - qAlpha(b))});
            }
        EXPECT_LE(worst, 3) << combined;
        // The excluded band keeps its background.
        EXPECT_EQ(layered.pixel(55, 50), QColor(30, 160, 90, 200).rgba()) << combined;
    }
}

// Lines drawn again are drawn from the glyphs of their first drawing: those must land exactly
// where the text drawing puts them, in every face the player maps to, styles, sizes, hinting,
// kerning and fractional origins.
TEST(GdiplusText, LinesDrawnFromTheirGlyphsMatchTheTextDrawingExactly)
{
    const char* faces[] = {"Liberation Sans", "Liberation Mono", "Liberation Serif", "DejaVu Sans"};
    const QString texts[] = {"12.5", "Tank 12 %", "AaBbCc WwMm fi -_=+", QString::fromLatin1("\xC7\xE0 \xFF\xA9\xBD")};
    const QPointF origins[] = {{3, 20}, {3.37, 20.61}, {4.5, 21.25}};
    int compared = 0;
    for (const char* face : faces)
        for (int px : {9, 12, 17})
            for (int style = 0; style < 4; ++style)  // regular, bold, italic, bold without kerning or antialiasing
                for (const QString& text : texts) {
                    QFont f{QString(face)};
                    f.setPixelSize(px);
                    f.setBold(style == 1 || style == 3);
                    f.setItalic(style == 2);
                    f.setKerning(style != 3);
                    f.setStyleStrategy(style == 3 ? QFont::NoAntialias : QFont::PreferAntialias);
                    f.setHintingPreference(style == 3 ? QFont::PreferFullHinting : QFont::PreferNoHinting);
                    ASSERT_TRUE(DrawsAsPlainGlyphs(text, f));
                    const std::vector<QGlyphRun> runs = PlainTextGlyphs(text, f);
                    for (const QPointF& origin : origins) {
                        QImage asText = WhiteImage(220, 32), asGlyphs = WhiteImage(220, 32);
                        for (QImage* img : {&asText, &asGlyphs}) {
                            QPainter p(img);
                            p.setTransform(QTransform::fromTranslate(origin.x(), origin.y()));
                            p.setPen(QPen(QColor(20, 30, 200, style == 2 ? 160 : 255), 0));
                            p.setFont(f);
                            if (img == &asText)
                                p.drawText(QPointF(0, 0), text);
                            else
                                for (const QGlyphRun& run : runs)
                                    p.drawGlyphRun(QPointF(0, 0), run);
                        }
                        ASSERT_EQ(asText, asGlyphs) << face << " " << px << "px style " << style << " \""
                                                    << text.toStdString() << "\" at " << origin.x() << ", " << origin.y();
                        ++compared;
                    }
                }
    EXPECT_EQ(compared, 4 * 3 * 4 * 4 * 3);
    QFont underlined("Liberation Sans");
    underlined.setUnderline(true);
    EXPECT_FALSE(DrawsAsPlainGlyphs("12.5", underlined));
    EXPECT_FALSE(DrawsAsPlainGlyphs("a\tb", QFont("Liberation Sans")));
    EXPECT_FALSE(DrawsAsPlainGlyphs(QString::fromUtf8("\xD7\xA9\xD7\x9C"), QFont("Liberation Sans")));  // Hebrew
}

TEST(GdiplusText, AlignmentsPlaceTextAgainstTheAnchor)
{
    Font font(L"Arial", 16, FontStyleRegular, UnitPixel);
    ASSERT_EQ(font.GetLastStatus(), Ok);
    SolidBrush black(Color(255, 0, 0, 0));
    struct Case { StringAlignment h, v; bool left, right, above, below; };
    const Case cases[] = {
        {StringAlignmentNear, StringAlignmentNear, false, true, false, true},
        {StringAlignmentFar, StringAlignmentNear, true, false, false, true},
        {StringAlignmentCenter, StringAlignmentCenter, true, true, true, true},
        {StringAlignmentNear, StringAlignmentFar, false, true, true, false},
    };
    for (const Case& k : cases) {
        Canvas c(200, 100);
        StringFormat fmt(StringFormat::GenericTypographic());
        fmt.SetAlignment(k.h);
        fmt.SetLineAlignment(k.v);
        ASSERT_EQ(c.g.DrawString(reinterpret_cast<const WCHAR*>(kText.c_str()), -1, &font, PointF(100, 50), &fmt, &black), Ok);
        EXPECT_EQ(InkIn(c.img, 0, 0, 99, 100) > 0, k.left) << k.h << k.v;
        EXPECT_EQ(InkIn(c.img, 101, 0, 200, 100) > 0, k.right) << k.h << k.v;
        EXPECT_EQ(InkIn(c.img, 0, 0, 200, 49) > 0, k.above) << k.h << k.v;
        EXPECT_EQ(InkIn(c.img, 0, 51, 200, 100) > 0, k.below) << k.h << k.v;
    }
    // In a layout rectangle: centred both ways, and right-aligned.
    Canvas c(300, 100);
    StringFormat fmt;
    fmt.SetAlignment(StringAlignmentCenter);
    fmt.SetLineAlignment(StringAlignmentCenter);
    c.g.DrawString(reinterpret_cast<const WCHAR*>(kText.c_str()), -1, &font, RectF(0, 0, 300, 100), &fmt, &black);
    EXPECT_EQ(InkIn(c.img, 0, 0, 100, 100), 0);
    EXPECT_EQ(InkIn(c.img, 200, 0, 300, 100), 0);
    EXPECT_EQ(InkIn(c.img, 0, 0, 300, 30), 0);
    EXPECT_GT(InkIn(c.img, 100, 30, 200, 70), 20);
    // Measuring matches drawing and draws nothing; no brush draws nothing.
    RectF box;
    ASSERT_EQ(c.g.MeasureString(reinterpret_cast<const WCHAR*>(kText.c_str()), -1, &font, PointF(0, 0),
                                StringFormat::GenericTypographic(), &box), Ok);
    EXPECT_GT(box.Width, 20);
    EXPECT_NEAR(box.Height, font.GetHeight(&c.g), 0.5);
    EXPECT_EQ(c.g.DrawString(reinterpret_cast<const WCHAR*>(kText.c_str()), -1, &font, PointF(0, 0), nullptr), InvalidParameter);
}

TEST(GdiplusText, RotatedTextTurnsAboutItsOrigin)
{
    // The proxy's rotation: translate to the pivot, rotate by -45, translate back.
    Font font(L"Arial", 20, FontStyleBold, UnitPixel);
    SolidBrush black(Color(255, 0, 0, 0));
    Canvas c(200, 200);
    Matrix m;
    m.RotateAt(-45, PointF(100, 100));
    c.g.SetTransform(&m);
    c.g.DrawString(u"WWWWWW", -1, &font, PointF(100, 100), StringFormat::GenericTypographic(), &black);
    SavePng(c.img, "gdiplus_text_rotated");
    // Rotated counter-clockwise on the screen: the text climbs to the upper right.
    EXPECT_GT(InkIn(c.img, 120, 20, 200, 95), 50);
    EXPECT_EQ(InkIn(c.img, 0, 0, 95, 200), 0);
    EXPECT_EQ(InkIn(c.img, 105, 125, 200, 200), 0);
}

TEST(GdiplusText, FontFromTheDeviceContextsFont)
{
    QImage img = WhiteImage(10, 10);
    CDC dc(&img);
    CFont gdi;
    LOGFONT lf;
    lf.lfHeight = -24;
    lf.lfWeight = FW_BOLD;
    lf.lfItalic = 1;
    std::strcpy(lf.lfFaceName, "Courier New");
    ASSERT_TRUE(gdi.CreateFontIndirect(&lf));
    dc.SelectObject(&gdi);
    Font f(dc.GetSafeHdc(), &lf);
    EXPECT_FLOAT_EQ(f.GetSize(), 24.0f);
    EXPECT_EQ(f.GetStyle() & FontStyleBold, FontStyleBold);
    EXPECT_EQ(f.GetStyle() & FontStyleItalic, FontStyleItalic);
    FontFamily fam;
    f.GetFamily(&fam);
    EXPECT_EQ(fam.Family().toStdString(), "Liberation Mono");
    LOGFONT back;
    f.GetLogFontA(nullptr, &back);
    EXPECT_EQ(back.lfHeight, -24);
    Font selected(dc.GetSafeHdc());
    EXPECT_FLOAT_EQ(selected.GetSize(), 24.0f);
}

TEST(GdiplusImages, ColourKeyAndAlpha)
{
    Bitmap bmp(10, 10, PixelFormat32bppRGB);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
            bmp.SetPixel(x, y, x < 5 ? Color(255, 10, 20, 30) : Color(255, 0, 0, 255));
    bmp.SetPixel(9, 9, Color(255, 11, 21, 31));  // inside the key's range of one
    bmp.SetPixel(8, 9, Color(255, 12, 20, 30));  // outside it
    ImageAttributes attrs;
    attrs.SetColorKey(Color(255, 9, 19, 29), Color(255, 11, 21, 31));
    Canvas c(10, 10);
    c.g.SetSmoothingMode(SmoothingModeNone);
    c.g.SetInterpolationMode(InterpolationModeNearestNeighbor);
    ASSERT_EQ(c.g.DrawImage(&bmp, Rect(0, 0, 10, 10), 0, 0, 10, 10, UnitPixel, &attrs), Ok);
    EXPECT_TRUE(IsWhite(c.at(2, 2)));
    EXPECT_TRUE(IsBlue(c.at(7, 2)));
    EXPECT_TRUE(IsWhite(c.at(9, 9)));
    EXPECT_FALSE(IsWhite(c.at(8, 9)));
    // A colour matrix that scales alpha by one half.
    ColorMatrix half{};
    for (int i = 0; i < 5; ++i)
        half.m[i][i] = 1;
    half.m[3][3] = 0.5f;
    attrs.SetColorMatrix(&half);
    Canvas d(10, 10);
    d.g.SetInterpolationMode(InterpolationModeNearestNeighbor);
    d.g.DrawImage(&bmp, Rect(0, 0, 10, 10), 0, 0, 10, 10, UnitPixel, &attrs);
    EXPECT_TRUE(IsWhite(d.at(2, 2)));
    EXPECT_NEAR(qRed(d.at(7, 2)), 127, 3);
    EXPECT_NEAR(qBlue(d.at(7, 2)), 255, 1);
    SavePng(d.img, "gdiplus_image_key_alpha");
}

TEST(GdiplusImages, RotatedAndFromGdiBitmaps)
{
    // A 40 x 10 bar rotated a quarter about its centre stands upright.
    Bitmap bar(40, 10);
    Graphics bg(&bar);
    SolidBrush red(Color(255, 255, 0, 0));
    bg.FillRectangle(&red, 0, 0, 40, 10);
    Canvas c(60, 60);
    c.g.SetInterpolationMode(InterpolationModeNearestNeighbor);
    c.g.SetSmoothingMode(SmoothingModeNone);
    Matrix m;
    m.RotateAt(90, PointF(30, 30));
    c.g.SetTransform(&m);
    c.g.DrawImage(&bar, RectF(10, 25, 40, 10), 0, 0, 40, 10, UnitPixel);
    EXPECT_TRUE(IsRed(c.at(30, 12)));
    EXPECT_TRUE(IsRed(c.at(30, 47)));
    EXPECT_TRUE(IsWhite(c.at(12, 30)));
    // A GDI bitmap becomes an opaque GDI+ bitmap.
    CBitmap gdi;
    QImage src(3, 3, QImage::Format_ARGB32);
    src.fill(qRgba(0, 255, 0, 0));
    ASSERT_TRUE(gdi.CreateFromImage(src));
    Bitmap from(gdi, nullptr);
    Color px;
    ASSERT_EQ(from.GetPixel(1, 1, &px), Ok);
    EXPECT_EQ(px.GetA(), 255);
    EXPECT_EQ(px.GetG(), 255);
    EXPECT_EQ(from.GetPixel(3, 0, &px), InvalidParameter);
    // A missing file reports itself.
    Image missing(u"/nonexistent/none.png");
    EXPECT_EQ(missing.GetLastStatus(), FileNotFound);
}

TEST(GdiplusGraphics, FollowsTheDeviceContextsMappingAndClip)
{
    QImage img = WhiteImage(100, 100);
    CDC dc(&img);
    dc.SetViewportOrg(20, 30);
    dc.IntersectClipRect(-20, -30, 40, 40);  // device (0,0)-(60,70)
    {
        Graphics g(dc.GetSafeHdc());
        SolidBrush red(Color(255, 255, 0, 0));
        g.FillRectangle(&red, 0, 0, 100, 100);
    }
    EXPECT_TRUE(IsWhite(img.pixel(19, 50)));
    EXPECT_TRUE(IsRed(img.pixel(20, 30)));
    EXPECT_TRUE(IsRed(img.pixel(59, 69)));
    EXPECT_TRUE(IsWhite(img.pixel(60, 50)));
    EXPECT_TRUE(IsWhite(img.pixel(50, 70)));
    // GDI drawing afterwards is not affected by what GDI+ left on the painter.
    dc.MoveTo(0, -30);
    dc.LineTo(0, 30);
    EXPECT_TRUE(IsBlack(img.pixel(20, 10)));
    EXPECT_TRUE(IsBlack(img.pixel(20, 10)));
}

TEST(GdiplusGraphics, MatrixOrderAndStartup)
{
    Matrix m;
    m.Translate(10, 0);
    m.Scale(2, 2);  // prepended: scale first, then translate
    PointF p(1, 1);
    m.TransformPoints(&p);
    EXPECT_FLOAT_EQ(p.X, 12);
    EXPECT_FLOAT_EQ(p.Y, 2);
    Matrix a;
    a.Translate(10, 0);
    a.Scale(2, 2, MatrixOrderAppend);
    PointF q(1, 1);
    a.TransformPoints(&q);
    EXPECT_FLOAT_EQ(q.X, 22);
    EXPECT_FLOAT_EQ(q.Y, 2);

    const int before = GdiplusActiveStartups();
    ULONG_PTR token = 0;
    GdiplusStartupInput in;
    ASSERT_EQ(GdiplusStartup(&token, &in, nullptr), Ok);
    EXPECT_NE(token, 0u);
    EXPECT_EQ(GdiplusActiveStartups(), before + 1);
    GdiplusShutdown(token);
    EXPECT_EQ(GdiplusActiveStartups(), before);
    in.GdiplusVersion = 2;
    EXPECT_EQ(GdiplusStartup(&token, &in, nullptr), UnsupportedGdiplusVersion);
}

TEST(GdiplusBrushes, EveryHatchAndLibraryPatternShowsBothColours)
{
    // A sheet of swatches: the 53 hatch styles, then the 30 library patterns as texture
    // brushes over their monochrome bitmaps (the fill types 62 to 91).
    const int cell = 24, perRow = 10;
    Canvas c(perRow * cell, 9 * cell);
    c.g.SetSmoothingMode(SmoothingModeNone);
    auto swatch = [&](int i) { return RectF(REAL((i % perRow) * cell + 2), REAL((i / perRow) * cell + 2), 20, 20); };
    for (int style = 0; style < HatchStyleTotal; ++style) {
        HatchBrush b(HatchStyle(style), Color(255, 0, 0, 160), Color(255, 255, 255, 200));
        ASSERT_EQ(c.g.FillRectangle(&b, swatch(style)), Ok);
    }
    for (int i = 0; i < kLibraryPatternCount; ++i) {
        CBitmap gdi;
        ASSERT_TRUE(gdi.CreateFromImage(LibraryPatternImage(i), true));
        Bitmap bmp(gdi, nullptr);
        TextureBrush b(&bmp, WrapModeTile);
        ASSERT_EQ(c.g.FillRectangle(&b, swatch(60 + i)), Ok);
    }
    SavePng(c.img, "gdiplus_pattern_sheet");
    auto colours = [&](const RectF& r) {
        int fore = 0, back = 0;
        for (int y = int(r.Y); y < int(r.Y + r.Height); ++y)
            for (int x = int(r.X); x < int(r.X + r.Width); ++x) {
                const QRgb p = c.at(x, y);
                fore += Dark(p);
                back += !Dark(p);
            }
        return std::make_pair(fore, back);
    };
    for (int style = 0; style < HatchStyleTotal; ++style) {
        const auto [fore, back] = colours(swatch(style));
        EXPECT_GT(fore, 0) << style;
        EXPECT_GT(back, 0) << style;
    }
    for (int i = 0; i < kLibraryPatternCount; ++i) {
        const auto [fore, back] = colours(swatch(60 + i));
        EXPECT_GT(fore, 0) << i;
        EXPECT_GT(back, 0) << i;
    }
}
