#pragma once
// What the operator dialogs (login, electronic signature, open and close window) ask of the
// application object, as plain functions. The application's headers and the dialog layer's
// cannot share one translation unit yet (both declare CUserException), so the dialogs reach
// the application only through this file. Every function takes a null application and
// answers "no", empty or nothing.
#include "platform/base/CString.h"
#include "platform/base/Types.h"

#include <vector>

class CQuillmarkApp;
class CUserObj;

namespace dlgapp {

// The given application, else the running one (null when none is a CQuillmarkApp)
CQuillmarkApp* Running(CQuillmarkApp* given);

BOOL UserExists(CQuillmarkApp* app, const CString& name);
BOOL VerifyUser(CQuillmarkApp* app, const CString& name, const CString& password);
int RecordFailedLogin(CQuillmarkApp* app, const CString& name);
int GetFailedLogins(CQuillmarkApp* app, const CString& name);
BOOL IsLoginLocked(CQuillmarkApp* app, const CString& name);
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
