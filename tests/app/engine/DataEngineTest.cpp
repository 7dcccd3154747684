// Values in both forms, the scan tick, generated values, the data plug-in, the refresh pass
// with its system variables and history samples, and the reads by name.
#include "EngineSupport.h"

#include "platform/base/Clock.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace engine_test;

namespace {

class Engine : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = NewProgramFolder("engine");
        app.SetScreenHost(&host);
        // The size must be known before PrepareVariableLists runs, which copies it into the screen
        // variables. The width is checked there as 1920.
        app.m_dScreenWidth = 1920;
        app.m_dScreenHeight = 1080;
    }
    std::string dir;
    RecordingHost host;
    CQuillmarkApp app;
};

} // namespace

TEST_F(Engine, AppStepRunsUpToTheLoopAndStartsAgain)
{
    struct Case {
        int loop;
        std::vector<double> steps;
    };
    // With loop 3 the step goes 2, 3 and then back to 1, so the loop value itself is still
    // reached. Loops of 0 and 1 hold the step at 1.
    for (const Case& c : {Case{3, {2, 3, 1, 2, 3, 1}}, Case{0, {1, 1, 1}}, Case{1, {1, 1}}}) {
        app.app_step = 1.0;
        app.m_pWorkSpace->m_nLoop = c.loop;
        app.m_pWorkSpace->m_Conditions.clear();
        for (double expected : c.steps) {
            app.ScanTimerTick();
            EXPECT_EQ(app.app_step, expected) << "loop " << c.loop;
        }
    }
}

TEST_F(Engine, SimulationStepsBothFormsByTypeCode)
{
    CParamObj* f = AddVar(app, "Flow", 1001, QZ_VALUE(10.0f));
    f->m_bCycle = 1;
    f->m_nEachCycle = 1;
    // Preparation puts m_dInit into the double, so the sequence starts at 10. The ticks give 11
    // and 12; the next sum, 13, is above the maximum and returns to 10, then 11 follows.
    f->m_dInit = 10;
    f->m_dMax = 12;
    CParamObj* t = AddVar(app, "Label", 1002, QZ_VALUE("x"));
    t->m_bCycle = 1;
    t->m_nEachCycle = 2;
    // A text variable counts in its double and shows the result with two decimals: 1.5 + 2 becomes
    // "3.50".
    t->m_dInit = 1.5;
    CParamObj* i = AddVar(app, "Count", 1003, QZ_VALUE(0));
    i->m_bCycle = 1;
    i->m_nEachCycle = 1;
    // 1.7 + 1 = 2.7 stays in the double, while the typed integer is cut to 2. Counting continues
    // from the double, so the fraction is not lost between ticks.
    i->m_dInit = 1.7;
    CParamObj* b = AddVar(app, "Flag", 1004, QZ_VALUE(false));
    b->m_bCycle = 1;
    b->m_nEachCycle = 1;
    b->m_dMax = 2;
    CParamObj* step = AddVar(app, "$step", 30019, QZ_VALUE(0), PARAM_TYPE_SYSTEM);
    step->m_bCycle = 1;
    // The step size of 5 has no effect on this variable. After four ticks the step has gone from 1
    // to 5, and both forms show that.
    step->m_nEachCycle = 5;
    // A loop of 100 is far above the four ticks made here, so the step does not wrap during the
    // test.
    app.m_pWorkSpace->m_nLoop = 100;
    app.PrepareVariableLists();
    ASSERT_EQ(app.m_simulatedParams.size(), 4u) << "id 30019 is never simulated";

    std::vector<double> flow;
    for (int k = 0; k < 4; ++k) {
        app.ScanTimerTick();
        flow.push_back(f->dCurValue);
        // These checks hold for the first tick only; later ticks move the values on.
        if (k == 0) {
            EXPECT_EQ(t->m_value.m_strValue, "3.50");
            EXPECT_EQ(i->m_value.m_nValue, 2);
            EXPECT_DOUBLE_EQ(i->dCurValue, 2.7) << "the double keeps the fraction";
            EXPECT_TRUE(b->m_value.m_bValue);
        }
    }
    EXPECT_EQ(flow, (std::vector<double>{11, 12, 10, 11})) << "equal to the maximum stays, above resets";
    EXPECT_EQ(f->dPrevValue, 10);
    EXPECT_FLOAT_EQ(f->m_value.m_fValue, 11.0f);
    EXPECT_EQ(step->dCurValue, 5.0) << "it follows app_step";
    EXPECT_EQ(step->m_value.m_nValue, 5);
}

TEST_F(Engine, PreparationLowerCasesNamesAndSetsScreenSize)
{
    CParamObj* w = AddVar(app, "$s_w", 1, QZ_VALUE(0), PARAM_TYPE_SYSTEM);
    CParamObj* h = AddVar(app, "$S_H", 2, QZ_VALUE(0), PARAM_TYPE_SYSTEM);
    CParamObj* v = AddVar(app, "  Boiler1 ", 3, QZ_VALUE(1.0));
    // The start value replaces what the double held: the typed value is 1.0, but after preparation
    // dCurValue is 42.
    v->m_dInit = 42;
    CParamObj* opc = AddVar(app, "o", 4, QZ_VALUE(1.0));
    opc->m_bOpc = 1;
    CParamObj* bit = AddVar(app, "bit", 5, QZ_VALUE(1.0));
    // TCP puts the variable into two lists, the device variables and the bit variables, so both
    // sizes below come from this one variable.
    bit->TCP = 1;
    app.PrepareVariableLists();
    EXPECT_EQ(w->m_value.m_nValue, 1920);
    EXPECT_EQ(h->m_value.m_nValue, 0) << "the name must be exactly $s_h";
    EXPECT_EQ(v->strName, "boiler1");
    EXPECT_EQ(v->dCurValue, 42);
    EXPECT_EQ(app.FindParam(" BOILER1 "), v) << "found under its trimmed name";
    EXPECT_EQ(app.m_opcParams.size(), 1u);
    EXPECT_EQ(app.m_deviceParams.size(), 1u);
    EXPECT_EQ(app.m_bitParams.size(), 1u);
}

TEST_F(Engine, GeneratedValuesWithoutAndWithThePlugin)
{
    CParamObj* plain = AddVar(app, "plain", 1234, QZ_VALUE(7));
    plain->dCurValue = 7;
    app.PrepareVariableLists();
    // Preparation also tries to load the plug-in. The new program folder has none, and that is a
    // normal state without a message.
    EXPECT_FALSE(app.IsDataPluginLoaded()) << "a missing plug-in is silent";
    EXPECT_TRUE(host.messages.empty());
    app.GenerateTagData(plain->strName, plain->m_nUniqueID, plain->m_value, plain);
    EXPECT_EQ(plain->dCurValue, 0.0);
    EXPECT_EQ(plain->m_value.m_nValue, 7) << "without the plug-in the typed value stays";

    // The library must be in the program folder under the expected name before LoadDataPlugin is
    // called. Until then each generated double is 0.
    std::filesystem::copy_file(QM_TEST_PLUGIN, dir + "/" + kDataPluginName);
    ASSERT_TRUE(app.LoadDataPlugin());
    CParamObj* high = AddVar(app, "high", 2000, QZ_VALUE(false));
    CParamObj* low = AddVar(app, "low", 2001, QZ_VALUE(true));
    CParamObj* text = AddVar(app, "text", 2042, QZ_VALUE("x"));
    // Variables added after the preparation can be used because GenerateTagData gets the object
    // itself. The result depends on the id and the type: 1234 gives the number 34, 2042 the text
    // "Text42".
    for (CParamObj* p : {plain, high, low, text})
        app.GenerateTagData(p->strName, p->m_nUniqueID, p->m_value, p);
    EXPECT_EQ(plain->dCurValue, 34.0) << "both ids point at the unique id";
    EXPECT_EQ(plain->m_value.m_nValue, 34);
    EXPECT_TRUE(high->m_value.m_bValue);
    EXPECT_EQ(high->dCurValue, 1.0);
    EXPECT_FALSE(low->m_value.m_bValue);
    EXPECT_EQ(low->dCurValue, 0.0);
    EXPECT_EQ(text->m_value.m_strValue, "Text42");
    CParamObj* bound = AddVar(app, "bound", 2002, QZ_VALUE(1));
    bound->RTU = 1;
    // The 5 would change if the generator ran. The RTU flag alone is enough to keep it out.
    bound->dCurValue = 5;
    app.GenerateTagData(bound->strName, bound->m_nUniqueID, bound->m_value, bound);
    EXPECT_EQ(bound->dCurValue, 5.0) << "device-bound variables are left alone";
    app.UnloadDataPlugin();
}

TEST_F(Engine, ReadsByName)
{
    AddVar(app, "b", 1, QZ_VALUE(true));
    CParamObj* n = AddVar(app, "n", 2, QZ_VALUE(12));
    AddVar(app, "s", 3, QZ_VALUE("Hello"));
    AddVar(app, "12", 4, QZ_VALUE("twelve"));
    // Preset to a value no variable has, so a failed read can be seen to leave the output
    // untouched.
    double v = -1;
    EXPECT_FALSE(app.GetVariableValue("b", &v));
    EXPECT_EQ(v, -1);
    EXPECT_TRUE(app.GetVariableValue("  N ", &v));
    EXPECT_EQ(v, 12);
    // The variable changes from integer to double, and the read follows the typed value of that
    // moment, not the type it was created with.
    n->m_value.SetDouble(2.5);
    EXPECT_TRUE(app.GetVariableValue("n", &v));
    EXPECT_EQ(v, 2.5);
    EXPECT_FALSE(app.GetVariableValue("missing", &v));
    CString text;
    EXPECT_TRUE(app.GetTextVariableValue(" S ", text));
    EXPECT_EQ(text, "Hello");
    // A variable with the name "12" does exist and holds text, yet the read refuses it. The form
    // of the name is judged before any lookup could help.
    EXPECT_FALSE(app.GetTextVariableValue("12", text)) << "an integer literal is no name";
    EXPECT_FALSE(app.GetTextVariableValue("s+1", text));
    EXPECT_FALSE(app.GetTextVariableValue("n", text));
    EXPECT_TRUE(IsBareVariableName(""));
    EXPECT_FALSE(IsBareVariableName("a b"));
    EXPECT_FALSE(IsBareVariableName("a.b"));
}

TEST_F(Engine, UpdateTagValuesRefreshesTheDoublesOfBoundVariables)
{
    CParamObj* a = AddVar(app, "a", 1, QZ_VALUE(true));
    // Only the leading number of a text counts, so "7.5 kg" gives 7.5.
    CParamObj* t = AddVar(app, "t", 2, QZ_VALUE("7.5 kg"));
    CParamObj* off = AddVar(app, "off", 3, QZ_VALUE(3));
    // ExpTag 0 takes the variable out of the update. Its typed 3 and its double 9 are left
    // different on purpose: a refresh would turn the 9 into 3.
    off->ExpTag = 0;
    off->dCurValue = 9;
    app.UpdateTagValues();
    EXPECT_EQ(a->dCurValue, 1.0);
    EXPECT_EQ(t->dCurValue, 7.5);
    EXPECT_EQ(off->dCurValue, 9.0);
}

TEST_F(Engine, RefreshPassFillsSystemVariablesFromTheClock)
{
    // 5 March 2024 08:07:09 local time: a Tuesday; 7 March is a Thursday
    std::tm tm = {};
    // tm counts years from 1900 and months from 0, so 124, 2 and 7 mean 7 March 2024. With
    // tm_isdst at -1, mktime works out by itself whether daylight saving time applies.
    tm.tm_year = 124;
    tm.tm_mon = 2;
    tm.tm_mday = 7;
    tm.tm_hour = 20;
    tm.tm_min = 7;
    tm.tm_sec = 9;
    tm.tm_isdst = -1;
    ManualClock clock(std::chrono::system_clock::from_time_t(std::mktime(&tm)));
    // Declared after the clock it uses, so it is destroyed first and the clock is still there
    // while it is being taken out of use. With a fixed clock the expected texts do not depend on
    // when the test runs.
    ScopedClock use(clock);
    struct Case {
        int id;
        const char* text;
        double value;
    };
    const Case cases[] = {
        {30011, nullptr, 2024},          {30012, nullptr, 3},   {30013, nullptr, 7},
        {30014, nullptr, 8 + 7 / 60.0},  {30015, nullptr, 7},   {30016, nullptr, 9},
        {30031, nullptr, 20},            {30023, "3-7-2024", 0}, {30024, "20:7:9", 0},
        {30025, "Thursday", 0},          {30026, "3:7:2024 20:7:9", 0},
        {30027, "2024-3-7", 0},          {30028, "", 0},
    };
    std::vector<CParamObj*> vars;
    for (const Case& c : cases)
        vars.push_back(AddVar(app, ("sys" + std::to_string(c.id)).c_str(), c.id,
                              c.text ? QZ_VALUE("") : QZ_VALUE(0), PARAM_TYPE_SYSTEM));
    CParamObj* rnd = AddVar(app, "rnd", 30022, QZ_VALUE(0.0), PARAM_TYPE_SYSTEM);
    CParamObj* other = AddVar(app, "other", 30099, QZ_VALUE(0), PARAM_TYPE_SYSTEM);
    // Id 30099 is a system variable that the pass does not fill, so the 3 must survive.
    other->dCurValue = 3;
    app.RefreshPass();
    for (size_t i = 0; i < std::size(cases); ++i) {
        if (cases[i].text)
            EXPECT_EQ(vars[i]->m_value.m_strValue, cases[i].text) << cases[i].id;
        // The comparison has a tolerance because 7/60 has no exact binary form.
        EXPECT_NEAR(vars[i]->dCurValue, cases[i].value, 1e-9) << cases[i].id;
    }
    EXPECT_GE(rnd->dCurValue, 0.0);
    EXPECT_LT(rnd->dCurValue, 1.0);
    EXPECT_EQ(other->dCurValue, 3.0);
}

TEST_F(Engine, EveryVariableThatSavesDataIsSampledOncePerElevenPasses)
{
    app.m_pWorkSpace->m_bSaveData = 1;
    std::vector<CParamObj*> vars;
    for (int k = 0; k < 5; ++k) {
        CParamObj* p = AddVar(app, ("v" + std::to_string(k)).c_str(), 1000 + k, QZ_VALUE(1.0));
        p->m_bSaveData = 1;
        vars.push_back(p);
    }
    // Has no m_bSaveData of its own, so it adds nothing to the count: 5 variables * 3 samples =
    // 15, not 18.
    AddVar(app, "nosave", 1100, QZ_VALUE(1.0));
    app.PrepareVariableLists();
    for (int pass = 0; pass < 33; ++pass)
        app.RefreshPass();
    // Three samples of each variable in 33 passes, waiting for the database
    EXPECT_EQ(app.GetPendingRowCount(), 15u);
    app.SetPlaybackMode();
    // 22 passes would have added two samples of each variable, ten rows in all, so an unchanged
    // count is a real result and not a matter of too few passes.
    for (int pass = 0; pass < 22; ++pass)
        app.RefreshPass();
    EXPECT_EQ(app.GetPendingRowCount(), 15u) << "no samples during playback";
}

TEST_F(Engine, ObserversAreToldAfterEveryPass)
{
    struct Obs : CQZObserver {
        int UpdateObserver(CObject* sender, LONG code, CObject*) override
        {
            codes.push_back(code);
            return 1;
        }
        std::vector<long> codes;
    } a, b;
    app.AttachObserver(&a);
    // Attaching the same observer again does not add it twice, and a null pointer is ignored,
    // hence the count of 2. A double entry would also show as an extra 3011 in its codes.
    app.AttachObserver(&a);
    app.AttachObserver(&b);
    app.AttachObserver(nullptr);
    EXPECT_EQ(app.GetObserverCount(), 2u);
    app.RefreshPass();
    app.DetachObserver(&b);
    // Detaching an observer that is no longer attached does nothing; the first observer still gets
    // its second notice.
    app.DetachObserver(&b);
    app.RefreshPass();
    EXPECT_EQ(a.codes, (std::vector<long>{3011, 3011}));
    EXPECT_EQ(b.codes, (std::vector<long>{3011}));
}

TEST_F(Engine, APluginWithoutItsGeneratorIsReportedAndGivesNoValues)
{
    // A library that loads but lacks the function, stored under the name the application looks
    // for. Unlike a missing file, this case is reported once during preparation.
    std::filesystem::copy_file(QM_TEST_PLUGIN_NOGEN, dir + "/" + kDataPluginName);
    CParamObj* p = AddVar(app, "p", 1042, QZ_VALUE(3));
    app.PrepareVariableLists();
    ASSERT_EQ(host.messages.size(), 1u);
    // Only the first 39 characters are fixed; the text after the second "Error: " is left open.
    EXPECT_EQ(host.messages[0].Left(39), "Get API HMIGenData - Error !!-- Error: ");
    p->dCurValue = 3;
    app.GenerateTagData(p->strName, p->m_nUniqueID, p->m_value, p);
    // The outcome is the same as with no plug-in at all: the double is set to 0 and the typed
    // value stays at 3.
    EXPECT_EQ(p->dCurValue, 0.0);
    EXPECT_EQ(p->m_value.m_nValue, 3);
    app.UnloadDataPlugin();
}
