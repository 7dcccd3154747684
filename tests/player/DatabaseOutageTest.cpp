// The project database lost while the real player runs: the SQLite file made unwritable, moved
// away and restored, the station's PostgreSQL server stopped and started again. The data plug-in
// records every value it hands out; each value of "tank" is an alarm (it is always above its
// limit) and every eleventh a history sample, so the rows in the database can be counted
// against that record: inside the queue's bound nothing is lost, past it exactly the dropped
// rows the log counts. SIGTERM writes everything; SIGKILL loses at most the last write interval.
// A database away at start is the same outage; a row the database refuses for good is kept in
// the refused-rows file and costs no other row.
#include "PlayerFixture.h"
#include "RecordingProject.h"
#include "../database/PgServer.h"
#include "../database/QueryRows.h"
#include "platform/odbc/OdbcInstaller.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <sstream>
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
    {"SQLite file moved away", Fault::MovedAway, 0},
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
        case Fault::MovedAway: break;  // the player makes the file again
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
        if (o.fault == Fault::MovedAway) {
            // What was written before the move stays in the moved file, the rest in the new one
            CODBCDatabase moved;
            ASSERT_TRUE(moved.OpenConnect(odbc::SqliteFileConnectText((p.DatabasePath() + ".away").c_str())));
            const Rows before = CountRows(moved);
            rows.alarms += before.alarms;
            rows.samples += before.samples;
            rows.events += before.events;
            EXPECT_EQ(p.ErrLines("was gone; it was made again with its tables"), 1) << p.Err();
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

// A database that is away when the player starts: the screens run (the plug-in hands out values),
// the rows wait, and once the database is there every row lands; the log says once that it is
// away and once that it is back.
TEST_F(DatabaseOutage, AwayAtStartTheScreensRunAndNothingIsLost)
{
    const bool haveServer = s_server && s_error.empty();
    Player file("awaystart");
    WriteRecordingProject(file);
    // A folder the player cannot write yet: the file cannot be made (the plug-in's record is
    // there already, so that the test can follow what the player is handed)
    WriteAll(file.RecordPath(), "");
    ::chmod(file.dir.c_str(), 0555);
    // Whatever fails below, the folder and the server are given back, so that a failure here
    // is this test's alone and not the next one's
    struct Restore {
        const std::string& dir;
        qmtest::PgServer* server = nullptr;
        ~Restore()
        {
            ::chmod(dir.c_str(), 0755);
            if (server && !server->Running())
                server->Resume();
        }
    } restore{file.dir};
    ASSERT_TRUE(file.Start(/*withoutOverride=*/true));
    std::unique_ptr<Player> server;
    if (haveServer) {
        server = std::make_unique<Player>("awaystart");
        WriteRecordingProject(*server);
        server->env["ODBCINI"] = std::getenv("ODBCINI");
        CODBCDatabase db;
        ASSERT_TRUE(db.Open(kPgSource, "postgres", "")) << db.GetErrorMessage().GetString();
        for (const char* t : {"Alarm", "RealData", "Events"})
            db.ExecuteSQL((CString("DROP TABLE IF EXISTS ") + t).GetString());
        db.Close();
        server->env["QUILLMARK_DATABASE_CONNECTION"] = std::string("DSN=") + kPgSource + ";UID=postgres;";
        restore.server = s_server;
        ASSERT_TRUE(s_server->Halt());
        ASSERT_TRUE(server->Start());
    } else {
        std::fprintf(stderr, "PostgreSQL case left out\n");
    }
    std::vector<Player*> players = {&file};
    if (server)
        players.push_back(server.get());
    for (Player* p : players)
        ASSERT_TRUE(p->WaitHanded(20, 20s)) << p->Err();
    ::chmod(file.dir.c_str(), 0755);
    if (server)
        ASSERT_EQ(s_server->Resume(), "");
    std::this_thread::sleep_for(2s);
    for (Player* p : players)
        ::kill(p->pid, SIGTERM);
    for (Player* p : players) {
        SCOPED_TRACE(p == &file ? "SQLite file that cannot be made yet" : "PostgreSQL down at start");
        ASSERT_EQ(p->Wait(20s), 0) << p->Err();
        const int handed = p->Handed("tank");
        Rows rows;
        if (p == &file) {
            rows = CountProjectRows(*p);
        } else {
            CODBCDatabase db;
            ASSERT_TRUE(db.Open(kPgSource, "postgres", "")) << db.GetErrorMessage().GetString();
            rows = CountRows(db);
        }
        EXPECT_EQ(rows.alarms, handed) << p->Err();
        EXPECT_EQ(rows.samples, handed / 11) << p->Err();
        EXPECT_EQ(rows.events, 2) << p->Err();
        EXPECT_EQ(p->ErrLines("cannot start"), 0) << p->Err();
        EXPECT_EQ(p->ErrLines("the project database is away ("), 1) << p->Err();
        EXPECT_EQ(p->ErrLines("the project database is back; "), 1) << p->Err();
        EXPECT_EQ(p->ErrLines("was gone"), 0) << p->Err();
    }
}

// A site rule refuses every alarm whose value is a multiple of four: those rows go to the
// refused-rows file, one line each, and every other row lands; the database is never taken for
// away.
TEST_F(DatabaseOutage, RefusedRowsLoseNothingElseAndAreTold)
{
    const bool haveServer = s_server && s_error.empty();
    std::vector<std::unique_ptr<Player>> players;
    for (const bool postgres : {false, true}) {
        if (postgres && !haveServer)
            continue;
        auto p = std::make_unique<Player>("refused");
        WriteRecordingProject(*p);
        CODBCDatabase db;
        if (postgres) {
            p->env["ODBCINI"] = std::getenv("ODBCINI");
            p->env["QUILLMARK_DATABASE_CONNECTION"] = std::string("DSN=") + kPgSource + ";UID=postgres;";
            ASSERT_TRUE(db.Open(kPgSource, "postgres", "")) << db.GetErrorMessage().GetString();
            for (const char* t : {"Alarm", "RealData", "Events"})
                db.ExecuteSQL((CString("DROP TABLE IF EXISTS ") + t).GetString());
            ASSERT_TRUE(db.EnsureProjectTables());
            ASSERT_TRUE(db.ExecuteSQL("CREATE OR REPLACE FUNCTION refuse() RETURNS trigger AS $$ BEGIN IF "
                                      "NEW.CurrentValue::integer % 4 = 0 THEN RAISE EXCEPTION 'site rule: no alarm "
                                      "on a multiple of four'; END IF; RETURN NEW; END $$ LANGUAGE plpgsql"));
            ASSERT_TRUE(db.ExecuteSQL("CREATE TRIGGER refuse BEFORE INSERT ON Alarm FOR EACH ROW EXECUTE FUNCTION refuse()"));
        } else {
            BOOL fresh = FALSE;
            ASSERT_TRUE(db.OpenProjectDatabase(p->project.c_str(), p->DatabasePath().c_str(), fresh));
            ASSERT_TRUE(db.ExecuteSQL("CREATE TRIGGER refuse BEFORE INSERT ON Alarm WHEN CAST(NEW.CurrentValue AS "
                                      "INTEGER) % 4 = 0 BEGIN SELECT RAISE(ABORT, 'site rule: no alarm on a multiple "
                                      "of four'); END"));
        }
        db.Close();
        ASSERT_TRUE(p->Start());
        players.push_back(std::move(p));
    }
    for (auto& p : players)
        ASSERT_TRUE(p->WaitHanded(40, 20s)) << p->Err();
    for (auto& p : players)
        ::kill(p->pid, SIGTERM);
    for (size_t i = 0; i < players.size(); ++i) {
        Player& p = *players[i];
        SCOPED_TRACE(i ? "PostgreSQL" : "SQLite");
        ASSERT_EQ(p.Wait(20s), 0) << p.Err();
        const int handed = p.Handed("tank");
        const int refused = (1000 + handed) / 4 - 1000 / 4;  // the values are 1001, 1002, ...
        Rows rows;
        if (i) {
            CODBCDatabase db;
            ASSERT_TRUE(db.Open(kPgSource, "postgres", "")) << db.GetErrorMessage().GetString();
            rows = CountRows(db);
        } else {
            rows = CountProjectRows(p);
        }
        EXPECT_EQ(rows.alarms, handed - refused) << p.Err();
        EXPECT_EQ(rows.samples, handed / 11) << p.Err();
        EXPECT_EQ(rows.events, 2) << p.Err();
        std::istringstream file(ReadAll(p.dir + "/refused-rows.txt"));
        int lines = 0;
        for (std::string line; std::getline(file, line); ++lines) {
            EXPECT_NE(line.find("\tAlarm\tTagName='tank'\t"), std::string::npos) << line;
            EXPECT_NE(line.find("site rule: no alarm on a multiple of four"), std::string::npos) << line;
        }
        EXPECT_EQ(lines, refused);
        EXPECT_EQ(p.ErrLines("the project database refused a row of Alarm for good ("), std::min(refused, 16))
            << p.Err();
        EXPECT_EQ(p.ErrLines("the project database is away"), 0) << p.Err();
        EXPECT_EQ(p.ErrLines("could not be written"), 0) << p.Err();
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
