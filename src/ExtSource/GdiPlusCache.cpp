/*
 * Turns GDI pens, fill settings and fonts into GDI+ objects and keeps the latest of each kind for
 * reuse. A request is reduced to a key; an entry with an equal key is returned, otherwise a new
 * one is built and pushed, which deletes the one before it. The pointers handed out therefore
 * belong to the cache and last only until its next new entry or ClearCache. A static startup
 * object brackets all this: it starts GDI+ and, at exit, empties the three caches before shutting
 * it down. Gradients also depend on a rectangle, so they bypass the cache and belong to the
 * caller.
 */
#include "ExtSource/GdiPlusCache.h"

#include "platform/gdiplus/CDC.h"
#include "platform/gdiplus/GdiObjects.h"
#include "platform/gdiplus/Patterns.h"

#include <QLoggingCategory>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <vector>

using namespace Gdiplus;

// The threshold is warning, so the debug lines that report each new entry stay silent until a
// logging rule enables the category.
Q_LOGGING_CATEGORY(lcGdiPlusCache, "quillmark.gdiplus.cache", QtWarningMsg)

namespace {
// Plain pointers with constant initial values, so they are already null when static constructors
// run, in whatever order. GetInstance fills them on first use, without a lock.
CGdiPlusPenCache* g_pPenCache = nullptr;
CGdiPlusBrushCache* g_pBrushCache = nullptr;
CGdiPlusFontCache* g_pFontCache = nullptr;

// Keeps the newest entry only; the one it replaces is deleted at once, with its object.
template <class Entry>
void Trim(std::list<std::unique_ptr<Entry>>& entries)
{
    // The callers push the new entry at the back first, so popping the front spares it: with A
    // held and B pushed, A goes.
    while (entries.size() >= 2)
        entries.pop_front();
}
}

// Constructed during static initialisation, before the application's start-up runs.
static CGdiPlusStartup s_gdiPlusStartup;

CGdiPlusStartup::CGdiPlusStartup()
{
    GdiplusStartupInput input;
    GdiplusStartup(&m_token, &input, nullptr);
}

CGdiPlusStartup::~CGdiPlusStartup()
{
    // GDI+ objects have to be deleted before GdiplusShutdown, so the caches go first.
    CGdiPlusPenCache::ClearCache();
    CGdiPlusFontCache::ClearCache();
    CGdiPlusBrushCache::ClearCache();
    GdiplusShutdown(m_token);
}

// ------------------------------------------------------------------------------------- pens

CGdiPlusPenCache* CGdiPlusPenCache::GetInstance()
{
    if (!g_pPenCache)
        g_pPenCache = new CGdiPlusPenCache;
    return g_pPenCache;
}

// Pointers obtained from this cache dangle afterwards. Resetting the global to null lets a later
// GetInstance start a new, empty cache.
void CGdiPlusPenCache::ClearCache()
{
    delete g_pPenCache;
    g_pPenCache = nullptr;
}

// Recognises a dash pattern, given in multiples of the pen width, by exact comparison. The result
// uses the numbering that GDI pen styles and the GDI+ DashStyle share: 1 dash, 2 dot, 3 dash-dot,
// 4 dash-dot-dot. Null, another count or an unlisted pattern gives 0, solid.
int CGdiPlusPenCache::GetDashStyleFromPattern(const float* p, int count)
{
    if (!p)
        return 0;
    if (count == 2) {
        if (p[0] == 1.0f && p[1] == 3.0f)
            return 2;
        if (p[0] == 2.0f && p[1] == 4.0f)
            return 1;
        if (p[0] == 3.0f && p[1] == 6.0f)
            return 1;
        if (p[0] == 1.0f && p[1] == 4.5f)
            return 2;
    } else if (count == 4) {
        if (p[0] == 2.0f && p[1] == 4.0f && p[2] == 1.0f && p[3] == 4.0f)
            return 3;
        if (p[0] == 3.0f && p[1] == 6.0f && p[2] == 1.0f && p[3] == 6.0f)
            return 3;
    } else if (count == 6) {
        if (p[0] == 2.0f && p[1] == 3.0f && p[2] == 1.0f && p[3] == 3.0f && p[4] == 1.0f && p[5] == 3.0f)
            return 4;
        if (p[0] == 3.0f && p[1] == 4.5f && p[2] == 1.0f && p[3] == 4.5f && p[4] == 1.0f && p[5] == 4.5f)
            return 4;
    }
    return 0;
}

// Returns null for a null pen, for a plain pen whose style is PS_NULL or above, and for a record
// that cannot be read, so callers must test the result. A null pAlpha means opaque.
Pen* CGdiPlusPenCache::GetPen(CPen* pPen, const BYTE* pAlpha)
{
    if (!pPen)
        return nullptr;
    const BYTE alpha = pAlpha ? *pAlpha : 255;
    GdiPlusPenKey key;
    LOGPEN lp;
    if (pPen->GetLogPen(&lp)) {
        const int style = int(lp.lopnStyle & PS_STYLE_MASK);
        if (style >= PS_NULL)
            return nullptr;
        key.color = QZMakeArgb(lp.lopnColor, alpha);
        key.width = lp.lopnWidth.x ? float(lp.lopnWidth.x) : 1.0f;
        key.dashStyle = style;
    } else {
        // Asking with size 0 gives the length of the record, which varies with its style entries.
        // Refusing anything shorter than the fixed part also keeps the subtraction for held from
        // wrapping.
        const int size = pPen->GetObject(0, nullptr);
        if (size <= 0 || size_t(size) < offsetof(EXTLOGPEN, elpStyleEntry))
            return nullptr;
        std::vector<unsigned char> buf(size_t(size) + sizeof(DWORD), 0);
        if (pPen->GetObject(size, buf.data()) <= 0)
            return nullptr;
        EXTLOGPEN elp;
        std::memcpy(static_cast<void*>(&elp), buf.data(), offsetof(EXTLOGPEN, elpStyleEntry));
        key.color = QZMakeArgb(elp.elpColor, alpha);
        // Width 0 becomes 1, as for the plain pen above; the style entries are divided by it
        // below.
        key.width = elp.elpWidth ? float(elp.elpWidth) : 1.0f;
        // Only the style entries that the record really holds are read.
        const size_t entriesOffset = offsetof(EXTLOGPEN, elpStyleEntry);
        const size_t held = (size_t(size) - entriesOffset) / sizeof(DWORD);
        const DWORD n = elp.elpNumEntries;
        float pattern[6] = {};
        // The array holds six lengths, the longest pattern known. Of eight entries only six are
        // converted, but the real count is still passed on, matches no pattern and ends as solid.
        const int converted = int(std::min<size_t>({size_t(n), held, 6}));
        for (int i = 0; i < converted; ++i) {
            DWORD e = 0;
            std::memcpy(&e, buf.data() + entriesOffset + size_t(i) * sizeof(DWORD), sizeof(DWORD));
            // Width 2 with entries 6 and 12 gives 3 and 6, a dash. An entry of 1 is kept as it is,
            // so width 4 with 1 and 12 gives 1 and 3, a dot.
            pattern[i] = e == 1 ? 1.0f : float(e) / key.width;
        }
        key.dashStyle = size_t(n) <= held ? GetDashStyleFromPattern(pattern, int(n)) : 0;
    }
    return FindPen(key);
}

Pen* CGdiPlusPenCache::FindPen(const GdiPlusPenKey& key)
{
    for (auto& e : m_entries)
        if (e->key == key)
            return e->pen.get();
    return CreatePenEntry(key);
}

Pen* CGdiPlusPenCache::CreatePenEntry(const GdiPlusPenKey& key)
{
    auto entry = std::make_unique<GdiPlusPenEntry>();
    entry->key = key;
    entry->pen = std::make_unique<Pen>(Color(key.color), key.width);
    // Taken before the entry is moved into the list; the move hands over ownership but leaves the
    // pen where it is.
    Pen* pen = entry->pen.get();
    pen->SetLineJoin(LineJoinRound);
    const int w = int(key.width);
    // From width 5 on, the GDI+ dash styles serve unchanged. A thin solid pen takes neither branch
    // and keeps the default solid line.
    if (w >= 5) {
        pen->SetDashStyle(DashStyle(key.dashStyle));
    } else if (key.dashStyle >= 1 && key.dashStyle <= 4) {
        // Short dashes of thin GDI+ pens look like dots; these lengths match the GDI look.
        static const REAL kDash[4][4][6] = {
            // w <= 1
            {{16, 4}, {8, 8}, {16, 4, 8, 4}, {16, 4, 8, 4, 8, 4}},
            // w == 2
            {{10, 4}, {5, 5}, {10, 4, 5, 4}, {10, 4, 5, 4, 5, 4}},
            // w == 3
            {{8, 4}, {4, 4}, {8, 4, 4, 4}, {8, 4, 4, 4, 4, 4}},
            // w == 4
            {{10, 4}, {5, 5}, {10, 4, 5, 4}, {10, 4, 5, 4, 5, 4}},
        };
        // The rows of kDash are padded with zeros, so this count tells SetDashPattern how many
        // lengths are real. GDI+ multiplies them by the pen width: width 3 with style 3 takes 8,
        // 4, 4, 4 and draws 24, 12, 12, 12.
        static const int kCount[4] = {2, 2, 4, 6};
        const int row = w <= 1 ? 0 : w - 1;
        pen->SetDashPattern(kDash[row][key.dashStyle - 1], kCount[key.dashStyle - 1]);
    }
    m_entries.push_back(std::move(entry));
    Trim(m_entries);
    qCDebug(lcGdiPlusCache, "Create: Pen Count: (%d)", int(m_entries.size()));
    return pen;
}

// ----------------------------------------------------------------------------------- brushes

CGdiPlusBrushCache* CGdiPlusBrushCache::GetInstance()
{
    if (!g_pBrushCache)
        g_pBrushCache = new CGdiPlusBrushCache;
    return g_pBrushCache;
}

void CGdiPlusBrushCache::ClearCache()
{
    delete g_pBrushCache;
    g_pBrushCache = nullptr;
}

// The alphas are folded into the key's colours, so the same colour at another transparency is a
// different brush. A null alpha pointer means opaque.
Brush* CGdiPlusBrushCache::GetBrush(int fillType, COLORREF first, COLORREF second, const BYTE* pFirstAlpha,
                                    const BYTE* pSecondAlpha)
{
    GdiPlusBrushKey key;
    key.fillType = fillType;
    key.first = QZMakeArgb(first, pFirstAlpha ? *pFirstAlpha : 255);
    key.second = QZMakeArgb(second, pSecondAlpha ? *pSecondAlpha : 255);
    return FindBrush(key);
}

// Searches by object identity, not by content. A pointer the cache does not hold gets a
// default-constructed key, not an error.
GdiPlusBrushKey CGdiPlusBrushCache::GetBrushKey(const Brush* pBrush) const
{
    for (const auto& e : m_entries)
        if (e->brush.get() == pBrush)
            return e->key;
    return GdiPlusBrushKey();
}

Brush* CGdiPlusBrushCache::FindBrush(const GdiPlusBrushKey& key)
{
    for (auto& e : m_entries)
        if (e->key == key)
            return e->brush.get();
    return CreateBrushEntry(key);
}

// Types without a branch here, among them the gradients 42 to 61, give null and leave the held
// entry in place.
Brush* CGdiPlusBrushCache::CreateBrushEntry(const GdiPlusBrushKey& key)
{
    std::unique_ptr<Brush> brush;
    // Hatches count from 3 and library patterns from 62, so type 10 is hatch style 7 and type 70
    // is pattern 8. A hatch has the second colour as foreground and the first as background.
    const int t = key.fillType;
    if (t == 1)
        brush = std::make_unique<SolidBrush>(Color(key.first));
    else if (t == 2)
        brush = std::make_unique<SolidBrush>(Color(key.second));
    else if (t >= 3 && t <= 41)
        brush = std::make_unique<HatchBrush>(HatchStyle(t - 3), Color(key.second), Color(key.first));
    else if (t >= 62 && t <= 91) {
        // The library keeps its pattern fills as monochrome GDI bitmaps.
        CBitmap pattern;
        pattern.CreateFromImage(LibraryPatternImage(t - 62), true);
        Bitmap bitmap(static_cast<HBITMAP>(&pattern), nullptr);
        brush = std::make_unique<TextureBrush>(&bitmap, WrapModeTile);
    } else
        return nullptr;
    auto entry = std::make_unique<GdiPlusBrushEntry>();
    entry->key = key;
    entry->brush = std::move(brush);
    Brush* result = entry->brush.get();
    m_entries.push_back(std::move(entry));
    Trim(m_entries);
    qCDebug(lcGdiPlusCache, "Create a new brush in cache. Count = [%d].", int(m_entries.size()));
    return result;
}

// ------------------------------------------------------------------------------------- fonts

CGdiPlusFontCache* CGdiPlusFontCache::GetInstance()
{
    if (!g_pFontCache)
        g_pFontCache = new CGdiPlusFontCache;
    return g_pFontCache;
}

void CGdiPlusFontCache::ClearCache()
{
    delete g_pFontCache;
    g_pFontCache = nullptr;
}

GdiPlusFontKey CGdiPlusFontCache::KeyOf(const LOGFONT& lf)
{
    GdiPlusFontKey key;
    key.size = float(lf.lfHeight);
    // A face name may fill all LF_FACESIZE characters without a terminator; the extra zeroed byte
    // then ends the string.
    char face[LF_FACESIZE + 1] = {0};
    std::memcpy(face, lf.lfFaceName, LF_FACESIZE);
    key.face = face;
    // These are the GDI+ FontStyle bits: 1 bold, 2 italic, 4 underline, 8 strikeout. A font of
    // weight 400 that is italic and underlined gives 6.
    key.style = (lf.lfItalic == 1 ? 2 : 0) | (lf.lfUnderline == 1 ? 4 : 0) | (lf.lfWeight > 700 ? 1 : 0) |
                (lf.lfStrikeOut == 1 ? 8 : 0);
    key.weight = lf.lfWeight;
    key.width = lf.lfWidth;
    key.escapement = lf.lfEscapement;
    key.orientation = lf.lfOrientation;
    key.charSet = lf.lfCharSet;
    key.quality = lf.lfQuality;
    key.pitchAndFamily = lf.lfPitchAndFamily;
    return key;
}

Font* CGdiPlusFontCache::GetFont(CFont* pFont, CDC* pDC)
{
    if (!pFont)
        return nullptr;
    LOGFONT lf;
    if (!pFont->GetLogFont(&lf))
        return nullptr;
    return FindFont(KeyOf(lf), pDC, lf);
}

GdiPlusFontKey CGdiPlusFontCache::GetFontKey(const Font* pFont) const
{
    for (const auto& e : m_entries)
        if (e->font.get() == pFont)
            return e->key;
    return GdiPlusFontKey();
}

// The key alone decides a hit; pDC and lf matter only when a font has to be built.
Font* CGdiPlusFontCache::FindFont(const GdiPlusFontKey& key, CDC* pDC, const LOGFONT& lf)
{
    for (auto& e : m_entries)
        if (e->key == key)
            return e->font.get();
    return CreateFontEntry(key, pDC, lf);
}

Font* CGdiPlusFontCache::CreateFontEntry(const GdiPlusFontKey& key, CDC* pDC, const LOGFONT& lf)
{
    auto entry = std::make_unique<GdiPlusFontEntry>();
    entry->key = key;
    // Made from the whole LOGFONT (the proxy passes the font selected into pDC), so every
    // field, not only those of the key's style bits, reaches the GDI+ font.
    entry->font = std::make_unique<Font>(pDC ? pDC->GetSafeHdc() : nullptr, &lf);
    Font* font = entry->font.get();
    m_entries.push_back(std::move(entry));
    Trim(m_entries);
    qCDebug(lcGdiPlusCache, "Create: Font Count: (%d)", int(m_entries.size()));
    return font;
}

// --------------------------------------------------------------------------------- gradients

Brush* CreateGradientBrush(int fillType, COLORREF first, COLORREF second, CRect rect, const BYTE* pSecondAlpha,
                           const BYTE* pFirstAlpha)
{
    // The alpha pointers arrive with the second colour's first, the reverse of GetBrush, so take
    // care when passing both.
    const Color S(QZMakeArgb(second, pSecondAlpha ? *pSecondAlpha : 255));
    const Color F(QZMakeArgb(first, pFirstAlpha ? *pFirstAlpha : 255));
    // Edges become origin and size: left 10, top 20, right 110, bottom 70 gives a width of 100 and
    // a height of 50.
    const Rect r(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
    const int k = fillType - 42;
    if (k < 0 || k > 19)
        return nullptr;

    auto linear = [&](const Color& a, const Color& b, LinearGradientMode mode, bool centreBlend) -> Brush* {
        auto* brush = new LinearGradientBrush(r, a, b, mode);
        brush->SetWrapMode(WrapModeTile);
        // A factor of 0 is pure a and 1 is pure b, so the colour runs from a to b at the middle
        // and back. Type 47 (k = 5) thus shows the first colour at top and bottom and the second
        // halfway.
        if (centreBlend) {
            static const REAL factors[3] = {0.0f, 1.0f, 0.0f};
            static const REAL positions[3] = {0.0f, 0.5f, 1.0f};
            brush->SetBlend(factors, positions, 3);
        }
        return brush;
    };
    // Shades from the centre point out to the rectangle's edges. The centre may sit on a corner:
    // type 50 (k = 8) has the first colour at the top left, fading to the second.
    auto corners = [&](const Color& surround, const Color& centre, const Point& centrePoint) -> Brush* {
        const Point pts[4] = {Point(r.X, r.Y), Point(r.X + r.Width, r.Y), Point(r.X + r.Width, r.Y + r.Height),
                              Point(r.X, r.Y + r.Height)};
        auto* brush = new PathGradientBrush(pts, 4, WrapModeClamp);
        Color colors[4] = {surround, surround, surround, surround};
        INT n = 4;
        brush->SetSurroundColors(colors, &n);
        brush->SetCenterColor(centre);
        brush->SetCenterPoint(centrePoint);
        return brush;
    };
    auto ellipse = [&](const Color& surround, const Color& centre) -> Brush* {
        GraphicsPath path(FillModeAlternate);
        path.AddEllipse(r);
        auto* brush = new PathGradientBrush(&path);
        brush->SetGammaCorrection(TRUE);
        brush->SetCenterColor(centre);
        Color c = surround;
        INT n = 1;
        // The boundary is a single ellipse, so one surround colour serves all of it, where the
        // rectangle above sets one for each corner.
        brush->SetSurroundColors(&c, &n);
        return brush;
    };
    const Point mid(r.X + r.Width / 2, r.Y + r.Height / 2);
    switch (k) {
    case 0: return linear(S, F, LinearGradientModeVertical, false);
    case 1: return linear(F, S, LinearGradientModeVertical, false);
    case 2: return linear(F, S, LinearGradientModeHorizontal, false);
    case 3: return linear(S, F, LinearGradientModeHorizontal, false);
    case 4: return linear(S, F, LinearGradientModeVertical, true);
    case 5: return linear(F, S, LinearGradientModeVertical, true);
    case 6: return linear(F, S, LinearGradientModeHorizontal, true);
    case 7: return linear(S, F, LinearGradientModeHorizontal, true);
    case 8: return corners(S, F, Point(r.X, r.Y));
    case 9: return corners(S, F, Point(r.X + r.Width, r.Y));
    case 10: return corners(S, F, Point(r.X + r.Width, r.Y + r.Height));
    case 11: return corners(S, F, Point(r.X, r.Y + r.Height));
    case 12: return corners(S, F, mid);
    case 13: return corners(F, S, mid);
    case 14: return ellipse(F, S);
    case 15: return ellipse(S, F);
    case 16: return linear(F, S, LinearGradientModeForwardDiagonal, false);
    case 17: return linear(S, F, LinearGradientModeBackwardDiagonal, false);
    case 18: return linear(S, F, LinearGradientModeForwardDiagonal, false);
    case 19: return linear(F, S, LinearGradientModeBackwardDiagonal, false);
    }
    // Not reached: the range check on k admits only 0 to 19, and each of these has its case.
    return nullptr;
}
