#pragma once
// The rotating indicator (type 7778): while its variable is 1 it turns another shape of the
// screen, named by its key (property 1933), by one step per tick of its timer about that shape's
// rotation centre (its centre when it has none); 0 stops it where it is. The maximum value is
// the number of steps per turn (12: 30 degrees a step); the second value (0 or 1, held to the
// minimum and maximum) chooses the direction. It draws nothing at run time and a placeholder
// (a circle, the diagonals and corner marks) while the screen is edited. Made from screen files
// by class name only; its fields after the base's are a reserved int and the timer period.
#include "korvane/QZRectShape.h"

class CHMIRotateRefShape : public CQZRectShape {
    DECLARE_SERIAL(CHMIRotateRefShape)
public:
    static constexpr UINT kTypeId = 7778;
    static constexpr int P_ID_STEP_1537 = 1537;
    static constexpr int P_ID_STEP_1538 = 1538;
    static constexpr int P_ID_ROTATE_REVERSE = 1547;
    static constexpr int P_ID_REF_KEY = 1933;
    static constexpr int P_ID_SECOND_TAG = 2191;

    CHMIRotateRefShape();
    CHMIRotateRefShape(const CHMIRotateRefShape& src);
    ~CHMIRotateRefShape() override;
    CHMIRotateRefShape& operator=(const CHMIRotateRefShape& src);
    CQZDrawShape* Copy() override;

    void Serialize(CArchive& ar) override;
    BOOL Create(const QZPRect& rc, CString strCaption) override;
    void SetParentWnd(CQZPCanvasCore* pCanvas) override;
    void OnTimer(UINT nID) override;
    void DoAddCustProp() override;
    void OnDrawFlat(CDC* pDC) override;
    void OnDraw3d(CDC* pDC) override;
    void SetCurrentValue(const double& d) override;
    // One step of the turn; FALSE while the referenced shape is not known.
    int DoAnimate() override;

    virtual double GetSecondValue() const { return m_dSecondValue; }
    virtual void SetSecondValue(const double& d);

    CString GetRefKey() const;
    void CheckAnimateTimer();
    BOOL CanAnimate() const;

    CQZDrawShape* GetRefShape() const { return m_pRefShape; }
    int GetAnimateIndex() const { return m_nAnimateIndex; }
    int GetTimerId() const { return m_nTimerID; }
    int GetAnimatePeriod() const { return m_nAnimatePeriod; }
    void SetAnimatePeriod(int n) { m_nAnimatePeriod = n; }

private:
    CQZDrawShape* LiveRefShape();

    // Not owned: the screen's model owns it; checked against the model before each use.
    CQZDrawShape* m_pRefShape = nullptr;
    int m_nAnimateIndex = -1;
    int m_nReserved = 0;
    int m_nTimerID = -1;
    double m_dSecondValue = 0.0;
    int m_nAnimatePeriod = 400;
    // The turn this indicator has given the reference so far (tenths of a degree): the library
    // keeps no angle of its own for point shapes, which turn their points.
    int m_nRefAngle = 0;
};
