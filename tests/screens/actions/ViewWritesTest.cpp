// Writes of variables from shapes: what each writer stores by value type, the steps that
// follow a write, and the rights and signature that every writer from a shape asks for.
#include "ActionsTestSupport.h"

#include "screens/MotionShapes.h"

#include <cstring>

using namespace actions_test;

namespace {

CString State(CParamObj* p)
{
    CString s;
    const QZ_VALUE& v = p->m_value;
    switch (v.GetType()) {
    case QZ_VALUE::QZ_VT_BOOL: s.Format("bool %d", v.m_bValue); break;
    case QZ_VALUE::QZ_VT_STRING: s.Format("text '%s'", v.m_strValue.GetString()); break;
    case QZ_VALUE::QZ_VT_INT: s.Format("int %d", v.m_nValue); break;
    case QZ_VALUE::QZ_VT_FLOAT: s.Format("float %g", double(v.m_fValue)); break;
    case QZ_VALUE::QZ_VT_DOUBLE: s.Format("double %g", v.m_dValue); break;
    default: s.Format("type %d %u", v.GetType(), unsigned(v.m_dwValue)); break;
    }
    s.AppendFormat(" / %g", p->dCurValue);
    return s;
}

class Writes : public ActionsFixture {
protected:
    void SetUp() override
    {
        ActionsFixture::SetUp();
        v = AddVar("v", QZ_VALUE(false));
        clicks = AddVar("clicks", QZ_VALUE(0));
        OpenMain();
        // Every write of the four writers ends with the button-click event of the shape
        btn->PutPropStringValue(PID_BUTTON_ASSIGN, "clicks,clicks+1");
    }
    void Start(const QZ_VALUE& value)
    {
        v->m_value = value;
        v->dCurValue = CParamObj::ValueToDouble(value);
        v->dPrevValue = -7;
        clicks->m_value = QZ_VALUE(0);
        clicks->dCurValue = 0;
    }
    CParamObj* v = nullptr;
    CParamObj* clicks = nullptr;
};

struct WriteCase {
    const char* name;
    QZ_VALUE start;
    double number;
    const char* text;
    const char* after; // "" when nothing is written
};

} // namespace

TEST_F(Writes, NumberByType)
{
    const WriteCase cases[] = {
        // The double nearest 2.675 lies below it
        {"TextTwoDecimals", QZ_VALUE("x"), 2.675, nullptr, "text '2.67' / 2.675"},
        {"TextPadded", QZ_VALUE("x"), 2.5, nullptr, "text '2.50' / 2.5"},
        {"IntTruncates", QZ_VALUE(1), 7.9, nullptr, "int 7 / 7.9"},
        {"IntTruncatesTowardZero", QZ_VALUE(1), -7.9, nullptr, "int -7 / -7.9"},
        {"Float", QZ_VALUE(1.0f), 2.25, nullptr, "float 2.25 / 2.25"},
        {"Double", QZ_VALUE(1.0), -3.5, nullptr, "double -3.5 / -3.5"},
        // A switch takes any number: on above 0, off otherwise
        {"BoolOn", QZ_VALUE(false), 2.0, nullptr, "bool 1 / 1"},
        {"BoolOff", QZ_VALUE(true), 0.0, nullptr, "bool 0 / 0"},
        {"BoolNegativeIsOff", QZ_VALUE(true), -1.0, nullptr, "bool 0 / 0"},
        {"OtherTypesUntouched", QZ_VALUE::FromDWord(5), 9.0, nullptr, "type 5 5 / 0"},
    };
    for (const WriteCase& c : cases) {
        SCOPED_TRACE(c.name);
        Start(c.start);
        const double before = v->dCurValue;
        view->WriteVariableNumber(btn, " v ", c.number);
        EXPECT_EQ(State(v), c.after);
        EXPECT_DOUBLE_EQ(v->dPrevValue, c.start.GetType() > 4 ? -7.0 : before);
        EXPECT_DOUBLE_EQ(clicks->dCurValue, 1.0);
    }
    Start(QZ_VALUE(1));
    view->WriteVariableNumber(btn, "ID3", 5);
    view->WriteVariableNumber(btn, "nosuch", 5);
    view->WriteVariableNumber(nullptr, "v", 5);
    EXPECT_EQ(State(v), "int 1 / 1");
    EXPECT_DOUBLE_EQ(clicks->dCurValue, 0.0);
}

// Texts from the keyboard, list and file dialogs, and texts typed into edit shapes: a number
// variable takes the number the text starts with (0 included); a text without one writes
// nothing rather than a 0 the operator never typed.
TEST_F(Writes, TextByType)
{
    const WriteCase cases[] = {
        {"TextUnquoted", QZ_VALUE("x"), 0, " \"ok\" ", "text 'ok' / 0"},
        {"TextKeepsCase", QZ_VALUE("x"), 0, "Mixed Case", "text 'Mixed Case' / 0"},
        {"DoubleLeadingNumber", QZ_VALUE(1.0), 0, "3.5kg", "double 3.5 / 3.5"},
        {"IntTruncates", QZ_VALUE(5), 0, "-7.9", "int -7 / -7.9"},
        {"ZeroIsWritten", QZ_VALUE(5), 0, "0", "int 0 / 0"},
        {"QuotedNumber", QZ_VALUE(5), 0, "\"12\"", "int 12 / 12"},
        {"NoNumberWritesNothing", QZ_VALUE(5), 0, "abc", "int 5 / 5"},
        {"EmptyWritesNothing", QZ_VALUE(2.5f), 0, "", "float 2.5 / 2.5"},
        {"NotANumberWritesNothing", QZ_VALUE(2.5), 0, "nan", "double 2.5 / 2.5"},
        {"InfinityWritesNothing", QZ_VALUE(2.5), 0, "-inf", "double 2.5 / 2.5"},
        {"BoolOn", QZ_VALUE(false), 0, " 7 ", "bool 1 / 1"},
        {"BoolOff", QZ_VALUE(true), 0, "0", "bool 0 / 0"},
        {"OtherTypesUntouched", QZ_VALUE::FromDWord(5), 0, "9", "type 5 5 / 0"},
    };
    for (const WriteCase& c : cases) {
        SCOPED_TRACE(c.name);
        // From a dialog of a click action
        Start(c.start);
        view->WriteVariableText(btn, "V", c.text);
        EXPECT_EQ(State(v), c.after);
        // From an edit shape whose third key names the variable; the shape's own value never
        // stands in for the text
        Start(c.start);
        btn->SetKeyId3(" v ");
        btn->SetCurrentValue(99);
        view->GetCanvas().DoAfterTextEnter(btn, c.text);
        EXPECT_EQ(State(v), c.after);
        // The button-click event follows the entry either way
        EXPECT_DOUBLE_EQ(clicks->dCurValue, 1.0);
    }
}

TEST_F(Writes, PickedTextItemAndMirroredValue)
{
    btn->SetKeyId3("v");
    Start(QZ_VALUE("x"));
    view->GetCanvas().DoClickOnTextItem(btn, "Second line");
    EXPECT_EQ(State(v), "text 'Second line' / 0");
    EXPECT_DOUBLE_EQ(clicks->dCurValue, 1.0);
    // The mirror of a motion shape takes every type, the further ones as their number
    const WriteCase cases[] = {
        {"Bool", QZ_VALUE(false), 3.7, nullptr, "bool 1 / 1"},
        {"Text", QZ_VALUE("x"), 3.7, nullptr, "text '3.70' / 3.7"},
        {"Int", QZ_VALUE(0), 3.7, nullptr, "int 3 / 3.7"},
        {"Double", QZ_VALUE(0.0), 3.7, nullptr, "double 3.7 / 3.7"},
        {"OtherType", QZ_VALUE::FromDWord(5), 3.7, nullptr, "type 5 5 / 3.7"},
    };
    for (const WriteCase& c : cases) {
        SCOPED_TRACE(c.name);
        Start(c.start);
        view->MirrorShapeValue(" v ", c.number);
        EXPECT_EQ(State(v), c.after);
        EXPECT_DOUBLE_EQ(clicks->dCurValue, 0.0); // no button-click event
    }
}

TEST_F(Writes, DraggedAndTwoValueShapesWriteTheVariablesOfTheirKey)
{
    CParamObj* limit = AddVar("limit", QZ_VALUE(0));
    const struct {
        const char* key;
        const char* level;
        const char* limit;
    } cases[] = {
        {"v;limit", "double 4.5 / 4.5", "int 8 / 8.9"},
        {" v ", "double 4.5 / 4.5", "int 0 / 0"},
        {"v;", "double 4.5 / 4.5", "int 0 / 0"},
        {";limit", "double 0 / 0", "int 8 / 8.9"},
        {"ID3;limit", "double 0 / 0", "int 8 / 8.9"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        Start(QZ_VALUE(0.0));
        limit->m_value = QZ_VALUE(0);
        limit->dCurValue = 0;
        btn->SetKeyId3(c.key);
        view->GetCanvas().DoEventSecondValue(btn, 4.5, 8.9);
        EXPECT_EQ(State(v), c.level);
        EXPECT_EQ(State(limit), c.limit);
    }
    // A slider writes its one variable
    btn->SetKeyId3("limit");
    view->GetCanvas().DoEventDragSlider(btn, 42.7);
    EXPECT_EQ(State(limit), "int 42 / 42.7");
    EXPECT_DOUBLE_EQ(clicks->dCurValue, 0.0); // drags run no button-click event
}

// Every writer from a shape asks what a click asks: the user's rights on the shape, then the
// signature when the shape requires one.
TEST_F(Writes, EveryWriterFromAShapeChecksRightsAndSignature)
{
    using Writer = std::function<void()>;
    const struct {
        const char* name;
        Writer write;
    } writers[] = {
        {"TextEntered", [&] { view->GetCanvas().DoAfterTextEnter(btn, "5"); }},
        {"TextItem", [&] { view->GetCanvas().DoClickOnTextItem(btn, "5"); }},
        {"SecondValue", [&] { view->GetCanvas().DoEventSecondValue(btn, 5, 0); }},
        {"Drag", [&] { view->GetCanvas().DoEventDragSlider(btn, 5); }},
    };
    AddUser("anna", "pw-anna", {1});
    btn->SetKeyId3("v");
    for (const auto& w : writers) {
        SCOPED_TRACE(w.name);
        // No right to the shape's area
        app.SetCurrentUser(app.m_pWorkSpace->FindUser("anna"));
        btn->PutPropStringValue(PID_ACCESS_AREAS, "2");
        btn->PutPropBoolValue(PID_NEEDS_SIGNATURE, FALSE);
        Start(QZ_VALUE(0.0));
        w.write();
        EXPECT_DOUBLE_EQ(v->dCurValue, 0.0);
        // The right, but the signature is cancelled
        btn->PutPropStringValue(PID_ACCESS_AREAS, "1");
        btn->PutPropBoolValue(PID_NEEDS_SIGNATURE, TRUE);
        AnswerSignature(nullptr, nullptr);
        w.write();
        EXPECT_DOUBLE_EQ(v->dCurValue, 0.0);
        // Signed
        AnswerSignature("anna", "pw-anna");
        w.write();
        EXPECT_DOUBLE_EQ(v->dCurValue, 5.0);
        win::ClearModalCallbacks();
    }
}

// A dragged motion path without a variable still repaints where its shape was and now is
TEST_F(Writes, DraggedMovePathRepaintsItsShapesOldAndNewPlace)
{
    CQZPMovePathShape path;
    btn->SetKeyId3("");
    view->GetCanvas().DoEventDragSlider(&path, 3); // no moving shape: nothing
    path.SetMovingShape(lamp);
    lamp->MoveShape(60, 100);
    CRuntimeCanvas& canvas = view->GetCanvas();
    canvas.LockUpdate(TRUE);
    (void)canvas.TakeInvalidRect();
    Start(QZ_VALUE(0.0));
    canvas.DoEventDragSlider(&path, 3);
    EXPECT_TRUE(canvas.IsLockUpdate());
    const QZPRect marked = canvas.TakeInvalidRect();
    EXPECT_TRUE(marked.PtInRect(POINT{155, 25}) && marked.PtInRect(POINT{255, 165}))
        << marked.left << "," << marked.top << "," << marked.right << "," << marked.bottom;
    EXPECT_EQ(State(v), "double 0 / 0");
    path.SetKeyId3("v");
    canvas.DoEventDragSlider(&path, 3);
    EXPECT_EQ(State(v), "double 3 / 3");
}
