#pragma once
// CRealTimeChart: the chart base turned into a strip chart over time. All lines of a chart
// share one ring of sample time stamps; each line keeps a ring of values beside it. The plot
// shows a window of time that follows the newest sample (live) or is parked anywhere in the
// history (scroll bar, seek slider); a cursor marks a sample; the x axis is a time axis.
//
// Times are milliseconds since the owning window began (64-bit, so they never wrap). A sample
// is formed by SetLineValue for each line that has a value, then closed by AddTimeStamp; a line
// that got no value for a sample has no value in that slot (it is marked missing, so an old
// value never shows again after the ring wraps).
//
// The rings hold up to m_nDataPerLine samples (the history span times the samples per second)
// and grow as samples arrive, so a chart costs memory for what it holds, not for what it may
// hold.
#include "charts/ChartBase.h"

#include "platform/base/COleDateTime.h"

class CWnd;

#include <vector>

using RtTime = long long;  // ms

class CRealTimeLine {
public:
    COLORREF m_crColor = 0;
    int m_nPenStyle = 0;
    int m_nPenWidth = 0;
    CString m_strName, m_strDescription, m_strUnit;
    double m_dRangeLow = 0, m_dRangeHigh = 0;
    double m_dMin = 0, m_dMax = 0;
    // One value per time slot; NaN where the line had no value for that sample
    std::vector<double> m_data;
    bool m_bFed = false;  // got a value for the sample being formed
};

class CRealTimeChart : public CChartBase {
public:
    static constexpr int kIntervals[10] = {10000, 5000, 2500, 2000, 1000, 500, 250, 200, 125, 100};

    CRealTimeChart();

    BOOL SetRange(double xmin, double ymin, double xmax, double ymax) override;
    bool InitialSetting(double CycsPerSec, RtTime StartTime, DWORD TimeSpan, DWORD MaxSeconds, DWORD XTick,
                        bool forward);
    void SetTimeRange(RtTime FromTime, RtTime ToTime);
    bool AddSeriesLine(COLORREF cr, double dMin, double dMax, const char* name, const char* desc, const char* unit,
                       double, double, int penStyle, int penWidth);
    bool InsertSeriesLine(int index, COLORREF cr, double dMin, double dMax, const char* name, const char* desc,
                          const char* unit, int penStyle, int penWidth);
    bool RemoveSeriesLine(int index);
    void RemoveAllSeriesLines() { m_lines.clear(); }
    int GetLineCount() const { return int(m_lines.size()); }
    CRealTimeLine* GetLine(int i) { return i >= 0 && i < GetLineCount() ? &m_lines[size_t(i)] : nullptr; }

    void SetLineValue(int line, double value);
    void AddTimeStamp(RtTime t);
    void ScrollToPosition(int& pos);
    void ResetTimeRange();
    // Parks the window at the newest samples again (the scroll bar brought to its end)
    void ReturnToLive();
    int GetCursorTime(RtTime& t) const;
    void SetLapseSeconds(RtTime ms, bool cursor);
    void InvalidatePlot(CWnd* pWnd) const;

    void DrawXAxis() override;
    void DrawGrid() override;
    void DrawLines(const int* pShowRange);
    void DrawCursor();
    CString TimeLabel(int seconds) const;

    // The time stamp of a slot (the newest one for a slot not yet written)
    RtTime TimeAt(int slot) const;
    // Bytes the rings hold now
    size_t RingBytes() const;
    // Keeps of each run of points in one pixel column its first, lowest, highest and last,
    // which a solid one-pixel polyline draws as the same pixels
    static void MergeColumns(std::vector<POINT>& pts);

    double m_dCycsPerSec = 1;
    int m_nCycsPerSec = 1;
    int m_nDataPerLine = 0;
    int m_nScreenPoints = 0;
    int m_nPerPage = 0;
    int m_nPages = 1;
    int m_nTimeSpan = 30, m_nXTick = 6;
    int m_nCount = 0;
    int m_nRingPos = 0;
    std::vector<RtTime> m_times;
    std::vector<POINT> m_points;
    int m_nP = 0;
    int m_nFirst = 0, m_nLast = 0;
    int m_nFirstVisible = 0;
    RtTime m_nLiveFrom = 0, m_nLiveTo = 0;
    bool m_bLive = false;
    bool m_bForward = true;
    bool m_bFailed = true;
    int m_nCursor = 0;
    int m_nPage = 0;
    int m_nTicks = 0;
    int m_nSeconds = 0;
    int m_nLapseSeconds = 0, m_nCursorSeconds = 0;
    int m_nTimeLabelMode = 0;
    bool m_bShowTimeInfo = false;
    COLORREF m_crCursor = RGB(255, 0, 0);
    int m_nCursorWidth = 2;
    COleDateTime m_startTime;

private:
    template <class Fn>
    void ForEachSecond(Fn fn) const;
    void DrawOneLine(CRealTimeLine& line);
    void Collect(const CRealTimeLine& line, int from, int to);
    int SlotBeingFormed() const;
    std::vector<CRealTimeLine> m_lines;
};
