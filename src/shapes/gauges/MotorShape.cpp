/*
 * Moves a motor part along a band part from right to left, one kStep per tick, and starts again at
 * the right. Painting starts the timer while the animate property is on, SetCurrentValue switches
 * it by the bound value, and the destructor stops it. The m_band and m_motor references are reset
 * whenever copying, creating or reading replaces the parts, so that neither points at a part that
 * is gone.
 */
#include "shapes/gauges/MotorShape.h"

#include "korvane/QZShapeKinds.h"
#include "platform/archive/CArchive.h"
#include "shapes/gauges/ShapeTimer.h"

IMPLEMENT_SERIAL(CMotorShape, CQZCompositeShape, 0)
// The motor keeps the rectangle it is asked for (its size comes from the template).
REGISTER_SHAPE_KIND(CMotorShape, CMotorShape::kTypeId, 0, 0)

CMotorShape::CMotorShape()
{
    SetType(kTypeId);
}

CMotorShape::CMotorShape(const CMotorShape& src) : CMotorShape()
{
    *this = src;
}

CMotorShape::~CMotorShape()
{
    // A timer outliving the shape could tick for a deleted object.
    hmishape::StopTimer(*this, m_nTimerId);
}

CMotorShape& CMotorShape::operator=(const CMotorShape& src)
{
    CQZCompositeShape::operator=(src);
    m_band.Reset();
    m_motor.Reset();
    return *this;
}

BOOL CMotorShape::Create(const QZPRect& rc, CString strCaption)
{
    return Create(kTemplateId, rc, strCaption);
}

BOOL CMotorShape::Create(UINT nTemplateId, const QZPRect& rc, CString strCaption)
{
    m_band.Reset();
    m_motor.Reset();
    return hmishape::CreateFromTemplate(*this, rc, strCaption, nTemplateId);
}

void CMotorShape::Serialize(CArchive& ar)
{
    CQZCompositeShape::Serialize(ar);
    if (ar.IsStoring()) {
        ar << m_nBandOffset;
    } else {
        // The offset follows the base record, in the same order as it is written.
        ar >> m_nBandOffset;
        m_band.Reset();
        m_motor.Reset();
    }
}

void CMotorShape::DoAddCustProp()
{
    CQZCompositeShape::DoAddCustProp();
    m_custProps.push_back({P_ID_ANIMATE_ON, QZMakeBoolValue(FALSE), CString()});
}

void CMotorShape::SetParentWnd(CQZPCanvasCore* pCanvas)
{
    CQZPCanvasCore* link = m_pCanvas;
    hmishape::SetParentWnd(static_cast<CQZDrawShape&>(*this), m_nTimerId, pCanvas, link);
    CQZCompositeShape::SetParentWnd(pCanvas);
}

void CMotorShape::CheckAnimateTimer()
{
    hmishape::CheckTimerPlain(*this, m_nTimerId, kTimerPeriod);
}

void CMotorShape::TravelStep()
{
    CQZDrawShape* band = GetBandShape();
    CQZDrawShape* motor = GetMotorShape();
    if (!band || !motor)
        return;
    const QZPRect rcBand = band->GetSnapRect();
    m_nBandOffset += kStep;
    // The offset restarts at kStep, not 0. With a band 100 wide and a step of 10 it would run from
    // 10 to 90 and then return to 10. A band that has become narrower is covered by the same test.
    if (m_nBandOffset >= rcBand.Width())
        m_nBandOffset = kStep;
    motor->MoveCenterTo(rcBand.right - m_nBandOffset, rcBand.Center().y + 6);
}

void CMotorShape::OnTimer(UINT nID)
{
    // Without the test for a positive id, a negative "no timer" value would be cast to a large
    // UINT and compared as if it were real.
    if (m_nTimerId > 0 && nID == UINT(m_nTimerId)) {
        TravelStep();
        UpdateControl();
        return;
    }
    // Timers of the parts reach the parts themselves: the canvas calls the shape that
    // registered each one.
    CQZCompositeShape::OnTimer(nID);
}

int CMotorShape::DoAnimate()
{
    TravelStep();
    return TRUE;
}

void CMotorShape::OnDraw(CDC* pDC)
{
    CQZCompositeShape::OnDraw(pDC);
    // The check is made while painting, so switching the property on takes effect at the next
    // paint.
    BOOL bAnimate = TRUE;
    GetPropBoolValue(bAnimate, P_ID_ANIMATE_ON);
    if (bAnimate)
        CheckAnimateTimer();
}

void CMotorShape::SetCurrentValue(const double& d)
{
    // The plain check has no size rule: the sized one that may always animate.
    hmishape::SwitchAnimation(*this, d, m_nTimerId, kTimerPeriod, TRUE);
}
