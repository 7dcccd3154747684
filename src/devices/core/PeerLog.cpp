/*
 * Keeps a busy peer from flooding the log. The first event of each kind from an address is logged
 * at once, repeats are only counted, and one summary line reports them when the address's time
 * window ends. Note and Flush take the same lock and share FlushLocked, which expects it held.
 */
#include "devices/core/PeerLog.h"

#include "devices/core/DeviceLog.h"
#include "platform/base/Clock.h"

namespace {

// Indexed by PeerEvent, so the order must follow the enum; the assertion checks only the count.
const char* const kRepeatText[] = {"accepted", "refused (not allowed)", "refused (table full)", "closed by the peer",
                                   "closed for want of a whole frame", "dropped (sending failed)"};
static_assert(sizeof kRepeatText / sizeof kRepeatText[0] == int(PeerEvent::kCount));

}  // namespace

void PeerLog::Note(const CString& address, PeerEvent event, const CString& line, bool warning)
{
    std::lock_guard<std::mutex> guard(m_lock);
    const DWORD now = GetTickCount();
    // Expired windows close first, so this event opens a new window instead of counting as a
    // repeat in an old one.
    FlushLocked(false, now);
    auto found = m_entries.find(address);
    if (found == m_entries.end()) {
        found = m_entries.emplace(address, Entry{}).first;
        found->second.windowStart = now;
    }
    Entry& entry = found->second;
    const int kind = int(event);
    if (entry.said[kind]) {
        ++entry.repeats[kind];
        return;
    }
    entry.said[kind] = true;
    DeviceLog(warning ? DeviceLogLevel::Warning : DeviceLogLevel::Info, "channel \"%s\": %s", m_strChannel.GetString(),
              line.GetString());
}

void PeerLog::Flush(bool final)
{
    std::lock_guard<std::mutex> guard(m_lock);
    FlushLocked(final, GetTickCount());
}

void PeerLog::FlushLocked(bool final, DWORD now)
{
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        const Entry& entry = it->second;
        // Unsigned subtraction stays right when the tick count wraps to 0.
        if (!final && now - entry.windowStart < kWindowMs) {
            ++it;
            continue;
        }
        long long total = 0;
        CString parts;
        for (int kind = 0; kind < int(PeerEvent::kCount); ++kind) {
            if (entry.repeats[kind] == 0)
                continue;
            total += entry.repeats[kind];
            CString part;
            part.Format("%s%s %lld more time%s", parts.IsEmpty() ? "" : ", ", kRepeatText[kind], entry.repeats[kind],
                        entry.repeats[kind] == 1 ? "" : "s");
            parts += part;
        }
        if (total > 0)
            DeviceLog(DeviceLogLevel::Warning, "channel \"%s\": peer %s, in %u s: %s", m_strChannel.GetString(),
                      it->first.GetString(), unsigned((now - entry.windowStart) / 1000), parts.GetString());
        // Erased even without repeats, so the next event from this address is logged in full
        // again.
        it = m_entries.erase(it);
    }
}
