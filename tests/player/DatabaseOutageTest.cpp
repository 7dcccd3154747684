// The project database lost while the real player runs: the SQLite file made unwritable, moved
// away and restored, the station's PostgreSQL server stopped and started again. The data plug-in
// records every value it hands out; each value of "tank" is an alarm (it is always above its
// limit) and every eleventh a history sample, so the rows in the database can be counted
// against that record: inside the queue's bound nothing is lost, past it exactly the dropped
// rows the log counts. SIGTERM writes everything; SIGKILL loses at most the last write interval.
#include "PlayerFixture.h"
#include "RecordingProject.h"
#include "../database/PgServer.h"
#include "../database/QueryRows.h"
#include "platform/odbc/OdbcInstaller.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <sys/stat.h>

using namespace player_test;

namespace {

enum class Fault { Unwritable, MovedAway, ServerStopped };

struct Outage {
    const char* name;
    Fault fault;
    int queueLimit;  // 0: the default bound
};

const Outage kOutages[] = {
    {"SQLite file and folder made unwritable", Fault::Unwritable, 0},
    {"SQLite file moved away and back", Fault::MovedAway, 0},
    {"PostgreSQL stopped and started again", Fault::ServerStopped, 0},
    {"unwritable past a bound of 15 rows", Fault::Unwritable, 15},
};

constexpr const char* kPgSource = "QmPgPlayer";

// The number in the last words of the run, "N rows were dropped in this run", 0 without them
long DroppedInLog(const std::string& err)
{
    const size_t at = err.find(" rows were dropped in this run");
    if (at == std::string::npos)
        return 0;
    const size_t start = err.rfind(' ', at - 1);
    return std::strtol(err.c_str() + start + 1, nullptr, 10);
}

class DatabaseOutage : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        qmtest::OdbcTestDir();
        if (!qmtest::PgServer::Available())
            return;
        s_server = new qmtest::PgServer;
        s_error = s_server->StartWithDataSource(kPgSource);
    }
    static void TearDownTestSuite()
    {
        delete s_server;
        s_server = nullptr;
    }
    static qmtest::PgServer* s_server;
    static std::string s_error;
};
qmtest::PgServer* DatabaseOutage::s_server = nullptr;
std::string DatabaseOutage::s_error;

} // namespace

TEST_F(DatabaseOutage, NothingIsLostInsideTheBoundAndTheLogSaysAwayAndBackOnce)
{
    const bool haveServer = s_server && s_error.empty();
    if (!haveServer)
        std::fprintf(stderr, "PostgreSQL case left out: %s\n",
                     s_server ? s_error.c_str() : "PostgreSQL binaries are not installed");
    std::vector<const Outage*> cases;
    std::vector<std::unique_ptr<Player>> players;
    for (const Outage& o : kOutages) {
        if (o.fault == Fault::ServerStopped && !haveServer)
            continue;
        auto p = std::make_unique<Player>("outage");
        WriteRecordingProject(*p);
        if (o.queueLimit)
            p->env["QUILLMARK_DATABASE_QUEUE_LIMIT"] = std::to_string(o.queueLimit);
        if (o.fault == Fault::ServerStopped) {
            // The station's data source is the test's own
            p->env["ODBCINI"] = std::getenv("ODBCINI");
            CODBCDatabase db;
            ASSERT_TRUE(db.Open(kPgSource, "postgres", "")) << db.GetErrorMessage().GetString();
            for (const char* t : {"Alarm", "RealData", "Events"})
                db.ExecuteSQL((CString("DROP TABLE IF EXISTS ") + t).GetString());
            p->env["QUILLMARK_DATABASE_CONNECTION"] = std::string("DSN=") + kPgSource + ";UID=postgres;";
        }
        // Root writes whatever the permission bits say unless it gives up that right
        ASSERT_TRUE(p->Start(/*withoutOverride=*/o.fault == Fault::Unwritable));
        cases.push_back(&o);
        players.push_back(std::move(p));
    }
    for (auto& p : players)
        ASSERT_TRUE(p->WaitHanded(20, 20s)) << p->Err();

    // The outage, for every player at once
    for (size_t i = 0; i < players.size(); ++i) {
        Player& p = *players[i];
        switch (cases[i]->fault) {
        case Fault::Unwritable:
            ::chmod(p.DatabasePath().c_str(), 0444);
            ::chmod(p.dir.c_str(), 0555);
            break;
        case Fault::MovedAway: std::filesystem::rename(p.DatabasePath(), p.DatabasePath() + ".away"); break;
        case Fault::ServerStopped: ASSERT_TRUE(s_server->Halt()); break;
        }
    }
    std::this_thread::sleep_for(2s);
    for (size_t i = 0; i < players.size(); ++i) {
        Player& p = *players[i];
        switch (cases[i]->fault) {
        case Fault::Unwritable:
            ::chmod(p.dir.c_str(), 0755);
            ::chmod(p.DatabasePath().c_str(), 0644);
            break;
        case Fault::MovedAway: std::filesystem::rename(p.DatabasePath() + ".away", p.DatabasePath()); break;
        case Fault::ServerStopped: ASSERT_EQ(s_server->Resume(), ""); break;
        }
    }
    // Back, and the writer's next try (its wait is at most 800 ms) finds it
    std::this_thread::sleep_for(2s);
    for (auto& p : players)
        ::kill(p->pid, SIGTERM);

    for (size_t i = 0; i < players.size(); ++i) {
        const Outage& o = *cases[i];
        Player& p = *players[i];
        SCOPED_TRACE(o.name);
        ASSERT_EQ(p.Wait(20s), 0) << p.Err();
        const int handed = p.Handed("tank");
        Rows rows;
        if (o.fault == Fault::ServerStopped) {
            EXPECT_FALSE(std::filesystem::exists(p.DatabasePath())) << "the project's file is never made";
            CODBCDatabase db;
            ASSERT_TRUE(db.Open(kPgSource, "postgres", "")) << db.GetErrorMessage().GetString();
            rows = CountRows(db);
        } else {
            rows = CountProjectRows(p);
        }
        const int made = handed + handed / 11 + 2;  // alarms, samples, the login and exit events
        const int written = rows.alarms + rows.samples + rows.events;
        if (!o.queueLimit) {
            EXPECT_EQ(rows.alarms, handed) << "one alarm row per value handed out\n" << p.Err();
            EXPECT_EQ(rows.samples, handed / 11) << "one sample per eleven values\n" << p.Err();
            EXPECT_EQ(rows.events, 2) << p.Err();
            EXPECT_EQ(DroppedInLog(p.Err()), 0);
        } else {
            EXPECT_GT(DroppedInLog(p.Err()), 0) << p.Err();
            EXPECT_EQ(made - written, DroppedInLog(p.Err())) << "only the rows the bound dropped are gone\n" << p.Err();
        }
        EXPECT_EQ(p.ErrLines("the project database is away ("), 1) << p.Err();
        EXPECT_EQ(p.ErrLines("the project database is back; "), 1) << p.Err();
    }
}

// The rows in the project database as another program reads them while the player writes
// (a read that meets the player's write fails and counts as nothing yet)
static Rows ReadRowsBeside(const Player& p)
{
    CODBCDatabase db;
    if (!db.OpenConnect(odbc::SqliteFileConnectText(p.DatabasePath().c_str()), /*bReadOnly=*/TRUE))
        return Rows();
    return CountRows(db);
}

TEST_F(DatabaseOutage, SigkillLosesNoMoreThanTheLastWriteInterval)
{
    Player p("kill");
    WriteRecordingProject(p);
    ASSERT_TRUE(p.Start());
    // Long enough for several samples (one per eleven values, a value each 50 ms)
    ASSERT_TRUE(p.WaitHanded(66, 20s)) << p.Err();
    // What was handed out by now is written while the player runs: alarms at once, samples at
    // the writer's next round (200 ms here). How soon a busy machine lets the writer get there
    // is not this test's point, so it waits for the rows themselves; its deadline is still far
    // short of the project's history period (a minute), which samples must not wait for.
    const int before = p.Handed("tank");
    const auto asked = std::chrono::steady_clock::now();
    Rows seen;
    while ((seen = ReadRowsBeside(p)).alarms < before || seen.samples < before / 11) {
        ASSERT_LT(std::chrono::steady_clock::now() - asked, 20s)
            << "the rows of " << before << " values are not written while the player runs: alarms "
            << seen.alarms << ", samples " << seen.samples << "\n" << p.Err();
        std::this_thread::sleep_for(20ms);
    }
    ASSERT_EQ(p.Stop(SIGKILL), 128 + SIGKILL);
    const int handed = p.Handed("tank");
    const Rows rows = CountProjectRows(p);
    // Only what came after the rows above may be lost, and what is in the database stays
    EXPECT_GE(rows.alarms, std::max(before, seen.alarms));
    EXPECT_GE(rows.samples, std::max(before / 11, seen.samples)) << "samples were kept for the project's history period";
    EXPECT_LE(rows.alarms, handed);
    EXPECT_GE(rows.samples, 4);
}
