// Shape handles and the shape value entries of app, with real shapes of the diagram library
// on the test view's screen.
#include "Support.h"

#include "korvane/QZRectShape.h"

#include <gtest/gtest.h>

using namespace scripttest;
using R = CHMIScriptEngine;

namespace {

// The parameter selects the language, true for VBScript, both for the project and for the script
// text. Scripts run in the project's view, which reaches shapes a (ID 7) and b (ID 8) by pointer,
// so a test reads results straight from the shapes.
class ShapeEntries : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override
    {
        a.SetShapeID(7);
        b.SetShapeID(8);
        p.view->shapes = {&a, &b};
        p.view->keys["valve"] = &a;
    }
    const char* Pick(const char* js, const char* v) const { return GetParam() ? v : js; }
    Project p{GetParam()};
    CQZRectShape a, b;
};

TEST_P(ShapeEntries, HandlesResolveOnlyToShapesOfTheScreen)
{
    // The lookups of shape ID 99 and of the handles 12345 and 0 each miss and add 0, so n3 ends at
    // 0 without a script error. GetShapeID runs before SetShapeID, hence n2 is 7 while the shape
    // ends with 70.
    ASSERT_EQ(p.view->Run(Pick("var h = FindShapeByID(7); SetCurrentValue(h, 12.5); SetDRTag('n1', GetCurrentValue(h));"
                               " SetDRTag('n2', GetShapeID(h)); SetDRTag('n3', FindShapeByID(99) + GetShapeID(12345) + "
                               "GetShapeID(0)); SetShapeID(h, 70);",
                               "Dim h : h = FindShapeByID(7) : SetCurrentValue h, 12.5 : SetDRTag \"n1\", GetCurrentValue(h)\r\n"
                               "SetDRTag \"n2\", GetShapeID(h) : SetDRTag \"n3\", FindShapeByID(99) + GetShapeID(12345) + "
                               "GetShapeID(0) : SetShapeID h, 70")),
              R::EventRan)
        << p.view->lastError.GetString();
    EXPECT_EQ(a.GetCurrentValue(), 12.5);
    EXPECT_EQ(p.Var("n1")->dCurValue, 12.5);
    EXPECT_EQ(p.Var("n2")->dCurValue, 7.0);
    EXPECT_EQ(p.Var("n3")->dCurValue, 0.0);
    EXPECT_EQ(a.GetShapeID(), 70u);

    // the shape leaves the screen: its old handle names nothing
    const LONG h = p.view->App().ShapeHandle(&a);
    // A zero handle would resolve to nothing anyway and prove nothing below, so the test stops
    // here unless the handle is real.
    ASSERT_NE(h, 0);
    p.view->shapes = {&b};
    EXPECT_EQ(p.view->App().ResolveShape(h), nullptr);
    // The handle passed to Run is what the script sees as shape. Writing through the stale handle
    // is ignored and reading gives 0, neither stopping the script.
    ASSERT_EQ(p.view->Run(Pick("SetCurrentValue(shape, 99); SetDRTag('n1', GetCurrentValue(shape));",
                               "SetCurrentValue shape, 99 : SetDRTag \"n1\", GetCurrentValue(shape)"),
                         1001, h),
              R::EventRan);
    EXPECT_EQ(a.GetCurrentValue(), 12.5);
    // n1 still held 12.5 from the first script, so 0 shows that the second one wrote it.
    EXPECT_EQ(p.Var("n1")->dCurValue, 0.0);
}

TEST_P(ShapeEntries, ValuesByKeyAndIdAndTheRefreshOfSetGVarValue)
{
    // Locked before the script runs, so the checks at the end can tell a hold that was released
    // and restored from one that was never set.
    p.view->locked = TRUE;
    // The key ' VALVE ' reaches the shape stored under "valve", so blanks around it and letter
    // case don't count. The unknown key 'none' changes nothing and lets the script go on to
    // SetGVarValue.
    ASSERT_EQ(p.view->Run(Pick("SetResDValue(' VALVE ', 3); SetResDValueExt(8, 4); SetResDValue('none', 5); "
                               "SetGVarValue('g1', 2);",
                               "SetResDValue \" VALVE \", 3 : SetResDValueExt 8, 4 : SetResDValue \"none\", 5\r\n"
                               "SetGVarValue \"g1\", 2")),
              R::EventRan)
        << p.view->lastError.GetString();
    EXPECT_EQ(a.GetCurrentValue(), 3.0);
    EXPECT_EQ(b.GetCurrentValue(), 4.0);
    EXPECT_EQ(p.Var("g1")->dCurValue, 2.0);
    // Only SetGVarValue reports a tag for refresh; the size is asserted first because the next
    // line indexes the list.
    ASSERT_EQ(p.view->tagRefreshes.size(), 1u);
    EXPECT_EQ(p.view->tagRefreshes[0], "g1");
    EXPECT_EQ(p.view->redrawn, 2);
    EXPECT_FALSE(p.view->lockedWhileRedrawing); // the hold is released for the redraw
    EXPECT_TRUE(p.view->locked);                 // and restored after it
}

INSTANTIATE_TEST_SUITE_P(Languages, ShapeEntries, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& i) { return i.param ? "VBScript" : "JScript"; });

} // namespace
