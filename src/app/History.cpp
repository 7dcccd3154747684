// The project database as the player uses it: the event log with its recent-events array,
// history samples, the rows that wait for the database, history queries and playback, and
// the script query cursor.
//
// Every row the player writes (alarm, event, history sample) goes into one queue, in the
// order it was made, and leaves it only once the database has taken it. While the database
// is closed or unreachable the rows stay; past the bound the oldest are dropped and the
// number dropped is logged. A row the open database refuses (a broken statement, a missing
// table) is dropped with a log line, so that it cannot block the rows behind it.
#include "app/Quillmark.h"

#include "platform/sys/Paths.h"

#include <cstdio>

namespace {
constexpr size_t kWriteBatch = 500;
}

BOOL CQuillmarkApp::OpenProjectDatabase()
{
    CString name = m_strProjectFile;
    const CString dsn = name.GetLength() > 4 ? name.Left(name.GetLength() - 4) : CString();
    if (dsn.IsEmpty())
        return FALSE;
    const std::string file = ToNativeBytes(GetAppDirectory() + dsn + ".mdb");
    BOOL fresh = FALSE;
    hmidb::RegisterSchemaSpellings();
    if (!m_database.OpenProjectDatabase(dsn, file.c_str(), fresh))
        return FALSE;
    m_pHistoryRecordset = std::make_unique<CODBCRecordset>(m_database.GetDatabase());
    if (m_pHistoryRecordset->IsOpen())
        m_pHistoryRecordset->Close();
    return TRUE;
}

void CQuillmarkApp::QueueRow(CPendingRow::Kind kind, const CString& sql)
{
    std::lock_guard g(m_varLock);
    m_pending.push_back({kind, sql, ++m_nNextSeq});
    while (m_pending.size() > m_nPendingLimit && !m_pending.empty()) {
        m_pending.pop_front();
        ++m_nDroppedRows;
        if ((m_nDroppedRows & (m_nDroppedRows - 1)) == 0)  // 1, 2, 4, 8, ...
            std::fprintf(stderr, "Quillmark: the database does not answer; %zu waiting rows dropped so far\n",
                         m_nDroppedRows);
    }
}

size_t CQuillmarkApp::GetPendingRowCount() const
{
    std::lock_guard g(const_cast<CHMICriticalSection&>(m_varLock));
    return m_pending.size();
}

void CQuillmarkApp::WritePendingRows()
{
    std::lock_guard writer(m_flushMutex);
    WritePendingRowsHeld();
}

void CQuillmarkApp::RequestPendingWrite()
{
    if (m_flushTimer.IsEnabled()) {
        m_flushTimer.Trigger();
        return;
    }
    std::unique_lock writer(m_flushMutex, std::try_to_lock);
    if (writer.owns_lock())
        WritePendingRowsHeld();
}

void CQuillmarkApp::WritePendingRowsHeld()
{
    for (;;) {
        if (!m_database.IsConnected())
            return;
        std::vector<CPendingRow> batch;
        {
            std::lock_guard g(m_varLock);
            const size_t n = std::min(kWriteBatch, m_pending.size());
            batch.assign(m_pending.begin(), m_pending.begin() + long(n));
        }
        if (batch.empty())
            return;
        // One transaction per batch; when any part fails the batch is written again row by
        // row, so that one bad row costs only itself
        bool written = false;
        if (batch.size() > 1 && m_database.BeginTrans()) {
            bool ok = true;
            for (const CPendingRow& r : batch)
                if (!m_database.ExecuteSQL(r.strSQL)) {
                    ok = false;
                    break;
                }
            if (ok)
                ok = m_database.CommitTrans();
            else
                m_database.Rollback();
            written = ok;
        }
        size_t taken = batch.size();
        if (!written) {
            taken = 0;
            for (const CPendingRow& r : batch) {
                if (!m_database.IsConnected())
                    break;
                if (!m_database.ExecuteSQL(r.strSQL)) {
                    if (!m_database.IsConnected() || m_database.GetErrorCode() == 3)
                        break;
                    std::fprintf(stderr, "Quillmark: the database refused a row (%s): %s\n",
                                 m_database.GetErrorMessage().GetString(), r.strSQL.GetString());
                }
                ++taken;
            }
        }
        {
            // Rows the bound dropped while we wrote are gone already; sequence numbers
            // say which of the front rows are the ones written
            std::lock_guard g(m_varLock);
            if (taken > 0)
                while (!m_pending.empty() && m_pending.front().nSeq <= batch[taken - 1].nSeq)
                    m_pending.pop_front();
        }
        if (taken < batch.size())
            return;
    }
}

void CQuillmarkApp::LogEvent(const CString& name, const COleDateTime& time, const UINT& typeId,
                             const CString& description)
{
    {
        std::lock_guard g(m_varLock);
        if (m_pWorkSpace && m_pWorkSpace->m_bSaveAlarm)
            QueueRow(CPendingRow::Event, hmidb::EventInsert(name, time, int(typeId), description));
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
    QueueRow(CPendingRow::Sample, hmidb::RealDataInsert(name, time, int(id), value, quality));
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
