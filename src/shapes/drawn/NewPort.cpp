/*
 * Answers the link layout by sorting the parent into a kind, taking the rectangle for that kind
 * and working out the link's end or direction from it. The port keeps no fields of its own, so the
 * answers follow the parent's present geometry. Place serves both the settled and the tracked link
 * ends, and Dirs serves both direction queries on a busbar.
 */
#include "shapes/drawn/NewPort.h"

#include "korvane/QZDrawHelper.h"
#include "korvane/QZLinkShape.h"
#include "platform/archive/CArchive.h"
#include "shapes/drawn/QZVertMatherLineShape.h"
#include "shapes/gauges/QZMatherLineShape.h"

#include <algorithm>

IMPLEMENT_SERIAL(CNewPort, CQZPortShape, 0)

CNewPort::CNewPort() { SetType(kTypeId); }

CQZDrawShape* CNewPort::Copy() { return new CNewPort(*this); }

void CNewPort::Serialize(CArchive& ar) { CQZPortShape::Serialize(ar); }

// GetKindRect casts the parent on the strength of this answer, so each bus kind must be returned
// only after its class check.
CNewPort::Kind CNewPort::GetParentKind() const
{
    const CQZDrawShape* parent = GetParentComp();
    if (!parent)
        return kOther;
    if (parent->IsKindOf(RUNTIME_CLASS(CQZMatherLineShape)))
        return kHorizontalBus;
    if (parent->IsKindOf(RUNTIME_CLASS(CQZVertMatherLineShape)))
        return kVerticalBus;
    return kOther;
}

QZPRect CNewPort::GetKindRect() const
{
    const CQZDrawShape* parent = GetParentComp();
    switch (GetParentKind()) {
    case kHorizontalBus: return static_cast<const CQZMatherLineShape*>(parent)->GetBusLineRect();
    case kVerticalBus: return static_cast<const CQZVertMatherLineShape*>(parent)->GetBusLineRect();
    default: return parent ? parent->GetSnapRect() : GetSnapRect();
    }
}

// Differs from PlaceLeftRightFirst only for a point inside the rectangle; outside, both clamp to
// the same border point. In (0, 0, 100, 10) the point (150, -5) goes to (100, 0) either way, but
// (30, 4) goes to (30, 0) here and to (0, 4) there.
QZPPoint CNewPort::PlaceTopBottomFirst(const QZPRect& r, const POINT& o)
{
    auto clampX = [&](LONG x) { return std::max(r.left, std::min(x, r.right)); };
    if (o.y < r.top)
        return {clampX(o.x), r.top};
    if (o.y > r.bottom)
        return {clampX(o.x), r.bottom};
    if (o.x < r.left)
        return {r.left, o.y};
    if (o.x > r.right)
        return {r.right, o.y};
    // Inside, the nearer edge wins and the middle goes to the bottom. The height is taken in long
    // long so that far apart edges cannot overflow.
    return {o.x, o.y < r.top + ((long long)r.bottom - r.top) / 2 ? r.top : r.bottom};
}

QZPPoint CNewPort::PlaceLeftRightFirst(const QZPRect& r, const POINT& o)
{
    auto clampY = [&](LONG y) { return std::max(r.top, std::min(y, r.bottom)); };
    if (o.x < r.left)
        return {r.left, clampY(o.y)};
    if (o.x > r.right)
        return {r.right, clampY(o.y)};
    if (o.y < r.top)
        return {o.x, r.top};
    if (o.y > r.bottom)
        return {o.x, r.bottom};
    return {o.x < r.left + ((long long)r.right - r.left) / 2 ? r.left : r.right, o.y};
}

QZPPoint CNewPort::Place(const POINT& o) const
{
    QZPRect r = GetKindRect();
    // One unit in from the border keeps the end inside the bar, where the PtInRect test in Dirs
    // can recognise it.
    r.DeflateRect(1, 1);
    return GetParentKind() == kHorizontalBus ? PlaceTopBottomFirst(r, o) : PlaceLeftRightFirst(r, o);
}

QZPPoint CNewPort::GetLinkPointForLink(const CQZLinkShape* pLink) const
{
    const CQZPortShape* other = pLink ? pLink->GetOtherPort(this) : nullptr;
    // Only a link of the old layout style with a port at its other end gets a placed point; others
    // get the port's fixed one.
    if (!pLink || !pLink->IsOldLayoutStyle() || !other)
        return GetLinkPoint();
    return Place(other->GetPortCenter());
}

QZPPoint CNewPort::GetLinkTrackPointForLink(const CQZLinkShape* pLink) const
{
    const CQZPortShape* other = pLink ? pLink->GetOtherPort(this) : nullptr;
    // The layout style is not asked here, so tracking places the end for any link that has another
    // port.
    if (!pLink || !other)
        return GetLinkTrackPoint();
    return Place(other->GetLinkTrackPoint());
}

QZPPoint CNewPort::GetNearestLinkPoint(const POINT& pt) const
{
    const QZPRect r = GetKindRect();
    switch (GetParentKind()) {
    // On a bus the point is taken from the middle line, not from the border as in Place.
    case kHorizontalBus: return CQZDrawHelper::NearestPointOnLine(r.LeftCenter(), r.RightCenter(), pt);
    case kVerticalBus: return CQZDrawHelper::NearestPointOnLine(r.TopCenter(), r.BottomCenter(), pt);
    default: break;
    }
    // Both sides must be under 10: a 9 by 9 parent answers with its centre, a 9 by 10 one with the
    // port's centre.
    if (double(r.Width()) < 10.0 && double(r.Height()) < 10.0)
        return r.Center();
    return GetPortCenter();
}

CSize CNewPort::Dirs(CQZLinkShape* pLink, CQZPortShape* pOther, BOOL bTrack) const
{
    const QZPRect bus = GetKindRect();
    const QZPPoint c = hmibus::CenterPoint(bus);
    // With neither another port nor link points, q stays on the centre and the tests below answer
    // down or right.
    QZPPoint q = c;
    if (pOther) {
        q = pOther->GetLinkPoint();
    } else if (pLink && pLink->GetPointCount() > 0) {
        // The end of the link that does not lie on the bus.
        const int last = pLink->GetPointCount() - 1;
        const QZPPoint s = bTrack ? pLink->TrackGetPointAt(0) : pLink->GetPointAt(0);
        const QZPPoint e = bTrack ? pLink->TrackGetPointAt(last) : pLink->GetPointAt(last);
        // If the start lies on the bus, the far end is the last point; otherwise the start is
        // taken as the far end.
        q = bus.PtInRect(s) ? e : s;
    }
    if (GetParentKind() == kHorizontalBus)
        return q.y < c.y ? CSize(0, -1) : CSize(0, 1);
    return q.x < c.x ? CSize(-1, 0) : CSize(1, 0);
}

CSize CNewPort::DoGenDirs(CQZLinkShape* pLink, const POINT& pt, const QZPRect& rc, CQZPortShape* pOther)
{
    // Only a busbar decides the direction itself, and it ignores pt and rc.
    if (GetParentKind() == kOther)
        return CQZPortShape::DoGenDirs(pLink, pt, rc, pOther);
    return Dirs(pLink, pOther, FALSE);
}

CSize CNewPort::DoGenTrackDirs(CQZLinkShape* pLink, const POINT& pt, const QZPRect& rc, CQZPortShape* pOther)
{
    if (GetParentKind() == kOther)
        return CQZPortShape::DoGenTrackDirs(pLink, pt, rc, pOther);
    return Dirs(pLink, pOther, TRUE);
}
