/*
 * Builds, runs and buffers queries, then turns field edits into parameterised statements. Open
 * composes the text and wraps its execution in a callable; OpenWith runs that callable on a new
 * handle, lets Fetch copy columns and rows into memory and keeps it in m_run for Requery.
 * FindTableAndKey then works out what can be written back, which CanAppend and CanUpdate consult.
 * AddNew or Edit must come before SetFieldValue and Update; RunUpdate and Delete execute their SQL
 * and finish with Requery, which replaces the rows. The connection lock is recursive because these
 * steps nest.
 */
#include "platform/odbc/CRecordset.h"

#include "platform/odbc/CDatabase.h"
#include "platform/odbc/OdbcInternal.h"
#include "platform/odbc/SqlDialect.h"


using namespace odbc::detail;

namespace {

CString QuoteName(const CString& s) { return CString(odbc::QuoteIdentifier(s.str())); }

// SQL type for a parameter, in ODBC 3 numbering
SQLSMALLINT ParamSqlType(short t)
{
    // Column types are kept in ODBC 2 numbering, so date, time and timestamp (9, 10, 11) become
    // 91, 92 and 93 here. Type 0, unknown to the driver, is sent as VARCHAR; other types pass
    // unchanged.
    switch (t) {
    case SQL_DATE: return SQL_TYPE_DATE;
    case SQL_TIME: return SQL_TYPE_TIME;
    case SQL_TIMESTAMP: return SQL_TYPE_TIMESTAMP;
    case 0: return SQL_VARCHAR;
    default: return t;
    }
}

// One bound parameter with its buffer
struct Param {
    // SQLBindParameter stores only addresses, and the driver reads value and indicator at
    // execution. A Param must therefore neither move nor die between BindValue and SQLExecDirect.
    std::string text;
    std::vector<BYTE> bytes;
    double d = 0;
    SQLINTEGER l = 0;
    SQLSMALLINT s = 0;
    SQLCHAR b = 0;
    SQLLEN ind = 0;
};

// Picks the C type from the variant and the SQL type from the column, so a whole number bound to a
// text column goes out as a long and the driver converts it. The value is copied into p first,
// since the driver needs an address that stays valid.
void BindValue(SQLHSTMT h, SQLUSMALLINT n, const CDBVariant& v, short columnType, Param& p)
{
    SQLSMALLINT ctype = SQL_C_CHAR, stype = ParamSqlType(columnType);
    SQLPOINTER ptr = nullptr;
    SQLULEN size = 0;
    SQLLEN buflen = 0;
    switch (v.m_dwType) {
    case DBVT_NULL:
        // The indicator alone makes the value NULL; the pointer merely gives the driver a valid
        // address.
        p.ind = SQL_NULL_DATA;
        ptr = &p.b;
        size = 1;
        break;
    case DBVT_BOOL:
        p.l = v.m_boolVal ? 1 : 0;
        ctype = SQL_C_SLONG;
        ptr = &p.l;
        break;
    case DBVT_UCHAR:
        p.l = v.m_chVal;
        ctype = SQL_C_SLONG;
        ptr = &p.l;
        break;
    case DBVT_SHORT:
        p.l = v.m_iVal;
        ctype = SQL_C_SLONG;
        ptr = &p.l;
        break;
    case DBVT_LONG:
        p.l = v.m_lVal;
        ctype = SQL_C_SLONG;
        ptr = &p.l;
        break;
    case DBVT_SINGLE:
    case DBVT_DOUBLE:
        p.d = v.m_dwType == DBVT_SINGLE ? double(v.m_fltVal) : v.m_dblVal;
        ctype = SQL_C_DOUBLE;
        ptr = &p.d;
        break;
    case DBVT_DATE: {
        // As text: the form the player writes its own times in, which every driver takes
        const DBTIMESTAMP& t = *v.m_pdate;
        char buf[40];
        std::snprintf(buf, sizeof buf, "%04d-%02u-%02u %02u:%02u:%02u", t.year, t.month, t.day, t.hour, t.minute, t.second);
        p.text = buf;
        ptr = p.text.data();
        size = p.text.size();
        p.ind = SQLLEN(p.text.size());
        // A date column or a time column keeps its own type; for any other column the value is
        // declared a timestamp. The text "2024-01-05 07:03:09" gives a size and indicator of 19.
        if (stype != SQL_TYPE_DATE && stype != SQL_TYPE_TIME)
            stype = SQL_TYPE_TIMESTAMP;
        break;
    }
    case DBVT_STRING:
        p.text = v.m_pstring->str();
        ptr = p.text.data();
        // An empty text is declared with size 1 while its indicator stays 0, so it is sent as a
        // zero-length value and not as NULL.
        size = p.text.empty() ? 1 : p.text.size();
        p.ind = SQLLEN(p.text.size());
        break;
    case DBVT_BINARY:
        p.bytes = v.m_pbinary->m_data;
        ctype = SQL_C_BINARY;
        ptr = p.bytes.data();
        size = p.bytes.empty() ? 1 : p.bytes.size();
        p.ind = SQLLEN(p.bytes.size());
        break;
    }
    // SQL_NULL_DATA is negative, so a NULL gets buffer length 0. Numbers leave the indicator at 0
    // as well, because the driver takes their length from the C type.
    buflen = p.ind > 0 ? p.ind : 0;
    if (size == 0)
        size = 15;
    SQLRETURN rc = SQLBindParameter(h, n, SQL_PARAM_INPUT, ctype, stype, size, 0, ptr, buflen, &p.ind);
    Check(rc, SQL_HANDLE_STMT, h);
}

// Values for the statement's markers, in order, with the SQL type of their column
using BoundValues = std::vector<std::pair<const CDBVariant*, short>>;

// " WHERE k1=? AND ..." naming one row by its key columns
void AppendKeyMatch(CString& sql, BoundValues& params, const std::vector<CODBCFieldInfo>& columns,
                    const std::vector<short>& keyCols, const std::vector<CDBVariant>& row)
{
    // Markers are positional, so an UPDATE must have pushed its SET values before this is called.
    // The row passed in is the stored one, not the edit buffer: a changed key column is still
    // looked up by its old value. For a key of Id and Line the text compares both, joined by AND.
    // The pointers put into params refer to that row, which must stay in place until the statement
    // has run.
    sql += " WHERE ";
    for (size_t k = 0; k < keyCols.size(); ++k) {
        short c = keyCols[k];
        sql += (k ? " AND " : "") + QuoteName(columns[size_t(c)].m_strName) + "=?";
        params.emplace_back(&row[size_t(c)], columns[size_t(c)].m_nSQLType);
    }
}

// Binds the values to the markers and runs the statement; answers the driver's code
SQLRETURN ExecuteBound(SQLHSTMT h, const CString& sql, const BoundValues& params)
{
    // Sized once before binding: growing the vector later would move the buffers whose addresses
    // the driver already holds. It stays alive until SQLExecDirect has returned. Markers count
    // from 1, hence i + 1.
    std::vector<Param> buf(params.size());
    for (size_t i = 0; i < params.size(); ++i)
        BindValue(h, SQLUSMALLINT(i + 1), *params[i].first, params[i].second, buf[i]);
    return SQLExecDirect(h, reinterpret_cast<SQLCHAR*>(const_cast<char*>(sql.GetString())), SQL_NTS);
}

} // namespace

CRecordset::CRecordset(CDatabase* pDatabase) : m_pDatabase(pDatabase) {}

CRecordset::~CRecordset() = default;

BOOL CRecordset::Open(UINT nOpenType, const char* lpszSQL, DWORD dwOptions)
{
    CString sql(lpszSQL ? lpszSQL : "");
    if (sql.IsEmpty())
        sql = GetDefaultSQL();
    sql.Trim();
    if (sql.IsEmpty())
        throw CDBException(AFX_SQL_ERROR_API_CONFORMANCE, "No SQL statement was given.");
    // Text without white space is taken for a table name, so "Orders" becomes "SELECT * FROM
    // Orders"; a leading brace marks an ODBC escape, which is left alone.
    if (sql.FindOneOf(" \t\r\n") < 0 && sql.Left(1) != "{")
        sql = "SELECT * FROM " + sql;
    // Filter and sort are appended as plain text, so the statement must not bring its own WHERE or
    // ORDER BY when they are set. With the table Orders and the filter "Id>5" the result is
    // "SELECT * FROM Orders WHERE Id>5".
    if (!m_strFilter.IsEmpty())
        sql += " WHERE " + m_strFilter;
    if (!m_strSort.IsEmpty())
        sql += " ORDER BY " + m_strSort;
    if (!m_pDatabase || !m_pDatabase->IsOpen())
        throw CDBException(AFX_SQL_ERROR_ILLEGAL_MODE, "The database is not open.");
    CString adapted = m_pDatabase->AdaptSQL(sql);
    m_strSQL = sql;
    // The adapted text is captured by value because the callable outlives this call: Requery runs
    // it again from m_run.
    BOOL ok = OpenWith(nOpenType, dwOptions, [adapted](void* h) {
        return short(SQLExecDirect(h, reinterpret_cast<SQLCHAR*>(const_cast<char*>(adapted.GetString())), SQL_NTS));
    });
    // Has to follow OpenWith, which clears the table and key and loads the columns that the key
    // names are matched against. It parses m_strSQL, the text before dialect adaptation.
    FindTableAndKey();
    return ok;
}

BOOL CRecordset::OpenWith(UINT nOpenType, DWORD dwOptions, const std::function<short(void*)>& run)
{
    // Delete and RunUpdate already hold this lock when they arrive here through Requery, which
    // works only because the mutex is recursive. Without a database the lock is empty and the
    // check below throws.
    auto connection = m_pDatabase ? m_pDatabase->LockConnection() : std::unique_lock<std::recursive_mutex>();
    // Closing first means that a failure further down leaves the recordset closed and without its
    // former rows. Close keeps m_run, so Requery can also reopen a closed recordset.
    Close();
    if (!m_pDatabase || !m_pDatabase->IsOpen())
        throw CDBException(AFX_SQL_ERROR_ILLEGAL_MODE, "The database is not open.");
    m_nOpenType = nOpenType == AFX_DB_USE_DEFAULT_TYPE ? UINT(snapshot) : nOpenType;
    m_dwOptions = dwOptions;
    m_run = run;
    {
        // GetHandle first writes INSERTs held back in a transaction, so the query sees them. The
        // block ends the handle's scope once the rows are in memory.
        Stmt st(static_cast<SQLHDBC>(m_pDatabase->GetHandle()));
        // a script's query ends with the script, and any at the connection's query time-out
        const odbc::StatementWatch watch(st.get(), m_pDatabase->GetQueryTimeout());
        // When the watch has already stopped, the statement is not run at all; the error code
        // leads into the handler below, which reports the reason. SQL_NO_DATA is accepted because
        // an UPDATE or DELETE that touches no row returns it.
        SQLRETURN rc = watch.Stopped() ? SQL_ERROR : run(st.get());
        try {
            if (!SQL_SUCCEEDED(rc) && rc != SQL_NO_DATA)
                Throw(rc, SQL_HANDLE_STMT, st.get());
            Fetch(st.get());
        } catch (const CDBException&) {
            // A stop shows up as an ordinary driver error, perhaps in the middle of fetching.
            // Partly read rows are dropped and the reason for the stop replaces the driver's
            // message.
            if (!watch.Stopped())
                throw;
            m_rows.clear();
            throw CDBException(AFX_SQL_ERROR_API_CONFORMANCE, ("The statement was stopped: " + watch.Why()).c_str());
        }
    }
    m_nFields = UINT(m_columns.size());
    m_bOpen = TRUE;
    m_nHighWater = 0;
    m_nCurrent = -1;
    // Both flags set together mean an empty result. Moving to the first row clears them when there
    // is one.
    m_bBOF = m_bEOF = TRUE;
    if (!m_rows.empty())
        Move(1, SQL_FETCH_FIRST_);
    return TRUE;
}

void CRecordset::Fetch(void* hstmt)
{
    SQLHSTMT h = static_cast<SQLHSTMT>(hstmt);
    m_columns.clear();
    m_rows.clear();
    SQLSMALLINT n = 0;
    Check(SQLNumResultCols(h, &n), SQL_HANDLE_STMT, h);
    for (SQLUSMALLINT c = 1; c <= SQLUSMALLINT(n); ++c) {
        SQLCHAR name[256] = {};
        SQLSMALLINT nameLen = 0, type = 0, scale = 0, nullable = 0;
        SQLULEN size = 0;
        Check(SQLDescribeCol(h, c, name, sizeof name, &nameLen, &type, &size, &scale, &nullable), SQL_HANDLE_STMT, h);
        CODBCFieldInfo info;
        info.m_strName = odbc::CanonicalColumnName(reinterpret_cast<char*>(name));
        info.m_nSQLType = odbc::NormalizeSqlType(type);
        info.m_nPrecision = static_cast<unsigned long>(size);
        info.m_nScale = scale;
        info.m_nNullability = nullable;
        SQLCHAR label[256] = {};
        SQLSMALLINT ll = 0;
        // This attribute and the two after it are optional: if the driver does not supply one, the
        // default in CODBCFieldInfo stands. num is reset between calls so that an earlier answer
        // cannot carry over.
        if (SQL_SUCCEEDED(SQLColAttribute(h, c, SQL_DESC_LABEL, label, sizeof label, &ll, nullptr)))
            info.m_strLabel = reinterpret_cast<char*>(label);
        SQLLEN num = 0;
        if (SQL_SUCCEEDED(SQLColAttribute(h, c, SQL_DESC_UPDATABLE, nullptr, 0, nullptr, &num)))
            info.m_bUpdatable = num != SQL_ATTR_READONLY;
        num = 0;
        if (SQL_SUCCEEDED(SQLColAttribute(h, c, SQL_DESC_AUTO_UNIQUE_VALUE, nullptr, 0, nullptr, &num)))
            info.m_bAutoIncrement = num == SQL_TRUE;
        m_columns.push_back(info);
    }
    // A statement that yields no result set has no columns, and calling SQLFetch on it would be an
    // error.
    if (n == 0)
        return;
    for (;;) {
        SQLRETURN rc = SQLFetch(h);
        if (rc == SQL_NO_DATA)
            break;
        if (!SQL_SUCCEEDED(rc)) // success with information is a row like any other
            Throw(rc, SQL_HANDLE_STMT, h);
        std::vector<CDBVariant> row(m_columns.size());
        for (size_t i = 0; i < m_columns.size(); ++i)
            odbc::ReadColumn(h, SQLUSMALLINT(i + 1), m_columns[i].m_nSQLType, row[i]);
        m_rows.push_back(std::move(row));
    }
}

void CRecordset::FindTableAndKey()
{
    auto connection = m_pDatabase ? m_pDatabase->LockConnection() : std::unique_lock<std::recursive_mutex>();
    m_strTable.Empty();
    m_keyCols.clear();
    // Only a statement that reads one table can write its rows back
    const std::string table = odbc::SelectedTable(m_strSQL.str());
    if (table.empty())
        return;
    m_strTable = table.c_str();

    // The primary key, when every column of it is in the result
    try {
        // Tries the table name as written, then in lower case for databases that store names that
        // way. The second attempt runs only if the first failed or gave no key columns.
        for (const CString& name : {m_strTable, CString(m_strTable).MakeLower()}) {
            Stmt st(static_cast<SQLHDBC>(m_pDatabase->GetHandle()));
            if (!SQL_SUCCEEDED(SQLPrimaryKeys(st.get(), nullptr, 0, nullptr, 0,
                                              reinterpret_cast<SQLCHAR*>(const_cast<char*>(name.GetString())), SQL_NTS)))
                continue;
            std::vector<short> keys;
            bool complete = true;
            while (SQL_SUCCEEDED(SQLFetch(st.get()))) {
                CString col;
                // Column 4 of the SQLPrimaryKeys result is the name of the key column.
                GetDataText(st.get(), 4, col);
                short idx = GetFieldIndexByName(col);
                if (idx < 0)
                    complete = false;
                keys.push_back(idx);
            }
            if (!keys.empty()) {
                // A partial key could match several rows, so if one key column is absent from the
                // result m_keyCols stays empty and CanUpdate refuses. This also keeps the index -1
                // out of m_keyCols.
                if (complete)
                    m_keyCols = keys;
                break;
            }
        }
    } catch (const CDBException&) {
        m_keyCols.clear(); // a driver without the catalogue call: the rows cannot be edited
    }
}

void CRecordset::Close()
{
    m_bOpen = FALSE;
    m_strTable.Empty();
    m_keyCols.clear();
    m_columns.clear();
    m_rows.clear();
    m_nCurrent = -1;
    m_nHighWater = 0;
    m_bEOF = m_bBOF = TRUE;
    m_editMode = noMode;
    m_edit.clear();
    m_dirty.clear();
    m_nFields = 0;
}

BOOL CRecordset::Requery()
{
    if (!m_run)
        return FALSE;
    // OpenWith calls Close, which wipes table and key, so they are saved and put back. The
    // statement is the same, which spares another catalogue lookup.
    auto run = m_run;
    CString table = m_strTable;
    auto keys = m_keyCols;
    OpenWith(m_nOpenType, m_dwOptions, run);
    m_strTable = table;
    m_keyCols = keys;
    return TRUE;
}

void CRecordset::Move(long nRows, WORD wFetchType)
{
    if (!m_bOpen)
        throw CDBException(AFX_SQL_ERROR_ILLEGAL_MODE, "The recordset is not open.");
    const long size = long(m_rows.size());
    if (size == 0)
        throw CDBException(AFX_SQL_ERROR_NO_DATA_FOUND, "No data found.");
    // Changing position abandons a pending AddNew or Edit without writing it.
    m_editMode = noMode;
    // Turns the flags into a plain index: size when past the end, -1 when before the start,
    // otherwise the current row. With 3 rows, MoveNext from index 2 gives 3 and sets EOF; another
    // MoveNext then throws.
    long pos = m_bEOF && !m_bBOF ? size : (m_bBOF && !m_bEOF ? -1 : m_nCurrent);
    if (m_bBOF && m_bEOF)
        pos = -1;
    switch (wFetchType) {
    case SQL_FETCH_NEXT_:
        if (pos >= size)
            throw CDBException(AFX_SQL_ERROR_NO_DATA_FOUND, "No data found.");
        ++pos;
        break;
    case SQL_FETCH_PRIOR_:
        if (pos < 0)
            throw CDBException(AFX_SQL_ERROR_NO_DATA_FOUND, "No data found.");
        --pos;
        break;
    case SQL_FETCH_FIRST_: pos = 0; break;
    case SQL_FETCH_LAST_: pos = size - 1; break;
    // Absolute positions count from 1, and negative ones from the end: with 5 rows, 1 gives index
    // 0 and -1 gives index 4. Zero lands before the first row.
    case SQL_FETCH_ABSOLUTE_: pos = nRows > 0 ? nRows - 1 : (nRows < 0 ? size + nRows : -1); break;
    default:
        // Moving further out from past an end throws, but moving back in is allowed, and a move of
        // 0 leaves the position as it is.
        if (nRows != 0 && ((pos >= size && nRows > 0) || (pos < 0 && nRows < 0)))
            throw CDBException(AFX_SQL_ERROR_NO_DATA_FOUND, "No data found.");
        pos += nRows;
        break;
    }
    if (pos >= size) {
        m_nCurrent = size;
        m_bEOF = TRUE;
        m_bBOF = FALSE;
        m_nHighWater = size;
    } else if (pos < 0) {
        m_nCurrent = -1;
        m_bBOF = TRUE;
        m_bEOF = FALSE;
    } else {
        m_nCurrent = pos;
        m_bEOF = m_bBOF = FALSE;
        if (pos + 1 > m_nHighWater)
            m_nHighWater = pos + 1;
    }
}

const CODBCFieldInfo& CRecordset::GetODBCFieldInfo(short nIndex) const
{
    if (nIndex < 0 || size_t(nIndex) >= m_columns.size())
        throw CDBException(AFX_SQL_ERROR_FIELD_SCHEMA_MISMATCH, "No such column in the result.");
    return m_columns[size_t(nIndex)];
}

short CRecordset::GetFieldIndexByName(const char* lpszName) const
{
    // With duplicate column names the first one wins. A null name is compared as empty text.
    for (size_t i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].m_strName.CompareNoCase(lpszName ? lpszName : "") == 0)
            return short(i);
    return -1;
}

void CRecordset::CheckCurrent() const
{
    if (!m_bOpen || m_bEOF || m_bBOF || m_nCurrent < 0 || m_nCurrent >= long(m_rows.size()))
        throw CDBException(AFX_SQL_ERROR_NO_CURRENT_RECORD, "No current record.");
}

const CDBVariant& CRecordset::FieldValue(short nIndex) const
{
    CheckCurrent();
    // Called for its range check alone; it throws if the index is outside the result. The
    // reference returned below points into the snapshot and is valid only until the rows are
    // replaced or cleared.
    GetODBCFieldInfo(nIndex);
    return m_rows[size_t(m_nCurrent)][size_t(nIndex)];
}

void CRecordset::GetFieldValue(short nIndex, CDBVariant& value) const { value = FieldValue(nIndex); }

void CRecordset::GetFieldValue(const char* lpszName, CDBVariant& value) const
{
    short i = GetFieldIndexByName(lpszName);
    if (i < 0)
        throw CDBException(AFX_SQL_ERROR_FIELD_SCHEMA_MISMATCH, "No such column in the result.");
    value = FieldValue(i);
}

BOOL CRecordset::CanAppend() const
{
    // Appending needs a single known table but no key, since an INSERT does not have to find an
    // existing row.
    return m_bOpen && !(m_dwOptions & readOnly) && m_pDatabase && m_pDatabase->CanUpdate() && !m_strTable.IsEmpty();
}

BOOL CRecordset::CanUpdate() const { return CanAppend() && !(m_dwOptions & appendOnly) && !m_keyCols.empty(); }

BOOL CRecordset::CanTransact() const { return m_pDatabase && m_pDatabase->CanTransact(); }

void CRecordset::AddNew()
{
    if (!CanAppend())
        throw CDBException(AFX_SQL_ERROR_RECORDSET_READONLY, "The recordset cannot be appended to.");
    // Fields start as NULL and unmarked. Those not set afterwards are left out of the INSERT, so
    // the database applies its own defaults to them.
    m_edit.assign(m_columns.size(), CDBVariant());
    m_dirty.assign(m_columns.size(), false);
    m_editMode = addnew;
}

void CRecordset::Edit()
{
    if (!CanUpdate())
        throw CDBException(AFX_SQL_ERROR_RECORDSET_READONLY, "The recordset cannot be updated.");
    CheckCurrent();
    // Edits go to a copy, so the snapshot row keeps its old values, which RunUpdate needs for the
    // key match.
    m_edit = m_rows[size_t(m_nCurrent)];
    m_dirty.assign(m_columns.size(), false);
    m_editMode = edit;
}

void CRecordset::SetFieldValue(short nIndex, const CDBVariant& value)
{
    if (m_editMode == noMode)
        throw CDBException(AFX_SQL_ERROR_ILLEGAL_MODE, "Call AddNew or Edit first.");
    GetODBCFieldInfo(nIndex);
    m_edit[size_t(nIndex)] = value;
    // Marked even if the new value equals the old one; Update looks at the marks and does not
    // compare values.
    m_dirty[size_t(nIndex)] = true;
}

void CRecordset::SetFieldNull(short nIndex) { SetFieldValue(nIndex, CDBVariant()); }

const CDBVariant& CRecordset::EditValue(short nIndex) const
{
    if (m_editMode == noMode)
        throw CDBException(AFX_SQL_ERROR_ILLEGAL_MODE, "Call AddNew or Edit first.");
    GetODBCFieldInfo(nIndex);
    return m_edit[size_t(nIndex)];
}

BOOL CRecordset::Update()
{
    if (m_editMode == noMode)
        throw CDBException(AFX_SQL_ERROR_ILLEGAL_MODE, "Call AddNew or Edit first.");
    bool any = false;
    for (bool d : m_dirty)
        any = any || d;
    // With nothing marked, no SQL is run and the edit simply ends. RunUpdate relies on this, as
    // its column list would otherwise be empty.
    if (!any) {
        m_editMode = noMode;
        return FALSE;
    }
    RunUpdate();
    return TRUE;
}

void CRecordset::Delete()
{
    auto connection = m_pDatabase ? m_pDatabase->LockConnection() : std::unique_lock<std::recursive_mutex>();
    if (!CanUpdate())
        throw CDBException(AFX_SQL_ERROR_RECORDSET_READONLY, "The recordset cannot be updated.");
    CheckCurrent();
    m_editMode = noMode;
    m_edit.clear();
    m_dirty.clear();
    CString sql = "DELETE FROM " + QuoteName(m_strTable);
    BoundValues params;
    AppendKeyMatch(sql, params, m_columns, m_keyCols, m_rows[size_t(m_nCurrent)]);
    {
        Stmt st(static_cast<SQLHDBC>(m_pDatabase->GetHandle()));
        Check(ExecuteBound(st.get(), m_pDatabase->AdaptSQL(sql), params), SQL_HANDLE_STMT, st.get());
    }
    // Requery resets the position, so it is remembered here. Deleting index 2 of 5 rows moves to
    // absolute 3, again index 2, now the following row; deleting index 4 moves to absolute 4, the
    // new last row.
    long at = m_nCurrent;
    Requery();
    if (!m_rows.empty())
        Move(at < long(m_rows.size()) ? at + 1 : long(m_rows.size()), SQL_FETCH_ABSOLUTE_);
}

void CRecordset::RunUpdate()
{
    auto connection = m_pDatabase ? m_pDatabase->LockConnection() : std::unique_lock<std::recursive_mutex>();
    CString sql;
    BoundValues params;
    if (m_editMode == addnew) {
        CString cols, marks;
        for (size_t i = 0; i < m_columns.size(); ++i) {
            // The column name, marker and value are added in the same pass, which keeps the three
            // lists in step.
            if (!m_dirty[i])
                continue;
            cols += (cols.IsEmpty() ? "" : ", ") + QuoteName(m_columns[i].m_strName);
            marks += marks.IsEmpty() ? "?" : ", ?";
            params.emplace_back(&m_edit[i], m_columns[i].m_nSQLType);
        }
        sql = "INSERT INTO " + QuoteName(m_strTable) + " (" + cols + ") VALUES (" + marks + ")";
    } else {
        sql = "UPDATE " + QuoteName(m_strTable) + " SET ";
        bool first = true;
        for (size_t i = 0; i < m_columns.size(); ++i) {
            if (!m_dirty[i])
                continue;
            sql += (first ? "" : ", ") + QuoteName(m_columns[i].m_strName) + "=?";
            first = false;
            params.emplace_back(&m_edit[i], m_columns[i].m_nSQLType);
        }
        AppendKeyMatch(sql, params, m_columns, m_keyCols, m_rows[size_t(m_nCurrent)]);
    }
    {
        Stmt st(static_cast<SQLHDBC>(m_pDatabase->GetHandle()));
        SQLRETURN rc = ExecuteBound(st.get(), m_pDatabase->AdaptSQL(sql), params);
        if (!SQL_SUCCEEDED(rc) && rc != SQL_NO_DATA) {
            // A failed write also ends the edit, so the caller must start again with AddNew or
            // Edit before another Update.
            m_editMode = noMode;
            Throw(rc, SQL_HANDLE_STMT, st.get());
        }
    }
    // Mode and position are read before Requery, because Close resets both.
    const bool wasEdit = m_editMode == edit;
    long at = m_nCurrent;
    m_editMode = noMode;
    Requery();
    // After an edit the former position is restored by index, not by key: index 2 becomes absolute
    // 3. After AddNew the recordset stays on the first row, where Requery left it.
    if (!m_rows.empty() && wasEdit && at >= 0 && at < long(m_rows.size()))
        Move(at + 1, SQL_FETCH_ABSOLUTE_);
}
