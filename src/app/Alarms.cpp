// Alarm checking: the four limits of an analog variable, the transitions of a bool variable;
// one report per distinct value. Alarms are kept in the alarm array whatever the database's
// state; their rows wait in the pending rows until the database answers (History.cpp).
#include "app/Quillmark.h"

#include "platform/sys/PlayerSettings.h"

#include <algorithm>


namespace {

// What one check found. The message is a format that takes the tag name and then one number. For
// an analog limit that number is the limit itself; for a bool it is the current value, and the
// limit goes only into the record.
struct AlarmHit {
    const char* message = nullptr;
    COLORREF colour = 0;
    const char* description = nullptr;
    double limit = 0.0;
    double formatValue = 0.0;  // the number the message shows
};

} // namespace

// Entry for callers that do not hold m_varLock. The lock has to allow re-entry by the same thread,
// because LogAlarm takes it again further down.
void CQuillmarkApp::CheckAlarms(CParamObj* p)
{
    if (!p || !p->m_bWarning)
        return;
    std::lock_guard g(m_varLock);
    CheckAlarmsLocked(p);
}

// The caller holds m_varLock and has already tested p and its m_bWarning; neither is tested again
// here. At most one alarm comes out of a check, since the branches exclude each other.
void CQuillmarkApp::CheckAlarmsLocked(CParamObj* p)
{
    double v = p->dCurValue;
    // A zero in dCurValue is not taken as final: the value is read again, and that result counts,
    // zero or not.
    if (v == 0.0)
        v = p->GetValueAsDouble();
    AlarmHit hit;
    bool found = false;
    // A bool variable uses the limit fields differently: m_dLowValue selects the transition (0 for
    // rising, 1 for falling, 2 for both) and m_dLowLowValue is merely recorded as the limit. With
    // mode 2, previous 1 and current 0 the message ends in "Current: 0.00". dPrevValue must still
    // hold the value before this one, or no transition is seen.
    if (p->m_value.m_nType == QZ_VALUE::QZ_VT_BOOL) {
        const double prev = p->dPrevValue;
        const double mode = p->m_dLowValue;
        const char* message = nullptr;
        const char* description = nullptr;
        if (mode == 2.0 && ((prev == 1.0 && v == 0.0) || (prev == 0.0 && v == 1.0))) {
            message = " Warning: tag:<%s>: from 1 <--> 0 Current: %.2f";
            description = "Warning from 1 <--> 0";
        } else if (mode == 0.0 && prev == 0.0 && v == 1.0) {
            message = " Warning: tag:<%s>: from 0 --> 1 Current: %.2f";
            description = "Warning from 0 --> 1";
        } else if (mode == 1.0 && prev == 1.0 && v == 0.0) {
            message = " Warning: tag:<%s>: from 1 --> 0 Current: %.2f";
            description = "Warning from 1 --> 0";
        }
        found = message != nullptr;
        hit = {message, 0x00FF00, description, 0.0, v};
        hit.limit = p->m_dLowLowValue;
    } else if (p->m_bWarningLowLow && v < p->m_dLowLowValue) {
        hit = {" Warning: tag:<%s>: low low than value %.2f", 0x00FF00, "Low Low warning", p->m_dLowLowValue,
               p->m_dLowLowValue};
        found = true;
    } else if (p->m_bWarningLow && p->m_dLowLowValue < v && v < p->m_dLowValue) {
        // The comparisons are strict. With a low low limit of 10 and a low limit of 20, 9 belongs
        // to the branch above, 15 lands here, and 20 raises nothing.
        hit = {" Warning:  tag:<%s>: low than value %.2f", 0xF0B000, "Low warning", p->m_dLowValue, p->m_dLowValue};
        found = true;
    } else if (p->m_bWarningHighHigh && v > p->m_dHighHighValue) {
        hit = {" Warning: tag:<%s>: high high than value %.2f", 0x00FFFF, "High High warning", p->m_dHighHighValue,
               p->m_dHighHighValue};
        found = true;
    } else if (p->m_bWarningHigh && p->m_dHighValue < v && v < p->m_dHighHighValue) {
        hit = {" Warning:  tag:<%s>: high than value %.2f", 0x0000FF, "High warning", p->m_dHighValue, p->m_dHighValue};
        found = true;
    }
    if (!found)
        return;
    // Most checks find the value reported already: the text is made only for a new one
    if (!IsNewWarningValueOf(p, v))
        return;
    CString text;
    // Any message added above must keep one %s followed by one %.2f, in this order. Tag T1 with a
    // high high limit of 90 gives " Warning: tag:<T1>: high high than value 90.00".
    text.Format(hit.message, p->strName.GetString(), hit.formatValue);
    ShowWarning(text, 0, hit.colour);
    // A text set on the variable itself replaces the built-in description in the record, not in
    // the warning shown.
    const CString description = p->strOther.IsEmpty() ? CString(hit.description) : p->strOther;
    const COleDateTime now = COleDateTime::GetCurrentTime();
    const UINT id = UINT(p->m_nUniqueID);
    const int confirm = 0;
    LogAlarm(p->strName, now, id, description, v, hit.limit, confirm, p->nAlarmGroup, p->nCurZone,
             GetCurrentUserName());
}

// Puts one alarm into up to three places under a single lock: the database rows if saving is on,
// the trimmed array, and the feed that GetAlarmsSince reads. The database row stores a negative
// group as 0, while the in-memory record keeps it as given.
void CQuillmarkApp::LogAlarm(const CString& tagName, const COleDateTime& time, const UINT& id,
                             const CString& description, const double& value, const double& limit, const int& confirm,
                             const int& group, const int& zone, const CString& operatorName)
{
    std::lock_guard g(m_varLock);
    if (m_pWorkSpace && m_pWorkSpace->m_bSaveAlarm)
        QueueRow(hmidb::AlarmRow{tagName, time, int(id), value, limit, description, confirm != 0, group < 0 ? 0 : group,
                                 zone, operatorName});
    CHMIAlarmRecord record(tagName, time, id, description, value, limit, UINT(confirm), group, UINT(zone), operatorName);
    // Numbered before the two copies are made, so array and feed agree. Taking the number and
    // appending to the feed under the same lock keeps the feed free of gaps, which the index
    // arithmetic in GetAlarmsSince and AcknowledgeAlarm relies on.
    record.m_nSequence = m_nNextAlarmSequence++;
    m_alarms.Add(record);
    m_alarms.TrimOldest();
    m_alarmFeed.push_back(record);
    while (m_alarmFeed.size() > AlarmRowLimit())
        m_alarmFeed.pop_front();
    if (m_pWorkSpace && m_pWorkSpace->m_bSaveAlarm)
        RequestPendingWrite();
}

CHMIAlarmArray CQuillmarkApp::GetAlarmsCopy() const
{
    std::lock_guard g(const_cast<CHMICriticalSection&>(m_varLock));
    return m_alarms;
}

size_t CQuillmarkApp::AlarmRowLimit()
{
    // Read once, so a later change of the setting has no effect in this run. The lower bound of 1
    // keeps the newest alarm in the feed even for a setting of 0.
    static const size_t limit = size_t(std::clamp(playersettings::Number("lists/alarm_rows"), 1LL, 1000000LL));
    return limit;
}

// Returns the newest alarms numbered above after, oldest first and at most limit of them; skipped
// counts the newer ones left out. It stays 0 when limit is 0.
CHMIAlarmArray CQuillmarkApp::GetAlarmsSince(unsigned long long after, size_t limit, unsigned long long& skipped) const
{
    std::lock_guard g(const_cast<CHMICriticalSection&>(m_varLock));
    CHMIAlarmArray out;
    const unsigned long long last = m_nNextAlarmSequence - 1;
    skipped = 0;
    if (after >= last || limit == 0)
        return out;
    // The feed holds consecutive numbers, so a record is found by its distance from the first
    const unsigned long long first = m_alarmFeed.empty() ? last + 1 : m_alarmFeed.front().m_nSequence;
    // Starts at the latest of three points: the next unseen number, the oldest one still held, and
    // the start of the last limit numbers. With last 120, first 21, after 10 and limit 50 that is
    // 71, so 50 records go out and 60 are skipped. The test last >= limit keeps the unsigned
    // subtraction from wrapping.
    const unsigned long long from = std::max({after + 1, first, last >= limit ? last - limit + 1 : 1ULL});
    for (unsigned long long n = from; n <= last; ++n)
        out.Add(m_alarmFeed[size_t(n - first)]);
    skipped = (last - after) - (unsigned long long)out.GetSize();
    return out;
}

BOOL CQuillmarkApp::AcknowledgeAlarm(unsigned long long sequence, const CString& tagName, const CString& description)
{
    {
        std::lock_guard g(m_varLock);
        // Numbers start at 1, so 0 belongs to no logged alarm. A failed insert means it was
        // acknowledged before, and returning here keeps the event from being logged twice.
        if (sequence == 0 || !m_acknowledgedAlarms.insert(sequence).second)
            return FALSE;
        for (int i = 0; i < m_alarms.GetSize(); ++i)
            if (m_alarms.ElementAt(i).m_nSequence == sequence)
                m_alarms.SetConfirm(i, 1);
        // The array and the feed are trimmed separately, so the alarm may be gone from either; the
        // range test guards the index. The acknowledgement counts even if both have dropped it.
        if (!m_alarmFeed.empty() && sequence >= m_alarmFeed.front().m_nSequence &&
            sequence <= m_alarmFeed.back().m_nSequence)
            m_alarmFeed[size_t(sequence - m_alarmFeed.front().m_nSequence)].m_nConfirm = 1;
    }
    // Logged after the block above has released its lock on m_varLock.
    LogEvent("Ack Alarm", COleDateTime::GetCurrentTime(), QM_EVENT_OPERATOR, "Ack alarm" + tagName + description);
    return TRUE;
}

BOOL CQuillmarkApp::IsAlarmAcknowledged(unsigned long long sequence) const
{
    std::lock_guard g(const_cast<CHMICriticalSection&>(m_varLock));
    return m_acknowledgedAlarms.count(sequence) != 0;
}

unsigned long long CQuillmarkApp::GetAcknowledgementCount() const
{
    std::lock_guard g(const_cast<CHMICriticalSection&>(m_varLock));
    return m_acknowledgedAlarms.size();
}

// The copy is complete before the guard lets go, so the caller can walk it without the lock.
CHMIEventArray CQuillmarkApp::GetEventsCopy() const
{
    std::lock_guard g(const_cast<CHMICriticalSection&>(m_varLock));
    return m_events;
}
