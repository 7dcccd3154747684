// "Export to Web...": the shown screen as SVG in a file the operator chooses, opened right
// after on the desktop. The preview page that the export also writes is not opened.
#include "screens/QuillmarkView.h"

#include "platform/sys/Shell.h"
#include "platform/win/CWinApp.h"
#include "platform/win/FileDialog.h"
#include "screens/ExtDataModel.h"

void CQuillmarkView::OnExportToWeb()
{
    CFileDialog dlg(FALSE, ".html", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                    "Scalable Vector Graphics (*.html)|*.html|");
    if (dlg.DoModal() != IDOK)
        return;
    const CString path = dlg.GetPathName();
    if (CExtDataModel* model = GetModel())
        model->ExportSvg(path);
    // Neither a failed export nor a failed open is reported to the operator
    ShellExecute(AfxGetMainWnd() ? AfxGetMainWnd()->GetSafeHwnd() : nullptr, "open", path, nullptr, nullptr,
                 SW_SHOWNORMAL);
}
