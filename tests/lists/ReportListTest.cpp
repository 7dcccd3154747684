// The report list's records and operations: column specs, cell colours by row and column,
// formatted texts, row moves, row-flag counts and selection, and the records that follow
// their rows.
#include "ListsTestSupport.h"

#include "platform/gdiplus/SysColors.h"

#include <gtest/gtest.h>

using namespace lists_test;

// A single list runs through all the cases, so each SetColumns call must throw away the columns
// and rows the case before it left behind. The last case has to stay last, because the heading
// lookups after the loop search its columns.
TEST(ReportList, ColumnSpecs)
{
    ReportList f;
    // Semicolons part the columns, commas part heading, width and format. A missing width gives
    // 100 and a missing format gives left. In "B,x,7" the width is no number and becomes 0, and
    // the unknown format 7 falls back to left. Blanks before a heading are kept, as in " C".
    // Pieces with no heading make no column, and a spec that yields none returns FALSE.
    const struct {
        const char* spec;
        BOOL result;
        std::vector<std::tuple<const char*, int, int>> columns;  // heading, width, format
    } cases[] = {
        {"Name;Value, 50, 2", TRUE, {{"Name", 100, LVCFMT_LEFT}, {"Value", 50, LVCFMT_RIGHT}}},
        {"", FALSE, {}},
        {";;,;", FALSE, {}},
        {"A,20,1;B,x,7; C", TRUE, {{"A", 20, LVCFMT_CENTER}, {"B", 0, LVCFMT_LEFT}, {" C", 100, LVCFMT_LEFT}}},
        {"Date, 100; Time, 100; Index, 80",
         TRUE,
         {{"Date", 100, LVCFMT_LEFT}, {" Time", 100, LVCFMT_LEFT}, {" Index", 80, LVCFMT_LEFT}}},
    };
    for (const auto& c : cases) {
        // Without a row put in first, the count of 0 below would hold even if SetColumns kept the
        // rows. Cases 1, 3 and 4 add it while the list has no columns at all.
        f.Row({"x", "y"});
        EXPECT_EQ(f.list.SetColumns(c.spec), c.result) << c.spec;
        EXPECT_EQ(f.list.GetItemCount(HMI_ROW_ANY), 0) << "rows go with the old columns";
        ASSERT_EQ(f.list.GetColumnCount(), int(c.columns.size())) << c.spec;
        for (int i = 0; i < int(c.columns.size()); ++i) {
            const auto& [heading, width, fmt] = c.columns[size_t(i)];
            EXPECT_EQ(f.list.GetColumnHeading(i), heading) << c.spec;
            EXPECT_EQ(f.list.GetColumnWidth(i), width) << c.spec;
            LVCOLUMN col;
            // GetColumn fills only the fields named in the mask, so fmt has to be asked for here.
            col.mask = LVCF_FMT;
            f.list.GetColumn(i, &col);
            EXPECT_EQ(col.fmt, fmt) << c.spec;
        }
    }
    // The lookup ignores case and outer blanks on both sides: "INDEX" finds the heading stored as
    // " Index".
    EXPECT_EQ(f.list.FindColumnByHeading("  date "), 0);
    EXPECT_EQ(f.list.FindColumnByHeading("INDEX"), 2);
    EXPECT_EQ(f.list.FindColumnByHeading("nothing"), -1);
}

TEST(ReportList, CellColoursByRowAndColumn)
{
    ReportList f;
    f.Columns("A;B;C");
    for (int i = 0; i < 5; ++i)
        f.Row({"a", "b", "c"});
    const COLORREF text = GetSysColor(COLOR_WINDOWTEXT);
    // An index of -1 stands for every row or every column, so this call colours the whole of
    // column 2.
    f.list.SetItemTextColor(-1, 2, RGB(1, 2, 3), FALSE);
    for (int r = 0; r < 5; ++r) {
        EXPECT_EQ(f.list.GetItemTextColor(r, 2), RGB(1, 2, 3)) << r;
        EXPECT_EQ(f.list.GetItemTextColor(r, 1), text) << r;
    }
    // Row 3 now has two colours of its own, in column 0 from this call and in column 2 from the
    // column-wide one. The reset has to clear both.
    f.list.SetItemTextColor(3, 0, RGB(9, 9, 9), FALSE);
    f.list.SetItemTextColor(3, -1, COLORREF(-1), FALSE);
    for (int c = 0; c < 3; ++c)
        EXPECT_EQ(f.list.GetItemTextColor(3, c), text) << "reset to the window-text colour";
    f.list.SetItemBkColor(-1, -1, RGB(0, 0, 255), FALSE);
    EXPECT_EQ(f.list.GetItemBkColor(4, 1), RGB(0, 0, 255));
    EXPECT_EQ(f.list.GetItemBkColor(9, 1), COLORREF(-1)) << "no such row";

    // A new column comes with the default colours; the others keep theirs
    f.list.InsertColumn(1, "New", LVCFMT_LEFT, 40);
    EXPECT_EQ(f.list.GetItemBkColor(2, 1), GetSysColor(COLOR_WINDOW));
    EXPECT_EQ(f.list.GetItemBkColor(2, 2), RGB(0, 0, 255));
    // Row 0 is read because row 3 lost this colour in the reset.
    EXPECT_EQ(f.list.GetItemTextColor(0, 3), RGB(1, 2, 3)) << "column 2 is now column 3";
    f.list.DeleteColumn(1);
    EXPECT_EQ(f.list.GetItemTextColor(0, 2), RGB(1, 2, 3));

    // The colours reach the screen through the custom draw
    f.list.SetItemBkColor(1, 1, RGB(255, 255, 0), FALSE);
    const QImage img = Grab(f.list);
    SavePng(img, "report-colours");
    // The cell centre is shifted by one pixel in each direction to reach the same spot in the
    // grabbed image. Column 1 has the default width of 100, so 20 to the left of its centre is
    // about 30 pixels into the cell, beyond its single left-aligned letter.
    const QPoint p = f.CellCentre(1, 1) + QPoint(1, 1);
    EXPECT_EQ(At(img, p.x() - 20, p.y()), RGB(255, 255, 0));
    // The cell one row lower must still be blue, which shows that the yellow went to one cell and
    // not to the column.
    const QPoint q = f.CellCentre(2, 1) + QPoint(1, 1);
    EXPECT_EQ(At(img, q.x() - 20, q.y()), RGB(0, 0, 255));
}

TEST(ReportList, FormattedTextsMovesAndFlags)
{
    ReportList f;
    f.Columns("A;B");
    for (int i = 0; i < 8; ++i) {
        CString t;
        t.Format("row %d", i);
        f.Row({t, "x"});
        f.list.SetItemData(i, DWORD_PTR(100 + i));
    }
    // With decimals at -1 the text carries no needless zeros, so 3.0 gives "3" while 100.0 keeps
    // its "100". A fixed count rounds as printf does: -0.5 with 0 decimals goes to the even
    // neighbour and keeps its sign, "-0".
    const struct {
        double v;
        int decimals;
        const char* text;
    } doubles[] = {{2.5, -1, "2.5"}, {3.0, -1, "3"}, {3.14159, 2, "3.14"}, {-0.5, 0, "-0"}, {100.0, -1, "100"}};
    for (const auto& d : doubles) {
        f.list.SetItemDouble(0, 1, d.v, d.decimals);
        EXPECT_EQ(f.list.GetItemText(0, 1), d.text) << d.v;
    }
    // 4000000000 lies above the largest 32-bit signed value, 2147483647, and would come out
    // negative if formatted as an int.
    f.list.SetItemUInt(0, 1, 4000000000u);
    EXPECT_EQ(f.list.GetItemText(0, 1), "4000000000");

    // MoveItem 5 -> 2 deletes the old row 5 (row 6 after the insertion); 2 -> 5 the other way
    ASSERT_TRUE(f.list.MoveItem(5, 2));
    EXPECT_EQ(f.list.GetItemText(2, 0), "row 5");
    EXPECT_EQ(f.list.GetItemData(2), DWORD_PTR(105)) << "the caller's data comes along";
    EXPECT_EQ(f.list.GetItemText(6, 0), "row 6");
    EXPECT_EQ(f.list.GetItemCount(HMI_ROW_ANY), 8);
    // The target is an insertion place counted before the old row goes. The copy enters at 5, then
    // old row 2 is deleted and the copy slips to 4. The first move is therefore not undone: "row
    // 4" now stands at 5.
    ASSERT_TRUE(f.list.MoveItem(2, 5));
    EXPECT_EQ(f.list.GetItemText(4, 0), "row 5");
    EXPECT_EQ(f.list.GetItemText(2, 0), "row 2");
    f.list.MoveRowTo(0, 99);
    EXPECT_EQ(f.list.GetItemText(7, 0), "row 0") << "clamped to the last row";
    EXPECT_EQ(f.list.GetItemData(7), DWORD_PTR(100));

    // Counts by flags; selection
    f.list.SetCheckMode(1);
    f.list.SetRowFlags(1, HMI_ROW_CHECKED);
    f.list.SetRowFlags(3, HMI_ROW_CHECKED | HMI_ROW_SELECTED);
    // A row counts when it has all the flags asked for: rows 1 and 3 are checked, but only row 3
    // is also selected. A mask of 0 counts nothing; HMI_ROW_ANY is the one for all rows.
    EXPECT_EQ(f.list.GetItemCount(HMI_ROW_CHECKED), 2);
    EXPECT_EQ(f.list.GetItemCount(0), 0);
    EXPECT_EQ(f.list.GetItemCount(HMI_ROW_CHECKED | HMI_ROW_SELECTED), 1);
    // The search begins after the given row, since row 1 is checked itself and is not the answer.
    EXPECT_EQ(f.list.FindNextRow(HMI_ROW_CHECKED, 1), 3);
    // Row 3 is already selected through its flags, and these calls add to the selection. Turning
    // multiple selection off then has rows 1, 3, 4 and 7 to choose from.
    for (int r : {1, 4, 7})
        f.list.SetCurSel(r, TRUE);
    f.list.SetMultiSel(FALSE);
    EXPECT_EQ(f.list.GetSelectedCount(), 1);
    EXPECT_EQ(f.list.GetCurSel(), 1) << "the first selected row stays";
    f.list.SetMultiSel(TRUE);
    f.list.SelectAll();
    EXPECT_EQ(f.list.GetSelectedCount(), 8);
    f.list.SetCurSel(-1, FALSE);
    EXPECT_EQ(f.list.GetSelectedCount(), 0);
}
