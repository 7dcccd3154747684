#pragma once
// The library's flow shapes, each moving while its value is not 0 and the other way while its
// second value is not 0 (QZFlow.h), none of them redrawn by the refresh pass for a new value:
//   CQZPNewPipeShape       a pipe along its points, as wide as its line: a wall in the line
//                          colour round a bore in the fill colour, the liquid running in the
//                          bore as dashes
//   CQZPLiquidLineShape    a line with the liquid running over it
//   CQZPLiquidLinkShape    a link with the liquid running over it
//   CQZArrowFlowLinkShape  a link with arrow heads running along it
//   CQZUpRightLinkShape    a link that rises (or falls) from its start and then runs across to
//                          its end, with the liquid running over it
//   CQZDeferentShape       a striped bar whose slanted stripes run along it
//
// Record of each: its base's record, then the flow's (QZFlow.h).
#include "korvane/QZFlow.h"
#include "korvane/QZLineShape.h"
#include "korvane/QZLinkShape.h"
#include "korvane/QZMotionShape.h"
#include "korvane/QZRectShape.h"

enum : unsigned {
    QZ_TYPE_NEW_PIPE = 965,
    QZ_TYPE_LIQUID_LINE = 966,
    QZ_TYPE_LIQUID_LINK = 967,
    QZ_TYPE_ARROW_FLOW_LINK = 968,
    QZ_TYPE_UP_RIGHT_LINK = 969,
    QZ_TYPE_DEFERENT = 970,
};

class CQZPNewPipeShape : public CQZMotionShape<CQZLineShape, CQZFlow> {
    DECLARE_SERIAL(CQZPNewPipeShape)
public:
    CQZPNewPipeShape();
    CQZPNewPipeShape(const CQZPNewPipeShape& src) { *this = src; }
    CQZPNewPipeShape& operator=(const CQZPNewPipeShape& src);
    CQZDrawShape* Copy() override { return new CQZPNewPipeShape(*this); }

    void Serialize(CArchive& ar) override;
    void OnDrawFlat(CDC* pDC) override;
};

class CQZPLiquidLineShape : public CQZMotionShape<CQZLineShape, CQZFlow> {
    DECLARE_SERIAL(CQZPLiquidLineShape)
public:
    CQZPLiquidLineShape();
    CQZPLiquidLineShape(const CQZPLiquidLineShape& src) { *this = src; }
    CQZPLiquidLineShape& operator=(const CQZPLiquidLineShape& src);
    CQZDrawShape* Copy() override { return new CQZPLiquidLineShape(*this); }

    void Serialize(CArchive& ar) override;
    void OnDrawFlat(CDC* pDC) override;
};

class CQZPLiquidLinkShape : public CQZMotionShape<CQZLinkShape, CQZFlow> {
    DECLARE_SERIAL(CQZPLiquidLinkShape)
public:
    CQZPLiquidLinkShape();
    CQZPLiquidLinkShape(const CQZPLiquidLinkShape& src) { *this = src; }
    CQZPLiquidLinkShape& operator=(const CQZPLiquidLinkShape& src);
    CQZDrawShape* Copy() override { return new CQZPLiquidLinkShape(*this); }

    void Serialize(CArchive& ar) override;
    void OnDrawFlat(CDC* pDC) override;
};

class CQZArrowFlowLinkShape : public CQZMotionShape<CQZLinkShape, CQZFlow> {
    DECLARE_SERIAL(CQZArrowFlowLinkShape)
public:
    CQZArrowFlowLinkShape();
    CQZArrowFlowLinkShape(const CQZArrowFlowLinkShape& src) { *this = src; }
    CQZArrowFlowLinkShape& operator=(const CQZArrowFlowLinkShape& src);
    CQZDrawShape* Copy() override { return new CQZArrowFlowLinkShape(*this); }

    void Serialize(CArchive& ar) override;
    void OnDrawFlat(CDC* pDC) override;
};

class CQZUpRightLinkShape : public CQZMotionShape<CQZLinkShape, CQZFlow> {
    DECLARE_SERIAL(CQZUpRightLinkShape)
public:
    CQZUpRightLinkShape();
    CQZUpRightLinkShape(const CQZUpRightLinkShape& src) { *this = src; }
    CQZUpRightLinkShape& operator=(const CQZUpRightLinkShape& src);
    CQZDrawShape* Copy() override { return new CQZUpRightLinkShape(*this); }

    // Made along its own route from the start to the end, as every later layout lays it
    BOOL Create(const QZPRect& rc, CString strCaption) override;
    BOOL Create(const POINT* pts, int nCount);
    void Serialize(CArchive& ar) override;
    void OnDrawFlat(CDC* pDC) override;

protected:
    // Start, the corner straight above or below it at the end's height, end
    void RouteInnerPoints(std::vector<POINT>& pts) override;
};

class CQZDeferentShape : public CQZMotionShape<CQZRectShape, CQZFlow> {
    DECLARE_SERIAL(CQZDeferentShape)
public:
    CQZDeferentShape();
    CQZDeferentShape(const CQZDeferentShape& src) { *this = src; }
    CQZDeferentShape& operator=(const CQZDeferentShape& src);
    CQZDrawShape* Copy() override { return new CQZDeferentShape(*this); }

    void Serialize(CArchive& ar) override;
    void OnDrawFlat(CDC* pDC) override;
    // Where each stripe drawn starts on the bottom edge of the striped box
    std::vector<int> StripeStarts() const;
    // The box inside the outline that the stripes fill
    QZPRect StripeBox() const;
};
