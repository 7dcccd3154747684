#pragma once
// A real application object with a project of a few users and a screen host that opens the
// real dialogs, reached through plain functions:
// the application's headers and the dialog layer's do not go into one translation unit
// (both declare CUserException), so the dialog tests see the application only through here.
#include "platform/base/CString.h"
#include "platform/base/Types.h"

#include <memory>
#include <vector>

class CQuillmarkApp;
class CUserObj;

namespace dialogs_test {

struct LoggedEvent {
    CString name;
    UINT type = 0;
    CString description;
};

class TestProject {
public:
    TestProject();
    ~TestProject();
    TestProject(const TestProject&) = delete;
    TestProject& operator=(const TestProject&) = delete;

    CQuillmarkApp* App() const { return m_app.get(); }
    CUserObj* AddUser(const char* name, const char* password, int limit, bool canLogin = true);
    // Start-up without a login: the implicit built-in user becomes current
    bool StartWithoutLogin();
    // Start-up with a login, the login command and the signature check, each through the
    // real dialog that the host opens
    bool StartWithLogin();
    void LoginCommand();
    bool CheckSignature();
    static CString BuiltInUserName();
    int FailedLogins(const CString& name) const;
    bool Locked(const CString& name) const;
    // The password check the script entries make (xmain.CheckPassword's): true when accepted
    bool ScriptChecksPassword(const CString& name, const CString& password);
    std::vector<LoggedEvent> Events() const;
    void SetCurrentUser(CUserObj* user);
    CUserObj* CurrentUser() const;
    CUserObj* FindUser(const CString& name) const;
    void SetProjectFile(const char* name);
    CString ScreenFolder() const;
    // The screens the host reports as open (full paths)
    void SetOpenScreens(const std::vector<CString>& paths);

private:
    struct Host;
    std::unique_ptr<CQuillmarkApp> m_app;
    std::unique_ptr<Host> m_host;
};

} // namespace dialogs_test
