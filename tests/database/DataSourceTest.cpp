// The script query data source, the recordset with a column map and the named recordsets,
// against a real SQLite file.
#include "DbTestEnv.h"

#include "database/HMIDatabaseSchema.h"
#include "database/ODBCAccess.h"
#include "database/ODBCRecordset.h"
#include "database/QZPODBCDataSource.h"
#include "platform/odbc/OdbcInstaller.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// The message sink is a plain function pointer and cannot carry a test's own state, so the
// captured texts are kept at file level and emptied in SetUp.
std::vector<CString> g_messages;
void Capture(const CString& text) { g_messages.push_back(text); }

// Gives every test its own data source and database file with the table Kinds and three rows. The
// tests reach the file through the open db and through objects that connect by dsn, so a change
// made on one side can be checked from the other.
class SqliteSource : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The counter is shared by the tests of one run and yields Src1, Src2 and so on, so that
        // rows written by one test do not appear in another.
        static int n = 0;
        dsn = "Src" + std::to_string(++n);
        std::string dir = qmtest::OdbcTestDir() + "/" + dsn;
        std::filesystem::create_directories(dir);
        BOOL fresh = FALSE;
        // The catalogue test expects Alarm, RealData and Events in the file as well. No statement
        // here creates them; it relies on this call for them.
        ASSERT_TRUE(db.OpenProjectDatabase(dsn.c_str(), (dir + "/" + dsn + ".mdb").c_str(), fresh));
        // Tests address the columns by position: ID is 0, B 1, T 2, S 3, D 4, F 5, R 6, Txt 7, M 8
        // and TS 9.
        ASSERT_TRUE(db.ExecuteSQL("CREATE TABLE Kinds( ID AUTOINCREMENT,B BIT,T TINYINT,S SMALLINT,D DOUBLE,F FLOAT,"
                                  "R REAL,Txt VARCHAR(20),M TEXT,TS DATETIME,PRIMARY KEY(ID));"));
        // The values are chosen for their edges: 200 does not fit a signed byte, and 0.1 has no
        // exact binary form. The second row holds NULL in M and TS, and its capital letter makes
        // the text order differ from the alphabetical one.
        ASSERT_TRUE(db.ExecuteSQL("INSERT INTO Kinds (B, T, S, D, F, R, Txt, M, TS) VALUES(1, 200, -5, 0.004, 123456.789, "
                                  "0.1, 'alpha', 'memo', '2024-03-05 07:08:09')"));
        ASSERT_TRUE(db.ExecuteSQL("INSERT INTO Kinds (B, T, S, D, F, R, Txt, M, TS) VALUES(0, 7, 3, 2.5, 1, 2, 'Beta', "
                                  "NULL, NULL)"));
        ASSERT_TRUE(db.ExecuteSQL("INSERT INTO Kinds (B, T, S, D, F, R, Txt, M, TS) VALUES(0, 9, 4, -1, 1, 2, 'gamma', "
                                  "'x', '2024-01-01 00:00:00')"));
        // Done after the tables are built, so the tests see just the messages of their own calls.
        g_messages.clear();
        SetDatabaseMessageSink(&Capture);
    }
    void TearDown() override { SetDatabaseMessageSink(nullptr); }
    std::string dsn;
    CODBCDatabase db;
};

TEST_F(SqliteSource, CellsReadAsTextAtFullPrecision)
{
    CQZPODBCDataSource ds;
    // Without a connection the column count is -1, which keeps it apart from a result that has no
    // columns.
    ASSERT_EQ(ds.GetNumCols(), -1);
    ASSERT_EQ(ds.Connect(dsn.c_str(), "SELECT * FROM Kinds ORDER BY ID", 0, 0, 0, nullptr, nullptr), 0);
    ASSERT_EQ(ds.GetNumCols(), 10);
    // Row -1 is the heading and gives the column name; data rows start at 0. Bits read as Yes and
    // No, NULL as an empty text, and numbers without added digits: 0.1 must not come back as
    // 0.100000001.
    struct {
        int col, row;
        const char* text;
    } cases[] = {
        {1, -1, "B"},   {1, 0, "Yes"}, {1, 1, "No"},     {2, 0, "200"},  {3, 0, "-5"},
        {4, 0, "0.004"}, {5, 0, "123456.789"}, {6, 0, "0.1"}, {7, 1, "Beta"}, {8, 1, ""},
        {9, 1, ""},      {4, 2, "-1"},
    };
    for (auto& c : cases) {
        // The text is filled beforehand, so the empty result of a NULL cell proves that the call
        // wrote it.
        CString s = "unchanged";
        ASSERT_EQ(ds.GetCellText(c.col, c.row, s), 0) << c.col << "," << c.row;
        EXPECT_EQ(s, c.text) << c.col << "," << c.row;
    }
    // Positions below the range return 0 and leave the text alone, while column 10 of ten and row
    // 3 of three report an error. Callers cannot take 0 as proof that a cell was read.
    CString s = "kept";
    EXPECT_EQ(ds.GetCellText(0, -2, s), 0);
    EXPECT_EQ(s, "kept");
    EXPECT_EQ(ds.GetCellText(-1, 0, s), 0);
    EXPECT_EQ(s, "kept");
    EXPECT_EQ(ds.GetCellText(10, 0, s), 1);
    EXPECT_NE(ds.GetCellText(0, 3, s), 0); // past the last row
    int type = 0;
    ASSERT_EQ(ds.GetColSqlType(9, type), 0);
    EXPECT_EQ(type, odbc::kSqlTimestamp);
    EXPECT_EQ(ds.GetColName(10, s), 1);
}

TEST_F(SqliteSource, RowsCountedMovedSortedAndSearched)
{
    CQZPODBCDataSource ds;
    // The order is by D: gamma with -1, alpha with 0.004, Beta with 2.5. That makes alpha row 1
    // and gamma row 0 in the checks below.
    ASSERT_EQ(ds.Connect(dsn.c_str(), "SELECT Txt, D FROM Kinds ORDER BY 2;", 0, 0, 0, nullptr, nullptr), 0);
    EXPECT_EQ(ds.GetNumRows(), 3);
    // Counting the rows has moved the cursor behind the last one, so later reads have to move it
    // back.
    EXPECT_EQ(ds.GetCurrentRow(), 3);
    CString s;
    ASSERT_EQ(ds.GotoRow(1), 0); // a relative move back from past the end
    ASSERT_EQ(ds.GetCellText(0, 1, s), 0);
    EXPECT_EQ(s, "alpha");
    ASSERT_EQ(ds.GotoRow(0), 0);
    ASSERT_EQ(ds.GetCellText(0, 0, s), 0);
    EXPECT_EQ(s, "gamma");

    ASSERT_EQ(ds.SortByColumn(0, 1), 0);
    // Sorting replaces the existing ORDER BY, keeps the closing semicolon and runs the statement
    // again. Columns count from 0 in the call and from 1 in SQL, so column 0 becomes 1.
    EXPECT_EQ(ds.GetStatement(), "SELECT Txt, D FROM Kinds ORDER BY 1;");
    ASSERT_EQ(ds.GetCellText(0, 0, s), 0);
    EXPECT_EQ(s, "Beta"); // text order: upper case first
    int cols[] = {0, 1};
    ASSERT_EQ(ds.SortByColumns(cols, 2, 2), 0);
    // DESC applies to the last term alone. The texts therefore still ascend as Beta, alpha, gamma,
    // and the searches below expect gamma in row 2 and alpha in row 1.
    EXPECT_EQ(ds.GetStatement(), "SELECT Txt, D FROM Kinds ORDER BY 1, 2 DESC;");

    CString find = "gamma";
    int col = 0, row = -1;
    ASSERT_EQ(ds.FindText(find, -1, col, row, 0), 0);
    EXPECT_EQ(row, 2);
    find = "ALP";
    col = 0;
    // With these two flags "ALP" finds alpha, a match that ignores case and accepts part of the
    // text. The column is set again first because the call takes it by reference.
    ASSERT_EQ(ds.FindText(find, -1, col, row, 1 | 2), 0);
    EXPECT_EQ(row, 1);
    find = "nowhere";
    EXPECT_EQ(ds.FindText(find, -1, col, row, 8), -1);

    CQZPODBCDataSource memo;
    ASSERT_EQ(memo.Connect(dsn.c_str(), "SELECT M FROM Kinds", 0, 0, 0, nullptr, nullptr), 0);
    // A memo column is refused with -1 and a message instead of a statement that sorts by it.
    EXPECT_EQ(memo.SortByColumn(0, 1), -1);
    ASSERT_FALSE(g_messages.empty());
    EXPECT_EQ(g_messages.back(), "Sort not supported for memo type.");
}

TEST_F(SqliteSource, CellsWrittenRowsAppendedAndDeleted)
{
    CQZPODBCDataSource ds;
    ASSERT_EQ(ds.Connect(dsn.c_str(), "SELECT * FROM Kinds ORDER BY ID", 0, 0, 0, nullptr, nullptr), 0);
    CString s;
    // The text read back can differ from the text written: any number but zero makes a bit Yes.
    // O'Brien checks that the apostrophe does not end the SQL literal, and the long fraction that
    // fifteen digits survive.
    struct {
        int col;
        const char* in;
        const char* out;
    } writes[] = {
        {1, "7", "Yes"}, {1, "0", "No"}, {2, "12", "12"}, {4, "0.004", "0.004"}, {5, "3.14159265358979", "3.14159265358979"},
        {7, "O'Brien", "O'Brien"},
    };
    for (auto& w : writes) {
        ASSERT_EQ(ds.SetCellText(w.col, 1, w.in), 0) << w.in;
        ASSERT_EQ(ds.GetCellText(w.col, 1, s), 0);
        EXPECT_EQ(s, w.out) << w.in;
    }
    // Read through the other connection, which shows that the edits of row 1, the record with ID
    // 2, have reached the database and not just the data source's own result.
    ASSERT_EQ(db.ExecuteQuery("SELECT B, D, Txt FROM Kinds WHERE ID = 2"), 1);
    EXPECT_EQ(db.GetRow(0)->Lookup("Txt")->m_pstring->str(), "O'Brien");

    // The first value is empty because the database assigns the ID, yet it counts towards the ten.
    // The result is ordered by ID, so appended records come last.
    ASSERT_EQ(ds.AppendRowValues({"", "1", "5", "6", "7.5", "8", "9", "delta", "m", "2024-03-05 10:00:00"}, 10), 0);
    EXPECT_EQ(ds.GetNumRows(), 4);
    ASSERT_EQ(db.ExecuteQuery("SELECT * FROM Kinds WHERE Txt = 'delta'"), 1);
    CString ts;
    CODBCDatabase::DBVariantToString(*db.GetRow(0)->Lookup("TS"), ts);
    EXPECT_EQ(ts, "2024-03-05 10:00:00");

    ASSERT_EQ(ds.AppendRow(), 0);
    EXPECT_EQ(ds.GetNumRows(), 5);
    // Rows count from 0, so row 4 is the fifth one, the empty record just added. The count falling
    // back to four confirms that a single record was removed.
    ASSERT_EQ(ds.DeleteRow(4), 0);
    EXPECT_EQ(ds.GetNumRows(), 4);
    EXPECT_EQ(ds.DeleteRow(-1), 1);

    // a result without a key can take new rows but not be edited
    ASSERT_TRUE(db.ExecuteSQL("CREATE TABLE Plain(a INTEGER, b VARCHAR(5))"));
    CQZPODBCDataSource plain;
    ASSERT_EQ(plain.Connect(dsn.c_str(), "SELECT * FROM Plain", 0, 0, 0, nullptr, nullptr), 0);
    ASSERT_EQ(plain.AppendRowValues({"1", "x"}, 2), 0);
    EXPECT_EQ(plain.GetNumRows(), 1);
    EXPECT_EQ(plain.DeleteRow(0), 1);
}

TEST_F(SqliteSource, ConnectFailuresAndConnectText)
{
    CQZPODBCDataSource ds;
    // A failed connection leaves the object unconnected: the column count stays at -1, reading and
    // appending return 1, and closing is still allowed and returns 0.
    EXPECT_NE(ds.Connect("NoSuchSource", "SELECT 1", 0, 0, 0, nullptr, nullptr), 0);
    EXPECT_EQ(ds.GetNumCols(), -1);
    EXPECT_EQ(ds.Connect(dsn.c_str(), "SELECT * FROM Missing", 0, 0, 0, nullptr, nullptr), 1);
    EXPECT_EQ(ds.GetNumCols(), -1);
    CString s;
    EXPECT_EQ(ds.GetCellText(0, 0, s), 1);
    EXPECT_EQ(ds.AppendRow(), 1);
    EXPECT_EQ(ds.Close(), 0);

    // A null password leaves PWD out, while an empty one is written as an empty value.
    EXPECT_EQ(CQZPODBCDataSource::BuildConnectString("d", "u", nullptr), "ODBC;DSN=d;UID=u");
    EXPECT_EQ(CQZPODBCDataSource::BuildConnectString("d", "u", ""), "ODBC;DSN=d;UID=u;PWD=");
    // A value with a semicolon or brace is put in braces and its closing brace doubled: p;DSN=x}
    // becomes {p;DSN=x}}}. Without that, the part after the semicolon would be read as a second
    // DSN.
    EXPECT_EQ(CQZPODBCDataSource::BuildConnectString("d", nullptr, "p;DSN=x}"), "ODBC;DSN=d;PWD={p;DSN=x}}}");
    EXPECT_EQ(CQZPODBCDataSource::BuildConnectString("d", nullptr, nullptr), "ODBC;DSN=d");
}

TEST_F(SqliteSource, RegisteringDataSourcesForFiles)
{
    std::string file = qmtest::OdbcTestDir() + "/data file.mdb";
    CString name = "My-Data 1";
    // The name is passed in and changed: characters other than letters and digits are dropped,
    // giving MyData1. The same request again finds that name taken and gets a 1 appended, hence
    // MyData11. The caller must go on with the returned name.
    ASSERT_TRUE(AddODBCDataSource(odbc::kAccessDriverName, file.c_str(), name, ""));
    EXPECT_EQ(name, "MyData1");
    CString again = "My-Data 1";
    ASSERT_TRUE(AddODBCDataSource(odbc::kAccessDriverName, file.c_str(), again, ""));
    EXPECT_EQ(again, "MyData11");
    EXPECT_TRUE(ODBCDataSourceExists("mydata11"));
    RemoveODBCDataSource(odbc::kAccessDriverName, "MyData11");
    EXPECT_FALSE(ODBCDataSourceExists("MyData11"));
    CString excel = "Book";
    // The driver named here is not available, so the registration fails. The message is compared
    // by its beginning, since the rest comes from the installer.
    EXPECT_FALSE(AddODBCDataSource("Microsoft Excel Driver (*.xls)", "/tmp/b.xls", excel, ""));
    ASSERT_FALSE(g_messages.empty());
    EXPECT_EQ(g_messages.back().Find("An ODBC error occurred whilst installing the Data Source: "), 0);
}

TEST_F(SqliteSource, HistoryRecordsetReadsColumnsByName)
{
    CODBCRecordset rs(db.GetDatabase());
    // ID is selected three times on purpose. Repeated names get a number, so the columns at 0, 2
    // and 3 are found as ID, ID2 and ID3. Names are kept in capitals and looked up without regard
    // to case.
    ASSERT_TRUE(rs.Open("SELECT ID, Txt, ID, ID, D, TS, M FROM Kinds ORDER BY ID"));
    EXPECT_EQ(rs.GetFieldIndex("id"), 0);
    EXPECT_EQ(rs.GetFieldIndex("ID2"), 2);
    EXPECT_EQ(rs.GetFieldIndex("Id3"), 3);
    EXPECT_EQ(rs.GetFieldName(1), "TXT");
    EXPECT_EQ(rs.GetFieldIndex("nope"), -1);
    // An unknown column gives 0.0 just as a missing value does; GetFieldIndex, with its -1, is the
    // way to tell them apart.
    EXPECT_EQ(rs.GetDouble("nope"), 0.0);
    EXPECT_EQ(rs.GetDouble("d"), 0.004);
    EXPECT_EQ(rs.GetDateTime("TS"), COleDateTime(2024, 3, 5, 7, 8, 9));
    EXPECT_EQ(rs.GetString("M"), "memo");
    EXPECT_EQ(rs.GetAllocatedFields(), 7);
    rs.MoveNext();
    EXPECT_EQ(rs.GetDateTime("TS").GetStatus(), COleDateTime::null); // NULL date
    EXPECT_EQ(rs.GetString("M"), "");
    // The recordset stands on the second of three rows: the first move reaches the last row and
    // the next one goes past it.
    rs.MoveNext();
    rs.MoveNext();
    EXPECT_TRUE(rs.IsEOF());
    EXPECT_EQ(rs.GetDouble("D"), 0.0); // past the end: the null result

    rs.Close();
    ASSERT_TRUE(rs.Open("SELECT Txt FROM Kinds")); // fewer columns: the array is reused
    // The field array grows but does not shrink: seven fields remain allocated for a single
    // column. The last query has V and the ten columns of Kinds, which makes eleven.
    EXPECT_EQ(rs.GetAllocatedFields(), 7);
    EXPECT_EQ(rs.GetDouble("Txt"), 0.0);
    rs.Close();
    ASSERT_TRUE(rs.Open("SELECT '3.25' AS V, * FROM Kinds")); // more: a new array
    EXPECT_EQ(rs.GetAllocatedFields(), 11);
    EXPECT_EQ(rs.GetDouble("V"), 3.25);
}

TEST_F(SqliteSource, NamedRecordsetsAndCatalogue)
{
    CQZRecordsetEx* rs = nullptr;
    ASSERT_TRUE(db.OpenRecordset("k", "SELECT Txt, D, B FROM Kinds ORDER BY ID", ""));
    ASSERT_TRUE(db.GetRecordset("k", rs));
    CString t;
    rs->GetFieldText(1, t);
    EXPECT_EQ(t, "0.004");
    // The three columns have the indices 0 to 2, so 3 is the first one outside. It throws, unlike
    // the lookups by name in the recordset above.
    EXPECT_THROW(rs->GetFieldText(3, t), CDBException);
    EXPECT_FALSE(db.OpenRecordset("k", "SELECT 1", ""));
    EXPECT_EQ(db.GetErrorMessage(), "That friendly name is taken!");
    // An empty name is accepted as long as there is a statement or a table. This recordset stays
    // open and counts towards the limit below.
    EXPECT_TRUE(db.OpenRecordset("", "SELECT 1", ""));
    EXPECT_FALSE(db.OpenRecordset("", "", ""));
    EXPECT_EQ(db.GetErrorMessage(), "Arguments not specified!");
    EXPECT_FALSE(db.OpenRecordset("bad", "", "Missing"));
    EXPECT_EQ(db.GetErrorMessage(), "ExecDirect with table name failed!");
    ASSERT_TRUE(db.OpenRecordset("bytable", "", "Kinds"));
    // k, the unnamed one and bytable are open already; the failed "bad" takes no place. Seventeen
    // more make twenty, so the next open must be refused.
    for (int i = 0; db.RecordsetExists("k") && i < 17; ++i) {
        CString name;
        name.Format("n%d", i);
        ASSERT_TRUE(db.OpenRecordset(name, "SELECT 1", ""));
    }
    EXPECT_FALSE(db.OpenRecordset("21st", "SELECT 1", ""));
    EXPECT_EQ(db.GetErrorMessage(), "Too many sets open!");
    CStringArray names;
    db.GetRecordsetNames(names);
    EXPECT_EQ(names.size(), 20u);
    EXPECT_FALSE(db.CloseRecordset("zz"));
    EXPECT_EQ(db.GetErrorMessage(), "sFriendlyName specifies a key that does not exist!");
    EXPECT_FALSE(db.CloseRecordset(""));
    EXPECT_EQ(db.GetErrorMessage(), "sFriendlyName is invalid!");
    EXPECT_TRUE(db.CloseRecordset("k"));

    CQZColumns* cols = nullptr;
    // QueryOpenColumns has to succeed before there is anything to fetch; the call with an empty
    // table name does not count as one.
    EXPECT_FALSE(db.GetColumnsRecordset(cols));
    EXPECT_EQ(db.GetErrorMessage(), "QueryOpenColumns was not called to create the CQZColumns object!");
    EXPECT_FALSE(db.QueryOpenColumns(""));
    EXPECT_EQ(db.GetErrorMessage(), "sTableName is invalid!");
    ASSERT_TRUE(db.QueryOpenColumns("Alarm"));
    ASSERT_TRUE(db.GetColumnsRecordset(cols));
    std::vector<CString> colNames;
    for (; !cols->IsEOF(); cols->MoveNext())
        colNames.push_back(cols->m_strColumnName);
    // Compared as a whole list, so the order of the columns in Alarm matters as well as their
    // names.
    EXPECT_EQ(colNames, (std::vector<CString>{"ID", "TagName", "EventTime", "TypeID", "CurrentValue", "LimitValue",
                                              "Description", "Confirm", "AlarmGroup", "CurZone", "OperatorName"}));

    ASSERT_TRUE(db.QueryOpenTables());
    CQZTables* tables = nullptr;
    ASSERT_TRUE(db.GetTablesRecordset(tables));
    std::vector<CString> tableNames;
    for (; !tables->IsEOF(); tables->MoveNext())
        tableNames.push_back(tables->m_strTableName);
    for (const char* t : {"Alarm", "RealData", "Events", "Kinds"})
        EXPECT_NE(std::find(tableNames.begin(), tableNames.end(), CString(t)), tableNames.end()) << t;

    // Closing the database also drops the recordsets still open under a name. Asking for one
    // afterwards sets the error code instead of finding it.
    db.Close();
    EXPECT_FALSE(db.RecordsetExists("bytable"));
    EXPECT_EQ(db.GetErrorCode(), 3);
}

} // namespace

namespace {

TEST_F(SqliteSource, FirstRecordAndReadingAhead)
{
    CQZPODBCDataSource ds;
    // Without a connection both calls return -1. Once connected, CheckFirstRecord returns 1 when
    // there is a record and 0 when the result is empty.
    EXPECT_EQ(ds.CheckFirstRecord(), -1);
    int avail = -1;
    EXPECT_EQ(ds.FetchAhead(0, 2, avail), -1);
    ASSERT_EQ(ds.Connect(dsn.c_str(), "SELECT ID FROM Kinds ORDER BY ID", 0, 0, 0, nullptr, nullptr), 0);
    EXPECT_EQ(ds.CheckFirstRecord(), 1);
    // rows 0..1: reading ahead stops on row 1
    ASSERT_EQ(ds.FetchAhead(0, 2, avail), 0);
    EXPECT_EQ(avail, 2);
    EXPECT_EQ(ds.GetCurrentRow(), 1);
    // rows 2..5 of three: only one more is there
    ASSERT_EQ(ds.FetchAhead(2, 4, avail), 1);
    // The previous call ran past the last row; moving to row 0 shows that the cursor is still
    // usable after that.
    ASSERT_EQ(ds.GotoRow(0), 0);

    ASSERT_TRUE(db.ExecuteSQL("CREATE TABLE Empty(a INTEGER)"));
    CQZPODBCDataSource empty;
    ASSERT_EQ(empty.Connect(dsn.c_str(), "SELECT * FROM Empty", 0, 0, 0, nullptr, nullptr), 0); // no data is no error
    EXPECT_EQ(empty.CheckFirstRecord(), 0);
    EXPECT_EQ(empty.GetNumRows(), 0);
    EXPECT_EQ(empty.DeleteRow(0), 1);
    EXPECT_TRUE(g_messages.empty());
}

TEST_F(SqliteSource, TransactionsOfTheDataSource)
{
    CQZPODBCDataSource ds;
    EXPECT_EQ(ds.BeginTransaction(), 0); // nothing open: nothing done
    ASSERT_EQ(ds.Connect(dsn.c_str(), "SELECT * FROM Kinds ORDER BY ID", 0, 0, 0, nullptr, nullptr), 0);
    ASSERT_EQ(ds.BeginTransaction(), 0);
    ASSERT_EQ(ds.SetCellText(7, 0, "changed"), 0);
    // Success is TRUE here, while the other calls of this class return 0 for it, so the results
    // cannot be tested in the same way.
    EXPECT_EQ(ds.RollbackTransaction(), TRUE);
    CString s;
    // The result is closed and queried again, so that the text comes from the database after the
    // rollback and not from a row fetched before it.
    ds.Close();
    ASSERT_EQ(ds.Connect(dsn.c_str(), "SELECT * FROM Kinds ORDER BY ID", 0, 0, 0, nullptr, nullptr), 0);
    ASSERT_EQ(ds.GetCellText(7, 0, s), 0);
    EXPECT_EQ(s, "alpha");
}

} // namespace
