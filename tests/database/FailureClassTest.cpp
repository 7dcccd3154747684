// What a failure says about the database, from the real drivers: SQLite through its ODBC driver
// (every failure HY000, SQLite's code as the native number) and PostgreSQL (SQLSTATEs). A row
// refused for good is told apart from a database that is away or not a database at all.
#include "DbTestEnv.h"
#include "PgServer.h"

#include "database/HMIDatabaseSchema.h"
#include "database/ODBCAccess.h"
#include "platform/odbc/OdbcInstaller.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

using odbc::Failure;

const COleDateTime kT(2024, 3, 5, 7, 8, 9);

struct Case {
    const char* what;
    const char* sql;
    Failure expected;
};

// Each database gets the same site rule: a trigger that refuses events named "refused"
const char* const kSqliteTrigger = "CREATE TRIGGER refuse BEFORE INSERT ON Events WHEN NEW.Name = 'refused' "
                                   "BEGIN SELECT RAISE(ABORT, 'site rule refuses this event'); END";
const char* const kPgFunction = "CREATE OR REPLACE FUNCTION refuse() RETURNS trigger AS $$ BEGIN IF NEW.Name = "
                                "'refused' THEN RAISE EXCEPTION 'site rule refuses this event'; END IF; RETURN NEW; "
                                "END $$ LANGUAGE plpgsql";
const char* const kPgTrigger = "CREATE TRIGGER refuse BEFORE INSERT ON Events FOR EACH ROW EXECUTE FUNCTION refuse()";

const Case kRefused[] = {
    {"a refusing trigger", "INSERT INTO Events (Name, EventTime, TypeID) VALUES('refused', '2024-03-05 07:08:09', 1)",
     Failure::Refused},
    {"NOT NULL", "INSERT INTO Events (Name, EventTime, TypeID) VALUES(NULL, '2024-03-05 07:08:09', 1)",
     Failure::Refused},
    {"no such table", "INSERT INTO Nowhere VALUES(1)", Failure::Refused},
    {"a statement it cannot read", "INSERT INTO Events (Name VALUES", Failure::Refused},
};

void ExpectCases(CODBCDatabase& db, std::initializer_list<Case> cases)
{
    for (const Case& c : cases) {
        EXPECT_FALSE(db.ExecuteSQL(c.sql)) << c.what;
        EXPECT_EQ(int(db.GetLastFailure()), int(c.expected)) << c.what << ": " << db.GetDriverError().GetString();
    }
}

TEST(FailureClass, SqliteRefusedRowsAwayFilesAndFilesThatAreNoDatabase)
{
    const std::string dir = qmtest::OdbcTestDir() + "/failureclass";
    std::filesystem::create_directories(dir);
    CODBCDatabase db;
    BOOL fresh = FALSE;
    ASSERT_TRUE(db.OpenProjectDatabase("FailClass", (dir + "/FailClass.mdb").c_str(), fresh));
    ASSERT_TRUE(db.ExecuteSQL(kSqliteTrigger));
    for (const Case& c : kRefused)
        ExpectCases(db, {c});
    // SQLite keeps a text longer than its column whole: nothing to refuse
    EXPECT_TRUE(db.ExecuteSQL(hmidb::AlarmInsert(std::string(200, 't').c_str(), kT, 1, 1, 1, "", false, 0, 0, "")));

    // The file moved away under the open connection: the next write fails, and it is the file
    std::filesystem::rename(dir + "/FailClass.mdb", dir + "/FailClass.moved");
    ExpectCases(db, {{"the file moved away", "INSERT INTO Events (Name, EventTime, TypeID) VALUES('a', "
                                             "'2024-03-05 07:08:09', 1)",
                      Failure::Away}});
    db.Close();

    // Not there and cannot be made
    EXPECT_FALSE(db.OpenConnect(odbc::SqliteFileConnectText((dir + "/no/such/folder/x.mdb").c_str())));
    EXPECT_EQ(int(db.GetLastFailure()), int(Failure::Away)) << db.GetDriverError().GetString();
    EXPECT_FALSE(db.ExecuteSQL("DELETE FROM Events"));
    EXPECT_EQ(int(db.GetLastFailure()), int(Failure::Away)) << "a closed database is away";

    // Random bytes under the database's name
    const std::string junk = dir + "/Junk.mdb";
    std::ofstream(junk, std::ios::binary) << std::string(4096, '\x5a');
    ASSERT_TRUE(db.OpenConnect(odbc::SqliteFileConnectText(junk.c_str())));
    EXPECT_FALSE(db.EnsureProjectTables());
    EXPECT_EQ(int(db.GetLastFailure()), int(Failure::NotADatabase)) << db.GetDriverError().GetString();
    EXPECT_NE(db.GetDriverError().Find("file is not a database"), -1) << db.GetDriverError().GetString();
}

TEST(FailureClass, PostgresRefusedRowsAndAServerThatIsAway)
{
    qmtest::OdbcTestDir();
    if (!qmtest::PgServer::Available())
        GTEST_SKIP() << "PostgreSQL binaries are not installed (" << qmtest::PgServer::kBin << ")";
    qmtest::PgServer server;
    const std::string error = server.StartWithDataSource("QmPgFailures");
    ASSERT_TRUE(error.empty()) << error;
    CODBCDatabase db;
    ASSERT_TRUE(db.Open("QmPgFailures", "postgres", "")) << db.GetErrorMessage().GetString();
    ASSERT_TRUE(db.EnsureProjectTables());
    ASSERT_TRUE(db.ExecuteSQL(kPgFunction));
    ASSERT_TRUE(db.ExecuteSQL(kPgTrigger));
    for (const Case& c : kRefused)
        ExpectCases(db, {c});
    ExpectCases(db, {{"a value too long for its column",
                      hmidb::AlarmInsert(std::string(200, 't').c_str(), kT, 1, 1, 1, "", false, 0, 0, ""),
                      Failure::Refused}});
    // A refused statement inside a transaction: rolled back, and still this row's fault
    ASSERT_TRUE(db.BeginTrans());
    ExpectCases(db, {kRefused[0]});
    EXPECT_FALSE(db.CommitTrans());

    ASSERT_TRUE(server.Halt());
    ExpectCases(db, {{"the server stopped", "INSERT INTO Events (Name, EventTime, TypeID) VALUES('a', "
                                            "'2024-03-05 07:08:09', 1)",
                      Failure::Away}});
    db.Close();
    EXPECT_FALSE(db.Open("QmPgFailures", "postgres", ""));
    EXPECT_EQ(int(db.GetLastFailure()), int(Failure::Away)) << db.GetDriverError().GetString();
    // No such data source at all: not an outage
    EXPECT_FALSE(db.Open("QmNeverRegistered", "postgres", ""));
    EXPECT_EQ(int(db.GetLastFailure()), int(Failure::Other)) << db.GetDriverError().GetString();
}

} // namespace
