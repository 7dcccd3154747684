#include "script/HMIScriptMethodHost.h"

#include "korvane/QZDrawShape.h"
#include "platform/automation/HandleRegistry.h"
#include "platform/automation/ProgIdRegistry.h"
#include "script/DispatchTable.h"
#include "script/HMIVarHost.h"
#include "script/ObjectErrors.h"
#include "script/ScriptValues.h"

#include <QApplication>
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <thread>

REGISTER_PROGID(CHMIScriptMethodHost, CHMIScriptMethodHost::kProgID)

using automation::HandleRegistry;
using automation::Variant;
using namespace scriptvalues;
using namespace dispatchtable::results;

namespace {

const dispatchtable::RawEntry kDiagramEntries[] = {
#include "script/AppEntriesDiagram.inc"
};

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
    if (!handle || !m_pView) return nullptr;
    auto* shape = HandleRegistry::Global().ResolveAs<CQZDrawShape>(static_cast<std::uint32_t>(handle), QM_HANDLE_SHAPE);
    return shape && m_pView->IsShapeOnScreen(shape) ? shape : nullptr;
}

LONG CHMIScriptMethodHost::ShapeHandle(CQZDrawShape* shape) const
{
    return shape ? static_cast<LONG>(HandleRegistry::Global().Register(shape, QM_HANDLE_SHAPE)) : 0;
}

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

double CHMIScriptMethodHost::GetGVarValue(const CString& name)
{
    CParamObj* p = FindByName(Trimmed(name));
    if (!p || p->m_varType != PARAM_TYPE_GLOBAL) return 0.0;
    return GetVarValue(name);
}

void CHMIScriptMethodHost::SetGVarValue(const CString& name, double value)
{
    if (!IsBound()) return;
    CParamObj* p = FindByName(Trimmed(name));
    if (!p || p->m_varType != PARAM_TYPE_GLOBAL) return;
    StoreNumber(p, value, TextForm::TwoDecimals);
    CQuillmarkApp* app = App();
    if (app && !app->m_bEventScriptsRunning) app->RunEventScripts();
    if (!m_pView) return; // a condition script may have closed this view's binding
    std::vector<CQZDrawShape*> changed;
    m_pView->UpdateShapesForTag(p, changed);
    if (!changed.empty()) {
        const BOOL held = m_pView->IsLockUpdate();
        m_pView->LockUpdate(FALSE);
        m_pView->UpdateVisibleShapes(changed);
        m_pView->LockUpdate(held);
    }
}

double CHMIScriptMethodHost::EvaluateExp(const CString& text)
{
    CQuillmarkApp* app = App();
    double d = 0.0;
    return app && app->EvaluateExpression(text, &d) ? d : 0.0;
}

void CHMIScriptMethodHost::SetTag(CParamObj* p, double x, int kind)
{
    if (!p || (kind && p->m_varType != kind)) return;
    StoreNumber(p, x, TextForm::TextPrefix);
}

void CHMIScriptMethodHost::SetTagText(CParamObj* p, const CString& text, int kind)
{
    if (!p || p->m_varType != kind) return;
    // A text variable takes the text; any other stores the text's number by its type
    StoreText(p, text);
}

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
    CScriptViewLink* view = m_pView;
    view->CloseScriptEngines();
    view->BuildScriptObjects();
    return TRUE;
}

BOOL CHMIScriptMethodHost::DeleteTag(CParamObj* p)
{
    CQuillmarkApp* app = App();
    if (!IsBound() || !app || !app->m_pWorkSpace) return FALSE;
    if (p) {
        CHMIVarHost::UnbindAll(p);
        HandleRegistry::Global().Unregister(p);
        app->m_pWorkSpace->RemoveParam(p);
    }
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
    app->UpdateSystemVars();
    app->NotifyObservers(QM_NOTIFY_DATA_CHANGED, nullptr);
}

// ---------------------------------------------------------------------------------------------
// Screens

void CHMIScriptMethodHost::ShowYjgWindow(const CString& name)
{
    CQuillmarkApp* app = App();
    if (!app || !app->IsScreenFile(name)) return;
    const CString path = app->GetScreenFolder() + name;
    if (!app->m_strProjectFile.IsEmpty() && app->m_pWorkSpace && !app->m_pWorkSpace->strMainApp.IsEmpty())
        app->m_strCurrentScreen = app->m_pWorkSpace->strMainApp;
    if (app->FileExists(path)) {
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
    const COleDateTime now = COleDateTime::GetCurrentTime();
    if (name.IsEmpty()) {
        app->MessageBox("This user is not exist, please check it at first and try again!", MB_ICONSTOP);
        app->LogEvent("login", now, QM_EVENT_OPERATOR, "Login failed: no user name");
        return;
    }
    if (!app->UserExists(name)) {
        app->MessageBox("This is a not exist user, please correct it!", MB_ICONSTOP);
        app->LogEvent("login", now, QM_EVENT_OPERATOR, "Login failed for " + name);
        return;
    }
    if (!app->VerifyUser(name, password)) {
        app->RecordFailedLogin(name);
        app->MessageBox("The password is not right, please correct it!", MB_ICONSTOP);
        app->LogEvent("login", now, QM_EVENT_OPERATOR, "Login failed for " + name);
        return;
    }
    app->SetCurrentUser(app->m_pWorkSpace->FindUser(name));
    app->LogEvent("login", now, QM_EVENT_OPERATOR, "Login with" + app->GetCurrentUserName());
    app->MessageBox("New user login in!", MB_ICONINFORMATION);
}

void CHMIScriptMethodHost::MsgBox(const CString& text, int kind)
{
    CQuillmarkApp* app = App();
    if (!app) return;
    UINT icon = MB_ICONINFORMATION;
    if (kind == 1) icon = MB_ICONEXCLAMATION;
    else if (kind == 2) icon = MB_ICONSTOP;
    app->MessageBox(text, MB_OK | icon);
}

// ---------------------------------------------------------------------------------------------
// The dispatch map, in DISPID order

const automation::DispatchMap<CHMIScriptMethodHost>& CHMIScriptMethodHost::Map()
{
    using H = CHMIScriptMethodHost;
    using M = automation::DispatchMap<H>;
    static const M map = [] {
        M m;
        for (const auto& e : kDiagramEntries) dispatchtable::AddUnavailable(m, "app", e);
        auto add = [&m](const char* name, VARTYPE rt, std::vector<VARTYPE> p, M::Call fn) {
            dispatchtable::Add(m, name, rt, p, std::move(fn));
        };
        auto unavailable = [&m](const char* name, VARTYPE rt, std::vector<VARTYPE> p) {
            dispatchtable::AddUnavailable(m, "app", dispatchtable::RawEntry{name, rt, std::move(p)});
        };
        // 520-530 shape values and canvas
        add("ConvertToMapLog", VT_R8, {VT_R8, VT_I2, VT_BOOL}, [](H& h, const Variant* a) {
            if (!h.IsBound()) return R8(0.0);
            double v = a[0].dblVal();
            int n = a[1].intVal();
            h.m_pView->ConvertToMapLog(v, n, a[2].boolVal());
            return R8(v);
        });
        add("GetGaugeCurrentValue", VT_R8, {VT_I4}, [](H& h, const Variant* a) {
            CQZDrawShape* s = h.ResolveShape(a[0].intVal());
            return R8(s ? h.m_pView->GetGaugeCurrentValue(s) : 0.0);
        });
        add("SetGaugeCurrentValue", VT_EMPTY, {VT_I4, VT_R8}, [](H& h, const Variant* a) {
            if (CQZDrawShape* s = h.ResolveShape(a[0].intVal())) h.m_pView->SetGaugeCurrentValue(s, a[1].dblVal());
            return None();
        });
        add("GetCurrentValue", VT_R8, {VT_I4}, [](H& h, const Variant* a) {
            CQZDrawShape* s = h.ResolveShape(a[0].intVal());
            return R8(s ? s->GetCurrentValue() : 0.0);
        });
        add("SetCurrentValue", VT_EMPTY, {VT_I4, VT_R8}, [](H& h, const Variant* a) {
            if (CQZDrawShape* s = h.ResolveShape(a[0].intVal())) s->SetCurrentValue(a[1].dblVal());
            return None();
        });
        add("ShowScrollBar", VT_EMPTY, {VT_BOOL, VT_BOOL}, [](H& h, const Variant* a) {
            if (h.IsBound() && !a[0].boolVal() && !a[1].boolVal()) h.m_pView->HideAllScrollBars();
            return None();
        });
        add("GetShapeID", VT_I4, {VT_I4}, [](H& h, const Variant* a) {
            CQZDrawShape* s = h.ResolveShape(a[0].intVal());
            return I4(s ? static_cast<long>(s->GetShapeID()) : 0);
        });
        add("SetShapeID", VT_EMPTY, {VT_I4, VT_I4}, [](H& h, const Variant* a) {
            if (CQZDrawShape* s = h.ResolveShape(a[0].intVal())) s->SetShapeID(static_cast<UINT>(a[1].intVal()));
            return None();
        });
        add("FindShapeByID", VT_I4, {VT_I4}, [](H& h, const Variant* a) {
            if (!h.IsBound()) return I4(0);
            return I4(h.ShapeHandle(h.m_pView->FindShapeByID(static_cast<UINT>(a[0].intVal()))));
        });
        add("LockUpdate", VT_EMPTY, {VT_BOOL}, [](H& h, const Variant* a) {
            if (h.IsBound()) h.m_pView->LockUpdate(a[0].boolVal());
            return None();
        });
        add("IsLockUpdate", VT_BOOL, {}, [](H& h, const Variant*) { return B(h.IsBound() && h.m_pView->IsLockUpdate()); });
        // 531-544
        add("GetVarValue", VT_R8, {VT_BSTR}, [](H& h, const Variant* a) { return R8(h.GetVarValue(S(a[0]))); });
        add("GetVarValue2", VT_BSTR, {VT_BSTR}, [](H& h, const Variant* a) { return Str(h.GetVarValue2(S(a[0]))); });
        add("CloseApp", VT_EMPTY, {}, [](H& h, const Variant*) {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            if (CQuillmarkApp* app = h.App()) app->ExitApplication();
            return None();
        });
        add("GetGVarValue", VT_R8, {VT_BSTR}, [](H& h, const Variant* a) { return R8(h.GetGVarValue(S(a[0]))); });
        add("SetGVarValue", VT_EMPTY, {VT_BSTR, VT_R8}, [](H& h, const Variant* a) {
            h.SetGVarValue(S(a[0]), a[1].dblVal());
            return None();
        });
        add("GetCurTimerStep", VT_I2, {}, [](H& h, const Variant*) { return I2(h.IsBound() ? h.m_pView->GetTimer1Runs() : 0); });
        add("SetCurTimerStep", VT_EMPTY, {VT_I2}, [](H& h, const Variant* a) {
            if (h.IsBound()) h.m_pView->SetTimer1Runs(a[0].intVal());
            return None();
        });
        add("CloseThisDialog", VT_EMPTY, {}, [](H& h, const Variant*) {
            // The dialog ends when control is back in its modal loop, after this script
            if (h.IsBound()) h.m_pView->CloseParentDialog();
            return None();
        });
        add("ShowYjgInDialog", VT_EMPTY, {VT_BSTR}, [](H& h, const Variant* a) {
            // Any name goes on: the popup shows what it can load, an empty page otherwise
            if (!h.IsBound()) return None();
            if (CQuillmarkApp* app = h.App()) h.m_pView->ShowPopupScreen(app->GetScreenFolder() + S(a[0]), "Test", 800, 600);
            return None();
        });
        add("EvaluateExp", VT_R8, {VT_BSTR}, [](H& h, const Variant* a) { return R8(h.EvaluateExp(S(a[0]))); });
        add("TrackNumber", VT_EMPTY, {VT_I4}, [](H& h, const Variant* a) {
            CString t;
            t.Format("%d", a[0].intVal());
            if (CQuillmarkApp* app = h.App()) app->MessageBox(t, MB_OK);
            return None();
        });
        add("TraceText", VT_EMPTY, {VT_BSTR}, [](H& h, const Variant* a) {
            if (CQuillmarkApp* app = h.App()) app->MessageBox(S(a[0]), MB_OK);
            return None();
        });
        add("GetAppTimerCount", VT_I2, {}, [](H& h, const Variant*) {
            CQuillmarkApp* app = h.App();
            return I2(app ? TruncToIntRange(app->app_step) : 0);
        });
        add("SetAppTimerCount", VT_EMPTY, {VT_I2}, [](H& h, const Variant* a) {
            if (CQuillmarkApp* app = h.App()) app->app_step = a[0].intVal();
            return None();
        });
        // 545-553 screens, timers, reports
        add("ShowYjgWindow", VT_EMPTY, {VT_BSTR}, [](H& h, const Variant* a) {
            h.ShowYjgWindow(S(a[0]));
            return None();
        });
        add("CloseYjgWindow", VT_EMPTY, {VT_BSTR}, [](H& h, const Variant* a) {
            if (h.IsBound())
                if (CQuillmarkApp* app = h.App()) app->CloseScreen(S(a[0]));
            return None();
        });
        add("GetCurTimerStep2", VT_I2, {}, [](H& h, const Variant*) {
            return I2(h.IsBound() ? TruncToIntRange(h.m_pView->GetTimer2Step()) : 0);
        });
        add("SetCurTimerStep2", VT_EMPTY, {VT_I2}, [](H& h, const Variant* a) {
            if (h.IsBound()) h.m_pView->SetTimer2Step(a[0].intVal());
            return None();
        });
        add("GetCurTimerStep1", VT_I2, {}, [](H& h, const Variant*) {
            return I2(h.IsBound() ? TruncToIntRange(h.m_pView->GetTimer1Step()) : 0);
        });
        add("SetCurTimerStep1", VT_EMPTY, {VT_I2}, [](H& h, const Variant* a) {
            if (h.IsBound()) h.m_pView->SetTimer1Step(a[0].intVal());
            return None();
        });
        unavailable("ShowWarnReport", VT_EMPTY, {});
        unavailable("ShowTrendDlg", VT_EMPTY, {});
        unavailable("ShowHistoryReport", VT_EMPTY, {});
        // 554-564 users, sounds, folders
        add("LogonWith", VT_EMPTY, {VT_BSTR, VT_BSTR}, [](H& h, const Variant* a) {
            h.LogonWith(S(a[0]), S(a[1]));
            return None();
        });
        add("GetAllUsers", VT_BSTR, {}, [](H& h, const Variant*) {
            CQuillmarkApp* app = h.App();
            return Str(app && app->m_pWorkSpace ? app->m_pWorkSpace->GetAllUserNames() : CString());
        });
        add("ShowWarnBar", VT_EMPTY, {VT_BOOL}, [](H& h, const Variant* a) {
            CQuillmarkApp* app = h.App();
            if (app && app->m_pWarningBar) app->ShowWarningBar(a[0].boolVal());
            return None();
        });
        add("VADAdaySound", VT_BOOL, {VT_BSTR}, [](H& h, const Variant* a) {
            CQuillmarkApp* app = h.App();
            if (!app || !app->CanPlaySound()) return B(FALSE);
            app->PlaySoundAsync(S(a[0]));
            return B(TRUE);
        });
        add("GetAppPath", VT_BSTR, {}, [](H& h, const Variant*) {
            CQuillmarkApp* app = h.App();
            return Str(app ? app->GetAppDirectory() : CString());
        });
        add("GetMediaPath", VT_BSTR, {}, [](H& h, const Variant*) {
            CQuillmarkApp* app = h.App();
            return Str(app ? app->GetMediaPath() : CString());
        });
        add("GetYjgPath", VT_BSTR, {}, [](H& h, const Variant*) {
            CQuillmarkApp* app = h.App();
            return Str(app ? app->GetYjgFolder() : CString());
        });
        add("SetAppPath", VT_EMPTY, {VT_BSTR}, [](H&, const Variant*) { return None(); });
        add("InitAppData", VT_BOOL, {}, [](H&, const Variant*) { return B(FALSE); });
        add("StartAutoRun", VT_EMPTY, {}, [](H&, const Variant*) { return None(); });
        add("StopAutoRun", VT_EMPTY, {}, [](H&, const Variant*) { return None(); });
        add("UpdatePlayer", VT_EMPTY, {}, [](H& h, const Variant*) {
            h.UpdatePlayer();
            return None();
        });
        // 566-577 tag entries
        add("SetDRTag", VT_EMPTY, {VT_BSTR, VT_R8}, [](H& h, const Variant* a) {
            h.SetTag(h.FindByName(S(a[0])), a[1].dblVal(), 0);
            return None();
        });
        add("SetDRTagExt", VT_EMPTY, {VT_I4, VT_R8}, [](H& h, const Variant* a) {
            h.SetTag(h.FindById(a[0].intVal()), a[1].dblVal(), PARAM_TYPE_DEVICE);
            return None();
        });
        add("SetSRTag", VT_EMPTY, {VT_BSTR, VT_BSTR}, [](H& h, const Variant* a) {
            h.SetTagText(h.FindByName(S(a[0])), S(a[1]), PARAM_TYPE_DEVICE);
            return None();
        });
        add("SetSRTagExt", VT_EMPTY, {VT_I4, VT_BSTR}, [](H& h, const Variant* a) {
            h.SetTagText(h.FindById(a[0].intVal()), S(a[1]), PARAM_TYPE_DEVICE);
            return None();
        });
        add("SetDGTag", VT_EMPTY, {VT_BSTR, VT_R8}, [](H& h, const Variant* a) {
            h.SetTag(h.FindByName(S(a[0])), a[1].dblVal(), PARAM_TYPE_GLOBAL);
            return None();
        });
        add("SetDGTagExt", VT_EMPTY, {VT_I4, VT_R8}, [](H& h, const Variant* a) {
            h.SetTag(h.FindById(a[0].intVal()), a[1].dblVal(), PARAM_TYPE_GLOBAL);
            return None();
        });
        add("SetSGTag", VT_EMPTY, {VT_BSTR, VT_BSTR}, [](H& h, const Variant* a) {
            h.SetTagText(h.FindByName(S(a[0])), S(a[1]), PARAM_TYPE_GLOBAL);
            return None();
        });
        add("SetSGTagExt", VT_EMPTY, {VT_I4, VT_BSTR}, [](H& h, const Variant* a) {
            h.SetTagText(h.FindById(a[0].intVal()), S(a[1]), PARAM_TYPE_GLOBAL);
            return None();
        });
        add("GetDTag", VT_R8, {VT_BSTR}, [](H& h, const Variant* a) {
            CParamObj* p = h.FindByName(S(a[0]));
            return R8(p ? p->dCurValue : 0.0);
        });
        add("GetDTagExt", VT_R8, {VT_I4}, [](H& h, const Variant* a) {
            CParamObj* p = h.FindById(a[0].intVal());
            return R8(p ? p->dCurValue : 0.0);
        });
        add("GetSTag", VT_BSTR, {VT_BSTR}, [](H& h, const Variant* a) {
            CParamObj* p = h.FindByName(S(a[0]));
            return Str(p ? p->m_value.m_strValue : CString());
        });
        add("GetSTagExt", VT_BSTR, {VT_I4}, [](H& h, const Variant* a) {
            CParamObj* p = h.FindById(a[0].intVal());
            return Str(p ? p->m_value.m_strValue : CString());
        });
        // 578-581 values of run-time shapes
        add("SetResDValue", VT_EMPTY, {VT_BSTR, VT_R8}, [](H& h, const Variant* a) {
            if (!h.IsBound()) return None();
            if (CQZDrawShape* s = h.m_pView->FindRuntimeShape(S(a[0]))) {
                s->SetCurrentValue(a[1].dblVal());
                s->UpdateControl();
            }
            return None();
        });
        add("SetResDValueExt", VT_EMPTY, {VT_I4, VT_R8}, [](H& h, const Variant* a) {
            if (!h.IsBound()) return None();
            if (CQZDrawShape* s = h.m_pView->FindShapeByID(static_cast<UINT>(a[0].intVal()))) {
                s->SetCurrentValue(a[1].dblVal());
                s->UpdateControl();
            }
            return None();
        });
        add("SetResSValue", VT_EMPTY, {VT_BSTR, VT_BSTR}, [](H& h, const Variant* a) {
            if (!h.IsBound()) return None();
            if (CQZDrawShape* s = h.m_pView->FindRuntimeShape(S(a[0]))) {
                s->SetCurrentTextValue(S(a[1]));
                s->UpdateControl();
            }
            return None();
        });
        add("SetResSValueExt", VT_EMPTY, {VT_I4, VT_BSTR}, [](H& h, const Variant* a) {
            if (!h.IsBound()) return None();
            if (CQZDrawShape* s = h.m_pView->FindShapeByID(static_cast<UINT>(a[0].intVal()))) {
                s->SetCurrentTextValue(S(a[1]));
                s->UpdateControl();
            }
            return None();
        });
        // 582-585 enumeration
        add("GetTagSize", VT_I4, {}, [](H& h, const Variant*) {
            CQuillmarkApp* app = h.App();
            return I4(app && app->m_pWorkSpace ? static_cast<long>(app->m_pWorkSpace->GetParamList().size()) : 0);
        });
        add("GetTagAt", VT_I4, {VT_I4}, [](H& h, const Variant* a) {
            CQuillmarkApp* app = h.App();
            if (!app || !app->m_pWorkSpace) return I4(0);
            const auto& list = app->m_pWorkSpace->GetParamList();
            const long i = a[0].intVal();
            if (i < 0 || i >= static_cast<long>(list.size())) return I4(0);
            return I4(VariableHandle(list[static_cast<size_t>(i)]));
        });
        add("GetTagName", VT_BSTR, {VT_I4}, [](H& h, const Variant* a) {
            CParamObj* p = h.ResolveVariable(a[0].intVal());
            return Str(p ? p->strName : CString());
        });
        add("GetTagValue", VT_R8, {VT_I4}, [](H& h, const Variant* a) {
            CParamObj* p = h.ResolveVariable(a[0].intVal());
            return R8(p ? p->dCurValue : 0.0);
        });
        // 586-598
        add("PlaySound", VT_EMPTY, {VT_BSTR}, [](H& h, const Variant* a) {
            CQuillmarkApp* app = h.App();
            if (app && app->CanPlaySound()) app->PlaySoundAsync(app->GetMediaPath() + S(a[0]));
            return None();
        });
        add("CanPlaySound", VT_BOOL, {}, [](H& h, const Variant*) {
            CQuillmarkApp* app = h.App();
            return B(app && app->CanPlaySound());
        });
        add("UpdateVarChange", VT_EMPTY, {}, [](H& h, const Variant*) {
            if (h.IsBound()) h.m_pView->RefreshFromData();
            return None();
        });
        add("AddGTag", VT_BOOL, {VT_BSTR, VT_I4, VT_I2, VT_R8}, [](H& h, const Variant* a) {
            return B(h.AddTag(S(a[0]), a[1].intVal(), a[2].intVal(), a[3].dblVal(), PARAM_TYPE_GLOBAL));
        });
        add("AddRTag", VT_BOOL, {VT_BSTR, VT_I4, VT_I2, VT_R8}, [](H& h, const Variant* a) {
            return B(h.AddTag(S(a[0]), a[1].intVal(), a[2].intVal(), a[3].dblVal(), PARAM_TYPE_DEVICE));
        });
        add("DeleteTagWithName", VT_BOOL, {VT_BSTR}, [](H& h, const Variant* a) {
            return B(h.DeleteTag(h.FindByName(S(a[0]))));
        });
        add("DeleteTagWithId", VT_BOOL, {VT_I4}, [](H& h, const Variant* a) {
            return B(h.DeleteTag(h.FindById(a[0].intVal())));
        });
        add("FlashShapeWithName", VT_EMPTY, {VT_BSTR}, [](H& h, const Variant* a) {
            if (!h.IsBound()) return None();
            if (CQZDrawShape* s = h.m_pView->FindRuntimeShape(S(a[0]))) h.m_pView->StartFlashTimer(s);
            return None();
        });
        add("UpdateRect", VT_EMPTY, {VT_I4, VT_I4, VT_I4, VT_I4}, [](H& h, const Variant* a) {
            if (h.IsBound()) {
                RECT r{a[0].intVal(), a[1].intVal(), a[2].intVal(), a[3].intVal()};
                h.m_pView->InvalidateRectExtend(r);
            }
            return None();
        });
        add("MsgBox", VT_EMPTY, {VT_BSTR, VT_I2}, [](H& h, const Variant* a) {
            h.MsgBox(S(a[0]), a[1].intVal());
            return None();
        });
        add("Beep", VT_EMPTY, {VT_I2}, [](H&, const Variant*) {
            if (qobject_cast<QApplication*>(QCoreApplication::instance())) QApplication::beep();
            return None();
        });
        add("AddEvent", VT_EMPTY, {VT_BSTR, VT_DATE, VT_BSTR, VT_I2}, [](H& h, const Variant* a) {
            if (CQuillmarkApp* app = h.App())
                app->LogEvent(S(a[0]), COleDateTime(a[1].dblVal()), static_cast<UINT>(a[3].intVal()), S(a[2]));
            return None();
        });
        add("PrintScreen", VT_EMPTY, {}, [](H& h, const Variant*) {
            if (h.IsBound()) h.m_pView->PrintPage();
            return None();
        });
        return m;
    }();
    return map;
}
