#include "devices/core/CHMISocketChannel.h"

#include "devices/core/DeviceLog.h"
#include "platform/base/Clock.h"
#include "platform/net/TcpSocket.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>

IMPLEMENT_SERIAL(CHMISocketChannel, CChannel, 0)

CHMISocketChannel::CHMISocketChannel()
{
    m_strTypeName = "TCP/IP";
    m_strName = "TCP Link";
}

CHMISocketChannel::~CHMISocketChannel()
{
    Close();
}

void CHMISocketChannel::Serialize(CArchive& ar)
{
    SerializeChannel(ar);
    if (ar.IsStoring())
        ar << m_strAddress << m_nPort << m_bServer << m_bUseBackup << m_strBackupAddress << m_nBackupPort;
    else
        ar >> m_strAddress >> m_nPort >> m_bServer >> m_bUseBackup >> m_strBackupAddress >> m_nBackupPort;
}

CChannel* CHMISocketChannel::Clone() const
{
    auto* channel = new CHMISocketChannel;
    CopySettingsTo(*channel);
    return channel;
}

struct CHMISocketChannel::Peer {
    std::unique_ptr<TcpSocket> socket;
    CString address;
    std::atomic<bool> gone{false};
    std::atomic<bool> finished{false};
    // Steady milliseconds of the connect, then of the last reply of its that passed its
    // device's checks: a peer is idle when it sends no whole frame for the idle time.
    std::atomic<ULONGLONG> lastFrameMs{0};
};

TcpServerPolicy CHMISocketChannel::ServerPolicy() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_policy;
}

void CHMISocketChannel::Open()
{
    m_bOpen = 0;
    if (m_bServer) {
        StopServer();
        m_bStopping = false;
        {
            // Read when the line opens, so that a site's change takes effect at the next open.
            const TcpServerPolicy policy = TcpServerPolicy::FromSettings();
            std::lock_guard<std::mutex> guard(m_lock);
            m_policy = policy;
        }
        m_peerLog = std::make_unique<PeerLog>(m_strName);
        m_hListener = std::thread(&CHMISocketChannel::ListenerThread, this);
        m_bOpen = 1;
        ResetLinks();
        return;
    }
    if (!m_pClientSocket)
        m_pClientSocket = std::make_unique<TcpSocket>();
    CString address = m_strAddress;
    int port = m_nPort;
    if (m_bUseBackup) {
        if (++m_nTries > 2) {
            m_bPrimary = !m_bPrimary;
            m_nTries = 0;
        }
        if (!m_bPrimary) {
            address = m_strBackupAddress;
            port = m_nBackupPort;
        }
    }
    m_strConnectAddress.Format("%s:%d", address.GetString(), port);
    m_bConnecting = m_pClientSocket->StartConnect(address, port) != FALSE;
    if (!m_bConnecting)
        OnConnectFailed(m_pClientSocket->LastError());
    m_dwLastConnect = GetTickCount();
    ResetLinks();
}

void CHMISocketChannel::OnConnected()
{
    m_bOpen = 1;
    m_nTries = 0;
    if (m_bConnectFailLogged) {
        m_bConnectFailLogged = false;
        DeviceLog(DeviceLogLevel::Info, "channel \"%s\": connected to %s", m_strName.GetString(),
                  m_strConnectAddress.GetString());
    }
}

void CHMISocketChannel::OnConnectFailed(int error)
{
    // Retried every few seconds for as long as the device is away: said once, until it is back.
    if (m_bConnectFailLogged)
        return;
    m_bConnectFailLogged = true;
    DeviceLog(DeviceLogLevel::Warning, "channel \"%s\": cannot connect to %s (%s); its devices are offline",
              m_strName.GetString(), m_strConnectAddress.GetString(), std::strerror(error));
}

void CHMISocketChannel::PollClientSocket()
{
    if (m_bServer || !m_pClientSocket)
        return;
    if (!m_bOpen && m_bConnecting) {
        const int state = m_pClientSocket->WaitConnected(0);
        if (state == 1) {
            m_bConnecting = false;
            OnConnected();
        } else if (state < 0) {
            m_bConnecting = false;
            OnConnectFailed(m_pClientSocket->LastError());
        }
    }
    if (m_bOpen)
        ReceiveNow();
}

BOOL CHMISocketChannel::IsReconnectPending()
{
    if (m_bOpen)
        return FALSE;
    // The connect that finished since the last pass stands for the connect event: the line
    // is open now and must not be opened again.
    PollClientSocket();
    if (m_bOpen)
        return TRUE;
    return GetTickCount() - m_dwLastConnect <= 3000;
}

void CHMISocketChannel::StopServer()
{
    m_bStopping = true;
    if (m_hListener.joinable())
        m_hListener.join();
    {
        std::lock_guard<std::mutex> guard(m_lock);
        for (auto& peer : m_clients)
            peer->socket->Shutdown();
    }
    for (auto& t : m_peerThreads)
        if (t.first.joinable())
            t.first.join();
    m_peerThreads.clear();
    if (m_peerLog)
        m_peerLog->Flush(true);
    m_replyPeers.clear();
    std::lock_guard<std::mutex> guard(m_lock);
    m_clients.clear();
    m_rxPeers.clear();
    m_nClients = 0;
    m_listenSocket.reset();
    m_nListeningPort = 0;
}

void CHMISocketChannel::Close()
{
    if (m_bServer) {
        StopServer();
        m_bOpen = 0;
        return;
    }
    if (m_bOpen && m_pClientSocket)
        m_pClientSocket->Close();
    m_bOpen = 0;
    m_bConnecting = false;
    m_pClientSocket.reset();
}

void CHMISocketChannel::Send(const BYTE* bytes, int& length)
{
    if (!m_bOpen)
        return;
    if (!m_bServer) {
        if (!m_pClientSocket)
            return;
        if (m_pClientSocket->Send(bytes, length, 1000) < 0) {
            Close();
            return;
        }
    } else {
        std::lock_guard<std::mutex> guard(m_lock);
        for (size_t i = 0; i < m_clients.size();) {
            auto& peer = m_clients[i];
            if (peer->gone || peer->socket->Send(bytes, length, 100) != length) {
                m_peerLog->Note(peer->address, PeerEvent::SendFailed,
                                "peer " + peer->address + " dropped (sending failed)", true);
                peer->gone = true;
                peer->socket->Shutdown();
                m_clients.erase(m_clients.begin() + long(i));
                m_nClients = int(m_clients.size());
                continue;
            }
            ++i;
        }
    }
    NotifyMonitor(1, bytes, length);
}

void CHMISocketChannel::Receive(BYTE* bytes, int& length)
{
    PollClientSocket();
    if (!m_bOpen)
        return;
    int n = 0;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        if (m_nSockRxLength <= 0)
            return;
        n = m_nSockRxLength;
        std::memcpy(bytes, m_sockRx, size_t(n));
        m_nSockRxLength = 0;
        for (auto& peer : m_rxPeers)
            if (std::find(m_replyPeers.begin(), m_replyPeers.end(), peer) == m_replyPeers.end())
                m_replyPeers.push_back(peer);
        m_rxPeers.clear();
    }
    length = n;
    NotifyMonitor(0, bytes, n);
}

void CHMISocketChannel::ReceiveNow()
{
    if (!m_pClientSocket)
        return;
    BYTE local[kBufferSize];
    for (;;) {
        int count = 0;
        NetResult r = m_pClientSocket->Receive(local, kBufferSize, count, 0);
        if (r == NetResult::NoData)
            return;
        if (r != NetResult::Data) {
            // An orderly close by the device ends the connection as an error does; it is not
            // a quiet line.
            Close();
            return;
        }
        AppendReceived(local, count);
        // A read that did not fill the buffer emptied the socket: asking again would only
        // answer "no data"; what comes later is taken at the next step.
        if (count < kBufferSize)
            return;
    }
}

void CHMISocketChannel::AppendReceived(const BYTE* bytes, int count)
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (count > 0 && m_nSockRxLength + count < kBufferSize) {
        std::memcpy(m_sockRx + m_nSockRxLength, bytes, size_t(count));
        m_nSockRxLength += count;
    }
}

void CHMISocketChannel::ReplyChecked(BOOL accepted)
{
    if (accepted) {
        const ULONGLONG now = GetTickCount64();
        for (auto& peer : m_replyPeers)
            peer->lastFrameMs = now;
    }
    m_replyPeers.clear();
}

int CHMISocketChannel::ClientCount() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return int(m_clients.size());
}

int CHMISocketChannel::ListeningPort() const
{
    return m_nListeningPort;
}

void CHMISocketChannel::AddClient(std::shared_ptr<Peer> peer)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_clients.push_back(std::move(peer));
    m_nClients = int(m_clients.size());
}

void CHMISocketChannel::RemoveClient(const std::shared_ptr<Peer>& peer)
{
    std::lock_guard<std::mutex> guard(m_lock);
    for (auto it = m_clients.begin(); it != m_clients.end(); ++it) {
        if (*it == peer) {
            m_clients.erase(it);
            break;
        }
    }
    m_nClients = int(m_clients.size());
}

void CHMISocketChannel::ListenerThread()
{
    const TcpServerPolicy policy = ServerPolicy();
    auto listener = std::make_unique<TcpListener>();
    if (!listener->Listen(policy.bindAddress, m_nPort, 20)) {
        std::fprintf(stdout, "bind() failed.\n");
        std::fflush(stdout);
        DeviceLog(DeviceLogLevel::Warning, "channel \"%s\": cannot listen on %s port %d (%s)", m_strName.GetString(),
                  policy.bindAddress.GetString(), m_nPort, std::strerror(listener->LastError()));
        return;
    }
    std::fprintf(stdout, "Listening ok.\n");
    std::fflush(stdout);
    m_nListeningPort = listener->Port();
    DeviceLog(DeviceLogLevel::Info, "channel \"%s\": listening on %s port %d", m_strName.GetString(),
              policy.bindAddress.GetString(), m_nListeningPort.load());
    while (!m_bStopping) {
        CString address;
        std::unique_ptr<TcpSocket> socket = listener->Accept(100, address);
        // Every connection that waits is taken at once, not one per wait: a flood must not
        // keep the device waiting behind it in the backlog.
        while (socket) {
            TakePeer(std::move(socket), address, policy);
            socket = listener->Accept(0, address);
        }
        JoinFinishedPeers();
        m_peerLog->Flush();
    }
    listener->Close();
}

void CHMISocketChannel::TakePeer(std::unique_ptr<TcpSocket> socket, const CString& address,
                                 const TcpServerPolicy& policy)
{
    if (!policy.IsPeerAllowed(address)) {
        m_peerLog->Note(address, PeerEvent::NotAllowed, "refused peer " + address + " (not allowed)", true);
        return;
    }
    const int peers = ClientCount();
    if (peers >= policy.maxPeers) {
        CString line;
        line.Format("refused peer %s (table full: %d peers)", address.GetString(), peers);
        m_peerLog->Note(address, PeerEvent::TableFull, line, true);
        return;
    }
    m_peerLog->Note(address, PeerEvent::Accepted, "accepted peer " + address, false);
    auto peer = std::make_shared<Peer>();
    peer->socket = std::move(socket);
    peer->address = address;
    peer->lastFrameMs = GetTickCount64();
    AddClient(peer);
    m_peerThreads.emplace_back(std::thread(&CHMISocketChannel::ClientReceiveThread, this, peer), peer);
}

void CHMISocketChannel::JoinFinishedPeers()
{
    // Threads of peers that have gone are joined here, so that the list does not grow with
    // every reconnect of a peer.
    for (auto it = m_peerThreads.begin(); it != m_peerThreads.end();) {
        if (it->second->finished) {
            it->first.join();
            it = m_peerThreads.erase(it);
        } else {
            ++it;
        }
    }
}

void CHMISocketChannel::ClientReceiveThread(std::shared_ptr<Peer> peer)
{
    const int idleSeconds = ServerPolicy().idleSeconds;
    BYTE buffer[1600];
    // The thread lives as long as its peer's connection, or until the peer has sent no reply
    // that passed its device's checks for the idle time: a peer that only holds its place in
    // the table, with silence or with a byte now and then, would lock the device out once the
    // table is full.
    while (!m_bStopping && !peer->gone) {
        int count = 0;
        NetResult r = peer->socket->Receive(buffer, sizeof buffer, count, 100);
        if (r == NetResult::Data) {
            std::lock_guard<std::mutex> guard(m_lock);
            if (m_nSockRxLength + count < kBufferSize) {
                std::memcpy(m_sockRx + m_nSockRxLength, buffer, size_t(count));
                m_nSockRxLength += count;
                if (std::find(m_rxPeers.begin(), m_rxPeers.end(), peer) == m_rxPeers.end())
                    m_rxPeers.push_back(peer);
            }
        } else if (r != NetResult::NoData) {
            m_peerLog->Note(peer->address, PeerEvent::Closed, "peer " + peer->address + " closed", false);
            break;
        }
        if (idleSeconds > 0 && GetTickCount64() - peer->lastFrameMs >= ULONGLONG(idleSeconds) * 1000) {
            CString line;
            line.Format("closed peer %s (no whole frame for %d s)", peer->address.GetString(), idleSeconds);
            m_peerLog->Note(peer->address, PeerEvent::Idle, line, true);
            break;
        }
    }
    peer->gone = true;
    peer->socket->Shutdown();
    RemoveClient(peer);
    peer->finished = true;
}
