// The image buttons on a running screen: real mouse and key events on the view's window turn
// into the toggle value the button reports, which the view writes into the variable of the
// button's third key; the space key presses and releases without a write; a push button
// pressed, dragged out and back and released writes nothing.
#include "ActionsTestSupport.h"

#include "shapes/controls/ZTImageButton.h"
#include "shapes/drawn/HMIAdvanceImageButton.h"

using namespace actions_test;

namespace {

class ImageButtonsOnAView : public ActionsFixture {
protected:
    void SetUp() override
    {
        ActionsFixture::SetUp();
        v = AddVar("v", QZ_VALUE(0));
        w = AddVar("w", QZ_VALUE(0));
        CExtDataModel m;
        m.SetCanvasSize(CSize(300, 200));
        m.SetPagePosition(QZPRect(0, 0, 300, 200));
        auto* a = new CHMIAdvanceImageButton;
        a->Create(QZPRect(20, 20, 120, 70), "");
        a->SetKeyId1("b636");
        a->SetKeyId3("v");
        m.InsertShape(a);
        auto* z = new CZTImageButton;
        z->Create(QZPRect(150, 20, 250, 70), "Go");
        z->SetKeyId1("b816");
        z->SetKeyId3("w");
        m.InsertShape(z);
        ASSERT_TRUE(m.SaveDocument(ScreenPath("main.yjg"))) << m.GetLastError().GetString();
        view = OpenScreen("main.yjg");
        ASSERT_NE(view, nullptr);
        b636 = dynamic_cast<CHMIAdvanceImageButton*>(view->GetModel()->FindCompWithName("b636"));
        b816 = dynamic_cast<CZTImageButton*>(view->GetModel()->FindCompWithName("b816"));
        ASSERT_NE(b636, nullptr);
        ASSERT_NE(b816, nullptr);
    }
    void Key(Qt::Key k)
    {
        QTest::keyClick(view->GetWidget(), k);
        QCoreApplication::processEvents();
    }
    CParamObj* v = nullptr;
    CParamObj* w = nullptr;
    CHMIAdvanceImageButton* b636 = nullptr;
    CZTImageButton* b816 = nullptr;
};

TEST_F(ImageButtonsOnAView, ToggleClicksWriteTheVariableAndTheSpaceKeyDoesNot)
{
    const struct {
        QPoint at;
        CParamObj* var;
    } buttons[] = {{QPoint(60, 40), v}, {QPoint(200, 40), w}};
    for (int i = 0; i < 2; ++i) {
        CParamObj* var = buttons[i].var;
        for (double want : {1.0, 0.0, 1.0}) {
            Click(buttons[i].at);
            EXPECT_DOUBLE_EQ(var->dCurValue, want) << i;
        }
        // The space key goes to the button last pressed: pressed look and back, no write
        var->dCurValue = 7;
        Key(Qt::Key_Space);
        EXPECT_DOUBLE_EQ(var->dCurValue, 7.0) << i;
    }
    EXPECT_EQ(b636->GetCurrentValue(), 1.0);
    EXPECT_EQ(b816->GetCurrentValue(), 1.0);
    EXPECT_FALSE(b816->m_bDown) << "the key release let go";
}

TEST_F(ImageButtonsOnAView, PushButtonsWriteNothing)
{
    b636->m_bToggleMode = FALSE;
    QWidget* wgt = view->GetWidget();
    QTest::mousePress(wgt, Qt::LeftButton, {}, QPoint(60, 40));
    EXPECT_TRUE(b636->m_bPressed);
    QMouseEvent out(QEvent::MouseMove, QPointF(200, 150), QPointF(200, 150), Qt::NoButton, Qt::LeftButton, {});
    QCoreApplication::sendEvent(wgt, &out);
    EXPECT_FALSE(b636->m_bPressed) << "dragged out: the released frame";
    QMouseEvent back(QEvent::MouseMove, QPointF(70, 45), QPointF(70, 45), Qt::NoButton, Qt::LeftButton, {});
    QCoreApplication::sendEvent(wgt, &back);
    EXPECT_TRUE(b636->m_bPressed) << "dragged back";
    QTest::mouseRelease(wgt, Qt::LeftButton, {}, QPoint(70, 45));
    QCoreApplication::processEvents();
    EXPECT_FALSE(b636->m_bPressed);
    EXPECT_DOUBLE_EQ(v->dCurValue, 0.0);
}

}  // namespace
