#pragma once
// The data of the bar and line charts: an ordered list of segments (the categories along the
// horizontal axis: one group of bars, one point of every line) and an ordered list of series
// (the bars of a group, or the lines), each series holding one integer value per segment, in
// the order the segments were added. All numbers are 1-based; a removal does not renumber, so
// the numbers that remain are kept as they were.
//
// Segments come first: a series cannot be added to a chart without segments. A refused call
// (no segments, an index out of bounds) changes nothing, answers FALSE and logs the refusal:
// a refresh or a script may repeat it many times a second, so it is never a modal box.
//
// CHMIBarChart and CHMILineChart derive from this class; the drawing of both shares the
// axes, the scale labels and the legend drawn here.
#include "platform/base/CString.h"
#include "platform/gdiplus/Geometry.h"

#include <functional>
#include <vector>

class CDC;
class CFont;

struct HMIChartSegment {
    int nIndex = 0;
    CString strLabel;
};

struct HMIChartValue {
    int nSegment = 0;
    int nValue = 0;
};

struct HMIChartSeries {
    int nIndex = 0;
    COLORREF crColor = 0;
    CString strLabel;
    std::vector<HMIChartValue> values;  // one per segment, in segment order
};

class CHMISegmentChart {
public:
    CHMISegmentChart(int x, int y, int w, int h);
    virtual ~CHMISegmentChart();
    CHMISegmentChart(const CHMISegmentChart&) = delete;
    CHMISegmentChart& operator=(const CHMISegmentChart&) = delete;

    // ---- the model
    BOOL AddSegment(const CString& label);
    BOOL AddSeries(const CString& label, COLORREF colour);
    // The segment is checked first, then the series.
    BOOL SetValue(int segment, int series, int value);
    BOOL RemoveSegment(int index);
    BOOL RemoveSeries(int index);
    void Clear();

    int GetSegmentCount() const { return m_nSegments; }
    int GetSeriesCount() const { return m_nSeries; }
    const std::vector<HMIChartSegment>& GetSegments() const { return m_segments; }
    const std::vector<HMIChartSeries>& GetSeries() const { return m_series; }
    // The value of a series for a segment, by their numbers; 0 when either is unknown.
    int GetValue(int segment, int series) const;
    // The scale maximum: the largest value, never below 0.
    int GetScaleMax() const;

    // ---- place and colours
    void SetPosition(int x, int y) { m_ptPos = CPoint(x, y); }
    virtual void SetSize(int w, int h) = 0;
    void SetWindowSize(int cx, int cy) { m_szWindow = CSize(cx, cy); }
    CPoint GetPosition() const { return m_ptPos; }
    CSize GetSize() const { return m_szChart; }
    void SetAxisTextColor(COLORREF cr) { m_crAxisText = cr; }
    COLORREF GetAxisTextColor() const { return m_crAxisText; }
    void SetLegendBackColor(COLORREF cr) { m_crLegendBack = cr; }
    COLORREF GetLegendBackColor() const { return m_crLegendBack; }
    void SetLegendTextColor(COLORREF cr) { m_crLegendText = cr; }
    COLORREF GetLegendTextColor() const { return m_crLegendText; }

    virtual void Draw(CDC* pDC) = 0;
    // The legend box at the chart's right, one colour square and label per series, centred on
    // the chart's height.
    void DrawLegend(CDC* pDC);

    // ---- animation (nothing in the player switches it on; the window steps it on a timer)
    virtual void SetAnimation(BOOL on, int type) = 0;
    virtual void StepAnimation() = 0;
    int GetAnimationProgress() const { return m_nProgress; }
    BOOL GetAnimationOn() const { return m_bAnimation; }

protected:
    // The axes from the origin (x0, y0) with their arrow heads; the horizontal one ends at the
    // chart's right edge.
    void DrawAxes(CDC* pDC, int x0, int y0);
    // "max", "max / 2" and "0", right-aligned left of the vertical axis, above the baseline yb.
    void DrawScale(CDC* pDC, int x0, int yb, int nMax);
    // One segment label, centred at x under the axis at y0.
    void DrawSegmentLabel(CDC* pDC, const CString& label, int x, int y0, int height);
    // A value's height over the span: at the baseline (0) when the scale maximum is not above 0.
    static int ScaledHeight(int value, int nMax, double span);
    const HMIChartSeries* FindSeries(int index) const;
    HMIChartSeries* FindSeries(int index);
    void MakeAxisFont(int height);
    void MakeLegendFont(LPCTSTR face, int height, int width);

    COLORREF m_crLegendText = 0;
    COLORREF m_crLegendBack = 0xFFFFFF;
    COLORREF m_crAxisText = 0;
    CFont* m_pAxisFont = nullptr;
    CFont* m_pLegendFont = nullptr;
    CSize m_szWindow;
    CSize m_szChart;
    CPoint m_ptPos;
    int m_nAnimationType = 0;
    int m_nProgress = 0;
    BOOL m_bAnimation = FALSE;

private:
    int m_nSegments = 0;
    int m_nSeries = 0;
    std::vector<HMIChartSegment> m_segments;
    std::vector<HMIChartSeries> m_series;
};

// A double as a chart value: rounded to the nearest integer, kept within the int range
// (NaN gives 0).
int ChartValueOf(double d);
// Blends what draw puts on a copy of the picture into the area of pDC with the constant alpha
// of the animation's progress (per cent); window is the size of the picture.
void BlendFading(CDC* pDC, CSize window, const CRect& area, int progress, const std::function<void(CDC*)>& draw);
// Fonts of these charts: weight 400 unless given, proof quality, the rest the defaults.
void CreateChartFont(CFont& font, LPCTSTR face, int height, int width = 0, int weight = 400);
