// Record layout: QZP2DSliderShape.h.
#include "korvane/QZP2DSliderShape.h"

#include "korvane/QZPCanvasCore.h"
#include "korvane/QZRecordVersion.h"
#include "korvane/QZShapeKinds.h"
#include "platform/archive/CArchive.h"
#include "platform/gdiplus/CDC.h"
#include "platform/gdiplus/GdiObjects.h"

#include <algorithm>
#include <cmath>

IMPLEMENT_SERIAL(CQZP2DSliderShape, CQZRectShape, 0)
REGISTER_SHAPE_KIND(CQZP2DSliderShape, QZ_TYPE_2D_SLIDER, 160, 160)

namespace {
constexpr int kRecordVersion = 1;
}

CQZP2DSliderShape::CQZP2DSliderShape()
{
    m_nType = QZ_TYPE_2D_SLIDER;
    m_crFill = RGB(248, 248, 248);
}

CQZP2DSliderShape& CQZP2DSliderShape::operator=(const CQZP2DSliderShape& src)
{
    CQZRectShape::operator=(src);
    m_dSecondMin = src.m_dSecondMin;
    m_dSecondMax = src.m_dSecondMax;
    m_nThumbSize = src.m_nThumbSize;
    m_crThumb = src.m_crThumb;
    m_crGuide = src.m_crGuide;
    m_dSecondValue = src.m_dSecondValue;
    return *this;
}

void CQZP2DSliderShape::Serialize(CArchive& ar)
{
    CQZRectShape::Serialize(ar);
    QZSerializeRecordVersion(ar, kRecordVersion, "CQZP2DSliderShape");
    if (ar.IsStoring()) {
        ar << m_dSecondMin << m_dSecondMax << m_nThumbSize << m_crThumb << m_crGuide;
        return;
    }
    ar >> m_dSecondMin >> m_dSecondMax >> m_nThumbSize >> m_crThumb >> m_crGuide;
}

QZPRect CQZP2DSliderShape::GetTrackRect() const
{
    QZPRect rc = GetSnapRect();
    rc.NormalizeRect();
    const int half = std::clamp(m_nThumbSize, 4, 200) / 2 + 1;
    rc.DeflateRect(half, half);
    if (rc.right < rc.left)
        rc.left = rc.right = (rc.left + rc.right) / 2;
    if (rc.bottom < rc.top)
        rc.top = rc.bottom = (rc.top + rc.bottom) / 2;
    return rc;
}

QZPPoint CQZP2DSliderShape::GetThumbCenter() const
{
    const QZPRect rc = GetTrackRect();
    const double fx = QZRangeFraction(m_dCurrentValue, GetMinValue(), GetMaxValue());
    const double fy = QZRangeFraction(m_dSecondValue, m_dSecondMin, m_dSecondMax);
    return QZPPoint(LONG(rc.left + std::lround(rc.Width() * fx)), LONG(rc.bottom - std::lround(rc.Height() * fy)));
}

void CQZP2DSliderShape::PointToValues(const POINT& pt, double& dFirst, double& dSecond) const
{
    const QZPRect rc = GetTrackRect();
    const double fx = rc.Width() > 0 ? std::clamp(double(pt.x - rc.left) / rc.Width(), 0.0, 1.0) : 0.0;
    const double fy = rc.Height() > 0 ? std::clamp(double(rc.bottom - pt.y) / rc.Height(), 0.0, 1.0) : 0.0;
    dFirst = GetMinValue() + fx * (GetMaxValue() - GetMinValue());
    dSecond = m_dSecondMin + fy * (m_dSecondMax - m_dSecondMin);
}

void CQZP2DSliderShape::OnDrawFlat(CDC* pDC)
{
    CQZRectShape::OnDrawFlat(pDC);
    if (m_nRotate != 0)
        return;
    const QZPRect track = GetTrackRect();
    const QZPPoint c = GetThumbCenter();
    CPen guide(PS_DOT, 1, m_crGuide);
    CPen* old = pDC->SelectObject(&guide);
    // The two axes through the middle of the field, then the thumb's own cross
    pDC->MoveTo(track.left, (track.top + track.bottom) / 2);
    pDC->LineTo(track.right + 1, (track.top + track.bottom) / 2);
    pDC->MoveTo((track.left + track.right) / 2, track.top);
    pDC->LineTo((track.left + track.right) / 2, track.bottom + 1);
    CPen cross(PS_SOLID, 1, m_crThumb);
    pDC->SelectObject(&cross);
    pDC->MoveTo(track.left, c.y);
    pDC->LineTo(track.right + 1, c.y);
    pDC->MoveTo(c.x, track.top);
    pDC->LineTo(c.x, track.bottom + 1);
    CPen rim(PS_SOLID, 1, RGB(40, 40, 40));
    pDC->SelectObject(&rim);
    CBrush thumb(m_crThumb);
    CBrush* oldBrush = pDC->SelectObject(&thumb);
    const int r = std::clamp(m_nThumbSize, 4, 200) / 2;
    pDC->Ellipse(c.x - r, c.y - r, c.x + r + 1, c.y + r + 1);
    pDC->SelectObject(oldBrush);
    pDC->SelectObject(old);
}

void CQZP2DSliderShape::DragTo(const POINT& pt)
{
    double first = 0, second = 0;
    PointToValues(pt, first, second);
    m_dCurrentValue = first;
    m_dSecondValue = second;
    if (CQZPCanvasCore* canvas = GetParentWnd()) {
        canvas->DoEventSecondValue(this, first, second);
        UpdateControl();
    }
}

BOOL CQZP2DSliderShape::OnLButtonDown(UINT nFlags, const CPoint& pt)
{
    if (IsDesignMode() || !GetParentWnd())
        return CQZRectShape::OnLButtonDown(nFlags, pt);
    m_bDragging = TRUE;
    DragTo(pt);
    return TRUE;
}

BOOL CQZP2DSliderShape::OnMouseMove(UINT nFlags, const CPoint& pt)
{
    if (!m_bDragging)
        return CQZRectShape::OnMouseMove(nFlags, pt);
    DragTo(pt);
    return TRUE;
}

BOOL CQZP2DSliderShape::OnLButtonUp(UINT nFlags, const CPoint& pt)
{
    if (!m_bDragging)
        return CQZRectShape::OnLButtonUp(nFlags, pt);
    m_bDragging = FALSE;
    return TRUE;
}
