// SVG export: the document parses back as XML with the header the format fixes and the shapes'
// elements, renders (written as a PNG beside the test output to look at), and the preview page
// embeds the full path of the file.
#include "ScreenTestSupport.h"

#include "ExtSource/render/NewVisualProxy.h"
#include "korvane/QZCompositeShape.h"
#include "korvane/QZGlobal.h"
#include "korvane/QZHyLinkShape.h"
#include "korvane/QZImageShape.h"
#include "korvane/QZLabelShape.h"
#include "korvane/QZLineShape.h"
#include "korvane/QZLinkShape.h"
#include "korvane/QZPCanvasCore.h"
#include "korvane/QZPMeter.h"
#include "korvane/QZPVisualProxy.h"
#include "korvane/QZRectShape.h"
#include "korvane/QZWndControlShape.h"
#include "platform/gdiplus/CDC.h"
#include "platform/win/MessageBox.h"
#include "screens/HMIHyLinkShape.h"
#include "screens/HMINewButtonShape1.h"
#include "screens/MotionShapes.h"
#include "shapes/drawn/HMIAnimateTextShape.h"
#include "shapes/gauges/ExtEllipseShape.h"
#include "shapes/gauges/MyDeferentShape.h"

#include <QApplication>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdlib>

using namespace screens_test;

namespace {

// A file that cannot be opened reads as an empty array, just like an empty file, so callers notice
// a missing export when they compare or parse the bytes, not here.
QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Each test gets its own temporary folder for exports and the preview page, and message boxes go
// into a list instead of waiting for a click. The base class is built anew for each test, so files
// and messages do not carry over from one to the next.
class Export : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A failed assertion here leaves SetUp at once and GoogleTest skips the test body, so no
        // test writes below an invalid folder.
        ASSERT_TRUE(dir.isValid());
        CExtDataModel::SetPreviewFolder(dir.path().toUtf8().constData());
        // The recorder captures this fixture by pointer. TearDown has to replace it before the
        // fixture is destroyed, or a later message box would write into a dead vector. Returning
        // IDOK lets the code that raised the message carry on as if the user had confirmed it.
        SetMessageBoxRecorder([this](const CString& text, const CString&, UINT) {
            messages.push_back(text);
            return IDOK;
        });
    }
    void TearDown() override
    {
        SetMessageBoxRecorder({});
        CExtDataModel::SetPreviewFolder("");
    }
    void BuildScreen(CExtDataModel& m)
    {
        // Page and canvas differ in size on purpose: the SVG header must carry the page's 400 x
        // 300, while the preview page must carry the canvas's 420 x 320. With equal sizes the
        // tests could not tell which one was written.
        m.SetPagePosition(QZPRect(0, 0, 400, 300));
        m.SetCanvasSize(CSize(420, 320));
        CQZDrawShape* r = m.AddShapeByTypeNew(900, CRect(20, 20, 180, 120));
        r->SetBrushType(1);
        r->SetBkColor(RGB(0, 120, 215));
        r->SetLineColor(RGB(0, 0, 0));
        r->SetLineWidth(3);
        CQZDrawShape* e = m.AddShapeByTypeNew(901, CRect(220, 40, 380, 160));
        e->SetBrushType(1);
        e->SetBkColor(RGB(255, 200, 0));
        e->SetLineColor(RGB(200, 0, 0));
        // The flow pipe draws its own bands.
        ASSERT_NE(m.AddShapeByTypeNew(8014, CRect(20, 140, 380, 180)), nullptr);
        CQZDrawShape* l = m.AddShapeByTypeNew(QZ_TYPE_LABEL, CRect(20, 200, 380, 260));
        // The space after \xC4 ends the hex escape, which would otherwise swallow any hex digits
        // that follow it. The one byte has to come out of the export as the two UTF-8 bytes C3 84.
        l->SetObjectCaption("Pump \xC4 <1> & \"2\"");  // windows-1252 A umlaut and XML specials
        l->SetPointSize(20);
        l->SetFontColor(RGB(0, 100, 0));
    }
    QTemporaryDir dir;
    std::vector<CString> messages;
};

} // namespace

TEST_F(Export, DocumentParsesBackWithTheShapesAndRenders)
{
    CExtDataModel m;
    BuildScreen(m);
    const QString svgPath = dir.filePath("screen.html");
    ASSERT_TRUE(m.ExportSvg(svgPath.toUtf8().constData()));
    const QByteArray bytes = ReadAll(svgPath);
    ASSERT_TRUE(bytes.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\r\n<!DOCTYPE svg PUBLIC "
                                 "\"-//W3C//DTD SVG 1.0//EN\" "
                                 "\"http://www.w3.org/TR/2001/REC-SVG-20010904/DTD/svg10.dtd\">\r\n"
                                 "<!--Brackwen-->\r\n\r\n<svg width=\"400\" height=\"300\" "
                                 "shape-rendering=\"geometricPrecision\""))
        << bytes.left(300).constData();
    EXPECT_TRUE(bytes.endsWith("\r\n</svg>"));

    QDomDocument doc;
    QString error;
    int line = 0, col = 0;
    // The second argument turns on namespace processing; without it namespaceURI() below would be
    // empty even for a correct document.
    ASSERT_TRUE(doc.setContent(bytes, true, &error, &line, &col)) << error.toStdString() << " at " << line << ":" << col;
    const QDomElement root = doc.documentElement();
    EXPECT_EQ(root.tagName(), "svg");
    EXPECT_EQ(root.namespaceURI(), "http://www.w3.org/2000/svg");
    EXPECT_EQ(root.attribute("width"), "400");
    EXPECT_EQ(root.attribute("height"), "300");
    EXPECT_GE(doc.elementsByTagName("rect").count(), 3);  // the rectangle and the pipe's bands
    EXPECT_EQ(doc.elementsByTagName("ellipse").count(), 1);
    ASSERT_GE(doc.elementsByTagName("text").count(), 1);
    // The parser has already undone the XML escapes, so this one comparison covers both the
    // escaping of <, >, & and quotes and the conversion of the caption to UTF-8.
    EXPECT_EQ(doc.elementsByTagName("text").at(0).toElement().text(), QString::fromUtf8("Pump \xC3\x84 <1> & \"2\""));

    QSvgRenderer renderer(bytes);
    ASSERT_TRUE(renderer.isValid());
    QImage img(400, 300, QImage::Format_ARGB32);
    img.fill(Qt::white);
    {
        // The inner block ends the painter before the image is saved and its pixels are read.
        QPainter p(&img);
        renderer.render(&p);
    }
    QDir().mkpath(QM_TEST_OUTPUT_DIR);
    img.save(QString(QM_TEST_OUTPUT_DIR) + "/screens_export.png");
    // The comparison is exact, so the points lie well away from any smoothed edge: (100, 70) is
    // the middle of the rectangle 20..180 by 20..120, and (300, 100) the middle of the ellipse's
    // box.
    EXPECT_EQ(img.pixelColor(100, 70), QColor(0, 120, 215));  // inside the rectangle
    EXPECT_EQ(img.pixelColor(300, 100), QColor(255, 200, 0)); // inside the ellipse
    // Row 192 lies between the pipe, which ends at 180, and the label, which starts at 200, so the
    // white the image was filled with must still show.
    EXPECT_EQ(img.pixelColor(200, 192), QColor(Qt::white));
}

TEST_F(Export, PreviewEmbedsTheFullPathAndExportingAgainOverwrites)
{
    CExtDataModel m;
    BuildScreen(m);
    const QString cwd = QDir::currentPath();
    // The current folder belongs to the whole process. It is changed just long enough for the
    // relative name to resolve inside the temporary folder, then put back so that other relative
    // paths keep their meaning.
    QDir::setCurrent(dir.path());
    ASSERT_TRUE(m.ExportSvg("relative.html"));
    QDir::setCurrent(cwd);
    const QString full = dir.filePath("relative.html");
    const QByteArray preview = ReadAll(CExtDataModel::GetPreviewPath().GetString());
    // The model was given a bare file name, yet the page must hold the absolute path, since a
    // browser would resolve a relative one against the preview's own folder. Width and height are
    // those of the canvas.
    EXPECT_EQ(preview, "<EMBED SRC=\"" + QFileInfo(full).absoluteFilePath().toUtf8() + "\" WIDTH=\"420\" HEIGHT=\"320\">");

    // An empty model is exported over the file just written. A root element without children shows
    // that nothing of the earlier screen is left, and the preview must follow the new canvas of 10
    // x 20.
    CExtDataModel empty;
    empty.SetCanvasSize(CSize(10, 20));
    ASSERT_TRUE(empty.ExportSvg(full.toUtf8().constData()));
    const QByteArray bytes = ReadAll(full);
    QDomDocument doc;
    ASSERT_TRUE(doc.setContent(bytes));
    EXPECT_EQ(doc.documentElement().childNodes().count(), 0);
    EXPECT_TRUE(ReadAll(CExtDataModel::GetPreviewPath().GetString()).endsWith("WIDTH=\"10\" HEIGHT=\"20\">"));
    EXPECT_TRUE(messages.empty());
}

TEST_F(Export, AFolderThatDoesNotExistGivesTheFileMessageAndNoPreview)
{
    CExtDataModel m;
    BuildScreen(m);
    // The parent folders are missing and the export is expected to fail, not to create them. The
    // preview folder is fresh for this test, so a preview page found afterwards could only come
    // from this failed call.
    EXPECT_FALSE(m.ExportSvg(dir.filePath("no/such/screen.html").toUtf8().constData()));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(std::string(messages[0].GetString()).find("no/such/screen.html"), std::string::npos);
    EXPECT_FALSE(QFile::exists(CExtDataModel::GetPreviewPath().GetString()));
}

// ---------------------------------------------------------------- every kind, SVG against PNG

namespace {

// What a point of the page must show in both pictures: the same colour, the page's colour,
// or (for a text) a similar count of pixels in the text's colour within a rectangle, with
// their centre near the same place.
struct Look {
    // The name is what SCOPED_TRACE prints when a row fails. Same and Page rows use the point and
    // leave the box empty; Text rows use the box and the text colour and leave the point empty.
    const char* shape;
    enum { Same, Page, Text } kind;
    QPoint at;
    QRect box;
    QRgb text = 0;
};

// Takes the largest difference of the three colour channels and ignores alpha. For (225, 235, 245)
// against white the differences are 30, 20 and 10, so the distance is 30.
int Distance(QRgb a, QRgb b)
{
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
}

struct Ink {
    int count = 0;
    double x = 0, y = 0;
};
// Counts the pixels near the colour and averages their positions. The limit of 80 lets in part of
// the smoothed glyph edges: for (0, 0, 128) on the page colour the green channel is 235 apart, so
// a blended pixel counts once it is about two thirds text.
Ink InkIn(const QImage& img, const QRect& box, QRgb cr)
{
    Ink k;
    // QRect's bottom() and right() are the last row and column inside the box, hence <=. A box of
    // {20, 220, 180, 40} covers x 20 to 199 and y 220 to 259.
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x)
            if (Distance(img.pixel(x, y), cr) <= 80) {
                ++k.count;
                k.x += x;
                k.y += y;
            }
    // With no matching pixel the sums stay at zero and the division, which would give NaN, is
    // skipped.
    if (k.count) {
        k.x /= k.count;
        k.y /= k.count;
    }
    return k;
}

template <class T>
T* Put(CExtDataModel& m, const QZPRect& rc, const char* caption = "")
{
    // The shape is inserted before it is returned, so callers set its look while it is already
    // part of the model. Shapes that need more than a rectangle to be complete, such as the path
    // and the wire, are built by hand and inserted last.
    auto* s = new T;
    s->Create(rc, caption);
    m.InsertShape(s);
    return s;
}

// One shape of every kind the player draws, in looks that test fill, outline and text
void BuildEveryKind(CExtDataModel& m, const QString& mediaDir)
{
    // The page measures the same 800 x 560 as both pictures, so a page coordinate is also a pixel
    // coordinate. The points in kLooks are taken from the rectangles below; moving a shape means
    // moving its points too.
    m.SetPagePosition(QZPRect(0, 0, 800, 560));
    m.SetCanvasSize(CSize(800, 560));
    // The test repeats this colour for the SVG's background and for the Page checks, so the three
    // values have to change together.
    m.SetBkColor(RGB(225, 235, 245));

    auto* rect = Put<CQZRectShape>(m, QZPRect(20, 20, 140, 100));
    rect->SetBkColor(RGB(0, 120, 215));
    rect->SetLineColor(RGB(0, 0, 0));
    rect->SetLineWidth(4);
    auto* round = Put<CQZRectShape>(m, QZPRect(160, 20, 280, 100));
    round->SetBkColor(RGB(200, 60, 60));
    round->SetNullPen(TRUE);
    // The look at (162, 22) must show the page. Even if the corners had a radius of just 20, about
    // (180, 40), that point would be some 25 pixels from the centre and so outside the fill.
    round->SetCorner(QZPPoint(40, 40));
    auto* frame = Put<CQZRectShape>(m, QZPRect(300, 20, 420, 100));
    frame->SetBrushType(QZP_FILL_NONE);
    frame->SetLineColor(RGB(0, 100, 0));
    frame->SetLineWidth(3);
    auto* turned = Put<CQZRectShape>(m, QZPRect(440, 20, 560, 100));
    turned->SetBkColor(RGB(90, 0, 160));
    turned->SetNullPen(TRUE);
    turned->SetRotateAngle(300);
    auto* shadowed = Put<CQZRectShape>(m, QZPRect(580, 20, 700, 100));
    shadowed->SetBkColor(RGB(0, 150, 150));
    shadowed->SetShadow(TRUE);

    auto* ell = Put<CQZEllipseShape2>(m, QZPRect(20, 120, 140, 200));
    ell->SetBkColor(RGB(255, 200, 0));
    ell->SetLineColor(RGB(200, 0, 0));
    ell->SetLineWidth(4);
    Put<CExtEllipseShape>(m, QZPRect(160, 120, 280, 200));
    auto* gradient = Put<CQZEllipseShape2>(m, QZPRect(300, 120, 420, 200));
    gradient->SetBrushType(45);
    gradient->SetBkColor(RGB(0, 200, 0));
    gradient->SetPatternColor(RGB(255, 255, 0));

    auto* line = Put<CQZLineShape>(m, QZPRect(440, 130, 560, 130));
    // The extra point bends the line downwards at (560, 130). At width 6 it covers 3 pixels to
    // each side, so a square cap would reach x 437, where the table wants the page colour, and
    // (556, 182) can be covered by the arrow head but not by the line itself.
    line->AddPoint(QZPPoint(560, 190));
    line->SetLineColor(RGB(0, 160, 0));
    line->SetLineWidth(6);
    line->SetEndArrowType(1);
    auto* path = new CQZPathShape;
    path->AddPathPoint(QZPPoint(600, 200), QZP_PT_MOVE);
    path->AddPathPoint(QZPPoint(630, 130), QZP_PT_BEZIER);
    path->AddPathPoint(QZPPoint(670, 130), QZP_PT_BEZIER);
    path->AddPathPoint(QZPPoint(700, 200), QZP_PT_LINE);
    path->SetClosed(TRUE);
    path->SetBkColor(RGB(200, 100, 50));
    m.InsertShape(path);

    auto* plain = Put<CQZPSimpleLabelShape>(m, QZPRect(20, 220, 200, 260), "Level 42");
    plain->SetFontColor(RGB(0, 0, 128));
    plain->SetPointSize(14);
    plain->SetTextHorzAlignment(0);
    auto* boxed = Put<CQZPSimpleLabelShape>(m, QZPRect(220, 220, 400, 260), "Alarm");
    boxed->SetBrushType(QZP_FILL_SOLID);
    boxed->SetBkColor(RGB(255, 255, 200));
    boxed->SetNullPen(FALSE);
    boxed->SetLineColor(RGB(0, 0, 0));
    boxed->SetLineWidth(1);
    boxed->SetFontColor(RGB(200, 0, 0));
    boxed->SetPointSize(14);
    auto* animated = Put<CHMIAnimateTextShape>(m, QZPRect(420, 220, 600, 270), "Running");
    // Black is set as the line colour although no frame may appear: the table checks the left and
    // top edges for the page colour. The red it looks for in the text is not set here.
    animated->SetLineColor(RGB(0, 0, 0));
    auto* hylink = Put<CQZHyLinkShape>(m, QZPRect(620, 220, 780, 260), "Open");
    hylink->SetBrushType(QZP_FILL_SOLID);
    hylink->SetBkColor(RGB(230, 230, 255));

    auto* link = Put<CHMIHyLinkShape>(m, QZPRect(20, 280, 200, 320), "Pumps");
    link->SetBrushType(QZP_FILL_SOLID);
    link->SetBkColor(RGB(255, 230, 200));
    link->SetFlat(FALSE);
    auto* button = Put<CHMINewButtonShape1>(m, QZPRect(220, 280, 400, 340), "Start");
    button->SetBrushType(QZP_FILL_SOLID);
    button->SetBkColor(RGB(0, 90, 200));
    button->SetFlat(FALSE);
    auto* picture = Put<CQZImageShape>(m, QZPRect(420, 280, 480, 340));
    // The name has no folder, so the picture is found through the media path, which must be set
    // before this function runs. The folder passed in serves just the failure message.
    EXPECT_TRUE(picture->LoadImageA("valve.png")) << mediaDir.toStdString();
    auto* group = Put<CQZCompositeShape>(m, QZPRect(500, 280, 640, 360));
    auto* inner = new CQZRectShape;
    // The inner shapes are placed in page coordinates, not relative to the group, which is why the
    // table can look for them at (530, 320) and (610, 310).
    inner->Create(QZPRect(500, 280, 560, 360), "");
    inner->SetBkColor(RGB(255, 0, 255));
    group->AddShape(inner);
    auto* innerEll = new CQZEllipseShape2;
    innerEll->Create(QZPRect(580, 280, 640, 340), "");
    innerEll->SetBkColor(RGB(0, 255, 255));
    group->AddShape(innerEll);
    auto* wnd = Put<CQZWndControlShape>(m, QZPRect(660, 280, 780, 340));
    wnd->SetBkColor(RGB(120, 120, 120));

    auto* dial = Put<CQZPGaugeCircularShape>(m, QZPRect(20, 360, 180, 520));
    dial->SetCurrentValue(40.0);
    Put<CQZPGaugeVertLineShape>(m, QZPRect(200, 360, 260, 520))->SetCurrentValue(70.0);
    // a pipe of an even number of bands, so that drawing and export leave its colours alike
    auto* pipe = Put<CMyDeferentShape>(m, QZPRect(280, 380, 500, 420));
    pipe->SetBkColor(RGB(0, 0, 255));
    pipe->SetPatternColor(RGB(255, 255, 255));
    auto* move = Put<CQZPMovePathShape>(m, QZPRect(540, 380, 700, 380));
    move->SetLineColor(RGB(100, 0, 0));
    move->SetLineWidth(5);
    auto* scale = Put<CQZPScaleRefShape>(m, QZPRect(540, 400, 700, 440));
    scale->SetBkColor(RGB(0, 200, 100));
    auto* portsLeft = Put<CQZRectShape>(m, QZPRect(560, 460, 600, 500));
    auto* portsRight = Put<CQZRectShape>(m, QZPRect(720, 460, 760, 500));
    auto* wire = new CQZLinkShape;
    // The rectangle is a placeholder; connecting the ports gives the wire its course. The table
    // expects it at (660, 480), midway between the facing edges at x 600 and 720, and also
    // compares (597, 480), 3 pixels inside the left rectangle, where a longer line end would show.
    wire->Create(QZPRect(0, 0, 1, 1), "");
    wire->ConnectPorts(portsLeft->GetPortAt(1), portsRight->GetPortAt(3));
    wire->SetLineColor(RGB(160, 0, 160));
    wire->SetLineWidth(4);
    m.InsertShape(wire);
}

// Each row names a point or box of a shape placed by BuildEveryKind. A Same row also fails if the
// page picture shows the bare page colour there, so a shape missing from both pictures does not
// pass as equal.
const Look kLooks[] = {
    {"rectangle fill", Look::Same, {80, 60}, {}},
    {"rectangle outline", Look::Same, {20, 60}, {}},
    {"rounded fill", Look::Same, {220, 60}, {}},
    {"rounded corner", Look::Page, {162, 22}, {}},
    {"unfilled frame inside", Look::Page, {360, 60}, {}},
    {"unfilled frame outline", Look::Same, {300, 60}, {}},
    {"turned centre", Look::Same, {500, 60}, {}},
    {"turned corner", Look::Page, {443, 23}, {}},
    {"shadowed fill", Look::Same, {640, 60}, {}},
    {"shadow", Look::Same, {701, 102}, {}},
    {"ellipse fill", Look::Same, {80, 160}, {}},
    {"ellipse outline", Look::Same, {20, 160}, {}},
    {"ellipse corner", Look::Page, {23, 123}, {}},
    {"blink ellipse", Look::Same, {220, 160}, {}},
    {"gradient centre", Look::Same, {360, 160}, {}},
    {"gradient side", Look::Same, {310, 160}, {}},
    {"line", Look::Same, {500, 130}, {}},
    {"line down", Look::Same, {560, 150}, {}},
    {"line ends flat at its first point", Look::Page, {437, 130}, {}},
    {"arrow head", Look::Same, {556, 182}, {}},
    {"path fill", Look::Same, {650, 185}, {}},
    {"label text", Look::Text, {}, {20, 220, 180, 40}, qRgb(0, 0, 128)},
    {"label has no frame", Look::Page, {20, 240}, {}},
    {"boxed label fill", Look::Same, {226, 226}, {}},
    {"boxed label outline", Look::Same, {220, 240}, {}},
    {"boxed label text", Look::Text, {}, {220, 220, 180, 40}, qRgb(200, 0, 0)},
    {"animated text", Look::Text, {}, {420, 220, 180, 50}, qRgb(255, 0, 0)},
    {"animated text has no frame", Look::Page, {420, 245}, {}},
    {"animated text has no frame above", Look::Page, {500, 220}, {}},
    {"hyperlink face", Look::Same, {700, 224}, {}},
    {"hyperlink text", Look::Text, {}, {620, 220, 160, 40}, qRgb(0, 0, 0)},
    {"link face", Look::Same, {150, 300}, {}},
    {"link arrow", Look::Same, {32, 300}, {}},
    {"button centre", Look::Same, {310, 310}, {}},
    {"button edge", Look::Same, {230, 290}, {}},
    {"picture", Look::Same, {450, 310}, {}},
    {"group rectangle", Look::Same, {530, 320}, {}},
    {"group ellipse", Look::Same, {610, 310}, {}},
    {"window control", Look::Same, {720, 310}, {}},
    {"dial face", Look::Same, {100, 400}, {}},
    {"dial centre", Look::Same, {100, 440}, {}},
    {"level bar", Look::Same, {230, 500}, {}},
    {"pipe band", Look::Same, {290, 400}, {}},
    {"pipe next band", Look::Same, {310, 400}, {}},
    {"move path", Look::Same, {620, 380}, {}},
    {"scale reference", Look::Same, {620, 420}, {}},
    {"wire", Look::Same, {660, 480}, {}},
    {"wire ends flat at the port's edge", Look::Same, {597, 480}, {}},
};

} // namespace

TEST_F(Export, EveryShapeKindLooksTheSameInItsSvgAsOnThePage)
{
    // The player's own drawing proxy and media folder, as the application sets them up
    const QZ_GLOBAL saved = gfxData;
    // The global settings were copied just before this call, so whatever it and the lines below
    // change in them is undone at the end.
    QZInit(RUNTIME_CLASS(CNewVisualProxy), QZ_GUI_GDIPLUS);
    gfxData.m_bTextGDIPlus = TRUE;
    QImage valve(60, 60, QImage::Format_ARGB32);
    valve.fill(QColor(255, 255, 255));
    for (int y = 10; y < 50; ++y)
        for (int x = 10; x < 50; ++x)
            valve.setPixelColor(x, y, QColor(150, 75, 0));
    ASSERT_TRUE(valve.save(dir.filePath("valve.png")));
    // Has to come before BuildEveryKind, which loads valve.png by its bare name.
    gfxData.m_strMediaPath = CString(dir.path().toUtf8().constData());

    CExtDataModel m;
    BuildEveryKind(m, dir.path());
    m.SetDesignMode(FALSE);
    m.SetPageBkColor(m.GetBkColor()); // as the run-time view does
    CQZPCanvasCore canvas;
    canvas.SetCurrentModel(&m);
    // A project that shows no ports (the default); the export leaves port marks out even
    // where the page shows them
    gfxData.m_bWithPort = FALSE;
    QImage png(800, 560, QImage::Format_ARGB32);
    png.fill(Qt::white);
    {
        CDC dc(&png);
        canvas.Draw(&dc);
    }
    gfxData.m_bWithPort = TRUE;
    const QByteArray svg = QByteArray(m.GenerateSvgDocument().GetString());
    QSvgRenderer renderer(svg);
    ASSERT_TRUE(renderer.isValid());
    // the document has no page colour of its own (its frame is fixed): it is shown over it
    QImage fromSvg(800, 560, QImage::Format_ARGB32);
    fromSvg.fill(QColor(225, 235, 245));
    {
        QPainter p(&fromSvg);
        // The explicit target rectangle maps the document one to one onto the image, so that a
        // point means the same place in both pictures.
        renderer.render(&p, QRectF(0, 0, 800, 560));
    }
    QDir().mkpath(QM_TEST_OUTPUT_DIR);
    png.save(QString(QM_TEST_OUTPUT_DIR) + "/every_kind_page.png");
    fromSvg.save(QString(QM_TEST_OUTPUT_DIR) + "/every_kind_svg.png");
    // Optional extra copies for looking at: without the variable nothing happens, and the result
    // of the saves is not checked.
    if (const char* keep = std::getenv("QUILLMARK_TEST_IMAGES")) {
        png.save(QString(keep) + "/every_kind_page.png");
        fromSvg.save(QString(keep) + "/every_kind_svg.png");
    }

    const QRgb page = qRgb(225, 235, 245);
    for (const Look& look : kLooks) {
        SCOPED_TRACE(look.shape);
        if (look.kind == Look::Text) {
            // Text is not compared pixel by pixel, because two renderers place and smooth glyphs
            // differently. With 200 text pixels on the page, the SVG may have 101 to 399, and
            // their centre may be off by less than 8 pixels across and 5 down.
            const Ink a = InkIn(png, look.box, look.text), b = InkIn(fromSvg, look.box, look.text);
            ASSERT_GT(a.count, 20);
            EXPECT_GT(b.count, a.count / 2);
            EXPECT_LT(b.count, a.count * 2);
            EXPECT_LT(std::abs(a.x - b.x), 8.0);
            EXPECT_LT(std::abs(a.y - b.y), 5.0);
            continue;
        }
        // The mask drops the alpha byte, leaving plain RGB. The limit of 48 below allows for
        // smoothing; a rectangle fill (0, 120, 215) missing from the SVG would show the page
        // colour, 225 away in red.
        const QRgb want = png.pixel(look.at) & 0xFFFFFF, got = fromSvg.pixel(look.at) & 0xFFFFFF;
        if (look.kind == Look::Page)
            EXPECT_EQ(want, page & 0xFFFFFF) << std::hex << want;
        else
            EXPECT_NE(want, page & 0xFFFFFF) << "nothing drawn there";
        EXPECT_LE(Distance(want, got), 48) << std::hex << "page " << want << ", svg " << got;
    }
    QZSetVisualProxy(nullptr);
    gfxData = saved;
}
