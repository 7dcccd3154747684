#pragma once
// The ODBC numbers that cross our public headers. The driver manager's own headers stay inside
// the .cpp files of this layer: they bring Windows-style typedefs of their own (HWND, TCHAR, ...)
// that must not meet those of the other platform layers.
#include "platform/base/Types.h"

namespace odbc {

// SQL data type codes (ODBC 2 numbering for date and time; see NormalizeSqlType)
enum SqlType : short {
    kSqlUnknown = 0,
    kSqlChar = 1,
    kSqlNumeric = 2,
    kSqlDecimal = 3,
    kSqlInteger = 4,
    kSqlSmallInt = 5,
    kSqlFloat = 6,
    kSqlReal = 7,
    kSqlDouble = 8,
    kSqlDate = 9,
    kSqlTime = 10,
    kSqlTimestamp = 11,
    kSqlVarChar = 12,
    kSqlTypeDate = 91,
    kSqlTypeTime = 92,
    kSqlTypeTimestamp = 93,
    kSqlLongVarChar = -1,
    kSqlBinary = -2,
    kSqlVarBinary = -3,
    kSqlLongVarBinary = -4,
    kSqlBigInt = -5,
    kSqlTinyInt = -6,
    kSqlBit = -7,
    kSqlWChar = -8,
    kSqlWVarChar = -9,
    kSqlWLongVarChar = -10,
    kSqlGuid = -11,
};

// ODBC 3 drivers report dates and times as 91..93; the player's tables were written for the
// ODBC 2 codes 9..11, so every type code is read through this.
inline short NormalizeSqlType(short t)
{
    switch (t) {
    case kSqlTypeDate: return kSqlDate;
    case kSqlTypeTime: return kSqlTime;
    case kSqlTypeTimestamp: return kSqlTimestamp;
    default: return t;
    }
}

// Return codes of the API
enum : short {
    kSqlSuccess = 0,
    kSqlSuccessWithInfo = 1,
    kSqlStillExecuting = 2,
    kSqlNeedData = 99,
    kSqlNoData = 100,
    kSqlError = -1,
    kSqlInvalidHandle = -2,
};
inline bool Succeeded(short rc) { return rc == kSqlSuccess || rc == kSqlSuccessWithInfo; }

// Installer requests (ODBC_ADD_DSN ...)
enum : WORD { kAddDsn = 1, kConfigDsn = 2, kRemoveDsn = 3, kAddSysDsn = 4, kConfigSysDsn = 5, kRemoveSysDsn = 6 };

} // namespace odbc

// The timestamp record of the API (TIMESTAMP_STRUCT), laid out as the driver writes it.
struct DBTIMESTAMP {
    SHORT year = 0;
    USHORT month = 0;
    USHORT day = 0;
    USHORT hour = 0;
    USHORT minute = 0;
    USHORT second = 0;
    ULONG fraction = 0; // billionths of a second
};
