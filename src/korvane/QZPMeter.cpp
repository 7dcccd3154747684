/*
 * Draws two value gauges, a round dial and a vertical bar, and stores and reads the records of
 * their scales and indicators. A scale turns a value into a fraction of its range, and that into a
 * point or an angle; the bar, hand and knob indicators ask it for these when they draw. Each gauge
 * shape builds its parts on first use, copies its limits, value and layout into them, and drops
 * them when a limit changes. The dial draws body, scale and bands through a keyed face and then
 * the hand and number on top; the bar gauge draws everything directly.
 */
#include "korvane/QZPMeter.h"

#include "korvane/QZDrawHelper.h"
#include "korvane/QZPVisualProxy.h"
#include "korvane/QZRecordVersion.h"
#include "platform/archive/CArchive.h"
#include "platform/gdiplus/CDC.h"
#include "platform/gdiplus/GdiObjects.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <optional>
#include <string>

IMPLEMENT_SERIAL(CQZPGaugeCircularShape, CQZRectShape, 0)
IMPLEMENT_SERIAL(CQZPGaugeVertLineShape, CQZRectShape, 0)

namespace {
// Rounds halves away from zero, so 10.5 gives 11 and -10.5 gives -11; a plain cast would cut
// toward zero and shift points to one side.
POINT Pt(double x, double y)
{
    return {LONG(std::lround(x)), LONG(std::lround(y))};
}

// Puts the previous pen back before returning, so the caller may destroy its pen straight
// afterwards.
void Line(CDC* pDC, POINT a, POINT b, CPen& pen)
{
    CPen* pOld = pDC->SelectObject(&pen);
    pDC->MoveTo(a);
    pDC->LineTo(b);
    pDC->SelectObject(pOld);
}

void Line(CDC* pDC, POINT a, POINT b, int width, COLORREF cr)
{
    CPen pen(PS_SOLID, width, cr);
    Line(pDC, a, b, pen);
}

// Centred labels in one Arial size and colour, over what lies beneath; a scale's labels share
// one, selected for all of them.
class Labels {
public:
    // Changes the device context for as long as the object lives, so pDC must outlive it and other
    // text drawn meanwhile gets this font and colour.
    Labels(CDC* pDC, int pixels, COLORREF cr) : m_pDC(pDC)
    {
        LOGFONT lf;
        // A negative height asks GDI for the character height in pixels; a positive one would mean
        // the cell height, leading included.
        lf.lfHeight = -pixels;
        // Six characters: the five letters and the terminating zero.
        std::copy_n("Arial", 6, lf.lfFaceName);
        m_font.CreateFontIndirect(&lf);
        m_pOldFont = pDC->SelectObject(&m_font);
        m_oldColor = pDC->SetTextColor(cr);
        m_oldMode = pDC->SetBkMode(TRANSPARENT);
    }
    // The body runs before the members are destroyed, so m_font is out of the device context by
    // the time its GDI object goes.
    ~Labels()
    {
        m_pDC->SetBkMode(m_oldMode);
        m_pDC->SetTextColor(m_oldColor);
        m_pDC->SelectObject(m_pOldFont);
    }
    // A copy would restore the device context a second time, so copying is ruled out.
    Labels(const Labels&) = delete;
    Labels& operator=(const Labels&) = delete;
    void Draw(const CString& s, const QZPRect& rc)
    {
        CRect r(rc);
        m_pDC->DrawText(s, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }

private:
    CDC* m_pDC;
    CFont m_font;
    CFont* m_pOldFont = nullptr;
    COLORREF m_oldColor = 0;
    int m_oldMode = 0;
};

void Text(CDC* pDC, const CString& s, const QZPRect& rc, int pixels, COLORREF cr)
{
    // The temporary lives to the end of this statement, so the old font, colour and mode are back
    // on return.
    Labels(pDC, pixels, cr).Draw(s, rc);
}

CString FormatValue(double v, int decimals)
{
    CString s;
    // The number of decimals is held to 0..6, whatever the caller passes.
    s.Format("%.*f", std::clamp(decimals, 0, 6), v);
    return s;
}
}

// ---------------------------------------------------------------- scales

double CQZPMeterScale::Fraction(double v) const
{
    // Maps the minimum to 0 and the maximum to 1, holding values outside at the ends. A reversed
    // scale works too: from 100 down to 0, the value 25 gives -75 / -100 = 0.75. An empty range or
    // a NaN gives 0, which keeps NaN out of the rounding to integer points.
    const double r = m_dMax - m_dMin;
    if (r == 0 || std::isnan(v))
        return 0.0;
    return std::clamp((v - m_dMin) / r, 0.0, 1.0);
}

QZPPoint CQZPMeterScale::ValueToPoint(double v) const
{
    const double f = Fraction(v);
    // Works along the line from start to end, whichever way it runs: from y 180 up to y 20, half
    // the range lands on 180 + 0.5 * -160 = 100.
    return Pt(m_ptStart.x + f * (m_ptEnd.x - m_ptStart.x), m_ptStart.y + f * (m_ptEnd.y - m_ptStart.y));
}

void CQZPMeterScale::GeometryUpdated(QZPRect& rc)
{
    // A shape that does not offer the geometry interface, or no shape at all, leaves the points
    // and rectangle as last set; rc is overwritten with the meter rectangle in either case.
    if (auto* host = dynamic_cast<CQZPMeterGeometry*>(m_pShape)) {
        // The scale is handed to its shape as the object that asks.
        m_ptStart = host->GetMeterStartPoint(nullptr);
        m_ptEnd = host->GetMeterEndPoint(nullptr);
        m_rcMeter = host->GetMeterRect(nullptr);
    }
    rc = m_rcMeter;
}

void CQZPMeterScale::Draw(CDC* pDC)
{
    // The base line is drawn even when the style asks for no scale; only ticks and labels are left
    // out.
    Line(pDC, m_ptStart, m_ptEnd, 1, m_crColor1);
    if (m_nStyle == QZP_SCALE_NONE)
        return;
    const double range = m_dMax - m_dMin;
    if (range <= 0)
        return;
    // The small addend makes up for division error: 0.3 / 0.1 comes out just under 3 and would
    // lose its last tick. The cap of 200 bounds the loop when the tick unit is tiny against the
    // range; ticks past it are not drawn.
    const int ticks = int(std::min(200.0, std::floor(range / m_dTickUnit + 1e-9)));
    // The longer extent decides the direction: ticks and labels go to the left of an upright scale
    // and below a level one.
    const bool vertical = std::abs(m_ptEnd.x - m_ptStart.x) < std::abs(m_ptEnd.y - m_ptStart.y);
    // One pen and one font for all the ticks and labels
    CPen tickPen(PS_SOLID, 1, m_crColor1);
    // Filled only when labels are wanted; its font then stays selected until the function returns,
    // while the pen changes for each line.
    std::optional<Labels> labels;
    if (m_nStyle == QZP_SCALE_TICKS_LABELS)
        labels.emplace(pDC, 10, m_crColor2);
    for (int i = 0; i <= ticks; ++i) {
        const double v = m_dMin + i * m_dTickUnit;
        const QZPPoint p = ValueToPoint(v);
        // Counting starts at the minimum, so the first tick is a major one. With a frequency of
        // 10, ticks 0, 10 and 20 are long and can carry labels. The frequency must not be 0, as it
        // divides here.
        const int len = (i % m_nMajor == 0) ? 8 : 4;
        Line(pDC, p, vertical ? Pt(p.x - len, p.y) : Pt(p.x, p.y + len), tickPen);
        if (labels && i % m_nMajor == 0) {
            const QZPRect box = vertical ? QZPRect(p.x - 44, p.y - 7, p.x - 10, p.y + 7) : QZPRect(p.x - 20, p.y + 9, p.x + 20, p.y + 23);
            labels->Draw(FormatValue(v, 0), box);
        }
    }
}

double CQZPMeterEllipticalScale::ValueToAngle(double v) const
{
    // With a start of 135 and a sweep of 270, the middle of the range gives 135 + 0.5 * 270 = 270
    // degrees, straight up on screen.
    return m_dStart + Fraction(v) * m_dSweep;
}

QZPPoint CQZPMeterEllipticalScale::PointAt(double angleDeg, double radiusFactor) const
{
    // Angle 0 points right and angles grow clockwise, because y grows downwards. The factor scales
    // both radii: 0 gives the centre and 1 the ellipse inscribed in the meter rectangle. The
    // centre stays in double precision, so an odd size is not cut to a whole pixel before the
    // final rounding.
    const double a = angleDeg * M_PI / 180.0;
    const double cx = (m_rcMeter.left + m_rcMeter.right) / 2.0, cy = (m_rcMeter.top + m_rcMeter.bottom) / 2.0;
    const double rx = m_rcMeter.Width() / 2.0 * radiusFactor, ry = m_rcMeter.Height() / 2.0 * radiusFactor;
    return Pt(cx + rx * std::cos(a), cy + ry * std::sin(a));
}

void CQZPMeterEllipticalScale::Draw(CDC* pDC)
{
    std::vector<POINT> arc;
    // About one chord for every 4 degrees, and at least 8: a sweep of 270 gives 67 chords through
    // 68 points. The absolute value lets a negative sweep run the other way round.
    const int steps = std::max(8, int(std::abs(m_dSweep) / 4));
    for (int i = 0; i <= steps; ++i)
        arc.push_back(PointAt(m_dStart + m_dSweep * i / steps, 1.0));
    CPen pen(PS_SOLID, 1, COLORREF(0));
    CPen* pOld = pDC->SelectObject(&pen);
    pDC->Polyline(arc.data(), int(arc.size()));
    pDC->SelectObject(pOld);
    if (m_nStyle == QZP_SCALE_NONE)
        return;
    const double range = m_dMax - m_dMin;
    if (range <= 0)
        return;
    // Same rounding guard as on the straight scale, with a cap of 360 ticks.
    const int ticks = int(std::min(360.0, std::floor(range / m_dTickUnit + 1e-9)));
    // The two tick pens and the labels' font made once for the whole scale
    CPen minorPen(PS_SOLID, 1, COLORREF(0)), majorPen(PS_SOLID, 2, COLORREF(0));
    // Any style other than QZP_SCALE_NONE gets labels here, unlike the straight scale, which needs
    // QZP_SCALE_TICKS_LABELS.
    Labels labels(pDC, 10, 0);
    for (int i = 0; i <= ticks; ++i) {
        const double v = m_dMin + i * m_dTickUnit;
        const double a = ValueToAngle(v);
        const bool major = i % m_nMajor == 0;
        // Ticks run inwards from the arc, to 0.88 of the radius for major ones and 0.94 for the
        // others; labels are centred further in, at 0.74.
        Line(pDC, PointAt(a, 1.0), PointAt(a, major ? 0.88 : 0.94), major ? majorPen : minorPen);
        if (major) {
            const QZPPoint c = PointAt(a, 0.74);
            labels.Draw(FormatValue(v, 0), QZPRect(c.x - 16, c.y - 7, c.x + 16, c.y + 7));
        }
    }
}

// ---------------------------------------------------------------- stored forms (QZFormat.h)

namespace {
constexpr int kScaleRecordVersion = 1;
constexpr int kIndicatorRecordVersion = 1;

// Notes the position before reading, so that the error points at the start of the bad number and
// not past it. NaN and both infinities are refused.
double ReadFinite(CArchive& ar, const char* what)
{
    const ULONGLONG at = ar.GetPosition();
    double d = 0;
    ar >> d;
    if (!std::isfinite(d))
        ar.ThrowError(CArchiveException::badIndex, at, std::string("a finite ") + what + ", found " + std::to_string(d));
    return d;
}
}

void CQZPMeterScale::Serialize(CArchive& ar)
{
    // Fields are read in exactly the order they are written; a change to the layout has to be made
    // in both branches and needs a new record version.
    QZSerializeRecordVersion(ar, kScaleRecordVersion, "meter scale");
    if (ar.IsStoring()) {
        ar << m_dMin << m_dMax << m_dTickUnit << m_nMajor << m_nStyle;
        for (double d : m_dSettings)
            ar << d;
        ar << UINT(m_crColor) << UINT(m_crColor1) << UINT(m_crColor2);
        return;
    }
    m_dMin = ReadFinite(ar, "scale minimum");
    m_dMax = ReadFinite(ar, "scale maximum");
    const ULONGLONG tickAt = ar.GetPosition();
    double tick = ReadFinite(ar, "tick unit");
    // Drawing divides the range by the tick unit, so zero and negative values are refused; the
    // member is set only after the check.
    if (!(tick > 0))
        ar.ThrowError(CArchiveException::badIndex, tickAt, "a tick unit above 0, found " + std::to_string(tick));
    m_dTickUnit = tick;
    const ULONGLONG majorAt = ar.GetPosition();
    ar >> m_nMajor >> m_nStyle;
    // The frequency is a divisor in the tick loops, where 0 would be a division by zero.
    if (m_nMajor < 1)
        ar.ThrowError(CArchiveException::badIndex, majorAt, "a major tick frequency of 1 or more, found " + std::to_string(m_nMajor));
    for (double& d : m_dSettings)
        d = ReadFinite(ar, "scale setting");
    UINT face = 0, c1 = 0, c2 = 0;
    ar >> face >> c1 >> c2;
    m_crColor = face;
    m_crColor1 = c1;
    m_crColor2 = c2;
}

void CQZPMeterEllipticalScale::Serialize(CArchive& ar)
{
    // The base fields come first in the record, with their own version, and the two angles follow.
    CQZPMeterScale::Serialize(ar);
    if (ar.IsStoring()) {
        ar << m_dStart << m_dSweep;
        return;
    }
    m_dStart = ReadFinite(ar, "start angle");
    m_dSweep = ReadFinite(ar, "sweep angle");
}

void CQZPIndicator::Serialize(CArchive& ar)
{
    QZSerializeRecordVersion(ar, kIndicatorRecordVersion, "meter indicator");
    if (ar.IsStoring()) {
        ar << m_dValue << m_dQuantize << m_dWidth << UINT(m_crColor);
        ar.WriteCount(m_phases.size());
        for (const QZPPhase& p : m_phases)
            ar << p.dLower << p.dUpper << UINT(p.crColor);
        return;
    }
    // The value may be the player's missing-value marker; the rest must be numbers.
    ar >> m_dValue;
    const ULONGLONG qAt = ar.GetPosition();
    const double q = ReadFinite(ar, "quantize unit");
    // Zero is allowed and means no rounding; see ShownValue.
    if (q < 0)
        ar.ThrowError(CArchiveException::badIndex, qAt, "a quantize unit of 0 or more, found " + std::to_string(q));
    m_dQuantize = q;
    m_dWidth = ReadFinite(ar, "indicator width");
    UINT cr = 0;
    ar >> cr;
    m_crColor = cr;
    const ULONGLONG countAt = ar.GetPosition();
    const DWORD_PTR n = ar.ReadCount();
    // The count is checked before any band is read. A band takes 20 bytes, two doubles of 8 and a
    // colour of 4, so 3 bands need 60 bytes left. Testing the upper limit first also keeps the
    // product from overflowing.
    if (n > DWORD_PTR(kMaxPhases) || ULONGLONG(n) * 20 > ar.GetRemaining())
        ar.ThrowError(CArchiveException::endOfFile, countAt,
                      "at most " + std::to_string(kMaxPhases) + " bands of 20 bytes within the " +
                          std::to_string(ar.GetRemaining()) + " bytes left, found " + std::to_string(n));
    // Bands already held are replaced, not added to.
    m_phases.clear();
    for (DWORD_PTR i = 0; i < n; ++i) {
        QZPPhase p;
        p.dLower = ReadFinite(ar, "band lower end");
        p.dUpper = ReadFinite(ar, "band upper end");
        UINT c = 0;
        ar >> c;
        p.crColor = c;
        m_phases.push_back(p);
    }
}

// ---------------------------------------------------------------- indicators

double CQZPIndicator::ShownValue() const
{
    // Rounds to the nearest multiple of the quantize unit: with a unit of 5, 12.4 shows as 10 and
    // 12.5 as 15. A NaN passes through unchanged.
    if (m_dQuantize <= 0 || std::isnan(m_dValue))
        return m_dValue;
    return std::round(m_dValue / m_dQuantize) * m_dQuantize;
}

COLORREF CQZPIndicator::PhaseColor(double v, COLORREF crFallback) const
{
    // Both ends belong to a band, so a value on a shared border takes the colour of the earlier
    // band in the list. A NaN fails every comparison and gets the fallback.
    for (const QZPPhase& p : m_phases)
        if (v >= p.dLower && v <= p.dUpper)
            return p.crColor;
    return crFallback;
}

void CQZPIndicatorBar::Draw(CDC* pDC, CQZPMeterScale* pScale)
{
    if (!pScale)
        return;
    const double v = ShownValue();
    // The bar reaches from the minimum's point to the value's point. ValueToPoint holds the value
    // to the scale, so a reading out of range fills the bar only to the end.
    const QZPPoint a = pScale->ValueToPoint(pScale->GetMinimum()), b = pScale->ValueToPoint(v);
    const int half = std::max(1, int(m_dWidth / 2));
    QZPRect rc(std::min(a.x, b.x) - half, std::min(a.y, b.y), std::max(a.x, b.x) + half, std::max(a.y, b.y));
    // Equal y means a level scale, so the thickness goes above and below the line instead of to
    // its sides. An upright bar at its minimum also comes here and gets a rectangle of zero width.
    if (a.y == b.y)
        rc = QZPRect(std::min(a.x, b.x), a.y - half, std::max(a.x, b.x), a.y + half);
    // The colour follows the rounded value, not the raw one, and is chosen before any clamping to
    // the scale.
    const COLORREF cr = PhaseColor(v, m_crColor);
    CPen none(PS_NULL, 0, COLORREF(0));
    CPen* pOld = pDC->SelectObject(&none);
    YJDraw()->FillRect(pDC, rc, cr, cr, QZP_FILL_SOLID, nullptr);
    pDC->SelectObject(pOld);
}

void CQZPIndicatorElliptical::Draw(CDC* pDC, CQZPMeterScale* pScale)
{
    // The face must come first, or the bands would cover the hand. OnDrawFlat of the dial calls
    // the two halves separately.
    DrawFace(pDC, pScale);
    DrawValue(pDC, pScale);
}

void CQZPIndicatorElliptical::DrawFace(CDC* pDC, CQZPMeterScale* pScale)
{
    // Bands need angles, so nothing is drawn on a straight scale or with a null one.
    auto* dial = dynamic_cast<CQZPMeterEllipticalScale*>(pScale);
    if (!dial)
        return;
    for (const QZPPhase& p : m_phases) {
        const double a0 = dial->ValueToAngle(p.dLower), a1 = dial->ValueToAngle(p.dUpper);
        // About one step for every 3 degrees: a band over the upper half of a 270 degree sweep
        // spans 135 degrees, giving 45 steps and 92 points.
        const int steps = std::max(2, int(std::abs(a1 - a0) / 3));
        std::vector<POINT> band;
        for (int i = 0; i <= steps; ++i)
            band.push_back(dial->PointAt(a0 + (a1 - a0) * i / steps, 0.97));
        // The inner edge is walked backwards so that the outline closes as a ring segment; walked
        // forwards, it would cross itself.
        for (int i = steps; i >= 0; --i)
            band.push_back(dial->PointAt(a0 + (a1 - a0) * i / steps, 0.86));
        CPen none(PS_NULL, 0, COLORREF(0));
        CPen* pOld = pDC->SelectObject(&none);
        YJDraw()->FillPoly(pDC, band.data(), int(band.size()), p.crColor, p.crColor, QZP_FILL_SOLID, nullptr);
        pDC->SelectObject(pOld);
    }
}

void CQZPIndicatorElliptical::DrawValue(CDC* pDC, CQZPMeterScale* pScale)
{
    auto* dial = dynamic_cast<CQZPMeterEllipticalScale*>(pScale);
    if (!dial)
        return;
    const double a = dial->ValueToAngle(ShownValue());
    // A radius factor of 0 is the centre, so the hand runs from there to 0.8 of the radius. The
    // line is at least 1 pixel wide, however small m_dWidth is.
    Line(pDC, dial->PointAt(a, 0.0), dial->PointAt(a, 0.8), std::max(1, int(m_dWidth / 3)), m_crColor);
    const QZPPoint c = dial->PointAt(0, 0.0);
    CPen pen(PS_SOLID, 1, m_crColor);
    CPen* pOld = pDC->SelectObject(&pen);
    // The hub is drawn after the hand and covers its inner end.
    YJDraw()->FillEllipse(pDC, QZPRect(c.x - 5, c.y - 5, c.x + 5, c.y + 5), m_crColor, m_crColor, QZP_FILL_SOLID, nullptr);
    pDC->SelectObject(pOld);
}

void CQZPIndicatorKnob::Draw(CDC* pDC, CQZPMeterScale* pScale)
{
    DrawFace(pDC, pScale);
    DrawValue(pDC, pScale);
}

void CQZPIndicatorKnob::DrawFace(CDC* pDC, CQZPMeterScale* pScale)
{
    auto* dial = dynamic_cast<CQZPMeterEllipticalScale*>(pScale);
    if (!dial)
        return;
    const QZPRect& m = dial->GetMeterRect();
    const QZPPoint c = m.Center();
    // The knob stays a circle on an oblong dial because the shorter side sets its radius: 200 by
    // 160 gives 160 * 3 / 10 = 48.
    const int r = std::min(m.Width(), m.Height()) * 3 / 10;
    CPen pen(PS_SOLID, 1, RGB(64, 64, 64));
    CPen* pOld = pDC->SelectObject(&pen);
    YJDraw()->FillEllipse(pDC, QZPRect(c.x - r, c.y - r, c.x + r, c.y + r), RGB(200, 200, 200), RGB(120, 120, 120),
                          QZP_FILL_SOLID, nullptr);
    pDC->SelectObject(pOld);
}

void CQZPIndicatorKnob::DrawValue(CDC* pDC, CQZPMeterScale* pScale)
{
    auto* dial = dynamic_cast<CQZPMeterEllipticalScale*>(pScale);
    if (!dial)
        return;
    const QZPRect& m = dial->GetMeterRect();
    const QZPPoint c = m.Center();
    // Must match the radius in DrawFace, since the mark runs from 0.3 to 0.9 of it and would
    // otherwise leave the knob.
    const int r = std::min(m.Width(), m.Height()) * 3 / 10;
    const double a = dial->ValueToAngle(ShownValue()) * M_PI / 180.0;
    Line(pDC, Pt(c.x + r * 0.3 * std::cos(a), c.y + r * 0.3 * std::sin(a)),
         Pt(c.x + r * 0.9 * std::cos(a), c.y + r * 0.9 * std::sin(a)), 3, m_crColor);
}

void CQZPIndicatorNumber::Draw(CDC* pDC, double dValue, const QZPRect& rcDial, COLORREF crText)
{
    double v = dValue;
    // Rounds with this indicator's own quantize unit, so the number can be coarser or finer than
    // the hand.
    if (m_dQuantize > 0 && !std::isnan(v))
        v = std::round(v / m_dQuantize) * m_dQuantize;
    const QZPPoint c = rcDial.Center();
    // The right edge is the left edge plus the full width, so an odd width survives the halving:
    // 41 runs from -20 to +21 about the centre.
    const QZPRect box(c.x - m_size.cx / 2, c.y + rcDial.Height() / 5, c.x - m_size.cx / 2 + m_size.cx,
                      c.y + rcDial.Height() / 5 + m_size.cy);
    pDC->Draw3dRect(&box, RGB(96, 96, 96), RGB(230, 230, 230));
    // A NaN shows as dashes. The text height is six tenths of the box height.
    Text(pDC, std::isnan(v) ? CString("----") : FormatValue(v, m_nDecimals), box, m_size.cy * 6 / 10, crText);
}

// ---------------------------------------------------------------- dial gauge

CQZPGaugeCircularShape::CQZPGaugeCircularShape()
{
    m_nBrushType = QZP_FILL_SOLID;
    m_crFill = RGB(230, 230, 230);
}

CQZPGaugeCircularShape& CQZPGaugeCircularShape::operator=(const CQZPGaugeCircularShape& src)
{
    CQZRectShape::operator=(src);
    // The parts are not copied; they are rebuilt on demand, so the scale refers to this shape and
    // not to src.
    ResetParts();
    return *this;
}

CQZPMeterScale* CQZPGaugeCircularShape::CreateMeterScale()
{
    auto* s = new CQZPMeterEllipticalScale;
    // The scale starts at the lower left and ends at 405 degrees, the lower right, leaving the gap
    // at the bottom.
    s->SetStartAngle(135.0);
    s->SetSweepAngle(270.0);
    // Fifty ticks with every tenth major: a range of 0 to 100 gets a tick every 2 and labels at 0,
    // 20 and so on to 100. The lower bound keeps the unit positive when the range is empty or
    // reversed.
    s->SetTickUnit(std::max(1e-9, (GetMaxValue() - GetMinValue()) / 50.0));
    s->SetTickMajorFrequency(10);
    return s;
}

CQZPIndicator* CQZPGaugeCircularShape::CreateMeterIndicator()
{
    auto* p = new CQZPIndicatorElliptical;
    p->SetValue(m_dCurrentValue);
    return p;
}

CQZPIndicatorNumber* CQZPGaugeCircularShape::CreateNumberIndicator()
{
    return new CQZPIndicatorNumber;
}

void CQZPGaugeCircularShape::LayoutScale()
{
    // Uses the member and not GetMeterScale, which itself calls this method.
    if (!m_pScale)
        return;
    QZPRect rc = m_rcPosition;
    // A tenth is taken off each side, so a position of 200 by 100 leaves a meter rectangle of 160
    // by 80.
    rc.DeflateRect(m_rcPosition.Width() / 10, m_rcPosition.Height() / 10);
    m_pScale->SetMeterRect(rc);
    m_pScale->SetMeterShape(this);
}

CQZPMeterScale* CQZPGaugeCircularShape::GetMeterScale()
{
    // The limits are copied only when the scale is built, which is why a changed limit has to go
    // through ResetParts.
    if (!m_pScale) {
        m_pScale.reset(CreateMeterScale());
        if (m_pScale) {
            m_pScale->SetMinimum(GetMinValue());
            m_pScale->SetMaximum(GetMaxValue());
        }
        LayoutScale();
    }
    return m_pScale.get();
}

CQZPIndicator* CQZPGaugeCircularShape::GetMeterIndicator()
{
    if (!m_pIndicator) {
        m_pIndicator.reset(CreateMeterIndicator());
        if (m_pIndicator)
            m_pIndicator->SetValue(m_dCurrentValue);
    }
    return m_pIndicator.get();
}

CQZPIndicatorNumber* CQZPGaugeCircularShape::GetNumberIndicator()
{
    if (!m_pNumber)
        m_pNumber.reset(CreateNumberIndicator());
    return m_pNumber.get();
}

void CQZPGaugeCircularShape::ResetParts()
{
    // Pointers handed out by the three getters are invalid after this, and settings made on the
    // old parts are lost. The raised revision changes the face key.
    ++m_nFaceRevision;
    m_pScale.reset();
    m_pIndicator.reset();
    m_pNumber.reset();
}

void CQZPGaugeCircularShape::SetCurrentValue(const double& d)
{
    m_dCurrentValue = d;
    // Asking through the getter builds the indicator if need be. The notification comes last, when
    // both the member and the indicator hold the new value.
    if (CQZPIndicator* p = GetMeterIndicator())
        p->SetValue(d);
    NotifyValueChange(d);
}

void CQZPGaugeCircularShape::OnPropertyChange(int nID)
{
    CQZRectShape::OnPropertyChange(nID);
    // Raised for every property, as any of them may change the look of the face; only the limits
    // also require new parts.
    ++m_nFaceRevision;
    if (nID == P_ID_MIN_VALUE || nID == P_ID_MAX_VALUE)
        ResetParts();
}

void CQZPGaugeCircularShape::OnGeometryChanged()
{
    CQZRectShape::OnGeometryChanged();
    ++m_nFaceRevision;
    LayoutScale();
}

std::uint64_t CQZPGaugeCircularShape::FaceKey() const
{
    // The appearance a face is drawn from, besides what the revision counts (properties set
    // through the property bag, geometry, new parts): the members setters write directly.
    CLayerKey k;
    // A member that alters the face and can be written without raising the revision has to be
    // added to this key, or an outdated face could be taken for a current one.
    k << m_nFaceRevision << RECT{m_rcPosition.left, m_rcPosition.top, m_rcPosition.right, m_rcPosition.bottom};
    for (COLORREF c : {m_crLine, m_crFill, m_crPattern, m_crFont, m_crShadow})
        k << std::uint64_t(c);
    for (long v : {long(m_nLineWidth), long(m_nPenStyle), long(m_nBrushType), long(m_bNullPen), long(m_bFlat),
                   long(m_bShadow), long(m_nTransparent), long(m_nFontSize), long(m_nFontWeight), long(m_bItalic),
                   long(m_nBrushHatch), long(m_bUnderline)})
        k << std::uint64_t(v);
    if (m_pScale)
        m_pScale->AddToKey(k);
    if (m_pIndicator)
        m_pIndicator->AddToKey(k);
    return (k << m_strFace.GetString() << GetMinValue() << GetMaxValue()).Value();
}

void CQZPGaugeCircularShape::OnDrawFlat(CDC* pDC)
{
    CQZPMeterScale* scale = GetMeterScale();
    if (!scale) {
        DrawRectBody(pDC, TRUE, 0, 0);
        return;
    }
    // Laid out again at each draw, so the scale follows m_rcPosition even if it was changed
    // without OnGeometryChanged.
    LayoutScale();
    QZPRect bounds = GetBoundRect();
    // Room for the outline and shadow beyond the bounds: a line width of 3 with a shadow gives 11
    // pixels on each side.
    const int spill = std::max(1, m_nLineWidth) + (m_bShadow ? 8 : 0);
    bounds.InflateRect(spill, spill);
    const RECT rc{bounds.left, bounds.top, bounds.right, bounds.bottom};
    // Fetched before FaceKey runs, because the key includes the indicator only once it exists;
    // created later, it would change the key at the next draw.
    CQZPIndicator* ind = GetMeterIndicator();
    m_face.Draw(pDC, rc, FaceKey(), [&](CDC* dc) {
        DrawRectBody(dc, TRUE, 0, 0);
        scale->Draw(dc);
        if (ind)
            ind->DrawFace(dc, scale);
    });
    // The hand and number stay outside the face, so a new value does not need them drawn into it.
    if (ind)
        ind->DrawValue(pDC, scale);
    if (CQZPIndicatorNumber* num = GetNumberIndicator())
        num->Draw(pDC, m_dCurrentValue, scale->GetMeterRect(), m_crFont);
}

// ---------------------------------------------------------------- vertical bar gauge

CQZPGaugeVertLineShape::CQZPGaugeVertLineShape()
{
    m_nBrushType = QZP_FILL_SOLID;
    m_crFill = RGB(240, 240, 240);
}

CQZPGaugeVertLineShape& CQZPGaugeVertLineShape::operator=(const CQZPGaugeVertLineShape& src)
{
    CQZRectShape::operator=(src);
    ResetParts();
    return *this;
}

CQZPMeterScale* CQZPGaugeVertLineShape::CreateMeterScale()
{
    auto* s = new CQZPMeterScale;
    // Twenty ticks over the range, so 0 to 100 gets one every 5; the lower bound keeps the unit
    // above 0.
    s->SetTickUnit(std::max(1e-9, (GetMaxValue() - GetMinValue()) / 20.0));
    s->SetScaleStyle(QZP_SCALE_TICKS_LABELS);
    return s;
}

CQZPIndicator* CQZPGaugeVertLineShape::CreateMeterIndicator()
{
    auto* p = new CQZPIndicatorBar;
    p->SetValue(m_dCurrentValue);
    return p;
}

void CQZPGaugeVertLineShape::LayoutScale()
{
    if (!m_pScale)
        return;
    const QZPRect& r = m_rcPosition;
    const int x = r.left + r.Width() * 2 / 3;
    // The start lies at the bottom, so values grow upwards. In a shape 90 wide and 200 high at the
    // origin, the line stands at x 60 from y 180 to y 20.
    m_pScale->SetStartPoint(QZPPoint(x, r.bottom - r.Height() / 10));
    m_pScale->SetEndPoint(QZPPoint(x, r.top + r.Height() / 10));
    QZPRect m(r);
    m.DeflateRect(4, 4);
    m_pScale->SetMeterRect(m);
    m_pScale->SetMeterShape(this);
    // The bar width follows the shape and replaces any width set on the indicator: 90 / 4 gives
    // 22, and 4 is the least.
    if (m_pIndicator)
        m_pIndicator->m_dWidth = std::max(4, r.Width() / 4);
}

CQZPMeterScale* CQZPGaugeVertLineShape::GetMeterScale()
{
    if (!m_pScale) {
        m_pScale.reset(CreateMeterScale());
        if (m_pScale) {
            m_pScale->SetMinimum(GetMinValue());
            m_pScale->SetMaximum(GetMaxValue());
        }
        LayoutScale();
    }
    return m_pScale.get();
}

CQZPIndicator* CQZPGaugeVertLineShape::GetMeterIndicator()
{
    if (!m_pIndicator) {
        m_pIndicator.reset(CreateMeterIndicator());
        if (m_pIndicator)
            m_pIndicator->SetValue(m_dCurrentValue);
        // Needed again here because the scale may have been laid out before there was an indicator
        // to give a width to.
        LayoutScale();
    }
    return m_pIndicator.get();
}

void CQZPGaugeVertLineShape::ResetParts()
{
    m_pScale.reset();
    m_pIndicator.reset();
}

void CQZPGaugeVertLineShape::SetCurrentValue(const double& d)
{
    m_dCurrentValue = d;
    if (CQZPIndicator* p = GetMeterIndicator())
        p->SetValue(d);
    NotifyValueChange(d);
}

void CQZPGaugeVertLineShape::OnPropertyChange(int nID)
{
    CQZRectShape::OnPropertyChange(nID);
    if (nID == P_ID_MIN_VALUE || nID == P_ID_MAX_VALUE)
        ResetParts();
}

void CQZPGaugeVertLineShape::OnGeometryChanged()
{
    CQZRectShape::OnGeometryChanged();
    LayoutScale();
}

void CQZPGaugeVertLineShape::OnDrawFlat(CDC* pDC)
{
    CQZRectShape::OnDrawFlat(pDC);
    CQZPMeterScale* scale = GetMeterScale();
    if (!scale)
        return;
    CQZPIndicator* ind = GetMeterIndicator();
    LayoutScale();
    if (ind) {
        const int x = m_rcPosition.left + m_rcPosition.Width() * 2 / 3;
        // The bar stands left of the scale line.
        scale->SetStartPoint(QZPPoint(x - int(ind->m_dWidth / 2) - 4, m_rcPosition.bottom - m_rcPosition.Height() / 10));
        scale->SetEndPoint(QZPPoint(x - int(ind->m_dWidth / 2) - 4, m_rcPosition.top + m_rcPosition.Height() / 10));
        ind->Draw(pDC, scale);
        // Puts the scale line back in its own place before it is drawn.
        LayoutScale();
    }
    // Drawn last, because major ticks reach 8 pixels left, past the gap of 4, and would be hidden
    // under the bar.
    scale->Draw(pDC);
}
