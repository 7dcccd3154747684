/*
 * Reads query results in two styles. The cached style holds the current row in an array: Open only
 * marks the columns as unbound, the first Move builds the name map and the array, and each
 * successful Move refills the array that the by-name getters read. The text style converts a
 * column straight from the current row when asked. The two catalogue classes build on the text
 * style: they run an ODBC catalogue call through a callable handed to OpenWith, and their Move
 * copies the fetched row into public members.
 */
#include "database/ODBCRecordset.h"

#include "platform/base/CNumber.h"
#include "platform/odbc/CDatabase.h"
#include "platform/odbc/OdbcApi.h"
#include "platform/odbc/SqlDialect.h"

#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>

// ---------------------------------------------------------------------------------------------
// CODBCRecordset

namespace {
// One shared value stands for every miss. GetField returns a reference, so it needs an object that
// outlives the call; a default-built value already carries the null flag.
const CODBCFieldValue& NullField()
{
    static const CODBCFieldValue v{};
    return v;
}

// The stored type of a column by its SQL type. Floating columns of every width are kept as
// doubles, so a value reads back as it was written.
DWORD StoredType(short sqlType)
{
    // Types without a case, such as decimals and big integers, fall to the default and are cached
    // as text, which keeps digits a double could lose.
    switch (sqlType) {
    case odbc::kSqlBit: return DBVT_BOOL;
    case odbc::kSqlTinyInt: return DBVT_UCHAR;
    case odbc::kSqlSmallInt: return DBVT_SHORT;
    case odbc::kSqlInteger: return DBVT_LONG;
    case odbc::kSqlReal:
    case odbc::kSqlFloat:
    case odbc::kSqlDouble: return DBVT_DOUBLE;
    case odbc::kSqlDate:
    case odbc::kSqlTime:
    case odbc::kSqlTimestamp: return DBVT_DATE;
    case odbc::kSqlBinary:
    case odbc::kSqlVarBinary:
    case odbc::kSqlLongVarBinary:
    case odbc::kSqlLongVarChar: return DBVT_BINARY;
    default: return DBVT_STRING;
    }
}

} // namespace

// Text goes through CAtoF, so "12.5" gives 12.5. Dates, binary values and nulls share the default
// of 0, so a caller that must tell null from zero has to test for it first.
double VariantAsDouble(const CDBVariant& v)
{
    switch (v.m_dwType) {
    case DBVT_BOOL: return v.m_boolVal ? 1.0 : 0.0;
    case DBVT_UCHAR: return v.m_chVal;
    case DBVT_SHORT: return v.m_iVal;
    case DBVT_LONG: return v.m_lVal;
    case DBVT_SINGLE: return v.m_fltVal;
    case DBVT_DOUBLE: return v.m_dblVal;
    case DBVT_STRING: return CAtoF(v.m_pstring->GetString());
    default: return 0.0;
    }
}

CODBCRecordset::CODBCRecordset(CDatabase* pDatabase) : CRecordset(pDatabase) {}

CODBCRecordset::~CODBCRecordset() { delete[] m_pFields; }

BOOL CODBCRecordset::Open(const char* lpszSQL, UINT nOpenType, DWORD dwOptions)
{
    m_nFields = 255;
    // Set before the base call, so that the next Move binds against the new result. Until then
    // m_nBound is 0 and GetField answers null for every index, instead of showing values of an
    // earlier query.
    m_bBindPending = 1;
    m_nBound = 0;
    return CRecordset::Open(nOpenType, lpszSQL, dwOptions);
}

void CODBCRecordset::Move(long nRows, WORD wFetchType)
{
    // Binding needs the result's column count and names, so it happens on the first Move after
    // Open and is skipped on later ones.
    if (m_bBindPending) {
        BindColumns();
        m_bBindPending = 0;
    }
    // The base class must move first: DoFieldExchange copies from whatever row is current at that
    // point.
    CRecordset::Move(nRows, wFetchType);
    DoFieldExchange();
}

void CODBCRecordset::BindColumns()
{
    m_columnIndex.clear();
    const int count = GetODBCFieldCount();
    // The array only grows. A result of 3 columns after one of 10 reuses the 10 slots, so
    // m_nBound, not m_nAllocatedFields, is the limit for valid indexes.
    if (count > m_nAllocatedFields) {
        delete[] m_pFields;
        m_pFields = new CODBCFieldValue[size_t(count)];
        m_nAllocatedFields = count;
    }
    for (int i = 0; i < count; ++i) {
        CODBCFieldValue& f = m_pFields[i];
        f.Clear();
        f.m_bNull = TRUE;
        CString name = GetODBCFieldInfo(short(i)).m_strName;
        name.MakeUpper();
        CString candidate = name;
        // Repeated names get a number so that each column keeps its own map key. Three columns
        // named "id" become "ID", "ID2" and "ID3": for the third, "ID" and "ID2" are found taken
        // and the loop stops at "ID3".
        for (int n = 2; m_columnIndex.count(candidate); ++n)
            candidate.Format("%s%d", name.GetString(), n);
        f.m_strName = candidate;
        m_columnIndex[candidate] = i;
    }
    m_nBound = count;
}

void CODBCRecordset::DoFieldExchange()
{
    // Off a row the loop still runs, so that each cached value is reset to null and nothing of the
    // last row stays readable.
    const bool onRow = IsOpen() && !IsEOF() && !IsBOF();
    for (int i = 0; i < m_nBound; ++i) {
        CODBCFieldValue& f = m_pFields[i];
        // The name is saved because the binary case replaces the whole object, name included; it
        // is put back at the end of the pass.
        CString name = f.m_strName;
        f.Clear();
        f.m_bNull = TRUE;
        if (!onRow)
            continue;
        const CDBVariant& v = FieldValue(short(i));
        if (v.m_dwType == DBVT_NULL)
            continue;
        f.m_bNull = FALSE;
        // The column's declared type picks the stored form, not the type the value arrived in. A
        // decimal that arrives as text stays text, while text in an integer column is turned into
        // a number.
        switch (StoredType(GetODBCFieldInfo(short(i)).m_nSQLType)) {
        case DBVT_BOOL: f.SetBool(VariantAsDouble(v) != 0.0); break;
        case DBVT_UCHAR: f.SetUChar(BYTE(VariantAsDouble(v))); break;
        case DBVT_SHORT: // exchanged as a long
        // A long is taken directly; anything else passes through a double and loses its fraction,
        // so the text "12.7" is stored as 12.
        case DBVT_LONG: f.SetLong(v.m_dwType == DBVT_LONG ? v.m_lVal : LONG(VariantAsDouble(v))); break;
        case DBVT_DOUBLE: f.SetDouble(VariantAsDouble(v)); break;
        case DBVT_DATE:
            // No conversion is tried for a date column: a value that is not a timestamp makes the
            // field null again.
            if (v.m_dwType == DBVT_DATE)
                f.SetDate(*v.m_pdate);
            else
                f.m_bNull = TRUE;
            break;
        case DBVT_BINARY:
            // The assignment through the base class copies just the variant part. The fresh object
            // before it starts out null, so the flag has to be cleared once more.
            if (v.m_dwType == DBVT_BINARY)
                f = CODBCFieldValue(), static_cast<CDBVariant&>(f) = v, f.m_bNull = FALSE;
            else if (v.m_dwType == DBVT_STRING)
                f.SetBinary(reinterpret_cast<const BYTE*>(v.m_pstring->GetString()), size_t(v.m_pstring->GetLength()));
            break;
        default:
            // Whatever is not already text is written out by ValueText, so the default case always
            // ends with a string.
            if (v.m_dwType == DBVT_STRING)
                f.SetString(*v.m_pstring);
            else
                f.SetString(CQZRecordsetEx::ValueText(v, 0));
            break;
        }
        f.m_strName = name;
    }
}

// Keys are stored in upper case, so the lookup ignores case. An unknown name gives -1, which
// GetField turns into the null value: the getters then yield 0, a null date or "" and do not
// throw.
int CODBCRecordset::GetFieldIndex(const char* lpszName) const
{
    CString n(lpszName ? lpszName : "");
    n.MakeUpper();
    auto it = m_columnIndex.find(n);
    return it == m_columnIndex.end() ? -1 : it->second;
}

// Searches the map by value, since it is keyed by name. The result is the upper-case key, with the
// number added to a repeated name.
CString CODBCRecordset::GetFieldName(int nIndex) const
{
    for (auto& [name, i] : m_columnIndex)
        if (i == nIndex)
            return name;
    return CString();
}

const CODBCFieldValue& CODBCRecordset::GetField(int nIndex) const
{
    // The reference returned below points into the row cache, so the next Move changes what it
    // shows. Copy the value if it must outlast the row.
    if (!IsOpen() || IsEOF() || IsBOF() || nIndex < 0 || nIndex >= m_nBound)
        return NullField();
    return m_pFields[nIndex];
}

double CODBCRecordset::VariantToDouble(const CODBCFieldValue& v)
{
    if (v.m_bNull || v.m_dwType == DBVT_NULL)
        return 0.0;
    return VariantAsDouble(v);
}

void CODBCRecordset::VariantToDateTime(const CODBCFieldValue& v, COleDateTime& out)
{
    out = COleDateTime();
    if (v.m_bNull || v.m_dwType == DBVT_NULL) {
        out.SetStatus(COleDateTime::null);
        return;
    }
    // Numbers are read as whole seconds of a time_t, with the fraction cut off: 86400.9 counts as
    // 86400. Types without a case end with the invalid status, which differs from the null status
    // set above.
    switch (v.m_dwType) {
    case DBVT_SHORT:
    case DBVT_LONG:
    case DBVT_SINGLE:
    case DBVT_DOUBLE: out = COleDateTime(std::time_t(std::trunc(VariantAsDouble(v)))); break;
    case DBVT_DATE: {
        const DBTIMESTAMP& t = *v.m_pdate;
        out.SetDateTime(t.year, t.month, t.day, t.hour, t.minute, t.second);
        break;
    }
    case DBVT_STRING: out.ParseDateTime(*v.m_pstring); break;
    default: out.SetStatus(COleDateTime::invalid); break;
    }
}

void CODBCRecordset::VariantToString(const CODBCFieldValue& v, CString& out)
{
    out.Empty();
    if (v.m_bNull)
        return;
    // This form differs from ValueText: a bool gives "T" or "F", and floating values have six
    // decimals, so 2.5 becomes "2.500000" here but "2.5" there.
    switch (v.m_dwType) {
    case DBVT_BOOL: out = v.m_boolVal ? "T" : "F"; break;
    case DBVT_SHORT: out.Format("%hd", v.m_iVal); break;
    case DBVT_LONG: out.Format("%ld", long(v.m_lVal)); break;
    case DBVT_SINGLE: out.Format("%f", double(v.m_fltVal)); break;
    case DBVT_DOUBLE: out.Format("%f", v.m_dblVal); break;
    case DBVT_DATE: {
        COleDateTime t;
        VariantToDateTime(v, t);
        out = t.Format();
        break;
    }
    case DBVT_STRING: out = *v.m_pstring; break;
    case DBVT_BINARY:
        // The length is passed along, so a zero byte inside the data does not end the text.
        out = CString(reinterpret_cast<const char*>(v.m_pbinary->m_data.data()), int(v.m_pbinary->m_data.size()));
        break;
    default: break;
    }
}

// ---------------------------------------------------------------------------------------------
// CQZRecordsetEx and the catalogues

BOOL CQZRecordsetEx::Open(UINT nOpenType, const char* lpszSQL, DWORD dwOptions)
{
    return CRecordset::Open(nOpenType, lpszSQL, dwOptions);
}

CString CQZRecordsetEx::ValueText(const CDBVariant& v, short sqlType)
{
    CString s;
    switch (v.m_dwType) {
    case DBVT_NULL: break;
    case DBVT_BOOL: s = v.m_boolVal ? "1" : "0"; break;
    case DBVT_UCHAR: s.Format("%u", unsigned(v.m_chVal)); break;
    case DBVT_SHORT: s.Format("%d", int(v.m_iVal)); break;
    case DBVT_LONG: s.Format("%ld", long(v.m_lVal)); break;
    case DBVT_SINGLE:
    case DBVT_DOUBLE: {
        // the shortest text that reads back as the same double
        double d = v.m_dwType == DBVT_SINGLE ? double(v.m_fltVal) : v.m_dblVal;
        // Fifteen digits are tried first, as they keep simple values short: 0.1 prints as "0.1".
        // The sum 0.1 + 0.2 reads back unequal at 15 and 16 digits and needs all 17, which is
        // enough for any finite double.
        for (int prec = 15; prec <= 17; ++prec) {
            s.Format("%.*g", prec, d);
            if (CStrToD(s.GetString(), nullptr) == d)
                break;
        }
        break;
    }
    case DBVT_DATE: {
        const DBTIMESTAMP& t = *v.m_pdate;
        // Fixed widths with leading zeros make these texts sort in time order for four-digit
        // years, for example "2024-03-05 07:08:09".
        s.Format("%04d-%02u-%02u %02u:%02u:%02u", int(t.year), t.month, t.day, t.hour, t.minute, t.second);
        break;
    }
    case DBVT_STRING: s = *v.m_pstring; break;
    case DBVT_BINARY: {
        const auto& b = v.m_pbinary->m_data;
        // Empty binary data gives "", the same text as a null, and not a bare "0x". The bytes 10
        // and 255 give "0x0AFF".
        if (!b.empty()) {
            s = "0x";
            for (BYTE c : b)
                s.AppendFormat("%02X", unsigned(c));
        }
        break;
    }
    default: break;
    }
    return s;
}

void CQZRecordsetEx::GetFieldText(int nIndex, CString& text) const
{
    if (nIndex < 0 || nIndex >= GetODBCFieldCount())
        throw CDBException(AFX_SQL_ERROR_FIELD_SCHEMA_MISMATCH, "The column index is outside the result.");
    text = ValueText(FieldValue(short(nIndex)), GetODBCFieldInfo(short(nIndex)).m_nSQLType);
}

namespace {

// The pointer leads into the optional's own string, so that string must live until the ODBC call
// returns. An absent value becomes a null pointer, which is a different argument from an empty
// string.
SQLCHAR* Arg(const std::optional<std::string>& s)
{
    return s ? reinterpret_cast<SQLCHAR*>(const_cast<char*>(s->c_str())) : nullptr;
}
SQLSMALLINT ArgLen(const std::optional<std::string>& s) { return s ? SQLSMALLINT(SQL_NTS) : SQLSMALLINT(0); }

void RequireFunction(CDatabase* db, SQLUSMALLINT fn, const char* text)
{
    SQLUSMALLINT supported = SQL_FALSE;
    // Tested before the handle is used, because SQLGetFunctions needs an open connection.
    if (!db || !db->IsOpen())
        throw CDBException(AFX_SQL_ERROR_ILLEGAL_MODE, "The database is not open.");
    if (!SQL_SUCCEEDED(SQLGetFunctions(static_cast<SQLHDBC>(db->GetHandle()), fn, &supported)) || !supported)
        throw CDBException(AFX_SQL_ERROR_API_CONFORMANCE, text);
}

// A catalogue result with fewer columns than expected yields "" here, where GetFieldText would
// throw.
CString Text(const CQZRecordsetEx& rs, int i)
{
    CString s;
    if (i < rs.GetODBCFieldCount())
        rs.GetFieldText(i, s);
    return s;
}

} // namespace

BOOL CQZColumns::Open(const char* q, const char* o, const char* t, const char* c, UINT nOpenType)
{
    RequireFunction(m_pDatabase, SQL_API_SQLCOLUMNS, "<::SQLColumns> not supported.");
    // The texts are kept by the recordset, which may run the call again (Requery)
    auto keep = [](const char* p) { return p ? std::optional<std::string>(p) : std::nullopt; };
    // Each run captures its own copies of the four texts, so the callable does not depend on the
    // caller's pointers. Only the table name varies between runs.
    auto run = [&](const char* table) {
        return OpenWith(nOpenType, readOnly, [q = keep(q), o = keep(o), t = keep(table), c = keep(c)](void* h) {
            return short(SQLColumns(h, Arg(q), ArgLen(q), Arg(o), ArgLen(o), Arg(t), ArgLen(t), Arg(c), ArgLen(c)));
        });
    };
    run(t);
    // A server that folds names keeps the table in lower case
    CString lower(t ? t : "");
    lower.MakeLower();
    // The second run happens only if the first found no row and lowering changes the name:
    // "Orders" is tried again as "orders", while "orders" or a null name is not. TRUE is returned
    // even if neither run finds a row.
    if (GetRowCount() == 0 && t && lower != t)
        run(lower.GetString());
    return TRUE;
}

void CQZColumns::Move(long nRows, WORD wFetchType)
{
    CQZRecordsetEx::Move(nRows, wFetchType);
    // Past either end the members keep the values of the last row read, so callers must test IsEOF
    // before using them.
    if (IsEOF() || IsBOF())
        return;
    // The indexes follow the column order of the SQLColumns result. A null number arrives as ""
    // and is read as 0 by atoi and atol.
    m_strTableQualifier = Text(*this, 0);
    m_strTableOwner = Text(*this, 1);
    m_strTableName = odbc::CanonicalColumnName(Text(*this, 2));
    m_strColumnName = odbc::CanonicalColumnName(Text(*this, 3));
    m_nDataType = odbc::NormalizeSqlType(short(std::atoi(Text(*this, 4))));
    m_strTypeName = Text(*this, 5);
    m_lPrecision = std::atol(Text(*this, 6));
    m_lLength = std::atol(Text(*this, 7));
    m_nScale = std::atoi(Text(*this, 8));
    m_nRadix = std::atoi(Text(*this, 9));
    m_fNullable = std::atoi(Text(*this, 10));
    m_strRemarks = Text(*this, 11);
}

BOOL CQZTables::Open(const char* q, const char* o, const char* t, const char* type, UINT nOpenType)
{
    RequireFunction(m_pDatabase, SQL_API_SQLTABLES, "<::SQLTables> not supported.");
    auto keep = [](const char* p) { return p ? std::optional<std::string>(p) : std::nullopt; };
    // The copies live inside the callable, as in CQZColumns::Open, so the pointers may go away
    // after this call.
    return OpenWith(nOpenType, readOnly, [q = keep(q), o = keep(o), t = keep(t), y = keep(type)](void* h) {
        return short(SQLTables(h, Arg(q), ArgLen(q), Arg(o), ArgLen(o), Arg(t), ArgLen(t), Arg(y), ArgLen(y)));
    });
}

void CQZTables::Move(long nRows, WORD wFetchType)
{
    CQZRecordsetEx::Move(nRows, wFetchType);
    if (IsEOF() || IsBOF())
        return;
    // The indexes follow the column order of the SQLTables result; the base Move above must have
    // succeeded in reaching a row.
    m_strTableQualifier = Text(*this, 0);
    m_strTableOwner = Text(*this, 1);
    m_strTableName = odbc::CanonicalColumnName(Text(*this, 2));
    m_strTableType = Text(*this, 3);
    m_strRemarks = Text(*this, 4);
}
