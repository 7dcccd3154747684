/*
 * Opens a file by looking at the path, opening it with O_NONBLOCK and looking at the descriptor
 * again, so that only a regular file is handed back. Open and OpenBeneath both end in OpenIn, and
 * ReadAll builds on Open. Failures go through Refuse, which fills the caller's error and tells the
 * installed report, except that a null or empty argument just sets ENOENT. The stop flag and the
 * report pointer are atomics shared by all threads.
 */
#include "platform/base/RegularFile.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace regularfile {

namespace {
std::atomic<bool> g_stopWaits{false};
static_assert(std::atomic<bool>::is_always_lock_free, "set from a signal handler");

std::atomic<RefusalReport> g_report{nullptr};

void Fail(int* error, int e)
{
    if (error)
        *error = e;
}

// Fails the open of path with e, telling the report what it must hear
int Refuse(const char* path, int* error, int e)
{
    Fail(error, e);
    // These three are ordinary answers when a caller tries whether a file exists or creates one,
    // so they reach the caller but not the report.
    if (e != ENOENT && e != ENOTDIR && e != EEXIST)
        if (RefusalReport report = g_report.load(std::memory_order_acquire))
            report(path, e);
    return -1;
}


// The open itself, relative to dirfd (AT_FDCWD for a plain path): looked at first, opened
// without waiting, and refused unless the result is a regular file
int OpenIn(int dirfd, const char* path, const char* told, int flags, int mode, int* error)
{
    // Looked at before it is opened: opening some devices does something by itself
    struct stat before {};
    const int statFlags = (flags & O_NOFOLLOW) ? AT_SYMLINK_NOFOLLOW : 0;
    // A failed look is not an error yet: with O_CREAT the file may still be made, and otherwise
    // openat sets the errno to report.
    if (::fstatat(dirfd, path, &before, statFlags) == 0 && !S_ISREG(before.st_mode))
        return Refuse(told, error, S_ISDIR(before.st_mode) ? EISDIR : S_ISLNK(before.st_mode) ? ELOOP : kNotRegular);
    int fd;
    do {
        fd = ::openat(dirfd, path, flags | O_NONBLOCK | O_CLOEXEC, mode);
    } while (fd < 0 && errno == EINTR && !g_stopWaits.load(std::memory_order_relaxed));
    if (fd < 0) {
        // A FIFO opened for writing without a reader says ENXIO: it is not a file either way
        return Refuse(told, error, errno == ENXIO ? kNotRegular : errno);
    }
    // What lies at the path may have changed since the first look, so the opened descriptor itself
    // decides.
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        const int e = S_ISDIR(st.st_mode) ? EISDIR : kNotRegular;
        ::close(fd);
        return Refuse(told, error, e);
    }
    // O_NONBLOCK was there for the open alone; it stays on when the caller asked for it.
    if (!(flags & O_NONBLOCK))
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

} // namespace

void StopFileWaits() { g_stopWaits.store(true, std::memory_order_relaxed); }

void SetRefusalReport(RefusalReport report) { g_report.store(report, std::memory_order_release); }

int Open(const char* path, int flags, int mode, int* error)
{
    Fail(error, 0);
    if (!path || !*path) {
        Fail(error, ENOENT);
        return -1;
    }
    return OpenIn(AT_FDCWD, path, path, flags, mode, error);
}

int OpenBeneath(const char* root, const char* relative, int flags, int mode, int* error)
{
    Fail(error, 0);
    if (!root || !*root || !relative || !*relative) {
        Fail(error, ENOENT);
        return -1;
    }
    // Reports name the whole path, even when the walk fails at a folder in the middle.
    const std::string told = std::string(root) + "/" + relative;
    if (relative[0] == '/')
        return Refuse(told.c_str(), error, EPERM);
    int dir = ::open(root, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0)
        return Refuse(told.c_str(), error, errno);
    const std::string rel(relative);
    size_t start = 0;
    // dir is the folder reached so far, the one descriptor held between rounds. For "a/b.txt" the
    // first round opens a beneath root and the second opens b.txt in it.
    for (;;) {
        const size_t slash = rel.find('/', start);
        const std::string part = rel.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (part == "..") {
            ::close(dir);
            return Refuse(told.c_str(), error, EPERM);
        }
        if (slash == std::string::npos) {
            if (part.empty() || part == ".") {
                ::close(dir);
                return Refuse(told.c_str(), error, EISDIR);
            }
            const int fd = OpenIn(dir, part.c_str(), told.c_str(), flags | O_NOFOLLOW, mode, error);
            ::close(dir);
            return fd;
        }
        // Empty and "." parts, as in "a//b" or "./b", leave dir where it is.
        if (!part.empty() && part != ".") {
            const int next = ::openat(dir, part.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            // Saved at once, since the close that follows may change errno.
            const int e = errno;
            ::close(dir);
            if (next < 0)
                return Refuse(told.c_str(), error, e);
            dir = next;
        }
        start = slash + 1;
    }
}

bool ReadAll(const char* path, std::string& bytes, int* error, size_t limit)
{
    bytes.clear();
    const int fd = Open(path, O_RDONLY, 0, error);
    if (fd < 0)
        return false;
    char buffer[16384];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        // The size is tested before the append: a file of exactly limit bytes passes, and one byte
        // more fails with bytes emptied again.
        if (n < 0 || bytes.size() + size_t(n) > limit) {
            Refuse(path, error, n < 0 ? errno : EFBIG);
            ::close(fd);
            bytes.clear();
            return false;
        }
        if (n == 0)
            break;
        bytes.append(buffer, size_t(n));
    }
    ::close(fd);
    return true;
}

std::string DescriptorPath(int fd) { return "/proc/self/fd/" + std::to_string(fd); }

std::string ErrorText(int error)
{
    if (error == kNotRegular)
        return "not a regular file";
    return std::strerror(error);
}

} // namespace regularfile
