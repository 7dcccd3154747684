#include "platform/sys/SingleInstance.h"

#include "platform/sys/Paths.h"

#include <QLocalServer>
#include <QLocalSocket>

#include <unistd.h>

namespace {
const char kActivate[] = "activate\n";
constexpr int kConnectMs = 500;
} // namespace

// The socket lives in the runtime folder, beside the lock: a service's is removed with the
// service, and none is left in /tmp by a player that was killed.
SingleInstanceGuard::SingleInstanceGuard(const QString& name)
    : m_serverName(RuntimeFolder() + QLatin1Char('/') + ServerNameFor(name) + QStringLiteral(".socket"))
{
}

SingleInstanceGuard::~SingleInstanceGuard() { Release(); }

QString SingleInstanceGuard::ServerNameFor(const QString& name)
{
    QString safe;
    for (QChar c : name)
        safe += (c.isLetterOrNumber() || c == '-' || c == '_' || c == '.') ? c : QChar('_');
    return QStringLiteral("%1-%2").arg(safe).arg(uint(getuid()));
}

bool SingleInstanceGuard::AskRunningInstance() const
{
    QLocalSocket socket;
    socket.connectToServer(m_serverName);
    if (!socket.waitForConnected(kConnectMs))
        return false;
    socket.write(kActivate, sizeof kActivate - 1);
    socket.waitForBytesWritten(kConnectMs);
    socket.disconnectFromServer();
    return true;
}

bool SingleInstanceGuard::Acquire()
{
    if (m_server)
        return true;
    if (AskRunningInstance())
        return false;
    auto server = std::make_unique<QLocalServer>();
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server->listen(m_serverName)) {
        // Nobody answered, so the name is a leftover of an instance that died: take it over,
        // unless an instance started just now holds it.
        if (AskRunningInstance())
            return false;
        QLocalServer::removeServer(m_serverName);
        if (!server->listen(m_serverName))
            return !AskRunningInstance(); // no guard possible here: run rather than refuse
    }
    QObject::connect(server.get(), &QLocalServer::newConnection, server.get(), [this, s = server.get()] {
        while (QLocalSocket* peer = s->nextPendingConnection()) {
            QObject::connect(peer, &QLocalSocket::disconnected, peer, &QObject::deleteLater);
            QObject::connect(peer, &QLocalSocket::readyRead, peer, [this, peer] {
                // Only the one request is understood; anything else is ignored
                if (peer->readAll().startsWith("activate") && m_handler)
                    m_handler();
            });
        }
    });
    m_server = std::move(server);
    return true;
}

bool SingleInstanceGuard::IsHeld() const { return m_server && m_server->isListening(); }

void SingleInstanceGuard::Release()
{
    if (m_server) {
        m_server->close();
        m_server.reset();
    }
}
