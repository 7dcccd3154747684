#pragma once
// The switch symbols drawn by a composite template (types 8008, 8010, 8015 and the on/off
// switch 8009): the template holds an on picture and an off picture, found by their first
// keys; the switch shows one and hides the other. Every left-button release the switch takes
// swaps them, before the click goes on as for any composite. The picture is the switch's only
// state: it does not follow its variable. A template without one of the two pictures gives a
// switch that clicks do not change.
#include "shapes/gauges/TemplateComposite.h"

class CSwitchPictureShape : public CQZCompositeShape {
public:
    CSwitchPictureShape(UINT nType, UINT nTemplateId, const char* pszOnKey, const char* pszOffKey);
    CSwitchPictureShape& operator=(const CSwitchPictureShape& src);

    // The template's size at the rectangle's top-left corner, the off picture hidden.
    BOOL Create(const QZPRect& rc, CString strCaption) override;
    void Serialize(CArchive& ar) override;
    BOOL OnLButtonUp(UINT nFlags, const CPoint& pt) override;

    CQZDrawShape* GetOnShape() { return m_on.Get(*this); }
    CQZDrawShape* GetOffShape() { return m_off.Get(*this); }
    // The on picture is shown (FALSE also when the template has none).
    BOOL IsOn();

protected:
    // Whether a release at the point swaps the pictures (everywhere, unless a class says less).
    virtual BOOL TakesClickAt(const CPoint&) { return TRUE; }
    // After the pictures were set to the state (also after Create, to on).
    virtual void OnStateShown(BOOL) {}
    // Shows the on or the off picture; nothing without both.
    void ShowState(BOOL bOn);
    virtual void ResetParts();

private:
    UINT m_nTemplateId;
    hmishape::CTemplatePart m_on;
    hmishape::CTemplatePart m_off;
};

// "switch_01", template 133, pictures keyed "Key_On" and "Key_Off".
class CMySwitchShape1 : public CSwitchPictureShape {
    DECLARE_SERIAL(CMySwitchShape1)
public:
    static constexpr UINT kTypeId = 8008;
    CMySwitchShape1() : CSwitchPictureShape(kTypeId, 133, "Key_On", "Key_Off") {}
    CMySwitchShape1(const CMySwitchShape1& src) : CMySwitchShape1() { *this = src; }
    CMySwitchShape1& operator=(const CMySwitchShape1& src) = default;
    CQZDrawShape* Copy() override { return new CMySwitchShape1(*this); }
};

// "switch_2", template 135, pictures keyed "S_ON" and "S_OFF".
class CMySwitchShape2 : public CSwitchPictureShape {
    DECLARE_SERIAL(CMySwitchShape2)
public:
    static constexpr UINT kTypeId = 8010;
    CMySwitchShape2() : CSwitchPictureShape(kTypeId, 135, "S_ON", "S_OFF") {}
    CMySwitchShape2(const CMySwitchShape2& src) : CMySwitchShape2() { *this = src; }
    CMySwitchShape2& operator=(const CMySwitchShape2& src) = default;
    CQZDrawShape* Copy() override { return new CMySwitchShape2(*this); }
};

// The contact, template 136, pictures keyed "S_ON" and "S_OFF".
class CMySwitchShape3 : public CSwitchPictureShape {
    DECLARE_SERIAL(CMySwitchShape3)
public:
    static constexpr UINT kTypeId = 8015;
    CMySwitchShape3() : CSwitchPictureShape(kTypeId, 136, "S_ON", "S_OFF") {}
    CMySwitchShape3(const CMySwitchShape3& src) : CMySwitchShape3() { *this = src; }
    CMySwitchShape3& operator=(const CMySwitchShape3& src) = default;
    CQZDrawShape* Copy() override { return new CMySwitchShape3(*this); }
};
