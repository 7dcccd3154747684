// The signal lamp and the seven-segment display: value intake, clicks, the lamp's forms lit and
// dark, and the display's segments for a set of texts, drawn offscreen and sampled at pixels.
#include "GaugeTestSupport.h"

#include "korvane/QZDataModel.h"
#include "korvane/QZGlobal.h"
#include "korvane/QZPVisualProxy.h"
#include "shapes/gauges/HMIDynamicLEDShape.h"
#include "shapes/gauges/HMILabelLedShape.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using gaugetest::Px;
using gaugetest::Rgb;

namespace {

TEST(Lamp, ValuesClicksAndCopies)
{
    // A value counts as if cut to a whole number: 1.7 becomes 1 and lights the lamp, 0.4 and -0.9
    // become 0 and darken it. 2 and -1 are neither 0 nor 1, so the lamp keeps its state. NaN
    // darkens it.
    const struct {
        double v;
        bool before, after;
    } rows[] = {{1.7, false, true}, {0.4, true, false}, {-0.9, true, false}, {2, false, false},
                {-1, true, true},   {std::nan(""), true, false}};
    for (const auto& r : rows) {
        CHMIDynamicLEDShape s;
        r.before ? s.SetLedOn() : s.SetLedOff();
        s.SetCurrentValue(r.v);
        EXPECT_EQ(bool(s.IsLedOn()), r.after) << r.v;
        // The lamp reports its state, not the number it was given: after 1.7 it reads 1.
        EXPECT_EQ(s.GetCurrentValue(), r.after ? 1.0 : 0.0) << r.v;
    }
    // Outside run mode a release inside toggles; in run mode a click does not change the lamp
    CHMIDynamicLEDShape s;
    // A new lamp is lit, so the first release inside turns it off, the one at x = 80 misses the
    // rectangle, and the third turns it on again.
    s.Create(QZPRect(10, 10, 40, 40), "");
    s.OnLButtonUp(0, CPoint(20, 20));
    EXPECT_FALSE(s.IsLedOn());
    s.OnLButtonUp(0, CPoint(80, 20));
    EXPECT_FALSE(s.IsLedOn());
    s.OnLButtonUp(0, CPoint(20, 20));
    EXPECT_TRUE(s.IsLedOn());
    CQZDataModel model;
    auto* live = new CHMIDynamicLEDShape;
    live->Create(QZPRect(10, 10, 40, 40), "");
    model.InsertShape(live);
    live->OnLButtonUp(0, CPoint(20, 20));
    EXPECT_TRUE(live->IsLedOn()) << "a click never shows a state the plant is not in";

    // Green and dark differ from the red and lit start values, so the checks below show that Copy
    // carries both and the archive neither.
    s.m_nLedColor = CHMIDynamicLEDShape::kGreen;
    s.SetLedOff();
    std::unique_ptr<CQZDrawShape> copy(s.Copy());
    auto* c = static_cast<CHMIDynamicLEDShape*>(copy.get());
    EXPECT_EQ(c->m_nLedColor, CHMIDynamicLEDShape::kGreen);
    EXPECT_FALSE(c->IsLedOn());
    std::unique_ptr<CObject> back(gaugetest::LoadObject(gaugetest::SaveObject(&s)));
    auto* r = dynamic_cast<CHMIDynamicLEDShape*>(back.get());
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->m_nLedColor, CHMIDynamicLEDShape::kRed) << "nothing of the lamp is stored";
    EXPECT_TRUE(r->IsLedOn());
}

TEST(Lamp, FormsLitAndDark)
{
    QZSetVisualProxy(new CQZPVisualProxy);
    gaugetest::Screen sc;
    const struct {
        int form, colour;
        bool lit;
    } rows[] = {{3001, 2001, true}, {3001, 2001, false}, {3002, 2002, true}, {3002, 2003, false},
                {3001, 2009, true}, {3005, 2001, true}};
    std::vector<CHMIDynamicLEDShape*> lamps;
    for (size_t i = 0; i < std::size(rows); ++i) {
        auto* s = new CHMIDynamicLEDShape;
        const int x = 10 + 50 * int(i);
        s->Create(QZPRect(x, 10, x + 40, 50), "");
        s->m_nLedForm = rows[i].form;
        s->m_nLedColor = rows[i].colour;
        rows[i].lit ? s->SetLedOn() : s->SetLedOff();
        sc.model.InsertShape(s);
    }
    // This flag is global and is set back right after the paint, so later tests do not draw with
    // it off.
    gfxData.m_bWithPort = FALSE;
    sc.Paint();
    gfxData.m_bWithPort = TRUE;
    sc.image.save(QString::fromStdString(gaugetest::OutputDir()) + "/lamps.png");
    for (size_t i = 0; i < std::size(rows); ++i) {
        const auto& r = rows[i];
        const int x = 10 + 50 * int(i);
        // The colour comes from the lamp's own functions, so this test proves that the drawing
        // uses the right one of the two, not which shades they return.
        const COLORREF want = r.lit ? CHMIDynamicLEDShape::LitColor(r.colour) : CHMIDynamicLEDShape::DarkColor(r.colour);
        if (r.form == 3005) {
            EXPECT_EQ(Px(sc.image, x + 25, 35), 0xFFFFFFu) << "an unknown form draws nothing";
            continue;
        }
        // The lamp's centre is (x + 20, 30), so this point is well inside both forms. The corner
        // point below is 18 left of and 17 under the centre, about 25 away, which is outside a
        // circle of radius 20.
        EXPECT_EQ(Px(sc.image, x + 25, 35), Rgb(want)) << i;
        // The circle leaves its corners; the square fills them
        EXPECT_EQ(Px(sc.image, x + 2, 47) == Rgb(want), r.form == 3002) << i;
    }
    // The SVG colour of lit green is full green
    CHMIDynamicLEDShape g;
    g.Create(QZPRect(0, 0, 10, 10), "");
    g.m_nLedColor = CHMIDynamicLEDShape::kGreen;
    CString svg;
    g.SVG_GenFill(svg, "", "");
    EXPECT_NE(svg.Find("#00ff00"), -1) << svg.GetString();
}

TEST(Display, TextsAndValues)
{
    CHMILabelLedShape s;
    EXPECT_EQ(s.GetLedText(), CString("0.00"));
    s.SetCurrentValue(12.3456);
    EXPECT_EQ(s.GetLedText(), CString("12.35"));
    // Short texts are filled up to three characters with zeros; the value is read from the text,
    // and abc, which is no number, gives 0.
    s.SetCurrentTextValue("7");
    EXPECT_EQ(s.PaddedText(), CString("007"));
    EXPECT_EQ(s.GetLedValue(), 7.0);
    s.SetCurrentTextValue("-1");
    EXPECT_EQ(s.PaddedText(), CString("-01")) << "zeros after the sign";
    s.SetCurrentTextValue("abc");
    EXPECT_EQ(s.GetLedValue(), 0.0);
    // One bit for each segment: 8 lights all seven, 0x7F. Characters without a pattern give 0,
    // also 0xE9, which is negative where char is signed.
    EXPECT_EQ(CHMILabelLedShape::SegmentsOf('-'), 1u << CHMILabelLedShape::G);
    EXPECT_EQ(CHMILabelLedShape::SegmentsOf('b'), 0u);
    EXPECT_EQ(CHMILabelLedShape::SegmentsOf(char(0xE9)), 0u);
    EXPECT_EQ(CHMILabelLedShape::SegmentsOf('8'), 0x7Fu);
}

// The segments of each text, sampled at the middle of each segment of each cell.
TEST(Display, SegmentsOfTexts)
{
    QZSetVisualProxy(new CQZPVisualProxy);
    gfxData.m_bWithPort = FALSE;
    const struct {
        const char* text;
        bool blanks;
        // The point takes a cell of its own, and 7 shows as 007. With blanks on, the text moves
        // one cell to the right; the leading '|' stands for the empty cell before it, whose
        // segments must all be dark.
        const char* cells;  // per cell the lit segments, '|' between cells; '.' the point
    } rows[] = {{"0.00", false, "abcdef|.|abcdef|abcdef"},
                {"12.35", false, "bc|abdeg|.|abcdg|acdfg"},
                {"-1.50", false, "g|bc|.|acdfg|abcdef"},
                {"7", false, "abcdef|abcdef|abc"},
                {"0.00", true, "|abcdef|.|abcdef|abcdef"}};
    int n = 0;
    for (const auto& r : rows) {
        gaugetest::Screen sc;
        auto* s = new CHMILabelLedShape;
        s->Create(QZPRect(10, 10, 300, 90), "");
        s->SetFontColor(RGB(255, 0, 0));
        s->SetBkColor(RGB(60, 0, 0));
        s->SetCurrentTextValue(r.text);
        s->PutPropBoolValue(CHMILabelLedShape::P_ID_LED_BLANK_CELLS, r.blanks);
        sc.model.InsertShape(s);
        sc.Paint();
        sc.image.save(QString::fromStdString(gaugetest::OutputDir()) + "/display_" + QString::number(n++) + ".png");
        // 80 high: cells 40 wide from left + 5, inset k = 4; segment thickness 8
        const int W0 = 40, k = 4, W = W0 - 2 * k, H = 80 - 2 * k;
        const struct {
            char seg;
            int x, y;
        } probe[] = {{'a', W / 2, 4}, {'b', W - 3, H / 4}, {'c', W - 3, 3 * H / 4}, {'d', W / 2, H - 4},
                     {'e', 3, 3 * H / 4}, {'f', 3, H / 4}, {'g', W / 2, H / 2}, {'.', 3, H - 3}};
        const QString cells = r.cells;
        const QStringList parts = cells.split('|');
        for (int i = 0; i < parts.size(); ++i) {
            const int X = 10 + i * W0 + 5 + k, Y = 10 + k;
            for (const auto& p : probe) {
                const QRgb got = Px(sc.image, X + p.x, Y + p.y);
                const bool lit = parts[i].contains(p.seg);
                if (p.seg == '.' && !lit) {
                    EXPECT_NE(got, Rgb(RGB(255, 0, 0))) << r.text << " cell " << i;
                    continue;
                }
                EXPECT_EQ(got, lit ? Rgb(RGB(255, 0, 0)) : Rgb(RGB(60, 0, 0)))
                    << r.text << " cell " << i << " segment " << p.seg;
            }
        }
    }
    gfxData.m_bWithPort = TRUE;
}

TEST(Display, TooSmallAndCutAtTheEdge)
{
    QZSetVisualProxy(new CQZPVisualProxy);
    gfxData.m_bWithPort = FALSE;
    gaugetest::Screen sc;
    auto* small = new CHMILabelLedShape;
    // Only 19 high, too low for any lit segment; row 20 below runs across its middle.
    small->Create(QZPRect(10, 10, 200, 29), "");
    small->SetFontColor(RGB(255, 0, 0));
    sc.model.InsertShape(small);
    auto* narrow = new CHMILabelLedShape;
    // 60 wide: the first cell spans x 15 to 55, a second would end at 95, past the edge at 70.
    // Column 75 is the middle of that second cell and would cross its segments a, g and d.
    narrow->Create(QZPRect(10, 100, 70, 180), "");
    narrow->SetFontColor(RGB(255, 0, 0));
    narrow->SetCurrentTextValue("888");
    sc.model.InsertShape(narrow);
    sc.Paint();
    gfxData.m_bWithPort = TRUE;
    for (int x = 10; x < 200; ++x)
        EXPECT_NE(Px(sc.image, x, 20), Rgb(RGB(255, 0, 0)));
    for (int y = 100; y < 180; ++y)
        EXPECT_NE(Px(sc.image, 75, y), Rgb(RGB(255, 0, 0))) << "cells stop at the right edge";
    // The middle of segment a in the first cell is lit, so the missing second cell does not come
    // from a display that drew nothing.
    EXPECT_EQ(Px(sc.image, 10 + 5 + 4 + 16, 104 + 4), Rgb(RGB(255, 0, 0)));
}

}  // namespace
