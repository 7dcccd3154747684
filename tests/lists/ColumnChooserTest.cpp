// The column chooser: moving entries between the lists, ordering the shown ones, and what OK
// does to the report list's columns.
#include "ListsTestSupport.h"

#include "lists/HMIProListColSetDlg.h"
#include "platform/win/ModalLoop.h"

#include <gtest/gtest.h>

using namespace lists_test;

namespace {
std::vector<CString> Texts(CListBox& l)
{
    std::vector<CString> out;
    for (int i = 0; i < l.GetCount(); ++i) {
        CString t;
        l.GetText(i, t);
        out.push_back(t);
    }
    return out;
}

// Runs the dialog and hands it to the test once it is up
class TestDlg : public CHMIProListColSetDlg {
public:
    using CHMIProListColSetDlg::CHMIProListColSetDlg;
    std::function<void(TestDlg&)> onShow;
    BOOL OnInitDialog() override
    {
        CHMIProListColSetDlg::OnInitDialog();
        if (onShow)
            QMetaObject::invokeMethod(QCoreApplication::instance(), [this] { onShow(*this); }, Qt::QueuedConnection);
        return TRUE;
    }
};
} // namespace

TEST(ColumnChooser, MovesOrderAndTheListFollowsOnOk)
{
    TestDlg dlg;
    dlg.m_arrHidden = {{0, "Zone"}, {1, " Tag "}};
    dlg.m_arrShown = {{2, "Tag"}, {3, "Value"}, {4, "Time"}};
    std::vector<CString> hiddenAtStart, shownAfterUp;
    dlg.onShow = [&](TestDlg& d) {
        hiddenAtStart = Texts(d.m_listAll);
        d.m_listShown.SetCurSel(0);
        d.MoveShownUp();  // the first entry moved up trades places with the last
        shownAfterUp = Texts(d.m_listShown);
        d.m_listAll.SetCurSel(0);
        d.MoveSelected(d.m_listAll, d.m_listShown);
        d.SendMessage(WM_COMMAND, IDOK, 0);
    };
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(hiddenAtStart, (std::vector<CString>{"Zone"})) << "a heading in both lists is offered as shown";
    EXPECT_EQ(shownAfterUp.front(), "Value");
    EXPECT_EQ(shownAfterUp.back(), "Tag");
    EXPECT_TRUE(dlg.m_arrHidden.empty());
    EXPECT_EQ(dlg.m_arrShown.size(), 4u);
}

TEST(ColumnChooser, OneEntryMovedLeavesNoSelection)
{
    TestDlg dlg;
    dlg.m_arrHidden = {{0, "Only"}};
    int selectionAfter = 7;
    dlg.onShow = [&](TestDlg& d) {
        d.MoveSelected(d.m_listAll, d.m_listShown);
        selectionAfter = d.m_listAll.GetCurSel();
        d.SendMessage(WM_COMMAND, IDCANCEL, 0);
    };
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(selectionAfter, -1);
    EXPECT_EQ(dlg.m_arrHidden.size(), 1u) << "Cancel changes nothing";
}
