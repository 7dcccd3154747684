/*
 * Keeps the fill direction in two places, the shape's state type and the P_ID_MENU_OPTION
 * property, and brackets each paint with a switch of the drawing proxy. DoSubMenuChange writes
 * both places together, while IsLying reads only the property. OnDraw applies pending updates
 * first, then paints shadow, body and ports in that order.
 */
#include "shapes/drawn/HMIFillBodyShape.h"

#include "korvane/QZGlobal.h"
#include "korvane/QZPVisualProxy.h"
#include "platform/archive/CArchive.h"
#include "platform/codepage/CodePage.h"
#include "platform/gdiplus/Gdiplus.h"
#include "shapes/drawn/DrawnShapeFrame.h"

CHMIFillBodyShape::CHMIFillBodyShape(UINT nType, int nPointSize)
{
    SetType(nType);
    SetBkColor(RGB(225, 225, 225));
    SetFontColor(RGB(192, 0, 0));
    SetPatternColor(RGB(255, 215, 0));
    SetLineColor(RGB(195, 195, 195));
    SetPointSize(nPointSize);
    SetPolyObject(FALSE);
    SetRotateProtect(TRUE);
    SetAspectRatio(FALSE);
    SetWithLabelEditing(FALSE);
    SetStateString("From bottom to up@From left to right");
    // The library keeps the chosen option as a number: its index
    SetStateType(0);
}

CHMIFillBodyShape& CHMIFillBodyShape::operator=(const CHMIFillBodyShape& src)
{
    CQZRectShape::operator=(src);
    return *this;
}

void CHMIFillBodyShape::Serialize(CArchive& ar)
{
    CQZRectShape::Serialize(ar);
    if (ar.IsStoring())
        ar << m_dCurrentValue;
    else
        ar >> m_dCurrentValue;
}

BOOL CHMIFillBodyShape::Create(const QZPRect& rc, CString strCaption)
{
    const BOOL r = CQZRectShape::Create(rc, strCaption);
    RemoveAllPorts();
    // Set after the base's Create, so whatever value that leaves behind is replaced by 20.
    m_dCurrentValue = 20.0;
    return r;
}

void CHMIFillBodyShape::DoSubMenuChange(const int& nIndex, const CString&)
{
    SetStateType(nIndex);
    PutPropIntValue(hmidrawn::P_ID_MENU_OPTION, nIndex);
}

void CHMIFillBodyShape::DoAddCustProp()
{
    CQZRectShape::DoAddCustProp();
    m_custProps.push_back({hmidrawn::P_ID_MENU_OPTION, QZMakeIntValue(0), CString()});
}

BOOL CHMIFillBodyShape::IsLying() const
{
    int option = 0;
    // The getter is not const, hence the cast. The option starts at 0, so a lookup that writes
    // nothing leaves the shape upright.
    const_cast<CHMIFillBodyShape*>(this)->GetPropIntValue(option, hmidrawn::P_ID_MENU_OPTION);
    return option != 0;
}

void CHMIFillBodyShape::OnDraw(CDC* pDC)
{
    // Leaves before the proxy is touched, so there is no mode to put back.
    if (!IsVisible())
        return;
    // The shadow and the ports go through plain GDI while the body draws
    CQZPVisualProxy* proxy = CQZPVisualProxy::GetInstance();
    const BOOL gdiPlus = proxy->GetGDIPlus();
    if (gdiPlus)
        proxy->Create(0);
    ApplyPendingUpdates();
    if (GetShadow() && gfxData.m_bWithShadow)
        OnDrawShadow(pDC);
    PrepareDC(pDC);
    if (IsFlat())
        OnDrawFlat(pDC);
    else
        OnDraw3d(pDC);
    ClearDC(pDC);
    OnDrawPorts(pDC);
    // The proxy is one shared instance, so the mode read at the start is put back for whatever is
    // drawn next.
    if (gdiPlus)
        proxy->Create(gdiPlus);
}

Gdiplus::Color CHMIFillBodyShape::Opaque(COLORREF cr)
{
    return Gdiplus::Color(255, GetRValue(cr), GetGValue(cr), GetBValue(cr));
}

std::u16string CHMIFillBodyShape::Wide(const CString& s)
{
    return ToQString(s).toStdU16String();
}
