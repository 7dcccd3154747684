// The operator on the sliders and switches of a running screen: real mouse events on the
// view's window, through the canvas to the shapes, and from there into the variables.
#include "ActionsTestSupport.h"

#include "platform/win/Res.h"
#include "shapes/controls/MyHorzSliderShape.h"
#include "shapes/controls/MyNewSwitchShape.h"
#include "shapes/drawn/SliderShape.h"
#include "shapes/drawn/SwitchPictureShape.h"

using namespace actions_test;

namespace {

// Lays the four shapes out in a model of its own, saves it as a screen file and opens that file,
// so the tests meet the shapes of the opened view and not the objects created here. That is why
// they look them up by key.
class SymbolInput : public ActionsFixture {
protected:
    void SetUp() override
    {
        ActionsFixture::SetUp();
        QZSetCompositeResourceLoader(&res::CompositeTemplate);
        level = AddVar("level", QZ_VALUE(0.0));
        flow = AddVar("flow", QZ_VALUE(0.0));
        CExtDataModel m;
        m.SetCanvasSize(CSize(300, 260));
        m.SetPagePosition(QZPRect(0, 0, 300, 260));
        auto* vert = new CMyVertSliderShape;
        vert->Create(QZPRect(20, 20, 60, 136), "");
        vert->SetKeyId1("vert");
        vert->SetKeyId3("level");
        m.InsertShape(vert);
        auto* horz = new CMyHorzSliderShape;
        horz->Create(QZPRect(100, 20, 260, 60), "");
        // A range that starts at 10 and not at 0 makes the click test check the offset as well as
        // the scale.
        horz->SetMinValue(10);
        horz->SetMaxValue(110);
        horz->SetKeyId1("horz");
        horz->SetKeyId3("flow");
        m.InsertShape(horz);
        auto* lamp = new CMyNewSwitchShape;
        // The rectangle is one unit wide and high, yet the tests click this switch at (130, 180)
        // and (105, 225), so it does not bound the running shape.
        lamp->Create(QZPRect(100, 150, 101, 151), "");
        lamp->SetKeyId1("lamp");
        m.InsertShape(lamp);
        auto* knife = new CMySwitchShape1;
        knife->Create(QZPRect(200, 150, 201, 151), "");
        knife->SetKeyId1("knife");
        m.InsertShape(knife);
        ASSERT_TRUE(m.SaveDocument(ScreenPath("main.yjg"))) << m.GetLastError().GetString();
        view = OpenScreen("main.yjg");
        ASSERT_NE(view, nullptr);
        view->RenderPage();
    }
    void TearDown() override
    {
        // The loader is global, so it is reset for later tests, and only after the base class has
        // taken the screen down.
        ActionsFixture::TearDown();
        QZSetCompositeResourceLoader(nullptr);
    }
    template <class T>
    T* Shape(const char* key)
    {
        // Gives null for an unknown key and equally for a shape of another type, so each test
        // asserts the result first.
        return dynamic_cast<T*>(view->GetModel()->FindCompWithName(key));
    }
    QWidget* W() { return view->GetWidget(); }

    CParamObj* level = nullptr;
    CParamObj* flow = nullptr;
};

}  // namespace

TEST_F(SymbolInput, DraggingAndReleasingTheSlidersWritesTheirVariables)
{
    auto* vert = Shape<CMyVertSliderShape>("vert");
    ASSERT_NE(vert, nullptr);
    // The thumb of 0 sits at the track's top (y 28); the drag follows the pointer.
    QTest::mousePress(W(), Qt::LeftButton, {}, QPoint(35, 28));
    ASSERT_TRUE(vert->IsDragging());
    QTest::mouseMove(W(), QPoint(35, 58));
    QCoreApplication::processEvents();
    EXPECT_DOUBLE_EQ(level->dCurValue, 30.0);
    // No move precedes the release at y 78, so the value 50 (78 - 28) shows that the release point
    // itself counts.
    QTest::mouseRelease(W(), Qt::LeftButton, {}, QPoint(35, 78));
    QCoreApplication::processEvents();
    EXPECT_FALSE(vert->IsDragging());
    EXPECT_DOUBLE_EQ(level->dCurValue, 50.0);
    EXPECT_EQ(vert->GetPosition(), 50);

    // A click on the horizontal track: 10 + 72 * 100 / 144 at 80 in from its left edge.
    auto* horz = Shape<CMyHorzSliderShape>("horz");
    ASSERT_NE(horz, nullptr);
    QTest::mouseClick(W(), Qt::LeftButton, {}, QPoint(180, 40));
    QCoreApplication::processEvents();
    EXPECT_DOUBLE_EQ(flow->dCurValue, 60.0);
    // One pixel inside the right edge the same formula gives 10 + 151 * 100 / 144, about 114.9, so
    // the value is held at the maximum of 110.
    QTest::mouseClick(W(), Qt::LeftButton, {}, QPoint(259, 40));
    QCoreApplication::processEvents();
    EXPECT_DOUBLE_EQ(flow->dCurValue, 110.0);
}

TEST_F(SymbolInput, ClicksSwapTheSwitchesAndTheOnOffSwitchOnlyInItsClickArea)
{
    auto* lamp = Shape<CMyNewSwitchShape>("lamp");
    auto* knife = Shape<CMySwitchShape1>("knife");
    ASSERT_NE(lamp, nullptr);
    ASSERT_NE(knife, nullptr);
    ASSERT_TRUE(lamp->IsOn());
    ASSERT_TRUE(knife->IsOn());
    const struct {
        QPoint at;
        bool lampOn, knifeOn;
    } clicks[] = {
        {{130, 180}, false, true},  // inside the click area (110, 160)-(150, 200)
        {{105, 225}, false, true},  // on the switch, beside its click area
        {{130, 180}, true, true},
        {{220, 170}, true, false},
        {{220, 170}, true, true},
    };
    // The rows build on each other: both switches start on and each click acts on the state left
    // by the row before. Checking both every time shows that a click on one leaves the other
    // alone.
    for (const auto& c : clicks) {
        QTest::mouseClick(W(), Qt::LeftButton, {}, c.at);
        QCoreApplication::processEvents();
        EXPECT_EQ(bool(lamp->IsOn()), c.lampOn) << c.at.x() << "," << c.at.y();
        EXPECT_EQ(bool(knife->IsOn()), c.knifeOn) << c.at.x() << "," << c.at.y();
    }
    const QImage page = view->RenderPage();
    QDir().mkpath(QM_TEST_OUTPUT_DIR);
    page.save(QStringLiteral(QM_TEST_OUTPUT_DIR "/symbol_input.png"));
    // The mask drops the alpha byte. The check relies on the last rows having left the lamp
    // switched on.
    EXPECT_EQ(page.pixel(130, 215) & 0xFFFFFF, 0xFF0000u) << "the bar of a switch that is on is red";
}
