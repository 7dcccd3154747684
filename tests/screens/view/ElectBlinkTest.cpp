// The electrical symbols in the real view: the blink expression's value becomes their state, the
// blink timers write their colour, and a changed value label flashes for three blink periods
// and then stops. The tests tick the view's blink timer themselves.
#include "ViewTestSupport.h"

#include "shapes/gauges/HMIElectShape1.h"

using namespace view_test;

namespace {

class ElectBlink : public ViewFixture {
protected:
    void SetUp() override
    {
        ViewFixture::SetUp();
        breaker = AddVar(app, "Breaker", 0);
        alarm = AddVar(app, "Alarm", 0);
        amps = AddVar(app, "Amps", 5);
        CExtDataModel m;
        m.SetCanvasSize(CSize(300, 200));
        m.SetPagePosition(QZPRect(0, 0, 300, 200));
        auto* sym = AddShape<CHMIElectShape1>(m, "sym", QZPRect(10, 10, 60, 60));
        sym->SetMaxValue(1);
        Bind(sym, "Breaker");
        sym->PutPropBoolValue(PID_BLINK_ENABLED, TRUE);
        sym->PutPropStringValue(PID_BLINK_CONDITION, "Alarm");
        auto* label = AddShape<CHMIElectShape4>(m, "label", QZPRect(80, 10, 200, 40));
        Bind(label, "Amps");
        label->PutPropBoolValue(PID_BLINK_ENABLED, TRUE);
        v = Open(Save(m, "main.yjg"));
        ASSERT_NE(v, nullptr);
        sym = dynamic_cast<CHMIElectShape1*>(v->GetModel()->FindRuntimeShape("sym"));
        lab = dynamic_cast<CHMIElectShape4*>(v->GetModel()->FindRuntimeShape("label"));
        ASSERT_NE(sym, nullptr);
        ASSERT_NE(lab, nullptr);
        this->sym = sym;
    }
    void Notify() { app.NotifyObservers(QM_NOTIFY_DATA_CHANGED, nullptr); }
    bool Listed(CQZDrawShape* s) const
    {
        return std::find(v->m_listBlinkA.begin(), v->m_listBlinkA.end(), s) != v->m_listBlinkA.end();
    }

    CParamObj *breaker = nullptr, *alarm = nullptr, *amps = nullptr;
    CQuillmarkView* v = nullptr;
    CHMIElectShape1* sym = nullptr;
    CHMIElectShape4* lab = nullptr;
};

TEST_F(ElectBlink, SymbolTakesTheBlinkValueAsStateAndTheTimersWriteItsColour)
{
    SetVar(alarm, 2);
    Notify();
    EXPECT_EQ(sym->GetStateValue(), 1.0) << "2 clamped to the range 0..1";
    EXPECT_FALSE(Listed(sym)) << "only exactly 1 blinks";
    SetVar(alarm, 1);
    Notify();
    ASSERT_TRUE(Listed(sym));
    const struct {
        double breaker;
        COLORREF on;
    } rows[] = {{0, 0x00FF00}, {1, 0x0000FF}, {3, 0x0000FF}};
    for (const auto& r : rows) {
        SetVar(breaker, r.breaker);
        Notify();
        v->OnTimer(QM_TIMER_BLINK);
        EXPECT_EQ(sym->m_crSymbolColor, r.on) << r.breaker;
        v->OnTimer(QM_TIMER_BLINK);
        EXPECT_EQ(sym->m_crSymbolColor, 0u) << r.breaker;
    }
    SetVar(alarm, 0);
    Notify();
    EXPECT_EQ(sym->GetStateValue(), 0.0);
}

TEST_F(ElectBlink, AChangedLabelFlashesThreePeriodsThenStops)
{
    SetVar(amps, 6.25);
    Notify();
    EXPECT_EQ(lab->GetCurrentTextValue(), CString("6.25"));
    ASSERT_TRUE(lab->m_bValueChanged);
    ASSERT_TRUE(Listed(lab));
    for (int period = 0; period < 3; ++period) {
        EXPECT_TRUE(lab->m_bValueChanged) << period;
        v->OnTimer(QM_TIMER_BLINK);
        EXPECT_EQ(lab->m_crSymbolColor, 0x0000FFu) << "value 6: red in the on phase";
        v->OnTimer(QM_TIMER_BLINK);
        EXPECT_EQ(lab->m_crSymbolColor, 0u);
    }
    EXPECT_FALSE(lab->m_bValueChanged);
    EXPECT_EQ(lab->m_nFlashCount, 3);
    // The same value at the next passes does not start it again
    Notify();
    v->OnTimer(QM_TIMER_BLINK);
    v->OnTimer(QM_TIMER_BLINK);
    EXPECT_FALSE(lab->m_bValueChanged);

    // A refresh hands the blink list over again: a label that stays in it keeps flashing, one
    // that leaves it stops
    SetVar(amps, 7);
    Notify();
    ASSERT_TRUE(lab->m_bValueChanged);
    Notify();
    EXPECT_TRUE(lab->m_bValueChanged);
    lab->PutPropBoolValue(PID_BLINK_ENABLED, FALSE);
    sym->SetMaxValue(1);
    SetVar(alarm, 1);
    Notify();
    ASSERT_TRUE(Listed(sym));
    EXPECT_FALSE(Listed(lab));
    EXPECT_FALSE(lab->m_bValueChanged);
}

}  // namespace
