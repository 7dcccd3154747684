// The diagram library's value, text and table shapes in the screens' refresh pass. The shapes
// with a second value take it through their own pair of operations: the level bar, the
// two-axis slider and the scrolling text are redrawn for either value, the turning and
// flowing shapes for neither (their own timers redraw them). The edit box, the rich-edit box
// and the form field take a text variable's text. The two tables bring their variable cells
// up to date, and are redrawn when one of them shows something new.
#include "korvane/QZHighShape.h"
#include "korvane/QZMarqueeShape.h"
#include "korvane/QZP2DSliderShape.h"
#include "korvane/QZPTableShape.h"
#include "korvane/QZValueShapeKinds.h"
#include "korvane/QZXNewTableShape.h"
#include "screens/ShapeBinding.h"

namespace {

double GetSecond(CQZDrawShape* s)
{
    return dynamic_cast<CQZSecondValueShape*>(s)->GetSecondValue();
}

void SetSecond(CQZDrawShape* s, double d)
{
    dynamic_cast<CQZSecondValueShape*>(s)->SetSecondValue(d);
}

CString GetText(CQZDrawShape* s)
{
    return dynamic_cast<CQZSimpleTextShape*>(s)->GetSimpleCurrentText();
}

void SetText(CQZDrawShape* s, const CString& t)
{
    dynamic_cast<CQZSimpleTextShape*>(s)->SetSimpleCurrentText(t);
}

CBindingKind SecondValueKind(bool bAppend)
{
    CBindingKind k;
    k.kind = CBindingKind::SecondValue;
    k.pfnGetSecond = &GetSecond;
    k.pfnSetSecond = &SetSecond;
    k.bAppendFirst = k.bAppendSecond = bAppend;
    return k;
}

template <class Table>
BOOL UpdateVar(CQZDrawShape* s)
{
    return static_cast<Table*>(s)->UpdateVar();
}

const CBindingKind* Resolve(CQZDrawShape* s)
{
    static const CBindingKind shown = SecondValueKind(true), moving = SecondValueKind(false);
    static const CBindingKind text = [] {
        CBindingKind k;
        k.kind = CBindingKind::TextControl;
        k.pfnGetText = &GetText;
        k.pfnSetText = &SetText;
        return k;
    }();
    static const CBindingKind table{CBindingKind::Table, &UpdateVar<CQZPTableShape>};
    static const CBindingKind newTable{CBindingKind::Table, &UpdateVar<QZXNewTableShape>};
    if (!s)
        return nullptr;
    if (dynamic_cast<CQZSecondValueShape*>(s)) {
        const bool redrawn = s->IsKindOf(RUNTIME_CLASS(CQZHighShape)) || s->IsKindOf(RUNTIME_CLASS(CQZP2DSliderShape)) ||
                             s->IsKindOf(RUNTIME_CLASS(CQZMarqueeShape));
        return redrawn ? &shown : &moving;
    }
    if (dynamic_cast<CQZSimpleTextShape*>(s))
        return &text;
    if (s->IsKindOf(RUNTIME_CLASS(CQZPTableShape)))
        return &table;
    if (s->IsKindOf(RUNTIME_CLASS(QZXNewTableShape)))
        return &newTable;
    return nullptr;
}

const bool g_registered = (AddBindingKindResolver(&Resolve), true);

}  // namespace
