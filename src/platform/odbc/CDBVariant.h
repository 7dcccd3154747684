#pragma once
// A value read from a result column, with the framework's type tags and member names. The
// payload of a date, text or binary value is owned by the variant; copies are deep.
#include "platform/base/CString.h"
#include "platform/odbc/OdbcTypes.h"

#include <vector>

enum : DWORD {
    DBVT_NULL = 0,
    DBVT_BOOL = 1,
    DBVT_UCHAR = 2,
    DBVT_SHORT = 3,
    DBVT_LONG = 4,
    DBVT_SINGLE = 5,
    DBVT_DOUBLE = 6,
    DBVT_DATE = 7,
    DBVT_STRING = 8,
    DBVT_BINARY = 9,
};

// A block of bytes of any length (the framework's long binary)
struct CLongBinary {
    std::vector<BYTE> m_data;
    size_t m_dwDataLength = 0;
};

class CDBVariant {
public:
    CDBVariant() = default;
    CDBVariant(const CDBVariant& o) { CopyFrom(o); }
    CDBVariant(CDBVariant&& o) noexcept { MoveFrom(o); }
    CDBVariant& operator=(const CDBVariant& o)
    {
        if (this != &o) {
            Clear();
            CopyFrom(o);
        }
        return *this;
    }
    CDBVariant& operator=(CDBVariant&& o) noexcept
    {
        if (this != &o) {
            Clear();
            MoveFrom(o);
        }
        return *this;
    }
    ~CDBVariant() { Clear(); }

    // Releases the payload; the type becomes DBVT_NULL
    void Clear();

    void SetBool(BOOL b) { Clear(); m_dwType = DBVT_BOOL; m_boolVal = b; }
    void SetUChar(BYTE c) { Clear(); m_dwType = DBVT_UCHAR; m_chVal = c; }
    void SetShort(SHORT v) { Clear(); m_dwType = DBVT_SHORT; m_iVal = v; }
    void SetLong(LONG v) { Clear(); m_dwType = DBVT_LONG; m_lVal = v; }
    void SetSingle(float v) { Clear(); m_dwType = DBVT_SINGLE; m_fltVal = v; }
    void SetDouble(double v) { Clear(); m_dwType = DBVT_DOUBLE; m_dblVal = v; }
    void SetDate(const DBTIMESTAMP& ts) { Clear(); m_dwType = DBVT_DATE; m_pdate = new DBTIMESTAMP(ts); }
    void SetString(const CString& s) { Clear(); m_dwType = DBVT_STRING; m_pstring = new CString(s); }
    void SetBinary(const BYTE* p, size_t n);

    DWORD m_dwType = DBVT_NULL;
    union {
        BOOL m_boolVal;
        BYTE m_chVal;
        SHORT m_iVal;
        LONG m_lVal;
        float m_fltVal;
        double m_dblVal;
        DBTIMESTAMP* m_pdate;
        CString* m_pstring;
        CLongBinary* m_pbinary;
    };

private:
    void CopyFrom(const CDBVariant& o);
    void MoveFrom(CDBVariant& o) noexcept;
};
