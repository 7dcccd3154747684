#pragma once
// What the host script tables share: shapes placed on a screen model under their key, and the
// fixture of a table of cases each run in JScript (false) and VBScript (true), with a third
// variable z beside the fixture's x and y.
#include "../screens/scripts/ScreenScriptFixture.h"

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
    // three variables checked: the view, or null when it did not open or the script failed
    CQuillmarkView* RunCase(void (*build)(CExtDataModel&))
    {
        const Case& c = std::get<0>(this->GetParam());
        CExtDataModel m;
        build(m);
        CQuillmarkView* v = Open(m);
        EXPECT_NE(v, nullptr);
        if (!v || !Run(v, c.js, c.vb))
            return nullptr;
        EXPECT_DOUBLE_EQ(Value(x), c.x);
        EXPECT_DOUBLE_EQ(Value(y), c.y);
        EXPECT_DOUBLE_EQ(Value(z), c.z);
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
