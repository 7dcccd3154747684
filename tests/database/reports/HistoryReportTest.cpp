// The History Report dialogs: a query fills the list (190) or the grid (28180) with the six
// columns by name, the grid showing texts as texts; Export runs the query into a workbook that
// is opened, with its folder, through the desktop sink only once it is complete; Print writes
// "History Data Records" as a PDF.
#include "ReportsTestSupport.h"
#include "../../platform/odbc/SheetReadBack.h"

#include "database/reports/HMIHistoryQueryDlg.h"
#include "database/reports/HMIQueryDlg.h"
#include "platform/win/MessageBox.h"
#include "lists/HMIReportPrinter.h"
#include "platform/codepage/CodePage.h"
#include "platform/sys/Shell.h"
#include "platform/win/ModalLoop.h"
#include "shapes/controls/grid/QZExtGridCtrl.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

using namespace reports_test;

namespace {

// Opens the history dialogs on a test database and works them through the same WM_COMMAND messages
// their buttons send. The steps run in onShow while DoModal blocks; what they see goes into locals
// that are checked once the dialog has closed. Message boxes and desktop launches go to recorders,
// so nothing waits for a user and their texts and paths can be compared. The six names here are
// the headings expected in that order, with TagName at index 1 and EventTime at index 2.
const std::vector<CString> kSix = {"ID", "TagName", "EventTime", "UniqueID", "Quality", "CurrentValue"};
TEST(HistoryReport, TwoDigitYears)
{
    // The century turns between 96 and 97: 97 to 99 fall in the 1900s, 0 to 96 in the 2000s.
    const int cases[][2] = {{96, 2096}, {97, 1997}, {0, 2000}, {26, 2026}, {99, 1999}};
    for (const auto& c : cases)
        EXPECT_EQ(CHMIHistoryQueryDlg::FullYear(c[0]), c[1]) << c[0];
}

TEST(HistoryReport, QueryListsTheSixColumnsExportOpensTheFinishedFileAndPrintWritesAPdf)
{
    ReportApp a("history");
    RecordingShellSink shell;
    // The sink is a local of this test, so it must be taken out again before the function returns.
    SetShellSink(&shell);
    const QString out = OutputPath("history-export");
    QDir(out).removeRecursively();
    QDir().mkpath(out);
    const QString printDir = OutputPath("history-print");
    QDir(printDir).removeRecursively();
    setenv("QUILLMARK_PRINT_DIR", printDir.toLocal8Bit().constData(), 1);

    std::vector<CString> boxes;
    // The recorder captures boxes by reference and answers 0 in place of a user's choice.
    SetMessageBoxRecorder([&](const CString& text, const CString&, UINT) {
        boxes.push_back(text);
        return 0;
    });
    Driven<CHMIHistoryQueryDlg> dlg;
    dlg.m_strExportFolder = FromQString(out);
    std::vector<CString> headings, tags;
    CString uniqueData;
    // 99 and the -1 below are values the checks do not accept, so the test fails if onShow does
    // not get as far as setting them.
    size_t launchesWhileRunning = 99;
    int printed = -1;
    dlg.onShow = [&](Driven<CHMIHistoryQueryDlg>& d) {
        QueryNext("a]b");
        d.SendMessage(WM_COMMAND, MAKEWPARAM(2009, BN_CLICKED), 0);
        Settle();
        headings = Headings(d.m_list);
        for (int i = 0; i < d.m_list.GetItemCount(); ++i)
            tags.push_back(d.m_list.GetItemText(i, 1));
        uniqueData.Format("%d", int(d.m_list.GetItemData(0)));
        SavePng(d, "history-report");
        // Export: the query, then the save dialog answered with its default name
        QueryNext("O'Brien");
        d.SendMessage(WM_COMMAND, MAKEWPARAM(2015, BN_CLICKED), 0);
        // Read right after the click, with no events pumped in between, while the export is still
        // to finish.
        launchesWhileRunning = shell.Launches().size();
        QElapsedTimer t;
        t.start();
        // The finished export makes two launches, the folder and then the file. Events must be
        // pumped for its finish to arrive, and the time limit keeps a failed export from hanging
        // the test.
        while (shell.Launches().size() < 2 && t.elapsed() < 60000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        d.SendMessage(WM_COMMAND, MAKEWPARAM(1053, BN_CLICKED), 0);
        printed = d.GetLastPrintResult();
        d.SendMessage(WM_COMMAND, IDOK, 0);
    };
    dlg.DoModal();
    // The hooks and the variable are reset before the first ASSERT, which returns from the test at
    // once and would leave them set for the tests that follow.
    SetMessageBoxRecorder({});
    unsetenv("QUILLMARK_PRINT_DIR");
    SetShellSink(nullptr);
    // Exactly one box is expected, so printing must not have shown one of its own.
    EXPECT_EQ(boxes, std::vector<CString>{"The report was exported to " + FromQString(out) + "/report.xlsx"})
        << "the operator is told where the file is";
    EXPECT_EQ(headings, kSix);
    // All 20 rows carry the tag asked for; the bracket in it must reach the query as plain text.
    EXPECT_EQ(tags, std::vector<CString>(20, "a]b"));
    EXPECT_EQ(uniqueData, "7");
    EXPECT_EQ(launchesWhileRunning, 0u) << "nothing is opened before the export has finished";
    const auto launches = shell.Launches();
    // An ASSERT, because the lines below index both launches.
    ASSERT_EQ(launches.size(), 2u);
    EXPECT_EQ(launches[0].url.toLocalFile(), out);
    EXPECT_EQ(launches[1].url.toLocalFile(), out + "/report.xlsx");
    EXPECT_TRUE(launches[0].program.isEmpty() && launches[1].program.isEmpty()) << "paths, never a command";
    EXPECT_EQ(CExportTaskRegistry::References(), 0);
    EXPECT_EQ(printed, CHMIReportPrinter::Printed);
    EXPECT_TRUE(QFile::exists(QDir(printDir).filePath("Periodical List.pdf")));
    // Turns page 1 into a picture for viewing; the result is not checked.
    QProcess::execute("pdftoppm", {"-png", "-r", "60", "-f", "1", "-l", "1", QDir(printDir).filePath("Periodical List.pdf"),
                                   OutputPath("history-page")});
    if (!qmtest::HaveOpenpyxl())
        GTEST_SKIP() << "python3-openpyxl is not installed";
    const qmtest::Sheet sheet = qmtest::ReadWithOpenpyxl((out + "/report.xlsx").toStdString(), "TestSheet");
    ASSERT_EQ(sheet.size(), 22u); // sheet names, header, 20 rows
    // Index 0 holds the sheet names, so the header is at 1 and the first record at 2.
    EXPECT_EQ(sheet[1], (std::vector<std::string>{"ID", "TagName", "EventTime", "UniqueID", "Quality", "CurrentValue"}));
    EXPECT_EQ(sheet[2][1], "O'Brien");
}

// The dialog opens on the last hour; what an operator sees in each state: the headings always,
// and the rows or the reason there are none
TEST(HistoryReport, OpensOnTheLastHourAndSaysWhyAViewIsEmpty)
{
    enum class Setup { OldRowsOnly, RecentRows, QueryFindsNothing, TableMissing, NoDatabase };
    const struct {
        Setup setup;
        int items;
        // Compared as a prefix, since text such as the driver's own words may follow.
        const char* status; // the status line starts so
        const char* name;
    } kCases[] = {
        {Setup::OldRowsOnly, 0, "No history was recorded in the last hour. Query chooses", "nothing recent"},
        {Setup::RecentRows, 3, "3 records of the last hour.", "recent rows"},
        {Setup::QueryFindsNothing, 0, "No history record of these tags lies in the chosen time range.", "query empty"},
        {Setup::TableMissing, 0, "The history could not be read: ", "query refused"},
        {Setup::NoDatabase, 0, "No project database is connected", "no database"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        // A new application for each case, so a dropped table or a closed database does not reach
        // the next one.
        ReportApp a("opening");
        CODBCDatabase& db = a.app.m_database;
        if (c.setup == Setup::RecentRows) {
            const COleDateTime now = COleDateTime::GetCurrentTime();
            std::vector<odbc::SqlLiteral> values;
            // Four rows go in and three are expected: 50, 20 and 5 minutes lie within the hour, 70
            // does not.
            for (int m : {50, 20, 5, 70}) // minutes ago: the last is outside the hour
                hmidb::RealDataValues({"boiler1", now - COleDateTimeSpan(0, 0, m, 0), 1502, 1.5 * m, 1}, values);
            ASSERT_TRUE(db.InsertRows("RealData", hmidb::RealDataColumns(), values));
        }
        // Done before the dialog opens, so that its opening query is the one refused.
        if (c.setup == Setup::TableMissing)
            ASSERT_TRUE(db.ExecuteSQL("DROP TABLE RealData"));
        if (c.setup == Setup::NoDatabase)
            db.Close();
        Driven<CHMIHistoryQueryDlg> dlg;
        std::vector<CString> headings;
        int items = -1;
        CString status, firstTag;
        dlg.onShow = [&](Driven<CHMIHistoryQueryDlg>& d) {
            // This case alone needs a query; the others look at the state the dialog opens in.
            if (c.setup == Setup::QueryFindsNothing) {
                QueryNext("nobody");
                d.SendMessage(WM_COMMAND, MAKEWPARAM(2009, BN_CLICKED), 0);
                Settle();
            }
            headings = Headings(d.m_list);
            items = d.m_list.GetItemCount();
            status = d.GetStatusText();
            // An empty list has no row 0 to read, and firstTag then stays empty.
            if (items > 0)
                firstTag = d.m_list.GetItemText(0, 1);
            SavePng(d, (std::string("history-open-") + c.name).c_str());
            d.SendMessage(WM_COMMAND, IDOK, 0);
        };
        dlg.DoModal();
        EXPECT_EQ(headings, kSix);
        EXPECT_EQ(items, c.items);
        EXPECT_EQ(status.Left(int(strlen(c.status))), CString(c.status)) << status.GetString();
        // The prefix alone would not show that the reason is passed on to the operator.
        if (c.setup == Setup::TableMissing)
            EXPECT_NE(status.Find("RealData"), -1) << "the driver's words name the table: " << status.GetString();
        if (c.setup == Setup::RecentRows)
            EXPECT_EQ(firstTag, "boiler1");
    }
}

TEST(HistoryReport, GridShowsTextsAsTexts)
{
    ReportApp a("chartset");
    Driven<CHMIChartSetDlg> dlg;
    int rows = 0, cols = 0, openingCols = 0;
    CString tag, time, openingStatus;
    dlg.onShow = [&](Driven<CHMIChartSetDlg>& d) {
        // Taken before the first query, to show that the headings do not depend on having rows.
        openingCols = d.m_pGrid->GetColumnCount(0);
        openingStatus = d.GetStatusText();
        QueryNext("a]b");
        d.SendMessage(WM_COMMAND, MAKEWPARAM(2009, BN_CLICKED), 0);
        Settle();
        rows = d.m_pGrid->GetRowCount();
        cols = d.m_pGrid->GetColumnCount(0);
        // The column comes first, then the row: column 1 is TagName and column 2 EventTime, both
        // of the first record.
        tag = d.m_pGrid->GetCellText(1, 0).strText;
        time = d.m_pGrid->GetCellText(2, 0).strText;
        d.SendMessage(WM_COMMAND, MAKEWPARAM(1053, BN_CLICKED), 0); // prints nothing
        SavePng(d, "history-grid");
        d.SendMessage(WM_COMMAND, IDOK, 0);
    };
    dlg.DoModal();
    EXPECT_EQ(openingCols, 6) << "the headings stand before any query";
    // Find gives 0 when the status begins with this text; the application's own rows date from
    // 2024, so none is recent.
    EXPECT_EQ(openingStatus.Find("No history was recorded in the last hour"), 0) << openingStatus.GetString();
    EXPECT_EQ(rows, 20);
    EXPECT_EQ(cols, 6);
    EXPECT_EQ(tag, "a]b");
    // The time must arrive as readable text with its seconds, not as a number.
    EXPECT_EQ(time, "2024-03-05 10:00:01");
}

} // namespace
