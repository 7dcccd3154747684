// Record layout: QZPGaugeTankShape.h.
#include "shapes/gauges/QZPGaugeTankShape.h"

#include "korvane/QZDrawHelper.h"
#include "korvane/QZPVisualProxy.h"
#include "korvane/QZShapeKinds.h"
#include "platform/archive/CArchive.h"
#include "platform/gdiplus/CDC.h"
#include "shapes/gauges/ShapeTimer.h"

#include <algorithm>
#include <cmath>

IMPLEMENT_SERIAL(CQZPGaugeTankShape, CQZRectShape, 0)
REGISTER_SHAPE_KIND(CQZPGaugeTankShape, CQZPGaugeTankShape::kTypeId, 80, 160)

namespace {
// The settings the tank passes to its scale: property, scale setting, largest value.
struct Setting {
    int nID;
    int nScaleSetting;
    int nMax;
};
// CreateMeterScale applies every row to a new scale; ApplySetting looks up the one row of a
// changed property. A setting needs its row here to reach the scale at all.
constexpr Setting kSettings[] = {
    {P_ID_TANK_SCALE_SETTING3, 3, 4}, {P_ID_TANK_SCALE_SETTING4, 4, 4}, {P_ID_TANK_SCALE_SETTING5, 5, 4},
    {P_ID_TANK_SCALE_SETTING1, 1, 3}, {P_ID_TANK_SCALE_SETTING2, 2, 6},
};
} // namespace

CQZPGaugeTankShape::CQZPGaugeTankShape()
{
    SetType(kTypeId);
    SetPolyObject(FALSE);
    SetRotateProtect(TRUE);
    SetBrushType(44);
    SetBkColor(RGB(241, 238, 244));
    SetPatternColor(RGB(248, 181, 126));
    SetShowLabelAtFirst(TRUE);
    m_dCurrentValue = 0.0;
}

CQZPGaugeTankShape::CQZPGaugeTankShape(const CQZPGaugeTankShape& src) : CQZRectShape()
{
    SetPolyObject(FALSE);
    SetRotateProtect(TRUE);
    m_dCurrentValue = 0.0;
    // The source's timer id is not taken over: it stands for the source's own registration, and
    // stopping it from here would be wrong.
    m_nTimerId = -1;
    *this = src;
}

CQZPGaugeTankShape::~CQZPGaugeTankShape() { hmishape::StopTimer(*this, m_nTimerId); }

CQZPGaugeTankShape& CQZPGaugeTankShape::operator=(const CQZPGaugeTankShape& src)
{
    if (this == &src)
        return *this;
    CQZRectShape::operator=(src);
    m_pScale.reset(src.m_pScale ? src.m_pScale->Copy() : nullptr);
    // The copied scale must ask this tank, not the source, for its start point, end point and
    // rectangle.
    if (m_pScale)
        m_pScale->SetMeterShape(this);
    m_pIndicator.reset(src.m_pIndicator ? static_cast<CQZPIndicatorBar*>(src.m_pIndicator->Copy()) : nullptr);
    // A new revision changes FaceKey, so the face cached before the assignment is not reused.
    ++m_nFaceRevision;
    return *this;
}

CQZDrawShape* CQZPGaugeTankShape::Copy() { return new CQZPGaugeTankShape(*this); }

BOOL CQZPGaugeTankShape::Create(const QZPRect& rc, CString strCaption)
{
    CQZRectShape::Create(rc, strCaption);
    // Done after the base's Create so that ports made there are removed too.
    RemoveAllPorts();
    return TRUE;
}

void CQZPGaugeTankShape::DoAddCustProp()
{
    CQZRectShape::DoAddCustProp();
    // Animation has to be off explicitly: DrawHook takes a missing property as on.
    m_custProps.push_back({P_ID_ANIMATE_ON, QZMakeBoolValue(FALSE), CString()});
    m_custProps.push_back({P_ID_TANK_SCALE_COLOR1, QZMakeColorValue(0), CString()});
    m_custProps.push_back({P_ID_TANK_SCALE_COLOR2, QZMakeColorValue(0), CString()});
    m_custProps.push_back({P_ID_TANK_SCALE_SETTING1, QZMakeIntValue(1), CString()});
    m_custProps.push_back({P_ID_TANK_SCALE_SETTING3, QZMakeIntValue(2), CString()});
    m_custProps.push_back({P_ID_TANK_SCALE_SETTING2, QZMakeIntValue(2), CString()});
    m_custProps.push_back({P_ID_TANK_SCALE_SETTING4, QZMakeIntValue(2), CString()});
    m_custProps.push_back({P_ID_TANK_SCALE_SETTING5, QZMakeIntValue(4), CString()});
}

// ---------------------------------------------------------------- parts

int CQZPGaugeTankShape::ReadSetting(int nID, int nMax) const
{
    int n = 1;
    if (!GetPropIntValue(n, nID))
        return 1;
    // A value out of range is not clamped to the nearer end: with nMax 6, 7 gives 1, not 6, while
    // 0 and 6 are kept.
    return (n < 0 || n > nMax) ? 1 : n;
}

void CQZPGaugeTankShape::ApplySetting(int nID)
{
    for (const Setting& s : kSettings)
        if (s.nID == nID)
            GetMeterScale()->SetSetting(s.nScaleSetting, ReadSetting(s.nID, s.nMax));
}

CQZPMeterScale* CQZPGaugeTankShape::CreateMeterScale()
{
    const int min = CQZDrawHelper::TruncValue(GetMinValue());
    const int max = CQZDrawHelper::TruncValue(GetMaxValue());
    COLORREF cr1 = 0, cr2 = 0;
    GetPropColorValue(cr1, P_ID_TANK_SCALE_COLOR1);
    GetPropColorValue(cr2, P_ID_TANK_SCALE_COLOR2);
    auto* scale = new CQZPMeterScale;
    scale->SetMinimum(min);
    scale->SetMaximum(max);
    scale->m_crColor1 = cr1;
    scale->m_crColor2 = cr2;
    for (const Setting& s : kSettings)
        scale->SetSetting(s.nScaleSetting, ReadSetting(s.nID, s.nMax));
    return scale;
}

CQZPIndicatorBar* CQZPGaugeTankShape::CreateMeterIndicator()
{
    auto* bar = new CQZPIndicatorBar;
    // One band over 0 ... 100 whatever the range, as the tank has always drawn.
    bar->AddPhase({0.0, 100.0, RGB(255, 0, 0)});
    bar->m_dWidth = 10.0;
    bar->SetQuantizeUnit(20.0);
    // A bar made late, or made again, starts at the value the tank already holds.
    bar->SetValue(m_dCurrentValue);
    return bar;
}

CQZPMeterScale* CQZPGaugeTankShape::GetMeterScale()
{
    if (!m_pScale)
        m_pScale.reset(CreateMeterScale());
    // CreateMeterScale does not link the scale it returns, so callers should reach the scale
    // through this getter.
    m_pScale->SetMeterShape(this);
    return m_pScale.get();
}

CQZPIndicatorBar* CQZPGaugeTankShape::GetMeterIndicator()
{
    if (!m_pIndicator)
        m_pIndicator.reset(CreateMeterIndicator());
    return m_pIndicator.get();
}

void CQZPGaugeTankShape::OnPropertyChange(int nID)
{
    CQZRectShape::OnPropertyChange(nID);
    // Raised for every property, also those the switch ignores, so any property change redraws the
    // cached face.
    ++m_nFaceRevision;
    switch (nID) {
    case P_ID_MIN_VALUE: GetMeterScale()->SetMinimum(CQZDrawHelper::TruncValue(GetMinValue())); break;
    case P_ID_MAX_VALUE: GetMeterScale()->SetMaximum(CQZDrawHelper::TruncValue(GetMaxValue())); break;
    case P_ID_TANK_SCALE_COLOR1:
    case P_ID_TANK_SCALE_COLOR2: {
        // This colour stays if the property cannot be read.
        COLORREF cr = RGB(245, 157, 86);
        GetPropColorValue(cr, nID);
        (nID == P_ID_TANK_SCALE_COLOR1 ? GetMeterScale()->m_crColor1 : GetMeterScale()->m_crColor2) = cr;
        break;
    }
    case P_ID_TANK_SCALE_SETTING1:
    case P_ID_TANK_SCALE_SETTING2:
    case P_ID_TANK_SCALE_SETTING3:
    case P_ID_TANK_SCALE_SETTING4:
    case P_ID_TANK_SCALE_SETTING5: ApplySetting(nID); break;
    // Other properties do not touch the scale, so they skip UpdateComp.
    default: return;
    }
    UpdateComp();
}

// ---------------------------------------------------------------- value

void CQZPGaugeTankShape::SetCurrentValue(const double& d)
{
    const double max = GetMeterScale()->GetMaximum();
    // With a maximum of 100, 130 is kept as 100 while the bar and the notification get 130. When
    // 130 comes again, the bar holds 130 and the tank 100, so the test below returns early; a
    // repeated 80 is kept as 80 and goes through.
    const double kept = max < d ? max : d;
    // Above the maximum the variable never equals what the tank keeps, so the binding pass
    // hands the same value over at every poll: taking it again would notify (and so write the
    // value back and run the screen's triggers) each time.
    if (m_pIndicator && m_pIndicator->GetValue() == d && m_dCurrentValue == kept && kept != d)
        return;
    // Stored before the notification, so that whoever is notified already finds the new value.
    m_dCurrentValue = kept;
    GetMeterIndicator()->SetValue(d);
    NotifyValueChange(d);
}

// ---------------------------------------------------------------- geometry

CPoint CQZPGaugeTankShape::GetMeterStartPoint(CObject*)
{
    // The scale runs up the middle, a tenth of the height short of each end: for a rectangle 80
    // wide and 160 high with its top left at 0, 0 it goes from (40, 144) to (40, 16).
    const QZPRect& r = GetDrawRect();
    return CPoint(CQZDrawHelper::RoundValue((r.left + r.right) / 2.0), r.bottom - r.Height() / 10);
}

CPoint CQZPGaugeTankShape::GetMeterEndPoint(CObject*)
{
    const QZPRect& r = GetDrawRect();
    return CPoint(CQZDrawHelper::RoundValue((r.left + r.right) / 2.0), r.top + r.Height() / 10);
}

CRect CQZPGaugeTankShape::GetMeterRect(CObject*)
{
    QZPRect r = GetDrawRect();
    r.DeflateRect(20, 20);
    return CRect(r);
}

void CQZPGaugeTankShape::GeometryUpdated(CQZArea* pArea)
{
    CQZRectShape::GeometryUpdated(pArea);
    ++m_nFaceRevision;
    QZPRect r;
    GetMeterScale()->GeometryUpdated(r);
    // The lid rises a quarter of the width above the rectangle and the bottom curves as far
    // below it: the bounds hold both, so that they are repainted with the tank.
    QZPRect body = GetDrawRect();
    // A width of 80 gives 20, so a body 160 high gets bounds 200 high. OnDraw3d uses the same
    // quarter for its ellipses; the two must stay equal.
    const LONG q = body.Width() / 4;
    body.InflateRect(0, q);
    // The scale may reach outside the body, so its rectangle r is joined in.
    CalcExtendBoundRect(CQZDrawHelper::GetMaxRectExt(body, r));
}

QZPRect CQZPGaugeTankShape::CalcLabelPosition(CDC*, int& nAlign)
{
    nAlign = 1;
    QZPRect rc = GetSnapRect();
    // A rectangle with swapped sides is put in order before it is used for the label.
    rc.NormalizeRect();
    return rc;
}

// ---------------------------------------------------------------- animation

void CQZPGaugeTankShape::SetParentWnd(CQZPCanvasCore* pCanvas)
{
    hmishape::SetParentWnd(*this, m_nTimerId, pCanvas, m_pCanvas);
}

BOOL CQZPGaugeTankShape::CanAnimate() const { return hmishape::CanAnimateRect(GetDrawRect()); }

void CQZPGaugeTankShape::CheckAnimateTimer()
{
    hmishape::CheckTimerSized(*this, m_nTimerId, kTimerPeriod, CanAnimate());
}

void CQZPGaugeTankShape::OnTimer(UINT nID)
{
    if (m_nTimerId > 0 && nID == UINT(m_nTimerId)) {
        double n = GetMeterIndicator()->GetValue() + 25.0;
        // The maximum itself is shown: with 100 the level goes 0, 25, 50, 75, 100 and then back to
        // 0. The step is 25 whatever the range.
        if (GetMeterScale()->GetMaximum() < n)
            n = 0.0;
        GetMeterIndicator()->SetValue(n);
        SetSimpleValue(n);
        UpdateControl();
        return;
    }
    CQZRectShape::OnTimer(nID);
}

int CQZPGaugeTankShape::DoAnimate()
{
    double n = GetMeterIndicator()->GetValue() + 5.0;
    // Here reaching the maximum already wraps: with 100, 95 is followed by 0. Unlike OnTimer, this
    // does not call UpdateControl.
    if (GetMeterScale()->GetMaximum() <= n)
        n = 0.0;
    GetMeterIndicator()->SetValue(n);
    SetSimpleValue(n);
    return TRUE;
}

// ---------------------------------------------------------------- drawing

std::uint64_t CQZPGaugeTankShape::FaceKey()
{
    // The key must cover everything the face is drawn from, directly or through the revision;
    // anything left out would leave an old face on screen. The level is absent on purpose, so that
    // a new value does not redraw the face.
    const QZPRect& r = GetDrawRect();
    CLayerKey k;
    k << m_nFaceRevision << RECT{r.left, r.top, r.right, r.bottom} << std::uint64_t(GetBkColor())
      << std::uint64_t(GetPatternColor()) << std::uint64_t(GetBrushType()) << std::uint64_t(GetFontColor());
    GetMeterScale()->AddToKey(k);
    return k.Value();
}

void CQZPGaugeTankShape::OnDraw3d(CDC* pDC)
{
    // The library's rectangle paints nothing under the cylinder; called by name so that the
    // library's dispatch does not come back here.
    CQZDrawShape::OnDrawFlat(pDC);
    // Painting is what starts the animation timer, or stops it once the tank is too small.
    hmishape::DrawHook(*this, m_nTimerId, kTimerPeriod, CanAnimate());
    const QZPRect& r = GetDrawRect();
    const int w = r.Width(), q = w / 4;
    const double cx = (r.left + r.right) / 2.0, rx = w / 2.0;

    // The body: down the left side, along the lower half of the bottom ellipse, up the right
    // side and back along the front half of the lid.
    QZPSimplePolygon body;
    constexpr int kSteps = 24;
    body.AddPoint(r.left, r.top);
    body.AddPoint(r.left, r.bottom);
    for (int i = 1; i < kSteps; ++i) {
        // The angle falls from pi to 0, so the points run left to right; y grows downwards, so
        // adding the sine bulges below the rectangle. At i = 12 the point is (cx, bottom + q). The
        // end points are the corners added outside the loop.
        const double a = M_PI - M_PI * i / kSteps;
        body.AddPoint(LONG(std::lround(cx + rx * std::cos(a))), LONG(std::lround(r.bottom + q * std::sin(a))));
    }
    body.AddPoint(r.right, r.bottom);
    body.AddPoint(r.right, r.top);
    for (int i = 1; i < kSteps; ++i) {
        // The angle now rises from 0 to pi, so the points run right to left and close the outline
        // at the top left corner.
        const double a = M_PI * i / kSteps;
        body.AddPoint(LONG(std::lround(cx + rx * std::cos(a))), LONG(std::lround(r.top + q * std::sin(a))));
    }

    CQZPMeterScale* scale = GetMeterScale();
    QZPRect rcScale;
    // Lays the scale out before FaceKey reads it and before it draws; the rectangle it returns is
    // not needed here.
    scale->GeometryUpdated(rcScale);
    const COLORREF oldText = pDC->GetTextColor();
    const QZPRect bounds(r.left - 2, r.top - q - 2, r.right + 2, r.bottom + q + 2);
    // The cached area has to hold the lid, the bottom curve and the scale, with a margin of 2
    // around the cylinder.
    const QZPRect all = GetBoundRect().Union(bounds);
    m_face.Draw(pDC, RECT{all.left, all.top, all.right, all.bottom}, FaceKey(), [&](CDC* dc) {
        QZPPolygon flat;
        QZPCreatePolygon(dc, body, flat, 0);
        YJDraw()->FillPoly(dc, flat.GetPoints(), flat.GetPointCount(), GetBkColor(), GetPatternColor(),
                           GetBrushType(), nullptr);
        // The whole lid is painted after the body, so it covers the body's upper edge.
        YJDraw()->FillEllipse(dc, QZPRect(r.left, r.top - q, r.right, r.top + q), GetBkColor(), GetPatternColor(),
                              GetBrushType(), nullptr);
        dc->SetTextColor(GetFontColor());
        scale->Draw(dc);
    });
    // A negative value (or a missing one) shows no level.
    if (m_dCurrentValue >= 0)
        GetMeterIndicator()->Draw(pDC, scale);
    pDC->SetTextColor(oldText);
}

// ---------------------------------------------------------------- screen file

void CQZPGaugeTankShape::Serialize(CArchive& ar)
{
    CQZRectShape::Serialize(ar);
    if (ar.IsStoring()) {
        // The getters make parts that do not exist yet, so a tank that was never drawn still
        // writes a complete record.
        GetMeterScale()->Serialize(ar);
        GetMeterIndicator()->Serialize(ar);
        ar << m_dCurrentValue;
        return;
    }
    // The parts take the properties just read, then their stored state.
    ++m_nFaceRevision;
    // The old part is dropped first; otherwise the getter would return it with settings from
    // before the load.
    m_pScale.reset();
    GetMeterScale()->Serialize(ar);
    m_pIndicator.reset();
    GetMeterIndicator()->Serialize(ar);
    // Read last, in the order of writing; it replaces the value the new bar was made with.
    ar >> m_dCurrentValue;
}
