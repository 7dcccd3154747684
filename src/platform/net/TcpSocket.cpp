/*
 * Opens, reads, writes and accepts IPv4 TCP connections over non-blocking descriptors, with poll
 * doing the waiting. A connect has two steps: StartConnect begins it and WaitConnected learns how
 * it ended, while Connect runs both. Send and Receive try the system call first and wait only when
 * it would block. Accept hands a new descriptor to a TcpSocket, which owns it from then on. In
 * both classes m_fd is -1 when nothing is open, and m_nLastError keeps error codes for the caller
 * to read.
 */
#include "platform/net/TcpSocket.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

bool SetNonBlocking(int fd)
{
    int flags = fcntl(fd, F_GETFL, 0);
    return flags >= 0 && fcntl(fd, F_SETFL, flags | O_NONBLOCK) == 0;
}

// Waits for the given poll events; answers the revents, 0 on time-out, -1 on error.
int WaitFor(int fd, short events, int timeoutMs)
{
    pollfd p{fd, events, 0};
    for (;;) {
        // A negative time-out is turned into 0, because poll would take it as "wait for ever".
        int r = ::poll(&p, 1, timeoutMs < 0 ? 0 : timeoutMs);
        if (r < 0 && errno == EINTR)
            continue;
        if (r < 0)
            return -1;
        // The result may hold POLLERR or POLLHUP even though the caller asked for neither, as poll
        // reports them unasked.
        return r == 0 ? 0 : p.revents;
    }
}

bool ResolveIPv4(const CString& address, int port, sockaddr_in& out)
{
    std::memset(&out, 0, sizeof out);
    out.sin_family = AF_INET;
    out.sin_port = htons(uint16_t(port));
    // A dotted address is taken as it stands; only other texts go to the name lookup, of which the
    // first IPv4 result is used.
    if (inet_pton(AF_INET, address.GetString(), &out.sin_addr) == 1)
        return true;
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* res = nullptr;
    if (getaddrinfo(address.GetString(), nullptr, &hints, &res) != 0 || !res)
        return false;
    out.sin_addr = reinterpret_cast<sockaddr_in*>(res->ai_addr)->sin_addr;
    freeaddrinfo(res);
    return true;
}

void CloseFd(int& fd)
{
    if (fd >= 0) {
        ::close(fd);
        // The -1 makes a second close do nothing. Without it, the number could by then belong to
        // another open descriptor.
        fd = -1;
    }
}

// The port a descriptor is bound to, 0 when none
int BoundPort(int fd)
{
    sockaddr_in sa{};
    socklen_t len = sizeof sa;
    if (fd < 0 || getsockname(fd, reinterpret_cast<sockaddr*>(&sa), &len) != 0)
        return 0;
    return ntohs(sa.sin_port);
}

CString AddressText(const sockaddr_in& sa)
{
    char text[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &sa.sin_addr, text, sizeof text);
    return CString(text);
}

}  // namespace

TcpSocket::TcpSocket() = default;

// Takes ownership: the destructor closes fd. The non-blocking mode is set here because Send and
// Receive rely on EAGAIN to know when to wait.
TcpSocket::TcpSocket(int fd) : m_fd(fd)
{
    if (m_fd >= 0)
        SetNonBlocking(m_fd);
}

TcpSocket::~TcpSocket()
{
    Close();
}

void TcpSocket::Close()
{
    CloseFd(m_fd);
}

void TcpSocket::Shutdown()
{
    if (m_fd >= 0)
        ::shutdown(m_fd, SHUT_RDWR);
}

BOOL TcpSocket::StartConnect(const CString& address, int port)
{
    // An earlier connection is dropped first, even when the new address then proves invalid.
    Close();
    m_nLastError = 0;
    sockaddr_in sa{};
    if (port <= 0 || port > 65535 || !ResolveIPv4(address, port, sa)) {
        m_nLastError = EINVAL;
        return FALSE;
    }
    m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_fd < 0) {
        m_nLastError = errno;
        return FALSE;
    }
    SetNonBlocking(m_fd);
    int one = 1;
    // Small writes go out at once instead of being gathered while earlier data awaits its
    // acknowledgement.
    setsockopt(m_fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    if (::connect(m_fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa) == 0)
        return TRUE;
    // This is the usual answer of a non-blocking connect: the attempt goes on and WaitConnected
    // finds its outcome.
    if (errno == EINPROGRESS)
        return TRUE;
    m_nLastError = errno;
    Close();
    return FALSE;
}

int TcpSocket::WaitConnected(int timeoutMs)
{
    if (m_fd < 0)
        return -1;
    int r = WaitFor(m_fd, POLLOUT, timeoutMs);
    // After a time-out the descriptor stays open, so the caller can wait again for the same
    // attempt.
    if (r == 0)
        return 0;
    // A failed connect also wakes the poll, so waking proves nothing; SO_ERROR holds the real
    // outcome. For a refused port err becomes ECONNREFUSED, the socket is closed and the answer is
    // -1.
    int err = 0;
    socklen_t len = sizeof err;
    if (r < 0 || getsockopt(m_fd, SOL_SOCKET, SO_ERROR, &err, &len) != 0 || err != 0) {
        m_nLastError = err ? err : errno;
        Close();
        return -1;
    }
    return 1;
}

BOOL TcpSocket::Connect(const CString& address, int port, int timeoutMs)
{
    if (!StartConnect(address, port))
        return FALSE;
    return WaitConnected(timeoutMs) == 1;
}

int TcpSocket::Send(const BYTE* bytes, int count, int timeoutMs)
{
    if (m_fd < 0)
        return -1;
    int sent = 0;
    while (sent < count) {
        // Without MSG_NOSIGNAL, writing to a connection the peer has closed would raise SIGPIPE,
        // which by default ends the process.
        ssize_t n = ::send(m_fd, bytes + sent, size_t(count - sent), MSG_NOSIGNAL);
        if (n > 0) {
            sent += int(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            // The time-out applies to each wait for room, not to the whole call. If 6000 of 10000
            // bytes were taken and no room comes in time, the answer is 6000 and the caller goes
            // on from there.
            int r = WaitFor(m_fd, POLLOUT, timeoutMs);
            if (r == 0)
                return sent;
            if (r < 0 || (r & (POLLERR | POLLHUP)))
                return -1;
            continue;
        }
        m_nLastError = errno;
        return -1;
    }
    return sent;
}

NetResult TcpSocket::Receive(BYTE* buffer, int max, int& count, int timeoutMs)
{
    count = 0;
    if (m_fd < 0)
        return NetResult::Error;
    // A recv of zero bytes returns 0, which would be mistaken below for the peer's close.
    if (max <= 0)
        return NetResult::NoData;
    for (;;) {
        ssize_t n = ::recv(m_fd, buffer, size_t(max), 0);
        if (n > 0) {
            count = int(n);
            return NetResult::Data;
        }
        if (n == 0)
            return NetResult::Closed;
        if (errno == EINTR)
            continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK) {
            m_nLastError = errno;
            return NetResult::Error;
        }
        // Bytes already in the system's buffer were returned above, so a time-out of 0 still
        // delivers them.
        if (timeoutMs <= 0)
            return NetResult::NoData;
        int r = WaitFor(m_fd, POLLIN, timeoutMs);
        if (r == 0)
            return NetResult::NoData;
        if (r < 0) {
            m_nLastError = errno;
            return NetResult::Error;
        }
        timeoutMs = 0;  // readable now: the next recv tells data, close or error
    }
}

CString TcpSocket::PeerAddress() const
{
    sockaddr_in sa{};
    socklen_t len = sizeof sa;
    if (m_fd < 0 || getpeername(m_fd, reinterpret_cast<sockaddr*>(&sa), &len) != 0)
        return CString();
    return AddressText(sa);
}

int TcpSocket::LocalPort() const
{
    return BoundPort(m_fd);
}

TcpListener::TcpListener() = default;

TcpListener::~TcpListener()
{
    Close();
}

void TcpListener::Close()
{
    CloseFd(m_fd);
}

BOOL TcpListener::Listen(const CString& bindAddress, int port, int backlog)
{
    Close();
    m_nLastError = 0;
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_port = htons(uint16_t(port));
    // Only a dotted address is accepted here, with no name lookup. The port is checked after its
    // conversion to 16 bits: 70000 would have become 4464, but this test refuses it and sa is not
    // used.
    if (port < 0 || port > 65535 || inet_pton(AF_INET, bindAddress.GetString(), &sa.sin_addr) != 1) {
        m_nLastError = EINVAL;
        return FALSE;
    }
    m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_fd < 0) {
        m_nLastError = errno;
        return FALSE;
    }
    // A peer may vanish between the poll and the accept; a blocking listener would then hang in
    // Accept.
    SetNonBlocking(m_fd);
    if (::bind(m_fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa) != 0 || ::listen(m_fd, backlog) != 0) {
        m_nLastError = errno;
        Close();
        return FALSE;
    }
    return TRUE;
}

std::unique_ptr<TcpSocket> TcpListener::Accept(int timeoutMs, CString& peer)
{
    peer.Empty();
    if (m_fd < 0)
        return nullptr;
    int r = WaitFor(m_fd, POLLIN, timeoutMs);
    if (r <= 0)
        return nullptr;
    sockaddr_in sa{};
    socklen_t len = sizeof sa;
    // On Linux an accepted descriptor does not inherit the listener's non-blocking mode, so both
    // flags are asked for here.
    int fd = ::accept4(m_fd, reinterpret_cast<sockaddr*>(&sa), &len, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (fd < 0) {
        m_nLastError = errno;
        return nullptr;
    }
    peer = AddressText(sa);
    return std::make_unique<TcpSocket>(fd);
}

// After Listen with port 0, this tells which port the system chose.
int TcpListener::Port() const
{
    return BoundPort(m_fd);
}
