/*
 * Serves the script object "app": scripts reach its methods through the dispatch table at the end,
 * which ties each name and its argument types to a member. Shapes and variables travel to scripts
 * as numbers from the handle registry, and each use of such a number resolves it again and checks
 * that it still belongs to this screen or to the current variable list. Entries that act on the
 * screen go through the bound view and do nothing, or return zero, without one; the others need
 * only the application. Variable writes pass through a few shared helpers that check the
 * variable's type first. Adding or deleting a variable closes the view's script engines and builds
 * its script objects again.
 */
#include "script/HMIScriptMethodHost.h"

#include "app/VariableStore.h"
#include "korvane/QZDrawShape.h"
#include "korvane/QZScriptView.h"
#include "lists/reports/ReportDialogs.h"
#include "platform/automation/HandleRegistry.h"
#include "platform/automation/ProgIdRegistry.h"
#include "script/DispatchTable.h"
#include "script/HMIVarHost.h"
#include "script/ObjectErrors.h"
#include "script/ScriptPaths.h"
#include "script/ScriptValues.h"

#include <QApplication>
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

REGISTER_PROGID(CHMIScriptMethodHost, CHMIScriptMethodHost::kProgID)

using automation::HandleRegistry;
using automation::Variant;
using namespace scriptvalues;

namespace {

// Trims and also lower-cases. The GetVarValue and GVar entries look names up in this form, while
// the tag entries further down pass the name on as the script wrote it.
CString Trimmed(const CString& s)
{
    CString t = s;
    t.Trim();
    t.MakeLower();
    return t;
}

// The double of a typed slot, as a refresh of the current value reads it
bool SlotValue(const CParamObj* p, double& out)
{
    // Text and unknown types give false and leave out untouched, so the caller must test the
    // result before using the number.
    const QZ_VALUE& v = p->m_value;
    switch (v.GetType()) {
    case QZ_VALUE::QZ_VT_BOOL: out = v.m_bValue ? 1.0 : 0.0; return true;
    case QZ_VALUE::QZ_VT_INT: out = v.m_nValue; return true;
    case QZ_VALUE::QZ_VT_FLOAT: out = v.m_fValue; return true;
    case QZ_VALUE::QZ_VT_DOUBLE: out = v.m_dValue; return true;
    default: return false;
    }
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Handles

CQZDrawShape* CHMIScriptMethodHost::ResolveShape(LONG handle) const
{
    // Zero is the "no shape" handle that ShapeHandle gives for null. A non-null result also means
    // that a view is bound, and callers use m_pView on the strength of that.
    if (!handle || !m_pView) return nullptr;
    auto* shape = HandleRegistry::Global().ResolveAs<CQZDrawShape>(static_cast<std::uint32_t>(handle), QM_HANDLE_SHAPE);
    if (!shape)
        return nullptr;
    // The registry forgets every shape as it dies, so the shape is alive here; one of the
    // bound model (top level, child, port, background) is on this screen
    if (m_pModel && shape->GetModel() == m_pModel)
        return shape;
    // A living shape of another screen ends up here and gives null, so a handle kept from one
    // screen has no effect on the next.
    return m_pView->IsShapeOnScreen(shape) ? shape : nullptr;
}

// Registers the shape and returns its number for the script; null becomes 0, which ResolveShape
// refuses.
LONG CHMIScriptMethodHost::ShapeHandle(CQZDrawShape* shape) const
{
    return shape ? static_cast<LONG>(HandleRegistry::Global().Register(shape, QM_HANDLE_SHAPE)) : 0;
}

// Turns a script's handle back into a variable, or null when the handle is zero, unknown, of
// another kind, or names a variable that is no longer in the workspace's list.
CParamObj* CHMIScriptMethodHost::ResolveVariable(LONG handle) const
{
    CQuillmarkApp* app = App();
    if (!handle || !app || !app->m_pWorkSpace) return nullptr;
    auto* p = HandleRegistry::Global().ResolveAs<CParamObj>(static_cast<std::uint32_t>(handle), QM_HANDLE_VARIABLE);
    if (!p) return nullptr;
    // only a variable of the current list (compared by address, never dereferenced before)
    const auto& list = app->m_pWorkSpace->GetParamList();
    return std::find(list.begin(), list.end(), p) != list.end() ? p : nullptr;
}

LONG CHMIScriptMethodHost::VariableHandle(CParamObj* param)
{
    return param ? static_cast<LONG>(HandleRegistry::Global().Register(param, QM_HANDLE_VARIABLE)) : 0;
}

// ---------------------------------------------------------------------------------------------
// Variables

CParamObj* CHMIScriptMethodHost::FindByName(const CString& name) const
{
    CQuillmarkApp* app = App();
    return app && app->m_pWorkSpace ? app->m_pWorkSpace->FindParam(name) : nullptr;
}

CParamObj* CHMIScriptMethodHost::FindById(int id) const
{
    CQuillmarkApp* app = App();
    return app && app->m_pWorkSpace ? app->m_pWorkSpace->FindParamByID(id) : nullptr;
}

// Reading also refreshes the variable: the old current value moves to dPrevValue and the typed
// slot becomes dCurValue. With dCurValue 5 and 7 in the slot, the first read leaves 5 and 7, and a
// second read leaves 7 and 7. A text variable is read without this step, and an unknown name gives
// 0.
double CHMIScriptMethodHost::GetVarValue(const CString& name)
{
    CParamObj* p = FindByName(Trimmed(name));
    if (!p) return 0.0;
    // A read never changes a text variable: its number is the leading number of its text
    if (p->m_value.GetType() == QZ_VALUE::QZ_VT_STRING) return ReadNumber(p);
    double d;
    if (!SlotValue(p, d)) return 0.0;
    p->dPrevValue = p->dCurValue;
    p->dCurValue = d;
    return d;
}

// Formats by type and leaves the variable's current and previous values alone. A BOOL gives "1" or
// "0", text comes back as it is, and numbers get two decimals, so an integer 5 reads as "5.00". An
// unknown name gives an empty text.
CString CHMIScriptMethodHost::GetVarValue2(const CString& name)
{
    CParamObj* p = FindByName(Trimmed(name));
    if (!p) return CString();
    const QZ_VALUE& v = p->m_value;
    CString t;
    switch (v.GetType()) {
    case QZ_VALUE::QZ_VT_BOOL: return v.m_bValue ? "1" : "0";
    case QZ_VALUE::QZ_VT_STRING: return v.m_strValue;
    case QZ_VALUE::QZ_VT_INT: t.Format("%.2f", static_cast<double>(v.m_nValue)); return t;
    case QZ_VALUE::QZ_VT_FLOAT: t.Format("%.2f", static_cast<double>(v.m_fValue)); return t;
    case QZ_VALUE::QZ_VT_DOUBLE: t.Format("%.2f", v.m_dValue); return t;
    default: return CString();
    }
}

// A variable that is not global reads as 0, just like a missing one. The read itself goes through
// GetVarValue and so refreshes the current and previous values too.
double CHMIScriptMethodHost::GetGVarValue(const CString& name)
{
    CParamObj* p = FindByName(Trimmed(name));
    if (!p || p->m_varType != PARAM_TYPE_GLOBAL) return 0.0;
    return GetVarValue(name);
}

// Stores the number, lets the event scripts react to it and then redraws the shapes tied to the
// variable. The store comes first so that the scripts and the shapes see the new value.
void CHMIScriptMethodHost::SetGVarValue(const CString& name, double value)
{
    if (!IsBound()) return;
    CParamObj* p = FindByName(Trimmed(name));
    if (!p || p->m_varType != PARAM_TYPE_GLOBAL) return;
    StoreNumber(p, value, TextForm::TwoDecimals);
    CQuillmarkApp* app = App();
    // The flag stops recursion: a global set from inside an event script is stored and drawn but
    // does not start the event scripts again.
    if (app && !app->m_bEventScriptsRunning) app->RunEventScripts();
    if (!m_pView) return; // a condition script may have closed this view's binding
    std::vector<CQZDrawShape*> changed;
    m_pView->UpdateShapesForTag(p, changed);
    if (!changed.empty()) {
        // The script may have locked drawing. The lock is lifted just for these shapes and then
        // put back as it was, so the new value shows at once without ending the script's own lock.
        const BOOL held = m_pView->IsLockUpdate();
        m_pView->LockUpdate(FALSE);
        m_pView->UpdateVisibleShapes(changed);
        m_pView->LockUpdate(held);
    }
}

// An expression that can't be evaluated gives 0, so a script can't tell a failure from a result of
// 0.
double CHMIScriptMethodHost::EvaluateExp(const CString& text)
{
    CQuillmarkApp* app = App();
    double d = 0.0;
    return app && app->EvaluateExpression(text, &d) ? d : 0.0;
}

// The shared write of the number tag entries. A kind of 0 accepts a variable of any type, any
// other kind must match the variable's own; a missing variable is ignored. Unlike SetGVarValue,
// this method starts no event scripts and redraws no shapes itself.
void CHMIScriptMethodHost::SetTag(CParamObj* p, double x, int kind)
{
    if (!p || (kind && p->m_varType != kind)) return;
    StoreNumber(p, x, TextForm::TextPrefix);
}

// The kind must match here, and 0 has no special meaning as it has in SetTag.
void CHMIScriptMethodHost::SetTagText(CParamObj* p, const CString& text, int kind)
{
    if (!p || p->m_varType != kind) return;
    // The operator's rule: a text variable takes the text, any other the text's number by its
    // type, and a text without a number leaves a number variable as it was
    variable_store::StoreText(p, text);
}

// Creates the variable with its name doubling as its description, adds it to the workspace and
// renews the view's script objects so that they are built from the new list. The initial value
// goes to m_dInit only; this method does not write it to the typed slot.
BOOL CHMIScriptMethodHost::AddTag(const CString& name, int id, int valueType, double init, int kind)
{
    CQuillmarkApp* app = App();
    if (!IsBound() || !app || !app->m_pWorkSpace) return FALSE;
    auto* p = new CParamObj;
    p->m_varType = kind;
    p->strName = name;
    p->strDesc = name;
    p->m_value.SetType(valueType);
    p->m_nUniqueID = id;
    p->m_dInit = init;
    app->m_pWorkSpace->AddParam(p);
    // Held in a local because this often runs inside a script of the very engines being closed. If
    // closing them unbinds this object, BuildScriptObjects is still called on the right view.
    CScriptViewLink* view = m_pView;
    view->CloseScriptEngines();
    view->BuildScriptObjects();
    return TRUE;
}

// Takes a variable out of everything that refers to it before the workspace drops it. A null
// variable skips that part, yet the script objects are still renewed and the result is TRUE, so
// TRUE does not prove that the name or id existed.
BOOL CHMIScriptMethodHost::DeleteTag(CParamObj* p)
{
    CQuillmarkApp* app = App();
    if (!IsBound() || !app || !app->m_pWorkSpace) return FALSE;
    if (p) {
        // Script objects bound to the variable and its handle go first, so that a script still
        // holding either no longer reaches it after the removal.
        CHMIVarHost::UnbindAll(p);
        HandleRegistry::Global().Unregister(p);
        // The scan tick's lists and the expression parsers hold the variable's address: under
        // the engine lock it leaves them, and the parsers are bound again, before it is freed
        std::lock_guard g(app->GetVarLock());
        for (auto* list : {&app->m_simulatedParams, &app->m_deviceParams, &app->m_bitParams, &app->m_opcParams})
            std::erase(*list, p);
        app->m_pWorkSpace->RemoveParam(p);
        // Must follow RemoveParam, so that the parsers bind to the list without the variable, and
        // must stay under the lock.
        app->BindVariablesInAllParsers();
    }
    // The lock ended with the block above, so the engines are closed and the objects rebuilt
    // without holding it.
    CScriptViewLink* view = m_pView;
    view->CloseScriptEngines();
    view->BuildScriptObjects();
    return TRUE;
}

// ---------------------------------------------------------------------------------------------
// Refresh

void CHMIScriptMethodHost::UpdatePlayer()
{
    CQuillmarkApp* app = App();
    if (!app) return;
    // System variables are brought up to date before the observers are told, so that what they
    // redraw shows the fresh values.
    app->UpdateSystemVars();
    app->NotifyObservers(QM_NOTIFY_DATA_CHANGED, nullptr);
}

// ---------------------------------------------------------------------------------------------
// Screens

void CHMIScriptMethodHost::ShowYjgWindow(const CString& name)
{
    CQuillmarkApp* app = App();
    if (!app) return;
    // The path is worked out against the screen folder before the other checks, while IsScreenFile
    // judges the name as the script gave it.
    const CString path = scriptpaths::Inside("app", "ShowYjgWindow", name, app->GetScreenFolder());
    if (!app->IsScreenFile(name)) return;
    // The current screen is set to the project's main screen even when the requested file turns
    // out not to exist.
    if (!app->m_strProjectFile.IsEmpty() && app->m_pWorkSpace && !app->m_pWorkSpace->strMainApp.IsEmpty())
        app->m_strCurrentScreen = app->m_pWorkSpace->strMainApp;
    if (app->FileExists(path)) {
        // The new path is passed along to the closing step, which must come before ShowScreen so
        // that it deals with the earlier screens and not with the one just opened.
        app->CloseScreensBeforeOpen(path);
        app->ShowScreen(path);
    }
}

// ---------------------------------------------------------------------------------------------
// Users and messages

void CHMIScriptMethodHost::LogonWith(const CString& name, const CString& password)
{
    CQuillmarkApp* app = App();
    if (!app) return;
    // Taken before the password check, so the event carries the time of the attempt and not the
    // time when a message box was closed.
    const COleDateTime now = COleDateTime::GetCurrentTime();
    // An empty name never reaches CheckUserPassword, so its failed login is logged here.
    if (name.IsEmpty()) {
        app->MessageBox("This user is not exist, please check it at first and try again!", MB_ICONSTOP);
        app->LogEvent("login", now, QM_EVENT_OPERATOR, "Login failed: no user name");
        return;
    }
    CUserObj* user = app->FindUserExact(name);
    // The user may be null for an unknown name; that case comes back as NoSuchUser. Each refusal
    // shows its own message and returns, so the user logged on before stays current. Only Accepted
    // goes on past the switch.
    switch (app->CheckUserPassword(user, password, "login", "Login failed for " + name)) {
    case CQuillmarkApp::PasswordCheck::NoSuchUser:
        app->MessageBox("This is a not exist user, please correct it!", MB_ICONSTOP);
        return;
    case CQuillmarkApp::PasswordCheck::Locked:
        app->MessageBox(CQuillmarkApp::kLockedOutText, MB_ICONSTOP);
        return;
    case CQuillmarkApp::PasswordCheck::Refused:
        app->MessageBox("The password is not right, please correct it!", MB_ICONSTOP);
        return;
    case CQuillmarkApp::PasswordCheck::Accepted: break;
    }
    // Set before the event is logged, because the event text reads the name back from the current
    // user.
    app->SetCurrentUser(user);
    app->LogEvent("login", now, QM_EVENT_OPERATOR, "Login with" + app->GetCurrentUserName());
    app->MessageBox("New user login in!", MB_ICONINFORMATION);
}

void CHMIScriptMethodHost::MsgBox(const CString& text, int kind)
{
    CQuillmarkApp* app = App();
    if (!app) return;
    // Kind 1 shows the exclamation icon and 2 the stop icon; any other number, negative ones
    // included, shows the information icon.
    UINT icon = MB_ICONINFORMATION;
    if (kind == 1) icon = MB_ICONEXCLAMATION;
    else if (kind == 2) icon = MB_ICONSTOP;
    app->MessageBox(text, MB_OK | icon);
}

// ---------------------------------------------------------------------------------------------
// The members of the dispatch table that have no other use

// 520-530 shape values and canvas

double CHMIScriptMethodHost::ConvertToMapLog(double value, int n, BOOL flag)
{
    if (!IsBound())
        return 0.0;
    // The view converts the local copy of the value in place, and that copy is the result.
    m_pView->ConvertToMapLog(value, n, flag);
    return value;
}

double CHMIScriptMethodHost::GetGaugeCurrentValue(LONG shape)
{
    CQZDrawShape* s = ResolveShape(shape);
    // No check of the view is needed, as ResolveShape gives null when none is bound.
    return s ? m_pView->GetGaugeCurrentValue(s) : 0.0;
}

void CHMIScriptMethodHost::SetGaugeCurrentValue(LONG shape, double value)
{
    if (CQZDrawShape* s = ResolveShape(shape))
        m_pView->SetGaugeCurrentValue(s, value);
}

double CHMIScriptMethodHost::GetCurrentValue(LONG shape)
{
    CQZDrawShape* s = ResolveShape(shape);
    return s ? s->GetCurrentValue() : 0.0;
}

void CHMIScriptMethodHost::SetCurrentValue(LONG shape, double value)
{
    if (CQZDrawShape* s = ResolveShape(shape))
        s->SetCurrentValue(value);
}

void CHMIScriptMethodHost::ShowScrollBar(BOOL horizontal, BOOL vertical)
{
    // Only the call with both arguments FALSE does something: it hides the bars. Asking for either
    // bar to be shown is ignored.
    if (IsBound() && !horizontal && !vertical)
        m_pView->HideAllScrollBars();
}

LONG CHMIScriptMethodHost::GetShapeID(LONG shape)
{
    CQZDrawShape* s = ResolveShape(shape);
    return s ? static_cast<LONG>(s->GetShapeID()) : 0;
}

void CHMIScriptMethodHost::SetShapeID(LONG shape, LONG id)
{
    // A negative id wraps to a large unsigned one: with a 32-bit UINT, -1 is stored as 4294967295.
    // FindShapeByID casts the same way, so a search for -1 still finds the shape.
    if (CQZDrawShape* s = ResolveShape(shape))
        s->SetShapeID(static_cast<UINT>(id));
}

LONG CHMIScriptMethodHost::FindShapeByID(LONG id)
{
    if (!IsBound())
        return 0;
    // A shape that isn't found gives handle 0, which the other shape entries ignore.
    return ShapeHandle(m_pView->FindShapeByID(static_cast<UINT>(id)));
}

void CHMIScriptMethodHost::LockUpdate(BOOL lock)
{
    if (IsBound())
        m_pView->LockUpdate(lock);
}

BOOL CHMIScriptMethodHost::IsLockUpdate() { return IsBound() && m_pView->IsLockUpdate(); }

// 531-544

void CHMIScriptMethodHost::CloseApp()
{
    // This blocks the calling thread, so nothing else on it runs during the 200 milliseconds
    // before the exit is asked for.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    if (CQuillmarkApp* app = App())
        app->ExitApplication();
}

// Counts the runs of timer 1. Its step is a different number, read and set by GetCurTimerStep1 and
// SetCurTimerStep1.
int CHMIScriptMethodHost::GetCurTimerStep() { return IsBound() ? m_pView->GetTimer1Runs() : 0; }

void CHMIScriptMethodHost::SetCurTimerStep(int n)
{
    if (IsBound())
        m_pView->SetTimer1Runs(n);
}

void CHMIScriptMethodHost::CloseThisDialog()
{
    // The dialog ends when control is back in its modal loop, after this script
    if (IsBound())
        m_pView->CloseParentDialog();
}

void CHMIScriptMethodHost::ShowYjgInDialog(const CString& name)
{
    // Any name goes on: the popup shows what it can load, an empty page otherwise
    if (!IsBound())
        return;
    if (CQuillmarkApp* app = App())
        m_pView->ShowPopupScreen(scriptpaths::Inside("app", "ShowYjgInDialog", name, app->GetScreenFolder()), "Test",
                                 800, 600);
}

void CHMIScriptMethodHost::TrackNumber(LONG n)
{
    CString t;
    t.Format("%d", n);
    if (CQuillmarkApp* app = App())
        app->MessageBox(t, MB_OK);
}

void CHMIScriptMethodHost::TraceText(const CString& text)
{
    if (CQuillmarkApp* app = App())
        app->MessageBox(text, MB_OK);
}

int CHMIScriptMethodHost::GetAppTimerCount()
{
    CQuillmarkApp* app = App();
    // The application's counter is brought into the range of int before it is returned.
    return app ? TruncToIntRange(app->app_step) : 0;
}

void CHMIScriptMethodHost::SetAppTimerCount(int n)
{
    if (CQuillmarkApp* app = App())
        app->app_step = n;
}

// 545-553 screens, timers, reports

void CHMIScriptMethodHost::CloseYjgWindow(const CString& name)
{
    // Needs a bound view although the closing is done by the application; ShowYjgWindow has no
    // such condition.
    if (IsBound())
        if (CQuillmarkApp* app = App())
            app->CloseScreen(name);
}

int CHMIScriptMethodHost::GetCurTimerStep2() { return IsBound() ? TruncToIntRange(m_pView->GetTimer2Step()) : 0; }

void CHMIScriptMethodHost::SetCurTimerStep2(int n)
{
    if (IsBound())
        m_pView->SetTimer2Step(n);
}

int CHMIScriptMethodHost::GetCurTimerStep1() { return IsBound() ? TruncToIntRange(m_pView->GetTimer1Step()) : 0; }

void CHMIScriptMethodHost::SetCurTimerStep1(int n)
{
    if (IsBound())
        m_pView->SetTimer1Step(n);
}

// 551-553 reports

void CHMIScriptMethodHost::ShowWarnReport() { reports::ShowWarningReport(); }
void CHMIScriptMethodHost::ShowTrendDlg() { reports::ShowChartReport(); }
void CHMIScriptMethodHost::ShowHistoryReport() { reports::ShowHistoryReport(); }

// 554-565 users, sounds, folders

CString CHMIScriptMethodHost::GetAllUsers()
{
    CQuillmarkApp* app = App();
    return app && app->m_pWorkSpace ? app->m_pWorkSpace->GetAllUserNames() : CString();
}

void CHMIScriptMethodHost::ShowWarnBar(BOOL show)
{
    CQuillmarkApp* app = App();
    // Without a warning bar the call is ignored.
    if (app && app->m_pWarningBar)
        app->ShowWarningBar(show);
}

BOOL CHMIScriptMethodHost::VADAdaySound(const CString& file)
{
    CQuillmarkApp* app = App();
    if (!app)
        return FALSE;
    // No base folder is passed here, while PlaySound passes the media folder, so the same relative
    // name need not mean the same file in both. The path is worked out even when no sound can be
    // played.
    const CString path = scriptpaths::Inside("app", "VADAdaySound", file);
    if (!app->CanPlaySound())
        return FALSE;
    app->PlaySoundAsync(path);
    // TRUE means that playing was started; the sound runs on after the script has gone ahead.
    return TRUE;
}

CString CHMIScriptMethodHost::GetAppPath()
{
    CQuillmarkApp* app = App();
    return app ? app->GetAppDirectory() : CString();
}

CString CHMIScriptMethodHost::GetMediaPath()
{
    CQuillmarkApp* app = App();
    return app ? app->GetMediaPath() : CString();
}

CString CHMIScriptMethodHost::GetYjgPath()
{
    CQuillmarkApp* app = App();
    return app ? app->GetYjgFolder() : CString();
}

// The program folder is fixed while the player runs, there is no data to prepare again, and
// the player is not started with the system here: these four do nothing
void CHMIScriptMethodHost::SetAppPath(const CString&) {}
BOOL CHMIScriptMethodHost::InitAppData() { return FALSE; }
void CHMIScriptMethodHost::StartAutoRun() {}
void CHMIScriptMethodHost::StopAutoRun() {}

// 566-577 tag entries

void CHMIScriptMethodHost::SetDRTag(const CString& name, double value) { SetTag(FindByName(name), value, 0); }

// By id only a device variable is written, whereas SetDRTag passes kind 0 and so writes a variable
// of any type. An id that isn't found gives null, which SetTag ignores.
void CHMIScriptMethodHost::SetDRTagExt(LONG id, double value) { SetTag(FindById(id), value, PARAM_TYPE_DEVICE); }

void CHMIScriptMethodHost::SetSRTag(const CString& name, const CString& text)
{
    SetTagText(FindByName(name), text, PARAM_TYPE_DEVICE);
}

void CHMIScriptMethodHost::SetSRTagExt(LONG id, const CString& text) { SetTagText(FindById(id), text, PARAM_TYPE_DEVICE); }

// Writes only a global variable; a device variable of that name is left as it is.
void CHMIScriptMethodHost::SetDGTag(const CString& name, double value) { SetTag(FindByName(name), value, PARAM_TYPE_GLOBAL); }

void CHMIScriptMethodHost::SetDGTagExt(LONG id, double value) { SetTag(FindById(id), value, PARAM_TYPE_GLOBAL); }

void CHMIScriptMethodHost::SetSGTag(const CString& name, const CString& text)
{
    SetTagText(FindByName(name), text, PARAM_TYPE_GLOBAL);
}

void CHMIScriptMethodHost::SetSGTagExt(LONG id, const CString& text) { SetTagText(FindById(id), text, PARAM_TYPE_GLOBAL); }

double CHMIScriptMethodHost::GetDTag(const CString& name)
{
    // Gives the kept current value without looking at the typed slot. GetVarValue is the entry
    // that refreshes this number from the slot.
    CParamObj* p = FindByName(name);
    return p ? p->dCurValue : 0.0;
}

double CHMIScriptMethodHost::GetDTagExt(LONG id)
{
    CParamObj* p = FindById(id);
    return p ? p->dCurValue : 0.0;
}

CString CHMIScriptMethodHost::GetSTag(const CString& name)
{
    CParamObj* p = FindByName(name);
    // Returns the slot's text member whatever the variable's type. For a number formatted as text,
    // scripts have GetVarValue2.
    return p ? p->m_value.m_strValue : CString();
}

CString CHMIScriptMethodHost::GetSTagExt(LONG id)
{
    CParamObj* p = FindById(id);
    return p ? p->m_value.m_strValue : CString();
}

// 578-581 values of run-time shapes

void CHMIScriptMethodHost::SetResDValue(const CString& name, double value)
{
    if (!IsBound())
        return;
    // Looks only among the shapes of the bound view; an unknown name is ignored. The value is set
    // first and UpdateControl follows, so that the control is updated from the new value.
    if (CQZDrawShape* s = m_pView->FindRuntimeShape(name)) {
        s->SetCurrentValue(value);
        s->UpdateControl();
    }
}

void CHMIScriptMethodHost::SetResDValueExt(LONG id, double value)
{
    if (!IsBound())
        return;
    // The same steps as SetResDValue, with the shape found by its id.
    if (CQZDrawShape* s = m_pView->FindShapeByID(static_cast<UINT>(id))) {
        s->SetCurrentValue(value);
        s->UpdateControl();
    }
}

void CHMIScriptMethodHost::SetResSValue(const CString& name, const CString& text)
{
    if (!IsBound())
        return;
    if (CQZDrawShape* s = m_pView->FindRuntimeShape(name)) {
        // The text goes to the shape's text value, separate from the number that SetResDValue
        // sets, and the control is updated after it.
        s->SetCurrentTextValue(text);
        s->UpdateControl();
    }
}

void CHMIScriptMethodHost::SetResSValueExt(LONG id, const CString& text)
{
    if (!IsBound())
        return;
    if (CQZDrawShape* s = m_pView->FindShapeByID(static_cast<UINT>(id))) {
        s->SetCurrentTextValue(text);
        s->UpdateControl();
    }
}

// 582-585 enumeration

LONG CHMIScriptMethodHost::GetTagSize()
{
    CQuillmarkApp* app = App();
    // The upper bound for GetTagAt. It is 0 without a workspace, so a script's loop over the
    // variables simply doesn't run.
    return app && app->m_pWorkSpace ? static_cast<LONG>(app->m_pWorkSpace->GetParamList().size()) : 0;
}

LONG CHMIScriptMethodHost::GetTagAt(LONG i)
{
    CQuillmarkApp* app = App();
    if (!app || !app->m_pWorkSpace)
        return 0;
    const auto& list = app->m_pWorkSpace->GetParamList();
    // Indexes count from 0: with 3 variables 0, 1 and 2 are valid, while 3 and -1 give handle 0.
    if (i < 0 || i >= static_cast<LONG>(list.size()))
        return 0;
    // A script should keep the handle and not the index, because adding or deleting variables can
    // move an index to another variable. A handle is checked again at each use.
    return VariableHandle(list[static_cast<size_t>(i)]);
}

CString CHMIScriptMethodHost::GetTagName(LONG handle)
{
    // A handle whose variable was deleted gives an empty name, since DeleteTag unregisters it and
    // ResolveVariable checks the list as well.
    CParamObj* p = ResolveVariable(handle);
    return p ? p->strName : CString();
}

double CHMIScriptMethodHost::GetTagValue(LONG handle)
{
    CParamObj* p = ResolveVariable(handle);
    // Reads the kept current value as GetDTag does; a handle that no longer resolves gives 0.
    return p ? p->dCurValue : 0.0;
}

// 586-598

void CHMIScriptMethodHost::PlaySound(const CString& file)
{
    CQuillmarkApp* app = App();
    if (!app)
        return;
    // Relative names count from the media folder. As in VADAdaySound, the path is worked out
    // before asking whether sound can be played.
    const CString path = scriptpaths::Inside("app", "PlaySound", file, app->GetMediaPath());
    if (app->CanPlaySound())
        app->PlaySoundAsync(path);
}

BOOL CHMIScriptMethodHost::CanPlaySound()
{
    CQuillmarkApp* app = App();
    return app && app->CanPlaySound();
}

void CHMIScriptMethodHost::UpdateVarChange()
{
    if (IsBound())
        m_pView->RefreshFromData();
}

BOOL CHMIScriptMethodHost::AddGTag(const CString& name, LONG id, int valueType, double init)
{
    // AddGTag and AddRTag differ only in the variable type they pass on, global here and device
    // there. That type later decides which tag entries may write the variable.
    return AddTag(name, id, valueType, init, PARAM_TYPE_GLOBAL);
}

BOOL CHMIScriptMethodHost::AddRTag(const CString& name, LONG id, int valueType, double init)
{
    return AddTag(name, id, valueType, init, PARAM_TYPE_DEVICE);
}

// An unknown name reaches DeleteTag as null; nothing is removed, but the view's script objects are
// still renewed.
BOOL CHMIScriptMethodHost::DeleteTagWithName(const CString& name) { return DeleteTag(FindByName(name)); }

BOOL CHMIScriptMethodHost::DeleteTagWithId(LONG id) { return DeleteTag(FindById(id)); }

void CHMIScriptMethodHost::FlashShapeWithName(const CString& name)
{
    if (!IsBound())
        return;
    if (CQZDrawShape* s = m_pView->FindRuntimeShape(name))
        s->StartFlashTimer();  // the shape flashes on its canvas and stops by itself
}

void CHMIScriptMethodHost::UpdateRect(LONG left, LONG top, LONG right, LONG bottom)
{
    if (IsBound()) {
        RECT r{left, top, right, bottom};
        m_pView->InvalidateRectExtend(r);
    }
}

void CHMIScriptMethodHost::Beep(int)
{
    // QApplication::beep needs a GUI application. With a plain QCoreApplication, or with no
    // application object, the cast gives null and the call does nothing. The script's argument has
    // no effect.
    if (qobject_cast<QApplication*>(QCoreApplication::instance()))
        QApplication::beep();
}

void CHMIScriptMethodHost::AddEvent(const CString& name, const COleDateTime& time, const CString& description,
                                    int type)
{
    // The event carries the time the script passes in, not the current time, so a script can log
    // something that happened earlier.
    if (CQuillmarkApp* app = App())
        app->LogEvent(name, time, static_cast<UINT>(type), description);
}

void CHMIScriptMethodHost::PrintScreen()
{
    if (IsBound())
        m_pView->PrintPage();
}

// ---------------------------------------------------------------------------------------------
// The dispatch table, in DISPID order

const automation::DispatchMap<CHMIScriptMethodHost>& CHMIScriptMethodHost::Map()
{
    using H = CHMIScriptMethodHost;
    // Built once, on the first call, and shared by all objects of this class. A row's position is
    // its DISPID: the included rows take 1 to 519, ConvertToMapLog is 520 and PrintScreen 598. A
    // row put in or taken out in the middle would shift every number after it, so new rows belong
    // at the end. The return type and argument types of a row must agree with the member it names.
    static const automation::DispatchMap<H> map = dispatchtable::Table<H>("app", {
        // 1-519 the diagram library: shapes, links, the view and its commands
#include "script/AppEntriesDiagram.inc"
        // 520-530 shape values and canvas
        {"ConvertToMapLog", VT_R8, {VT_R8, VT_I2, VT_BOOL}, &H::ConvertToMapLog},
        {"GetGaugeCurrentValue", VT_R8, {VT_I4}, &H::GetGaugeCurrentValue},
        {"SetGaugeCurrentValue", VT_EMPTY, {VT_I4, VT_R8}, &H::SetGaugeCurrentValue},
        {"GetCurrentValue", VT_R8, {VT_I4}, &H::GetCurrentValue},
        {"SetCurrentValue", VT_EMPTY, {VT_I4, VT_R8}, &H::SetCurrentValue},
        {"ShowScrollBar", VT_EMPTY, {VT_BOOL, VT_BOOL}, &H::ShowScrollBar},
        {"GetShapeID", VT_I4, {VT_I4}, &H::GetShapeID},
        {"SetShapeID", VT_EMPTY, {VT_I4, VT_I4}, &H::SetShapeID},
        {"FindShapeByID", VT_I4, {VT_I4}, &H::FindShapeByID},
        {"LockUpdate", VT_EMPTY, {VT_BOOL}, &H::LockUpdate},
        {"IsLockUpdate", VT_BOOL, {}, &H::IsLockUpdate},
        // 531-544
        {"GetVarValue", VT_R8, {VT_BSTR}, &H::GetVarValue},
        {"GetVarValue2", VT_BSTR, {VT_BSTR}, &H::GetVarValue2},
        {"CloseApp", VT_EMPTY, {}, &H::CloseApp},
        {"GetGVarValue", VT_R8, {VT_BSTR}, &H::GetGVarValue},
        {"SetGVarValue", VT_EMPTY, {VT_BSTR, VT_R8}, &H::SetGVarValue},
        {"GetCurTimerStep", VT_I2, {}, &H::GetCurTimerStep},
        {"SetCurTimerStep", VT_EMPTY, {VT_I2}, &H::SetCurTimerStep},
        {"CloseThisDialog", VT_EMPTY, {}, &H::CloseThisDialog},
        {"ShowYjgInDialog", VT_EMPTY, {VT_BSTR}, &H::ShowYjgInDialog},
        {"EvaluateExp", VT_R8, {VT_BSTR}, &H::EvaluateExp},
        {"TrackNumber", VT_EMPTY, {VT_I4}, &H::TrackNumber},
        {"TraceText", VT_EMPTY, {VT_BSTR}, &H::TraceText},
        {"GetAppTimerCount", VT_I2, {}, &H::GetAppTimerCount},
        {"SetAppTimerCount", VT_EMPTY, {VT_I2}, &H::SetAppTimerCount},
        // 545-553 screens, timers, reports
        {"ShowYjgWindow", VT_EMPTY, {VT_BSTR}, &H::ShowYjgWindow},
        {"CloseYjgWindow", VT_EMPTY, {VT_BSTR}, &H::CloseYjgWindow},
        {"GetCurTimerStep2", VT_I2, {}, &H::GetCurTimerStep2},
        {"SetCurTimerStep2", VT_EMPTY, {VT_I2}, &H::SetCurTimerStep2},
        {"GetCurTimerStep1", VT_I2, {}, &H::GetCurTimerStep1},
        {"SetCurTimerStep1", VT_EMPTY, {VT_I2}, &H::SetCurTimerStep1},
        {"ShowWarnReport", VT_EMPTY, {}, &H::ShowWarnReport},
        {"ShowTrendDlg", VT_EMPTY, {}, &H::ShowTrendDlg},
        {"ShowHistoryReport", VT_EMPTY, {}, &H::ShowHistoryReport},
        // 554-565 users, sounds, folders
        {"LogonWith", VT_EMPTY, {VT_BSTR, VT_BSTR}, &H::LogonWith},
        {"GetAllUsers", VT_BSTR, {}, &H::GetAllUsers},
        {"ShowWarnBar", VT_EMPTY, {VT_BOOL}, &H::ShowWarnBar},
        {"VADAdaySound", VT_BOOL, {VT_BSTR}, &H::VADAdaySound},
        {"GetAppPath", VT_BSTR, {}, &H::GetAppPath},
        {"GetMediaPath", VT_BSTR, {}, &H::GetMediaPath},
        {"GetYjgPath", VT_BSTR, {}, &H::GetYjgPath},
        {"SetAppPath", VT_EMPTY, {VT_BSTR}, &H::SetAppPath},
        {"InitAppData", VT_BOOL, {}, &H::InitAppData},
        {"StartAutoRun", VT_EMPTY, {}, &H::StartAutoRun},
        {"StopAutoRun", VT_EMPTY, {}, &H::StopAutoRun},
        {"UpdatePlayer", VT_EMPTY, {}, &H::UpdatePlayer},
        // 566-577 tag entries
        {"SetDRTag", VT_EMPTY, {VT_BSTR, VT_R8}, &H::SetDRTag},
        {"SetDRTagExt", VT_EMPTY, {VT_I4, VT_R8}, &H::SetDRTagExt},
        {"SetSRTag", VT_EMPTY, {VT_BSTR, VT_BSTR}, &H::SetSRTag},
        {"SetSRTagExt", VT_EMPTY, {VT_I4, VT_BSTR}, &H::SetSRTagExt},
        {"SetDGTag", VT_EMPTY, {VT_BSTR, VT_R8}, &H::SetDGTag},
        {"SetDGTagExt", VT_EMPTY, {VT_I4, VT_R8}, &H::SetDGTagExt},
        {"SetSGTag", VT_EMPTY, {VT_BSTR, VT_BSTR}, &H::SetSGTag},
        {"SetSGTagExt", VT_EMPTY, {VT_I4, VT_BSTR}, &H::SetSGTagExt},
        {"GetDTag", VT_R8, {VT_BSTR}, &H::GetDTag},
        {"GetDTagExt", VT_R8, {VT_I4}, &H::GetDTagExt},
        {"GetSTag", VT_BSTR, {VT_BSTR}, &H::GetSTag},
        {"GetSTagExt", VT_BSTR, {VT_I4}, &H::GetSTagExt},
        // 578-581 values of run-time shapes
        {"SetResDValue", VT_EMPTY, {VT_BSTR, VT_R8}, &H::SetResDValue},
        {"SetResDValueExt", VT_EMPTY, {VT_I4, VT_R8}, &H::SetResDValueExt},
        {"SetResSValue", VT_EMPTY, {VT_BSTR, VT_BSTR}, &H::SetResSValue},
        {"SetResSValueExt", VT_EMPTY, {VT_I4, VT_BSTR}, &H::SetResSValueExt},
        // 582-585 enumeration
        {"GetTagSize", VT_I4, {}, &H::GetTagSize},
        {"GetTagAt", VT_I4, {VT_I4}, &H::GetTagAt},
        {"GetTagName", VT_BSTR, {VT_I4}, &H::GetTagName},
        {"GetTagValue", VT_R8, {VT_I4}, &H::GetTagValue},
        // 586-598
        {"PlaySound", VT_EMPTY, {VT_BSTR}, &H::PlaySound},
        {"CanPlaySound", VT_BOOL, {}, &H::CanPlaySound},
        {"UpdateVarChange", VT_EMPTY, {}, &H::UpdateVarChange},
        {"AddGTag", VT_BOOL, {VT_BSTR, VT_I4, VT_I2, VT_R8}, &H::AddGTag},
        {"AddRTag", VT_BOOL, {VT_BSTR, VT_I4, VT_I2, VT_R8}, &H::AddRTag},
        {"DeleteTagWithName", VT_BOOL, {VT_BSTR}, &H::DeleteTagWithName},
        {"DeleteTagWithId", VT_BOOL, {VT_I4}, &H::DeleteTagWithId},
        {"FlashShapeWithName", VT_EMPTY, {VT_BSTR}, &H::FlashShapeWithName},
        {"UpdateRect", VT_EMPTY, {VT_I4, VT_I4, VT_I4, VT_I4}, &H::UpdateRect},
        {"MsgBox", VT_EMPTY, {VT_BSTR, VT_I2}, &H::MsgBox},
        {"Beep", VT_EMPTY, {VT_I2}, &H::Beep},
        {"AddEvent", VT_EMPTY, {VT_BSTR, VT_DATE, VT_BSTR, VT_I2}, &H::AddEvent},
        {"PrintScreen", VT_EMPTY, {}, &H::PrintScreen},
    });
    return map;
}
