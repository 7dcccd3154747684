#pragma once
// The frame of the library's shapes that move while their value is not 0 (the turning shapes,
// the flowing pipes, lines, links and bars): the value starts and stops a canvas timer whose
// ticks each take one step of the shape's motion, and the second value is kept for the motion
// to read (the way it goes). A Motion has a timer (CQZShapeTimer), a tick period nPeriod in ms,
// the second value dSecond, and Step (the shape), which moves the shape by one tick and has it
// repainted.
#include "korvane/QZDrawShape.h"
#include "korvane/QZShapeTimer.h"
#include "korvane/QZValueShapeKinds.h"

#include <algorithm>

template <class Base, class Motion>
class CQZMotionShape : public Base, public CQZSecondValueShape {
public:
    ~CQZMotionShape() override { m_motion.timer.Stop(*this); }

    double GetSecondValue() const override { return m_motion.dSecond; }
    void SetSecondValue(const double& d) override { m_motion.dSecond = d; }
    void SetCurrentValue(const double& d) override
    {
        Base::SetCurrentValue(d);
        FollowValue();
    }
    void SetParentWnd(CQZPCanvasCore* pCanvas) override
    {
        m_motion.timer.Detach(*this, pCanvas);
        Base::SetParentWnd(pCanvas);
    }
    void OnTimer(UINT nID) override
    {
        if (m_motion.timer.Is(nID))
            m_motion.Step(*this);
        else
            Base::OnTimer(nID);
    }
    int DoAnimate() override
    {
        m_motion.Step(*this);
        return TRUE;
    }
    BOOL IsMoving() const { return m_motion.timer.IsRunning(); }
    Motion& GetMotion() { return m_motion; }
    const Motion& GetMotion() const { return m_motion; }

protected:
    // The timer runs while the value is not 0; every drawing checks it again, since a value
    // may come before the shape lies on a canvas.
    void FollowValue() { m_motion.timer.Run(*this, std::max(10, m_motion.nPeriod), this->m_dCurrentValue != 0.0); }

    Motion m_motion;
};
