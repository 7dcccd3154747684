// Record layout: QZMatherLineShape.h and BusbarShared.h.
#include "shapes/gauges/QZMatherLineShape.h"

#include "korvane/QZDrawHelper.h"
#include "korvane/QZGlobal.h"
#include "korvane/QZPHandle.h"
#include "korvane/QZPVisualProxy.h"
#include "platform/archive/CArchive.h"
#include "platform/gdiplus/CDC.h"

IMPLEMENT_SERIAL(CQZMatherLineShape, CQZRectShape, 0)

CQZMatherLineShape::CQZMatherLineShape()
{
    SetType(kTypeId);
    SetRotateProtect(TRUE);
    SetPolyObject(TRUE);
    SetHeightProtect(TRUE);
    SetBkColor(0);
    SetShowLabelAtFirst(TRUE);
    SetWithLabelEditing(TRUE);
    SetPointSize(9);
    SetWeight(700);
    SetFontColor(0xC00000);
    SetFaceName("Arial");
}

// The default constructor supplies the type and presets first; the assignment then lays the
// source's content over them.
CQZMatherLineShape::CQZMatherLineShape(const CQZMatherLineShape& src) : CQZMatherLineShape() { *this = src; }

CQZMatherLineShape& CQZMatherLineShape::operator=(const CQZMatherLineShape& src)
{
    CQZRectShape::operator=(src);
    // Apart from the library rectangle's content only the text is assigned; the box sizes derived
    // from it are measured again at each OnDraw3d.
    m_strValueText = src.m_strValueText;
    return *this;
}

CQZDrawShape* CQZMatherLineShape::Copy() { return new CQZMatherLineShape(*this); }

BOOL CQZMatherLineShape::Create(const QZPRect& rcIn, CString strCaption)
{
    hmibus::CreateBar(*this, rcIn, strCaption);
    // An ordered copy, so that left and bottom mean what they say even when the rectangle was
    // given with swapped edges. For 100, 100 to 300, 120 the label goes to 100, 100 and the value
    // box's anchor to 100, 110.
    QZPRect rc(rcIn);
    rc.NormalizeRect();
    const QZPPoint label = rc.LeftCenter();
    SetLabelPoint(QZPPoint(label.x, label.y - 10));
    SetExtAnchorPoint(QZPPoint(rc.left, rc.bottom - 10));
    // Clears the list so that the busbar port gets index 0, where GetBusPort looks for it.
    RemoveAllPorts();
    // The busbar port is a drawn shape's class: it is made through its class record, so that
    // this library needs none of the drawn shapes.
    CreatePortWithClass(CRuntimeClass::FromName("CNewPort"), 0.5, 0.5);
    UpdateComp();
    return TRUE;
}

void CQZMatherLineShape::Serialize(CArchive& ar)
{
    CQZRectShape::Serialize(ar);
    // The busbar part follows the library rectangle's record, in both directions.
    hmibus::SerializeRecord(*this, ar, m_strValueText);
}

void CQZMatherLineShape::DoAddCustProp()
{
    CQZRectShape::DoAddCustProp();
    hmibus::DeclareBusProps(m_custProps, "Bus", 3);
}

// ---------------------------------------------------------------- geometry

QZPRect CQZMatherLineShape::BarOf(const QZPRect& r, int w)
{
    // The width is a half thickness, laid off above and below the middle: 0, 0 to 200, 40 with a
    // width of 3 gives a bar from y 17 to 23 over the full length.
    const LONG cy = hmibus::CenterPoint(r).y;
    return QZPRect(r.left, hmibus::Offset(cy, -w), r.right, hmibus::Offset(cy, w));
}

// The 2 is used when the shape has no width property. The tracking outline passes the same number,
// so that it matches the drawn bar.
QZPRect CQZMatherLineShape::GetBusLineRect() const { return BarOf(GetPointsBoundRect(), hmibus::BusWidth(*this, 2)); }

BOOL CQZMatherLineShape::IntersectsBusLine(const QZPRect& rc) const { return GetBusLineRect().IsIntersection(rc); }

QZPRect CQZMatherLineShape::GetValueBoxRect() const
{
    // The anchor is the box's top-left corner, and the size is the one last measured while
    // drawing.
    const QZPPoint p = GetExtAnchor().pt;
    QZPRect rc(p.x, p.y, p.x + m_sizeValueBox.cx, p.y + m_sizeValueBox.cy);
    rc.NormalizeRect();
    return rc;
}

BOOL CQZMatherLineShape::IsPointInRect(int x, int y, int left, int top, int right, int bottom)
{
    // All four edges count as inside, unlike Win32's PtInRect, which leaves out the right and
    // bottom ones.
    return left <= x && x <= right && top <= y && y <= bottom;
}

BOOL CQZMatherLineShape::IsRectInRect(QZPRect inner, QZPRect outer)
{
    // Only the outer rectangle is put in order; for the inner one, two opposite corners inside are
    // enough. Equal rectangles pass. Both are taken by value, so the caller's stay unchanged.
    outer.NormalizeRect();
    return IsPointInRect(inner.left, inner.top, outer.left, outer.top, outer.right, outer.bottom) &&
           IsPointInRect(inner.right, inner.bottom, outer.left, outer.top, outer.right, outer.bottom);
}

void CQZMatherLineShape::GeometryUpdated(CQZArea* pArea)
{
    // Without points or an area to fill, the bounds stay as they were.
    if (GetPointCount() == 0 || !pArea)
        return;
    QZPRect bound = hmibus::BuildPointsArea(*this, pArea);
    hmibus::AddBox(pArea, bound, GetLabelBoxRect());
    // The value box counts whether it is shown or not.
    hmibus::AddBox(pArea, bound, GetValueBoxRect());
    // Comes last, after both boxes have been handed to AddBox along with the bound.
    CalcExtendBoundRect(bound);
}

// ---------------------------------------------------------------- drawing

void CQZMatherLineShape::OnDraw(CDC* pDC) { hmibus::DrawInOrder(*this, pDC); }

void CQZMatherLineShape::OnDraw3d(CDC* pDC)
{
    // The library's generic drawing of a shape, by name: its 3-D form would come back here.
    CQZDrawShape::OnDrawFlat(pDC);
    const BOOL selected = IsShapeSelected();
    const CRect bar(GetBusLineRect());
    // A selected bar is red, as a COLORREF keeps red in its low byte.
    pDC->FillSolidRect(&bar, selected ? COLORREF(0x0000FF) : GetLineColor());
    // Must run before the boxes are drawn: GetValueBoxRect builds on the size stored here and
    // would otherwise use that of the previous text.
    hmibus::MeasureBoxes(*this, pDC, m_strValueText, m_sizeLabelBox, m_sizeValueBox);
    OnDrawTextAndEdit(pDC, GetLabelBoxRect(), 0);
    if (gfxData.m_bShowBusValue)
        hmibus::DrawValueBox(*this, pDC, GetValueBoxRect(), m_strValueText,
                             selected ? COLORREF(0x0000FF) : GetFontColor(),
                             selected ? COLORREF(0x00FF00) : GetLineColor());
}

void CQZMatherLineShape::OnDrawTextAndEdit(CDC* pDC, const QZPRect& rc, int nMode)
{
    hmibus::DrawLabel(*this, pDC, rc, nMode);
}

// Has to agree with the number of handles GetPlusSpotLocation adds; both follow the same global
// switch, which also governs drawing and tracking of the value box.
int CQZMatherLineShape::GetPlusSpotCount() const { return gfxData.m_bShowBusValue ? 2 : 1; }

void CQZMatherLineShape::GetPlusSpotLocation(CQZPHandleList& list)
{
    list.AddHandle(new CQZPHandle(QZP_HANDLE_ANCHOR, GetAnchor().pt), 0);
    if (gfxData.m_bShowBusValue)
        list.AddHandle(new CQZPHandle(QZP_HANDLE_EXT_ANCHOR, GetExtAnchor().pt), 0);
}

void CQZMatherLineShape::OnDrawTrackCustom(CDC* pDC)
{
    // Everything here is placed from tracking positions, so the outline moves with the drag while
    // the shape itself stays put.
    const QZPRect bar = BarOf(hmibus::TrackPointsBoundRect(*this), hmibus::BusWidth(*this, 2));
    const POINT corners[4] = {bar.TopLeft(), bar.TopRight(), bar.BottomRight(), bar.BottomLeft()};
    YJDraw()->DoDrawTrackCustom(pDC, corners, 4);
    const QZPPoint anchor = GetAnchor().ptTrack;
    // The label box is centred on its anchor and turned about it by the shape's angle, whereas the
    // value box below hangs from its anchor unturned.
    hmibus::DrawBoxOutline(pDC, hmibus::CentredBox(anchor, m_sizeLabelBox), GetRotateAngle(), anchor);
    if (gfxData.m_bShowBusValue) {
        const QZPPoint p = GetExtAnchor().ptTrack;
        hmibus::DrawBoxLines(pDC, QZPRect(p.x, p.y, p.x + m_sizeValueBox.cx, p.y + m_sizeValueBox.cy));
    }
}

// ---------------------------------------------------------------- crossings and the port

BOOL CQZMatherLineShape::GetBarCrossPoint(const QZPLine& line, CPoint& pt)
{
    // Lines are met at the thin bar, not at the shape's whole rectangle. The near and far forms
    // differ from this one only in the number passed, 10 and 36 in place of 0.
    return hmibus::CrossPoint(GetBusLineRect(), 0, line, pt, hmibus::kInwardVertical);
}

BOOL CQZMatherLineShape::GetBarCrossPointNear(const QZPLine& line, CPoint& pt)
{
    return hmibus::CrossPoint(GetBusLineRect(), 10, line, pt, hmibus::kInwardVertical);
}

BOOL CQZMatherLineShape::GetBarCrossPointFar(const QZPLine& line, CPoint& pt)
{
    return hmibus::CrossPoint(GetBusLineRect(), 36, line, pt, hmibus::kInwardVertical);
}

CQZPortShape* CQZMatherLineShape::GetBusPort()
{
    // The one port Create makes is the first.
    return GetPortByIndex(0);
}
