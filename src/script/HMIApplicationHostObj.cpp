#include "script/HMIApplicationHostObj.h"

#include "korvane/QZDrawShape.h"
#include "platform/automation/HandleRegistry.h"
#include "platform/automation/ProgIdRegistry.h"
#include "platform/sys/Paths.h"
#include "script/DispatchTable.h"
#include "script/ObjectErrors.h"
#include "script/ScriptValues.h"

#include <QDir>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

REGISTER_PROGID(CHMIApplicationHostObj, CHMIApplicationHostObj::kProgID)

using automation::HandleRegistry;
using automation::Variant;
using namespace scriptvalues;
using namespace dispatchtable::results;

namespace {

const dispatchtable::RawEntry kLibraryEntries[] = {
#include "script/XmainEntriesLibrary.inc"
};

} // namespace

int CHMIApplicationHostObj::AdministratorType()
{
    const char* s = std::getenv("QUILLMARK_ADMIN_USER_TYPE");
    return s && *s ? std::atoi(s) : 1;
}

BOOL CHMIApplicationHostObj::IsAdministrator() const
{
    CQuillmarkApp* app = App();
    if (!app) return FALSE;
    CUserObj* u = app->GetCurrentUser();
    if (!u) return FALSE;
    if (app->IsBuiltInUser(u)) return app->m_pWorkSpace && !app->m_pWorkSpace->m_bLoginAtStart;
    return u->m_nType >= AdministratorType();
}

void CHMIApplicationHostObj::RequireAdministrator(const char* entry) const
{
    if (!IsAdministrator()) scripterrors::RaisePermissionDenied("xmain", entry);
}

BOOL CHMIApplicationHostObj::ShapeRight(LONG handle)
{
    CQuillmarkApp* app = App();
    if (!app || !handle || !m_pLink) return FALSE;
    auto* shape = HandleRegistry::Global().ResolveAs<CQZDrawShape>(static_cast<std::uint32_t>(handle), QM_HANDLE_SHAPE);
    CString access;
    if (!shape || !m_pLink->FindShapeOnOpenScreens(shape, access)) return FALSE; // no shape: no right
    // A project that requires login grants nothing while nobody is logged on
    if (!app->GetCurrentUser() && app->m_pWorkSpace && app->m_pWorkSpace->m_bLoginAtStart) return FALSE;
    return app->CheckShapeAccessText(access);
}

BOOL CHMIApplicationHostObj::LoginExt(const CString& user, const CString& password)
{
    CQuillmarkApp* app = App();
    if (!app || !app->m_pWorkSpace) return FALSE;
    const COleDateTime now = COleDateTime::GetCurrentTime();
    if (!app->VerifyUser(user, password)) {
        if (app->UserExists(user)) app->RecordFailedLogin(user);
        app->LogEvent("login", now, QM_EVENT_OPERATOR, "Login failed for " + user);
        return FALSE;
    }
    app->SetCurrentUser(app->m_pWorkSpace->FindUser(user));
    app->LogEvent("login", now, QM_EVENT_OPERATOR, "Login with" + app->GetCurrentUserName());
    return TRUE;
}

void CHMIApplicationHostObj::ShowLoginDlg()
{
    CQuillmarkApp* app = App();
    if (!app || !app->m_pWorkSpace) return;
    CString name;
    if (!app->GetScreenHost().LoginDialog(*app, name)) return;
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

BOOL CHMIApplicationHostObj::DelUser(const CString& name)
{
    CQuillmarkApp* app = App();
    if (!app || !app->m_pWorkSpace) return FALSE;
    RequireAdministrator("DelUser");
    CUserObj* u = app->m_pWorkSpace->FindUser(name);
    if (!u) return FALSE;
    if (app->GetCurrentUser() == u) {
        // The logged-on user goes: log it off first, so nothing keeps the deleted record
        app->SetCurrentUser(nullptr);
        app->LogEvent("logoff", COleDateTime::GetCurrentTime(), QM_EVENT_OPERATOR, "Logged off " + name);
    }
    app->m_pWorkSpace->DeleteUser(u);
    return TRUE;
}

BOOL CHMIApplicationHostObj::CanUserOpenPage(const CString& user, const CString& page)
{
    CQuillmarkApp* app = App();
    if (!app) return FALSE;
    CString name = user;
    name.Trim();
    if (name.IsEmpty()) {
        CUserObj* cur = app->GetCurrentUser();
        return cur ? cur->CanOpenPage(page) : TRUE;
    }
    CUserObj* u = app->m_pWorkSpace ? app->m_pWorkSpace->FindUser(name) : nullptr;
    return u ? u->CanOpenPage(page) : FALSE;
}

void CHMIApplicationHostObj::AddNewUser(const CString& name, const CString& password, const CString& areas)
{
    CQuillmarkApp* app = App();
    if (!app || !app->m_pWorkSpace) return;
    RequireAdministrator("AddNewUser");
    auto* u = new CUserObj;
    u->m_strName = name;
    u->m_strPassword = password;
    for (const CString& part : SplitProjectText(areas, "@")) u->m_arrAreas.push_back(std::atoi(part.GetString()));
    app->m_pWorkSpace->AddUser(u);
}

void CHMIApplicationHostObj::SelectRecipe(const CString& preselect)
{
    CQuillmarkApp* app = App();
    if (!app || !app->m_pWorkSpace || !m_pLink) return;
    std::vector<CString> names;
    for (CRecipeObj* r : app->m_pWorkSpace->m_Recipes) names.push_back(r->RecipeName);
    CString chosen = preselect;
    if (!m_pLink->SelectFromList(names, preselect, chosen) || chosen.IsEmpty()) return;
    if (CRecipeObj* r = app->m_pWorkSpace->FindRecipe(chosen)) app->RunAssignmentScript(r->RecipeExpressionValue);
}

CString CHMIApplicationHostObj::SelectScreen(const CString& preselect)
{
    CQuillmarkApp* app = App();
    if (!app || !m_pLink) return CString();
    std::vector<CString> names;
    const QDir dir(QString::fromStdString(ToNativeBytes(app->GetScreenFolder())));
    if (dir.exists())
        for (const QString& f : dir.entryList({QStringLiteral("*.yjg")}, QDir::Files | QDir::NoDotAndDotDot))
            names.push_back(ToAnsi(f));
    CString chosen = preselect;
    if (!m_pLink->SelectFromList(names, preselect, chosen)) return CString();
    return chosen;
}

CString CHMIApplicationHostObj::SQLGetStringValue(int column, int row)
{
    CQuillmarkApp* app = App();
    if (!app) return CString();
    CQZPODBCDataSource& q = app->m_queryDataSource;
    const int cols = q.GetNumCols();
    const int rows = q.GetNumRows();
    CString result;
    for (int r = 0; r < rows; ++r) {
        q.GotoRow(r);
        if (r == row && column >= 0 && column < cols) q.GetCellText(column, r, result);
    }
    return result;
}

CString CHMIApplicationHostObj::FileGetText(const CString& path)
{
    CQuillmarkApp* app = App();
    const std::string native = ToNativeBytes(path);
    std::FILE* f = std::fopen(native.c_str(), "rb");
    if (!f) {
        if (app) app->MessageBox("Error loading file", MB_OK);
        return CString();
    }
    std::string data;
    char buf[8192];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) data.append(buf, n);
    const bool bad = std::ferror(f) != 0;
    std::fclose(f);
    if (bad) {
        if (app) app->MessageBox("Error loading file", MB_OK);
        return CString();
    }
    if (data.empty()) {
        if (app) app->MessageBox("Error while locking memory for tabbed text file", MB_OK);
        return CString();
    }
    const size_t zero = data.find('\0');
    if (zero != std::string::npos) data.resize(zero);
    return CString(data.c_str(), static_cast<int>(data.size()));
}

BOOL CHMIApplicationHostObj::FileWriteText(const CString& path, const CString& text)
{
    const std::string native = ToNativeBytes(path);
    std::FILE* f = std::fopen(native.c_str(), "wb");
    if (!f) return FALSE;
    std::string out;
    out.reserve(static_cast<size_t>(text.GetLength()) + 16);
    for (int i = 0; i < text.GetLength(); ++i) {
        if (text[i] == '\n') out += '\r';
        out += text[i];
    }
    const bool ok = std::fwrite(out.data(), 1, out.size(), f) == out.size();
    return std::fclose(f) == 0 && ok ? TRUE : FALSE;
}

BOOL CHMIApplicationHostObj::ShellExecuteApp(const CString& file, const CString& verb)
{
    CQuillmarkApp* app = App();
    if (!app) return FALSE;
    // As the application's command runner does, but the outcome reaches the script
    const std::string native = ToNativeBytes(file);
    const QFileInfo info(QString::fromStdString(native));
    BOOL ok;
    if (verb.IsEmpty() && info.isFile() && info.isExecutable()) ok = app->GetOutsideActions().StartProgram(native, {});
    else ok = app->GetOutsideActions().OpenDocument(native);
    if (!ok) {
        CString t;
        t.Format("Failed to run the command: '%s',\nError:%d", file.GetString(), errno);
        app->MessageBox(t, MB_ICONINFORMATION);
    }
    return ok;
}

// ---------------------------------------------------------------------------------------------

const automation::DispatchMap<CHMIApplicationHostObj>& CHMIApplicationHostObj::Map()
{
    using H = CHMIApplicationHostObj;
    using M = automation::DispatchMap<H>;
    static const M map = [] {
        M m;
        for (const auto& e : kLibraryEntries) dispatchtable::AddUnavailable(m, "xmain", e);
        auto add = [&m](const char* name, VARTYPE rt, std::vector<VARTYPE> p, M::Call fn) {
            dispatchtable::Add(m, name, rt, p, std::move(fn));
        };
        auto ws = [](H& h) -> CWorkSpaceObj* {
            CQuillmarkApp* app = h.App();
            return app ? app->m_pWorkSpace : nullptr;
        };
        auto msg = [](H& h, const CString& t, UINT type) {
            if (CQuillmarkApp* app = h.App()) app->MessageBox(t, type);
        };
        // 91-99
        add("TestMsg", VT_EMPTY, {}, [msg](H& h, const Variant*) { msg(h, "Application Host!", MB_OK); return None(); });
        add("NewMethod", VT_EMPTY, {}, [msg](H& h, const Variant*) { msg(h, "New method!", MB_OK); return None(); });
        add("MsgBox", VT_EMPTY, {VT_BSTR}, [msg](H& h, const Variant* a) {
            msg(h, S(a[0]), MB_OK | MB_ICONINFORMATION);
            return None();
        });
        add("MsgBoxNum", VT_EMPTY, {VT_I4}, [msg](H& h, const Variant* a) {
            CString t;
            t.Format("%d", a[0].intVal());
            msg(h, t, MB_OK | MB_ICONINFORMATION);
            return None();
        });
        add("WriteVar", VT_EMPTY, {VT_BSTR, VT_R8}, [](H& h, const Variant* a) {
            if (h.Link()) h.Link()->WriteVarValue(S(a[0]), a[1].dblVal());
            return None();
        });
        add("HasRight", VT_BOOL, {VT_I2}, [](H& h, const Variant* a) {
            CQuillmarkApp* app = h.App();
            return B(app && app->CurrentUserHasArea(a[0].intVal()));
        });
        add("ShapeRight", VT_BOOL, {VT_I4}, [](H& h, const Variant* a) { return B(h.ShapeRight(a[0].intVal())); });
        add("LoginExt", VT_BOOL, {VT_BSTR, VT_BSTR}, [](H& h, const Variant* a) { return B(h.LoginExt(S(a[0]), S(a[1]))); });
        add("GetMainPath", VT_BSTR, {}, [](H& h, const Variant*) {
            CQuillmarkApp* app = h.App();
            return Str(app ? app->GetAppDirectory() : CString());
        });
        // 100-106 recipes
        add("LoadRecipe", VT_EMPTY, {VT_BSTR}, [ws](H& h, const Variant* a) {
            const CString name = S(a[0]);
            CWorkSpaceObj* w = ws(h);
            if (w && !name.IsEmpty())
                if (CRecipeObj* r = w->FindRecipe(name)) h.App()->RunAssignmentScript(r->RecipeExpressionValue);
            return None();
        });
        add("AddRecipe", VT_EMPTY, {VT_BSTR, VT_BSTR, VT_BSTR}, [ws](H& h, const Variant* a) {
            if (CWorkSpaceObj* w = ws(h)) {
                auto* r = new CRecipeObj;
                r->RecipeName = S(a[0]);
                r->RecipeExpressionValue = S(a[1]);
                r->RecipeDescription = S(a[2]);
                w->AddRecipe(r);
            }
            return None();
        });
        add("DelRecipe", VT_EMPTY, {VT_BSTR}, [ws](H& h, const Variant* a) {
            if (CWorkSpaceObj* w = ws(h))
                if (CRecipeObj* r = w->FindRecipe(S(a[0]))) w->RemoveRecipe(r);
            return None();
        });
        add("ModifyRecipe", VT_EMPTY, {VT_BSTR, VT_BSTR}, [ws](H& h, const Variant* a) {
            if (CWorkSpaceObj* w = ws(h))
                if (CRecipeObj* r = w->FindRecipe(S(a[0]))) r->RecipeExpressionValue = S(a[1]);
            return None();
        });
        add("GetTotalRecipe", VT_I2, {}, [ws](H& h, const Variant*) {
            CWorkSpaceObj* w = ws(h);
            return I2(w ? static_cast<int>(w->m_Recipes.size()) : 0);
        });
        add("GetNameOfRecipeByIndex", VT_BSTR, {VT_I2}, [ws](H& h, const Variant* a) {
            CWorkSpaceObj* w = ws(h);
            const int i = a[0].intVal();
            if (!w || i < 0 || i >= static_cast<int>(w->m_Recipes.size())) return Str(CString());
            return Str(w->m_Recipes[static_cast<size_t>(i)]->RecipeName);
        });
        add("SelectRecipe", VT_EMPTY, {VT_BSTR}, [](H& h, const Variant* a) {
            h.SelectRecipe(S(a[0]));
            return None();
        });
        // 107-122 users and project
        add("GetUserCount", VT_I2, {}, [ws](H& h, const Variant*) {
            CWorkSpaceObj* w = ws(h);
            return I2(w ? static_cast<int>(w->m_Users.size()) : 0);
        });
        add("GetUserName", VT_BSTR, {VT_I2}, [ws](H& h, const Variant* a) {
            CWorkSpaceObj* w = ws(h);
            const int i = a[0].intVal();
            if (!w || i < 0 || i >= static_cast<int>(w->m_Users.size())) return Str(CString());
            return Str(w->m_Users[static_cast<size_t>(i)]->m_strName);
        });
        add("CanOperateOneArea", VT_BOOL, {VT_BSTR, VT_I2}, [ws](H& h, const Variant* a) {
            CWorkSpaceObj* w = ws(h);
            CUserObj* u = w ? w->FindUser(S(a[0])) : nullptr;
            return B(u && u->HasArea(a[1].intVal()));
        });
        add("AddNewUser", VT_EMPTY, {VT_BSTR, VT_BSTR, VT_BSTR, VT_BSTR}, [](H& h, const Variant* a) {
            h.AddNewUser(S(a[0]), S(a[1]), S(a[3]));
            return None();
        });
        add("ChangeUserPassword", VT_EMPTY, {VT_BSTR, VT_BSTR}, [ws](H& h, const Variant* a) {
            h.RequireAdministrator("ChangeUserPassword");
            if (CWorkSpaceObj* w = ws(h))
                if (CUserObj* u = w->FindUser(S(a[0]))) u->m_strPassword = S(a[1]);
            return None();
        });
        add("SetUserType", VT_EMPTY, {VT_BSTR, VT_I2}, [ws](H& h, const Variant* a) {
            h.RequireAdministrator("SetUserType");
            if (CWorkSpaceObj* w = ws(h))
                if (CUserObj* u = w->FindUser(S(a[0]))) u->m_nType = a[1].intVal();
            return None();
        });
        add("GetUserTrueName", VT_BSTR, {VT_BSTR}, [ws](H& h, const Variant* a) {
            CWorkSpaceObj* w = ws(h);
            CUserObj* u = w ? w->FindUser(S(a[0])) : nullptr;
            return Str(u ? u->m_strTrueName : CString());
        });
        add("SetUserTrueName", VT_EMPTY, {VT_BSTR, VT_BSTR}, [ws](H& h, const Variant* a) {
            h.RequireAdministrator("SetUserTrueName");
            if (CWorkSpaceObj* w = ws(h))
                if (CUserObj* u = w->FindUser(S(a[0]))) u->m_strTrueName = S(a[1]);
            return None();
        });
        add("DelUser", VT_BOOL, {VT_BSTR}, [](H& h, const Variant* a) { return B(h.DelUser(S(a[0]))); });
        add("ChangeUserPassEx", VT_BOOL, {VT_BSTR, VT_BSTR, VT_BSTR}, [ws](H& h, const Variant* a) {
            CWorkSpaceObj* w = ws(h);
            CUserObj* u = w ? w->FindUser(S(a[0])) : nullptr;
            if (!u || u->m_strPassword != S(a[1])) return B(FALSE);
            u->m_strPassword = S(a[2]);
            return B(TRUE);
        });
        add("CheckPassword", VT_BOOL, {VT_BSTR, VT_BSTR}, [ws](H& h, const Variant* a) {
            CWorkSpaceObj* w = ws(h);
            CUserObj* u = w ? w->FindUser(S(a[0])) : nullptr;
            return B(u && u->m_strPassword == S(a[1]));
        });
        add("ShowLoginDlg", VT_EMPTY, {}, [](H& h, const Variant*) {
            h.ShowLoginDlg();
            return None();
        });
        add("SaveProject", VT_EMPTY, {}, [ws](H& h, const Variant*) {
            h.RequireAdministrator("SaveProject");
            if (CWorkSpaceObj* w = ws(h)) w->SaveDocument(h.App()->GetAppDirectory() + h.App()->m_strProjectFile);
            return None();
        });
        add("CheckSign", VT_BOOL, {}, [](H& h, const Variant*) {
            CQuillmarkApp* app = h.App();
            return B(app && app->CheckSignature());
        });
        add("OpenWindow", VT_EMPTY, {}, [](H&, const Variant*) { return None(); });
        add("SelectScreen", VT_BSTR, {VT_BSTR}, [](H& h, const Variant* a) { return Str(h.SelectScreen(S(a[0]))); });
        // 123-141 the script query
        auto q = [](H& h) -> CQZPODBCDataSource* {
            CQuillmarkApp* app = h.App();
            return app ? &app->m_queryDataSource : nullptr;
        };
        add("SQLConnect", VT_BOOL, {VT_BSTR, VT_BSTR, VT_BSTR, VT_BSTR}, [q](H& h, const Variant* a) {
            CQZPODBCDataSource* d = q(h);
            if (!d) return B(FALSE);
            const CString dsn = S(a[0]), sql = S(a[1]), user = S(a[2]), pass = S(a[3]);
            return B(d->Connect(dsn, sql, 0, 0, 0, user, pass) == 0);
        });
        add("SQLDisconnect", VT_EMPTY, {}, [q](H& h, const Variant*) {
            if (CQZPODBCDataSource* d = q(h)) d->Close();
            return None();
        });
        add("SQLGetNumCols", VT_I4, {}, [q](H& h, const Variant*) {
            CQZPODBCDataSource* d = q(h);
            return I4(d ? d->GetNumCols() : -1);
        });
        add("SQLGetNumRowsComplete", VT_I4, {}, [](H& h, const Variant*) {
            CQuillmarkApp* app = h.App();
            return I4(app ? app->GetQueryRowCount() : 0);
        });
        add("SQLGetStringValue", VT_BSTR, {VT_I4, VT_I4}, [](H& h, const Variant* a) {
            return Str(h.SQLGetStringValue(a[0].intVal(), a[1].intVal()));
        });
        add("SQLGotoRecord", VT_EMPTY, {VT_I4}, [](H& h, const Variant* a) {
            if (CQuillmarkApp* app = h.App()) app->QueryGotoRecord(a[0].intVal());
            return None();
        });
        add("SQLIsExistDSN", VT_BOOL, {VT_BSTR}, [](H&, const Variant* a) { return B(ODBCDataSourceExists(S(a[0]))); });
        add("SQLSetValue", VT_I2, {VT_I4, VT_I4, VT_BSTR}, [q](H& h, const Variant* a) {
            CQZPODBCDataSource* d = q(h);
            return I2(d ? d->SetCellText(a[0].intVal(), a[1].intVal(), S(a[2])) : -1);
        });
        add("SQLAppendRow", VT_EMPTY, {}, [q](H& h, const Variant*) {
            if (CQZPODBCDataSource* d = q(h)) d->AppendRow();
            return None();
        });
        add("SQLDeleteRow", VT_I2, {VT_I4}, [q](H& h, const Variant* a) {
            CQZPODBCDataSource* d = q(h);
            return I2(d ? d->DeleteRow(a[0].intVal()) : -1);
        });
        add("SQLGetColName", VT_BSTR, {VT_I4}, [q](H& h, const Variant* a) {
            CQZPODBCDataSource* d = q(h);
            CString name;
            if (d && d->GetColName(a[0].intVal(), name) != 0) name.Empty();
            return Str(name);
        });
        add("SQLGetDoubleValue", VT_R8, {VT_I4, VT_I4}, [](H& h, const Variant* a) {
            return R8(std::atof(h.SQLGetStringValue(a[0].intVal(), a[1].intVal()).GetString()));
        });
        add("SQLMoveToFirst", VT_EMPTY, {}, [](H& h, const Variant*) {
            if (CQuillmarkApp* app = h.App()) app->QueryMoveFirst();
            return None();
        });
        add("SQLMoveToLast", VT_EMPTY, {}, [](H& h, const Variant*) {
            if (CQuillmarkApp* app = h.App()) app->QueryMoveLast();
            return None();
        });
        add("SQLMoveToPrev", VT_EMPTY, {}, [](H& h, const Variant*) {
            if (CQuillmarkApp* app = h.App()) app->QueryMovePrev();
            return None();
        });
        add("SQLMoveToNext", VT_EMPTY, {}, [](H& h, const Variant*) {
            if (CQuillmarkApp* app = h.App()) app->QueryMoveNext();
            return None();
        });
        add("SQLGetDoubleValue2", VT_R8, {VT_I4}, [](H& h, const Variant* a) {
            CQuillmarkApp* app = h.App();
            return R8(app ? std::atof(h.SQLGetStringValue(a[0].intVal(), app->m_nQueryRow).GetString()) : 0.0);
        });
        add("SQLGetStringValue2", VT_BSTR, {VT_I4}, [](H& h, const Variant* a) {
            CQuillmarkApp* app = h.App();
            return Str(app ? h.SQLGetStringValue(a[0].intVal(), app->m_nQueryRow) : CString());
        });
        add("SQLSetValue2", VT_I2, {VT_I4, VT_BSTR}, [q](H& h, const Variant* a) {
            CQZPODBCDataSource* d = q(h);
            return I2(d ? d->SetCellText(a[0].intVal(), h.App()->m_nQueryRow, S(a[1])) : -1);
        });
        // 142-155 files and shell
        add("FileGetText", VT_BSTR, {VT_BSTR}, [](H& h, const Variant* a) { return Str(h.FileGetText(S(a[0]))); });
        add("FileWriteText", VT_BOOL, {VT_BSTR, VT_BSTR}, [](H& h, const Variant* a) {
            return B(h.FileWriteText(S(a[0]), S(a[1])));
        });
        add("FileGetBaseName", VT_BSTR, {VT_BSTR}, [](H&, const Variant* a) {
            return Str(CQuillmarkApp::GetFileBaseName(S(a[0])));
        });
        add("FileGetName", VT_BSTR, {VT_BSTR}, [](H&, const Variant* a) { return Str(CQuillmarkApp::GetFileName(S(a[0]))); });
        add("RegisterOCX", VT_BOOL, {VT_BSTR}, [msg](H& h, const Variant* a) {
            // There is no component registry on this system: nothing is loaded, and the
            // script hears so
            CQuillmarkApp* app = h.App();
            if (app) app->RegisterControl(S(a[0]));
            throw automation::DispatchError(scripterrors::kNotAvailable,
                                            QStringLiteral("xmain.RegisterOCX: controls cannot be registered on this system"),
                                            QStringLiteral("xmain"));
            return B(FALSE);
        });
        add("RemoveAutoRun", VT_EMPTY, {}, [](H&, const Variant*) { return None(); });
        add("SetAutoRunMode", VT_EMPTY, {}, [](H&, const Variant*) { return None(); });
        add("FileDirectoryExists", VT_BOOL, {VT_BSTR}, [](H& h, const Variant* a) {
            CQuillmarkApp* app = h.App();
            return B(app && app->DirectoryExists(S(a[0])));
        });
        add("FileDeleteFile", VT_BOOL, {VT_BSTR}, [](H& h, const Variant* a) {
            CQuillmarkApp* app = h.App();
            return B(app && app->RemoveFile(S(a[0])));
        });
        add("FileMakeDir", VT_BOOL, {VT_BSTR}, [](H& h, const Variant* a) {
            CQuillmarkApp* app = h.App();
            return B(app && app->MakeDirectory(S(a[0])));
        });
        add("FileIsFileExist", VT_BOOL, {VT_BSTR}, [](H& h, const Variant* a) {
            CQuillmarkApp* app = h.App();
            return B(app && app->FileExists(S(a[0])));
        });
        add("ExpandFolder", VT_EMPTY, {VT_BSTR}, [](H& h, const Variant* a) {
            if (CQuillmarkApp* app = h.App()) app->OpenWithShell(S(a[0]));
            return None();
        });
        add("ShellExecuteApp", VT_BOOL, {VT_BSTR, VT_BSTR}, [](H& h, const Variant* a) {
            return B(h.ShellExecuteApp(S(a[0]), S(a[1])));
        });
        add("FileCopyFile", VT_BOOL, {VT_BSTR, VT_BSTR}, [](H& h, const Variant* a) {
            CQuillmarkApp* app = h.App();
            return B(app && app->FileCopy(S(a[0]), S(a[1]), 10240));
        });
        // 156-161 conversions and data source names
        add("XStrToInt", VT_I4, {VT_BSTR}, [](H&, const Variant* a) { return I4(std::atoi(S(a[0]).GetString())); });
        add("XIntToStr", VT_BSTR, {VT_I4, VT_I2}, [](H&, const Variant* a) {
            CString t;
            t.Format("%d", a[0].intVal());
            return Str(t);
        });
        add("XStrToDouble", VT_R8, {VT_BSTR}, [](H&, const Variant* a) { return R8(std::atof(S(a[0]).GetString())); });
        add("XDoubleToStr", VT_BSTR, {VT_R8, VT_I2}, [](H&, const Variant* a) {
            CString t;
            t.Format("%.2f", a[0].dblVal());
            return Str(t);
        });
        add("SQLAddDsn", VT_BOOL, {VT_BSTR, VT_BSTR, VT_BSTR, VT_BSTR}, [](H&, const Variant* a) {
            CString dsn = S(a[2]);
            return B(AddODBCDataSource(S(a[0]), S(a[1]), dsn, S(a[3])));
        });
        add("SQLRemoveDSN", VT_BOOL, {VT_BSTR, VT_BSTR}, [](H&, const Variant* a) {
            // TRUE only when there was such a name and it is gone now
            const CString dsn = S(a[1]);
            if (dsn.IsEmpty() || !ODBCDataSourceExists(dsn)) return B(FALSE);
            RemoveODBCDataSource(S(a[0]), dsn);
            return B(!ODBCDataSourceExists(dsn));
        });
        // 162-167 the logged-on user
        add("GetLogonUserName", VT_BSTR, {}, [](H& h, const Variant*) {
            CQuillmarkApp* app = h.App();
            CUserObj* u = app ? app->GetCurrentUser() : nullptr;
            return Str(u ? u->m_strName : CString());
        });
        add("GetLogonUserTrueName", VT_BSTR, {}, [](H& h, const Variant*) {
            CQuillmarkApp* app = h.App();
            CUserObj* u = app ? app->GetCurrentUser() : nullptr;
            return Str(u ? u->m_strTrueName : CString());
        });
        add("GetLogonUserDescription", VT_BSTR, {}, [](H& h, const Variant*) {
            CQuillmarkApp* app = h.App();
            CUserObj* u = app ? app->GetCurrentUser() : nullptr;
            return Str(u ? u->m_strDescription : CString());
        });
        add("CanUserOpenPage", VT_BOOL, {VT_BSTR, VT_BSTR}, [](H& h, const Variant* a) {
            return B(h.CanUserOpenPage(S(a[0]), S(a[1])));
        });
        add("GetCurUserType", VT_I2, {}, [](H& h, const Variant*) {
            CQuillmarkApp* app = h.App();
            CUserObj* u = app ? app->GetCurrentUser() : nullptr;
            return I2(u ? u->m_nType : 0);
        });
        add("GetUserType", VT_I2, {VT_BSTR}, [ws](H& h, const Variant* a) {
            CWorkSpaceObj* w = ws(h);
            CUserObj* u = w ? w->FindUser(S(a[0])) : nullptr;
            return I2(u ? u->m_nType : 0);
        });
        return m;
    }();
    return map;
}
