#include "screens/scripts/ViewScripts.h"

#include "app/Quillmark.h"
#include "app/WorkSpaceObj.h"
#include "korvane/QZBackShape.h"
#include "korvane/QZCompositeShape.h"
#include "platform/base/RunLimit.h"
#include "platform/codepage/CodePage.h"
#include "platform/scriptctl/HMIScriptObject.h"
#include "platform/sys/PlayerSettings.h"
#include "platform/win/WinDefs.h"
#include "screens/ExtDataModel.h"
#include "screens/FrameScreenHost.h"
#include "screens/QuillmarkDoc.h"
#include "screens/PropIds.h"
#include "script/HMIApplicationHostObj.h"
#include "script/HMIScriptMethodHost.h"
#include "script/HMIVarHost.h"
#include "script/HMIWindowHostObj.h"
#include "screens/scripts/ShapeHosts.h"

#include <QFileInfo>
#include <QtGlobal>

#include <algorithm>
#include <chrono>
#include <climits>

namespace {

CWorkSpaceObj* Project()
{
    CQuillmarkApp* app = GetQuillmarkApp();
    return app ? app->m_pWorkSpace : nullptr;
}

} // namespace

CViewScripts::CViewScripts(CQuillmarkView* view) : m_pView(view)
{
    m_app = automation::MakeDispatch<CHMIScriptMethodHost>();
    m_xform = automation::MakeDispatch<CHMIWindowHostObj>();
    m_xmain = automation::MakeDispatch<CHMIApplicationHostObj>();
    BindScriptObjects();
    Xmain().SetAppLink(this);
    BuildScriptObjects();
}

CViewScripts::~CViewScripts()
{
    // Engines before the objects they were given; objects that a script still holds read as
    // unbound rather than reaching a view that is gone
    m_engines.clear();
    App().Bind(nullptr);
    Xform().Bind(nullptr);
    Xmain().SetAppLink(nullptr);
    UnbindShapeHosts();
}

void CViewScripts::UnbindShapeHosts()
{
    // An engine that still holds a host finds it without a shape; the view drops its reference
    for (NamedHost& h : m_hosts)
        if (auto* host = dynamic_cast<IShapeScriptHost*>(h.pObject.get()))
            host->Unbind();
    m_hosts.clear();
}

CViewScripts& CViewScripts::Of(CQuillmarkView* view)
{
    if (!view->m_pScriptSide)
        view->m_pScriptSide = std::make_shared<CViewScripts>(view);
    return *static_cast<CViewScripts*>(view->m_pScriptSide.get());
}

CHMIScriptMethodHost& CViewScripts::App() { return *static_cast<CHMIScriptMethodHost*>(m_app.get()); }
CHMIApplicationHostObj& CViewScripts::Xmain() { return *static_cast<CHMIApplicationHostObj*>(m_xmain.get()); }
CHMIWindowHostObj& CViewScripts::Xform() { return *static_cast<CHMIWindowHostObj*>(m_xform.get()); }

void CViewScripts::BindScriptObjects()
{
    App().Bind(this);
    Xform().Bind(this);
    m_pView->BindScriptObjects();
}

CHMIScriptEngine* CViewScripts::GetScriptEngine(int nEventId)
{
    for (auto& e : m_engines)
        if (e->m_nEventID == nEventId)
            return e.get();
    auto e = std::make_unique<CHMIScriptEngine>(CHMIScriptEngine::ProjectUsesVBScript(Project()));
    e->AddObject("app", m_app, TRUE);
    e->AddObject("xform", m_xform, TRUE);
    e->AddObject("xmain", m_xmain, TRUE);
    for (auto& h : m_hosts)
        e->AddObject(h.strName, h.pObject, TRUE);
    // A script that loops must not freeze the player, nor one that hoards memory fill it: every
    // run has the station's time limit and memory bound
    e->Object().SetTimeout(LONG(std::clamp<long long>(playersettings::Number("script/time_limit_ms"), 0, INT_MAX)));
    e->Object().SetMemoryLimitMB(LONG(std::clamp<long long>(playersettings::Number("script/memory_limit_mb"), 0, 1 << 20)));
    e->m_nEventID = nEventId;
    m_engines.push_back(std::move(e));
    return m_engines.back().get();
}

CHMIScriptEngine::EventResult CViewScripts::RunShapeScript(int nEventId, const CString& strKey,
                                                           CQZDrawShape* pShape, const CString& strScript)
{
    CString body = strScript;
    body.Trim();
    if (body.IsEmpty())
        return CHMIScriptEngine::EventEmpty;
    // The model is the view's current one, also after the page was prepared again
    BindScriptObjects();
    CHMIScriptEngine* engine = GetScriptEngine(nEventId);
    CQuillmarkApp* app = GetQuillmarkApp();
    const CString global = app ? app->m_strSystemScript : CString();
    const LONG handle = pShape ? App().ShapeHandle(pShape) : 0;
    CString error;
    const std::string name = ScriptName(nEventId, strKey);
    const auto began = std::chrono::steady_clock::now();
    CHMIScriptEngine::EventResult result;
    {
        // the time-out and a shutdown's stop name the script
        const RunName named(name);
        result = engine->RunEventScript(body, global, strKey, handle, error);
    }
    // The engine may be gone now (the script added or deleted a variable): only locals below
    if (result != CHMIScriptEngine::EventRan && result != CHMIScriptEngine::EventEmpty &&
        result != CHMIScriptEngine::EventNoProcedure) {
        m_strLastError = error;
        // A script that a shutdown stopped is no fault to put before the operator
        if (ShutdownUnderway())
            qInfo("%s", error.GetString());
        else if (app)
            app->MessageBox(error, MB_OK | MB_ICONINFORMATION);
    }
    ReportSlowTimer(nEventId, name, std::chrono::steady_clock::now() - began);
    return result;
}

std::string CViewScripts::ScriptName(int nEventId, const CString& strKey) const
{
    const std::string screen =
        QFileInfo(ToQString(m_pView->GetDocument() ? m_pView->GetDocument()->GetPathName() : CString())).fileName().toStdString();
    const std::string on = screen.empty() ? std::string() : " of " + screen;
    const std::string key = strKey.GetString();
    auto shapeEvent = [&](const char* what) {
        return std::string("the ") + what + " script of shape '" + key + "'" + (screen.empty() ? "" : " on " + screen);
    };
    switch (nEventId) {
    case QM_EVENT_START_SCRIPT: return "the start-up script";
    case QM_EVENT_PAGE_OPEN: return "the page open script" + on;
    case QM_EVENT_PAGE_CLOSE: return "the page close script" + on;
    case QM_EVENT_EXIT_SCRIPT: return "the exit script";
    case QM_EVENT_PAGE_TIMER1: return "the page timer 1 script" + on;
    case QM_EVENT_PAGE_TIMER2: return "the page timer 2 script" + on;
    case QM_EVENT_GLOBAL_TIMER: return "the global timer script";
    case QM_EVENT_PENDING_GLOBAL: return "a global script" + on;
    case QM_EVENT_SHAPE_DBLCLICK: return shapeEvent("double-click");
    case QM_EVENT_SHAPE_RBUTTON: return shapeEvent("right-button");
    case QM_EVENT_SHAPE_MOUSEMOVE: return shapeEvent("mouse-move");
    case QM_EVENT_SHAPE_BUTTON: return shapeEvent("button");
    case QM_EVENT_SHAPE_MOUSEDOWN: return shapeEvent("mouse-down");
    case QM_EVENT_SHAPE_CLICK: return shapeEvent("click");
    case QM_EVENT_ACTION_SCRIPT: return shapeEvent("action");
    default: return "the script of event " + std::to_string(nEventId) + on;
    }
}

void CViewScripts::ReportSlowTimer(int nEventId, const std::string& name, std::chrono::steady_clock::duration took)
{
    // The period of the timer that ran it, as the view set it (10 ms at the least)
    int period = 0;
    CExtDataModel* model = m_pView->GetModel();
    if (nEventId == QM_EVENT_PAGE_TIMER1 || nEventId == QM_EVENT_PAGE_TIMER2) {
        period = 1000;
        if (model)
            model->GetPropIntValue(period, nEventId == QM_EVENT_PAGE_TIMER1 ? screen_props::PID_PAGE_TIMER1_PERIOD
                                                                            : screen_props::PID_PAGE_TIMER2_PERIOD);
    } else if (nEventId == QM_EVENT_GLOBAL_TIMER) {
        CWorkSpaceObj* ws = Project();
        period = ws ? ws->m_nTimerRefresh : 0;
    } else {
        return;
    }
    period = std::max(period, 10);
    const long long ms = std::chrono::duration_cast<std::chrono::milliseconds>(took).count();
    // Most of its period: the screens and the polling get the rest; once a script, as it is
    // the same every time
    if (ms * 2 <= period || !m_slowReported.insert(nEventId).second)
        return;
    qWarning("%s took %lld ms of its %d ms period: while it runs the screens are not drawn and the devices are "
             "not polled (said once)",
             name.c_str(), ms, period);
}

// ---- CScriptViewLink

CQZDataModel* CViewScripts::GetModel() { return m_pView->GetModel(); }

CQZPCanvasCore* CViewScripts::GetCanvas() { return &m_pView->GetCanvas(); }

BOOL CViewScripts::IsShapeOnScreen(const CQZDrawShape* shape)
{
    CExtDataModel* model = m_pView->GetModel();
    if (!model || !shape)
        return FALSE;
    const CQZDrawShapeSet& set = model->GetRuntimeShapes();
    if (std::find(set.begin(), set.end(), shape) != set.end())
        return TRUE;
    // Before the page was prepared (or for a shape without a key) the model itself decides,
    // by address only: the pointer may name a shape that is gone
    auto same = [shape](CQZDrawShape* s) { return s == shape; };
    if (QZFindShapeDeep(model->GetShapes(), same))
        return TRUE;
    CQZBackShape* back = model->GetBackDrawComp();
    return back && QZFindShapeDeep(back->GetChildren(), same);
}

CQZDrawShape* CViewScripts::FindRuntimeShape(const CString& key)
{
    CExtDataModel* model = m_pView->GetModel();
    return model ? model->FindRuntimeShape(key) : nullptr;
}

CQZDrawShape* CViewScripts::FindShapeByID(UINT id)
{
    CExtDataModel* model = m_pView->GetModel();
    return model ? model->FindShapeByID(id) : nullptr;
}

void CViewScripts::CloseScriptEngines() { m_engines.clear(); }

void CViewScripts::BuildScriptObjects()
{
    UnbindShapeHosts();
    // One name, one object: the first variable or shape that takes a name keeps it
    std::vector<CString> names;
    auto taken = [&names](const CString& name) {
        return std::find(names.begin(), names.end(), name) != names.end();
    };
    if (CWorkSpaceObj* ws = Project()) {
        for (CParamObj* p : ws->GetParamList()) {
            if (!p || !p->AsScriptObj)
                continue;
            CString name = p->strName;
            name.Trim();
            // Names compare exactly; a variable without a name gets no object
            if (name.IsEmpty() || taken(name))
                continue;
            names.push_back(name);
            automation::DispatchPtr h = automation::MakeDispatch<CHMIVarHost>();
            auto* vh = static_cast<CHMIVarHost*>(h.get());
            vh->SetTag(p);
            vh->m_strScriptName = p->strName;
            m_hosts.push_back({p->strName, h});
        }
    }
    CExtDataModel* model = m_pView->GetModel();
    if (!model)
        return;
    for (CQZDrawShape* shape : model->GetShapes()) {
        if (!shape)
            continue;
        CString key = shape->GetKeyId1();
        key.Trim();
        key.MakeLower();
        const bool composite = dynamic_cast<CQZCompositeShape*>(shape) != nullptr;
        // A composite takes its name whatever its key, the empty one too
        if (!composite && key.IsEmpty())
            continue;
        if (taken(key))
            continue;
        automation::DispatchPtr host = composite ? CreateHostOfClass("CHMIShapeCompHost", shape, key, this)
                                                 : CreateShapeHost(shape, key, this);
        if (host)
            m_hosts.push_back({key, host});
        // The name is spent also when no host class serves the shape
        names.push_back(key);
    }
}

void CViewScripts::OnScreenReplaced()
{
    // Steps of the screen that was there cannot be undone into the new one
    m_pView->GetCanvas().ClearUndoRedo();
    m_pView->PrepareRuntimeShapes();
    m_pView->CreateWindowsAndLinkPaths();
    m_pView->GetCanvas().QZPInvalidate();
}

BOOL CViewScripts::ExportSvg(const CString& path)
{
    CExtDataModel* model = m_pView->GetModel();
    return model && model->ExportSvg(path);
}

CString CViewScripts::GetWindowFile()
{
    CQuillmarkDoc* doc = m_pView->GetDocument();
    return doc ? doc->GetPathName() : CString();
}

void CViewScripts::RefreshFromData() { m_pView->RefreshFromData(); }

void CViewScripts::UpdateVisibleShapes(const std::vector<CQZDrawShape*>& shapes)
{
    m_pView->UpdateVisibleShapes(shapes);
}

BOOL CViewScripts::IsLockUpdate() { return m_pView->GetCanvas().IsLockUpdate(); }
void CViewScripts::LockUpdate(BOOL lock) { m_pView->GetCanvas().LockUpdate(lock); }
void CViewScripts::PrintPage() { m_pView->PrintPage(); }
void CViewScripts::PrintPreview() { m_pView->OnFilePrintPreview(); }

void CViewScripts::ShowPopupScreen(const CString& path, const CString& title, int cx, int cy)
{
    m_pView->ShowPopupScreen(path, title, CSize(cx, cy));
}

void CViewScripts::CloseParentDialog() { m_pView->CloseParentDialog(); }

// ---- CScriptAppLink

BOOL CViewScripts::FindShapeOnOpenScreens(const CQZDrawShape* shape, CString& accessList)
{
    BOOL found = IsShapeOnScreen(shape);
    CQuillmarkApp* app = GetQuillmarkApp();
    if (auto* frames = app ? dynamic_cast<CFrameScreenHost*>(&app->GetScreenHost()) : nullptr) {
        for (CQuillmarkDoc* doc : frames->GetDocuments()) {
            if (found)
                break;
            CQuillmarkView* view = doc ? doc->GetRuntimeView() : nullptr;
            if (!view || view == m_pView)
                continue;
            CExtDataModel* model = view->GetModel();
            if (!model)
                continue;
            const CQZDrawShapeSet& set = model->GetRuntimeShapes();
            found = std::find(set.begin(), set.end(), shape) != set.end();
        }
    }
    if (!found)
        return FALSE;
    accessList.Empty();
    shape->GetPropStringValue(accessList, screen_props::PID_ACCESS_AREAS);
    return TRUE;
}

void InstallViewScripts()
{
    SetScreenScriptRunner([](const CScreenScriptRun& run) {
        // While a shutdown signal is being taken, no script starts
        if (!run.pView || RunsRefused())
            return;
        CViewScripts::Of(run.pView);
        // Held for the run: a script that makes the page prepare itself again drops the
        // view's script side while it still runs on it
        const std::shared_ptr<void> keep = run.pView->m_pScriptSide;
        static_cast<CViewScripts*>(keep.get())->RunShapeScript(run.nEventId, run.strKey, run.pShape, run.strScript);
    });
}
