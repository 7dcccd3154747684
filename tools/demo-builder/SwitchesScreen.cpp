// Switches: a conveyor whose drive travels while a ramp runs, a tank picture and an agitated
// tank whose rotor turns, two sliders on set points, and the four switches, which operators
// flip with a click (they are pictures: they write no variable); a flow line and a basin
// whose level rises.
#include "DemoScreens.h"
#include "shapes/controls/MyHorzSliderShape.h"
#include "shapes/controls/MyNewSwitchShape.h"
#include "shapes/drawn/SliderShape.h"
#include "shapes/drawn/SwitchPictureShape.h"
#include "shapes/drawn/TankShape.h"
#include "shapes/gauges/AnchorShape.h"
#include "shapes/gauges/AnimatedLinkShape.h"
#include "shapes/gauges/MotorShape.h"
#include "shapes/gauges/MyNewTankShape.h"

namespace demo {

namespace {

template <class T>
T* Place(CExtDataModel& m, const char* key, QZPRect rc)
{
    auto* s = new T;
    s->Create(rc, "");
    s->SetKeyId1(key);
    s->SetObjectName(key);
    m.InsertShape(s);
    return s;
}

}  // namespace

void BuildSwitchesScreen(CExtDataModel& m)
{
    PlaceAt(m, "Switches", 650, 650, 530, 300);
    Label(m, "title", QZPRect(10, 6, 520, 30), "Conveyor, tanks, set points and switches", 14, 700);
    // The drive runs while the expression is 1.
    Bind(Place<CMotorShape>(m, "conveyor", QZPRect(20, 50, 21, 51)), "Demo.Ramp1 >= 0");
    Place<CMyNewTankShape>(m, "store", QZPRect(20, 115, 21, 116));
    Place<CTankShape>(m, "mixer", QZPRect(140, 105, 141, 106))->PutPropBoolValue(P_ID_ANIMATE_ON, TRUE);
    auto* vert = Place<CMyVertSliderShape>(m, "sp2", QZPRect(280, 60, 320, 176));
    vert->SetMaxValue(100);
    Bind(vert, "Setpoint2");
    Label(m, "sp2_text", QZPRect(270, 180, 340, 200), "Setpoint2", 8);
    auto* horz = Place<CMyHorzSliderShape>(m, "sp3", QZPRect(340, 60, 500, 100));
    horz->SetMaxValue(100);
    Bind(horz, "Setpoint3");
    Label(m, "sp3_text", QZPRect(340, 102, 500, 120), "Setpoint3", 8);
    Place<CMySwitchShape1>(m, "switch1", QZPRect(340, 135, 341, 136));
    Place<CMySwitchShape2>(m, "switch2", QZPRect(395, 130, 396, 131));
    Place<CMySwitchShape3>(m, "switch3", QZPRect(450, 135, 451, 136));
    Place<CMyNewSwitchShape>(m, "onoff", QZPRect(430, 200, 431, 201));
    // A flow line whose dot runs while its animation is on, and an anchor polygon whose level
    // rises frame by frame
    Place<CAnimatedLinkShape>(m, "flow", QZPRect(350, 215, 415, 285))->PutPropBoolValue(P_ID_ANIMATE_ON, TRUE);
    Place<CAnchorShape>(m, "basin", QZPRect(275, 205, 335, 290));
}

}  // namespace demo
