// The XY graph's picture leaving the window: the clipboard, the printer, a bitmap file.
#include "charts/HMIGraphCtrl.h"

#include "platform/gdiplus/BmpWriter.h"
#include "platform/gdiplus/CDC.h"
#include "platform/gdiplus/FontMap.h"
#include "platform/win/Clipboard.h"
#include "platform/win/MessageBox.h"
#include "platform/win/PrintDialog.h"

#include <memory>

BOOL CHMIGraphCtrl::CopyImageToClipboard()
{
    return SetClipboardBitmap(RenderImage());
}

BOOL CHMIGraphCtrl::PrintToPrinter()
{
    CPrintDialog dlg(FALSE, PD_ALLPAGES | PD_RETURNDC | PD_NOSELECTION | PD_HIDEPRINTTOFILE, this);
    dlg.m_nMinPage = dlg.m_nMaxPage = 1;
    if (dlg.DoModal() != IDOK)
        return FALSE;
    std::unique_ptr<CDC> dc(dlg.CreatePrinterDC());
    if (!dc)
        return FALSE;
    if (dc->StartDoc("Graph2D") <= 0)
        return FALSE;
    dc->StartPage();
    // The graph is laid out in screen pixels, as in its window; the mapping carries that layout
    // onto the page at the printer's resolution, so text, pens and symbols keep the size they
    // have on screen relative to the page instead of shrinking to printer dots.
    const int W = dc->GetDeviceCaps(HORZRES), H = dc->GetDeviceCaps(VERTRES);
    const bool landscape = W > H;
    CRect header(100, 10, 100, 10);
    CRect page(100, 100, int(0.9 * W), landscape ? int(0.9 * H) : int(0.33 * H));
    dc->SetMapMode(MM_ANISOTROPIC);
    dc->SetWindowExt(kScreenDpi, kScreenDpi);
    dc->SetViewportExt(dc->GetDeviceCaps(LOGPIXELSX), dc->GetDeviceCaps(LOGPIXELSY));
    dc->DPtoLP(&header);
    dc->DPtoLP(&page);
    dc->TextOut(header.left, header.top, CString("Quillmark XY graph"));
    DrawGraph(dc.get(), page);
    dc->EndPage();
    dc->EndDoc();
    Repaint();
    return TRUE;
}

BOOL CHMIGraphCtrl::SaveImageFile(const CString& path)
{
    const QImage img = RenderImage();
    const BmpWriteStep step = WriteBmpFile(path, img, 32);
    const char* text = nullptr;
    switch (step) {
    case BmpWriteStep::Done: return TRUE;
    case BmpWriteStep::Format: text = "Unable to retrieve colour format, width and height of bitmap"; break;
    case BmpWriteStep::Memory: text = "Unable to allocate memory for saving bitmap"; break;
    case BmpWriteStep::Pixels: text = "Unable to retrieve colour table when saving bitmap"; break;
    case BmpWriteStep::Create: text = "Unable to open the file when saving bitmap"; break;
    case BmpWriteStep::FileHeader: text = "Unable to write file header when saving bitmap"; break;
    case BmpWriteStep::InfoHeader: text = "Unable to write bitmap info"; break;
    case BmpWriteStep::Rows: text = "Unable to write colour indices when saving bitmap"; break;
    case BmpWriteStep::Close: text = "Unable to close file handle when saving bitmap"; break;
    }
    QmMessageBox(this, text, "", MB_OK | MB_ICONERROR);
    return FALSE;
}
