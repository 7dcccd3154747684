// The login dialog over the real application's users: the registry's last user, the answers
// to unknown names and wrong passwords, the per-user attempt limit that survives switching
// names and dialogs, the log-in right, the closing guards, and what is logged.
#include "DialogsTestSupport.h"
#include "screens/HMIElectSignDlg.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>

using namespace dialogs_test;

namespace {

// Drives the login dialog with the fixture's users: Anna with five tries, Bob with three, and
// Carl, who has no right to log in. Scripts run inside the modal loop through Run, or through
// OnNextModal where the application opens the dialog itself. Results are then read from the
// dialog's members, the recorded boxes, the event list and the fixture's own registry file.
// Attempt counts belong to the user and last across dialogs, so the order of tries within a test
// decides which box, button state and event text is expected.
class LoginDialog : public UsersFixture {
protected:
    CString RegistryUser() const
    {
        CString s;
        registry::QueryString(HKEY_CURRENT_USER, kPlayerRegistryPath, "LoginUser", s);
        return s;
    }
};

TEST_F(LoginDialog, ProposesTheLastUserAndWritesTheNewOneBack)
{
    ASSERT_TRUE(registry::SetString(HKEY_CURRENT_USER, kPlayerRegistryPath, "LoginUser", "Bob"));
    CHMILoginDlg dlg(nullptr, app);
    CString proposed;
    bool focusOnPassword = false, selected = false;
    const INT_PTR r = Run(dlg, [&](const Operator& op) {
        proposed = op.NameEdit()->text().toUtf8().constData();
        // Some text has to be in the field, or the later check that the timer selects it would
        // have nothing to see.
        op.PasswordEdit()->setText("old");
        QTest::qWait(250); // the focus timer moves the caret into the password field once
        focusOnPassword = QApplication::focusWidget() == op.PasswordEdit();
        selected = op.PasswordEdit()->selectedText() == "old";
        EXPECT_EQ(dlg.GetTimerPeriod(CHMIUserCheckDlg::kFocusTimer), 0) << "the timer stopped itself";
        EXPECT_EQ(op.PasswordEdit()->echoMode(), QLineEdit::Password);
        op.TypeName("Anna");
        op.TypePassword("Secret1");
        // The picture is taken before OK is clicked, while the dialog is still up and filled in.
        QDir().mkpath(QStringLiteral(QM_TEST_OUTPUT_DIR));
        dlg.GetWidget()->grab().save(QStringLiteral(QM_TEST_OUTPUT_DIR "/login-189.png"));
        op.ClickOk();
    });
    EXPECT_EQ(proposed, "Bob");
    EXPECT_TRUE(focusOnPassword);
    EXPECT_TRUE(selected);
    EXPECT_EQ(r, IDOK);
    EXPECT_EQ(dlg.m_strUser, "Anna");
    EXPECT_TRUE(dlg.m_strPassword.IsEmpty()) << "the password is not kept for the caller";
    // A successful login writes its user to the registry, replacing Bob from the start of the
    // test.
    EXPECT_EQ(RegistryUser(), "Anna");
    EXPECT_TRUE(boxes.empty());

    CHMILoginDlg next(nullptr, app);
    // The script only reads the proposed name; Run then cancels the dialog.
    Run(next, [&](const Operator& op) { proposed = op.NameEdit()->text().toUtf8().constData(); });
    EXPECT_EQ(proposed, "Anna") << "the next login on this computer proposes the last user";
}

TEST_F(LoginDialog, NoRegistryValueAndNamesOutsideTheProjectAreNotProposed)
{
    // The empty entry stands for no stored value and must come first: the registry file is new for
    // each test, and later passes leave their value behind. "anna" is not proposed because the
    // stored name must match "Anna" in letter case too.
    for (const char* stored : {"", "Nobody", "anna"}) {
        SCOPED_TRACE(stored);
        if (*stored)
            registry::SetString(HKEY_CURRENT_USER, kPlayerRegistryPath, "LoginUser", stored);
        CHMILoginDlg dlg(nullptr, app);
        QString shown = "?";
        Run(dlg, [&](const Operator& op) { shown = op.NameEdit()->text(); });
        EXPECT_TRUE(shown.isEmpty());
    }
}

TEST_F(LoginDialog, UnknownNamesEmptyNamesAndTheBuiltInUserAreRefused)
{
    // The run started without login: the built-in user is current, under its setting's name
    ASSERT_TRUE(project.StartWithoutLogin());
    const CString builtIn = TestProject::BuiltInUserName();
    CHMILoginDlg dlg(nullptr, app);
    // Starting without login may already have written events, so only those added after this point
    // are counted.
    const size_t eventsBefore = EventTexts().size();
    const INT_PTR r = Run(dlg, [&](const Operator& op) {
        op.Try("", "x");
        EXPECT_TRUE(TakeBoxes().empty()) << "an empty name only puts the focus on the name";
        EXPECT_EQ(CWnd::GetFocus(), &dlg.m_cbUser);
        // "anna" is refused as unknown, so logging in needs the exact letter case. The button
        // stays enabled because no user's attempts are spent.
        for (const char* name : {"Nobody", "anna", builtIn.GetString()}) {
            SCOPED_TRACE(name);
            op.Try(name, "typed-secret");
            EXPECT_EQ(TakeBoxes(), std::vector<CString>{kNoUser});
            EXPECT_TRUE(op.Open());
            EXPECT_TRUE(op.OkEnabled());
        }
    });
    EXPECT_EQ(r, IDCANCEL);
    EXPECT_EQ(boxes.size(), 0u);
    for (const char* name : {"Nobody", "anna", builtIn.GetString()})
        EXPECT_EQ(project.FailedLogins(name), 0) << "an unknown name is no failed attempt";
    const auto events = EventTexts();
    // Three names were refused, giving three events. The try with an empty name adds none.
    ASSERT_EQ(events.size(), eventsBefore + 3) << "every refused login is an event";
    for (size_t i = eventsBefore; i < events.size(); ++i) {
        EXPECT_EQ(events[i].Find("Nobody"), -1) << "names that are no user are not logged";
        EXPECT_EQ(events[i].Find("typed-secret"), -1);
    }
}

TEST_F(LoginDialog, TheAttemptLimitHoldsWhateverNamesAreTypedInBetween)
{
    CHMILoginDlg dlg(nullptr, app);
    Run(dlg, [&](const Operator& op) {
        for (int i = 1; i <= 3; ++i) {
            op.Try("Anna", "guess");
            EXPECT_EQ(TakeBoxes(), std::vector<CString>{kWrongPassword}) << i;
            // The dialog's count and limit are those of the user whose name was typed last, here
            // Anna with her limit of 5.
            EXPECT_EQ(dlg.m_nTries, i);
            EXPECT_EQ(dlg.m_nMaxTries, 5);
        }
        // Another user: its own count and limit; back to Anna: her count as it was
        op.TypeName("Bob");
        // Typing the name is enough to switch the tried user; no attempt has to be made.
        EXPECT_EQ(dlg.m_pTriedUser, bob);
        EXPECT_EQ(dlg.m_nTries, 0);
        EXPECT_EQ(dlg.m_nMaxTries, 3);
        op.TypeName("Anna");
        EXPECT_EQ(dlg.m_nTries, 3) << "switching names does not reset the count";
        // This is her fourth wrong password, one below the limit, so it brings a single box and OK
        // stays enabled.
        op.Try("Anna", "guess");
        EXPECT_EQ(TakeBoxes(), std::vector<CString>{kWrongPassword});
        EXPECT_TRUE(op.OkEnabled());
        op.Try("Anna", "guess"); // the fifth
        EXPECT_EQ(TakeBoxes(), (std::vector<CString>{kWrongPassword, kTooMany}));
        EXPECT_FALSE(op.OkEnabled());
        QTest::keyClick(op.PasswordEdit(), Qt::Key_Return);
        EXPECT_TRUE(TakeBoxes().empty()) << "a disabled OK is not pressed by Enter";

        op.TypeName("Bob");
        EXPECT_TRUE(op.OkEnabled()) << "another user who is not locked out may try";
        // The lock is looked up without regard to letter case, unlike the login itself, where
        // "anna" is an unknown name.
        op.TypeName("anna");
        EXPECT_FALSE(op.OkEnabled()) << "the locked-out user in any letter case";
        // The button keeps the state the name before left it in. It was disabled for "anna", so it
        // is still disabled here.
        op.TypeName("Nobody");
        EXPECT_FALSE(op.OkEnabled()) << "a name that is no user changes nothing";
        op.TypeName("Bob");
        op.TypeName("Anna");
        op.TypePassword("Secret1");
        dlg.OnOK(); // even pressed from code, the right password no longer opens
        EXPECT_EQ(TakeBoxes(), std::vector<CString>{kTooMany});
        EXPECT_TRUE(op.Open());
    });
    // Three guesses, then a fourth and a fifth. The right password given after that was refused
    // without raising the count.
    EXPECT_EQ(project.FailedLogins("Anna"), 5) << "a locked-out attempt is not counted on";
    EXPECT_TRUE(project.Locked("Anna"));

    // A new dialog of the same run knows it too; Bob still logs in
    CHMILoginDlg again(nullptr, app);
    // The dialog object is new, so Anna's lock can only come from the count kept outside it. Her
    // lock does not touch Bob.
    const INT_PTR r = Run(again, [&](const Operator& op) {
        op.TypeName("Anna");
        EXPECT_FALSE(op.OkEnabled());
        op.Try("Bob", "pw-bob");
    });
    EXPECT_EQ(r, IDOK);
    EXPECT_EQ(again.m_strUser, "Bob");
}

// The dialogs and the script entries make one password check: they spend the same attempts,
// refuse a user any of them locked, and write their refusals alike.
TEST_F(LoginDialog, DialogsAndScriptsShareOneCheck)
{
    // The events from here on are compared one by one with the table below, so each attempt in
    // this test must keep its place in the order.
    const size_t before = project.Events().size();
    for (const char* guess : {"a", "b", "c"})
        EXPECT_FALSE(project.ScriptChecksPassword("Anna", guess));
    CHMILoginDlg login(nullptr, app);
    Run(login, [&](const Operator& op) {
        op.TypeName("Anna");
        EXPECT_EQ(login.m_nTries, 3) << "the script's wrong guesses count here";
        op.Try("Anna", "d");
        EXPECT_EQ(TakeBoxes(), std::vector<CString>{kWrongPassword});
        op.Try("Anna", "e"); // the fifth of her five
        EXPECT_EQ(TakeBoxes(), (std::vector<CString>{kWrongPassword, kTooMany}));
        EXPECT_FALSE(op.OkEnabled());
    });
    // Even the right password is refused once the fifth wrong one has locked her.
    EXPECT_FALSE(project.ScriptChecksPassword("Anna", "Secret1")) << "locked by the dialog";

    CHMIElectSignDlg sign(nullptr, app);
    const INT_PTR r = Run(sign, [&](const Operator& op) {
        op.TypeName("Anna");
        EXPECT_FALSE(op.OkEnabled());
        op.TypePassword("Secret1");
        sign.OnOK();
        EXPECT_EQ(TakeBoxes(), std::vector<CString>{kTooMany});
        // Two of Bob's three tries are spent on signing; the script call after this dialog makes
        // the third.
        op.Try("Bob", "x");
        op.Try("Bob", "y");
        EXPECT_EQ(TakeBoxes(), (std::vector<CString>{kWrongPassword, kWrongPassword}));
    });
    EXPECT_EQ(r, IDCANCEL);
    EXPECT_FALSE(project.ScriptChecksPassword("Bob", "z")) << "the third of Bob's three";
    EXPECT_TRUE(project.Locked("Bob"));

    struct Expected {
        const char* name;
        UINT type;
        const char* description;
    };
    // The rows follow the attempts above: three script guesses, two logins, a script call, three
    // signatures and a last script call. The attempt that uses up the limit is marked "(now
    // locked)", and one made after that "(locked)". The event name and type tell which way the
    // attempt came in.
    const Expected expected[] = {
        {"password", 1001, "Password check refused for Anna"},
        {"password", 1001, "Password check refused for Anna"},
        {"password", 1001, "Password check refused for Anna"},
        {"login", 1001, "Login refused withAnna"},
        {"login", 1001, "Login refused withAnna (now locked)"},
        {"password", 1001, "Password check refused for Anna (locked)"},
        {"Electronic Signature", 1003, "Electronic Signature refused withAnna (locked)"},
        {"Electronic Signature", 1003, "Electronic Signature refused withBob"},
        {"Electronic Signature", 1003, "Electronic Signature refused withBob"},
        {"password", 1001, "Password check refused for Bob (now locked)"},
    };
    const std::vector<LoggedEvent> events = project.Events();
    // An assertion and not an expectation, because the loop below indexes the events by the
    // table's size.
    ASSERT_EQ(events.size(), before + std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        const LoggedEvent& e = events[before + i];
        EXPECT_EQ(e.name, expected[i].name) << i;
        EXPECT_EQ(e.type, expected[i].type) << i;
        EXPECT_EQ(e.description, expected[i].description) << i;
    }
}

TEST_F(LoginDialog, BeforeAnyUserTheLimitIsOneHundred)
{
    // The dialog is built but not opened, so these are the values it starts with before a name has
    // been matched to a user.
    CHMILoginDlg dlg(nullptr, app);
    EXPECT_EQ(dlg.m_nMaxTries, 100);
    EXPECT_EQ(dlg.m_nTries, 0);
    EXPECT_EQ(dlg.m_pTriedUser, nullptr);
}

TEST_F(LoginDialog, AUserWithoutTheLogInRightStaysOutSilently)
{
    CHMILoginDlg dlg(nullptr, app);
    const INT_PTR r = Run(dlg, [&](const Operator& op) {
        // Name and password are both right, so only the missing right keeps him out. The user sees
        // no message, but the refusal is logged with his name, and the registry is not written.
        op.Try("Carl", "pw-carl");
        EXPECT_TRUE(op.Open());
        EXPECT_TRUE(TakeBoxes().empty());
    });
    EXPECT_EQ(r, IDCANCEL);
    EXPECT_TRUE(RegistryUser().IsEmpty());
    ASSERT_FALSE(EventTexts().empty());
    EXPECT_NE(EventTexts().back().Find("Carl"), -1);
}

TEST_F(LoginDialog, EscapeAltF4AndTheCloseBoxLeaveItOpenCancelCloses)
{
    CHMILoginDlg dlg(nullptr, app);
    bool open = false;
    const INT_PTR r = Run(dlg, [&](const Operator& op) {
        // Escape, Alt+F4 and the window's close are tried in turn. The state is noted before
        // Cancel, the one way out tested here that works.
        QTest::keyClick(op.PasswordEdit(), Qt::Key_Escape);
        QTest::keyClick(op.NameEdit(), Qt::Key_F4, Qt::AltModifier);
        dlg.GetWidget()->close();
        open = op.Open();
        op.ClickCancel();
    });
    EXPECT_TRUE(open);
    EXPECT_EQ(r, IDCANCEL);
}

TEST_F(LoginDialog, PasswordsAreNeverShownOrLogged)
{
    CHMILoginDlg dlg(nullptr, app);
    Run(dlg, [&](const Operator& op) {
        op.Try("Bob", "not-it-1");
        op.Try("Bob", "not-it-2");
        // displayText is what the field paints, and in password mode that is mask characters in
        // place of the typed text.
        EXPECT_NE(op.PasswordEdit()->displayText(), "not-it-2");
    });
    for (const CString& e : EventTexts()) {
        EXPECT_EQ(e.Find("not-it"), -1) << e.GetString();
        EXPECT_EQ(e.Find("pw-bob"), -1) << e.GetString();
    }
    // The script did not call TakeBoxes, so the boxes of both wrong tries are still in the list.
    for (const ShownBox& b : boxes)
        EXPECT_EQ(b.text.Find("not-it"), -1);
}

// The application's start-up login and login command, through the host's real dialog
TEST_F(LoginDialog, StartUpAndTheLoginCommandLogInThroughTheDialog)
{
    // Sets up the script for the next dialog. It must be called before the application call, which
    // does not return until its dialog has ended. A null name means Cancel without typing. The
    // arguments are captured by value because the script runs after this function has returned.
    auto operate = [&](const char* name, const char* pw) {
        win::OnNextModal([=](CWnd* w) {
            auto* dlg = dynamic_cast<CHMILoginDlg*>(w);
            ASSERT_NE(dlg, nullptr);
            Operator op{*dlg};
            if (name)
                op.Try(name, pw);
            if (!dlg->HasEnded())
                op.ClickCancel();
        });
    };
    // The wrong password leaves the dialog open, so the script goes on to cancel it and the start
    // fails.
    operate("Bob", "wrong");
    EXPECT_FALSE(project.StartWithLogin()) << "cancelled: the program ends";
    operate("Bob", "pw-bob");
    ASSERT_TRUE(project.StartWithLogin());
    EXPECT_EQ(project.CurrentUser(), bob);
    ASSERT_FALSE(project.Events().empty());
    EXPECT_EQ(project.Events().back().description, "Login withBob");
    EXPECT_EQ(project.Events().back().type, 1001u);

    // Bob is logged in by now. Cancelling the login command must keep him, and the next one
    // replaces him with Anna.
    operate(nullptr, nullptr);
    project.LoginCommand();
    EXPECT_EQ(project.CurrentUser(), bob) << "Cancel changes nothing";
    operate("Anna", "Secret1");
    project.LoginCommand();
    EXPECT_EQ(project.CurrentUser(), anna);
    EXPECT_EQ(project.Events().back().description, "Login withAnna");
    // A login through the command stores the last user as well, just as one through a dialog
    // opened by the test does.
    EXPECT_EQ(RegistryUser(), "Anna");
}

} // namespace
