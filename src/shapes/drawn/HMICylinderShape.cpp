/*
 * Paints a value as a cylinder made of two sections, empty and liquid, that share one ellipse
 * where they meet. OnDraw3d prepares the GDI+ surface and DrawCylinder turns FillPercent into the
 * two rectangles. DrawSection then paints each one, with the rim and the percentage text on top.
 * The SVG export takes a separate path: it works out its own level and writes plain rectangles.
 */
#include "shapes/drawn/HMICylinderShape.h"

#include "korvane/QZGlobal.h"
#include "korvane/QZPVisualProxy.h"
#include "platform/archive/CArchive.h"
#include "platform/gdiplus/CDC.h"
#include "platform/gdiplus/Gdiplus.h"
#include "shapes/drawn/DrawnShapeFrame.h"

#include <QString>

#include <algorithm>
#include <cmath>
#include <string>

using namespace Gdiplus;

IMPLEMENT_SERIAL(CHMICylinderShape, CQZRectShape, VERSIONABLE_SCHEMA | 1)

namespace {
constexpr int kCap = 10;  // thickness of the end ellipses

int Trunc(double d) { return hmidrawn::ValueToInt(d); }
// a * b / c rounded half away from zero, as the Windows helper does
int MulDivRound(int a, int b, int c) { return c == 0 ? -1 : int(std::lround(double(a) * b / c)); }
}  // namespace

CHMICylinderShape::CHMICylinderShape() : CHMIFillBodyShape(kTypeId, 20) {}

CHMICylinderShape::CHMICylinderShape(const CHMICylinderShape& src) : CHMIFillBodyShape(kTypeId, 20)
{
    *this = src;
}

CHMICylinderShape& CHMICylinderShape::operator=(const CHMICylinderShape& src)
{
    CHMIFillBodyShape::operator=(src);
    return *this;
}

CQZDrawShape* CHMICylinderShape::Copy()
{
    return new CHMICylinderShape(*this);
}

// With minimum 10, maximum 60 and value 35 the range is 50, each unit counts 2 per cent and the
// result is 50.
double CHMICylinderShape::FillPercent() const
{
    // Whole value units above the minimum. A value below the minimum shows an empty cylinder
    // (not its distance below it), one above the maximum a full one, and a range narrower than
    // one unit (which would divide by zero) an empty one.
    const int range = std::abs(Trunc(GetMaxValue() - GetMinValue()));
    if (range == 0)
        return 0.0;
    return std::clamp(Trunc(GetCurrentValue() - GetMinValue()) * (100.0 / range), 0.0, 100.0);
}

void CHMICylinderShape::OnDraw3d(CDC* pDC)
{
    Graphics g(pDC->GetSafeHdc());
    g.SetCompositingMode(CompositingModeSourceOver);
    g.SetSmoothingMode(SmoothingModeHighQuality);
    g.SetPixelOffsetMode(PixelOffsetModeHalf);
    g.SetPageUnit(UnitPixel);
    DrawCylinder(pDC, g);
}

void CHMICylinderShape::DrawCylinder(CDC*, Graphics& g)
{
    const QZPRect d = GetDrawRect();
    // One pixel is taken off each way because GDI+ draws a one-pixel outline on the coordinate X +
    // Width itself, which would otherwise lie outside the rectangle.
    const Rect whole(d.left, d.top, d.Width() - 1, d.Height() - 1);
    const BOOL lying = IsLying();
    Rect body = whole;
    // The body gives up kCap at the end away from the floor, the right when lying and the top when
    // standing, because DrawSection places its top ellipse outside the rectangle it is given.
    if (lying) {
        body.Width -= kCap;
    } else {
        body.Y += kCap;
        body.Height -= kCap;
    }
    const double percent = FillPercent();
    Rect empty = body, liquid = body, cap;
    if (lying) {
        // A lying body 200 wide at 25 per cent gets 50 pixels of liquid from the left, and the
        // empty part starts 50 pixels in.
        const int fill = Trunc(body.Width / 100.0 * percent);
        empty.X = body.X + fill;
        empty.Width = body.Width - fill;
        liquid.Width = fill;
        cap = Rect(empty.X + empty.Width, body.Y, kCap, body.Height);
    } else {
        // A standing body 100 high at 25 per cent gets an empty part of 75 from the top and liquid
        // of 25 below it. Taking the liquid as the remainder lets the two heights add up to the
        // body exactly.
        const int fill = Trunc(body.Height / 100.0 * percent);
        empty.Height = body.Height - fill;
        liquid.Y = empty.Y + empty.Height;
        liquid.Height = body.Height - empty.Height;
        cap = Rect(body.X, body.Y - kCap, body.Width, kCap);
    }
    const Color line = Opaque(GetLineColor());
    // The empty section comes first so that the liquid's surface ellipse covers the joint. It gets
    // a floor only at 0 per cent, when no liquid section will be drawn over that end.
    DrawSection(g, lying, empty, Opaque(GetBkColor()), line, percent == 0, TRUE, FALSE, TRUE);
    if (percent != 0)
        DrawSection(g, lying, liquid, Opaque(GetPatternColor()), line, FALSE, TRUE, TRUE, FALSE);
    Pen pen(line, 1.0f);
    // The rim is drawn after the sections because their filled ellipses would paint over it.
    g.DrawEllipse(&pen, cap);
    DrawPercentText(g, percent, whole, empty, liquid, lying);
}

// The top ellipse lies just beyond rc and the floor ellipse just inside it. Two sections placed
// end to end therefore use the same ellipse: the floor of the empty one is the top of the liquid
// one.
void CHMICylinderShape::DrawSection(Graphics& g, BOOL bLying, const Rect& rc, const Color& cr, const Color& crLine,
                                    BOOL bWithFloor, BOOL bBodyOutline, BOOL bTopOutline, BOOL bFloorOutline)
{
    GraphicsPath path(FillModeAlternate);
    SolidBrush brush(cr);
    Pen pen(crLine, 1.0f);
    const int x = rc.X, y = rc.Y, w = rc.Width, h = rc.Height;
    const Rect top = bLying ? Rect(x + w, y, kCap, h) : Rect(x, y - kCap, w, kCap);
    const Rect floor = bLying ? Rect(x, y, kCap, h) : Rect(x, y + h - kCap, w, kCap);
    if (bLying) {
        path.AddArc(top, 90.0f, 180.0f);
        path.AddArc(floor, 270.0f, -180.0f);
    } else {
        // The first arc runs along the lower half of the top ellipse from right to left. GDI+
        // joins it to the second arc with the left side, and CloseFigure adds the right side. The
        // second sweep must be negative to follow the floor's lower half; a positive one would
        // bulge upwards. The lying case is the same idea turned sideways.
        path.AddArc(top, 0.0f, 180.0f);
        path.AddArc(floor, 180.0f, -180.0f);
    }
    path.CloseFigure();
    g.FillPath(&brush, &path);
    // The gloss goes on before the outline so that it does not tint the lines.
    FillSectionGloss(g, rc, path, bLying);
    if (bBodyOutline)
        g.DrawPath(&pen, &path);
    if (bWithFloor) {
        path.Reset();
        path.AddEllipse(floor);
        SolidBrush shade(ShadeColor(cr, 0.4));
        g.FillPath(&shade, &path);
        if (bFloorOutline)
            g.DrawPath(&pen, &path);
    }
    // Without the reset the ellipse would join the body's figure in the path and the body would be
    // filled again.
    path.Reset();
    path.AddEllipse(top);
    SolidBrush surface(ShadeColor(cr, 0.8));
    g.FillPath(&surface, &path);
    if (bTopOutline)
        g.DrawPath(&pen, &path);
}

void CHMICylinderShape::FillSectionGloss(Graphics& g, const Rect& rc, GraphicsPath& path, BOOL bLying)
{
    // Both end colours have alpha 100 of 255, so the section's colour shows through. The gradient
    // runs across the axis: bottom to top when lying, right to left when standing.
    LinearGradientBrush gloss(rc, Color(100, 128, 128, 128), Color(100, 255, 255, 255), bLying ? -90.0f : -180.0f,
                              FALSE);
    gloss.SetWrapMode(WrapModeTile);
    gloss.SetBlendBellShape(0.7f, 1.0f);
    g.FillPath(&gloss, &path);
}

// Half of each channel is kept and f scales the other half, so f from 0 to 1 runs from half to
// about full brightness. A channel of 200 becomes 140 with f 0.4 and 180 with f 0.8; alpha is
// unchanged.
Color CHMICylinderShape::ShadeColor(const Color& cr, double f)
{
    auto shade = [f](BYTE c) { return BYTE(std::trunc(c / 2 + c * f / 2)); };
    return Color(cr.GetA(), shade(cr.GetR()), shade(cr.GetG()), shade(cr.GetB()));
}

int CHMICylinderShape::DrawPercentText(Graphics& g, double dPercent, const Rect& rcWhole, const Rect&, const Rect&,
                                       BOOL)
{
    if (!GetWithLabelShow())
        return 0;
    CFont* pFont = GetFont();
    LOGFONT lf;
    if (!pFont || !pFont->GetLogFont(&lf))
        return 0;
    StringFormat format;
    format.SetAlignment(StringAlignmentCenter);
    format.SetLineAlignment(StringAlignmentCenter);
    SolidBrush brush(Opaque(GetFontColor()));
    const RectF layout(REAL(rcWhole.X), REAL(rcWhole.Y), REAL(rcWhole.Width), REAL(rcWhole.Height));
    // A negative lfHeight is a character height in pixels, hence the sign change: -16 at 96 dpi
    // gives 12 points.
    const REAL points = REAL(-MulDivRound(lf.lfHeight, 72, int(g.GetDpiY())));
    const std::u16string family = Wide(GetFaceName());
    Font font(family.c_str(), points, FontStyleRegular, UnitPoint);
    CString text;
    text.Format("%.1f", dPercent);
    const std::u16string wide = Wide(text);
    g.SetTextRenderingHint(TextRenderingHintAntiAlias);
    g.DrawString(wide.c_str(), INT(wide.size()), &font, layout, &format, &brush);
    return 0;
}

void CHMICylinderShape::SVG_GenFill(CString& strOut, CString, CString)
{
    QZPRect d = GetDrawRect();
    d.NormalizeRect();
    strOut += SVG_Rect(d) + "/>";
    const QZPRect inner(d.left + 3, d.top + 3, d.right - 3, d.bottom - 3);
    // The level as drawn: a range narrower than one unit shows empty, and the level stays
    // inside the cylinder
    const double range = GetMaxValue() - GetMinValue();
    double share = std::abs(Trunc(range)) == 0 ? 0.0 : (Trunc(GetCurrentValue()) - GetMinValue()) / range;
    // Finiteness is tested first because std::clamp would pass a NaN straight through.
    share = std::isfinite(share) ? std::clamp(share, 0.0, 1.0) : 0.0;
    QZPRect level = inner;
    // A standing level hangs from the bottom edge: with the inner bottom at 110, an inner height
    // of 100 and a share of 0.25, its top is 85.
    if (IsLying())
        level.right = Trunc(inner.left + inner.Width() * share);
    else
        level.top = Trunc(inner.bottom - inner.Height() * share);
    strOut += SVG_Rect(level) + " " + SVG_Fill(RGB(255, 215, 105), 100) + "/>";
}
