/*
 * Serves a query result to a caller that thinks in numbered rows and columns, with text going in
 * and out of the cells. Connect opens the database and a recordset and records the statement; the
 * other calls work on that pair until Close. The recordset only moves relative to its position, so
 * m_nCurrentRow mirrors that position, and each method that moves, edits or reopens must keep it
 * in step. Edits and appends go through SetFieldFromText, reads through GetCellText, and sorting
 * reopens the stored statement with a new ORDER BY. Free functions at the end add and remove data
 * sources through the ODBC installer.
 */
#include "database/QZPODBCDataSource.h"

#include "platform/base/CNumber.h"
#include "database/ODBCAccess.h"
#include "database/ODBCRecordset.h"
#include "platform/base/COleDateTime.h"
#include "platform/odbc/OdbcInstaller.h"

#include <cctype>
#include <cstdlib>

namespace {

// Both ends of the range are accepted and 0 is not. One column that fails this test makes
// CQZPODBCRecordset::Open give up the whole result.
bool Bindable(short t) { return t != 0 && t >= -10 && t <= 12; }
bool IsText(short t)
{
    return t == odbc::kSqlLongVarChar || t == odbc::kSqlWLongVarChar || t == odbc::kSqlChar || t == odbc::kSqlVarChar ||
           t == odbc::kSqlWChar || t == odbc::kSqlWVarChar;
}
bool IsBinary(short t) { return t == odbc::kSqlBinary || t == odbc::kSqlVarBinary || t == odbc::kSqlLongVarBinary; }

// The shortest text that reads back as the same double (never rounded to two places)
CString NumberText(double d)
{
    CString s;
    // Starts at 15 digits so that 0.1 shows as "0.1"; more digits are added only if the text does
    // not read back as the same double.
    for (int prec = 15; prec <= 17; ++prec) {
        s.Format("%.*g", prec, d);
        if (CStrToD(s.GetString(), nullptr) == d)
            break;
    }
    return s;
}

void TraceException(const CDBException& e) { DbTrace("Database error %d: %s\n", e.m_nRetCode, e.m_strError.GetString()); }

void ShowError(const std::exception& e) { DbMessageBox(CString(e.what())); }

} // namespace

// ---------------------------------------------------------------------------------------------

BOOL CQZPODBCRecordset::Open(UINT nOpenType, const char* lpszSQL, DWORD dwOptions)
{
    DbTrace("%s\n", lpszSQL ? lpszSQL : "");
    // Emptied before the base call, so an Open that throws leaves no columns of the previous
    // result behind.
    m_info.clear();
    CRecordset::Open(nOpenType, lpszSQL, dwOptions);
    for (short i = 0; i < GetODBCFieldCount(); ++i) {
        const CODBCFieldInfo& f = GetODBCFieldInfo(i);
        // The columns collected so far are dropped together with the result, so FALSE always goes
        // with an empty column list.
        if (!Bindable(f.m_nSQLType)) {
            Close();
            m_info.clear();
            return FALSE;
        }
        ODBCColumnInfo c;
        c.m_strName = f.m_strName;
        c.m_strLabel = f.m_strLabel;
        c.m_nSQLType = f.m_nSQLType;
        c.m_nPrecision = ULONG(f.m_nPrecision);
        c.m_nScale = f.m_nScale;
        c.m_nNullable = f.m_nNullability;
        c.m_bUpdatable = f.m_bUpdatable;
        c.m_bAutoIncrement = f.m_bAutoIncrement;
        m_info.push_back(c);
    }
    return TRUE;
}

CString CQZPODBCRecordset::GetDefaultConnect()
{
    if (!m_strConnectOverride.IsEmpty())
        return m_strConnectOverride;
    CString c = m_pDatabase ? m_pDatabase->GetConnect() : CString();
    // Takes what follows the last backslash. Without one ReverseFind gives -1, the start becomes 0
    // and the whole text is used.
    CString dsn = c.Mid(c.ReverseFind('\\') + 1);
    CString r;
    r.Format("ODBC;DSN=%s", dsn.GetString());
    return r;
}

// ---------------------------------------------------------------------------------------------

CQZPODBCDataSource::~CQZPODBCDataSource() { Close(); }

CString CQZPODBCDataSource::BuildConnectString(const char* dsn, const char* user, const char* pwd)
{
    // The values are quoted so that a character such as ';' in a name or password cannot begin a
    // new attribute. A null user or password leaves its attribute out, while an empty one is still
    // written.
    CString s = "ODBC;DSN=" + odbc::QuoteConnectValue(dsn);
    if (user)
        s += ";UID=" + odbc::QuoteConnectValue(user);
    if (pwd)
        s += ";PWD=" + odbc::QuoteConnectValue(pwd);
    return s;
}

int CQZPODBCDataSource::Connect(const char* lpszDSN, const char* lpszStatement, int, int nOpenType, int nOptions,
                                const char* lpszUser, const char* lpszPassword)
{
    // A data source can be connected again: whatever an earlier Connect opened is released first.
    // The result is 0 on success, 1 for a failure without a code, or the database error's own
    // code.
    Close();
    m_pDatabase = std::make_unique<CQZDBase>();
    CString connect = m_strConnectOverride.IsEmpty() ? BuildConnectString(lpszDSN, lpszUser, lpszPassword)
                                                     : m_strConnectOverride;
    try {
        // The flag keeps the driver from asking the user for missing details, so an incomplete
        // connect text fails here.
        if (!m_pDatabase->OpenEx(connect, CDatabase::noOdbcDialog)) {
            m_pDatabase.reset();
            return 1;
        }
    } catch (const CDBException& e) {
        TraceException(e); // the connect text, with its password, is never traced
        m_pDatabase.reset();
        return e.m_nRetCode;
    }
    // The recordset holds a plain pointer to the database, so the database object has to outlive
    // it.
    m_pRecordset = std::make_unique<CQZPODBCRecordset>(m_pDatabase.get());
    m_pRecordset->m_strConnectOverride = m_strConnectOverride;
    BOOL ok = FALSE;
    try {
        ok = m_pRecordset->Open(UINT(nOpenType), lpszStatement, DWORD(nOptions));
    } catch (const std::exception& e) {
        ShowError(e);
        ok = FALSE;
    }
    // Only the recordset goes away here, so the row and column calls report that nothing is open.
    // The database stays until Close or the next Connect.
    if (!ok) {
        m_pRecordset.reset();
        return 1;
    }
    // Kept for SortByColumns, which opens the same query again with the same type and options.
    m_strStatement = lpszStatement ? lpszStatement : "";
    m_nOpenType = nOpenType;
    m_nOptions = nOptions;
    try {
        m_pRecordset->MoveFirst();
    } catch (const CDBException& e) {
        TraceException(e);
        // An empty result is not a failed connection: the missing first row is only traced, and
        // Connect still returns 0.
        if (e.m_nRetCode != AFX_SQL_ERROR_NO_DATA_FOUND)
            ShowError(e);
    }
    m_nCurrentRow = 0;
    return 0;
}

int CQZPODBCDataSource::Close()
{
    // The recordset is closed and freed before the database it points to. Each part is tested on
    // its own, since a failed Connect may leave just one of them, and calling Close twice does no
    // harm.
    if (m_pRecordset)
        m_pRecordset->Close();
    m_pRecordset.reset();
    if (m_pDatabase)
        m_pDatabase->Close();
    m_pDatabase.reset();
    m_nCurrentRow = 0;
    return 0;
}

int CQZPODBCDataSource::GetNumCols() { return m_pRecordset ? int(m_pRecordset->Columns().size()) : -1; }

int CQZPODBCDataSource::GetColName(int nCol, CString& strName)
{
    // The column getters share one set of results: -1 without a recordset, 1 for a column outside
    // the result, and 0 when the output was set.
    if (!m_pRecordset)
        return -1;
    if (nCol < 0 || nCol >= GetNumCols())
        return 1;
    strName = m_pRecordset->Columns()[size_t(nCol)].m_strName;
    return 0;
}

int CQZPODBCDataSource::GetColSqlType(int nCol, int& nType)
{
    if (!m_pRecordset)
        return -1;
    if (nCol < 0 || nCol >= GetNumCols())
        return 1;
    nType = m_pRecordset->Columns()[size_t(nCol)].m_nSQLType;
    return 0;
}

int CQZPODBCDataSource::GetNumRows()
{
    if (!m_pRecordset)
        return -1;
    try {
        // The record count is read only after walking to the end, so that the rows have all been
        // visited.
        while (!m_pRecordset->IsEOF())
            m_pRecordset->MoveNext();
    } catch (const CDBException&) {
        // the move that fails ends the walk
    }
    int n = int(m_pRecordset->GetRecordCount());
    // The walk leaves the recordset behind the last row, and the mirror says so: after 5 rows,
    // numbered 0 to 4, it is 5. A following GotoRow(2) therefore asks for a move of -3.
    m_nCurrentRow = n;
    return n;
}

int CQZPODBCDataSource::GotoRow(int nRow)
{
    if (!m_pRecordset)
        return 1;
    // Row 0 is reached with MoveFirst, which does not depend on the mirrored position, so this
    // also brings the two back in step.
    if (nRow == 0) {
        m_nCurrentRow = 0;
        try {
            m_pRecordset->MoveFirst();
        } catch (const CDBException& e) {
            CString s;
            s.Format("Error %d", e.m_nRetCode);
            DbMessageBox(s);
            ShowError(e);
            return e.m_nRetCode;
        }
        return 0;
    }
    if (nRow == m_nCurrentRow)
        return 0;
    try {
        // The move is relative: from row 3 to row 7 it is 4. The mirror changes only after the
        // move succeeds, so an exception leaves it at the old row.
        m_pRecordset->Move(nRow - m_nCurrentRow);
    } catch (const CDBException& e) {
        TraceException(e);
        return e.m_nRetCode;
    }
    m_nCurrentRow = nRow;
    return 0;
}

int CQZPODBCDataSource::CheckFirstRecord()
{
    if (!m_pRecordset)
        return -1;
    try {
        // Probes for data by going to the first row: 1 means there is one, 0 that the move failed.
        // On success this also restarts the count of fetched rows at 1.
        m_pRecordset->MoveFirst();
    } catch (const CDBException&) {
        m_nFetchedRows = 0;
        return 0;
    }
    m_nCurrentRow = 0;
    m_nFetchedRows = 1;
    return 1;
}

int CQZPODBCDataSource::FetchAhead(int nFirst, int nCount, int& nAvailable)
{
    if (!m_pRecordset)
        return -1;
    // Row numbers start at 0, so 10 rows from row 0 end at row 9.
    const int last = nFirst + nCount - 1;
    if (last == m_nCurrentRow) {
        if (m_pRecordset->IsEOF())
            return 1;
        nAvailable = nCount;
        return 0;
    }
    while (m_nCurrentRow < last) {
        if (m_pRecordset->IsEOF())
            return 1;
        try {
            m_pRecordset->MoveNext();
        } catch (const std::exception& e) {
            ShowError(e);
            return 1;
        }
        // Counted right after each successful MoveNext, so the mirror stays correct even if a
        // later move throws.
        ++m_nCurrentRow;
        ++m_nFetchedRows;
    }
    // Counts the rows from nFirst up to the position, less one if that position is the end mark.
    // With 4 rows and a request for 5 from row 0, the walk stops at 4, giving 5 and then 4
    // available.
    int avail = m_nCurrentRow - (nFirst - 1);
    if (m_pRecordset->IsEOF())
        --avail;
    nAvailable = avail < 0 ? 0 : avail;
    return 0;
}

int CQZPODBCDataSource::GetCellText(int nCol, int nRow, CString& strText)
{
    if (!m_pRecordset)
        return 1;
    // Row -1 stands for the heading line and gives the column's name.
    if (nRow == -1)
        return GetColName(nCol, strText) == 0 ? 0 : 1;
    // Other negative positions count as success and leave strText unchanged.
    if (nRow < 0 || nCol < 0)
        return 0;
    if (nRow != m_nCurrentRow)
        if (int rc = GotoRow(nRow))
            return rc;
    if (nCol >= GetNumCols())
        return 1;
    const ODBCColumnInfo& c = m_pRecordset->Columns()[size_t(nCol)];
    CDBVariant v;
    try {
        // Moving beyond the data need not fail by itself; reading the field does. The code
        // returned from the handler is how FindText notices the end of the rows.
        v = m_pRecordset->FieldValue(short(nCol));
    } catch (const CDBException& e) {
        return e.m_nRetCode; // past the last row
    }
    if (v.m_dwType == DBVT_NULL) {
        strText.Empty();
        return 0;
    }
    CString s;
    // The column's SQL type decides the display form, while the value's own type decides how it is
    // read, since a driver may hand over a number as text.
    switch (c.m_nSQLType) {
    case odbc::kSqlBit: s = VariantAsDouble(v) != 0 ? "Yes" : "No"; break;
    case odbc::kSqlTinyInt: s.Format("%d", int(BYTE(VariantAsDouble(v)))); break;
    case odbc::kSqlBigInt: // kept as the driver's text: a double would round it past 2^53
        s = v.m_dwType == DBVT_STRING ? *v.m_pstring : NumberText(VariantAsDouble(v));
        break;
    case odbc::kSqlLongVarBinary:
    case odbc::kSqlVarBinary:
    // A placeholder stands for the bytes, so a cell of this kind cannot be written back from its
    // text.
    case odbc::kSqlBinary: s = "*Blob File*"; break;
    case odbc::kSqlNumeric:
    case odbc::kSqlDecimal:
        s = v.m_dwType == DBVT_STRING ? *v.m_pstring : NumberText(VariantAsDouble(v));
        break;
    case odbc::kSqlFloat:
    case odbc::kSqlReal:
    case odbc::kSqlDouble: s = NumberText(VariantAsDouble(v)); break;
    case odbc::kSqlInteger: s.Format("%ld", long(VariantAsDouble(v))); break;
    case odbc::kSqlSmallInt: s.Format("%d", int(VariantAsDouble(v))); break;
    case odbc::kSqlDate:
    case odbc::kSqlTime:
    case odbc::kSqlTimestamp: {
        // A value that is no timestamp, or one COleDateTime does not accept, shows as a single
        // blank. That keeps it apart from a null, which shows as empty text.
        if (v.m_dwType != DBVT_DATE) {
            s = " ";
            break;
        }
        const DBTIMESTAMP& t = *v.m_pdate;
        COleDateTime dt;
        // Only the parts that the type carries are used, so a pure date shows no time and a pure
        // time shows no date.
        if (c.m_nSQLType == odbc::kSqlDate) {
            dt.SetDate(t.year, t.month, t.day);
            s = dt.GetStatus() == COleDateTime::valid ? dt.Format("%d %b %Y") : CString(" ");
        } else if (c.m_nSQLType == odbc::kSqlTime) {
            dt.SetTime(t.hour, t.minute, t.second);
            s = dt.GetStatus() == COleDateTime::valid ? dt.Format("%H:%M:%S") : CString(" ");
        } else {
            dt.SetDateTime(t.year, t.month, t.day, t.hour, t.minute, t.second);
            s = dt.GetStatus() == COleDateTime::valid ? dt.Format() : CString(" ");
        }
        break;
    }
    default:
        if (IsText(c.m_nSQLType)) {
            s = v.m_dwType == DBVT_STRING ? *v.m_pstring : CQZRecordsetEx::ValueText(v, c.m_nSQLType);
        } else {
            DbMessageBox("Type not found!");
            s.Empty();
        }
        break;
    }
    strText = s;
    return 0;
}

int CQZPODBCDataSource::SetFieldFromText(int nCol, const char* lpszText)
{
    // The caller must have begun an Edit or AddNew, since this method just places the value in the
    // pending row. A result of 0 also covers columns that were skipped.
    if (nCol < 0 || nCol >= GetNumCols())
        return 1;
    const ODBCColumnInfo& c = m_pRecordset->Columns()[size_t(nCol)];
    // Read-only and auto-increment columns are passed over without an error, so AppendRowValues
    // can be given texts for a full row.
    if (!c.m_bUpdatable || c.m_bAutoIncrement)
        return 0;
    CString text(lpszText ? lpszText : "");
    CDBVariant v;
    const short t = c.m_nSQLType;
    if (IsText(t)) {
        v.SetString(text);
    } else if (t == odbc::kSqlBit) {
        v.SetBool(std::atoi(text) != 0 ? TRUE : FALSE);
    } else if (t == odbc::kSqlTinyInt) {
        v.SetUChar(BYTE(std::atoi(text)));
    } else if (t == odbc::kSqlBigInt) {
        // Stays text so that all digits survive: 9007199254740993 would become 9007199254740992 as
        // a double.
        v.SetString(text.Trim());
    } else if (t == odbc::kSqlDouble || t == odbc::kSqlFloat || t == odbc::kSqlReal || t == odbc::kSqlNumeric ||
               t == odbc::kSqlDecimal) {
        v.SetDouble(CAtoF(text)); // kept as a double: no 32-bit rounding
    } else if (t == odbc::kSqlInteger) {
        v.SetLong(LONG(std::atol(text)));
    } else if (t == odbc::kSqlSmallInt) {
        // Stored as a long like the integer type, the same form CODBCRecordset uses for small
        // integers.
        v.SetLong(LONG(std::atoi(text)));
    } else if (t == odbc::kSqlDate || t == odbc::kSqlTime || t == odbc::kSqlTimestamp) {
        COleDateTime dt;
        if (!dt.ParseDateTime(text) || dt.GetStatus() != COleDateTime::valid)
            return 0; // the value is left as it was
        DBTIMESTAMP ts;
        // A time column does not take over the date parts, and a date column does not take over
        // the time parts; those keep the structure's initial values.
        if (t != odbc::kSqlTime) {
            ts.year = SHORT(dt.GetYear());
            ts.month = USHORT(dt.GetMonth());
            ts.day = USHORT(dt.GetDay());
        }
        if (t != odbc::kSqlDate) {
            ts.hour = USHORT(dt.GetHour());
            ts.minute = USHORT(dt.GetMinute());
            ts.second = USHORT(dt.GetSecond());
        }
        v.SetDate(ts);
    } else if (IsBinary(t)) {
        // Text cannot fill a binary column. During AppendRowValues this result cancels the whole
        // new row.
        return -1;
    } else {
        return 0;
    }
    m_pRecordset->SetFieldValue(short(nCol), v);
    return 0;
}

int CQZPODBCDataSource::SetCellText(int nCol, int nRow, const char* lpszText)
{
    if (!m_pRecordset)
        return 1;
    // Edit works on the current row, so the recordset has to stand on nRow first.
    if (int rc = GotoRow(nRow))
        return rc;
    try {
        m_pRecordset->Edit();
    } catch (const CDBException& e) {
        TraceException(e);
        ShowError(e);
        return e.m_nRetCode;
    }
    try {
        SetFieldFromText(nCol, lpszText);
        m_pRecordset->Update();
    } catch (const std::exception& e) {
        ShowError(e);
        // Ends the pending edit, so that the recordset does not stay in edit mode after an error.
        m_pRecordset->CancelUpdate();
    }
    // the snapshot was read again: stand on the row once more
    m_nCurrentRow = int(m_pRecordset->GetCurrentIndex());
    // The index is negative when there is no current row; the mirror must not go below 0, as later
    // moves are computed from it.
    if (m_nCurrentRow < 0)
        m_nCurrentRow = 0;
    return 0;
}

int CQZPODBCDataSource::AppendRow()
{
    if (!m_pRecordset)
        return 1;
    if (!m_pRecordset->CanAppend())
        return 2;
    return AppendWith([this] {
        bool any = false;
        const auto& cols = m_pRecordset->Columns();
        // Nullable columns are set to null explicitly so that the insert has at least one changed
        // field. Columns that refuse null, and those the database numbers itself, are left alone.
        for (size_t i = 0; i < cols.size(); ++i)
            if (cols[i].m_nNullable == 1 && cols[i].m_bUpdatable && !cols[i].m_bAutoIncrement) {
                m_pRecordset->SetFieldNull(short(i));
                any = true;
            }
        if (!any)
            DbTrace("Warning: no dirty fields on update in AppendRow()\n");
        return 0;
    });
}

int CQZPODBCDataSource::AppendRowValues(std::vector<CString> texts, int nCount)
{
    if (!m_pRecordset)
        return 1;
    if (!m_pRecordset->CanAppend())
        return -1;
    return AppendWith([&] {
        // Text i belongs to column i, and the shorter of nCount and the list sets the limit. The
        // first text that is refused ends the loop, and AppendWith cancels the row.
        for (int i = 0; i < nCount && i < int(texts.size()); ++i)
            if (int rc = SetFieldFromText(i, texts[size_t(i)]))
                return rc;
        return 0;
    });
}

// The common frame of both appends: AddNew, then fill, then Update. The fill function reports with
// its result whether to go on, and any value but 0 cancels the new row and is handed to the
// caller.
int CQZPODBCDataSource::AppendWith(const std::function<int()>& fill)
{
    try {
        m_pRecordset->AddNew();
        if (int rc = fill()) {
            m_pRecordset->CancelUpdate();
            return rc;
        }
        m_pRecordset->Update();
        m_nCurrentRow = 0;
        // After the insert the position returns to the first row, in step with the mirror. The
        // test avoids a MoveFirst on an empty set, which would throw.
        if (m_pRecordset->GetRowCount() > 0)
            m_pRecordset->MoveFirst();
    } catch (const CDBException& e) {
        TraceException(e);
        ShowError(e);
        m_pRecordset->CancelUpdate();
        return e.m_nRetCode;
    }
    return 0;
}

int CQZPODBCDataSource::DeleteRow(int nRow)
{
    // All of this is checked before moving, so a refused delete leaves the current row where it
    // was.
    if (!m_pRecordset || !m_pRecordset->CanUpdate() || nRow < 0 || m_pRecordset->GetRowCount() == 0)
        return 1;
    if (int rc = GotoRow(nRow))
        return rc;
    try {
        m_pRecordset->Delete();
    } catch (const CDBException& e) {
        TraceException(e);
    }
    // Row numbers shift after a delete, so the position starts over at row 0. When the last
    // remaining row is gone there is nothing to move to.
    m_nCurrentRow = 0;
    if (m_pRecordset->GetRowCount() > 0) {
        try {
            m_pRecordset->MoveFirst();
        } catch (const CDBException& e) {
            ShowError(e);
        }
    }
    return 0;
}

int CQZPODBCDataSource::SortByColumns(const int* pCols, int nCount, int nOrder)
{
    if (!m_pRecordset)
        return 1;
    // All columns are checked before the statement is touched, so a refused sort leaves the open
    // result as it is.
    for (int i = 0; i < nCount; ++i) {
        int type = 0;
        if (GetColSqlType(pCols[i], type) != 0)
            return -1;
        if (IsBinary(short(type))) {
            DbMessageBox("Sort not supported for OLE objects.");
            return -1;
        }
        if (type == odbc::kSqlLongVarChar) {
            DbMessageBox("Sort not supported for memo type.");
            return -1;
        }
    }
    CString sql = m_strStatement;
    sql.TrimRight();
    // Trailing semicolons and blanks go first, because the new clause must come inside the
    // statement: "SELECT a FROM t ; ;" is cut to "SELECT a FROM t".
    while (!sql.IsEmpty() && sql[sql.GetLength() - 1] == ';') {
        sql = sql.Left(sql.GetLength() - 1);
        sql.TrimRight();
    }
    CString upper = sql;
    upper.MakeUpper();
    // The search runs on an upper-case copy, and the position found there is used to cut the
    // original. This removes the clause of an earlier sort, so that clauses do not pile up.
    if (int at = upper.Find("ORDER BY"); at >= 0)
        sql = sql.Left(at);
    CString clause = " ORDER BY ";
    // SQL numbers result columns from 1, so indexes 2 and 0 give " ORDER BY 3, 1". Using numbers
    // avoids quoting names and also works for computed columns.
    for (int i = 0; i < nCount; ++i)
        clause.AppendFormat(i == 0 ? "%d" : ", %d", pCols[i] + 1);
    sql.TrimRight();
    if (nOrder == 2)
        clause += " DESC";
    CString sorted = sql + clause + ";";
    auto reopen = [&](const CString& s) {
        try {
            return m_pRecordset->Open(UINT(m_nOpenType), s, DWORD(m_nOptions));
        } catch (const CDBException& e) {
            TraceException(e);
            return FALSE;
        }
    };
    m_nCurrentRow = 0;
    if (reopen(sorted)) {
        // Stored only once the sorted query has opened, so the fallback below still has the last
        // statement that worked.
        m_strStatement = sorted;
        return 0;
    }
    // Opens the previous statement again so that the caller keeps a usable result. In this case 0
    // means that the rows are back, not that they are sorted.
    if (reopen(m_strStatement))
        return 0;
    return 1;
}

int CQZPODBCDataSource::FindText(CString& strText, int nStartRow, int& nCol, int& nRow, int nFlags)
{
    const bool across = (nFlags & 8) != 0, back = (nFlags & 4) != 0, noCase = (nFlags & 2) != 0,
               partial = (nFlags & 1) != 0;
    // This changes the caller's string, which comes back in upper case.
    if (noCase)
        strText.MakeUpper();
    const int cols = GetNumCols();
    if (cols <= 0)
        return -1;
    // The start cell itself is not compared, since each pass steps before it reads. Passing the
    // last hit back in therefore finds the next one, and a downward search from row -1 begins at
    // row 0.
    int c = nCol, r = nStartRow;
    for (;;) {
        // Across the columns the search wraps at the row's edge. With 3 columns, forward from
        // column 2 of row 4 leads to column 0 of row 5, and backward from column 0 of row 4 to
        // column 2 of row 3.
        if (across) {
            c += back ? -1 : 1;
            if (c >= cols) {
                c = 0;
                ++r;
            } else if (c < 0) {
                c = cols - 1;
                --r;
            }
        } else {
            r += back ? -1 : 1;
        }
        // Must come before the read, because GetCellText takes row -1 as the headings and a
        // backward search could match a column name.
        if (r < 0)
            return -1;
        CString cell;
        // A forward search ends here, when reading past the last row fails. On -1 the caller's
        // nCol and nRow are unchanged.
        if (GetCellText(c, r, cell) != 0)
            return -1;
        if (noCase)
            cell.MakeUpper();
        // The comparison is with the text as displayed, so a bit column is found by "Yes" or "No"
        // and a binary one by its placeholder.
        if (partial ? cell.Find(strText) >= 0 : cell == strText) {
            nCol = c;
            nRow = r;
            return 0;
        }
    }
}

int CQZPODBCDataSource::BeginTransaction()
{
    if (!m_pDatabase)
        return 0;
    m_pDatabase->BeginTrans();
    return 0;
}

// Without a database the result is 0, the same as from BeginTransaction.
int CQZPODBCDataSource::RollbackTransaction() { return m_pDatabase ? m_pDatabase->Rollback() : 0; }

int CQZPODBCDataSource::CommitTransaction() { return m_pDatabase ? m_pDatabase->CommitTrans() : 0; }

// ---------------------------------------------------------------------------------------------

BOOL ODBCDataSourceExists(const char* lpszDSN) { return odbc::DataSourceExists(lpszDSN); }

BOOL AddODBCDataSource(const char* lpszDriver, const char* lpszFile, CString& strDSN, const char* lpszTable)
{
    CString file(lpszFile ? lpszFile : "");
    // Either kind of slash may end the folder part. With neither the position is -1 and the folder
    // stays empty.
    int slash = std::max(file.ReverseFind('\\'), file.ReverseFind('/'));
    CString folder = slash >= 0 ? file.Left(slash) : CString();
    CString clean;
    // Looks at the first 30 characters and keeps the letters and digits among them, so "My Data"
    // becomes "MyData".
    for (int i = 0; i < strDSN.GetLength() && i < 30; ++i)
        if (std::isalnum(static_cast<unsigned char>(strDSN[i])))
            clean += strDSN[i];
    CString name = clean;
    // If "MyData" is taken, "MyData1" and then "MyData2" are tried until a name is free.
    for (int n = 1; ODBCDataSourceExists(name); ++n)
        name.Format("%s%i", clean.GetString(), n);
    // The caller gets the name actually used, and gets it even if the installation then fails.
    strDSN = name;
    // The installer expects a list of entries that each end in a zero byte, with one more zero
    // after the last. The zeros are added as single characters, since a zero within a string
    // literal would cut the text short.
    std::string attrs = "DSN=" + name.str() + '\0' + "DefaultDir=" + folder.str() + '\0';
    // The file is named only when no table is given; otherwise the entry carries just its folder.
    if (!lpszTable || !*lpszTable)
        attrs += "DBQ=" + file.str() + '\0';
    attrs += '\0';
    if (odbc::ConfigDataSource(odbc::kAddDsn, lpszDriver, attrs.c_str()))
        return TRUE;
    DWORD code = 0;
    CString msg, text;
    // The installer's own message is preferred; without one the text falls back to the numeric
    // code.
    if (odbc::InstallerError(1, &code, &msg) == odbc::kSqlSuccess && !msg.IsEmpty())
        text.Format("An ODBC error occurred whilst installing the Data Source: %s", msg.GetString());
    else
        text.Format("An ODBC error occurred whilst installing the Data Source: %i", int(code));
    DbMessageBox(text);
    return FALSE;
}

void RemoveODBCDataSource(const char* lpszDriver, const char* lpszDSN)
{
    // The second zero byte closes the list, as in AddODBCDataSource. The installer's result is not
    // passed on, so callers cannot tell whether an entry was removed.
    std::string attrs = std::string("DSN=") + (lpszDSN ? lpszDSN : "") + '\0' + '\0';
    odbc::ConfigDataSource(odbc::kRemoveDsn, lpszDriver, attrs.c_str());
}
