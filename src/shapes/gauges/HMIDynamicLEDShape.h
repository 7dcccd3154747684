#pragma once
// The signal lamp (type 7760): a circular or square lamp, lit in a bright colour or dark in a dim
// one of the same hue. The bound value's integer part 1 lights it, 0 darkens it, any other leaves
// it. Colour and form keep their constructor values (red, circular) and nothing of the lamp is
// stored in the screen file, so every lamp of a running screen is a red circle that starts lit.
//
// A click does not toggle the lamp in run mode: the lamp would then show a plant state that is not
// true. Clicks there go to the view's action switch as for any shape; only outside run mode (no
// model, or design mode) does a click toggle it.
#include "korvane/QZRectShape.h"

class CHMIDynamicLEDShape : public CQZRectShape {
    DECLARE_SERIAL(CHMIDynamicLEDShape)
public:
    static constexpr UINT kTypeId = 7760;
    enum { kRed = 2001, kGreen = 2002, kBlue = 2003, kYellow = 2004 };
    enum { kCircle = 3001, kSquare = 3002 };

    CHMIDynamicLEDShape();
    CHMIDynamicLEDShape(const CHMIDynamicLEDShape& src);
    CHMIDynamicLEDShape& operator=(const CHMIDynamicLEDShape& src);
    CQZDrawShape* Copy() override { return new CHMIDynamicLEDShape(*this); }
    void Serialize(CArchive& ar) override;

    BOOL OnLButtonUp(UINT nFlags, const CPoint& pt) override;
    void SVG_GenFill(CString& strOut, CString str1, CString str2) override;
    BOOL SVG_DrawsFigure() const override { return FALSE; }
    void OnDrawFlat(CDC* pDC) override { OnDraw3d(pDC); }
    void OnDraw3d(CDC* pDC) override;
    // The library's current value mirrors the lamp (1.0 lit, 0.0 dark), so the binding pass
    // compares against what the lamp shows.
    void SetCurrentValue(const double& d) override;

    CHMIDynamicLEDShape* SetLedOn() { SetLit(TRUE); return this; }
    CHMIDynamicLEDShape* SetLedOff() { SetLit(FALSE); return this; }
    BOOL IsLedOn() const { return m_bLedOn; }

    // Lit and dark colours on screen, and the lit colour of the SVG output.
    static COLORREF LitColor(int nColor);
    static COLORREF DarkColor(int nColor);
    static COLORREF SvgLitColor(int nColor);

    int m_nLedColor = kRed;
    int m_nLedForm = kCircle;

private:
    void SetLit(BOOL b);
    BOOL m_bLedOn = TRUE;
};
