/*
 * Opens and reads the files that project texts and scripts name, and logs refusals. CString paths
 * are converted by ToNativePath and passed to the functions that take native names; those hand
 * over to regularfile, which does the opening, after Told() has installed ReportRefusal. Held
 * keeps a descriptor open so that a library can open the very file that was checked.
 */
#include "platform/sys/ProjectFile.h"

#include "platform/base/RegularFile.h"
#include "platform/sys/Paths.h"

#include <QtGlobal>

#include <QDir>
#include <QFile>

#include <cerrno>
#include <mutex>
#include <set>

#include <fcntl.h>
#include <unistd.h>

namespace projectfile {

// A picture asked for at every paint would say the same on every paint: each path is told once
// (up to a bound, past which the rest go untold rather than the set growing without end)
void ReportRefusal(const char* path, int error)
{
    static std::mutex mutex;
    static std::set<std::string> told;
    {
        std::lock_guard<std::mutex> lock(mutex);
        // The path alone is the key, so a second refusal of the same path for another reason is
        // not logged.
        if (told.size() >= 4096 || !told.insert(path).second)
            return;
    }
    qWarning("refused to open %s: %s", path, ErrorText(error).c_str());
}

namespace {
// Refusals through these entries are told even before a program folder was set
const char* Told(const QByteArray& native)
{
    regularfile::SetRefusalReport(&ReportRefusal);
    // The pointer leads into native's own buffer, so the caller's array must outlive the call it
    // is passed to.
    return native.constData();
}
} // namespace

// ENOTDIR means that something before the last component is not a folder, so nothing can exist
// under that name either.
bool IsMissing(int error) { return error == ENOENT || error == ENOTDIR; }

std::string ErrorText(int error) { return regularfile::ErrorText(error); }

int OpenNative(const QString& path, int flags, int* error, int mode)
{
    const QByteArray native = QFile::encodeName(path);
    return regularfile::Open(Told(native), flags, mode, error);
}

int Open(const CString& path, int flags, int* error, int mode)
{
    return OpenNative(ToNativePath(path), flags, error, mode);
}

int OpenInsideProgramFolder(const QString& resolved, int flags, int* error, int mode)
{
    const QString home = QDir::cleanPath(ProgramFolder());
    // The comparison is on text, so resolved must be spelt as ResolveInsideProgramFolder gives it.
    // The folder itself has no "/" after home and gets EPERM.
    if (home.isEmpty() || !resolved.startsWith(home + QLatin1Char('/'))) {
        ReportRefusal(QFile::encodeName(resolved).constData(), EPERM);
        if (error)
            *error = EPERM;
        return -1;
    }
    const QByteArray root = QFile::encodeName(home);
    // For home "/srv/plant", 10 characters, mid(11) leaves a name such as "MediaFiles/a.gif" to
    // walk from there.
    return regularfile::OpenBeneath(Told(root),
                                    QFile::encodeName(resolved.mid(home.size() + 1)).constData(), flags, mode, error);
}

bool ReadNative(const QString& path, std::string& bytes, size_t limit, int* error)
{
    const QByteArray native = QFile::encodeName(path);
    return regularfile::ReadAll(Told(native), bytes, error, limit);
}

bool Read(const CString& path, std::string& bytes, size_t limit, int* error)
{
    return ReadNative(ToNativePath(path), bytes, limit, error);
}

bool OpenQFile(const CString& path, QFile& file, int* error)
{
    const int fd = Open(path, O_RDONLY, error);
    if (fd < 0)
        return false;
    // Once this succeeds the QFile owns the descriptor and closes it; when it fails, the
    // descriptor is closed here and the caller gets EIO.
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        if (error)
            *error = EIO;
        return false;
    }
    return true;
}

Held::Held(const QString& nativePath, int* error) : m_fd(OpenNative(nativePath, O_RDONLY, error)), m_name(nativePath)
{
}

Held::~Held() { Close(); }

// The source gives up its descriptor, or both destructors would close the same number.
Held::Held(Held&& o) noexcept : m_fd(o.m_fd), m_name(std::move(o.m_name)) { o.m_fd = -1; }

Held& Held::operator=(Held&& o) noexcept
{
    // Without this test a self-move would close the descriptor and lose it.
    if (this != &o) {
        Close();
        m_fd = o.m_fd;
        m_name = std::move(o.m_name);
        o.m_fd = -1;
    }
    return *this;
}

// Use the text only while this object stays open: after Close() the number may belong to another
// file.
QString Held::Path() const
{
    return m_fd >= 0 ? QString::fromStdString(regularfile::DescriptorPath(m_fd)) : QString();
}

void Held::Close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    // With -1 a second Close(), or the destructor after it, does nothing.
    m_fd = -1;
}

} // namespace projectfile
