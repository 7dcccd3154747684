#pragma once
// The library's chart: a composite that shows a numeric table (QZPChartData.h) in one of the
// library's chart styles. It always holds a table of its own; UpdateData takes a copy of the
// content of the table it is given, so the caller keeps or deletes its table as it likes.
//
// The table's rows are the categories (a query's records) and its columns the series (a
// query's fields): the main title and the subtitle at the top, the column texts in a legend on
// the right, the row texts under the categories, the X and Y axis titles beside the axes.
//   bars (the default, and any style not named below): one bar per column in each row's group
//   lines: one line per column across the rows, a dot on each value
//   pie: the shares of the first row's columns (of the first column's rows when there is one
//        column), negative values counting as none
// The value axis runs from 0 (or the lowest value, when below 0) to the highest, by 1-2-5
// steps. An empty table shows the titles and the frame only.
#include "korvane/QZCompositeShape.h"
#include "korvane/QZPChartData.h"

// The library's chart styles; a script hands any number over as a style.
enum QZP_CHART_STYLE : int {
    QZP_CHART_DEFAULT = 0,
    QZP_CHART_BAR = 0,
    QZP_CHART_LINE = 1,
    QZP_CHART_PIE = 2,
};

class CQZPChartShape : public CQZCompositeShape {
    DECLARE_SERIAL(CQZPChartShape)
public:
    CQZPChartShape();
    CQZPChartShape(const CQZPChartShape& src);
    CQZPChartShape& operator=(const CQZPChartShape& src);
    CQZDrawShape* Copy() override { return new CQZPChartShape(*this); }

    int GetChartStyle() const { return m_nChartStyle; }
    void SetChartStyle(const int& nStyle) { m_nChartStyle = nStyle; }
    // Takes the titles, texts and values of the table (a null table changes nothing).
    void UpdateData(const CQZPChartData* pData);
    // The chart's current table; never null.
    CQZPChartData* GetChartData() { return &m_data; }
    const CQZPChartData* GetChartData() const { return &m_data; }

    void Serialize(CArchive& ar) override;
    // The chart under the composite's own shapes.
    void OnDraw(CDC* pDC) override;

    // The rectangle the values are plotted in (bars and lines) or the pie's square.
    QZPRect GetPlotRect() const;
    // The value axis: its lowest and highest value and its step.
    void GetValueAxis(double& dLow, double& dHigh, double& dStep) const;
    // A column's colour.
    static COLORREF SeriesColor(int nCol);

private:
    void DrawBars(CDC* pDC, const QZPRect& plot);
    void DrawLines(CDC* pDC, const QZPRect& plot);
    void DrawPie(CDC* pDC, const QZPRect& plot);
    void DrawValueAxis(CDC* pDC, const QZPRect& plot);
    void DrawLegend(CDC* pDC, const QZPRect& rc);
    // The y of a value on the value axis
    int ValueY(const QZPRect& plot, double dValue) const;

    int m_nChartStyle = QZP_CHART_DEFAULT;
    CQZPChartData m_data;
};
