#pragma once
// Lines and boxes that point at something, laid out as points so that moving, scaling,
// rotating, hit testing and the screen file come from their bases:
//
// - CQZPExtLineShape: an extension line, a dashed line along the given points;
// - CQZCaptionShape: a caption line, a leader from point 1 to point 2 and a shoulder from point
//   2 by (value a, value b), the caption written on the shoulder;
// - the callouts CQZPRectCalloutShape, CQZPRoundCalloutShape and CQZPCloudCalloutShape: a
//   box, an ellipse or a cloud with the corners point 1 and point 2 and a pointer whose tip is
//   at (value a, value b), the caption written inside. The outline is one closed path, the tip
//   its last point, so the box is what the other points span.
//
// Each class is stored under its own name with its base's record and nothing of its own.
#include "korvane/QZBasicShapes.h"
#include "korvane/QZLineShape.h"

// Type ids of these classes (the library's ids, after those in QZArcShapes.h).
enum : unsigned {
    QZ_TYPE_EXTLINE = 933,
    QZ_TYPE_CAPTION = 934,
    QZ_TYPE_RECT_CALLOUT = 935,
    QZ_TYPE_ROUND_CALLOUT = 936,
    QZ_TYPE_CLOUD_CALLOUT = 937,
};

class CQZPExtLineShape : public CQZLineShape {
    DECLARE_SERIAL(CQZPExtLineShape)
public:
    CQZPExtLineShape();
    CQZPExtLineShape(const CQZPExtLineShape& src) : CQZLineShape() { *this = src; }
    CQZPExtLineShape& operator=(const CQZPExtLineShape& src)
    {
        CQZLineShape::operator=(src);
        return *this;
    }
    CQZDrawShape* Copy() override { return new CQZPExtLineShape(*this); }
    BOOL SVG_DrawsFigure() const override { return TRUE; }
};

class CQZCaptionShape : public CQZLineShape {
    DECLARE_SERIAL(CQZCaptionShape)
public:
    CQZCaptionShape();
    CQZCaptionShape(const CQZCaptionShape& src) : CQZLineShape() { *this = src; }
    CQZCaptionShape& operator=(const CQZCaptionShape& src)
    {
        CQZLineShape::operator=(src);
        return *this;
    }
    CQZDrawShape* Copy() override { return new CQZCaptionShape(*this); }
    using CQZLineShape::Create;
    BOOL Create(const POINT& pt1, const POINT& pt2, long nValueA, long nValueB);
    void OnDrawFlat(CDC* pDC) override;
    BOOL SVG_DrawsFigure() const override { return FALSE; }
};

// The three callouts differ only in their outline
class CQZPCalloutShape : public CQZPolygonShape {
    DECLARE_SERIAL(CQZPCalloutShape)
public:
    CQZPCalloutShape() = default;
    CQZPCalloutShape(const CQZPCalloutShape& src) : CQZPolygonShape() { *this = src; }
    CQZPCalloutShape& operator=(const CQZPCalloutShape& src)
    {
        CQZPolygonShape::operator=(src);
        return *this;
    }
    CQZDrawShape* Copy() override { return new CQZPCalloutShape(*this); }
    using CQZPolygonShape::Create;
    BOOL Create(const POINT& pt1, const POINT& pt2, long nValueA, long nValueB);
    // The box the text is written in: what the points but the tip span
    QZPRect GetTextBox() const;
    void OnDrawFlat(CDC* pDC) override;

protected:
    // The closed outline inside the box, clockwise on the screen, before the pointer is cut in
    virtual std::vector<POINT> Outline(const QZPRect& rc) const;
};

class CQZPRectCalloutShape : public CQZPCalloutShape {
    DECLARE_SERIAL(CQZPRectCalloutShape)
public:
    CQZPRectCalloutShape();
    CQZPRectCalloutShape(const CQZPRectCalloutShape& src) : CQZPCalloutShape() { *this = src; }
    CQZPRectCalloutShape& operator=(const CQZPRectCalloutShape&) = default;
    CQZDrawShape* Copy() override { return new CQZPRectCalloutShape(*this); }
};

class CQZPRoundCalloutShape : public CQZPCalloutShape {
    DECLARE_SERIAL(CQZPRoundCalloutShape)
public:
    CQZPRoundCalloutShape();
    CQZPRoundCalloutShape(const CQZPRoundCalloutShape& src) : CQZPCalloutShape() { *this = src; }
    CQZPRoundCalloutShape& operator=(const CQZPRoundCalloutShape&) = default;
    CQZDrawShape* Copy() override { return new CQZPRoundCalloutShape(*this); }

protected:
    std::vector<POINT> Outline(const QZPRect& rc) const override;
};

class CQZPCloudCalloutShape : public CQZPCalloutShape {
    DECLARE_SERIAL(CQZPCloudCalloutShape)
public:
    CQZPCloudCalloutShape();
    CQZPCloudCalloutShape(const CQZPCloudCalloutShape& src) : CQZPCalloutShape() { *this = src; }
    CQZPCloudCalloutShape& operator=(const CQZPCloudCalloutShape&) = default;
    CQZDrawShape* Copy() override { return new CQZPCloudCalloutShape(*this); }

protected:
    std::vector<POINT> Outline(const QZPRect& rc) const override;
};
