// Makes the demo project through the project's own save path:
//   <out>/Demo.qmp      the project file (version 31)
//   <out>/Demotag.csv   its tag table, written by the same save
//   <out>/main.dat      names the project file for the player
// The project has a few dozen variables of each kind, users, hot keys, conditions, recipes,
// a Modbus TCP channel to the demo's own device (tools/demo-device, 127.0.0.1:1502, which
// scripts/demo starts) and a Modbus RTU channel on a serial port, switched off.
//   <out>/YjgFiles/*.yjg   the screens of the table in DemoScreens.cpp, each built in its own
//                          file (*Screen.cpp): those opened at start, and those the Overview's
//                          links open as popups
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
#include "DemoScreens.h"
#include "korvane/QZGlobal.h"
#include "korvane/QZCompositeShape.h"
#include "korvane/QZWndControlShape.h"
#include "platform/win/Res.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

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
        // F1 and F2 open the Overview and the Trends screen (action 5 opens screens)
        {0, 0, 0, 0, 5, "main.yjg", ""},
        {1, 0, 0, 0, 5, "trends.yjg", ""},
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

// A window shape takes its window id from a count the whole process shares, so a screen's ids
// would follow from every screen built before it, and the login variant's from the whole first
// variant: a screen added or changed earlier in the table would rewrite the later files. Numbered
// again per screen, in shape order from the library's first id, they are unique among the
// screen's windows and the same however the builder runs.
void NumberWindowIds(CExtDataModel& m)
{
    UINT id = 0xE000;
    QZForEachShapeDeep(m.GetShapes(), [&id](CQZDrawShape* s) {
        if (auto* w = dynamic_cast<CQZWndControlShape*>(s))
            w->SetCtrlID(id++);
    });
}

bool SaveScreen(CExtDataModel& m, const std::filesystem::path& file)
{
    NumberWindowIds(m);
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
        s->PutPropStringValue(screen_props::PID_ACCESS_AREAS, key == "setpoint_button" ? "1" : key == "motion_link" ? "3" : "-1");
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
    std::string startScreens;
    for (const demo::DemoScreen& screen : demo::DemoScreens())
        if (screen.openAtStart)
            startScreens += std::string(startScreens.empty() ? "" : "&") + screen.file;
    ws.strMainApp = startScreens.c_str();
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
    // The pictures first, and the media folder the shapes find them in, so that screens are
    // saved with their pictures loaded, as the player saves them again
    demo::WriteSymbolsPictures(out / "MediaFiles");
    demo::WriteControlsPictures(out / "MediaFiles");
    demo::WriteMediaFiles(out / "MediaFiles");
    const CString oldMedia = gfxData.m_strMediaPath;
    gfxData.m_strMediaPath = (out / "MediaFiles").string().c_str();
    for (const demo::DemoScreen& screen : demo::DemoScreens()) {
        CExtDataModel m;
        screen.build(m);
        if (login)
            SetAccessLists(m);
        if (!SaveScreen(m, out / "YjgFiles" / screen.file))
            return 1;
    }
    gfxData.m_strMediaPath = oldMedia;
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
    // The template symbols are built from the player's composite templates, as the player does.
    QZSetCompositeResourceLoader(&res::CompositeTemplate);
    const std::filesystem::path out = argc > 1 ? argv[1] : "examples/demo";
    if (const int failed = BuildDemo(out, false))
        return failed;
    return BuildDemo(out.string() + "-login", true);
}
