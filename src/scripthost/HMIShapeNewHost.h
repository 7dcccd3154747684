#pragma once
// The fallback host: the bar and pie chart shape and every keyed shape that no other host class
// serves. Besides the common entries it holds at most one chart table, which a script defines,
// fills by row and column (the script names the row first, the table the column first) and
// hands to the chart shape in one update, after which the table is gone.
#include "scripthost/HMIShapeHostBase.h"

#include <memory>

class CQZPChartData;

class CHMIShapeNewHost : public CHMIShapeHostBase {
public:
    CHMIShapeNewHost();
    ~CHMIShapeNewHost() override;

    DECLARE_HOST_TABLES("HMIShapeNewHost")

    // The table held, null before DefineChartData and after an update
    const CQZPChartData* GetChartData() const { return m_pChartData.get(); }

    void SetChartStyle(short nStyle);
    void DefineChartData(short nRows, short nCols);
    void SetChartData(short nRow, short nCol, double dValue);
    void UpdateChartData() {}
    void UpdateSimpleChart(const CString& strUnused, short nKind);
    void SetChartRowText(short nRow, const CString& strText);
    void SetChartColText(short nCol, const CString& strText);

    // The seven chart-table entries (positions 105 to 111 of this class's table)
    static const automation::DispatchMap<CHMIShapeHostBase>& ChartEntries();

private:
    std::unique_ptr<CQZPChartData> m_pChartData;
};
