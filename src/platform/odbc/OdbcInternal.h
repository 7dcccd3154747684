#pragma once
// Shared by the .cpp files of this layer only: the driver manager's headers and the helpers
// that turn its diagnostics into our exception.
#include "platform/base/CString.h"
#include "platform/odbc/CDBException.h"
#include "platform/odbc/OdbcTypes.h"
#include "platform/odbc/Statement.h"

#include "platform/odbc/OdbcApi.h"

namespace odbc::detail {

// The one ODBC 3 environment of the process (created on first use, never freed)
SQLHENV Environment();

// Diagnostics of a handle as the exception's two texts
void ReadDiagnostics(SQLSMALLINT handleType, SQLHANDLE h, CString& strError, CString& strState);
// The first SQLSTATE of a handle ("" when none)
CString FirstState(SQLSMALLINT handleType, SQLHANDLE h);

// The exception for a failed call, from the handle's diagnostics. A caller that resets the
// handle before throwing builds it first: the reset clears the diagnostics.
CDBException Diagnosed(SQLRETURN rc, SQLSMALLINT handleType, SQLHANDLE h);
[[noreturn]] inline void Throw(SQLRETURN rc, SQLSMALLINT handleType, SQLHANDLE h)
{
    throw Diagnosed(rc, handleType, h);
}
inline void Check(SQLRETURN rc, SQLSMALLINT handleType, SQLHANDLE h)
{
    if (!SQL_SUCCEEDED(rc) && rc != SQL_NO_DATA)
        Throw(rc, handleType, h);
}

// A statement handle freed on every path (the driver manager's handles are void*)
using Stmt = odbc::Statement;

// The API's timestamp record as the layer's own
inline DBTIMESTAMP FromSqlTimestamp(const SQL_TIMESTAMP_STRUCT& ts)
{
    DBTIMESTAMP t;
    t.year = ts.year;
    t.month = ts.month;
    t.day = ts.day;
    t.hour = ts.hour;
    t.minute = ts.minute;
    t.second = ts.second;
    t.fraction = ts.fraction;
    return t;
}

// Reads one column of the current row as text, whole, in as many pieces as it takes.
// Returns false for NULL.
bool GetDataText(SQLHSTMT h, SQLUSMALLINT col, CString& out);
// Reads one column as bytes, whole. Returns false for NULL.
bool GetDataBinary(SQLHSTMT h, SQLUSMALLINT col, std::string& out);

} // namespace odbc::detail
