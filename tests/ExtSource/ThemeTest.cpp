// The visual-style layer and the theme colours: the "library missing" answers every machine
// gets here, the module binding with in-process modules standing in for system libraries, and
// the colour scheme on the classic, high-contrast, low-colour and styled schemes.
#include "ExtSource/render/HMIThemeColors.h"
#include "ExtSource/render/HMIUxTheme.h"
#include "platform/gdiplus/SysColors.h"
#include "platform/win/DesktopDC.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

template <class Fn>
FARPROC Proc(Fn fn)
{
    return reinterpret_cast<FARPROC>(fn);
}

// Stand-ins for a visual-style library's entry points.
std::u16string g_fileName, g_colourName;
// ThemeName returns this, so a test can make the name query fail.
HRESULT g_nameResult = S_OK;
int g_closed = 0;
HTHEME const kFakeTheme = reinterpret_cast<HTHEME>(0x7E57);

BOOL True() { return TRUE; }
HTHEME OpenFake(HWND, LPCWSTR) { return kFakeTheme; }
// Counts the handles given back, so a test can tell a missing close from a double one. The counter
// is not reset between tests: set it to 0 before relying on it.
HRESULT CloseFake(HTHEME)
{
    ++g_closed;
    return S_OK;
}
// Answers only for the fake handle and property 3801. Otherwise it fails and leaves the output
// alone, so a colour of (1, 2, 3) proves that both arrived correctly.
HRESULT BorderColour(HTHEME h, int, int, int prop, COLORREF* cr)
{
    if (h != kFakeTheme || prop != 3801)
        return E_FAIL;
    *cr = RGB(1, 2, 3);
    return S_OK;
}
// Cuts each name to the buffer size less one, then copies it with its terminator; the sizes
// therefore have to be at least 1. The buffers are filled even when g_nameResult is a failure, so
// a caller that ignores the result would detect a style.
HRESULT ThemeName(LPWSTR file, int nFile, LPWSTR colour, int nColour, LPWSTR, int)
{
    std::u16string f = g_fileName.substr(0, size_t(nFile - 1)), c = g_colourName.substr(0, size_t(nColour - 1));
    std::memcpy(file, f.c_str(), (f.size() + 1) * sizeof(char16_t));
    std::memcpy(colour, c.c_str(), (c.size() + 1) * sizeof(char16_t));
    return g_nameResult;
}
// Reports 6.10, which the loader packs as 0x6000A: major version in the high word, minor in the
// low one.
HRESULT Version6(DLLVERSIONINFO* v)
{
    v->dwMajorVersion = 6;
    v->dwMinorVersion = 10;
    return S_OK;
}

// Every test leaves the process-wide tables and the colour scheme as it found them.
class Theme : public ::testing::Test {
protected:
    void TearDown() override
    {
        // The entry point table is shared by the objects made with TRUE, so clearing it through
        // this temporary one removes what the test installed through others.
        CHMIUxTheme t(TRUE);
        for (int i = 0; i < CHMIUxThemeApi::kSlots; ++i)
            t.SetEntryPoint(i, nullptr);
        SetDesktopBitsPerPixel(0);
        CHMIThemeColors& c = CHMIThemeColors::GetInstance();
        c.m_bRoyaleDetection = c.m_bAeroDetection = TRUE;
        c.SetUseSystemColors(FALSE);
        c.SetSysColorFunction(nullptr);
        // Setting 6 follows the detected style and works the colours out again. It comes last so
        // that detection already runs with the entry points, the colour depth and the flags reset.
        c.SetTheme(6);
    }
    // Makes a style appear active under the given names. The entries outlive the local object
    // because the table is shared. The colour scheme does not notice by itself: call SetTheme or
    // DetectTheme afterwards.
    static void InstallStyle(const char16_t* file, const char16_t* colour)
    {
        g_fileName = file;
        g_colourName = colour;
        g_nameResult = S_OK;
        CHMIUxTheme t(TRUE);
        t.SetEntryPoint(kIsThemeActive, Proc(&True));
        t.SetEntryPoint(kGetCurrentThemeName, Proc(&ThemeName));
    }
};

} // namespace

// ---------------------------------------------------------------- visual styles

TEST_F(Theme, WithoutTheLibraryEveryWrapperAnswersItsFallback)
{
    CHMIUxTheme theme(TRUE);
    theme.Open(nullptr, u"SCROLLBAR");
    EXPECT_FALSE(theme.IsOpen());
    EXPECT_FALSE(theme.IsAppThemed());
    EXPECT_FALSE(theme.IsThemeActive());
    EXPECT_FALSE(theme.IsThemeEnabled());
    RECT rc{0, 0, 10, 10}, out{};
    // The sevens are markers: a wrapper that fails must not write to its outputs, which is checked
    // after the loop.
    COLORREF cr = 7;
    int n = 7;
    BOOL b = 7;
    POINT pt{};
    WORD hit = 7;
    WCHAR buf[8] = {};
    const HRESULT results[] = {
        theme.DrawThemeBackground(nullptr, 1, 1, &rc, nullptr),
        theme.DrawThemeEdge(nullptr, 1, 1, &rc, 0, 0, &out),
        theme.DrawThemeIcon(nullptr, 1, 1, &rc, nullptr, 0),
        theme.DrawThemeText(nullptr, 1, 1, u"x", 1, 0, 0, &rc),
        theme.EnableThemeDialogTexture(nullptr, 0),
        theme.EnableTheming(TRUE),
        theme.GetCurrentThemeName(buf, 8, buf, 8, buf, 8),
        theme.GetThemeBackgroundContentRect(nullptr, 1, 1, &rc, &out),
        theme.GetThemeBackgroundExtent(nullptr, 1, 1, &rc, &out),
        theme.GetThemeBackgroundRegion(nullptr, 1, 1, &rc, nullptr),
        theme.GetThemeBool(1, 1, 1, &b),
        theme.GetThemeColor(1, 1, 1, &cr),
        theme.GetThemeEnumValue(1, 1, 1, &n),
        theme.GetThemeFilename(1, 1, 1, buf, 8),
        theme.GetThemeInt(1, 1, 1, &n),
        theme.GetThemeMetric(nullptr, 1, 1, 1, &n),
        theme.GetThemePosition(1, 1, 1, &pt),
        theme.GetThemeRect(1, 1, 1, &out),
        theme.GetThemeString(1, 1, 1, buf, 8),
        theme.GetThemeSysInt(1, &n),
        theme.HitTestThemeBackground(nullptr, 1, 1, 0, &rc, nullptr, pt, &hit),
        theme.SetWindowTheme(nullptr, u"", u""),
    };
    // The index printed on failure is the position in the list above, counted from 0.
    for (size_t i = 0; i < std::size(results); ++i)
        EXPECT_EQ(results[i], E_FAIL) << "wrapper " << i;
    EXPECT_EQ(cr, 7u) << "out values are left alone";
    EXPECT_EQ(n, 7);
    EXPECT_EQ(theme.GetThemeSysColor(5), 0xFFFFFFFFu);
    EXPECT_FALSE(theme.GetThemeSysBool(1));
    EXPECT_EQ(theme.GetThemeSysColorBrush(5), nullptr);
    EXPECT_EQ(theme.GetThemeSysSize(1), 0);
    EXPECT_EQ(theme.GetWindowTheme(nullptr), nullptr);
    EXPECT_FALSE(theme.IsThemeBackgroundPartiallyTransparent(1, 1));
    EXPECT_FALSE(theme.IsThemeDialogTextureEnabled(nullptr));
    EXPECT_FALSE(theme.IsThemePartDefined(1, 1));
    EXPECT_EQ(theme.GetThemeAppProperties(), 0u);
    // These calls return nothing to check, so they only have to come back. Closing twice with no
    // handle held has to be harmless as well.
    theme.SetThemeAppProperties(3);
    theme.EndBufferedPaint(nullptr, TRUE);
    theme.CloseThemeData();
    theme.CloseThemeData();
    EXPECT_FALSE(theme.IsOpen());

    EXPECT_FALSE(CHMIDwmApi::DwmIsCompositionEnabled());
    LRESULT lr = 5;
    EXPECT_FALSE(CHMIDwmApi::DwmDefWindowProc(nullptr, 0, 0, 0, &lr));
    // With no library to convert the point, it has to keep its coordinates.
    POINT p{3, 4};
    CHMIDpiApi::LogicalToPhysicalPoint(nullptr, &p);
    CHMIDpiApi::SetProcessDPIAware();
    EXPECT_EQ(p.x, 3);
    // 0x40000 is version 4.0, the answer when no version can be read. The second call has to give
    // the same result as the first.
    EXPECT_EQ(GetComCtl32Version(), 0x40000u);
    EXPECT_EQ(GetComCtl32Version(), 0x40000u);
    EXPECT_EQ(CHMIThemeColors::GetInstance().DetectTheme(), 0);
}

TEST_F(Theme, IsAppThemedNeedsAHeldHandleAndCloseGivesItBackOnce)
{
    CHMIUxTheme theme(TRUE);
    theme.SetEntryPoint(kIsAppThemed, Proc(&True));
    theme.SetEntryPoint(kIsThemeActive, Proc(&True));
    // Being active is a question about the system and needs no handle, while IsAppThemed also asks
    // whether this object has opened a theme.
    EXPECT_TRUE(theme.IsThemeActive());
    EXPECT_FALSE(theme.IsAppThemed()) << "styles are active, but this object holds no theme";
    theme.SetEntryPoint(kOpenThemeData, Proc(&OpenFake));
    theme.SetEntryPoint(kCloseThemeData, Proc(&CloseFake));
    g_closed = 0;
    theme.Open(nullptr, u"SCROLLBAR");
    EXPECT_EQ(theme.GetHandle(), kFakeTheme);
    EXPECT_TRUE(theme.IsAppThemed());
    theme.Open(nullptr, u"TREEVIEW");
    EXPECT_EQ(g_closed, 1) << "a second open closes the first handle";
    theme.CloseThemeData();
    theme.CloseThemeData();
    // One close came from the second Open and one from the first CloseThemeData. The last call
    // finds no handle and must not count.
    EXPECT_EQ(g_closed, 2);
    EXPECT_FALSE(theme.IsAppThemed());
}

TEST_F(Theme, ModulesAreBorrowedOrOwnedAndOnlyOwnedOnesAreFreed)
{
    // The last argument says whether the process already holds the module. Held.dll can be found
    // at once, while Loadable.dll has no module handle until someone loads it.
    HMODULE held = AddProcessModule("Held.dll", {{"DllGetVersion", Proc(&Version6)}}, TRUE);
    HMODULE loadable = AddProcessModule("Loadable.dll", {}, FALSE);
    {
        CHMIModuleLoader a;
        ASSERT_TRUE(a.Load("HELD.DLL")) << "names are matched without regard to case";
        EXPECT_EQ(a.GetKind(), CHMIModuleLoader::kBorrowed);
        EXPECT_EQ(a.GetDllVersion(), 0x6000Au);
        FARPROC p = Proc(&True);
        // 0x60014 stands for 6.20, more than the module's 6.10. A failed version check clears the
        // pointer that was passed in, so p starts with a real value to make that visible.
        EXPECT_FALSE(a.GetProcAddressForVersion(p, "DllGetVersion", 0x60014));
        EXPECT_EQ(p, nullptr) << "6.10 is below 6.20";
        EXPECT_TRUE(a.GetProcAddressForVersion(p, "DllGetVersion", 0x60000));
        // Even with a minimum of 0, an export that does not exist is a failure.
        EXPECT_FALSE(a.GetProcAddressForVersion(p, "Missing", 0));
        EXPECT_TRUE(a.Free());
        EXPECT_EQ(GetModuleHandle("Held.dll"), held) << "a borrowed module stays";

        EXPECT_EQ(GetModuleHandle("Loadable.dll"), nullptr);
        CHMIModuleLoader b;
        ASSERT_TRUE(b.Load("Loadable.dll"));
        EXPECT_EQ(b.GetKind(), CHMIModuleLoader::kOwned);
        EXPECT_EQ(b.GetName(), CString("Loadable.dll"));
        EXPECT_EQ(b.GetDllVersion(), 0u) << "no version export";
        EXPECT_TRUE(b.Free());
        EXPECT_EQ(GetModuleHandle("Loadable.dll"), nullptr) << "an owned module is freed";
        EXPECT_TRUE(b.GetName().IsEmpty());

        CHMIModuleLoader c;
        EXPECT_FALSE(c.Load("UXTHEME.DLL"));
        EXPECT_EQ(c.GetKind(), CHMIModuleLoader::kNothing);
        // With no module loaded the pointer keeps its value, unlike after the failed version check
        // above, where it is cleared.
        FARPROC untouched = Proc(&True);
        EXPECT_FALSE(c.GetProcAddressForVersion(untouched, "x", 0));
        EXPECT_EQ(untouched, Proc(&True));
    }
    // The loaders are gone by now, since their block has ended, so no loader refers to a module
    // that is being removed.
    RemoveProcessModule(held);
    RemoveProcessModule(loadable);
}

TEST_F(Theme, TrackingTablesFollowTheLibraryTheProcessHolds)
{
    CHMIUxTheme theme(TRUE);
    // The argument chooses the table: TRUE follows the library as it comes and goes, FALSE stays
    // with what it found first.
    CHMIUxTheme plain(FALSE);
    // Both tables have to be looked up before the module is added. Otherwise the plain one would
    // bind to the new library on its first use and the later check would fail.
    theme.IsThemeActive(); // the tables as they are without the library
    plain.IsThemeActive();
    HMODULE ux = AddProcessModule("uxtheme.dll",
                                  {{"IsThemeActive", Proc(&True)},
                                   {"OpenThemeData", Proc(&OpenFake)},
                                   {"CloseThemeData", Proc(&CloseFake)},
                                   {"IsAppThemed", Proc(&True)},
                                   {"GetThemeColor", Proc(&BorderColour)}},
                                  TRUE);
    EXPECT_TRUE(theme.IsThemeActive()) << "the library that appeared is found";
    theme.Open(nullptr, u"TREEVIEW");
    COLORREF cr = 0;
    EXPECT_EQ(theme.GetThemeColor(0, 0, 3801, &cr), S_OK);
    EXPECT_EQ(cr, RGB(1, 2, 3));
    EXPECT_FALSE(plain.IsThemeActive()) << "the plain table keeps the library it was made with";
    // The handle is given back while the library is still there to take it.
    theme.CloseThemeData();
    RemoveProcessModule(ux);
    // Nothing was reset by hand: the tracking table has to notice by itself that the module has
    // gone and drop the pointers into it.
    EXPECT_FALSE(theme.IsThemeActive()) << "the library went: every entry point is looked up again";
}

// ---------------------------------------------------------------- colours

TEST_F(Theme, BlendCountsPercentBelowAHundredAndPerMilleFromThere)
{
    const CHMIThemeColors& c = CHMIThemeColors::GetInstance();
    // The weight is the share of the first colour. Over black, white at 99 is 99 percent, 252, but
    // at 100 it is 100 per mille, only 26. For the last row, red is 212 + 43 * 0.165 = 219.1,
    // rounded to 219.
    const struct {
        COLORREF a, b;
        int weight;
        COLORREF expected;
    } cases[] = {
        {RGB(255, 255, 255), RGB(0, 0, 0), 50, RGB(128, 128, 128)},
        {RGB(255, 255, 255), RGB(0, 0, 0), 99, RGB(252, 252, 252)},
        {RGB(255, 255, 255), RGB(0, 0, 0), 100, RGB(26, 26, 26)},
        {RGB(255, 255, 255), RGB(0, 0, 0), 1000, RGB(255, 255, 255)},
        {RGB(255, 255, 255), RGB(0, 0, 0), 0, RGB(0, 0, 0)},
        {RGB(10, 36, 106), RGB(255, 255, 255), 30, RGB(182, 189, 210)},
        {RGB(255, 255, 255), RGB(212, 208, 200), 165, RGB(219, 216, 209)},
    };
    for (const auto& k : cases)
        EXPECT_EQ(c.BlendColor(k.a, k.b, k.weight), k.expected) << k.weight;
}

TEST_F(Theme, TheClassicSchemeDerivesItsColoursFromTheSystemTable)
{
    const CHMIThemeColors& c = CHMIThemeColors::GetInstance();
    EXPECT_EQ(c.GetDetectedTheme(), 0);
    // Several entries can be worked out by hand. Index 30 is the window colour blended into the
    // face at 165 per mille, 31 is the highlight at 30 percent over the window colour and 33 the
    // same at 50 percent; 22 is the face plus 15 in each channel. The last two values lie beyond
    // the indexes and come back unchanged as colours.
    const struct {
        int index;
        COLORREF expected;
    } cases[] = {
        {5, RGB(255, 255, 255)},
        {15, RGB(212, 208, 200)},
        {13, RGB(10, 36, 106)},
        {16, RGB(128, 128, 128)},
        {30, RGB(219, 216, 209)},
        {31, RGB(182, 189, 210)},
        {32, RGB(10, 36, 106)},
        {33, RGB(133, 146, 181)},
        {22, RGB(227, 223, 215)},
        {34, RGB(136, 141, 157)},
        {36, RGB(212, 213, 216)},
        {48, RGB(247, 242, 233)},
        {49, RGB(85, 85, 85)},
        {53, RGB(219, 216, 209)},
        {57, RGB(128, 128, 128)},
        {62, 0},
        {63, 63},
        {0x00C0FFEE, 0x00C0FFEE},
    };
    for (const auto& k : cases)
        EXPECT_EQ(c.GetColor(k.index), k.expected) << "index " << k.index;
    EXPECT_EQ(CHMIThemeColors::GetThemeColor(31), RGB(182, 189, 210));
    EXPECT_EQ(c.GetThemeSpecificColor(38), c.GetColor(38)) << "no style palette on the classic scheme";
    // Pair 1 runs from the button face to a blend toward the window colour; 7 to 9 are fixed.
    EXPECT_EQ(c.GetGradient(1).m_first.GetColor(), RGB(212, 208, 200));
    // A weight of 215 is per mille, so the second colour holds 21.5 percent of the face and is
    // mostly the window colour.
    EXPECT_EQ(c.GetGradient(1).m_second.GetColor(), c.BlendColor(RGB(212, 208, 200), RGB(255, 255, 255), 215));
    EXPECT_EQ(c.GetGradient(8).m_first.GetColor(), RGB(254, 142, 75));
    EXPECT_FLOAT_EQ(c.GetGradient(8).m_fBalance, 0.5f);
}

TEST_F(Theme, OverridesReplaceAColourWithoutWorkingTheOthersOut)
{
    CHMIThemeColors& c = CHMIThemeColors::GetInstance();
    const int idx[] = {31, 15};
    const COLORREF crs[] = {RGB(9, 9, 9), RGB(1, 1, 1)};
    c.SetColors(2, idx, crs);
    EXPECT_EQ(c.GetColor(31), RGB(9, 9, 9));
    // Index 30 is blended from the face, index 15, which has just been replaced. It still shows
    // the blend from the old face, because setting an override does not derive anything again.
    EXPECT_EQ(c.GetColor(30), RGB(219, 216, 209)) << "derived colours stay until worked out again";
    // Setting the unset marker takes the override away, and the derived colour shows again.
    c.SetColor(31, HMI_COLOR_UNSET);
    c.SetColor(15, HMI_COLOR_UNSET);
    EXPECT_EQ(c.GetColor(31), RGB(182, 189, 210));
}

namespace {
// Reports a black button face (15) and white button text (18), the pair that marks the scheme as
// high contrast here. Other indexes keep their system colours, so the highlight stays the known
// one.
COLORREF HighContrast(int i)
{
    if (i == 15)
        return RGB(0, 0, 0);
    if (i == 18)
        return RGB(255, 255, 255);
    return GetSysColor(i);
}
} // namespace

TEST_F(Theme, HighContrastSkipsTheBlendsAndStartsFromTheHighlight)
{
    CHMIThemeColors& c = CHMIThemeColors::GetInstance();
    // Installing the function derives the colours again at once; no SetTheme call is needed.
    c.SetSysColorFunction(&HighContrast);
    const COLORREF highlight = RGB(10, 36, 106);
    EXPECT_EQ(c.GetColor(36), highlight);
    EXPECT_EQ(c.GetColor(50), highlight);
    // The classic scheme would give the 50 percent blend (133, 146, 181) here, which is what
    // returns once the function is removed below.
    EXPECT_EQ(c.GetColor(33), highlight) << "not the blend of the highlight and the window colour";
    EXPECT_EQ(c.GetColor(48), RGB(35, 35, 35)) << "a black face";
    EXPECT_EQ(c.GetColor(49), RGB(127, 127, 127));
    // The same step of 15 per channel as on the classic scheme, starting from black.
    EXPECT_EQ(c.GetColor(22), RGB(15, 15, 15));
    c.SetSysColorFunction(nullptr);
    EXPECT_EQ(c.GetColor(33), RGB(133, 146, 181));
}

TEST_F(Theme, ALowColourDesktopKeepsTheDefaultsAndFlatGradients)
{
    CHMIThemeColors& c = CHMIThemeColors::GetInstance();
    SetDesktopBitsPerPixel(8);
    EXPECT_TRUE(CHMIThemeColors::IsLowColor(nullptr));
    // The new depth only affects the colours once they are derived again, which this call does.
    c.SetTheme(0);
    const COLORREF face = RGB(212, 208, 200);
    // At full depth this would be the blend (219, 216, 209).
    EXPECT_EQ(c.GetColor(30), face) << "defaults only";
    EXPECT_EQ(c.GetColor(31), RGB(255, 255, 255));
    EXPECT_EQ(c.GetColor(22), GetSysColor(22)) << "system colour 22 is not written over";
    EXPECT_EQ(c.GetGradient(1).m_first.GetColor(), face);
    // Both ends are the face colour, so the gradient paints as one flat colour.
    EXPECT_EQ(c.GetGradient(1).m_second.GetColor(), face);
    EXPECT_EQ(c.GetGradient(3).m_second.GetColor(), face);
    // A depth of -1 makes the desktop context unavailable. That counts as enough colours, not as a
    // low-colour desktop.
    SetDesktopBitsPerPixel(-1);
    EXPECT_FALSE(CHMIThemeColors::IsLowColor(nullptr)) << "no desktop device context";
    // The limit is 8 bits inclusive: 8 is low colour and 15 is not.
    for (int bits : {1, 4, 8, 15, 16, 24, 32}) {
        SetDesktopBitsPerPixel(bits);
        EXPECT_EQ(CHMIThemeColors::IsLowColor(nullptr), bits <= 8) << bits;
    }
}

TEST_F(Theme, EachStyleHasItsPaletteAndGradients)
{
    CHMIThemeColors& c = CHMIThemeColors::GetInstance();
    // Each style is recognised by a few sample values. Styles 1, 4 and 5 expect identical ones; 2
    // and 3 have their own.
    const struct {
        int theme;
        COLORREF c38, c54, pair0First, pair3Second;
        float pair3Balance;
    } cases[] = {
        {1, RGB(39, 65, 118), RGB(0, 45, 150), RGB(89, 135, 214), RGB(129, 169, 226), 0.75f},
        {2, RGB(81, 94, 51), RGB(96, 128, 88), RGB(175, 192, 130), RGB(183, 198, 145), 0.3f},
        {3, RGB(84, 84, 117), RGB(124, 124, 148), RGB(168, 167, 191), RGB(156, 155, 183), 0.75f},
        {4, RGB(39, 65, 118), RGB(0, 45, 150), RGB(89, 135, 214), RGB(129, 169, 226), 0.75f},
        {5, RGB(39, 65, 118), RGB(0, 45, 150), RGB(89, 135, 214), RGB(129, 169, 226), 0.75f},
    };
    for (const auto& k : cases) {
        c.SetTheme(k.theme);
        EXPECT_EQ(c.GetCurrentTheme(), k.theme);
        // The style palette is reached only through GetThemeSpecificColor. Index 31 shows the
        // difference: the palette has (255, 238, 194) in all five styles, while GetColor still
        // returns the system blend.
        EXPECT_EQ(c.GetThemeSpecificColor(38), k.c38) << k.theme;
        EXPECT_EQ(c.GetThemeSpecificColor(31), RGB(255, 238, 194)) << k.theme;
        EXPECT_EQ(c.GetColor(54), k.c54) << k.theme;
        EXPECT_EQ(c.GetGradient(0).m_first.GetColor(), k.pair0First) << k.theme;
        EXPECT_EQ(c.GetGradient(3).m_second.GetColor(), k.pair3Second) << k.theme;
        EXPECT_FLOAT_EQ(c.GetGradient(3).m_fBalance, k.pair3Balance) << k.theme;
        EXPECT_EQ(c.GetColor(31), RGB(182, 189, 210)) << "the indexed colours stay the system's";
    }
    // The switch goes on before SetTheme, so style 2 is chosen but not applied: 38 falls back to
    // the indexed colour and 54 to system colour 16.
    c.SetUseSystemColors(TRUE);
    c.SetTheme(2);
    EXPECT_EQ(c.GetThemeSpecificColor(38), c.GetColor(38)) << "system colours behave as theme 0";
    EXPECT_EQ(c.GetColor(54), c.GetColor(16));
}

TEST_F(Theme, TheDetectedStyleComesFromTheThemeFileAndColourNames)
{
    CHMIThemeColors& c = CHMIThemeColors::GetInstance();
    // The style file may have any folder and the WinXP prefix, and letter case does not matter.
    // The colour name has to match as a whole: Metallic gives 3, but Metallic2 gives 0.
    const struct {
        const char16_t* file;
        const char16_t* colour;
        int expected;
    } cases[] = {
        {u"C:\\WINDOWS\\Resources\\Themes\\Luna\\Luna.msstyles", u"NormalColor", 1},
        {u"C:\\WINDOWS\\Resources\\Themes\\Luna\\Luna.msstyles", u"HomeStead", 2},
        {u"c:\\styles\\WinXP.Luna.cjstyles", u"Metallic", 3},
        {u"c:\\styles\\luna.msstyles", u"Metallic2", 0},
        {u"C:\\WINDOWS\\Resources\\Themes\\Royale\\Royale.msstyles", u"NormalColor", 4},
        {u"C:\\Windows\\Resources\\Themes\\Aero\\Aero.msstyles", u"NormalColor", 5},
        {u"C:\\Windows\\Resources\\Themes\\Other.msstyles", u"NormalColor", 0},
    };
    for (const auto& k : cases) {
        InstallStyle(k.file, k.colour);
        // Setting 6 takes over whatever is detected at this moment, so the names have to be
        // installed first.
        c.SetTheme(6);
        // Shows the first three letters of the colour name on failure, narrowed to char because
        // the stream takes no UTF-16 text.
        EXPECT_EQ(c.GetDetectedTheme(), k.expected) << std::string(k.colour, k.colour + 3);
        EXPECT_EQ(c.GetCurrentTheme(), k.expected);
    }
    InstallStyle(u"Luna.msstyles", u"homestead");
    // Setting 7 follows the detected style too: the lower-case homestead is found as style 2,
    // whose colour 54 is expected next.
    c.SetTheme(7);
    EXPECT_EQ(c.GetColor(54), RGB(96, 128, 88));
    c.SetTheme(3);
    EXPECT_EQ(c.GetCurrentTheme(), 3) << "a fixed setting wins over the detected style";
    InstallStyle(u"Royale.msstyles", u"NormalColor");
    // The Royale file would give 4; with its flag off, the answer is 0.
    c.m_bRoyaleDetection = FALSE;
    EXPECT_EQ(c.DetectTheme(), 0);
    // The names are still filled in as Royale, but the query reports a failure, so they must not
    // be used.
    g_nameResult = E_FAIL;
    c.m_bRoyaleDetection = TRUE;
    EXPECT_EQ(c.DetectTheme(), 0);
    // The query works again and the flag is on, so the low colour depth is the only reason left
    // for answering 0.
    g_nameResult = S_OK;
    SetDesktopBitsPerPixel(8);
    EXPECT_EQ(c.DetectTheme(), 0) << "no style on a low-colour desktop";
}

TEST_F(Theme, AThemedTreeViewGivesItsBorderColour)
{
    CHMIThemeColors& c = CHMIThemeColors::GetInstance();
    // The value without a themed tree view, taken first so that the change below can be put down
    // to the entry points.
    EXPECT_EQ(c.GetColor(57), RGB(128, 128, 128));
    CHMIUxTheme t(TRUE);
    t.SetEntryPoint(kOpenThemeData, Proc(&OpenFake));
    t.SetEntryPoint(kCloseThemeData, Proc(&CloseFake));
    t.SetEntryPoint(kIsAppThemed, Proc(&True));
    t.SetEntryPoint(kGetThemeColor, Proc(&BorderColour));
    c.SetTheme(0);
    EXPECT_EQ(c.GetColor(57), RGB(1, 2, 3));
}
