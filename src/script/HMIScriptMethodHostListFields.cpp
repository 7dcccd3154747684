// The entries of "app" for the fields of list shapes: adding a field, the port of a field, the
// field count and captions, and a link between the fields of two lists.
//
// Handles resolve by the frame's rule (alive and on this screen) and then pass the kind test
// of the entry (a list shape, or a list port for LinkTwoField); one that fails is no shape.
#include "script/HMIScriptMethodHost.h"

#include "korvane/QZDataModel.h"
#include "korvane/QZLinkShape.h"
#include "korvane/QZListCtrlShape.h"
#include "korvane/QZScriptView.h"

void CHMIScriptMethodHost::AddListField(LONG list, int index, BOOL key, BOOL required, const CString& caption)
{
    auto* s = ResolveAs<CQZListCtrlShape>(list);
    if (!s)
        return;
    const QZPRect rcOld = s->GetBoundRect();
    if (!s->AddField(index, key, required, caption))
        return;
    // The list grows: its links move with their ports
    m_pModel->SetModifiedFlag(TRUE);
    RepaintChange(rcOld, s, FALSE);
    if (CQZPCanvasCore* canvas = Canvas())
        for (CQZLinkShape* l : s->GetAllLinks())
            canvas->InvalidateRectExtend(l->GetBoundRect());
}

LONG CHMIScriptMethodHost::FindPortFromIndex(LONG list, int index, BOOL right)
{
    auto* s = ResolveAs<CQZListCtrlShape>(list);
    return s ? ShapeHandle(s->FindPortFromIndex(index, right)) : 0;
}

LONG CHMIScriptMethodHost::LinkTwoField(LONG port1, LONG port2)
{
    CQZScriptView* view = ScriptView();
    auto* a = ResolveAs<CQZListPortShape>(port1);
    auto* b = ResolveAs<CQZListPortShape>(port2);
    return view && a && b ? ShapeHandle(view->AddLinkShape(a, b)) : 0;
}

LONG CHMIScriptMethodHost::GetFieldCountOfListCtrl(LONG list)
{
    auto* s = ResolveAs<CQZListCtrlShape>(list);
    return s ? LONG(s->GetObjects().size()) : 0;
}

CString CHMIScriptMethodHost::GetFieldCaption(LONG list, int index)
{
    auto* s = ResolveAs<CQZListCtrlShape>(list);
    const CQZListItem* f = s ? s->GetFieldAt(index) : nullptr;
    return f ? f->GetCaption() : CString();
}
