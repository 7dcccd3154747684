// The real-time chart window: its charts, slider, scroll bar and legend, one sample of every
// series per data change, scrolling, painting and printing.
#include "charts/QZRealTimeWnd.h"

#include "app/Quillmark.h"
#include "platform/base/Clock.h"
#include "platform/gdiplus/CPrinterDC.h"
#include "platform/win/CommonControls.h"
#include "platform/win/PaintDC.h"
#include "platform/win/PrintDialog.h"
#include "platform/win/Res.h"

#include <QLoggingCategory>
#include <QCoreApplication>

#include <algorithm>
#include <cmath>
#include <cstring>

// Shows sampled series as one shared chart or a stack of charts, with a slider, a scroll bar and a
// legend list around them. RebuildSeries turns the definition text into charts and legend rows.
// RefreshFromTags, or the demonstration timer, then stores values with a time stamp, and
// AdvanceAfterSample moves page, slider and bar and invalidates the plots. Scroll bar and slider
// shift the part of the history on view. Painting and printing meet in PrintChart, where m_frame
// supplies the drawing surface for the charts. Create has to run first, since it sets the start
// tick and makes the child windows.
IMPLEMENT_DYNAMIC(CQZRealTimeWnd, CWnd)
IMPLEMENT_DYNAMIC(CHMIChartSlider, CQZBaseSliderCtrl)

void CHMIChartSlider::OnLButtonUp(UINT nFlags, CPoint point)
{
    // The cast yields null under a parent of another kind, and then the release is handled as a
    // plain slider's.
    if (auto* wnd = dynamic_cast<CQZRealTimeWnd*>(GetParent()))
        wnd->OnSeekSlider(m_nMode, GetPos());
    m_nLastPos = GetPos();
    CQZBaseSliderCtrl::OnLButtonUp(nFlags, point);
}

namespace {
Q_LOGGING_CATEGORY(lcTrend, "quillmark.charts")
}

CQZRealTimeWnd::CQZRealTimeWnd()
{
    m_frame.m_nXTicks = 60;
    m_charts.push_back(std::make_unique<CRealTimeChart>());
    m_charts.back()->m_nXTicks = 60;
    // Adding 0.5 before floor rounds to the nearest whole step: 150.4 gives 150, 150.5 gives 151.
    m_nSliderMax = int(std::floor(m_nTimeSpan * m_dCycsPerSec + 0.5));
    m_nDemoPeriod = UINT(CRealTimeChart::kIntervals[m_nIntervalIndex]);
    m_random.Seed(0.1f);
}

CQZRealTimeWnd::~CQZRealTimeWnd()
{
    // The window goes while the members still exist and this class still answers its messages; in
    // the base destructor its overrides would no longer be reached.
    if (m_hWnd)
        DestroyWindow();
}

RtTime CQZRealTimeWnd::Now() const
{
    // Milliseconds since Create, which sets m_nStartTick. Sample stamps are on this scale, not on
    // the wall clock.
    return RtTime(GetTickCount64()) - m_nStartTick;
}

DWORD CQZRealTimeWnd::HistorySeconds() const
{
    // Values per sample across the window: one per series and a time stamp per chart
    const long long perSample = static_cast<long long>(m_arSeries.size() + m_charts.size());
    // Shares a fixed budget of stored values, so more series means a shorter history: four series
    // in four charts cost 8 values per sample, in a single chart 5. The maxima keep the divisors
    // at 1 or more. The clamp below gives at least one second more than the visible span and at
    // most m_nMaxSeconds, and needs the first bound not to exceed the second.
    const long long budget = kRingBudgetValues / std::max(1LL, perSample) / std::max(1.0, m_dCycsPerSec);
    return DWORD(std::clamp<long long>(budget, m_nTimeSpan + 1, m_nMaxSeconds));
}

CRect CQZRealTimeWnd::GetChartArea() const
{
    CRect c;
    if (m_hWnd)
        GetClientRect(&c);
    // Layout mode 0 leaves the lower part to the legend: a quarter above 119 pixels, else a third.
    // A height of 200 keeps 150 for the charts, 119 keeps 80. ComputeLayout has the same rule, and
    // the two must stay equal or painting and child windows disagree.
    if (m_nLayoutMode == 0)
        c.bottom -= c.Height() > 119 ? c.Height() / 4 : c.Height() / 3;
    return c;
}

CQZRealTimeWnd::Layout CQZRealTimeWnd::ComputeLayout(const CRect& c) const
{
    Layout L;
    L.area = c;
    if (m_nLayoutMode == 0)
        L.area.bottom -= c.Height() > 119 ? c.Height() / 4 : c.Height() / 3;
    const int n = std::max(1, GetChartCount());
    // Of the height, 25 pixels are kept for the slider above and the scroll bar below. With 425
    // pixels and two charts a slice is 200: the charts span 8 to 212 and 208 to 412, overlapping
    // by 4, and the scroll bar starts at 412. PrintChart repeats this arithmetic.
    const int slice = (L.area.Height() - 25) / n;
    for (int i = 0; i < n; ++i)
        L.charts.emplace_back(L.area.left, L.area.top + 8 + i * slice, L.area.right, L.area.top + 12 + (i + 1) * slice);
    // A legend inside the chart takes 20 more pixels on the right, so slider and scroll bar end 53
    // instead of 33 pixels before the edge.
    const int right = m_bLegendInChart ? L.area.right - 60 + 7 : L.area.right - 40 + 7;
    L.slider = CRect(L.area.left + 43, L.area.top, right, L.area.top + 9);
    L.scroll = CRect(L.area.left + 43, L.area.bottom - 13, right, L.area.bottom - 3);
    // Outside mode 0 the rectangle is a mere placeholder, since ApplyLayout hides the legend then.
    L.legend = m_nLayoutMode == 0 ? CRect(c.left, L.area.bottom + 2, c.right, c.bottom) : CRect(0, 0, 20, 20);
    return L;
}

void CQZRealTimeWnd::ApplyLayout()
{
    // Create calls this before the child windows exist, hence the handle tests below. Indexing
    // L.charts by chart number is in range because ComputeLayout makes at least as many rectangles
    // as there are charts.
    CRect c;
    GetClientRect(&c);
    const Layout L = ComputeLayout(c);
    m_frame.SetChartRect(L.area);
    for (int i = 0; i < GetChartCount(); ++i)
        m_charts[size_t(i)]->SetChartRect(L.charts[size_t(i)]);
    if (m_slider.m_hWnd) {
        m_slider.MoveWindow(&L.slider);
        m_slider.ShowWindow(m_nLayoutMode == 2 ? SW_HIDE : SW_SHOW);
    }
    if (m_pScrollBar && m_pScrollBar->m_hWnd)
        m_pScrollBar->MoveWindow(&L.scroll);
    if (m_pLegend && m_pLegend->m_hWnd) {
        m_pLegend->MoveWindow(&L.legend);
        m_pLegend->ShowWindow(m_nLayoutMode == 0 ? SW_SHOW : SW_HIDE);
    }
}

bool CQZRealTimeWnd::InitChart(CRealTimeChart& ch, double ymin, double ymax)
{
    // Marked failed first and cleared after both settings succeed, so an early return leaves the
    // mark standing.
    ch.m_bFailed = true;
    if (!ch.SetRange(0, ymin, 100, ymax)) {
        qCWarning(lcTrend, "Setting Range failed: %g to %g", ymin, ymax);
        return false;
    }
    // HistorySeconds divides by the present number of series and charts, so both lists must have
    // their final size before a chart is initialised.
    if (!ch.InitialSetting(m_dCycsPerSec, m_nStartTime, m_nTimeSpan, HistorySeconds(), 6, true))
        return false;
    ch.m_bFailed = false;
    ch.m_nXTicks = 60;
    ch.m_bLegendInChart = m_bLegendInChart;
    return true;
}

BOOL CQZRealTimeWnd::Create(DWORD dwStyle, CRect rect, CWnd* pParent, UINT nID, CString seriesText, double, double,
                            COLORREF crBack)
{
    LPCTSTR cls = AfxRegisterWndClass(0);
    if (!CWnd::CreateEx(0, cls, "DropColorPaletteWnd", dwStyle, rect, pParent, nID)) {
        qCWarning(lcTrend, "Failed to create CQZRealTimeWnd");
        return FALSE;
    }
    m_pParent = pParent;
    m_nStartTick = (long long)GetTickCount64();
    m_frame.m_bDoubleBuffer = TRUE;
    // RebuildSeries copies this colour into the charts it makes, so it has to be set before that
    // call.
    m_frame.m_crBackColor = crBack;
    ApplyLayout();
    for (auto& ch : m_charts) {
        if (!InitChart(*ch, 0, 100))
            return FALSE;
        ch->m_crBackColor = crBack;
        // A placeholder line from 0 to 100, which gives way once a text with series replaces the
        // charts.
        ch->AddSeriesLine(RGB(255, 0, 0), 0, 100, "Name 1", "N/A", "N/A", 0, 100, 0, 0);
    }
    // From here on OnSize lays the window out; size messages sent during creation are ignored.
    m_bCreated = TRUE;
    CRect rc;
    GetClientRect(&rc);
    const Layout L = ComputeLayout(rc);
    m_slider.Create(WS_CHILD | WS_VISIBLE | TBS_AUTOTICKS, L.slider, this, kSliderId);
    m_slider.SetRange(0, m_nSliderMax);
    m_slider.SetPos(0);
    // There is nothing to seek in yet. AdvanceAfterSample enables the slider when the cursor has
    // crossed the first page.
    m_slider.EnableWindow(FALSE);
    CreateScrollBar();

    m_pLegend = std::make_unique<CHMIProListCtrl>();
    // A legend that cannot be made does not fail Create: FillLegend and ApplyLayout test its
    // handle and pass over it.
    if (m_pLegend->Create(WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_ALIGNLEFT,
                          &L.legend, this, kLegendId)) {
        m_pLegend->SetBkColor(RGB(200, 237, 204));
        m_pLegend->SubclassHeader();
        m_legendFont.CreateFont(16, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "MS Sans Serif");
        m_pLegend->SetListFont(&m_legendFont, FALSE);
        struct {
            const char* heading;
            const char* measured;
            int extra;
        } cols[] = {{"Color", "Color", 25},       {"Name", "Name ", 105},    {"Description", "Description", 125},
                    {"Min    ", "Min    ", 25},  {"Max    ", "Max    ", 25}, {"Current Value", "Current Value", 25},
                    {"Unit", "Unit", 25}};
        // Each column shows its own sub-item, so the current values land under their heading
        for (int i = 0; i < 7; ++i)
            m_pLegend->InsertColumn(i, cols[i].heading, LVCFMT_LEFT,
                                    m_pLegend->GetStringWidth(cols[i].measured) + cols[i].extra, i);
    }
    // Comes after slider and legend are made, because it resets the one and fills the other.
    RebuildSeries(seriesText);
    Invalidate(FALSE);
    UpdateWindow();
    return TRUE;
}

BOOL CQZRealTimeWnd::CreateScrollBar()
{
    CRect rc;
    GetClientRect(&rc);
    m_pScrollBar.reset(NewScrollBar());
    if (!m_pScrollBar->Create(WS_CHILD | WS_VISIBLE | SBS_BOTTOMALIGN, ComputeLayout(rc).scroll, this, kScrollBarId)) {
        qCWarning(lcTrend, "the trend's scroll bar could not be made");
        // Dropping the object on failure lets the other methods rely on a plain null test of
        // m_pScrollBar.
        m_pScrollBar.reset();
        return FALSE;
    }
    SCROLLINFO si;
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    si.nMin = 0;
    si.nMax = 100;
    si.nPage = 30;
    si.nPos = 30;
    m_pScrollBar->SetScrollInfo(&si, TRUE);
    return TRUE;
}

BOOL CQZRealTimeWnd::RebuildSeries(const CString& text)
{
    // Names and definitions are used as parallel lists: entry i of both belongs to the same
    // series, and in separate charts also to chart i.
    BuildSeriesDefs(text, m_arNames, m_arSeries, true);
    // A text without series keeps the chart objects already there, so m_charts does not become
    // empty here.
    if (!m_arSeries.empty()) {
        m_charts.clear();
        const size_t n = m_bSingleChart ? 1 : m_arSeries.size();
        for (size_t i = 0; i < n; ++i)
            m_charts.push_back(std::make_unique<CRealTimeChart>());
    }
    const COLORREF back = m_frame.m_crBackColor;
    if (m_bSingleChart && !m_charts.empty()) {
        CRealTimeChart& ch = *m_charts[0];
        // The shared scale has to hold every series, so it spans the lowest minimum to the highest
        // maximum: 0 to 100 together with -20 to 50 gives -20 to 100.
        double lo = m_arSeries.empty() ? 0 : m_arSeries[0].m_dMin, hi = m_arSeries.empty() ? 100 : m_arSeries[0].m_dMax;
        for (const CHMIChartSeriesDef& d : m_arSeries) {
            lo = std::min(lo, d.m_dMin);
            hi = std::max(hi, d.m_dMax);
        }
        if (!InitChart(ch, lo, hi))
            return FALSE;
        ch.m_crBackColor = back;
        for (const CHMIChartSeriesDef& d : m_arSeries)
            ch.AddSeriesLine(d.m_crColor, d.m_dMin, d.m_dMax, d.m_strLabel, "N/A", "N/A", 0, 100, 0, 0);
    } else if (!m_bSingleChart) {
        for (size_t i = 0; i < m_charts.size() && i < m_arSeries.size(); ++i) {
            const CHMIChartSeriesDef& d = m_arSeries[i];
            if (!InitChart(*m_charts[i], d.m_dMin, d.m_dMax))
                return FALSE;
            m_charts[i]->m_crBackColor = back;
            m_charts[i]->AddSeriesLine(d.m_crColor, d.m_dMin, d.m_dMax, d.m_strLabel, "N/A", "N/A", 0, 100, 0, 0);
        }
    }
    // The charts are stacked over one time axis, so the time information appears once, under the
    // lowest.
    for (auto& ch : m_charts)
        ch->m_bShowTimeInfo = false;
    if (!m_charts.empty())
        m_charts.back()->m_bShowTimeInfo = true;
    // A rebuilt window starts over: the slider follows again and pages count from the start
    m_bSliderFollows = TRUE;
    m_bPageCounting = TRUE;
    m_nCurrentPage = 0;
    m_frame.m_nCursor = 0;
    if (m_slider.m_hWnd) {
        m_slider.SetPos(0);
        m_slider.EnableWindow(FALSE);
    }
    if (m_hWnd)
        ApplyLayout();
    FillLegend();
    Invalidate(FALSE);
    return TRUE;
}

void CQZRealTimeWnd::FillLegend()
{
    // Maps a series to its legend row. Series without a name get no row and keep -1: the names A,
    // empty, C give 0, -1, 1. It is sized even when there is no list, so a lookup finds an entry
    // for each series.
    m_rowOfSeries.assign(m_arSeries.size(), -1);
    if (!m_pLegend || !m_pLegend->m_hWnd)
        return;
    m_pLegend->SetRedraw(FALSE);
    m_pLegend->DeleteAllItems(1);
    int row = 0;
    for (size_t i = 0; i < m_arSeries.size(); ++i) {
        if (m_arNames[i].IsEmpty())
            continue;
        const CHMIChartSeriesDef& d = m_arSeries[i];
        m_pLegend->InsertItem(row, "");
        m_pLegend->SetItemBkColor(row, 0, d.m_crColor, FALSE);
        m_pLegend->SetItemText(row, 1, m_arNames[i]);
        m_pLegend->SetItemText(row, 2, d.m_strLabel);
        CString s;
        s.Format("%.3f", d.m_dMin);
        m_pLegend->SetItemText(row, 3, s);
        s.Format("%.3f", d.m_dMax);
        m_pLegend->SetItemText(row, 4, s);
        // The current value stays blank until the first successful reading.
        m_pLegend->SetItemText(row, 5, "    ");
        m_pLegend->SetItemText(row, 6, "N/A");
        m_rowOfSeries[i] = row++;
    }
    m_pLegend->SetRedraw(TRUE);
}

void CQZRealTimeWnd::RefreshFromTags(CString)
{
    // The refresh paths of one data change run in one turn of the event loop: one sample.
    if (m_bSampledThisTurn || m_charts.empty())
        return;
    m_bSampledThisTurn = true;
    // The queued call may run after this window is gone. The lambda holds a weak token and tests
    // it before touching the object.
    std::weak_ptr<int> alive = GetLifeToken();
    // Queued on the application object, the reset runs in a later turn of the event loop; a direct
    // call would clear the flag at once and let a second sample in.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [this, alive] {
            if (!alive.expired())
                m_bSampledThisTurn = false;
        },
        Qt::QueuedConnection);

    CQuillmarkApp* app = GetQuillmarkApp();
    const RtTime now = Now();
    // Reports false for a missing name, a missing application or a failed evaluation; the callers
    // then neither store a value nor touch the legend.
    auto read = [&](size_t i, double& v) {
        if (i >= m_arNames.size() || m_arNames[i].IsEmpty() || !app)
            return false;
        return app->EvaluateExpression(m_arNames[i], &v) != FALSE;
    };
    auto showValue = [&](size_t i, double v) {
        const int row = LegendRowOf(int(i));
        if (row < 0 || !m_pLegend)
            return;
        CString s;
        // The value is shown at single precision: 16777217 appears as 16777216.000. The chart
        // itself receives the full double.
        s.Format("%.3f", double(float(v)));
        m_pLegend->SetItemText(row, 5, s);
    };
    // In a single chart all lines share one stamp, added after the values and even when no reading
    // succeeded. With separate charts a series that could not be read adds neither value nor
    // stamp.
    if (m_bSingleChart) {
        CRealTimeChart& ch = *m_charts[0];
        for (size_t i = 0; i < m_arNames.size(); ++i) {
            double v = 0;
            if (read(i, v)) {
                ch.SetLineValue(int(i), v);
                showValue(i, v);
            }
        }
        ch.AddTimeStamp(now);
    } else {
        for (size_t i = 0; i < m_charts.size(); ++i) {
            double v = 0;
            if (read(i, v)) {
                m_charts[i]->SetLineValue(0, v);
                m_charts[i]->AddTimeStamp(now);
                showValue(i, v);
            }
        }
    }
    AdvanceAfterSample(now);
}

void CQZRealTimeWnd::StartDemo()
{
    // Timer 1 belongs to the demonstration; OnTimer ignores other ids, and StopDemo and OnDestroy
    // kill this one.
    SetTimer(1, m_nDemoPeriod, nullptr);
    m_bDemoRunning = TRUE;
}

void CQZRealTimeWnd::StopDemo()
{
    KillTimer(1);
    m_bDemoRunning = FALSE;
}

void CQZRealTimeWnd::OnTimer(UINT_PTR nIDEvent)
{
    // The demonstration: random values inside each chart's first line's range, sampled like
    // data changes (the legend's current values stay as they are)
    if (nIDEvent != 1 || m_charts.empty())
        return;
    const RtTime now = Now();
    for (auto& ch : m_charts) {
        // Scales the draw into the line's range: 0.25 on a line from 20 to 80 gives 35. A chart
        // without a line still gets its stamp.
        if (CRealTimeLine* line = ch->GetLine(0))
            ch->SetLineValue(0, line->m_dMin + double(m_random.Next()) * (line->m_dMax - line->m_dMin));
        ch->AddTimeStamp(now);
    }
    AdvanceAfterSample(now);
}

void CQZRealTimeWnd::AdvanceAfterSample(RtTime now)
{
    m_nCurrentTime = now;
    for (auto& ch : m_charts) {
        // Two times are kept per chart, both relative to the start: that of the newest sample and,
        // with the second argument true, that under the cursor.
        ch->SetLapseSeconds(m_nCurrentTime - m_nStartTime, false);
        RtTime ct = 0;
        ch->GetCursorTime(ct);
        ch->SetLapseSeconds(ct - m_nStartTime, true);
    }
    UpdatePage();

    CRealTimeChart& first = *m_charts[0];
    // Until the first page is full, the slider walks along with the cursor, taking its position
    // before the increment. At the page's end it is enabled for the operator and following stops;
    // RebuildSeries turns it on again.
    if (m_bSliderFollows) {
        if (first.m_bForward) {
            if (first.m_nCursor < first.m_nPerPage) {
                m_slider.SetPos(first.m_nCursor);
                ++m_frame.m_nCursor;
                for (auto& ch : m_charts)
                    ++ch->m_nCursor;
            } else {
                m_slider.SetPos(m_frame.m_nCursor);
                m_slider.EnableWindow(TRUE);
                m_bSliderFollows = FALSE;
            }
        } else {
            m_slider.SetPos(first.m_nPerPage);
            ++m_frame.m_nCursor;
            for (auto& ch : m_charts)
                ++ch->m_nCursor;
            if (first.m_nCursor >= first.m_nPerPage) {
                m_slider.EnableWindow(TRUE);
                m_bSliderFollows = FALSE;
            }
        }
    }
    for (auto& ch : m_charts)
        ++ch->m_nTicks;
    if (m_pScrollBar) {
        SCROLLINFO si;
        // With SIF_RANGE alone the bar's page size stays as it was; the position follows
        // separately, and that call does the redraw.
        si.fMask = SIF_RANGE;
        si.nMin = first.m_nRingPos;
        si.nMax = first.m_nCount;
        m_pScrollBar->SetScrollInfo(&si, FALSE);
        m_pScrollBar->SetScrollPos(first.m_nTicks, TRUE);
    }
    for (auto& ch : m_charts)
        ch->InvalidatePlot(this);
}

void CQZRealTimeWnd::UpdatePage()
{
    if (!m_bPageCounting || m_charts.empty())
        return;
    CRealTimeChart& first = *m_charts[0];
    const long long elapsed = first.m_nSeconds;
    // Whole-number division finds the page turn. With a span of 60 seconds, 60 / 61 is 0 and
    // nothing happens; at 61 the quotient is 1, the current page becomes 61 / 60 = 1 and the
    // chart's page, counted from one, becomes 2. Nothing turns once the elapsed time reaches
    // m_nMaxSeconds, and counting ends when the chart has no further page.
    if (m_nCurrentPage < elapsed / (static_cast<long long>(m_nTimeSpan) + 1) && static_cast<long long>(m_nMaxSeconds) >= elapsed + 1) {
        m_nCurrentPage = int(elapsed / m_nTimeSpan);
        if (m_nCurrentPage < first.m_nPages)
            first.m_nPage = m_nCurrentPage + 1;
        else
            m_bPageCounting = FALSE;
    }
}

CPoint CQZRealTimeWnd::GetScrollPosition()
{
    return CPoint(m_pScrollBar ? m_pScrollBar->GetScrollPos() : 100, 0);
}

void CQZRealTimeWnd::SetScrollPage(const int& n)
{
    // A negative page size is raised to 0 first, since the cast to UINT would turn it into a huge
    // number.
    if (m_pScrollBar)
        m_pScrollBar->SetScrollPage(UINT(std::max(n, 0)));
}

void CQZRealTimeWnd::OnHScroll(UINT code, UINT, CScrollBar* pBar)
{
    if (!m_pScrollBar || pBar != m_pScrollBar.get())
        return;
    const int current = m_pScrollBar->GetScrollPos();
    SCROLLINFO si;
    // The thumb's position is read from the bar itself, not from the message's argument, which is
    // unused here.
    m_pScrollBar->GetScrollInfo(&si, SIF_PAGE | SIF_TRACKPOS | SIF_RANGE);
    int delta = 0;
    switch (code) {
    case SB_LINELEFT: delta = -5; break;
    case SB_LINERIGHT: delta = 5; break;
    case SB_PAGELEFT: delta = -int(si.nPage); break;
    case SB_PAGERIGHT: delta = int(si.nPage); break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: delta = si.nTrackPos - current; break;
    default: break;
    }
    // Codes without a movement, such as the end-of-scroll message, stop here and do not take the
    // trend out of live mode.
    if (delta == 0)
        return;
    m_pScrollBar->SetScrollPos(current + delta, TRUE);
    const int now = m_pScrollBar->GetScrollPos();
    // Brought to its end the bar shows the newest samples again, and the trend follows them
    const bool atEnd = current + delta >= m_pScrollBar->GetScrollLimit();
    for (auto& ch : m_charts) {
        ch->m_nTicks = atEnd ? current + delta : now;
        if (atEnd) {
            ch->ReturnToLive();
        } else {
            ch->m_bLive = false;
            int p = now;
            ch->ScrollToPosition(p);
        }
    }
    Redraw();
}

void CQZRealTimeWnd::OnSeekSlider(int mode, int pos)
{
    // The slider moves the charts that carry the lines (and the frame chart with them)
    std::vector<CRealTimeChart*> all{&m_frame};
    for (auto& ch : m_charts)
        all.push_back(ch.get());
    bool changed = false;
    for (CRealTimeChart* ch : all) {
        // Mode 0 moves the cursor within the page. In other modes the position is a page number,
        // and choosing one leaves live mode, even if the number is unchanged.
        if (mode == 0) {
            if (ch->m_nCursor != pos) {
                ch->m_nCursor = pos;
                changed = true;
            }
        } else if (ch->m_nPage != pos || ch->m_bLive) {
            ch->m_bLive = false;
            ch->m_nPage = pos;
            ch->ResetTimeRange();
            changed = true;
        }
    }
    if (changed)
        Redraw();
}

void CQZRealTimeWnd::Redraw()
{
    for (auto& ch : m_charts) {
        RtTime ct = 0;
        // A scroll or page change puts another time under a cursor that has not moved, so its time
        // is read again before the repaint.
        ch->GetCursorTime(ct);
        ch->SetLapseSeconds(ct - m_nStartTime, true);
        ch->InvalidatePlot(this);
    }
}

void CQZRealTimeWnd::Relayout()
{
    if (m_hWnd)
        ApplyLayout();
    Invalidate(TRUE);
}

void CQZRealTimeWnd::SetChartColours(const COLORREF& axis, const COLORREF& text)
{
    // The colours are kept in the chart objects. RebuildSeries replaces those when the text has
    // series, so the colours must be set again afterwards; the same goes for the time label mode.
    for (auto& ch : m_charts) {
        ch->m_crAxisColor = axis;
        ch->m_crTitleColor = text;
        ch->m_crLabelColor = text;
    }
}

void CQZRealTimeWnd::SetLegendInChart(const int& v)
{
    const BOOL b = v != 0;
    // Child windows are moved on a real change only, so repeated calls with the same setting cost
    // no layout.
    const bool changed = b != m_bLegendInChart;
    m_bLegendInChart = b;
    for (auto& ch : m_charts)
        ch->m_bLegendInChart = b;
    m_frame.m_bLegendInChart = b;
    if (changed && m_hWnd)
        ApplyLayout();
}

void CQZRealTimeWnd::SetTimeLabelMode(const int& m)
{
    for (auto& ch : m_charts)
        ch->m_nTimeLabelMode = m;
}

void CQZRealTimeWnd::SetLayoutMode(int m)
{
    // Until Create has made the legend a new mode is not taken over, and a caller has to set it
    // again later.
    if (m == m_nLayoutMode || !m_pLegend)
        return;
    m_nLayoutMode = m;
    ApplyLayout();
    Invalidate(FALSE);
}

void CQZRealTimeWnd::SetAllRanges(double ymin, double ymax, COLORREF crBack)
{
    for (auto& ch : m_charts) {
        // Overrides the scale in the charts but not in m_arSeries, so the next RebuildSeries with
        // series returns to the defined ranges.
        ch->SetRange(0, ymin, 100, ymax);
        ch->m_crBackColor = crBack;
    }
    Invalidate(FALSE);
    UpdateWindow();
}

void CQZRealTimeWnd::DrawChart(CDC* pDC)
{
    CRect rc;
    // A printer context gets its whole page, while the screen gets the chart area without the
    // legend's share.
    if (pDC->IsPrinting()) {
        rc = CRect(0, 0, pDC->GetDeviceCaps(HORZRES), pDC->GetDeviceCaps(VERTRES));
        m_frame.SetPrintScale(pDC, rc);
    } else {
        rc = GetChartArea();
        m_frame.SetChartRect(rc);
    }
    PrintChart(pDC, rc);
}

void CQZRealTimeWnd::PrintChart(CDC* pDC, const RECT& given)
{
    const bool printing = pDC->IsPrinting();
    // Print comes here directly, whereas DrawChart has set the scale already; the test keeps it
    // from being set twice.
    if (printing && !m_frame.m_bPrinting)
        m_frame.SetPrintScale(pDC, given);
    const CRect rc(given);
    m_frame.m_bFillBackground = TRUE;
    m_frame.BeginDraw(pDC);
    // The charts draw on the frame's context between its BeginDraw and EndDraw, so the whole stack
    // reaches the target together.
    CDC* dc = m_frame.GetDrawDC();
    const int n = GetChartCount();
    const int slice = n ? (rc.Height() - 25) / n : 0;
    for (int i = 0; i < n; ++i) {
        CRealTimeChart& ch = *m_charts[size_t(i)];
        // Same slices as in ComputeLayout, but worked out from the given rectangle, which on paper
        // is not the window's.
        const CRect r(rc.left, rc.top + 8 + i * slice, rc.right, rc.top + 12 + (i + 1) * slice);
        ch.m_bPrinting = printing;
        ch.m_nPrintScale = m_frame.m_nPrintScale;
        ch.SetChartRect(r);
        ch.DrawOn(dc);
        if (i == n - 1)
            ch.DrawXTitle(res::String(202), 1);
        ch.DrawYTitle(size_t(i) < m_arSeries.size() ? m_arSeries[size_t(i)].m_strLabel.GetString() : "", 0);
        ch.DrawFrame();
        if (m_bShowGrid)
            ch.DrawGrid();
        const int single = m_bSingleChart;
        ch.DrawLines(&single);
        // The context belongs to m_frame, so the chart lets go of it before EndDraw finishes with
        // it.
        ch.DrawOn(nullptr);
        ch.m_bPrinting = FALSE;
    }
    m_frame.EndDraw(pDC);
    // Back to the window's own rectangles for the next screen paint
    if (printing && m_hWnd)
        ApplyLayout();
}

void CQZRealTimeWnd::Print()
{
    CPrintDialog dlg(FALSE, PD_ALLPAGES | PD_USEDEVMODECOPIES | PD_NOPAGENUMS | PD_HIDEPRINTTOFILE | PD_NOSELECTION,
                     this);
    dlg.m_nMinPage = dlg.m_nMaxPage = 1;
    if (dlg.DoModal() != IDOK)
        return;
    std::unique_ptr<CDC> dc(dlg.CreatePrinterDC());
    if (!dc)
        return;
    dc->StartDoc("Graph2D");
    dc->StartPage();
    dc->TextOut(100, 10, CString("History Chart Control"));
    const int horz = dc->GetDeviceCaps(HORZRES), vert = dc->GetDeviceCaps(VERTRES);
    const bool portrait = horz < vert;
    // These serve as right and bottom edges, not as sizes. A portrait page of 2000 by 3000 gives
    // 1800 and 990, so the plot is 1700 wide and 890 high; a landscape page uses nine tenths both
    // ways.
    const int w = int(horz * 0.9), h = int(vert * (portrait ? 0.33 : 0.9));
    const CRect page(100, 100, w, h);
    PrintChart(dc.get(), page);
    dc->EndPage();
    dc->EndDoc();
    Invalidate(TRUE);
}

void CQZRealTimeWnd::OnPaint()
{
    CPaintDC dc(this);
    DrawChart(&dc);
}

void CQZRealTimeWnd::OnSize(UINT, int, int)
{
    if (m_bCreated)
        ApplyLayout();
}

void CQZRealTimeWnd::OnLButtonDown(UINT, CPoint)
{
    SetFocus();
    // With the mouse captured, the release arrives here even if the pointer has left the window.
    SetCapture();
}

void CQZRealTimeWnd::OnLButtonUp(UINT, CPoint)
{
    if (GetCapture() == this)
        ReleaseCapture();
}

void CQZRealTimeWnd::OnDestroy()
{
    KillTimer(1);
}

LRESULT CQZRealTimeWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_SYSCOLORCHANGE) {
        Invalidate(TRUE);
        return 0;
    }
    if (message == WM_DRAWITEM && lParam) {
        auto* dis = reinterpret_cast<LPDRAWITEMSTRUCT>(lParam);
        if (dis->CtlID == kLegendId) {
            DrawLegendRow(dis);
            return TRUE;
        }
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

// The list shows its rows itself; this is the row as the window draws it when the legend is
// owner-drawn: the name cell and the colour cell on the selection colour, in the colour cell a
// framed sample of the series' line, then the texts at the top of their cells.
void CQZRealTimeWnd::DrawLegendRow(LPDRAWITEMSTRUCT dis)
{
    // itemID is unsigned, and an empty list reports it as -1; the cast to int lets the first
    // comparison catch that.
    if (!m_pLegend || !m_pLegend->m_hWnd || !dis->hDC || int(dis->itemID) < 0 ||
        int(dis->itemID) >= m_pLegend->GetItemCount())
        return;
    const int row = int(dis->itemID);
    COLORREF series = RGB(0, 0, 0);
    // Rows and series are numbered differently when unnamed series were skipped, so the colour is
    // found by searching the map backwards; without a match it stays black.
    for (size_t i = 0; i < m_rowOfSeries.size() && i < m_arSeries.size(); ++i)
        if (m_rowOfSeries[i] == row)
            series = m_arSeries[i].m_crColor;

    CDC* pDC = CDC::FromHandle(dis->hDC);
    // Restoring this state puts back the font, pen and colours selected below. It must happen
    // before the local pen is destroyed, as a pen should not be deleted while selected; the early
    // return restores as well.
    const int saved = pDC->SaveDC();
    if (m_legendFont.GetSafeHandle())
        pDC->SelectObject(&m_legendFont);
    const CRect item = dis->rcItem;
    const int half = item.Height() / 2;
    std::vector<CRect> cells;
    int left = item.left;
    for (int c = 0; c < 7 && c < m_pLegend->GetColumnCount(); ++c) {
        const int w = m_pLegend->GetColumnWidth(c);
        cells.emplace_back(left, item.top, left + w, item.bottom);
        left += w;
    }
    if (cells.empty()) {
        pDC->RestoreDC(saved);
        return;
    }
    const COLORREF fill = (dis->itemState & ODS_SELECTED) ? RGB(115, 185, 255) : RGB(255, 255, 255);
    // Covers the colour and name cells together; the minimum keeps the index valid when the list
    // has a single column.
    CRect named(cells[0].left, item.top, cells[std::min<size_t>(1, cells.size() - 1)].right, item.bottom);
    pDC->FillSolidRect(&named, fill);
    pDC->SetBkColor(fill);
    pDC->SetTextColor(RGB(0, 0, 0));

    CRect box = cells[0];
    box.DeflateRect(2, 2);
    CBrush black(RGB(0, 0, 0));
    pDC->FrameRect(&box, &black);
    CPen line(PS_SOLID, 2, series);
    pDC->SelectObject(&line);
    pDC->MoveTo(cells[0].left + 2, item.top + half);
    pDC->LineTo(cells[0].right - 3, item.top + half);

    pDC->SetBkMode(TRANSPARENT);
    // Starts at 1 because cell 0 carries the line sample instead of text.
    for (size_t c = 1; c < cells.size(); ++c) {
        const CString text = m_pLegend->GetItemText(row, int(c)).Left(59);
        CRect rc = cells[c];
        pDC->DrawText(text, &rc, DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
    }
    pDC->RestoreDC(saved);
}
