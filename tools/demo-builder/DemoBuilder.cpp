// Makes the demo project through the project's own save path:
//   <out>/Demo.qmp      the project file (version 31)
//   <out>/Demotag.csv   its tag table, written by the same save
//   <out>/main.dat      names the project file for the player
// The project has a few dozen variables of each kind, users, hot keys, conditions, recipes,
// a Modbus TCP channel to the demo's own device (tools/demo-device, 127.0.0.1:1502, which
// scripts/demo starts) and a Modbus RTU channel on a serial port, switched off.
//   <out>/YjgFiles/main.yjg     start screen: tank 1 of the device, and bound values,
//                               blinking, visibility, disabling, rotation and a screen trigger
//                               on the simulated ramps; a button that sets a value through the
//                               calculator and a link that shows the motion screen as a popup
//   <out>/YjgFiles/motion.yjg   start screen: a shape moving along a path and a level bar
//   <out>/YjgFiles/records.yjg  start screen: a grid shape whose columns name the tanks'
//                               values (its rows come from scripts through the grid's host)
//   <out>/YjgFiles/alarms.yjg   start screen: the alarm table on the alarms of two simulated
//                               ramps and the tanks, and the event list
// The screens are written through the screen model's own save and read back.
//
// <out>-login is the same project asking for a login (users admin and operator, passwords as
// their names), with an access list on every shape.
//
// Usage: demo-builder [output folder]   (default: examples/demo, and examples/demo-login)
#include "app/WorkSpaceObj.h"
#include "devices/core/CHMIChannelManager.h"
#include "devices/core/CHMISerial.h"
#include "devices/core/CHMISocketChannel.h"
#include "devices/drivers/CHMIModbusRtuDevice.h"
#include "devices/drivers/CHMIModbusTCPDevice.h"
#include "korvane/QZLabelShape.h"
#include "korvane/QZLineShape.h"
#include "korvane/QZRectShape.h"
#include "lists/shape/HMIAlarmListShape.h"
#include "shapes/controls/MyListCtrlShape.h"
#include "screens/ExtDataModel.h"
#include "screens/HMIHyLinkShape.h"
#include "screens/HMINewButtonShape1.h"
#include "screens/Frames.h"
#include "screens/MotionShapes.h"
#include "screens/PropIds.h"
#include "shapes/controls/ExtGridWndShape.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>

namespace {

CParamObj* Variable(CWorkSpaceObj& ws, const CString& name, int kind, const char* description)
{
    auto* p = new CParamObj;
    p->strName = name;
    p->m_varType = kind;
    p->strDesc = description;
    ws.AddParam(p);
    return p;
}

CHMIDataBlock* Block(CDevice& device, const char* name, const char* area, int start, int length,
                     const char* dataType)
{
    auto b = std::make_unique<CHMIDataBlock>();
    b->m_strName = name;
    b->m_strArea = area;
    b->m_nStart = start;
    b->m_nLength = length;
    b->m_strDataType = dataType;
    return device.AddBlock(std::move(b));
}

void AddDeviceVariables(CWorkSpaceObj& ws)
{
    // Registers of the TCP slave: 16-bit values in HR, a bit per coil in CO.
    for (int i = 0; i < 24; ++i) {
        CString name, desc;
        name.Format("Tank%d.Level", i + 1);
        desc.Format("Level of tank %d", i + 1);
        CParamObj* p = Variable(ws, name, PARAM_TYPE_DEVICE, desc);
        p->m_value = QZ_VALUE(0.0);
        p->DevName.Format("HR[%d]", i * 2);
        p->DataType = "2bit_int";
        p->RTU = 1;
        p->m_dMin = 0.0;
        p->m_dMax = 1000.0;
        p->m_dHighValue = 900.0;
        p->m_dHighHighValue = 950.0;
        p->m_dLowValue = 50.0;
        p->m_bWarning = 1;
        p->m_bWarningHigh = 1;
        p->m_bWarningHighHigh = 1;
        p->m_bSaveData = 1;
        p->nAlarmGroup = 1 + i % 3;
        p->m_nSafetyZone = i % 4;
        p->strOther.Format("Tank %d level alarm", i + 1);
    }
    for (int i = 0; i < 12; ++i) {
        CString name, desc;
        name.Format("Pump%d.Running", i + 1);
        desc.Format("Pump %d runs", i + 1);
        CParamObj* p = Variable(ws, name, PARAM_TYPE_DEVICE, desc);
        p->m_value = QZ_VALUE(false);
        p->DevName.Format("CO[%d]", i / 8);
        p->DevAddr = BYTE(i % 8);
        p->TCP = 1;
        p->m_dMax = 1.0;
        p->m_dHighValue = 1.0;
        p->m_dHighHighValue = 1.0;
    }
    // Values of the serial slave, and simulated ones (no device).
    for (int i = 0; i < 6; ++i) {
        CString name;
        name.Format("Line%d.Flow", i + 1);
        CParamObj* p = Variable(ws, name, PARAM_TYPE_DEVICE, "Flow on the serial line");
        p->m_value = QZ_VALUE(0.0f);
        p->DevName.Format("RTU_HR[%d]", i * 4);
        p->DataType = "4bit_double";
        p->RTU = 1;
        p->m_fScale = 1.0f;
    }
    for (int i = 0; i < 12; ++i) {
        CString name;
        name.Format("Sim.Ramp%d", i + 1);
        CParamObj* p = Variable(ws, name, PARAM_TYPE_DEVICE, "Simulated ramp");
        p->m_value = QZ_VALUE(0);
        p->m_bCycle = 1;
        p->m_nEachCycle = 1 + i;
        p->m_dInit = 0.0;
        p->m_dMax = 100.0;
        // Ramps 3 and 7 raise the alarms of the alarm screen on their way up
        if (i == 2 || i == 6) {
            p->m_bWarning = p->m_bWarningHigh = p->m_bWarningHighHigh = 1;
            p->m_dHighValue = 85.0;
            p->m_dHighHighValue = 95.0;
            p->nAlarmGroup = 1;
            p->strOther.Format("Ramp %d above its limit", i + 1);
        }
    }
}

// Ramps the screens show: global variables that the scan tick steps (no device, no data
// plug-in), each at its own pace, from 0 to 100 and round again.
void AddDemoRamps(CWorkSpaceObj& ws)
{
    const int steps[] = {5, 7, 9, 6, 8, 11, 3, 6};
    for (int i = 0; i < 8; ++i) {
        CString name;
        name.Format("Demo.Ramp%d", i + 1);
        CParamObj* p = Variable(ws, name, PARAM_TYPE_GLOBAL, "Ramp shown on the demo screens");
        p->m_value = QZ_VALUE(0.0);
        p->m_bCycle = 1;
        p->m_nEachCycle = steps[i];
        p->m_dInit = 0.0;
        p->m_dMax = 100.0;
    }
}

void AddGlobalAndHiddenVariables(CWorkSpaceObj& ws)
{
    for (int i = 0; i < 24; ++i) {
        CString name;
        name.Format("Setpoint%d", i + 1);
        CParamObj* p = Variable(ws, name, PARAM_TYPE_GLOBAL, "Operator set point");
        p->m_value = QZ_VALUE(double(10 * (i + 1)));
        p->m_dInit = 10.0 * (i + 1);
        p->m_dMax = 1000.0;
        p->AsScriptObj = i < 4 ? 1 : 0;
    }
    for (int i = 0; i < 6; ++i) {
        CString name;
        name.Format("Batch%d.Name", i + 1);
        CParamObj* p = Variable(ws, name, PARAM_TYPE_GLOBAL, "Batch name");
        p->m_value = QZ_VALUE(CString("none"));
        p->ExpTag = 0;
    }
    for (int i = 0; i < 24; ++i) {
        CString name;
        name.Format("Internal%d", i + 1);
        CParamObj* p = Variable(ws, name, PARAM_TYPE_HIDDEN, "Internal work value");
        p->m_value = QZ_VALUE(0);
    }
}

void AddSystemVariables(CWorkSpaceObj& ws)
{
    struct Row {
        int id;
        const char* name;
        const char* description;
        int type;  // typed value code
    };
    const Row rows[] = {
        {30011, "$Year", "Year", 2},
        {30012, "$Month", "Month", 2},
        {30013, "$Day", "Day of the month", 2},
        {30014, "$HourHand", "Hour for a clock hand", 4},
        {30015, "$Minute", "Minute", 2},
        {30016, "$Second", "Second", 2},
        {30017, "$s_w", "Screen width", 2},
        {30018, "$s_h", "Screen height", 2},
        {30019, "app_step", "Scan step counter", 2},
        {30020, "$PageCounter1", "Page counter 1", 2},
        {30021, "$PageCounter2", "Page counter 2", 2},
        {30022, "$Random", "Random value", 4},
        {30023, "$Date", "Date m-d-y", 1},
        {30024, "$Time", "Time h:m:s", 1},
        {30025, "$Weekday", "Weekday name", 1},
        {30026, "$DateTime", "Date and time", 1},
        {30027, "$DateISO", "Date y-m-d", 1},
        {30028, "$User", "Current user", 1},
        {30029, "$Project", "Project file", 1},
        {30031, "$Hour", "Hour", 2},
    };
    for (const Row& r : rows) {
        auto* p = new CParamObj;
        p->strName = r.name;
        p->strDesc = r.description;
        p->m_varType = PARAM_TYPE_SYSTEM;
        p->m_nUniqueID = r.id;
        switch (r.type) {
        case 1: p->m_value = QZ_VALUE(CString()); break;
        case 4: p->m_value = QZ_VALUE(0.0); break;
        default: p->m_value = QZ_VALUE(0); break;
        }
        ws.AddParam(p);
    }
}

void AddPeopleAndScripts(CWorkSpaceObj& ws)
{
    auto* admin = new CUserObj;
    admin->m_strName = "admin";
    admin->m_strTrueName = "Plant Administrator";
    // Demo accounts only: a real project's passwords come from its designer.
    admin->m_strPassword = "admin";
    admin->m_nType = 1;
    admin->m_arrAreas = {0, 1, 2, 3};
    ws.AddUser(admin);
    auto* op = new CUserObj;
    op->m_strName = "operator";
    op->m_strTrueName = "Shift Operator";
    op->m_strPassword = "operator";
    op->m_nType = 0;
    op->m_bCanExit = 0;
    op->m_bLimitPages = 1;
    op->m_strPages = "main.yjg&motion.yjg&alarms.yjg&records.yjg";
    op->m_arrAreas = {0, 1};
    ws.AddUser(op);

    struct KeyRow {
        int key, alt, ctrl, shift, action;
        const char* script;
        const char* statements;
    };
    const KeyRow keys[] = {
        {0, 0, 0, 0, 1, "main.yjg", ""},
        {1, 0, 0, 0, 1, "trend.yjg", ""},
        {4, 0, 1, 0, 0, "", "Setpoint1,Setpoint1+10"},
        {11, 1, 0, 0, 0, "", "Internal1,0"},
    };
    for (const KeyRow& k : keys) {
        auto* key = new CKeyObj;
        key->KeyPressed = k.key;
        key->AltKey = k.alt;
        key->CtrlKey = k.ctrl;
        key->ShiftKey = k.shift;
        key->KeyEventType = k.action + 1;
        key->KeyScript = k.script;
        key->KeyExpression = k.statements;
        ws.AddKey(key);
    }

    auto* high = new CConditionObj;
    high->ConditionType = 0;
    high->ConditionExpressionValue = "Tank1.Level>900";
    high->ConditionDescription = "Internal2,1";
    ws.AddCondition(high);
    auto* idle = new CConditionObj;
    idle->ConditionType = 1;
    idle->ConditionExpressionValue = "Pump1.Running";
    idle->ConditionDescription = "Internal3,Internal3+1";
    ws.AddCondition(idle);

    auto* recipe = new CRecipeObj;
    recipe->RecipeName = "Day shift";
    recipe->RecipeExpressionValue = "Setpoint1,120#Setpoint2,240#Setpoint3,360";
    recipe->RecipeDescription = "Set points for the day shift";
    ws.AddRecipe(recipe);
    auto* night = new CRecipeObj;
    night->RecipeName = "Night shift";
    night->RecipeExpressionValue = "Setpoint1,80#Setpoint2,160#Setpoint3,240";
    night->RecipeDescription = "Set points for the night shift";
    ws.AddRecipe(night);
}

void AddChannels(CWorkSpaceObj& ws)
{
    CHMIChannelManager& manager = *ws.GetChannelManager();

    auto tcp = std::make_unique<CHMISocketChannel>();
    tcp->m_strName = "Plant TCP";
    tcp->m_strAddress = "127.0.0.1";
    tcp->m_nPort = 1502;
    tcp->m_nPeriod = 500;
    auto slave = std::make_unique<CHMIModbusTCPDevice>();
    slave->m_strName = "TankPLC";
    slave->m_strTypeName = "Modbus_TCP/IP";
    slave->m_nStation = 1;
    Block(*slave, "HR", "Holding Register", 0, 48, "2bit_int");
    Block(*slave, "CO", "Coil Status", 0, 16, "1bit");
    tcp->m_devices.push_back(std::move(slave));
    manager.AddChannel(std::move(tcp));

    auto serial = std::make_unique<CHMISerial>();
    serial->m_strName = "Line serial";
    serial->m_strPort = "COM1";
    serial->m_nPeriod = 1000;
    // Off until a line is wired: the demo machine has no serial slave.
    serial->m_bEnabled = 0;
    auto rtu = std::make_unique<CHMIModbusRtuDevice>();
    rtu->m_strName = "FlowMeter";
    rtu->m_strTypeName = "Modbus_RTU";
    rtu->m_nStation = 2;
    Block(*rtu, "RTU_HR", "Holding Register", 100, 24, "4bit_double");
    serial->m_devices.push_back(std::move(rtu));
    manager.AddChannel(std::move(serial));
}

// ---- screens

using namespace screen_props;

template <class T>
T* Shape(CExtDataModel& m, const char* key, QZPRect rc, COLORREF fill, COLORREF line = RGB(40, 40, 40))
{
    auto* s = new T;
    s->Create(rc, key);
    s->SetKeyId1(key);
    s->SetBkColor(fill);
    s->SetLineColor(line);
    m.InsertShape(s);
    return s;
}

CQZPSimpleLabelShape* Label(CExtDataModel& m, const char* key, QZPRect rc, const char* text, int size = 10,
                            int weight = 400)
{
    auto* l = new CQZPSimpleLabelShape;
    l->Create(rc, text);
    l->SetKeyId1(key);
    l->SetObjectCaption(text);
    l->SetFontColor(RGB(20, 20, 20));
    l->SetFaceName("Arial");
    l->SetPointSize(size);
    l->SetWeight(weight);
    l->SetNullPen(TRUE);
    l->SetBrushType(0);
    m.InsertShape(l);
    return l;
}

void Bind(CQZDrawShape* s, const char* expr)
{
    s->PutPropBoolValue(PID_VALUE_BOUND, TRUE);
    s->PutPropStringValue(PID_FIRST_VALUE_EXPR, expr);
    s->SetKeyId3(expr);
}

void PlaceAt(CExtDataModel& m, const char* caption, int left, int top, int w, int h)
{
    m.SetCanvasSize(CSize(w, h));
    m.SetPagePosition(QZPRect(0, 0, w, h));
    m.SetBkColor(RGB(236, 240, 244));
    m.PutPropStringValue(PID_PAGE_CAPTION, caption);
    m.PutPropBoolValue(PID_PAGE_CENTRED, FALSE);
    m.PutPropIntValue(PID_PAGE_LEFT, left);
    m.PutPropIntValue(PID_PAGE_TOP, top);
    m.PutPropBoolValue(PID_PAGE_GIVES_WAY, FALSE);
}

void BuildMainScreen(CExtDataModel& m)
{
    PlaceAt(m, "Overview", 20, 20, 620, 440);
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

    // A screen trigger: every time ramp 6 reaches 90 the counter goes up; its text shows
    auto* trigger = new CConditionObj;
    trigger->ConditionType = 0;
    trigger->ConditionExpressionValue = "Demo.Ramp6>=90";
    trigger->ConditionDescription = "Internal1,Internal1+1";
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

    // What an operator does: a number through the calculator, and the motion screen as a popup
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
    auto* link = Shape<CHMIHyLinkShape>(m, "motion_link", QZPRect(420, 398, 600, 430), RGB(255, 255, 255));
    link->SetObjectCaption("Motion screen as a popup");
    link->SetWithLabelShow(TRUE);
    link->SetEventType(8);
    link->SetEventString("motion.yjg");
}

void BuildMotionScreen(CExtDataModel& m)
{
    PlaceAt(m, "Motion", 660, 20, 520, 440);
    Label(m, "title", QZPRect(20, 10, 500, 40), "Conveyor and level", 14, 700);
    // The path a crate travels, driven by ramp 7
    auto* path = new CQZPMovePathShape;
    path->Create(QZPRect(40, 120, 480, 300), "path");
    path->SetKeyId1("path");
    path->AllocMemory(0);
    const POINT pts[] = {{40, 120}, {300, 120}, {300, 300}, {480, 300}};
    for (const POINT& p : pts)
        path->AddPoint(p);
    path->UpdateRectFromPoints();
    path->SetLineColor(RGB(120, 120, 120));
    path->SetLineWidth(6);
    path->SetLinkPathShape("crate");
    path->SetMinValue(0);
    path->SetMaxValue(100);
    Bind(path, "Demo.Ramp7");
    m.InsertShape(path);
    Shape<CQZRectShape>(m, "crate", QZPRect(25, 105, 55, 135), RGB(190, 130, 60));
    Label(m, "path_name", QZPRect(40, 320, 300, 340), "The crate follows Ramp 7");

    // A horizontal level bar driven by ramp 8, anchored at the left
    Shape<CQZRectShape>(m, "bar_frame", QZPRect(40, 370, 480, 400), RGB(255, 255, 255));
    Shape<CQZRectShape>(m, "bar", QZPRect(42, 372, 100, 398), RGB(60, 170, 90), RGB(60, 170, 90));
    auto* scale = Shape<CQZPScaleRefShape>(m, "bar_scale", QZPRect(42, 372, 478, 398), RGB(255, 255, 255));
    scale->SetNullPen(TRUE);
    scale->SetBrushType(0);
    scale->SetLinkPathShape("bar");
    scale->SetMinValue(0);
    scale->SetMaxValue(100);
    scale->PutPropIntValue(PID_SCALE_DIRECTION, 1);
    scale->PutPropIntValue(PID_SCALE_ANCHOR, 0);
    Bind(scale, "Demo.Ramp8");
    Label(m, "bar_name", QZPRect(40, 405, 300, 425), "Level of Ramp 8");
}

// The alarms of the simulated ramps: the alarm table, newest first, acknowledged by a double
// click, the row popup or the window's buttons; and the event list
void BuildAlarmScreen(CExtDataModel& m)
{
    PlaceAt(m, "Alarms", 20, 486, 1160, 230);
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

void BuildRecordsScreen(CExtDataModel& m)
{
    PlaceAt(m, "Records", 660, 20, 520, 300);
    Label(m, "title", QZPRect(20, 10, 500, 40), "Tank records", 14, 700);
    auto* grid = new CExtGridWndShape;
    grid->Create(QZPRect(20, 50, 500, 285), "records");
    grid->SetKeyId1("records");
    grid->SetBkColor(RGB(255, 255, 255));
    grid->SetFontColor(RGB(20, 20, 20));
    grid->SetCtrlID(1501);
    grid->PutPropStringValue(P_ID_TEXT_LINES, "Tank\r\nLevel\r\nState");
    m.InsertShape(grid);
}

bool SaveScreen(CExtDataModel& m, const std::filesystem::path& file)
{
    if (!m.SaveDocument(file.string().c_str())) {
        std::fprintf(stderr, "demo-builder: %s\n", m.GetLastError().GetString());
        return false;
    }
    CExtDataModel check;
    if (!check.OpenDocument(file.string().c_str()) || check.GetShapes().size() != m.GetShapes().size()) {
        std::fprintf(stderr, "demo-builder: the saved screen %s does not load: %s\n", file.c_str(),
                     check.GetLastError().GetString());
        return false;
    }
    return true;
}

// The login variant: every shape an operator only looks at is open to every user ("-1"); the
// set point serves area 1 (both users), the popup link area 3 (the administrator only).
// Without an access list a shape would serve the built-in user alone, and a project user
// would see it frozen.
void SetAccessLists(CExtDataModel& m)
{
    for (CQZDrawShape* s : m.GetShapes()) {
        const CString key = s->GetKeyId1();
        s->PutPropStringValue(PID_ACCESS_AREAS, key == "setpoint_button" ? "1" : key == "motion_link" ? "3" : "-1");
    }
}

int BuildDemo(const std::filesystem::path& out, bool login)
{
    std::error_code ec;
    std::filesystem::create_directories(out, ec);
    if (ec) {
        std::fprintf(stderr, "demo-builder: cannot make %s: %s\n", out.c_str(), ec.message().c_str());
        return 1;
    }

    CWorkSpaceObj ws;
    ws.strProjectName = "Demo.qmp";
    ws.strMainApp = "main.yjg&motion.yjg&alarms.yjg&records.yjg";
    ws.m_strName = "Quillmark demo plant";
    ws.m_strDemo = "Tanks, pumps and a flow line";
    ws.m_strAuthor = "Quillmark";
    ws.m_strCompany = "Quillmark";
    ws.m_bWithBasic = 0;  // JScript
    ws.m_bWithFullScreen = 0;
    ws.m_bAlwaysOnTop = 0;
    ws.m_bTitleBar = 1;
    ws.m_bCloseButton = 1;
    ws.m_bMinButton = 1;
    ws.m_nWindowWidth = 1280;
    ws.m_nWindowHeight = 800;
    // No design screen size: the demo fits the screens it runs on without asking to scale
    ws.m_nDesignScreenWidth = 0;
    ws.m_nDesignScreenHeight = 0;
    ws.m_bLoginAtStart = login ? 1 : 0;
    ws.strExpOpen = "Setpoint1,100";
    ws.m_lstOpenFiles = {"records.yjg", "main.yjg"};
    ws.SetDefaultZoneNames();
    ws.SetZoneName(0, "Tank farm");
    ws.SetZoneName(1, "Pump house");
    ws.SetZoneName(2, "Flow line");
    ws.SetZoneName(3, "Utilities");

    AddDeviceVariables(ws);
    AddGlobalAndHiddenVariables(ws);
    AddDemoRamps(ws);
    AddSystemVariables(ws);
    AddPeopleAndScripts(ws);
    AddChannels(ws);

    const std::filesystem::path project = out / "Demo.qmp";
    if (!ws.SaveDocument(project.string().c_str())) {
        std::fprintf(stderr, "demo-builder: %s\n", ws.GetLastFileError().GetString());
        return 1;
    }
    // Read back through the player's own load, so a demo that the player cannot open is
    // never left behind.
    CWorkSpaceObj check;
    if (!check.OpenDocument(project.string().c_str()) || check.m_objects.size() != ws.m_objects.size()) {
        std::fprintf(stderr, "demo-builder: the saved project does not load: %s\n",
                     check.GetLastFileError().GetString());
        return 1;
    }
    std::filesystem::create_directories(out / "YjgFiles", ec);
    CExtDataModel mainScreen, motionScreen, alarmScreen, recordsScreen;
    BuildMainScreen(mainScreen);
    BuildMotionScreen(motionScreen);
    BuildAlarmScreen(alarmScreen);
    BuildRecordsScreen(recordsScreen);
    if (login) {
        SetAccessLists(mainScreen);
        SetAccessLists(motionScreen);
        SetAccessLists(alarmScreen);
        SetAccessLists(recordsScreen);
    }
    if (!SaveScreen(mainScreen, out / "YjgFiles" / "main.yjg") ||
        !SaveScreen(motionScreen, out / "YjgFiles" / "motion.yjg") ||
        !SaveScreen(alarmScreen, out / "YjgFiles" / "alarms.yjg") ||
        !SaveScreen(recordsScreen, out / "YjgFiles" / "records.yjg"))
        return 1;
    std::ofstream mainDat(out / "main.dat", std::ios::binary | std::ios::trunc);
    mainDat << "Demo.qmp\n";
    if (!mainDat.flush()) {
        std::fprintf(stderr, "demo-builder: cannot write %s\n", (out / "main.dat").c_str());
        return 1;
    }
    std::printf("demo-builder: %s with %zu variables, %zu users, %zu channels\n", project.c_str(),
                check.m_objects.size(), check.m_Users.size(), check.GetChannelManager()->m_channels.size());
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    const std::filesystem::path out = argc > 1 ? argv[1] : "examples/demo";
    if (const int failed = BuildDemo(out, false))
        return failed;
    return BuildDemo(out.string() + "-login", true);
}
