#pragma once
// The library's point arrays as the GDI+ proxy hands them on, for both halves of the proxy
// (fills in QZPGDIPlusProxy.cpp, lines and curves in QZPGDIPlusProxyDraw.cpp).
#include "korvane/QZDrawHelper.h"
#include "platform/gdiplus/Gdiplus.h"
#include "platform/gdiplus/Geometry.h"

#include <vector>

namespace qzgdiplus {

// Empty for a null array or a count that is not positive.
inline std::vector<Gdiplus::Point> ToPoints(const POINT* pts, int count)
{
    std::vector<Gdiplus::Point> out;
    if (!pts || count <= 0)
        return out;
    out.reserve(size_t(count));
    for (int i = 0; i < count; ++i)
        out.emplace_back(pts[i].x, pts[i].y);
    return out;
}

// Bezier runs hold the first point and three per segment; a broken tail is left out.
inline int BezierCount(int count)
{
    return count < 4 ? 0 : 1 + (count - 1) / 3 * 3;
}

// The bounding box (a gradient's rectangle); empty for no points.
inline CRect BoundOf(const POINT* pts, int count)
{
    if (!pts || count <= 0)
        return CRect(0, 0, 0, 0);
    const QZPRect r = CQZDrawHelper::GetBoundRect(pts, count);
    return CRect(r.left, r.top, r.right, r.bottom);
}

}  // namespace qzgdiplus
