// The gradient header of the report lists: its own sort arrow from its own clicks, its
// gradient and separators drawn offscreen, and the flat look a record list shape gives it.
#include "ListsTestSupport.h"

#include "platform/gdiplus/SysColors.h"

#include <QTest>

#include <gtest/gtest.h>

using namespace lists_test;

TEST(ProHeader, ArrowFollowsClicksAndTheGradientIsDrawn)
{
    ReportList f;
    f.Columns("Tag,120;Value,120;Unit,120");
    f.Row({"pump", "1", "bar"});
    f.list.SubclassHeader();
    ASSERT_TRUE(f.list.IsHeaderSubclassed());
    CHMIProHeaderCtrl& h = f.list.GetProHeader();
    QWidget* w = f.Header();
    QCoreApplication::processEvents();
    auto click = [&](int x) { QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(x, w->height() / 2)); };
    EXPECT_EQ(h.GetArrowItem(), -1);
    click(60);
    EXPECT_EQ(h.GetArrowItem(), 0);
    EXPECT_FALSE(h.IsArrowUp()) << "the first arrow points down";
    click(60);
    EXPECT_TRUE(h.IsArrowUp());
    click(180);
    EXPECT_EQ(h.GetArrowItem(), 1);
    EXPECT_TRUE(h.IsArrowUp()) << "moved, pointing the same way";
    // A release over a divider counts as a click on its item
    QTest::mousePress(w, Qt::LeftButton, {}, QPoint(240, w->height() / 2));
    QTest::mouseRelease(w, Qt::LeftButton, {}, QPoint(240, w->height() / 2));
    EXPECT_EQ(h.GetArrowItem(), 1);
    EXPECT_FALSE(h.IsArrowUp());

    const QImage img = w->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    SavePng(img, "pro-header");
    // Light at the top, darker at the bottom (0xFFFFFF to 0xF4F2F1, as COLORREF)
    EXPECT_EQ(At(img, 300, 1), COLORREF(0xFFFFFF));
    const COLORREF bottom = At(img, 300, img.height() - 2);
    EXPECT_NE(bottom, COLORREF(0xFFFFFF));
    EXPECT_GE(GetRValue(bottom), 0xF1);
    // The separator right of the first item: shadow, then highlight
    EXPECT_EQ(At(img, 119, img.height() / 2), GetSysColor(COLOR_BTNSHADOW));

    h.SetShapeLook(RGB(0, 0, 128), FALSE, RGB(200, 237, 204));
    const QImage flat = w->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    SavePng(flat, "pro-header-flat");
    EXPECT_EQ(At(flat, 400, flat.height() / 2), RGB(200, 237, 204)) << "a flat header takes the shape's background";
}
