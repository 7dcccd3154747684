#pragma once
// The conveyor motor (type 8003): a composite drawn by template 132, a band named "BAND" and a
// drive named "MOTOR". While its variable is 1 the drive travels along the band, 4 units to the
// left every 50 ms, and starts again at the right end once it has covered the band's width; 0
// stops it. Its screen-file record is the composite's, then the travel offset (a 32-bit int).
#include "shapes/gauges/TemplateComposite.h"

class CMotorShape : public CQZCompositeShape {
    DECLARE_SERIAL(CMotorShape)
public:
    static constexpr UINT kTypeId = 8003;
    static constexpr UINT kTemplateId = 132;
    static constexpr int kTimerPeriod = 50;
    static constexpr int kStep = 4;

    CMotorShape();
    // No timer, no parts found yet, the offset of a new motor; then the composite's content.
    CMotorShape(const CMotorShape& src);
    ~CMotorShape() override;
    CMotorShape& operator=(const CMotorShape& src);
    CQZDrawShape* Copy() override { return new CMotorShape(*this); }

    using CQZCompositeShape::Create;
    // The template's size at the rectangle's top-left corner.
    BOOL Create(const QZPRect& rc, CString strCaption) override;
    BOOL Create(UINT nTemplateId, const QZPRect& rc, CString strCaption);
    void Serialize(CArchive& ar) override;
    void DoAddCustProp() override;
    void SetParentWnd(CQZPCanvasCore* pCanvas) override;
    void OnTimer(UINT nID) override;
    // One travel step; TRUE, with no redraw asked for.
    int DoAnimate() override;
    // The composite's drawing; a motor whose animation property is on (or that has none) then
    // checks its timer, so one saved while running runs again at its first paint.
    void OnDraw(CDC* pDC) override;
    // 1 starts the travel, 0 stops it, in run and design mode alike (design mode runs no timer).
    void SetCurrentValue(const double& d) override;

    CQZDrawShape* GetBandShape() { return m_band.Get(*this); }
    CQZDrawShape* GetMotorShape() { return m_motor.Get(*this); }
    int GetBandOffset() const { return m_nBandOffset; }
    int GetTimerId() const { return m_nTimerId; }
    void CheckAnimateTimer();

private:
    void TravelStep();

    int m_nTimerId = -1;
    int m_nBandOffset = kStep;
    hmishape::CTemplatePart m_band{hmishape::CTemplatePart::By::Key, "BAND"};
    hmishape::CTemplatePart m_motor{hmishape::CTemplatePart::By::Key, "MOTOR"};
};
