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

void Fail(int* error, int e)
{
    if (error)
        *error = e;
}
} // namespace

void StopFileWaits() { g_stopWaits.store(true, std::memory_order_relaxed); }

int Open(const char* path, int flags, int mode, int* error)
{
    Fail(error, 0);
    if (!path || !*path) {
        Fail(error, ENOENT);
        return -1;
    }
    // Looked at before it is opened: opening some devices does something by itself
    struct stat before {};
    if (::stat(path, &before) == 0 && !S_ISREG(before.st_mode)) {
        Fail(error, S_ISDIR(before.st_mode) ? EISDIR : kNotRegular);
        return -1;
    }
    int fd;
    do {
        fd = ::open(path, flags | O_NONBLOCK | O_CLOEXEC, mode);
    } while (fd < 0 && errno == EINTR && !g_stopWaits.load(std::memory_order_relaxed));
    if (fd < 0) {
        // A FIFO opened for writing without a reader says ENXIO: it is not a file either way
        Fail(error, errno == ENXIO ? kNotRegular : errno);
        return -1;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        const int e = S_ISDIR(st.st_mode) ? EISDIR : kNotRegular;
        ::close(fd);
        Fail(error, e);
        return -1;
    }
    if (!(flags & O_NONBLOCK))
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

bool ReadAll(const char* path, std::string& bytes, int* error)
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
        if (n < 0) {
            Fail(error, errno);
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

std::string ErrorText(int error)
{
    if (error == kNotRegular)
        return "not a regular file";
    return std::strerror(error);
}

} // namespace regularfile
