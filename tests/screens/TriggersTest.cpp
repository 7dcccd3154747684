// Screen triggers and the display text of a variable reference, over the real application's
// evaluation and assignment lists.
#include "ScreenTestSupport.h"

using namespace screens_test;

namespace {

// The variables live in app's workspace and the triggers in m, and a trigger reaches a variable by
// name only, so SetUp has to add them before anything is evaluated.
class Triggers : public ::testing::Test {
protected:
    void SetUp() override
    {
        level = AddVar(app, "Level", 1001, QZ_VALUE(1.0));
        pump = AddVar(app, "Pump", 1002, QZ_VALUE(0.0));
        count = AddVar(app, "Count", 1003, QZ_VALUE(0.0));
        // A text variable: AddVar leaves its dCurValue at 0, yet a condition on it fires neither
        // type 0 nor type 1.
        AddVar(app, "Message", 1004, QZ_VALUE("1"));
        pi = AddVar(app, "Pi", 1005, QZ_VALUE(3.14159));
        app.m_strPendingGlobalScript = "";
    }
    CQuillmarkApp app;
    CParamObj *level = nullptr, *pump = nullptr, *count = nullptr, *pi = nullptr;
    CExtDataModel m;
};

} // namespace

TEST_F(Triggers, FireWhileTheConditionHoldsByType)
{
    struct Case {
        const char* cond;
        int type;
        double levelValue;
        bool fires;
    };
    // Type 0 fires at exactly 1 (1.0000001 is already too much) and type 1 at exactly 0. A
    // condition that is empty or cannot be evaluated does not count as 0, so type 1 stays quiet
    // too.
    const Case cases[] = {
        {"Level", 0, 1.0, true},        {"Level", 0, 1.0000001, false}, {"Level", 0, 0.0, false},
        {"Level", 1, 0.0, true},        {"Level", 1, 1.0, false},       {"Level", 2, 1.0, false},
        {" LEVEL == 1 ", 0, 1.0, true}, {"Message", 0, 1.0, false},     {"Message", 1, 0.0, false},
        {"nosuch +", 1, 0.0, false},    {"", 1, 0.0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.cond) + " type " + std::to_string(c.type));
        // The trigger of the row before would otherwise still be evaluated and could write the 7
        // itself.
        m.RemoveAllTriggers();
        m.AddTrigger(MakeTrigger(c.cond, c.type, "", "Pump,7"));
        SetVar(level, c.levelValue);
        SetVar(pump, 0);
        m.EvaluateScreenTriggers();
        EXPECT_EQ(pump->dCurValue, c.fires ? 7.0 : 0.0);
        // A busy mark left behind would make the next evaluation skip every trigger.
        EXPECT_EQ(m.m_bTriggersBusy, 0);
    }
}

TEST_F(Triggers, EveryEvaluationFiresAndTheLastScriptStandsTrimmed)
{
    m.AddTrigger(MakeTrigger("Level", 0, "  first();  ", "Count,count+1"));
    m.AddTrigger(MakeTrigger("Level == 1", 0, "\tsecond();\n", ""));
    // Does not hold while Level is 1; if it fired, its script would come last and replace
    // second().
    m.AddTrigger(MakeTrigger("Level", 1, "never();", ""));
    for (int i = 1; i <= 3; ++i) {
        m.EvaluateScreenTriggers();
        // Firing does not wait for a change of the condition: Level stays 1 and Count still rises
        // to 1, 2, 3.
        EXPECT_EQ(count->dCurValue, double(i));
    }
    EXPECT_EQ(app.m_strPendingGlobalScript, "second();");
    // A trigger without a script leaves the pending script as it is.
    app.m_strPendingGlobalScript = "kept";
    m.RemoveTrigger(m.FindTrigger("LEVEL == 1"));
    // Two triggers have the condition "Level". The type 0 one goes, or first() would replace
    // "kept" below.
    m.RemoveTrigger(m.FindTrigger("level"));
    m.AddTrigger(MakeTrigger("Level", 0, "", "Pump,1"));
    m.EvaluateScreenTriggers();
    EXPECT_EQ(app.m_strPendingGlobalScript, "kept");
    EXPECT_EQ(pump->dCurValue, 1.0);
    // A request while an evaluation runs is skipped.
    m.m_bTriggersBusy = 1;
    SetVar(pump, 0);
    m.EvaluateScreenTriggers();
    EXPECT_EQ(pump->dCurValue, 0.0);
    m.m_bTriggersBusy = 0;
    // A trigger not in the list is left alone.
    CConditionObj* stranger = MakeTrigger("x", 0, "", "");
    // The model must not free an object it does not hold; the test still reads it and then deletes
    // it itself.
    m.RemoveTrigger(stranger);
    EXPECT_EQ(stranger->ConditionExpressionValue, "x");
    delete stranger;
    EXPECT_EQ(m.FindTrigger("nothing"), nullptr);
}

TEST_F(Triggers, DisplayTextOfVariableReferences)
{
    struct Case {
        const char* expr;
        const char* text;
    };
    // Numbers are cut to two decimals, so 2 * 3.14159 = 6.28318 shows as 6.28. What has no value
    // shows as 0.00, while a text variable shows its own text.
    const Case cases[] = {
        {"Pi", "3.14"},      {"  PI ", "3.14"}, {"pi * 2", "6.28"}, {"nosuchvar", "0.00"},
        {"", "0.00"},        {"   ", "0.00"},   {"Message", "1"},   {"-pi", "-3.14"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(m.GetTagDisplayText(c.expr), c.text) << "'" << c.expr << "'";
}
