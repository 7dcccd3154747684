#include "platform/odbc/FailureClass.h"

#include <cstdlib>
#include <cstring>

namespace odbc {

namespace {

// SQLite's primary result codes (sqlite3.h) that say something about the file or the moment,
// not about the statement
Failure SqliteFailure(long code)
{
    switch (code & 0xff) {
    case 1:   // SQLITE_ERROR: no such table or column, a statement it cannot read
    case 18:  // SQLITE_TOOBIG
    case 19:  // SQLITE_CONSTRAINT: NOT NULL, UNIQUE, CHECK, a trigger's RAISE(ABORT)
    case 20:  // SQLITE_MISMATCH
    case 25:  // SQLITE_RANGE
        return Failure::Refused;
    case 11:  // SQLITE_CORRUPT
    case 26:  // SQLITE_NOTADB
        return Failure::NotADatabase;
    case 3:   // SQLITE_PERM
    case 5:   // SQLITE_BUSY
    case 6:   // SQLITE_LOCKED
    case 7:   // SQLITE_NOMEM
    case 8:   // SQLITE_READONLY, also a file moved or deleted under the connection
    case 10:  // SQLITE_IOERR
    case 13:  // SQLITE_FULL
    case 14:  // SQLITE_CANTOPEN
    case 15:  // SQLITE_PROTOCOL
    case 17:  // SQLITE_SCHEMA
        return Failure::Away;
    default: return Failure::Other;
    }
}

} // namespace

bool FirstDiagnostic(const CString& text, CString& state, long& native)
{
    const char* s = text.GetString();
    const char* at = std::strstr(s, "State:");
    if (!at)
        return false;
    at += 6;
    const char* comma = std::strchr(at, ',');
    if (!comma)
        return false;
    state = CString(at, int(comma - at));
    native = 0;
    if (const char* n = std::strstr(comma, "Native:"))
        native = std::strtol(n + 7, nullptr, 10);
    return true;
}

Failure ClassifyFailure(const CString& text)
{
    CString state;
    long native = 0;
    if (!FirstDiagnostic(text, state, native) || state.GetLength() != 5)
        return Failure::Other;
    const int end = text.Find('\n');
    const CString first = end < 0 ? text : text.Left(end);
    if (state == "HY000" && first.Find("Origin:[SQLite]") >= 0)
        return SqliteFailure(native);
    const CString cls = state.Left(2);
    if (state == "HYT00" || state == "HYT01")
        return Failure::Away;
    for (const char* away : {"08", "40", "53", "57", "58"})
        if (cls == away)
            return Failure::Away;
    for (const char* refused : {"21", "22", "23", "27", "38", "39", "42", "44", "P0"})
        if (cls == refused)
            return Failure::Refused;
    return Failure::Other;
}

} // namespace odbc
