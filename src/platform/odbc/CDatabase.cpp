#include "platform/odbc/CDatabase.h"

#include "platform/odbc/OdbcInstaller.h"
#include "platform/odbc/OdbcInternal.h"

#include <cstring>
#include <string>

using namespace odbc::detail;

namespace {

// "key=value" entries of a connect text, with {} values kept whole
std::vector<std::pair<CString, CString>> SplitConnect(const CString& text)
{
    std::vector<std::pair<CString, CString>> out;
    std::string list = odbc::AttributeListFromText(text);
    for (const char* p = list.c_str(); *p; p += std::strlen(p) + 1) {
        CString e(p);
        int eq = e.Find('=');
        CString k = eq < 0 ? e : e.Left(eq);
        CString v = eq < 0 ? CString() : e.Mid(eq + 1);
        k.Trim();
        if (v.GetLength() >= 2 && v[0] == '{' && v[v.GetLength() - 1] == '}') {
            v = v.Mid(1, v.GetLength() - 2);
            v.Replace("}}", "}");
        }
        out.emplace_back(k, v);
    }
    return out;
}

CString WithoutSecrets(const CString& text)
{
    CString r;
    for (auto& [k, v] : SplitConnect(text)) {
        if (k.CompareNoCase("PWD") == 0 || k.CompareNoCase("Password") == 0)
            continue;
        r += k + "=" + odbc::QuoteConnectValue(v) + ";";
    }
    return r;
}

} // namespace

CDatabase::CDatabase() = default;

CDatabase::~CDatabase()
{
    try {
        Close();
    } catch (...) {
    }
}

BOOL CDatabase::Open(const char* lpszDSN, BOOL bExclusive, BOOL bReadOnly, const char* lpszConnect, BOOL bUseCursorLib)
{
    CString connect(lpszConnect ? lpszConnect : "");
    if (connect.Left(5).CompareNoCase("ODBC;") == 0)
        connect = connect.Mid(5);
    if (lpszDSN && *lpszDSN)
        connect = CString("DSN=") + odbc::QuoteConnectValue(lpszDSN) + ";" + connect;
    DWORD opt = noOdbcDialog;
    if (bExclusive)
        opt |= openExclusive;
    if (bReadOnly)
        opt |= openReadOnly;
    if (bUseCursorLib)
        opt |= useCursorLib;
    return OpenEx(connect, opt);
}

BOOL CDatabase::OpenEx(const char* lpszConnectString, DWORD dwOptions)
{
    Close();
    CString connect(lpszConnectString ? lpszConnectString : "");
    if (connect.Left(5).CompareNoCase("ODBC;") == 0)
        connect = connect.Mid(5);
    SQLHENV env = Environment();
    if (env == SQL_NULL_HENV)
        throw CDBException(AFX_SQL_ERROR_CONNECT_FAIL, "The ODBC driver manager could not be started.");
    if (connect.IsEmpty())
        throw CDBException(AFX_SQL_ERROR_CONNECT_FAIL, "No data source was named, and no dialog can be shown.");

    SQLHDBC hdbc = SQL_NULL_HDBC;
    SQLRETURN rc = SQLAllocHandle(SQL_HANDLE_DBC, env, &hdbc);
    if (!SQL_SUCCEEDED(rc))
        Throw(rc, SQL_HANDLE_ENV, env);
    SQLSetConnectAttr(hdbc, SQL_ATTR_LOGIN_TIMEOUT, reinterpret_cast<SQLPOINTER>(SQLULEN(m_dwLoginTimeout)), 0);
    m_bReadOnly = (dwOptions & openReadOnly) != 0;
    if (m_bReadOnly)
        SQLSetConnectAttr(hdbc, SQL_ATTR_ACCESS_MODE, reinterpret_cast<SQLPOINTER>(SQL_MODE_READ_ONLY), 0);

    SQLCHAR out[1024] = {};
    SQLSMALLINT outLen = 0;
    rc = SQLDriverConnect(hdbc, nullptr, reinterpret_cast<SQLCHAR*>(const_cast<char*>(connect.GetString())), SQL_NTS, out,
                          sizeof out, &outLen, SQL_DRIVER_NOPROMPT);
    if (!SQL_SUCCEEDED(rc)) {
        CString err, state;
        ReadDiagnostics(SQL_HANDLE_DBC, hdbc, err, state);
        SQLFreeHandle(SQL_HANDLE_DBC, hdbc);
        if (err.IsEmpty())
            err = "The connection could not be made.";
        throw CDBException(rc, err, state);
    }
    m_hdbc = hdbc;
    m_strConnect = WithoutSecrets(CString(reinterpret_cast<char*>(out)));

    CString dsn;
    for (auto& [k, v] : SplitConnect(connect))
        if (k.CompareNoCase("DSN") == 0)
            dsn = v;
    try {
        AfterConnect(dsn);
    } catch (...) {
        Close();
        throw;
    }
    return TRUE;
}

void CDatabase::AfterConnect(const CString& dsn)
{
    SQLCHAR buf[256] = {};
    SQLSMALLINT len = 0;
    if (SQL_SUCCEEDED(SQLGetInfo(m_hdbc, SQL_DBMS_NAME, buf, sizeof buf, &len)))
        m_strDbms = reinterpret_cast<char*>(buf);
    m_dialect = odbc::DialectFromDbmsName(m_strDbms);
    SQLUSMALLINT txn = 0;
    m_bTransactions = SQL_SUCCEEDED(SQLGetInfo(m_hdbc, SQL_TXN_CAPABLE, &txn, sizeof txn, nullptr)) && txn != SQL_TC_NONE;

    if (m_dialect == odbc::Dialect::SQLite) {
        // A locked file must come back as an error in bounded time, never as a hang
        CString pragma;
        pragma.Format("PRAGMA busy_timeout=%d", odbc::SqliteBusyTimeout());
        ExecuteSQL(pragma);
        auto attrs = odbc::DataSourceAttributes(dsn);
        auto on = [&](const char* key) {
            for (auto& [k, v] : attrs)
                if (CString(k.c_str()).CompareNoCase(key) == 0)
                    return v == "1";
            return false;
        };
        if (m_bReadOnly || on("ReadOnly")) {
            m_bReadOnly = TRUE;
            ExecuteSQL("PRAGMA query_only=1");
        }
        if (on("Exclusive"))
            ExecuteSQL("PRAGMA locking_mode=EXCLUSIVE");
    }
}

void CDatabase::Close()
{
    if (!m_hdbc)
        return;
    if (m_hstmtExec) {
        SQLFreeHandle(SQL_HANDLE_STMT, m_hstmtExec);
        m_hstmtExec = nullptr;
    }
    if (m_bInTrans) {
        SQLEndTran(SQL_HANDLE_DBC, m_hdbc, SQL_ROLLBACK);
        m_bInTrans = FALSE;
    }
    SQLDisconnect(m_hdbc);
    SQLFreeHandle(SQL_HANDLE_DBC, m_hdbc);
    m_hdbc = nullptr;
    m_strConnect.Empty();
    m_bTransactions = FALSE;
}

void CDatabase::ExecuteSQL(const char* lpszSQL)
{
    if (!m_hdbc)
        throw CDBException(AFX_SQL_ERROR_ILLEGAL_MODE, "The database is not open.");
    if (!m_hstmtExec) {
        SQLHSTMT h = SQL_NULL_HSTMT;
        SQLRETURN rc = SQLAllocHandle(SQL_HANDLE_STMT, m_hdbc, &h);
        if (!SQL_SUCCEEDED(rc))
            Throw(rc, SQL_HANDLE_DBC, m_hdbc);
        SQLSetStmtAttr(h, SQL_ATTR_QUERY_TIMEOUT, reinterpret_cast<SQLPOINTER>(SQLULEN(m_dwQueryTimeout)), 0);
        m_hstmtExec = h;
    }
    CString sql = AdaptSQL(lpszSQL);
    SQLHSTMT h = m_hstmtExec;
    SQLRETURN rc = SQLExecDirect(h, reinterpret_cast<SQLCHAR*>(const_cast<char*>(sql.GetString())), SQL_NTS);
    if (!SQL_SUCCEEDED(rc) && rc != SQL_NO_DATA) {
        CString err, state;
        ReadDiagnostics(SQL_HANDLE_STMT, h, err, state);
        SQLFreeStmt(h, SQL_CLOSE);
        if (err.IsEmpty())
            err.Format("The driver reported return code %d without a message.", int(rc));
        throw CDBException(rc, err, state);
    }
    // A statement that did return rows is drained so the handle can serve the next one
    SQLFreeStmt(h, SQL_CLOSE);
}

BOOL CDatabase::BeginTrans()
{
    if (!m_hdbc || !m_bTransactions || m_bInTrans)
        return FALSE;
    if (!SQL_SUCCEEDED(SQLSetConnectAttr(m_hdbc, SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_OFF), 0)))
        return FALSE;
    m_bInTrans = TRUE;
    return TRUE;
}

BOOL CDatabase::CommitTrans()
{
    if (!m_hdbc || !m_bInTrans)
        return FALSE;
    SQLRETURN rc = SQLEndTran(SQL_HANDLE_DBC, m_hdbc, SQL_COMMIT);
    if (!SQL_SUCCEEDED(rc))
        return FALSE; // still in the transaction: the caller rolls back
    SQLSetConnectAttr(m_hdbc, SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_ON), 0);
    m_bInTrans = FALSE;
    return TRUE;
}

BOOL CDatabase::Rollback()
{
    if (!m_hdbc || !m_bInTrans)
        return FALSE;
    SQLRETURN rc = SQLEndTran(SQL_HANDLE_DBC, m_hdbc, SQL_ROLLBACK);
    SQLSetConnectAttr(m_hdbc, SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_ON), 0);
    m_bInTrans = FALSE;
    return SQL_SUCCEEDED(rc);
}

CString CDatabase::GetDatabaseName() const
{
    if (!m_hdbc)
        return CString();
    SQLCHAR buf[512] = {};
    SQLSMALLINT len = 0;
    if (SQL_SUCCEEDED(SQLGetInfo(m_hdbc, SQL_DATABASE_NAME, buf, sizeof buf, &len)))
        return CString(reinterpret_cast<char*>(buf));
    return CString();
}

CString CDatabase::GetDriverName() const
{
    if (!m_hdbc)
        return CString();
    SQLCHAR buf[256] = {};
    SQLSMALLINT len = 0;
    if (SQL_SUCCEEDED(SQLGetInfo(m_hdbc, SQL_DRIVER_NAME, buf, sizeof buf, &len)))
        return CString(reinterpret_cast<char*>(buf));
    return CString();
}
