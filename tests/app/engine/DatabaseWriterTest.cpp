// The writer of the project database under refusals and lost files, on SQLite through its ODBC
// driver and on a private PostgreSQL server: a row the database refuses for good leaves the
// queue into the refused-rows file and the rows around it land; the project's file, moved or
// deleted, is made again with its tables, but never through a link that leads out of the
// program folder.
#include "EngineSupport.h"
#include "../../database/PgServer.h"

#include "app/RefusedRows.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace engine_test;

namespace {

// Lives for the whole program, as each static object does, so it is destroyed only after the last
// test has run.
qmtest::OdbcTestDirCleanup g_cleanup;

// The refused-rows test compares this time as the text '2024-03-05 07:08:09', so changing it here
// means changing that text too.
const COleDateTime kT(2024, 3, 5, 7, 8, 9);
const std::string kLongTag(80, 'x');  // longer than Alarm.TagName's 64

// A file that cannot be opened gives an empty list rather than an error, so a missing refused-rows
// file shows up in the tests as a wrong line count.
std::vector<std::string> Lines(const std::string& path)
{
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The name becomes the suffix of the test's name, where GoogleTest accepts only letters, digits
// and underscores.
struct Kind {
    const char* name;
    bool postgres;
};

// GoogleTest builds a new fixture object for each test, so the application and its queue start
// fresh, while the static server is shared by the tests of the suite.
class DatabaseWriter : public ::testing::TestWithParam<Kind> {
protected:
    // The pointer is still null when no PostgreSQL test got as far as starting the server, and
    // deleting null does nothing. Setting it back to null lets a repeated run start a new server.
    static void TearDownTestSuite()
    {
        delete s_server;
        s_server = nullptr;
    }
    // Both branches end with an open database whose trigger refuses any event named 'refused'.
    // SQLite gets a clean state from the new folder, PostgreSQL from dropping the tables.
    void SetUp() override
    {
        dir = NewProgramFolder("writer");
        app.SetScreenHost(&host);
        app.m_pWorkSpace->m_bSaveAlarm = 1;
        app.m_pWorkSpace->m_bSaveData = 1;
        if (!GetParam().postgres) {
            app.m_strProjectFile = "Writer.qmp";
            ASSERT_TRUE(app.OpenProjectDatabase()) << app.m_database.GetErrorMessage().GetString();
            // RAISE(ABORT) undoes only the statement that fired the trigger; rows written earlier
            // in the same transaction stay.
            ASSERT_TRUE(app.m_database.ExecuteSQL(
                "CREATE TRIGGER refuse BEFORE INSERT ON Events WHEN NEW.Name = 'refused' "
                "BEGIN SELECT RAISE(ABORT, 'site rule refuses this event'); END"));
            return;
        }
        if (!qmtest::PgServer::Available())
            GTEST_SKIP() << "PostgreSQL binaries are not installed (" << qmtest::PgServer::kBin << ")";
        // The start is tried once for the suite. Its error text is static as well, so after a
        // failed start every later PostgreSQL test stops at the check below instead of going on
        // without a server.
        if (!s_server) {
            s_server = new qmtest::PgServer;
            s_error = s_server->StartWithDataSource("QmPgWriter");
        }
        ASSERT_EQ(s_error, "");
        Open();
        // The server outlives a single test, so rows of the one before must go. Dropping Events
        // also drops its trigger, which is why the trigger can be created plainly below, while the
        // function stays and needs OR REPLACE.
        for (const char* t : {"Alarm", "RealData", "Events"})
            app.m_database.ExecuteSQL((CString("DROP TABLE IF EXISTS ") + t).GetString());
        ASSERT_TRUE(app.m_database.EnsureProjectTables());
        // RETURN NEW lets all other rows through; a BEFORE trigger that returned NULL would skip
        // them without an error.
        ASSERT_TRUE(app.m_database.ExecuteSQL(
            "CREATE OR REPLACE FUNCTION refuse() RETURNS trigger AS $$ BEGIN IF NEW.Name = 'refused' THEN RAISE "
            "EXCEPTION 'site rule refuses this event'; END IF; RETURN NEW; END $$ LANGUAGE plpgsql"));
        ASSERT_TRUE(app.m_database.ExecuteSQL(
            "CREATE TRIGGER refuse BEFORE INSERT ON Events FOR EACH ROW EXECUTE FUNCTION refuse()"));
    }
    void Open()
    {
        if (GetParam().postgres)
            ASSERT_TRUE(app.m_database.Open("QmPgWriter", "postgres", "")) << app.m_database.GetErrorMessage().GetString();
        else
            ASSERT_TRUE(app.OpenProjectDatabase()) << app.m_database.GetErrorMessage().GetString();
    }
    int Rows(const char* sql) { return app.m_database.ExecuteQuery(sql); }
    std::string RefusedFile() const { return dir + "/" + CRefusedRows::kFileName; }

    std::string dir;
    RecordingHost host;
    // Declared after the host so that it is destroyed before it: the application was given the
    // host's address.
    CQuillmarkApp app;
    static qmtest::PgServer* s_server;
    static std::string s_error;
};
qmtest::PgServer* DatabaseWriter::s_server = nullptr;
std::string DatabaseWriter::s_error;

TEST_P(DatabaseWriter, ARefusedRowGoesToTheFileAndTheRowsAroundItLand)
{
    // Rows that waited while the database was closed reach it as one batch
    app.m_database.Close();
    // Seven rows queue up: three events, one alarm and three samples. The refusable ones stand
    // second and third, so good rows lie on both sides of them.
    app.LogEvent("first", kT, 1, "before");
    app.LogEvent("refused", kT, 1, "tab\there\nline two, it's");
    app.LogAlarm(kLongTag.c_str(), kT, 7, "too long a name", 95, 90, 0, 1, 2, "op");
    for (int k = 0; k < 3; ++k)
        app.AddHistorySample(kT, "level", 8, k * 1.5);
    app.LogEvent("last", kT, 1, "after");
    ASSERT_EQ(app.GetPendingRowCount(), 7u);
    Open();
    app.FlushHistory();

    EXPECT_EQ(app.GetPendingRowCount(), 0u);
    EXPECT_FALSE(app.IsDatabaseAway());
    EXPECT_EQ(Rows("SELECT * FROM Events WHERE Name IN ('first', 'last')"), 2);
    EXPECT_EQ(Rows("SELECT * FROM Events WHERE Name = 'refused'"), 0);
    EXPECT_EQ(Rows("SELECT * FROM RealData WHERE TagName = 'level'"), 3);
    // SQLite keeps a text longer than its column; PostgreSQL refuses the row
    const int longAlarms = GetParam().postgres ? 0 : 1;
    EXPECT_EQ(Rows("SELECT * FROM Alarm"), longAlarms);

    const std::vector<std::string> lines = Lines(RefusedFile());
    // SQLite takes the long alarm, leaving 2 - 1 = 1 refused row; PostgreSQL refuses it too, so 2
    // - 0 = 2.
    ASSERT_EQ(lines.size(), size_t(2 - longAlarms));
    // Real tabs separate the fields, so a tab or line break inside a value is written as a
    // backslash and a letter, which keeps one row on one line. The quote is doubled as in SQL.
    EXPECT_NE(lines[0].find("\tEvents\tName='refused'\tEventTime='2024-03-05 07:08:09'\t"
                            "Description='tab\\there\\nline two, it''s'\tTypeID=1\t"),
              std::string::npos)
        << lines[0];
    EXPECT_NE(lines[0].find("site rule refuses this event"), std::string::npos) << lines[0];
    if (GetParam().postgres) {
        // The refused rows stand in the file in queue order, the event before the alarm.
        EXPECT_NE(lines[1].find("\tAlarm\tTagName='" + kLongTag + "'\t"), std::string::npos) << lines[1];
        EXPECT_NE(lines[1].find("value too long"), std::string::npos) << lines[1];
    }

    // A later refusal is added to what the file holds
    app.LogEvent("refused", kT, 2, "again");
    app.FlushHistory();
    const std::vector<std::string> more = Lines(RefusedFile());
    ASSERT_EQ(more.size(), lines.size() + 1);
    EXPECT_EQ(more[0], lines[0]);
    EXPECT_NE(more.back().find("Description='again'"), std::string::npos);
    EXPECT_EQ(app.GetPendingRowCount(), 0u);
}

TEST_P(DatabaseWriter, ARefusedRowThatCannotBeKeptWaitsFirstInTheQueue)
{
    // A folder in the file's place: the refused row has nowhere to go, so it is not let go
    std::filesystem::create_directories(RefusedFile());
    app.LogEvent("refused", kT, 1, "kept");
    app.LogEvent("behind", kT, 1, "");
    app.FlushHistory();
    // The database would accept "behind", yet it waits too: a later row does not overtake one that
    // cannot leave.
    EXPECT_EQ(app.GetPendingRowCount(), 2u);
    // The database counts as away here although nothing closed it.
    EXPECT_TRUE(app.IsDatabaseAway());
    // This removes a folder only when it is empty, and so it also depends on nothing having been
    // put inside.
    std::filesystem::remove(RefusedFile());
    app.WriteLastPendingRows();
    EXPECT_EQ(app.GetPendingRowCount(), 0u);
    EXPECT_EQ(Lines(RefusedFile()).size(), 1u);
    EXPECT_EQ(Rows("SELECT * FROM Events WHERE Name = 'behind'"), 1);
}

INSTANTIATE_TEST_SUITE_P(Databases, DatabaseWriter,
                         ::testing::Values(Kind{"SQLite", false}, Kind{"PostgreSQL", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The order matters: LossName uses the value as an index into its names, and the value is part of
// the outside folder's name.
enum class Loss { Deleted, Moved, LinkOut };

class GoneFile : public ::testing::TestWithParam<Loss> {};

TEST_P(GoneFile, IsMadeAgainWithItsTablesInsideTheProgramFolderOnly)
{
    const std::string dir = NewProgramFolder("gone");
    RecordingHost host;
    CQuillmarkApp app;
    app.SetScreenHost(&host);
    app.m_pWorkSpace->m_bSaveAlarm = 1;
    app.m_strProjectFile = "Gone.qmp";
    ASSERT_TRUE(app.OpenProjectDatabase()) << app.m_database.GetErrorMessage().GetString();
    const std::string file = dir + "/Gone.mdb";
    app.LogEvent("before", kT, 1, "");
    // An empty queue shows that the first row was already written before the file is lost, which
    // the Moved case relies on at the end.
    ASSERT_EQ(app.GetPendingRowCount(), 0u);

    // Lies beside the program folder, not in it; for LinkOut, whose value is 2, the folder is
    // "outside-2".
    const std::string outside = qmtest::OdbcTestDir() + "/outside-" + std::to_string(int(GetParam())) + "/Gone.mdb";
    switch (GetParam()) {
    case Loss::Deleted: std::filesystem::remove(file); break;
    case Loss::Moved: std::filesystem::rename(file, file + ".moved"); break;
    case Loss::LinkOut:
        std::filesystem::remove(file);
        // The target's folder must exist: without it SQLite could not create a file through the
        // link anyway, and the check that none appears would prove nothing.
        std::filesystem::create_directories(std::filesystem::path(outside).parent_path());
        std::filesystem::create_symlink(outside, file);
        break;
    }
    app.LogEvent("after", kT, 1, "");
    EXPECT_EQ(app.GetPendingRowCount(), 1u) << "the write into the file that went fails";
    EXPECT_TRUE(app.IsDatabaseAway());
    // Tries the waiting row again, and here the lost file is made anew unless a link stands in its
    // place.
    app.WriteLastPendingRows();

    if (GetParam() == Loss::LinkOut) {
        EXPECT_FALSE(std::filesystem::exists(outside)) << "no file is made outside the program folder";
        EXPECT_EQ(app.GetPendingRowCount(), 1u) << "the row waits";
        return;
    }
    EXPECT_EQ(app.GetPendingRowCount(), 0u);
    EXPECT_FALSE(app.IsDatabaseAway());
    // A separate connection reads what is really in the file at that path, independent of the
    // application's own.
    CODBCDatabase made;
    ASSERT_TRUE(made.OpenConnect(odbc::SqliteFileConnectText(file.c_str())));
    EXPECT_TRUE(made.EnsureProjectTables());
    EXPECT_EQ(made.ExecuteQuery("SELECT * FROM Events WHERE Name = 'after'"), 1);
    EXPECT_EQ(made.ExecuteQuery("SELECT * FROM Alarm"), 0);
    EXPECT_EQ(made.ExecuteQuery("SELECT * FROM RealData"), 0);
    if (GetParam() == Loss::Moved) {
        CODBCDatabase moved;
        ASSERT_TRUE(moved.OpenConnect(odbc::SqliteFileConnectText((file + ".moved").c_str())));
        // Only "before" may be here. An open file handle follows a renamed file, so a second row
        // would mean that "after" had gone into the moved file.
        EXPECT_EQ(moved.ExecuteQuery("SELECT * FROM Events"), 1) << "what it held stays where it went";
    }
}

std::string LossName(const ::testing::TestParamInfo<Loss>& info)
{
    static const char* const kNames[] = {"Deleted", "Moved", "LinkOut"};
    return kNames[int(info.param)];
}

INSTANTIATE_TEST_SUITE_P(Losses, GoneFile, ::testing::Values(Loss::Deleted, Loss::Moved, Loss::LinkOut), LossName);

} // namespace
