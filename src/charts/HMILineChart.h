#pragma once
// CHMILineChart: one polyline per series over the segments, with the bar chart's axes, scale
// labels and legend. The chart window's third kind (2); the chart shape and the scripts only
// ever pick bars or a pie, so no screen shows it.
//
// Layout, for the chart at X, Y of size w x h: plot width gw = 0.65 w; group gap A = gw /
// (4 segments); gap B = A / 8 (truncated); group span I as the bar chart's; the point of segment
// k (from 0) of a series lies at x = s + k (I + A) + I / 2, y = 0.93 h + Y - v / max * 0.8 h,
// with s = x0 + 4 B (x0 + 2 B for one segment). Lines are round-ended geometric pens 3 wide in
// the series colour. When no value is above 0 every point lies on the value baseline. At least
// two segments are needed for a line.
#include "charts/HMISegmentChart.h"

class CHMILineChart : public CHMISegmentChart {
public:
    CHMILineChart(int x, int y, int w, int h);
    ~CHMILineChart() override;

    void SetSize(int w, int h) override;
    void Draw(CDC* pDC) override;
    void SetAnimation(BOOL on, int type) override;
    void StepAnimation() override;

    // The point of a series' value at a segment (k from 0), as Draw places it.
    CPoint PointOf(int k, int value) const;

private:
    int StartX(int plotWidth) const;

    int m_nStep = 0;
    std::vector<CPoint> m_lastPoints;
    BOOL m_bPaused = FALSE;
    int m_nPauseCount = 0;
    int m_nCurrentSeries = 0;
    int m_nReachedSegment = 0;
};
