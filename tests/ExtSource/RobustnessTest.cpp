// Degenerate geometry reaches every drawing operation without a crash or a read outside the
// caller's arrays (run under the sanitizers to see the latter).
#include "Support.h"

#include "korvane/QZBitmap.h"
#include "korvane/QZPPolygon.h"

#include <gtest/gtest.h>

#include <vector>

using namespace proxytest;

namespace {

// Apart from the spline count nothing is compared: the test passes when each call comes back. The
// list lengths are chosen for the curves: a Bezier path needs 3k + 1 points (1, 4, 7), so 2, 3 and
// 5 leave the last segment incomplete.
TEST(Robustness, EmptyAndShortPointListsDrawNothingHarmful)
{
    auto proxy = MakeProxy(200);
    Canvas canvas;
    CPen pen(PS_SOLID, 2, RGB(0, 0, 0));
    canvas.dc->SelectObject(&pen);
    CDC* dc = canvas.dc.get();
    for (int n : {0, 1, 2, 3, 5}) {
        std::vector<POINT> pts(size_t(n), POINT{50, 50});
        // Zigzag with distinct corners: five points give (20, 20), (50, 60), (80, 20), (110, 60)
        // and (140, 20).
        for (int i = 0; i < n; ++i)
            pts[size_t(i)] = {20 + 30 * i, 20 + (i % 2) * 40};
        // An empty list goes in as a null pointer, so a callee that reads the first point before
        // looking at the count fails here.
        POINT* p = n ? pts.data() : nullptr;
        std::vector<BYTE> types(size_t(n), PT_BEZIERTO);
        if (n)
            types[0] = PT_MOVETO;
        BYTE* t = n ? types.data() : nullptr;
        for (UINT fill : {0u, 1u, 44u, 56u, 92u}) {
            proxy->FillPoly(dc, p, n, RGB(255, 0, 0), RGB(0, 0, 255), fill, nullptr);
            proxy->FillCloseBezier(dc, p, n, RGB(255, 0, 0), RGB(0, 0, 255), fill, nullptr);
            proxy->FillBezier(dc, p, n, RGB(255, 0, 0), RGB(0, 0, 255), fill, nullptr);
            proxy->FillCanShape(dc, p, n, RGB(255, 0, 0), RGB(0, 0, 255), fill, nullptr);
            proxy->ExtPolyDraw(dc, CRect(), UINT(n), p, t, RGB(255, 0, 0), 0, fill, nullptr);
            proxy->S_DrawCloseCurve(dc, p, t, n, CRect(), RGB(255, 0, 0), 0, fill, nullptr);
            proxy->DoDrawExtCloseCurve(dc, p, n, CRect(0, 0, 10, 10), RGB(255, 0, 0), 0, fill, nullptr);
            // The second polygon is empty, so the counts add up to n and p holds enough points for
            // both.
            int counts[2] = {n, 0};
            proxy->FillPolyPolygon(dc, p, counts, 2, CRect(), RGB(255, 0, 0), 0, fill, nullptr);
        }
        proxy->ExtPolyDrawLine(dc, p, t, n, 1);
        proxy->DoDrawPolyLine(dc, p, n);
        proxy->DoDrawBezierLine(dc, p, n);
        proxy->DoDrawPolygon(dc, p, n);
        proxy->DoDrawArrowPolygon(dc, p, n, RGB(0, 255, 0));
        proxy->DoDrawExtTrackCurve(dc, p, n);
        proxy->S_DrawCurve(dc, p, t, n, 0);
        proxy->S_FillPolygon(dc, p, n, RGB(0, 0, 0), 0);
        POINT* out = nullptr;
        // Starting from -1, the check below shows that a count is written even for an empty list.
        // The array is released here, and delete[] accepts null.
        int nOut = -1;
        proxy->GenSplinePoints(p, n, out, nOut);
        EXPECT_GE(nOut, 0);
        delete[] out;
        // Value-initialised points with nothing but Bezier flags: no entry marks the start of a
        // figure.
        std::vector<qzpPointExt> ext(static_cast<size_t>(n));
        std::vector<BYTE> flags(size_t(n), QZP_PT_BEZIER);
        proxy->DrawNewPolyLineBezier(dc, UINT(n), n ? ext.data() : nullptr, n ? flags.data() : nullptr);
        proxy->FillNewPolygonBezier(dc, CRect(), UINT(n), n ? ext.data() : nullptr, n ? flags.data() : nullptr,
                                    RGB(0, 0, 0), 0, 1, nullptr);
    }
    proxy->FillRect(dc, QZPRect(50, 50, 40, 40), RGB(0, 0, 0), 0, 44, nullptr);  // inside out
    proxy->FillEllipse(dc, QZPRect(0, 0, 0, 0), RGB(0, 0, 0), 0, 57, nullptr);
    proxy->FillRoundRect(dc, QZPRect(0, 0, 0, 0), QZPPoint(-4, 9), RGB(0, 0, 0), 0, 1, nullptr);
    proxy->S_Rect(dc, nullptr, RGB(0, 0, 0), 0);
    proxy->DoDrawArcLine(dc, CRect(0, 0, 0, 0), CPoint(0, 0), CPoint(0, 0));
    proxy->DrawTextA(dc, "", CRect(0, 0, 0, 0), 0xFFFFFFFF);
    proxy->DoDrawTextOut(dc, CPoint(0, 0), "", -5);
    canvas.Finish();
    SUCCEED();
}

TEST(Robustness, BitmapSourceRectanglesOutsideThePicture)
{
    auto proxy = MakeProxy();
    QImage img(8, 8, QImage::Format_RGB32);
    img.fill(qRgb(255, 0, 0));
    CQZBitmap bmp;
    bmp.SetImage(img);
    CQZBitmap empty;
    Canvas canvas;
    struct Row {
        int x, y, w, h, angle;
    };
    // In order: the whole 8 x 8 picture, a source larger than it on all sides, one running off the
    // lower right at 45 degrees, an empty one, a negative width at 90 degrees, and one entirely
    // outside.
    const Row rows[] = {{0, 0, 8, 8, 0}, {-4, -4, 20, 20, 0}, {6, 6, 100, 100, 450}, {0, 0, 0, 0, 0},
                        {0, 0, -8, 8, 900}, {100, 100, 8, 8, 0}};
    for (const Row& r : rows) {
        proxy->DoDrawBitmap(canvas.dc.get(), &bmp, CRect(10, 10, 90, 90), r.x, r.y, r.w, r.h, 1, RGB(1, 2, 3),
                            r.angle);
        // A bitmap that was never given an image takes the same rectangles.
        proxy->DoDrawBitmap(canvas.dc.get(), &empty, CRect(10, 10, 90, 90), r.x, r.y, r.w, r.h, 0, 0, r.angle);
    }
    proxy->DoDrawBitmap(canvas.dc.get(), nullptr, CRect(10, 10, 90, 90), 0, 0, 8, 8, 0, 0, 0);
    canvas.Finish();
    // All draws share one canvas. The first row paints the centre red, and neither the later rows
    // nor the empty and null bitmaps may change it.
    EXPECT_EQ(canvas.At(50, 50), QColor(255, 0, 0));
}

}  // namespace
