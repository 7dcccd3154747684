#pragma once
// The report dialogs as the player's commands open them: the view's actions, the main frame's
// View menu, the double click on a library chart shape and the script entries of "app". Each
// runs its dialog modally and returns when it is closed.
class CWnd;

namespace reports {

void ShowWarningReport(CWnd* pParent = nullptr); // "Warning Report", the Alarm rows
void ShowEventsReport(CWnd* pParent = nullptr);  // "Events report", the Events rows
void ShowHistoryReport(CWnd* pParent = nullptr); // "History Report" in a list (190)
void ShowChartSet(CWnd* pParent = nullptr);      // "History Report" in a grid (28180)
void ShowChartReport(CWnd* pParent = nullptr);   // "Report", history curves

} // namespace reports
