// Several stations on one PostgreSQL historian: three real players write to one server database
// at once, two from program folders of their own and a third whose project has the first one's
// name in another folder. Each makes the tables it misses at the same moment as the others,
// each row of each lands exactly once under an identifier of its own, the tables keep their
// columns, the report indexes are there, and every station reads the others' rows.
#include "PlayerFixture.h"
#include "RecordingProject.h"
#include "../database/PgServer.h"

#include "app/Quillmark.h"
#include "platform/odbc/OdbcInstaller.h"
#include "platform/sys/Paths.h"

#include <gtest/gtest.h>

using namespace player_test;

namespace {

constexpr const char* kSource = "QmPgShared";

std::vector<CString> ColumnsOf(CODBCDatabase& db, const char* table)
{
    // Names come with a row: every table has rows by now
    db.ExecuteQuery(CString("SELECT * FROM ") + table + " ORDER BY ID LIMIT 1");
    return db.GetColumnNames();
}

TEST(SharedHistorian, ThreeStationsWriteOnceEachAndReadEachOther)
{
    qmtest::OdbcTestDir();
    if (!qmtest::PgServer::Available())
        GTEST_SKIP() << "PostgreSQL binaries are not installed (" << qmtest::PgServer::kBin << ")";
    qmtest::PgServer server;
    const std::string error = server.StartWithDataSource(kSource);
    ASSERT_EQ(error, "");

    const char* const tags[] = {"tanka", "tankb", "tankc"};
    std::vector<std::unique_ptr<Player>> players;
    for (int i = 0; i < 3; ++i) {
        auto p = std::make_unique<Player>("station");
        if (i == 2)
            p->project = players[0]->project;  // the same project name, another folder
        const char* tag = tags[i];
        p->WriteProject([tag](CWorkSpaceObj& ws) {
            ws.m_bSaveAlarm = 1;
            ws.m_bSaveData = 1;
            CParamObj* v = AddPluginVariable(ws, tag, 1001);
            v->m_bWarning = 1;
            v->m_bWarningHighHigh = 1;
            v->m_dHighHighValue = 900;
            v->m_bSaveData = 1;
        });
        p->env["QUILLMARK_DATABASE_WRITE_MS"] = "100";
        p->env["ODBCINI"] = std::getenv("ODBCINI");
        p->env["QUILLMARK_DATABASE_CONNECTION"] = std::string("DSN=") + kSource + ";UID=postgres;";
        players.push_back(std::move(p));
    }
    // All at once: the tables and indexes are made by whichever station comes first
    for (auto& p : players)
        ASSERT_TRUE(p->Start());
    for (auto& p : players)
        ASSERT_TRUE(p->WaitHanded(60, 30s)) << p->Err();
    for (auto& p : players)
        ::kill(p->pid, SIGTERM);

    CODBCDatabase db;
    ASSERT_TRUE(db.Open(kSource, "postgres", "")) << db.GetErrorMessage().GetString();
    int alarms = 0, samples = 0;
    for (int i = 0; i < 3; ++i) {
        Player& p = *players[size_t(i)];
        SCOPED_TRACE(tags[i]);
        ASSERT_EQ(p.Wait(20s), 0) << p.Err();
        EXPECT_EQ(p.ErrLines("cannot start"), 0) << p.Err();
        EXPECT_EQ(p.ErrLines("the project database is away"), 0) << p.Err();
        const int handed = p.Handed(tags[i]);
        EXPECT_EQ(db.ExecuteQuery(CString("SELECT * FROM Alarm WHERE TagName = '") + tags[i] + "'"), handed);
        EXPECT_EQ(db.ExecuteQuery(CString("SELECT * FROM RealData WHERE TagName = '") + tags[i] + "'"), handed / 11);
        alarms += handed;
        samples += handed / 11;
    }
    // Every row once, each with an identifier of its own
    const struct {
        const char* table;
        int rows;
    } tables[] = {{"Alarm", alarms}, {"RealData", samples}, {"Events", 6}};
    for (const auto& t : tables) {
        SCOPED_TRACE(t.table);
        ASSERT_EQ(db.ExecuteQuery(CString("SELECT COUNT(*) AS n, COUNT(DISTINCT ID) AS ids FROM ") + t.table), 1);
        for (const char* count : {"n", "ids"}) {
            CString text;
            CODBCDatabase::DBVariantToString(*db.GetRow(0)->Lookup(count), text);
            EXPECT_EQ(std::atoi(text.GetString()), t.rows) << count;
        }
    }
    EXPECT_EQ(ColumnsOf(db, "Alarm"),
              (std::vector<CString>{"ID", "TagName", "EventTime", "TypeID", "CurrentValue", "LimitValue", "Description",
                                    "Confirm", "AlarmGroup", "CurZone", "OperatorName"}));
    EXPECT_EQ(ColumnsOf(db, "RealData"),
              (std::vector<CString>{"ID", "TagName", "EventTime", "UniqueID", "CurrentValue", "Quality"}));
    EXPECT_EQ(ColumnsOf(db, "Events"), (std::vector<CString>{"ID", "Name", "EventTime", "Description", "TypeID"}));
    EXPECT_EQ(db.ExecuteQuery("SELECT indexname FROM pg_indexes WHERE indexname IN ('alarm_eventtime', "
                              "'alarm_tagname', 'realdata_eventtime', 'realdata_tagname', 'events_eventtime')"),
              5);

    // Each station's history query reads what the others wrote
    for (int i = 0; i < 3; ++i) {
        SetProgramFolder(QString::fromStdString(players[size_t(i)]->dir));
        ::setenv("QUILLMARK_DATABASE_CONNECTION", (std::string("DSN=") + kSource + ";UID=postgres;").c_str(), 1);
        CQuillmarkApp station;
        station.m_strProjectFile = (players[size_t(i)]->project + ".qmp").c_str();
        ASSERT_TRUE(station.OpenProjectDatabase()) << station.m_database.GetErrorMessage().GetString();
        const char* other = tags[(i + 1) % 3];
        const auto points =
            station.QueryHistory(CString("SELECT * FROM RealData WHERE TagName = '") + other + "' ORDER BY EventTime");
        EXPECT_EQ(int(points.size()), players[size_t((i + 1) % 3)]->Handed(other) / 11) << tags[i] << " reads " << other;
    }
    ::unsetenv("QUILLMARK_DATABASE_CONNECTION");
}

} // namespace
