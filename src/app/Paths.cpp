// Folders, the project's text files, file services and outside actions.
//
// File operations that scripts and projects ask for (copy, delete, make folder) work inside
// the program folder only: a relative path is taken from there, and a path that leads out of
// it (absolute elsewhere, through "..", or through a link) is refused with a log line. Files
// read or written as data are regular files only, opened without waiting. Opening a document or
// starting a program is the operation's own job, so those take the path as given, and always
// start with an argument list, never through a shell command string.
#include "app/Quillmark.h"

#include "platform/archive/CException.h"
#include "platform/archive/CFile.h"
#include "platform/codepage/CodePage.h"
#include "platform/sys/Paths.h"
#include "platform/sys/ProjectFile.h"
#include "platform/win/CWinApp.h"

#include <QtGlobal>

#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <strings.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

CString CQuillmarkApp::GetAppDirectory() const { return GetProgramFolder(); }

BOOL CQuillmarkApp::LoadProjectNameFromMainDat(int* error)
{
    std::string bytes;
    if (!projectfile::Read(GetAppDirectory() + "main.dat", bytes, kMaxMainDat, error))
        return FALSE;
    std::istringstream in(bytes);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty())
            m_strProjectFile = line.c_str();
    }
    return TRUE;
}

CString CQuillmarkApp::ReadSystemScript(const CString& fileName)
{
    if (fileName.IsEmpty())
        return CString();
    CString ext = fileName.GetLength() > 3 ? fileName.Right(3) : CString();
    ext.MakeUpper();
    ext.Trim();
    if (ext != "SCP")
        return CString();
    const CString path = GetScriptPath() + fileName;
    CString realExt = GetFileExtension(path);
    realExt.MakeUpper();
    realExt.Trim();
    if (!FileExists(path) || realExt != "SCP")
        return CString();
    // (a file that is there and cannot be read is logged by the open helper)
    std::string bytes;
    if (!projectfile::Read(path, bytes, projectfile::kMaxText))
        return CString();
    // An embedded zero byte ends the text
    const size_t z = bytes.find('\0');
    if (z != std::string::npos)
        bytes.resize(z);
    return CString(bytes.c_str());
}

CString CQuillmarkApp::GetFileName(const CString& path) { return PathFileName(path); }
CString CQuillmarkApp::GetFileExtension(const CString& path) { return PathFileExtension(path); }
CString CQuillmarkApp::GetFileBaseName(const CString& path) { return PathFileBaseName(path); }
CString CQuillmarkApp::GetFileFolder(const CString& path, BOOL withDrive) { return PathFileFolder(path, withDrive != 0); }

BOOL CQuillmarkApp::IsSingleByteText(const CString& text)
{
    const int n = text.GetLength();
    for (int i = 0; i < n - 1; i += 2)
        if (static_cast<unsigned char>(text[i]) >= 0xA0)
            return FALSE;
    return TRUE;
}

BOOL CQuillmarkApp::FileExists(const CString& path) const { return PathFileExists(path) ? TRUE : FALSE; }
BOOL CQuillmarkApp::DirectoryExists(const CString& path) const { return PathIsDirectory(path) ? TRUE : FALSE; }

BOOL CQuillmarkApp::ResolveInsideProgramFolder(const CString& path, std::string& native) const
{
    QString resolved;
    if (!::ResolveInsideProgramFolder(path, CString(), resolved))
        return FALSE;
    native = QFile::encodeName(resolved).toStdString();
    return TRUE;
}

BOOL CQuillmarkApp::MakeDirectory(const CString& path)
{
    std::string native;
    if (path.IsEmpty() || !ResolveInsideProgramFolder(path, native))
        return FALSE;
    return QDir().mkpath(QFile::decodeName(native.c_str())) ? TRUE : FALSE;
}

void CQuillmarkApp::EnsureFolder(const CString& path)
{
    std::string native;
    if (!DirectoryExists(path) && ResolveInsideProgramFolder(path, native))
        QDir().mkdir(QFile::decodeName(native.c_str()));
}

BOOL CQuillmarkApp::RemoveFile(const CString& path)
{
    std::string native;
    if (!ResolveInsideProgramFolder(path, native))
        return FALSE;
    // Files only: a folder is not removed by this
    return ::unlink(native.c_str()) == 0 ? TRUE : FALSE;
}

BOOL CQuillmarkApp::FileCopy(const CString& source, const CString& target, int chunkSize)
{
    std::string from, to;
    if (chunkSize <= 0 || !ResolveInsideProgramFolder(source, from) || !ResolveInsideProgramFolder(target, to))
        return FALSE;
    const int in = projectfile::OpenNative(QFile::decodeName(from.c_str()), O_RDONLY);
    if (in < 0)
        return FALSE;
    // An existing file (or link) is never overwritten, and a folder on the way swapped for a
    // link after the check leads nowhere
    const int out = projectfile::OpenInsideProgramFolder(QFile::decodeName(to.c_str()), O_WRONLY | O_CREAT | O_EXCL);
    if (out < 0) {
        ::close(in);
        return FALSE;
    }
    std::vector<char> buffer(static_cast<size_t>(chunkSize));
    bool ok = true;
    for (;;) {
        const ssize_t got = ::read(in, buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            ok = got == 0;
            break;
        }
        for (ssize_t done = 0; done < got;) {
            const ssize_t n = ::write(out, buffer.data() + done, size_t(got - done));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                ok = false;
                break;
            }
            done += n;
        }
        if (!ok)
            break;
    }
    ::close(in);
    if (::close(out) != 0)
        ok = false;
    return ok ? TRUE : FALSE;
}

void CQuillmarkApp::RunCommand(const CString& file, const CString& verb)
{
    const std::string native = ToNativeBytes(file);
    BOOL ok;
    const QFileInfo info(QString::fromStdString(native));
    if (verb.IsEmpty() && info.isFile() && info.isExecutable())
        ok = m_pOutside->StartProgram(native, {});
    else
        ok = m_pOutside->OpenDocument(native);
    if (!ok) {
        CString text;
        text.Format("Failed to run the command: '%s',\nError:%d", file.GetString(), errno);
        MessageBox(text, MB_ICONINFORMATION);
    }
}

BOOL CQuillmarkApp::RegisterControl(const CString& path)
{
    // Controls are registered with the system's component registry on Windows; this system
    // has none, so nothing is loaded or run
    qWarning("registering controls is not supported on this system (%s)", path.GetString());
    return FALSE;
}

void CQuillmarkApp::PlaySoundAsync(const CString& file)
{
    std::lock_guard g(m_soundLock);
    m_strSoundFile = file;
    bool expected = false;
    if (!m_bSoundPlaying.compare_exchange_strong(expected, true))
        return;  // one sound at a time: this request is dropped
    const std::string native = ToNativeBytes(file);
    COutsideActions* sink = m_pOutside;
    std::atomic<bool>* playing = &m_bSoundPlaying;
    std::thread([sink, native, playing] {
        if (!native.empty())
            sink->PlaySoundFile(native);
        playing->store(false);
    }).detach();
}

BOOL CQuillmarkApp::CanPlaySound() const { return m_bSoundPlaying.load() ? FALSE : TRUE; }

void CQuillmarkApp::SendMapiMail(const CString& subject, const CString& note, const CString& address)
{
    // No MAPI here: the desktop's mail program gets a mailto: address
    QString url = "mailto:" + QString::fromLatin1(address.GetString()) + "?subject=" +
                  QString::fromLatin1(QUrl::toPercentEncoding(QString::fromLatin1(subject.GetString()))) +
                  "&body=" + QString::fromLatin1(QUrl::toPercentEncoding(QString::fromLatin1(note.GetString())));
    m_pOutside->OpenDocument(url.toStdString());
}

CString CQuillmarkApp::GetProgramName() const
{
    CString name = FromNativePath(QFileInfo(ProgramFilePath()).fileName());
    const int dot = name.Find('.');
    return dot >= 0 ? name.Left(dot) : name;
}

BOOL CQuillmarkApp::SetAutoStart()
{
    // The Windows Run key has no counterpart here: a desktop session starts programs from its
    // own autostart entries, which the installer (not the running player) owns
    qWarning("automatic start is not supported on this system (%s not added)",
                 GetProgramName().GetString());
    return FALSE;
}

BOOL CQuillmarkApp::RemoveAutoStart()
{
    qWarning("automatic start is not supported on this system (%s not removed)",
                 GetProgramName().GetString());
    return FALSE;
}

namespace {

// Lead bytes of the double-byte code pages a project can use; none for the others
bool IsLeadByte(UINT codePage, unsigned char c)
{
    switch (codePage) {
    case 932:
        return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
    case 936:
    case 949:
    case 950:
        return c >= 0x81 && c <= 0xFE;
    default:
        return false;
    }
}

} // namespace

int CopyPathPrefix(char* destination, const char* path, int count)
{
    if (!destination || count <= 0)
        return 0;
    const UINT page = GetACP();
    int n = 0;
    while (path && n < count && path[n] != '\0') {
        if (IsLeadByte(page, static_cast<unsigned char>(path[n]))) {
            // A character whose second byte would not fit (or is missing) is not copied at all
            if (n + 1 >= count || path[n + 1] == '\0')
                break;
            destination[n] = path[n];
            destination[n + 1] = path[n + 1];
            n += 2;
        } else {
            destination[n] = path[n];
            ++n;
        }
    }
    std::memset(destination + n, 0, static_cast<size_t>(count - n));
    return n;
}

void SafeCloseFile(CFile* file)
{
    if (!file)
        return;
    CWinApp* app = AfxGetApp();
    if (app)
        app->DoWaitCursor(1);
    try {
        file->Close();
    } catch (const CException&) {
        // the data went as far as it could; a failed close changes nothing for the caller
    }
    if (app)
        app->DoWaitCursor(-1);
}

namespace {

CString ProcessFileName(const std::filesystem::path& procDir)
{
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink(procDir / "exe", ec);
    if (!ec) {
        std::string name = exe.filename().string();
        const std::string deleted = " (deleted)";
        if (name.size() > deleted.size() && name.compare(name.size() - deleted.size(), deleted.size(), deleted) == 0)
            name.resize(name.size() - deleted.size());
        return CString(name.c_str());
    }
    // Another user's process: its first argument names the program
    std::ifstream cmd(procDir / "cmdline", std::ios::binary);
    std::string first;
    if (cmd && std::getline(cmd, first, '\0') && !first.empty())
        return CString(std::filesystem::path(first).filename().string().c_str());
    std::ifstream comm(procDir / "comm");
    std::string line;
    if (comm && std::getline(comm, line))
        return CString(line.c_str());
    return CString();
}

} // namespace

BOOL FindProcess(const char* executableName)
{
    if (!executableName || !*executableName)
        return FALSE;
    std::error_code ec;
    std::filesystem::directory_iterator it("/proc", ec), end;
    if (ec)
        return FALSE;
    for (; it != end; it.increment(ec)) {
        if (ec)
            return FALSE;
        const std::string pid = it->path().filename().string();
        if (pid.empty() || pid.find_first_not_of("0123456789") != std::string::npos)
            continue;
        const CString name = ProcessFileName(it->path());
        if (!name.IsEmpty() && ::strcasecmp(name.GetString(), executableName) == 0)
            return TRUE;
    }
    return FALSE;
}
