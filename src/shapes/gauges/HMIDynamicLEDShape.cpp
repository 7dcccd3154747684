/*
 * Keeps a two-state lamp in which the lit flag and the library's current value move together:
 * SetLit writes both, and copying, loading, bound values and clicks all go through it. Drawing
 * reads the flag alone, so code that wrote just one of the two would make the lamp differ from the
 * value the binding compares. The screen drawing adds rims and highlights, while the SVG output is
 * one plain figure in the same form.
 */
#include "shapes/gauges/HMIDynamicLEDShape.h"

#include "korvane/QZDataModel.h"
#include "korvane/QZDrawHelper.h"
#include "platform/archive/CArchive.h"
#include "platform/gdiplus/CDC.h"
#include "shapes/gauges/ValueToInt.h"

IMPLEMENT_SERIAL(CHMIDynamicLEDShape, CQZRectShape, 0)

CHMIDynamicLEDShape::CHMIDynamicLEDShape()
{
    SetType(kTypeId);
    // Matches the flag's initial TRUE; the two must start out equal.
    m_dCurrentValue = 1.0;
}

CHMIDynamicLEDShape::CHMIDynamicLEDShape(const CHMIDynamicLEDShape& src) : CQZRectShape()
{
    SetType(kTypeId);
    *this = src;
}

CHMIDynamicLEDShape& CHMIDynamicLEDShape::operator=(const CHMIDynamicLEDShape& src)
{
    CQZRectShape::operator=(src);
    m_nLedColor = src.m_nLedColor;
    m_nLedForm = src.m_nLedForm;
    // Runs after the base assignment, so the current value ends up derived from the lamp and not
    // from whatever the base copied.
    SetLit(src.m_bLedOn);
    return *this;
}

void CHMIDynamicLEDShape::Serialize(CArchive& ar)
{
    CQZRectShape::Serialize(ar);
    // The lamp is not in the record, so it keeps its present state and the current value is set to
    // match it again.
    if (ar.IsLoading())
        SetLit(m_bLedOn);
}

void CHMIDynamicLEDShape::SetLit(BOOL b)
{
    m_bLedOn = b ? TRUE : FALSE;
    m_dCurrentValue = m_bLedOn ? 1.0 : 0.0;
}

void CHMIDynamicLEDShape::SetCurrentValue(const double& d)
{
    // 1.9 counts as 1 and lights the lamp; 2.0 matches neither branch and leaves both flag and
    // value as they were.
    const int n = hmidrawn::ValueToInt(d);
    if (n == 1)
        SetLit(TRUE);
    else if (n == 0)
        SetLit(FALSE);
}

BOOL CHMIDynamicLEDShape::OnLButtonUp(UINT nFlags, const CPoint& pt)
{
    const BOOL r = CQZRectShape::OnLButtonUp(nFlags, pt);
    const bool runMode = GetModel() && !GetModel()->IsDesignMode();
    const QZPRect rc = GetSnapRect();
    // The right and bottom edges are outside: for a box from 10 to 50, x = 49 toggles and x = 50
    // does not.
    if (!runMode && pt.x >= rc.left && pt.x < rc.right && pt.y >= rc.top && pt.y < rc.bottom)
        SetLit(!m_bLedOn);
    return r;
}

COLORREF CHMIDynamicLEDShape::LitColor(int nColor)
{
    // A COLORREF holds blue, green, red from the high byte down, so 0x0000FA is red and 0xFA0000
    // blue.
    switch (nColor) {
    case kRed: return 0x0000FA;
    case kGreen: return 0x00FA00;
    case kBlue: return 0xFA0000;
    default: return 0x00C8C8;
    }
}

COLORREF CHMIDynamicLEDShape::DarkColor(int nColor)
{
    switch (nColor) {
    case kRed: return 0x000096;
    case kGreen: return 0x009600;
    case kBlue: return 0x960000;
    default: return 0x009696;
    }
}

COLORREF CHMIDynamicLEDShape::SvgLitColor(int nColor)
{
    switch (nColor) {
    case kGreen: return 0x00FF00;
    case kBlue: return 0xFF0000;
    default: return LitColor(nColor);
    }
}

void CHMIDynamicLEDShape::OnDraw3d(CDC* pDC)
{
    const CRect rc(GetDrawRect());
    const COLORREF c = m_bLedOn ? LitColor(m_nLedColor) : DarkColor(m_nLedColor);
    const int saved = pDC->SaveDC();
    CPen pen(PS_SOLID, 1, c);
    CBrush brush(c);
    pDC->SelectObject(&pen);
    pDC->SelectObject(&brush);
    if (m_nLedForm == kCircle) {
        pDC->Ellipse(&rc);
        CPen grey(PS_SOLID, 2, 0x808080), light(PS_SOLID, 1, 0xC0C0C0), white(PS_SOLID, 1, 0xFFFFFF);
        CPen* old = pDC->SelectObject(&grey);
        pDC->Ellipse(&rc);
        pDC->SelectObject(&light);
        pDC->Ellipse(&rc);
        pDC->SelectObject(&white);
        // With GDI's default counter-clockwise direction the white arc runs from the bottom centre
        // up the right side.
        pDC->Arc(&rc, POINT{rc.left + rc.Width() / 2, rc.bottom}, POINT{rc.right, rc.top});
        CBrush whiteBrush(0xFFFFFF);
        CBrush* oldBrush = pDC->SelectObject(&whiteBrush);
        pDC->Ellipse(rc.left + 4, rc.top + 4, rc.left + 6, rc.top + 6);
        pDC->SelectObject(oldBrush);
        // The rim pens are local to this block, so none may stay selected when it ends.
        pDC->SelectObject(old);
    } else if (m_nLedForm == kSquare) {
        pDC->FillRect(&rc, &brush);
        CPen grey(PS_SOLID, 1, 0x808080), light(PS_SOLID, 1, 0xC0C0C0);
        CPen* old = pDC->SelectObject(&grey);
        pDC->MoveTo(rc.left, rc.bottom);
        pDC->LineTo(rc.left, rc.top);
        pDC->LineTo(rc.right, rc.top);
        pDC->SelectObject(&light);
        pDC->MoveTo(rc.right, rc.top);
        pDC->LineTo(rc.right, rc.bottom);
        pDC->LineTo(rc.left, rc.bottom);
        pDC->SelectObject(old);
    }
    // Deselects the local pen and brush before they are destroyed.
    pDC->RestoreDC(saved);
}

void CHMIDynamicLEDShape::SVG_GenFill(CString& strOut, CString, CString)
{
    const COLORREF c = m_bLedOn ? SvgLitColor(m_nLedColor) : DarkColor(m_nLedColor);
    if (m_nLedForm == kCircle)
        CQZDrawHelper::SVG_Ellipse(strOut, GetDrawRect(), c, c, 1, 0);
    else if (m_nLedForm == kSquare)
        CQZDrawHelper::SVG_Rect(strOut, GetDrawRect(), c, c, 1, 0);
}
