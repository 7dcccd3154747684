// Hiding and showing columns of the report list: the display order and widths, the header's
// refusals while a column is hidden (QTest drags on the real header), and the header's menu
// chosen by mouse.
#include "ListsTestSupport.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

using namespace lists_test;

namespace {
std::vector<int> Order(CHMIProListCtrl& l)
{
    std::vector<int> o(static_cast<size_t>(l.GetColumnCount()));
    l.GetColumnOrderArray(o.data(), int(o.size()));
    return o;
}
} // namespace

TEST(ReportColumns, HiddenColumnsGatherInFrontAndComeBack)
{
    ReportList f;
    f.Columns("A,60;B,70;C,80;D,90");
    f.Row({"a", "b", "c", "d"});
    ASSERT_TRUE(f.list.ShowColumn(2, FALSE));
    EXPECT_EQ(Order(f.list), (std::vector<int>{2, 0, 1, 3}));
    EXPECT_EQ(f.list.GetColumnWidth(2), 0);
    EXPECT_FALSE(f.list.IsColumnVisible(2));
    EXPECT_EQ(f.list.GetFirstVisibleColumn(), 0);
    EXPECT_EQ(f.list.GetHiddenColumnsText(), "2");
    f.list.SetColumnWidth(2, 50);
    EXPECT_EQ(f.list.GetColumnWidth(2), 0) << "a hidden column's width is refused";
    ASSERT_TRUE(f.list.ShowColumn(2, TRUE));
    EXPECT_EQ(Order(f.list), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(f.list.GetColumnWidth(2), 80);

    // Hidden twice: the width kept is 0
    f.list.ShowColumn(1, FALSE);
    f.list.ShowColumn(1, FALSE);
    f.list.ShowColumn(1, TRUE);
    EXPECT_EQ(f.list.GetColumnWidth(1), 0);
    EXPECT_FALSE(f.list.ShowColumn(9, FALSE)) << "no such column";
    f.list.SetHiddenColumnsText("0@3");
    EXPECT_FALSE(f.list.IsColumnVisible(0));
    EXPECT_FALSE(f.list.IsColumnVisible(3));
}

TEST(ReportColumns, TheHeaderRefusesToResizeOrPassAHiddenColumn)
{
    ReportList f;
    f.Columns("A,60;B,70;C,80;D,90");
    f.Row({"a", "b", "c", "d"});
    f.list.ShowColumn(2, FALSE);
    QCoreApplication::processEvents();
    QWidget* h = f.Header();
    const int y = h->height() / 2;
    // The divider at x = 0 belongs to the hidden column and to nothing else shown there
    QTest::mousePress(h, Qt::LeftButton, {}, QPoint(0, y));
    QMouseEvent move(QEvent::MouseMove, QPointF(40, y), h->mapToGlobal(QPointF(40, y)), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(h, &move);
    QTest::mouseRelease(h, Qt::LeftButton, {}, QPoint(40, y));
    EXPECT_EQ(f.list.GetColumnWidth(2), 0);
    // Dropping column D at the very front lands it behind the hidden column
    QTest::mousePress(h, Qt::LeftButton, {}, QPoint(60 + 70 + 40, y));
    QMouseEvent drag(QEvent::MouseMove, QPointF(-3, y), h->mapToGlobal(QPointF(-3, y)), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(h, &drag);
    QTest::mouseRelease(h, Qt::LeftButton, {}, QPoint(-3, y));
    EXPECT_EQ(Order(f.list), (std::vector<int>{2, 3, 0, 1}));
    // A visible column resizes as usual
    QTest::mousePress(h, Qt::LeftButton, {}, QPoint(90, y));
    QMouseEvent grow(QEvent::MouseMove, QPointF(110, y), h->mapToGlobal(QPointF(110, y)), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(h, &grow);
    QTest::mouseRelease(h, Qt::LeftButton, {}, QPoint(110, y));
    EXPECT_EQ(f.list.GetColumnWidth(3), 110);
}

TEST(ReportColumns, TheHeaderMenuListsTheColumnsAndTogglesOneByMouse)
{
    ReportList f;
    f.Columns("A,60;B,70;C,80");
    f.Row({"a", "b", "c"});
    f.list.ShowColumn(1, FALSE);
    QCoreApplication::processEvents();
    std::vector<std::pair<CString, bool>> offered;
    SetPopupMenuChooser([&](CMenu& menu) -> UINT {
        offered.clear();
        for (const auto& item : menu.Items())
            offered.emplace_back(item.text, (item.flags & MF_CHECKED) != 0);
        return 1;  // column B
    });
    QWidget* h = f.Header();
    QTest::mouseClick(h, Qt::RightButton, {}, QPoint(100, h->height() / 2));
    EXPECT_EQ(offered, (std::vector<std::pair<CString, bool>>{{"A", true}, {"B", false}, {"C", true}}));
    EXPECT_TRUE(f.list.IsColumnVisible(1));
    EXPECT_EQ(f.list.GetColumnWidth(1), 70);
    // A right click on the rows offers no column menu
    offered.clear();
    QTest::mouseClick(f.Client(), Qt::RightButton, {}, f.CellCentre(0, 0));
    EXPECT_TRUE(offered.empty());
    SetPopupMenuChooser(nullptr);
}
