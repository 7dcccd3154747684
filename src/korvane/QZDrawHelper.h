#pragma once
// Small helpers of the diagram library that shapes and the application share: text
// comparison, rounding, rectangle unions, splitting, case-blind replacement and the SVG
// element writers used by the shapes' vector export.
#include "korvane/QZPGeometry.h"
#include "platform/base/CString.h"

#include <vector>

class CDC;
class QImage;
namespace Gdiplus {
class GraphicsPath;
class Rect;
}  // namespace Gdiplus

using CStringArray = std::vector<CString>;

// The picture types of the library's image-file classes (QZImageFiles.h).
enum QZ_IMAGETYPE {
    QZ_IMAGE_UNKNOWN = -1,
    QZ_IMAGE_BMP = 0,
    QZ_IMAGE_ICO = 1,
    QZ_IMAGE_PCX = 2,
    QZ_IMAGE_JPEG = 3,
    QZ_IMAGE_PNG = 4,
    QZ_IMAGE_GIF = 5,
    QZ_IMAGE_TGA = 6,
    QZ_IMAGE_MNG = 7,
};

class CQZDrawHelper {
public:
    // Equal without regard to ASCII letter case (names of screens, users, procedures).
    static BOOL IsTwoStringEq(const CString& a, const CString& b);
    // Nearest integer; halves go away from zero (2.5 -> 3, -2.5 -> -3). Values outside the
    // int range saturate; NaN gives 0.
    static int RoundValue(double d);
    // Truncated toward zero; values outside the int range saturate; NaN gives 0.
    static int TruncValue(double d);
    // Smallest rectangle holding both; an empty one does not count.
    static QZPRect GetMaxRectExt(const QZPRect& a, const QZPRect& b);
    static QZPRect GetBoundRect(const POINT* pts, int count);
    // Where a new shape asked for at rc goes: rc normalised, or, when rc is too small to be
    // meant (empty, or at most 10 wide and under 20 high), a box of the shape's own size cx by
    // cy centred on rc's first corner (the halves truncated).
    static QZPRect PlaceAtOwnSize(const RECT& rc, LONG cx, LONG cy);
    static double Distance(const POINT& a, const POINT& b);
    // The point of segment a-b nearest to p.
    static QZPPoint NearestPointOnLine(const POINT& a, const POINT& b, const POINT& p);
    // File name extension with the dot, lower-cased ("" when none).
    static CString FindExtension(const CString& strFile);
    // Picture type (QZ_IMAGETYPE) by extension, with or without its dot, in any letter case;
    // QZ_IMAGE_UNKNOWN for any other.
    static int FindType(const CString& strExt);
    static BOOL IsAxisInvert(double dMin, double dMax) { return dMin > dMax; }
    // Fills a rectangle with one colour, without pen or brush.
    static void FillRectFast(CDC* pDC, const RECT& rc, COLORREF cr);
    // Fills a rectangle with two linear gradients one after the other: the first from cr1 to
    // cr2 over the first nSplitPercent of the rectangle, the second from cr3 to cr4 over the
    // rest. bVertical runs them from top to bottom, otherwise from left to right. Each band of
    // one pixel takes the colour at its start, so the first band is exactly cr1 (or cr3).
    // The rounded-rectangle outline of rc in a GDI+ path: four 90-degree corner arcs in squares
    // of (radius x scale x 2) truncated, joined by the straight sides, the figure closed. Arcs
    // of no size add nothing to a path, which would leave a small face empty: square corners
    // then.
    static void AddRoundRectFigure(Gdiplus::GraphicsPath& path, const Gdiplus::Rect& rc, int nRadius, float fScale);
    static void FillTwoSegmentGradient(CDC* pDC, const RECT& rc, COLORREF cr1, COLORREF cr2, COLORREF cr3,
                                       COLORREF cr4, BOOL bVertical, int nSplitPercent);

    // SVG elements, appended to the output one line each. Colours are written #rrggbb. A style
    // of 0 or 1 fills the figure, 2 (bit value 2) outlines it only. A width of 0 or less draws
    // no outline. Angles turn the element about its rectangle's centre (tenths of a degree,
    // clockwise). A pen style (PS_DASH ... PS_DASHDOTDOT) dashes a one-pixel outline as the
    // device context does; wider outlines are solid, join round and end flat at their end
    // points, as the player's pens draw them.
    static CString SVG_Color(COLORREF cr);
    static void SVG_Rect(CString& out, const QZPRect& rc, COLORREF crLine, COLORREF crFill, int nWidth, int nStyle,
                         int nAngle10 = 0, int nPenStyle = 0);
    // A rectangle with rounded corners; corner is the size of the ellipse that rounds them, as
    // RoundRect takes it.
    static void SVG_RoundRect(CString& out, const QZPRect& rc, const POINT& corner, COLORREF crLine, COLORREF crFill,
                              int nWidth, int nStyle, int nAngle10 = 0, int nPenStyle = 0);
    static void SVG_Ellipse(CString& out, const QZPRect& rc, COLORREF crLine, COLORREF crFill, int nWidth, int nStyle,
                            int nAngle10 = 0, int nPenStyle = 0);
    static void SVG_Line(CString& out, const POINT& a, const POINT& b, COLORREF cr, int nWidth, int nPenStyle = 0);
    // A closed polygon (style as above).
    static void SVG_Poly(CString& out, const POINT* pts, int count, COLORREF crLine, COLORREF crFill, int nWidth,
                         int nStyle, int nPenStyle = 0);
    static void SVG_PolyLine(CString& out, const POINT* pts, int count, COLORREF cr, int nWidth, int nPenStyle = 0);
    // A flagged point list (QZPWalkFlagged) as a path of straight steps and cubic curves;
    // closed, it is filled (style as above), open, it is a line.
    static void SVG_Path(CString& out, const qzpPointExt* pts, const BYTE* flags, int count, BOOL bClosed,
                         COLORREF crLine, COLORREF crFill, int nWidth, int nStyle, int nPenStyle = 0);
    // Text with its baseline starting at the point; a style of 1 centres it on the point.
    static void SVG_AddText(CString& out, const CString& strText, const POINT& pt, COLORREF cr, int nSize, int nStyle,
                            const CString& strFace = "Arial");
    // One line of text placed in a rectangle as DrawText places it by the format's DT_LEFT,
    // DT_CENTER, DT_RIGHT and DT_TOP, DT_VCENTER, DT_BOTTOM flags; the size is the font's
    // height in pixels, a weight of 600 or more is bold.
    static void SVG_TextBox(CString& out, const CString& strText, const QZPRect& rc, UINT nFormat, COLORREF cr,
                            int nPixelSize, int nWeight, const CString& strFace, int nAngle10 = 0);
    // A picture over the rectangle, carried in the document as PNG data.
    static void SVG_Picture(CString& out, const QImage& image, const QZPRect& rc);
    // XML escaping of &, <, >, " and '.
    static CString SVG_Escape(const CString& s);
};

// Splits text at every occurrence of the separator (a text of one or more bytes), appending the
// pieces in order; empty pieces are kept. Text without the separator gives no pieces, so
// callers take the whole text in that case. Returns the number of pieces appended.
int QZStringToStringArray(const CString& strText, const CString& strSep, CStringArray& arr);

class QZPString : public CString {
public:
    QZPString() = default;
    QZPString(const CString& s) : CString(s) {}
    QZPString(const char* s) : CString(s) {}
    // Replaces every occurrence of strOld, matched without regard to ASCII case, by strNew;
    // returns the count. An empty strOld replaces nothing.
    int ReplaceNoCase(const CString& strOld, const CString& strNew);
    // Trims spaces, tabs, CR and LF on both sides.
    QZPString& TrimAll();
    // TRUE when the text, trimmed, is an optional sign followed by digits only.
    BOOL IsInt() const;
    int GetInt() const;
};
