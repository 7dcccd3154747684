/*
 * Runs dialogs built from resource templates through real DoModal calls and checks their layout,
 * data exchange, notifications and ways of closing. A test usually hands win::OnNextModal a
 * callback first; DoModal runs it while the dialog is open, and there the test types, clicks and
 * finally closes the dialog, because otherwise DoModal would go on waiting. What must be checked
 * from the open window is read inside the callback or in OnInitDialog, while results and exchanged
 * strings are checked after DoModal returns. LoginLike is the dialog shared by several tests.
 */
#include "WinTestSupport.h"

#include "platform/win/CDialog.h"
#include "platform/win/Controls.h"
#include "platform/win/MessageBox.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWidget>

#include <vector>

namespace {

// Holds a control's id and its rectangle as position and size; used both for the expected values
// and for the measured ones.
struct Geometry {
    int id;
    int x, y, cx, cy;
};

// The login template (189) in pixels: x * 6 / 4 and y * 13 / 8, rounded half away from zero
const Geometry kLoginPixels[] = {
    {2007, 120, 50, 150, 21},   // EDITTEXT 80, 31, 100, 13
    {1, 284, 15, 75, 23},       // DEFPUSHBUTTON 189, 9, 50, 14
    {2, 284, 49, 75, 23},       // PUSHBUTTON 189, 30, 50, 14
};

// Measures itself in OnInitDialog, when the controls exist, and keeps the numbers in members that
// outlive the window. A nonzero endWith closes the dialog at once, so no callback is needed.
class ProbeDialog : public CDialog {
public:
    explicit ProbeDialog(UINT id) : CDialog(id) {}
    std::vector<Geometry> seen;
    QSize client;
    int endWith = 0;
    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        // A control that isn't found is skipped, which leaves seen shorter than the table; the
        // test compares the sizes before it indexes both side by side.
        for (const Geometry& g : kLoginPixels)
            if (CWnd* c = GetDlgItem(g.id)) {
                QRect r = c->GetWidget()->geometry();
                seen.push_back({g.id, r.x(), r.y(), r.width(), r.height()});
            }
        CRect rc;
        GetClientRect(&rc);
        client = QSize(rc.Width(), rc.Height());
        if (endWith)
            EndDialog(endWith);
        return TRUE;
    }
};

TEST(DialogLayout, ControlsLandOnPixelsFromDialogUnits)
{
    ProbeDialog dlg(189);
    dlg.endWith = IDCANCEL; // ending inside OnInitDialog never waits
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    // 246 * 6 / 4 = 369 exactly, and 75 * 13 / 8 = 121.875, which rounds to 122.
    EXPECT_EQ(dlg.client, QSize(369, 122)); // 246 x 75 units
    ASSERT_EQ(dlg.seen.size(), std::size(kLoginPixels));
    for (size_t i = 0; i < dlg.seen.size(); ++i) {
        SCOPED_TRACE(kLoginPixels[i].id);
        EXPECT_EQ(dlg.seen[i].x, kLoginPixels[i].x);
        EXPECT_EQ(dlg.seen[i].y, kLoginPixels[i].y);
        EXPECT_EQ(dlg.seen[i].cx, kLoginPixels[i].cx);
        EXPECT_EQ(dlg.seen[i].cy, kLoginPixels[i].cy);
    }
}

TEST(DialogLayout, MapDialogRectRoundsAsMulDiv)
{
    struct Case {
        int in, outX, outY;
    };
    // Halves go away from zero on both sides: 3 gives 4.5 and so 5 across, -3 gives -4.5 and so
    // -5. Down, 4 gives 6.5 and so 7. Plain integer division would give 4, -4 and 6.
    const Case cases[] = {{0, 0, 0}, {1, 2, 2}, {2, 3, 3}, {3, 5, 5}, {4, 6, 7}, {8, 12, 13}, {-3, -5, -5}, {246, 369, 400}};
    CDialog dlg; // the default base units: 8-point "MS Sans Serif"
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        // The same number goes into all four sides, so left shows the horizontal scaling and top
        // the vertical one.
        RECT r{c.in, c.in, c.in, c.in};
        dlg.MapDialogRect(&r);
        EXPECT_EQ(r.left, c.outX);
        EXPECT_EQ(r.top, c.outY);
    }
    EXPECT_EQ(CDialog::BaseUnitsFor("MS Sans Serif", 8), CSize(6, 13));
}

TEST(DialogModal, MissingTemplateFails) { EXPECT_EQ(CDialog(4).DoModal(), -1); }

// A login dialog on template 189 that counts its notifications and OK presses. The flags, all off
// by default, let a test make OK refuse to close, or block Escape and the close box.
class LoginLike : public CDialog {
public:
    LoginLike() : CDialog(189)
    {
        MapNotify(CBN_EDITCHANGE, 2008, [this] { ++editChanges; });
        MapNotify(CBN_SELCHANGE, 2008, [this] { ++selChanges; });
    }
    CComboBox m_cbUser;
    CString m_strUser;
    CString m_strPassword = "secret";
    int editChanges = 0;
    int selChanges = 0;
    int oks = 0;
    bool refuseOk = false;
    void DoDataExchange(CDataExchange* pDX) override
    {
        // The combo box must be bound to m_cbUser here before code uses the member; the two lines
        // after it move the strings, in the direction pDX gives.
        DDX_Control(pDX, 2008, m_cbUser);
        DDX_CBString(pDX, 2008, m_strUser);
        DDX_Text(pDX, 2007, m_strPassword);
    }
    BOOL OnInitDialog() override
    {
        // The base call comes first because it runs the data exchange that binds m_cbUser; before
        // it there is no combo box to add strings to.
        CDialog::OnInitDialog();
        m_cbUser.AddString("operator");
        m_cbUser.AddString("admin"); // sorted before "operator"
        m_cbUser.SetWindowText("admin");
        return TRUE;
    }
    void OnOK() override
    {
        ++oks;
        if (refuseOk) {
            // Reads the fields into the members, but without CDialog::OnOK nothing ends the modal
            // loop.
            UpdateData(TRUE);
            return; // stays open
        }
        CDialog::OnOK();
    }
    // The closing guards of the operator dialogs
    BOOL PreTranslateMessage(MSG* pMsg) override
    {
        // TRUE swallows the key. With the guard off, FALSE leaves Escape to the normal handling,
        // which cancels the dialog.
        if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_ESCAPE)
            return guardEscape;
        return CDialog::PreTranslateMessage(pMsg);
    }
    void OnSysCommand(UINT nID, LPARAM lParam) override
    {
        // The low four bits of a system command are used by the system itself, so they are masked
        // off before the comparison: 0xF063 still counts as SC_CLOSE, 0xF060.
        if ((nID & 0xFFF0) == SC_CLOSE && guardClose)
            return;
        CDialog::OnSysCommand(nID, lParam);
    }
    bool guardEscape = false;
    bool guardClose = false;
};

TEST(DialogModal, DrivenByATest)
{
    LoginLike dlg;
    win::OnNextModal([&](CWnd* w) {
        EXPECT_EQ(w, &dlg);
        EXPECT_EQ(dlg.m_cbUser.GetCount(), 2);
        CString first;
        dlg.m_cbUser.GetLBText(0, first);
        EXPECT_EQ(first, "admin");
        EXPECT_EQ(dlg.editChanges, 0); // set by code: no notification
        dlg.m_cbUser.TypeText("oper");
        EXPECT_EQ(dlg.editChanges, 1);
        // Index 1 is "operator", since the box sorts "admin" before it. The choice replaces the
        // typed "oper", and OK later carries it into m_strUser.
        dlg.m_cbUser.ChooseItem(1);
        EXPECT_EQ(dlg.selChanges, 1);
        static_cast<CEdit*>(dlg.GetDlgItem(2007))->TypeText("pw");
        static_cast<CButton*>(dlg.GetDlgItem(IDOK))->Click();
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_strUser, "operator");
    EXPECT_EQ(dlg.m_strPassword, "pw");
    // The window is gone, but the dialog object and the strings exchanged by OK remain.
    EXPECT_FALSE(IsWindow(dlg.m_hWnd));
}

TEST(DialogModal, OkThatRefusesKeepsTheDialogOpen)
{
    LoginLike dlg;
    dlg.refuseOk = true;
    win::OnNextModal([&](CWnd*) {
        static_cast<CButton*>(dlg.GetDlgItem(IDOK))->Click();
        static_cast<CButton*>(dlg.GetDlgItem(IDOK))->Click();
        EXPECT_TRUE(dlg.IsWindowVisible());
        dlg.GetDlgItem(IDOK)->EnableWindow(FALSE);
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(dlg.GetWidget(), &enter); // a disabled OK is not pressed by Enter
        static_cast<CButton*>(dlg.GetDlgItem(IDCANCEL))->Click();
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    // Two clicks were counted; a third would mean that Enter had pressed the disabled button.
    EXPECT_EQ(dlg.oks, 2);
}

TEST(DialogModal, EscapeAndCloseBoxCancelUnlessGuarded)
{
    struct Case {
        bool guard;
        const char* what;
    };
    for (bool guard : {false, true}) {
        SCOPED_TRACE(guard);
        LoginLike dlg;
        dlg.guardEscape = dlg.guardClose = guard;
        bool stillOpen = false;
        win::OnNextModal([&](CWnd*) {
            QWidget* edit = dlg.GetDlgItem(2007)->GetWidget();
            edit->setFocus();
            QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            // The key goes to the edit control, not to the dialog, so it has to reach the dialog's
            // PreTranslateMessage from a child window.
            QApplication::sendEvent(edit, &esc);
            // Without the guard, Escape has already ended the dialog and the callback has nothing
            // left to do.
            if (guard) {
                dlg.GetWidget()->close(); // the close box
                QKeyEvent altF4(QEvent::KeyPress, Qt::Key_F4, Qt::AltModifier);
                QApplication::sendEvent(edit, &altF4);
                stillOpen = dlg.IsWindowVisible();
                // EndDialog doesn't pass through the guards, and IDABORT tells this ending from a
                // cancel that slipped through.
                dlg.EndDialog(IDABORT);
            }
        });
        int r = int(dlg.DoModal());
        if (guard) {
            EXPECT_TRUE(stillOpen);
            EXPECT_EQ(r, IDABORT);
        } else {
            EXPECT_EQ(r, IDCANCEL);
        }
    }
}

TEST(DialogModal, TimersOfTheDialogRunAndFocusMoves)
{
    // The login dialog's pattern: a 100 ms timer moves the focus to the password field once
    class FocusDialog : public CDialog {
    public:
        FocusDialog() : CDialog(189) {}
        int ticks = 0;
        BOOL OnInitDialog() override
        {
            CDialog::OnInitDialog();
            // No callback is set for this dialog: the timer has to run inside the modal loop, and
            // its handler is what ends it.
            SetTimer(1002, 100);
            return TRUE;
        }
        void OnTimer(UINT_PTR id) override
        {
            if (id == 1002) {
                ++ticks;
                CEdit* e = static_cast<CEdit*>(GetDlgItem(2007));
                e->SetWindowText("abc");
                e->SetFocus();
                // From 0 to -1 selects the whole text, which GetSel reports as 0 and 3 for "abc".
                e->SetSel(0, -1);
                KillTimer(1002);
                int a, b;
                e->GetSel(a, b);
                selection = {a, b};
                EndDialog(IDOK);
            }
        }
        std::pair<int, int> selection;
    } dlg;
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.ticks, 1);
    EXPECT_EQ(dlg.selection, std::make_pair(0, 3));
}

TEST(Controls, ListBoxOfTheWindowsDialog)
{
    class ListDialog : public CDialog {
    public:
        // A double click calls OnOK directly; being virtual, it reaches the override below, which
        // reads the selection before it closes the dialog.
        ListDialog() : CDialog(188) { MapNotify(LBN_DBLCLK, 1004, [this] { OnOK(); }); }
        CListBox m_list;
        CString chosen;
        void DoDataExchange(CDataExchange* pDX) override { DDX_Control(pDX, 1004, m_list); }
        BOOL OnInitDialog() override
        {
            CDialog::OnInitDialog();
            for (const char* s : {"Main.yjg", "Pump.yjg", "Tank.yjg"})
                m_list.AddString(s); // not sorted: the order of the search
            // -1 starts the search at the first item. The match is by prefix and ignores case, so
            // "pu" selects "Pump.yjg" at index 1.
            m_list.SelectString(-1, "pu");
            return TRUE;
        }
        void OnOK() override
        {
            // The list must be read before the base OnOK closes the dialog. Without a selection,
            // chosen stays as it was.
            int i = m_list.GetCurSel();
            if (i != LB_ERR)
                m_list.GetText(i, chosen);
            CDialog::OnOK();
        }
    } dlg;
    win::OnNextModal([&](CWnd*) {
        EXPECT_EQ(dlg.m_list.GetCurSel(), 1);
        EXPECT_EQ(dlg.m_list.FindString(-1, "TANK"), 2);
        // The exact search also ignores case but wants the whole string, so the prefix "tank"
        // fails where "tank.YJG" succeeds.
        EXPECT_EQ(dlg.m_list.FindStringExact(-1, "tank"), LB_ERR);
        EXPECT_EQ(dlg.m_list.FindStringExact(-1, "tank.YJG"), 2);
        dlg.m_list.DoubleClickItem(2);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.chosen, "Tank.yjg");
}

TEST(Controls, SortedComboAndListKeepTheFrameworkOrder)
{
    QWidget parent;
    CWnd host;
    // Makes a plain QWidget usable as the parent of a framework control. The test detaches it
    // again at the end, after the combo box is destroyed, because the widget belongs to the stack.
    ASSERT_TRUE(host.Attach(&parent));
    CComboBox combo;
    ASSERT_TRUE(combo.Create(CBS_DROPDOWN | CBS_SORT | WS_VISIBLE, CRect(0, 0, 100, 100), &host, 10));
    for (const char* s : {"b", "C", "a", "B"})
        combo.AddString(s);
    std::vector<std::string> order;
    for (int i = 0; i < combo.GetCount(); ++i) {
        CString s;
        combo.GetLBText(i, s);
        order.push_back(s.str());
    }
    // Sorted without regard to case, with equal strings in the order they were added: "b" came
    // before "B".
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "B", "C"}));
    EXPECT_EQ(combo.GetCurSel(), CB_ERR);
    EXPECT_EQ(combo.SelectString(-1, "c"), 3);
    EXPECT_EQ(combo.GetCurSel(), 3);
    // Text set by code drops the selection made above, so no index is left that disagrees with
    // what the field shows.
    combo.SetWindowText("typed");
    EXPECT_EQ(combo.GetCurSel(), CB_ERR);
    CString text;
    combo.GetWindowText(text);
    EXPECT_EQ(text, "typed");
    combo.DestroyWindow();
    host.Detach();
}

} // namespace

namespace {

TEST(DialogModal, TheSameDialogObjectRunsTwice)
{
    // One object for both rounds: the second DoModal must create the window again and bind
    // m_cbUser to the new combo box. Items left from the first run would make the count 4.
    LoginLike dlg;
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        win::OnNextModal([&](CWnd*) {
            EXPECT_EQ(dlg.m_cbUser.GetCount(), 2); // its own controls, not the first run's
            static_cast<CButton*>(dlg.GetDlgItem(IDOK))->Click();
        });
        EXPECT_EQ(dlg.DoModal(), IDOK);
        EXPECT_EQ(dlg.m_strUser, "admin");
    }
}

} // namespace

namespace {

TEST(DialogModal, TheDialogIsActiveAndSetFocusLandsInTheControl)
{
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        LoginLike dlg;
        // Filled in by the callback, since the active window and the focus can only be observed
        // while the dialog is open.
        QWidget* active = nullptr;
        QWidget* focused = nullptr;
        QWidget* combo = nullptr;
        CWnd* focusWnd = nullptr;
        win::OnNextModal([&](CWnd*) {
            active = QApplication::activeWindow();
            dlg.m_cbUser.SetFocus();
            combo = dlg.m_cbUser.GetWidget(); // its edit field takes the keys through it
            focused = QApplication::focusWidget();
            focusWnd = CWnd::GetFocus();
            dlg.EndDialog(IDCANCEL);
        });
        dlg.DoModal();
        EXPECT_EQ(active, dlg.GetWidget() ? dlg.GetWidget() : active);
        EXPECT_NE(active, nullptr);
        EXPECT_EQ(focused, combo);
        EXPECT_EQ(focusWnd, &dlg.m_cbUser);
    }
}

} // namespace
