// Device-independent bitmaps: reading them in, drawing them, reading bitmaps back out.
#include "Support.h"

#include "platform/gdiplus/GdiBitmaps.h"
#include "platform/gdiplus/SysColors.h"

#include <vector>

using namespace gdiplus_test;

namespace {

// A 3 x 2 bottom-up 24-bit DIB: the bottom row red, green, blue; the top row white, black, grey.
struct Dib {
    Dib()
    {
        info.bmiHeader.biWidth = 3;
        info.bmiHeader.biHeight = 2;
        info.bmiHeader.biBitCount = 24;
        const BYTE rows[2][12] = {{0, 0, 255, 0, 255, 0, 255, 0, 0, 0, 0, 0},              // bottom: BGR triples
                                  {255, 255, 255, 0, 0, 0, 128, 128, 128, 0, 0, 0}};       // top
        bits.assign(&rows[0][0], &rows[0][0] + 24);
    }
    BITMAPINFO info{};
    std::vector<BYTE> bits;
};

}  // namespace

TEST(GdiBitmaps, BottomUpRowsAndThePaletteOfOneBitImages)
{
    Dib d;
    CBitmap bm;
    ASSERT_TRUE(bm.CreateFromDIB(&d.info, d.bits.data()));
    const QImage& img = *bm.Image();
    EXPECT_EQ(img.pixel(0, 1), qRgb(255, 0, 0));  // the first row in memory is the bottom one
    EXPECT_EQ(img.pixel(2, 1), qRgb(0, 0, 255));
    EXPECT_EQ(img.pixel(0, 0), qRgb(255, 255, 255));
    EXPECT_EQ(img.pixel(2, 0), qRgb(128, 128, 128));

    // 1 bit per pixel through the palette, top-down
    BITMAPINFO mono{};
    mono.bmiHeader.biWidth = 10;
    mono.bmiHeader.biHeight = -1;
    mono.bmiHeader.biBitCount = 1;
    mono.bmiColors[0] = RGBQUAD{0, 0, 255, 0};  // red
    mono.bmiColors[1] = RGBQUAD{255, 0, 0, 0};  // blue
    const BYTE row[4] = {0xA0, 0x40, 0, 0};      // pixels 0, 2 and 9 set
    CBitmap m;
    ASSERT_TRUE(m.CreateFromDIB(&mono, row));
    EXPECT_EQ(m.Image()->pixel(0, 0), qRgb(0, 0, 255));
    EXPECT_EQ(m.Image()->pixel(1, 0), qRgb(255, 0, 0));
    EXPECT_EQ(m.Image()->pixel(9, 0), qRgb(0, 0, 255));

    // Headers that cannot be read are refused.
    BITMAPINFO bad = d.info;
    bad.bmiHeader.biBitCount = 16;
    CBitmap b1;
    EXPECT_FALSE(b1.CreateFromDIB(&bad, d.bits.data()));
    bad = d.info;
    bad.bmiHeader.biWidth = 0;
    EXPECT_FALSE(b1.CreateFromDIB(&bad, d.bits.data()));
    bad = d.info;
    bad.bmiHeader.biCompression = 1;  // run-length coded
    EXPECT_FALSE(b1.CreateFromDIB(&bad, d.bits.data()));
}

TEST(GdiBitmaps, GetDIBitsReadsWhatCreateFromDIBRead)
{
    Dib d;
    CBitmap bm;
    ASSERT_TRUE(bm.CreateFromDIB(&d.info, d.bits.data()));
    BITMAPINFO q{};
    ASSERT_EQ(GetDIBits(nullptr, bm, 0, 0, nullptr, &q, DIB_RGB_COLORS), 2);
    EXPECT_EQ(q.bmiHeader.biWidth, 3);
    EXPECT_EQ(q.bmiHeader.biBitCount, 32);
    q.bmiHeader.biBitCount = 24;
    std::vector<BYTE> out(24, 0xEE);
    ASSERT_EQ(GetDIBits(nullptr, bm, 0, 2, out.data(), &q, DIB_RGB_COLORS), 2);
    for (size_t i = 0; i < 9; ++i) {
        EXPECT_EQ(out[i], d.bits[i]) << i;
        EXPECT_EQ(out[12 + i], d.bits[12 + i]) << i;
    }
    q.bmiHeader.biBitCount = 8;  // not a depth we write
    EXPECT_EQ(GetDIBits(nullptr, bm, 0, 2, out.data(), &q, DIB_RGB_COLORS), 0);
}

TEST(GdiBitmaps, StretchDIBitsTakesBottomUpSourceRectangles)
{
    Dib d;
    QImage img = WhiteImage(6, 6);
    CDC dc(&img);
    // The bottom row of the DIB is its source row 0.
    ASSERT_EQ(StretchDIBits(&dc, 0, 0, 6, 2, 0, 0, 3, 1, d.bits.data(), &d.info, DIB_RGB_COLORS, SRCCOPY), 1);
    EXPECT_TRUE(IsRed(img.pixel(0, 0)));
    EXPECT_TRUE(IsBlue(img.pixel(5, 1)));
    EXPECT_TRUE(IsWhite(img.pixel(0, 2)));
    // SRCAND of the top row: white keeps, black clears.
    ASSERT_EQ(StretchDIBits(&dc, 0, 0, 6, 2, 0, 1, 3, 1, d.bits.data(), &d.info, DIB_RGB_COLORS, SRCAND), 1);
    EXPECT_TRUE(IsRed(img.pixel(0, 0)));
    EXPECT_TRUE(IsBlack(img.pixel(2, 0)));
}

TEST(GdiBitmaps, BareHandlesAreFreedByDeleteObjectOrTakenOver)
{
    Dib d;
    HBITMAP h = CreateDIBitmap(nullptr, &d.info.bmiHeader, CBM_INIT, d.bits.data(), &d.info, DIB_RGB_COLORS);
    ASSERT_NE(h, nullptr);
    EXPECT_TRUE(h->IsHandleOwned());
    EXPECT_TRUE(DeleteObject(h));  // freed with its object (the leak checker would say otherwise)

    HBITMAP h2 = CreateDIBitmap(nullptr, &d.info.bmiHeader, CBM_INIT, d.bits.data(), &d.info, DIB_RGB_COLORS);
    CBitmap owner;
    ASSERT_TRUE(owner.Attach(h2));
    EXPECT_EQ(owner.Image()->pixel(0, 1), qRgb(255, 0, 0));
    HBITMAP back = owner.Detach();
    EXPECT_EQ(owner.Image(), nullptr);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->Image()->pixel(0, 1), qRgb(255, 0, 0));
    EXPECT_TRUE(DeleteObject(back));

    CBitmap onStack;
    onStack.CreateBitmap(2, 2, 1, 32, nullptr);
    EXPECT_TRUE(DeleteObject(onStack));  // only its GDI object goes; the object stays
    EXPECT_EQ(onStack.GetSafeHandle(), nullptr);
}

TEST(GdiBitmaps, HandleCreationFunctionsAndDrawState)
{
    // The chart's geometric pen: width 3, round ends, made and deleted for each piece.
    LOGBRUSH lb;
    lb.lbColor = RGB(255, 0, 0);
    HPEN pen = ExtCreatePen(PS_GEOMETRIC | PS_SOLID | PS_ENDCAP_ROUND | PS_JOIN_ROUND, 3, &lb, 0, nullptr);
    ASSERT_NE(pen, nullptr);
    QImage img = WhiteImage(40, 40);
    CDC dc(&img);
    HGDIOBJ old = SelectObject(&dc, pen);
    ASSERT_NE(old, nullptr);
    dc.MoveTo(5, 20);
    dc.LineTo(35, 20);
    EXPECT_TRUE(IsRed(img.pixel(20, 19)));
    EXPECT_TRUE(IsRed(img.pixel(20, 21)));
    EXPECT_TRUE(IsWhite(img.pixel(20, 23)));
    EXPECT_TRUE(IsRed(img.pixel(35, 20)));  // a round end reaches past the end point
    SelectObject(&dc, old);
    EXPECT_TRUE(DeleteObject(pen));
    EXPECT_EQ(ExtCreatePen(PS_COSMETIC | PS_SOLID, 3, &lb, 0, nullptr), nullptr);  // cosmetic pens are 1 wide

    HBRUSH brush = CreateSolidBrush(RGB(0, 0, 255));
    ASSERT_NE(brush, nullptr);
    CRect r(0, 0, 5, 5);
    dc.FillRect(&r, brush);
    EXPECT_TRUE(IsBlue(img.pixel(2, 2)));
    EXPECT_TRUE(DeleteObject(brush));
    EXPECT_EQ(GetDeviceCaps(&dc, LOGPIXELSY), 96);

    // DrawState of a bitmap: normal copies it; disabled embosses its dark pixels.
    QImage pic = WhiteImage(4, 4);
    pic.setPixel(1, 1, qRgb(0, 0, 0));
    CBitmap bm;
    bm.CreateFromImage(pic);
    QImage out = WhiteImage(20, 10);
    CDC odc(&out);
    ASSERT_TRUE(DrawState(&odc, nullptr, nullptr, LPARAM(static_cast<CBitmap*>(bm)), 0, 0, 0, 0, 0, DST_BITMAP));
    EXPECT_TRUE(IsBlack(out.pixel(1, 1)));
    ASSERT_TRUE(DrawState(&odc, nullptr, nullptr, LPARAM(static_cast<CBitmap*>(bm)), 0, 10, 0, 0, 0, DST_BITMAP | DSS_DISABLED));
    EXPECT_EQ(out.pixel(11, 1) & 0xFFFFFF, QRgb(GetSysColor(COLOR_3DSHADOW) == RGB(128, 128, 128) ? 0x808080 : 0));
    EXPECT_TRUE(IsWhite(out.pixel(12, 2)));  // the highlight copy, one pixel down and right, is white
    EXPECT_TRUE(IsWhite(out.pixel(13, 3)));
}

TEST(GdiBitmaps, CheckedReadRefusesShortBitsAndPalettes)
{
    Dib d;
    EXPECT_EQ(CBitmap::DIBBitsSize(d.info.bmiHeader), 24u);  // two rows of 9 bytes padded to 12
    CBitmap a;
    EXPECT_FALSE(a.CreateFromDIB(&d.info, sizeof(BITMAPINFOHEADER), d.bits.data(), 23));
    EXPECT_TRUE(a.CreateFromDIB(&d.info, sizeof(BITMAPINFOHEADER), d.bits.data(), 24));
    // A one-bit image needs its two palette entries.
    BITMAPINFO mono{};
    mono.bmiHeader.biWidth = 8;
    mono.bmiHeader.biHeight = 1;
    mono.bmiHeader.biBitCount = 1;
    const BYTE row[4] = {0xFF, 0, 0, 0};
    CBitmap b;
    EXPECT_FALSE(b.CreateFromDIB(&mono, sizeof(BITMAPINFOHEADER) + sizeof(RGBQUAD), row, 4));
    EXPECT_TRUE(b.CreateFromDIB(&mono, sizeof(BITMAPINFOHEADER) + 2 * sizeof(RGBQUAD), row, 4));
    // Sizes beyond what a bitmap can be are refused before any arithmetic.
    BITMAPINFO huge = d.info;
    huge.bmiHeader.biWidth = 1 << 30;
    EXPECT_EQ(CBitmap::DIBBitsSize(huge.bmiHeader), 0u);
    CBitmap c;
    EXPECT_FALSE(c.CreateFromDIB(&huge, sizeof(BITMAPINFO), d.bits.data(), d.bits.size()));
}
