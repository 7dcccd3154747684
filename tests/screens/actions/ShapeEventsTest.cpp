// Shape events: each runs the shape's assignment list and then its script on the engine of
// the event; double click and right-button release ask for the signature, the others never.
#include "ActionsTestSupport.h"

using namespace actions_test;

namespace {

struct EventCase {
    const char* name;
    int assignProp;
    int scriptProp;
    int engine;
    bool signs;
    std::function<void(CQuillmarkView*, CQZDrawShape*)> fire;
};

void PrintTo(const EventCase& c, std::ostream* os) { *os << c.name; }

const EventCase kEvents[] = {
    {"DoubleClick", PID_DBLCLICK_ASSIGN, PID_DBLCLICK_SCRIPT, QM_EVENT_SHAPE_DBLCLICK, true,
     [](CQuillmarkView* v, CQZDrawShape* s) { v->GetCanvas().DoEventDoubleClickOnShape(s); }},
    {"RightButtonUp", PID_RBUTTON_ASSIGN, PID_RBUTTON_SCRIPT, QM_EVENT_SHAPE_RBUTTON, true,
     [](CQuillmarkView* v, CQZDrawShape* s) { v->GetCanvas().DoEventRButtonUpOnShape(s); }},
    {"MouseMove", PID_MOVE_ASSIGN, PID_MOVE_SCRIPT, QM_EVENT_SHAPE_MOUSEMOVE, false,
     [](CQuillmarkView* v, CQZDrawShape* s) { v->GetCanvas().DoEventMouseMoveOnShape(s); }},
    {"ButtonClick", PID_BUTTON_ASSIGN, PID_BUTTON_SCRIPT, QM_EVENT_SHAPE_BUTTON, false,
     [](CQuillmarkView* v, CQZDrawShape* s) { v->GetCanvas().DoButtonClickEvent(s, 1); }},
    // A real press of the left button on the shape, released beside it (no click)
    {"MouseDown", PID_DOWN_ASSIGN, PID_DOWN_SCRIPT, QM_EVENT_SHAPE_MOUSEDOWN, false,
     [](CQuillmarkView* v, CQZDrawShape*) {
         QTest::mousePress(v->GetWidget(), Qt::LeftButton, {}, QPoint(50, 40));
         QTest::mouseRelease(v->GetWidget(), Qt::LeftButton, {}, QPoint(250, 150));
     }},
};

class ShapeEvents : public ActionsFixture, public ::testing::WithParamInterface<EventCase> {
protected:
    void SetUp() override
    {
        ActionsFixture::SetUp();
        n = AddVar("n", QZ_VALUE(0));
        t = AddVar("t", QZ_VALUE(""));
        y = AddVar("y", QZ_VALUE(0.0));
        OpenMain();
    }
    void Fire() { GetParam().fire(view, btn); }
    CParamObj* n = nullptr;
    CParamObj* t = nullptr;
    CParamObj* y = nullptr;
};

} // namespace

TEST_P(ShapeEvents, AssignmentListThenScriptOnTheEventsEngine)
{
    const EventCase& e = GetParam();
    // An unknown target is skipped, the rest runs; the text keeps its case
    btn->PutPropStringValue(e.assignProp, "x,5#N,n+2#t,\"Hello World\"#n,");
    btn->PutPropStringValue(e.scriptProp, "y.Value = n.Value * 10;");
    Fire();
    EXPECT_TRUE(host.messages.empty()) << host.messages.front().GetString();
    EXPECT_DOUBLE_EQ(n->dCurValue, 2.0);
    EXPECT_EQ(n->m_value.m_nValue, 2);
    EXPECT_EQ(t->m_value.m_strValue, "Hello World");
    EXPECT_DOUBLE_EQ(y->dCurValue, 20.0);
    EXPECT_NE(CViewScripts::Of(view).GetScriptEngine(e.engine), nullptr);
    // No assignment list: the script still runs
    CQZDrawShape* plain = lamp;
    plain->PutPropStringValue(e.scriptProp, "y.Value = -1;");
    view->GetCanvas().DoEventDoubleClickOnShape(nullptr);
    view->GetCanvas().DoButtonClickEvent(nullptr, 0);
    if (e.engine != QM_EVENT_SHAPE_MOUSEDOWN) {
        e.fire(view, plain);
        EXPECT_DOUBLE_EQ(y->dCurValue, -1.0);
        EXPECT_DOUBLE_EQ(n->dCurValue, 2.0);
    }
}

TEST_P(ShapeEvents, RightsAndSignature)
{
    const EventCase& e = GetParam();
    btn->PutPropStringValue(e.assignProp, "n,n+1");
    btn->PutPropStringValue(e.scriptProp, "y.Value = y.Value + 1;");
    AddUser("anna", "pw-anna", {1});
    app.SetCurrentUser(app.m_pWorkSpace->FindUser("anna"));
    btn->PutPropStringValue(PID_ACCESS_AREAS, "3");
    Fire();
    EXPECT_DOUBLE_EQ(n->dCurValue, 0.0);
    EXPECT_DOUBLE_EQ(y->dCurValue, 0.0);
    // Allowed, signature required and cancelled: only the events that sign stop
    btn->PutPropStringValue(PID_ACCESS_AREAS, "1");
    btn->PutPropBoolValue(PID_NEEDS_SIGNATURE, TRUE);
    bool asked = false;
    AnswerNext<CHMIUserCheckDlg>([&](CHMIUserCheckDlg& dlg) {
        asked = true;
        ClickControl(dlg, IDCANCEL);
    });
    Fire();
    win::ClearModalCallbacks();
    EXPECT_EQ(asked, e.signs);
    const double ran = e.signs ? 0.0 : 1.0;
    EXPECT_DOUBLE_EQ(n->dCurValue, ran);
    EXPECT_DOUBLE_EQ(y->dCurValue, ran);
}

INSTANTIATE_TEST_SUITE_P(Events, ShapeEvents, ::testing::ValuesIn(kEvents),
                         [](const auto& info) { return std::string(info.param.name); });

// The shapes an assignment list changed are drawn again, with the canvas unlocked for it
TEST_F(ActionsFixture, AssignmentListRedrawsTheShapeAndWhatItsVariablesMove)
{
    AddVar("n", QZ_VALUE(0));
    OpenMain();
    btn->PutPropStringValue(PID_DBLCLICK_ASSIGN, "n,1");
    view->GetCanvas().LockUpdate(TRUE);
    (void)view->GetCanvas().TakeInvalidRect();
    view->GetCanvas().DoEventDoubleClickOnShape(btn);
    EXPECT_TRUE(view->GetCanvas().IsLockUpdate());
    const QZPRect marked = view->GetCanvas().TakeInvalidRect();
    EXPECT_TRUE(marked.PtInRect(POINT{50, 40})) << marked.left << "," << marked.top;
}
