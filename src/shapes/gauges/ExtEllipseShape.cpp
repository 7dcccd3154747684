/*
 * Blinks an ellipse by swapping its background colour between two constants. Timer ticks and
 * DoAnimate both go through BlinkStep, which flips the state and sets the matching colour. The
 * timer is run by shared helpers that work on m_nTimerId, and both drawing methods call them
 * through DrawHook before the library paints the ellipse.
 */
#include "shapes/gauges/ExtEllipseShape.h"

#include "korvane/QZPCanvasCore.h"
#include "korvane/QZShapeKinds.h"
#include "platform/archive/CArchive.h"
#include "shapes/gauges/ShapeTimer.h"

IMPLEMENT_SERIAL(CExtEllipseShape, CQZEllipseShape2, 0)
REGISTER_SHAPE_KIND(CExtEllipseShape, CExtEllipseShape::kTypeId, 160, 160)

CExtEllipseShape::CExtEllipseShape()
{
    SetType(kTypeId);
    SetLineWidth(2);
    SetBkColor(kBlinkOnColor);
}

CExtEllipseShape::CExtEllipseShape(const CExtEllipseShape& src) : CQZEllipseShape2()
{
    m_nTimerId = -1;
    m_bBlinkOn = TRUE;
    *this = src;
}

CExtEllipseShape::~CExtEllipseShape()
{
    hmishape::StopTimer(*this, m_nTimerId);
}

CExtEllipseShape& CExtEllipseShape::operator=(const CExtEllipseShape& src)
{
    // The timer id is not taken over: it belongs to one shape, and a shared id would let one shape
    // stop the other's timer.
    CQZEllipseShape2::operator=(src);
    return *this;
}

CQZDrawShape* CExtEllipseShape::Copy()
{
    return new CExtEllipseShape(*this);
}

void CExtEllipseShape::Serialize(CArchive& ar)
{
    CQZEllipseShape2::Serialize(ar);
}

BOOL CExtEllipseShape::SVG_DrawsFigure() const
{
    // The exact class is compared, so a class derived from this one answers FALSE unless it
    // overrides the method.
    return GetRuntimeClass() == RUNTIME_CLASS(CExtEllipseShape);
}

void CExtEllipseShape::DoAddCustProp()
{
    CQZEllipseShape2::DoAddCustProp();
    m_custProps.push_back({P_ID_ANIMATE_ON, QZMakeBoolValue(FALSE), CString()});
}

void CExtEllipseShape::SetParentWnd(CQZPCanvasCore* pCanvas)
{
    hmishape::SetParentWnd(*this, m_nTimerId, pCanvas, m_pCanvas);
}

void CExtEllipseShape::CheckAnimateTimer()
{
    hmishape::CheckTimerPlain(*this, m_nTimerId, kTimerPeriod);
}

void CExtEllipseShape::BlinkStep()
{
    m_bBlinkOn = !m_bBlinkOn;
    SetBkColor(m_bBlinkOn ? kBlinkOnColor : kBlinkOffColor);
}

void CExtEllipseShape::OnTimer(UINT nID)
{
    // The idle id -1 would turn into 4294967295 as a UINT, so the sign is tested before the cast.
    if (m_nTimerId > 0 && nID == UINT(m_nTimerId)) {
        BlinkStep();
        UpdateControl();
        return;
    }
    CQZEllipseShape2::OnTimer(nID);
}

int CExtEllipseShape::DoAnimate()
{
    // Unlike a timer tick, this step does not call UpdateControl.
    BlinkStep();
    return TRUE;
}

void CExtEllipseShape::DrawHook()
{
    // No size rule: the plain check is the sized one that may always animate.
    hmishape::DrawHook(*this, m_nTimerId, kTimerPeriod, TRUE);
}

void CExtEllipseShape::OnDrawFlat(CDC* pDC)
{
    DrawHook();
    CQZEllipseShape2::OnDrawFlat(pDC);
}

void CExtEllipseShape::OnDraw3d(CDC* pDC)
{
    DrawHook();
    // The library's 3-D look of an ellipse is its flat body; calling it by name keeps the
    // library's dispatch from running this class's hook a second time.
    CQZEllipseShape2::OnDrawFlat(pDC);
}
