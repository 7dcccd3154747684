/*
 * Forwards the dialogs' requests to the application object and keeps no state of its own. A dialog
 * resolves its application once through Running and passes that pointer to the later calls.
 * LookUpUser yields a pointer borrowed from the workspace, and UserName, UserLimit and
 * UserCanLogin accept a null one, so a failed lookup can be passed straight on to them.
 */
#include "screens/HMILoginDlgApp.h"

#include "app/Quillmark.h"
#include "platform/base/COleDateTime.h"

namespace dlgapp {

CQuillmarkApp* Running(CQuillmarkApp* given) { return given ? given : dynamic_cast<CQuillmarkApp*>(AfxGetApp()); }

BOOL UserExists(CQuillmarkApp* app, const CString& name) { return app && app->UserExists(name); }

PasswordAnswer CheckPassword(CQuillmarkApp* app, CUserObj* user, const CString& password, const char* eventName,
                             UINT eventType, const CString& failedText)
{
    if (!app)
        return PasswordAnswer::NoSuchUser;
    // Translates the application's enum into the one the dialogs know. A new value there needs a
    // case here, or it is answered as NoSuchUser.
    switch (app->CheckUserPassword(user, password, eventName, failedText, eventType)) {
    case CQuillmarkApp::PasswordCheck::Accepted: return PasswordAnswer::Accepted;
    case CQuillmarkApp::PasswordCheck::Locked: return PasswordAnswer::Locked;
    case CQuillmarkApp::PasswordCheck::Refused: return PasswordAnswer::Refused;
    case CQuillmarkApp::PasswordCheck::NoSuchUser: break;
    }
    return PasswordAnswer::NoSuchUser;
}

int GetFailedLogins(CQuillmarkApp* app, const CString& name) { return app ? app->GetFailedLogins(name) : 0; }

CUserObj* LookUpUser(CQuillmarkApp* app, const CString& name)
{
    if (!app || !app->m_pWorkSpace || name.IsEmpty())
        return nullptr;
    // The exact pass comes first so that names differing only in case stay apart: with "ann"
    // listed before "Ann", typing "Ann" finds the second.
    for (CUserObj* u : app->m_pWorkSpace->m_Users)
        if (u->m_strName == name)
            return u;
    return app->m_pWorkSpace->FindUser(name);
}

CString UserName(const CUserObj* user) { return user ? user->m_strName : CString(); }
// A limit of 0 or less counts as 1, as does a null user; with 0 a user would be locked out before
// the first attempt.
int UserLimit(const CUserObj* user) { return user && user->m_nMaxLoginTries > 0 ? user->m_nMaxLoginTries : 1; }
BOOL UserCanLogin(const CUserObj* user) { return user && user->m_bCanLogin; }
CUserObj* CurrentUser(CQuillmarkApp* app) { return app ? app->GetCurrentUser() : nullptr; }
BOOL IsBuiltInUser(CQuillmarkApp* app, const CUserObj* user) { return app && app->IsBuiltInUser(user); }

UINT LoginEventType() { return QM_EVENT_OPERATOR; }
UINT SignatureEventType() { return QM_EVENT_SIGNATURE; }

void LogEvent(CQuillmarkApp* app, const char* name, UINT type, const CString& description)
{
    if (app)
        app->LogEvent(name, COleDateTime::GetCurrentTime(), type, description);
}

BOOL HasProject(CQuillmarkApp* app) { return app && !app->m_strProjectFile.IsEmpty(); }
CString ScreenFolder(CQuillmarkApp* app) { return app ? app->GetScreenFolder() : CString(); }
BOOL DirectoryExists(CQuillmarkApp* app, const CString& path) { return app && app->DirectoryExists(path); }

void GetOpenScreenNames(CQuillmarkApp* app, std::vector<CString>& names)
{
    if (app)
        app->GetOpenScreenNames(names);
}

} // namespace dlgapp
