// Charts: the bar chart and the pie of the first ramps, and the XY plot of two ramps over the
// refreshes since the screen opened.
#include "DemoScreens.h"
#include "charts/HMIExtendChartShape.h"
#include "charts/HMINewPlotShape.h"

namespace demo {

namespace {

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

constexpr const char* kRamps = "r1$FF0000,0,100,Ramp 1,Demo.Ramp1@r2$0000C0,0,100,Ramp 2,Demo.Ramp2"
                               "@r3$008000,0,100,Ramp 3,Demo.Ramp3@r4$C08000,0,100,Ramp 4,Demo.Ramp4";

}  // namespace

void BuildChartsScreen(CExtDataModel& m)
{
    PlaceAt(m, "Charts", 650, 20, 900, 620);
    Label(m, "title", QZPRect(10, 8, 880, 34), "Bar, pie and XY charts on the demo's ramps", 14, 700);

    // Captions become the charts' titles; the gradient runs from the back to the pattern colour
    auto* bars = Chart<CHMIExtendChartShape>(m, "bars", QZPRect(10, 40, 440, 330), kRamps);
    bars->SetObjectCaption("Ramps 1 to 4");
    bars->SetFontColor(RGB(0, 0, 120));
    bars->SetBkColor(RGB(255, 255, 255));
    bars->SetPatternColor(RGB(170, 190, 230));

    auto* pie = Chart<CHMIExtendChartShape>(m, "pie", QZPRect(450, 40, 880, 330), kRamps);
    pie->PutPropIntValue(CHMIExtendChartShape::P_ID_MENU_OPTION, 1);
    pie->SetObjectCaption("Shares");
    pie->SetFontColor(RGB(120, 0, 0));
    pie->SetBkColor(RGB(255, 255, 255));
    pie->SetPatternColor(RGB(230, 200, 170));

    Chart<CHMINewPlotShape>(m, "xy", QZPRect(10, 340, 880, 600),
                            "FFFF00,0,100,Ramp 1,Demo.Ramp1@00FFFF,0,100,Ramp 2,Demo.Ramp2");
}

}  // namespace demo
