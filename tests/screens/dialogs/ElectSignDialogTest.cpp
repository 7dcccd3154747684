// The electronic-signature dialog: who is logged in, who may sign, and the attempt limit it
// shares with the login dialog.
#include "DialogsTestSupport.h"
#include "screens/HMIElectSignDlg.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

using namespace dialogs_test;

namespace {

// Drives the electronic-signature dialog through its widgets, with the users the shared fixture
// creates anew for each test. Run plays a script inside the modal loop and clicks Cancel if the
// script leaves the dialog open, so an IDCANCEL result often comes from Run itself. The tests
// compare the dialog's answers with the recorded message boxes, the project's events and the
// current user, which signing must not change. Failed attempts are held per user outside the
// dialog, which is why a login dialog opened later sees them.
class SignDialog : public UsersFixture {
protected:
    static QString CurrentShown(CHMIElectSignDlg& dlg)
    {
        CString s;
        dlg.GetDlgItemText(CHMIElectSignDlg::kIdCurrentUser, s);
        return QString::fromUtf8(s.GetString());
    }
};

TEST_F(SignDialog, AnotherUserSignsWithOwnPasswordAndTheCurrentUserStays)
{
    project.SetCurrentUser(anna);
    CHMIElectSignDlg dlg(nullptr, app);
    QString current, proposed;
    bool focusOnPassword = false;
    const INT_PTR r = Run(dlg, [&](const Operator& op) {
        current = CurrentShown(dlg);
        proposed = op.NameEdit()->text();
        // The focus is moved to the password field by a timer, so the test waits before asking for
        // it.
        QTest::qWait(250);
        focusOnPassword = QApplication::focusWidget() == op.PasswordEdit();
        op.Try("Bob", "Secret1"); // Anna's password is not Bob's
        EXPECT_EQ(TakeBoxes(), std::vector<CString>{kWrongPassword});
        op.Try("Bob", "pw-bob");
    });
    EXPECT_EQ(current, "Anna");
    EXPECT_EQ(proposed, "Anna");
    EXPECT_TRUE(focusOnPassword);
    EXPECT_EQ(r, IDOK);
    // The name survives the closed dialog for the caller, while the password has been emptied.
    EXPECT_EQ(dlg.m_strUser, "Bob") << "the caller reads the signing user";
    EXPECT_TRUE(dlg.m_strPassword.IsEmpty());
    // Signing as Bob does not log him in: Anna is still the current user.
    EXPECT_EQ(project.CurrentUser(), anna);
}

TEST_F(SignDialog, TheBuiltInUserIsShownButNeitherProposedNorAccepted)
{
    ASSERT_TRUE(project.StartWithoutLogin());
    const CString builtIn = TestProject::BuiltInUserName();
    CHMIElectSignDlg dlg(nullptr, app);
    QString current, proposed;
    Run(dlg, [&](const Operator& op) {
        current = CurrentShown(dlg);
        proposed = op.NameEdit()->text();
        // The refusal is about the name, not the empty password: the built-in user counts as no
        // user here, although the dialog shows it as the current one.
        op.Try(builtIn.GetString(), "");
        EXPECT_EQ(TakeBoxes(), std::vector<CString>{kNoUser});
        EXPECT_TRUE(op.Open());
    });
    EXPECT_EQ(current, QString::fromUtf8(builtIn.GetString()));
    EXPECT_TRUE(proposed.isEmpty());

    // With no current user at all, both the shown and the proposed name are empty.
    project.SetCurrentUser(nullptr);
    CHMIElectSignDlg none(nullptr, app);
    Run(none, [&](const Operator& op) {
        current = CurrentShown(none);
        proposed = op.NameEdit()->text();
    });
    EXPECT_TRUE(current.isEmpty());
    EXPECT_TRUE(proposed.isEmpty());
}

TEST_F(SignDialog, RefusalsAndThePerUserLimitSharedWithTheLogin)
{
    CHMIElectSignDlg dlg(nullptr, app);
    Run(dlg, [&](const Operator& op) {
        // The password is right, so what keeps Carl out is his missing right alone.
        op.Try("Carl", "pw-carl");
        EXPECT_TRUE(TakeBoxes().empty()) << "no log-in right: stays open without a message";
        EXPECT_TRUE(op.Open());
        op.Try("Nobody", "x");
        EXPECT_EQ(TakeBoxes(), std::vector<CString>{kNoUser});
        op.Try("Bob", "a");
        op.Try("Anna", "b"); // another user in between does not reset Bob's count
        op.Try("Bob", "c");
        EXPECT_EQ(TakeBoxes(), (std::vector<CString>{kWrongPassword, kWrongPassword, kWrongPassword}));
        // Bob's wrong tries are "a", "c" and "d". The one that reaches his limit of 3 brings two
        // boxes, first the wrong password and then the lockout, and disables OK.
        op.Try("Bob", "d"); // Bob's limit is 3
        EXPECT_EQ(TakeBoxes(), (std::vector<CString>{kWrongPassword, kTooMany}));
        EXPECT_FALSE(op.OkEnabled());
        // The lock belongs to Bob and not to the dialog, so typing a user with tries left enables
        // OK again.
        op.TypeName("Anna");
        EXPECT_TRUE(op.OkEnabled());
    });
    EXPECT_TRUE(project.Locked("Bob"));
    EXPECT_EQ(project.FailedLogins("Anna"), 1);
    // Refused signatures are events of the signature type; no password is in them
    int refused = 0;
    for (const LoggedEvent& e : project.Events()) {
        EXPECT_EQ(e.type, 1003u);
        EXPECT_EQ(e.name, "Electronic Signature");
        EXPECT_EQ(e.description.Find("pw-carl"), -1);
        ++refused;
    }
    // One event for each refusal: Carl 1, Nobody 1, Bob 3 and Anna 1.
    EXPECT_EQ(refused, 6);

    // The login dialog of the same run refuses Bob as well
    CHMILoginDlg login(nullptr, app);
    win::OnNextModal([&](CWnd*) {
        Operator op{login};
        op.TypeName("Bob");
        EXPECT_FALSE(op.OkEnabled());
        op.TypePassword("pw-bob");
        // Called directly because a click on the disabled button would do nothing. The check
        // behind the button has to refuse the right password too.
        login.OnOK();
        EXPECT_EQ(TakeBoxes(), std::vector<CString>{kTooMany});
        EXPECT_TRUE(op.Open());
        op.ClickCancel();
    });
    EXPECT_EQ(login.DoModal(), IDCANCEL);
}

TEST_F(SignDialog, EscapeAltF4AndTheCloseBoxLeaveItOpen)
{
    CHMIElectSignDlg dlg(nullptr, app);
    bool open = false;
    const INT_PTR r = Run(dlg, [&](const Operator& op) {
        // Three ways of closing a window are tried in a row, and none may end or hide the dialog.
        // Run's click on Cancel then ends it.
        QTest::keyClick(op.NameEdit(), Qt::Key_Escape);
        QTest::keyClick(op.PasswordEdit(), Qt::Key_F4, Qt::AltModifier);
        dlg.GetWidget()->close();
        open = op.Open();
    });
    EXPECT_TRUE(open);
    EXPECT_EQ(r, IDCANCEL);
}

// The application's signature check through the host's real dialog
TEST_F(SignDialog, TheSignatureCheckSignsThroughTheDialog)
{
    project.SetCurrentUser(anna);
    // The cancelled pass comes first, so the last event looked at below is the one from signing.
    for (bool sign : {false, true}) {
        SCOPED_TRACE(sign);
        // The check creates its dialog itself, so the script gets it from the modal loop and
        // verifies its type. A callback serves one modal loop and is set again in each pass.
        win::OnNextModal([=](CWnd* w) {
            auto* dlg = dynamic_cast<CHMIElectSignDlg*>(w);
            ASSERT_NE(dlg, nullptr);
            Operator op{*dlg};
            if (sign)
                op.Try("Bob", "pw-bob");
            if (!dlg->HasEnded())
                op.ClickCancel();
        });
        EXPECT_EQ(project.CheckSignature(), sign);
    }
    ASSERT_FALSE(project.Events().empty());
    // The name follows "with" without a space; the comparison is exact.
    EXPECT_EQ(project.Events().back().description, "Electronic Signature withBob");
    EXPECT_EQ(project.Events().back().type, 1003u);
    EXPECT_EQ(project.CurrentUser(), anna);
}

} // namespace
