// The control and media shapes in the screens' refresh pass: the GIF, the slide show and the
// Flash movie take a second value (the frame to show) beside their first, and are redrawn
// when the first changes; the date-time picker takes a text variable through its edit text.
#include "screens/ShapeBinding.h"
#include "shapes/controls/HMIAnimateImageBoxShape.h"
#include "shapes/controls/HMIDateTimeCtrlShape.h"
#include "shapes/controls/HMIGifShape.h"
#include "shapes/controls/HMISwfShape.h"

namespace {

template <class T, double (T::*Get)() const, void (T::*Set)(const double&)>
const CBindingKind* FrameKind()
{
    static const CBindingKind k = [] {
        CBindingKind kind;
        kind.kind = CBindingKind::SecondValue;
        kind.pfnGetSecond = [](CQZDrawShape* s) { return (static_cast<T*>(s)->*Get)(); };
        kind.pfnSetSecond = [](CQZDrawShape* s, double d) { (static_cast<T*>(s)->*Set)(d); };
        kind.bAppendSecond = false;
        return kind;
    }();
    return &k;
}

CString PickerText(CQZDrawShape* s)
{
    return s->GetCurrentEditText();
}

void SetPickerText(CQZDrawShape* s, const CString& t)
{
    s->SetCurrentEditText(t);
}

const CBindingKind* Resolve(CQZDrawShape* s)
{
    static const CBindingKind picker = [] {
        CBindingKind k;
        k.kind = CBindingKind::TextControl;
        k.pfnGetText = &PickerText;
        k.pfnSetText = &SetPickerText;
        return k;
    }();
    static const CBindingKind slides = [] {
        CBindingKind k;
        k.kind = CBindingKind::SecondValue;
        k.pfnGetSecond = [](CQZDrawShape* p) { return static_cast<CHMIAnimateImageBoxShape*>(p)->GetSecondValue(); };
        k.pfnSetSecond = [](CQZDrawShape* p, double d) { static_cast<CHMIAnimateImageBoxShape*>(p)->SetSecondValue(d); };
        k.bAppendSecond = false;
        return k;
    }();
    if (dynamic_cast<CHMIGifShape*>(s))
        return FrameKind<CHMIGifShape, &CHMIGifShape::GetFrameValue, &CHMIGifShape::SetFrameValue>();
    if (dynamic_cast<CHMISwfShape*>(s))
        return FrameKind<CHMISwfShape, &CHMISwfShape::GetFrameValue, &CHMISwfShape::SetFrameValue>();
    if (dynamic_cast<CHMIAnimateImageBoxShape*>(s))
        return &slides;
    if (dynamic_cast<CHMIDateTimeCtrlShape*>(s))
        return &picker;
    return nullptr;
}

const bool g_registered = (AddBindingKindResolver(&Resolve), true);

}  // namespace
