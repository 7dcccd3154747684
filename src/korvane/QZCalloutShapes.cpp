#include "korvane/QZCalloutShapes.h"

#include "korvane/QZDrawHelper.h"
#include "platform/gdiplus/GdiDefs.h"

#include <algorithm>
#include <cmath>

IMPLEMENT_SERIAL(CQZPExtLineShape, CQZLineShape, 0)
IMPLEMENT_SERIAL(CQZCaptionShape, CQZLineShape, 0)
IMPLEMENT_SERIAL(CQZPCalloutShape, CQZPolygonShape, 0)
IMPLEMENT_SERIAL(CQZPRectCalloutShape, CQZPCalloutShape, 0)
IMPLEMENT_SERIAL(CQZPRoundCalloutShape, CQZPCalloutShape, 0)
IMPLEMENT_SERIAL(CQZPCloudCalloutShape, CQZPCalloutShape, 0)

namespace {

constexpr double kPi = 3.14159265358979323846;
// Points of a callout's outline before the pointer is cut in; the pointer's base spans a
// sixteenth of them on each side of the point nearest its tip
constexpr int kOutlinePoints = 64;
// The text of a caption line stands on its shoulder in a box this high
constexpr int kCaptionTextHeight = 24;

POINT Rounded(double x, double y) { return POINT{CQZDrawHelper::RoundValue(x), CQZDrawHelper::RoundValue(y)}; }

// The ellipse in the box, its radius scaled by radius(angle), clockwise on the screen from the top
template <class Radius> std::vector<POINT> EllipseOutline(const QZPRect& rc, Radius radius)
{
    std::vector<POINT> out;
    const double cx = (double(rc.left) + rc.right) / 2, cy = (double(rc.top) + rc.bottom) / 2;
    for (int i = 0; i < kOutlinePoints; ++i) {
        const double a = 2 * kPi * i / kOutlinePoints, r = radius(a);
        out.push_back(Rounded(cx + rc.Width() / 2.0 * r * std::sin(a), cy - rc.Height() / 2.0 * r * std::cos(a)));
    }
    return out;
}

} // namespace

// ---------------------------------------------------------------- lines

CQZPExtLineShape::CQZPExtLineShape()
{
    m_nType = QZ_TYPE_EXTLINE;
    m_nPenStyle = PS_DASH;
}

CQZCaptionShape::CQZCaptionShape()
{
    m_nType = QZ_TYPE_CAPTION;
}

BOOL CQZCaptionShape::Create(const POINT& pt1, const POINT& pt2, long nValueA, long nValueB)
{
    const POINT pts[3] = {pt1, pt2, POINT{LONG(pt2.x + nValueA), LONG(pt2.y + nValueB)}};
    // no shoulder: the leader alone
    return CQZLineShape::Create(pts, nValueA == 0 && nValueB == 0 ? 2 : 3);
}

void CQZCaptionShape::OnDrawFlat(CDC* pDC)
{
    CQZLineShape::OnDrawFlat(pDC);
    if (m_points.size() < 2 || m_strCaption.IsEmpty())
        return;
    // On the last segment: the shoulder, or the leader when there is none
    const POINT a = m_points[m_points.size() - 2], b = m_points.back();
    QZPRect rc(std::min(a.x, b.x), std::min(a.y, b.y) - kCaptionTextHeight, std::max(a.x, b.x), std::min(a.y, b.y));
    if (rc.Width() < 40)
        rc.InflateRect((40 - rc.Width()) / 2, 0);
    DoDrawText(pDC, m_strCaption, rc, DT_CENTER | DT_BOTTOM | DT_SINGLELINE, m_crFont);
}

// ---------------------------------------------------------------- callouts

BOOL CQZPCalloutShape::Create(const POINT& pt1, const POINT& pt2, long nValueA, long nValueB)
{
    QZPRect rc(pt1.x, pt1.y, pt2.x, pt2.y);
    rc.NormalizeRect();
    if (rc.IsRectEmpty())
        return FALSE;
    const std::vector<POINT> outline = Outline(rc);
    const int n = int(outline.size());
    const POINT tip{LONG(nValueA), LONG(nValueB)};
    // The pointer leaves the outline where it comes nearest the tip
    int k = 0;
    double best = -1;
    for (int i = 0; i < n; ++i) {
        const double d = CQZDrawHelper::Distance(outline[size_t(i)], tip);
        if (best < 0 || d < best)
            best = d, k = i;
    }
    const int w = std::max(1, n / 16);
    std::vector<POINT> pts;
    for (int j = w; j <= n - w; ++j)
        pts.push_back(outline[size_t((k + j) % n)]);
    pts.push_back(tip);
    return CQZPolygonShape::Create(pts.data(), int(pts.size()));
}

std::vector<POINT> CQZPCalloutShape::Outline(const QZPRect& rc) const
{
    // The box's sides, each cut into a quarter of the points, clockwise from the top left
    std::vector<POINT> out;
    const int q = kOutlinePoints / 4;
    const POINT corners[5] = {{rc.left, rc.top}, {rc.right, rc.top}, {rc.right, rc.bottom}, {rc.left, rc.bottom}, {rc.left, rc.top}};
    for (int s = 0; s < 4; ++s)
        for (int i = 0; i < q; ++i)
            out.push_back(Rounded(corners[s].x + double(corners[s + 1].x - corners[s].x) * i / q,
                                  corners[s].y + double(corners[s + 1].y - corners[s].y) * i / q));
    return out;
}

QZPRect CQZPCalloutShape::GetTextBox() const
{
    if (m_points.size() < 2)
        return m_rcPosition;
    QZPRect rc(m_points[0].x, m_points[0].y, m_points[0].x, m_points[0].y);
    for (size_t i = 1; i + 1 < m_points.size(); ++i) {
        rc.left = std::min(rc.left, m_points[i].x);
        rc.top = std::min(rc.top, m_points[i].y);
        rc.right = std::max(rc.right, m_points[i].x);
        rc.bottom = std::max(rc.bottom, m_points[i].y);
    }
    return rc;
}

void CQZPCalloutShape::OnDrawFlat(CDC* pDC)
{
    CQZPolygonShape::OnDrawFlat(pDC);
    if (!m_strCaption.IsEmpty())
        DoDrawText(pDC, m_strCaption, GetTextBox(), DT_CENTER | DT_VCENTER | DT_WORDBREAK, m_crFont);
}

CQZPRectCalloutShape::CQZPRectCalloutShape()
{
    m_nType = QZ_TYPE_RECT_CALLOUT;
}

CQZPRoundCalloutShape::CQZPRoundCalloutShape()
{
    m_nType = QZ_TYPE_ROUND_CALLOUT;
}

std::vector<POINT> CQZPRoundCalloutShape::Outline(const QZPRect& rc) const
{
    return EllipseOutline(rc, [](double) { return 1.0; });
}

CQZPCloudCalloutShape::CQZPCloudCalloutShape()
{
    m_nType = QZ_TYPE_CLOUD_CALLOUT;
}

// Eight lobes round the ellipse in the box, reaching out to its edge
std::vector<POINT> CQZPCloudCalloutShape::Outline(const QZPRect& rc) const
{
    return EllipseOutline(rc, [](double a) { return 0.85 + 0.15 * std::abs(std::sin(4 * a)); });
}
