#pragma once
// A statement handle, and the reading of a result's columns into CDBVariants, for code above
// this layer that calls the driver manager itself (catalog functions, a fetch loop of its
// own). Handles cross as void*, as CDatabase::GetHandle gives them: the driver manager's
// headers (OdbcApi.h) stay in .cpp files.
#include "platform/odbc/CDBVariant.h"

namespace odbc {

// A statement handle of a connection, freed on every path. Throws CDBException when the
// driver manager cannot make one.
class Statement {
public:
    explicit Statement(void* hdbc);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    void* get() const { return m_h; }
    // Throws CDBException with the statement's diagnostics when rc is a failure (neither
    // success nor "no data"), so that a caller reports the driver's words instead of a count
    void Check(short rc) const;

private:
    void* m_h = nullptr;
};

// Asks the driver to stop what the statement does now (SQLCancel), from any thread; a driver
// may take as long over it as over a connection to its server
void CancelStatement(void* hstmt);

// Reads column `col` (1-based) of the statement's current row into `value`, as the column's
// SQL type says (a type as NormalizeSqlType gives it): bit, tiny, short and long integers,
// doubles for every floating type, dates for date, time and timestamp columns, bytes for the
// binary ones, and text, whole, for all the others. A NULL leaves `value` null, and so does a
// value the driver cannot convert to its column's type (SQLSTATE 22..., 07006); any other
// failure throws CDBException.
void ReadColumn(void* hstmt, unsigned short col, short sqlType, CDBVariant& value);

} // namespace odbc
