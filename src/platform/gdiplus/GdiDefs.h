/*
 * Supplies the plain records, pointer-based handle types and numeric constants shared by the
 * drawing classes and their callers. Pens, brushes, fonts and bitmaps are described by records
 * that GetObject copies out as raw bytes, so field order and size are part of the contract.
 * Default member values let a record declared without an initialiser start in a usable state, such
 * as a solid pen or brush. Flag groups are combined with OR, while enumerated groups are compared
 * whole.
 */
#pragma once
// The GDI records, handle types and constants that drawing code is written against. Values
// are those of the Win32 headers' documented ABI, since callers pass some of them as plain
// numbers (fill types, format flags, stored pen styles).
#include "platform/base/Types.h"

// Declarations suffice for pointer handles, but converting an HPEN or HBITMAP to HGDIOBJ needs the
// full class definitions in view.
class CGdiObject;
class CPen;
class CBrush;
class CFont;
class CBitmap;
class CRgn;
class CDC;

// A handle is the address of the framework object that owns the GDI object; there is no
// separate handle table.
using HGDIOBJ = CGdiObject*;
using HPEN = CPen*;
using HBRUSH = CBrush*;
using HFONT = CFont*;
using HBITMAP = CBitmap*;
using HRGN = CRgn*;
using HDC = CDC*;
using HPALETTE = void*;

// Pen styles
constexpr int PS_SOLID = 0, PS_DASH = 1, PS_DOT = 2, PS_DASHDOT = 3, PS_DASHDOTDOT = 4, PS_NULL = 5,
              PS_INSIDEFRAME = 6, PS_USERSTYLE = 7, PS_ALTERNATE = 8, PS_STYLE_MASK = 0x0000000F;
// A pen style word packs four fields: style in the low 4 bits, then end cap, join and type.
// PS_GEOMETRIC | PS_JOIN_MITER | PS_ENDCAP_FLAT | PS_DASH is 0x12201, and the masks take it apart
// again. The round cap and join are zero, so test them by masking and comparing.
constexpr int PS_ENDCAP_ROUND = 0x000, PS_ENDCAP_SQUARE = 0x100, PS_ENDCAP_FLAT = 0x200, PS_ENDCAP_MASK = 0xF00;
constexpr int PS_JOIN_ROUND = 0x0000, PS_JOIN_BEVEL = 0x1000, PS_JOIN_MITER = 0x2000, PS_JOIN_MASK = 0xF000;
// Cosmetic is zero, so a style word without type bits counts as cosmetic.
constexpr int PS_COSMETIC = 0x00000, PS_GEOMETRIC = 0x10000, PS_TYPE_MASK = 0xF0000;

// Brush styles and the six GDI hatches
constexpr UINT BS_SOLID = 0, BS_NULL = 1, BS_HOLLOW = 1, BS_HATCHED = 2, BS_PATTERN = 3, BS_DIBPATTERN = 5;
// CBrush::CreateHatchBrush tests the range from HS_HORIZONTAL to HS_DIAGCROSS, so these must stay
// contiguous.
constexpr int HS_HORIZONTAL = 0, HS_VERTICAL = 1, HS_FDIAGONAL = 2, HS_BDIAGONAL = 3, HS_CROSS = 4, HS_DIAGCROSS = 5;

// Stock objects
constexpr int WHITE_BRUSH = 0, LTGRAY_BRUSH = 1, GRAY_BRUSH = 2, DKGRAY_BRUSH = 3, BLACK_BRUSH = 4, NULL_BRUSH = 5,
              HOLLOW_BRUSH = 5, WHITE_PEN = 6, BLACK_PEN = 7, NULL_PEN = 8, OEM_FIXED_FONT = 10, ANSI_FIXED_FONT = 11,
              ANSI_VAR_FONT = 12, SYSTEM_FONT = 13, DEVICE_DEFAULT_FONT = 14, SYSTEM_FIXED_FONT = 16,
              DEFAULT_GUI_FONT = 17;

// Background modes, ROP2 codes, polygon fill modes, arc directions
constexpr int TRANSPARENT = 1, OPAQUE = 2;
// A code minus 1 is the truth table of the result, with pen as the high and destination as the low
// input bit. R2_COPYPEN gives 12, binary 1100: set exactly where the pen is set.
constexpr int R2_BLACK = 1, R2_NOTMERGEPEN = 2, R2_MASKNOTPEN = 3, R2_NOTCOPYPEN = 4, R2_MASKPENNOT = 5, R2_NOT = 6,
              R2_XORPEN = 7, R2_NOTMASKPEN = 8, R2_MASKPEN = 9, R2_NOTXORPEN = 10, R2_NOP = 11, R2_MERGENOTPEN = 12,
              R2_COPYPEN = 13, R2_MERGEPENNOT = 14, R2_MERGEPEN = 15, R2_WHITE = 16;
// ALTERNATE is the even-odd rule. Qt numbers its fill rules from 0, so these cannot be cast to
// Qt::FillRule.
constexpr int ALTERNATE = 1, WINDING = 2;
constexpr int AD_COUNTERCLOCKWISE = 1, AD_CLOCKWISE = 2;

// Mapping modes
constexpr int MM_TEXT = 1, MM_LOMETRIC = 2, MM_HIMETRIC = 3, MM_LOENGLISH = 4, MM_HIENGLISH = 5, MM_TWIPS = 6,
              MM_ISOTROPIC = 7, MM_ANISOTROPIC = 8;

// Raster operations of the blits
constexpr DWORD SRCCOPY = 0x00CC0020, SRCPAINT = 0x00EE0086, SRCAND = 0x008800C6, SRCINVERT = 0x00660046,
                SRCERASE = 0x00440328, NOTSRCCOPY = 0x00330008, NOTSRCERASE = 0x001100A6, MERGECOPY = 0x00C000CA,
                MERGEPAINT = 0x00BB0226, PATCOPY = 0x00F00021, PATPAINT = 0x00FB0A09, PATINVERT = 0x005A0049,
                DSTINVERT = 0x00550009, BLACKNESS = 0x00000042, WHITENESS = 0x00FF0062;

// Text alignment, DrawText and ExtTextOut flags
constexpr UINT TA_NOUPDATECP = 0, TA_UPDATECP = 1, TA_LEFT = 0, TA_RIGHT = 2, TA_CENTER = 6, TA_TOP = 0,
               TA_BOTTOM = 8, TA_BASELINE = 24;
// DT_TOP and DT_LEFT are zero: they mean that no other alignment bit is set and cannot be tested
// with &.
constexpr UINT DT_TOP = 0x0, DT_LEFT = 0x0, DT_CENTER = 0x1, DT_RIGHT = 0x2, DT_VCENTER = 0x4, DT_BOTTOM = 0x8,
               DT_WORDBREAK = 0x10, DT_SINGLELINE = 0x20, DT_EXPANDTABS = 0x40, DT_TABSTOP = 0x80,
               DT_NOCLIP = 0x100, DT_EXTERNALLEADING = 0x200, DT_CALCRECT = 0x400, DT_NOPREFIX = 0x800,
               DT_INTERNAL = 0x1000, DT_EDITCONTROL = 0x2000, DT_PATH_ELLIPSIS = 0x4000, DT_END_ELLIPSIS = 0x8000,
               DT_MODIFYSTRING = 0x10000, DT_RTLREADING = 0x20000, DT_WORD_ELLIPSIS = 0x40000,
               DT_HIDEPREFIX = 0x100000, DT_PREFIXONLY = 0x200000;
constexpr UINT ETO_OPAQUE = 0x2, ETO_CLIPPED = 0x4;

// DrawEdge
constexpr UINT BDR_RAISEDOUTER = 0x1, BDR_SUNKENOUTER = 0x2, BDR_RAISEDINNER = 0x4, BDR_SUNKENINNER = 0x8,
               BDR_OUTER = 0x3, BDR_INNER = 0xC, BDR_RAISED = 0x5, BDR_SUNKEN = 0xA;
// An edge joins one outer and one inner border: raised is 0x5, sunken 0xA, etched 0x6 and bump
// 0x9.
constexpr UINT EDGE_RAISED = BDR_RAISEDOUTER | BDR_RAISEDINNER, EDGE_SUNKEN = BDR_SUNKENOUTER | BDR_SUNKENINNER,
               EDGE_ETCHED = BDR_SUNKENOUTER | BDR_RAISEDINNER, EDGE_BUMP = BDR_RAISEDOUTER | BDR_SUNKENINNER;
// The sides are single bits and the corner names are their sums, such as BF_TOPLEFT = 0x1 | 0x2.
constexpr UINT BF_LEFT = 0x1, BF_TOP = 0x2, BF_RIGHT = 0x4, BF_BOTTOM = 0x8, BF_TOPLEFT = 0x3, BF_TOPRIGHT = 0x6,
               BF_BOTTOMLEFT = 0x9, BF_BOTTOMRIGHT = 0xC, BF_RECT = 0xF, BF_DIAGONAL = 0x10, BF_MIDDLE = 0x800,
               BF_SOFT = 0x1000, BF_ADJUST = 0x2000, BF_FLAT = 0x4000, BF_MONO = 0x8000;

// DrawFrameControl
constexpr UINT DFC_CAPTION = 1, DFC_MENU = 2, DFC_SCROLL = 3, DFC_BUTTON = 4;
// The low values repeat between control types: 0x1 is a minimise box, a menu check or a down
// arrow, depending on the DFC_ type passed along. The bits from 0x100 up are states to OR in.
constexpr UINT DFCS_CAPTIONCLOSE = 0x0, DFCS_CAPTIONMIN = 0x1, DFCS_CAPTIONMAX = 0x2, DFCS_CAPTIONRESTORE = 0x3,
               DFCS_MENUARROW = 0x0, DFCS_MENUCHECK = 0x1, DFCS_MENUBULLET = 0x2, DFCS_SCROLLUP = 0x0,
               DFCS_SCROLLDOWN = 0x1, DFCS_SCROLLLEFT = 0x2, DFCS_SCROLLRIGHT = 0x3, DFCS_SCROLLCOMBOBOX = 0x5,
               DFCS_BUTTONCHECK = 0x0, DFCS_BUTTONRADIO = 0x4, DFCS_BUTTON3STATE = 0x8, DFCS_BUTTONPUSH = 0x10,
               DFCS_INACTIVE = 0x100, DFCS_PUSHED = 0x200, DFCS_CHECKED = 0x400, DFCS_FLAT = 0x4000,
               DFCS_MONO = 0x8000;

// PolyDraw point types
constexpr BYTE PT_CLOSEFIGURE = 0x01, PT_LINETO = 0x02, PT_BEZIERTO = 0x04, PT_MOVETO = 0x06;

// GetDeviceCaps indices and answers
constexpr int DRIVERVERSION = 0, TECHNOLOGY = 2, HORZSIZE = 4, VERTSIZE = 6, HORZRES = 8, VERTRES = 10,
              BITSPIXEL = 12, PLANES = 14, NUMCOLORS = 24, ASPECTX = 40, ASPECTY = 42, ASPECTXY = 44,
              LOGPIXELSX = 88, LOGPIXELSY = 90, RASTERCAPS = 38, PHYSICALWIDTH = 110, PHYSICALHEIGHT = 111,
              PHYSICALOFFSETX = 112, PHYSICALOFFSETY = 113, SHADEBLENDCAPS = 120;
// Answers for TECHNOLOGY, not DrawText flags in spite of the prefix; the values coincide with
// DT_CENTER and DT_RIGHT.
constexpr int DT_RASDISPLAY = 1, DT_RASPRINTER = 2;
// Bits of the RASTERCAPS answer, to be tested with &.
constexpr int RC_BITBLT = 1, RC_STRETCHBLT = 0x800, RC_DI_BITMAP = 0x80;

// Region results and combine modes
constexpr int ERROR = 0, NULLREGION = 1, SIMPLEREGION = 2, COMPLEXREGION = 3;
// RGN_COPY is the one mode for which CRgn::CombineRgn needs no second region.
constexpr int RGN_AND = 1, RGN_OR = 2, RGN_XOR = 3, RGN_DIFF = 4, RGN_COPY = 5;

// Font weights, charsets, qualities
constexpr LONG FW_DONTCARE = 0, FW_THIN = 100, FW_LIGHT = 300, FW_NORMAL = 400, FW_MEDIUM = 500,
               FW_SEMIBOLD = 600, FW_BOLD = 700, FW_EXTRABOLD = 800, FW_HEAVY = 900;
// A zeroed lfCharSet means ANSI, not the default charset, so DEFAULT_CHARSET has to be set
// explicitly.
constexpr BYTE ANSI_CHARSET = 0, DEFAULT_CHARSET = 1, SYMBOL_CHARSET = 2, GB2312_CHARSET = 134;
constexpr BYTE DEFAULT_QUALITY = 0, DRAFT_QUALITY = 1, PROOF_QUALITY = 2, NONANTIALIASED_QUALITY = 3,
               ANTIALIASED_QUALITY = 4, CLEARTYPE_QUALITY = 5;
constexpr BYTE OUT_DEFAULT_PRECIS = 0, CLIP_DEFAULT_PRECIS = 0, DEFAULT_PITCH = 0, FF_DONTCARE = 0;
// Counts the terminating zero, which leaves 31 characters for a name.
constexpr int LF_FACESIZE = 32;

// AlphaBlend
constexpr BYTE AC_SRC_OVER = 0x00, AC_SRC_ALPHA = 0x01;

// Bitmap header compression
constexpr DWORD BI_RGB = 0, BI_BITFIELDS = 3;
constexpr UINT DIB_RGB_COLORS = 0;

struct LOGPEN {
    UINT lopnStyle = PS_SOLID;
    // The width is in x; CPen leaves y at zero.
    POINT lopnWidth{};
    // A COLORREF holds red in its lowest byte, then green and blue: 0x00BBGGRR.
    COLORREF lopnColor = 0;
};

using ULONG_PTR = std::uintptr_t;

struct LOGBRUSH {
    UINT lbStyle = BS_SOLID;
    COLORREF lbColor = 0;
    ULONG_PTR lbHatch = 0;  // the hatch style for BS_HATCHED
};

// An extended pen; elpStyleEntry holds elpNumEntries user style lengths (the record is read
// with GetObject, sized first, as in Win32).
struct EXTLOGPEN {
    // The whole style word, with type, cap and join bits, where a simple pen's LOGPEN has the bare
    // style.
    DWORD elpPenStyle = PS_SOLID;
    DWORD elpWidth = 0;
    UINT elpBrushStyle = BS_SOLID;
    COLORREF elpColor = 0;
    ULONG_PTR elpHatch = 0;
    DWORD elpNumEntries = 0;
    // Declared with one element but really of variable length: a pen with three entries needs room
    // for two more DWORDs behind the struct.
    DWORD elpStyleEntry[1] = {0};
};

struct LOGFONT {
    // Negative asks for a character height, positive for a cell height that includes internal
    // leading.
    LONG lfHeight = 0;
    LONG lfWidth = 0;
    // In tenths of a degree, so 900 is a quarter turn.
    LONG lfEscapement = 0;
    LONG lfOrientation = 0;
    LONG lfWeight = 0;
    BYTE lfItalic = 0;
    BYTE lfUnderline = 0;
    BYTE lfStrikeOut = 0;
    BYTE lfCharSet = 0;
    BYTE lfOutPrecision = 0;
    BYTE lfClipPrecision = 0;
    BYTE lfQuality = 0;
    BYTE lfPitchAndFamily = 0;
    char lfFaceName[LF_FACESIZE] = {0};
};
using LOGFONTA = LOGFONT;

struct TEXTMETRIC {
    // Ascent plus descent. Internal leading lies inside this height, external leading is extra
    // space between lines.
    LONG tmHeight = 0;
    LONG tmAscent = 0;
    LONG tmDescent = 0;
    LONG tmInternalLeading = 0;
    LONG tmExternalLeading = 0;
    LONG tmAveCharWidth = 0;
    LONG tmMaxCharWidth = 0;
    LONG tmWeight = 0;
    LONG tmOverhang = 0;
    LONG tmDigitizedAspectX = 96;
    LONG tmDigitizedAspectY = 96;
    char tmFirstChar = 0x20;
    // Negative where char is signed, so cast to unsigned char before comparing.
    char tmLastChar = char(0xFF);
    char tmDefaultChar = 0x1F;
    char tmBreakChar = 0x20;
    BYTE tmItalic = 0;
    BYTE tmUnderlined = 0;
    BYTE tmStruckOut = 0;
    BYTE tmPitchAndFamily = 0;
    BYTE tmCharSet = 0;
};

struct BITMAP {
    LONG bmType = 0;
    LONG bmWidth = 0;
    LONG bmHeight = 0;
    // Bytes per row with padding to 16 bits, unlike the 32-bit padding of a DIB.
    LONG bmWidthBytes = 0;
    WORD bmPlanes = 1;
    WORD bmBitsPixel = 32;
    // CBitmap::GetObject leaves this null; the pixels are not exposed through the record.
    LPVOID bmBits = nullptr;
};

// Blue comes first, the reverse of a COLORREF, so converting between them means swapping red and
// blue.
struct RGBQUAD {
    BYTE rgbBlue = 0;
    BYTE rgbGreen = 0;
    BYTE rgbRed = 0;
    BYTE rgbReserved = 0;
};

// A device-independent bitmap header. A positive biHeight is a bottom-up image, a negative one
// top-down; rows are padded to 4 bytes.
struct BITMAPINFOHEADER {
    DWORD biSize = 40;
    LONG biWidth = 0;
    LONG biHeight = 0;
    WORD biPlanes = 1;
    WORD biBitCount = 32;
    DWORD biCompression = BI_RGB;
    DWORD biSizeImage = 0;
    // 3780 pixels per metre is about 96 per inch (3780 * 0.0254 = 96.01).
    LONG biXPelsPerMeter = 3780;
    LONG biYPelsPerMeter = 3780;
    // Zero means a full palette for the bit count, for example 16 entries at 4 bits.
    DWORD biClrUsed = 0;
    DWORD biClrImportant = 0;
};

// Has room for the largest palette. A DIB in memory may carry fewer entries, so its size must be
// worked out from the offset of bmiColors, not from sizeof.
struct BITMAPINFO {
    BITMAPINFOHEADER bmiHeader;
    RGBQUAD bmiColors[256];  // palette of 1-, 4- and 8-bit images
};

struct BLENDFUNCTION {
    BYTE BlendOp = AC_SRC_OVER;
    BYTE BlendFlags = 0;
    // 255 applies no extra fading to the source.
    BYTE SourceConstantAlpha = 255;
    BYTE AlphaFormat = 0;
};

// System colour indices
constexpr int COLOR_SCROLLBAR = 0, COLOR_BACKGROUND = 1, COLOR_DESKTOP = 1, COLOR_ACTIVECAPTION = 2,
              COLOR_INACTIVECAPTION = 3, COLOR_MENU = 4, COLOR_WINDOW = 5, COLOR_WINDOWFRAME = 6,
              COLOR_MENUTEXT = 7, COLOR_WINDOWTEXT = 8, COLOR_CAPTIONTEXT = 9, COLOR_ACTIVEBORDER = 10,
              COLOR_INACTIVEBORDER = 11, COLOR_APPWORKSPACE = 12, COLOR_HIGHLIGHT = 13, COLOR_HIGHLIGHTTEXT = 14,
              COLOR_BTNFACE = 15, COLOR_3DFACE = 15, COLOR_BTNSHADOW = 16, COLOR_3DSHADOW = 16,
              COLOR_GRAYTEXT = 17, COLOR_BTNTEXT = 18, COLOR_INACTIVECAPTIONTEXT = 19, COLOR_BTNHIGHLIGHT = 20,
              COLOR_BTNHILIGHT = 20, COLOR_3DHIGHLIGHT = 20, COLOR_3DHILIGHT = 20, COLOR_3DDKSHADOW = 21,
              COLOR_3DLIGHT = 22, COLOR_INFOTEXT = 23, COLOR_INFOBK = 24, COLOR_HOTLIGHT = 26,
              COLOR_GRADIENTACTIVECAPTION = 27, COLOR_GRADIENTINACTIVECAPTION = 28, COLOR_MENUHILIGHT = 29,
              COLOR_MENUBAR = 30;

// Lies outside the 24-bit colours. The pen and brush code masks with 0xFFFFFF, which would turn it
// into white, so test for it beforehand.
constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;
