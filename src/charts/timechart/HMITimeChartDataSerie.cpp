/*
 * Holds one data series of the time chart, stores and loads it, draws it and derives trend and
 * average curves from it. The points are either copied into m_own or viewed in the caller's array;
 * m_pPoints and m_nCount describe them in both cases, and the rest of the code reads through these
 * two. Draw and DrawMarkers ask the owning chart for the axes by index, let them turn values into
 * pixels and draw through the chart's context; Draw also leaves the visible line pieces in
 * m_segments. The trends and averages return new point lists and leave the series' points alone,
 * though the polynomial trend stores its coefficients in m_fit.
 */
#include "charts/timechart/HMITimeChartDataSerie.h"

#include "charts/timechart/HMITimeChartAxis.h"
#include "charts/timechart/HMITimeChartShape.h"
#include "charts/timechart/HMITimeChartStream.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>

using namespace timechart_stream;

// Registers the class under its name with schema number 1, so that an archive can create the
// object when it reads one.
IMPLEMENT_SERIAL(CHMITimeChartDataSerie, CHMITimeChartObject, 1)

namespace {
// A series longer than this is refused on reading, whatever the file claims to hold.
constexpr int kMaxStoredPoints = 1 << 24;
}

CHMITimeChartDataSerie::CHMITimeChartDataSerie()
{
    m_crColor = RGB(0, 0, 0);
}

CHMITimeChartDataSerie& CHMITimeChartDataSerie::operator=(const CHMITimeChartDataSerie& src)
{
    if (this == &src)
        return *this;
    CHMITimeChartObject::operator=(src);
    m_nRangeStart = src.m_nRangeStart;
    m_nRangeEnd = src.m_nRangeEnd;
    m_nXAxis = src.m_nXAxis;
    m_nYAxis = src.m_nYAxis;
    m_nSeriesNumber = src.m_nSeriesNumber;
    m_nLineWidth = src.m_nLineWidth;
    m_nFillStyle = src.m_nFillStyle;
    m_nMarkerKind = src.m_nMarkerKind;
    m_nMarkerSymbol = src.m_nMarkerSymbol;
    m_nMarkerSize = src.m_nMarkerSize;
    m_nSpare = src.m_nSpare;
    m_bShowMarkers = src.m_bShowMarkers;
    m_bFillArea = src.m_bFillArea;
    m_bInvertingFill = src.m_bInvertingFill;
    m_crFill = src.m_crFill;
    m_strName = src.m_strName;
    m_nDrawStyle = src.m_nDrawStyle;
    m_nFillPartner = src.m_nFillPartner;
    m_fit = src.m_fit;
    m_segments = src.m_segments;
    // The source's ownership decides the kind of copy: owned points are duplicated, viewed ones
    // are shared by pointer. SetPoints also sets the count and the ownership flag, which is why
    // neither is copied above.
    SetPoints(src.m_pPoints, src.m_nCount, src.m_bOwnsPoints);
    return *this;
}

// With bCopy false the series only keeps the pointer, so the array must outlive the series or the
// next SetPoints. A null pointer counts as zero points. The range is not adjusted here; ResetRange
// does that.
void CHMITimeChartDataSerie::SetPoints(const HMITimeChartPoint* pts, int nCount, BOOL bCopy)
{
    nCount = pts ? std::max(0, nCount) : 0;
    if (bCopy) {
        // The copy is complete before m_own changes, so pts may point into the series' own array.
        std::vector<HMITimeChartPoint> own(pts, pts + nCount);
        m_own.swap(own);
        m_pPoints = m_own.data();
    } else {
        m_own.clear();
        m_pPoints = pts;
    }
    m_nCount = nCount;
    m_bOwnsPoints = bCopy != FALSE;
}

void CHMITimeChartDataSerie::ResetRange()
{
    m_nRangeStart = 0;
    // An empty series gets the range 0 .. -1, whose end lies before its start.
    m_nRangeEnd = m_nCount - 1;
}

// Fills a record of fixed layout: twelve ints in bytes 0 to 47, single-byte flags at 48, 49, 50
// and 54, the fill partner at 52, the fill colour at 56, the name from 60 and the draw style at
// 320. Bytes 51 and 55 are gaps that stay zero.
void CHMITimeChartDataSerie::GetInfo(BYTE (&rec)[324]) const
{
    std::memset(rec, 0, sizeof rec);
    const int ints[12] = {m_nCount,        m_nRangeStart, m_nRangeEnd,   m_nXAxis,        m_nYAxis,     m_nSeriesNumber,
                          m_nLineWidth,    m_nFillStyle,  m_nMarkerKind, m_nMarkerSymbol, m_nMarkerSize, int(m_nSpare)};
    std::memcpy(rec, ints, sizeof ints);
    rec[48] = 1;
    rec[49] = m_bShowMarkers;
    rec[50] = m_bFillArea;
    std::memcpy(rec + 52, &m_nFillPartner, 2);
    rec[54] = m_bInvertingFill;
    const std::uint32_t fill = m_crFill;
    std::memcpy(rec + 56, &fill, 4);
    // The name field has 260 bytes and at most 259 are copied; the last one keeps the zero from
    // memset, so a longer name is cut but still terminated.
    std::strncpy(reinterpret_cast<char*>(rec + 60), m_strName.GetString(), 259);
    std::memcpy(rec + 320, &m_nDrawStyle, 4);
}

// Storing and loading must keep the same field order, as the stream carries no field names. Viewed
// points are written out like owned ones, and after loading the series owns its points.
void CHMITimeChartDataSerie::Serialize(CArchive& ar)
{
    CHMITimeChartObject::Serialize(ar);
    if (ar.IsStoring()) {
        ar << m_nCount;
        if (m_nCount > 0)
            ar.Write(m_pPoints, UINT(m_nCount) * kPointBytes);
        ar << m_nRangeStart << m_nRangeEnd << m_nXAxis << m_nYAxis << m_nSeriesNumber << m_nLineWidth << m_nFillStyle
           << m_nMarkerKind << m_nMarkerSymbol << m_nMarkerSize << unsigned(m_nSpare) << int(m_bShowMarkers)
           << int(m_bFillArea) << int(m_bInvertingFill) << SHORT(m_nFillPartner) << unsigned(m_crFill) << m_strName
           << m_nDrawStyle;
        return;
    }
    // Taken before the count is read, so the error carries the position of the count itself.
    const ULONGLONG at = ar.GetPosition();
    int n = 0;
    ar >> n;
    // The count is checked against the bytes left before the vector is sized, so a damaged count
    // cannot ask for a huge allocation.
    if (n < 0 || n > kMaxStoredPoints || ULONGLONG(n) * kPointBytes > ar.GetRemaining())
        ar.ThrowError(CArchiveException::endOfFile, at,
                      "a series of " + std::to_string(n) + " points, which the " + std::to_string(ar.GetRemaining()) +
                          " bytes left cannot hold");
    std::vector<HMITimeChartPoint> pts(static_cast<size_t>(n));
    if (n > 0)
        ar.Read(pts.data(), UINT(n) * kPointBytes);
    unsigned spare = 0, fill = 0;
    SHORT partner = 0;
    ar >> m_nRangeStart >> m_nRangeEnd >> m_nXAxis >> m_nYAxis >> m_nSeriesNumber >> m_nLineWidth >> m_nFillStyle >>
        m_nMarkerKind >> m_nMarkerSymbol >> m_nMarkerSize >> spare;
    m_bShowMarkers = ReadBool(ar);
    m_bFillArea = ReadBool(ar);
    m_bInvertingFill = ReadBool(ar);
    ar >> partner >> fill >> m_strName >> m_nDrawStyle;
    m_nSpare = spare;
    m_nFillPartner = partner;
    // Dot and marker sizes past any surface are read as the largest drawable ones.
    m_nLineWidth = std::clamp(m_nLineWidth, 0, 1000);
    m_nMarkerSize = std::clamp(m_nMarkerSize, 0, 1000);
    m_crFill = fill;
    // The new points go in only after the last field has been read; until then m_pPoints and
    // m_nCount still describe the old array together.
    m_own.swap(pts);
    m_pPoints = m_own.data();
    m_nCount = n;
    m_bOwnsPoints = true;
}

// ---------------------------------------------------------------------------------------------
// Drawing

void CHMITimeChartDataSerie::Draw(CHMITimeChartDC* pDC)
{
    // Cleared before the early returns, so a series that cannot be drawn keeps no segments from an
    // earlier call.
    m_segments.clear();
    if (!m_pOwner || m_nCount < 1)
        return;
    CHMITimeChartAxis* ax = m_pOwner->FindXAxis(m_nXAxis);
    CHMITimeChartAxis* ay = m_pOwner->FindYAxis(m_nYAxis);
    if (!ax || !ay)
        return;  // an axis index the chart does not have maps nothing
    const CRect plot = m_pOwner->GetPlotArea();
    auto map = [&](const HMITimeChartPoint& p) { return CPoint(ax->ValueToPixel(p.x), ay->ValueToPixel(p.y)); };

    const CHMITimeChartDataSerie* partner = nullptr;
    if (m_bFillArea && m_nFillPartner != -1)
        partner = m_pOwner->FindSeries(m_nFillPartner);
    // A partner of -1 fills down to the bottom of the plot. Any other number needs an existing
    // series; if it is not found, the line is still drawn but the area is not.
    const bool fill = m_bFillArea && (m_nFillPartner == -1 || partner);
    std::vector<POINT> poly;
    const CPoint p0 = map(m_pPoints[0]);
    if (fill) {
        poly.reserve(size_t(m_nCount) + (partner ? size_t(partner->GetCount()) : 2));
        poly.push_back(p0);
    }
    CPoint last = p0;
    const int w = m_nLineWidth;
    // Style 0 draws a connected line and style 1 a dot of radius w at each point. Other styles
    // draw neither, yet the segments and the fill are still gathered. No pen is selected here, so
    // the one already on the context is used.
    if (m_nDrawStyle == 0)
        pDC->MoveTo(p0.x, p0.y);
    else if (m_nDrawStyle == 1)
        pDC->Ellipse(p0.x - w, p0.y - w, p0.x + w, p0.y + w);
    for (int i = 1; i < m_nCount; ++i) {
        const CPoint p = map(m_pPoints[i]);
        // One drawing call per pixel column at most, however many points fall on it.
        if (p.x == last.x)
            continue;
        // A piece is recorded when at least one of its ends lies in the plot; PtInRect counts the
        // right and bottom edges as outside.
        if (plot.PtInRect(p) || plot.PtInRect(last))
            m_segments.push_back({last.x, last.y, p.x, p.y});
        if (m_nDrawStyle == 0)
            pDC->LineTo(p.x, p.y);
        else if (m_nDrawStyle == 1)
            pDC->Ellipse(p.x - w, p.y - w, p.x + w, p.y + w);
        if (fill)
            poly.push_back(p);
        // Skipped points do not get here, so the first point of a pixel column stands for it: with
        // columns 10, 10, 11 the line runs from the first point to the third.
        last = p;
    }
    if (!fill)
        return;
    if (!partner) {
        // Two corners on the plot's bottom edge, below the last and the first point, close the
        // area.
        poly.push_back(CPoint(last.x, plot.bottom));
        poly.push_back(CPoint(p0.x, plot.bottom));
    } else {
        CHMITimeChartAxis* px = m_pOwner->FindXAxis(partner->GetXAxisIndex());
        CHMITimeChartAxis* py = m_pOwner->FindYAxis(partner->GetYAxisIndex());
        // The partner's points are added from last to first, so the outline runs out along this
        // series and back along the other; in forward order its sides would cross.
        if (px && py)
            for (int i = partner->GetCount() - 1; i >= 0; --i) {
                const HMITimeChartPoint& q = partner->GetPoints()[i];
                poly.push_back(CPoint(px->ValueToPixel(q.x), py->ValueToPixel(q.y)));
            }
    }
    // A transparent background leaves what lies under the gaps of a hatch visible.
    const int oldMode = pDC->SetBkMode(TRANSPARENT);
    // R2_NOTXORPEN combines the fill with the pixels already there, and drawing the same shape a
    // second time brings them back.
    const int oldRop = pDC->SetROP2(m_bInvertingFill ? R2_NOTXORPEN : R2_COPYPEN);
    const COLORREF cr = pDC->m_bLimitedColors ? RGB(0, 0, 0) : m_crFill;
    {
        // Styles 0 to 5 are the HS_ hatches and everything else is solid. The guard cannot be
        // copied, so the choice between its two constructors is made through a pointer, and the
        // block ends its life right after the polygon.
        std::unique_ptr<CHMIChartBrushGuard> brush = m_nFillStyle == 6 || m_nFillStyle < 0 || m_nFillStyle > 5
                                                         ? std::make_unique<CHMIChartBrushGuard>(cr, pDC)
                                                         : std::make_unique<CHMIChartBrushGuard>(cr, m_nFillStyle, pDC);
        pDC->Polygon(poly.data(), int(poly.size()));
    }
    pDC->SetBkMode(oldMode);
    pDC->SetROP2(m_bInvertingFill ? oldRop : R2_COPYPEN);
}

void CHMITimeChartDataSerie::DrawMarkers(CHMITimeChartDC* pDC)
{
    if (!m_pOwner || m_nCount < 1 || m_nMarkerSize <= 0)
        return;
    CHMITimeChartAxis* ax = m_pOwner->FindXAxis(m_nXAxis);
    CHMITimeChartAxis* ay = m_pOwner->FindYAxis(m_nYAxis);
    if (!ax || !ay)
        return;
    // About one marker per four marker widths of the plot; when they all fit, every point.
    const int nSlots = m_pOwner->GetPlotArea().Width() / m_nMarkerSize / 4;
    // A plot 800 wide with markers of size 8 has 25 slots: 500 points give a step of 20, while 10
    // points give 0, which is raised to 1 because a zero step would never end the loop. A plot too
    // narrow for one slot takes every second point.
    int step = nSlots > 0 ? m_nCount / nSlots : 2;
    if (step == 0)
        step = 1;
    if (m_pOwner->m_nMode == 7)
        step = 1;
    // Marker kind 0 picks the symbol by the series' position in the chart, other kinds by the
    // stored symbol.
    const int style = m_nMarkerKind != 0 ? m_nMarkerSymbol : m_pOwner->IndexOfSeries(this);
    const COLORREF cr = pDC->m_bLimitedColors ? RGB(0, 0, 0) : m_crColor;
    for (int i = 0; i < m_nCount; i += step) {
        // Half the size is taken off because the marker is placed by its top left corner; this
        // centres it on the point.
        const int x = ax->ValueToPixel(m_pPoints[i].x) - m_nMarkerSize / 2;
        const int y = ay->ValueToPixel(m_pPoints[i].y) - m_nMarkerSize / 2;
        ay->DrawMarker(pDC, x, y, style, m_nMarkerSize, cr, m_nMarkerKind == 1);
    }
}

// ---------------------------------------------------------------------------------------------
// Trends and averages

namespace {

// The x of result point j: the series' own x while it has one, then on by a fixed spacing.
template <class Spacing>
void FillTrendX(std::vector<HMITimeChartPoint>& out, const HMITimeChartPoint* pts, int n, Spacing spacing)
{
    // Points past the series build on the one before them, so n must be at least 1; the callers
    // make sure of 2.
    for (size_t j = 0; j < out.size(); ++j)
        out[j].x = int(j) < n ? pts[j].x : out[j - 1].x + spacing(out, j);
}

} // namespace

// Fits a least-squares line over the point numbers t = 1 .. n, not over the x values. For y = 3,
// 5, 7 the sums are 6, 14, 15 and 34, so m = 12 / 6 = 2 and b = (15 - 12) / 3 = 1, and one extra
// point gets y = 9. With fewer than two points the divisor of m would be zero, hence the early
// return.
std::vector<HMITimeChartPoint> CHMITimeChartDataSerie::BuildLinearTrend(int nExtra) const
{
    const int n = m_nCount;
    if (n < 2 || nExtra < 0)
        return {};
    double st = 0, stt = 0, sy = 0, sty = 0;
    for (int i = 0; i < n; ++i) {
        const double t = i + 1, y = m_pPoints[i].y;
        st += t;
        stt += t * t;
        sy += y;
        sty += t * y;
    }
    const double m = (n * sty - st * sy) / (n * stt - st * st);
    const double b = (sy - st * m) / n;
    std::vector<HMITimeChartPoint> out(size_t(n) + size_t(nExtra));
    // The extra points are spaced like the first two points, whatever the later spacing is.
    const double dx = m_pPoints[1].x - m_pPoints[0].x;
    FillTrendX(out, m_pPoints, n, [dx](auto&, size_t) { return dx; });
    for (size_t j = 0; j < out.size(); ++j)
        out[j].y = m * double(j + 1) + b;
    return out;
}

// Fits y = k * t^3 over the point numbers, with no lower terms, so k is the sum of t^3 * y over
// the sum of t^6. For y = 2, 16 that is 130 / 65 = 2, and an extra third point gets 54.
std::vector<HMITimeChartPoint> CHMITimeChartDataSerie::BuildCubicTrend(int nExtra) const
{
    const int n = m_nCount;
    if (n < 2 || nExtra < 0)
        return {};
    double num = 0, den = 0;
    for (int i = 0; i < n; ++i) {
        const double t = i + 1;
        num += t * t * t * m_pPoints[i].y;
        den += std::pow(t, 6);
    }
    const double k = num / den;
    std::vector<HMITimeChartPoint> out(size_t(n) + size_t(nExtra));
    const double dx = m_pPoints[1].x - m_pPoints[0].x;
    FillTrendX(out, m_pPoints, n, [dx](auto&, size_t) { return dx; });
    for (size_t j = 0; j < out.size(); ++j) {
        const double t = double(j + 1);
        out[j].y = k * t * t * t;
    }
    return out;
}

// Unlike the other two trends this one fits over the real x values, and it replaces the stored
// m_fit, so it is not const.
std::vector<HMITimeChartPoint> CHMITimeChartDataSerie::BuildPolynomialTrend(int nTerms, int nExtra)
{
    const int n = m_nCount;
    if (n < 2 || nExtra < 0 || !FitPolynomial(n, nTerms, m_pPoints))
        return {};
    std::vector<HMITimeChartPoint> out(size_t(n) + size_t(nExtra));
    // Extra points repeat the last step between points: x = 0, 1, 3 goes on with 5 and 7.
    FillTrendX(out, m_pPoints, n, [](auto& o, size_t j) { return o[j - 1].x - (j >= 2 ? o[j - 2].x : o[j - 1].x); });
    for (HMITimeChartPoint& p : out) {
        double y = 0;
        for (int i = 0; i < m_fit.nTerms; ++i)
            y += m_fit.c[i] * std::pow(p.x, i);
        p.y = y;
    }
    return out;
}

// Solves the normal equations of a least-squares fit; nTerms counts coefficients, so 3 means a
// parabola. Bad arguments leave m_fit untouched, but a failed solve still overwrites it, so the
// coefficients count only when the result is TRUE.
BOOL CHMITimeChartDataSerie::FitPolynomial(int nCount, int nTerms, const HMITimeChartPoint* pts)
{
    if (nTerms < 1 || nTerms > HMIPolynomialFit::kMaxTerms || nCount < 1 || !pts)
        return FALSE;
    const size_t t = size_t(nTerms);
    std::vector<double> v(size_t(nCount) * t);
    for (int j = 0; j < nCount; ++j) {
        // Row j holds the powers 1, x, x^2 and so on of one point, each made from the one before.
        v[size_t(j) * t] = 1;
        for (size_t i = 1; i < t; ++i)
            v[size_t(j) * t + i] = pts[j].x * v[size_t(j) * t + i - 1];
    }
    std::vector<double> normal(t * t), r(t);
    for (size_t a = 0; a < t; ++a) {
        for (size_t b = a; b < t; ++b) {
            double s = 0;
            for (int j = 0; j < nCount; ++j)
                s += v[size_t(j) * t + a] * v[size_t(j) * t + b];
            // The matrix is symmetric, so each sum is computed once and stored on both sides of
            // the diagonal.
            normal[a * t + b] = normal[b * t + a] = s;
        }
        double s = 0;
        for (int j = 0; j < nCount; ++j)
            s += v[size_t(j) * t + a] * pts[j].y;
        r[a] = s;
    }
    const BOOL ok = SolveLinearSystem(normal.data(), r.data(), nTerms);
    m_fit.nTerms = nTerms;
    for (size_t i = 0; i < t; ++i)
        m_fit.c[i] = r[i];
    return ok;
}

// Gauss-Jordan elimination on a row-major n by n matrix, done in place: on TRUE v holds the
// solution, on FALSE both arrays are left partly reduced. For the rows (0, 2) and (4, 0) with v =
// (6, 8) the rows are swapped first and v ends as (2, 3).
BOOL CHMITimeChartDataSerie::SolveLinearSystem(double* m, double* v, int n)
{
    for (int i = 0; i < n; ++i) {
        int pivot = -1;
        double best = 0;
        // The largest entry on or below the diagonal becomes the pivot, which avoids dividing by a
        // zero there and limits rounding errors.
        for (int r = i; r < n; ++r) {
            const double a = std::fabs(m[r * n + i]);
            if (pivot < 0 || a > best) {
                pivot = r;
                best = a;
            }
        }
        if (pivot < 0 || m[pivot * n + i] == 0)
            return FALSE;
        if (pivot != i) {
            for (int c = i; c < n; ++c)
                std::swap(m[i * n + c], m[pivot * n + c]);
            std::swap(v[i], v[pivot]);
        }
        // Copied first, because the loop below overwrites the pivot with 1 in its first step.
        // Columns left of i are already zero in this row, so the loops start at i.
        const double p = m[i * n + i];
        for (int c = i; c < n; ++c)
            m[i * n + c] /= p;
        v[i] /= p;
        for (int r = 0; r < n; ++r) {
            if (r == i)
                continue;
            // Also read beforehand, since the subtraction clears this very entry first.
            const double f = m[r * n + i];
            if (f == 0)
                continue;
            for (int c = i; c < n; ++c)
                m[r * n + c] -= f * m[i * n + c];
            v[r] -= f * v[i];
        }
    }
    return TRUE;
}

namespace {

// Each average keeps the x values and point 0; point i >= 1 averages the k = min(i, n)
// newest points up to i with the weight of the b-th newest (b = 1 .. k).
template <class Weight>
std::vector<HMITimeChartPoint> WeightedWindow(const HMITimeChartPoint* pts, int count, int n, Weight weight)
{
    if (count < 1 || n < 1)
        return {};
    std::vector<HMITimeChartPoint> out(pts, pts + count);
    for (int i = 1; i < count; ++i) {
        // The window grows from one point to n and never reaches back to point 0. A moving average
        // with n = 3 over y = 10, 2, 4, 6, 8 gives 10, 2, 3, 4, 6.
        const int k = std::min(i, n);
        double s = 0, ws = 0;
        for (int b = 1; b <= k; ++b) {
            const double w = weight(b, k);
            s += w * pts[i - b + 1].y;
            ws += w;
        }
        out[size_t(i)].y = ws != 0 ? s / ws : 0.0;
    }
    return out;
}

} // namespace

std::vector<HMITimeChartPoint> CHMITimeChartDataSerie::MovingAverage(int n) const
{
    return WeightedWindow(m_pPoints, m_nCount, n, [](int, int) { return 1.0; });
}

std::vector<HMITimeChartPoint> CHMITimeChartDataSerie::ExponentialAverage(int n) const
{
    if (m_nCount < 1 || n < 1)
        return {};
    // A span of 3 gives alpha 0.5, so y = 10, 20, 20 becomes 10, 15, 17.5. Each value builds on
    // the smoothed one before it, so point 0 has a lasting influence here, unlike in the windowed
    // averages.
    const double alpha = 2.0 / (n + 1);
    std::vector<HMITimeChartPoint> out(m_pPoints, m_pPoints + m_nCount);
    for (size_t i = 1; i < out.size(); ++i)
        out[i].y = alpha * m_pPoints[i].y + (1 - alpha) * out[i - 1].y;
    return out;
}

std::vector<HMITimeChartPoint> CHMITimeChartDataSerie::WeightedAverage(int n) const
{
    // The newest point weighs k, the oldest 1; the weights add up to k(k + 1) / 2.
    return WeightedWindow(m_pPoints, m_nCount, n, [](int b, int k) { return double(k - b + 1); });
}

std::vector<HMITimeChartPoint> CHMITimeChartDataSerie::TriangularAverage(int n) const
{
    return WeightedWindow(m_pPoints, m_nCount, n, [](int b, int k) {
        // The weights peak in the middle of the window: k = 3 gives 1.5, 3, 1.5. The factor k
        // cancels out when the sum is divided by the weights.
        const double half = (k + 1) / 2.0;
        return half == 0 ? 0.0 : (1 - std::fabs((b - half) / half)) * k;
    });
}

std::vector<HMITimeChartPoint> CHMITimeChartDataSerie::SineWeightedAverage(int n) const
{
    constexpr double kPi = 3.14159265358979;
    // For n = -1 this divides by zero in floating point, which gives infinity; WeightedWindow
    // returns an empty list for n below 1 before the weight is used. With n = 3, beta is a quarter
    // of pi and a full window weighs about 0.71, 1, 0.71.
    const double beta = kPi / (n + 1);
    // sin(beta (k - j)) for j = 0 .. k-1 is sin(beta (k - b + 1)); the divisor, the sum of
    // sin(beta m) for m = 1 .. k, is the same sum in the other order.
    return WeightedWindow(m_pPoints, m_nCount, n, [beta](int b, int k) { return std::sin(beta * (k - b + 1)); });
}
