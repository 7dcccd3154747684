// The demo's History screen as it is shipped: its buttons open the History Report and the
// warning report by their click actions and the chart report by their script, and the page
// draws them.
#include "screens/PropIds.h"
#include "screens/ShapeActions.h"

#include "ScreenScriptFixture.h"

#include "platform/win/CDialog.h"
#include "platform/win/ModalLoop.h"

#include <QDir>
#include <QImage>

namespace {

class DemoHistoryScreen : public ::testing::Test, protected screentest::ScreenScriptFixture {
protected:
    void SetUp() override { SetUpScreens(FALSE); }
    void TearDown() override { TearDownScreens(); }
};

} // namespace

TEST_F(DemoHistoryScreen, ButtonsOpenTheReports)
{
    CExtDataModel m;
    ASSERT_TRUE(m.OpenDocument(QM_SOURCE_DIR "/examples/demo/YjgFiles/history.yjg")) << m.GetLastError().GetString();
    CQuillmarkView* v = Open(m, "history.yjg");
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->GetModel()->FindRuntimeShape("history_button")->GetEventType(), QM_ACTION_HISTORY_REPORT);
    EXPECT_EQ(v->GetModel()->FindRuntimeShape("warning_button")->GetEventType(), QM_ACTION_ALARM_REPORT);
    CQZDrawShape* chart = v->GetModel()->FindRuntimeShape("chart_button");
    ASSERT_NE(chart, nullptr);
    CString script, caption;
    chart->GetPropStringValue(script, screen_props::PID_CLICK_SCRIPT);
    win::OnNextModal([&](CWnd* w) {
        w->GetWindowText(caption);
        static_cast<CDialog*>(w)->EndDialog(IDOK);
    });
    v->RunShapeScript(1009, "chart_button", chart, script, FALSE);
    win::ClearModalCallbacks();
    EXPECT_EQ(caption, "Report");
    EXPECT_TRUE(host.messages.empty());
    const QImage img = v->RenderPage();
    QDir().mkpath(QM_TEST_OUTPUT_DIR);
    img.save(QM_TEST_OUTPUT_DIR "/demo_history.png");
    // the buttons' blue
    const QRgb b = img.pixel(30, 70);
    EXPECT_TRUE(qBlue(b) > 150 && qRed(b) < 120) << std::hex << b;
}
