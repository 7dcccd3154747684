// The record list's host driven by real JScript and VBScript on a real run-time view whose
// screen made the list's window: rows, columns, the one selected row and the row values, each
// script in both languages ending in the same list; the list printed to a PDF through the
// printer's device context and the page turned into a picture.
#include "charts/HMIListCtrlShape.h"
#include "charts/HMIRecordListCtrl.h"

#include "../screens/scripts/ScreenScriptFixture.h"

#include <QFile>
#include <QImage>
#include <QProcess>

#include <cstdlib>
#include <functional>
#include <string>

namespace {

// The shape is handed to the model and nothing here deletes it. The key "rlist" is the name the
// scripts call the list by, and List() looks it up too, so the three must agree. The columns text
// gives one heading per CRLF-separated line: Tag is column 0 and Value column 1.
void BuildScreen(CExtDataModel& m)
{
    auto* s = new CHMIListCtrlShape;
    s->Create(QZPRect(5, 5, 295, 195), "Records");
    s->SetKeyId1("rlist");
    s->SetColumnsText("Tag\r\nValue");
    m.InsertShape(s);
}

// Searches the opened view's model, not the one BuildScreen filled. Null when no shape has the key
// or when it is another kind of shape, because dynamic_cast passes a null on; callers that go on
// to use the list assert or rely on it being there.
CHMIRecordListCtrl* List(CQuillmarkView* v)
{
    auto* s = dynamic_cast<CHMIListCtrlShape*>(v->GetModel()->FindRuntimeShape("rlist"));
    return s ? s->GetListCtrl() : nullptr;
}

// The rows as "cell,cell|...", every column
QString Rows(CHMIRecordListCtrl* l)
{
    // Empty cells keep their commas, so a three-column row with text only in the middle reads
    // ",first,". A list without rows gives an empty string.
    QStringList rows;
    for (int r = 0; r < l->GetItemCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < l->GetColumnCount(); ++c)
            cells << QString::fromLatin1(l->GetItemText(r, c).GetString());
        rows << cells.join(',');
    }
    return rows.join('|');
}

// Both scripts of a case are held to the same x, y and z, so a change to one language needs the
// same change in the other. An empty check is allowed and skipped.
struct Case {
    const char* name;
    const char* js;
    const char* vb;
    double x, y, z;
    std::function<void(CQuillmarkView*)> check;
};

// The scripts pack several results into one number by decimal place, so a wrong digit tells which
// call failed. In OneSelectedRow, x starts as -1 (nothing selected), then becomes -1 * 100 + 1 *
// 10 + 3 = -87: one selected row, row 3. y is 0 * 10 - 1 = -1 after unselecting; once row 0 is
// deleted, row -1 selects the last of three rows, giving -1 * 10 + 2 = -8. z stays 1, as deleting
// the selected row leaves none selected.
const Case kCases[] = {
    {"RowsAtTheirPositionsAndColumns",
     "rlist.ListDeleteAllItems(); rlist.ListInsertItem(0, 'r0'); rlist.ListInsertItem(1, 'r1'); rlist.ListInsertItem(2, 'r2');\n"
     "x.Value = rlist.ListInsertItem(10, 'last') * 10 + rlist.ListInsertItem(0, 'first');\n"
     "rlist.ListSetItemText(1, 1, '4.5 bar'); rlist.ListSetItemText(99, 0, 'nowhere'); rlist.ListUpdate(1);\n"
     "y.Value = (rlist.ListGetItemText(1, 0) == 'r0' ? 1 : 0) + (rlist.ListGetItemText(1, 1) == '4.5 bar' ? 10 : 0) + (rlist.ListGetItemText(99, 0) == '' ? 100 : 0) + rlist.ListGetItemCount() * 1000;\n"
     "rlist.ListInsertColumnExt(0, 'Left', 120); rlist.ListInsertColumn(3, 'Note'); rlist.ListDeleteColumn(2); rlist.ListDeleteColumn(9);\n"
     "rlist.ListDeleteItem(4); rlist.ListDeleteItem(40); z.Value = rlist.ListGetItemCount();",
     "rlist.ListDeleteAllItems : rlist.ListInsertItem 0, \"r0\" : rlist.ListInsertItem 1, \"r1\" : rlist.ListInsertItem 2, \"r2\"\n"
     "x.Value = rlist.ListInsertItem(10, \"last\") * 10 + rlist.ListInsertItem(0, \"first\")\n"
     "rlist.ListSetItemText 1, 1, \"4.5 bar\" : rlist.ListSetItemText 99, 0, \"nowhere\" : rlist.ListUpdate 1\n"
     "y.Value = rlist.ListGetItemCount() * 1000 : If rlist.ListGetItemText(1, 0) = \"r0\" Then y.Value = y.Value + 1\n"
     "If rlist.ListGetItemText(1, 1) = \"4.5 bar\" Then y.Value = y.Value + 10\n"
     "If rlist.ListGetItemText(99, 0) = \"\" Then y.Value = y.Value + 100\n"
     "rlist.ListInsertColumnExt 0, \"Left\", 120 : rlist.ListInsertColumn 3, \"Note\" : rlist.ListDeleteColumn 2 : rlist.ListDeleteColumn 9\n"
     "rlist.ListDeleteItem 4 : rlist.ListDeleteItem 40 : z.Value = rlist.ListGetItemCount()",
     30, 5111, 4,
     [](CQuillmarkView* v) {
         // Position 10 is past the end, so "last" lands at row 3 and "first" at row 0: x = 3 * 10
         // + 0 = 30. y adds 1, 10 and 100 for the three texts read back and 5 * 1000 for the rows.
         // Row 99, column 9 and row 40 do not exist, and those calls change nothing.
         CHMIRecordListCtrl* l = List(v);
         ASSERT_NE(l, nullptr);
         EXPECT_EQ(l->GetColumnCount(), 3);
         EXPECT_EQ(l->GetColumnHeading(0), "Left");
         EXPECT_EQ(l->GetColumnWidth(0), 120);
         EXPECT_EQ(l->GetColumnHeading(2), "Note");
         // Left, Tag, Value and Note stood side by side before column 2 went, which took "4.5 bar"
         // with it. What is left of each row is the Tag text between two empty cells.
         EXPECT_EQ(Rows(l), ",first,|,r0,|,r1,|,r2,");
     }},
    // One selected row at a time: select-all and row -1 leave the last one selected
    {"OneSelectedRow",
     "rlist.ListInsertItem(0, 'a'); rlist.ListInsertItem(1, 'b'); rlist.ListInsertItem(2, 'c'); rlist.ListInsertItem(3, 'd');\n"
     "x.Value = rlist.ListGetCurSel(); rlist.ListSelectAll(); x.Value = x.Value * 100 + rlist.ListGetSelCount() * 10 + rlist.ListGetCurSel();\n"
     "rlist.ListUnSelectAll(); y.Value = rlist.ListGetSelCount() * 10 + rlist.ListGetCurSel();\n"
     "rlist.ListSetCurSel(2); var two = rlist.ListIsItemSelected(2); rlist.ListSetCurSel(0);\n"
     "z.Value = (two ? 1 : 0) + (rlist.ListIsItemSelected(2) ? 10 : 0) + (rlist.ListIsItemSelected(-1) ? 100 : 0);\n"
     "rlist.ListDeleteItem(0); z.Value = z.Value + rlist.ListGetSelCount() * 1000; rlist.ListSetCurSel(-1); y.Value = y.Value * 10 + rlist.ListGetCurSel();",
     "rlist.ListInsertItem 0, \"a\" : rlist.ListInsertItem 1, \"b\" : rlist.ListInsertItem 2, \"c\" : rlist.ListInsertItem 3, \"d\"\n"
     "x.Value = rlist.ListGetCurSel() : rlist.ListSelectAll : x.Value = x.Value * 100 + rlist.ListGetSelCount() * 10 + rlist.ListGetCurSel()\n"
     "rlist.ListUnSelectAll : y.Value = rlist.ListGetSelCount() * 10 + rlist.ListGetCurSel()\n"
     "rlist.ListSetCurSel 2 : two = rlist.ListIsItemSelected(2) : rlist.ListSetCurSel 0\n"
     "z.Value = 0 : If two Then z.Value = 1\n"
     "If rlist.ListIsItemSelected(2) Then z.Value = z.Value + 10\n"
     "If rlist.ListIsItemSelected(-1) Then z.Value = z.Value + 100\n"
     "rlist.ListDeleteItem 0 : z.Value = z.Value + rlist.ListGetSelCount() * 1000 : rlist.ListSetCurSel -1 : y.Value = y.Value * 10 + rlist.ListGetCurSel()",
     -100 + 13, -10 + 2, 1,
     [](CQuillmarkView* v) {
         // Every row the script added has image 1
         LVITEM item{};
         // The mask asks for the image index alone. Row 0 was deleted by the script, so row 1 is
         // now the one inserted as 'c'.
         item.mask = LVIF_IMAGE;
         item.iItem = 1;
         ASSERT_TRUE(List(v)->GetItem(&item));
         EXPECT_EQ(item.iImage, 1);
     }},
    {"RowValuesAndEmptied",
     "rlist.ListInsertItem(0, 'a'); rlist.ListInsertItem(1, 'b'); rlist.ListSetItemData(1, 77); rlist.ListSetItemData(9, 5);\n"
     "rlist.ListInsertItem(0, 'new'); x.Value = rlist.ListGetItemData(2); y.Value = rlist.ListGetItemData(99) + rlist.ListGetItemData(0);\n"
     "rlist.ListDeleteAllItems(); z.Value = rlist.ListGetItemCount(); rlist.ListExecuteSimpleSql('SELECT 1');",
     "rlist.ListInsertItem 0, \"a\" : rlist.ListInsertItem 1, \"b\" : rlist.ListSetItemData 1, 77 : rlist.ListSetItemData 9, 5\n"
     "rlist.ListInsertItem 0, \"new\" : x.Value = rlist.ListGetItemData(2) : y.Value = rlist.ListGetItemData(99) + rlist.ListGetItemData(0)\n"
     "rlist.ListDeleteAllItems : z.Value = rlist.ListGetItemCount() : rlist.ListExecuteSimpleSql \"SELECT 1\"",
     77, 0, 0,
     [](CQuillmarkView* v) {
         // No database: the query leaves the list without rows and columns
         EXPECT_EQ(List(v)->GetColumnCount(), 0);
         // z was read before the query ran, so the rows are counted again here. The 77 in x was
         // set on row 1 and read from row 2, which shows that a row's value moves with it when a
         // row is inserted above.
         EXPECT_EQ(List(v)->GetItemCount(), 0);
     }},
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Case;
// without it a failing parameter is printed as raw bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// The bool of the parameter is the language, true for VBScript; it goes to SetUpScreens and picks
// the script in the test body. x and y come from the base fixture, while z is added here and is
// null until SetUp has run.
class ListCtrlHostScripts : public ::testing::TestWithParam<std::tuple<Case, bool>>,
                            protected screentest::ScreenScriptFixture {
protected:
    void SetUp() override
    {
        SetUpScreens(std::get<1>(GetParam()));
        z = AddVar("z");
    }
    void TearDown() override { TearDownScreens(); }
    CParamObj* z = nullptr;
};

// Takes no parameter: its one script is JScript and leaves no variables, so there is no z.
class ListCtrlHostPrint : public ::testing::Test, protected screentest::ScreenScriptFixture {
protected:
    void SetUp() override { SetUpScreens(FALSE); }
    void TearDown() override { TearDownScreens(); }
};

} // namespace

TEST_P(ListCtrlHostScripts, ScriptLeavesTheListInItsState)
{
    const Case& c = std::get<0>(GetParam());
    const bool vb = std::get<1>(GetParam());
    CExtDataModel m;
    BuildScreen(m);
    CQuillmarkView* v = Open(m);
    ASSERT_NE(v, nullptr);
    v->RunShapeScript(1009, "k", nullptr, vb ? c.vb : c.js, FALSE);
    // Checked before the variables, since a message box means the script failed and the values
    // would only mislead. The streamed front() is evaluated only on failure, when the list has an
    // entry.
    ASSERT_TRUE(host.messages.empty()) << host.messages.front().GetString();
    EXPECT_DOUBLE_EQ(Value(x), c.x);
    EXPECT_DOUBLE_EQ(Value(y), c.y);
    EXPECT_DOUBLE_EQ(Value(z), c.z);
    if (c.check)
        c.check(v);
}

// Three cases in two languages make six tests, named for example OneSelectedRow_VBScript. The case
// names may hold only letters, digits and underscores and must differ from each other.
INSTANTIATE_TEST_SUITE_P(Scripts, ListCtrlHostScripts,
                         ::testing::Combine(::testing::ValuesIn(kCases), ::testing::Bool()), [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) ? "_VBScript" : "_JScript");
                         });

// The print dialog answers at once and prints to a PDF in the folder the test names
TEST_F(ListCtrlHostPrint, ListPrintWritesThePagedTable)
{
    const QString printDir = dir.filePath("print");
    QDir().mkpath(printDir);
    // Set before the script runs, as ListPrint is called inside it. setenv copies the text, so the
    // temporary byte array may go.
    setenv("QUILLMARK_PRINT_DIR", printDir.toLocal8Bit().constData(), 1);
    CExtDataModel m;
    BuildScreen(m);
    CQuillmarkView* v = Open(m);
    ASSERT_NE(v, nullptr);
    // Each text goes to the row index the insert returned. The last row is "Pump 59" with 59 * 1.5
    // = "88.5 bar".
    v->RunShapeScript(1009, "k", nullptr,
                      "for (var i = 0; i < 60; ++i) { var r = rlist.ListInsertItem(i, 'Pump ' + i); "
                      "rlist.ListSetItemText(r, 1, (i * 1.5) + ' bar'); }\nrlist.ListPrint();",
                      FALSE);
    // Removed ahead of the assertions below, because a failing ASSERT leaves the test at once and
    // the variable would stay set for later tests in the process.
    unsetenv("QUILLMARK_PRINT_DIR");
    ASSERT_TRUE(host.messages.empty()) << host.messages.front().GetString();
    const QStringList pdfs = QDir(printDir).entryList({"*.pdf"});
    ASSERT_EQ(pdfs.size(), 1);
    const QString pdf = QDir(printDir).filePath(pdfs[0]);
    const QString page = dir.filePath("page");
    // Only page 1 is drawn, at 40 dpi. With -singlefile the tool adds no page number to the name,
    // so the picture is exactly page.png. A tool that cannot be started gives a negative result
    // and fails here as well.
    ASSERT_EQ(QProcess::execute("pdftoppm", {"-png", "-r", "40", "-f", "1", "-l", "1", "-singlefile", pdf, page}), 0)
        << "pdftoppm (poppler-utils) is needed";
    QImage img(page + ".png");
    ASSERT_FALSE(img.isNull());
    // Optional: the picture is kept only when the variable names a folder.
    if (const char* keep = std::getenv("QUILLMARK_TEST_IMAGES"))
        img.save(QString(keep) + "/host_listprint.png");
    // Ink on the page: the title and the table
    int dark = 0;
    for (int yy = 0; yy < img.height(); ++yy)
        for (int xx = 0; xx < img.width(); ++xx)
            dark += qGray(img.pixel(xx, yy)) < 128;
    // A loose lower bound that tells a printed page from a blank one without depending on exact
    // font rendering.
    EXPECT_GT(dark, 200);
    EXPECT_GT(img.height(), img.width()); // a portrait page
}
