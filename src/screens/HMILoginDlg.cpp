/*
 * Checks a user name and password in a modal dialog and keeps the last accepted login name in the
 * registry. The base class does the checking; a derived dialog supplies the event texts and its
 * own work in OnAccepted. Typing or picking a name leads through LookUpUser to FollowUser, which
 * loads that user's limit and count and sets the state of OK. OnOK runs exchange, pause, name,
 * password and log-in right in that order and leaves the dialog open at the first failure. The
 * count belongs to the application; m_nTries is a copy.
 */
#include "screens/HMILoginDlg.h"

#include "app/registry.h"
#include "platform/sys/Threads.h"
#include "screens/HMILoginDlgApp.h"
#include "platform/win/MessageBox.h"

#include <atomic>

IMPLEMENT_DYNAMIC(CHMIUserCheckDlg, CDialog)
IMPLEMENT_DYNAMIC(CHMILoginDlg, CHMIUserCheckDlg)

namespace {
std::atomic<int> g_checkDelayMs{500};
constexpr UINT kStringNoSuchUser = 7709;
constexpr UINT kStringWrongPassword = 7710;
constexpr int kTimerPeriodMs = 100;
constexpr int kFirstLimit = 100; // before any project user was tried

// Overwrites the characters before the string is emptied, since emptying alone need not clear the
// memory. The volatile access keeps the compiler from dropping writes that nothing reads
// afterwards.
void Wipe(CString& secret)
{
    if (!secret.IsEmpty()) {
        char* p = secret.GetBuffer(secret.GetLength());
        for (int i = 0; i < secret.GetLength(); ++i)
            reinterpret_cast<volatile char*>(p)[i] = 0;
        secret.ReleaseBuffer(0);
    }
    secret.Empty();
}
} // namespace

void CHMIUserCheckDlg::SetCheckDelay(int ms) { g_checkDelayMs = ms < 0 ? 0 : ms; }
int CHMIUserCheckDlg::GetCheckDelay() { return g_checkDelayMs; }

// Only the pointers eventName and failedText are kept, so the texts must outlive the dialog; the
// login dialog passes literals.
CHMIUserCheckDlg::CHMIUserCheckDlg(UINT nIDTemplate, CWnd* pParent, CQuillmarkApp* app, const char* eventName,
                                   UINT eventType, const char* failedText)
    : CDialog(nIDTemplate, pParent), m_pApp(dlgapp::Running(app)), m_eventName(eventName), m_eventType(eventType),
      m_failedText(failedText)
{
    MapNotify(CBN_EDITCHANGE, kIdUser, [this] { OnEditChangeUser(); });
    MapNotify(CBN_SELCHANGE, kIdUser, [this] { OnSelChangeUser(); });
}

CHMIUserCheckDlg::~CHMIUserCheckDlg() { Wipe(m_strPassword); }

void CHMIUserCheckDlg::DoDataExchange(CDataExchange* pDX)
{
    DDX_Control(pDX, kIdUser, m_cbUser);
    DDX_CBString(pDX, kIdUser, m_strUser);
    DDX_Text(pDX, kIdPassword, m_strPassword);
}

BOOL CHMIUserCheckDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (auto* edit = dynamic_cast<CEdit*>(GetDlgItem(kIdPassword)); edit && !edit->GetPasswordChar())
        edit->SetPasswordChar('*');
    // The focus is set from a timer because returning TRUE lets the dialog manager place the
    // initial focus after this method. OnTimer kills the timer at its first tick, so the focus is
    // moved only once.
    SetTimer(kFocusTimer, kTimerPeriodMs);
    return TRUE;
}

void CHMIUserCheckDlg::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == kFocusTimer) {
        if (auto* edit = dynamic_cast<CEdit*>(GetDlgItem(kIdPassword))) {
            edit->SetFocus();
            edit->SetSel(0, -1);
        }
        KillTimer(kFocusTimer);
    }
    CDialog::OnTimer(nIDEvent);
}

BOOL CHMIUserCheckDlg::PreTranslateMessage(MSG* pMsg)
{
    // Only keys meant for this dialog; a message box above it keeps its own Escape
    CWnd* target = CWnd::FromHandle(pMsg->hwnd);
    const bool ours = target && target->GetWidget() && GetWidget() && target->GetWidget()->window() == GetWidget();
    if (ours && ((pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_ESCAPE) ||
                 (pMsg->message == WM_SYSKEYDOWN && pMsg->wParam == VK_F4)))
        return TRUE;
    return CDialog::PreTranslateMessage(pMsg);
}

void CHMIUserCheckDlg::OnSysCommand(UINT nID, LPARAM lParam)
{
    // Windows uses the low four bits of the command internally, so they are masked off: 0xF063
    // still compares equal to SC_CLOSE, 0xF060.
    if ((nID & 0xFFF0) == SC_CLOSE)
        return;
    CDialog::OnSysCommand(nID, lParam);
}

CUserObj* CHMIUserCheckDlg::LookUpUser(const CString& name) const { return dlgapp::LookUpUser(m_pApp, name); }

// The count follows the user last typed or tried. It is the application's count for that user,
// so typing another name neither resets nor hides it.
void CHMIUserCheckDlg::FollowUser(CUserObj* user)
{
    // A half-typed or unknown name finds no user and leaves the previous user's count and the
    // state of OK as they were.
    if (!user || user == m_pTriedUser)
        return;
    m_pTriedUser = user;
    m_nMaxTries = dlgapp::UserLimit(user);
    m_nTries = dlgapp::GetFailedLogins(m_pApp, dlgapp::UserName(user));
    UpdateOkForLock();
}

void CHMIUserCheckDlg::UpdateOkForLock()
{
    // With a limit of 3, counts 0 to 2 leave OK enabled and 3 disables it.
    if (CWnd* ok = GetDlgItem(IDOK))
        ok->EnableWindow(m_nTries < m_nMaxTries ? TRUE : FALSE);
}

void CHMIUserCheckDlg::OnEditChangeUser()
{
    m_cbUser.GetWindowText(m_strUser);
    FollowUser(LookUpUser(m_strUser));
}

void CHMIUserCheckDlg::OnSelChangeUser()
{
    // During this notification the edit field may still hold the old text, so the name is taken
    // from the list row.
    const int sel = m_cbUser.GetCurSel();
    m_strUser.Empty();
    if (sel >= 0)
        m_cbUser.GetLBText(sel, m_strUser);
    FollowUser(LookUpUser(m_strUser));
}

void CHMIUserCheckDlg::LogRefused(const CString& how)
{
    dlgapp::LogEvent(m_pApp, m_eventName, m_eventType, how);
}

void CHMIUserCheckDlg::Refuse(UINT stringId)
{
    AfxMessageBox(stringId, MB_ICONSTOP);
    m_cbUser.SetFocus();
}

void CHMIUserCheckDlg::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    // The pause comes before the name check too, so an unknown name is not answered sooner than a
    // wrong password. It blocks this thread meanwhile.
    if (const int delay = g_checkDelayMs; delay > 0)
        Sleep(DWORD(delay));
    if (m_strUser.IsEmpty()) {
        m_cbUser.SetFocus();
        return;
    }
    if (!dlgapp::UserExists(m_pApp, m_strUser)) {
        LogRefused(CString(m_failedText) + " a name that is no project user");
        Refuse(kStringNoSuchUser);
        return;
    }
    CUserObj* user = LookUpUser(m_strUser);
    // Must precede the password check, so that m_nMaxTries below is the limit of this user and not
    // of one followed earlier.
    FollowUser(user);
    // The application's one check: a locked user is refused before the password is looked at
    // (so the limit cannot be probed past), and the script entries spend the same attempts
    const dlgapp::PasswordAnswer answer =
        dlgapp::CheckPassword(m_pApp, user, m_strPassword, m_eventName, m_eventType, CString(m_failedText) + m_strUser);
    // The check may have raised the count, and FollowUser does nothing for a user it already
    // follows, so the copy is fetched again here.
    m_nTries = dlgapp::GetFailedLogins(m_pApp, m_strUser);
    switch (answer) {
    case dlgapp::PasswordAnswer::Accepted:
        break;
    case dlgapp::PasswordAnswer::Locked:
        AfxMessageBox(kTooManyText, MB_ICONSTOP);
        UpdateOkForLock();
        m_cbUser.SetFocus();
        return;
    case dlgapp::PasswordAnswer::Refused:
        Refuse(kStringWrongPassword);
        // The attempt that reaches the limit shows both messages: with a limit of 3, the third
        // wrong password reports the error, then the lockout, and disables OK.
        if (m_nTries >= m_nMaxTries) {
            AfxMessageBox(kTooManyText, MB_ICONSTOP);
            UpdateOkForLock();
        }
        return;
    case dlgapp::PasswordAnswer::NoSuchUser:
        Refuse(kStringNoSuchUser);
        return;
    }
    // The right is looked at only after the password was accepted; a user without it is logged and
    // the dialog stays open.
    if (user && !dlgapp::UserCanLogin(user)) {
        LogRefused(CString(m_failedText) + m_strUser + " (no log-in right)");
        return;
    }
    // Wiped before OnAccepted, so an override can use m_strUser but finds the password empty.
    Wipe(m_strPassword);
    OnAccepted();
    m_bHasEnded = TRUE;
    EndDialog(IDOK);
}

void CHMIUserCheckDlg::OnCancel()
{
    // A refused attempt before the cancel may have left its password in the member.
    Wipe(m_strPassword);
    m_bHasEnded = TRUE;
    CDialog::OnCancel();
}

// ---------------------------------------------------------------------------------------------

CHMILoginDlg::CHMILoginDlg(CWnd* pParent, CQuillmarkApp* app)
    : CHMIUserCheckDlg(kTemplate, pParent, app, "login", dlgapp::LoginEventType(), "Login refused with")
{
}

BOOL CHMILoginDlg::OnInitDialog()
{
    CHMIUserCheckDlg::OnInitDialog();
    CString last;
    CRegistryKey key;
    if (key.Open(HKEY_CURRENT_USER, kPlayerRegistryPath, KEY_READ)) {
        key.QueryString(kRegistryValue, last);
        key.Close();
    }
    // Only a name of this project is proposed
    if (!last.IsEmpty() && dlgapp::UserExists(App(), last)) {
        // Setting the text from code raises no edit notification, so the member and the count are
        // updated by hand. A proposed user who is already locked out thus starts with OK disabled.
        m_cbUser.SetWindowText(last);
        m_strUser = last;
        FollowUser(LookUpUser(last));
    }
    return TRUE;
}

void CHMILoginDlg::OnAccepted()
{
    CRegistryKey key;
    if (key.Create(HKEY_CURRENT_USER, kPlayerRegistryPath, KEY_WRITE))
        key.SetString(kRegistryValue, m_strUser); // a failed write still logs the user in
    key.Close();
}

BOOL QmRunLoginDialog(CQuillmarkApp& app, CString& userName, CWnd* pParent)
{
    CHMILoginDlg dlg(pParent, &app);
    if (dlg.DoModal() != IDOK)
        return FALSE;
    userName = dlg.m_strUser;
    return TRUE;
}
