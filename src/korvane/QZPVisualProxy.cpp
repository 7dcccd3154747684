// The library's own drawing: plain GDI through the device context. The application's proxy
// replaces most of it; what it hands back lands here.
#include "korvane/QZPVisualProxy.h"

#include "korvane/QZBitmap.h"
#include "korvane/QZDrawHelper.h"
#include "korvane/QZGlobal.h"
#include "korvane/QZPropBag.h"
#include "platform/archive/CObject.h"
#include "platform/gdiplus/CDC.h"
#include "platform/gdiplus/GdiObjects.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

// Supplies the runtime class that QZInit checks a passed proxy class against.
IMPLEMENT_DYNCREATE(CQZPVisualProxy, CObject)

CDC* CQZPVisualProxy::pDCGlyphs = nullptr;

namespace {
// Owns the current proxy. YJDraw creates a plain one on first use, and QZSetVisualProxy destroys
// the one it replaces, so a pointer taken from YJDraw must not be kept across a change of proxy.
std::unique_ptr<CQZPVisualProxy> g_pProxy;

// Averages the channels separately, rounding down: 255 and 0 give 127. FillBrush uses it to stand
// in for a gradient with one flat colour.
COLORREF Mix(COLORREF a, COLORREF b)
{
    return RGB((GetRValue(a) + GetRValue(b)) / 2, (GetGValue(a) + GetGValue(b)) / 2, (GetBValue(a) + GetBValue(b)) / 2);
}

// Solid brushes by colour, kept for the next shape of the same colour: a screen redraw fills
// hundreds of shapes, and making a brush costs more than filling a small shape.
CBrush* SolidBrush(COLORREF cr)
{
    static std::map<COLORREF, std::unique_ptr<CBrush>> cache;
    auto it = cache.find(cr);
    if (it != cache.end())
        return it->second.get();
    // Bounds the number of brushes held. Clearing destroys those handed out before, so a returned
    // pointer is meant for use at once and not for storing.
    if (cache.size() >= 4096)
        cache.clear();
    auto b = std::make_unique<CBrush>(cr);
    // Taken before the move, which leaves b empty.
    CBrush* p = b.get();
    cache.emplace(cr, std::move(b));
    return p;
}

// Selects the brush of a fill description for the life of the object.
class FillBrush {
public:
    // Sets only the brush; the outline of the figure drawn afterwards comes from the pen already
    // selected. A fill type outside the ranges tested here ends up as a solid fill in crFill.
    FillBrush(CDC* pDC, COLORREF crFill, COLORREF crBack, UINT nType) : m_pDC(pDC)
    {
        if (nType == QZP_FILL_NONE)
            m_pOld = static_cast<CBrush*>(pDC->SelectStockObject(NULL_BRUSH));
        else if (nType >= QZP_FILL_HATCH_FIRST && nType <= QZP_FILL_HATCH_LAST) {
            // The hatch lines take crBack and the gaps crFill. The remainder maps the type onto
            // GDI's six hatch styles, so the seventh hatch type starts again at the first style.
            m_brush.CreateHatchBrush(int(nType - QZP_FILL_HATCH_FIRST) % 6, crBack);
            m_oldBk = pDC->SetBkColor(crFill);
            // In opaque mode the gaps between the hatch lines are painted with the background
            // colour; in transparent mode they would show what lies beneath.
            m_oldMode = pDC->SetBkMode(OPAQUE);
            m_pOld = pDC->SelectObject(&m_brush);
            m_bRestoreBk = true;
        } else {
            COLORREF cr = crFill;
            if (nType == QZP_FILL_SOLID_BACK)
                cr = crBack;
            else if (nType >= QZP_FILL_GRADIENT_FIRST && nType <= QZP_FILL_GRADIENT_LAST)
                cr = Mix(crFill, crBack);
            m_pOld = pDC->SelectObject(SolidBrush(cr));
        }
    }
    // The body runs before the members are destroyed, so the old brush is back in the device
    // context by the time m_brush goes. A GDI object must not be deleted while it is selected.
    ~FillBrush()
    {
        if (m_pOld)
            m_pDC->SelectObject(m_pOld);
        if (m_bRestoreBk) {
            m_pDC->SetBkColor(m_oldBk);
            m_pDC->SetBkMode(m_oldMode);
        }
    }

private:
    CDC* m_pDC;
    CBrush m_brush;
    CBrush* m_pOld = nullptr;
    COLORREF m_oldBk = 0;
    int m_oldMode = 0;
    bool m_bRestoreBk = false;
};

// Expects a start point followed by triples of control, control, end, and appends to out without
// emptying it. Seven points are two curves and give 1 + 2 * 12 = 25 points.
void FlattenBezierRun(std::vector<POINT>& out, const POINT* pts, int count)
{
    if (count <= 0)
        return;
    out.push_back(pts[0]);
    // A curve needs its whole triple: with six points the loop stops at i = 4, and the last two
    // points add nothing.
    for (int i = 1; i + 2 < count + 0 && i + 2 <= count - 1 + 0; i += 3) {
        // The end of one curve, pts[i - 1], is the start of the next, which is why s begins at 1
        // below: 0 would repeat that point.
        const POINT a = pts[i - 1], b = pts[i], c = pts[i + 1], d = pts[i + 2];
        for (int s = 1; s <= 12; ++s) {
            const double t = s / 12.0, u = 1 - t;
            out.push_back({LONG(std::lround(u * u * u * a.x + 3 * u * u * t * b.x + 3 * u * t * t * c.x + t * t * t * d.x)),
                           LONG(std::lround(u * u * u * a.y + 3 * u * u * t * b.y + 3 * u * t * t * c.y + t * t * t * d.y))});
        }
    }
}

// Goes through QZPSimplePolygon so that drawing reads the flags by the same rule as
// QZPCreatePolygon. Null flags make the points straight steps. Unlike FlattenBezierRun it replaces
// the contents of out.
void FlattenFlagged(std::vector<POINT>& out, const qzpPointExt* pts, const BYTE* flags, int count)
{
    QZPSimplePolygon poly;
    for (int i = 0; i < count; ++i)
        poly.AddPoint(pts[i].x, pts[i].y, flags ? flags[i] : 0);
    QZPPolygon flat;
    QZPCreatePolygon(nullptr, poly, flat, 12);
    out = flat.Points();
}

// Catmull-Rom (cardinal, tension 0.5) spline through the points.
void Spline(std::vector<POINT>& out, const POINT* pts, int count, bool closed)
{
    out.clear();
    // Fewer than three points are copied unchanged, and a negative count gives an empty list.
    if (count < 3) {
        out.assign(pts, pts + std::max(0, count));
        return;
    }
    // Supplies neighbours beyond the ends. For a closed curve the index wraps, so with four points
    // -1 becomes 3; the extra + count is needed because % keeps the minus sign. For an open curve
    // the end points are repeated.
    auto at = [&](int i) -> const POINT& {
        if (closed)
            return pts[((i % count) + count) % count];
        return pts[std::clamp(i, 0, count - 1)];
    };
    // A closed curve has one more segment, from the last point back to the first.
    const int segs = closed ? count : count - 1;
    for (int i = 0; i < segs; ++i) {
        const POINT p0 = at(i - 1), p1 = at(i), p2 = at(i + 1), p3 = at(i + 2);
        // t runs from 0 to 0.9, because the end of a segment is the first point of the next. At t
        // = 0 the formula gives p1, so the curve passes through the given points. Four points
        // yield 40 when closed, and 30 plus the appended last point when open.
        for (int s = 0; s < 10; ++s) {
            const double t = s / 10.0, t2 = t * t, t3 = t2 * t;
            const double x = 0.5 * ((2 * p1.x) + (-p0.x + p2.x) * t + (2 * p0.x - 5 * p1.x + 4 * p2.x - p3.x) * t2 +
                                    (-p0.x + 3 * p1.x - 3 * p2.x + p3.x) * t3);
            const double y = 0.5 * ((2 * p1.y) + (-p0.y + p2.y) * t + (2 * p0.y - 5 * p1.y + 4 * p2.y - p3.y) * t2 +
                                    (-p0.y + 3 * p1.y - 3 * p2.y + p3.y) * t3);
            out.push_back({LONG(std::lround(x)), LONG(std::lround(y))});
        }
    }
    if (!closed)
        out.push_back(pts[count - 1]);
}

// GDI+ path types (0 start, 1 line, 3 Bezier, 0x80 close) to PolyDraw types.
std::vector<BYTE> PathTypesToPolyDraw(const BYTE* types, int count)
{
    std::vector<BYTE> out(size_t(std::max(0, count)));
    for (int i = 0; i < count; ++i) {
        // The mask removes the flag bits, so a closing Bezier point, 0x83, still reads as 3 and
        // becomes PT_BEZIERTO with PT_CLOSEFIGURE added.
        const BYTE t = types[i] & 0x07;
        BYTE r = t == 0 ? PT_MOVETO : (t == 3 ? PT_BEZIERTO : PT_LINETO);
        if (types[i] & 0x80)
            r |= PT_CLOSEFIGURE;
        out[size_t(i)] = r;
    }
    return out;
}

// Polygons of a PolyDraw description, Beziers flattened.
std::vector<std::vector<POINT>> PolyDrawFigures(const POINT* pts, const BYTE* types, int count)
{
    std::vector<std::vector<POINT>> figs;
    for (int i = 0; i < count; ++i) {
        // The close bit is dropped, so closing is up to the caller: polygon fills close their
        // figures themselves, and ExtPolyDrawLine goes by its bClose.
        const BYTE t = types[i] & ~PT_CLOSEFIGURE;
        // A list that does not begin with a move still gets a figure to put its points in.
        if (t == PT_MOVETO || figs.empty())
            figs.emplace_back();
        auto& f = figs.back();
        // The curve starts at the last point of the figure so far. Without one, or with fewer than
        // three points left, the point is added as a straight step.
        if (t == PT_BEZIERTO && i + 2 < count && !f.empty()) {
            const POINT run[4] = {f.back(), pts[i], pts[i + 1], pts[i + 2]};
            std::vector<POINT> flat;
            FlattenBezierRun(flat, run, 4);
            // The first flattened point is skipped, as it is the figure's last point already.
            f.insert(f.end(), flat.begin() + 1, flat.end());
            // Two more points were used up; the loop itself steps over the third.
            i += 2;
        } else
            f.push_back(pts[i]);
    }
    return figs;
}

// Hands the figures over in a single call, so the device context's fill mode decides how
// overlapping ones combine, and a figure inside another can become a hole. Filled one by one, the
// inner figure would be painted over the outer. Figures of fewer than two points are left out,
// since GDI's PolyPolygon does not accept them.
void FillFigures(CDC* pDC, const std::vector<std::vector<POINT>>& figs)
{
    std::vector<POINT> all;
    std::vector<int> counts;
    for (const auto& f : figs)
        if (f.size() >= 2) {
            all.insert(all.end(), f.begin(), f.end());
            counts.push_back(int(f.size()));
        }
    if (!counts.empty())
        pDC->PolyPolygon(all.data(), counts.data(), int(counts.size()));
}
}

CQZPVisualProxy::CQZPVisualProxy() = default;
CQZPVisualProxy::~CQZPVisualProxy() = default;

CQZPVisualProxy* CQZPVisualProxy::GetInstance()
{
    return YJDraw();
}

// Takes ownership of the proxy, which must therefore come from new, and deletes the previous one.
// After a null pointer the next YJDraw makes a plain proxy.
void QZSetVisualProxy(CQZPVisualProxy* pProxy)
{
    g_pProxy.reset(pProxy);
}

CQZPVisualProxy* YJDraw()
{
    if (!g_pProxy)
        g_pProxy = std::make_unique<CQZPVisualProxy>();
    return g_pProxy.get();
}

// Can be called again: the memory device context is made once, while a usable proxy class replaces
// the current proxy each time. With a null class, or one not derived from CQZPVisualProxy, the
// current proxy stays.
void QZInit(CRuntimeClass* pProxyClass, QZ_GUI_TYPE nType)
{
    gfxData.InitGUIType(int(nType));
    // The memory device context that proxies select bitmaps into for blending.
    static CDC glyphs;
    // The context is a static object because pDCGlyphs keeps pointing at it after this function
    // returns. If creating it fails, the pointer stays null and the next call tries again.
    if (!CQZPVisualProxy::pDCGlyphs && glyphs.CreateCompatibleDC(nullptr))
        CQZPVisualProxy::pDCGlyphs = &glyphs;
    if (!pProxyClass)
        return;
    // This check is what makes the static_cast below valid.
    if (!pProxyClass->IsDerivedFrom(RUNTIME_CLASS(CQZPVisualProxy)))
        return;
    CObject* pObj = pProxyClass->CreateObject();
    if (auto* pProxy = static_cast<CQZPVisualProxy*>(pObj)) {
        // Installed before Create runs, so code in Create that asks YJDraw already gets the new
        // proxy.
        QZSetVisualProxy(pProxy);
        const int on = nType == QZ_GUI_GDIPLUS;
        pProxy->Create(on);
    }
}

// ---------------------------------------------------------------- switches

void CQZPVisualProxy::PrepareTransX(const BYTE& alpha)
{
    // Stays in force until the next call. DoDrawBitmap reads it as the opacity, with 255 as fully
    // opaque.
    m_byProxyAlpha = alpha;
}
BOOL CQZPVisualProxy::IsGDIPlus()
{
    return FALSE;
}
void CQZPVisualProxy::Create(const int&)
{
}
void CQZPVisualProxy::ReleaseC()
{
}
BOOL CQZPVisualProxy::GetGDIPlus()
{
    return FALSE;
}
void CQZPVisualProxy::PrepareTransparent(const BYTE& alpha)
{
    PrepareTransX(alpha);
}

// ---------------------------------------------------------------- fills

void CQZPVisualProxy::FillCloseBezier(CDC* pDC, POINT* pts, int count, COLORREF crFill, COLORREF crBack,
                                      UINT nFillType, CBrush*)
{
    // Polygon takes straight edges, so the curves are flattened first; it joins the last point to
    // the first by itself.
    std::vector<POINT> flat;
    FlattenBezierRun(flat, pts, count);
    FillBrush b(pDC, crFill, crBack, nFillType);
    pDC->Polygon(flat.data(), int(flat.size()));
}

void CQZPVisualProxy::FillBezier(CDC* pDC, POINT* pts, int count, COLORREF crFill, COLORREF crBack, UINT nFillType,
                                 CBrush* pBrush)
{
    FillCloseBezier(pDC, pts, count, crFill, crBack, nFillType, pBrush);
}

void CQZPVisualProxy::FillPoly(CDC* pDC, POINT* pts, int count, COLORREF crFill, COLORREF crBack, UINT nFillType,
                               CBrush*)
{
    FillBrush b(pDC, crFill, crBack, nFillType);
    pDC->Polygon(pts, count);
}

BOOL CQZPVisualProxy::FillPolyPolygon(CDC* pDC, POINT* pts, int* counts, int nPolys, CRect, COLORREF crFill,
                                      COLORREF crBack, UINT nFillType, CBrush*)
{
    FillBrush b(pDC, crFill, crBack, nFillType);
    return pDC->PolyPolygon(pts, counts, nPolys);
}

void CQZPVisualProxy::FillCanShape(CDC* pDC, POINT* pts, int count, COLORREF crFill, COLORREF crBack,
                                   UINT nFillType, CBrush* pBrush)
{
    FillPoly(pDC, pts, count, crFill, crBack, nFillType, pBrush);
}

void CQZPVisualProxy::FillRect(CDC* pDC, QZPRect rc, COLORREF crFill, COLORREF crBack, UINT nFillType, CBrush*)
{
    // The common case of a screen, a solid rectangle with a thin solid outline, is the same
    // pixels as two solid fills: the outline's colour over the whole rectangle, then the fill
    // one pixel inside. That is much cheaper than the general figure.
    LOGPEN lp;
    CPen* pPen = pDC->GetCurrentPen();
    // Each condition keeps the two fills equal to the real figure: MM_TEXT makes a unit one pixel,
    // R2_COPYPEN writes colours unmixed, and a size above 2 leaves something inside the outline. A
    // rectangle with left and right swapped has a negative width and takes the general way below.
    if ((nFillType == QZP_FILL_SOLID || nFillType == QZP_FILL_SOLID_BACK) && pPen && pPen->GetLogPen(&lp) &&
        pDC->GetMapMode() == MM_TEXT && pDC->GetROP2() == R2_COPYPEN && rc.Width() > 2 && rc.Height() > 2) {
        const UINT style = lp.lopnStyle & PS_STYLE_MASK;
        const COLORREF fill = nFillType == QZP_FILL_SOLID ? crFill : crBack;
        // GDI draws a pen of width 0 one pixel wide, so 0 and 1 both qualify.
        if (style == UINT(PS_SOLID) && lp.lopnWidth.x <= 1) {
            pDC->FillSolidRect(&rc, lp.lopnColor);
            // A rectangle of 10 x 6 is covered with the outline colour and then refilled with 8 x
            // 4, which leaves a frame of one pixel.
            pDC->FillSolidRect(rc.left + 1, rc.top + 1, rc.Width() - 2, rc.Height() - 2, fill);
            return;
        }
    }
    FillBrush b(pDC, crFill, crBack, nFillType);
    pDC->Rectangle(&rc);
}

void CQZPVisualProxy::FillRoundRect(CDC* pDC, QZPRect rc, QZPPoint corner, COLORREF crFill, COLORREF crBack,
                                    UINT nFillType, CBrush*)
{
    FillBrush b(pDC, crFill, crBack, nFillType);
    // GDI takes the corner as the width and height of the rounding ellipse, so a corner of 10
    // rounds with a radius of 5.
    pDC->RoundRect(rc.left, rc.top, rc.right, rc.bottom, corner.x, corner.y);
}

void CQZPVisualProxy::FillEllipse(CDC* pDC, QZPRect rc, COLORREF crFill, COLORREF crBack, UINT nFillType, CBrush*)
{
    FillBrush b(pDC, crFill, crBack, nFillType);
    pDC->Ellipse(&rc);
}

BOOL CQZPVisualProxy::FillCircle(CDC* pDC, CRect rc, COLORREF crFill, COLORREF crBack, UINT nFillType,
                                 CBrush* pBrush)
{
    FillEllipse(pDC, QZPRect(rc), crFill, crBack, nFillType, pBrush);
    return TRUE;
}

void CQZPVisualProxy::FillShadowCloseBezier(CDC* pDC, POINT* pts, int count, COLORREF crFill, COLORREF crBack,
                                            UINT nFillType, CPoint ptOffset, CBrush* pBrush)
{
    // Shifts the caller's own points instead of a copy, so the array must be writable.
    for (int i = 0; pts && i < count; ++i) {
        pts[i].x += ptOffset.x;
        pts[i].y += ptOffset.y;
    }
    FillCloseBezier(pDC, pts, count, crFill, crBack, nFillType, pBrush);
    // Takes the shift back, so the caller finds its points as they were.
    for (int i = 0; pts && i < count; ++i) {
        pts[i].x -= ptOffset.x;
        pts[i].y -= ptOffset.y;
    }
}

BOOL CQZPVisualProxy::FillNewPolyPolygon(CDC* pDC, CRect, WORD nPolys, QZPSimpleCompositePolygon& poly,
                                         COLORREF crFill, COLORREF crBack, UINT nFillType, CBrush*)
{
    std::vector<std::vector<POINT>> figs;
    // Stops at the smaller of nPolys and the real count, since GetPolygon does not check its
    // index.
    for (int i = 0; i < nPolys && i < poly.GetPolygonCount(); ++i) {
        QZPSimplePolygon& p = poly.GetPolygon(i);
        if (p.GetPointCount() == 0)
            continue;
        figs.emplace_back();
        FlattenFlagged(figs.back(), p.GetPoints(), p.DoGetFlagAry(), p.GetPointCount());
    }
    // FALSE tells the caller that there was no point to draw.
    if (figs.empty())
        return FALSE;
    FillBrush b(pDC, crFill, crBack, nFillType);
    FillFigures(pDC, figs);
    return TRUE;
}

BOOL CQZPVisualProxy::FillNewPolygonBezier(CDC* pDC, CRect, UINT count, qzpPointExt* pts, BYTE* flags,
                                           COLORREF crFill, COLORREF crBack, UINT nFillType, CBrush*)
{
    std::vector<POINT> flat;
    FlattenFlagged(flat, pts, flags, int(count));
    FillBrush b(pDC, crFill, crBack, nFillType);
    pDC->Polygon(flat.data(), int(flat.size()));
    return TRUE;
}

BOOL CQZPVisualProxy::FillNewPolyLineBezier(CDC* pDC, CRect rc, UINT count, qzpPointExt* pts, BYTE* flags,
                                            COLORREF crFill, COLORREF crBack, UINT nFillType, CBrush* pBrush)
{
    return FillNewPolygonBezier(pDC, rc, count, pts, flags, crFill, crBack, nFillType, pBrush);
}

void CQZPVisualProxy::S_FillPolygon(CDC* pDC, POINT* pts, int count, const COLORREF& cr, const int& bNoFill)
{
    // With bNoFill the null brush is selected and just the outline appears, drawn by the current
    // pen. The other three S_ figures below follow the same scheme.
    FillBrush b(pDC, cr, cr, bNoFill ? QZP_FILL_NONE : QZP_FILL_SOLID);
    pDC->Polygon(pts, count);
}

void CQZPVisualProxy::S_Ellipse(CDC* pDC, RECT* prc, const COLORREF& cr, const int& bNoFill)
{
    FillBrush b(pDC, cr, cr, bNoFill ? QZP_FILL_NONE : QZP_FILL_SOLID);
    pDC->Ellipse(prc);
}

void CQZPVisualProxy::S_Rect(CDC* pDC, RECT* prc, const COLORREF& cr, const int& bNoFill)
{
    FillBrush b(pDC, cr, cr, bNoFill ? QZP_FILL_NONE : QZP_FILL_SOLID);
    pDC->Rectangle(prc);
}

void CQZPVisualProxy::S_RoundRect(CDC* pDC, RECT* prc, CPoint corner, const COLORREF& cr, const int& bNoFill)
{
    FillBrush b(pDC, cr, cr, bNoFill ? QZP_FILL_NONE : QZP_FILL_SOLID);
    pDC->RoundRect(prc->left, prc->top, prc->right, prc->bottom, corner.x, corner.y);
}

// ---------------------------------------------------------------- lines

void CQZPVisualProxy::DoDrawLine(CDC* pDC, const CPoint& ptFrom, const CPoint& ptTo)
{
    pDC->MoveTo(ptFrom);
    pDC->LineTo(ptTo);
}

void CQZPVisualProxy::DoDrawArrowLine(CDC* pDC, const CPoint& ptFrom, const CPoint& ptTo)
{
    DoDrawLine(pDC, ptFrom, ptTo);
}

void CQZPVisualProxy::DoDrawPolyLine(CDC* pDC, POINT* pts, int count)
{
    pDC->Polyline(pts, count);
}

void CQZPVisualProxy::DoDrawBezierLine(CDC* pDC, POINT* pts, int count)
{
    pDC->PolyBezier(pts, count);
}

void CQZPVisualProxy::DoDrawArcLine(CDC* pDC, CRect rc, CPoint ptStart, CPoint ptEnd)
{
    pDC->Arc(&rc, ptStart, ptEnd);
}

void CQZPVisualProxy::DoDrawArrowAngleArcLine(CDC* pDC, const CPoint&, const CPoint& ptCentre, const int& nRadius,
                                              const float& fStart, const float& fSweep, const COLORREF& crFill,
                                              const int& bFill)
{
    const CRect rc(ptCentre.x - nRadius, ptCentre.y - nRadius, ptCentre.x + nRadius, ptCentre.y + nRadius);
    // Angles are in degrees, 0 to the right of the centre. The sine is subtracted because y grows
    // downward, so 90 lies straight above and positive angles run counter-clockwise.
    auto pointAt = [&](double deg) {
        const double a = deg * M_PI / 180.0;
        return CPoint(int(std::lround(ptCentre.x + nRadius * std::cos(a))),
                      int(std::lround(ptCentre.y - nRadius * std::sin(a))));
    };
    // Fills the whole circle, whatever the sweep; the arc is drawn over it afterwards.
    if (bFill) {
        FillBrush b(pDC, crFill, crFill, QZP_FILL_SOLID);
        pDC->Ellipse(&rc);
    }
    // Two end points alone fit two arcs, so the sign of the sweep picks the direction. From 0 to
    // 90, counter-clockwise gives the quarter and clockwise the other three quarters.
    const int oldDir = pDC->SetArcDirection(fSweep < 0 ? AD_CLOCKWISE : AD_COUNTERCLOCKWISE);
    pDC->Arc(&rc, pointAt(fStart), pointAt(double(fStart) + fSweep));
    pDC->SetArcDirection(oldDir);
}

void CQZPVisualProxy::DoDrawPolygon(CDC* pDC, POINT* pts, int count)
{
    pDC->Polygon(pts, count);
}

void CQZPVisualProxy::DoDrawPolyPolygon(CDC* pDC, POINT* pts, int* counts, int nPolys)
{
    pDC->PolyPolygon(pts, counts, nPolys);
}

void CQZPVisualProxy::DoDrawArrowPolygon(CDC* pDC, POINT* pts, int count, const COLORREF& crFill)
{
    FillBrush b(pDC, crFill, crFill, QZP_FILL_SOLID);
    pDC->Polygon(pts, count);
}

BOOL CQZPVisualProxy::DrawNewPolyLineBezier(CDC* pDC, UINT count, qzpPointExt* pts, BYTE* flags)
{
    std::vector<POINT> flat;
    FlattenFlagged(flat, pts, flags, int(count));
    pDC->Polyline(flat.data(), int(flat.size()));
    return TRUE;
}

void CQZPVisualProxy::DrawNewPolygonBezier(CDC* pDC, UINT count, qzpPointExt* pts, BYTE* flags)
{
    std::vector<POINT> flat;
    FlattenFlagged(flat, pts, flags, int(count));
    // A polyline is not closed by GDI, so the first point is repeated at the end. The test is
    // needed because front() on an empty vector is undefined.
    if (!flat.empty())
        flat.push_back(flat.front());
    pDC->Polyline(flat.data(), int(flat.size()));
}

BOOL CQZPVisualProxy::DrawPolyPolygonBezier(CDC* pDC, CRect, UINT nPolys, int* counts, qzpPointExt** pts,
                                            BYTE** flags, COLORREF crFill, COLORREF crBack, UINT nFillType, CBrush*)
{
    std::vector<std::vector<POINT>> figs;
    for (UINT i = 0; i < nPolys; ++i) {
        if (counts[i] <= 0)
            continue;
        figs.emplace_back();
        // The flag table as a whole may be null, and so may the entry of one polygon; either way
        // its points become straight steps.
        FlattenFlagged(figs.back(), pts[i], flags ? flags[i] : nullptr, counts[i]);
    }
    FillBrush b(pDC, crFill, crBack, nFillType);
    FillFigures(pDC, figs);
    return TRUE;
}

BOOL CQZPVisualProxy::ExtPolyDraw(CDC* pDC, CRect, UINT count, POINT* pts, BYTE* types, COLORREF crFill,
                                  COLORREF crBack, UINT nFillType, CBrush*)
{
    FillBrush b(pDC, crFill, crBack, nFillType);
    // The types must already be PolyDraw's. S_DrawCloseCurve below takes GDI+ path types and
    // converts them first, because the numbers differ: a start is 0 there but PT_MOVETO here.
    FillFigures(pDC, PolyDrawFigures(pts, types, int(count)));
    return TRUE;
}

BOOL CQZPVisualProxy::ExtPolyDrawLine(CDC* pDC, POINT* pts, BYTE* types, int count, const int& bClose)
{
    // The figures are temporary copies that live as long as the loop, so adding the closing point
    // does not touch the caller's array.
    for (auto& f : PolyDrawFigures(pts, types, count)) {
        if (bClose && f.size() > 1)
            f.push_back(f.front());
        pDC->Polyline(f.data(), int(f.size()));
    }
    return TRUE;
}

void CQZPVisualProxy::S_DrawCurve(CDC* pDC, POINT* pts, BYTE* types, int count, const int&)
{
    // PolyDraw draws Beziers itself, so for the outline a conversion of the types is enough.
    const auto t = PathTypesToPolyDraw(types, count);
    pDC->PolyDraw(pts, t.data(), count);
}

void CQZPVisualProxy::S_DrawCloseCurve(CDC* pDC, POINT* pts, BYTE* types, int count, CRect, COLORREF crFill,
                                       COLORREF crBack, UINT nFillType, CBrush*)
{
    const auto t = PathTypesToPolyDraw(types, count);
    FillBrush b(pDC, crFill, crBack, nFillType);
    FillFigures(pDC, PolyDrawFigures(pts, t.data(), count));
}

void CQZPVisualProxy::DoDrawExtTrackCurve(CDC* pDC, POINT* pts, int count)
{
    std::vector<POINT> out;
    Spline(out, pts, count, false);
    pDC->Polyline(out.data(), int(out.size()));
}

void CQZPVisualProxy::DoDrawExtCloseCurve(CDC* pDC, POINT* pts, int count, CRect, COLORREF crFill, COLORREF crBack,
                                          UINT nFillType, CBrush*)
{
    std::vector<POINT> out;
    Spline(out, pts, count, true);
    FillBrush b(pDC, crFill, crBack, nFillType);
    pDC->Polygon(out.data(), int(out.size()));
}

void CQZPVisualProxy::GenSplinePoints(POINT* ptsIn, int nIn, POINT*& ptsOut, int& nOut)
{
    // Treats the points as a closed curve: four points come back as 40. Fewer than three come back
    // unchanged.
    std::vector<POINT> out;
    Spline(out, ptsIn, nIn, true);
    nOut = int(out.size());
    // The caller owns the array and must release it with delete[]. At least one element is
    // allocated, so the pointer can be released in the same way when nOut is 0.
    ptsOut = new POINT[out.size() ? out.size() : 1];
    std::copy(out.begin(), out.end(), ptsOut);
}

// ---------------------------------------------------------------- text and bitmaps

void CQZPVisualProxy::DoDrawTextOut(CDC* pDC, const CPoint& pt, const CString& strText, const int&)
{
    pDC->TextOut(pt.x, pt.y, strText);
}

void CQZPVisualProxy::DrawTextA(CDC* pDC, const CString& strText, CRect rc, UINT nFormat)
{
    GDIText(pDC, strText, rc, nFormat);
}

void CQZPVisualProxy::GDIText(CDC* pDC, const CString& strText, CRect rc, UINT nFormat)
{
    // rc is a copy, so a size that DrawText writes back under DT_CALCRECT does not reach the
    // caller.
    pDC->DrawText(strText, &rc, nFormat);
}

void CQZPVisualProxy::GDIEllipse(CDC* pDC, const CRect& rc)
{
    pDC->Ellipse(&rc);
}

void CQZPVisualProxy::GDIRectangle(CDC* pDC, const CRect& rc)
{
    pDC->Rectangle(&rc);
}

void CQZPVisualProxy::GDIPolyline(CDC* pDC, const POINT* pts, int count)
{
    if (pDC && pts && count >= 2)
        pDC->Polyline(pts, count);
}

void CQZPVisualProxy::DoDrawBitmap(CDC* pDC, CQZBitmap* pBitmap, CRect rcDest, const int& xSrc, const int& ySrc,
                                   const int& cxSrc, const int& cySrc, const int& bColorKey, const COLORREF& crKey,
                                   int nAngle10)
{
    if (!pBitmap || !pBitmap->IsValidate())
        return;
    QPainter* p = pDC->Painter();
    if (!p)
        return;
    // Works on a copy of the source part, so the colour key below does not change the bitmap
    // itself.
    QImage img = pBitmap->GetImage().copy(xSrc, ySrc, cxSrc, cySrc);
    if (bColorKey == 1) {
        const QRgb key = qRgb(GetRValue(crKey), GetGValue(crKey), GetBValue(crKey));
        for (int y = 0; y < img.height(); ++y) {
            // Reads the lines as 32 bit pixels, so the image has to be in such a format here.
            auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
            for (int x = 0; x < img.width(); ++x)
                if ((line[x] & 0x00FFFFFF) == (key & 0x00FFFFFF))
                    line[x] = 0;
        }
    }
    // The saved state keeps the opacity, transform and rotation set below from reaching later
    // drawing.
    p->save();
    pDC->PrepareDevicePainter();
    // The second argument combines the mapping with the painter's present transform instead of
    // replacing it, so rcDest can stay in logical units.
    p->setTransform(pDC->LogicalToDevice(), true);
    p->setOpacity(m_byProxyAlpha / 255.0);
    QRectF dest(rcDest.left, rcDest.top, rcDest.Width(), rcDest.Height());
    // Brings the angle into 0 to 3599 tenths: -450 becomes 3150, the same direction as 315
    // degrees.
    const int angle = ((nAngle10 % 3600) + 3600) % 3600;
    if (angle) {
        const QPointF c = dest.center();
        // Turns the picture about its middle: the painter applies these to a point in reverse
        // order, so the centre moves to the origin, the turn follows, and the centre moves back.
        p->translate(c);
        p->rotate(angle / 10.0);
        p->translate(-c);
    }
    p->drawImage(dest, img);
    p->restore();
}

void CQZPVisualProxy::DoDrawTabOrder(CDC* pDC, const CRect& rc, const COLORREF& cr, CString strText)
{
    pDC->FillSolidRect(&rc, cr);
    // Goes through the installed proxy, so its own way of drawing text is used even when this
    // object is a different one. DT_VCENTER takes effect only together with DT_SINGLELINE.
    YJDraw()->GDIText(pDC, strText, rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

void CQZPVisualProxy::DoDrawCustomPort(CDC* pDC, const CPoint& ptCentre, const int& cx, const int& cy,
                                       COLORREF crLine, COLORREF crFill, int, int)
{
    CPen pen(PS_SOLID, 1, crLine);
    CPen* pOld = pDC->SelectObject(&pen);
    FillBrush b(pDC, crFill, crFill, QZP_FILL_SOLID);
    // The right side is the left plus cx, which keeps odd sizes whole: centre 10 and width 7 give
    // 7 to 14, where 10 + 7 / 2 would end at 13.
    pDC->Rectangle(ptCentre.x - cx / 2, ptCentre.y - cy / 2, ptCentre.x - cx / 2 + cx, ptCentre.y - cy / 2 + cy);
    pDC->SelectObject(pOld);
}

void CQZPVisualProxy::DoDrawCustomTrackPort(CDC* pDC, const CPoint& ptCentre, const int& cx, const int& cy)
{
    DoDrawCustomPort(pDC, ptCentre, cx, cy, RGB(0, 0, 0), RGB(255, 255, 255), 0, 0);
}

void CQZPVisualProxy::DoDrawTrackCustom(CDC* pDC, const CRect& rc)
{
    pDC->DrawFocusRect(&rc);
}

void CQZPVisualProxy::DoDrawTrackCustom(CDC* pDC, const POINT* pts, int count)
{
    if (!pDC || !pts || count < 2)
        return;
    // A dotted outline in the inverting mode of GDI's dragging frames, so it shows on any fill.
    CPen pen(PS_DOT, 1, RGB(0, 0, 0));
    CPen* pOldPen = pDC->SelectObject(&pen);
    // With a black pen this mode inverts the pixels under the dots, so drawing the same outline a
    // second time removes it.
    const int oldRop = pDC->SetROP2(R2_NOTXORPEN);
    std::vector<POINT> closed(pts, pts + count);
    // Repeats the first point to close the outline, in a copy because the caller's points are
    // const.
    closed.push_back(pts[0]);
    pDC->Polyline(closed.data(), int(closed.size()));
    pDC->SetROP2(oldRop);
    pDC->SelectObject(pOldPen);
}

// ---------------------------------------------------------------- services

CString CQZPVisualProxy::GenerateDimText(int nValue)
{
    CString s;
    s.Format("%d", nValue);
    return s;
}

// The ports come in the order top, right, bottom, left, and replace what the array held before.
void CQZPVisualProxy::GenerateDefaultPorts(QZPPortScaleArray* pPorts, const int&)
{
    if (!pPorts)
        return;
    // One port at the middle of each side.
    *pPorts = {{0.5, 0.0}, {1.0, 0.5}, {0.5, 1.0}, {0.0, 0.5}};
}

BOOL CQZPVisualProxy::GetBitmap(const CString&, CQZBitmap&, int, int, DWORD)
{
    return TRUE;
}

void CQZPVisualProxy::DoGenAddiToolTips(CString&, const UINT&)
{
}

void CQZPVisualProxy::DoDrawAddiWithType(CDC*, const CRect&, const UINT&)
{
}

void CQZPVisualProxy::DoInitDefaultProp(QZPCustPropArray&)
{
}

void CQZPVisualProxy::DrawAlpha(CDC* pDest, int x, int y, int cx, int cy, CDC* pSrc, int xSrc, int ySrc, int cxSrc,
                                int cySrc, BYTE byAlpha)
{
    if (!pDest || !pSrc)
        return;
    BLENDFUNCTION bf;
    bf.SourceConstantAlpha = byAlpha;
    // Makes the blend use the source pixels' own alpha as well as byAlpha, and the two multiply: a
    // half opaque pixel drawn with 128 ends up at about a quarter. GDI expects the source colours
    // to be premultiplied by their alpha.
    bf.AlphaFormat = AC_SRC_ALPHA;
    pDest->AlphaBlend(x, y, cx, cy, pSrc, xSrc, ySrc, cxSrc, cySrc, bf);
}
