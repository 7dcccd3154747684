// The electrical symbols: value colours, the state value's clamp, the strokes and the blade at
// the widths where their pens change, and the value label's text and flashing, drawn offscreen
// through the library's proxy and sampled at pixels.
#include "GaugeTestSupport.h"

#include "korvane/QZGlobal.h"
#include "korvane/QZPVisualProxy.h"
#include "shapes/gauges/HMIElectShape1.h"
#include "shapes/gauges/HMIElectShape2.h"
#include "shapes/gauges/HMIElectShape3.h"
#include "shapes/gauges/ValueToInt.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using gaugetest::Px;
using gaugetest::Rgb;

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(ElectSymbols, ValueToIntAndValueColours)
{
    // Fractions are cut towards zero, not rounded. The large values behave like a 64-bit
    // conversion of which the low 32 bits are kept: 4294967297 is 2^32 + 1 and gives 1, and 2^31
    // gives the most negative int. A missing value and values beyond 64 bits give 0.
    const struct {
        double v;
        int n;
    } ints[] = {{0.7, 0}, {-0.7, 0}, {1.99, 1}, {-1.5, -1}, {kNaN, 0}, {1e300, 0}, {-1e300, 0},
                {4294967297.0, 1}, {2147483648.0, int(0x80000000u)}};
    for (const auto& r : ints)
        EXPECT_EQ(hmidrawn::ValueToInt(r.v), r.n) << r.v;
    // The colour is chosen from the truncated value: 0 is red, 1 is green and the rest take the
    // button face. So -0.7 and a missing value both count as 0 and are red.
    const struct {
        double v;
        COLORREF cr;
    } colours[] = {{0.7, 0x0000FF}, {-0.7, 0x0000FF}, {1.99, 0x00FF00}, {2, gfxData.m_crBtnFace},
                   {-1, gfxData.m_crBtnFace}, {kNaN, 0x0000FF}};
    for (const auto& r : colours)
        EXPECT_EQ(hmielect::ValueColor(r.v), r.cr) << r.v;
}

TEST(ElectSymbols, StateValueClampsToTheRange)
{
    // The state is a whole number, so 0.6 becomes 0. In the rows where the minimum 10 lies above
    // the maximum 5, the maximum is tested first: 7 and 12 are above 5 and give 5, while 3 is not
    // above 5 but is below 10 and gives 10.
    const struct {
        double lo, hi, v, state;
        bool setMin;
    } rows[] = {{0, 1, 5, 1, true},    {0, 1, -3, 0, true},   {0, 1, 0.6, 0, true}, {10, 5, 3, 10, true},
                {10, 5, 7, 5, true},   {10, 5, 12, 5, true},  {0, 1, kNaN, 0, true},
                // without a minimum of its own the library's 0 stands, not the maximum
                {0, 50, -4, 0, false}, {0, 50, 60, 50, false}};
    for (const auto& r : rows) {
        CHMIElectShape2 s;
        if (r.setMin)
            s.SetMinValue(r.lo);
        // The limits go in before the state because the setter clamps against the limits it finds
        // at that moment.
        s.SetMaxValue(r.hi);
        s.SetStateValue(r.v);
        EXPECT_EQ(s.GetStateValue(), r.state) << r.lo << ".." << r.hi << " " << r.v;
        CHMIElectShape4 label;
        if (r.setMin)
            label.SetMinValue(r.lo);
        label.SetMaxValue(r.hi);
        // Calling through the library label's type checks that code knowing just the base class
        // gets the same clamp.
        static_cast<CQZPSimpleLabelShape&>(label).SetStateValue(r.v);
        EXPECT_EQ(label.GetStateValue(), r.state);
    }
}

template <class T>
T* Place(gaugetest::Screen& sc, QZPRect rc, double value, double state = 0)
{
    auto* s = new T;
    s->Create(rc, "");
    // The symbol is drawn in the non-flat style; in the flat style the base's drawing would appear
    // instead.
    s->SetFlat(FALSE);
    // The range is widened before the state is set, so that a state of 1 is within it.
    s->SetMaxValue(10);
    sc.model.InsertShape(s);
    s->SetCurrentValue(value);
    s->SetStateValue(state);
    return s;
}

// Symbols side by side for the values 0, 1 and 2, at widths 30 and 31, drawn and sampled.
TEST(ElectSymbols, DrawnInTheValueColourWithTheirGeometry)
{
    // Each drawing test in this group installs its own proxy, so none depends on another having
    // run first.
    QZSetVisualProxy(new CQZPVisualProxy);
    gaugetest::Screen sc;
    for (int v = 0; v < 3; ++v) {
        // Columns start 100 apart and their symbols end at x + 71, so neighbours cannot colour
        // each other's samples.
        const int x = 10 + 100 * v;
        Place<CHMIElectShape1>(sc, QZPRect(x, 10, x + 30, 40), v);
        Place<CHMIElectShape2>(sc, QZPRect(x, 50, x + 30, 120), v);
        Place<CHMIElectShape2>(sc, QZPRect(x + 40, 50, x + 71, 120), v);
        Place<CHMIElectShape3>(sc, QZPRect(x, 130, x + 30, 180), v);
        // State 1 switches this blade from the value colour to the held colour; the one at x has
        // state 0 and follows the value.
        Place<CHMIElectShape3>(sc, QZPRect(x + 40, 130, x + 71, 180), v, 1);
    }
    sc.Paint();
    sc.image.save(QString::fromStdString(gaugetest::OutputDir()) + "/elect_symbols.png");
    const COLORREF colours[] = {0x0000FF, 0x00FF00, gfxData.m_crBtnFace};
    for (int v = 0; v < 3; ++v) {
        const int x = 10 + 100 * v;
        const QRgb c = Rgb(colours[v]);
        // The middle of the 30 x 30 symbol, whose top is at 10.
        EXPECT_EQ(Px(sc.image, x + 15, 25), c) << v;
        // The stem from 28 to 12 below the top, at X = left + 15: 2 wide at 30, 4 wide at 31
        EXPECT_EQ(Px(sc.image, x + 15, 70), c) << v;
        // The row 70 is 20 below the top at 50, inside the stem, which runs from 62 to 78. A stem
        // 2 wide does not reach two pixels left of its centre line.
        EXPECT_EQ(Px(sc.image, x + 13, 70), 0xFFFFFFu) << v;
        // Half of 31 is cut to 15, so the centre line has the same offset as at width 30. Colour
        // on both sides of it shows the wider pen: a stem 2 wide would leave one side white.
        const int X31 = x + 40 + 15;
        EXPECT_EQ(Px(sc.image, X31 - 1, 70), c) << v;
        EXPECT_EQ(Px(sc.image, X31 + 1, 70), c) << v;
        // Nothing between 28 below the top and 28 above the bottom
        EXPECT_EQ(Px(sc.image, x + 15, 85), 0xFFFFFFu) << v;
        // Blade in the value colour: closed (upright at left + 9) for 0 only
        EXPECT_EQ(Px(sc.image, x + 9, 150) == c, v == 0) << v;
        // Held colour (state 1, the green the constructor gives): closed for a value above 0
        EXPECT_EQ(Px(sc.image, x + 40 + 9, 150) == Rgb(0x00FF00), v > 0) << v;
    }
    // The terminal circles' outline: centre (left + 6, top + 6), 6 x 6
    EXPECT_EQ(Px(sc.image, 10 + 3, 136), Rgb(0x0000FF));
}

TEST(ElectSymbols, FlatStyleDrawsTheBase)
{
    QZSetVisualProxy(new CQZPVisualProxy);
    gaugetest::Screen sc;
    auto* s = Place<CHMIElectShape1>(sc, QZPRect(10, 10, 60, 60), 0);
    s->SetFlat(TRUE);
    // In the symbol style, value 0 would make this pixel red, so finding the back colour there
    // shows that the base did the drawing.
    s->SetBkColor(RGB(10, 200, 30));
    s->SetBrushType(1);
    sc.Paint();
    EXPECT_EQ(Px(sc.image, 35, 35), qRgb(10, 200, 30) & 0xFFFFFF);
}

TEST(ElectSymbols, LabelTextFlashesAndMissingValues)
{
    CHMIElectShape4 s;
    s.SetCurrentValue(3.14159);
    EXPECT_EQ(s.GetCurrentTextValue(), CString("3.14"));
    EXPECT_TRUE(s.m_bValueChanged);
    // A flash lasts three passes. This call takes the count from 3 to 2; a repeated value leaves
    // it at 2, and a different value starts it again at 3.
    s.FlashDone();
    EXPECT_EQ(s.m_nFlashCount, 2);
    s.SetCurrentValue(3.14159);
    EXPECT_EQ(s.m_nFlashCount, 2) << "the same value again changes nothing";
    s.SetCurrentValue(2);
    EXPECT_EQ(s.GetCurrentTextValue(), CString("2.00"));
    EXPECT_EQ(s.m_nFlashCount, 3);
    s.SetCurrentValue(kNaN);
    EXPECT_EQ(s.GetCurrentTextValue(), CString("---")) << "a missing value is not shown as the last number";
    s.FlashDone();
    // NaN does not equal itself, so a plain comparison would see a change on each missing value
    // and the label would flash without end. Here missing after missing counts as unchanged and
    // the count stays at 2.
    s.SetCurrentValue(kNaN);
    EXPECT_EQ(s.m_nFlashCount, 2);
    // Two more passes use up the count; the flag then drops and the count is put back to 3 for the
    // next change.
    for (int i = 0; i < 2; ++i)
        s.FlashDone();
    EXPECT_FALSE(s.m_bValueChanged);
    EXPECT_EQ(s.m_nFlashCount, 3);
}

TEST(ElectSymbols, LabelDrawsInTheStateColourUnlessFlashing)
{
    QZSetVisualProxy(new CQZPVisualProxy);
    gaugetest::Screen sc;
    auto* s = Place<CHMIElectShape4>(sc, QZPRect(10, 10, 200, 60), 12.5, 1);
    s->SetFontColor(0);
    // Place has set a value, which raises the flag; it is cleared so that the state colour is
    // drawn and not the flash colour.
    s->m_bValueChanged = FALSE;
    sc.Paint();
    sc.image.save(QString::fromStdString(gaugetest::OutputDir()) + "/elect_label.png");
    // Pixels of the exact colour are counted over the label's rectangle, because where the glyphs
    // fall depends on the font. The threshold of 20 leaves room for blended edges.
    auto count = [&](QRgb c) {
        int n = 0;
        for (int y = 10; y < 60; ++y)
            for (int x = 10; x < 200; ++x)
                n += Px(sc.image, x, y) == c;
        return n;
    };
    EXPECT_GT(count(Rgb(0x00FF00)), 20) << "state 1: green text";
    s->m_bValueChanged = TRUE;
    // The test writes the colour itself, in place of the blink timers. Black differs from the
    // state's green, so the two sources can be told apart.
    s->m_crSymbolColor = 0;
    sc.Paint();
    EXPECT_EQ(count(Rgb(0x00FF00)), 0);
    EXPECT_GT(count(0), 20) << "flashing: the colour the blink timers wrote";
}

TEST(ElectSymbols, RecordsAndCopies)
{
    CHMIElectShape3 s;
    s.Create(QZPRect(0, 0, 40, 60), "");
    s.SetMaxValue(5);
    s.SetStateValue(1);
    s.m_crSymbolColor = 0x123456;
    std::unique_ptr<CQZDrawShape> copy(s.Copy());
    auto* c = dynamic_cast<CHMIElectShape3*>(copy.get());
    ASSERT_NE(c, nullptr);
    // The copy takes over the state, but its blink colour goes back to the initial one, as that
    // belongs to the running flash.
    EXPECT_EQ(c->GetStateValue(), 1.0);
    EXPECT_EQ(c->m_crSymbolColor, CHMIElectState::kInitialColor);
    const auto bytes = gaugetest::SaveObject(&s);
    std::unique_ptr<CObject> back(gaugetest::LoadObject(bytes));
    auto* r = dynamic_cast<CHMIElectShape3*>(back.get());
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->GetStateValue(), 0.0) << "nothing of its own is stored";
    // The loaded shape has state 0 and the saved one had 1, yet both give the same bytes, so the
    // state has no place in the record.
    EXPECT_EQ(gaugetest::SaveObject(r), bytes);
    EXPECT_EQ(r->GetType(), 662u);
}

}  // namespace
