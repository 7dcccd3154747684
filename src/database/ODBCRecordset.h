#pragma once
// Recordsets of the project database: CODBCRecordset reads any SELECT with its columns found
// at run time and read by name (the history queries); CQZRecordsetEx reads every column as
// text by index (the named recordsets); CQZTables and CQZColumns hold the catalogue.
#include "platform/base/COleDateTime.h"
#include "platform/base/CString.h"
#include "platform/odbc/CDBVariant.h"
#include "platform/odbc/CRecordset.h"

#include <map>
#include <vector>

// A cached column value: a variant with a null flag and the column's name in the map
class CODBCFieldValue : public CDBVariant {
public:
    BOOL m_bNull = TRUE;
    CString m_strName;
};

class CODBCRecordset : public CRecordset {
public:
    explicit CODBCRecordset(CDatabase* pDatabase);
    ~CODBCRecordset() override;

    void Move(long nRows, WORD wFetchType = SQL_FETCH_RELATIVE_) override;
    virtual BOOL Open(const char* lpszSQL, UINT nOpenType = AFX_DB_USE_DEFAULT_TYPE, DWORD dwOptions = none);

    int GetFieldIndex(const char* lpszName) const;
    CString GetFieldName(int nIndex) const;
    // Null (a value with the null flag set) outside the result
    const CODBCFieldValue& GetField(int nIndex) const;
    const CODBCFieldValue& GetFieldValue(const char* lpszName) const { return GetField(GetFieldIndex(lpszName)); }

    double GetDouble(const char* lpszName) const { return VariantToDouble(GetFieldValue(lpszName)); }
    void GetDateTime(COleDateTime& value, const char* lpszName) const { VariantToDateTime(GetFieldValue(lpszName), value); }
    COleDateTime GetDateTime(const char* lpszName) const
    {
        COleDateTime t;
        GetDateTime(t, lpszName);
        return t;
    }
    void GetString(CString& value, const char* lpszName) const { VariantToString(GetFieldValue(lpszName), value); }
    CString GetString(const char* lpszName) const
    {
        CString s;
        GetString(s, lpszName);
        return s;
    }

    static double VariantToDouble(const CODBCFieldValue& v);
    static void VariantToDateTime(const CODBCFieldValue& v, COleDateTime& out);
    static void VariantToString(const CODBCFieldValue& v, CString& out);

    int GetAllocatedFields() const { return m_nAllocatedFields; }

protected:
    virtual void DoFieldExchange();

private:
    void BindColumns();

    CODBCFieldValue* m_pFields = nullptr;
    int m_nAllocatedFields = 0;
    int m_nBound = 0;
    std::map<CString, int> m_columnIndex;
    BYTE m_bBindPending = 0;
};

class CQZRecordsetEx : public CRecordset {
public:
    explicit CQZRecordsetEx(CDatabase* pDatabase) : CRecordset(pDatabase) {}
    ~CQZRecordsetEx() override = default;
    BOOL Open(UINT nOpenType = AFX_DB_USE_DEFAULT_TYPE, const char* lpszSQL = nullptr, DWORD dwOptions = none) override;
    // The value of a column of the current row as text ("" for NULL; "0x..." for bytes).
    // An index outside the result throws CDBException.
    void GetFieldText(int nIndex, CString& text) const;
    static CString ValueText(const CDBVariant& v, short sqlType);
};

class CQZColumns : public CQZRecordsetEx {
public:
    explicit CQZColumns(CDatabase* pDatabase) : CQZRecordsetEx(pDatabase) {}
    BOOL Open(const char* pszTableQualifier, const char* pszTableOwner, const char* pszTableName,
              const char* pszColumnName, UINT nOpenType = forwardOnly);
    using CQZRecordsetEx::Open;
    void Move(long nRows, WORD wFetchType = SQL_FETCH_RELATIVE_) override;

    CString m_strTableQualifier, m_strTableOwner, m_strTableName, m_strColumnName;
    int m_nDataType = 0;
    CString m_strTypeName;
    long m_lPrecision = 0, m_lLength = 0;
    int m_nScale = 0, m_nRadix = 0, m_fNullable = 0;
    CString m_strRemarks;

protected:
    CString GetDefaultConnect() override { return CString("ODBC;"); }
    CString GetDefaultSQL() override { return CString("!"); }
};

class CQZTables : public CQZRecordsetEx {
public:
    explicit CQZTables(CDatabase* pDatabase) : CQZRecordsetEx(pDatabase) {}
    BOOL Open(const char* pszTableQualifier, const char* pszTableOwner, const char* pszTableName, const char* pszTableType,
              UINT nOpenType = forwardOnly);
    using CQZRecordsetEx::Open;
    void Move(long nRows, WORD wFetchType = SQL_FETCH_RELATIVE_) override;

    CString m_strTableQualifier, m_strTableOwner, m_strTableName, m_strTableType, m_strRemarks;

protected:
    CString GetDefaultConnect() override { return CString("ODBC;"); }
    CString GetDefaultSQL() override { return CString("!"); }
};

// A value's number: 1 or 0 for a bool, the leading number of a text, 0 for a date, a binary
// value or a null.
double VariantAsDouble(const CDBVariant& v);
