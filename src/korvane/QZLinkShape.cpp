// Record layout: QZFormat.h.
#include "korvane/QZLinkShape.h"

#include "korvane/QZDrawHelper.h"
#include "korvane/QZGlobal.h"
#include "korvane/QZLineShape.h"
#include "korvane/QZLoadContext.h"
#include "korvane/QZPortShape.h"
#include "korvane/QZPVisualProxy.h"
#include "platform/archive/CArchive.h"
#include "platform/gdiplus/CDC.h"

#include <algorithm>

IMPLEMENT_SERIAL(CQZLinkShape, CQZDrawShape, 0)

CQZLinkShape::CQZLinkShape()
{
    m_nType = QZ_TYPE_LINK;
    m_bPolyObject = TRUE;
    m_nBrushType = 0;
}

CQZLinkShape::CQZLinkShape(const CQZLinkShape& src) : CQZDrawShape()
{
    *this = src;
}

CQZLinkShape::~CQZLinkShape()
{
    Disconnect();
}

CQZLinkShape& CQZLinkShape::operator=(const CQZLinkShape& src)
{
    if (this == &src)
        return *this;
    CQZDrawShape::operator=(src);
    m_nLinkStyle = src.m_nLinkStyle;
    m_nStartArrow = src.m_nStartArrow;
    m_nEndArrow = src.m_nEndArrow;
    return *this;
}

CQZDrawShape* CQZLinkShape::Copy()
{
    return new CQZLinkShape(*this);
}

BOOL CQZLinkShape::Create(const QZPRect& rc, CString strCaption)
{
    CQZDrawShape::Create(rc, strCaption);
    m_points = {rc.TopLeft(), rc.BottomRight()};
    SyncPointForms();
    UpdateRectFromPoints();
    return TRUE;
}

BOOL CQZLinkShape::Create(const POINT* pts, int nCount)
{
    if (!pts || nCount <= 0)
        return FALSE;
    m_points.assign(pts, pts + nCount);
    if (nCount == 1)
        m_points.push_back(pts[0]);
    SyncPointForms();
    UpdateRectFromPoints();
    return TRUE;
}

void CQZLinkShape::ConnectPorts(CQZPortShape* pFrom, CQZPortShape* pTo)
{
    Disconnect();
    m_pFromPort = pFrom;
    m_pToPort = pTo;
    if (pFrom)
        pFrom->AddLinkShape(this);
    if (pTo)
        pTo->AddLinkShape(this);
    RelayoutTrackPoints();
}

void CQZLinkShape::Disconnect()
{
    if (m_pFromPort)
        m_pFromPort->RemoveLinkShape(this);
    if (m_pToPort)
        m_pToPort->RemoveLinkShape(this);
    m_pFromPort = m_pToPort = nullptr;
}

void CQZLinkShape::OnPortDeleted(CQZPortShape* pPort)
{
    if (m_pFromPort == pPort)
        m_pFromPort = nullptr;
    if (m_pToPort == pPort)
        m_pToPort = nullptr;
    pPort->RemoveLinkShape(this);
}

CQZPortShape* CQZLinkShape::GetOtherPort(const CQZPortShape* pPort) const
{
    if (pPort == m_pFromPort)
        return m_pToPort;
    if (pPort == m_pToPort)
        return m_pFromPort;
    return nullptr;
}

namespace {
// Where the ray from a centre port's centre toward the next point leaves its owner's rectangle.
QZPPoint OutOfOwner(const CQZPortShape* pPort, const QZPPoint& c, const QZPPoint& toward)
{
    const CQZDrawShape* owner = pPort->GetParentComp();
    if (!owner)
        return c;
    const QZPRect r = owner->GetDrawRect();
    const double dx = double(toward.x) - c.x, dy = double(toward.y) - c.y;
    if (dx == 0 && dy == 0)
        return c;
    // The smallest step along the ray that reaches a side of the rectangle.
    double t = 1e300;
    if (dx > 0)
        t = std::min(t, (r.right - c.x) / dx);
    if (dx < 0)
        t = std::min(t, (r.left - c.x) / dx);
    if (dy > 0)
        t = std::min(t, (r.bottom - c.y) / dy);
    if (dy < 0)
        t = std::min(t, (r.top - c.y) / dy);
    t = std::clamp(t, 0.0, 1.0);
    return {LONG(CQZDrawHelper::RoundValue(c.x + t * dx)), LONG(CQZDrawHelper::RoundValue(c.y + t * dy))};
}

bool Vertical(const CSize& d)
{
    return d.cx == 0 && d.cy != 0;
}
bool Any(const CSize& d)
{
    return d.cx != 0 || d.cy != 0;
}

// A square route from a (leaving along da) to b (entering along db); either may be (0, 0).
std::vector<POINT> SquareRoute(const QZPPoint& a, const CSize& da, const QZPPoint& b, const CSize& db)
{
    std::vector<QZPPoint> pts{a};
    const bool both = Any(da) && Any(db);
    if (both && Vertical(da) == Vertical(db)) {
        if (Vertical(da)) {
            const LONG my = LONG(a.y + ((long long)b.y - a.y) / 2);
            pts.push_back({a.x, my});
            pts.push_back({b.x, my});
        } else {
            const LONG mx = LONG(a.x + ((long long)b.x - a.x) / 2);
            pts.push_back({mx, a.y});
            pts.push_back({mx, b.y});
        }
    } else {
        // One turn: the first leg follows a's direction, or crosses b's.
        const bool firstVertical = Any(da) ? Vertical(da) : !Vertical(db);
        pts.push_back(firstVertical ? QZPPoint(a.x, b.y) : QZPPoint(b.x, a.y));
    }
    pts.push_back(b);
    // Turns that fall on a neighbour (the ends already line up) are no turns.
    std::vector<POINT> out;
    for (const QZPPoint& p : pts)
        if (out.empty() || out.back().x != p.x || out.back().y != p.y)
            out.push_back(p);
    if (out.size() < 2)
        out.push_back(out.front());
    return out;
}
}  // namespace

void CQZLinkShape::Layout(std::vector<POINT>& pts, BOOL bTrack)
{
    if (pts.size() < 2)
        pts.resize(2);
    QZPPoint a = pts.front(), b = pts.back();
    if (m_pFromPort && m_pToPort) {
        a = bTrack ? m_pFromPort->GetLinkTrackPointForLink(this) : m_pFromPort->GetLinkPointForLink(this);
        b = bTrack ? m_pToPort->GetLinkTrackPointForLink(this) : m_pToPort->GetLinkPointForLink(this);
    } else if (m_pFromPort) {
        a = m_pFromPort->GetNearestLinkPoint(b);
    } else if (m_pToPort) {
        b = m_pToPort->GetNearestLinkPoint(a);
    }
    if (gfxData.m_bAroundCenterLink) {
        const QZPPoint nextA = pts.size() > 2 ? QZPPoint(pts[1]) : b;
        const QZPPoint nextB = pts.size() > 2 ? QZPPoint(pts[pts.size() - 2]) : a;
        if (m_pFromPort && m_pFromPort->IsCenterPort())
            a = OutOfOwner(m_pFromPort, a, nextA);
        if (m_pToPort && m_pToPort->IsCenterPort())
            b = OutOfOwner(m_pToPort, b, nextB);
    }
    pts.front() = a;
    pts.back() = b;
    if (!IsOldLayoutStyle())
        return;
    auto dirs = [&](CQZPortShape* p, const QZPPoint& pt, CQZPortShape* pOther) {
        if (!p)
            return CSize(0, 0);
        const CQZDrawShape* owner = p->GetParentComp();
        const QZPRect rc = owner ? owner->GetSnapRect() : p->GetSnapRect();
        return bTrack ? p->DoGenTrackDirs(this, pt, rc, pOther) : p->DoGenDirs(this, pt, rc, pOther);
    };
    const CSize da = dirs(m_pFromPort, a, m_pToPort);
    const CSize db = dirs(m_pToPort, b, m_pFromPort);
    if (Any(da) || Any(db))
        pts = SquareRoute(a, da, b, db);
}

void CQZLinkShape::RelayoutTrackPoints()
{
    Layout(m_points, FALSE);
    SyncPointForms();
    UpdateRectFromPoints();
}

void CQZLinkShape::TrackRelayout()
{
    if (m_trackPoints.size() != m_points.size())
        m_trackPoints = m_points;
    Layout(m_trackPoints, TRUE);
}

void CQZLinkShape::Serialize(CArchive& ar)
{
    CQZDrawShape::Serialize(ar);
    if (ar.IsStoring()) {
        // An end whose port no longer belongs to a shape of this link's model is saved open, so
        // that the stream never names a port without its owner.
        auto storable = [this](CQZPortShape* p) -> CQZPortShape* {
            if (!p || !p->GetParentComp())
                return nullptr;
            return p->GetParentComp()->GetModel() == GetModel() ? p : nullptr;
        };
        ar.WriteObject(storable(m_pFromPort));
        ar.WriteObject(storable(m_pToPort));
        ar << m_nLinkStyle << m_nStartArrow << m_nEndArrow;
        return;
    }
    Disconnect();
    CQZPortShape* ends[2] = {nullptr, nullptr};
    for (auto& end : ends) {
        end = static_cast<CQZPortShape*>(ar.ReadObject(RUNTIME_CLASS(CQZPortShape)));
        if (end && !end->GetParentComp())
            if (CQZLoadScope* scope = CQZLoadScope::Current())
                scope->NoteUnowned(end);
    }
    m_pFromPort = ends[0];
    m_pToPort = ends[1];
    if (m_pFromPort)
        m_pFromPort->AddLinkShape(this);
    if (m_pToPort)
        m_pToPort->AddLinkShape(this);
    ar >> m_nLinkStyle >> m_nStartArrow >> m_nEndArrow;
    if (m_points.size() < 2) {
        m_points.resize(2);
        SyncPointForms();
    }
}

void CQZLinkShape::OnDrawFlat(CDC* pDC)
{
    if (m_points.size() < 2)
        return;
    YJDraw()->DoDrawPolyLine(pDC, m_points.data(), int(m_points.size()));
    if (m_nEndArrow)
        QZDrawArrowHead(pDC, m_points[m_points.size() - 2], m_points.back(), m_nLineWidth, m_crLine);
}

BOOL CQZLinkShape::SVG_DrawsFigure() const
{
    return GetRuntimeClass() == RUNTIME_CLASS(CQZLinkShape);
}

void CQZLinkShape::SVG_GenFill(CString& strOut, CString, CString)
{
    if (m_points.size() < 2 || SVG_GenPictureInstead(strOut, FALSE))
        return;
    const int width = SVG_LineWidth();
    CQZDrawHelper::SVG_PolyLine(strOut, m_points.data(), int(m_points.size()), m_crLine, width, m_nPenStyle);
    if (m_nEndArrow)
        QZArrowHeadSVG(strOut, m_points[m_points.size() - 2], m_points.back(), m_nLineWidth, width, m_crLine);
}
