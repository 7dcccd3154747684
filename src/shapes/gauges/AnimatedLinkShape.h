#pragma once
// The flow link (type 8005): a library link along which a red dot runs to show flow, 3 units
// per tick of a 50 ms timer, segment after segment, resting one drawing at each bend and
// starting again on the first segment after the last. It runs while the animation property
// (1924) is on; its variable plays no part. The record is the library link's: the dot's place
// is not stored, and a copy starts it at the beginning.
#include "korvane/QZLinkShape.h"

class CAnimatedLinkShape : public CQZLinkShape {
    DECLARE_SERIAL(CAnimatedLinkShape)
public:
    static constexpr UINT kTypeId = 8005;
    static constexpr int kTimerPeriod = 50;
    static constexpr float kStep = 3.0f;
    static constexpr COLORREF kDotColor = 0x0000FF;

    CAnimatedLinkShape();
    CAnimatedLinkShape(const CAnimatedLinkShape& src);
    ~CAnimatedLinkShape() override;
    CAnimatedLinkShape& operator=(const CAnimatedLinkShape& src);
    CQZDrawShape* Copy() override { return new CAnimatedLinkShape(*this); }

    void DoAddCustProp() override;
    void SetParentWnd(CQZPCanvasCore* pCanvas) override;
    void OnTimer(UINT nID) override;
    // One step of the dot, redrawn; TRUE.
    int DoAnimate() override;
    void OnDrawFlat(CDC* pDC) override;
    void OnDraw3d(CDC* pDC) override;
    void SVG_GenFill(CString& strOut, CString str1, CString str2) override;
    BOOL SVG_DrawsFigure() const override;
    // Lays the link out between its ports again.
    virtual void RelayoutTrack() { RelayoutTrackPoints(); }

    // The dot's 7 x 7 square for this drawing; it moves the dot to the next segment once it
    // has passed the end of its own (the dot then rests at that end). Empty for a link of
    // fewer than two points, which draws no dot.
    QZPRect GetFlowDotRect();
    void CheckAnimateTimer();
    int GetSegment() const { return m_nSegment; }
    float GetOffset() const { return m_fOffset; }
    int GetTimerId() const { return m_nTimerId; }

private:
    void StepFlow();
    void DrawFlow(CDC* pDC);

    int m_nTimerId = -1;
    int m_nSegment = 0;
    float m_fOffset = 0.0f;
};
