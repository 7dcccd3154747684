/*
 * Turns a value into a position within a range, the position into a whole percentage, and that
 * into the angle of a pie sector painted together with the percentage as text. Values and timer
 * ticks both end in SetPos, which clamps and asks for the redraw; painting and the shape's polygon
 * then read the result back through GetPercent and GetAngle. The timer id belongs to one object:
 * copying leaves it out, and the destructor hands it to StopTimer.
 */
#include "shapes/gauges/MyPieProgressShape.h"

#include "korvane/QZDrawHelper.h"
#include "korvane/QZShapeKinds.h"
#include "platform/archive/CArchive.h"
#include "platform/gdiplus/CDC.h"
#include "platform/gdiplus/GdiObjects.h"
#include "shapes/gauges/ShapeTimer.h"

#include <algorithm>
#include <cmath>

IMPLEMENT_SERIAL(CMyPieProgressShape, CQZRectShape, 0)
REGISTER_SHAPE_KIND(CMyPieProgressShape, CMyPieProgressShape::kTypeId, 160, 160)

namespace {
const double kTwoPi = 2 * 3.14159265358979;
}

CMyPieProgressShape::CMyPieProgressShape()
{
    SetType(kTypeId);
    SetWithLabelShow(TRUE);
    SetShowLabelAtFirst(TRUE);
    SetAspectRatio(TRUE);
    // A COLORREF holds blue in its high byte, so this is blue.
    SetBkColor(0xFF0000);
}

CMyPieProgressShape::CMyPieProgressShape(const CMyPieProgressShape& src) : CQZRectShape()
{
    m_nPos = m_nLower = m_nUpper = m_nStep = 0;
    // Not touched by the assignment below, so the copy has no timer until its own is started.
    m_nTimerId = -1;
    SetType(kTypeId);
    SetWithLabelShow(TRUE);
    SetShowLabelAtFirst(TRUE);
    SetAspectRatio(TRUE);
    *this = src;
}

CMyPieProgressShape::~CMyPieProgressShape() { hmishape::StopTimer(*this, m_nTimerId); }

CMyPieProgressShape& CMyPieProgressShape::operator=(const CMyPieProgressShape& src)
{
    CQZRectShape::operator=(src);
    m_nPos = src.m_nPos;
    m_nLower = src.m_nLower;
    m_nUpper = src.m_nUpper;
    m_nStep = src.m_nStep;
    return *this;
}

CQZDrawShape* CMyPieProgressShape::Copy() { return new CMyPieProgressShape(*this); }

BOOL CMyPieProgressShape::Create(const QZPRect& rc, CString strCaption) { return CQZRectShape::Create(rc, strCaption); }

void CMyPieProgressShape::Serialize(CArchive& ar) { CQZRectShape::Serialize(ar); }

void CMyPieProgressShape::DoAddCustProp()
{
    CQZRectShape::DoAddCustProp();
    m_custProps.push_back({P_ID_ANIMATE_ON, QZMakeBoolValue(FALSE), CString()});
}

// ---------------------------------------------------------------- progress

void CMyPieProgressShape::SetPos(int nPos)
{
    // The inner max keeps the upper bound from falling below the lower one, for which std::clamp
    // has no defined result.
    m_nPos = std::clamp(nPos, m_nLower, std::max(m_nLower, m_nUpper));
    UpdateControl();
}

void CMyPieProgressShape::SetRange(int a, int b)
{
    // The ends may come in either order: 100, 0 gives the range 0 to 100.
    m_nLower = std::min(a, b);
    m_nUpper = std::max(a, b);
    UpdateControl();
}

void CMyPieProgressShape::GetRange(int& nLower, int& nUpper) const
{
    nLower = m_nLower;
    nUpper = m_nUpper;
}

int CMyPieProgressShape::OffsetPos(int nDelta)
{
    // In 64 bits, so that a large offset lands on an end rather than wrapping round.
    const long long p = std::clamp<long long>((long long)m_nPos + nDelta, m_nLower, std::max(m_nLower, m_nUpper));
    m_nPos = int(p);
    UpdateControl();
    // Returns the position reached after clamping, so 90 moved by 50 in the range 0 to 100 gives
    // 100.
    return m_nPos;
}

int CMyPieProgressShape::GetPercent() const
{
    // Equal ends would divide by zero below.
    if (m_nUpper == m_nLower)
        return 0;
    // Both differences are taken as doubles, so a range spanning nearly all ints does not
    // overflow. Position 45 of 0 to 200 is 22.5, shown as 22.
    const double percent = (double(m_nPos) - m_nLower) / (double(m_nUpper) - m_nLower) * 100.0;
    return CQZDrawHelper::TruncValue(percent);
}

void CMyPieProgressShape::SetCurrentValue(const double& d)
{
    m_dCurrentValue = d;
    // The position is clamped but listeners get the value as it came: 150.7 in the range 0 to 100
    // puts the pie at 100, while NotifyValueChange receives 150.7.
    SetPos(CQZDrawHelper::TruncValue(d));
    NotifyValueChange(d);
}

// ---------------------------------------------------------------- animation

void CMyPieProgressShape::SetParentWnd(CQZPCanvasCore* pCanvas)
{
    hmishape::SetParentWnd(*this, m_nTimerId, pCanvas, m_pCanvas);
}

BOOL CMyPieProgressShape::CanAnimate() const { return hmishape::CanAnimateRect(GetDrawRect()); }

void CMyPieProgressShape::CheckAnimateTimer()
{
    hmishape::CheckTimerSized(*this, m_nTimerId, kTimerPeriod, CanAnimate());
}

// In the range 0 to 100 a full pie stays for one period before it restarts. The clamp in SetPos
// makes sure 100 is met exactly even when a step overshoots: from 90, a step of 30 lands on 100.
void CMyPieProgressShape::AnimateStep()
{
    if (GetPos() == 100)
        SetPos(0);
    else
        StepIt();
}

void CMyPieProgressShape::OnTimer(UINT nID)
{
    // SetPos asks for the redraw.
    if (m_nTimerId > 0 && nID == UINT(m_nTimerId)) {
        AnimateStep();
        return;
    }
    CQZRectShape::OnTimer(nID);
}

int CMyPieProgressShape::DoAnimate()
{
    AnimateStep();
    return TRUE;
}

// ---------------------------------------------------------------- drawing

void CMyPieProgressShape::DrawPercent(CDC* pDC)
{
    CString text;
    text.Format("%d%%", GetPercent());
    const COLORREF old = pDC->SetTextColor(GetFontColor());
    CFont* pOldFont = pDC->SelectObject(GetFont(pDC));
    // Keeps the text from painting a background box over the sector.
    const int oldMode = pDC->SetBkMode(TRANSPARENT);
    CRect rc(GetSnapRect());
    // DT_VCENTER takes effect only together with DT_SINGLELINE.
    pDC->DrawText(text, &rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    pDC->SetBkMode(oldMode);
    pDC->SelectObject(pOldFont);
    pDC->SetTextColor(old);
}

void CMyPieProgressShape::DrawPie(CDC* pDC)
{
    const double angle = GetAngle();
    // Pie draws the whole ellipse when both its points lie in the same direction. That is right
    // for 100 %, where the angle is a full turn, but at 0 % it would show a full pie.
    if (angle == 0.0)
        return;
    const CRect r(GetSnapRect());
    const CPoint c((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    // The width is the distance in both directions, also for a rectangle that is not square:
    // only the direction of the two points matters to the pie.
    const int w = r.Width();
    // Angle 0 points straight down, since y grows downward. With the centre at 80, 80 and a width
    // of 160 this is 80, 240; at 25 % the second point is 240, 80, so the sector opens from the
    // bottom to the right.
    const CPoint p1(c.x + int(std::sin(0.0) * w), c.y + int(std::cos(0.0) * w));
    const double a = kTwoPi * angle / 360.0;
    const CPoint p2(c.x + int(std::sin(a) * w), c.y + int(std::cos(a) * w));
    // The sector in the fill colour, outlined with the shape's pen (selected by PrepareDC).
    CBrush brush(GetBkColor());
    CBrush* pOld = pDC->SelectObject(&brush);
    pDC->Pie(&r, p1, p2);
    // The local brush must leave the device context before it is destroyed.
    pDC->SelectObject(pOld);
}

void CMyPieProgressShape::OnDrawFlat(CDC* pDC)
{
    CQZDrawShape::OnDrawFlat(pDC);
    hmishape::DrawHook(*this, m_nTimerId, kTimerPeriod, CanAnimate());
    // Flat: the sector is painted over the text.
    DrawPercent(pDC);
    DrawPie(pDC);
}

void CMyPieProgressShape::OnDraw3d(CDC* pDC)
{
    // The library's 3-D look of a plain shape is its flat one, called by name so that the
    // library's dispatch does not come back into this class's flat drawing.
    CQZDrawShape::OnDrawFlat(pDC);
    hmishape::DrawHook(*this, m_nTimerId, kTimerPeriod, CanAnimate());
    // The reverse of the flat order: here the percentage stays on top of the sector.
    DrawPie(pDC);
    DrawPercent(pDC);
}

void CMyPieProgressShape::GetPlusSpotLocation(CQZPHandleList&) {}

void CMyPieProgressShape::GetPathSimplePolygon(QZPSimpleCompositePolygon& poly)
{
    poly.RemoveAll();
    const QZPRect r = GetDrawRect();
    const QZPPoint c((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    // The angle is passed in tenths of a degree, so 25 % becomes 900.
    poly.AddPolygon() =
        QZPSimplePolygon(c, r.Width(), r.Height(), 0, CQZDrawHelper::TruncValue(GetAngle() * 10), QZP_ARC_SECTOR);
}

QZPRect CMyPieProgressShape::CalcLabelPosition(CDC*, int& nAlign)
{
    nAlign = 1;
    QZPRect rc = GetSnapRect();
    // A rectangle with swapped edges is put in order, so the label gets the whole shape either
    // way.
    rc.NormalizeRect();
    return rc;
}

void CMyPieProgressShape::SVG_GenFill(CString& strOut, CString str1, CString str2)
{
    CQZDrawShape::SVG_GenFill(strOut, str1, str2);
}
