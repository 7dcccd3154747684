// Tooltip texts of the run-time view: new only when the mouse reaches another snap rectangle.
#include "MouseTestSupport.h"

#include "korvane/QZRectShape.h"

using namespace mouse_test;

namespace {

class ToolTipTest : public MouseFixture {
protected:
    void SetUp() override
    {
        MouseFixture::SetUp();
        QZSetShapeToolTip(AddShape<CQZRectShape>(m, "level", QZPRect(10, 10, 60, 40)), "Level high");
        QZSetShapeToolTip(AddShape<CQZRectShape>(m, "pair", QZPRect(100, 10, 150, 40)), "Pump 1,running");
        AddShape<CQZRectShape>(m, "bare", QZPRect(10, 100, 60, 140));
        QZSetShapeToolTip(AddShape<CQZRectShape>(m, "P1", QZPRect(200, 100, 260, 140)), "Main pump");
        // two shapes on one place: the upper one takes the point, both count as one place
        QZSetShapeToolTip(AddShape<CQZRectShape>(m, "under", QZPRect(200, 10, 250, 40)), "under");
        QZSetShapeToolTip(AddShape<CQZRectShape>(m, "over", QZPRect(200, 10, 250, 40)), "over");
        v = OpenPage(m);
        ASSERT_NE(v, nullptr);
    }
    CExtDataModel m;
    CQuillmarkView* v = nullptr;
};

struct Step {
    int x, y;
    BOOL result;
    const char* text;
};

TEST_F(ToolTipTest, RunModeTextsChangeOnlyWithThePlace)
{
    const Step steps[] = {
        {20, 20, TRUE, "Brackwen HMI Solution@Level high"},
        {40, 30, FALSE, "None description!"},  // the same shape
        {120, 20, TRUE, "Pump 1,running"},     // a comma: shown unchanged
        {30, 120, TRUE, "Brackwen HMI Solution@"},
        {300, 250, FALSE, "None description!"},  // nothing there
        {31, 121, FALSE, "None description!"},   // back on the shape whose text was the last
        {20, 20, TRUE, "Brackwen HMI Solution@Level high"},
        {220, 20, TRUE, "Brackwen HMI Solution@over"},
        {230, 30, FALSE, "None description!"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << s.x << "," << s.y);
        QZP_TOOLTIP_INFO info;
        EXPECT_EQ(v->GenToolTip(CPoint(s.x, s.y), info), s.result);
        EXPECT_STREQ(info.strText.GetString(), s.text);
        EXPECT_EQ(info.nFlag, s.result ? 0 : -1);
    }
}

TEST_F(ToolTipTest, DesignModeShowsTheNames)
{
    v->GetModel()->SetDesignMode(TRUE);
    const Step steps[] = {
        {220, 120, TRUE, "N:P1ID:P1@Main pump"},
        {230, 130, FALSE, "Just for testing"},
        {300, 250, FALSE, "Just for testing"},
        {20, 20, TRUE, "N:levelID:level@Level high"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << s.x << "," << s.y);
        QZP_TOOLTIP_INFO info;
        EXPECT_EQ(v->GenToolTip(CPoint(s.x, s.y), info), s.result);
        EXPECT_STREQ(info.strText.GetString(), s.text);
    }
}

} // namespace
