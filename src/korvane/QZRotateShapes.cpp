// Record layout: QZRotateShapes.h.
#include "korvane/QZRotateShapes.h"

#include "korvane/QZRecordVersion.h"
#include "korvane/QZShapeKinds.h"
#include "platform/archive/CArchive.h"
#include "platform/gdiplus/CDC.h"
#include "platform/gdiplus/GdiObjects.h"

#include <algorithm>
#include <cmath>

IMPLEMENT_SERIAL(CQZRotateRectShape, CQZRectShape, 0)
REGISTER_SHAPE_KIND(CQZRotateRectShape, QZ_TYPE_ROTATE_RECT, 80, 40)
IMPLEMENT_SERIAL(CQZRotateEllipseShape, CQZEllipseShape2, 0)
REGISTER_SHAPE_KIND(CQZRotateEllipseShape, QZ_TYPE_ROTATE_ELLIPSE, 60, 60)

namespace {
constexpr int kRecordVersion = 1;
}

void CQZSpin::Serialize(CArchive& ar, const char* pszClass)
{
    // The version goes in front of the two numbers in both directions. dSecond is not stored, so a
    // newly loaded shape starts with 0.0.
    QZSerializeRecordVersion(ar, kRecordVersion, pszClass);
    if (ar.IsStoring())
        ar << nStep << nPeriod;
    else
        ar >> nStep >> nPeriod;
}

void CQZSpin::Step(CQZDrawShape& shape) const
{
    // The bounds are taken before the turn, because afterwards the old area can no longer be asked
    // for and would keep stale pixels.
    const QZPRect before = shape.CalcExtendBoundRect();
    // The step may come from a record and hold any int. Limiting it to one full turn either way
    // also makes the negation below free of overflow. With nStep 60 and a non-zero dSecond the
    // shape gets -60, which is 6 degrees back.
    const int step = std::clamp(nStep, -3600, 3600);
    shape.RotateShape(dSecond != 0.0 ? -step : step);
    shape.InvalRect(before);
    shape.UpdateControl();
}

// ---- the turning rectangle

CQZRotateRectShape::CQZRotateRectShape()
{
    m_nType = QZ_TYPE_ROTATE_RECT;
}

CQZRotateRectShape& CQZRotateRectShape::operator=(const CQZRotateRectShape& src)
{
    CQZRectShape::operator=(src);
    // Copies step, period and second value but not the timer, so each shape keeps a timer of its
    // own.
    m_motion.Copy(src.m_motion);
    return *this;
}

void CQZRotateRectShape::Serialize(CArchive& ar)
{
    CQZRectShape::Serialize(ar);
    m_motion.Serialize(ar, "CQZRotateRectShape");
}

void CQZRotateRectShape::OnDrawFlat(CDC* pDC)
{
    CQZRectShape::OnDrawFlat(pDC);
    FollowValue();
}

// ---- the turning ellipse

CQZRotateEllipseShape::CQZRotateEllipseShape()
{
    m_nType = QZ_TYPE_ROTATE_ELLIPSE;
}

CQZRotateEllipseShape& CQZRotateEllipseShape::operator=(const CQZRotateEllipseShape& src)
{
    CQZEllipseShape2::operator=(src);
    // As with the rectangle, the timer stays behind with the source.
    m_motion.Copy(src.m_motion);
    return *this;
}

void CQZRotateEllipseShape::Serialize(CArchive& ar)
{
    CQZEllipseShape2::Serialize(ar);
    m_motion.Serialize(ar, "CQZRotateEllipseShape");
}

QZPPoint CQZRotateEllipseShape::GetSpokeEnd() const
{
    // From the centre to the right end of the unturned ellipse, turned clockwise with it
    const double cx = (m_rcPosition.left + m_rcPosition.right) / 2.0;
    const double cy = (m_rcPosition.top + m_rcPosition.bottom) / 2.0;
    // The tip is pulled in by the line width, at least 1, to stay within the outline. For a box
    // from (0, 0) to (60, 60) with width 1 it lies at (59, 30), and after a quarter turn clockwise
    // at (30, 59).
    double x = m_rcPosition.right - std::max(1, m_nLineWidth), y = cy;
    QZPRotatePointF(x, y, cx, cy, m_nRotate);
    return QZPPoint(LONG(std::lround(x)), LONG(std::lround(y)));
}

void CQZRotateEllipseShape::OnDrawFlat(CDC* pDC)
{
    CQZEllipseShape2::OnDrawFlat(pDC);
    FollowValue();
    // The spoke is drawn after the body, which would otherwise cover it, and is at least 2 wide
    // even when the outline is thinner or absent.
    CPen spoke(PS_SOLID, std::max(2, m_nLineWidth), m_crLine);
    CPen* old = pDC->SelectObject(&spoke);
    const QZPPoint c = m_rcPosition.Center();
    pDC->MoveTo(c.x, c.y);
    pDC->LineTo(GetSpokeEnd());
    // The old pen must be back in the context before spoke is destroyed at the end of the method.
    pDC->SelectObject(old);
}
