// The grid host driven by real JScript and VBScript on a real run-time view whose screen holds
// the player's grid (its window made by the running canvas) and the new grid: one table of
// scripts, each in both languages, ending in the same grids and variables; the new grid filled
// from a query on the application's database, a real SQLite file through unixODBC and the
// private PostgreSQL server, with NULLs, doubles and dates; the record list filled from the
// same rows through its host.
#include "../database/DbTestEnv.h"
#include "../database/PgServer.h"

#include "charts/HMIListCtrlShape.h"
#include "charts/HMIRecordListCtrl.h"
#include "korvane/QZPChartData.h"
#include "korvane/QZPNewGridShape.h"
#include "shapes/controls/ExtGridWndShape.h"
#include "shapes/controls/grid/QZExtGridCtrl.h"

#include "../screens/scripts/ScreenScriptFixture.h"

#include <QImage>
#include <QWidget>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

namespace {

void BuildScreen(CExtDataModel& m)
{
    auto* p = new CExtGridWndShape;
    p->Create(QZPRect(5, 5, 150, 120), "Grid");
    p->SetKeyId1("pgrid");
    m.InsertShape(p);
    auto* n = new CQZPNewGridShape;
    n->Create(QZPRect(155, 5, 295, 195), "NewGrid");
    n->SetKeyId1("ngrid");
    m.InsertShape(n);
}

CShapeGridCtrl* PlayerGrid(CQuillmarkView* v)
{
    auto* s = dynamic_cast<CExtGridWndShape*>(v->GetModel()->FindRuntimeShape("pgrid"));
    return s ? s->GetGridCtrl() : nullptr;
}

CQZPNewGridShape* NewGrid(CQuillmarkView* v)
{
    return dynamic_cast<CQZPNewGridShape*>(v->GetModel()->FindRuntimeShape("ngrid"));
}

// The new grid as "caption,caption|cell,cell|...", rows in order
QString Cells(const CQZPNewGridShape& g)
{
    QStringList head, rows;
    for (int c = 0; c < g.GetTotalColumns(); ++c)
        head << QString::fromLatin1(g.GetColumn(c)->strCaption.GetString());
    rows << head.join(',');
    for (int r = 0; r < g.GetTotalRows(); ++r) {
        QStringList cells;
        for (int c = 0; c < g.GetTotalColumns(); ++c)
            cells << QString::fromLatin1(g.GetItemText(r, c).GetString());
        rows << cells.join(',');
    }
    return rows.join('|');
}

void Keep(const QImage& img, const char* name)
{
    if (const char* keep = std::getenv("QUILLMARK_TEST_IMAGES"))
        img.save(QString(keep) + "/" + name + ".png");
}

struct Case {
    const char* name;
    const char* js;
    const char* vb;
    double x, y, z;
    std::function<void(CQuillmarkView*)> check;
};

const Case kCases[] = {
    // The numbers of the player's grid show with two decimals until the text buffer exists;
    // a text set before it is dropped; the new grid's own entries do nothing here
    {"PlayerGridNumbersThenTextBuffer",
     "pgrid.SetGridRowCount(3); pgrid.SetGridCellValue(2, 1, 3.14159); pgrid.SetGridCellText(2, 1, 'dropped');\n"
     "x.Value = (pgrid.GetGridCellText(1, 2) == '3.14' && pgrid.GetGridCellText(0, 0) == '0.00') ? 1 : 0;\n"
     "pgrid.InitGridRowCol(3, 2); pgrid.SetGridCellText(2, 1, 'x'); pgrid.SetGridCellValue(0, 0, 5);\n"
     "y.Value = (pgrid.GetGridCellText(1, 2) == 'x' && pgrid.GetGridCellText(0, 0) == '' && pgrid.GetGridCellText(9, 9) == '') ? 1 : 0;\n"
     "pgrid.ShowNewGridTitleBar(false); pgrid.SetNewGridScrollBar(true, true); pgrid.AddNewGridRows('a'); pgrid.NewGridExecuteSql('SELECT 1');\n"
     "z.Value = pgrid.GetNewGridTotalRows() * 100 + pgrid.GetNewGridTotalColumn() * 10 + pgrid.GetNewGridRowText().length + pgrid.GetNewGridRowText2(0).length;",
     "pgrid.SetGridRowCount 3 : pgrid.SetGridCellValue 2, 1, 3.14159 : pgrid.SetGridCellText 2, 1, \"dropped\"\n"
     "x.Value = 0 : If pgrid.GetGridCellText(1, 2) = \"3.14\" And pgrid.GetGridCellText(0, 0) = \"0.00\" Then x.Value = 1\n"
     "pgrid.InitGridRowCol 3, 2 : pgrid.SetGridCellText 2, 1, \"x\" : pgrid.SetGridCellValue 0, 0, 5\n"
     "y.Value = 0 : If pgrid.GetGridCellText(1, 2) = \"x\" And pgrid.GetGridCellText(0, 0) = \"\" And pgrid.GetGridCellText(9, 9) = \"\" Then y.Value = 1\n"
     "pgrid.ShowNewGridTitleBar False : pgrid.SetNewGridScrollBar True, True : pgrid.AddNewGridRows \"a\" : pgrid.NewGridExecuteSql \"SELECT 1\"\n"
     "z.Value = pgrid.GetNewGridTotalRows() * 100 + pgrid.GetNewGridTotalColumn() * 10 + Len(pgrid.GetNewGridRowText()) + Len(pgrid.GetNewGridRowText2(0))",
     1, 1, 340,
     [](CQuillmarkView* v) {
         CShapeGridCtrl* g = PlayerGrid(v);
         ASSERT_NE(g, nullptr);
         EXPECT_EQ(g->GetCellText(2, 1).strText, "x");
         EXPECT_DOUBLE_EQ(g->GetCellTable()->GetData(0, 0), 5); // the number stays under the text
         const QImage img = g->GetWidget()->grab().toImage();
         Keep(img, "host_playergrid");
         EXPECT_EQ(img.size(), QSize(145, 115));
     }},
    // Columns where the script asks, rows inserted and removed where it asks, the current cell,
    // the row count in 32 bits, and a count that would exhaust memory refused
    {"PlayerGridColumnsRowsAndCurrentCell",
     "pgrid.InsertGridCol(0, 80, 'A'); pgrid.AddGridCol(50, 'Z'); pgrid.AddNewGridColumn(9, 'W', 40); pgrid.SetGridHeadColWidth(1, 99, 77);\n"
     "pgrid.SetGridRowCount(5); pgrid.InsertGridRows(1, 2); pgrid.RemoveGridRows(0, 3);\n"
     "x.Value = pgrid.GetNewGridTotalRows() * 100 + pgrid.GetNewGridTotalColumn();\n"
     "pgrid.SetActiveGridRow(2); pgrid.SetActiveGridCol(3); y.Value = pgrid.GetActiveGridRow() * 10 + pgrid.GetActiveGridCol();\n"
     "pgrid.GridInvalidateCell(0, 0); pgrid.GridInvalidateRow(1); pgrid.GridUpdateAll(); pgrid.SetFrozenColCount(1);\n"
     "pgrid.SetGridRowCount(70000); pgrid.SetGridRowCount(2000000000); pgrid.InsertGridRows(0, 2000000000); z.Value = pgrid.GetNewGridTotalRows();",
     "pgrid.InsertGridCol 0, 80, \"A\" : pgrid.AddGridCol 50, \"Z\" : pgrid.AddNewGridColumn 9, \"W\", 40 : pgrid.SetGridHeadColWidth 1, 99, 77\n"
     "pgrid.SetGridRowCount 5 : pgrid.InsertGridRows 1, 2 : pgrid.RemoveGridRows 0, 3\n"
     "x.Value = pgrid.GetNewGridTotalRows() * 100 + pgrid.GetNewGridTotalColumn()\n"
     "pgrid.SetActiveGridRow 2 : pgrid.SetActiveGridCol 3 : y.Value = pgrid.GetActiveGridRow() * 10 + pgrid.GetActiveGridCol()\n"
     "pgrid.GridInvalidateCell 0, 0 : pgrid.GridInvalidateRow 1 : pgrid.GridUpdateAll : pgrid.SetFrozenColCount 1\n"
     "pgrid.SetGridRowCount 70000 : pgrid.SetGridRowCount 2000000000 : pgrid.InsertGridRows 0, 2000000000 : z.Value = pgrid.GetNewGridTotalRows()",
     407, 23, 70000,
     [](CQuillmarkView* v) {
         CShapeGridCtrl* g = PlayerGrid(v);
         ASSERT_NE(g, nullptr);
         EXPECT_EQ(g->GetRowCount(), 70000);
         CGridColumn c;
         g->GetColumn(c, 0);
         EXPECT_EQ(c.strCaption, "A");
         EXPECT_EQ(g->GetColumnWidth(1, 0), 77);
         g->GetColumn(c, 6);
         EXPECT_EQ(c.strCaption, "W");
         EXPECT_EQ(c.nWidth, 40);
         EXPECT_EQ(c.nCellFormat, 2052);
     }},
    // The new grid: columns always appended, rows inserted and removed where the script asks
    // with the others kept, the cell entries' argument orders, its row texts and the player's grid's own
    // entries doing nothing
    {"NewGridCellsAndRows",
     "ngrid.AddGridCol(60, 'A'); ngrid.AddNewGridColumn(5, 'B', 70); ngrid.InsertGridCol(0, 80, 'C');\n"
     "ngrid.SetGridRowCount(10); ngrid.SetGridCellText(6, 0, 'kept'); ngrid.InsertGridRows(5, 3);\n"
     "ngrid.SetGridCellText(2, 1, 'x'); ngrid.SetGridCellValue(2, 0, 3.14159); ngrid.SetGridCellText(70, 0, 'outside'); ngrid.SetGridCellValue(1, 1, -0.005);\n"
     "x.Value = (ngrid.GetGridCellText(2, 1) == 'x' && ngrid.GetGridCellText(0, 2) == '3.14' && ngrid.GetGridCellText(1, 2) == '') ? ngrid.GetNewGridTotalRows() : -1;\n"
     "ngrid.RemoveGridRows(3, 2); ngrid.SetActiveGridRow(2); ngrid.SetActiveGridCol(1); ngrid.SetFrozenColCount(2); ngrid.SetGridHeadColWidth(0, 99, 10); ngrid.InitGridRowCol(1, 1);\n"
     "y.Value = ngrid.GetActiveGridRow() * 10 + ngrid.GetActiveGridCol() + (ngrid.GetNewGridRowText() == '\\tx\\t' ? 100 : 0);\n"
     "ngrid.AddNewGridRows('p\\tq\\nr\\n'); ngrid.GridInvalidateCell(0, 0); ngrid.GridInvalidateRow(0); ngrid.GridUpdateAll();\n"
     "z.Value = ngrid.GetNewGridTotalRows() * 10 + ngrid.GetNewGridTotalColumn() + (ngrid.GetNewGridRowText2(11) == 'p\\tq\\t' ? 100 : 0);",
     "ngrid.AddGridCol 60, \"A\" : ngrid.AddNewGridColumn 5, \"B\", 70 : ngrid.InsertGridCol 0, 80, \"C\"\n"
     "ngrid.SetGridRowCount 10 : ngrid.SetGridCellText 6, 0, \"kept\" : ngrid.InsertGridRows 5, 3\n"
     "ngrid.SetGridCellText 2, 1, \"x\" : ngrid.SetGridCellValue 2, 0, 3.14159 : ngrid.SetGridCellText 70, 0, \"outside\" : ngrid.SetGridCellValue 1, 1, -0.005\n"
     "x.Value = -1 : If ngrid.GetGridCellText(2, 1) = \"x\" And ngrid.GetGridCellText(0, 2) = \"3.14\" And ngrid.GetGridCellText(1, 2) = \"\" Then x.Value = ngrid.GetNewGridTotalRows()\n"
     "ngrid.RemoveGridRows 3, 2 : ngrid.SetActiveGridRow 2 : ngrid.SetActiveGridCol 1 : ngrid.SetFrozenColCount 2 : ngrid.SetGridHeadColWidth 0, 99, 10 : ngrid.InitGridRowCol 1, 1\n"
     "y.Value = ngrid.GetActiveGridRow() * 10 + ngrid.GetActiveGridCol() : If ngrid.GetNewGridRowText() = Chr(9) & \"x\" & Chr(9) Then y.Value = y.Value + 100\n"
     "ngrid.AddNewGridRows \"p\" & Chr(9) & \"q\" & Chr(10) & \"r\" & Chr(10) : ngrid.GridInvalidateCell 0, 0 : ngrid.GridInvalidateRow 0 : ngrid.GridUpdateAll\n"
     "z.Value = ngrid.GetNewGridTotalRows() * 10 + ngrid.GetNewGridTotalColumn() : If ngrid.GetNewGridRowText2(11) = \"p\" & Chr(9) & \"q\" & Chr(9) Then z.Value = z.Value + 100",
     13, 120, 233,
     [](CQuillmarkView* v) {
         CQZPNewGridShape* g = NewGrid(v);
         ASSERT_NE(g, nullptr);
         EXPECT_EQ(Cells(*g), "A,B,C|,,3.14|,-0.01,|,x,|,,|,,|,,|,,|kept,,|,,|,,|,,|p,q,|r,,");
         EXPECT_EQ(g->GetColumn(1)->nKind, 5);
         EXPECT_EQ(g->GetColumn(2)->nWidth, 80);
         // The screen shows the cells, the selected row in the selection colour
         const QImage img = v->RenderPage();
         Keep(img, "host_newgrid");
         const int top = 5 + CQZPNewGridShape::kRowHeight, left = 155 + CQZPNewGridShape::kLeftColumnWidth;
         EXPECT_EQ(img.pixel(left + 70, top + 2 * CQZPNewGridShape::kRowHeight + 3) & 0xFFFFFFu, 0x0078D7u);
         EXPECT_EQ(img.pixel(left + 70, top + 1 * CQZPNewGridShape::kRowHeight + 3) & 0xFFFFFFu, 0xFFFFFFu);
     }},
    // The row count in 32 bits: a million rows read as a million
    {"NewGridCountsAndEmptied",
     "ngrid.AddGridCol(60, 'A'); ngrid.SetGridRowCount(1000000); x.Value = ngrid.GetNewGridTotalRows();\n"
     "ngrid.RemoveGridRows(0, 1); y.Value = ngrid.GetNewGridTotalRows(); ngrid.SetGridRowCount(4); ngrid.SetGridRowCount(0);\n"
     "ngrid.SetGridRowCount(2); ngrid.SetGridRowCount(-5); ngrid.SetGridRowCount(2); ngrid.RemoveAllGridCol(); z.Value = ngrid.GetNewGridTotalColumn() * 10 + ngrid.GetNewGridTotalRows() + ngrid.GetGridCellText(0, 0).length;",
     "ngrid.AddGridCol 60, \"A\" : ngrid.SetGridRowCount 1000000 : x.Value = ngrid.GetNewGridTotalRows()\n"
     "ngrid.RemoveGridRows 0, 1 : y.Value = ngrid.GetNewGridTotalRows() : ngrid.SetGridRowCount 4 : ngrid.SetGridRowCount 0\n"
     "ngrid.SetGridRowCount 2 : ngrid.SetGridRowCount -5 : ngrid.SetGridRowCount 2 : ngrid.RemoveAllGridCol : z.Value = ngrid.GetNewGridTotalColumn() * 10 + ngrid.GetNewGridTotalRows() + Len(ngrid.GetGridCellText(0, 0))",
     1000000, 999999, 2, nullptr},
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class GridHostScripts : public ::testing::TestWithParam<std::tuple<Case, bool>>, protected screentest::ScreenScriptFixture {
protected:
    void SetUp() override
    {
        SetUpScreens(std::get<1>(GetParam()));
        z = AddVar("z");
    }
    void TearDown() override { TearDownScreens(); }
    CParamObj* z = nullptr;
};

} // namespace

TEST_P(GridHostScripts, ScriptLeavesTheGridsInTheirState)
{
    const Case& c = std::get<0>(GetParam());
    const bool vb = std::get<1>(GetParam());
    CExtDataModel m;
    BuildScreen(m);
    CQuillmarkView* v = Open(m);
    ASSERT_NE(v, nullptr);
    v->RunShapeScript(1009, "k", nullptr, vb ? c.vb : c.js, FALSE);
    ASSERT_TRUE(host.messages.empty()) << host.messages.front().GetString();
    EXPECT_DOUBLE_EQ(Value(x), c.x);
    EXPECT_DOUBLE_EQ(Value(y), c.y);
    EXPECT_DOUBLE_EQ(Value(z), c.z);
    if (c.check)
        c.check(v);
}

INSTANTIATE_TEST_SUITE_P(Scripts, GridHostScripts, ::testing::Combine(::testing::ValuesIn(kCases), ::testing::Bool()),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) ? "_VBScript" : "_JScript");
                         });

// ---- The new grid filled from the application's database

namespace {

struct Backend {
    const char* name;
    bool postgres;
};

// A double, a text, a date and NULLs in every column; the last row is NULL throughout
const char* const kRows[] = {
    "INSERT INTO readings (level, note, day) VALUES (3.14159, 'pump on', '2024-03-05')",
    "INSERT INTO readings (level, note, day) VALUES (NULL, 'no level', '2023-12-28')",
    "INSERT INTO readings (level, note, day) VALUES (0.5, NULL, NULL)",
    "INSERT INTO readings (level, note, day) VALUES (NULL, NULL, NULL)",
};

class GridQuery : public ::testing::TestWithParam<std::tuple<Backend, bool>>, protected screentest::ScreenScriptFixture {
protected:
    static void SetUpTestSuite()
    {
        qmtest::OdbcTestDir();
        if (qmtest::PgServer::Available()) {
            s_pg = new qmtest::PgServer;
            s_pgError = s_pg->StartWithDataSource("QmGridPg");
        }
    }
    static void TearDownTestSuite()
    {
        delete s_pg;
        s_pg = nullptr;
    }
    void SetUp() override
    {
        SetUpScreens(std::get<1>(GetParam()));
        CODBCDatabase& db = app.m_database;
        if (std::get<0>(GetParam()).postgres) {
            if (!s_pg)
                GTEST_SKIP() << "PostgreSQL binaries are not installed (" << qmtest::PgServer::kBin << ")";
            ASSERT_TRUE(s_pgError.empty()) << s_pgError;
            ASSERT_TRUE(db.Open("QmGridPg", "postgres", "")) << db.GetErrorMessage().GetString();
            db.ExecuteSQL("DROP TABLE IF EXISTS readings");
            ASSERT_TRUE(db.ExecuteSQL("CREATE TABLE readings (id SERIAL PRIMARY KEY, level DOUBLE PRECISION, "
                                      "note VARCHAR(20), day DATE)"));
        } else {
            static int n = 0;
            const std::string dsn = "Grid" + std::to_string(++n);
            const std::string folder = qmtest::OdbcTestDir() + "/" + dsn;
            std::filesystem::create_directories(folder);
            BOOL fresh = FALSE;
            ASSERT_TRUE(db.OpenProjectDatabase(dsn.c_str(), (folder + "/" + dsn + ".mdb").c_str(), fresh));
            ASSERT_TRUE(db.ExecuteSQL("CREATE TABLE readings (id AUTOINCREMENT, level DOUBLE, note VARCHAR(20), "
                                      "day DATE, PRIMARY KEY(id))"));
        }
        for (const char* row : kRows)
            ASSERT_TRUE(db.ExecuteSQL(row)) << row;
        BuildScreen(m);
        auto* list = new CHMIListCtrlShape;
        list->Create(QZPRect(5, 125, 150, 195), "Records");
        list->SetKeyId1("rlist");
        list->SetColumnsText("Old");
        m.InsertShape(list);
        v = Open(m);
        ASSERT_NE(v, nullptr);
    }
    void TearDown() override
    {
        app.m_database.Close();
        TearDownScreens();
    }
    // Runs the query from a script in the test's language
    void Fill(const char* sql, const char* entry = "ngrid.NewGridExecuteSql")
    {
        const bool vb = std::get<1>(GetParam());
        const std::string script = vb ? std::string(entry) + " \"" + sql + "\""
                                      : std::string(entry) + "(\"" + sql + "\");";
        v->RunShapeScript(1009, "k", nullptr, script.c_str(), FALSE);
        EXPECT_TRUE(host.messages.empty());
    }

    static inline qmtest::PgServer* s_pg = nullptr;
    static inline std::string s_pgError;
    CExtDataModel m;
    CQuillmarkView* v = nullptr;
};

} // namespace

TEST_P(GridQuery, ColumnsInQueryOrderValueIInColumnINullsEmpty)
{
    Fill("SELECT note, level, day FROM readings ORDER BY id");
    const QString want = "note,level,day|pump on,3.141590,2024-03-05 00:00:00|no level,,2023-12-28 00:00:00|,0.500000,";
    EXPECT_EQ(Cells(*NewGrid(v)), want);
    // A second run adds its rows under the same columns, no second set of them
    Fill("SELECT note, level, day FROM readings WHERE level > 1");
    EXPECT_EQ(Cells(*NewGrid(v)), want + "|pump on,3.141590,2024-03-05 00:00:00");
    // Other columns replace the grid's; no rows, a failing query or a lost database change
    // nothing, and no message reaches the operator
    Fill("SELECT day FROM readings WHERE level IS NOT NULL ORDER BY id");
    EXPECT_EQ(Cells(*NewGrid(v)), "day|2024-03-05 00:00:00");
    Fill("SELECT note FROM readings WHERE id < 0");
    Fill("SELECT nothing FROM nowhere");
    app.m_database.Close();
    Fill("SELECT note FROM readings");
    EXPECT_EQ(Cells(*NewGrid(v)), "day|2024-03-05 00:00:00");
    const QImage img = v->RenderPage();
    Keep(img, (std::string("host_newgrid_sql_") + std::get<0>(GetParam()).name).c_str());
    EXPECT_NE(img.pixel(155 + CQZPNewGridShape::kLeftColumnWidth + 5, 5 + 3) & 0xFFFFFFu, 0xFFFFFFu); // the caption bar
}

// A query that would never end is stopped with the script that runs it, at the script's time
// limit, and without one at the database's query time-out; the grid is left as it was, the
// operator is told which script timed out, and the database serves the next query
TEST_P(GridQuery, AnEndlessQueryEndsWithItsScriptOrItsTimeOut)
{
    const char* endless = "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) SELECT count(*) FROM c";
    const bool vb = std::get<1>(GetParam());
    const std::string script = vb ? std::string("ngrid.NewGridExecuteSql \"") + endless + "\""
                                  : std::string("ngrid.NewGridExecuteSql(\"") + endless + "\");";
    ::setenv("QUILLMARK_SCRIPT_TIME_LIMIT_MS", "300", 1);
    v->RunShapeScript(1009, "k", nullptr, script.c_str(), FALSE);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_TRUE(host.messages[0].Find("Script timed out: the click script of shape 'k' on main.yjg ran past its time "
                                      "limit of 300 ms") >= 0)
        << host.messages[0].GetString();
    EXPECT_EQ(app.m_database.GetQueryError(), "The statement was stopped: the script that ran it was stopped");
    EXPECT_EQ(Cells(*NewGrid(v)), "");

    // Without a time limit the query has its own time-out
    ::setenv("QUILLMARK_SCRIPT_TIME_LIMIT_MS", "0", 1);
    CViewScripts::Of(v).CloseScriptEngines(); // the next engine takes the new limit
    app.m_database.SetTimeouts(60, 1);
    host.messages.clear();
    v->RunShapeScript(1009, "k", nullptr, script.c_str(), FALSE);
    ::unsetenv("QUILLMARK_SCRIPT_TIME_LIMIT_MS");
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(app.m_database.GetQueryError(), "The statement was stopped: it ran past its time-out of 1 s");
    EXPECT_EQ(Cells(*NewGrid(v)), "");
    Fill("SELECT note FROM readings WHERE level > 1");
    EXPECT_EQ(Cells(*NewGrid(v)), "note|pump on");
}

// The record list's two fills through its host: the simple layout shows every field in the
// query's order, an empty value as an empty cell; the history layout wants eight fields and
// adds no column for three
TEST_P(GridQuery, RecordListFillsFromTheSameRows)
{
    Fill("SELECT note, level, day FROM readings ORDER BY id", "rlist.ListExecuteSimpleSql");
    CHMIRecordListCtrl* l = dynamic_cast<CHMIListCtrlShape*>(v->GetModel()->FindRuntimeShape("rlist"))->GetListCtrl();
    ASSERT_NE(l, nullptr);
    ASSERT_EQ(l->GetColumnCount(), 3);
    EXPECT_EQ(l->GetColumnHeading(0), "note");
    ASSERT_GE(l->GetItemCount(), 3);
    EXPECT_EQ(l->GetItemText(0, 0), "pump on");
    EXPECT_EQ(l->GetItemText(0, 1), "3.141590");
    EXPECT_EQ(l->GetItemText(1, 1), "");
    EXPECT_EQ(l->GetItemText(2, 0), "");
    EXPECT_EQ(l->GetItemText(2, 1), "0.500000");
    Fill("SELECT note, level, day FROM readings ORDER BY id", "rlist.ListExecuteHistorySql");
    EXPECT_EQ(l->GetColumnCount(), 0);
    EXPECT_EQ(l->GetItemCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Databases, GridQuery,
                         ::testing::Combine(::testing::Values(Backend{"SQLite", false}, Backend{"PostgreSQL", true}),
                                            ::testing::Bool()),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) ? "_VBScript" : "_JScript");
                         });
