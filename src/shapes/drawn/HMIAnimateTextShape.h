#pragma once
// The animated text (type 7765): a text shape whose caption is the line of its text-lines
// property (1100, lines separated by "\r\n") at the position given by the bound value. It has
// no screen-file fields of its own: the lines travel in the shape's property bag.
#include "korvane/QZRectShape.h"

class CHMIAnimateTextShape : public CQZRectShape {
    DECLARE_SERIAL(CHMIAnimateTextShape)
public:
    static constexpr UINT kTypeId = 7765;

    CHMIAnimateTextShape();
    CHMIAnimateTextShape(const CHMIAnimateTextShape& src);
    CHMIAnimateTextShape& operator=(const CHMIAnimateTextShape& src);
    CQZDrawShape* Copy() override;

    void Serialize(CArchive& ar) override;
    void DoAddCustProp() override;
    // In run mode picks the caption by the value; outside it changes nothing at all.
    void SetCurrentValue(const double& d) override;
    // The caption is the shape's text, centred on one line in its rectangle (so it is drawn
    // and exported alike); none while the label is switched off.
    BOOL GetTextLayout(CString& strText, QZPRect& rc, UINT& nFormat, COLORREF& cr) const override;
    // It draws the rectangle's figure with this text.
    BOOL SVG_DrawsFigure() const override;

    // Cuts the first line off strText into strLine. Returns -1 when strText held no "\r\n"
    // (the whole text was the line and strText is now empty), otherwise the position, in the
    // old text, of the "\n" that ended the line.
    static int SplitFirstLine(CString& strText, CString& strLine);
};
