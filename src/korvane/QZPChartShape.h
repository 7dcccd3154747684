#pragma once
// The library's chart: a composite that shows a numeric table (QZPChartData.h) in one of the
// library's chart styles. It always holds a table of its own; UpdateData takes a copy of the
// content of the table it is given, so the caller keeps or deletes its table as it likes.
#include "korvane/QZCompositeShape.h"
#include "korvane/QZPChartData.h"

// The library's chart styles; a script hands any number over as a style.
enum QZP_CHART_STYLE : int {
    QZP_CHART_DEFAULT = 0,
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

private:
    int m_nChartStyle = QZP_CHART_DEFAULT;
    CQZPChartData m_data;
};
