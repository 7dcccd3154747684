// The frame host as the application drives it: the main frame's polling timer refreshes the
// views, and the export of the open screens writes SVG, HTML and PNG files.
#include "ViewTestSupport.h"

#include "shapes/controls/ExtGridWndShape.h"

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

TEST_F(Host, TheExportedPictureHoldsTheShapesWindows)
{
    // A grid is a child window over its shape: the picture shows its white cells and its
    // column titles, where the page's own colour would show without it
    CExtDataModel m;
    m.SetCanvasSize(CSize(300, 200));
    m.SetPagePosition(QZPRect(0, 0, 300, 200));
    m.SetBkColor(RGB(200, 220, 240));
    auto* grid = AddShape<CExtGridWndShape>(m, "grid", QZPRect(20, 20, 280, 180));
    grid->SetBkColor(RGB(255, 255, 255));
    grid->PutPropStringValue(P_ID_TEXT_LINES, "Tank\r\nLevel");
    CQuillmarkView* v = Open(Save(m, "grid.yjg"));
    ASSERT_NE(v, nullptr);
    const QImage png = v->RenderPage();
    png.save(QString(QM_TEST_OUTPUT_DIR) + "/export_with_windows.png");
    EXPECT_EQ(png.pixel(10, 10) & 0xFFFFFF, 0xC8DCF0u);  // the page
    EXPECT_EQ(png.pixel(150, 150) & 0xFFFFFF, 0xFFFFFFu); // the grid's empty cells
    int dark = 0;
    for (int y = 20; y < 45; ++y)
        for (int x = 20; x < 150; ++x)
            dark += qGray(png.pixel(x, y)) < 100;
    EXPECT_GT(dark, 20) << "the column titles";
}

TEST_F(Host, KeepOthersOpenIsReadFromTheScreenFile)
{
    CExtDataModel m;
    m.PutPropIntValue(PID_PAGE_KEEP_OTHERS, 1);
    EXPECT_EQ(host.ReadKeepOthersOpen(Save(m, "keep.yjg")), 1);
    EXPECT_EQ(host.ReadKeepOthersOpen(ScreenPath("missing.yjg")), 0);
}
