#pragma once
// A printer's device context on QPrinter. The document goes to the printer the caller set up
// (the print dialog's), or, when made with an output folder, into a PDF file in that folder
// named after the document name that StartDoc receives (how tests and "print to file" print);
// a print whose name is taken already gets a numbered name of its own.
// GetDeviceCaps answers from the page layout: HORZRES and VERTRES are the printable area,
// PHYSICALWIDTH and PHYSICALHEIGHT the sheet, PHYSICALOFFSETX/Y the unprintable margin, all in
// device pixels at the printer's resolution.
#include "platform/gdiplus/CDC.h"

#include <QPageLayout>
#include <QString>

#include <memory>

class QDir;
class QPrinter;

class CPrinterDC : public CDC {
public:
    // PDF output at the given resolution, A4 portrait without margins unless told otherwise.
    explicit CPrinterDC(const QString& outputFolder, int dpi = 600,
                        const QPageLayout& layout = QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
    // Prints on the caller's printer, which must outlive the device context.
    explicit CPrinterDC(QPrinter* printer);
    ~CPrinterDC() override;

    int StartDoc(const DOCINFO* lpDocInfo) override;
    using CDC::StartDoc;
    int StartPage() override;
    int EndPage() override;
    int EndDoc() override;
    int AbortDoc() override;
    int GetDeviceCaps(int nIndex) const override;

    // The PDF file of the last StartDoc (empty when printing on a caller's printer).
    QString OutputFile() const { return m_outputFile; }
    // The file name made from a document name: characters that could leave the folder or that
    // file systems refuse become '_'; an empty name becomes "Document".
    static QString FileNameFor(const QString& docName);
    // The file of a new print of docName in folder: FileNameFor's, or "<name> (2).pdf", "(3)" and
    // so on while that name is taken
    static QString FreeFileFor(const QDir& folder, const QString& docName);

private:
    std::unique_ptr<QPrinter> m_ownPrinter;
    QPrinter* m_printer = nullptr;
    QString m_folder;
    QString m_outputFile;
    bool m_inDoc = false;
    bool m_inPage = false;
    int m_pagesEnded = 0;
};
