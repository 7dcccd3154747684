#pragma once
// The player's record store: the three tables and the statements that fill them.
//
//   Alarm     ID (auto key), TagName VARCHAR(64) NOT NULL, EventTime DATETIME NOT NULL,
//             TypeID INTEGER, CurrentValue FLOAT, LimitValue FLOAT, Description TEXT,
//             Confirm INTEGER, AlarmGroup INTEGER, CurZone INTEGER, OperatorName VARCHAR(64)
//   RealData  ID (auto key), TagName VARCHAR(255) NOT NULL, EventTime DATETIME NOT NULL,
//             UniqueID INTEGER, CurrentValue FLOAT, Quality INTEGER
//   Events    ID (auto key), Name VARCHAR(255) NOT NULL, EventTime DATETIME NOT NULL,
//             Description TEXT, TypeID INTEGER NOT NULL
//
// Times are written as text "%Y-%m-%d %H:%M:%S" (local time). Texts from the project and
// from operators are written as literals with every single quote doubled. Values carry two
// decimals; a missing value (NaN) is written as NULL, never as the "nan" printf makes of it.
// A zone or type is written as the signed number it is (a negative one is not 4294967295).
#include "platform/base/COleDateTime.h"
#include "platform/base/CString.h"
#include "platform/odbc/SqlDialect.h"

#include <variant>
#include <vector>

namespace hmidb {

// In the order they are run for a new file: Alarm, RealData, Events
extern const char* const kCreateAlarm;
extern const char* const kCreateRealData;
extern const char* const kCreateEvents;
extern const char* const kCreateStatements[3];

// Every column name of the three tables, so that rows read back carry these spellings
void RegisterSchemaSpellings();

// 'text' with every embedded single quote doubled
CString SqlText(const char* text);
// "%.2f", or NULL for a NaN
CString SqlValue2(double value);
// '%Y-%m-%d %H:%M:%S'
CString SqlTime(const COleDateTime& t);

CString AlarmInsert(const char* tagName, const COleDateTime& time, int typeId, double currentValue, double limitValue,
                    const char* description, bool confirmed, int alarmGroup, int zone, const char* operatorName);
CString EventInsert(const char* name, const COleDateTime& time, int typeId, const char* description);
// quality 1 marks a current value, 0 one kept while its device did not answer
CString RealDataInsert(const char* tagName, const COleDateTime& time, int uniqueId, double value, int quality = 1);

// The rows the player writes, as the writer hands them to the database: as values, stored
// exactly as the statements above store them (times as that text, values with two decimals,
// a NaN as NULL, a negative alarm group as 0). The writer formats them, not the refresh pass
// or the alarm check that makes them.
struct AlarmRow {
    CString tagName;
    COleDateTime time;
    int typeId = 0;
    double currentValue = 0;
    double limitValue = 0;
    CString description;
    bool confirmed = false;
    int alarmGroup = 0;
    int zone = 0;
    CString operatorName;
};
struct EventRow {
    CString name;
    COleDateTime time;
    int typeId = 0;
    CString description;
};
// quality 1 marks a current value, 0 one kept while its device did not answer
struct RealDataRow {
    CString tagName;
    COleDateTime time;
    int uniqueId = 0;
    double value = 0;
    int quality = 1;
};
// One row of any of the three tables, its index in the order of kCreateStatements
using RecordRow = std::variant<AlarmRow, EventRow, RealDataRow>;

// The table a row goes to and the columns its values fill, in their order
const char* TableOf(const RecordRow& row);
const std::vector<const char*>& ColumnsOf(const RecordRow& row);
const std::vector<const char*>& RealDataColumns();
// Appends the row's values, one per column
void ValuesOf(const RecordRow& row, std::vector<odbc::SqlLiteral>& out);
void RealDataValues(const RealDataRow& row, std::vector<odbc::SqlLiteral>& out);
// Without a range: "DELETE FROM Events WHERE TypeID=%d;"
CString EventsDelete(int typeId, const COleDateTime* from = nullptr, const COleDateTime* to = nullptr);

} // namespace hmidb
