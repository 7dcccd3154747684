// A statement's rows fetched whole.
#include "database/RowFetch.h"

#include "database/DatabaseReader.h"
#include "platform/odbc/OdbcApi.h"
#include "platform/odbc/Statement.h"

namespace {

struct Column {
    CString name;
    SQLSMALLINT sqlType;
    // False for a column the driver could not describe. Its entry stays in the list so that index
    // i still means driver column i + 1.
    bool described;
};

std::vector<Column> DescribeColumns(SQLHSTMT h)
{
    std::vector<Column> cols;
    SQLSMALLINT n = 0;
    SQLNumResultCols(h, &n);
    for (SQLUSMALLINT c = 1; c <= SQLUSMALLINT(n); ++c) {
        SQLCHAR name[256] = {};
        SQLSMALLINT nl = 0, type = 0, scale = 0, nullable = 0;
        SQLULEN size = 0;
        if (!SQL_SUCCEEDED(SQLDescribeCol(h, c, name, sizeof name, &nl, &type, &size, &scale, &nullable))) {
            cols.push_back(Column{CString(), 0, false}); // left out
            continue;
        }
        cols.push_back(
            Column{odbc::CanonicalColumnName(reinterpret_cast<char*>(name)), odbc::NormalizeSqlType(type), true});
    }
    return cols;
}

// Tells the read which statement runs, for as long as it runs
class Watched {
public:
    // An Attach that answers false is treated as a cancelled read. The throw leaves the
    // constructor, so the destructor does not run and Detach is not called for it.
    Watched(CDatabaseRead* read, void* h) : m_read(read)
    {
        if (m_read && !m_read->Attach(h))
            throw CDBException(SQL_ERROR, CDatabaseRead::kCancelledText);
    }
    ~Watched()
    {
        if (m_read)
            m_read->Detach();
    }
    Watched(const Watched&) = delete;
    Watched& operator=(const Watched&) = delete;
    void ThrowIfCancelled() const
    {
        if (m_read && m_read->IsCancelled())
            throw CDBException(SQL_ERROR, CDatabaseRead::kCancelledText);
    }

private:
    CDatabaseRead* m_read;
};

} // namespace

// Rows are appended to out one by one, so a throw midway leaves those fetched so far in out.rows,
// while out.columns is filled only after the last row and is still empty.
void FetchRows(CDatabase& db, const char* sql, CFetchedRows& out, CDatabaseRead* read)
{
    out.rows.clear();
    out.columns.clear();
    auto connection = db.LockConnection();
    odbc::Statement st(db.GetHandle());
    SQLHSTMT h = st.get();
    // Declared after st and so destroyed before it: the read is detached from the handle while the
    // statement still exists.
    const Watched watch(read, h);
    // A script's query ends with the script, and every query at the connection's time-out
    const odbc::StatementWatch limit(h, db.GetQueryTimeout());
    auto throwIfStopped = [&limit] {
        if (limit.Stopped())
            throw CDBException(SQL_ERROR, ("The statement was stopped: " + limit.Why()).c_str());
    };
    throwIfStopped();
    const CString adapted = db.AdaptSQL(sql);
    // Success with information is success: a warning from the driver does not cost the rows
    st.Check(SQLPrepare(h, reinterpret_cast<SQLCHAR*>(const_cast<char*>(adapted.GetString())), SQL_NTS));
    SQLRETURN rc = SQLExecute(h);
    // Asked before the return code is judged, so a statement ended by the limit reports
    // limit.Why() and not the driver's own error.
    throwIfStopped();
    // ODBC gives this code when an update or delete touched no row; there is nothing to fetch
    // then.
    if (rc == SQL_NO_DATA)
        return;
    watch.ThrowIfCancelled();
    st.Check(rc);
    std::vector<Column> cols;
    bool described = false;
    for (;;) {
        rc = SQLFetch(h);
        if (!SQL_SUCCEEDED(rc)) {
            watch.ThrowIfCancelled();
            throwIfStopped();
            // The normal end comes through here too, as SQL_NO_DATA, which Check has to let pass
            // for the break to be reached.
            st.Check(rc);
            break;
        }
        // Runs once, at the first row, so a result without rows also gives no column names.
        if (!described) {
            described = true;
            cols = DescribeColumns(h);
        }
        auto row = std::make_unique<CODBCRow>();
        for (size_t i = 0; i < cols.size(); ++i) {
            const Column& c = cols[i];
            if (!c.described)
                continue;
            CDBVariant v;
            try {
                odbc::ReadColumn(h, SQLUSMALLINT(i + 1), c.sqlType, v);
            } catch (const CDBException&) {
                // a column the driver fails to give is NULL in this row; the others stand
            }
            row->SetAt(c.name, std::move(v));
        }
        out.rows.push_back(std::move(row));
        watch.ThrowIfCancelled();
    }
    for (const Column& c : cols)
        if (c.described)
            out.columns.push_back(c.name);
}
