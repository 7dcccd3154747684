// The project database as the player uses it: the event log with its recent-events array,
// history samples, history queries and playback, and the script query cursor. The rows these
// make wait in the queue of DatabaseWriter.cpp until the database has them.
#include "app/Quillmark.h"

void CQuillmarkApp::LogEvent(const CString& name, const COleDateTime& time, const UINT& typeId,
                             const CString& description)
{
    {
        std::lock_guard g(m_varLock);
        if (m_pWorkSpace && m_pWorkSpace->m_bSaveAlarm)
            QueueRow(hmidb::EventRow{name, time, int(typeId), description});
        CHMIEventRecord r;
        r.m_strName = name;
        r.m_time = time;
        r.m_nTypeID = typeId;
        r.m_strDescription = description;
        r.m_strUserName = GetCurrentUserName();
        m_events.Add(r);
        m_events.TrimOldest();
    }
    RequestPendingWrite();
}

void CQuillmarkApp::DeleteEvents(UINT typeId, const COleDateTime& from, const COleDateTime& to)
{
    if (m_database.IsConnected())
        m_database.ExecuteSQL(hmidb::EventsDelete(int(typeId), &from, &to));
}

void CQuillmarkApp::AddHistorySample(const COleDateTime& time, const CString& name, const UINT& id,
                                     const double& value, int quality)
{
    if (!m_pWorkSpace || !m_pWorkSpace->m_bSaveData)
        return;
    QueueRow(hmidb::RealDataRow{name, time, int(id), value, quality});
}

void CQuillmarkApp::FlushHistory()
{
    if (!m_pWorkSpace)
        return;
    WritePendingRows();
}

CHMIHistoryPointArray CQuillmarkApp::QueryHistory(const CString& sql)
{
    CHMIHistoryPointArray points;
    auto g = m_database.Lock();
    try {
        if (!OpenHistoryRecordset(sql))
            return points;
        while (!m_pHistoryRecordset->IsEOF()) {
            CHMIHistoryPoint pt;
            pt.m_time = m_pHistoryRecordset->GetDateTime("EventTime");
            pt.m_dValue = m_pHistoryRecordset->GetDouble("CurrentValue");
            points.push_back(pt);
            m_pHistoryRecordset->MoveNext();
        }
    } catch (...) {
    }
    return points;
}

CHMIHistoryPointArray CQuillmarkApp::QueryHistoryByTag(const CString& name, const COleDateTime& from,
                                                       const COleDateTime& to)
{
    CString sql;
    sql.Format("SELECT * FROM RealData WHERE EventTime >= #%s# AND EventTime <= #%s# AND TagName = %s",
               from.Format("%Y-%m-%d %H:%M:%S").GetString(), to.Format("%Y-%m-%d %H:%M:%S").GetString(),
               hmidb::SqlText(name).GetString());
    return QueryHistory(sql);
}

BOOL CQuillmarkApp::OpenHistoryRecordset(const CString& sql)
{
    if (!m_pHistoryRecordset)
        return FALSE;
    try {
        if (m_pHistoryRecordset->IsOpen())
            m_pHistoryRecordset->Close();
        return m_pHistoryRecordset->Open(sql) ? TRUE : FALSE;
    } catch (...) {
        return FALSE;
    }
}

BOOL CQuillmarkApp::RunDatabaseQuery(const CString& sql)
{
    if (!m_database.IsConnected())
        return FALSE;
    try {
        return m_database.ExecuteQuery(sql) > 0 ? TRUE : FALSE;
    } catch (...) {
        return FALSE;
    }
}

void CQuillmarkApp::ShowHistoryAt(const COleDateTime& time)
{
    struct Row {
        CString name;
        double value;
    };
    std::vector<Row> rows;
    {
        auto g = m_database.Lock();
        try {
            CString sql;
            sql.Format("SELECT * FROM RealData WHERE EventTime = %s ORDER BY EventTime",
                       hmidb::SqlTime(time).GetString());
            if (!OpenHistoryRecordset(sql))
                return;
            while (!m_pHistoryRecordset->IsEOF()) {
                rows.push_back({m_pHistoryRecordset->GetString("TagName"),
                                m_pHistoryRecordset->GetDouble("CurrentValue")});
                m_pHistoryRecordset->MoveNext();
            }
        } catch (...) {
            return;
        }
    }
    {
        std::lock_guard g(m_varLock);
        for (const Row& r : rows)
            if (CParamObj* p = m_pWorkSpace ? m_pWorkSpace->FindParam(r.name) : nullptr)
                p->dCurValue = r.value;
    }
    NotifyObservers(QM_NOTIFY_DATA_CHANGED, nullptr);
}

int CQuillmarkApp::GetQueryRowCount()
{
    const int n = m_queryDataSource.GetNumRows();
    return n < 0 ? 0 : n;
}

void CQuillmarkApp::QueryMoveFirst()
{
    if (GetQueryRowCount() > 0) {
        m_nQueryRow = 0;
        m_queryDataSource.GotoRow(m_nQueryRow);
    }
}

void CQuillmarkApp::QueryGotoRecord(const int& row)
{
    const int n = GetQueryRowCount();
    if (n <= 0)
        return;
    m_nQueryRow = row < 0 ? 0 : (row > n - 1 ? n - 1 : row);
    m_queryDataSource.GotoRow(m_nQueryRow);
}

void CQuillmarkApp::QueryMovePrev()
{
    if (GetQueryRowCount() <= 0)
        return;
    if (m_nQueryRow > 0)
        --m_nQueryRow;
    m_queryDataSource.GotoRow(m_nQueryRow);
}

void CQuillmarkApp::QueryMoveNext()
{
    const int n = GetQueryRowCount();
    if (n <= 0)
        return;
    if (m_nQueryRow < n - 1)
        ++m_nQueryRow;
    m_queryDataSource.GotoRow(m_nQueryRow);
}

void CQuillmarkApp::QueryMoveLast()
{
    const int n = GetQueryRowCount();
    if (n <= 0)
        return;
    m_nQueryRow = n - 1;
    m_queryDataSource.GotoRow(m_nQueryRow);
}
