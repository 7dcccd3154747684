// Sorting the report list: the typed comparison of two cells, groups between separator rows,
// the direction of header clicks (QTest on the real header), rows that carry their records and
// states along, and a sorted list drawn offscreen.
#include "ListsTestSupport.h"

#include "lists/ListSortKey.h"

#include <QTest>

#include <gtest/gtest.h>

using namespace lists_test;

TEST(ReportSort, TypedComparisonOfCells)
{
    // Numbers compare by value, with a percent sign ignored, so "10%" follows "3". Hexadecimal
    // does too: 0x9 is 9 and comes before 0x1A, which is 26. Numbers go before words, and an empty
    // cell before both. Words ignore case; by character code "Tank" would come before "pump".
    const struct {
        std::vector<const char*> texts;
        std::vector<const char*> ascending;
    } cases[] = {
        {{"10", "9", "100"}, {"9", "10", "100"}},
        {{"2.5", "10%", "3"}, {"2.5", "3", "10%"}},
        {{"2024-01-02", "2023-12-31", "2024-01-01 08:00:00"}, {"2023-12-31", "2024-01-01 08:00:00", "2024-01-02"}},
        {{"Tank", "pump", "Valve"}, {"pump", "Tank", "Valve"}},
        // Hexadecimal needs its prefix: words stay words, negative numbers sort below positive ones
        {{"b", "abc", "0x1A", "0x9"}, {"0x9", "0x1A", "abc", "b"}},
        {{"3", "-5", "0"}, {"-5", "0", "3"}},
        {{"bad", "10", "2"}, {"2", "10", "bad"}},
        {{"", "1", "a"}, {"", "1", "a"}},
    };
    for (const auto& c : cases) {
        ReportList f;
        f.Columns("Value,80");
        for (const char* t : c.texts)
            f.Row({t});
        // No case holds two equal keys, so the descending order must be the exact reverse of the
        // ascending one.
        f.list.SortColumn(0, TRUE);
        std::vector<CString> want(c.ascending.begin(), c.ascending.end());
        EXPECT_EQ(f.Column(0), want) << c.texts[0];
        f.list.SortColumn(0, FALSE);
        std::reverse(want.begin(), want.end());
        EXPECT_EQ(f.Column(0), want) << c.texts[0] << " descending";
    }
    // Two different texts can tie, as the percent sign does not change the key. "inf" must be
    // refused explicitly if strtod does the parsing, because strtod accepts it as a number.
    EXPECT_EQ(CompareSortKeys(CListSortKey::From("50%"), CListSortKey::From("50")), 0);
    EXPECT_FALSE(CListSortKey::From("inf").isNumber);
    EXPECT_FALSE(CListSortKey::From("1 ").isNumber) << "the whole text";
}

TEST(ReportSort, SeparatorRowsSplitTheSortIntoGroups)
{
    ReportList f;
    f.Columns("Value,80;Tag,80");
    // The separators at rows 2 and 6 make three groups: rows 0-1, 3-5 and 7. Sorting down turns 9,
    // 7, 8 into 9, 8, 7 inside the middle group, while the 9 never passes the separator above it.
    for (const char* t : {"3", "1", "--", "9", "7", "8", "--", "2"})
        f.Row({t, t});
    f.list.SetGroupSeparator("--");
    f.list.SortColumn(0, FALSE);
    EXPECT_EQ(f.Column(0), (std::vector<CString>{"3", "1", "--", "9", "8", "7", "--", "2"}));
    EXPECT_EQ(f.Column(1), f.Column(0)) << "rows move whole";
    // One notice covers the whole sort, not one for each group.
    EXPECT_EQ(f.parent.Count(WM_HMI_SORTED), 1);
}

TEST(ReportSort, HeaderClicksSortUpThenDownAndAChangedTextStartsOver)
{
    ReportList f;
    f.Columns("Tag,100;Value,100");
    f.list.SubclassHeader();
    const char* rows[][2] = {{"pump", "10"}, {"Tank", "9"}, {"valve", "100"}};
    for (const auto& r : rows)
        f.Row({r[0], r[1]});
    // Row 1 is "Tank" with the value 9, the smallest, so the first ascending sort must bring it to
    // row 0 with its data, check mark and selection.
    f.list.SetItemData(1, 42);
    f.list.SetCheckMode(1);
    f.list.SetRowFlags(1, HMI_ROW_CHECKED | HMI_ROW_SELECTED);
    QCoreApplication::processEvents();
    QWidget* h = f.Header();
    // The click point comes from the header's own item rectangle, so it stays right if the column
    // widths above change.
    auto click = [&](int col) {
        CRect r;
        f.list.GetHeaderCtrl()->GetItemRect(col, &r);
        QTest::mouseClick(h, Qt::LeftButton, {}, QPoint(r.CenterPoint().x, r.CenterPoint().y));
    };
    click(1);
    EXPECT_EQ(f.Column(1), (std::vector<CString>{"9", "10", "100"}));
    EXPECT_EQ(f.list.GetItemData(0), DWORD_PTR(42)) << "the record follows its row";
    EXPECT_EQ(f.list.GetRowFlags(0) & (HMI_ROW_CHECKED | HMI_ROW_SELECTED), HMI_ROW_CHECKED | HMI_ROW_SELECTED);
    click(1);
    EXPECT_EQ(f.Column(1), (std::vector<CString>{"100", "10", "9"}));
    EXPECT_FALSE(f.list.IsSortAscending());
    // After the descending sort row 0 holds "100". The new text drops the sort column to -1, so
    // the next click sorts upwards as on an unsorted list, and 1000 ends up last.
    f.list.SetItemText(0, 1, "1000");
    EXPECT_EQ(f.list.GetSortColumn(), -1) << "a changed text marks the rows unsorted";
    click(1);
    EXPECT_EQ(f.Column(1), (std::vector<CString>{"9", "10", "1000"}));
    click(0);
    EXPECT_EQ(f.Column(0), (std::vector<CString>{"pump", "Tank", "valve"}));
    // There is one notice for each of the four clicks; the changed text sends none.
    EXPECT_EQ(f.parent.Count(WM_HMI_SORTED), 4);
    EXPECT_EQ(f.list.GetProHeader().GetArrowItem(), 0) << "the header moved its own arrow";

    const QImage img = Grab(f.list);
    SavePng(img, "report-sorted");
    // The first row is drawn with its text: something dark on the left of its first cell
    const QPoint cell = f.CellCentre(0, 0);
    // The column is 100 wide, so the 45 pixels left of its centre begin about 5 pixels into the
    // cell, where left-aligned text stands. One dark pixel is enough, whatever the font.
    int dark = 0;
    for (int x = cell.x() - 45; x < cell.x(); ++x)
        dark += qGray(img.pixel(x + 1, cell.y() + 1)) < 100 ? 1 : 0;
    EXPECT_GT(dark, 0);
}
