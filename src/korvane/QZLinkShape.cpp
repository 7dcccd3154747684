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
#include <cmath>

// Keeps a polyline attached to the ports at its two ends, and optionally lying on another link.
// Links and ports point at each other, so a change of end goes together with AddLinkShape or
// RemoveLinkShape on the port concerned. Layout is the centre of the code: it asks the ports for
// the end points, may replace the route with a square one, and finishes with RouteInnerPoints.
// RelayoutTrackPoints runs it on the real points and TrackRelayout on the copies used while
// dragging. The script methods change ends under the locks, which are stored as properties
// together with the port names.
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
    // Ports and other links hold plain pointers to this link, so each of them has to be told
    // before the object goes.
    Disconnect();
    SetLayOnLink(nullptr);
    // Cleared directly, because calling SetLayOnLink on l would erase from m_laidOn while this
    // loop walks it.
    for (CQZLinkShape* l : m_laidOn)
        l->m_pLayOnLink = nullptr;
}

CQZLinkShape& CQZLinkShape::operator=(const CQZLinkShape& src)
{
    if (this == &src)
        return *this;
    // Neither the ports nor the lay-on relation are copied, since the ports and the other link do
    // not list this object. A target that is already connected keeps its own ports.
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
    // The drawing code and the arrow head need a last segment, so (5, 5) alone becomes two points
    // at (5, 5).
    if (nCount == 1)
        m_points.push_back(pts[0]);
    SyncPointForms();
    UpdateRectFromPoints();
    return TRUE;
}

void CQZLinkShape::ConnectPorts(CQZPortShape* pFrom, CQZPortShape* pTo)
{
    // The old ports must drop the link before the pointers are overwritten, or they would go on
    // listing it. The end locks are not consulted here.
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
    // Both ends are tested because a link may start and end on the same port. The other port stays
    // connected, and the points are not laid out again.
    if (m_pFromPort == pPort)
        m_pFromPort = nullptr;
    if (m_pToPort == pPort)
        m_pToPort = nullptr;
    // This changes the port's list during the call, so a port that walks its own links while going
    // away must allow for that. pPort must not be null.
    pPort->RemoveLinkShape(this);
}

CQZPortShape* CQZLinkShape::GetOtherPort(const CQZPortShape* pPort) const
{
    // Null matches an open end: with the from end open, passing null returns the to port.
    // GetLinkShape, in contrast, answers null for a null port.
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
    // For the rectangle (0, 0) to (100, 60), c = (50, 30) and toward = (250, 70), the right side
    // is reached at t = 50/200 = 0.25 and the bottom at 30/40 = 0.75. The smaller wins, and the
    // end moves to (100, 40).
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
    // A next point inside the rectangle would give t above 1, so the end stops at that point; a
    // centre outside the rectangle can give a negative t, and the end then stays at c.
    t = std::clamp(t, 0.0, 1.0);
    return {LONG(CQZDrawHelper::RoundValue(c.x + t * dx)), LONG(CQZDrawHelper::RoundValue(c.y + t * dy))};
}

bool Vertical(const CSize& d)
{
    // (0, 0) means no direction and counts as not vertical, so callers test Any as well.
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
    // When both ends run along the same axis, one turn cannot serve both, so the route crosses
    // over halfway. Horizontally from (0, 0) to (100, 60) it passes (50, 0) and (50, 60). Only the
    // axis of a direction matters here, not its sign.
    if (both && Vertical(da) == Vertical(db)) {
        if (Vertical(da)) {
            // Widened to long long so that the difference of two far-apart coordinates does not
            // overflow.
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
    // Only equal neighbours are merged. From (0, 0) to (100, 0), both horizontal, the two turns at
    // (50, 0) become one, which stays although it lies on a straight line.
    for (const QZPPoint& p : pts)
        if (out.empty() || out.back().x != p.x || out.back().y != p.y)
            out.push_back(p);
    // When a and b coincide, everything merges into one point; it is doubled because a link needs
    // at least two.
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
    // With both ends on ports, each port picks its own point for this link. With one end open, the
    // open point stays fixed and the port offers the point nearest to it, in tracking as well.
    if (m_pFromPort && m_pToPort) {
        a = bTrack ? m_pFromPort->GetLinkTrackPointForLink(this) : m_pFromPort->GetLinkPointForLink(this);
        b = bTrack ? m_pToPort->GetLinkTrackPointForLink(this) : m_pToPort->GetLinkPointForLink(this);
    } else if (m_pFromPort) {
        a = m_pFromPort->GetNearestLinkPoint(b);
    } else if (m_pToPort) {
        b = m_pToPort->GetNearestLinkPoint(a);
    }
    if (gfxData.m_bAroundCenterLink) {
        // Both aiming points are taken before either end moves, so a straight link between two
        // centre ports is cut along the line joining the centres at both ends.
        const QZPPoint nextA = pts.size() > 2 ? QZPPoint(pts[1]) : b;
        const QZPPoint nextB = pts.size() > 2 ? QZPPoint(pts[pts.size() - 2]) : a;
        if (m_pFromPort && m_pFromPort->IsCenterPort())
            a = OutOfOwner(m_pFromPort, a, nextA);
        if (m_pToPort && m_pToPort->IsCenterPort())
            b = OutOfOwner(m_pToPort, b, nextB);
    }
    pts.front() = a;
    pts.back() = b;
    // Other styles do not ask the ports for directions and keep their inner points, unless
    // RouteInnerPoints is overridden to place them.
    if (!IsOldLayoutStyle()) {
        RouteInnerPoints(pts);
        return;
    }
    // An end without a port has no direction. Otherwise the port judges against its owner's snap
    // rectangle, or its own when it has no owner.
    auto dirs = [&](CQZPortShape* p, const QZPPoint& pt, CQZPortShape* pOther) {
        if (!p)
            return CSize(0, 0);
        const CQZDrawShape* owner = p->GetParentComp();
        const QZPRect rc = owner ? owner->GetSnapRect() : p->GetSnapRect();
        return bTrack ? p->DoGenTrackDirs(this, pt, rc, pOther) : p->DoGenDirs(this, pt, rc, pOther);
    };
    const CSize da = dirs(m_pFromPort, a, m_pToPort);
    const CSize db = dirs(m_pToPort, b, m_pFromPort);
    // The square route replaces the whole list, including inner points placed by hand. If neither
    // port names a direction, the points stay as they are.
    if (Any(da) || Any(db))
        pts = SquareRoute(a, da, b, db);
    RouteInnerPoints(pts);
}

void CQZLinkShape::RelayoutTrackPoints()
{
    // Works on the real points, despite the name. The other point forms and the rectangle are
    // derived from them, so they are refreshed afterwards.
    Layout(m_points, FALSE);
    SyncPointForms();
    UpdateRectFromPoints();
}

void CQZLinkShape::TrackRelayout()
{
    // The copies start again from the real points only when the counts differ; otherwise the inner
    // points of the previous tracking step carry over.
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
            // Two null models compare equal, so a link and an owner that are both outside a model
            // still keep their connection.
            return p->GetParentComp()->GetModel() == GetModel() ? p : nullptr;
        };
        ar.WriteObject(storable(m_pFromPort));
        ar.WriteObject(storable(m_pToPort));
        ar << m_nLinkStyle << m_nStartArrow << m_nEndArrow;
        return;
    }
    // An object that is loaded while connected must first leave its old ports' lists.
    Disconnect();
    // Both ends are read into locals before either is registered, so a read that throws leaves the
    // link open rather than half connected.
    CQZPortShape* ends[2] = {nullptr, nullptr};
    for (auto& end : ends) {
        end = static_cast<CQZPortShape*>(ar.ReadObject(RUNTIME_CLASS(CQZPortShape)));
        // A port that has no owner at this moment is still used as an end, but it is noted with
        // the current load scope if there is one.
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
    // Layout is not run on loading, so the saved points stand. Short lists are padded to the two
    // points that a link needs.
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
    // The head follows the last segment, so on a square route it points the way the link enters
    // the port.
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

// ---------------------------------------------------------------------------------------------
// For scripts

namespace {
// A getter and its setter must share an id, and a changed number would no longer find the values
// stored under the old one.
enum : int {
    kPidLabelBack = -106,
    kPidLabelBorder = -107,
    kPidStartLocked = -108,
    kPidEndLocked = -109,
    kPidPointEdit = -110,
    kPidStartPortName = -111,
    kPidEndPortName = -112,
};
} // namespace

void CQZLinkShape::SetLayOnLink(CQZLinkShape* pLink)
{
    // If A lies on B, then laying B on A walks from A to B, meets this link and changes nothing.
    // Since each change passes this test, the chains stay free of loops and the walk ends.
    for (const CQZLinkShape* l = pLink; l; l = l->m_pLayOnLink)
        if (l == this)
            return; // itself, or a link that lies on this one: a loop
    // Leaving the old link's list first also means that laying the link on the same one again does
    // not list it twice.
    if (m_pLayOnLink) {
        auto& on = m_pLayOnLink->m_laidOn;
        on.erase(std::remove(on.begin(), on.end(), this), on.end());
    }
    m_pLayOnLink = pLink;
    if (pLink)
        pLink->m_laidOn.push_back(this);
}

CQZDrawPortsShape* CQZLinkShape::FromNode() const { return m_pFromPort ? m_pFromPort->GetParentComp() : nullptr; }
CQZDrawPortsShape* CQZLinkShape::ToNode() const { return m_pToPort ? m_pToPort->GetParentComp() : nullptr; }
CQZDrawShape* CQZLinkShape::GetStartShape() const { return FromNode(); }
CQZDrawShape* CQZLinkShape::GetEndShape() const { return ToNode(); }

CQZDrawShape* CQZLinkShape::GetLinkShape(const CQZPortShape* pPort) const
{
    // For a link that starts and ends on the same port, the from end wins. A null port matches
    // neither end.
    if (IsFromPort(pPort))
        return ToNode();
    return IsToPort(pPort) ? FromNode() : nullptr;
}

CQZDrawShape* CQZLinkShape::GetLinkToShape(const CQZPortShape* pPort) const { return IsFromPort(pPort) ? ToNode() : nullptr; }
CQZDrawShape* CQZLinkShape::GetLinkFromShape(const CQZPortShape* pPort) const { return IsToPort(pPort) ? FromNode() : nullptr; }

void CQZLinkShape::ReverseLink()
{
    // Both ports already list this link, so the pointers can change places without touching the
    // port lists. The points are reversed rather than laid out again, so the route keeps its
    // shape.
    std::swap(m_pFromPort, m_pToPort);
    std::reverse(m_points.begin(), m_points.end());
    SyncPointForms();
    UpdateRectFromPoints();
    // Saved first, because the next line overwrites the start lock with the end lock.
    const BOOL startLocked = IsStartLinkLocked();
    LockStartLink(IsEndLinkLocked());
    LockEndLink(startLocked);
    const CString startName = GetStartPortName();
    SetStartPortName(GetEndPortName());
    SetEndPortName(startName);
    UpdateControl();
}

BOOL CQZLinkShape::RelayoutPoints()
{
    if (!m_pFromPort && !m_pToPort)
        return FALSE;
    RelayoutTrackPoints();
    UpdateControl();
    return TRUE;
}

void CQZLinkShape::MoveEnd(CQZPortShape*& end, CQZPortShape* pPort)
{
    if (end == pPort)
        return;
    // Compares addresses, so `end` must be the member itself and not a copy of the pointer.
    CQZPortShape* other = &end == &m_pFromPort ? m_pToPort : m_pFromPort;
    // A port that still holds the other end must go on listing the link. On a link from P to P,
    // moving the start to Q leaves P's entry in place for the end.
    if (end && end != other)
        end->RemoveLinkShape(this);
    end = pPort;
    if (pPort)
        pPort->AddLinkShape(this);
}

void CQZLinkShape::SetFromPort(CQZPortShape* pPort)
{
    // Null is ignored here, as in SetToPort; opening an end is left to BreakFromPort. Setting the
    // port that is already there still lays the link out again.
    if (IsStartLinkLocked() || !pPort)
        return;
    MoveEnd(m_pFromPort, pPort);
    RelayoutPoints();
}

void CQZLinkShape::SetToPort(CQZPortShape* pPort)
{
    if (IsEndLinkLocked() || !pPort)
        return;
    MoveEnd(m_pToPort, pPort);
    RelayoutPoints();
}

void CQZLinkShape::BreakFromPort(CQZPortShape* pPort)
{
    if (!pPort)
        return;
    // For a link from P to P with no locks, the first call keeps P's entry because the other end
    // is still there, and the second removes it. The points are left where they were.
    if (IsFromPort(pPort) && !IsStartLinkLocked())
        MoveEnd(m_pFromPort, nullptr);
    if (IsToPort(pPort) && !IsEndLinkLocked())
        MoveEnd(m_pToPort, nullptr);
}

int CQZLinkShape::GetTotalDistance() const
{
    double d = 0;
    for (size_t i = 1; i < m_points.size(); ++i)
        d += std::hypot(double(m_points[i].x - m_points[i - 1].x), double(m_points[i].y - m_points[i - 1].y));
    // Rounded once, after summing: (0, 0), (3, 4), (3, 10) gives 5 + 6 = 11. Fewer than two points
    // give 0.
    return int(CQZDrawHelper::RoundValue(d));
}

void CQZLinkShape::EnableOldLayoutStyle(const BOOL& b)
{
    // Turning the old style off changes only style 0, to 1, so another nonzero style survives. The
    // link is not laid out again here.
    if (b)
        m_nLinkStyle = 0;
    else if (m_nLinkStyle == 0)
        m_nLinkStyle = 1;
}

BOOL CQZLinkShape::IsShowLabelBack() const { return GetLibrarySwitch(kPidLabelBack, FALSE); }
void CQZLinkShape::ShowLabelBack(const BOOL& b) { PutLibrarySwitch(kPidLabelBack, b); }
BOOL CQZLinkShape::IsShowLabelBorder() const { return GetLibrarySwitch(kPidLabelBorder, FALSE); }
void CQZLinkShape::ShowLabelBorder(const BOOL& b) { PutLibrarySwitch(kPidLabelBorder, b); }
// The locks are checked by SetFromPort, SetToPort and BreakFromPort, while ConnectPorts,
// Disconnect and OnPortDeleted change the ends regardless.
BOOL CQZLinkShape::IsStartLinkLocked() const { return GetLibrarySwitch(kPidStartLocked, FALSE); }
void CQZLinkShape::LockStartLink(const BOOL& b) { PutLibrarySwitch(kPidStartLocked, b); }
BOOL CQZLinkShape::IsEndLinkLocked() const { return GetLibrarySwitch(kPidEndLocked, FALSE); }
void CQZLinkShape::LockEndLink(const BOOL& b) { PutLibrarySwitch(kPidEndLocked, b); }
// Unlike the other switches, this one defaults to TRUE, so points may be edited until it is turned
// off.
BOOL CQZLinkShape::IsAllowPointEdit() const { return GetLibrarySwitch(kPidPointEdit, TRUE); }
void CQZLinkShape::EnablePointEdit(const BOOL& b) { PutLibrarySwitch(kPidPointEdit, b); }
// The names are plain stored text: moving an end to another port does not update them, though
// ReverseLink swaps them.
CString CQZLinkShape::GetStartPortName() const { return GetLibraryText(kPidStartPortName); }
void CQZLinkShape::SetStartPortName(const CString& s) { PutLibraryText(kPidStartPortName, s); }
CString CQZLinkShape::GetEndPortName() const { return GetLibraryText(kPidEndPortName); }
void CQZLinkShape::SetEndPortName(const CString& s) { PutLibraryText(kPidEndPortName, s); }
