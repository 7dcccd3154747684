#pragma once
// One data series of a time chart: points (x, y as doubles) mapped to pixels through one x
// and one y axis of the chart, drawn as connected lines or dots, with an optional filled area
// (down to the plot's bottom or back along a partner series) and markers. It also builds
// trends (linear, cubic and least-squares polynomial in x) and five moving averages.
//
// The points are the series' own (copied or loaded) or the caller's array, which the caller
// keeps alive; a copy of a series shares a caller's array and copies an own one.
#include "charts/timechart/HMITimeChartObject.h"

#include <vector>

// The result of the last polynomial fit: up to 21 coefficients, lowest power first.
struct HMIPolynomialFit {
    static constexpr int kMaxTerms = 21;
    int nTerms = 0;
    double c[kMaxTerms] = {};
};

// A line segment of the last drawing pass that touches the plot area.
struct HMITimeChartSegment {
    int x1, y1, x2, y2;
};

class CHMITimeChartDataSerie : public CHMITimeChartObject {
    DECLARE_SERIAL(CHMITimeChartDataSerie)
public:
    CHMITimeChartDataSerie();
    CHMITimeChartDataSerie(const CHMITimeChartDataSerie& src) : CHMITimeChartObject(src) { *this = src; }
    CHMITimeChartDataSerie& operator=(const CHMITimeChartDataSerie& src);

    void Serialize(CArchive& ar) override;
    CHMITimeChartObject* Clone() const override { return new CHMITimeChartDataSerie(*this); }
    void Draw(CHMITimeChartDC* pDC) override;
    void DrawMarkers(CHMITimeChartDC* pDC);

    int GetCount() const { return m_nCount; }
    int GetXAxisIndex() const { return m_nXAxis; }
    int GetYAxisIndex() const { return m_nYAxis; }
    const HMITimeChartPoint* GetPoints() const { return m_pPoints; }
    // The series points at the caller's array (bCopy FALSE) or at a copy of its own.
    void SetPoints(const HMITimeChartPoint* pts, int nCount, BOOL bCopy);
    bool OwnsPoints() const { return m_bOwnsPoints; }
    void ResetRange();
    // The 324-byte information record.
    void GetInfo(BYTE (&record)[324]) const;
    const std::vector<HMITimeChartSegment>& GetSegments() const { return m_segments; }
    const HMIPolynomialFit& GetFit() const { return m_fit; }

    // Trends and averages: new arrays the caller owns; empty when they cannot be built.
    std::vector<HMITimeChartPoint> BuildLinearTrend(int nExtra) const;
    std::vector<HMITimeChartPoint> BuildCubicTrend(int nExtra) const;
    std::vector<HMITimeChartPoint> BuildPolynomialTrend(int nTerms, int nExtra);
    std::vector<HMITimeChartPoint> MovingAverage(int n) const;
    std::vector<HMITimeChartPoint> ExponentialAverage(int n) const;
    std::vector<HMITimeChartPoint> WeightedAverage(int n) const;
    std::vector<HMITimeChartPoint> TriangularAverage(int n) const;
    std::vector<HMITimeChartPoint> SineWeightedAverage(int n) const;
    // Least squares of nTerms coefficients in x over the points into the fit; FALSE when the
    // normal matrix is singular or nTerms is not 1 .. 21.
    BOOL FitPolynomial(int nCount, int nTerms, const HMITimeChartPoint* pts);
    // Gauss-Jordan elimination with partial pivoting of the size x size row-major matrix; the
    // solution replaces the right side. FALSE when a pivot is 0.
    static BOOL SolveLinearSystem(double* pMatrix, double* pVector, int nSize);

    int m_nRangeStart = 0;
    int m_nRangeEnd = 0;
    int m_nXAxis = 0;
    int m_nYAxis = 0;
    int m_nSeriesNumber = 0;
    int m_nLineWidth = 1;
    int m_nFillStyle = 6;
    int m_nMarkerKind = 0;
    int m_nMarkerSymbol = 0;
    int m_nMarkerSize = 10;
    UINT m_nSpare = 0;
    bool m_bShowMarkers = false;
    bool m_bFillArea = false;
    bool m_bInvertingFill = true;
    COLORREF m_crFill = RGB(255, 255, 255);
    CString m_strName = " ";
    int m_nDrawStyle = 0;
    short m_nFillPartner = 1;

private:
    HMIPolynomialFit m_fit;
    const HMITimeChartPoint* m_pPoints = nullptr;
    std::vector<HMITimeChartPoint> m_own;
    int m_nCount = 0;
    bool m_bOwnsPoints = false;
    std::vector<HMITimeChartSegment> m_segments;
};
