#pragma once
// What the host script tables share: shapes placed on a screen model under their key, and the
// fixture of a table of cases each run in JScript (false) and VBScript (true), with a third
// variable z beside the fixture's x and y.
#include "../screens/scripts/ScreenScriptFixture.h"

#include <functional>
#include <tuple>

namespace hosttest {

template <class S>
S* Place(CExtDataModel& m, const QZPRect& rc, const char* caption, const char* key)
{
    auto* s = new S;
    s->Create(rc, caption);
    s->SetKeyId1(key);
    m.InsertShape(s);
    return s;
}

template <class S>
S* Key(CQuillmarkView* v, const char* key)
{
    return dynamic_cast<S*>(v->GetModel()->FindRuntimeShape(key));
}

// A further script of a case, run in the case's language
using Runner = std::function<void(const char* js, const char* vb)>;

// A script in both languages, the values it leaves in x, y and z, and what else it leaves,
// looked at with more scripts run after it
struct RunnerCase {
    const char* name;
    const char* js;
    const char* vb;
    double x, y, z;
    std::function<void(CQuillmarkView*, const Runner&)> check;
};

inline void PrintTo(const RunnerCase& c, std::ostream* os) { *os << c.name; }

template <class Case>
class HostScripts : public ::testing::TestWithParam<std::tuple<Case, bool>>, protected screentest::ScreenScriptFixture {
protected:
    void SetUp() override
    {
        SetUpScreens(std::get<1>(this->GetParam()));
        z = AddVar("z");
    }
    void TearDown() override { TearDownScreens(); }
    bool VB() const { return std::get<1>(this->GetParam()); }
    // A script run on the open view in the case's language; false after a message box
    bool Run(CQuillmarkView* v, const char* js, const char* vb)
    {
        v->RunShapeScript(1009, "k", nullptr, VB() ? vb : js, FALSE);
        EXPECT_TRUE(host.messages.empty()) << (host.messages.empty() ? "" : host.messages.front().GetString());
        return host.messages.empty();
    }
    // The screen built, saved and opened as a run-time view, the case's script run and the
    // three variables checked: the view, or null when it did not open, was not ready (say a
    // shape's window is missing) or the script failed
    CQuillmarkView* RunCase(void (*build)(CExtDataModel&), bool (*ready)(CQuillmarkView*) = nullptr)
    {
        const Case& c = std::get<0>(this->GetParam());
        CExtDataModel m;
        build(m);
        CQuillmarkView* v = Open(m);
        EXPECT_NE(v, nullptr);
        if (v && ready && !ready(v)) {
            ADD_FAILURE() << "the screen's windows are not all there";
            return nullptr;
        }
        if (!v || !Run(v, c.js, c.vb))
            return nullptr;
        EXPECT_DOUBLE_EQ(Value(x), c.x);
        EXPECT_DOUBLE_EQ(Value(y), c.y);
        EXPECT_DOUBLE_EQ(Value(z), c.z);
        return v;
    }
    // RunCase, then the case's check with its further scripts
    CQuillmarkView* RunWithChecks(void (*build)(CExtDataModel&), bool (*ready)(CQuillmarkView*))
    {
        CQuillmarkView* v = RunCase(build, ready);
        const Case& c = std::get<0>(this->GetParam());
        if (v && c.check && !::testing::Test::HasFatalFailure())
            c.check(v, [this, v](const char* js, const char* vb) { ASSERT_TRUE(Run(v, js, vb)); });
        return v;
    }
    CParamObj* z = nullptr;
};

// "<case>_JScript" and "<case>_VBScript"
struct CaseName {
    template <class Info>
    std::string operator()(const Info& info) const
    {
        return std::string(std::get<0>(info.param).name) + (std::get<1>(info.param) ? "_VBScript" : "_JScript");
    }
};

} // namespace hosttest
