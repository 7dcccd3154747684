// The database gone, locked, refusing writes or used from several threads: every operation
// reports to its caller, nothing throws, nothing hangs.
#include "DbTestEnv.h"

#include "database/HMIDatabaseSchema.h"
#include "database/ODBCAccess.h"
#include "database/ODBCRecordset.h"
#include "platform/odbc/OdbcInstaller.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

namespace {

// Puts CODBCDatabase into states in which its operations must fail, and checks the return value
// together with the error code and message the object keeps. Code 1 stands for an empty statement,
// 2 for a connection or statement that failed, and 3 for a database that is not open. Each test
// uses a project name of its own, because the name serves both as the data source and as the file,
// and a registered source outlasts the object that made it. The last test leaves errors aside and
// shares one connection between writers, counting queries and a recordset.
const COleDateTime kT(2024, 3, 5, 7, 8, 9);

// Only works out the names and makes the folder: "Args" gives the source Args and the file
// Args/Args.mdb in the test folder. Opening is left to the test, since some need the file broken
// or the source taken before that.
struct Project {
    std::string dsn, file;
    explicit Project(const char* name)
    {
        std::string dir = qmtest::OdbcTestDir() + "/" + name;
        std::filesystem::create_directories(dir);
        dsn = name;
        file = dir + "/" + name + ".mdb";
    }
};

TEST(DatabaseFailures, ClosedDatabaseRefusesEveryOperation)
{
    CODBCDatabase db;
    EXPECT_FALSE(db.IsConnected());
    EXPECT_FALSE(db.ExecuteSQL("DELETE FROM Events"));
    EXPECT_EQ(db.GetErrorCode(), 3);
    EXPECT_EQ(db.GetErrorMessage(), "Database Not Opened!");
    // A failed query answers 0, just as an empty table does, so the count alone does not tell the
    // two apart.
    EXPECT_EQ(db.ExecuteQuery("SELECT * FROM Events"), 0);
    EXPECT_FALSE(db.BeginTrans());
    EXPECT_EQ(db.GetErrorCode(), 3);
    EXPECT_FALSE(db.OpenRecordset("a", "SELECT 1", ""));
    EXPECT_EQ(db.GetErrorCode(), 3);
}

TEST(DatabaseFailures, ArgumentsAndStatementErrorsAreReported)
{
    Project p("Args");
    CODBCDatabase db;
    BOOL fresh = FALSE;
    ASSERT_TRUE(db.OpenProjectDatabase(p.dsn.c_str(), p.file.c_str(), fresh));
    // The empty text has a code and message of its own. The missing table and the NULL name share
    // code 2 and one general message, so a caller cannot tell those two apart by these.
    struct {
        const char* sql;
        int code;
        const char* message;
    } cases[] = {
        {"", 1, "sSQL not valid!"},
        {"INSERT INTO NoSuchTable VALUES(1)", 2, "Error encountered when trying to execute SQL statement!"},
        {"INSERT INTO Events (Name, EventTime, TypeID) VALUES(NULL, '2024-01-01 00:00:00', 1)", 2,
         "Error encountered when trying to execute SQL statement!"},
    };
    for (auto& c : cases) {
        EXPECT_FALSE(db.ExecuteSQL(c.sql)) << c.sql;
        EXPECT_EQ(db.GetErrorCode(), c.code) << c.sql;
        EXPECT_EQ(db.GetErrorMessage(), c.message) << c.sql;
    }
    EXPECT_FALSE(db.ConfigDataSource(3, odbc::kAccessDriverName, "DSN=x"));
    EXPECT_EQ(db.GetErrorMessage(), "Argument Invalid!");
    EXPECT_FALSE(db.ConfigDataSource(0, "", "DSN=x"));
    EXPECT_EQ(db.GetErrorMessage(), "Argument Invalid!");
    EXPECT_FALSE(db.CreateAccessDatabase("", FALSE, "", FALSE, "", FALSE, FALSE));
    EXPECT_EQ(db.GetErrorMessage(), "No filename specified, or blank DSN.");
    EXPECT_FALSE(db.AddAccessDataSource(0, "", p.file.c_str(), FALSE, "", FALSE, FALSE));
    EXPECT_EQ(db.GetErrorMessage(), "Argument Invalid!");
    // Unlike the calls above, this one has valid arguments in form and fails only because no such
    // driver is installed, hence the different message.
    EXPECT_FALSE(db.ConfigDataSource(0, "No Such Driver", "DSN=x"));
    EXPECT_EQ(db.GetErrorMessage(), "SQLConfigDataSource failed!  Check arguments and driver specifications...");
}

TEST(DatabaseFailures, FailedStatementInsideTransactionRollsBack)
{
    Project p("Trans");
    CODBCDatabase db;
    BOOL fresh = FALSE;
    ASSERT_TRUE(db.OpenProjectDatabase(p.dsn.c_str(), p.file.c_str(), fresh));
    ASSERT_TRUE(db.BeginTrans());
    // The refused second call leaves the first transaction open; the insert that follows still
    // belongs to it.
    EXPECT_FALSE(db.BeginTrans());
    EXPECT_EQ(db.GetErrorMessage(), "You are already in a transaction!");
    ASSERT_TRUE(db.ExecuteSQL(hmidb::EventInsert("a", kT, 1, "")));
    // The failing statement ends the whole transaction, not just itself. Row "a" goes with it, so
    // the query finds nothing and CommitTrans has no transaction left to commit.
    EXPECT_FALSE(db.ExecuteSQL("INSERT INTO Nowhere VALUES(1)"));
    EXPECT_EQ(db.GetErrorCode(), 2);
    EXPECT_EQ(db.GetErrorMessage(), "Rollback succeeded when SQL error encountered!");
    EXPECT_EQ(db.ExecuteQuery("SELECT * FROM Events"), 0);
    EXPECT_FALSE(db.CommitTrans());
    EXPECT_EQ(db.GetErrorMessage(), "Not in a transaction or database does not support transactions!");
    // The object must be usable again after the rollback. The count of 1 at the end is row "b"
    // alone.
    ASSERT_TRUE(db.BeginTrans());
    ASSERT_TRUE(db.ExecuteSQL(hmidb::EventInsert("b", kT, 1, "")));
    ASSERT_TRUE(db.CommitTrans());
    EXPECT_EQ(db.ExecuteQuery("SELECT * FROM Events"), 1);
}

TEST(DatabaseFailures, LockedFileFailsInBoundedTime)
{
    Project p("Locked");
    // Kept short so that the two blocked operations below fit well inside the 3 s limit; a single
    // wait of 3000 ms would already use it up.
    odbc::SetSqliteBusyTimeout(200);
    CODBCDatabase db;
    BOOL fresh = FALSE;
    ASSERT_TRUE(db.OpenProjectDatabase(p.dsn.c_str(), p.file.c_str(), fresh));
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(p.file.c_str(), &other), SQLITE_OK);
    // EXCLUSIVE takes the lock at once, whereas a plain BEGIN would lock nothing until its first
    // statement.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);

    auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(db.ExecuteSQL(hmidb::EventInsert("a", kT, 1, "")));
    EXPECT_EQ(db.GetErrorCode(), 2);
    EXPECT_EQ(db.ExecuteQuery("SELECT * FROM Events"), 0);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));

    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // The same insert on the same connection now succeeds, so a failure caused by a lock does not
    // cost the connection.
    EXPECT_TRUE(db.ExecuteSQL(hmidb::EventInsert("a", kT, 1, "")));
    // The timeout is not tied to one database object, so it is set back for the tests that run
    // after this one.
    odbc::SetSqliteBusyTimeout(3000);
}

TEST(DatabaseFailures, ReadOnlySourceRefusesWrites)
{
    Project p("ReadOnly");
    {
        // Writes one row through an ordinary connection and closes it at the end of the block. The
        // read-only connection below has to find that row and no other.
        CODBCDatabase db;
        BOOL fresh = FALSE;
        ASSERT_TRUE(db.OpenProjectDatabase(p.dsn.c_str(), p.file.c_str(), fresh));
        ASSERT_TRUE(db.ExecuteSQL(hmidb::EventInsert("before", kT, 1, "")));
    }
    CODBCDatabase db;
    ASSERT_TRUE(db.ConfigDataSource(2, odbc::kAccessDriverName, ("DSN=" + p.dsn).c_str()));
    ASSERT_TRUE(db.AddAccessDataSource(0, p.dsn.c_str(), p.file.c_str(), TRUE, "", TRUE, FALSE))
        << db.GetErrorMessage().GetString();
    // Open is not called in this block: with the arguments given, AddAccessDataSource itself has
    // to leave the database connected.
    ASSERT_TRUE(db.IsConnected());
    EXPECT_FALSE(db.ExecuteSQL(hmidb::EventInsert("a", kT, 1, "")));
    EXPECT_EQ(db.GetErrorCode(), 2);
    EXPECT_EQ(db.ExecuteQuery("SELECT * FROM Events"), 1); // reading still works
}

TEST(DatabaseFailures, MissingOrBrokenDatabase)
{
    CODBCDatabase db;
    // a source whose file cannot be made
    ASSERT_TRUE(db.AddAccessDataSource(0, "Gone", "/nonexistent/dir/gone.mdb", FALSE, "", FALSE, FALSE));
    // Registering the source above succeeds although its folder does not exist; the failure shows
    // only when the source is opened.
    EXPECT_FALSE(db.Open("Gone"));
    EXPECT_EQ(db.GetErrorCode(), 2);
    // Only the fixed 17 characters at the start are compared, as the text after them depends on
    // the failure.
    EXPECT_EQ(db.GetErrorMessage().Left(17), "Connect Failed!  ");
    EXPECT_FALSE(db.IsConnected());
    // no such source
    EXPECT_FALSE(db.Open("NeverRegistered"));
    EXPECT_EQ(db.GetErrorMessage().Left(17), "Connect Failed!  ");

    // a file that is not a database
    Project p("Broken");
    {
        // 4096 equal bytes make a file that exists and is not empty, but lacks the header SQLite
        // looks for.
        std::ofstream f(p.file, std::ios::binary);
        f << std::string(4096, '\x5a');
    }
    // Starts as TRUE so that the FALSE expected below must have been written by the call: a file
    // that was already there is not a fresh one. The call's own result is not checked; what counts
    // is that the write and the query after it fail.
    BOOL fresh = TRUE;
    db.OpenProjectDatabase(p.dsn.c_str(), p.file.c_str(), fresh);
    EXPECT_FALSE(fresh);
    EXPECT_FALSE(db.ExecuteSQL(hmidb::EventInsert("a", kT, 1, "")));
    EXPECT_EQ(db.ExecuteQuery("SELECT * FROM Events"), 0);

    // a project name of four characters or fewer gives an empty source name
    CODBCDatabase empty;
    EXPECT_FALSE(empty.OpenProjectDatabase("", (qmtest::OdbcTestDir() + "/x.mdb").c_str(), fresh));
    EXPECT_FALSE(empty.IsConnected());
}

TEST(DatabaseFailures, SourceOfThatNameBelongingElsewhereIsLeftAlone)
{
    Project mine("Shared"), theirs("SharedOther");
    {
        // Registers the source Shared for the other project's file and puts a row there, then
        // closes before the second project opens under the same name.
        CODBCDatabase other;
        BOOL fresh = FALSE;
        ASSERT_TRUE(other.OpenProjectDatabase("Shared", theirs.file.c_str(), fresh));
        ASSERT_TRUE(other.ExecuteSQL(hmidb::EventInsert("theirs", kT, 1, "")));
    }
    CODBCDatabase db;
    BOOL fresh = FALSE;
    ASSERT_TRUE(db.OpenProjectDatabase("Shared", mine.file.c_str(), fresh));
    EXPECT_TRUE(fresh);
    // The registered source still points to the other file, yet the query below sees no rows. The
    // second project therefore reached its own file without going through that source and without
    // changing it.
    EXPECT_EQ(odbc::DataSourceAttributes("Shared")["Database"], theirs.file);
    EXPECT_EQ(db.ExecuteQuery("SELECT * FROM Events"), 0); // ours, not theirs
    ASSERT_TRUE(db.ExecuteSQL(hmidb::EventInsert("mine", kT, 1, "")));
    EXPECT_TRUE(std::filesystem::exists(mine.file));
}

TEST(DatabaseFailures, PasswordCannotAddConnectAttributes)
{
    Project p("Inject");
    CODBCDatabase db;
    BOOL fresh = FALSE;
    ASSERT_TRUE(db.OpenProjectDatabase(p.dsn.c_str(), p.file.c_str(), fresh));
    db.Close();
    std::string evil = qmtest::OdbcTestDir() + "/evil.db";
    // The semicolon would end the password and start a second Database entry if the text were
    // pasted in as it is; the closing brace tries the same against a value set in braces. The user
    // name carries such an entry too.
    std::string pwd = "x;Database=" + evil + ";}";
    // The result is ignored because both a refusal and a connection are acceptable. SQLite makes a
    // missing file when it opens one for writing, so the absence of evil.db shows that the entry
    // had no effect.
    db.Open(p.dsn.c_str(), "user;Database=" + CString(evil.c_str()), pwd.c_str());
    EXPECT_FALSE(std::filesystem::exists(evil));
    if (db.IsConnected()) {
        EXPECT_EQ(db.ExecuteQuery("SELECT * FROM Events"), 0);
        EXPECT_EQ(db.GetDatabase()->GetConnect().Find("PWD"), -1); // the kept connect text has no password
    }
}

TEST(DatabaseConcurrency, ThreadsWritingAndReadingAreSerialised)
{
    Project p("Threads");
    CODBCDatabase db;
    BOOL fresh = FALSE;
    ASSERT_TRUE(db.OpenProjectDatabase(p.dsn.c_str(), p.file.c_str(), fresh));
    constexpr int kThreads = 4, kRows = 40;
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < kRows; ++i) {
                CString name;
                name.Format("tag%d", t);
                // Writers take no lock themselves and rely on the object to serialise its calls.
                // Names start with "tag" and values are never negative, which is what the
                // recordset thread checks in each row it meets.
                if (!db.ExecuteSQL(hmidb::RealDataInsert(name, kT, i, i * 0.25)))
                    ++failures;
                if (i % 10 == 0) {
                    auto g = db.Lock(); // the rows belong to the caller while it holds the lock
                    int n = db.ExecuteQuery("SELECT COUNT(*) AS N FROM RealData");
                    if (n != 1 || !db.GetRow(0) || !db.GetRow(0)->Lookup("N"))
                        ++failures;
                }
            }
        });
    // the history recordset of the user-interface thread on the same connection
    threads.emplace_back([&] {
        CODBCRecordset rs(db.GetDatabase());
        for (int i = 0; i < 20; ++i) {
            try {
                rs.Open("SELECT * FROM RealData ORDER BY ID");
                // The number of rows seen depends on timing and is not checked, only that each row
                // is whole.
                for (int row = 0; !rs.IsEOF(); rs.MoveNext(), ++row)
                    if (rs.GetDouble("CurrentValue") < 0 || rs.GetString("TagName").Left(3) != "tag")
                        ++failures;
                rs.Close();
            } catch (const std::exception&) {
                // An exception that left the thread's function would end the whole process, so it
                // is caught here and counted.
                ++failures;
            }
        }
    });
    for (auto& th : threads)
        th.join();
    EXPECT_EQ(failures.load(), 0);
    ASSERT_EQ(db.ExecuteQuery("SELECT COUNT(*) AS N FROM RealData"), 1);
    CString n;
    // Compared as text, so the numeric type the driver gives a count does not matter. 160 is 4
    // writers times 40 rows, so no insert was lost or doubled.
    CODBCDatabase::DBVariantToString(*db.GetRow(0)->Lookup("N"), n);
    EXPECT_EQ(n, "160");
}

} // namespace
