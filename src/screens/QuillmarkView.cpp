// The run-time view: construction, page lifecycle, refresh, timers, blink, visibility,
// disabling, motion and printing.
#include "screens/QuillmarkView.h"

#include "platform/base/CNumber.h"
#include "app/Quillmark.h"
#include "korvane/QZCompositeShape.h"
#include "korvane/QZDrawHelper.h"
#include "korvane/QZGlobal.h"
#include "korvane/QZLabelShape.h"
#include "korvane/QZWndControlShape.h"
#include "platform/gdiplus/CDC.h"
#include "platform/sys/Paths.h"
#include "platform/sys/PlayerSettings.h"
#include "platform/win/FileDialog.h"
#include "platform/win/PrintDialog.h"
#include "screens/ExtDataModel.h"
#include "screens/Frames.h"
#include "screens/ModelServices.h"
#include "screens/MotionShapes.h"
#include "screens/PropIds.h"
#include "screens/QuillmarkDoc.h"
#include "screens/ShapeBinding.h"

#include <QImage>
#include <QPainter>
#include <QWidget>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>

using namespace screen_props;

IMPLEMENT_DYNCREATE(CQuillmarkView, CView)

namespace {

// Shared by all views. While no runner is installed, RunShapeScript runs nothing.
CScreenScriptRunner g_runner;

bool IsComposite(CQZDrawShape* s) { return dynamic_cast<CQZCompositeShape*>(s) != nullptr; }
bool IsTextShape(CQZDrawShape* s) { return dynamic_cast<CQZPSimpleLabelShape*>(s) != nullptr; }

// The look a blinking shape had before its first lit phase: a text shape blinks its font
// colour, any other its line colour.
void RestoreBlinkLook(CQZDrawShape* s)
{
    // BlinkTick fills the saved fields in phase 0. This test must match the one used there,
    // because m_crBlinkSavedLine holds a font colour for a text shape and a line colour for any
    // other.
    if (IsTextShape(s))
        s->SetFontColor(s->m_crBlinkSavedLine);
    else
        s->SetLineColor(s->m_crBlinkSavedLine);
    s->SetBkColor(s->m_crBlinkSavedBack);
    s->SetPatternColor(s->m_crBlinkSavedPattern);
    s->SetLineWidth(s->m_nBlinkSavedLineWidth);
}

// The anchor point of a rotation centre on a rectangle: 0 top-left, clockwise to 7 left
// centre; 8 and anything else the centre.
POINT AnchorPoint(const QZPRect& r, int code)
{
    // The halves are whole numbers: edges at 10 and 21 give a centre of 15.
    const LONG cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
    switch (code) {
    case 0: return {r.left, r.top};
    case 1: return {cx, r.top};
    case 2: return {r.right, r.top};
    case 3: return {r.right, cy};
    case 4: return {r.right, r.bottom};
    case 5: return {cx, r.bottom};
    case 6: return {r.left, r.bottom};
    case 7: return {r.left, cy};
    default: return {cx, cy};
    }
}

// A missing model and a property without text both give an empty string, so callers need only test
// IsEmpty.
CString PageString(CExtDataModel* m, int id)
{
    CString s;
    if (m)
        m->GetPropStringValue(s, id);
    return s;
}

int PageInt(CExtDataModel* m, int id, int preset)
{
    // The preset goes in as the starting value and stands when there is no model to ask.
    int n = preset;
    if (m)
        m->GetPropIntValue(n, id);
    return n;
}

void RunPageAssignments(const CString& list)
{
    if (list.IsEmpty())
        return;
    ScreenModelServices().RunAssignmentScript(list);
}

} // namespace

void SetScreenScriptRunner(CScreenScriptRunner fn) { g_runner = std::move(fn); }

// ---------------------------------------------------------------------------------------------
// Canvas hooks

int CRuntimeCanvas::UpdateObserver(CObject* pSender, LONG lCode, CObject* pHint)
{
    return m_pView->OnUpdateObserver(pSender, lCode, pHint);
}

// The point is dropped, because the view works out the area from the shapes' own rectangles.
void CRuntimeCanvas::UpdateVisibleShapes(const CQZCompList& list, const CPoint&) { m_pView->UpdateVisibleShapes(list); }

void CRuntimeCanvas::DoCurrentValueChange(CQZDrawShape* pShape, const double& dValue)
{
    m_pView->DoCurrentValueChange(pShape, dValue);
}

BOOL CRuntimeCanvas::DoBlinkShape(CQZCompList& list, CQZDrawShape* pShape, const CString& strExpr)
{
    return m_pView->DoBlinkShape(list, pShape, strExpr);
}

BOOL CRuntimeCanvas::DoVisibleShape(CQZDrawShape* pShape, const CString& strExpr)
{
    return m_pView->DoVisibleShape(pShape, strExpr);
}

BOOL CRuntimeCanvas::DoDisableShape(CQZDrawShape* pShape, const CString& strExpr)
{
    return m_pView->DoDisableShape(pShape, strExpr);
}

// ---------------------------------------------------------------------------------------------
// Construction and lifecycle

CQuillmarkView::CQuillmarkView() : m_canvas(this) {}

CQuillmarkView::~CQuillmarkView()
{
    // OnDestroy clears this flag when it detaches. The test here covers a view deleted without
    // that step: the canvas is a member of the view, so an observer entry left behind would point
    // at freed memory.
    if (m_bObserving)
        if (CQuillmarkApp* app = GetQuillmarkApp())
            app->DetachObserver(&m_canvas);
    m_listChart.clear();
    m_listBlinkA.clear();
    m_listBlinkB.clear();
    m_listBlinkC.clear();
}

CQuillmarkDoc* CQuillmarkView::GetDocument() const { return dynamic_cast<CQuillmarkDoc*>(m_pDocument); }

CExtDataModel* CQuillmarkView::GetModel() const { return dynamic_cast<CExtDataModel*>(m_canvas.GetCurrentModel()); }

LRESULT CQuillmarkView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // RunShapeScript raises the same counter, so a value above zero means that a message or a
    // script of this view is still on the call stack. The view must outlive the call, since the
    // counter is lowered afterwards.
    ++m_nEventDepth;
    const LRESULT r = CView::WindowProc(message, wParam, lParam);
    --m_nEventDepth;
    return r;
}

CWorkSpaceObj* CQuillmarkView::WorkSpace() const
{
    CQuillmarkApp* app = GetQuillmarkApp();
    return app ? app->m_pWorkSpace : nullptr;
}

void CQuillmarkView::OnInitialUpdate()
{
    CQuillmarkDoc* doc = GetDocument();
    // This must come before the first GetModel, which reads the model back from the canvas and not
    // from the document.
    if (doc)
        m_canvas.SetCurrentModel(doc->GetModel());
    CView::OnInitialUpdate();
    m_canvas.SetCanvasWnd(this);
    InstallInvalidateSink();
    // Locked while windows are created and styles change. The page's scripts and timers do not
    // start here but in OpenPage, which OnDraw calls.
    m_canvas.LockUpdate(TRUE);
    CExtDataModel* model = GetModel();
    // Paths inside a composite are linked now; the others find their shape by key when they
    // first move, since the key map is filled only when the page opens.
    CreateWindowsAndLinkPaths();
    EnterRunMode();
    if (model) {
        model->SetPageBkColor(model->GetBkColor());
        // The document's title is the page's caption, else the screen's name
        CString caption;
        model->GetPropStringValue(caption, PID_PAGE_CAPTION);
        if (caption.IsEmpty() && doc)
            caption = doc->GetScreenName();
        if (doc)
            doc->SetTitle(caption);
    }
    // Observing starts once the model and the canvas are connected, so a data notification does
    // not meet a half-prepared view.
    StartObserving();
    m_canvas.LockUpdate(FALSE);
    if (CWorkSpaceObj* ws = WorkSpace(); ws && ws->m_bWithFullScreen) {
        ModifyStyle(WS_CAPTION | WS_THICKFRAME | WS_BORDER, 0);
        ModifyStyleEx(WS_EX_WINDOWEDGE, 0);
        // SWP_FRAMECHANGED goes with the last style change, so the window's frame is worked out
        // again after all the border styles are gone.
        ModifyStyleEx(WS_EX_CLIENTEDGE, 0, SWP_FRAMECHANGED);
    }
}

void CQuillmarkView::InstallInvalidateSink()
{
    // The lambda captures this view, which is why OnDestroy takes the sink away again.
    m_canvas.SetInvalidateSink([this](const QZPRect& rc) {
        if (!GetWidget())
            return;
        // A shape that motion moved far past its scale lies far out: the zoomed edge is
        // worked out wide and held to what a window rectangle can say
        POINT pts[2] = {{rc.left, rc.top}, {rc.right, rc.bottom}};
        m_canvas.QZLPtoDP(pts, 2);
        // Pads by one pixel at the left and top and by two at the right and bottom, so a single
        // point at 100 invalidates 99 to 102. The sum is made in long long, because adding the pad
        // to a coordinate near the limit would overflow.
        auto edge = [](LONG v, int pad) { return LONG(std::clamp<long long>(0LL + v + pad, INT_MIN, INT_MAX)); };
        RECT r{edge(pts[0].x, -1), edge(pts[0].y, -1), edge(pts[1].x, 2), edge(pts[1].y, 2)};
        InvalidateRect(&r, FALSE);
    });
}

void CQuillmarkView::StartObserving()
{
    // The flag is set only after a real attach, so it tells OnDestroy and the destructor whether a
    // detach is due. It also keeps a second call from attaching the canvas twice.
    if (m_bObserving)
        return;
    if (CQuillmarkApp* app = GetQuillmarkApp()) {
        app->AttachObserver(&m_canvas);
        m_bObserving = TRUE;
    }
}

void CQuillmarkView::CreateWindowsAndLinkPaths()
{
    CExtDataModel* model = GetModel();
    if (!model)
        return;
    for (CQZDrawShape* s : model->GetShapes())
        m_canvas.OnShapeAdded(s);
    QZForEachShapeDeep(model->GetShapes(), [model](CQZDrawShape* s) {
        auto* path = dynamic_cast<CQZPMovePathShape*>(s);
        if (!path)
            return;
        CString key;
        path->GetPropStringValue(key, PID_MOTION_TARGET_KEY);
        key.Trim();
        if (key.IsEmpty())
            return;
        CQZDrawShape* target = nullptr;
        // A path inside a composite asks its parent for the key, any other path asks the model. If
        // nothing is found the pointer stays unset, and DoCurrentValueChange searches again at
        // each value change.
        if (auto* parent = dynamic_cast<CQZCompositeShape*>(path->GetParentComp()))
            target = parent->FindShapeWithKey1(key);
        else
            target = model->FindRuntimeShape(key);
        if (target)
            path->SetMovingShape(target);
    });
}

void CQuillmarkView::EnterRunMode()
{
    CExtDataModel* model = GetModel();
    if (model)
        model->SetDesignMode(FALSE);
    // Connection ports are a designer's aid; a running page does not show them
    gfxData.m_bWithPort = FALSE;
    ModifyStyle(WS_BORDER, 0);
    ModifyStyleEx(WS_EX_CLIENTEDGE | WS_EX_WINDOWEDGE | WS_EX_CONTEXTHELP | WS_EX_STATICEDGE | WS_EX_APPWINDOW, 0);
    if (auto* frame = dynamic_cast<CChildFrame*>(GetParentFrame())) {
        frame->m_pModel = model;
        frame->ApplyPageStyle();
    }
    CQuillmarkApp* app = GetQuillmarkApp();
    if (model && app && app->m_bScaleResolution) {
        // The page fills the client area: the canvas zooms by the smaller of the two factors
        // The view is laid out into its frame later; the frame's client area is its size
        CRect rc;
        // The frame is preferred because the view may still have no useful size of its own at this
        // point.
        if (CFrameWnd* frame = GetParentFrame())
            frame->GetClientRect(&rc);
        else
            GetClientRect(&rc);
        const QZPRect page = model->GetPagePosition();
        // An empty page would divide by zero, and an empty client area would give a zoom of 0; in
        // both cases the zoom stays as it was.
        if (page.Width() > 0 && page.Height() > 0 && rc.Width() > 0 && rc.Height() > 0) {
            // A page of 800 by 600 in a client area of 1200 by 750 gives 150 and 125, so the zoom
            // is 125 and the whole page fits. The fraction is cut off, which keeps the page from
            // growing past the edge.
            const double zx = 100.0 * rc.Width() / page.Width(), zy = 100.0 * rc.Height() / page.Height();
            m_canvas.SetZoomScale(int(std::min(zx, zy)));
        }
    }
}

void CQuillmarkView::DrawCanvas(CDC* pDC)
{
    if (!pDC)
        return;
    // A zoomed or scrolled page: the device context maps the page's units
    const int saved = pDC->SaveDC();
    m_canvas.PrepareDC(pDC);
    m_canvas.Draw(pDC);
    // Restoring the saved state keeps the mapping set by PrepareDC from leaking into the caller's
    // context.
    pDC->RestoreDC(saved);
}

void CQuillmarkView::OnDraw(CDC* pDC)
{
    DrawCanvas(pDC);
    // The first draw after the flag is set opens the page. The flag is cleared before OpenPage, so
    // a draw caused by the opening itself does not open the page again.
    if (m_bPageOpenPending) {
        m_bPageOpenPending = FALSE;
        OpenPage();
    }
}

QImage CQuillmarkView::RenderPage()
{
    CExtDataModel* model = GetModel();
    const QZPRect page = model ? model->GetPagePosition() : QZPRect(0, 0, 1, 1);
    const int zoom = m_canvas.GetZoomPercent();
    // An 800 by 600 page at zoom 125 gives an image of 1000 by 750. The lower limit of 1 keeps the
    // image valid for an empty page or a very small zoom.
    QImage image(std::max(1, int(page.Width() * zoom / 100)), std::max(1, int(page.Height() * zoom / 100)),
                 QImage::Format_ARGB32);
    image.fill(Qt::white);
    {
        CDC dc(&image);
        // This draw may open the page through OnDraw. The block ends the device context before the
        // image is filled and painted anew.
        OnDraw(&dc);
    }
    if (m_canvas.TakeInvalidRect().IsRectEmpty() == FALSE) {
        // Opening the page may have changed shapes: draw the settled page
        image.fill(Qt::white);
        CDC dc(&image);
        OnDraw(&dc);
    }
    RenderShapeWindows(image);
    return image;
}

void CQuillmarkView::RenderShapeWindows(QImage& image)
{
    QWidget* canvas = GetWidget();
    CExtDataModel* model = GetModel();
    if (!canvas || !model)
        return;
    // The windows lie over the drawn page in the stacking order of the canvas's children,
    // each where the canvas placed it (already zoomed and scrolled, as the page was drawn)
    std::vector<QWidget*> shown;
    QZForEachShapeDeep(model->GetShapes(), [&](CQZDrawShape* s) {
        auto* ws = dynamic_cast<CQZWndControlShape*>(s);
        CWnd* wnd = ws ? ws->GetWnd() : nullptr;
        QWidget* w = wnd ? wnd->GetWidget() : nullptr;
        // Takes only child windows that lie inside the canvas. isVisibleTo asks whether the widget
        // would show if the canvas did, so the page can be rendered while the canvas itself is
        // hidden.
        if (w && !w->isWindow() && canvas->isAncestorOf(w) && w->isVisibleTo(canvas) && s->IsVisible())
            shown.push_back(w);
    });
    const QObjectList& order = canvas->children();
    // Climbs to the direct child of the canvas that holds the widget and takes its place in the
    // child list, where Qt keeps the topmost widget last. The climb ends because only descendants
    // of the canvas were collected.
    auto depth = [&order, canvas](QWidget* w) {
        while (w->parentWidget() != canvas)
            w = w->parentWidget();
        return order.indexOf(w);
    };
    // Lower windows come first, so later ones paint over them. The stable sort keeps the shape
    // order for widgets that share one direct child of the canvas.
    std::stable_sort(shown.begin(), shown.end(), [&](QWidget* a, QWidget* b) { return depth(a) < depth(b); });
    QPainter painter(&image);
    for (QWidget* w : shown)
        w->render(&painter, w->mapTo(canvas, QPoint(0, 0)), QRegion(),
                  QWidget::DrawWindowBackground | QWidget::DrawChildren);
}

void CQuillmarkView::PrepareRuntime()
{
    CExtDataModel* model = GetModel();
    if (!model)
        return;
    // A page prepared again starts with fresh engines and script objects of the current
    // variables, made on its next script
    m_pScriptSide.reset();
    PrepareRuntimeShapes();
}

void CQuillmarkView::PrepareRuntimeShapes()
{
    CExtDataModel* model = GetModel();
    if (!model)
        return;
    // The runtime set and key map (the script objects of the shapes come later)
    model->ClearRuntimeShapes();
    model->BuildRuntimeShapeSet();
    // Copied by value, because the next line empties the model's own set before the shapes are
    // added back one at a time.
    const CQZDrawShapeSet set = model->GetRuntimeShapes();
    model->ClearRuntimeShapes();
    for (CQZDrawShape* s : set) {
        model->AddRuntimeShape(s);
        // The focus check of a page asks this list which windows belong to the page
        if (dynamic_cast<CQZWndControlShape*>(s))
            model->GetWndShapes().push_back(s);
    }
    model->SetPageBkColor(model->GetBkColor());
    // A second loop is needed: InitShapeRuntime looks up a rotation centre by key, and the shape
    // it names may have been added after the one that refers to it.
    for (CQZDrawShape* s : model->GetRuntimeShapes()) {
        if (IsComposite(s)) {
            InitShapeRuntime(s);
            InitCompositeChildren(s);
        } else {
            InitShapeRuntime(s);
        }
    }
}

void CQuillmarkView::AdoptRuntimeShapes(const CQZCompList& shapes)
{
    CExtDataModel* model = GetModel();
    if (!model)
        return;
    QZForEachShapeDeep(shapes, [this, model](CQZDrawShape* s) {
        // Shapes without a key, with a key the model already knows, or closed to the current user
        // stay out. The key test keeps a known shape from entering the runtime set and the window
        // list a second time.
        if (s->GetKeyId1().IsEmpty() || model->FindRuntimeShape(s->GetKeyId1()) ||
            !ScreenModelServices().CheckShapeAccess(s))
            return;
        model->AddRuntimeShape(s);
        if (dynamic_cast<CQZWndControlShape*>(s))
            model->GetWndShapes().push_back(s);
        InitShapeRuntime(s);
    });
}

CSize CRuntimeCanvas::GetClientSize() const
{
    CRect rc;
    if (m_pView->GetSafeHwnd())
        m_pView->GetClientRect(&rc);
    // Before the window exists or has been laid out the rectangle is empty, and the base class's
    // size is used.
    return rc.Width() > 0 && rc.Height() > 0 ? CSize(rc.Width(), rc.Height()) : CQZScriptView::GetClientSize();
}

void CRuntimeCanvas::OnShapesRestored(const CQZCompList& shapes) { m_pView->AdoptRuntimeShapes(shapes); }

void CRuntimeCanvas::DoExportFile()
{
    CExtDataModel* model = m_pView->GetModel();
    if (!model)
        return;
    const CString own = model->GetPathName();
    // A screen without a path is offered as Screen.svg; otherwise the name follows the screen
    // file, and the dialog starts in that file's folder.
    const CString name = (own.IsEmpty() ? CString("Screen") : PathFileBaseName(own)) + ".svg";
    CFileDialog dlg(FALSE, "svg", name, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                    "SVG -- Scalable Vector Graphics|*.svg||", m_pView);
    dlg.m_strTitle = "Export";
    if (!own.IsEmpty())
        dlg.m_strInitialDir = PathFileFolder(own);
    if (dlg.DoModal() == IDOK)
        model->ExportSvg(dlg.GetPathName());  // says itself what failed
}

// Sets the current value to zero and stores the shape's visibility and rotation centre in the
// model's shape state. The centre is a point computed here from the present rectangle, so moving
// the reference shape later does not change the stored point.
void CQuillmarkView::InitShapeRuntime(CQZDrawShape* pShape)
{
    if (!pShape)
        return;
    CExtDataModel* model = GetModel();
    pShape->SetCurrentValue(0.0);
    // Reaches only the direct children. InitCompositeChildren goes deeper, but takes just the
    // composites and the shapes that have a key.
    if (auto* comp = dynamic_cast<CQZCompositeShape*>(pShape))
        for (CQZDrawShape* c : comp->GetChildren())
            c->SetCurrentValue(0.0);
    int anchor = 0;
    pShape->GetPropIntValue(anchor, PID_ROTATE_ANCHOR);
    CString refKey;
    pShape->GetPropStringValue(refKey, PID_ROTATE_REF_KEY);
    refKey.Trim();
    refKey.MakeLower();
    if (!model)
        return;
    CExtDataModel::ShapeState& st = model->GetShapeState(pShape);
    st.bVisible = pShape->IsVisible();
    CQZDrawShape* ref = nullptr;
    if (!refKey.IsEmpty()) {
        // A member of a composite looks for the reference shape through its parent, a page-level
        // shape through the model's key map, which must therefore be filled before this call.
        if (auto* parent = dynamic_cast<CQZCompositeShape*>(pShape->GetParentComp()))
            ref = parent->FindShapeWithKey1(refKey);
        else
            ref = model->FindRuntimeShape(refKey);
    }
    // No key, or a key that finds nothing, makes the shape turn about a point of its own
    // rectangle.
    if (!ref)
        ref = pShape;
    // A reference shape from (10, 20) to (110, 60) with anchor 3 gives (110, 40), the middle of
    // its right side.
    st.ptCentre = AnchorPoint(ref->GetSnapRect(), anchor);
    st.bCentreSet = TRUE;
}

void CQuillmarkView::InitCompositeChildren(CQZDrawShape* pComposite)
{
    auto* comp = dynamic_cast<CQZCompositeShape*>(pComposite);
    if (!comp)
        return;
    // Composites at any depth, and the keyed shapes among their children
    QZForEachShapeDeep(comp->GetChildren(), [this](CQZDrawShape* c) {
        CString key = c->GetKeyId1();
        key.Trim();
        if (IsComposite(c) || !key.IsEmpty())
            InitShapeRuntime(c);
    });
}

void CQuillmarkView::StartPageTimers(const CString& strTimer1Assign, const CString& strTimer2Assign)
{
    CExtDataModel* model = GetModel();
    if (!model)
        return;
    // Timer 1 also starts when the page has nothing but screen triggers, because its tick is the
    // one that evaluates them.
    if (!m_strPageTimerScript1.IsEmpty() || !strTimer1Assign.IsEmpty() || !model->GetTriggerList().empty())
        SetTimer(QM_TIMER_PAGE1, UINT(PageInt(model, PID_PAGE_TIMER1_PERIOD, 1000)));
    if (!m_strPageTimerScript2.IsEmpty() || !strTimer2Assign.IsEmpty())
        SetTimer(QM_TIMER_PAGE2, UINT(PageInt(model, PID_PAGE_TIMER2_PERIOD, 1000)));
    if (CWorkSpaceObj* ws = WorkSpace()) {
        if (!ws->m_timerScript.IsEmpty())
            SetTimer(QM_TIMER_GLOBAL, UINT(ws->m_nTimerRefresh));
        // The blink timers start even when no shape blinks yet, since any later refresh may fill
        // the lists. A tick with an empty list returns at once.
        SetTimer(QM_TIMER_BLINK, UINT(ws->m_nBlink));
        SetTimer(QM_TIMER_BLINK_SLOW, UINT(ws->m_nBlinkSlow));
        SetTimer(QM_TIMER_BLINK_QUICK, UINT(ws->m_nBlinkQuick));
    } else {
        SetTimer(QM_TIMER_BLINK, 500);
        SetTimer(QM_TIMER_BLINK_SLOW, 1000);
        SetTimer(QM_TIMER_BLINK_QUICK, 200);
    }
}

void CQuillmarkView::StopPageTimers()
{
    // Stops the ids between these two constants and no others. A new page timer numbered outside
    // the range would keep running after the page is closed.
    for (UINT id = QM_TIMER_PAGE1; id <= QM_TIMER_BLINK_QUICK; ++id)
        KillTimer(id);
}

// Brings the page to life in a fixed order under a canvas lock. The runtime shapes are built first
// and take the variables' values; then the open assignments run, and after them the open script,
// which can rely on what they wrote. The timers start next, so the open work is done before the
// first tick.
void CQuillmarkView::OpenPage()
{
    CExtDataModel* model = GetModel();
    const BOOL wasLocked = m_canvas.LockUpdate(TRUE);
    m_arrPendingInvalidate.clear();
    PrepareRuntime();
    ApplyInitialValues();
    const CString openAssign = PageString(model, PID_PAGE_OPEN_ASSIGN);
    const CString openScript = PageString(model, PID_PAGE_OPEN_SCRIPT);
    const CString t1Assign = PageString(model, PID_PAGE_TIMER1_ASSIGN);
    const CString t2Assign = PageString(model, PID_PAGE_TIMER2_ASSIGN);
    RunPageAssignments(openAssign);
    if (!openScript.IsEmpty())
        RunShapeScript(QM_EVENT_PAGE_OPEN, CString(), nullptr, openScript, FALSE);
    // Kept in members because StartPageTimers tests them to decide on the timers, and each tick
    // runs them again. They must be set before the next call.
    m_strPageTimerScript1 = PageString(model, PID_PAGE_TIMER1_SCRIPT);
    m_strPageTimerScript2 = PageString(model, PID_PAGE_TIMER2_SCRIPT);
    StartPageTimers(t1Assign, t2Assign);
    BindScriptObjects();
    if (CWorkSpaceObj* ws = WorkSpace(); ws && !ws->m_startUpScript.IsEmpty()) {
        // Copied and then emptied before it runs, so a start script that opens another page does
        // not run a second time there.
        const CString script = ws->m_startUpScript;
        // Once per run, on the first page that opens
        ws->m_startUpScript.Empty();
        RunShapeScript(QM_EVENT_START_SCRIPT, CString(), nullptr, script, FALSE);
    }
    m_canvas.LockUpdate(wasLocked);
    // Comes after all the opening scripts, so the first pass shows the values they left. A
    // completed pass also sets m_bRefreshReady, which lets data notifications refresh the page.
    RefreshFromData();
}

void CQuillmarkView::ReactivatePage()
{
    CFrameWnd* frame = GetParentFrame();
    if (!frame)
        return;
    // Read before ShowWindow changes it. A page that was already visible is only brought to the
    // front; its open script and timers are not started again.
    const BOOL wasVisible = frame->IsWindowVisible();
    frame->ShowWindow(SW_SHOW);
    frame->ActivateFrame();
    if (wasVisible)
        return;
    if (CWinApp* app = AfxGetApp(); app && app->m_pMainWnd && app->m_pMainWnd != frame) {
        app->m_pMainWnd->ShowWindow(SW_SHOW);
        if (auto* mf = dynamic_cast<CFrameWnd*>(app->m_pMainWnd))
            mf->ActivateFrame();
    }
    CExtDataModel* model = GetModel();
    if (!model)
        return;
    const CString openScript = PageString(model, PID_PAGE_OPEN_SCRIPT);
    const CString t1Assign = PageString(model, PID_PAGE_TIMER1_ASSIGN);
    const CString t2Assign = PageString(model, PID_PAGE_TIMER2_ASSIGN);
    // A page coming back runs its open script and restarts its timers, but the runtime shapes are
    // not rebuilt, so their values and state carry over from before it was hidden.
    if (!openScript.IsEmpty())
        RunShapeScript(QM_EVENT_PAGE_OPEN, CString(), nullptr, openScript, TRUE);
    m_strPageTimerScript1 = PageString(model, PID_PAGE_TIMER1_SCRIPT);
    m_strPageTimerScript2 = PageString(model, PID_PAGE_TIMER2_SCRIPT);
    StartPageTimers(t1Assign, t2Assign);
    SetFocus();
}

void CQuillmarkView::ClosePage()
{
    CFrameWnd* frame = GetParentFrame();
    // A page that is already hidden returns here, so calling this twice does not run the close
    // work twice.
    if (!frame || !frame->IsWindowVisible())
        return;
    CExtDataModel* model = GetModel();
    RunPageAssignments(PageString(model, PID_PAGE_CLOSE_ASSIGN));
    const CString closeScript = PageString(model, PID_PAGE_CLOSE_SCRIPT);
    if (!closeScript.IsEmpty())
        RunShapeScript(QM_EVENT_PAGE_CLOSE, CString(), nullptr, closeScript, FALSE);
    // The frame is hidden and not destroyed, which is what lets ReactivatePage show the same page
    // again.
    frame->ShowWindow(SW_HIDE);
    StopPageTimers();
}

void CQuillmarkView::OnDestroy()
{
    CExtDataModel* model = GetModel();
    RunPageAssignments(PageString(model, PID_PAGE_CLOSE_ASSIGN));
    const CString closeScript = PageString(model, PID_PAGE_CLOSE_SCRIPT);
    if (!closeScript.IsEmpty())
        RunShapeScript(QM_EVENT_PAGE_CLOSE, CString(), nullptr, closeScript, FALSE);
    if (CWorkSpaceObj* ws = WorkSpace(); ws && !ws->m_exitScript.IsEmpty()) {
        const CString script = ws->m_exitScript;
        // Emptied before the run, so the exit script goes with the first view destroyed and later
        // views find nothing to do.
        ws->m_exitScript.Empty();
        RunShapeScript(QM_EVENT_EXIT_SCRIPT, CString(), nullptr, script, FALSE);
    }
    // Detached after the closing scripts, which still run with the view fully connected. Clearing
    // the flag keeps the destructor from detaching again.
    if (m_bObserving) {
        if (CQuillmarkApp* app = GetQuillmarkApp())
            app->DetachObserver(&m_canvas);
        m_bObserving = FALSE;
    }
    StopPageTimers();
    // The sink holds a pointer to this view, so it is removed before the base class finishes the
    // destruction.
    m_canvas.SetInvalidateSink(nullptr);
    CView::OnDestroy();
}

void CQuillmarkView::RunShapeScript(int nEventId, const CString& strKey, CQZDrawShape* pShape,
                                    const CString& strScript, BOOL bVisibleOnly)
{
    // With bVisibleOnly TRUE a script for a hidden page is dropped, not kept for later. The timers
    // pass TRUE. Opening, closing, start and exit scripts pass FALSE, since they must run whatever
    // the window's state; only ReactivatePage runs the open script with TRUE.
    if (strScript.IsEmpty() || (bVisibleOnly && !IsPageVisible()))
        return;
    CScreenScriptRun run;
    run.pView = this;
    run.nEventId = nEventId;
    run.strKey = strKey;
    run.pShape = pShape;
    run.strScript = strScript;
    if (g_runner) {
        // Marks the view as busy while foreign script code runs, in the same counter that
        // WindowProc uses.
        ++m_nEventDepth;
        g_runner(run);
        --m_nEventDepth;
    }
    else if (playersettings::Flag("trace/scripts"))
        qDebug("script of event %d not run (no script engine)", nEventId);
}

// ---------------------------------------------------------------------------------------------
// Refresh and timers

int CQuillmarkView::OnUpdateObserver(CObject* pSender, LONG lCode, CObject* pHint)
{
    if (lCode == QM_NOTIFY_DATA_CHANGED) {
        // RefreshFromData clears this flag while it works, so a notification raised by the pass
        // itself does not start a nested one. Such a notification is answered with TRUE and
        // dropped, not queued.
        if (m_bRefreshReady)
            RefreshFromData();
        return TRUE;
    }
    return m_canvas.BaseUpdateObserver(pSender, lCode, pHint);
}

BOOL CQuillmarkView::IsPageVisible() const
{
    if (CFrameWnd* frame = GetParentFrame())
        return frame->IsWindowVisible();
    return IsWindowVisible();
}

void CQuillmarkView::HandOverBlinkList(CQZCompList& from, CQZCompList& to, int nPhase)
{
    // The list changes hands only in phase 0, when the shapes wear their own look. In phase 1 they
    // still show the blink colour, and BlinkTick needs the old list to restore them. An empty new
    // list leaves the old one in place, where BlinkTick passes over shapes whose m_bBlinking is
    // FALSE.
    if (from.empty() || nPhase != 0)
        return;
    // A symbol that stays in the list keeps flashing: the list is handed over at every refresh
    for (CQZDrawShape* s : to)
        if (const CBindingKind& k = GetBindingKind(s);
            k.pfnBlinkDropped && std::find(from.begin(), from.end(), s) == from.end())
            k.pfnBlinkDropped(s);
    to = from;
    from.clear();
}

void CQuillmarkView::RefreshFromData()
{
    CExtDataModel* model = GetModel();
    if (!model)
        return;
    CFrameWnd* frame = GetParentFrame();
    // A hidden page would only keep its charts going, and the player has no chart shapes yet
    if (frame && !frame->IsWindowVisible())
        return;
    m_bRefreshReady = FALSE;
    // The caller's lock state is kept, because the pass switches the lock on and off for its own
    // needs and puts it back afterwards.
    const BOOL wasLocked = m_canvas.IsLockUpdate();
    m_canvas.LockUpdate(TRUE);
    CQZCompList changed;
    changed.reserve(10);
    // The model updates all shapes while the canvas is locked and collects the changed ones. The
    // lock is then lifted, since UpdateVisibleShapes does nothing under a lock, and the changes go
    // out as one area.
    model->UpdateShapesFromTags(changed);
    m_canvas.LockUpdate(FALSE);
    if (IsWindowVisible() || !frame)
        UpdateVisibleShapes(changed);
    m_canvas.LockUpdate(wasLocked);
    const CString pending = ScreenModelServices().GetPendingGlobalScript();
    if (!pending.IsEmpty()) {
        // Runs after the shapes have been updated, so the script meets the new values. The slot is
        // emptied afterwards, so the next refresh does not repeat the script.
        RunShapeScript(QM_EVENT_PENDING_GLOBAL, CString(), nullptr, pending, TRUE);
        ScreenModelServices().SetPendingGlobalScript(CString());
    }
    // Each blink speed has its own list, phase and timer, so one speed can take over its new list
    // while another is still in its lit phase.
    HandOverBlinkList(model->m_listBlink, m_listBlinkA, m_nBlinkPhaseA);
    HandOverBlinkList(model->m_listBlinkSlow, m_listBlinkB, m_nBlinkPhaseB);
    HandOverBlinkList(model->m_listBlinkQuick, m_listBlinkC, m_nBlinkPhaseC);
    m_bRefreshReady = TRUE;
}

void CQuillmarkView::OnTimer(UINT_PTR nIDEvent)
{
    const UINT id = UINT(nIDEvent);
    // Each handler checks the id itself, so the calls can stand in any order. The canvas is also
    // given every id, for timers of its own.
    OnPageTimer1(id);
    OnPageTimer2(id);
    OnGlobalTimer(id);
    OnBlinkTimer1(id);
    OnBlinkTimer2(id);
    OnBlinkTimer3(id);
    m_canvas.DoTimerEvent(id);
}

namespace {
void PageTimerTick(CQuillmarkView& v, double& counter, int limitProp, int varId, int assignProp, int eventId,
                   const CString& script, bool triggers)
{
    CExtDataModel* model = v.GetModel();
    counter += 1.0;
    // The counter runs from 1 to the limit and starts again: with a limit of 50 it goes 49, 50, 1.
    // A limit of 0 or less keeps it at 1.
    if (PageInt(model, limitProp, 50) < counter)
        counter = 1.0;
    if (CQuillmarkApp* app = GetQuillmarkApp(); app && app->m_pWorkSpace) {
        if (CParamObj* p = app->m_pWorkSpace->FindParamByID(varId)) {
            // The lock covers only the writing of the variable and is released before assignments
            // and scripts run. The previous value has to be saved before the current one is
            // overwritten.
            std::lock_guard<CHMICriticalSection> lock(app->GetVarLock());
            p->m_value = QZ_VALUE(int(counter));
            p->dPrevValue = p->dCurValue;
            p->dCurValue = counter;
        }
    }
    // The new count is already stored, so this tick's assignments, triggers and script can read
    // it, in that order.
    RunPageAssignments(PageString(model, assignProp));
    // The busy flag keeps a tick that arrives during an evaluation from starting the triggers a
    // second time.
    if (triggers && model && !model->m_bTriggersBusy)
        model->EvaluateScreenTriggers();
    if (!script.IsEmpty())
        v.RunShapeScript(eventId, CString(), nullptr, script, TRUE);
}
} // namespace

void CQuillmarkView::OnPageTimer1(UINT nID)
{
    if (nID == QM_TIMER_PAGE1)
        PageTimerTick(*this, m_dPageCounter1, PID_PAGE_COUNTER1_LIMIT, 30020, PID_PAGE_TIMER1_ASSIGN,
                      QM_EVENT_PAGE_TIMER1, m_strPageTimerScript1, true);
}

void CQuillmarkView::OnPageTimer2(UINT nID)
{
    if (nID == QM_TIMER_PAGE2)
        PageTimerTick(*this, m_dPageCounter2, PID_PAGE_COUNTER2_LIMIT, 30021, PID_PAGE_TIMER2_ASSIGN,
                      QM_EVENT_PAGE_TIMER2, m_strPageTimerScript2, false);
}

void CQuillmarkView::OnGlobalTimer(UINT nID)
{
    if (nID != QM_TIMER_GLOBAL)
        return;
    if (CWorkSpaceObj* ws = WorkSpace(); ws && !ws->m_timerScript.IsEmpty()) {
        CString s = ws->m_timerScript;
        s.Trim();
        // Every open page has this timer, and passing TRUE leaves the script to pages that are
        // visible.
        RunShapeScript(QM_EVENT_GLOBAL_TIMER, CString(), nullptr, s, TRUE);
    }
}

void CQuillmarkView::OnBlinkTimer1(UINT nID)
{
    if (nID == QM_TIMER_BLINK)
        BlinkTick(m_listBlinkA, m_nBlinkPhaseA);
}

void CQuillmarkView::OnBlinkTimer2(UINT nID)
{
    if (nID == QM_TIMER_BLINK_SLOW)
        BlinkTick(m_listBlinkB, m_nBlinkPhaseB);
}

void CQuillmarkView::OnBlinkTimer3(UINT nID)
{
    if (nID == QM_TIMER_BLINK_QUICK)
        BlinkTick(m_listBlinkC, m_nBlinkPhaseC);
}

// Switches every shape of one list between its own look and the blink look, one phase per tick.
// Composites have no saved look; they step their own animation in both phases. DoBlinkShape
// decides who blinks, and the kind's hooks let special shapes follow along.
void CQuillmarkView::BlinkTick(CQZCompList& list, int& nPhase)
{
    if (list.empty())
        return;
    // Unlocked for the tick, because UpdateVisibleShapes returns without effect while the canvas
    // is locked. The earlier state is put back at the end.
    const BOOL wasLocked = m_canvas.LockUpdate(FALSE);
    CQZCompList local;
    local.reserve(10);
    // The step may change the composite's outline, so the area covers the bounds before and after;
    // otherwise parts of the old picture would stay on the screen.
    auto cycleComposite = [this](CQZDrawShape* s) {
        QZPRect before = s->GetBoundRect();
        s->DoCycleAnimate();
        QZPRect after = s->GetBoundRect();
        m_canvas.InvalidateRectExtend(CQZDrawHelper::GetMaxRectExt(before, after));
    };
    // The looks are saved in a loop of their own before any colour changes. In a single loop, a
    // shape listed twice would save the blink colour as its own.
    if (nPhase == 0) {
        for (CQZDrawShape* s : list) {
            if (!s->m_bBlinking || IsComposite(s))
                continue;
            s->m_crBlinkSavedLine = IsTextShape(s) ? s->GetFontColor() : s->GetLineColor();
            s->m_crBlinkSavedBack = s->GetBkColor();
            s->m_crBlinkSavedPattern = s->GetPatternColor();
            s->m_nBlinkSavedLineWidth = s->GetLineWidth();
            local.push_back(s);
        }
        for (CQZDrawShape* s : list) {
            if (!s->m_bBlinking)
                continue;
            if (IsComposite(s)) {
                cycleComposite(s);
                continue;
            }
            // Red stands unless the shape has a blink colour property.
            COLORREF cr = RGB(255, 0, 0);
            s->GetPropColorValue(cr, PID_BLINK_COLOR);
            if (IsTextShape(s))
                s->SetFontColor(cr);
            else
                s->SetLineColor(cr);
            if (const CBindingKind& k = GetBindingKind(s); k.pfnBlinkPhase)
                k.pfnBlinkPhase(s, true);
            s->SetBkColor(cr);
            s->SetPatternColor(cr);
            // A line of width 1 is drawn at width 3 while lit. The saved width, and not a
            // subtraction, brings it back.
            s->SetLineWidth(s->GetLineWidth() + 2);
        }
        if (!local.empty())
            UpdateVisibleShapes(local);
        nPhase = 1;
    } else {
        for (CQZDrawShape* s : list) {
            // A shape that stopped blinking during the lit phase is passed over, because
            // DoBlinkShape has already restored it.
            if (!s->m_bBlinking)
                continue;
            if (IsComposite(s)) {
                cycleComposite(s);
                continue;
            }
            RestoreBlinkLook(s);
            if (const CBindingKind& k = GetBindingKind(s); k.pfnBlinkPhase)
                k.pfnBlinkPhase(s, false);
            local.push_back(s);
        }
        if (!local.empty())
            UpdateVisibleShapes(local);
        // Runs over the whole list, including composites and shapes that no longer blink, after
        // the restored shapes have been handed to UpdateVisibleShapes.
        for (CQZDrawShape* s : list)
            if (const CBindingKind& k = GetBindingKind(s); k.pfnBlinkOffDone)
                k.pfnBlinkOffDone(s);
        nPhase = 0;
    }
    m_canvas.LockUpdate(wasLocked);
}

// The answer is reversed: FALSE means that the expression gave exactly 1. An empty text, a failed
// evaluation and any other number, such as 2, give TRUE.
BOOL CQuillmarkView::EvaluateExpression(CQZDrawShape*, const CString& strText)
{
    double d = 0.0;
    if (strText.IsEmpty() || !ScreenModelServices().EvaluateExpression(strText, d))
        return TRUE;
    return d == 1.0 ? FALSE : TRUE;
}

void CQuillmarkView::ApplyInitialValues()
{
    m_listChart.clear();
    CExtDataModel* model = GetModel();
    CQuillmarkApp* app = GetQuillmarkApp();
    if (!model || !app)
        return;
    for (CQZDrawShape* s : model->GetRuntimeShapes()) {
        CString key = s->GetKeyId3();
        key.Trim();
        // Skipped shapes, and those whose variable is not found, keep the 0.0 that
        // InitShapeRuntime gave them.
        if (key.IsEmpty() || key == kNoVariable)
            continue;
        if (CParamObj* p = app->FindParam(key))
            s->SetCurrentValue(p->GetValueAsDouble());
    }
}

void CQuillmarkView::UpdateVisibleShapes(const CQZCompList& list)
{
    CFrameWnd* frame = GetParentFrame();
    // Under a lock the request is dropped, not remembered, so callers who need the redraw lift the
    // lock first.
    if ((frame && !frame->IsWindowVisible()) || list.empty() || m_canvas.IsLockUpdate())
        return;
    CExtDataModel* model = GetModel();
    const BOOL design = model && model->IsDesignMode();
    QZPRect all;
    bool any = false;
    for (CQZDrawShape* s : list) {
        // Shapes with a window of their own are left to that window and add nothing to the
        // canvas's area.
        if (!s || dynamic_cast<CQZWndControlShape*>(s) || !s->IsShown())
            continue;
        QZPRect rc = design ? s->GetBoundRect() : s->GetSnapRect();
        const int extra = s->CalcExtraBorder();
        rc.InflateRect(extra, extra);
        // The result is one rectangle round all the shapes, so two small shapes in opposite
        // corners redraw everything between them. The first shape sets it directly; joining it
        // with the still empty rectangle could pull in an area no shape covers.
        all = any ? CQZDrawHelper::GetMaxRectExt(all, rc) : rc;
        any = true;
    }
    if (any)
        m_canvas.InvalidateRectExtend(all);
}

// ---------------------------------------------------------------------------------------------
// Blink, visibility and disabling

BOOL CQuillmarkView::DoBlinkShape(CQZCompList& list, CQZDrawShape* pShape, const CString& strExpr)
{
    // TRUE means that the shape was not put on the blink list, FALSE that it was.
    if (strExpr.IsEmpty() || !pShape)
        return TRUE;
    const CBindingKind& kind = GetBindingKind(pShape);
    if (kind.pfnBlinksAnyway && kind.pfnBlinksAnyway(pShape)) {
        // Blinking like any other shape, so that the timers write its colour
        list.push_back(pShape);
        pShape->m_bBlinking = TRUE;
        return FALSE;
    }
    double d = 0.0;
    // A failed evaluation leaves m_bBlinking and the shape's look as they were.
    if (!EvaluateCondition(pShape, strExpr, d))
        return TRUE;
    // The hook gets the raw number, including values other than 1 that do not make the shape
    // blink.
    if (kind.pfnBlinkState)
        kind.pfnBlinkState(pShape, d);
    if (d == 1.0) {
        list.push_back(pShape);
        pShape->m_bBlinking = TRUE;
        return FALSE;
    }
    const BOOL was = pShape->m_bBlinking;
    pShape->m_bBlinking = FALSE;
    // A shape that stops blinking may be in its lit phase, and the timer will pass it over from
    // now on, so its look is restored at once. Composites are left out because no look was saved
    // for them.
    if (was && !IsComposite(pShape)) {
        RestoreBlinkLook(pShape);
        pShape->UpdateControl();
    }
    return TRUE;
}

BOOL CQuillmarkView::DoVisibleShape(CQZDrawShape* pShape, const CString& strExpr)
{
    if (strExpr.IsEmpty())
        return TRUE;
    double d = 0.0;
    // FALSE, meaning hidden, needs both a successful evaluation and exactly 1. An expression that
    // cannot be evaluated therefore leaves the shape visible.
    return EvaluateCondition(pShape, strExpr, d) && d == 1.0 ? FALSE : TRUE;
}

BOOL CQuillmarkView::DoDisableShape(CQZDrawShape* pShape, const CString& strExpr)
{
    if (strExpr.IsEmpty())
        return TRUE;
    double d = 0.0;
    // Follows the visibility rule: only exactly 1 disables, and a failed evaluation leaves the
    // shape enabled.
    return EvaluateCondition(pShape, strExpr, d) && d == 1.0 ? FALSE : TRUE;
}

BOOL CQuillmarkView::EvaluateCondition(CQZDrawShape* pShape, const CString& strExpr, double& d)
{
    // The model answers the refresh pass's questions from the programs it keeps
    if (CExtDataModel* model = GetModel())
        return model->EvaluateShapeExpression(pShape, strExpr, d);
    return ScreenModelServices().EvaluateExpression(strExpr, d);
}

// ---------------------------------------------------------------------------------------------
// Motion

BOOL CQuillmarkView::FindPolylineSegment(const std::vector<POINT>& pts, POINT& p1, POINT& p2, double& dRemain,
                                         double dLength)
{
    // Adds up segment lengths until the wanted length is reached. On (0,0), (30,0), (30,40) a
    // length of 50 passes the first 30 and stops in the second segment with 20 remaining. A length
    // ending exactly on a corner belongs to the earlier segment. Past the end the result is FALSE
    // and the outputs are not written.
    double sum = 0.0;
    for (size_t i = 1; i < pts.size(); ++i) {
        const double seg = CQZDrawHelper::Distance(pts[i - 1], pts[i]);
        if (sum + seg >= dLength) {
            p1 = pts[i - 1];
            p2 = pts[i];
            dRemain = dLength - sum;
            return TRUE;
        }
        sum += seg;
    }
    return FALSE;
}

void CQuillmarkView::PointAlongPolyline(const std::vector<POINT>& pts, double dValue, POINT& ptOut, double dRatio)
{
    POINT p1{0, 0}, p2{0, 0};
    double r = 0.0;
    if (pts.empty())
        return;
    // A length past the end puts the point on the last corner.
    if (!FindPolylineSegment(pts, p1, p2, r, dValue * dRatio)) {
        ptOut = pts.back();
        return;
    }
    const long dx = p2.x - p1.x, dy = p2.y - p1.y;
    if (dx != 0) {
        // From (0,0) to (30,40) with 25 remaining, x is 30 * 25 / 50 = 15, and the step in y is 15
        // * 40 / 30 = 20. Taking y from the rounded x keeps the two together.
        const int x = CQZDrawHelper::RoundValue(p1.x + dx * r / std::sqrt(double(dx) * dx + double(dy) * dy));
        const long step = (long(x) - p1.x) * dy / dx;  // integer division, truncated toward zero
        ptOut.x = x;
        ptOut.y = CQZDrawHelper::RoundValue(double(p1.y + step));
    } else {
        // A vertical segment has no slope to divide by, so the remaining length is added to y
        // directly, or taken from it when the segment runs upwards.
        ptOut.x = p1.x;
        ptOut.y = dy < 0 ? CQZDrawHelper::RoundValue(p1.y - r) : CQZDrawHelper::RoundValue(p1.y + r);
    }
}

void CQuillmarkView::RectAroundPoint(double x, double y, RECT& rc, double w, double h)
{
    // The casts cut toward zero: a width of 25 round x = 100 gives 87 to 112, not 87.5 to 112.5.
    rc.left = LONG(x - w * 0.5);
    rc.top = LONG(y - h * 0.5);
    rc.right = LONG(x + w * 0.5);
    rc.bottom = LONG(y + h * 0.5);
}

double CQuillmarkView::TextToNumber(const CString& s) { return CAtoF(s.GetString()); }

void CQuillmarkView::DoCurrentValueChange(CQZDrawShape* pShape, const double& dValue)
{
    CExtDataModel* model = GetModel();
    // Shapes the current user may not operate, and pages in design mode, move nothing and do not
    // mirror the value.
    if (!pShape || !ScreenModelServices().CheckShapeAccess(pShape) || !model || model->IsDesignMode())
        return;
    const double range = pShape->GetMaxValue() - pShape->GetMinValue();
    // Shared ending of both kinds of motion: the value is passed on under the shape's variable
    // key, and the area is invalidated with the lock lifted for that moment, so a locked canvas
    // still learns of it.
    auto finish = [&](const QZPRect& area) {
        MirrorShapeValue(pShape->GetKeyId3(), dValue);
        const BOOL was = m_canvas.LockUpdate(FALSE);
        m_canvas.InvalidateRectExtend(area);
        m_canvas.LockUpdate(was);
    };
    if (auto* path = dynamic_cast<CQZPMovePathShape*>(pShape)) {
        CQZDrawShape* target = path->GetMovingShape();
        // The target is looked for in three places: the pointer linked at the initial update, then
        // the stored link key, then the key property. A target found by key is not stored in the
        // path.
        if (!target && !path->GetLinkPathShape().IsEmpty())
            target = model->FindRuntimeShape(path->GetLinkPathShape());
        if (!target) {
            CString key;
            path->GetPropStringValue(key, PID_MOTION_TARGET_KEY);
            key.Trim();
            if (!key.IsEmpty())
                target = model->FindRuntimeShape(key);
        }
        // A range of zero would divide by zero below, and an empty path has no last point to fall
        // back on.
        if (!target || range == 0.0 || path->GetPointCount() < 1)
            return;
        const QZPRect snap = target->GetSnapRect();
        std::vector<POINT> pts(path->GetPoints(), path->GetPoints() + path->GetPointCount());
        double len = 0.0;
        for (size_t i = 1; i < pts.size(); ++i)
            len += CQZDrawHelper::Distance(pts[i - 1], pts[i]);
        // Page units per unit of value: a path 200 long over a range of 100 gives 2, so a value of
        // 25 lies 50 units along it. From the full range upwards the last point is used.
        const double ratio = len / range;
        POINT p = pts.back();
        if (dValue < range)
            PointAlongPolyline(pts, dValue, p, ratio);
        RECT nr;
        RectAroundPoint(p.x, p.y, nr, snap.Width(), snap.Height());
        // Taken before the move, because the redraw has to cover the place the shape leaves as
        // well as the one it reaches.
        const QZPRect oldBound = target->GetBoundRect();
        target->MoveCenterTo(POINT{(nr.left + nr.right) / 2, (nr.top + nr.bottom) / 2});
        QZPRect newBound = target->GetBoundRect();
        QZPRect area;
        if (dValue < range) {
            newBound.InflateRect(5, 5);
            area = CQZDrawHelper::GetMaxRectExt(newBound, oldBound);
        } else {
            area = CQZDrawHelper::GetMaxRectExt(oldBound, newBound);
            area.InflateRect(5, 5);
        }
        finish(area);
        return;
    }
    if (auto* scale = dynamic_cast<CQZPScaleRefShape*>(pShape)) {
        const CString key = scale->GetLinkPathShape();
        CQZDrawShape* target = key.IsEmpty() ? nullptr : model->FindRuntimeShape(key);
        if (!target || range == 0.0)
            return;
        const QZPRect T = target->GetSnapRect();
        const QZPRect oldBound = target->GetBoundRect();
        int dir = 0, anchor = 0;
        scale->GetPropIntValue(dir, PID_SCALE_DIRECTION);
        scale->GetPropIntValue(anchor, PID_SCALE_ANCHOR);
        const QZPRect S = scale->GetSnapRect();
        // A value far past the maximum stretches the shape far out; its edges are worked out
        // wide and held where a screen coordinate, zoomed, still fits an int
        static constexpr long long kFar = 1LL << 24;
        // A side of 200 with a value of 25 over a range of 100 gives 50. Results under 5, negative
        // ones included, become 4, so the bar never vanishes or turns over.
        auto extent = [&](LONG side) {
            const long long n = CQZDrawHelper::RoundValue(side * dValue / range);
            return n < 5 ? 4LL : std::min(n, kFar);
        };
        auto at = [](long long v) { return LONG(std::clamp(v, -kFar, kFar)); };
        const long long h = extent(S.Height()), w = extent(S.Width());
        // An unknown direction or anchor leaves the shape alone, and the value is not mirrored
        // either.
        if (dir < 0 || dir > 2 || anchor < 0 || anchor > 2)
            return;
        // Starts from the target's own rectangle, so an axis that is not driven keeps its edges.
        QZPRect N = T;
        const long long cx = (0LL + S.left + S.right) / 2, cy = (0LL + S.top + S.bottom) / 2;
        if (dir == 0 || dir == 2) {
            // With the scale from 100 to 300 and a height of 50, anchor 0 gives 100 to 150, anchor
            // 1 gives 250 to 300 and anchor 2 gives 175 to 225.
            if (anchor == 0) { N.top = S.top; N.bottom = at(S.top + h); }
            else if (anchor == 1) { N.top = at(S.bottom - h); N.bottom = S.bottom; }
            else { N.top = at(cy - h / 2); N.bottom = at(cy + h / 2); }
        }
        // Direction 2 goes through both blocks and stretches both axes with the same anchor rule.
        if (dir == 1 || dir == 2) {
            if (anchor == 0) { N.left = S.left; N.right = at(S.left + w); }
            else if (anchor == 1) { N.left = at(S.right - w); N.right = S.right; }
            else { N.left = at(cx - w / 2); N.right = at(cx + w / 2); }
        }
        target->PositionShape(N);
        // The new bounds are read after PositionShape and joined with the old ones, so a shrinking
        // bar also clears the part it gave up.
        finish(CQZDrawHelper::GetMaxRectExt(oldBound, target->GetBoundRect()));
    }
}

// ---------------------------------------------------------------------------------------------
// Printing

BOOL CQuillmarkView::OnPreparePrinting(CPrintInfo* pInfo)
{
    // Set before the base class prepares the job, since the screen is printed as a single page.
    if (pInfo && pInfo->m_pPD)
        pInfo->SetMaxPage(1);
    return CView::OnPreparePrinting(pInfo);
}

void CQuillmarkView::OnPrint(CDC* pDC, CPrintInfo* pInfo)
{
    CExtDataModel* model = GetModel();
    QPainter* painter = pDC ? pDC->Painter() : nullptr;
    if (!model || !painter)
        return;
    // The page as the screen shows it, fitted into the printable area with its proportions
    // kept. It is drawn at screen resolution and scaled: the shapes size their fonts from the
    // device's resolution, so drawing them straight onto a 600 dpi page through a scaled
    // mapping would enlarge their text twice.
    const QZPRect page = model->GetPagePosition();
    // Without print information, or with an empty drawing area, the device's full size in pixels
    // is used.
    CRect area = pInfo ? pInfo->m_rectDraw : CRect();
    if (area.IsRectEmpty())
        area = CRect(0, 0, pDC->GetDeviceCaps(HORZRES), pDC->GetDeviceCaps(VERTRES));
    if (page.Width() <= 0 || page.Height() <= 0 || area.IsRectEmpty())
        return;
    // A page of 800 by 600 in an area of 4800 by 6600 gives 6 and 11; the smaller one wins, so the
    // picture is 4800 by 3600 at the area's top left.
    const double k = std::min(double(area.Width()) / page.Width(), double(area.Height()) / page.Height());
    QImage image(int(page.Width()), int(page.Height()), QImage::Format_ARGB32);
    image.fill(Qt::white);
    {
        CDC dc(&image);
        // Drawn without PrepareDC, so the zoom and scroll position on the screen do not affect the
        // printed page.
        m_canvas.Draw(&dc);
    }
    painter->save();
    painter->setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter->drawImage(QRectF(area.left, area.top, page.Width() * k, page.Height() * k), image);
    painter->restore();
}
