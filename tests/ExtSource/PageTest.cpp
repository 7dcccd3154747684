// Whole pages drawn through the proxy, compared pixel for pixel with pages kept in
// tests/ExtSource/pages: a full screen of 1,000 shapes through the registered proxy (the page
// bench_ExtSource times), part of it redrawn through a clip with a shifted origin, and
// translucent figures over a target of mixed alpha with clip boxes and a clip path. They hold the drawing still while its speed is worked on: a changed pixel
// is a changed picture. Pages made again on purpose are written by setting
// QM_WRITE_PAGES=1 (then look at them before committing).
#include "Support.h"

#include "../../bench/ExtSource/ShapeScreen.h"

#include "ExtSource/render/NewVisualProxy.h"
#include "korvane/QZGlobal.h"
#include "korvane/QZPCanvasCore.h"

#include <QDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

using namespace proxytest;

namespace {

QString PagePath(const char* name)
{
    return QString(QM_SOURCE_DIR) + "/tests/ExtSource/pages/" + name + ".png";
}

// Exact comparison with the kept page; the first differing pixels are named.
void ExpectPage(const QImage& got, const char* name)
{
    const QString dir = QString(QM_TEST_OUTPUT_DIR) + "/ExtSource";
    QDir().mkpath(dir);
    got.save(dir + "/page_" + name + ".png");
    if (std::getenv("QM_WRITE_PAGES")) {
        ASSERT_TRUE(got.save(PagePath(name)));
        return;
    }
    const QImage want = QImage(PagePath(name)).convertToFormat(QImage::Format_ARGB32);
    ASSERT_FALSE(want.isNull()) << "no kept page " << PagePath(name).toStdString();
    ASSERT_EQ(want.size(), got.size());
    int differing = 0;
    for (int y = 0; y < got.height(); ++y)
        for (int x = 0; x < got.width(); ++x)
            if (got.pixel(x, y) != want.pixel(x, y) && ++differing <= 5)
                ADD_FAILURE() << name << ": pixel (" << x << ", " << y << ") is " << std::hex << got.pixel(x, y)
                              << ", was " << want.pixel(x, y);
    EXPECT_EQ(differing, 0) << name << ": pixels differ (this run's page: " << dir.toStdString() << "/page_" << name
                            << ".png)";
}

// The screen bench_ExtSource draws, through the registered proxy.
void BuildScreen(CQZDataModel& model)
{
    QZInit(RUNTIME_CLASS(CNewVisualProxy), QZ_GUI_GDIPLUS);
    gfxData.m_bGDIPlus = TRUE;
    BuildShapeScreen(model);
}

TEST(Pages, AFullScreenOfShapesIsDrawnAsKept)
{
    CQZDataModel model;
    BuildScreen(model);
    CQZPCanvasCore canvas;
    canvas.SetCurrentModel(&model);
    QImage img(1920, 1080, QImage::Format_ARGB32);
    img.fill(qRgba(90, 30, 10, 40));  // the canvas paints its background over all of it
    for (int pass = 0; pass < 2; ++pass) {  // the second pass draws with every cache warm
        CDC dc(&img);
        canvas.Draw(&dc);
    }
    ExpectPage(img, "screen");
}

TEST(Pages, PartOfTheScreenRedrawnThroughAClipWithAShiftedOriginIsDrawnAsKept)
{
    CQZDataModel model;
    BuildScreen(model);
    CQZPCanvasCore canvas;
    canvas.SetCurrentModel(&model);
    QImage img(640, 360, QImage::Format_ARGB32);
    img.fill(qRgb(250, 240, 200));
    CDC dc(&img);
    dc.SetViewportOrg(-37, -21);
    dc.IntersectClipRect(60, 40, 560, 330);
    dc.ExcludeClipRect(200, 100, 330, 190);
    canvas.DrawRect(&dc, QZPRect(40, 30, 600, 350));
    dc.Detach();
    ExpectPage(img, "clipped");
}

TEST(Pages, TranslucentFiguresOverMixedAlphaWithClipsAreDrawnAsKept)
{
    // Columns of falling alpha under rows of translucent, overlapping figures: every blend of
    // a layer onto a straight-alpha target (opaque, translucent, empty) and every clip.
    Canvas canvas(360, 240, qRgba(255, 255, 255, 255));
    for (int y = 0; y < 240; ++y)
        for (int x = 0; x < 360; ++x)
            canvas.img.setPixel(x, y, qRgba(40 + x / 2, 200 - y / 2, 120, x < 90 ? 255 : x < 180 ? 160 : x < 270 ? 60 : 0));
    CDC* dc = canvas.dc.get();
    auto proxy = MakeProxy(150);
    CPen thin(PS_SOLID, 1, RGB(10, 10, 60)), wide(PS_SOLID, 5, RGB(200, 20, 20)), dash(PS_DASH, 1, RGB(0, 90, 0));
    LOGFONT lf;
    lf.lfHeight = -14;
    lf.lfWeight = 700;
    std::strncpy(lf.lfFaceName, "Arial", LF_FACESIZE - 1);
    CFont font;
    font.CreateFontIndirect(&lf);
    dc->SelectObject(&font);
    dc->SetTextColor(RGB(30, 30, 160));
    dc->SetBkMode(TRANSPARENT);
    auto row = [&](int top) {
        for (int i = 0; i < 9; ++i) {
            const int x = 8 + i * 39;
            dc->SelectObject(i % 3 == 0 ? &thin : i % 3 == 1 ? &wide : &dash);
            const COLORREF fill = RGB(i * 28, 255 - i * 20, 60 + i * 15);
            proxy->FillRect(dc, QZPRect(x, top, x + 46, top + 30), fill, RGB(255, 255, 0), 1, nullptr);
            proxy->FillEllipse(dc, QZPRect(x + 18, top + 12, x + 58, top + 48), fill, RGB(0, 0, 255),
                               i == 4 ? 56 : i == 5 ? 44 : 1, nullptr);
            POINT line[3] = {{x, top + 50}, {x + 30, top + 20}, {x + 40, top + 55}};
            proxy->DoDrawPolyLine(dc, line, 3);
            proxy->DrawTextA(dc, "7.5", CRect(x, top + 30, x + 40, top + 50), DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        }
    };
    row(4);
    dc->SaveDC();
    dc->IntersectClipRect(20, 70, 300, 130);
    dc->ExcludeClipRect(100, 80, 140, 120);
    row(66);
    dc->RestoreDC(-1);
    {
        // A clip path of the graphics itself, over a figure of its own.
        Gdiplus::Graphics g(dc->GetSafeHdc());
        CQZPGDIPlusProxy::PrepareGraphics(g);
        Gdiplus::GraphicsPath clip;
        clip.AddEllipse(40, 140, 280, 90);
        g.SetClip(&clip);
        Gdiplus::SolidBrush brush(Gdiplus::Color(120, 250, 40, 200));
        Gdiplus::Pen pen(Gdiplus::Color(200, 0, 0, 0), 3);
        Gdiplus::GraphicsPath figure;
        figure.AddRectangle(Gdiplus::RectF(10.5f, 150.25f, 330, 60));
        g.FillDrawPath(&brush, &pen, &figure);
    }
    row(180);
    canvas.Finish();
    ExpectPage(canvas.img, "translucent");
}

}  // namespace
