// SIGTERM ends the real player within its grace (shutdown/grace_ms) whatever its scripts do:
// an exit script without a time limit is stopped before the grace is over, a script's endless
// query is cancelled with the script (by its time limit, or by the signal), and a script caught
// in a call that nothing can stop (a query on a server that never answers) ends with the
// process at the grace: the rows that waited for the database are written first, and the log
// names what would not stop.
#include "PlayerFixture.h"
#include "RecordingProject.h"
#include "../database/PgServer.h"
#include "../database/QueryRows.h"

#include "database/ProjectDataSource.h"
#include "screens/PropIds.h"

#include <gtest/gtest.h>

using namespace player_test;
using namespace screen_props;

namespace {

// A query that never ends on its own: it counts without end
const char* const kEndless = "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) SELECT count(*) FROM c";

std::string EndlessQuery(bool vb, const std::string& dsn)
{
    const std::string args = "\"" + dsn + "\", \"" + kEndless + "\", \"\", \"\"";
    return vb ? "x = xmain.SQLConnect(" + args + ")" : "xmain.SQLConnect(" + args + ");";
}

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

} // namespace

// An exit script that loops for ever, with no time limit: it runs until the script part of the
// grace is over, then the shut-down ends in order
TEST(ShutdownGrace, AnEndlessExitScriptEndsWithinTheGrace)
{
    for (const bool vb : {false, true}) {
        SCOPED_TRACE(vb ? "VBScript" : "JScript");
        Player p("grace-exit");
        p.env["QUILLMARK_SCRIPT_TIME_LIMIT_MS"] = "0";
        p.env["QUILLMARK_SHUTDOWN_GRACE_MS"] = "4000";
        p.WriteProject([&](CWorkSpaceObj& ws) {
            ws.m_bWithBasic = vb;
            ws.strMainApp = "main.yjg";
            AddPluginVariable(ws, "beat", 1001);
            ws.m_exitScript = vb ? "Do\r\nLoop" : "while (true) {}";
        });
        p.WriteScreen("main.yjg", [](CExtDataModel&) {});
        ASSERT_TRUE(p.Start());
        ASSERT_TRUE(p.WaitHanded(3, 20s)) << p.Err();
        EXPECT_EQ(p.Stop(SIGTERM, 15s), 0) << p.Err();
        EXPECT_TRUE(Has(p.Err(), "Script stopped: the exit script was running when the player was told to shut down"))
            << p.Err();
        EXPECT_FALSE(Has(p.Err(), "timed out")) << p.Err();
        EXPECT_FALSE(Has(p.Err(), "would not stop")) << p.Err();
    }
}

// A timer script's endless query ends with the script: at the script's time limit, after which
// the player goes on, and, without a limit, at the signal
TEST(ShutdownGrace, AScriptsEndlessQueryEndsWithTheScript)
{
    struct Case {
        bool vb;
        int limitMs;
    } cases[] = {{false, 300}, {true, 300}, {false, 0}, {true, 0}};
    std::vector<std::unique_ptr<Player>> players;
    for (const Case& c : cases) {
        auto p = std::make_unique<Player>("grace-query");
        p->env["QUILLMARK_SCRIPT_TIME_LIMIT_MS"] = std::to_string(c.limitMs);
        // the project's own data source
        const std::string query = EndlessQuery(c.vb, projectdsn::Name(p->project.c_str(), p->dir).GetString());
        p->WriteProject([&](CWorkSpaceObj& ws) {
            ws.m_bWithBasic = c.vb;
            ws.strMainApp = "main.yjg";
            AddPluginVariable(ws, "beat", 1001);
        });
        p->WriteScreen("main.yjg", [&](CExtDataModel& m) {
            m.PutPropStringValue(PID_PAGE_TIMER1_SCRIPT, query.c_str());
            m.PutPropIntValue(PID_PAGE_TIMER1_PERIOD, 200);
        });
        ASSERT_TRUE(p->Start());
        players.push_back(std::move(p));
    }
    for (auto& p : players)
        ASSERT_TRUE(p->WaitHanded(1, 20s)) << p->Err();
    std::vector<int> before;
    for (auto& p : players)
        before.push_back(p->Handed("beat"));
    std::this_thread::sleep_for(2s);
    for (size_t i = 0; i < players.size(); ++i) {
        Player& p = *players[i];
        SCOPED_TRACE(std::string(cases[i].vb ? "VBScript" : "JScript") + ", limit " + std::to_string(cases[i].limitMs));
        if (cases[i].limitMs) {
            // stopped at the limit, the script's error names it, and the polling went on
            EXPECT_TRUE(Has(p.Err(), "Script timed out: the page timer 1 script of main.yjg ran past its time limit of 300 ms"))
                << p.Err();
            EXPECT_GE(p.Handed("beat") - before[i], 3) << p.Err();
        }
        EXPECT_TRUE(p.Running()) << p.Err();
        ::kill(p.pid, SIGTERM);
    }
    for (size_t i = 0; i < players.size(); ++i) {
        Player& p = *players[i];
        SCOPED_TRACE(std::string(cases[i].vb ? "VBScript" : "JScript") + ", limit " + std::to_string(cases[i].limitMs));
        EXPECT_EQ(p.Wait(15s), 0) << p.Err();
        EXPECT_FALSE(Has(p.Err(), "would not stop")) << p.Err();
        if (!cases[i].limitMs)
            EXPECT_TRUE(Has(p.Err(), "The statement was stopped: the player is shutting down")) << p.Err();
    }
}

// A page timer script whose query waits on a database server that answers nothing (its backend
// stopped: the cancel reaches the server, the statement never returns). At the grace the rows
// that wait for the project database are written (every value handed out was an alarm, none
// is lost) and the player ends, naming the script.
TEST(ShutdownGrace, ACallThatWouldNotStopEndsWithTheProcessAtTheGrace)
{
    if (!qmtest::PgServer::Available())
        GTEST_SKIP() << "PostgreSQL binaries are not installed (" << qmtest::PgServer::kBin << ")";
    qmtest::OdbcTestDir();
    qmtest::PgServer pg;
    ASSERT_EQ(pg.StartWithDataSource("QmGracePg"), "");
    Player p("grace-hang");
    p.env["ODBCINI"] = std::getenv("ODBCINI"); // the server's data source is the test's own
    p.env["QUILLMARK_DATABASE_WRITE_MS"] = "600000"; // the rows wait for the end
    p.env["QUILLMARK_SCRIPT_TIME_LIMIT_MS"] = "0";
    p.env["QUILLMARK_SHUTDOWN_GRACE_MS"] = "3000";
    p.WriteProject([](CWorkSpaceObj& ws) {
        ws.m_bSaveAlarm = 1;
        ws.m_bWithBasic = 0;
        ws.strMainApp = "main.yjg";
        CParamObj* tank = AddPluginVariable(ws, "tank", 1001);
        tank->m_bWarning = 1;
        tank->m_bWarningHighHigh = 1;
        tank->m_dHighHighValue = 900; // every value handed out is an alarm
    });
    p.WriteScreen("main.yjg", [](CExtDataModel& m) {
        m.PutPropStringValue(PID_PAGE_TIMER1_SCRIPT, "xmain.SQLConnect('QmGracePg', 'SELECT pg_sleep(600)', 'postgres', '');");
        m.PutPropIntValue(PID_PAGE_TIMER1_PERIOD, 500);
    });
    ASSERT_TRUE(p.Start());
    ASSERT_TRUE(p.WaitHanded(3, 20s)) << p.Err();
    // The server process that runs the script's statement, stopped
    CODBCDatabase db;
    ASSERT_TRUE(db.Open("QmGracePg", "postgres", "")) << db.GetErrorMessage().GetString();
    long backend = 0;
    for (auto end = std::chrono::steady_clock::now() + 20s; !backend; std::this_thread::sleep_for(50ms)) {
        ASSERT_LT(std::chrono::steady_clock::now(), end) << "the script's query never reached the server\n" << p.Err();
        if (db.ExecuteQuery("SELECT pid FROM pg_stat_activity WHERE query LIKE 'SELECT pg_sleep%' AND pid <> pg_backend_pid()") > 0)
            backend = std::strtol(qmtest::Text(db.GetRow(0), "pid").GetString(), nullptr, 10);
    }
    ASSERT_EQ(::kill(pid_t(backend), SIGSTOP), 0);
    struct Resume {
        pid_t pid;
        ~Resume() { ::kill(pid, SIGCONT); }
    } resume{pid_t(backend)};
    // The polling, on the script's thread, stands still while the statement runs
    int handed = p.Handed("tank");
    for (auto still = std::chrono::steady_clock::now(), end = still + 30s;; std::this_thread::sleep_for(50ms)) {
        const auto now = std::chrono::steady_clock::now();
        ASSERT_LT(now, end) << "the polling never stood still\n" << p.Err();
        if (const int n = p.Handed("tank"); n != handed) {
            handed = n;
            still = now;
        } else if (now - still > 1s) {
            break;
        }
    }
    const auto asked = std::chrono::steady_clock::now();
    EXPECT_EQ(p.Stop(SIGTERM, 15s), 128 + SIGTERM) << p.Err();
    EXPECT_LT(std::chrono::steady_clock::now() - asked, 3s + 2s) << p.Err();
    EXPECT_TRUE(Has(p.Err(), "the player did not end within 3000 ms of signal 15: the page timer 1 script of main.yjg "
                             "would not stop"))
        << p.Err();
    EXPECT_FALSE(Has(p.Err(), "could not be written")) << p.Err();
    EXPECT_EQ(p.Handed("tank"), handed);
    EXPECT_EQ(CountProjectRows(p).alarms, handed) << p.Err();
}
