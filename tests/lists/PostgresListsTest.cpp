// The alarm table and the event list on a real PostgreSQL server through its ODBC driver: the
// server folds the column names, the lists show the same headings and rows as on SQLite.
#include "../database/PgServer.h"
#include "AlarmSupport.h"

#include "database/HMIDatabaseSchema.h"
#include "shapes/controls/HMIGridList.h"
#include "shapes/controls/MyListCtrlShape.h"

#include <gtest/gtest.h>

using namespace lists_test;

// Starts a PostgreSQL server, fills fresh tables through the application's database, then puts an
// alarm list and an event list on a screen and compares what they show with the inserted rows. The
// lists fill through the database reader, so each shape is followed by a wait before its contents
// are read. Without the server's binaries the test is skipped.
TEST(PostgresLists, FoldedNamesGiveTheSameHeadingsAndRows)
{
    qmtest::OdbcTestDir();
    if (!qmtest::PgServer::Available())
        GTEST_SKIP() << "PostgreSQL binaries are not installed (" << qmtest::PgServer::kBin << ")";
    // Declared before the application and the screen, so it is destroyed after them.
    qmtest::PgServer server;
    const std::string error = server.StartWithDataSource("QmPgLists");
    ASSERT_TRUE(error.empty()) << error;
    AlarmApp a("pglists");
    ASSERT_TRUE(a.app.m_database.Open("QmPgLists", "postgres", "")) << a.app.m_database.GetErrorMessage().GetString();
    // IF EXISTS lets an absent table pass; the results are not checked here, unlike those of the
    // creates below.
    for (const char* t : {"Alarm", "RealData", "Events"})
        a.app.m_database.ExecuteSQL((CString("DROP TABLE IF EXISTS ") + t).GetString());
    for (const char* create : hmidb::kCreateStatements)
        ASSERT_TRUE(a.app.m_database.ExecuteSQL(create)) << create;
    const COleDateTime t(2026, 12, 1, 8, 0, 0);
    ASSERT_TRUE(a.app.m_database.ExecuteSQL(hmidb::AlarmInsert("boiler1", t, 1501, 91, 80, "hot", false, 1, 2, "op")));
    ASSERT_TRUE(a.app.m_database.ExecuteSQL(hmidb::EventInsert("ev", t, 103, "trip")));
    ASSERT_TRUE(a.app.m_database.ExecuteSQL(hmidb::EventInsert("ev", t, 100, "")));

    AlarmScreen s;
    CHMIAlarmListShape* alarms = s.Add(QZPRect(0, 0, 600, 200));
    ASSERT_TRUE(qmtest::WaitForDatabaseReads(a.app.m_databaseReader));
    std::vector<CString> headings;
    for (int c = 0; c < alarms->GetList()->GetColumnCount(); ++c)
        headings.push_back(alarms->GetList()->GetColumnHeading(c));
    // PostgreSQL folds unquoted names to lower case, so a heading taken straight from the server
    // would read "tagname" and fail here.
    EXPECT_EQ(headings, (std::vector<CString>{"ID", "TagName", "TypeID", "EventTime", "Description", "CurrentValue",
                                              "LimitValue", "Confirm", "AlarmGroup", "CurZone", "OperatorName"}));

    auto* events = new CMyListCtrlShape;
    events->Create(QZPRect(0, 210, 600, 400), "");
    s.model.InsertShape(events);
    ASSERT_TRUE(qmtest::WaitForDatabaseReads(a.app.m_databaseReader));
    CHMIGridList& list = *events->GetList();
    ASSERT_EQ(list.GetColumnCount(), 5);
    // Two events were inserted, 103 with "trip" and 100 with an empty description; only the first
    // becomes a row.
    ASSERT_EQ(list.GetItemCount(), 1) << "the event without a description is passed over";
    EXPECT_EQ(list.GetItemText(0, 1), "ev");
    EXPECT_EQ(list.GetItemText(0, 2), "103");
    EXPECT_EQ(list.GetItemText(0, 4), "trip");
    // The row's data carries the same number that column 2 shows as text.
    EXPECT_EQ(list.GetItemData(0), 103u);
    a.app.m_database.Close();
}
