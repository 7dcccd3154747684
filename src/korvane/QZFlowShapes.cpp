// Record layouts: QZFlowShapes.h and QZFlow.h.
#include "korvane/QZFlowShapes.h"

#include "korvane/QZShapeKinds.h"
#include "platform/archive/CArchive.h"
#include "platform/gdiplus/CDC.h"
#include "platform/gdiplus/GdiObjects.h"

#include <algorithm>

// Six shapes put a moving pattern on a line, a link or a rectangle, each holding its settings and
// phase in its own m_motion. Every paint calls FollowValue first, then draws the still part, then
// the pattern over it. The lines and links draw the pattern only while IsMoving holds, whereas the
// striped bar shows its stripes at rest too. Records and assignments take the base's part before
// the flow's, and that order fixes the layout of saved records.
IMPLEMENT_SERIAL(CQZPNewPipeShape, CQZLineShape, 0)
REGISTER_SHAPE_KIND(CQZPNewPipeShape, QZ_TYPE_NEW_PIPE, 0, 0)
IMPLEMENT_SERIAL(CQZPLiquidLineShape, CQZLineShape, 0)
REGISTER_SHAPE_KIND(CQZPLiquidLineShape, QZ_TYPE_LIQUID_LINE, 0, 0)
IMPLEMENT_SERIAL(CQZPLiquidLinkShape, CQZLinkShape, 0)
REGISTER_SHAPE_KIND(CQZPLiquidLinkShape, QZ_TYPE_LIQUID_LINK, 0, 0)
IMPLEMENT_SERIAL(CQZArrowFlowLinkShape, CQZLinkShape, 0)
REGISTER_SHAPE_KIND(CQZArrowFlowLinkShape, QZ_TYPE_ARROW_FLOW_LINK, 0, 0)
IMPLEMENT_SERIAL(CQZUpRightLinkShape, CQZLinkShape, 0)
REGISTER_SHAPE_KIND(CQZUpRightLinkShape, QZ_TYPE_UP_RIGHT_LINK, 0, 0)
IMPLEMENT_SERIAL(CQZDeferentShape, CQZRectShape, 0)
REGISTER_SHAPE_KIND(CQZDeferentShape, QZ_TYPE_DEFERENT, 240, 40)

namespace {

// The liquid over a line of the width: a little wider than the line, so that it shows
template <class Shape>
void DrawLiquid(Shape& s, CDC* pDC, int nLineWidth)
{
    if (s.IsMoving() && s.GetPointCount() >= 2)
        s.GetMotion().DrawDashes(pDC, s.GetPoints(), s.GetPointCount(), std::max(3, nLineWidth + 2));
}

}  // namespace

// ---- the pipe

CQZPNewPipeShape::CQZPNewPipeShape()
{
    m_nType = QZ_TYPE_NEW_PIPE;
    // Gives a bore of 10 pixels and dashes 5 wide.
    m_nLineWidth = 14;
    m_crLine = RGB(90, 90, 100);
    m_crFill = RGB(225, 228, 232);
}

CQZPNewPipeShape& CQZPNewPipeShape::operator=(const CQZPNewPipeShape& src)
{
    CQZLineShape::operator=(src);
    m_motion.Copy(src.m_motion);
    return *this;
}

void CQZPNewPipeShape::Serialize(CArchive& ar)
{
    CQZLineShape::Serialize(ar);
    m_motion.Serialize(ar, "CQZPNewPipeShape");
}

void CQZPNewPipeShape::OnDrawFlat(CDC* pDC)
{
    // Comes before the early return, so it also runs for a pipe without enough points to draw.
    FollowValue();
    if (m_points.size() < 2)
        return;
    const int width = std::max(3, m_nLineWidth);
    CPen wall(PS_SOLID, width, m_crLine);
    CPen* old = pDC->SelectObject(&wall);
    // Wall and bore are the same polyline drawn twice, the narrower bore on top, so the wall shows
    // as a border of two pixels a side. Drawn the other way round, the wall would cover the bore.
    pDC->Polyline(m_points.data(), int(m_points.size()));
    // At the smallest width, 3, the bore is 1 and the wall one pixel a side.
    const int bore = std::max(1, width - 4);
    CPen inside(PS_SOLID, bore, m_crFill);
    pDC->SelectObject(&inside);
    pDC->Polyline(m_points.data(), int(m_points.size()));
    // old still holds the pen from before the wall was selected, so this one call frees both local
    // pens for destruction.
    pDC->SelectObject(old);
    if (IsMoving())
        m_motion.DrawDashes(pDC, m_points.data(), int(m_points.size()), std::max(1, bore / 2));
}

// ---- the liquid line

CQZPLiquidLineShape::CQZPLiquidLineShape()
{
    m_nType = QZ_TYPE_LIQUID_LINE;
    m_nLineWidth = 3;
}

CQZPLiquidLineShape& CQZPLiquidLineShape::operator=(const CQZPLiquidLineShape& src)
{
    CQZLineShape::operator=(src);
    m_motion.Copy(src.m_motion);
    return *this;
}

void CQZPLiquidLineShape::Serialize(CArchive& ar)
{
    CQZLineShape::Serialize(ar);
    m_motion.Serialize(ar, "CQZPLiquidLineShape");
}

void CQZPLiquidLineShape::OnDrawFlat(CDC* pDC)
{
    FollowValue();
    CQZLineShape::OnDrawFlat(pDC);
    DrawLiquid(*this, pDC, m_nLineWidth);
}

// ---- the liquid link

CQZPLiquidLinkShape::CQZPLiquidLinkShape()
{
    m_nType = QZ_TYPE_LIQUID_LINK;
    m_nLineWidth = 3;
}

CQZPLiquidLinkShape& CQZPLiquidLinkShape::operator=(const CQZPLiquidLinkShape& src)
{
    CQZLinkShape::operator=(src);
    m_motion.Copy(src.m_motion);
    return *this;
}

void CQZPLiquidLinkShape::Serialize(CArchive& ar)
{
    CQZLinkShape::Serialize(ar);
    m_motion.Serialize(ar, "CQZPLiquidLinkShape");
}

void CQZPLiquidLinkShape::OnDrawFlat(CDC* pDC)
{
    FollowValue();
    CQZLinkShape::OnDrawFlat(pDC);
    DrawLiquid(*this, pDC, m_nLineWidth);
}

// ---- the arrow-flow link

CQZArrowFlowLinkShape::CQZArrowFlowLinkShape()
{
    m_nType = QZ_TYPE_ARROW_FLOW_LINK;
    m_nLineWidth = 2;
    // Sets an arrow every 24 pixels. The dash itself is not drawn; its leading end places the tip.
    m_motion.nDash = 6;
    m_motion.nGap = 18;
}

CQZArrowFlowLinkShape& CQZArrowFlowLinkShape::operator=(const CQZArrowFlowLinkShape& src)
{
    CQZLinkShape::operator=(src);
    m_motion.Copy(src.m_motion);
    return *this;
}

void CQZArrowFlowLinkShape::Serialize(CArchive& ar)
{
    CQZLinkShape::Serialize(ar);
    m_motion.Serialize(ar, "CQZArrowFlowLinkShape");
}

void CQZArrowFlowLinkShape::OnDrawFlat(CDC* pDC)
{
    FollowValue();
    CQZLinkShape::OnDrawFlat(pDC);
    // The default line width of 2 gives arrows of size 6. As a dash runs off the line its leading
    // end is held at the line's end, so the arrow rests there until the dash has gone.
    if (IsMoving() && m_points.size() >= 2)
        m_motion.DrawArrows(pDC, m_points.data(), int(m_points.size()), std::max(5, 3 * m_nLineWidth));
}

// ---- the up-right link

CQZUpRightLinkShape::CQZUpRightLinkShape()
{
    m_nType = QZ_TYPE_UP_RIGHT_LINK;
    m_nLineWidth = 3;
    // Its own route in place of the library's square one
    SetLinkStyle(1);
}

CQZUpRightLinkShape& CQZUpRightLinkShape::operator=(const CQZUpRightLinkShape& src)
{
    CQZLinkShape::operator=(src);
    m_motion.Copy(src.m_motion);
    return *this;
}

void CQZUpRightLinkShape::Serialize(CArchive& ar)
{
    CQZLinkShape::Serialize(ar);
    m_motion.Serialize(ar, "CQZUpRightLinkShape");
}

BOOL CQZUpRightLinkShape::Create(const QZPRect& rc, CString strCaption)
{
    const BOOL made = CQZLinkShape::Create(rc, strCaption);
    // Runs whatever the base returned, and that result is passed on unchanged.
    RelayoutTrackPoints();
    return made;
}

BOOL CQZUpRightLinkShape::Create(const POINT* pts, int nCount)
{
    // Points between the first and the last do not survive this class's route, which is built from
    // the two ends alone.
    const BOOL made = CQZLinkShape::Create(pts, nCount);
    RelayoutTrackPoints();
    return made;
}

void CQZUpRightLinkShape::RouteInnerPoints(std::vector<POINT>& pts)
{
    if (pts.size() < 2)
        return;
    // The ends are copied because the next statement replaces the vector's contents. From (10,10)
    // to (50,80) the route becomes (10,10), (10,80), (50,80).
    const POINT a = pts.front(), b = pts.back();
    pts = {a};
    // When the ends share an x or a y, the corner would fall on one of them and add a segment of
    // length 0, so the route stays a single straight line.
    if (a.x != b.x && a.y != b.y)
        pts.push_back(POINT{a.x, b.y});
    pts.push_back(b);
}

void CQZUpRightLinkShape::OnDrawFlat(CDC* pDC)
{
    FollowValue();
    CQZLinkShape::OnDrawFlat(pDC);
    DrawLiquid(*this, pDC, m_nLineWidth);
}

// ---- the striped bar

CQZDeferentShape::CQZDeferentShape()
{
    m_nType = QZ_TYPE_DEFERENT;
    m_crFill = RGB(235, 238, 242);
    // Stripes 8 pixels wide, repeating every 18.
    m_motion.nDash = 8;
    m_motion.nGap = 10;
}

CQZDeferentShape& CQZDeferentShape::operator=(const CQZDeferentShape& src)
{
    CQZRectShape::operator=(src);
    m_motion.Copy(src.m_motion);
    return *this;
}

void CQZDeferentShape::Serialize(CArchive& ar)
{
    CQZRectShape::Serialize(ar);
    m_motion.Serialize(ar, "CQZDeferentShape");
}

QZPRect CQZDeferentShape::StripeBox() const
{
    QZPRect rc = GetSnapRect();
    rc.NormalizeRect();
    const int border = IsNullPen() ? 0 : std::max(1, m_nLineWidth);
    // In a very small bar this can leave nothing, so both users of the box test it for being
    // empty.
    rc.DeflateRect(border, border);
    return rc;
}

std::vector<int> CQZDeferentShape::StripeStarts() const
{
    const QZPRect rc = StripeBox();
    std::vector<int> out;
    const int pattern = m_motion.Pattern();
    // Keeps the list of stripes bounded for an extremely wide bar.
    if (rc.IsRectEmpty() || rc.Width() / pattern > 100000)
        return out;
    // The stripes lean right by the bar's height; backwards they run the other way
    const int phase = m_motion.IsReversed() ? -m_motion.nPhase : m_motion.nPhase;
    // A stripe that starts left of the box can still cross it higher up, so the first lies the
    // bar's height and one pattern to the left. With left 0, height 40, pattern 18 and phase 3 the
    // starts are -55, -37, -19, -1, 17 and so on; reversed, they begin at -61.
    for (long long x = rc.left - rc.Height() - pattern + phase % pattern; x < rc.right; x += pattern)
        out.push_back(int(x));
    return out;
}

void CQZDeferentShape::OnDrawFlat(CDC* pDC)
{
    FollowValue();
    CQZRectShape::OnDrawFlat(pDC);
    const QZPRect rc = StripeBox();
    // The clip box and the stripes are laid out for an unrotated bar, so a rotated one shows the
    // plain rectangle only.
    if (m_nRotate != 0 || rc.IsRectEmpty())
        return;
    const int saved = pDC->SaveDC();
    // The stripes overhang the box at both ends; without the clip they would paint over the
    // outline and beyond the bar.
    pDC->IntersectClipRect(rc.left, rc.top, rc.right, rc.bottom);
    // Polygon also strokes its edge with the current pen, which would widen each stripe.
    CPen none(PS_NULL, 0, COLORREF(0));
    CBrush stripe(m_motion.crFlow);
    CPen* oldPen = pDC->SelectObject(&none);
    CBrush* oldBrush = pDC->SelectObject(&stripe);
    // The same limits as in Pattern, so the stripe width agrees with the spacing.
    const int dash = std::clamp(m_motion.nDash, 1, 10000), h = rc.Height();
    for (int x : StripeStarts()) {
        // The top edge is shifted right by the height, a lean of 45 degrees: a start of 17 with
        // dash 8 and height 40 covers 17 to 25 at the bottom and 57 to 65 at the top.
        const POINT band[4] = {{x, rc.bottom}, {x + dash, rc.bottom}, {x + dash + h, rc.top}, {x + h, rc.top}};
        pDC->Polygon(band, 4);
    }
    // Brush and pen go back before the local ones are destroyed; RestoreDC then lifts the clip.
    pDC->SelectObject(oldBrush);
    pDC->SelectObject(oldPen);
    pDC->RestoreDC(saved);
}
