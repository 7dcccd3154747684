/*
 * Runs a real application object for the dialog tests and turns its state into plain values. The
 * application asks its screen host for a login or signature dialog; the nested host passes that on
 * to the real dialogs and answers the open-screen query from a list the test sets. The start
 * functions first set the workspace's login flag, then run the same start-up call.
 */
#include "TestProject.h"

#include "app/Quillmark.h"
#include "screens/HMILoginDlgApp.h"

namespace dialogs_test {

struct TestProject::Host : CScreenHost {
    std::vector<CString> open;
    std::vector<CScreenInfo> GetOpenScreens() override
    {
        std::vector<CScreenInfo> screens;
        for (const CString& p : open)
            screens.push_back(CScreenInfo{nullptr, p, TRUE, TRUE});
        return screens;
    }
    BOOL LoginDialog(CQuillmarkApp& app, CString& userName) override { return QmRunLoginDialog(app, userName); }
    BOOL SignatureDialog(CQuillmarkApp& app, CString& userName) override
    {
        return QmRunSignatureDialog(app, userName);
    }
};

TestProject::TestProject() : m_app(std::make_unique<CQuillmarkApp>()), m_host(std::make_unique<Host>())
{
    m_app->m_pWorkSpace->m_bLoginAtStart = 1;
    m_app->SetScreenHost(m_host.get());
}

// The application holds a raw pointer to the host. Members die in reverse order of declaration, so
// the host goes first; clearing the pointer here keeps the application from holding a dangling one
// during its own destruction.
TestProject::~TestProject() { m_app->SetScreenHost(nullptr); }

CUserObj* TestProject::AddUser(const char* name, const char* password, int limit, bool canLogin)
{
    auto* u = new CUserObj;
    u->m_strName = name;
    u->m_strPassword = password;
    u->m_nMaxLoginTries = limit;
    u->m_bCanLogin = canLogin ? 1 : 0;
    // The user is filled in before the workspace gets it. The returned pointer is for the test to
    // look at or change; nothing in this class deletes it.
    m_app->m_pWorkSpace->AddUser(u);
    return u;
}

bool TestProject::StartWithoutLogin()
{
    m_app->m_pWorkSpace->m_bLoginAtStart = 0;
    return m_app->LoginAtStart();
}

bool TestProject::StartWithLogin()
{
    m_app->m_pWorkSpace->m_bLoginAtStart = 1;
    return m_app->LoginAtStart();
}

void TestProject::LoginCommand() { m_app->OnLogin(); }
bool TestProject::CheckSignature() { return m_app->CheckSignature(); }

CString TestProject::BuiltInUserName() { return CQuillmarkApp::BuiltInUserName(); }
int TestProject::FailedLogins(const CString& name) const { return m_app->GetFailedLogins(name); }
bool TestProject::Locked(const CString& name) const { return m_app->IsLoginLocked(name); }

bool TestProject::ScriptChecksPassword(const CString& name, const CString& password)
{
    // Only Accepted becomes true; every other outcome, whatever its reason, reads as false.
    return m_app->CheckUserPassword(m_app->FindUserExact(name), password, "password",
                                    "Password check refused for " + name) == CQuillmarkApp::PasswordCheck::Accepted;
}

std::vector<LoggedEvent> TestProject::Events() const
{
    std::vector<LoggedEvent> out;
    const auto events = m_app->GetEventsCopy();
    for (int i = 0; i < events.GetSize(); ++i) {
        const auto e = events.GetAt(i);
        out.push_back({e.m_strName, e.m_nTypeID, e.m_strDescription});
    }
    return out;
}

void TestProject::SetCurrentUser(CUserObj* user) { m_app->SetCurrentUser(user); }
CUserObj* TestProject::CurrentUser() const { return m_app->GetCurrentUser(); }
CUserObj* TestProject::FindUser(const CString& name) const { return m_app->m_pWorkSpace->FindUser(name); }
void TestProject::SetProjectFile(const char* name) { m_app->m_strProjectFile = name; }
CString TestProject::ScreenFolder() const { return m_app->GetScreenFolder(); }
// Replaces the whole list. The host reads it at each query, so a test may change it between
// dialogs.
void TestProject::SetOpenScreens(const std::vector<CString>& paths) { m_host->open = paths; }

} // namespace dialogs_test
