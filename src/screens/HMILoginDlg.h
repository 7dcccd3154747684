#pragma once
// The operator dialogs that check a project user's name and password: the login dialog
// (template 189) and, built on the same checks, the electronic-signature dialog (template
// 28181, HMIElectSignDlg.h).
//
// Both accept only users of the project's user list with their own passwords and the log-in
// right; the application's implicit built-in user is neither offered nor accepted. The
// password goes through the application's one check, which the script entries use as well:
// wrong passwords are counted per user for the whole run, and a user whose count reaches the
// user's attempt limit is refused by either dialog (and by every script entry) until the
// program restarts, whatever other names are typed in between. Every refused attempt is
// logged as an event (a name that is no project user is not written to the log, since
// operators type passwords into the name field by mistake); the successful ones are logged by
// the caller. The password is never shown, logged or kept after the dialog closes.
//
// The dialogs close only through OK after a successful check, or through Cancel: Escape,
// Alt+F4 and the close box are ignored.
#include "platform/win/CDialog.h"
#include "platform/win/Controls.h"

class CQuillmarkApp;
class CUserObj;

class CHMIUserCheckDlg : public CDialog {
    DECLARE_DYNAMIC(CHMIUserCheckDlg)
public:
    static constexpr UINT kIdUser = 2008;
    static constexpr UINT kIdPassword = 2007;
    static constexpr UINT_PTR kFocusTimer = 1002;
    static constexpr const char* kTooManyText = "You had tried too many times, please change a new user for testing!";

    ~CHMIUserCheckDlg() override;

    CComboBox m_cbUser;
    CString m_strUser;
    CString m_strPassword;
    // The attempt limit and the wrong passwords of the user last tried (100 and 0 until a
    // project user has been typed or tried)
    int m_nMaxTries = 100;
    int m_nTries = 0;
    CUserObj* m_pTriedUser = nullptr;

    // The pause before a check is answered, against guessing at machine speed (tests shorten it)
    static void SetCheckDelay(int ms);
    static int GetCheckDelay();

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void OnTimer(UINT_PTR nIDEvent) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void OnSysCommand(UINT nID, LPARAM lParam) override;
    void OnEditChangeUser();
    void OnSelChangeUser();
    // TRUE once OK or Cancel has ended the dialog (it may still be on the screen until
    // DoModal returns)
    BOOL HasEnded() const { return m_bHasEnded; }

protected:
    // eventName and eventType name the event a refused attempt is logged as
    CHMIUserCheckDlg(UINT nIDTemplate, CWnd* pParent, CQuillmarkApp* app, const char* eventName, UINT eventType,
                     const char* failedText);
    // Runs after a successful check, before the dialog ends with IDOK
    virtual void OnAccepted() {}
    CQuillmarkApp* App() const { return m_pApp; }
    // The project user of exactly this name (the name the checks compare), else the one the
    // workspace finds regardless of case and spaces
    CUserObj* LookUpUser(const CString& name) const;
    // Makes the user the one last tried when it is another one: its limit, its count so far,
    // and OK enabled exactly when it is not locked out
    void FollowUser(CUserObj* user);

private:
    void UpdateOkForLock();
    void LogRefused(const CString& how);
    void Refuse(UINT stringId);

    CQuillmarkApp* m_pApp;
    BOOL m_bHasEnded = FALSE;
    const char* m_eventName;
    UINT m_eventType;
    const char* m_failedText;
};

class CHMILoginDlg : public CHMIUserCheckDlg {
    DECLARE_DYNAMIC(CHMILoginDlg)
public:
    static constexpr UINT kTemplate = 189;
    static constexpr const char* kRegistryValue = "LoginUser";

    // app: the application whose users are checked; null takes the running application
    explicit CHMILoginDlg(CWnd* pParent = nullptr, CQuillmarkApp* app = nullptr);

    BOOL OnInitDialog() override;

protected:
    void OnAccepted() override;
};
