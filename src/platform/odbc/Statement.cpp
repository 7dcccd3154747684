#include "platform/odbc/Statement.h"

#include "platform/odbc/OdbcInternal.h"

#include <condition_variable>
#include <mutex>
#include <thread>

namespace odbc {

using namespace detail;

Statement::Statement(void* hdbc)
{
    SQLHSTMT h = SQL_NULL_HSTMT;
    SQLRETURN rc = SQLAllocHandle(SQL_HANDLE_STMT, hdbc, &h);
    if (!SQL_SUCCEEDED(rc))
        Throw(rc, SQL_HANDLE_DBC, hdbc);
    m_h = h;
}

Statement::~Statement()
{
    if (m_h != SQL_NULL_HSTMT)
        SQLFreeHandle(SQL_HANDLE_STMT, m_h);
}

void Statement::Check(short rc) const
{
    detail::Check(rc, SQL_HANDLE_STMT, m_h);
}

void CancelStatement(void* hstmt)
{
    if (hstmt != SQL_NULL_HSTMT)
        SQLCancel(hstmt);
}

namespace {
int Milliseconds(unsigned long seconds)
{
    return seconds == 0 ? 0 : seconds >= 2000000ul ? 2000000000 : static_cast<int>(seconds * 1000);
}
} // namespace

// The cancel of one statement: sent from a thread of its own, since a driver may wait in
// SQLCancel for a lock the running statement holds (or for a server that does not answer), and
// the watchdog that asks for it serves every script
struct StatementWatch::Cancel {
    std::mutex mutex;
    std::condition_variable idle;
    bool ended = false; // the statement's handle is about to go
    int sending = 0;
};

StatementWatch::StatementWatch(void* hstmt, unsigned long seconds)
    : m_seconds(seconds), m_cancel(std::make_shared<Cancel>()),
      m_limit(
          Milliseconds(seconds),
          [hstmt, cancel = m_cancel] {
              std::thread([hstmt, cancel] {
                  std::unique_lock lock(cancel->mutex);
                  if (cancel->ended)
                      return;
                  ++cancel->sending;
                  lock.unlock();
                  SQLCancel(static_cast<SQLHSTMT>(hstmt));
                  lock.lock();
                  --cancel->sending;
                  cancel->idle.notify_all();
              }).detach();
          },
          kMemoryBound)
{
    if (seconds)
        SQLSetStmtAttr(static_cast<SQLHSTMT>(hstmt), SQL_ATTR_QUERY_TIMEOUT, reinterpret_cast<SQLPOINTER>(SQLULEN(seconds)), 0);
}

StatementWatch::~StatementWatch()
{
    std::unique_lock lock(m_cancel->mutex);
    m_cancel->ended = true;
    m_cancel->idle.wait(lock, [this] { return m_cancel->sending == 0; });
}

std::string StatementWatch::Why() const
{
    if (m_limit.Stopped()) return "the player is shutting down";
    if (m_limit.EndedWithItsRun()) return "the script that ran it was stopped";
    if (m_limit.OutOfMemory()) return "its rows made the player grow by more than 512 MB";
    return "it ran past its time-out of " + std::to_string(m_seconds) + " s";
}

namespace {

// A conversion the driver refuses (a text where a number or date was declared) leaves the
// field NULL rather than failing the whole result
bool ReadTyped(SQLHSTMT h, SQLUSMALLINT col, SQLSMALLINT ctype, void* buf, SQLLEN len)
{
    SQLLEN ind = SQL_NULL_DATA;
    SQLRETURN rc = SQLGetData(h, col, ctype, buf, len, &ind);
    if (SQL_SUCCEEDED(rc))
        return ind != SQL_NULL_DATA;
    CString st = FirstState(SQL_HANDLE_STMT, h);
    if (st.Left(2) == "22" || st == "07006")
        return false;
    Throw(rc, SQL_HANDLE_STMT, h);
}

} // namespace

void ReadColumn(void* hstmt, unsigned short col, short sqlType, CDBVariant& v)
{
    SQLHSTMT h = hstmt;
    switch (sqlType) {
    case SQL_BIT: {
        unsigned char b = 0;
        if (ReadTyped(h, col, SQL_C_BIT, &b, 1))
            v.SetBool(b ? TRUE : FALSE);
        break;
    }
    case SQL_TINYINT: {
        unsigned char b = 0;
        if (ReadTyped(h, col, SQL_C_UTINYINT, &b, 1))
            v.SetUChar(b);
        break;
    }
    case SQL_SMALLINT: {
        SQLSMALLINT s = 0;
        if (ReadTyped(h, col, SQL_C_SSHORT, &s, sizeof s))
            v.SetShort(s);
        break;
    }
    case SQL_INTEGER: {
        SQLINTEGER l = 0;
        if (ReadTyped(h, col, SQL_C_SLONG, &l, sizeof l))
            v.SetLong(l);
        break;
    }
    case SQL_REAL: // kept as a double: a float column must read back as written
    case SQL_FLOAT:
    case SQL_DOUBLE: {
        double d = 0;
        if (ReadTyped(h, col, SQL_C_DOUBLE, &d, sizeof d))
            v.SetDouble(d);
        break;
    }
    case SQL_DATE:
    case SQL_TIME:
    case SQL_TIMESTAMP: {
        SQL_TIMESTAMP_STRUCT ts{};
        if (ReadTyped(h, col, SQL_C_TIMESTAMP, &ts, sizeof ts))
            v.SetDate(FromSqlTimestamp(ts));
        break;
    }
    case SQL_BINARY:
    case SQL_VARBINARY:
    case SQL_LONGVARBINARY: {
        std::string bytes;
        if (GetDataBinary(h, col, bytes))
            v.SetBinary(reinterpret_cast<const BYTE*>(bytes.data()), bytes.size());
        break;
    }
    default: { // texts, numerics, big integers, wide texts
        CString s;
        if (GetDataText(h, col, s))
            v.SetString(s);
        break;
    }
    }
}

} // namespace odbc
