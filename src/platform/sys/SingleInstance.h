#pragma once
// The single-instance guard: a local server named after the application (and the user, so
// that two users of one machine each run their own player), its socket in the runtime folder
// (RuntimeFolder). The first instance listens; a
// later one connects, asks the first to come forward and is told to end. A server socket left
// behind by a crashed instance is taken over.
#include <QString>

#include <functional>
#include <memory>

class QLocalServer;

class SingleInstanceGuard {
public:
    explicit SingleInstanceGuard(const QString& name);
    ~SingleInstanceGuard();
    SingleInstanceGuard(const SingleInstanceGuard&) = delete;
    SingleInstanceGuard& operator=(const SingleInstanceGuard&) = delete;

    // True for the first instance, which now holds the name; false when another instance runs
    // (it has been asked to come forward). Needs a Qt application object; the first instance
    // hears later instances through its event loop.
    bool Acquire();
    bool IsHeld() const;
    void Release();
    // Runs in the first instance, on its thread, each time a later instance asks
    void SetActivateHandler(std::function<void()> handler) { m_handler = std::move(handler); }
    const QString& ServerName() const { return m_serverName; }

    // The server name for an application name: unsafe characters replaced, the user id added
    static QString ServerNameFor(const QString& name);

private:
    bool AskRunningInstance() const;
    QString m_serverName;
    std::unique_ptr<QLocalServer> m_server;
    std::function<void()> m_handler;
};
