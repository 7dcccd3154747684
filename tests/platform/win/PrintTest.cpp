/*
 * Prints a two page document through the view's print command and checks the PDF that results. A
 * CMultiDocTemplate creates PrintDoc and PrintView from an empty file, and the view records the
 * pages, the drawing area and the end of the job for the tests to compare. One test lets the
 * dialog be answered by default, the other works the real Qt dialog from a callback. The output
 * folder comes from an environment variable that belongs to the whole process, so it is set before
 * the command and removed afterwards.
 */
#include "WinTestSupport.h"

#include "platform/gdiplus/CDC.h"
#include "platform/win/DocView.h"
#include "platform/win/ModalLoop.h"
#include "platform/win/PrintDialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPrintDialog>
#include <QTemporaryDir>

namespace {

// Empty, but it must support dynamic creation, because the template makes documents and views from
// their runtime classes.
class PrintDoc : public CDocument {
    DECLARE_DYNCREATE(PrintDoc)
};
IMPLEMENT_DYNCREATE(PrintDoc, CDocument)

class PrintView : public CView {
    DECLARE_DYNCREATE(PrintView)
public:
    std::vector<UINT> pages;
    // Overwritten on each page, so it holds the area of the last one.
    CRect area;
    bool ended = false;
    // The page count has to be set before DoPreparePrinting, which works with the range in pInfo.
    // It also fixes how often OnPrint runs: pages 1 and 2.
    BOOL OnPreparePrinting(CPrintInfo* pInfo) override
    {
        pInfo->SetMaxPage(2);
        return DoPreparePrinting(pInfo);
    }
    void OnPrint(CDC* pDC, CPrintInfo* pInfo) override
    {
        pages.push_back(pInfo->m_nCurPage);
        area = pInfo->m_rectDraw;
        CBrush black(RGB(0, 0, 0));
        CRect r(600, 600, 1200, 1200); // one inch square at 600 dpi
        pDC->FillRect(&r, &black);
    }
    void OnEndPrinting(CDC*, CPrintInfo*) override { ended = true; }
};
IMPLEMENT_DYNCREATE(PrintView, CView)

TEST(Printing, DefaultAnswerPrintsAPdfNamedAfterTheDocument)
{
    QTemporaryDir out;
    ASSERT_TRUE(out.isValid());
    setenv("QUILLMARK_PRINT_DIR", out.path().toLocal8Bit().constData(), 1);
    ScopedAnswer answer("default");

    QTemporaryDir docs;
    // The document is opened from disk, so the file has to exist; an empty one is enough, and its
    // name gives the PDF its name.
    QFile f(docs.filePath("Pump.yjg"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    CMultiDocTemplate tmpl(129, RUNTIME_CLASS(PrintDoc), RUNTIME_CLASS(CFrameWnd), RUNTIME_CLASS(PrintView));
    CDocument* doc = tmpl.OpenDocumentFile(docs.filePath("Pump.yjg").toLocal8Bit().constData(), FALSE);
    ASSERT_NE(doc, nullptr);
    POSITION pos = doc->GetFirstViewPosition();
    // The cast holds because the template creates its view from PrintView's runtime class.
    auto* view = static_cast<PrintView*>(doc->GetNextView(pos));

    // Text written to stderr while printing is caught and dropped, which keeps it out of the
    // test's output.
    testing::internal::CaptureStderr();
    view->SendMessage(WM_COMMAND, ID_FILE_PRINT, 0); // the print command reaches the view
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(view->pages, (std::vector<UINT>{1, 2}));
    EXPECT_TRUE(view->ended);
    // A4 at 600 dpi
    EXPECT_NEAR(view->area.Width(), 4960, 5);
    // 297 mm / 25.4 * 600 is about 7015.7 and 210 mm gives about 4960.6; the tolerance of 5 covers
    // rounding.
    EXPECT_NEAR(view->area.Height(), 7016, 5);
    QFile pdf(out.filePath("Pump.yjg.pdf"));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly)) << out.path().toStdString();
    QByteArray bytes = pdf.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF"));
    // The page tree of a PDF states its number of pages as /Count, so this checks that both pages
    // reached the file.
    EXPECT_NE(bytes.indexOf("/Count 2"), -1);
    // Closing the document also destroys its view, so everything recorded in the view must be read
    // before this.
    doc->OnCloseDocument();
    unsetenv("QUILLMARK_PRINT_DIR");
}

// The dialog the operator sees: the PDF file is offered whatever the caller's flags, and with a
// configured folder it comes chosen there, named after the document, and Print writes it
TEST(Printing, TheDialogOffersAPdfFileInTheConfiguredFolder)
{
    QTemporaryDir out;
    ASSERT_TRUE(out.isValid());
    const QString folder = out.filePath("prints");  // made when the print starts
    setenv("QUILLMARK_PRINT_DIR", folder.toLocal8Bit().constData(), 1);
    ScopedAnswer answer(nullptr);

    QTemporaryDir docs;
    QFile f(docs.filePath("Pump.yjg"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    CMultiDocTemplate tmpl(129, RUNTIME_CLASS(PrintDoc), RUNTIME_CLASS(CFrameWnd), RUNTIME_CLASS(PrintView));
    CDocument* doc = tmpl.OpenDocumentFile(docs.filePath("Pump.yjg").toLocal8Bit().constData(), FALSE);
    ASSERT_NE(doc, nullptr);
    POSITION pos = doc->GetFirstViewPosition();
    auto* view = static_cast<PrintView*>(doc->GetNextView(pos));

    QStringList printers;
    QString chosen, file;
    bool shown = false;
    // Registered before the command is sent, because SendMessage does not return until the dialog
    // has closed. The callback runs inside that call, so the locals it captures by reference are
    // still alive.
    win::OnNextModal([&](CWnd*) {
        QPrintDialog* dlg = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<QPrintDialog*>(w); d && d->isVisible())
                dlg = d;
        // A failed ASSERT leaves only the lambda, not the test; shown carries the outcome to the
        // check after the command.
        ASSERT_NE(dlg, nullptr);
        shown = true;
        if (auto* combo = dlg->findChild<QComboBox*>("printers")) {
            for (int i = 0; i < combo->count(); ++i)
                printers << combo->itemText(i);
            chosen = combo->currentText();
        }
        if (auto* name = dlg->findChild<QLineEdit*>("filename"))
            file = name->text();
        dlg->accept();  // the operator's Print
    });
    view->SendMessage(WM_COMMAND, ID_FILE_PRINT, 0);
    ASSERT_TRUE(shown);
    // Exactly one entry may offer PDF: none would leave the operator without it, two would mean it
    // was added twice.
    EXPECT_TRUE(printers.filter("PDF").size() == 1) << printers.join(", ").toStdString();
    EXPECT_TRUE(chosen.contains("PDF")) << chosen.toStdString();
    EXPECT_EQ(file, QDir(folder).filePath("Pump.yjg.pdf"));
    EXPECT_EQ(view->pages, (std::vector<UINT>{1, 2}));
    QFile pdf(QDir(folder).filePath("Pump.yjg.pdf"));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.readAll().startsWith("%PDF"));

    // Without the folder the file is still offered, beside whatever printers there are
    unsetenv("QUILLMARK_PRINT_DIR");
    CPrintDialog plain(FALSE);  // the callers' flags hide "print to file"
    // The callback appends, so names from the first dialog would otherwise be counted again.
    printers.clear();
    win::OnNextModal([&](CWnd*) {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<QPrintDialog*>(w); d && d->isVisible()) {
                if (auto* combo = d->findChild<QComboBox*>("printers"))
                    for (int i = 0; i < combo->count(); ++i)
                        printers << combo->itemText(i);
                // Rejecting ends DoModal with IDCANCEL, and nothing is printed.
                d->reject();
            }
    });
    EXPECT_EQ(plain.DoModal(), IDCANCEL);
    EXPECT_TRUE(printers.filter("PDF").size() == 1) << printers.join(", ").toStdString();
    doc->OnCloseDocument();
}

} // namespace
