// The named recordsets and catalogue queries of the project database.
#include "database/ODBCAccess.h"
#include "database/ODBCRecordset.h"

namespace {
// Counts the named recordsets only, not the two catalogues: with 20 open, the next OpenRecordset
// is refused with code 2.
constexpr int kMaxRecordsets = 20;
}

BOOL CODBCDatabase::OpenRecordset(const char* sFriendlyName, const char* sSQL, const char* sTableName)
{
    auto g = Lock();
    CString name(sFriendlyName ? sFriendlyName : ""), sql(sSQL ? sSQL : ""), table(sTableName ? sTableName : "");
    if (!m_bOpen) {
        SetResult(3, "Database Not Opened!");
        return FALSE;
    }
    if (m_recordsets.GetCount() >= kMaxRecordsets) {
        SetResult(2, "Too many sets open!");
        return FALSE;
    }
    if (name.IsEmpty() && sql.IsEmpty() && table.IsEmpty()) {
        SetResult(1, "Arguments not specified!");
        return FALSE;
    }
    // A taken name is refused, not replaced, so pointers already handed out for it stay good.
    if (m_recordsets.Lookup(name)) {
        SetResult(2, "That friendly name is taken!");
        return FALSE;
    }
    auto* rs = new CQZRecordsetEx(&m_database);
    // The SQL text wins when both are given. With no SQL and the table "Alarm" the statement
    // becomes SELECT * FROM [Alarm].
    const bool bySql = !sql.IsEmpty();
    // The table name goes between brackets; a ']' in it would end them
    if (!bySql && table.Find(']') >= 0) {
        delete rs;
        SetResult(1, "Arguments not specified!");
        return FALSE;
    }
    try {
        rs->Open(CRecordset::dynaset, bySql ? sql : "SELECT * FROM [" + table + "]", CRecordset::executeDirect);
    } catch (const std::exception& e) {
        DbTrace("OpenRecordset: %s\n", e.what());
        // The recordset is not in the map yet, so this is the only pointer to it. The driver's
        // words go to the trace alone; GetDriverError keeps what it had.
        delete rs;
        SetResult(2, bySql ? "ExecDirect with SQL statement failed!" : "ExecDirect with table name failed!");
        return FALSE;
    }
    // From here the map owns the recordset, until CloseRecordset, CloseAllRecordsets or
    // CloseLocked deletes it.
    m_recordsets.SetAt(name, rs);
    Succeed();
    return TRUE;
}

BOOL CODBCDatabase::CloseRecordset(const char* sFriendlyName)
{
    auto g = Lock();
    CQZRecordsetEx* rs = nullptr;
    // GetRecordset has already set the code and message for a closed database, a blank name or an
    // unknown one.
    if (!GetRecordset(sFriendlyName, rs))
        return FALSE;
    rs->Close();
    delete rs;
    m_recordsets.RemoveKey(sFriendlyName);
    Succeed();
    return TRUE;
}

// Named recordsets are deleted, while the two catalogue objects are only closed and kept for the
// next query. With nothing open, or no connection, it still succeeds.
BOOL CODBCDatabase::CloseAllRecordsets()
{
    auto g = Lock();
    m_recordsets.ForEach([](const CString&, CQZRecordsetEx* rs) {
        rs->Close();
        delete rs;
    });
    m_recordsets.RemoveAll();
    if (m_pTables)
        m_pTables->Close();
    if (m_pColumns)
        m_pColumns->Close();
    Succeed();
    return TRUE;
}

// pRecordset is null whenever the answer is FALSE. The pointer stays the property of the map and
// dies when the recordset or the connection is closed, so a caller with other threads about should
// hold Lock() while using it.
BOOL CODBCDatabase::GetRecordset(const char* sFriendlyName, CQZRecordsetEx*& pRecordset)
{
    auto g = Lock();
    pRecordset = nullptr;
    if (!m_bOpen) {
        SetResult(3, "Database Not Opened!");
        return FALSE;
    }
    if (!sFriendlyName || !*sFriendlyName) {
        SetResult(1, "sFriendlyName is invalid!");
        return FALSE;
    }
    CQZRecordsetEx** p = m_recordsets.Lookup(sFriendlyName);
    if (!p) {
        SetResult(2, "sFriendlyName specifies a key that does not exist!");
        return FALSE;
    }
    pRecordset = *p;
    Succeed();
    return TRUE;
}

// Sets the result code like any other call: asking for an unknown name leaves code 2 behind.
// GetRecordset does the locking.
BOOL CODBCDatabase::RecordsetExists(const char* sFriendlyName)
{
    CQZRecordsetEx* rs = nullptr;
    return GetRecordset(sFriendlyName, rs);
}

// Replaces what names held, follows the map's order and leaves the result code alone.
void CODBCDatabase::GetRecordsetNames(CStringArray& names)
{
    auto g = Lock();
    names.clear();
    m_recordsets.ForEach([&](const CString& name, CQZRecordsetEx*) { names.push_back(name); });
}

BOOL CODBCDatabase::QueryOpenTables()
{
    auto g = Lock();
    if (!m_bOpen) {
        SetResult(3, "Database Not Opened!");
        return FALSE;
    }
    // The object is made once and reused, so a pointer from GetTablesRecordset outlives a repeated
    // query, though not the closing of the connection. An open one is closed before it is opened
    // again.
    if (!m_pTables)
        m_pTables = new CQZTables(&m_database);
    else if (m_pTables->IsOpen())
        m_pTables->Close();
    try {
        m_pTables->Open(nullptr, nullptr, nullptr, nullptr);
    } catch (const std::exception& e) {
        // Here the driver's words become the message itself; GetDriverError and GetLastFailure are
        // not updated.
        SetResult(2, e.what());
        return FALSE;
    }
    Succeed();
    return TRUE;
}

BOOL CODBCDatabase::QueryOpenColumns(const char* sTableName)
{
    auto g = Lock();
    if (!m_bOpen) {
        SetResult(3, "Database Not Opened!");
        return FALSE;
    }
    // Refused before the old result is closed, so a blank name leaves the columns queried earlier
    // open.
    if (!sTableName || !*sTableName) {
        SetResult(1, "sTableName is invalid!");
        return FALSE;
    }
    if (!m_pColumns)
        m_pColumns = new CQZColumns(&m_database);
    else if (m_pColumns->IsOpen())
        m_pColumns->Close();
    try {
        m_pColumns->Open(nullptr, nullptr, sTableName, nullptr);
    } catch (const std::exception& e) {
        SetResult(2, e.what());
        return FALSE;
    }
    Succeed();
    return TRUE;
}

// IsTablesOpen makes the checks and sets the code; pTables is null whenever the answer is FALSE.
BOOL CODBCDatabase::GetTablesRecordset(CQZTables*& pTables)
{
    auto g = Lock();
    pTables = nullptr;
    if (!IsTablesOpen())
        return FALSE;
    pTables = m_pTables;
    return TRUE;
}

// Not just a question: it sets the result code, and the message tells a catalogue never queried
// from one that has been closed since.
BOOL CODBCDatabase::IsTablesOpen()
{
    auto g = Lock();
    if (!m_bOpen) {
        SetResult(3, "Database Not Opened!");
        return FALSE;
    }
    if (!m_pTables) {
        SetResult(2, "QueryOpenTables was not called to create the CQZTables object!");
        return FALSE;
    }
    if (!m_pTables->IsOpen()) {
        SetResult(2, "The tables recordset is not open!");
        return FALSE;
    }
    Succeed();
    return TRUE;
}

// Ownership is as for the tables: the object belongs to the database and is deleted in
// CloseLocked.
BOOL CODBCDatabase::GetColumnsRecordset(CQZColumns*& pColumns)
{
    auto g = Lock();
    pColumns = nullptr;
    if (!IsColumnsOpen())
        return FALSE;
    pColumns = m_pColumns;
    return TRUE;
}

// Independent of the tables catalogue: either can be open without the other.
BOOL CODBCDatabase::IsColumnsOpen()
{
    auto g = Lock();
    if (!m_bOpen) {
        SetResult(3, "Database Not Opened!");
        return FALSE;
    }
    if (!m_pColumns) {
        SetResult(2, "QueryOpenColumns was not called to create the CQZColumns object!");
        return FALSE;
    }
    if (!m_pColumns->IsOpen()) {
        SetResult(2, "The tables recordset is not open!");
        return FALSE;
    }
    Succeed();
    return TRUE;
}
