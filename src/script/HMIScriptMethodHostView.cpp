// The entries of "app" that drive the bound screen's scriptable view: undo and redo, the
// shape clipboard, selecting everything, the shape cache, the delete action, the view's link
// settings and the links and ports it makes, and the export command.
//
// Every entry resolves its handles first (ResolveShape: alive and on this screen) and applies
// its kind test; a handle that fails either is no shape. Without a bound view (or with a view
// whose canvas is not scriptable) an entry does nothing and answers 0 or FALSE.
#include "script/HMIScriptMethodHost.h"

#include "korvane/QZDataModel.h"
#include "korvane/QZLinkShape.h"
#include "korvane/QZPortShape.h"
#include "korvane/QZScriptView.h"

#include <algorithm>

CQZScriptView* CHMIScriptMethodHost::ScriptView() const
{
    return IsBound() && m_pModel ? dynamic_cast<CQZScriptView*>(Canvas()) : nullptr;
}

// ---------------------------------------------------------------------------------------------
// 101-109, 231-234: export, undo, redo, clipboard

void CHMIScriptMethodHost::Export()
{
    if (CQZScriptView* view = ScriptView())
        view->DoExportFile();
}

void CHMIScriptMethodHost::Undo()
{
    if (CQZScriptView* view = ScriptView())
        view->Undo();
}

void CHMIScriptMethodHost::Redo()
{
    if (CQZScriptView* view = ScriptView())
        view->Redo();
}

void CHMIScriptMethodHost::Cut()
{
    if (CQZScriptView* view = ScriptView())
        view->Cut();
}

void CHMIScriptMethodHost::Copy()
{
    if (CQZScriptView* view = ScriptView())
        view->Copy();
}

void CHMIScriptMethodHost::Paste()
{
    if (CQZScriptView* view = ScriptView())
        view->Paste();
}

void CHMIScriptMethodHost::Clear()
{
    if (CQZScriptView* view = ScriptView())
        view->Clear();
}

void CHMIScriptMethodHost::ClearAll()
{
    if (CQZScriptView* view = ScriptView())
        view->ClearAll();
}

void CHMIScriptMethodHost::SelectAll()
{
    if (CQZScriptView* view = ScriptView())
        view->DoSelectAll();
}

LONG CHMIScriptMethodHost::GetCommandState()
{
    CQZScriptView* view = ScriptView();
    return view ? view->GetCommandState() : 0;
}

BOOL CHMIScriptMethodHost::CanUndo()
{
    CQZScriptView* view = ScriptView();
    return view && view->CanUndo();
}

BOOL CHMIScriptMethodHost::CanRedo()
{
    CQZScriptView* view = ScriptView();
    return view && view->CanRedo();
}

BOOL CHMIScriptMethodHost::CanPaste()
{
    CQZScriptView* view = ScriptView();
    return view && view->CanPaste();
}

// ---------------------------------------------------------------------------------------------
// 386: the delete action

void CHMIScriptMethodHost::RemoveShape(LONG shape)
{
    CQZScriptView* view = ScriptView();
    CQZDrawShape* s = ResolveShape(shape);
    // Ports and the background go with their owners, never alone
    if (!view || !s || s->GetModel() != m_pModel || dynamic_cast<CQZPortShape*>(s))
        return;
    if (m_pModel->IndexOfShape(s) < 0 && !s->GetParentComp())
        return;
    view->DoDeleteAction({s});
}

// ---------------------------------------------------------------------------------------------
// 501-505: the shape cache

BOOL CHMIScriptMethodHost::AddToCache(const CString& key)
{
    CQZScriptView* view = ScriptView();
    return view && view->AddToCache(key);
}

LONG CHMIScriptMethodHost::GetCacheShapeCount()
{
    CQZScriptView* view = ScriptView();
    return view ? view->GetCacheShapeCount() : 0;
}

LONG CHMIScriptMethodHost::GetCacheShapeAt2(const CString& key)
{
    CQZScriptView* view = ScriptView();
    return view ? ShapeHandle(view->GetCacheShapeAt2(key)) : 0;
}

LONG CHMIScriptMethodHost::GetCacheShapeAt(int index)
{
    CQZScriptView* view = ScriptView();
    return view ? ShapeHandle(view->GetCacheShapeAt(index)) : 0;
}

void CHMIScriptMethodHost::ClearCacheShapes()
{
    if (CQZScriptView* view = ScriptView())
        view->ClearCacheShapes();
}

// ---------------------------------------------------------------------------------------------
// 41, 85, 297, 396, 434, 506: links and ports the view makes

void CHMIScriptMethodHost::MAddLinkShape(int linkType, LONG startPort, LONG endPort, int last)
{
    if (!IsBound() || !m_pModel || m_arPoints.empty())
        return;
    m_pModel->AddLinkShape(static_cast<UINT>(static_cast<unsigned short>(linkType)), m_arPoints,
                           ResolveAs<CQZPortShape>(startPort), ResolveAs<CQZPortShape>(endPort), last);
}

LONG CHMIScriptMethodHost::AddLinkShapeNoUndo(LONG from, LONG to, int first, int second)
{
    CQZScriptView* view = ScriptView();
    auto* a = ResolveAs<CQZDrawPortsShape>(from);
    auto* b = ResolveAs<CQZDrawPortsShape>(to);
    return view && a && b ? ShapeHandle(view->AddLinkShapeNoUndo(a, b, first, second)) : 0;
}

void CHMIScriptMethodHost::AddShapePort(double x, double y)
{
    if (CQZScriptView* view = ScriptView())
        view->AddShapePort(x, y);
}

LONG CHMIScriptMethodHost::ConnectTwoShapes(LONG from, LONG to)
{
    CQZScriptView* view = ScriptView();
    auto* a = ResolveAs<CQZDrawPortsShape>(from);
    auto* b = ResolveAs<CQZDrawPortsShape>(to);
    return view && a && b ? ShapeHandle(view->ConnectTwoShapes(a, b)) : 0;
}

LONG CHMIScriptMethodHost::ConnectWithTwoPorts(LONG from, LONG to)
{
    CQZScriptView* view = ScriptView();
    auto* a = ResolveAs<CQZPortShape>(from);
    auto* b = ResolveAs<CQZPortShape>(to);
    return view && a && b ? ShapeHandle(view->ConnectWithTwoPorts(a, b, view->GetLinkType(), view->GetArrowType())) : 0;
}

void CHMIScriptMethodHost::InitLinkTypeAndArrow(int linkType, int arrowType)
{
    if (CQZScriptView* view = ScriptView())
        view->InitLinkTypeAndArrow(linkType, arrowType);
}
