/*
 * Supplies the helpers that shapes share: rounding, rectangle and point arithmetic, gradient and
 * outline drawing, image type lookup, SVG output and string tools. The SVG writers append one
 * element to the caller's string and leave what is already there, so the order of calls is the
 * stacking order of the picture. They build their fill, outline and rotation attributes from the
 * same few local functions, and text and face names go through SVG_Escape first.
 */
#include "korvane/QZDrawHelper.h"

#include "korvane/QZPPolygon.h"
#include "platform/gdiplus/CDC.h"
#include "platform/gdiplus/Gdiplus.h"

#include <QBuffer>
#include <QImage>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

BOOL CQZDrawHelper::IsTwoStringEq(const CString& a, const CString& b)
{
    return a.CompareNoCase(b) == 0;
}

int CQZDrawHelper::RoundValue(double d)
{
    // NaN compares false with everything, so it would slip past both limits below and reach the
    // integer cast, whose result is undefined for it.
    if (std::isnan(d))
        return 0;
    const double r = std::round(d);
    // The limits are tested before the cast because casting an out-of-range double is undefined;
    // 3e9 gives INT_MAX. Halves round away from zero, so 2.5 gives 3 and -2.5 gives -3.
    if (r >= double(INT_MAX))
        return INT_MAX;
    if (r <= double(INT_MIN))
        return INT_MIN;
    return int(r);
}

int CQZDrawHelper::TruncValue(double d)
{
    if (std::isnan(d))
        return 0;
    if (d >= double(INT_MAX))
        return INT_MAX;
    if (d <= double(INT_MIN))
        return INT_MIN;
    // The cast drops the fraction towards zero: 2.7 gives 2 and -2.7 gives -2.
    return int(d);
}

QZPRect CQZDrawHelper::GetMaxRectExt(const QZPRect& a, const QZPRect& b)
{
    return a.Union(b);
}

QZPRect CQZDrawHelper::PlaceAtOwnSize(const RECT& rc, LONG cx, LONG cy)
{
    QZPRect r(rc);
    r.NormalizeRect();
    // A rectangle is kept if it is not empty and is more than 10 wide or at least 20 high.
    // Anything smaller becomes a box of the given size centred on the corner as passed in, before
    // normalizing: (100,100,105,110) with a size of 40 by 30 gives (80,85,120,115). The halves are
    // whole numbers, so an odd size comes out one smaller.
    if (!r.IsRectEmpty() && (r.Width() > 10 || r.Height() >= 20))
        return r;
    return QZPRect(rc.left - cx / 2, rc.top - cy / 2, rc.left + cx / 2, rc.top + cy / 2);
}

QZPRect CQZDrawHelper::GetBoundRect(const POINT* pts, int count)
{
    if (!pts || count <= 0)
        return {};
    // Starts from the first point, since starting from an empty rectangle would pull the origin
    // into the bound. The right and bottom edges are the largest coordinates themselves, so a
    // single point gives a rectangle of no size.
    QZPRect r(pts[0].x, pts[0].y, pts[0].x, pts[0].y);
    for (int i = 1; i < count; ++i) {
        r.left = std::min(r.left, pts[i].x);
        r.top = std::min(r.top, pts[i].y);
        r.right = std::max(r.right, pts[i].x);
        r.bottom = std::max(r.bottom, pts[i].y);
    }
    return r;
}

double CQZDrawHelper::Distance(const POINT& a, const POINT& b)
{
    return std::hypot(double(a.x - b.x), double(a.y - b.y));
}

QZPPoint CQZDrawHelper::NearestPointOnLine(const POINT& a, const POINT& b, const POINT& p)
{
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double len2 = dx * dx + dy * dy;
    // The value t is how far along the way from a to b the foot of the perpendicular lies. With a
    // = (0,0) and b = (10,0), p = (4,7) gives 0.4 and the point (4,0), while p = (15,3) gives 1.5,
    // clamped to 1, and the point (10,0). Coincident a and b have no direction, so the answer is
    // a.
    double t = len2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2 : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    return {LONG(std::lround(a.x + t * dx)), LONG(std::lround(a.y + t * dy))};
}

void CQZDrawHelper::FillRectFast(CDC* pDC, const RECT& rc, COLORREF cr)
{
    if (pDC)
        pDC->FillSolidRect(&rc, cr);
}

void CQZDrawHelper::AddRoundRectFigure(Gdiplus::GraphicsPath& path, const Gdiplus::Rect& rc, int nRadius, float fScale)
{
    // This is the diameter of the corner circle, as AddArc takes the box of the whole ellipse:
    // radius 5 at scale 1.5 gives 15. A result of 0 or less means square corners.
    const int d = int(float(nRadius) * fScale * 2);
    if (d <= 0) {
        path.AddRectangle(rc);
        return;
    }
    const int right = rc.X + rc.Width, bottom = rc.Y + rc.Height;
    // The arcs go clockwise from the top left. GDI+ joins each arc to the one before with a
    // straight line, and CloseFigure adds the left edge, so changing the order would cross the
    // outline.
    path.AddArc(rc.X, rc.Y, d, d, 180.0f, 90.0f);
    path.AddArc(right - d, rc.Y, d, d, 270.0f, 90.0f);
    path.AddArc(right - d, bottom - d, d, d, 0.0f, 90.0f);
    path.AddArc(rc.X, bottom - d, d, d, 90.0f, 90.0f);
    path.CloseFigure();
}

void CQZDrawHelper::FillTwoSegmentGradient(CDC* pDC, const RECT& rc, COLORREF cr1, COLORREF cr2, COLORREF cr3,
                                           COLORREF cr4, BOOL bVertical, int nSplitPercent)
{
    const int length = bVertical ? rc.bottom - rc.top : rc.right - rc.left;
    if (!pDC || length <= 0 || rc.right <= rc.left || rc.bottom <= rc.top)
        return;
    // Widened to 64 bits so that a long side times the percentage cannot overflow. A length of 200
    // at 30 percent splits at 60: steps 0 to 59 use the first colour pair and 60 to 199 the
    // second.
    const int split = std::clamp(int((long long)length * std::clamp(nSplitPercent, 0, 100) / 100), 0, length);
    auto mix = [](COLORREF a, COLORREF b, int i, int n) {
        // A run of one step has no distance to blend over, and n - 1 would divide by zero.
        if (n <= 1)
            return a;
        // Dividing by n - 1 makes the last step reach the second colour exactly: from 0 to 255 in
        // five steps gives 0, 63, 127, 191, 255.
        auto ch = [&](int ca, int cb) { return ca + (cb - ca) * i / (n - 1); };
        return RGB(ch(GetRValue(a), GetRValue(b)), ch(GetGValue(a), GetGValue(b)), ch(GetBValue(a), GetBValue(b)));
    };
    // FillSolidRect changes the background colour of the device context, so the caller's colour is
    // kept and put back after the loop.
    const COLORREF savedBk = pDC->GetBkColor();
    for (int i = 0; i < length; ++i) {
        const COLORREF c = i < split ? mix(cr1, cr2, i, split) : mix(cr3, cr4, i - split, length - split);
        const RECT band = bVertical ? RECT{rc.left, rc.top + i, rc.right, rc.top + i + 1}
                                    : RECT{rc.left + i, rc.top, rc.left + i + 1, rc.bottom};
        pDC->FillSolidRect(&band, c);
    }
    pDC->SetBkColor(savedBk);
}

CString CQZDrawHelper::FindExtension(const CString& strFile)
{
    const int dot = strFile.ReverseFind('.');
    // A dot before the last separator belongs to a folder name: "a.b/file" has no extension, while
    // "a/PIC.JPG" gives ".jpg". Both kinds of slash count.
    const int slash = std::max(strFile.ReverseFind('/'), strFile.ReverseFind('\\'));
    if (dot < 0 || dot < slash)
        return CString();
    CString ext = strFile.Mid(dot);
    ext.MakeLower();
    return ext;
}

int CQZDrawHelper::FindType(const CString& strExt)
{
    CString e(strExt);
    e.MakeLower();
    // The dot is optional for the caller, so "JPG" and ".jpg" both find JPEG. An empty string
    // stays empty and ends as unknown.
    if (e.GetLength() && e[0] != '.')
        e = "." + e;
    static const struct {
        const char* ext;
        int type;
    } table[] = {{".bmp", QZ_IMAGE_BMP},  {".dib", QZ_IMAGE_BMP}, {".ico", QZ_IMAGE_ICO}, {".pcx", QZ_IMAGE_PCX},
                 {".jpg", QZ_IMAGE_JPEG}, {".jpeg", QZ_IMAGE_JPEG}, {".jpe", QZ_IMAGE_JPEG}, {".png", QZ_IMAGE_PNG},
                 {".gif", QZ_IMAGE_GIF},  {".tga", QZ_IMAGE_TGA}, {".mng", QZ_IMAGE_MNG}};
    for (const auto& t : table)
        if (e == t.ext)
            return t.type;
    return QZ_IMAGE_UNKNOWN;
}

CString CQZDrawHelper::SVG_Color(COLORREF cr)
{
    CString s;
    // A COLORREF holds red in its lowest byte, so the channels are taken out one by one;
    // RGB(255,128,0) gives "#ff8000".
    s.Format("#%02x%02x%02x", GetRValue(cr), GetGValue(cr), GetBValue(cr));
    return s;
}

namespace {
CString FillAttr(int nStyle, COLORREF crFill)
{
    // The bit of value 2 in the style turns the fill off, whatever colour is passed.
    return (nStyle & 2) ? CString("none") : CQZDrawHelper::SVG_Color(crFill);
}
// The outline attributes: none for a width of 0 or less; the device context's dash lengths
// for a styled one-pixel pen; a wider pen joins round (said only where there are joins, not for
// a line) and ends flat (SVG's own end), as the player's wide pens do
CString StrokeAttr(COLORREF crLine, int nWidth, int nPenStyle, bool bJoins = true)
{
    if (nWidth <= 0)
        return " stroke=\"none\"";
    CString s;
    s.Format(" stroke=\"%s\" stroke-width=\"%d\"", CQZDrawHelper::SVG_Color(crLine).GetString(), nWidth);
    if (nWidth > 1 && bJoins)
        s += " stroke-linejoin=\"round\"";
    if (nWidth <= 1) {
        switch (nPenStyle) {
        case 1: s += " stroke-dasharray=\"18,6\""; break;
        case 2: s += " stroke-dasharray=\"3,3\""; break;
        case 3: s += " stroke-dasharray=\"9,6,3,6\""; break;
        case 4: s += " stroke-dasharray=\"9,3,3,3,3,3\""; break;
        default: break;
        }
    }
    return s;
}
CString Transform(const QZPRect& rc, int nAngle10)
{
    // The angle is in tenths of a degree, and whole turns need no attribute. An angle of 900 on
    // the rectangle (0,0,100,50) gives "rotate(90 50 25)", a turn about the centre.
    if (nAngle10 % 3600 == 0)
        return CString();
    CString s;
    s.Format(" transform=\"rotate(%g %g %g)\"", nAngle10 / 10.0, (rc.left + rc.right) / 2.0,
             (rc.top + rc.bottom) / 2.0);
    return s;
}
}

void CQZDrawHelper::SVG_Rect(CString& out, const QZPRect& rc, COLORREF crLine, COLORREF crFill, int nWidth,
                             int nStyle, int nAngle10, int nPenStyle)
{
    out.AppendFormat("<rect x=\"%d\" y=\"%d\" width=\"%d\" height=\"%d\"%s fill=\"%s\"%s/>\n", int(rc.left), int(rc.top),
                     int(rc.Width()), int(rc.Height()), StrokeAttr(crLine, nWidth, nPenStyle).GetString(),
                     FillAttr(nStyle, crFill).GetString(), Transform(rc, nAngle10).GetString());
}

void CQZDrawHelper::SVG_RoundRect(CString& out, const QZPRect& rc, const POINT& corner, COLORREF crLine,
                                  COLORREF crFill, int nWidth, int nStyle, int nAngle10, int nPenStyle)
{
    // The corner holds the full width and height of the rounding ellipse, while SVG wants radii:
    // (20,10) gives rx 10 and ry 5.
    out.AppendFormat("<rect x=\"%d\" y=\"%d\" width=\"%d\" height=\"%d\" rx=\"%g\" ry=\"%g\"%s fill=\"%s\"%s/>\n",
                     int(rc.left), int(rc.top), int(rc.Width()), int(rc.Height()), corner.x / 2.0, corner.y / 2.0,
                     StrokeAttr(crLine, nWidth, nPenStyle).GetString(), FillAttr(nStyle, crFill).GetString(),
                     Transform(rc, nAngle10).GetString());
}

void CQZDrawHelper::SVG_Ellipse(CString& out, const QZPRect& rc, COLORREF crLine, COLORREF crFill, int nWidth,
                                int nStyle, int nAngle10, int nPenStyle)
{
    // Centre and radii are halved as doubles, so an ellipse from 0 to 5 keeps its centre at 2.5
    // and still touches both edges.
    out.AppendFormat("<ellipse cx=\"%g\" cy=\"%g\" rx=\"%g\" ry=\"%g\"%s fill=\"%s\"%s/>\n", (rc.left + rc.right) / 2.0,
                     (rc.top + rc.bottom) / 2.0, rc.Width() / 2.0, rc.Height() / 2.0,
                     StrokeAttr(crLine, nWidth, nPenStyle).GetString(), FillAttr(nStyle, crFill).GetString(),
                     Transform(rc, nAngle10).GetString());
}

void CQZDrawHelper::SVG_Line(CString& out, const POINT& a, const POINT& b, COLORREF cr, int nWidth, int nPenStyle)
{
    out.AppendFormat("<line x1=\"%d\" y1=\"%d\" x2=\"%d\" y2=\"%d\"%s/>\n", int(a.x), int(a.y), int(b.x), int(b.y),
                     StrokeAttr(cr, nWidth, nPenStyle, false).GetString());
}

void CQZDrawHelper::SVG_Poly(CString& out, const POINT* pts, int count, COLORREF crLine, COLORREF crFill, int nWidth,
                             int nStyle, int nPenStyle)
{
    out += "<polygon points=\"";
    // Every pair but the first is preceded by a space, giving "0,0 10,0 10,10". The polygon
    // element closes itself, so the first point need not be repeated.
    for (int i = 0; i < count; ++i)
        out.AppendFormat(i ? " %d,%d" : "%d,%d", int(pts[i].x), int(pts[i].y));
    out.AppendFormat("\"%s fill=\"%s\"/>\n", StrokeAttr(crLine, nWidth, nPenStyle).GetString(),
                     FillAttr(nStyle, crFill).GetString());
}

void CQZDrawHelper::SVG_PolyLine(CString& out, const POINT* pts, int count, COLORREF cr, int nWidth, int nPenStyle)
{
    out += "<polyline points=\"";
    for (int i = 0; i < count; ++i)
        out.AppendFormat(i ? " %d,%d" : "%d,%d", int(pts[i].x), int(pts[i].y));
    // The fill is switched off explicitly because SVG would otherwise fill the area of an open
    // polyline with black.
    out.AppendFormat("\"%s fill=\"none\"/>\n", StrokeAttr(cr, nWidth, nPenStyle).GetString());
}

void CQZDrawHelper::SVG_Path(CString& out, const qzpPointExt* pts, const BYTE* flags, int count, BOOL bClosed,
                             COLORREF crLine, COLORREF crFill, int nWidth, int nStyle, int nPenStyle)
{
    if (!pts || count <= 0)
        return;
    out.AppendFormat("<path d=\"M%d,%d", int(pts[0].x), int(pts[0].y));
    // The walk starts after the M command for point 0. For a curve, i and i + 1 are the control
    // points and i + 2 the end, so the flags must leave two more points after the one where a
    // curve starts.
    QZPWalkFlagged(flags, count, [&](int i, BOOL bCurve) {
        if (bCurve)
            out.AppendFormat(" C%d,%d %d,%d %d,%d", int(pts[i].x), int(pts[i].y), int(pts[i + 1].x),
                             int(pts[i + 1].y), int(pts[i + 2].x), int(pts[i + 2].y));
        else
            out.AppendFormat(" L%d,%d", int(pts[i].x), int(pts[i].y));
    });
    // An open path is written with no fill whatever the style says, since SVG would fill it as if
    // it were closed.
    out.AppendFormat("%s\"%s fill=\"%s\"/>\n", bClosed ? " Z" : "", StrokeAttr(crLine, nWidth, nPenStyle).GetString(),
                     bClosed ? FillAttr(nStyle, crFill).GetString() : "none");
}

CString CQZDrawHelper::SVG_Escape(const CString& in)
{
    CString s;
    for (int i = 0; i < in.GetLength(); ++i) {
        // Each character is looked at once, so the ampersand of an inserted entity is not escaped
        // again: "a<b & c" gives "a&lt;b &amp; c".
        switch (in[i]) {
        case '&': s += "&amp;"; break;
        case '<': s += "&lt;"; break;
        case '>': s += "&gt;"; break;
        case '"': s += "&quot;"; break;
        case '\'': s += "&apos;"; break;
        default: s += in[i];
        }
    }
    return s;
}

void CQZDrawHelper::SVG_AddText(CString& out, const CString& strText, const POINT& pt, COLORREF cr, int nSize,
                                int nStyle, const CString& strFace)
{
    // The y of an SVG text is its baseline, so the letters stand above pt. The bit of value 1 in
    // the style centres the text across pt; otherwise it starts there.
    out.AppendFormat("<text x=\"%d\" y=\"%d\"%s font-family=\"%s\" font-size=\"%d\" fill=\"%s\">%s</text>\n", int(pt.x),
                     int(pt.y), (nStyle & 1) ? " text-anchor=\"middle\"" : "", SVG_Escape(strFace).GetString(), nSize,
                     SVG_Color(cr).GetString(), SVG_Escape(strText).GetString());
}

void CQZDrawHelper::SVG_TextBox(CString& out, const CString& strText, const QZPRect& rcIn, UINT nFormat, COLORREF cr,
                                int nPixelSize, int nWeight, const CString& strFace, int nAngle10)
{
    if (strText.IsEmpty())
        return;
    QZPRect rc = rcIn;
    rc.NormalizeRect();
    // The ascent and descent of the faces the player draws with (Arial and its metric twin
    // Liberation Sans), as fractions of the pixel height
    const double ascent = 0.905 * nPixelSize, descent = 0.212 * nPixelSize;
    double x = rc.left;
    const char* anchor = "start";
    // Centring is tested first and so wins if both flags are given. The anchor tells the viewer
    // which part of the text lies at x, so the text's width need not be known here.
    if (nFormat & DT_CENTER) {
        x = (rc.left + rc.right) / 2.0;
        anchor = "middle";
    } else if (nFormat & DT_RIGHT) {
        x = rc.right;
        anchor = "end";
    }
    // SVG places text by its baseline, so each alignment is converted to one. At size 20 the
    // ascent is 18.1 and the descent 4.24: in a box from 0 to 40 the baseline is at 18.1 for top,
    // 26.93 for centred and 35.76 for bottom.
    double y = rc.top + ascent;
    if (nFormat & DT_VCENTER)
        y = (rc.top + rc.bottom) / 2.0 + (ascent - descent) / 2.0;
    else if (nFormat & DT_BOTTOM)
        y = rc.bottom - descent;
    out.AppendFormat("<text x=\"%g\" y=\"%g\" text-anchor=\"%s\" font-family=\"%s\" font-size=\"%d\"%s fill=\"%s\"%s>%s</text>\n",
                     x, y, anchor, SVG_Escape(strFace).GetString(), nPixelSize, nWeight >= 600 ? " font-weight=\"bold\"" : "",
                     SVG_Color(cr).GetString(), Transform(rc, nAngle10).GetString(), SVG_Escape(strText).GetString());
}

void CQZDrawHelper::SVG_Picture(CString& out, const QImage& image, const QZPRect& rc)
{
    if (image.isNull())
        return;
    // The picture is encoded in memory and embedded as a data URI, so the SVG depends on no
    // outside file. Nothing is appended until the encoding has succeeded, which keeps a failed
    // save from leaving half an element.
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG"))
        return;
    const QByteArray data = png.toBase64();
    out.AppendFormat("<image x=\"%d\" y=\"%d\" width=\"%d\" height=\"%d\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
                     "xlink:href=\"data:image/png;base64,",
                     int(rc.left), int(rc.top), int(rc.Width()), int(rc.Height()));
    out += CString(data.constData());
    out += "\"/>\n";
}

int QZStringToStringArray(const CString& strText, const CString& strSep, CStringArray& arr)
{
    // Text without the separator gives 0 and leaves the array alone, so the caller has to handle
    // the whole text as the single item.
    if (strSep.IsEmpty() || strText.Find(strSep) < 0)
        return 0;
    int n = 0, start = 0;
    for (;;) {
        const int pos = strText.Find(strSep, start);
        if (pos < 0) {
            // The rest after the last separator counts as an item even when empty. With a comma,
            // "a,b,,c" gives four items, the third empty, and "a," gives two. Items are added
            // after those the array already holds.
            arr.push_back(strText.Mid(start));
            return n + 1;
        }
        arr.push_back(strText.Mid(start, pos - start));
        ++n;
        start = pos + strSep.GetLength();
    }
}

int QZPString::ReplaceNoCase(const CString& strOld, const CString& strNew)
{
    if (strOld.IsEmpty())
        return 0;
    // The search runs on lower-cased copies, but the kept pieces are cut from the original, so
    // text outside the matches keeps its case. This relies on both having the same positions.
    CString lowerSelf(*this), lowerOld(strOld);
    lowerSelf.MakeLower();
    lowerOld.MakeLower();
    CString out;
    int count = 0, start = 0;
    for (;;) {
        const int pos = lowerSelf.Find(lowerOld, start);
        if (pos < 0)
            break;
        out += Mid(start, pos - start);
        out += strNew;
        // Continuing after the match in the old text means the replacement is not searched:
        // replacing "a" with "aa" in "ABA" gives "aaBaa", a count of 2, and ends.
        start = pos + strOld.GetLength();
        ++count;
    }
    if (count) {
        out += Mid(start);
        static_cast<CString&>(*this) = out;
    }
    return count;
}

QZPString& QZPString::TrimAll()
{
    Trim(" \t\r\n");
    return *this;
}

BOOL QZPString::IsInt() const
{
    CString t(*this);
    t.Trim();
    int i = 0;
    if (i < t.GetLength() && (t[i] == '+' || t[i] == '-'))
        ++i;
    // A lone sign or blank text has no digits and is refused. " -12 " passes, while "1.5" fails at
    // the dot.
    if (i >= t.GetLength())
        return FALSE;
    for (; i < t.GetLength(); ++i)
        if (t[i] < '0' || t[i] > '9')
            return FALSE;
    return TRUE;
}

int QZPString::GetInt() const
{
    // Reading stops at the first character that is not a digit: "12px" gives 12 and "abc" gives 0.
    // IsInt tells a real 0 from text that is no number.
    return std::atoi(GetString());
}
