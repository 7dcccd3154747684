#pragma once
// The project database: one ODBC connection with its last query's rows, named recordsets and
// catalogue queries. Operations keep a result code and message instead of throwing (0
// "Success!", 1 invalid argument, 2 failed, 3 not open, 4 rollback failed and closed).
//
// One lock serialises every operation, whichever thread calls (the user-interface thread, the
// history flush, OPC callbacks). Readers of the rows that run on another thread than the
// last ExecuteQuery's caller hold Lock() across the query and the read.
//
// At start-up the application calls OpenProjectDatabase (data source, file, tables), then
// writes its records with the statements of HMIDatabaseSchema.h through ExecuteSQL, and its
// history samples as values through InsertRows; a flush runs between BeginTrans and
// CommitTrans and holds Lock() from one to the other, so that no other thread's record lands
// in (and could be rolled back with) its transaction.
#include "database/HMIHashMap17.h"
#include "platform/base/CString.h"
#include "platform/odbc/CDBVariant.h"
#include "platform/odbc/CDatabase.h"
#include "platform/odbc/FailureClass.h"

#include <memory>
#include <mutex>
#include <vector>

class CQZRecordsetEx;
class CQZTables;
class CQZColumns;
class CRecordset;
using CStringArray = std::vector<CString>;

// One fetched row: column name -> value, in the order of CHashMap17
using CODBCRow = CHashMap17<CDBVariant>;

class CODBCDatabase {
public:
    CODBCDatabase();
    virtual ~CODBCDatabase();
    CODBCDatabase(const CODBCDatabase&) = delete;
    CODBCDatabase& operator=(const CODBCDatabase&) = delete;

    // Data sources (request 0 add, 1 configure, 2 remove)
    BOOL ConfigDataSource(int nRequest, const char* lpszDriver, const char* lpszAttributes);
    BOOL AddAccessDataSource(int nRequest, const char* lpszDSN, const char* lpszFile, BOOL bConnect,
                             const char* lpszDescription, BOOL bReadOnly, BOOL bExclusive);
    BOOL CreateAccessDatabase(const char* lpszFile, BOOL bAddDSN, const char* lpszDSN, BOOL bConnect,
                              const char* lpszDescription, BOOL bReadOnly, BOOL bExclusive);
    BOOL DataSourceExists(const char* lpszDSN);

    // The start-up sequence for the project's own database: the data source named lpszDSN on
    // lpszFile, the file and its three tables created when new, then opened. A data source of
    // that name that points at another file or driver is someone else's: it is left as it is
    // and the file is opened without a data source. bNewFile tells whether the file was made.
    BOOL OpenProjectDatabase(const char* lpszDSN, const char* lpszFile, BOOL& bNewFile);
    // The three tables made where they are missing. Stations that share a server may start at
    // once: a table another one made in the meantime counts as there.
    BOOL EnsureProjectTables();
    // On a server database: indexes on EventTime (every table) and TagName (Alarm, RealData)
    // for the report queries, made where they are missing; one that cannot be made is left out
    void EnsureReportIndexes();

    BOOL Open(const char* lpszDSN, const char* lpszUser = "", const char* lpszPassword = "", BOOL bReadOnly = FALSE,
              BOOL bUseCursorLib = FALSE);
    // Opens with a full connect text (no dialog is shown: an empty text fails)
    BOOL OpenConnect(const char* lpszConnect, BOOL bReadOnly = FALSE);
    BOOL OpenWithDialog();
    // Opens again what the last successful open opened (after Close or a lost connection),
    // waiting at most seconds for the connection; FALSE when it fails or nothing was open
    BOOL Reopen(int nLoginSeconds);
    void Close();
    BOOL IsConnected() const;

    BOOL ExecuteSQL(const char* lpszSQL);
    // Rows of one table as values (CDatabase::InsertRows); a failure is handled as ExecuteSQL's
    BOOL InsertRows(const char* table, const std::vector<const char*>& columns,
                    const std::vector<odbc::SqlLiteral>& values);
    int ExecuteQuery(const char* lpszSQL);

    static void DBVariantToString(const CDBVariant& value, CString& text);

    void SetTimeouts(int nLogin, int nQuery);
    BOOL BeginTrans();
    BOOL CommitTrans();
    BOOL Rollback();

    // Named recordsets and catalogues
    BOOL OpenRecordset(const char* sFriendlyName, const char* sSQL, const char* sTableName);
    BOOL CloseRecordset(const char* sFriendlyName);
    BOOL CloseAllRecordsets();
    BOOL GetRecordset(const char* sFriendlyName, CQZRecordsetEx*& pRecordset);
    BOOL RecordsetExists(const char* sFriendlyName);
    void GetRecordsetNames(CStringArray& names);
    BOOL QueryOpenTables();
    BOOL QueryOpenColumns(const char* sTableName);
    BOOL GetTablesRecordset(CQZTables*& pTables);
    BOOL IsTablesOpen();
    BOOL GetColumnsRecordset(CQZColumns*& pColumns);
    BOOL IsColumnsOpen();

    CDatabase* GetDatabase() { return &m_database; }

    // Rows of the last ExecuteQuery
    int GetRowCount() const { return int(m_rows.size()); }
    const CODBCRow* GetRow(int i) const { return i >= 0 && i < int(m_rows.size()) ? m_rows[size_t(i)].get() : nullptr; }
    // Their column names (the rows' keys) in the query's order; empty when no row came
    const std::vector<CString>& GetColumnNames() const { return m_columns; }

    int GetErrorCode() const { return m_nError; }
    CString GetErrorMessage() const;
    // The driver's own words for the last failed open, statement or commit
    CString GetDriverError() const;
    // What that failure says about the database (FailureClass.h): the connection away, or this
    // statement refused for good. A call refused because the database is not open is Away.
    odbc::Failure GetLastFailure() const;
    // Why the last ExecuteQuery gave no rows when it did not run (the driver's words, or that
    // the database is not open); empty when it ran, whatever it found
    CString GetQueryError() const;

    std::unique_lock<std::recursive_mutex> Lock() const { return std::unique_lock(m_lock); }
    // The connect text of the open that holds or was tried last (empty before any and after
    // Close), for readers with connections of their own (DatabaseReader.h); answered without
    // the database's lock
    CString GetConnectText() const;

private:
    // After a statement failed: rolls the running transaction back (closing the database when
    // that fails too) and says so
    void StatementFailed(const std::exception& e);
    void Failed(const std::exception& e);
    void SetResult(int code, const char* message);
    void Succeed() { SetResult(0, "Success!"); }
    void ClearRows();
    void CloseLocked();
    BOOL OpenLocked(const CString& connect, BOOL bReadOnly, BOOL bUseCursorLib);

    std::vector<std::unique_ptr<CODBCRow>> m_rows;
    std::vector<CString> m_columns;
    CDatabase m_database;
    CHashMap17<CQZRecordsetEx*> m_recordsets;
    CQZTables* m_pTables = nullptr;
    CQZColumns* m_pColumns = nullptr;
    int m_nLoginTimeout = 60;
    int m_nQueryTimeout = 60;
    int m_nError = 0;
    CString m_strError;
    CString m_strDriverError;
    odbc::Failure m_failure = odbc::Failure::None;
    CString m_strQueryError;
    // What the last successful open used, for Reopen
    CString m_strLastConnect;
    BOOL m_bLastReadOnly = FALSE;
    BOOL m_bLastCursorLib = FALSE;
    BOOL m_bOpen = FALSE;
    BOOL m_bTransSupported = FALSE;
    BOOL m_bInTrans = FALSE;
    mutable std::recursive_mutex m_lock;
    CString m_strConnectText;
    mutable std::mutex m_connectTextLock;
};

// Diagnostic trace of the database classes, on the log when the player setting trace/database is on
void DbTrace(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
// Where the database classes' message boxes go; the default writes to standard error.
// Answers the sink that was set before.
using DatabaseMessageSink = void (*)(const CString& text);
DatabaseMessageSink SetDatabaseMessageSink(DatabaseMessageSink sink);
// Sends the messages to another sink for as long as it lives
class CDatabaseMessageRedirect {
public:
    explicit CDatabaseMessageRedirect(DatabaseMessageSink sink) : m_prev(SetDatabaseMessageSink(sink)) {}
    ~CDatabaseMessageRedirect() { SetDatabaseMessageSink(m_prev); }
    CDatabaseMessageRedirect(const CDatabaseMessageRedirect&) = delete;
    CDatabaseMessageRedirect& operator=(const CDatabaseMessageRedirect&) = delete;

private:
    DatabaseMessageSink m_prev;
};
void DbMessageBox(const CString& text);
