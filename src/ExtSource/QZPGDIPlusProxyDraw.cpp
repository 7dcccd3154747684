// Lines, arrows, curves, polygons, text, bitmaps, ports and tab order of the GDI+ proxy.
#include "ExtSource/GdiPlusCache.h"
#include "ExtSource/GdiPlusPoints.h"
#include "ExtSource/GdiPlusWideString.h"
#include "ExtSource/QZPGDIPlusProxy.h"
#include "korvane/QZBitmap.h"
#include "korvane/QZDrawHelper.h"
#include "korvane/QZGlobal.h"
#include "korvane/QZPPolygon.h"
#include "platform/gdiplus/CDC.h"
#include "platform/gdiplus/GdiObjects.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

using namespace Gdiplus;

namespace {
using qzgdiplus::BezierCount;
using qzgdiplus::BoundOf;
using qzgdiplus::ToPoints;

// A null pointer or a count of zero or less gives an empty vector, so an empty figure needs no
// special case before the conversion.
std::vector<PointF> ToPointsF(const POINT* pts, int count)
{
    std::vector<PointF> out;
    if (!pts || count <= 0)
        return out;
    out.reserve(size_t(count));
    for (int i = 0; i < count; ++i)
        out.emplace_back(REAL(pts[i].x), REAL(pts[i].y));
    return out;
}

// Open (closed = false) or closed cardinal spline of tension 0.5; straight lines for two points.
void SplinePath(GraphicsPath& path, const POINT* pts, int count, bool closed)
{
    const auto p = ToPointsF(pts, count);
    // The closed flag matters only from three points up. Two points give one open segment either
    // way, and fewer leave the path empty, so the later outline or fill has nothing to paint.
    if (count > 2) {
        if (closed)
            path.AddClosedCurve(p.data(), count, 0.5f);
        else
            path.AddCurve(p.data(), count, 0.5f);
    } else if (count == 2)
        path.AddLines(p.data(), count);
}
}

// ------------------------------------------------------------------------------ plain lines

void CQZPGDIPlusProxy::DoDrawLine(CDC* pDC, const CPoint& ptFrom, const CPoint& ptTo)
{
    if (!UseGdiPlus()) {
        CQZPVisualProxy::DoDrawLine(pDC, ptFrom, ptTo);
        return;
    }
    // The pen is borrowed, so it is not deleted here. It is null when no GDI+ pen can be had, and
    // then the line is left out.
    Pen* pen = CurrentPen(pDC, &m_byAlpha);
    Graphics g(pDC->GetSafeHdc());
    PrepareGraphics(g);
    if (pen)
        g.DrawLine(pen, ptFrom.x, ptFrom.y, ptTo.x, ptTo.y);
}

// Takes the same steps as DoDrawLine, so a change to how plain lines are stroked has to be made
// here too if shafts and lines are to look alike.
void CQZPGDIPlusProxy::DoDrawArrowLine(CDC* pDC, const CPoint& ptFrom, const CPoint& ptTo)
{
    if (!UseGdiPlus()) {
        CQZPVisualProxy::DoDrawArrowLine(pDC, ptFrom, ptTo);
        return;
    }
    // The head is drawn separately by the library (DoDrawArrowPolygon).
    Pen* pen = CurrentPen(pDC, &m_byAlpha);
    Graphics g(pDC->GetSafeHdc());
    PrepareGraphics(g);
    if (pen)
        g.DrawLine(pen, ptFrom.x, ptFrom.y, ptTo.x, ptTo.y);
}

void CQZPGDIPlusProxy::DoDrawPolyLine(CDC* pDC, POINT* pts, int count)
{
    if (!UseGdiPlus()) {
        CQZPVisualProxy::DoDrawPolyLine(pDC, pts, count);
        return;
    }
    const auto p = ToPoints(pts, count);
    Pen* pen = CurrentPen(pDC, &m_byAlpha);
    Graphics g(pDC->GetSafeHdc());
    PrepareGraphics(g);
    // A polyline needs two points at least; with fewer, nothing is drawn.
    if (pen && count >= 2)
        g.DrawLines(pen, p.data(), count);
}

void CQZPGDIPlusProxy::DoDrawBezierLine(CDC* pDC, POINT* pts, int count)
{
    if (!UseGdiPlus()) {
        CQZPVisualProxy::DoDrawBezierLine(pDC, pts, count);
        return;
    }
    const auto p = ToPoints(pts, count);
    Pen* pen = CurrentPen(pDC, &m_byAlpha);
    Graphics g(pDC->GetSafeHdc());
    PrepareGraphics(g);
    // GDI+ accepts a Bezier chain only with 3n + 1 points (4, 7, 10 and so on), so the count
    // handed on is the one from BezierCount, and zero means there is no curve to draw.
    const int n = BezierCount(count);
    if (pen && n)
        g.DrawBeziers(pen, p.data(), n);
}

void CQZPGDIPlusProxy::DoDrawArcLine(CDC* pDC, CRect rc, CPoint ptStart, CPoint ptEnd)
{
    if (!UseGdiPlus()) {
        CQZPVisualProxy::DoDrawArcLine(pDC, rc, ptStart, ptEnd);
        return;
    }
    const RectF r(REAL(rc.left), REAL(rc.top), REAL(rc.right - rc.left), REAL(rc.bottom - rc.top));
    // Only the directions of the two points as seen from the centre count; neither point has to
    // lie on the ellipse. With y growing downwards, atan2 gives angles that grow clockwise on the
    // screen, which is how GDI+ measures them.
    const double cx = r.X + r.Width / 2, cy = r.Y + r.Height / 2;
    const double pi = double(3.1415927f);
    double a1 = std::atan2(ptStart.y - cy, ptStart.x - cx) * 180.0 / pi;
    double a2 = std::atan2(ptEnd.y - cy, ptEnd.x - cx) * 180.0 / pi;
    // Brings the angle from atan2's range into the range above 0 up to 360: -90 becomes 270, and 0
    // becomes 360. Both ends go through the same step, so equal directions still give a sweep of
    // exactly zero.
    if (!(a1 > 0))
        a1 += 360;
    if (!(a2 > 0))
        a2 += 360;
    // A negative sweep is counter-clockwise in GDI+. From the right (360) to the top (270) it is
    // -90 and is used as it is. From the top to the right it is +90, so 360 is taken off and the
    // arc runs the long way round, -270. Equal directions draw the whole ellipse.
    const double sweep = a2 - a1;
    Pen* pen = CurrentPen(pDC, &m_byAlpha);
    Graphics g(pDC->GetSafeHdc());
    PrepareGraphics(g);
    if (!pen)
        return;
    // Counter-clockwise on the screen, from the start point's direction to the end point's.
    if (sweep > 0)
        g.DrawArc(pen, r, REAL(a1), REAL(sweep - 360));
    else if (sweep == 0)
        g.DrawArc(pen, r, REAL(a1), 360.0f);
    else
        g.DrawArc(pen, r, REAL(a1), REAL(sweep));
}

void CQZPGDIPlusProxy::DoDrawArrowAngleArcLine(CDC* pDC, const CPoint& ptFirst, const CPoint& ptCentre,
                                               const int& nRadius, const float& fStart, const float& fSweep,
                                               const COLORREF& crFill, const int& bFill)
{
    if (!UseGdiPlus()) {
        CQZPVisualProxy::DoDrawArrowAngleArcLine(pDC, ptFirst, ptCentre, nRadius, fStart, fSweep, crFill, bFill);
        return;
    }
    // The square around the circle: centre (50, 40) and radius 10 give left 40, top 30 and side
    // 20.
    const Rect box(ptCentre.x - nRadius, ptCentre.y - nRadius, 2 * nRadius, 2 * nRadius);
    // When opaque, the base class draws the figure, fill included, and GDI+ only lays a smooth arc
    // over it. A translucent proxy must not call the base class, as its opaque drawing would show
    // through.
    if (m_byAlpha == 255) {
        CQZPVisualProxy::DoDrawArrowAngleArcLine(pDC, ptFirst, ptCentre, nRadius, fStart, fSweep, crFill, bFill);
        Pen* pen = CurrentPen(pDC, &m_byAlpha);
        Graphics g(pDC->GetSafeHdc());
        PrepareGraphics(g);
        if (pen)
            g.DrawArc(pen, box, fStart, fSweep);
        return;
    }
    Pen* pen = CurrentPen(pDC, &m_byAlpha);
    Graphics g(pDC->GetSafeHdc());
    PrepareGraphics(g);
    if (pen)
        g.DrawArc(pen, box, fStart, fSweep);
    // The fill covers the full circle, whatever the start and sweep angles are. It comes after the
    // arc, so it also tints the inner half of the stroke.
    if (bFill) {
        if (Brush* brush = CGdiPlusBrushCache::GetInstance()->GetBrush(1, crFill, 0, &m_byAlpha, &m_byAlpha))
            g.FillEllipse(brush, box);
    }
}

// ---------------------------------------------------------------------------------- polygons

void CQZPGDIPlusProxy::DoDrawArrowPolygon(CDC* pDC, POINT* pts, int count, const COLORREF& crFill)
{
    if (!UseGdiPlus()) {
        CQZPVisualProxy::DoDrawArrowPolygon(pDC, pts, count, crFill);
        return;
    }
    const auto p = ToPoints(pts, count);
    // The opaque case leaves the filled head to the base class and then strokes the same points
    // with GDI+, so that the jagged edge is covered by an anti-aliased one.
    if (m_byAlpha == 255) {
        CQZPVisualProxy::DoDrawArrowPolygon(pDC, pts, count, crFill);
        Pen* pen = CurrentPen(pDC, &m_byAlpha);
        Graphics g(pDC->GetSafeHdc());
        PrepareGraphics(g);
        if (pen && count >= 2)
            g.DrawPolygon(pen, p.data(), count);
        return;
    }
    Pen* pen = CurrentPen(pDC, &m_byAlpha);
    Graphics g(pDC->GetSafeHdc());
    PrepareGraphics(g);
    if (count < 2)
        return;
    if (pen)
        g.DrawPolygon(pen, p.data(), count);
    // The translucent head is outlined first and filled second, the reverse of DoDrawPolygon. With
    // alpha below 255 the order shows, because the fill blends over the inner half of the stroke.
    if (Brush* brush = CGdiPlusBrushCache::GetInstance()->GetBrush(1, crFill, 0, &m_byAlpha, &m_byAlpha))
        g.FillPolygon(brush, p.data(), count, FillModeAlternate);
}

void CQZPGDIPlusProxy::DoDrawPolygon(CDC* pDC, POINT* pts, int count)
{
    if (!UseGdiPlus()) {
        pDC->Polygon(pts, count);
        return;
    }
    const auto p = ToPoints(pts, count);
    if (m_byAlpha == 255) {
        // GDI fills with whatever brush is selected into the context, so the opaque case handles
        // brush styles that the translucent code below has no case for. The GDI+ pen then smooths
        // the outline.
        pDC->Polygon(pts, count);
        Pen* pen = CurrentPen(pDC, &m_byAlpha);
        Graphics g(pDC->GetSafeHdc());
        PrepareGraphics(g);
        if (pen && count >= 2)
            g.DrawPolygon(pen, p.data(), count);
        return;
    }
    // Translucent: the brush selected into the device context (solid or hatched) fills with
    // the proxy's alpha, then the pen outlines with it.
    if (count < 2)
        return;
    // Stays null for a style that is neither solid nor hatched, such as a hollow brush; the
    // polygon then gets only its outline.
    std::unique_ptr<Brush> brush;
    LOGBRUSH lb;
    if (CBrush* pBrush = pDC->GetCurrentBrush(); pBrush && pBrush->GetLogBrush(&lb)) {
        if (lb.lbStyle == BS_SOLID)
            brush = std::make_unique<SolidBrush>(Color(QZMakeArgb(lb.lbColor, m_byAlpha)));
        else if (lb.lbStyle == BS_HATCHED) {
            // The gaps between hatch lines follow the context's background mode, as in GDI: in
            // transparent mode what lies beneath shows through, otherwise they take the background
            // colour with the proxy's alpha.
            const BYTE backAlpha = pDC->GetBkMode() == TRANSPARENT ? 0 : m_byAlpha;
            // The GDI hatch numbers 0 to 5 stand for the same patterns as the first six GDI+
            // styles, so a cast is enough; the remainder keeps the number within those six.
            brush = std::make_unique<HatchBrush>(HatchStyle(lb.lbHatch % 6), Color(QZMakeArgb(lb.lbColor, m_byAlpha)),
                                                 Color(QZMakeArgb(pDC->GetBkColor(), backAlpha)));
        }
    }
    Pen* pen = CurrentPen(pDC, &m_byAlpha);
    Graphics g(pDC->GetSafeHdc());
    PrepareGraphics(g);
    // The context's fill mode decides whether the inner parts of a self-crossing polygon are
    // filled. It is carried over so that the translucent shape covers the same area as the GDI
    // one.
    if (brush)
        g.FillPolygon(brush.get(), p.data(), count, pDC->GetPolyFillMode() == WINDING ? FillModeWinding
                                                                                       : FillModeAlternate);
    if (pen)
        g.DrawPolygon(pen, p.data(), count);
}

void CQZPGDIPlusProxy::DoDrawPolyPolygon(CDC* pDC, POINT* pts, int* counts, int nPolys)
{
    // Drawn with GDI whatever the switches say, using the context's own pen and brush; the proxy's
    // alpha is not applied.
    pDC->PolyPolygon(pts, counts, nPolys);
}

// Walks the points with a current position and strokes each piece in a call of its own, so the
// pen's line joins do not come into play between pieces.
BOOL CQZPGDIPlusProxy::DrawNewPolyLineBezier(CDC* pDC, UINT count, qzpPointExt* pts, BYTE* flags)
{
    if (!UseGdiPlus()) {
        CQZPVisualProxy::DrawNewPolyLineBezier(pDC, count, pts, flags);
        return TRUE;
    }
    Pen* pen = CurrentPen(pDC, &m_byAlpha);
    Graphics g(pDC->GetSafeHdc());
    PrepareGraphics(g);
    if (count == 0 || !pts)
        return TRUE;
    auto at = [&](UINT i) { return Point(pts[i].x, pts[i].y); };
    Point prev = at(0);
    UINT i = 1;
    // Five points flagged start, line, Bezier, Bezier, Bezier: at i = 1 a line runs from point 0
    // to 1. At i = 2 three points remain, so one curve runs from point 1 with controls 2 and 3 to
    // point 4, and i becomes 5, which ends the loop.
    while (i < count) {
        // Without flags every piece is a straight line. For a curve only the flag of its first
        // control point is tested; the next two points are taken with it.
        if (!flags || flags[i] != QZP_PT_BEZIER) {
            if (pen)
                g.DrawLine(pen, prev, at(i));
            prev = at(i);
            ++i;
        } else if (count - i > 2) {
            if (pen)
                g.DrawBezier(pen, prev, at(i), at(i + 1), at(i + 2));
            prev = at(i + 2);
            // A curve uses up three points, two controls and the end point, and the end point
            // becomes the start of the next piece.
            i += 3;
        } else
            ++i;  // a lone control point at the end
    }
    return TRUE;
}

BOOL CQZPGDIPlusProxy::DrawPolyPolygonBezier(CDC* pDC, CRect rcBound, UINT nPolys, int* counts, qzpPointExt** pts,
                                             BYTE** flags, COLORREF crFill, COLORREF crBack, UINT nFillType,
                                             CBrush* pBrush)
{
    if (!UseGdiPlus()) {
        CQZPVisualProxy::DrawPolyPolygonBezier(pDC, rcBound, nPolys, counts, pts, flags, crFill, crBack, nFillType,
                                               pBrush);
        return TRUE;
    }
    // There is no return after the base class call. It paints the library's fill first, and the
    // path below is then drawn with its fill switched off, so only the outline goes on top.
    if (nFillType >= QZP_FILL_LIBRARY_FIRST)
        CQZPVisualProxy::DrawPolyPolygonBezier(pDC, rcBound, nPolys, counts, pts, flags, crFill, crBack, nFillType,
                                               pBrush);
    if (!counts || !pts)
        return TRUE;
    int total = 0;
    // Negative counts add nothing. The sum is the size of both output arrays and the point count
    // handed on with them.
    for (UINT i = 0; i < nPolys; ++i)
        total += std::max(0, counts[i]);
    // The extra element keeps both arrays non-empty, and their pointers usable, when every count
    // is zero.
    std::vector<POINT> outPts(size_t(total) + 1);
    std::vector<BYTE> outTypes(size_t(total) + 1);
    BuildPolyDrawArrays(TRUE, int(nPolys), counts, pts, flags, outPts.data(), outTypes.data());
    FillPolyDrawPath(pDC, &m_byAlpha, outPts.data(), outTypes.data(), total,
                     nFillType < QZP_FILL_LIBRARY_FIRST ? 1 : 0, crFill, crBack, nFillType);
    return TRUE;
}

BOOL CQZPGDIPlusProxy::ExtPolyDraw(CDC* pDC, CRect rcBound, UINT count, POINT* pts, BYTE* types, COLORREF crFill,
                                   COLORREF crBack, UINT nFillType, CBrush* pBrush)
{
    if (!UseGdiPlus()) {
        CQZPVisualProxy::ExtPolyDraw(pDC, rcBound, count, pts, types, crFill, crBack, nFillType, pBrush);
        return TRUE;
    }
    int fill = 1;
    // The base class has to paint before FillPolyDrawPath, or its fill would cover the smooth
    // outline. Only the base class gets rcBound and pBrush.
    if (nFillType >= QZP_FILL_LIBRARY_FIRST) {
        CQZPVisualProxy::ExtPolyDraw(pDC, rcBound, count, pts, types, crFill, crBack, nFillType, pBrush);
        fill = 0;
    }
    FillPolyDrawPath(pDC, &m_byAlpha, pts, types, int(count), fill, crFill, crBack, nFillType);
    return TRUE;
}

BOOL CQZPGDIPlusProxy::ExtPolyDrawLine(CDC* pDC, POINT* pts, BYTE* types, int count, const int& bClose)
{
    GraphicsPath result(FillModeAlternate);
    // Unlike ExtPolyDraw, this does not test the GDI+ switch, so the outline is drawn with GDI+
    // even when the proxy is off. With bClose zero, a last figure that carries no closing flag
    // stays open.
    BuildPolyDrawPath(pts, types, count, bClose != 0, TRUE, result);
    Pen* pen = CurrentPen(pDC, &m_byAlpha);
    Graphics g(pDC->GetSafeHdc());
    PrepareGraphics(g);
    if (pen)
        g.DrawPath(pen, &result);
    // Asks GDI+ to send its pending drawing on without waiting for it to finish.
    g.Flush(FlushIntentionFlush);
    return TRUE;
}

// ------------------------------------------------------------------------------------ curves

void CQZPGDIPlusProxy::S_DrawCurve(CDC* pDC, POINT* pts, BYTE* types, int count, const int& nFlag)
{
    if (!UseGdiPlus()) {
        CQZPVisualProxy::S_DrawCurve(pDC, pts, types, count, nFlag);
        return;
    }
    const auto p = ToPoints(pts, count);
    // The type bytes are read as GDI+ path types (0 start, 1 line, 3 Bezier, 0x80 added to close),
    // not as the 6, 2 and 4 that ExtPolyDraw takes. Null types make the path empty. nFlag goes
    // only to the base class.
    GraphicsPath path(p.data(), types, types ? int(p.size()) : 0, FillModeAlternate);
    OutlineOnly(pDC, path, &m_byAlpha);
}

void CQZPGDIPlusProxy::S_DrawCloseCurve(CDC* pDC, POINT* pts, BYTE* types, int count, CRect rcBound, COLORREF crFill,
                                        COLORREF crBack, UINT nFillType, CBrush* pBrush)
{
    if (!UseGdiPlus()) {
        CQZPVisualProxy::S_DrawCloseCurve(pDC, pts, types, count, rcBound, crFill, crBack, nFillType, pBrush);
        return;
    }
    const auto p = ToPoints(pts, count);
    // Built ahead of the fill type test because both branches use it: one strokes it over the
    // library's fill, the other fills and strokes it.
    GraphicsPath path(p.data(), types, types ? int(p.size()) : 0, FillModeAlternate);
    if (nFillType >= QZP_FILL_LIBRARY_FIRST) {
        CQZPVisualProxy::S_DrawCloseCurve(pDC, pts, types, count, rcBound, crFill, crBack, nFillType, pBrush);
        OutlineOnly(pDC, path, &m_byAlpha);
        return;
    }
    // The gradient extent is worked out from the points, Bezier controls among them, so it can
    // reach beyond the visible curve. rcBound is used only by the base class.
    StandardFill(pDC, path, nFillType, crFill, crBack, BoundOf(pts, count), &m_byAlpha);
}

void CQZPGDIPlusProxy::DoDrawExtTrackCurve(CDC* pDC, POINT* pts, int count)
{
    GraphicsPath path(FillModeAlternate);
    // An open spline, stroked with GDI+ without testing the switch.
    SplinePath(path, pts, count, false);
    OutlineOnly(pDC, path, &m_byAlpha);
}

void CQZPGDIPlusProxy::DoDrawExtCloseCurve(CDC* pDC, POINT* pts, int count, CRect rcGradient, COLORREF crFill,
                                           COLORREF crBack, UINT nFillType, CBrush*)
{
    GraphicsPath path(FillModeAlternate);
    SplinePath(path, pts, count, true);
    // The gradient spans the caller's rcGradient rather than the extent of the points, as it does
    // in S_DrawCloseCurve.
    StandardFill(pDC, path, nFillType, crFill, crBack, rcGradient, &m_byAlpha);
}

// Turns a closed spline through the input points into a plain integer polygon. ptsOut is a new
// array that the caller must release with delete[]; any pointer it held before is overwritten, not
// freed.
void CQZPGDIPlusProxy::GenSplinePoints(POINT* ptsIn, int nIn, POINT*& ptsOut, int& nOut)
{
    GraphicsPath path(FillModeAlternate);
    SplinePath(path, ptsIn, nIn, true);
    // GDI+ stores a spline as Bezier pieces, so from three input points up this count is larger
    // than nIn.
    const int n = path.GetPointCount();
    std::vector<PointF> pf(size_t(std::max(n, 0)));
    std::vector<BYTE> types(size_t(std::max(n, 0)));
    if (n > 0) {
        path.GetPathPoints(pf.data(), n);
        path.GetPathTypes(types.data(), n);
    }
    std::vector<POINT> pi(pf.size());
    // So 10.9 becomes 10 and -10.9 becomes -10: both move towards the origin instead of to the
    // nearest pixel.
    for (size_t i = 0; i < pf.size(); ++i)
        pi[i] = {LONG(pf[i].X), LONG(pf[i].Y)};  // truncation toward zero
    QZPSimplePolygon poly(16, 16);
    poly.ParsePath(pi.data(), types.data(), n, 1);
    QZPPolygon flat;
    QZPCreatePolygon(nullptr, poly, flat, 0);
    nOut = flat.GetPointCount();
    // At least one element is allocated, so the caller gets an array to release even when nOut is
    // 0.
    ptsOut = new POINT[size_t(std::max(nOut, 1))];
    if (nOut > 0)
        std::copy(flat.Points().begin(), flat.Points().end(), ptsOut);
}

// -------------------------------------------------------------------------------------- text

void CQZPGDIPlusProxy::DrawTextGdiPlus(CDC* pDC, const CString& strText, const CRect* pRect, const CPoint& pt,
                                       UINT nFormat)
{
    CFont* pFont = pDC->GetCurrentFont();
    Font* font = CGdiPlusFontCache::GetInstance()->GetFont(pFont, pDC);
    Graphics g(pDC->GetSafeHdc());
    PrepareGraphics(g);
    LOGFONT lf;
    if (pFont)
        pFont->GetLogFont(&lf);
    // Without a GDI+ font nothing is drawn; there is no return to GDI text at this point.
    if (!font)
        return;
    const COLORREF cr = pDC->GetTextColor();
    Brush* brush = CGdiPlusBrushCache::GetInstance()->GetBrush(1, cr, cr, &m_byAlpha, &m_byAlpha);

    // The typographic format leaves out the padding that the default GDI+ format adds at the ends
    // of a line. Setting the flags next replaces all those this copy starts with.
    StringFormat fmt(StringFormat::GenericTypographic());
    // Of the DrawText flags only single-line reaches GDI+ (as no-wrap): their other bits
    // would read as GDI+ direction flags (right-to-left, vertical).
    fmt.SetFormatFlags((nFormat & DT_SINGLELINE) ? StringFormatFlagsNoWrap : 0);
    // Vertical centring is applied to text of several lines too, not just with DT_SINGLELINE. If
    // both DT_CENTER and DT_RIGHT are set, centring wins.
    fmt.SetLineAlignment((nFormat & DT_VCENTER) ? StringAlignmentCenter : StringAlignmentNear);
    fmt.SetAlignment((nFormat & DT_CENTER)  ? StringAlignmentCenter
                     : (nFormat & DT_RIGHT) ? StringAlignmentFar
                                            : StringAlignmentNear);

    PointF pivot(REAL(pt.x), REAL(pt.y));
    if (pRect)
        pivot = PointF(REAL(pRect->left + pRect->right) / 2, REAL(pRect->top + pRect->bottom) / 2);
    // The orientation is in tenths of a degree and the division drops the fraction: 455 turns the
    // text by 45 degrees, and anything below 10 leaves it level.
    const int degrees = lf.lfOrientation / 10;
    if (degrees) {
        // With prepended transforms the last one acts first: the pivot moves to the origin, the
        // text turns, and the pivot moves back. The angle is negated because font orientation runs
        // counter-clockwise and GDI+ rotation clockwise.
        g.TranslateTransform(pivot.X, pivot.Y, MatrixOrderPrepend);
        g.RotateTransform(REAL(-degrees), MatrixOrderPrepend);
        g.TranslateTransform(-pivot.X, -pivot.Y, MatrixOrderPrepend);
    }
    const CGdiPlusWideString wide(strText.GetString(), -1);
    if (!brush)
        return;
    if (pRect) {
        const RectF layout(REAL(pRect->left), REAL(pRect->top), REAL(pRect->right - pRect->left),
                           REAL(pRect->bottom - pRect->top));
        g.DrawString(wide.GetBuffer(), wide.GetLength(), font, layout, &fmt, brush);
    } else
        g.DrawString(wide.GetBuffer(), wide.GetLength(), font, PointF(REAL(pt.x), REAL(pt.y)), &fmt, brush);
}

void CQZPGDIPlusProxy::DoDrawTextOut(CDC* pDC, const CPoint& pt, const CString& strText, const int& nCount)
{
    // Either switch is enough: with m_bTextGDIPlus set, text goes through GDI+ even while shapes
    // are drawn with GDI.
    if (!UseGdiPlus() && !gfxData.m_bTextGDIPlus) {
        CQZPVisualProxy::DoDrawTextOut(pDC, pt, strText, nCount);
        return;
    }
    // The count limits the text, as TextOut's does; a negative or too large one takes it all.
    const int len = int(std::strlen(strText.GetString()));
    const CString text = nCount >= 0 && nCount < len ? strText.Left(nCount) : strText;
    // With no rectangle, pt is both the top left of the text and the point it turns about. The
    // context's own text alignment is not read.
    DrawTextGdiPlus(pDC, text, nullptr, pt, DT_SINGLELINE);
}

void CQZPGDIPlusProxy::DrawTextA(CDC* pDC, const CString& strText, CRect rc, UINT nFormat)
{
    // No switch is tested here. Since a rectangle is given, the point is a mere filler: the layout
    // and the centre of rotation both come from rc.
    DrawTextGdiPlus(pDC, strText, &rc, CPoint(0, 0), nFormat);
}

// ----------------------------------------------------------------------------------- bitmaps

double CQZPGDIPlusProxy::NormalizeTenthDegrees(double angle10)
{
    // An infinite or undefined angle would come out of fmod as not-a-number and pass through both
    // loops unchanged, so it is treated as no rotation.
    if (!std::isfinite(angle10))
        return 0.0;
    // fmod keeps the sign: 7250 gives 50, but -450 stays -450 and the next loop lifts it to 3150.
    angle10 = std::fmod(angle10, 3600.0);
    while (angle10 < 0)
        angle10 += 3600;
    // Needed although fmod has already cut the value: a tiny negative angle plus 3600 can round to
    // exactly 3600, which must become 0.
    while (angle10 >= 3600)
        angle10 -= 3600;
    return angle10;
}

void CQZPGDIPlusProxy::DoDrawBitmap(CDC* pDC, CQZBitmap* pBitmap, CRect rcDest, const int& xSrc, const int& ySrc,
                                    const int& cxSrc, const int& cySrc, const int& bColorKey, const COLORREF& crKey,
                                    int nAngle10)
{
    if (!pBitmap || !pBitmap->IsValidate())
        return;
    // Whole turns come out as 0 and so take the unrotated path; -900 becomes 270 degrees. Positive
    // angles turn clockwise here, the opposite of font orientation.
    const double degrees = NormalizeTenthDegrees(double(nAngle10)) / 10.0;
    COLORREF key = crKey;
    int keyOn = bColorKey;
    if (pBitmap->HasAlpha()) {
        // The caller's key is ignored for such a picture: the colour of its top left pixel is made
        // transparent instead. This matters when the blend below is not used, that is, for a
        // rotated picture or when no blend bitmap is at hand.
        key = pBitmap->GetPixelColor(0, 0);
        keyOn = 1;
        // Unrotated pictures with their own alpha go through the library's alpha blend; the
        // proxy's alpha does not apply there.
        if (degrees == 0) {
            CBitmap* pBlend = pBitmap->GetAlphaBitmap();
            if (pBlend && pDCGlyphs) {
                CBitmap* pOld = pDCGlyphs->SelectObject(pBlend);
                DrawAlpha(pDC, rcDest.left, rcDest.top, rcDest.right - rcDest.left, rcDest.bottom - rcDest.top,
                          pDCGlyphs, xSrc, ySrc, cxSrc, cySrc, 255);
                // The glyph context outlives this call, so its former bitmap is put back before
                // the return.
                if (pOld)
                    pDCGlyphs->SelectObject(pOld);
                return;
            }
        }
    }
    // The GDI+ bitmap is made from the picture's device-independent form, as GDI+ reads it, with
    // the colour key applied; the picture keeps that form per key colour, so a picture drawn at
    // every paint is converted once.
    const COLORREF formKey = keyOn == 1 ? (key & 0x00FFFFFF) : CLR_INVALID;
    // A masked key has a zero top byte, so it can never equal CLR_INVALID, which marks the form
    // made without a key.
    const QImage* pForm = pBitmap->FindDrawForm(formKey);
    if (!pForm) {
        const BITMAPINFO* pInfo = pBitmap->GetDIBInfo();
        if (!pInfo)
            return;
        Bitmap dib(pInfo, const_cast<void*>(pBitmap->GetDIBBits()));
        if (dib.GetLastStatus() != Ok)
            return;
        ImageAttributes keyAttrs;
        if (keyOn == 1) {
            // The key matches with a tolerance of one step per channel, cut to the byte range: 128
            // matches 127 to 129, 0 matches 0 and 1, and 255 matches 254 and 255. A pixel vanishes
            // only if all three channels match.
            auto lo = [](int v) { return BYTE(std::clamp(v - 1, 0, 255)); };
            auto hi = [](int v) { return BYTE(std::clamp(v + 1, 0, 255)); };
            const int r = GetRValue(key), gr = GetGValue(key), b = GetBValue(key);
            keyAttrs.SetColorKey(Color(255, lo(r), lo(gr), lo(b)), Color(255, hi(r), hi(gr), hi(b)));
        }
        // The picture owns the stored form; pForm only points to it and must not be deleted here.
        pForm = &pBitmap->KeepDrawForm(formKey, keyAttrs.Apply(dib.Q()));
    }
    Bitmap bitmap(*pForm);
    if (bitmap.GetLastStatus() != Ok)
        return;
    // Only the proxy's own transparency is left to apply at the paint (an identity matrix
    // changes no pixel, so it is not applied at all).
    ImageAttributes attrs;
    if (m_byAlpha != 255) {
        ColorMatrix cm{};
        for (int i = 0; i < 5; ++i)
            cm.m[i][i] = 1.0f;
        // Scales each pixel's alpha and leaves its colour alone: a proxy alpha of 51 gives the
        // factor 0.2. Pixels already keyed out have alpha 0 and stay invisible.
        cm.m[3][3] = REAL(m_byAlpha) / 255.0f;
        attrs.SetColorMatrix(&cm);
    }

    Graphics g(pDC->GetSafeHdc());
    PrepareGraphics(g);
    g.SetCompositingMode(CompositingModeSourceOver);
    g.SetCompositingQuality(CompositingQualityHighQuality);
    // Replaces the half-pixel offset set by PrepareGraphics, which suits outlines but would shift
    // a picture against the whole-pixel grid.
    g.SetPixelOffsetMode(PixelOffsetModeHighSpeed);
    g.SetSmoothingMode(SmoothingModeHighSpeed);
    g.SetInterpolationMode(InterpolationModeHighQuality);

    RectF dest(REAL(rcDest.left), REAL(rcDest.top), REAL(rcDest.right - rcDest.left), REAL(rcDest.bottom - rcDest.top));
    if (degrees != 0) {
        // A rotated picture keeps its source size about the destination's centre.
        const PointF c(dest.X + dest.Width / 2, dest.Y + dest.Height / 2);
        g.TranslateTransform(c.X, c.Y);
        g.RotateTransform(REAL(degrees));
        g.TranslateTransform(-c.X, -c.Y);
        // For a destination of 100 by 50 at the origin and a source of 40 by 20, the centre is
        // (50, 25) and the picture goes to (30, 15) at 40 by 20, so the destination's size no
        // longer scales it.
        dest = RectF(c.X - REAL(cxSrc) / 2, c.Y - REAL(cySrc) / 2, REAL(cxSrc), REAL(cySrc));
    }
    // Only the given source rectangle is drawn, stretched to dest if the sizes differ.
    g.DrawImage(&bitmap, dest, REAL(xSrc), REAL(ySrc), REAL(cxSrc), REAL(cySrc), UnitPixel, &attrs);
}

// ------------------------------------------------------------------------- ports, tab order

void CQZPGDIPlusProxy::DoDrawTabOrder(CDC* pDC, const CRect& rc, const COLORREF& cr, CString strText)
{
    // The background goes down first, since it would otherwise cover the number. Neither the
    // switch nor the proxy's alpha is consulted.
    CQZDrawHelper::FillRectFast(pDC, rc, cr);
    YJDraw()->GDIText(pDC, strText, rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

// Draws nothing, and as an override it also keeps the base class version from running through this
// proxy.
void CQZPGDIPlusProxy::DoDrawCustomPort(CDC*, const CPoint&, const int&, const int&, COLORREF, COLORREF, int, int)
{
}

// Empty in the same way, so tracking a custom port leaves no mark from this proxy.
void CQZPGDIPlusProxy::DoDrawCustomTrackPort(CDC*, const CPoint&, const int&, const int&)
{
}
