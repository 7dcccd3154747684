// The owner-drawn list and its header: back colours per column and per cell, alignment codes,
// and the header's height scale.
#include "ListsTestSupport.h"

#include "lists/ExtListCtrl.h"
#include "platform/gdiplus/SysColors.h"

#include <gtest/gtest.h>

using namespace lists_test;

// Builds one three-column, three-row report list, gives a column and a cell their own back
// colours, selects a row, and judges the result from pixels of one offscreen grab. The colours are
// looked up from the selection down to the cell, the column and the list's own background.
// Everything must be set before the grab, since later checks only read that image.
TEST(ExtList, CellColoursWinOverColumnColoursAndSelectionOverBoth)
{
    ListParent parent;
    parent.Make();
    CExtListCtrl list;
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(5, 5, 405, 205), &parent, 100));
    // The style passed to Create lacks this bit, so the list adds it itself.
    EXPECT_TRUE(list.GetStyle() & LVS_OWNERDRAWFIXED);
    EXPECT_TRUE(list.m_header.GetSafeHwnd()) << "the header is attached when the list is made";
    const int plainHeight = list.ListView()->HeaderHeight();
    list.SetHeaderHeightScale(1.0f);
    EXPECT_EQ(list.ListView()->HeaderHeight(), plainHeight);
    list.InsertColumn(0, "Left", LVCFMT_LEFT, 100);
    list.InsertColumn(1, "Right", LVCFMT_RIGHT, 100);
    list.InsertColumn(2, "Centre", LVCFMT_CENTER, 100);
    // One digit per column, in column order: 0 left, 2 right, 1 centre.
    EXPECT_EQ(list.m_header.m_strAlign, "021");
    list.SetRowHeight(24);
    for (int i = 0; i < 3; ++i) {
        list.InsertItem(i, "ab");
        list.SetItemText(i, 1, "cd");
        list.SetItemText(i, 2, "ef");
    }
    EXPECT_EQ(list.ListView()->RowHeight(), 24);
    list.AddColumnBackColor(1, RGB(0, 255, 0));
    // The column comes first, then the row: this is column 1 in row 0.
    list.AddCellBackColor(1, 0, RGB(255, 0, 0));
    list.AddCellBackColor(1, 0, RGB(0, 0, 255));  // the first entry wins
    COLORREF cr = 0;
    EXPECT_TRUE(list.FindCellBackColor(1, 0, cr));
    EXPECT_EQ(cr, RGB(255, 0, 0));
    EXPECT_FALSE(list.FindColumnBackColor(2, cr));
    list.SetItemState(2, LVIS_SELECTED, LVIS_SELECTED);
    const QImage img = Grab(list);
    SavePng(img, "ext-list");
    const int hh = list.ListView()->HeaderHeight();
    // The grab includes the header, so row 1 is sampled at hh + 36, its middle.
    auto y = [&](int row) { return hh + row * 24 + 12; };
    EXPECT_EQ(At(img, 150, y(0)), RGB(255, 0, 0)) << "the cell's colour";
    EXPECT_EQ(At(img, 150, y(1)), RGB(0, 255, 0)) << "the column's colour";
    EXPECT_EQ(At(img, 150, y(2)), GetSysColor(COLOR_HIGHLIGHT)) << "a selected row ignores both";
    EXPECT_EQ(At(img, 210, y(1)), list.GetBkColor());
    // Right-aligned text ends near the right of its cell; centred text sits in the middle
    auto darkIn = [&](int from, int to, int row) {
        // Pure green has a qGray of 127, above the limit of 110, so row 1's background isn't
        // counted as text. Red gives 87 and would be.
        int n = 0;
        for (int x = from; x < to; ++x)
            n += qGray(img.pixel(x, y(row))) < 110 ? 1 : 0;
        return n;
    };
    EXPECT_GT(darkIn(180, 200, 1), 0);
    EXPECT_EQ(darkIn(104, 150, 1), 0);
    EXPECT_GT(darkIn(240, 262, 1), 0);
    EXPECT_EQ(darkIn(204, 230, 1), 0);
    parent.DestroyWindow();
}
