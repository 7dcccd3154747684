#pragma once
// The query dialog (template 28178): a time range, one or several variables and, for alarms, an
// alarm group; OK composes one SELECT over a table of the project database, which the caller
// runs with CODBCDatabase::ExecuteQuery.
//
// The variable names the operator types or picks become SQL literals with every single quote
// doubled, so a name can never end its literal; the dates are the only other values in the
// text, formatted "%Y-%m-%d %H:%M:%S" between the #...# the dialect adapter turns into the
// database's form.
#include "platform/base/COleDateTime.h"
#include "platform/win/CDialog.h"
#include "platform/win/Controls.h"

class CHMIQueryDlg : public CDialog {
public:
    enum { IDD = 28178 };
    explicit CHMIQueryDlg(CWnd* pParent = nullptr);

    // The statement OK composes, from the dialog's values
    static CString ComposeSQL(const CString& strTable, const COleDateTime& from, const COleDateTime& to,
                              int nAlarmGroup, BOOL bHistory, BOOL bEvents, const CString& strTagName);

    CComboBox m_comboTag;
    CComboBox m_comboGroup;
    COleDateTime m_dateFrom;
    CTime m_timeFrom;
    COleDateTime m_dateTo;
    CTime m_timeTo;
    int m_nAlarmGroup = -1;
    CString m_strTagName;
    CString m_strTable = "Alarm";
    BOOL m_bHistory = FALSE;
    CString m_strSQL;
    BOOL m_bEvents = FALSE;

    BOOL OnInitDialog() override;
    void OnOK() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};
