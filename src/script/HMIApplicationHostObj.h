#pragma once
// CHMIApplicationHostObj: the script object "xmain" (167 methods, DISPIDs by position):
// messages, device writes, users and login, recipes, the project, the script query, files,
// the shell and conversions. The library defaults (1-90) keep their places and raise an error
// that names them.
//
// Rights: the entries that add or delete users, change passwords, user types or full names,
// and save the project need a current user with administrative rights (see IsAdministrator);
// every login through them, successful or not, is written as an event; passwords are never
// shown or logged.
#include "app/Quillmark.h"
#include "platform/automation/Dispatch.h"
#include "script/ScriptViewLink.h"

class CHMIApplicationHostObj : public automation::DispatchObject<CHMIApplicationHostObj> {
public:
    static constexpr const char* kProgID = "Quillmark.HMIApplicationHostObj";
    static constexpr int kEntryCount = 167;

    CHMIApplicationHostObj() = default;
    static const automation::DispatchMap<CHMIApplicationHostObj>& Map();
    QString GetTypeName() override { return QStringLiteral("CHMIApplicationHostObj"); }

    void SetApplication(CQuillmarkApp* app) { m_pApp = app; }
    CQuillmarkApp* App() const { return m_pApp ? m_pApp : GetQuillmarkApp(); }
    void SetAppLink(CScriptAppLink* link) { m_pLink = link; }
    CScriptAppLink* Link() const { return m_pLink; }

    // The current user may manage users and save the project: the built-in user of a project
    // without login, or a project user whose type is at least the administrator type setting
    // (QUILLMARK_ADMIN_USER_TYPE, default 1)
    BOOL IsAdministrator() const;
    static int AdministratorType();
    void RequireAdministrator(const char* entry) const;

    BOOL ShapeRight(LONG handle);
    BOOL LoginExt(const CString& user, const CString& password);
    void ShowLoginDlg();
    BOOL DelUser(const CString& name);
    BOOL CanUserOpenPage(const CString& user, const CString& page);
    void AddNewUser(const CString& name, const CString& password, const CString& areas);
    void SelectRecipe(const CString& preselect);
    CString SelectScreen(const CString& preselect);
    CString SQLGetStringValue(int column, int row);
    CString FileGetText(const CString& path);
    BOOL FileWriteText(const CString& path, const CString& text);
    BOOL ShellExecuteApp(const CString& file, const CString& verb);

private:
    CQuillmarkApp* m_pApp = nullptr;
    CScriptAppLink* m_pLink = nullptr;
};
