#include "korvane/QZArcShapes.h"

#include "korvane/QZDrawHelper.h"
#include "korvane/QZShapeKinds.h"

#include <cmath>

IMPLEMENT_SERIAL(CQZPArcShape, CQZLineShape, 0)
IMPLEMENT_SERIAL(CQZPArcShape2, CQZLineShape, 0)
IMPLEMENT_SERIAL(CQZPPieShape, CQZPolygonShape, 0)
IMPLEMENT_SERIAL(CQZPChordShape, CQZPolygonShape, 0)

namespace {

constexpr double kPi = 3.14159265358979323846;
// Points along a whole turn: fine enough that the arc reads as a curve at any usual size
constexpr int kStepsPerTurn = 96;

POINT Rounded(double x, double y) { return POINT{CQZDrawHelper::RoundValue(x), CQZDrawHelper::RoundValue(y)}; }

// The angle on the screen (y grows downwards, so counter-clockwise as seen is a growing angle)
double ScreenAngle(double dx, double dy) { return std::atan2(-dy, dx); }

// n + 1 points from angle a0 through the sweep, on the circle or ellipse about (cx, cy)
void AddArc(std::vector<POINT>& out, double cx, double cy, double rx, double ry, double a0, double sweep)
{
    const int n = std::max(2, int(std::ceil(std::abs(sweep) / (2 * kPi) * kStepsPerTurn)));
    for (int i = 0; i <= n; ++i) {
        const double a = a0 + sweep * i / n;
        out.push_back(Rounded(cx + rx * std::cos(a), cy - ry * std::sin(a)));
    }
}

} // namespace

std::vector<POINT> QZEllipseArcPoints(const QZPRect& rcIn, const POINT& pt1, const POINT& pt2, BOOL bCounterClockwise)
{
    QZPRect rc = rcIn;
    rc.NormalizeRect();
    std::vector<POINT> out;
    if (rc.IsRectEmpty())
        return out;
    const double cx = (double(rc.left) + rc.right) / 2, cy = (double(rc.top) + rc.bottom) / 2;
    const double rx = rc.Width() / 2.0, ry = rc.Height() / 2.0;
    // The ray through a point meets the ellipse at the parameter angle of (dx / rx, dy / ry)
    auto param = [&](const POINT& p) {
        const double dx = p.x - cx, dy = p.y - cy;
        return dx == 0 && dy == 0 ? 0.0 : ScreenAngle(dx / rx, dy / ry);
    };
    const double a1 = param(pt1), a2 = param(pt2);
    double sweep = bCounterClockwise ? a2 - a1 : a1 - a2;
    while (sweep <= 0)
        sweep += 2 * kPi; // the same ray twice is the whole ellipse
    AddArc(out, cx, cy, rx, ry, a1, bCounterClockwise ? sweep : -sweep);
    return out;
}

// ---------------------------------------------------------------- arc through two points

CQZPArcShape::CQZPArcShape()
{
    m_nType = QZ_TYPE_ARC;
}

BOOL CQZPArcShape::Create(const POINT& pt1, const POINT& pt2, long nValue)
{
    const double dx = double(pt2.x) - pt1.x, dy = double(pt2.y) - pt1.y;
    const double c = std::sqrt(dx * dx + dy * dy);
    const double h = double(nValue);
    if (c < 1 || std::abs(h) < 1) {
        const POINT pts[2] = {pt1, pt2};
        return CQZLineShape::Create(pts, 2);
    }
    // The unit normal to the left of pt1 -> pt2 as the screen shows it, and the circle
    // through both points whose arc stands h over the chord's middle
    const double nx = dy / c, ny = -dx / c;
    const double r = (c * c / 4 + h * h) / (2 * std::abs(h));
    const double side = h > 0 ? 1 : -1;
    const double mx = (pt1.x + pt2.x) / 2.0, my = (pt1.y + pt2.y) / 2.0;
    const double cx = mx + nx * side * (std::abs(h) - r), cy = my + ny * side * (std::abs(h) - r);
    const double a1 = ScreenAngle(pt1.x - cx, pt1.y - cy), a2 = ScreenAngle(pt2.x - cx, pt2.y - cy);
    const double apex = ScreenAngle(mx + nx * h - cx, my + ny * h - cy);
    // Of the two ways round from a1 to a2, the one passing the apex
    double ccw = a2 - a1;
    while (ccw < 0)
        ccw += 2 * kPi;
    double toApex = apex - a1;
    while (toApex < 0)
        toApex += 2 * kPi;
    const double sweep = toApex <= ccw ? ccw : ccw - 2 * kPi;
    std::vector<POINT> pts;
    AddArc(pts, cx, cy, r, r, a1, sweep);
    pts.front() = pt1;
    pts.back() = pt2;
    return CQZLineShape::Create(pts.data(), int(pts.size()));
}

// ---------------------------------------------------------------- parts of an ellipse

CQZPArcShape2::CQZPArcShape2()
{
    m_nType = QZ_TYPE_ARC2;
}

BOOL CQZPArcShape2::Create(const QZPRect& rc, const POINT& pt1, const POINT& pt2, int nDirection)
{
    const std::vector<POINT> pts = QZEllipseArcPoints(rc, pt1, pt2, nDirection == 1);
    return pts.empty() ? FALSE : CQZLineShape::Create(pts.data(), int(pts.size()));
}

CQZPPieShape::CQZPPieShape()
{
    m_nType = QZ_TYPE_PIE;
}

BOOL CQZPPieShape::Create(const QZPRect& rc, const POINT& pt1, const POINT& pt2, int nDirection)
{
    std::vector<POINT> pts = QZEllipseArcPoints(rc, pt1, pt2, nDirection == 1);
    if (pts.empty())
        return FALSE;
    QZPRect n = rc;
    n.NormalizeRect();
    pts.insert(pts.begin(), Rounded((double(n.left) + n.right) / 2, (double(n.top) + n.bottom) / 2));
    return CQZPolygonShape::Create(pts.data(), int(pts.size()));
}

CQZPChordShape::CQZPChordShape()
{
    m_nType = QZ_TYPE_CHORD;
}

BOOL CQZPChordShape::Create(const QZPRect& rc, const POINT& pt1, const POINT& pt2, int nDirection)
{
    const std::vector<POINT> pts = QZEllipseArcPoints(rc, pt1, pt2, nDirection == 1);
    return pts.empty() ? FALSE : CQZPolygonShape::Create(pts.data(), int(pts.size()));
}
