// "Export to Web...": the save dialog answered as an operator would, the SVG written into the
// chosen file with the extension the dialog adds, and that file opened on the desktop.
#include "MouseTestSupport.h"

#include "korvane/QZRectShape.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>

#include <cstdlib>

using namespace mouse_test;

namespace {

class WebExportTest : public MouseFixture {
protected:
    void SetUp() override
    {
        MouseFixture::SetUp();
        ASSERT_TRUE(preview.isValid());
        CExtDataModel::SetPreviewFolder(FromNativePath(preview.path()));
        AddShape<CQZRectShape>(m, "tank", QZPRect(10, 10, 80, 60));
        v = OpenPage(m);
        ASSERT_NE(v, nullptr);
        // The file dialog waits for its operator here
        setenv("QUILLMARK_ANSWER", "", 1);
    }
    void TearDown() override
    {
        setenv("QUILLMARK_ANSWER", "default", 1);
        CExtDataModel::SetPreviewFolder(CString());
        MouseFixture::TearDown();
    }
    // The next file dialog takes the name, or is cancelled when the name is empty
    void AnswerFileDialog(const QString& name)
    {
        win::OnNextModal([name](CWnd*) {
            QFileDialog* dlg = nullptr;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* d = qobject_cast<QFileDialog*>(w); d && d->isVisible())
                    dlg = d;
            ASSERT_NE(dlg, nullptr);
            if (name.isEmpty()) {
                dlg->reject();
                return;
            }
            dlg->selectFile(name);
            // as the operator's Save button does
            QMetaObject::invokeMethod(dlg, "accept", Qt::DirectConnection);
        });
    }
    QTemporaryDir preview;
    CExtDataModel m;
    CQuillmarkView* v = nullptr;
};

TEST_F(WebExportTest, WritesTheChosenFileAndOpensIt)
{
    const QString chosen = QDir(dir.path()).filePath("plant");
    AnswerFileDialog(chosen);
    v->SendMessage(WM_COMMAND, MAKEWPARAM(32806, 0), 0);
    const QString written = chosen + ".html";
    QFile f(written);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << written.toStdString();
    const QByteArray svg = f.readAll();
    EXPECT_TRUE(svg.startsWith("<?xml"));
    const QZPRect page = v->GetModel()->GetPagePosition();
    EXPECT_TRUE(svg.contains(QString("<svg width=\"%1\" height=\"%2\"").arg(page.Width()).arg(page.Height()).toLatin1()));
    EXPECT_TRUE(svg.endsWith("</svg>"));
    EXPECT_TRUE(QFile::exists(QDir(preview.path()).filePath("SVG_Preview.html")));
    const auto launches = sink.Launches();
    ASSERT_EQ(launches.size(), 1u);  // the preview page is not opened
    EXPECT_EQ(launches[0].url, QUrl::fromLocalFile(written));
}

TEST_F(WebExportTest, TheFileMenuOfTheRightButtonReachesTheView)
{
    const QString chosen = QDir(dir.path()).filePath("menu.html");
    AnswerFileDialog(chosen);
    picks = {32806};
    QTest::mouseClick(W(v), Qt::RightButton, Qt::NoModifier, QPoint(300, 200));
    ASSERT_EQ(menus.size(), 1u);
    EXPECT_TRUE(QFile::exists(chosen));
    ASSERT_EQ(sink.Launches().size(), 1u);
    EXPECT_EQ(sink.Launches()[0].url, QUrl::fromLocalFile(chosen));
}

TEST_F(WebExportTest, CancelLeavesEverythingAlone)
{
    AnswerFileDialog(QString());
    v->SendMessage(WM_COMMAND, MAKEWPARAM(32806, 0), 0);
    EXPECT_TRUE(sink.Launches().empty());
    EXPECT_FALSE(QFile::exists(QDir(preview.path()).filePath("SVG_Preview.html")));
}

} // namespace
