#pragma once
// CHMITagViewerDlg: "Real Time Tag Checking" (template 28179), a resizable dialog listing
// every device variable that a serial, TCP or OPC binding feeds: its id, name, current value
// ("%.2f") and the time of the refresh. The list is rebuilt every 500 ms while the dialog is
// visible; the values are read under the application's variable lock, so a value is never
// read half-written by the polling thread.
#include "lists/HMIProListCtrl.h"
#include "platform/win/CDialog.h"

constexpr UINT IDD_TAG_VIEWER = 28179, IDC_TAG_LIST = 1050, QM_TIMER_TAG_VIEWER = 1001;

class CHMITagViewerDlg : public CDialog {
public:
    explicit CHMITagViewerDlg(CWnd* pParent = nullptr);

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnTimer(UINT_PTR nIDEvent) override;
    void OnSize(UINT nType, int cx, int cy) override;
    void RefreshTags();
    CHMIProListCtrl& GetList() { return m_listTags; }

private:
    CHMIProListCtrl m_listTags;
};
