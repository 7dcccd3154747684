// The table of the demo's screens and the helpers they share.
#include "DemoScreens.h"

namespace demo {

using namespace screen_props;

// BuildDemo walks this table twice: first it joins the files opened at start with "&", giving
// main.yjg&alarms.yjg&records.yjg, then it builds and saves each row in order. A file name here
// must match the one used in user page lists and key scripts.
const std::vector<DemoScreen>& DemoScreens()
{
    // Built once, on the first call, so the returned reference stays valid for later callers.
    static const std::vector<DemoScreen> screens = {
        {"main.yjg", "Overview", BuildMainScreen, true},
        {"alarms.yjg", "Alarms", BuildAlarmScreen, true},
        {"records.yjg", "Records", BuildRecordsScreen, true},
        {"motion.yjg", "Motion", BuildMotionScreen, false},
        {"gauges.yjg", "Gauges", BuildGaugesScreen, false},
        {"trends.yjg", "Trends", BuildTrendScreen, false},
        {"diagram.yjg", "Diagram", BuildDiagramScreen, false},
        {"symbols.yjg", "Symbols", BuildSymbolsScreen, false},
        {"charts.yjg", "Charts", BuildChartsScreen, false},
        {"levels.yjg", "Levels", BuildLevelsScreen, false},
        {"history.yjg", "History", BuildHistoryScreen, false},
        {"media.yjg", "Media", BuildMediaScreen, false},
        {"timechart.yjg", "Time chart", BuildTimeChartScreen, false},
        {"controls.yjg", "Controls", BuildControlsScreen, false},
        {"switches.yjg", "Switches", BuildSwitchesScreen, false},
        {"widgets.yjg", "Widgets", BuildWidgetsScreen, false},
        {"libvalues.yjg", "Lib. values", BuildLibraryValuesScreen, false},
        {"libflows.yjg", "Lib. flows", BuildLibraryFlowsScreen, false},
        {"libtexts.yjg", "Lib. texts", BuildLibraryTextsScreen, false},
    };
    return screens;
}

// The text serves as both the creation text and the caption. The label is already in the screen
// when it is returned, so a caller can go on changing it.
CQZPSimpleLabelShape* Label(CExtDataModel& m, const char* key, QZPRect rc, const char* text, int size,
                            int weight)
{
    auto* l = new CQZPSimpleLabelShape;
    l->Create(rc, text);
    l->SetKeyId1(key);
    l->SetObjectCaption(text);
    l->SetFontColor(RGB(20, 20, 20));
    l->SetFaceName("Arial");
    l->SetPointSize(size);
    l->SetWeight(weight);
    l->SetNullPen(TRUE);
    l->SetBrushType(0);
    m.InsertShape(l);
    return l;
}

// Key 1 stays as it was, so SetAccessLists can still pick the shape by it; only key 3 takes the
// expression.
void Bind(CQZDrawShape* s, const char* expr)
{
    s->PutPropBoolValue(PID_VALUE_BOUND, TRUE);
    s->PutPropStringValue(PID_FIRST_VALUE_EXPR, expr);
    s->SetKeyId3(expr);
}

// Width and height size both canvas and page, while left and top are kept only as properties. The
// Diagram screen's 660, 470, 620, 480 gives a page rectangle of 0, 0, 620, 480.
void PlaceAt(CExtDataModel& m, const char* caption, int left, int top, int w, int h)
{
    m.SetCanvasSize(CSize(w, h));
    m.SetPagePosition(QZPRect(0, 0, w, h));
    m.SetBkColor(RGB(236, 240, 244));
    m.PutPropStringValue(PID_PAGE_CAPTION, caption);
    m.PutPropBoolValue(PID_PAGE_CENTRED, FALSE);
    m.PutPropIntValue(PID_PAGE_LEFT, left);
    m.PutPropIntValue(PID_PAGE_TOP, top);
    m.PutPropBoolValue(PID_PAGE_GIVES_WAY, FALSE);
}

}  // namespace demo
