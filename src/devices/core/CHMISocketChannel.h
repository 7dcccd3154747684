#pragma once
// The channel kind that talks TCP: a client of one device address (with an optional backup
// address), or a server that exchanges the same bytes with every peer that connects.
//
// Record, behind the channel record (little-endian, int32, texts as archive strings, no
// schema of its own): m_strAddress, m_nPort, m_bServer, m_bUseBackup, m_strBackupAddress,
// m_nBackupPort.
//
// Server mode listens, accepts and keeps peers as the player's settings say (TcpServerPolicy.h).
#include "devices/core/CChannel.h"
#include "devices/core/PeerLog.h"
#include "devices/core/TcpServerPolicy.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class TcpSocket;
class TcpListener;

class CHMISocketChannel : public CChannel {
    DECLARE_SERIAL(CHMISocketChannel)
public:

    CHMISocketChannel();
    ~CHMISocketChannel() override;

    void Serialize(CArchive& ar) override;
    CChannel* Clone() const override;

    void Open() override;
    void Close() override;
    void Send(const BYTE* bytes, int& length) override;
    void Receive(BYTE* bytes, int& length) override;
    BOOL IsReconnectPending() override;
    virtual void AppendReceived(const BYTE* bytes, int count);
    void ReplyChecked(BOOL accepted) override;

    // Client mode: the connect finished; bytes may be waiting. Called from the polling step,
    // which stands in for the asynchronous socket's events.
    void OnConnected();
    void ReceiveNow();
    // Server mode: the number of connected peers.
    int ClientCount() const;
    // Server mode: the port actually listened on (useful when m_nPort is 0), or 0.
    int ListeningPort() const;

    // Server mode: the policy read from the player's settings when the channel opened.
    TcpServerPolicy ServerPolicy() const;

    CString m_strAddress = "127.0.0.1";
    int m_nPort = 502;
    int m_bServer = 0;
    int m_bUseBackup = 0;
    CString m_strBackupAddress;
    int m_nBackupPort = 502;
    int m_bPrimary = 1;
    int m_nTries = 0;
    std::unique_ptr<TcpSocket> m_pClientSocket;
    BYTE m_sockRx[kBufferSize] = {};
    int m_nSockRxLength = 0;
    DWORD m_dwLastConnect = 0;
    int m_nClients = 0;

private:
    struct Peer;
    void PollClientSocket();
    void OnConnectFailed(int error);
    void ListenerThread();
    void ClientReceiveThread(std::shared_ptr<Peer> peer);
    void AddClient(std::shared_ptr<Peer> peer);
    // Takes in one connection the listener accepted: refused, or a peer with its thread.
    void TakePeer(std::unique_ptr<TcpSocket> socket, const CString& address, const TcpServerPolicy& policy);
    void JoinFinishedPeers();
    void RemoveClient(const std::shared_ptr<Peer>& peer);
    void StopServer();

    mutable std::mutex m_lock;
    std::vector<std::shared_ptr<Peer>> m_clients;
    // The peers whose bytes wait in m_sockRx, and (user-interface thread only) those whose
    // bytes went into the reply being gathered: credited when it passes its checks.
    std::vector<std::shared_ptr<Peer>> m_rxPeers;
    std::vector<std::shared_ptr<Peer>> m_replyPeers;
    std::unique_ptr<PeerLog> m_peerLog;
    std::unique_ptr<TcpListener> m_listenSocket;
    std::thread m_hListener;
    std::vector<std::pair<std::thread, std::shared_ptr<Peer>>> m_peerThreads;
    std::atomic<bool> m_bStopping{false};
    std::atomic<int> m_nListeningPort{0};
    bool m_bConnecting = false;
    // The address of the last connect attempt, and whether its failure has been logged.
    CString m_strConnectAddress;
    bool m_bConnectFailLogged = false;
    TcpServerPolicy m_policy;
};
