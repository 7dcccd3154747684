// GDI+ paths: points with GDI+ point types (0 start, 1 line, 3 Bezier, 0x80 closes the figure
// after the point). Arcs, ellipses and cardinal splines are stored as cubic Beziers, so that
// the point and type arrays read back are those a caller can hand on.
#include "platform/gdiplus/Gdiplus.h"

#include <cmath>

namespace Gdiplus {

namespace {
PointF Add(const PointF& a, const PointF& b) { return PointF(a.X + b.X, a.Y + b.Y); }
PointF Sub(const PointF& a, const PointF& b) { return PointF(a.X - b.X, a.Y - b.Y); }
// The product is formed in double and narrowed to REAL only at the end, so the spline factor f
// isn't rounded beforehand.
PointF Mul(const PointF& a, double f) { return PointF(REAL(a.X * f), REAL(a.Y * f)); }
}  // namespace

// Null arrays or a count of zero or less leave the path empty, with no error reported.
GraphicsPath::GraphicsPath(const PointF* points, const BYTE* types, INT count, FillMode mode) : m_fill(mode)
{
    for (INT i = 0; points && types && i < count; ++i)
        Push(points[i], types[i]);
    // Whether the next piece joins on depends on the last stored type: after 1 (an open line) it
    // continues the figure, after 0x81 it starts a new one.
    m_newFigure = m_types.empty() || (m_types.back() & PathPointTypeCloseSubpath);
}

GraphicsPath::GraphicsPath(const Point* points, const BYTE* types, INT count, FillMode mode) : m_fill(mode)
{
    for (INT i = 0; points && types && i < count; ++i)
        Push(PointF(points[i]), types[i]);
    m_newFigure = m_types.empty() || (m_types.back() & PathPointTypeCloseSubpath);
}

Status GraphicsPath::Reset()
{
    m_pts.clear();
    m_types.clear();
    m_fill = FillModeAlternate;
    m_newFigure = true;
    m_ellipse.reset();
    return Ok;
}

// The close bit is added to the last point's type, so a line end of 1 becomes 0x81 and no point is
// added. On an empty path only m_newFigure is set.
Status GraphicsPath::CloseFigure()
{
    if (!m_types.empty())
        m_types.back() |= PathPointTypeCloseSubpath;
    m_newFigure = true;
    return Ok;
}

// Every Add method that builds its figure from points goes through here before pushing the rest,
// so that a figure opens with a start point. It clears m_newFigure, which is what lets the
// following pieces join.
void GraphicsPath::Begin(const PointF& p, bool connect)
{
    // A piece added to an open figure is joined to it by a line, as GDI+ does.
    if (m_newFigure || m_pts.empty() || !connect) {
        Push(p, PathPointTypeStart);
        m_newFigure = false;
        return;
    }
    // A shared end point isn't stored twice. Adding the line (0,0)-(10,0) and then (10,0)-(10,10)
    // gives three points; had the second line begun at (20,0), there would be four.
    if (!m_pts.back().Equals(p))
        Push(p, PathPointTypeLine);
}

Status GraphicsPath::AddLine(const PointF& a, const PointF& b)
{
    Touch();
    Begin(a, true);
    Push(b, PathPointTypeLine);
    return Ok;
}

Status GraphicsPath::AddLines(const PointF* pts, INT count)
{
    if (!pts || count < 1)
        return InvalidParameter;
    Touch();
    Begin(pts[0], true);
    for (INT i = 1; i < count; ++i)
        Push(pts[i], PathPointTypeLine);
    return Ok;
}

Status GraphicsPath::AddLines(const Point* pts, INT count)
{
    if (!pts || count < 1)
        return InvalidParameter;
    // The count is checked first because a negative one would make an invalid range for the
    // vector.
    std::vector<PointF> f(pts, pts + count);
    return AddLines(f.data(), count);
}

// The arc is cut into equal steps of the parametric angle, each at most a quarter turn, and each
// becomes one cubic. Begin supplies the first point; after that, each piece starts where the last
// one ended.
void GraphicsPath::ArcBeziers(const RectF& r, REAL start, REAL sweep, bool connect)
{
    const double rx = r.Width / 2.0, ry = r.Height / 2.0;
    const double cx = r.X + rx, cy = r.Y + ry;
    sweep = std::clamp(sweep, -360.0f, 360.0f);
    // GDI+ angles are those of the ray from the centre (clockwise, y down); a point of the
    // ellipse is found by its parametric angle, so each ray angle is converted.
    auto param = [&](double deg) {
        const double a = deg * M_PI / 180.0;
        // With rx = 2, ry = 1 and a ray at 45 degrees, this gives about 63.4 degrees. The ellipse
        // point there is about (0.89, 0.89) from the centre, which does lie on the 45 degree ray.
        return std::atan2(rx * std::sin(a), ry * std::cos(a));
    };
    const double t0 = param(start);
    double dt;
    // A full turn needs its own case: both ends convert to the same angle, so their difference
    // would give no sweep at all.
    if (std::fabs(sweep) >= 360.0f) {
        dt = sweep > 0 ? 2 * M_PI : -2 * M_PI;
    } else {
        // atan2 results lie between -pi and pi, so the difference may have the wrong sign and is
        // moved by whole turns to match the sweep. Start 90 and sweep 180 give -pi/2 - pi/2 = -pi,
        // which becomes pi.
        dt = param(double(start) + sweep) - t0;
        if (sweep > 0) {
            while (dt < 0) dt += 2 * M_PI;
            while (dt > 2 * M_PI) dt -= 2 * M_PI;
        } else {
            while (dt > 0) dt -= 2 * M_PI;
            while (dt < -2 * M_PI) dt += 2 * M_PI;
        }
    }
    auto at = [&](double t) { return PointF(REAL(cx + rx * std::cos(t)), REAL(cy + ry * std::sin(t))); };
    // Subtracting 1e-9 keeps rounding from splitting an exact quarter turn in two. 90 degrees
    // gives one piece, 100 gives two of 50, and 360 gives four. A zero sweep still gives one
    // piece, with all its points in the same place.
    const int segments = std::max(1, int(std::ceil(std::fabs(dt) / (M_PI / 2) - 1e-9)));
    const double d = dt / segments;
    // This is the control point distance, as a fraction of the radius, for a cubic that follows an
    // arc of angle d; it is about 0.5523 for a quarter turn. It is negative for a negative sweep,
    // which turns the tangents round without a separate case.
    const double k = 4.0 / 3.0 * std::tan(d / 4.0);
    Begin(at(t0), connect);
    for (int i = 0; i < segments; ++i) {
        const double a = t0 + i * d, b = a + d;
        const PointF p0 = at(a), p3 = at(b);
        const PointF c1(REAL(p0.X - k * rx * std::sin(a)), REAL(p0.Y + k * ry * std::cos(a)));
        const PointF c2(REAL(p3.X + k * rx * std::sin(b)), REAL(p3.Y - k * ry * std::cos(b)));
        AddBezierTail(c1, c2, p3);
    }
}

Status GraphicsPath::AddArc(const RectF& r, REAL start, REAL sweep)
{
    if (r.Width <= 0 || r.Height <= 0)
        return InvalidParameter;
    Touch();
    ArcBeziers(r, start, sweep, true);
    return Ok;
}

Status GraphicsPath::AddBezier(const PointF& p1, const PointF& p2, const PointF& p3, const PointF& p4)
{
    Touch();
    Begin(p1, true);
    AddBezierTail(p2, p3, p4);
    return Ok;
}

Status GraphicsPath::AddBeziers(const PointF* pts, INT count)
{
    // One start point plus three per curve is required, so 4, 7 or 10 points pass and 5 or 6 are
    // refused.
    if (!pts || count < 4 || (count - 1) % 3 != 0)
        return InvalidParameter;
    Touch();
    Begin(pts[0], true);
    for (INT i = 1; i + 2 < count; i += 3)
        AddBezierTail(pts[i], pts[i + 1], pts[i + 2]);
    return Ok;
}

Status GraphicsPath::AddBeziers(const Point* pts, INT count)
{
    if (!pts)
        return InvalidParameter;
    std::vector<PointF> f(pts, pts + count);
    return AddBeziers(f.data(), count);
}

// A closed curve ignores offset and segments and runs through all n points, the last segment
// returning to the first point. An open one draws only the requested segments, but points outside
// that range still shape its ends as neighbours.
void GraphicsPath::CurveBeziers(const std::vector<PointF>& pts, REAL tension, bool closed, INT offset, INT segments)
{
    // A cardinal spline: through every point, each segment's inner control points lying
    // tension / 3 of the chord between the neighbours away from its ends.
    const int n = int(pts.size());
    auto P = [&](int i) {
        // The second modulo handles the negative index used before the first point: with n = 5, -1
        // becomes 4.
        if (closed)
            return pts[size_t(((i % n) + n) % n)];
        // At the ends of an open curve the missing neighbour is replaced by the end point itself.
        return pts[size_t(std::clamp(i, 0, n - 1))];
    };
    const double f = double(tension) / 3.0;
    const int first = closed ? 0 : offset;
    const int count = closed ? n : segments;
    Begin(P(first), !closed);
    for (int i = first; i < first + count; ++i) {
        const PointF p1 = P(i), p2 = P(i + 1);
        // For the points (0,0), (6,0), (12,6) and tension 0.5, f is 1/6. The first segment gets c1
        // = (1,0), from the chord (0,0)-(6,0), and c2 = (6,0) - (2,1) = (4,-1). Tension 0 puts the
        // controls on the end points, giving straight segments.
        const PointF c1 = Add(p1, Mul(Sub(P(i + 1), P(i - 1)), f));
        const PointF c2 = Sub(p2, Mul(Sub(P(i + 2), P(i)), f));
        AddBezierTail(c1, c2, p2);
    }
}

Status GraphicsPath::AddCurve(const PointF* pts, INT count, REAL tension)
{
    if (!pts || count < 2)
        return InvalidParameter;
    return AddCurve(pts, count, 0, count - 1, tension);
}

Status GraphicsPath::AddCurve(const Point* pts, INT count, REAL tension)
{
    if (!pts || count < 2)
        return InvalidParameter;
    std::vector<PointF> f(pts, pts + count);
    return AddCurve(f.data(), count, tension);
}

Status GraphicsPath::AddCurve(const PointF* pts, INT count, INT offset, INT segments, REAL tension)
{
    // There are count - 1 segments between count points, so with 5 points and offset 1 at most 3
    // segments can be drawn.
    if (!pts || count < 2 || offset < 0 || segments < 1 || offset + segments > count - 1 || tension < 0)
        return InvalidParameter;
    Touch();
    CurveBeziers(std::vector<PointF>(pts, pts + count), tension, false, offset, segments);
    return Ok;
}

Status GraphicsPath::AddClosedCurve(const PointF* pts, INT count, REAL tension)
{
    if (!pts || count < 3 || tension < 0)
        return InvalidParameter;
    Touch();
    m_newFigure = true;
    CurveBeziers(std::vector<PointF>(pts, pts + count), tension, true, 0, count);
    return CloseFigure();
}

Status GraphicsPath::AddClosedCurve(const Point* pts, INT count, REAL tension)
{
    if (!pts || count < 3)
        return InvalidParameter;
    std::vector<PointF> f(pts, pts + count);
    return AddClosedCurve(f.data(), count, tension);
}

Status GraphicsPath::AddRectangle(const RectF& r)
{
    Touch();
    m_newFigure = true;
    Begin(PointF(r.X, r.Y), false);
    Push(PointF(r.X + r.Width, r.Y), PathPointTypeLine);
    Push(PointF(r.X + r.Width, r.Y + r.Height), PathPointTypeLine);
    Push(PointF(r.X, r.Y + r.Height), PathPointTypeLine);
    // Four points are enough, with types 0, 1, 1 and 0x81; the close bit stands for the fourth
    // side.
    return CloseFigure();
}

Status GraphicsPath::AddEllipse(const RectF& r)
{
    // This has to be read before ArcBeziers adds points. m_ellipse is set only when the ellipse is
    // the path's whole content.
    const bool alone = m_pts.empty();
    m_newFigure = true;
    ArcBeziers(r, 0.0f, 360.0f, false);
    CloseFigure();
    if (alone)
        m_ellipse = r;
    else
        Touch();
    return Ok;
}

Status GraphicsPath::AddPie(const RectF& r, REAL start, REAL sweep)
{
    if (r.Width <= 0 || r.Height <= 0)
        return InvalidParameter;
    Touch();
    m_newFigure = true;
    // The figure starts at the centre. ArcBeziers then joins with a line to the arc's start, which
    // is one radius, and closing the figure gives the other.
    Begin(PointF(r.X + r.Width / 2, r.Y + r.Height / 2), false);
    ArcBeziers(r, start, sweep, true);
    return CloseFigure();
}

Status GraphicsPath::AddPolygon(const PointF* pts, INT count)
{
    if (!pts || count < 2)
        return InvalidParameter;
    Touch();
    m_newFigure = true;
    Begin(pts[0], false);
    // A last point that repeats the first is dropped because closing already returns there: a
    // square given as five points is stored as four.
    for (INT i = 1; i < count; ++i)
        if (!(i == count - 1 && pts[i].Equals(pts[0])))
            Push(pts[i], PathPointTypeLine);
    return CloseFigure();
}

Status GraphicsPath::AddPolygon(const Point* pts, INT count)
{
    if (!pts || count < 2)
        return InvalidParameter;
    std::vector<PointF> f(pts, pts + count);
    return AddPolygon(f.data(), count);
}

Status GraphicsPath::AddPath(const GraphicsPath* path, BOOL connect)
{
    // A path can't be added to itself, since the loop below would keep growing the arrays it is
    // reading and never reach their end.
    if (!path || path == this)
        return InvalidParameter;
    if (path->m_pts.empty())
        return Ok;
    Touch();
    const bool join = connect && !m_newFigure && !m_pts.empty();
    for (size_t i = 0; i < path->m_pts.size(); ++i) {
        BYTE t = path->m_types[i];
        // Joining turns the first start point into a line point and keeps its flag bits. Unlike in
        // Begin, the point is kept even if it equals the current end.
        if (i == 0 && join && (t & PathPointTypePathTypeMask) == PathPointTypeStart)
            t = BYTE((t & ~PathPointTypePathTypeMask) | PathPointTypeLine);
        Push(path->m_pts[i], t);
    }
    m_newFigure = path->m_newFigure;
    return Ok;
}

Status GraphicsPath::GetPathPoints(PointF* pts, INT count) const
{
    if (!pts || count < INT(m_pts.size()))
        return InsufficientBuffer;
    std::copy(m_pts.begin(), m_pts.end(), pts);
    return Ok;
}

Status GraphicsPath::GetPathPoints(Point* pts, INT count) const
{
    if (!pts || count < INT(m_pts.size()))
        return InsufficientBuffer;
    // lround rounds halves away from zero, so 2.5 becomes 3 and -2.5 becomes -3.
    for (size_t i = 0; i < m_pts.size(); ++i)
        pts[i] = Point(INT(std::lround(m_pts[i].X)), INT(std::lround(m_pts[i].Y)));
    return Ok;
}

Status GraphicsPath::GetPathTypes(BYTE* types, INT count) const
{
    if (!types || count < INT(m_types.size()))
        return InsufficientBuffer;
    std::copy(m_types.begin(), m_types.end(), types);
    return Ok;
}

Status GraphicsPath::GetLastPoint(PointF* p) const
{
    if (!p || m_pts.empty())
        return InvalidParameter;
    *p = m_pts.back();
    return Ok;
}

QPainterPath GraphicsPath::ToQPainterPath() const
{
    QPainterPath qp;
    qp.setFillRule(m_fill == FillModeWinding ? Qt::WindingFill : Qt::OddEvenFill);
    const size_t n = m_pts.size();
    bool open = false;
    for (size_t i = 0; i < n; ++i) {
        const BYTE t = m_types[i] & PathPointTypePathTypeMask;
        const QPointF p(m_pts[i].X, m_pts[i].Y);
        size_t last = i;
        // A point that follows a closed figure begins a new one even if its type isn't a start.
        if (t == PathPointTypeStart || !open) {
            qp.moveTo(p);
            open = true;
        } else if (t == PathPointTypeBezier && i + 2 < n) {
            qp.cubicTo(p, QPointF(m_pts[i + 1].X, m_pts[i + 1].Y), QPointF(m_pts[i + 2].X, m_pts[i + 2].Y));
            last = i + 2;
        } else {
            qp.lineTo(p);
        }
        if (m_types[last] & PathPointTypeCloseSubpath) {
            qp.closeSubpath();
            open = false;
        }
        i = last;
    }
    return qp;
}

Status GraphicsPath::GetBounds(RectF* bounds, const Matrix* matrix, const Pen* pen) const
{
    if (!bounds)
        return InvalidParameter;
    QPainterPath qp = ToQPainterPath();
    if (matrix)
        qp = matrix->Q().map(qp);
    QRectF b = qp.boundingRect();
    if (pen) {
        // The pen is applied after the matrix, so its width isn't scaled: width 4 adds 2 on each
        // side.
        const double h = pen->GetWidth() / 2.0;
        b.adjust(-h, -h, h, h);
    }
    *bounds = RectF(REAL(b.x()), REAL(b.y()), REAL(b.width()), REAL(b.height()));
    return Ok;
}

Status GraphicsPath::GetBounds(Rect* bounds, const Matrix* matrix, const Pen* pen) const
{
    RectF f;
    const Status s = GetBounds(&f, matrix, pen);
    if (s == Ok && bounds) {
        // The result is the smallest whole-number rectangle that contains the exact one, so edges
        // at 0.2 and 9.5 become 0 and 10.
        const QRect r = f.ToQRectF().toAlignedRect();
        *bounds = Rect(r.x(), r.y(), r.width(), r.height());
    }
    return s;
}

Status GraphicsPath::Transform(const Matrix* matrix)
{
    if (!matrix)
        return Ok;
    matrix->TransformPoints(m_pts.data(), INT(m_pts.size()));
    // Any matrix but the identity, even a plain shift, moves the points away from the stored
    // rectangle, so it is dropped.
    if (m_ellipse && !matrix->Q().isIdentity())
        m_ellipse.reset();
    return Ok;
}

Status GraphicsPath::Flatten(const Matrix* matrix, REAL)
{
    // The Qt path must be built before Reset clears the points. The flatness argument is unused;
    // Qt decides how finely curves are divided.
    QPainterPath qp = ToQPainterPath();
    if (matrix)
        qp = matrix->Q().map(qp);
    // Reset puts the fill mode back to alternate, so it is saved and restored around the call.
    const FillMode fill = m_fill;
    Reset();
    m_fill = fill;
    for (QPolygonF poly : qp.toSubpathPolygons()) {
        // Qt ends a closed subpath by repeating its first point. The repeat is replaced by the
        // close bit, and an open figure that ends where it began comes out closed too.
        const bool closed = poly.size() > 2 && poly.front() == poly.back();
        if (closed)
            poly.pop_back();
        for (int i = 0; i < poly.size(); ++i)
            Push(PointF(REAL(poly[i].x()), REAL(poly[i].y())), i == 0 ? PathPointTypeStart : PathPointTypeLine);
        if (closed)
            CloseFigure();
    }
    m_newFigure = true;
    return Ok;
}

BOOL GraphicsPath::IsVisible(REAL x, REAL y, const Graphics*) const
{
    // The path's own fill mode decides whether overlapping areas count as inside. The Graphics
    // argument has no effect, and the Qt path is rebuilt on each call.
    return ToQPainterPath().contains(QPointF(x, y));
}

}  // namespace Gdiplus
