/*
 * Keeps one ODBC connection and runs statements and transactions on it, with shortcuts for SQLite
 * inserts. ExecuteSQL is the main path: it adapts the text, then for SQLite either holds an insert
 * back in a batch, runs it through a kept prepared statement, or executes it as it stands. Rows
 * held back reach the database through FlushPending, which has to run before any later statement
 * and before a commit, so that order is kept. If that fails, m_bPendingFailed blocks the commit
 * until a rollback. Methods that hold the connection lock call others that take it again, so one
 * thread must be able to hold it twice.
 */
#include "platform/odbc/CDatabase.h"

#include "platform/codepage/iconv/ProjectCodePage.h"

#include "platform/odbc/OdbcInstaller.h"
#include "platform/odbc/OdbcInternal.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>
#include <strings.h>
#include <string>

using namespace odbc::detail;

namespace {

// "key=value" entries of a connect text, with {} values kept whole
std::vector<std::pair<CString, CString>> SplitConnect(const CString& text)
{
    std::vector<std::pair<CString, CString>> out;
    std::string list = odbc::AttributeListFromText(text);
    // The list is a run of zero-terminated entries, ended by an empty one.
    for (const char* p = list.c_str(); *p; p += std::strlen(p) + 1) {
        CString e(p);
        int eq = e.Find('=');
        CString k = eq < 0 ? e : e.Left(eq);
        CString v = eq < 0 ? CString() : e.Mid(eq + 1);
        k.Trim();
        // Removes the outer braces and halves doubled closing ones: "{a}}b}" becomes "a}b".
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
        // SplitConnect took the braces off, so the value is quoted again; a semicolon inside it
        // would otherwise split it.
        r += k + "=" + odbc::QuoteConnectValue(v) + ";";
    }
    return r;
}

// The server's name of a code page, by the names and numbers the project setting takes
const char* PostgresEncoding(const CString& page)
{
    // Spellings are folded before the lookup: "Windows-1252" becomes "windows1252", then "1252",
    // and gives WIN1252. "Shift_JIS" becomes "shiftjis" and gives SJIS.
    CString p = page;
    p.MakeLower();
    p.Replace("-", "");
    p.Replace("_", "");
    if (p.Left(2) == "cp")
        p = p.Mid(2);
    if (p.Left(7) == "windows")
        p = p.Mid(7);
    static const std::pair<const char*, const char*> table[] = {
        {"1250", "WIN1250"}, {"1251", "WIN1251"}, {"1252", "WIN1252"}, {"1253", "WIN1253"}, {"1254", "WIN1254"},
        {"1255", "WIN1255"}, {"1256", "WIN1256"}, {"1257", "WIN1257"}, {"1258", "WIN1258"}, {"874", "WIN874"},
        {"utf8", "UTF8"},    {"65001", "UTF8"},   {"gbk", "GBK"},      {"936", "GBK"},      {"shiftjis", "SJIS"},
        {"932", "SJIS"},     {"949", "UHC"},      {"950", "BIG5"},     {"big5", "BIG5"},    {"iso88591", "LATIN1"},
    };
    for (auto& [k, v] : table)
        if (p == k)
            return v;
    // For an unknown page the caller leaves the connection's encoding as it is.
    return nullptr;
}

// A text the driver reports about the connection; empty when it has none
CString InfoText(SQLHDBC hdbc, SQLUSMALLINT what)
{
    if (!hdbc)
        return CString();
    SQLCHAR buf[512] = {};
    SQLSMALLINT len = 0;
    if (SQL_SUCCEEDED(SQLGetInfo(hdbc, what, buf, sizeof buf, &len)))
        return CString(reinterpret_cast<char*>(buf));
    return CString();
}

} // namespace

CDatabase::CDatabase() = default;

CDatabase::~CDatabase()
{
    // An exception leaving a destructor would end the process, so whatever Close throws is
    // dropped.
    try {
        Close();
    } catch (...) {
    }
}

BOOL CDatabase::Open(const char* lpszDSN, BOOL bExclusive, BOOL bReadOnly, const char* lpszConnect, BOOL bUseCursorLib)
{
    CString connect(lpszConnect ? lpszConnect : "");
    // The prefix must go before the DSN is put in front, since OpenEx looks for it only at the
    // very start of the text.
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
    auto connection = LockConnection();
    // The old connection is gone even if the new one then fails.
    Close();
    CString connect(lpszConnectString ? lpszConnectString : "");
    if (connect.Left(5).CompareNoCase("ODBC;") == 0)
        connect = connect.Mid(5);
    SQLHENV env = Environment();
    if (env == SQL_NULL_HENV)
        throw CDBException(AFX_SQL_ERROR_CONNECT_FAIL, "The ODBC driver manager could not be started.");
    if (connect.IsEmpty())
        throw CDBException(AFX_SQL_ERROR_CONNECT_FAIL, "No data source was named, and no dialog can be shown.");

    // The driver manager remembers the driver of a data source it has opened once and will
    // open it again after the source was removed (on no database at all); so a source is
    // looked up first
    CString dsnName;
    bool driverNamed = false;
    for (auto& [k, v] : SplitConnect(connect)) {
        if (k.CompareNoCase("DSN") == 0)
            dsnName = v;
        if (k.CompareNoCase("DRIVER") == 0 || k.CompareNoCase("FILEDSN") == 0)
            driverNamed = true;
    }
    if (!driverNamed && !dsnName.IsEmpty() && !odbc::DataSourceExists(dsnName))
        throw CDBException(SQL_ERROR, "[Driver Manager]Data source name not found and no default driver specified",
                           "State:IM002,Native:0,Origin:[Driver Manager]\n");

    SQLHDBC hdbc = SQL_NULL_HDBC;
    SQLRETURN rc = SQLAllocHandle(SQL_HANDLE_DBC, env, &hdbc);
    if (!SQL_SUCCEEDED(rc))
        Throw(rc, SQL_HANDLE_ENV, env);
    // The login time-out and the access mode are set before the connect; the time-out would have
    // no effect afterwards.
    SQLSetConnectAttr(hdbc, SQL_ATTR_LOGIN_TIMEOUT, reinterpret_cast<SQLPOINTER>(SQLULEN(m_dwLoginTimeout)), 0);
    m_bReadOnly = (dwOptions & openReadOnly) != 0;
    if (m_bReadOnly)
        SQLSetConnectAttr(hdbc, SQL_ATTR_ACCESS_MODE, reinterpret_cast<SQLPOINTER>(SQL_MODE_READ_ONLY), 0);

    SQLCHAR out[1024] = {};
    SQLSMALLINT outLen = 0;
    // With SQL_DRIVER_NOPROMPT an incomplete connect text fails instead of opening a dialog. The
    // driver writes the completed text to out.
    rc = SQLDriverConnect(hdbc, nullptr, reinterpret_cast<SQLCHAR*>(const_cast<char*>(connect.GetString())), SQL_NTS, out,
                          sizeof out, &outLen, SQL_DRIVER_NOPROMPT);
    if (!SQL_SUCCEEDED(rc)) {
        CString err, state;
        // The diagnostics belong to the handle, so they are read before it is freed.
        ReadDiagnostics(SQL_HANDLE_DBC, hdbc, err, state);
        SQLFreeHandle(SQL_HANDLE_DBC, hdbc);
        if (err.IsEmpty())
            err = "The connection could not be made.";
        throw CDBException(rc, err, state);
    }
    // From here on Close releases the handle; until now this function had to do so itself.
    m_hdbc = hdbc;
    m_strConnect = WithoutSecrets(CString(reinterpret_cast<char*>(out)));

    try {
        AfterConnect(dsnName);
    } catch (...) {
        // A connection whose set-up failed is not left open: Close resets m_hdbc, and the first
        // error goes on to the caller.
        Close();
        throw;
    }
    return TRUE;
}

// Runs once m_hdbc is set, because the set-up statements go through ExecuteSQL. The dialect is
// found first, as ExecuteSQL chooses its path by it.
void CDatabase::AfterConnect(const CString& dsn)
{
    m_strDbms = InfoText(m_hdbc, SQL_DBMS_NAME);
    m_dialect = odbc::DialectFromDbmsName(m_strDbms);
    SQLUSMALLINT txn = 0;
    m_bTransactions = SQL_SUCCEEDED(SQLGetInfo(m_hdbc, SQL_TXN_CAPABLE, &txn, sizeof txn, nullptr)) && txn != SQL_TC_NONE;

    if (m_dialect == odbc::Dialect::PostgreSQL) {
        // Texts cross as the bytes of the project code page; the server is told which that is
        if (const char* enc = PostgresEncoding(GetProjectCodePage())) {
            CString set;
            set.Format("SET client_encoding TO '%s'", enc);
            ExecuteSQL(set);
        }
    }
    if (m_dialect == odbc::Dialect::SQLite) {
        // A locked file must come back as an error in bounded time, never as a hang
        CString pragma;
        pragma.Format("PRAGMA busy_timeout=%d", odbc::SqliteBusyTimeout());
        ExecuteSQL(pragma);
        auto attrs = odbc::DataSourceAttributes(dsn);
        // Answers whether the data source sets the key to exactly "1"; the key's case does not
        // matter, and the first match decides.
        auto on = [&](const char* key) {
            for (auto& [k, v] : attrs)
                if (CString(k.c_str()).CompareNoCase(key) == 0)
                    return v == "1";
            return false;
        };
        if (m_bReadOnly || on("ReadOnly")) {
            // The data source can make the connection read-only even when the caller did not ask
            // for it, so the member is brought into line.
            m_bReadOnly = TRUE;
            ExecuteSQL("PRAGMA query_only=1");
        }
        if (on("Exclusive"))
            ExecuteSQL("PRAGMA locking_mode=EXCLUSIVE");
    }
}

namespace {
SQLRETURN BindLiteral(SQLHSTMT h, SQLUSMALLINT n, odbc::SqlLiteral& l, SQLLEN& ind);

// A failed run of a statement with bound values: the handle is left clean for the next one
void ThrowIfFailed(SQLRETURN rc, SQLHSTMT h)
{
    // SQL_NO_DATA is no failure: a statement that touched no row may answer with it.
    if (SQL_SUCCEEDED(rc) || rc == SQL_NO_DATA)
        return;
    // The diagnostics are fetched first, since the next call on the handle clears them.
    CDBException e = Diagnosed(rc, SQL_HANDLE_STMT, h);
    SQLFreeStmt(h, SQL_CLOSE);
    SQLFreeStmt(h, SQL_RESET_PARAMS);
    throw e;
}
} // namespace

// Must run before the connection is dropped, as the statements belong to it.
void CDatabase::FreePrepared()
{
    for (auto& p : m_prepared)
        SQLFreeHandle(SQL_HANDLE_STMT, p.hstmt);
    m_prepared.clear();
}

// Runs an insert through a prepared statement shared by inserts that differ only in their
// literals. FALSE means that nothing was run and the caller should execute the text itself; a
// failed execution throws instead, so that the row is not tried twice.
bool CDatabase::ExecutePreparedInsert(const CString& sql)
{
    if (!odbc::ParameterizeInsert(sql, m_templ, m_literals) || m_literals.empty())
        return false;
    SQLHSTMT h = SQL_NULL_HSTMT;
    // The list is short, so a plain search will do, and a template used again and again is found
    // at the first step.
    for (size_t i = 0; i < m_prepared.size(); ++i)
        if (m_prepared[i].templ == m_templ) {
            h = m_prepared[i].hstmt;
            if (i > 0)
                std::swap(m_prepared[i], m_prepared[0]); // the next lookup finds it first
            break;
        }
    if (h == SQL_NULL_HSTMT) {
        if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, m_hdbc, &h)))
            return false;
        if (!SQL_SUCCEEDED(SQLPrepare(h, reinterpret_cast<SQLCHAR*>(m_templ.data()), SQLINTEGER(m_templ.size())))) {
            SQLFreeHandle(SQL_HANDLE_STMT, h);
            return false;
        }
        SQLSMALLINT n = 0;
        // The driver must count as many markers as there are literals; otherwise the values would
        // land in the wrong places or be missing.
        if (!SQL_SUCCEEDED(SQLNumParams(h, &n)) || size_t(n) != m_literals.size()) {
            SQLFreeHandle(SQL_HANDLE_STMT, h);
            return false;
        }
        constexpr size_t kKept = 8;
        // With eight statements kept, the last in the list is freed to make room for a ninth.
        if (m_prepared.size() >= kKept) {
            SQLFreeHandle(SQL_HANDLE_STMT, m_prepared.back().hstmt);
            m_prepared.pop_back();
        }
        m_prepared.insert(m_prepared.begin(), Prepared{m_templ, h});
    }
    // Binding stores addresses only, and the driver reads them in SQLExecute. The vector therefore
    // has its full size before the first bind and is not resized afterwards. A later run binds its
    // own literals and indicators anew.
    std::vector<SQLLEN> ind(m_literals.size());
    for (size_t i = 0; i < m_literals.size(); ++i)
        if (!SQL_SUCCEEDED(BindLiteral(h, SQLUSMALLINT(i + 1), m_literals[i], ind[i]))) {
            // The statement may be left with only some values bound, so the kept ones are all
            // dropped and the caller falls back to the plain text.
            FreePrepared();
            return false;
        }
    ThrowIfFailed(SQLExecute(h), h);
    // SQL_CLOSE ends the run but keeps the statement prepared for the next row.
    SQLFreeStmt(h, SQL_CLOSE);
    return true;
}

namespace {

// Binds the literal's own storage, so l and ind must stay in place until the statement has run.
// Null and NaN leave the switch and are bound as NULL at the end.
SQLRETURN BindLiteral(SQLHSTMT h, SQLUSMALLINT n, odbc::SqlLiteral& l, SQLLEN& ind)
{
    switch (l.kind) {
    case odbc::SqlLiteral::Integer:
        ind = 0;
        return SQLBindParameter(h, n, SQL_PARAM_INPUT, SQL_C_SBIGINT, SQL_BIGINT, 0, 0, &l.i, 0, &ind);
    case odbc::SqlLiteral::Real:
        if (std::isnan(l.d))
            break;
        ind = 0;
        return SQLBindParameter(h, n, SQL_PARAM_INPUT, SQL_C_DOUBLE, SQL_DOUBLE, 0, 0, &l.d, 0, &ind);
    case odbc::SqlLiteral::Null:
        break;
    default:
        ind = SQLLEN(l.text.size());
        // An empty text is given a column size of 1, as a driver may refuse a size of 0; ind still
        // says that its length is 0.
        return SQLBindParameter(h, n, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR, l.text.empty() ? 1 : l.text.size(), 0,
                                l.text.data(), ind, &ind);
    }
    ind = SQL_NULL_DATA;
    return SQLBindParameter(h, n, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR, 1, 0, nullptr, 0, &ind);
}

// A value as an SQL literal, in the form the dialect adapter takes
void AppendLiteral(std::string& sql, const odbc::SqlLiteral& l)
{
    char num[64];
    switch (l.kind) {
    case odbc::SqlLiteral::Integer:
        sql.append(num, std::to_chars(num, num + sizeof num, l.i).ptr);
        return;
    case odbc::SqlLiteral::Real:
        if (std::isnan(l.d))
            break;
        // Gives the shortest digits that read back as the same number, with a point as the decimal
        // sign whatever the locale.
        sql.append(num, std::to_chars(num, num + sizeof num, l.d).ptr); // inf as "inf": the adapter maps it
        return;
    case odbc::SqlLiteral::Null:
        break;
    default:
        sql += '\'';
        for (char c : l.text) {
            // A quote inside the text is doubled: O'Brien becomes 'O''Brien'.
            if (c == '\'')
                sql += '\'';
            sql += c;
        }
        sql += '\'';
        return;
    }
    sql += "NULL";
}

} // namespace

// Gathers inserts with the same head into one statement with many rows. TRUE means the row was
// taken and will run later; FALSE means the caller must run it now.
bool CDatabase::HoldBackInsert(const CString& sql)
{
    // Rows are held back only inside a transaction, where a late failure can still be undone by a
    // rollback. After one failed batch no more are collected.
    if (!m_bInTrans || m_bPendingFailed)
        return false;
    std::string_view head, tuple;
    bool hasNull = false;
    // A NULL written out may break a NOT NULL rule: such a row runs on its own and fails at once
    if (!odbc::SplitInsertTuple(sql.str(), head, tuple, hasNull) || hasNull)
        return false;
    const bool same = m_batchRows && head == m_batchHead;
    if (!same) {
        // Rows for another head go out first, so that inserts run in the order they were given.
        FlushPending();
        // The first statement of a head runs on its own: one the driver cannot compile (no
        // such table, a misspelt column) fails at once, not with the rows held back after it
        if (head != m_checkedHead) {
            // Of three inserts with one head, the first stops here and is run by ExecuteSQL, which
            // then records the head as checked. The second starts the batch, and the third is
            // added after a comma: "head (2),(3)".
            m_pendingCheck = head;
            return false;
        }
        m_batchHead = head;
        m_batchSql.reserve(64 * 1024);
        m_batchSql.assign(head);
        m_batchSql += ' ';
    } else {
        m_batchSql += ',';
    }
    m_batchSql.append(tuple);
    ++m_batchRows;
    // The size is tested after the row is added, so a single row above 256 KB is sent at once. An
    // error thrown here can belong to an earlier row than the one just passed in.
    if (m_batchRows >= 200 || m_batchSql.size() > 256 * 1024)
        FlushPending();
    return true;
}

// Forgets the rows without running them. m_bPendingFailed is left alone, because FlushPending
// calls this before it knows the outcome; Close and Rollback clear the flag themselves.
void CDatabase::DiscardPending()
{
    m_batchRows = 0;
    m_batchSql.clear();
    m_batchHead.clear();
}

void CDatabase::FlushPending()
{
    auto connection = LockConnection();
    if (!m_batchRows)
        return;
    std::string sql = std::move(m_batchSql);
    // The batch is emptied before it runs, so that a failed one is not sent again by the next
    // flush.
    DiscardPending();
    SQLHSTMT h = SQL_NULL_HSTMT;
    try {
        h = ExecHandle();
    } catch (const CDBException&) {
        m_bPendingFailed = TRUE;
        throw;
    }
    SQLRETURN rc = SQLExecDirect(h, reinterpret_cast<SQLCHAR*>(sql.data()), SQLINTEGER(sql.size()));
    if (!SQL_SUCCEEDED(rc) && rc != SQL_NO_DATA) {
        // CommitTrans refuses while this is set, since the caller was already told that these rows
        // were accepted.
        m_bPendingFailed = TRUE;
        CDBException e = Diagnosed(rc, SQL_HANDLE_STMT, h);
        SQLFreeStmt(h, SQL_CLOSE);
        throw e;
    }
    SQLFreeStmt(h, SQL_CLOSE);
}

// Makes the shared statement handle at first use and keeps it until Close. The query time-out is
// given to it at that moment.
void* CDatabase::ExecHandle()
{
    if (!m_hstmtExec) {
        SQLHSTMT h = SQL_NULL_HSTMT;
        SQLRETURN rc = SQLAllocHandle(SQL_HANDLE_STMT, m_hdbc, &h);
        if (!SQL_SUCCEEDED(rc))
            Throw(rc, SQL_HANDLE_DBC, m_hdbc);
        SQLSetStmtAttr(h, SQL_ATTR_QUERY_TIMEOUT, reinterpret_cast<SQLPOINTER>(SQLULEN(m_dwQueryTimeout)), 0);
        m_hstmtExec = h;
    }
    return m_hstmtExec;
}

// Inserts many rows, with the values laid out row after row: column c of row r is at r * width +
// c.
void CDatabase::InsertRows(const char* table, const std::vector<const char*>& columns,
                           const std::vector<odbc::SqlLiteral>& values)
{
    auto connection = LockConnection();
    if (!m_hdbc)
        throw CDBException(AFX_SQL_ERROR_ILLEGAL_MODE, "The database is not open.");
    const size_t width = columns.size();
    // The test for zero comes first because the remainder would divide by it. With 3 columns, 7
    // values leave a remainder of 1 and are refused before anything runs.
    if (width == 0 || values.size() % width != 0)
        throw CDBException(AFX_SQL_ERROR_API_CONFORMANCE, "The values do not fill whole rows.");
    std::string head = "INSERT INTO ";
    head += odbc::QuoteIdentifier(table);
    head += " (";
    for (size_t c = 0; c < width; ++c) {
        if (c)
            head += ", ";
        head += odbc::QuoteIdentifier(columns[c]);
    }
    head += ") VALUES";
    const size_t rows = values.size() / width;
    // For other databases each row becomes a statement of its own with the values written out, and
    // goes through ExecuteSQL to be adapted.
    if (m_dialect != odbc::Dialect::SQLite) {
        for (size_t r = 0; r < rows; ++r) {
            std::string sql = head + '(';
            for (size_t c = 0; c < width; ++c) {
                if (c)
                    sql += ", ";
                AppendLiteral(sql, values[r * width + c]);
            }
            sql += ");";
            ExecuteSQL(sql.c_str());
        }
        return;
    }
    FlushPending(); // rows held back before these go first
    SQLHSTMT h = ExecHandle();
    // SQLite takes at most 999 markers in a statement (its older builds' limit)
    const size_t perStatement = std::max<size_t>(1, 999 / width);
    std::string sql;
    // With 4 columns a statement holds 999 / 4 = 249 rows, so 600 rows go in blocks of 249, 249
    // and 102. With more than 999 columns the division gives 0, which is raised to 1 so that the
    // loop moves on.
    for (size_t first = 0; first < rows; first += perStatement) {
        const size_t n = std::min(perStatement, rows - first);
        sql = head;
        for (size_t r = 0; r < n; ++r) {
            // Two rows of two columns give "VALUES (?,?),(?,?)".
            sql += r ? ",(" : " (";
            for (size_t c = 0; c < width; ++c)
                sql += c ? ",?" : "?";
            sql += ')';
        }
        // Sized for the whole block before the first bind, because growing it later would move the
        // indicators whose addresses the driver holds.
        m_rowIndicators.assign(n * width, 0);
        for (size_t i = 0; i < n * width; ++i) {
            // the driver only reads input parameters
            auto& value = const_cast<odbc::SqlLiteral&>(values[first * width + i]);
            SQLRETURN rc = BindLiteral(h, SQLUSMALLINT(i + 1), value, m_rowIndicators[i]);
            if (!SQL_SUCCEEDED(rc)) {
                CDBException e = Diagnosed(rc, SQL_HANDLE_STMT, h);
                SQLFreeStmt(h, SQL_RESET_PARAMS);
                throw e;
            }
        }
        ThrowIfFailed(SQLExecDirect(h, reinterpret_cast<SQLCHAR*>(sql.data()), SQLINTEGER(sql.size())), h);
        SQLFreeStmt(h, SQL_CLOSE);
        // The handle is shared with ExecuteSQL; without this it would go on pointing at the
        // caller's values after they are gone.
        SQLFreeStmt(h, SQL_RESET_PARAMS);
    }
}

void CDatabase::Close()
{
    auto connection = LockConnection();
    if (!m_hdbc)
        return;
    // Rows held back are dropped, not sent: they belong to a transaction that is rolled back
    // below.
    DiscardPending();
    m_bPendingFailed = FALSE;
    FreePrepared();
    if (m_hstmtExec) {
        SQLFreeHandle(SQL_HANDLE_STMT, m_hstmtExec);
        m_hstmtExec = nullptr;
    }
    if (m_bInTrans) {
        // An open transaction must end first, as ODBC refuses to disconnect while one is active.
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
    auto connection = LockConnection();
    if (!m_hdbc)
        throw CDBException(AFX_SQL_ERROR_ILLEGAL_MODE, "The database is not open.");
    // Makes sure that m_hstmtExec exists before it is used below.
    ExecHandle();
    CString sql = AdaptSQL(lpszSQL);
    if (m_dialect == odbc::Dialect::SQLite) {
        m_pendingCheck.clear();
        if (HoldBackInsert(sql))
            return;
        // This statement may read or change the rows held back, so they must be in the table
        // first. If they fail, the exception keeps this statement from running.
        FlushPending();
        if (ExecutePreparedInsert(sql)) {
            // The head counts as checked only now that its row has gone in. If HoldBackInsert
            // turned the row away before looking at its head, m_pendingCheck is empty and the next
            // row of that head runs on its own again.
            m_checkedHead = m_pendingCheck;
            return;
        }
        // a statement that changes the schema makes the prepared ones stale
        CString head = sql.Left(16);
        head.TrimLeft();
        head.MakeUpper();
        if (head.Find("CREATE") == 0 || head.Find("DROP") == 0 || head.Find("ALTER") == 0) {
            FreePrepared();
            // The table of the checked head may have changed or gone, so its next insert must
            // prove itself again.
            m_checkedHead.clear();
        }
    }
    SQLHSTMT h = m_hstmtExec;
    SQLRETURN rc = SQLExecDirect(h, reinterpret_cast<SQLCHAR*>(const_cast<char*>(sql.GetString())), SQL_NTS);
    if (!SQL_SUCCEEDED(rc) && rc != SQL_NO_DATA) {
        CDBException e = Diagnosed(rc, SQL_HANDLE_STMT, h);
        SQLFreeStmt(h, SQL_CLOSE);
        throw e;
    }
    // A statement that did return rows is drained so the handle can serve the next one
    SQLFreeStmt(h, SQL_CLOSE);
    // Reached only when the statement succeeded, so a head that failed is not recorded.
    if (!m_pendingCheck.empty())
        m_checkedHead = m_pendingCheck;
}

BOOL CDatabase::BeginTrans()
{
    auto connection = LockConnection();
    // Transactions do not nest: a second call answers FALSE and leaves the first one running.
    if (!m_hdbc || !m_bTransactions || m_bInTrans)
        return FALSE;
    // ODBC has no call to begin a transaction; with autocommit off, the next statement starts one.
    if (!SQL_SUCCEEDED(SQLSetConnectAttr(m_hdbc, SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_OFF), 0)))
        return FALSE;
    m_bInTrans = TRUE;
    m_bPendingFailed = FALSE;
    return TRUE;
}

BOOL CDatabase::CommitTrans()
{
    auto connection = LockConnection();
    m_strCommitError.Empty();
    m_strCommitState.Empty();
    if (!m_hdbc || !m_bInTrans)
        return FALSE;
    try {
        // The rows still held back are part of the transaction and must be in before the commit.
        FlushPending();
    } catch (const CDBException& e) {
        m_strCommitError = e.m_strError;
        m_strCommitState = e.m_strStateNativeOrigin;
        return FALSE; // still in the transaction: the caller rolls back
    }
    // A batch failed earlier and its error was thrown then, so the commit texts stay empty here.
    // Committing would keep the transaction without those rows.
    if (m_bPendingFailed)
        return FALSE;
    SQLRETURN rc = SQLEndTran(SQL_HANDLE_DBC, m_hdbc, SQL_COMMIT);
    if (!SQL_SUCCEEDED(rc)) {
        const CDBException e = Diagnosed(rc, SQL_HANDLE_DBC, m_hdbc);
        m_strCommitError = e.m_strError;
        m_strCommitState = e.m_strStateNativeOrigin;
        return FALSE; // still in the transaction: the caller rolls back
    }
    // Done only after a successful commit, since switching autocommit on would itself commit an
    // open transaction.
    SQLSetConnectAttr(m_hdbc, SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_ON), 0);
    m_bInTrans = FALSE;
    return TRUE;
}

BOOL CDatabase::Rollback()
{
    auto connection = LockConnection();
    // Done before the test for a transaction, so held-back rows and the failure mark are cleared
    // even when the answer is FALSE.
    DiscardPending();
    m_bPendingFailed = FALSE;
    if (!m_hdbc || !m_bInTrans)
        return FALSE;
    // The rollback has to come before autocommit is switched on, which would commit the work
    // instead of undoing it.
    SQLRETURN rc = SQLEndTran(SQL_HANDLE_DBC, m_hdbc, SQL_ROLLBACK);
    SQLSetConnectAttr(m_hdbc, SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_ON), 0);
    m_bInTrans = FALSE;
    return SQL_SUCCEEDED(rc);
}

// Asks the driver at each call, and gives an empty text while no connection is open.
CString CDatabase::GetDatabaseName() const { return InfoText(m_hdbc, SQL_DATABASE_NAME); }

CString CDatabase::GetDriverName() const { return InfoText(m_hdbc, SQL_DRIVER_NAME); }
