#pragma once
// The chart report (template 147): history curves in a line graph, one per query of the
// RealData table (time across, value up), printed as the graph's document "Graph2D".
#include "database/DatabaseReader.h"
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
    // One curve from a statement over RealData, named after the variable text, added once its
    // rows are read (the screens go on meanwhile)
    void AddQueryCurve(const CString& strSQL, const CString& strName);
    BOOL IsReading() const { return m_reads.IsReading(); }
    void OnLinear();
    void OnDestroy() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    CPendingRead m_reads;
};

// The points of history rows as the graph takes them: (time, value) in record order, from the
// columns EventTime and CurrentValue; a row without a time is left out
std::vector<CGraphPoint> HistoryCurve(const CQueryRows& rows);
// Reads a history query's curve and adds it to the graph when it comes, unless the graph is
// gone by then; the read is the holder's
void ReadHistoryCurve(CPendingRead& reads, CGraph& graph, const CString& strSQL, const CString& strName);
