/*
 * Draws a fixed set of ten line strokes in the symbol colour. Strokes turns the rectangle into end
 * points, and both the screen and the SVG drawing loop over them, so the two outputs share one
 * geometry. The colour is chosen once per drawing, before the loop, because choosing it may also
 * store it.
 */
#include "shapes/gauges/HMIElectShape2.h"

#include "korvane/QZDrawHelper.h"
#include "korvane/QZPVisualProxy.h"
#include "platform/archive/CArchive.h"
#include "platform/gdiplus/CDC.h"

IMPLEMENT_SERIAL(CHMIElectShape2, CQZRectShape, 0)

CHMIElectShape2::CHMIElectShape2()
{
    SetType(kTypeId);
    SetPolyObject(FALSE);
    SetRotateProtect(TRUE);
}

CHMIElectShape2::CHMIElectShape2(const CHMIElectShape2& src) : CQZRectShape()
{
    SetType(kTypeId);
    *this = src;
}

CHMIElectShape2& CHMIElectShape2::operator=(const CHMIElectShape2& src)
{
    CQZRectShape::operator=(src);
    m_dStateValue = src.m_dStateValue;
    return *this;
}

void CHMIElectShape2::Serialize(CArchive& ar)
{
    CQZRectShape::Serialize(ar);
}

void CHMIElectShape2::Strokes(const QZPRect& rc, POINT from[10], POINT to[10])
{
    const LONG L = rc.left, T = rc.top, R = rc.right, B = rc.bottom, X = rc.TopCenter().x;
    // Entries pair up by index with the array below. For a rectangle from (0, 0) to (40, 80) with
    // X = 20, the first stroke runs from (20, 0) to (0, 12), and the upper stem from (20, 28) to
    // (20, 12).
    const POINT f[10] = {{X, T}, {X, T}, {X, T + 9}, {X, T + 9}, {X, T + 28},
                         {X, B}, {X, B}, {X, B - 9}, {X, B - 9}, {X, B - 12}};
    const POINT t[10] = {{L, T + 12}, {R, T + 12}, {L, T + 21}, {R, T + 21}, {X, T + 12},
                         {L, B - 12}, {R, B - 12}, {L, B - 21}, {R, B - 21}, {X, B - 28}};
    for (int i = 0; i < 10; ++i) {
        from[i] = f[i];
        to[i] = t[i];
    }
}

void CHMIElectShape2::OnDraw3d(CDC* pDC)
{
    const QZPRect rc = GetDrawRect();
    CPen pen(PS_SOLID, PenWidth(rc), ChooseColor(GetCurrentValue()));
    CPen* old = pDC->SelectObject(&pen);
    POINT from[10], to[10];
    Strokes(rc, from, to);
    for (int i = 0; i < 10; ++i)
        YJDraw()->DoDrawLine(pDC, CPoint(from[i]), CPoint(to[i]));
    // The pen is local and must be deselected before it is destroyed.
    pDC->SelectObject(old);
}

void CHMIElectShape2::SVG_GenFill(CString& strOut, CString, CString)
{
    const QZPRect rc = GetDrawRect();
    const COLORREF cr = ChooseColor(GetCurrentValue());
    POINT from[10], to[10];
    Strokes(rc, from, to);
    for (int i = 0; i < 10; ++i)
        CQZDrawHelper::SVG_Line(strOut, from[i], to[i], cr, PenWidth(rc));
}
