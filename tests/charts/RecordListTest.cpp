// The record list over the real project database: a script's query in the simple and the
// history layout with empty values kept in their cells, a closed database, and the shape's
// headings from its property, its colours and its stored form.
#include "../lists/AlarmSupport.h"
#include "ModelBytes.h"

#include "charts/HMIListCtrlShape.h"
#include "charts/HMIRecordListCtrl.h"
#include "shapes/controls/MyListCtrlShape.h"

#include <gtest/gtest.h>

using namespace lists_test;

namespace {

// This object has namespace scope, so its destructor runs when the program exits, after the tests
// have finished and not between them.
qmtest::OdbcTestDirCleanup g_cleanup;

// The result has one element per current column, so comparing it with a literal row also checks
// the column count. An empty cell yields an empty string and is not skipped.
std::vector<CString> Row(CHMIProListCtrl& list, int r)
{
    std::vector<CString> out;
    for (int c = 0; c < list.GetColumnCount(); ++c)
        out.push_back(list.GetItemText(r, c));
    return out;
}

std::vector<CString> Headings(CHMIProListCtrl& list)
{
    std::vector<CString> out;
    for (int c = 0; c < list.GetColumnCount(); ++c)
        out.push_back(list.GetColumnHeading(c));
    return out;
}

// The shape is created before it is inserted. The tests go on using the returned pointer and never
// delete it, so it must not be used once the screen is gone.
CHMIListCtrlShape* AddList(AlarmScreen& s, const QZPRect& rc)
{
    auto* shape = new CHMIListCtrlShape;
    shape->Create(rc, "");
    s.model.InsertShape(shape);
    return shape;
}

} // namespace

TEST(RecordList, ShowsAScriptQueryInBothLayouts)
{
    AlarmApp a("records");
    // Declared after the application object, so it is destroyed before it.
    AlarmScreen s;
    CHMIListCtrlShape* shape = AddList(s, QZPRect(10, 10, 790, 300));
    CHMIRecordListCtrl& list = *shape->GetListCtrl();
    EXPECT_FALSE(list.IsWindowEnabled()) << "the canvas takes the mouse";
    // These are the headings of a shape whose column text was never set.
    EXPECT_EQ(Headings(list), (std::vector<CString>{"List item0", "List item1", "List item2", "List item3"}));
    // No database gives 0, while a statement that fails on an open database gives -1 further down.
    // Both leave the list without columns.
    EXPECT_EQ(list.ExecuteSimpleSql("SELECT * FROM Events"), 0) << "no database: only emptied";
    EXPECT_EQ(list.GetColumnCount(), 0);

    a.OpenDatabase("Records.qmp");
    a.app.m_database.ExecuteSQL("CREATE TABLE T(A VARCHAR(20), B VARCHAR(20), C VARCHAR(20), D INTEGER)");
    a.app.m_database.ExecuteSQL("INSERT INTO T VALUES('a1', 'b1', '', 1)");
    a.app.m_database.ExecuteSQL("INSERT INTO T VALUES('a2', NULL, 'c2', 2)");
    a.app.m_database.ExecuteSQL("INSERT INTO T VALUES(NULL, NULL, NULL, NULL)");
    // Three rows were inserted and two are counted. Sorting on D fixes the order of the two kept
    // rows, which the checks by row index rely on.
    EXPECT_EQ(list.ExecuteSimpleSql("SELECT A, B, C, D FROM T ORDER BY D"), 2) << "a row of NULLs is no row";
    EXPECT_EQ(list.GetItemCount(HMI_ROW_ANY), 2);
    EXPECT_EQ(Headings(list), (std::vector<CString>{"A", "B", "C", "D"}));
    EXPECT_EQ(Row(list, 0), (std::vector<CString>{"a1", "b1", "", "1"})) << "an empty value keeps its cell";
    // The NULL in B reads back as an empty string, just like the stored '' in the first row.
    EXPECT_EQ(Row(list, 1), (std::vector<CString>{"a2", "", "c2", "2"}));
    EXPECT_EQ(list.ExecuteSimpleSql("SELECT * FROM Missing"), -1);
    EXPECT_EQ(list.GetColumnCount(), 0);

    // History layout: eight fields by name in the row map's order, empty cells kept
    a.app.m_database.ExecuteSQL(
        "CREATE TABLE H(ID INTEGER, TagName VARCHAR(20), EventTime VARCHAR(20), UniqueID INTEGER, CurrentValue "
        "FLOAT, Quality INTEGER, Unit VARCHAR(8), Note VARCHAR(20))");
    a.app.m_database.ExecuteSQL("INSERT INTO H VALUES(1, 'tank1', '2026-12-01 08:00:00', 7, 1.5, 1, 'm', 'ok')");
    a.app.m_database.ExecuteSQL("INSERT INTO H VALUES(2, 'tank2', '2026-12-01 08:00:01', 8, 2.5, 1, 'm', '')");
    a.app.m_database.ExecuteSQL("INSERT INTO H VALUES(NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL)");
    const char* names[] = {"ID", "TagName", "EventTime", "UniqueID", "CurrentValue", "Quality", "Unit", "Note"};
    const auto order = CHMIRecordListCtrl::HistoryColumnOrder({names, names + 8});
    // The displayed order differs from the returned one: the first five names are rearranged and
    // the last three stay put. So order[4] heads column 0 and order[0] heads column 2.
    const std::vector<CString> expected = {order[4], order[3], order[0], order[1],
                                           order[2], order[5], order[6], order[7]};
    EXPECT_EQ(list.ExecuteHistorySql("SELECT * FROM H ORDER BY ID"), 2) << "a row of NULLs, sorted first, is no row";
    EXPECT_EQ(Headings(list), expected);
    ASSERT_EQ(list.GetItemCount(HMI_ROW_ANY), 2) << "a row with an empty field is kept";
    // The column is looked up by name because its position comes from the row map.
    const int noteColumn = int(std::find(expected.begin(), expected.end(), CString("Note")) - expected.begin());
    EXPECT_EQ(list.GetItemText(1, noteColumn), "");
    const int tagColumn = int(std::find(expected.begin(), expected.end(), CString("TagName")) - expected.begin());
    EXPECT_EQ(list.GetItemText(1, tagColumn), "tank2");
    // The row's item data is the number shown in column 3, the field named by order[1].
    EXPECT_EQ(list.GetItemData(0), DWORD_PTR(std::atoi(list.GetItemText(0, 3).GetString())));
    EXPECT_EQ(list.ExecuteHistorySql("SELECT ID, TagName FROM H"), 0) << "not eight fields";
    EXPECT_EQ(list.GetColumnCount(), 0);

    // The rejected history query left no columns, so the list is filled again before its picture
    // is taken.
    list.ExecuteSimpleSql("SELECT A, B, C, D FROM T ORDER BY D");
    shape->SetBkColor(RGB(200, 237, 204));
    shape->SetLineColor(RGB(255, 255, 220));
    s.canvas.InvalidateRectExtend(shape->GetDrawRect());
    SavePng(Grab(s.parent), "record-list");
}

TEST(RecordList, HeadingsFromTheShapesLinesAndItsStoredForm)
{
    AlarmApp a("recordshape");
    AlarmScreen s;
    const struct {
        const char* lines;
        std::vector<CString> headings;
    } cases[] = {
        {"A\r\n\r\n  B  \r\nC", {"A", "B", "C"}},
        {"", {}},
        {"X\r\nY\r\n", {"X", "Y"}},
    };
    for (const auto& c : cases) {
        // Each case adds another shape to the same model, so three exist after the loop and shape
        // 0 carries the first case's text.
        CHMIListCtrlShape* shape = AddList(s, QZPRect(0, 0, 300, 100));
        shape->SetColumnsText(c.lines);
        // The headings are read after this rebuild. Blank lines give no column, spaces around a
        // name are trimmed, and a final line break adds nothing: "X\r\nY\r\n" gives two headings.
        shape->RebuildColumns();
        EXPECT_EQ(Headings(*shape->GetListCtrl()), c.headings) << c.lines;
    }
    const auto bytes = kvtest::SaveModel(s.model);
    CQZDataModel loaded;
    kvtest::LoadModel(loaded, bytes);
    ASSERT_EQ(loaded.GetCompsCount(), 3);
    auto* back = dynamic_cast<CHMIListCtrlShape*>(loaded.GetShapeAt(0));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetType(), 830u);
    CString text;
    back->GetColumnsText(text);
    // The blank line and the spaces survive in the stored text, so the tidying belongs to building
    // the columns and not to the property.
    EXPECT_EQ(text, "A\r\n\r\n  B  \r\nC");
    // Saving again exposes a value that loading dropped or changed, even one with no check of its
    // own here.
    EXPECT_EQ(kvtest::SaveModel(loaded), bytes);
}

// A screen with an alarm table, an event list and a record list saves and loads back byte for
// byte, each shape by its class and type
TEST(ListScreens, AlarmTableEventListAndRecordListRoundTrip)
{
    AlarmApp a("roundtrip");
    AlarmScreen s;
    s.Add(QZPRect(0, 0, 600, 200));
    auto* events = new CMyListCtrlShape;
    events->Create(QZPRect(0, 210, 600, 400), "events");
    s.model.InsertShape(events);
    CHMIListCtrlShape* records = AddList(s, QZPRect(610, 0, 1000, 400));
    records->SetColumnsText("Tag\r\nValue");
    const auto bytes = kvtest::SaveModel(s.model);
    CQZDataModel loaded;
    kvtest::LoadModel(loaded, bytes);
    ASSERT_EQ(loaded.GetCompsCount(), 3);
    // The indexes follow the order of insertion: alarm table, event list, record list.
    EXPECT_EQ(loaded.GetShapeAt(0)->GetType(), 821u);
    EXPECT_EQ(loaded.GetShapeAt(1)->GetType(), 629u);
    EXPECT_EQ(loaded.GetShapeAt(2)->GetType(), 830u);
    // The type number alone would not prove which class the loader created, so the cast checks
    // that too.
    EXPECT_NE(dynamic_cast<CMyListCtrlShape*>(loaded.GetShapeAt(1)), nullptr);
    EXPECT_EQ(kvtest::SaveModel(loaded), bytes);
}
