#pragma once
// A listening socket on a free loopback port, for the test peers written on plain sockets.
// Accepting never blocks past its wait: a client that went away between the wait and the
// accept must not keep a peer from its stop.
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

class LoopbackListener {
public:
    LoopbackListener()
    {
        m_fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in sa{};
        sa.sin_family = AF_INET;
        sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(m_fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa);
        listen(m_fd, 16);
        fcntl(m_fd, F_SETFL, fcntl(m_fd, F_GETFL) | O_NONBLOCK);
        socklen_t len = sizeof sa;
        getsockname(m_fd, reinterpret_cast<sockaddr*>(&sa), &len);
        m_port = ntohs(sa.sin_port);
    }
    ~LoopbackListener() { close(m_fd); }
    LoopbackListener(const LoopbackListener&) = delete;
    LoopbackListener& operator=(const LoopbackListener&) = delete;

    int Port() const { return m_port; }
    // A connection that came within ms, or -1.
    int Accept(int ms)
    {
        pollfd p{m_fd, POLLIN, 0};
        if (::poll(&p, 1, ms) <= 0)
            return -1;
        return accept(m_fd, nullptr, nullptr);
    }

private:
    int m_fd = -1;
    int m_port = 0;
};
