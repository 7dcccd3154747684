// The link shape (7764) and the button shape (7831): button geometry drawn offscreen and
// sampled, the shade and the gradient ends, the state menu, the hot link's gold selection and
// arrow, the SVG arrow lines, the GDI+ switch around drawing, screen files carrying both classes
// by name, and the single-shape files with their failures. Every drawing is written as a PNG to
// the test output folder ("linkshapes/").
#include "korvane/QZGlobal.h"
#include "korvane/QZPCanvasCore.h"
#include "korvane/QZPVisualProxy.h"
#include "platform/archive/CArchive.h"
#include "platform/archive/CFile.h"
#include "platform/gdiplus/CDC.h"
#include "screens/ExtDataModel.h"
#include "screens/HMIHyLinkShape.h"
#include "screens/HMINewButtonShape1.h"
#include "screens/PropIds.h"

#include <QDir>
#include <QImage>
#include <QSvgRenderer>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

using namespace Gdiplus;
using screen_props::PID_BUTTON_ELLIPTIC;

namespace {

using Bytes = std::vector<BYTE>;
using PixelSet = std::set<std::pair<int, int>>;

// Equals #d9680d, the stroke colour expected in the SVG below. It is matched exactly, so blended
// edge pixels of the arrow do not count.
constexpr QRgb kArrow = qRgb(217, 104, 13);

std::string OutputDir()
{
    const std::string dir = std::string(QM_TEST_OUTPUT_DIR) + "/linkshapes";
    // mkpath creates missing parent folders and also succeeds when the folder is already there, so
    // each caller may ask for the path without checking.
    QDir().mkpath(QString::fromStdString(dir));
    return dir;
}

// Draws the shape once, at its own coordinates, onto a white image of w x h pixels and saves the
// result under the given name. A second call with the same name overwrites the first PNG. The
// shape keeps what the drawing computed, so tests read rectangles and scale after this call.
QImage Render(CQZDrawShape& s, int w, int h, const char* name)
{
    QImage img(w, h, QImage::Format_ARGB32);
    // White marks untouched pixels; IsWhite relies on it to tell "nothing drawn here".
    img.fill(Qt::white);
    {
        // The inner scope ends the device context before the image is saved and returned.
        CDC dc(&img);
        s.OnDraw(&dc);
    }
    img.save(QString::fromStdString(OutputDir() + "/" + name + ".png"));
    return img;
}

QRgb Px(const QImage& img, int x, int y)
{
    // qRgb gives alpha 0xFF, so the alpha is forced to that value here. Comparisons with == then
    // depend on the colour alone, whatever alpha the drawing left behind.
    return img.pixel(x, y) | 0xFF000000u;
}

// The tolerance applies to each channel separately and is inclusive; alpha is ignored.
bool NearColor(QRgb a, QRgb b, int tol)
{
    return std::abs(qRed(a) - qRed(b)) <= tol && std::abs(qGreen(a) - qGreen(b)) <= tol &&
           std::abs(qBlue(a) - qBlue(b)) <= tol;
}

// Each channel must be 236 or more. A very light face such as RGB(250, 250, 250) therefore counts
// as white too, and tests with such a face must compare channel values instead.
bool IsWhite(QRgb c)
{
    return qRed(c) > 235 && qGreen(c) > 235 && qBlue(c) > 235;
}

// Collects the positions of exact colour matches. As a set, the result can be compared with
// another drawing's, or with a Shifted copy of it, in one step.
PixelSet PixelsOf(const QImage& img, QRgb color)
{
    PixelSet out;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (Px(img, x, y) == color)
                out.insert({x, y});
    return out;
}

PixelSet Shifted(const PixelSet& in, int dx, int dy)
{
    PixelSet out;
    for (auto [x, y] : in)
        out.insert({x + dx, y + dy});
    return out;
}

// Gives the bytes the shape writes through Serialize, without a file. Two shapes with equal
// records hold the same stored data, which is how the copy, load and failed-open tests compare
// them.
Bytes Record(CQZDrawShape& s)
{
    CMemFile f;
    {
        CArchive ar(&f, CArchive::store);
        s.Serialize(ar);
        // An archive buffers what it is given, so it is closed before the memory file hands over
        // its bytes.
        ar.Close();
    }
    return f.Detach();
}

// A file that cannot be opened yields an empty vector, the same as an empty file. Callers
// therefore assert that the save succeeded before they compare contents.
Bytes ReadFileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteFileBytes(const std::string& path, const Bytes& b)
{
    // The temporary stream is closed at the end of this statement, so the bytes can be read back
    // as soon as the function returns. An existing file is truncated.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
}

// Port marks and the default proxy would only add noise to the sampled pixels.
class LinkShapes : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The settings are global and shared by the tests in this process, so they are saved whole
        // before the change. The save comes ahead of the assertion because TearDown runs, and
        // restores them, even when SetUp fails.
        m_saved = gfxData;
        gfxData.m_bWithPort = FALSE;
        ASSERT_TRUE(m_dir.isValid());
    }
    void TearDown() override { gfxData = m_saved; }
    // Files named through here vanish with the temporary folder at the end of the test; results
    // meant to be looked at go to OutputDir instead.
    std::string Path(const char* name) const { return m_dir.filePath(name).toStdString(); }

    QZ_GLOBAL m_saved;
    QTemporaryDir m_dir;
};

// Places the button's top-left corner at (10, 10), the origin that the sampled coordinates below
// build on. The caption is empty so that no text disturbs the face. The returned pointer is the
// argument itself; the caller still owns the button.
CHMINewButtonShape1* MakeButton(CHMINewButtonShape1& b, int w, int h, BOOL bEllipse, COLORREF crBack, UINT nBrush)
{
    b.Create(QZPRect(10, 10, 10 + w, 10 + h), "");
    b.SetFlat(FALSE);
    b.SetBkColor(crBack);
    b.SetBrushType(nBrush);
    b.PutPropBoolValue(PID_BUTTON_ELLIPTIC, bEllipse);
    return &b;
}

} // namespace

// ---------------------------------------------------------------- button geometry

struct GeometryCase {
    // Serves both as PNG name and as the suffix of the test name, so it may hold just letters,
    // digits and underscores.
    const char* name;
    int w, h;
    BOOL bEllipse;
    // The face is one pixel less than the outer rectangle in both directions, for example 39
    // against 40.
    int outerW, outerH, faceW, faceH;
    // The shorter outer side divided by 200: 40 / 200 = 0.2 and 300 / 200 = 1.5.
    float scale;
};

class ButtonGeometry : public LinkShapes, public ::testing::WithParamInterface<GeometryCase> {};

TEST_P(ButtonGeometry, OuterAndFaceRectanglesAndScale)
{
    const GeometryCase& c = GetParam();
    CHMINewButtonShape1 b;
    MakeButton(b, c.w, c.h, c.bEllipse, RGB(0, 128, 255), 0);
    // The rectangles and the scale are worked out while drawing, so this must come before the
    // getters are read. The image is larger than the outer rectangle, which leaves white columns
    // and rows to sample beyond the face.
    const QImage img = Render(b, c.outerW + 40, c.outerH + 30, c.name);

    EXPECT_EQ(b.GetOuterRect().X, 10);
    EXPECT_EQ(b.GetOuterRect().Y, 10);
    EXPECT_EQ(b.GetOuterRect().Width, c.outerW);
    EXPECT_EQ(b.GetOuterRect().Height, c.outerH);
    EXPECT_EQ(b.GetFaceRect().X, 10);
    EXPECT_EQ(b.GetFaceRect().Y, 10);
    EXPECT_EQ(b.GetFaceRect().Width, c.faceW);
    EXPECT_EQ(b.GetFaceRect().Height, c.faceH);
    EXPECT_FLOAT_EQ(b.GetScale(), c.scale);

    // The face is filled at its centre, and nothing lies beyond its right edge (brush type 0:
    // no background) even where the draw rectangle goes on.
    EXPECT_FALSE(IsWhite(Px(img, 10 + c.faceW / 2, 10 + c.faceH / 2)));
    // The face covers columns 10 to 10 + faceW - 1, so this is the first column past it. For
    // ellipse_100x40 that is column 49, although the button was created 100 wide.
    EXPECT_TRUE(IsWhite(Px(img, 10 + c.faceW, 10 + c.faceH / 2)));
    EXPECT_TRUE(IsWhite(Px(img, 10 + c.faceW / 2, 10 + c.faceH)));
    if (c.bEllipse) {
        // A circle leaves the corners of its square empty.
        EXPECT_TRUE(IsWhite(Px(img, 10, 10)));
        EXPECT_TRUE(IsWhite(Px(img, 10 + c.faceW - 1, 10 + c.faceH - 1)));
    }
}

// An ellipse becomes a circle on the shorter side: 100 x 40 gives an outer square of 40 and a face
// of 39. The 5 x 5 case shows the lower limit, where the square grows to 10 and the scale becomes
// 10 / 200 = 0.05.
INSTANTIATE_TEST_SUITE_P(Cases, ButtonGeometry,
                         ::testing::Values(GeometryCase{"rounded_100x40", 100, 40, FALSE, 100, 40, 99, 39, 0.2f},
                                           GeometryCase{"ellipse_100x40", 100, 40, TRUE, 40, 40, 39, 39, 0.2f},
                                           GeometryCase{"ellipse_5x5", 5, 5, TRUE, 10, 10, 9, 9, 0.05f},
                                           GeometryCase{"rounded_400x300", 400, 300, FALSE, 400, 300, 399, 299,
                                                        1.5f}),
                         [](const auto& info) { return std::string(info.param.name); });

// Corner squares of 15 x 0.2 x 2 = 6 (face) and 10 x 0.2 x 2 = 4 (hot inner face): the arcs
// end half a square from each corner.
TEST(ButtonPath, CornerSquaresFollowRadiusAndScale)
{
    struct Case {
        Rect rc;
        int radius;
        float scale;
        // Expected side of the corner square, radius x scale x 2; the last case gives 15 x 1.6 x 2
        // = 48.
        int d;
    } cases[] = {
        {Rect(0, 0, 99, 39), 15, 0.2f, 6},
        {Rect(3, 3, 93, 33), 10, 0.2f, 4},
        {Rect(0, 0, 399, 319), 15, 1.6f, 48},
    };
    for (const Case& c : cases) {
        GraphicsPath path;
        CHMINewButtonShape1::BuildRoundRectPath(path, c.rc, c.radius, c.scale);
        // GetPathPoints needs a buffer sized beforehand, so the count is asked for first.
        std::vector<Point> pts(size_t(path.GetPointCount()));
        ASSERT_EQ(path.GetPathPoints(pts.data(), INT(pts.size())), Ok);
        auto has = [&](int x, int y) {
            for (const Point& p : pts)
                if (p.X == x && p.Y == y)
                    return true;
            return false;
        };
        // GetRight and GetBottom are position plus size. In the first case r = 99, b = 39 and h =
        // 3, so the top edge must run from (3, 0) to (96, 0) and the right edge from (99, 3) to
        // (99, 36).
        const int l = c.rc.X, t = c.rc.Y, r = c.rc.GetRight(), b = c.rc.GetBottom(), h = c.d / 2;
        SCOPED_TRACE(c.d);
        EXPECT_TRUE(has(l, t + h));  // the top-left arc starts at 180 degrees
        EXPECT_TRUE(has(l + h, t));
        EXPECT_TRUE(has(r - h, t));
        EXPECT_TRUE(has(r, t + h));
        EXPECT_TRUE(has(r, b - h));
        EXPECT_TRUE(has(r - h, b));
        EXPECT_TRUE(has(l + h, b));
        EXPECT_TRUE(has(l, b - h));
        // The eight points alone would not reveal an arc that bulges outward; the bounds show that
        // the path stays as large as its rectangle.
        RectF bounds;
        path.GetBounds(&bounds);
        EXPECT_FLOAT_EQ(bounds.Width, REAL(c.rc.Width));
        EXPECT_FLOAT_EQ(bounds.Height, REAL(c.rc.Height));
    }
}

// A rounded button too small for any corner keeps a face with square corners.
TEST_F(LinkShapes, TinyRoundedButtonStillHasAFace)
{
    CHMINewButtonShape1 b;
    MakeButton(b, 6, 6, FALSE, RGB(0, 0, 255), 0);
    const QImage img = Render(b, 30, 30, "rounded_6x6");
    // Two pixels in from the face's top-left corner, where a face lost to a degenerate corner arc
    // would leave white.
    EXPECT_FALSE(IsWhite(Px(img, 12, 12)));
}

TEST_F(LinkShapes, HotButtonShowsTheReversedInnerFaceInsetByThreePixels)
{
    CHMINewButtonShape1 b;
    MakeButton(b, 100, 40, FALSE, RGB(250, 250, 250), 0);
    const QImage rest = Render(b, 140, 70, "rounded_rest");
    // The same button is drawn again, so the two images differ by the hot state alone and can be
    // compared pixel by pixel.
    b.SetHot(TRUE);
    const QImage hot = Render(b, 140, 70, "rounded_hot");

    // Left edge of the inner face: column 13 = 10 + 3 (15 x 0.2). Its gradient starts from the
    // shade, so it is dark at the top-left; the face around it is as it was.
    EXPECT_LT(qRed(Px(hot, 13, 30)), 120);
    EXPECT_GT(qRed(Px(hot, 12, 30)), 180);
    EXPECT_EQ(Px(hot, 12, 30), Px(rest, 12, 30));
    EXPECT_GT(qRed(Px(rest, 13, 30)), 180);
    // Top edge likewise: row 13.
    EXPECT_LT(qRed(Px(hot, 60, 13)), 160);
    EXPECT_EQ(Px(hot, 60, 12), Px(rest, 60, 12));
    // Bottom-right of the inner face (rows and columns up to 105 and 45) is at its light end.
    EXPECT_GT(qRed(Px(hot, 104, 44)), 200);
    EXPECT_LT(qRed(Px(rest, 104, 44)), 120);
}

TEST_F(LinkShapes, BrushTypeDecidesTheBackgroundRectangle)
{
    struct Case {
        UINT brush;
        bool background;
    } cases[] = {{0, false}, {1, true}, {2, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.brush);
        CHMINewButtonShape1 b;
        MakeButton(b, 100, 40, TRUE, RGB(0, 160, 0), c.brush);
        const std::string name = "ellipse_brush" + std::to_string(c.brush);
        const QImage img = Render(b, 140, 70, name.c_str());
        // A corner of the 40 x 40 outer square, outside the circle.
        if (c.background) {
            // The outer square covers 10 to 49. Both (11, 11) and (48, 48) are inside it but about
            // 26 pixels from the circle's centre, whose radius is near 20, so what shows there is
            // the background and not the face.
            EXPECT_EQ(Px(img, 11, 11), qRgb(0, 160, 0));
            EXPECT_EQ(Px(img, 48, 48), qRgb(0, 160, 0));
        } else {
            EXPECT_TRUE(IsWhite(Px(img, 11, 11)));
            EXPECT_TRUE(IsWhite(Px(img, 48, 48)));
        }
        // Never beyond the square.
        EXPECT_TRUE(IsWhite(Px(img, 52, 30)));
    }
}

// Nothing in the player calls it; it still draws the caption centred, bold, scaled.
TEST_F(LinkShapes, CaptionTextDrawsCentredInTheFontColour)
{
    CHMINewButtonShape1 b;
    MakeButton(b, 200, 100, FALSE, RGB(255, 255, 255), 0);
    b.SetObjectCaption("OK");
    b.SetFontColor(RGB(200, 0, 0));
    // The result is not used, but the call is needed: it sets the scale and the face rectangle
    // that DrawCaptionText works with. An undrawn button still has a scale of 1 and empty
    // rectangles.
    Render(b, 240, 130, "caption_face");  // the scale: 100 / 200
    // A new image holds the text alone, without the face from the drawing above.
    QImage img(240, 130, QImage::Format_ARGB32);
    img.fill(Qt::white);
    {
        CDC dc(&img);
        Graphics g(&dc);
        g.SetSmoothingMode(SmoothingModeHighQuality);
        EXPECT_TRUE(b.DrawCaptionText(&g, b.GetFaceRect()));
    }
    img.save(QString::fromStdString(OutputDir() + "/caption_text.png"));
    // Ink only in the 80 x 20 box around the face's centre (109, 59), in red and in its shade.
    int red = 0, dark = 0, outside = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QRgb c = Px(img, x, y);
            if (IsWhite(c))
                continue;
            // The face is 199 x 99 from (10, 10), so its centre is (10 + 99, 10 + 49) = (109, 59).
            // The limits allow 40 columns and 10 rows either side, plus one more at the right and
            // bottom.
            if (x < 69 || x > 150 || y < 49 || y > 70)
                ++outside;
            if (NearColor(c, qRgb(200, 0, 0), 30))
                ++red;
            // 39 is the 20 percent shade of 200, as ShadeColor gives it. The caption is drawn in
            // this colour as well as in the font colour.
            if (NearColor(c, qRgb(39, 0, 0), 20))
                ++dark;
        }
    EXPECT_EQ(outside, 0);
    EXPECT_GT(red, 0);
    EXPECT_GT(dark, 10);
}

// ---------------------------------------------------------------- shade and gradient

TEST(ButtonShade, TwentyPercentIsJustBelowAFifth)
{
    // Results are cut down, not rounded: 20 percent of 200 gives 39, of 255 gives 50, and of 10
    // gives 1. Alpha passes through, as with 128. Above 100 percent a channel stops at 255, so 200
    // at 200 percent becomes 255 while 100 becomes 200.
    struct Case {
        Color in;
        int percent;
        Color out;
    } cases[] = {
        {Color(255, 200, 100, 50), 20, Color(255, 39, 19, 9)},
        {Color(255, 255, 255, 255), 20, Color(255, 50, 50, 50)},
        {Color(128, 255, 0, 10), 20, Color(128, 50, 0, 1)},
        {Color(255, 200, 100, 50), 100, Color(255, 200, 100, 50)},
        {Color(255, 200, 100, 50), 0, Color(255, 0, 0, 0)},
        {Color(255, 200, 100, 50), 200, Color(255, 255, 200, 100)},
    };
    for (const Case& c : cases) {
        const Color got = CHMINewButtonShape1::ShadeColor(c.in, c.percent);
        // Stream bases persist, so the output goes back to decimal before the percentage is
        // printed.
        EXPECT_EQ(got.GetValue(), c.out.GetValue()) << std::hex << got.GetValue() << " for percent " << std::dec
                                                    << c.percent;
    }
}

TEST_F(LinkShapes, FaceRunsFromTheBackgroundToItsShadeAtFortyFiveDegrees)
{
    CHMINewButtonShape1 b;
    MakeButton(b, 100, 40, FALSE, RGB(200, 100, 50), 0);
    const QImage img = Render(b, 140, 70, "gradient_200_100_50");
    // The samples lie close to the ends, not on them. The face is 99 x 39, a run of 138; (14, 12)
    // is 6 steps in, so red is about 193 and within 12 of 200. At (104, 46), 130 steps in, it is
    // about 48 against 39.
    EXPECT_TRUE(NearColor(Px(img, 14, 12), qRgb(200, 100, 50), 12)) << std::hex << Px(img, 14, 12);
    EXPECT_TRUE(NearColor(Px(img, 104, 46), qRgb(39, 19, 9), 12)) << std::hex << Px(img, 104, 46);
    // The angle is not scaled to the rectangle: along a 45-degree line the colour stays.
    EXPECT_TRUE(NearColor(Px(img, 60, 20), Px(img, 50, 30), 3));
}

// ---------------------------------------------------------------- state menu

TEST(ButtonStateMenu, PickSetsTheFaceAndTheStateType)
{
    CHMINewButtonShape1 b;
    CStringArray items;
    // Fatal on failure, because the two entries are read by index right after.
    ASSERT_EQ(b.GetStateMenuItems(items), 2);
    EXPECT_EQ(items[0], "Ellipse");
    EXPECT_EQ(items[1], "Round Rectangle");
    EXPECT_EQ(b.GetStateTypeText(), "Round Rectangle");
    EXPECT_FALSE(b.IsElliptic());
    EXPECT_EQ(b.GetPointSize(), 16);
    EXPECT_EQ(b.GetPatternColor(), RGB(255, 255, 255));
    EXPECT_FALSE(b.IsMultiLine());
    EXPECT_EQ(b.GetType(), 7831u);

    struct Case {
        // Zero-based position in the menu. The cases run on one button, so each starts from the
        // state the one before it left.
        UINT index;
        BOOL picked;
        BOOL elliptic;
        const char* stateType;
    } cases[] = {
        {0, TRUE, TRUE, "Ellipse"},
        {1, TRUE, FALSE, "Round Rectangle"},
        {0, TRUE, TRUE, "Ellipse"},
        {2, FALSE, TRUE, "Ellipse"},  // no such entry: nothing changes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(b.PickStateMenuItem(c.index), c.picked);
        EXPECT_EQ(b.IsElliptic(), c.elliptic);
        EXPECT_EQ(b.GetStateTypeText(), c.stateType);
        // Starts as the opposite of the expected value, so a getter that reports success without
        // writing the value would be caught.
        BOOL prop = !c.elliptic;
        EXPECT_TRUE(b.GetPropBoolValue(prop, PID_BUTTON_ELLIPTIC));
        EXPECT_EQ(prop, c.elliptic);
    }
    // The designer's hook by index reaches the same change.
    static_cast<CQZDrawShape&>(b).DoSubMenuChange(1);
    EXPECT_FALSE(b.IsElliptic());
    EXPECT_EQ(b.GetStateTypeText(), "Round Rectangle");
}

TEST(ButtonStateMenu, PropertyIsDeclaredAfterTheLibrarysOwn)
{
    CHMINewButtonShape1 b;
    const QZPCustPropArray& props = b.GetCustPropArray();
    ASSERT_FALSE(props.empty());
    // Checks the position, not just the presence: the button's own property must come last in the
    // array.
    EXPECT_EQ(props.back().nID, PID_BUTTON_ELLIPTIC);
    // Set to TRUE first, so the FALSE below proves that the default was written.
    BOOL v = TRUE;
    EXPECT_TRUE(b.GetPropBoolValue(v, PID_BUTTON_ELLIPTIC));
    EXPECT_FALSE(v);
    CHMIHyLinkShape link;
    EXPECT_FALSE(link.FindProperty(PID_BUTTON_ELLIPTIC));
}

// ---------------------------------------------------------------- the link

namespace {
void MakeLink(CHMIHyLinkShape& l, BOOL bFlat)
{
    // The rectangle is 160 x 30 at (20, 20), and the coordinates in the link tests are worked out
    // from it. The black font is needed by TextPixels, which finds text by its darkness.
    l.Create(QZPRect(20, 20, 180, 50), "Pump room");
    l.SetFlat(bFlat);
    l.SetFontColor(RGB(0, 0, 0));
}

// Pixels of the text: dark, away from the frame lines and the arrow.
PixelSet TextPixels(const QImage& img)
{
    // One fixed window serves the resting and the hot drawing, so the text must stay inside it
    // when it moves by a pixel. Red and green must both be below 90, which leaves out the gold
    // fill and the arrow with its red of 217.
    PixelSet out;
    for (int y = 24; y < 47; ++y)
        for (int x = 50; x < 176; ++x)
            if (qRed(Px(img, x, y)) < 90 && qGreen(Px(img, x, y)) < 90)
                out.insert({x, y});
    return out;
}
}

TEST_F(LinkShapes, HotLinkShowsGoldAndTheArrowOnePixelLowerRight)
{
    CHMIHyLinkShape rest3d;
    MakeLink(rest3d, FALSE);
    const QImage imgRest3d = Render(rest3d, 200, 70, "link_3d_rest");
    // A 3D link shows its arrow at rest, so this image supplies the reference position; a flat
    // link at rest has none to offer.
    const PixelSet arrow = PixelsOf(imgRest3d, kArrow);
    ASSERT_FALSE(arrow.empty());
    // The shaft: box (25, 28)-(39, 42), line from (27, 35) to (37, 35).
    EXPECT_TRUE(arrow.count({30, 35}));
    // Either row is accepted at the tip, since the two-pixel shaft at y = 35 may cover row 34 or
    // 35 there.
    EXPECT_TRUE(arrow.count({38, 35}) || arrow.count({38, 34}));
    EXPECT_FALSE(arrow.count({20, 35}));

    struct Case {
        const char* name;
        BOOL flat, hot;
        bool arrowShown;  // at rest (3D) or moved by (1, 1) (hot)
    } cases[] = {
        {"link_flat_rest", TRUE, FALSE, false},
        {"link_flat_hot", TRUE, TRUE, true},
        {"link_3d_hot", FALSE, TRUE, true},
    };
    CHMIHyLinkShape restFlat;
    MakeLink(restFlat, TRUE);
    // The flat link's resting text is the reference for the 3D case too, so this also requires
    // both styles to place their text alike.
    const PixelSet textRest = TextPixels(Render(restFlat, 200, 70, "link_flat_rest_text"));
    // Without enough pixels the later comparisons could pass by comparing two empty sets.
    ASSERT_GT(textRest.size(), 20u);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CHMIHyLinkShape l;
        MakeLink(l, c.flat);
        l.SetHot(c.hot);
        const QImage img = Render(l, 200, 70, c.name);
        const PixelSet got = PixelsOf(img, kArrow);
        if (!c.arrowShown) {
            EXPECT_TRUE(got.empty());
            EXPECT_EQ(TextPixels(img), textRest);
            continue;
        }
        // The whole set has to match, so an arrow that changed shape, or was drawn at both the old
        // and the new position, would fail.
        EXPECT_EQ(got, Shifted(arrow, 1, 1));
        // The frame of the moved rectangle (21, 21)-(181, 51): black top and left, white
        // bottom and right; the gold gradient inside, light above the middle and deep below.
        EXPECT_EQ(Px(img, 100, 21), qRgb(0, 0, 0));
        EXPECT_EQ(Px(img, 21, 30), qRgb(0, 0, 0));
        EXPECT_EQ(Px(img, 180, 30), qRgb(255, 255, 255));
        EXPECT_EQ(Px(img, 100, 50), qRgb(255, 255, 255));
        // Column 178 is right of the text window and inside the frame, whose last column is 180,
        // so it shows the gradient alone. Row 22 is the first row below the top line.
        EXPECT_TRUE(NearColor(Px(img, 178, 22), qRgb(255, 250, 216), 3)) << std::hex << Px(img, 178, 22);
        const QRgb upper = Px(img, 178, 30), lower = Px(img, 178, 40);
        EXPECT_EQ(qRed(upper), 255);
        EXPECT_TRUE(qGreen(upper) >= 232 && qGreen(upper) <= 250) << std::hex << upper;
        EXPECT_TRUE(qGreen(lower) >= 215 && qGreen(lower) <= 228) << std::hex << lower;
        // (the library's ramps step down toward their end colour: the last rows may stay one step short)
        EXPECT_TRUE(NearColor(Px(img, 178, 49), qRgb(255, 228, 152), 5)) << std::hex << Px(img, 178, 49);
        // The text moved with the rectangle.
        EXPECT_EQ(TextPixels(img), Shifted(textRest, 1, 1));
    }
}

TEST_F(LinkShapes, PressingMakesTheLinkHotUntilReleaseOrLeaving)
{
    CHMIHyLinkShape l;
    MakeLink(l, TRUE);
    EXPECT_FALSE(l.IsHot());
    l.OnLButtonDown(0, CPoint(60, 30));
    EXPECT_TRUE(l.IsHot());
    // Leaving clears the hot state but not the press: the next move back inside makes the link hot
    // again without a new button press.
    l.OnMouseMove(0, CPoint(300, 30));
    EXPECT_FALSE(l.IsHot());
    l.OnMouseMove(0, CPoint(61, 31));
    EXPECT_TRUE(l.IsHot());
    // The release ends the press as well as the hot state, which the following move inside
    // confirms.
    l.OnLButtonUp(0, CPoint(61, 31));
    EXPECT_FALSE(l.IsHot());
    // Moving without the button pressed changes nothing.
    l.OnMouseMove(0, CPoint(61, 31));
    EXPECT_FALSE(l.IsHot());
}

TEST_F(LinkShapes, ALinkTheCanvasHighlightsIsHotAtRunTime)
{
    CExtDataModel model;
    // Created on the heap because it is handed to the model; the test does not delete it
    // afterwards.
    auto* l = new CHMIHyLinkShape;
    MakeLink(*l, TRUE);
    model.AddChildAtTail(l);
    CQZPCanvasCore canvas;
    canvas.SetCurrentModel(&model);
    EXPECT_FALSE(l->IsHot());
    // SetHot is not called in this test: the link has to learn its hot state from the canvas, and
    // lose it again when the highlight goes to null.
    canvas.Highlit(l);
    EXPECT_TRUE(l->IsHot());
    const QImage img = Render(*l, 200, 70, "link_highlit");
    EXPECT_EQ(Px(img, 100, 21), qRgb(0, 0, 0));
    EXPECT_FALSE(PixelsOf(img, kArrow).empty());
    canvas.Highlit(nullptr);
    EXPECT_FALSE(l->IsHot());
    // Separates the canvas from the model while both still exist.
    canvas.SetCurrentModel(nullptr);
}

// ---------------------------------------------------------------- SVG

TEST_F(LinkShapes, SvgOfALinkCarriesTheThreeArrowLines)
{
    CHMIHyLinkShape l;
    // A flat link at rest draws no arrow on screen, yet its SVG must carry one.
    MakeLink(l, TRUE);
    l.SetBrushType(1);
    l.SetBkColor(RGB(230, 230, 255));
    CString svg;
    l.ExportToSVG(svg);
    const std::string s = svg.GetString();
    // The arrow's box is (25, 28)-(39, 42), five pixels in from the link's left edge and centred
    // on y = 35. The shaft stops at x = 37, two short of the tip, and both head lines start at the
    // tip (39, 35).
    const char* lines[] = {
        "<line x1=\"27\" y1=\"35\" x2=\"37\" y2=\"35\" stroke=\"#d9680d\" stroke-width=\"2\"/>",
        "<line x1=\"39\" y1=\"35\" x2=\"32\" y2=\"28\" stroke=\"#d9680d\" stroke-width=\"2\"/>",
        "<line x1=\"39\" y1=\"35\" x2=\"32\" y2=\"42\" stroke=\"#d9680d\" stroke-width=\"2\"/>",
    };
    size_t at = 0;
    for (const char* line : lines) {
        const size_t p = s.find(line, at);
        EXPECT_NE(p, std::string::npos) << line << "\nin\n" << s;
        // Each search begins at the previous match, so the lines must appear in this order. After
        // a miss the position stays put, so the remaining lines are still looked for.
        at = p == std::string::npos ? at : p;
    }
    int count = 0;
    // Counts by prefix so that an extra line of another colour or width is noticed. A
    // linearGradient tag begins the same way and would be counted too.
    for (size_t p = s.find("<line"); p != std::string::npos; p = s.find("<line", p + 1))
        ++count;
    EXPECT_EQ(count, 3);

    // The screen's SVG document holds the link's lines and renders with the arrow in its colour.
    CExtDataModel model;
    // The page has the size of the image below, so one SVG unit is one pixel and the sampled
    // points need no conversion.
    model.SetPagePosition(QZPRect(0, 0, 200, 70));
    // The model gets a copy, which leaves the original to this test for the hidden case further
    // down.
    model.AddChildAtTail(l.Copy());
    const CString doc = model.GenerateSvgDocument();
    EXPECT_NE(std::string(doc.GetString()).find(lines[1]), std::string::npos);
    QSvgRenderer renderer(QByteArray(doc.GetString()));
    ASSERT_TRUE(renderer.isValid());
    QImage img(200, 70, QImage::Format_ARGB32);
    img.fill(Qt::white);
    {
        QPainter p(&img);
        renderer.render(&p, QRectF(0, 0, 200, 70));
    }
    img.save(QString::fromStdString(OutputDir() + "/link_svg.png"));
    // (32, 35) lies in the middle of the shaft. The tolerance allows for smoothing by the SVG
    // renderer.
    EXPECT_TRUE(NearColor(Px(img, 32, 35), kArrow, 10));
    EXPECT_TRUE(NearColor(Px(img, 100, 25), qRgb(230, 230, 255), 2));

    // A hidden link writes nothing, and the button has no arrow.
    l.SetVisible(FALSE);
    CString hidden;
    l.ExportToSVG(hidden);
    EXPECT_TRUE(hidden.IsEmpty()) << hidden.GetString();
    CHMINewButtonShape1 b;
    b.Create(QZPRect(20, 20, 180, 50), "Go");
    CString button;
    b.ExportToSVG(button);
    EXPECT_EQ(std::string(button.GetString()).find("<line"), std::string::npos);
}

// ---------------------------------------------------------------- GDI+ switch

namespace {
// A proxy that draws through GDI+ when switched on, and records the switch at every fill and
// text it is asked for.
class RecordingProxy : public CQZPVisualProxy {
public:
    BOOL GetGDIPlus() override { return m_bOn; }
    void Create(const int& bOn) override
    {
        m_bOn = bOn;
        // Counts calls, not changes, so switching to the state already in force would show up as
        // well.
        ++m_nSwitches;
    }
    void FillRect(CDC* pDC, QZPRect rc, COLORREF crFill, COLORREF crBack, UINT nFillType, CBrush* pBrush) override
    {
        // Recorded before the call is passed on, so the entry is the state in which the shape
        // asked for the fill.
        m_seen.push_back(m_bOn);
        CQZPVisualProxy::FillRect(pDC, rc, crFill, crBack, nFillType, pBrush);
    }
    void DrawTextA(CDC* pDC, const CString& strText, CRect rc, UINT nFormat) override
    {
        m_seen.push_back(m_bOn);
        CQZPVisualProxy::DrawTextA(pDC, strText, rc, nFormat);
    }
    BOOL m_bOn = TRUE;
    int m_nSwitches = 0;
    std::vector<BOOL> m_seen;
};
}

TEST_F(LinkShapes, DrawingSwitchesTheProxysGdiPlusOffAndBackOn)
{
    struct Case {
        BOOL on;
        // Calls to Create in a single drawing: one to switch off and one to switch back on. With
        // GDI+ already off, the drawing must not touch the switch.
        int switches;
    } cases[] = {{TRUE, 2}, {FALSE, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.on);
        auto* proxy = new RecordingProxy;
        proxy->m_bOn = c.on;
        QZSetVisualProxy(proxy);
        CHMIHyLinkShape l;
        MakeLink(l, TRUE);
        // A brush type other than 0 paints a background, which gives the proxy a fill to record.
        l.SetBrushType(1);
        Render(l, 200, 70, "link_recorded");
        CHMINewButtonShape1 b;
        MakeButton(b, 100, 40, FALSE, RGB(0, 0, 255), 1);
        b.SetObjectCaption("Go");
        Render(b, 140, 70, "button_recorded");
        EXPECT_EQ(proxy->m_bOn, c.on);
        // Two shapes were drawn, so with GDI+ on the total is 4. What the proxy recorded is read
        // before another proxy takes its place.
        EXPECT_EQ(proxy->m_nSwitches, 2 * c.switches);
        // An empty list would let the loop below pass without checking anything.
        ASSERT_FALSE(proxy->m_seen.empty());
        for (BOOL seen : proxy->m_seen)
            EXPECT_FALSE(seen);
        // Puts a plain proxy back, so the recording one does not stay in use for later cases and
        // tests.
        QZSetVisualProxy(new CQZPVisualProxy);
    }
}

// A drawing gives the device context back as it found it: the shape's own pen must not stay
// selected once the shape may be gone.
TEST_F(LinkShapes, DrawingLeavesTheDeviceContextAsItWas)
{
    CHMIHyLinkShape l;
    MakeLink(l, FALSE);
    // The font colours differ from the text colour set on the context below, and the link is hot,
    // so the drawing has something to change and to put back.
    l.SetFontColor(RGB(200, 0, 0));
    l.SetHot(TRUE);
    CHMINewButtonShape1 b;
    MakeButton(b, 100, 40, FALSE, RGB(0, 0, 255), 1);
    b.SetFontColor(RGB(0, 200, 0));
    b.SetObjectCaption("Go");
    CQZDrawShape* shapes[] = {&l, &b};
    for (CQZDrawShape* s : shapes) {
        QImage img(200, 70, QImage::Format_ARGB32);
        CDC dc(&img);
        // An unusual colour, here and for the text, so the checks cannot pass because of a default
        // value. The pen is compared by address: this very object must be selected again.
        CPen pen(PS_SOLID, 1, RGB(1, 2, 3));
        dc.SelectObject(&pen);
        dc.SetTextColor(RGB(4, 5, 6));
        dc.SetBkMode(OPAQUE);
        s->OnDraw(&dc);
        EXPECT_EQ(dc.GetCurrentPen(), &pen);
        EXPECT_EQ(dc.GetTextColor(), RGB(4, 5, 6));
        EXPECT_EQ(dc.GetBkMode(), OPAQUE);
    }
}

// ---------------------------------------------------------------- copies

TEST_F(LinkShapes, CopiesTakeTheLibraryDataButNotTheHotStateOrTheCache)
{
    CHMINewButtonShape1 b;
    MakeButton(b, 100, 40, FALSE, RGB(10, 20, 30), 1);
    b.SetObjectCaption("Start");
    b.PickStateMenuItem(0);
    b.SetHot(TRUE);
    // Fills the source's rectangles and scale. Otherwise the empty width and the scale of 1 in the
    // copy would prove nothing.
    Render(b, 140, 70, "copy_source");
    std::unique_ptr<CQZDrawShape> c(b.Copy());
    auto* copy = dynamic_cast<CHMINewButtonShape1*>(c.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_STREQ(copy->GetRuntimeClass()->m_lpszClassName, "CHMINewButtonShape1");
    EXPECT_FALSE(copy->IsHot());
    EXPECT_TRUE(copy->IsElliptic());
    EXPECT_EQ(copy->GetStateTypeText(), "Ellipse");
    EXPECT_EQ(copy->GetObjectCaption(), "Start");
    EXPECT_EQ(copy->GetOuterRect().Width, 0);
    EXPECT_FLOAT_EQ(copy->GetScale(), 1.0f);
    // Brings the source to the same resting state as the copy before their records are compared.
    b.SetHot(FALSE);
    EXPECT_EQ(Record(*copy), Record(b));

    CHMIHyLinkShape l;
    MakeLink(l, FALSE);
    std::unique_ptr<CQZDrawShape> lc(l.Copy());
    EXPECT_STREQ(lc->GetRuntimeClass()->m_lpszClassName, "CHMIHyLinkShape");
    EXPECT_EQ(Record(*lc), Record(l));
}

// ---------------------------------------------------------------- screen files

TEST_F(LinkShapes, ScreenFileCarriesBothClassesByName)
{
    CExtDataModel a;
    a.SetPagePosition(QZPRect(0, 0, 320, 200));
    auto* link = new CHMIHyLinkShape;
    MakeLink(*link, FALSE);
    link->SetEventType(1);
    link->SetEventString("boiler.yjg");
    link->SetObjectName("LinkBoiler");
    a.AddChildAtTail(link);
    auto* button = new CHMINewButtonShape1;
    MakeButton(*button, 100, 40, FALSE, RGB(0, 128, 0), 1);
    button->SetObjectCaption("Start");
    button->SetObjectName("StartButton");
    button->PickStateMenuItem(0);
    a.AddChildAtTail(button);

    const std::string p1 = Path("one.yjg"), p2 = Path("two.yjg");
    ASSERT_TRUE(a.SaveToFile(p1.c_str())) << a.GetLastError().GetString();
    const Bytes bytes = ReadFileBytes(p1);
    // The archive stores the runtime class name with an object, so both names can be found in the
    // raw bytes. Renaming either class would stop existing screen files from finding it.
    const std::string text(bytes.begin(), bytes.end());
    EXPECT_NE(text.find("CHMIHyLinkShape"), std::string::npos);
    EXPECT_NE(text.find("CHMINewButtonShape1"), std::string::npos);

    CExtDataModel b;
    ASSERT_TRUE(b.LoadFromFile(p1.c_str())) << b.GetLastError().GetString();
    // Fatal, because the two shapes are then fetched by index. They must come back in the order in
    // which they were added.
    ASSERT_EQ(b.GetCompsCount(), 2);
    auto* l2 = dynamic_cast<CHMIHyLinkShape*>(b.GetShapeAt(0));
    auto* b2 = dynamic_cast<CHMINewButtonShape1*>(b.GetShapeAt(1));
    ASSERT_NE(l2, nullptr);
    ASSERT_NE(b2, nullptr);
    EXPECT_EQ(l2->GetType(), 7764u);
    EXPECT_EQ(l2->GetObjectCaption(), "Pump room");
    EXPECT_EQ(l2->GetEventString(), "boiler.yjg");
    EXPECT_FALSE(l2->IsFlat());
    EXPECT_EQ(b2->GetType(), 7831u);
    EXPECT_EQ(b2->GetObjectName(), "StartButton");
    EXPECT_TRUE(b2->IsElliptic());
    EXPECT_EQ(b2->GetStateTypeText(), "Ellipse");
    EXPECT_EQ(b2->GetBkColor(), RGB(0, 128, 0));
    // Covers the stored fields that are not compared one by one above. The original pointers are
    // still usable because the first model keeps its shapes.
    EXPECT_EQ(Record(*l2), Record(*link));
    EXPECT_EQ(Record(*b2), Record(*button));

    ASSERT_TRUE(b.SaveToFile(p2.c_str()));
    // Saving the loaded screen must reproduce the file byte for byte, so a field lost, altered or
    // reordered on loading shows up even if no getter exposes it.
    EXPECT_EQ(ReadFileBytes(p2), bytes);
    // The temporary folder is removed after the test; this copy remains in the output folder.
    WriteFileBytes(OutputDir() + "/link_and_button.yjg", bytes);
}

// ---------------------------------------------------------------- single-shape files

namespace {
struct ShapeKind {
    const char* name;
    // Returns a new shape that the caller must delete; the tests put it straight into a
    // unique_ptr.
    CQZDrawShape* (*make)();
};

CQZDrawShape* MakeFilledLink()
{
    auto* l = new CHMIHyLinkShape;
    MakeLink(*l, FALSE);
    l->SetObjectName("L1");
    return l;
}

CQZDrawShape* MakeFilledButton()
{
    auto* b = new CHMINewButtonShape1;
    MakeButton(*b, 80, 30, FALSE, RGB(1, 2, 3), 1);
    b->SetObjectCaption("Stop");
    // Makes the button elliptic, which is not its default, so a file that dropped this setting
    // would open into a different record.
    b->PickStateMenuItem(0);
    return b;
}
}

class ShapeDocument : public LinkShapes, public ::testing::WithParamInterface<ShapeKind> {};

TEST_P(ShapeDocument, SavedShapeOpensIntoAFreshOne)
{
    std::unique_ptr<CQZDrawShape> src(GetParam().make());
    const std::string path = Path("shape.qzs");
    ASSERT_TRUE(src->SaveDocument(path.c_str()));
    // A single-shape file is exactly the shape's serialized record, with nothing before or after
    // it.
    EXPECT_EQ(ReadFileBytes(path), Record(*src));
    // Saving may leave just the shape's file behind, with no helper file beside it.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files).size(), 1);

    // The runtime class creates an object of the source's own type, so one test body serves both
    // kinds.
    std::unique_ptr<CQZDrawShape> dst(static_cast<CQZDrawShape*>(src->GetRuntimeClass()->CreateObject()));
    ASSERT_TRUE(dst->OpenDocument(path.c_str()));
    EXPECT_EQ(Record(*dst), Record(*src));

    // A folder that does not exist: no file, FALSE.
    EXPECT_FALSE(src->SaveDocument(Path("no/such/folder/shape.qzs").c_str()));
}

TEST_P(ShapeDocument, FailedOpenLeavesTheShapeUnchanged)
{
    std::unique_ptr<CQZDrawShape> src(GetParam().make());
    const std::string good = Path("good.qzs");
    ASSERT_TRUE(src->SaveDocument(good.c_str()));
    const Bytes full = ReadFileBytes(good);

    // Cuts the record in the middle, so reading starts normally and runs out of data partway, when
    // some fields may already have been read.
    const Bytes half(full.begin(), full.begin() + long(full.size() / 2));
    Bytes badVersion = full;
    const int future = 999;
    // Overwrites the first four bytes of the record, where the version stands, and leaves the rest
    // intact. The open must fail on the version alone.
    std::memcpy(badVersion.data(), &future, 4);
    struct Case {
        const char* name;
        const Bytes* content;  // null: no file at all
    } cases[] = {{"missing.qzs", nullptr}, {"empty.qzs", nullptr}, {"half.qzs", &half}, {"version.qzs", &badVersion}};
    const Bytes empty;
    // Tells the empty file from the missing one: a null pointer means that no file is written,
    // while this points to zero bytes.
    cases[1].content = &empty;

    std::unique_ptr<CQZDrawShape> target(static_cast<CQZDrawShape*>(src->GetRuntimeClass()->CreateObject()));
    // Gives the target contents that neither a fresh object nor the file has, so a failed open
    // that reset or partly filled it would change its record.
    target->Create(QZPRect(1, 2, 3, 4), "unchanged");
    const Bytes before = Record(*target);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = Path(c.name);
        if (c.content)
            WriteFileBytes(path, *c.content);
        // The same target goes through the cases in turn, so each failure must leave it as it was
        // at the start.
        EXPECT_FALSE(target->OpenDocument(path.c_str()));
        EXPECT_EQ(Record(*target), before);
    }
}

// The names become test name suffixes, so a failure tells which shape kind it concerns.
INSTANTIATE_TEST_SUITE_P(Kinds, ShapeDocument,
                         ::testing::Values(ShapeKind{"Link", &MakeFilledLink}, ShapeKind{"Button", &MakeFilledButton}),
                         [](const auto& info) { return std::string(info.param.name); });
