/*
 * Implements the object that scripts address as `xmain`: user login and administration, recipes,
 * the ODBC query, files, program starts and text conversions. A script call reaches a method
 * through the table that Map() builds, which converts the arguments and the result. The methods
 * keep little of their own: they take the application from App(), work on its workspace, current
 * user and query data source, and fall back to a neutral result when one of these is absent.
 * Methods that change other users or save the project pass RequireAdministrator first, and file
 * methods check their path against the program folder before they act. Query methods share one
 * data source and the current row held in the application, so SQLConnect comes before reads and
 * the SQLMove calls before the methods ending in 2.
 */
#include "script/HMIApplicationHostObj.h"
#include "platform/sys/PlayerSettings.h"

#include "platform/base/CNumber.h"
#include "korvane/QZDrawShape.h"
#include "platform/automation/HandleRegistry.h"
#include "platform/automation/ProgIdRegistry.h"
#include "platform/base/RegularFile.h"
#include "platform/codepage/CodePage.h"
#include "platform/sys/Paths.h"
#include "platform/sys/ProjectFile.h"
#include "platform/sys/Shell.h"
#include "script/DispatchTable.h"
#include "script/ObjectErrors.h"
#include "script/ScriptPaths.h"
#include "script/ScriptValues.h"
#include "script/XmainLibraryDefaults.h"

#include <QDir>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

REGISTER_PROGID(CHMIApplicationHostObj, CHMIApplicationHostObj::kProgID)

using automation::HandleRegistry;
using automation::Variant;
using namespace scriptvalues;

// The lowest user type that counts as administrator, taken from the player settings.
// IsAdministrator compares with >=, so a setting of 3 admits types 3, 4 and up.
int CHMIApplicationHostObj::AdministratorType()
{
    return int(playersettings::Number("player/admin_user_type"));
}

// Nobody logged on means no administrator. The built-in user is tested before the type comparison,
// so its m_nType never decides: it is an administrator only while a project is loaded that does
// not ask for a login at start.
BOOL CHMIApplicationHostObj::IsAdministrator() const
{
    CQuillmarkApp* app = App();
    if (!app) return FALSE;
    CUserObj* u = app->GetCurrentUser();
    if (!u) return FALSE;
    if (app->IsBuiltInUser(u)) return app->m_pWorkSpace && !app->m_pWorkSpace->m_bLoginAtStart;
    return u->m_nType >= AdministratorType();
}

// Guard for the entries that change users or the project. It has to stand before the first change,
// and `entry` is the script's name of the member, used in the error that is raised.
void CHMIApplicationHostObj::RequireAdministrator(const char* entry) const
{
    if (!IsAdministrator()) scripterrors::RaisePermissionDenied("xmain", entry);
}

// Says whether the current user may operate the shape behind a script handle. Zero, a handle that
// is not a shape's and a shape on no open screen all give FALSE.
BOOL CHMIApplicationHostObj::ShapeRight(LONG handle)
{
    CQuillmarkApp* app = App();
    if (!app || !handle || !m_pLink) return FALSE;
    // Two steps are needed: the registry turns the number into a pointer of the shape kind, then
    // the search of the open screens confirms that the shape is shown and fills `access`, the text
    // judged at the end.
    auto* shape = HandleRegistry::Global().ResolveAs<CQZDrawShape>(static_cast<std::uint32_t>(handle), QM_HANDLE_SHAPE);
    CString access;
    if (!shape || !m_pLink->FindShapeOnOpenScreens(shape, access)) return FALSE; // no shape: no right
    // A project that requires login grants nothing while nobody is logged on
    if (!app->GetCurrentUser() && app->m_pWorkSpace && app->m_pWorkSpace->m_bLoginAtStart) return FALSE;
    return app->CheckShapeAccessText(access);
}

// Login without a dialog. The failure text is handed to CheckUserPassword, so this method itself
// logs just the success. A refused login leaves the current user as it was.
BOOL CHMIApplicationHostObj::LoginExt(const CString& user, const CString& password)
{
    CQuillmarkApp* app = App();
    if (!app || !app->m_pWorkSpace) return FALSE;
    CUserObj* u = app->FindUserExact(user);
    if (app->CheckUserPassword(u, password, "login", "Login failed for " + user) != CQuillmarkApp::PasswordCheck::Accepted)
        return FALSE;
    // The user is set before the event is logged, because the event's text takes the name from
    // GetCurrentUserName.
    app->SetCurrentUser(u);
    app->LogEvent("login", COleDateTime::GetCurrentTime(), QM_EVENT_OPERATOR, "Login with" + app->GetCurrentUserName());
    return TRUE;
}

// Login through the screen host's dialog, which delivers a name. If the dialog reports FALSE,
// nothing is logged and the current user stays.
void CHMIApplicationHostObj::ShowLoginDlg()
{
    CQuillmarkApp* app = App();
    if (!app || !app->m_pWorkSpace) return;
    CString name;
    if (!app->GetScreenHost().LoginDialog(*app, name)) return;
    // The name is looked up in the workspace before anything changes, so SetCurrentUser below gets
    // a record of this project and never a null pointer.
    CUserObj* user = app->m_pWorkSpace->FindUser(name);
    const COleDateTime now = COleDateTime::GetCurrentTime();
    if (!user) {
        // An unknown name never becomes a user with the built-in user's unlimited rights
        app->LogEvent("login", now, QM_EVENT_OPERATOR, "Login failed for " + name);
        return;
    }
    app->SetCurrentUser(user);
    app->LogEvent("login", now, QM_EVENT_OPERATOR, "Login with" + app->GetCurrentUserName());
}

// Returns TRUE when the user was found and handed to DeleteUser, FALSE for an unknown name or when
// no project is loaded.
BOOL CHMIApplicationHostObj::DelUser(const CString& name)
{
    CQuillmarkApp* app = App();
    if (!app || !app->m_pWorkSpace) return FALSE;
    // Comes after the workspace test: without a project the script gets a plain FALSE, with one a
    // user without the right gets the error, even for a name that does not exist.
    RequireAdministrator("DelUser");
    CUserObj* u = app->m_pWorkSpace->FindUser(name);
    if (!u) return FALSE;
    if (app->GetCurrentUser() == u) {
        // The logged-on user goes: log it off first, so nothing keeps the deleted record
        app->SetCurrentUser(nullptr);
        // Uses the `name` argument, since the current user has already been cleared and could no
        // longer supply it.
        app->LogEvent("logoff", COleDateTime::GetCurrentTime(), QM_EVENT_OPERATOR, "Logged off " + name);
    }
    // From here on `u` must not be used.
    app->m_pWorkSpace->DeleteUser(u);
    return TRUE;
}

// A name that is empty or only blanks stands for the logged-on user, and with nobody logged on the
// answer is TRUE. A given name must exist in the workspace, otherwise the answer is FALSE.
BOOL CHMIApplicationHostObj::CanUserOpenPage(const CString& user, const CString& page)
{
    CQuillmarkApp* app = App();
    if (!app) return FALSE;
    // A copy, because Trim changes the string in place and the argument is const.
    CString name = user;
    name.Trim();
    if (name.IsEmpty()) {
        CUserObj* cur = app->GetCurrentUser();
        return cur ? cur->CanOpenPage(page) : TRUE;
    }
    CUserObj* u = app->m_pWorkSpace ? app->m_pWorkSpace->FindUser(name) : nullptr;
    return u ? u->CanOpenPage(page) : FALSE;
}

// The third argument is accepted and not used
void CHMIApplicationHostObj::AddNewUser(const CString& name, const CString& password, const CString&,
                                        const CString& areas)
{
    CQuillmarkApp* app = App();
    if (!app || !app->m_pWorkSpace) return;
    RequireAdministrator("AddNewUser");
    // The record is created here and handed to the workspace by pointer; this method neither
    // deletes it nor touches it afterwards.
    auto* u = new CUserObj;
    u->m_strName = name;
    u->m_strPassword = password;
    // The areas arrive as one text separated by @: "1@4@7" gives the areas 1, 4 and 7. atoi turns
    // a part that does not start with a number into area 0.
    for (const CString& part : SplitProjectText(areas, "@")) u->m_arrAreas.push_back(std::atoi(part.GetString()));
    app->m_pWorkSpace->AddUser(u);
}

// Lets the operator pick a recipe by name and runs its expression as an assignment script.
// LoadRecipe does the same without the list.
void CHMIApplicationHostObj::SelectRecipe(const CString& preselect)
{
    CQuillmarkApp* app = App();
    if (!app || !app->m_pWorkSpace || !m_pLink) return;
    std::vector<CString> names;
    for (CRecipeObj* r : app->m_pWorkSpace->m_Recipes) names.push_back(r->RecipeName);
    CString chosen = preselect;
    // A dismissed list and an empty choice both end here, so no recipe runs unless one was chosen.
    if (!m_pLink->SelectFromList(names, preselect, chosen) || chosen.IsEmpty()) return;
    // The name is searched again after the dialog instead of keeping a pointer from the loop
    // above, so a name that matches no recipe simply does nothing.
    if (CRecipeObj* r = app->m_pWorkSpace->FindRecipe(chosen)) app->RunAssignmentScript(r->RecipeExpressionValue);
}

// Offers the *.yjg files of the screen folder and returns the chosen one as listed, a file name
// with its extension and without the folder. An empty text means that the list was dismissed.
CString CHMIApplicationHostObj::SelectScreen(const CString& preselect)
{
    CQuillmarkApp* app = App();
    if (!app || !m_pLink) return CString();
    std::vector<CString> names;
    // The folder is in the project code page and must become native bytes before Qt can use it;
    // the names found go the other way through ToAnsi. If the folder does not exist, the list is
    // shown empty.
    const QDir dir(QString::fromStdString(ToNativeBytes(app->GetScreenFolder())));
    if (dir.exists())
        for (const QString& f : dir.entryList({QStringLiteral("*.yjg")}, QDir::Files | QDir::NoDotAndDotDot))
            names.push_back(ToAnsi(f));
    CString chosen = preselect;
    if (!m_pLink->SelectFromList(names, preselect, chosen)) return CString();
    return chosen;
}

// Text of one cell, with column and row counted from 0. A position outside the result gives an
// empty text, not an error. The double variants and the ones for the current row all read through
// this method.
CString CHMIApplicationHostObj::SQLGetStringValue(int column, int row)
{
    CQuillmarkApp* app = App();
    if (!app) return CString();
    CQZPODBCDataSource& q = app->m_queryDataSource;
    const int cols = q.GetNumCols();
    const int rows = q.GetNumRows();
    CString result;
    // Walks through all rows, not just to the wanted one. With 5 rows and row 2 asked for, GotoRow
    // runs for 0 to 4, the text is taken at 2 and the last row visited is 4. The data source's own
    // position is therefore no guide to the script's current row, which is app->m_nQueryRow. Each
    // cell read costs a full pass.
    for (int r = 0; r < rows; ++r) {
        q.GotoRow(r);
        if (r == row && column >= 0 && column < cols) q.GetCellText(column, r, result);
    }
    return result;
}

// Checks a script's path for the member `entry` and returns it as the bytes of a native file name.
// Qt callers turn the bytes back with decodeName; others drop the result and call it for the check
// alone.
std::string CHMIApplicationHostObj::InsideProgramFolder(const char* entry, const CString& path) const
{
    return QFile::encodeName(scriptpaths::InsideNative("xmain", entry, path)).toStdString();
}

// Reads a whole text file. A file that cannot be read and an empty one both give an empty text,
// each with its own message box; without an application the boxes are left out.
CString CHMIApplicationHostObj::FileGetText(const CString& path)
{
    CQuillmarkApp* app = App();
    const QString native = scriptpaths::InsideNative("xmain", "FileGetText", path);
    std::string data;
    // kMaxText is passed as the limit, so a script cannot pull a file of arbitrary size into
    // memory.
    if (!projectfile::ReadNative(native, data, projectfile::kMaxText)) {
        if (app) app->MessageBox("Error loading file", MB_OK);
        return CString();
    }
    if (data.empty()) {
        if (app) app->MessageBox("Error while locking memory for tabbed text file", MB_OK);
        return CString();
    }
    // The text ends at the first zero byte: a file holding AB, a zero and CD comes back as AB.
    const size_t zero = data.find('\0');
    if (zero != std::string::npos) data.resize(zero);
    return CString(data.c_str(), static_cast<int>(data.size()));
}

// Replaces the file's content with `text` and returns TRUE only if everything was written and the
// file closed without error.
BOOL CHMIApplicationHostObj::FileWriteText(const CString& path, const CString& text)
{
    const QString native = scriptpaths::InsideNative("xmain", "FileWriteText", path);
    // Never through a link put in the file's place or a folder's after the check, and never
    // into a FIFO
    const int fd = projectfile::OpenInsideProgramFolder(native, O_WRONLY | O_CREAT | O_TRUNC);
    // Opening already truncates the file, so a failure after this point leaves it short or empty;
    // the old content is not restored.
    if (fd < 0) return FALSE;
    std::string out;
    out.reserve(static_cast<size_t>(text.GetLength()) + 16);
    // Each line feed gets a carriage return in front of it: the 3 bytes A, LF, B are written as
    // the 4 bytes A, CR, LF, B. The 16 spare bytes reserved above cover a few such lines; beyond
    // that the string grows by itself.
    for (int i = 0; i < text.GetLength(); ++i) {
        if (text[i] == '\n') out += '\r';
        out += text[i];
    }
    bool ok = true;
    // write() may take only part of the data, so the loop goes on from `done` until all is out.
    // With 10 bytes and a first result of 6, the next call writes the remaining 4.
    for (size_t done = 0; done < out.size();) {
        const ssize_t n = ::write(fd, out.data() + done, out.size() - done);
        // A call interrupted by a signal has written nothing and is repeated; it is not an error.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ok = false;
            break;
        }
        done += size_t(n);
    }
    // close() stands first in the condition so that it runs even after a failed write; with `ok`
    // first, the descriptor would stay open in that case. Its result counts too, because some
    // write errors are only reported on closing.
    return ::close(fd) == 0 && ok ? TRUE : FALSE;
}

// Sorts the text into an address, a program or a document, then starts or opens it and logs the
// outcome. Returns FALSE when there is no application or the start failed; a path that is refused
// raises an error instead.
BOOL CHMIApplicationHostObj::ShellExecuteApp(const CString& file, const CString& verb)
{
    CQuillmarkApp* app = App();
    if (!app) return FALSE;
    // As the application's command runner does (a program with an argument list, anything
    // else through the desktop, never a shell), but the outcome reaches the script. A program
    // starts only from the program folder or when the station's allow-list names it; a
    // document opens only from the program folder; an address goes to the desktop as it is.
    // Each start, and each program refused, is an event with the program's path.
    const QString text = ToQString(file).trimmed();
    const bool address = IsAddress(text);
    QString native = address ? text : QString();
    bool program = false, missing = false;
    if (!address) {
        // The allow-list is asked only when no verb is given. With any verb the file is treated as
        // a document and must lie in the program folder.
        const QString allowed = verb.IsEmpty() ? AllowedProgram(ToNativePath(file, ProgramFolder())) : QString();
        if (!allowed.isEmpty()) {
            // What starts is the path that AllowedProgram returned, not the text the script
            // passed.
            native = allowed;
            program = true;
        } else {
            QString inside;
            if (!ResolveInsideProgramFolder(file, CString(), inside)) {
                // Logged before the error is raised, because the script's call ends there.
                app->LogEvent("Start Program", COleDateTime::GetCurrentTime(), QM_EVENT_OPERATOR,
                              "xmain.ShellExecuteApp refused " + file);
                scripterrors::RaiseProgramNotAllowed("xmain", "ShellExecuteApp", file);
            }
            const QFileInfo info(inside);
            native = inside;
            // Inside the program folder the execute permission decides: an executable regular file
            // without a verb is started, while a folder, a file without that permission or
            // anything called with a verb is opened as a document.
            program = verb.IsEmpty() && info.isFile() && info.isExecutable();
            missing = !info.exists();
        }
    }
    // An address is passed on as UTF-8, a path in the encoding of the file system.
    const std::string bytes = address ? native.toStdString() : QFile::encodeName(native).toStdString();
    const CString where = address ? file : FromNativePath(native);
    // Nothing of that name: neither a program to start nor a document to open
    const BOOL ok = missing ? FALSE
                    : program ? app->GetOutsideActions().StartProgram(bytes, {})
                              : app->GetOutsideActions().OpenDocument(bytes);
    app->LogEvent(program ? "Start Program" : "Open Document", COleDateTime::GetCurrentTime(), QM_EVENT_OPERATOR,
                  CString(ok ? "xmain.ShellExecuteApp started " : "xmain.ShellExecuteApp could not start ") + where);
    if (!ok) {
        CString t;
        t.Format("Failed to run the command: '%s',\nError:%d", file.GetString(), errno);
        app->MessageBox(t, MB_ICONINFORMATION);
    }
    return ok;
}

// ---------------------------------------------------------------------------------------------
// The members of the dispatch table that have no other use

CWorkSpaceObj* CHMIApplicationHostObj::WorkSpace() const
{
    // Null without an application as well as without a project. A caller that got a workspace may
    // therefore use App() without testing it, as LoadRecipe and SaveProject do.
    CQuillmarkApp* app = App();
    return app ? app->m_pWorkSpace : nullptr;
}

// Null for an unknown name and also when no project is loaded; the callers do not tell the two
// apart.
CUserObj* CHMIApplicationHostObj::FindUser(const CString& name) const
{
    CWorkSpaceObj* w = WorkSpace();
    return w ? w->FindUser(name) : nullptr;
}

CUserObj* CHMIApplicationHostObj::CurrentUser() const
{
    CQuillmarkApp* app = App();
    return app ? app->GetCurrentUser() : nullptr;
}

// Points at a member of the application, so it is null only when there is no application. It says
// nothing about whether a connection is open.
CQZPODBCDataSource* CHMIApplicationHostObj::Query() const
{
    CQuillmarkApp* app = App();
    return app ? &app->m_queryDataSource : nullptr;
}

// Without an application the text is dropped silently.
void CHMIApplicationHostObj::Message(const CString& text, UINT type)
{
    if (CQuillmarkApp* app = App())
        app->MessageBox(text, type);
}

// 91-99

void CHMIApplicationHostObj::TestMsg() { Message("Application Host!", MB_OK); }

void CHMIApplicationHostObj::NewMethod() { Message("New method!", MB_OK); }

void CHMIApplicationHostObj::MsgBox(const CString& text) { Message(text, MB_OK | MB_ICONINFORMATION); }

void CHMIApplicationHostObj::MsgBoxNum(int n)
{
    CString t;
    t.Format("%d", n);
    Message(t, MB_OK | MB_ICONINFORMATION);
}

// Without a link to the player the value is dropped and the script is not told.
void CHMIApplicationHostObj::WriteVar(const CString& name, double value)
{
    if (Link())
        Link()->WriteVarValue(name, value);
}

BOOL CHMIApplicationHostObj::HasRight(int area)
{
    CQuillmarkApp* app = App();
    return app && app->CurrentUserHasArea(area);
}

CString CHMIApplicationHostObj::GetMainPath()
{
    CQuillmarkApp* app = App();
    return app ? app->GetAppDirectory() : CString();
}

// 100-106 recipes

void CHMIApplicationHostObj::LoadRecipe(const CString& name)
{
    // Runs the recipe's expression directly, with no question to the operator. An empty or unknown
    // name does nothing.
    CWorkSpaceObj* w = WorkSpace();
    if (w && !name.IsEmpty())
        if (CRecipeObj* r = w->FindRecipe(name))
            App()->RunAssignmentScript(r->RecipeExpressionValue);
}

// The new recipe is handed to the workspace by pointer and is not touched here afterwards. This
// method does not look for an existing recipe of the same name.
void CHMIApplicationHostObj::AddRecipe(const CString& name, const CString& expression, const CString& description)
{
    if (CWorkSpaceObj* w = WorkSpace()) {
        auto* r = new CRecipeObj;
        r->RecipeName = name;
        r->RecipeExpressionValue = expression;
        r->RecipeDescription = description;
        w->AddRecipe(r);
    }
}

void CHMIApplicationHostObj::DelRecipe(const CString& name)
{
    if (CWorkSpaceObj* w = WorkSpace())
        if (CRecipeObj* r = w->FindRecipe(name))
            w->RemoveRecipe(r);
}

// Replaces the expression and leaves name and description. An unknown name is ignored; no recipe
// is created.
void CHMIApplicationHostObj::ModifyRecipe(const CString& name, const CString& expression)
{
    if (CWorkSpaceObj* w = WorkSpace())
        if (CRecipeObj* r = w->FindRecipe(name))
            r->RecipeExpressionValue = expression;
}

// The table declares this result as I2, so it is cut to 16 bits on the way to the script: 40000
// recipes would read as -25536.
int CHMIApplicationHostObj::GetTotalRecipe()
{
    CWorkSpaceObj* w = WorkSpace();
    return w ? static_cast<int>(w->m_Recipes.size()) : 0;
}

// The index counts from 0. With 3 recipes, 0 to 2 give names, while -1 and 3 give an empty text.
CString CHMIApplicationHostObj::GetNameOfRecipeByIndex(int i)
{
    CWorkSpaceObj* w = WorkSpace();
    if (!w || i < 0 || i >= static_cast<int>(w->m_Recipes.size()))
        return CString();
    return w->m_Recipes[static_cast<size_t>(i)]->RecipeName;
}

// 107-122 users and project

int CHMIApplicationHostObj::GetUserCount()
{
    CWorkSpaceObj* w = WorkSpace();
    return w ? static_cast<int>(w->m_Users.size()) : 0;
}

// Counts from 0 like GetNameOfRecipeByIndex. An index is only a position in the list at this
// moment, so a script should not keep it across DelUser.
CString CHMIApplicationHostObj::GetUserName(int i)
{
    CWorkSpaceObj* w = WorkSpace();
    if (!w || i < 0 || i >= static_cast<int>(w->m_Users.size()))
        return CString();
    return w->m_Users[static_cast<size_t>(i)]->m_strName;
}

// Asks about the named user, whereas HasRight asks about the one logged on. An unknown name has no
// area.
BOOL CHMIApplicationHostObj::CanOperateOneArea(const CString& user, int area)
{
    CUserObj* u = FindUser(user);
    return u && u->HasArea(area);
}

void CHMIApplicationHostObj::ChangeUserPassword(const CString& user, const CString& password)
{
    // Stands before the search, so a user without the right gets the same error whether or not the
    // name exists. No old password is asked for here; ChangeUserPassEx is the way for users to
    // change their own.
    RequireAdministrator("ChangeUserPassword");
    if (CUserObj* u = FindUser(user))
        u->m_strPassword = password;
}

void CHMIApplicationHostObj::SetUserType(const CString& user, int type)
{
    // The type is what IsAdministrator compares with AdministratorType, so without this guard a
    // script could make its own user an administrator.
    RequireAdministrator("SetUserType");
    if (CUserObj* u = FindUser(user))
        u->m_nType = type;
}

CString CHMIApplicationHostObj::GetUserTrueName(const CString& user)
{
    CUserObj* u = FindUser(user);
    return u ? u->m_strTrueName : CString();
}

void CHMIApplicationHostObj::SetUserTrueName(const CString& user, const CString& trueName)
{
    RequireAdministrator("SetUserTrueName");
    if (CUserObj* u = FindUser(user))
        u->m_strTrueName = trueName;
}

// Changes a password against the old one. Users may do this for themselves; for another user
// administrator rights are needed, and the old password is still checked after that.
BOOL CHMIApplicationHostObj::ChangeUserPassEx(const CString& user, const CString& oldPassword,
                                              const CString& newPassword)
{
    CQuillmarkApp* app = App();
    CUserObj* u = FindUser(user);
    if (!app) return FALSE;
    // Another user's password is an administrator's to change, whatever the old one
    if (u && u != app->GetCurrentUser()) RequireAdministrator("ChangeUserPassEx");
    // An unknown user arrives here as null and is passed on, so that the refusal is handled in
    // CheckUserPassword like a wrong password. The lines below use `u` untested and rely on
    // Accepted never being returned for null.
    if (app->CheckUserPassword(u, oldPassword, "password", "Password change refused for " + user) !=
        CQuillmarkApp::PasswordCheck::Accepted)
        return FALSE;
    u->m_strPassword = newPassword;
    app->LogEvent("password", COleDateTime::GetCurrentTime(), QM_EVENT_OPERATOR,
                  "Password changed for " + u->m_strName + " by " + app->GetCurrentUserName());
    return TRUE;
}

// Checks a password without logging anybody on. As in ChangeUserPassEx, a null user goes to
// CheckUserPassword, and `u` is used only after Accepted.
BOOL CHMIApplicationHostObj::CheckPassword(const CString& user, const CString& password)
{
    CQuillmarkApp* app = App();
    CUserObj* u = FindUser(user);
    if (!app) return FALSE;
    if (app->CheckUserPassword(u, password, "password", "Password check refused for " + user) !=
        CQuillmarkApp::PasswordCheck::Accepted)
        return FALSE;
    app->LogEvent("password", COleDateTime::GetCurrentTime(), QM_EVENT_OPERATOR, "Password checked for " + u->m_strName);
    return TRUE;
}

void CHMIApplicationHostObj::SaveProject()
{
    RequireAdministrator("SaveProject");
    // Folder and file name are joined as they are, with no separator added, so the folder has to
    // end with one.
    if (CWorkSpaceObj* w = WorkSpace())
        w->SaveDocument(App()->GetAppDirectory() + App()->m_strProjectFile);
}

BOOL CHMIApplicationHostObj::CheckSign()
{
    CQuillmarkApp* app = App();
    return app && app->CheckSignature();
}

// There is no window of this kind to open in the run-time player
void CHMIApplicationHostObj::OpenWindow() {}

// 123-141 the script query

BOOL CHMIApplicationHostObj::SQLConnect(const CString& dsn, const CString& sql, const CString& user,
                                        const CString& password)
{
    // Connect reports success as 0, which becomes TRUE for the script.
    CQZPODBCDataSource* d = Query();
    return d && d->Connect(dsn, sql, 0, 0, 0, user, password) == 0;
}

void CHMIApplicationHostObj::SQLDisconnect()
{
    if (CQZPODBCDataSource* d = Query())
        d->Close();
}

// -1 means that there is no application, which differs from a result with 0 columns.
LONG CHMIApplicationHostObj::SQLGetNumCols()
{
    CQZPODBCDataSource* d = Query();
    return d ? d->GetNumCols() : -1;
}

// Takes the count from the application, not from the data source as SQLGetStringValue does, and
// gives 0 rather than -1 without an application.
LONG CHMIApplicationHostObj::SQLGetNumRowsComplete()
{
    CQuillmarkApp* app = App();
    return app ? app->GetQueryRowCount() : 0;
}

// Moves the application's query position, not the data source directly; the SQLMove methods work
// the same way.
void CHMIApplicationHostObj::SQLGotoRecord(LONG row)
{
    if (CQuillmarkApp* app = App())
        app->QueryGotoRecord(row);
}

BOOL CHMIApplicationHostObj::SQLIsExistDSN(const CString& dsn) { return ODBCDataSourceExists(dsn); }

// The result of SetCellText is passed on unchanged, or -1 without an application. The I2 result
// type keeps -1 intact.
int CHMIApplicationHostObj::SQLSetValue(LONG column, LONG row, const CString& text)
{
    CQZPODBCDataSource* d = Query();
    return d ? d->SetCellText(column, row, text) : -1;
}

void CHMIApplicationHostObj::SQLAppendRow()
{
    if (CQZPODBCDataSource* d = Query())
        d->AppendRow();
}

int CHMIApplicationHostObj::SQLDeleteRow(LONG row)
{
    CQZPODBCDataSource* d = Query();
    return d ? d->DeleteRow(row) : -1;
}

// A result other than 0 is a failure; the name is then emptied so that nothing left in it by the
// failed call reaches the script.
CString CHMIApplicationHostObj::SQLGetColName(LONG column)
{
    CQZPODBCDataSource* d = Query();
    CString name;
    if (d && d->GetColName(column, name) != 0)
        name.Empty();
    return name;
}

double CHMIApplicationHostObj::SQLGetDoubleValue(LONG column, LONG row)
{
    return CAtoF(SQLGetStringValue(column, row).GetString());
}

void CHMIApplicationHostObj::SQLMoveToFirst()
{
    if (CQuillmarkApp* app = App())
        app->QueryMoveFirst();
}

void CHMIApplicationHostObj::SQLMoveToLast()
{
    if (CQuillmarkApp* app = App())
        app->QueryMoveLast();
}

void CHMIApplicationHostObj::SQLMoveToPrev()
{
    if (CQuillmarkApp* app = App())
        app->QueryMovePrev();
}

void CHMIApplicationHostObj::SQLMoveToNext()
{
    if (CQuillmarkApp* app = App())
        app->QueryMoveNext();
}

// Reads from the row that SQLGotoRecord and the SQLMove methods work with. Since SQLGetStringValue
// goes through all rows, the position has to come from m_nQueryRow.
double CHMIApplicationHostObj::SQLGetDoubleValue2(LONG column)
{
    CQuillmarkApp* app = App();
    return app ? CAtoF(SQLGetStringValue(column, app->m_nQueryRow).GetString()) : 0.0;
}

CString CHMIApplicationHostObj::SQLGetStringValue2(LONG column)
{
    CQuillmarkApp* app = App();
    return app ? SQLGetStringValue(column, app->m_nQueryRow) : CString();
}

int CHMIApplicationHostObj::SQLSetValue2(LONG column, const CString& text)
{
    CQZPODBCDataSource* d = Query();
    // App() needs no test here: `d` is a member of the application, so a non-null `d` means that
    // it exists.
    return d ? d->SetCellText(column, App()->m_nQueryRow, text) : -1;
}

// 142-155 files and shell

CString CHMIApplicationHostObj::FileGetBaseName(const CString& path) { return CQuillmarkApp::GetFileBaseName(path); }

CString CHMIApplicationHostObj::FileGetName(const CString& path) { return CQuillmarkApp::GetFileName(path); }

BOOL CHMIApplicationHostObj::RegisterOCX(const CString& path)
{
    // The returned path is not used; the call is here for the check, so a path that fails it is
    // reported before the general refusal below.
    InsideProgramFolder("RegisterOCX", path);
    // There is no component registry on this system: nothing is loaded, and the script hears so
    if (CQuillmarkApp* app = App())
        app->RegisterControl(path);
    // The method always ends in this error, so a script never receives a BOOL from it.
    throw automation::DispatchError(scripterrors::kNotAvailable,
                                    QStringLiteral("xmain.RegisterOCX: controls cannot be registered on this system"),
                                    QStringLiteral("xmain"));
}

// The player is not started with the system here: both do nothing
void CHMIApplicationHostObj::RemoveAutoRun() {}
void CHMIApplicationHostObj::SetAutoRunMode() {}

// FALSE for a path that exists but is a file.
BOOL CHMIApplicationHostObj::FileDirectoryExists(const CString& path)
{
    return QFileInfo(QFile::decodeName(InsideProgramFolder("FileDirectoryExists", path).c_str())).isDir();
}

BOOL CHMIApplicationHostObj::FileDeleteFile(const CString& path)
{
    // The check runs before the application is looked up, so a refused path is reported in any
    // case. FileMakeDir and FileCopyFile keep the same order.
    InsideProgramFolder("FileDeleteFile", path);
    CQuillmarkApp* app = App();
    return app && app->RemoveFile(path);
}

BOOL CHMIApplicationHostObj::FileMakeDir(const CString& path)
{
    InsideProgramFolder("FileMakeDir", path);
    CQuillmarkApp* app = App();
    return app && app->MakeDirectory(path);
}

// QFileInfo::exists is also true for a folder; FileDirectoryExists tells the two apart.
BOOL CHMIApplicationHostObj::FileIsFileExist(const CString& path)
{
    return QFileInfo::exists(QFile::decodeName(InsideProgramFolder("FileIsFileExist", path).c_str()));
}

void CHMIApplicationHostObj::ExpandFolder(const CString& path)
{
    // Here the checked path itself is kept and handed on, not the script's text.
    const CString inside = scriptpaths::Inside("xmain", "ExpandFolder", path);
    if (CQuillmarkApp* app = App())
        app->OpenWithShell(inside);
}

BOOL CHMIApplicationHostObj::FileCopyFile(const CString& from, const CString& to)
{
    // Source and target are both checked before anything is copied, so a bad target cannot leave a
    // copy half done.
    InsideProgramFolder("FileCopyFile", from);
    InsideProgramFolder("FileCopyFile", to);
    CQuillmarkApp* app = App();
    return app && app->FileCopy(from, to, 10240);
}

// 156-161 conversions and data source names

LONG CHMIApplicationHostObj::XStrToInt(const CString& text) { return std::atoi(text.GetString()); }

// The second argument is accepted and has no effect: 42 gives "42" whatever it is.
CString CHMIApplicationHostObj::XIntToStr(LONG n, int)
{
    CString t;
    t.Format("%d", n);
    return t;
}

double CHMIApplicationHostObj::XStrToDouble(const CString& text) { return CAtoF(text.GetString()); }

// Two decimals whatever the second argument says: 2.5 gives "2.50" and 3.14159 gives "3.14".
CString CHMIApplicationHostObj::XDoubleToStr(double d, int)
{
    CString t;
    t.Format("%.2f", d);
    return t;
}

BOOL CHMIApplicationHostObj::SQLAddDsn(const CString& driver, const CString& file, const CString& dsn,
                                       const CString& table)
{
    // A data source names an installed driver; a library named instead is what the driver
    // manager would load when anybody connects through it
    CString lower = driver;
    // Lower case is for the comparison only, so that .SO and .DLL are caught too; the driver's
    // name is passed on as written.
    lower.MakeLower();
    // Any slash or backslash marks a path. The endings catch bare library names: "libx.so" by its
    // last three characters, "libx.so.2" by the ".so." inside, "x.dll" by its last four. A name
    // such as "SQLite3" passes.
    if (driver.FindOneOf("/\\") >= 0 || lower.Right(3) == ".so" || lower.Find(".so.") >= 0 || lower.Right(4) == ".dll")
        scripterrors::RaiseDriverNotByName("xmain", "SQLAddDsn", driver);
    CString name = dsn;
    return AddODBCDataSource(driver, file, name, table);
}

BOOL CHMIApplicationHostObj::SQLRemoveDSN(const CString& driver, const CString& dsn)
{
    // TRUE only when there was such a name and it is gone now
    if (dsn.IsEmpty() || !ODBCDataSourceExists(dsn))
        return FALSE;
    // The answer does not depend on a result of this call but on the second lookup below, so a
    // removal that had no effect gives FALSE.
    RemoveODBCDataSource(driver, dsn);
    return !ODBCDataSourceExists(dsn);
}

// 162-167 the logged-on user

CString CHMIApplicationHostObj::GetLogonUserName()
{
    CUserObj* u = CurrentUser();
    return u ? u->m_strName : CString();
}

CString CHMIApplicationHostObj::GetLogonUserTrueName()
{
    CUserObj* u = CurrentUser();
    return u ? u->m_strTrueName : CString();
}

CString CHMIApplicationHostObj::GetLogonUserDescription()
{
    CUserObj* u = CurrentUser();
    return u ? u->m_strDescription : CString();
}

// 0 stands for nobody logged on as well as for a user whose type is 0; GetLogonUserName tells them
// apart.
int CHMIApplicationHostObj::GetCurUserType()
{
    CUserObj* u = CurrentUser();
    return u ? u->m_nType : 0;
}

// Reading a type needs no administrator right, unlike SetUserType. An unknown name gives 0.
int CHMIApplicationHostObj::GetUserType(const CString& user)
{
    CUserObj* u = FindUser(user);
    return u ? u->m_nType : 0;
}

// ---------------------------------------------------------------------------------------------
// The dispatch table, in DISPID order

const automation::DispatchMap<CHMIApplicationHostObj>& CHMIApplicationHostObj::Map()
{
    using H = CHMIApplicationHostObj;
    // Built once, at the first use, and shared by all objects of the class. A row's position is
    // its DISPID: the included rows take 1 to 90, so TestMsg is 91 and GetUserType 167. A row
    // inserted or removed in between shifts every later number, so new members belong at the end.
    // The parameter list of a row must be as long as the method's, otherwise CheckArity aborts the
    // program when the table is built.
    static const automation::DispatchMap<H> map = dispatchtable::Table<H>("xmain", {
        // 1-90 the library's defaults: library functions and gfxData members, for the whole run
#include "script/XmainEntriesLibrary.inc"
        // 91-99
        {"TestMsg", VT_EMPTY, {}, &H::TestMsg},
        {"NewMethod", VT_EMPTY, {}, &H::NewMethod},
        {"MsgBox", VT_EMPTY, {VT_BSTR}, &H::MsgBox},
        {"MsgBoxNum", VT_EMPTY, {VT_I4}, &H::MsgBoxNum},
        {"WriteVar", VT_EMPTY, {VT_BSTR, VT_R8}, &H::WriteVar},
        {"HasRight", VT_BOOL, {VT_I2}, &H::HasRight},
        {"ShapeRight", VT_BOOL, {VT_I4}, &H::ShapeRight},
        {"LoginExt", VT_BOOL, {VT_BSTR, VT_BSTR}, &H::LoginExt},
        {"GetMainPath", VT_BSTR, {}, &H::GetMainPath},
        // 100-106 recipes
        {"LoadRecipe", VT_EMPTY, {VT_BSTR}, &H::LoadRecipe},
        {"AddRecipe", VT_EMPTY, {VT_BSTR, VT_BSTR, VT_BSTR}, &H::AddRecipe},
        {"DelRecipe", VT_EMPTY, {VT_BSTR}, &H::DelRecipe},
        {"ModifyRecipe", VT_EMPTY, {VT_BSTR, VT_BSTR}, &H::ModifyRecipe},
        {"GetTotalRecipe", VT_I2, {}, &H::GetTotalRecipe},
        {"GetNameOfRecipeByIndex", VT_BSTR, {VT_I2}, &H::GetNameOfRecipeByIndex},
        {"SelectRecipe", VT_EMPTY, {VT_BSTR}, &H::SelectRecipe},
        // 107-122 users and project
        {"GetUserCount", VT_I2, {}, &H::GetUserCount},
        {"GetUserName", VT_BSTR, {VT_I2}, &H::GetUserName},
        {"CanOperateOneArea", VT_BOOL, {VT_BSTR, VT_I2}, &H::CanOperateOneArea},
        {"AddNewUser", VT_EMPTY, {VT_BSTR, VT_BSTR, VT_BSTR, VT_BSTR}, &H::AddNewUser},
        {"ChangeUserPassword", VT_EMPTY, {VT_BSTR, VT_BSTR}, &H::ChangeUserPassword},
        {"SetUserType", VT_EMPTY, {VT_BSTR, VT_I2}, &H::SetUserType},
        {"GetUserTrueName", VT_BSTR, {VT_BSTR}, &H::GetUserTrueName},
        {"SetUserTrueName", VT_EMPTY, {VT_BSTR, VT_BSTR}, &H::SetUserTrueName},
        {"DelUser", VT_BOOL, {VT_BSTR}, &H::DelUser},
        {"ChangeUserPassEx", VT_BOOL, {VT_BSTR, VT_BSTR, VT_BSTR}, &H::ChangeUserPassEx},
        {"CheckPassword", VT_BOOL, {VT_BSTR, VT_BSTR}, &H::CheckPassword},
        {"ShowLoginDlg", VT_EMPTY, {}, &H::ShowLoginDlg},
        {"SaveProject", VT_EMPTY, {}, &H::SaveProject},
        {"CheckSign", VT_BOOL, {}, &H::CheckSign},
        {"OpenWindow", VT_EMPTY, {}, &H::OpenWindow},
        {"SelectScreen", VT_BSTR, {VT_BSTR}, &H::SelectScreen},
        // 123-141 the script query
        {"SQLConnect", VT_BOOL, {VT_BSTR, VT_BSTR, VT_BSTR, VT_BSTR}, &H::SQLConnect},
        {"SQLDisconnect", VT_EMPTY, {}, &H::SQLDisconnect},
        {"SQLGetNumCols", VT_I4, {}, &H::SQLGetNumCols},
        {"SQLGetNumRowsComplete", VT_I4, {}, &H::SQLGetNumRowsComplete},
        {"SQLGetStringValue", VT_BSTR, {VT_I4, VT_I4}, &H::SQLGetStringValue},
        {"SQLGotoRecord", VT_EMPTY, {VT_I4}, &H::SQLGotoRecord},
        {"SQLIsExistDSN", VT_BOOL, {VT_BSTR}, &H::SQLIsExistDSN},
        {"SQLSetValue", VT_I2, {VT_I4, VT_I4, VT_BSTR}, &H::SQLSetValue},
        {"SQLAppendRow", VT_EMPTY, {}, &H::SQLAppendRow},
        {"SQLDeleteRow", VT_I2, {VT_I4}, &H::SQLDeleteRow},
        {"SQLGetColName", VT_BSTR, {VT_I4}, &H::SQLGetColName},
        {"SQLGetDoubleValue", VT_R8, {VT_I4, VT_I4}, &H::SQLGetDoubleValue},
        {"SQLMoveToFirst", VT_EMPTY, {}, &H::SQLMoveToFirst},
        {"SQLMoveToLast", VT_EMPTY, {}, &H::SQLMoveToLast},
        {"SQLMoveToPrev", VT_EMPTY, {}, &H::SQLMoveToPrev},
        {"SQLMoveToNext", VT_EMPTY, {}, &H::SQLMoveToNext},
        {"SQLGetDoubleValue2", VT_R8, {VT_I4}, &H::SQLGetDoubleValue2},
        {"SQLGetStringValue2", VT_BSTR, {VT_I4}, &H::SQLGetStringValue2},
        {"SQLSetValue2", VT_I2, {VT_I4, VT_BSTR}, &H::SQLSetValue2},
        // 142-155 files and shell
        {"FileGetText", VT_BSTR, {VT_BSTR}, &H::FileGetText},
        {"FileWriteText", VT_BOOL, {VT_BSTR, VT_BSTR}, &H::FileWriteText},
        {"FileGetBaseName", VT_BSTR, {VT_BSTR}, &H::FileGetBaseName},
        {"FileGetName", VT_BSTR, {VT_BSTR}, &H::FileGetName},
        {"RegisterOCX", VT_BOOL, {VT_BSTR}, &H::RegisterOCX},
        {"RemoveAutoRun", VT_EMPTY, {}, &H::RemoveAutoRun},
        {"SetAutoRunMode", VT_EMPTY, {}, &H::SetAutoRunMode},
        {"FileDirectoryExists", VT_BOOL, {VT_BSTR}, &H::FileDirectoryExists},
        {"FileDeleteFile", VT_BOOL, {VT_BSTR}, &H::FileDeleteFile},
        {"FileMakeDir", VT_BOOL, {VT_BSTR}, &H::FileMakeDir},
        {"FileIsFileExist", VT_BOOL, {VT_BSTR}, &H::FileIsFileExist},
        {"ExpandFolder", VT_EMPTY, {VT_BSTR}, &H::ExpandFolder},
        {"ShellExecuteApp", VT_BOOL, {VT_BSTR, VT_BSTR}, &H::ShellExecuteApp},
        {"FileCopyFile", VT_BOOL, {VT_BSTR, VT_BSTR}, &H::FileCopyFile},
        // 156-161 conversions and data source names
        {"XStrToInt", VT_I4, {VT_BSTR}, &H::XStrToInt},
        {"XIntToStr", VT_BSTR, {VT_I4, VT_I2}, &H::XIntToStr},
        {"XStrToDouble", VT_R8, {VT_BSTR}, &H::XStrToDouble},
        {"XDoubleToStr", VT_BSTR, {VT_R8, VT_I2}, &H::XDoubleToStr},
        {"SQLAddDsn", VT_BOOL, {VT_BSTR, VT_BSTR, VT_BSTR, VT_BSTR}, &H::SQLAddDsn},
        {"SQLRemoveDSN", VT_BOOL, {VT_BSTR, VT_BSTR}, &H::SQLRemoveDSN},
        // 162-167 the logged-on user
        {"GetLogonUserName", VT_BSTR, {}, &H::GetLogonUserName},
        {"GetLogonUserTrueName", VT_BSTR, {}, &H::GetLogonUserTrueName},
        {"GetLogonUserDescription", VT_BSTR, {}, &H::GetLogonUserDescription},
        {"CanUserOpenPage", VT_BOOL, {VT_BSTR, VT_BSTR}, &H::CanUserOpenPage},
        {"GetCurUserType", VT_I2, {}, &H::GetCurUserType},
        {"GetUserType", VT_I2, {VT_BSTR}, &H::GetUserType},
    });
    return map;
}
