// Text, bitmaps, tab order and ports through the proxy.
#include "Support.h"

#include "ExtSource/GdiPlusWideString.h"
#include "korvane/QZBitmap.h"
#include "korvane/QZGlobal.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

using namespace proxytest;

namespace {

// A negative height asks GDI for a character height instead of a cell height. The orientation is
// in tenths of a degree and also goes into the escapement, because GDI's compatible mode expects
// the two to agree.
std::unique_ptr<CFont> MakeFont(LONG height, LONG weight = 400, LONG orientation = 0, const char* face = "Arial",
                                BYTE quality = DEFAULT_QUALITY)
{
    LOGFONT lf;
    lf.lfQuality = quality;
    lf.lfHeight = height;
    lf.lfWeight = weight;
    lf.lfOrientation = orientation;
    lf.lfEscapement = orientation;
    std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    auto f = std::make_unique<CFont>();
    f->CreateFontIndirect(&lf);
    return f;
}

// The name labels failures and also becomes part of the PNG's file name, so it has to be unique
// within the suite.
struct AlignCase {
    const char* name;
    UINT format;
    int hAlign;  // 0 left, 1 centre, 2 right
    int vAlign;  // 0 top, 1 centre
};

class TextAlign : public ::testing::TestWithParam<AlignCase> {};

TEST_P(TextAlign, DrawTextFlagsPlaceTheTextInItsRectangle)
{
    const AlignCase& c = GetParam();
    auto proxy = MakeProxy();
    Canvas canvas;
    auto font = MakeFont(-20);
    canvas.dc->SelectObject(font.get());
    canvas.dc->SetTextColor(RGB(0, 0, 0));
    // The centre is (100, 100), from (20 + 180) / 2 and (40 + 160) / 2. The centring checks below
    // rely on it.
    const CRect rc(20, 40, 180, 160);
    proxy->DrawTextA(canvas.dc.get(), "Tank 12", rc, c.format);
    // Saving ends the painting, which has to happen before the pixels are measured.
    canvas.Save(std::string("text_") + c.name);
    // The whole canvas is searched, not just the rectangle, so that text placed outside it is
    // noticed by the containment check.
    const QRect ink = InkBox(canvas.img, QRect(0, 0, 200, 200));
    ASSERT_FALSE(ink.isNull());
    EXPECT_GT(ink.width(), ink.height()) << "the text runs horizontally";
    // CRect excludes its right and bottom edges. Built from width and height, the QRect covers x
    // 20 to 179 and y 40 to 159, the same pixels.
    EXPECT_TRUE(QRect(rc.left, rc.top, rc.Width(), rc.Height()).contains(ink)) << c.name;
    const int cx = (ink.left() + ink.right()) / 2, cy = (ink.top() + ink.bottom()) / 2;
    switch (c.hAlign) {
    case 0: EXPECT_LT(ink.left() - rc.left, 6) << c.name; break;
    case 1: EXPECT_NEAR(cx, 100, 4) << c.name; break;
    case 2: EXPECT_LT(rc.right - ink.right(), 6) << c.name; break;
    }
    if (c.vAlign == 0)
        EXPECT_LT(ink.top() - rc.top, 10) << c.name;
    else
        EXPECT_NEAR(cy, 100, 4) << c.name;
}

// Two rows expect something other than Win32's DrawText: DT_VCENTER centres without DT_SINGLELINE,
// and DT_BOTTOM leaves the text at the top even with it.
INSTANTIATE_TEST_SUITE_P(Flags, TextAlign,
                         ::testing::Values(AlignCase{"top_left", DT_SINGLELINE, 0, 0},
                                           AlignCase{"centred", DT_CENTER | DT_VCENTER, 1, 1},
                                           AlignCase{"right_top", DT_RIGHT, 2, 0},
                                           AlignCase{"bottom_stays_top", DT_BOTTOM | DT_SINGLELINE, 0, 0},
                                           AlignCase{"centre_single_line", DT_CENTER | DT_VCENTER | DT_SINGLELINE, 1, 1}));

// Orientations are in tenths of a degree, so 900 is a quarter turn and 455 is 45.5 degrees.
struct RotationCase {
    LONG orientation;
    bool tall;  // the ink box is taller than wide
    bool risesRight;  // text at -45 degrees: the right end lies higher
};

class TextRotation : public ::testing::TestWithParam<RotationCase> {};

TEST_P(TextRotation, OrientationTurnsTheTextAboutItsOrigin)
{
    const RotationCase& c = GetParam();
    auto proxy = MakeProxy();
    Canvas canvas;
    auto font = MakeFont(-18, 400, c.orientation);
    canvas.dc->SelectObject(font.get());
    // Starting at the middle of the canvas leaves 100 pixels in each direction for the turned
    // text.
    proxy->DoDrawTextOut(canvas.dc.get(), CPoint(100, 100), "MMMMMMM", 7);
    canvas.Save("text_orientation_" + std::to_string(c.orientation));
    const QRect ink = InkBox(canvas.img, QRect(0, 0, 200, 200));
    ASSERT_FALSE(ink.isNull());
    // Seven wide letters make the direction clear at 0 and 90 degrees. Near 45 degrees the box is
    // almost square, so those rows also look at where the ink lies.
    EXPECT_EQ(ink.height() > ink.width(), c.tall) << c.orientation;
    if (c.risesRight) {
        // Counter-clockwise on the screen: the text climbs from its origin to the upper right.
        EXPECT_GE(ink.left(), 95);
        // The origin is at y 100, so the text has to climb more than 40 pixels. Text turned the
        // other way would run downwards and fail.
        EXPECT_LT(ink.top(), 60);
    }
}

INSTANTIATE_TEST_SUITE_P(Angles, TextRotation,
                         ::testing::Values(RotationCase{0, false, false}, RotationCase{900, true, false},
                                           RotationCase{450, false, true}, RotationCase{455, false, true}));

TEST(Text, TextColourAlphaAndCount)
{
    struct Row {
        BYTE alpha;
        int count;
        double widthRatio;  // to the whole text's
        int darkest;        // lowest green channel in the text
    };
    int fullWidth = 0;
    // The first row has to draw the whole text at full alpha, because its width is the measure for
    // the others. A count of -1 means the whole string, and 99 is cut to the six letters present.
    // At alpha 128, red over white leaves green at 255 - 128 = 127.
    const Row rows[] = {{255, 6, 1.0, 0}, {255, 3, 0.5, 0}, {255, -1, 1.0, 0}, {255, 99, 1.0, 0}, {128, 6, 1.0, 127}};
    for (const Row& r : rows) {
        auto proxy = MakeProxy(r.alpha);
        Canvas canvas;
        auto font = MakeFont(-24, 700);
        canvas.dc->SelectObject(font.get());
        canvas.dc->SetTextColor(RGB(255, 0, 0));
        proxy->DoDrawTextOut(canvas.dc.get(), CPoint(10, 80), "HHHHHH", r.count);
        canvas.Save("text_count" + std::to_string(r.count) + "_alpha" + std::to_string(r.alpha));
        // The threshold of 250 instead of the default 200 takes in the faint smoothed edges, so
        // the widths compare well.
        const QRect ink = InkBox(canvas.img, QRect(0, 0, 200, 200), 250);
        ASSERT_FALSE(ink.isNull());
        if (!fullWidth)
            fullWidth = ink.width();
        EXPECT_NEAR(double(ink.width()) / fullWidth, r.widthRatio, 0.1) << "count " << r.count;
        // Red text on white keeps the red channel near 255 everywhere, so only green (and blue)
        // shows how strongly the text covers. The lowest green belongs to a fully covered pixel.
        int darkest = 255;
        for (int y = ink.top(); y <= ink.bottom(); ++y)
            for (int x = ink.left(); x <= ink.right(); ++x) {
                const QColor c = canvas.At(x, y);
                EXPECT_GE(c.red(), 250) << "red text";
                darkest = std::min(darkest, c.green());
            }
        EXPECT_NEAR(darkest, r.darkest, 3) << "alpha " << int(r.alpha);
    }
}

TEST(Text, BoldAndNormalFontsOfOneFaceDrawDifferently)
{
    // Weight 700 and 400 of one face must not share a cached GDI+ font.
    int ink[2];
    // Bold is drawn first. If the normal weight then got the bold font from a cache, both counts
    // would be equal and the comparison at the end would fail.
    for (int i = 0; i < 2; ++i) {
        auto proxy = MakeProxy();
        Canvas canvas;
        auto font = MakeFont(-24, i == 0 ? 700 : 400);
        canvas.dc->SelectObject(font.get());
        proxy->DrawTextA(canvas.dc.get(), "WWWW", CRect(10, 10, 190, 190), DT_SINGLELINE);
        canvas.Save(i == 0 ? "text_weight700" : "text_weight400");
        ink[i] = InkCount(canvas.img, QRect(0, 0, 200, 200), 128);
    }
    // Bold needs over a fifth more ink: with 1000 normal pixels, more than 1200.
    EXPECT_GT(ink[0], ink[1] * 6 / 5);
}

TEST(Text, TheSwitchDecidesTextOut)
{
    auto proxy = MakeProxy();
    // With GDI+ off, TextOut goes to GDI unless the library keeps text on GDI+.
    struct Row {
        BOOL textGdiPlus;
        bool smoothed;
    };
    for (const Row r : {Row{FALSE, false}, Row{TRUE, true}}) {
        // MakeProxy switched GDI+ on; this turns it off again for the proxy, so that only the text
        // flag differs between the passes.
        proxy->Create(FALSE);
        gfxData.m_bTextGDIPlus = r.textGdiPlus;
        Canvas canvas;
        // The font asks for no smoothing, so the GDI route leaves only pure text and background
        // pixels. Any in-between shade therefore shows that GDI+ drew the text.
        auto font = MakeFont(-24, 400, 0, "Arial", NONANTIALIASED_QUALITY);
        canvas.dc->SelectObject(font.get());
        canvas.dc->SetBkMode(TRANSPARENT);
        proxy->DoDrawTextOut(canvas.dc.get(), CPoint(10, 10), "Wave", 4);
        canvas.Finish();
        // The flag is process-wide, so it is put back before anything is checked and later tests
        // see it off.
        gfxData.m_bTextGDIPlus = FALSE;
        int grey = 0;
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 120; ++x) {
                const QColor c = canvas.At(x, y);
                grey += c != QColor(Qt::black) && c != QColor(Qt::white);
            }
        EXPECT_EQ(grey > 0, r.smoothed) << "text GDI+ flag " << r.textGdiPlus;
    }
}

TEST(Text, WideStringConversionAndOperations)
{
    CGdiPlusWideString s("Pump 3", -1);
    EXPECT_EQ(s.GetLength(), 6);
    EXPECT_EQ(s.GetBuffer()[0], u'P');
    // The buffer ends in a zero character directly after the six counted ones.
    EXPECT_EQ(s.GetBuffer()[6], 0);
    EXPECT_EQ(CGdiPlusWideString("Pump 3", 4).GetLength(), 4);
    // A count beyond the end of the string is cut to its real length, and a null string gives an
    // empty result.
    EXPECT_EQ(CGdiPlusWideString("ab", 10).GetLength(), 2);
    EXPECT_EQ(CGdiPlusWideString(static_cast<const char*>(nullptr), -1).GetLength(), 0);
    EXPECT_TRUE(s.Mid(5) == CGdiPlusWideString("3", -1));
    // Mid also cuts its count: from index 2 only four characters are left of the 100 asked for.
    EXPECT_TRUE(s.Mid(2, 100) == CGdiPlusWideString("mp 3", -1));
    // Indexes below zero and at the length answer 0 instead of reading outside the text.
    EXPECT_EQ(s.GetAt(-1), 0);
    EXPECT_EQ(s.GetAt(6), 0);
    EXPECT_TRUE((CGdiPlusWideString("ab", -1) + CGdiPlusWideString("cd", -1)) == CGdiPlusWideString("abcd", -1));
    EXPECT_TRUE(CGdiPlusWideString("ab", -1) != CGdiPlusWideString("ac", -1));
}

// -------------------------------------------------------------------------------- bitmaps

// 40 x 20: left half the key colour (10, 20, 30), right half red; one pixel each just inside
// and just outside the key range.
QImage KeyPicture()
{
    QImage img(40, 20, QImage::Format_RGB32);
    img.fill(qRgb(255, 0, 0));
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            img.setPixel(x, y, qRgb(10, 20, 30));
    // Against the key (10, 20, 30), the first pixel is one lower in each channel and the second
    // one higher. The third is two higher in red alone, so one channel out of range has to be
    // enough to keep a pixel.
    img.setPixel(5, 5, qRgb(9, 19, 29));
    img.setPixel(6, 5, qRgb(11, 21, 31));
    img.setPixel(7, 5, qRgb(12, 20, 30));
    return img;
}

TEST(Bitmaps, ColourKeyRangeIsTheKeyPlusMinusOne)
{
    auto proxy = MakeProxy();
    CQZBitmap bmp;
    bmp.SetImage(KeyPicture());
    ASSERT_FALSE(bmp.HasAlpha());
    Canvas canvas(200, 200, qRgb(255, 255, 255));
    // Drawn 1:1 at (20, 20).
    proxy->DoDrawBitmap(canvas.dc.get(), &bmp, CRect(20, 20, 60, 40), 0, 0, 40, 20, 1, RGB(10, 20, 30), 0);
    canvas.Save("bitmap_color_key");
    // Subtract 20 to get the picture's pixel: (30, 30) is (10, 10) in the key half, (25, 25) to
    // (27, 25) are the three special pixels, and (50, 30) is (30, 10) in the red half.
    EXPECT_EQ(canvas.At(30, 30), QColor(Qt::white)) << "key colour transparent";
    EXPECT_EQ(canvas.At(25, 25), QColor(Qt::white)) << "(9, 19, 29) inside the range";
    EXPECT_EQ(canvas.At(26, 25), QColor(Qt::white)) << "(11, 21, 31) inside the range";
    EXPECT_EQ(canvas.At(27, 25), QColor(12, 20, 30)) << "(12, 20, 30) outside";
    EXPECT_EQ(canvas.At(50, 30), QColor(255, 0, 0));
}

TEST(Bitmaps, KeyRangeIsClampedAtTheChannelLimits)
{
    auto proxy = MakeProxy();
    // For the key (0, 0, 255) the clamped range is 0 to 1 in red and green and 254 to 255 in blue.
    // The first two pixels lie inside it; the third has red 2 and the fourth blue 253. Without
    // clamping, 0 - 1 or 255 + 1 could wrap in a byte and the key itself would no longer match.
    QImage img(4, 1, QImage::Format_RGB32);
    img.setPixel(0, 0, qRgb(0, 0, 255));
    img.setPixel(1, 0, qRgb(1, 1, 254));
    img.setPixel(2, 0, qRgb(2, 0, 255));
    img.setPixel(3, 0, qRgb(0, 0, 253));
    CQZBitmap bmp;
    bmp.SetImage(img);
    // Four source pixels over 40 make blocks 10 wide, so x = 5, 15, 25 and 35 sample the block
    // centres, away from blended borders.
    Canvas canvas(40, 10, qRgb(255, 255, 255));
    proxy->DoDrawBitmap(canvas.dc.get(), &bmp, CRect(0, 0, 40, 10), 0, 0, 4, 1, 1, RGB(0, 0, 255), 0);
    canvas.Finish();
    EXPECT_EQ(canvas.At(5, 5), QColor(Qt::white));
    EXPECT_EQ(canvas.At(15, 5), QColor(Qt::white));
    EXPECT_NE(canvas.At(25, 5), QColor(Qt::white));
    EXPECT_NE(canvas.At(35, 5), QColor(Qt::white));
}

TEST(Bitmaps, KeyedFormIsMadeOncePerColourAndDroppedWithThePicture)
{
    auto proxy = MakeProxy();
    CQZBitmap bmp;
    bmp.SetImage(KeyPicture());
    // Each call draws on a new white canvas, so two results can be compared pixel by pixel and
    // nothing shows through from an earlier draw.
    auto draw = [&](COLORREF key) {
        Canvas canvas(60, 40, qRgb(255, 255, 255));
        proxy->DoDrawBitmap(canvas.dc.get(), &bmp, CRect(10, 10, 50, 30), 0, 0, 40, 20, 1, key, 0);
        canvas.Finish();
        return canvas.img;
    };
    const QImage first = draw(RGB(10, 20, 30));
    EXPECT_EQ(bmp.GetDrawFormCount(), 1u);
    EXPECT_EQ(draw(RGB(10, 20, 30)), first) << "the kept form draws the same pixels";
    EXPECT_EQ(bmp.GetDrawFormCount(), 1u) << "no second conversion for the same colour";
    const QImage red = draw(RGB(255, 0, 0));
    EXPECT_EQ(bmp.GetDrawFormCount(), 2u);
    // With the picture at (10, 10), the canvas pixel (45, 20) is (35, 10) in the red half and (15,
    // 20) is (5, 10) in the former key half.
    EXPECT_EQ(QColor(red.pixel(45, 20)), QColor(Qt::white)) << "red keyed out";
    EXPECT_EQ(QColor(red.pixel(15, 20)), QColor(10, 20, 30));

    // A new picture must not be drawn from the old one's forms
    QImage blue(40, 20, QImage::Format_RGB32);
    blue.fill(qRgb(0, 0, 255));
    bmp.SetImage(blue);
    EXPECT_EQ(bmp.GetDrawFormCount(), 0u);
    // This draw uses the first key again, so a leftover form would show up as white instead of
    // blue. It also makes a form for the new picture, which gives the stretch below something to
    // drop.
    EXPECT_EQ(QColor(draw(RGB(10, 20, 30)).pixel(15, 20)), QColor(0, 0, 255));
    ASSERT_TRUE(bmp.Stretch(20, 10));
    EXPECT_EQ(bmp.GetDrawFormCount(), 0u) << "a stretch changes the picture";
}

TEST(Bitmaps, ProxyAlphaScalesThePicture)
{
    auto proxy = MakeProxy(128);
    CQZBitmap bmp;
    bmp.SetImage(KeyPicture());
    Canvas canvas;
    proxy->DoDrawBitmap(canvas.dc.get(), &bmp, CRect(20, 20, 180, 100), 0, 0, 40, 20, 0, 0, 0);
    canvas.Save("bitmap_alpha128");
    // The picture is scaled by four, so x = 150 is source column (150 - 20) / 4 = 32, in the red
    // half. At alpha 128, green and blue are 255 - 128 = 127 over white.
    EXPECT_LE(Diff(canvas.At(150, 60), QColor(255, 127, 127)), 2);
}

// The angle is in tenths of a degree. The points are canvas positions that have to show the
// picture or the bare background.
struct RotateCase {
    int angle10;
    std::vector<CPoint> red, white;
};

class BitmapRotation : public ::testing::TestWithParam<RotateCase> {};

TEST_P(BitmapRotation, RotatedPicturesKeepTheirSourceSizeUnrotatedOnesStretch)
{
    const RotateCase& c = GetParam();
    auto proxy = MakeProxy();
    QImage img(40, 20, QImage::Format_RGB32);
    img.fill(qRgb(255, 0, 0));
    CQZBitmap bmp;
    bmp.SetImage(img);
    Canvas canvas;
    proxy->DoDrawBitmap(canvas.dc.get(), &bmp, CRect(50, 50, 150, 150), 0, 0, 40, 20, 0, 0, c.angle10);
    canvas.Save("bitmap_rotate_" + std::to_string(c.angle10));
    // At a quarter turn the picture covers x 90 to 110 and y 80 to 120. So (100, 85) is red, while
    // (115, 100) and (85, 100), which an unturned 40 x 20 picture about the same centre would
    // cover, stay white. A full turn of 3600 counts as unrotated and stretches.
    for (CPoint p : c.red)
        EXPECT_LE(Diff(canvas.At(p.x, p.y), QColor(255, 0, 0)), 10) << c.angle10 << " (" << p.x << ", " << p.y << ")";
    for (CPoint p : c.white)
        EXPECT_LE(Diff(canvas.At(p.x, p.y), QColor(Qt::white)), 10) << c.angle10 << " (" << p.x << ", " << p.y << ")";
}

// Unrotated: stretched over (50, 50) - (150, 150). Turned by 90 or 270: 20 wide and 40 tall
// about (100, 100).
INSTANTIATE_TEST_SUITE_P(Angles, BitmapRotation,
                         ::testing::Values(RotateCase{0, {{55, 55}, {145, 145}}, {}},
                                           RotateCase{3600, {{55, 55}, {145, 145}}, {}},
                                           RotateCase{-900, {{100, 85}, {100, 115}}, {{85, 100}, {55, 55}}},
                                           RotateCase{900, {{100, 85}}, {{115, 100}}},
                                           RotateCase{450, {{100, 100}}, {{55, 55}, {145, 55}}}));

TEST(Bitmaps, OwnAlphaUnrotatedBlendsWithoutTheProxyAlphaRotatedUsesTheCornerKey)
{
    // Opaque red picture with a transparent hole and a blue top-left pixel.
    QImage img(20, 20, QImage::Format_ARGB32);
    img.fill(qRgba(255, 0, 0, 255));
    img.setPixel(0, 0, qRgba(0, 0, 255, 255));
    for (int y = 8; y < 12; ++y)
        for (int x = 8; x < 12; ++x)
            img.setPixel(x, y, qRgba(0, 0, 0, 0));
    CQZBitmap bmp;
    bmp.SetImage(img);
    ASSERT_TRUE(bmp.HasAlpha());
    // The glyph context is a static pointer shared by all proxies. It is redirected to a local one
    // and put back at the end; in between only EXPECT checks are used, because a failing ASSERT
    // would leave the test with the pointer still aimed at a dead object.
    CDC glyphs;
    ASSERT_TRUE(glyphs.CreateCompatibleDC(nullptr));
    CDC* saved = CQZPVisualProxy::pDCGlyphs;
    CQZPVisualProxy::pDCGlyphs = &glyphs;
    {
        auto proxy = MakeProxy(128);
        Canvas canvas;
        proxy->DoDrawBitmap(canvas.dc.get(), &bmp, CRect(0, 0, 100, 100), 0, 0, 20, 20, 0, 0, 0);
        canvas.Save("bitmap_own_alpha");
        // Scaled by five, (70, 70) is source pixel (14, 14) in the red part, (50, 50) is (10, 10)
        // in the hole, and (2, 2) is the blue corner pixel.
        EXPECT_LE(Diff(canvas.At(70, 70), QColor(255, 0, 0)), 2) << "the proxy's alpha does not apply";
        EXPECT_LE(Diff(canvas.At(50, 50), QColor(Qt::white)), 2) << "the picture's own alpha does";
        EXPECT_LE(Diff(canvas.At(2, 2), QColor(0, 0, 255)), 2) << "no colour key when blending";
    }
    {
        auto proxy = MakeProxy();
        Canvas canvas;
        proxy->DoDrawBitmap(canvas.dc.get(), &bmp, CRect(50, 50, 150, 150), 0, 0, 20, 20, 0, 0, 100);
        canvas.Save("bitmap_own_alpha_rotated");
        // An angle of 100 is 10 degrees. The picture keeps its 20 x 20 size about (100, 100), so
        // this point lies inside it but clear of the hole, which spans about 98 to 102.
        EXPECT_LE(Diff(canvas.At(95, 95), QColor(255, 0, 0)), 10);
    }
    CQZPVisualProxy::pDCGlyphs = saved;
}

TEST(Bitmaps, NormalizeTenthDegrees)
{
    // Results lie from 0 up to but not including 3600: -900 + 3600 = 2700, 7250 - 7200 = 50 and
    // -7250 + 10800 = 3550, while 3600 itself becomes 0.
    const double rows[][2] = {{0, 0}, {-900, 2700}, {3600, 0}, {7250, 50}, {-7250, 3550}, {3599, 3599}};
    for (const auto& r : rows)
        EXPECT_DOUBLE_EQ(CQZPGDIPlusProxy::NormalizeTenthDegrees(r[0]), r[1]) << r[0];
}

TEST(TabOrder, BadgeIsFilledWithItsTextCentredAndPortsAreNotDrawn)
{
    auto proxy = MakeProxy();
    proxy->Create(FALSE);
    Canvas canvas;
    auto font = MakeFont(-14, 700);
    canvas.dc->SelectObject(font.get());
    canvas.dc->SetTextColor(RGB(255, 255, 255));
    canvas.dc->SetBkMode(TRANSPARENT);
    proxy->DoDrawTabOrder(canvas.dc.get(), CRect(60, 80, 140, 120), RGB(0, 0, 160), "12");
    // A deep copy is needed as the reference, because the canvas image can still be painted on by
    // the port calls that follow.
    const QImage before = canvas.img.copy();
    proxy->DoDrawCustomPort(canvas.dc.get(), CPoint(30, 30), 10, 10, RGB(0, 0, 0), RGB(255, 0, 0), 0, 0);
    proxy->DoDrawCustomTrackPort(canvas.dc.get(), CPoint(30, 30), 10, 10);
    canvas.Save("tab_order");
    EXPECT_EQ(canvas.img, before) << "custom ports leave the device context untouched";
    EXPECT_EQ(canvas.At(62, 82), QColor(0, 0, 160));
    // The badge colour has no red and the text is white, so a red channel above 128 picks out the
    // letters. Their box has to be centred on (100, 100), the middle of the badge.
    QRect text;
    for (int y = 80; y < 120; ++y)
        for (int x = 60; x < 140; ++x)
            if (canvas.At(x, y).red() > 128)
                text = text.united(QRect(x, y, 1, 1));
    ASSERT_FALSE(text.isNull());
    EXPECT_NEAR((text.left() + text.right()) / 2, 100, 3);
    EXPECT_NEAR((text.top() + text.bottom()) / 2, 100, 3);
}

}  // namespace
