#pragma once
// CHMIApplicationHostObj: the script object "xmain" (167 methods, DISPIDs by position):
// messages, device writes, users and login, recipes, the project, the script query, files,
// the shell and conversions. The library defaults (1-90) hand their values to the diagram
// library's globals and gfxData (XmainLibraryDefaults.h): what one screen's script sets holds
// for every screen from then on.
//
// Rights: the entries that add or delete users, change passwords, user types or full names,
// and save the project need a current user with administrative rights (see IsAdministrator);
// ChangeUserPassEx needs them for any user but the current one. Every entry that checks a
// password (LoginExt, CheckPassword, ChangeUserPassEx) spends the user's attempts, refuses a
// locked user and is written as an event, as is every program ShellExecuteApp starts;
// passwords are never shown or logged. The file entries work inside the program folder only.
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
    // The path as the file entries use it: inside the program folder with every link followed,
    // else a script error for the entry
    std::string InsideProgramFolder(const char* entry, const CString& path) const;

    // The members of the dispatch table (its rows in HMIApplicationHostObj.cpp), by DISPID.
    // 91-99
    void TestMsg();
    void NewMethod();
    void MsgBox(const CString& text);
    void MsgBoxNum(int n);
    void WriteVar(const CString& name, double value);
    BOOL HasRight(int area);
    BOOL ShapeRight(LONG handle);
    BOOL LoginExt(const CString& user, const CString& password);
    CString GetMainPath();
    // 100-106 recipes
    void LoadRecipe(const CString& name);
    void AddRecipe(const CString& name, const CString& expression, const CString& description);
    void DelRecipe(const CString& name);
    void ModifyRecipe(const CString& name, const CString& expression);
    int GetTotalRecipe();
    CString GetNameOfRecipeByIndex(int i);
    void SelectRecipe(const CString& preselect);
    // 107-122 users and project
    int GetUserCount();
    CString GetUserName(int i);
    BOOL CanOperateOneArea(const CString& user, int area);
    void AddNewUser(const CString& name, const CString& password, const CString& third, const CString& areas);
    void ChangeUserPassword(const CString& user, const CString& password);
    void SetUserType(const CString& user, int type);
    CString GetUserTrueName(const CString& user);
    void SetUserTrueName(const CString& user, const CString& trueName);
    BOOL DelUser(const CString& name);
    BOOL ChangeUserPassEx(const CString& user, const CString& oldPassword, const CString& newPassword);
    BOOL CheckPassword(const CString& user, const CString& password);
    void ShowLoginDlg();
    void SaveProject();
    BOOL CheckSign();
    void OpenWindow();
    CString SelectScreen(const CString& preselect);
    // 123-141 the script query
    BOOL SQLConnect(const CString& dsn, const CString& sql, const CString& user, const CString& password);
    void SQLDisconnect();
    LONG SQLGetNumCols();
    LONG SQLGetNumRowsComplete();
    CString SQLGetStringValue(int column, int row);
    void SQLGotoRecord(LONG row);
    BOOL SQLIsExistDSN(const CString& dsn);
    int SQLSetValue(LONG column, LONG row, const CString& text);
    void SQLAppendRow();
    int SQLDeleteRow(LONG row);
    CString SQLGetColName(LONG column);
    double SQLGetDoubleValue(LONG column, LONG row);
    void SQLMoveToFirst();
    void SQLMoveToLast();
    void SQLMoveToPrev();
    void SQLMoveToNext();
    double SQLGetDoubleValue2(LONG column);
    CString SQLGetStringValue2(LONG column);
    int SQLSetValue2(LONG column, const CString& text);
    // 142-155 files and shell
    CString FileGetText(const CString& path);
    BOOL FileWriteText(const CString& path, const CString& text);
    CString FileGetBaseName(const CString& path);
    CString FileGetName(const CString& path);
    BOOL RegisterOCX(const CString& path);
    void RemoveAutoRun();
    void SetAutoRunMode();
    BOOL FileDirectoryExists(const CString& path);
    BOOL FileDeleteFile(const CString& path);
    BOOL FileMakeDir(const CString& path);
    BOOL FileIsFileExist(const CString& path);
    void ExpandFolder(const CString& path);
    BOOL ShellExecuteApp(const CString& file, const CString& verb);
    BOOL FileCopyFile(const CString& from, const CString& to);
    // 156-161 conversions and data source names
    LONG XStrToInt(const CString& text);
    CString XIntToStr(LONG n, int digits);
    double XStrToDouble(const CString& text);
    CString XDoubleToStr(double d, int digits);
    BOOL SQLAddDsn(const CString& driver, const CString& file, const CString& dsn, const CString& table);
    BOOL SQLRemoveDSN(const CString& driver, const CString& dsn);
    // 162-167 the logged-on user
    CString GetLogonUserName();
    CString GetLogonUserTrueName();
    CString GetLogonUserDescription();
    BOOL CanUserOpenPage(const CString& user, const CString& page);
    int GetCurUserType();
    int GetUserType(const CString& user);

private:
    CWorkSpaceObj* WorkSpace() const;
    CUserObj* FindUser(const CString& name) const;
    CUserObj* CurrentUser() const;
    CQZPODBCDataSource* Query() const;
    void Message(const CString& text, UINT type);

    CQuillmarkApp* m_pApp = nullptr;
    CScriptAppLink* m_pLink = nullptr;
};
