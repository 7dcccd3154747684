// The demo's diagram screen as it is shipped: its buttons' scripts run in turn on the real
// run-time view (JScript, the demo's language) and the screen counted and drawn after each;
// two of them drive the feed line and the pump skid through their own script objects.
#include "korvane/QZBasicShapes.h"
#include "korvane/QZListCtrlShape.h"
#include "korvane/QZCompositeShape.h"
#include "korvane/QZLinkShape.h"
#include "korvane/QZPortShape.h"
#include "screens/PropIds.h"

#include "ScreenScriptFixture.h"

#include <QImage>

#include <cstdlib>

namespace {

class DemoDiagramScreen : public ::testing::Test, protected screentest::ScreenScriptFixture {
protected:
    void SetUp() override { SetUpScreens(FALSE); }
    void TearDown() override { TearDownScreens(); }
    // Runs the click script of the button as a click on it would
    void Press(CQuillmarkView* v, const char* button)
    {
        CQZDrawShape* b = v->GetModel()->FindRuntimeShape(button);
        ASSERT_NE(b, nullptr) << button;
        CString script;
        b->GetPropStringValue(script, screen_props::PID_CLICK_SCRIPT);
        v->RunShapeScript(1009, button, b, script, FALSE);
        ASSERT_TRUE(host.messages.empty()) << host.messages.front().GetString();
    }
    static int Tanks(CQuillmarkView* v)
    {
        int n = 0;
        for (CQZDrawShape* s : v->GetModel()->GetShapes())
            n += s->IsKindOf(RUNTIME_CLASS(CQZEllipseShape)) ? 1 : 0;
        return n;
    }
    static int StoreLinks(CQuillmarkView* v)
    {
        return int(static_cast<CQZDrawPortsShape*>(v->GetModel()->FindRuntimeShape("store"))->GetAllFromLinks().size());
    }
};

} // namespace

TEST_F(DemoDiagramScreen, ButtonsBuildRearrangeAndUndo)
{
    CExtDataModel m;
    ASSERT_TRUE(m.OpenDocument(QM_SOURCE_DIR "/examples/demo/YjgFiles/diagram.yjg")) << m.GetLastError().GetString();
    CQuillmarkView* v = Open(m, "diagram.yjg");
    ASSERT_NE(v, nullptr);
    struct Step {
        const char* button;
        int tanks, storeLinks;
    };
    const Step steps[] = {{"add_button", 1, 1}, {"add_button", 2, 2},    {"turn_button", 2, 2}, {"remove_button", 1, 1},
                          {"undo_button", 2, 2}, {"redo_button", 1, 1}, {"undo_button", 2, 2}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.button);
        Press(v, s.button);
        EXPECT_EQ(Tanks(v), s.tanks);
        EXPECT_EQ(StoreLinks(v), s.storeLinks);
    }
    // The batch list takes two more fields and no more; its linked field keeps its link
    for (int i = 0; i < 3; ++i)
        Press(v, "field_button");
    auto* batch = dynamic_cast<CQZListCtrlShape*>(v->GetModel()->FindRuntimeShape("batch"));
    ASSERT_NE(batch, nullptr);
    ASSERT_EQ(batch->GetObjects().size(), 5u);
    EXPECT_TRUE(batch->GetFieldAt(3)->IsRequired());
    EXPECT_EQ(batch->FindPortFromIndex(1, FALSE)->GetLinkCount(), 1);
    // The feed line turned round, and back; the skid's parts hot, and cool again
    auto* feed = static_cast<CQZLinkShape*>(v->GetModel()->FindRuntimeShape("feedline"));
    auto* skid = static_cast<CQZCompositeShape*>(v->GetModel()->FindRuntimeShape("skid"));
    ASSERT_NE(feed, nullptr);
    ASSERT_NE(skid, nullptr);
    const struct {
        const char* button;
        const char* from;
        COLORREF line, parts;
    } hosts[] = {{"reverse_button", "mixer", 255, RGB(200, 200, 200)},
                 {"skid_button", "mixer", 255, 255},
                 {"reverse_button", "feed", RGB(0, 0, 160), 255}};
    for (const auto& h : hosts) {
        SCOPED_TRACE(h.button);
        Press(v, h.button);
        EXPECT_EQ(feed->FromNode(), v->GetModel()->FindRuntimeShape(h.from));
        EXPECT_EQ(feed->GetLineColor(), h.line);
        EXPECT_EQ(skid->GetShapeAt(1)->GetBkColor(), h.parts);
    }
    EXPECT_TRUE(skid->GetShapeAt(0)->GetShadow());
    CQZDrawShape* mixer = v->GetModel()->FindRuntimeShape("mixer");
    EXPECT_EQ(mixer->GetRotateAngle(), 150);
    EXPECT_EQ(v->GetModel()->FindRuntimeShape("store")->GetDrawRect().top, 100);
    v->GetModel()->SetPagePosition(QZPRect(0, 0, 620, 480));  // the screen's own page
    const QImage img = v->RenderPage();
    if (const char* keep = std::getenv("QUILLMARK_TEST_IMAGES"))
        img.save(QString(keep) + "/demo_diagram.png");
    // the two tanks' outlines in their row
    auto dark = [&img](int x, int y) { return qGray(img.pixel(x, y)) < 128; };
    EXPECT_TRUE(dark(65, 190) || dark(65, 191));
    EXPECT_TRUE(dark(155, 190) || dark(155, 191));
}
