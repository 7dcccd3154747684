// The query dialog: its statement for a table of cases matches the expected text and runs on
// SQLite and on the private PostgreSQL server with the rows expected; the real dialog driven
// through its controls; names with quotes and brackets stay inside their literals.
#include "ReportsTestSupport.h"
#include "../PgServer.h"

#include "database/reports/HMIQueryDlg.h"
#include "platform/win/ModalLoop.h"

#include <gtest/gtest.h>

using namespace reports_test;

qmtest::OdbcTestDirCleanup g_cleanup;

namespace {

struct SqlCase {
    const char* table;
    // -1 asks for no group; any other value adds an AlarmGroup condition, but only where both
    // flags below are FALSE.
    int group;
    // Either flag drops the group condition, as the rows with group 3 and no AlarmGroup show;
    // events also changes the name column from TagName to Name.
    BOOL history, events;
    // Names are split at semicolons, trimmed, and dropped when empty. A semicolon alone selects
    // the bracketed OR form, so "a]b;" gives ((TagName = 'a]b')) with one name; blanks alone give
    // no name condition.
    const char* tags;
    const char* where; // between the time range and ORDER BY
    // Of four alarms, two are Boiler1 in group 3 and two O'Brien in group 5, so both names with
    // group 3 find 2. The 40 history rows alternate between two names, 20 each.
    int rows; // found among FillRecords' rows
};

const SqlCase kCases[] = {
    {"Alarm", -1, FALSE, FALSE, "Boiler1", " AND TagName = 'Boiler1'", 2},
    {"Alarm", -1, FALSE, FALSE, "Boiler1;O'Brien", " AND ((TagName = 'Boiler1') OR (TagName = 'O''Brien'))", 4},
    {"Alarm", -1, FALSE, FALSE, " Boiler1; ;O'Brien; ", " AND ((TagName = 'Boiler1') OR (TagName = 'O''Brien'))", 4},
    {"Alarm", 3, FALSE, FALSE, "Boiler1;O'Brien", " AND AlarmGroup = 3 AND ((TagName = 'Boiler1') OR (TagName = 'O''Brien'))", 2},
    {"Alarm", 5, FALSE, FALSE, "   ", " AND AlarmGroup = 5", 2},
    {"Events", 3, FALSE, TRUE, "O'Brien", " AND Name = 'O''Brien'", 2}, // Events name their source in Name
    {"RealData", 3, TRUE, FALSE, "a]b", " AND TagName = 'a]b'", 20},
    {"RealData", -1, TRUE, FALSE, "a]b;", " AND ((TagName = 'a]b'))", 20},
    {"RealData", -1, TRUE, FALSE, "x' OR '1'='1", " AND TagName = 'x'' OR ''1''=''1'", 0},
};

// The range is written out as text, not computed, so a change in date formatting shows up too.
// Both ends are inclusive, and the filled rows, from 08:00 to 10:00:39, all fall inside it.
CString Expected(const SqlCase& c)
{
    return CString("SELECT * FROM ") + c.table +
           " WHERE EventTime >= #2024-03-05 00:00:00# AND EventTime <= #2024-03-06 00:00:00#" + c.where +
           " ORDER BY EventTime;";
}

void RunCases(CODBCDatabase& db, const char* where)
{
    for (const SqlCase& c : kCases) {
        const CString sql = CHMIQueryDlg::ComposeSQL(c.table, kDay, kDay + COleDateTimeSpan(1, 0, 0, 0), c.group,
                                                     c.history, c.events, c.tags);
        EXPECT_EQ(sql, Expected(c)) << c.tags;
        // A failed case does not stop the loop. The message is built only after the query has
        // failed the comparison, so the driver error belongs to that query.
        EXPECT_EQ(db.ExecuteQuery(sql), c.rows) << where << ": " << sql.GetString() << " " << db.GetDriverError().GetString();
    }
}

TEST(QueryDlg, StatementsOfTheTableOfCasesRunOnSqlite)
{
    ReportApp a("query-sqlite");
    RunCases(a.app.m_database, "SQLite");
}

TEST(QueryDlg, StatementsOfTheTableOfCasesRunOnPostgres)
{
    if (!qmtest::PgServer::Available())
        GTEST_SKIP() << "PostgreSQL binaries are not installed";
    qmtest::PgServer server;
    const std::string error = server.StartWithDataSource("QmPgQuery");
    ASSERT_TRUE(error.empty()) << error;
    // Declared after the server, so the connection object is destroyed before the server is.
    CODBCDatabase db;
    ASSERT_TRUE(db.Open("QmPgQuery", "postgres", ""));
    for (const char* create : hmidb::kCreateStatements)
        ASSERT_TRUE(db.ExecuteSQL(create)) << create;
    FillRecords(db);
    RunCases(db, "PostgreSQL");
}

TEST(QueryDlg, DrivenThroughItsControls)
{
    // No rows are filled in: this test checks the composed statement and never runs it.
    ReportApp a("query-dlg", false);
    Driven<CHMIQueryDlg> dlg;
    dlg.m_strTable = "RealData";
    dlg.m_bHistory = TRUE;
    // The controls can be read only while the dialog is up, inside DoModal, so the callback copies
    // what it sees into these locals for the checks afterwards.
    std::vector<CString> tags;
    bool groupHidden = false, stayedOpen = false;
    dlg.onShow = [&](Driven<CHMIQueryDlg>& d) {
        for (int i = 0; i < d.m_comboTag.GetCount(); ++i) {
            CString t;
            d.m_comboTag.GetLBText(i, t);
            tags.push_back(t);
        }
        groupHidden = !d.m_comboGroup.IsWindowVisible() && !d.GetDlgItem(2026)->IsWindowVisible();
        // 2018 and 2019 are the start's date and time, 2020 and 2021 the end's. Both dates are the
        // same day here, so the times alone must make the range 06:00 to 23:30.
        static_cast<CDateTimeCtrl*>(d.GetDlgItem(2018))->SetTime(kDay);
        static_cast<CDateTimeCtrl*>(d.GetDlgItem(2020))->SetTime(kDay);
        static_cast<CDateTimeCtrl*>(d.GetDlgItem(2021))->SetTime(COleDateTime(2024, 3, 5, 23, 30, 0));
        static_cast<CDateTimeCtrl*>(d.GetDlgItem(2019))->SetTime(COleDateTime(2024, 3, 5, 6, 0, 0));
        SavePng(d, "query-dialog");
        d.SendMessage(WM_COMMAND, IDOK, 0); // no tag: told so, and the dialog stays
        stayedOpen = d.IsWindowVisible() != FALSE;
        // The typed text is trimmed but keeps its capitals, although the list offers the name in
        // lower case.
        d.m_comboTag.TypeText(" O'Brien ");
        d.SendMessage(WM_COMMAND, IDOK, 0);
    };
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(tags, (std::vector<CString>{"a]b", "boiler1", "o'brien"})) << "sorted, the hidden variable left out";
    EXPECT_TRUE(groupHidden);
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(dlg.m_strTagName, "O'Brien");
    EXPECT_EQ(dlg.m_strSQL, "SELECT * FROM RealData WHERE EventTime >= #2024-03-05 06:00:00# AND EventTime <= "
                            "#2024-03-05 23:30:00# AND TagName = 'O''Brien' ORDER BY EventTime;");
}

} // namespace
