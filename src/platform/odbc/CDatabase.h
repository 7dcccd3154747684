#pragma once
// One ODBC connection, as the framework's CDatabase offers it: open by connect text, run a
// statement, transactions. Statements pass through the connection's dialect adapter
// (SqlDialect.h). Errors are thrown as CDBException. Not safe for use by two threads at
// once; the owners lock (CODBCDatabase has its own lock).
#include "platform/base/CString.h"
#include "platform/odbc/CDBException.h"
#include "platform/odbc/SqlDialect.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

class CDatabase {
public:
    enum DbOpenOptions : DWORD {
        openExclusive = 0x0001,
        openReadOnly = 0x0002,
        useCursorLib = 0x0004,
        noOdbcDialog = 0x0008,
        forceOdbcDialog = 0x0010,
    };

    CDatabase();
    virtual ~CDatabase();
    CDatabase(const CDatabase&) = delete;
    CDatabase& operator=(const CDatabase&) = delete;

    // Connect text "DSN=...;UID=...;PWD=..." (a leading "ODBC;" is dropped). TRUE when open;
    // a driver failure throws. No dialog is ever shown: an empty text fails.
    virtual BOOL OpenEx(const char* lpszConnectString, DWORD dwOptions = 0);
    virtual BOOL Open(const char* lpszDSN, BOOL bExclusive = FALSE, BOOL bReadOnly = FALSE,
                      const char* lpszConnect = "ODBC;", BOOL bUseCursorLib = TRUE);
    virtual void Close();
    BOOL IsOpen() const { return m_hdbc != nullptr; }

    // Runs one statement that returns no rows; throws on failure
    void ExecuteSQL(const char* lpszSQL);
    // Rows of one table handed over as values: `values` holds one value per column, row after
    // row (a Real NaN is written as NULL). On SQLite they go as multi-row INSERTs with a '?' for
    // each value, bound once: the SQLite driver compiles every statement it runs, prepared or
    // not, so few large statements are what makes a history flush fast. Other databases get
    // one INSERT of literals per row, through ExecuteSQL. Throws on failure.
    void InsertRows(const char* table, const std::vector<const char*>& columns,
                    const std::vector<odbc::SqlLiteral>& values);

    BOOL CanTransact() const { return m_bTransactions; }
    BOOL CanUpdate() const { return !m_bReadOnly; }
    BOOL BeginTrans();
    BOOL CommitTrans();
    // Why the last CommitTrans failed, in the driver's words ("" when it did not say), and its
    // diagnostic records as CDBException::m_strStateNativeOrigin holds them
    const CString& GetCommitError() const { return m_strCommitError; }
    const CString& GetCommitState() const { return m_strCommitState; }
    BOOL Rollback();
    BOOL InTransaction() const { return m_bInTrans; }

    void SetLoginTimeout(DWORD dwSeconds) { m_dwLoginTimeout = dwSeconds; }
    void SetQueryTimeout(DWORD dwSeconds) { m_dwQueryTimeout = dwSeconds; }
    DWORD GetQueryTimeout() const { return m_dwQueryTimeout; }

    // The connect text the driver completed, with any password removed
    CString GetConnect() const { return m_strConnect; }
    CString GetDatabaseName() const;
    CString GetDriverName() const;
    CString GetDbmsName() const { return m_strDbms; }
    odbc::Dialect GetDialect() const { return m_dialect; }
    CString AdaptSQL(const char* sql) const { return odbc::AdaptSql(m_dialect, sql); }

    // The connection handle (SQLHDBC) for the layers that talk to the API directly. Rows held
    // back in a transaction (see ExecuteSQL) are written first, so whoever uses the handle
    // sees them; a failure to write them throws.
    void* GetHandle()
    {
        if (m_batchRows)
            FlushPending();
        return m_hdbc;
    }
    // The connection serves one call at a time: the recordsets on it and the statements run
    // through it take this lock (a recordset of the user-interface thread and a history flush
    // of a worker share the project's connection)
    std::unique_lock<std::recursive_mutex> LockConnection() const { return std::unique_lock(m_connLock); }

    // Writes the INSERTs held back in the running transaction; throws on failure, after which
    // the transaction can only be rolled back (CommitTrans answers FALSE).
    void FlushPending();

protected:
    void* m_hdbc = nullptr;
    mutable std::recursive_mutex m_connLock;

private:
    void AfterConnect(const CString& dsn);
    // The statement handle ExecuteSQL, FlushPending and InsertRows share, made at first use
    void* ExecHandle();
    // An INSERT of literals that comes again with other values (outside a transaction, where
    // nothing is held back) is prepared once per shape and run with its values bound. That
    // spares the text being parsed, not SQLite's compiling: the SQLite driver compiles the
    // statement again on every execute. False when the statement is not such an INSERT, or
    // the driver would not prepare it (the caller then runs it directly).
    bool ExecutePreparedInsert(const CString& sql);
    void FreePrepared();
    struct Prepared {
        std::string templ;
        void* hstmt;
    };
    std::vector<Prepared> m_prepared;
    // Inside a transaction on SQLite, INSERTs of one shape are held back and written together
    // as one multi-row INSERT: the SQLite driver compiles every statement it runs afresh, and
    // a history flush of many rows would spend most of its time there. The rows reach the
    // database in their order, before any other statement, read or commit.
    bool HoldBackInsert(const CString& sql);
    void DiscardPending();
    std::string m_checkedHead; // the head of an INSERT that ran on its own
    std::string m_pendingCheck;
    std::string m_batchHead;
    std::string m_batchSql;
    int m_batchRows = 0;
    BOOL m_bPendingFailed = FALSE;
    CString m_strCommitError;
    CString m_strCommitState;
    std::string m_templ;
    std::vector<odbc::SqlLiteral> m_literals;
    void* m_hstmtExec = nullptr; // see ExecHandle
    std::vector<long> m_rowIndicators; // InsertRows' length and NULL indicators (SQLLEN)
    DWORD m_dwLoginTimeout = 15;
    DWORD m_dwQueryTimeout = 15;
    BOOL m_bTransactions = FALSE;
    BOOL m_bInTrans = FALSE;
    BOOL m_bReadOnly = FALSE;
    odbc::Dialect m_dialect = odbc::Dialect::Other;
    CString m_strConnect;
    CString m_strDbms;
};
