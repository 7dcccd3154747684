// Record layout: QZFormat.h.
#include "korvane/QZPChartShape.h"

#include "korvane/QZRecordVersion.h"
#include "platform/archive/CArchive.h"
#include "platform/gdiplus/CDC.h"
#include "platform/gdiplus/GdiObjects.h"

#include <algorithm>
#include <cmath>
#include <vector>

IMPLEMENT_SERIAL(CQZPChartShape, CQZCompositeShape, 0)

namespace {
// Covers only the chart's own fields; the table writes a version of its own inside its record.
constexpr int kRecordVersion = 1;
}

CQZPChartShape::CQZPChartShape()
{
    m_nType = QZ_TYPE_CHART;
}

CQZPChartShape::CQZPChartShape(const CQZPChartShape& src) : CQZCompositeShape()
{
    *this = src;
}

CQZPChartShape& CQZPChartShape::operator=(const CQZPChartShape& src)
{
    if (this == &src)
        return *this;
    // A hand-written assignment does not copy the base by itself; without this call the position,
    // colours and inner shapes would stay those of the target.
    CQZCompositeShape::operator=(src);
    m_nChartStyle = src.m_nChartStyle;
    m_data = src.m_data;
    return *this;
}

void CQZPChartShape::UpdateData(const CQZPChartData* pData)
{
    // Passing the pointer from GetChartData back in is harmless, since the table's assignment
    // checks for itself.
    if (pData)
        m_data = *pData;
}

void CQZPChartShape::Serialize(CArchive& ar)
{
    // Writing and reading share this order: composite part, version, style, table. The style is
    // not checked on reading; OnDraw draws a number it does not know as bars.
    CQZCompositeShape::Serialize(ar);
    QZSerializeRecordVersion(ar, kRecordVersion, "CQZPChartShape");
    if (ar.IsStoring())
        ar << m_nChartStyle;
    else
        ar >> m_nChartStyle;
    m_data.Serialize(ar);
}

// ---------------------------------------------------------------------------------------------
// Drawing

namespace {

constexpr int kValueLabelWidth = 44;
constexpr int kTextLine = 16;

// Picks a step of 1, 2, 5 or 10 times a power of ten, aiming at about five steps over the span. A
// span of 130 gives raw 26, power 10 and f 2.6, so the step is 50.
double NiceStep(double span)
{
    // Written as a negated comparison so that NaN is caught too; log10 below needs a positive,
    // finite number.
    if (!(span > 0) || !std::isfinite(span))
        return 1.0;
    const double raw = span / 5.0;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    const double f = raw / power;
    return power * (f <= 1 ? 1 : f <= 2 ? 2 : f <= 5 ? 5 : 10);
}

CString Number(double d)
{
    CString s;
    // Six significant digits, which also hides the noise of lo + i * step: 0.6000000000000001
    // prints as 0.6.
    s.Format("%g", d);
    return s;
}

}  // namespace

COLORREF CQZPChartShape::SeriesColor(int nCol)
{
    static const COLORREF kPalette[12] = {RGB(0, 114, 189),  RGB(217, 83, 25),  RGB(237, 177, 32), RGB(126, 47, 142),
                                          RGB(119, 172, 48), RGB(77, 190, 238), RGB(162, 20, 47),  RGB(0, 128, 128),
                                          RGB(128, 128, 0),  RGB(255, 0, 255),  RGB(128, 0, 0),    RGB(0, 0, 128)};
    // Colours repeat after twelve columns. The double modulo keeps a negative index in range: -1
    // gives entry 11.
    return kPalette[((nCol % 12) + 12) % 12];
}

// Takes the frame and cuts off the titles, the legend strip and the axis labels. With no titles,
// one column and a frame of 0, 0, 400, 300, bars get 44, 6, 282, 280. OnDraw and DrawLegend repeat
// some of these distances, so a change here must be made there as well.
QZPRect CQZPChartShape::GetPlotRect() const
{
    QZPRect rc = m_rcPosition;
    rc.NormalizeRect();
    int top = rc.top + 6;
    if (!m_data.GetMainTitle().IsEmpty())
        top += kTextLine + 2;
    if (!m_data.GetSubTitle().IsEmpty())
        top += kTextLine;
    int right = rc.right - 8;
    if (m_data.GetColCount() > 0 && m_nChartStyle != QZP_CHART_PIE)
        right -= std::min(rc.Width() / 3, 110);
    if (m_nChartStyle == QZP_CHART_PIE) {
        right -= std::min(rc.Width() / 3, 110);
        QZPRect pie(rc.left + 8, top, right, rc.bottom - 8);
        // The largest square that fits, centred in what is left; the frame above gives d = 274 and
        // a pie of 8, 12, 282, 286. Clamping at 0 keeps a tiny chart from producing a negative
        // side.
        const int d = std::max(0, std::min<int>(pie.Width(), pie.Height()));
        pie.left += (pie.Width() - d) / 2;
        pie.right = pie.left + d;
        pie.top += (pie.Height() - d) / 2;
        pie.bottom = pie.top + d;
        return pie;
    }
    int left = rc.left + kValueLabelWidth;
    if (!m_data.GetYAxisTitle().IsEmpty())
        left += kTextLine;
    int bottom = rc.bottom - kTextLine - 4;
    if (!m_data.GetXAxisTitle().IsEmpty())
        bottom -= kTextLine;
    // In a frame too small for its labels the edges would cross; this makes the rectangle empty
    // instead, and OnDraw then skips the plot.
    return QZPRect(left, top, std::max(left, right), std::max(top, bottom));
}

// Rounds the extremes outward to whole steps. Values from -30 to 100 have a span of 130 and a step
// of 50, so the axis runs from -50 to 100.
void CQZPChartShape::GetValueAxis(double& dLow, double& dHigh, double& dStep) const
{
    // Starting both at 0 keeps 0 on the axis, which DrawBars needs for its baseline.
    double lo = 0, hi = 0;
    for (int c = 0; c < m_data.GetColCount(); ++c)
        for (int r = 0; r < m_data.GetRowCount(); ++r) {
            const double v = m_data.GetData(c, r);
            // One NaN or infinite cell would otherwise spoil the scale for the whole chart.
            if (std::isfinite(v)) {
                lo = std::min(lo, v);
                hi = std::max(hi, v);
            }
        }
    // Happens only when no finite value differs from 0; the axis becomes 0 to 1, so ValueY does
    // not divide by zero.
    if (hi == lo)
        hi = lo + 1;
    dStep = NiceStep(hi - lo);
    dLow = std::floor(lo / dStep) * dStep;
    dHigh = std::ceil(hi / dStep) * dStep;
}

// Maps the axis linearly onto the plot, the low end at the bottom. The axis is worked out from the
// table at each call, so no stored scale has to follow changes to the data.
int CQZPChartShape::ValueY(const QZPRect& plot, double dValue) const
{
    double lo = 0, hi = 1, step = 1;
    GetValueAxis(lo, hi, step);
    // A value that is not finite is placed at the low end of the axis.
    const double v = std::isfinite(dValue) ? std::clamp(dValue, lo, hi) : lo;
    return int(std::lround(plot.bottom - (v - lo) / (hi - lo) * plot.Height()));
}

void CQZPChartShape::OnDraw(CDC* pDC)
{
    // Hides the composite's inner shapes as well, as their drawing comes last in this method.
    if (!m_bVisible)
        return;
    QZPRect rc = m_rcPosition;
    rc.NormalizeRect();
    if (rc.Width() > 2 && rc.Height() > 2) {
        pDC->FillSolidRect(&rc, m_crFill);
        CBrush frame(m_crLine);
        pDC->FrameRect(&rc, &frame);
        // The title heights here match those GetPlotRect subtracts; if they drift apart, the
        // titles run into the plot.
        int y = rc.top + 4;
        if (!m_data.GetMainTitle().IsEmpty()) {
            DoDrawText(pDC, m_data.GetMainTitle(), QZPRect(rc.left, y, rc.right, y + kTextLine + 2),
                       DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX, m_crFont);
            y += kTextLine + 2;
        }
        if (!m_data.GetSubTitle().IsEmpty())
            DoDrawText(pDC, m_data.GetSubTitle(), QZPRect(rc.left, y, rc.right, y + kTextLine),
                       DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX, m_crFont);
        const QZPRect plot = GetPlotRect();
        // The drawing methods divide by the row and column counts and rely on this check.
        if (m_data.GetColCount() > 0 && m_data.GetRowCount() > 0 && !plot.IsRectEmpty()) {
            if (m_nChartStyle == QZP_CHART_PIE) {
                DrawPie(pDC, plot);
            } else {
                DrawValueAxis(pDC, plot);
                if (m_nChartStyle == QZP_CHART_LINE)
                    DrawLines(pDC, plot);
                else
                    DrawBars(pDC, plot);
            }
            DrawLegend(pDC, rc);
        }
    }
    // Outside the size check, so the inner shapes are drawn even when the frame is too small for a
    // chart.
    CQZCompositeShape::OnDraw(pDC);
}

void CQZPChartShape::DrawValueAxis(CDC* pDC, const QZPRect& plot)
{
    double lo = 0, hi = 1, step = 1;
    GetValueAxis(lo, hi, step);
    CPen grid(PS_DOT, 1, RGB(190, 190, 190));
    CPen axis(PS_SOLID, 1, m_crLine);
    // The previous pen is kept and selected again before grid and axis are destroyed, since a GDI
    // pen must not be deleted while a DC holds it.
    CPen* old = pDC->SelectObject(&grid);
    // Each value is computed from i, so rounding errors do not add up. The half step of slack
    // keeps the top line when the sum lands just above hi, and the cap bounds the loop.
    for (int i = 0; i <= 1000 && lo + i * step <= hi + step / 2; ++i) {
        const double v = lo + i * step;
        const int y = ValueY(plot, v);
        pDC->MoveTo(plot.left, y);
        pDC->LineTo(plot.right, y);
        DoDrawText(pDC, Number(v), QZPRect(plot.left - kValueLabelWidth, y - 8, plot.left - 4, y + 8),
                   DT_RIGHT | DT_VCENTER | DT_SINGLELINE, m_crFont);
    }
    pDC->SelectObject(&axis);
    pDC->MoveTo(plot.left, plot.top);
    pDC->LineTo(plot.left, plot.bottom);
    pDC->LineTo(plot.right, plot.bottom);
    pDC->SelectObject(old);
    // The categories under their groups, then the axis titles
    const int rows = m_data.GetRowCount();
    for (int r = 0; r < rows; ++r) {
        CString text = m_data.GetRowText(r);
        if (text.IsEmpty())
            text.Format("%d", r + 1);
        // Both edges use the same formula, so neighbouring categories meet without gaps: 238
        // pixels over 3 rows split at 79 and 158. The product is 64-bit because width times row
        // can exceed 32 bits.
        const int x0 = plot.left + int((long long)plot.Width() * r / rows);
        const int x1 = plot.left + int((long long)plot.Width() * (r + 1) / rows);
        DoDrawText(pDC, text, QZPRect(x0, plot.bottom + 2, x1, plot.bottom + 2 + kTextLine),
                   DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX, m_crFont);
    }
    if (!m_data.GetXAxisTitle().IsEmpty())
        DoDrawText(pDC, m_data.GetXAxisTitle(),
                   QZPRect(plot.left, plot.bottom + 2 + kTextLine, plot.right, plot.bottom + 2 + 2 * kTextLine),
                   DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX, m_crFont);
    if (!m_data.GetYAxisTitle().IsEmpty())
        DoDrawText(pDC, m_data.GetYAxisTitle(),
                   QZPRect(plot.left - kValueLabelWidth - kTextLine, plot.top - kTextLine, plot.left, plot.top),
                   DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX, m_crFont);
}

void CQZPChartShape::DrawBars(CDC* pDC, const QZPRect& plot)
{
    const int rows = m_data.GetRowCount(), cols = m_data.GetColCount();
    const int zero = ValueY(plot, 0.0);
    for (int r = 0; r < rows; ++r) {
        // Bars fill the middle 80% of a group. With 200 pixels, 2 rows and 2 columns a group is
        // 100 wide, and its bars cover 10 to 50 and 50 to 90.
        const double group = double(plot.Width()) / rows;
        const double bar = group * 0.8 / cols;
        const double start = plot.left + group * r + group * 0.1;
        for (int c = 0; c < cols; ++c) {
            // At least one pixel wide, so crowded bars do not vanish.
            const int x0 = int(std::lround(start + bar * c)), x1 = std::max(x0 + 1, int(std::lround(start + bar * (c + 1))));
            const int y = ValueY(plot, m_data.GetData(c, r));
            // Negative values hang below the zero line, so the two y values are sorted to keep the
            // box upright.
            const QZPRect box(x0, std::min(y, zero), x1, std::max(y, zero));
            pDC->FillSolidRect(&box, SeriesColor(c));
        }
    }
}

void CQZPChartShape::DrawLines(CDC* pDC, const QZPRect& plot)
{
    const int rows = m_data.GetRowCount(), cols = m_data.GetColCount();
    std::vector<POINT> pts(static_cast<size_t>(rows));
    for (int c = 0; c < cols; ++c) {
        // The half row puts each point in the middle of its category, above the text DrawValueAxis
        // centres there.
        for (int r = 0; r < rows; ++r)
            pts[size_t(r)] = POINT{LONG(plot.left + std::lround(plot.Width() * (r + 0.5) / rows)),
                                   LONG(ValueY(plot, m_data.GetData(c, r)))};
        CPen pen(PS_SOLID, 2, SeriesColor(c));
        CPen* old = pDC->SelectObject(&pen);
        // A single row has no line to draw; its dots below still show the values.
        if (rows > 1)
            pDC->Polyline(pts.data(), rows);
        pDC->SelectObject(old);
        for (const POINT& p : pts)
            pDC->FillSolidRect(p.x - 2, p.y - 2, 5, 5, SeriesColor(c));
    }
}

void CQZPChartShape::DrawPie(CDC* pDC, const QZPRect& plot)
{
    // The first row across the columns, or with a single column the first column down the rows
    const bool byRows = m_data.GetColCount() == 1;
    const int n = byRows ? m_data.GetRowCount() : m_data.GetColCount();
    auto value = [&](int i) {
        const double v = byRows ? m_data.GetData(0, i) : m_data.GetData(i, 0);
        return std::isfinite(v) && v > 0 ? v : 0.0;
    };
    double total = 0;
    for (int i = 0; i < n; ++i)
        total += value(i);
    // Nothing positive means no shares, and the sweep below would divide by zero.
    if (!(total > 0))
        return;
    const double cx = (plot.left + plot.right) / 2.0, cy = (plot.top + plot.bottom) / 2.0, rad = plot.Width() / 2.0;
    CPen edge(PS_SOLID, 1, RGB(255, 255, 255));
    CPen* oldPen = pDC->SelectObject(&edge);
    double from = -M_PI / 2;  // from the top, clockwise
    for (int i = 0; i < n; ++i) {
        const double sweep = 2 * M_PI * value(i) / total;
        // An empty share draws nothing but still uses up its index, so colours stay matched to the
        // legend.
        if (sweep <= 0)
            continue;
        std::vector<POINT> pts{POINT{LONG(std::lround(cx)), LONG(std::lround(cy))}};
        // One chord for about every two degrees, and at least two, so a thin slice still has an
        // arc.
        const int steps = std::max(2, int(sweep / (M_PI / 90)));
        for (int k = 0; k <= steps; ++k) {
            const double a = from + sweep * k / steps;
            pts.push_back(POINT{LONG(std::lround(cx + rad * std::cos(a))), LONG(std::lround(cy + rad * std::sin(a)))});
        }
        CBrush brush(SeriesColor(i));
        CBrush* oldBrush = pDC->SelectObject(&brush);
        pDC->Polygon(pts.data(), int(pts.size()));
        pDC->SelectObject(oldBrush);
        from += sweep;
    }
    pDC->SelectObject(oldPen);
}

void CQZPChartShape::DrawLegend(CDC* pDC, const QZPRect& rc)
{
    // The same choice of rows or columns as DrawPie makes, so each entry names the slice of its
    // colour.
    const bool rows = m_nChartStyle == QZP_CHART_PIE && m_data.GetColCount() == 1;
    const int n = rows ? m_data.GetRowCount() : m_data.GetColCount();
    // Repeats the strip width from GetPlotRect: in a frame 400 wide the plot ends at 282 and the
    // legend starts at 294.
    const int left = rc.right - std::min(rc.Width() / 3, 110) + 4;
    int y = GetPlotRect().top;
    // Entries that would not fit above the bottom edge are left out.
    for (int i = 0; i < n && y + kTextLine <= rc.bottom - 4; ++i, y += kTextLine) {
        CString text = rows ? m_data.GetRowText(i) : m_data.GetColText(i);
        if (text.IsEmpty())
            text.Format("%d", i + 1);
        pDC->FillSolidRect(left, y + 4, 10, 8, SeriesColor(i));
        DoDrawText(pDC, text, QZPRect(left + 14, y, rc.right - 4, y + kTextLine),
                   DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX, m_crFont);
    }
}
