// The refresh pass: for every shape of the runtime set that the current user may operate, the
// bound value (or text, or a chart or list refresh), then blinking, visibility, disabling and
// rotation by value, in that order. Shapes whose look changed are appended to the caller's
// list, which the view redraws in one go.
#include "screens/ShapeBinding.h"

#include "platform/base/CNumber.h"
#include "korvane/QZDrawHelper.h"
#include "korvane/QZLabelShape.h"
#include "korvane/QZPCanvasCore.h"
#include "screens/ExtDataModel.h"
#include "screens/ModelServices.h"
#include "screens/PropIds.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

using namespace screen_props;

namespace {

// The list lives inside the function, so it exists from the first call on, even when a resolver is
// registered while another file's static objects are still being built. Its order is the order of
// asking.
std::vector<CBindingKindResolver>& Resolvers()
{
    static std::vector<CBindingKindResolver> list;
    return list;
}

CString LabelText(CQZDrawShape* s)
{
    return s->GetCurrentTextValue();
}
void SetLabelText(CQZDrawShape* s, const CString& t)
{
    s->SetCurrentTextValue(t);
}

// The fallback for shapes that no resolver claims. The cast also accepts classes derived from the
// label. The record is one static object shared by every label, so its address may be kept; any
// other shape gives null.
const CBindingKind* LibraryKinds(CQZDrawShape* s)
{
    static const CBindingKind label = [] {
        CBindingKind k;
        k.kind = CBindingKind::Label;
        k.pfnGetText = &LabelText;
        k.pfnSetText = &SetLabelText;
        return k;
    }();
    if (dynamic_cast<CQZPSimpleLabelShape*>(s))
        return &label;
    return nullptr;
}

CString ReadText(CQZDrawShape* s, int id)
{
    CString t;
    s->GetPropStringValue(t, id);
    return t;
}

// The preset is handed over by reference and returned afterwards, so it is the answer whenever the
// property call leaves it untouched. ReadInt works the same way.
BOOL ReadBool(CQZDrawShape* s, int id, BOOL preset)
{
    s->GetPropBoolValue(preset, id);
    return preset;
}

int ReadInt(CQZDrawShape* s, int id, int preset)
{
    s->GetPropIntValue(preset, id);
    return preset;
}

// Brings a condition to one form, trimmed and in lower case, so that a text of blanks counts as
// empty in the IsEmpty tests of the blink, visibility, disable and rotation steps.
CString Condition(CQZDrawShape* s, int id)
{
    CString t = ReadText(s, id);
    t.Trim();
    t.MakeLower();
    return t;
}

// Writes the value when the pending-first-value flag is set or the value differs from what the
// shape shows; TRUE when written.
bool SetValue(CQZDrawShape* s, double v)
{
    // Example: a shape that already shows 0 and gets 0 as its first value is still written and
    // reported once. From then on a further 0 fails the comparison below and costs no redraw.
    if (s->IsForceUpdate()) {
        s->SetForceUpdate(FALSE);
        s->SetCurrentValue(v);
        return true;
    }
    if (s->GetCurrentValue() == v)
        return false;
    s->SetCurrentValue(v);
    return true;
}

// Lifts the canvas's update lock around one invalidation and puts it back as it was.
void InvalidateUnlocked(CQZPCanvasCore* canvas, const QZPRect& rc)
{
    const BOOL wasLocked = canvas->LockUpdate(FALSE);
    canvas->InvalidateRectExtend(rc);
    canvas->LockUpdate(wasLocked);
}

} // namespace

namespace {
unsigned g_nKinds = 1;   // moves when a resolver comes or goes: the pass's records keep kinds
}

// Null and repeated registrations are ignored. A new resolver goes to the front, so it is asked
// before the older ones and can override their answer as well as the built-in label kind. Moving
// g_nKinds makes Bound look up the kind of every record again.
void AddBindingKindResolver(CBindingKindResolver pfn)
{
    if (pfn && std::find(Resolvers().begin(), Resolvers().end(), pfn) == Resolvers().end()) {
        Resolvers().insert(Resolvers().begin(), pfn);
        ++g_nKinds;
    }
}

void RemoveBindingKindResolver(CBindingKindResolver pfn)
{
    // The count moves when something was really removed. Cached records may still point at a kind
    // the departed resolver supplied; the new count makes Bound replace that pointer before it is
    // used.
    if (std::erase(Resolvers(), pfn))
        ++g_nKinds;
}

// Resolvers come first, newest to oldest, then the library kinds, then the generic kind, so the
// result is a usable reference even for a null shape. Bound stores its address in pKind, so a
// resolver has to return a record that outlives the call, not a temporary.
const CBindingKind& GetBindingKind(CQZDrawShape* pShape)
{
    static const CBindingKind generic;
    if (!pShape)
        return generic;
    for (CBindingKindResolver r : Resolvers())
        if (const CBindingKind* k = r(pShape))
            return *k;
    if (const CBindingKind* k = LibraryKinds(pShape))
        return *k;
    return generic;
}

// PushChart and SeriesChart are left out on purpose of the test: they also take a bound value, and
// they can blink, be hidden, disabled and rotated like ordinary shapes. The four kinds here skip
// those steps.
bool IsChartOrListKind(const CBindingKind& k)
{
    return k.kind == CBindingKind::RealTimeChart || k.kind == CBindingKind::PlotChart ||
           k.kind == CBindingKind::AlarmList || k.kind == CBindingKind::EventList;
}

// ---------------------------------------------------------------- the pass

CExtDataModel::BoundShape& CExtDataModel::Bound(BoundShape& b, CQZDrawShape* s)
{
    // The record is current while the shape, its property version and the kinds count all match.
    // This makes the call cheap, so the steps of the pass repeat it after code that may have
    // changed properties. A refill happens in place: references to b stay good, but the fields may
    // hold new values.
    if (b.pShape == s && b.nPropVersion == s->GetPropVersion() && b.nKinds == g_nKinds)
        return b;
    b.pShape = s;
    // The version is taken before the properties are read, so a change made during the reading
    // leaves an older number here and causes another refill at the next call.
    b.nPropVersion = s->GetPropVersion();
    b.nKinds = g_nKinds;
    b.pKind = &GetBindingKind(s);
    b.bHasSeries = !ReadText(s, PID_SERIES_DEFINITION).IsEmpty();
    b.bValueBound = ReadBool(s, PID_VALUE_BOUND, FALSE);
    CString first = ReadText(s, PID_FIRST_VALUE_EXPR);
    first.Trim();
    // Two tests of the same text with different comparisons. bFirstNamed helps to open the gate in
    // UpdateShapeFromTag, while bFirstValid decides there whether the first expression is
    // evaluated.
    b.bFirstNamed = !first.IsEmpty() && !CQZDrawHelper::IsTwoStringEq(first, kNoVariable);
    b.bFirstValid = !first.IsEmpty() && first != kNoVariable;
    b.first.SetText(first);
    const CString second = ReadText(s, PID_SECOND_VALUE_EXPR);
    b.bHasSecond = !second.IsEmpty();
    b.second.SetText(second);
    b.bBlinkEnabled = ReadBool(s, PID_BLINK_ENABLED, FALSE);
    b.nBlinkSpeed = ReadInt(s, PID_BLINK_SPEED, 1);
    b.blink.SetText(Condition(s, PID_BLINK_CONDITION));
    b.bVisibleControl = ReadBool(s, PID_VISIBLE_CONTROL, FALSE);
    b.hide.SetText(Condition(s, PID_HIDE_CONDITION));
    b.bDisableControl = ReadBool(s, PID_DISABLE_CONTROL, FALSE);
    b.disable.SetText(Condition(s, PID_DISABLE_CONDITION));
    // Locked is the preset here, unlike the other switches, which start as off: a shape that says
    // nothing about rotation is not turned.
    b.bRotateLocked = ReadBool(s, PID_ROTATE_LOCKED, TRUE);
    b.bRotateByValue = ReadBool(s, PID_ROTATE_BY_VALUE, FALSE);
    b.nRotateSpan = ReadInt(s, PID_ROTATE_SPAN, 0);
    b.rotate.SetText(Condition(s, PID_ROTATE_EXPR));
    return b;
}

// Serves the overloads that take a shape without a record. They all share one scratch record, so
// the reference describes this shape just until the next call for another one.
CExtDataModel::BoundShape& CExtDataModel::BoundFor(CQZDrawShape* s)
{
    return Bound(m_scratchBound, s);
}

// Notes which shape and expression the canvas is being asked about while ask runs. If the canvas
// calls back into EvaluateShapeExpression with the same pair, the bound expression is used instead
// of evaluating the plain text.
template <class Ask>
BOOL CExtDataModel::AskCanvas(CQZDrawShape* s, CBoundExpression& e, Ask ask)
{
    CQZDrawShape* const shape = m_pAskShape;
    CBoundExpression* const expr = m_pAskExpr;
    m_pAskShape = s;
    m_pAskExpr = &e;
    // The destructor puts the former pair back on a normal return and on an exception. A question
    // asked inside another one therefore leaves the outer one's pair intact.
    struct Restore {
        CExtDataModel* m;
        CQZDrawShape* shape;
        CBoundExpression* expr;
        ~Restore()
        {
            m->m_pAskShape = shape;
            m->m_pAskExpr = expr;
        }
    } restore{this, shape, expr};
    return ask(e.GetText());
}

BOOL CExtDataModel::EvaluateShapeExpression(CQZDrawShape* pShape, const CString& strExpr, double& dValue)
{
    // Both shape and text must match, because during one question the canvas may also ask about a
    // different shape or another expression. Those go the general way by text.
    if (m_pAskExpr && pShape == m_pAskShape && strExpr == m_pAskExpr->GetText())
        return ScreenModelServices().EvaluateBound(*m_pAskExpr, dValue);
    return ScreenModelServices().EvaluateExpression(strExpr, dValue);
}

void CExtDataModel::UpdateShapesFromTags(CQZCompList& changed)
{
    if (m_RuntimeShapes.empty())
        return;
    CScreenModelServices& services = ScreenModelServices();
    // By index: a shape's own reaction may not grow the set under the loop.
    for (size_t i = 0; i < m_RuntimeShapes.size(); ++i) {
        CQZDrawShape* s = m_RuntimeShapes[i];
        if (!services.CheckShapeAccess(s) || !s)
            continue;
        // Records are matched to shapes by index. The size is checked on every round, since an
        // earlier shape's reaction may have changed the set, and before the reference is taken,
        // since a resize can move the records. A record that now faces another shape is refilled
        // by Bound.
        if (m_boundShapes.size() != m_RuntimeShapes.size())
            m_boundShapes.resize(m_RuntimeShapes.size());
        BoundShape& b = Bound(m_boundShapes[i], s);
        UpdateShapeFromTag(changed, s, b);
        // Speed 0 goes to the slow list and 2 to the quick one; any other number, including the
        // preset 1, goes to the normal list. The record is fetched again because the value step
        // may have changed the properties.
        if (Bound(b, s).bBlinkEnabled)
            UpdateBlink(b.nBlinkSpeed == 0 ? m_listBlinkSlow : (b.nBlinkSpeed == 2 ? m_listBlinkQuick : m_listBlink), s, b);
        UpdateVisibility(s, b);
        UpdateDisabled(changed, s, b);
        UpdateMotion(s, b);
    }
}

void CExtDataModel::UpdateShapesForTag(const CString&, double, CQZCompList& changed)
{
    // Expressions may name any variable, so every bound shape is refreshed.
    UpdateShapesFromTags(changed);
}

// An empty or blank expression gives FALSE with dValue set to 0.0, so the caller never sees its
// old number in that case.
BOOL CExtDataModel::EvaluateTagValue(CQZDrawShape*, const CString& strExpr, double& dValue)
{
    CString e(strExpr);
    e.Trim();
    e.MakeLower();
    dValue = 0.0;
    if (e.IsEmpty())
        return FALSE;
    return ScreenModelServices().EvaluateExpression(e, dValue);
}

void CExtDataModel::UpdateShapeFromTag(CQZCompList& changed, CQZDrawShape* s)
{
    if (s)
        UpdateShapeFromTag(changed, s, BoundFor(s));
}

// Refreshes the kind's own contents first, then handles the bound value, trying text before
// number. The kind found at the start governs the whole call, even if a refresh hook causes b to
// be refilled.
void CExtDataModel::UpdateShapeFromTag(CQZCompList& changed, CQZDrawShape* s, BoundShape& b)
{
    CScreenModelServices& services = ScreenModelServices();
    auto eval = [&services](CBoundExpression& e, double& v) { return services.EvaluateBound(e, v); };
    const CBindingKind& kind = *Bound(b, s).pKind;

    switch (kind.kind) {
    case CBindingKind::Table: {
        // The refresh and the bound value are independent, so one table can enter the changed list
        // twice in a single pass.
        if (kind.pfnRefresh && kind.pfnRefresh(s))
            changed.push_back(s);
        double v = 0;
        if (Bound(b, s).bValueBound && b.bFirstNamed && eval(b.first, v) && SetValue(s, v))
            changed.push_back(s);
        return;
    }
    case CBindingKind::RealTimeChart:
    case CBindingKind::PlotChart:
        // These kinds have no bound value step, and their refresh is not reported in the changed
        // list.
        if (b.bHasSeries && kind.pfnRefresh)
            kind.pfnRefresh(s);
        return;
    case CBindingKind::AlarmList:
    case CBindingKind::EventList:
        if (kind.pfnRefresh)
            kind.pfnRefresh(s);
        return;
    case CBindingKind::PushChart:
        // A push chart with series is reported even without a refresh hook, and then goes on to
        // the gate below for its bound value. A series chart does the same but its refresh alone
        // is not reported.
        if (b.bHasSeries) {
            if (kind.pfnRefresh)
                kind.pfnRefresh(s);
            changed.push_back(s);
        }
        break;
    case CBindingKind::SeriesChart:
        if (b.bHasSeries && kind.pfnRefresh)
            kind.pfnRefresh(s);
        break;
    default:
        break;
    }

    // Gate: bound, and a first expression that names something or a second expression.
    // (A chart's refresh may have changed the properties read here.)
    if (!Bound(b, s).bValueBound || !(b.bFirstNamed || b.bHasSecond))
        return;

    if (kind.kind == CBindingKind::SecondValue) {
        // The flag is read once and cleared before either write, so that it forces both values.
        // With SetValue the first write would clear it and an unchanged second value would be
        // missed.
        const bool force = s->IsForceUpdate();
        if (force)
            s->SetForceUpdate(FALSE);
        double v = 0;
        if (b.bFirstValid && eval(b.first, v) && (force || v != s->GetCurrentValue())) {
            s->SetCurrentValue(v);
            if (kind.bAppendFirst)
                changed.push_back(s);
        }
        double v2 = 0;
        // Without a getter there is nothing to compare with, so the second value is written on
        // every pass in which it evaluates.
        if (b.bHasSecond && kind.pfnSetSecond && eval(b.second, v2) &&
            (force || !kind.pfnGetSecond || v2 != kind.pfnGetSecond(s))) {
            kind.pfnSetSecond(s, v2);
            if (kind.bAppendSecond)
                changed.push_back(s);
        }
        return;
    }

    // A second expression alone passes the gate, but for the kinds that reach this point it is no
    // more than a companion of the first, so nothing is done without a valid first one.
    if (!b.bFirstValid)
        return;
    auto writeSecondFirst = [&] {
        double v2 = 0;
        if (b.bHasSecond && kind.pfnSetSecond && eval(b.second, v2))
            kind.pfnSetSecond(s, v2);
    };
    CString text;
    // A text variable ends the step here whether or not the kind can show text; its content is
    // never evaluated as a number.
    if (services.GetBoundText(b.first, text)) {
        if ((kind.kind == CBindingKind::Label || kind.kind == CBindingKind::TextControl) && kind.pfnGetText &&
            kind.pfnSetText && (s->IsForceUpdate() || kind.pfnGetText(s) != text)) {
            s->SetForceUpdate(FALSE);
            if (kind.kind == CBindingKind::Label)
                writeSecondFirst();
            kind.pfnSetText(s, text);
            changed.push_back(s);
        }
        return;
    }
    double v = 0;
    // On failure the shape keeps what it shows and its force flag stays set, so the first value
    // that does evaluate is still written.
    if (!eval(b.first, v))
        return;
    // SetValue is not used for labels because the second value has to be in place before the first
    // is set, and it is renewed just when the first is written.
    if (kind.kind == CBindingKind::Label) {
        if (s->IsForceUpdate() || v != s->GetCurrentValue()) {
            s->SetForceUpdate(FALSE);
            writeSecondFirst();
            s->SetCurrentValue(v);
            changed.push_back(s);
        }
        return;
    }
    if (SetValue(s, v))
        changed.push_back(s);
}

void CExtDataModel::UpdateBlink(CQZCompList& list, CQZDrawShape* s)
{
    if (s)
        UpdateBlink(list, s, BoundFor(s));
}

void CExtDataModel::UpdateBlink(CQZCompList& list, CQZDrawShape* s, BoundShape& b)
{
    if (!Bound(b, s).bBlinkEnabled)
        return;
    const CBindingKind& kind = *b.pKind;
    CQZPCanvasCore* canvas = s->GetParentWnd();
    // Such kinds offer the canvas a constant condition first, and FALSE ends the step. This comes
    // before the chart and list test, so those kinds get the call too. It bypasses AskCanvas, as
    // "1" is not the shape's bound text.
    if (kind.bAlwaysBlinkHook && canvas && !canvas->DoBlinkShape(list, s, "1"))
        return;
    if (IsChartOrListKind(kind))
        return;
    if (!Bound(b, s).blink.IsEmpty() && canvas)
        AskCanvas(s, b.blink, [&](const CString& cond) { return canvas->DoBlinkShape(list, s, cond); });
}

void CExtDataModel::UpdateVisibility(CQZCompList&, CQZDrawShape* s)
{
    if (s)
        UpdateVisibility(s, BoundFor(s));
}

void CExtDataModel::UpdateVisibility(CQZDrawShape* s, BoundShape& b)
{
    if (!Bound(b, s).bVisibleControl || IsChartOrListKind(*b.pKind))
        return;
    CQZPCanvasCore* canvas = s->GetParentWnd();
    if (b.hide.IsEmpty() || !canvas)
        return;
    ShapeState& st = GetShapeState(s);
    bool change = false;
    // ShapeState holds the pass's last decision. A shape whose visibility was changed elsewhere is
    // first brought back to it, and then the canvas's answer may flip both. Either way a single
    // invalidation follows.
    if (s->IsVisible() != st.bVisible) {
        s->SetVisible(st.bVisible);
        change = true;
    }
    // FALSE from the canvas hides the shape and TRUE shows it. Property and state change together,
    // so an unchanged answer causes no redraw.
    if (!AskCanvas(s, b.hide, [&](const CString& cond) { return canvas->DoVisibleShape(s, cond); })) {
        if (st.bVisible) {
            s->SetVisible(FALSE);
            st.bVisible = FALSE;
            change = true;
        }
    } else if (!st.bVisible) {
        s->SetVisible(TRUE);
        st.bVisible = TRUE;
        change = true;
    }
    if (change)
        InvalidateUnlocked(canvas, s->GetBoundRect());
}

void CExtDataModel::UpdateDisabled(CQZCompList& changed, CQZDrawShape* s)
{
    if (s)
        UpdateDisabled(changed, s, BoundFor(s));
}

void CExtDataModel::UpdateDisabled(CQZCompList& changed, CQZDrawShape* s, BoundShape& b)
{
    if (!Bound(b, s).bDisableControl || IsChartOrListKind(*b.pKind))
        return;
    CQZPCanvasCore* canvas = s->GetParentWnd();
    if (b.disable.IsEmpty() || !canvas)
        return;
    ShapeState& st = GetShapeState(s);
    bool change = false;
    // Both sides are reduced to true or false first, because a BOOL may hold any nonzero number
    // and 1 and 2 would otherwise count as different.
    if ((ReadBool(s, PID_SHAPE_DISABLED, FALSE) != FALSE) != (st.bDisabled != FALSE)) {
        s->PutPropBoolValue(PID_SHAPE_DISABLED, st.bDisabled);
        change = true;
    }
    // FALSE disables and TRUE enables. Unlike visibility, the change is reported through the
    // caller's list instead of being invalidated here.
    if (!AskCanvas(s, b.disable, [&](const CString& cond) { return canvas->DoDisableShape(s, cond); })) {
        if (!st.bDisabled) {
            s->PutPropBoolValue(PID_SHAPE_DISABLED, TRUE);
            st.bDisabled = TRUE;
            change = true;
        }
    } else if (st.bDisabled) {
        s->PutPropBoolValue(PID_SHAPE_DISABLED, FALSE);
        st.bDisabled = FALSE;
        change = true;
    }
    if (change)
        changed.push_back(s);
}

void CExtDataModel::UpdateMotion(CQZCompList&, CQZDrawShape* s)
{
    if (s)
        UpdateMotion(s, BoundFor(s));
}

void CExtDataModel::UpdateMotion(CQZDrawShape* s, BoundShape& b)
{
    if (Bound(b, s).bRotateLocked || !b.bRotateByValue)
        return;
    if (IsChartOrListKind(*b.pKind) || !s->IsPolyObject() || s->IsRotateProtect())
        return;
    CQZPCanvasCore* canvas = s->GetParentWnd();
    if (!canvas)
        return;
    const int span = b.nRotateSpan;
    if (b.rotate.IsEmpty() || span == 0)
        return;
    const double lo = s->GetMinValue(), hi = s->GetMaxValue();
    double range = hi - lo;
    // Equal limits would make the division below divide by zero.
    if (range == 0.0)
        range = 1.0;
    // The factor is a whole number of rotation units per unit of value. With limits 0 to 180 and a
    // span of 360 it is 2, so a value of 30 gives 60, and 250 is first cut to 180 and gives 360.
    const int factor = CQZDrawHelper::RoundValue(span / range);
    double v = 0;
    ScreenModelServices().EvaluateBound(b.rotate, v);
    if (v < lo)
        v = lo;
    if (v > hi)
        v = hi;
    const int n = CQZDrawHelper::RoundValue(v * factor);
    ShapeState& st = GetShapeState(s);
    if (n == st.nRotation)
        return;
    // The old rectangle has to be taken before turning: the redraw must cover the place the shape
    // leaves as well as the one it now fills.
    const QZPRect before = s->GetBoundRect();
    // RotateShape turns by a difference while the state keeps the total. Going from 60 to 90 turns
    // by 30.
    const int delta = n - st.nRotation;
    st.nRotation = n;
    s->RotateShape(delta);
    InvalidateUnlocked(canvas, CQZDrawHelper::GetMaxRectExt(before, s->GetBoundRect()));
}

// ---------------------------------------------------------------- operations nothing calls

void CExtDataModel::ApplyVariableValue(const CString& strName, const QZ_VALUE& value, CQZCompList& changed)
{
    CScreenModelServices& services = ScreenModelServices();
    for (size_t i = 0; i < m_RuntimeShapes.size(); ++i) {
        CQZDrawShape* s = m_RuntimeShapes[i];
        if (!s || !services.CheckShapeAccess(s))
            continue;
        const CBindingKind& kind = GetBindingKind(s);
        // These charts are refreshed whatever variable was named, since the name is not looked up
        // in their series.
        if (kind.kind == CBindingKind::RealTimeChart || kind.kind == CBindingKind::PushChart ||
            kind.kind == CBindingKind::SeriesChart || kind.kind == CBindingKind::PlotChart) {
            if (!ReadText(s, PID_SERIES_DEFINITION).IsEmpty()) {
                if (kind.pfnRefresh)
                    kind.pfnRefresh(s);
                if (kind.kind == CBindingKind::PushChart)
                    changed.push_back(s);
            }
            continue;
        }
        CString first = ReadText(s, PID_FIRST_VALUE_EXPR);
        first.Trim();
        // The whole first expression has to be the name; a formula that merely contains it is not
        // matched.
        if (!CQZDrawHelper::IsTwoStringEq(first, strName))
            continue;
        switch (value.m_nType) {
        case QZ_VALUE::QZ_VT_BOOL: s->SetCurrentValue(value.m_bValue ? 1.0 : 0.0); break;
        case QZ_VALUE::QZ_VT_INT: s->SetCurrentValue(double(value.m_nValue)); break;
        case QZ_VALUE::QZ_VT_FLOAT: s->SetCurrentValue(double(value.m_fValue)); break;
        case QZ_VALUE::QZ_VT_DOUBLE: s->SetCurrentValue(value.m_dValue); break;
        case QZ_VALUE::QZ_VT_STRING:
            // Here continue belongs to the loop, so a shape that cannot take the text is not
            // reported, whereas break leaves just the switch and reaches the push_back below.
            if ((kind.kind == CBindingKind::Label || kind.kind == CBindingKind::TextControl) && kind.pfnSetText)
                kind.pfnSetText(s, value.m_strValue);
            else
                continue;
            break;
        default: continue;
        }
        changed.push_back(s);
    }
}

POINT CExtDataModel::GetRotationAnchorPoint(CQZDrawShape* s)
{
    if (!s)
        return POINT{0, 0};
    const QZPRect r = s->GetSnapRect();
    // The numbers run clockwise from the top left corner, 0, to the middle of the left side, 7.
    // Any other number, such as 8, means the centre.
    switch (ReadInt(s, PID_ROTATE_ANCHOR, 0)) {
    case 0: return r.TopLeft();
    case 1: return r.TopCenter();
    case 2: return r.TopRight();
    case 3: return r.RightCenter();
    case 4: return r.BottomRight();
    case 5: return r.BottomCenter();
    case 6: return r.BottomLeft();
    case 7: return r.LeftCenter();
    default: return r.Center();
    }
}

double CExtDataModel::TextToDouble(const CString& s)
{
    return CStrToD(s.GetString(), nullptr);
}
