// The entries of "app" that read and change how the bound screen is shown: grid, design mode,
// ports, page-break lines, the zoom and the scroll range, hit tests, page colours, and the
// editing switches the view and its canvas keep (handles, picking, angle snap, rulers,
// centre and free-form drawing). Two switches are the library's own and work unbound:
// continue draw and the port pin names.
//
// Without a bound view whose canvas is the library's scriptable view, an entry does nothing
// and answers 0 or FALSE. Three pairs read another object than their setter writes, as
// scripts have always seen them: GetShowPageBreakLine reads the model's margin state,
// GetShowPort the library-wide port switch that SetShowPort sets through the view.
#include "script/HMIScriptMethodHost.h"

#include "korvane/QZDataModel.h"
#include "korvane/QZGlobal.h"
#include "korvane/QZPortShape.h"
#include "korvane/QZScriptView.h"

#include <cstdint>

namespace {

// The observer hint with which the model says that its grid or help lines changed
constexpr LONG kGridChanged = 1000;

}

// ---------------------------------------------------------------------------------------------
// 110-122: grid, design mode, glue, page-break lines, ports

BOOL CHMIScriptMethodHost::GetShowGrid() { return ScriptView() && m_pModel->IsGrid(); }

void CHMIScriptMethodHost::SetShowGrid(BOOL flag)
{
    CQZScriptView* view = ScriptView();
    if (!view)
        return;
    m_pModel->ShowGrid(flag);
    m_pModel->NotifyObserver(kGridChanged, nullptr);
    view->QZPInvalidate();
}

BOOL CHMIScriptMethodHost::GetDesignMode() { return ScriptView() && m_pModel->IsDesignMode(); }

void CHMIScriptMethodHost::SetDesignMode(BOOL flag)
{
    CQZScriptView* view = ScriptView();
    if (!view)
        return;
    view->FinishAllBox(0, POINT{0, 0});
    view->RestoreActionState(0);
    view->SetDesignMode(flag);
    view->ResetAllShapeSelectMode(flag ? 1 : 0);
    view->QZPInvalidate();
}

BOOL CHMIScriptMethodHost::GetGlueToHandle()
{
    CQZScriptView* view = ScriptView();
    return view && view->IsEnablePickNearest();
}

void CHMIScriptMethodHost::SetGlueToHandle(BOOL flag)
{
    if (CQZScriptView* view = ScriptView())
        view->EnablePickNearest(flag);
}

BOOL CHMIScriptMethodHost::GetShowPageBreakLine() { return ScriptView() && m_pModel->HasMargin(); }

void CHMIScriptMethodHost::SetShowPageBreakLine(BOOL flag)
{
    if (CQZScriptView* view = ScriptView())
        view->ShowPageBreakLine(flag);
}

BOOL CHMIScriptMethodHost::GetShowPort() { return ScriptView() && m_pModel->IsPortShow(); }

void CHMIScriptMethodHost::SetShowPort(BOOL flag)
{
    if (CQZScriptView* view = ScriptView())
        view->ShowPort(flag);
}

// ---------------------------------------------------------------------------------------------
// 123-132, 205: zoom and the scroll range

LONG CHMIScriptMethodHost::GetZoomPercent()
{
    CQZScriptView* view = ScriptView();
    return view ? view->GetZoomPercent() : 0;
}

void CHMIScriptMethodHost::SetZoomPercent(LONG percent)
{
    if (CQZScriptView* view = ScriptView())
        view->SetZoomScale(int(percent), 1, TRUE);
}

void CHMIScriptMethodHost::ZoomIn()
{
    if (CQZScriptView* view = ScriptView())
        view->ZoomIn();
}

void CHMIScriptMethodHost::ZoomOut()
{
    if (CQZScriptView* view = ScriptView())
        view->ZoomOut();
}

void CHMIScriptMethodHost::ZoomToFitPage()
{
    if (CQZScriptView* view = ScriptView())
        view->ZoomToFitPage();
}

void CHMIScriptMethodHost::ZoomToFitPageHeight()
{
    if (CQZScriptView* view = ScriptView())
        view->ZoomToFitPageHeight();
}

void CHMIScriptMethodHost::ZoomToFitPageWidth()
{
    if (CQZScriptView* view = ScriptView())
        view->ZoomToFitPageWidth();
}

void CHMIScriptMethodHost::ZoomToFitSelect()
{
    if (CQZScriptView* view = ScriptView())
        view->ZoomToFitSelect();
}

void CHMIScriptMethodHost::ZoomToRect(LONG left, LONG top, LONG right, LONG bottom)
{
    if (CQZScriptView* view = ScriptView())
        view->ZoomToRect(QZPRect(left, top, right, bottom));
}

void CHMIScriptMethodHost::ZoomToSelection()
{
    if (CQZScriptView* view = ScriptView())
        view->ZoomToSelection();
}

void CHMIScriptMethodHost::UpdateScrollSize()
{
    if (CQZScriptView* view = ScriptView())
        view->UpdateScrollBarSize();
}

// ---------------------------------------------------------------------------------------------
// 209-211: hit tests in window co-ordinates

LONG CHMIScriptMethodHost::HitTest(LONG x, LONG y)
{
    CQZScriptView* view = ScriptView();
    if (!view)
        return 0;
    POINT pt{x, y};
    view->QZDPtoLP(&pt, 1);
    return ShapeHandle(m_pModel->HitTest(pt));
}

LONG CHMIScriptMethodHost::HitTestPort(LONG x, LONG y)
{
    CQZScriptView* view = ScriptView();
    if (!view)
        return 0;
    POINT pt{x, y};
    view->QZDPtoLP(&pt, 1);
    return ShapeHandle(view->HitTestPort(pt, 1, 30));
}

LONG CHMIScriptMethodHost::GetCompsCount() { return ScriptView() ? m_pModel->GetCompsCount() : 0; }

// ---------------------------------------------------------------------------------------------
// 217-228: grid spacing, colours, brush and pattern (each change repaints the page)

LONG CHMIScriptMethodHost::GetGridX() { return ScriptView() ? LONG(m_pModel->GetGridX()) : 0; }

void CHMIScriptMethodHost::SetGridX(LONG spacing)
{
    if (CQZScriptView* view = ScriptView()) {
        m_pModel->SetGridX(spacing);
        view->QZPInvalidate();
    }
}

LONG CHMIScriptMethodHost::GetGridY() { return ScriptView() ? LONG(m_pModel->GetGridY()) : 0; }

void CHMIScriptMethodHost::SetGridY(LONG spacing)
{
    if (CQZScriptView* view = ScriptView()) {
        m_pModel->SetGridY(spacing);
        view->QZPInvalidate();
    }
}

LONG CHMIScriptMethodHost::GetBkColor() { return ScriptView() ? LONG(m_pModel->GetBkColor()) : 0; }

void CHMIScriptMethodHost::SetBkColor(LONG color)
{
    if (CQZScriptView* view = ScriptView()) {
        m_pModel->SetBkColor(COLORREF(std::uint32_t(color)));
        view->QZPInvalidate();
    }
}

LONG CHMIScriptMethodHost::GetPageBkColor() { return ScriptView() ? LONG(m_pModel->GetPageBkColor()) : 0; }

void CHMIScriptMethodHost::SetPageBkColor(LONG color)
{
    if (CQZScriptView* view = ScriptView()) {
        m_pModel->SetPageBkColor(COLORREF(std::uint32_t(color)));
        view->QZPInvalidate();
    }
}

LONG CHMIScriptMethodHost::GetBrushType() { return ScriptView() ? LONG(m_pModel->GetBrushType()) : 0; }

// A negative type reaches the model as the same 32 bits
void CHMIScriptMethodHost::SetBrushType(int type)
{
    if (CQZScriptView* view = ScriptView()) {
        m_pModel->SetBrushType(type);
        view->QZPInvalidate();
    }
}

LONG CHMIScriptMethodHost::GetPatternColor() { return ScriptView() ? LONG(m_pModel->GetPatternColor()) : 0; }

void CHMIScriptMethodHost::SetPatternColor(LONG color)
{
    if (CQZScriptView* view = ScriptView()) {
        m_pModel->SetPatternColor(COLORREF(std::uint32_t(color)));
        view->QZPInvalidate();
    }
}

// ---------------------------------------------------------------------------------------------
// 274-296, 330-345, 472, 491-492, 509: view states and the canvas's editing switches

BOOL CHMIScriptMethodHost::IsEditSpots()
{
    CQZScriptView* view = ScriptView();
    return view && view->IsEditSpots();
}

LONG CHMIScriptMethodHost::GetTotalGroupShapes()
{
    CQZScriptView* view = ScriptView();
    return view ? view->GetTotalGroupShapes() : 0;
}

BOOL CHMIScriptMethodHost::IsTabOrder()
{
    CQZScriptView* view = ScriptView();
    return view && view->IsTabOrder();
}

LONG CHMIScriptMethodHost::GetDrawType()
{
    CQZScriptView* view = ScriptView();
    return view ? view->GetDrawType() : 0;
}

// The player has no pan window
BOOL CHMIScriptMethodHost::IsPanWndShow() { return FALSE; }

void CHMIScriptMethodHost::EnableDisappearHandle(BOOL flag)
{
    if (CQZScriptView* view = ScriptView())
        view->EnableDisappearHandle(flag);
}

BOOL CHMIScriptMethodHost::IsEnablePickNearest() { return GetGlueToHandle(); }
void CHMIScriptMethodHost::EnablePickNearest(BOOL flag) { SetGlueToHandle(flag); }

BOOL CHMIScriptMethodHost::IsAngleSnapEnabled()
{
    CQZScriptView* view = ScriptView();
    return view && view->IsAngleSnapEnabled();
}

void CHMIScriptMethodHost::EnableAngleSnap(BOOL flag)
{
    if (CQZScriptView* view = ScriptView())
        view->EnableAngleSnap(flag);
}

void CHMIScriptMethodHost::SetSnapAngle(LONG angle)
{
    if (CQZScriptView* view = ScriptView())
        view->SetSnapAngle(int(angle));
}

LONG CHMIScriptMethodHost::GetSnapAngle()
{
    CQZScriptView* view = ScriptView();
    return view ? view->GetSnapAngle() : 0;
}

void CHMIScriptMethodHost::SetPrimarySelectionColor(LONG color)
{
    if (CQZScriptView* view = ScriptView())
        view->DoSetPrimarySelectionColor(COLORREF(std::uint32_t(color)));
}

void CHMIScriptMethodHost::SetSecondarySelectionColor(LONG color)
{
    if (CQZScriptView* view = ScriptView())
        view->DoSetSecondarySelectionColor(COLORREF(std::uint32_t(color)));
}

BOOL CHMIScriptMethodHost::IsCenterDrawAllowed()
{
    CQZScriptView* view = ScriptView();
    return view && view->IsCreate1stPointAsCenter();
}

void CHMIScriptMethodHost::EnableCenterDraw(BOOL flag)
{
    if (CQZScriptView* view = ScriptView())
        view->EnableCreate1stPointAsCenter(flag);
}

BOOL CHMIScriptMethodHost::IsRulerVisible()
{
    CQZScriptView* view = ScriptView();
    return view && view->IsRulerVisible();
}

void CHMIScriptMethodHost::ShowRulers(BOOL flag)
{
    if (CQZScriptView* view = ScriptView())
        view->ShowRulers(flag);
}

// The unit as the 16-bit number the script passed
void CHMIScriptMethodHost::SetRulerUnit(int unit)
{
    if (CQZScriptView* view = ScriptView())
        view->SetRulerUnit(std::int16_t(unit));
}

void CHMIScriptMethodHost::EnableContinueDraw(BOOL flag) { QZEnableContinueDraw(flag); }

void CHMIScriptMethodHost::EnableFreeFormDrawing(BOOL flag)
{
    if (CQZScriptView* view = ScriptView())
        view->EnableFreeFormDrawing(flag);
}

BOOL CHMIScriptMethodHost::IsFreeFormDrawing()
{
    CQZScriptView* view = ScriptView();
    return view && view->IsFreeFormDrawing();
}

// Every screen of the run shows the setting; the next repaint picks it up
void CHMIScriptMethodHost::ShowPortPinName(BOOL flag) { gfxData.m_bWithPinNameShow = flag ? TRUE : FALSE; }
