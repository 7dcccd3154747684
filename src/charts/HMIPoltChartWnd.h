#pragma once
// CHMIPoltChartWnd: the plot chart's window, a sweeping real-time plot drawn anti-aliased off
// screen and copied to the window in one step. Each refresh adds one point per series at the
// sampling cursor and moves the cursor 20 pixels on; once it has passed the right edge the
// points are cleared and the sweep starts again at the left, like an oscilloscope trace. The
// grid lines of the time axis are labelled with the clock time of the points under them.
//
// Mapping: a value y lies at top + (yMax - y) * height / (yMax - yMin) (a range larger than
// the plot is scaled down, not flattened); outside the range it lies beyond the plot's edge.
// A series keeps at most kMaxPointsPerSeries points, dropping the oldest.
#include "charts/HMIChartSeriesDef.h"
#include "platform/base/COleDateTime.h"
#include "platform/win/CWnd.h"

#include <QColor>

#include <deque>
#include <list>

class CQZDrawShape;
class QPainter;

struct CHMIPlotPoint {
    double x = 0, y = 0;  // client pixels
    double value = 0;
    COleDateTime time;
};

class CHMIPlotSeries {
public:
    short m_nNumber = 0;
    QColor m_color;
    BOOL m_bVisible = 1;
    std::deque<CHMIPlotPoint> m_listPoints;
};

class CHMIPoltChartWnd : public CWnd {
    DECLARE_DYNCREATE(CHMIPoltChartWnd)
public:
    static constexpr int kMaxPointsPerSeries = 1024;
    static constexpr int kCursorStep = 20;

    CHMIPoltChartWnd() = default;
    ~CHMIPoltChartWnd() override;

    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParent, UINT nID);
    void SetSeriesText(const CString& text);
    void UpdatePlotData(CQZDrawShape* pOwner, const CString& text);

    void AddSeries(COLORREF cr);
    void AddValue(double y, short series);
    void AddPoint(double x, double y, short series);
    void ClearAll();
    void SetSeriesVisible(short series, BOOL visible);
    void SetRange(double xmin, double xmax, double ymin, double ymax);
    void SetRunning(BOOL b);
    void SetShowValue(BOOL b) { m_bShowValue = b; }
    BOOL GetShowValue() const { return m_bShowValue; }
    void SetTitle(const CString& s) { m_strTitle = s; }
    void SetXLabel(const CString& s) { m_strXLabel = s; }
    void SetYLabel(const CString& s) { m_strYLabel = s; }
    void SetUnitText(const CString& s) { m_strUnit = s; }
    void SetCursorX(double x) { m_nCursorX = int(std::lround(x)); }
    double GetPlotWidth() const { return m_nPlotWidth; }
    int ValueAtX(const CHMIPlotSeries& s, int x) const;
    // The y pixel of a value and its way back
    double YOf(double value) const;
    double ValueOfY(double y) const;
    const std::list<CHMIPlotSeries>& GetSeries() const { return m_listSeries; }
    const CStringArray& GetTagNames() const { return m_arTagNames; }

    virtual void DrawChart(QPainter& p, const CRect& rc);
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC*) override { return TRUE; }
    void OnSize(UINT nType, int cx, int cy) override;
    void OnMouseMove(UINT nFlags, CPoint point) override;
    void OnLButtonDown(UINT nFlags, CPoint point) override;
    void OnRButtonDown(UINT nFlags, CPoint point) override;

    CStringArray m_arTagNames;
    CHMIChartSeriesDefArray m_arSeriesDefs;
    BOOL m_bRunning = 1;
    BOOL m_bShowValue = 0;
    CString m_strTitle = "GDIPlusPlot", m_strXLabel = "X AXIS", m_strYLabel = "Y AXIS", m_strUnit;
    int m_nXMin = 0, m_nXMax = 100, m_nYMin = 0, m_nYMax = 100;
    int m_nPlotLeft = 0, m_nPlotTop = 16, m_nPlotWidth = 0, m_nPlotHeight = 0;
    int m_nCursorX = 0;
    int m_nMouseX = 0, m_nMouseY = 0;
    short m_nSeries = 0;
    COLORREF m_crBack = 0;

private:
    void SetPlotArea(int cx, int cy);
    void PushPoint(short series, double x, double y);
    void DrawXGrid(QPainter& p);
    void DrawYGrid(QPainter& p);
    void DrawAllSeries(QPainter& p);
    void DrawSeries(QPainter& p, const CHMIPlotSeries& s, int r);
    void DrawCursor(QPainter& p, int x);
    std::list<CHMIPlotSeries> m_listSeries;
};
