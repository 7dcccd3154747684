#pragma once
// What the operator dialogs (login, electronic signature, open and close window) ask of the
// application object, as plain functions. The application's headers and the dialog layer's
// cannot share one translation unit yet (both declare CUserException), so the dialogs reach
// the application only through this file. Every function takes a null application and
// answers "no", empty or nothing.
//
// It also declares the entry points through which the screen host opens the dialogs.
#include "platform/base/CString.h"
#include "platform/base/Types.h"

#include <vector>

class CQuillmarkApp;
class CUserObj;
class CWnd;

// The dialogs for the screen host (CScreenHost), callable without the dialogs' headers. Each
// runs its modal dialog over the application and answers TRUE with the name on OK (the entered
// user; the chosen screen file, which must not be empty).
BOOL QmRunLoginDialog(CQuillmarkApp& app, CString& userName, CWnd* pParent = nullptr);
BOOL QmRunSignatureDialog(CQuillmarkApp& app, CString& userName, CWnd* pParent = nullptr);
BOOL QmChooseScreenToOpen(CQuillmarkApp& app, CString& name, CWnd* pParent = nullptr);
BOOL QmChooseScreenToClose(CQuillmarkApp& app, const std::vector<CString>& openNames, CString& name,
                           CWnd* pParent = nullptr);

namespace dlgapp {

// The given application, else the running one (null when none is a CQuillmarkApp)
CQuillmarkApp* Running(CQuillmarkApp* given);

BOOL UserExists(CQuillmarkApp* app, const CString& name);
// The application's one password check (CQuillmarkApp::CheckUserPassword): the lockout, the
// count of a wrong password and the event of a refusal; no application answers NoSuchUser
enum class PasswordAnswer { Accepted, NoSuchUser, Locked, Refused };
PasswordAnswer CheckPassword(CQuillmarkApp* app, CUserObj* user, const CString& password, const char* eventName,
                             UINT eventType, const CString& failedText);
int GetFailedLogins(CQuillmarkApp* app, const CString& name);
// The project user of exactly this name, else the one the workspace finds regardless of case
CUserObj* LookUpUser(CQuillmarkApp* app, const CString& name);
CString UserName(const CUserObj* user);
// The user's attempt limit, at least 1
int UserLimit(const CUserObj* user);
BOOL UserCanLogin(const CUserObj* user);
CUserObj* CurrentUser(CQuillmarkApp* app);
BOOL IsBuiltInUser(CQuillmarkApp* app, const CUserObj* user);

UINT LoginEventType();
UINT SignatureEventType();
void LogEvent(CQuillmarkApp* app, const char* name, UINT type, const CString& description);

BOOL HasProject(CQuillmarkApp* app);
CString ScreenFolder(CQuillmarkApp* app);
BOOL DirectoryExists(CQuillmarkApp* app, const CString& path);
void GetOpenScreenNames(CQuillmarkApp* app, std::vector<CString>& names);

} // namespace dlgapp
