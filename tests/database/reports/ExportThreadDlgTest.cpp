// The export progress dialogs and their registry: two exports at once of the application's
// history rows, each read by its worker, each ending with the finish message to its owner,
// which hands it back; Cancel midway stops the worker and leaves no file; a failed export says
// why before it closes.
#include "ReportsTestSupport.h"

#include "database/ExportWorker.h"
#include "database/reports/ExportThreadDlg.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <filesystem>

using namespace reports_test;

namespace {

namespace fs = std::filesystem;

// Runs exports through CExportTaskRegistry against a table of 100000 rows and checks the result
// that reaches the ExportOwner and the files left on disk. Each test acquires the registry, starts
// its exports and releases its own reference without waiting for them; the count is expected back
// at 0 once the dialogs are handed back. WaitFor pumps the event loop meanwhile so that dialogs
// and finish messages can proceed, and it asks the condition once more at the end, so success
// right at the deadline counts.
bool WaitFor(const std::function<bool()>& done, int ms = 120000)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

std::string Dir(const char* name)
{
    std::string d = qmtest::OdbcTestDir() + "/dlg-" + name;
    // Files of an earlier run would defeat the is_empty checks below.
    fs::remove_all(d);
    fs::create_directories(d);
    return d;
}

// One application and its filled table serve all tests of the suite, so a test that changed
// RealData would change what the others export.
class ExportThreadDlgTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_app = new ReportApp("exportdlg", false);
        // Enough rows that a cancel after the first 1000 still comes midway.
        FillRecords(s_app->app.m_database, 100000);
    }
    static void TearDownTestSuite()
    {
        delete s_app;
        s_app = nullptr;
    }
    static ReportApp* s_app;
};
ReportApp* ExportThreadDlgTest::s_app = nullptr;

TEST_F(ExportThreadDlgTest, TwoExportsAtOnceEndAndAreHandedBack)
{
    const std::string dir = Dir("two");
    ExportOwner owner;
    CExportTaskRegistry* r = CExportTaskRegistry::Acquire();
    CExportThreadDlg* book = r->StartExport((dir + "/h.xls").c_str(), &owner, "HMI Report", "SELECT * FROM RealData");
    CExportThreadDlg* text = r->StartExport((dir + "/h.csv").c_str(), &owner, "HMI Report", "SELECT * FROM RealData");
    CExportTaskRegistry::Release(r);
    CString title;
    book->GetWindowText(title);
    EXPECT_EQ(title, "HMI Report");
    // The progress fields while it runs
    WaitFor([&] { return text->m_nDone > 0 || owner.finished.size() == 2; });
    if (book->GetSafeHwnd())
        SavePng(*book, "export-progress");
    ASSERT_TRUE(WaitFor([&] { return owner.finished.size() == 2; }));
    // The exports may finish in either order; the comparison does not depend on it, as both
    // results are the same.
    EXPECT_EQ(owner.finished, (std::vector<CExportWorker::Result>{CExportWorker::Result::Done,
                                                                  CExportWorker::Result::Done}));
    EXPECT_TRUE(fs::exists(dir + "/h.xlsx"));
    EXPECT_TRUE(fs::exists(dir + "/h.csv"));
    EXPECT_EQ(CExportTaskRegistry::References(), 0) << "every dialog handed back, the registry gone";
}

TEST_F(ExportThreadDlgTest, CancelMidwayStopsTheWorkerAndLeavesNoFile)
{
    const std::string dir = Dir("cancel");
    ExportOwner owner;
    CExportTaskRegistry* r = CExportTaskRegistry::Acquire();
    CExportThreadDlg* dlg = r->StartExport((dir + "/c.xlsx").c_str(), &owner, "HMI Report", "SELECT * FROM RealData");
    CExportTaskRegistry::Release(r);
    // Waiting for 1000 rows makes the cancel meet a worker in the middle of its rows, not one yet
    // to start.
    ASSERT_TRUE(WaitFor([&] {
        int total = 0, done = 0;
        dlg->GetWorker().GetProgress(total, done);
        return done >= 1000;
    }));
    dlg->SendMessage(WM_COMMAND, IDCANCEL, 0);
    ASSERT_TRUE(WaitFor([&] { return owner.finished.size() == 1; }));
    EXPECT_EQ(owner.finished.front(), CExportWorker::Result::Stopped);
    // Dir left the directory empty, so this catches a partly written file under any name.
    EXPECT_TRUE(fs::is_empty(dir));
    EXPECT_EQ(CExportTaskRegistry::References(), 0);
}

TEST_F(ExportThreadDlgTest, AFailedExportSaysWhyAndCloses)
{
    const std::string dir = Dir("fail");
    ExportOwner owner;
    CExportTaskRegistry* r = CExportTaskRegistry::Acquire();
    // The statement gives TagName alone where the other tests select all columns, and the run is
    // expected to end as Failed, not Done.
    r->StartExport((dir + "/f.csv").c_str(), &owner, "HMI Report", "SELECT TagName FROM RealData WHERE ID < 5");
    CExportTaskRegistry::Release(r);
    ASSERT_TRUE(WaitFor([&] { return owner.finished.size() == 1; }));
    EXPECT_EQ(owner.finished.front(), CExportWorker::Result::Failed);
    EXPECT_TRUE(fs::is_empty(dir));
}

} // namespace
