// Record layout: QZVertMatherLineShape.h and shapes/gauges/BusbarShared.h.
#include "shapes/drawn/QZVertMatherLineShape.h"

#include "korvane/QZGlobal.h"
#include "korvane/QZPHandle.h"
#include "korvane/QZPVisualProxy.h"
#include "platform/archive/CArchive.h"
#include "platform/gdiplus/CDC.h"
#include "shapes/drawn/NewPort.h"

IMPLEMENT_SERIAL(CQZVertMatherLineShape, CQZRectShape, 0)

CQZVertMatherLineShape::CQZVertMatherLineShape()
{
    SetType(kTypeId);
    SetRotateProtect(TRUE);
    SetPolyObject(TRUE);
    SetWidthProtect(TRUE);
    SetBkColor(RGB(0, 0, 0));
    SetShowLabelAtFirst(TRUE);
    SetWithLabelEditing(TRUE);
    SetFaceName("Arial");
    SetPointSize(9);
    SetWeight(700);
    SetFontColor(RGB(0, 0, 192));
}

CQZVertMatherLineShape::CQZVertMatherLineShape(const CQZVertMatherLineShape& src) : CQZVertMatherLineShape()
{
    *this = src;
}

// The two box sizes are left out: the target keeps its own until its next draw measures them
// against the new texts.
CQZVertMatherLineShape& CQZVertMatherLineShape::operator=(const CQZVertMatherLineShape& src)
{
    CQZRectShape::operator=(src);
    m_strValueText = src.m_strValueText;
    return *this;
}

CQZDrawShape* CQZVertMatherLineShape::Copy() { return new CQZVertMatherLineShape(*this); }

BOOL CQZVertMatherLineShape::Create(const QZPRect& rcIn, CString strCaption)
{
    hmibus::CreateBar(*this, rcIn, strCaption);
    // The text points need a rectangle with ordered edges. For (100, 50, 120, 250) the label goes
    // to (110, 265), 15 below the bar, and the value box gets its bottom-left corner at (110,
    // 250).
    QZPRect rc(rcIn);
    rc.NormalizeRect();
    const QZPPoint bottom = rc.BottomCenter();
    SetLabelPoint(QZPPoint(bottom.x, bottom.y + 15));
    SetExtAnchorPoint(QZPPoint(rc.right - 10, rc.bottom));
    // Clearing first leaves the bar with exactly one port, in the middle, and its class is what
    // spreads the links along the bar.
    RemoveAllPorts();
    CreatePortWithClass(RUNTIME_CLASS(CNewPort), 0.5, 0.5);
    UpdateComp();
    return TRUE;
}

void CQZVertMatherLineShape::Serialize(CArchive& ar)
{
    // The library part comes first in the record, both when storing and when loading; changing the
    // order would make existing screens unreadable.
    CQZRectShape::Serialize(ar);
    hmibus::SerializeRecord(*this, ar, m_strValueText);
}

void CQZVertMatherLineShape::DoAddCustProp()
{
    CQZRectShape::DoAddCustProp();
    hmibus::DeclareBusProps(m_custProps, "bus", 2);
}

// ---------------------------------------------------------------- geometry

QZPRect CQZVertMatherLineShape::BarOf(const QZPRect& r, int w)
{
    // Only the middle of the rectangle counts across the bar, not its width: 100 to 120 with w = 2
    // gives a bar from 108 to 112.
    const LONG cx = hmibus::CenterPoint(r).x;
    return QZPRect(hmibus::Offset(cx, -w), r.top, hmibus::Offset(cx, w), r.bottom);
}

QZPRect CQZVertMatherLineShape::GetBusLineRect() const
{
    // CNewPort places link ends on this rectangle. Without the width property it is narrower than
    // the bar drawn, so the ends are covered by the bar.
    return BarOf(GetPointsBoundRect(), hmibus::BusWidth(*this, 2));
}

QZPRect CQZVertMatherLineShape::ValueBoxAt(const POINT& p) const
{
    // The box stands on p: with the starting size of 40 by 60, the point (110, 250) gives (110,
    // 190, 150, 250).
    QZPRect rc(p.x, p.y - m_sizeValueBox.cy, p.x + m_sizeValueBox.cx, p.y);
    rc.NormalizeRect();
    return rc;
}

void CQZVertMatherLineShape::GeometryUpdated(CQZArea* pArea)
{
    if (GetPointCount() == 0 || !pArea)
        return;
    // The area starts with the shape's points and then takes in both text boxes, at the sizes last
    // measured. The extended bounds come last because they are calculated from the collected
    // rectangle.
    QZPRect bound = hmibus::BuildPointsArea(*this, pArea);
    hmibus::AddBox(pArea, bound, GetCaptionBoxRect());
    hmibus::AddBox(pArea, bound, GetValueBoxRect());
    CalcExtendBoundRect(bound);
}

// ---------------------------------------------------------------- drawing

void CQZVertMatherLineShape::OnDraw(CDC* pDC) { hmibus::DrawInOrder(*this, pDC); }

void CQZVertMatherLineShape::OnDraw3d(CDC* pDC)
{
    // The call names the base class on purpose: this class's own OnDrawFlat leads back here and
    // would recurse without end.
    CQZDrawShape::OnDrawFlat(pDC);
    const BOOL selected = IsShapeSelected();
    // The bar drawn is 3 each side of the middle without the property, the port's bus 2.
    const CRect bar(BarOf(GetPointsBoundRect(), hmibus::BusWidth(*this, 3)));
    pDC->FillSolidRect(&bar, selected ? RGB(255, 0, 0) : GetLineColor());
    // Measuring must come before the texts are drawn, since both box rectangles are made from
    // these sizes.
    hmibus::MeasureBoxes(*this, pDC, m_strValueText, m_sizeCaption, m_sizeValueBox);
    OnDrawTextAndEdit(pDC, GetCaptionBoxRect(), 0);
    if (gfxData.m_bShowBusValue)
        hmibus::DrawValueBox(*this, pDC, GetValueBoxRect(), m_strValueText, selected ? RGB(255, 0, 0) : GetFontColor(),
                             selected ? RGB(0, 255, 0) : GetLineColor());
}

void CQZVertMatherLineShape::OnDrawTextAndEdit(CDC* pDC, const QZPRect& rc, int nMode)
{
    hmibus::DrawLabel(*this, pDC, rc, nMode);
}

// The count must match the handles that GetPlusSpotLocation adds: the label's, and the value box's
// only while it is shown.
int CQZVertMatherLineShape::GetPlusSpotCount() const { return gfxData.m_bShowBusValue ? 2 : 1; }

void CQZVertMatherLineShape::GetPlusSpotLocation(CQZPHandleList& list)
{
    list.AddHandle(new CQZPHandle(QZP_HANDLE_ANCHOR, GetLabelPoint()), 0);
    if (gfxData.m_bShowBusValue)
        list.AddHandle(new CQZPHandle(QZP_HANDLE_EXT_ANCHOR, GetExtAnchor().pt), 0);
}

void CQZVertMatherLineShape::OnDrawTrackCustom(CDC* pDC)
{
    // The bar, label and value box are all taken from track positions, while the box sizes are
    // those of the last draw.
    const QZPRect bar = BarOf(hmibus::TrackPointsBoundRect(*this), hmibus::BusWidth(*this, 3));
    const POINT corners[4] = {bar.TopLeft(), bar.TopRight(), bar.BottomRight(), bar.BottomLeft()};
    YJDraw()->DoDrawTrackCustom(pDC, corners, 4);
    const QZPPoint label = GetAnchor().ptTrack;
    hmibus::DrawBoxOutline(pDC, hmibus::CentredBox(label, m_sizeCaption), 0, label);
    if (gfxData.m_bShowBusValue)
        hmibus::DrawBoxLines(pDC, ValueBoxAt(GetExtAnchor().ptTrack));
}

// ---------------------------------------------------------------- crossings

BOOL CQZVertMatherLineShape::GetLineCrossPoint(const QZPLine& line, CPoint& pt)
{
    return hmibus::CrossPoint(GetPointsBoundRect(), 0, line, pt, hmibus::kInwardHorizontal);
}

BOOL CQZVertMatherLineShape::GetLineCrossPointNear(const QZPLine& line, CPoint& pt)
{
    return hmibus::CrossPoint(GetPointsBoundRect(), 10, line, pt, hmibus::kInwardHorizontal);
}

BOOL CQZVertMatherLineShape::GetLineCrossPointFar(const QZPLine& line, CPoint& pt)
{
    // For corners from 100 to 120 the sides tested lie at 64 and 156, and a crossing on the left
    // one is reported at 75.
    return hmibus::CrossPoint(GetPointsBoundRect(), 36, line, pt, hmibus::kInwardHorizontal);
}
