#pragma once
// CHMITimeChartShape (type 677): a static chart stored with its screen: data series over
// several horizontal and vertical axes, a legend, a title label, further labels and data
// notations, and measuring boxes between stored points. It is bound to no variable; its data
// come from the screen file or from AddSeries. The mouse goes to the rectangle shape
// unchanged, so operators cannot act on its contents; the cursor, zoom rectangle, measuring
// and annotation operations are there for whoever drives them (nothing in the player does):
// at run time the only one that shows is the measuring box of each stored measurement.
//
// The stored form is laid out in HMITimeChartStream.h.
#include "charts/timechart/HMITimeChartAxis.h"
#include "charts/timechart/HMITimeChartDataSerie.h"
#include "charts/timechart/HMITimeChartObject.h"

#include "korvane/QZRectShape.h"

#include <memory>
#include <vector>

struct HMITimeChartMeasurement {
    int nStartSeries = 0;
    int nStartPoint = 0;
    int nEndSeries = 0;
    int nEndPoint = 0;
};

struct HMITimeChartLegendHit {
    CRect rc;
    CHMITimeChartDataSerie* pSeries = nullptr;
};

class CHMITimeChartShape : public CQZRectShape {
    DECLARE_SERIAL(CHMITimeChartShape)
public:
    static constexpr UINT kTypeId = 677;
    // The colours new series take in turn.
    static const COLORREF kPalette[12];

    CHMITimeChartShape();
    CHMITimeChartShape(const CHMITimeChartShape& src);
    CHMITimeChartShape& operator=(const CHMITimeChartShape& src);
    ~CHMITimeChartShape() override;
    CQZDrawShape* Copy() override { return new CHMITimeChartShape(*this); }

    void Serialize(CArchive& ar) override;
    virtual void FormatAxisLabel(CString& out, int* pTickCount, int* pTickNumber, const double* pValue,
                                 const CString* pFormat);
    virtual void SerializeChart(CArchive& ar, unsigned nVersion);
    // Extra labels or notations, a logarithmic axis or a reference line's text: what only the
    // chart's record of version 1 holds (HMITimeChartStream.h).
    BOOL HoldsWhatVersion0Loses() const;
    // The body as the 3-D drawing draws it, with the base's outline.
    void OnDrawFlat(CDC* pDC) override;
    void OnDraw3d(CDC* pDC) override;

    // Series and axes
    CHMITimeChartDataSerie* AddSeries(const HMITimeChartPoint* pts, int nCount, int nSeries, int nXAxis, int nYAxis,
                                      BOOL bCopy);
    void UpdateAxesForSeries(int nXAxis, int nYAxis, int nSeries);
    CHMITimeChartDataSerie& GetSeries(int i) { return m_series.at(size_t(i)); }
    CHMITimeChartAxis& GetXAxis(int i) { return m_xAxes.at(size_t(i)); }
    CHMITimeChartAxis& GetYAxis(int i) { return m_yAxes.at(size_t(i)); }
    // The element at i, or null when there is none (an index from a file or a caller).
    CHMITimeChartDataSerie* FindSeries(int i);
    const CHMITimeChartDataSerie* FindSeries(int i) const;
    CHMITimeChartAxis* FindXAxis(int i);
    CHMITimeChartAxis* FindYAxis(int i);
    int IndexOfSeries(const CHMITimeChartDataSerie* p) const;
    int IndexOfAxis(const CHMITimeChartAxis* p) const;
    void RemoveSeries(int i);
    void RemoveXAxis(int i);
    void RemoveYAxis(int i);
    int GetSeriesCount() const { return int(m_series.size()); }
    int GetXAxisCount() const { return int(m_xAxes.size()); }
    int GetYAxisCount() const { return int(m_yAxes.size()); }
    void SetMargins(int l, int t, int r, int b);
    void SelectSeries(int i);
    void SelectXAxis(int i);
    void SelectYAxis(int i);
    void ClearChart();

    // Elements after the title label (labels and notations), and the measurements.
    int GetElementCount() const { return int(m_elements.size()); }
    CHMITimeChartObject* GetElement(int i) { return m_elements.at(size_t(i)).get(); }
    std::vector<HMITimeChartMeasurement>& Measurements() { return m_measurements; }
    CHMITimeChartLabel& TitleLabel() { return m_titleLabel; }
    const std::vector<HMITimeChartLegendHit>& LegendHits() const { return m_legendHits; }

    // Mapping for the elements: FALSE when the series or one of its axes is not there.
    const CRect& GetPlotArea() const { return m_rcPlot; }
    BOOL MapValue(int nSeries, double x, double y, CPoint& pt);
    BOOL MapPoint(int nSeries, int nPoint, CPoint& pt);
    BOOL MapSeriesMiddle(int nSeries, CPoint& pt) { return MapPoint(nSeries, FindSeries(nSeries) ? FindSeries(nSeries)->GetCount() / 2 : -1, pt); }

    // Drawing
    void DrawChart(CDC* pDC);
    void DrawChartBody(CHMITimeChartDC* pDC);
    void DrawLegend(CHMITimeChartDC* pDC, CRect& rcInner);

    // Cursor, zoom, measuring and annotations
    void DrawMeasurements(CHMITimeChartDC* pDC);
    void DrawMeasureBox(CHMITimeChartDC* pDC, CRect rc, int nStartSeries, int nEndSeries);
    void DrawZoomRect(CHMITimeChartDC* pDC);
    void DrawCursor(CHMITimeChartDC* pDC);
    void DrawCursorReadout(CHMITimeChartDC* pDC);
    void SnapToNearestSeries(CPoint& pt);
    BOOL GetCursorValue(int nSeries, double& x, double& y);
    void SetCursorAt(int nSeries, double x, BOOL bRecentre);
    CHMITimeChartLabel* AddLabel(const CRect& rc, const CString& text);
    CHMITimeChartLabel* AddLabelCentered(const CString& text);
    void AddEmptyLabel();
    CHMITimeChartDataNotation* AddNotation(int nSeries, int nPoint);
    void AddLinearTrend();
    void AddCubicTrend();
    BOOL SaveChartFile(const char* lpszPath, unsigned nVersion);
    BOOL LoadChartFile(const char* lpszPath);
    // The text of a value on an axis: a date in its label format on a date axis, else the
    // label format applied to it.
    static CString AxisValueText(const CHMITimeChartAxis& axis, double v);

    HMIChartMarkerFn m_markers[kHMIChartMarkerCount];
    COLORREF m_crSpare1;
    COLORREF m_crSpare2;
    COLORREF m_crOverlayText;
    bool m_bFilledZoomRect = true;
    bool m_bShowLegend = true;
    bool m_bSpare1 = true;
    bool m_bSpare2 = false;
    int m_nLegendSide = 1;
    bool m_bCursorSnapping = true;
    int m_nSnapDistance = 10;
    int m_nCursorOptions = 7;
    CRect m_rcPlot;
    CRect m_rcMeasure;
    CRect m_rcSpare;
    CRect m_rcDevice;
    CPoint m_ptSpare;
    int m_nMode = 0;
    int m_nStartSeries = 0;
    int m_nEndSeries = 0;
    int m_nMargins[4] = {4, 4, 4, 4};
    int m_nAxisSpacing = 5;
    int m_nFixedCursorSeries = -1;
    CRect m_rcZoom;
    CPoint m_ptDragStart;
    CPoint m_ptPrevCursor{-1, -1};
    CPoint m_ptSpare2;
    CPoint m_ptCursor;
    bool m_bDragging = false;
    bool m_bSpare3 = false;
    bool m_bSpare4 = false;
    double m_dCursorValue = 0;
    bool m_bShowCursorValue = false;
    int m_nCurrentSeries = -1;
    double m_dCursorX = 0;
    double m_dCursorY = 0;
    CString m_strSpare1;
    CString m_strSpare2;
    int m_nMeasureEnds[2][2] = {{0, 0}, {0, 0}};  // (series, point) of the two ends
    int m_nModified = 0;

private:
    void CopyChartFrom(const CHMITimeChartShape& src);
    CString AxisValueTextFor(const CHMITimeChartAxis& axis, double v);
    // The cursor figure (lines and box) at a point, drawn in the inverting raster mode.
    void DrawCursorFigure(CHMITimeChartDC* pDC, CPoint pt);

    CHMITimeChartLabel m_titleLabel;
    std::vector<HMITimeChartMeasurement> m_measurements;
    std::vector<HMITimeChartLegendHit> m_legendHits;
    std::vector<CHMITimeChartDataSerie> m_series;
    std::vector<CHMITimeChartAxis> m_xAxes;
    std::vector<CHMITimeChartAxis> m_yAxes;
    std::vector<std::unique_ptr<CHMITimeChartObject>> m_elements;
};

// The sample series the screen model gives a new chart: one program-wide array of six points,
// written again each time and handed over without copying.
void TimeChartSample(CQZDrawShape* pShape);
const HMITimeChartPoint* TimeChartSamplePoints();
