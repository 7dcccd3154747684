// The knob, three-band elliptical and three-band bar gauges: their looks, the parts they make
// (bands over the range of the moment) and a render of the three together.
#include "GaugeTestSupport.h"

#include "korvane/QZPVisualProxy.h"
#include "platform/gdiplus/CDC.h"
#include "platform/gdiplus/SysColors.h"
#include "shapes/gauges/QZPGaugeKnobShape.h"
#include "shapes/gauges/QZPGaugeMultiPhaseBarShape.h"
#include "shapes/gauges/QZPGaugeMultiPhaseEllipseShape.h"
#include "platform/gdiplus/LayerCache.h"
#include "shapes/gauges/ExtMeterShape.h"
#include "shapes/gauges/QZPGaugeTankShape.h"

#include <gtest/gtest.h>

#include <memory>

namespace {
struct Band {
    double lo, hi;
    COLORREF cr;
};

// Taking the array by reference fixes its size at three. The ASSERT leaves only this helper when
// the count is wrong, which keeps the loop from reading past the phases while the calling test
// goes on.
void ExpectBands(CQZPIndicator& ind, const Band (&expected)[3], const char* what)
{
    ASSERT_EQ(ind.GetPhases().size(), 3u) << what;
    for (int i = 0; i < 3; ++i) {
        EXPECT_DOUBLE_EQ(ind.GetPhases()[size_t(i)].dLower, expected[i].lo) << what << " band " << i;
        EXPECT_DOUBLE_EQ(ind.GetPhases()[size_t(i)].dUpper, expected[i].hi) << what << " band " << i;
        EXPECT_EQ(ind.GetPhases()[size_t(i)].crColor, expected[i].cr) << what << " band " << i;
    }
}
constexpr COLORREF kGreen = RGB(0, 128, 0), kYellow = RGB(255, 255, 0), kRed = RGB(255, 0, 0);
} // namespace

// Two fifths, two fifths and one fifth of the range: for 50 to 100 the width is 50, so the bands
// are 20, 20 and 10 wide. For 30 to 30 all three are empty but still present, each with its
// colour.
TEST(DialGauges, TheBandsSplitTheRangeOfTheMomentTwoTwoOne)
{
    const struct {
        double min, max;
        Band bands[3];
    } cases[] = {
        {0, 100, {{0, 40, kGreen}, {40, 80, kYellow}, {80, 100, kRed}}},
        {50, 100, {{50, 70, kGreen}, {70, 90, kYellow}, {90, 100, kRed}}},
        {-100, 100, {{-100, -20, kGreen}, {-20, 60, kYellow}, {60, 100, kRed}}},
        {20, 70, {{20, 40, kGreen}, {40, 60, kYellow}, {60, 70, kRed}}},
        {30, 30, {{30, 30, kGreen}, {30, 30, kYellow}, {30, 30, kRed}}},
    };
    for (const auto& c : cases) {
        CQZPGaugeMultiPhaseEllipseShape e;
        // Range and value are set before the indicator is made, because it takes its bands and
        // value from the shape at that moment.
        e.SetMinValue(c.min);
        e.SetMaxValue(c.max);
        e.SetCurrentValue(c.min + 1);
        // The Create functions hand over a new part that the caller owns, so each is put in a
        // unique_ptr.
        std::unique_ptr<CQZPIndicator> ei(e.CreateMeterIndicator());
        ExpectBands(*ei, c.bands, "ellipse");
        // In the 30 to 30 case the value is 31, outside the range, and the indicator must still
        // start with it unclamped.
        EXPECT_EQ(ei->GetValue(), c.min + 1) << "starts at the shape's value";
        EXPECT_EQ(ei->GetQuantizeUnit(), 2.0);
        EXPECT_NE(dynamic_cast<CQZPIndicatorElliptical*>(ei.get()), nullptr);

        CQZPGaugeMultiPhaseBarShape b;
        b.SetMinValue(c.min);
        b.SetMaxValue(c.max);
        b.SetCurrentValue(c.max);
        std::unique_ptr<CQZPIndicator> bi(b.CreateMeterIndicator());
        ExpectBands(*bi, c.bands, "bar");
        EXPECT_EQ(bi->GetValue(), c.max);
        EXPECT_NE(dynamic_cast<CQZPIndicatorBar*>(bi.get()), nullptr);
    }
}

// The knob and the ellipse share a table of looks. The bar is checked apart, for its type and
// background only.
TEST(DialGauges, LooksAndPartsOfEachClass)
{
    CQZPGaugeKnobShape knob;
    CQZPGaugeMultiPhaseEllipseShape ellipse;
    CQZPGaugeMultiPhaseBarShape bar;
    const struct {
        CQZDrawShape* s;
        UINT type;
        UINT brush;
        COLORREF bk, pattern, font, line;
    } looks[] = {
        {&knob, 603, 56, RGB(0, 154, 192), RGB(0, 204, 167), RGB(255, 255, 255), RGB(255, 255, 255)},
        {&ellipse, 602, 57, RGB(171, 154, 192), RGB(250, 204, 167), RGB(0, 0, 0), RGB(0, 0, 0)},
    };
    for (const auto& l : looks) {
        EXPECT_EQ(l.s->GetType(), l.type);
        EXPECT_EQ(l.s->GetBrushType(), l.brush);
        EXPECT_EQ(l.s->GetBkColor(), l.bk);
        EXPECT_EQ(l.s->GetPatternColor(), l.pattern);
        EXPECT_EQ(l.s->GetFontColor(), l.font);
        EXPECT_EQ(l.s->GetLineColor(), l.line);
        // Copy returns a new shape owned by the caller.
        std::unique_ptr<CQZDrawShape> copy(l.s->Copy());
        EXPECT_EQ(copy->GetType(), l.type) << "a copy keeps type and colours";
        EXPECT_EQ(copy->GetBkColor(), l.bk);
    }
    EXPECT_EQ(bar.GetType(), 604u);
    EXPECT_EQ(bar.GetBkColor(), RGB(160, 255, 160));

    // The knob's indicator has neither bands nor a value of its own.
    knob.SetCurrentValue(33);
    // The shape's value of 33 is set first, so the 0 below shows that the knob's indicator does
    // not take it over.
    std::unique_ptr<CQZPIndicator> ki(knob.CreateMeterIndicator());
    EXPECT_NE(dynamic_cast<CQZPIndicatorKnob*>(ki.get()), nullptr);
    EXPECT_TRUE(ki->GetPhases().empty());
    EXPECT_EQ(ki->GetValue(), 0.0);
    EXPECT_EQ(ki->GetQuantizeUnit(), 2.0);
    // Both dials make the same scale and number.
    std::unique_ptr<CQZPMeterScale> ks(knob.CreateMeterScale()), es(ellipse.CreateMeterScale());
    for (CQZPMeterScale* s : {ks.get(), es.get()}) {
        auto* dial = dynamic_cast<CQZPMeterEllipticalScale*>(s);
        // A scale of another class would give null here, and the checks below read through the
        // pointer.
        ASSERT_NE(dial, nullptr);
        EXPECT_EQ(dial->GetStartAngle(), 110.0);
        // From 110 the scale runs to 430, which is 70 on the next turn, so a gap of 40 degrees
        // stays open between its ends.
        EXPECT_EQ(dial->GetSweepAngle(), 320.0);
        EXPECT_EQ(dial->GetTickUnit(), 2.0);
        EXPECT_EQ(dial->GetTickMajorFrequency(), 5);
        EXPECT_EQ(dial->GetScaleStyle(), QZP_SCALE_TICKS);
        // Compared with the system colour itself and not with a fixed number, so the check follows
        // whatever that colour is set to.
        EXPECT_EQ(dial->m_crColor, GetSysColor(COLOR_BTNFACE));
    }
    std::unique_ptr<CQZPIndicatorNumber> kn(knob.CreateNumberIndicator()), en(ellipse.CreateNumberIndicator());
    for (CQZPIndicatorNumber* n : {kn.get(), en.get()}) {
        EXPECT_EQ(n->m_size, CSize(60, 30));
        EXPECT_EQ(n->m_dwColors, 0x0057003Du);
        EXPECT_EQ(n->m_nDecimals, 0);
    }
    std::unique_ptr<CQZPMeterScale> bs(bar.CreateMeterScale());
    // typeid of the dereferenced pointer compares the exact class; a dynamic_cast would also
    // accept a class derived from it.
    EXPECT_EQ(typeid(*bs), typeid(CQZPMeterScale)) << "the bar's scale is the library's plain one";
    EXPECT_EQ(bs->GetTickUnit(), CQZPMeterScale().GetTickUnit());
}

TEST(DialGauges, TheThreeGaugesDrawTheirBandsAndValues)
{
    CQZDataModel model;
    model.SetPagePosition(QZPRect(0, 0, 640, 300));
    model.SetPageBkColor(RGB(255, 255, 255));
    auto* ellipse = new CQZPGaugeMultiPhaseEllipseShape;
    ellipse->Create(QZPRect(10, 30, 250, 270), "");
    ellipse->SetBrushType(QZP_FILL_SOLID);
    ellipse->SetCurrentValue(70);
    model.InsertShape(ellipse);
    auto* knob = new CQZPGaugeKnobShape;
    knob->Create(QZPRect(260, 30, 500, 270), "");
    knob->SetBrushType(QZP_FILL_SOLID);
    knob->SetCurrentValue(25);
    model.InsertShape(knob);
    auto* bar = new CQZPGaugeMultiPhaseBarShape;
    bar->Create(QZPRect(540, 10, 610, 290), "");
    bar->SetCurrentValue(90);
    model.InsertShape(bar);
    CQZPCanvasCore canvas;
    canvas.SetCurrentModel(&model);
    QImage img(640, 300, QImage::Format_ARGB32);
    // A new QImage has undefined contents, so it is filled before anything is drawn.
    img.fill(Qt::white);
    {
        // The inner block ends the device context before the picture is saved and its pixels are
        // read.
        CDC dc(&img);
        canvas.Draw(&dc);
    }
    img.save(QString::fromStdString(gaugetest::OutputDir() + "/dial_gauges.png"));
    // The scale belongs to the shape and is only borrowed here, unlike the parts returned by
    // CreateMeterScale.
    auto* scale = dynamic_cast<CQZPMeterEllipticalScale*>(ellipse->GetMeterScale());
    ASSERT_NE(scale, nullptr);
    // On a range of 0 to 100 the value 10 falls in the green band (0 to 40) and 95 in the red one
    // (80 to 100). Both points use the same second argument, so only the angle differs.
    const QZPPoint green = scale->PointAt(scale->ValueToAngle(10), 0.92);
    const QZPPoint red = scale->PointAt(scale->ValueToAngle(95), 0.92);
    EXPECT_EQ(gaugetest::Px(img, green.x, green.y), gaugetest::Rgb(kGreen));
    EXPECT_EQ(gaugetest::Px(img, red.x, red.y), gaugetest::Rgb(kRed));
    // 90 lies in the bar's red band: the bar is red just above its start.
    const QZPPoint start = bar->GetMeterScale()->ValueToPoint(bar->GetMeterScale()->GetMinimum());
    // The sample lies beside and a little above the scale's minimum. Green would be expected there
    // if each band coloured its own stretch, but the whole bar takes the colour of the value's
    // band.
    EXPECT_EQ(gaugetest::Px(img, start.x - 10, start.y - 20), gaugetest::Rgb(kRed));
}

TEST(DialGauges, KeptFacesFollowTheValueTheLookAndThePlace)
{
    // The dials, the tank and the dial meter keep their faces between paints and draw only what moves. Each
    // paint of a page that changes values, a colour (set directly, past the property bag) and a
    // place must be the very picture of the same page drawn without the cache.
    struct Page {
        // The model is declared before the canvas that points to it, so it is destroyed after the
        // canvas.
        CQZDataModel model;
        CQZPCanvasCore canvas;
        // Borrowed pointers: the model holds the shapes once they are inserted.
        CQZDrawShape* shapes[4];
        Page()
        {
            model.SetPagePosition(QZPRect(0, 0, 560, 200));
            model.SetPageBkColor(RGB(250, 245, 230));
            shapes[0] = new CQZPGaugeMultiPhaseEllipseShape;
            shapes[1] = new CQZPGaugeKnobShape;
            shapes[2] = new CQZPGaugeTankShape;
            shapes[3] = new CExtMeterShape;
            const QZPRect at[4] = {QZPRect(10, 20, 150, 160), QZPRect(160, 20, 300, 160), QZPRect(320, 40, 380, 170),
                                   QZPRect(400, 20, 550, 150)};
            for (int i = 0; i < 4; ++i) {
                shapes[i]->Create(at[i], "");
                shapes[i]->SetBrushType(QZP_FILL_SOLID);
                model.InsertShape(shapes[i]);
            }
            canvas.SetCurrentModel(&model);
        }
        void Set(double v, COLORREF fill, int dx)
        {
            for (CQZDrawShape* s : shapes) {
                s->SetCurrentValue(v);
                s->SetBkColor(fill);
            }
            // dx is the wanted distance from the starting left edge of 10, while MoveShape takes a
            // relative step. At left 10 a dx of 6 moves by 6; at left 16 the same dx moves
            // nothing. So one call brings a used page and a new one to the same place.
            if (dx != shapes[0]->GetDrawRect().left - 10)
                shapes[0]->MoveShape(dx - (shapes[0]->GetDrawRect().left - 10), 0);
        }
        QImage Paint()
        {
            QImage img(560, 200, QImage::Format_ARGB32);
            img.fill(Qt::white);
            CDC dc(&img);
            canvas.Draw(&dc);
            return img;
        }
    };
    // The steps change one thing at a time where they can: first the value, then the colour, then
    // value and place together, then the value again at the new place. A face kept wrongly after
    // any of these would show.
    const struct {
        double value;
        COLORREF fill;
        int dx;
    } steps[] = {{10, RGB(230, 230, 230), 0}, {70, RGB(230, 230, 230), 0}, {70, RGB(120, 200, 240), 0},
                 {35, RGB(120, 200, 240), 6}, {90, RGB(120, 200, 240), 6}};
    // This page lives through all the steps, so its kept faces meet each change; the page it is
    // compared with is built anew every time.
    Page kept;
    for (const auto& st : steps) {
        // Adds the step's value to every failure message, since the loop runs the same checks five
        // times.
        SCOPED_TRACE(st.value);
        kept.Set(st.value, st.fill, st.dx);
        const QImage frame = kept.Paint();
        Page fresh;
        fresh.Set(st.value, st.fill, st.dx);
        QImage expected;
        {
            // Works for as long as it is in scope, so it covers only the fresh page's paint; the
            // kept page has been painted before it, with the cache in use.
            CLayerCache::Afresh afresh;
            expected = fresh.Paint();
        }
        // QImage compares the pixels exactly, so even a slight difference at a smoothed edge
        // fails.
        EXPECT_EQ(frame, expected);
        // The two pictures are written only when they differ, for looking at side by side; a later
        // failing step overwrites them.
        if (frame != expected) {
            frame.save(QString::fromStdString(gaugetest::OutputDir() + "/kept_faces_frame.png"));
            expected.save(QString::fromStdString(gaugetest::OutputDir() + "/kept_faces_fresh.png"));
        }
    }
}
