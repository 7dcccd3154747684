// The player's own program on a small project saved by the project's own code: it starts
// offscreen, runs with the data plug-in feeding two variables in alarm until both have a
// history sample, is stopped with SIGTERM, and leaves its alarms, history samples and login
// and exit events in the project's SQLite database.
#include "EngineSupport.h"
#include "../../database/QueryRows.h"

#include <gtest/gtest.h>

#include <csignal>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <thread>

using namespace engine_test;

namespace {

CParamObj* MakeVar(CWorkSpaceObj& ws, const char* name, int id)
{
    auto* p = new CParamObj;
    p->strName = name;
    p->m_nUniqueID = id;
    p->m_value = QZ_VALUE(0);
    p->m_bSaveData = 1;
    p->m_bWarning = 1;
    ws.AddParam(p);
    return p;
}

// Rows of a query in the database the running player writes, read through a read-only
// connection of its own; -1 while the file or its tables are not there yet.
int CountWhileRunning(const std::string& file, const char* sql)
{
    sqlite3* db = nullptr;
    int count = -1;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_busy_timeout(db, 200);
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
            count = sqlite3_column_int(st, 0);
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return count;
}

} // namespace

TEST(EndToEnd, RunsOffscreenStopsOnSigtermAndLeavesItsRows)
{
    const std::string dir = NewProgramFolder("e2e");
    {
        CWorkSpaceObj ws;
        ws.m_bLoginAtStart = 0;
        ws.m_nTimer = 100;
        ws.m_nTimerRefresh = 200;
        ws.m_bSaveData = 1;
        ws.m_bSaveAlarm = 1;
        ws.m_nDesignScreenWidth = 1920;
        ws.m_nDesignScreenHeight = 1080;
        CParamObj* high = MakeVar(ws, "Tank1", 1095);  // the plug-in gives 95
        high->m_bWarningHighHigh = 1;
        high->m_dHighHighValue = 90;
        CParamObj* low = MakeVar(ws, "Tank2", 1005);  // and 5
        low->m_bWarningLowLow = 1;
        low->m_dLowLowValue = 10;
        low->m_dLowValue = 20;
        ASSERT_TRUE(ws.SaveDocument(CString(dir.c_str()) + "/Fixture.qmp")) << ws.GetLastFileError().GetString();
    }
    WriteFile(dir + "/main.dat", "Fixture.qmp\n");
    std::filesystem::copy_file(QM_TEST_PLUGIN, dir + "/" + kDataPluginName);

    pid_t pid = 0;
    ASSERT_TRUE(SpawnPlayer(dir, pid));
    // A loaded machine can take seconds to start the player, so the test waits for the
    // first samples of both variables (a minute at most) rather than for a fixed time.
    const std::string file = dir + "/Fixture.mdb";
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    bool sampled = false;
    while (!sampled && std::chrono::steady_clock::now() < limit) {
        ASSERT_EQ(WaitExit(pid, std::chrono::milliseconds(100)), -1) << "the player ended on its own";
        sampled = CountWhileRunning(file, "SELECT COUNT(*) FROM RealData WHERE TagName='tank1'") > 0
               && CountWhileRunning(file, "SELECT COUNT(*) FROM RealData WHERE TagName='tank2'") > 0;
    }
    EXPECT_TRUE(sampled) << "no history sample of both variables within a minute";
    ::kill(pid, SIGTERM);
    const int code = WaitExit(pid, std::chrono::milliseconds(10000));
    if (code == -1) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
    }
    ASSERT_EQ(code, 0) << "SIGTERM ends the run normally";

    CODBCDatabase db;
    BOOL fresh = TRUE;
    ASSERT_TRUE(db.OpenProjectDatabase("Fixture", (dir + "/Fixture.mdb").c_str(), fresh));
    EXPECT_FALSE(fresh) << "the player made the database";
    auto text = [&](int row, const char* col) { return qmtest::Text(db.GetRow(row), col); };
    auto num = [&](int row, const char* col) { return std::atof(text(row, col).GetString()); };

    ASSERT_EQ(db.ExecuteQuery("SELECT * FROM Alarm ORDER BY TagName"), 2) << "one alarm per variable and value";
    EXPECT_EQ(text(0, "TagName"), "tank1");
    EXPECT_EQ(text(0, "Description"), "High High warning");
    EXPECT_EQ(num(0, "CurrentValue"), 95.0);
    EXPECT_EQ(num(0, "LimitValue"), 90.0);
    EXPECT_EQ(num(0, "TypeID"), 1095.0);
    EXPECT_EQ(text(0, "OperatorName"), CQuillmarkApp::BuiltInUserName());
    EXPECT_EQ(text(1, "TagName"), "tank2");
    EXPECT_EQ(text(1, "Description"), "Low Low warning");
    EXPECT_EQ(num(1, "LimitValue"), 10.0);

    // Stopped soon after the first samples: each variable sampled on every eleventh of its visits
    const int samples = db.ExecuteQuery("SELECT * FROM RealData WHERE TagName='tank1'");
    EXPECT_GE(samples, 1);
    EXPECT_LE(samples, 4);
    EXPECT_GE(db.ExecuteQuery("SELECT * FROM RealData WHERE TagName='tank2' AND Quality=1"), 1);

    ASSERT_EQ(db.ExecuteQuery("SELECT * FROM Events ORDER BY ID"), 2);
    EXPECT_EQ(text(0, "Name"), "login");
    EXPECT_EQ(text(0, "Description"), "Login with" + CQuillmarkApp::BuiltInUserName());
    EXPECT_EQ(num(0, "TypeID"), 1001.0);
    EXPECT_EQ(text(1, "Name"), "Exit Application");
    EXPECT_EQ(text(1, "Description"), "Exit by" + CQuillmarkApp::BuiltInUserName());
}
