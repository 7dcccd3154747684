// The demo's Widgets screen as it is shipped: its page script fills the grid, the record list
// and the tree through their script objects when the screen opens, and its Refill button
// leaves them as they were.
#include "charts/HMIListCtrlShape.h"
#include "charts/HMIRecordListCtrl.h"
#include "korvane/QZPNewGridShape.h"
#include "screens/PropIds.h"
#include "shapes/controls/HMIShapeTreeView.h"
#include "shapes/controls/HMITreeCtrlShape.h"

#include "../screens/scripts/ScreenScriptFixture.h"

#include <QImage>
#include <QWidget>

#include <cstdlib>

namespace {

class DemoWidgetsScreen : public ::testing::Test, protected screentest::ScreenScriptFixture {
protected:
    void SetUp() override { SetUpScreens(FALSE); }
    void TearDown() override { TearDownScreens(); }

    void ExpectFilled(CQuillmarkView* v)
    {
        auto* grid = dynamic_cast<CQZPNewGridShape*>(v->GetModel()->FindRuntimeShape("grid"));
        ASSERT_NE(grid, nullptr);
        EXPECT_EQ(grid->GetTotalColumns(), 3);
        ASSERT_EQ(grid->GetTotalRows(), 3);
        EXPECT_EQ(grid->GetRowText(0), "Tank 1\t412.26\tfilling");
        EXPECT_EQ(grid->GetItemText(2, 1), "96.04");
        auto* list = dynamic_cast<CHMIListCtrlShape*>(v->GetModel()->FindRuntimeShape("rlist"));
        ASSERT_NE(list, nullptr);
        ASSERT_NE(list->GetListCtrl(), nullptr);
        EXPECT_EQ(list->GetListCtrl()->GetItemCount(), 4);
        EXPECT_EQ(list->GetListCtrl()->GetItemText(3, 1), "maintenance");
        auto* tree = dynamic_cast<CHMITreeCtrlShape*>(v->GetModel()->FindRuntimeShape("tree"));
        ASSERT_NE(tree, nullptr);
        ASSERT_NE(tree->GetTreeCtrl(), nullptr);
        EXPECT_EQ(tree->GetTreeCtrl()->GetCount(), 8u);
        EXPECT_EQ(tree->GetTreeCtrl()->GetItemText(tree->GetTreeCtrl()->GetSelectedItem()), "Tank 2");
    }
};

} // namespace

TEST_F(DemoWidgetsScreen, PageScriptFillsGridListAndTree)
{
    CExtDataModel m;
    ASSERT_TRUE(m.OpenDocument(QM_SOURCE_DIR "/examples/demo/YjgFiles/widgets.yjg")) << m.GetLastError().GetString();
    const CString path = FromNativePath(QDir(dir.path()).filePath("YjgFiles/widgets.yjg"));
    ASSERT_TRUE(m.SaveDocument(path));
    ASSERT_TRUE(host.OpenScreen(path));
    CQuillmarkView* v = host.GetDocuments().back()->GetRuntimeView();
    ASSERT_NE(v, nullptr);
    if (v->IsPageOpenPending())
        v->RenderPage();
    ASSERT_TRUE(host.messages.empty()) << host.messages.front().GetString();
    ExpectFilled(v);
    // The page with the list's and the tree's windows over it
    const QImage img = v->GetWidget()->grab().toImage();
    if (const char* keep = std::getenv("QUILLMARK_TEST_IMAGES"))
        img.save(QString(keep) + "/demo_widgets.png");
    EXPECT_EQ(img.pixel(100, 100) & 0xFFFFFFu, 0x0078D7u); // the grid's selected row
    // The refill runs the same script again
    CString refill;
    v->GetModel()->FindRuntimeShape("refill_button")->GetPropStringValue(refill, screen_props::PID_CLICK_SCRIPT);
    v->RunShapeScript(1009, "k", nullptr, refill, FALSE);
    ASSERT_TRUE(host.messages.empty()) << host.messages.front().GetString();
    ExpectFilled(v);
}
