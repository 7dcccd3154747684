#pragma once
// TCP client and server sockets on POSIX sockets. Every socket is non-blocking; every wait
// takes an explicit time-out in milliseconds (0 polls), so nothing here can hang a caller.
// Usable from any thread; one socket object is used by one thread at a time.
#include "platform/base/CString.h"
#include "platform/base/Types.h"

#include <memory>

// What a read found.
enum class NetResult {
    Data,      // bytes were read
    NoData,    // the wait ended without bytes; the connection is still up
    Closed,    // the peer closed its side in an orderly way
    Error,     // the connection failed (reset, unreachable, ...)
};

class TcpSocket {
public:
    TcpSocket();
    explicit TcpSocket(int fd);  // takes an accepted or connected descriptor
    ~TcpSocket();
    TcpSocket(const TcpSocket&) = delete;
    TcpSocket& operator=(const TcpSocket&) = delete;

    // Starts a connect to a dotted IPv4 address (or host name) and port; answers FALSE when
    // it failed at once. The result is learnt by WaitConnected.
    BOOL StartConnect(const CString& address, int port);
    // 1 connected, 0 still connecting after the wait, -1 failed (error code in LastError).
    int WaitConnected(int timeoutMs);
    // Connects within the time-out; TRUE when connected.
    BOOL Connect(const CString& address, int port, int timeoutMs);

    // Sends all bytes, waiting at most timeoutMs for room; answers the count sent, or -1 on
    // a failed connection.
    int Send(const BYTE* bytes, int count, int timeoutMs);
    // Reads at most max bytes, waiting at most timeoutMs for the first one.
    NetResult Receive(BYTE* buffer, int max, int& count, int timeoutMs);

    void Close();
    // Ends both directions without releasing the descriptor, so that a thread waiting on it
    // wakes up; Close releases it once no thread uses it.
    void Shutdown();
    BOOL IsOpen() const { return m_fd >= 0; }
    int Handle() const { return m_fd; }
    int LastError() const { return m_nLastError; }
    CString PeerAddress() const;
    int LocalPort() const;

private:
    int m_fd = -1;
    int m_nLastError = 0;
};

class TcpListener {
public:
    TcpListener();
    ~TcpListener();
    TcpListener(const TcpListener&) = delete;
    TcpListener& operator=(const TcpListener&) = delete;

    // Binds a dotted IPv4 address ("0.0.0.0" for every interface) and a port (0: any free
    // port) and listens. FALSE on failure, with the error code in LastError.
    BOOL Listen(const CString& bindAddress, int port, int backlog);
    // Waits at most timeoutMs for a peer; null when none came. peer receives its address.
    std::unique_ptr<TcpSocket> Accept(int timeoutMs, CString& peer);
    void Close();
    BOOL IsOpen() const { return m_fd >= 0; }
    int Port() const;
    int LastError() const { return m_nLastError; }

private:
    int m_fd = -1;
    int m_nLastError = 0;
};
