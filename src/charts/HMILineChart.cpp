// The line chart: its layout, lines and animation steps.
#include "charts/HMILineChart.h"

#include "platform/gdiplus/CDC.h"

#include <algorithm>
#include <cmath>

// Draws each series as straight pieces between the points PointOf computes from the current size,
// position and scale maximum. Two animation kinds let the lines grow: 30 all series together, 31
// one series after another. SetAnimation resets the counters, StepAnimation moves them and Draw
// turns them into whole pieces plus one partial piece. The step length comes from the segment
// count, so SetAnimation belongs after the segments are in place.
CHMILineChart::CHMILineChart(int x, int y, int w, int h) : CHMISegmentChart(x, y, w, h)
{
    MakeAxisFont(int(0.1 * h));
    MakeLegendFont("Times New Roman", int(0.075 * h), 0);
}

CHMILineChart::~CHMILineChart() = default;

// Only the fonts are rebuilt; positions are worked out from m_szChart at each call.
void CHMILineChart::SetSize(int w, int h)
{
    m_szChart = CSize(w, h);
    MakeLegendFont("Times New Roman", int(0.08 * h), int(0.035 * w));
    MakeAxisFont(int(0.1 * h));
}

// With gw 260 and four segments A is 16 and B is 2, so the groups start 8 pixels right of the
// axis. The count is raised to at least 1 to keep the division valid.
int CHMILineChart::StartX(int gw) const
{
    const int n = std::max(1, GetSegmentCount());
    const int A = int(gw / (4.0 * n));
    const int B = int(A / 8.0);
    const int x0 = int(0.15 * m_szChart.cx) + m_ptPos.x;
    return n == 1 ? x0 + 2 * B : x0 + 4 * B;
}

// For a 400 x 200 chart at 0,0 with four segments and two series, gw is 260, A 16, B 2 and I 55.
// Segment 1 then lies at x = 68 + 71 + 27 = 166, and a value of 0 at y = 186.
CPoint CHMILineChart::PointOf(int k, int value) const
{
    const int w = m_szChart.cx, h = m_szChart.cy;
    const int n = std::max(1, GetSegmentCount()), m = std::max(1, GetSeriesCount());
    const int gw = int(0.65 * w);
    const int A = int(gw / (4.0 * n));
    const int B = int(A / 8.0);
    const int I = int(double(gw - (n - 1) * A + (m - 1) * n * B) / n);
    const int N = int(0.93 * h) + m_ptPos.y;
    return CPoint(StartX(gw) + k * (I + A) + I / 2, N - ScaledHeight(value, GetScaleMax(), double(int(0.8 * h))));
}

void CHMILineChart::Draw(CDC* pDC)
{
    const int X = m_ptPos.x, Y = m_ptPos.y, w = m_szChart.cx, h = m_szChart.cy;
    const int x0 = int(0.15 * w) + X, y0 = int(0.95 * h) + Y;
    DrawAxes(pDC, x0, y0);
    const int n = GetSegmentCount(), m = GetSeriesCount();
    if (n >= 2 && m >= 1) {
        const int gw = int(0.65 * w);
        const int A = int(gw / (4.0 * n));
        const int B = int(A / 8.0);
        const int C = int(double(gw) / n * 0.38 + 0.5);
        const int I = int(double(gw - (n - 1) * A + (m - 1) * n * B) / n);
        const int s0 = StartX(gw);
        DrawScale(pDC, x0, y0 - int(0.01 * h), GetScaleMax());
        const auto& segments = GetSegments();
        for (int k = 0; k < n; ++k)
            DrawSegmentLabel(pDC, segments[size_t(k)].strLabel, s0 + k * (I + A) + (m * B + I) / 2, y0, C);
        const auto& series = GetSeries();
        for (int j = 0; j < m; ++j) {
            const HMIChartSeries& s = series[size_t(j)];
            const bool growing = m_bAnimation && (m_nAnimationType == 30 || m_nAnimationType == 31);
            if (growing && m_nAnimationType == 31 && j > m_nCurrentSeries)
                break;
            const bool partial = growing && (m_nAnimationType == 30 || j == m_nCurrentSeries);
            // Index of the last point reached by whole pieces. The limit n - 1 keeps the reads
            // below inside the segments if some were removed while the animation ran.
            const int last = partial ? std::min(n - 1, m_nReachedSegment) : n - 1;
            LOGBRUSH lb;
            lb.lbStyle = BS_SOLID;
            lb.lbColor = s.crColor;
            for (int k = 0; k < last; ++k) {
                CPen pen(PS_GEOMETRIC | PS_SOLID | PS_ENDCAP_ROUND | PS_JOIN_ROUND, 3, &lb);
                CPen* old = pDC->SelectObject(&pen);
                const CPoint a = PointOf(k, GetValue(segments[size_t(k)].nIndex, s.nIndex));
                const CPoint b = PointOf(k + 1, GetValue(segments[size_t(k + 1)].nIndex, s.nIndex));
                pDC->MoveTo(a);
                pDC->LineTo(b);
                // The pen has to leave the device context before it is destroyed at the end of
                // this pass.
                pDC->SelectObject(old);
            }
            if (partial && last < n - 1 && m_nStep > 0) {
                // The piece toward the next point, as far as the progress has come
                const CPoint a = PointOf(last, GetValue(segments[size_t(last)].nIndex, s.nIndex));
                const CPoint b = PointOf(last + 1, GetValue(segments[size_t(last + 1)].nIndex, s.nIndex));
                // Progress can run past the next point before StepAnimation counts it: with a step
                // of 25, kind 31 goes from 24 to 26 while the reached segment is still 0. 26 / 25
                // is cut to 1, so the line stops on the point.
                const double f = std::clamp(double(m_nProgress - last * m_nStep) / m_nStep, 0.0, 1.0);
                const CPoint e(a.x + int((b.x - a.x) * f), a.y + int((b.y - a.y) * f));
                CPen pen(PS_GEOMETRIC | PS_SOLID | PS_ENDCAP_ROUND | PS_JOIN_ROUND, 3, &lb);
                CPen* old = pDC->SelectObject(&pen);
                pDC->MoveTo(a);
                pDC->LineTo(e);
                pDC->SelectObject(old);
                if (size_t(j) < m_lastPoints.size())
                    m_lastPoints[size_t(j)] = e;
            }
        }
    }
    pDC->SetTextAlign(TA_LEFT);
    pDC->SetBkMode(OPAQUE);
}

void CHMILineChart::SetAnimation(BOOL on, int type)
{
    m_bAnimation = on;
    m_nAnimationType = type;
    m_nProgress = 0;
    m_nPauseCount = 0;
    m_bPaused = FALSE;
    m_nReachedSegment = 0;
    if (type == 31)
        m_nCurrentSeries = 0;
    if (on && (type == 30 || type == 31)) {
        // Progress units per segment, truncated: 25 for four segments, 33 for three. More than 100
        // segments give 0, and StepAnimation then returns at once.
        m_nStep = int(100.0 / std::max(1, GetSegmentCount()));
        const CPoint start(StartX(int(0.7 * m_szChart.cx)), int(0.93 * m_szChart.cy) + m_ptPos.y);
        m_lastPoints.assign(size_t(GetSeriesCount()), start);
    }
}

void CHMILineChart::StepAnimation()
{
    if (!m_bAnimation || (m_nAnimationType != 30 && m_nAnimationType != 31) || m_nStep <= 0)
        return;
    const int n = GetSegmentCount();
    if (m_bPaused) {
        // The finished picture stands for 21 calls; the 22nd starts over from the first series.
        if (++m_nPauseCount > 21) {
            m_nProgress = 0;
            m_nReachedSegment = 0;
            m_nCurrentSeries = 0;
            m_nPauseCount = 0;
            m_bPaused = FALSE;
        }
        return;
    }
    if (m_nProgress >= (m_nReachedSegment + 1) * m_nStep)
        ++m_nReachedSegment;
    // n points have n - 1 pieces between them, so four segments end at 3 * 25 = 75. Kind 31 then
    // goes on to the next series, which already gets its first 2 units in this same call; after
    // the last series the pause begins.
    if (m_nProgress >= (n - 1) * m_nStep) {
        if (m_nAnimationType == 31 && m_nCurrentSeries + 1 < GetSeriesCount()) {
            ++m_nCurrentSeries;
            m_nReachedSegment = 0;
            m_nProgress = 0;
        } else {
            m_bPaused = TRUE;
        }
    }
    if (!m_bPaused)
        m_nProgress += m_nAnimationType == 30 ? 1 : 2;
}
