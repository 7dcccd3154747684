// Function keys pressed on the view's widget against the project's hot keys.
#include "MouseTestSupport.h"

#include "korvane/QZRectShape.h"

#include <QKeyEvent>

using namespace mouse_test;

namespace {

// Counts the key presses that reach the view's widget itself, after the pre-translation.
class KeyCounter : public QObject {
public:
    int presses = 0;

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::KeyPress)
            ++presses;
        return false;
    }
};

class HotKeyTest : public MouseFixture {
protected:
    void AddKey(int fkey, BOOL alt, BOOL ctrl, BOOL shift, const char* expression, const char* script = "",
                int eventType = 1)
    {
        auto* k = new CKeyObj;
        k->KeyPressed = fkey;
        k->AltKey = alt;
        k->CtrlKey = ctrl;
        k->ShiftKey = shift;
        k->KeyExpression = expression;
        k->KeyScript = script;
        k->KeyEventType = eventType;
        app.m_pWorkSpace->AddKey(k);
    }
    void SetUp() override
    {
        MouseFixture::SetUp();
        hk = AddVar(app, "hk", 0);
        AddShape<CQZRectShape>(m, "r", QZPRect(10, 10, 50, 50));
        v = OpenPage(m);
        ASSERT_NE(v, nullptr);
        W(v)->setFocus();
        W(v)->installEventFilter(&counter);
    }
    CExtDataModel m;
    CQuillmarkView* v = nullptr;
    CParamObj* hk = nullptr;
    KeyCounter counter;
};

TEST_F(HotKeyTest, FirstKeyWithTheHeldModifiersRuns)
{
    AddKey(0, 0, 0, 0, "hk,1");                  // F1: assignments only, the key goes on
    AddKey(1, 0, 0, 0, "hk,2", "anything");      // F2 with an action text (action 0)
    AddKey(1, 0, 1, 0, "hk,3", "anything");      // Ctrl+F2
    AddKey(2, 1, 0, 0, "hk,4", "anything");      // Alt+F3: Alt keys arrive as system keys
    AddKey(3, 0, 1, 1, "hk,6", "anything");      // Ctrl+Shift+F4
    AddKey(5, 0, 0, 0, "hk,61", "anything");     // F6 twice: the first one wins
    AddKey(5, 0, 0, 0, "hk,62", "anything");
    AddKey(9, 0, 0, 0, "hk,10", "anything");     // F10
    AddKey(11, 0, 0, 1, "hk,12", "anything");    // Shift+F12
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        double value;  // of hk afterwards (-1: untouched)
        bool taken;
    } cases[] = {
        {Qt::Key_F1, Qt::NoModifier, 1, false},
        {Qt::Key_F1, Qt::ControlModifier, -1, false},
        {Qt::Key_F2, Qt::NoModifier, 2, true},
        {Qt::Key_F2, Qt::ControlModifier, 3, true},
        {Qt::Key_F2, Qt::ShiftModifier, -1, false},
        {Qt::Key_F3, Qt::AltModifier, -1, false},
        {Qt::Key_F4, Qt::ControlModifier | Qt::ShiftModifier, 6, true},
        {Qt::Key_F4, Qt::ControlModifier, -1, false},
        {Qt::Key_F6, Qt::NoModifier, 61, true},
        {Qt::Key_F10, Qt::NoModifier, 10, true},
        {Qt::Key_F12, Qt::ShiftModifier, 12, true},
        {Qt::Key_F12, Qt::NoModifier, -1, false},
        {Qt::Key_F5, Qt::NoModifier, -1, false},
        {Qt::Key_A, Qt::NoModifier, -1, false},
        {Qt::Key_Space, Qt::NoModifier, -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QKeySequence(c.key | c.mods).toString().toStdString());
        SetVar(hk, -1);
        counter.presses = 0;
        QTest::keyClick(W(v), c.key, c.mods);
        EXPECT_EQ(hk->dCurValue, c.value);
        // The modifier keys themselves reach the widget too; the function key only when free
        int modifiers = 0;
        for (auto m : {Qt::ShiftModifier, Qt::ControlModifier, Qt::AltModifier})
            modifiers += (c.mods & m) ? 1 : 0;
        EXPECT_EQ(counter.presses, modifiers + (c.taken ? 0 : 1));
    }
}

TEST_F(HotKeyTest, AKeyWithAnActionPerformsItWithoutAShape)
{
    AddKey(6, 0, 0, 0, "hk,7", "http://plant.example/help", 3);  // F7: action 2 opens the address
    AddKey(7, 0, 0, 0, "", "pump", 11);                          // F8: action 10 needs a shape
    SetVar(hk, 0);
    QTest::keyClick(W(v), Qt::Key_F7);
    EXPECT_EQ(hk->dCurValue, 7.0);
    ASSERT_EQ(sink.Launches().size(), 1u);
    EXPECT_EQ(sink.Launches()[0].url, QUrl("http://plant.example/help"));
    CParamObj* pump = AddVar(app, "pump", 0);
    counter.presses = 0;
    QTest::keyClick(W(v), Qt::Key_F8);
    EXPECT_EQ(pump->dCurValue, 0.0);
    EXPECT_EQ(counter.presses, 0);
}

} // namespace
