/*
 * Draws a tank from a template and turns its rotor child by pseudo-random steps. A paint with the
 * animation property on starts the timer, and each tick picks a step and rotates the rotor about a
 * centre noted at the start. The timer id and that centre go together: StopRotor gives up both,
 * and an x of -1 marks a centre not yet taken.
 */
#include "shapes/drawn/TankShape.h"

#include "korvane/QZDataModel.h"
#include "korvane/QZShapeKinds.h"
#include "platform/archive/CArchive.h"
#include "platform/base/Rand.h"
#include "shapes/gauges/ShapeTimer.h"

IMPLEMENT_SERIAL(CTankShape, CQZCompositeShape, 0)
// The tank keeps the rectangle it is asked for (its size comes from the template).
REGISTER_SHAPE_KIND(CTankShape, CTankShape::kTypeId, 0, 0)

CTankShape::CTankShape()
{
    SetType(kTypeId);
}

CTankShape::CTankShape(const CTankShape& src) : CTankShape()
{
    *this = src;
}

CTankShape::~CTankShape()
{
    StopRotor();
}

CTankShape& CTankShape::operator=(const CTankShape& src)
{
    CQZCompositeShape::operator=(src);
    m_rotor.Reset();
    return *this;
}

BOOL CTankShape::Create(const QZPRect& rc, CString strCaption)
{
    const BOOL bLoaded = Create(kTemplateId, rc, strCaption);
    // The ports are set last because the overload called above removes all ports.
    hmishape::SetTankPorts(*this);
    return bLoaded;
}

BOOL CTankShape::Create(UINT nTemplateId, const QZPRect& rc, CString strCaption)
{
    m_rotor.Reset();
    const BOOL bLoaded = hmishape::CreateFromTemplate(*this, rc, strCaption, nTemplateId);
    RemoveAllPorts();
    m_ptRotorCenter = QZPPoint(-1, -1);
    return bLoaded;
}

void CTankShape::Serialize(CArchive& ar)
{
    CQZCompositeShape::Serialize(ar);
    if (ar.IsStoring()) {
        ar << m_nLastStep;
    } else {
        // The step is read after the base's record, in the order it was stored. The centre and the
        // rotor finder belong to the children before loading, so both start afresh.
        ar >> m_nLastStep;
        m_ptRotorCenter = QZPPoint(-1, -1);
        m_rotor.Reset();
    }
}

void CTankShape::DoAddCustProp()
{
    CQZCompositeShape::DoAddCustProp();
    m_custProps.push_back({P_ID_ANIMATE_ON, QZMakeBoolValue(FALSE), CString()});
}

void CTankShape::StopRotor()
{
    if (m_nTimerID == -1)
        return;
    hmishape::StopTimer(*this, m_nTimerID);
    m_ptRotorCenter = QZPPoint(-1, -1);
}

void CTankShape::SetParentWnd(CQZPCanvasCore* pCanvas)
{
    // This runs before the base call, while m_pCanvas is still the canvas the timer was started
    // on.
    if (m_pCanvas && m_pCanvas != pCanvas)
        StopRotor();
    CQZCompositeShape::SetParentWnd(pCanvas);
}

void CTankShape::CheckAnimateTimer()
{
    // A running timer ends the check here, so later paints do not take the centre again in
    // mid-turn.
    if (!GetModel() || m_nTimerID > 0 || GetModel()->IsDesignMode())
        return;
    CQZDrawShape* rotor = GetRotorShape();
    if (!rotor)
        return;  // no rotor, nothing to turn
    m_ptRotorCenter = rotor->GetCenter();
    hmishape::CheckTimerPlain(*this, m_nTimerID, kTimerPeriod);
}

int CTankShape::RotorStep()
{
    // The remainder 0 ... 37 is folded to -18 ... 19, giving both directions. For example, 25
    // becomes 25 - 38 = -13 and returns -130, a turn of -13.0 degrees.
    int k = crt_rand() % 38;
    if (k > 19)
        k -= 38;
    return k * 10;
}

void CTankShape::RotorTick()
{
    // The step is noted even when nothing turns, since it is what GetLastStep reports and the
    // record stores.
    m_nLastStep = RotorStep();
    CQZDrawShape* rotor = GetRotorShape();
    if (m_nLastStep == 0 || !rotor || m_ptRotorCenter.x == -1)
        return;
    rotor->RotateShape(m_nLastStep / 10.0, double(m_ptRotorCenter.x), double(m_ptRotorCenter.y));
}

void CTankShape::OnTimer(UINT nID)
{
    if (m_nTimerID > 0 && nID == UINT(m_nTimerID)) {
        // Once started the rotor turns until the shape leaves its canvas: clearing the
        // property only keeps a stopped one from starting again.
        RotorTick();
        UpdateControl();
        return;
    }
    CQZCompositeShape::OnTimer(nID);
}

int CTankShape::DoAnimate()
{
    // A step may be asked for with no timer started, so the centre is taken here if there is none.
    if (m_ptRotorCenter.x == -1)
        if (CQZDrawShape* rotor = GetRotorShape())
            m_ptRotorCenter = rotor->GetCenter();
    RotorTick();
    return TRUE;
}

void CTankShape::OnDraw(CDC* pDC)
{
    CQZCompositeShape::OnDraw(pDC);
    BOOL bAnimate = TRUE;
    GetPropBoolValue(bAnimate, P_ID_ANIMATE_ON);
    if (bAnimate)
        CheckAnimateTimer();
}
