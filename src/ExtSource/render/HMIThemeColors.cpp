/*
 * Works out the indexed colours, the style palette and the gradient pairs that owner-drawn
 * controls draw with. UpdateColors is the centre: it detects the style, reads the system colours,
 * derives the rest by blending and by the contrast helpers, then refreshes the gradients. The
 * order matters, because later steps read what earlier ones wrote to m_colors. Reads through C see
 * an override first, so overrides also feed the colours derived from them at the next update.
 * SetTheme and SetSysColorFunction run UpdateColors again, while SetColor only stores.
 */
#include "ExtSource/render/HMIThemeColors.h"

#include "ExtSource/render/HMIUxTheme.h"
#include "platform/gdiplus/CDC.h"
#include "platform/gdiplus/SysColors.h"
#include "platform/win/DesktopDC.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

// ---------------------------------------------------------------- slots and pairs

void CHMIColorSlot::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
        ar << UINT(m_crValue) << UINT(m_crOverride);
    else {
        UINT v = 0, o = 0;
        ar >> v >> o;
        m_crValue = v;
        m_crOverride = o;
    }
}

void CHMIGradientPair::Serialize(CArchive& ar)
{
    m_first.Serialize(ar);
    m_second.Serialize(ar);
    if (ar.IsStoring())
        ar << m_fBalance;
    else
        ar >> m_fBalance;
}

// ---------------------------------------------------------------- contrast

namespace hmitheme {
namespace {
struct W {
    double r, g, b;
};
constexpr W kWhite{195.0, 390.0, 65.0};

// Scales each channel so that 255 becomes 195, 390 or 65: in a distance, green counts twice as
// much as red and six times as much as blue.
W Weighted(COLORREF c)
{
    return {GetRValue(c) * 195.0 / 255.0, GetGValue(c) * 390.0 / 255.0, GetBValue(c) * 65.0 / 255.0};
}
double Dot(const W& a, const W& b) { return a.r * b.r + a.g * b.g + a.b * b.b; }
W Sub(const W& a, const W& b) { return {a.r - b.r, a.g - b.g, a.b - b.b}; }
W Scale(const W& a, double k) { return {a.r * k, a.g * k, a.b * k}; }
int Channel(double v, double full)
{
    const double w = std::clamp(v, 0.0, full);
    return std::clamp(int(w * 255.0 / full + 0.5), 0, 255);
}
COLORREF FromWeighted(const W& r) { return RGB(Channel(r.r, 195.0), Channel(r.g, 390.0), Channel(r.b, 65.0)); }
} // namespace

double Brightness(COLORREF c)
{
    const W w = Weighted(c);
    return std::sqrt(Dot(w, w));
}

// The darker the reference colour, the more distance is asked for: a threshold of 35 becomes 70 at
// brightness 0, 52.5 at 110 and stays 35 from 220 up.
double ScaleContrast(int nBrightness, int nThreshold)
{
    return (2.0 - std::min(nBrightness, 220) / 220.0) * nThreshold;
}

// The scaled threshold follows the brightness of a alone, so swapping a and b can change the
// answer. A distance equal to the threshold is not enough.
BOOL IsContrastSufficient(COLORREF a, COLORREF b, BOOL bScaled, int nThreshold)
{
    const double t = bScaled ? ScaleContrast(int(Brightness(a)), nThreshold) : double(nThreshold);
    const W d = Sub(Weighted(a), Weighted(b));
    return Dot(d, d) > t * t;
}

COLORREF LimitContrast(COLORREF a, COLORREF b, int nThreshold)
{
    const double t = ScaleContrast(int(Brightness(a)), nThreshold);
    const W wa = Weighted(a), wb = Weighted(b);
    const W diff = Sub(wa, wb);
    const double d = std::sqrt(Dot(diff, diff));
    // Equal colours have no line between them to move along.
    if (d == 0.0)
        return b;
    // Moves b towards a until t is left between them: at d = 100 and t = 35, k is 0.65 and 35
    // remain. With d below t, k turns negative and b moves away, so UpdateColors calls this only
    // after IsContrastSufficient has found the distance above t.
    const double k = (d - t) / d;
    return FromWeighted({wb.r + diff.r * k, wb.g + diff.g * k, wb.b + diff.b * k});
}

// Finds the colour at distance t from a on the line from black through b, or from white through b
// when the result is to be lighter, which keeps b's tint. The line is cut with a sphere of radius
// t around a, and of the two crossings the one nearer black or white is taken. Example: a and b
// black with threshold 50 give t = 100 and the grey RGB(58, 58, 58).
COLORREF EnsureContrast(COLORREF a, COLORREF b, int nThreshold)
{
    const double t = ScaleContrast(int(Brightness(a)), nThreshold);
    const double la = Brightness(a), lb = Brightness(b);
    // b stays on its side of a unless there is no room there: 442 is just above white's brightness
    // of about 440.9, and with la at most t even black is no farther than t from a.
    bool lighter = lb > la ? !(442.0 - t < la) : la <= t;
    const W wa = Weighted(a), wb = Weighted(b);
    const W p = lighter ? Sub(kWhite, wb) : wb;
    // For the lighter case both colours are mirrored at white, so the same arithmetic serves both
    // directions; the result is mirrored back below.
    const W q = lighter ? Sub(kWhite, wa) : wa;
    // The floor avoids a division by zero when b is black, or white in the lighter case.
    const double n = std::max(std::sqrt(Dot(p, p)), 0.001);
    const double qp = Dot(q, p);
    const W v = Sub(Scale(p, qp / (n * n)), q);
    // v is the shortest way from a to the line. A negative value here means the line never comes
    // within t of a; a pair that failed IsContrastSufficient at the same scaled threshold has b
    // itself within t, so it has a crossing.
    const double disc = t * t - Dot(v, v);
    if (disc < 0.0)
        return RGB(0, 0, 0);
    const double m = qp / n - std::sqrt(disc);
    W r = Scale(p, m / n);
    if (lighter)
        r = Sub(kWhite, r);
    return FromWeighted(r);
}
} // namespace hmitheme

// ---------------------------------------------------------------- the instance

namespace {
// The instance is reachable while its constructor still runs (the gradients ask for colours
// through GetThemeColor), so the pointer is set before the colours are worked out.
CHMIThemeColors* g_pInstance = nullptr;
std::unique_ptr<CHMIThemeColors> g_owner;

BYTE Byte(int v) { return BYTE(v & 0xFF); }

std::u16string Lower(const WCHAR* s)
{
    std::u16string out;
    for (; s && *s; ++s)
        out += (*s >= u'A' && *s <= u'Z') ? char16_t(*s - u'A' + u'a') : *s;
    return out;
}

bool Has(const std::u16string& s, const char16_t* what) { return s.find(what) != std::u16string::npos; }
} // namespace

CHMIThemeColors& CHMIThemeColors::GetInstance()
{
    if (!g_pInstance)
        g_owner.reset(new CHMIThemeColors);
    return *g_pInstance;
}

CHMIThemeColors::CHMIThemeColors()
{
    // Without this, GetThemeColor inside UpdateGradients would find no instance and construct
    // another, again and again.
    g_pInstance = this;
    // Both tables need the unset mark before UpdateColors: GetColor would otherwise take
    // uninitialised entries for overrides.
    std::fill(std::begin(m_overrides), std::end(m_overrides), HMI_COLOR_UNSET);
    std::fill(std::begin(m_themeColors), std::end(m_themeColors), HMI_COLOR_UNSET);
    UpdateColors();
    // Pairs 7 to 9 are fixed; UpdateGradients writes pairs 0 to 6 only.
    m_gradients[7].Set(RGB(255, 213, 140), RGB(255, 173, 85));
    m_gradients[8].Set(RGB(254, 142, 75), RGB(255, 207, 139));
    m_gradients[9].Set(RGB(255, 242, 200), RGB(255, 212, 151));
}

CHMIThemeColors::~CHMIThemeColors()
{
    if (g_pInstance == this)
        g_pInstance = nullptr;
}

COLORREF CHMIThemeColors::GetColor(int nIndex) const
{
    // The unsigned cast sends a negative index down the colour path as well, while a colour value
    // below 63, such as RGB(10, 0, 0) = 10, is read as an index.
    const UINT i = UINT(nIndex);
    if (i >= UINT(kColorCount))
        return COLORREF(i);
    return m_overrides[i] != HMI_COLOR_UNSET ? m_overrides[i] : m_colors[i];
}

COLORREF CHMIThemeColors::BlendColor(COLORREF a, COLORREF b, int nWeight) const
{
    const long long d = nWeight < 100 ? 100 : 1000;
    const long long w = nWeight;
    // Adding d / 2 rounds to nearest: weight 165 of 0 against 255 gives (255 * 835 + 500) / 1000 =
    // 213. Weights outside 0 to 1000 are not clamped; Byte just keeps the low 8 bits.
    auto mix = [&](int x, int y) { return Byte(int((x * w + y * (d - w) + d / 2) / d)); };
    return RGB(mix(GetRValue(a), GetRValue(b)), mix(GetGValue(a), GetGValue(b)), mix(GetBValue(a), GetBValue(b)));
}

COLORREF CHMIThemeColors::GetThemeSpecificColor(int nIndex) const
{
    // The style's colour is looked at first, so an override set with SetColor does not show here
    // for an index the style defines.
    if (nIndex >= 30 && nIndex < kColorCount && m_themeColors[nIndex] != HMI_COLOR_UNSET)
        return m_themeColors[nIndex];
    return GetColor(nIndex);
}

void CHMIThemeColors::SetColor(int nIndex, COLORREF cr)
{
    if (nIndex >= 0 && nIndex < kColorCount)
        m_overrides[nIndex] = cr;
}

void CHMIThemeColors::SetColors(int nCount, const int* pIndices, const COLORREF* pColors)
{
    for (int i = 0; i < nCount && pIndices && pColors; ++i)
        SetColor(pIndices[i], pColors[i]);
}

void CHMIThemeColors::SetTheme(int nTheme)
{
    m_nThemeSetting = nTheme;
    UpdateColors();
}

int CHMIThemeColors::GetCurrentTheme() const
{
    return (m_nThemeSetting == 6 || m_nThemeSetting == 7) ? m_nDetectedTheme : m_nThemeSetting;
}

void CHMIThemeColors::SetSysColorFunction(SysColorFunction pfn)
{
    m_pfnSysColor = pfn;
    UpdateColors();
}

BOOL CHMIThemeColors::IsLowColor(CDC* pDC)
{
    int bits = 0;
    if (pDC) {
        bits = pDC->GetDeviceCaps(BITSPIXEL);
    } else {
        CDC* desktop = GetDesktopDC();
        if (!desktop)
            return FALSE;
        bits = desktop->GetDeviceCaps(BITSPIXEL);
        ReleaseDesktopDC(desktop);
    }
    return bits >= 1 && bits <= 8;
}

int CHMIThemeColors::DetectTheme() const
{
    CHMIUxTheme theme(TRUE);
    if (!theme.IsThemeActive())
        return 0;
    if (IsLowColor(nullptr))
        return 0;
    WCHAR file[260] = {}, colour[260] = {}, size[260] = {};
    if (theme.GetCurrentThemeName(file, 260, colour, 260, size, 260) != S_OK)
        return 0;
    // The library fills the buffers; their last character stays a terminator whatever it wrote.
    file[259] = colour[259] = 0;
    const std::u16string f = Lower(file), c = Lower(colour);
    // The file name may come as a path, hence the substring search, while the colour scheme must
    // match whole: Luna.msstyles with NormalColor is lowered and gives 1. A Luna file with an
    // unlisted scheme goes on to the checks below.
    if (Has(f, u"luna.msstyles") || Has(f, u"winxp.luna.cjstyles")) {
        if (c == u"normalcolor")
            return 1;
        if (c == u"homestead")
            return 2;
        if (c == u"metallic")
            return 3;
    }
    if (m_bRoyaleDetection && (Has(f, u"royale.msstyles") || Has(f, u"winxp.royale.cjstyles")))
        return 4;
    if (m_bAeroDetection && Has(f, u"aero.msstyles"))
        return 5;
    return 0;
}

void CHMIThemeColors::UpdateColors()
{
    using namespace hmitheme;
    m_nDetectedTheme = DetectTheme();
    m_bLowColor = IsLowColor(nullptr);

    m_colors[0] = 0;
    for (int i = 1; i <= 29; ++i)
        m_colors[i] = m_pfnSysColor ? m_pfnSysColor(i) : GetSysColor(i);

    // Rows are target and source. All sources are plain system colours, so the row order is free;
    // the copies serve as they are on a low-colour display and as the starting point otherwise.
    static const int kDefaults[][2] = {{30, 15}, {31, 5},  {32, 13}, {33, 13}, {34, 16}, {35, 17}, {36, 5},  {37, 13},
                                       {38, 16}, {39, 16}, {40, 16}, {41, 5},  {42, 16}, {43, 16}, {44, 8},  {45, 7},
                                       {46, 18}, {47, 14}, {48, 16}, {49, 14}, {50, 13}, {51, 15}, {52, 16}, {53, 15},
                                       {54, 16}, {55, 15}, {56, 15}, {57, 16}, {58, 17}, {59, 0},  {60, 16}, {61, 16}};
    for (const auto& d : kDefaults)
        m_colors[d[0]] = C(d[1]);

    SetThemeSpecificColors();
    if (m_bLowColor) {
        UpdateGradients();
        return;
    }

    // Black colour 15 with white colour 18, or the reverse, marks a high-contrast scheme: blends
    // would grey it out, so pure system colours are assigned.
    const bool highContrast = (C(15) == 0 && C(18) == 0xFFFFFF) || (C(15) == 0xFFFFFF && C(18) == 0);
    if (highContrast) {
        m_colors[31] = C(13);
        m_colors[36] = C(13);
        m_colors[45] = C(14);
        m_colors[32] = C(18);
        m_colors[37] = C(18);
        m_colors[50] = C(13);
        m_colors[43] = C(18);
        m_colors[38] = C(18);
    } else {
        // Rows are target, a, b and weight, with both weight units in use: 165 is 16.5 %, 30 is 30
        // %. With colour 5 at 255 and colour 15 at 192 the first row gives 202. No row reads
        // another row's target.
        static const int kBlends[][4] = {{30, 5, 15, 165}, {31, 13, 5, 30}, {33, 13, 5, 50}, {41, 15, 5, 143},
                                         {35, 17, 5, 70},  {38, 16, 5, 75}, {39, 16, 5, 70}, {43, 46, 16, 20},
                                         {61, 46, 16, 15}, {40, 16, 5, 90}, {42, 15, 16, 90}};
        for (const auto& b : kBlends)
            m_colors[b[0]] = BlendColor(C(b[1]), C(b[2]), b[3]);
    }

    // Colour 30 is settled first because the table below measures several colours against it.
    if (IsContrastSufficient(C(15), C(30), TRUE, 35))
        m_colors[30] = LimitContrast(C(15), C(30), 35);
    // Rows are target, a, b and threshold; a target changes only when a and b are too close. Order
    // counts: 31 and 33 are corrected before the rows for 45, 37 and 47 use them as reference. The
    // row for 32 tests colour 13 and puts the moved result into 32.
    static const int kEnsure[][4] = {{31, 30, 31, 50},  {32, 30, 13, 100}, {33, 30, 33, 30},  {35, 41, 35, 80},
                                     {37, 33, 37, 100}, {38, 30, 38, 85},  {39, 30, 39, 50},  {43, 41, 43, 100},
                                     {61, 30, 61, 100}, {40, 30, 40, 80},  {44, 41, 44, 180}, {45, 31, 45, 180},
                                     {46, 30, 46, 180}, {47, 33, 47, 180}};
    for (const auto& e : kEnsure)
        if (!IsContrastSufficient(C(e[1]), C(e[2]), TRUE, e[3]))
            m_colors[e[0]] = EnsureContrast(C(e[1]), C(e[2]), e[3]);
    // The upper bound for 35: the table asks for at least 80 from 41, this for at most 145, both
    // scaled by the brightness of 41.
    if (IsContrastSufficient(C(41), C(35), TRUE, 145))
        m_colors[35] = LimitContrast(C(41), C(35), 145);

    if (!highContrast) {
        const COLORREF w = C(5), h = C(13), f = C(30);
        auto mix = [](int a, int b, int c) { return Byte(a * 40 / 100 + b * 10 / 100 + c * 50 / 100); };
        m_colors[36] = RGB(mix(GetRValue(w), GetRValue(h), GetRValue(f)), mix(GetGValue(w), GetGValue(h), GetGValue(f)),
                           mix(GetBValue(w), GetBValue(h), GetBValue(f)));
    }

    {
        const COLORREF face = C(15);
        const int m = std::max({GetRValue(face), GetGValue(face), GetBValue(face)});
        if (m == 0) {
            m_colors[48] = RGB(35, 35, 35);
        } else {
            // Raises the brightest channel by 35, at most to 255, and the others in proportion to
            // keep the tint: (236, 233, 216) becomes (255, 251, 233). Black has no ratio to scale
            // by, hence its fixed grey.
            const int n = m + std::min(255 - m, 35);
            m_colors[48] = RGB(GetRValue(face) * n / m, GetGValue(face) * n / m, GetBValue(face) * n / m);
        }
    }
    {
        const COLORREF s = C(16);
        if (C(15) == 0) {
            m_colors[49] = RGB(127, 127, 127);
        } else {
            const int m = std::max({GetRValue(s), GetGValue(s), GetBValue(s)});
            if (m == 0) {
                m_colors[49] = 0;
            } else {
                // The brightest channel drops by 43, not below 0, so a shadow of 128 becomes 85.
                // The test for 0 above avoids a division by zero.
                const int n = std::max(m - 43, 0);
                m_colors[49] = RGB(GetRValue(s) * n / m, GetGValue(s) * n / m, GetBValue(s) * n / m);
            }
        }
    }
    {
        // Read from m_colors, not through C, so an override of 31 does not reach 34.
        const COLORREF c31 = m_colors[31];
        m_colors[34] = RGB(int(GetRValue(c31) * 0.75), int(GetGValue(c31) * 0.75), int(GetBValue(c31) * 0.75));
    }
    {
        const COLORREF face = C(15);
        auto up = [](int v) { return v + 15 >= 255 ? 255 : v + 15; };
        m_colors[22] = RGB(up(GetRValue(face)), up(GetGValue(face)), up(GetBValue(face)));
    }
    m_colors[53] = C(30);
    m_colors[58] = C(40);
    m_colors[60] = m_colors[40];

    UpdateGradients();

    // IsAppThemed answers FALSE without an open handle, and 57 then stays the copy of colour 16.
    CHMIUxTheme theme(TRUE);
    theme.Open(nullptr, u"TREEVIEW");
    if (theme.IsAppThemed()) {
        COLORREF border = 0;
        if (SUCCEEDED(theme.GetThemeColor(0, 0, 3801, &border)))
            m_colors[57] = border;
    }
}

void CHMIThemeColors::UpdateGradients()
{
    const int theme = m_bUseSystemColors ? 0 : GetCurrentTheme();
    struct Pair {
        COLORREF a, b;
        float balance;
    };
    // Pairs 0 to 6 of themes 1, 4 and 5; 2; 3, and index 54 of each.
    static const Pair kBlue[7] = {
        {RGB(89, 135, 214), RGB(0, 45, 150), 0.5f},     {RGB(158, 190, 245), RGB(196, 218, 250), 0.5f},
        {RGB(89, 135, 214), RGB(0, 45, 150), 0.5f},     {RGB(221, 236, 254), RGB(129, 169, 226), 0.75f},
        {RGB(227, 239, 255), RGB(135, 173, 228), 0.5f}, {RGB(203, 221, 246), RGB(121, 161, 220), 0.5f},
        {RGB(227, 239, 255), RGB(147, 181, 231), 0.5f}};
    static const Pair kOlive[7] = {
        {RGB(175, 192, 130), RGB(99, 122, 68), 0.5f},   {RGB(217, 217, 167), RGB(242, 241, 228), 0.5f},
        {RGB(120, 142, 111), RGB(73, 91, 67), 0.5f},    {RGB(244, 247, 222), RGB(183, 198, 145), 0.3f},
        {RGB(255, 255, 237), RGB(184, 199, 146), 0.3f}, {RGB(230, 230, 209), RGB(164, 180, 120), 0.3f},
        {RGB(236, 240, 213), RGB(194, 206, 159), 0.5f}};
    static const Pair kSilver[7] = {
        {RGB(168, 167, 191), RGB(112, 111, 145), 0.5f},  {RGB(215, 215, 229), RGB(243, 243, 247), 0.5f},
        {RGB(168, 167, 191), RGB(119, 118, 151), 0.5f},  {RGB(249, 249, 255), RGB(156, 155, 183), 0.75f},
        {RGB(249, 249, 255), RGB(159, 157, 185), 0.75f}, {RGB(215, 215, 226), RGB(128, 126, 158), 0.75f},
        {RGB(233, 231, 241), RGB(186, 185, 205), 0.5f}};
    const Pair* table = nullptr;
    COLORREF cr54 = 0;
    switch (theme) {
    case 1:
    case 4:
    case 5:
        table = kBlue;
        cr54 = RGB(0, 45, 150);
        break;
    case 2:
        table = kOlive;
        cr54 = RGB(96, 128, 88);
        break;
    case 3:
        table = kSilver;
        cr54 = RGB(124, 124, 148);
        break;
    default: break;
    }
    if (table) {
        for (int i = 0; i < 7; ++i)
            m_gradients[i].Set(table[i].a, table[i].b, table[i].balance);
        m_colors[54] = cr54;
    } else {
        // Weights from 100 up are per mille, lower ones percent: pair 4 runs from 14.5 % face to
        // 93 % face.
        auto B = [this](COLORREF x, COLORREF y, int w) { return BlendColor(x, y, w); };
        const COLORREF face = GetThemeColor(15), window = GetThemeColor(5), shadow = GetThemeColor(16);
        m_gradients[0].Set(shadow, shadow);
        m_gradients[1].Set(face, B(face, window, 215));
        m_gradients[2].Set(face, shadow);
        m_gradients[3].Set(B(face, window, 205), face);
        m_gradients[4].Set(B(face, window, 145), B(face, window, 93));
        m_gradients[5].Set(B(face, window, 40), B(face, shadow, 95));
        m_gradients[6].Set(B(face, window, 165), B(face, window, 42));
    }
    // Comes last because it flattens pairs 1 and 3 to one colour whichever branch filled them.
    if (m_bLowColor) {
        const COLORREF face = GetThemeColor(15);
        m_gradients[1].Set(face, face);
        m_gradients[3].Set(face, face);
    }
}

void CHMIThemeColors::SetThemeSpecificColors()
{
    const int theme = m_bUseSystemColors ? 0 : GetCurrentTheme();
    int column = -1;
    switch (theme) {
    case 1:
    case 4:
    case 5: column = 0; break;
    case 2: column = 1; break;
    case 3: column = 2; break;
    default: break;
    }
    // Without a style each entry goes back to unset, and GetThemeSpecificColor falls back to
    // GetColor. The table below writes the same indices for each style, so a switch between styles
    // leaves no stale entry.
    if (column < 0) {
        std::fill(std::begin(m_themeColors), std::end(m_themeColors), HMI_COLOR_UNSET);
        return;
    }
    static const struct {
        int index;
        COLORREF cr[3];
    } kRows[] = {
        {38, {RGB(39, 65, 118), RGB(81, 94, 51), RGB(84, 84, 117)}},
        {39, {RGB(106, 140, 203), RGB(96, 128, 88), RGB(110, 109, 143)}},
        {40, {RGB(109, 150, 208), RGB(159, 174, 122), RGB(168, 167, 190)}},
        {41, {RGB(246, 246, 246), RGB(244, 244, 238), RGB(253, 250, 255)}},
        {43, {RGB(0, 45, 150), RGB(117, 141, 94), RGB(124, 124, 148)}},
        {31, {RGB(255, 238, 194), RGB(255, 238, 194), RGB(255, 238, 194)}},
        {32, {RGB(0, 0, 128), RGB(63, 93, 56), RGB(75, 75, 111)}},
        {50, {RGB(0, 0, 128), RGB(63, 93, 56), RGB(75, 75, 111)}},
        {37, {RGB(0, 0, 128), RGB(63, 93, 56), RGB(75, 75, 111)}},
        {33, {RGB(254, 128, 62), RGB(254, 128, 62), RGB(254, 128, 62)}},
        {36, {RGB(255, 192, 111), RGB(255, 192, 111), RGB(255, 192, 111)}},
        {30, {RGB(158, 190, 245), RGB(217, 217, 167), RGB(215, 215, 229)}},
        {47, {RGB(0, 0, 0), RGB(0, 0, 0), RGB(0, 0, 0)}},
        {59, {RGB(22, 30, 54), RGB(31, 34, 25), RGB(36, 32, 41)}},
    };
    for (const auto& r : kRows)
        m_themeColors[r.index] = r.cr[column];
}
