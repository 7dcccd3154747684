/*
 * Paints a thermometer whose column and scales work from limits and a value in degrees Fahrenheit,
 * whichever unit the printed value uses. Layout derives the bulb and tube from the drawing
 * rectangle, and the steps after the panel take their places from that one result. OnDraw3d asks
 * Plan whether the column could touch a mark or letter at some value: if not, panel, glass and
 * scale go through m_face and the column and value are painted on top; otherwise everything is
 * painted directly. ForEachMark feeds both DrawScale and Plan, so what is measured is what is
 * drawn.
 */
#include "shapes/drawn/HMIThermometerShape.h"

#include "korvane/QZDrawHelper.h"
#include "korvane/QZGlobal.h"
#include "korvane/QZPVisualProxy.h"
#include "platform/archive/CArchive.h"
#include "platform/gdiplus/CDC.h"
#include "platform/gdiplus/Gdiplus.h"
#include "platform/gdiplus/LayerCache.h"
#include "shapes/drawn/DrawnShapeFrame.h"

#include <QString>

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>

using namespace Gdiplus;

// Screen files create this shape by its class name, so renaming the class would cut it off from
// them.
IMPLEMENT_SERIAL(CHMIThermometerShape, CQZRectShape, VERSIONABLE_SCHEMA | 1)

namespace {
int Trunc(double d) { return hmidrawn::ValueToInt(d); }

// The marks of one scale loop: from the tube's top while inside it, a step of pixels at a time.
// A step that is not a number, not positive or under a pixel draws no scale: the loop would not
// end, or would draw a solid bar.
template <class Mark>
void Walk(float top, float bottom, double step, Mark mark)
{
    // Written as "not finite or below 1" so that NaN and infinity are caught before the loop,
    // where adding NaN or zero could not advance y properly.
    if (!std::isfinite(step) || step < 1.0)
        return;
    // The bottom itself counts: from 0 to 200 with a step of 40 the marks are 0, 40, 80, 120, 160
    // and 200. A mark callback returns false to end the walk early.
    for (float y = top; y <= bottom; y += float(step))
        if (!mark(y))
            return;
}
}  // namespace

CHMIThermometerShape::CHMIThermometerShape() : CHMIFillBodyShape(kTypeId, 11) {}

// Goes through the assignment operator, so copying and assigning carry over the same set of
// fields.
CHMIThermometerShape::CHMIThermometerShape(const CHMIThermometerShape& src) : CHMIFillBodyShape(kTypeId, 11)
{
    *this = src;
}

CHMIThermometerShape& CHMIThermometerShape::operator=(const CHMIThermometerShape& src)
{
    // The scale settings are the constructor's in every thermometer
    CHMIFillBodyShape::operator=(src);
    // The cached face and its plan are not copied either. Each object keeps its own, and Plan's
    // key notices on the next paint that the assigned properties differ.
    return *this;
}

CQZDrawShape* CHMIThermometerShape::Copy()
{
    // The copy starts with m_bPlanned false, so its first paint works out a plan of its own.
    return new CHMIThermometerShape(*this);
}

// Moves all three channels by the same amount, cut down to what the tightest channel allows, so
// the differences between channels stay as they were. Alpha is kept, and a shift beyond 255 either
// way returns the colour unchanged.
Color CHMIThermometerShape::ShiftColor(const Color& cr, int d)
{
    if (d < -255 || d > 255)
        return cr;
    const int c[3] = {cr.GetR(), cr.GetG(), cr.GetB()};
    // For (230, 40, 10) and +55 red has room for only 25, so the result is (255, 65, 35).
    if (d > 0) {
        int allowed = d;
        for (int v : c)
            allowed = std::min(allowed, v + d > 255 ? 255 - v : d);
        d = allowed;
    } else {
        // For (230, 40, 10) and -55 blue has room for only 10, giving (220, 30, 0). Pure red has
        // no room in either direction, so a gradient between its two shifts is flat.
        int allowed = d;
        for (int v : c)
            allowed = std::max(allowed, v + d < 0 ? -v : d);
        d = allowed;
    }
    return Color(cr.GetA(), BYTE(c[0] + d), BYTE(c[1] + d), BYTE(c[2] + d));
}

// Majors come first, then minors, so the list is not sorted by y. Where a minor falls on a major
// both are listed; the minor's tick is shorter and disappears in the longer one.
std::vector<CHMIThermometerShape::ScaleMark> CHMIThermometerShape::FahrenheitMarks(float top, float bottom) const
{
    std::vector<ScaleMark> marks;
    const int range = std::abs(Trunc(GetMaxValue() - GetMinValue()));
    // Equal limits, or limits less than a degree apart, give no marks and keep the division below
    // from dividing by zero.
    if (range == 0)
        return marks;
    // Pixels per degree. With limits 0 and 100 on a 200 pixel tube it is 2, so major marks are 40
    // pixels apart and labelled 100, 80, 60 and so on down to 0.
    const double p = (bottom - top) / range;
    int label = Trunc(GetMaxValue());
    Walk(top, bottom, m_nMajorStep * p, [&](float y) {
        marks.push_back({Trunc(y), label});
        label -= m_nMajorStep;
        return true;
    });
    Walk(top, bottom, m_nMinorStep * p, [&](float y) {
        marks.push_back({Trunc(y), INT_MIN});
        return true;
    });
    return marks;
}

// Works like FahrenheitMarks on the converted limits, but its first mark usually lies below the
// tube's top, because the top temperature is seldom a multiple of 10 in Celsius.
std::vector<CHMIThermometerShape::ScaleMark> CHMIThermometerShape::CelsiusMarks(float top, float bottom) const
{
    std::vector<ScaleMark> marks;
    const double hot = FahrenheitToCelsius(GetMaxValue());
    // Pixels per Celsius degree. Equal limits make this infinite or NaN, and Walk then produces no
    // mark.
    const double q = (bottom - top) / (hot - FahrenheitToCelsius(GetMinValue()));
    int label = Trunc(hot);
    // The first label is the multiple of 10 at or below the top temperature; below 0 the
    // remainder is negative and would put it above the tube
    int remainder = label % 10;
    // For a top of -7 the remainder is -7, which becomes 3, and the first label is -10, three
    // degrees down the tube.
    if (remainder < 0)
        remainder += 10;
    label -= remainder;
    // Carries the first mark down by the degrees taken off the label: for a top of 48 the label is
    // 40 and the offset is eight degrees' worth of pixels.
    const int offset = Trunc(remainder * q);
    Walk(top, bottom, m_nMajorStep * q, [&](float y) {
        const int yy = Trunc(y) + offset;
        // Walk checks y without the offset, so the shifted mark needs its own check against the
        // bottom. Marks only go downwards, so the first one outside ends the walk.
        if (yy > bottom)
            return false;
        marks.push_back({yy, label});
        label -= m_nMajorStep;
        return true;
    });
    Walk(top, bottom, m_nMinorStep * q, [&](float y) {
        const int yy = Trunc(y) + offset;
        if (yy > bottom)
            return false;
        marks.push_back({yy, INT_MIN});
        return true;
    });
    return marks;
}

void CHMIThermometerShape::DrawPanel(CDC* pDC)
{
    // The panel: a shadow, a white-to-black rim and the face. The library keeps no shadow
    // colours per shape: the face runs from its shadow colour to the button face.
    QZPRect p = GetDrawRect();
    // The three layers are offset from the drawing rectangle by 6, then 2, then 0 pixels. The
    // shadow therefore reaches 6 pixels past its right and bottom edges, which Plan adds to the
    // bounds.
    p.OffsetRect(6, 6);
    CBrush shadow(gfxData.m_crDisabledText);
    CGdiObject* oldPen = pDC->SelectStockObject(NULL_PEN);
    CBrush* oldBrush = pDC->SelectObject(&shadow);
    pDC->RoundRect(int(p.left), int(p.top), int(p.right), int(p.bottom), 8, 8);
    // The old pen and brush go back before the local brush is destroyed, since a GDI object must
    // not be deleted while selected into a device context.
    pDC->SelectObject(oldPen);
    pDC->SelectObject(oldBrush);
    p.OffsetRect(-4, -4);
    YJDraw()->FillRoundRect(pDC, p, QZPPoint(8, 8), RGB(255, 255, 255), RGB(0, 0, 0), 43, nullptr);
    p.OffsetRect(-2, -2);
    YJDraw()->FillRoundRect(pDC, p, QZPPoint(8, 8), gfxData.m_crShadow, gfxData.m_crBtnFace, 58, nullptr);
}

namespace {
// Each Graphics used by OnDraw3d needs these same settings, or the cached and the direct painting
// would differ at the edges.
void PrepareGraphics(Graphics& g)
{
    g.SetCompositingMode(CompositingModeSourceOver);
    g.SetSmoothingMode(SmoothingModeHighQuality);
    g.SetPixelOffsetMode(PixelOffsetModeHalf);
    g.SetPageUnit(UnitPixel);
}

// The smallest whole-pixel box around r, grown by margin. Negative widths and heights are turned
// round first. A span from 10.4 to 15.6 with margin 2 becomes 8 to 18.
QZPRect Outside(const RectF& r, int margin)
{
    const RectF n(std::min(r.X, r.X + r.Width), std::min(r.Y, r.Y + r.Height), std::fabs(r.Width), std::fabs(r.Height));
    return QZPRect(int(std::floor(n.X)) - margin, int(std::floor(n.Y)) - margin, int(std::ceil(n.X + n.Width)) + margin,
                   int(std::ceil(n.Y + n.Height)) + margin);
}

bool Meet(const QZPRect& a, const QZPRect& b)
{
    // Right and bottom edges are exclusive, so boxes that merely touch, such as 0 to 10 and 10 to
    // 20, do not meet.
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// Pixels a figure's anti-aliased edge and one-pixel outline may reach beyond its box
constexpr int kSpill = 2;
}  // namespace

void CHMIThermometerShape::OnDraw3d(CDC* pDC)
{
    const Parts parts = Layout();
    Graphics g(pDC->GetSafeHdc());
    PrepareGraphics(g);
    // Must come before m_planKey is read below, because Plan is what brings the key up to date.
    const FacePlan& plan = Plan(g, parts);
    if (!plan.keep || !CLayerCache::CanKeep(pDC)) {
        DrawPanel(pDC);
        DrawGlass(g, parts);
        DrawLevel(g, parts);
        DrawScale(g, parts);
        DrawValue(g, parts);
        return;
    }
    // Everything but the column, the tube's rim over it and the value stays from paint to paint.
    // The scale is drawn before the column here, after it without the cache: the plan keeps the
    // face only where the two never share a pixel, so the order changes nothing.
    m_face.Draw(pDC, RECT{plan.bounds.left, plan.bounds.top, plan.bounds.right, plan.bounds.bottom}, m_planKey,
                [&](CDC* dc) {
                    // The callback paints on the device context it is handed, so it makes its own
                    // Graphics instead of using g.
                    DrawPanel(dc);
                    Graphics face(dc->GetSafeHdc());
                    PrepareGraphics(face);
                    DrawGlass(face, parts);
                    DrawScale(face, parts);
                });
    Graphics top(pDC->GetSafeHdc());
    PrepareGraphics(top);
    DrawLevel(top, parts);
    DrawValue(top, parts);
}

// Draws a cylinder seen slightly from above. The opening is an ellipse 5 pixels high standing
// above rc, while the rounded floor lies inside it: for Y 100 and height 50 the opening spans 95
// to 100 and the floor 145 to 150.
void CHMIThermometerShape::DrawTube(Graphics& g, const RectF& rc, const Brush& brush, const Color& crLine)
{
    const RectF top(rc.X, rc.Y - 5, rc.Width, 5), floor(rc.X, rc.Y + rc.Height - 5, rc.Width, 5);
    Pen pen(crLine, 1.0f);
    GraphicsPath path(FillModeAlternate);
    // The arcs run right to left along the lower half of the opening, then left to right along the
    // lower half of the floor. The path joins them with the left side, and CloseFigure adds the
    // right one.
    path.AddArc(top, 0.0f, 180.0f);
    path.AddArc(floor, 180.0f, -180.0f);
    path.CloseFigure();
    g.FillPath(&brush, &path);
    g.DrawPath(&pen, &path);
    path.Reset();
    // The opening is filled and outlined last as a whole ellipse, so its full rim shows on top of
    // the body.
    path.AddEllipse(top);
    g.FillPath(&brush, &path);
    g.DrawPath(&pen, &path);
}

// For a 110 by 310 shape at the origin, r runs from 5 to 105 and 5 to 305, and w is 20. The bulb
// is 40 across at y 240, leaving 25 pixels below it for the value, and the tube with its scale
// runs from 30 to 245.
CHMIThermometerShape::Parts CHMIThermometerShape::Layout() const
{
    Parts p;
    QZPRect r = GetDrawRect();
    r.InflateRect(-5, -5);
    p.r = r;
    p.cx = int((r.left + r.right) / 2);
    const float T = float(r.top), B = float(r.bottom);
    const float w = float(r.Width()) / 5;
    p.bulb = RectF(float(p.cx) - w, B - (2 * w + 25), 2 * w, 2 * w);
    // Both forms end the tube 5 pixels inside the bulb; without the scale it starts 15 pixels
    // higher, as no unit letters need the room. In a low shape the height can become negative,
    // which Plan allows for.
    p.tube = m_bShowScale ? RectF(float(p.cx) - w / 2, T + 25, w, p.bulb.Y - T - 20)
                          : RectF(float(p.cx) - w / 2, T + 10, w, p.bulb.Y - T - 5);
    return p;
}

void CHMIThermometerShape::DrawGlass(Graphics& g, const Parts& parts)
{
    const Color mercury = Opaque(GetPatternColor()), line = Opaque(GetLineColor());
    Pen linePen(line, 1.0f);
    LinearGradientBrush glass(parts.bulb, ShiftColor(mercury, 55), ShiftColor(mercury, -55), LinearGradientModeHorizontal);
    g.FillEllipse(&glass, parts.bulb);
    g.DrawEllipse(&linePen, parts.bulb);
    SolidBrush empty(Opaque(GetBkColor()));
    // Drawn after the bulb, because the tube's foot overlaps the bulb's top.
    DrawTube(g, parts.tube, empty, line);
}

void CHMIThermometerShape::DrawLevel(Graphics& g, const Parts& parts)
{
    const Color mercury = Opaque(GetPatternColor()), line = Opaque(GetLineColor());
    const RectF& tube = parts.tube;
    const int range = std::abs(Trunc(GetMaxValue() - GetMinValue()));
    // At or below the minimum, and for NaN, the test that follows fails and only the rim is drawn.
    const double v = GetCurrentValue() - Trunc(GetMinValue());
    if (v > 0 && range != 0) {
        // Held to the tube: above the maximum the column stops at its top
        const double percent = std::min(v / range * 100, 100.0);
        // Measured up from the tube's foot: value 25 between 0 and 100 in a 200 pixel tube gives
        // 50 pixels, so the column starts 150 below the tube's top.
        const float h = float(tube.Height / 100 * percent);
        // The gradient spans the bulb, not the narrower column, so the shading of the two lines up
        // where they join.
        LinearGradientBrush glass(parts.bulb, ShiftColor(mercury, 55), ShiftColor(mercury, -55),
                                  LinearGradientModeHorizontal);
        DrawTube(g, RectF(tube.X, tube.Y + tube.Height - h, tube.Width, h), glass, line);
    }
    Pen linePen(line, 1.0f);
    // The rim is drawn again because a nearly full column paints over the one from DrawGlass.
    g.DrawEllipse(&linePen, RectF(tube.X, tube.Y - 5, tube.Width, 5));
}

// Passes each tick and label with its final position to the callbacks: DrawScale draws them, Plan
// measures them. Moving a mark here therefore changes the picture and the cache decision together.
template <class Tick, class Label>
void CHMIThermometerShape::ForEachMark(const Parts& parts, Tick tick, Label label) const
{
    // Labels are right-aligned on their point and centred on their mark
    const std::u16string family = Wide(GetFaceName());
    const Font small(family.c_str(), REAL(GetPointSize()), FontStyleRegular, UnitPoint);
    StringFormat far;
    far.SetAlignment(StringAlignmentFar);
    far.SetLineAlignment(StringAlignmentCenter);
    auto text = [&](int n, float x, float y) {
        CString s;
        s.Format("%d", n);
        label(Wide(s), small, far, PointF(x, y));
    };
    const RectF& tube = parts.tube;
    const float bottom = tube.Y + tube.Height;
    const int right = Trunc(tube.X + tube.Width), left = Trunc(tube.X);
    for (const ScaleMark& m : FahrenheitMarks(tube.Y, bottom)) {
        // Ticks start 3 pixels off the tube and end 10 pixels off it for a labelled mark, 8 for a
        // minor one. The Celsius side mirrors this.
        tick(right + 3, right + (m.label == INT_MIN ? 8 : 10), m.y);
        if (m.label != INT_MIN)
            text(m.label, tube.X + tube.Width + 35, float(m.y));
    }
    for (const ScaleMark& m : CelsiusMarks(tube.Y, bottom)) {
        tick(left - (m.label == INT_MIN ? 8 : 10), left - 3, m.y);
        if (m.label != INT_MIN)
            text(m.label, tube.X - 20, float(m.y));
    }
}

// The unit letters' boxes: their texts are clipped to them
static RectF UnitBox(const CHMIThermometerShape::Parts& parts, bool fahrenheit)
{
    // The boxes depend on the centre line only, not on the tube's width: F spans cx + 20 to cx +
    // 40 and C spans cx - 40 to cx - 20.
    return RectF(float(parts.cx + (fahrenheit ? 20 : -40)), float(parts.r.top), 20, 20);
}

void CHMIThermometerShape::DrawScale(Graphics& g, const Parts& parts)
{
    if (!m_bShowScale)
        return;
    Pen blackPen(Color(255, 0, 0, 0), 1.0f);
    SolidBrush text(Opaque(GetFontColor()));
    ForEachMark(
        parts, [&](int x1, int x2, int y) { g.DrawLine(&blackPen, x1, y, x2, y); },
        [&](const std::u16string& t, const Font& font, const StringFormat& format, const PointF& at) {
            g.DrawString(t.c_str(), INT(t.size()), &font, at, &format, &text);
        });
    const std::u16string family = Wide(GetFaceName());
    Font big(family.c_str(), 16.0f, FontStyleBold, UnitPoint);
    StringFormat centred;
    centred.SetAlignment(StringAlignmentCenter);
    centred.SetLineAlignment(StringAlignmentCenter);
    const std::u16string f = u"F", c = u"C";
    g.DrawString(f.c_str(), 1, &big, UnitBox(parts, true), &centred, &text);
    g.DrawString(c.c_str(), 1, &big, UnitBox(parts, false), &centred, &text);
}

// The number is printed as it stands, even beyond the limits where the column stops. With
// m_bFahrenheit off only this text is converted: 98.6 shows as 37.0 C.
void CHMIThermometerShape::DrawValue(Graphics& g, const Parts& parts)
{
    SolidBrush text(Opaque(GetFontColor()));
    const std::u16string family = Wide(GetFaceName());
    Font big(family.c_str(), 16.0f, FontStyleBold, UnitPoint);
    StringFormat centred;
    centred.SetAlignment(StringAlignmentCenter);
    centred.SetLineAlignment(StringAlignmentCenter);
    CString value;
    if (m_bFahrenheit)
        value.Format("%.01f F", GetCurrentValue());
    else
        value.Format("%.01f C", FahrenheitToCelsius(GetCurrentValue()));
    const std::u16string t = Wide(value);
    // Takes the 20 pixels between 5 below the bulb and the bottom of r.
    const float below = parts.bulb.Y + parts.bulb.Height + 5;
    const float L = float(parts.r.left), B = float(parts.r.bottom);
    g.DrawString(t.c_str(), INT(t.size()), &big, RectF(L, below, float(parts.r.Width()), B - below), &centred, &text);
}

// Decides whether the face may be kept and how far it reaches, and redoes the work only when the
// key changes. Measuring needs g, since text sizes depend on its resolution.
const CHMIThermometerShape::FacePlan& CHMIThermometerShape::Plan(Graphics& g, const Parts& parts)
{
    // The key must cover everything that DrawPanel, DrawGlass and DrawScale read; a property left
    // out would leave an outdated face on screen. The current value and m_bFahrenheit stay out
    // because only the column and the value text use them.
    CLayerKey k;
    const QZPRect d = GetDrawRect();
    k << RECT{d.left, d.top, d.right, d.bottom} << std::uint64_t(GetBkColor()) << std::uint64_t(GetPatternColor())
      << std::uint64_t(GetLineColor()) << std::uint64_t(GetFontColor()) << GetFaceName().GetString()
      << std::uint64_t(std::uint32_t(GetPointSize())) << GetMinValue() << GetMaxValue()
      << std::uint64_t(m_bShowScale) << std::uint64_t(std::uint32_t(m_nMinorStep))
      << std::uint64_t(std::uint32_t(m_nMajorStep)) << std::uint64_t(gfxData.m_crDisabledText)
      << std::uint64_t(gfxData.m_crShadow) << std::uint64_t(gfxData.m_crBtnFace) << std::uint64_t(g.GetDpiY());
    // m_bPlanned keeps a first key that happens to equal the initial 0 from being taken for a
    // match.
    if (m_bPlanned && k.Value() == m_planKey)
        return m_plan;
    // Where the column can reach at any value, its rim included
    const RectF& tube = parts.tube;
    // The 5 extra pixels above are the rim's ellipse; min and max cover a tube of negative height.
    const float lo = std::min(tube.Y, tube.Y + tube.Height) - 5, hi = std::max(tube.Y, tube.Y + tube.Height) + 5;
    const QZPRect level = Outside(RectF(tube.X, lo, tube.Width, hi - lo), kSpill);
    QZPRect bounds = d;
    bounds.right += 6;  // the panel's shadow
    bounds.bottom += 6;
    bounds = bounds.Union(Outside(parts.bulb, kSpill)).Union(Outside(tube, kSpill)).Union(level);
    bool apart = true;
    auto take = [&](const QZPRect& box) {
        // One meeting box is enough to rule out keeping the face.
        apart = apart && !Meet(box, level);
        bounds = bounds.Union(box);
    };
    if (m_bShowScale) {
        ForEachMark(
            parts, [&](int x1, int x2, int y) { take(Outside(RectF(REAL(x1), REAL(y), REAL(x2 - x1), 0), kSpill)); },
            [&](const std::u16string& t, const Font& font, const StringFormat& format, const PointF& at) {
                RectF box;
                g.MeasureString(t.c_str(), INT(t.size()), &font, at, &format, &box);
                // Glyphs may stand out of their advances by a pixel or two
                take(Outside(box, 3 * kSpill));
            });
        // In a shape 210 pixels wide the column's box reaches cx + 22 and starts 18 below r.top,
        // so it meets the F box, which begins at cx + 20 and ends 20 below r.top. Such a shape is
        // painted directly.
        take(Outside(UnitBox(parts, true), 0));
        take(Outside(UnitBox(parts, false), 0));
    }
    m_plan = FacePlan{apart, bounds};
    m_planKey = k.Value();
    m_bPlanned = true;
    return m_plan;
}

// Calls CQZDrawShape's version by name, passing over any in the classes between, and adds one
// rectangle in the line and background colours. No column, scale or value is added here.
void CHMIThermometerShape::SVG_GenFill(CString& strOut, CString str1, CString str2)
{
    CQZDrawShape::SVG_GenFill(strOut, str1, str2);
    CQZDrawHelper::SVG_Rect(strOut, GetDrawRect(), GetLineColor(), GetBkColor(), 1, 0);
}
