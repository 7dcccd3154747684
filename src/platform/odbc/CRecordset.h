#pragma once
// A result set, as the framework's CRecordset offers it to the player: open a SELECT (or a
// catalogue function), walk its rows, read and change fields, add and delete rows.
//
// Ours is a snapshot: Open reads the whole result into memory, so positioning is exact and
// the connection is free again at once. Values are read whole (long texts and blocks too)
// and in full precision: every floating column is kept as a double.
//
// Changes (AddNew / Edit / Delete, then Update) are written with INSERT, UPDATE and DELETE on
// the one table of the SELECT, a row being found by the table's primary key; then the
// statement runs again so the snapshot shows the table as it is. A result that joins tables,
// or whose table has no primary key among its columns, can be appended to (when it names one
// table) but not edited.
#include "platform/base/CString.h"
#include "platform/odbc/CDBException.h"
#include "platform/odbc/CDBVariant.h"

#include <functional>
#include <vector>

class CDatabase;

struct CODBCFieldInfo {
    CString m_strName;        // as the player's statements spell it (see CanonicalColumnName)
    short m_nSQLType = 0;     // ODBC 2 numbering for dates and times
    unsigned long m_nPrecision = 0;
    short m_nScale = 0;
    short m_nNullability = 0; // 0 no nulls, 1 nullable, 2 unknown
    CString m_strLabel;
    BOOL m_bUpdatable = TRUE;
    BOOL m_bAutoIncrement = FALSE;
};

constexpr UINT AFX_DB_USE_DEFAULT_TYPE = 0xFFFFFFFF;

// Fetch orientations of Move
enum : WORD {
    SQL_FETCH_NEXT_ = 1,
    SQL_FETCH_FIRST_ = 2,
    SQL_FETCH_LAST_ = 3,
    SQL_FETCH_PRIOR_ = 4,
    SQL_FETCH_ABSOLUTE_ = 5,
    SQL_FETCH_RELATIVE_ = 6,
};

class CRecordset {
public:
    enum OpenType { dynaset = 0, snapshot = 1, forwardOnly = 2, dynamic = 3 };
    enum OpenOptions : DWORD {
        none = 0x0,
        readOnly = 0x0004,
        appendOnly = 0x0008,
        skipDeletedRecords = 0x0010,
        noDirtyFieldCheck = 0x0020,
        useBookmarks = 0x0100,
        executeDirect = 0x2000,
    };
    enum EditMode { noMode = 0, edit = 1, addnew = 2 };

    explicit CRecordset(CDatabase* pDatabase = nullptr);
    virtual ~CRecordset();
    CRecordset(const CRecordset&) = delete;
    CRecordset& operator=(const CRecordset&) = delete;

    // Runs the statement (a bare table name means all its columns) and stands on the first
    // row. A driver failure throws CDBException; FALSE is never returned for it.
    virtual BOOL Open(UINT nOpenType = AFX_DB_USE_DEFAULT_TYPE, const char* lpszSQL = nullptr, DWORD dwOptions = none);
    virtual void Close();
    BOOL IsOpen() const { return m_bOpen; }
    // Runs the statement again; the position goes back to the first row
    virtual BOOL Requery();

    BOOL IsEOF() const { return m_bEOF; }
    BOOL IsBOF() const { return m_bBOF; }
    BOOL IsDeleted() const { return FALSE; }

    // Moving off either end leaves the recordset past that end; moving when it is already
    // there, or in an empty result, throws AFX_SQL_ERROR_NO_DATA_FOUND.
    virtual void Move(long nRows, WORD wFetchType = SQL_FETCH_RELATIVE_);
    void MoveNext() { Move(1, SQL_FETCH_NEXT_); }
    void MovePrev() { Move(-1, SQL_FETCH_PRIOR_); }
    void MoveFirst() { Move(1, SQL_FETCH_FIRST_); }
    void MoveLast() { Move(-1, SQL_FETCH_LAST_); }
    void SetAbsolutePosition(long nRows) { Move(nRows, SQL_FETCH_ABSOLUTE_); }

    // The rows seen so far (the highest position reached, plus one)
    long GetRecordCount() const { return m_nHighWater; }
    // 0-based position of the current row, -1 when there is none
    long GetCurrentIndex() const { return (m_bEOF || m_bBOF) ? -1 : m_nCurrent; }
    // All rows of the snapshot
    long GetRowCount() const { return long(m_rows.size()); }

    short GetODBCFieldCount() const { return short(m_columns.size()); }
    const CODBCFieldInfo& GetODBCFieldInfo(short nIndex) const;
    void GetODBCFieldInfo(short nIndex, CODBCFieldInfo& info) const { info = GetODBCFieldInfo(nIndex); }
    // -1 when absent; names compared without regard to case
    short GetFieldIndexByName(const char* lpszName) const;

    void GetFieldValue(short nIndex, CDBVariant& value) const;
    void GetFieldValue(const char* lpszName, CDBVariant& value) const;
    const CDBVariant& FieldValue(short nIndex) const;
    BOOL IsFieldNull(short nIndex) const { return FieldValue(nIndex).m_dwType == DBVT_NULL; }

    BOOL CanUpdate() const;
    BOOL CanAppend() const;
    BOOL CanScroll() const { return m_nOpenType != forwardOnly; }
    BOOL CanTransact() const;
    void AddNew();
    void Edit();
    // Writes the pending change; FALSE when no field was changed
    BOOL Update();
    void CancelUpdate() { m_editMode = noMode; }
    void Delete();
    EditMode GetEditMode() const { return m_editMode; }
    // While in AddNew or Edit
    void SetFieldValue(short nIndex, const CDBVariant& value);
    void SetFieldNull(short nIndex);
    const CDBVariant& EditValue(short nIndex) const;

    CString GetSQL() const { return m_strSQL; }
    CString GetTableName() const { return m_strTable; }

    CDatabase* m_pDatabase;
    CString m_strSQL;   // the statement as given
    CString m_strFilter;
    CString m_strSort;
    UINT m_nFields = 0;

protected:
    virtual CString GetDefaultSQL() { return CString(); }
    virtual CString GetDefaultConnect() { return CString("ODBC;"); }
    // Opens the result of a catalogue or other function run on a fresh statement handle
    // (SQLHSTMT); `run` returns the API's result code.
    BOOL OpenWith(UINT nOpenType, DWORD dwOptions, const std::function<short(void* hstmt)>& run);

private:
    void Fetch(void* hstmt);
    void FindTableAndKey();
    void CheckCurrent() const;
    void RunUpdate();

    std::vector<CODBCFieldInfo> m_columns;
    std::vector<std::vector<CDBVariant>> m_rows;
    long m_nCurrent = -1;
    long m_nHighWater = 0;
    BOOL m_bOpen = FALSE;
    BOOL m_bEOF = TRUE;
    BOOL m_bBOF = TRUE;
    UINT m_nOpenType = snapshot;
    DWORD m_dwOptions = none;
    std::function<short(void*)> m_run; // set for catalogue results, which cannot be edited

    CString m_strTable;          // the one table of the SELECT, "" when none
    std::vector<short> m_keyCols; // result columns of the table's primary key
    EditMode m_editMode = noMode;
    std::vector<CDBVariant> m_edit;
    std::vector<bool> m_dirty;
};
