// The report dialogs' entry points.
#include "lists/reports/ReportDialogs.h"

#include "database/reports/HMIHistoryQueryDlg.h"
#include "database/reports/HMIReportChartDlg.h"
#include "lists/reports/HMIWarningReportDlg.h"

namespace reports {

namespace {
// The dialog lives on the stack for just as long as it is open: the call returns once the user
// closes it, and the result is dropped. Dlg needs a constructor that takes the parent window.
template <class Dlg>
void RunModal(CWnd* pParent)
{
    Dlg dlg(pParent);
    dlg.DoModal();
}
} // namespace

void ShowWarningReport(CWnd* pParent) { RunModal<CHMIWarningReportDlg>(pParent); }
void ShowEventsReport(CWnd* pParent) { RunModal<CHMIEventsReportDlg>(pParent); }
void ShowHistoryReport(CWnd* pParent) { RunModal<CHMIHistoryQueryDlg>(pParent); }
void ShowChartSet(CWnd* pParent) { RunModal<CHMIChartSetDlg>(pParent); }
void ShowChartReport(CWnd* pParent) { RunModal<CHMIReportChartDlg>(pParent); }

} // namespace reports
