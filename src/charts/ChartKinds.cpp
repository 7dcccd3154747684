// The live charts in the screens' refresh pass: each takes its sample through its own refresh
// when its series definition is not empty (the pass checks that); the push chart is then
// redrawn with the shapes the pass changed.
#include "charts/HMIExtendChartShape.h"
#include "charts/HMINewPlotShape.h"
#include "charts/HMIPlotChartShape.h"
#include "charts/MyPushChartShape.h"
#include "charts/MyRealTimeChartShape.h"
#include "screens/ShapeBinding.h"

namespace {

BOOL RefreshRealTime(CQZDrawShape* s)
{
    static_cast<CMyRealTimeChartShape*>(s)->RefreshFromTags();
    return FALSE;
}

BOOL RefreshPush(CQZDrawShape* s)
{
    static_cast<CMyPushChartShape*>(s)->RefreshFromTags();
    return FALSE;
}

BOOL RefreshExtend(CQZDrawShape* s)
{
    static_cast<CHMIExtendChartShape*>(s)->RefreshFromTags();
    return FALSE;
}

BOOL RefreshXYPlot(CQZDrawShape* s)
{
    static_cast<CHMINewPlotShape*>(s)->RefreshFromTags();
    return FALSE;
}

BOOL RefreshPlot(CQZDrawShape* s)
{
    static_cast<CHMIPlotChartShape*>(s)->UpdatePlotData();
    return FALSE;
}

const CBindingKind* Resolve(CQZDrawShape* s)
{
    static const CBindingKind realTime{CBindingKind::RealTimeChart, &RefreshRealTime};
    static const CBindingKind push{CBindingKind::PushChart, &RefreshPush};
    static const CBindingKind plot{CBindingKind::PlotChart, &RefreshPlot};
    static const CBindingKind series{CBindingKind::SeriesChart, &RefreshExtend};
    static const CBindingKind xyPlot{CBindingKind::SeriesChart, &RefreshXYPlot};
    if (!s)
        return nullptr;
    if (s->IsKindOf(RUNTIME_CLASS(CMyRealTimeChartShape)))
        return &realTime;
    if (s->IsKindOf(RUNTIME_CLASS(CMyPushChartShape)))
        return &push;
    if (s->IsKindOf(RUNTIME_CLASS(CHMIPlotChartShape)))
        return &plot;
    if (s->IsKindOf(RUNTIME_CLASS(CHMIExtendChartShape)))
        return &series;
    if (s->IsKindOf(RUNTIME_CLASS(CHMINewPlotShape)))
        return &xyPlot;
    return nullptr;
}

const bool g_registered = (AddBindingKindResolver(&Resolve), true);

} // namespace
