// Levels: a cylinder and a thermometer on the demo's ramps, the clock as text and as
// seven-segment digits, and a blade that a rotating indicator turns while its condition holds.
#include "DemoScreens.h"
#include "shapes/drawn/DrawnShapeFrame.h"
#include "shapes/drawn/HMICylinderShape.h"
#include "korvane/QZRectShape.h"
#include "shapes/drawn/HMIDateTimeShape.h"
#include "shapes/drawn/HMIRotateRefShape.h"
#include "shapes/drawn/HMIThermometerShape.h"

namespace demo {

using namespace screen_props;

namespace {

template <class T>
T* Place(CExtDataModel& m, const char* key, QZPRect rc)
{
    auto* s = new T;
    s->Create(rc, "");
    s->SetKeyId1(key);
    s->SetObjectName(key);
    s->SetFlat(FALSE);
    m.InsertShape(s);
    return s;
}

CHMIDateTimeShape* Clock(CExtDataModel& m, const char* key, QZPRect rc, int style, BOOL asText)
{
    auto* c = Place<CHMIDateTimeShape>(m, key, rc);
    c->SetFaceName("Arial");
    c->PutPropIntValue(CHMIDateTimeShape::P_ID_DATE_STYLE, style);
    c->PutPropBoolValue(CHMIDateTimeShape::P_ID_SHOW_AS_TEXT, asText);
    // The seven-segment cells are 20 pixels apart: 16 for the segments, with a frame to hold them
    c->SetBrushType(1);
    c->SetLineWidth(2);
    return c;
}

}  // namespace

void BuildLevelsScreen(CExtDataModel& m)
{
    PlaceAt(m, "Levels", 1190, 750, 400, 240);
    Label(m, "title", QZPRect(10, 6, 390, 30), "Levels and clock", 14, 700);
    auto* tank = Place<CHMICylinderShape>(m, "cylinder", QZPRect(20, 40, 100, 225));
    tank->SetFaceName("Arial");
    tank->SetPointSize(12);
    tank->SetMinValue(0);
    tank->SetMaxValue(100);
    Bind(tank, "Demo.Ramp2");
    auto* temp = Place<CHMIThermometerShape>(m, "thermometer", QZPRect(115, 36, 215, 232));
    temp->SetFaceName("Arial");
    temp->SetPointSize(7);
    temp->SetMinValue(0);
    temp->SetMaxValue(100);
    Bind(temp, "Demo.Ramp5");
    Clock(m, "time", QZPRect(232, 50, 385, 100), 1, FALSE);
    Clock(m, "date", QZPRect(232, 120, 385, 150), 4, TRUE)->SetPointSize(9);
    Clock(m, "day", QZPRect(232, 160, 385, 190), 5, TRUE)->SetPointSize(12);
    // The indicator draws nothing at run time; it turns the blade 30 degrees every 0.4 s.
    auto* blade = Place<CQZRectShape>(m, "blade", QZPRect(315, 211, 355, 219));
    blade->SetBkColor(RGB(40, 90, 200));
    auto* turner = Place<CHMIRotateRefShape>(m, "turner", QZPRect(240, 200, 264, 224));
    turner->PutPropStringValue(CHMIRotateRefShape::P_ID_REF_KEY, "blade");
    Bind(turner, "Demo.Ramp2 >= 0");
}

}  // namespace demo
