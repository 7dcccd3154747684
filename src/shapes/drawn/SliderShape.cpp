/*
 * Keeps the slider's value as text and converts between that value, the pointer and the thumb.
 * PositionAt turns a point into a value and ThumbOffset turns a value into a distance along the
 * track, with the range minimum at the top or left. Layout stores the thumb in m_rcThumb when the
 * slider is drawn or exported, and OnLButtonDown tests that rectangle, so a drag can begin only
 * after a layout. The base class handles value and mouse for both orientations, and the derived
 * class draws the vertical one.
 */
#include "shapes/drawn/SliderShape.h"

#include "korvane/QZDrawHelper.h"
#include "korvane/QZGlobal.h"
#include "korvane/QZPCanvasCore.h"
#include "korvane/QZShapeKinds.h"
#include "platform/archive/CArchive.h"
#include "platform/base/CNumber.h"
#include "platform/gdiplus/CDC.h"
#include "shapes/drawn/DrawnShapeFrame.h"

#include <algorithm>

IMPLEMENT_SERIAL(CMyVertSliderShape, CQZDrawShape, VERSIONABLE_SCHEMA | 1)
REGISTER_SHAPE_KIND(CMyVertSliderShape, CMyVertSliderShape::kTypeId, 40, 160)

namespace {
constexpr int kEnd = 8;          // the track starts and ends this far in from the edges
constexpr int kAcross = 24;      // the smallest size across the track
constexpr int kAlong = 60;       // the smallest size along it
constexpr COLORREF kShade = RGB(71, 71, 71);
constexpr COLORREF kLight = RGB(255, 255, 255);
}

CSliderShape::CSliderShape(UINT nType, BOOL bVertical) : m_bVertical(bVertical)
{
    SetType(nType);
    SetWithLabelShow(FALSE);
}

CSliderShape& CSliderShape::operator=(const CSliderShape& src)
{
    CQZDrawShape::operator=(src);
    m_strValue = src.m_strValue;
    // A drag belongs to the object under the pointer and is not copied. The empty thumb rectangle
    // contains no point, so no drag starts until the next layout fills it.
    m_bDragging = FALSE;
    m_rcThumb.SetRectEmpty();
    return *this;
}

BOOL CSliderShape::Create(const QZPRect& rc, CString strCaption)
{
    QZPRect r(rc);
    r.NormalizeRect();
    SetCornerPoints(r);
    return CQZDrawShape::Create(r, strCaption);
}

void CSliderShape::Serialize(CArchive& ar)
{
    CQZDrawShape::Serialize(ar);
    if (ar.IsStoring())
        ar << m_strValue;
    else
        ar >> m_strValue;
}

int CSliderShape::GetRangeMin() const { return hmidrawn::ValueToInt(GetMinValue()); }
int CSliderShape::GetRangeMax() const { return hmidrawn::ValueToInt(GetMaxValue()); }

int CSliderShape::GetPosition() const
{
    // No text reads as 0, even when the range does not include 0; ThumbOffset then holds the thumb
    // at an end of the track.
    return m_strValue.IsEmpty() ? 0 : hmidrawn::ValueToInt(CAtoF(m_strValue.GetString()));
}

void CSliderShape::SetPosition(int nPos, BOOL bOperator)
{
    m_strValue.Format("%u", unsigned(nPos));
    // Mouse input passes TRUE and so also hands the number to SetSimpleValue; SetCurrentValue and
    // SetCurrentEditText change only the text.
    if (bOperator)
        SetSimpleValue(double(nPos));
}

void CSliderShape::SetValueText(const CString& s)
{
    // The text is stored as given, without a range check, and the canvas is told only if there is
    // one.
    m_strValue = s;
    if (m_pCanvas)
        m_pCanvas->DoEditTextChangeEvent(this, s);
}

void CSliderShape::SetCurrentValue(const double& d)
{
    // The exact value is kept here and passed to the notification, while the text and the thumb
    // use the whole number.
    m_dCurrentValue = d;
    SetPosition(hmidrawn::ValueToInt(d), FALSE);
    NotifyValueChange(d);
}

void CSliderShape::GetCurrentEditText(CString& s) const
{
    s.Format("%u", unsigned(GetPosition()));
}

void CSliderShape::SetCurrentEditText(const CString& s)
{
    SetPosition(hmidrawn::ValueToInt(CAtoF(s.GetString())), FALSE);
}

int CSliderShape::PositionAt(const CPoint& pt) const
{
    const QZPRect s = GetSnapRect();
    // A point before the start of the track counts as its start, so the result there is the range
    // minimum.
    const long long e = std::max<long long>(0, m_bVertical ? pt.y - s.top - kEnd : pt.x - s.left - kEnd);
    const long long span = (m_bVertical ? s.Height() : s.Width()) - 2 * kEnd;
    const long long lo = GetRangeMin(), hi = GetRangeMax();
    // A track without length or a range of one value would divide by zero below, so the minimum is
    // the answer.
    if (span <= 0 || hi == lo)
        return int(lo);
    // With a height of 176 the span is 160, and in a range of 0 to 100 a point 88 below the top
    // gives 80 * 100 / 160 = 50.
    const long long v = lo + e * (hi - lo) / span;
    // The range may run downwards, from 100 to 0 for example, and clamp needs its bounds in order.
    return int(std::clamp(v, std::min(lo, hi), std::max(lo, hi)));
}

int CSliderShape::ThumbOffset(int nPos, int nSpan) const
{
    const long long lo = GetRangeMin(), hi = GetRangeMax();
    if (nSpan <= 0 || hi == lo)
        return 0;
    // The reverse of PositionAt: position 50 of 0 to 100 on a span of 160 gives 80. The product is
    // formed in long long so that it cannot overflow an int.
    const long long off = (long long)nSpan * (nPos - lo) / (hi - lo);
    return int(std::clamp<long long>(off, 0, nSpan));
}

BOOL CSliderShape::OnLButtonDown(UINT nFlags, const CPoint& pt)
{
    const BOOL b = CQZDrawShape::OnLButtonDown(nFlags, pt);
    // Only a press on the thumb starts a drag; elsewhere the value waits for the button to come
    // up.
    if (m_rcThumb.PtInRect(pt))
        m_bDragging = TRUE;
    return b;
}

BOOL CSliderShape::OnMouseMove(UINT nFlags, const CPoint& pt)
{
    const BOOL b = CQZDrawShape::OnMouseMove(nFlags, pt);
    if (m_bDragging) {
        SetPosition(PositionAt(pt), TRUE);
        UpdateControl();
    }
    return b;
}

BOOL CSliderShape::OnLButtonUp(UINT nFlags, const CPoint& pt)
{
    const BOOL b = CQZDrawShape::OnLButtonUp(nFlags, pt);
    m_bDragging = FALSE;
    // A click anywhere on the slider moves the thumb there.
    SetPosition(PositionAt(pt), TRUE);
    UpdateControl();
    // The click is reported after the position is set, so a handler reads the new value.
    if (m_pCanvas)
        m_pCanvas->DoButtonClickEvent(this, -1);
    return b;
}

void CSliderShape::OnCancelMode()
{
    if (!m_bDragging)
        return;
    // The value reached during the drag stays; only the drag ends.
    m_bDragging = FALSE;
    UpdateControl();
}

QZPRect CSliderShape::EnsureMinimumSize()
{
    QZPRect r = GetDrawRect();
    r.NormalizeRect();
    const int minW = m_bVertical ? kAcross : kAlong;
    const int minH = m_bVertical ? kAlong : kAcross;
    if (r.Width() >= minW && r.Height() >= minH)
        return r;
    // The shape itself grows, not just the drawing, with its top-left corner kept: a vertical
    // slider of 10 by 40 becomes 24 by 60.
    r.right = std::max<LONG>(r.right, r.left + minW);
    r.bottom = std::max<LONG>(r.bottom, r.top + minH);
    PositionShape(r);
    UpdateComp();
    return r;
}

// ---------------------------------------------------------------- vertical

void CMyVertSliderShape::Layout(const QZPRect& r, QZPRect& rcTrack)
{
    QZPRect rc(r);
    rc.DeflateRect(1, 1);
    rcTrack = QZPRect(rc.left + 9, rc.top + kEnd, rc.left + 15, rc.bottom - kEnd);
    // The thumb's middle uses the same end margin and span as PositionAt. For a top of 0, a height
    // of 176 and position 50 of 0 to 100, y is 88 and the thumb runs from 81 to 95.
    const int y = r.top + kEnd + ThumbOffset(GetPosition(), r.Height() - 2 * kEnd);
    m_rcThumb = QZPRect(rc.left + 2, y - 7, rc.left + 24, y + 7);
}

void CMyVertSliderShape::DrawSlider(CDC* pDC, BOOL bFill)
{
    const QZPRect r = EnsureMinimumSize();
    if (bFill)
        pDC->FillSolidRect(&r, GetBkColor());
    QZPRect track;
    Layout(r, track);
    pDC->FillSolidRect(&track, RGB(0, 0, 0));
    QZPRect thumb(m_rcThumb);
    pDC->FillSolidRect(&thumb, gfxData.m_crBtnFace);
    pDC->Draw3dRect(&thumb, kShade, kShade);
    thumb.DeflateRect(1, 1);
    pDC->Draw3dRect(&thumb, kLight, kShade);
    const QZPRect rc(r.left + 1, r.top + 1, r.right - 1, r.bottom - 1);
    // Takes back the middle that Layout used, so this 7 must change together with the half height
    // of the thumb there.
    const int y = m_rcThumb.top + 7;
    const QZPRect grip1(rc.left + 5, y - 4, rc.left + 22, y - 2);
    const QZPRect grip2(rc.left + 5, y + 1, rc.left + 22, y + 3);
    pDC->Draw3dRect(&grip1, kLight, kShade);
    pDC->Draw3dRect(&grip2, kLight, kShade);
}

void CMyVertSliderShape::OnDrawFlat(CDC* pDC)
{
    CQZDrawShape::OnDrawFlat(pDC);
    DrawSlider(pDC, TRUE);
}

void CMyVertSliderShape::OnDraw3d(CDC* pDC)
{
    CQZDrawShape::OnDraw3d(pDC);
    // Here the background is filled only with a brush type above 0, whereas the flat style always
    // fills it.
    DrawSlider(pDC, GetBrushType() > 0);
}

void CMyVertSliderShape::SVG_GenFill(CString& strOut, CString str1, CString str2)
{
    CQZDrawShape::SVG_GenFill(strOut, str1, str2);
    QZPRect r = GetDrawRect();
    r.NormalizeRect();
    QZPRect track;
    // The minimum size is not enforced for the export, but m_rcThumb is still rewritten.
    Layout(r, track);
    // Later SVG elements cover earlier ones, so the order must be background, track, thumb.
    CQZDrawHelper::SVG_Rect(strOut, r, GetLineColor(), GetBkColor(), 1, 0);
    CQZDrawHelper::SVG_Rect(strOut, track, GetLineColor(), RGB(0, 0, 0), 1, 0);
    CQZDrawHelper::SVG_Rect(strOut, m_rcThumb, kShade, gfxData.m_crBtnFace, 1, 0);
}
