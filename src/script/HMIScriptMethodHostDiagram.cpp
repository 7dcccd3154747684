// The entries of "app" on the bound screen's shapes: lookup by key, caption and name, one
// shape's geometry, points, labels and text, typed property changes and reads of the model,
// of one shape and of the selection, user properties, the link graph, the selection, the
// background layer, and shapes a script adds, copies and removes.
//
// Every entry resolves its handles first (ResolveShape: alive and on this screen), applies
// its kind test, and treats a handle that fails either as no shape. Without a bound view an
// entry does nothing and answers 0, FALSE or "".
#include "script/HMIScriptMethodHost.h"

#include "app/Quillmark.h"
#include "korvane/QZBackShape.h"
#include "korvane/QZBasicShapes.h"
#include "korvane/QZCompositeShape.h"
#include "korvane/QZDataModel.h"
#include "korvane/QZDimLineShape.h"
#include "korvane/QZDrawHelper.h"
#include "korvane/QZGlobal.h"
#include "korvane/QZHyLinkShape.h"
#include "korvane/QZMetaFileShapes.h"
#include "korvane/QZImageShape.h"
#include "korvane/QZLineShape.h"
#include "korvane/QZLinkShape.h"
#include "korvane/QZPCanvasCore.h"
#include "korvane/QZPOstrelBaseShape.h"
#include "korvane/QZPortShape.h"
#include "korvane/QZRectShape.h"
#include "korvane/QZScriptView.h"
#include "korvane/QZToolBoxPage.h"
#include "platform/automation/HandleRegistry.h"
#include "platform/sys/Paths.h"
#include "script/ScriptPaths.h"

#include <algorithm>
#include <cstdint>

using automation::HandleRegistry;

namespace {

// A dying shape takes its handle with it, so no handle ever names freed memory
void ForgetShape(CQZDrawShape* shape) { HandleRegistry::Global().Unregister(shape); }
// The bool exists only so that the hook is set during static initialization, before a script can
// hold a handle. The comma expression calls SetDestroyHook, throws away its result and yields
// true.
const bool kForgetHooked = (CQZDrawShape::SetDestroyHook(&ForgetShape), true);

// User property ids below this one belong to the library and the program
constexpr LONG kFirstUserPropertyId = 10000;

} // namespace

CHMIScriptMethodHost::CHMIScriptMethodHost() = default;

// The list holds one reference for each shape that CreateShape or CloneShape made and no entry has
// placed since. Releasing here ends those that have no other owner. The destroy hook that may run
// meanwhile touches the registry and not this list, so the loop's iterators stay valid.
CHMIScriptMethodHost::~CHMIScriptMethodHost()
{
    for (CQZDrawShape* s : m_offScreen)
        s->Release();
}

// Finds a shape that this host still keeps off the screen. A live handle is not enough: the
// pointer must also be in m_offScreen, so once a shape has been placed its handle answers nullptr
// here although it stays registered. Callers rely on that to know that the list's reference is
// theirs to hand on.
CQZDrawShape* CHMIScriptMethodHost::ResolveOffScreen(LONG handle) const
{
    if (!handle)
        return nullptr;
    // The registry check comes first, so the search below compares a pointer that the registry
    // vouches for under the shape tag and not a number a script made up.
    auto* s = HandleRegistry::Global().ResolveAs<CQZDrawShape>(static_cast<std::uint32_t>(handle), QM_HANDLE_SHAPE);
    return s && std::find(m_offScreen.begin(), m_offScreen.end(), s) != m_offScreen.end() ? s : nullptr;
}

// Last step for the shapes this class builds itself. The caller passes a shape that has been
// created but belongs to nobody; afterwards the model owns it and the script gets its handle.
// Geometry, caption and name are set before the insertion, so the model never holds a
// half-prepared shape. The name is made unique from the shape's type, while the caption is taken
// as given and may repeat.
LONG CHMIScriptMethodHost::PlaceNew(CQZDrawShape* shape, const CString& caption, BOOL modified)
{
    shape->UpdatePosition();
    shape->SetObjectCaption(caption);
    shape->SetObjectName(m_pModel->GetUniqueName(shape->GetType()));
    m_pModel->InsertShape(shape);  // a new shape has no reference: the model's is the first
    if (modified)
        m_pModel->SetModifiedFlag(TRUE);
    return ShapeHandle(shape);
}

// Repaints after a geometry change. The caller must read rcOld before it changes the shape and
// call this afterwards, because the new rectangle is read from the shape here. With bSplit, areas
// that do not touch are invalidated one by one: a 10 by 10 shape moved 1000 to the right costs two
// small areas, not a strip about 1010 wide. Without a canvas nothing is done.
void CHMIScriptMethodHost::RepaintChange(const QZPRect& rcOld, CQZDrawShape* shape, BOOL bSplit)
{
    CQZPCanvasCore* canvas = Canvas();
    if (!canvas)
        return;
    const QZPRect rcNew = shape->GetBoundRect();
    if (bSplit && !rcOld.IsIntersection(rcNew)) {
        canvas->InvalidateRectExtend(rcOld);
        canvas->InvalidateRectExtend(rcNew);
        return;
    }
    canvas->InvalidateRectExtend(CQZDrawHelper::GetMaxRectExt(rcOld, rcNew));
}

// ---------------------------------------------------------------------------------------------
// 1-33, 43, 44, 84: lookup and single-shape operations

LONG CHMIScriptMethodHost::Test(const CString&) { return 1; }

void CHMIScriptMethodHost::NewMethod(const CString& text)
{
    if (CQuillmarkApp* app = App())
        app->MessageBox(text, 0);  // the OK button alone, no icon
}

LONG CHMIScriptMethodHost::GetCanvasWidth() { return IsBound() && m_pModel ? m_pModel->GetCanvasSize().cx : 0; }
LONG CHMIScriptMethodHost::GetCanvasHeight() { return IsBound() && m_pModel ? m_pModel->GetCanvasSize().cy : 0; }

// Places a shape that so far is only held, either by this host's off-screen list or by the view's
// cache. In both cases the holder gives up its entry but not its reference, which passes to the
// model, so there is no AddRef or Release here. The same handle comes back on success and stays
// valid; 0 means nothing was placed.
LONG CHMIScriptMethodHost::AddShapeWithoutUndo(LONG handle)
{
    if (!IsBound() || !m_pModel)
        return 0;
    CQZDrawShape* s = ResolveOffScreen(handle);
    if (s && s->GetParentComp())
        return 0;  // a composite took it in (a shape host's AddShape): it has its owner
    if (s) {
        // Only the entry goes. A Release here would drop the reference that the model is about to
        // take over.
        m_offScreen.erase(std::find(m_offScreen.begin(), m_offScreen.end(), s));
    } else {
        // or a shape of the view's cache, with the cache's reference
        CQZScriptView* view = ScriptView();
        s = handle ? HandleRegistry::Global().ResolveAs<CQZDrawShape>(static_cast<std::uint32_t>(handle), QM_HANDLE_SHAPE)
                   : nullptr;
        // TakeFromCache stands last because it changes the cache. The short circuit keeps it from
        // running for a dead handle, for a shape that already has a parent, or when there is no
        // script view.
        if (!s || s->GetParentComp() || !view || !view->TakeFromCache(s))
            return 0;
    }
    m_pModel->AddChildAtTail(s);  // the model takes over this object's reference
    return handle;
}

// The first key is looked up through the view's runtime shapes, while the second and third keys go
// to the model. Only this lookup trims the key, so " P1 " finds the same shape as "P1", and a key
// of blanks finds nothing and does not reach the view.
LONG CHMIScriptMethodHost::FindShapeWithKey1(const CString& key)
{
    if (!IsBound())
        return 0;
    CString k = key;
    k.Trim();
    if (k.IsEmpty())
        return 0;
    return ShapeHandle(m_pView->FindRuntimeShape(k));
}

LONG CHMIScriptMethodHost::FindShapeWithKey2(const CString& key)
{
    return IsBound() && m_pModel ? ShapeHandle(m_pModel->FindShapeWithKey2(key)) : 0;
}

LONG CHMIScriptMethodHost::FindShapeWithKey3(const CString& key)
{
    return IsBound() && m_pModel ? ShapeHandle(m_pModel->FindShapeWithKey3(key)) : 0;
}

// The three lookups inside a composite hand the key on untrimmed. A handle of a shape that is not
// a composite answers 0, just as a key without a match does, so a script cannot tell the two
// apart.
LONG CHMIScriptMethodHost::FindShapeWithKeyInComp1(LONG comp, const CString& key)
{
    auto* c = ResolveAs<CQZCompositeShape>(comp);
    return c ? ShapeHandle(c->FindShapeWithKey1(key)) : 0;
}

LONG CHMIScriptMethodHost::FindShapeWithKeyInComp2(LONG comp, const CString& key)
{
    auto* c = ResolveAs<CQZCompositeShape>(comp);
    return c ? ShapeHandle(c->FindShapeWithKey2(key)) : 0;
}

LONG CHMIScriptMethodHost::FindShapeWithKeyInComp3(LONG comp, const CString& key)
{
    auto* c = ResolveAs<CQZCompositeShape>(comp);
    return c ? ShapeHandle(c->FindShapeWithKey3(key)) : 0;
}

// Scripts give angles in degrees; the library turns in tenths of a degree
void CHMIScriptMethodHost::RotateFromCenter(LONG shape, int angle)
{
    if (CQZDrawShape* s = ResolveShape(shape))
        s->RotateShape(angle * 10);
}

void CHMIScriptMethodHost::MoveCenterTo(LONG shape, LONG x, LONG y)
{
    if (CQZDrawShape* s = ResolveShape(shape))
        s->MoveCenterTo(POINT{x, y});
}

void CHMIScriptMethodHost::ScaleFromCenter(LONG shape, double fx, double fy)
{
    if (CQZDrawShape* s = ResolveShape(shape))
        s->SetScale(fx, fy);
}

void CHMIScriptMethodHost::UpdateControl(LONG shape)
{
    if (CQZDrawShape* s = ResolveShape(shape))
        s->UpdateControl();
}

CString CHMIScriptMethodHost::GetRunTimeInputText() { return IsBound() ? m_pView->GetRunTimeInputText() : CString(); }

// Focus is given by selecting the shape, with the same call and the same FALSE flag as
// SelectShape, so this entry changes the selection too.
void CHMIScriptMethodHost::SetFocusOnShape(LONG shape)
{
    CQZDrawShape* s = ResolveShape(shape);
    if (CQZPCanvasCore* canvas = Canvas(); s && canvas)
        canvas->SelectShape(s, FALSE);
}

LONG CHMIScriptMethodHost::GetShapeType(LONG shape)
{
    CQZDrawShape* s = ResolveShape(shape);
    return s ? static_cast<LONG>(s->GetType()) : 0;
}

// Reading works only for shapes derived from CQZPOstrelBaseShape and answers an empty string for
// others. Its counterpart SetCurrentText accepts a shape of any kind, so a text that was set
// cannot be read back here from every shape.
CString CHMIScriptMethodHost::GetCurrentText(LONG shape)
{
    auto* s = ResolveAs<CQZPOstrelBaseShape>(shape);
    return s ? s->GetCurrentText() : CString();
}

void CHMIScriptMethodHost::SetCurrentText(LONG shape, const CString& text)
{
    if (CQZDrawShape* s = ResolveShape(shape))
        s->SetCurrentTextValue(text);
}

BOOL CHMIScriptMethodHost::IsOstrelShape(LONG shape) { return ResolveAs<CQZPOstrelBaseShape>(shape) != nullptr; }

LONG CHMIScriptMethodHost::GetOstrelFocusShape() { return GetFocusShape(); }

LONG CHMIScriptMethodHost::GetFocusShape()
{
    CQZPCanvasCore* canvas = Canvas();
    return canvas ? ShapeHandle(canvas->GetFocusShape()) : 0;
}

void CHMIScriptMethodHost::SetShapeDimension(LONG shape, LONG first, LONG second)
{
    if (CQZDrawShape* s = ResolveShape(shape))
        s->SetDimensions(first, second);
}

BOOL CHMIScriptMethodHost::GetShapeShowLabelAtFirst(LONG shape)
{
    CQZDrawShape* s = ResolveShape(shape);
    return s && s->GetShowLabelAtFirst();
}

void CHMIScriptMethodHost::SetShapeShowLabelAtFirst(LONG shape, BOOL flag)
{
    if (CQZDrawShape* s = ResolveShape(shape))
        s->SetShowLabelAtFirst(flag);
}

BOOL CHMIScriptMethodHost::GetShapeWithLabelShow(LONG shape)
{
    CQZDrawShape* s = ResolveShape(shape);
    return s && s->GetWithLabelShow();
}

void CHMIScriptMethodHost::SetShapeWithLabelShow(LONG shape, BOOL flag)
{
    if (CQZDrawShape* s = ResolveShape(shape))
        s->SetWithLabelShow(flag);
}

BOOL CHMIScriptMethodHost::GetShapeWithLabelEditing(LONG shape)
{
    CQZDrawShape* s = ResolveShape(shape);
    return s && s->GetWithLabelEditing();
}

void CHMIScriptMethodHost::SetShapeWithLabelEditing(LONG shape, BOOL flag)
{
    if (CQZDrawShape* s = ResolveShape(shape))
        s->SetWithLabelEditing(flag);
}

// Accepted and ignored, so a script that calls it runs on unchanged.
void CHMIScriptMethodHost::SetApplicationName(const CString&) {}

// Compares the shape's model pointer with the bound one. A handle that does not resolve gives
// FALSE, so FALSE does not prove that the shape is alive somewhere else.
BOOL CHMIScriptMethodHost::FindShapeWithinDataModel(LONG shape)
{
    CQZDrawShape* s = ResolveShape(shape);
    return s && s->GetModel() == m_pModel;
}

// ---------------------------------------------------------------------------------------------
// 34-40: the point list

void CHMIScriptMethodHost::MPreparePtAry() { m_arPoints.clear(); }

// The point list is state of the host that lives between calls. A script clears it with
// MPreparePtAry, appends here, and then calls one of the MAdd...Shape entries. Those read the list
// but do not empty it, so a second shape made without a new MPreparePtAry gets all the earlier
// points as well.
void CHMIScriptMethodHost::MAddPtToAry(LONG x, LONG y) { m_arPoints.push_back(POINT{x, y}); }

LONG CHMIScriptMethodHost::MAddPolylineShape(const CString& caption)
{
    // The empty list is refused before the shape is allocated: there would be no point to create
    // it from, and nothing would own the object on an early return.
    if (!IsBound() || !m_pModel || m_arPoints.empty())
        return 0;
    auto* line = new CQZLineShape;
    line->Create(m_arPoints.data(), static_cast<int>(m_arPoints.size()));
    return PlaceNew(line, caption, TRUE);
}

// The steps of MAddPolylineShape for any class T that has a default constructor and a Create
// taking a point array and its length. The four entries below differ only in the class they name,
// so a new shape drawn along points needs one more line there.
template <class T>
LONG CHMIScriptMethodHost::AddAlongPoints(const CString& caption)
{
    if (!IsBound() || !m_pModel || m_arPoints.empty())
        return 0;
    auto* s = new T;
    s->Create(m_arPoints.data(), static_cast<int>(m_arPoints.size()));
    return PlaceNew(s, caption, TRUE);
}

LONG CHMIScriptMethodHost::MAddPolygonShape(const CString& c) { return AddAlongPoints<CQZPolygonShape>(c); }
LONG CHMIScriptMethodHost::MAddBezierLineShape(const CString& c) { return AddAlongPoints<CQZBezierLineShape>(c); }
LONG CHMIScriptMethodHost::MAddCloseBezierLineShape(const CString& c) { return AddAlongPoints<CQZCloseBezierShape>(c); }
LONG CHMIScriptMethodHost::MAddExtBezierLineShape(const CString& c) { return AddAlongPoints<CQZPExtBezierLineShape>(c); }

// ---------------------------------------------------------------------------------------------
// 45-60: user properties and changes without undo

BOOL CHMIScriptMethodHost::AddUserProperty(LONG shape, LONG id, const QZ_VALUE& value)
{
    // Refused before the shape is looked at. A script cannot answer a box, so the refusal
    // goes to the log, not to a modal message in the middle of the run.
    if (id < kFirstUserPropertyId) {
        // The casts to long make the arguments fit %ld on platforms where LONG is a narrower type.
        qWarning("app: user property id %ld refused: ids below %ld belong to the shapes themselves",
                 static_cast<long>(id), static_cast<long>(kFirstUserPropertyId));
        return FALSE;
    }
    CQZDrawShape* s = ResolveShape(shape);
    if (!s)
        return FALSE;
    // The probe is wanted only for the answer whether the shape already has the id; its value is
    // dropped. Adding therefore never overwrites: a first call with id 10000 returns TRUE, a
    // second with the same id returns FALSE and keeps the first value. To change an existing
    // property a script uses the Change entries.
    QZ_VALUE probe;
    if (s->GetPropValue(probe, id))
        return FALSE;
    // The value is stored first and announced second, so whatever OnPropertyChange does with the
    // id already sees the new value.
    s->PutPropValue(id, value);
    s->OnPropertyChange(id);
    return TRUE;
}

// The comparison turns BOOL, which is an int, into a real bool. Without it the value would be
// built as an integer property, and the type of a user property is fixed by the constructor chosen
// here.
BOOL CHMIScriptMethodHost::AddBoolUserProperty(LONG s, LONG id, BOOL v) { return AddUserProperty(s, id, QZ_VALUE(v != 0)); }
BOOL CHMIScriptMethodHost::AddStringUserProperty(LONG s, LONG id, const CString& v) { return AddUserProperty(s, id, QZ_VALUE(v)); }
// The cast picks the int constructor, since LONG may be a type of its own.
BOOL CHMIScriptMethodHost::AddIntUserProperty(LONG s, LONG id, LONG v) { return AddUserProperty(s, id, QZ_VALUE(int(v))); }
BOOL CHMIScriptMethodHost::AddFloatUserProperty(LONG s, LONG id, float v) { return AddUserProperty(s, id, QZ_VALUE(v)); }
BOOL CHMIScriptMethodHost::AddDoubleUserProperty(LONG s, LONG id, double v) { return AddUserProperty(s, id, QZ_VALUE(v)); }
BOOL CHMIScriptMethodHost::AddDateUserProperty(LONG s, LONG id, const COleDateTime& v) { return AddUserProperty(s, id, QZ_VALUE(v)); }
// COLORREF and DWORD are the same C++ type, so no overload could tell a colour from a plain
// number. That is why these two go through named factories.
BOOL CHMIScriptMethodHost::AddColorUserProperty(LONG s, LONG id, LONG v) { return AddUserProperty(s, id, QZ_VALUE::FromColor(COLORREF(v))); }
BOOL CHMIScriptMethodHost::AddDWordUserProperty(LONG s, LONG id, LONG v) { return AddUserProperty(s, id, QZ_VALUE::FromDWord(DWORD(v))); }

// Writes straight to the shape, past the undo stack. Unlike AddUserProperty it has no lower limit
// for ids and does not ask whether the property exists, so the shapes' own properties can be set
// this way. Unlike the direct path of ChangeSingle it does not call UpdateControl.
void CHMIScriptMethodHost::ChangeWithoutUndo(LONG shape, LONG id, const QZ_VALUE& value)
{
    CQZDrawShape* s = ResolveShape(shape);
    if (!s)
        return;
    s->PutPropValue(id, value);
    s->OnPropertyChange(id);
}

void CHMIScriptMethodHost::ChangeShapeBoolWithoutUndo(LONG s, LONG id, BOOL v) { ChangeWithoutUndo(s, id, QZ_VALUE(v != 0)); }
void CHMIScriptMethodHost::ChangeShapeStringWithoutUndo(LONG s, LONG id, const CString& v) { ChangeWithoutUndo(s, id, QZ_VALUE(v)); }
void CHMIScriptMethodHost::ChangeShapeIntWithoutUndo(LONG s, LONG id, LONG v) { ChangeWithoutUndo(s, id, QZ_VALUE(int(v))); }
void CHMIScriptMethodHost::ChangeShapeFloatWithoutUndo(LONG s, LONG id, float v) { ChangeWithoutUndo(s, id, QZ_VALUE(v)); }
void CHMIScriptMethodHost::ChangeShapeDoubleWithoutUndo(LONG s, LONG id, double v) { ChangeWithoutUndo(s, id, QZ_VALUE(v)); }
void CHMIScriptMethodHost::ChangeShapeDWordWithoutUndo(LONG s, LONG id, LONG v) { ChangeWithoutUndo(s, id, QZ_VALUE::FromDWord(DWORD(v))); }
void CHMIScriptMethodHost::ChangeShapeColorWithoutUndo(LONG s, LONG id, LONG v) { ChangeWithoutUndo(s, id, QZ_VALUE::FromColor(COLORREF(v))); }
void CHMIScriptMethodHost::ChangeShapeDateWithoutUndo(LONG s, LONG id, const COleDateTime& v) { ChangeWithoutUndo(s, id, QZ_VALUE(v)); }

// ---------------------------------------------------------------------------------------------
// 42, 61-67: links of the screen, of the selection and of one shape

namespace {

// Counts by dynamic_cast, so classes derived from T count too. NthKind uses the same test, which
// keeps a count and the valid indices over the same list in step: a count of 3 means that 0, 1 and
// 2 answer.
template <class T>
int CountKind(const CQZCompList& list)
{
    return static_cast<int>(std::count_if(list.begin(), list.end(), [](CQZDrawShape* s) {
        return dynamic_cast<T*>(s) != nullptr;
    }));
}

// Finds the element numbered index among those of kind T, counting from 0 and skipping the others.
// List is a parameter of its own so that both the library's shape list and a vector of a derived
// class fit. An index past the last match gives nullptr.
template <class T, class List>
CQZDrawShape* NthKind(const List& list, LONG index)
{
    if (index < 0)
        return nullptr;
    // The countdown moves only on a match, because && skips index-- when the cast fails. For the
    // list rectangle, link, rectangle, link and index 1, the first link sees 1 and leaves 0, and
    // the second sees 0 and is returned.
    for (auto* s : list)
        if (dynamic_cast<T*>(s) && index-- == 0)
            return s;
    return nullptr;
}

} // namespace

LONG CHMIScriptMethodHost::GetShapeCenterPort(LONG shape)
{
    auto* s = ResolveAs<CQZDrawPortsShape>(shape);
    return s ? ShapeHandle(s->GetCenterPort()) : 0;
}

// The link entries of the screen walk the model's shape list anew on each call. An index is
// therefore good only until a shape is added or removed; a script that deletes links while it
// counts upwards would skip some.
LONG CHMIScriptMethodHost::GetLinkCount() { return IsBound() && m_pModel ? CountKind<CQZLinkShape>(m_pModel->GetShapes()) : 0; }

LONG CHMIScriptMethodHost::GetLinkAt(LONG index)
{
    return IsBound() && m_pModel ? ShapeHandle(NthKind<CQZLinkShape>(m_pModel->GetShapes(), index)) : 0;
}

// Counts the links within the selection only. The indices of GetSelectedLinkAt follow the order of
// the selection list and have nothing to do with those of GetLinkAt.
LONG CHMIScriptMethodHost::GetSelectedLinkCount()
{
    CQZPCanvasCore* canvas = Canvas();
    return canvas ? CountKind<CQZLinkShape>(canvas->GetSelectShapes()) : 0;
}

LONG CHMIScriptMethodHost::GetSelectedLinkAt(LONG index)
{
    CQZPCanvasCore* canvas = Canvas();
    return canvas ? ShapeHandle(NthKind<CQZLinkShape>(canvas->GetSelectShapes(), index)) : 0;
}

LONG CHMIScriptMethodHost::GetShapeLinksCount(LONG shape)
{
    auto* s = ResolveAs<CQZDrawPortsShape>(shape);
    return s ? static_cast<LONG>(s->GetAllLinks().size()) : 0;
}

LONG CHMIScriptMethodHost::GetShapeLinksAtIndex(LONG shape, LONG index)
{
    auto* s = ResolveAs<CQZDrawPortsShape>(shape);
    return s ? ShapeHandle(NthKind<CQZLinkShape>(s->GetAllLinks(), index)) : 0;
}

// 68-83: the rest of the link graph, each a count and an element over one list of the shape
namespace {
// Takes the list as a pointer to a member function, so one body serves all the graph queries, and
// T is deduced from the vector which that function returns. A null s, meaning a handle that is
// dead or names a shape without ports, counts as an empty list.
template <class T>
LONG GraphCount(const CQZDrawPortsShape* s, std::vector<T*> (CQZDrawPortsShape::*list)() const)
{
    return s ? static_cast<LONG>((s->*list)().size()) : 0;
}
// The element that belongs to GraphCount. Here T is the list's own element type, so the kind test
// in NthKind turns nothing away but null, and what is left of it is the range check. The vector is
// a temporary, but the returned pointer names a shape, so it outlives the list. The list is built
// again for every index asked.
template <class T>
CQZDrawShape* GraphAt(const CQZDrawPortsShape* s, std::vector<T*> (CQZDrawPortsShape::*list)() const, LONG index)
{
    return s ? NthKind<T>((s->*list)(), index) : nullptr;
}
} // namespace

// From here on the entries come in pairs, and both halves of a pair must name the same list
// function. If they differed, a script looping up to the count would get wrong shapes or zeros.
LONG CHMIScriptMethodHost::GetShapeFromLinksCount(LONG shape)
{
    return GraphCount(ResolveAs<CQZDrawPortsShape>(shape), &CQZDrawPortsShape::GetAllFromLinks);
}
LONG CHMIScriptMethodHost::GetShapeFromLinksAtIndex(LONG shape, LONG index)
{
    return ShapeHandle(GraphAt(ResolveAs<CQZDrawPortsShape>(shape), &CQZDrawPortsShape::GetAllFromLinks, index));
}

LONG CHMIScriptMethodHost::GetShapeToLinksCount(LONG shape)
{
    return GraphCount(ResolveAs<CQZDrawPortsShape>(shape), &CQZDrawPortsShape::GetAllToLinks);
}
LONG CHMIScriptMethodHost::GetShapeToLinksAtIndex(LONG shape, LONG index)
{
    return ShapeHandle(GraphAt(ResolveAs<CQZDrawPortsShape>(shape), &CQZDrawPortsShape::GetAllToLinks, index));
}

// The three "Direct" pairs read the GetAllLink...Shapes lists. The "AllLinked" pairs further down
// read the GetShapesLinked... lists, so the word All in a library name does not mark the wider
// query.
LONG CHMIScriptMethodHost::GetDirectLinkedShapeCount(LONG shape)
{
    return GraphCount(ResolveAs<CQZDrawPortsShape>(shape), &CQZDrawPortsShape::GetAllLinkShapes);
}
LONG CHMIScriptMethodHost::GetDirectLinkedShapeAt(LONG shape, LONG index)
{
    return ShapeHandle(GraphAt(ResolveAs<CQZDrawPortsShape>(shape), &CQZDrawPortsShape::GetAllLinkShapes, index));
}

LONG CHMIScriptMethodHost::GetDirectLinkedFromShapeCount(LONG shape)
{
    return GraphCount(ResolveAs<CQZDrawPortsShape>(shape), &CQZDrawPortsShape::GetAllLinkFromShapes);
}
LONG CHMIScriptMethodHost::GetDirectLinkedFromShapeAt(LONG shape, LONG index)
{
    return ShapeHandle(GraphAt(ResolveAs<CQZDrawPortsShape>(shape), &CQZDrawPortsShape::GetAllLinkFromShapes, index));
}

LONG CHMIScriptMethodHost::GetDirectLinkedToShapeCount(LONG shape)
{
    return GraphCount(ResolveAs<CQZDrawPortsShape>(shape), &CQZDrawPortsShape::GetAllLinkToShapes);
}
LONG CHMIScriptMethodHost::GetDirectLinkedToShapeAt(LONG shape, LONG index)
{
    return ShapeHandle(GraphAt(ResolveAs<CQZDrawPortsShape>(shape), &CQZDrawPortsShape::GetAllLinkToShapes, index));
}

// This pair and the two after it use the GetShapesLinked family, not the GetAllLink...Shapes lists
// of the "Direct" entries above. Keep the families apart when a pair is added or changed.
LONG CHMIScriptMethodHost::GetAllLinkedShapeCount(LONG shape)
{
    return GraphCount(ResolveAs<CQZDrawPortsShape>(shape), &CQZDrawPortsShape::GetShapesLinked);
}
LONG CHMIScriptMethodHost::GetAllLinkedShapeAt(LONG shape, LONG index)
{
    return ShapeHandle(GraphAt(ResolveAs<CQZDrawPortsShape>(shape), &CQZDrawPortsShape::GetShapesLinked, index));
}

LONG CHMIScriptMethodHost::GetAllLinkedFromShapeCount(LONG shape)
{
    return GraphCount(ResolveAs<CQZDrawPortsShape>(shape), &CQZDrawPortsShape::GetShapesLinkedFrom);
}
LONG CHMIScriptMethodHost::GetAllLinkedFromShapeAt(LONG shape, LONG index)
{
    return ShapeHandle(GraphAt(ResolveAs<CQZDrawPortsShape>(shape), &CQZDrawPortsShape::GetShapesLinkedFrom, index));
}

LONG CHMIScriptMethodHost::GetAllLinkedToShapeCount(LONG shape)
{
    return GraphCount(ResolveAs<CQZDrawPortsShape>(shape), &CQZDrawPortsShape::GetShapesLinkedTo);
}
LONG CHMIScriptMethodHost::GetAllLinkedToShapeAt(LONG shape, LONG index)
{
    return ShapeHandle(GraphAt(ResolveAs<CQZDrawPortsShape>(shape), &CQZDrawPortsShape::GetShapesLinkedTo, index));
}

// ---------------------------------------------------------------------------------------------
// 5, 65, 86-98: adding and removing

void CHMIScriptMethodHost::RemoveShapeWithoutUndo(LONG shape)
{
    // The model is compared as well as the handle, because the steps below tell m_pModel about the
    // removal and must not do so for a shape of another model.
    CQZDrawShape* s = ResolveShape(shape);
    if (!s || s->GetModel() != m_pModel)
        return;
    // The selection lets go first. Removing the shape may end its last reference, and the canvas
    // must not be left with a pointer to it.
    if (CQZPCanvasCore* canvas = Canvas())
        canvas->RemoveFromSelection(s);
    if (CQZDrawShape* parent = s->GetParentComp()) {
        // Only a composite can give a child back. When the parent is of another kind the shape
        // stays where it is, though it has already left the selection.
        if (parent->IsKindOf(RUNTIME_CLASS(CQZCompositeShape))) {
            // The model hears of the shape and of everything nested in it before the composite
            // drops it. After RemoveShape the object may be gone, and its children could no longer
            // be walked.
            QZForEachShapeDeep({s}, [this](CQZDrawShape* c) { m_pModel->OnShapeDetached(c); });
            static_cast<CQZCompositeShape*>(parent)->RemoveShape(s);
        }
        return;
    }
    // A shape without a parent need not be one of the page's own, so it is looked up in the
    // model's list first and left alone when it is not there.
    if (std::find(m_pModel->GetShapes().begin(), m_pModel->GetShapes().end(), s) != m_pModel->GetShapes().end())
        m_pModel->RemoveShape(s);
}

namespace {

// Builds a shape from its box and caption, for any T with a default constructor and a matching
// Create. The result has no owner yet, so each caller must pass it to PlaceNew on every path that
// follows.
template <class T>
T* NewBoxed(int l, int t, int r, int b, const CString& caption)
{
    auto* s = new T;
    s->Create(QZPRect(l, t, r, b), caption);
    return s;
}

} // namespace

// The boxed shapes set the modified flag as the lines do: every shape a script adds is a
// change of the screen that a later Write or the close question must see.
LONG CHMIScriptMethodHost::AddRectShape(int l, int t, int r, int b, const CString& caption)
{
    // The test comes before NewBoxed in the same expression, so without a screen nothing is
    // allocated. The other boxed entries keep to this pattern.
    return IsBound() && m_pModel ? PlaceNew(NewBoxed<CQZRectShape>(l, t, r, b, caption), caption, TRUE) : 0;
}

LONG CHMIScriptMethodHost::AddHyLinkShape(int l, int t, int r, int b, const CString& caption)
{
    return IsBound() && m_pModel ? PlaceNew(NewBoxed<CQZHyLinkShape>(l, t, r, b, caption), caption, TRUE) : 0;
}

LONG CHMIScriptMethodHost::AddTextShape(int l, int t, int r, int b, const CString& caption)
{
    return IsBound() && m_pModel ? PlaceNew(NewBoxed<CQZStaticShape>(l, t, r, b, caption), caption, TRUE) : 0;
}

LONG CHMIScriptMethodHost::AddEllipseShape(int l, int t, int r, int b, const CString& caption)
{
    return IsBound() && m_pModel ? PlaceNew(NewBoxed<CQZEllipseShape>(l, t, r, b, caption), caption, TRUE) : 0;
}

LONG CHMIScriptMethodHost::AddRoundRectShape(int l, int t, int r, int b, const CString& caption)
{
    return IsBound() && m_pModel ? PlaceNew(NewBoxed<CQZRoundRectShape>(l, t, r, b, caption), caption, TRUE) : 0;
}

LONG CHMIScriptMethodHost::AddBmpFileShape(int l, int t, int r, int b, const CString& file, const CString& caption)
{
    // Checked before the file is looked at, so an unbound host neither tests the path nor loads a
    // picture.
    if (!IsBound() || !m_pModel)
        return 0;
    // A picture of the media folder (the name stays the shape's, as the designer stores it)
    scriptpaths::Inside("app", "AddBmpFileShape", file, GetProgramFolder() + "MediaFiles");
    auto* s = NewBoxed<CQZImageShape>(l, t, r, b, caption);
    // A picture that does not load leaves an empty frame; the log says which file it was
    if (!s->LoadImageA(file))
        qWarning("app.AddBmpFileShape: the picture \"%s\" could not be loaded", file.GetString());
    // The shape is placed and its handle returned whether or not the picture loaded. A non-zero
    // answer therefore says nothing about the file; only the log does.
    return PlaceNew(s, caption, TRUE);
}

// Shared by the EMF and WMF entries. T must offer LoadImageA and GetLoadError on top of what
// NewBoxed needs. The entry argument is the name the script called, used for the path check and
// the log line, so it has to match the public method.
template <class T>
LONG CHMIScriptMethodHost::AddMetaFileShape(int l, int t, int r, int b, const CString& file, const CString& caption,
                                            const char* entry)
{
    if (!IsBound() || !m_pModel)
        return 0;
    scriptpaths::Inside("app", entry, file, GetProgramFolder() + "MediaFiles");
    auto* s = NewBoxed<T>(l, t, r, b, caption);
    // The frame stays when the picture does not load; the log says which file and why
    if (!s->LoadImageA(file))
        qWarning("app.%s: the picture \"%s\" was not loaded: %s", entry, file.GetString(), s->GetLoadError().GetString());
    return PlaceNew(s, caption, TRUE);
}

LONG CHMIScriptMethodHost::AddEmfFileShape(int l, int t, int r, int b, const CString& file, const CString& caption)
{
    return AddMetaFileShape<CQZEMFShape>(l, t, r, b, file, caption, "AddEmfFileShape");
}

LONG CHMIScriptMethodHost::AddWmfFileShape(int l, int t, int r, int b, const CString& file, const CString& caption)
{
    return AddMetaFileShape<CQZWMFShape>(l, t, r, b, file, caption, "AddWmfFileShape");
}

LONG CHMIScriptMethodHost::AddShapeByType(int type, int l, int t, int r, int b, const CString& caption)
{
    if (!IsBound() || !m_pModel)
        return 0;
    // The model makes this shape itself, so PlaceNew is not used and only the caption and the
    // modified flag are left to set here. A null result, as for a type the model does not make,
    // leaves the flag untouched.
    CQZDrawShape* s = m_pModel->AddShapeByTypeNew(static_cast<UINT>(type), CRect(l, t, r, b));
    if (!s)
        return 0;
    s->SetObjectCaption(caption);
    m_pModel->SetModifiedFlag(TRUE);
    return ShapeHandle(s);
}

// A line from two points, independent of the list that MAddPtToAry fills. The script gives no
// caption, so the model supplies a unique one for the type. An arrow goes on the second point's
// end only, in the default style from gfxData.
LONG CHMIScriptMethodHost::AddLineShape(LONG x1, LONG y1, LONG x2, LONG y2, BOOL arrow)
{
    if (!IsBound() || !m_pModel)
        return 0;
    const POINT pts[2] = {{x1, y1}, {x2, y2}};
    auto* line = new CQZLineShape;
    line->Create(pts, 2);
    if (arrow)
        line->SetEndArrowType(gfxData.m_nDefaultArrowType);
    return PlaceNew(line, m_pModel->GetUniqueCaption(line->GetType()), TRUE);
}

// Differs from AddLineShape in that the arrows flag sets both ends, and in the extra length, which
// is handed to the shape's Create together with the two points.
LONG CHMIScriptMethodHost::AddDimLineShape(LONG x1, LONG y1, LONG x2, LONG y2, LONG length, BOOL arrows)
{
    if (!IsBound() || !m_pModel)
        return 0;
    auto* line = new CQZDimLineShape;
    line->Create(POINT{x1, y1}, POINT{x2, y2}, length);
    if (arrows) {
        line->SetEndArrowType(gfxData.m_nDefaultArrowType);
        line->SetStartArrowType(gfxData.m_nDefaultArrowType);
    }
    return PlaceNew(line, m_pModel->GetUniqueCaption(line->GetType()), TRUE);
}

// Makes a shape that is not on the screen yet. It is neither inserted nor counted as a change of
// the model; the script sets it up and then places it with AddShapeWithoutUndo or AddShapeToBack.
// If it never does, the destructor of this host releases the shape.
LONG CHMIScriptMethodHost::CreateShape(int type, int l, int t, int r, int b, const CString& text)
{
    if (!IsBound() || !m_pModel)
        return 0;
    CRect rc(l, t, r, b);
    CQZDrawShape* s = m_pModel->DoCreateShapeByType(static_cast<UINT>(type), rc, CString(), nullptr);
    if (!s)
        return 0;
    s->SetObjectCaption(text);
    m_offScreen.push_back(s);  // the factory's reference: ours until AddShapeWithoutUndo places it
    return ShapeHandle(s);
}

// The copy waits off the screen as a shape from CreateShape does, so a script must place it before
// it shows. The original is not changed.
LONG CHMIScriptMethodHost::CloneShape(LONG shape)
{
    CQZDrawShape* s = ResolveShape(shape);
    if (!s)
        return 0;
    CQZDrawShape* copy = s->Copy();
    // The list must own one reference. CreateShape gets it from the factory, while the copy needs
    // it taken here; it is the one that is later handed to the model or released by the
    // destructor.
    copy->AddRef();
    m_offScreen.push_back(copy);  // ours until AddShapeWithoutUndo places it
    return ShapeHandle(copy);
}

// ---------------------------------------------------------------------------------------------
// Modified flag

void CHMIScriptMethodHost::SetModifiedFlag(BOOL flag)
{
    if (IsBound() && m_pModel)
        m_pModel->SetModifiedFlag(flag);
}

BOOL CHMIScriptMethodHost::GetModifiedFlag() { return IsBound() && m_pModel && m_pModel->IsModified(); }
BOOL CHMIScriptMethodHost::IsModified() { return GetModifiedFlag(); }

// ---------------------------------------------------------------------------------------------
// 237-265: typed changes

void CHMIScriptMethodHost::ChangeModelBoolProp(BOOL v, LONG id) { if (IsBound() && m_pModel) m_pModel->ChangeModelBoolProp(v, id); }
void CHMIScriptMethodHost::ChangeModelStringProp(const CString& v, LONG id) { if (IsBound() && m_pModel) m_pModel->ChangeModelStringProp(v, id); }
void CHMIScriptMethodHost::ChangeModelIntProp(LONG v, LONG id) { if (IsBound() && m_pModel) m_pModel->ChangeModelIntProp(v, id); }
// The script's signed number is reinterpreted, not checked: -1 becomes 4294967295 in a 32-bit
// UINT.
void CHMIScriptMethodHost::ChangeModelUINTProp(LONG v, LONG id) { if (IsBound() && m_pModel) m_pModel->ChangeModelUINTProp(UINT(v), id); }
void CHMIScriptMethodHost::ChangeModelFloatProp(float v, LONG id) { if (IsBound() && m_pModel) m_pModel->ChangeModelFloatProp(v, id); }
void CHMIScriptMethodHost::ChangeModelDoubleProp(double v, LONG id) { if (IsBound() && m_pModel) m_pModel->ChangeModelDoubleProp(v, id); }
void CHMIScriptMethodHost::ChangeModelDateTimeProp(const COleDateTime& v, LONG id) { if (IsBound() && m_pModel) m_pModel->ChangeModelDateTimeProp(DATE(v), id); }
void CHMIScriptMethodHost::ChangeModelColorProp(LONG v, LONG id) { if (IsBound() && m_pModel) m_pModel->ChangeModelColorProp(COLORREF(v), id); }
void CHMIScriptMethodHost::ChangeModelDWordProp(LONG v, int id) { if (IsBound() && m_pModel) m_pModel->ChangeModelDWordProp(DWORD(v), id); }

void CHMIScriptMethodHost::ChangeSingle(LONG shape, LONG id, const QZ_VALUE& value)
{
    CQZDrawShape* s = ResolveShape(shape);
    if (!s)
        return;
    // one step of the view's undo stack
    if (CQZScriptView* view = ScriptView()) {
        // The view takes over the whole change here, so the direct writes below must not run as
        // well; they would apply the value a second time, outside the undo step.
        view->ChangeSingleShapeProp(s, int(id), value);
        return;
    }
    // Without a script view there is no undo stack to use. The shape is written directly, and
    // UpdateControl follows once the value is stored and announced.
    s->PutPropValue(id, value);
    s->OnPropertyChange(id);
    s->UpdateControl();
}

void CHMIScriptMethodHost::ChangeSingleShapeBoolProp(LONG s, BOOL v, LONG id) { ChangeSingle(s, id, QZ_VALUE(v != 0)); }
void CHMIScriptMethodHost::ChangeSingleShapeStringProp(LONG s, const CString& v, LONG id) { ChangeSingle(s, id, QZ_VALUE(v)); }
void CHMIScriptMethodHost::ChangeSingleShapeIntProp(LONG s, LONG v, LONG id) { ChangeSingle(s, id, QZ_VALUE(int(v))); }
// Unsigned values travel as the int variant, exactly like the Int entry above, and
// GetShapeUINTProp asks for the int type when it reads.
void CHMIScriptMethodHost::ChangeSingleShapeUINTProp(LONG s, LONG v, LONG id) { ChangeSingle(s, id, QZ_VALUE(int(v))); }
void CHMIScriptMethodHost::ChangeSingleShapeFloatProp(LONG s, float v, LONG id) { ChangeSingle(s, id, QZ_VALUE(v)); }
void CHMIScriptMethodHost::ChangeSingleShapeDoubleProp(LONG s, double v, LONG id) { ChangeSingle(s, id, QZ_VALUE(v)); }
void CHMIScriptMethodHost::ChangeSingleShapeDateTimeProp(LONG s, const COleDateTime& v, LONG id) { ChangeSingle(s, id, QZ_VALUE(v)); }
void CHMIScriptMethodHost::ChangeSingleShapeColorProp(LONG s, LONG v, LONG id) { ChangeSingle(s, id, QZ_VALUE::FromColor(COLORREF(v))); }
void CHMIScriptMethodHost::ChangeSingleShapeDWordProp(LONG s, LONG v, LONG id) { ChangeSingle(s, id, QZ_VALUE::FromDWord(DWORD(v))); }

// The selection's counterpart of ChangeSingle: the view makes the change when there is one,
// otherwise each selected shape is written directly. Without a canvas there is no selection and
// nothing happens.
void CHMIScriptMethodHost::ChangeSelection(LONG id, const QZ_VALUE& value)
{
    CQZPCanvasCore* canvas = Canvas();
    if (!canvas)
        return;
    if (CQZScriptView* view = ScriptView()) {
        view->ChangeSelectionProp(int(id), value);
        return;
    }
    // A copy, not a reference. OnPropertyChange and UpdateControl run the shapes' own code, and if
    // that altered the selection, a loop over the live list would break.
    const CQZCompList selection = canvas->GetSelectShapes();
    for (CQZDrawShape* s : selection) {
        s->PutPropValue(id, value);
        s->OnPropertyChange(id);
        s->UpdateControl();
    }
}

void CHMIScriptMethodHost::ChangeSelectionBoolProp(BOOL v, LONG id) { ChangeSelection(id, QZ_VALUE(v != 0)); }
void CHMIScriptMethodHost::ChangeSelectionStringProp(const CString& v, LONG id) { ChangeSelection(id, QZ_VALUE(v)); }
void CHMIScriptMethodHost::ChangeSelectionIntProp(LONG v, LONG id) { ChangeSelection(id, QZ_VALUE(int(v))); }
void CHMIScriptMethodHost::ChangeSelectionUINTProp(LONG v, LONG id) { ChangeSelection(id, QZ_VALUE(int(v))); }
void CHMIScriptMethodHost::ChangeSelectionFloatProp(float v, LONG id) { ChangeSelection(id, QZ_VALUE(v)); }
void CHMIScriptMethodHost::ChangeSelectionDoubleProp(double v, LONG id) { ChangeSelection(id, QZ_VALUE(v)); }
void CHMIScriptMethodHost::ChangeSelectionDateTimeProp(const COleDateTime& v, LONG id) { ChangeSelection(id, QZ_VALUE(v)); }
void CHMIScriptMethodHost::ChangeSelectionColorProp(LONG v, LONG id) { ChangeSelection(id, QZ_VALUE::FromColor(COLORREF(v))); }
void CHMIScriptMethodHost::ChangeSelectionDWordProp(LONG v, LONG id) { ChangeSelection(id, QZ_VALUE::FromDWord(DWORD(v))); }

// The slot holds the script's number, never anything the player follows
void CHMIScriptMethodHost::AddUserData(LONG shape, LONG value)
{
    // The number is widened to pointer size with its sign and stored in the pointer itself.
    // GetUserData cuts it back, so -5 comes out as -5 on 64-bit platforms too.
    if (CQZDrawShape* s = ResolveShape(shape))
        s->SetItemData(reinterpret_cast<void*>(static_cast<std::intptr_t>(value)));
}

LONG CHMIScriptMethodHost::GetUserData(LONG shape)
{
    CQZDrawShape* s = ResolveShape(shape);
    // A handle that does not resolve also gives 0, so a script that needs to tell "no shape" from
    // "nothing stored" should not use 0 as a value.
    return s ? static_cast<LONG>(reinterpret_cast<std::intptr_t>(s->GetItemData())) : 0;
}

// ---------------------------------------------------------------------------------------------
// Typed reads: a fresh value of the type, filled by the library when it has the id

QZ_VALUE CHMIScriptMethodHost::ReadShape(LONG shape, LONG id, int type) const
{
    QZ_VALUE v;
    // The type is set before the read, since it states which member the caller will look at. The
    // result of GetPropValue is ignored: for a dead handle or an id the shape lacks, the caller
    // gets whatever a fresh value of that type holds, and no error.
    v.SetType(type);
    if (CQZDrawShape* s = ResolveShape(shape))
        s->GetPropValue(v, id);
    return v;
}

QZ_VALUE CHMIScriptMethodHost::ReadModel(LONG id, int type) const
{
    QZ_VALUE v;
    v.SetType(type);
    if (IsBound() && m_pModel) {
        const int n = id;
        m_pModel->GetModelPropValue(v, n);
    }
    return v;
}

// In each of these getters the type constant and the member read must belong together. Asking for
// one type and reading the member of another would return a field that the library did not fill.
BOOL CHMIScriptMethodHost::GetShapeBoolProp(LONG s, LONG id) { return ReadShape(s, id, QZ_VALUE::QZ_VT_BOOL).m_bValue; }
CString CHMIScriptMethodHost::GetShapeStringProp(LONG s, LONG id) { return ReadShape(s, id, QZ_VALUE::QZ_VT_STRING).m_strValue; }
LONG CHMIScriptMethodHost::GetShapeIntProp(LONG s, LONG id) { return ReadShape(s, id, QZ_VALUE::QZ_VT_INT).m_nValue; }
int CHMIScriptMethodHost::GetShapeUINTProp(LONG s, LONG id)
{
    // The property is read as an int, cut to its low 16 bits and then taken as signed. 1000 stays
    // 1000, 40000 becomes -25536 and 70000 becomes 4464, so only values from -32768 to 32767 come
    // back unchanged.
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(ReadShape(s, id, QZ_VALUE::QZ_VT_INT).m_nValue));
}
float CHMIScriptMethodHost::GetShapeFloatProp(LONG s, LONG id) { return ReadShape(s, id, QZ_VALUE::QZ_VT_FLOAT).m_fValue; }
double CHMIScriptMethodHost::GetShapeDoubleProp(LONG s, LONG id) { return ReadShape(s, id, QZ_VALUE::QZ_VT_DOUBLE).m_dValue; }
// The date goes out as a DATE, a double that counts days with the time of day as the fraction,
// whereas the Change entries take a COleDateTime.
double CHMIScriptMethodHost::GetShapeDateTimeProp(LONG s, LONG id) { return DATE(ReadShape(s, id, QZ_VALUE::QZ_VT_DATETIME).m_dtValue); }
LONG CHMIScriptMethodHost::GetShapeColorProp(LONG s, LONG id) { return LONG(ReadShape(s, id, QZ_VALUE::QZ_VT_COLOR).m_crValue); }
LONG CHMIScriptMethodHost::GetShapeColorProp2(LONG s, LONG id) { return GetShapeColorProp(s, id); }
LONG CHMIScriptMethodHost::GetShapeDwordProp(LONG s, LONG id) { return LONG(ReadShape(s, id, QZ_VALUE::QZ_VT_DWORD).m_dwValue); }

BOOL CHMIScriptMethodHost::GetModelBoolProp(LONG id) { return ReadModel(id, QZ_VALUE::QZ_VT_BOOL).m_bValue; }
CString CHMIScriptMethodHost::GetModelStringProp(LONG id) { return ReadModel(id, QZ_VALUE::QZ_VT_STRING).m_strValue; }
LONG CHMIScriptMethodHost::GetModelIntProp(LONG id) { return ReadModel(id, QZ_VALUE::QZ_VT_INT).m_nValue; }
float CHMIScriptMethodHost::GetModelFloatProp(LONG id) { return ReadModel(id, QZ_VALUE::QZ_VT_FLOAT).m_fValue; }
double CHMIScriptMethodHost::GetModelDoubleProp(LONG id) { return ReadModel(id, QZ_VALUE::QZ_VT_DOUBLE).m_dValue; }
double CHMIScriptMethodHost::GetModelDateTimeProp(LONG id) { return DATE(ReadModel(id, QZ_VALUE::QZ_VT_DATETIME).m_dtValue); }
// The id arrives as a float and is cut toward zero
LONG CHMIScriptMethodHost::GetModelColorProp(float id) { return LONG(ReadModel(static_cast<LONG>(id), QZ_VALUE::QZ_VT_COLOR).m_crValue); }
LONG CHMIScriptMethodHost::GetModelDWordProp(LONG id) { return LONG(ReadModel(id, QZ_VALUE::QZ_VT_DWORD).m_dwValue); }

// ---------------------------------------------------------------------------------------------
// 266-269, 399-412, 450-460, 466, 500, 514-516: geometry and points

void CHMIScriptMethodHost::MoveShape(LONG shape, LONG dx, LONG dy)
{
    CQZDrawShape* s = ResolveShape(shape);
    if (!s)
        return;
    // Taken as a copy before the move. Afterwards the shape reports only its new place, and the
    // old one would stay painted on the canvas.
    const QZPRect rcOld = s->GetBoundRect();
    s->MoveShape(dx, dy);
    // A move can carry the shape far away, so the two places may be repainted separately. Resizing
    // and rotating pass FALSE and always repaint one area spanning both.
    RepaintChange(rcOld, s, TRUE);
}

void CHMIScriptMethodHost::ResizeShape(LONG shape, double a, double b, double c, double d)
{
    CQZDrawShape* s = ResolveShape(shape);
    if (!s)
        return;
    // The shape's rectangle scaled by a (x) and b (y) about the point (c, d)
    const QZPRect rcOld = s->GetBoundRect();
    const QZPRect& rc = s->GetDrawRect();
    // Each edge keeps its distance from the fixed point times the factor. With a = 2 and c = 100,
    // a left edge at 110 goes to 120 and a right edge at 150 goes to 200, so the width grows from
    // 40 to 80. An edge lying on c does not move. Halves are rounded away from zero.
    auto mx = [&](double x) { return LONG(std::lround(c + (x - c) * a)); };
    auto my = [&](double y) { return LONG(std::lround(d + (y - d) * b)); };
    s->ScaleShape(rc, QZPRect(mx(rc.left), my(rc.top), mx(rc.right), my(rc.bottom)));
    RepaintChange(rcOld, s, FALSE);
}

void CHMIScriptMethodHost::RotateShape(LONG shape, LONG angle, double x, double y)
{
    CQZDrawShape* s = ResolveShape(shape);
    if (!s)
        return;
    const QZPRect rcOld = s->GetBoundRect();
    // Degrees become tenths, so 45 is passed as 450. The pivot is rounded to whole units, 10.5 to
    // 11 and -10.5 to -11, because the library takes a POINT.
    s->RotateShapeAbout(angle * 10, POINT{LONG(std::lround(x)), LONG(std::lround(y))});
    RepaintChange(rcOld, s, FALSE);
}

// Gives the shape a new rectangle outright, by its four edges and not by width and height. The
// jump may be a long one, hence the split repaint as in MoveShape.
void CHMIScriptMethodHost::PositionShape(LONG shape, LONG l, LONG t, LONG r, LONG b)
{
    CQZDrawShape* s = ResolveShape(shape);
    if (!s)
        return;
    const QZPRect rcOld = s->GetBoundRect();
    s->PositionShape(QZPRect(l, t, r, b));
    RepaintChange(rcOld, s, TRUE);
}

LONG CHMIScriptMethodHost::GetBoundXPos(LONG shape) { CQZDrawShape* s = ResolveShape(shape); return s ? s->GetBoundRect().left : 0; }
LONG CHMIScriptMethodHost::GetBoundYPos(LONG shape) { CQZDrawShape* s = ResolveShape(shape); return s ? s->GetBoundRect().top : 0; }
// Width and height answer 1, not 0, for a handle that does not resolve, while the positions answer
// 0. A script that divides by a size thus does not divide by zero when the shape is missing, but
// it also cannot take 1 as proof of a shape.
LONG CHMIScriptMethodHost::GetBoundWidth(LONG shape) { CQZDrawShape* s = ResolveShape(shape); return s ? s->GetBoundRect().Width() : 1; }
LONG CHMIScriptMethodHost::GetBoundHeight(LONG shape) { CQZDrawShape* s = ResolveShape(shape); return s ? s->GetBoundRect().Height() : 1; }
// The snap entries read GetSnapRect where the bound entries above read GetBoundRect. The two
// rectangles are separate queries of the shape, so a script should not mix a position from one
// with a size from the other.
LONG CHMIScriptMethodHost::GetSnapXPos(LONG shape) { CQZDrawShape* s = ResolveShape(shape); return s ? s->GetSnapRect().left : 0; }
LONG CHMIScriptMethodHost::GetSnapYPos(LONG shape) { CQZDrawShape* s = ResolveShape(shape); return s ? s->GetSnapRect().top : 0; }
LONG CHMIScriptMethodHost::GetSnapWidth(LONG shape) { CQZDrawShape* s = ResolveShape(shape); return s ? s->GetSnapRect().Width() : 1; }
LONG CHMIScriptMethodHost::GetSnapHeight(LONG shape) { CQZDrawShape* s = ResolveShape(shape); return s ? s->GetSnapRect().Height() : 1; }

BOOL CHMIScriptMethodHost::IsPolyObject(LONG shape) { CQZDrawShape* s = ResolveShape(shape); return s && s->IsPolyObject(); }

void CHMIScriptMethodHost::SetInitRotateAngle(LONG shape, LONG angle)
{
    if (CQZDrawShape* s = ResolveShape(shape))
        s->SetInitRotate(angle);
}

void CHMIScriptMethodHost::UpdateComp(LONG shape)
{
    if (CQZDrawShape* s = ResolveShape(shape))
        s->UpdateComp();
}

void CHMIScriptMethodHost::UpdateShapeGeo(LONG shape) { UpdateComp(shape); }

BOOL CHMIScriptMethodHost::IsShapeClosed(LONG shape)
{
    CQZDrawShape* s = ResolveShape(shape);
    if (!s)
        return FALSE;
    // A path is asked through its own class and any other shape through the base class. The
    // static_cast is covered by the IsKindOf test just before it.
    if (s->IsKindOf(RUNTIME_CLASS(CQZPathShape)))
        return static_cast<CQZPathShape*>(s)->IsShapeClosed();
    return s->IsShapeClosed();
}

// Second names for SetShapeWithLabelShow and SetShapeWithLabelEditing; a change made there reaches
// these as well.
void CHMIScriptMethodHost::SetWithLabelShow(LONG shape, BOOL flag) { SetShapeWithLabelShow(shape, flag); }
void CHMIScriptMethodHost::SetWithLabelEditing(LONG shape, BOOL flag) { SetShapeWithLabelEditing(shape, flag); }

LONG CHMIScriptMethodHost::GetShapePointCount(LONG shape) { CQZDrawShape* s = ResolveShape(shape); return s ? s->GetPointCount() : 0; }
LONG CHMIScriptMethodHost::GetShapePointXAt(LONG shape, LONG i) { CQZDrawShape* s = ResolveShape(shape); return s ? s->GetPointAt(i).x : 0; }
LONG CHMIScriptMethodHost::GetShapePointYAt(LONG shape, LONG i) { CQZDrawShape* s = ResolveShape(shape); return s ? s->GetPointAt(i).y : 0; }

// Point edits keep the position rectangle on the points, so the shape's bound follows them;
// an index out of range changes nothing
void CHMIScriptMethodHost::AddShapePoint(LONG shape, LONG x, LONG y)
{
    if (CQZDrawShape* s = ResolveShape(shape)) {
        // AddPoint takes no index and cannot miss, so the rectangle is brought up to date without
        // a test, unlike in the next two entries.
        s->AddPoint(POINT{x, y});
        s->UpdateRectFromPoints();
    }
}

void CHMIScriptMethodHost::RemoveShapePoint(LONG shape, LONG index)
{
    CQZDrawShape* s = ResolveShape(shape);
    // DeletePoint reports whether it removed a point. The rectangle is recomputed only then, so a
    // bad index leaves the shape exactly as it was.
    if (s && s->DeletePoint(index))
        s->UpdateRectFromPoints();
}

void CHMIScriptMethodHost::InsertShapePoint(LONG shape, LONG index, LONG x, LONG y)
{
    CQZDrawShape* s = ResolveShape(shape);
    if (s && s->InsertPoint(index, POINT{x, y}))
        s->UpdateRectFromPoints();
}

void CHMIScriptMethodHost::SetShapePointAt(LONG shape, LONG index, LONG x, LONG y)
{
    CQZDrawShape* s = ResolveShape(shape);
    // The index is checked here because SetPointAt's result is not used, whereas deleting and
    // inserting report a bad index themselves. With 4 points, 0 to 3 pass and 4 is refused.
    if (!s || index < 0 || index >= s->GetPointCount())
        return;
    s->SetPointAt(index, POINT{x, y});
    // The rectangle follows the new point before UpdateComp runs, so that call works with geometry
    // that already agrees with the points.
    s->UpdateRectFromPoints();
    s->UpdateComp();
}

// One coordinate through the canvas's mapping: a point with 0 as its other coordinate
static LONG ConvertOne(CQZPCanvasCore* canvas, POINT p, bool toLogical, bool wantX)
{
    if (!canvas)
        return 0;
    // The canvas converts in place. The point was passed by value, so only this local copy is
    // written.
    if (toLogical)
        canvas->QZDPtoLP(&p, 1);
    else
        canvas->QZLPtoDP(&p, 1);
    return wantX ? p.x : p.y;
}

// The two flags select the direction (true for device to logical) and the coordinate returned
// (true for x). The x entries must put their value into the first place of the POINT and the y
// entries into the second, or they would return the converted 0.
LONG CHMIScriptMethodHost::QZDPtoLPX(LONG x) { return ConvertOne(Canvas(), POINT{x, 0}, true, true); }
LONG CHMIScriptMethodHost::QZDPtoLPY(LONG y) { return ConvertOne(Canvas(), POINT{0, y}, true, false); }
LONG CHMIScriptMethodHost::QZLPtoDPX(int x) { return ConvertOne(Canvas(), POINT{x, 0}, false, true); }
LONG CHMIScriptMethodHost::QZLPtoDPY(LONG y) { return ConvertOne(Canvas(), POINT{0, y}, false, false); }

void CHMIScriptMethodHost::MoveShapeTo(LONG shape, LONG x, LONG y)
{
    if (CQZDrawShape* s = ResolveShape(shape))
        s->MoveTo(x, y);
}

int CHMIScriptMethodHost::GetSubPathCount(LONG shape)
{
    auto* s = ResolveAs<CQZPathShape>(shape);
    return s ? s->GetSubPathCount() : 0;
}

// The library's paths have one sub-path; any other index has no points
int CHMIScriptMethodHost::GetPointCountSubPath(LONG shape, int sub)
{
    auto* s = ResolveAs<CQZPathShape>(shape);
    // Both tests are needed: the first refuses every index but 0, and the second gives 0 for a
    // path that has no sub-path at all.
    return s && sub == 0 && sub < s->GetSubPathCount() ? s->GetPointCount() : 0;
}

// Segment types: 1 a line to the point, 2 a curve control point (the path's point flags)
int CHMIScriptMethodHost::GetSegmentType(LONG shape, int sub, int seg)
{
    auto* s = ResolveAs<CQZPathShape>(shape);
    if (!s || sub != 0 || seg < 0 || seg >= s->GetPointCount())
        return 0;
    // Only flag 2 marks a control point; every other flag is reported as 1. Since a real point
    // never gives 0, that answer means a bad handle, sub-path or index.
    return s->GetFlagAt(seg) == 2 ? 2 : 1;
}

// ---------------------------------------------------------------------------------------------
// 270-272, 385, 397-398, 413-447, 510, 517: selection, lookup, kinds, background layer

LONG CHMIScriptMethodHost::GetCurrentSelectShape()
{
    CQZPCanvasCore* canvas = Canvas();
    return canvas ? ShapeHandle(canvas->GetCurrentSelectShape()) : 0;
}

LONG CHMIScriptMethodHost::FindShapeByCaption(const CString& caption)
{
    return IsBound() && m_pModel ? ShapeHandle(m_pModel->FindShapeByCaption(caption)) : 0;
}

LONG CHMIScriptMethodHost::FindShapeByName(const CString& name)
{
    return IsBound() && m_pModel ? ShapeHandle(m_pModel->FindShapeByName(name)) : 0;
}

// TRUE keeps what is already selected, while the FALSE in SelectShape makes the shape the new
// selection. This flag is the only difference between the two entries.
void CHMIScriptMethodHost::AddToSelection(LONG shape)
{
    CQZDrawShape* s = ResolveShape(shape);
    if (CQZPCanvasCore* canvas = Canvas(); s && canvas)
        canvas->SelectShape(s, TRUE);
}

void CHMIScriptMethodHost::SelectShape(LONG shape)
{
    CQZDrawShape* s = ResolveShape(shape);
    if (CQZPCanvasCore* canvas = Canvas(); s && canvas)
        canvas->SelectShape(s, FALSE);
}

void CHMIScriptMethodHost::SelectNewShape(LONG shape) { SelectShape(shape); }

// Despite the "To" in its name, this takes the shape out of the selection. The shape itself stays
// on the screen.
void CHMIScriptMethodHost::RemoveCurShapeToSelection(LONG shape)
{
    CQZDrawShape* s = ResolveShape(shape);
    if (CQZPCanvasCore* canvas = Canvas(); s && canvas)
        canvas->RemoveFromSelection(s);
}

BOOL CHMIScriptMethodHost::IsShapeSelected(LONG shape)
{
    CQZDrawShape* s = ResolveShape(shape);
    CQZPCanvasCore* canvas = Canvas();
    if (!s || !canvas)
        return FALSE;
    // A reference is enough here, since nothing between this line and the search can change the
    // selection. ChangeSelection, which runs shape code in its loop, needs a copy.
    const CQZCompList& sel = canvas->GetSelectShapes();
    return std::find(sel.begin(), sel.end(), s) != sel.end();
}

// The flag is accepted and has no effect.
void CHMIScriptMethodHost::RemoveAllFromSelection(BOOL)
{
    if (CQZPCanvasCore* canvas = Canvas())
        canvas->RemoveAllFromSelection();
}

LONG CHMIScriptMethodHost::GetSelectionCount()
{
    CQZPCanvasCore* canvas = Canvas();
    return canvas ? static_cast<LONG>(canvas->GetSelectShapes().size()) : 0;
}

LONG CHMIScriptMethodHost::GetSelection(LONG index)
{
    CQZPCanvasCore* canvas = Canvas();
    // The range is checked here because the element is taken with the plain [] operator, which
    // does not check it.
    if (!canvas || index < 0 || index >= static_cast<LONG>(canvas->GetSelectShapes().size()))
        return 0;
    return ShapeHandle(canvas->GetSelectShapes()[static_cast<size_t>(index)]);
}

LONG CHMIScriptMethodHost::GetShapeAt(LONG index)
{
    return IsBound() && m_pModel ? ShapeHandle(m_pModel->GetShapeAt(index)) : 0;
}

// Tells whether the shape is of the kind that can have ports. It does not look at links, so a
// shape with none still answers TRUE; GetShapeLinksCount gives the actual number.
BOOL CHMIScriptMethodHost::IsShapeLinked(LONG shape) { return ResolveAs<CQZDrawPortsShape>(shape) != nullptr; }
// The tests by class, from here to IsPortShape, also accept derived classes. IsKindShape below
// compares the type number and matches that one type only.
BOOL CHMIScriptMethodHost::IsLinkShape(LONG shape) { return ResolveAs<CQZLinkShape>(shape) != nullptr; }
BOOL CHMIScriptMethodHost::IsStaticShape(LONG shape) { return ResolveAs<CQZStaticShape>(shape) != nullptr; }
BOOL CHMIScriptMethodHost::IsGroupShape(LONG shape) { return ResolveAs<CQZGroupShape>(shape) != nullptr; }
BOOL CHMIScriptMethodHost::isCompositeShape(LONG shape) { return ResolveAs<CQZCompositeShape>(shape) != nullptr; }
BOOL CHMIScriptMethodHost::IsPortShape(LONG shape) { return ResolveAs<CQZPortShape>(shape) != nullptr; }

BOOL CHMIScriptMethodHost::IsKindShape(LONG shape, LONG type)
{
    CQZDrawShape* s = ResolveShape(shape);
    return s && s->GetType() == static_cast<UINT>(type);
}

// The children are those the composite itself reports through GetCompCount. For a handle that is
// not a composite the answer is 0, as for an empty one; isCompositeShape tells them apart.
LONG CHMIScriptMethodHost::GetCompositeShapeChildCount(LONG comp)
{
    auto* c = ResolveAs<CQZCompositeShape>(comp);
    return c ? c->GetCompCount() : 0;
}

LONG CHMIScriptMethodHost::GetCompositeShapeAt(LONG comp, LONG index)
{
    auto* c = ResolveAs<CQZCompositeShape>(comp);
    return c ? ShapeHandle(c->GetShapeAt(index)) : 0;
}

// The number is ignored, so a script cannot set how long or how fast the shape flashes.
void CHMIScriptMethodHost::FlashShape(LONG shape, int)
{
    if (CQZDrawShape* s = ResolveShape(shape))
        s->StartFlashTimer();  // the shape flashes on its canvas and stops by itself
}

// A screen may have no background layer, as it is made on demand by AddShapeToBack. A missing
// layer reads as an empty one, and none of the reading entries creates it.
LONG CHMIScriptMethodHost::GetBackgroundShapeCount()
{
    CQZBackShape* back = IsBound() && m_pModel ? m_pModel->GetBackDrawComp() : nullptr;
    return back ? back->GetCompCount() : 0;
}

LONG CHMIScriptMethodHost::GetBackShapeAt(LONG index)
{
    CQZBackShape* back = IsBound() && m_pModel ? m_pModel->GetBackDrawComp() : nullptr;
    return back ? ShapeHandle(back->GetShapeAt(index)) : 0;
}

void CHMIScriptMethodHost::AddShapeToBack(LONG shape)
{
    if (!IsBound() || !m_pModel)
        return;
    // The off-screen list is asked first, because the origin decides whose reference has to be
    // given up further down: the list's or the model's.
    CQZDrawShape* s = ResolveOffScreen(shape);
    BOOL fromOffScreen = s != nullptr;
    if (!s) {
        s = ResolveShape(shape);
        // A shape of the page moves to the layer; one already in the layer stays
        if (!s || s->GetParentComp() || s->IsKindOf(RUNTIME_CLASS(CQZBackShape)))
            return;
    }
    // The layer is made when the first shape needs it, and only after the shape has passed its
    // tests, so a refused call leaves no empty layer behind. The pointer is then read back from
    // the model, which serves the new and the existing layer alike.
    if (!m_pModel->GetBackDrawComp())
        m_pModel->SetBackDrawComp(new CQZBackShape);
    CQZBackShape* back = m_pModel->GetBackDrawComp();
    s->AddRef();  // keeps the shape while it changes hands
    if (fromOffScreen) {
        m_offScreen.erase(std::find(m_offScreen.begin(), m_offScreen.end(), s));
        // Gives up the list's reference now that the entry is gone. A created shape goes from 1 to
        // 2 with the AddRef above and back to 1 here, and that last one goes to the layer. Without
        // the AddRef the shape would be destroyed at this point.
        s->Release();
    } else {
        // A shape of the page can be selected, so the canvas lets go of it before the model does.
        // A shape from the off-screen list was not on the page and skips this.
        if (CQZPCanvasCore* canvas = Canvas())
            canvas->RemoveFromSelection(s);
        m_pModel->RemoveShape(s);
    }
    back->AddShape(s);  // takes over the reference held here
}

void CHMIScriptMethodHost::RemoveShapeFromBack(LONG shape)
{
    CQZDrawShape* s = ResolveShape(shape);
    CQZBackShape* back = IsBound() && m_pModel ? m_pModel->GetBackDrawComp() : nullptr;
    if (!s || !back)
        return;
    // Only direct children of the layer are removed. A shape nested in a group of the layer, or
    // one that lies on the page, is left alone.
    const CQZCompList& kids = back->GetChildren();
    if (std::find(kids.begin(), kids.end(), s) != kids.end())
        back->RemoveShape(s);
}

void CHMIScriptMethodHost::RemoveAllShapesFromBack()
{
    // Empties the layer but keeps the layer object, so GetBackDrawComp still answers and later
    // additions use it again.
    if (CQZBackShape* back = IsBound() && m_pModel ? m_pModel->GetBackDrawComp() : nullptr)
        back->RemoveAllShapes();
}

LONG CHMIScriptMethodHost::FindShapeWithNameFromBack(const CString& name)
{
    CQZBackShape* back = IsBound() && m_pModel ? m_pModel->GetBackDrawComp() : nullptr;
    return back ? ShapeHandle(back->FindShapeWithName(name)) : 0;
}

// ---------------------------------------------------------------------------------------------
// 422-433, 449, 463: ports and the ends of links

LONG CHMIScriptMethodHost::GetPortsShapePortCount(LONG shape)
{
    auto* s = ResolveAs<CQZDrawPortsShape>(shape);
    return s ? s->GetPortsCount() : 0;
}

LONG CHMIScriptMethodHost::GetPortsShapePortShapeAt(LONG shape, LONG index)
{
    auto* s = ResolveAs<CQZDrawPortsShape>(shape);
    return s ? ShapeHandle(s->GetPortAt(index)) : 0;
}

// Works on a port's handle, not on that of the shape that carries it. A script gets there through
// GetPortsShapePortShapeAt or GetShapeCenterPort.
LONG CHMIScriptMethodHost::GetPortLinkCount(LONG port)
{
    auto* p = ResolveAs<CQZPortShape>(port);
    return p ? p->GetLinkCount() : 0;
}

LONG CHMIScriptMethodHost::GetPortLinkShapeAt(LONG port, LONG index)
{
    auto* p = ResolveAs<CQZPortShape>(port);
    // The range is checked here before GetLinkAt is called. With 2 links, 0 and 1 answer a handle,
    // and 2 or -1 answers 0.
    return p && index >= 0 && index < p->GetLinkCount() ? ShapeHandle(p->GetLinkAt(index)) : 0;
}

LONG CHMIScriptMethodHost::GetLinkFromPort(LONG link)
{
    auto* l = ResolveAs<CQZLinkShape>(link);
    return l ? ShapeHandle(l->GetFromPort()) : 0;
}

LONG CHMIScriptMethodHost::GetLinkToPort(LONG link)
{
    auto* l = ResolveAs<CQZLinkShape>(link);
    return l ? ShapeHandle(l->GetToPort()) : 0;
}

// A link knows ports, not shapes, so the way goes from the link to its port and from there to the
// port's parent. An end that is attached to no port gives 0, and so does a handle that is not a
// link.
LONG CHMIScriptMethodHost::GetLinkFromShape(LONG link)
{
    auto* l = ResolveAs<CQZLinkShape>(link);
    CQZPortShape* p = l ? l->GetFromPort() : nullptr;
    return p ? ShapeHandle(p->GetParentComp()) : 0;
}

LONG CHMIScriptMethodHost::GetLinkToShape(LONG link)
{
    auto* l = ResolveAs<CQZLinkShape>(link);
    CQZPortShape* p = l ? l->GetToPort() : nullptr;
    return p ? ShapeHandle(p->GetParentComp()) : 0;
}

// The shape creates the port and keeps it; the script gets the port's handle, which the port and
// link entries above accept.
LONG CHMIScriptMethodHost::AddDefaultPort(LONG shape, double x, double y)
{
    auto* s = ResolveAs<CQZDrawPortsShape>(shape);
    return s ? ShapeHandle(s->CreateDefaultPort(x, y)) : 0;
}

void CHMIScriptMethodHost::RemoveAllPorts(LONG shape)
{
    if (auto* s = ResolveAs<CQZDrawPortsShape>(shape))
        s->RemoveAllPorts();
}

// The way back from GetPortsShapePortShapeAt: from a port to the shape that carries it.
// GetLinkFromShape and GetLinkToShape take this same step for the ends of a link.
LONG CHMIScriptMethodHost::GetPortParentShape(LONG port)
{
    auto* p = ResolveAs<CQZPortShape>(port);
    return p ? ShapeHandle(p->GetParentComp()) : 0;
}
