// The tag viewer over the application's variables: exactly the device variables that a
// serial, TCP or OPC binding feeds, their values, and the refresh on its timer while shown.
#include "ListsTestSupport.h"

#include "app/Quillmark.h"
#include "app/WorkSpaceObj.h"
#include "lists/HMITagViewerDlg.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

using namespace lists_test;

TEST(TagViewer, ListsTheDeviceVariablesAndRefreshesWhileShown)
{
    CQuillmarkApp app;
    // A variable is listed when its kind is device and at least one of the three binding flags is
    // set. "Loose" fails for want of a binding, and "Global1" fails on its kind although it has
    // all three.
    const struct {
        const char* name;
        int id;
        int kind;
        BOOL rtu, tcp, opc;
        double value;
        bool listed;
    } vars[] = {
        {"Serial1", 11, PARAM_TYPE_DEVICE, TRUE, FALSE, FALSE, 3.14159, true},
        {"Tcp1", 12, PARAM_TYPE_DEVICE, FALSE, TRUE, FALSE, -2.5, true},
        {"Opc1", 13, PARAM_TYPE_DEVICE, FALSE, FALSE, TRUE, 7, true},
        {"Loose", 14, PARAM_TYPE_DEVICE, FALSE, FALSE, FALSE, 1, false},
        {"Global1", 15, PARAM_TYPE_GLOBAL, TRUE, TRUE, TRUE, 1, false},
        {"System1", 16, PARAM_TYPE_SYSTEM, TRUE, FALSE, FALSE, 1, false},
    };
    std::vector<CParamObj*> made;
    for (const auto& v : vars) {
        auto* p = new CParamObj;
        p->strName = v.name;
        p->m_nUniqueID = v.id;
        p->m_varType = v.kind;
        p->RTU = v.rtu;
        p->TCP = v.tcp;
        p->m_bOpc = v.opc;
        p->m_value = QZ_VALUE(v.value);
        app.m_pWorkSpace->AddParam(p);
        // The pointers are kept so that the test can change a value in place later; made[0] is
        // "Serial1", shown in row 0.
        made.push_back(p);
    }
    CHMITagViewerDlg dlg;
    ASSERT_TRUE(dlg.Create(IDD_TAG_VIEWER, nullptr));
    CString caption;
    dlg.GetWindowText(caption);
    EXPECT_EQ(caption, "Real Time Tag Checking");
    CHMIProListCtrl& list = dlg.GetList();
    EXPECT_EQ(list.GetColumnCount(), 4);
    EXPECT_EQ(list.GetColumnHeading(2), "Real Time Value");
    dlg.RefreshTags();
    ASSERT_EQ(list.GetItemCount(HMI_ROW_ANY), 3);
    const char* ids[] = {"11", "12", "13"};
    // Values are shown with two decimals, rounded or padded: 3.14159 gives "3.14" and 7 gives
    // "7.00".
    const char* values[] = {"3.14", "-2.50", "7.00"};
    for (int r = 0; r < 3; ++r) {
        EXPECT_EQ(list.GetItemText(r, 0), ids[r]);
        EXPECT_EQ(list.GetItemText(r, 2), values[r]);
        // 19 is the length of a date and time such as "2024-03-05 08:07:09"; the text itself
        // changes with the clock.
        EXPECT_EQ(list.GetItemText(r, 3).GetLength(), 19) << "the refresh time";
    }

    // The timer rebuilds the list while the dialog is shown, and not while it is hidden
    made[0]->m_value = QZ_VALUE(42.0);
    QElapsedTimer wait;
    wait.start();
    // Nothing calls RefreshTags here, so only the dialog's timer can bring the new value, and it
    // needs the event loop to run. The loop ends once "42.00" appears, or after 5 seconds if it
    // never does.
    while (list.GetItemText(0, 2) != "42.00" && wait.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_EQ(list.GetItemText(0, 2), "42.00");
    SavePng(Grab(dlg), "tag-viewer");
    dlg.ShowWindow(SW_HIDE);
    made[0]->m_value = QZ_VALUE(1.0);
    // The tick is delivered by hand, so the check does not depend on waiting for a timer. Had the
    // hidden dialog refreshed, the cell would read "1.00".
    dlg.OnTimer(QM_TIMER_TAG_VIEWER);
    EXPECT_EQ(list.GetItemText(0, 2), "42.00");
    dlg.DestroyWindow();
}
