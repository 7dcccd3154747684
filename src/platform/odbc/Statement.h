#pragma once
// A statement handle, and the reading of a result's columns into CDBVariants, for code above
// this layer that calls the driver manager itself (catalog functions, a fetch loop of its
// own). Handles cross as void*, as CDatabase::GetHandle gives them: the driver manager's
// headers (OdbcApi.h) stay in .cpp files.
#include "platform/base/RunLimit.h"
#include "platform/odbc/CDBVariant.h"

#include <memory>
#include <string>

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

// A statement that must not outlast what runs it: a script's statement ends with the script
// (its time limit, its memory bound, a shutdown), and any statement ends at its own time-out or
// when the player grows by more than the memory bound while it runs. The driver is told the
// time-out too (SQL_ATTR_QUERY_TIMEOUT), but drivers differ in what they make of it, so the
// watchdog cancels the statement itself (SQLCancel, which the driver manager lets another
// thread call while the statement runs). Made after the handle, before the statement runs.
class StatementWatch {
public:
    // seconds 0: no time-out of its own
    StatementWatch(void* hstmt, unsigned long seconds);
    // Waits for a cancel that is still being sent (the handle is freed after this)
    ~StatementWatch();
    StatementWatch(const StatementWatch&) = delete;
    StatementWatch& operator=(const StatementWatch&) = delete;
    // The statement was cancelled, or must not start
    bool Stopped() const { return m_limit.Expired(); }
    // Why, for the error text ("the statement was stopped: ...")
    std::string Why() const;

    static constexpr std::int64_t kMemoryBound = std::int64_t(512) * 1024 * 1024;

    struct Cancel;

private:
    unsigned long m_seconds;
    std::shared_ptr<Cancel> m_cancel;
    RunLimit m_limit;
};

// Reads column `col` (1-based) of the statement's current row into `value`, as the column's
// SQL type says (a type as NormalizeSqlType gives it): bit, tiny, short and long integers,
// doubles for every floating type, dates for date, time and timestamp columns, bytes for the
// binary ones, and text, whole, for all the others. A NULL leaves `value` null, and so does a
// value the driver cannot convert to its column's type (SQLSTATE 22..., 07006); any other
// failure throws CDBException.
void ReadColumn(void* hstmt, unsigned short col, short sqlType, CDBVariant& value);

} // namespace odbc
