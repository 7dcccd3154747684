// The drawn shape frame: the value-to-integer rule, and the timer rule and usual value intake
// told on a small animated class written the way the frame's animated classes are.
#include "korvane/QZDataModel.h"
#include "korvane/QZPCanvasCore.h"
#include "korvane/QZRectShape.h"
#include "platform/gdiplus/CDC.h"
#include "shapes/drawn/DrawnShapeFrame.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <memory>

namespace {
// Shapes animate here on a timer that moves only when a test calls Tick, so steps can be counted
// without waiting. Screen joins a model, a canvas and the driver; CTestAnimShape hands its timer
// id to the frame's helpers from the value setter, the draw, the canvas change and the destructor.
// A size or mode change is therefore checked after the next paint, while a new value takes effect
// at once.
class ManualDriver : public CQZTimerDriver {
public:
    // The interval is ignored. Handles count up from 1 and are not reused, so a late Stop cannot
    // hit a newer timer.
    int Start(int, std::function<void()> fn) override
    {
        m_fns[m_next] = std::move(fn);
        return m_next++;
    }
    void Stop(int h) override { m_fns.erase(h); }
    void Tick()
    {
        // A callback may start or stop timers and so change the map; the loop walks a copy and
        // skips those stopped earlier in the same tick. One started during a tick waits for the
        // next.
        auto copy = m_fns;
        for (auto& [h, fn] : copy)
            if (m_fns.count(h))
                fn();
    }
    std::map<int, std::function<void()>> m_fns;
    int m_next = 1;
};

// An animated drawn class with the size rule and a step counter.
class CTestAnimShape : public CQZRectShape {
public:
    void SetCurrentValue(const double& d) override
    {
        hmidrawn::UsualSetCurrentValue(*this, d, m_nTimerID, 250, CanAnimate(), m_bRunModeOnly);
    }
    void OnDrawFlat(CDC* pDC) override
    {
        // Runs at each draw, which is how a resize or a change of mode reaches the timer.
        hmidrawn::DrawHook(*this, m_nTimerID, 250, CanAnimate());
        CQZRectShape::OnDrawFlat(pDC);
    }
    void OnTimer(UINT nID) override
    {
        // The sign is tested first because -1 cast to UINT is 4294967295, which an id could
        // otherwise match.
        if (m_nTimerID > 0 && nID == UINT(m_nTimerID)) {
            ++m_nSteps;
            UpdateControl();
        }
    }
    // The present canvas goes along with the new one, since the running timer belongs to the old
    // canvas.
    void SetParentWnd(CQZPCanvasCore* p) override { hmidrawn::SetParentWnd(*this, m_nTimerID, p, m_pCanvas); }
    // Without this a later tick could call into a destroyed shape.
    ~CTestAnimShape() override { hmishape::StopTimer(*this, m_nTimerID); }
    BOOL CanAnimate() const { return hmishape::CanAnimateRect(GetDrawRect()); }
    void NotifyValueChange(const double& d) override
    {
        ++m_nNotified;
        m_dNotified = d;
        CQZRectShape::NotifyValueChange(d);
    }

    int m_nTimerID = -1;
    int m_nSteps = 0;
    int m_nNotified = 0;
    double m_dNotified = 0;
    BOOL m_bRunModeOnly = FALSE;
};

struct Screen {
    Screen()
    {
        auto d = std::make_unique<ManualDriver>();
        // Taken before the move, which leaves d empty; the canvas then owns the driver.
        driver = d.get();
        canvas.SetTimerDriver(std::move(d));
        canvas.SetCurrentModel(&model);
    }
    CTestAnimShape* Add(const QZPRect& rc)
    {
        auto* s = new CTestAnimShape;
        s->Create(rc, "");
        model.InsertShape(s);
        return s;
    }
    void Paint()
    {
        QImage img(200, 200, QImage::Format_ARGB32);
        CDC dc(&img);
        canvas.Draw(&dc);
    }
    CQZDataModel model;
    CQZPCanvasCore canvas;
    ManualDriver* driver = nullptr;
};
}

TEST(DrawnShapeFrame, ValueToInt)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The fraction is cut toward zero, then the low 32 bits of a 64-bit integer are kept:
    // 4294967297 is 2^32 + 1 and gives 1. NaN, infinity and values beyond 64 bits give 0; the last
    // literal rounds up to 2^63 as a double, just out of range.
    const struct {
        double v;
        int n;
    } cases[] = {{0, 0},   {1.9, 1},     {-0.5, 0},         {-1.9, -1},       {2147483648.0, INT_MIN},
                 {4294967297.0, 1},      {nan, 0},          {1e19, 0},        {-1e19, 0},
                 {std::numeric_limits<double>::infinity(), 0}, {9223372036854775807.0, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(hmidrawn::ValueToInt(c.v), c.n) << c.v;
}

TEST(DrawnShapeFrame, UsualValueIntake)
{
    Screen s;
    CTestAnimShape* a = s.Add(QZPRect(10, 10, 60, 60));
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // (value, animation property after, timer running after)
    const struct {
        double v;
        BOOL on;
        bool running;
    } steps[] = {{1.0, TRUE, true}, {0.5, TRUE, true}, {2.0, TRUE, true}, {nan, TRUE, true},
                 {0.0, FALSE, false}, {nan, FALSE, false}, {1.0, TRUE, true}};
    int notified = 0;
    for (const auto& st : steps) {
        a->SetCurrentValue(st.v);
        // Starts as the opposite of the expected value, so a getter that writes nothing fails the
        // check.
        BOOL on = !st.on;
        a->GetPropBoolValue(on, P_ID_ANIMATE_ON);
        EXPECT_EQ(on, st.on) << st.v;
        EXPECT_EQ(a->m_nTimerID > 0, st.running) << st.v;
        EXPECT_EQ(a->m_nNotified, ++notified);
        // NaN compares unequal even to itself, so only the notification is counted for it.
        if (!std::isnan(st.v)) {
            EXPECT_EQ(a->GetCurrentValue(), st.v);
            EXPECT_EQ(a->m_dNotified, st.v);
        }
        EXPECT_LE(s.canvas.GetTimerCount(), 1);
    }
    s.driver->Tick();
    EXPECT_EQ(a->m_nSteps, 1);

    // A class that takes values only in run mode ignores them in design mode entirely.
    a->m_bRunModeOnly = TRUE;
    s.model.SetDesignMode(TRUE);
    // In run mode this zero would switch the animation off; here the 1.0 of the last step stays.
    a->SetCurrentValue(0.0);
    EXPECT_EQ(a->m_nNotified, notified);
    EXPECT_EQ(a->GetCurrentValue(), 1.0);
}

TEST(DrawnShapeFrame, SizeRuleDesignModeAndDetach)
{
    Screen s;
    CTestAnimShape* a = s.Add(QZPRect(10, 10, 31, 31));  // 21 x 21
    s.Paint();
    EXPECT_EQ(a->m_nTimerID, -1) << "too small";
    a->PositionShape(QZPRect(10, 10, 32, 32));
    s.Paint();
    EXPECT_GT(a->m_nTimerID, 0) << "22 x 22 animates (no property counts as on)";
    a->PositionShape(QZPRect(10, 10, 31, 31));
    s.Paint();
    EXPECT_EQ(a->m_nTimerID, -1);
    a->PositionShape(QZPRect(10, 10, 60, 60));
    s.Paint();
    // A second paint with the timer running must not add another.
    s.Paint();
    EXPECT_EQ(s.canvas.GetTimerCount(), 1);

    s.model.SetDesignMode(TRUE);
    // Empties the pending area after the mode change, so what is found below comes from the paint
    // that stops the timer.
    s.canvas.TakeInvalidRect();
    s.Paint();
    EXPECT_EQ(a->m_nTimerID, -1);
    EXPECT_EQ(s.canvas.GetTimerCount(), 0);
    EXPECT_FALSE(s.canvas.GetInvalidRect().IsRectEmpty()) << "a redraw after stopping";
    a->SetCurrentValue(1.0);
    EXPECT_EQ(s.canvas.GetTimerCount(), 0) << "no timer in design mode";
    s.model.SetDesignMode(FALSE);
    s.Paint();
    EXPECT_GT(a->m_nTimerID, 0);

    a->SetParentWnd(nullptr);
    EXPECT_EQ(a->m_nTimerID, -1);
    EXPECT_EQ(s.canvas.GetTimerCount(), 0);
    // Detaching again, with neither canvas nor timer left, must change nothing.
    a->SetParentWnd(nullptr);
    EXPECT_EQ(a->m_nTimerID, -1);
}
