// The bar chart: its layout, bars and animation steps.
#include "charts/HMIBarChart.h"

#include "platform/gdiplus/CDC.h"

#include <algorithm>

// Draws a bar chart of segments by series at m_ptPos and advances its animation. Draw paints the
// axes and calls DrawBars for the whole and growing bars; for the fading types it has BlendFading
// call DrawBars again for the bars now fading in. BarShare and IsFading read the animation state
// to decide what each pass shows. SetAnimation resets that state and StepAnimation moves it on, so
// a caller steps and then draws.
CHMIBarChart::CHMIBarChart(int x, int y, int w, int h) : CHMISegmentChart(x, y, w, h)
{
    MakeAxisFont(int(0.1 * h));
    MakeLegendFont("Arial", int(0.075 * h), 0);
}

CHMIBarChart::~CHMIBarChart() = default;

// Both fonts follow the height and are made again here: a height of 200 asks for 16 and 20.
void CHMIBarChart::SetSize(int w, int h)
{
    m_szChart = CSize(w, h);
    MakeLegendFont("Arial", int(0.08 * h), 0);
    MakeAxisFont(int(0.1 * h));
}

void CHMIBarChart::Draw(CDC* pDC)
{
    const int X = m_ptPos.x, Y = m_ptPos.y, w = m_szChart.cx, h = m_szChart.cy;
    const int x0 = int(0.15 * w) + X, y0 = int(0.95 * h) + Y;
    DrawAxes(pDC, x0, y0);
    if (GetSegmentCount() < 1 || GetSeriesCount() < 1) {
        pDC->SetTextAlign(TA_LEFT);
        pDC->SetBkMode(OPAQUE);
        return;
    }
    const bool fading = m_bAnimation && (m_nAnimationType == 25 || m_nAnimationType == 26);
    // With any other animation type only the axes appear.
    const bool known = !m_bAnimation || (m_nAnimationType >= 20 && m_nAnimationType <= 22) || fading;
    if (known) {
        DrawBars(pDC, x0, y0, false);
        if (fading) {
            // The callback repeats the same layout with fadingOnly set, so the fading bars land in
            // the places the first pass left empty.
            BlendFading(pDC, m_szWindow, CRect(X, Y, X + w, Y + h), m_nProgress,
                        [&](CDC* pFirst) { DrawBars(pFirst, x0, y0, true); });
        }
    }
    pDC->SetTextAlign(TA_LEFT);
    pDC->SetBkMode(OPAQUE);
}

bool CHMIBarChart::IsFading(int segment, int series) const
{
    return (m_nAnimationType == 25 && segment == m_nFadingSegment) ||
           (m_nAnimationType == 26 && series == m_nFadingSeries);
}

// Gives the part of a bar's height to draw, or -1 for no bar. In type 21 at progress 40 with
// m_nGrowingSegment 2, segments 0 and 1 are whole, 2 has 0.4 and later ones are absent. Types 25
// and 26 give -1 for the fading bars too, which belong to the other pass.
double CHMIBarChart::BarShare(int segment, int series) const
{
    if (!m_bAnimation)
        return 1;
    const double p = m_nProgress / 100.0;
    switch (m_nAnimationType) {
    case 20: return p;
    case 21: return segment < m_nGrowingSegment ? 1 : segment == m_nGrowingSegment ? p : -1;
    case 22: return series < m_nGrowingSeries ? 1 : series == m_nGrowingSeries ? p : -1;
    case 25: return segment < m_nFadingSegment ? 1 : -1;
    case 26: return series < m_nFadingSeries ? 1 : -1;
    default: return -1;
    }
}

// Segments and series are counted from 0 here, as the animation counters count them.
void CHMIBarChart::DrawBars(CDC* pDC, int x0, int y0, bool fadingOnly)
{
    const int w = m_szChart.cx, h = m_szChart.cy;
    const int n = GetSegmentCount(), m = GetSeriesCount();
    const int gw = int(0.6 * w);
    const int A = int(gw / (4.0 * n));
    const int B = int(A / 8.0 + 0.5);
    const int C = int(double(gw) / (n == 1 ? 2 : n) * 0.38 + 0.5);
    const int I = int(double(gw - (n - 1) * A + (m - 1) * n * B) / n);
    const int L = int(double(I - (m - 1) * B) / m);
    const bool fadeKind = m_bAnimation && (m_nAnimationType == 25 || m_nAnimationType == 26);
    int bx = (n == 1 && !fadeKind) ? x0 + 2 * B : x0 + 4 * B;
    const int yb = y0 - int(0.01 * h);
    const int M = GetScaleMax();
    if (!fadingOnly)
        DrawScale(pDC, x0, yb, M);
    const auto& segments = GetSegments();
    const auto& series = GetSeries();
    for (int k = 0; k < n; ++k) {
        // A segment that grows or fades one after another shows its label once it has begun
        const bool segShown = !m_bAnimation || (m_nAnimationType == 21 ? k <= m_nGrowingSegment
                                                : m_nAnimationType == 25 ? k <= m_nFadingSegment
                                                                         : true);
        if (!fadingOnly && segShown)
            DrawSegmentLabel(pDC, segments[size_t(k)].strLabel, bx + (m * B + I) / 2, y0, C);
        for (int j = 0; j < m; ++j) {
            const HMIChartSeries& s = series[size_t(j)];
            const int H = ScaledHeight(GetValue(segments[size_t(k)].nIndex, s.nIndex), M, 0.8 * h);
            const double share = fadingOnly ? (IsFading(k, j) ? 1.0 : -1.0) : BarShare(k, j);
            if (share >= 0) {
                const int hh = share >= 1 ? H : int(share * H);
                CBrush brush(s.crColor);
                CBrush* old = pDC->SelectObject(&brush);
                pDC->Rectangle(bx, yb - hh, bx + L, yb);
                pDC->SelectObject(old);
            }
            // bx moves on even when no bar was drawn, so each bar keeps its place in both passes.
            // The last bar adds no gap B, as A follows.
            bx += j + 1 < m ? L + B : L;
        }
        bx += A;
    }
}

// Progress and pause start afresh, but only the counter used by the chosen type goes back to 0.
void CHMIBarChart::SetAnimation(BOOL on, int type)
{
    m_bAnimation = on;
    m_nAnimationType = type;
    m_nProgress = 0;
    m_nPauseCount = 0;
    m_bPaused = FALSE;
    if (on) {
        if (type == 20 || type == 21)
            m_nGrowingSegment = 0;
        else if (type == 22)
            m_nGrowingSeries = 0;
        else if (type == 25)
            m_nFadingSegment = 0;
        else if (type == 26)
            m_nFadingSeries = 0;
    }
}

void CHMIBarChart::StepAnimation()
{
    if (!m_bAnimation)
        return;
    // One after another over a count: the next one once this one is whole, a pause of 21 steps
    // after the last, then from the start again
    auto oneAfterAnother = [this](int& growing, int count) {
        // Progress rises by 2, so one item takes 50 steps. Once growing equals count, BarShare
        // gives 1 for all items, and the chart stands whole during the pause.
        if (m_nProgress >= 100) {
            if (m_bPaused) {
                if (++m_nPauseCount > 20) {
                    m_nPauseCount = 0;
                    m_bPaused = FALSE;
                    growing = 0;
                    m_nProgress = 0;
                }
            } else if (++growing >= count) {
                m_bPaused = TRUE;
                ++m_nPauseCount;
            } else {
                m_nProgress = 0;
            }
        }
        if (!m_bPaused)
            m_nProgress += 2;
    };
    auto fadeIn = [this](int& fading, int count) {
        if (m_nProgress >= 100) {
            // Fading has no pause: after the last item the index wraps to 0 in the same step.
            if (++fading >= count)
                fading = 0;
            m_nProgress = 0;
        }
        m_nProgress += 2;
    };
    switch (m_nAnimationType) {
    case 20:
        if (m_nProgress >= 100) {
            // Type 20 grows by 1 a step and holds at 100 for 21 steps; the next one starts again
            // and leaves progress at 1.
            if (m_nPauseCount <= 20) {
                m_bPaused = TRUE;
                ++m_nPauseCount;
            } else {
                m_nProgress = 0;
                m_nPauseCount = 0;
                m_bPaused = FALSE;
            }
        }
        if (!m_bPaused)
            ++m_nProgress;
        break;
    case 21: oneAfterAnother(m_nGrowingSegment, GetSegmentCount()); break;
    case 22: oneAfterAnother(m_nGrowingSeries, GetSeriesCount()); break;
    case 25: fadeIn(m_nFadingSegment, GetSegmentCount()); break;
    case 26: fadeIn(m_nFadingSeries, GetSeriesCount()); break;
    default: break;
    }
}
