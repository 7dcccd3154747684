// The demo's Library texts screen as it is shipped: its page timer script fills both library
// charts with the ramps through the composite host's table protocol, and the page draws them.
#include "korvane/QZPChartShape.h"
#include "screens/PropIds.h"

#include "ScreenScriptFixture.h"

#include <QDir>
#include <QImage>

namespace {

class DemoLibraryScreen : public ::testing::Test, protected screentest::ScreenScriptFixture {
protected:
    void SetUp() override { SetUpScreens(FALSE); }
    void TearDown() override { TearDownScreens(); }
};

} // namespace

TEST_F(DemoLibraryScreen, ThePageTimerScriptFillsBothCharts)
{
    // Demo.Ramp1 to Demo.Ramp4 get 10, 20, 30 and 40. They are added before the screen opens, so
    // the workspace already holds them when the view sets up its scripts.
    for (int i = 0; i < 4; ++i)
        SetValue(AddVar(("Demo.Ramp" + std::to_string(i + 1)).c_str()), 10.0 * (i + 1));
    CExtDataModel m;
    ASSERT_TRUE(m.OpenDocument(QM_SOURCE_DIR "/examples/demo/YjgFiles/libtexts.yjg")) << m.GetLastError().GetString();
    CQuillmarkView* v = Open(m, "libtexts.yjg");
    ASSERT_NE(v, nullptr);
    CString script;
    v->GetModel()->GetPropStringValue(script, screen_props::PID_PAGE_TIMER1_SCRIPT);
    // An empty body would run without any message, and the fault would show only later as a wrong
    // column count.
    ASSERT_FALSE(script.IsEmpty());
    // No timer tick is awaited: the body runs directly, with an empty key and a null shape because
    // a page script belongs to no shape.
    v->RunShapeScript(1011, CString(), nullptr, script, FALSE);
    EXPECT_TRUE(host.messages.empty()) << (host.messages.empty() ? "" : host.messages[0].GetString());
    for (const char* key : {"ramps_bars", "ramps_pie"}) {
        auto* chart = dynamic_cast<CQZPChartShape*>(v->GetModel()->FindRuntimeShape(key));
        ASSERT_NE(chart, nullptr) << key;
        const CQZPChartData* data = chart->GetChartData();
        ASSERT_EQ(data->GetColCount(), 4) << key;
        ASSERT_EQ(data->GetRowCount(), 1) << key;
        // The ramps are the columns of a single row and indices start at 0, so column 2 holds 30
        // and is titled "Ramp 3".
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(data->GetData(i, 0), 10.0 * (i + 1)) << key << " " << i;
        EXPECT_EQ(data->GetColText(2), "Ramp 3");
        EXPECT_EQ(data->GetRowText(0), "now");
    }
    const QImage img = v->RenderPage();
    QDir().mkpath(QM_TEST_OUTPUT_DIR);
    img.save(QM_TEST_OUTPUT_DIR "/demo_library_texts.png");
}
