#include "devices/core/TcpServerPolicy.h"

#include "devices/core/DeviceLog.h"
#include "platform/sys/PlayerSettings.h"

#include <QString>

namespace {

// A whole-number setting inside [low, high]; outside it the default, with one log line.
int NumberIn(const char* key, int low, int high, int fallback)
{
    const long long n = playersettings::Number(key);
    if (n >= low && n <= high)
        return int(n);
    DeviceLog(DeviceLogLevel::Warning, "setting %s: %lld is outside %d to %d; %d is used", key, n, low, high,
              fallback);
    return fallback;
}

}  // namespace

TcpServerPolicy TcpServerPolicy::FromSettings()
{
    TcpServerPolicy policy;
    const QString bind = playersettings::Text("tcp/bind_address").trimmed();
    if (!bind.isEmpty())
        policy.bindAddress = bind.toLatin1().constData();
    policy.allowedPeers = SplitPeerList(playersettings::Text("tcp/allowed_peers").toLatin1().constData());
    policy.maxPeers = NumberIn("tcp/max_peers", 1, 1000, kDefaultMaxPeers);
    policy.idleSeconds = NumberIn("tcp/idle_seconds", 0, 86400, kDefaultIdleSeconds);
    return policy;
}

BOOL TcpServerPolicy::IsPeerAllowed(const CString& peer) const
{
    if (allowedPeers.empty())
        return TRUE;
    for (const CString& allowed : allowedPeers)
        if (allowed == peer)
            return TRUE;
    return FALSE;
}

std::vector<CString> SplitPeerList(const CString& text)
{
    std::vector<CString> peers;
    CString current;
    auto flush = [&] {
        if (!current.IsEmpty())
            peers.push_back(current);
        current.Empty();
    };
    for (int i = 0; i < text.GetLength(); ++i) {
        const char c = text[i];
        if (c == ',' || c == ';' || c == ' ' || c == '\t')
            flush();
        else
            current += c;
    }
    flush();
    return peers;
}
