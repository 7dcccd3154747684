/*
 * Holds the process's one ODBC environment, turns a handle's diagnostic records into an exception,
 * and reads columns of any length. FirstState looks at the first record alone, which is how the
 * piecewise reader tells a truncated piece from a finished value. ReadDiagnostics gathers the
 * records' texts, and Diagnosed wraps them with the return code. Diagnostics belong to the last
 * call on a handle, so they must be read before that handle is used again.
 */
#include "platform/odbc/OdbcInternal.h"

#include <mutex>

namespace odbc::detail {

SQLHENV Environment()
{
    // The initialiser runs once, even when several threads arrive together. A failed allocation is
    // kept as well: later calls then return SQL_NULL_HENV without another try.
    static SQLHENV env = [] {
        SQLHENV h = SQL_NULL_HENV;
        if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &h)))
            return SQLHENV(SQL_NULL_HENV);
        SQLSetEnvAttr(h, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
        return h;
    }();
    return env;
}

void ReadDiagnostics(SQLSMALLINT handleType, SQLHANDLE h, CString& strError, CString& strState)
{
    // ODBC counts diagnostic records from 1. Both strings are appended to, never cleared here, so
    // a caller passes empty ones to get this handle's records alone.
    for (SQLSMALLINT i = 1; h != SQL_NULL_HANDLE && i <= 8; ++i) {
        SQLCHAR state[6] = {};
        SQLINTEGER native = 0;
        SQLCHAR msg[1024] = {};
        SQLSMALLINT len = 0;
        SQLRETURN rc = SQLGetDiagRec(handleType, h, i, state, &native, msg, sizeof msg, &len);
        if (!SQL_SUCCEEDED(rc))
            break;
        if (!strError.IsEmpty())
            strError += "\n";
        strError += reinterpret_cast<const char*>(msg);
        strState.AppendFormat("State:%s,Native:%ld,Origin:%s\n", reinterpret_cast<const char*>(state), long(native),
                              reinterpret_cast<const char*>(msg));
    }
}

CString FirstState(SQLSMALLINT handleType, SQLHANDLE h)
{
    SQLCHAR state[6] = {};
    SQLINTEGER native = 0;
    // Only the state is wanted. A message cut to this size makes the call return
    // SQL_SUCCESS_WITH_INFO, which still counts as success.
    SQLCHAR msg[8];
    SQLSMALLINT len = 0;
    if (h == SQL_NULL_HANDLE || !SQL_SUCCEEDED(SQLGetDiagRec(handleType, h, 1, state, &native, msg, sizeof msg, &len)))
        return CString();
    return CString(reinterpret_cast<const char*>(state));
}

CDBException Diagnosed(SQLRETURN rc, SQLSMALLINT handleType, SQLHANDLE h)
{
    CString err, state;
    ReadDiagnostics(handleType, h, err, state);
    if (err.IsEmpty())
        err.Format("The driver reported return code %d without a message.", int(rc));
    return CDBException(rc, err, state);
}

namespace {

// Reads a column whole, in as many pieces as it takes. A piece fills the buffer less the
// terminator the driver puts after text (`terminator` bytes) when more follows, or when the
// length is unknown.
template <class Append>
bool GetDataPieces(SQLHSTMT h, SQLUSMALLINT col, SQLSMALLINT ctype, size_t terminator, Append append)
{
    char buf[4096];
    const size_t full = sizeof buf - terminator;
    for (int piece = 0;; ++piece) {
        SQLLEN ind = 0;
        SQLRETURN rc = SQLGetData(h, col, ctype, buf, sizeof buf, &ind);
        // After at least one piece this means the value has been read to its end; on the first
        // call it gives false, just as NULL does.
        if (rc == SQL_NO_DATA)
            return piece > 0;
        if (!SQL_SUCCEEDED(rc))
            Throw(rc, SQL_HANDLE_STMT, h);
        if (ind == SQL_NULL_DATA)
            return false;
        // The indicator tells what was left before this call, not what the buffer got. A text of
        // 5000 bytes reports 5000 and yields 4095, then reports 905 and yields 905.
        append(buf, (ind == SQL_NO_TOTAL || ind > SQLLEN(full)) ? full : size_t(ind));
        if (rc == SQL_SUCCESS)
            return true;
        if (FirstState(SQL_HANDLE_STMT, h) != "01004") // not truncation: we have it all
            return true;
    }
}

} // namespace

bool GetDataText(SQLHSTMT h, SQLUSMALLINT col, CString& out)
{
    out.Empty();
    return GetDataPieces(h, col, SQL_C_CHAR, 1, [&out](const char* p, size_t n) { out.Append(p, int(n)); });
}

bool GetDataBinary(SQLHSTMT h, SQLUSMALLINT col, std::string& out)
{
    out.clear();
    return GetDataPieces(h, col, SQL_C_BINARY, 0, [&out](const char* p, size_t n) { out.append(p, n); });
}

} // namespace odbc::detail
