// The image boxes and the rotating indicator take their second value through their own
// operations. The electrical
// symbols in the screens' refresh pass and the view's blink handling: the first
// three take the blink expression's value as their state; the value label is a label whose
// second value is its state, always asked about blinking, and flashing for a while after each
// change of value; the blink timers write the symbols' colour.
#include "screens/ShapeBinding.h"
#include "shapes/gauges/HMIElectShape1.h"
#include "shapes/drawn/HMIRotateRefShape.h"
#include "shapes/gauges/HMIImageBox.h"
#include "shapes/gauges/ValueToInt.h"

namespace {

CHMIElectState* State(CQZDrawShape* s)
{
    return dynamic_cast<CHMIElectState*>(s);
}

void SetState(CQZDrawShape* s, double v)
{
    if (CHMIElectState* st = State(s))
        st->ClampStateValue(*s, v);
}

// On phase: green for value 0, red otherwise; off phase: black.
void Phase(CQZDrawShape* s, bool bOn)
{
    if (CHMIElectState* st = State(s))
        st->m_crSymbolColor = !bOn ? 0 : (hmidrawn::ValueToInt(s->GetCurrentValue()) == 0 ? 0x00FF00 : 0x0000FF);
}

bool Flashing(CQZDrawShape* s)
{
    return static_cast<CHMIElectShape4*>(s)->m_bValueChanged;
}

void FlashDone(CQZDrawShape* s)
{
    static_cast<CHMIElectShape4*>(s)->FlashDone();
}

void Dropped(CQZDrawShape* s)
{
    static_cast<CHMIElectShape4*>(s)->m_bValueChanged = FALSE;
}

CString LabelText(CQZDrawShape* s)
{
    return static_cast<CHMIElectShape4*>(s)->GetCurrentTextValue();
}

void SetLabelText(CQZDrawShape* s, const CString& t)
{
    static_cast<CHMIElectShape4*>(s)->SetCurrentTextValue(t);
}

double GetBoxSecond(CQZDrawShape* s)
{
    return static_cast<CHMIImageBox*>(s)->GetSecondValue();
}

void SetBoxSecond(CQZDrawShape* s, double v)
{
    static_cast<CHMIImageBox*>(s)->SetSecondValue(v);
}

double GetTurnSecond(CQZDrawShape* s)
{
    return static_cast<CHMIRotateRefShape*>(s)->GetSecondValue();
}

void SetTurnSecond(CQZDrawShape* s, double v)
{
    static_cast<CHMIRotateRefShape*>(s)->SetSecondValue(v);
}

const CBindingKind* Resolve(CQZDrawShape* s)
{
    static const CBindingKind turn = [] {
        CBindingKind k;
        k.kind = CBindingKind::SecondValue;
        k.pfnGetSecond = &GetTurnSecond;
        k.pfnSetSecond = &SetTurnSecond;
        return k;
    }();
    if (dynamic_cast<CHMIRotateRefShape*>(s))
        return &turn;
    static const CBindingKind box = [] {
        CBindingKind k;
        k.kind = CBindingKind::SecondValue;
        k.pfnGetSecond = &GetBoxSecond;
        k.pfnSetSecond = &SetBoxSecond;
        return k;
    }();
    if (dynamic_cast<CHMIImageBox*>(s))
        return &box;
    static const CBindingKind symbol = [] {
        CBindingKind k;
        k.pfnBlinkState = &SetState;
        k.pfnBlinkPhase = &Phase;
        return k;
    }();
    static const CBindingKind label = [] {
        CBindingKind k;
        k.kind = CBindingKind::Label;
        k.pfnGetText = &LabelText;
        k.pfnSetText = &SetLabelText;
        k.pfnSetSecond = &SetState;
        k.bAlwaysBlinkHook = true;
        k.pfnBlinksAnyway = &Flashing;
        k.pfnBlinkPhase = &Phase;
        k.pfnBlinkOffDone = &FlashDone;
        k.pfnBlinkDropped = &Dropped;
        return k;
    }();
    if (dynamic_cast<CHMIElectShape4*>(s))
        return &label;
    if (State(s))
        return &symbol;
    return nullptr;
}

const bool g_registered = (AddBindingKindResolver(&Resolve), true);

}  // namespace
