// The pie chart: its segments, clamping, pieces, legend and animation steps.
#include "charts/HMIPieChart.h"

#include "charts/HMISegmentChart.h"
#include "platform/gdiplus/CDC.h"

#include <QLoggingCategory>

#include <algorithm>
#include <cmath>

namespace {
Q_LOGGING_CATEGORY(lcPie, "quillmark.charts")
constexpr double kTwoPi = 2 * M_PI;
} // namespace

// The font object is created once and owned until the destructor; SetSize only builds a new font
// into it. ResetSweepStart reads position and size, which the initialiser list has already set.
CHMIPieChart::CHMIPieChart(int x, int y, int w, int h) : m_szChart(w, h), m_ptPos(x, y)
{
    m_pLegendFont = new CFont;
    CreateChartFont(*m_pLegendFont, "Arial", int(0.075 * h));
    ResetSweepStart();
}

CHMIPieChart::~CHMIPieChart()
{
    Clear();
    delete m_pLegendFont;
}

void CHMIPieChart::SetSize(int w, int h)
{
    m_szChart = CSize(w, h);
    CreateChartFont(*m_pLegendFont, "Times New Roman", int(0.08 * h), int(0.035 * w));
}

// Three o'clock on the ellipse: (200, 50) for a 200 x 100 pie at 0,0.
void CHMIPieChart::ResetSweepStart()
{
    m_ptSweepStart = CPoint(m_ptPos.x + m_szChart.cx, m_ptPos.y + m_szChart.cy / 2);
}

void CHMIPieChart::Recount()
{
    m_nTotal = 0;
    for (const HMIPieSegment& s : m_segments)
        m_nTotal += s.nPercent;
}

BOOL CHMIPieChart::AddPieSegment(int percent, COLORREF colour, const CString& label)
{
    Recount();
    // With 80 already taken, a request for 30 becomes 20. A negative request becomes 0 and is
    // refused, as is any request once the total is 100.
    const int p = std::min(std::clamp(percent, 0, 100), 100 - m_nTotal);
    if (p <= 0)
        return FALSE;
    m_nTotal += p;
    m_segments.push_back({int(m_segments.size()) + 1, p, colour, label});
    return TRUE;
}

BOOL CHMIPieChart::RemovePieSegment(int index)
{
    if (index < 1 || index > GetSegmentCount()) {
        qCWarning(lcPie, "Index is out of bounds...");
        return FALSE;
    }
    m_segments.erase(m_segments.begin() + (index - 1));
    // Indexes stay 1 to count without gaps, so an index a caller has kept goes stale: after
    // segment 2 is removed, the former 3 answers to 2.
    for (size_t i = 0; i < m_segments.size(); ++i)
        m_segments[i].nIndex = int(i) + 1;
    Recount();
    return TRUE;
}

// Refuses 0 and below, unlike SetPieShare, which does the rest. A percentage that is too large is
// cut down, not refused.
BOOL CHMIPieChart::SetPieSegment(int index, int percent, const CString& label)
{
    if (index < 1 || index > GetSegmentCount()) {
        qCWarning(lcPie, "Index is out of bounds...");
        return FALSE;
    }
    if (percent <= 0) {
        qCWarning(lcPie, "Percent is not valid...");
        return FALSE;
    }
    return SetPieShare(index, percent, label);
}

BOOL CHMIPieChart::SetPieShare(int index, int percent, const CString& label)
{
    if (index < 1 || index > GetSegmentCount())
        return FALSE;
    HMIPieSegment& s = m_segments[size_t(index - 1)];
    // What the other segments leave: a pie never covers more than the whole circle
    const int others = m_nTotal - s.nPercent;
    // With shares of 50, 30 and 20, setting the second to 60 finds 70 taken by the others and
    // stores 30. The inner max keeps the upper limit from falling below 0, which std::clamp does
    // not allow.
    s.nPercent = std::clamp(percent, 0, std::max(0, 100 - others));
    s.strLabel = label;
    Recount();
    // The end points have moved, so a running animation starts again from the beginning.
    m_nProgress = 0;
    ResetSweepStart();
    if (m_bAnimation) {
        if (m_nAnimationType == 10) {
            m_dSweepAngle = 0;
            m_nSwept = 0;
        } else if (m_nAnimationType == 11) {
            m_nFadingSegment = 0;
        }
    }
    return TRUE;
}

void CHMIPieChart::Clear()
{
    m_segments.clear();
    m_nTotal = 0;
}

CString CHMIPieChart::LegendText(const HMIPieSegment& s)
{
    CString text;
    // The percent sign goes in as an argument, so the format string needs no escaped one.
    text.Format("(%d%s)  %s", s.nPercent, "%", s.strLabel.GetString());
    return text;
}

// Point on the ellipse for an angle in radians, counter-clockwise from three o'clock. The sine is
// subtracted because y grows downwards: a quarter turn on a 200 x 100 pie at 0,0 gives (100, 0).
// Offsets are truncated towards the centre.
CPoint CHMIPieChart::EndPoint(double angle) const
{
    const int hw = m_szChart.cx / 2, hh = m_szChart.cy / 2;
    angle = std::clamp(angle, 0.0, kTwoPi);
    return CPoint(m_ptPos.x + hw + int(std::cos(angle) * hw), m_ptPos.y + hh - int(std::sin(angle) * hh));
}

// Like EndPoint, but with unrounded half sizes and rounding to the nearest pixel, for the sweep.
// On a pie 101 wide at x 0, angle 0 gives x 101 here and 100 there.
CPoint CHMIPieChart::RoundedPoint(double angle) const
{
    const double hw = m_szChart.cx / 2.0, hh = m_szChart.cy / 2.0;
    return CPoint(m_ptPos.x + int(std::cos(angle) * hw + hw + 0.5), m_ptPos.y + int(hh - std::sin(angle) * hh + 0.5));
}

// GDI draws the slice counter-clockwise from the first point to the second, so the order of the
// two matters. On a 10 x 10 pie the ends for 1% and 2% both fall on the same pixel, and a second
// slice of 1% is left out.
void CHMIPieChart::DrawPiece(CDC* pDC, const HMIPieSegment& s, CPoint from, CPoint to)
{
    // Coinciding ends make GDI draw the whole ellipse: only a full circle may do that
    if (s.nPercent <= 0 || (from == to && s.nPercent < 100))
        return;
    CBrush brush(s.crColor);
    CBrush* old = pDC->SelectObject(&brush);
    pDC->Pie(m_ptPos.x, m_ptPos.y, m_ptPos.x + m_szChart.cx, m_ptPos.y + m_szChart.cy, from.x, from.y, to.x, to.y);
    pDC->SelectObject(old);
}

void CHMIPieChart::Draw(CDC* pDC)
{
    CPoint p0(m_ptPos.x + m_szChart.cx, m_ptPos.y + m_szChart.cy / 2);
    int c = 0;
    if (!m_bAnimation || (m_nAnimationType != 10 && m_nAnimationType != 11)) {
        for (const HMIPieSegment& s : m_segments) {
            // Percentages are summed before they are turned into an angle, so rounding does not
            // add up, and each slice starts exactly where the previous one ended. If the total is
            // below 100, the rest of the circle stays open.
            c += s.nPercent;
            const CPoint p1 = EndPoint(c / 100.0 * kTwoPi);
            DrawPiece(pDC, s, p0, p1);
            p0 = p1;
        }
        return;
    }
    if (m_nAnimationType == 10) {
        // Draw rebuilds m_nSwept on each pass, and StepAnimation reads it afterwards.
        m_nSwept = 0;
        m_ptSweepStart = RoundedPoint(0);
        for (const HMIPieSegment& s : m_segments) {
            // The progress at which this segment is complete, as a share of the total. Two
            // segments of 25 finish at 50 and 100, so at progress 60 the first is whole and the
            // second reaches the sweep angle of 108 degrees. The zero test avoids dividing by an
            // empty total.
            const int share = m_nTotal > 0 ? int(double(m_nSwept + s.nPercent) / m_nTotal * 100 + 0.5) : 0;
            if (m_nProgress < share) {
                DrawPiece(pDC, s, m_ptSweepStart, RoundedPoint(m_dSweepAngle));
                return;
            }
            m_nSwept += s.nPercent;
            const CPoint end = RoundedPoint(m_nSwept / 100.0 * kTwoPi);
            DrawPiece(pDC, s, m_ptSweepStart, end);
            m_ptSweepStart = end;
        }
        return;
    }
    // Type 11: the segments before the fading one whole, the fading one blended in
    for (int i = 0; i < GetSegmentCount() && i <= m_nFadingSegment; ++i) {
        const HMIPieSegment& s = m_segments[size_t(i)];
        const CPoint p1 = EndPoint((c + s.nPercent) / 100.0 * kTwoPi);
        if (i < m_nFadingSegment) {
            DrawPiece(pDC, s, p0, p1);
        } else {
            // The slice is drawn into the context that BlendFading passes in, not directly into
            // pDC; m_nProgress sets how far the blend has come.
            BlendFading(pDC, m_szWindow, CRect(m_ptPos, m_szChart), m_nProgress,
                        [&](CDC* pFirst) { DrawPiece(pFirst, s, p0, p1); });
        }
        c += s.nPercent;
        p0 = p1;
    }
}

void CHMIPieChart::DrawLegend(CDC* pDC)
{
    const int X = m_ptPos.x, Y = m_ptPos.y, w = m_szChart.cx, h = m_szChart.cy;
    const int count = GetSegmentCount();
    CFont* oldFont = pDC->SelectObject(m_pLegendFont);
    const int cy = pDC->GetTextExtent(CString("ABCDEFGHIJKLMNOPQRSTUVWXYZ")).cy;
    // Centres the rows on the pie's height: three rows of 16 beside a pie 200 high start at 76,
    // and the box ends at 132. With more rows than fit, the value turns negative and the box
    // reaches above the pie.
    const int a = (h - count * cy) / 2;
    {
        CBrush back(m_crLegendBack);
        CBrush* oldBrush = pDC->SelectObject(&back);
        pDC->Rectangle(int(1.1 * w) + X, Y + a, int(1.75 * w) + X, int((count + 0.5) * cy + a) + Y);
        // The old brush goes back before this block ends and destroys the new one.
        pDC->SelectObject(oldBrush);
    }
    const int lx = int(1.15 * w) + X;
    int ly = int(0.014 * h) + Y + a;
    const COLORREF oldColor = pDC->SetTextColor(m_crLegendText);
    for (const HMIPieSegment& s : m_segments) {
        CBrush box(s.crColor);
        const CRect rc(lx, ly + int(0.05 * h) / 2, lx + int(0.1 * w), ly + int(0.075 * h));
        pDC->FillRect(&rc, &box);
        const CString text = LegendText(s);
        const int oldMode = pDC->SetBkMode(TRANSPARENT);
        pDC->TextOut(lx + int(0.1 * w) + int(0.01 * w), ly, text);
        pDC->SetBkMode(oldMode);
        // Moves down by the height of the text just drawn, so this must come while the legend font
        // is still selected.
        ly += pDC->GetTextExtent(text).cy;
    }
    pDC->SetTextColor(oldColor);
    pDC->SelectObject(oldFont);
}

void CHMIPieChart::SetAnimation(BOOL on, int type)
{
    m_bAnimation = on;
    m_nAnimationType = type;
    m_nProgress = 0;
    ResetSweepStart();
    if (on) {
        if (type == 10) {
            m_dSweepAngle = 0;
            m_nSwept = 0;
        } else if (type == 11) {
            m_nFadingSegment = 0;
        }
    }
}

void CHMIPieChart::StepAnimation()
{
    if (!m_bAnimation)
        return;
    if (m_nAnimationType == 10) {
        const double full = m_nTotal / 100.0 * kTwoPi;
        // The swept sum can exceed the total when segments were removed since the last Draw; the
        // sweep then restarts. Otherwise progress runs from 1 to 101, and the reset and the first
        // new step happen in the same call.
        if (m_nTotal < m_nSwept || m_nProgress >= 101) {
            m_nSwept = 0;
            m_nProgress = 0;
            ResetSweepStart();
        }
        ++m_nProgress;
        // The angle grows evenly to the pie's own total: with a total of 50, progress 40 gives 72
        // of 180 degrees.
        m_dSweepAngle = m_nProgress * full / 100;
    } else if (m_nAnimationType == 11) {
        // Each segment fades in over 50 calls of 2 units. After the last one the first fades in
        // again, and on an empty pie the index stays 0.
        if (m_nProgress >= 100) {
            m_nProgress = 0;
            if (++m_nFadingSegment >= GetSegmentCount()) {
                m_nFadingSegment = 0;
                ResetSweepStart();
            }
        }
        m_nProgress += 2;
    }
}
