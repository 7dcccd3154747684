/*
 * Turns another shape of the screen, found by its key, in equal steps on a timer, and draws its
 * own mark in design mode only. SetCurrentValue switches the turning on or off and looks the
 * reference up; each tick of the timer then runs DoAnimate. The reference is not owned and may
 * vanish, so both go through LiveRefShape before using it. m_nRefAngle records the angle last
 * given to the reference, and each step turns it by the difference from that.
 */
#include "shapes/drawn/HMIRotateRefShape.h"

#include "korvane/QZCompositeShape.h"
#include "korvane/QZDataModel.h"
#include "korvane/QZDrawHelper.h"
#include "platform/archive/CArchive.h"
#include "platform/gdiplus/CDC.h"
#include "shapes/drawn/DrawnShapeFrame.h"

IMPLEMENT_SERIAL(CHMIRotateRefShape, CQZRectShape, 0)

CHMIRotateRefShape::CHMIRotateRefShape()
{
    SetType(kTypeId);
    SetPolyObject(FALSE);
    SetRotateProtect(TRUE);
    SetLineColor(RGB(255, 0, 0));
    SetWidthProtect(TRUE);
    SetHeightProtect(TRUE);
    // The maximum value doubles as the number of steps in a full turn, so the default is 12 steps
    // of 30 degrees.
    SetMaxValue(12.0);
}

CHMIRotateRefShape::CHMIRotateRefShape(const CHMIRotateRefShape& src) : CHMIRotateRefShape()
{
    *this = src;
}

CHMIRotateRefShape::~CHMIRotateRefShape()
{
    // The timer must not outlive the shape it would call.
    hmishape::StopTimer(*this, m_nTimerID);
}

CHMIRotateRefShape& CHMIRotateRefShape::operator=(const CHMIRotateRefShape& src)
{
    // A copy has no reference and no timer: it finds its own on its screen.
    CQZRectShape::operator=(src);
    // The copy begins its turn afresh, while the period and second value come from the source.
    m_nAnimateIndex = 0;
    m_nReserved = src.m_nReserved;
    m_dSecondValue = src.m_dSecondValue;
    m_nAnimatePeriod = src.m_nAnimatePeriod;
    return *this;
}

CQZDrawShape* CHMIRotateRefShape::Copy()
{
    return new CHMIRotateRefShape(*this);
}

void CHMIRotateRefShape::Serialize(CArchive& ar)
{
    CQZRectShape::Serialize(ar);
    if (ar.IsStoring()) {
        ar << m_nReserved << m_nAnimatePeriod;
    } else {
        ar >> m_nReserved >> m_nAnimatePeriod;
        // The position within the turn is not stored, so a loaded indicator starts from step 0.
        m_nAnimateIndex = 0;
    }
}

BOOL CHMIRotateRefShape::Create(const QZPRect& rc, CString strCaption)
{
    return CQZRectShape::Create(rc, strCaption);
}

void CHMIRotateRefShape::SetParentWnd(CQZPCanvasCore* pCanvas)
{
    hmidrawn::SetParentWnd(*this, m_nTimerID, pCanvas, m_pCanvas);
}

void CHMIRotateRefShape::OnTimer(UINT nID)
{
    // An id of -1 means no timer; testing for a positive id first keeps that value, cast to UINT,
    // from matching.
    if (m_nTimerID > 0 && nID == UINT(m_nTimerID)) {
        DoAnimate();
        UpdateComp();
        UpdateControl();
        return;
    }
    CQZRectShape::OnTimer(nID);
}

void CHMIRotateRefShape::DoAddCustProp()
{
    CQZRectShape::DoAddCustProp();
    m_custProps.push_back({P_ID_STEP_1537, QZMakeIntValue(1), CString()});
    m_custProps.push_back({P_ID_STEP_1538, QZMakeIntValue(0), CString()});
    m_custProps.push_back({P_ID_ANIMATE_ON, QZMakeBoolValue(FALSE), CString()});
    m_custProps.push_back({P_ID_ROTATE_REVERSE, QZMakeBoolValue(FALSE), CString()});
}

CString CHMIRotateRefShape::GetRefKey() const
{
    CString key;
    GetPropStringValue(key, P_ID_REF_KEY);
    return key;
}

BOOL CHMIRotateRefShape::CanAnimate() const
{
    return hmishape::CanAnimateRect(GetDrawRect());
}

void CHMIRotateRefShape::CheckAnimateTimer()
{
    // A timer still going when the screen is no longer running is stopped here.
    if (!hmidrawn::IsRunMode(*this) && m_nTimerID != -1) {
        hmishape::StopTimer(*this, m_nTimerID);
        UpdateControl();
        return;
    }
    hmishape::CheckTimerSized(*this, m_nTimerID, m_nAnimatePeriod, CanAnimate());
}

void CHMIRotateRefShape::SetCurrentValue(const double& d)
{
    if (!hmidrawn::IsRunMode(*this))
        return;
    const int n = hmidrawn::ValueToInt(d);
    CQZDrawShape::SetCurrentValue(d);
    // Only 1 and 0 switch the turning; any other number leaves it as it was.
    if (n == 1) {
        PutPropBoolValue(P_ID_ANIMATE_ON, TRUE);
        CheckAnimateTimer();
    } else if (n == 0) {
        PutPropBoolValue(P_ID_ANIMATE_ON, FALSE);
        hmishape::StopTimer(*this, m_nTimerID);
    }
    if (LiveRefShape())
        return;
    const CString key = GetRefKey();
    if (key.IsEmpty())
        return;
    // A shape of the indicator's own group comes first, then any shape of the screen.
    CQZDrawShape* main = this;
    // Climbs to the outermost group. For a shape in no group main stays this, and the search
    // within the group is skipped.
    while (main->GetParentComp())
        main = main->GetParentComp();
    if (auto* comp = main != this ? dynamic_cast<CQZCompositeShape*>(main) : nullptr)
        m_pRefShape = comp->FindShapeWithKey1(key);
    if (!m_pRefShape) {
        CString want = key;
        want.Trim();
        // Compares without regard to case and with the wanted key trimmed, so " pump1 " finds
        // PUMP1. The indicator itself is left out, or it could end up turning itself.
        m_pRefShape = QZFindShapeDeep(GetModel()->GetShapes(), [&](CQZDrawShape* s) {
            return s != this && !s->GetKeyId1().IsEmpty() && s->GetKeyId1().CompareNoCase(want) == 0;
        });
    }
    if (m_pRefShape) {
        // Starts from the reference's real angle, so the first step turns it by the right
        // difference: found at 450 and wanted at 300, it is turned by -150.
        m_nRefAngle = m_pRefShape->GetRotateAngle();
        m_pRefShape->SetCurrentValue(d);
    }
}

void CHMIRotateRefShape::SetSecondValue(const double& d)
{
    double v = d;
    const double lo = GetMinValue(), hi = GetMaxValue();
    // The value is clamped before the direction is chosen: with a range of 0 to 12, 15 is stored
    // as 12 and leaves the direction alone.
    if (v < lo)
        v = lo;
    if (v > hi)
        v = hi;
    const int n = hmidrawn::ValueToInt(v);
    m_dSecondValue = n;
    if (n == 1)
        PutPropBoolValue(P_ID_ROTATE_REVERSE, TRUE);
    else if (n == 0)
        PutPropBoolValue(P_ID_ROTATE_REVERSE, FALSE);
    NotifyValueChange(d);
}

// A script or an operator may remove the reference from the screen while the indicator turns
// it: only a shape still on the screen is touched, and a removed one is looked up again by key.
CQZDrawShape* CHMIRotateRefShape::LiveRefShape()
{
    // The pointer is only compared with the shapes on the screen, never followed, so a reference
    // already deleted does no harm here.
    if (m_pRefShape && !(GetModel() && QZFindShapeDeep(GetModel()->GetShapes(),
                                                       [&](CQZDrawShape* s) { return s == m_pRefShape; }))) {
        m_pRefShape = nullptr;
        m_nRefAngle = 0;
    }
    return m_pRefShape;
}

int CHMIRotateRefShape::DoAnimate()
{
    if (!LiveRefShape())
        return FALSE;
    const int steps = hmidrawn::ValueToInt(GetMaxValue());
    // Under one step per turn there is no step to take.
    if (steps < 1)
        return TRUE;
    // Angles are in tenths of a degree and the division drops the remainder: 12 steps give 300
    // each, 7 give 514.
    const int unit = 3600 / steps;
    BOOL reverse = FALSE;
    GetPropBoolValue(reverse, P_ID_ROTATE_REVERSE);
    // The angle is counted from zero, not added to the last one: step 3 of 12 is 900, or -900 in
    // reverse.
    const int angle = (reverse ? -unit : unit) * m_nAnimateIndex;
    if (angle != m_nRefAngle) {
        // Taken before the turn, so that the repaint covers both the place the shape leaves and
        // the one it moves to.
        const QZPRect before = m_pRefShape->GetBoundRect();
        const QZPAnchor& c = m_pRefShape->GetRotateCenter();
        // A rotation centre still at its default value means none was set, and the middle of the
        // shape is used.
        const POINT centre = c.dpt == QZPFloat() ? POINT(m_pRefShape->GetCenter()) : POINT(c.pt);
        m_pRefShape->RotateShapeAbout(angle - m_nRefAngle, centre);
        m_nRefAngle = angle;
        InvalRect(CQZDrawHelper::GetMaxRectExt(before, m_pRefShape->GetBoundRect()));
    }
    // Wraps to 1 and not 0, because the last step, 3600, already is the full turn; going through 0
    // would hold the shape still for one tick.
    if (++m_nAnimateIndex > steps)
        m_nAnimateIndex = 1;
    return TRUE;
}

void CHMIRotateRefShape::OnDrawFlat(CDC* pDC)
{
    OnDraw3d(pDC);
}

void CHMIRotateRefShape::OnDraw3d(CDC* pDC)
{
    BOOL on = TRUE;
    GetPropBoolValue(on, P_ID_ANIMATE_ON);
    // Painting is what starts the timer, so this has to come before the return that ends drawing
    // on a running screen.
    if (on)
        CheckAnimateTimer();
    if (!GetModel() || !GetModel()->IsDesignMode())
        return;
    const QZPRect r = GetDrawRect();
    const QZPPoint m = r.Center();
    pDC->Ellipse(m.x - 10, m.y - 10, m.x + 10, m.y + 10);
    pDC->MoveTo(r.left, r.top);
    pDC->LineTo(r.right, r.bottom);
    pDC->MoveTo(r.right, r.top);
    pDC->LineTo(r.left, r.bottom);
    // A mark of three corners of the 6 x 6 square round each corner of the shape.
    auto mark = [&](LONG x, LONG y, int a, int b, int c) {
        const POINT sq[4] = {{x - 3, y - 3}, {x + 3, y - 3}, {x + 3, y + 3}, {x - 3, y + 3}};
        const POINT tri[3] = {sq[a], sq[b], sq[c]};
        pDC->Polygon(tri, 3);
    };
    // The indexes run clockwise from the top left of the small square: for a corner at 100, 100
    // the points are 97, 97, then 103, 97 and 97, 103.
    mark(r.left, r.top, 0, 1, 3);
    mark(r.right, r.bottom, 2, 3, 1);
    mark(r.right, r.top, 0, 1, 2);
    mark(r.left, r.bottom, 3, 0, 2);
}
