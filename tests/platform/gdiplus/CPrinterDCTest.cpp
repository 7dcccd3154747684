// The printer device context writing PDF files named after the document.
#include "Support.h"

#include "platform/gdiplus/CPrinterDC.h"

#include <QDir>
#include <QFile>

namespace {
QString OutDir() { return QStringLiteral(QM_TEST_OUTPUT_DIR "/gdiplus/print"); }
}

TEST(CPrinterDC, WritesAPdfNamedAfterTheDocument)
{
    // Starts from an empty folder, since the plain name and the numbers (2) and (3) expected below
    // hold only if no earlier report is there.
    QDir(OutDir()).removeRecursively();
    CPrinterDC dc(OutDir());
    EXPECT_EQ(dc.GetDeviceCaps(LOGPIXELSX), 600);
    EXPECT_EQ(dc.GetDeviceCaps(TECHNOLOGY), DT_RASPRINTER);
    // 210 mm / 25.4 * 600 is 4961 pixels, while a sheet of 595 points gives 595 / 72 * 600 = 4958,
    // hence the slack of 5.
    EXPECT_NEAR(dc.GetDeviceCaps(PHYSICALWIDTH), 4961, 5);  // A4 at 600 dpi (Qt keeps the sheet in whole points)
    EXPECT_EQ(dc.GetDeviceCaps(HORZRES), dc.GetDeviceCaps(PHYSICALWIDTH));
    EXPECT_EQ(dc.StartPage(), SP_ERROR);  // no document yet
    ASSERT_GT(dc.StartDoc("Alarm report"), 0);
    EXPECT_TRUE(dc.IsPrinting());
    for (int page = 0; page < 2; ++page) {
        ASSERT_GT(dc.StartPage(), 0);
        CBrush red(RGB(255, 0, 0));
        dc.SelectObject(&red);
        dc.Rectangle(600, 600, 3000, 1800);
        dc.TextOut(600, 2000, CString("Page"));
        ASSERT_GT(dc.EndPage(), 0);
    }
    ASSERT_GT(dc.EndDoc(), 0);
    EXPECT_TRUE(dc.OutputFile().endsWith(QStringLiteral("/Alarm report.pdf")));
    QFile f(dc.OutputFile());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray pdf = f.readAll();
    EXPECT_TRUE(pdf.startsWith("%PDF"));
    // The page tree's /Count entry holds the number of pages, here one for each pass of the loop.
    EXPECT_TRUE(pdf.contains("/Count 2"));

    // A second print of the same name is a file of its own; the first stays
    for (const char* want : {"/Alarm report (2).pdf", "/Alarm report (3).pdf"}) {
        // A new context each time, so the number cannot come from a count kept in the object.
        CPrinterDC again(OutDir());
        ASSERT_GT(again.StartDoc("Alarm report"), 0);
        again.StartPage();
        again.Rectangle(0, 0, 100, 100);
        // No EndPage came before this: EndDoc must succeed with the page still open.
        ASSERT_GT(again.EndDoc(), 0);
        EXPECT_TRUE(again.OutputFile().endsWith(QLatin1String(want))) << again.OutputFile().toStdString();
    }
    // The later prints have one page instead of two, so overwriting the first file would show in
    // its size.
    EXPECT_EQ(QFile(dc.OutputFile()).size(), pdf.size());
}

TEST(CPrinterDC, DocumentNamesCannotLeaveTheFolder)
{
    struct Case { const char* doc; const char* file; };
    // Leading dots and each slash, backslash or colon become underscores: "../" turns into "___",
    // while the second ".." stays, being mere text once no separator is left.
    const Case cases[] = {{"../../etc/passwd", "___.._etc_passwd.pdf"}, {"a\\b:c", "a_b_c.pdf"}, {"", "Document.pdf"},
                          {"..", "__.pdf"}, {"Plant 1", "Plant 1.pdf"}};
    for (const Case& c : cases)
        EXPECT_EQ(CPrinterDC::FileNameFor(QString::fromLatin1(c.doc)).toStdString(), c.file) << c.doc;
    // An aborted document leaves no file.
    CPrinterDC dc(OutDir());
    ASSERT_GT(dc.StartDoc("Aborted"), 0);
    dc.StartPage();
    dc.Rectangle(0, 0, 100, 100);
    ASSERT_GT(dc.AbortDoc(), 0);
    EXPECT_FALSE(QFile::exists(dc.OutputFile()));
}
