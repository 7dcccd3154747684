// Record layout: BusbarShared.h.
#include "shapes/gauges/BusbarShared.h"

#include "korvane/QZDrawHelper.h"
#include "korvane/QZGlobal.h"
#include "korvane/QZPCanvasCore.h"
#include "korvane/QZPVisualProxy.h"
#include "platform/archive/CArchive.h"
#include "platform/gdiplus/CDC.h"

#include <algorithm>
#include <climits>

namespace hmibus {

int BusWidth(const CQZDrawShape& shape, int nPreset)
{
    // The preset passes through the same clamp as a stored width, so a preset of 1500 comes back
    // as 1000 and -5 as 0.
    int w = nPreset;
    shape.GetPropIntValue(w, P_ID_BUS_WIDTH);
    return std::clamp(w, 0, kMaxBusWidth);
}

namespace {
QZPRect BoundOf(const POINT* pts, int n) { return n > 0 ? CQZDrawHelper::GetBoundRect(pts, n) : QZPRect(); }
} // namespace

QZPRect PointsBoundRect(const CQZDrawShape& shape)
{
    POINT pts[4];
    // The cap of four keeps the loop inside pts; further points of the shape have no say in the
    // result. A shape with no points yields its draw rectangle instead of an empty one.
    const int n = std::min(4, shape.GetPointCount());
    for (int i = 0; i < n; ++i)
        pts[i] = shape.GetPointAt(i);
    return n > 0 ? BoundOf(pts, n) : shape.GetDrawRect();
}

QZPRect TrackPointsBoundRect(const CQZDrawShape& shape)
{
    POINT pts[4];
    const int n = std::min(4, shape.GetPointCount());
    for (int i = 0; i < n; ++i)
        pts[i] = shape.TrackGetPointAt(i);
    return n > 0 ? BoundOf(pts, n) : shape.GetDrawRect();
}

QZPPoint CenterPoint(const QZPRect& rc)
{
    // The sums are formed in 64 bits because two large coordinates can exceed a 32-bit LONG:
    // 2000000000 + 2100000000 is 4100000000, yet its half, 2050000000, fits again.
    return {LONG(((long long)rc.left + rc.right) / 2), LONG(((long long)rc.top + rc.bottom) / 2)};
}

// Since d is 64 bits wide the sum is too, so it can pass the int range before the clamp pulls it
// back: INT_MAX moved by 5 stays INT_MAX instead of wrapping to a negative coordinate.
LONG Offset(LONG v, long long d) { return LONG(std::clamp<long long>(v + d, INT_MIN, INT_MAX)); }

BOOL IsShapeSelected(const CQZDrawShape& shape)
{
    const CQZPCanvasCore* canvas = shape.GetParentWnd();
    if (!canvas)
        return FALSE;
    const CQZCompList& sel = canvas->GetSelectShapes();
    // The search compares addresses, so a copy of a selected shape with equal contents does not
    // count as selected.
    return std::find(sel.begin(), sel.end(), &shape) != sel.end();
}

QZPRect CentredBox(const POINT& pt, const CSize& size)
{
    // Halving drops the remainder, so an odd size leans right and down: width 5 about x = 10 runs
    // from 8 to 13. A negative size gives swapped edges, which NormalizeRect puts back in order.
    const LONG left = pt.x - size.cx / 2, top = pt.y - size.cy / 2;
    QZPRect rc(left, top, left + size.cx, top + size.cy);
    rc.NormalizeRect();
    return rc;
}

CSize MeasureText(CQZDrawShape& shape, CDC* pDC, const CString& strText)
{
    QZPRect m = PointsBoundRect(shape);
    // The margin is computed in 64 bits, then limited to 0 ... 16777216. A unit of 1 widens by
    // 20000, a unit of 839 already meets the cap, and a negative unit widens by nothing. Only the
    // local rectangle grows, not the shape.
    const long long grow = 20000LL * gfxData.m_nTextMeasureUnit;
    const LONG g = LONG(std::clamp<long long>(grow, 0, 1 << 24));
    m.InflateRect(g, g);
    int lines = 0;
    return shape.GetTextSize(pDC, m, strText, lines);
}

void AddBox(CQZArea* pArea, QZPRect& rcBound, const QZPRect& box)
{
    rcBound = CQZDrawHelper::GetMaxRectExt(rcBound, box);
    // The corners go round the box in order; listing them row by row would make the closed outline
    // cross itself.
    const POINT corners[4] = {box.TopLeft(), box.TopRight(), box.BottomRight(), box.BottomLeft()};
    CQZArea boxArea;
    boxArea.BuildArea(corners, 4, CQZArea::QZ_AREA_CLOSED);
    pArea->CombineArea(boxArea);
}

QZPRect BuildPointsArea(CQZDrawShape& shape, CQZArea* pArea)
{
    // The bounds are read from the area, so it has to be built first.
    pArea->BuildArea(shape.GetPoints(), shape.GetPointCount(), CQZArea::QZ_AREA_CLOSED);
    return pArea->GetBoundingRect();
}

void CreateBar(CQZDrawPortsShape& shape, const QZPRect& rcIn, const CString& strCaption)
{
    QZPRect rc(rcIn);
    rc.NormalizeRect();
    shape.SetCornerPoints(rc);
    shape.SetObjectCaption(strCaption);
    // The qualified call runs the library's version even if the shape's class overrides Create, so
    // an override that uses this helper is not entered again.
    shape.CQZDrawPortsShape::Create(rc, strCaption);
}

void MeasureBoxes(CQZDrawShape& shape, CDC* pDC, const CString& strValueText, CSize& sizeCaption, CSize& sizeValue)
{
    // The old sizes are kept because the parameters are overwritten below, and the comparison at
    // the end decides whether the hit area is rebuilt. An unchanged text therefore costs no
    // rebuild.
    const CSize oldCaption = sizeCaption, oldValue = sizeValue;
    const CSize caption = MeasureText(shape, pDC, shape.GetObjectCaption());
    sizeCaption = CSize(caption.cx + 4, caption.cy + 4);
    // While value boxes are off, sizeValue keeps its last measure, and only the caption can
    // trigger the update. While they are on, a text of 60 by 12 gives a box of 70 by 16.
    if (gfxData.m_bShowBusValue) {
        const CSize value = MeasureText(shape, pDC, strValueText);
        sizeValue = CSize(value.cx + 10, value.cy + 4);
    }
    // The boxes belong to the hit area and the bounds: keep them at the size drawn.
    if (sizeCaption != oldCaption || sizeValue != oldValue)
        shape.UpdateHitArea();
}

void DrawInOrder(CQZDrawShape& shape, CDC* pDC)
{
    if (!shape.IsVisible())
        return;
    // Updates come before the shadow and the body so that both are drawn from the same state; the
    // shadow goes first so that the body covers it.
    shape.ApplyPendingUpdates();
    if (shape.GetShadow() && gfxData.m_bWithShadow)
        shape.OnDrawShadow(pDC);
    shape.PrepareDC(pDC);
    if (shape.IsFlat())
        shape.OnDrawFlat(pDC);
    else
        shape.OnDraw3d(pDC);
    shape.ClearDC(pDC);
}

void DrawLabel(CQZDrawShape& shape, CDC* pDC, const QZPRect& rc, int nMode)
{
    if (!shape.GetWithLabelShow() || !shape.GetShowLabelAtFirst() || !gfxData.m_bWithLabel)
        return;
    // Under this switch a shape that draws a line of some width shows no label; a null pen or a
    // width of 0 lets the label through.
    if (gfxData.m_bLabelOnlyWithoutPen && !shape.IsNullPen() && shape.GetLineWidth() > 0)
        return;
    const BOOL selected = IsShapeSelected(shape);
    BOOL disabled = FALSE;
    shape.GetPropBoolValue(disabled, P_ID_DISABLED);
    const CString label = shape.GenEditingLabel();
    const UINT format = shape.GetDrawFormatType();
    // Editing ends the method even when the edit box is not allowed to show, so the static label
    // never appears beneath the editor.
    if (shape.IsEditingLabel()) {
        if (shape.GetWithLabelEditing())
            shape.DrawEditBox(pDC, rc, label, nMode);
        return;
    }
    if (!shape.IsFlat() && shape.GetShadow()) {
        QZPRect shadow(rc);
        shadow.NormalizeRect();
        // The library's shadows fall 3 units right and down.
        shadow.OffsetRect(3, 3);
        shape.DoDrawText(pDC, label, shadow, format, gfxData.m_crShadow, 0, TRUE);
    }
    COLORREF cr = shape.GetFontColor();
    // The order of the two tests sets the priority: a shape both disabled and selected ends up
    // with the selection colour.
    if (disabled)
        cr = gfxData.m_crDisabledText;
    if (selected)
        cr = 0x0000FF;
    shape.DoDrawText(pDC, label, rc, format, cr, nMode, TRUE);
}

void DrawValueBox(CQZDrawShape& shape, CDC* pDC, const QZPRect& box, const CString& strText, COLORREF crText,
                  COLORREF crFrame)
{
    const CRect r(box);
    // The fill must come first, since it would cover the frame and the text. Passing one colour
    // for both frame arguments gives an even border with no raised look.
    pDC->FillSolidRect(&r, shape.GetPatternColor());
    pDC->Draw3dRect(&r, crFrame, crFrame);
    shape.DoDrawText(pDC, strText, box, shape.GetDrawFormatType(), crText, 0, TRUE);
}

void DrawBoxOutline(CDC* pDC, const QZPRect& box, int nAngle10, const POINT& ptCentre)
{
    // The first corner is repeated because a polyline does not close itself. Both copies are
    // turned alike, so the outline stays closed at any angle.
    POINT pts[5] = {box.TopLeft(), box.TopRight(), box.BottomRight(), box.BottomLeft(), box.TopLeft()};
    if (nAngle10 != 0)
        for (POINT& p : pts)
            p = QZPRotatePoint(p, ptCentre, nAngle10);
    YJDraw()->GDIPolyline(pDC, pts, 5);
}

void DrawBoxLines(CDC* pDC, const QZPRect& box)
{
    pDC->MoveTo(box.left, box.top);
    pDC->LineTo(box.right, box.top);
    pDC->LineTo(box.right, box.bottom);
    pDC->LineTo(box.left, box.bottom);
    pDC->LineTo(box.left, box.top);
}

BOOL CrossPoint(const QZPRect& rc, const QZPLine& line, POINT& pt, int nInward)
{
    const QZPPoint tl = rc.TopLeft(), tr = rc.TopRight(), br = rc.BottomRight(), bl = rc.BottomLeft();
    // The position in this array identifies the side: 0 top, 1 right, 2 bottom, 3 left. The inward
    // moves below depend on that order.
    const QZPLine sides[4] = {{tl, tr}, {tr, br}, {br, bl}, {bl, tl}};
    POINT found[2];
    int side[2] = {-1, -1};
    int n = 0;
    for (int i = 0; i < 4 && n < 2; ++i) {
        POINT p;
        if (line.Intersection(sides[i], p)) {
            found[n] = p;
            side[n] = i;
            ++n;
        }
    }
    if (n != 1)
        return FALSE;
    pt = found[0];
    // For a rectangle 0, 0 ... 100, 50 and a segment from (50, 25) down to (50, 200), the crossing
    // is (50, 50) on side 2, and the vertical flag lifts it to (50, 39). As only one side was hit,
    // at most one of the four moves applies, even with kInwardAll.
    if (nInward & kInwardVertical) {
        if (side[0] == 0)
            pt.y += 11;
        else if (side[0] == 2)
            pt.y -= 11;
    }
    if (nInward & kInwardHorizontal) {
        if (side[0] == 3)
            pt.x += 11;
        else if (side[0] == 1)
            pt.x -= 11;
    }
    return TRUE;
}

BOOL CrossPoint(const QZPRect& rc, int nGrow, const QZPLine& line, POINT& pt, int nInward)
{
    QZPRect r(rc);
    // The inward move then counts from the widened side, so a growth of 11 puts the point back on
    // the side of rc itself.
    r.InflateRect(nGrow, nGrow);
    return CrossPoint(r, line, pt, nInward);
}

void SerializeAnchors(CQZDrawShape& shape, CArchive& ar)
{
    // The array order is the record order, label anchor before value anchor, for storing and
    // loading alike; swapping the entries would exchange the anchors of existing files.
    QZPAnchor* anchors[2] = {&shape.GetAnchor(), &shape.GetExtAnchor()};
    if (ar.IsStoring()) {
        for (QZPAnchor* a : anchors)
            ar << a->dpt.x << a->dpt.y;
        return;
    }
    // The stored type differs in size between the two forms, so choosing the wrong branch would
    // also misplace whatever is read after the anchors.
    const bool older = shape.GetFileVersion() < 48;
    for (QZPAnchor* a : anchors) {
        if (older) {
            LONG x = 0, y = 0;
            ar >> x >> y;
            a->dpt = QZPFloat(x, y);
        } else {
            ar >> a->dpt.x >> a->dpt.y;
        }
    }
    // The integer forms follow from the stored ones through the shape's matrix.
    const CQZMatrix m = shape.GetValidateMatrix();
    for (QZPAnchor* a : anchors) {
        double x = a->dpt.x, y = a->dpt.y;
        m.ChangeValue(x, y);
        a->pt = QZPFloat(x, y).ToPoint();
        // The tracking copy is set equal to the new position, so no earlier drag position survives
        // a load.
        a->ptTrack = a->pt;
    }
}

} // namespace hmibus

namespace hmibus {

void SerializeRecord(CQZDrawShape& shape, CArchive& ar, CString& strValueText)
{
    SerializeAnchors(shape, ar);
    if (ar.IsStoring())
        ar << strValueText;
    else
        ar >> strValueText;
}

void DeclareBusProps(QZPCustPropArray& props, const char* pszLabel, int nWidth)
{
    // The width is declared as given; its limits apply only when BusWidth reads it.
    props.push_back({P_ID_BUS_LABEL, QZMakeStringValue(pszLabel), CString()});
    props.push_back({P_ID_BUS_WIDTH, QZMakeIntValue(nWidth), CString()});
}

} // namespace hmibus
