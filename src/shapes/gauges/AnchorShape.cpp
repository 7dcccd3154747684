/*
 * Draws a vessel-like polygon with a movable level and animates that level. The anchor and points
 * 8 to 11 describe the same level and must move together, which OffsetAnchorPoint does for timer
 * frames and finished moves alike. TrackOffsetAnchorPoint applies the same rule to the tracking
 * copies during a drag. The first eight points are the fixed outline, and they alone give the
 * area, the path and the shadow.
 */
#include "shapes/gauges/AnchorShape.h"

#include "korvane/QZArea.h"
#include "korvane/QZDrawHelper.h"
#include "korvane/QZGlobal.h"
#include "korvane/QZMatrix.h"
#include "korvane/QZPHandle.h"
#include "korvane/QZPPolygon.h"
#include "korvane/QZPVisualProxy.h"
#include "korvane/QZShapeKinds.h"
#include "platform/archive/CArchive.h"
#include "platform/gdiplus/CDC.h"
#include "shapes/gauges/ShapeTimer.h"

#include <cmath>
#include <vector>

IMPLEMENT_SERIAL(CAnchorShape, CQZDrawPortsShape, 0)
REGISTER_SHAPE_KIND(CAnchorShape, CAnchorShape::kTypeId, 120, 160)

namespace {
// The first file version whose anchor polygons store their anchor as doubles
constexpr int kDoubleAnchorVersion = 48;
// A COLORREF holds red in its lowest byte, so 0x0000FF is pure red.
constexpr COLORREF kLevelColor = 0x0000FF;
constexpr COLORREF kBarColor = 0x000000;

double Trunc(double d) { return std::trunc(d); }
}

CAnchorShape::CAnchorShape()
{
    SetType(kTypeId);
    SetPolyObject(TRUE);
    SetBkColor(gfxData.m_crBtnFace);
    SetTransparent(FALSE);
}

CAnchorShape::CAnchorShape(const CAnchorShape& src) : CAnchorShape()
{
    *this = src;
}

CAnchorShape::~CAnchorShape()
{
    hmishape::StopTimer(*this, m_nTimerId);
}

CAnchorShape& CAnchorShape::operator=(const CAnchorShape& src)
{
    CQZDrawPortsShape::operator=(src);
    // The timer id and the animation frame are not copied from the source. In the copy constructor
    // the delegated default constructor has already set the id to -1 before this line reads it.
    hmishape::StopTimer(*this, m_nTimerId);
    return *this;
}

BOOL CAnchorShape::Create(const QZPRect& rc, CString strCaption)
{
    QZPRect r(rc);
    r.NormalizeRect();
    const LONG cx = r.Center().x, cy = r.Center().y;
    // For a rectangle from 0 to 160 in height, q = 40 and e = 20: the neck spans 0 to 40, the body
    // 40 to 160, and the level starts at 80 + 20 = 100.
    const LONG q = r.Height() / 4, e = r.Height() / 8;
    const POINT pts[kPoints] = {{cx + 5, r.top},     {cx - 5, r.top},     {cx - 5, r.top + q}, {r.left, r.top + q},
                                {r.left, r.bottom},  {r.right, r.bottom}, {r.right, r.top + q}, {cx + 5, r.top + q},
                                {cx - 5, cy + e},    {cx + 5, cy + e},    {r.left, cy + e},    {r.right, cy + e}};
    AllocMemory(kPoints);
    for (int i = 0; i < kPoints; ++i)
        SetPointAt(i, pts[i]);
    // The anchor starts on the level line, at the same height as points 8 to 11.
    SetLabelPoint(POINT{cx, cy + e});
    CQZDrawPortsShape::Create(r, strCaption);
    RemoveAllPorts();
    CreateDefaultPort(0.5, 0.5);
    UpdateComp();
    return TRUE;
}

void CAnchorShape::Serialize(CArchive& ar)
{
    CQZDrawPortsShape::Serialize(ar);
    QZPAnchor& a = GetAnchor();
    if (ar.IsStoring()) {
        ar << a.dpt.x << a.dpt.y;
        return;
    }
    // The file version decides how many bytes are read; the wrong branch would leave the archive
    // out of step for whatever follows.
    if (GetFileVersion() >= kDoubleAnchorVersion) {
        ar >> a.dpt.x >> a.dpt.y;
    } else {
        int x = 0, y = 0;
        ar >> x >> y;
        a.dpt = QZPFloat(x, y);
    }
    ValidatePoints();
}

void CAnchorShape::DoAddCustProp()
{
    CQZDrawShape::DoAddCustProp();
    m_custProps.push_back({P_ID_ANIMATE_ON, QZMakeBoolValue(FALSE), CString()});
}

void CAnchorShape::SetParentWnd(CQZPCanvasCore* pCanvas)
{
    hmishape::SetParentWnd(*this, m_nTimerId, pCanvas, m_pCanvas);
}

void CAnchorShape::CheckAnimateTimer()
{
    hmishape::CheckTimerPlain(*this, m_nTimerId, kTimerPeriod);
}

int CAnchorShape::GetFrameCount() const
{
    QZPRect r = GetDrawRect();
    r.DeflateRect(1, 1);
    // A frame is 4 units, so 3/16 of the height in frames covers 3/4 of it, the height of the
    // body. A drawing rectangle 160 high shrinks to 158 and gives 474 / 16 = 29 frames.
    return 3 * r.Height() / 16;
}

void CAnchorShape::FrameStep()
{
    const int count = GetFrameCount();
    if (++m_nAnimFrame >= count)
        m_nAnimFrame = 0;
    // Shapes with four frames or fewer, a shrunk height below 27, keep their level still, though
    // the frame counter goes on.
    if (count <= 4)
        return;
    QZPRect r = GetDrawRect();
    r.DeflateRect(1, 1);
    const QZPPoint c = r.Center();
    // With the drawing rectangle at 0 to 160 the centre is 80 and the shrunk height 158, so the
    // base height is 80 - 39 = 41. Frame 0 aims at 41 + 29 * 4 = 157 and frame 28 at 41 + 4 = 45;
    // then the counter wraps and the level drops back.
    const POINT target{c.x, c.y - r.Height() / 4 + (count - m_nAnimFrame) * 4};
    const QZPPoint a = GetLabelPoint();
    // The target is absolute and the offset is worked out from the present anchor, so a level
    // moved by hand returns to the animation's path at the next frame.
    OffsetAnchorPoint(POINT{target.x - a.x, target.y - a.y});
}

void CAnchorShape::OnTimer(UINT nID)
{
    if (m_nTimerId > 0 && nID == UINT(m_nTimerId)) {
        FrameStep();
        UpdateControl();
        return;
    }
    CQZDrawPortsShape::OnTimer(nID);
}

int CAnchorShape::DoAnimate()
{
    FrameStep();
    return TRUE;
}

QZPFloat CAnchorShape::MovedAnchor(const POINT& ptOffset, const CQZMatrix* pMatrix, double& dy) const
{
    const QZPFloat own = GetAnchor().dpt;
    double x = Trunc(own.x), y = Trunc(own.y);
    auto toCanvas = [pMatrix](QZPFloat p) {
        if (pMatrix)
            pMatrix->ChangeValue(p.x, p.y);
        return p;
    };
    if (pMatrix)
        pMatrix->ChangeValue(x, y);
    // The offset is in canvas units, so it is added between the change to canvas coordinates and
    // the change back.
    x += ptOffset.x;
    y += ptOffset.y;
    if (pMatrix)
        pMatrix->ChangeValueBack(x, y);
    const double top = toCanvas(GetFloatPointAt(6)).y, bottom = toCanvas(GetFloatPointAt(5)).y;
    if (y <= top)
        y = top;
    if (y >= bottom)
        y = bottom;
    // The height is measured after the limits were applied, so the level points stop with the
    // anchor. Without a matrix, an anchor at 100 moved by 80 in a body ending at 160 gives y = 160
    // and dy = 60, not 80.
    dy = Trunc(y - own.y);
    return QZPFloat(x, y);
}

BOOL CAnchorShape::OffsetAnchorPoint(const POINT& ptOffset)
{
    double dy = 0;
    // The new place is worked out before the anchor is written, because MovedAnchor reads the
    // anchor. Only the height is taken from it; the anchor keeps its own x, cut to a whole number.
    const QZPFloat moved = MovedAnchor(ptOffset, GetMatrixData(), dy);
    QZPAnchor& a = GetAnchor();
    a.dpt = QZPFloat(Trunc(a.dpt.x), moved.y);
    for (int i = 8; i < kPoints; ++i) {
        const QZPFloat p = GetFloatPointAt(i);
        SetFloatPointAt(i, QZPFloat(Trunc(p.x), Trunc(p.y + dy)));
    }
    ValidatePoints();
    UpdateComp();
    return TRUE;
}

BOOL CAnchorShape::TrackOffsetAnchorPoint(const POINT& ptOffset)
{
    // The tracking matrix is refreshed first, since both the anchor and the level points below go
    // through it.
    GetTrackMatrix() = GetValidateMatrix();
    const CQZMatrix& m = GetTrackMatrix();
    double dy = 0;
    const QZPFloat moved = MovedAnchor(ptOffset, &m, dy);
    double ax = Trunc(GetAnchor().dpt.x), ay = moved.y;
    m.ChangeValue(ax, ay);
    // Only the tracking point is written. The anchor's own place stays, so each call measures its
    // offset from where the drag began.
    GetAnchor().ptTrack = QZPPoint(LONG(std::lround(ax)), LONG(std::lround(ay)));
    for (int i = 8; i < kPoints; ++i) {
        const QZPFloat p = GetFloatPointAt(i);
        double x = Trunc(p.x), y = Trunc(p.y + dy);
        m.ChangeValue(x, y);
        TrackSetPointAt(i, POINT{LONG(std::lround(x)), LONG(std::lround(y))});
    }
    return TRUE;
}

void CAnchorShape::GetPlusSpotLocation(CQZPHandleList& list)
{
    list.AddHandle(new CQZPHandle(QZP_HANDLE_ANCHOR, GetLabelPoint()), 0);
}

void CAnchorShape::GetPathSimplePolygon(QZPSimpleCompositePolygon& poly)
{
    poly.RemoveAll();
    QZPSimplePolygon& p = poly.AddPolygon();
    for (int i = 0; i < kOutline && i < GetPointCount(); ++i)
        p.AddPoint(GetPointAt(i).x, GetPointAt(i).y, 0);
}

void CAnchorShape::GeometryUpdated(CQZArea* pArea)
{
    if (!pArea || GetPointCount() < kOutline)
        return;
    // The level points are left out, so moving the level does not alter the area or the bounding
    // rectangle.
    pArea->BuildArea(GetPoints(), kOutline);
    m_rcPosition = pArea->GetBoundingRect();
}

void CAnchorShape::DrawFigure(CDC* pDC)
{
    hmishape::DrawHook(*this, m_nTimerId, kTimerPeriod, TRUE);
    if (GetPointCount() < kPoints)
        return;
    POINT* p = GetPoints();
    YJDraw()->FillPoly(pDC, p, kOutline, GetBkColor(), GetPatternColor(), GetBrushType(), nullptr);
    // The corners are listed around the edge: 11 comes before 10, or the sides would cross and the
    // red area would become two triangles.
    const POINT lower[4] = {p[4], p[5], p[11], p[10]};
    const POINT bar[4] = {p[0], p[1], p[8], p[9]};
    // The pairs hold pointers to the two arrays, not copies, so the arrays must live as long as
    // the loop.
    for (const auto& [pts, cr] : {std::pair{lower, kLevelColor}, std::pair{bar, kBarColor}}) {
        CBrush brush(cr);
        CBrush* old = pDC->SelectObject(&brush);
        pDC->Polygon(pts, 4);
        // The old brush goes back before this one is destroyed at the end of the pass; a GDI
        // object must not be deleted while selected.
        pDC->SelectObject(old);
    }
}

void CAnchorShape::OnDrawFlat(CDC* pDC)
{
    CQZDrawPortsShape::OnDrawFlat(pDC);
    DrawFigure(pDC);
}

void CAnchorShape::OnDraw3d(CDC* pDC)
{
    // The library's 3-D look of a ports shape is its flat one; by name, so the figure is drawn once.
    CQZDrawPortsShape::OnDrawFlat(pDC);
    DrawFigure(pDC);
}

void CAnchorShape::OnDrawShadow(CDC* pDC)
{
    if (GetPointCount() >= kOutline)
        FillShadowPoly(pDC, GetPoints(), kOutline);
}

BOOL CAnchorShape::SVG_DrawsFigure() const
{
    // Exact class only: a derived class gets FALSE unless it overrides this.
    return GetRuntimeClass() == RUNTIME_CLASS(CAnchorShape);
}

void CAnchorShape::SVG_GenFill(CString& strOut, CString str1, CString str2)
{
    // The figure stands for the library's rectangle.
    (void)str1;
    (void)str2;
    if (!IsVisible() || GetPointCount() < kPoints)
        return;
    const POINT* p = GetPoints();
    const POINT lower[4] = {p[4], p[5], p[11], p[10]};
    const POINT bar[4] = {p[0], p[1], p[8], p[9]};
    // The same three polygons in the same order as DrawFigure, but the body is given only the
    // background colour, without the pattern or brush type.
    CQZDrawHelper::SVG_Poly(strOut, p, kOutline, GetBkColor(), GetBkColor(), 1, 0);
    CQZDrawHelper::SVG_Poly(strOut, lower, 4, kLevelColor, kLevelColor, 1, 0);
    CQZDrawHelper::SVG_Poly(strOut, bar, 4, kBarColor, kBarColor, 1, 0);
}
