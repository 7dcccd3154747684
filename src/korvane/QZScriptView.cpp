/*
 * Edits the current model through undoable actions and keeps a clipboard and a keyed cache of
 * shape copies. An edit is wrapped in an action and handed to Execute, which runs it, puts it on
 * the undo stack and drops the redo stack; Undo and Redo then move the same object between the two
 * stacks. Actions look up the current model when they run, so the history is cleared when the
 * model changes. Shapes are reference counted, and actions, clipboard and cache each hold
 * references of their own. A few methods at the end change the screen directly, without an undo
 * step.
 */
#include "korvane/QZScriptView.h"

#include "korvane/QZCompositeShape.h"
#include "korvane/QZDataModel.h"
#include "korvane/QZDrawHelper.h"
#include "korvane/QZGlobal.h"
#include "korvane/QZLinkShape.h"
#include "korvane/QZPortShape.h"

#include <algorithm>

// ---------------------------------------------------------------------------------------------
// actions

// Every action holds one reference to each of its shapes for as long as it lives, on the
// screen or off it, so that no step ever names a shape that died; the model and composites
// take references of their own (AddRef before they take one over).

CQZRemoveCompsAction::CQZRemoveCompsAction(const CQZCompList& shapes)
{
    // Nulls and repeats are dropped, so each shape has exactly one entry and one reference to give
    // back.
    for (CQZDrawShape* s : shapes)
        if (s && std::none_of(m_entries.begin(), m_entries.end(), [s](const Entry& e) { return e.pShape == s; })) {
            s->AddRef();
            m_entries.push_back({s});
        }
}

CQZRemoveCompsAction::~CQZRemoveCompsAction()
{
    // An entry may own up to four references: the shape, its former composite and the owners of a
    // link's two ports.
    for (Entry& e : m_entries) {
        ForgetEnds(e);
        if (e.pParent)
            e.pParent->Release();
        e.pShape->Release();
    }
}

void CQZRemoveCompsAction::ForgetEnds(Entry& e)
{
    for (CQZDrawShape** owner : {&e.pFromOwner, &e.pToOwner})
        if (*owner) {
            (*owner)->Release();
            *owner = nullptr;
        }
    // The port pointers carry no reference; they are of use only while their owners are held, so
    // they are cleared together with them.
    e.pFrom = e.pTo = nullptr;
}

namespace {

// The port, when its owner still has it
CQZPortShape* PortOf(CQZDrawShape* owner, CQZPortShape* port)
{
    auto* s = dynamic_cast<CQZDrawPortsShape*>(owner);
    if (!s || !port)
        return nullptr;
    // Only addresses are compared, so a port that its owner has dropped in the meantime is never
    // dereferenced.
    for (int i = 0; i < s->GetPortsCount(); ++i)
        if (s->GetPortAt(i) == port)
            return port;
    return nullptr;
}

} // namespace

void CQZRemoveCompsAction::Do(CQZScriptView& view)
{
    CQZDataModel* model = view.GetCurrentModel();
    if (!model)
        return;
    // Each entry remembers where it was at the moment it left, so that taking them back in
    // the reverse order rebuilds the same order
    for (Entry& e : m_entries) {
        CQZDrawShape* s = e.pShape;
        // Do also serves as redo, so whatever an earlier run recorded is given back first. An
        // index of -1 marks an entry that did not leave, and Undo passes over it.
        if (e.pParent)
            e.pParent->Release();
        e.pParent = nullptr;
        e.nIndex = -1;
        ForgetEnds(e);
        if (s->GetModel() != model)
            continue;  // no longer on this screen: nothing to take off
        if (auto* link = dynamic_cast<CQZLinkShape*>(s)) {
            // The ends must be read before Disconnect, and their owners are held so that Undo can
            // look for the ports again.
            e.pFrom = link->GetFromPort();
            e.pTo = link->GetToPort();
            e.pFromOwner = e.pFrom ? e.pFrom->GetParentComp() : nullptr;
            e.pToOwner = e.pTo ? e.pTo->GetParentComp() : nullptr;
            for (CQZDrawShape* owner : {e.pFromOwner, e.pToOwner})
                if (owner)
                    owner->AddRef();
            link->Disconnect();
        }
        // Selection and repaint are handled while the shape is still in its place on the screen.
        view.RemoveFromSelection(s);
        view.InvalidateShape(s);
        if (auto* comp = dynamic_cast<CQZCompositeShape*>(s->GetParentComp())) {
            e.pParent = comp;
            comp->AddRef();
            // The index has to be taken before the removal. On this path the model is told about
            // the shape and everything nested in it by hand, since the removal goes through the
            // composite and not through the model.
            e.nIndex = comp->IndexOfShape(s);
            QZForEachShapeDeep({s}, [model](CQZDrawShape* c) { model->OnShapeDetached(c); });
            comp->RemoveShape(s);
            // Undo skips a shape that still has a model, so the pointer must be cleared for the
            // shape to come back.
            s->SetModel(nullptr);
        } else if ((e.nIndex = model->IndexOfShape(s)) >= 0) {
            model->RemoveShape(s);
        }
    }
}

void CQZRemoveCompsAction::Undo(CQZScriptView& view)
{
    CQZDataModel* model = view.GetCurrentModel();
    if (!model)
        return;
    CQZCompList back;
    // Entries return last to first, because each index was taken after the earlier entries had
    // left. Removing B and C from A, B, C, D records index 1 for both; putting C back at 1 and
    // then B at 1 gives A, B, C, D again.
    for (auto it = m_entries.rbegin(); it != m_entries.rend(); ++it) {
        CQZDrawShape* s = it->pShape;
        if (it->nIndex < 0 || s->GetModel() || s->GetParentComp())
            continue;  // it did not leave, or it is somewhere again
        // The cast holds because Do stores nothing but composites in pParent; null means the shape
        // stood directly in the model.
        auto* comp = static_cast<CQZCompositeShape*>(it->pParent);
        if (comp && comp->GetModel() != model)
            continue;  // its composite left the screen since
        s->AddRef();  // the one the model or the composite takes over
        if (comp)
            comp->InsertShapeAt(it->nIndex, s);
        else
            model->InsertShapeAt(it->nIndex, s);
        // Reconnecting needs the end shapes to be back already. DoDeleteAction lists links first,
        // so in this reverse walk they come last. An end whose port is gone is passed as null.
        if (auto* link = dynamic_cast<CQZLinkShape*>(s); link && (it->pFrom || it->pTo))
            link->ConnectPorts(PortOf(it->pFromOwner, it->pFrom), PortOf(it->pToOwner, it->pTo));
        ForgetEnds(*it);
        view.InvalidateShape(s);
        back.push_back(s);
    }
    // The list was gathered backwards; the view receives it in the order of the entries.
    std::reverse(back.begin(), back.end());
    view.OnShapesRestored(back);
}

CQZChangePropAction::CQZChangePropAction(const CQZCompList& shapes, int nPropId, const QZ_VALUE& value)
    : m_shapes(shapes), m_nPropId(nPropId), m_value(value)
{
    // The old values are read here and not in Do, so the action must be built right before it is
    // executed. The shapes must not be null. An empty optional records that the property was not
    // found, and Undo then removes it instead of writing a value.
    for (CQZDrawShape* s : m_shapes) {
        s->AddRef();
        QZ_VALUE old = value;  // read back with the type being set
        m_old.push_back(s->GetPropValue(old, nPropId) ? std::optional<QZ_VALUE>(old) : std::nullopt);
    }
}

CQZChangePropAction::~CQZChangePropAction()
{
    for (CQZDrawShape* s : m_shapes)
        s->Release();
}

void CQZChangePropAction::Put(CQZScriptView& view, CQZDrawShape* pShape, int nPropId, const QZ_VALUE* value)
{
    // A property may change the shape's extent, so the area from before the change is repainted as
    // well as the new one.
    const QZPRect before = pShape->GetBoundRect();
    if (value)
        pShape->PutPropValue(nPropId, *value);
    else
        pShape->GetPropertyBag().Remove(nPropId);
    // Both paths need this notice: removing from the bag directly tells the shape nothing.
    pShape->OnPropertyChange(nPropId);
    pShape->UpdateControl();
    view.InvalidateRectExtend(before);
    view.InvalidateShape(pShape);
}

void CQZChangePropAction::Do(CQZScriptView& view)
{
    for (CQZDrawShape* s : m_shapes)
        Put(view, s, m_nPropId, &m_value);
}

void CQZChangePropAction::Undo(CQZScriptView& view)
{
    // m_old runs parallel to m_shapes. The test comes before the decrement, so two shapes give the
    // indexes 1 and 0, and an empty list never enters the body.
    for (size_t i = m_shapes.size(); i-- > 0;)
        Put(view, m_shapes[i], m_nPropId, m_old[i] ? &*m_old[i] : nullptr);
}

CQZAddCompsAction::CQZAddCompsAction(const CQZCompList& shapes) : m_shapes(shapes)
{
    // This reference keeps the shapes alive while the step is undone and they are in no model.
    for (CQZDrawShape* s : m_shapes)
        s->AddRef();
}

CQZAddCompsAction::~CQZAddCompsAction()
{
    for (CQZDrawShape* s : m_shapes)
        s->Release();
}

void CQZAddCompsAction::Do(CQZScriptView& view)
{
    CQZDataModel* model = view.GetCurrentModel();
    if (!model)
        return;
    CQZCompList added;
    for (CQZDrawShape* s : m_shapes) {
        // A shape that already stands in a model or a composite is left there, as inserting it
        // again would list it twice.
        if (s->GetModel() || s->GetParentComp())
            continue;
        s->AddRef();  // the one the model takes over
        model->InsertShape(s);
        view.InvalidateShape(s);
        added.push_back(s);
    }
    view.OnShapesRestored(added);
}

void CQZAddCompsAction::Undo(CQZScriptView& view)
{
    CQZDataModel* model = view.GetCurrentModel();
    if (!model)
        return;
    for (auto it = m_shapes.rbegin(); it != m_shapes.rend(); ++it) {
        // Only shapes standing directly in this model are taken off; one that has since moved into
        // a composite has no index here and stays.
        if ((*it)->GetModel() != model || model->IndexOfShape(*it) < 0)
            continue;
        view.RemoveFromSelection(*it);
        view.InvalidateShape(*it);
        model->RemoveShape(*it);
    }
}

// ---------------------------------------------------------------------------------------------
// the view

CQZScriptView::CQZScriptView() : m_nArrowType(gfxData.m_nDefaultArrowType) {}

CQZScriptView::~CQZScriptView()
{
    // Actions first: they may hold shapes whose ports links of the clipboard never see
    ClearUndoRedo();
    for (CQZDrawShape* s : m_clipboard)
        s->Release();
    ClearCacheShapes();
}

void CQZScriptView::SetCurrentModel(CQZDataModel* pModel)
{
    // The recorded steps concern shapes of the old model and would run against the new one.
    // Setting the same model again keeps the history.
    if (pModel != GetCurrentModel())
        ClearUndoRedo();
    CQZPCanvasCore::SetCurrentModel(pModel);
}

void CQZScriptView::Execute(std::unique_ptr<CQZAction> pAction)
{
    if (!pAction)
        return;
    // The action runs before it is stored, and the undone steps are dropped because they no longer
    // follow from the new state. Past the limit the oldest step goes first, and with it the
    // references it held.
    pAction->Do(*this);
    m_undo.push_back(std::move(pAction));
    m_redo.clear();
    while (int(m_undo.size()) > m_nMaxUndo)
        m_undo.erase(m_undo.begin());
    if (CQZDataModel* model = GetCurrentModel())
        model->SetModifiedFlag(TRUE);
}

void CQZScriptView::Undo()
{
    if (m_undo.empty())
        return;
    // The action is taken off its stack before it runs and is put on the other one only
    // afterwards. Undoing counts as a change to the model too.
    std::unique_ptr<CQZAction> a = std::move(m_undo.back());
    m_undo.pop_back();
    a->Undo(*this);
    m_redo.push_back(std::move(a));
    if (CQZDataModel* model = GetCurrentModel())
        model->SetModifiedFlag(TRUE);
}

void CQZScriptView::Redo()
{
    if (m_redo.empty())
        return;
    std::unique_ptr<CQZAction> a = std::move(m_redo.back());
    m_redo.pop_back();
    a->Do(*this);
    m_undo.push_back(std::move(a));
    if (CQZDataModel* model = GetCurrentModel())
        model->SetModifiedFlag(TRUE);
}

void CQZScriptView::SetMaxUndoActionCount(int n)
{
    // A limit of 0 or less becomes 1, so the step just executed always survives the trimming in
    // Execute.
    m_nMaxUndo = std::max(1, n);
    while (int(m_undo.size()) > m_nMaxUndo)
        m_undo.erase(m_undo.begin());
}

void CQZScriptView::ClearUndoRedo()
{
    // Newest first: a later step may hold shapes an earlier one put on the screen
    while (!m_redo.empty())
        m_redo.pop_back();
    while (!m_undo.empty())
        m_undo.pop_back();
}

void CQZScriptView::ChangeSingleShapeProp(CQZDrawShape* pShape, int nPropId, const QZ_VALUE& value)
{
    if (pShape)
        Execute(std::make_unique<CQZChangePropAction>(CQZCompList{pShape}, nPropId, value));
}

void CQZScriptView::ChangeSelectionProp(int nPropId, const QZ_VALUE& value)
{
    const CQZCompList selection = GetSelectShapes();
    if (!selection.empty())
        Execute(std::make_unique<CQZChangePropAction>(selection, nPropId, value));
}

void CQZScriptView::DoDeleteAction(const CQZCompList& shapes)
{
    if (!GetCurrentModel() || shapes.empty())
        return;
    // The links at a shape go with it, and go first, so that no link stays on the screen
    // pointing at a port that left
    CQZCompList ordered;
    auto add = [&ordered](CQZDrawShape* s) {
        if (std::find(ordered.begin(), ordered.end(), s) == ordered.end())
            ordered.push_back(s);
    };
    for (CQZDrawShape* s : shapes)
        add(s);
    // The walk goes into composites, so links attached to a nested child are found too. A link
    // between two deleted shapes is met from both ends, and add keeps only the first mention.
    QZForEachShapeDeep(shapes, [&add](CQZDrawShape* s) {
        if (auto* p = dynamic_cast<CQZDrawPortsShape*>(s))
            for (CQZLinkShape* l : p->GetAllLinks())
                add(l);
    });
    // Links move to the front and both groups keep their order: A, B and their link L become L, A,
    // B. Undo then brings back B, A and finally L, whose ends exist by that time.
    std::stable_partition(ordered.begin(), ordered.end(), [](CQZDrawShape* s) { return dynamic_cast<CQZLinkShape*>(s); });
    Execute(std::make_unique<CQZRemoveCompsAction>(ordered));
}

void CQZScriptView::SelectNewShape(CQZDrawShape* pShape)
{
    RemoveAllFromSelection();
    if (pShape)
        SelectShape(pShape, TRUE);
}

void CQZScriptView::DoSelectAll()
{
    RemoveAllFromSelection();
    if (CQZDataModel* model = GetCurrentModel())
        for (CQZDrawShape* s : model->GetShapes())
            SelectShape(s, TRUE);
}

void CQZScriptView::Copy()
{
    CQZDataModel* model = GetCurrentModel();
    CQZCompList copies;
    for (CQZDrawShape* s : GetSelectShapes()) {
        if (!model || model->IndexOfShape(s) < 0)
            continue;  // children and shapes of other screens are not copied alone
        CQZDrawShape* c = s->Copy();
        c->AddRef();
        copies.push_back(c);
    }
    // With nothing copied the previous clipboard stays as it was.
    if (copies.empty())
        return;
    for (CQZDrawShape* s : m_clipboard)
        s->Release();
    m_clipboard = std::move(copies);
    // The offset of pasted shapes starts over with new contents.
    m_nPasteCount = 0;
}

void CQZScriptView::Cut()
{
    Copy();
    Clear();
}

void CQZScriptView::Paste()
{
    CQZDataModel* model = GetCurrentModel();
    if (!model || m_clipboard.empty())
        return;
    // Successive pastes step away from the source: the first is shifted by 10, the second by 20.
    const int offset = 10 * ++m_nPasteCount;
    CQZCompList pasted;
    for (CQZDrawShape* s : m_clipboard) {
        // A copy of the clipboard's copy is inserted, so the clipboard can be pasted again and
        // does not change with the pasted shapes.
        CQZDrawShape* c = s->Copy();
        c->MoveShape(offset, offset);
        c->SetShapeID(0);
        // The name is replaced only when the model already has it, so pasting into another screen
        // can keep the names.
        if (model->FindCompWithName(c->GetObjectName()))
            c->SetObjectName(model->GetUniqueName(c->GetType()));
        pasted.push_back(c);
    }
    // All pasted shapes form one step, so a single Undo takes them all off. They are selected
    // afterwards, when they are in the model.
    Execute(std::make_unique<CQZAddCompsAction>(pasted));
    RemoveAllFromSelection();
    for (CQZDrawShape* c : pasted)
        SelectShape(c, TRUE);
}

void CQZScriptView::Clear()
{
    const CQZCompList selected = GetSelectShapes();
    DoDeleteAction(selected);
}

void CQZScriptView::ClearAll()
{
    // The model's own list can be passed, because DoDeleteAction builds a separate list before
    // anything is removed.
    if (CQZDataModel* model = GetCurrentModel())
        DoDeleteAction(model->GetShapes());
}

BOOL CQZScriptView::AddToCache(const CString& strKey)
{
    CQZDataModel* model = GetCurrentModel();
    CQZDrawShape* s = model ? model->FindShapeWithKey(strKey) : nullptr;
    if (!s)
        return FALSE;
    // The cache keeps a copy, so later edits of the shape on the screen do not reach it.
    CQZDrawShape* c = s->Copy();
    c->AddRef();
    for (CacheEntry& e : m_cache)
        if (e.strKey.CompareNoCase(strKey) == 0) {
            e.pShape->Release();
            e.pShape = c;
            return TRUE;
        }
    m_cache.push_back({strKey, c});
    return TRUE;
}

CQZDrawShape* CQZScriptView::GetCacheShapeAt(int nIndex) const
{
    // The pointer is lent: the cache keeps its reference, and a caller that wants the shape beyond
    // the entry's life must add one.
    return nIndex >= 0 && nIndex < int(m_cache.size()) ? m_cache[size_t(nIndex)].pShape : nullptr;
}

CQZDrawShape* CQZScriptView::GetCacheShapeAt2(const CString& strKey) const
{
    for (const CacheEntry& e : m_cache)
        if (e.strKey.CompareNoCase(strKey) == 0)
            return e.pShape;
    return nullptr;
}

void CQZScriptView::ClearCacheShapes()
{
    // The entries are moved out first, so the cache is already empty while the shapes are being
    // released.
    std::vector<CacheEntry> cache = std::move(m_cache);
    m_cache.clear();
    for (CacheEntry& e : cache)
        e.pShape->Release();
}

BOOL CQZScriptView::TakeFromCache(CQZDrawShape* pShape)
{
    auto it = std::find_if(m_cache.begin(), m_cache.end(), [pShape](const CacheEntry& e) { return e.pShape == pShape; });
    if (it == m_cache.end())
        return FALSE;
    // The entry goes without a Release: the reference the cache held passes to the caller, who
    // must give it back.
    m_cache.erase(it);
    return TRUE;
}

CQZPortShape* CQZScriptView::CenterPortOf(CQZDrawPortsShape* pShape)
{
    if (!pShape)
        return nullptr;
    CQZPortShape* p = pShape->GetCenterPort();
    // A shape without a centre port gets one at half its width and height, so asking for the port
    // can change the shape.
    return p ? p : pShape->CreateDefaultPort(0.5, 0.5);
}

CQZLinkShape* CQZScriptView::MakeLink(CQZPortShape* pFrom, CQZPortShape* pTo, int nLinkType, int nStartArrow,
                                      int nEndArrow)
{
    CQZDataModel* model = GetCurrentModel();
    if (!model || !pFrom || !pTo)
        return nullptr;
    auto* link = new CQZLinkShape;
    const QZPPoint a = pFrom->GetPortCenter(), b = pTo->GetPortCenter();
    // The box spans the two port centres and is normalised since either may lie further right or
    // down: from (100, 50) to (20, 80) it becomes (20, 50) to (100, 80).
    QZPRect rc(int(a.x), int(a.y), int(b.x), int(b.y));
    rc.NormalizeRect();
    link->Create(rc, model->GetUniqueCaption(link->GetType()));
    link->SetObjectName(model->GetUniqueName(link->GetType()));
    link->SetLinkStyle(nLinkType);
    link->SetStartArrowType(nStartArrow);
    link->SetEndArrowType(nEndArrow);
    // The link is connected but not yet in the model; inserting it is left to the caller.
    link->ConnectPorts(pFrom, pTo);
    return link;
}

CQZLinkShape* CQZScriptView::ConnectTwoShapes(CQZDrawPortsShape* pFrom, CQZDrawPortsShape* pTo)
{
    if (!pFrom || !pTo)
        return nullptr;
    return ConnectWithTwoPorts(CenterPortOf(pFrom), CenterPortOf(pTo), m_nLinkType, m_nArrowType);
}

CQZLinkShape* CQZScriptView::ConnectWithTwoPorts(CQZPortShape* pFrom, CQZPortShape* pTo, int nLinkType, int nArrowType)
{
    // Links made this way have start arrow type 0; only the end arrow follows the argument.
    CQZLinkShape* link = MakeLink(pFrom, pTo, nLinkType, 0, nArrowType);
    if (link)
        Execute(std::make_unique<CQZAddCompsAction>(CQZCompList{link}));
    return link;
}

CQZLinkShape* CQZScriptView::AddLinkShape(CQZPortShape* pFrom, CQZPortShape* pTo)
{
    return ConnectWithTwoPorts(pFrom, pTo, m_nLinkType, m_nArrowType);
}

CQZLinkShape* CQZScriptView::AddLinkShapeNoUndo(CQZDrawPortsShape* pFrom, CQZDrawPortsShape* pTo, int nStartArrow,
                                                int nEndArrow)
{
    // The model is checked before CenterPortOf runs, so no port is created when there is no screen
    // to put a link on.
    if (!pFrom || !pTo || !GetCurrentModel())
        return nullptr;
    CQZLinkShape* link = MakeLink(CenterPortOf(pFrom), CenterPortOf(pTo), m_nLinkType, nStartArrow, nEndArrow);
    if (link) {
        // Inserted directly, so Undo does not take this link off and the redo stack stays as it
        // was.
        GetCurrentModel()->InsertShape(link);
        InvalidateShape(link);
    }
    return link;
}

void CQZScriptView::AddShapePort(double dFracX, double dFracY)
{
    // Without a focus shape, or with one that has no ports, the cast gives null and nothing
    // happens. The new port is not an undo step.
    if (auto* s = dynamic_cast<CQZDrawPortsShape*>(GetFocusShape())) {
        s->CreateDefaultPort(dFracX, dFracY);
        InvalidateShape(s);
    }
}
