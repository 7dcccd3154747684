// The database reader on real databases: the rows the project database gives, read while the
// database object's own lock is held elsewhere and while another connection holds the SQLite
// file locked (whoever asks never waits; a cancel ends the wait; the reader's patience ends a
// lock that stays), never making a file that is missing; on the private PostgreSQL server a
// ten-second statement cancelled through the driver; and an export that reads its own rows,
// stopped during a locked read without anybody waiting for it.
#include "DbTestEnv.h"
#include "PgServer.h"
#include "QueryRows.h"
#include "SqliteLock.h"

#include "database/DatabaseReader.h"
#include "database/ExportWorker.h"
#include "database/HMIDatabaseSchema.h"
#include "platform/odbc/OdbcInstaller.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

// Each test hands a CDatabaseReader a callable that gives the connect text, asks with Read, and
// takes the rows out in the callback. WaitUntilIdle is the point after which the captured results
// may be looked at, so the locals they go into must live at least that long. What varies is who
// stands in the way: another thread in the database object's lock, another connection on the file,
// a missing file, or a slow server statement. The export test puts CExportWorker on top of the
// same reader, so stopping a worker has to reach the read beneath it.
const COleDateTime kT(2024, 3, 5, 7, 8, 9);

// A project folder built anew for one test, with its database kept open for the test's whole life.
// Removing the folder first is what makes the row counts exact: events left from an earlier run
// would add to the three expected. A constructor cannot use ASSERT_*, so a failed setup is
// recorded and the test goes on.
struct SqliteProject {
    std::string dir, file;
    CODBCDatabase db;
    explicit SqliteProject(const char* name, int events = 3)
    {
        dir = qmtest::OdbcTestDir() + "/reader-" + name;
        fs::remove_all(dir);
        fs::create_directories(dir);
        file = dir + "/" + name + ".mdb";
        BOOL fresh = FALSE;
        EXPECT_TRUE(db.OpenProjectDatabase(name, file.c_str(), fresh)) << db.GetErrorMessage().GetString();
        // With the default of 3 the names are pump, O'Brien, pump and the numbers 100, 101, 102;
        // the quote in O'Brien has to survive the building of the statement.
        for (int i = 0; i < events; ++i)
            EXPECT_TRUE(db.ExecuteSQL(hmidb::EventInsert(i % 2 ? "O'Brien" : "pump", kT, 100 + i, "on")));
    }
};

using FileLock = qmtest::SqliteLock;

// The callable keeps a reference to db, so db must outlive the reader. The tests declare the
// project first, and it is therefore destroyed last.
CDatabaseReader ReaderOf(const CODBCDatabase& db)
{
    return CDatabaseReader([&db] { return db.GetConnectText(); });
}

} // namespace

TEST(DatabaseReader, RowsAsTheProjectDatabaseGivesThemWhileItsLockIsHeld)
{
    SqliteProject p("Rows");
    CDatabaseReader reader = ReaderOf(p.db);
    // The reference rows are fetched before the writer thread takes the lock. GetRow and
    // GetColumnNames below still refer to them, because p.db runs no other query until the end of
    // the test.
    ASSERT_EQ(p.db.ExecuteQuery("SELECT * from Events ORDER BY ID"), 3);
    // The writer's lock, held by another thread the whole time, is not the reader's
    std::atomic<bool> release{false};
    std::thread writer([&] {
        auto g = p.db.Lock();
        while (!release)
            std::this_thread::sleep_for(1ms);
    });
    // Gives the writer thread time to take the lock before the first read is asked for.
    std::this_thread::sleep_for(20ms);

    CQueryRows got;
    int handed = 0;
    reader.Read("SELECT * from Events ORDER BY ID", [&](CQueryRows& r) {
        got = std::move(r);
        ++handed;
    });
    CQueryRows bad;
    // Asked for without waiting for the first read, so the one wait below covers both. A statement
    // that fails still reaches its callback, with the error text instead of rows.
    reader.Read("SELECT x FROM nowhere", [&](CQueryRows& r) { bad = std::move(r); });
    EXPECT_TRUE(reader.WaitUntilIdle(20s, {}));
    // Must come after the wait, so that both reads end while the lock is held, and before join,
    // since the writer loops until it is set.
    release = true;
    writer.join();

    EXPECT_EQ(handed, 1);
    ASSERT_TRUE(got.Ran()) << got.error.GetString();
    ASSERT_EQ(got.rows.size(), 3u);
    EXPECT_EQ(got.columns, p.db.GetColumnNames());
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(qmtest::Order(*got.rows[size_t(i)]), qmtest::Order(*p.db.GetRow(i)));
        for (const char* c : {"ID", "Name", "TypeID", "EventTime", "Description"})
            EXPECT_EQ(qmtest::Text(got.rows[size_t(i)].get(), c), qmtest::Text(p.db.GetRow(i), c)) << c;
    }
    EXPECT_FALSE(bad.Ran());
    EXPECT_NE(bad.error.Find("no such table"), -1) << bad.error.GetString();
    EXPECT_EQ(reader.Outstanding(), 0);
}

// The three blocks share one reader, so each one also shows that the reader still works after what
// the block before did to it.
TEST(DatabaseReader, ALockedFileHoldsTheReadNotTheAskerAndACancelEndsIt)
{
    SqliteProject p("Locked");
    CDatabaseReader reader = ReaderOf(p.db);
    {
        FileLock lock(p.file);
        const auto asked = Clock::now();
        CQueryRows got;
        reader.Read("SELECT * from Events", [&](CQueryRows& r) { got = std::move(r); });
        EXPECT_LT(Clock::now() - asked, 1s) << "asking never waits for the file";
        // This wait has to be shorter than the reader's patience; otherwise the read would give up
        // by itself and the reader would be idle.
        EXPECT_FALSE(reader.WaitUntilIdle(1500ms, {})) << "the read waits while the file is locked";
        lock.Release();
        ASSERT_TRUE(reader.WaitUntilIdle(20s, {}));
        ASSERT_TRUE(got.Ran()) << got.error.GetString();
        EXPECT_EQ(got.rows.size(), 3u) << "the rows come once the lock is gone";
    }
    {
        FileLock lock(p.file);
        bool handed = false;
        auto read = reader.Read("SELECT * from Events", [&](CQueryRows&) { handed = true; });
        // Lets the read reach the locked file, so that the cancel meets a read already waiting
        // there.
        std::this_thread::sleep_for(300ms);
        const auto cancelled = Clock::now();
        read->Cancel();
        EXPECT_LT(Clock::now() - cancelled, 100ms) << "a cancel never waits";
        ASSERT_TRUE(reader.WaitUntilIdle(10s, {})) << "a cancelled read ends while the file stays locked";
        EXPECT_FALSE(handed) << "a cancelled read hands nothing over";
        EXPECT_TRUE(read->IsFinished());
    }
    {
        FileLock lock(p.file);
        // Shortened only in the last block, because the setting stays with the reader: 500 ms
        // would have ended the read during the 1500 ms wait of the first block.
        reader.SetPatience(500ms);
        CQueryRows got;
        reader.Read("SELECT * from Events", [&](CQueryRows& r) { got = std::move(r); });
        ASSERT_TRUE(reader.WaitUntilIdle(20s, {}));
        EXPECT_FALSE(got.Ran());
        EXPECT_NE(got.error.Find("database is locked"), -1) << got.error.GetString();
        EXPECT_NE(got.error.Find("stayed locked"), -1) << got.error.GetString();
    }
}

TEST(DatabaseReader, NeverMakesAFileThatIsMissingAndSaysWhenNothingWasOpened)
{
    const std::string file = qmtest::OdbcTestDir() + "/reader-missing.mdb";
    fs::remove(file);
    // The connect text is made directly from the file name. Opening a project database to get it
    // would create the very file that has to be missing.
    const CString connect = odbc::SqliteFileConnectText(file.c_str());
    CDatabaseReader reader([&] { return connect; });
    CQueryRows got;
    reader.Read("SELECT * from Events", [&](CQueryRows& r) { got = std::move(r); });
    ASSERT_TRUE(reader.WaitUntilIdle(20s, {}));
    EXPECT_FALSE(got.Ran());
    EXPECT_FALSE(fs::exists(file)) << "a read made the file";

    // An empty connect text stands for a database that was never opened. The callback reuses got,
    // so the error compared below replaces the one from the missing file.
    CDatabaseReader never([] { return CString(); });
    never.Read("SELECT 1", [&](CQueryRows& r) { got = std::move(r); });
    ASSERT_TRUE(never.WaitUntilIdle(20s, {}));
    EXPECT_EQ(got.error, CDatabaseReader::kNotOpenText);
}

TEST(ExportWorkerReading, AStopDuringALockedReadIsNeverWaitedForAndLeavesNoFile)
{
    SqliteProject p("ExportLocked");
    CDatabaseReader reader = ReaderOf(p.db);
    const std::string out = p.dir + "/out";
    fs::create_directories(out);
    FileLock lock(p.file);
    CExportWorker stopped((out + "/stopped.csv").c_str(), reader, "SELECT * FROM RealData");
    ASSERT_TRUE(stopped.Start());
    // Kept on the heap so that its owner can let go of it in the middle of a read, with reset()
    // below.
    auto dropped = std::make_unique<CExportWorker>((out + "/dropped.xlsx").c_str(), reader, "SELECT * FROM RealData");
    ASSERT_TRUE(dropped->Start());
    // Both workers must be inside their reads before the stop, or it would not be a locked read
    // that is stopped. The 20 s limit keeps a worker that never gets there from hanging the test.
    for (const auto until = Clock::now() + 20s; !(stopped.IsReading() && dropped->IsReading()) && Clock::now() < until;)
        std::this_thread::sleep_for(5ms);
    ASSERT_TRUE(stopped.IsReading());
    std::this_thread::sleep_for(200ms);

    const auto asked = Clock::now();
    stopped.RequestStop();
    dropped.reset();
    EXPECT_LT(Clock::now() - asked, 100ms) << "neither the stop nor the worker's owner waits";
    EXPECT_TRUE(stopped.WaitFor(10s)) << "the cancelled read lets the worker end while the file stays locked";
    EXPECT_EQ(stopped.GetResult(), CExportWorker::Result::Stopped);
    // The dropped worker has no object left to ask, so StopAll takes the place of its WaitFor.
    // Only after that can the folder be expected to be empty.
    EXPECT_EQ(CExportWorker::StopAll(10s), 0);
    lock.Release();
    EXPECT_TRUE(fs::is_empty(out));

    // The same export, unlocked, reads its rows itself and writes them
    CExportWorker whole((out + "/whole.csv").c_str(), reader, "SELECT * FROM RealData");
    // Needs the file unlocked, so it has to follow the Release above. RealDataValues fills a
    // vector it is given, hence the small function that makes one in place.
    ASSERT_TRUE(p.db.InsertRows("RealData", hmidb::RealDataColumns(),
                                [] {
                                    std::vector<odbc::SqlLiteral> v;
                                    hmidb::RealDataValues({"Flow", kT, 7, 2.5, 1}, v);
                                    return v;
                                }()));
    ASSERT_TRUE(whole.Start());
    whole.Join();
    ASSERT_EQ(whole.GetResult(), CExportWorker::Result::Done) << whole.GetError().GetString();
    EXPECT_TRUE(fs::exists(out + "/whole.csv"));
}

TEST(DatabaseReaderPostgres, ATenSecondStatementIsCancelledThroughTheDriver)
{
    // Called for its effect, not its result: the private ODBC folder has to be there before the
    // server registers its data source.
    qmtest::OdbcTestDir();
    if (!qmtest::PgServer::Available())
        GTEST_SKIP() << "PostgreSQL binaries are not installed";
    qmtest::PgServer server;
    const std::string error = server.StartWithDataSource("QmPgReader");
    ASSERT_TRUE(error.empty()) << error;
    CODBCDatabase db;
    ASSERT_TRUE(db.Open("QmPgReader", "postgres", "")) << db.GetErrorMessage().GetString();
    CDatabaseReader reader = ReaderOf(db);

    bool handed = false;
    const auto started = Clock::now();
    auto read = reader.Read("SELECT pg_sleep(10)", [&](CQueryRows&) { handed = true; });
    std::this_thread::sleep_for(500ms);
    read->Cancel();
    ASSERT_TRUE(reader.WaitUntilIdle(20s, {}));
    // The limit lies between the cancel at about 0.5 s and the 10 s the statement would sleep, so
    // a statement that ran to its end cannot pass.
    EXPECT_LT(Clock::now() - started, 7s) << "the server stopped the statement when it was cancelled";
    EXPECT_FALSE(handed);

    // The reader goes on with its next statement, on the same server
    CQueryRows got;
    reader.Read("SELECT 42 AS answer", [&](CQueryRows& r) { got = std::move(r); });
    ASSERT_TRUE(reader.WaitUntilIdle(20s, {}));
    ASSERT_TRUE(got.Ran()) << got.error.GetString();
    ASSERT_EQ(got.rows.size(), 1u);
    EXPECT_EQ(qmtest::Text(got.rows[0].get(), "answer"), "42");
}
