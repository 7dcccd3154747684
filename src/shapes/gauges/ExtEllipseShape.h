#pragma once
// The blinking ellipse (type 804): its fill swaps between light blue and green every 400 ms
// while its animation property (1924) is on. Its screen-file record is the library ellipse's,
// with nothing of its own after it.
#include "korvane/QZRectShape.h"

class CExtEllipseShape : public CQZEllipseShape2 {
    DECLARE_SERIAL(CExtEllipseShape)
public:
    static constexpr UINT kTypeId = 804;
    static constexpr int kTimerPeriod = 400;
    static constexpr COLORREF kBlinkOnColor = 0xFFCC00;   // light blue
    static constexpr COLORREF kBlinkOffColor = 0x00FF00;  // green

    CExtEllipseShape();
    // Starts idle with the blink state on, then takes the source's library state.
    CExtEllipseShape(const CExtEllipseShape& src);
    ~CExtEllipseShape() override;
    CExtEllipseShape& operator=(const CExtEllipseShape& src);
    CQZDrawShape* Copy() override;

    void Serialize(CArchive& ar) override;
    void DoAddCustProp() override;
    void SetParentWnd(CQZPCanvasCore* pCanvas) override;
    void OnTimer(UINT nID) override;
    int DoAnimate() override;
    void OnDrawFlat(CDC* pDC) override;
    void OnDraw3d(CDC* pDC) override;
    // Its drawing is the ellipse in the blink colour of the moment.
    BOOL SVG_DrawsFigure() const override;

    void CheckAnimateTimer();
    int GetTimerId() const { return m_nTimerId; }
    BOOL IsBlinkOn() const { return m_bBlinkOn; }

protected:
    void DrawHook();
    void BlinkStep();

    int m_nTimerId = -1;
    BOOL m_bBlinkOn = TRUE;
};
