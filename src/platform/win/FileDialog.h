#pragma once
// The common file dialog. The filter is the framework's "text|patterns|...||" form. It waits
// in the one modal loop. With QUILLMARK_ANSWER=default it does not wait: it prints its title
// and file name on standard error and answers IDOK when a file name was given (the path is
// that name, in the initial folder when it has none of its own), else IDCANCEL.
#include "platform/base/CString.h"
#include "platform/win/WinDefs.h"

class CWnd;

constexpr DWORD OFN_READONLY = 0x1, OFN_OVERWRITEPROMPT = 0x2, OFN_HIDEREADONLY = 0x4, OFN_NOCHANGEDIR = 0x8,
                OFN_ALLOWMULTISELECT = 0x200, OFN_PATHMUSTEXIST = 0x800, OFN_FILEMUSTEXIST = 0x1000,
                OFN_CREATEPROMPT = 0x2000, OFN_EXPLORER = 0x80000;

class CFileDialog {
public:
    explicit CFileDialog(BOOL bOpenFileDialog, LPCTSTR lpszDefExt = nullptr, LPCTSTR lpszFileName = nullptr,
                         DWORD dwFlags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, LPCTSTR lpszFilter = nullptr,
                         CWnd* pParentWnd = nullptr);
    virtual ~CFileDialog() = default;

    virtual INT_PTR DoModal();

    CString GetPathName() const { return m_strPathName; }
    CString GetFileName() const;
    CString GetFileExt() const;
    CString GetFileTitle() const;
    CString GetFolderPath() const;

    CString m_strTitle;
    CString m_strInitialDir;
    DWORD m_dwFlags;

    // "BMP -- Bitmap|*.bmp;*.dib|All|*.*||" -> Qt's "BMP -- Bitmap (*.bmp *.dib);;All (*.*)"
    static CString FilterToQt(const CString& filter);

protected:
    // The folder picker's: an existing folder is chosen, not a file.
    BOOL m_bPickFolders = FALSE;

private:
    BOOL m_bOpen;
    CString m_strDefExt;
    CString m_strFileName;
    CString m_strFilter;
    CString m_strPathName;
    CWnd* m_pParent;
};

// The framework's folder picker: the same dialog choosing an existing folder, which
// GetPathName answers.
class CFolderPickerDialog : public CFileDialog {
public:
    explicit CFolderPickerDialog(LPCTSTR lpszFolder = nullptr, DWORD dwFlags = 0, CWnd* pParentWnd = nullptr)
        : CFileDialog(TRUE, nullptr, nullptr, dwFlags, nullptr, pParentWnd)
    {
        m_bPickFolders = TRUE;
        if (lpszFolder)
            m_strInitialDir = lpszFolder;
    }
};
