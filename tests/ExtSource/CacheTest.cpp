// The one-slot pen, brush and font caches and the gradient brushes.
#include "ExtSource/GdiPlusCache.h"
#include "Support.h"

#include "platform/gdiplus/CDC.h"
#include "platform/gdiplus/GdiObjects.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

using namespace Gdiplus;

namespace {

// An empty result stands for a pen without a custom dash array, which is what {} means in the
// tables below; GetDashPattern is then not called at all.
std::vector<REAL> PatternOf(const Pen* pen)
{
    std::vector<REAL> p(size_t(pen->GetDashPatternCount()));
    if (!p.empty())
        pen->GetDashPattern(p.data(), INT(p.size()));
    return p;
}

TEST(PenCache, SamePenAndAlphaReuseOneObjectOtherAttributesReplaceIt)
{
    // The cache is a singleton shared by all tests, so it is emptied first to start from a known
    // state.
    CGdiPlusPenCache::ClearCache();
    auto* cache = CGdiPlusPenCache::GetInstance();
    CPen red(PS_SOLID, 2, RGB(255, 0, 0));
    const BYTE opaque = 255, half = 128;
    Pen* a = cache->GetPen(&red, &opaque);
    ASSERT_NE(a, nullptr);
    // Comparing addresses proves the reuse: an equal but newly made pen would have another address
    // while the first one is still held.
    EXPECT_EQ(cache->GetPen(&red, &opaque), a);
    EXPECT_EQ(cache->GetCount(), 1);
    Color c;
    a->GetColor(&c);
    // GDI+ colours are ARGB while a COLORREF keeps red in its low byte, so RGB(255, 0, 0) is
    // 0x0000FF there and must arrive as 0xFFFF0000. A missed swap would show up as blue.
    EXPECT_EQ(c.GetValue(), 0xFFFF0000u);
    EXPECT_EQ(a->GetWidth(), 2.0f);
    EXPECT_EQ(a->GetLineJoin(), LineJoinRound);

    // Alpha is part of the key.
    Pen* b = cache->GetPen(&red, &half);
    // With one slot, asking for another alpha replaces the pen. From here on a must not be
    // dereferenced, and after the blue request the same holds for b.
    ASSERT_NE(b, nullptr);
    b->GetColor(&c);
    EXPECT_EQ(c.GetAlpha(), 128);
    EXPECT_EQ(cache->GetCount(), 1);

    CPen blue(PS_DASH, 2, RGB(0, 0, 255));
    Pen* d = cache->GetPen(&blue, &opaque);
    EXPECT_EQ(cache->GetCount(), 1);
    d->GetColor(&c);
    EXPECT_EQ(c.GetValue(), 0xFF0000FFu);
}

TEST(PenCache, PensThatDrawNothingGiveNull)
{
    auto* cache = CGdiPlusPenCache::GetInstance();
    const BYTE opaque = 255;
    EXPECT_EQ(cache->GetPen(nullptr, &opaque), nullptr);
    CPen none(PS_NULL, 1, RGB(0, 0, 0));
    EXPECT_EQ(cache->GetPen(&none, &opaque), nullptr);
    // An inside-frame pen counts as drawing nothing here even though it has a width and a colour.
    CPen frame(PS_INSIDEFRAME, 3, RGB(0, 0, 0));
    EXPECT_EQ(cache->GetPen(&frame, &opaque), nullptr);
    // Width 0 is not "no pen": GDI draws such a pen one pixel wide, so the GDI+ pen must have
    // width 1.
    CPen zero(PS_SOLID, 0, RGB(0, 0, 0));
    ASSERT_NE(cache->GetPen(&zero, &opaque), nullptr);
    EXPECT_EQ(cache->GetPen(&zero, &opaque)->GetWidth(), 1.0f);
}

// One row of the dash table. builtIn is compared only when pattern is empty; in rows with a
// pattern its value is just a filler.
struct DashCase {
    int style;
    int width;
    std::vector<REAL> pattern;  // empty: the built-in style or solid
    DashStyle builtIn;
};

class PenDashes : public ::testing::TestWithParam<DashCase> {};

TEST_P(PenDashes, ThinPensGetGdiLikePatternsWidePensTheBuiltInStyle)
{
    const DashCase& c = GetParam();
    CPen pen(c.style, c.width, RGB(0, 0, 0));
    const BYTE opaque = 255;
    Pen* p = CGdiPlusPenCache::GetInstance()->GetPen(&pen, &opaque);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(PatternOf(p), c.pattern);
    if (c.pattern.empty()) {
        EXPECT_EQ(p->GetDashStyle(), c.builtIn);
    }
}

// GDI+ multiplies dash entries by the pen width, so {16, 4} at width 1 is 16 pixels on and 4 off,
// and {10, 4} at width 2 is 20 on and 8 off. The two PS_DOT rows at widths 4 and 5 mark the
// border: 4 still has its own pattern {5, 5}, 5 falls back to the built-in style.
INSTANTIATE_TEST_SUITE_P(
    Widths, PenDashes,
    ::testing::Values(DashCase{PS_SOLID, 1, {}, DashStyleSolid}, DashCase{PS_DASH, 1, {16, 4}, DashStyleSolid},
                      DashCase{PS_DOT, 1, {8, 8}, DashStyleSolid},
                      DashCase{PS_DASHDOT, 1, {16, 4, 8, 4}, DashStyleSolid},
                      DashCase{PS_DASHDOTDOT, 1, {16, 4, 8, 4, 8, 4}, DashStyleSolid},
                      DashCase{PS_DASH, 2, {10, 4}, DashStyleSolid}, DashCase{PS_DOT, 3, {4, 4}, DashStyleSolid},
                      DashCase{PS_DASHDOT, 3, {8, 4, 4, 4}, DashStyleSolid},
                      DashCase{PS_DOT, 4, {5, 5}, DashStyleSolid}, DashCase{PS_DOT, 5, {}, DashStyleDot},
                      DashCase{PS_DASHDOTDOT, 6, {}, DashStyleDashDotDot}));

// A geometric pen with user style entries. The entries are lengths, not multiples of the width, so
// the same entries can mean different styles at different widths.
struct ExtCase {
    int width;
    std::vector<DWORD> entries;
    std::vector<REAL> pattern;  // the thin pen's pattern for the dash style the entries give
};

class ExtendedPens : public ::testing::TestWithParam<ExtCase> {};

// Follows one extended pen through the whole path: entries divided by the width, the quotient
// matched to a dash style, and that style given the pattern for the width.
TEST_P(ExtendedPens, StyleEntriesInPenWidthsPickTheDashStyle)
{
    const ExtCase& c = GetParam();
    LOGBRUSH lb;
    lb.lbStyle = BS_SOLID;
    lb.lbColor = RGB(0, 128, 0);
    // Without entries the pen is plain solid with a null array and a count of 0; PS_USERSTYLE goes
    // only with a filled array.
    CPen pen(PS_GEOMETRIC | (c.entries.empty() ? PS_SOLID : PS_USERSTYLE), c.width, &lb, int(c.entries.size()),
             c.entries.empty() ? nullptr : c.entries.data());
    LOGPEN lp;
    // An assertion, because a pen that answers GetLogPen would be read as an ordinary one and the
    // rest of the test would prove nothing about the entries.
    ASSERT_FALSE(pen.GetLogPen(&lp)) << "the extended road must be taken";
    const BYTE opaque = 255;
    Pen* p = CGdiPlusPenCache::GetInstance()->GetPen(&pen, &opaque);
    ASSERT_NE(p, nullptr);
    Color col;
    p->GetColor(&col);
    EXPECT_EQ(col.GetValue(), 0xFF008000u);
    EXPECT_EQ(p->GetWidth(), float(c.width));
    EXPECT_EQ(PatternOf(p), c.pattern);
}

// At width 2, {4, 8} becomes {2, 4}, a dash, hence {10, 4}; {2, 6} becomes {1, 3}, a dot, hence
// {5, 5}. {1, 3} becomes {0.5, 1.5} and {4, 8, 4} becomes {2, 4, 1}; neither matches a style, so
// the pen stays solid.
INSTANTIATE_TEST_SUITE_P(Patterns, ExtendedPens,
                         ::testing::Values(ExtCase{2, {}, {}}, ExtCase{2, {4, 8}, {10, 4}},
                                           ExtCase{2, {2, 6}, {5, 5}}, ExtCase{2, {1, 3}, {}},
                                           ExtCase{1, {2, 4, 1, 4}, {16, 4, 8, 4}},
                                           ExtCase{2, {4, 6, 2, 6, 2, 6}, {10, 4, 5, 4, 5, 4}},
                                           ExtCase{2, {4, 8, 4}, {}}));

TEST(PenCache, DashStyleFromPatternTable)
{
    struct Row {
        std::vector<float> p;
        int style;
    };
    // The styles have the values of PS_SOLID (0) to PS_DASHDOTDOT (4). Each dashed style is met in
    // two sizes, the second 1.5 times the first for most of them. An odd count, an uneven last gap
    // ({2, 4, 1, 5}) or no entries at all give 0; in the empty row the pointer may be null.
    const Row rows[] = {{{1, 3}, 2},          {{2, 4}, 1},          {{3, 6}, 1},
                        {{1, 4.5f}, 2},       {{2, 4, 1, 4}, 3},    {{3, 6, 1, 6}, 3},
                        {{2, 3, 1, 3, 1, 3}, 4}, {{3, 4.5f, 1, 4.5f, 1, 4.5f}, 4}, {{1, 1}, 0},
                        {{2, 4, 1}, 0},       {{2, 4, 1, 5}, 0},    {{}, 0}};
    for (const Row& r : rows)
        EXPECT_EQ(CGdiPlusPenCache::GetDashStyleFromPattern(r.p.data(), int(r.p.size())), r.style)
            << "pattern of " << r.p.size();
}

TEST(BrushCache, FillTypesToBrushKinds)
{
    auto* cache = CGdiPlusBrushCache::GetInstance();
    const BYTE a = 255;
    struct Row {
        int type;
        bool made;
        BrushType kind;
    };
    // The rows sit on both sides of each border: 1 and 2 solid, 3 to 41 hatch, 62 to 91 texture.
    // 42 to 61 are the gradients, which need a rectangle and come from CreateGradientBrush
    // instead, so the cache gives null. In null rows kind is not read.
    const Row rows[] = {{0, false, {}},
                        {1, true, BrushTypeSolidColor},
                        {2, true, BrushTypeSolidColor},
                        {3, true, BrushTypeHatchFill},
                        {41, true, BrushTypeHatchFill},
                        {42, false, {}},
                        {61, false, {}},
                        {62, true, BrushTypeTextureFill},
                        {91, true, BrushTypeTextureFill},
                        {92, false, {}},
                        {-1, false, {}}};
    for (const Row& r : rows) {
        Brush* b = cache->GetBrush(r.type, RGB(255, 0, 0), RGB(0, 0, 255), &a, &a);
        // An assertion, since the brush is used next; it also stops a null from passing unnoticed
        // where a brush is expected.
        ASSERT_EQ(b != nullptr, r.made) << "fill type " << r.type;
        if (b) {
            EXPECT_EQ(b->GetType(), r.kind) << "fill type " << r.type;
        }
        // Only the upper limit is checked, because a refused type says nothing about whether the
        // slot still holds the previous brush.
        EXPECT_LE(cache->GetCount(), 1);
    }
}

TEST(BrushCache, SolidColoursHatchStylesAndKeys)
{
    auto* cache = CGdiPlusBrushCache::GetInstance();
    const BYTE a = 200;
    Color c;
    // The alpha of 200 is 0xC8, the top byte of the colours expected below. Type 1 takes the first
    // colour and type 2 the second.
    auto* first = static_cast<SolidBrush*>(cache->GetBrush(1, RGB(255, 0, 0), RGB(0, 0, 255), &a, &a));
    first->GetColor(&c);
    EXPECT_EQ(c.GetValue(), 0xC8FF0000u);
    EXPECT_EQ(cache->GetBrush(1, RGB(255, 0, 0), RGB(0, 0, 255), &a, &a), first);
    // Looks the key up from the brush pointer, so it has to be asked while first is still the
    // cached brush, before the next GetBrush.
    EXPECT_EQ(cache->GetBrushKey(first).fillType, 1);
    auto* second = static_cast<SolidBrush*>(cache->GetBrush(2, RGB(255, 0, 0), RGB(0, 0, 255), &a, &a));
    second->GetColor(&c);
    EXPECT_EQ(c.GetValue(), 0xC80000FFu);

    auto* h0 = static_cast<HatchBrush*>(cache->GetBrush(3, RGB(255, 0, 0), RGB(0, 0, 255), &a, &a));
    // The hatch style is the fill type minus 3: type 3 gives style 0 and type 41 gives 38.
    EXPECT_EQ(h0->GetHatchStyle(), HatchStyle(0));
    h0->GetForegroundColor(&c);
    EXPECT_EQ(c.GetValue(), 0xC80000FFu) << "the second colour is the hatch's foreground";
    h0->GetBackgroundColor(&c);
    EXPECT_EQ(c.GetValue(), 0xC8FF0000u);
    auto* h38 = static_cast<HatchBrush*>(cache->GetBrush(41, RGB(255, 0, 0), RGB(0, 0, 255), &a, &a));
    EXPECT_EQ(h38->GetHatchStyle(), HatchStyle(38));

    // A brush the cache no longer holds has a fresh key.
    EXPECT_EQ(cache->GetBrushKey(nullptr).fillType, -1);
}

TEST(GradientBrush, TypesOutsideTheGradientRangeGiveNullCentrePointTruncates)
{
    const BYTE a = 255;
    // 41 and 62 are the direct neighbours of the gradient range 42 to 61.
    for (int t : {0, 1, 41, 62, 92, -5})
        EXPECT_EQ(CreateGradientBrush(t, 0, 0, CRect(0, 0, 10, 10), &a, &a), nullptr) << t;
    for (int t = 42; t <= 61; ++t) {
        // Gradient brushes are not cached: the caller owns each one and has to delete it, hence
        // the unique_ptr, unlike the pointers the caches hand out.
        std::unique_ptr<Brush> b(CreateGradientBrush(t, RGB(255, 0, 0), RGB(0, 0, 255), CRect(0, 0, 10, 10), &a, &a));
        ASSERT_NE(b, nullptr) << t;
        const bool path = t >= 50 && t <= 57;
        EXPECT_EQ(b->GetType(), path ? BrushTypePathGradient : BrushTypeLinearGradient) << t;
    }
    // The middle is computed in integers: x is (10 + 15) / 2 = 12, not 12.5, and y is (20 + 30) /
    // 2 = 25.
    std::unique_ptr<Brush> b(CreateGradientBrush(54, RGB(255, 0, 0), RGB(0, 0, 255), CRect(10, 20, 15, 30), &a, &a));
    PointF centre;
    static_cast<PathGradientBrush*>(b.get())->GetCenterPoint(&centre);
    EXPECT_EQ(centre.X, 12.0f);
    EXPECT_EQ(centre.Y, 25.0f);
    // The alphas are taken in their own order: the second colour's first.
    const BYTE sa = 10, fa = 250;
    // sa = 10 (0x0A) goes with the second colour, blue, and fa = 250 (0xFA) with the first, red.
    // Two different alphas are needed here, as equal ones would hide a swap.
    std::unique_ptr<Brush> lin(CreateGradientBrush(44, RGB(255, 0, 0), RGB(0, 0, 255), CRect(0, 0, 10, 10), &sa, &fa));
    Color cols[2];
    static_cast<LinearGradientBrush*>(lin.get())->GetLinearColors(cols);
    EXPECT_EQ(cols[0].GetValue(), 0xFAFF0000u);  // type 44 runs from the first colour
    EXPECT_EQ(cols[1].GetValue(), 0x0A0000FFu);
}

LOGFONT Face(const char* face, LONG height, LONG weight)
{
    LOGFONT lf;
    lf.lfHeight = height;
    lf.lfWeight = weight;
    std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    return lf;
}

TEST(FontCache, KeyBitsAndTheFullSetOfFields)
{
    struct Row {
        LONG weight;
        BYTE italic, underline, strike;
        int style;
    };
    // The style is a sum of bits: 1 bold, 2 italic, 4 underline, 8 strikeout, so weight 800 with
    // italic gives 3. The bold bit starts above 700, not at it, and an italic byte of 2 sets no
    // bit.
    const Row rows[] = {{400, 0, 0, 0, 0}, {700, 0, 0, 0, 0}, {701, 0, 0, 0, 1}, {800, 1, 0, 0, 3},
                        {400, 0, 1, 0, 4}, {400, 0, 0, 1, 8}, {400, 2, 0, 0, 0}};
    for (const Row& r : rows) {
        LOGFONT lf = Face("Arial", -12, r.weight);
        lf.lfItalic = r.italic;
        lf.lfUnderline = r.underline;
        lf.lfStrikeOut = r.strike;
        EXPECT_EQ(CGdiPlusFontCache::KeyOf(lf).style, r.style) << "weight " << r.weight;
    }
    EXPECT_EQ(CGdiPlusFontCache::KeyOf(Face("Arial", -12, 400)).size, -12.0f);
    // Fonts that draw differently never share a key.
    const LOGFONT base = Face("Arial", -12, 400);
    // Weight 700 gives the same style bits as 400, so these two keys differ only because the
    // weight itself is part of the key. Face names are compared with their case: "arial" is not
    // "Arial".
    LOGFONT bold = base;
    bold.lfWeight = 700;
    LOGFONT strike = base;
    strike.lfStrikeOut = 1;
    LOGFONT charset = base;
    charset.lfCharSet = 161;
    LOGFONT face = Face("arial", -12, 400);
    for (const LOGFONT* other : {&bold, &strike, &charset, &face})
        EXPECT_FALSE(CGdiPlusFontCache::KeyOf(base) == CGdiPlusFontCache::KeyOf(*other));
    EXPECT_TRUE(CGdiPlusFontCache::KeyOf(base) == CGdiPlusFontCache::KeyOf(Face("Arial", -12, 400)));
}

TEST(FontCache, SelectedFontGivesOneCachedObjectUntilAnotherFontIsAsked)
{
    proxytest::Canvas canvas(20, 20);
    CFont normal, bold;
    LOGFONT lf = Face("Arial", -14, 400);
    normal.CreateFontIndirect(&lf);
    lf.lfWeight = 700;
    bold.CreateFontIndirect(&lf);
    auto* cache = CGdiPlusFontCache::GetInstance();
    EXPECT_EQ(cache->GetFont(nullptr, canvas.dc.get()), nullptr);
    // The font asked for is selected into the DC before each request, so the DC and the CFont
    // argument agree on which font is meant.
    canvas.dc->SelectObject(&normal);
    Font* f1 = cache->GetFont(&normal, canvas.dc.get());
    ASSERT_NE(f1, nullptr);
    EXPECT_EQ(cache->GetFont(&normal, canvas.dc.get()), f1);
    EXPECT_EQ(cache->GetFontKey(f1).weight, 400);
    canvas.dc->SelectObject(&bold);
    // Replaces the font in the single slot, so f1 must not be dereferenced from here on.
    Font* f2 = cache->GetFont(&bold, canvas.dc.get());
    ASSERT_NE(f2, nullptr);
    EXPECT_EQ(cache->GetCount(), 1);
    EXPECT_EQ(cache->GetFontKey(f2).weight, 700);
    EXPECT_TRUE(f2->GetStyle() & FontStyleBold) << "weight 700 reaches the GDI+ font";
    canvas.Finish();
}

TEST(Caches, ClearCacheDropsEverythingAndIsHarmlessTwice)
{
    const BYTE a = 255;
    // Puts something into the brush slot, so that the first clear has an object to drop and the
    // second meets an empty cache.
    CGdiPlusBrushCache::GetInstance()->GetBrush(1, 0, 0, &a, &a);
    CGdiPlusBrushCache::ClearCache();
    CGdiPlusBrushCache::ClearCache();
    CGdiPlusPenCache::ClearCache();
    CGdiPlusFontCache::ClearCache();
    // GetInstance has to keep working after a clear: clearing drops the cached objects, and the
    // next call still gives a usable cache.
    EXPECT_EQ(CGdiPlusBrushCache::GetInstance()->GetCount(), 0);
    EXPECT_EQ(CGdiPlusPenCache::GetInstance()->GetCount(), 0);
    EXPECT_GE(GdiplusActiveStartups(), 1) << "GDI+ is started during static initialisation";
}

}  // namespace
