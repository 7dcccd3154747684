// The page drawn offscreen and printed to a PDF through the printer device context.
#include "ViewTestSupport.h"

#include "korvane/QZBackShape.h"

#include <QDir>
#include <QFile>
#include <QImage>

#include <cstdlib>

using namespace view_test;

namespace {

void BuildPage(CExtDataModel& m)
{
    m.SetCanvasSize(CSize(400, 300));
    m.SetPagePosition(QZPRect(0, 0, 400, 300));
    auto* tank = AddShape<CQZRectShape>(m, "tank", QZPRect(40, 40, 140, 240));
    tank->SetBkColor(RGB(0, 0, 255));
    tank->SetLineColor(RGB(0, 0, 0));
    auto* lamp = AddShape<CQZEllipseShape2>(m, "lamp", QZPRect(200, 40, 260, 100));
    lamp->SetBkColor(RGB(0, 160, 0));
    lamp->PutPropBoolValue(PID_BLINK_ENABLED, TRUE);
    lamp->PutPropStringValue(PID_BLINK_CONDITION, "Alarm");
    auto* label = AddShape<CQZPSimpleLabelShape>(m, "label", QZPRect(200, 150, 380, 190));
    label->SetObjectCaption("Tank 1");
    label->SetFontColor(RGB(0, 0, 0));
}

QRgb At(const QImage& img, int x, int y) { return img.pixel(x, y) & 0xFFFFFF; }

} // namespace

class PrintRender : public ViewFixture {};

TEST_F(PrintRender, PageRendersShapesAndBlinkColours)
{
    CParamObj* alarm = AddVar(app, "Alarm", 0);
    CExtDataModel m;
    BuildPage(m);
    CQuillmarkView* v = Open(Save(m, "tanks.yjg"));
    ASSERT_NE(v, nullptr);
    QImage img = v->RenderPage();
    ASSERT_EQ(img.width(), 400);
    ASSERT_EQ(img.height(), 300);
    EXPECT_EQ(At(img, 90, 140), 0x0000FFu);   // the tank's fill
    EXPECT_EQ(At(img, 230, 70), 0x00A000u);   // the lamp, not blinking
    img.save(QDir(dir.path()).filePath("tanks.png"));
    if (const char* keep = std::getenv("QUILLMARK_TEST_IMAGES"))
        img.save(QString(keep) + "/view_tanks.png");

    SetVar(alarm, 1);
    app.NotifyObservers(QM_NOTIFY_DATA_CHANGED, nullptr);
    v->OnTimer(QM_TIMER_BLINK);
    img = v->RenderPage();
    EXPECT_EQ(At(img, 230, 70), 0xFF0000u);   // on phase: the blink colour
    if (const char* keep = std::getenv("QUILLMARK_TEST_IMAGES"))
        img.save(QString(keep) + "/view_tanks_blink.png");
    v->OnTimer(QM_TIMER_BLINK);
    img = v->RenderPage();
    EXPECT_EQ(At(img, 230, 70), 0x00A000u);   // off phase: its own colour again
}

TEST_F(PrintRender, PageBackgroundIsTheScreensColour)
{
    // A screen file whose model colour is set, with the background object every screen has:
    // the page shows the model's colour, not the background object's own fill
    CExtDataModel m;
    BuildPage(m);
    m.SetBkColor(RGB(40, 60, 80));
    ASSERT_NE(m.GetBackDrawComp(), nullptr);
    m.GetBackDrawComp()->SetBkColor(RGB(255, 255, 255));
    CQuillmarkView* v = Open(Save(m, "coloured.yjg"));
    ASSERT_NE(v, nullptr);
    const QImage img = v->RenderPage();
    EXPECT_EQ(At(img, 10, 10), 0x283C50u);   // empty page
    EXPECT_EQ(At(img, 390, 290), 0x283C50u);
    EXPECT_EQ(At(img, 90, 140), 0x0000FFu);  // the shapes over it
    if (const char* keep = std::getenv("QUILLMARK_TEST_IMAGES"))
        img.save(QString(keep) + "/view_page_colour.png");
}

TEST_F(PrintRender, PrintWritesTheScreenAsAPdfPage)
{
    const QString out = QDir(dir.path()).filePath("print");
    QDir().mkpath(out);
    qputenv("QUILLMARK_PRINT_DIR", out.toLocal8Bit());
    CExtDataModel m;
    BuildPage(m);
    CQuillmarkView* v = Open(Save(m, "tanks.yjg"));
    ASSERT_NE(v, nullptr);
    const QImage before = v->RenderPage();
    v->PrintPage();
    const QStringList pdfs = QDir(out).entryList({"*.pdf"}, QDir::Files);
    ASSERT_EQ(pdfs.size(), 1);
    QFile f(QDir(out).filePath(pdfs[0]));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF"));
    EXPECT_GT(bytes.size(), 1000);
    if (const char* keep = std::getenv("QUILLMARK_TEST_IMAGES"))
        QFile::copy(f.fileName(), QString(keep) + "/view_print.pdf");
    // Printing leaves the page as it was
    EXPECT_EQ(v->RenderPage(), before);
    qunsetenv("QUILLMARK_PRINT_DIR");
}
