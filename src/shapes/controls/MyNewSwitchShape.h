#pragma once
// The on/off switch (type 8009): template 134 "NEW_SWITCH", with lamps keyed "S_ON" and
// "S_OFF", a click area "CLICK_AREA" and a bar "SHOW_BAR" that is red while the switch is on
// and green while it is off. Only a release inside the click area flips it. It is a picture
// an operator flips: it writes no variable and does not follow one (a value goes to the
// composite unchanged). A new switch is on. Screen-file record: the composite's.
#include "shapes/drawn/SwitchPictureShape.h"

class CMyNewSwitchShape : public CSwitchPictureShape {
    DECLARE_SERIAL(CMyNewSwitchShape)
public:
    static constexpr UINT kTypeId = 8009;
    static constexpr COLORREF kOnColor = RGB(255, 0, 0);
    static constexpr COLORREF kOffColor = RGB(0, 255, 0);

    CMyNewSwitchShape();
    CMyNewSwitchShape(const CMyNewSwitchShape& src) : CMyNewSwitchShape() { *this = src; }
    CMyNewSwitchShape& operator=(const CMyNewSwitchShape& src);
    CQZDrawShape* Copy() override { return new CMyNewSwitchShape(*this); }

    CQZDrawShape* GetBarPart() { return m_bar.Get(*this); }
    CQZDrawShape* GetClickPart() { return m_click.Get(*this); }

protected:
    BOOL TakesClickAt(const CPoint& pt) override;
    void OnStateShown(BOOL bOn) override;
    void ResetParts() override;

private:
    hmishape::CTemplatePart m_bar{hmishape::CTemplatePart::By::Key, "SHOW_BAR"};
    hmishape::CTemplatePart m_click{hmishape::CTemplatePart::By::Key, "CLICK_AREA"};
};
