#pragma once
// A text label: the caption, or the current text value when one is set, drawn in the shape's
// rectangle with the shape's font and alignment. A label that names a variable (its third key)
// shows the model's display text of that variable when it is given a number.
#include "korvane/QZRectShape.h"

#include <memory>

class CFont;

class CQZPSimpleLabelShape : public CQZRectShape {
    DECLARE_SERIAL(CQZPSimpleLabelShape)
public:
    CQZPSimpleLabelShape();
    CQZPSimpleLabelShape(const CQZPSimpleLabelShape& src) : CQZRectShape() { *this = src; }
    CQZPSimpleLabelShape& operator=(const CQZPSimpleLabelShape& src);
    CQZDrawShape* Copy() override { return new CQZPSimpleLabelShape(*this); }

    void Serialize(CArchive& ar) override;
    void SetCurrentValue(const double& d) override;
    void OnDrawFlat(CDC* pDC) override;
    // The shown text in the rectangle by the alignment (the rectangle's export writes it)
    BOOL GetTextLayout(CString& strText, QZPRect& rc, UINT& nFormat, COLORREF& cr) const override;
    // It draws its body and text as the rectangle does.
    BOOL SVG_DrawsFigure() const override;

    // The text shown: the current text value when not empty, else the caption.
    CString GetShownText() const;
    // DrawText flags of the alignment and the multi-line switch
    UINT GetTextFormat() const;
    // 0 left, 1 centre, 2 right; 0 top, 1 centre, 2 bottom.
    int GetTextHorzAlignment() const { return m_nHorzAlign; }
    void SetTextHorzAlignment(int n) { m_nHorzAlign = n; }
    int GetTextVertAlignment() const { return m_nVertAlign; }
    void SetTextVertAlignment(int n) { m_nVertAlign = n; }
    BOOL IsMultiLine() const { return m_bMultiLine; }
    void SetMultiLine(BOOL b) { m_bMultiLine = b; }

    // A state value from a second source; plain labels have none. The value-label symbols
    // keep it.
    virtual void SetStateValue(const double&) {}
    // The rebuild the pending hard-way mark asks for at the next drawing; plain labels need none.
    virtual void UpdateHardWay() {}
    BOOL IsHardWayPending() const { return m_bHardWay; }
    void SetHardWayPending(BOOL b) { m_bHardWay = b; }

private:
    int m_nHorzAlign = 1;
    int m_nVertAlign = 1;
    BOOL m_bMultiLine = FALSE;
    BOOL m_bHardWay = FALSE;
};
