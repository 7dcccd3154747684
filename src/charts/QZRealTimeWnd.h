#pragma once
// CQZRealTimeWnd: the child window of the real-time chart shape. It stacks one trend chart per
// series (or one chart for all of them), a seek slider over the plots, a history scroll bar
// under them and a legend list below, and at each refresh takes one sample of every series'
// variable.
//
// Samples: one per data change, stamped with the time since the window was made (the steady
// clock), so the time axis shows when values were read however often the screen refreshes.
// Several refresh paths of one data change (they run within one turn of the event loop) take
// that one sample.
//
// The history: each chart keeps up to 1 200 000 s of samples, fewer when many series would
// make the rings larger than the window's budget (kRingBudgetValues values in all).
//
// Layout (client rectangle c): the chart area is c, its bottom raised by a quarter (a third
// below 120 pixels) in layout mode 0 for the legend; charts share its height less 25, each from
// top + 8 + i * slice to top + 12 + (i + 1) * slice; the slider spans the plots' x range widened
// by 7 pixels a side over the top 9 pixels; the scroll bar the same width 13 to 3 pixels above
// the area's bottom; the legend fills the rest below (modes 1 and 2 hide it, mode 2 the slider).
#include "charts/HMIChartControls.h"
#include "charts/HMIChartSeriesDef.h"
#include "app/HMIRandom.h"
#include "charts/RealTimeChart.h"
#include "lists/HMIProListCtrl.h"
#include "platform/win/CWnd.h"

#include <memory>
#include <vector>

class CQZRealTimeWnd : public CWnd {
    DECLARE_DYNAMIC(CQZRealTimeWnd)
public:
    static constexpr UINT kSliderId = 12001, kScrollBarId = 12002, kLegendId = 2983;
    static constexpr long long kRingBudgetValues = 16 * 1000 * 1000;

    CQZRealTimeWnd();
    ~CQZRealTimeWnd() override;

    BOOL Create(DWORD dwStyle, CRect rect, CWnd* pParent, UINT nID, CString seriesText, double dMin, double dMax,
                COLORREF crBack);
    // FALSE when a chart refused its range or setting (logged; the rebuild stops there)
    BOOL RebuildSeries(const CString& seriesText);
    void RefreshFromTags(CString text);
    // A demonstration without variables: timer 1 feeds random values at the demo period
    void StartDemo();
    void StopDemo();
    void Print();

    void SetChartColours(const COLORREF& axis, const COLORREF& text);
    void SetLegendInChart(const int& v);
    void SetTimeLabelMode(const int& m);
    void SetLayoutMode(int m);
    void Relayout();
    void Redraw();
    void SetAllRanges(double ymin, double ymax, COLORREF crBack);

    virtual CHMIScrollBar* GetScrollBar() { return m_pScrollBar.get(); }
    virtual BOOL CreateScrollBar();
    virtual CHMIScrollBar* NewScrollBar() { return new CHMIScrollBar; }
    virtual CPoint GetScrollPosition();
    virtual void SetScrollPage(const int& n);
    virtual void DrawChart(CDC* pDC);
    virtual void PrintChart(CDC* pDC, const RECT& rc);
    // The seek slider was released at pos (mode 0 cursor, 1 page)
    void OnSeekSlider(int mode, int pos);

    void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) override;
    void OnPaint() override;
    void OnSize(UINT nType, int cx, int cy) override;
    void OnLButtonDown(UINT nFlags, CPoint point) override;
    void OnLButtonUp(UINT nFlags, CPoint point) override;
    void OnDestroy() override;
    void OnTimer(UINT_PTR nIDEvent) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    int GetChartCount() const { return int(m_charts.size()); }
    CRealTimeChart* GetChart(int i) { return i >= 0 && i < GetChartCount() ? m_charts[size_t(i)].get() : nullptr; }
    CRealTimeChart& GetFrameChart() { return m_frame; }
    CHMIChartSlider& GetSlider() { return m_slider; }
    CHMIProListCtrl* GetLegend() { return m_pLegend.get(); }
    const CStringArray& GetVariableNames() const { return m_arNames; }
    const CHMIChartSeriesDefArray& GetSeries() const { return m_arSeries; }
    // The legend row of series i, -1 when it has none (a series without a variable)
    int LegendRowOf(int i) const { return i >= 0 && i < int(m_rowOfSeries.size()) ? m_rowOfSeries[size_t(i)] : -1; }
    RtTime GetCurrentTime() const { return m_nCurrentTime; }
    CRect GetChartArea() const;

    CString m_strTitle;
    int m_nLayoutMode = 0;
    BOOL m_bShowGrid = TRUE;
    BOOL m_bSingleChart = TRUE;
    BOOL m_bLegendInChart = FALSE;
    double m_dCycsPerSec = 1.0;
    int m_nIntervalIndex = 6;
    UINT m_nDemoPeriod = 250;
    BOOL m_bDemoRunning = FALSE;
    RtTime m_nStartTime = 0;
    DWORD m_nTimeSpan = 30;
    DWORD m_nMaxSeconds = 1200000;
    int m_nSliderMax = 30;
    BOOL m_bSliderFollows = TRUE;
    BOOL m_bPageCounting = TRUE;
    int m_nCurrentPage = 0;
    BOOL m_bCreated = FALSE;
    CWnd* m_pParent = nullptr;

private:
    struct Layout {
        CRect area, slider, scroll, legend;
        std::vector<CRect> charts;
    };
    Layout ComputeLayout(const CRect& client) const;
    void ApplyLayout();
    bool InitChart(CRealTimeChart& ch, double ymin, double ymax);
    void FillLegend();
    // Everything a new sample moves once the charts hold it: times, slider, scroll bar, plots
    void AdvanceAfterSample(RtTime now);
    void DrawLegendRow(LPDRAWITEMSTRUCT dis);
    void UpdatePage();
    DWORD HistorySeconds() const;
    RtTime Now() const;

    CRealTimeChart m_frame;
    std::vector<std::unique_ptr<CRealTimeChart>> m_charts;
    CHMIChartSlider m_slider;
    std::unique_ptr<CHMIScrollBar> m_pScrollBar;
    std::unique_ptr<CHMIProListCtrl> m_pLegend;
    CFont m_legendFont;
    CHMIRandom m_random;
    CStringArray m_arNames;
    CHMIChartSeriesDefArray m_arSeries;
    std::vector<int> m_rowOfSeries;
    RtTime m_nCurrentTime = 0;
    long long m_nStartTick = 0;
    bool m_bSampledThisTurn = false;
};
