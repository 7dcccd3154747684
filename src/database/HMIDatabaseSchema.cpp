/*
 * Builds the SQL text for the Alarm, RealData and Events tables and turns record rows into typed
 * values for the same columns. A write can take one of two routes: the insert functions return a
 * whole statement put together from SqlText, SqlValue2 and SqlTime, while TableOf, ColumnsOf and
 * ValuesOf describe a RecordRow as table name, column names and literals. Both routes must store
 * the same thing, so a change to rounding, time format or clamping belongs in both. Values are
 * matched to columns by position alone, and nothing here checks that the two orders agree.
 */
#include "database/HMIDatabaseSchema.h"

#include "platform/odbc/SqlDialect.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

namespace hmidb {

// ID appears in no insert or column list below, so the database numbers the rows itself.
const char* const kCreateAlarm =
    "CREATE TABLE Alarm( ID AUTOINCREMENT,TagName VARCHAR(64) NOT NULL,EventTime DATETIME NOT NULL,TypeID INTEGER,"
    "CurrentValue FLOAT,LimitValue FLOAT,Description TEXT,Confirm INTEGER,AlarmGroup INTEGER,CurZone\tINTEGER,"
    "OperatorName VARCHAR(64),PRIMARY KEY(ID));";
const char* const kCreateRealData =
    "CREATE TABLE RealData( ID AUTOINCREMENT,TagName VARCHAR(255) NOT NULL,EventTime DATETIME NOT NULL,UniqueID "
    "INTEGER,CurrentValue FLOAT,Quality INTEGER,PRIMARY KEY(ID));";
const char* const kCreateEvents = "CREATE TABLE Events(ID AUTOINCREMENT,Name VARCHAR(255) NOT NULL,EventTime DATETIME NOT "
                                  "NULL,Description TEXT,TypeID INTEGER NOT NULL,PRIMARY KEY(ID));";
const char* const kCreateStatements[3] = {kCreateAlarm, kCreateRealData, kCreateEvents};

void RegisterSchemaSpellings()
{
    // The table names are registered along with the columns. A column added to a create statement
    // above needs its name here too.
    odbc::RegisterColumnSpellings({"ID", "TagName", "EventTime", "TypeID", "CurrentValue", "LimitValue", "Description",
                                   "Confirm", "AlarmGroup", "CurZone", "OperatorName", "UniqueID", "Quality", "Name",
                                   "Alarm", "RealData", "Events"});
}

// A null text gives the empty literal '' rather than NULL, which suits the NOT NULL columns.
// O'Brien becomes 'O''Brien'.
CString SqlText(const char* text)
{
    std::string s;
    s.reserve(text ? std::strlen(text) + 2 : 2);
    s.push_back('\'');
    for (const char* p = text ? text : ""; *p; ++p) {
        if (*p == '\'')
            s.push_back('\'');
        s.push_back(*p);
    }
    s.push_back('\'');
    return CString(std::move(s));
}

CString SqlValue2(double value)
{
    if (std::isnan(value))
        return CString("NULL");
    // The largest double has 309 digits before the point; with sign, point and two decimals that
    // is 313 characters, so the conversion cannot run out of room. std::to_chars ignores the
    // locale, so the decimal separator is a point even where printf would write a comma.
    char num[400];
    auto r = std::to_chars(num, num + sizeof num, value, std::chars_format::fixed, 2);
    return CString(num, int(r.ptr - num));
}

CString SqlTime(const COleDateTime& t) { return "'" + t.Format("%Y-%m-%d %H:%M:%S") + "'"; }

CString AlarmInsert(const char* tagName, const COleDateTime& time, int typeId, double currentValue, double limitValue,
                    const char* description, bool confirmed, int alarmGroup, int zone, const char* operatorName)
{
    CString s;
    // The temporaries behind the GetString pointers live until the Format call has ended, so they
    // need no names. An alarm group of -3 is written as 0, whereas a zone of -3 stays -3.
    s.Format("INSERT INTO Alarm (TagName, EventTime, TypeID, CurrentValue, LimitValue, Description, Confirm, AlarmGroup, "
             "CurZone, OperatorName) VALUES(%s, %s, %d, %s,  %s, %s, %d, %d, %d, %s);",
             SqlText(tagName).GetString(), SqlTime(time).GetString(), typeId, SqlValue2(currentValue).GetString(),
             SqlValue2(limitValue).GetString(), SqlText(description).GetString(), confirmed ? 1 : 0,
             alarmGroup < 0 ? 0 : alarmGroup, zone, SqlText(operatorName).GetString());
    return s;
}

CString EventInsert(const char* name, const COleDateTime& time, int typeId, const char* description)
{
    CString s;
    // Description comes before TypeID here, unlike the parameter order.
    s.Format("INSERT INTO Events (Name, EventTime, Description, TypeID) VALUES(%s, %s, %s, %d);", SqlText(name).GetString(),
             SqlTime(time).GetString(), SqlText(description).GetString(), typeId);
    return s;
}

CString RealDataInsert(const char* tagName, const COleDateTime& time, int uniqueId, double value, int quality)
{
    // one per history sample, so built by appending rather than through printf
    std::string s = "INSERT INTO RealData (TagName, EventTime, UniqueID, CurrentValue, Quality) VALUES(";
    s += SqlText(tagName).str();
    s += ", '";
    s += time.Format("%Y-%m-%d %H:%M:%S").str();
    s += "', ";
    char num[64];
    auto r = std::to_chars(num, num + sizeof num, uniqueId);
    s.append(num, r.ptr);
    s += ", ";
    s += SqlValue2(value).str();
    // Any non-zero quality is stored as 1, as RealDataValues does too.
    s += quality ? ", 1);" : ", 0);";
    return CString(std::move(s));
}

namespace {

void AddText(std::vector<odbc::SqlLiteral>& out, const CString& text)
{
    // The text goes in as it is: quotes are doubled only where SqlText builds a statement.
    out.emplace_back().text = text.str();
}

void AddInteger(std::vector<odbc::SqlLiteral>& out, long long i)
{
    odbc::SqlLiteral& l = out.emplace_back();
    l.kind = odbc::SqlLiteral::Integer;
    l.i = i;
}

// The double the two-decimal text of SqlValue2 reads back as, as the database would read it
void AddValue2(std::vector<odbc::SqlLiteral>& out, double v)
{
    odbc::SqlLiteral& value = out.emplace_back();
    if (std::isnan(v)) {
        value.kind = odbc::SqlLiteral::Null;
        return;
    }
    char num[400];
    auto r = std::to_chars(num, num + sizeof num, v, std::chars_format::fixed, 2);
    value.kind = odbc::SqlLiteral::Real;
    // Reading the text back gives the rounded number, so 3.14159 is stored as 3.14 on this route
    // as well.
    std::from_chars(num, r.ptr, value.d);
    // An infinity has no two-decimal form, so the value itself is kept.
    if (std::isinf(v))
        value.d = v;
}

// "%Y-%m-%d %H:%M:%S" without a pattern to read: this runs once per row
void AddTime(std::vector<odbc::SqlLiteral>& out, const COleDateTime& t)
{
    odbc::SqlLiteral& time = out.emplace_back();
    int y, mo, d, h, mi, sec;
    // The digit writer below handles two digits at a time, so a year outside 0 to 9999, or a time
    // that yields no fields, goes through Format instead.
    if (t.GetDateTime(y, mo, d, h, mi, sec) && y >= 0 && y <= 9999) {
        // Exactly the 19 characters of the text with no terminator, which is why the assign below
        // passes a length.
        char buf[19];
        auto two = [&buf](int at, int v) {
            buf[at] = char('0' + v / 10);
            buf[at + 1] = char('0' + v % 10);
        };
        // 2024 is written as 20 and then 24.
        two(0, y / 100);
        two(2, y % 100);
        buf[4] = buf[7] = '-';
        two(5, mo);
        two(8, d);
        buf[10] = ' ';
        two(11, h);
        buf[13] = buf[16] = ':';
        two(14, mi);
        two(17, sec);
        time.text.assign(buf, sizeof buf);
    } else {
        time.text = t.Format("%Y-%m-%d %H:%M:%S").str();
    }
}

// These lists fix the order in which ValuesOf and RealDataValues must append; change both sides
// together.
const std::vector<const char*> kAlarmColumns = {"TagName", "EventTime", "TypeID", "CurrentValue", "LimitValue",
                                                "Description", "Confirm", "AlarmGroup", "CurZone", "OperatorName"};
const std::vector<const char*> kEventColumns = {"Name", "EventTime", "Description", "TypeID"};
const std::vector<const char*> kRealDataColumns = {"TagName", "EventTime", "UniqueID", "CurrentValue", "Quality"};

} // namespace

const char* TableOf(const RecordRow& row)
{
    // An EventRow has index 1 and so gives Events. kCreateStatements has RealData in that place,
    // so this index does not fit it.
    static const char* const kTables[3] = {"Alarm", "Events", "RealData"};  // the variant's order
    return kTables[row.index()];
}

const std::vector<const char*>& ColumnsOf(const RecordRow& row)
{
    static const std::vector<const char*>* const kColumns[3] = {&kAlarmColumns, &kEventColumns, &kRealDataColumns};
    return *kColumns[row.index()];
}

const std::vector<const char*>& RealDataColumns() { return kRealDataColumns; }

// Appends without clearing, so the values of several rows can be gathered in one vector.
void RealDataValues(const RealDataRow& row, std::vector<odbc::SqlLiteral>& out)
{
    AddText(out, row.tagName);
    AddTime(out, row.time);
    AddInteger(out, row.uniqueId);
    AddValue2(out, row.value);
    AddInteger(out, row.quality ? 1 : 0);
}

void ValuesOf(const RecordRow& row, std::vector<odbc::SqlLiteral>& out)
{
    if (const auto* a = std::get_if<AlarmRow>(&row)) {
        AddText(out, a->tagName);
        AddTime(out, a->time);
        AddInteger(out, a->typeId);
        AddValue2(out, a->currentValue);
        AddValue2(out, a->limitValue);
        AddText(out, a->description);
        AddInteger(out, a->confirmed ? 1 : 0);
        AddInteger(out, a->alarmGroup < 0 ? 0 : a->alarmGroup);
        AddInteger(out, a->zone);
        AddText(out, a->operatorName);
    } else if (const auto* e = std::get_if<EventRow>(&row)) {
        AddText(out, e->name);
        AddTime(out, e->time);
        AddText(out, e->description);
        AddInteger(out, e->typeId);
    } else {
        // RealDataRow is the one alternative left at this point.
        RealDataValues(std::get<RealDataRow>(row), out);
    }
}

// Both bounds are inclusive, and a null one leaves that side open. With type 3 and only a start,
// the condition reads TypeID=3 AND ((EventTime >= '...')).
CString EventsDelete(int typeId, const COleDateTime* from, const COleDateTime* to)
{
    CString s;
    if (!from && !to) {
        s.Format("DELETE FROM Events WHERE TypeID=%d;", typeId);
        return s;
    }
    CString cond;
    if (from)
        cond += "(EventTime >= " + SqlTime(*from) + ")";
    // The joining AND is needed only when a start was written. The CString in the middle makes the
    // plus signs join strings, not add pointers.
    if (to)
        cond += (cond.IsEmpty() ? "" : " AND ") + CString("(EventTime <= ") + SqlTime(*to) + ")";
    s.Format("DELETE FROM Events WHERE TypeID=%d AND (%s);", typeId, cond.GetString());
    return s;
}

} // namespace hmidb
