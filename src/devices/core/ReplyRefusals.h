#pragma once
// The replies of one device that its checks refused, counted by kind (garbage, half frames,
// wrong lengths, exception codes, ...), so that a device that keeps answering wrongly gives
// one line per kind and a count now and then instead of a line per polling step.
#include "devices/framing/FrameStatus.h"
#include "platform/base/CString.h"
#include "platform/base/Types.h"

#include <vector>

class ReplyRefusals {
public:
    // How often at most the counts are said while refusals go on.
    static constexpr DWORD kSummaryMs = 10 * 60 * 1000;

    // Counts a refused reply at tick count now; answers true for the first of its kind in the
    // run, which the caller logs.
    bool Note(const ParsedReply& reply, DWORD now);
    // The counts since the last summary, when there are any and kSummaryMs has passed since the
    // last one (or since the first refusal); empty otherwise. Taking it starts a new period.
    CString TakeSummary(DWORD now);
    // What the kind of a refused reply is, for a log line ("not a frame of its protocol", ...).
    static CString KindText(const ParsedReply& reply);

private:
    struct Kind {
        FrameStatus status;
        int exceptionCode;
        long long count;  // since the last summary
    };
    std::vector<Kind> m_kinds;
    DWORD m_dwPeriodStart = 0;
    bool m_bCounting = false;
};
