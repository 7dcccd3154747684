#pragma once
// The chart report (template 147): history curves in a line graph, one per query of the
// RealData table (time across, value up), printed as the graph's document "Graph2D".
#include "database/reports/Graph.h"
#include "platform/win/CDialog.h"

#include <memory>

class CHMIReportChartDlg : public CDialog {
public:
    enum { IDD = 147 };
    explicit CHMIReportChartDlg(CWnd* pParent = nullptr);
    ~CHMIReportChartDlg() override;

    BOOL m_bLinear = FALSE;
    CGraph m_graph;
    CDateTimeLabelFormatter m_xFormatter;
    CValueLabelFormatter m_yFormatter;

    BOOL OnInitDialog() override;
    void OnSize(UINT nType, int cx, int cy) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnQuery();
    // One curve from a statement over RealData, named after the variable text
    void AddQueryCurve(const CString& strSQL, const CString& strName);
    void OnLinear();

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};

// The points of a history query as the graph takes them: (time, value) in record order
std::vector<CGraphPoint> HistoryCurve(const CString& strSQL);
