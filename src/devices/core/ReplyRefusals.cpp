#include "devices/core/ReplyRefusals.h"

bool ReplyRefusals::Note(const ParsedReply& reply, DWORD now)
{
    if (!m_bCounting) {
        m_bCounting = true;
        m_dwPeriodStart = now;
    }
    const int code = reply.status == FrameStatus::Exception ? reply.exceptionCode : 0;
    for (Kind& kind : m_kinds) {
        if (kind.status == reply.status && kind.exceptionCode == code) {
            ++kind.count;
            return false;
        }
    }
    // Said at once; the count starts behind it.
    m_kinds.push_back(Kind{reply.status, code, 0});
    return true;
}

CString ReplyRefusals::TakeSummary(DWORD now)
{
    if (!m_bCounting || now - m_dwPeriodStart < kSummaryMs)
        return CString();
    long long total = 0;
    CString parts;
    for (Kind& kind : m_kinds) {
        if (kind.count == 0)
            continue;
        total += kind.count;
        ParsedReply r;
        r.status = kind.status;
        r.exceptionCode = kind.exceptionCode;
        CString part;
        part.Format("%s%lld %s", parts.IsEmpty() ? "" : ", ", kind.count, KindText(r).GetString());
        parts += part;
        kind.count = 0;
    }
    m_dwPeriodStart = now;
    if (total == 0) {
        m_bCounting = false;
        return CString();
    }
    CString text;
    text.Format("%lld more replies refused in %u s (%s)", total, unsigned(kSummaryMs / 1000), parts.GetString());
    return text;
}

CString ReplyRefusals::KindText(const ParsedReply& reply)
{
    switch (reply.status) {
    case FrameStatus::Complete: return "none";
    case FrameStatus::NeedMore: return "a half frame";
    case FrameStatus::NotAFrame: return "not a frame of its protocol";
    case FrameStatus::BadCheck: return "a wrong check sum";
    case FrameStatus::ForeignStation: return "from another station";
    case FrameStatus::WrongFunction: return "the answer to another request";
    case FrameStatus::BadLength: return "a wrong length";
    case FrameStatus::Exception: {
        CString text;
        text.Format("exception code %d", reply.exceptionCode);
        return text;
    }
    }
    return "?";
}
