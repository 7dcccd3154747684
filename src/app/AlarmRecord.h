#pragma once
// The in-memory records of the run-time engine: alarms (shown by the alarm lists), recent
// events, buffered history samples and history points read back.
#include "platform/base/COleDateTime.h"
#include "platform/base/CString.h"
#include "platform/base/Types.h"

#include <cassert>
#include <vector>

class CHMIAlarmRecord {
public:
    CHMIAlarmRecord() = default;
    CHMIAlarmRecord(const CString& tagName, const COleDateTime& time, UINT typeId, const CString& description,
                    double value, double limit, UINT confirm, int alarmGroup, UINT zone, const CString& op)
        : m_strTagName(tagName), m_time(time), m_nTypeID(typeId), m_strDescription(description), m_dValue(value),
          m_dLimit(limit), m_nConfirm(confirm), m_nAlarmGroup(alarmGroup), m_nZone(zone), m_strOperator(op)
    {
    }

    CString m_strTagName;
    COleDateTime m_time;
    UINT m_nTypeID = 0;
    CString m_strDescription;
    double m_dValue = 0.0;
    double m_dLimit = 0.0;
    UINT m_nConfirm = 0;
    int m_nAlarmGroup = 0;
    UINT m_nZone = 0;
    CString m_strOperator;
    // The record's place in the run: 1 for the first alarm, one more for each further one; it
    // outlives the trim of the array, so that a list can tell which records it shows already.
    unsigned long long m_nSequence = 0;
};

// An ordered array of records by value.
template <class T>
class CHMIRecordArray {
public:
    int GetSize() const { return int(m_items.size()); }
    T GetAt(int i) const
    {
        assert(i >= 0 && i < GetSize());
        return m_items[size_t(i)];
    }
    const T& ElementAt(int i) const { return m_items[size_t(i)]; }
    void SetConfirm(int i, UINT confirm) { m_items[size_t(i)].m_nConfirm = confirm; }
    int Add(const T& item)
    {
        m_items.push_back(item);
        return GetSize() - 1;
    }
    void RemoveAll() { m_items.clear(); }
    void RemoveAt(int i, int count = 1) { m_items.erase(m_items.begin() + i, m_items.begin() + i + count); }
    // At 100 records or more the 50 oldest go; the rest keep their order.
    void TrimOldest()
    {
        if (m_items.size() >= 100)
            m_items.erase(m_items.begin(), m_items.begin() + 50);
    }

private:
    std::vector<T> m_items;
};

using CHMIAlarmArray = CHMIRecordArray<CHMIAlarmRecord>;

class CHMIEventRecord {
public:
    CString m_strName;
    COleDateTime m_time;
    UINT m_nTypeID = 0;
    CString m_strDescription;
    CString m_strUserName;
};
using CHMIEventArray = CHMIRecordArray<CHMIEventRecord>;

class CHMIHistorySample {
public:
    COleDateTime m_time;
    CString m_strName;
    UINT m_nUniqueID = 0;
    double m_dValue = 0.0;
};

class CHMIHistoryPoint {
public:
    COleDateTime m_time;
    double m_dValue = 0.0;
    CString m_strName;
};
using CHMIHistoryPointArray = std::vector<CHMIHistoryPoint>;
