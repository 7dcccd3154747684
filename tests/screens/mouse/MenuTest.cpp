// The right button on a running page: a shape's own menu, the zoom menu of the page, then the
// operator's file menu, chosen through the platform layer's menu chooser.
#include "MouseTestSupport.h"

#include "korvane/QZRectShape.h"

using namespace mouse_test;

namespace {

const std::vector<UINT> kFileMenu = {32795, 32796, 32806, 32799, UINT(-1), 0, 57665};
const std::vector<UINT> kZoomMenu = {41125, 0, 41127, 41129, 0, 32801};

class MenuTest : public MouseFixture {
protected:
    CQuillmarkView* Page(const CString& definition, BOOL bZoomMenu = FALSE)
    {
        pump1 = AddVar(app, "pump1", 0);
        pump2 = AddVar(app, "pump2", 0);
        AddShape<CQZRectShape>(m, "plain", QZPRect(10, 10, 60, 60));
        AddShape<CQZRectShape>(m, "menu", QZPRect(100, 10, 160, 60))->PutPropStringValue(PID_POPUP_MENU, definition);
        m.PutPropBoolValue(PID_PAGE_ZOOM_POPUP, bZoomMenu);
        v = OpenPage(m);
        return v;
    }
    void RightClick(QPoint at) { QTest::mouseClick(W(v), Qt::RightButton, Qt::NoModifier, at); }

    CExtDataModel m;
    CQuillmarkView* v = nullptr;
    CParamObj* pump1 = nullptr;
    CParamObj* pump2 = nullptr;
};

TEST_F(MenuTest, ShapeMenuThenFileMenu)
{
    ASSERT_NE(Page("Start$11#pump1@Stop$12#pump1"), nullptr);
    picks = {32050, 0};
    RightClick({130, 30});
    ASSERT_EQ(menus.size(), 2u);
    EXPECT_EQ(menus[0].ids, (std::vector<UINT>{32050, 32051}));
    EXPECT_EQ(menus[0].texts, (std::vector<std::string>{"Start", "Stop"}));
    EXPECT_EQ(menus[1].ids, kFileMenu);
    EXPECT_EQ(menus[1].texts[2], "Export to Web...");
    // the view takes the export command through the main frame's routing
    EXPECT_EQ(menus[1].Flags(32806) & MF_GRAYED, 0u);
    EXPECT_EQ(v->m_pRightClickShape, Find(v, "menu"));
    // Start performs action 10 on pump1, Stop action 11
    EXPECT_EQ(pump1->dCurValue, 1.0);
    picks = {32051, 0};
    RightClick({130, 30});
    EXPECT_EQ(pump1->dCurValue, 0.0);
}

TEST_F(MenuTest, EmptyCanvasShowsTheFileMenuAlone)
{
    ASSERT_NE(Page("Start$11#pump1"), nullptr);
    RightClick({300, 200});
    ASSERT_EQ(menus.size(), 1u);
    EXPECT_EQ(menus[0].ids, kFileMenu);
    EXPECT_EQ(v->m_pRightClickShape, nullptr);
    // a shape without a menu definition goes straight to the file menu too
    menus.clear();
    RightClick({30, 30});
    ASSERT_EQ(menus.size(), 1u);
    EXPECT_EQ(menus[0].ids, kFileMenu);
    EXPECT_EQ(v->m_pRightClickShape, Find(v, "plain"));
}

TEST_F(MenuTest, ZoomMenuComesFirstOnAnEmptyPlaceWhenThePageOffersIt)
{
    ASSERT_NE(Page("Start$11#pump1", TRUE), nullptr);
    CQZPCanvasCore& canvas = v->GetCanvas();
    RightClick({300, 200});
    ASSERT_EQ(menus.size(), 2u);
    EXPECT_EQ(menus[0].ids, kZoomMenu);
    EXPECT_EQ(menus[0].texts[2], "Zoomto 100%");
    EXPECT_EQ(menus[1].ids, kFileMenu);
    // showing the zoom menu switches auto panning on, and its item shows it
    EXPECT_TRUE(canvas.m_bAutoPanning);
    EXPECT_TRUE(canvas.m_bAutoPanning2);
    EXPECT_NE(menus[0].Flags(32801) & MF_CHECKED, 0u);
    // the command switches both off, and on again
    v->SendMessage(WM_COMMAND, MAKEWPARAM(32801, 0), 0);
    EXPECT_FALSE(canvas.m_bAutoPanning);
    EXPECT_FALSE(canvas.m_bAutoPanning2);
    v->SendMessage(WM_COMMAND, MAKEWPARAM(32801, 0), 0);
    EXPECT_TRUE(canvas.m_bAutoPanning && canvas.m_bAutoPanning2);
    // zooming from the menu; on a shape the zoom menu stays away
    menus.clear();
    picks = {41129, 0};
    RightClick({300, 200});
    EXPECT_EQ(canvas.GetZoomPercent(), 200);
    menus.clear();
    RightClick({20 * 2, 20 * 2});
    ASSERT_EQ(menus.size(), 1u);
    EXPECT_EQ(menus[0].ids, kFileMenu);
}

TEST_F(MenuTest, ItemsBeyondTheCommandRangeAndItemsWithoutKindDoNothing)
{
    // 52 items: item i sets pump2 when it is item 50 (32100) or pump1 when it is 51 (32101);
    // item 0 has no "$" and no "#", item 1 no kind before "#"
    CString def = "Reset@$#pump1";
    for (int i = 2; i < 52; ++i)
        def += i == 50 ? "@fifty$11#pump2" : i == 51 ? "@last$11#pump1" : "@x$0#";
    ASSERT_NE(Page(def), nullptr);
    struct Case {
        UINT pick;
        double pump1, pump2;
    } cases[] = {{32050, 0, 0}, {32051, 0, 0}, {32101, 0, 0}, {32100, 0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pick);
        menus.clear();
        picks = {c.pick, 0};
        RightClick({130, 30});
        ASSERT_EQ(menus.size(), 2u);
        ASSERT_EQ(menus[0].ids.size(), 52u);
        EXPECT_EQ(menus[0].ids.back(), 32101u);
        EXPECT_EQ(menus[0].texts[0], "Reset");
        EXPECT_EQ(pump1->dCurValue, c.pump1);
        EXPECT_EQ(pump2->dCurValue, c.pump2);
    }
}

} // namespace
