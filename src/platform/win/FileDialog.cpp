/*
 * Runs a file or folder dialog in Qt, or answers it without showing one, and keeps the outcome as
 * a single path string. The constructor only stores its arguments, so the title, initial folder
 * and flags can still be changed until DoModal reads them. File name, extension, title and folder
 * are cut from the stored path on each call, so they are empty until DoModal has set it.
 */
#include "platform/win/FileDialog.h"

#include "platform/codepage/CodePage.h"
#include "platform/sys/Paths.h"
#include "platform/win/CWnd.h"
#include "platform/win/ModalLoop.h"

#include <QApplication>
#include <QFileDialog>

#include <cstdio>

CFileDialog::CFileDialog(BOOL bOpenFileDialog, LPCTSTR lpszDefExt, LPCTSTR lpszFileName, DWORD dwFlags,
                         LPCTSTR lpszFilter, CWnd* pParentWnd)
    : m_dwFlags(dwFlags), m_bOpen(bOpenFileDialog), m_strDefExt(lpszDefExt), m_strFileName(lpszFileName),
      m_strFilter(lpszFilter), m_pParent(pParentWnd)
{
}

CString CFileDialog::FilterToQt(const CString& filter)
{
    CString out;
    int start = 0;
    while (start < filter.GetLength()) {
        int bar = filter.Find('|', start);
        if (bar < 0)
            break;
        CString text = filter.Mid(start, bar - start);
        int bar2 = filter.Find('|', bar + 1);
        CString patterns = bar2 < 0 ? filter.Mid(bar + 1) : filter.Mid(bar + 1, bar2 - bar - 1);
        // The closing || leaves an empty text with empty patterns, which ends the list:
        // "A|*.a;*.b||" gives "A (*.a *.b)" on the first pass and stops here on the second.
        if (text.IsEmpty() && patterns.IsEmpty())
            break;
        patterns.Replace(';', ' ');
        if (!out.IsEmpty())
            out += ";;";
        out += text + " (" + patterns + ")";
        if (bar2 < 0)
            break;
        start = bar2 + 1;
    }
    return out;
}

INT_PTR CFileDialog::DoModal()
{
    // Also taken when there is no QApplication, because a Qt widget cannot be built without one. A
    // folder picker passes no file name, so it ends in IDCANCEL here.
    if (win::AnswerDefault() || !qApp) {
        win::ProcessEventsOnce();
        qInfo("%s file dialog: %s", m_bOpen ? "open" : "save",
                     m_strFileName.IsEmpty() ? "(no file name)" : m_strFileName.GetString());
        if (m_strFileName.IsEmpty())
            return IDCANCEL;
        m_strPathName = m_strFileName;
        if (m_strPathName.FindOneOf("/\\") < 0 && !m_strInitialDir.IsEmpty()) {
            CString dir = m_strInitialDir;
            if (dir.Right(1) != "/" && dir.Right(1) != "\\")
                dir += "/";
            m_strPathName = dir + m_strPathName;
        }
        return IDOK;
    }
    QFileDialog dlg(win::ModalOwner(m_pParent));
    dlg.setOption(QFileDialog::DontUseNativeDialog, true);
    dlg.setAcceptMode(m_bOpen ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    dlg.setFileMode(m_bOpen ? ((m_dwFlags & OFN_ALLOWMULTISELECT) ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile)
                            : QFileDialog::AnyFile);
    // Must follow the setFileMode above, whose file mode it replaces.
    if (m_bPickFolders) {
        dlg.setFileMode(QFileDialog::Directory);
        dlg.setOption(QFileDialog::ShowDirsOnly, true);
    }
    if (!(m_dwFlags & OFN_OVERWRITEPROMPT))
        dlg.setOption(QFileDialog::DontConfirmOverwrite, true);
    if (!m_strTitle.IsEmpty())
        dlg.setWindowTitle(ToQString(m_strTitle));
    if (!m_strInitialDir.IsEmpty())
        dlg.setDirectory(ToNativePath(m_strInitialDir));
    if (!m_strFilter.IsEmpty())
        dlg.setNameFilters(ToQString(FilterToQt(m_strFilter)).split(";;"));
    if (!m_strDefExt.IsEmpty())
        dlg.setDefaultSuffix(ToQString(m_strDefExt));
    if (!m_strFileName.IsEmpty())
        dlg.selectFile(ToQString(m_strFileName));
    int r = win::RunDialog(dlg, m_pParent);
    // Accepting with nothing selected counts as a cancel, so IDOK comes with a path; a cancel
    // leaves the earlier path untouched.
    if (r == IDOK && !dlg.selectedFiles().isEmpty())
        m_strPathName = FromNativePath(dlg.selectedFiles().front());
    else
        r = IDCANCEL;
    return r;
}

CString CFileDialog::GetFileName() const
{
    // Either separator may come last: "C:\a/b.txt" is cut at 4 and gives "b.txt". With neither,
    // cut is -1 and the whole path is the name.
    int cut = std::max(m_strPathName.ReverseFind('/'), m_strPathName.ReverseFind('\\'));
    return m_strPathName.Mid(cut + 1);
}

CString CFileDialog::GetFileExt() const
{
    CString name = GetFileName();
    // Only the name is searched, so a dot in a folder is not taken; "a.tar.gz" gives "gz".
    int dot = name.ReverseFind('.');
    return dot < 0 ? CString() : name.Mid(dot + 1);
}

CString CFileDialog::GetFileTitle() const
{
    CString name = GetFileName();
    int dot = name.ReverseFind('.');
    return dot < 0 ? name : name.Left(dot);
}

CString CFileDialog::GetFolderPath() const
{
    int cut = std::max(m_strPathName.ReverseFind('/'), m_strPathName.ReverseFind('\\'));
    return cut < 0 ? CString() : m_strPathName.Left(cut);
}
