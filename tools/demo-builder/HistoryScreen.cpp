// History: the reports over the project database. Its buttons open the History Report (the
// history rows of a query, printed or exported to a workbook or CSV), the chart report (one
// curve per query) and the warning report, by the click actions and by a script of "app".
#include "DemoScreens.h"
#include "korvane/QZRectShape.h"
#include "screens/ShapeActions.h"

namespace demo {

using namespace screen_props;

namespace {

CQZRectShape* Button(CExtDataModel& m, const char* key, int top, const char* caption)
{
    auto* b = Shape<CQZRectShape>(m, key, QZPRect(20, top, 220, top + 34), RGB(70, 130, 200));
    b->SetObjectCaption(caption);
    b->SetWithLabelShow(TRUE);
    b->SetShowLabelAtFirst(TRUE);
    b->SetFontColor(RGB(255, 255, 255));
    return b;
}

}  // namespace

void BuildHistoryScreen(CExtDataModel& m)
{
    PlaceAt(m, "History", 20, 520, 620, 300);
    Label(m, "title", QZPRect(20, 10, 600, 40), "History and reports", 14, 700);
    Button(m, "history_button", 60, "History Report...")->SetEventType(QM_ACTION_HISTORY_REPORT);
    Button(m, "chart_button", 110, "Chart Report...")->PutPropStringValue(PID_CLICK_SCRIPT, "app.ShowTrendDlg();");
    Button(m, "warning_button", 160, "Warning Report...")->SetEventType(QM_ACTION_ALARM_REPORT);
    Label(m, "history_hint", QZPRect(240, 64, 600, 90), "Query the tanks' history; print it or export it.");
    Label(m, "chart_hint", QZPRect(240, 114, 600, 140), "One curve per query of the history.");
    Label(m, "warning_hint", QZPRect(240, 164, 600, 190), "Every alarm the tanks raised.");
    Label(m, "export_hint", QZPRect(20, 220, 600, 280),
          "Exports are written as .xlsx workbooks (or CSV for a .csv name) and opened when complete.");
}

}  // namespace demo
