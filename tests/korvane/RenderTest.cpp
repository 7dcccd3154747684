// A small screen drawn offscreen through the canvas and the library's own proxy, written as a
// PNG to look at, with a few pixels checked.
#include "TestSupport.h"

#include "korvane/QZCompositeShape.h"
#include "korvane/QZGlobal.h"
#include "korvane/QZLabelShape.h"
#include "korvane/QZPMeter.h"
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

    // Page background in the model's page colour (not the background shape's own fill).
    EXPECT_EQ(Px(img, 600, 460), qRgb(250, 250, 240) & 0xFFFFFF);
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

TEST(KorvaneRender, GaugesDrawTheirPartsAndFollowTheirValue)
{
    // A dial with three bands, as the application's elliptical gauge makes it.
    class Dial : public CQZPGaugeCircularShape {
    public:
        CQZPIndicator* CreateMeterIndicator() override
        {
            auto* p = new CQZPIndicatorElliptical;
            const double mn = GetMinValue(), mx = GetMaxValue(), r = mx - mn;
            p->AddPhase({mn, mn + 2 * r / 5, RGB(0, 128, 0)});
            p->AddPhase({mn + 2 * r / 5, mn + 4 * r / 5, RGB(255, 255, 0)});
            p->AddPhase({mn + 4 * r / 5, mx, RGB(255, 0, 0)});
            return p;
        }
    };
    CQZDataModel model;
    model.SetPagePosition(QZPRect(0, 0, 400, 300));
    model.SetPageBkColor(RGB(255, 255, 255));
    auto* dial = new Dial;
    dial->Create(QZPRect(20, 20, 260, 260), "");
    dial->SetMaxValue(100);
    dial->SetCurrentValue(70);
    model.InsertShape(dial);
    auto* bar = new CQZPGaugeVertLineShape;
    bar->Create(QZPRect(300, 10, 370, 290), "");
    bar->SetCurrentValue(50);
    model.InsertShape(bar);
    const QZ_GLOBAL saved = gfxData;
    gfxData.m_bWithPort = FALSE;
    CQZPCanvasCore canvas;
    canvas.SetCurrentModel(&model);
    QImage img(400, 300, QImage::Format_ARGB32);
    img.fill(Qt::white);
    {
        CDC dc(&img);
        canvas.Draw(&dc);
    }
    ASSERT_TRUE(img.save(QString::fromStdString(kvtest::OutputDir() + "/gauges.png")));
    gfxData = saved;

    // The green band starts at the minimum, at 135 degrees on the dial.
    auto* scale = dynamic_cast<CQZPMeterEllipticalScale*>(dial->GetMeterScale());
    ASSERT_NE(scale, nullptr);
    EXPECT_DOUBLE_EQ(scale->ValueToAngle(0), 135.0);
    EXPECT_DOUBLE_EQ(scale->ValueToAngle(100), 405.0);
    const QZPPoint green = scale->PointAt(scale->ValueToAngle(10), 0.92);
    EXPECT_EQ(Px(img, green.x, green.y), qRgb(0, 128, 0) & 0xFFFFFF);
    const QZPPoint red = scale->PointAt(scale->ValueToAngle(90), 0.92);
    EXPECT_EQ(Px(img, red.x, red.y), qRgb(255, 0, 0) & 0xFFFFFF);
    EXPECT_EQ(dial->GetMeterIndicator()->GetValue(), 70.0);
    // The bar reaches from the bottom of the scale to the middle at 50 %.
    EXPECT_EQ(bar->GetMeterIndicator()->GetValue(), 50.0);
    // A range change makes the parts again from the new range.
    dial->SetMaxValue(200);
    EXPECT_EQ(dial->GetMeterScale()->GetMaximum(), 200.0);
    // Copies carry the state and make their own parts.
    std::unique_ptr<CQZDrawShape> copy(dial->Copy());
    EXPECT_EQ(copy->GetCurrentValue(), 70.0);
}

// The plain figures show their caption as their label while it is shown from the start, and
// keep that setting through the screen file
TEST(KorvaneRender, APlainFigureDrawsItsCaptionInsideItsBox)
{
    const struct Case {
        const char* key;
        bool ellipse, show, atFirst, captioned;
    } cases[] = {
        {"rect", false, true, true, true},       {"ellipse", true, true, true, true},
        {"not_at_first", false, true, false, true}, {"hidden", false, false, true, true},
        {"no_caption", false, true, true, false},
    };
    const COLORREF fill = RGB(70, 130, 200), text = RGB(255, 255, 0);
    CQZDataModel model;
    int left = 10;
    for (const Case& c : cases) {
        CQZRectShape* s = c.ellipse ? new CQZEllipseShape2 : new CQZRectShape;
        s->Create(QZPRect(left, 10, left + 110, 50), c.captioned ? "Start" : "");
        s->SetKeyId1(c.key);
        s->SetBkColor(fill);
        s->SetBrushType(QZP_FILL_SOLID);
        s->SetFontColor(text);
        s->SetPointSize(12);
        s->SetWithLabelShow(c.show);
        s->SetShowLabelAtFirst(c.atFirst);
        model.InsertShape(s);
        left += 120;
    }
    // the settings as the screen file keeps them
    CQZDataModel loaded;
    kvtest::LoadModel(loaded, kvtest::SaveModel(model));
    for (CQZDataModel* m : {&model, &loaded}) {
        CQZPCanvasCore canvas;
        canvas.SetCurrentModel(m);
        QImage img(620, 60, QImage::Format_ARGB32);
        img.fill(Qt::white);
        {
            CDC dc(&img);
            canvas.Draw(&dc);
        }
        const bool first = m == &model;
        const char* name = first ? "/figure_labels.png" : "/figure_labels_loaded.png";
        ASSERT_TRUE(img.save(QString::fromStdString(kvtest::OutputDir() + name)));
        left = 10;
        for (const Case& c : cases) {
            int textPixels = 0;  // yellow, or nearly so at the glyphs' smoothed edges
            for (int y = 12; y < 48; ++y)
                for (int x = left + 2; x < left + 108; ++x) {
                    const QRgb p = img.pixel(x, y);
                    textPixels += qRed(p) > 180 && qGreen(p) > 180 && qBlue(p) < 120;
                }
            if (c.show && c.atFirst && c.captioned)
                EXPECT_GT(textPixels, 40) << c.key << (first ? "" : " (loaded)");
            else
                EXPECT_EQ(textPixels, 0) << c.key << (first ? "" : " (loaded)");
            left += 120;
        }
    }
}
