// The line graph window.
#include "database/reports/Graph.h"

#include "platform/base/COleDateTime.h"
#include "platform/base/Rand.h"
#include "platform/codepage/CodePage.h"
#include "platform/gdiplus/CDC.h"
#include "platform/win/Cursor.h"
#include "platform/win/PaintDC.h"
#include "platform/win/PrintDialog.h"

#include <QString>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <memory>

namespace {

// Turns named lists of points into curves inside one shared frame of 0 to 1 and paints them on a
// window or a printer page. Adding or removing series runs Rescale, which rebuilds the display
// points from the points as added and stores the scale and minimum of both axes. Draw evaluates
// each curve per pixel column through ValueAt, and its tick labels undo the same scale to get back
// real values. Print lends its own sizes and colours to the layout fields, calls Draw and puts the
// fields back. The view limits and the point limit are read in Rescale, so a change to them shows
// after the next one.
std::u16string ToU16(const CString& s)
{
    std::u16string out = ToQString(s).toStdU16String();
    // A leading byte order mark would count as a character of the label and of its measured width.
    if (!out.empty() && out.front() == u'\xFEFF')
        out.erase(out.begin());
    return out;
}

CString FromU16(const std::u16string& s) { return FromQString(QString::fromStdU16String(s)); }

} // namespace

std::u16string CDateTimeLabelFormatter::Format(double value) const
{
    // The value counts days, with the time as the fraction: 1.5 is noon on 31 December 1899 and
    // gives "12.31 12:00:00".
    return ToU16(COleDateTime(value).Format("%m.%d %H:%M:%S"));
}

std::u16string CValueLabelFormatter::Format(double value) const
{
    CString s;
    s.Format("%.2f", value);
    return ToU16(s);
}

// The fonts are made here too, so OnPaint can measure with m_fontLabel from the first paint on.
CGraph::CGraph() { ResetDefaults(); }

CGraph::~CGraph() = default;

QWidget* CGraph::CreateWidget(QWidget* parent, bool topLevel) { return CWnd::CreateWidget(parent, topLevel); }

BOOL CGraph::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    if (!CWnd::Create(nullptr, "Line Sample Wnd", dwStyle, rect, pParentWnd, nID)) {
        qWarning("Failed to create CGraph");
        return FALSE;
    }
    UpdateWindow();
    return TRUE;
}

// Replaces both fonts. Neither may be selected into a device context at the time, which is why
// Print calls this before and after Draw, never during it.
void CGraph::MakeFonts(int titleHeight, int labelHeight)
{
    // A CFont holds one handle, so the old one has to go before CreateFont attaches the next.
    m_fontTitle.DeleteObject();
    m_fontLabel.DeleteObject();
    m_fontTitle.CreateFont(titleHeight, 0, 0, 0, 600, 0, 0, 0, 204, 0, 0, 4, 2, "Arial");
    m_fontLabel.CreateFont(labelHeight, 0, 0, 0, 400, 0, 0, 0, 204, 0, 0, 4, 2, "Arial");
}

// Leaves the series, the formatters and m_dXStep as they are, and neither rescales nor repaints.
void CGraph::ResetDefaults()
{
    m_crBack = 0;
    m_crAxis = RGB(0, 255, 0);
    m_dLeftMargin = 50;
    m_dRightMargin = 60;
    m_dTopMargin = 10;
    m_dBottomMargin = 30;
    m_dAxisWidth = 2;
    m_dYStep = 30;
    m_crText = RGB(0, 255, 0);
    m_dLabelGap = 5;
    m_nXLabelOffset = 6;
    m_crGrid = RGB(0, 128, 0);
    m_dGridWidth = 1;
    m_bGrid = 1;
    // All four limits at zero mean no view window: Rescale then takes each point of each series.
    m_dViewXFrom = m_dViewXTo = m_dViewYFrom = m_dViewYTo = 0;
    m_nLineMode = LineModePolynomial;
    m_palette.clear();
    // The three low bits of i switch red, green and blue on: 1 is red, 2 green, 3 yellow, 7 white.
    // Counting starts at 1 because 0 would be black, the same as the default background.
    for (int i = 1; i <= 7; ++i)
        m_palette.push_back(RGB(i & 1 ? 255 : 0, i & 2 ? 255 : 0, i & 4 ? 255 : 0));
    m_dXScale = m_dYScale = 1;
    m_dXMin = m_dYMin = 0;
    m_nMaxPoints = kMaxPoints;
    MakeFonts(20, 15);
}

void CGraph::RepaintNow()
{
    // Series may be added before the window exists; they are scaled then and appear with the first
    // paint.
    if (GetSafeHwnd()) {
        Invalidate(TRUE);
        UpdateWindow();
    }
}

// order is the degree of the polynomial, stored as the number of points it runs through: order 1
// gives 2 points, order 3 gives 4. The number is kept in a BYTE, so order has to stay below 255.
void CGraph::AddSeries(const std::u16string& name, const std::vector<CGraphPoint>& points, int order)
{
    CWaitCursor wait;
    CGraphSeries s;
    const size_t n = m_series.size();
    // The colour follows from the position in the list, so after RemoveAllSeries the palette
    // starts again at its first entry. Past the palette each channel is random from 128 to 254,
    // which keeps the colour bright on the dark background.
    if (n < m_palette.size())
        s.m_color = m_palette[n];
    else
        s.m_color = RGB(128 + crt_rand() % 127, 128 + crt_rand() % 127, 128 + crt_rand() % 127);
    s.m_strName = name;
    s.m_points = points;
    s.m_dLineWidth = 2;
    s.m_nOrder = BYTE(order + 1);
    m_series.push_back(std::move(s));
    // A new curve can widen the frame that all curves share, so the others have to be scaled again
    // as well.
    Rescale();
    RepaintNow();
}

void CGraph::RemoveAllSeries()
{
    m_series.clear();
    Rescale();
    RepaintNow();
}

// Needs points sorted by x, since a bucket is a range of indexes. A list that is thinned comes
// back with exactly n points, still in x order; a list of n points or fewer, or an n below 3,
// comes back unchanged.
std::vector<CGraphPoint> CGraph::Thin(const std::vector<CGraphPoint>& pts, int n)
{
    if (n < 3 || int(pts.size()) <= n)
        return pts;
    // Largest-triangle buckets: the first and the last point, and from each of n - 2 buckets
    // between them the point that makes the largest triangle with the point kept before and
    // the mean of the next bucket, so a peak or a trough of a bucket is what it keeps
    std::vector<CGraphPoint> out;
    out.reserve(size_t(n));
    out.push_back(pts.front());
    // Points per bucket, above 1 because there are more points than n, so no bucket is empty. With
    // 38 points and n = 20 it is 36 / 18 = 2: the first bucket holds indexes 1 and 2, the last 35
    // and 36, and the ends 0 and 37 are kept apart.
    const double every = double(pts.size() - 2) / (n - 2);
    size_t a = 0;
    for (int i = 0; i < n - 2; ++i) {
        size_t from = size_t(std::floor(i * every)) + 1;
        size_t to = std::min(size_t(std::floor((i + 1) * every)) + 1, pts.size() - 1);
        // For the last bucket this range shrinks to the final point, which then serves as the mean
        // itself.
        size_t nextFrom = to, nextTo = std::min(size_t(std::floor((i + 2) * every)) + 1, pts.size());
        double mx = 0, my = 0;
        for (size_t k = nextFrom; k < nextTo; ++k) {
            mx += pts[k].x;
            my += pts[k].y;
        }
        const double cnt = double(std::max<size_t>(1, nextTo - nextFrom));
        mx /= cnt;
        my /= cnt;
        // Starting below zero lets a point with area 0 win, so a bucket of points on one straight
        // line still yields its first point.
        double best = -1;
        size_t pick = from;
        for (size_t k = from; k < to; ++k) {
            // This is twice the triangle's area; the factor is the same for all candidates and
            // does not change which one wins.
            const double area = std::fabs((pts[a].x - mx) * (pts[k].y - pts[a].y) - (pts[a].x - pts[k].x) * (my - pts[a].y));
            if (area > best) {
                best = area;
                pick = k;
            }
        }
        out.push_back(pts[pick]);
        a = pick;
    }
    out.push_back(pts.back());
    return out;
}

// Starts from m_points each time, never from earlier display points, so thinning does not add up
// over repeated calls. Extremes are gathered over all series first and applied in a second pass,
// because no point can be scaled before the whole frame is known.
void CGraph::Rescale()
{
    CWaitCursor wait;
    const bool window = m_dViewXFrom != 0 || m_dViewXTo != 0 || m_dViewYFrom != 0 || m_dViewYTo != 0;
    // With infinities as the start, the first point sets all four extremes whatever its size, and
    // a minimum still above the maximum shows that no point was found.
    double maxX = -std::numeric_limits<double>::infinity(), maxY = maxX;
    double minX = std::numeric_limits<double>::infinity(), minY = minX;
    for (CGraphSeries& s : m_series) {
        s.m_display.clear();
        for (const CGraphPoint& p : s.m_points)
            if (!window || (p.x >= m_dViewXFrom && p.x <= m_dViewXTo && p.y >= m_dViewYFrom && p.y <= m_dViewYTo))
                s.m_display.push_back(p);
        // StraightAt, PolynomialAt and Thin depend on ascending x. The stable sort keeps points of
        // equal x in the order they were added.
        std::stable_sort(s.m_display.begin(), s.m_display.end(),
                         [](const CGraphPoint& l, const CGraphPoint& r) { return l.x < r.x; });
        // The frame holds every point, the thinned-out ones too
        for (const CGraphPoint& p : s.m_display) {
            maxX = std::max(maxX, p.x);
            maxY = std::max(maxY, p.y);
            minX = std::min(minX, p.x);
            minY = std::min(minY, p.y);
        }
        if (int(s.m_display.size()) >= m_nMaxPoints)
            s.m_display = Thin(s.m_display, m_nMaxPoints);
    }
    // No point at all: the frame becomes 0 to 0, so the scales below are 1 instead of being worked
    // out from infinities.
    if (!(minX <= maxX)) {
        minX = minY = 0;
        maxX = maxY = 0;
    }
    // An x range of 10 to 30 gives a scale of 0.05, so x = 20 lands at 0.5. An axis with no extent
    // takes scale 1, which avoids a division by zero and puts all its points at 0; a constant
    // curve alone in the graph runs along the bottom axis.
    m_dXScale = maxX > minX ? 1 / (maxX - minX) : 1;
    m_dYScale = maxY > minY ? 1 / (maxY - minY) : 1;
    m_dXMin = minX;
    m_dYMin = minY;
    for (CGraphSeries& s : m_series)
        for (CGraphPoint& p : s.m_display)
            p = {(p.x - minX) * m_dXScale, (p.y - minY) * m_dYScale};
}

// Interpolates in the first segment that holds t: between (0, 0) and (0.5, 1), t = 0.25 gives 0.5.
// A segment of two equal x values gives the mean of its ends instead of dividing by zero. A t that
// no segment holds gives 0; ValueAt turns away a t outside the points before it gets here.
double CGraph::StraightAt(const std::vector<CGraphPoint>& pts, double t)
{
    for (size_t i = 0; i + 1 < pts.size(); ++i) {
        const CGraphPoint& a = pts[i];
        const CGraphPoint& b = pts[i + 1];
        if (a.x <= t && t <= b.x)
            return a.x == b.x ? (a.y + b.y) / 2 : a.y + (t - a.x) / (b.x - a.x) * (b.y - a.y);
    }
    return 0;
}

// Lagrange interpolation through a window of up to order points around t. The window moves with t,
// so a long curve does not need one polynomial of high degree. Left of the first point or right of
// the last one the nearest points are extrapolated.
double CGraph::PolynomialAt(const std::vector<CGraphPoint>& pts, int order, double t)
{
    const int n = int(pts.size());
    if (n == 0)
        return 0;
    // Index of the last point at or left of t, or -1 when t lies before all points.
    int lo = -1;
    for (int i = 0; i < n; ++i)
        if (pts[size_t(i)].x <= t)
            lo = i;
    int first, last; // the window, inclusive
    if (lo < 0) {
        first = last = 0;
    } else if (lo == n - 1) {
        first = last = lo;
    } else {
        first = lo;
        last = lo + 1;
    }
    bool left = true;
    // Grows the window by turns to the left and to the right until it has order points or holds
    // the whole list. With 10 points, order 4 and lo = 4 it goes from 4..5 to 3..5 and then 3..6.
    while (last - first + 1 < order && (first > 0 || last < n - 1)) {
        // A side that has reached its end just loses its turn. The loop condition makes sure the
        // other side can still grow, so the loop ends.
        if (left && first > 0)
            --first;
        else if (!left && last < n - 1)
            ++last;
        left = !left;
    }
    std::vector<CGraphPoint> w(pts.begin() + first, pts.begin() + last + 1);
    std::sort(w.begin(), w.end(), [](const CGraphPoint& a, const CGraphPoint& b) { return a.x < b.x; });
    double sum = 0;
    // Each point adds its y times a weight that is 1 at its own x and 0 at the others. For (0, 0)
    // and (1, 1) at t = 0.25 the sum is 0 + 1 * 0.25 = 0.25.
    for (size_t i = 0; i < w.size(); ++i) {
        double num = 1, den = 1;
        for (size_t j = 0; j < w.size(); ++j) {
            if (j == i)
                continue;
            num *= t - w[j].x;
            // Two points may share an x; their zero difference counts as 1, so the product does
            // not become zero.
            const double d = w[i].x - w[j].x;
            den *= d == 0 ? 1 : d;
        }
        // A product of many tiny differences can still underflow to 0, hence the second guard.
        sum += w[i].y * num / (den == 0 ? 1 : den);
    }
    return sum;
}

// Any mode other than LineModeStraight is treated as polynomial. NaN means "draw nothing here",
// and both callers test for it before they turn the value into a row.
double CGraph::ValueAt(const CGraphSeries& s, double t) const
{
    if (m_nLineMode == LineModeStraight) {
        // Outside its points a curve of segments has no value: drawn as 0 it would show a
        // reading that was never made
        if (s.m_display.empty() || t < s.m_display.front().x || t > s.m_display.back().x)
            return std::numeric_limits<double>::quiet_NaN();
        return StraightAt(s.m_display, t);
    }
    return PolynomialAt(s.m_display, s.m_nOrder, t);
}

// Repeats the arithmetic of Draw for an area whose corner is at 0, 0, so a change to the mapping
// there has to be made here too. With the default margins, cx = 400 and cy = 300, column 195 is t
// = 145 / 290 = 0.5, and a value of 0.25 lands in row 10 + 260 * 0.75 = 205.
int CGraph::CurveRowAt(size_t k, int x, int cx, int cy) const
{
    if (k >= m_series.size() || m_series[k].m_display.empty())
        return -1;
    const double L = m_dLeftMargin, R = m_dRightMargin, T = m_dTopMargin, B = m_dBottomMargin;
    if (x < L || x >= cx - R)
        return -1;
    const double t = (x - L) / (cx - R - L);
    const double v = ValueAt(m_series[k], t);
    if (std::isnan(v))
        return -1;
    // Rows count downwards while values grow upwards, hence 1 - v.
    const int row = int(T + (cy - T - B) * (1 - v));
    // One pixel beyond the frame is tolerated for rounding; further out the curve counts as not
    // visible.
    return row < T - 1 || row > cy - B + 1 ? -1 : row;
}

// Paints from back to front: background, grid, axes, ticks with labels, then legend and curves.
// m_dXStep and m_dYStep must be above zero, because the grid and tick loops advance by them. Each
// pen is deselected before it goes out of scope, since a GDI object must not be destroyed while a
// context uses it.
void CGraph::Draw(CDC* pDC, const CRect& rc, bool bPrinter)
{
    const double W = rc.Width(), H = rc.Height();
    const double L = m_dLeftMargin, R = m_dRightMargin, T = m_dTopMargin, B = m_dBottomMargin, w = m_dAxisWidth;
    const int ox = rc.left, oy = rc.top;
    auto P = [&](double x, double y) { return CPoint(ox + int(x), oy + int(y)); };
    pDC->FillSolidRect(&rc, m_crBack);
    if (m_bGrid || bPrinter) {
        CPen grid(PS_SOLID, std::max(1, int(m_dGridWidth)), m_crGrid);
        CPen* old = pDC->SelectObject(&grid);
        // Begins one step above the x axis and stops five axis widths below the top, which leaves
        // the arrow head clear. At the default sizes and a height of 300 the lines lie at 240, 210
        // and so on up to 30.
        for (double y = H - B - m_dYStep; y > T + 5 * w; y -= m_dYStep) {
            pDC->MoveTo(P(L, y));
            pDC->LineTo(P(W - R, y));
        }
        // The first line stands m_dYStep from the axis and the others m_dXStep apart. The tick
        // loop further down walks the same positions, so a change here belongs there too.
        for (double x = L + m_dYStep; x < W - R - 5 * w; x += m_dXStep) {
            pDC->MoveTo(P(x, H - B));
            pDC->LineTo(P(x, T));
        }
        pDC->SelectObject(old);
    }
    {
        CPen axis(PS_SOLID, std::max(1, int(w)), m_crAxis);
        CPen* old = pDC->SelectObject(&axis);
        pDC->MoveTo(P(L, T));
        pDC->LineTo(P(L, H - B));
        pDC->LineTo(P(W - R, H - B));
        // The arrow heads are two strokes each, five axis widths long and one to either side of
        // the tip.
        pDC->MoveTo(P(L - w, T + 5 * w));
        pDC->LineTo(P(L, T));
        pDC->LineTo(P(L + w, T + 5 * w));
        pDC->MoveTo(P(W - R - 5 * w, H - B - w));
        pDC->LineTo(P(W - R, H - B));
        pDC->LineTo(P(W - R - 5 * w, H - B + w));
        pDC->SelectObject(old);
    }
    CPen tick(PS_SOLID, std::max(1, int(w / 2)), m_crAxis);
    CPen* oldPen = pDC->SelectObject(&tick);
    CFont* oldFont = pDC->SelectObject(&m_fontLabel);
    pDC->SetTextColor(m_crText);
    pDC->SetBkMode(TRANSPARENT);
    // Without a series the scale is only a placeholder, so the ticks stay unlabelled.
    const bool labels = !m_series.empty();
    for (double y = H - B - m_dYStep; y > T + 5 * w; y -= m_dYStep) {
        pDC->MoveTo(P(L - 3, y));
        pDC->LineTo(P(L + 3, y));
        if (labels && m_pYFormatter) {
            // Reverses Rescale: the height as a fraction of the frame, divided by the scale, plus
            // the minimum. For values from 100 to 300 the middle of the frame gives 0.5 * 200 +
            // 100 = 200.
            const CString text = FromU16(m_pYFormatter->Format((1 - (y - T) / (H - T - B)) / m_dYScale + m_dYMin));
            const CSize sz = pDC->GetTextExtent(text);
            // The text ends m_dLabelGap left of the axis and is centred on its tick, which is why
            // it is measured first.
            pDC->TextOut(ox + int(L - m_dLabelGap) - sz.cx, oy + int(y) - sz.cy / 2, text);
        }
    }
    for (double x = L + m_dYStep; x < W - R - 5 * w; x += m_dXStep) {
        pDC->MoveTo(P(x, H - B - 3));
        pDC->LineTo(P(x, H - B + 3));
        if (labels && m_pXFormatter) {
            const CString text = FromU16(m_pXFormatter->Format(((x - L) / (W - L - R)) / m_dXScale + m_dXMin));
            const CSize sz = pDC->GetTextExtent(text);
            pDC->TextOut(ox + int(x) - sz.cx / 2, oy + int(H - B) + m_nXLabelOffset, text);
        }
    }
    // The tick pen is done with, but the label font stays selected: the legend is measured and
    // written in it.
    pDC->SelectObject(oldPen);
    // Taken from the height of the font in use, so the legend spreads out by itself when Print
    // makes the fonts larger.
    const int lineStep = int(1.5 * pDC->GetTextExtent("X").cy);
    for (size_t k = 0; k < m_series.size(); ++k) {
        const CGraphSeries& s = m_series[k];
        const double cy = T + 10 + double(k) * lineStep;
        const int g = std::max(1, int(m_dLabelGap));
        pDC->FillSolidRect(ox + int(W - R + 10), oy + int(cy) - g / 2, g, g, s.m_color);
        const CSize sz = pDC->GetTextExtent(FromU16(s.m_strName));
        pDC->TextOut(ox + int(W - R + 10) + g + g, oy + int(cy) - sz.cy / 2, FromU16(s.m_strName));
        // A curve with no points in the view keeps its legend entry and just draws no line.
        if (s.m_display.empty())
            continue;
        CPen pen(PS_SOLID, std::max(1, int(s.m_dLineWidth)), s.m_color);
        CPen* old = pDC->SelectObject(&pen);
        // Tells whether the previous column was drawn. After a gap the line starts again with
        // MoveTo, so nothing is drawn across the gap.
        bool down = false;
        for (double x = L; x < W - R; x += 1) {
            const double v = ValueAt(s, (x - L) / (W - R - L));
            const int row = std::isnan(v) ? -1 : int(T + (H - T - B) * (1 - v));
            // A polynomial can swing beyond 0 to 1 between its points; those columns are left out
            // so the curve does not run over the margins.
            if (std::isnan(v) || row < T - 1 || row > H - B + 1) {
                down = false;
                continue;
            }
            if (!down)
                pDC->MoveTo(P(x, row));
            else
                pDC->LineTo(P(x, row));
            down = true;
        }
        pDC->SelectObject(old);
    }
    pDC->SelectObject(oldFont);
}

void CGraph::OnPaint()
{
    CPaintDC dc(this);
    CRect rc;
    GetClientRect(&rc);
    dc.FillSolidRect(&rc, RGB(255, 255, 255));
    dc.Draw3dRect(&rc, RGB(0, 0, 0), RGB(255, 255, 255));
    dc.IntersectClipRect(&rc);
    CFont* old = dc.SelectObject(&m_fontLabel);
    // Room for one date label and a fifth more, so neighbouring labels do not touch. This is set
    // at each paint and replaces a value given through SetXStep; Print scales whatever the last
    // paint left here.
    m_dXStep = 1.2 * dc.GetTextExtent("00:00 00:00:00").cx;
    dc.SelectObject(old);
    Draw(&dc, rc, false);
}

// Prints on one page by scaling the layout fields in place, since Draw reads them directly.
// Between the scaling and the restoring there must be no early return, or the window would keep
// the printer's sizes and colours.
BOOL CGraph::Print()
{
    CPrintDialog dlg(FALSE, PD_ALLPAGES | PD_USEDEVMODECOPIES | PD_NOPAGENUMS | PD_HIDEPRINTTOFILE | PD_NOSELECTION |
                                PD_RETURNDC,
                     this);
    dlg.m_nMinPage = dlg.m_nMaxPage = 1;
    if (dlg.DoModal() != IDOK)
        return FALSE;
    std::unique_ptr<CDC> dc(dlg.CreatePrinterDC());
    if (!dc || dc->StartDoc("Graph2D") <= 0)
        return FALSE;
    // The document is already open here, so a page that cannot start has to abort it.
    if (dc->StartPage() <= 0) {
        dc->AbortDoc();
        return FALSE;
    }
    dc->TextOut(100, 10, "History Chart Control");
    // Moves the origin for the graph; the heading above was written from the unmoved one. The page
    // size below is 100 less, so the graph ends 50 units before the paper's edge.
    dc->SetViewportOrg(50, 50);
    CRect client;
    GetClientRect(&client);
    const CRect page(0, 0, dc->GetDeviceCaps(PHYSICALWIDTH) - dc->GetDeviceCaps(PHYSICALOFFSETX) - 100,
                     dc->GetDeviceCaps(PHYSICALHEIGHT) - dc->GetDeviceCaps(PHYSICALOFFSETY) - 100);
    // How many printer units one window pixel becomes: a page 4800 wide for a client 800 wide
    // gives 6, and the left margin of 50 becomes 300. A window without width or height falls back
    // to 1.
    const double sx = client.Width() > 0 ? double(page.Width()) / client.Width() : 1;
    const double sy = client.Height() > 0 ? double(page.Height()) / client.Height() : 1;
    // Printer colours and sizes for this drawing only
    const COLORREF back = m_crBack, text = m_crText, axis = m_crAxis, grid = m_crGrid;
    double* const scaledX[] = {&m_dXStep, &m_dLeftMargin, &m_dRightMargin, &m_dTopMargin, &m_dBottomMargin,
                               &m_dAxisWidth, &m_dLabelGap};
    double keptX[std::size(scaledX)];
    for (size_t i = 0; i < std::size(scaledX); ++i) {
        keptX[i] = *scaledX[i];
        *scaledX[i] *= sx;
    }
    const double yStep = m_dYStep;
    const int xLabelOffset = m_nXLabelOffset;
    std::vector<double> widths;
    for (CGraphSeries& s : m_series) {
        widths.push_back(s.m_dLineWidth);
        s.m_dLineWidth *= sx;
    }
    // Black on white with a grey grid, as the window's dark background would cover the whole page
    // with ink.
    m_crBack = RGB(255, 255, 255);
    m_crText = m_crAxis = 0;
    m_crGrid = RGB(100, 100, 100);
    m_nXLabelOffset = int(m_nXLabelOffset * sx);
    m_dYStep *= sy;
    // The fonts grow as the margins and steps do (by the smaller factor), so the labels keep
    // their room on a page of another shape than the window
    const double sf = std::min(sx, sy);
    MakeFonts(int(20 * sf), int(15 * sf));
    Draw(dc.get(), page, true);
    dc->EndPage();
    dc->EndDoc();
    m_crBack = back;
    m_crText = text;
    m_crAxis = axis;
    m_crGrid = grid;
    for (size_t i = 0; i < std::size(scaledX); ++i)
        *scaledX[i] = keptX[i];
    m_dYStep = yStep;
    m_nXLabelOffset = xLabelOffset;
    // Draw does not change the list of series, so the saved widths still match by index.
    for (size_t i = 0; i < m_series.size(); ++i)
        m_series[i].m_dLineWidth = widths[i];
    // The same sizes as in ResetDefaults; the two calls have to stay in step.
    MakeFonts(20, 15);
    RepaintNow();
    return TRUE;
}
