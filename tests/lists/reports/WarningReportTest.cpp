// The warning and events reports: they open on the whole table with the database's column
// names (or the default headings when there is nothing), the query dialog narrows them, and
// Print writes the list as a PDF table whose pages are turned into PNG files and looked at.
#include "../../database/reports/ReportsTestSupport.h"

#include "database/reports/HMIQueryDlg.h"
#include "lists/HMIReportPrinter.h"
#include "lists/reports/HMIWarningReportDlg.h"
#include "platform/win/HeaderCtrl.h"
#include "platform/win/ModalLoop.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

using namespace reports_test;

// Lives at file scope, so it is destroyed only at program exit, after both tests have let go of
// their ReportApp.
qmtest::OdbcTestDirCleanup g_cleanup;

namespace {

// Copies the texts from top to bottom into a plain vector, so a test can still compare them after
// the dialog is gone. An empty list gives an empty vector.
std::vector<CString> Column(CHMIGridList& list, int c)
{
    std::vector<CString> out;
    for (int i = 0; i < list.GetItemCount(); ++i)
        out.push_back(list.GetItemText(i, c));
    return out;
}

// The printed pages as PNG files beside the PDF; their count
int PrintedPages(const QString& dir, const char* name)
{
    const QString pdf = QDir(dir).filePath("Periodical List.pdf");
    // Without a PDF the count is 0, so a print that wrote nothing fails the page check.
    if (!QFile::exists(pdf))
        return 0;
    // The last argument is a prefix: pdftoppm adds a dash, the page number and .png to it, which
    // is the pattern the loop below matches.
    QProcess::execute("pdftoppm", {"-png", "-r", "60", pdf, OutputPath(name)});
    int n = 0;
    for (const QString& f : QDir(QM_TEST_OUTPUT_DIR "/reports").entryList({QString(name) + "-*.png"}))
        n += f.isEmpty() ? 0 : 1;
    return n;
}

TEST(WarningReport, OpensOnTheWholeTableTheQueryNarrowsItAndPrintGivesAPdf)
{
    ReportApp a("warning");
    const QString printDir = OutputPath("warning-print");
    // A PDF left by an earlier run would otherwise make a failed print look good.
    QDir(printDir).removeRecursively();
    setenv("QUILLMARK_PRINT_DIR", printDir.toLocal8Bit().constData(), 1);
    Driven<CHMIWarningReportDlg> dlg;
    std::vector<CString> headings, ids, tags, narrowed;
    int printed = -1;
    // Runs while the dialog is up in DoModal and only collects values; the checks wait until the
    // dialog has closed.
    dlg.onShow = [&](Driven<CHMIWarningReportDlg>& d) {
        headings = Headings(d.m_list);
        ids = Column(d.m_list, 0);
        tags = Column(d.m_list, 1);
        SavePng(d, "warning-report");
        // The query dialog, driven in its own modal loop: group 3, both tags
        QueryNext("Boiler1;O'Brien", 3);
        // SendMessage returns only when the command has been handled, so the answers for the query
        // dialog must be queued by QueryNext beforehand.
        d.SendMessage(WM_COMMAND, MAKEWPARAM(2009, BN_CLICKED), 0);
        Settle();
        narrowed = Column(d.m_list, 1);
        d.SendMessage(WM_COMMAND, MAKEWPARAM(1053, BN_CLICKED), 0);
        printed = d.GetLastPrintResult();
        // Ends the dialog; without it DoModal below would not return.
        d.SendMessage(WM_COMMAND, IDOK, 0);
    };
    dlg.DoModal();
    unsetenv("QUILLMARK_PRINT_DIR");
    EXPECT_EQ(headings, (std::vector<CString>{"ID", "TagName", "TypeID", "EventTime", "Description", "CurrentValue",
                                              "LimitValue", "Confirm", "AlarmGroup", "CurZone", "OperatorName"}));
    EXPECT_EQ(ids, (std::vector<CString>{"1", "2", "3", "4"}));
    // The apostrophe in O'Brien would end a quoted SQL string early, so this tag also tests the
    // quoting.
    EXPECT_EQ(tags, (std::vector<CString>{"Boiler1", "O'Brien", "Boiler1", "O'Brien"}));
    // Both tags were asked for, so it is the group that drops the O'Brien rows 2 and 4.
    EXPECT_EQ(narrowed, (std::vector<CString>{"Boiler1", "Boiler1"}));
    EXPECT_EQ(printed, CHMIReportPrinter::Printed);
    EXPECT_EQ(PrintedPages(printDir, "warning-page"), 1);
}

TEST(EventsReport, EmptyTableShowsTheDefaultHeadingsAndRowsShowTheirTimes)
{
    ReportApp a("events", false);
    {
        // This dialog has its own scope, so it is destroyed before the table is filled.
        Driven<CHMIEventsReportDlg> dlg;
        std::vector<CString> headings;
        CString caption;
        dlg.onShow = [&](Driven<CHMIEventsReportDlg>& d) {
            headings = Headings(d.m_list);
            d.GetWindowText(caption);
            d.SendMessage(WM_COMMAND, IDOK, 0);
        };
        dlg.DoModal();
        EXPECT_EQ(caption, "Events report");
        EXPECT_EQ(headings, (std::vector<CString>{"index", "Name", "Time", "ID", "Description"}));
    }
    // From here the headings come from the table, in another order than the defaults: Name moves
    // from column 1 to 2, and column 1 holds the time.
    FillRecords(a.app.m_database);
    Driven<CHMIEventsReportDlg> dlg;
    std::vector<CString> headings, times, names;
    dlg.onShow = [&](Driven<CHMIEventsReportDlg>& d) {
        headings = Headings(d.m_list);
        times = Column(d.m_list, 1);
        SavePng(d, "events-report");
        QueryNext("O'Brien");
        d.SendMessage(WM_COMMAND, MAKEWPARAM(2009, BN_CLICKED), 0);
        Settle();
        names = Column(d.m_list, 2);
        d.SendMessage(WM_COMMAND, IDOK, 0);
    };
    dlg.DoModal();
    EXPECT_EQ(headings, (std::vector<CString>{"TypeID", "EventTime", "Name", "ID", "Description"}));
    EXPECT_EQ(times.size(), 4u);
    EXPECT_EQ(times.front(), "2024-03-05 09:00:00");
    EXPECT_EQ(names, (std::vector<CString>{"O'Brien", "O'Brien"}));
}

} // namespace
