// Time chart: a stored chart of one shift's readings, drawn from the screen file alone: two
// series over a time axis and two value axes, a band of the flow's alarm range, a reference
// line at its set point and a measuring box between two stored points.
#include "DemoScreens.h"

#include "charts/timechart/HMITimeChartShape.h"
#include "platform/base/COleDateTime.h"

#include <cmath>
#include <cstdio>

namespace demo {

void BuildTimeChartScreen(CExtDataModel& m)
{
    PlaceAt(m, "Time chart", 650, 500, 900, 480);
    Label(m, "title", QZPRect(20, 10, 880, 40), "Shift record: feed flow and header pressure", 14, 700);
    auto* chart = new CHMITimeChartShape;
    chart->Create(QZPRect(20, 50, 880, 460), "");
    chart->SetObjectName("shift_chart");
    chart->SetKeyId1("shift_chart");
    const double start = COleDateTime(2026, 12, 28, 6, 0, 0);
    std::vector<HMITimeChartPoint> flow, pressure;
    for (int i = 0; i <= 96; ++i) {
        const double t = start + i * 5.0 / 1440;  // every 5 minutes over 8 hours
        flow.push_back({t, 42 + 9 * std::sin(i / 9.0) + 3 * std::sin(i / 2.3)});
        pressure.push_back({t, 3.1 + 0.6 * std::cos(i / 14.0) + 0.1 * std::sin(i / 1.7)});
    }
    CHMITimeChartDataSerie* f = chart->AddSeries(flow.data(), int(flow.size()), 0, 0, 0, TRUE);
    f->m_strName = "Feed flow";
    f->m_bFillArea = true;
    f->m_nFillPartner = -1;
    f->m_nFillStyle = HS_BDIAGONAL;
    f->m_crFill = RGB(120, 170, 230);
    f->m_bInvertingFill = false;
    CHMITimeChartDataSerie* p = chart->AddSeries(pressure.data(), int(pressure.size()), 1, 0, 1, TRUE);
    p->m_strName = "Header pressure";
    p->m_bShowMarkers = true;
    p->m_nMarkerKind = 1;
    p->m_nMarkerSymbol = 1;
    p->m_nMarkerSize = 7;
    CHMITimeChartAxis& time = chart->GetXAxis(0);
    time.m_bDateLabels = true;
    time.m_strLabelFormat = "%H:%M";
    time.m_strTitle = "time";
    // Whole hours of the shift, as the operators read it, in place of the automatic steps
    time.m_bAutoScale = false;
    time.SetVisibleRange(start, start + 8.0 / 24, 1.0 / 24);
    CHMITimeChartAxis& flowAxis = chart->GetYAxis(0);
    flowAxis.m_strTitle = "m3/h";
    HMITimeChartBand alarm;
    alarm.dFrom = 50;
    alarm.dTo = 54;
    alarm.crColor = alarm.crSecond = RGB(255, 226, 214);
    std::snprintf(alarm.szText, sizeof alarm.szText, "%s", "high flow");
    flowAxis.SetBand(0, alarm);
    flowAxis.AddReferenceLine(0, 42, RGB(200, 60, 60), PS_DASH);
    CHMITimeChartAxis& pressureAxis = chart->GetYAxis(1);
    pressureAxis.m_strTitle = "bar";
    pressureAxis.m_strLabelFormat = "%4.2f";
    chart->Measurements().push_back({0, 20, 0, 50});
    m.InsertShape(chart);
}

}  // namespace demo
