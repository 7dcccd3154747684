#pragma once
// The log lines of a TCP server channel about its peers. A peer that connects again and again
// (or a flood of connections that the table cannot take) must not write a line per connection:
// the first event of each kind from an address in a minute is said at once, the repeats are
// counted, and one line per address says how many there were when the minute is over. Safe
// from any thread: the listener and every peer's thread log through it.
#include "platform/base/CString.h"
#include "platform/base/Types.h"

#include <map>
#include <mutex>

enum class PeerEvent { Accepted, NotAllowed, TableFull, Closed, Idle, SendFailed, kCount };

class PeerLog {
public:
    static constexpr DWORD kWindowMs = 60 * 1000;

    explicit PeerLog(const CString& channel) : m_strChannel(channel) {}

    // line is the event as said the first time ("accepted peer 127.0.0.1"); warning picks the
    // level.
    void Note(const CString& address, PeerEvent event, const CString& line, bool warning);
    // Says the counts of the minutes that are over, or of every address when final (the
    // channel closes).
    void Flush(bool final = false);

private:
    struct Entry {
        DWORD windowStart = 0;
        bool said[int(PeerEvent::kCount)] = {};
        long long repeats[int(PeerEvent::kCount)] = {};
    };
    void FlushLocked(bool final, DWORD now);

    CString m_strChannel;
    std::mutex m_lock;
    std::map<CString, Entry> m_entries;
};
