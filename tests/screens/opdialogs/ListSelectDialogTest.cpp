// The list-select dialog: its lines, the line selected at start, and what OK, a double click
// and Cancel hand back.
#include "OpDialogsTestSupport.h"
#include "screens/HMIListSelectDlg.h"

#include <QListWidget>

#include <vector>

using namespace opdialogs_test;

namespace {

// Opens the list-select dialog on texts whose lines are joined by CR LF, and checks the items, the
// starting selection and what is handed back. Items reads the lines through the list control,
// while List and ItemCentre reach the Qt widget beneath it so that mouse events can hit a row. The
// line splitter is tested by itself first, then a table covers the start state, and single tests
// cover OK, double click and Cancel.
std::vector<CString> Items(CHMIListSelectDlg& dlg)
{
    std::vector<CString> items;
    for (int i = 0; i < dlg.m_list.GetCount(); ++i) {
        CString s;
        dlg.m_list.GetText(i, s);
        items.push_back(s);
    }
    return items;
}

QListWidget* List(CHMIListSelectDlg& dlg) { return static_cast<QListWidget*>(dlg.m_list.GetWidget()); }
// The rectangle is in viewport coordinates, which is why the tests click on the viewport and not
// on the list widget. The row must exist, as item gives null otherwise.
QPoint ItemCentre(CHMIListSelectDlg& dlg, int row) { return List(dlg)->visualItemRect(List(dlg)->item(row)).center(); }

TEST(ListSelectSplit, TakesTheFirstLineOff)
{
    struct Case {
        const char* text;
        // Position of the first CR LF, or -1 without one. One and "A\r\n" both leave an empty
        // rest, so only this result tells whether a break was there.
        int result;
        const char* line;
        const char* rest;
    } cases[] = {
        {"Low\r\nHigh", 3, "Low", "High"},
        {"One", -1, "One", ""},
        {"\r\nB", 0, "", "B"},
        {"A\r\n", 1, "A", ""},
        {"A\nB\rC", -1, "A\nB\rC", ""}, // only the pair separates
    };
    for (const Case& c : cases) {
        // The line starts out filled so that an empty first line, as in "\r\nB", proves that it
        // was overwritten.
        CString text = c.text, line = "stale";
        EXPECT_EQ(CHMIListSelectDlg::SplitFirstLine(text, line), c.result) << c.text;
        EXPECT_EQ(line, c.line) << c.text;
        EXPECT_EQ(text, c.rest) << c.text;
    }
}

struct ListCase {
    const char* name;
    const char* list;
    // Matched against the start of each line without regard to case, and ahead of the index: be
    // with index 0 selects Beta, row 1.
    const char* select;
    int index;
    // Inner empty lines count but a final break adds none: "A\r\n\r\nB\r\n" gives A, an empty item
    // and B.
    std::vector<CString> items;
    int selectedAtStart;
};

const ListCase kListCases[] = {
    {"TwoLinesPrefixWithoutCase", "Low\r\nHigh", "hi", -1, {"Low", "High"}, 1},
    {"NoLineBreakOneItem", "Only", "", -1, {"Only"}, -1},
    {"EmptyLinesKeptFinalBreakAddsNone", "A\r\n\r\nB\r\n", "", -1, {"A", "", "B"}, -1},
    {"IndexSelects", "A\r\nB\r\nC", "", 2, {"A", "B", "C"}, 2},
    {"IndexPastTheEndSelectsNothing", "A\r\nB", "", 5, {"A", "B"}, -1},
    {"TextWinsOverIndex", "Alpha\r\nBeta", "be", 0, {"Alpha", "Beta"}, 1},
    {"EmptyList", "", "x", -1, {}, -1},
};

class ListSelectStart : public ::testing::TestWithParam<ListCase> {};

TEST_P(ListSelectStart, ShowsTheLinesAndSelects)
{
    const ListCase& c = GetParam();
    CHMIListSelectDlg dlg;
    dlg.m_strList = c.list;
    dlg.m_strSelect = c.select;
    dlg.m_nSelect = c.index;
    std::vector<CString> items;
    // -1 already stands for no selection, so -2 reveals a callback that never ran.
    int sel = -2;
    WhenOpen(dlg, [&] {
        items = Items(dlg);
        sel = dlg.m_list.GetCurSel();
    });
    EXPECT_EQ(dlg.DoModal(), IDABORT);
    EXPECT_EQ(items, c.items);
    EXPECT_EQ(sel, c.selectedAtStart);
}

INSTANTIATE_TEST_SUITE_P(Lists, ListSelectStart, ::testing::ValuesIn(kListCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ListSelectDialog, OkReturnsTheClickedLineAndItsIndex)
{
    CHMIListSelectDlg dlg;
    dlg.m_strList = "Low\r\nHigh\r\nMax";
    dlg.m_strSelect = "hi";
    WhenOpen(dlg, [&] {
        // The dialog opens with High selected through hi; the click moves the selection to row 2,
        // and OK must return that one.
        QTest::mouseClick(List(dlg)->viewport(), Qt::LeftButton, {}, ItemCentre(dlg, 2));
        Click(dlg, IDOK);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_strSelect, "Max");
    EXPECT_EQ(dlg.m_nSelect, 2);
}

TEST(ListSelectDialog, OkWithNothingSelectedKeepsTheText)
{
    CHMIListSelectDlg dlg;
    dlg.m_strList = "Low\r\nHigh";
    dlg.m_strSelect = "medium";
    WhenOpen(dlg, [&] { Click(dlg, IDOK); });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    // No line starts with medium, so nothing is selected and OK leaves the text alone.
    EXPECT_EQ(dlg.m_strSelect, "medium");
    EXPECT_EQ(dlg.m_nSelect, -1);
}

TEST(ListSelectDialog, DoubleClickClosesLikeOk)
{
    CHMIListSelectDlg dlg;
    dlg.m_strList = "Low\r\nHigh";
    WhenOpen(dlg, [&] {
        QTest::mouseClick(List(dlg)->viewport(), Qt::LeftButton, {}, ItemCentre(dlg, 0));
        QTest::mouseDClick(List(dlg)->viewport(), Qt::LeftButton, {}, ItemCentre(dlg, 0));
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_strSelect, "Low");
    EXPECT_EQ(dlg.m_nSelect, 0);
}

TEST(ListSelectDialog, CancelChangesNothing)
{
    CHMIListSelectDlg dlg;
    dlg.m_strList = "Low\r\nHigh";
    dlg.m_strSelect = "Lo";
    WhenOpen(dlg, [&] {
        QTest::mouseClick(List(dlg)->viewport(), Qt::LeftButton, {}, ItemCentre(dlg, 1));
        Click(dlg, IDCANCEL);
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    // High was clicked, but Cancel copies neither the line nor its index back.
    EXPECT_EQ(dlg.m_strSelect, "Lo");
    EXPECT_EQ(dlg.m_nSelect, -1);
}

TEST(ListSelectDialog, Renders)
{
    CHMIListSelectDlg dlg;
    dlg.m_strList = "Recipe A\r\nRecipe B\r\nRecipe C";
    dlg.m_strSelect = "recipe b";
    // The lower-case text selects Recipe B, so the picture includes a selected row.
    WhenOpen(dlg, [&] { SaveShot(dlg, "listselect-143.png"); });
    dlg.DoModal();
}

} // namespace
