// The project database and the rows that wait for it.
//
// Every row the player writes (alarm, event, history sample) goes into one queue, in the order
// it was made, and leaves it only once the database has committed it. Any failure of a write
// keeps the row (and those behind it) where it is: the writer closes the connection, says once
// in the log that the database is away and why, and opens it again after a wait that starts at
// database/reopen_ms and doubles up to database/reopen_max_ms. Once the queue is empty again
// it says that the database is back and how many rows it wrote meanwhile. The queue's bound
// (database/queue_limit) is the only way a row is lost: past it the oldest rows go, and the
// log counts them.
//
// The writer is the history-flush timer's worker, which runs at least every database/write_ms
// (the project's history period is the longest it waits), and a row that should be written at
// once (an event, an alarm) triggers it. Only that worker opens the database again: a wait for
// a connection never falls on the user-interface thread.
#include "app/Quillmark.h"

#include "platform/sys/Paths.h"
#include "platform/sys/PlayerSettings.h"

#include <QtGlobal>

#include <algorithm>
#include <sys/stat.h>

namespace {

constexpr size_t kWriteBatch = 500;
// A connection that the writer opens again waits no longer than this for the server
constexpr int kReopenLoginSeconds = 5;

std::chrono::milliseconds SettingMs(const char* key, long long least)
{
    return std::chrono::milliseconds(std::max(least, playersettings::Number(key)));
}

bool IsRegularFile(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

} // namespace

void CQuillmarkApp::ReadDatabaseSettings()
{
    m_nPendingLimit = size_t(std::max(1LL, playersettings::Number("database/queue_limit")));
    m_reopenFirst = SettingMs("database/reopen_ms", 10);
    m_reopenMost = std::max(m_reopenFirst, SettingMs("database/reopen_max_ms", 10));
    m_writeInterval = SettingMs("database/write_ms", 10);
}

int CQuillmarkApp::PendingWritePeriodMs(int historyMinutes) const
{
    const long long history = std::max(1, historyMinutes) * 60000LL;
    return int(std::min<long long>(history, m_writeInterval.count()));
}

BOOL CQuillmarkApp::OpenProjectDatabase()
{
    hmidb::RegisterSchemaSpellings();
    // A station may keep its records in a database of its own (any ODBC data source); else
    // they go into the SQLite file named after the project, beside it
    const QString connect = playersettings::Text("database/connection").trimmed();
    if (!connect.isEmpty()) {
        m_strDatabaseFile.clear();
        if (!m_database.OpenConnect(connect.toUtf8().constData()) || !m_database.EnsureProjectTables())
            return FALSE;
    } else {
        CString name = m_strProjectFile;
        const CString dsn = name.GetLength() > 4 ? name.Left(name.GetLength() - 4) : CString();
        if (dsn.IsEmpty())
            return FALSE;
        const std::string file = ToNativeBytes(GetAppDirectory() + dsn + ".mdb");
        BOOL fresh = FALSE;
        if (!m_database.OpenProjectDatabase(dsn, file.c_str(), fresh))
            return FALSE;
        m_strDatabaseFile = file;
    }
    m_pHistoryRecordset = std::make_unique<CODBCRecordset>(m_database.GetDatabase());
    if (m_pHistoryRecordset->IsOpen())
        m_pHistoryRecordset->Close();
    return TRUE;
}

void CQuillmarkApp::QueueRow(CPendingRow::Kind kind, const CString& sql)
{
    CPendingRow row;
    row.kind = kind;
    row.strSQL = sql;
    QueueRow(std::move(row));
}

void CQuillmarkApp::QueueRow(CPendingRow&& row)
{
    std::lock_guard g(m_varLock);
    row.nSeq = ++m_nNextSeq;
    m_pending.push_back(std::move(row));
    while (m_pending.size() > m_nPendingLimit && !m_pending.empty()) {
        // The oldest row that is not being written right now: one the writer has in hand may
        // be in the database already, and a dropped row is one the database never gets
        auto oldest = std::find_if(m_pending.begin(), m_pending.end(),
                                   [this](const CPendingRow& r) { return r.nSeq > m_nWritingUpTo; });
        m_pending.erase(oldest == m_pending.end() ? m_pending.begin() : oldest);
        ++m_nDroppedRows;
        if ((m_nDroppedRows & (m_nDroppedRows - 1)) == 0)  // 1, 2, 4, 8, ...
            qWarning("more than %zu rows wait for the project database: %zu of the oldest dropped so far",
                     m_nPendingLimit, m_nDroppedRows);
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
    WritePendingRowsHeld(Reopen::WhenDue);
}

void CQuillmarkApp::WriteLastPendingRows()
{
    std::lock_guard writer(m_flushMutex);
    WritePendingRowsHeld(Reopen::Now);
}

void CQuillmarkApp::RequestPendingWrite()
{
    if (m_flushTimer.IsEnabled()) {
        m_flushTimer.Trigger();
        return;
    }
    std::unique_lock writer(m_flushMutex, std::try_to_lock);
    if (writer.owns_lock())
        WritePendingRowsHeld(Reopen::Never);
}

size_t CQuillmarkApp::WriteBatch(const std::vector<CPendingRow>& batch, CString& reason)
{
    // No other thread's statement may land in (and be rolled back with) this transaction
    auto lock = m_database.Lock();
    auto failed = [&] {
        reason = m_database.GetDriverError();
        if (reason.IsEmpty())
            reason = m_database.GetErrorMessage();
    };
    size_t next = 0;
    if (batch.size() > 1 && m_database.BeginTrans()) {
        for (size_t i = 0; i < batch.size(); i = next)
            if (!WriteRows(batch, i, next)) {
                failed();
                m_database.Rollback();
                return 0;
            }
        if (m_database.CommitTrans())
            return batch.size();
        failed();
        return 0;
    }
    // Without a transaction each statement is committed on its own
    size_t taken = 0;
    for (size_t i = 0; i < batch.size(); i = next) {
        if (!WriteRows(batch, i, next)) {
            failed();
            break;
        }
        taken = next;
    }
    return taken;
}

BOOL CQuillmarkApp::WriteRows(const std::vector<CPendingRow>& batch, size_t from, size_t& next)
{
    if (batch[from].kind != CPendingRow::Sample) {
        next = from + 1;
        return m_database.ExecuteSQL(batch[from].strSQL);
    }
    next = from;
    std::vector<odbc::SqlLiteral> values;
    values.reserve(hmidb::RealDataColumns().size() * (batch.size() - from));
    while (next < batch.size() && batch[next].kind == CPendingRow::Sample)
        hmidb::RealDataValues(batch[next++].sample, values);
    return m_database.InsertRows("RealData", hmidb::RealDataColumns(), values);
}

void CQuillmarkApp::WritePendingRowsHeld(Reopen reopen)
{
    for (;;) {
        if (!m_database.IsConnected() && (GetPendingRowCount() == 0 || !ReopenDatabase(reopen)))
            return;
        std::vector<CPendingRow> batch;
        {
            std::lock_guard g(m_varLock);
            const size_t n = std::min(kWriteBatch, m_pending.size());
            batch.assign(m_pending.begin(), m_pending.begin() + long(n));
            m_nWritingUpTo = batch.empty() ? 0 : batch.back().nSeq;
        }
        if (batch.empty()) {
            AnnounceDatabaseBack();
            return;
        }
        CString reason;
        const size_t taken = WriteBatch(batch, reason);
        {
            std::lock_guard g(m_varLock);
            // Sequence numbers say which of the front rows are the ones written
            if (taken > 0)
                while (!m_pending.empty() && m_pending.front().nSeq <= batch[taken - 1].nSeq)
                    m_pending.pop_front();
            m_nWritingUpTo = 0;
        }
        m_nWrittenSinceAway += taken;
        if (taken < batch.size()) {
            DatabaseFailed(reason);
            return;
        }
    }
}

void CQuillmarkApp::DatabaseFailed(const CString& reason)
{
    m_database.Close();
    const auto now = std::chrono::steady_clock::now();
    if (!m_bDatabaseAway) {
        m_bDatabaseAway = true;
        m_nWrittenSinceAway = 0;
        m_nDroppedAtAway = m_nDroppedRows;
        m_reopenDelay = m_reopenFirst;
        qWarning("the project database is away (%s); %zu rows wait for it and are written when it is back",
                 reason.IsEmpty() ? "no reason given" : reason.GetString(), GetPendingRowCount());
    } else {
        // Open again, but it would not take the rows: wait longer before the next try
        m_reopenDelay = std::min(m_reopenDelay * 2, m_reopenMost);
    }
    m_nextReopen = now + m_reopenDelay;
}

BOOL CQuillmarkApp::ReopenDatabase(Reopen reopen)
{
    if (reopen == Reopen::Never)
        return FALSE;
    if (!m_bDatabaseAway) {
        // Closed by someone else: the same as lost
        DatabaseFailed("the connection was closed");
        if (reopen != Reopen::Now)
            return FALSE;
    }
    const auto now = std::chrono::steady_clock::now();
    if (reopen == Reopen::WhenDue && now < m_nextReopen)
        return FALSE;
    // The project's own file is opened again only where it is: opening a missing file would
    // make an empty one in its place and write the rows into that
    const bool fileThere = m_strDatabaseFile.empty() || IsRegularFile(m_strDatabaseFile);
    if (fileThere && m_database.Reopen(kReopenLoginSeconds))
        return TRUE;
    m_reopenDelay = std::min(m_reopenDelay * 2, m_reopenMost);
    m_nextReopen = now + m_reopenDelay;
    return FALSE;
}

void CQuillmarkApp::AnnounceDatabaseBack()
{
    if (!m_bDatabaseAway || !m_database.IsConnected())
        return;
    m_bDatabaseAway = false;
    m_reopenDelay = m_reopenFirst;
    const size_t dropped = m_nDroppedRows - m_nDroppedAtAway;
    if (dropped)
        qInfo("the project database is back; %zu waiting rows written, %zu older ones dropped while it was away",
              m_nWrittenSinceAway, dropped);
    else
        qInfo("the project database is back; %zu waiting rows written", m_nWrittenSinceAway);
}

BOOL CQuillmarkApp::IsDatabaseAway() const
{
    std::lock_guard writer(const_cast<std::mutex&>(m_flushMutex));
    return m_bDatabaseAway;
}
