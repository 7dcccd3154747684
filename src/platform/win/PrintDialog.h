#pragma once
// The print dialog and the framework's print loop. The dialog waits in the one modal loop;
// with QUILLMARK_ANSWER=default it answers IDOK at once and prints to a PDF file, named after
// the document, in the folder the print/dir setting names (else quillmark-print in the temporary
// folder), at 600 dots per inch. Shown to the operator, it always offers printing to a PDF file
// beside the printers, whatever the caller's flags say of "print to file", since a station
// may have no printer at all; that entry comes chosen, named after the document, when the
// folder is configured (it is then in that folder) or when there is no printer.
// CView::OnFilePrint runs the framework's loop: prepare (the dialog), begin, one StartPage /
// OnPrint / EndPage per page, end.
#include "platform/base/CString.h"
#include "platform/win/WinDefs.h"

#include <QString>

#include <memory>

class CDC;
class CWnd;
class QPrinter;

constexpr DWORD PD_ALLPAGES = 0x0, PD_SELECTION = 0x1, PD_PAGENUMS = 0x2, PD_NOSELECTION = 0x4,
                PD_NOPAGENUMS = 0x8, PD_PRINTTOFILE = 0x20, PD_PRINTSETUP = 0x40, PD_RETURNDC = 0x100,
                PD_RETURNDEFAULT = 0x400, PD_HIDEPRINTTOFILE = 0x100000, PD_USEDEVMODECOPIES = 0x40000;

class CPrintDialog {
public:
    explicit CPrintDialog(BOOL bPrintSetupOnly,
                          DWORD dwFlags = PD_ALLPAGES | PD_USEDEVMODECOPIES | PD_NOPAGENUMS | PD_HIDEPRINTTOFILE | PD_NOSELECTION,
                          CWnd* pParentWnd = nullptr);
    virtual ~CPrintDialog();

    virtual INT_PTR DoModal();
    // The default printer without asking (a PDF file where there is none)
    BOOL GetDefaults();
    // The device context of the chosen printer; the caller owns it
    CDC* CreatePrinterDC();
    int GetFromPage() const { return m_nFromPage; }
    int GetToPage() const { return m_nToPage; }

    // The name the PDF file proposed in the dialog is made from
    void SetDocumentName(const CString& strName) { m_strDocName = strName; }

    int m_nMinPage = 1, m_nMaxPage = 0xFFFF;
    // The folder printing to a file goes to: the configured one, else quillmark-print in the
    // temporary folder
    static QString DefaultOutputFolder();
    // The configured folder, empty when none is
    static QString ConfiguredOutputFolder();

private:
    BOOL m_bSetupOnly;
    DWORD m_dwFlags;
    CWnd* m_pParent;
    CString m_strDocName;
    bool m_bToPdf = false;
    std::unique_ptr<QPrinter> m_printer;
    int m_nCopies = 1;
    int m_nFromPage = 0, m_nToPage = 0;
};

struct CPrintInfo {
    CPrintInfo();
    ~CPrintInfo();
    std::unique_ptr<CPrintDialog> m_pPD;
    BOOL m_bDirect = FALSE;
    BOOL m_bPreview = FALSE;
    BOOL m_bContinuePrinting = TRUE;
    UINT m_nCurPage = 1;
    UINT m_nNumPreviewPages = 1;
    CString m_strPageDesc;
    void* m_lpUserData = nullptr;
    CRect m_rectDraw;

    void SetMaxPage(UINT n) { m_pPD->m_nMaxPage = int(n); }
    UINT GetMinPage() const { return UINT(m_pPD->m_nMinPage); }
    UINT GetMaxPage() const { return UINT(m_pPD->m_nMaxPage); }
    UINT GetFromPage() const;
    UINT GetToPage() const;
};
