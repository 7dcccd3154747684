/*
 * Draws a switch as two hollow circles and one blade line, whose position and colour both depend
 * on the value and the blink state. IsBladeClosed branches on the state just as ChooseColor does,
 * so the two tests must stay alike or blade and colour would contradict each other. Blade and
 * Terminal supply the same geometry to the screen and the SVG output.
 */
#include "shapes/gauges/HMIElectShape3.h"

#include "korvane/QZDrawHelper.h"
#include "korvane/QZPVisualProxy.h"
#include "platform/archive/CArchive.h"
#include "platform/gdiplus/CDC.h"
#include "shapes/gauges/ValueToInt.h"

IMPLEMENT_SERIAL(CHMIElectShape3, CQZRectShape, 0)

namespace {
QZPRect Terminal(const QZPRect& rc, bool top)
{
    return QZPRect::CreateFromCenter(POINT{rc.left + 6, top ? rc.top + 6 : rc.bottom - 6}, 6, 6);
}
}  // namespace

CHMIElectShape3::CHMIElectShape3()
{
    SetType(kTypeId);
    SetPolyObject(FALSE);
    SetRotateProtect(TRUE);
}

CHMIElectShape3::CHMIElectShape3(const CHMIElectShape3& src) : CQZRectShape()
{
    SetType(kTypeId);
    *this = src;
}

CHMIElectShape3& CHMIElectShape3::operator=(const CHMIElectShape3& src)
{
    CQZRectShape::operator=(src);
    m_dStateValue = src.m_dStateValue;
    return *this;
}

void CHMIElectShape3::Serialize(CArchive& ar)
{
    CQZRectShape::Serialize(ar);
}

BOOL CHMIElectShape3::IsBladeClosed() const
{
    // Value 1 gives an open blade with state 0 and a closed one with state 1; value 0 gives the
    // reverse. A value of -1 is open in both.
    const int v = hmidrawn::ValueToInt(GetCurrentValue());
    if (hmidrawn::ValueToInt(m_dStateValue) > 0)
        return v > 0;
    return v == 0;
}

void CHMIElectShape3::Blade(const QZPRect& rc, POINT& from, POINT& to) const
{
    to = POINT{rc.left + 9, rc.bottom - 5};
    // The foot is fixed; closed, the top end shares its x and the blade is upright, while open it
    // reaches to the top right corner.
    from = IsBladeClosed() ? POINT{rc.left + 9, rc.top} : POINT{rc.right, rc.top};
}

void CHMIElectShape3::OnDraw3d(CDC* pDC)
{
    const QZPRect rc = GetDrawRect();
    const COLORREF cr = ChooseColor(GetCurrentValue());
    const int w = PenWidth(rc);
    CPen circles(PS_SOLID, w, cr);
    CPen* oldPen = pDC->SelectObject(&circles);
    // The null brush keeps the circles hollow, so the blade's end inside the lower one stays
    // visible.
    CGdiObject* oldBrush = pDC->SelectStockObject(NULL_BRUSH);
    YJDraw()->GDIEllipse(pDC, CRect(Terminal(rc, true)));
    YJDraw()->GDIEllipse(pDC, CRect(Terminal(rc, false)));
    CPen blade(PS_SOLID, w - 1, cr);
    pDC->SelectObject(&blade);
    POINT from, to;
    Blade(rc, from, to);
    YJDraw()->DoDrawLine(pDC, CPoint(from), CPoint(to));
    // Both pens are locals, so the previous pen must be back before the function ends.
    pDC->SelectObject(oldPen);
    // Selecting a stock object returns the general base pointer; a null or non-brush result fails
    // the cast and nothing is reselected.
    if (auto* b = dynamic_cast<CBrush*>(oldBrush))
        pDC->SelectObject(b);
}

void CHMIElectShape3::SVG_GenFill(CString& strOut, CString, CString)
{
    const QZPRect rc = GetDrawRect();
    const COLORREF cr = ChooseColor(GetCurrentValue());
    const int w = PenWidth(rc);
    CQZDrawHelper::SVG_Ellipse(strOut, Terminal(rc, true), cr, cr, w, 0);
    CQZDrawHelper::SVG_Ellipse(strOut, Terminal(rc, false), cr, cr, w, 0);
    POINT from, to;
    Blade(rc, from, to);
    CQZDrawHelper::SVG_Line(strOut, from, to, cr, w);
}
