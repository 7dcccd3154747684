// Start-up and shut-down of the application object in the test's own process, with a host
// that records what it is asked; and the engine lock under two writing threads.
#include "EngineSupport.h"

#include "korvane/QZGlobal.h"

#include <gtest/gtest.h>

#include <thread>

using namespace engine_test;

namespace {

// Writes a project and the main.dat that names it. The callback runs before the save, so whatever
// it adds or changes ends up in the file, and it may override the defaults set here, such as the
// login switch.
void SaveProject(const std::string& dir, const std::function<void(CWorkSpaceObj&)>& fill)
{
    CWorkSpaceObj ws;
    ws.m_bLoginAtStart = 0;
    ws.m_nDesignScreenWidth = 1920;
    ws.m_nDesignScreenHeight = 1080;
    fill(ws);
    ASSERT_TRUE(ws.SaveDocument(CString(dir.c_str()) + "/Site.qmp"));
    WriteFile(dir + "/main.dat", "Site.qmp\n");
}

} // namespace

TEST(Startup, LoadsTheProjectRunsItsScriptsAndOpensTheStartScreens)
{
    const std::string dir = NewProgramFolder("start");
    SaveProject(dir, [](CWorkSpaceObj& ws) {
        auto* p = new CParamObj;
        p->strName = "Level";
        p->m_nUniqueID = 1001;
        p->m_value = QZ_VALUE(0);
        p->m_varType = PARAM_TYPE_GLOBAL;
        ws.AddParam(p);
        // The variable is saved as 0, so the 42 checked below can only come from this script.
        ws.strExpOpen = "level,41+1";
        ws.strExpClose = "level,-1";
        // & separates the screens. The list reads one.yjg, an empty item, two.yjg and a name for
        // which no file is made.
        ws.strMainApp = "one.yjg&&two.yjg&missing.yjg";
    });
    WriteFile(dir + "/YjgFiles/one.yjg", "x");
    WriteFile(dir + "/YjgFiles/two.yjg", "x");
    WriteFile(dir + "/ScriptFiles/system.scp", "  function f() {}  \n");
    RecordingHost host;
    CQuillmarkApp app;
    app.SetScreenHost(&host);
    ASSERT_TRUE(app.InitInstance());
    EXPECT_EQ(app.m_strProjectFile, "Site.qmp");
    // The script is trimmed at both ends and then closed with a carriage return and line feed of
    // its own.
    EXPECT_EQ(app.m_strSystemScript, "function f() {}\r\n");
    CParamObj* level = app.FindParam("level");
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->m_value.m_nValue, 42) << "the start-up script ran";
    ASSERT_EQ(host.opened.size(), 2u) << "the empty item and the missing file are skipped";
    EXPECT_EQ(CQuillmarkApp::GetFileName(host.opened[1]), "two.yjg");
    // With login switched off, the run still has a user: the built-in one.
    EXPECT_TRUE(app.IsBuiltInUser(app.GetCurrentUser()));
    EXPECT_TRUE(app.m_scanTimer.IsRunning());
    EXPECT_TRUE(app.m_flushTimer.IsRunning());
    EXPECT_TRUE(app.m_database.IsConnected());
    // The database takes the project file's name with another extension, beside it in the program
    // folder.
    EXPECT_TRUE(std::filesystem::exists(dir + "/Site.mdb"));
    EXPECT_EQ(app.m_drivers.size(), 37u);
    EXPECT_EQ(app.m_arrDataFormatNames.size(), 16u);
    EXPECT_EQ(gfxData.m_strMediaPath, FromNativePath(QString::fromStdString(dir) + "/MediaFiles"));
    EXPECT_EQ(gfxData.m_strPluginPath, FromNativePath(QString::fromStdString(dir) + "/ExtendLib"));
    EXPECT_EQ(app.m_dScreenWidth, 1920.0);

    // A second player on the same folder ends at once
    CQuillmarkApp second;
    RecordingHost host2;
    second.SetScreenHost(&host2);
    EXPECT_FALSE(second.InitInstance());
    EXPECT_TRUE(host2.opened.empty());

    // Stops both timers and then lets the workspace go. The level pointer taken above belongs to
    // that workspace and must not be used after this.
    app.ExitInstance();
    EXPECT_FALSE(app.m_scanTimer.IsRunning());
    EXPECT_FALSE(app.m_flushTimer.IsRunning());
    EXPECT_EQ(app.m_pWorkSpace, nullptr);
    EXPECT_EQ(app.GetCurrentUser(), nullptr);
    // Rows wait in a queue before they are written. An empty queue after the exit shows that it
    // was flushed before the database closed.
    EXPECT_EQ(app.GetPendingRowCount(), 0u) << "the login event reached the database";
}

TEST(Startup, ABrokenProjectFileEndsTheStartWithItsMessage)
{
    const std::string dir = NewProgramFolder("broken");
    WriteFile(dir + "/main.dat", "Bad.qmp\n");
    WriteFile(dir + "/Bad.qmp", "not a project");
    RecordingHost host;
    CQuillmarkApp app;
    app.SetScreenHost(&host);
    EXPECT_FALSE(app.InitInstance());
    ASSERT_FALSE(host.messages.empty());
    EXPECT_EQ(host.messages.back(), "Failed to open media data file!");
    // ExitInstance must cope with a start that stopped half-way, and with the second call that
    // follows. The exit code tells a failed start from a normal end.
    EXPECT_EQ(app.ExitInstance(), QM_EXIT_START_FAILED);  // runs on the partly started object
    app.ExitInstance();
    // The project is read before its database is made, so a bad project leaves no database file
    // behind.
    EXPECT_FALSE(std::filesystem::exists(dir + "/Bad.mdb"));
}

TEST(Startup, AMissingProjectEndsTheStartAndMakesNothing)
{
    const std::string dir = NewProgramFolder("empty");
    WriteFile(dir + "/main.dat", "Nowhere.qmp\n");
    RecordingHost host;
    CQuillmarkApp app;
    app.SetScreenHost(&host);
    // Captured around the start alone; this failure is reported on the error stream and not in a
    // dialog, so this is the only place to see it.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(app.InitInstance());
    const std::string err = testing::internal::GetCapturedStderr();
    // The message has to name both the absent project and the main.dat that points to it.
    EXPECT_NE(err.find("the project file " + dir + "/Nowhere.qmp named in " + dir + "/main.dat does not exist"),
              std::string::npos)
        << err;
    EXPECT_EQ(app.ExitInstance(), QM_EXIT_START_FAILED);
    // The start ends before the login, so the user is not asked for a name for a project that
    // cannot open.
    EXPECT_EQ(host.logins, 0);
    EXPECT_TRUE(host.messages.empty()) << "no dialog";
    EXPECT_FALSE(std::filesystem::exists(dir + "/Nowhere.mdb"));
    EXPECT_FALSE(app.m_database.DataSourceExists("Nowhere"));
}

TEST(Startup, ALoginCancelEndsTheStartWithoutAnEvent)
{
    const std::string dir = NewProgramFolder("login");
    // The callback turns login back on after SaveProject has switched it off.
    SaveProject(dir, [](CWorkSpaceObj& ws) { ws.m_bLoginAtStart = 1; });
    RecordingHost host;
    CQuillmarkApp app;
    app.SetScreenHost(&host);
    EXPECT_FALSE(app.InitInstance());
    // The host was asked exactly once, and its refusal ended the start without a retry.
    EXPECT_EQ(host.logins, 1);
    EXPECT_EQ(app.GetEventsCopy().GetSize(), 0);
    app.ExitInstance();
}

TEST(Shutdown, TimersStopBeforeTheExitScriptAndTheListsGo)
{
    NewProgramFolder("stop");
    RecordingHost host;
    CQuillmarkApp app;
    app.SetScreenHost(&host);
    // Many simulated variables give each tick real work to do on objects that the exit is about to
    // release.
    for (int i = 0; i < 200; ++i) {
        CParamObj* p = AddVar(app, ("s" + std::to_string(i)).c_str(), 1000 + i, QZ_VALUE(0));
        p->m_bCycle = 1;
        p->m_nEachCycle = 1;
    }
    app.m_pWorkSpace->strExpTimer1 = "s0,s0+1";
    // The exit script writes to a variable, so it needs the variables and parsers still in place
    // when it runs.
    app.m_pWorkSpace->strExpClose = "s1,12345";
    for (HMICalcParser& p : app.m_parsers)
        app.InitParser(p);
    app.PrepareVariableLists();
    app.BindVariablesInAllParsers();
    app.StartScanTimer(1425, 1);
    // Lets the worker get through some ticks, so that the exit meets a timer in use.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    // The worker has to be stopped before anything it reads is released. In the wrong order a tick
    // would touch freed variables, so reaching the checks below is part of the test.
    app.ExitInstance();
    EXPECT_FALSE(app.m_scanTimer.IsRunning());
    EXPECT_TRUE(app.m_simulatedParams.empty());
    EXPECT_EQ(app.m_pWorkSpace, nullptr);
}

TEST(EngineLock, ScanTickAndRefreshNeverTearAVariable)
{
    NewProgramFolder("lock");
    RecordingHost host;
    CQuillmarkApp app;
    app.SetScreenHost(&host);
    std::vector<CParamObj*> ints;
    for (int i = 0; i < 50; ++i) {
        CParamObj* p = AddVar(app, ("g" + std::to_string(i)).c_str(), 1000 + i, QZ_VALUE(0), PARAM_TYPE_GLOBAL);
        // Simulation makes the worker write these variables on its own thread, while the loop
        // below writes some of them from this one.
        p->m_bCycle = 1;
        p->m_nEachCycle = 3;
        ints.push_back(p);
    }
    for (HMICalcParser& p : app.m_parsers)
        app.InitParser(p);
    app.PrepareVariableLists();
    app.BindVariablesInAllParsers();
    app.StartScanTimer(1425, 1);
    // A plain int is enough, since only this thread counts.
    int torn = 0;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(200);
    while (std::chrono::steady_clock::now() < end) {
        // g0 gets a fraction on purpose: the typed value is cut to an integer while the double
        // keeps the half.
        app.RunAssignmentScript("g0,g0+0.5#g1,7");
        app.RefreshPass();
        // Held for the comparison only, and released at the end of each round so that the worker
        // gets its turn. Without it the loop could read one half before a write and the other
        // after it, and report a tear that is not there.
        std::lock_guard g(app.GetVarLock());
        // The double is cut the same way before comparing, so 0.5 beside a stored 0 counts as
        // equal. Each variable that disagrees adds one.
        for (CParamObj* p : ints)
            torn += p->m_value.m_nValue != int(p->dCurValue);
    }
    // The worker is ended before the result is judged and before the application object goes out
    // of scope.
    app.m_scanTimer.Destroy();
    EXPECT_EQ(torn, 0) << "the typed value and the double changed apart";
}
