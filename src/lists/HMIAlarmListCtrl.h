#pragma once
// CHMIAlarmListCtrl: the report list of an alarm window. Each row is one alarm record of the
// application, newest first: column 0 the row image, columns 1 to 10 the tag name, type id,
// time, description, value, limit, confirm, alarm group, zone and operator. A row not yet
// acknowledged is black on red (image 0, the bell); an acknowledged one red on black without
// image; column 2 is yellow in both.
//
// An acknowledgement belongs to the application's record, not to the list: the list hands it
// to CQuillmarkApp::AcknowledgeAlarm by the record's sequence number, which logs the one
// "Ack Alarm" event and remembers it, so another list, or this one made again, shows the row
// acknowledged (MarkAcknowledged), and acknowledging it again changes and logs nothing.
//
// The list keeps a row limit (the application's AlarmRowLimit unless set): when new records
// take it past the limit, the rows of the oldest records leave it, and those, with the records
// a refresh could not take at all, are counted and told on the log.
//
// Commands (the row popup, menu 209, and the alarm window's buttons): 33023 acknowledges the
// selected rows, 41378 prints the list ("Warning Data Records"); 41375 to 41377 (property,
// query, export) do nothing; any other id is the header menu's show/hide of that column.
#include "app/AlarmRecord.h"
#include "lists/HMIProListCtrl.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <unordered_map>
#include <vector>

struct HMIAlarmRowState {
    BOOL m_bAcknowledged = FALSE;
    BOOL m_bBlinkOn = TRUE;
    unsigned long long m_nSequence = 0;  // the application's record, 0 for none
};

constexpr UINT HMI_ALARM_BLINK_TIMER = 4762;
constexpr UINT ID_ALARM_CONFIRM = 33023, ID_ALARM_PROPERTY = 41375, ID_ALARM_QUERY = 41376,
               ID_ALARM_EXPORT = 41377, ID_ALARM_PRINT = 41378;

class CHMIAlarmListCtrl : public CHMIProListCtrl {
    DECLARE_DYNAMIC(CHMIAlarmListCtrl)
public:
    CHMIAlarmListCtrl();
    ~CHMIAlarmListCtrl() override;

    // Adds a row at the top: texts are columns 1 to 10; pConfirm non-zero adds it acknowledged.
    // The third value is not used; nSequence is the application's record number (0: none).
    int AddAlarmRow(const CString texts[10], const UINT* pConfirm, DWORD dwUnused, unsigned long long nSequence = 0);
    // Acknowledges the row: repainted, column 7 "1", and the application told once
    void AckAlarm(int nRow);
    // Shows the row acknowledged (acknowledged elsewhere); nothing is logged
    void MarkAcknowledged(int nRow);
    void ConfirmSelected();
    void ConfirmAll();
    BOOL PrintAlarms();
    HMIAlarmRowState* GetRowState(int nRow) const;
    // Adds the records newer than the last one shown, oldest first, so the newest is on top,
    // then keeps the row limit; nSkipped counts the newer records the caller could not give.
    // The number added
    int AddNewRecords(const CHMIAlarmArray& records, unsigned long long nSkipped = 0);
    void SetRowLimit(size_t nRows) { m_nRowLimit = std::max<size_t>(1, nRows); }
    size_t GetRowLimit() const { return m_nRowLimit; }
    // The alarms that left the list or never reached it for its limit, since it was made
    unsigned long long GetDroppedCount() const { return m_nDropped; }
    // Every row and its state gone, the count of records shown back at 0
    void RemoveAllRows();
    unsigned long long GetLastSequence() const { return m_nLastSequence; }
    void SetLastSequence(unsigned long long n) { m_nLastSequence = n; }
    // The ten texts of a record's row (columns 1 to 10)
    static void FormatRecord(const CHMIAlarmRecord& record, CString texts[10]);
    // The rows whose records the application has acknowledged meanwhile are shown so
    void FollowAcknowledgements();

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotifyReflect(NMHDR* pHeader, LRESULT* pResult) override;
    void OnTimer(UINT_PTR nIDEvent) override;
    virtual void ShowContextMenu();
    virtual void Reserved() {}

private:
    void ApplyScheme(int nRow, BOOL bAcknowledged);
    // Deletes the rows of the oldest records beyond the limit; with nSkipped, counts and logs
    void KeepRowLimit(unsigned long long nSkipped);
    // The state of each row, by the address its row data holds: a row's data is a state of
    // ours only if found here
    std::unordered_map<const HMIAlarmRowState*, std::unique_ptr<HMIAlarmRowState>> m_arrRowStates;
    unsigned long long m_nLastSequence = 0;
    unsigned long long m_nAcknowledgements = 0;  // the application's count when last followed
    size_t m_nRowLimit;
    unsigned long long m_nDropped = 0;
    unsigned long long m_nDroppedLogged = 0;   // m_nDropped at the last log line
    std::chrono::steady_clock::time_point m_lastDropLog{};
};
