/*
 * Builds polygons as a point list with a flag list beside it and turns them into plain line
 * polygons. Points enter through AddPoint, also from the arc constructor and ParsePath, so both
 * lists stay equally long. QZPWalkFlagged reads the flags to tell curves from straight steps, and
 * QZPCreatePolygon samples the curves it reports.
 */
#include "korvane/QZPPolygon.h"

#include <algorithm>
#include <cmath>

QZPSimplePolygon::QZPSimplePolygon(int nInitialSize, int /*nGrowBy*/)
{
    if (nInitialSize > 0) {
        m_points.reserve(size_t(nInitialSize));
        m_flags.reserve(size_t(nInitialSize));
    }
}

void QZPSimplePolygon::AddPoint(LONG x, LONG y, BYTE flag)
{
    m_points.push_back({x, y});
    m_flags.push_back(flag);
    if (flag != QZP_PT_LINE)
        m_bHasFlags = true;
}

QZPSimplePolygon::QZPSimplePolygon(const POINT& ptCentre, int nWidth, int nHeight, int nStart10, int nEnd10,
                                   int nKind)
{
    const long long sweep = (long long)nEnd10 - nStart10;
    // At most one full turn, in steps of at most 5 degrees.
    const long long span = std::clamp<long long>(sweep, -3600, 3600);
    // Rounds up to steps of 50 tenths: a span of 900 gives (900 + 49) / 50 = 18 steps and 19
    // points. A zero span still takes one step, so the division by steps below holds.
    const int steps = std::max(1, int((span < 0 ? -span : span) + 49) / 50);
    if (nKind == QZP_ARC_SECTOR)
        AddPoint(ptCentre.x, ptCentre.y);
    for (int i = 0; i <= steps; ++i) {
        // Sine goes to x and cosine to y, so 0 lies below the centre and 900 to its right.
        const double a = (nStart10 + double(span) * i / steps) * M_PI / 1800.0;
        AddPoint(LONG(std::lround(ptCentre.x + std::sin(a) * nWidth / 2.0)),
                 LONG(std::lround(ptCentre.y + std::cos(a) * nHeight / 2.0)));
    }
}

void QZPSimplePolygon::RemoveAll()
{
    m_points.clear();
    m_flags.clear();
    m_bHasFlags = false;
}

QZPRect QZPSimplePolygon::GetBoundRect() const
{
    if (m_points.empty())
        return {};
    QZPRect r(m_points[0].x, m_points[0].y, m_points[0].x, m_points[0].y);
    for (const auto& p : m_points) {
        r.left = std::min(r.left, p.x);
        r.top = std::min(r.top, p.y);
        r.right = std::max(r.right, p.x);
        r.bottom = std::max(r.bottom, p.y);
    }
    return r;
}

void QZPSimplePolygon::ParsePath(const POINT* pts, const BYTE* types, int count, int bReplace)
{
    if (bReplace)
        RemoveAll();
    if (!pts || !types || count <= 0)
        return;
    int nInRun = 0; // position inside a run of Bezier points: control, control, end
    for (int i = 0; i < count; ++i) {
        const BYTE t = types[i] & 0x07;
        BYTE flag = QZP_PT_LINE;
        if (t == 0) {
            flag = QZP_PT_MOVE;
            nInRun = 0;
        } else if (t == 3) {
            // Three Bezier points in a row count 0, 1, 2: two control points, then the curve's end
            // with the line flag, which QZPWalkFlagged needs to see the curve.
            flag = (nInRun % 3 == 2) ? QZP_PT_LINE : QZP_PT_BEZIER;
            ++nInRun;
        } else
            nInRun = 0;
        // A control point keeps its flag even with the close bit, or its curve would fall apart
        // into straight steps.
        if ((types[i] & 0x80) && flag != QZP_PT_BEZIER)
            flag = QZP_PT_CLOSE;
        AddPoint(pts[i].x, pts[i].y, flag);
    }
}

void QZPWalkFlagged(const BYTE* f, int n, const std::function<void(int i, BOOL bCurve)>& step)
{
    for (int i = 1; i < n;) {
        if (f && i + 2 < n && f[i] == QZP_PT_BEZIER && f[i + 1] == QZP_PT_BEZIER && f[i + 2] != QZP_PT_BEZIER) {
            step(i, TRUE);
            i += 3;
        } else
            step(i++, FALSE);
    }
}

void QZPCreatePolygon(CDC*, QZPSimplePolygon& src, QZPPolygon& dst, int nSegments)
{
    if (nSegments <= 0)
        nSegments = 16;
    auto& out = dst.Points();
    out.clear();
    const int n = src.GetPointCount();
    const qzpPointExt* p = src.GetPoints();
    if (n <= 0)
        return;
    out.push_back({p[0].x, p[0].y});
    QZPWalkFlagged(src.DoGetFlagAry(), n, [&](int i, BOOL bCurve) {
        if (!bCurve) {
            out.push_back({p[i].x, p[i].y});
            return;
        }
        const qzpPointExt a = p[i - 1], b = p[i], c = p[i + 1], d = p[i + 2];
        // Starts at 1 because the curve's start is already in the list; the last step has t = 1
        // and lands exactly on d.
        for (int s = 1; s <= nSegments; ++s) {
            const double t = double(s) / nSegments, u = 1.0 - t;
            const double x = u * u * u * a.x + 3 * u * u * t * b.x + 3 * u * t * t * c.x + t * t * t * d.x;
            const double y = u * u * u * a.y + 3 * u * u * t * b.y + 3 * u * t * t * c.y + t * t * t * d.y;
            out.push_back({LONG(std::lround(x)), LONG(std::lround(y))});
        }
    });
}
