/*
 * Adds constructors, operators and edge arithmetic to the plain Win32 records without adding data,
 * so the objects can be handed to code that expects the base records. Points and sizes combine by
 * meaning: point minus point is a size, point plus size is a point. Most rectangle changes reduce
 * to InflateRect, OffsetRect or SetRect, and the set operators build on IntersectRect and
 * UnionRect. Edges are changed without checks, so a rectangle can become inverted; the emptiness
 * test covers that case.
 */
#pragma once
// The framework's point, size and rectangle value types over the Win32 records. A rectangle
// runs from (left, top) to (right, bottom) with the right and bottom edges outside it, as GDI
// draws and hit-tests them; nothing normalises a rectangle unless asked to.
#include "platform/base/Types.h"

#include <algorithm>

class CSize : public SIZE {
public:
    CSize() = default;
    CSize(int x, int y) { cx = x; cy = y; }
    CSize(const SIZE& s) { cx = s.cx; cy = s.cy; }
    bool operator==(const SIZE& s) const { return cx == s.cx && cy == s.cy; }
    bool operator!=(const SIZE& s) const { return !(*this == s); }
    CSize operator+(const SIZE& s) const { return CSize(cx + s.cx, cy + s.cy); }
    CSize operator-(const SIZE& s) const { return CSize(cx - s.cx, cy - s.cy); }
    CSize operator-() const { return CSize(-cx, -cy); }
    CSize& operator+=(const SIZE& s) { cx += s.cx; cy += s.cy; return *this; }
    CSize& operator-=(const SIZE& s) { cx -= s.cx; cy -= s.cy; return *this; }
};

class CPoint : public POINT {
public:
    CPoint() = default;
    CPoint(int px, int py) { x = px; y = py; }
    CPoint(const POINT& p) { x = p.x; y = p.y; }
    // Explicit, so that a size is not silently taken for a position.
    explicit CPoint(const SIZE& s) { x = s.cx; y = s.cy; }
    void Offset(int dx, int dy) { x += dx; y += dy; }
    void Offset(const POINT& p) { x += p.x; y += p.y; }
    void Offset(const SIZE& s) { x += s.cx; y += s.cy; }
    void SetPoint(int px, int py) { x = px; y = py; }
    bool operator==(const POINT& p) const { return x == p.x && y == p.y; }
    bool operator!=(const POINT& p) const { return !(*this == p); }
    CPoint operator+(const POINT& p) const { return CPoint(x + p.x, y + p.y); }
    CPoint operator+(const SIZE& s) const { return CPoint(x + s.cx, y + s.cy); }
    CPoint operator-(const SIZE& s) const { return CPoint(x - s.cx, y - s.cy); }
    // The distance between two points is a size; subtracting a size, as above, gives a moved point
    // instead. The argument's type selects the result.
    CSize operator-(const POINT& p) const { return CSize(x - p.x, y - p.y); }
    CPoint operator-() const { return CPoint(-x, -y); }
    CPoint& operator+=(const POINT& p) { x += p.x; y += p.y; return *this; }
    CPoint& operator-=(const POINT& p) { x -= p.x; y -= p.y; return *this; }
    CPoint& operator+=(const SIZE& s) { x += s.cx; y += s.cy; return *this; }
    CPoint& operator-=(const SIZE& s) { x -= s.cx; y -= s.cy; return *this; }
};

class CRect : public RECT {
public:
    CRect() = default;
    CRect(int l, int t, int r, int b) { left = l; top = t; right = r; bottom = b; }
    CRect(const RECT& r) { left = r.left; top = r.top; right = r.right; bottom = r.bottom; }
    // A null pointer is accepted and leaves the rectangle as default construction made it.
    CRect(const RECT* r) { if (r) *this = CRect(*r); }
    // The far corner is computed from the size: (10, 20) with size (30, 40) gives the edges 10,
    // 20, 40, 60.
    CRect(POINT topLeft, SIZE size) : CRect(topLeft.x, topLeft.y, topLeft.x + size.cx, topLeft.y + size.cy) {}
    CRect(POINT topLeft, POINT bottomRight) : CRect(topLeft.x, topLeft.y, bottomRight.x, bottomRight.y) {}

    // Negative when the edges are inverted; call NormalizeRect first where a true extent is
    // needed.
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    CSize Size() const { return CSize(Width(), Height()); }
    CPoint TopLeft() const { return CPoint(left, top); }
    CPoint BottomRight() const { return CPoint(right, bottom); }
    // Integer division drops the half towards zero: edges 0 and 5 give 2, edges -5 and 0 give -2.
    CPoint CenterPoint() const { return CPoint((left + right) / 2, (top + bottom) / 2); }
    // Lets a rectangle be passed directly where a RECT pointer is expected. The pointer refers to
    // this object, so the callee can change it and it is valid only as long as the object lives.
    operator RECT*() { return this; }
    operator const RECT*() const { return this; }

    // Inverted rectangles count as empty too. Empty is wider than null: edges 5, 5, 5, 9 are empty
    // but not null.
    BOOL IsRectEmpty() const { return right <= left || bottom <= top; }
    BOOL IsRectNull() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
    // Edges 0 to 10 contain 9 but not 10, so adjoining rectangles never both claim a point on
    // their common edge.
    BOOL PtInRect(POINT p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
    // Compares edges, not areas, so two empty rectangles at different places are unequal. A null
    // pointer gives FALSE.
    BOOL EqualRect(const RECT* r) const { return r && left == r->left && top == r->top && right == r->right && bottom == r->bottom; }

    void SetRect(int l, int t, int r, int b) { left = l; top = t; right = r; bottom = b; }
    void SetRect(POINT tl, POINT br) { SetRect(tl.x, tl.y, br.x, br.y); }
    void SetRectEmpty() { SetRect(0, 0, 0, 0); }
    void InflateRect(int d) { InflateRect(d, d); }
    // Each edge moves outwards, so dx of 2 makes the rectangle 4 wider.
    void InflateRect(int dx, int dy) { left -= dx; top -= dy; right += dx; bottom += dy; }
    void InflateRect(SIZE s) { InflateRect(s.cx, s.cy); }
    void InflateRect(int l, int t, int r, int b) { left -= l; top -= t; right += r; bottom += b; }
    // The four fields are read as amounts per side, not as a position. The pointer must not be
    // null.
    void InflateRect(const RECT* r) { InflateRect(r->left, r->top, r->right, r->bottom); }
    // Nothing stops at zero size: deflating 0, 0, 10, 10 by 6 gives 6, 6, 4, 4, which is inverted
    // and reports as empty.
    void DeflateRect(int d) { InflateRect(-d, -d); }
    void DeflateRect(int dx, int dy) { InflateRect(-dx, -dy); }
    void DeflateRect(SIZE s) { InflateRect(-s.cx, -s.cy); }
    void DeflateRect(int l, int t, int r, int b) { InflateRect(-l, -t, -r, -b); }
    void DeflateRect(const RECT* r) { DeflateRect(r->left, r->top, r->right, r->bottom); }
    void OffsetRect(int dx, int dy) { left += dx; right += dx; top += dy; bottom += dy; }
    void OffsetRect(POINT p) { OffsetRect(p.x, p.y); }
    void OffsetRect(SIZE s) { OffsetRect(s.cx, s.cy); }
    // The right edge must be moved first, since it needs the old left edge. Moving 10..30 to 15
    // gives 15..35 and keeps the width.
    void MoveToX(int x) { right += x - left; left = x; }
    void MoveToY(int y) { bottom += y - top; top = y; }
    void MoveToXY(int x, int y) { MoveToX(x); MoveToY(y); }
    void MoveToXY(POINT p) { MoveToXY(p.x, p.y); }
    void NormalizeRect()
    {
        // The two axes are handled separately, so only the inverted one changes.
        if (left > right) std::swap(left, right);
        if (top > bottom) std::swap(top, bottom);
    }
    // Both the framework's results: an empty result is the null rectangle and FALSE.
    BOOL IntersectRect(const RECT* a, const RECT* b)
    {
        // Built in a local first, because operator&= passes this object as one of the inputs.
        // Edges 0..10 and 5..20 give 5..10; 0..10 and 10..20 only touch and count as empty.
        CRect r(std::max(a->left, b->left), std::max(a->top, b->top), std::min(a->right, b->right), std::min(a->bottom, b->bottom));
        if (r.IsRectEmpty()) { SetRectEmpty(); return FALSE; }
        *this = r;
        return TRUE;
    }
    BOOL UnionRect(const RECT* a, const RECT* b)
    {
        // The copies are taken before anything is written, since operator|= passes this object as
        // an input. An empty operand is ignored, so joining with a null rectangle does not stretch
        // the result to the origin.
        const CRect ra(*a), rb(*b);
        if (ra.IsRectEmpty()) { *this = rb; }
        else if (rb.IsRectEmpty()) { *this = ra; }
        else *this = CRect(std::min(a->left, b->left), std::min(a->top, b->top), std::max(a->right, b->right), std::max(a->bottom, b->bottom));
        // Reached with an empty result only when both inputs were empty.
        if (IsRectEmpty()) { SetRectEmpty(); return FALSE; }
        return TRUE;
    }

    bool operator==(const RECT& r) const { return EqualRect(&r); }
    bool operator!=(const RECT& r) const { return !EqualRect(&r); }
    // Adding a point or a size shifts the whole rectangle; its extent stays the same.
    CRect& operator+=(POINT p) { OffsetRect(p); return *this; }
    CRect& operator-=(POINT p) { OffsetRect(-p.x, -p.y); return *this; }
    CRect& operator+=(SIZE s) { OffsetRect(s); return *this; }
    CRect& operator-=(SIZE s) { OffsetRect(-s.cx, -s.cy); return *this; }
    // The BOOL result is dropped here; test IsRectEmpty afterwards to learn whether the two
    // overlapped.
    CRect& operator&=(const RECT& r) { IntersectRect(this, &r); return *this; }
    CRect& operator|=(const RECT& r) { UnionRect(this, &r); return *this; }
    CRect operator+(POINT p) const { CRect r(*this); r.OffsetRect(p); return r; }
    CRect operator-(POINT p) const { CRect r(*this); r.OffsetRect(-p.x, -p.y); return r; }
    CRect operator+(SIZE s) const { CRect r(*this); r.OffsetRect(s); return r; }
    CRect operator-(SIZE s) const { CRect r(*this); r.OffsetRect(-s.cx, -s.cy); return r; }
    // Rectangles without overlap give the null rectangle.
    CRect operator&(const RECT& o) const { CRect r; r.IntersectRect(this, &o); return r; }
    CRect operator|(const RECT& o) const { CRect r; r.UnionRect(this, &o); return r; }
};
