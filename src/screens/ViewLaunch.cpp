// The view's ways out of the program: mail, internet addresses and documents, all opened
// through the desktop.
#include "screens/QuillmarkView.h"

#include <sys/stat.h>

BOOL CQuillmarkView::OpenUrl(const CString&, int) { return FALSE; }

void CQuillmarkView::ShellOpenFile(const CString&) {}

BOOL CQuillmarkView::PathExists(const CString& strPath)
{
    struct stat st {};
    return !strPath.IsEmpty() && ::stat(strPath.GetString(), &st) == 0;
}
