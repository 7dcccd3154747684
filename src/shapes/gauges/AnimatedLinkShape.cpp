/*
 * Moves a dot along a link's segments, splitting the work between ticks and drawings. A tick only
 * adds to the offset and asks for a redraw; GetFlowDotRect then turns segment and offset into a
 * place and steps to the next segment when the end is reached. Timer, painting and SVG output
 * therefore share the same two fields.
 */
#include "shapes/gauges/AnimatedLinkShape.h"

#include "korvane/QZDrawHelper.h"
#include "korvane/QZShapeKinds.h"
#include "platform/gdiplus/CDC.h"
#include "shapes/gauges/ShapeTimer.h"

#include <cmath>

IMPLEMENT_SERIAL(CAnimatedLinkShape, CQZLinkShape, 0)
REGISTER_SHAPE_KIND(CAnimatedLinkShape, CAnimatedLinkShape::kTypeId, 160, 160)

CAnimatedLinkShape::CAnimatedLinkShape()
{
    SetType(kTypeId);
}

CAnimatedLinkShape::CAnimatedLinkShape(const CAnimatedLinkShape& src) : CAnimatedLinkShape()
{
    *this = src;
}

CAnimatedLinkShape::~CAnimatedLinkShape()
{
    hmishape::StopTimer(*this, m_nTimerId);
}

CAnimatedLinkShape& CAnimatedLinkShape::operator=(const CAnimatedLinkShape& src)
{
    // The segment, the offset and the timer id are not assigned, so a shape assigned to keeps its
    // own, and a new copy has the starting values.
    CQZLinkShape::operator=(src);
    return *this;
}

void CAnimatedLinkShape::DoAddCustProp()
{
    CQZLinkShape::DoAddCustProp();
    m_custProps.push_back({P_ID_ANIMATE_ON, QZMakeBoolValue(FALSE), CString()});
}

void CAnimatedLinkShape::SetParentWnd(CQZPCanvasCore* pCanvas)
{
    hmishape::SetParentWnd(*this, m_nTimerId, pCanvas, m_pCanvas);
}

void CAnimatedLinkShape::CheckAnimateTimer()
{
    hmishape::CheckTimerPlain(*this, m_nTimerId, kTimerPeriod);
}

void CAnimatedLinkShape::StepFlow()
{
    // The offset is not limited here. However far it grows between drawings, the next one moves on
    // by a single segment.
    m_fOffset += kStep;
    UpdateControl();
}

void CAnimatedLinkShape::OnTimer(UINT nID)
{
    if (m_nTimerId > 0 && nID == UINT(m_nTimerId)) {
        StepFlow();
        return;
    }
    CQZLinkShape::OnTimer(nID);
}

int CAnimatedLinkShape::DoAnimate()
{
    StepFlow();
    return TRUE;
}

QZPRect CAnimatedLinkShape::GetFlowDotRect()
{
    const int n = GetPointCount();
    if (n < 2)
        return QZPRect();
    // There are n - 1 segments. This wraps after the last one and also catches an index left over
    // from a link that had more points.
    if (m_nSegment >= n - 1 || m_nSegment < 0)
        m_nSegment = 0;
    const POINT p1 = GetPointAt(m_nSegment);
    const POINT p2 = GetPointAt(m_nSegment + 1);
    // In double: the squares of a long segment overflow 32 bits.
    const double dx = double(p2.x) - p1.x, dy = double(p2.y) - p1.y;
    const double d = std::sqrt(dx * dx + dy * dy);
    double x = p2.x, y = p2.y;
    // On a segment 10 long the offsets 3, 6 and 9 lie on the line; 12 reaches this branch, which
    // leaves the dot at the end point and starts the next segment at 0. A segment of no length
    // also ends here, before any division.
    if (m_fOffset >= d) {
        ++m_nSegment;
        m_fOffset = 0.0f;
    } else if (d >= 1.0) {
        x = p1.x + dx * m_fOffset / d;
        y = p1.y + dy * m_fOffset / d;
    }
    // Three units back from the place and seven wide puts the dot's middle unit on the line: x =
    // 20 gives 17 to 24.
    const LONG left = LONG(std::trunc(x - 3.0)), top = LONG(std::trunc(y - 3.0));
    return QZPRect(left, top, left + 7, top + 7);
}

void CAnimatedLinkShape::DrawFlow(CDC* pDC)
{
    hmishape::DrawHook(*this, m_nTimerId, kTimerPeriod, TRUE);
    const QZPRect dot = GetFlowDotRect();
    if (dot.IsRectEmpty())
        return;
    CBrush red(kDotColor);
    CBrush* old = pDC->SelectObject(&red);
    pDC->Ellipse(&dot);
    // The old brush is selected again before the red one is destroyed on return.
    pDC->SelectObject(old);
}

void CAnimatedLinkShape::OnDrawFlat(CDC* pDC)
{
    CQZLinkShape::OnDrawFlat(pDC);
    DrawFlow(pDC);
}

void CAnimatedLinkShape::OnDraw3d(CDC* pDC)
{
    // The library's 3-D look of a link is its flat line; by name, so the dot is drawn once.
    CQZLinkShape::OnDrawFlat(pDC);
    DrawFlow(pDC);
}

BOOL CAnimatedLinkShape::SVG_DrawsFigure() const
{
    return GetRuntimeClass() == RUNTIME_CLASS(CAnimatedLinkShape);
}

void CAnimatedLinkShape::SVG_GenFill(CString& strOut, CString str1, CString str2)
{
    CQZLinkShape::SVG_GenFill(strOut, str1, str2);
    // This call can step to the next segment just as a drawing does.
    const QZPRect dot = GetFlowDotRect();
    if (!dot.IsRectEmpty())
        CQZDrawHelper::SVG_Ellipse(strOut, dot, kDotColor, kDotColor, 1, 0);
}
