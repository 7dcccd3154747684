/*
 * Draws the slider flat, in 3-D and as SVG along the same path: the base class goes first, Axis
 * turns the rectangle and the current position into the groove's height and the thumb's centre,
 * then the groove is laid down and the thumb over it. Each path also stores the thumb's rectangle
 * in m_rcThumb, so that member reflects the latest drawing or export.
 */
#include "shapes/controls/MyHorzSliderShape.h"

#include "korvane/QZDrawHelper.h"
#include "korvane/QZGlobal.h"
#include "korvane/QZShapeKinds.h"
#include "platform/gdiplus/CDC.h"

IMPLEMENT_SERIAL(CMyHorzSliderShape, CQZDrawShape, VERSIONABLE_SCHEMA | 1)
REGISTER_SHAPE_KIND(CMyHorzSliderShape, CMyHorzSliderShape::kTypeId, 160, 40)

namespace {
constexpr COLORREF kShade = RGB(71, 71, 71);
constexpr COLORREF kLight = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
}

void CMyHorzSliderShape::Axis(const QZPRect& r, int& y, int& x) const
{
    // The height is a fixed 13 pixels below the top, whatever the shape's height.
    y = r.top + 1 + 12;
    // Eight pixels at each end stay out of the travel: with left 100 and width 160, ThumbOffset
    // gets a travel of 144 and its result is added to 108.
    x = r.left + 8 + ThumbOffset(GetPosition(), r.Width() - 16);
}

void CMyHorzSliderShape::OnDrawFlat(CDC* pDC)
{
    CQZDrawShape::OnDrawFlat(pDC);
    const QZPRect r = EnsureMinimumSize();
    const QZPRect r2(r.left + 1, r.top + 1, r.right - 1, r.bottom - 1);
    int y = 0, x = 0;
    Axis(r, y, x);
    // Without a brush the flat slider leaves the background unpainted; the 3-D one fills it
    // regardless.
    if (GetBrushType() > 0)
        pDC->FillSolidRect(&r, GetBkColor());
    QZPRect groove(r2.left + 8, y - 1, r2.right - 8, y + 1);
    groove.InflateRect(1, 1);
    pDC->Draw3dRect(&groove, kShade, kLight);
    m_rcThumb = QZPRect(x - 5, r2.top + 3, x + 5, r2.top + 24);
    pDC->FillSolidRect(&m_rcThumb, gfxData.m_crBtnFace);
    pDC->Draw3dRect(&m_rcThumb, kLight, kBlack);
}

void CMyHorzSliderShape::OnDraw3d(CDC* pDC)
{
    CQZDrawShape::OnDraw3d(pDC);
    const QZPRect r = EnsureMinimumSize();
    const QZPRect r2(r.left + 1, r.top + 1, r.right - 1, r.bottom - 1);
    int y = 0, x = 0;
    Axis(r, y, x);
    pDC->FillSolidRect(&r, GetBkColor());
    const QZPRect groove(r2.left + 8, y - 3, r2.right - 8, y + 3);
    pDC->FillSolidRect(&groove, kBlack);
    m_rcThumb = QZPRect(x - 7, r2.top + 3, x + 7, r2.top + 24);
    // Only this copy is deflated for the inner frame, so m_rcThumb keeps the full 14 by 21 pixels.
    QZPRect thumb(m_rcThumb);
    pDC->FillSolidRect(&thumb, gfxData.m_crBtnFace);
    pDC->Draw3dRect(&thumb, kShade, kShade);
    thumb.DeflateRect(1, 1);
    pDC->Draw3dRect(&thumb, kLight, kShade);
    const QZPRect ridge1(x - 4, r2.top + 5, x - 2, r2.top + 22);
    const QZPRect ridge2(x + 1, r2.top + 5, x + 3, r2.top + 22);
    pDC->Draw3dRect(&ridge1, kLight, kShade);
    pDC->Draw3dRect(&ridge2, kLight, kShade);
}

void CMyHorzSliderShape::SVG_GenFill(CString& strOut, CString str1, CString str2)
{
    CQZDrawShape::SVG_GenFill(strOut, str1, str2);
    QZPRect r = GetDrawRect();
    // Axis subtracts left from right, so swapped corners have to be put in order first.
    r.NormalizeRect();
    const QZPRect r2(r.left + 1, r.top + 1, r.right - 1, r.bottom - 1);
    int y = 0, x = 0;
    Axis(r, y, x);
    m_rcThumb = QZPRect(x - 7, r2.top + 3, x + 7, r2.top + 24);
    CQZDrawHelper::SVG_Rect(strOut, r, GetLineColor(), GetBkColor(), 1, 0);
    CQZDrawHelper::SVG_Rect(strOut, QZPRect(r2.left + 8, y - 3, r2.right - 8, y + 3), GetLineColor(), kBlack, 1, 0);
    CQZDrawHelper::SVG_Rect(strOut, m_rcThumb, GetLineColor(), gfxData.m_crBtnFace, 1, 0);
}
