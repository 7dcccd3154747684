// The tracker's look: a black one-pixel border (solid or dotted), a band of diagonal hatching
// as wide as a handle, and eight black handles at the corners and edge middles; with
// resizeOutside the band and the handles lie outside the rectangle, otherwise inside it.
#include "platform/gdiplus/CDC.h"
#include "platform/win/RectTracker.h"

void CRectTracker::Draw(CDC* pDC) const
{
    if (!pDC)
        return;
    const int saved = pDC->SaveDC();
    CRect rc = m_rect;
    rc.NormalizeRect();
    const int h = m_nHandleSize;
    if (m_nStyle & (solidLine | dottedLine)) {
        CPen pen(m_nStyle & dottedLine ? PS_DOT : PS_SOLID, 0, RGB(0, 0, 0));
        pDC->SelectObject(&pen);
        pDC->SelectStockObject(NULL_BRUSH);
        pDC->SetBkMode(OPAQUE);
        pDC->SetBkColor(RGB(255, 255, 255));
        pDC->Rectangle(rc.left, rc.top, rc.right + 1, rc.bottom + 1);
    }
    CRect band = rc;
    if (m_nStyle & resizeOutside)
        band.InflateRect(h, h);
    if (m_nStyle & (hatchedBorder | hatchInside)) {
        CBrush hatch(HS_BDIAGONAL, RGB(0, 0, 0));
        pDC->SetBkMode(TRANSPARENT);
        const CRect inner = (m_nStyle & resizeOutside) ? rc : CRect(band.left + h, band.top + h, band.right - h, band.bottom - h);
        if (m_nStyle & hatchInside) {
            pDC->FillRect(&inner, &hatch);
        } else {
            const CRect sides[] = {{band.left, band.top, band.right, inner.top},
                                   {band.left, inner.bottom, band.right, band.bottom},
                                   {band.left, inner.top, inner.left, inner.bottom},
                                   {inner.right, inner.top, band.right, inner.bottom}};
            for (const CRect& s : sides)
                if (!s.IsRectEmpty())
                    pDC->FillRect(&s, &hatch);
        }
    }
    if (m_nStyle & (resizeInside | resizeOutside)) {
        const int xs[] = {band.left, (band.left + band.right - h) / 2, band.right - h};
        const int ys[] = {band.top, (band.top + band.bottom - h) / 2, band.bottom - h};
        for (int iy = 0; iy < 3; ++iy)
            for (int ix = 0; ix < 3; ++ix)
                if (ix != 1 || iy != 1)
                    pDC->FillSolidRect(xs[ix], ys[iy], h, h, RGB(0, 0, 0));
    }
    pDC->RestoreDC(saved);
}
