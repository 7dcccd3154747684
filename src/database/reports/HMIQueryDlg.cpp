// The query dialog.
#include "database/reports/HMIQueryDlg.h"

#include "app/Quillmark.h"
#include "app/WorkSpaceObj.h"
#include "app/YjgFileObj.h"
#include "database/HMIDatabaseSchema.h"
#include "korvane/QZDrawHelper.h"
#include "platform/win/MessageBox.h"

namespace {

// Turns a time range, tag names and an alarm group into one SELECT statement. OnInitDialog fills
// the combos, OnOK pulls the controls into the members, and ComposeSQL builds the text that is
// left in m_strSQL. A caller sets m_strTable, m_bHistory and m_bEvents before DoModal, since they
// decide which controls show and which conditions are written.
constexpr int IDC_DATE_FROM = 2018, IDC_TIME_FROM = 2019, IDC_DATE_TO = 2020, IDC_TIME_TO = 2021;
constexpr int IDC_GROUP = 2024, IDC_GROUP_LABEL = 2026, IDC_TAG = 2028;

// Each end of the range comes from two controls, so the calendar part of one and the clock part of
// the other are joined: 2024-03-05 with 14:30:00 gives 2024-03-05 14:30:00.
COleDateTime Combine(const COleDateTime& date, const CTime& time)
{
    return COleDateTime(date.GetYear(), date.GetMonth(), date.GetDay(), time.GetHour(), time.GetMinute(),
                        time.GetSecond());
}

} // namespace

CHMIQueryDlg::CHMIQueryDlg(CWnd* pParent)
    : CDialog(IDD, pParent), m_dateFrom(COleDateTime::GetCurrentTime()), m_timeFrom(std::time_t(0)),
      m_dateTo(COleDateTime::GetCurrentTime()), m_timeTo(std::time_t(0))
{
}

void CHMIQueryDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_TAG, m_comboTag);
    DDX_Control(pDX, IDC_GROUP, m_comboGroup);
    DDX_DateTimeCtrl(pDX, IDC_DATE_FROM, m_dateFrom);
    DDX_DateTimeCtrl(pDX, IDC_TIME_FROM, m_timeFrom);
    DDX_DateTimeCtrl(pDX, IDC_DATE_TO, m_dateTo);
    DDX_DateTimeCtrl(pDX, IDC_TIME_TO, m_timeTo);
    DDX_CBIndex(pDX, IDC_GROUP, m_nAlarmGroup);
    DDX_CBString(pDX, IDC_TAG, m_strTagName);
}

BOOL CHMIQueryDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    CQuillmarkApp* app = GetQuillmarkApp();
    if (app && app->m_fontDefault.GetSafeHandle()) {
        for (int id : {IDC_DATE_FROM, IDC_TIME_FROM, IDC_DATE_TO, IDC_TIME_TO})
            if (CWnd* w = GetDlgItem(id))
                w->SetFont(&app->m_fontDefault);
        m_comboTag.SetFont(&app->m_fontDefault);
    }
    m_comboGroup.ResetContent();
    if (app && app->m_pWorkSpace) {
        // The lock is held for the whole walk, as the parameter list belongs to the application
        // and not to this dialog.
        std::lock_guard g(app->m_varLock);
        for (const CParamObj* p : app->m_pWorkSpace->GetParamList())
            if (p && p->m_varType != PARAM_TYPE_HIDDEN)
                m_comboTag.AddString(p->strName);
    }
    // Adding the numbers in order makes the index that DDX_CBIndex stores equal to the group
    // number ComposeSQL writes, as long as the combo does not sort its entries.
    for (unsigned i = 0; i < 100; ++i) {
        CString s;
        s.Format("%u", i);
        m_comboGroup.AddString(s);
    }
    // ComposeSQL ignores the group for history and events, so its controls are hidden.
    if (m_bHistory || m_bEvents) {
        if (CWnd* w = GetDlgItem(IDC_GROUP_LABEL))
            w->ShowWindow(SW_HIDE);
        m_comboGroup.ShowWindow(SW_HIDE);
    }
    return TRUE;
}

// Both ends of the range are included. A negative group, the member's initial value, adds no group
// condition, and neither does an empty tag text.
CString CHMIQueryDlg::ComposeSQL(const CString& strTable, const COleDateTime& from, const COleDateTime& to,
                                 int nAlarmGroup, BOOL bHistory, BOOL bEvents, const CString& strTagName)
{
    CString cond;
    cond.Format("EventTime >= #%s#", from.Format("%Y-%m-%d %H:%M:%S").GetString());
    cond += " AND ";
    cond.AppendFormat("EventTime <= #%s#", to.Format("%Y-%m-%d %H:%M:%S").GetString());
    if (nAlarmGroup >= 0 && !bHistory && !bEvents)
        cond.AppendFormat(" AND AlarmGroup = %u", unsigned(nAlarmGroup));
    // Events name their source in Name: a TagName condition there would fail every query
    const char* column = bEvents || strTable.CompareNoCase("Events") == 0 ? "Name" : "TagName";
    CString tags = strTagName;
    tags.Trim();
    if (!tags.IsEmpty()) {
        CStringArray parts;
        QZStringToStringArray(tags, ";", parts);
        if (parts.size() < 2) {
            cond += CString(" AND ") + column + " = " + hmidb::SqlText(tags);
        } else {
            CString alternatives;
            for (CString part : parts) {
                // "A; ;B" names A and B: a part of blanks names nothing
                part.Trim();
                if (part.IsEmpty())
                    continue;
                if (!alternatives.IsEmpty())
                    alternatives += " OR ";
                alternatives += CString("(") + column + " = " + hmidb::SqlText(part) + ")";
            }
            // The outer parentheses matter because AND binds tighter than OR: "A;B" becomes AND
            // ((TagName = 'A') OR (TagName = 'B')). Without them, rows of B would be selected
            // whatever their time.
            if (!alternatives.IsEmpty())
                cond += " AND (" + alternatives + ")";
        }
    }
    CString sql;
    sql.Format("SELECT * FROM %s WHERE %s ORDER BY EventTime;", strTable.GetString(), cond.GetString());
    return sql;
}

void CHMIQueryDlg::OnOK()
{
    // When the exchange fails the dialog stays open and m_strSQL keeps its old value.
    if (!UpdateData(TRUE))
        return;
    if (m_strTagName.IsEmpty()) {
        AfxMessageBox("The tag name cannot be empty!", MB_ICONINFORMATION);
        m_comboTag.SetFocus();
        return;
    }
    // The trimmed name stays in the member, where callers read it after DoModal. Another
    // UpdateData(TRUE) after this line would bring the raw combo text back.
    m_strTagName.Trim();
    m_strSQL = ComposeSQL(m_strTable, Combine(m_dateFrom, m_timeFrom), Combine(m_dateTo, m_timeTo), m_nAlarmGroup,
                          m_bHistory, m_bEvents, m_strTagName);
    EndDialog(IDOK);
}
