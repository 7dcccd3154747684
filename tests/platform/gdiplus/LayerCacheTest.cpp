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

namespace {

int DifferingPixels(const QImage& a, const QImage& b)
{
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            n += a.pixel(x, y) != b.pixel(x, y);
    return n;
}

// A dial's face as the gauges draw one: an anti-aliased body, tick lines of both widths at
// every angle and centred labels in their boxes
void DialFace(CDC* dc, int x0, int y0)
{
    ++Painted;
    {
        Gdiplus::Graphics g(dc);
        g.SetSmoothingMode(Gdiplus::SmoothingModeHighQuality);
        Gdiplus::SolidBrush body(Gdiplus::Color(255, 0, 154, 192));
        g.FillEllipse(&body, Gdiplus::RectF(x0 + 2.0f, y0 - 4.0f, 44.0f, 44.0f));
    }
    CPen minor(PS_SOLID, 1, RGB(0, 0, 0)), major(PS_SOLID, 2, RGB(0, 0, 0));
    LOGFONT lf{};
    lf.lfHeight = -10;
    std::strcpy(lf.lfFaceName, "Arial");
    CFont font;
    font.CreateFontIndirect(&lf);
    CFont* oldFont = dc->SelectObject(&font);
    dc->SetBkMode(TRANSPARENT);
    const double cx = x0 + 24, cy = y0 + 18;
    for (int i = 0; i <= 30; ++i) {
        const double a = (135 + i * 9) * M_PI / 180;
        auto at = [&](double r) { return POINT{int(std::lround(cx + r * std::cos(a))), int(std::lround(cy + r * std::sin(a)))}; };
        const bool big = i % 3 == 0;
        CPen* old = dc->SelectObject(big ? &major : &minor);
        const POINT p = at(21), q = at(big ? 18 : 19);
        dc->MoveTo(p.x, p.y);
        dc->LineTo(q.x, q.y);
        dc->SelectObject(old);
        if (big) {
            const POINT c = at(14);
            CString s;
            s.Format("%d", i * 10 / 3);
            RECT box{c.x - 16, c.y - 7, c.x + 16, c.y + 7};
            dc->DrawText(s, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        }
    }
    dc->SelectObject(oldFont);
}

}  // namespace

TEST(LayerCache, AKeptFaceIsThePaintingOfItsPlace)
{
    // Far from the surface's origin, and across its top edge, a face drawn into a picture of its
    // own comes out a little differently from the same drawing on the surface (the figures cut
    // at another edge, the lines and labels placed from other coordinates): the kept pixels
    // must be those of the surface's own painting wherever the face stands.
    const struct {
        int x, y;
    } places[] = {{10, 20}, {720, 0}, {96, 0}, {1400, 300}, {1870, 350}};
    for (const auto& at : places) {
        SCOPED_TRACE(testing::Message() << "face at " << at.x << "," << at.y);
        const auto background = [] {
            QImage img(1920, 400, QImage::Format_ARGB32);
            img.fill(qRgb(246, 209, 184));
            return img;
        };
        QImage direct = background();
        {
            CDC dc(&direct);
            DialFace(&dc, at.x, at.y);
        }
        const RECT bounds{at.x - 2, at.y - 6, at.x + 50, at.y + 45};
        CLayerCache cache;
        for (int frame = 0; frame < 2; ++frame) {
            QImage kept = background();
            {
                CDC dc(&kept);
                cache.Draw(&dc, bounds, 1, [&](CDC* d) { DialFace(d, at.x, at.y); });
            }
            ASSERT_TRUE(cache.IsKept());
            EXPECT_EQ(DifferingPixels(kept, direct), 0) << "frame " << frame;
        }
    }
}
