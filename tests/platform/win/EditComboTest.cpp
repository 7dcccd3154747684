// The edit's undo, clipboard and character positions, the combo box's edit child, selection
// field and dropped list, and the three-state check boxes, on the real Qt controls and the
// real clipboard.
#include "WinTestSupport.h"
#include "platform/win/Clipboard.h"
#include "platform/win/Controls.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace {
// A visible top-level window to hold the controls under test. Tests declare it before their
// controls, so it is destroyed after them.
struct Parent {
    Parent()
    {
        wnd.CreateEx(0, nullptr, "controls", WS_OVERLAPPEDWINDOW, CRect(0, 0, 300, 300), nullptr, 0);
        wnd.ShowWindow(SW_SHOW);
    }
    ~Parent() { wnd.DestroyWindow(); }
    CWnd wnd;
};
}  // namespace

TEST(EditControl, UndoClipboardAndCharacterPositions)
{
    Parent p;
    CEdit edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, CRect(10, 10, 200, 30), &p.wnd, 5));
    auto* line = qobject_cast<QLineEdit*>(edit.GetWidget());
    ASSERT_NE(line, nullptr);
    edit.SetFocus();
    EXPECT_FALSE(edit.CanUndo());
    // Typed through Qt's key events, as a user would, because text set by code would neither mark
    // the edit as modified nor leave anything to undo.
    QTest::keyClicks(line, "abc");
    EXPECT_TRUE(edit.GetModify());
    EXPECT_TRUE(edit.CanUndo());
    EXPECT_TRUE(edit.Undo());
    CString text;
    edit.GetWindowText(text);
    EXPECT_EQ(text, "") << "the typing is taken back";
    edit.SetWindowText("pump 7");
    EXPECT_FALSE(edit.CanUndo()) << "a text set empties what can be undone";
    EXPECT_FALSE(edit.GetModify());

    // Where the characters stand, seen from the caret
    edit.SetSel(0, 0);
    EXPECT_EQ(CEdit::GetCaretPos().x, edit.PosFromChar(0).x);
    edit.SetSel(1, 1);
    // The caret stands before character 1, which must lie strictly between the left edges of
    // characters 0 and 2. Comparing order instead of pixels keeps the test independent of the
    // font.
    EXPECT_GT(CEdit::GetCaretPos().x, edit.PosFromChar(0).x);
    EXPECT_LT(CEdit::GetCaretPos().x, edit.PosFromChar(2).x);
    edit.SetSel(6, 6);
    EXPECT_LT(edit.PosFromChar(5).x, CEdit::GetCaretPos().x);
    // "pump 7" has characters 0 to 5. The caret can stand at 6, behind the last one, but there is
    // no character whose position could be given.
    EXPECT_EQ(edit.PosFromChar(6), CPoint(-1, -1));

    // The real clipboard
    edit.SetSel(0, 4);
    edit.Copy();
    EXPECT_EQ(GetClipboardText(), "pump");
    // The range excludes its end: 5 to 6 covers just the "7", so the cut leaves "pump " with its
    // trailing space.
    edit.SetSel(5, 6);
    edit.Cut();
    EXPECT_EQ(GetClipboardText(), "7");
    edit.GetWindowText(text);
    EXPECT_EQ(text, "pump ");
    SetClipboardText("12");
    // An empty selection behind the space makes Paste insert "12" there without replacing
    // anything.
    edit.SetSel(5, 5);
    edit.Paste();
    edit.GetWindowText(text);
    EXPECT_EQ(text, "pump 12");
    edit.DestroyWindow();
}

TEST(ComboBoxControl, EditChildSelectionFieldAndDroppedList)
{
    Parent p;
    CComboBox drop, list;
    ASSERT_TRUE(drop.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWN, CRect(10, 10, 150, 200), &p.wnd, 7));
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, CRect(10, 50, 150, 200), &p.wnd, 8));
    // Only a combo box with an edit part has the edit child, as its window of id 1001
    CWnd* edit = drop.GetDlgItem(int(CComboBox::kEditChildID));
    ASSERT_NE(edit, nullptr);
    EXPECT_TRUE(edit->IsKindOf(RUNTIME_CLASS(CEdit)));
    EXPECT_EQ(edit->GetWidget(), qobject_cast<QComboBox*>(drop.GetWidget())->lineEdit());
    EXPECT_EQ(list.GetDlgItem(int(CComboBox::kEditChildID)), nullptr);

    // The selection field keeps its height; the rest of what MoveWindow asks is the list's
    EXPECT_EQ(drop.SetItemHeight(-1, 14), CB_OKAY);
    EXPECT_EQ(drop.GetItemHeight(-1), 14);
    EXPECT_EQ(drop.SetItemHeight(3, 14), CB_ERR);
    drop.MoveWindow(20, 20, 120, 147);
    // The field is 6 pixels higher than its item height of 14. Of the 147 asked for, 127 remain
    // for the list, and the dropped rectangle covers both.
    EXPECT_EQ(drop.GetWidget()->height(), 20);
    CRect dropped;
    drop.GetDroppedControlRect(&dropped);
    EXPECT_EQ(dropped.Height(), 147);
    EXPECT_EQ(dropped.Width(), 120);

    // The items have to be there before the list is dropped, as an empty QComboBox opens no popup.
    drop.AddString("one");
    drop.AddString("two");
    EXPECT_FALSE(drop.GetDroppedState());
    drop.ShowDropDown(TRUE);
    EXPECT_TRUE(drop.GetDroppedState());
    drop.ShowDropDown(FALSE);
    EXPECT_FALSE(drop.GetDroppedState());
    drop.DestroyWindow();
    list.DestroyWindow();
}

TEST(ButtonControl, ThreeStateBoxesStepThroughTheirStates)
{
    Parent p;
    CButton automatic, plain, two;
    ASSERT_TRUE(automatic.Create("a", WS_CHILD | WS_VISIBLE | BS_AUTO3STATE, CRect(10, 10, 100, 30), &p.wnd, 1));
    ASSERT_TRUE(plain.Create("b", WS_CHILD | WS_VISIBLE | BS_3STATE, CRect(10, 40, 100, 60), &p.wnd, 2));
    ASSERT_TRUE(two.Create("c", WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX, CRect(10, 70, 100, 90), &p.wnd, 3));
    automatic.SetCheck(BST_INDETERMINATE);
    EXPECT_EQ(automatic.GetCheck(), BST_INDETERMINATE);
    // Unchecked, checked, indeterminate, as Windows steps
    automatic.SetCheck(BST_UNCHECKED);
    // Starting from unchecked, three clicks go once round the cycle and end where they began.
    const int expected[] = {BST_CHECKED, BST_INDETERMINATE, BST_UNCHECKED};
    for (int e : expected) {
        automatic.Click();
        EXPECT_EQ(automatic.GetCheck(), e);
    }
    plain.SetCheck(BST_CHECKED);
    // BS_3STATE, unlike BS_AUTO3STATE, leaves its state alone when clicked, so the check set by
    // code stays.
    plain.Click();
    EXPECT_EQ(plain.GetCheck(), BST_CHECKED) << "its owner sets it";
    two.SetCheck(BST_INDETERMINATE);
    EXPECT_EQ(two.GetCheck(), BST_UNCHECKED) << "a two-state box has no third state";
}
