// The frame host as the application drives it: the main frame's polling timer refreshes the
// views, and the export of the open screens writes SVG, HTML and PNG files.
#include "ViewTestSupport.h"

#include <QFile>
#include <QImage>

using namespace view_test;

class Host : public ViewFixture {};

TEST_F(Host, MainFrameTimerRunsTheEnginePassAndTheViewsRefresh)
{
    CParamObj* level = AddVar(app, "Level", 1);
    CExtDataModel m;
    m.SetCanvasSize(CSize(200, 100));
    m.SetPagePosition(QZPRect(0, 0, 200, 100));
    Bind(AddShape<CQZRectShape>(m, "box", QZPRect(10, 10, 60, 60)), "Level");
    CQuillmarkView* v = Open(Save(m, "main.yjg"));
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(host.GetMainFrame()->GetTimerPeriod(QM_TIMER_MAIN_REFRESH), app.m_pWorkSpace->m_nTimer);
    SetVar(level, 33);
    host.GetMainFrame()->OnTimer(QM_TIMER_MAIN_REFRESH);
    EXPECT_DOUBLE_EQ(v->GetModel()->FindRuntimeShape("box")->GetCurrentValue(), 33.0);
}

TEST_F(Host, ASecondStartBringsTheMainFrameBack)
{
    host.ShowMainFrame();
    host.GetMainFrame()->ShowWindow(SW_MINIMIZE);
    ASSERT_TRUE(host.GetMainFrame()->IsIconic());
    host.ActivateMainFrame();
    EXPECT_FALSE(host.GetMainFrame()->IsIconic());
    EXPECT_TRUE(host.GetMainFrame()->IsWindowVisible());
}

TEST_F(Host, ExportWritesSvgHtmlAndPngOfEachShownScreen)
{
    CExtDataModel a, b;
    for (CExtDataModel* m : {&a, &b}) {
        m->SetCanvasSize(CSize(200, 100));
        m->SetPagePosition(QZPRect(0, 0, 200, 100));
        AddShape<CQZRectShape>(*m, "box", QZPRect(10, 10, 60, 60))->SetBkColor(RGB(255, 0, 0));
    }
    ASSERT_NE(Open(Save(a, "one.yjg")), nullptr);
    CQuillmarkView* hidden = Open(Save(b, "two.yjg"));
    ASSERT_NE(hidden, nullptr);
    hidden->ClosePage();
    const CString out = FromNativePath(QDir(dir.path()).filePath("export"));
    // The preview page goes into the test's folder, not the system's temporary one
    CExtDataModel::SetPreviewFolder(FromNativePath(dir.path()));
    const std::vector<CString> files = host.ExportOpenScreens(out);
    CExtDataModel::SetPreviewFolder("");
    ASSERT_EQ(files.size(), 3u);  // the hidden screen is not exported
    EXPECT_TRUE(files[0].Right(7) == "one.svg");
    EXPECT_TRUE(files[1].Right(8) == "one.html");
    EXPECT_TRUE(files[2].Right(7) == "one.png");
    QFile svg(ToNativePath(files[0]));
    ASSERT_TRUE(svg.open(QIODevice::ReadOnly));
    EXPECT_TRUE(svg.readAll().contains("<svg"));
    QFile html(ToNativePath(files[1]));
    ASSERT_TRUE(html.open(QIODevice::ReadOnly));
    EXPECT_TRUE(html.readAll().contains("one.svg"));
    const QImage png(ToNativePath(files[2]));
    ASSERT_EQ(png.width(), 200);
    EXPECT_EQ(png.pixel(35, 35) & 0xFFFFFF, 0xFF0000u);
}

TEST_F(Host, KeepOthersOpenIsReadFromTheScreenFile)
{
    CExtDataModel m;
    m.PutPropIntValue(PID_PAGE_KEEP_OTHERS, 1);
    EXPECT_EQ(host.ReadKeepOthersOpen(Save(m, "keep.yjg")), 1);
    EXPECT_EQ(host.ReadKeepOthersOpen(ScreenPath("missing.yjg")), 0);
}
