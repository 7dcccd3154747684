// The kept face of a shape: the pixels it puts back are those its painting makes on the
// surface (anti-aliased GDI+ figures and GDI lines over a background that is not plain), it
// paints again when the key, the place or the background changes, it keeps to the surface's
// clip, and where it cannot keep pixels it paints on the surface itself.
#include "Support.h"

#include "platform/gdiplus/CDC.h"
#include "platform/gdiplus/Gdiplus.h"
#include "platform/gdiplus/LayerCache.h"

using namespace gdiplus_test;

namespace {

// A background of stripes and a gradient, so that edges blend with colours that differ
QImage Background()
{
    QImage img(160, 120, QImage::Format_ARGB32);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            img.setPixel(x, y, (x / 7 + y / 5) % 2 ? qRgb(40 + x, 200 - y, 90) : qRgb(250, 240 - x / 2, 10 + y));
    return img;
}

int Painted = 0;

void Face(CDC* dc, int dx)
{
    ++Painted;
    Gdiplus::Graphics g(dc);
    g.SetSmoothingMode(Gdiplus::SmoothingModeHighQuality);
    Gdiplus::SolidBrush body(Gdiplus::Color(200, 30, 60, 220));
    g.FillEllipse(&body, Gdiplus::RectF(20.0f + dx, 15.3f, 70.5f, 61.2f));
    Gdiplus::Pen ring(Gdiplus::Color(255, 250, 250, 250), 2.5f);
    g.DrawEllipse(&ring, Gdiplus::RectF(24.0f + dx, 19.0f, 62.0f, 53.0f));
    CPen pen(PS_SOLID, 2, RGB(0, 0, 0));
    CPen* old = dc->SelectObject(&pen);
    for (int i = 0; i < 8; ++i) {
        dc->MoveTo(55 + dx, 46);
        dc->LineTo(55 + dx + (i - 4) * 6, 20 + i);
    }
    dc->SelectObject(old);
    dc->SetBkMode(TRANSPARENT);
}

const RECT kBounds{18, 13, 93, 79};

}  // namespace

TEST(LayerCache, PutsBackThePixelsItsPaintingMakes)
{
    for (const bool offsetView : {false, true}) {
        SCOPED_TRACE(offsetView ? "with a window origin" : "plain mapping");
        QImage direct = Background(), kept = Background();
        CLayerCache cache;
        {
            CDC a(&direct), b(&kept);
            if (offsetView) {
                a.SetWindowOrg(-13, 7);
                b.SetWindowOrg(-13, 7);
            }
            Face(&a, 0);
            Painted = 0;
            cache.Draw(&b, kBounds, 1, [](CDC* dc) { Face(dc, 0); });
            EXPECT_EQ(Painted, 1);
            EXPECT_EQ(b.GetBkMode(), TRANSPARENT) << "the modes the painting left";
        }
        EXPECT_EQ(kept, direct);
        // Again over the same background: the kept pixels, nothing painted
        QImage again = Background();
        {
            CDC c(&again);
            if (offsetView)
                c.SetWindowOrg(-13, 7);
            cache.Draw(&c, kBounds, 1, [](CDC* dc) { Face(dc, 0); });
        }
        EXPECT_EQ(Painted, 1);
        EXPECT_EQ(again, direct);
        if (!offsetView)
            SavePng(again, "layer_cache_face");
    }
}

TEST(LayerCache, PaintsAgainWhenWhatItShowsMayDiffer)
{
    CLayerCache cache;
    auto draw = [&](QImage& img, std::uint64_t key, int dx, const RECT& bounds) {
        CDC dc(&img);
        cache.Draw(&dc, bounds, key, [dx](CDC* d) { Face(d, dx); });
    };
    QImage img = Background();
    Painted = 0;
    draw(img, 7, 0, kBounds);
    // Another key (the face's look changed)
    img = Background();
    draw(img, 8, 0, kBounds);
    EXPECT_EQ(Painted, 2);
    // Another place
    img = Background();
    const RECT moved{28, 13, 103, 79};
    draw(img, 8, 10, moved);
    EXPECT_EQ(Painted, 3);
    QImage expected = Background();
    {
        CDC dc(&expected);
        Face(&dc, 10);
    }
    EXPECT_EQ(img, expected);
    Painted = 3;
    // Another background under it: what lay below shows through the edges
    img = Background();
    img.fill(qRgb(255, 255, 255));
    draw(img, 8, 10, moved);
    EXPECT_EQ(Painted, 4);
    QImage white(Background().size(), QImage::Format_ARGB32);
    white.fill(qRgb(255, 255, 255));
    {
        CDC dc(&white);
        Face(&dc, 10);
    }
    EXPECT_EQ(img, white);
}

TEST(LayerCache, KeepsToTheClipAndPaintsDirectlyWhereItCannotKeepPixels)
{
    CLayerCache cache;
    QImage img = Background();
    {
        CDC dc(&img);
        cache.Draw(&dc, kBounds, 1, [](CDC* d) { Face(d, 0); });
    }
    QImage clipped = Background();
    {
        CDC dc(&clipped);
        dc.IntersectClipRect(0, 0, 55, 120);
        cache.Draw(&dc, kBounds, 1, [](CDC* d) { Face(d, 0); });
    }
    const QImage bg = Background();
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            ASSERT_EQ(clipped.pixel(x, y), x < 55 ? img.pixel(x, y) : bg.pixel(x, y)) << x << "," << y;

    // A raster operation other than copying: painted on the surface, nothing kept
    QImage xored = Background();
    Painted = 0;
    CLayerCache other;
    {
        CDC dc(&xored);
        dc.SetROP2(R2_XORPEN);
        other.Draw(&dc, kBounds, 1, [](CDC* d) { Face(d, 0); });
    }
    EXPECT_EQ(Painted, 1);
    EXPECT_FALSE(other.IsKept());
}
