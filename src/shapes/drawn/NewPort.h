#pragma once
// The connection port of the busbars (type 601, shared with the tank gauge, so it comes by
// class name only). An ordinary port gives every link one fixed end; this one answers the
// link layout from the geometry of the bar it sits on: each link ends on the bar at the point
// nearest its other end and leaves the bar at right angles, toward that end, so that many
// links can hang side by side from one bar. On a shape that is no busbar it answers from the
// shape's snap rectangle or as a library port does.
//
// Its screen-file record is the library port's, with nothing after it.
#include "korvane/QZPortShape.h"

class CNewPort : public CQZPortShape {
    DECLARE_SERIAL(CNewPort)
public:
    static constexpr UINT kTypeId = 601;

    CNewPort();
    CNewPort(const CNewPort& src) : CQZPortShape() { *this = src; }
    CNewPort& operator=(const CNewPort& src)
    {
        CQZPortShape::operator=(src);
        return *this;
    }
    CQZDrawShape* Copy() override;
    void Serialize(CArchive& ar) override;

    QZPPoint GetLinkTrackPointAt(int) const override { return GetLinkTrackPoint(); }
    QZPPoint GetLinkPointAt(int) const override { return GetLinkPoint(); }
    QZPPoint GetLinkPointForLink(const CQZLinkShape* pLink) const override;
    QZPPoint GetLinkTrackPointForLink(const CQZLinkShape* pLink) const override;
    QZPPoint GetNearestLinkPoint(const POINT& pt) const override;
    BOOL IsCenterPort() const override { return FALSE; }
    CSize DoGenDirs(CQZLinkShape* pLink, const POINT& pt, const QZPRect& rc, CQZPortShape* pOther) override;
    CSize DoGenTrackDirs(CQZLinkShape* pLink, const POINT& pt, const QZPRect& rc, CQZPortShape* pOther) override;

    // The kind of shape the port sits on, found by class (derived classes count).
    enum Kind { kOther, kHorizontalBus, kVerticalBus };
    Kind GetParentKind() const;
    // The bus rectangle of a busbar, else the parent's snap rectangle (the port's own without
    // a parent).
    QZPRect GetKindRect() const;

    // A point placed on a rectangle's border: above or below it first (a horizontal bus) or
    // beside it first (any other).
    static QZPPoint PlaceTopBottomFirst(const QZPRect& r, const POINT& o);
    static QZPPoint PlaceLeftRightFirst(const QZPRect& r, const POINT& o);

private:
    QZPPoint Place(const POINT& o) const;
    CSize Dirs(CQZLinkShape* pLink, CQZPortShape* pOther, BOOL bTrack) const;
};
