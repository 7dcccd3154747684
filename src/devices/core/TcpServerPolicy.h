#pragma once
// Where a TCP channel in server mode listens, whom it takes and for how long. These are the
// station's player settings, not project data: a project file comes from elsewhere and must
// not open the machine to the network on its own, nor let idle peers lock the device out.
//
//   tcp/bind_address   address the listener binds ("0.0.0.0": every interface); 127.0.0.1
//   tcp/allowed_peers  dotted IPv4 addresses that may connect, separated by commas or blanks;
//                      empty: any peer that can reach the bind address
//   tcp/max_peers      connected peers at most (1 to 1000); a peer past it is refused; 10
//   tcp/idle_seconds   a peer that sends no whole frame (no reply that passes its device's
//                      checks) for this long is closed; 0 never; 60
#include "platform/base/CString.h"
#include "platform/base/Types.h"

#include <vector>

struct TcpServerPolicy {
    static constexpr int kDefaultMaxPeers = 10;
    static constexpr int kDefaultIdleSeconds = 60;

    CString bindAddress = "127.0.0.1";
    std::vector<CString> allowedPeers;
    int maxPeers = kDefaultMaxPeers;
    int idleSeconds = kDefaultIdleSeconds;

    // The policy the player's settings give now (read afresh on each call).
    static TcpServerPolicy FromSettings();
    BOOL IsPeerAllowed(const CString& peer) const;
};

// The addresses of an allow-list text: separated by commas, semicolons or blanks.
std::vector<CString> SplitPeerList(const CString& text);
