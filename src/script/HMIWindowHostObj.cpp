/*
 * Gives scripts one flat object for driving a drawing screen, by forwarding calls to the model
 * bound through Bind. Shapes cross the script boundary as numbers: ShapeHandle turns a pointer
 * into a handle on the way out, and ResolveShape turns it back and checks that it belongs here.
 * With no model bound, reads give 0, FALSE or an empty string and writes do nothing. Shapes made
 * but not yet placed stay in m_made, which owns their reference until HandOver passes it to the
 * model. A few calls, such as SVG export and the first key lookup, also need the view.
 */
#include "script/HMIWindowHostObj.h"

#include "app/Quillmark.h"
#include "korvane/QZCompositeShape.h"
#include "korvane/QZLinkShape.h"
#include "korvane/QZPCanvasCore.h"
#include "korvane/QZPortShape.h"
#include "platform/automation/HandleRegistry.h"
#include "platform/win/MessageBox.h"
#include "platform/win/WinDefs.h"
#include "script/DispatchTable.h"
#include "script/ScriptPaths.h"

#include <algorithm>
#include <cmath>
#include <numeric>

using automation::HandleRegistry;
using automation::Variant;

namespace {

// The order is left, top, right, bottom throughout this file; scripts pass corners and not a width
// and height.
QZPRect Rect(LONG l, LONG t, LONG r, LONG b)
{
    return QZPRect(l, t, r, b);
}

// The fraction nearest to the double, in thousandths, reduced.
QZPFraction FractionOf(double d)
{
    // NaN and the infinities become 0/1 here, because neither the rounding nor the clamp below
    // would turn a NaN into a number that can be converted to LONG.
    if (!std::isfinite(d))
        return QZPFraction(0, 1);
    // Three decimals survive: 1.25 becomes 1250, the common divisor with 1000 is 250, and the
    // result is 5/4. A value such as 0.0004 rounds to 0 and ends as 0/1.
    const double scaled = std::round(d * 1000.0);
    // The clamp comes before the conversion because converting an out-of-range double to LONG is
    // undefined. The lower limit is one above the smallest 32-bit value, so the magnitude that gcd
    // works with always fits. Anything beyond about 2147483.647 either way is held at that limit.
    const LONG num = LONG(std::clamp(scaled, -2147483647.0, 2147483647.0));
    // std::gcd returns a value that is not negative, so the sign stays in the numerator: -0.5
    // gives -500, a divisor of 500 and the fraction -1/2. For 0 the divisor is 1000, which reduces
    // to 0/1.
    const LONG g = std::gcd(num, LONG(1000));
    return g ? QZPFraction(num / g, 1000 / g) : QZPFraction(0, 1);
}

} // namespace

// Releases just the shapes that DoCreateShapeByType made and no script placed. Those already
// placed were struck off the list by HandOver, so their reference is not dropped a second time
// here.
CHMIWindowHostObj::~CHMIWindowHostObj()
{
    for (CQZDrawShape* s : m_made)
        s->Release();
}

// May be called again with another view, or with null to unbind. It leaves m_made alone, so a
// shape made under one binding can still be resolved and placed after the next one that has a
// model.
void CHMIWindowHostObj::Bind(CScriptViewLink* view)
{
    // The pointers are plain and not owned: this object neither retains nor releases the view or
    // the model, so whoever binds it must rebind or unbind before either goes away.
    m_pView = view;
    // The canvas's current model takes precedence. The view's own model is the fallback for a view
    // that has no canvas yet, or whose canvas has no current model.
    CQZPCanvasCore* canvas = view ? view->GetCanvas() : nullptr;
    m_pModel = canvas ? canvas->GetCurrentModel() : nullptr;
    if (view && !m_pModel)
        m_pModel = view->GetModel();
}

// ---------------------------------------------------------------- handles and arrays

CQZDrawShape* CHMIWindowHostObj::ResolveShape(LONG handle) const
{
    // Handle 0 is what ShapeHandle gives for no shape. Refusing everything while no model is bound
    // also gives callers a guarantee: a non-null result means m_pModel is set, and FindShape,
    // InsertShape, AddShape, ReplaceShape and RemoveShape use it without testing again.
    if (!handle || !m_pModel)
        return nullptr;
    // The kind QM_HANDLE_SHAPE keeps a handle registered for another kind of object from being
    // taken for a shape. The cast to unsigned undoes the cast to LONG in ShapeHandle, so handles
    // that look negative to a script still resolve.
    auto* shape = HandleRegistry::Global().ResolveAs<CQZDrawShape>(std::uint32_t(handle), QM_HANDLE_SHAPE);
    if (!shape)
        return nullptr;
    // The registry forgets a shape as it dies: what it answers is alive
    if (shape->GetModel() == m_pModel || std::find(m_made.begin(), m_made.end(), shape) != m_made.end())
        return shape;
    // Last chance for a shape that is neither of the bound model nor in m_made: it is accepted if
    // the view has it on screen. A live shape that belongs to some other window fails all three
    // tests and is treated like an unknown handle.
    return m_pView && m_pView->IsShapeOnScreen(shape) ? shape : nullptr;
}

// The way out for shape pointers. Null becomes 0, so a failed search or creation in the model
// reaches the script as 0 without a test in each caller.
LONG CHMIWindowHostObj::ShapeHandle(CQZDrawShape* shape) const
{
    return shape ? LONG(HandleRegistry::Global().Register(shape, QM_HANDLE_SHAPE)) : 0;
}

// A handle that resolves to a shape which is not a port gives null, just as an unknown handle
// does; dynamic_cast passes a null pointer through.
CQZPortShape* CHMIWindowHostObj::ResolvePort(LONG handle) const
{
    return dynamic_cast<CQZPortShape*>(ResolveShape(handle));
}

// Gives up this object's ownership of a made shape so that the caller can place it. TRUE means the
// caller now holds the factory's reference and must pass the shape to the model at once. FALSE
// means the shape was not waiting here, for instance because it has already been placed, which
// stops one shape from going in twice.
BOOL CHMIWindowHostObj::HandOver(CQZDrawShape* shape)
{
    auto it = std::find(m_made.begin(), m_made.end(), shape);
    if (it == m_made.end())
        return FALSE;
    // Erased without a Release: the reference moves on with the shape. Left in the list, the shape
    // would be released again by the destructor.
    m_made.erase(it);
    return TRUE;
}

// Pairs two parallel script arrays into points, xs[i] with ys[i]. Arrays of unsuitable shape give
// FALSE, which the callers turn into handle 0, whereas an element that is not a number throws and
// surfaces as a script error.
BOOL CHMIWindowHostObj::BuildPointArray(const Variant& xs, const Variant& ys, std::vector<POINT>& out)
{
    out.clear();
    // Both arrays must have the same full variant type, so an array of VT_I2 beside one of VT_I4
    // is refused even though each would be accepted with its own kind.
    if (!xs.IsArray() || !ys.IsArray() || xs.vt() != ys.vt() || !xs.arrVal() || !ys.arrVal())
        return FALSE;
    std::int32_t ux = -1, uy = -1, lx = 0, ly = 0;
    // Only the first dimension is asked for. The bounds start at -1, so they count as empty until
    // the arrays fill them in.
    if (!xs.arrVal()->GetUBound(1, ux) || !ys.arrVal()->GetUBound(1, uy))
        return FALSE;
    xs.arrVal()->GetLBound(1, lx);
    ys.arrVal()->GetLBound(1, ly);
    // Bounds are inclusive and counted from 0, so an upper bound of 1 means two points, the least
    // that makes a line. A single point (0) or arrays of different length are refused.
    if (ux < 1 || ux != uy)
        return FALSE;
    // The low byte holds the element type, the higher bits flags such as VT_ARRAY: 0x2003, an
    // array of VT_I4, gives 3. VT_VARIANT is accepted below because script engines commonly hand
    // over arrays whose elements are variants.
    const VARTYPE element = VARTYPE(xs.vt() & 0xFF);
    if (element == VT_I2 || element == VT_I4 || element == VT_VARIANT) {
        // Indexes 0 up to the upper bound; an array that starts above 0 has no elements there
        if (lx > 0 || ly > 0)
            return FALSE;
        // The upper bound is included, so a bound of 2 yields three points. Elements at negative
        // indexes, if the array has them, are not read.
        for (std::int32_t i = 0; i <= ux; ++i) {
            Variant vx, vy, ix, iy;
            xs.arrVal()->GetElement(i, vx);
            ys.arrVal()->GetElement(i, vy);
            // Each element is converted on its own, so an array of variants may mix integers,
            // doubles and numeric text. The first one that fails ends the call with its index in
            // the message; the caller then adds no shape at all.
            if (automation::ChangeType(ix, vx, VT_I4) != S_OK || automation::ChangeType(iy, vy, VT_I4) != S_OK)
                throw automation::DispatchError(DISP_E_TYPEMISMATCH,
                                                QStringLiteral("xform: point %1 is not a pair of numbers").arg(i));
            out.push_back(POINT{ix.intVal(), iy.intVal()});
        }
    }
    // Two equal points would make a line without length, so (5,5),(5,5) is refused. The test
    // applies to exactly two points; a longer list may repeat a point and is passed on as it is.
    if (out.size() == 2 && out[0].x == out[1].x && out[0].y == out[1].y)
        return FALSE;
    return TRUE;
}

// ---------------------------------------------------------------- 1-19 properties

LONG CHMIWindowHostObj::GetRoot() { return 0; }
// A constant 0, bound or not, as for the root above: scripts get no object to climb to from here.
LONG CHMIWindowHostObj::GetParent() { return 0; }
// Height and width are those of the page rectangle, not of the canvas, which has its own pair of
// properties further down.
LONG CHMIWindowHostObj::GetHeight() { return m_pModel ? m_pModel->GetPagePosition().Height() : 0; }
LONG CHMIWindowHostObj::GetWidth() { return m_pModel ? m_pModel->GetPagePosition().Width() : 0; }

// Keeps the top edge and moves the bottom one: with top at 100, a height of 600 puts bottom at
// 700. The rectangle is read first so that position and width are carried over unchanged.
void CHMIWindowHostObj::PutHeight(LONG n)
{
    if (!m_pModel)
        return;
    QZPRect rc = m_pModel->GetPagePosition();
    rc.bottom = rc.top + n;
    m_pModel->SetPagePositionNew(rc);
}

// The counterpart of PutHeight: the left edge stays and the right edge moves.
void CHMIWindowHostObj::PutWidth(LONG n)
{
    if (!m_pModel)
        return;
    QZPRect rc = m_pModel->GetPagePosition();
    rc.right = rc.left + n;
    m_pModel->SetPagePositionNew(rc);
}

// Another name for GetCompsCount, so the two always give the same number.
LONG CHMIWindowHostObj::GetShapeCount() { return GetCompsCount(); }
// Colours travel as LONG because that is the script's integer type; the bits are those of a
// COLORREF, with red in the lowest byte. Black is 0, so a script cannot tell it from the answer of
// an unbound object.
LONG CHMIWindowHostObj::GetBackColor() { return m_pModel ? LONG(m_pModel->GetBkColor()) : 0; }
void CHMIWindowHostObj::PutBackColor(LONG n) { if (m_pModel) m_pModel->SetBkColor(COLORREF(n)); }
LONG CHMIWindowHostObj::GetPaperColor() { return m_pModel ? LONG(m_pModel->GetPageBkColor()) : 0; }
void CHMIWindowHostObj::PutPaperColor(LONG n)
{
    if (!m_pModel)
        return;
    m_pModel->SetPageBkColor(COLORREF(n));
    // The paper setter asks for a redraw itself; the other colour setters here just store through
    // the model, and a script can call SetRectsDirty after them.
    m_pModel->SetRectsDirty();
}
LONG CHMIWindowHostObj::GetGridColor() { return m_pModel ? LONG(m_pModel->GetGridColor()) : 0; }
void CHMIWindowHostObj::PutGridColor(LONG n) { if (m_pModel) m_pModel->SetGridColor(COLORREF(n)); }
LONG CHMIWindowHostObj::GetPatternColor() { return m_pModel ? LONG(m_pModel->GetPatternColor()) : 0; }
void CHMIWindowHostObj::PutPatternColor(LONG n) { if (m_pModel) m_pModel->SetPatternColor(COLORREF(n)); }
LONG CHMIWindowHostObj::GetFontColor() { return m_pModel ? LONG(m_pModel->GetFontColor()) : 0; }
void CHMIWindowHostObj::PutFontColor(LONG n) { if (m_pModel) m_pModel->SetFontColor(COLORREF(n)); }
// As in the other BOOL getters, the test for a model comes first, so FALSE means either "no" or
// "nothing bound".
BOOL CHMIWindowHostObj::GetAllowHoleLink() { return m_pModel && m_pModel->IsAllowHoleLink(); }
void CHMIWindowHostObj::PutAllowHoleLink(BOOL b) { if (m_pModel) m_pModel->SetAllowHoleLink(b); }
BOOL CHMIWindowHostObj::GetDesign() { return m_pModel && m_pModel->IsDesignMode(); }
void CHMIWindowHostObj::PutDesign(BOOL b) { if (m_pModel) m_pModel->SetDesignMode(b); }
LONG CHMIWindowHostObj::GetCanvasHeight() { return m_pModel ? m_pModel->GetCanvasSize().cy : 0; }
LONG CHMIWindowHostObj::GetCanvasWidth() { return m_pModel ? m_pModel->GetCanvasSize().cx : 0; }
LONG CHMIWindowHostObj::GetBrushType() { return m_pModel ? LONG(m_pModel->GetBrushType()) : 0; }
void CHMIWindowHostObj::PutBrushType(LONG n) { if (m_pModel) m_pModel->SetBrushType(UINT(n)); }

// ---------------------------------------------------------------- 20-44 state and geometry

void CHMIWindowHostObj::TestMsg()
{
    // Through the one modal wait, like every message box of the player
    if (CQuillmarkApp* app = GetQuillmarkApp())
        app->MessageBox("Window Host", MB_OK);
    else
        AfxMessageBox("Window Host", MB_OK);
}

// Takes one point and returns the handle of the shape that the model's hit test finds there, or 0
// if it finds none.
LONG CHMIWindowHostObj::GetShapeOnPoint(LONG x, LONG y)
{
    return m_pModel ? ShapeHandle(m_pModel->HitTest(POINT{x, y})) : 0;
}

LONG CHMIWindowHostObj::GetCompsCount() { return m_pModel ? m_pModel->GetCompsCount() : 0; }
// Gives FALSE when unbound, so FALSE alone does not prove that there are shapes.
BOOL CHMIWindowHostObj::IsEmpty() { return m_pModel && m_pModel->IsEmpty(); }

BOOL CHMIWindowHostObj::FindShape(LONG shape)
{
    CQZDrawShape* s = ResolveShape(shape);
    // No test of m_pModel is needed: ResolveShape gives null without one. Resolving is not enough
    // for TRUE, since a made but unplaced shape resolves too; the model has the last word.
    return s && m_pModel->FindShape(s);
}

void CHMIWindowHostObj::SetRectsDirty() { if (m_pModel) m_pModel->SetRectsDirty(); }
void CHMIWindowHostObj::SetModifiedFlag(BOOL b) { if (m_pModel) m_pModel->SetModifiedFlag(b); }
BOOL CHMIWindowHostObj::IsModified() { return m_pModel && m_pModel->IsModified(); }
// A rectangle reaches scripts as four separate numbers, start being left and top, end being right
// and bottom. Each call asks the model afresh, so the four belong together only if the shapes do
// not change between the calls.
LONG CHMIWindowHostObj::GetAllObjBoundRectStartX() { return m_pModel ? m_pModel->GetAllObjBoundRect().left : 0; }
LONG CHMIWindowHostObj::GetAllObjBoundRectStartY() { return m_pModel ? m_pModel->GetAllObjBoundRect().top : 0; }
LONG CHMIWindowHostObj::GetAllObjBoundRectEndX() { return m_pModel ? m_pModel->GetAllObjBoundRect().right : 0; }
LONG CHMIWindowHostObj::GetAllObjBoundRectEndY() { return m_pModel ? m_pModel->GetAllObjBoundRect().bottom : 0; }
// The same four edges, taken from the model's rectangle for visible shapes.
LONG CHMIWindowHostObj::GetAllVisibleObjBoundRectStartX() { return m_pModel ? m_pModel->GetAllVisibleObjBoundRect().left : 0; }
LONG CHMIWindowHostObj::GetAllVisibleObjBoundRectStartY() { return m_pModel ? m_pModel->GetAllVisibleObjBoundRect().top : 0; }
LONG CHMIWindowHostObj::GetAllVisibleObjBoundRectEndX() { return m_pModel ? m_pModel->GetAllVisibleObjBoundRect().right : 0; }
LONG CHMIWindowHostObj::GetAllVisibleObjBoundRectEndY() { return m_pModel ? m_pModel->GetAllVisibleObjBoundRect().bottom : 0; }
short CHMIWindowHostObj::GetUIUnit() { return m_pModel ? m_pModel->GetUIUnit() : short(0); }
void CHMIWindowHostObj::SetUIUnit(short n) { if (m_pModel) m_pModel->SetUIUnit(int(n)); }
LONG CHMIWindowHostObj::GetPrinterPaperSizeX() { return m_pModel ? m_pModel->GetPrinterPaperSize().cx : 0; }
LONG CHMIWindowHostObj::GetPrinterPaperSizeY() { return m_pModel ? m_pModel->GetPrinterPaperSize().cy : 0; }
double CHMIWindowHostObj::GetUIScale() { return m_pModel ? m_pModel->GetUIScale().Value() : 0.0; }
// The model keeps the scale as a fraction, so what a script reads back is rounded to thousandths:
// 0.3333 goes in as 333/1000 and comes back as 0.333.
void CHMIWindowHostObj::SetUIScale(double d) { if (m_pModel) m_pModel->SetUIScale(FractionOf(d), TRUE); }

// For example 799.9 by -2.7 is passed on as 799 by -2. A script that wants rounding must do it
// before the call.
void CHMIWindowHostObj::SetCanvasSize(double cx, double cy)
{
    // Cut toward zero, each to an integer
    if (m_pModel)
        m_pModel->SetCanvasSize(CSize(int(std::trunc(cx)), int(std::trunc(cy))));
}

// Unlike the canvas size, the grid size keeps its fractional part.
void CHMIWindowHostObj::SetGridSize(double x, double y) { if (m_pModel) m_pModel->SetGridSize(x, y); }
void CHMIWindowHostObj::ShowAllPorts(BOOL b) { if (m_pModel) m_pModel->ShowAllPorts(b); }

// ---------------------------------------------------------------- 45-68, 250 making shapes

LONG CHMIWindowHostObj::AddShapeByType(short type, LONG l, LONG t, LONG r, LONG b, const CString& text)
{
    // The type is widened to int before it becomes unsigned, so a negative short keeps its sign
    // bits: -1 arrives as 0xFFFFFFFF and not as 65535. The other calls that take a type do the
    // same.
    return m_pModel ? ShapeHandle(m_pModel->AddShapeByType(UINT(int(type)), Rect(l, t, r, b), text)) : 0;
}

LONG CHMIWindowHostObj::AddCompositeShapeByType(short type, LONG l, LONG t, LONG r, LONG b, const CString& text)
{
    if (!m_pModel)
        return 0;
    return ShapeHandle(m_pModel->AddCompositeShapeByType(UINT(int(type)), Rect(l, t, r, b), {QZPFloat(0.5, 0.5)}, text, 0));
}

LONG CHMIWindowHostObj::AddCompositeShapeWithoutUndo(const CString& text, LONG l, LONG t, LONG r, LONG b, BOOL flag)
{
    return m_pModel ? ShapeHandle(m_pModel->AddCompositeShapeWithoutUndo(text, Rect(l, t, r, b), flag)) : 0;
}

LONG CHMIWindowHostObj::AddPortShape(short type, LONG x, LONG y)
{
    return m_pModel ? ShapeHandle(m_pModel->AddPortShape(UINT(int(type)), POINT{x, y}, nullptr)) : 0;
}

LONG CHMIWindowHostObj::AddDimLineShape(short type, LONG x1, LONG y1, LONG x2, LONG y2, LONG n, BOOL flag)
{
    return m_pModel ? ShapeHandle(m_pModel->AddDimLineShape(UINT(int(type)), POINT{x1, y1}, POINT{x2, y2}, n, flag)) : 0;
}

LONG CHMIWindowHostObj::AddCalloutShape(short type, LONG x1, LONG y1, LONG x2, LONG y2, LONG a, LONG b, BOOL flag)
{
    return m_pModel ? ShapeHandle(m_pModel->AddCalloutShape(UINT(int(type)), POINT{x1, y1}, POINT{x2, y2}, a, b, flag)) : 0;
}

LONG CHMIWindowHostObj::AddArcLineShape(short type, LONG x1, LONG y1, LONG x2, LONG y2, LONG n, BOOL flag)
{
    return m_pModel ? ShapeHandle(m_pModel->AddArcLineShape(UINT(int(type)), POINT{x1, y1}, POINT{x2, y2}, n, flag)) : 0;
}

LONG CHMIWindowHostObj::AddArcLine2Shape(short type, LONG l, LONG t, LONG r, LONG b, LONG x1, LONG y1, LONG x2, LONG y2)
{
    if (!m_pModel)
        return 0;
    return ShapeHandle(m_pModel->AddArcLine2Shape(UINT(int(type)), Rect(l, t, r, b), POINT{x1, y1}, POINT{x2, y2}, 0));
}

LONG CHMIWindowHostObj::AddTabelShape(short type, LONG l, LONG t, LONG r, LONG b, LONG a, LONG bb, BOOL f1, BOOL f2,
                                      BOOL f3)
{
    return m_pModel ? ShapeHandle(m_pModel->AddTabelShape(UINT(int(type)), Rect(l, t, r, b), a, bb, f1, f2, f3)) : 0;
}

LONG CHMIWindowHostObj::AddNewTabelShape(short type, LONG l, LONG t, LONG r, LONG b, LONG a, LONG bb)
{
    return m_pModel ? ShapeHandle(m_pModel->AddNewTabelShape(UINT(int(type)), Rect(l, t, r, b), a, bb)) : 0;
}

LONG CHMIWindowHostObj::AddNewGridShape(short type, LONG l, LONG t, LONG r, LONG b)
{
    return m_pModel ? ShapeHandle(m_pModel->AddNewGridShape(UINT(int(type)), Rect(l, t, r, b))) : 0;
}

LONG CHMIWindowHostObj::AddNewRichShape(short type, LONG l, LONG t, LONG r, LONG b)
{
    return m_pModel ? ShapeHandle(m_pModel->AddNewRichShape(UINT(int(type)), Rect(l, t, r, b))) : 0;
}

// Links two ports that are given by handle. If either handle is unknown or is not a port, nothing
// is added and the script gets 0.
LONG CHMIWindowHostObj::CreateLink(short type, LONG from, LONG to)
{
    CQZPortShape* pFrom = ResolvePort(from);
    CQZPortShape* pTo = ResolvePort(to);
    if (!m_pModel || !pFrom || !pTo)
        return 0;
    // The end points come from the ports themselves, in the order from, to, so the line starts out
    // touching both. AddLinkShape differs in taking these points from the script.
    const std::vector<POINT> pts = {pFrom->GetLinkPoint(), pTo->GetLinkPoint()};
    return ShapeHandle(m_pModel->AddLinkShape2(UINT(int(type)), pts, pFrom, pTo, 0));
}

BOOL CHMIWindowHostObj::ToBeLinked(LONG from, LONG to)
{
    return m_pModel && m_pModel->ToBeLinked(ResolvePort(from), ResolvePort(to));
}

// Both ports are still required, but the two end points are the script's own and are not compared
// with the ports' link points. The last argument, fixed at 0 in CreateLink, is open to the script
// here.
LONG CHMIWindowHostObj::AddLinkShape(short type, LONG x1, LONG y1, LONG x2, LONG y2, LONG from, LONG to, short last)
{
    CQZPortShape* pFrom = ResolvePort(from);
    CQZPortShape* pTo = ResolvePort(to);
    if (!m_pModel || !pFrom || !pTo)
        return 0;
    const std::vector<POINT> pts = {POINT{x1, y1}, POINT{x2, y2}};
    return ShapeHandle(m_pModel->AddLinkShape2(UINT(int(type)), pts, pFrom, pTo, int(last)));
}

LONG CHMIWindowHostObj::AddPolylineShape(short type, const Variant& xs, const Variant& ys, BOOL flag)
{
    std::vector<POINT> pts;
    // The model is tested first, so an unbound object returns 0 without reading the arrays and
    // never raises the type error of BuildPointArray. The other shapes built from arrays keep the
    // same order.
    if (!m_pModel || !BuildPointArray(xs, ys, pts))
        return 0;
    return ShapeHandle(m_pModel->AddPolylineShape2(UINT(int(type)), pts, flag));
}

LONG CHMIWindowHostObj::AddFreeLineShape(short type, const Variant& xs, const Variant& ys, BOOL flag)
{
    std::vector<POINT> pts;
    if (!m_pModel || !BuildPointArray(xs, ys, pts))
        return 0;
    return ShapeHandle(m_pModel->AddFreeLineShape(UINT(int(type)), pts, flag));
}

// The points are passed on as given: this call adds no closing point that repeats the first one.
LONG CHMIWindowHostObj::AddPolygonShape(short type, const Variant& xs, const Variant& ys)
{
    std::vector<POINT> pts;
    if (!m_pModel || !BuildPointArray(xs, ys, pts))
        return 0;
    return ShapeHandle(m_pModel->AddPolygonShape2(UINT(int(type)), pts));
}

LONG CHMIWindowHostObj::AddBezierShape(short type, const Variant& xs, const Variant& ys, BOOL flag)
{
    std::vector<POINT> pts;
    if (!m_pModel || !BuildPointArray(xs, ys, pts))
        return 0;
    return ShapeHandle(m_pModel->AddBezierShape(UINT(int(type)), pts, flag));
}

LONG CHMIWindowHostObj::AddCloseBezierShape(short type, const Variant& xs, const Variant& ys)
{
    std::vector<POINT> pts;
    if (!m_pModel || !BuildPointArray(xs, ys, pts))
        return 0;
    return ShapeHandle(m_pModel->AddCloseBezierShape2(UINT(int(type)), pts));
}

// First half of a two-step route: the shape is made here without being placed, and InsertShape,
// AddShape or ReplaceShape puts it on the screen later by its handle. Until then m_made keeps it
// alive and lets ResolveShape accept it even if it belongs to no model.
LONG CHMIWindowHostObj::DoCreateShapeByType(short type, LONG l, LONG t, LONG r, LONG b, const CString& text)
{
    if (!m_pModel)
        return 0;
    CRect rc(l, t, r, b);
    CQZDrawShape* s = m_pModel->DoCreateShapeByType(UINT(int(type)), rc, text, nullptr);
    if (!s)
        return 0;
    // Kept with the factory's reference until a script puts it on the screen
    m_made.push_back(s);
    // The shape must already be in m_made when the script gets the handle, since that entry is
    // what makes the handle resolve and what HandOver looks for.
    return ShapeHandle(s);
}

// ---------------------------------------------------------------- 50-53, 69-83 finding and placing

LONG CHMIWindowHostObj::FindShapeByCaption(const CString& s) { return m_pModel ? ShapeHandle(m_pModel->FindShapeByCaption(s)) : 0; }
LONG CHMIWindowHostObj::FindShapeByName(const CString& s) { return m_pModel ? ShapeHandle(m_pModel->FindShapeByName(s)) : 0; }
LONG CHMIWindowHostObj::FindShapeByID(LONG id) { return m_pModel ? ShapeHandle(m_pModel->FindShapeByID(UINT(id))) : 0; }
// The index goes to the model as it is; no range is checked here.
LONG CHMIWindowHostObj::GetShapeAt(LONG index) { return m_pModel ? ShapeHandle(m_pModel->GetShapeAt(index)) : 0; }

LONG CHMIWindowHostObj::PickNearestPort(LONG x, LONG y, LONG third)
{
    return m_pModel ? ShapeHandle(m_pModel->PickNearestPort(POINT{x, y}, third)) : 0;
}

// Swaps a shape of the bound model for one made by DoCreateShapeByType. The new one cannot be a
// shape already on the screen, so replacing a shape by itself does nothing.
void CHMIWindowHostObj::ReplaceShape(LONG oldShape, LONG newShape)
{
    CQZDrawShape* pOld = ResolveShape(oldShape);
    CQZDrawShape* pNew = ResolveShape(newShape);
    // HandOver must stay last in this chain, because it takes the shape off the list as a side
    // effect. Run before the test of the old shape, a failed test would leave the new one owned by
    // nobody and no longer placeable. With this order a refused call changes nothing and the
    // script can try again.
    if (!pOld || !pNew || m_pModel->IndexOfShape(pOld) < 0 || !HandOver(pNew))
        return;
    m_pModel->ReplaceShape(pOld, pNew);
}

void CHMIWindowHostObj::InsertShape(LONG shape)
{
    // Only a shape that is on no screen yet can go in; one already there stays where it is
    CQZDrawShape* s = ResolveShape(shape);
    // HandOver runs only for a shape that resolved, and its TRUE obliges this call to pass the
    // shape on at once.
    if (s && HandOver(s))
        m_pModel->InsertShape(s);
}

// Works under the same terms as InsertShape: the shape must still be waiting in m_made, so a
// second call with the same handle does nothing.
void CHMIWindowHostObj::AddShape(LONG shape)
{
    CQZDrawShape* s = ResolveShape(shape);
    if (s && HandOver(s))
        m_pModel->AddShape(s);
}

// ResolveShape also accepts shapes that are merely seen through the view; the comparison of models
// leaves those alone, so that this model is not asked to remove a shape of another one.
void CHMIWindowHostObj::RemoveShape(LONG shape)
{
    if (CQZDrawShape* s = ResolveShape(shape))
        if (s->GetModel() == m_pModel)
            m_pModel->RemoveShape(s);
}

BOOL CHMIWindowHostObj::ScaleAllShapes(double x, double y) { return m_pModel && m_pModel->ScaleAllShapes(x, y); }
LONG CHMIWindowHostObj::FindCompWithCaption(const CString& s) { return m_pModel ? ShapeHandle(m_pModel->FindCompWithCaption(s)) : 0; }
LONG CHMIWindowHostObj::FindCompWithName(const CString& s) { return m_pModel ? ShapeHandle(m_pModel->FindCompWithName(s)) : 0; }
LONG CHMIWindowHostObj::FindShapeWithNameInAllDepth(const CString& s)
{
    return m_pModel ? ShapeHandle(m_pModel->FindShapeWithNameInAllDepth(s)) : 0;
}

// The one key search answered by the view and not the model, so it needs both. It finds what the
// view's map holds, which OpenDocument has refreshed after loading. The variant for all depths
// below asks the model instead.
LONG CHMIWindowHostObj::FindShapeWithKey1(const CString& key)
{
    // The view's map of run-time shapes, by the key trimmed and lower-cased
    return m_pModel && m_pView ? ShapeHandle(m_pView->FindRuntimeShape(key)) : 0;
}

LONG CHMIWindowHostObj::FindShapeWithKey1InAllDepth(const CString& s)
{
    return m_pModel ? ShapeHandle(m_pModel->FindShapeWithKey1InAllDepth(s)) : 0;
}
// Keys 2 and 3 are looked up in the model in both variants, so they work without a view.
LONG CHMIWindowHostObj::FindShapeWithKey2(const CString& s) { return m_pModel ? ShapeHandle(m_pModel->FindShapeWithKey2(s)) : 0; }
LONG CHMIWindowHostObj::FindShapeWithKey2InAllDepth(const CString& s)
{
    return m_pModel ? ShapeHandle(m_pModel->FindShapeWithKey2InAllDepth(s)) : 0;
}
LONG CHMIWindowHostObj::FindShapeWithKey3(const CString& s) { return m_pModel ? ShapeHandle(m_pModel->FindShapeWithKey3(s)) : 0; }
LONG CHMIWindowHostObj::FindShapeWithKey3InAllDepth(const CString& s)
{
    return m_pModel ? ShapeHandle(m_pModel->FindShapeWithKey3InAllDepth(s)) : 0;
}

// ---------------------------------------------------------------- 84-87, 251 document

void CHMIWindowHostObj::ResetContent() { if (m_pModel) m_pModel->ResetContent(); }

// A relative path is a file of the program folder, and none lies outside it
BOOL CHMIWindowHostObj::OpenDocument(const CString& path)
{
    // The path is resolved before the model sees it, and only when a model is bound. If loading
    // fails the view is not told, and the script gets FALSE.
    if (!m_pModel || !m_pModel->OpenDocument(scriptpaths::Inside("xform", "OpenDocument", path)))
        return FALSE;
    // The view takes the new shapes into its run-time set and key map
    if (m_pView)
        m_pView->OnScreenReplaced();
    // Success means that the model loaded the file; a missing view does not turn it into a
    // failure.
    return TRUE;
}

BOOL CHMIWindowHostObj::SaveDocument(const CString& path)
{
    // Uses the same path rule as OpenDocument, so a name saved by a script can be opened again
    // under the same name. No view is needed, as nothing on the screen changes.
    return m_pModel && m_pModel->SaveDocument(scriptpaths::Inside("xform", "SaveDocument", path));
}

void CHMIWindowHostObj::ExportToSVG(const CString& path)
{
    // The view does the export, so a bound model alone is not enough. The method returns nothing,
    // and a script therefore cannot learn from it whether a file was written.
    if (m_pModel && m_pView)
        m_pView->ExportSvg(scriptpaths::Inside("xform", "ExportToSVG", path));
}
CString CHMIWindowHostObj::GetWindowFile() { return m_pView ? m_pView->GetWindowFile() : CString(); }

// ---------------------------------------------------------------- 88-120 model properties

void CHMIWindowHostObj::ChangeModelBoolProp(BOOL v, LONG id) { if (m_pModel) m_pModel->ChangeModelBoolProp(v, int(id)); }
// In this group the value comes first and the id second, the reverse of the PutProp calls below.
// With two integers, swapped arguments would compile and run without complaint.
void CHMIWindowHostObj::ChangeModelStringProp(const CString& v, LONG id) { if (m_pModel) m_pModel->ChangeModelStringProp(v, int(id)); }
void CHMIWindowHostObj::ChangeModelIntProp(LONG v, LONG id) { if (m_pModel) m_pModel->ChangeModelIntProp(v, int(id)); }
// A script has no unsigned integer here, so the bits are taken over: -1 becomes 4294967295.
void CHMIWindowHostObj::ChangeModelUINTProp(LONG v, LONG id) { if (m_pModel) m_pModel->ChangeModelUINTProp(UINT(v), int(id)); }
void CHMIWindowHostObj::ChangeModelFloatProp(float v, LONG id) { if (m_pModel) m_pModel->ChangeModelFloatProp(v, int(id)); }
void CHMIWindowHostObj::ChangeModelDoubleProp(double v, LONG id) { if (m_pModel) m_pModel->ChangeModelDoubleProp(v, int(id)); }
void CHMIWindowHostObj::ChangeModelDateTimeProp(const COleDateTime& v, LONG id)
{
    // Hands over the bare OLE date number, as AddDateUserProperty does; PutPropDateValue passes
    // the whole COleDateTime object.
    if (m_pModel)
        m_pModel->ChangeModelDateTimeProp(v.m_dt, int(id));
}
void CHMIWindowHostObj::ChangeModelColorProp(LONG v, LONG id) { if (m_pModel) m_pModel->ChangeModelColorProp(COLORREF(v), int(id)); }
void CHMIWindowHostObj::ChangeModelDWordProp(LONG v, LONG id) { if (m_pModel) m_pModel->ChangeModelDWordProp(DWORD(v), int(id)); }

BOOL CHMIWindowHostObj::AddBoolUserProperty(LONG id, BOOL v, const CString& n) { return m_pModel && m_pModel->AddBoolUserProperty(id, v, n); }
// Value first, then the other text. Both are CString, so the compiler does not notice if they are
// swapped.
BOOL CHMIWindowHostObj::AddStringUserProperty(LONG id, const CString& v, const CString& n) { return m_pModel && m_pModel->AddStringUserProperty(id, v, n); }
BOOL CHMIWindowHostObj::AddIntUserProperty(LONG id, LONG v, const CString& n) { return m_pModel && m_pModel->AddIntUserProperty(id, v, n); }
BOOL CHMIWindowHostObj::AddFloatUserProperty(LONG id, float v, const CString& n) { return m_pModel && m_pModel->AddFloatUserProperty(id, v, n); }
BOOL CHMIWindowHostObj::AddDoubleUserProperty(LONG id, double v, const CString& n) { return m_pModel && m_pModel->AddDoubleUserProperty(id, v, n); }
BOOL CHMIWindowHostObj::AddDateUserProperty(LONG id, const COleDateTime& v, const CString& n)
{
    return m_pModel && m_pModel->AddDateUserProperty(id, v.m_dt, n);
}
BOOL CHMIWindowHostObj::AddColorUserProperty(LONG id, LONG v, const CString& n) { return m_pModel && m_pModel->AddColorUserProperty(id, COLORREF(v), n); }
BOOL CHMIWindowHostObj::AddDWordUserProperty(LONG id, LONG v, const CString& n) { return m_pModel && m_pModel->AddDWordUserProperty(id, DWORD(v), n); }

// The getters of this group preset a local to zero or empty and let the model fill it. If no model
// is bound, or the model leaves it alone, the preset is returned, so a script cannot tell an
// absent property from one that holds zero.
BOOL CHMIWindowHostObj::GetPropBoolValue(LONG id)
{
    BOOL b = FALSE;
    if (m_pModel)
        m_pModel->GetPropBoolValue(b, int(id));
    return b;
}
CString CHMIWindowHostObj::GetPropStringValue(LONG id)
{
    CString s;
    if (m_pModel)
        m_pModel->GetPropStringValue(s, int(id));
    return s;
}
LONG CHMIWindowHostObj::GetPropIntValue(LONG id)
{
    // An int and not a LONG, since the model fills in an int; it is widened or copied to LONG on
    // return.
    int n = 0;
    if (m_pModel)
        m_pModel->GetPropIntValue(n, int(id));
    return n;
}
float CHMIWindowHostObj::GetPropFloatValue(LONG id)
{
    float f = 0.0f;
    if (m_pModel)
        m_pModel->GetPropFloatValue(f, int(id));
    return f;
}
double CHMIWindowHostObj::GetPropDoubleValue(LONG id)
{
    double d = 0.0;
    if (m_pModel)
        m_pModel->GetPropDoubleValue(d, int(id));
    return d;
}
double CHMIWindowHostObj::GetPropDateValue(LONG id)
{
    // The preset is the zero point of OLE dates. The result is a count of days with the time as
    // the fraction, so 2.25 is two days and six hours after that point.
    COleDateTime dt(DATE(0));
    if (m_pModel)
        m_pModel->GetPropDateValue(dt, int(id));
    return dt.m_dt;
}
LONG CHMIWindowHostObj::GetPropColorValue(LONG id)
{
    COLORREF cr = 0;
    if (m_pModel)
        m_pModel->GetPropColorValue(cr, int(id));
    return LONG(cr);
}
LONG CHMIWindowHostObj::GetPropDWordValue(LONG id)
{
    DWORD dw = 0;
    if (m_pModel)
        m_pModel->GetPropDWordValue(dw, int(id));
    // Values above 0x7FFFFFFF look negative to the script: 0xFFFFFFFF reads as -1.
    // PutPropDWordValue converts the other way, so a value that is read and written back keeps its
    // bits.
    return LONG(dw);
}

// Here the id comes first, and the model's own answer is returned, unlike the ChangeModel calls,
// which return nothing. FALSE also covers an unbound object.
BOOL CHMIWindowHostObj::PutPropBoolValue(LONG id, BOOL v) { return m_pModel && m_pModel->PutPropBoolValue(int(id), v); }
BOOL CHMIWindowHostObj::PutPropStringValue(LONG id, const CString& v) { return m_pModel && m_pModel->PutPropStringValue(int(id), v); }
BOOL CHMIWindowHostObj::PutPropIntValue(LONG id, LONG v) { return m_pModel && m_pModel->PutPropIntValue(int(id), v); }
BOOL CHMIWindowHostObj::PutPropFloatValue(LONG id, float v) { return m_pModel && m_pModel->PutPropFloatValue(int(id), v); }
BOOL CHMIWindowHostObj::PutPropDoubleValue(LONG id, double v) { return m_pModel && m_pModel->PutPropDoubleValue(int(id), v); }
BOOL CHMIWindowHostObj::PutPropDateValue(LONG id, const COleDateTime& v) { return m_pModel && m_pModel->PutPropDateValue(int(id), v); }
BOOL CHMIWindowHostObj::PutPropColorValue(LONG id, LONG v) { return m_pModel && m_pModel->PutPropColorValue(int(id), COLORREF(v)); }
BOOL CHMIWindowHostObj::PutPropDWordValue(LONG id, LONG v) { return m_pModel && m_pModel->PutPropDWordValue(int(id), DWORD(v)); }

// ---------------------------------------------------------------- printing

LONG CHMIWindowHostObj::GetPrintPositionStartX() { return m_pModel ? m_pModel->GetPrintPosition().left : 0; }
LONG CHMIWindowHostObj::GetPrintPositionStartY() { return m_pModel ? m_pModel->GetPrintPosition().top : 0; }
LONG CHMIWindowHostObj::GetPrintPositionEndX() { return m_pModel ? m_pModel->GetPrintPosition().right : 0; }
LONG CHMIWindowHostObj::GetPrintPositionEndY() { return m_pModel ? m_pModel->GetPrintPosition().bottom : 0; }
// Despite being called a size, this is a rectangle in the model, hence the four edges; width and
// height are the differences of end and start.
LONG CHMIWindowHostObj::GetPrintPageSizeStartX() { return m_pModel ? m_pModel->GetPrintPageSize().left : 0; }
LONG CHMIWindowHostObj::GetPrintPageSizeStartY() { return m_pModel ? m_pModel->GetPrintPageSize().top : 0; }
LONG CHMIWindowHostObj::GetPrintPageSizeEndX() { return m_pModel ? m_pModel->GetPrintPageSize().right : 0; }
LONG CHMIWindowHostObj::GetPrintPageSizeEndY() { return m_pModel ? m_pModel->GetPrintPageSize().bottom : 0; }
void CHMIWindowHostObj::UpdatePrinter() { if (m_pModel) m_pModel->UpdatePrinter(); }
CString CHMIWindowHostObj::GetDefaultPrinter2() { return m_pModel ? m_pModel->GetDefaultPrinter2() : CString(); }
BOOL CHMIWindowHostObj::SetPrintPageSize(short n) { return m_pModel && m_pModel->SetPrintPageSize(n); }
CString CHMIWindowHostObj::GetPrintDriverName() { return m_pModel ? m_pModel->GetPrintDriverName() : CString(); }
CString CHMIWindowHostObj::GetPrintDeviceName() { return m_pModel ? m_pModel->GetPrintDeviceName() : CString(); }
short CHMIWindowHostObj::GetPrintOrientation() { return m_pModel ? m_pModel->GetPrintOrientation() : short(0); }
BOOL CHMIWindowHostObj::SetPrintOrientation(short n) { return m_pModel && m_pModel->SetPrintOrientation(n); }
short CHMIWindowHostObj::GetPrintPaperLength() { return m_pModel ? m_pModel->GetPrintPaperLength() : short(0); }
CString CHMIWindowHostObj::GetPaperName() { return m_pModel ? m_pModel->GetPaperName() : CString(); }
short CHMIWindowHostObj::GetPrinterColorMode() { return m_pModel ? m_pModel->GetPrinterColorMode() : short(0); }
void CHMIWindowHostObj::SetPrinterGrayscaleMode(BOOL b) { if (m_pModel) m_pModel->SetPrinterGrayscaleMode(b); }
// Read as LONG but set through a short, so a script cannot set more than 32767.
LONG CHMIWindowHostObj::GetPrintPaperWidth() { return m_pModel ? LONG(m_pModel->GetPrintPaperWidth()) : 0; }
void CHMIWindowHostObj::SetPrintPaperWidth(short n) { if (m_pModel) m_pModel->SetPrintPaperWidth(n); }
void CHMIWindowHostObj::AddUserPrinterPaperSize(short a, short b) { if (m_pModel) m_pModel->AddUserPrinterPaperSize(a, b); }
short CHMIWindowHostObj::GetPrintNumCopies() { return m_pModel ? m_pModel->GetPrintNumCopies() : short(0); }
void CHMIWindowHostObj::SetPrintNumCopies(short n) { if (m_pModel) m_pModel->SetPrintNumCopies(n); }
// Reading gives just yes or no while the setter below takes a mode number, so a script cannot save
// the mode through this getter and restore it later.
BOOL CHMIWindowHostObj::GetDuplexMode() { return m_pModel && m_pModel->GetDuplexMode(); }
void CHMIWindowHostObj::SetPrintDuplexMode(short n) { if (m_pModel) m_pModel->SetPrintDuplexMode(n); }
BOOL CHMIWindowHostObj::IsPrinterOK() { return m_pModel && m_pModel->IsPrinterOK(); }
void CHMIWindowHostObj::SetPrinterPageMargin(LONG l, LONG t, LONG r, LONG b)
{
    // The four margins travel in a rectangle as left, top, right, bottom; GetPrinterMarginStartX
    // to EndY read the same four fields.
    if (m_pModel)
        m_pModel->SetPrinterPageMargin(Rect(l, t, r, b));
}
void CHMIWindowHostObj::ReCalPrintPosition() { if (m_pModel) m_pModel->ReCalPrintPosition(); }
// An unbound object answers 0, so a script should not divide by the scale before it knows that a
// window is there.
float CHMIWindowHostObj::GetPrintXScale() { return m_pModel ? m_pModel->GetPrintXScale() : 0.0f; }
void CHMIWindowHostObj::SetPrintXScale(float f) { if (m_pModel) m_pModel->SetPrintXScale(f); }
float CHMIWindowHostObj::GetPrintYScale() { return m_pModel ? m_pModel->GetPrintYScale() : 0.0f; }
void CHMIWindowHostObj::SetPrintYScale(float f) { if (m_pModel) m_pModel->SetPrintYScale(f); }
LONG CHMIWindowHostObj::GetPrinterMarginStartX() { return m_pModel ? m_pModel->GetPrinterMargin().left : 0; }
LONG CHMIWindowHostObj::GetPrinterMarginStartY() { return m_pModel ? m_pModel->GetPrinterMargin().top : 0; }
LONG CHMIWindowHostObj::GetPrinterMarginEndX() { return m_pModel ? m_pModel->GetPrinterMargin().right : 0; }
LONG CHMIWindowHostObj::GetPrinterMarginEndY() { return m_pModel ? m_pModel->GetPrinterMargin().bottom : 0; }
BOOL CHMIWindowHostObj::IsMarginsMeasureInches() { return m_pModel && m_pModel->IsMarginsMeasureInches(); }
void CHMIWindowHostObj::ResetAppPrinter() { if (m_pModel) m_pModel->ResetAppPrinter(); }
void CHMIWindowHostObj::ValidatePrinter() { if (m_pModel) m_pModel->ValidatePrinter(); }

// ---------------------------------------------------------------- canvas, page and ports

LONG CHMIWindowHostObj::GetUnit() { return m_pModel ? m_pModel->GetUnit() : 0; }
void CHMIWindowHostObj::ShowPort(BOOL b) { if (m_pModel) m_pModel->ShowPort(b); }
BOOL CHMIWindowHostObj::IsPortShow() { return m_pModel && m_pModel->IsPortShow(); }
// X is the width and Y the height; these two forward to the canvas properties above, so both
// spellings stay in step.
LONG CHMIWindowHostObj::GetCanvasSizeX() { return GetCanvasWidth(); }
LONG CHMIWindowHostObj::GetCanvasSizeY() { return GetCanvasHeight(); }
// The edges of the same page rectangle that GetWidth and GetHeight measure, so PutWidth shows up
// in EndX and PutHeight in EndY.
LONG CHMIWindowHostObj::GetPagePositionStartX() { return m_pModel ? m_pModel->GetPagePosition().left : 0; }
LONG CHMIWindowHostObj::GetPagePositionStartY() { return m_pModel ? m_pModel->GetPagePosition().top : 0; }
LONG CHMIWindowHostObj::GetPagePositionEndX() { return m_pModel ? m_pModel->GetPagePosition().right : 0; }
LONG CHMIWindowHostObj::GetPagePositionEndY() { return m_pModel ? m_pModel->GetPagePosition().bottom : 0; }
void CHMIWindowHostObj::SetPageOrigin(LONG x, LONG y) { if (m_pModel) m_pModel->SetPageOrigin(x, y); }
void CHMIWindowHostObj::SetPageSize(LONG cx, LONG cy) { if (m_pModel) m_pModel->SetPageSize(cx, cy); }
// The model takes doubles here; a double holds every 32-bit integer exactly, so nothing is lost.
void CHMIWindowHostObj::SetPagePosition(LONG x, LONG y) { if (m_pModel) m_pModel->SetPagePosition(double(x), double(y)); }
LONG CHMIWindowHostObj::GetPageWidthWithPrintPages() { return m_pModel ? m_pModel->GetPageWidthWithPrintPages() : 0; }
void CHMIWindowHostObj::SetPageWidthWithPrintPages(LONG n) { if (m_pModel) m_pModel->SetPageWidthWithPrintPages(n); }
LONG CHMIWindowHostObj::GetPageHeightWithPrintPages() { return m_pModel ? m_pModel->GetPageHeightWithPrintPages() : 0; }
void CHMIWindowHostObj::SetPageHeightWithPrintPages(LONG n) { if (m_pModel) m_pModel->SetPageHeightWithPrintPages(n); }
void CHMIWindowHostObj::ChangePositionWithPages(LONG a, LONG b) { if (m_pModel) m_pModel->ChangePositionWithPages(a, b); }
void CHMIWindowHostObj::EnterEditingBack() { if (m_pModel) m_pModel->EnterEditingBack(); }
void CHMIWindowHostObj::EndEditingBack(BOOL b) { if (m_pModel) m_pModel->EndEditingBack(b); }
LONG CHMIWindowHostObj::GetAllShapesCountInDepth() { return m_pModel ? m_pModel->GetAllShapesCountInDepth() : 0; }
// The pair is packed into a POINT but is an offset, not a position.
void CHMIWindowHostObj::OffsetCanvas(LONG x, LONG y) { if (m_pModel) m_pModel->OffsetCanvas(POINT{x, y}); }

// ---------------------------------------------------------------- undo history

void CHMIWindowHostObj::ResetHistory() { if (m_pModel) m_pModel->ResetHistory(); }
// FALSE without a model, so a script that tests this before undoing also copes with an unbound
// window.
BOOL CHMIWindowHostObj::CanUndo() { return m_pModel && m_pModel->CanUndo(); }
BOOL CHMIWindowHostObj::CanRedo() { return m_pModel && m_pModel->CanRedo(); }
LONG CHMIWindowHostObj::GetUndoActionCount() { return m_pModel ? m_pModel->GetUndoActionCount() : 0; }
// The undo and redo limits are separate settings, each with its own getter and setter; the number
// goes to the model without a range check here.
void CHMIWindowHostObj::SetMaxUndoActionCount(LONG n) { if (m_pModel) m_pModel->SetMaxUndoActionCount(int(n)); }
LONG CHMIWindowHostObj::GetMaxUndoActionCount() { return m_pModel ? m_pModel->GetMaxUndoActionCount() : 0; }
LONG CHMIWindowHostObj::GetRedoActionCount() { return m_pModel ? m_pModel->GetRedoActionCount() : 0; }
void CHMIWindowHostObj::SetMaxRedoActionCount(LONG n) { if (m_pModel) m_pModel->SetMaxRedoActionCount(int(n)); }
LONG CHMIWindowHostObj::GetMaxRedoActionCount() { return m_pModel ? m_pModel->GetMaxRedoActionCount() : 0; }
