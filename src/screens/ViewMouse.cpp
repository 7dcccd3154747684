// The run-time view's own mouse and focus handling, apart from the click on a shape: the hover
// highlight, the double click, the right button with its three popup menus (the shape's own
// menu, the page's zoom menu, the operator's file menu), the commands of those menus, the
// closing of a page that loses the focus, and the filter that merges invalidations arriving
// while one is under way.
//
// Menu resource 209: popup 1 is the zoom menu (41125, 41127, 41129 and 32801 "Auto Panning"),
// popup 2 the file menu (its commands go to the main window, but for 32806 "Export to Web...",
// which the view whose menu it was carries out itself).
#include "screens/QuillmarkView.h"

#include "platform/base/CNumber.h"
#include "app/Quillmark.h"
#include "devices/core/CHMIAction.h"
#include "devices/core/CHMIChannelManager.h"
#include "korvane/QZCompositeShape.h"
#include "korvane/QZPChartShape.h"
#include "korvane/QZPOstrelBaseShape.h"
#include "korvane/QZTabShape.h"
#include "korvane/QZWndControlShape.h"
#include "lists/reports/ReportDialogs.h"
#include "platform/codepage/CodePage.h"
#include "platform/win/CMenu.h"
#include "platform/win/CWinApp.h"
#include "platform/win/Cursor.h"
#include "platform/win/MessageBox.h"
#include "screens/ExtDataModel.h"
#include "screens/MotionShapes.h"
#include "screens/ProjectVariables.h"
#include "screens/PropIds.h"
#include "screens/ShapeActions.h"
#include "screens/QuillmarkDoc.h"

#include <QToolTip>

#include <cstdlib>

using namespace screen_props;

namespace {

constexpr UINT kMenuResource = 209;
constexpr int kZoomPopup = 1, kFilePopup = 2;
constexpr UINT ID_POPUP_RANGE_FIRST = 31999, ID_POPUP_RANGE_LAST = 32100;
constexpr UINT ID_AUTO_PANNING = 32801, ID_EXPORT_TO_WEB = 32806;
constexpr UINT ID_ZOOM_50 = 41125, ID_ZOOM_100 = 41127, ID_ZOOM_200 = 41129;
constexpr int kHitTolerance = 3;

// Event texts that make a shape answer the mouse, in the order they are tested.
constexpr int kEventTextProps[] = {PID_MOVE_ASSIGN,     PID_MOVE_SCRIPT,      PID_DOWN_ASSIGN,   PID_DOWN_SCRIPT,
                                   PID_CLICK_ASSIGN,    PID_CLICK_SCRIPT,     PID_DBLCLICK_ASSIGN, PID_DBLCLICK_SCRIPT,
                                   PID_BUTTON_ASSIGN,   PID_BUTTON_SCRIPT,    PID_RBUTTON_ASSIGN, PID_RBUTTON_SCRIPT};



} // namespace

// ---------------------------------------------------------------------------------------------
// Canvas hooks

BOOL CRuntimeCanvas::DoLButtonDownHitRunTime(CQZDrawShape* pShape) { return m_pView->DoLButtonDownHitRunTime(pShape); }

BOOL CRuntimeCanvas::DoRButtonUpHitRunTime(CQZDrawShape* pShape) { return m_pView->DoRButtonUpHitRunTime(pShape); }

void CRuntimeCanvas::QZPInvalidateRect(const QZPRect& rc, BOOL bErase, BOOL bNow)
{
    m_pView->QZPInvalidateRect(rc, bErase, bNow);
}

BOOL CQuillmarkView::DoLButtonDownHitRunTime(CQZDrawShape*)
{
    // Embedded OLE objects and controls are what a press activates; this desktop has none, so
    // every press goes on to the shape.
    return FALSE;
}

BOOL CQuillmarkView::DoRButtonUpHitRunTime(CQZDrawShape* pShape) { return GetCanvas().CQZPCanvasCore::DoRButtonUpHitRunTime(pShape); }

void CQuillmarkView::QZPInvalidateRect(const QZPRect& rc, BOOL bErase, BOOL bNow)
{
    if (!m_bInvalidateReady) {
        m_arrPendingInvalidate.push_back(rc);
        return;
    }
    QZPRect all = rc;
    for (const QZPRect& r : m_arrPendingInvalidate)
        all = all.Union(r);
    m_arrPendingInvalidate.clear();
    m_bInvalidateReady = FALSE;
    GetCanvas().CQZPCanvasCore::QZPInvalidateRect(all, bErase, bNow);
    m_bInvalidateReady = TRUE;
}

// ---------------------------------------------------------------------------------------------
// Hover highlight and double click

BOOL CQuillmarkView::IsHotShape(CQZDrawShape* pShape)
{
    if (!pShape || dynamic_cast<CQZPMovePathShape*>(pShape) || dynamic_cast<CQZPScaleRefShape*>(pShape) ||
        pShape->IsKindOf(RUNTIME_CLASS(CQZTabShape)))
        return FALSE;
    if (pShape->GetEventType() > QM_ACTION_NONE)
        return TRUE;
    CString key = pShape->GetKeyId3();
    key.Trim();
    if (!key.IsEmpty() && key != kNoVariable)
        return TRUE;
    for (int id : kEventTextProps) {
        CString text;
        pShape->GetPropStringValue(text, id);
        if (!text.IsEmpty())
            return TRUE;
    }
    return FALSE;
}

void CQuillmarkView::OnMouseMove(UINT nFlags, CPoint point)
{
    CQZPCanvasCore& canvas = GetCanvas();
    CExtDataModel* model = GetModel();
    CPoint lp = point;
    canvas.QZDPtoLP(&lp);
    if (model && !model->IsDesignMode()) {
        CQZDrawShape* shape = model->HitTestVisibleShape(lp);
        canvas.Highlit(IsHotShape(shape) ? shape : nullptr);
        // The mouse-move event goes with the shape found, or with none
        canvas.DoEventMouseMoveOnShape(shape);
    }
    // The library view's part: the pressed shape follows the mouse, the tooltip follows it
    canvas.TrackMouseMove(nFlags, lp);
    if (!m_bToolTipSink) {
        m_bToolTipSink = TRUE;
        const HWND self = m_hWnd;
        canvas.SetToolTipSink([self](const CPoint& pt, const CString& text) {
            CWnd* wnd = CWnd::FromHandle(self);
            QWidget* w = wnd ? wnd->GetWidget() : nullptr;
            if (w && w->isVisible())
                QToolTip::showText(w->mapToGlobal(QPoint(pt.x, pt.y + 16)), ToQString(text), w);
        });
    }
    canvas.RelayToolTip(point);
}

void CQuillmarkView::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    CQZPCanvasCore& canvas = GetCanvas();
    CPoint lp = point;
    canvas.QZDPtoLP(&lp);
    CExtDataModel* model = GetModel();
    CQZDrawShape* shape = model ? model->HitTest(lp, kHitTolerance) : nullptr;
    if (shape && shape->IsKindOf(RUNTIME_CLASS(CQZPChartShape))) {
        // The chart shapes' "History Report": the history rows in a grid, without the shape
        reports::ShowChartSet();
        return;
    }
    canvas.OnLButtonDblClk(nFlags, lp);
}

// ---------------------------------------------------------------------------------------------
// Right button and its menus

void CQuillmarkView::OnRButtonUp(UINT nFlags, CPoint point)
{
    // (The library's message-handling plug-ins have no counterpart here: nothing to offer.)
    CQZPCanvasCore& canvas = GetCanvas();
    CExtDataModel* model = GetModel();
    const HWND self = m_hWnd;  // the menus' commands may close the page and destroy the view
    m_pRightClickShape = nullptr;
    if (!model)
        return;
    CPoint lp = point;
    canvas.QZDPtoLP(&lp);
    if (model->IsDesignMode()) {
        canvas.OnRButtonUp(nFlags, lp);
        return;
    }
    // The hit object: the canvas's current shape when the point is on it, else the run-time
    // hit test of the model
    CQZDrawShape* hit = nullptr;
    if (CQZDrawShape* current = canvas.GetCurrentSelectShape()) {
        POINT corners[2] = {{current->GetBoundRect().left, current->GetBoundRect().top},
                            {current->GetBoundRect().right, current->GetBoundRect().bottom}};
        canvas.QZLPtoDP(corners, 2);
        const QZPRect rcCurrent(corners[0].x, corners[0].y, corners[1].x, corners[1].y);
        if (rcCurrent.Contains(point))
            hit = current;
        else if (current->GetSnapRect().Contains(lp) && current->HitTest(lp, kHitTolerance))
            hit = current;
    }
    if (!hit)
        hit = model->HitTestVisibleShape(lp);
    if (canvas.DoRButtonUpHitRunTime(hit))
        return;
    BOOL bZoomMenu = FALSE;
    model->GetPropBoolValue(bZoomMenu, PID_PAGE_ZOOM_POPUP);
    canvas.HitEventWithClick(nFlags, lp, hit);
    if (!IsWindow(self))
        return;  // an event script closed the page
    if (hit) {
        hit->SetParentWnd(&canvas);
        m_pRightClickShape = hit;
        ShowShapePopupMenu(hit, point, &canvas);
        if (!IsWindow(self))
            return;
        // (The library's shapes have no right-button handler of their own to pass it to.)
    } else if (bZoomMenu) {
        canvas.m_bAutoPanning = TRUE;
        canvas.m_bAutoPanning2 = TRUE;
        delete m_pZoomMenu;
        m_pZoomMenu = new CMenu;
        if (!m_pZoomMenu->LoadMenu(kMenuResource)) {
            delete m_pZoomMenu;
            m_pZoomMenu = nullptr;
            return;
        }
        if (CMenu* popup = m_pZoomMenu->GetSubMenu(kZoomPopup)) {
            CPoint at = point;
            ClientToScreen(&at);
            const HCURSOR old = SetCursor(LoadCursor(nullptr, IDC_ARROW));
            // The owner is no frame, so its item states are set here, as a frame sets them
            popup->UpdateItems(this, FALSE);
            CMenu* menu = m_pZoomMenu;
            popup->TrackPopupMenu(TPM_RIGHTBUTTON, at.x, at.y, canvas.GetMenuParentWnd());
            SetCursor(old);
            if (!IsWindow(self)) {
                delete menu;
                return;
            }
        }
        delete m_pZoomMenu;
        m_pZoomMenu = nullptr;
    }
    CPoint at = point;
    ClientToScreen(&at);
    const HCURSOR old = SetCursor(LoadCursor(nullptr, IDC_ARROW));
    CMenu menu;
    UINT chosen = 0;
    CWnd* main = AfxGetMainWnd();
    if (menu.LoadMenu(kMenuResource))
        if (CMenu* popup = menu.GetSubMenu(kFilePopup))
            chosen = UINT(popup->TrackPopupMenu(TPM_RETURNCMD, at.x, at.y, main));
    menu.DestroyMenu();
    SetCursor(old);
    if (!chosen || !IsWindow(self))
        return;
    // The page whose menu it was exports itself: through the main frame the command would go
    // to the active screen frame, which a popup screen never is
    if (chosen == ID_EXPORT_TO_WEB)
        OnExportToWeb();
    else if (main)
        main->SendMessage(WM_COMMAND, MAKEWPARAM(WORD(chosen), 0), 0);
}

void CQuillmarkView::OnPopupMenuCommand(UINT nID)
{
    CQZDrawShape* shape = m_pRightClickShape;
    const HWND self = m_hWnd;
    if (!shape)
        return;
    CString definition;
    shape->GetPropStringValue(definition, PID_POPUP_MENU);
    if (definition.IsEmpty())
        return;
    std::vector<std::pair<CString, CString>> items;
    ParseMenuItems(definition, items);
    for (size_t i = 0; i < items.size(); ++i) {
        if (QM_ID_SHAPE_MENU_FIRST + UINT(i) != nID)
            continue;
        const CString& value = items[i].second;
        if (!value.IsEmpty()) {
            const int hash = value.Find('#');
            const CString kind = hash < 0 ? value : value.Left(hash);
            if (kind.IsEmpty())
                return;  // an item without a kind ends the command without a redraw
            if (hash >= 0) {
                CString argument = value.Mid(hash + 1);
                const int next = argument.Find('#');
                if (next >= 0)
                    argument = argument.Left(next);
                const int action = int(CStrToD(kind.GetString(), nullptr)) - 1;
                GetCanvas().DoEventAtRightClickUpMenu(shape, action, argument);
            }
        }
        break;
    }
    if (IsWindow(self)) {
        Invalidate(TRUE);
        UpdateWindow();
    }
}

void CQuillmarkView::OnAutoPanning()
{
    CQZPCanvasCore& canvas = GetCanvas();
    const BOOL on = !canvas.m_bAutoPanning;
    canvas.m_bAutoPanning = on;
    canvas.m_bAutoPanning2 = on;
}

void CQuillmarkView::OnUpdateAutoPanning(CCmdUI* pCmdUI)
{
    if (pCmdUI)
        pCmdUI->SetCheck(GetCanvas().m_bAutoPanning ? 1 : 0);
}

BOOL CQuillmarkView::OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo)
{
    const bool run = pHandlerInfo == nullptr;
    if (nCode == CN_COMMAND) {
        if (nID >= ID_POPUP_RANGE_FIRST && nID <= ID_POPUP_RANGE_LAST) {
            if (run)
                OnPopupMenuCommand(nID);
            return TRUE;
        }
        if (nID == ID_AUTO_PANNING) {
            if (run)
                OnAutoPanning();
            return TRUE;
        }
        if (nID == ID_EXPORT_TO_WEB) {
            if (run)
                OnExportToWeb();
            return TRUE;
        }
        if (nID == ID_ZOOM_50 || nID == ID_ZOOM_100 || nID == ID_ZOOM_200) {
            // The library view's own zoom commands
            if (run) {
                GetCanvas().SetZoomScale(nID == ID_ZOOM_50 ? 50 : nID == ID_ZOOM_100 ? 100 : 200);
                Invalidate(TRUE);
            }
            return TRUE;
        }
    } else if (nCode == CN_UPDATE_COMMAND_UI) {
        if (nID == ID_AUTO_PANNING) {
            if (run)
                OnUpdateAutoPanning(static_cast<CCmdUI*>(pExtra));
            return TRUE;
        }
        if (nID == ID_EXPORT_TO_WEB)
            return TRUE;  // always enabled
    }
    return CView::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

// ---------------------------------------------------------------------------------------------
// Focus

namespace {
// A window-control shape's window, or the edit box a form-style shape shows.
bool IsWindowOf(CQZDrawShape* s, CWnd* pWnd)
{
    if (auto* w = dynamic_cast<CQZWndControlShape*>(s))
        return w->GetWnd() == pWnd;
    auto* form = DYNAMIC_DOWNCAST(CQZPOstrelBaseShape, s);
    return form && form->GetEditWnd() && form->GetEditWnd() == pWnd;
}
} // namespace

BOOL CQuillmarkView::IsControlWindowOfComposite(CQZDrawShape* pComposite, CWnd* pWnd)
{
    auto* comp = dynamic_cast<CQZCompositeShape*>(pComposite);
    if (!comp || !pWnd)
        return FALSE;
    return QZFindShapeDeep(comp->GetChildren(), [pWnd](CQZDrawShape* s) { return IsWindowOf(s, pWnd); }) != nullptr;
}

BOOL CQuillmarkView::IsPageControlWindow(CWnd* pWnd)
{
    CExtDataModel* model = GetModel();
    if (!model || !pWnd)
        return FALSE;
    // Every window-control shape and every form-style shape with an edit box counts, keyed or
    // not, at the top or inside composites (the model's window-shape list holds only the keyed
    // window-control shapes).
    return QZFindShapeDeep(model->GetShapes(), [pWnd](CQZDrawShape* s) { return IsWindowOf(s, pWnd); }) != nullptr;
}

void CQuillmarkView::OnKillFocus(CWnd* pNewWnd)
{
    CView::OnKillFocus(pNewWnd);
    CExtDataModel* model = GetModel();
    if (!GetDocument() || !model)
        return;
    BOOL bClose = FALSE;
    model->GetPropBoolValue(bClose, PID_PAGE_CLOSE_ON_FOCUS);
    if (!bClose)
        return;
    CWnd* focus = CWnd::GetFocus();
    // A popup menu takes the keyboard without taking the focus: the view still has it
    if (focus == this)
        return;
    if (!IsPageControlWindow(focus))
        ClosePage();
}

// ---------------------------------------------------------------------------------------------
// Device writes

void CQuillmarkView::RunWriteAction(CHMIAction* pAction)
{
    CQuillmarkApp* app = GetQuillmarkApp();
    CWorkSpaceObj* ws = app ? app->m_pWorkSpace : nullptr;
    if (!pAction || !ws || !ws->GetChannelManager())
        return;
    CProjectVariables lookup(*app);
    CHMIActionRunner runner(*ws->GetChannelManager(), lookup);
    runner.Execute(*pAction);
}
