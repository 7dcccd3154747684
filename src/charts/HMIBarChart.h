#pragma once
// CHMIBarChart: a grouped bar chart with a vertical scale and a legend, drawn into the device
// context its window hands it. One group of bars per segment along the horizontal axis, one bar
// per series in each group, heights relative to the largest value (0.8 of the chart's height);
// a negative value hangs below the baseline. When no value is above 0 every bar lies flat on the
// baseline.
//
// Layout, for the chart at X, Y of size w x h (integers truncated as computed):
//   plot width gw = 0.6 w; group gap A = gw / (4 segments); bar gap B = A / 8 rounded;
//   origin x0 = 0.15 w + X, y0 = 0.95 h + Y; baseline yb = y0 - 0.01 h;
//   group span I = (gw - (segments - 1) A + (series - 1) segments B) / segments;
//   bar width L = (I - (series - 1) B) / series; first bar at x0 + 2 B (one segment) or x0 + 4 B.
// The animation kinds (all grow together 20, segments 21 or series 22 one after another, fade
// in by segment 25 or by series 26) are stepped by the window's timer; nothing in the player
// switches them on.
#include "charts/HMISegmentChart.h"

class CHMIBarChart : public CHMISegmentChart {
public:
    CHMIBarChart(int x, int y, int w, int h);
    ~CHMIBarChart() override;

    void SetSize(int w, int h) override;
    void Draw(CDC* pDC) override;
    void SetAnimation(BOOL on, int type) override;
    void StepAnimation() override;

private:
    // How much of a bar is drawn: 1 whole, 0..1 grown so far, below 0 not at all.
    double BarShare(int segment, int series) const;
    bool IsFading(int segment, int series) const;
    void DrawBars(CDC* pDC, int x0, int y0, bool fadingOnly);

    int m_nFadingSeries = 0;
    int m_nFadingSegment = 0;
    int m_nPauseCount = 0;
    int m_nGrowingSeries = 0;
    int m_nGrowingSegment = 0;
    BOOL m_bPaused = FALSE;
};
