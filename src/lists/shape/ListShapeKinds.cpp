// The list shapes in the screens' refresh pass: the alarm table adds the application's new
// alarms, the event list the Events rows written since it last looked.
#include "lists/shape/HMIAlarmListShape.h"
#include "screens/ShapeBinding.h"
#include "shapes/controls/MyListCtrlShape.h"

namespace {

BOOL RefreshAlarms(CQZDrawShape* s)
{
    static_cast<CHMIAlarmListShape*>(s)->UpdateAlarmRows();
    return FALSE;
}

BOOL RefreshEvents(CQZDrawShape* s)
{
    static_cast<CMyListCtrlShape*>(s)->AppendNewEvents();
    return FALSE;
}

const CBindingKind* Resolve(CQZDrawShape* s)
{
    static const CBindingKind alarms{CBindingKind::AlarmList, &RefreshAlarms};
    static const CBindingKind events{CBindingKind::EventList, &RefreshEvents};
    if (!s)
        return nullptr;
    if (s->IsKindOf(RUNTIME_CLASS(CHMIAlarmListShape)))
        return &alarms;
    if (s->IsKindOf(RUNTIME_CLASS(CMyListCtrlShape)))
        return &events;
    return nullptr;
}

const bool g_registered = (AddBindingKindResolver(&Resolve), true);

} // namespace
