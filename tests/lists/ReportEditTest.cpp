// In-place editing and check boxes of the report list, by QTest mouse and key events on the
// real widgets: the second click on a selected row edits the cell under it, Tab wraps to
// column 0, Escape and an unchanged Enter send nothing, Up and Down move the editor, and the
// check modes decide what a click on a check box does.
#include "ListsTestSupport.h"

#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

using namespace lists_test;

namespace {
struct EditList : ReportList {
    EditList()
    {
        Columns("Tag,100;Value,100,2;Unit,100");
        for (int i = 0; i < 4; ++i) {
            CString t;
            t.Format("tag%d", i);
            Row({t, "1.5", "bar"});
        }
        list.EnableEdit(TRUE);
        QCoreApplication::processEvents();
    }
    QLineEdit* Editor() const
    {
        CEdit* e = list.GetEditCtrl();
        return e && e->GetWidget() ? qobject_cast<QLineEdit*>(e->GetWidget()) : nullptr;
    }
    void Click(int row, int col) { QTest::mouseClick(Client(), Qt::LeftButton, {}, CellCentre(row, col)); }
};
} // namespace

TEST(ReportEdit, SecondClickEditsTheCellAndKeysMoveOrEndTheEdit)
{
    EditList f;
    f.Click(1, 1);
    EXPECT_FALSE(f.list.IsEditing()) << "the first click selects";
    EXPECT_EQ(f.list.GetCurSel(), 1);
    f.Click(1, 1);
    ASSERT_TRUE(f.list.IsEditing());
    QLineEdit* e = f.Editor();
    ASSERT_NE(e, nullptr);
    EXPECT_TRUE(e->isVisible());
    EXPECT_EQ(e->text(), "1.5");
    EXPECT_EQ(e->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight) << "the column is right-aligned";
    EXPECT_EQ(e->selectedText(), "1.5");

    // Enter with the text unchanged writes and sends nothing
    QTest::keyClick(e, Qt::Key_Return);
    EXPECT_FALSE(f.list.IsEditing());
    EXPECT_EQ(f.parent.Count(WM_HMI_EDIT_COMMITTED), 0);

    f.list.StartEdit(2, 2);
    e = f.Editor();
    e->setText("kPa");
    QTest::keyClick(e, Qt::Key_Tab);
    EXPECT_EQ(f.list.GetItemText(2, 2), "kPa");
    EXPECT_EQ(f.parent.Count(WM_HMI_EDIT_COMMITTED), 1);
    ASSERT_TRUE(f.list.IsEditing());
    e = f.Editor();
    EXPECT_EQ(e->text(), "tag2") << "Tab in the last column goes on with column 0 of the row";

    QTest::keyClick(e, Qt::Key_Down);
    e = f.Editor();
    EXPECT_EQ(e->text(), "tag3") << "Down edits the same column a row lower";
    e->setText("changed");
    QTest::keyClick(e, Qt::Key_Escape);
    EXPECT_FALSE(f.list.IsEditing());
    EXPECT_EQ(f.list.GetItemText(3, 0), "tag3") << "Escape leaves the cell";
    EXPECT_EQ(f.parent.Count(WM_HMI_EDIT_COMMITTED), 1);

    // A click while editing only ends the edit
    f.list.StartEdit(0, 0);
    f.Editor()->setText("t0");
    f.Click(1, 0);
    EXPECT_FALSE(f.list.IsEditing());
    EXPECT_EQ(f.list.GetItemText(0, 0), "t0");
    EXPECT_EQ(f.list.GetSortColumn(), -1);
}

TEST(ReportEdit, CheckModes)
{
    const struct {
        int mode;
        std::vector<int> checkedAfter;  // after clicking the boxes of rows 1 then 3
        int notices;
    } cases[] = {
        {1, {1, 3}, 2},
        {2, {3}, 2},
        {3, {}, 0},
    };
    for (const auto& c : cases) {
        EditList f;
        f.list.EnableEdit(FALSE);
        f.list.SetCheckMode(c.mode);
        QCoreApplication::processEvents();
        for (int row : {1, 3}) {
            CRect r;
            f.list.GetItemRect(row, &r, LVIR_BOUNDS);
            QTest::mouseClick(f.Client(), Qt::LeftButton, {}, QPoint(r.left + 6, r.CenterPoint().y));
        }
        std::vector<int> checked;
        for (int r = 0; r < 4; ++r)
            if (f.list.GetRowFlags(r) & HMI_ROW_CHECKED)
                checked.push_back(r);
        EXPECT_EQ(checked, c.checkedAfter) << "mode " << c.mode;
        EXPECT_EQ(f.parent.Count(WM_HMI_CHECK_CHANGED), c.notices) << "mode " << c.mode;
        if (c.mode == 2) {
            EXPECT_EQ(f.list.GetCurSel(), 3) << "the checked row is selected";
            EXPECT_EQ(f.list.GetSelectedCount(), 1);
        }
        // The space bar never reaches the list
        f.list.SetFocusedRow(0, TRUE);
        QTest::keyClick(f.Client(), Qt::Key_Space);
        EXPECT_FALSE(f.list.GetRowFlags(0) & HMI_ROW_CHECKED) << "mode " << c.mode;
    }
}
