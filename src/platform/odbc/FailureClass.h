#pragma once
// What a failed call says about the database, read from the driver's first diagnostic record
// ("State:%s,Native:%ld,Origin:%s", as CDBException keeps it):
//
//   Away      the connection is gone or the database cannot be reached now: SQLSTATE class 08,
//             the time-outs HYT00 and HYT01, and the server's own passing states (57
//             operator intervention, 53 insufficient resources, 58 system error, 40 a
//             transaction rolled back by the server). Trying again later can succeed.
//   Refused   the database refuses this statement for good: 21 cardinality, 22 data (a
//             value too long), 23 integrity (NOT NULL, a key, a check), 27 a triggered data
//             change, 42 syntax or access rule (no such table), 44 check option, 38 and 39
//             routines, P0 a raise in a server procedure (a trigger refusing a row). The same
//             statement fails the same way however often it is tried.
//   NotADatabase  the file opened is not a database of the driver's kind (or is damaged).
//   Other     anything else, and failures without a diagnostic record.
//
// The SQLite driver reports every failure as HY000 and puts SQLite's own result code in the
// native number; its messages start with "[SQLite]". Those are classed by that code.
#include "platform/base/CString.h"

namespace odbc {

enum class Failure { None, Away, Refused, NotADatabase, Other };

Failure ClassifyFailure(const CString& stateNativeOrigin);

// The first record's SQLSTATE and native number; false when the text holds no record
bool FirstDiagnostic(const CString& stateNativeOrigin, CString& state, long& native);

} // namespace odbc
