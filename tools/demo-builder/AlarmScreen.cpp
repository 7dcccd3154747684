// Alarms: the alarm table on the alarms of the ramps and the tanks, and the event list.
#include "DemoScreens.h"
#include "lists/shape/HMIAlarmListShape.h"
#include "shapes/controls/MyListCtrlShape.h"

namespace demo {

using namespace screen_props;

// The alarms of the simulated ramps: the alarm table, newest first, acknowledged by a double
// click, the row popup or the window's buttons; and the event list
void BuildAlarmScreen(CExtDataModel& m)
{
    // Below the Overview and its frame, so the Overview's row of links stays in sight
    PlaceAt(m, "Alarms", 20, 530, 1160, 230);
    auto* table = new CHMIAlarmListShape;
    table->Create(QZPRect(10, 10, 740, 220), "alarms");
    table->SetKeyId1("alarms");
    m.InsertShape(table);
    // The event log beside it: logins, acknowledgements and the other events of the run
    auto* events = new CMyListCtrlShape;
    events->Create(QZPRect(750, 10, 1150, 220), "events");
    events->SetKeyId1("events");
    m.InsertShape(events);
}

}  // namespace demo
