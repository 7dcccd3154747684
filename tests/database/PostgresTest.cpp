// History, alarms and events through a real PostgreSQL server and its ODBC driver: the same
// statements as against SQLite, the same rows back (names in the player's spelling).
#include "DbTestEnv.h"
#include "QueryRows.h"
#include "PgServer.h"

#include "database/HMIDatabaseSchema.h"
#include "database/ODBCAccess.h"
#include "database/ODBCRecordset.h"
#include "database/QZPODBCDataSource.h"
#include "platform/odbc/OdbcInstaller.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// Runs the application's SQL for history, alarms and events against a throwaway PostgreSQL server.
// One server is started for the whole suite and registered as data source QmPg; every test then
// opens its own connection and rebuilds the three tables, so rows never carry over. The tests
// write through the hmidb statement builders, raw SQL, value batches or a CQZPODBCDataSource, and
// read back through a result row, a recordset or that data source. Where the server binaries are
// absent, each test is skipped.
const COleDateTime kT(2024, 3, 5, 7, 8, 9);

class Postgres : public ::testing::Test {
protected:
    // Runs once, before the first test. A failed start cannot be asserted usefully here, so its
    // text stays in s_error and SetUp fails every test with it. Without the binaries s_server
    // stays null and s_error empty.
    static void SetUpTestSuite()
    {
        qmtest::OdbcTestDir();
        if (!qmtest::PgServer::Available())
            return;
        s_server = new qmtest::PgServer;
        s_error = s_server->StartWithDataSource("QmPg");
    }
    static void TearDownTestSuite()
    {
        // Deleting is what shuts the server down: the PgServer destructor calls Stop, which also
        // removes the data folder. A null pointer, left when the binaries are absent, is harmless
        // to delete.
        delete s_server;
        s_server = nullptr;
    }
    void SetUp() override
    {
        if (!qmtest::PgServer::Available())
            GTEST_SKIP() << "PostgreSQL binaries are not installed (" << qmtest::PgServer::kBin << ")";
        ASSERT_TRUE(s_error.empty()) << s_error;
        ASSERT_TRUE(db.Open("QmPg", "postgres", "")) << db.GetErrorMessage().GetString();
        // The server outlives the single test, so the tables of the previous one are still there
        // and the CREATE statements below need them gone. IF EXISTS covers the first test, which
        // finds none.
        for (const char* t : {"Alarm", "RealData", "Events"})
            db.ExecuteSQL((CString("DROP TABLE IF EXISTS ") + t).GetString());
        for (const char* create : hmidb::kCreateStatements)
            ASSERT_TRUE(db.ExecuteSQL(create)) << create;
    }
    // Not static, unlike the server: each test gets a fresh connection, so a transaction or error
    // state cannot leak into the next.
    CODBCDatabase db;
    static qmtest::PgServer* s_server;
    static std::string s_error;
};
qmtest::PgServer* Postgres::s_server = nullptr;
std::string Postgres::s_error;

using qmtest::Order;
using qmtest::Text;

// Samples handed over as values reach a server that gets no marker batches as the statements of
// the same samples would
TEST_F(Postgres, SamplesHandedOverAsValuesMatchTheirStatements)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const hmidb::RealDataRow samples[] = {{"O'Brien", kT, 0, 2.675, 0}, {"missing", kT, 0, nan, 1},
                                          {"inf", kT, 0, std::numeric_limits<double>::infinity(), 1}};
    std::vector<odbc::SqlLiteral> values;
    int n = 0;
    // Each sample is taken by copy because its id is changed twice: ids 0, 1, 2 go in as
    // statements and 100, 101, 102 as values.
    for (hmidb::RealDataRow s : samples) {
        s.uniqueId = n++;
        ASSERT_TRUE(db.ExecuteSQL(hmidb::RealDataInsert(s.tagName, s.time, s.uniqueId, s.value, s.quality)));
        s.uniqueId += 100;
        hmidb::RealDataValues(s, values);
    }
    ASSERT_TRUE(db.InsertRows("RealData", hmidb::RealDataColumns(), values)) << db.GetDriverError().GetString();
    // Ordering by UniqueID puts the statement rows first and the value rows after them, so with n
    // = 3 row 0 pairs with row 3, row 1 with row 4 and row 2 with row 5.
    ASSERT_EQ(db.ExecuteQuery("SELECT * FROM RealData ORDER BY UniqueID"), 2 * n);
    for (int i = 0; i < n; ++i)
        for (const char* col : {"TagName", "EventTime", "CurrentValue", "Quality"})
            EXPECT_EQ(Text(db.GetRow(n + i), col), Text(db.GetRow(i), col)) << i << " " << col;
}

TEST_F(Postgres, AlarmsEventsAndHistoryRoundTrip)
{
    EXPECT_EQ(db.GetDatabase()->GetDialect(), odbc::Dialect::PostgreSQL);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    ASSERT_TRUE(db.ExecuteSQL(hmidb::AlarmInsert("O'Brien", kT, 1002, 12.345, 10, "it's high", false, -1, -2, "op")));
    ASSERT_TRUE(db.ExecuteSQL(hmidb::EventInsert("login", kT, 1001, "d'Arcy")));
    ASSERT_TRUE(db.ExecuteSQL(hmidb::RealDataInsert("O'Brien", kT, 5, 0.5)));
    ASSERT_TRUE(db.ExecuteSQL(hmidb::RealDataInsert("O'Brien", kT, 5, nan)));
    // Written out by hand to keep 0.004, which the two decimals of RealDataInsert would turn into
    // 0.00. PostgreSQL has no #...# date literal, so the text has to be translated before the
    // server sees it.
    ASSERT_TRUE(db.ExecuteSQL("INSERT INTO RealData (TagName, EventTime, UniqueID, CurrentValue, Quality) "
                              "VALUES('x', #2024-03-05 07:08:10#, 6, 0.004, 1)"));

    ASSERT_EQ(db.ExecuteQuery("SELECT * FROM Alarm"), 1);
    // PostgreSQL folds unquoted names to lower case, so these mixed-case names also show that the
    // spelling is restored. The sequence is the one expected from SQLite in
    // ProjectDatabaseTest.cpp.
    EXPECT_EQ(Order(*db.GetRow(0)), (std::vector<CString>{"LimitValue", "CurZone", "TypeID", "EventTime", "TagName",
                                                          "Confirm", "OperatorName", "ID", "AlarmGroup", "CurrentValue",
                                                          "Description"}));
    const CODBCRow* a = db.GetRow(0);
    EXPECT_EQ(Text(a, "TagName"), "O'Brien");
    EXPECT_EQ(Text(a, "CurrentValue"), "12.350000");
    EXPECT_EQ(Text(a, "CurZone"), "-2");
    EXPECT_EQ(Text(a, "AlarmGroup"), "0");
    EXPECT_EQ(Text(a, "EventTime"), "2024-03-05 07:08:09");
    EXPECT_EQ(Text(a, "Description"), "it's high");

    ASSERT_EQ(db.ExecuteQuery("SELECT * FROM Events"), 1);
    EXPECT_EQ(Order(*db.GetRow(0)), (std::vector<CString>{"TypeID", "EventTime", "Name", "ID", "Description"}));
    EXPECT_EQ(Text(db.GetRow(0), "Description"), "d'Arcy");

    ASSERT_EQ(db.ExecuteQuery("SELECT * FROM RealData ORDER BY ID"), 3);
    EXPECT_EQ(Order(*db.GetRow(0)), (std::vector<CString>{"UniqueID", "Quality", "EventTime", "TagName", "ID", "CurrentValue"}));
    // Row 1 is the NaN sample: it is stored as NULL and must come back as a null variant, not as a
    // number.
    EXPECT_EQ(db.GetRow(1)->Lookup("CurrentValue")->m_dwType, DBVT_NULL);
    EXPECT_EQ(db.GetRow(2)->Lookup("CurrentValue")->m_dblVal, 0.004);

    CODBCRecordset rs(db.GetDatabase());
    // The time equals that of the row sought, so >= has to include the bound; the tag leaves out
    // the two O'Brien rows.
    ASSERT_TRUE(rs.Open("SELECT * FROM RealData WHERE TagName = 'x' AND EventTime >= #2024-03-05 07:08:10#"));
    ASSERT_FALSE(rs.IsEOF());
    EXPECT_EQ(rs.GetDouble("CurrentValue"), 0.004);
    EXPECT_EQ(rs.GetDateTime("EventTime"), COleDateTime(2024, 3, 5, 7, 8, 10));
    rs.MoveNext();
    EXPECT_TRUE(rs.IsEOF());

    // Both bounds are the event's own time, so the row goes only if the range includes its ends.
    ASSERT_TRUE(db.ExecuteSQL(hmidb::EventsDelete(1001, &kT, &kT)));
    EXPECT_EQ(db.ExecuteQuery("SELECT * FROM Events"), 0);
}

// A server notice makes the driver answer "success with information": still success
TEST_F(Postgres, SuccessWithInformationIsSuccess)
{
    ASSERT_TRUE(db.ExecuteSQL("DROP TABLE IF EXISTS NeverThere")); // the notice: it does not exist
    // The function raises its notice on each call, so the SELECTs below get one for each row they
    // read, not just one for the statement.
    ASSERT_TRUE(db.ExecuteSQL("CREATE OR REPLACE FUNCTION qm_notice() RETURNS integer AS $$ BEGIN RAISE NOTICE 'hello'; "
                              "RETURN 1; END $$ LANGUAGE plpgsql"));
    ASSERT_TRUE(db.ExecuteSQL(hmidb::RealDataInsert("a", kT, 1, 1.5)));
    ASSERT_TRUE(db.ExecuteSQL(hmidb::RealDataInsert("b", kT, 2, 2.5)));
    ASSERT_EQ(db.ExecuteQuery("SELECT qm_notice() AS N, TagName FROM RealData ORDER BY ID"), 2);
    EXPECT_EQ(Text(db.GetRow(1), "TagName"), "b");
    CODBCRecordset rs(db.GetDatabase());
    ASSERT_TRUE(rs.Open("SELECT qm_notice() AS N, CurrentValue FROM RealData ORDER BY ID"));
    // Open already stands on the first row, so the value is read without a MoveNext.
    EXPECT_EQ(rs.GetDouble("CurrentValue"), 1.5);
}

// Names in the project code page (windows-1252 here) reach the server as what they say
TEST_F(Postgres, TextsInTheProjectCodePage)
{
    // The r after \xe9 is not a hex digit, so the escape ends where it should; a letter from a to
    // f there would be swallowed by it.
    const char* tag = "Temp\xe9rature \x80"; // "Température €" in windows-1252
    ASSERT_TRUE(db.ExecuteSQL(hmidb::RealDataInsert(tag, kT, 1, 1.5))) << db.GetErrorMessage().GetString();
    ASSERT_EQ(db.ExecuteQuery("SELECT TagName, length(TagName) AS N FROM RealData"), 1);
    EXPECT_EQ(Text(db.GetRow(0), "TagName"), tag);
    // The server's database is UTF-8, where é takes two bytes and € three: 13 characters but 16
    // bytes, so a count of 13 shows that both were converted to single characters.
    EXPECT_EQ(Text(db.GetRow(0), "n"), "13"); // characters, not bytes (an alias of our own comes back folded)
}

TEST_F(Postgres, QueryDataSourceReadsAndWrites)
{
    ASSERT_TRUE(db.ExecuteSQL(hmidb::RealDataInsert("a", kT, 1, 1.25)));
    ASSERT_TRUE(db.ExecuteSQL("INSERT INTO RealData (TagName, EventTime, UniqueID, CurrentValue, Quality) "
                              "VALUES('b', '2024-03-05 07:08:10', 2, 0.004, 1)"));
    CQZPODBCDataSource ds;
    ASSERT_EQ(ds.Connect("QmPg", "SELECT TagName, CurrentValue, EventTime FROM RealData ORDER BY ID", 0, 0, 0, "postgres",
                         nullptr),
              0);
    CString s;
    // The column comes first and the row second; row -1 gives the column's name. Below, (1, 1) is
    // therefore CurrentValue of the second row.
    ASSERT_EQ(ds.GetCellText(0, -1, s), 0);
    EXPECT_EQ(s, "TagName");
    EXPECT_EQ(ds.GetNumRows(), 2);
    ASSERT_EQ(ds.GetCellText(1, 1, s), 0);
    EXPECT_EQ(s, "0.004");
    // The texts follow the column order of the SELECT given to Connect. The row is then looked up
    // through the fixture's own db, so it must have reached the table and not just the data
    // source's row count.
    ASSERT_EQ(ds.AppendRowValues({"c", "2.5", "2024-03-05 07:08:11"}, 3), 0);
    EXPECT_EQ(ds.GetNumRows(), 3);
    ASSERT_EQ(db.ExecuteQuery("SELECT * FROM RealData WHERE TagName = 'c'"), 1);
    EXPECT_EQ(db.GetRow(0)->Lookup("CurrentValue")->m_dblVal, 2.5);

    // a column of a type the data source cannot hold (a GUID): no recordset
    CQZPODBCDataSource guid;
    // gen_random_uuid is built into the server, so no extension has to be created. Connect answers
    // 1 here where success is 0, and the column count is then -1 rather than 0.
    EXPECT_EQ(guid.Connect("QmPg", "SELECT gen_random_uuid() AS U", 0, 0, 0, "postgres", nullptr), 1);
    EXPECT_EQ(guid.GetNumCols(), -1);
}

} // namespace
