// The view's ways out of the program: mail, internet addresses, documents and programs.
//
// Everything leaves through the desktop (the shell sink of platform/sys), never through a
// command line put together from text: an address is opened only when it is a well-formed
// absolute URL of http, https, mailto or file, and a file that would run as a program
// (executable, script, desktop entry) is started only after the operator said Yes, with an
// empty argument list. A browser command read from the registry has no counterpart here: the
// desktop knows the operator's browser.
#include "screens/QuillmarkView.h"

#include "platform/codepage/CodePage.h"
#include "platform/sys/Paths.h"
#include "platform/sys/Shell.h"
#include "platform/sys/Threads.h"
#include "platform/win/CWinApp.h"
#include "platform/win/MessageBox.h"

#include <QtGlobal>

#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include <sys/stat.h>

#include <cstdio>
#include <cstring>

namespace {

char FoldAscii(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

bool EqualNoCase(const char* a, const char* b, size_t n)
{
    for (size_t i = 0; i < n; ++i)
        if (FoldAscii(a[i]) != FoldAscii(b[i]))
            return false;
    return true;
}

// An absolute path on disk for a project path ("\" separators, letter case as on Windows);
// relative paths are taken from the program folder, as the shell open takes them.
QString DiskPath(const CString& strPath)
{
    CString p = strPath;
    p.Trim();
    if (p.IsEmpty())
        return QString();
    const QString home = ProgramFolder();
    return QFileInfo(QDir(home).filePath(ToNativePath(p, home))).absoluteFilePath();
}

} // namespace

const char* FindNoCase(const char* pszText, const char* pszPattern)
{
    if (!pszText || !pszPattern)
        return nullptr;
    const size_t n = std::strlen(pszPattern), len = std::strlen(pszText);
    for (size_t i = 0; i + n <= len; ++i)
        if (EqualNoCase(pszText + i, pszPattern, n))
            return pszText + i;
    return nullptr;
}

BOOL RemoveAllNoCase(char* pszBuffer, const char* pszPattern)
{
    // An empty pattern is found everywhere and removes nothing.
    if (!pszBuffer || !pszPattern || !*pszPattern)
        return FALSE;
    const size_t n = std::strlen(pszPattern);
    BOOL removed = FALSE;
    char* at = pszBuffer;
    while (const char* hit = FindNoCase(at, pszPattern)) {
        char* p = const_cast<char*>(hit);
        std::memmove(p, p + n, std::strlen(p + n) + 1);
        at = p;
        removed = TRUE;
    }
    return removed;
}

BOOL IsLaunchableUrl(const QUrl& url)
{
    if (!url.isValid() || url.isRelative())
        return FALSE;
    const QString scheme = url.scheme();
    if (scheme == "http" || scheme == "https")
        return !url.host().isEmpty();
    if (scheme == "mailto")
        return !url.path().isEmpty();
    if (scheme == "file")
        return url.isLocalFile() && !url.toLocalFile().isEmpty();
    return FALSE;
}

BOOL IsProgramFile(const QString& strPath)
{
    const QFileInfo fi(strPath);
    if (!fi.isFile())
        return FALSE;
    if (fi.isExecutable())
        return TRUE;
    // Files that the desktop would run rather than show, even without the executable bit
    static const char* const kRunnable[] = {"desktop", "sh",  "bash", "csh", "ksh", "zsh", "py",  "pl",  "rb",
                                            "jar",     "run", "bin",  "appimage", "exe", "com", "bat", "cmd", "msi",
                                            "vbs",     "js",  "ps1"};
    const QString ext = fi.suffix().toLower();
    for (const char* k : kRunnable)
        if (ext == QLatin1String(k))
            return TRUE;
    return FALSE;
}

BOOL CQuillmarkView::PathExists(const CString& strPath)
{
    const QString path = DiskPath(strPath);
    struct stat st {};
    return !path.isEmpty() && ::stat(path.toLocal8Bit().constData(), &st) == 0;
}

BOOL CQuillmarkView::OpenUrl(const CString& strAddress, int)
{
    CString text = strAddress;
    text.Trim();
    QString s = ToQString(text);
    // A bare host name of the web, as browsers took it from the command line
    if (s.startsWith(QLatin1String("www."), Qt::CaseInsensitive))
        s.prepend(QLatin1String("http://"));
    const QUrl url(s, QUrl::StrictMode);
    if (!IsLaunchableUrl(url)) {
        qWarning("Address refused: '%s'", text.GetString());
        return FALSE;
    }
    // A program named by a file address is asked about as a program named by its path
    if (url.isLocalFile() && IsProgramFile(url.toLocalFile()))
        return LaunchFile(FromNativePath(url.toLocalFile())) == 1 ? TRUE : FALSE;
    // The desktop decides how its browser or mail program shows the address.
    return GetShellSink().OpenUrl(url) ? TRUE : FALSE;
}

int CQuillmarkView::LaunchFile(const CString& strPath)
{
    const QString path = DiskPath(strPath);
    if (path.isEmpty() || !QFileInfo::exists(path))
        return 0;
    if (IsProgramFile(path)) {
        CString question;
        question.Format("'%s' is a program.\nDo you want to start it?", FromNativePath(path).GetString());
        if (AfxMessageBox(question, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
            return -1;
        if (QFileInfo(path).isExecutable())
            return StartProgram(path, QStringList(), QFileInfo(path).absolutePath()) ? 1 : 0;
        // A script or desktop entry without the executable bit: its opener on the desktop
    }
    return GetShellSink().OpenUrl(QUrl::fromLocalFile(path)) ? 1 : 0;
}

void CQuillmarkView::ShellOpenFile(const CString& strPath) { LaunchFile(strPath); }

void CQuillmarkView::RunShellCommand(const CString& strFile, const CString& strVerb)
{
    CString verb = strVerb;
    verb.Trim();
    verb.MakeLower();
    DWORD error = SE_ERR_NOASSOC;
    CString file = strFile;
    file.Trim();
    if (verb.IsEmpty() || verb == "open" || verb == "explore") {
        if (file.Find("://") > 0 || file.Left(7).CompareNoCase("mailto:") == 0) {
            if (OpenUrl(file, SW_SHOW))
                return;
            error = SE_ERR_FNF;
        } else if (!PathExists(file)) {
            error = SE_ERR_FNF;
        } else {
            const int result = LaunchFile(strFile);
            // An operator who declined to start a program has seen enough questions
            if (result != 0)
                return;
            error = SE_ERR_ACCESSDENIED;
        }
    }
    SetLastError(error);
    CString number, text;
    number.Format("%d", int(error));
    text.Format("Failed to run the command: '%s',\nError:%s", strFile.GetString(), number.GetString());
    AfxMessageBox(text, MB_ICONINFORMATION);
}

void CQuillmarkView::OpenWithShell(const CString& strFile) { RunShellCommand(strFile, "Open"); }
