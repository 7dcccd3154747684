/*
 * Gives one file interface three backings: a POSIX descriptor, a byte vector in memory, and a
 * temporary file that replaces its target when closed. Names pass through FileSystemName before
 * they reach the system, while m_strFileName keeps the caller's spelling for messages. Open
 * reports failure by FALSE and an optional exception record; reading, writing and closing a
 * descriptor raise CFileException instead. A mirrored file takes effect only through a successful
 * Close: Abort, destruction or a failed Close drops the new contents and leaves the old file in
 * place.
 */
#include "platform/archive/CFile.h"

#include "platform/base/RegularFile.h"
#include "platform/codepage/iconv/ProjectCodePage.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The low two bits choose the access, and any value other than the two write modes opens
// read-only. modeNoTruncate matters only together with modeCreate; without modeCreate an existing
// file is never cut.
int openFlagsFor(UINT nOpenFlags)
{
    int flags = O_CLOEXEC;
    switch (nOpenFlags & 3) {
    case CFile::modeWrite: flags |= O_WRONLY; break;
    case CFile::modeReadWrite: flags |= O_RDWR; break;
    default: flags |= O_RDONLY; break;
    }
    if (nOpenFlags & CFile::modeCreate) {
        flags |= O_CREAT;
        if (!(nOpenFlags & CFile::modeNoTruncate))
            flags |= O_TRUNC;
    }
    return flags;
}

// "a/b.prj" gives "a", "b.prj" gives "." and "/b.prj" gives "/". The last two need their own
// cases, since cutting at the slash would leave no usable folder name.
std::string folderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

// A rename is an entry in the folder, so it is the folder that must be synced to make it durable.
// Failures are passed over: by then the new file is already in place.
void syncFolder(const std::string& path)
{
    const int fd = ::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// A missing folder is a bad path, a missing file in an existing folder is a missing file, as
// the designer's platform tells them apart.
int causeForOpen(int err, const std::string& path)
{
    if (err == ENOENT) {
        // The error comes in as a parameter because this stat may overwrite errno.
        struct stat st {};
        if (::stat(folderOf(path).c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
            return CFileException::badPath;
    }
    return CFileException::OsErrorToException(err);
}

} // namespace

// Turns the FALSE of Open into an exception. During construction the call reaches CFile::Open,
// even when the object being built is of a derived class.
CFile::CFile(const char* lpszFileName, UINT nOpenFlags)
{
    CFileException error;
    if (!Open(lpszFileName, nOpenFlags, &error))
        throw error;
}

CFile::~CFile()
{
    // A destructor must not throw, so this takes Abort and not Close. At this point the call
    // reaches CFile::Abort, which is why CMirrorFile needs a destructor of its own to remove its
    // mirror.
    if (m_hFile != hFileNull)
        Abort();
}

void CFile::ThrowErrno(int err) const
{
    CFileException::ThrowOsError(err, m_strFileName);
}

BOOL CFile::Open(const char* lpszFileName, UINT nOpenFlags, CFileException* pError)
{
    if (m_hFile != hFileNull)
        Abort();
    m_strFileName = lpszFileName ? lpszFileName : "";
    if (m_strFileName.IsEmpty()) {
        if (pError)
            pError->Set(CFileException::badPath, -1, m_strFileName);
        return FALSE;
    }
    // Regular files only, and without waiting: a FIFO or device in a project file's or
    // screen's place would hold the open for ever
    int err = 0;
    const std::string native = FileSystemName(m_strFileName.str());
    const int fd = regularfile::Open(native.c_str(), openFlagsFor(nOpenFlags), 0666, &err);
    if (fd < 0) {
        if (pError) {
            // kNotRegular is tested first because it is not a system error: it is reported with
            // -1, so that the detail and not a strerror text appears in the message.
            if (err == regularfile::kNotRegular) {
                pError->Set(CFileException::invalidFile, -1, m_strFileName);
                pError->SetDetail("not a regular file");
            } else if (err == EISDIR) {
                pError->Set(CFileException::accessDenied, EISDIR, m_strFileName);
            } else {
                pError->Set(causeForOpen(err, native), err, m_strFileName);
            }
        }
        return FALSE;
    }
    m_hFile = fd;
    return TRUE;
}

// Loops until the count is met or the file ends, so a short result means end of file: asking for
// 10 bytes with 4 left returns 4. Callers need not retry.
UINT CFile::Read(void* lpBuf, UINT nCount)
{
    if (m_hFile == hFileNull)
        throw CFileException(CFileException::genericException, -1, m_strFileName);
    BYTE* p = static_cast<BYTE*>(lpBuf);
    UINT nDone = 0;
    while (nDone < nCount) {
        const ssize_t n = ::read(m_hFile, p + nDone, nCount - nDone);
        if (n < 0) {
            // A signal arrived before any byte was moved; the same request is simply made again.
            if (errno == EINTR)
                continue;
            ThrowErrno(errno);
        }
        if (n == 0)
            break;
        nDone += UINT(n);
    }
    return nDone;
}

// Writes everything or raises. After an exception some of the bytes may already be in the file.
void CFile::Write(const void* lpBuf, UINT nCount)
{
    if (m_hFile == hFileNull)
        throw CFileException(CFileException::genericException, -1, m_strFileName);
    const BYTE* p = static_cast<const BYTE*>(lpBuf);
    UINT nDone = 0;
    while (nDone < nCount) {
        const ssize_t n = ::write(m_hFile, p + nDone, nCount - nDone);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            ThrowErrno(errno);
        }
        // Without progress the loop would never end, so a write of zero bytes is reported as a
        // full disk.
        if (n == 0)
            ThrowErrno(ENOSPC);
        nDone += UINT(n);
    }
}

// Any nFrom other than end or current counts from the beginning. A position past the end is
// accepted and the file grows only when something is written there.
ULONGLONG CFile::Seek(LONGLONG lOff, UINT nFrom)
{
    const int whence = nFrom == end ? SEEK_END : nFrom == current ? SEEK_CUR : SEEK_SET;
    const off_t pos = ::lseek(m_hFile, off_t(lOff), whence);
    if (pos < 0)
        throw CFileException(CFileException::badSeek, errno, m_strFileName);
    return ULONGLONG(pos);
}

ULONGLONG CFile::GetLength() const
{
    struct stat st {};
    if (::fstat(m_hFile, &st) != 0)
        ThrowErrno(errno);
    return ULONGLONG(st.st_size);
}

// Cuts the file or extends it with zeros. The file position does not move, unlike in
// CMemFile::SetLength.
void CFile::SetLength(ULONGLONG dwNewLen)
{
    if (::ftruncate(m_hFile, off_t(dwNewLen)) != 0)
        ThrowErrno(errno);
}

ULONGLONG CFile::GetPosition() const
{
    const off_t pos = ::lseek(m_hFile, 0, SEEK_CUR);
    if (pos < 0)
        throw CFileException(CFileException::badSeek, errno, m_strFileName);
    return ULONGLONG(pos);
}

// EINVAL and EROFS say that the file cannot be synced at all, not that data was lost, so they do
// not raise. On a closed file this does nothing.
void CFile::Flush()
{
    // Writes go straight to the system; Flush makes them durable.
    if (m_hFile != hFileNull && ::fsync(m_hFile) != 0 && errno != EINVAL && errno != EROFS)
        ThrowErrno(errno);
}

void CFile::Close()
{
    if (m_hFile == hFileNull)
        return;
    // The member is cleared before the close, so that after an exception neither Abort nor the
    // destructor closes the same number again, which might by then belong to another file. EINTR
    // is not retried for the same reason.
    const int fd = m_hFile;
    m_hFile = hFileNull;
    if (::close(fd) != 0 && errno != EINTR)
        ThrowErrno(errno);
}

void CFile::Abort()
{
    if (m_hFile == hFileNull)
        return;
    ::close(m_hFile);
    m_hFile = hFileNull;
}

CString CFile::GetFileName() const
{
    const int slash = m_strFileName.ReverseFind('/');
    return slash < 0 ? m_strFileName : m_strFileName.Mid(slash + 1);
}

// Only the last dot counts and only within the name: "a.b/c.d.prj" gives "c.d", and ".prj" gives
// an empty title.
CString CFile::GetFileTitle() const
{
    CString name = GetFileName();
    const int dot = name.ReverseFind('.');
    return dot < 0 ? name : name.Left(dot);
}

// Returns FALSE with rStatus untouched when the name is null or empty or cannot be examined.
// Symbolic links are followed, so the values describe the file behind the link.
BOOL CFile::GetStatus(const char* lpszFileName, CFileStatus& rStatus)
{
    if (!lpszFileName || !*lpszFileName)
        return FALSE;
    const std::string native = FileSystemName(lpszFileName);
    struct stat st {};
    if (::stat(native.c_str(), &st) != 0)
        return FALSE;
    rStatus.m_ctime = st.st_ctime;
    rStatus.m_mtime = st.st_mtime;
    rStatus.m_atime = st.st_atime;
    rStatus.m_size = S_ISDIR(st.st_mode) ? 0 : ULONGLONG(st.st_size);
    rStatus.m_attribute = normal;
    if (S_ISDIR(st.st_mode))
        rStatus.m_attribute |= directory;
    if (!(st.st_mode & S_IWUSR))
        rStatus.m_attribute |= readOnly;
    char full[PATH_MAX];
    rStatus.m_szFullName = ::realpath(native.c_str(), full) ? FromFileSystemName(full) : CString(lpszFileName);
    return TRUE;
}

void CFile::Rename(const char* lpszOldName, const char* lpszNewName)
{
    if (::rename(FileSystemName(lpszOldName).c_str(), FileSystemName(lpszNewName).c_str()) != 0)
        CFileException::ThrowOsError(errno, lpszOldName);
}

void CFile::Remove(const char* lpszFileName)
{
    if (::unlink(FileSystemName(lpszFileName).c_str()) != 0)
        CFileException::ThrowOsError(errno, lpszFileName);
}

// ---------------------------------------------------------------------------------------------

CMemFile::CMemFile(UINT)
{
    m_hFile = hFileNull;
}

CMemFile::CMemFile(const BYTE* lpBuffer, UINT nBufferSize, UINT nGrowBytes)
{
    Attach(lpBuffer, nBufferSize, nGrowBytes);
}

CMemFile::~CMemFile() = default;

BOOL CMemFile::Open(const char*, UINT, CFileException* pError)
{
    // A memory file has no name to open.
    if (pError)
        pError->Set(CFileException::genericException, -1, nullptr);
    return FALSE;
}

UINT CMemFile::Read(void* lpBuf, UINT nCount)
{
    // The position may lie past the end after a Seek. This test has to precede the subtraction,
    // which is unsigned and would wrap to a huge count.
    if (m_nPosition >= m_data.size())
        return 0;
    const ULONGLONG nLeft = m_data.size() - m_nPosition;
    const UINT n = UINT(nCount < nLeft ? nCount : nLeft);
    if (n)
        std::memcpy(lpBuf, m_data.data() + m_nPosition, n);
    m_nPosition += n;
    return n;
}

void CMemFile::Write(const void* lpBuf, UINT nCount)
{
    if (!nCount)
        return;
    // Overwrites from the position and grows as needed: with 10 bytes held and position 8, writing
    // 5 gives nEnd 13, replacing two bytes and adding three. If the position was past the end,
    // resize fills the gap with zeros.
    const ULONGLONG nEnd = m_nPosition + nCount;
    if (nEnd > m_data.size())
        m_data.resize(size_t(nEnd));
    std::memcpy(m_data.data() + m_nPosition, lpBuf, nCount);
    m_nPosition = nEnd;
}

ULONGLONG CMemFile::Seek(LONGLONG lOff, UINT nFrom)
{
    LONGLONG base = nFrom == end ? LONGLONG(m_data.size()) : nFrom == current ? LONGLONG(m_nPosition) : 0;
    const LONGLONG pos = base + lOff;
    if (pos < 0)
        throw CFileException(CFileException::badSeek, -1, nullptr);
    m_nPosition = ULONGLONG(pos);
    return m_nPosition;
}

void CMemFile::SetLength(ULONGLONG dwNewLen)
{
    m_data.resize(size_t(dwNewLen));
    if (m_nPosition > dwNewLen)
        m_nPosition = dwNewLen;
}

// Closing throws the contents away, so whoever wants the bytes calls Detach first.
void CMemFile::Close()
{
    m_data.clear();
    m_nPosition = 0;
}

void CMemFile::Abort()
{
    Close();
}

// Copies the bytes, so the caller keeps its buffer and later writes do not reach it. The growth
// step is ignored, as the vector manages its own capacity.
void CMemFile::Attach(const BYTE* lpBuffer, UINT nBufferSize, UINT)
{
    m_data.assign(lpBuffer, lpBuffer + nBufferSize);
    m_nPosition = 0;
}

// Hands the bytes over without copying and leaves an empty file that can be written again.
std::vector<BYTE> CMemFile::Detach()
{
    std::vector<BYTE> out;
    out.swap(m_data);
    m_nPosition = 0;
    return out;
}

// ---------------------------------------------------------------------------------------------

CMirrorFile::~CMirrorFile()
{
    // Never put a half-written file in place of the old one.
    if (m_hFile != hFileNull)
        Abort();
}

BOOL CMirrorFile::Open(const char* lpszFileName, UINT nOpenFlags, CFileException* pError)
{
    DiscardMirror();
    // Only creating with truncation goes through a mirror; other modes need the existing contents
    // and work on the file itself. The mirror name then stays empty, which is how Close tells the
    // two cases apart.
    if (!(nOpenFlags & modeCreate) || !(nOpenFlags & (modeWrite | modeReadWrite)) || (nOpenFlags & modeNoTruncate))
        return CFile::Open(lpszFileName, nOpenFlags, pError);

    m_strFileName = lpszFileName ? lpszFileName : "";
    if (m_strFileName.IsEmpty()) {
        if (pError)
            pError->Set(CFileException::badPath, -1, m_strFileName);
        return FALSE;
    }
    // Through a symbolic link, the file it names is the one replaced, and the link stays.
    // The target and the mirror are kept as the file system names them.
    std::string target = FileSystemName(m_strFileName.str());
    struct stat lst {};
    if (::lstat(target.c_str(), &lst) == 0 && S_ISLNK(lst.st_mode)) {
        char resolved[PATH_MAX];
        if (::realpath(target.c_str(), resolved))
            target = resolved;
    }
    m_strTarget = CString(target);
    // Refuse a target we could not have written in place: a folder, or a file we may not write.
    struct stat st {};
    const bool bExists = ::stat(target.c_str(), &st) == 0;
    // The later rename needs rights on the folder, not on the file, so without this check a
    // write-protected file would be replaced.
    if (bExists && (S_ISDIR(st.st_mode) || ::access(target.c_str(), W_OK) != 0)) {
        const int err = S_ISDIR(st.st_mode) ? EISDIR : errno;
        if (pError)
            pError->Set(CFileException::accessDenied, err, m_strFileName);
        return FALSE;
    }

    // The mirror sits beside its target because a rename is atomic only within one file system.
    // mkostemp replaces the X characters in tmpl itself, which afterwards holds the real name.
    std::string tmpl = target + ".XXXXXX";
    const int fd = ::mkostemp(tmpl.data(), O_CLOEXEC);
    if (fd < 0) {
        const int err = errno;
        if (pError)
            pError->Set(causeForOpen(err, target), err, m_strFileName);
        return FALSE;
    }
    // mkstemp makes the file private; give it the old file's permissions, or the usual ones.
    mode_t mode;
    if (bExists) {
        mode = st.st_mode & 07777;
    } else {
        // The mask can be read only by setting it, so it is put back at once. A mask of 022 gives
        // a new file 0644.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    ::fchmod(fd, mode);
    m_hFile = fd;
    m_strMirrorName = CString(tmpl);
    return TRUE;
}

void CMirrorFile::Close()
{
    if (m_strMirrorName.IsEmpty()) {
        CFile::Close();
        return;
    }
    if (m_hFile == hFileNull)
        return;
    // The order matters: data is synced before the rename, so that a crash cannot leave the
    // target's name on incomplete contents, and errors from closing are seen while the old file is
    // still there.
    try {
        if (::fsync(m_hFile) != 0)
            ThrowErrno(errno);
        CFile::Close();
        if (::rename(m_strMirrorName, m_strTarget) != 0)
            ThrowErrno(errno);
    } catch (...) {
        // The handle may already be closed here, which DiscardMirror allows for; the mirror name
        // is still set, so the temporary file is removed.
        DiscardMirror();
        throw;
    }
    // The mirror now is the target, and its former name must not be unlinked by a later Abort or
    // Open.
    m_strMirrorName.Empty();
    syncFolder(m_strTarget.str());
}

void CMirrorFile::Abort()
{
    DiscardMirror();
}

void CMirrorFile::DiscardMirror()
{
    // Named with its class on purpose: a plain Abort() would reach CMirrorFile::Abort, which calls
    // this method again without end. Calling it with nothing open is harmless, as Open does.
    CFile::Abort();
    if (!m_strMirrorName.IsEmpty()) {
        ::unlink(m_strMirrorName);
        m_strMirrorName.Empty();
    }
}
