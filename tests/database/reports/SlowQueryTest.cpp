// The screens go on while a report waits ten seconds for its database: a History Report query
// and an export, each against the private PostgreSQL server's pg_sleep and against a SQLite
// file that another connection holds locked. A window timer of 100 ms (as a page timer is)
// keeps its period meanwhile; the dialog's Close and the export dialog's Cancel end the wait
// without waiting themselves, the server stops the statement, and no file is left; a lock that
// goes lets the rows come.
#include "ReportsTestSupport.h"
#include "../PgServer.h"
#include "../SqliteLock.h"

#include "database/ExportWorker.h"
#include "database/reports/ExportThreadDlg.h"
#include "database/reports/HMIHistoryQueryDlg.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <filesystem>

using namespace reports_test;

namespace {

namespace fs = std::filesystem;

// A window timer as a page timer runs: it counts its ticks and the longest gap between two
class PageTimer : public CWnd {
public:
    PageTimer()
    {
        CreateEx(0, nullptr, "page", WS_OVERLAPPEDWINDOW, CRect(0, 0, 100, 100), nullptr, 0);
        SetTimer(1123, 100, nullptr);
        m_clock.start();
    }
    ~PageTimer() override { DestroyWindow(); }
    void OnTimer(UINT_PTR) override
    {
        const qint64 now = m_clock.elapsed();
        if (m_ticks++ > 0)
            m_longest = std::max(m_longest, now - m_last);
        m_last = now;
    }
    // From now on
    void Restart()
    {
        m_ticks = 0;
        m_longest = 0;
    }
    int Ticks() const { return m_ticks; }
    qint64 LongestGap() const { return m_longest; }

private:
    QElapsedTimer m_clock;
    int m_ticks = 0;
    qint64 m_last = 0, m_longest = 0;
};

void RunFor(int ms, const std::function<bool()>& until = {})
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms && !(until && until()))
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

using FileLock = qmtest::SqliteLock;

enum class Slow { ServerSleeps, FileLocked };

struct Case {
    const char* name;
    Slow slow;
};
const Case kCases[] = {{"PostgreSQL pg_sleep(10)", Slow::ServerSleeps}, {"SQLite file locked", Slow::FileLocked}};

class SlowQuery : public ::testing::TestWithParam<Case> {
protected:
    static void SetUpTestSuite()
    {
        qmtest::OdbcTestDir();
        if (!qmtest::PgServer::Available())
            return;
        s_server = new qmtest::PgServer;
        s_error = s_server->StartWithDataSource("QmPgSlow");
    }
    static void TearDownTestSuite()
    {
        delete s_server;
        s_server = nullptr;
    }
    void SetUp() override
    {
        if (GetParam().slow == Slow::ServerSleeps) {
            if (!s_server)
                GTEST_SKIP() << "PostgreSQL binaries are not installed";
            ASSERT_TRUE(s_error.empty()) << s_error;
            // The station's records on the server, from a clean start
            CODBCDatabase db;
            ASSERT_TRUE(db.Open("QmPgSlow", "postgres", "")) << db.GetErrorMessage().GetString();
            for (const char* t : {"Alarm", "RealData", "Events"})
                db.ExecuteSQL((CString("DROP TABLE IF EXISTS ") + t).GetString());
            setenv("QUILLMARK_DATABASE_CONNECTION", "DSN=QmPgSlow;UID=postgres;", 1);
        }
        app = std::make_unique<ReportApp>("slow");
        unsetenv("QUILLMARK_DATABASE_CONNECTION");
    }
    // The statement that takes ten seconds, and what makes it so
    CString SlowSql()
    {
        if (GetParam().slow == Slow::ServerSleeps)
            return "SELECT r.* FROM RealData r CROSS JOIN pg_sleep(10)";
        lock = std::make_unique<FileLock>(app->databaseFile);
        return "SELECT * FROM RealData";
    }
    std::unique_ptr<ReportApp> app;
    std::unique_ptr<FileLock> lock;
    static qmtest::PgServer* s_server;
    static std::string s_error;
};
qmtest::PgServer* SlowQuery::s_server = nullptr;
std::string SlowQuery::s_error;

} // namespace

TEST_P(SlowQuery, AHistoryReportWaitsWithoutHoldingUpTheScreensAndCloseEndsTheWait)
{
    PageTimer page;
    Driven<CHMIHistoryQueryDlg> dlg;
    CString reading, afterLock;
    QElapsedTimer closed;
    dlg.onShow = [&](Driven<CHMIHistoryQueryDlg>& d) {
        d.FillFromQuery(SlowSql());
        page.Restart();
        RunFor(3000);
        reading = d.GetStatusText();
        if (lock) {
            // The lock goes: the rows come
            lock->Release();
            RunFor(20000, [&] { return !d.IsReading(); });
            afterLock = d.GetStatusText();
        }
        closed.start();
        d.SendMessage(WM_COMMAND, IDOK, 0);
    };
    dlg.DoModal();
    EXPECT_LT(closed.elapsed(), 500) << "closing never waits for the database";
    EXPECT_GE(page.Ticks(), 15) << "the page timer ran about every 100 ms";
    EXPECT_LT(page.LongestGap(), 1000) << "no tick waited for the database";
    EXPECT_EQ(reading, "Reading the history records...");
    if (GetParam().slow == Slow::FileLocked) {
        EXPECT_EQ(afterLock, "40 records match the query.");
    } else {
        // Cancelled through the driver: the server stops the sleep, long before its ten seconds
        ASSERT_TRUE(qmtest::WaitForDatabaseReads(app->app.m_databaseReader, std::chrono::milliseconds(6000)));
    }
}

TEST_P(SlowQuery, AnExportWaitsWithoutHoldingUpTheScreensAndCancelStopsIt)
{
    const std::string dir = qmtest::OdbcTestDir() + "/slow-export-" + std::to_string(int(GetParam().slow));
    fs::remove_all(dir);
    fs::create_directories(dir);
    PageTimer page;
    ExportOwner owner;
    CExportTaskRegistry* r = CExportTaskRegistry::Acquire();
    CExportThreadDlg* dlg = r->StartExport((dir + "/slow.xlsx").c_str(), &owner, "HMI Report", SlowSql());
    CExportTaskRegistry::Release(r);
    page.Restart();
    RunFor(3000);
    EXPECT_GE(page.Ticks(), 15);
    EXPECT_LT(page.LongestGap(), 1000);
    EXPECT_TRUE(dlg->GetWorker().IsReading());
    EXPECT_EQ(dlg->m_strTotal, "reading") << "the count is not known before the records are read";
    SavePng(*dlg, "export-reading");

    QElapsedTimer cancelled;
    cancelled.start();
    dlg->SendMessage(WM_COMMAND, IDCANCEL, 0);
    EXPECT_LT(cancelled.elapsed(), 500) << "Cancel never waits for the worker";
    RunFor(2000, [&] { return !owner.finished.empty(); });
    ASSERT_EQ(owner.finished.size(), 1u) << "the owner hears of it at once";
    EXPECT_NE(owner.finished.front(), CExportWorker::Result::Done);
    EXPECT_EQ(CExportWorker::StopAll(std::chrono::milliseconds(6000)), 0)
        << "the cancelled read lets the worker end, the lock or the sleep notwithstanding";
    EXPECT_TRUE(fs::is_empty(dir));
    EXPECT_EQ(CExportTaskRegistry::References(), 0);
}

INSTANTIATE_TEST_SUITE_P(Databases, SlowQuery, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return info.param.slow == Slow::ServerSleeps ? "PostgreSQL" : "SQLite"; });
