#pragma once
// The history chart window that the history chart shape places on a screen: a title bar, four
// buttons (print, linear, delete all, query) and a line graph of history curves, one per query
// of the RealData table, as in the chart report.
#include "database/DatabaseReader.h"
#include "database/reports/Graph.h"
#include "platform/gdiplus/GdiObjects.h"
#include "platform/win/CWnd.h"

#include <memory>

class CHMIOwnerDrawButton;
class CHMIStatic;

class CHMIHistoryChartWnd : public CWnd {
public:
    enum { IDC_TITLE = 540, IDC_PRINT = 200, IDC_LINEAR = 201, IDC_DELETE_ALL = 202, IDC_QUERY = 203, IDC_GRAPH = 500 };

    CHMIHistoryChartWnd();
    ~CHMIHistoryChartWnd() override;

    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    void SetTitleText(const CString& text);
    CHMIStatic* GetTitle() { return m_pTitle.get(); }
    CGraph* GetGraph() { return m_pGraph.get(); }
    // The four buttons and the graph, in the order Tab walks them
    CWnd* GetControl(int n) const;
    // Enables or disables the six controls (the shape does, as the screen's mode changes)
    void EnableControls(BOOL bEnable);
    BOOL IsLinear() const { return m_bLinear; }
    // One curve from a statement over RealData, named after the variable text, added once its
    // rows are read (the screens go on meanwhile)
    void AddQueryCurve(const CString& strSQL, const CString& strName);
    BOOL IsReading() const { return m_reads.IsReading(); }
    void OnDestroy() override;

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnSize(UINT nType, int cx, int cy) override;
    BOOL OnEraseBkgnd(CDC* pDC) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    QWidget* CreateWidget(QWidget* parent, bool topLevel) override;

private:
    void CreateControls();
    void OnQuery();

    CDateTimeLabelFormatter m_xFormatter;
    CValueLabelFormatter m_yFormatter;
    CBrush m_brushBack;
    BOOL m_bLinear = FALSE;
    std::unique_ptr<CHMIOwnerDrawButton> m_pPrint, m_pLinear, m_pDeleteAll, m_pQuery;
    std::unique_ptr<CHMIStatic> m_pTitle;
    std::unique_ptr<CGraph> m_pGraph;
    CPendingRead m_reads;
};
