#pragma once
// The library's simple shape classes that scripts and the designer make by name: the text
// shape, the ellipse and the rounded rectangle on the rectangle; the polygon and the three
// Bezier curves on the path shape (points in canvas coordinates, the curves as a start point
// followed by groups of two control points and an end point); and the group, a composite that
// the designer made from a selection.
//
// Each class is stored in the screen file under its own class name with its base's record
// and nothing of its own (the path's closed flag and point flags carry the curve), so a reader
// that lacks one of them still finds a rectangle, a path or a composite of the same layout.
#include "korvane/QZCompositeShape.h"
#include "korvane/QZLineShape.h"
#include "korvane/QZRectShape.h"

#include <vector>

// Type ids of these classes (the library's ids, after those in QZFormat.h).
enum : unsigned {
    QZ_TYPE_STATIC = 922,
    QZ_TYPE_ROUNDRECT = 923,
    QZ_TYPE_POLYGON = 924,
    QZ_TYPE_BEZIER = 925,
    QZ_TYPE_CLOSE_BEZIER = 926,
    QZ_TYPE_EXT_BEZIER = 927,
    QZ_TYPE_GROUP = 928,
};

// The simple outlines a path shape can be made of, filling rc: 0 triangle, 1 diamond,
// 2 pentagon, 3 hexagon, 4 five-pointed star, 5 to 8 arrows pointing right, left, up and down,
// 9 cross. Empty for another type or an empty rectangle.
std::vector<POINT> QZSimplePathPoints(int nPathType, const QZPRect& rc);

// A text in a box: the caption drawn in the shape's font, no outline and no fill by default.
class CQZStaticShape : public CQZRectShape {
    DECLARE_SERIAL(CQZStaticShape)
public:
    CQZStaticShape();
    CQZStaticShape(const CQZStaticShape& src) : CQZRectShape() { *this = src; }
    CQZStaticShape& operator=(const CQZStaticShape& src)
    {
        CQZRectShape::operator=(src);
        return *this;
    }
    CQZDrawShape* Copy() override { return new CQZStaticShape(*this); }
    void OnDrawFlat(CDC* pDC) override;
};

class CQZEllipseShape : public CQZEllipseShape2 {
    DECLARE_SERIAL(CQZEllipseShape)
public:
    CQZEllipseShape() = default;
    CQZEllipseShape(const CQZEllipseShape& src) : CQZEllipseShape2() { *this = src; }
    CQZEllipseShape& operator=(const CQZEllipseShape& src)
    {
        CQZEllipseShape2::operator=(src);
        return *this;
    }
    CQZDrawShape* Copy() override { return new CQZEllipseShape(*this); }
};

// Rounded corners of a fifth of the shorter side (at least 4 pixels) until set otherwise.
class CQZRoundRectShape : public CQZRectShape {
    DECLARE_SERIAL(CQZRoundRectShape)
public:
    CQZRoundRectShape();
    CQZRoundRectShape(const CQZRoundRectShape& src) : CQZRectShape() { *this = src; }
    CQZRoundRectShape& operator=(const CQZRoundRectShape& src)
    {
        CQZRectShape::operator=(src);
        return *this;
    }
    CQZDrawShape* Copy() override { return new CQZRoundRectShape(*this); }
    BOOL Create(const QZPRect& rc, CString strCaption) override;
};

// The path classes made from a point array. Create lays the shape along the points: FALSE and
// nothing changed for no points (or, for the curves, fewer than two).
class CQZPolygonShape : public CQZPathShape {
    DECLARE_SERIAL(CQZPolygonShape)
public:
    CQZPolygonShape();
    CQZPolygonShape(const CQZPolygonShape& src) : CQZPathShape() { *this = src; }
    CQZPolygonShape& operator=(const CQZPolygonShape& src)
    {
        CQZPathShape::operator=(src);
        return *this;
    }
    CQZDrawShape* Copy() override { return new CQZPolygonShape(*this); }
    virtual BOOL Create(const POINT* pts, int nCount);
    BOOL IsShapeClosed() const override { return CQZPathShape::IsShapeClosed(); }
};

class CQZBezierLineShape : public CQZPolygonShape {
    DECLARE_SERIAL(CQZBezierLineShape)
public:
    CQZBezierLineShape();
    CQZBezierLineShape(const CQZBezierLineShape& src) : CQZPolygonShape() { *this = src; }
    CQZBezierLineShape& operator=(const CQZBezierLineShape& src)
    {
        CQZPolygonShape::operator=(src);
        return *this;
    }
    CQZDrawShape* Copy() override { return new CQZBezierLineShape(*this); }
    BOOL Create(const POINT* pts, int nCount) override;
};

class CQZCloseBezierShape : public CQZBezierLineShape {
    DECLARE_SERIAL(CQZCloseBezierShape)
public:
    CQZCloseBezierShape();
    CQZCloseBezierShape(const CQZCloseBezierShape& src) : CQZBezierLineShape() { *this = src; }
    CQZCloseBezierShape& operator=(const CQZCloseBezierShape& src)
    {
        CQZBezierLineShape::operator=(src);
        return *this;
    }
    CQZDrawShape* Copy() override { return new CQZCloseBezierShape(*this); }
};

// The extended curve passes through every given point (a smooth curve through them, its
// control points worked out from the neighbours) instead of taking control points.
class CQZPExtBezierLineShape : public CQZBezierLineShape {
    DECLARE_SERIAL(CQZPExtBezierLineShape)
public:
    CQZPExtBezierLineShape();
    CQZPExtBezierLineShape(const CQZPExtBezierLineShape& src) : CQZBezierLineShape() { *this = src; }
    CQZPExtBezierLineShape& operator=(const CQZPExtBezierLineShape& src)
    {
        CQZBezierLineShape::operator=(src);
        return *this;
    }
    CQZDrawShape* Copy() override { return new CQZPExtBezierLineShape(*this); }
    BOOL Create(const POINT* pts, int nCount) override;
};

class CQZGroupShape : public CQZCompositeShape {
    DECLARE_SERIAL(CQZGroupShape)
public:
    CQZGroupShape();
    CQZGroupShape(const CQZGroupShape& src) : CQZCompositeShape(src) {}
    CQZDrawShape* Copy() override { return new CQZGroupShape(*this); }
};
