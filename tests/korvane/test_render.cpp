// A small screen drawn offscreen through the canvas and the library's own proxy, written as a
// PNG to look at, with a few pixels checked.
#include "TestSupport.h"

#include "korvane/QZCompositeShape.h"
#include "korvane/QZGlobal.h"
#include "korvane/QZLabelShape.h"
#include "korvane/QZPCanvasCore.h"
#include "korvane/QZRectShape.h"
#include "korvane/QZPVisualProxy.h"
#include "platform/gdiplus/CDC.h"
#include "platform/gdiplus/GdiObjects.h"

#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {
QRgb Px(const QImage& img, int x, int y)
{
    return img.pixel(x, y) & 0xFFFFFF;
}
}

TEST(KorvaneRender, ASmallScreenDrawsItsShapes)
{
    QTemporaryDir media;
    QImage pump(40, 40, QImage::Format_ARGB32);
    pump.fill(QColor(255, 255, 255));
    for (int y = 5; y < 35; ++y)
        for (int x = 5; x < 35; ++x)
            pump.setPixelColor(x, y, QColor(200, 0, 200));
    ASSERT_TRUE(pump.save(media.filePath("pump.png")));
    const QZ_GLOBAL saved = gfxData;
    gfxData.m_strMediaPath = CString(media.path().toStdString());

    CQZDataModel model;
    kvtest::BuildEveryKind(model);
    CQZPCanvasCore canvas;
    canvas.SetCurrentModel(&model);

    QImage img(640, 480, QImage::Format_ARGB32);
    img.fill(Qt::black);
    {
        CDC dc(&img);
        canvas.Draw(&dc);
    }
    const std::string out = kvtest::OutputDir() + "/small_screen.png";
    ASSERT_TRUE(img.save(QString::fromStdString(out)));

    // Page background from the background shape.
    EXPECT_EQ(Px(img, 600, 460), qRgb(240, 240, 255) & 0xFFFFFF);
    // Inside the turned blue rectangle, at its centre.
    EXPECT_EQ(Px(img, 70, 50), qRgb(0, 128, 255) & 0xFFFFFF);
    // The picture, loaded from the media folder, keyed white made transparent.
    EXPECT_EQ(Px(img, 490, 50), qRgb(200, 0, 200) & 0xFFFFFF);
    // The closed path's fill.
    EXPECT_EQ(Px(img, 350, 205), qRgb(200, 100, 50) & 0xFFFFFF);
    gfxData = saved;
}

TEST(KorvaneRender, TheSolidRectangleShortcutPaintsWhatTheGeneralFigurePaints)
{
    struct Case {
        int penStyle;
        int width;
        QZPRect rc;
    } cases[] = {{PS_SOLID, 1, {3, 4, 20, 17}}, {PS_SOLID, 0, {0, 0, 5, 5}}, {PS_NULL, 0, {2, 2, 30, 9}},
                 {PS_SOLID, 1, {10, 10, 13, 13}}};
    for (const Case& c : cases) {
        QImage a(40, 40, QImage::Format_ARGB32), b(40, 40, QImage::Format_ARGB32);
        a.fill(Qt::white);
        b.fill(Qt::white);
        CPen pen(c.penStyle, c.width, RGB(200, 0, 0));
        {
            CDC dc(&a);
            dc.SelectObject(&pen);
            YJDraw()->FillRect(&dc, c.rc, RGB(0, 90, 200), RGB(0, 0, 0), QZP_FILL_SOLID, nullptr);
        }
        {
            CDC dc(&b);
            dc.SelectObject(&pen);
            CBrush brush(RGB(0, 90, 200));
            dc.SelectObject(&brush);
            dc.Rectangle(&c.rc);
        }
        EXPECT_EQ(a, b) << "style " << c.penStyle << " width " << c.width << " at " << c.rc.left << ',' << c.rc.top;
    }
}
