// The bitmap list box: the two-column text of an entry, the picture's mask, the row height, and
// rows drawn in the "Windows" dialog and looked at in a saved image.
#include "DialogsTestSupport.h"
#include "platform/gdiplus/CDC.h"
#include "platform/gdiplus/SysColors.h"
#include "screens/HMIYjgOpenCloseDlg.h"

#include <QDir>
#include <QListWidget>
#include <QPainter>

using namespace dialogs_test;

namespace {

// Tests the bitmap list box at two levels: first its text formatting and picture mask as plain
// calls, then its painted rows inside an open dialog. The rendering tests queue a script with
// WhenOpen, and DoModal runs it. The script fills the list, records row rectangles and a grab of
// the viewport, and ends the dialog. Pixels are judged only after DoModal has returned, against
// one small drawn picture whose key colour, black frame and green centre sit at known offsets.
QColor Colour(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }

const QColor kKey(255, 0, 255);   // the picture's transparent colour (its top-left pixel)
const QColor kGreen(0, 160, 0);

// A 16 x 16 picture: the key colour around a green square with a black frame
QImage Picture()
{
    // Of the 16 x 16 pixels, the black frame covers 3 to 12 in both directions and the green 4 to
    // 11. The tests below sample by these offsets, so a change here must be carried over to them.
    QImage img(16, 16, QImage::Format_RGB32);
    img.fill(kKey);
    QPainter p(&img);
    p.fillRect(3, 3, 10, 10, Qt::black);
    p.fillRect(4, 4, 8, 8, kGreen);
    return img;
}

TEST(BmpListBox, DisplayTextPadsTheFirstColumnAndSplitsAtTheLastAt)
{
    struct Case {
        const char* entry;
        const char* shown;
    };
    // The first column is padded to 24 characters and never cut. "a@b@c" splits at its second @,
    // so "a@b" gets 21 spaces before "c". A first part of 24 or more characters runs straight into
    // the second. An @ in first place does not split, so "@only" stays whole.
    const Case cases[] = {
        {"Pump@Main pump", "Pump                    Main pump"},
        {"a@b@c", "a@b                     c"},
        {"@only", "@only                   "},
        {"Main.yjg", "Main.yjg                "},
        {"", "                        "},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123@x", "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123x"},
        {"exactly-twenty-four-char@y", "exactly-twenty-four-chary"},
        {"tail@", "tail                    "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        EXPECT_EQ(KDExtBmpListBox::DisplayText(c.entry), c.shown);
    }
}

TEST(BmpListBox, TheMaskClearsThePicturesTopLeftColour)
{
    KDExtBmpListBox box;
    ASSERT_TRUE(box.SetPicture(Picture()));
    ASSERT_TRUE(box.GetMask().IsMono());
    const QImage* mask = box.GetMask().Image();
    ASSERT_NE(mask, nullptr);
    ASSERT_EQ(mask->size(), QSize(16, 16));
    // These points lie in the key-coloured border, (2, 8) just left of the frame. The mask is
    // black there and white where the picture is to be seen, the black frame included.
    for (QPoint p : {QPoint(0, 0), QPoint(15, 15), QPoint(2, 8)})
        EXPECT_EQ(QColor(mask->pixel(p)), QColor(Qt::black)) << p.x() << "," << p.y();
    for (QPoint p : {QPoint(3, 3), QPoint(8, 8), QPoint(12, 12)})
        EXPECT_EQ(QColor(mask->pixel(p)), QColor(Qt::white)) << p.x() << "," << p.y();
    // A null image is refused, and it also drops the picture set before.
    EXPECT_FALSE(box.SetPicture(QImage()));
    EXPECT_FALSE(box.HasPicture());
}

class BmpListRender : public dialogs_test::UsersFixture {
protected:
    void SetUp() override
    {
        UsersFixture::SetUp();
        project.SetProjectFile("Test.qmp");
        ASSERT_TRUE(QDir(dir.path()).mkpath("YjgFiles"));
    }
};

TEST_F(BmpListRender, RowsShowThePictureAndTheTextOverTheFullWidth)
{
    CHMIYjgOpenDlg dlg(nullptr, app);
    ASSERT_TRUE(dlg.m_listWindows.SetPicture(Picture()));
    QImage shot;
    std::vector<QRect> rows;
    int height = 0;
    // The script only collects. The widgets are read while the dialog is up, and the assertions
    // that may leave the test early come after the loop has ended.
    WhenOpen(dlg, [&] {
        for (const char* s : {"Main.yjg", "Pump@Main pump", "Tank.yjg"})
            dlg.m_listWindows.AddString(s);
        // Row 1 is the selected one, which the pixel checks expect on the highlight colour.
        dlg.m_listWindows.SetCurSel(1);
        auto* list = static_cast<QListWidget*>(dlg.m_listWindows.GetWidget());
        list->clearFocus();
        QApplication::processEvents();
        for (int i = 0; i < 3; ++i)
            rows.push_back(list->visualItemRect(list->item(i)));
        height = dlg.m_listWindows.GetItemHeight(0);
        // visualItemRect gives viewport coordinates, so the viewport is grabbed and not the whole
        // list widget; otherwise the rectangles and the pixels would not line up.
        shot = list->viewport()->grab().toImage();
        dlg.OnCancel();
    });
    dlg.DoModal();
    ASSERT_FALSE(shot.isNull());
    QDir().mkpath(QStringLiteral(QM_TEST_OUTPUT_DIR));
    ASSERT_TRUE(shot.save(QStringLiteral(QM_TEST_OUTPUT_DIR "/bmp-listbox-188.png")));

    QImage probe(1, 1, QImage::Format_ARGB32);
    // The one-pixel image only serves to get a device context whose default font can be measured.
    // A line height of 16, for example, means rows of 22 pixels.
    CDC dc(&probe);
    TEXTMETRIC tm;
    dc.GetTextMetrics(&tm);
    EXPECT_EQ(height, int(tm.tmHeight) + 6) << "the default font's line and 6 pixels";

    const QColor window = Colour(GetSysColor(COLOR_WINDOW));
    const QColor highlight = Colour(GetSysColor(COLOR_HIGHLIGHT));
    // The gap on each side of the picture follows from this unit. With a base unit of 8 it would
    // be 2: the picture takes columns 2 to 17, columns 18 to 23 stay empty, and text may start at
    // 24.
    const int unit = KDExtBmpListBox::kBaseUnitX / 4;
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const QRect r = rows[size_t(i)];
        const QColor back = i == 1 ? highlight : window;
        // The picture is centred in the row's height: a row of 22 pixels puts its top 3 pixels
        // down.
        const int top = r.top() + (r.height() - 16) / 2;
        auto at = [&](int x, int y) { return shot.pixelColor(x, y); };
        EXPECT_EQ(at(unit + 8, top + 8), kGreen) << "the picture";
        EXPECT_EQ(at(unit + 3, top + 3), QColor(Qt::black));
        EXPECT_EQ(at(unit, top), back) << "the picture's key colour shows the row";
        EXPECT_EQ(at(unit + 15, top + 15), back);
        EXPECT_EQ(at(r.right() - 1, r.center().y()), back) << "the background fills the whole row";
        EXPECT_EQ(at(1, r.top() + 1), back);
        // Some text is drawn right of the picture cell, none in the gap before it (inside the
        // focus rectangle's one-pixel frame)
        int ink = 0;
        for (int x = unit + 16; x < 2 * unit + 20; ++x)
            for (int y = r.top() + 1; y < r.bottom(); ++y)
                ink += at(x, y) != back;
        EXPECT_EQ(ink, 0);
        // The count is still 0 here if the gap was empty, so what is added now comes from the
        // text.
        for (int x = 2 * unit + 20; x < r.right(); ++x)
            for (int y = r.top() + 1; y < r.bottom(); ++y)
                ink += at(x, y) != back;
        EXPECT_GT(ink, 20);
    }
}

TEST_F(BmpListRender, WithoutAPictureOnlyTheTextIsDrawn)
{
    CHMIYjgOpenDlg dlg(nullptr, app);
    // Clears any picture the dialog's list may hold, so that the row has text only.
    dlg.m_listWindows.SetPicture(QImage());
    QImage shot;
    QRect row;
    WhenOpen(dlg, [&] {
        dlg.m_listWindows.AddString("Main.yjg");
        auto* list = static_cast<QListWidget*>(dlg.m_listWindows.GetWidget());
        QApplication::processEvents();
        row = list->visualItemRect(list->item(0));
        shot = list->viewport()->grab().toImage();
        dlg.OnCancel();
    });
    dlg.DoModal();
    const QColor window = Colour(GetSysColor(COLOR_WINDOW));
    // These columns reach across the place a picture would take. Nothing selects the row, so the
    // plain window colour is expected.
    for (int x = 1; x < 20; ++x)
        for (int y = row.top() + 1; y < row.bottom(); ++y)
            ASSERT_EQ(shot.pixelColor(x, y), window) << x << "," << y;
}

} // namespace
