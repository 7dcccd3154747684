// The real-time chart engine: time ring, live and parked windows, cursor, time axis.
#include "charts/RealTimeChart.h"

#include "korvane/QZPVisualProxy.h"
#include "platform/win/CWnd.h"
#include "platform/win/Res.h"

#include <QLoggingCategory>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {
Q_LOGGING_CATEGORY(lcChart, "quillmark.charts")
constexpr double kMissing = std::numeric_limits<double>::quiet_NaN();
} // namespace

CRealTimeChart::CRealTimeChart()
{
    m_startTime = COleDateTime::GetCurrentTime();
}

BOOL CRealTimeChart::SetRange(double xmin, double ymin, double xmax, double ymax)
{
    // The negated test also refuses a NaN limit. The x limits are not tested, as InitialSetting
    // and SetTimeRange set them anew.
    if (!(ymax > ymin))
        return FALSE;
    m_Scale = {xmin, ymin, xmax, ymax};
    return TRUE;
}

// Sizes the ring and the screen for a new recording and drops all samples, but keeps the lines.
// Both refusals come before the first assignment, so a refused call leaves the chart as it was.
// With span 30, history 100 and 1 sample/s the history is cut to 90 s, which makes 91 ring slots,
// 31 screen points and 3 pages.
bool CRealTimeChart::InitialSetting(double cps, RtTime start, DWORD span, DWORD maxSeconds, DWORD xtick, bool forward)
{
    if (!forward && start < RtTime(span) * 1000) {
        // A script's rebuild may reach here; nobody is there to answer a question.
        qCWarning(lcChart, "InitialSetting: %lld must be positive in initial backward drawing; refused",
                  RtTime(span) * 1000 - start);
        return false;
    }
    if (span < 30 || span < xtick || xtick == 0 || maxSeconds < span || !(cps >= 0.09999 && cps <= double(10.00001f))) {
        qCWarning(lcChart, "InitialSetting: span %u, tick %u, history %u s, %g samples/s out of bounds; refused",
                  unsigned(span), unsigned(xtick), unsigned(maxSeconds), cps);
        return false;
    }
    maxSeconds = span * (maxSeconds / span);
    // One extra second keeps the ring from being just one screen long: at 1 sample/s a span of 30
    // gives 32 slots for 31 screen points.
    if (maxSeconds == span)
        maxSeconds = span + 1;
    m_nDataPerLine = int(std::floor(maxSeconds * cps + 0.5 + 1));
    m_times.clear();
    m_times.shrink_to_fit();
    m_nCount = 0;
    m_nRingPos = 0;
    for (CRealTimeLine& l : m_lines) {
        l.m_data.clear();
        l.m_bFed = false;
    }
    m_nPages = int(maxSeconds / span);
    m_nTimeSpan = int(span);
    m_nXTick = int(xtick);
    m_dCycsPerSec = cps;
    m_nCycsPerSec = int(cps);
    m_bForward = forward;
    m_nPerPage = int(std::floor(span * cps + 0.5));
    if (forward) {
        m_Scale.xmin = double(start);
        m_Scale.xmax = double(start + RtTime(span) * 1000);
    } else {
        m_Scale.xmin = double(start - RtTime(span) * 1000);
        m_Scale.xmax = double(start);
    }
    m_nScreenPoints = int(std::floor((m_Scale.xmax - m_Scale.xmin) / 1000 * cps + 0.5 + 1));
    m_points.clear();
    m_points.reserve(size_t(m_nScreenPoints) * 2);
    m_nLiveFrom = RtTime(m_Scale.xmin);
    m_nLiveTo = RtTime(m_Scale.xmax);
    SetTimeRange(m_nLiveFrom, m_nLiveTo);
    m_bLive = true;
    m_bLegendBoxPending = FALSE;
    return true;
}

void CRealTimeChart::SetTimeRange(RtTime from, RtTime to)
{
    // An empty window would make m_dXPerPixel 0, and Collect divides by it. The quotient is
    // milliseconds per pixel: 30 s over 600 pixels give 50.
    if (from == to)
        to = from + 1;
    m_Scale.xmin = double(from);
    m_Scale.xmax = double(to);
    m_dXPerPixel = double(to - from) / (m_nPlotWidth > 0 ? m_nPlotWidth : 1);
}

// An index equal to the line count appends. A smaller one moves the later lines up by one, so
// indexes already handed to SetLineValue change their meaning.
bool CRealTimeChart::InsertSeriesLine(int index, COLORREF cr, double dMin, double dMax, const char* name,
                                      const char* desc, const char* unit, int penStyle, int penWidth)
{
    if (index < 0 || index > GetLineCount())
        return false;
    CRealTimeLine l;
    l.m_crColor = cr;
    l.m_nPenStyle = std::clamp(penStyle, 0, 2);
    l.m_nPenWidth = penWidth;
    l.m_strName = name ? name : "";
    l.m_strDescription = desc ? desc : "";
    l.m_strUnit = unit ? unit : "";
    l.m_dRangeLow = l.m_dMin = dMin;
    l.m_dRangeHigh = l.m_dMax = dMax;
    // A line joining a chart that already holds samples has no value for them
    l.m_data.assign(m_times.size(), kMissing);
    m_lines.insert(m_lines.begin() + index, std::move(l));
    return true;
}

bool CRealTimeChart::AddSeriesLine(COLORREF cr, double dMin, double dMax, const char* name, const char* desc,
                                   const char* unit, double, double, int penStyle, int penWidth)
{
    return InsertSeriesLine(GetLineCount(), cr, dMin, dMax, name, desc, unit, penStyle, penWidth);
}

bool CRealTimeChart::RemoveSeriesLine(int index)
{
    if (index < 0 || index >= GetLineCount())
        return false;
    m_lines.erase(m_lines.begin() + index);
    return true;
}

// Names the slot that the next AddTimeStamp will close, without moving anything. While the ring
// fills that is m_nCount; afterwards it is m_nRingPos, which may stand one past the end until the
// next stamp wraps it and then means slot 0. The two methods must agree, or values land beside
// another sample's time.
int CRealTimeChart::SlotBeingFormed() const
{
    if (m_nCount < m_nDataPerLine)
        return m_nCount;
    return m_nRingPos == m_nDataPerLine ? 0 : m_nRingPos;
}

void CRealTimeChart::SetLineValue(int line, double value)
{
    CRealTimeLine* l = GetLine(line);
    if (!l || m_nDataPerLine <= 0)
        return;
    const size_t slot = size_t(SlotBeingFormed());
    if (l->m_data.size() <= slot)
        l->m_data.resize(slot + 1, kMissing);
    l->m_data[slot] = value;
    // Tells AddTimeStamp that the slot holds a new value, not one left from the previous turn of
    // the ring.
    l->m_bFed = true;
}

void CRealTimeChart::AddTimeStamp(RtTime t)
{
    if (m_nDataPerLine <= 0)
        return;
    // m_nSeconds counts nominal seconds from the rate, not from t. Below 1 sample/s each sample
    // adds the rounded period (0.5/s adds 2). Otherwise m_nCycsPerSec counts samples, and after
    // InitialSetting the first and then every n-th one adds 1.
    const int n = int(m_dCycsPerSec);
    if (n == 0)
        m_nSeconds += int(std::floor(1 / m_dCycsPerSec + 0.5));
    else if (m_nCycsPerSec == n) {
        m_nSeconds += 1;
        m_nCycsPerSec = 1;
    } else {
        m_nCycsPerSec += 1;
    }
    int slot;
    // Fills the ring first, then overwrites the oldest slot. m_nRingPos stays 0 until the ring is
    // full and from then on stands just behind the newest sample, which is also where the oldest
    // one lies.
    if (m_nCount < m_nDataPerLine) {
        slot = m_nCount++;
    } else {
        if (m_nRingPos == m_nDataPerLine)
            m_nRingPos = 0;
        slot = m_nRingPos++;
    }
    if (size_t(slot) >= m_times.size())
        m_times.resize(size_t(slot) + 1, t);
    m_times[size_t(slot)] = t;
    for (CRealTimeLine& l : m_lines) {
        if (l.m_data.size() <= size_t(slot))
            l.m_data.resize(size_t(slot) + 1, kMissing);
        // Without this the value from one ring turn earlier would show under the new time.
        if (!l.m_bFed)
            l.m_data[size_t(slot)] = kMissing;
        l.m_bFed = false;
    }
    // The live window stands still until a stamp passes the right edge, and then ends at that
    // stamp with its width kept: after 0 to 30000, a sample at 31000 gives 1000 to 31000. This
    // goes on while the view is parked, so ReturnToLive has a window to go back to.
    if (double(t) > std::floor(m_Scale.xmax)) {
        const RtTime width = RtTime(m_Scale.xmax - m_Scale.xmin);
        m_nLiveTo = t;
        m_nLiveFrom = t - width;
    }
    if (m_bLive) {
        SetTimeRange(m_nLiveFrom, m_nLiveTo);
    } else {
        // A parked view moves on by one slot with each sample, wrapping at the end of the ring, so
        // it keeps its distance from the newest sample, not its times.
        m_nFirst = (m_nFirst + 1) % m_nDataPerLine;
        m_nLast = (m_nLast + 1) % m_nDataPerLine;
        SetTimeRange(TimeAt(m_nFirst), TimeAt(m_nLast));
    }
}

RtTime CRealTimeChart::TimeAt(int slot) const
{
    if (m_times.empty())
        return RtTime(m_Scale.xmin);
    if (slot < 0)
        slot = 0;
    if (size_t(slot) >= m_times.size())
        return m_times[size_t(m_nCount < m_nDataPerLine ? m_nCount - 1 : m_times.size() - 1)];
    return m_times[size_t(slot)];
}

// Takes pos as one past the last sample to show: with 100 samples, 31 screen points and pos 80 the
// window covers slots 49 to 79. A window that cannot be filled shows the live range instead.
// m_bLive is not changed here, and while it is true the next stamp brings the live window back.
void CRealTimeChart::ScrollToPosition(int& pos)
{
    const int p = std::clamp(pos, m_nRingPos, std::max(m_nRingPos, m_nCount));
    m_nFirst = std::max(p - m_nScreenPoints, m_nRingPos);
    m_nLast = std::min(m_nFirst + m_nScreenPoints - 1, m_nCount);
    if (m_nLast - m_nFirst < m_nScreenPoints - 1)
        SetTimeRange(m_nLiveFrom, m_nLiveTo);
    else
        SetTimeRange(TimeAt(m_nFirst), TimeAt(m_nLast));
}

void CRealTimeChart::ResetTimeRange()
{
    if (m_bLive || m_nDataPerLine <= 0) {
        SetTimeRange(m_nLiveFrom, m_nLiveTo);
        return;
    }
    // Neighbouring pages share their border sample: with 31 screen points and m_nRingPos 0, page 1
    // covers slots 30 to 60 and page 2 slots 60 to 90. The product is formed in 64 bits before the
    // modulo brings it back into the ring.
    const long long a = (long long)(m_nScreenPoints - 1) * m_nPage + m_nRingPos;
    m_nFirst = int(a % m_nDataPerLine);
    m_nLast = (m_nScreenPoints + m_nFirst - 1) % m_nDataPerLine;
    SetTimeRange(TimeAt(m_nFirst), TimeAt(m_nLast));
}

void CRealTimeChart::ReturnToLive()
{
    m_bLive = true;
    SetTimeRange(m_nLiveFrom, m_nLiveTo);
}

// m_nCursor counts sample positions from the left edge of the screen, and the slot it means
// depends on how full the ring is. With 31 screen points, m_nPerPage 30 and cursor 30, 100 samples
// in a longer ring give slot 99; a full ring with m_nRingPos 5 gives slot 4. Both are the newest
// sample.
int CRealTimeChart::GetCursorTime(RtTime& t) const
{
    int slot = 0;
    if (m_nDataPerLine > 0) {
        if (m_bLive) {
            if (m_nCount < m_nScreenPoints)
                slot = m_nCursor;
            else if (m_nCount < m_nDataPerLine)
                slot = m_nCount + m_nCursor - m_nScreenPoints;
            else
                slot = (m_nDataPerLine + m_nRingPos + m_nCursor - m_nPerPage - 1) % m_nDataPerLine;
        } else {
            slot = (m_nFirst % m_nDataPerLine + m_nCursor) % m_nDataPerLine;
        }
    }
    t = TimeAt(slot);
    return slot;
}

void CRealTimeChart::SetLapseSeconds(RtTime ms, bool cursor)
{
    (cursor ? m_nCursorSeconds : m_nLapseSeconds) = int(ms / 1000);
}

void CRealTimeChart::InvalidatePlot(CWnd* pWnd) const
{
    if (!pWnd)
        return;
    const RECT rc{m_rcPlot.left, m_rcPlot.top - 1, m_rcPlot.right, m_rcFrame.bottom - 1};
    pWnd->InvalidateRect(&rc, FALSE);
}

size_t CRealTimeChart::RingBytes() const
{
    size_t n = m_times.capacity() * sizeof(RtTime);
    for (const CRealTimeLine& l : m_lines)
        n += l.m_data.capacity() * sizeof(double);
    return n;
}

// ---------------------------------------------------------------- drawing

void CRealTimeChart::Collect(const CRealTimeLine& line, int from, int to)
{
    // Adds the slots from "from" up to but not including "to" as pixels to m_points, which the
    // caller clears; two calls in a row thus join both parts of a wrapped ring into one line. A
    // missing value is skipped, so its neighbours are joined by a straight stroke.
    const int plotLeft = m_rcPlot.left, plotRight = m_rcPlot.right, plotBottom = m_rcPlot.bottom;
    const double xmin = m_Scale.xmin, ymin = m_Scale.ymin;
    const double xpp = m_dXPerPixel, ypp = m_dYPerPixel;
    const int last = std::min(to, int(std::min(line.m_data.size(), m_times.size())));
    for (int s = std::max(from, 0); s < last; ++s) {
        const double v = line.m_data[size_t(s)];
        if (std::isnan(v))
            continue;
        const int x = int(plotLeft + (double(m_times[size_t(s)]) - xmin) / xpp);
        if (x < plotLeft || x > plotRight)
            continue;
        const double y = plotBottom - (v - ymin) / ypp;
        // Far outside the plot a value keeps its side (a pixel count that still fits an int)
        m_points.push_back(POINT{x, int(std::clamp(y, -1e6, 1e6))});
    }
}

void CRealTimeChart::MergeColumns(std::vector<POINT>& pts)
{
    // More samples than pixels: within one pixel column a solid one-pixel line only runs up and
    // down, so the column's first point, its lowest and highest (in the order they came) and
    // its last one draw the same pixels as all of them.
    size_t out = 0, i = 0;
    // Rewrites pts in place, as out never overtakes i. Heights 5, 9, 1, 7, 6 in one column become
    // 5, 9, 1, 6; runs of up to four points are kept whole.
    const size_t n = pts.size();
    while (i < n) {
        size_t j = i + 1;
        while (j < n && pts[j].x == pts[i].x)
            ++j;
        if (j - i <= 4) {
            for (size_t k = i; k < j; ++k)
                pts[out++] = pts[k];
        } else {
            size_t lo = i, hi = i;
            for (size_t k = i + 1; k < j - 1; ++k) {
                if (pts[k].y < pts[lo].y)
                    lo = k;
                if (pts[k].y > pts[hi].y)
                    hi = k;
            }
            // Copies are taken first because the four writes may land on points that are still to
            // be read.
            const POINT first = pts[i], last = pts[j - 1];
            const POINT a = pts[std::min(lo, hi)], b = pts[std::max(lo, hi)];
            pts[out++] = first;
            pts[out++] = a;
            pts[out++] = b;
            pts[out++] = last;
        }
        i = j;
    }
    pts.resize(out);
}

void CRealTimeChart::DrawOneLine(CRealTimeLine& line)
{
    if (m_nCount <= 1 || !m_pDC)
        return;
    m_nFirst = std::max(m_nFirst, m_nRingPos);
    m_nLast = std::min(m_nLast, m_nCount);
    static constexpr int kStyles[3] = {PS_SOLID, PS_DASH, PS_DOT};
    CPen pen(kStyles[std::clamp(line.m_nPenStyle, 0, 2)], line.m_nPenWidth, line.m_crColor);
    CPen* pOld = m_pDC->SelectObject(&pen);
    m_points.clear();
    const int r = m_nRingPos, c = m_nCount;
    if (m_bLive) {
        // Every sample inside the live window, newest last: at one sample per refresh that is
        // the last screenful, and refreshes that come faster or slower than the nominal rate
        // still fill the window by their time stamps.
        const RtTime from = RtTime(m_Scale.xmin);
        int oldest = 0;  // samples back from the newest
        const int held = c;
        while (oldest < held) {
            // Steps back from the newest slot, r - 1, across the wrap: with r 5 and c 100 the
            // slots run 4, 3, 2, 1, 0, 99. The search ends at the first stamp older than the
            // window, so it relies on rising stamps and costs one screen, not the whole ring.
            const int slot = r > 0 ? (r - 1 - oldest + c) % c : c - 1 - oldest;
            if (m_times[size_t(slot)] < from)
                break;
            ++oldest;
        }
        // one older sample so that the line enters the plot from its left edge
        const int take = std::min(held, oldest + 1);
        if (r == 0) {
            Collect(line, c - take, c);
            m_nFirstVisible = c - take;
        } else if (take <= r) {
            Collect(line, r - take, r);
            m_nFirstVisible = r - take;
        } else {
            // The run crosses the end of the ring, so its older part comes from the tail: with c
            // 100, r 5 and take 31 these are slots 74 to 99, then 0 to 4.
            Collect(line, c + r - take, c);
            Collect(line, 0, r);
            m_nFirstVisible = c + r - take;
        }
    } else if (m_nFirst > m_nDataPerLine - m_nScreenPoints && m_nLast < m_nFirst) {
        Collect(line, m_nFirst, m_nDataPerLine);
        Collect(line, 0, m_nLast + 1);
        m_nFirstVisible = m_nFirst;
    } else {
        Collect(line, m_nFirst, m_nLast + 1);
        m_nFirstVisible = m_nFirst;
    }
    // Dash and dot patterns run along the whole path, so dropping points would shift them.
    if (line.m_nPenStyle == 0)
        MergeColumns(m_points);
    m_nP = int(m_points.size());
    if (m_nP > 1)
        YJDraw()->DoDrawPolyLine(m_pDC, m_points.data(), m_nP);
    m_pDC->SelectObject(pOld);
}

void CRealTimeChart::DrawLines(const int* pShowRange)
{
    if (!m_pDC)
        return;
    if (m_bLegendBoxPending)
        DrawLegendBox(GetLineCount());
    static constexpr int kStyles[3] = {PS_SOLID, PS_DASH, PS_DOT};
    for (int i = 0; i < GetLineCount(); ++i) {
        CRealTimeLine& l = m_lines[size_t(i)];
        DrawOneLine(l);
        if (m_bLegendInChart) {
            CPen pen(kStyles[std::clamp(l.m_nPenStyle, 0, 2)], l.m_nPenWidth, l.m_crColor);
            CPen* pOld = m_pDC->SelectObject(&pen);
            DrawLegendItem(l.m_crColor, i + 1, l.m_strName, l.m_dRangeLow, l.m_dRangeHigh, pShowRange);
            m_pDC->SelectObject(pOld);
        }
    }
    DrawCursor();
}

void CRealTimeChart::DrawCursor()
{
    if (!m_pDC || m_nScreenPoints < 2)
        return;
    const RECT& p = m_rcPlot;
    int x;
    // Positions are spread over the plot's width: 600 pixels and 31 points put cursor 15 at 300
    // pixels from the left. Until a screenful is held, cursor 0 draws nothing and the others count
    // from 1.
    if (m_nCount >= m_nScreenPoints)
        x = p.left + m_nPlotWidth * m_nCursor / (m_nScreenPoints - 1);
    else if (m_nCursor == 0)
        return;
    else
        x = m_bForward ? p.left + (m_nCursor - 1) * m_nPlotWidth / (m_nScreenPoints - 1) : p.right - 1;
    if (x == p.left)
        ++x;
    CPen black(PS_SOLID, m_nCursorWidth, RGB(0, 0, 0));
    CPen* pOld = m_pDC->SelectObject(&black);
    const int xb = x == p.right ? x : x + 1;
    DrawLine(xb, p.top + 1, xb, p.bottom - 1);
    CPen red(PS_SOLID, m_nCursorWidth, m_crCursor);
    m_pDC->SelectObject(&red);
    const int xr = x == p.right ? x - 1 : x;
    DrawLine(xr, p.bottom - 1, xr, p.top + 1);
    m_pDC->SelectObject(pOld);
}

CString CRealTimeChart::TimeLabel(int s) const
{
    CString out;
    switch (m_nTimeLabelMode) {
    case 0: out.Format("%d:%d:%d", s / 3600, s / 60 % 60, s % 60); break;
    case 1: out = (m_startTime + COleDateTimeSpan(0, 0, 0, s)).Format("%H:%M:%S"); break;
    default: out.Format("%d", s); break;
    }
    return out;
}

template <class Fn>
void CRealTimeChart::ForEachSecond(Fn fn) const
{
    // The whole seconds the screen's sample positions cover, from the window's start to the
    // last position that holds a sample. Time stamps are real times, so the window rarely
    // starts on a whole second; the ticks stay on whole seconds and move with the window.
    const int n = std::min(m_nScreenPoints, m_nCount);
    if (n <= 0 || m_dXPerPixel <= 0)
        return;
    const RtTime from = RtTime(std::floor(m_Scale.xmin + 0.5));
    const RtTime to = RtTime(std::floor((n - 1) * 1000 / m_dCycsPerSec + m_Scale.xmin + 0.5));
    const int every = m_nXTick > 0 ? std::max(1, m_nTimeSpan / m_nXTick) : 1;
    // Ticks within about a second of the end count as last ones. Below 1 sample/s this is 0, and
    // only a tick on the end itself does.
    const RtTime near = RtTime(std::floor(m_dCycsPerSec)) * RtTime(1000 / m_dCycsPerSec);
    for (RtTime t = (from + 999) / 1000 * 1000; t <= to; t += 1000) {
        const int x = int(m_rcPlot.left + (double(t) - m_Scale.xmin) / m_dXPerPixel);
        const int s = int(t / 1000);
        fn(t, x, s, s % every == 0, t == from, t >= to - near, t > from && t < to);
    }
}

void CRealTimeChart::DrawXAxis()
{
    const RECT& p = m_rcPlot;
    const bool full = m_nCount >= m_nScreenPoints;
    ForEachSecond([&](RtTime, int x, int s, bool major, bool first, bool last, bool inner) {
        if (major) {
            SetTextAnchor(first ? 0 : (full && last) ? 2 : 1, 0);
            PrintString(x, p.bottom + m_nMarginBottom / 5, 0, TimeLabel(s));
        }
        if (inner)
            DrawLine(x, p.bottom, x, p.bottom + (major ? m_nMarginBottom / 7 : m_nMarginBottom / 14));
    });
    if (!m_bShowTimeInfo)
        return;
    // At a rate other than 1/s the text gives two times, the sample count written as h:m:s and
    // then the seconds: 90 s at 2/s read 0:3:0 / 0:1:30.
    auto info = [this](UINT id, int seconds) {
        CString s;
        const CString what = res::String(id);
        if (m_nTimeLabelMode == 1) {
            s.Format("%s (%s)", what.GetString(), TimeLabel(seconds).GetString());
        } else if (m_dCycsPerSec > 0.9999 && m_dCycsPerSec < 1.0001) {
            s.Format("%s (%d:%d:%d)", what.GetString(), seconds / 3600, seconds / 60 % 60, seconds % 60);
        } else {
            const int k = int(seconds * m_dCycsPerSec);
            s.Format("%s (%d:%d:%d / %d:%d:%d)", what.GetString(), k / 3600, k / 60 % 60, k % 60, seconds / 3600,
                     seconds / 60 % 60, seconds % 60);
        }
        return s;
    };
    SetTextAnchor(0, 2);
    PrintString(p.left, p.bottom - Scaled(6), 0, info(203, m_nCursorSeconds));
    SetTextAnchor(2, 2);
    PrintString(p.right, p.bottom - Scaled(6), 0, info(204, m_nLapseSeconds));
}

void CRealTimeChart::DrawGrid()
{
    if (!m_pDC)
        return;
    CPen pen(PS_DOT, 0, m_crGridColor);
    CPen* pOld = m_pDC->SelectObject(&pen);
    const RECT& p = m_rcPlot;
    // Uses the same walk as DrawXAxis, so the grid lines stand above the labelled ticks.
    ForEachSecond([&](RtTime, int x, int, bool major, bool, bool, bool) {
        if (major)
            DrawLine(x == p.left ? x + 1 : x, p.top + 1, x == p.left ? x + 1 : x, p.bottom - 1);
    });
    DrawHorizontalGrid();
    m_pDC->SelectObject(pOld);
}
