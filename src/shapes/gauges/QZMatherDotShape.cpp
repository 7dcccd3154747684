// Record layout: QZMatherDotShape.h.
#include "shapes/gauges/QZMatherDotShape.h"

#include "korvane/QZPVisualProxy.h"
#include "platform/archive/CArchive.h"
#include "platform/gdiplus/CDC.h"
#include "platform/gdiplus/GdiObjects.h"

IMPLEMENT_SERIAL(CQZMatherDotShape, CQZMatherLineShape, 0)

CQZMatherDotShape::CQZMatherDotShape()
{
    // The bar's constructor has already run; its settings hold unless they are set again here, as
    // the type is.
    SetType(kTypeId);
    SetWidthProtect(TRUE);
    SetFaceName("Arial");
    SetPointSize(9);
    SetWeight(700);
    SetFontColor(0xC00000);
}

CQZMatherDotShape::CQZMatherDotShape(const CQZMatherDotShape& src) : CQZMatherDotShape() { *this = src; }

CQZDrawShape* CQZMatherDotShape::Copy() { return new CQZMatherDotShape(*this); }

BOOL CQZMatherDotShape::Create(const QZPRect& rcIn, CString strCaption)
{
    // CreateBar gets the rectangle as it came, while the label and anchor are worked out from an
    // ordered copy. For 100, 100 to 140, 140 the label goes to 75, 120 and the outer anchor to
    // 100, 130.
    hmibus::CreateBar(*this, rcIn, strCaption);
    QZPRect rc(rcIn);
    rc.NormalizeRect();
    const QZPPoint label = rc.LeftCenter();
    SetLabelPoint(QZPPoint(label.x - 25, label.y));
    SetExtAnchorPoint(QZPPoint(rc.left, rc.bottom - 10));
    CreateDefaultPort(0.5, 0.5);
    UpdateComp();
    return TRUE;
}

void CQZMatherDotShape::Serialize(CArchive& ar)
{
    // Goes past the bar's Serialize on purpose: that one runs the busbar record code, which does
    // not fit the dot's shorter record.
    CQZRectShape::Serialize(ar);
    if (ar.IsStoring())
        ar << m_strValueText;
    else
        ar >> m_strValueText;
}

void CQZMatherDotShape::DoAddCustProp()
{
    // The bar's version is passed over, as it would declare the bus properties a second time.
    CQZRectShape::DoAddCustProp();
    hmibus::DeclareBusProps(m_custProps, "Dot bus", 4);
}

void CQZMatherDotShape::GeometryUpdated(CQZArea* pArea)
{
    if (GetPointCount() == 0 || !pArea)
        return;
    // Unlike the bar, no label or value box is added to the area.
    CalcExtendBoundRect(hmibus::BuildPointsArea(*this, pArea));
}

// The width property serves as a radius: 6 about a centre of 50, 50 gives 44, 44 to 56, 56.
QZPRect CQZMatherDotShape::GetDotRect(const QZPRect& rcShape, int nPreset) const
{
    const QZPPoint c = hmibus::CenterPoint(rcShape);
    const int r = hmibus::BusWidth(*this, nPreset);
    return QZPRect(hmibus::Offset(c.x, -r), hmibus::Offset(c.y, -r), hmibus::Offset(c.x, r), hmibus::Offset(c.y, r));
}

void CQZMatherDotShape::OnDraw3d(CDC* pDC)
{
    CQZDrawShape::OnDrawFlat(pDC);
    const QZPRect dot = GetDotRect(GetPointsBoundRect(), 6);
    const COLORREF cr = IsShapeSelected() ? COLORREF(0x00FF00) : GetLineColor();
    CBrush brush(cr);
    CBrush* pOld = pDC->SelectObject(&brush);
    YJDraw()->FillEllipse(pDC, dot, cr, cr, QZP_FILL_SOLID, &brush);
    // Deselected before the local brush is destroyed.
    pDC->SelectObject(pOld);
}

void CQZMatherDotShape::OnDrawTrackCustom(CDC* pDC)
{
    // Built from the tracking points, so the outline follows the drag.
    const QZPRect sq = GetDotRect(hmibus::TrackPointsBoundRect(*this), 8);
    const POINT corners[4] = {sq.TopLeft(), sq.TopRight(), sq.BottomRight(), sq.BottomLeft()};
    YJDraw()->DoDrawTrackCustom(pDC, corners, 4);
}

void CQZMatherDotShape::GetPlusSpotLocation(CQZPHandleList&) {}

BOOL CQZMatherDotShape::GetBarCrossPoint(const QZPLine& line, CPoint& pt)
{
    // The three crossing queries differ only in the number they hand on, and all use the full
    // points rectangle.
    return hmibus::CrossPoint(GetPointsBoundRect(), 0, line, pt, hmibus::kInwardAll);
}

BOOL CQZMatherDotShape::GetBarCrossPointNear(const QZPLine& line, CPoint& pt)
{
    return hmibus::CrossPoint(GetPointsBoundRect(), 10, line, pt, hmibus::kInwardAll);
}

BOOL CQZMatherDotShape::GetBarCrossPointFar(const QZPLine& line, CPoint& pt)
{
    return hmibus::CrossPoint(GetPointsBoundRect(), 36, line, pt, hmibus::kInwardAll);
}

CQZPortShape* CQZMatherDotShape::GetBusPort() { return GetPortByIndex(0); }
