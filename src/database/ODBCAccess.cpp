/*
 * Runs one ODBC connection and turns the outcome of its work into a stored result code and
 * message. Calls that use the connection take the recursive lock first, so they can call one
 * another while they hold it, then test m_bOpen and hand the work to m_database. What m_database
 * throws is caught here: a failed statement goes through StatementFailed, which also ends a
 * running transaction. The ways to open meet in OpenLocked and the ways to close in CloseLocked.
 * ExecuteQuery stands apart: it keeps its rows in m_rows and its error in m_strQueryError, and
 * leaves the result code alone.
 */
#include "database/ODBCAccess.h"

#include "database/HMIDatabaseSchema.h"
#include "database/ODBCRecordset.h"
#include "database/RowFetch.h"
#include "platform/odbc/OdbcInstaller.h"
#include "platform/base/RunLimit.h"
#include "platform/sys/PlayerSettings.h"

#include <QDebug>
#include <QString>

#include <algorithm>
#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>

namespace {

// Atomic because one thread may swap the sink while another sends a message. Null means that the
// text goes to qWarning.
std::atomic<void (*)(const CString&)> g_sink{nullptr};

bool FileExists(const char* path)
{
    struct stat st;
    return path && ::stat(path, &st) == 0;
}

// Indexed by nRequest, so the order is part of the interface: 0 adds, 1 configures, 2 removes.
// Callers check the range 0 to 2 before they index.
constexpr WORD kRequests[3] = {odbc::kAddDsn, odbc::kConfigDsn, odbc::kRemoveDsn};

} // namespace

void DbTrace(const char* fmt, ...)
{
    // Read once, at the first call; a change of the setting counts from the next start of the
    // program.
    static const bool on = playersettings::Flag("trace/database");
    if (!on)
        return;
    va_list ap;
    va_start(ap, fmt);
    // Callers end their formats with a newline and qDebug adds its own, so the text is trimmed to
    // avoid blank lines in the log.
    const QString line = QString::vasprintf(fmt, ap).trimmed();
    va_end(ap);
    qDebug().noquote() << line;
}

// Swaps and answers the old sink in one step, which is what lets CDatabaseMessageRedirect put back
// exactly what it replaced.
DatabaseMessageSink SetDatabaseMessageSink(DatabaseMessageSink sink) { return g_sink.exchange(sink); }

// The sink is loaded once into a local, so the pointer that was tested is the one called even when
// another thread swaps it in between.
void DbMessageBox(const CString& text)
{
    // A shut-down under way asks nobody: the statement it stopped is said in the log
    if (auto s = g_sink.load(); s && !ShutdownUnderway())
        s(text);
    else
        qWarning("%s", text.GetString());
}

CODBCDatabase::CODBCDatabase()
{
    hmidb::RegisterSchemaSpellings();
    // m_strError starts empty while m_nError starts at 0; this gives the two matching values
    // before the first operation.
    Succeed();
}

// The guard is a local of this body, so the mutex is unlocked again before the members, m_lock
// among them, are destroyed.
CODBCDatabase::~CODBCDatabase()
{
    auto g = Lock();
    CloseLocked();
    ClearRows();
}

// Code 3 also sets the failure class, so a call refused on a closed database looks to
// GetLastFailure like a lost connection. Other codes leave m_failure alone, and so does Succeed:
// after a success it still holds the previous failure, so look at the result of the call before
// reading it.
void CODBCDatabase::SetResult(int code, const char* message)
{
    if (code == 3)
        m_failure = odbc::Failure::Away;
    m_nError = code;
    m_strError = message;
}

// The returned copy is made while the guard is held, so another thread's SetResult cannot change
// the text during the copy. The two getters below work the same way.
CString CODBCDatabase::GetErrorMessage() const
{
    auto g = Lock();
    return m_strError;
}

CString CODBCDatabase::GetQueryError() const
{
    auto g = Lock();
    return m_strQueryError;
}

CString CODBCDatabase::GetDriverError() const
{
    auto g = Lock();
    return m_strDriverError;
}

odbc::Failure CODBCDatabase::GetLastFailure() const
{
    auto g = Lock();
    return m_failure;
}

// Keeps the driver's text and sorts the failure by the state string that a CDBException carries;
// an exception of another type has none and counts as Other. The result code is not set here, so
// callers follow with SetResult.
void CODBCDatabase::Failed(const std::exception& e)
{
    m_strDriverError = e.what();
    const auto* db = dynamic_cast<const CDBException*>(&e);
    m_failure = db ? odbc::ClassifyFailure(db->m_strStateNativeOrigin) : odbc::Failure::Other;
}

// Tells what this object last did, without asking the server. A connection that dropped still
// counts as open until CloseLocked runs.
BOOL CODBCDatabase::IsConnected() const
{
    auto g = Lock();
    return m_bOpen;
}

BOOL CODBCDatabase::ConfigDataSource(int nRequest, const char* lpszDriver, const char* lpszAttributes)
{
    auto g = Lock();
    // The range test has to come first, because nRequest indexes kRequests below.
    if (nRequest < 0 || nRequest > 2 || !lpszDriver || !*lpszDriver) {
        SetResult(1, "Argument Invalid!");
        return FALSE;
    }
    if (!odbc::ConfigDataSourceText(kRequests[nRequest], lpszDriver, lpszAttributes)) {
        SetResult(1, "SQLConfigDataSource failed!  Check arguments and driver specifications...");
        return FALSE;
    }
    Succeed();
    return TRUE;
}

BOOL CODBCDatabase::AddAccessDataSource(int nRequest, const char* lpszDSN, const char* lpszFile, BOOL bConnect,
                                        const char* lpszDescription, BOOL bReadOnly, BOOL bExclusive)
{
    auto g = Lock();
    if (nRequest < 0 || nRequest > 2 || !lpszDSN || !*lpszDSN || !lpszFile || !*lpszFile) {
        SetResult(1, "Argument Invalid!");
        return FALSE;
    }
    // The file goes in quotes so that a ';' in its path stays part of it
    CString attrs = CString("DSN=") + lpszDSN + ";DBQ=\"" + lpszFile + "\";";
    if (lpszDescription && *lpszDescription)
        attrs += CString("DESCRIPTION=\"") + lpszDescription + "\";";
    // With DSN "Plant", file "/data/p.db", no description and both flags FALSE the finished text
    // is DSN=Plant;DBQ="/data/p.db";READONLY=FALSE;EXCLUSIVE=FALSE;
    attrs += bReadOnly ? "READONLY=TRUE;" : "READONLY=FALSE;";
    attrs += bExclusive ? "EXCLUSIVE=TRUE;" : "EXCLUSIVE=FALSE;";
    if (!odbc::ConfigDataSourceText(kRequests[nRequest], odbc::kAccessDriverName, attrs)) {
        SetResult(1, "SQLConfigDataSource failed!  Check arguments...");
        return FALSE;
    }
    Succeed();
    // After a removal (request 2) there is nothing left to connect to. When Open does run, its
    // result replaces the success just set.
    if (bConnect && nRequest != 2)
        return Open(lpszDSN, "", "", FALSE, FALSE);
    return TRUE;
}

// Makes the file first and registers it second, through AddAccessDataSource. The connect,
// description, read-only and exclusive arguments count only when bAddDSN is set, and a DSN is
// demanded only then.
BOOL CODBCDatabase::CreateAccessDatabase(const char* lpszFile, BOOL bAddDSN, const char* lpszDSN, BOOL bConnect,
                                         const char* lpszDescription, BOOL bReadOnly, BOOL bExclusive)
{
    auto g = Lock();
    if (!lpszFile || !*lpszFile || (bAddDSN && (!lpszDSN || !*lpszDSN))) {
        SetResult(1, "No filename specified, or blank DSN.");
        return FALSE;
    }
    CString attrs = CString("CREATE_DB=\"") + lpszFile + "\";";
    if (!odbc::ConfigDataSourceText(odbc::kAddDsn, odbc::kAccessDriverName, attrs)) {
        SetResult(1, "Creating database with SQLConfigDataSource failed!  Check arguments...");
        return FALSE;
    }
    Succeed();
    if (bAddDSN)
        return AddAccessDataSource(0, lpszDSN, lpszFile, bConnect, lpszDescription, bReadOnly, bExclusive);
    return TRUE;
}

// Names are compared without regard to case, so "PLANT" finds "plant". No lock is taken, as no
// member is touched.
BOOL CODBCDatabase::DataSourceExists(const char* lpszDSN)
{
    // The environment is the driver manager's own for the walk; a list that cannot be read to
    // its end answers FALSE
    bool ok = false;
    auto list = odbc::ListDataSources(&ok);
    for (auto& d : list)
        if (d.name.CompareNoCase(lpszDSN ? lpszDSN : "") == 0)
            return TRUE;
    return FALSE;
}

// Cleans the name, removes a registration that is already the project's, makes the file if it is
// missing, registers the name again and opens the file. The steps in between overwrite the result
// code, and trouble with the data source is only traced: the return value is that of the open
// alone.
BOOL CODBCDatabase::OpenProjectDatabase(const char* lpszDSN, const char* lpszFile, BOOL& bNewFile)
{
    auto g = Lock();
    bNewFile = FALSE;
    CString dsn(lpszDSN ? lpszDSN : ""), file(lpszFile ? lpszFile : "");
    // A data source cannot be named with what the installer refuses in a name (the project's
    // name may hold it): those characters are left out of its name
    static const char kNotInName[] = "[]{}(),;?*=!@\\\r\n";
    // A project called "Line(1)" is registered as "Line1". A name made up only of such characters
    // ends up empty and is refused below.
    if (dsn.FindOneOf(kNotInName) >= 0) {
        CString clean;
        for (int i = 0; i < dsn.GetLength(); ++i)
            if (!std::strchr(kNotInName, dsn[i]))
                clean += dsn[i];
        DbTrace("Data source %s is registered as %s\n", dsn.GetString(), clean.GetString());
        dsn = clean;
    }
    if (dsn.IsEmpty() || file.IsEmpty()) {
        SetResult(1, "No filename specified, or blank DSN.");
        return FALSE;
    }
    // Stays true when no data source has this name yet, so that the registration further down is
    // made.
    bool ours = true;
    if (DataSourceExists(dsn)) {
        auto attrs = odbc::DataSourceAttributes(dsn);
        CString db, driver;
        for (auto& [k, v] : attrs) {
            if (CString(k.c_str()).CompareNoCase("Database") == 0)
                db = v.c_str();
            if (CString(k.c_str()).CompareNoCase("Driver") == 0)
                driver = v.c_str();
        }
        // The path has to match exactly and the driver has to be the SQLite one; otherwise the
        // entry is taken to be someone else's and is not touched.
        ours = db == file && odbc::SameDriver(driver, odbc::SqliteDriverName());
        // The project's own entry is removed here and added again below, once the file is there,
        // so it gets fresh attributes on each start.
        if (ours)
            ConfigDataSource(2, odbc::kAccessDriverName, "DSN=" + dsn);
        else
            DbTrace("Data source %s belongs to another database; opening %s directly\n", dsn.GetString(),
                    file.GetString());
    }
    if (!FileExists(file)) {
        CreateAccessDatabase(file, FALSE, dsn, FALSE, "", FALSE, FALSE);
        // The disk decides, not the result of the creation: bNewFile is TRUE only when the file
        // was missing before and is there now.
        bNewFile = FileExists(file);
    }
    // The data source is for the project's scripts and for other programs; a name the
    // installer will not take costs them that, not the records
    if (ours && !DataSourceExists(dsn) && !AddAccessDataSource(0, dsn, file, FALSE, "", FALSE, FALSE))
        DbTrace("Data source %s could not be registered: %s\n", dsn.GetString(), GetErrorMessage().GetString());
    // The player opens the file itself, whatever a data source of that name says, and by a
    // connection text that no character of the path can cut short
    const BOOL open = OpenConnect(odbc::SqliteFileConnectText(file));
    // Only a file made in this call gets its tables here; one that was there before is opened as
    // it is.
    if (open && bNewFile)
        for (const char* create : hmidb::kCreateStatements)
            ExecuteSQL(create);
    return open;
}

// Call it outside a transaction: a probe for a missing table is a failed statement, and
// StatementFailed would roll the transaction back.
BOOL CODBCDatabase::EnsureProjectTables()
{
    auto g = Lock();
    static const char* const kTables[3] = {"Alarm", "RealData", "Events"};  // as kCreateStatements
    for (size_t i = 0; i < 3; ++i) {
        CString probe;
        // WHERE 1=0 matches no row, so the probe costs little on a full table and fails only if
        // the table cannot be read.
        probe.Format("SELECT * FROM %s WHERE 1=0", kTables[i]);
        // The create statement runs only when the probe has failed. The same index picks the table
        // name and its statement, so both arrays must keep the same order.
        if (ExecuteSQL(probe) || ExecuteSQL(hmidb::kCreateStatements[i]))
            continue;
        // Another station on the same server may have made it in the meantime
        const CString reason = m_strDriverError;
        const odbc::Failure failure = m_failure;
        if (!ExecuteSQL(probe)) {
            m_strDriverError = reason;
            m_failure = failure;
            return FALSE;
        }
    }
    return TRUE;
}

// Like EnsureProjectTables this belongs outside a transaction, since a refused index would roll it
// back.
void CODBCDatabase::EnsureReportIndexes()
{
    auto g = Lock();
    if (!m_bOpen)
        return;
    // The report queries select by time range and by variable
    static const char* const kIndexes[][2] = {{"Alarm", "EventTime"},    {"Alarm", "TagName"},
                                              {"RealData", "EventTime"}, {"RealData", "TagName"},
                                              {"Events", "EventTime"}};
    // On PostgreSQL the first statement reads CREATE INDEX IF NOT EXISTS Alarm_EventTime ON Alarm
    // (EventTime). Other dialects get it without the IF NOT EXISTS, and an index already there
    // shows up as a traced refusal.
    const bool ifNotExists = m_database.GetDialect() == odbc::Dialect::PostgreSQL;
    for (const auto& [table, column] : kIndexes) {
        CString sql;
        sql.Format("CREATE INDEX %s%s_%s ON %s (%s)", ifNotExists ? "IF NOT EXISTS " : "", table, column, table, column);
        // An index that is there already (or that a station beside made a moment ago) refuses
        // the statement: the index is what counts
        if (!ExecuteSQL(sql))
            DbTrace("Index on %s(%s) not made: %s\n", table, column, m_strDriverError.GetString());
    }
    // Clears the code that a refused index left behind, so the caller does not take it for a
    // failure. The driver's text and the failure class stay.
    Succeed();
}

BOOL CODBCDatabase::Open(const char* lpszDSN, const char* lpszUser, const char* lpszPassword, BOOL bReadOnly,
                         BOOL bUseCursorLib)
{
    auto g = Lock();
    // Checked before OpenLocked, so a blank name leaves a connection that is already open
    // untouched.
    if (!lpszDSN || !*lpszDSN) {
        // the driver manager would pick its "Default" source
        SetResult(2, "Connect Failed!  No data source name was given.");
        return FALSE;
    }
    // Each value is quoted, so a ';' or '}' in a name or password cannot add attributes
    CString connect = "DSN=" + odbc::QuoteConnectValue(lpszDSN) + ";UID=" + odbc::QuoteConnectValue(lpszUser) +
                      ";PWD=" + odbc::QuoteConnectValue(lpszPassword);
    return OpenLocked(connect, bReadOnly, bUseCursorLib);
}

BOOL CODBCDatabase::OpenConnect(const char* lpszConnect, BOOL bReadOnly)
{
    auto g = Lock();
    return OpenLocked(CString(lpszConnect ? lpszConnect : ""), bReadOnly, FALSE);
}

// No dialog comes up: OpenLocked sets noOdbcDialog on every open, and the text handed to it is
// empty.
BOOL CODBCDatabase::OpenWithDialog()
{
    auto g = Lock();
    return OpenLocked(CString(), FALSE, FALSE);
}

// Has a mutex of its own so that a reader need not wait for a long statement or flush that holds
// m_lock. That mutex is held just for the copy and nothing else is locked under it, so the two
// cannot deadlock.
CString CODBCDatabase::GetConnectText() const
{
    std::lock_guard g(m_connectTextLock);
    return m_strConnectText;
}

// The caller must hold m_lock.
BOOL CODBCDatabase::OpenLocked(const CString& connect, BOOL bReadOnly, BOOL bUseCursorLib)
{
    // The old connection goes first, along with its recordsets and any running transaction, so
    // after a failed open there is no connection at all.
    if (m_bOpen)
        CloseLocked();
    {
        // Has to follow CloseLocked, which empties this text. It is set before the attempt, so it
        // also names a connection that failed.
        std::lock_guard g(m_connectTextLock);
        m_strConnectText = connect;
    }
    // Set ahead of OpenEx, so that this connection attempt already waits no longer than the login
    // time-out.
    m_database.SetLoginTimeout(DWORD(m_nLoginTimeout));
    m_database.SetQueryTimeout(DWORD(m_nQueryTimeout));
    DWORD options = CDatabase::noOdbcDialog;
    if (bReadOnly)
        options |= CDatabase::openReadOnly;
    if (bUseCursorLib)
        options |= CDatabase::useCursorLib;
    try {
        m_database.OpenEx(connect, options);
    } catch (const std::exception& e) {
        Failed(e);
        SetResult(2, CString("Connect Failed!  ") + e.what());
        return FALSE;
    }
    // Kept only after a success: a failed attempt leaves the last good connection in place for
    // Reopen to try again.
    m_strLastConnect = connect;
    m_bLastReadOnly = bReadOnly;
    m_bLastCursorLib = bUseCursorLib;
    m_bOpen = TRUE;
    Succeed();
    return TRUE;
}

BOOL CODBCDatabase::Reopen(int nLoginSeconds)
{
    auto g = Lock();
    if (m_strLastConnect.IsEmpty()) {
        SetResult(3, "Database Not Opened!");
        return FALSE;
    }
    // The login time-out is lent for this one attempt. With 60 stored and 5 passed, the open waits
    // 5 seconds and 60 is back afterwards, also on failure, since OpenLocked catches the driver's
    // exception and returns.
    const int login = m_nLoginTimeout;
    m_nLoginTimeout = nLoginSeconds;
    // CloseLocked leaves the m_strLast fields alone, which is why this works after Close as well
    // as after a lost connection.
    const BOOL open = OpenLocked(m_strLastConnect, m_bLastReadOnly, m_bLastCursorLib);
    m_nLoginTimeout = login;
    return open;
}

void CODBCDatabase::Close()
{
    auto g = Lock();
    CloseLocked();
}

// The caller must hold m_lock. The transaction ends first, then the recordsets and catalogues go,
// and the connection they were built on comes last.
void CODBCDatabase::CloseLocked()
{
    {
        // Emptied ahead of the m_bOpen test, because a failed open leaves its text here with
        // m_bOpen FALSE and Close has to clear that too.
        std::lock_guard g(m_connectTextLock);
        m_strConnectText.Empty();
    }
    if (!m_bOpen)
        return;
    if (m_bInTrans) {
        m_database.Rollback();
        m_bInTrans = FALSE;
    }
    // This object owns the recordsets, so pointers handed out by GetRecordset are dead from here
    // on.
    m_recordsets.ForEach([](const CString&, CQZRecordsetEx* rs) {
        rs->Close();
        delete rs;
    });
    m_recordsets.RemoveAll();
    delete m_pTables;
    m_pTables = nullptr;
    delete m_pColumns;
    m_pColumns = nullptr;
    // The rows of the last query hold fetched values in m_rows and stay readable after the close.
    m_database.Close();
    m_bOpen = FALSE;
}

BOOL CODBCDatabase::ExecuteSQL(const char* lpszSQL)
{
    auto g = Lock();
    if (!m_bOpen) {
        SetResult(3, "Database Not Opened!");
        return FALSE;
    }
    if (!lpszSQL || !*lpszSQL) {
        SetResult(1, "sSQL not valid!");
        return FALSE;
    }
    try {
        m_database.ExecuteSQL(lpszSQL);
    } catch (const std::exception& e) {
        StatementFailed(e);
        return FALSE;
    }
    Succeed();
    return TRUE;
}

BOOL CODBCDatabase::InsertRows(const char* table, const std::vector<const char*>& columns,
                               const std::vector<odbc::SqlLiteral>& values)
{
    auto g = Lock();
    if (!m_bOpen) {
        SetResult(3, "Database Not Opened!");
        return FALSE;
    }
    try {
        m_database.InsertRows(table, columns, values);
    } catch (const std::exception& e) {
        StatementFailed(e);
        return FALSE;
    }
    Succeed();
    return TRUE;
}

// Outside a transaction the connection just stays open. Inside one, the statements since
// BeginTrans are undone as well and the transaction is over, so the caller must start again from
// BeginTrans: a CommitTrans now would be refused. Code 2 means the connection is still there, code
// 4 that it was closed.
void CODBCDatabase::StatementFailed(const std::exception& e)
{
    DbTrace("SQL failed: %s\n", e.what());
    Failed(e);
    if (!m_bInTrans) {
        SetResult(2, "Error encountered when trying to execute SQL statement!");
    } else if (m_database.Rollback()) {
        m_bInTrans = FALSE;
        SetResult(2, "Rollback succeeded when SQL error encountered!");
    } else {
        // Cleared before CloseLocked, which would otherwise try the same rollback a second time.
        m_bInTrans = FALSE;
        CloseLocked();
        SetResult(4, "Rollback failed!  Database closed...");
    }
}

// Pointers from GetRow end here, so do not keep one across the next ExecuteQuery.
void CODBCDatabase::ClearRows()
{
    while (!m_rows.empty())
        m_rows.pop_back();
    m_columns.clear();
}

// The old rows go first, even if the new query is then refused. An answer of 0 may mean no rows or
// a failure, and GetQueryError tells which. Unlike ExecuteSQL, a failed query does not roll back
// the running transaction.
int CODBCDatabase::ExecuteQuery(const char* lpszSQL)
{
    auto g = Lock();
    ClearRows();
    m_strQueryError.Empty();
    if (!m_bOpen) {
        m_strQueryError = "Database Not Opened!";
        return 0;
    }
    if (!lpszSQL || !*lpszSQL)
        return 0;
    try {
        // Fetched into a local first, so a failure half-way never leaves part of a result in
        // m_rows.
        CFetchedRows fetched;
        FetchRows(m_database, lpszSQL, fetched);
        m_rows = std::move(fetched.rows);
        m_columns = std::move(fetched.columns);
    } catch (const std::exception& e) {
        DbTrace("Query failed: %s\n", e.what());
        m_strQueryError = e.what();
        ClearRows();
        return 0;
    }
    return int(m_rows.size());
}

void CODBCDatabase::DBVariantToString(const CDBVariant& v, CString& text)
{
    switch (v.m_dwType) {
    case DBVT_BOOL: text = v.m_boolVal ? "True" : "False"; break;
    // Written as a number, not as a character: the byte 65 gives "65", not "A".
    case DBVT_UCHAR: text.Format("%d", int(v.m_chVal)); break;
    case DBVT_SHORT: text.Format("%d", int(v.m_iVal)); break;
    case DBVT_LONG: text.Format("%ld", long(v.m_lVal)); break;
    case DBVT_SINGLE: text.Format("%f", double(v.m_fltVal)); break;
    // %f writes six decimals, so 1.5 becomes "1.500000".
    case DBVT_DOUBLE: text.Format("%f", v.m_dblVal); break;
    case DBVT_DATE: {
        const DBTIMESTAMP& t = *v.m_pdate;
        // Fixed widths with leading zeros (month 3 gives "03") make these texts sort in time
        // order.
        text.Format("%04d-%02u-%02u %02u:%02u:%02u", int(t.year), t.month, t.day, t.hour, t.minute, t.second);
        break;
    }
    case DBVT_STRING: text = *v.m_pstring; break;
    // A null value ends here and becomes an empty text, which cannot be told from an empty string.
    default: text.Empty(); break;
    }
}

// The login time-out is only stored and counts from the next open.
void CODBCDatabase::SetTimeouts(int nLogin, int nQuery)
{
    auto g = Lock();
    m_nLoginTimeout = nLogin;
    m_nQueryTimeout = nQuery;
    // the next statement on the open connection has the new query time-out already
    m_database.SetQueryTimeout(DWORD(std::max(nQuery, 0)));
}

BOOL CODBCDatabase::BeginTrans()
{
    auto g = Lock();
    if (!m_bOpen) {
        SetResult(3, "Database Not Opened!");
        return FALSE;
    }
    // Transactions do not nest: a second call is refused and the running one goes on.
    if (m_bInTrans) {
        SetResult(2, "You are already in a transaction!");
        return FALSE;
    }
    if (!m_database.CanTransact()) {
        m_bTransSupported = FALSE;
        SetResult(2, "No Support For Transactions!");
        return FALSE;
    }
    m_bTransSupported = TRUE;
    if (!m_database.BeginTrans()) {
        SetResult(2, "BeginTrans failed!  Make sure you do not have any open Recordsets!");
        return FALSE;
    }
    // Set only once the driver has begun; from here on a failed statement makes StatementFailed
    // roll back.
    m_bInTrans = TRUE;
    Succeed();
    return TRUE;
}

BOOL CODBCDatabase::CommitTrans()
{
    auto g = Lock();
    if (!m_bOpen) {
        SetResult(3, "Database Not Opened!");
        return FALSE;
    }
    if (!m_bInTrans) {
        SetResult(2, "Not in a transaction or database does not support transactions!");
        return FALSE;
    }
    if (m_database.CommitTrans()) {
        m_bInTrans = FALSE;
        Succeed();
        return TRUE;
    }
    // A failed commit is reported by return value and not by an exception, so its text and state
    // are fetched here instead of through Failed.
    if (!m_database.GetCommitError().IsEmpty()) {
        m_strDriverError = m_database.GetCommitError();
        m_failure = odbc::ClassifyFailure(m_database.GetCommitState());
    }
    // Cleared first, so that CloseLocked below does not roll back again.
    m_bInTrans = FALSE;
    if (m_database.Rollback()) {
        SetResult(2, "Rollback succeeded when CommitTrans failed!");
    } else {
        CloseLocked();
        SetResult(4, "Rollback failed!  Database closed...");
    }
    // The records are not stored in either case. After code 2 the connection can take a new
    // transaction; after code 4 it has to be opened again first.
    return FALSE;
}

BOOL CODBCDatabase::Rollback()
{
    auto g = Lock();
    if (!m_bOpen) {
        SetResult(3, "Database Not Opened!");
        return FALSE;
    }
    if (!m_bInTrans) {
        SetResult(2, "Not in a transaction or database does not support transactions!");
        return FALSE;
    }
    // Whatever the driver answers, the transaction is over for this object, and CloseLocked must
    // not roll back again.
    m_bInTrans = FALSE;
    if (!m_database.Rollback()) {
        CloseLocked();
        SetResult(4, "Rollback failed!  Database closed...");
        return FALSE;
    }
    Succeed();
    return TRUE;
}
