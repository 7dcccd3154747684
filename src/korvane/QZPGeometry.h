#pragma once
// Value types of the diagram library's geometry: integer points and rectangles in the canvas's
// logical coordinates (y grows downwards), the library's flagged points, and the fraction used
// when rectangles are scaled. Rotation angles are in tenths of a degree, clockwise on screen.
#include "platform/base/Types.h"

#include <algorithm>
#include <limits>
#include <vector>

struct QZPFraction {
    LONG num = 1;
    LONG den = 1;
    QZPFraction() = default;
    QZPFraction(LONG n, LONG d = 1) : num(n), den(d ? d : 1) {}
    double Value() const { return double(num) / double(den); }
    // Scales v about 0, rounding to the nearest integer (halves away from zero).
    LONG Scale(LONG v) const;
};

struct QZPPoint : POINT {
    QZPPoint() = default;
    QZPPoint(LONG px, LONG py) { x = px; y = py; }
    QZPPoint(const POINT& p) { x = p.x; y = p.y; }
    friend bool operator==(const QZPPoint& a, const QZPPoint& b) { return a.x == b.x && a.y == b.y; }
    friend bool operator!=(const QZPPoint& a, const QZPPoint& b) { return !(a == b); }
    QZPPoint operator+(const QZPPoint& o) const { return {x + o.x, y + o.y}; }
    QZPPoint operator-(const QZPPoint& o) const { return {x - o.x, y - o.y}; }
};

// A point in double precision: the form in which shapes keep their own points and anchors, so
// that repeated moves and scales do not accumulate rounding.
struct QZPFloat {
    double x = 0.0;
    double y = 0.0;
    QZPFloat() = default;
    QZPFloat(double px, double py) : x(px), y(py) {}
    explicit QZPFloat(const POINT& p) : x(p.x), y(p.y) {}
    // The nearest integer point (halves away from zero).
    QZPPoint ToPoint() const;
    friend bool operator==(const QZPFloat& a, const QZPFloat& b) { return a.x == b.x && a.y == b.y; }
    friend bool operator!=(const QZPFloat& a, const QZPFloat& b) { return !(a == b); }
};

// A point a shape places beside its outline (its anchor or label point, a second text point, its
// rotation centre), in three forms: the integer point in canvas coordinates that drawing and
// handles use, the floating point in the shape's own frame, and the tracking copy that an
// outline follows while the shape is dragged.
struct QZPAnchor {
    QZPPoint pt;
    QZPFloat dpt;
    QZPPoint ptTrack;
    friend bool operator==(const QZPAnchor& a, const QZPAnchor& b)
    {
        return a.pt == b.pt && a.dpt == b.dpt && a.ptTrack == b.ptTrack;
    }
};

// A point of the library's polygons whose flag array marks Bezier control points (flag 2).
struct qzpPointExt {
    LONG x = 0;
    LONG y = 0;
};

struct QZPRect : RECT {
    QZPRect() = default;
    QZPRect(LONG l, LONG t, LONG r, LONG b) { left = l; top = t; right = r; bottom = b; }
    QZPRect(const RECT& rc) { left = rc.left; top = rc.top; right = rc.right; bottom = rc.bottom; }

    // Read from files and scripts, the edges can lie anywhere in the int range: a difference
    // past it saturates rather than wrap round to a size of the other sign.
    LONG Width() const { return SaturatedSize(right, left); }
    LONG Height() const { return SaturatedSize(bottom, top); }
    BOOL IsRectEmpty() const { return Width() <= 0 || Height() <= 0; }
    BOOL IsRectNull() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
    void SetRect(LONG l, LONG t, LONG r, LONG b) { left = l; top = t; right = r; bottom = b; }
    void SetRectEmpty() { SetRect(0, 0, 0, 0); }
    void NormalizeRect();
    void OffsetRect(LONG dx, LONG dy) { left += dx; right += dx; top += dy; bottom += dy; }
    void InflateRect(LONG dx, LONG dy) { left -= dx; right += dx; top -= dy; bottom += dy; }
    void DeflateRect(LONG dx, LONG dy) { InflateRect(-dx, -dy); }
    // Inside means left <= x < right and top <= y < bottom, as GDI's PtInRect.
    BOOL PtInRect(const POINT& p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
    // Closed test including the right and bottom edges, used by hit tests on thin shapes.
    BOOL Contains(const POINT& p) const { return p.x >= left && p.x <= right && p.y >= top && p.y <= bottom; }
    // Overlap of two normalised rectangles; touching edges do not count.
    BOOL IsIntersection(const QZPRect& o) const;
    QZPRect Intersect(const QZPRect& o) const;
    // Smallest rectangle holding both; an empty operand does not count.
    QZPRect Union(const QZPRect& o) const;

    QZPPoint TopLeft() const { return {left, top}; }
    QZPPoint BottomRight() const { return {right, bottom}; }
    QZPPoint TopRight() const { return {right, top}; }
    QZPPoint BottomLeft() const { return {left, bottom}; }
    QZPPoint Center() const { return {left + Width() / 2, top + Height() / 2}; }
    QZPPoint LeftCenter() const { return {left, top + Height() / 2}; }
    QZPPoint RightCenter() const { return {right, top + Height() / 2}; }
    QZPPoint TopCenter() const { return {left + Width() / 2, top}; }
    QZPPoint BottomCenter() const { return {left + Width() / 2, bottom}; }

    // Rectangle of the given size whose centre is c (odd sizes put the extra pixel right and
    // below).
    static QZPRect CreateFromCenter(const POINT& c, LONG cx, LONG cy);
    // Scales the rectangle about the origin by fx and fy; with bNormalize the result is
    // normalised afterwards (a negative factor would otherwise turn it inside out).
    void ResizeRect(const POINT& origin, const QZPFraction& fx, const QZPFraction& fy, BOOL bNormalize);

    friend bool operator==(const QZPRect& a, const QZPRect& b)
    {
        return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
    }
    friend bool operator!=(const QZPRect& a, const QZPRect& b) { return !(a == b); }

private:
    static LONG SaturatedSize(LONG to, LONG from)
    {
        return LONG(std::clamp<LONGLONG>(LONGLONG(to) - from, std::numeric_limits<LONG>::min(),
                                         std::numeric_limits<LONG>::max()));
    }
};

// A line segment between two canvas points.
struct QZPLine {
    QZPPoint ptStart;
    QZPPoint ptEnd;
    QZPLine() = default;
    QZPLine(const POINT& a, const POINT& b) : ptStart(a), ptEnd(b) {}
    // TRUE when the two segments meet, ends included, with the meeting point (rounded) in pt;
    // parallel segments, overlapping or not, do not meet in one point and answer FALSE.
    BOOL Intersection(const QZPLine& other, POINT& pt) const;
};

// Rotation about a centre by an angle in tenths of a degree (clockwise on screen, y down).
// Coordinates are rounded to the nearest integer.
QZPPoint QZPRotatePoint(const QZPPoint& p, const QZPPoint& centre, int nAngle10);
void QZPRotatePointF(double& x, double& y, double cx, double cy, int nAngle10);
// Bounding rectangle of the rectangle turned about its centre.
QZPRect QZPRotatedBound(const QZPRect& rc, int nAngle10);
// The hit rectangle of a point: the square of half-size nTolerance around it.
QZPRect QZPGenHitRect(const POINT& p, int nTolerance);
// Distance from p to the segment a-b.
double QZPDistanceToSegment(double px, double py, double ax, double ay, double bx, double by);
