// The Overview, the demo's first screen: the device's tank 1, bound values, blinking,
// visibility, disabling, rotation and a screen trigger on the simulated ramps, a button that
// sets a value through the calculator, and a link to each screen that opens as a popup.
#include "DemoScreens.h"
#include "korvane/QZLineShape.h"
#include "korvane/QZRectShape.h"
#include "screens/Frames.h"
#include "screens/HMIHyLinkShape.h"
#include "screens/HMINewButtonShape1.h"
#include "screens/MotionShapes.h"

#include <algorithm>
#include <string>

namespace demo {

using namespace screen_props;

void BuildMainScreen(CExtDataModel& m)
{
    PlaceAt(m, "Overview", 20, 20, 620, 480);
    Label(m, "title", QZPRect(20, 10, 600, 40), "Tank farm overview", 14, 700);
    Label(m, "clock", QZPRect(420, 44, 600, 66), "--:--:--");
    Bind(m.GetShapes().back(), "$Time");

    // A level bar bound to the first tank of the device (tools/demo-device), with its value
    Shape<CQZRectShape>(m, "tank_frame", QZPRect(30, 80, 110, 300), RGB(255, 255, 255));
    Shape<CQZRectShape>(m, "tank_level", QZPRect(32, 200, 108, 298), RGB(40, 110, 220), RGB(40, 110, 220));
    auto* scale = Shape<CQZPScaleRefShape>(m, "tank_scale", QZPRect(32, 82, 108, 298), RGB(255, 255, 255));
    scale->SetNullPen(TRUE);
    scale->SetBrushType(0);
    scale->SetLinkPathShape("tank_level");
    scale->SetMinValue(0);
    scale->SetMaxValue(1000);
    scale->PutPropIntValue(PID_SCALE_DIRECTION, 0);
    scale->PutPropIntValue(PID_SCALE_ANCHOR, 1);
    Bind(scale, "Tank1.Level");
    Label(m, "tank_name", QZPRect(10, 305, 130, 325), "Tank 1 (device)");
    Label(m, "tank_value", QZPRect(20, 325, 120, 345), "-");
    Bind(m.GetShapes().back(), "Tank1.Level");

    // Blinks while ramp 2 is above 50
    auto* lamp = Shape<CQZEllipseShape2>(m, "alarm_lamp", QZPRect(170, 90, 230, 150), RGB(0, 170, 60));
    lamp->PutPropBoolValue(PID_BLINK_ENABLED, TRUE);
    lamp->PutPropStringValue(PID_BLINK_CONDITION, "Demo.Ramp2>50");
    lamp->PutPropColorValue(PID_BLINK_COLOR, RGB(230, 30, 30));
    Label(m, "lamp_name", QZPRect(140, 155, 260, 175), "Blinks: Ramp 2 > 50");

    // Hidden while ramp 3 is above 70
    auto* flag = Shape<CQZRectShape>(m, "hide_box", QZPRect(300, 90, 380, 150), RGB(250, 190, 40));
    flag->PutPropBoolValue(PID_VISIBLE_CONTROL, TRUE);
    flag->PutPropStringValue(PID_HIDE_CONDITION, "Demo.Ramp3>70");
    Label(m, "hide_name", QZPRect(270, 155, 410, 175), "Hidden: Ramp 3 > 70");

    // Disabled while ramp 4 is below 30
    auto* button = Shape<CQZRectShape>(m, "start_button", QZPRect(440, 90, 560, 150), RGB(120, 200, 120));
    button->SetObjectCaption("Start");
    button->SetWithLabelShow(TRUE);
    button->SetShowLabelAtFirst(TRUE);
    button->PutPropBoolValue(PID_DISABLE_CONTROL, TRUE);
    button->PutPropStringValue(PID_DISABLE_CONDITION, "Demo.Ramp4<30");
    Label(m, "button_name", QZPRect(420, 155, 590, 175), "Disabled: Ramp 4 < 30");

    // A pointer across the dial, turned by ramp 5 about its middle (the dial's centre)
    Shape<CQZEllipseShape2>(m, "dial", QZPRect(190, 220, 330, 360), RGB(255, 255, 255));
    auto* needle = new CQZLineShape;
    needle->Create(QZPRect(260, 350, 260, 230), "needle");
    needle->SetEndArrowType(1);
    needle->SetKeyId1("needle");
    needle->SetPolyObject(TRUE);
    needle->SetLineColor(RGB(200, 30, 30));
    needle->SetLineWidth(3);
    needle->SetMinValue(0);
    needle->SetMaxValue(100);
    needle->PutPropBoolValue(PID_ROTATE_BY_VALUE, TRUE);
    needle->PutPropBoolValue(PID_ROTATE_LOCKED, FALSE);
    needle->PutPropStringValue(PID_ROTATE_EXPR, "Demo.Ramp5");
    needle->PutPropIntValue(PID_ROTATE_SPAN, 3600);
    m.InsertShape(needle);
    Label(m, "dial_name", QZPRect(180, 365, 340, 385), "Turned by Ramp 5");

    // A screen trigger: every time ramp 6 reaches 90 the counter goes up, from 10 round to 0
    // again, so that its bar stays within its frame (a scale shape sizes its bar by the value
    // as it is, beyond the scale too)
    auto* trigger = new CConditionObj;
    trigger->ConditionType = 0;
    trigger->ConditionExpressionValue = "Demo.Ramp6>=90";
    trigger->ConditionDescription = "Internal1,(Internal1+1)%11";
    m.AddTrigger(trigger);
    m.PutPropIntValue(PID_PAGE_TIMER1_PERIOD, 1000);
    Shape<CQZRectShape>(m, "trigger_box", QZPRect(400, 230, 590, 320), RGB(255, 255, 255));
    Label(m, "trigger_name", QZPRect(405, 235, 585, 255), "Trigger: Ramp 6 >= 90");
    // The count as a bar that grows by one tenth each time the trigger fires
    Shape<CQZRectShape>(m, "trigger_frame", QZPRect(420, 265, 570, 305), RGB(255, 255, 255));
    auto* count = Shape<CQZRectShape>(m, "trigger_count", QZPRect(422, 267, 430, 303), RGB(120, 150, 230));
    auto* countScale = Shape<CQZPScaleRefShape>(m, "trigger_scale", QZPRect(422, 267, 568, 303), RGB(255, 255, 255));
    countScale->SetNullPen(TRUE);
    countScale->SetBrushType(0);
    countScale->SetLinkPathShape("trigger_count");
    countScale->SetMinValue(0);
    countScale->SetMaxValue(10);
    countScale->PutPropIntValue(PID_SCALE_DIRECTION, 1);
    countScale->PutPropIntValue(PID_SCALE_ANCHOR, 0);
    Bind(countScale, "Internal1");
    count->PutPropBoolValue(PID_BLINK_ENABLED, TRUE);
    count->PutPropStringValue(PID_BLINK_CONDITION, "Demo.Ramp6>=90");
    count->PutPropIntValue(PID_BLINK_SPEED, 2);

    // What an operator does: a number through the calculator, and the other screens as popups
    auto* setButton = Shape<CHMINewButtonShape1>(m, "setpoint_button", QZPRect(20, 395, 170, 432), RGB(70, 130, 200));
    setButton->SetObjectCaption("Set point 1...");
    setButton->SetWithLabelShow(TRUE);
    setButton->SetFlat(FALSE);
    setButton->SetPointSize(11);
    setButton->SetFontColor(RGB(255, 255, 255));
    setButton->SetEventType(14);
    setButton->SetEventString("Setpoint1");
    Label(m, "setpoint_value", QZPRect(180, 402, 300, 426), "10.00");
    Bind(m.GetShapes().back(), "Setpoint1");

    // One link per screen not opened at start, each showing its screen as a popup; more than
    // eight go in two rows, each sharing the screen's width out, so every caption stays whole
    const int links = int(std::count_if(DemoScreens().begin(), DemoScreens().end(),
                                        [](const DemoScreen& s) { return !s.openAtStart; }));
    const int rows = links > 8 ? 2 : 1;
    const int perRow = (links + rows - 1) / rows;
    const int step = std::min(118, 580 / std::max(perRow, 1));
    int index = 0;
    for (const DemoScreen& screen : DemoScreens()) {
        if (screen.openAtStart)
            continue;
        const int left = 20 + (index % perRow) * step;
        const int top = rows == 1 ? 442 : 436 + (index / perRow) * 22;
        ++index;
        const std::string file = screen.file;
        const std::string key = file.substr(0, file.find('.')) + "_link";
        auto* link = Shape<CHMIHyLinkShape>(m, key.c_str(), QZPRect(left, top, left + step - 8, top + (rows == 1 ? 28 : 20)),
                                            RGB(255, 255, 255));
        link->SetObjectCaption(screen.caption);
        link->SetWithLabelShow(TRUE);
        link->SetEventType(8);
        link->SetEventString(screen.file);
    }
}

}  // namespace demo
