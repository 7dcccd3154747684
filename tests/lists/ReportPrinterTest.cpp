// The report printer: a 200-row list printed to PDF through the print dialog breaks to pages
// whose rows start at y = 130 (pages turned into PNG files with pdftoppm), an empty list and a
// refusing printer answer FALSE, a table wider than the page is scaled to it, and the SVG table
// keeps its column widths and cuts.
#include "ListsTestSupport.h"

#include "lists/HMIReportPrinter.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace lists_test;

namespace {
struct PrintFolder {
    QString dir;
    explicit PrintFolder(const QString& d) : dir(d)
    {
        QDir(dir).removeRecursively();
        setenv("QUILLMARK_PRINT_DIR", dir.toLocal8Bit().constData(), 1);
    }
    ~PrintFolder() { unsetenv("QUILLMARK_PRINT_DIR"); }
    QString Pdf() const { return QDir(dir).filePath("Periodical List.pdf"); }
};

int PdfPages(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray b = f.readAll();
    const auto m = QRegularExpression("/Count (\\d+)").match(QString::fromLatin1(b));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}
} // namespace

TEST(ReportPrinter, TwoHundredRowsBreakToPagesStartingAt130)
{
    ReportList f;
    f.Columns("Tag,100;Value,100;Time,150");
    for (int i = 0; i < 200; ++i) {
        CString t, v;
        t.Format("Tank%d.Level", i);
        v.Format("%d.25", i);
        f.Row({t, v, "2024-03-05 08:07:09"});
    }
    PrintFolder out(OutputPath("print-200"));
    CHMIReportPrinter printer;
    ASSERT_TRUE(printer.Print(&f.list, "Warning Data Records"));
    EXPECT_EQ(printer.GetLastResult(), CHMIReportPrinter::Printed);
    const auto& pages = printer.GetPageRowTops();
    ASSERT_GE(pages.size(), 2u);
    size_t rows = 0;
    for (size_t p = 0; p < pages.size(); ++p) {
        rows += pages[p].size();
        if (p > 0)
            EXPECT_EQ(pages[p].front(), 130) << "page " << p + 1;
    }
    EXPECT_EQ(rows, 200u);
    EXPECT_GT(pages[0].front(), 130) << "the first page has the title and the heading row above its rows";
    EXPECT_EQ(PdfPages(out.Pdf()), int(pages.size()));
    // The pages as images, to look at; the first has the blue title
    QProcess pdftoppm;
    pdftoppm.start("pdftoppm", {"-png", "-r", "40", out.Pdf(), QDir(out.dir).filePath("page")});
    ASSERT_TRUE(pdftoppm.waitForFinished(60000)) << "pdftoppm";
    ASSERT_EQ(pdftoppm.exitCode(), 0);
    const QStringList pngs = QDir(out.dir).entryList({"page*.png"}, QDir::Files, QDir::Name);
    ASSERT_EQ(pngs.size(), int(pages.size()));
    const QImage first(QDir(out.dir).filePath(pngs.front()));
    ASSERT_FALSE(first.isNull());
    int blue = 0;
    for (int y = 0; y < first.height() / 8; ++y)
        for (int x = 0; x < first.width(); ++x) {
            const QRgb p = first.pixel(x, y);
            blue += qBlue(p) > 200 && qRed(p) < 80 && qGreen(p) < 80 ? 1 : 0;
        }
    EXPECT_GT(blue, 20) << "the title is blue";
}

TEST(ReportPrinter, EmptyListsRefusingPrintersAndWideTables)
{
    ReportList f;
    f.Columns("Tag,100");
    CHMIReportPrinter printer;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(printer.Print(&f.list, "Empty"));
    EXPECT_EQ(testing::internal::GetCapturedStderr().find("print dialog"), std::string::npos) << "no dialog";
    EXPECT_EQ(printer.GetLastResult(), CHMIReportPrinter::EmptyList);

    // A folder that cannot be made: the printer refuses the document, and Print says so
    f.Row({"pump"});
    {
        PrintFolder out("/proc/quillmark-cannot-print-here");
        EXPECT_FALSE(printer.Print(&f.list, "Refused"));
        EXPECT_EQ(printer.GetLastResult(), CHMIReportPrinter::PrinterFailed);
    }
    // Twelve wide columns do not fit an A4 page: the table is scaled to the page's width
    ReportList wide;
    CString spec;
    for (int c = 0; c < 12; ++c)
        spec.AppendFormat("Column %d,100;", c);
    wide.Columns(spec);
    for (int r = 0; r < 3; ++r) {
        wide.Row({"a rather long description of the alarm"});
        for (int c = 1; c < 12; ++c)
            wide.list.SetItemText(r, c, "another long cell text here");
    }
    PrintFolder out(OutputPath("print-wide"));
    ASSERT_TRUE(printer.Print(&wide.list, "Wide table"));
    EXPECT_LT(printer.GetLastScale(), 1.0);
    QProcess::execute("pdftoppm", {"-png", "-r", "40", out.Pdf(), QDir(out.dir).filePath("page")});
    EXPECT_TRUE(QFile::exists(QDir(out.dir).filePath("page-1.png")));
}

TEST(ReportPrinter, SvgTableWidthsCutsAndTheRightBound)
{
    ReportList f;
    f.Columns("AAAAAAAAAA;BBBBBBBBBB;CCCCCCCCCC;DDDDDDDDDD");
    for (int r = 0; r < 3; ++r)
        f.Row({"x", "y", "z", "w"});
    CHMIReportPrinter printer;
    CString svg;
    printer.GenerateSvgTable(svg, &f.list, 0, 0, 300, 90);
    const QString s = QString::fromLatin1(svg.GetString());
    // Three columns of width 100 in each line (the third starts at 204 and reaches past 300)
    EXPECT_TRUE(s.contains(">CCCCCCCCCC<"));
    EXPECT_FALSE(s.contains("DDDDDDDDDD"));
    EXPECT_TRUE(s.contains("x=\"204\"")) << svg.GetString();
    EXPECT_FALSE(s.contains("x=\"306\""));
    // Rows from 23, 21 high, while they fit above 90: 23 and 44 and 65 (65 + 21 = 86)
    EXPECT_EQ(s.count(">z<"), 3);
    CString short_;
    printer.GenerateSvgTable(short_, &f.list, 0, 0, 300, 80);
    EXPECT_EQ(QString::fromLatin1(short_.GetString()).count(">z<"), 2);

    ReportList cut;
    cut.Columns(CString('H', 30));
    cut.Row({CString('c', 40)});
    CString svg2;
    printer.GenerateSvgTable(svg2, &cut.list, 10, 10, 1000, 1000);
    const QString t = QString::fromLatin1(svg2.GetString());
    EXPECT_TRUE(t.contains(">" + QString(25, 'H') + "<"));
    EXPECT_TRUE(t.contains(">" + QString(28, 'c') + "<"));
    EXPECT_TRUE(t.contains("width=\"302\"")) << "40 characters make 400, cut to 300 (+ 2g)";
}
