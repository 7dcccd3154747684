/*
 * Gives scripts the calls to rebuild, pause, restart and print a live display. Three of the four
 * rows work on a real-time chart alone; RealTimePrint also serves an event list and an alarm list,
 * so it looks up the shape's kind itself. StaticChain builds the rows once, after the common
 * entries, and hands them to BoundChain.
 */
#include "scripthost/HMIShapeRealChartHost.h"

#include "charts/MyRealTimeChartShape.h"
#include "charts/QZRealTimeWnd.h"
#include "lists/shape/HMIAlarmListShape.h"
#include "platform/automation/ProgIdRegistry.h"
#include "scripthost/HostEntries.h"
#include "shapes/controls/MyListCtrlShape.h"

REGISTER_SHAPE_HOST(CHMIShapeRealChartHost, "Quillmark.HMIShapeRealChartHost",
                    "{40E572C5-0906-42D5-A44B-52C9F591A287}", "{7FFE4C1E-1D0B-4F68-8B30-8B8904F1208C}")

const CHMIShapeHostBase::Levels& CHMIShapeRealChartHost::StaticChain()
{
    static const Map own = [] {
        hostentries::Table<CHMIShapeHostBase> t;
        t.Append(CommonEntries());
        using C = CMyRealTimeChartShape;
        const auto chart = &ShapeAs<CMyRealTimeChartShape>;
        // The chart's answer (a text that gave no series) is the chart's to show, not the script's
        t.Method("RebuildRealTimeChart", VT_EMPTY, {VT_BSTR}, chart, +[](C& c, CString text) { c.RebuildChart(text); })
            .Method("RealTimePrint", VT_EMPTY, {},
                    [](CHMIShapeHostBase& h, const automation::Variant*) {
                        // ShapeAs gives null for a shape of another kind, so the tests run on
                        // until one fits. A shape of none of the three kinds prints nothing.
                        if (auto* c = ShapeAs<CMyRealTimeChartShape>(h)) {
                            // The window may not exist. The chart branch is taken all the same, so
                            // nothing is printed and the list kinds are not tried.
                            if (CQZRealTimeWnd* wnd = c->GetChartWnd())
                                wnd->Print();
                        } else if (auto* events = ShapeAs<CMyListCtrlShape>(h)) {
                            events->PrintEventsReport();
                        } else if (auto* alarms = ShapeAs<CHMIAlarmListShape>(h)) {
                            alarms->PrintAlarmsReport();
                        }
                        // The answer is empty on every path, so a script can't learn from it
                        // whether anything was printed.
                        return automation::Variant();
                    })
            .Method("RealTimeChartStop", VT_EMPTY, {}, chart, +[](C& c) { c.m_bPauseRefresh = TRUE; })
            .Method("RealTimeChartRestart", VT_EMPTY, {}, chart, +[](C& c) { c.m_bPauseRefresh = FALSE; });
        return t.Take();
    }();
    static const Levels levels = BoundChain(own);
    return levels;
}
