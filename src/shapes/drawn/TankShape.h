#pragma once
// The agitated tank (type 8001): a composite drawn by template 101 whose rotor, named "RR",
// turns about its centre by a fresh pseudo-random step ten times a second once the animation
// property (1924) is on at a paint; clearing the property lets a turning rotor go on, leaving
// the canvas stops it. It does not follow its variable: the property is set with the shape's
// properties or by a script. Five ports for pipes (centre and the middles of the sides). Screen-file record: the
// composite's, then the last rotor step in tenths of a degree (int).
#include "shapes/gauges/TemplateComposite.h"

class CTankShape : public CQZCompositeShape {
    DECLARE_SERIAL(CTankShape)
public:
    static constexpr UINT kTypeId = 8001;
    static constexpr UINT kTemplateId = 101;
    static constexpr int kTimerPeriod = 100;

    CTankShape();
    // No timer and no rotor centre; the step is not carried over.
    CTankShape(const CTankShape& src);
    ~CTankShape() override;
    CTankShape& operator=(const CTankShape& src);
    CQZDrawShape* Copy() override { return new CTankShape(*this); }

    using CQZCompositeShape::Create;
    // The template's size at the rectangle's top-left corner, with the five ports.
    BOOL Create(const QZPRect& rc, CString strCaption) override;
    // Another template, without ports.
    BOOL Create(UINT nTemplateId, const QZPRect& rc, CString strCaption);
    void Serialize(CArchive& ar) override;
    void DoAddCustProp() override;
    void SetParentWnd(CQZPCanvasCore* pCanvas) override;
    void OnTimer(UINT nID) override;
    // One rotor step; TRUE.
    int DoAnimate() override;
    // The composite's drawing; then, while the animation property is on, the timer check.
    void OnDraw(CDC* pDC) override;

    // Starts the rotor's timer in run mode when none runs, taking the rotor's centre anew.
    void CheckAnimateTimer();
    CQZDrawShape* GetRotorShape() { return m_rotor.Get(*this); }
    int GetLastStep() const { return m_nLastStep; }
    QZPPoint GetRotorCenter() const { return m_ptRotorCenter; }
    int GetTimerId() const { return m_nTimerID; }
    // A new step for a tick, in tenths of a degree (-180 ... 190), from the C run-time's
    // generator (Rand.h).
    static int RotorStep();

private:
    void StopRotor();
    void RotorTick();

    int m_nTimerID = -1;
    int m_nLastStep = 0;
    QZPPoint m_ptRotorCenter{-1, -1};
    hmishape::CTemplatePart m_rotor{hmishape::CTemplatePart::By::Key, "RR"};
};
