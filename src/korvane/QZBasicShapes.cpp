#include "korvane/QZBasicShapes.h"

#include "korvane/QZShapeKinds.h"
#include "platform/archive/CArchive.h"

#include <algorithm>

IMPLEMENT_SERIAL(CQZStaticShape, CQZRectShape, 0)
REGISTER_SHAPE_KIND(CQZStaticShape, QZ_TYPE_STATIC, 80, 24)
IMPLEMENT_SERIAL(CQZEllipseShape, CQZEllipseShape2, 0)
IMPLEMENT_SERIAL(CQZRoundRectShape, CQZRectShape, 0)
REGISTER_SHAPE_KIND(CQZRoundRectShape, QZ_TYPE_ROUNDRECT, 70, 40)
IMPLEMENT_SERIAL(CQZPolygonShape, CQZPathShape, 0)
IMPLEMENT_SERIAL(CQZBezierLineShape, CQZPolygonShape, 0)
IMPLEMENT_SERIAL(CQZCloseBezierShape, CQZBezierLineShape, 0)
IMPLEMENT_SERIAL(CQZPExtBezierLineShape, CQZBezierLineShape, 0)
IMPLEMENT_SERIAL(CQZGroupShape, CQZCompositeShape, 0)

// ---------------------------------------------------------------- simple outlines

std::vector<POINT> QZSimplePathPoints(int nPathType, const QZPRect& rcIn)
{
    QZPRect rc = rcIn;
    rc.NormalizeRect();
    if (rc.IsRectEmpty())
        return {};
    // Outlines on a 0..100 square, scaled into the rectangle
    static const std::vector<std::vector<POINT>> kShapes = {
        {{50, 0}, {100, 100}, {0, 100}},
        {{50, 0}, {100, 50}, {50, 100}, {0, 50}},
        {{50, 0}, {100, 38}, {81, 100}, {19, 100}, {0, 38}},
        {{25, 0}, {75, 0}, {100, 50}, {75, 100}, {25, 100}, {0, 50}},
        {{50, 0}, {61, 35}, {98, 35}, {68, 57}, {79, 91}, {50, 70}, {21, 91}, {32, 57}, {2, 35}, {39, 35}},
        {{0, 25}, {60, 25}, {60, 0}, {100, 50}, {60, 100}, {60, 75}, {0, 75}},
        {{100, 25}, {40, 25}, {40, 0}, {0, 50}, {40, 100}, {40, 75}, {100, 75}},
        {{25, 100}, {25, 40}, {0, 40}, {50, 0}, {100, 40}, {75, 40}, {75, 100}},
        {{25, 0}, {25, 60}, {0, 60}, {50, 100}, {100, 60}, {75, 60}, {75, 0}},
        {{33, 0}, {67, 0}, {67, 33}, {100, 33}, {100, 67}, {67, 67}, {67, 100}, {33, 100}, {33, 67}, {0, 67}, {0, 33}, {33, 33}},
    };
    if (nPathType < 0 || nPathType >= int(kShapes.size()))
        return {};
    std::vector<POINT> out;
    for (const POINT& p : kShapes[size_t(nPathType)])
        out.push_back(POINT{LONG(rc.left + (long long)rc.Width() * p.x / 100), LONG(rc.top + (long long)rc.Height() * p.y / 100)});
    return out;
}

// ---------------------------------------------------------------- boxes

CQZStaticShape::CQZStaticShape()
{
    m_nType = QZ_TYPE_STATIC;
    m_bNullPen = TRUE;
    m_nBrushType = 0;
}

void CQZStaticShape::OnDrawFlat(CDC* pDC)
{
    if (!IsNullPen() || m_nBrushType != 0)
        CQZRectShape::OnDrawFlat(pDC);
    DoDrawText(pDC, m_strCaption, m_rcPosition, GetDrawFormatType(), m_crFont);
}

CQZRoundRectShape::CQZRoundRectShape()
{
    m_nType = QZ_TYPE_ROUNDRECT;
}

BOOL CQZRoundRectShape::Create(const QZPRect& rc, CString strCaption)
{
    const BOOL ok = CQZRectShape::Create(rc, strCaption);
    const int side = std::min(std::abs(int(rc.Width())), std::abs(int(rc.Height())));
    const int corner = std::max(4, side / 5);
    m_ptCorner = QZPPoint(corner, corner);
    return ok;
}

// ---------------------------------------------------------------- paths

CQZPolygonShape::CQZPolygonShape()
{
    m_nType = QZ_TYPE_POLYGON;
    SetClosed(TRUE);
}

BOOL CQZPolygonShape::Create(const POINT* pts, int nCount)
{
    if (!pts || nCount <= 0)
        return FALSE;
    ResetPath();
    for (int i = 0; i < nCount; ++i)
        AddPathPoint(pts[i], i == 0 ? QZP_PT_MOVE : QZP_PT_LINE);
    UpdateHitArea();
    return TRUE;
}

CQZBezierLineShape::CQZBezierLineShape()
{
    m_nType = QZ_TYPE_BEZIER;
    SetClosed(FALSE);
}

// Start point, then (control, control, end) groups; a last group cut short ends in lines
BOOL CQZBezierLineShape::Create(const POINT* pts, int nCount)
{
    if (!pts || nCount < 2)
        return FALSE;
    ResetPath();
    const int full = 1 + (nCount - 1) / 3 * 3;
    for (int i = 0; i < nCount; ++i) {
        BYTE flag = QZP_PT_LINE;
        if (i == 0)
            flag = QZP_PT_MOVE;
        else if (i < full && (i - 1) % 3 != 2)
            flag = QZP_PT_BEZIER;
        AddPathPoint(pts[i], flag);
    }
    UpdateHitArea();
    return TRUE;
}

CQZCloseBezierShape::CQZCloseBezierShape()
{
    m_nType = QZ_TYPE_CLOSE_BEZIER;
    SetClosed(TRUE);
}

CQZPExtBezierLineShape::CQZPExtBezierLineShape()
{
    m_nType = QZ_TYPE_EXT_BEZIER;
    SetClosed(FALSE);
}

// A Catmull-Rom curve through the points, written as cubic Bezier segments
BOOL CQZPExtBezierLineShape::Create(const POINT* pts, int nCount)
{
    if (!pts || nCount < 2)
        return FALSE;
    std::vector<POINT> out;
    out.push_back(pts[0]);
    for (int i = 0; i + 1 < nCount; ++i) {
        const POINT& p0 = pts[i > 0 ? i - 1 : i];
        const POINT& p1 = pts[i];
        const POINT& p2 = pts[i + 1];
        const POINT& p3 = pts[i + 2 < nCount ? i + 2 : i + 1];
        out.push_back(POINT{LONG(p1.x + (p2.x - p0.x) / 6), LONG(p1.y + (p2.y - p0.y) / 6)});
        out.push_back(POINT{LONG(p2.x - (p3.x - p1.x) / 6), LONG(p2.y - (p3.y - p1.y) / 6)});
        out.push_back(p2);
    }
    return CQZBezierLineShape::Create(out.data(), int(out.size()));
}

// ---------------------------------------------------------------- group

CQZGroupShape::CQZGroupShape()
{
    m_nType = QZ_TYPE_GROUP;
}
