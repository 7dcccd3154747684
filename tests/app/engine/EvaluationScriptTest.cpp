// The evaluation service with its parser pool, assignment scripts and the condition pass.
#include "EngineSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>

using namespace engine_test;

namespace {

// Each test gets a fresh application whose host only records, a 1920 by 1080 screen and seven
// variables covering double, integer, text and boolean values. The raw pointers let a test look at
// a variable directly, past the parsers, to see what a script really stored.
class Eval : public ::testing::Test {
protected:
    void SetUp() override
    {
        NewProgramFolder("eval");
        app.SetScreenHost(&host);
        app.m_dScreenWidth = 1920;
        app.m_dScreenHeight = 1080;
        temp = AddVar(app, "Temp1", 1001, QZ_VALUE(3.5));
        level = AddVar(app, "Level", 1002, QZ_VALUE(4));
        count = AddVar(app, "COUNT", 1003, QZ_VALUE(9));
        label = AddVar(app, "Label", 1004, QZ_VALUE("old"));
        flag = AddVar(app, "Flag", 1005, QZ_VALUE(false));
        a = AddVar(app, "a", 1006, QZ_VALUE(2.0));
        b = AddVar(app, "b", 1007, QZ_VALUE(5.0));
        // The variables are added above, before this point, because the bind pass makes names
        // known to the parsers from the lists prepared just before it.
        for (HMICalcParser& p : app.m_parsers)
            app.InitParser(p);
        app.PrepareVariableLists();
        app.BindVariablesInAllParsers();
    }
    RecordingHost host;
    CQuillmarkApp app;
    CParamObj *temp, *level, *count, *label, *flag, *a, *b;
};

} // namespace

TEST_F(Eval, CaseOfNamesAndTheBuiltIns)
{
    struct Case {
        const char* text;
        // Picks the entry point: EvaluateExpression ignores the case of the text, Evaluate takes
        // it exactly as spelled.
        bool lowerCased;  // through EvaluateExpression
        BOOL ok;
        double value;
    };
    // Variables are bound in lower case, so "Temp1*2" gives 3.5*2 = 7 through EvaluateExpression,
    // while Evaluate finds no such name, reads it as 0 and still succeeds. The screen names work
    // the other way round: xS_W/2 is 1920/2 = 960 only when the spelling is kept. Blank or
    // incomplete text is a failure, not a zero that succeeded.
    const Case cases[] = {
        {"  TEMP1 ", true, TRUE, 3.5},  {"Temp1*2", true, TRUE, 7.0},  {"Temp1*2", false, TRUE, 0.0},
        {"xS_W/2", false, TRUE, 960},   {"xS_W/2", true, TRUE, 0.0},   {"yS_H", false, TRUE, 1080},
        {"pi", true, TRUE, 3.14159265359}, {"", true, FALSE, 0.0},     {"   ", true, FALSE, 0.0},
        {"1+", true, FALSE, 0.0},       {"42", false, TRUE, 42},       {"app_step+1", true, TRUE, 2},
        {"max(a,b)", true, TRUE, 5},
    };
    for (const Case& c : cases) {
        double out = -99;
        const BOOL ok = c.lowerCased ? app.EvaluateExpression(c.text, &out) : app.Evaluate(c.text, &out);
        EXPECT_EQ(ok, c.ok) << c.text;
        // The two differ on failure: EvaluateExpression sets the result to 0, Evaluate leaves the
        // caller's variable as it was.
        EXPECT_DOUBLE_EQ(out, c.ok || c.lowerCased ? c.value : -99) << c.text;
    }
    double out = -1;
    // The literal is split because a hex escape takes in every hex digit that follows; written in
    // one piece, the letter a would become part of the number.
    EXPECT_FALSE(app.Evaluate("\xB0" "a", &out)) << "double-byte text is refused";
    EXPECT_EQ(out, -1);
    for (HMICalcParser& p : app.m_parsers)
        EXPECT_TRUE(p.IsIdle()) << "every parser is back after an error";
}

// Parsers set up and variables bound, for an application object of the test's own
void BindAlone(CQuillmarkApp& a)
{
    // Same order as in the fixture: parsers set up, lists prepared, then names bound. The caller
    // must have added its variables before this.
    for (HMICalcParser& p : a.m_parsers)
        a.InitParser(p);
    a.PrepareVariableLists();
    a.BindVariablesInAllParsers();
}

TEST_F(Eval, ABadNameIsReportedAndTheRestAreStillBound)
{
    CQuillmarkApp other;
    other.SetScreenHost(&host);
    AddVar(other, "one", 2001, QZ_VALUE(1.0));
    // Two names that differ only in case: the second cannot be bound
    CParamObj* twin = new CParamObj;
    // Names are bound in lower case, so "ONE" meets the "one" that is already there. The unique
    // ids differ, which leaves the name as the only clash.
    twin->strName = "ONE";
    twin->m_nUniqueID = 2002;
    twin->m_value = QZ_VALUE(7.0);
    other.m_pWorkSpace->m_objects.push_back(twin);
    AddVar(other, "after", 2003, QZ_VALUE(3.0));
    BindAlone(other);
    // The clash is listed once, not once for each parser, and under the lower-case name.
    ASSERT_EQ(other.GetBindFailures().size(), 1u);
    EXPECT_EQ(other.GetBindFailures()[0], "one");
    double out = 0;
    // 3*2 = 6 can only come out if binding went on past the clash; an unknown name would read as
    // 0.
    EXPECT_TRUE(other.EvaluateExpression("after*2", &out));
    EXPECT_EQ(out, 6.0) << "names after the bad one are bound";
}

TEST_F(Eval, TheProjectsStepCounterVariableIsTheBuiltInOneAndBindsSilently)
{
    CQuillmarkApp other;
    other.SetScreenHost(&host);
    AddVar(other, "app_step", 30019, QZ_VALUE(0), PARAM_TYPE_SYSTEM);
    // Only the bind pass is captured, so the check below concerns what binding itself prints.
    testing::internal::CaptureStderr();
    BindAlone(other);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(other.GetBindFailures().empty());
    EXPECT_EQ(err.find("app_step"), std::string::npos) << err;
    // The member is changed after binding and the expression still gives 7*2 = 14, so the parsers
    // read the live counter and not a copy taken when they were bound.
    other.app_step = 7.0;
    double out = 0;
    EXPECT_TRUE(other.EvaluateExpression("app_step*2", &out));
    EXPECT_EQ(out, 14.0) << "the name reads the step counter";

    // Any other variable of that name is a clash worth telling
    CQuillmarkApp third;
    third.SetScreenHost(&host);
    // Unlike the variable accepted above, this one has an ordinary id and the global type. Its
    // mixed-case name still collides with the built-in one once it is lower-cased.
    AddVar(third, "App_Step", 2001, QZ_VALUE(1.0), PARAM_TYPE_GLOBAL);
    BindAlone(third);
    ASSERT_EQ(third.GetBindFailures().size(), 1u);
    EXPECT_EQ(third.GetBindFailures()[0], "app_step");
}

TEST_F(Eval, AllTenBusyMakesOneExtraParserThenReusesIt)
{
    // Claiming each parser by hand leaves the pool with none to give, so the next evaluation has
    // to find one elsewhere.
    for (HMICalcParser& p : app.m_parsers)
        ASSERT_TRUE(p.TryClaim());
    double out = 0;
    EXPECT_TRUE(app.EvaluateExpression("temp1+1", &out));
    // 3.5+1 = 4.5. A parser made on demand without the bind pass would read temp1 as 0 and give 1.
    EXPECT_EQ(out, 4.5) << "the extra parser knows the variables";
    EXPECT_EQ(app.GetExtraParserCount(), 1u);
    EXPECT_TRUE(app.EvaluateExpression("temp1+2", &out));
    // The count stays at 1 because the extra parser was handed back after the first evaluation and
    // is found again.
    EXPECT_EQ(app.GetExtraParserCount(), 1u);
    for (HMICalcParser& p : app.m_parsers)
        p.Release();
}

TEST_F(Eval, AssignmentStatements)
{
    // Statements are separated by # and the first comma ends the target's name. Names match in any
    // case, and blanks around the whole script do no harm.
    app.RunAssignmentScript(" level,LEVEL+1#Count,0 ");
    EXPECT_EQ(level->m_value.m_nValue, 5);
    EXPECT_EQ(level->dCurValue, 5.0);
    // An assignment moves the old number into dPrevValue before storing the new one: 4 becomes the
    // previous value, 5 the current one.
    EXPECT_EQ(level->dPrevValue, 4.0);
    EXPECT_EQ(count->m_value.m_nValue, 0);

    struct TextCase {
        const char* script;
        const char* stored;
    };
    // Quoted text keeps its capitals and inner blanks, unquoted text is trimmed and lower-cased,
    // and a lone quote stores an empty text. The numeric side of a text variable stays 0 whatever
    // the text says.
    for (const TextCase& c : {TextCase{"label,\"Hello World\"", "Hello World"}, TextCase{"label,  abc  ", "abc"},
                              TextCase{"label,\"", ""}, TextCase{"label, ABC", "abc"}}) {
        app.RunAssignmentScript(c.script);
        EXPECT_EQ(label->m_value.m_strValue, c.stored) << c.script;
        EXPECT_EQ(label->dCurValue, 0.0);
    }

    // A boolean is not set by "anything but zero": -1 stores false, while 0.5 stores true.
    app.RunAssignmentScript("flag,-1");
    EXPECT_FALSE(flag->m_value.m_bValue);
    app.RunAssignmentScript("flag,0.5");
    EXPECT_TRUE(flag->m_value.m_bValue);
    // A boolean's number is normalised to 1, not kept at 0.5.
    EXPECT_EQ(flag->dCurValue, 1.0);
    app.RunAssignmentScript("count,2.9");
    // An integer is cut, not rounded: 2.9 is stored as 2, while the double beside it keeps the
    // full 2.9. The two may therefore differ by the fraction.
    EXPECT_EQ(count->m_value.m_nValue, 2);
    EXPECT_DOUBLE_EQ(count->dCurValue, 2.9);

    // Commas inside an expression belong to it
    app.RunAssignmentScript("temp1,max(a,b)*2");
    // Only the first comma separates, so the value is max(2,5)*2 = 10.
    EXPECT_EQ(temp->m_value.m_dValue, 10.0);
    app.RunAssignmentScript("temp1,xS_W/2");
    EXPECT_EQ(temp->m_value.m_dValue, 960.0) << "built-in names keep their spelling";

    // A broken statement changes nothing; the next still runs; unknown targets and blanks
    app.RunAssignmentScript("count,1+#level,7#nosuch,1#count ,3#level");
    // Count still holds the 2 from above. "1+" fails to evaluate, and "count ,3" does not reach
    // the variable because of the blank before its comma.
    EXPECT_EQ(count->m_value.m_nValue, 2);
    // The 7 comes from the second statement, which runs although the one before it failed. The
    // last statement, a bare "level" without a comma, does not reset it.
    EXPECT_EQ(level->m_value.m_nValue, 7);
    app.RunAssignmentScript("   ");
    EXPECT_EQ(level->m_value.m_nValue, 7);

    CHMINameValueArray st;
    // The # at the end closes the second statement and does not start an empty third one.
    CQuillmarkApp::ParseAssignmentScript("x,max(1,2)#y#", st);
    ASSERT_EQ(st.size(), 2u);
    EXPECT_EQ(st[0].m_strValue, "max(1,2)");
    EXPECT_EQ(st[1].m_strValue, "") << "no comma, no value";
}

TEST_F(Eval, ConditionsFireOnEveryPassWhileTheyHold)
{
    auto* c0 = new CConditionObj;
    // Type 0 fires when the expression gives exactly 1, as a true comparison does. Type 1, used
    // for c2 below, fires here on a false flag.
    c0->ConditionType = 0;
    c0->ConditionExpressionValue = "Temp1 > 3";
    c0->ConditionDescription = "Count,Count+1";
    // The blanks are there to show that the script is trimmed before it is left pending.
    c0->KeyScript = "  ShowPage()  ";
    auto* c1 = new CConditionObj;
    c1->ConditionType = 0;
    c1->ConditionExpressionValue = "a";  // gives 2: not 1
    c1->ConditionDescription = "level,100";
    auto* c2 = new CConditionObj;
    c2->ConditionType = 1;
    c2->ConditionExpressionValue = "flag";
    c2->ConditionDescription = "b,b+1";
    auto* c3 = new CConditionObj;
    c3->ConditionExpressionValue = "label";  // a text variable never fires
    c3->ConditionDescription = "level,200";
    for (auto* c : {c0, c1, c2, c3})
        app.m_pWorkSpace->AddCondition(c);
    // Lists and bindings are made anew because the conditions were added after SetUp had run.
    app.PrepareVariableLists();
    app.BindVariablesInAllParsers();
    count->m_value.SetInt(0);
    // Both halves are reset by hand. Expressions read dCurValue, so with only the typed value
    // cleared Count+1 would go on from 9.
    count->dCurValue = 0;
    EXPECT_TRUE(app.RunEventScripts());
    EXPECT_TRUE(app.RunEventScripts());
    // One step for each pass: a condition that holds fires again and does not wait for a change
    // from false to true.
    EXPECT_EQ(count->m_value.m_nValue, 2);
    // Two firings leave one copy of the script, not two joined together.
    EXPECT_EQ(app.m_strPendingGlobalScript, "ShowPage()");
    // Neither the 100 of c1 nor the 200 of c3 was written.
    EXPECT_EQ(level->m_value.m_nValue, 4);
    // 5 plus one for each of the two passes.
    EXPECT_EQ(b->m_value.m_dValue, 7.0);
    EXPECT_EQ(app.m_bEventScriptsRunning, 0);
}

TEST_F(Eval, ScanTickRunsTheTimerScriptAndConditions)
{
    app.m_pWorkSpace->strExpTimer1 = "count,count+1";
    count->m_value.SetInt(0);
    count->dCurValue = 0;
    // The tick is called directly, without the timer thread, so the number of runs is exact.
    app.ScanTimerTick();
    app.ScanTimerTick();
    EXPECT_EQ(count->m_value.m_nValue, 2);
}

TEST_F(Eval, ARepeatedTextReadsTheVariablesAnewAndAFailureStaysAFailure)
{
    double out = 0;
    for (double t : {1.0, 2.0, 3.0}) {
        // Only the number that expressions read is changed, while the text stays the same. The
        // results must be 12, 22 and 32; a parser that kept its last result for a known text would
        // answer 12 each time.
        temp->dCurValue = t;
        ASSERT_TRUE(app.EvaluateExpression("temp1*10+a", &out));
        EXPECT_EQ(out, t * 10 + 2);
    }
    // Asking again must not turn a text that failed before into a success, or write to the result.
    for (int i = 0; i < 3; ++i) {
        out = -5;
        EXPECT_FALSE(app.Evaluate("(a", &out)) << i;
        EXPECT_EQ(out, -5);
    }
    EXPECT_TRUE(app.EvaluateExpression("temp1*10+a", &out));
    // temp1 still holds 3 from the last round, so 3*10+2 = 32. The failures in between did not
    // spoil the earlier text.
    EXPECT_EQ(out, 32.0);
    for (HMICalcParser& p : app.m_parsers)
        EXPECT_TRUE(p.IsIdle());
}

TEST_F(Eval, ThreadsShareThePoolWithoutSharingAParser)
{
    // Texts and expected values are paired by index, with a = 2, b = 5 and temp1 = 3.5; the fifth,
    // for example, is 7 * -3 = -21. A new text needs its value at the same place.
    const char* texts[] = {"a+b", "b*2", "max(a,b)-a", "temp1+0", "(a+b)*(a-b)", "a/b", "sin(0)+a", "b-a",
                           "a*a", "b*b", "a+b+1", "a+b+2", "a+b+3"};
    const double expected[] = {7, 10, 3, 3.5, -21, 0.4, 2, 3, 4, 25, 8, 9, 10};
    // Threads only count their mistakes, and the one check is made after they have been joined.
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 6; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < 3000; ++i) {
                // 7 and 13 share no factor, so each thread walks through all 13 texts. At the same
                // i the six threads use six different texts, so a parser shared by two of them
                // would show up as a wrong value.
                const int k = (i * 7 + t) % int(std::size(texts));
                double out = 0;
                if (!app.EvaluateExpression(texts[k], &out) || std::abs(out - expected[k]) > 1e-12)
                    ++wrong;
            }
        });
    for (auto& th : threads)
        th.join();
    EXPECT_EQ(wrong, 0);
    for (HMICalcParser& p : app.m_parsers)
        EXPECT_TRUE(p.IsIdle());
}
