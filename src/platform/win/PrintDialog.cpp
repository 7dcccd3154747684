/*
 * Picks where a print job goes and runs the view's pages onto it. DoModal or GetDefaults settles
 * on a QPrinter or on the PDF fallback, and CreatePrinterDC turns that choice into a device
 * context, so one of the two has to run first. CView prepares through a CPrintInfo, which owns the
 * dialog object and carries page range and state through the callbacks. Printing and preview share
 * RunPrintLoop; the preview runs it on a printer of its own.
 */
#include "platform/win/PrintDialog.h"
#include "platform/sys/PlayerSettings.h"

#include "platform/codepage/CodePage.h"
#include "platform/gdiplus/CPrinterDC.h"
#include "platform/win/CWinApp.h"
#include "platform/win/CWnd.h"
#include "platform/win/DocView.h"
#include "platform/win/MessageBox.h"
#include "platform/win/ModalLoop.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStandardPaths>

#include <cstdio>
#include <cstdlib>

CPrintDialog::CPrintDialog(BOOL bPrintSetupOnly, DWORD dwFlags, CWnd* pParentWnd)
    : m_bSetupOnly(bPrintSetupOnly), m_dwFlags(dwFlags), m_pParent(pParentWnd)
{
}

// Defined here because the header only forward-declares QPrinter, and destroying the unique_ptr
// needs the complete type.
CPrintDialog::~CPrintDialog() = default;

QString CPrintDialog::ConfiguredOutputFolder()
{
    // Trimming makes a setting of nothing but blanks count as not configured.
    return playersettings::Text("print/dir").trimmed();
}

QString CPrintDialog::DefaultOutputFolder()
{
    const QString dir = ConfiguredOutputFolder();
    if (!dir.isEmpty())
        return dir;
    return QDir(QDir::tempPath()).filePath(QStringLiteral("quillmark-print"));
}

INT_PTR CPrintDialog::DoModal()
{
    if (win::AnswerDefault() || !qApp) {
        win::ProcessEventsOnce();
        qInfo("print dialog: printing to PDF in %s", DefaultOutputFolder().toLocal8Bit().constData());
        // No QPrinter is made on this path; the flag alone makes CreatePrinterDC build the PDF
        // context.
        m_bToPdf = true;
        return IDOK;
    }
    m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    // Has to come before the output file name below, which is made from docName().
    m_printer->setDocName(ToQString(m_strDocName));
    const QString folder = ConfiguredOutputFolder();
    if (!folder.isEmpty() || QPrinterInfo::availablePrinterNames().isEmpty()) {
        const QString dir = !folder.isEmpty() ? folder : QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        m_printer->setOutputFormat(QPrinter::PdfFormat);
        m_printer->setOutputFileName(
            QDir(dir.isEmpty() ? QDir::homePath() : dir).filePath(CPrinterDC::FileNameFor(m_printer->docName())));
    }
    QPrintDialog dlg(m_printer.get(), win::ModalOwner(m_pParent));
    // The PDF file is always offered (PD_HIDEPRINTTOFILE hid a check box of the Windows dialog,
    // not a way to print)
    QPrintDialog::PrintDialogOptions opts = QAbstractPrintDialog::PrintShowPageSize | QAbstractPrintDialog::PrintToFile;
    if (!(m_dwFlags & PD_NOPAGENUMS))
        opts |= QAbstractPrintDialog::PrintPageRange;
    dlg.setOptions(opts);
    // Keeps the range valid when the maximum lies below the minimum: minimum 1 and maximum 0 give
    // 1 to 1.
    dlg.setMinMax(m_nMinPage, std::max(m_nMinPage, m_nMaxPage));
    const int r = win::RunDialog(dlg, m_pParent);
    // The folder is made only after the dialog is accepted, so cancelling leaves nothing on disk.
    // The path is read back from the printer because the operator may have changed it.
    if (r == IDOK && m_printer->outputFormat() == QPrinter::PdfFormat && !m_printer->outputFileName().isEmpty())
        QDir().mkpath(QFileInfo(m_printer->outputFileName()).path());
    if (r == IDOK) {
        m_nCopies = m_printer->copyCount();
        // Without a chosen range both numbers keep their earlier value, at first 0, which
        // CPrintInfo takes as "not chosen".
        if (m_printer->printRange() == QPrinter::PageRange) {
            m_nFromPage = m_printer->fromPage();
            m_nToPage = m_printer->toPage();
        }
    } else {
        m_printer.reset();
    }
    return r;
}

BOOL CPrintDialog::GetDefaults()
{
    if (win::AnswerDefault() || !qApp || QPrinterInfo::defaultPrinter().isNull()) {
        m_bToPdf = true; // no printer here: the PDF file stands in for it
        return TRUE;
    }
    m_printer = std::make_unique<QPrinter>(QPrinterInfo::defaultPrinter(), QPrinter::HighResolution);
    return TRUE;
}

CDC* CPrintDialog::CreatePrinterDC()
{
    // The context gets a bare pointer to the printer this object owns, so the dialog must outlive
    // it. A real printer goes before the PDF flag; with neither, the result is null.
    if (m_printer)
        return new CPrinterDC(m_printer.get());
    if (m_bToPdf)
        return new CPrinterDC(DefaultOutputFolder(), 600);
    return nullptr;
}

CPrintInfo::CPrintInfo() : m_pPD(std::make_unique<CPrintDialog>(FALSE)) {}
CPrintInfo::~CPrintInfo() = default;

// A page number of 0 falls back to the job's limits: with no range chosen and SetMaxPage(12), the
// job runs from 1 to 12; a chosen range of 3 to 5 is used as it is.
UINT CPrintInfo::GetFromPage() const { return m_pPD->GetFromPage() > 0 ? UINT(m_pPD->GetFromPage()) : GetMinPage(); }
UINT CPrintInfo::GetToPage() const { return m_pPD->GetToPage() > 0 ? UINT(m_pPD->GetToPage()) : GetMaxPage(); }

// --- the view's print loop -----------------------------------------------------------------

CString CView::PrintDocumentName()
{
    CString title = m_pDocument ? m_pDocument->GetTitle() : CString();
    if (title.IsEmpty() && GetParentFrame())
        title = GetParentFrame()->GetTitle();
    return title.IsEmpty() ? CString("Document") : title;
}

BOOL CView::DoPreparePrinting(CPrintInfo* pInfo)
{
    if (!pInfo)
        return FALSE;
    pInfo->m_pPD->SetDocumentName(PrintDocumentName());
    if (pInfo->m_bDirect || pInfo->m_bPreview)
        return pInfo->m_pPD->GetDefaults(); // printing without the dialog: the default printer
    return pInfo->m_pPD->DoModal() == IDOK;
}

void CView::OnFilePrint(BOOL bDirect)
{
    CPrintInfo info;
    info.m_bDirect = bDirect;
    if (!OnPreparePrinting(&info))
        return;
    // Declared after info, so the context is destroyed before the dialog whose printer it uses.
    std::unique_ptr<CDC> dc(info.m_pPD->CreatePrinterDC());
    if (!dc)
        return;
    RunPrintLoop(dc.get(), info);
}

void CView::RunPrintLoop(CDC* dc, CPrintInfo& info)
{
    if (dc->StartDoc(PrintDocumentName().GetString()) <= 0) {
        if (!info.m_bPreview)
            AfxMessageBox("Could not start print job.", MB_ICONEXCLAMATION);
        OnEndPrinting(dc, &info);
        return;
    }
    OnBeginPrinting(dc, &info);
    // Read after OnBeginPrinting, so a page count set there with SetMaxPage still counts. Later
    // changes do not move the end of the loop.
    const UINT last = info.GetToPage();
    for (info.m_nCurPage = info.GetFromPage(); info.m_nCurPage <= last && info.m_bContinuePrinting; ++info.m_nCurPage) {
        OnPrepareDC(dc, &info);
        // Asked before StartPage, so OnPrepareDC can end a job of unknown length without a blank
        // page coming out. Clearing the flag in OnPrint instead still finishes the current page.
        if (!info.m_bContinuePrinting)
            break;
        dc->StartPage();
        info.m_rectDraw = CRect(0, 0, dc->GetDeviceCaps(HORZRES), dc->GetDeviceCaps(VERTRES));
        OnPrint(dc, &info);
        dc->EndPage();
    }
    dc->EndDoc();
    OnEndPrinting(dc, &info);
}

// --- print preview -------------------------------------------------------------------------

void CView::OnFilePrintPreview()
{
    CPrintInfo info;
    info.m_bPreview = TRUE;
    if (!OnPreparePrinting(&info))
        return;
    QPrinter printer(QPrinter::HighResolution);
    QPrintPreviewDialog dlg(&printer, win::ModalOwner(this));
    dlg.setWindowTitle(QStringLiteral("Print Preview"));
    dlg.resize(800, 600);
    // The preview lays the pages out again whenever it is asked to (zoom, page setup): each
    // time the whole print loop runs onto its printer
    QObject::connect(&dlg, &QPrintPreviewDialog::paintRequested, &dlg, [this, &info](QPrinter* p) {
        // The same info serves each layout, so a run that ended by clearing the flag would
        // otherwise leave the next one without pages.
        info.m_bContinuePrinting = TRUE;
        CPrinterDC dc(p);
        RunPrintLoop(&dc, info);
    });
    win::RunDialog(dlg, this, true);
}
