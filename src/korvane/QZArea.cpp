#include "korvane/QZArea.h"

#include <algorithm>

void CQZArea::BuildArea(const POINT* pts, int nCount, int nFlag)
{
    m_outlines.clear();
    if (!pts || nCount < 1)
        return;
    Outline o;
    o.points.assign(pts, pts + nCount);
    o.bClosed = nFlag != QZ_AREA_OPEN;
    m_outlines.push_back(std::move(o));
}

void CQZArea::BuildArea(const QZPRect& rc)
{
    const POINT corners[4] = {rc.TopLeft(), rc.TopRight(), rc.BottomRight(), rc.BottomLeft()};
    BuildArea(corners, 4, QZ_AREA_CLOSED);
}

void CQZArea::CombineArea(const CQZArea& other)
{
    if (&other == this) {
        const auto copy = other.m_outlines;
        m_outlines.insert(m_outlines.end(), copy.begin(), copy.end());
        return;
    }
    m_outlines.insert(m_outlines.end(), other.m_outlines.begin(), other.m_outlines.end());
}

QZPRect CQZArea::GetBoundingRect() const
{
    bool first = true;
    QZPRect rc;
    for (const Outline& o : m_outlines)
        for (const POINT& p : o.points) {
            if (first) {
                rc.SetRect(p.x, p.y, p.x, p.y);
                first = false;
                continue;
            }
            rc.left = std::min(rc.left, p.x);
            rc.top = std::min(rc.top, p.y);
            rc.right = std::max(rc.right, p.x);
            rc.bottom = std::max(rc.bottom, p.y);
        }
    return rc;
}

namespace {
bool InsidePolygon(const std::vector<POINT>& pts, double x, double y)
{
    bool inside = false;
    for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
        const POINT& a = pts[i];
        const POINT& b = pts[j];
        if ((a.y > y) != (b.y > y) && x < double(b.x - a.x) * (y - a.y) / double(b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside;
}

bool NearOutline(const std::vector<POINT>& pts, bool bClosed, double x, double y, double tol)
{
    if (pts.size() == 1)
        return QZPDistanceToSegment(x, y, pts[0].x, pts[0].y, pts[0].x, pts[0].y) <= tol;
    const size_t segments = bClosed ? pts.size() : pts.size() - 1;
    for (size_t i = 0; i < segments; ++i) {
        const POINT& a = pts[i];
        const POINT& b = pts[(i + 1) % pts.size()];
        if (QZPDistanceToSegment(x, y, a.x, a.y, b.x, b.y) <= tol)
            return true;
    }
    return false;
}
}

BOOL CQZArea::PtInArea(const POINT& pt, int nTolerance) const
{
    const double tol = std::max(0, nTolerance);
    for (const Outline& o : m_outlines) {
        if (o.points.empty())
            continue;
        if (o.bClosed && o.points.size() >= 3 && InsidePolygon(o.points, pt.x, pt.y))
            return TRUE;
        if (NearOutline(o.points, o.bClosed, pt.x, pt.y, tol))
            return TRUE;
    }
    return FALSE;
}

bool operator==(const CQZArea& a, const CQZArea& b)
{
    if (a.m_outlines.size() != b.m_outlines.size())
        return false;
    for (size_t i = 0; i < a.m_outlines.size(); ++i) {
        const auto& x = a.m_outlines[i];
        const auto& y = b.m_outlines[i];
        if (x.bClosed != y.bClosed || x.points.size() != y.points.size())
            return false;
        for (size_t k = 0; k < x.points.size(); ++k)
            if (x.points[k].x != y.points[k].x || x.points[k].y != y.points[k].y)
                return false;
    }
    return true;
}
