// The entries of "app" that read and change the bound screen model's editing and page
// settings: snapping, the grid's colour and line type, form mode, help lines, the page
// position and its printed pages, the undo and redo limits, unique names and captions, holes
// in links, the user-interface unit and the editing of the background layer.
//
// Without a bound view whose canvas is the library's scriptable view, an entry does nothing
// and answers 0 or FALSE. Where a setting changes what the page shows, the entry repaints.
#include "script/HMIScriptMethodHost.h"

#include "korvane/QZDataModel.h"
#include "korvane/QZScriptView.h"

#include <cstdint>

// ---------------------------------------------------------------------------------------------
// 20, 115-116, 212-216, 229-230, 235-236: page and grid settings

void CHMIScriptMethodHost::SetPointLimitWithPage(BOOL flag)
{
    if (ScriptView())
        m_pModel->SetPointLimitWithPage(flag);
}

BOOL CHMIScriptMethodHost::GetSnapToGrid() { return ScriptView() && m_pModel->IsSnapToGrid(); }

void CHMIScriptMethodHost::SetSnapToGrid(BOOL flag)
{
    if (ScriptView())
        m_pModel->SetSnapToGrid(flag);
}

// The model's canvas reaches to the rectangle's far corner; the view shows the rectangle
// itself from its top-left corner
void CHMIScriptMethodHost::SetPagePosition(LONG left, LONG top, LONG right, LONG bottom)
{
    CQZScriptView* view = ScriptView();
    if (!view)
        return;
    m_pModel->SetCanvasSize(double(right), double(bottom));
    view->SetVirtualSize(CSize(right - left, bottom - top));
    view->SetVirtualOrigin(CPoint(left, top));
    m_pModel->SetLockWithPages(FALSE);
    m_pModel->UpdatePrinter();
    view->ComputePrintPosition();
    view->UpdateScrollBarSize();
    view->UpdateRulerMap();
    view->QZPInvalidate();
}

void CHMIScriptMethodHost::ChangePositionWithPages(LONG across, LONG down)
{
    CQZScriptView* view = ScriptView();
    if (!view)
        return;
    m_pModel->ChangePositionWithPages(int(across), int(down));
    view->UpdateScrollBarSize();
    view->QZPInvalidate();
}

void CHMIScriptMethodHost::SetLockWithPages(BOOL flag)
{
    if (ScriptView())
        m_pModel->SetLockWithPages(flag);
}

LONG CHMIScriptMethodHost::GetGridColor() { return ScriptView() ? LONG(m_pModel->GetGridColor()) : 0; }

void CHMIScriptMethodHost::SetGridColor(LONG color)
{
    if (CQZScriptView* view = ScriptView()) {
        m_pModel->SetGridColor(COLORREF(std::uint32_t(color)));
        view->QZPInvalidate();
    }
}

BOOL CHMIScriptMethodHost::IsFormMode() { return ScriptView() && m_pModel->IsFormMode(); }

void CHMIScriptMethodHost::SetFormMode(BOOL flag)
{
    if (ScriptView())
        m_pModel->SetFormMode(flag);
}

LONG CHMIScriptMethodHost::GetGridStyle() { return ScriptView() ? LONG(m_pModel->GetGridLineType()) : 0; }

void CHMIScriptMethodHost::SetGridLineType(int type)
{
    if (CQZScriptView* view = ScriptView()) {
        m_pModel->SetGridLineType(type);
        view->QZPInvalidate();
    }
}

// ---------------------------------------------------------------------------------------------
// 305, 321-329, 493-496: help lines and snapping

void CHMIScriptMethodHost::SetHlpLineVisible(BOOL flag)
{
    if (CQZScriptView* view = ScriptView()) {
        m_pModel->SetHlpLineVisible(flag);
        m_pModel->NotifyObserver(QZ_HINT_GRID_CHANGED, nullptr);
        view->QZPInvalidate();
    }
}

BOOL CHMIScriptMethodHost::IsHlpLineVisible() { return ScriptView() && m_pModel->IsHlpLineVisible(); }
BOOL CHMIScriptMethodHost::IsEnableSnapToHelpLine() { return ScriptView() && m_pModel->IsEnableSnapToHelpLine(); }

void CHMIScriptMethodHost::EnableSnapToHelpLine(BOOL flag)
{
    if (ScriptView())
        m_pModel->EnableSnapToHelpLine(flag);
}

BOOL CHMIScriptMethodHost::IsEnableSnapToControlHandle()
{
    return ScriptView() && m_pModel->IsEnableSnapToControlHandle();
}

void CHMIScriptMethodHost::EnableSnapToControlHandle(BOOL flag)
{
    if (ScriptView())
        m_pModel->EnableSnapToControlHandle(flag);
}

BOOL CHMIScriptMethodHost::IsEnableSnapToSpot() { return ScriptView() && m_pModel->IsEnableSnapToSpot(); }

void CHMIScriptMethodHost::EnableSnapToSpot(BOOL flag)
{
    if (ScriptView())
        m_pModel->EnableSnapToSpot(flag);
}

BOOL CHMIScriptMethodHost::IsEnableSnapToIntersectPoint()
{
    return ScriptView() && m_pModel->IsEnableSnapToIntersectPoint();
}

void CHMIScriptMethodHost::EnableSnapToIntersectPoint(BOOL flag)
{
    if (ScriptView())
        m_pModel->EnableSnapToIntersectPoint(flag);
}

BOOL CHMIScriptMethodHost::IsEnableSnapDynGrid() { return ScriptView() && m_pModel->IsEnableSnapDynGrid(); }

void CHMIScriptMethodHost::EnableSnapDynGrid(BOOL flag)
{
    if (ScriptView())
        m_pModel->EnableSnapDynGrid(flag);
}

void CHMIScriptMethodHost::EnableSnapAidLine(BOOL flag)
{
    if (ScriptView())
        m_pModel->EnableSnapAidLine(flag);
}

BOOL CHMIScriptMethodHost::IsEnableSnapAidLine() { return ScriptView() && m_pModel->IsEnableSnapAidLine(); }

// ---------------------------------------------------------------------------------------------
// 436-440, 461-462, 486-487, 518: undo limits, ruler unit, names, background editing, holes

LONG CHMIScriptMethodHost::GetMaxUndoActionCount() { return ScriptView() ? m_pModel->GetMaxUndoActionCount() : 0; }
LONG CHMIScriptMethodHost::GetMaxRedoActionCount() { return ScriptView() ? m_pModel->GetMaxRedoActionCount() : 0; }

// A negative count reaches the model with its sign
void CHMIScriptMethodHost::SetMaxUndoActionCount(int count)
{
    if (ScriptView())
        m_pModel->SetMaxUndoActionCount(count);
}

void CHMIScriptMethodHost::SetMaxRedoActionCount(int count)
{
    if (ScriptView())
        m_pModel->SetMaxRedoActionCount(count);
}

// The canvas's rulers first, then the model's user-interface unit, to the same value
void CHMIScriptMethodHost::ChangeRulerUnit(int unit)
{
    if (CQZScriptView* view = ScriptView()) {
        view->ChangeRulerUnit(unit);
        m_pModel->SetUIUnit(unit);
    }
}

void CHMIScriptMethodHost::EnableUniqueCaption(BOOL flag)
{
    if (ScriptView())
        m_pModel->EnableUniqueCaption(flag);
}

void CHMIScriptMethodHost::EnableUniqueName(BOOL flag)
{
    if (ScriptView())
        m_pModel->EnableUniqueName(flag);
}

void CHMIScriptMethodHost::EnterEditingBack()
{
    if (ScriptView())
        m_pModel->EnterEditingBack();
}

// The background's changes are always kept
void CHMIScriptMethodHost::EndEditingBack()
{
    if (ScriptView())
        m_pModel->EndEditingBack(TRUE);
}

void CHMIScriptMethodHost::SetAllowHoleLink(BOOL flag)
{
    if (ScriptView())
        m_pModel->SetAllowHoleLink(flag);
}
