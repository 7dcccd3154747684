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
// Commands (the row popup, menu 209, and the alarm window's buttons): 33023 acknowledges the
// selected rows, 41378 prints the list ("Warning Data Records"); 41375 to 41377 (property,
// query, export) do nothing; any other id is the header menu's show/hide of that column.
#include "app/AlarmRecord.h"
#include "lists/HMIProListCtrl.h"

#include <memory>
#include <unordered_set>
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
    // Adds the records newer than the last one shown, oldest first, so the newest is on top;
    // the number added
    int AddNewRecords(const CHMIAlarmArray& records);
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
    std::vector<std::unique_ptr<HMIAlarmRowState>> m_arrRowStates;
    std::unordered_set<const HMIAlarmRowState*> m_states;
    unsigned long long m_nLastSequence = 0;
    unsigned long long m_nAcknowledgements = 0;  // the application's count when last followed  // a row's data is a state of ours only if here
};
