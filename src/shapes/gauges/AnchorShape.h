#pragma once
// The anchor polygon (type 802): a twelve-point figure, a narrow neck rising from the middle of
// the top edge, a body below it and a level line across the body. The level follows the
// shape's anchor, which its one handle (kind 14) moves, held between the body's top and
// bottom; below the level the body is red, and a black bar runs from the neck's top down to
// it. While the animation property (1924) is on, a 100 ms timer raises the level 4 units a
// frame from near the bottom to the top and starts again. One port, in the centre. Record:
// the ports shape's, then the floating anchor (two doubles; files before version 48 kept two
// 32-bit ints).
//
//   P0 (cx+5, t)   P1 (cx-5, t)   P2 (cx-5, t+q)  P3 (l, t+q)  P4 (l, b)  P5 (r, b)
//   P6 (r, t+q)    P7 (cx+5, t+q) -- the outline; q = H/4, e = H/8
//   P8 (cx-5, cy+e) P9 (cx+5, cy+e) P10 (l, cy+e) P11 (r, cy+e) -- on the level line
#include "korvane/QZPortShape.h"

class CAnchorShape : public CQZDrawPortsShape {
    DECLARE_SERIAL(CAnchorShape)
public:
    static constexpr UINT kTypeId = 802;
    static constexpr int kTimerPeriod = 100;
    static constexpr int kPoints = 12;
    static constexpr int kOutline = 8;

    CAnchorShape();
    CAnchorShape(const CAnchorShape& src);
    ~CAnchorShape() override;
    // The figure and the anchor; a timer this shape ran is given back.
    CAnchorShape& operator=(const CAnchorShape& src);
    CQZDrawShape* Copy() override { return new CAnchorShape(*this); }

    BOOL Create(const QZPRect& rc, CString strCaption) override;
    void Serialize(CArchive& ar) override;
    void DoAddCustProp() override;
    void SetParentWnd(CQZPCanvasCore* pCanvas) override;
    void OnTimer(UINT nID) override;
    int DoAnimate() override;
    void OnDrawFlat(CDC* pDC) override;
    void OnDraw3d(CDC* pDC) override;
    void OnDrawShadow(CDC* pDC) override;
    void GetPathSimplePolygon(QZPSimpleCompositePolygon& poly) override;
    void GeometryUpdated(CQZArea* pArea) override;
    void SVG_GenFill(CString& strOut, CString str1, CString str2) override;
    BOOL SVG_DrawsFigure() const override;

    int GetPlusSpotCount() const override { return 1; }
    void GetPlusSpotLocation(CQZPHandleList& list) override;
    // Moves the level by the offset's height, held between the body's top and bottom.
    BOOL OffsetAnchorPoint(const POINT& ptOffset) override;
    // The same on the tracking copies while the handle is dragged; the shape stays.
    BOOL TrackOffsetAnchorPoint(const POINT& ptOffset) override;

    // (3 x the height of the drawing rectangle shrunk by 1) / 16.
    int GetFrameCount() const;
    int GetAnimFrame() const { return m_nAnimFrame; }
    int GetTimerId() const { return m_nTimerId; }
    void CheckAnimateTimer();

private:
    void FrameStep();
    void DrawFigure(CDC* pDC);
    // The anchor moved by the offset's height and held to the body, as (x, y) in the canvas
    // through the matrix, and the height it moved by.
    QZPFloat MovedAnchor(const POINT& ptOffset, const CQZMatrix* pMatrix, double& dy) const;

    int m_nTimerId = -1;
    int m_nAnimFrame = 0;
};
