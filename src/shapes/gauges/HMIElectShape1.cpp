/*
 * Colours a filled rectangle and a text label by value, through a state object that both inherit
 * beside their library base. ClampStateValue stores the blink state, and ChooseColor then either
 * returns the held symbol colour or computes a new one from the value and remembers it. The label
 * also has its own value path: a change formats the text and starts flashing, FlashDone counts the
 * flashes down, and TextColor picks the colour at each 3-D paint.
 */
#include "shapes/gauges/HMIElectShape1.h"

#include "korvane/QZDrawHelper.h"
#include "korvane/QZGlobal.h"
#include "korvane/QZPCanvasCore.h"
#include "korvane/QZPVisualProxy.h"
#include "platform/archive/CArchive.h"
#include "platform/gdiplus/CDC.h"
#include "shapes/gauges/ValueToInt.h"

#include <algorithm>
#include <cmath>

IMPLEMENT_SERIAL(CHMIElectShape1, CQZRectShape, 0)
IMPLEMENT_SERIAL(CHMIElectShape4, CQZPSimpleLabelShape, 0)

namespace hmielect {
COLORREF ValueColor(double v)
{
    switch (hmidrawn::ValueToInt(v)) {
    case 0: return 0x0000FF;
    case 1: return 0x00FF00;
    default: return gfxData.m_crBtnFace;
    }
}
}  // namespace hmielect

void CHMIElectState::ClampStateValue(const CQZDrawShape& shape, double v)
{
    // Each bound read on its own, with the library's defaults for a missing one
    const double dMin = shape.GetMinValue(), dMax = shape.GetMaxValue();
    double r = v;
    // Written as a negated comparison so that NaN, which fails every ordering test, also lands on
    // the minimum. With a range of 0 to 100, 150 becomes 100, 2.7 becomes 2 and NaN becomes 0.
    if (!(v >= dMin))
        r = dMin;
    if (v > dMax)
        r = dMax;
    m_dStateValue = double(hmidrawn::ValueToInt(r));
}

COLORREF CHMIElectState::ChooseColor(double dValue)
{
    // In the held state the colour belongs to the blink handling, so it is returned untouched;
    // overwriting it here would undo the blink at each paint.
    if (hmidrawn::ValueToInt(m_dStateValue) > 0)
        return m_crSymbolColor;
    m_crSymbolColor = hmielect::ValueColor(dValue);
    return m_crSymbolColor;
}

// ---------------------------------------------------------------- 660

CHMIElectShape1::CHMIElectShape1()
{
    SetType(kTypeId);
    SetPolyObject(FALSE);
    SetRotateProtect(TRUE);
}

CHMIElectShape1::CHMIElectShape1(const CHMIElectShape1& src) : CQZRectShape()
{
    SetType(kTypeId);
    *this = src;
}

CHMIElectShape1& CHMIElectShape1::operator=(const CHMIElectShape1& src)
{
    CQZRectShape::operator=(src);
    // The symbol colour is left out: it is either recomputed at the next drawing or written by the
    // blink handling.
    m_dStateValue = src.m_dStateValue;
    return *this;
}

void CHMIElectShape1::Serialize(CArchive& ar)
{
    CQZRectShape::Serialize(ar);
}

void CHMIElectShape1::OnDraw3d(CDC* pDC)
{
    CQZDrawHelper::FillRectFast(pDC, GetDrawRect(), ChooseColor(GetCurrentValue()));
}

void CHMIElectShape1::SVG_GenFill(CString& strOut, CString, CString)
{
    const COLORREF cr = ChooseColor(GetCurrentValue());
    CQZDrawHelper::SVG_Rect(strOut, GetDrawRect(), cr, cr, 1, 0);
}

// ---------------------------------------------------------------- 663

CHMIElectShape4::CHMIElectShape4()
{
    SetType(kTypeId);
    SetPolyObject(FALSE);
    SetRotateProtect(TRUE);
    SetWithLabelShow(TRUE);
    SetShowLabelAtFirst(TRUE);
    SetTextHorzAlignment(1);
    SetTextVertAlignment(1);
    SetBrushType(0);
    SetNullPen(TRUE);
    SetWithLabelEditing(FALSE);
    SetPointSize(10);
    SetWeight(700);
}

CHMIElectShape4::CHMIElectShape4(const CHMIElectShape4& src) : CQZPSimpleLabelShape()
{
    SetType(kTypeId);
    *this = src;
}

CHMIElectShape4& CHMIElectShape4::operator=(const CHMIElectShape4& src)
{
    CQZPSimpleLabelShape::operator=(src);
    // Flash flag and count are not copied, so a fresh copy of a flashing label starts steady.
    m_dStateValue = src.m_dStateValue;
    return *this;
}

void CHMIElectShape4::Serialize(CArchive& ar)
{
    CQZPSimpleLabelShape::Serialize(ar);
}

void CHMIElectShape4::SetCurrentValue(const double& d)
{
    const double cur = GetCurrentValue();
    const bool missing = std::isnan(d);
    // NaN never equals itself, so two missing values in a row need their own test; with d == cur
    // alone, each update would restart the flashing.
    if (missing ? std::isnan(cur) : d == cur)
        return;
    CString text;
    if (missing)
        text = "---";
    else
        text.Format("%.2f", d);
    SetCurrentTextValue(text);
    m_dCurrentValue = d;
    NotifyValueChange(d);
    m_bValueChanged = TRUE;
    // A change in the middle of flashing refills the count, so the full number of flashes follows
    // the latest value.
    m_nFlashCount = kFlashes;
}

void CHMIElectShape4::FlashDone()
{
    // From 3 the calls leave 2, then 1, then 0; the third ends the flashing and refills the count
    // for the next change.
    if (--m_nFlashCount <= 0) {
        m_bValueChanged = FALSE;
        m_nFlashCount = kFlashes;
    }
}

COLORREF CHMIElectShape4::TextColor()
{
    if (!m_bValueChanged) {
        m_crSymbolColor = hmielect::ValueColor(m_dStateValue);
        return m_crSymbolColor;
    }
    // Works on a local copy, so the disabled and selected colours never reach the stored symbol
    // colour. Selection is tested last and wins over disabled.
    COLORREF cr = m_crSymbolColor;
    BOOL disabled = FALSE;
    if (GetPropBoolValue(disabled, P_ID_DISABLED) && disabled)
        cr = gfxData.m_crDisabledText;
    if (CQZPCanvasCore* canvas = GetParentWnd()) {
        const CQZCompList& sel = canvas->GetSelectShapes();
        if (std::find(sel.begin(), sel.end(), this) != sel.end())
            cr = gfxData.m_crSelectedText;
    }
    return cr;
}

void CHMIElectShape4::OnDraw(CDC* pDC)
{
    // Flat, it is the plain label, text and all
    if (IsFlat()) {
        CQZPSimpleLabelShape::OnDraw(pDC);
        return;
    }
    if (!IsVisible())
        return;
    ApplyPendingUpdates();
    if (IsHardWayPending()) {
        SetHardWayPending(FALSE);
        UpdateHardWay();
    }
    // The shadow is drawn first so that the text lies over it.
    if (GetShadow() && gfxData.m_bWithShadow)
        OnDrawShadow(pDC);
    PrepareDC(pDC);
    OnDraw3d(pDC);
    ClearDC(pDC);
}

void CHMIElectShape4::OnDraw3d(CDC* pDC)
{
    const COLORREF old = pDC->SetTextColor(TextColor());
    const int oldMode = pDC->SetBkMode(TRANSPARENT);
    CFont* oldFont = pDC->SelectObject(GetFont(pDC));
    YJDraw()->DrawTextA(pDC, GetShownText(), CRect(GetSnapRect()), GetTextFormat());
    // The font goes back only if a previous one was returned; mode and text colour are restored in
    // any case.
    if (oldFont)
        pDC->SelectObject(oldFont);
    pDC->SetBkMode(oldMode);
    pDC->SetTextColor(old);
}

void CHMIElectShape4::SVG_GenFill(CString& strOut, CString, CString)
{
    // Its text in the symbol's colour (a coloured box would hide what it says)
    const COLORREF cr = ChooseColor(GetCurrentValue());
    CQZDrawHelper::SVG_TextBox(strOut, GetShownText(), GetDrawRect(), GetTextFormat(), cr, GetFontPixelSize(),
                               700, "Arial");
}
