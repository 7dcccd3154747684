#pragma once
// The hit area of a shape: the part of the canvas in which the shape answers the mouse, kept
// as a list of outlines in canvas coordinates. A shape builds it from its points whenever its
// geometry changes (CQZDrawShape::GeometryUpdated with the area) and may add further outlines,
// such as the box of a label that lies beside the shape.
//
// An outline is closed (a polygon: a point inside it, by the even-odd rule, hits) or open (a
// polyline: only points near its segments hit). Points within the tolerance of any segment hit
// either way, so thin and degenerate outlines can still be picked.
#include "korvane/QZPGeometry.h"

#include <vector>

class CQZArea {
public:
    // Flags of BuildArea.
    enum : int {
        QZ_AREA_OPEN = 0,
        QZ_AREA_CLOSED = 1,
    };

    CQZArea() = default;
    virtual ~CQZArea() = default;

    // Replaces the area with one outline through the points (closed with nFlag 1, open with
    // 0). Fewer than one point leaves the area empty.
    virtual void BuildArea(const POINT* pts, int nCount, int nFlag = QZ_AREA_CLOSED);
    // Replaces the area with the rectangle's outline (its four corners, clockwise from the
    // top-left).
    void BuildArea(const QZPRect& rc);
    // Adds the other area's outlines to this one.
    void CombineArea(const CQZArea& other);
    void Clear() { m_outlines.clear(); }
    BOOL IsEmpty() const { return m_outlines.empty(); }

    // The smallest rectangle from the least to the greatest coordinate of every point (an
    // empty rectangle for an empty area).
    QZPRect GetBoundingRect() const;
    // TRUE when the point lies inside a closed outline or within nTolerance of any segment.
    BOOL PtInArea(const POINT& pt, int nTolerance) const;

    int GetOutlineCount() const { return int(m_outlines.size()); }
    const std::vector<POINT>& GetOutline(int i) const { return m_outlines[size_t(i)].points; }
    BOOL IsOutlineClosed(int i) const { return m_outlines[size_t(i)].bClosed; }

    friend bool operator==(const CQZArea& a, const CQZArea& b);

private:
    struct Outline {
        std::vector<POINT> points;
        BOOL bClosed = TRUE;
    };
    std::vector<Outline> m_outlines;
};
