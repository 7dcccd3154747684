#pragma once
// One axis of a time chart, horizontal (x) or vertical (y). It keeps the extent of its data
// (the full range) and what is shown (the visible range), maps values to pixels and back on a
// linear or logarithmic scale, chooses tick steps (numbers by 1-2-5, dates from a table of
// calendar steps), writes tick labels with a printf pattern of one floating conversion or as
// dates, and draws its labels, ticks and grid lines, title, arrow-headed axis line, value
// bands, reference lines and the block of markers of the series on it.
#include "charts/timechart/HMITimeChartObject.h"

#include <vector>

struct HMITimeChartBand {
    double dFrom = 0;
    double dTo = 0;
    COLORREF crColor = 0;
    COLORREF crSecond = 0;
    int nFillStyle = 6;  // 6 solid, 0 .. 5 the HS_ hatches
    char szText[260] = {0};
};

struct HMITimeChartReferenceLine {
    double dValue = 0;
    COLORREF crColor = 0;
    BYTE bFlag = 1;
    BYTE bShowValue = 1;
    int nPenStyle = PS_SOLID;
    short nWidth = 1;
    LOGFONT lfFont{};
    CString strText;  // stored only by the chart's record of version 1
};

class CHMITimeChartAxis : public CHMITimeChartObject {
    DECLARE_SERIAL(CHMITimeChartAxis)
public:
    CHMITimeChartAxis();
    CHMITimeChartAxis(const CHMITimeChartAxis&) = default;
    CHMITimeChartAxis& operator=(const CHMITimeChartAxis&) = default;

    // The axis' own fields only (no element fields).
    void Serialize(CArchive& ar) override;
    CHMITimeChartObject* Clone() const override { return new CHMITimeChartAxis(*this); }
    void Draw(CHMITimeChartDC* pDC) override;

    bool SetRange(double dMin, double dMax);
    void SetVisibleRange(double dMin, double dMax, double dStep);
    void ResetZoom();
    void GetVisibleRange(double& dMin, double& dMax, double& dStep) const;
    void ZoomBy(double dFactor);

    // Fills the coordinate of the point's value along the axis; the other stays as it is.
    CPoint ValueToPixel(CPoint pt, const HMITimeChartPoint& value) const;
    int ValueToPixel(double v) const;
    double PixelToValue(int nPixel) const;
    // The last point of the series whose x does not exceed the value (0 before the first);
    // -1 when the series is not there or has no points.
    int FindPointIndex(double dValue, int nSeries) const;

    void DrawMarker(CHMITimeChartDC* pDC, int x, int y, int nStyle, int nSize, COLORREF cr, bool bSymbol) const;
    int DrawSeriesMarkers(CHMITimeChartDC* pDC, bool bDraw);

    BOOL SetBand(int nIndex, const HMITimeChartBand& band);
    void RemoveBand(int nIndex);
    void ClearBands();
    BOOL AddReferenceLine(int nIndex, double dValue, COLORREF cr, int nPenStyle);
    void RemoveReferenceLine(int nIndex);
    HMITimeChartReferenceLine* GetReferenceLine(int nIndex);
    const std::vector<HMITimeChartBand>& GetBands() const { return m_bands; }
    const std::vector<HMITimeChartReferenceLine>& GetReferenceLines() const { return m_refLines; }
    std::vector<HMITimeChartReferenceLine>& ReferenceLines() { return m_refLines; }

    void SetLabelFont(const LOGFONT& lf) { m_lfLabel = lf; }
    void SetLabelFont(const char* lpszFace, int nHeight, int nWeight);
    void SetTitleFont(const LOGFONT& lf) { m_lfTitle = lf; }
    void SetTitleFont(const char* lpszFace, int nHeight, int nWeight);
    const LOGFONT& GetLabelLogFont() const { return m_lfLabel; }
    const LOGFONT& GetTitleLogFont() const { return m_lfTitle; }
    bool IsDateTime() const { return m_bDateLabels; }
    const CString& GetTitle() const { return m_strTitle; }
    const CString& GetLabelFormat() const { return m_strLabelFormat; }
    bool HasTitle() const { return m_strTitle != "" && m_strTitle != " "; }

    // The tick label of a value: a date in the label format on a date axis, else the label
    // format applied to the value.
    CString FormatLabel(double v) const;
    // The room the axis takes beside the plot: for a vertical axis the larger of its widest
    // label plus the gap and its title width plus the tick length; for a horizontal axis its
    // label height plus the gap.
    int MeasureNeed(CHMITimeChartDC* pDC) const;

    static double RoundToDigits(double v, int nDigits);
    static double NiceStep(int nCount, double dMin, double dMax);
    static double DateStep(int nCount, double dMin, double dMax);
    static void SnapRange(double& dMin, double& dMax, double dStep);
    static void SnapDateRange(double& dMin, double& dMax, double dStep);

    std::vector<HMITimeChartBand> m_bands;
    std::vector<HMITimeChartReferenceLine> m_refLines;
    double m_dFullMin;
    double m_dFullMax;
    double m_dVisibleMin;
    double m_dVisibleMax;
    double m_dStep = 0.1;
    double m_dTickArea = 0;
    double m_dMarkerBlock = 0;
    double m_dSpan = 1.0;
    int m_nPosY = 0;
    int m_nPosX = 0;
    int m_nLength = 1;
    CRect m_rcChartArea;
    int m_nVertical = 0;
    int m_nLinear = 1;
    int m_nSide = 2;
    bool m_bShowSeriesMarkers = true;
    bool m_bDateLabels = false;
    bool m_bGrid = true;
    bool m_bAutoScale = true;
    CString m_strTitle = " ";
    CString m_strLabelFormat = "%5.1f";
    int m_nTickLength = 5;
    int m_nMarkerSize = 10;
    int m_nLabelGap = 5;
    COLORREF m_crGrid = RGB(150, 150, 150);
    int m_nGridStyle = PS_DOT;

private:
    void AutoScale(CHMITimeChartDC* pDC);
    void DrawBody(CHMITimeChartDC* pDC);
    void DrawLinearTicks(CHMITimeChartDC* pDC, double dPixelsPerStep);
    void DrawLogTicks(CHMITimeChartDC* pDC);
    CString TickLabel(double v, int nCount, int nNumber) const;
    void DrawTick(CHMITimeChartDC* pDC, int nAt, bool bOrigin, const CString* pLabel);
    void DrawBands(CHMITimeChartDC* pDC);
    void DrawReferenceLines(CHMITimeChartDC* pDC);
    void DrawArrowHead(CHMITimeChartDC* pDC, int x, int y, int nDirection, int nSize) const;
    void RefreshSpan() { m_dSpan = m_dVisibleMax - m_dVisibleMin; }
    void ApplyRangeRules(double& dMin, double& dMax, double& dStep, double dGivenStep);
    CSize LabelExtent(CHMITimeChartDC* pDC, double v) const;
    int PlotLeft() const;
    int PlotBottom() const;

    LOGFONT m_lfLabel{};
    LOGFONT m_lfTitle{};
};

// A label format is used only when it holds exactly one floating conversion (%f, %e, %g and
// their capitals, with flags, width and precision) and nothing else but text and "%%".
bool IsSafeNumberFormat(const CString& fmt);
// The value in the format into a bounded buffer; an unsafe format writes it with "%5.1f".
CString FormatChartNumber(const CString& fmt, double v);
