// The project database against a real SQLite file through the driver manager.
#include "DbTestEnv.h"
#include "QueryRows.h"

#include "database/HMIDatabaseSchema.h"
#include "database/ODBCAccess.h"
#include "database/ODBCRecordset.h"
#include "platform/odbc/OdbcInstaller.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>

namespace {

// Exercises CODBCDatabase on SQLite files: creating and reopening a project database, storing and
// reading rows, and flushing many samples in one transaction. The fixture gives each test its own
// folder, data source and file, so tests do not see each other's rows. Data goes in through the
// hmidb builders, raw SQL or InsertRows, and comes back through ExecuteQuery rows or a
// CODBCRecordset. The plain tests cover the rendering of variants, the iteration order of the hash
// map, and unusual characters in project names and paths.
qmtest::OdbcTestDirCleanup g_cleanup;

// Gives the path of a folder below the test directory, creating it if needed. An existing folder
// is no error, so calling it again with the same name just yields the same path.
std::string NewDir(const char* name)
{
    std::string d = qmtest::OdbcTestDir() + "/" + name;
    std::filesystem::create_directories(d);
    return d;
}

// Nearly all rows share this one time, so queries that depend on row order sort by ID or UniqueID
// and not by EventTime.
const COleDateTime kT(2024, 3, 5, 7, 8, 9);

using qmtest::Order;
using qmtest::Text;

class ProjectDatabase : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Static, so the number goes on counting from test to test: the first gets p1/Plant1.mdb,
        // the next p2/Plant2.mdb. A repeated name would find the earlier file, and fresh would
        // then not be set.
        static int n = 0;
        dir = NewDir(("p" + std::to_string(++n)).c_str());
        dsn = "Plant" + std::to_string(n);
        file = dir + "/" + dsn + ".mdb";
        // Starts as the opposite of the expected answer, so the check below passes only if the
        // call really sets it. The reopening test starts from TRUE for the same reason.
        BOOL fresh = FALSE;
        ASSERT_TRUE(db.OpenProjectDatabase(dsn.c_str(), file.c_str(), fresh)) << db.GetErrorMessage().GetString();
        ASSERT_TRUE(fresh);
    }
    std::string dir, dsn, file;
    CODBCDatabase db;
};

TEST_F(ProjectDatabase, FirstStartCreatesFileAndTablesSecondFindsThem)
{
    EXPECT_TRUE(std::filesystem::exists(file));
    EXPECT_TRUE(db.DataSourceExists(dsn.c_str()));
    for (const char* t : {"Alarm", "RealData", "Events"})
        EXPECT_EQ(db.ExecuteQuery((CString("SELECT * FROM ") + t).GetString()), 0) << t;
    // Needed besides the counts: a query that fails also returns 0 rows, so only the error code
    // tells an empty table from a missing one.
    EXPECT_EQ(db.GetErrorCode(), 0);
    ASSERT_TRUE(db.ExecuteSQL(hmidb::EventInsert("login", kT, 1001, "operator")));
    // Closed before the second open, so that the row is found through the file and not through
    // this connection.
    db.Close();

    CODBCDatabase again;
    BOOL fresh = TRUE;
    ASSERT_TRUE(again.OpenProjectDatabase(dsn.c_str(), file.c_str(), fresh));
    EXPECT_FALSE(fresh);
    EXPECT_EQ(again.ExecuteQuery("SELECT * FROM Events"), 1); // the row survived: nothing was re-created
}

TEST_F(ProjectDatabase, RowsComeBackInTheFixedColumnOrder)
{
    ASSERT_TRUE(db.ExecuteSQL(hmidb::AlarmInsert("tank1", kT, 1002, 12.345, 10, "High", false, -1, -2, "op")));
    ASSERT_TRUE(db.ExecuteSQL(hmidb::RealDataInsert("tank1", kT, 1002, 1.5)));
    ASSERT_TRUE(db.ExecuteSQL(hmidb::EventInsert("login", kT, 1001, "x")));
    struct Case {
        const char* table;
        std::vector<CString> order;
    } cases[] = {
        {"Alarm", {"LimitValue", "CurZone", "TypeID", "EventTime", "TagName", "Confirm", "OperatorName", "ID",
                   "AlarmGroup", "CurrentValue", "Description"}},
        {"RealData", {"UniqueID", "Quality", "EventTime", "TagName", "ID", "CurrentValue"}},
        {"Events", {"TypeID", "EventTime", "Name", "ID", "Description"}},
    };
    // Each table holds exactly one row at this point. The order expected is that in which a row
    // lists its columns, so a column added or renamed in the schema needs its list above changed
    // too.
    for (const Case& c : cases) {
        ASSERT_EQ(db.ExecuteQuery((CString("SELECT * FROM ") + c.table).GetString()), 1) << c.table;
        EXPECT_EQ(Order(*db.GetRow(0)), c.order) << c.table;
    }
    ASSERT_EQ(db.ExecuteQuery("SELECT * FROM Alarm"), 1);
    const CODBCRow* r = db.GetRow(0);
    EXPECT_EQ(Text(r, "CurrentValue"), "12.350000"); // two decimals as written
    EXPECT_EQ(Text(r, "AlarmGroup"), "0");           // a negative group is written as 0
    EXPECT_EQ(Text(r, "CurZone"), "-2");             // and a negative zone as itself
    EXPECT_EQ(Text(r, "EventTime"), "2024-03-05 07:08:09");
    EXPECT_EQ(Text(r, "Description"), "High");
}

TEST_F(ProjectDatabase, TextsWithQuotesAndMissingValuesRoundTrip)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    ASSERT_TRUE(db.ExecuteSQL(hmidb::AlarmInsert("O'Brien", kT, 7, nan, 1, "it's 'high'", true, 2, 1, "d'Arcy")));
    ASSERT_TRUE(db.ExecuteSQL(hmidb::RealDataInsert("O'Brien", kT, 7, nan)));
    // the statement the application's own formatting makes of a NaN
    CString raw;
    // %.2f prints a NaN as a bare word outside any quotes, which is not a number in SQL; the
    // statement must still be accepted and store NULL.
    raw.Format("INSERT INTO RealData (TagName, EventTime, UniqueID, CurrentValue, Quality) VALUES('%s', '%s', %u, %.2f, %u);",
               "t", "2024-03-05 07:08:09", 1u, nan, 1u);
    // Makes sure that the C library really printed "nan"; with another spelling the insert below
    // would not exercise this case.
    ASSERT_NE(raw.Find("nan"), -1);
    ASSERT_TRUE(db.ExecuteSQL(raw)) << db.GetErrorMessage().GetString();

    ASSERT_EQ(db.ExecuteQuery("SELECT * FROM Alarm WHERE TagName = 'O''Brien'"), 1);
    const CODBCRow* r = db.GetRow(0);
    EXPECT_EQ(Text(r, "TagName"), "O'Brien");
    EXPECT_EQ(Text(r, "Description"), "it's 'high'");
    EXPECT_EQ(Text(r, "OperatorName"), "d'Arcy");
    EXPECT_EQ(r->Lookup("CurrentValue")->m_dwType, DBVT_NULL);
    EXPECT_EQ(Text(r, "Confirm"), "1");
    // Two rows: one from RealDataInsert and one from the hand-formatted statement. Both ways must
    // end in NULL.
    ASSERT_EQ(db.ExecuteQuery("SELECT CurrentValue FROM RealData"), 2);
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(db.GetRow(i)->Lookup("CurrentValue")->m_dwType, DBVT_NULL);
}

TEST_F(ProjectDatabase, ValuesReadBackAtFullPrecision)
{
    // Raw statements, because RealDataInsert writes two decimals and would store 0.004 as 0.00.
    // The two rows also use the two date notations, #...# and quotes.
    ASSERT_TRUE(db.ExecuteSQL("INSERT INTO RealData (TagName, EventTime, UniqueID, CurrentValue, Quality) "
                              "VALUES('a', #2024-03-05 07:08:09#, 1, 0.004, 1)"));
    ASSERT_TRUE(db.ExecuteSQL("INSERT INTO RealData (TagName, EventTime, UniqueID, CurrentValue, Quality) "
                              "VALUES('b', '2024-03-05 07:08:10', 2, 123456.789012345, 1)"));
    ASSERT_EQ(db.ExecuteQuery("SELECT * FROM RealData ORDER BY ID"), 2);
    // Compared exactly, not within a tolerance: the double read must be the very one the literal
    // stands for, so a detour through a text of six decimals would show in the second row.
    EXPECT_EQ(db.GetRow(0)->Lookup("CurrentValue")->m_dblVal, 0.004);
    EXPECT_EQ(db.GetRow(1)->Lookup("CurrentValue")->m_dblVal, 123456.789012345);

    CODBCRecordset rs(db.GetDatabase());
    ASSERT_TRUE(rs.Open("SELECT * FROM RealData WHERE EventTime >= #2024-03-05 07:08:09# ORDER BY ID"));
    std::vector<std::pair<COleDateTime, double>> points;
    while (!rs.IsEOF()) {
        // The names are deliberately in the wrong case: the recordset has to find its columns
        // regardless of letter case.
        points.emplace_back(rs.GetDateTime("eventtime"), rs.GetDouble("CURRENTVALUE"));
        rs.MoveNext();
    }
    ASSERT_EQ(points.size(), 2u);
    EXPECT_EQ(points[0].first, kT);
    EXPECT_EQ(points[0].second, 0.004);
    EXPECT_EQ(points[1].second, 123456.789012345);
}

TEST_F(ProjectDatabase, QueryResultsEdgeCases)
{
    // no rows: nothing described
    EXPECT_EQ(db.ExecuteQuery("SELECT * FROM Events"), 0);
    ASSERT_TRUE(db.ExecuteSQL(hmidb::EventInsert("e", kT, 1, "d")));
    ASSERT_EQ(db.ExecuteQuery("SELECT * FROM Events"), 1);
    // a text that cannot be prepared empties the rows
    EXPECT_EQ(db.ExecuteQuery("SELECT FROM WHERE"), 0);
    // The query before left one row, so this shows that a failed query drops the old result
    // instead of leaving it to be read as the new one.
    EXPECT_EQ(db.GetRowCount(), 0);
    // two columns of one name: the later one wins
    ASSERT_EQ(db.ExecuteQuery("SELECT Name AS X, Description AS X FROM Events"), 1);
    // Both columns land under the one key X, so the row counts one entry although the query
    // selects two columns.
    EXPECT_EQ(db.GetRow(0)->GetCount(), 1);
    EXPECT_EQ(Text(db.GetRow(0), "X"), "d");
}

TEST(DBVariantToString, RendersEachType)
{
    // One variant and one string serve all the cases in turn, so each setter must replace the
    // previous type and each conversion must overwrite the previous text, also with an empty one.
    CDBVariant v;
    CString s;
    struct {
        std::function<void(CDBVariant&)> set;
        const char* text;
    } cases[] = {
        {[](CDBVariant& x) { x.Clear(); }, ""},
        {[](CDBVariant& x) { x.SetBool(TRUE); }, "True"},
        {[](CDBVariant& x) { x.SetBool(FALSE); }, "False"},
        {[](CDBVariant& x) { x.SetShort(-7); }, "-7"},
        {[](CDBVariant& x) { x.SetLong(-3); }, "-3"},
        {[](CDBVariant& x) { x.SetDouble(12.5); }, "12.500000"},
        {[](CDBVariant& x) { x.SetString("abc"); }, "abc"},
        {[](CDBVariant& x) {
             DBTIMESTAMP t;
             // The fraction counts billionths of a second, so this is 9.5 seconds. The expected
             // text ends in :09: the fraction is cut off, not rounded up.
             t.year = 2024, t.month = 3, t.day = 5, t.hour = 7, t.minute = 8, t.second = 9, t.fraction = 500000000;
             x.SetDate(t);
         },
         "2024-03-05 07:08:09"},
    };
    for (auto& c : cases) {
        c.set(v);
        CODBCDatabase::DBVariantToString(v, s);
        EXPECT_EQ(s, c.text);
    }
}

TEST(HashMap17, IterationFollowsBucketsThenNewestFirst)
{
    // h("a") = 97 -> bucket 12; h("r") = 114 -> bucket 12 as well
    CHashMap17<int> m;
    // 97 = 5 * 17 + 12 and 114 = 6 * 17 + 12, so the two keys share a chain. The later "r" is put
    // at its head, which is why it is listed before "a".
    m.SetAt("a", 1);
    m.SetAt("r", 2);
    m.SetAt("b", 3); // 98 -> bucket 13
    std::vector<CString> keys;
    m.ForEach([&](const CString& k, int) { keys.push_back(k); });
    EXPECT_EQ(keys, (std::vector<CString>{"r", "a", "b"}));
    m.SetAt("a", 9); // a present key keeps its place
    // Overwriting changes the value only: the count below stays at 3.
    EXPECT_EQ(*m.Lookup("a"), 9);
    EXPECT_EQ(m.GetCount(), 3);
    // bytes count as signed: 0xE9 is -23
    EXPECT_EQ(CHashMap17<int>::Bucket("\xE9"), unsigned(std::uint32_t(-23) % 17));
}

} // namespace

namespace {

// A history flush: many INSERTs in one transaction, which the connection writes in batches
TEST_F(ProjectDatabase, FlushInOneTransactionKeepsEveryRowInOrder)
{
    ASSERT_TRUE(db.BeginTrans());
    for (int i = 0; i < 450; ++i) {
        CString tag;
        // The quote in the tag makes the batching deal with escaped text: it has to arrive as one
        // character, not doubled.
        tag.Format("t'%d", i % 7);
        ASSERT_TRUE(db.ExecuteSQL(hmidb::RealDataInsert(tag, kT, i, i * 0.01)));
        if (i == 300) { // another statement between them keeps its place
            ASSERT_TRUE(db.ExecuteSQL(hmidb::EventInsert("between", kT, 1, "")));
        }
    }
    // read inside the transaction: the rows held back are there
    ASSERT_EQ(db.ExecuteQuery("SELECT UniqueID, TagName, CurrentValue FROM RealData ORDER BY ID"), 450);
    // Looks at ten rows: 0, 49, 98 and so on up to 441.
    for (int i = 0; i < 450; i += 49) {
        CString tag;
        tag.Format("t'%d", i % 7);
        EXPECT_EQ(Text(db.GetRow(i), "UniqueID"), CString(std::to_string(i).c_str()));
        EXPECT_EQ(Text(db.GetRow(i), "TagName"), tag);
        // The stored value went through two decimals, so the expected one is parsed from decimal
        // text as well, free of the binary noise of i * 0.01. For i = 49, to_string gives
        // "0.490000" and the first six characters "0.4900". All values are below 10, so the cut
        // falls after the fourth decimal.
        EXPECT_DOUBLE_EQ(db.GetRow(i)->Lookup("CurrentValue")->m_dblVal, std::stod(std::to_string(i * 0.01).substr(0, 6)));
    }
    ASSERT_TRUE(db.CommitTrans());
    EXPECT_EQ(db.ExecuteQuery("SELECT * FROM RealData"), 450);
    EXPECT_EQ(db.ExecuteQuery("SELECT * FROM Events"), 1);

    // a rolled-back flush leaves nothing, held back or not
    ASSERT_TRUE(db.BeginTrans());
    // Twenty rows and no read before the rollback, so rows that are still held back must be
    // dropped and not written later.
    for (int i = 0; i < 20; ++i)
        ASSERT_TRUE(db.ExecuteSQL(hmidb::RealDataInsert("gone", kT, i, 1)));
    ASSERT_TRUE(db.Rollback());
    EXPECT_EQ(db.ExecuteQuery("SELECT * FROM RealData WHERE TagName = 'gone'"), 0);
}

// The flush hands its samples over as values: the rows must come out as the statements of the
// same samples store them, column by column and type by type, over more rows than one
// statement carries
TEST_F(ProjectDatabase, SamplesHandedOverAsValuesAreStoredAsTheirStatementsStoreThem)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // The ids are placeholders that the loop below replaces. 2.675 lies just below its decimal
    // text in binary and so becomes 2.67, not 2.68. Near 1e15 neighbouring doubles are 0.125
    // apart, so the "huge" value is still held exactly before it is rounded.
    const hmidb::RealDataRow samples[] = {
        {"tank1", kT, 0, 1.5, 1},
        {"O'Brien", kT, 0, 2.675, 0},                                    // rounds on the binary value
        {"neg", COleDateTime(1999, 12, 31, 23, 59, 59), 0, -0.005, 1},  // to "-0.01"
        {"missing", kT, 0, nan, 1},                                      // NULL
        {"huge", kT, 0, 1e15 + 0.125, 1},
        {"inf", kT, 0, inf, 1},
        {"", kT, 0, 123456.789, 1},
    };
    constexpr int kCopies = 70; // 490 rows each way: three statements of markers
    ASSERT_TRUE(db.BeginTrans());
    std::vector<odbc::SqlLiteral> values;
    int n = 0;
    for (int c = 0; c < kCopies; ++c)
        for (hmidb::RealDataRow s : samples) {
            // n runs on across the copies, giving ids 0 to 489 for the statements. The same sample
            // goes into the values with 100000 added, so that neither set overlaps the other.
            s.uniqueId = n++;
            ASSERT_TRUE(db.ExecuteSQL(hmidb::RealDataInsert(s.tagName, s.time, s.uniqueId, s.value, s.quality)));
            s.uniqueId += 100000;
            hmidb::RealDataValues(s, values);
        }
    ASSERT_TRUE(db.InsertRows("RealData", hmidb::RealDataColumns(), values)) << db.GetDriverError().GetString();
    ASSERT_TRUE(db.CommitTrans());

    // SQLite keeps a type with each stored value, so a number stored as text could look the same
    // once rendered. The typeof columns make such a difference visible.
    const char* query = "SELECT UniqueID, TagName, EventTime, CurrentValue, Quality, typeof(TagName) AS tt, "
                        "typeof(EventTime) AS te, typeof(CurrentValue) AS tv, typeof(Quality) AS tq FROM RealData "
                        "ORDER BY UniqueID";
    ASSERT_EQ(db.ExecuteQuery(query), 2 * n);
    for (int i = 0; i < n; ++i) {
        const CODBCRow* text = db.GetRow(i);
        // Sorted by UniqueID, the 490 statement rows come first, so row 490 with id 100000 is the
        // counterpart of row 0.
        const CODBCRow* typed = db.GetRow(n + i);
        EXPECT_EQ(Text(typed, "UniqueID"), CString(std::to_string(100000 + i).c_str()));
        for (const char* col : {"TagName", "EventTime", "CurrentValue", "Quality", "tt", "te", "tv", "tq"})
            EXPECT_EQ(Text(typed, col), Text(text, col)) << "row " << i << " " << col;
    }
    // Comparing the two ways would not notice an error they share, so three rows of the first copy
    // are also checked against fixed results: row 1 is 2.675, row 2 is -0.005 and row 3 the NaN.
    EXPECT_EQ(Text(db.GetRow(1), "CurrentValue"), "2.670000");
    EXPECT_EQ(Text(db.GetRow(2), "CurrentValue"), "-0.010000");
    EXPECT_EQ(Text(db.GetRow(3), "tv"), "null");

    // a refused batch rolls the flush back, rows written before it too
    ASSERT_TRUE(db.BeginTrans());
    // This insert succeeds on its own; it is there to be undone by the failure of the batch that
    // follows in the same transaction.
    ASSERT_TRUE(db.ExecuteSQL(hmidb::RealDataInsert("before", kT, 1, 1)));
    values.clear();
    hmidb::RealDataValues({"t", kT, 1, 1.0, 1}, values);
    EXPECT_FALSE(db.InsertRows("NoSuchTable", hmidb::RealDataColumns(), values));
    EXPECT_EQ(db.GetErrorMessage(), "Rollback succeeded when SQL error encountered!");
    EXPECT_EQ(db.ExecuteQuery("SELECT * FROM RealData WHERE TagName = 'before'"), 0);
    values.pop_back(); // not whole rows
    // The last value was removed, so the list no longer divides evenly into rows of the given
    // columns. The table does exist this time, so the refusal comes from the count.
    EXPECT_FALSE(db.InsertRows("RealData", hmidb::RealDataColumns(), values));
}

// Inserts in a transaction may be held back and written later, yet a bad one must be reported by
// its own ExecuteSQL call, and the ten good rows before it must go as well.
TEST_F(ProjectDatabase, FailureInsideAFlushRollsItBack)
{
    ASSERT_TRUE(db.BeginTrans());
    for (int i = 0; i < 10; ++i)
        ASSERT_TRUE(db.ExecuteSQL(hmidb::RealDataInsert("a", kT, i, 1)));
    // a row that breaks NOT NULL, written like the others
    EXPECT_FALSE(db.ExecuteSQL("INSERT INTO RealData (TagName, EventTime, UniqueID, CurrentValue, Quality) "
                               "VALUES(NULL, '2024-03-05 07:08:09', 1, 1.00, 1);"));
    // The message tells the caller that the transaction is already rolled back, so there is
    // nothing left to commit.
    EXPECT_EQ(db.GetErrorMessage(), "Rollback succeeded when SQL error encountered!");
    EXPECT_EQ(db.ExecuteQuery("SELECT * FROM RealData"), 0);
}

} // namespace

namespace {

// The names and folders contain characters that have a meaning in data source attributes or
// connection strings, such as ';', '=' and braces. Each must still lead to a database in exactly
// the file asked for.
TEST(ProjectDatabaseNames, BlanksSemicolonsHashesAndLettersInNamesAndPaths)
{
    const char* const cases[][2] = {
        // data source (the project's name), folder
        {"My Plant", "with blank"},
        {"Names;2", "semi"},  // the data source drops the ';'
        {"Names3", "plant #2; line A"},
        {"Names4", "K\xC3\xBCche"},
        {"Names(5)", "{x}=y"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c[1]);
        std::string dir = NewDir(c[1]);
        // The file keeps the project's name unchanged, so it is "Names;2.mdb" even though its data
        // source is called Names2.
        std::string file = dir + "/" + c[0] + ".mdb";
        CODBCDatabase db;
        BOOL fresh = FALSE;
        ASSERT_TRUE(db.OpenProjectDatabase(c[0], file.c_str(), fresh)) << db.GetErrorMessage().GetString();
        EXPECT_TRUE(fresh);
        EXPECT_TRUE(db.ExecuteSQL(hmidb::EventInsert("e", kT, 1, "")));
        EXPECT_EQ(db.ExecuteQuery("SELECT * FROM Events"), 1);
        EXPECT_GT(std::filesystem::file_size(file), 0u) << "the tables are in the project's file";
    }
    // The names are looked up as registered: "Names;2" has lost its semicolon and "Names(5)" its
    // parentheses.
    EXPECT_TRUE(odbc::DataSourceExists("Names2"));
    EXPECT_TRUE(odbc::DataSourceExists("Names5"));
    // The attribute must hold the whole path: cut at the ';' it would end after "plant #2". NewDir
    // only supplies the path here, as the folder already exists.
    EXPECT_EQ(odbc::DataSourceAttributes("Names3")["Database"], NewDir("plant #2; line A") + "/Names3.mdb");
}

} // namespace
