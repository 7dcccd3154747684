// The refresh pass over the real application object: values, texts, second values, charts,
// blinking, hiding, disabling, rotation by value and the rights check.
#include "ScreenTestSupport.h"

#include "korvane/QZLabelShape.h"
#include "korvane/QZRectShape.h"
#include "screens/PropIds.h"
#include "screens/ShapeBinding.h"
#include "shapes/controls/HMIAnimateImageBoxShape.h"
#include "shapes/controls/HMIDateTimeCtrlShape.h"
#include "shapes/controls/HMIGifShape.h"
#include "shapes/controls/HMISwfShape.h"
#include "shapes/drawn/HMIRotateRefShape.h"
#include "platform/win/CWnd.h"

using namespace screens_test;
using namespace screen_props;

namespace {

// A shape with a second value, standing for the image boxes: first value appended, second not.
class TwoValueBox : public CQZRectShape {
public:
    // Starts equal to the Alarm variable's 0, so a first pass has no second value to write.
    double second = 0;
    int secondWrites = 0;
};
// The pass reads the second value through one hook and writes it through the other. Both cast
// without a check, which holds because TestKinds gives this kind only to a TwoValueBox.
CBindingKind TwoValueKind()
{
    CBindingKind k;
    k.kind = CBindingKind::SecondValue;
    k.bAppendFirst = true;
    k.bAppendSecond = false;
    k.pfnGetSecond = [](CQZDrawShape* s) { return static_cast<TwoValueBox*>(s)->second; };
    k.pfnSetSecond = [](CQZDrawShape* s, double d) {
        static_cast<TwoValueBox*>(s)->second = d;
        ++static_cast<TwoValueBox*>(s)->secondWrites;
    };
    return k;
}
// A push chart stand-in that counts its refreshes.
class PushChart : public CQZRectShape {
public:
    int refreshes = 0;
};
// The refresh hook only counts and reports success, so a test can tell a refresh from a new value.
// The cast relies on TestKinds in the same way.
CBindingKind PushKind()
{
    CBindingKind k;
    k.kind = CBindingKind::PushChart;
    k.pfnRefresh = [](CQZDrawShape* s) {
        ++static_cast<PushChart*>(s)->refreshes;
        return TRUE;
    };
    return k;
}
// The kinds are static because the caller gets a pointer to them. Null means this resolver does
// not know the shape, which leaves control shapes such as the GIF to the kinds they have
// elsewhere.
const CBindingKind* TestKinds(CQZDrawShape* s)
{
    static const CBindingKind two = TwoValueKind(), push = PushKind();
    if (dynamic_cast<TwoValueBox*>(s))
        return &two;
    if (dynamic_cast<PushChart*>(s))
        return &push;
    return nullptr;
}

// A fresh application, model and canvas for each test. Members are destroyed in reverse order, so
// the canvas goes before the model and the model before the application whose variables it reads.
class Binding : public ::testing::Test {
protected:
    void SetUp() override
    {
        AddBindingKindResolver(&TestKinds);
        level = AddVar(app, "Level", 1001, QZ_VALUE(42.0));
        alarm = AddVar(app, "Alarm", 1002, QZ_VALUE(0));
        text = AddVar(app, "Message", 1003, QZ_VALUE("Pump running"));
        // No timer driver: the tests make their refresh passes themselves, through Pass.
        canvas.SetTimerDriver(nullptr);
        canvas.SetCurrentModel(&m);
    }
    void TearDown() override
    {
        // The canvas lets go of the model before either is destroyed.
        canvas.SetCurrentModel(nullptr);
        RemoveBindingKindResolver(&TestKinds);
    }
    // Makes a value-bound shape and enters it twice: in the model, and among the run-time shapes
    // that the refresh works on. The tests do not delete what it returns. The fixed rectangle from
    // (10, 10) to (60, 60) is what the rotation anchor test counts on.
    template <class T = CQZRectShape>
    T* Add(const char* key, const char* expr, const char* second = "")
    {
        auto* s = new T;
        s->Create(QZPRect(10, 10, 60, 60), CString());
        s->SetKeyId1(key);
        s->PutPropBoolValue(PID_VALUE_BOUND, TRUE);
        s->PutPropStringValue(PID_FIRST_VALUE_EXPR, expr);
        s->PutPropStringValue(PID_SECOND_VALUE_EXPR, second);
        m.InsertShape(s);
        m.AddRuntimeShape(s);
        return s;
    }
    // Returns how many entries one pass appended, not how many shapes changed: a push chart with a
    // series and a new value is entered twice. The list is cleared first, so a count never
    // includes an earlier pass.
    int Pass()
    {
        changed.clear();
        m.UpdateShapesFromTags(changed);
        return int(changed.size());
    }
    CQuillmarkApp app;
    CParamObj *level = nullptr, *alarm = nullptr, *text = nullptr;
    CExtDataModel m;
    ViewLikeCanvas canvas;
    CQZCompList changed;
};

} // namespace

TEST_F(Binding, BoundShapesTakeTheValueOnlyWhenItChanges)
{
    // Spaces around a variable's name and its letter case make no difference.
    CQZRectShape* s = Add("Tank", "  LEVEL ");
    CQZRectShape* twice = Add("Twice", "level * 2");
    // "ID3" as the first expression stands for no value at all: the shape keeps its 0 and is not
    // appended. Later tests use it to keep the first value out of their counts.
    CQZRectShape* none = Add("None", "ID3");
    CQZRectShape* unbound = Add("Unbound", "Level");
    // The expression stays, only the switch is off, so the 0 below shows that the switch alone
    // decides.
    unbound->PutPropBoolValue(PID_VALUE_BOUND, FALSE);
    // Two of the four shapes: Tank with 42 and Twice with 84.
    EXPECT_EQ(Pass(), 2);
    EXPECT_EQ(s->GetCurrentValue(), 42.0);
    EXPECT_EQ(twice->GetCurrentValue(), 84.0);
    EXPECT_EQ(none->GetCurrentValue(), 0.0);
    EXPECT_EQ(unbound->GetCurrentValue(), 0.0);
    EXPECT_EQ(Pass(), 0);
    SetVar(level, 7);
    EXPECT_EQ(Pass(), 2);
    EXPECT_EQ(s->GetCurrentValue(), 7.0);
    // The pending first value is handed over even when it equals what the shape shows, once.
    s->SetForceUpdate(TRUE);
    EXPECT_EQ(Pass(), 1);
    EXPECT_EQ(Pass(), 0);
    // The value passes unchanged through a shape whose expression does not evaluate.
    s->PutPropStringValue(PID_FIRST_VALUE_EXPR, "nosuchvar +");
    // A new value, so that a shape still reading the variable would show 9 instead of 7.
    SetVar(level, 9);
    // The count is not checked here, because Twice still follows the variable.
    Pass();
    EXPECT_EQ(s->GetCurrentValue(), 7.0);
}

TEST_F(Binding, ExpressionsFollowANewTextAndTheVariablesOfAReloadedProject)
{
    // A calculation and a bare name, since both forms must follow a changed project. The hide
    // condition adds a second expression on the same shape.
    CQZRectShape* calc = Add("Calc", "level * 2");
    CQZRectShape* bare = Add("Bare", "Level");
    calc->PutPropBoolValue(PID_VISIBLE_CONTROL, TRUE);
    calc->PutPropStringValue(PID_HIDE_CONDITION, "level > 100");
    Pass();
    EXPECT_EQ(calc->GetCurrentValue(), 84.0);
    EXPECT_TRUE(calc->IsVisible());
    // New texts are compiled at the next pass.
    calc->PutPropStringValue(PID_FIRST_VALUE_EXPR, "Level + 1");
    // 42 is over 40 but not over 100, so the shape is hidden only if the new condition is the one
    // evaluated.
    calc->PutPropStringValue(PID_HIDE_CONDITION, "level > 40");
    Pass();
    EXPECT_EQ(calc->GetCurrentValue(), 43.0);
    EXPECT_FALSE(calc->IsVisible());
    // The project's variables are loaded again: the old variable is gone, a new one of the same
    // name is bound, and both shapes read the new one.
    app.m_pWorkSpace->RemoveParam(level);
    // The new variable has the same name and id as the old one, so neither tells them apart. The
    // fixture's pointer has to be replaced too, as SetVar below writes through it.
    level = AddVar(app, "Level", 1001, QZ_VALUE(5.0));
    Pass();
    // 5 + 1. As 5 is not over 40, the hide condition must have moved to the new variable as well.
    EXPECT_EQ(calc->GetCurrentValue(), 6.0);
    EXPECT_EQ(bare->GetCurrentValue(), 5.0);
    EXPECT_TRUE(calc->IsVisible());
    // A second change shows that the shapes stay tied to the new variable and did not merely pick
    // up its first value.
    SetVar(level, 50);
    Pass();
    EXPECT_EQ(calc->GetCurrentValue(), 51.0);
    EXPECT_EQ(bare->GetCurrentValue(), 50.0);
    EXPECT_FALSE(calc->IsVisible());
    // A variable that joins the project is found by a shape that named it before.
    CQZRectShape* later = Add("Later", "flow");
    // This pass looks for "flow" in vain. The miss must not be remembered, or the variable added
    // next would never be found.
    Pass();
    EXPECT_EQ(later->GetCurrentValue(), 0.0);
    AddVar(app, "Flow", 1004, QZ_VALUE(12.0));
    Pass();
    EXPECT_EQ(later->GetCurrentValue(), 12.0);
}

TEST_F(Binding, LabelsShowTextsOfTextVariablesAndNumbersOtherwise)
{
    auto* label = Add<CQZPSimpleLabelShape>("L1", "message");
    auto* num = Add<CQZPSimpleLabelShape>("L2", "Level");
    num->SetKeyId3("Level");  // the variable the label names, as the designer writes it
    auto* rect = Add("R", "Message");
    EXPECT_EQ(Pass(), 2);
    EXPECT_EQ(label->GetCurrentTextValue(), "Pump running");
    EXPECT_EQ(num->GetCurrentValue(), 42.0);
    EXPECT_EQ(num->GetShownText(), "42.00") << "a number shows as the model's display text";
    EXPECT_EQ(rect->GetCurrentValue(), 0.0);  // a text changes nothing on a plain shape
    EXPECT_EQ(Pass(), 0);
    // The text is written straight into the variable and nobody is told; the pass has to find the
    // difference itself.
    text->m_value.m_strValue = "Stopped";
    EXPECT_EQ(Pass(), 1);
    EXPECT_EQ(label->GetCurrentTextValue(), "Stopped");
    SetVar(level, 7.5);
    EXPECT_EQ(Pass(), 1);
    EXPECT_EQ(num->GetShownText(), "7.50");
}

TEST_F(Binding, SecondValueShapesAreAppendedForTheFirstValueOnly)
{
    auto* box = Add<TwoValueBox>("Box", "Level", "Alarm");
    EXPECT_EQ(Pass(), 1);
    EXPECT_EQ(box->secondWrites, 0);  // the second value already equals the variable's
    SetVar(alarm, 1);
    // The second value is written but the shape is not appended, because its kind has
    // bAppendSecond off.
    EXPECT_EQ(Pass(), 0);
    EXPECT_EQ(box->second, 1.0);
    EXPECT_EQ(box->secondWrites, 1);
    SetVar(level, 43);
    EXPECT_EQ(Pass(), 1);
    // Alarm still equals what the box holds, so a new first value alone does not write the second
    // again.
    EXPECT_EQ(box->secondWrites, 1);
    // The pending first value writes both, whatever the shape shows.
    box->SetForceUpdate(TRUE);
    EXPECT_EQ(Pass(), 1);
    EXPECT_EQ(box->secondWrites, 2);
    // "ID3" with a second expression still passes the gate for the second value.
    box->PutPropStringValue(PID_FIRST_VALUE_EXPR, "ID3");
    SetVar(alarm, 0);
    EXPECT_EQ(Pass(), 0);
    EXPECT_EQ(box->second, 0.0);
    // The first value stays at 43, as "ID3" supplies nothing to replace it, although Level still
    // holds 43 and Alarm was handed over.
    EXPECT_EQ(box->GetCurrentValue(), 43.0);
}

TEST_F(Binding, PushChartsWithSeriesAreRefreshedAppendedAndTakeTheirValue)
{
    auto* chart = Add<PushChart>("Trend", "Level");
    EXPECT_EQ(Pass(), 1);  // the value only: no series yet
    EXPECT_EQ(chart->refreshes, 0);
    // Having a series definition is what turns the refresh on; the chart's kind alone is not
    // enough, as the first pass showed.
    chart->PutPropStringValue(PID_SERIES_DEFINITION, "Level");
    SetVar(level, 5);
    // One shape, two entries: one for the refresh, one for the new value 5.
    EXPECT_EQ(Pass(), 2);
    EXPECT_EQ(chart->refreshes, 1);
    EXPECT_EQ(chart->GetCurrentValue(), 5.0);
}

// All rows use one shape, and a speed once written stays on it. The row without a speed must
// therefore come first.
TEST_F(Binding, BlinkingShapesAreFiledByTheirSpeedClass)
{
    struct Case {
        bool hasSpeed;
        int speed;
        CQZCompList CExtDataModel::*list;
    };
    // 0 files the shape as slow and 2 as quick. 1, a missing speed and numbers outside the range,
    // such as 5 and -1, go to the ordinary list.
    const Case cases[] = {{false, 0, &CExtDataModel::m_listBlink},    {true, 0, &CExtDataModel::m_listBlinkSlow},
                          {true, 1, &CExtDataModel::m_listBlink},     {true, 2, &CExtDataModel::m_listBlinkQuick},
                          {true, 5, &CExtDataModel::m_listBlink},     {true, -1, &CExtDataModel::m_listBlink}};
    CQZRectShape* s = Add("Lamp", "Level");
    s->PutPropBoolValue(PID_BLINK_ENABLED, TRUE);
    s->PutPropStringValue(PID_BLINK_CONDITION, " ALARM ");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        if (c.hasSpeed)
            s->PutPropIntValue(PID_BLINK_SPEED, c.speed);
        SetVar(alarm, 1);
        Pass();
        // Exactly one entry, so a shape is not filed twice by one pass.
        EXPECT_EQ(m.*c.list, CQZCompList{s});
        // Emptied by hand, so that whatever is found after the next pass was filed by that pass,
        // with the condition false.
        m.m_listBlink.clear();
        m.m_listBlinkSlow.clear();
        m.m_listBlinkQuick.clear();
        SetVar(alarm, 0);
        Pass();
        EXPECT_TRUE(m.m_listBlink.empty() && m.m_listBlinkSlow.empty() && m.m_listBlinkQuick.empty());
    }
    s->PutPropBoolValue(PID_BLINK_ENABLED, FALSE);
    // Set back to 0 because the passes above may have raised it. With blinking switched off, the
    // pass must not even ask the canvas.
    canvas.blinkAsks = 0;
    Pass();
    EXPECT_EQ(canvas.blinkAsks, 0);
}

TEST_F(Binding, HideAndDisableConditions)
{
    // With no first value, the counts below come from the disabling alone.
    CQZRectShape* s = Add("Valve", "ID3");
    s->PutPropBoolValue(PID_VISIBLE_CONTROL, TRUE);
    s->PutPropStringValue(PID_HIDE_CONDITION, "alarm");
    s->PutPropBoolValue(PID_DISABLE_CONTROL, TRUE);
    s->PutPropStringValue(PID_DISABLE_CONDITION, "alarm == 1");
    // Locked on purpose: hiding has to reach the screen even while updates are held back.
    canvas.LockUpdate(TRUE);
    SetVar(alarm, 1);
    EXPECT_EQ(Pass(), 1);  // disabled: appended; hidden: invalidated only
    EXPECT_FALSE(s->IsVisible());
    BOOL disabled = FALSE;
    s->GetPropBoolValue(disabled, PID_SHAPE_DISABLED);
    EXPECT_TRUE(disabled);
    ASSERT_FALSE(canvas.lockedWhenInvalidated.empty());
    EXPECT_FALSE(canvas.lockedWhenInvalidated.back());  // the lock is lifted around it
    EXPECT_TRUE(canvas.IsLockUpdate());                 // and put back
    // Both conditions still hold, but nothing changed, so nothing is appended again.
    EXPECT_EQ(Pass(), 0);
    // Someone else showed it: the pass puts the remembered state back.
    s->SetVisible(TRUE);
    Pass();
    EXPECT_FALSE(s->IsVisible());
    SetVar(alarm, 0);
    // One entry for the shape being enabled again; showing it only invalidates.
    EXPECT_EQ(Pass(), 1);
    EXPECT_TRUE(s->IsVisible());
    s->GetPropBoolValue(disabled, PID_SHAPE_DISABLED);
    EXPECT_FALSE(disabled);
    // A condition that fails to evaluate shows the shape.
    SetVar(alarm, 1);
    Pass();
    // Alarm is still 1 and the shape was hidden by the pass before, so it can become visible only
    // through the failed evaluation.
    s->PutPropStringValue(PID_HIDE_CONDITION, "(nosuchvar");
    Pass();
    EXPECT_TRUE(s->IsVisible());
}

TEST_F(Binding, RotationByValueIsTheValueTimesTheRoundedFactor)
{
    struct Case {
        double lo, hi;
        int span;
        double value;
        int expected;
    };
    // The factor is the span divided by the range, rounded: 3600 / 1000 = 3.6 becomes 4, and 500 *
    // 4 = 2000. The value is first held between the limits, so 150 counts as 100 and -10 as 0. The
    // minimum is not subtracted: 20 in the range 20 to 120 gives 20 * 36 = 720. With equal limits
    // the span itself is the factor, 5 * 100 = 500.
    const Case cases[] = {{0, 100, 3600, 50, 1800},  {0, 100, 3600, 150, 3600}, {0, 1000, 3600, 500, 2000},
                          {20, 120, 3600, 20, 720},  {20, 120, 3600, 120, 4320}, {5, 5, 100, 5, 500},
                          {0, 100, 3600, -10, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        CQZRectShape* s = Add("Needle", "ID3");
        s->SetPolyObject(TRUE);
        s->SetMinValue(c.lo);
        s->SetMaxValue(c.hi);
        // Written out as FALSE, because a shape without this property does not turn, as the end of
        // the test checks.
        s->PutPropBoolValue(PID_ROTATE_LOCKED, FALSE);
        s->PutPropBoolValue(PID_ROTATE_BY_VALUE, TRUE);
        s->PutPropIntValue(PID_ROTATE_SPAN, c.span);
        s->PutPropStringValue(PID_ROTATE_EXPR, "Level");
        SetVar(level, c.value);
        EXPECT_EQ(Pass(), 0);  // a turn is redrawn by invalidation, not through the list
        EXPECT_EQ(m.GetShapeState(s).nRotation, c.expected);
        // Taken off the run-time list before it leaves the model, so the list never holds a shape
        // the model no longer has. The next row then starts with its own needle alone.
        m.ClearRuntimeShapes();
        m.RemoveShape(s);
    }
    // Without property 1539 the shape never turns.
    CQZRectShape* s = Add("Locked", "ID3");
    s->SetPolyObject(TRUE);
    s->PutPropBoolValue(PID_ROTATE_BY_VALUE, TRUE);
    s->PutPropIntValue(PID_ROTATE_SPAN, 3600);
    s->PutPropStringValue(PID_ROTATE_EXPR, "Level");
    Pass();
    EXPECT_EQ(m.GetShapeState(s).nRotation, 0);
    EXPECT_EQ(s->GetRotateAngle(), 0);
}

TEST_F(Binding, ShapesTheUserMayNotOperateKeepTheirState)
{
    auto* user = new CUserObj;
    user->m_strName = "op";
    // The user's only area is 1. "3,1" contains it, "2" does not, so one shared area is enough.
    user->SetAreaText("1");
    app.m_pWorkSpace->AddUser(user);
    app.SetCurrentUser(user);
    CQZRectShape* mine = Add("Mine", "Level");
    mine->PutPropStringValue(PID_ACCESS_AREAS, "3,1");
    CQZRectShape* other = Add("Other", "Level");
    other->PutPropStringValue(PID_ACCESS_AREAS, "2");
    other->PutPropBoolValue(PID_VISIBLE_CONTROL, TRUE);
    // A condition that is true from the start. The shape staying visible shows that the rights
    // check comes before the conditions, not just before the value.
    other->PutPropStringValue(PID_HIDE_CONDITION, "1");
    EXPECT_EQ(Pass(), 1);
    EXPECT_EQ(mine->GetCurrentValue(), 42.0);
    EXPECT_EQ(other->GetCurrentValue(), 0.0);
    EXPECT_TRUE(other->IsVisible());
    // No current user is left set when the fixture takes the application down.
    app.SetCurrentUser(nullptr);
}

TEST_F(Binding, ShapesWithoutACanvasAreOnlyGivenValues)
{
    // This model is never given to a canvas. The shape is built by hand because Add works on the
    // fixture's model.
    CExtDataModel bare;
    auto* s = new CQZRectShape;
    s->Create(QZPRect(0, 0, 20, 20), CString());
    s->PutPropBoolValue(PID_VALUE_BOUND, TRUE);
    s->PutPropStringValue(PID_FIRST_VALUE_EXPR, "Level");
    s->PutPropBoolValue(PID_VISIBLE_CONTROL, TRUE);
    // The three conditions are constantly true, so hiding, disabling or blinking would show at
    // once if the pass went on to them.
    s->PutPropStringValue(PID_HIDE_CONDITION, "1");
    s->PutPropBoolValue(PID_DISABLE_CONTROL, TRUE);
    s->PutPropStringValue(PID_DISABLE_CONDITION, "1");
    s->PutPropBoolValue(PID_BLINK_ENABLED, TRUE);
    s->PutPropStringValue(PID_BLINK_CONDITION, "1");
    bare.InsertShape(s);
    bare.AddRuntimeShape(s);
    CQZCompList list;
    bare.UpdateShapesFromTags(list);
    EXPECT_EQ(list, CQZCompList{s});
    EXPECT_EQ(s->GetCurrentValue(), 42.0);
    EXPECT_TRUE(s->IsVisible());
    EXPECT_TRUE(bare.m_listBlink.empty());
    BOOL disabled = FALSE;
    s->GetPropBoolValue(disabled, PID_SHAPE_DISABLED);
    EXPECT_FALSE(disabled);
}

TEST_F(Binding, DirectValuesByNameAndRotationAnchors)
{
    auto* label = Add<CQZPSimpleLabelShape>("L", "Message");
    // No variable of this name exists in the project. The value is matched with the shape's
    // expression by name, whatever the letter case.
    auto* lamp = Add("Lamp", "PUMP");
    auto* other = Add("Other", "Level");
    CQZCompList list;
    m.ApplyVariableValue("message", QZ_VALUE("Hello"), list);
    m.ApplyVariableValue("pump", QZ_VALUE(TRUE), list);
    m.ApplyVariableValue("pump", QZ_VALUE("text"), list);  // a text goes to labels only
    // The list gathers over the three calls, in their order. TRUE arrives as 1.0, and the text
    // sent to "pump" neither changes the lamp nor enters it again.
    EXPECT_EQ(list, (CQZCompList{label, lamp}));
    EXPECT_EQ(label->GetCurrentTextValue(), "Hello");
    EXPECT_EQ(lamp->GetCurrentValue(), 1.0);
    EXPECT_EQ(other->GetCurrentValue(), 0.0);

    // Anchors 0 to 7 run clockwise from the top left corner, through corners and middles of the
    // sides. 8 is the centre, (10 + 60) / 2 = 35 both ways, and an unknown number such as 42 falls
    // back to it.
    const struct {
        int anchor;
        POINT pt;
    } anchors[] = {{0, {10, 10}}, {1, {35, 10}}, {2, {60, 10}}, {3, {60, 35}}, {4, {60, 60}},
                   {5, {35, 60}}, {6, {10, 60}}, {7, {10, 35}}, {8, {35, 35}}, {42, {35, 35}}};
    for (const auto& a : anchors) {
        other->PutPropIntValue(PID_ROTATE_ANCHOR, a.anchor);
        const POINT p = m.GetRotationAnchorPoint(other);
        EXPECT_TRUE(p.x == a.pt.x && p.y == a.pt.y) << a.anchor << ": " << p.x << "," << p.y;
    }
    // The number at the front counts and the rest is dropped; without one the result is 0.
    EXPECT_EQ(CExtDataModel::TextToDouble("12.5abc"), 12.5);
    EXPECT_EQ(CExtDataModel::TextToDouble("abc"), 0.0);
}

TEST_F(Binding, RotatingIndicatorTakesItsDirectionFromTheSecondValue)
{
    m.SetDesignMode(FALSE);
    auto* blade = Add("Blade", "Level");
    auto* turner = Add<CHMIRotateRefShape>("Turner", "Alarm", "Level");
    // The key is written in another letter case than the blade's own, and must still find it.
    turner->PutPropStringValue(CHMIRotateRefShape::P_ID_REF_KEY, "blade");
    Pass();
    // The second value goes over at the first pass: 42 is held to the maximum, 12 steps a turn.
    EXPECT_EQ(turner->GetSecondValue(), 12.0);
    // Starts as TRUE, so the FALSE expected below has to come from the property.
    BOOL reverse = TRUE;
    turner->GetPropBoolValue(reverse, CHMIRotateRefShape::P_ID_ROTATE_REVERSE);
    EXPECT_FALSE(reverse);
    SetVar(level, 1);
    Pass();
    EXPECT_EQ(turner->GetSecondValue(), 1.0);
    turner->GetPropBoolValue(reverse, CHMIRotateRefShape::P_ID_ROTATE_REVERSE);
    EXPECT_TRUE(reverse) << "a second value of 1 turns it backwards";
    // The first value switches the turning on, while the second one above only chose the
    // direction.
    SetVar(alarm, 1);
    Pass();
    EXPECT_EQ(turner->GetCurrentValue(), 1.0);
    EXPECT_EQ(turner->GetRefShape(), blade);
    BOOL on = FALSE;
    turner->GetPropBoolValue(on, P_ID_ANIMATE_ON);
    EXPECT_TRUE(on);
}

// The GIF, the slide show and the Flash movie take the frame to show as their second value and
// are redrawn for the first only; a text variable reaches the date-time picker's edit text.
TEST_F(Binding, ControlShapesTakeTheirFramesAndThePickerItsText)
{
    CWnd parent;
    // The canvas has a real window before the control shapes are added, and gives it up before
    // that window is destroyed at the end.
    parent.CreateEx(0, nullptr, "canvas", WS_OVERLAPPEDWINDOW, CRect(0, 0, 400, 300), nullptr, 0);
    canvas.SetCanvasWnd(&parent);
    CParamObj* frame = AddVar(app, "Frame", 1004, QZ_VALUE(3.0));
    CParamObj* moment = AddVar(app, "Moment", 1005, QZ_VALUE("2024-03-05 07:08:09"));
    auto* gif = Add<CHMIGifShape>("Gif", "Level", "Frame");
    auto* slides = Add<CHMIAnimateImageBoxShape>("Slides", "Level", "Frame");
    auto* movie = Add<CHMISwfShape>("Movie", "Level", "Frame");
    auto* picker = Add<CHMIDateTimeCtrlShape>("When", "Moment");
    // TestKinds answers null for these shapes, so their kinds come from outside this test.
    EXPECT_EQ(GetBindingKind(gif).kind, CBindingKind::SecondValue);
    EXPECT_EQ(GetBindingKind(picker).kind, CBindingKind::TextControl);

    EXPECT_EQ(Pass(), 4) << "three first values and the picker's text";
    EXPECT_EQ(gif->GetFrameValue(), 3.0);
    EXPECT_EQ(slides->GetSecondValue(), 3.0);
    EXPECT_EQ(movie->GetFrameValue(), 3.0);
    // The picker's own form of the moment: the second hyphen of the date becomes an underscore and
    // the colons become hyphens.
    EXPECT_EQ(picker->GetCurrentEditText(), CString("2024-03_05 07-08-09"));
    // The picker reads its moment back in a form of its own, never the variable's text, so
    // every pass hands the text over again
    picker->PutPropBoolValue(PID_VALUE_BOUND, FALSE);
    SetVar(frame, 12.7);
    EXPECT_EQ(Pass(), 0) << "a new frame alone redraws nothing";
    EXPECT_EQ(gif->GetFrameValue(), 12.0) << "clamped into the range and kept whole";
    EXPECT_EQ(slides->GetSecondValue(), 12.0);
    EXPECT_EQ(movie->GetFrameValue(), 12.0);
    picker->PutPropBoolValue(PID_VALUE_BOUND, TRUE);
    moment->m_value = QZ_VALUE("2025-01-02 03:04:05");
    // Only the picker: Level and Frame have not changed since the last pass.
    EXPECT_EQ(Pass(), 1);
    EXPECT_EQ(picker->GetCurrentEditText(), CString("2025-01_02 03-04-05"));
    // The model leaves the canvas while the window still exists. TearDown does the same again, by
    // then with no model set.
    canvas.SetCurrentModel(nullptr);
    canvas.SetCanvasWnd(nullptr);
    parent.DestroyWindow();
}
