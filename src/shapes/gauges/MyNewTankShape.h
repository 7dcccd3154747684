#pragma once
// The tank picture (type 8002): a composite drawn by template 131, with a scale captioned
// "KEDU", a level mark captioned "MARK", and five ports for pipes (centre and the middles of
// the sides). It is a still picture: it takes no value of its own and starts no timer. Its
// level step (the mark growing up the scale 4 units a step, from 4 again at the scale's height)
// is there for DoAnimate. Screen-file record: the composite's, then the level offset (int).
#include "shapes/gauges/TemplateComposite.h"

class CMyNewTankShape : public CQZCompositeShape {
    DECLARE_SERIAL(CMyNewTankShape)
public:
    static constexpr UINT kTypeId = 8002;
    static constexpr UINT kTemplateId = 131;
    static constexpr int kStep = 4;

    CMyNewTankShape();
    CMyNewTankShape(const CMyNewTankShape& src);
    ~CMyNewTankShape() override;
    CMyNewTankShape& operator=(const CMyNewTankShape& src);
    CQZDrawShape* Copy() override { return new CMyNewTankShape(*this); }

    using CQZCompositeShape::Create;
    // The template's size at the rectangle's top-left corner, with the five ports.
    BOOL Create(const QZPRect& rc, CString strCaption) override;
    // Another template, without ports.
    BOOL Create(UINT nTemplateId, const QZPRect& rc, CString strCaption);
    void Serialize(CArchive& ar) override;
    void SetParentWnd(CQZPCanvasCore* pCanvas) override;
    void OnTimer(UINT nID) override;
    // One level step; TRUE.
    int DoAnimate() override;

    CQZDrawShape* GetScaleShape() { return m_scale.Get(*this); }
    CQZDrawShape* GetMarkShape() { return m_mark.Get(*this); }
    int GetLevelOffset() const { return m_nLevelOffset; }
    int GetTimerId() const { return m_nTimerId; }

private:
    void LevelStep();

    int m_nTimerId = -1;
    int m_nLevelOffset = kStep;
    QZPRect m_rcMark;
    hmishape::CTemplatePart m_scale{hmishape::CTemplatePart::By::Caption, "KEDU"};
    hmishape::CTemplatePart m_mark{hmishape::CTemplatePart::By::Caption, "MARK"};
};
