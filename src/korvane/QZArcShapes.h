#pragma once
// Shapes cut from a circle or an ellipse, laid out as points so that moving, scaling, rotating,
// hit testing and the screen file come from their bases:
//
// - CQZPArcShape: a circular arc from point 1 to point 2 that bulges by `value` (the height of
//   the arc over the chord; positive bulges to the left of the way from point 1 to point 2 as
//   the screen shows it, 0 gives the straight line), drawn as a line with its arrows;
// - CQZPArcShape2: the part of the ellipse in a rectangle between the rays from its centre
//   through point 1 and point 2, counter-clockwise on the screen for direction 1 and
//   clockwise otherwise, as a line with its arrows;
// - CQZPPieShape: the same part closed through the centre, and CQZPChordShape: closed by the
//   straight line between its ends; both filled.
//
// Each class is stored under its own name with its base's record and nothing of its own.
#include "korvane/QZBasicShapes.h"
#include "korvane/QZLineShape.h"

#include <vector>

// Type ids of these classes (the library's ids, after those in QZBasicShapes.h).
enum : unsigned {
    QZ_TYPE_ARC = 929,
    QZ_TYPE_ARC2 = 930,
    QZ_TYPE_PIE = 931,
    QZ_TYPE_CHORD = 932,
};

// The points of an arc of the ellipse in rc from the ray through pt1 to the ray through pt2
// (both ends on the ellipse), counter-clockwise on the screen when bCounterClockwise; an empty
// list for an empty rectangle.
std::vector<POINT> QZEllipseArcPoints(const QZPRect& rc, const POINT& pt1, const POINT& pt2, BOOL bCounterClockwise);

class CQZPArcShape : public CQZLineShape {
    DECLARE_SERIAL(CQZPArcShape)
public:
    CQZPArcShape();
    CQZPArcShape(const CQZPArcShape& src) : CQZLineShape() { *this = src; }
    CQZPArcShape& operator=(const CQZPArcShape& src)
    {
        CQZLineShape::operator=(src);
        return *this;
    }
    CQZDrawShape* Copy() override { return new CQZPArcShape(*this); }
    using CQZLineShape::Create;
    BOOL Create(const POINT& pt1, const POINT& pt2, long nValue);
    BOOL SVG_DrawsFigure() const override { return TRUE; }
};

class CQZPArcShape2 : public CQZLineShape {
    DECLARE_SERIAL(CQZPArcShape2)
public:
    CQZPArcShape2();
    CQZPArcShape2(const CQZPArcShape2& src) : CQZLineShape() { *this = src; }
    CQZPArcShape2& operator=(const CQZPArcShape2& src)
    {
        CQZLineShape::operator=(src);
        return *this;
    }
    CQZDrawShape* Copy() override { return new CQZPArcShape2(*this); }
    using CQZLineShape::Create;
    BOOL Create(const QZPRect& rc, const POINT& pt1, const POINT& pt2, int nDirection);
    BOOL SVG_DrawsFigure() const override { return TRUE; }
};

class CQZPPieShape : public CQZPolygonShape {
    DECLARE_SERIAL(CQZPPieShape)
public:
    CQZPPieShape();
    CQZPPieShape(const CQZPPieShape& src) : CQZPolygonShape() { *this = src; }
    CQZPPieShape& operator=(const CQZPPieShape& src)
    {
        CQZPolygonShape::operator=(src);
        return *this;
    }
    CQZDrawShape* Copy() override { return new CQZPPieShape(*this); }
    using CQZPolygonShape::Create;
    BOOL Create(const QZPRect& rc, const POINT& pt1, const POINT& pt2, int nDirection);
};

class CQZPChordShape : public CQZPolygonShape {
    DECLARE_SERIAL(CQZPChordShape)
public:
    CQZPChordShape();
    CQZPChordShape(const CQZPChordShape& src) : CQZPolygonShape() { *this = src; }
    CQZPChordShape& operator=(const CQZPChordShape& src)
    {
        CQZPolygonShape::operator=(src);
        return *this;
    }
    CQZDrawShape* Copy() override { return new CQZPChordShape(*this); }
    using CQZPolygonShape::Create;
    BOOL Create(const QZPRect& rc, const POINT& pt1, const POINT& pt2, int nDirection);
};
