/*
 * Integer points and rectangles are scaled, turned, combined and hit-tested here, with the
 * arithmetic done in doubles or 64 bits where 32 would lose precision or overflow. Results mostly
 * return to LONG through one shared rounding helper; the rotated bound rounds outward instead.
 * Angles are in tenths of a degree, and right and bottom edges lie just outside a rectangle. The
 * overlap tests expect left <= right and top <= bottom, so call NormalizeRect first on a rectangle
 * that may be reversed.
 */
#include "korvane/QZPGeometry.h"

#include "korvane/QZDrawHelper.h"

#include <algorithm>
#include <cmath>

namespace {
// Floating points can come from files: NaN and values beyond the range do not round wildly.
LONG RoundToLong(double v)
{
    return LONG(CQZDrawHelper::RoundValue(v));
}
}

QZPPoint QZPFloat::ToPoint() const
{
    return {RoundToLong(x), RoundToLong(y)};
}

LONG QZPFraction::Scale(LONG v) const
{
    // Multiplying first, in doubles, avoids LONG overflow and keeps 300 x 1/3 at 100.
    return RoundToLong(double(v) * double(num) / double(den));
}

void QZPRect::NormalizeRect()
{
    if (left > right)
        std::swap(left, right);
    if (top > bottom)
        std::swap(top, bottom);
}

BOOL QZPRect::IsIntersection(const QZPRect& o) const
{
    // Strict comparisons: 0 to 10 and 10 to 20 only touch and do not intersect.
    return left < o.right && o.left < right && top < o.bottom && o.top < bottom;
}

QZPRect QZPRect::Intersect(const QZPRect& o) const
{
    QZPRect r(std::max(left, o.left), std::max(top, o.top), std::min(right, o.right), std::min(bottom, o.bottom));
    // Rectangles that lie apart give crossed edges here; callers get a plain empty rectangle
    // instead.
    if (r.IsRectEmpty())
        r.SetRectEmpty();
    return r;
}

QZPRect QZPRect::Union(const QZPRect& o) const
{
    // An empty rectangle must not count, or one at 0, 0 would stretch the union to the origin.
    if (o.IsRectEmpty())
        return *this;
    if (IsRectEmpty())
        return o;
    return {std::min(left, o.left), std::min(top, o.top), std::max(right, o.right), std::max(bottom, o.bottom)};
}

QZPRect QZPRect::CreateFromCenter(const POINT& c, LONG cx, LONG cy)
{
    LONG l = c.x - cx / 2;
    LONG t = c.y - cy / 2;
    // The far edges come from the near ones, so an odd size stays exact: centre 10 and width 5
    // give 8 to 13.
    return {l, t, l + cx, t + cy};
}

// The origin stays fixed while each edge's distance from it is scaled: origin 100 and 1/2 turn 120
// to 160 into 110 to 130. A negative fraction mirrors the rectangle, leaving its edges reversed
// unless bNormalize is set.
void QZPRect::ResizeRect(const POINT& origin, const QZPFraction& fx, const QZPFraction& fy, BOOL bNormalize)
{
    left = origin.x + fx.Scale(left - origin.x);
    right = origin.x + fx.Scale(right - origin.x);
    top = origin.y + fy.Scale(top - origin.y);
    bottom = origin.y + fy.Scale(bottom - origin.y);
    if (bNormalize)
        NormalizeRect();
}

void QZPRotatePointF(double& x, double& y, double cx, double cy, int nAngle10)
{
    // Whole turns leave the coordinates exactly as they were, free of sine and cosine noise.
    if (nAngle10 % 3600 == 0)
        return;
    const double a = double(nAngle10) * M_PI / 1800.0;
    const double s = std::sin(a), c = std::cos(a);
    // Both offsets are taken before x is overwritten, because the new y needs the old x.
    const double dx = x - cx, dy = y - cy;
    // y grows downwards, so this turns clockwise on screen for a positive angle.
    x = cx + dx * c - dy * s;
    y = cy + dx * s + dy * c;
}

QZPPoint QZPRotatePoint(const QZPPoint& p, const QZPPoint& centre, int nAngle10)
{
    double x = p.x, y = p.y;
    QZPRotatePointF(x, y, centre.x, centre.y, nAngle10);
    // Rounds to whole units, so turning a result again and again drifts; turn the original point
    // by the total angle instead.
    return {RoundToLong(x), RoundToLong(y)};
}

// Turns the four corners about the centre and takes their extremes: 0, 0, 100, 50 at 900 gives 25,
// -25, 75, 75. The 1e-9 margin stops floating-point noise from widening the bound by a unit.
QZPRect QZPRotatedBound(const QZPRect& rc, int nAngle10)
{
    if (nAngle10 % 3600 == 0)
        return rc;
    const double cx = (rc.left + rc.right) / 2.0, cy = (rc.top + rc.bottom) / 2.0;
    const double xs[4] = {double(rc.left), double(rc.right), double(rc.right), double(rc.left)};
    const double ys[4] = {double(rc.top), double(rc.top), double(rc.bottom), double(rc.bottom)};
    double minx = 1e300, miny = 1e300, maxx = -1e300, maxy = -1e300;
    for (int i = 0; i < 4; ++i) {
        double x = xs[i], y = ys[i];
        QZPRotatePointF(x, y, cx, cy, nAngle10);
        minx = std::min(minx, x);
        maxx = std::max(maxx, x);
        miny = std::min(miny, y);
        maxy = std::max(maxy, y);
    }
    // Outward rounding, so the bound always covers the turned shape.
    return {LONG(std::floor(minx + 1e-9)), LONG(std::floor(miny + 1e-9)), LONG(std::ceil(maxx - 1e-9)),
            LONG(std::ceil(maxy - 1e-9))};
}

QZPRect QZPGenHitRect(const POINT& p, int nTolerance)
{
    // The extra 1 makes up for the excluded far edge: tolerance 3 at 10 covers 7 to 13, and
    // tolerance 0 still covers the point itself.
    return {p.x - nTolerance, p.y - nTolerance, p.x + nTolerance + 1, p.y + nTolerance + 1};
}

double QZPDistanceToSegment(double px, double py, double ax, double ay, double bx, double by)
{
    const double dx = bx - ax, dy = by - ay;
    const double len2 = dx * dx + dy * dy;
    // Position of the nearest point along the line, 0 at a and 1 at b; a segment without length
    // counts as the point a. Clamping keeps it on the segment: from 13, 4 to the segment 0, 0 to
    // 10, 0, t falls from 1.3 to 1 and the distance is 5.
    double t = len2 > 0 ? ((px - ax) * dx + (py - ay) * dy) / len2 : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    const double qx = ax + t * dx - px, qy = ay + t * dy - py;
    return std::sqrt(qx * qx + qy * qy);
}

BOOL QZPLine::Intersection(const QZPLine& other, POINT& pt) const
{
    // In 64 bits: the cross products of canvas coordinates overflow 32.
    const long long ax = ptStart.x, ay = ptStart.y, bx = ptEnd.x, by = ptEnd.y;
    const long long cx = other.ptStart.x, cy = other.ptStart.y, dx = other.ptEnd.x, dy = other.ptEnd.y;
    const long long rx = bx - ax, ry = by - ay, sx = dx - cx, sy = dy - cy;
    const long long den = rx * sy - ry * sx;
    // Parallel segments report no intersection, even when they overlap; pt is written only on
    // success.
    if (den == 0)
        return FALSE;
    // Numerators of the positions along both segments. For 0, 0 to 10, 10 against 0, 10 to 10, 0,
    // den is -200 and both are -100, so t is 0.5 and pt is 5, 5. Shared end points count as a hit.
    const long long tNum = (cx - ax) * sy - (cy - ay) * sx;
    const long long uNum = (cx - ax) * ry - (cy - ay) * rx;
    // 0 <= t <= 1 and 0 <= u <= 1, compared without dividing.
    auto within = [den](long long n) { return den > 0 ? (n >= 0 && n <= den) : (n <= 0 && n >= den); };
    if (!within(tNum) || !within(uNum))
        return FALSE;
    const double t = double(tNum) / double(den);
    pt.x = LONG(CQZDrawHelper::RoundValue(double(ax) + t * double(rx)));
    pt.y = LONG(CQZDrawHelper::RoundValue(double(ay) + t * double(ry)));
    return TRUE;
}
