// Object, state and fills of the GDI+ proxy, and the flagged-polygon and colour-stop helpers.
#include "ExtSource/QZPGDIPlusProxy.h"

#include "ExtSource/GdiPlusCache.h"
#include "ExtSource/GdiPlusPoints.h"
#include "korvane/QZDrawHelper.h"
#include "korvane/QZGlobal.h"
#include "korvane/QZPPolygon.h"
#include "platform/gdiplus/CDC.h"
#include "platform/gdiplus/GdiObjects.h"

#include <algorithm>
#include <memory>
#include <ostream>

using namespace Gdiplus;

// Lets the framework create the proxy from its runtime class, which relies on the default
// constructor below.
IMPLEMENT_DYNCREATE(CQZPGDIPlusProxy, CQZPVisualProxy)

namespace {
using qzgdiplus::BezierCount;
using qzgdiplus::BoundOf;
using qzgdiplus::ToPoints;

bool IsGradient(UINT t)
{
    return t >= QZP_FILL_GRADIENT_FIRST && t <= QZP_FILL_GRADIENT_LAST;
}
}

// Appends one closed figure to the path and leaves figures already in it alone. As with GDI's
// RoundRect, corner gives the full width and height of the corner ellipse, so the radii are half
// of it, rounded down: a corner of 15 gives radius 7 and arcs 14 wide.
void QZBuildRoundRectPath(GraphicsPath& path, const RECT& rc, POINT corner)
{
    const LONG w = rc.right - rc.left, h = rc.bottom - rc.top;
    LONG rx = corner.x / 2, ry = corner.y / 2;
    // Limits the radius to half the side so that opposite arcs cannot overlap. With a width of 30
    // and corner.x of 40, rx starts as 20, 30 > 40 fails and rx becomes 15, which turns the whole
    // top edge into two arcs.
    if (!(w > 2 * rx))
        rx = w / 2;
    if (!(h > 2 * ry))
        ry = h / 2;
    const REAL left = REAL(rc.left), top = REAL(rc.top), right = REAL(rc.left + w), bottom = REAL(rc.top + h);
    const REAL dx = REAL(2 * rx), dy = REAL(2 * ry);
    // The arcs run clockwise from the left end of the top edge. GDI+ joins each arc to the end of
    // the one before with a straight line, so the sides need no AddLine, but the order of the four
    // calls matters.
    path.AddArc(left, top, dx, dy, 180.0f, 90.0f);
    path.AddArc(right - dx, top, dx, dy, 270.0f, 90.0f);
    path.AddArc(right - dx, bottom - dy, dx, dy, 0.0f, 90.0f);
    path.AddArc(left, bottom - dy, dx, dy, 90.0f, 90.0f);
    path.CloseFigure();
}

CQZPGDIPlusProxy::CQZPGDIPlusProxy() = default;
CQZPGDIPlusProxy::~CQZPGDIPlusProxy() = default;

void CQZPGDIPlusProxy::AssertValid() const
{
    CQZPVisualProxy::AssertValid();
}

void CQZPGDIPlusProxy::Dump(std::ostream& dc) const
{
    CQZPVisualProxy::Dump(dc);
    // The cast prints the alpha as a number; a BYTE would go to the stream as a character.
    dc << "alpha " << int(m_byAlpha) << ", GDI+ " << (m_bGDIPlus ? "on" : "off") << "\n";
}

// ------------------------------------------------------------------------ switches and state

void CQZPGDIPlusProxy::PrepareTransX(const BYTE& alpha)
{
    // Stays in force for all later drawing through this proxy until the next call; it is not reset
    // after a fill.
    m_byAlpha = alpha;
}
// Constant whatever the switch says; GetGDIPlus reports the switch that Create sets.
BOOL CQZPGDIPlusProxy::IsGDIPlus()
{
    return TRUE;
}
void CQZPGDIPlusProxy::Create(const int& bOn)
{
    // Only the switch is stored. Graphics objects are made per drawing call, so it can be changed
    // between any two calls.
    m_bGDIPlus = bOn;
}
void CQZPGDIPlusProxy::ReleaseC()
{
}
BOOL CQZPGDIPlusProxy::GetGDIPlus()
{
    return m_bGDIPlus;
}

// Both this proxy's own switch and the library-wide one must be on. The fills that ask here hand
// the call unchanged to the base class when either is off.
BOOL CQZPGDIPlusProxy::UseGdiPlus() const
{
    return m_bGDIPlus && gfxData.m_bGDIPlus;
}

// Every Graphics used for filling here passes through this before it draws. Source-over makes the
// alpha in pens and brushes blend with what is already on the device, and the pixel page unit
// keeps path coordinates from being scaled by the page transform.
void CQZPGDIPlusProxy::PrepareGraphics(Graphics& g)
{
    g.SetCompositingMode(CompositingModeSourceOver);
    g.SetSmoothingMode(SmoothingModeHighQuality);
    g.SetPixelOffsetMode(PixelOffsetModeHalf);
    g.SetPageUnit(UnitPixel);
}

// The pen comes from the device context, so the caller must select it before the fill. The result
// is borrowed from the pen cache and may be null, which callers take as no outline.
Pen* CQZPGDIPlusProxy::CurrentPen(CDC* pDC, const BYTE* pAlpha) const
{
    return CGdiPlusPenCache::GetInstance()->GetPen(pDC->GetCurrentPen(), pAlpha);
}

// Returns the brush for a fill type, or null when there is none to draw with here. pOwned tells
// the two lifetimes apart: a gradient depends on the rectangle and is new, so the caller deletes
// it, while the other brushes belong to the brush cache and must not be deleted. One alpha serves
// both colours.
Brush* CQZPGDIPlusProxy::FillBrush(UINT nFillType, COLORREF crFill, COLORREF crBack, const CRect& rcGradient,
                                   const BYTE* pAlpha, bool* pOwned) const
{
    *pOwned = false;
    if (IsGradient(nFillType)) {
        *pOwned = true;
        return CreateGradientBrush(int(nFillType), crFill, crBack, rcGradient, pAlpha, pAlpha);
    }
    if (nFillType >= QZP_FILL_LIBRARY_FIRST)
        return nullptr;
    return CGdiPlusBrushCache::GetInstance()->GetBrush(int(nFillType), crFill, crBack, pAlpha, pAlpha);
}

// Common end of the GDI+ fills: takes the selected pen, finds the brush, then fills and outlines
// the path. Without a brush, because bFill is false or the type has none, only the outline is
// drawn; without a pen, only the fill. rcGradient matters for gradient types alone.
void CQZPGDIPlusProxy::StandardFill(CDC* pDC, const GraphicsPath& path, UINT nFillType, COLORREF crFill,
                                    COLORREF crBack, const CRect& rcGradient, const BYTE* pAlpha, bool bFill)
{
    Pen* pen = CurrentPen(pDC, pAlpha);
    bool owned = false;
    Brush* brush = bFill ? FillBrush(nFillType, crFill, crBack, rcGradient, pAlpha, &owned) : nullptr;
    // Holds only an owned gradient brush, so a cached one is never deleted. It is declared before
    // the Graphics and therefore destroyed after it.
    std::unique_ptr<Brush> hold(owned ? brush : nullptr);
    Graphics g(pDC->GetSafeHdc());
    PrepareGraphics(g);
    if (brush) {
        // The ellipse gradients cover only their ellipse; the outer colour fills the rest.
        if (nFillType == 56 || nFillType == 57) {
            // This request may replace the single entry of the brush cache. That does not touch
            // the brush in use, because types 56 and 57 are gradients and their brush is held
            // outside the cache. Type 56 has crFill as its outer colour, type 57 crBack.
            Brush* under = CGdiPlusBrushCache::GetInstance()->GetBrush(1, nFillType == 56 ? crFill : crBack, 0,
                                                                        pAlpha, pAlpha);
            if (under)
                g.FillPath(under, &path);
        }
        if (pen) {
            g.FillDrawPath(brush, pen, &path);
            return;
        }
        g.FillPath(brush, &path);
    }
    if (pen)
        g.DrawPath(pen, &path);
}

// Used after the library has painted a fill type of its own: only the outline is drawn, over that
// fill. The alpha is passed in because some callers want an opaque line whatever the proxy's alpha
// is.
void CQZPGDIPlusProxy::OutlineOnly(CDC* pDC, const GraphicsPath& path, const BYTE* pAlpha)
{
    Pen* pen = CurrentPen(pDC, pAlpha);
    Graphics g(pDC->GetSafeHdc());
    PrepareGraphics(g);
    if (pen)
        g.DrawPath(pen, &path);
}

// ------------------------------------------------------------------------------------- fills

void CQZPGDIPlusProxy::FillCloseBezier(CDC* pDC, POINT* pts, int count, COLORREF crFill, COLORREF crBack,
                                       UINT nFillType, CBrush* pBrush)
{
    if (!UseGdiPlus()) {
        CQZPVisualProxy::FillCloseBezier(pDC, pts, count, crFill, crBack, nFillType, pBrush);
        return;
    }
    const auto p = ToPoints(pts, count);
    GraphicsPath path(FillModeAlternate);
    // Passes only whole segments: 9 points give 1 + 8 / 3 * 3 = 7, so the last two are dropped,
    // and fewer than 4 give 0.
    path.AddBeziers(p.data(), BezierCount(count));
    path.CloseFigure();
    // Fill types from here up are painted by the library. Its fill has to come first, since the
    // outline must lie on top. The line is opaque here, whereas FillBezier uses the proxy's alpha.
    if (nFillType >= QZP_FILL_LIBRARY_FIRST) {
        CQZPVisualProxy::FillCloseBezier(pDC, pts, count, crFill, crBack, nFillType, pBrush);
        const BYTE opaque = 255;
        OutlineOnly(pDC, path, &opaque);
        return;
    }
    // The box covers all points, control points included, so a gradient may span more than the
    // visible curve.
    StandardFill(pDC, path, nFillType, crFill, crBack, BoundOf(pts, count), &m_byAlpha);
}

void CQZPGDIPlusProxy::FillBezier(CDC* pDC, POINT* pts, int count, COLORREF crFill, COLORREF crBack, UINT nFillType,
                                  CBrush* pBrush)
{
    if (!UseGdiPlus()) {
        CQZPVisualProxy::FillBezier(pDC, pts, count, crFill, crBack, nFillType, pBrush);
        return;
    }
    const auto p = ToPoints(pts, count);
    GraphicsPath path(FillModeAlternate);
    path.AddBeziers(p.data(), BezierCount(count));
    path.CloseFigure();
    if (nFillType >= QZP_FILL_LIBRARY_FIRST) {
        CQZPVisualProxy::FillBezier(pDC, pts, count, crFill, crBack, nFillType, pBrush);
        // The outline follows the proxy's alpha here, unlike in FillCloseBezier.
        OutlineOnly(pDC, path, &m_byAlpha);
        return;
    }
    StandardFill(pDC, path, nFillType, crFill, crBack, BoundOf(pts, count), &m_byAlpha);
}

void CQZPGDIPlusProxy::FillPoly(CDC* pDC, POINT* pts, int count, COLORREF crFill, COLORREF crBack, UINT nFillType,
                                CBrush* pBrush)
{
    if (!UseGdiPlus()) {
        CQZPVisualProxy::FillPoly(pDC, pts, count, crFill, crBack, nFillType, pBrush);
        return;
    }
    const auto p = ToPoints(pts, count);
    GraphicsPath path(FillModeAlternate);
    // A polygon needs at least two points; with fewer the path stays empty and nothing is drawn
    // from it.
    if (count >= 2)
        path.AddPolygon(p.data(), count);
    if (nFillType >= QZP_FILL_LIBRARY_FIRST) {
        CQZPVisualProxy::FillPoly(pDC, pts, count, crFill, crBack, nFillType, pBrush);
        OutlineOnly(pDC, path, &m_byAlpha);
        return;
    }
    StandardFill(pDC, path, nFillType, crFill, crBack, BoundOf(pts, count), &m_byAlpha);
}

BOOL CQZPGDIPlusProxy::FillPolyPolygon(CDC* pDC, POINT* pts, int* counts, int nPolys, CRect rcBound,
                                       COLORREF crFill, COLORREF crBack, UINT nFillType, CBrush* pBrush)
{
    if (!UseGdiPlus())
        return CQZPVisualProxy::FillPolyPolygon(pDC, pts, counts, nPolys, rcBound, crFill, crBack, nFillType, pBrush);
    // All polygons go into one path. With the alternate mode, a polygon lying inside another cuts
    // a hole instead of being painted over it.
    GraphicsPath path(FillModeAlternate);
    int total = 0;
    for (int i = 0; counts && i < nPolys; ++i) {
        // pts holds the polygons one after the other, so total is the start of the next one. A
        // negative count is taken as 0: counts 4, -1, 3 give polygons at offsets 0 and 4 and a
        // total of 7. A single point adds no figure but still moves the offset.
        const int n = std::max(0, counts[i]);
        const auto p = ToPoints(pts + total, n);
        if (n >= 2) {
            path.StartFigure();
            path.AddPolygon(p.data(), n);
        }
        total += n;
    }
    if (nFillType >= QZP_FILL_LIBRARY_FIRST) {
        CQZPVisualProxy::FillPolyPolygon(pDC, pts, counts, nPolys, rcBound, crFill, crBack, nFillType, pBrush);
        OutlineOnly(pDC, path, &m_byAlpha);
        return TRUE;
    }
    // The total counts every point passed over, so a gradient runs once across all polygons
    // instead of starting anew in each.
    StandardFill(pDC, path, nFillType, crFill, crBack, BoundOf(pts, total), &m_byAlpha);
    return TRUE;
}

void CQZPGDIPlusProxy::FillCanShape(CDC* pDC, POINT* pts, int count, COLORREF crFill, COLORREF crBack,
                                    UINT nFillType, CBrush* pBrush)
{
    // The can's figure reads points 6 to 19; a shorter outline is no can and is drawn by the
    // library as the polygon it is.
    if (!UseGdiPlus() || !pts || count < 20) {
        CQZPVisualProxy::FillCanShape(pDC, pts, count, crFill, crBack, nFillType, pBrush);
        return;
    }
    const auto p = ToPoints(pts, count);
    GraphicsPath path(FillModeAlternate);
    // The body is the four-sided figure 19, 12, 6, 13.
    path.AddLine(p[19], p[12]);
    path.AddLine(p[12], p[6]);
    path.AddLine(p[6], p[13]);
    path.AddLine(p[13], p[19]);
    path.CloseFigure();
    path.StartFigure();
    // Seven points, 13 to 19, make two Bezier segments: 13 to 16 and 16 to 19. Closing joins 19 to
    // 13, the same edge that closes the body. Point 19 is the highest index read, hence the
    // minimum of 20 points.
    path.AddBeziers(&p[13], 7);
    path.CloseFigure();
    if (nFillType >= QZP_FILL_LIBRARY_FIRST) {
        CQZPVisualProxy::FillCanShape(pDC, pts, count, crFill, crBack, nFillType, pBrush);
        OutlineOnly(pDC, path, &m_byAlpha);
        return;
    }
    StandardFill(pDC, path, nFillType, crFill, crBack, BoundOf(pts, count), &m_byAlpha);
}

void CQZPGDIPlusProxy::FillRect(CDC* pDC, QZPRect rc, COLORREF crFill, COLORREF crBack, UINT nFillType,
                                CBrush* pBrush)
{
    if (!UseGdiPlus()) {
        CQZPVisualProxy::FillRect(pDC, rc, crFill, crBack, nFillType, pBrush);
        return;
    }
    GraphicsPath path(FillModeAlternate);
    path.AddRectangle(Rect(rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top));
    if (nFillType >= QZP_FILL_LIBRARY_FIRST) {
        CQZPVisualProxy::FillRect(pDC, rc, crFill, crBack, nFillType, pBrush);
        const BYTE opaque = 255;
        OutlineOnly(pDC, path, &opaque);
        // Done after the library's fill, which may still need the stops. Anything that reads the
        // proxy's gradient later finds it empty until new stops are set.
        GetGradient().GetStops().clear();
        return;
    }
    const CRect rcGrad(rc.left, rc.top, rc.right, rc.bottom);
    // An alpha of 0 skips the brush altogether, so no fill is painted; the outline is still
    // requested.
    StandardFill(pDC, path, nFillType, crFill, crBack, rcGrad, &m_byAlpha, m_byAlpha != 0);
}

void CQZPGDIPlusProxy::FillRoundRect(CDC* pDC, QZPRect rc, QZPPoint corner, COLORREF crFill, COLORREF crBack,
                                     UINT nFillType, CBrush* pBrush)
{
    if (!UseGdiPlus()) {
        CQZPVisualProxy::FillRoundRect(pDC, rc, corner, crFill, crBack, nFillType, pBrush);
        return;
    }
    GraphicsPath path(FillModeAlternate);
    QZBuildRoundRectPath(path, rc, corner);
    if (nFillType >= QZP_FILL_LIBRARY_FIRST) {
        CQZPVisualProxy::FillRoundRect(pDC, rc, corner, crFill, crBack, nFillType, pBrush);
        const BYTE opaque = 255;
        OutlineOnly(pDC, path, &opaque);
        return;
    }
    // The gradient uses the full rectangle, corners included, so its colours match those of a
    // plain rectangle of the same size.
    StandardFill(pDC, path, nFillType, crFill, crBack, CRect(rc.left, rc.top, rc.right, rc.bottom), &m_byAlpha);
}

void CQZPGDIPlusProxy::FillEllipse(CDC* pDC, QZPRect rc, COLORREF crFill, COLORREF crBack, UINT nFillType,
                                   CBrush* pBrush)
{
    if (!UseGdiPlus()) {
        CQZPVisualProxy::FillEllipse(pDC, rc, crFill, crBack, nFillType, pBrush);
        return;
    }
    GraphicsPath path(FillModeAlternate);
    path.AddEllipse(Rect(rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top));
    if (nFillType >= QZP_FILL_LIBRARY_FIRST) {
        CQZPVisualProxy::FillEllipse(pDC, rc, crFill, crBack, nFillType, pBrush);
        const BYTE opaque = 255;
        OutlineOnly(pDC, path, &opaque);
        return;
    }
    StandardFill(pDC, path, nFillType, crFill, crBack, CRect(rc.left, rc.top, rc.right, rc.bottom), &m_byAlpha,
                 m_byAlpha != 0);
}

// Works with the caller's alpha for both pen and brush, and always draws with GDI+: the switches
// are not asked and the library is not called. A fill type that the library paints itself
// therefore gets an outline only.
void CQZPGDIPlusProxy::FillEllipseAlpha(CDC* pDC, const BYTE* pAlpha, const RECT& rc, int bFill, COLORREF crFill,
                                        COLORREF crBack, UINT nFillType)
{
    GraphicsPath path(FillModeAlternate);
    path.AddEllipse(Rect(rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top));
    Pen* pen = CurrentPen(pDC, pAlpha);
    bool owned = false;
    // bFill must be exactly 1; another non-zero value counts as no fill. The test of the proxy's
    // own alpha comes on top of the alpha passed in.
    Brush* brush = bFill == 1 && m_byAlpha != 0
                       ? FillBrush(nFillType, crFill, crBack, CRect(rc.left, rc.top, rc.right, rc.bottom), pAlpha,
                                   &owned)
                       : nullptr;
    std::unique_ptr<Brush> hold(owned ? brush : nullptr);
    Graphics g(pDC->GetSafeHdc());
    PrepareGraphics(g);
    if (brush)
        g.FillPath(brush, &path);
    if (pen)
        g.DrawPath(pen, &path);
}

BOOL CQZPGDIPlusProxy::FillCircle(CDC* pDC, CRect rc, COLORREF crFill, COLORREF crBack, UINT nFillType,
                                  CBrush* pBrush)
{
    // Takes the rectangle as it is, so unequal sides give an ellipse. The switches and the
    // library's fill types are dealt with there.
    FillEllipse(pDC, QZPRect(rc.left, rc.top, rc.right, rc.bottom), crFill, crBack, nFillType, pBrush);
    return TRUE;
}

void CQZPGDIPlusProxy::FillShadowCloseBezier(CDC* pDC, POINT* pts, int count, COLORREF crFill, COLORREF crBack,
                                             UINT nFillType, CPoint ptOffset, CBrush* pBrush)
{
    // The library's shift-fill-shift-back reaches this proxy's own closed-Bezier fill.
    CQZPVisualProxy::FillShadowCloseBezier(pDC, pts, count, crFill, crBack, nFillType, ptOffset, pBrush);
}

// ------------------------------------------------------------------------------ simple fills

namespace {
// Outline first, then the fill over its inner half.
void SimpleFill(CDC* pDC, const GraphicsPath& path, COLORREF cr, int bNoFill, const BYTE* pAlpha)
{
    Graphics g(pDC->GetSafeHdc());
    CQZPGDIPlusProxy::PrepareGraphics(g);
    // Pen and brush come from different caches, so asking for one cannot invalidate the other, and
    // both stay usable until the end of the function.
    Pen* pen = CGdiPlusPenCache::GetInstance()->GetPen(pDC->GetCurrentPen(), pAlpha);
    // Only a bNoFill of 0 fills. Type 1 is a solid brush, so the second colour has no part in the
    // result and is a fixed 0.
    Brush* brush = bNoFill == 0 ? CGdiPlusBrushCache::GetInstance()->GetBrush(1, cr, 0, pAlpha, pAlpha) : nullptr;
    if (pen)
        g.DrawPath(pen, &path);
    if (brush)
        g.FillPath(brush, &path);
}
}

void CQZPGDIPlusProxy::S_FillPolygon(CDC* pDC, POINT* pts, int count, const COLORREF& cr, const int& bNoFill)
{
    if (!UseGdiPlus()) {
        const int zero = 0;
        CQZPVisualProxy::S_FillPolygon(pDC, pts, count, cr, zero);
        return;
    }
    const auto p = ToPoints(pts, count);
    GraphicsPath path(FillModeAlternate);
    if (count >= 2)
        path.AddPolygon(p.data(), count);
    SimpleFill(pDC, path, cr, bNoFill, &m_byAlpha);
}

void CQZPGDIPlusProxy::S_Ellipse(CDC* pDC, RECT* prc, const COLORREF& cr, const int& bNoFill)
{
    // Tested before the switches, so a null rectangle draws nothing in either mode.
    if (!prc)
        return;
    if (!UseGdiPlus()) {
        const int zero = 0;
        CQZPVisualProxy::S_Ellipse(pDC, prc, cr, zero);
        return;
    }
    GraphicsPath path(FillModeAlternate);
    path.AddEllipse(Rect(prc->left, prc->top, prc->right - prc->left, prc->bottom - prc->top));
    SimpleFill(pDC, path, cr, bNoFill, &m_byAlpha);
}

void CQZPGDIPlusProxy::S_Rect(CDC* pDC, RECT* prc, const COLORREF& cr, const int& bNoFill)
{
    if (!prc)
        return;
    if (!UseGdiPlus()) {
        const int zero = 0;
        CQZPVisualProxy::S_Rect(pDC, prc, cr, zero);
        return;
    }
    GraphicsPath path(FillModeAlternate);
    path.AddRectangle(Rect(prc->left, prc->top, prc->right - prc->left, prc->bottom - prc->top));
    SimpleFill(pDC, path, cr, bNoFill, &m_byAlpha);
}

void CQZPGDIPlusProxy::S_RoundRect(CDC* pDC, RECT* prc, CPoint corner, const COLORREF& cr, const int& bNoFill)
{
    if (!prc)
        return;
    if (!UseGdiPlus()) {
        const int zero = 0;
        CQZPVisualProxy::S_RoundRect(pDC, prc, corner, cr, zero);
        return;
    }
    GraphicsPath path(FillModeAlternate);
    // The same path builder as in FillRoundRect, so both calls give the same corners for the same
    // corner size.
    QZBuildRoundRectPath(path, *prc, corner);
    SimpleFill(pDC, path, cr, bNoFill, &m_byAlpha);
}

// ------------------------------------------------------------------------- flagged polygons

BOOL CQZPGDIPlusProxy::FillNewPolygonBezier(CDC* pDC, CRect rcBound, UINT count, qzpPointExt* pts, BYTE* flags,
                                            COLORREF crFill, COLORREF crBack, UINT nFillType, CBrush* pBrush)
{
    if (!UseGdiPlus())
    {
        CQZPVisualProxy::FillNewPolygonBezier(pDC, rcBound, count, pts, flags, crFill, crBack, nFillType, pBrush);
        return TRUE;
    }
    // No return here: after the library's fill the code goes on to build the path, and
    // FillPolyDrawPath then gets a bFill of 0 and adds only the outline.
    if (nFillType >= QZP_FILL_LIBRARY_FIRST)
        CQZPVisualProxy::FillNewPolygonBezier(pDC, rcBound, count, pts, flags, crFill, crBack, nFillType, pBrush);
    if (!pts || count == 0)
        return TRUE;
    // One output entry per input point is enough, because the conversion turns each point into
    // exactly one drawing record.
    std::vector<POINT> outPts(count);
    std::vector<BYTE> outTypes(count);
    const int n = int(count);
    qzpPointExt* const ptsArr[1] = {pts};
    BYTE* const flagArr[1] = {flags};
    BuildPolyDrawArrays(TRUE, 1, &n, ptsArr, flagArr, outPts.data(), outTypes.data());
    FillPolyDrawPath(pDC, &m_byAlpha, outPts.data(), outTypes.data(), n, nFillType < QZP_FILL_LIBRARY_FIRST ? 1 : 0,
                     crFill, crBack, nFillType);
    return TRUE;
}

// Sorts the composite by its non-empty polygons. One polygon goes to the flagged or the plain
// polygon fill, and several with at least one flag array go to DrawPolyPolygonBezier. For the rest
// it returns FALSE with nothing drawn, which tells the caller that the figure is still to be
// painted.
BOOL CQZPGDIPlusProxy::FillNewPolyPolygon(CDC* pDC, CRect rcBound, WORD nPolys, QZPSimpleCompositePolygon& poly,
                                          COLORREF crFill, COLORREF crBack, UINT nFillType, CBrush* pBrush)
{
    if (!UseGdiPlus()) {
        CQZPVisualProxy::FillNewPolyPolygon(pDC, rcBound, nPolys, poly, crFill, crBack, nFillType, pBrush);
        return TRUE;
    }
    std::vector<int> counts;
    std::vector<qzpPointExt*> ptsArr;
    std::vector<BYTE*> flagArr;
    bool anyFlags = false;
    // The smaller of the two counts keeps GetPolygon within the composite when nPolys is too
    // large.
    const int n = std::min<int>(nPolys, poly.GetPolygonCount());
    for (int i = 0; i < n; ++i) {
        QZPSimplePolygon& p = poly.GetPolygon(i);
        if (p.GetPointCount() == 0)
            continue;
        counts.push_back(p.GetPointCount());
        // These arrays only borrow the points and flags of the polygons, so poly must stay
        // unchanged until the drawing call has returned.
        ptsArr.push_back(p.GetPoints());
        flagArr.push_back(p.DoGetFlagAry());
        anyFlags = anyFlags || p.DoGetFlagAry() != nullptr;
    }
    if (counts.size() == 1) {
        if (flagArr[0])
            FillNewPolygonBezier(pDC, rcBound, UINT(counts[0]), ptsArr[0], flagArr[0], crFill, crBack, nFillType,
                                 pBrush);
        else {
            // FillPoly takes plain POINTs, so the extended points are copied into a temporary
            // array first.
            std::vector<POINT> p(static_cast<size_t>(counts[0]));
            for (int k = 0; k < counts[0]; ++k)
                p[static_cast<size_t>(k)] = {ptsArr[0][k].x, ptsArr[0][k].y};
            FillPoly(pDC, p.data(), counts[0], crFill, crBack, nFillType, pBrush);
        }
        return TRUE;
    }
    // One flag array is enough to take this way. Entries of flagArr may then be null for the
    // polygons that have straight edges only.
    if (counts.size() >= 2 && anyFlags) {
        DrawPolyPolygonBezier(pDC, rcBound, UINT(counts.size()), counts.data(), ptsArr.data(), flagArr.data(), crFill,
                              crBack, nFillType, pBrush);
        return TRUE;
    }
    // Reached with no non-empty polygon, or with several that all lack flags.
    return FALSE;
}

// Turns points with library flags into the point and type arrays of GDI's PolyDraw, all polygons
// in a row. The outputs need room for the sum of the counts. A polygon that is empty or has null
// points writes nothing, so the output can be shorter than that sum. A null flag array means
// straight lines throughout.
void CQZPGDIPlusProxy::BuildPolyDrawArrays(BOOL bClose, int nPolys, const int* counts, qzpPointExt* const* pts,
                                           BYTE* const* flags, POINT* ptsOut, BYTE* typesOut)
{
    int o = 0;
    for (int p = 0; p < nPolys; ++p) {
        const int n = counts[p];
        if (n <= 0 || !pts[p])
            continue;
        const qzpPointExt* src = pts[p];
        const BYTE* fl = flags ? flags[p] : nullptr;
        ptsOut[o] = {src[0].x, src[0].y};
        typesOut[o++] = PT_MOVETO;
        int j = 1;
        while (j < n) {
            // A Bezier is taken only when two control points and an end point are all there and
            // the end point's flag is 0, 1 or 3; otherwise this one point becomes a line vertex.
            // With 6 points, Bezier flags on 1 and 2 and a 0 on 3, the types are a move, three
            // Bezier entries and two lines.
            if (fl && j + 2 < n && fl[j] == QZP_PT_BEZIER && fl[j + 1] == QZP_PT_BEZIER &&
                (fl[j + 2] == 0 || fl[j + 2] == 1 || fl[j + 2] == 3)) {
                for (int k = 0; k < 3; ++k) {
                    ptsOut[o] = {src[j + k].x, src[j + k].y};
                    typesOut[o++] = PT_BEZIERTO;
                }
                j += 3;
            } else {
                ptsOut[o] = {src[j].x, src[j].y};
                typesOut[o++] = PT_LINETO;
                ++j;
            }
        }
        if (bClose)
            typesOut[o - 1] = BYTE(typesOut[o - 1] + 1);
    }
}

// Replays PolyDraw records into a GDI+ path. Figures are built in work and appended to result when
// one is closed; result is not cleared first. What is left at the end is closed with bCloseAtEnd,
// kept open with bKeepOpen, and otherwise dropped.
void CQZPGDIPlusProxy::BuildPolyDrawPath(const POINT* pts, const BYTE* types, int count, BOOL bCloseAtEnd,
                                         BOOL bKeepOpen, GraphicsPath& result)
{
    GraphicsPath work(FillModeAlternate);
    PointF current(0, 0), start;
    bool hasStart = false;
    // GDI+ segments need explicit start points, while PolyDraw continues from the last position,
    // so current has to follow every record.
    auto pt = [&](int i) { return PointF(REAL(pts[i].x), REAL(pts[i].y)); };
    auto closeFigure = [&]() {
        if (!hasStart)
            return;
        work.CloseFigure();
        // FALSE keeps the figure separate; TRUE would join it by a line to the last one in result.
        result.AddPath(&work, FALSE);
        work.Reset();
        // After a close the position returns to the figure's start, as it does in GDI.
        current = start;
        hasStart = false;
    };
    for (int i = 0; pts && types && i < count; ++i) {
        switch (types[i]) {
        case PT_MOVETO:
            // A move while a figure is open closes that figure but leaves it in work, and it
            // reaches result together with the next one.
            if (hasStart && i > 0)
                work.CloseFigure();
            start = current = pt(i);
            hasStart = true;
            work.StartFigure();
            break;
        case PT_LINETO:
        case PT_LINETO | PT_CLOSEFIGURE:
            work.AddLine(current, pt(i));
            current = pt(i);
            if (types[i] & PT_CLOSEFIGURE)
                closeFigure();
            break;
        case PT_BEZIERTO:
        case PT_BEZIERTO | PT_CLOSEFIGURE:
            // A Bezier needs two more points; a truncated one at the end of the array is dropped.
            if (i + 2 >= count) {
                // Pushes the index past the end, because the break leaves only the switch.
                i = count;
                break;
            }
            work.AddBezier(current, pt(i), pt(i + 1), pt(i + 2));
            // Skips the two points already used, so that i stands on the segment's end point; the
            // loop adds the last step.
            i += 2;
            current = pt(i);
            if (types[i - 2] & PT_CLOSEFIGURE)
                closeFigure();
            break;
        default:
            break;
        }
    }
    // A lone point is no figure, hence the count test. The line back to the start is added
    // explicitly before the close.
    if (hasStart && count > 1 && bCloseAtEnd) {
        work.AddLine(current, start);
        work.CloseFigure();
        result.AddPath(&work, FALSE);
    } else if (bKeepOpen && work.GetPointCount() > 0)
        result.AddPath(&work, FALSE);
}

// Closes every figure before filling, the last one included, and lets the gradient span the box of
// all points. bFill must be exactly 1 to fill; otherwise only the outline is drawn with pAlpha.
void CQZPGDIPlusProxy::FillPolyDrawPath(CDC* pDC, const BYTE* pAlpha, const POINT* pts, const BYTE* types, int count,
                                        int bFill, COLORREF crFill, COLORREF crBack, UINT nFillType)
{
    GraphicsPath result(FillModeAlternate);
    BuildPolyDrawPath(pts, types, count, TRUE, FALSE, result);
    StandardFill(pDC, result, nFillType, crFill, crBack, BoundOf(pts, count), pAlpha, bFill == 1);
}

// ------------------------------------------------------------------- colour-stop brushes

namespace {
// Splits the stops into the parallel arrays that SetInterpolationColors takes, keeping their
// order. Fewer than two stops give false, and the callers then return no brush.
bool StopColours(const std::vector<QZ_COLORSTOP>& stops, std::vector<Color>& colors, std::vector<REAL>& positions)
{
    if (stops.size() < 2)
        return false;
    for (const auto& s : stops) {
        // The opacity is cut to a whole number, not rounded: 0.5 gives 127.
        colors.emplace_back(QZMakeArgb(s.crColor, BYTE(int(s.fOpacity * 255.0f) & 0xFF)));
        positions.push_back(s.fPosition);
    }
    return true;
}
}

// Builds a new brush from the proxy's current stops, with null when there are fewer than two. The
// caller owns the result.
Brush* CQZPGDIPlusProxy::GenLinearGradientBrush(RectF rect)
{
    std::vector<Color> colors;
    std::vector<REAL> positions;
    if (!StopColours(GetGradient().GetStops(), colors, positions))
        return nullptr;
    const WORD angle = GetGradient().GetAngle();
    LinearGradientBrush* brush;
    // Angles 90 and 270 run from left to right and 0 from top to bottom; the remaining angles take
    // the diagonal from the top left to the bottom right corner.
    if (angle == 90 || angle == 270)
        brush = new LinearGradientBrush(rect, colors.front(), colors.back(), LinearGradientModeHorizontal);
    else if (angle == 0)
        brush = new LinearGradientBrush(rect, colors.front(), colors.back(), LinearGradientModeVertical);
    else
        brush = new LinearGradientBrush(PointF(rect.X, rect.Y), PointF(rect.X + rect.Width, rect.Y + rect.Height),
                                        colors.front(), colors.back());
    // Replaces the two colours given to the constructor with the full list. GDI+ expects the first
    // position to be 0 and the last to be 1.
    brush->SetInterpolationColors(colors.data(), positions.data(), INT(colors.size()));
    return brush;
}

// Like the linear brush, new on each call and owned by the caller. It covers only the ellipse
// inside rect, so the corners stay unpainted.
Brush* CQZPGDIPlusProxy::GenRadialGradientBrush(RectF rect)
{
    std::vector<Color> colors;
    std::vector<REAL> positions;
    if (!StopColours(GetGradient().GetStops(), colors, positions))
        return nullptr;
    GraphicsPath path(FillModeAlternate);
    path.AddEllipse(rect);
    auto* brush = new PathGradientBrush(&path);
    brush->SetCenterPoint(PointF(rect.X + rect.Width / 2, rect.Y + rect.Height / 2));
    brush->SetCenterColor(colors.back());
    // In a path gradient position 0 lies on the boundary and 1 at the centre. The first stop
    // therefore colours the rim and the last the middle, which agrees with the centre colour set
    // above.
    brush->SetInterpolationColors(colors.data(), positions.data(), INT(colors.size()));
    return brush;
}
