/*
 * Scales, lays out and draws one axis of a time chart and converts between its values and pixels.
 * Draw leads to DrawBody, which lets AutoScale choose the step and widen the visible range, then
 * works out m_nLength, and only after that paints. ValueToPixel and PixelToValue use that length
 * and the visible range, so their results follow the last drawing pass. Zooming and scaling touch
 * the visible range only; ResetZoom goes back to the full one. The owner chart supplies the plot
 * area and the series, and without it Draw paints nothing.
 */
#include "charts/timechart/HMITimeChartAxis.h"

#include "charts/timechart/HMITimeChartDataSerie.h"
#include "charts/timechart/HMITimeChartShape.h"
#include "charts/timechart/HMITimeChartStream.h"

#include "platform/base/COleDateTime.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

using namespace timechart_stream;

IMPLEMENT_SERIAL(CHMITimeChartAxis, CHMITimeChartObject, 1)

namespace {

// More ticks than any plot can show apart: a step that would make more is not drawn.
constexpr int kMaxTicks = 2000;

// A pixel from a computed coordinate, truncated toward zero; values far outside any surface
// (a hostile range, a NaN) land far outside it instead of overflowing.
int Pixel(double v)
{
    if (std::isnan(v))
        return 0;
    return int(std::clamp(v, -1.0e8, 1.0e8));
}

double StepRemainder(double x, double step)
{
    const double whole = std::floor(std::fabs(x) / step);
    return x - (x < 0 ? -1.0 : 1.0) * step * whole;
}

// A remainder within rounding noise of 0 or of a whole step is none: otherwise a range that
// is already on its steps would widen by one step at every drawing pass.
bool IsWholeRemainder(double r, double step)
{
    const double eps = step * 1e-9;
    // The second test catches a quotient that fell just short of a whole number: 0.3 / 0.1 is
    // 2.9999999999999996 in doubles, which leaves a remainder of nearly a full step.
    return std::fabs(r) <= eps || std::fabs(std::fabs(r) - step) <= eps;
}

const COleDateTime& SnapBase()
{
    static const COleDateTime base(1970, 1, 27, 0, 1, 0);
    return base;
}

long long FloorDiv(long long a, long long b)
{
    // Integer division cuts toward zero; this rounds down instead, so -7 by 5 gives -2, not -1.
    long long q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

} // namespace

// Accepts a format only if it takes exactly one double, since FormatChartNumber passes just that
// to snprintf. The text is walked by hand: %% is skipped, and flags, up to three digits each of
// width and precision and an l may stand before one of f, e, E, g, G. So %5.1f and %.1f%% pass,
// while %d, %s, %*f, a text with two conversions and one with none are refused.
bool IsSafeNumberFormat(const CString& fmt)
{
    const char* s = fmt.GetString();
    const int n = fmt.GetLength();
    int conversions = 0;
    for (int i = 0; i < n; ++i) {
        if (s[i] != '%')
            continue;
        if (i + 1 < n && s[i + 1] == '%') {
            ++i;
            continue;
        }
        ++i;
        while (i < n && std::strchr("-+ #0", s[i]))
            ++i;
        int digits = 0;
        while (i < n && s[i] >= '0' && s[i] <= '9' && digits < 3)
            ++i, ++digits;
        if (i < n && s[i] == '.') {
            ++i;
            digits = 0;
            while (i < n && s[i] >= '0' && s[i] <= '9' && digits < 3)
                ++i, ++digits;
        }
        if (i < n && s[i] == 'l')
            ++i;
        if (i >= n || !std::strchr("feEgG", s[i]))
            return false;
        ++conversions;
    }
    return conversions == 1;
}

CString FormatChartNumber(const CString& fmt, double v)
{
    char buf[512];
    std::snprintf(buf, sizeof buf, IsSafeNumberFormat(fmt) ? fmt.GetString() : "%5.1f", v);
    return CString(buf);
}

// The limits start inverted, which marks a range not set yet: its span is not finite, so
// DrawLinearTicks leaves it out.
CHMITimeChartAxis::CHMITimeChartAxis()
    : m_dFullMin(DBL_MAX), m_dFullMax(-DBL_MAX), m_dVisibleMin(DBL_MAX), m_dVisibleMax(-DBL_MAX)
{
    m_crColor = RGB(0, 0, 0);
    SetLabelFont("Arial", 13, FW_NORMAL);
    SetTitleFont("Arial", 14, FW_BOLD);
}

void CHMITimeChartAxis::SetLabelFont(const char* lpszFace, int nHeight, int nWeight)
{
    m_lfLabel = MakeChartLogFont(lpszFace, nHeight, nWeight);
}

void CHMITimeChartAxis::SetTitleFont(const char* lpszFace, int nHeight, int nWeight)
{
    m_lfTitle = MakeChartLogFont(lpszFace, nHeight, nWeight);
}

// ---------------------------------------------------------------------------------------------
// Ranges

void CHMITimeChartAxis::ApplyRangeRules(double& dMin, double& dMax, double& dStep, double dGivenStep)
{
    // Makes any ordered pair drawable. Equal ends are spread, 5 and 5 to 4 and 6 on a linear axis
    // and to 0.5 and 50 on a logarithmic one. A linear axis given step 0 takes a tenth of its
    // range. A logarithmic axis needs positive ends for log10 and gets step 0, as DrawLogTicks
    // uses no step.
    if (m_nLinear) {
        if (dMin == dMax) {
            dMin -= 1;
            dMax += 1;
        }
        dStep = dGivenStep != 0 ? dGivenStep : (dMax - dMin) / 10;
    } else {
        if (dMin == dMax) {
            dMin *= 0.1;
            dMax *= 10;
        }
        dStep = 0;
        if (dMin < 1e-16)
            dMin = 1e-16;
        if (dMax < 1e-15)
            dMax = 1e-15;
    }
    // Large numbers switch the label format to exponents, and a later, smaller range does not
    // switch it back here. Date labels are left out because their format is a date pattern.
    if ((std::fabs(dMin) > 1000000 || std::fabs(dMax) > 1000000) && !m_bDateLabels)
        m_strLabelFormat = "%5.2e";
}

// Sets the full and the visible range together, which ends a zoom. Reversed, infinite or NaN
// limits are refused without a change; equal ones are accepted and spread.
bool CHMITimeChartAxis::SetRange(double dMin, double dMax)
{
    if (dMin > dMax || !std::isfinite(dMin) || !std::isfinite(dMax))
        return false;
    double step = 0;
    ApplyRangeRules(dMin, dMax, step, 0);
    m_dFullMin = m_dVisibleMin = dMin;
    m_dFullMax = m_dVisibleMax = dMax;
    m_dStep = step;
    return true;
}

// Leaves the full range alone, so ResetZoom can undo it. A step of 0 asks for a tenth of the
// range, and limits that SetRange would refuse are dropped silently.
void CHMITimeChartAxis::SetVisibleRange(double dMin, double dMax, double dStep)
{
    if (dMin > dMax || !std::isfinite(dMin) || !std::isfinite(dMax))
        return;
    double step = 0;
    ApplyRangeRules(dMin, dMax, step, dStep);
    m_dVisibleMin = dMin;
    m_dVisibleMax = dMax;
    m_dStep = step;
}

void CHMITimeChartAxis::ResetZoom()
{
    m_dVisibleMin = m_dFullMin;
    m_dVisibleMax = m_dFullMax;
    m_dStep = (m_dFullMax - m_dFullMin) / 10;
}

void CHMITimeChartAxis::GetVisibleRange(double& dMin, double& dMax, double& dStep) const
{
    dMin = m_dVisibleMin;
    dMax = m_dVisibleMax;
    dStep = m_dStep;
}

void CHMITimeChartAxis::ZoomBy(double dFactor)
{
    if (dFactor == 0 || !std::isfinite(dFactor))
        return;
    // Date axes move both ends inward by the span over the factor, in whole seconds: one hour with
    // factor 4 loses 900 s at each end and shows half an hour, while -4 widens it to 90 minutes. A
    // factor of 1 would make the ends cross, and SetVisibleRange then ignores it.
    if (m_bDateLabels) {
        const double seconds = std::trunc(std::llround((m_dVisibleMax - m_dVisibleMin) * 86400.0) / dFactor);
        SetVisibleRange(m_dVisibleMin + seconds / 86400.0, m_dVisibleMax - seconds / 86400.0, 0);
    } else {
        SetVisibleRange(m_dVisibleMin / dFactor, m_dVisibleMax / dFactor, 0);
    }
}

double CHMITimeChartAxis::RoundToDigits(double v, int nDigits)
{
    const double scaled = v * std::pow(10.0, nDigits + 1) + (v < 0 ? -5 : 5);
    return std::trunc(scaled / 10) / std::pow(10.0, nDigits);
}

// Finds a step of 1, 2, 5 or 10 times a power of ten that cuts the range into at most nCount
// parts. A range of 37 in 10 parts gives 3.7 and so 5; a range of 0.3 gives 0.03, scaled to 3 with
// p at -2, and so 0.05. An empty, reversed or infinite range returns 0, and AutoScale then keeps
// the old step.
double CHMITimeChartAxis::NiceStep(int nCount, double dMin, double dMax)
{
    if (nCount <= 0)
        return 0;
    double f = (dMax - dMin) / nCount;
    if (!(f > 0) || !std::isfinite(f))
        return 0;
    int p = 0;
    while (f >= 10) {
        f /= 10;
        ++p;
    }
    while (f < 1) {
        f *= 10;
        --p;
    }
    const double mantissa = f <= 1 ? 1 : f <= 2 ? 2 : f <= 5 ? 5 : 10;
    const double step = std::pow(10.0, p) * mantissa;
    return step == 0 ? 0.1 : step;
}

double CHMITimeChartAxis::DateStep(int nCount, double dMin, double dMax)
{
    // Steps in seconds, ascending. The leading 0 is no step but the lower bound for the first one.
    static constexpr long long kSteps[] = {
        0,        1,        2,        5,         10,        15,        20,        30,         60,
        120,      300,      600,      900,       1800,      3600,      7200,      14400,      28800,
        36000,    43200,    86400,    172800,    345600,    604800,    1209600,   2419200,    4838400,
        7257600,  15724800, 31449600, 62899200,  157248000, 314496000, 628992000, 1572480000};
    const double span = nCount < 1 ? 0 : (dMax - dMin) / nCount * 86400.0;
    if (!std::isfinite(span) || std::fabs(span) > 1e15)
        return 0;
    const long long s = std::llround(span);
    long long step = s;
    // Takes the first listed step not below the wanted one: half an hour over 7 labels wants 257 s
    // and gets 300. Nothing matches a wanted step of 0, a negative one or one beyond the last
    // entry, so s itself remains; AutoScale ignores it unless it is positive.
    for (size_t i = 1; i < std::size(kSteps); ++i)
        if (kSteps[i - 1] < s && s <= kSteps[i]) {
            step = kSteps[i];
            break;
        }
    return double(step) / 86400.0;
}

void CHMITimeChartAxis::SnapRange(double& dMin, double& dMax, double dStep)
{
    if (!(dStep > 0) || !std::isfinite(dStep) || std::fabs(dMin) / dStep > 1e15 || std::fabs(dMax) / dStep > 1e15)
        return;
    // Moves each end outward to a multiple of dStep unless it already is one: a minimum of -3 with
    // step 5 goes to -5. For a maximum of 97 with step 10, 107 leaves the remainder 7, and 97 - (7
    // - 10) is 100.
    double r = StepRemainder(dMin - dStep, dStep);
    if (!IsWholeRemainder(r, dStep))
        dMin -= r + dStep;
    r = StepRemainder(dMax + dStep, dStep);
    if (!IsWholeRemainder(r, dStep))
        dMax -= r - dStep;
}

void CHMITimeChartAxis::SnapDateRange(double& dMin, double& dMax, double dStep)
{
    const double base = SnapBase();
    const double stepSeconds = dStep * 86400.0;
    // A step under half a second would round to 0 and then serve as a divisor below; the limit on
    // the days keeps the seconds within 64 bits.
    if (!(stepSeconds >= 0.5) || !std::isfinite(stepSeconds) || std::fabs(dMin - base) > 1e9 ||
        std::fabs(dMax - base) > 1e9)
        return;
    const long long step = std::llround(stepSeconds);
    // Counts in whole seconds from SnapBase, free of the rounding noise of day fractions. With a
    // step of 3600, ends at 5000 and 9000 s move to 3600 and 10800, and a start at -100 goes to
    // -3600. An end already on a multiple stays.
    const long long lo = std::llround((dMin - base) * 86400.0);
    const long long hi = std::llround((dMax - base) * 86400.0);
    // Dates before the base move to the multiples below and above them as later ones do.
    if (lo % step != 0)
        dMin = base + double(FloorDiv(lo, step) * step) / 86400.0;
    if (hi % step != 0)
        dMax = base + double((FloorDiv(hi, step) + 1) * step) / 86400.0;
}

// ---------------------------------------------------------------------------------------------
// Mapping

int CHMITimeChartAxis::PlotLeft() const
{
    return m_pOwner ? m_pOwner->GetPlotArea().left : 0;
}

int CHMITimeChartAxis::PlotBottom() const
{
    return m_pOwner ? m_pOwner->GetPlotArea().bottom : 0;
}

// Measures from the plot's left or bottom edge along m_nLength, upward on a vertical axis. With a
// range of 0 to 100, a length of 200 and a left edge at 50, value 25 lands on pixel 100. A range
// of zero width puts every value on the edge.
int CHMITimeChartAxis::ValueToPixel(double v) const
{
    const double span = m_dVisibleMax - m_dVisibleMin;
    double t;
    if (m_nLinear) {
        t = span != 0 ? (v - m_dVisibleMin) * (m_nLength / span) : 0;
    } else {
        // The logarithm of 0 is minus infinity, which Pixel clamps far off the plot; that of a
        // negative value is a NaN, which becomes pixel 0.
        const double lmin = std::log10(m_dVisibleMin), lmax = std::log10(m_dVisibleMax);
        t = lmax != lmin ? m_nLength * ((std::log10(v) - lmin) / (lmax - lmin)) : 0;
    }
    return m_nVertical ? Pixel(PlotBottom() - t) : Pixel(PlotLeft() + t);
}

CPoint CHMITimeChartAxis::ValueToPixel(CPoint pt, const HMITimeChartPoint& value) const
{
    if (m_nVertical)
        pt.y = ValueToPixel(value.y);
    else
        pt.x = ValueToPixel(value.x);
    return pt;
}

// The inverse of ValueToPixel: in the example given there pixel 100 leads back to 25. An axis
// without length or range answers with its visible minimum.
double CHMITimeChartAxis::PixelToValue(int nPixel) const
{
    const double offset = m_nVertical ? PlotBottom() - nPixel : nPixel - PlotLeft();
    const double span = m_dVisibleMax - m_dVisibleMin;
    if (m_nLinear)
        return m_nLength != 0 && span != 0 ? offset / (m_nLength / span) + m_dVisibleMin : m_dVisibleMin;
    const double lmin = std::log10(m_dVisibleMin), lmax = std::log10(m_dVisibleMax);
    return std::pow(10.0, lmin + (m_nLength != 0 ? offset / m_nLength : 0.0) * (lmax - lmin));
}

// Finds the last point at or before dValue, or point 0 when dValue lies before all of them; -1
// means no such series or an empty one. The walk needs x values in ascending order.
int CHMITimeChartAxis::FindPointIndex(double dValue, int nSeries) const
{
    const CHMITimeChartDataSerie* s = m_pOwner ? m_pOwner->FindSeries(nSeries) : nullptr;
    if (!s || s->GetCount() < 1)
        return -1;
    const HMITimeChartPoint* p = s->GetPoints();
    const int n = s->GetCount();
    int i = 0;
    if (n > 1 && p[0].x != p[1].x) {
        // Even spacing makes this first guess nearly exact, and the loops below correct it
        // otherwise: with x at 0, 10, 20, 35 and value 30 the guess is 3, and one step back gives
        // 2.
        const double guess = (dValue - p[0].x) / std::fabs(p[1].x - p[0].x);
        i = std::isnan(guess) ? 0 : int(std::clamp(guess, 0.0, double(n - 1)));
    }
    if (dValue < p[i].x) {
        while (i > 0 && dValue < p[i].x)
            --i;
    } else {
        while (i < n - 1 && p[i + 1].x <= dValue)
            ++i;
    }
    return i;
}

// ---------------------------------------------------------------------------------------------
// Labels and sizes

CString CHMITimeChartAxis::FormatLabel(double v) const
{
    // The same member holds two kinds of format: a date pattern here, a printf format below.
    if (m_bDateLabels)
        return COleDateTime(v).Format(m_strLabelFormat.GetString());
    return FormatChartNumber(m_strLabelFormat, v);
}

CSize CHMITimeChartAxis::LabelExtent(CHMITimeChartDC* pDC, double v) const
{
    return GetChartTextExtent(pDC, FormatLabel(v));
}

// Returns the space the axis wants beside the plot: height for a horizontal axis, width for a
// vertical one. A horizontal axis leaves its title out, as DrawBody sets it in the row of the
// labels.
int CHMITimeChartAxis::MeasureNeed(CHMITimeChartDC* pDC) const
{
    CFont labelFont;
    labelFont.CreateFontIndirect(&m_lfLabel);
    if (!m_nVertical) {
        CHMIChartFontGuard f(&labelFont, pDC, TRUE);
        return LabelExtent(pDC, m_dFullMin).cy + m_nLabelGap;
    }
    int label = 0;
    {
        CHMIChartFontGuard f(&labelFont, pDC, TRUE);
        label = std::max(LabelExtent(pDC, m_dVisibleMin).cx, LabelExtent(pDC, m_dVisibleMax).cx) + m_nLabelGap;
    }
    int title = 0;
    if (HasTitle()) {
        CFont titleFont;
        titleFont.CreateFontIndirect(&m_lfTitle);
        CHMIChartFontGuard f(&titleFont, pDC, TRUE);
        title = GetChartTextExtent(pDC, m_strTitle).cx + m_nTickLength;
    }
    return std::max(label, title);
}

// ---------------------------------------------------------------------------------------------
// Markers

void CHMITimeChartAxis::DrawMarker(CHMITimeChartDC* pDC, int x, int y, int nStyle, int nSize, COLORREF cr,
                                   bool bSymbol) const
{
    // Either a symbol, drawn by the owner's marker routine for that style, or a filled square with
    // the number nStyle + 1. A symbol style outside the table draws nothing.
    if (bSymbol) {
        if (m_pOwner && nStyle >= 0 && nStyle < kHMIChartMarkerCount)
            m_pOwner->m_markers[nStyle](x, y, nSize, cr, 0, pDC);
        return;
    }
    const bool limited = pDC->m_bLimitedColors;
    CRect rc(x, y, x + nSize, y + nSize);
    pDC->FillSolidRect(&rc, limited ? RGB(0, 0, 0) : cr);
    const int r = GetRValue(cr), g = GetGValue(cr), b = GetBValue(cr);
    // True for a bright fill, which then gets black digits. Blue counts half: 255 gives 127, so
    // pure blue keeps white digits.
    const bool dark = !limited && std::max({r, g, b / 2}) > 128;
    const COLORREF oldText = pDC->SetTextColor(dark ? RGB(0, 0, 0) : RGB(255, 255, 255));
    const int oldMode = pDC->SetBkMode(TRANSPARENT);
    CString number;
    number.Format("%d", nStyle + 1);
    pDC->DrawText(number, &rc, DT_CENTER);
    pDC->SetBkMode(oldMode);
    pDC->SetTextColor(oldText);
}

// Lays out one marker for each visible series that uses this axis and returns the room they take.
// With bDraw false it only measures, which AutoScale and DrawBody need before the length of the
// axis is known.
int CHMITimeChartAxis::DrawSeriesMarkers(CHMITimeChartDC* pDC, bool bDraw)
{
    if (!m_bShowSeriesMarkers || !m_pOwner)
        return 0;
    const int me = m_pOwner->IndexOfAxis(this);
    const int size = m_nMarkerSize;
    const CRect plot = m_pOwner->GetPlotArea();
    int k = 0;
    for (int i = 0; i < m_pOwner->GetSeriesCount(); ++i) {
        CHMITimeChartDataSerie& s = m_pOwner->GetSeries(i);
        if (!s.m_bVisible || (s.GetXAxisIndex() != me && s.GetYAxisIndex() != me))
            continue;
        int x, y;
        if (m_nVertical) {
            // Three markers to a row, rows stacked downward, columns leading away from the axis on
            // its label side. A horizontal axis puts two to a column, from the right end leftward.
            const int c = k % 3;
            x = m_nPosX - size / 2 + (m_nSide == 1 ? c * size : -c * size);
            y = m_rcChartArea.top + (k / 3) * size;
        } else {
            x = plot.right - size - (k / 2) * size;
            y = m_nPosY - size / 2 + (k % 2) * size;
        }
        if (bDraw) {
            const int style = s.m_nMarkerKind != 0 ? s.m_nMarkerSymbol : i;
            DrawMarker(pDC, x, y, style, size, s.m_crColor, s.m_nMarkerKind == 1);
        }
        ++k;
    }
    // Rows are rounded up: 4 markers of size 10 take 20. On a horizontal axis one size is added,
    // so 3 markers take 30 and none still take 10.
    if (m_nVertical)
        return size * ((k + 2) / 3);
    return size * (1 + (k + 1) / 2);
}

// ---------------------------------------------------------------------------------------------
// Bands and reference lines

BOOL CHMITimeChartAxis::SetBand(int nIndex, const HMITimeChartBand& band)
{
    // An index equal to the count appends and a larger one is refused, so the list has no gaps.
    if (nIndex < 0 || nIndex > int(m_bands.size()))
        return FALSE;
    if (nIndex == int(m_bands.size()))
        m_bands.push_back(band);
    else
        m_bands[size_t(nIndex)] = band;
    if (m_pOwner)
        m_pOwner->UpdateControl();
    return TRUE;
}

void CHMITimeChartAxis::RemoveBand(int nIndex)
{
    if (nIndex >= 0 && nIndex < int(m_bands.size()))
        m_bands.erase(m_bands.begin() + nIndex);
}

void CHMITimeChartAxis::ClearBands()
{
    m_bands.clear();
}

BOOL CHMITimeChartAxis::AddReferenceLine(int nIndex, double dValue, COLORREF cr, int nPenStyle)
{
    if (nIndex < 0 || nIndex > int(m_refLines.size()))
        return FALSE;
    HMITimeChartReferenceLine line;
    line.dValue = dValue;
    line.crColor = cr;
    line.nPenStyle = nPenStyle;
    line.lfFont = m_lfLabel;
    if (!m_nVertical) {
        // The line of a horizontal axis is upright, so its text is turned by 90 degrees (the unit
        // is a tenth of a degree) to run along it.
        line.lfFont.lfEscapement = line.lfFont.lfOrientation = 900;
        line.lfFont.lfClipPrecision = 1 | 0x10;  // character clipping, left-handed angles
    }
    if (nIndex == int(m_refLines.size()))
        m_refLines.push_back(line);
    else
        m_refLines[size_t(nIndex)] = line;
    if (m_pOwner)
        m_pOwner->UpdateControl();
    return TRUE;
}

void CHMITimeChartAxis::RemoveReferenceLine(int nIndex)
{
    if (nIndex >= 0 && nIndex < int(m_refLines.size()))
        m_refLines.erase(m_refLines.begin() + nIndex);
}

HMITimeChartReferenceLine* CHMITimeChartAxis::GetReferenceLine(int nIndex)
{
    // The pointer lasts only until the list next grows, shrinks or is reloaded.
    return nIndex >= 0 && nIndex < int(m_refLines.size()) ? &m_refLines[size_t(nIndex)] : nullptr;
}

void CHMITimeChartAxis::DrawBands(CHMITimeChartDC* pDC)
{
    if (!m_pOwner)
        return;
    const CRect plot = m_pOwner->GetPlotArea();
    for (const HMITimeChartBand& b : m_bands) {
        int a = ValueToPixel(b.dFrom), z = ValueToPixel(b.dTo);
        CRect rc;
        if (m_nVertical) {
            // A band reaching past the plot is cut at its edge, and one wholly outside shrinks to
            // nothing. min and max put the ends in order, as larger values have smaller y.
            a = std::clamp(a, int(plot.top), int(plot.bottom));
            z = std::clamp(z, int(plot.top), int(plot.bottom));
            rc = CRect(plot.left, std::min(a, z), plot.right, std::max(a, z));
        } else {
            a = std::clamp(a, int(plot.left), int(plot.right));
            z = std::clamp(z, int(plot.left), int(plot.right));
            rc = CRect(std::min(a, z), plot.top, std::max(a, z), plot.bottom);
        }
        if (b.nFillStyle == 6) {
            if (b.crColor == b.crSecond) {
                CBrush brush(b.crColor);
                pDC->FillRect(&rc, &brush);
            }
        } else if (b.nFillStyle >= 0 && b.nFillStyle <= 5) {
            CHMIChartPenGuard pen(b.crColor, 1, pDC);
            CHMIChartBrushGuard brush(b.crColor, b.nFillStyle, pDC);
            pDC->Rectangle(&rc);
        }
        // szText is a fixed array that Serialize fills byte for byte, so it may lack a terminator.
        const CString text(b.szText, int(strnlen(b.szText, sizeof b.szText)));
        if (!text.IsEmpty())
            pDC->TextOut(rc.left + 2, rc.top + 2, text);
    }
}

void CHMITimeChartAxis::DrawReferenceLines(CHMITimeChartDC* pDC)
{
    if (!m_pOwner)
        return;
    const CRect plot = m_pOwner->GetPlotArea();
    for (const HMITimeChartReferenceLine& l : m_refLines) {
        CHMIChartPenGuard pen(l.crColor, l.nWidth, pDC, l.nPenStyle);
        CFont font;
        font.CreateFontIndirect(&l.lfFont);
        CHMIChartFontGuard f(&font, pDC, TRUE);
        const CSize w = pDC->GetTextExtent("W");
        const CString value = FormatLabel(l.dValue);
        const int at = ValueToPixel(l.dValue);
        if (m_nVertical) {
            if (at < plot.top || at > plot.bottom)
                continue;
            pDC->MoveTo(plot.left, at);
            pDC->LineTo(plot.right, at);
            if (l.bShowValue)
                pDC->TextOut(plot.left, at, value);
            if (!l.strText.IsEmpty()) {
                CRect rc(plot.left, at - w.cy, plot.right, at);
                pDC->DrawText(l.strText, &rc, DT_SINGLELINE | DT_RIGHT);
            }
        } else {
            pDC->MoveTo(at, plot.bottom);
            pDC->LineTo(at, plot.top);
            if (l.bShowValue)
                pDC->TextOut(at, plot.bottom, value);
            if (!l.strText.IsEmpty()) {
                const CRect rc(at, plot.top + w.cy, at + w.cx, plot.bottom);
                pDC->TextOut(rc.left - w.cy, rc.top + w.cx, l.strText);
            }
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Drawing

void CHMITimeChartAxis::AutoScale(CHMITimeChartDC* pDC)
{
    if (!m_pOwner)
        return;
    // A logarithmic range grows to whole decades: 3 to 450 becomes 1 to 1000. Ends that have no
    // logarithm are left alone.
    if (!m_nLinear) {
        if (m_dVisibleMin > 0 && m_dVisibleMax > 0 && std::isfinite(m_dVisibleMin) && std::isfinite(m_dVisibleMax)) {
            m_dVisibleMin = std::pow(10.0, std::floor(std::log10(m_dVisibleMin)));
            m_dVisibleMax = std::pow(10.0, std::ceil(std::log10(m_dVisibleMax)));
        }
        return;
    }
    const CRect plot = m_pOwner->GetPlotArea();
    CFont labelFont;
    labelFont.CreateFontIndirect(&m_lfLabel);
    CHMIChartFontGuard f(&labelFont, pDC, TRUE);
    int count;
    if (m_nVertical) {
        // The room left beside tick and marker space, divided by the size of one label with its
        // gap, gives how many labels fit.
        const double tick = 2.0 * m_nTickLength;
        const double block = DrawSeriesMarkers(pDC, false);
        const int top = Pixel(plot.top + tick + block);
        const int per = LabelExtent(pDC, m_dFullMin).cy + m_nLabelGap;
        count = per > 0 ? (plot.bottom - top) / per : 2;
    } else {
        const double tick = 4.0 * m_nTickLength;
        const double block = DrawSeriesMarkers(pDC, false);
        const int right = Pixel(plot.right - tick - block);
        const int per = std::max(LabelExtent(pDC, m_dVisibleMin).cx, LabelExtent(pDC, m_dVisibleMax).cx) + m_nLabelGap;
        count = per > 0 ? (right - plot.left) / per : 2;
    }
    count = std::max(count, 2);
    if (m_bDateLabels) {
        const double step = DateStep(count, m_dVisibleMin, m_dVisibleMax);
        if (step > 0) {
            m_dStep = step;
            SnapDateRange(m_dVisibleMin, m_dVisibleMax, step);
        }
    } else {
        // A range of 0 to 95 with room for 10 labels gets step 10 and becomes 0 to 100. The
        // visible range itself is changed, so the next pass starts from ends that already lie on
        // the steps.
        const double step = NiceStep(count, m_dVisibleMin, m_dVisibleMax);
        if (step > 0) {
            m_dStep = step;
            SnapRange(m_dVisibleMin, m_dVisibleMax, step);
        }
    }
}

void CHMITimeChartAxis::Draw(CHMITimeChartDC* pDC)
{
    if (m_bVisible) {
        DrawBody(pDC);
        return;
    }
    // An invisible axis lays itself out all the same, on a surface nobody sees.
    CDC mem;
    mem.CreateCompatibleDC(pDC->GetDC());
    CBitmap bmp;
    bmp.CreateCompatibleBitmap(pDC->GetDC(), 1, 1);
    CBitmap* old = mem.SelectObject(&bmp);
    CHMITimeChartDC hidden(&mem);
    hidden.m_bRatiosComputed = pDC->m_bRatiosComputed;
    hidden.m_bLimitedColors = pDC->m_bLimitedColors;
    hidden.m_fRatioX = pDC->m_fRatioX;
    hidden.m_fRatioY = pDC->m_fRatioY;
    // ValueToPixel uses the length and range worked out in here, so skipping the call would leave
    // a hidden axis with stale ones.
    DrawBody(&hidden);
    // bmp is destroyed before mem, and GDI does not delete a bitmap that is still selected.
    if (old)
        mem.SelectObject(old);
}

// Draws the label, then one stroke from the label side to the axis line, or on across the plot
// when the grid is on and the tick is not at the origin. A null label leaves a bare tick.
// m_nLabelGap serves both as the distance of the label and as the length of the tick.
void CHMITimeChartAxis::DrawTick(CHMITimeChartDC* pDC, int at, bool bOrigin, const CString* pLabel)
{
    const CRect plot = m_pOwner->GetPlotArea();
    const int gap = m_nLabelGap;
    if (m_nVertical) {
        if (m_nSide != 0 && m_nSide != 1)
            return;
        const int x = m_nPosX, y = at;
        if (pLabel) {
            const CSize sz = GetChartTextExtent(pDC, *pLabel);
            CRect rc = m_nSide == 0 ? CRect(x - sz.cx - gap, y - sz.cy / 2, x - gap, y + sz.cy / 2)
                                    : CRect(x + gap, y - sz.cy / 2, x + sz.cx + gap, y + sz.cy / 2);
            pDC->DrawText(*pLabel, &rc, m_nSide == 0 ? DT_RIGHT : DT_LEFT);
        }
        pDC->MoveTo(m_nSide == 0 ? x - gap : x + gap, y);
        if (m_bGrid && !bOrigin)
            pDC->LineTo(m_nSide == 0 ? plot.right : plot.left, y);
        else
            pDC->LineTo(x, y);
        return;
    }
    const int x = at;
    if (pLabel) {
        const CSize sz = GetChartTextExtent(pDC, *pLabel);
        CRect rc(x - sz.cx / 2, m_nPosY + gap, x + sz.cx / 2, m_nPosY + gap + sz.cy);
        pDC->DrawText(*pLabel, &rc, DT_CENTER);
    }
    pDC->MoveTo(x, m_nPosY + gap);
    if (m_bGrid && !bOrigin)
        pDC->LineTo(x, m_rcChartArea.top);
    else
        pDC->LineTo(x, m_nPosY);
}

CString CHMITimeChartAxis::TickLabel(double v, int nCount, int nNumber) const
{
    // Numbers along a horizontal axis go through the chart, which a derived chart may reword.
    if (m_nVertical || m_bDateLabels)
        return FormatLabel(v);
    CString label;
    m_pOwner->FormatAxisLabel(label, &nCount, &nNumber, &v, &m_strLabelFormat);
    return label;
}

void CHMITimeChartAxis::DrawLinearTicks(CHMITimeChartDC* pDC, double pps)
{
    if (!(m_dStep > 0) || !std::isfinite(pps))
        return;
    const double intervals = (m_dVisibleMax - m_dVisibleMin) / m_dStep;
    if (!std::isfinite(intervals) || intervals < 0 || intervals > kMaxTicks)
        return;
    const int origin = m_nVertical ? m_nPosY : m_nPosX;
    // The small addition saves the last tick when rounding leaves 9.9999999999 intervals instead
    // of 10.
    const int ticks = int(intervals + 1e-9);
    for (int k = 0; k <= ticks; ++k) {
        // Each position comes from k, not from the one before, so errors do not add up. Ticks are
        // measured from m_nPosX or m_nPosY but ValueToPixel measures from the plot's edges, so the
        // two agree only while these coincide.
        const double v = m_dVisibleMin + k * m_dStep;
        const int at = m_nVertical ? Pixel(origin - k * pps) : Pixel(origin + k * pps);
        const CString label = TickLabel(v, ticks + 1, k);
        DrawTick(pDC, at, at == origin, &label);
    }
}

void CHMITimeChartAxis::DrawLogTicks(CHMITimeChartDC* pDC)
{
    if (!(m_dVisibleMin > 0) || !(m_dVisibleMax > 0) || !std::isfinite(m_dVisibleMax))
        return;
    const int origin = m_nVertical ? m_nPosY : m_nPosX;
    const double first = std::floor(std::log10(m_dVisibleMin)), last = std::ceil(std::log10(m_dVisibleMax));
    // One round per decade, with ticks at 1 to 9 times its power of ten; 400 caps the rounds.
    for (double e = first; e < last && e - first < 400; e += 1) {
        const double d = std::pow(10.0, e);
        for (int m = 1; m <= 9; ++m) {
            const double v = m * d;
            // The tolerance keeps a tick on the range's end that rounding has pushed a hair
            // outside.
            if (v < m_dVisibleMin * (1 - 1e-12) || v > m_dVisibleMax * (1 + 1e-12))
                continue;
            const int at = ValueToPixel(v);
            CString label;
            if (m == 1)
                label = TickLabel(v, int(last - first) + 1, int(e - first));
            DrawTick(pDC, at, at == origin, m == 1 ? &label : nullptr);
        }
    }
}

void CHMITimeChartAxis::DrawBody(CHMITimeChartDC* pDC)
{
    if (!m_pOwner)
        return;
    if (m_bAutoScale)
        AutoScale(pDC);
    RefreshSpan();
    const CRect plot = m_pOwner->GetPlotArea();
    CFont labelFont, titleFont;
    labelFont.CreateFontIndirect(&m_lfLabel);
    titleFont.CreateFontIndirect(&m_lfTitle);
    CSize title(0, 0);
    if (HasTitle()) {
        CHMIChartFontGuard f(&titleFont, pDC, TRUE);
        title = GetChartTextExtent(pDC, m_strTitle);
    }
    // From here to the bands all is measuring: intervals is the number of steps in the range, pps
    // the pixels for one of them. A range of 0 to 100 by 10 on 400 free pixels gives 10 and 40.
    const double intervals = m_dStep > 0 ? (m_dVisibleMax - m_dVisibleMin) / m_dStep : 0;
    double pps = 0;
    int titleLine = 0, rightEnd = 0;
    if (m_nVertical) {
        m_dTickArea = 2.0 * m_nTickLength;
        m_dMarkerBlock = DrawSeriesMarkers(pDC, false);
        if (HasTitle())
            m_dTickArea += title.cy;
        titleLine = Pixel(m_rcChartArea.top + m_dMarkerBlock);
        m_nLength = Pixel(plot.bottom - (plot.top + m_dTickArea + m_dMarkerBlock));
        if (intervals > 0)
            pps = (m_nPosY - titleLine - m_dTickArea) / intervals;
    } else {
        m_dTickArea = 4.0 * m_nTickLength;
        m_dMarkerBlock = DrawSeriesMarkers(pDC, false);
        if (HasTitle())
            m_dTickArea += title.cx;
        rightEnd = Pixel(plot.right - m_dMarkerBlock);
        if (intervals > 0) {
            pps = (rightEnd - m_nPosX - m_dTickArea) / intervals;
            m_nLength = Pixel(intervals * pps);
        } else {
            m_nLength = Pixel(rightEnd - m_nPosX - m_dTickArea);
        }
    }

    // These calls need m_nLength, which is set by now. Painting goes from back to front, so
    // reference lines lie over bands and ticks over both.
    DrawBands(pDC);
    DrawReferenceLines(pDC);
    DrawSeriesMarkers(pDC, true);
    pDC->SetBkMode(TRANSPARENT);

    if (HasTitle()) {
        CHMIChartFontGuard f(&titleFont, pDC, TRUE);
        const int gap = m_nLabelGap;
        if (m_nVertical) {
            CRect rc = m_nSide == 1 ? CRect(m_nPosX + gap, titleLine, m_nPosX + gap + title.cx, titleLine + title.cy)
                                    : CRect(m_nPosX - title.cx - gap, titleLine, m_nPosX - gap, titleLine + title.cy);
            pDC->DrawText(m_strTitle, &rc, m_nSide == 1 ? DT_LEFT : DT_RIGHT);
        } else {
            CRect rc(rightEnd - title.cx, m_nPosY + gap, rightEnd, m_nPosY + gap + title.cy);
            pDC->DrawText(m_strTitle, &rc, DT_LEFT);
        }
    }

    {
        CHMIChartPenGuard grid(m_crGrid, 1, pDC, m_nGridStyle);
        CHMIChartFontGuard f(&labelFont, pDC, TRUE);
        if (m_nLinear)
            DrawLinearTicks(pDC, pps);
        else
            DrawLogTicks(pDC);
    }

    {
        CHMIChartPenGuard axis(m_crColor, 1, pDC);
        if (m_nVertical) {
            pDC->MoveTo(m_nPosX, m_nPosY);
            pDC->LineTo(m_nPosX, titleLine);
            DrawArrowHead(pDC, m_nPosX, titleLine, 1, m_nTickLength);
            m_rcBounds = CRect(m_nPosX - 5, titleLine, m_nPosX + 5, m_nPosY);
        } else {
            pDC->MoveTo(m_nPosX, m_nPosY);
            pDC->LineTo(rightEnd, m_nPosY);
            DrawArrowHead(pDC, rightEnd, m_nPosY, 2, m_nTickLength);
            m_rcBounds = CRect(m_nPosX, m_nPosY - 5, rightEnd, m_nPosY + 5);
        }
    }
    if (m_bHighlighted)
        pDC->DrawFocusRect(&m_rcBounds);
}

void CHMITimeChartAxis::DrawArrowHead(CHMITimeChartDC* pDC, int x, int y, int nDirection, int s) const
{
    // The head is built from s parallel strokes, so s bounds the work. The + 1 at the far end
    // makes up for LineTo leaving out its last pixel.
    s = std::clamp(s, 0, 200);
    for (int i = 0; i < s; ++i) {
        switch (nDirection) {
        case 0:  // left: the apex at (x, y)
            pDC->MoveTo(x + i, y - i);
            pDC->LineTo(x + i, y + i + 1);
            break;
        case 1:  // up
            pDC->MoveTo(x - i, y + i);
            pDC->LineTo(x + i + 1, y + i);
            break;
        case 2: {  // right: the apex one pixel left of (x, y)
            const int half = s - i;
            pDC->MoveTo(x - s + i, y - half);
            pDC->LineTo(x - s + i, y + half + 1);
            break;
        }
        default: {  // down
            const int half = s - i;
            pDC->MoveTo(x - half, y + i);
            pDC->LineTo(x + half + 1, y + i);
            break;
        }
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Stored form

void CHMITimeChartAxis::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        // The order and width of these fields are the stored form: the reading half below has to
        // take them in the same order, each maximum before its minimum.
        ar << int(m_bAutoScale) << int(m_bVisible) << int(m_bGrid) << m_strLabelFormat << m_strTitle << m_dFullMax
           << m_dFullMin << m_dVisibleMax << m_dVisibleMin << m_dStep << m_nPosY << m_nPosX << m_nVertical
           << m_nTickLength << m_nLabelGap << unsigned(m_crColor) << unsigned(m_crGrid) << unsigned(m_nGridStyle)
           << m_dTickArea << int(m_bDateLabels) << m_dMarkerBlock << m_dSpan << m_nLength << m_nMarkerSize << m_nSide
           << int(m_bShowSeriesMarkers);
        ar << unsigned(m_bands.size());
        for (const HMITimeChartBand& b : m_bands) {
            ar << b.dFrom << b.dTo << unsigned(b.crColor) << unsigned(b.crSecond) << b.nFillStyle;
            ar.Write(b.szText, sizeof b.szText);
        }
        ar << unsigned(m_refLines.size());
        for (const HMITimeChartReferenceLine& l : m_refLines) {
            // Two flag bytes and two zeros. Like the SHORT and unsigned zeros further on, the
            // zeros only fill the record, and reading has to consume them too.
            const BYTE head[4] = {l.bFlag, l.bShowValue, 0, 0};
            ar << l.dValue << unsigned(l.crColor);
            ar.Write(head, 4);
            ar << l.nPenStyle << SHORT(l.nWidth) << SHORT(0);
            WriteLogFont(ar, l.lfFont);
            ar << unsigned(0);
        }
        WriteLogFont(ar, m_lfLabel);
        WriteLogFont(ar, m_lfTitle);
        return;
    }
    m_bAutoScale = ReadBool(ar);
    m_bVisible = ReadBool(ar);
    m_bGrid = ReadBool(ar);
    unsigned cr = 0, grid = 0, gridStyle = 0;
    ar >> m_strLabelFormat >> m_strTitle >> m_dFullMax >> m_dFullMin >> m_dVisibleMax >> m_dVisibleMin >> m_dStep >>
        m_nPosY >> m_nPosX >> m_nVertical >> m_nTickLength >> m_nLabelGap >> cr >> grid >> gridStyle >> m_dTickArea;
    m_bDateLabels = ReadBool(ar);
    ar >> m_dMarkerBlock >> m_dSpan >> m_nLength >> m_nMarkerSize >> m_nSide;
    m_bShowSeriesMarkers = ReadBool(ar);
    m_crColor = cr;
    m_crGrid = grid;
    m_nGridStyle = int(gridStyle);
    m_nLinear = 1;  // the axis's own form does not say: the chart's record of version 1 does
    const UINT nBands = ReadCount(ar, kBandBytes, "bands");
    std::vector<HMITimeChartBand> bands(nBands);
    for (HMITimeChartBand& b : bands) {
        unsigned c1 = 0, c2 = 0;
        ar >> b.dFrom >> b.dTo >> c1 >> c2 >> b.nFillStyle;
        ar.Read(b.szText, sizeof b.szText);
        b.crColor = c1;
        b.crSecond = c2;
    }
    const UINT nLines = ReadCount(ar, kReferenceLineBytes, "reference lines");
    std::vector<HMITimeChartReferenceLine> lines(nLines);
    for (HMITimeChartReferenceLine& l : lines) {
        unsigned c = 0, unused = 0;
        BYTE head[4];
        SHORT width = 0, spare = 0;
        ar >> l.dValue >> c;
        ar.Read(head, 4);
        ar >> l.nPenStyle >> width >> spare;
        ReadLogFont(ar, l.lfFont);
        ar >> unused;
        l.crColor = c;
        l.bFlag = head[0];
        l.bShowValue = head[1];
        l.nWidth = width;
    }
    ReadLogFont(ar, m_lfLabel);
    ReadLogFont(ar, m_lfTitle);
    // Exchanged only after everything has been read, so an exception halfway leaves the old bands
    // and lines in place; the plain fields have changed by then.
    m_bands.swap(bands);
    m_refLines.swap(lines);
    // Sizes that no drawing could use are read as the nearest that it can: pixel arithmetic
    // on them must not overflow, and an arrow head is drawn line by line.
    m_nTickLength = std::clamp(m_nTickLength, 0, 200);
    m_nLabelGap = std::clamp(m_nLabelGap, -1000, 1000);
    m_nMarkerSize = std::clamp(m_nMarkerSize, 0, 1000);
    m_nPosX = std::clamp(m_nPosX, -1000000, 1000000);
    m_nPosY = std::clamp(m_nPosY, -1000000, 1000000);
    m_nLength = std::clamp(m_nLength, -1000000, 1000000);
    for (HMITimeChartReferenceLine& l : m_refLines)
        l.nWidth = std::clamp<short>(l.nWidth, 0, 100);
}
