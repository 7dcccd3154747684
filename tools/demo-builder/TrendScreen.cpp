// Trends: the real-time trend, the push chart, the CPU-load chart and the plot chart on the
// demo's ramps.
#include "DemoScreens.h"
#include "charts/HMIPlotChartShape.h"
#include "charts/MyPushChartShape.h"
#include "charts/MyRealTimeChartShape.h"
#include "charts/QZCpuUsageShape.h"

namespace demo {

using namespace screen_props;

namespace {

// Callers go on styling the returned shape after it is in the model, so the pointer must stay the
// inserted object; nothing here deletes it.
template <class T>
T* Chart(CExtDataModel& m, const char* key, QZPRect rc, const char* series)
{
    auto* s = new T;
    s->Create(rc, key);
    s->SetKeyId1(key);
    s->SetObjectName(key);
    s->PutPropStringValue(2128, series);
    m.InsertShape(s);
    return s;
}

}  // namespace

// Positions are fixed by hand: the trend ends at 400, the push chart runs from 428 to 640 and the
// bottom pair from 670 to 940, inside the 530 by 960 page. Making one taller means moving
// everything below it.
void BuildTrendScreen(CExtDataModel& m)
{
    PlaceAt(m, "Trends", 650, 20, 530, 960);
    Label(m, "title", QZPRect(10, 8, 520, 34), "Trends on the demo's ramps", 14, 700);

    // "@" separates the series; in the first, "r1" stands before "$", then come colour FF0000, 0
    // and 100, the label and the variable Demo.Ramp1.
    auto* trend = Chart<CMyRealTimeChartShape>(
        m, "trend", QZPRect(10, 40, 520, 400),
        "r1$FF0000,0,100,Ramp 1,Demo.Ramp1@r2$0000C0,0,100,Ramp 2,Demo.Ramp2@r3$008000,0,100,Ramp 3,Demo.Ramp3");
    trend->PutPropBoolValue(CMyRealTimeChartShape::P_ID_SINGLE_CHART, TRUE);
    trend->SetBkColor(RGB(255, 255, 255));
    trend->SetLineColor(RGB(0, 0, 0));
    trend->SetFontColor(RGB(0, 0, 160));

    Label(m, "push_name", QZPRect(10, 406, 520, 426), "Push chart: Ramp 4 and Ramp 5");
    // Entries here start straight at the colour, with no "r1$" part as in the trend's text.
    auto* push = Chart<CMyPushChartShape>(m, "push", QZPRect(10, 428, 520, 640),
                                          "00A000,0,100,Ramp 4,Demo.Ramp4@C08000,0,100,Ramp 5,Demo.Ramp5");
    push->SetBkColor(RGB(250, 250, 250));
    push->SetPatternColor(RGB(232, 240, 232));
    push->SetLineColor(RGB(120, 140, 120));
    // A quarter of the 0 to 100 given for both series.
    push->m_dGridValue = 25.0;
    push->SetStep(30);

    Label(m, "cpu_name", QZPRect(10, 648, 262, 668), "Pseudo-random \"CPU load\"");
    auto* cpu = Chart<CQZCpuUsageShape>(m, "cpu", QZPRect(10, 670, 262, 940), "");
    cpu->PutPropBoolValue(P_ID_ANIMATE_ON, TRUE);
    cpu->SetBkColor(RGB(20, 20, 20));
    cpu->SetPatternColor(RGB(0, 40, 0));
    cpu->SetLineColor(RGB(0, 110, 0));
    cpu->SetFontColor(RGB(0, 220, 0));

    Label(m, "plot_name", QZPRect(268, 648, 520, 668), "Plot chart: Ramp 6 and Ramp 7");
    // Shares the row with the CPU chart: both are 252 wide, with a gap of 6.
    Chart<CHMIPlotChartShape>(m, "plot", QZPRect(268, 670, 520, 940),
                              "FFFF00,0,100,Ramp 6,Demo.Ramp6@00FFFF,0,100,Ramp 7,Demo.Ramp7");
}

}  // namespace demo
