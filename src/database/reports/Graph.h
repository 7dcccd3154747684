#pragma once
// CGraph: a self-drawn two-dimensional line graph. It keeps named curves of (x, y) points,
// scales all of them into one frame of 0 ... 1, and draws axes with arrow heads and labelled
// ticks, a grid, a legend and the curves, as smooth polynomial curves (Lagrange through `order`
// neighbouring points) or straight segments, one pixel column at a time. It prints itself on
// one page (document "Graph2D").
//
// The frame is the data's own: the extremes start from the first point, so values beyond any
// fixed bound scale right. Curves of many points are thinned for drawing to kMaxPoints points
// chosen so that peaks and troughs stay (largest-triangle buckets, first and last point kept);
// the frame is taken from every point before thinning.
#include "platform/gdiplus/GdiObjects.h"
#include "platform/win/CWnd.h"

#include <string>
#include <vector>

struct CGraphPoint {
    double x = 0;
    double y = 0;
};

class CGraphLabelFormatter {
public:
    virtual ~CGraphLabelFormatter() = default;
    virtual std::u16string Format(double value) const = 0;
};

// A date-time (days since 30 December 1899) as "%m.%d %H:%M:%S"
class CDateTimeLabelFormatter : public CGraphLabelFormatter {
public:
    std::u16string Format(double value) const override;
};

// "%.2f"
class CValueLabelFormatter : public CGraphLabelFormatter {
public:
    std::u16string Format(double value) const override;
};

struct CGraphSeries {
    std::u16string m_strName;
    std::vector<CGraphPoint> m_points;  // as added
    std::vector<CGraphPoint> m_display; // scaled to 0 ... 1 and thinned, by Rescale
    COLORREF m_color = 0;
    double m_dLineWidth = 2;
    BYTE m_nOrder = 2; // points of the polynomial
};

class CDC;

class CGraph : public CWnd {
public:
    static constexpr int kMaxPoints = 20;
    enum { LineModePolynomial = 0, LineModeStraight = 2 };

    CGraph();
    ~CGraph() override;

    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    void ResetDefaults();
    void AddSeries(const std::u16string& name, const std::vector<CGraphPoint>& points, int order);
    void RemoveAllSeries();
    void SetLabelFormatters(CGraphLabelFormatter* x, CGraphLabelFormatter* y)
    {
        m_pXFormatter = x;
        m_pYFormatter = y;
    }
    void SetXStep(double d) { m_dXStep = d; }
    void SetRightMargin(double d) { m_dRightMargin = d; }
    void SetLineMode(int mode) { m_nLineMode = mode; }
    int GetLineMode() const { return m_nLineMode; }
    // Prints through the print dialog; FALSE when cancelled or refused
    BOOL Print();
    const std::vector<CGraphSeries>& GetSeries() const { return m_series; }
    // Draws the graph into rc of a device context (the window's paint does this on its client)
    void Draw(CDC* pDC, const CRect& rc, bool bPrinter);
    // The pixel row of curve k in pixel column x of a client area cx by cy (-1 when the curve
    // has no value there), as Draw puts it
    int CurveRowAt(size_t k, int x, int cx, int cy) const;

    // The value rules, on display points sorted by x
    static double StraightAt(const std::vector<CGraphPoint>& pts, double t);
    static double PolynomialAt(const std::vector<CGraphPoint>& pts, int order, double t);
    // Keeps at most n points, peaks and troughs among them
    static std::vector<CGraphPoint> Thin(const std::vector<CGraphPoint>& pts, int n);

    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* pDC) override { return TRUE; }

    COLORREF m_crBack = 0;
    COLORREF m_crAxis = RGB(0, 255, 0);
    double m_dLeftMargin = 50, m_dRightMargin = 60, m_dTopMargin = 10, m_dBottomMargin = 30;
    double m_dAxisWidth = 2;
    double m_dXStep = 120, m_dYStep = 30;
    CFont m_fontTitle, m_fontLabel;
    COLORREF m_crText = RGB(0, 255, 0);
    double m_dLabelGap = 5;
    int m_nXLabelOffset = 6;
    COLORREF m_crGrid = RGB(0, 128, 0);
    double m_dGridWidth = 1;
    BYTE m_bGrid = 1;
    double m_dViewXFrom = 0, m_dViewXTo = 0, m_dViewYFrom = 0, m_dViewYTo = 0;
    std::vector<CGraphSeries> m_series;
    int m_nLineMode = LineModePolynomial;
    std::vector<COLORREF> m_palette;
    double m_dXScale = 1, m_dYScale = 1, m_dXMin = 0, m_dYMin = 0;
    CGraphLabelFormatter* m_pXFormatter = nullptr;
    CGraphLabelFormatter* m_pYFormatter = nullptr;
    int m_nMaxPoints = kMaxPoints;

protected:
    QWidget* CreateWidget(QWidget* parent, bool topLevel) override;

private:
    void Rescale();
    void MakeFonts(int titleHeight, int labelHeight);
    void RepaintNow();
    double ValueAt(const CGraphSeries& s, double t) const;
};
