/*
 * Draws a needle gauge with an arched scale and a framed reading, on screen and as SVG. Layout
 * turns the rectangle into member geometry that both outputs read, so it has to run before the
 * needle, dial or texts are produced. On screen, the body and dial go through a kept layer whose
 * key comes from FaceKey, while the needle and reading are drawn over it at each paint. The value
 * shown is set directly or moved by SweepStep, which the timer and DoAnimate call.
 */
#include "shapes/gauges/ExtMeterShape.h"

#include "korvane/QZDrawHelper.h"
#include "korvane/QZPVisualProxy.h"
#include "korvane/QZShapeKinds.h"
#include "platform/archive/CArchive.h"
#include "platform/gdiplus/CDC.h"
#include "platform/gdiplus/SysColors.h"
#include "shapes/gauges/ShapeTimer.h"

#include <algorithm>
#include <climits>
#include <cmath>

IMPLEMENT_SERIAL(CExtMeterShape, CQZDrawPortsShape, VERSIONABLE_SCHEMA | 1)
REGISTER_SHAPE_KIND(CExtMeterShape, CExtMeterShape::kTypeId, 160, 160)

namespace {
// atan(1) is a quarter of pi, so this is pi / 180, the factor from degrees to radians.
const double kDegree = std::atan(1.0) * 4 / 180;

// Geometry from rectangles of any size stays within int: a coordinate beyond it (only a
// damaged file can hold one) is kept at the end of the range.
int Clamp32(long long v) { return int(std::clamp<long long>(v, INT_MIN, INT_MAX)); }

int Nearest(double v) { return CQZDrawHelper::RoundValue(v); }

// Decimals beyond what a double holds only pad with zeros; a setting from a script cannot make
// a text of any length.
int Decimals(int n) { return std::clamp(n, 0, 17); }

CString Format(double v, int nDecimals)
{
    CString s;
    // The asterisk takes the precision from the argument before the value: 12.5 with 3 decimals
    // becomes 12.500.
    s.Format("%.*f", Decimals(nDecimals), v);
    return s;
}

void SolidPenLine(CDC* pDC, COLORREF cr, const POINT& a, const POINT& b)
{
    CPen pen(PS_SOLID, 1, cr);
    CPen* pOld = pDC->SelectObject(&pen);
    pDC->MoveTo(a);
    pDC->LineTo(b);
    // The old pen goes back before the local one is destroyed, since a pen must not be deleted
    // while selected in a device context.
    pDC->SelectObject(pOld);
}
} // namespace

CExtMeterShape::CExtMeterShape()
{
    SetBkColor(0x00CCFF);
    SetType(kTypeId);
    m_dCurrentValue = 0.0;
}

CExtMeterShape::CExtMeterShape(const CExtMeterShape& src) : CQZDrawPortsShape()
{
    SetBkColor(0x00CCFF);
    SetType(kTypeId);
    *this = src;
}

CExtMeterShape::~CExtMeterShape()
{
    m_fontDial.reset();
    hmishape::StopTimer(*this, m_nTimerId);
}

CExtMeterShape& CExtMeterShape::operator=(const CExtMeterShape& src)
{
    // Without this test, assigning a meter to itself would stop its own running timer further
    // down.
    if (this == &src)
        return *this;
    CQZDrawPortsShape::operator=(src);
    m_dCurrentValue = src.m_dCurrentValue;
    m_nLabelDecimals = src.m_nLabelDecimals;
    m_nValueDecimals = src.m_nValueDecimals;
    m_strUnit = src.m_strUnit;
    m_crNeedle = src.m_crNeedle;
    // The target ends up idle: its timer is stopped and the source's id is not copied. The sweep's
    // position and step are not copied either.
    hmishape::StopTimer(*this, m_nTimerId);
    return *this;
}

CQZDrawShape* CExtMeterShape::Copy() { return new CExtMeterShape(*this); }

BOOL CExtMeterShape::Create(const QZPRect& rcIn, CString strCaption)
{
    QZPRect rc(rcIn);
    rc.NormalizeRect();
    SetCornerPoints(rc);
    CQZDrawPortsShape::Create(rc, strCaption);
    m_dCurrentValue = 0.0;
    // Scale labels and the reading have separate precisions: with these defaults 5 reads 5.0 on
    // the scale and 5.000 in the frame.
    m_nLabelDecimals = 1;
    m_nValueDecimals = 3;
    m_strUnit = "Volts";
    m_crNeedle = 0x0000FF;
    CreateDefaultPort(0.5, 0.5);
    UpdateComp();
    return TRUE;
}

void CExtMeterShape::Serialize(CArchive& ar) { CQZDrawPortsShape::Serialize(ar); }

void CExtMeterShape::DoAddCustProp()
{
    CQZDrawPortsShape::DoAddCustProp();
    m_custProps.push_back({P_ID_ANIMATE_ON, QZMakeBoolValue(FALSE), CString()});
}

// ---------------------------------------------------------------- setters

void CExtMeterShape::SetDisplayValue(double d)
{
    // The value is stored without a limit. One outside the range is still written in full, while
    // the needle rests at the nearer end of the scale.
    m_dCurrentValue = d;
    UpdateControl();
}

void CExtMeterShape::SetRange(double dMin, double dMax)
{
    SetMinValue(dMin);
    SetMaxValue(dMax);
    UpdateControl();
}

void CExtMeterShape::SetLabelDecimals(int n)
{
    // The count is kept as given; Format limits it to 0 ... 17 when a text is made.
    m_nLabelDecimals = n;
    UpdateControl();
}

void CExtMeterShape::SetValueDecimals(int n)
{
    m_nValueDecimals = n;
    UpdateControl();
}

void CExtMeterShape::SetUnitText(const CString& s)
{
    m_strUnit = s;
    UpdateControl();
}

void CExtMeterShape::SetNeedleColor(COLORREF cr)
{
    m_crNeedle = cr;
    UpdateControl();
}

// ---------------------------------------------------------------- sweep

void CExtMeterShape::SetParentWnd(CQZPCanvasCore* pCanvas)
{
    hmishape::SetParentWnd(*this, m_nTimerId, pCanvas, m_pCanvas);
}

void CExtMeterShape::SweepStep()
{
    const double mn = GetMinValue(), mx = GetMaxValue();
    m_dSweepValue += m_dSweepStep;
    // At an end the step is turned and the value restarts one step inside: with a range of 0 ...
    // 10 and a step of 1, 10 would become 11, so it becomes 9 and the step -1. Using fabs fixes
    // the direction whatever sign the step had.
    if (m_dSweepValue > mx) {
        m_dSweepStep = -std::fabs(m_dSweepStep);
        m_dSweepValue = mx - std::fabs(m_dSweepStep);
    } else if (m_dSweepValue < mn) {
        m_dSweepStep = std::fabs(m_dSweepStep);
        m_dSweepValue = mn + std::fabs(m_dSweepStep);
    }
    // The sweep keeps its own position, so a value set between two steps is replaced at the next
    // one and does not redirect the sweep.
    m_dCurrentValue = m_dSweepValue;
}

void CExtMeterShape::OnTimer(UINT nID)
{
    // A positive id is required because an idle, negative one would become a large UINT in the
    // cast. Ticks of other timers go on to the library.
    if (m_nTimerId > 0 && nID == UINT(m_nTimerId)) {
        SweepStep();
        UpdateControl();
        return;
    }
    CQZDrawPortsShape::OnTimer(nID);
}

int CExtMeterShape::DoAnimate()
{
    SweepStep();
    return TRUE;
}

// ---------------------------------------------------------------- geometry

void CExtMeterShape::Layout(const QZPRect& rc, POINT edge[kBandPoints])
{
    // Differences are taken in 64 bits because opposite extremes do not fit in int. For a
    // rectangle 0, 0 ... 160, 160 the centre below becomes (80, 150), the outer radius 120 and the
    // inner radius 60, so the arc peaks at y = 30.
    const long long w = (long long)rc.right - rc.left, h = (long long)rc.bottom - rc.top;
    m_nCenterX = Clamp32(((long long)rc.left + rc.right) / 2);
    m_nCenterY = Clamp32(rc.bottom - h / 16);
    m_nOuterRadius = Clamp32(h * 6 / 8);
    m_nInnerRadius = m_nOuterRadius / 2;
    // Angles run against the values: the minimum lies at 120 degrees on the left and the maximum
    // at 60 on the right. The minimum angle is thus the larger number, which NeedleAngle's clamp
    // relies on.
    m_dMinAngle = 120 * kDegree;
    m_dMaxAngle = 60 * kDegree;
    auto at = [this](double deg, int radius) {
        const double a = deg * kDegree;
        // The sine is subtracted because y grows downward on screen.
        return POINT{Nearest(m_nCenterX + std::cos(a) * radius), Nearest(m_nCenterY - std::sin(a) * radius)};
    };
    for (int i = 0; i < 13; ++i) {
        // Points 0 to 12 follow the outer arc from right to left and 13 to 25 return along the
        // inner arc, so together they form one closed band. Point 6 is the top of the arc; points
        // 0 and 12 are its right and left ends. The label positions use these indices.
        m_aDialPoints[i] = at(60 + 5 * i, m_nOuterRadius);
        m_aDialPoints[13 + i] = at(120 - 5 * i, m_nInnerRadius);
    }
    for (int i = 0; i < kBandPoints; ++i) {
        edge[i] = m_aDialPoints[i];
        // The edge is a copy of the band moved one unit out, up along the outer arc and down along
        // the inner one, so its lines stay visible after the band itself is filled.
        edge[i].y += i < 13 ? -1 : 1;
    }
    edge[0].x += 1;
    edge[13].x -= 1;
    edge[25].x += 1;
    // In the 160 square the inset is 8, giving left 8, right 152 and bottom 152. The lower right
    // band corner lies at y = 99 in edge, 61 above the rectangle's bottom; 60 percent of that is
    // 36, so the top is 124.
    m_rcValueFrame.left = Clamp32(rc.left + w / 20);
    m_rcValueFrame.right = Clamp32(rc.right - w / 20);
    m_rcValueFrame.bottom = Clamp32(rc.bottom - w / 20);
    m_rcValueFrame.top = Clamp32(rc.bottom - ((long long)rc.bottom - edge[25].y) * 60 / 100);
    // The system colours are read anew at each layout, and FaceKey includes them, so a changed
    // colour scheme also changes the key of the kept face.
    m_crWindow = GetSysColor(COLOR_WINDOW);
    m_crHighlight = GetSysColor(COLOR_BTNHIGHLIGHT);
    m_crShadow = GetSysColor(COLOR_BTNSHADOW);
    m_crText = GetSysColor(COLOR_BTNTEXT);
}

void CExtMeterShape::PlaceTexts(int nTextHeight)
{
    m_nTextHeight = nTextHeight;
    // This is a baseline, raised by a quarter of the text height to leave room for descenders: a
    // height of 24 puts it 6 above the frame's bottom. The frame must already have been set by
    // Layout.
    m_nValueTextY = m_rcValueFrame.bottom - nTextHeight / 4;
    m_nValueTextX = m_rcValueFrame.left + m_rcValueFrame.Width() / 2;
}

double CExtMeterShape::NeedleAngle() const
{
    const double vmin = GetMinValue(), vmax = GetMaxValue(), v = m_dCurrentValue;
    if (std::isnan(v))
        return m_dMinAngle;
    // No span to divide: the clamp would be handed 0/0.
    if (vmax == vmin)
        return v <= vmin ? m_dMinAngle : m_dMaxAngle;
    // Linear between the two ends: with a range of 0 ... 10, the value 2.5 gives 120 - 2.5 * 60 /
    // 10 = 105 degrees.
    const double a = m_dMinAngle + (v - vmin) * (m_dMaxAngle - m_dMinAngle) / (vmax - vmin);
    // Infinite values or limits can still produce NaN, for instance infinity divided by infinity,
    // and a clamp cannot bring NaN into range.
    if (std::isnan(a))
        return m_dMinAngle;
    // The lower bound is the maximum's angle, as the scale runs from 120 down to 60 degrees.
    // Values beyond the range stop at its ends.
    return std::clamp(a, m_dMaxAngle, m_dMinAngle);
}

void CExtMeterShape::NeedlePoints(POINT pts[3]) const
{
    const double a = NeedleAngle();
    // The base spans a twentieth of the inner radius to either side of the centre, 77 to 83 for a
    // radius of 60; the tip lies on the outer arc.
    pts[0] = {m_nCenterX + m_nInnerRadius / 20, m_nCenterY};
    pts[1] = {m_nCenterX - m_nInnerRadius / 20, m_nCenterY};
    pts[2] = {Nearest(m_nCenterX + std::cos(a) * m_nOuterRadius), Nearest(m_nCenterY - std::sin(a) * m_nOuterRadius)};
}

CString CExtMeterShape::ValueText() const
{
    if (std::isnan(m_dCurrentValue))
        return "----";
    return Format(m_dCurrentValue, m_nValueDecimals);
}

// ---------------------------------------------------------------- drawing

void CExtMeterShape::DoDrawDial(CDC* pDC, const QZPRect& rc)
{
    POINT edge[kBandPoints];
    PrepareDial(pDC, rc, edge);
    PaintDial(pDC, rc, edge);
}

void CExtMeterShape::PrepareDial(CDC* pDC, const QZPRect& rc, POINT edge[kBandPoints])
{
    // This half has to run at every paint, even when the kept face is reused, because the needle
    // and the reading need its geometry and font.
    Layout(rc, edge);
    m_fontDial = std::make_unique<CFont>();
    // The font follows the frame: a height of 28 gives 28 * 85 / 100 = 23.
    m_fontDial->CreateFont(m_rcValueFrame.Height() * 85 / 100, 0, 0, 0, 400, FALSE, FALSE, FALSE, 0, 0, 0, 0, 0x20,
                           "Arial");
    CFont* pOldFont = pDC->SelectObject(m_fontDial.get());
    TEXTMETRIC tm;
    // The metrics describe the font selected at that moment, so the dial font has to be selected
    // before they are read.
    pDC->GetTextMetrics(&tm);
    PlaceTexts(tm.tmHeight);
    pDC->SelectObject(pOldFont);
}

void CExtMeterShape::PaintDial(CDC* pDC, const QZPRect& rc, const POINT edge[kBandPoints])
{
    {
        CPen shadow(PS_SOLID, 1, m_crShadow);
        CPen* pOld = pDC->SelectObject(&shadow);
        pDC->MoveTo(edge[0]);
        // The first 14 points cover the outer arc and the left end in the shadow colour. The next
        // polyline starts again at point 13 for the inner arc, and the line from 25 to 0 closes
        // the right end.
        pDC->Polyline(edge, 14);
        CPen highlight(PS_SOLID, 1, m_crHighlight);
        pDC->SelectObject(&highlight);
        pDC->Polyline(edge + 13, 13);
        pDC->MoveTo(edge[25]);
        pDC->LineTo(edge[0]);
        CPen text(PS_SOLID, 1, m_crText);
        pDC->SelectObject(&text);
        CBrush window(m_crWindow);
        CBrush* pOldBrush = pDC->SelectObject(&window);
        pDC->Polygon(m_aDialPoints, kBandPoints);
        pDC->SelectObject(pOldBrush);
        // Ticks reach a tenth of the band's depth inward: with radii 120 and 60 they end at 114.
        // The angles 105, 90 and 75 mark a quarter, half and three quarters of the range.
        const double tickRadius = m_nOuterRadius - (m_nOuterRadius - m_nInnerRadius) * 0.1;
        for (double deg : {90.0, 75.0, 105.0}) {
            const double a = deg * kDegree;
            pDC->MoveTo(Nearest(m_nCenterX + std::cos(a) * m_nOuterRadius),
                        Nearest(m_nCenterY - std::sin(a) * m_nOuterRadius));
            pDC->LineTo(Nearest(m_nCenterX + std::cos(a) * tickRadius), Nearest(m_nCenterY - std::sin(a) * tickRadius));
        }
        // The block's pens are locals, so the original pen must be back in place before the
        // closing brace destroys them.
        pDC->SelectObject(pOld);
    }
    const CRect& f = m_rcValueFrame;
    // Dark lines at the left and top with light ones at the right and bottom make the frame look
    // sunken.
    SolidPenLine(pDC, m_crShadow, {f.left, f.bottom}, {f.left, f.top});
    SolidPenLine(pDC, m_crShadow, {f.left, f.top}, {f.right, f.top});
    SolidPenLine(pDC, m_crHighlight, {f.right, f.top}, {f.right, f.bottom});
    SolidPenLine(pDC, m_crHighlight, {f.right, f.bottom}, {f.left, f.bottom});

    CFont* pOldFont = pDC->SelectObject(m_fontDial.get());
    const int oldMode = pDC->SetBkMode(TRANSPARENT);
    const UINT oldAlign = pDC->SetTextAlign(TA_CENTER | TA_BASELINE);
    pDC->TextOut(m_nValueTextX, f.top - m_nTextHeight / 4, m_strUnit);
    const int labelY = m_aDialPoints[6].y - m_nTextHeight * 25 / 100;
    pDC->SetTextAlign(TA_LEFT | TA_BASELINE);
    // The minimum starts halfway between the rectangle's left side and the band's left end, x = 10
    // in the 160 square; the maximum ends at the mirrored place, x = 150. Changing the alignment
    // in between makes both texts run toward the middle.
    pDC->TextOut((rc.left + m_aDialPoints[12].x) / 2, labelY, Format(GetMinValue(), m_nLabelDecimals));
    pDC->SetTextAlign(TA_RIGHT | TA_BASELINE);
    pDC->TextOut((rc.right + m_aDialPoints[0].x) / 2, labelY, Format(GetMaxValue(), m_nLabelDecimals));
    pDC->SetTextAlign(oldAlign);
    pDC->SetBkMode(oldMode);
    pDC->SelectObject(pOldFont);
}

void CExtMeterShape::DoDrawNeedle(CDC* pDC)
{
    POINT pts[3];
    NeedlePoints(pts);
    CBrush brush(m_crNeedle);
    CPen pen(PS_SOLID, 1, m_crNeedle);
    CBrush* pOldBrush = pDC->SelectObject(&brush);
    CPen* pOldPen = pDC->SelectObject(&pen);
    pDC->Polygon(pts, 3);
    pDC->SelectObject(pOldPen);
    pDC->SelectObject(pOldBrush);
}

void CExtMeterShape::DoDrawValueText(CDC* pDC)
{
    // Without a dial font the text is drawn in whatever font the context already holds.
    CFont* pOldFont = m_fontDial ? pDC->SelectObject(m_fontDial.get()) : nullptr;
    const int oldMode = pDC->SetBkMode(TRANSPARENT);
    const UINT oldAlign = pDC->SetTextAlign(TA_CENTER | TA_BASELINE);
    pDC->TextOut(m_nValueTextX, m_nValueTextY, ValueText());
    pDC->SetTextAlign(oldAlign);
    pDC->SetBkMode(oldMode);
    if (m_fontDial) {
        pDC->SelectObject(pOldFont);
        // The font is released only after being deselected. Anything that uses it must therefore
        // come earlier in the paint, and PrepareDial has to make a new one for the next.
        m_fontDial.reset();
    }
}

// Whatever DrawBody and PaintDial read has to enter this key, or a change to it would leave the
// old face on screen. The current value, its decimals and the needle colour stay out because they
// affect only what is drawn over the face. Layout must have run first, as it sets the system
// colours used here.
std::uint64_t CExtMeterShape::FaceKey(const QZPRect& rc)
{
    CLayerKey k;
    k << RECT{rc.left, rc.top, rc.right, rc.bottom} << std::uint64_t(GetBkColor()) << std::uint64_t(GetPatternColor())
      << std::uint64_t(GetBrushType()) << std::uint64_t(m_crWindow) << std::uint64_t(m_crHighlight)
      << std::uint64_t(m_crShadow) << std::uint64_t(m_crText) << std::uint64_t(m_nLabelDecimals) << GetMinValue()
      << GetMaxValue() << m_strUnit.GetString();
    const POINT* pts = GetPoints();
    for (int i = 0; i < GetPointCount(); ++i)
        k << std::uint64_t(std::uint32_t(pts[i].x)) << std::uint64_t(std::uint32_t(pts[i].y));
    return k.Value();
}

void CExtMeterShape::DrawBody(CDC* pDC)
{
    YJDraw()->FillPoly(pDC, GetPoints(), GetPointCount(), GetBkColor(), GetPatternColor(), GetBrushType(), nullptr);
}

void CExtMeterShape::DrawShape(CDC* pDC)
{
    hmishape::DrawHook(*this, m_nTimerId, kTimerPeriod, TRUE);
    QZPRect r = GetSnapRect();
    // Layout places everything from the bottom up, so a rectangle dragged upside down would give
    // negative radii if it were not normalised.
    r.NormalizeRect();
    POINT edge[kBandPoints];
    PrepareDial(pDC, r, edge);
    // The body and the dial are kept between paints; the needle and the value move
    QZPRect bounds = GetBoundRect().Union(r);
    // The edge lines lie one unit outside the band, and the margin leaves room for lines on the
    // boundary.
    bounds.InflateRect(2, 2);
    // The callback refers to the local rectangle and edge points, so it must not be kept and run
    // after this method returns.
    m_face.Draw(pDC, RECT{bounds.left, bounds.top, bounds.right, bounds.bottom}, FaceKey(r), [&](CDC* dc) {
        DrawBody(dc);
        PaintDial(dc, r, edge);
    });
    // The needle goes over the face, and the value text comes last because it releases the font.
    DoDrawNeedle(pDC);
    DoDrawValueText(pDC);
}

void CExtMeterShape::OnDrawFlat(CDC* pDC)
{
    CQZDrawPortsShape::OnDrawFlat(pDC);
    DrawShape(pDC);
}

void CExtMeterShape::OnDraw3d(CDC* pDC)
{
    // By name: the library's 3-D form of a ports shape would come back into OnDrawFlat.
    CQZDrawPortsShape::OnDrawFlat(pDC);
    DrawShape(pDC);
}

// ---------------------------------------------------------------- SVG

void CExtMeterShape::SVG_GenFill(CString& strOut, CString, CString)
{
    // The two unnamed string arguments are ignored; the colours come from the shape itself.
    CQZDrawHelper::SVG_Poly(strOut, GetPoints(), GetPointCount(), GetLineColor(), GetBkColor(), 1, 0);
    QZPRect r = GetSnapRect();
    r.NormalizeRect();
    SVG_GenDial(strOut, r);
}

void CExtMeterShape::SVG_GenDial(CString& strOut, const QZPRect& rc)
{
    POINT edge[kBandPoints];
    // The geometry is computed here again, so the export does not depend on an earlier paint.
    Layout(rc, edge);
    CQZDrawHelper::SVG_Poly(strOut, edge, 13, m_crShadow, m_crShadow, 1, 1);
    CQZDrawHelper::SVG_Poly(strOut, m_aDialPoints, kBandPoints, m_crWindow, m_crWindow, 1, 1);
    const double tickRadius = m_nOuterRadius - (m_nOuterRadius - m_nInnerRadius) * 0.1;
    for (double deg : {90.0, 75.0, 105.0}) {
        const double a = deg * kDegree;
        const POINT outer{Nearest(m_nCenterX + std::cos(a) * m_nOuterRadius),
                          Nearest(m_nCenterY - std::sin(a) * m_nOuterRadius)};
        const POINT tick{Nearest(m_nCenterX + std::cos(a) * tickRadius),
                         Nearest(m_nCenterY - std::sin(a) * tickRadius)};
        CQZDrawHelper::SVG_Line(strOut, outer, tick, m_crShadow, 1);
    }
    const CRect& f = m_rcValueFrame;
    CQZDrawHelper::SVG_Line(strOut, {f.left, f.bottom}, {f.left, f.top}, m_crShadow, 1);
    CQZDrawHelper::SVG_Line(strOut, {f.left, f.top}, {f.right, f.top}, m_crShadow, 1);
    CQZDrawHelper::SVG_Line(strOut, {f.right, f.top}, {f.right, f.bottom}, m_crHighlight, 1);
    CQZDrawHelper::SVG_Line(strOut, {f.right, f.bottom}, {f.left, f.bottom}, m_crHighlight, 1);
    // No device context is at hand to measure a font, so a text height of 21 is assumed, which
    // moves the texts by 5 units. It stays in m_nTextHeight until the next PrepareDial.
    PlaceTexts(21);
    const int labelY = m_aDialPoints[6].y - m_nTextHeight * 25 / 100;
    CQZDrawHelper::SVG_AddText(strOut, m_strUnit, {m_nValueTextX, f.top - m_nTextHeight / 4}, GetFontColor(), 14, 0);
    CQZDrawHelper::SVG_AddText(strOut, Format(GetMinValue(), m_nLabelDecimals),
                               {(rc.left + m_aDialPoints[12].x) / 2, labelY}, GetFontColor(), 14, 0);
    CQZDrawHelper::SVG_AddText(strOut, Format(GetMaxValue(), m_nLabelDecimals),
                               {(rc.right + m_aDialPoints[0].x) / 2, labelY}, GetFontColor(), 14, 0);
    // SVG paints in document order, so the needle and then the reading have to follow the dial.
    SVG_GenNeedle(strOut);
    SVG_GenValueText(strOut);
}

void CExtMeterShape::SVG_GenNeedle(CString& strOut)
{
    POINT pts[3];
    // These are the points the screen needle uses, valid only after Layout has set the centre and
    // radii.
    NeedlePoints(pts);
    CQZDrawHelper::SVG_Poly(strOut, pts, 3, m_crNeedle, m_crNeedle, 1, 0);
}

void CExtMeterShape::SVG_GenValueText(CString& strOut)
{
    CQZDrawHelper::SVG_AddText(strOut, ValueText(), {m_nValueTextX, m_nValueTextY}, GetFontColor(), 14, 0);
}
