/*
 * Binds a script host to one shape and supplies the entries that shape hosts have in common.
 * SetShape records the shape with its registry id, model and view; GetShape checks the shape
 * against the registry and its model again at each call, so a script that keeps a host past its
 * shape's life gets null and not a dead pointer. The kind lookups and ResolveShape start from
 * GetShape, and the common table uses it or a kind lookup to find its target. Shapes reach scripts
 * as numeric handles, made by ShapeHandle and taken back by ResolveShape.
 */
#include "scripthost/HMIShapeHostBase.h"

#include "korvane/QZCompositeShape.h"
#include "korvane/QZDrawShape.h"
#include "korvane/QZLinkShape.h"
#include "korvane/QZPOstrelBaseShape.h"
#include "korvane/QZPortShape.h"
#include "platform/automation/HandleRegistry.h"
#include "script/ScriptViewLink.h"
#include "scripthost/HostEntries.h"

using automation::HandleRegistry;
using automation::Variant;

// Each host holds one application lock for its lifetime: taken here, released in the destructor. A
// further constructor would have to take it too, or the release would have no matching lock.
CHMIShapeHostBase::CHMIShapeHostBase() { automation::LockApp(); }

CHMIShapeHostBase::~CHMIShapeHostBase() { automation::UnlockApp(); }

// Replaces the whole binding at once: shape, view, registry id and model belong together, and
// GetShape relies on that. A null shape clears the other three as well, even if a view is passed.
// The host deletes neither the shape nor the view.
void CHMIShapeHostBase::SetShape(CQZDrawShape* pShape, CScriptViewLink* pView)
{
    m_pShape = pShape;
    m_pView = pShape ? pView : nullptr;
    // The registry forgets a shape as it dies, so the id tells later whether it still lives
    m_nShapeId = pShape ? HandleRegistry::Global().Register(pShape, QM_HANDLE_SHAPE) : 0;
    m_pModel = pShape ? pShape->GetModel() : nullptr;
}

// Order matters: the id is resolved and compared with the stored address before the shape is
// touched, as GetModel on a dead shape would read freed memory. The model test then compares with
// the one seen at binding. A shape bound on model A and cut from it gives null; put back on A it
// is given out again, since nothing is cleared here. A shape bound without a model skips this
// test.
CQZDrawShape* CHMIShapeHostBase::GetShape() const
{
    if (!m_pShape || HandleRegistry::Global().Resolve(m_nShapeId, QM_HANDLE_SHAPE) != m_pShape)
        return nullptr;
    // Alive; a shape taken off its screen (removed, cut) is no longer the script's to change
    return !m_pModel || m_pShape->GetModel() == m_pModel ? m_pShape : nullptr;
}

namespace {
// IsKindOf also accepts classes derived from the one named, and it comes before the cast because
// static_cast checks nothing at run time. The caller must pass the runtime class of K itself; with
// another one the cast could give a wrongly typed pointer.
template <class K>
K* As(CQZDrawShape* s, const CRuntimeClass* pClass)
{
    return s && s->IsKindOf(pClass) ? static_cast<K*>(s) : nullptr;
}
} // namespace

// These five lookups go through GetShape, so a shape that is dead or off its model fails the kind
// test as well. The entries IsDrawPortsShape to IsOstrelShape are built on them: a pointer makes
// the entry answer TRUE, null leaves it at its empty value.
CQZDrawPortsShape* CHMIShapeHostBase::AsDrawPortsShape() const { return As<CQZDrawPortsShape>(GetShape(), RUNTIME_CLASS(CQZDrawPortsShape)); }
CQZCompositeShape* CHMIShapeHostBase::AsCompositeShape() const { return As<CQZCompositeShape>(GetShape(), RUNTIME_CLASS(CQZCompositeShape)); }
CQZLinkShape* CHMIShapeHostBase::AsLinkShape() const { return As<CQZLinkShape>(GetShape(), RUNTIME_CLASS(CQZLinkShape)); }
CQZPortShape* CHMIShapeHostBase::AsPortShape() const { return As<CQZPortShape>(GetShape(), RUNTIME_CLASS(CQZPortShape)); }
CQZPOstrelBaseShape* CHMIShapeHostBase::AsOstrelShape() const { return As<CQZPOstrelBaseShape>(GetShape(), RUNTIME_CLASS(CQZPOstrelBaseShape)); }

// Handle 0 stands for no shape, which ResolveShape refuses in turn. The registry id is unsigned
// and a script's integer signed, so an id of 2,147,483,649 goes out as -2,147,483,647;
// ResolveShape casts it back to the same id. Compare a handle with 0, then, and do not test for a
// positive number.
LONG CHMIShapeHostBase::ShapeHandle(const CQZDrawShape* pShape)
{
    return pShape ? static_cast<LONG>(HandleRegistry::Global().Register(pShape, QM_HANDLE_SHAPE)) : 0;
}

// Turns a handle from a script back into a shape. The bound shape has to be usable first, because
// its model is what the candidate is measured against: a host whose own shape is gone resolves
// nothing, even a handle to a living shape.
CQZDrawShape* CHMIShapeHostBase::ResolveShape(LONG handle) const
{
    CQZDrawShape* bound = GetShape();
    if (!handle || !bound)
        return nullptr;
    auto* s = HandleRegistry::Global().ResolveAs<CQZDrawShape>(static_cast<std::uint32_t>(handle), QM_HANDLE_SHAPE);
    if (!s)
        return nullptr;
    // Alive (the registry forgets the dead); of the bound shape's model, or else reachable
    // from the view's screen (ports, links, children, the background layer)
    if (s->GetModel() && s->GetModel() == bound->GetModel())
        return s;
    // Two shapes without a model do not count as sharing one, so they come here, as do shapes of
    // another model. With no view there is no screen to ask, and the answer is null.
    return m_pView && m_pView->IsShapeOnScreen(s) ? s : nullptr;
}

// Pairs the elements of two script arrays into points, x[i] with y[i]. The points are added to
// what the vector holds, and the two-point test at the end counts the earlier ones too, so pass it
// in empty. Both arrays must have the same variant type and the same upper bound.
BOOL CHMIShapeHostBase::FillPointsFromArrays(std::vector<POINT>& points, const Variant& x, const Variant& y)
{
    if (!x.IsArray() || !y.IsArray() || x.vt() != y.vt() || !x.arrVal() || !y.arrVal())
        return FALSE;
    // Automation numbers dimensions from 1, and an upper bound is the last index, not a length:
    // bound 1 means indices 0 and 1. The test ux < 1 therefore asks for room for two points, and
    // bound 5 runs the loop six times.
    std::int32_t ux = 0, uy = 0;
    if (!x.arrVal()->GetUBound(1, ux) || !y.arrVal()->GetUBound(1, uy) || ux < 1 || uy != ux)
        return FALSE;
    // Our arrays hold variants: each element is read as a 32-bit integer. An index the array
    // does not have (a lower bound above 0, a second dimension) adds no point.
    for (std::int32_t i = 0; i <= ux; ++i) {
        Variant vx, vy;
        // An index that fails is skipped and not reported, so TRUE does not promise ux + 1 points:
        // arrays from 1 to 3 give three points, as index 0 fails, and two-dimensional ones give
        // none.
        if (x.arrVal()->GetDim() != 1 || y.arrVal()->GetDim() != 1 || FAILED(x.arrVal()->GetElement(i, vx)) ||
            FAILED(y.arrVal()->GetElement(i, vy)))
            continue;
        points.push_back(POINT{vx.ToLong(), vy.ToLong()});
    }
    // Two equal points make a line without length and are turned down; three or more equal points
    // pass.
    if (points.size() == 2 && points[0].x == points[1].x && points[0].y == points[1].y)
        return FALSE;
    return TRUE;
}

QString CHMIShapeHostBase::GetTypeName() { return QStringLiteral("ShapeHost"); }

// Makes entries a script can call without effect: the names given share one signature, and each
// answers the empty value of the result type without looking at the shape or the arguments. The
// lambda copies result, since it runs after this call has returned.
CHMIShapeHostBase::Map CHMIShapeHostBase::Stubs(VARTYPE result, std::initializer_list<VARTYPE> params,
                                                 std::initializer_list<const char*> names)
{
    Map m;
    for (const char* n : names)
        m.Method(n, result, params, [result](CHMIShapeHostBase&, const automation::Variant*) { return hostentries::Empty(result); });
    return m;
}

// Puts a host's own table in front of its base's levels: own with a base of A and B gives own, A,
// B. The list holds the address of own and not a copy, so own has to outlive it, as a static table
// does.
CHMIShapeHostBase::Levels CHMIShapeHostBase::FactoryChain(const Map& own, const Levels& base)
{
    Levels levels{&own};
    levels.insert(levels.end(), base.begin(), base.end());
    return levels;
}

// ---------------------------------------------------------------------------------------------
// The common entries

namespace {

using H = CHMIShapeHostBase;
using S = CQZDrawShape;

// Assigning one edge moves that edge only; the edges are not put in order
template <LONG RECT::*Edge>
void PutEdge(S& s, LONG v)
{
    // The rectangle is read, changed in one edge and written back, so the opposite edge stays and
    // the size changes: with edges 10 and 110, Left = 30 asks for a width of 80, not for a shape
    // moved by 20. Left = 200 is passed on as it is, with left beyond right.
    QZPRect rc = s.GetSnapRect();
    rc.*Edge = v;
    s.PositionShape(rc);
}

template <LONG RECT::*Edge>
LONG GetEdge(S& s)
{
    return s.GetSnapRect().*Edge;
}

// Null for a shape that is no composite. QM_GROUP_PUT asks this at the moment of the assignment,
// so one property serves both kinds; classes derived from the composite count as groups.
CQZCompositeShape* Group(S& s)
{
    return s.IsKindOf(RUNTIME_CLASS(CQZCompositeShape)) ? static_cast<CQZCompositeShape*>(&s) : nullptr;
}

// A style that a composite sets on its whole group and any other shape on itself
#define QM_GROUP_PUT(T, GroupSetter, Setter)                                                                         \
    +[](S& s, T v) {                                                                                                 \
        if (CQZCompositeShape* g = Group(s))                                                                         \
            g->GroupSetter(v);                                                                                       \
        else                                                                                                         \
            s.Setter(v);                                                                                             \
    }

// The eight types of custom properties: Add<T>UserProperty, PutProp<T>Value, GetProp<T>Value.
// A read starts at the type's empty value; a property the shape does not have leaves it.
template <class T>
T GetProp(S& s, LONG id, BOOL (S::*get)(T&, int) const)
{
    // The BOOL that get returns is dropped, so a script sees the same 0, FALSE or empty string for
    // a missing property as for one that holds that value. The braces matter: without them a
    // number would start undefined.
    T v{};
    (s.*get)(v, id);
    return v;
}

// Fills the shared table in a fixed order, which the position comments count. An entry added in
// the middle shifts those after it: one placed before Top would move Top from 2 to 3 and the first
// method from 34 to 35. ObjType and Type are the two properties given no setter.
hostentries::Table<H> MakeCommonEntries()
{
    hostentries::Table<H> t;
    // The table stores the lookup and not a shape. It runs at each access, so one table serves
    // hosts bound to different shapes, and a shape removed between two calls is noticed at the
    // second.
    const auto shape = &H::GetShape;
    // Positions 1 to 33: properties
    t.Property("Left", VT_I4, shape, &GetEdge<&RECT::left>, &PutEdge<&RECT::left>)
        .Property("Top", VT_I4, shape, &GetEdge<&RECT::top>, &PutEdge<&RECT::top>)
        .Property("Right", VT_I4, shape, &GetEdge<&RECT::right>, &PutEdge<&RECT::right>)
        .Property("Bottom", VT_I4, shape, &GetEdge<&RECT::bottom>, &PutEdge<&RECT::bottom>)
        .Property("ObjType", VT_I4, shape, +[](S& s) { return H::ShapeHandle(&s); })
        .Property("Visible", VT_BOOL, shape, +[](S& s) { return s.IsVisible(); }, +[](S& s, BOOL b) { s.SetVisible(b); })
        .Property("Name", VT_BSTR, shape, +[](S& s) { return s.GetObjectName(); },
                  +[](S& s, CString v) { s.SetObjectName(v); })
        .Property("Caption", VT_BSTR, shape, +[](S& s) { return s.GetObjectCaption(); },
                  +[](S& s, CString v) { s.SetObjectCaption(v); })
        .Property("KeyId1", VT_BSTR, shape, +[](S& s) { return s.GetKeyId1(); }, +[](S& s, CString v) { s.SetKeyId1(v); })
        .Property("KeyId2", VT_BSTR, shape, +[](S& s) { return s.GetKeyId2(); }, +[](S& s, CString v) { s.SetKeyId2(v); })
        .Property("KeyId3", VT_BSTR, shape, +[](S& s) { return s.GetKeyId3(); }, +[](S& s, CString v) { s.SetKeyId3(v); })
        .Property("Type", VT_I4, shape, +[](S& s) { return LONG(s.GetType()); })
        .Property("LineWidth", VT_I4, shape, +[](S& s) { return s.GetLineWidth(); },
                  +[](S& s, LONG v) { s.SetLineWidth(v); })
        .Property("LineColor", VT_I4, shape, +[](S& s) { return s.GetLineColor(); },
                  QM_GROUP_PUT(COLORREF, SetGroupLineColor, SetLineColor))
        .Property("NullPen", VT_BOOL, shape, +[](S& s) { return s.IsNullPen(); }, QM_GROUP_PUT(BOOL, SetGroupNullPen, SetNullPen))
        .Property("LineStyle", VT_I4, shape, +[](S& s) { return s.GetPenStyle(); },
                  QM_GROUP_PUT(int, SetGroupPenStyle, SetPenStyle))
        .Property("FontName", VT_BSTR, shape, +[](S& s) { return s.GetFaceName(); },
                  +[](S& s, CString v) { s.SetFaceName(v); })
        .Property("FontSize", VT_I4, shape, +[](S& s) { return s.GetPointSize(); },
                  +[](S& s, LONG v) { s.SetPointSize(v, nullptr); })
        .Property("FontHeight", VT_I4, shape, +[](S& s) { return s.GetHeight(); },
                  +[](S& s, LONG v) { s.SetHeight(v, nullptr); })
        .Property("FontColor", VT_I4, shape, +[](S& s) { return s.GetFontColor(); },
                  QM_GROUP_PUT(COLORREF, SetGroupFontColor, SetFontColor))
        .Property("FontWeight", VT_I4, shape, +[](S& s) { return s.GetWeight(); }, +[](S& s, LONG v) { s.SetWeight(v); })
        .Property("FontItalic", VT_BOOL, shape, +[](S& s) { return s.GetItalic(); }, +[](S& s, BOOL b) { s.SetItalic(b); })
        .Property("FontUnderline", VT_BOOL, shape, +[](S& s) { return s.GetUnderline(); },
                  +[](S& s, BOOL b) { s.SetUnderline(b); })
        .Property("BackColor", VT_I4, shape, +[](S& s) { return s.GetBkColor(); },
                  QM_GROUP_PUT(COLORREF, SetGroupBkColor, SetBkColor))
        .Property("Transparent", VT_BOOL, shape, +[](S& s) { return s.GetTransparent(); },
                  QM_GROUP_PUT(BOOL, SetGroupTransparent, SetTransparent))
        .Property("BrushStyle", VT_I4, shape, +[](S& s) { return LONG(s.GetBrushType()); },
                  QM_GROUP_PUT(UINT, SetGroupBrushType, SetBrushType))
        .Property("PatternColor", VT_I4, shape, +[](S& s) { return s.GetPatternColor(); },
                  QM_GROUP_PUT(COLORREF, SetGroupPatternColor, SetPatternColor))
        .Property("Shadow", VT_BOOL, shape, +[](S& s) { return s.GetShadow(); }, QM_GROUP_PUT(BOOL, SetGroupShadow, SetShadow))
        .Property("EventType", VT_I4, shape, +[](S& s) { return s.GetEventType(); },
                  +[](S& s, LONG v) { s.SetEventType(v); })
        .Property("EventDesc", VT_BSTR, shape, +[](S& s) { return s.GetEventString(); },
                  +[](S& s, CString v) { s.SetEventString(v); })
        .Property("StatusType", VT_BSTR, shape, +[](S& s) { return s.GetStateTypeText(); },
                  +[](S& s, CString v) { s.SetStateTypeText(v); })
        .Property("StartArrowType", VT_I4, shape, +[](S& s) { return s.GetStartArrowType(); },
                  +[](S& s, LONG v) { s.SetStartArrowType2(v); })
        .Property("EndArrowType", VT_I4, shape, +[](S& s) { return s.GetEndArrowType(); },
                  +[](S& s, LONG v) { s.SetEndArrowType2(v); });

    // Positions 34 to 65: methods, one call on the shape each
    t.Method("Move", VT_EMPTY, {VT_I4, VT_I4}, shape, +[](S& s, LONG dx, LONG dy) { s.OffsetAllPoints(POINT{dx, dy}); })
        .Method("GetWidth", VT_I4, {}, shape, +[](S& s) { return s.GetSnapRect().Width(); })
        .Method("GetHeight", VT_I4, {}, shape, +[](S& s) { return s.GetSnapRect().Height(); })
        .Method("RotateAroundPoint", VT_EMPTY, {VT_I4, VT_I4, VT_I4}, shape,
                +[](S& s, LONG a, LONG x, LONG y) { s.RotateShape(double(a), double(x), double(y)); })
        .Method("PositionShape", VT_EMPTY, {VT_I4, VT_I4, VT_I4, VT_I4}, shape,
                +[](S& s, LONG l, LONG t, LONG r, LONG b) { s.PositionShape(QZPRect(l, t, r, b)); })
        .Method("SetShapeID", VT_EMPTY, {VT_I4}, shape, +[](S& s, LONG id) { s.SetShapeID(UINT(id)); })
        .Method("UpdateControl", VT_EMPTY, {}, shape, +[](S& s) { s.UpdateControl(); })
        .Method("GetCurrentEditText", VT_BSTR, {VT_BSTR}, shape, +[](S& s, CString) {
                    // The string the script passes is not read; it stands in the signature because
                    // the entry is declared with one BSTR parameter. The shape writes its text
                    // into this local, which becomes the result.
                    CString text;
                    s.GetCurrentEditText(text);
                    return text;
                })
        .Method("SetCurrentEditText", VT_EMPTY, {VT_BSTR}, shape, +[](S& s, CString v) { s.SetCurrentEditText(v); })
        .Method("GetValueChangeScript", VT_BSTR, {}, shape, +[](S& s) { return s.GetValueChangeScript(); })
        .Method("SetValueChangeScript", VT_EMPTY, {VT_BSTR}, shape, +[](S& s, CString v) { s.SetValueChangeScript(v); })
        // The item-data word holds the script's integer, never a pointer of ours
        .Method("GetItemData", VT_I4, {}, shape,
                +[](S& s) { return LONG(static_cast<std::intptr_t>(reinterpret_cast<std::intptr_t>(s.GetItemData()))); })
        .Method("SetItemData", VT_EMPTY, {VT_I4}, shape,
                +[](S& s, LONG v) { s.SetItemData(reinterpret_cast<void*>(static_cast<std::intptr_t>(v))); })
        .Method("GetInitRotate", VT_I4, {}, shape, +[](S& s) { return s.GetInitRotate(); })
        .Method("SetInitRotate", VT_EMPTY, {VT_I4}, shape, +[](S& s, LONG v) { s.SetInitRotate(v); })
        .Method("GetStateType", VT_BSTR, {}, shape, +[](S& s) { return s.GetStateTypeText(); })
        .Method("SetStateType", VT_EMPTY, {VT_BSTR}, shape, +[](S& s, CString v) { s.SetStateTypeText(v); })
        .Method("GetStateString", VT_BSTR, {}, shape, +[](S& s) { return s.GetStateString(); })
        .Method("UpdateComp", VT_EMPTY, {}, shape, +[](S& s) { s.UpdateComp(); })
        .Method("SetDimensions", VT_EMPTY, {VT_I4, VT_I4}, shape, +[](S& s, LONG w, LONG h) { s.SetDimensions(w, h); })
        .Method("SetW", VT_EMPTY, {VT_I4}, shape, +[](S& s, LONG v) { s.SetW(v); })
        .Method("SetH", VT_EMPTY, {VT_I2}, shape, +[](S& s, short v) { s.SetH(int(v)); })
        .Method("SetX", VT_EMPTY, {VT_I4}, shape, +[](S& s, LONG v) { s.SetX(v); })
        .Method("SetY", VT_EMPTY, {VT_I4}, shape, +[](S& s, LONG v) { s.SetY(v); })
        .Method("OffsetOrigin", VT_EMPTY, {VT_I4, VT_I4}, shape, +[](S& s, LONG dx, LONG dy) { s.OffsetOrigin(dx, dy); })
        .Method("MoveTo", VT_EMPTY, {VT_I4, VT_I4}, shape, +[](S& s, LONG x, LONG y) { s.MoveTo(x, y); })
        .Method("MoveCenterTo", VT_EMPTY, {VT_I4, VT_I4}, shape, +[](S& s, LONG x, LONG y) { s.MoveCenterTo(x, y); })
        .Method("ScaleShape", VT_EMPTY, {VT_R8, VT_R8, VT_R8, VT_R8}, shape,
                +[](S& s, double a, double b, double c, double d) { s.ScaleShape(a, b, c, d); })
        .Method("ScaleFromCenter", VT_EMPTY, {VT_R8, VT_R8}, shape,
                +[](S& s, double fx, double fy) { s.ScaleFromCenter(fx, fy); })
        .Method("RotateShape", VT_EMPTY, {VT_R8, VT_R8, VT_R8}, shape,
                +[](S& s, double a, double x, double y) { s.RotateShape(a, x, y); })
        .Method("RotateFromCenter", VT_EMPTY, {VT_I4}, shape, +[](S& s, LONG a) { s.RotateFromCenter(a); })
        .Method("MoveShape", VT_EMPTY, {VT_I4, VT_I4}, shape, +[](S& s, LONG dx, LONG dy) { s.MoveShape(dx, dy); });

    // Positions 66 to 104: custom properties, value and range, kind tests
    t.Method("AddBoolUserProperty", VT_BOOL, {VT_I4, VT_BOOL, VT_BSTR}, shape,
             +[](S& s, LONG id, BOOL v, CString n) { return s.AddBoolUserProperty(id, v, n); })
        .Method("AddStringUserProperty", VT_BOOL, {VT_I4, VT_BSTR, VT_BSTR}, shape,
                +[](S& s, LONG id, CString v, CString n) { return s.AddStringUserProperty(id, v, n); })
        .Method("AddIntUserProperty", VT_BOOL, {VT_I4, VT_I4, VT_BSTR}, shape,
                +[](S& s, LONG id, LONG v, CString n) { return s.AddIntUserProperty(id, v, n); })
        .Method("AddFloatUserProperty", VT_BOOL, {VT_I4, VT_R4, VT_BSTR}, shape,
                +[](S& s, LONG id, float v, CString n) { return s.AddFloatUserProperty(id, v, n); })
        .Method("AddDoubleUserProperty", VT_BOOL, {VT_I4, VT_R8, VT_BSTR}, shape,
                +[](S& s, LONG id, double v, CString n) { return s.AddDoubleUserProperty(id, v, n); })
        .Method("AddDateUserProperty", VT_BOOL, {VT_I4, VT_DATE, VT_BSTR}, shape,
                +[](S& s, LONG id, COleDateTime v, CString n) { return s.AddDateUserProperty(id, DATE(v), n); })
        .Method("AddColorUserProperty", VT_BOOL, {VT_I4, VT_I4, VT_BSTR}, shape,
                +[](S& s, LONG id, COLORREF v, CString n) { return s.AddColorUserProperty(id, v, n); })
        .Method("AddDWordUserProperty", VT_BOOL, {VT_I4, VT_I4, VT_BSTR}, shape,
                +[](S& s, LONG id, DWORD v, CString n) { return s.AddDWordUserProperty(id, v, n); })
        .Method("PutPropBoolValue", VT_BOOL, {VT_I4, VT_BOOL}, shape,
                +[](S& s, LONG id, BOOL v) { return s.PutPropBoolValue(id, v); })
        .Method("PutPropStringValue", VT_BOOL, {VT_I4, VT_BSTR}, shape,
                +[](S& s, LONG id, CString v) { return s.PutPropStringValue(id, v); })
        .Method("PutPropIntValue", VT_BOOL, {VT_I4, VT_I4}, shape, +[](S& s, LONG id, LONG v) { return s.PutPropIntValue(id, v); })
        .Method("PutPropFloatValue", VT_BOOL, {VT_I4, VT_R4}, shape,
                +[](S& s, LONG id, float v) { return s.PutPropFloatValue(id, v); })
        .Method("PutPropDoubleValue", VT_BOOL, {VT_I4, VT_R8}, shape,
                +[](S& s, LONG id, double v) { return s.PutPropDoubleValue(id, v); })
        .Method("PutPropDateValue", VT_BOOL, {VT_I4, VT_DATE}, shape,
                +[](S& s, LONG id, COleDateTime v) { return s.PutPropDateValue(id, v); })
        .Method("PutPropColorValue", VT_BOOL, {VT_I4, VT_I4}, shape,
                +[](S& s, LONG id, COLORREF v) { return s.PutPropColorValue(id, v); })
        .Method("PutPropDWordValue", VT_BOOL, {VT_I4, VT_I4}, shape,
                +[](S& s, LONG id, DWORD v) { return s.PutPropDWordValue(id, v); })
        .Method("GetRotateAngle", VT_I4, {}, shape, +[](S& s) { return s.GetRotateAngle(); })
        .Method("GetCurrentValue", VT_R8, {}, shape, +[](S& s) { return s.GetCurrentValue(); })
        .Method("SetCurrentValue", VT_EMPTY, {VT_R8}, shape, +[](S& s, double v) { s.SetCurrentValue(v); })
        .Method("SetSimpleValue", VT_EMPTY, {VT_R8}, shape, +[](S& s, double v) { s.SetSimpleValue(v); })
        .Method("GetCurrentTextValue", VT_BSTR, {}, shape, +[](S& s) { return s.GetCurrentTextValue(); })
        .Method("SetCurrentTextValue", VT_EMPTY, {VT_BSTR}, shape, +[](S& s, CString v) { s.SetCurrentTextValue(v); })
        .Method("GetMinValue", VT_R8, {}, shape, +[](S& s) { return s.GetMinValue(); })
        .Method("SetMinValue", VT_EMPTY, {VT_R8}, shape, +[](S& s, double v) { s.SetMinValue(v); })
        .Method("GetMaxValue", VT_R8, {}, shape, +[](S& s) { return s.GetMaxValue(); })
        .Method("SetMaxValue", VT_EMPTY, {VT_R8}, shape, +[](S& s, double v) { s.SetMaxValue(v); })
        .Method("IsDrawPortsShape", VT_BOOL, {}, &H::AsDrawPortsShape, +[](CQZDrawPortsShape&) { return TRUE; })
        .Method("IsPortShape", VT_BOOL, {}, &H::AsPortShape, +[](CQZPortShape&) { return TRUE; })
        .Method("IsCompositeShape", VT_BOOL, {}, &H::AsCompositeShape, +[](CQZCompositeShape&) { return TRUE; })
        .Method("IsLinkShape", VT_BOOL, {}, &H::AsLinkShape, +[](CQZLinkShape&) { return TRUE; })
        .Method("IsOstrelShape", VT_BOOL, {}, &H::AsOstrelShape, +[](CQZPOstrelBaseShape&) { return TRUE; })
        .Method("GetPropBoolValue", VT_BOOL, {VT_I4}, shape,
                +[](S& s, LONG id) { return GetProp<BOOL>(s, id, &S::GetPropBoolValue); })
        .Method("GetPropStringValue", VT_BSTR, {VT_I4}, shape,
                +[](S& s, LONG id) { return GetProp<CString>(s, id, &S::GetPropStringValue); })
        .Method("GetPropIntValue", VT_I4, {VT_I4}, shape, +[](S& s, LONG id) { return GetProp<int>(s, id, &S::GetPropIntValue); })
        .Method("GetPropFloatValue", VT_R4, {VT_I4}, shape,
                +[](S& s, LONG id) { return GetProp<float>(s, id, &S::GetPropFloatValue); })
        .Method("GetPropDoubleValue", VT_R8, {VT_I4}, shape,
                +[](S& s, LONG id) { return GetProp<double>(s, id, &S::GetPropDoubleValue); })
        .Method("GetPropDateValue", VT_DATE, {VT_I4}, shape,
                +[](S& s, LONG id) {
                    // Dates do not go through GetProp because the result leaves as a double. The
                    // start value 0.0, midnight on 30 December 1899, is what a script gets when
                    // the shape has no such property, as the outcome of the read is not checked.
                    COleDateTime dt(0.0);
                    s.GetPropDateValue(dt, id);
                    return double(DATE(dt));
                })
        .Method("GetPropColorValue", VT_I4, {VT_I4}, shape,
                +[](S& s, LONG id) { return GetProp<COLORREF>(s, id, &S::GetPropColorValue); })
        .Method("GetPropDWordValue", VT_I4, {VT_I4}, shape,
                +[](S& s, LONG id) { return GetProp<DWORD>(s, id, &S::GetPropDWordValue); });
    return t;
}

#undef QM_GROUP_PUT

} // namespace

// Built on the first call and kept until the program ends, so the reference stays valid. It is
// const because hosts share it: they append it to tables of their own, and their additions do not
// reach this one.
const CHMIShapeHostBase::Map& CHMIShapeHostBase::CommonEntries()
{
    static const Map map = MakeCommonEntries().Take();
    return map;
}
