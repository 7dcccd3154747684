// The picture module: states loaded from picture files the test writes into a real media folder,
// and drawn offscreen through the registered GDI+ proxy and through the plain-GDI mask path
// (the library's own proxy, which does not draw with GDI+), sampled at pixels.
#include "GaugeTestSupport.h"
#include "PictureFiles.h"

#include "ExtSource/render/NewVisualProxy.h"
#include "korvane/QZImageFiles.h"
#include "korvane/QZPVisualProxy.h"
#include "korvane/QZRectShape.h"
#include "platform/gdiplus/CDC.h"
#include "shapes/gauges/ImageSlot.h"

#include <gtest/gtest.h>

#include <QFile>

using gaugetest::Px;

namespace {

constexpr QRgb kRed = 0xFF0000, kWhite = 0xFFFFFF, kBlue = 0x0000FF, kBlack = 0;

// A white 10 x 10 picture with a red 4 x 4 square in its middle.
QImage KeyedPicture()
{
    QImage img = pictest::Sample(10, 10, 0xFFFFFFFF, 0xFFFFFFFF);
    // Columns and rows 3 to 6 are red, so pixel (0, 0) is white and (4, 4) red; the mask checks
    // below rely on both.
    for (int x = 3; x < 7; ++x)
        for (int y = 3; y < 7; ++y)
            img.setPixel(x, y, 0xFFFF0000);
    return img;
}

CString Media(const pictest::MediaFolder& m, const char* name)
{
    return CString(m.Path(name).toStdString());
}

TEST(ImageSlot, LoadPicksTheReaderByTheExtensionInAnyCase)
{
    pictest::MediaFolder media;
    for (const char* name : {"p.BMP", "p.jpg", "q.JPG", "p.PCX", "p.Tga", "p.mng", "p.gif", "p.ico", "p.png"})
        ASSERT_FALSE(pictest::Write(media.dir.path(), name, pictest::Sample(14, 6, 0xFF00FF00, 0xFF00FF00)).isEmpty());
    for (const char* name : {"p.BMP", "p.jpg", "q.JPG", "p.PCX", "p.Tga", "p.mng", "p.gif", "p.ico", "p.png"}) {
        // A new slot for each name, so a picture left from the name before cannot pass for this
        // one.
        ImageSlot slot;
        EXPECT_TRUE(LoadImageFile(slot, Media(media, name))) << name;
        ASSERT_NE(slot.pSource, nullptr);
        EXPECT_EQ(slot.pSource->GetWidth(), 14) << name;
    }
    ImageSlot slot;
    ASSERT_TRUE(LoadImageFile(slot, Media(media, "p.gif")));
    // typeid asks for the exact class, where a dynamic_cast would also accept a class derived from
    // CQZBitmap.
    EXPECT_EQ(typeid(*slot.pSource), typeid(CQZBitmap)) << "a GIF leaves a plain still bitmap";
    ASSERT_TRUE(LoadImageFile(slot, Media(media, "p.PCX")));
    EXPECT_NE(dynamic_cast<CQZImagePCX*>(slot.pSource), nullptr);
}

TEST(ImageSlot, LoadKeepsOrDropsWhatTheRulesSay)
{
    pictest::MediaFolder media;
    pictest::Write(media.dir.path(), "k.png", KeyedPicture());
    // Both copies hold the same PNG bytes as k.png, so the two refusals below come from the name:
    // one has no extension, the other picks a reader that cannot read PNG.
    QFile::copy(media.Path("k.png"), media.Path("noext"));
    QFile::copy(media.Path("k.png"), media.Path("wrong.jpg"));
    ImageSlot slot;
    ASSERT_TRUE(LoadImageFile(slot, Media(media, "k.png")));
    // The masks are built first, so the checks below can tell a slot left alone from one that was
    // emptied.
    ASSERT_TRUE(BuildMaskBitmaps(slot, 0xFFFFFF));
    CQZBitmap* before = slot.pSource;
    EXPECT_FALSE(LoadImageFile(slot, Media(media, "noext")));
    EXPECT_EQ(slot.pSource, before) << "a path without extension changes nothing";
    EXPECT_NE(slot.pMask, nullptr);
    EXPECT_FALSE(LoadImageFile(slot, Media(media, "wrong.jpg")));
    ASSERT_NE(slot.pSource, nullptr) << "a failed read leaves an empty picture object";
    EXPECT_FALSE(slot.pSource->IsValidate());
    EXPECT_EQ(slot.pMask, nullptr);
    EXPECT_EQ(slot.pMasked, nullptr);
    EXPECT_FALSE(BuildMaskBitmaps(slot, 0xFFFFFF));
    FreeStateImage(slot);
    EXPECT_EQ(slot.pSource, nullptr);
}

TEST(ImageSlot, StateImagesLoadOnlyWhenEveryNameIsThere)
{
    pictest::MediaFolder media;
    for (const char* n : {"a.bmp", "b", "c.png", "d.png"})
        pictest::Write(media.dir.path(), n, KeyedPicture());
    QFile::copy(media.Path("c.png"), media.Path("b"));
    // reached is the expected return value, loaded tells which slots end up with a picture. In the
    // second row all names exist, so loading starts and stops at b, which has no extension; the
    // first picture stays. An empty name, a missing file or a path out of the folder is noticed
    // before anything loads, so even a.bmp stays out. The last row finds the files though the
    // names differ in case.
    const struct {
        std::vector<const char*> names;
        BOOL reached;
        std::vector<bool> loaded;
    } rows[] = {
        {{"a.bmp", "c.png", "d.png"}, TRUE, {true, true, true}},
        {{"a.bmp", "b", "c.png"}, FALSE, {true, false, false}},
        {{"a.bmp", "", "c.png"}, FALSE, {false, false, false}},
        {{"gone.png", "c.png", "d.png"}, FALSE, {false, false, false}},
        {{"a.bmp", "c.png", "../d.png"}, FALSE, {false, false, false}},
        {{"A.BMP", "C.PNG"}, TRUE, {true, true}},
    };
    for (const auto& r : rows) {
        ImageSlot states[3];
        CString names[3];
        const int n = int(r.names.size());
        for (int i = 0; i < n; ++i)
            names[i] = r.names[i];
        EXPECT_EQ(LoadStateImages(states, names, n), r.reached) << r.names[0] << " " << r.names[1];
        for (int i = 0; i < n; ++i)
            EXPECT_EQ(states[i].pSource != nullptr, r.loaded[i]) << r.names[i];
    }
}

// Draws the slot into (10, 10, 50, 50) of a blue 60 x 60 image.
QImage DrawOnBlue(ImageSlot& slot, int bTransparent)
{
    QImage img(60, 60, QImage::Format_ARGB32);
    img.fill(0xFF0000FF);
    CQZRectShape owner;
    {
        CDC dc(&img);
        DrawImageSlot(&owner, &dc, CRect(10, 10, 50, 50), slot, bTransparent, 0xFFFFFF);
    }
    return img;
}

TEST(ImageSlot, WhiteIsKeyedOutOnBothPaths)
{
    pictest::MediaFolder media;
    pictest::Write(media.dir.path(), "k.bmp", KeyedPicture());
    ImageSlot slot;
    ASSERT_TRUE(LoadImageFile(slot, Media(media, "k.bmp")));
    // Plain GDI obeys the flag: 0 paints the white, 1 keys it out through the mask caches. With
    // GDI+ white is dropped under either flag and no cache is built.
    const struct {
        const char* what;
        bool gdiplus;
        int flag;
        QRgb corner;  // a white pixel of the picture
        bool masks;   // the caches exist after the paint
    } rows[] = {
        {"gdi_opaque", false, 0, kWhite, false},
        {"gdi_keyed", false, 1, kBlue, true},
        {"gdiplus_flag0", true, 0, kBlue, false},
        {"gdiplus_flag1", true, 1, kBlue, false},
    };
    for (const auto& r : rows) {
        if (r.gdiplus)
            QZInit(RUNTIME_CLASS(CNewVisualProxy), QZ_GUI_GDIPLUS);
        else
            QZSetVisualProxy(new CQZPVisualProxy);
        ASSERT_EQ(YJDraw()->IsGDIPlus(), r.gdiplus ? TRUE : FALSE);
        // The slot is shared by all rows; masks left by gdi_keyed would fail the GDI+ rows, which
        // expect none.
        slot.DropMasks();
        const QImage img = DrawOnBlue(slot, r.flag);
        img.save(QString::fromStdString(gaugetest::OutputDir()) + "/image_slot_" + r.what + ".png");
        // The 10 x 10 picture fills 40 x 40 pixels: (13, 13) shows picture pixel (0, 0), since (13
        // - 10) / 4 is 0 in whole numbers, and (30, 30) shows (5, 5).
        EXPECT_EQ(Px(img, 13, 13), r.corner) << r.what;
        EXPECT_EQ(Px(img, 30, 30), kRed) << r.what << ": the picture's middle, stretched 4 times";
        EXPECT_EQ(Px(img, 5, 5), kBlue) << r.what << ": nothing outside the rectangle";
        EXPECT_EQ(slot.pMask != nullptr, r.masks) << r.what;
        if (r.masks) {
            CQZBitmap* mask = slot.pMask;
            DrawOnBlue(slot, r.flag);
            EXPECT_EQ(slot.pMask, mask) << "the caches are built once";
            // Where the picture is keyed out the mask is white and pMasked black; where it shows,
            // the mask is black and pMasked keeps the colour. 0x0000FF is red here, as a COLORREF
            // has red in its low byte.
            EXPECT_EQ(mask->GetPixelColor(0, 0), 0xFFFFFFu);
            EXPECT_EQ(mask->GetPixelColor(4, 4), 0u);
            EXPECT_EQ(slot.pMasked->GetPixelColor(0, 0), 0u);
            EXPECT_EQ(slot.pMasked->GetPixelColor(4, 4), 0x0000FFu);
        }
    }
    // The proxy is global, so the library's own one is put back for the tests that follow.
    QZSetVisualProxy(new CQZPVisualProxy);
}

TEST(ImageSlot, AMissingPictureDrawsTheCrossOnBothPaths)
{
    pictest::MediaFolder media;
    QFile f(media.Path("broken.png"));
    f.open(QIODevice::WriteOnly);
    f.write("not a picture");
    f.close();
    for (bool gdiplus : {false, true}) {
        if (gdiplus)
            QZInit(RUNTIME_CLASS(CNewVisualProxy), QZ_GUI_GDIPLUS);
        else
            QZSetVisualProxy(new CQZPVisualProxy);
        // An unloaded slot has no picture object at all, a failed load leaves an empty one; both
        // must end in the cross.
        for (bool loaded : {false, true}) {
            ImageSlot slot;
            if (loaded)
                EXPECT_FALSE(LoadImageFile(slot, Media(media, "broken.png")));
            const QImage img = DrawOnBlue(slot, 1);
            if (loaded && gdiplus)
                img.save(QString::fromStdString(gaugetest::OutputDir()) + "/image_slot_cross.png");
            // The rectangle's diagonals are x = y and x + y = 60. The first three points lie on
            // them; (30, 20) lies on neither and stays blue, so the cross has no filled
            // background.
            EXPECT_EQ(Px(img, 20, 20), kBlack);
            EXPECT_EQ(Px(img, 40, 20), kBlack);
            EXPECT_EQ(Px(img, 20, 40), kBlack);
            EXPECT_EQ(Px(img, 30, 20), kBlue);
        }
    }
    QZSetVisualProxy(new CQZPVisualProxy);
}

}  // namespace
