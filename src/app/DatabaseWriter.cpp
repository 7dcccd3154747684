// The project database and the rows that wait for it.
//
// Every row the player writes (alarm, event, history sample) goes into one queue, in the order
// it was made, as its values (HMIDatabaseSchema.h), and leaves it only once the database has
// committed it or refused it for good. The writer hands runs of rows of one table to the
// database as values (InsertRows: on SQLite multi-row INSERTs with bound values), 500 rows to
// a transaction.
//
// A failure says which of two things happened (FailureClass.h):
// - The database is away (the connection lost, the server down, the file unwritable, moved or
//   deleted): the row and those behind it stay where they are. The writer closes the
//   connection, says once in the log that the database is away and why, and opens it again
//   after a wait that starts at database/reopen_ms and doubles up to database/reopen_max_ms.
//   The project's own file, when it is gone, is made again with its tables, as at start, but
//   only inside the program folder. Once the queue is empty again the writer says that the
//   database is back and how many rows it wrote meanwhile. A database that is away at start
//   is the same outage, told the same way.
// - The database refuses one row for good (a site's trigger, a constraint, a value too long
//   for its column): the batch is written again row by row, so that the rows beside it land,
//   and that one row leaves the queue into the refused-rows file (RefusedRows.h) and the log.
// The queue's bound (database/queue_limit) is the only other way a row leaves: past it the
// oldest rows go, and the log counts them.
//
// The writer is the history-flush timer's worker, which runs at least every database/write_ms
// (the project's history period is the longest it waits), and a row that should be written at
// once (an event, an alarm) triggers it. Only that worker opens the database again: a wait for
// a connection never falls on the user-interface thread.
#include "app/Quillmark.h"

#include "app/RefusedRows.h"
#include "database/ProjectDataSource.h"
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

bool RegularFileThere(const std::string& path)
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

BOOL CQuillmarkApp::ChooseProjectDatabase()
{
    hmidb::RegisterSchemaSpellings();
    // A station may keep its records in a database of its own (any ODBC data source); else
    // they go into the SQLite file named after the project, beside it
    m_strDatabaseConnect = playersettings::Text("database/connection").trimmed().toUtf8().constData();
    m_strDatabaseFile.clear();
    m_strDatabaseSource.Empty();
    if (!m_strDatabaseConnect.IsEmpty())
        return TRUE;
    const CString& name = m_strProjectFile;
    const CString project = name.GetLength() > 4 ? name.Left(name.GetLength() - 4) : CString();
    if (project.IsEmpty())
        return FALSE;
    m_strDatabaseFile = ToNativeBytes(GetAppDirectory() + project + ".mdb");
    // Named after the project and its folder: two folders whose projects share a name have a
    // data source each
    m_strDatabaseSource = projectdsn::Name(project, ToNativeBytes(GetAppDirectory()));
    return TRUE;
}

BOOL CQuillmarkApp::ConnectProjectDatabase()
{
    if (!m_strDatabaseConnect.IsEmpty()) {
        if (!m_database.OpenConnect(m_strDatabaseConnect) || !m_database.EnsureProjectTables())
            return FALSE;
        m_database.EnsureReportIndexes();
    } else {
        BOOL fresh = FALSE;
        if (m_strDatabaseFile.empty() ||
            !m_database.OpenProjectDatabase(m_strDatabaseSource, m_strDatabaseFile.c_str(), fresh))
            return FALSE;
        // Marked as the player's, so that it goes with its folder
        projectdsn::Mark(m_strDatabaseSource, ToNativeBytes(GetAppDirectory()), m_strDatabaseFile);
        // A file made by an earlier run that was stopped before its tables, or by someone else
        if (!fresh && !m_database.EnsureProjectTables())
            return FALSE;
    }
    m_bDatabaseOpened = true;
    return TRUE;
}

BOOL CQuillmarkApp::OpenProjectDatabase()
{
    if (!ChooseProjectDatabase() || !ConnectProjectDatabase())
        return FALSE;
    auto g = m_database.Lock();
    if (!m_pHistoryRecordset)
        m_pHistoryRecordset = std::make_unique<CODBCRecordset>(m_database.GetDatabase());
    if (m_pHistoryRecordset->IsOpen())
        m_pHistoryRecordset->Close();
    return TRUE;
}

void CQuillmarkApp::QueueRow(hmidb::RecordRow&& record)
{
    CPendingRow row;
    row.row = std::move(record);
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

CString CQuillmarkApp::DatabaseReason() const
{
    CString reason = m_database.GetDriverError();
    if (reason.IsEmpty())
        reason = m_database.GetErrorMessage();
    // Drivers put their records on lines of their own; a log line is one line
    reason.Replace("\r", "");
    reason.Replace("\n", " ");
    return reason;
}

BOOL CQuillmarkApp::WriteRange(const std::vector<CPendingRow>& batch, size_t from, size_t to, bool each,
                               size_t& failedAt, bool& committedEach)
{
    failedAt = to;
    committedEach = !(to - from > 1 && m_database.BeginTrans());
    // Without a transaction each statement commits on its own: one row each, so that a failure
    // says exactly which rows are in
    each = each || committedEach;
    for (size_t i = from, next = from; i < to; i = next) {
        const BOOL written = each ? WriteRows(batch, i, i + 1, next) : WriteRows(batch, i, to, next);
        if (!written) {
            // The failed statement has rolled the transaction back
            failedAt = i;
            return FALSE;
        }
    }
    return committedEach || m_database.CommitTrans();
}

size_t CQuillmarkApp::WriteBatch(const std::vector<CPendingRow>& batch, CString& reason)
{
    // No other thread's statement may land in (and be rolled back with) this transaction
    auto lock = m_database.Lock();
    size_t done = 0;
    // Runs of one table as one statement first; once the database refused one of them, row
    // by row, to find the row it refuses
    bool each = false;
    while (done < batch.size()) {
        size_t failedAt = batch.size();
        bool committedEach = false;
        if (WriteRange(batch, done, batch.size(), each, failedAt, committedEach))
            return batch.size();
        reason = DatabaseReason();
        if (committedEach)
            done = failedAt;  // without a transaction the rows before it are in
        if (m_database.GetLastFailure() != odbc::Failure::Refused || failedAt == batch.size())
            return done;  // away, or a refused commit that names no row: the rows wait
        if (!each) {
            each = true;
            continue;
        }
        // The rows before it were rolled back with it; they go again without it
        if (failedAt > done) {
            size_t again = failedAt;
            bool againEach = false;
            if (!WriteRange(batch, done, failedAt, true, again, againEach)) {
                reason = DatabaseReason();
                return againEach ? again : done;
            }
        }
        if (!KeepRefusedRow(batch[failedAt].row, reason))
            return failedAt;
        done = failedAt + 1;
    }
    return done;
}

BOOL CQuillmarkApp::WriteRows(const std::vector<CPendingRow>& batch, size_t from, size_t to, size_t& next)
{
    const size_t kind = batch[from].row.index();
    next = from;
    m_rowValues.clear();
    while (next < to && batch[next].row.index() == kind)
        hmidb::ValuesOf(batch[next++].row, m_rowValues);
    const hmidb::RecordRow& first = batch[from].row;
    return m_database.InsertRows(hmidb::TableOf(first), hmidb::ColumnsOf(first), m_rowValues);
}

BOOL CQuillmarkApp::KeepRefusedRow(const hmidb::RecordRow& row, CString& reason)
{
    const CString why = reason;
    const std::string path = ToNativeBytes(GetAppDirectory() + CRefusedRows::kFileName);
    std::string error;
    if (!CRefusedRows::Append(path, row, why, error)) {
        // Nowhere to keep it: it stays first in the queue, as for a database that is away
        reason = why + " (and the refused row could not be kept in " + CString(path.c_str()) + ": " +
                 CString(error.c_str()) + ")";
        return FALSE;
    }
    ++m_nRefusedRows;
    // Each refused row once, while few; then the count at 32, 64, 128, ...
    if (m_nRefusedRows <= 16)
        qWarning("the project database refused a row of %s for good (%s); kept in %s: %s", hmidb::TableOf(row),
                 why.GetString(), path.c_str(), CRefusedRows::RowText(row).c_str());
    else if ((m_nRefusedRows & (m_nRefusedRows - 1)) == 0)
        qWarning("the project database has refused %zu rows in this run; each is kept in %s", m_nRefusedRows,
                 path.c_str());
    return TRUE;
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
        const size_t refusedBefore = m_nRefusedRows;
        const size_t done = WriteBatch(batch, reason);
        {
            std::lock_guard g(m_varLock);
            // Sequence numbers say which of the front rows are the ones done with
            if (done > 0)
                while (!m_pending.empty() && m_pending.front().nSeq <= batch[done - 1].nSeq)
                    m_pending.pop_front();
            m_nWritingUpTo = 0;
        }
        m_nWrittenSinceAway += done - (m_nRefusedRows - refusedBefore);
        if (done < batch.size()) {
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
    if (ReopenProjectDatabase())
        return TRUE;
    m_reopenDelay = std::min(m_reopenDelay * 2, m_reopenMost);
    m_nextReopen = now + m_reopenDelay;
    return FALSE;
}

BOOL CQuillmarkApp::ReopenProjectDatabase()
{
    // The project's own file is opened or made only where its name still leads into the
    // program folder: a link put in its place that leads out is never followed
    QString error;
    if (!CheckDatabaseFile(error)) {
        if (!m_bDatabaseFileRefused)
            qWarning("the project database is not opened again: %s", qUtf8Printable(error));
        m_bDatabaseFileRefused = true;
        return FALSE;
    }
    m_bDatabaseFileRefused = false;
    if (m_strDatabaseFile.empty() || RegularFileThere(m_strDatabaseFile)) {
        // A connection that has been open comes back as it was, its tables made again where
        // they went; one that never opened (the server was down at start) is made as at start
        if (m_database.Reopen(kReopenLoginSeconds))
            return m_database.EnsureProjectTables();
        return m_database.GetErrorCode() == 3 && ConnectProjectDatabase();
    }
    // The file is gone (moved, deleted): made again with its tables, as at start, and the rows
    // that wait go there
    const bool wasOpen = m_bDatabaseOpened;
    if (!ConnectProjectDatabase())
        return FALSE;
    if (wasOpen)
        qWarning("the project database %s was gone; it was made again with its tables", m_strDatabaseFile.c_str());
    return TRUE;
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
