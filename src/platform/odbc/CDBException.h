#pragma once
// The error of the database layer: the API's return code (or one of the layer's own codes
// below) and the driver's diagnostics. Thrown by value, caught by reference.
#include "platform/base/CString.h"

#include <exception>

// The layer's own codes, beside the API's negative return codes
enum : int {
    AFX_SQL_ERROR = 1000,
    AFX_SQL_ERROR_CONNECT_FAIL = 1002,
    AFX_SQL_ERROR_RECORDSET_READONLY = 1009,
    AFX_SQL_ERROR_NO_CURRENT_RECORD = 1011,
    AFX_SQL_ERROR_FIELD_SCHEMA_MISMATCH = 1012,
    AFX_SQL_ERROR_NO_DATA_FOUND = 1016,
    AFX_SQL_ERROR_ILLEGAL_MODE = 1018,
    AFX_SQL_ERROR_ROW_UPDATE_NOT_SUPPORTED = 1026,
    AFX_SQL_ERROR_API_CONFORMANCE = 1001,
};

class CDBException : public std::exception {
public:
    CDBException(int nRetCode, CString strError, CString strState = CString())
        : m_nRetCode(nRetCode), m_strError(std::move(strError)), m_strStateNativeOrigin(std::move(strState))
    {
    }
    const char* what() const noexcept override { return m_strError.GetString(); }

    int m_nRetCode;
    CString m_strError;              // the driver's message(s), one per line
    CString m_strStateNativeOrigin;  // "State:%s,Native:%ld,Origin:%s" per diagnostic record
};

