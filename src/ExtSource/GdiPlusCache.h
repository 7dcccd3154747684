#pragma once
// GDI+ start-up and the three process-wide caches that turn the GDI descriptions the diagram
// library hands its visual proxy (the selected pen, a fill type with two colours, the selected
// font) into GDI+ objects.
//
// Each cache holds one entry: consecutive drawing calls with the same pen, fill or font reuse
// one object, and memory stays constant. An object borrowed from a cache is therefore valid
// only until the next request of that cache with other attributes; callers never delete it.
// Gradient brushes depend on the rectangle and are built anew per call (CreateGradientBrush).
#include "platform/archive/CObject.h"
#include "platform/base/CString.h"
#include "platform/gdiplus/Gdiplus.h"
#include "platform/gdiplus/Geometry.h"

#include <list>
#include <memory>

class CDC;
class CPen;
class CFont;

// GDI+ colour from a COLORREF (its top byte ignored) and a separate alpha.
inline Gdiplus::ARGB QZMakeArgb(COLORREF cr, BYTE alpha)
{
    return Gdiplus::Color::MakeARGB(alpha, GetRValue(cr), GetGValue(cr), GetBValue(cr));
}

// Starts GDI+ during static initialisation and, at process exit, clears the three caches and
// shuts GDI+ down, so that no cached object outlives it.
class CGdiPlusStartup {
public:
    CGdiPlusStartup();
    ~CGdiPlusStartup();
    CGdiPlusStartup(const CGdiPlusStartup&) = delete;
    CGdiPlusStartup& operator=(const CGdiPlusStartup&) = delete;
    ULONG_PTR Token() const { return m_token; }

private:
    ULONG_PTR m_token = 0;
};

struct GdiPlusPenKey {
    Gdiplus::ARGB color = 0xFF000000;
    float width = 1.0f;
    int dashStyle = 0;  // 0 solid, 1 dash, 2 dot, 3 dash-dot, 4 dash-dot-dot
    bool operator==(const GdiPlusPenKey& o) const
    {
        return color == o.color && width == o.width && dashStyle == o.dashStyle;
    }
};

struct GdiPlusPenEntry {
    GdiPlusPenKey key;
    std::unique_ptr<Gdiplus::Pen> pen;
};

struct GdiPlusBrushKey {
    int fillType = -1;
    Gdiplus::ARGB first = 0xFF000000;
    Gdiplus::ARGB second = 0xFFFFFFFF;
    bool operator==(const GdiPlusBrushKey& o) const
    {
        return fillType == o.fillType && first == o.first && second == o.second;
    }
};

struct GdiPlusBrushEntry {
    GdiPlusBrushKey key;
    std::unique_ptr<Gdiplus::Brush> brush;
};

// The font key holds every field of the LOGFONT that can change the drawn text, so that two
// fonts that differ only in weight, strike-out, character set or width never share an entry.
struct GdiPlusFontKey {
    float size = 0.0f;  // lfHeight, sign kept
    CString face;       // case-sensitive
    int style = 0;      // 1 bold (weight above 700), 2 italic, 4 underline, 8 strike-out
    LONG weight = 0;
    LONG width = 0;
    LONG escapement = 0;
    LONG orientation = 0;
    BYTE charSet = 0;
    BYTE quality = 0;
    BYTE pitchAndFamily = 0;
    bool operator==(const GdiPlusFontKey& o) const
    {
        return size == o.size && style == o.style && face == o.face && weight == o.weight && width == o.width &&
               escapement == o.escapement && orientation == o.orientation && charSet == o.charSet &&
               quality == o.quality && pitchAndFamily == o.pitchAndFamily;
    }
};

struct GdiPlusFontEntry {
    GdiPlusFontKey key;
    std::unique_ptr<Gdiplus::Font> font;
};

class CGdiPlusPenCache : public CObject {
public:
    static CGdiPlusPenCache* GetInstance();
    static void ClearCache();
    // The GDI+ pen for a GDI pen with the given alpha; null for no pen or a style that draws
    // nothing (null pen, inside-frame and above).
    Gdiplus::Pen* GetPen(CPen* pPen, const BYTE* pAlpha);
    int GetCount() const { return int(m_entries.size()); }
    // Classifies an extended pen's style entries, given in pen widths.
    static int GetDashStyleFromPattern(const float* pattern, int count);

private:
    Gdiplus::Pen* FindPen(const GdiPlusPenKey& key);
    Gdiplus::Pen* CreatePenEntry(const GdiPlusPenKey& key);
    std::list<std::unique_ptr<GdiPlusPenEntry>> m_entries;
};

class CGdiPlusBrushCache : public CObject {
public:
    static CGdiPlusBrushCache* GetInstance();
    static void ClearCache();
    // Solid (1, 2), hatch (3..41) and pattern (62..91) brushes; null for every other type.
    Gdiplus::Brush* GetBrush(int fillType, COLORREF first, COLORREF second, const BYTE* pFirstAlpha,
                             const BYTE* pSecondAlpha);
    // The key of the entry holding the brush, or a fresh key.
    GdiPlusBrushKey GetBrushKey(const Gdiplus::Brush* pBrush) const;
    int GetCount() const { return int(m_entries.size()); }

private:
    Gdiplus::Brush* FindBrush(const GdiPlusBrushKey& key);
    Gdiplus::Brush* CreateBrushEntry(const GdiPlusBrushKey& key);
    std::list<std::unique_ptr<GdiPlusBrushEntry>> m_entries;
};

class CGdiPlusFontCache : public CObject {
public:
    static CGdiPlusFontCache* GetInstance();
    static void ClearCache();
    // The GDI+ font for the font selected into pDC (pFont is that font); null for no font.
    Gdiplus::Font* GetFont(CFont* pFont, CDC* pDC);
    GdiPlusFontKey GetFontKey(const Gdiplus::Font* pFont) const;
    int GetCount() const { return int(m_entries.size()); }
    static GdiPlusFontKey KeyOf(const LOGFONT& lf);

private:
    Gdiplus::Font* FindFont(const GdiPlusFontKey& key, CDC* pDC, const LOGFONT& lf);
    Gdiplus::Font* CreateFontEntry(const GdiPlusFontKey& key, CDC* pDC, const LOGFONT& lf);
    std::list<std::unique_ptr<GdiPlusFontEntry>> m_entries;
};

// A new gradient brush for fill types 42..61 over rect (the caller deletes it); null for any
// other type. Note the order of the alphas: the second colour's first.
Gdiplus::Brush* CreateGradientBrush(int fillType, COLORREF first, COLORREF second, CRect rect,
                                    const BYTE* pSecondAlpha, const BYTE* pFirstAlpha);
