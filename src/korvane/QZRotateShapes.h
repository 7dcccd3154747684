#pragma once
// The turning rectangle and ellipse: while the value is not 0 the shape turns about its centre
// by its step each tick, clockwise, or the other way while its second value is not 0; with
// the value 0 it stands at the angle it reached. The ellipse shows a spoke from its centre so
// that a round one is seen to turn. Both redraw themselves as they turn.
//
// Record of each (after the rectangle's or ellipse's): record version (int, 1); step in tenths
// of a degree (int); tick period in ms (int).
#include "korvane/QZMotionShape.h"
#include "korvane/QZRectShape.h"

class CArchive;

enum : unsigned { QZ_TYPE_ROTATE_RECT = 963, QZ_TYPE_ROTATE_ELLIPSE = 964 };

// What the two share: the step, the period and the timer.
struct CQZSpin {
    int nStep = 60;
    int nPeriod = 100;
    double dSecond = 0.0;
    CQZShapeTimer timer;

    void Serialize(CArchive& ar, const char* pszClass);
    void Copy(const CQZSpin& src)
    {
        nStep = src.nStep;
        nPeriod = src.nPeriod;
        dSecond = src.dSecond;
    }
    // One tick: the turn, and the area the shape covered and covers now repainted
    void Step(CQZDrawShape& shape) const;
};

class CQZRotateRectShape : public CQZMotionShape<CQZRectShape, CQZSpin> {
    DECLARE_SERIAL(CQZRotateRectShape)
public:
    CQZRotateRectShape();
    CQZRotateRectShape(const CQZRotateRectShape& src) { *this = src; }
    CQZRotateRectShape& operator=(const CQZRotateRectShape& src);
    CQZDrawShape* Copy() override { return new CQZRotateRectShape(*this); }

    void Serialize(CArchive& ar) override;
    void OnDrawFlat(CDC* pDC) override;
};

class CQZRotateEllipseShape : public CQZMotionShape<CQZEllipseShape2, CQZSpin> {
    DECLARE_SERIAL(CQZRotateEllipseShape)
public:
    CQZRotateEllipseShape();
    CQZRotateEllipseShape(const CQZRotateEllipseShape& src) { *this = src; }
    CQZRotateEllipseShape& operator=(const CQZRotateEllipseShape& src);
    CQZDrawShape* Copy() override { return new CQZRotateEllipseShape(*this); }

    // The outer end of the spoke, turned with the shape.
    QZPPoint GetSpokeEnd() const;

    void Serialize(CArchive& ar) override;
    void OnDrawFlat(CDC* pDC) override;
};
