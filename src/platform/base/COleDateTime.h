#pragma once
// Date-time values in the automation form the project files, scripts and database layer use.
//
// A DATE is a double: the whole part counts days from 1899-12-30 (day 0), the fraction is
// the time of day. For days before day 0 the fraction still counts forwards from midnight:
// -1.25 is 1899-12-29 06:00, not 1899-12-28 18:00. So DATE order is not time order below
// zero; arithmetic and comparison go through a linear value (days + time) and back.
//
// Values cover 0100-01-01 to 9999-12-31 on the proleptic Gregorian calendar; components are
// read rounded to the nearest second. Local time is the process's time zone (TZ).
//
// Format(const char*) takes the strftime codes of the Microsoft C run-time in its "C" locale,
// including the '#' flag. Format() without a pattern and ParseDateTime use the "user locale":
// a process setting (SetUserDateLocale) standing in for the Windows regional settings.
#include "platform/base/CString.h"
#include "platform/base/Types.h"

#include <ctime>
#include <string>

using LCID = DWORD;
constexpr LCID LANG_USER_DEFAULT = 0x0400;
constexpr DWORD VAR_TIMEVALUEONLY = 0x00000001;
constexpr DWORD VAR_DATEVALUEONLY = 0x00000002;

// The regional settings that date texts follow where no pattern is given.
struct UserDateLocale {
    std::string name;       // "en-US", "de-DE", ...
    std::string dateFormat; // short date, in Format() codes, e.g. "%#m/%#d/%Y"
    std::string timeFormat; // long time, e.g. "%#I:%M:%S %p"
    std::string order;      // order of the numeric date fields when reading: "MDY", "DMY" or "YMD"
    std::string longDateFormat;  // e.g. "%A, %B %#d, %Y"
    std::string shortTimeFormat; // e.g. "%H:%M"
};

// Known presets: "en-US" (the default), "en-GB", "de-DE", "fr-FR", "zh-CN", "ja-JP", "ISO".
// Returns false (and changes nothing) for an unknown name.
bool SetUserDateLocale(const char* name);
void SetUserDateLocale(const UserDateLocale& locale);
UserDateLocale GetUserDateLocale();

class COleDateTimeSpan {
public:
    enum DateTimeSpanStatus { valid = 0, invalid = 1, null = 2 };

    COleDateTimeSpan() = default;
    COleDateTimeSpan(double dblSpanSrc) : m_span(dblSpanSrc) {}
    COleDateTimeSpan(LONG lDays, int nHours, int nMins, int nSecs) { SetDateTimeSpan(lDays, nHours, nMins, nSecs); }

    void SetDateTimeSpan(LONG lDays, int nHours, int nMins, int nSecs);
    DateTimeSpanStatus GetStatus() const { return m_status; }
    void SetStatus(DateTimeSpanStatus s) { m_status = s; }

    // Whole units, truncated towards zero after rounding to the nearest second
    double GetTotalDays() const;
    double GetTotalHours() const;
    double GetTotalMinutes() const;
    double GetTotalSeconds() const;
    // Parts: days, then hours 0..23, minutes and seconds 0..59 (negative for a negative span)
    LONG GetDays() const;
    LONG GetHours() const;
    LONG GetMinutes() const;
    LONG GetSeconds() const;

    operator double() const { return m_span; }

    // %D whole days, %H %M %S two-digit parts, %% a percent sign
    CString Format(const char* pFormat) const;

    COleDateTimeSpan operator+(const COleDateTimeSpan& o) const { return Combine(m_span + o.m_span, o); }
    COleDateTimeSpan operator-(const COleDateTimeSpan& o) const { return Combine(m_span - o.m_span, o); }
    COleDateTimeSpan& operator+=(const COleDateTimeSpan& o) { return *this = *this + o; }
    COleDateTimeSpan& operator-=(const COleDateTimeSpan& o) { return *this = *this - o; }
    COleDateTimeSpan operator-() const { COleDateTimeSpan r(-m_span); r.m_status = m_status; return r; }

    bool operator==(const COleDateTimeSpan& o) const { return m_status == o.m_status && m_span == o.m_span; }
    bool operator!=(const COleDateTimeSpan& o) const { return !(*this == o); }
    bool operator<(const COleDateTimeSpan& o) const { return m_span < o.m_span; }
    bool operator>(const COleDateTimeSpan& o) const { return m_span > o.m_span; }
    bool operator<=(const COleDateTimeSpan& o) const { return m_span <= o.m_span; }
    bool operator>=(const COleDateTimeSpan& o) const { return m_span >= o.m_span; }

    double m_span = 0.0;
    DateTimeSpanStatus m_status = valid;

private:
    long long RoundedSeconds() const;
    COleDateTimeSpan Combine(double span, const COleDateTimeSpan& o) const;
};

class COleDateTime {
public:
    enum DateTimeStatus { error = -1, valid = 0, invalid = 1, null = 2 };

    COleDateTime() = default;
    COleDateTime(DATE dtSrc) : m_dt(dtSrc) { CheckRange(); }
    COleDateTime(std::time_t timeSrc) { *this = timeSrc; }
    COleDateTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec)
    {
        SetDateTime(nYear, nMonth, nDay, nHour, nMin, nSec);
    }

    // Local time now, from the replaceable wall clock, to the second
    static COleDateTime GetCurrentTime();

    DateTimeStatus GetStatus() const { return m_status; }
    void SetStatus(DateTimeStatus status) { m_status = status; }
    operator DATE() const { return m_dt; }

    COleDateTime& operator=(DATE dtSrc);
    COleDateTime& operator=(std::time_t timeSrc); // local time

    // 0 on success; 1 and status invalid for a component out of range
    int SetDateTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec);
    int SetDate(int nYear, int nMonth, int nDay) { return SetDateTime(nYear, nMonth, nDay, 0, 0, 0); }
    int SetTime(int nHour, int nMin, int nSec) { return SetDateTime(1899, 12, 30, nHour, nMin, nSec); }

    // -1 when the value is not valid
    int GetYear() const;
    int GetMonth() const;
    int GetDay() const;
    int GetHour() const;
    int GetMinute() const;
    int GetSecond() const;
    int GetDayOfWeek() const; // 1 = Sunday ... 7 = Saturday
    int GetDayOfYear() const; // 1 = 1 January
    // All six at once (one decomposition); false when the value is not valid
    bool GetDateTime(int& year, int& month, int& day, int& hour, int& minute, int& second) const;

    // Local time as time_t; false when not valid or not representable
    bool GetAsTimeT(std::time_t& t) const;

    // The user locale's date and time ("Invalid DateTime" for an invalid value, empty for
    // null); date only when the time is midnight, time only on day 0, unless a flag says.
    CString Format(DWORD dwFlags = 0, LCID lcid = LANG_USER_DEFAULT) const;
    CString Format(const char* pFormat) const;

    // Reads ISO "YYYY-MM-DD[ HH:MM[:SS]]" (also with '/' or 'T'), "HH:MM[:SS]" (day 0), and the
    // user locale's numeric date, optionally followed by a time with AM/PM. False, with status
    // invalid and value 0, for anything else.
    bool ParseDateTime(const char* lpszDate, DWORD dwFlags = 0, LCID lcid = LANG_USER_DEFAULT);

    COleDateTime operator+(const COleDateTimeSpan& span) const;
    COleDateTime operator-(const COleDateTimeSpan& span) const;
    COleDateTime& operator+=(const COleDateTimeSpan& span) { return *this = *this + span; }
    COleDateTime& operator-=(const COleDateTimeSpan& span) { return *this = *this - span; }
    COleDateTimeSpan operator-(const COleDateTime& date) const;

    bool operator==(const COleDateTime& o) const { return m_status == o.m_status && m_dt == o.m_dt; }
    bool operator!=(const COleDateTime& o) const { return !(*this == o); }
    bool operator<(const COleDateTime& o) const { return Linear() < o.Linear(); }
    bool operator>(const COleDateTime& o) const { return Linear() > o.Linear(); }
    bool operator<=(const COleDateTime& o) const { return Linear() <= o.Linear(); }
    bool operator>=(const COleDateTime& o) const { return Linear() >= o.Linear(); }

    // The value as days plus time, in time order (see the file comment), and back
    static double LinearFromDate(DATE dt);
    static DATE DateFromLinear(double linear);

    DATE m_dt = 0.0;
    DateTimeStatus m_status = valid;

private:
    struct Parts {
        int year, month, day, hour, minute, second, dayOfWeek, dayOfYear;
    };
    double Linear() const { return LinearFromDate(m_dt); }
    void CheckRange();
    bool GetParts(Parts& p) const;
};

// The date-time part of the C run-time's time_t world, as the framework's CTime wraps it:
// seconds since 1970 UTC, components in local time.
class CTimeSpan {
public:
    CTimeSpan() = default;
    CTimeSpan(long long seconds) : m_span(seconds) {}
    CTimeSpan(LONG lDays, int nHours, int nMins, int nSecs)
        : m_span(((lDays * 24LL + nHours) * 60 + nMins) * 60 + nSecs) {}
    long long GetTotalSeconds() const { return m_span; }
    long long GetTotalMinutes() const { return m_span / 60; }
    long long GetTotalHours() const { return m_span / 3600; }
    long long GetDays() const { return m_span / 86400; }
    LONG GetHours() const { return LONG(m_span / 3600 % 24); }
    LONG GetMinutes() const { return LONG(m_span / 60 % 60); }
    LONG GetSeconds() const { return LONG(m_span % 60); }
    long long m_span = 0;
};

class CTime {
public:
    CTime() = default;
    CTime(std::time_t t) : m_time(t) {}
    // Local time; nDST < 0 lets the C run-time decide
    CTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec, int nDST = -1);

    static CTime GetCurrentTime();
    std::time_t GetTime() const { return m_time; }

    int GetYear() const;
    int GetMonth() const;
    int GetDay() const;
    int GetHour() const;
    int GetMinute() const;
    int GetSecond() const;
    int GetDayOfWeek() const; // 1 = Sunday

    CString Format(const char* pFormat) const;    // local time
    CString FormatGmt(const char* pFormat) const; // UTC

    CTime operator+(CTimeSpan s) const { return CTime(m_time + s.m_span); }
    CTime operator-(CTimeSpan s) const { return CTime(m_time - s.m_span); }
    CTimeSpan operator-(CTime o) const { return CTimeSpan(static_cast<long long>(m_time - o.m_time)); }
    bool operator==(CTime o) const { return m_time == o.m_time; }
    bool operator!=(CTime o) const { return m_time != o.m_time; }
    bool operator<(CTime o) const { return m_time < o.m_time; }
    bool operator>(CTime o) const { return m_time > o.m_time; }
    bool operator<=(CTime o) const { return m_time <= o.m_time; }
    bool operator>=(CTime o) const { return m_time >= o.m_time; }

private:
    std::tm Local() const;
    std::time_t m_time = 0;
};
