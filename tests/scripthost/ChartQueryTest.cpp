// The composite host's chart fill from a query, against a real SQLite file through unixODBC and
// the private PostgreSQL server: numbers, NULLs, dates and texts become the library chart's
// values and its column texts, the chart's titles stay; a failing or empty query, or a source
// that is not there, leaves the chart as it was and puts no message box in a script's way.
#include "../database/DbTestEnv.h"
#include "../database/PgServer.h"

#include "database/ODBCAccess.h"
#include "korvane/QZDataModel.h"
#include "korvane/QZPChartData.h"
#include "korvane/QZPChartShape.h"
#include "platform/automation/ProgIdRegistry.h"
#include "scripthost/HMIShapeCompHost.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using automation::CallByName;
using automation::Variant;

namespace {

std::vector<CString> g_boxes;
void Capture(const CString& text) { g_boxes.push_back(text); }

// The same rows in either database: a double, a text with a leading number, a date, a yes/no
const char* const kRows[] = {
    "INSERT INTO readings (level, note, day) VALUES (3.14159, '12.5 bar', '2024-03-05')",
    "INSERT INTO readings (level, note, day) VALUES (0.001, 'none', NULL)",
    "INSERT INTO readings (level, note, day) VALUES (NULL, NULL, '2023-12-28')",
};
const char* const kQuery = "SELECT level, note, day FROM readings ORDER BY id";

struct Backend {
    const char* name;
    bool postgres;
};

class ChartQuery : public ::testing::TestWithParam<Backend> {
protected:
    static void SetUpTestSuite()
    {
        qmtest::OdbcTestDir();
        if (qmtest::PgServer::Available()) {
            s_pg = new qmtest::PgServer;
            s_pgError = s_pg->StartWithDataSource("QmChartPg");
        }
    }
    static void TearDownTestSuite()
    {
        delete s_pg;
        s_pg = nullptr;
    }

    void SetUp() override
    {
        if (GetParam().postgres) {
            if (!s_pg)
                GTEST_SKIP() << "PostgreSQL binaries are not installed (" << qmtest::PgServer::kBin << ")";
            ASSERT_TRUE(s_pgError.empty()) << s_pgError;
            dsn = "QmChartPg";
            user = "postgres";
            ASSERT_TRUE(db.Open(dsn.c_str(), user.c_str(), "")) << db.GetErrorMessage().GetString();
            db.ExecuteSQL("DROP TABLE IF EXISTS readings");
            ASSERT_TRUE(db.ExecuteSQL("CREATE TABLE readings (id SERIAL PRIMARY KEY, level DOUBLE PRECISION, "
                                      "note VARCHAR(20), day DATE)"));
        } else {
            static int n = 0;
            dsn = "Chart" + std::to_string(++n);
            const std::string dir = qmtest::OdbcTestDir() + "/" + dsn;
            std::filesystem::create_directories(dir);
            BOOL fresh = FALSE;
            ASSERT_TRUE(db.OpenProjectDatabase(dsn.c_str(), (dir + "/" + dsn + ".mdb").c_str(), fresh));
            ASSERT_TRUE(db.ExecuteSQL("CREATE TABLE readings (id AUTOINCREMENT, level DOUBLE, note VARCHAR(20), "
                                      "day DATE, PRIMARY KEY(id))"));
        }
        for (const char* row : kRows)
            ASSERT_TRUE(db.ExecuteSQL(row)) << row;

        chart = new CQZPChartShape;
        chart->Create(QZPRect(0, 0, 200, 120), "Levels");
        model.InsertShape(chart);
        CQZPChartData before(1, 1);
        before.SetData(0, 0, 42);
        before.SetColText(0, "old");
        before.SetMainTitle("Levels");
        before.SetZAxisTitle("depth");
        chart->UpdateData(&before);
        host = automation::ProgIdRegistry::Global().CreateByClass("CHMIShapeCompHost");
        ASSERT_TRUE(host);
        dynamic_cast<CHMIShapeCompHost*>(host.get())->SetShape(chart, nullptr);
        g_boxes.clear();
        SetDatabaseMessageSink(&Capture);
    }
    void TearDown() override { SetDatabaseMessageSink(nullptr); }

    Variant Fill(const char* source, const char* sql)
    {
        Variant r;
        EXPECT_EQ(CallByName(host.get(), "ExcuteSQLWithChart", DISPATCH_METHOD,
                             {Variant::Str(source), Variant::Str(sql), Variant::Str(user.c_str()), Variant::Str("")}, &r),
                  S_OK);
        return r;
    }
    void ExpectUnchanged()
    {
        const CQZPChartData* d = chart->GetChartData();
        ASSERT_EQ(d->GetColCount(), 1);
        ASSERT_EQ(d->GetRowCount(), 1);
        EXPECT_DOUBLE_EQ(d->GetData(0, 0), 42);
        EXPECT_EQ(d->GetColText(0), "old");
    }

    std::string dsn, user;
    CODBCDatabase db;
    CQZDataModel model;
    CQZPChartShape* chart = nullptr;
    automation::DispatchPtr host;
    static qmtest::PgServer* s_pg;
    static std::string s_pgError;
};
qmtest::PgServer* ChartQuery::s_pg = nullptr;
std::string ChartQuery::s_pgError;

} // namespace

TEST_P(ChartQuery, RowsFillTheChartColumnByColumn)
{
    ASSERT_TRUE(Fill(dsn.c_str(), kQuery).ToBool());
    const CQZPChartData* d = chart->GetChartData();
    ASSERT_EQ(d->GetColCount(), 3);
    ASSERT_EQ(d->GetRowCount(), 3);
    EXPECT_EQ(d->GetColText(0), "level");
    EXPECT_EQ(d->GetColText(1), "note");
    EXPECT_EQ(d->GetColText(2), "day");
    EXPECT_EQ(d->GetRowText(0), "");
    // Numbers at full precision (small values chart as themselves), the leading number of a
    // text, a date as its day of the month, a NULL as 0
    const struct {
        int col, row;
        double value;
    } cells[] = {
        {0, 0, 3.14159}, {0, 1, 0.001}, {0, 2, 0}, {1, 0, 12.5}, {1, 1, 0}, {1, 2, 0}, {2, 0, 5}, {2, 1, 0}, {2, 2, 28},
    };
    for (const auto& c : cells)
        EXPECT_DOUBLE_EQ(d->GetData(c.col, c.row), c.value) << c.col << "," << c.row;
    EXPECT_EQ(d->GetMainTitle(), "Levels");
    EXPECT_EQ(d->GetZAxisTitle(), "depth");
    EXPECT_TRUE(g_boxes.empty());
}

TEST_P(ChartQuery, FailingOrEmptyQueriesLeaveTheChart)
{
    const struct {
        const char* source;
        const char* sql;
    } cases[] = {
        {nullptr, "SELECT nothing FROM nowhere"},
        {nullptr, "SELECT level FROM readings WHERE id < 0"},
        {"NoSuchDataSource", "SELECT level FROM readings"},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(Fill(c.source ? c.source : dsn.c_str(), c.sql).ToBool()) << c.sql;
        ExpectUnchanged();
    }
    // What the data source says goes to the log, never to a box the script waits on
    EXPECT_TRUE(g_boxes.empty()) << g_boxes.front().GetString();
}

INSTANTIATE_TEST_SUITE_P(Databases, ChartQuery, ::testing::Values(Backend{"SQLite", false}, Backend{"PostgreSQL", true}),
                         [](const auto& info) { return std::string(info.param.name); });
