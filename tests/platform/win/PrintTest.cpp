#include "WinTestSupport.h"

#include "platform/gdiplus/CDC.h"
#include "platform/win/DocView.h"
#include "platform/win/PrintDialog.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace {

class PrintDoc : public CDocument {
    DECLARE_DYNCREATE(PrintDoc)
};
IMPLEMENT_DYNCREATE(PrintDoc, CDocument)

class PrintView : public CView {
    DECLARE_DYNCREATE(PrintView)
public:
    std::vector<UINT> pages;
    CRect area;
    bool ended = false;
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
    QFile f(docs.filePath("Pump.yjg"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    CMultiDocTemplate tmpl(129, RUNTIME_CLASS(PrintDoc), RUNTIME_CLASS(CFrameWnd), RUNTIME_CLASS(PrintView));
    CDocument* doc = tmpl.OpenDocumentFile(docs.filePath("Pump.yjg").toLocal8Bit().constData(), FALSE);
    ASSERT_NE(doc, nullptr);
    POSITION pos = doc->GetFirstViewPosition();
    auto* view = static_cast<PrintView*>(doc->GetNextView(pos));

    testing::internal::CaptureStderr();
    view->SendMessage(WM_COMMAND, ID_FILE_PRINT, 0); // the print command reaches the view
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(view->pages, (std::vector<UINT>{1, 2}));
    EXPECT_TRUE(view->ended);
    // A4 at 600 dpi
    EXPECT_NEAR(view->area.Width(), 4960, 5);
    EXPECT_NEAR(view->area.Height(), 7016, 5);
    QFile pdf(out.filePath("Pump.yjg.pdf"));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly)) << out.path().toStdString();
    QByteArray bytes = pdf.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF"));
    EXPECT_NE(bytes.indexOf("/Count 2"), -1);
    doc->OnCloseDocument();
    unsetenv("QUILLMARK_PRINT_DIR");
}

} // namespace
