#include "screens/YJVView.h"

#include "app/Quillmark.h"
#include "korvane/QZCompositeShape.h"
#include "korvane/QZGlobal.h"
#include "korvane/QZWndControlShape.h"
#include "platform/gdiplus/CDC.h"
#include "platform/sys/Paths.h"
#include "screens/ExtDataModel.h"
#include "screens/ModelServices.h"
#include "screens/MotionShapes.h"
#include "screens/PropIds.h"

#include <QtGlobal>

#include <cstdio>
#include <functional>

using namespace screen_props;

IMPLEMENT_DYNCREATE(YJVView, CQuillmarkView)

namespace {

CString PageText(CExtDataModel* m, int id)
{
    CString s;
    if (m)
        m->GetPropStringValue(s, id);
    return s;
}

void RunPageAssignmentList(const CString& list)
{
    if (!list.IsEmpty())
        ScreenModelServices().RunAssignmentScript(list);
}

} // namespace

void YJVView::OnDraw(CDC* pDC)
{
    // The dialog opens the page; a paint only draws it
    DrawCanvas(pDC);
}

void YJVView::OpenPopupPage(const CString& strPath)
{
    CRuntimeCanvas& canvas = GetCanvas();
    // The framework does not run the view's own initial update for a popup: only the base's
    CView::OnInitialUpdate();
    canvas.SetCanvasWnd(this);
    InstallInvalidateSink();
    const BOOL wasLocked = canvas.LockUpdate(TRUE);
    // No document: the script objects are bound to the canvas's model and this view
    BindScriptObjects();

    CQuillmarkApp* app = GetQuillmarkApp();
    CWorkSpaceObj* ws = WorkSpace();
    if (ws && !ws->m_startUpScript.IsEmpty()) {
        // Once per run, on the first page or popup that opens; emptied first, so that a start
        // script that opens another popup does not run there again
        const CString script = ws->m_startUpScript;
        ws->m_startUpScript.Empty();
        RunShapeScript(QM_EVENT_POPUP_START_SCRIPT, CString(), nullptr, script, FALSE);
    }

    CExtDataModel* model = GetModel();
    if (model && app && ws && !app->m_strProjectFile.IsEmpty() && !ws->strMainApp.IsEmpty() &&
        app->FileExists(strPath)) {
        const CString native = FromNativePath(ResolvePathCase(ToNativePath(strPath)));
        // A file that cannot be read leaves the model empty: the popup shows an empty page
        if (!canvas.LoadYjgFromFile(native))
            qWarning("cannot open popup screen %s: %s", strPath.GetString(),
                         model->GetLastError().GetString());
    }

    PrepareRuntime();

    if (model) {
        // The key map is filled by now, so top-level paths find their shapes too
        CreateWindowsAndLinkPaths();
        // Run mode: connection ports are a designer's aid
        gfxData.m_bWithPort = FALSE;
        model->SetDesignMode(FALSE);
        model->SetPageBkColor(model->GetBkColor());
    }

    ApplyInitialValues();

    const CString openAssign = PageText(model, PID_PAGE_OPEN_ASSIGN);
    const CString openScript = PageText(model, PID_PAGE_OPEN_SCRIPT);
    const CString t1Assign = PageText(model, PID_PAGE_TIMER1_ASSIGN);
    const CString t2Assign = PageText(model, PID_PAGE_TIMER2_ASSIGN);
    RunPageAssignmentList(openAssign);
    m_strPageTimerScript1 = PageText(model, PID_PAGE_TIMER1_SCRIPT);
    if (!openScript.IsEmpty())
        RunShapeScript(QM_EVENT_POPUP_PAGE_OPEN, CString(), nullptr, openScript, FALSE);
    m_strPageTimerScript2 = PageText(model, PID_PAGE_TIMER2_SCRIPT);
    StartPageTimers(t1Assign, t2Assign);

    StartObserving();
    canvas.LockUpdate(wasLocked);
    RefreshFromData();
}
