#pragma once
// The electrical symbols (types 660 to 663): a filled rectangle, a pair of chevrons, a switch with
// its blade, and a value label. Each shows its value by colour: the integer part 0 red, 1 green,
// anything else the face colour. A state value from the screen's blink handling (clamped to the
// value range, integer part) above 0 holds the symbol in the colour the blink timers write
// instead. They draw their own look only in the 3-D style; flat, they draw as their bases do.
// They store nothing of their own in the screen file.
//
// This file holds the shared state and the filled rectangle (660) and the label (663), which can
// flash for three blink periods after each change of its value.
#include "korvane/QZLabelShape.h"
#include "korvane/QZRectShape.h"

// The state the view's blink handling reads and writes, a second base of every symbol.
class CHMIElectState {
public:
    virtual ~CHMIElectState() = default;
    double GetStateValue() const { return m_dStateValue; }
    // Clamps to the shape's value range and keeps the integer part; nothing else.
    void ClampStateValue(const CQZDrawShape& shape, double v);
    // The colour of a drawing: the held colour while the state is above 0, else the value
    // colour of dValue (which is kept as the symbol colour).
    COLORREF ChooseColor(double dValue);

    static constexpr COLORREF kInitialColor = 0x00FF00;
    double m_dStateValue = 0.0;
    COLORREF m_crSymbolColor = kInitialColor;
};

namespace hmielect {
// 0 red, 1 green, any other integer part the face colour.
COLORREF ValueColor(double v);
}

class CHMIElectShape1 : public CQZRectShape, public CHMIElectState {
    DECLARE_SERIAL(CHMIElectShape1)
public:
    static constexpr UINT kTypeId = 660;
    CHMIElectShape1();
    // The state value comes along; the colour starts afresh.
    CHMIElectShape1(const CHMIElectShape1& src);
    CHMIElectShape1& operator=(const CHMIElectShape1& src);
    CQZDrawShape* Copy() override { return new CHMIElectShape1(*this); }
    void Serialize(CArchive& ar) override;
    void OnDraw3d(CDC* pDC) override;
    void SVG_GenFill(CString& strOut, CString str1, CString str2) override;
    virtual void SetStateValue(const double& v) { ClampStateValue(*this, v); }
};

class CHMIElectShape4 : public CQZPSimpleLabelShape, public CHMIElectState {
    DECLARE_SERIAL(CHMIElectShape4)
public:
    static constexpr UINT kTypeId = 663;
    static constexpr int kFlashes = 3;
    CHMIElectShape4();
    CHMIElectShape4(const CHMIElectShape4& src);
    CHMIElectShape4& operator=(const CHMIElectShape4& src);
    CQZDrawShape* Copy() override { return new CHMIElectShape4(*this); }
    void Serialize(CArchive& ar) override;

    // The value with two decimals; each change starts three flashes. A value that is not a
    // number shows as missing ("---") instead of keeping the last number.
    void SetCurrentValue(const double& d) override;
    void SetStateValue(const double& v) override { ClampStateValue(*this, v); }
    void OnDraw(CDC* pDC) override;
    void OnDraw3d(CDC* pDC) override;
    void SVG_GenFill(CString& strOut, CString str1, CString str2) override;
    BOOL SVG_DrawsFigure() const override { return FALSE; }

    // The view's blink handling: one flash done after an off phase.
    void FlashDone();

    BOOL m_bValueChanged = FALSE;  // flashing after a change of value
    int m_nFlashCount = kFlashes;  // off phases left before the flashing stops

private:
    COLORREF TextColor();
};
