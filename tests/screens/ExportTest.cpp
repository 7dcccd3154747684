// SVG export: the document parses back as XML with the header the format fixes and the shapes'
// elements, renders (written as a PNG beside the test output to look at), and the preview page
// embeds the full path of the file.
#include "ScreenTestSupport.h"

#include "korvane/QZLabelShape.h"
#include "platform/win/MessageBox.h"

#include <QApplication>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

using namespace screens_test;

namespace {

QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class Export : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        CExtDataModel::SetPreviewFolder(dir.path().toUtf8().constData());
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
    ASSERT_TRUE(doc.setContent(bytes, true, &error, &line, &col)) << error.toStdString() << " at " << line << ":" << col;
    const QDomElement root = doc.documentElement();
    EXPECT_EQ(root.tagName(), "svg");
    EXPECT_EQ(root.namespaceURI(), "http://www.w3.org/2000/svg");
    EXPECT_EQ(root.attribute("width"), "400");
    EXPECT_EQ(root.attribute("height"), "300");
    EXPECT_GE(doc.elementsByTagName("rect").count(), 3);  // the rectangle and the pipe's bands
    EXPECT_EQ(doc.elementsByTagName("ellipse").count(), 1);
    ASSERT_GE(doc.elementsByTagName("text").count(), 1);
    EXPECT_EQ(doc.elementsByTagName("text").at(0).toElement().text(), QString::fromUtf8("Pump \xC3\x84 <1> & \"2\""));

    QSvgRenderer renderer(bytes);
    ASSERT_TRUE(renderer.isValid());
    QImage img(400, 300, QImage::Format_ARGB32);
    img.fill(Qt::white);
    {
        QPainter p(&img);
        renderer.render(&p);
    }
    QDir().mkpath(QM_TEST_OUTPUT_DIR);
    img.save(QString(QM_TEST_OUTPUT_DIR) + "/screens_export.png");
    EXPECT_EQ(img.pixelColor(100, 70), QColor(0, 120, 215));  // inside the rectangle
    EXPECT_EQ(img.pixelColor(300, 100), QColor(255, 200, 0)); // inside the ellipse
    EXPECT_EQ(img.pixelColor(200, 192), QColor(Qt::white));
}

TEST_F(Export, PreviewEmbedsTheFullPathAndExportingAgainOverwrites)
{
    CExtDataModel m;
    BuildScreen(m);
    const QString cwd = QDir::currentPath();
    QDir::setCurrent(dir.path());
    ASSERT_TRUE(m.ExportSvg("relative.html"));
    QDir::setCurrent(cwd);
    const QString full = dir.filePath("relative.html");
    const QByteArray preview = ReadAll(CExtDataModel::GetPreviewPath().GetString());
    EXPECT_EQ(preview, "<EMBED SRC=\"" + QFileInfo(full).absoluteFilePath().toUtf8() + "\" WIDTH=\"420\" HEIGHT=\"320\">");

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
    EXPECT_FALSE(m.ExportSvg(dir.filePath("no/such/screen.html").toUtf8().constData()));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(std::string(messages[0].GetString()).find("no/such/screen.html"), std::string::npos);
    EXPECT_FALSE(QFile::exists(CExtDataModel::GetPreviewPath().GetString()));
}
