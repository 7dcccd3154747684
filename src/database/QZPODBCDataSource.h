#pragma once
// The data source of the script queries: any ODBC data source seen as a table of texts, read
// and written by column and row number, with appending, deleting, sorting and searching.
// Rows are counted from 0; row -1 names the column headings. Used on one thread at a time.
#include "platform/base/CString.h"
#include "platform/odbc/CDatabase.h"
#include "platform/odbc/CRecordset.h"

#include <functional>
#include <memory>
#include <vector>

class CDataSourceBase {
public:
    virtual ~CDataSourceBase() = default;
    void SetID(int n) { m_nID = n; }
    int GetID() const { return m_nID; }

    virtual int Open(const char* lpszDSN, const char* lpszStatement) { return -1; }
    virtual int Close() { return -1; }
    virtual int CheckFirstRecord() { return -1; }
    virtual int GetNumCols() { return -1; }
    virtual int GetColName(int nCol, CString& strName) { return -1; }
    virtual int GetColSqlType(int nCol, int& nType) { return -1; }
    virtual int AppendRow() { return -1; }
    virtual int DeleteRow(int nRow) { return -1; }
    virtual int GetCellText(int nCol, int nRow, CString& strText) { return -1; }
    virtual int SetCellText(int nCol, int nRow, const char* lpszText) { return -1; }
    virtual int FindText(CString& strText, int nStartRow, int& nCol, int& nRow, int nFlags) { return -1; }
    virtual int SortByColumns(const int* pCols, int nCount, int nOrder) { return -1; }
    virtual int SortByColumn(int nCol, int nOrder) { return -1; }
    virtual int FetchAhead(int nFirst, int nCount, int& nAvailable) { return -1; }
    virtual int BeginTransaction() { return -1; }
    virtual int RollbackTransaction() { return -1; }
    virtual int CommitTransaction() { return -1; }

private:
    int m_nID = -1;
};

// The connection of a data source
class CQZDBase : public CDatabase {
public:
    CQZDBase() = default;
    ~CQZDBase() override = default;
    BOOL m_bJetDriver = FALSE;
};

struct ODBCColumnInfo {
    CString m_strName;
    CString m_strLabel;
    SHORT m_nSQLType = 0;
    ULONG m_nPrecision = 0;
    SHORT m_nScale = 0;
    SHORT m_nNullable = 0;
    BOOL m_bUpdatable = TRUE;
    BOOL m_bAutoIncrement = FALSE;
};

// A recordset whose columns are found when it opens. The values live in the snapshot of the
// base class, at full precision (floating columns as doubles, big integers as their text).
class CQZPODBCRecordset : public CRecordset {
public:
    explicit CQZPODBCRecordset(CDatabase* pDatabase) : CRecordset(pDatabase) {}
    // Fails (FALSE, or CDBException from the driver) when a column has a type we cannot hold
    BOOL Open(UINT nOpenType = AFX_DB_USE_DEFAULT_TYPE, const char* lpszSQL = nullptr, DWORD dwOptions = none) override;
    const std::vector<ODBCColumnInfo>& Columns() const { return m_info; }
    CString m_strConnectOverride;

protected:
    CString GetDefaultConnect() override;

private:
    std::vector<ODBCColumnInfo> m_info;
};

struct ODBCTableEntry {
    char szCatalog[128] = {};
    char szSchema[128] = {};
    char szTableName[128] = {};
    char szTableType[128] = {};
    char szRemarks[255] = {};
};

class CQZPODBCDataSource : public CDataSourceBase {
public:
    CQZPODBCDataSource() = default;
    ~CQZPODBCDataSource() override;

    int Connect(const char* lpszDSN, const char* lpszStatement, int nReserved, int nOpenType, int nOptions,
                const char* lpszUser, const char* lpszPassword);
    int Open(const char* lpszDSN, const char* lpszStatement) override
    {
        return Connect(lpszDSN, lpszStatement, 0, 0, 0, nullptr, nullptr);
    }
    int Close() override;

    int CheckFirstRecord() override;
    int GetNumCols() override;
    int GetColName(int nCol, CString& strName) override;
    int GetColSqlType(int nCol, int& nType) override;
    int GetNumRows();
    int GotoRow(int nRow);
    int GetCellText(int nCol, int nRow, CString& strText) override;
    int FindText(CString& strText, int nStartRow, int& nCol, int& nRow, int nFlags) override;
    int FetchAhead(int nFirst, int nCount, int& nAvailable) override;

    int SetCellText(int nCol, int nRow, const char* lpszText) override;
    int AppendRow() override;
    int AppendRowValues(std::vector<CString> texts, int nCount);
    int DeleteRow(int nRow) override;
    int SortByColumns(const int* pCols, int nCount, int nOrder) override;
    int SortByColumn(int nCol, int nOrder) override { return SortByColumns(&nCol, 1, nOrder); }

    int BeginTransaction() override;
    int RollbackTransaction() override;
    int CommitTransaction() override;

    void SetConnectString(const char* s) { m_strConnectOverride = s ? s : ""; }
    CString GetConnectString() const { return m_strConnectOverride; }
    CQZPODBCRecordset* GetRecordset() { return m_pRecordset.get(); }
    int GetCurrentRecordIndex() const { return m_pRecordset ? int(m_pRecordset->GetCurrentIndex()) : -1; }
    CString GetDriverName() const { return m_pDatabase ? m_pDatabase->GetDriverName() : CString(); }
    const ODBCTableEntry* GetTableEntry(int nIndex) const
    {
        return nIndex >= 0 && nIndex < int(m_nTableCount) ? &m_tables[size_t(nIndex)] : nullptr;
    }
    int GetCurrentRow() const { return m_nCurrentRow; }
    CString GetStatement() const { return m_strStatement; }

    // The connect text Connect builds (values quoted so they cannot add attributes)
    static CString BuildConnectString(const char* lpszDSN, const char* lpszUser, const char* lpszPassword);

private:
    int SetFieldFromText(int nCol, const char* lpszText);
    // Adds a row, lets fill set its fields, writes it and stands on the first row; fill's
    // non-zero answer or a database error cancels the row and is answered.
    int AppendWith(const std::function<int()>& fill);

    CString m_strStatement;
    int m_nOpenType = 0;
    int m_nOptions = 0;
    int m_nCurrentRow = 0;
    int m_nFetchedRows = 0;
    std::unique_ptr<CQZDBase> m_pDatabase;
    std::unique_ptr<CQZPODBCRecordset> m_pRecordset;
    std::vector<ODBCTableEntry> m_tables = std::vector<ODBCTableEntry>(100);
    USHORT m_nTableCount = 0;
    CString m_strConnectOverride;
};

// Registers a data source for a data file; strDSN comes back as the name registered
BOOL AddODBCDataSource(const char* lpszDriver, const char* lpszFile, CString& strDSN, const char* lpszTable);
void RemoveODBCDataSource(const char* lpszDriver, const char* lpszDSN);
BOOL ODBCDataSourceExists(const char* lpszDSN);
