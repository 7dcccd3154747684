// The export worker on real query rows: 100,000 RealData rows from SQLite through unixODBC to a
// workbook and to CSV at once, read back equal by independent readers in the sheet's column
// order; a stop midway leaves no file; rows without the six columns are reported; the same
// export from the private PostgreSQL server.
#include "DbTestEnv.h"
#include "PgServer.h"
#include "../platform/odbc/SheetReadBack.h"

#include "database/ExportWorker.h"
#include "database/HMIDatabaseSchema.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <filesystem>
#include <thread>

namespace {

namespace fs = std::filesystem;

// Takes RealData rows from a database to a file through CExportWorker and compares what is read
// back with a table built in memory. FillRealData inserts computed rows, CopyRows takes them out
// of the database object, Start and Join run a worker over them, and Expected renders the same
// rows as the text a reader should find. The SQLite tests share one database that is filled once
// and then only queried. Each test writes into a folder that Dir has just emptied, so OnlyFiles
// can judge its whole content. Results and errors are read only after Join.
std::string Dir(const char* name)
{
    std::string d = qmtest::OdbcTestDir() + "/export-" + name;
    fs::remove_all(d);
    fs::create_directories(d);
    return d;
}

// Rows follow from their index, with tags that hold the quotes and brackets SQL and CSV must
// escape. Row 5 gets the tag O'Brien (5 % 4 = 1), the time 07:08:14, the number 5, the value 5 *
// 0.25 - 1000 = -998.75 and the last field 5 % 3 = 2. A failed ASSERT_* leaves only this function,
// not the test that called it.
void FillRealData(CODBCDatabase& db, int n)
{
    const char* tags[] = {"Flow", "O'Brien", "a]b", "Level \"B\""};
    std::vector<odbc::SqlLiteral> values;
    for (int i = 0; i < n; ++i) {
        hmidb::RealDataRow r{tags[i % 4], COleDateTime(2024, 3, 5, 7, 8, 9) + COleDateTimeSpan(0, 0, 0, i), i,
                             i * 0.25 - 1000.0, i % 3};
        hmidb::RealDataValues(r, values);
        // The vector is flat and RealDataValues appends to it, so the limit counts single values,
        // not rows. Sending at 6000 keeps each insert bounded however large n is.
        if (values.size() >= 6000) {
            ASSERT_TRUE(db.InsertRows("RealData", hmidb::RealDataColumns(), values)) << db.GetDriverError().GetString();
            values.clear();
        }
    }
    // Sends what the last full batch left over; nothing is left when the final row happened to
    // fill a batch.
    if (!values.empty())
        ASSERT_TRUE(db.InsertRows("RealData", hmidb::RealDataColumns(), values)) << db.GetDriverError().GetString();
}

// What the sheet must hold: the header, then each row's six values by name, as text. A
// workbook holds numbers as numbers, which its readers show in their shortest form.
qmtest::Sheet Expected(const std::vector<CODBCRow>& rows, bool workbook = false)
{
    qmtest::Sheet s;
    s.emplace_back(std::begin(CExportWorker::kColumns), std::end(CExportWorker::kColumns));
    for (const CODBCRow& r : rows) {
        s.emplace_back();
        for (const char* c : CExportWorker::kColumns) {
            // The lookup is not checked, so the rows given here must have all six columns; both
            // callers select with *.
            const CDBVariant& v = *r.Lookup(c);
            CString t;
            CODBCDatabase::DBVariantToString(v, t);
            if (workbook && v.m_dwType == DBVT_DOUBLE) {
                // an integral number reads back as an integer
                char buf[64];
                const double d = v.m_dblVal;
                // to_chars gives the shortest text, which for a round number can be the exponent
                // form: 100000 would become 1e+05. Whole numbers below 1e15 therefore go through
                // %.0f. For the others, such as -998.75, the length comes from the pointer
                // to_chars returns, as it writes no terminating null.
                if (d == std::trunc(d) && std::fabs(d) < 1e15)
                    t.Format("%.0f", d);
                else
                    t = CString(buf, int(std::to_chars(buf, buf + sizeof buf, d).ptr - buf));
            }
            s.back().emplace_back(t.GetString());
        }
    }
    return s;
}

// Both lists are sorted because a directory iterator promises no order. Folders count as entries
// too, and nothing below the top level is looked at.
bool OnlyFiles(const std::string& dir, std::vector<std::string> names)
{
    std::vector<std::string> found;
    for (const auto& e : fs::directory_iterator(dir))
        found.push_back(e.path().filename().string());
    std::sort(found.begin(), found.end());
    std::sort(names.begin(), names.end());
    return found == names;
}

// The database is built once for the suite, since 100,000 rows are slow to insert. Tests must
// leave it unchanged, because the others count on the same rows.
class ExportWorkerSqlite : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_dir = Dir("sqlite");
        s_db = new CODBCDatabase;
        BOOL fresh = FALSE;
        ASSERT_TRUE(s_db->OpenProjectDatabase("ExportPlant", (s_dir + "/ExportPlant.mdb").c_str(), fresh));
        FillRealData(*s_db, 100000);
    }
    static void TearDownTestSuite()
    {
        delete s_db;
        s_db = nullptr;
    }
    // Hands back copies, so the rows stay usable after the next query on the shared database. An
    // empty result is a valid answer, which the header-only export relies on.
    static std::vector<CODBCRow> Query(const char* sql)
    {
        EXPECT_GE(s_db->ExecuteQuery(sql), 0) << s_db->GetErrorMessage().GetString();
        return CExportWorker::CopyRows(*s_db);
    }
    static CODBCDatabase* s_db;
    static std::string s_dir;
};
CODBCDatabase* ExportWorkerSqlite::s_db = nullptr;
std::string ExportWorkerSqlite::s_dir;

TEST_F(ExportWorkerSqlite, HistoryGoesToWorkbookAndCsvAtOnceAndReadsBackEqual)
{
    const std::vector<CODBCRow> rows = Query("SELECT * FROM RealData");
    ASSERT_EQ(rows.size(), 100000u);
    // The sheet's order is the rows' iteration positions 4, 3, 2, 0, 1, 5 of the RealData row
    std::vector<CString> order;
    rows.front().ForEach([&](const CString& n, const CDBVariant&) { order.push_back(n); });
    ASSERT_EQ(order.size(), 6u);
    // The rows iterate as UniqueID, Quality, EventTime, TagName, ID, CurrentValue, which is not
    // the order of the sheet. The sheet's first column, ID, is thus found at position 4 and its
    // last, CurrentValue, at 5.
    const int positions[] = {4, 3, 2, 0, 1, 5};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(order[size_t(positions[i])], CExportWorker::kColumns[i]);

    const std::string dir = Dir("both");
    CExportWorker book((dir + "/history.xls").c_str(), rows);
    CExportWorker text((dir + "/history.csv").c_str(), rows);
    // Atomic because the two workers run at the same time and each counts itself. Expecting 2
    // right after the joins also requires the callbacks to have run before Join returns.
    std::atomic<int> finished{0};
    ASSERT_TRUE(book.Start([&] { ++finished; }));
    ASSERT_TRUE(text.Start([&] { ++finished; }));
    book.Join();
    text.Join();
    EXPECT_EQ(finished, 2);
    ASSERT_EQ(book.GetResult(), CExportWorker::Result::Done) << book.GetError().GetString();
    ASSERT_EQ(text.GetResult(), CExportWorker::Result::Done) << text.GetError().GetString();
    int total = 0, done = 0;
    book.GetProgress(total, done);
    EXPECT_EQ(total, 100000);
    EXPECT_EQ(done, 100000);
    // The worker was asked for history.xls but writes a workbook named .xlsx, so the caller has to
    // learn the real name from GetWrittenPath.
    EXPECT_EQ(book.GetWrittenPath(), (dir + "/history.xlsx").c_str());
    EXPECT_TRUE(OnlyFiles(dir, {"history.xlsx", "history.csv"}));

    std::ifstream in(dir + "/history.csv", std::ios::binary);
    // The extra parentheses keep this from being parsed as the declaration of a function.
    std::string csvText((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_TRUE(qmtest::FromCsv(csvText) == Expected(rows));
    // Comes after the CSV comparison, so that part is still checked on a machine without openpyxl.
    if (!qmtest::HaveOpenpyxl())
        GTEST_SKIP() << "python3-openpyxl is not installed";
    const qmtest::Sheet want = Expected(rows, /*workbook=*/true);
    qmtest::Sheet got = qmtest::ReadWithOpenpyxl(dir + "/history.xlsx", "TestSheet");
    // The workbook holds one row above the header: 100,002 rows against the 100,001 expected. That
    // row is dropped before comparing.
    ASSERT_EQ(got.size(), want.size() + 1);
    got.erase(got.begin());
    EXPECT_TRUE(got == want);
    // Finds the row to name in the failure, as the comparison above only says that something
    // differs. The equal sizes asserted before keep mismatch from running past the end of want.
    const auto differs = std::mismatch(got.begin(), got.end(), want.begin()).first;
    if (differs != got.end())
        ADD_FAILURE() << "the first row that differs, " << (differs - got.begin()) << ": "
                      << ::testing::PrintToString(*differs) << " for "
                      << ::testing::PrintToString(want[size_t(differs - got.begin())]);
}

TEST_F(ExportWorkerSqlite, StopMidwayLeavesNoFileAndTheWorkerEnds)
{
    const std::vector<CODBCRow> rows = Query("SELECT * FROM RealData");
    for (const char* name : {"stopped.xlsx", "stopped.csv"}) {
        const std::string dir = Dir("stop");
        CExportWorker w((dir + "/" + name).c_str(), rows);
        ASSERT_TRUE(w.Start());
        // Waits for 1000 of the 100,000 rows, so that the stop lands in the middle of the writing.
        // The IsFinished check ends the loop if the worker fails early and its progress never gets
        // that far.
        for (int total = 0, done = 0; done < 1000 && !w.IsFinished(); w.GetProgress(total, done))
            std::this_thread::yield();
        w.RequestStop();
        w.Join();
        EXPECT_EQ(w.GetResult(), CExportWorker::Result::Stopped) << name;
        EXPECT_TRUE(OnlyFiles(dir, {})) << name;
    }
}

TEST_F(ExportWorkerSqlite, RowsWithoutTheSixColumnsAndAnUnreplaceableTargetAreReported)
{
    const std::string dir = Dir("bad");
    CExportWorker narrow((dir + "/narrow.xlsx").c_str(), Query("SELECT TagName, EventTime FROM RealData WHERE ID < 10"));
    ASSERT_TRUE(narrow.Start());
    narrow.Join();
    EXPECT_EQ(narrow.GetResult(), CExportWorker::Result::Failed);
    EXPECT_EQ(narrow.GetError(), "The rows to export have no column \"ID\" (an export takes ID, TagName, EventTime, "
                                 "UniqueID, Quality and CurrentValue)");
    // A folder with something in it stands where the export should go. A file cannot replace it,
    // so the export fails at its last step.
    fs::create_directories(dir + "/busy.csv/inside");
    CExportWorker blocked((dir + "/busy.csv").c_str(), Query("SELECT * FROM RealData WHERE ID < 10"));
    ASSERT_TRUE(blocked.Start());
    blocked.Join();
    EXPECT_EQ(blocked.GetResult(), CExportWorker::Result::Failed);
    EXPECT_EQ(blocked.GetError().Left(15), "Cannot replace ");
    // Here busy.csv is the folder itself; neither export may have left a partial file beside it.
    // The check has to come before the next export, which adds empty.csv.
    EXPECT_TRUE(OnlyFiles(dir, {"busy.csv"}));

    // No rows: the header alone
    CExportWorker empty((dir + "/empty.csv").c_str(), Query("SELECT * FROM RealData WHERE ID < 0"));
    ASSERT_TRUE(empty.Start());
    empty.Join();
    EXPECT_EQ(empty.GetResult(), CExportWorker::Result::Done);
    std::ifstream in(dir + "/empty.csv", std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "\"ID\",\"TagName\",\"EventTime\",\"UniqueID\",\"Quality\",\"CurrentValue\"\r\n");
}

TEST(ExportWorkerPostgres, SameExportFromTheServerReadsBackEqual)
{
    qmtest::OdbcTestDir();
    if (!qmtest::PgServer::Available())
        GTEST_SKIP() << "PostgreSQL binaries are not installed";
    qmtest::PgServer server;
    const std::string error = server.StartWithDataSource("QmPgExport");
    ASSERT_TRUE(error.empty()) << error;
    CODBCDatabase db;
    ASSERT_TRUE(db.Open("QmPgExport", "postgres", "")) << db.GetErrorMessage().GetString();
    // Starts from an empty table, so that exactly 2000 rows are counted below.
    db.ExecuteSQL("DROP TABLE IF EXISTS RealData");
    ASSERT_TRUE(db.ExecuteSQL(hmidb::kCreateRealData));
    FillRealData(db, 2000);
    ASSERT_EQ(db.ExecuteQuery("SELECT * FROM RealData ORDER BY ID"), 2000);
    const std::vector<CODBCRow> rows = CExportWorker::CopyRows(db);
    const std::string dir = Dir("pg");
    CExportWorker w((dir + "/pg.xlsx").c_str(), rows);
    ASSERT_TRUE(w.Start());
    w.Join();
    ASSERT_EQ(w.GetResult(), CExportWorker::Result::Done) << w.GetError().GetString();
    if (!qmtest::HaveLibreOffice())
        GTEST_SKIP() << "libreoffice is not installed";
    EXPECT_TRUE(qmtest::ReadWithLibreOffice(dir + "/pg.xlsx", dir) == Expected(rows, /*workbook=*/true));
    // The LibreOffice reader works in the same folder, so its two folders, lo-out and lo-profile,
    // are expected beside the export.
    EXPECT_TRUE(OnlyFiles(dir, {"pg.xlsx", "lo-out", "lo-profile"}));
}

} // namespace
