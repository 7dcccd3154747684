#pragma once
// The process-wide colour scheme of the owner-drawn controls: 63 indexed colours (0 to 29 the
// system colours, 30 to 62 derived from them), the palette of the active visual style and ten
// gradient pairs, worked out once from the system colours and the detected style. The
// real-time chart's scroll bar asks it for colours by index and blends with it.
//
// Here no visual style is ever active (HMIUxTheme.h), the desktop is not low colour and the
// system colours are the classic table of platform/gdiplus, so the scheme is the same on every
// machine; SetSysColorFunction and SetTheme reach the other schemes, and SetDesktopBitsPerPixel
// (platform/win/DesktopDC.h) the low-colour one.
//
// Two rules look odd and are kept, since callers are written against them: the blend weight
// counts in percent below 100 and in per mille from 100 on (so 99 gives 99 % and 100 gives
// 10 %), and the derived colours write over system colour index 22 of this table.
#include "platform/archive/CArchive.h"
#include "platform/gdiplus/GdiDefs.h"
#include "platform/win/CCmdTarget.h"

constexpr COLORREF HMI_COLOR_UNSET = 0xFFFFFFFF;

class CHMIColorSlot {
public:
    virtual ~CHMIColorSlot() = default;
    // The override when set, else the value.
    COLORREF GetColor() const { return m_crOverride != HMI_COLOR_UNSET ? m_crOverride : m_crValue; }
    virtual void Serialize(CArchive& ar);

    COLORREF m_crValue = HMI_COLOR_UNSET;
    COLORREF m_crOverride = HMI_COLOR_UNSET;
};

class CHMIGradientPair {
public:
    virtual ~CHMIGradientPair() = default;
    void Set(COLORREF crFirst, COLORREF crSecond, float fBalance = 0.5f)
    {
        m_first.m_crValue = crFirst;
        m_second.m_crValue = crSecond;
        m_fBalance = fBalance;
    }
    virtual void Serialize(CArchive& ar);

    CHMIColorSlot m_first;
    CHMIColorSlot m_second;
    float m_fBalance = 0.5f;
};

class CHMIThemeColors : public CCmdTarget {
public:
    static constexpr int kColorCount = 63;
    static constexpr int kPairCount = 10;
    using SysColorFunction = COLORREF (*)(int nIndex);

    // The instance, made on first use (its colours worked out then) and kept to process exit.
    static CHMIThemeColors& GetInstance();
    static COLORREF GetThemeColor(int nIndex) { return GetInstance().GetColor(nIndex); }

    ~CHMIThemeColors() override;

    // An index above 62 is taken as a colour and returned as it is.
    COLORREF GetColor(int nIndex) const;
    // The share of a is nWeight percent below 100 and nWeight per mille from 100 on.
    COLORREF BlendColor(COLORREF a, COLORREF b, int nWeight) const;
    // For 30 to 62 the active style's colour of the index when it has one, else GetColor.
    COLORREF GetThemeSpecificColor(int nIndex) const;

    // Overrides replace a computed colour until cleared with HMI_COLOR_UNSET; setting one does
    // not work the derived colours out again.
    void SetColor(int nIndex, COLORREF cr);
    void SetColors(int nCount, const int* pIndices, const COLORREF* pColors);
    void SetUseSystemColors(BOOL b) { m_bUseSystemColors = b; }
    BOOL GetUseSystemColors() const { return m_bUseSystemColors; }
    // 6 and 7 follow the detected style; any other number is used as the theme (0 classic,
    // 1 to 5 the styles). Works the colours out again.
    void SetTheme(int nTheme);
    int GetDetectedTheme() const { return m_nDetectedTheme; }
    int GetCurrentTheme() const;
    // Replaces GetSysColor (null: GetSysColor again); works the colours out again.
    void SetSysColorFunction(SysColorFunction pfn);
    const CHMIGradientPair& GetGradient(int i) const { return m_gradients[i]; }

    // The steps of the computation, public for the owner-drawn controls and the tests.
    static BOOL IsLowColor(CDC* pDC);
    int DetectTheme() const;
    void UpdateColors();
    void UpdateGradients();
    void SetThemeSpecificColors();

    BOOL m_bRoyaleDetection = TRUE;
    BOOL m_bAeroDetection = TRUE;

private:
    CHMIThemeColors();
    COLORREF C(int i) const { return GetColor(i); }

    CHMIGradientPair m_gradients[kPairCount];
    BOOL m_bUseSystemColors = FALSE;
    COLORREF m_colors[kColorCount] = {};
    COLORREF m_overrides[kColorCount];
    COLORREF m_themeColors[kColorCount];
    SysColorFunction m_pfnSysColor = nullptr;
    int m_nThemeSetting = 6;
    int m_nDetectedTheme = 0;
    BOOL m_bLowColor = FALSE;
};

// The contrast helpers of the colour scheme. Colours are compared in a weighted space in
// which white lies at (195, 390, 65); the brightness of a colour is its distance from black.
namespace hmitheme {
double Brightness(COLORREF c);
double ScaleContrast(int nBrightness, int nThreshold);
BOOL IsContrastSufficient(COLORREF a, COLORREF b, BOOL bScaled, int nThreshold);
COLORREF LimitContrast(COLORREF a, COLORREF b, int nThreshold);
COLORREF EnsureContrast(COLORREF a, COLORREF b, int nThreshold);
} // namespace hmitheme
