/*
 * Runs a print job over QPrinter: StartDoc attaches the painter, StartPage and EndPage bracket
 * each sheet, and EndDoc or AbortDoc detaches it. m_inDoc and m_inPage keep the order, and a call
 * out of turn returns SP_ERROR without changing the job. A set m_ownPrinter means PDF output into
 * m_folder; the page methods work through m_printer alone and treat both kinds alike.
 */
#include "platform/gdiplus/CPrinterDC.h"

#include "platform/gdiplus/FontMap.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>

#include <cmath>

CPrinterDC::CPrinterDC(const QString& outputFolder, int dpi, const QPageLayout& layout)
    : m_ownPrinter(std::make_unique<QPrinter>(QPrinter::HighResolution)), m_folder(outputFolder)
{
    m_printer = m_ownPrinter.get();
    m_printer->setOutputFormat(QPrinter::PdfFormat);
    m_printer->setResolution(dpi > 0 ? dpi : 600);
    m_printer->setPageLayout(layout);
    // Comes after setPageLayout, because a layout brings its own page mode. The origin is then the
    // corner of the printable area.
    m_printer->setFullPage(false);
}

CPrinterDC::CPrinterDC(QPrinter* printer) : m_printer(printer) {}

CPrinterDC::~CPrinterDC()
{
    // A document still open is thrown away, along with its PDF file.
    if (m_inDoc)
        AbortDoc();
}

QString CPrinterDC::FileNameFor(const QString& docName)
{
    QString name = docName.trimmed();
    for (QChar& c : name)
        if (c < QChar(0x20) || QStringLiteral("/\\:*?\"<>|").contains(c))
            c = QLatin1Char('_');
    // Only leading dots are replaced: "..a.b" becomes "__a.b.pdf".
    for (int i = 0; i < name.size() && name[i] == QLatin1Char('.'); ++i)
        name[i] = QLatin1Char('_');  // no "..", no hidden files
    if (name.isEmpty())
        name = QStringLiteral("Document");
    return name.left(120) + QStringLiteral(".pdf");
}

QString CPrinterDC::FreeFileFor(const QDir& folder, const QString& docName)
{
    // Two prints of one document name are two jobs: the later one never overwrites the earlier
    const QString first = FileNameFor(docName);
    QString path = folder.filePath(first);
    const QString stem = first.chopped(4);
    // exists() follows links and is false for a link whose target is gone, so links are tested
    // separately.
    for (int n = 2; QFileInfo::exists(path) || QFileInfo(path).isSymLink(); ++n)
        path = folder.filePath(QStringLiteral("%1 (%2).pdf").arg(stem).arg(n));
    return path;
}

int CPrinterDC::StartDoc(const DOCINFO* di)
{
    if (!m_printer || m_inDoc)
        return SP_ERROR;
    const QString docName = AnsiToQString(di && di->lpszDocName ? di->lpszDocName : "");
    m_printer->setDocName(docName);
    if (m_ownPrinter) {
        if (!QDir().mkpath(m_folder))
            return SP_ERROR;
        m_outputFile = FreeFileFor(QDir(m_folder), docName);
        m_printer->setOutputFileName(m_outputFile);
    }
    // The file name is set before the painter is attached. On failure m_inDoc stays false, so
    // StartDoc can be called again.
    if (!Attach(m_printer, TRUE) || !Painter())
        return SP_ERROR;
    m_inDoc = true;
    m_inPage = false;
    m_pagesEnded = 0;
    return 1;  // the job's number
}

int CPrinterDC::StartPage()
{
    if (!m_inDoc || m_inPage)
        return SP_ERROR;
    // QPrinter opens the first page itself; every later one is asked for.
    if (m_pagesEnded > 0 && !m_printer->newPage())
        return SP_ERROR;
    m_inPage = true;
    return 1;
}

int CPrinterDC::EndPage()
{
    if (!m_inDoc || !m_inPage)
        return SP_ERROR;
    // No new page is asked for here but in the next StartPage, so the document does not end with a
    // blank sheet.
    m_inPage = false;
    ++m_pagesEnded;
    return 1;
}

int CPrinterDC::EndDoc()
{
    if (!m_inDoc)
        return SP_ERROR;
    if (m_inPage)
        EndPage();
    Detach();  // ends the painter, which writes the document out
    m_inDoc = false;
    return 1;
}

int CPrinterDC::AbortDoc()
{
    if (!m_inDoc)
        return SP_ERROR;
    // Aborting comes before Detach, which would otherwise finish the document; the file is removed
    // once the painter has let go of it.
    m_printer->abort();
    Detach();
    m_inDoc = false;
    m_inPage = false;
    if (!m_outputFile.isEmpty())
        QFile::remove(m_outputFile);
    return 1;
}

int CPrinterDC::GetDeviceCaps(int nIndex) const
{
    if (!m_printer)
        return 0;
    const int dpi = m_printer->resolution();
    const QPageLayout layout = m_printer->pageLayout();
    const QRect full = layout.fullRectPixels(dpi);
    const QRect paint = layout.paintRectPixels(dpi);
    switch (nIndex) {
    case TECHNOLOGY: return DT_RASPRINTER;
    case LOGPIXELSX: case LOGPIXELSY: return dpi;
    // A colour printer, the PDF printer among them, is a true-colour device; one set to grey
    // scale answers as a monochrome printer does, so drawing code takes its black-and-white path.
    case NUMCOLORS: return m_printer->colorMode() == QPrinter::GrayScale ? 2 : -1;
    case HORZRES: return paint.width();
    case VERTRES: return paint.height();
    // There are 25.4 mm to the inch: 4960 pixels at 600 dpi give 209.97, rounded to 210.
    case HORZSIZE: return int(std::lround(paint.width() * 25.4 / dpi));
    case VERTSIZE: return int(std::lround(paint.height() * 25.4 / dpi));
    case PHYSICALWIDTH: return full.width();
    case PHYSICALHEIGHT: return full.height();
    case PHYSICALOFFSETX: return paint.left();
    case PHYSICALOFFSETY: return paint.top();
    default: return CDC::GetDeviceCaps(nIndex);
    }
}
