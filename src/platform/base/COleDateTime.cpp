/*
 * Converts between the automation DATE, calendar fields and text, and gives CTime the same
 * formatting over a time_t. A DATE counts days from 1899-12-30 with the time of day as its
 * fraction; before day 0 that fraction still runs forward from midnight, so arithmetic goes
 * through a linear day count and back. SetDateTime and GetParts cross between a DATE and its
 * fields with the two civil-calendar helpers. Both classes format through FormatDateParts. Parsing
 * and flag-driven formatting read one process-wide locale setting, guarded by a mutex.
 */
#include "platform/base/COleDateTime.h"

#include "platform/base/Clock.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <mutex>

namespace {

constexpr double kMinDate = -657434.0;        // 0100-01-01
constexpr double kMaxDateExclusive = 2958466.0; // the day after 9999-12-31
constexpr long long kDaysFrom1970To1899 = -25569; // day 0 of DATE, counted from 1970-01-01

const char* const kDayNames[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
const char* const kMonthNames[] = {"January", "February", "March",     "April",   "May",      "June",
                                   "July",    "August",   "September", "October", "November", "December"};

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// The month must already be known to lie in 1 to 12, since it indexes the table directly.
int DaysInMonth(int y, int m)
{
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return (m == 2 && IsLeap(y)) ? 29 : kDays[m - 1];
}

// Days from 1970-01-01 on the proleptic Gregorian calendar (H. Hinnant's algorithms)
long long DaysFromCivil(long long y, unsigned m, unsigned d)
{
    // Years are counted from March, which puts the leap day at the very end of a year; January and
    // February therefore belong to the year before. For 1970-01-01 this gives year 1969, era 4,
    // yoe 369, doy 306 and doe 135080, and 4 * 146097 + 135080 - 719468 is 0.
    y -= m <= 2;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = unsigned(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + (long long)doe - 719468;
}

// The inverse of DaysFromCivil: it finds the 400-year era, the year within it, then the
// March-based month. Day 0 gives doe 135080, yoe 369, doy 306 and mp 10, which is January, and so
// the year moves on from 1969 to 1970.
void CivilFromDays(long long z, int& y, int& m, int& d)
{
    z += 719468;
    // Division truncates toward zero, so a negative count is shifted first to land in the era
    // below it; doe then stays within 0 to 146096.
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = unsigned(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long yy = (long long)yoe + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = int(doy - (153 * mp + 2) / 5 + 1);
    m = int(mp < 10 ? mp + 3 : mp - 9);
    y = int(yy + (m <= 2));
}

// Month and day count from 1 but the weekday and the day of the year from 0, as FormatDateParts
// indexes and prints them. Callers with other bases convert first.
struct DateParts {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    int dayOfWeek = 0; // 0 = Sunday
    int dayOfYear = 0; // 0 = 1 January
};

void AppendNumber(std::string& out, int value, int width, bool noPad)
{
    char buf[16];
    if (noPad)
        std::snprintf(buf, sizeof buf, "%d", value);
    else
        std::snprintf(buf, sizeof buf, "%0*d", width, value);
    out += buf;
}

int WeekOfYear(const DateParts& p, int firstDay) // firstDay 0 = Sunday (%U), 1 = Monday (%W)
{
    // Days since the week began. Days before the year's first firstDay fall in week 0: if 1
    // January is a Wednesday, %U gives (0 + 7 - 3) / 7 = 0 for it and (4 + 7 - 0) / 7 = 1 for
    // Sunday the 5th.
    int wday = (p.dayOfWeek - firstDay + 7) % 7;
    return (p.dayOfYear + 7 - wday) / 7;
}

std::string TimeZoneName()
{
    // tzname is filled in by tzset, so the call has to come first.
    tzset();
    return tzname[0] ? tzname[0] : "";
}

// The Microsoft C run-time's strftime in its "C" locale. An unknown code is copied as it stands.
std::string FormatDateParts(const DateParts& p, const char* fmt)
{
    std::string out;
    if (!fmt)
        return out;
    for (const char* s = fmt; *s; ++s) {
        if (*s != '%') {
            out += *s;
            continue;
        }
        // Kept at the percent sign so that an unknown code can be copied whole, including a '#'
        // between the two.
        const char* start = s;
        bool alt = false;
        // The '#' flag drops the padding of numbers and picks the long form of %c and %x: day 5 is
        // "05" with %d and "5" with %#d.
        if (s[1] == '#') {
            alt = true;
            ++s;
        }
        char c = s[1];
        // The format ends inside a code. What there is of it is copied, and the loop must stop
        // here or it would step past the terminator.
        if (c == '\0') {
            out.append(start);
            break;
        }
        ++s;
        // Hours 0 and 12 both show as 12 on a twelve-hour clock; 13 shows as 1.
        int hour12 = p.hour % 12 == 0 ? 12 : p.hour % 12;
        switch (c) {
        case 'a': out.append(kDayNames[p.dayOfWeek], 3); break;
        case 'A': out += kDayNames[p.dayOfWeek]; break;
        case 'b': case 'h': out.append(kMonthNames[p.month - 1], 3); break;
        case 'B': out += kMonthNames[p.month - 1]; break;
        case 'c':
            if (alt) {
                out += FormatDateParts(p, "%A, %B %d, %Y %H:%M:%S");
            } else {
                out += FormatDateParts(p, "%m/%d/%y %H:%M:%S");
            }
            break;
        case 'x': out += FormatDateParts(p, alt ? "%A, %B %d, %Y" : "%m/%d/%y"); break;
        case 'X': out += FormatDateParts(p, "%H:%M:%S"); break;
        case 'd': AppendNumber(out, p.day, 2, alt); break;
        case 'H': AppendNumber(out, p.hour, 2, alt); break;
        case 'I': AppendNumber(out, hour12, 2, alt); break;
        case 'j': AppendNumber(out, p.dayOfYear + 1, 3, alt); break;
        case 'm': AppendNumber(out, p.month, 2, alt); break;
        case 'M': AppendNumber(out, p.minute, 2, alt); break;
        case 'p': out += p.hour < 12 ? "AM" : "PM"; break;
        case 'S': AppendNumber(out, p.second, 2, alt); break;
        case 'U': AppendNumber(out, WeekOfYear(p, 0), 2, alt); break;
        case 'W': AppendNumber(out, WeekOfYear(p, 1), 2, alt); break;
        case 'w': AppendNumber(out, p.dayOfWeek, 1, alt); break;
        case 'y': AppendNumber(out, p.year % 100, 2, alt); break;
        case 'Y': AppendNumber(out, p.year, 4, alt); break;
        case 'z': case 'Z': out += TimeZoneName(); break;
        case '%': out += '%'; break;
        default: out.append(start, size_t(s - start + 1)); break;
        }
    }
    return out;
}

DateParts PartsFromTm(const std::tm& tm)
{
    DateParts p;
    p.year = tm.tm_year + 1900;
    p.month = tm.tm_mon + 1;
    p.day = tm.tm_mday;
    p.hour = tm.tm_hour;
    p.minute = tm.tm_min;
    // A tm may carry second 60 for a leap second; it is shown as 59, the highest second that
    // SetDateTime accepts too.
    p.second = tm.tm_sec > 59 ? 59 : tm.tm_sec;
    p.dayOfWeek = tm.tm_wday;
    p.dayOfYear = tm.tm_yday;
    return p;
}

// ----- user locale -----

struct LocalePreset {
    const char *name, *dateFormat, *timeFormat, *order, *longDateFormat, *shortTimeFormat;
    UserDateLocale Make() const
    {
        return UserDateLocale{name, dateFormat, timeFormat, order, longDateFormat, shortTimeFormat};
    }
};
// Day and month names come in the C locale's English, as Format writes them everywhere
constexpr LocalePreset kLocales[] = {
    {"en-US", "%#m/%#d/%Y", "%#I:%M:%S %p", "MDY", "%A, %B %#d, %Y", "%H:%M"},
    {"en-GB", "%d/%m/%Y", "%H:%M:%S", "DMY", "%#d %B %Y", "%H:%M"},
    {"de-DE", "%d.%m.%Y", "%H:%M:%S", "DMY", "%A, %#d. %B %Y", "%H:%M"},
    {"fr-FR", "%d/%m/%Y", "%H:%M:%S", "DMY", "%A %#d %B %Y", "%H:%M"},
    {"zh-CN", "%Y/%#m/%#d", "%H:%M:%S", "YMD", "%Y/%#m/%#d", "%H:%M"},
    {"ja-JP", "%Y/%m/%d", "%H:%M:%S", "YMD", "%Y/%m/%d", "%H:%M"},
    {"ISO", "%Y-%m-%d", "%H:%M:%S", "YMD", "%Y-%m-%d", "%H:%M"},
};

struct LocaleSetting {
    std::mutex mutex;
    // The first preset, en-US, applies until SetUserDateLocale is called, so the order of the
    // table matters.
    UserDateLocale locale = kLocales[0].Make();
};

LocaleSetting& Setting()
{
    // Built on first use, so it is ready even for a call made while other statics are being
    // initialised.
    static LocaleSetting setting;
    return setting;
}

// ----- parsing -----

struct Scanner {
    const char* s;
    void SkipSpace()
    {
        while (*s == ' ' || *s == '\t')
            ++s;
    }
    // Reads a run of digits and reports how many there were, which lets callers tell "26" from
    // "0026". False when there is no digit.
    bool Number(int& value, int& digits)
    {
        value = 0;
        digits = 0;
        while (std::isdigit(static_cast<unsigned char>(*s))) {
            // Nine digits fit an int; a tenth could overflow it, so a longer run fails.
            if (digits >= 9)
                return false;
            value = value * 10 + (*s - '0');
            ++digits;
            ++s;
        }
        return digits > 0;
    }
    // Collects ASCII letters in lower case, so months and AM/PM match in either case. The cast to
    // unsigned char is needed because isalpha is undefined for negative values.
    bool Word(std::string& w)
    {
        w.clear();
        while (std::isalpha(static_cast<unsigned char>(*s)))
            w += char(std::tolower(static_cast<unsigned char>(*s++)));
        return !w.empty();
    }
};

// Accepts a prefix of at least three letters, enough to tell the twelve names apart: "sep", "sept"
// and "september" all give 9. Returns 0 for no match.
int MonthFromName(const std::string& w)
{
    if (w.size() < 3)
        return 0;
    for (int i = 0; i < 12; ++i) {
        std::string name = kMonthNames[i];
        for (char& ch : name)
            ch = char(std::tolower(static_cast<unsigned char>(ch)));
        if (name.compare(0, w.size(), w) == 0)
            return i + 1;
    }
    return 0;
}

// Two-digit years as Windows reads them by default: 00-29 are 2000-2029, 30-99 are 1930-1999
int ExpandYear(int year, int digits)
{
    // The digit count decides, not the value: "26" becomes 2026 and "30" becomes 1930, while
    // "0026" stays 26 and is later refused by SetDateTime as a year below 100.
    if (digits <= 2)
        return year < 30 ? 2000 + year : 1900 + year;
    return year;
}

// Recognises a leading month name, a day followed by a month name, or three numbers with one
// separator. True with haveDate false means that the text starts with a time. Fields are not range
// checked here; SetDateTime does that once both parts are read.
bool ParseDatePart(Scanner& sc, const std::string& order, int& y, int& m, int& d, bool& haveDate)
{
    haveDate = false;
    const char* save = sc.s;
    int n1, dig1;
    std::string word;
    if (sc.Word(word)) {
        // "Dec 27, 2026" / "December 27 2026"
        m = MonthFromName(word);
        if (!m)
            return false;
        sc.SkipSpace();
        int dd, digd;
        if (!sc.Number(dd, digd))
            return false;
        if (*sc.s == ',')
            ++sc.s;
        sc.SkipSpace();
        int yy, digy;
        if (!sc.Number(yy, digy))
            return false;
        d = dd;
        y = ExpandYear(yy, digy);
        haveDate = true;
        return true;
    }
    if (!sc.Number(n1, dig1))
        return false;
    if (*sc.s == ':') { // a time; no date
        // Goes back to the hour, so that ParseTimePart reads it from the start.
        sc.s = save;
        return true;
    }
    char sep = *sc.s;
    if (sep == ' ') {
        // "27 Dec 2026"
        Scanner probe{sc.s};
        probe.SkipSpace();
        if (!probe.Word(word) || !(m = MonthFromName(word)))
            return false;
        probe.SkipSpace();
        int yy, digy;
        if (!probe.Number(yy, digy))
            return false;
        sc.s = probe.s;
        d = n1;
        y = ExpandYear(yy, digy);
        haveDate = true;
        return true;
    }
    if (sep != '-' && sep != '/' && sep != '.')
        return false;
    ++sc.s;
    int n2, dig2, n3, dig3;
    // The second separator must equal the first: "27.12.2026" passes, "27.12/2026" does not.
    if (!sc.Number(n2, dig2) || *sc.s != sep)
        return false;
    ++sc.s;
    if (!sc.Number(n3, dig3))
        return false;
    // A first number of three or more digits has to be a year, so "2026-12-27" reads the same
    // under every locale. Otherwise the order decides: "03/04/2026" is 3 April under DMY and 4
    // March under MDY, which also serves as the fallback.
    if (dig1 >= 3 || order == "YMD") {
        y = ExpandYear(n1, dig1);
        m = n2;
        d = n3;
    } else if (order == "DMY") {
        d = n1;
        m = n2;
        y = ExpandYear(n3, dig3);
    } else {
        m = n1;
        d = n2;
        y = ExpandYear(n3, dig3);
    }
    haveDate = true;
    return true;
}

// Reads h:mm with optional seconds and an optional am/pm, also as a single letter. A bare hour is
// refused for want of a colon. Without am/pm the ranges are left to SetDateTime.
bool ParseTimePart(Scanner& sc, int& h, int& mi, int& se, bool& haveTime)
{
    haveTime = false;
    int dig;
    if (!sc.Number(h, dig))
        return false;
    if (*sc.s != ':')
        return false;
    ++sc.s;
    if (!sc.Number(mi, dig))
        return false;
    se = 0;
    if (*sc.s == ':') {
        ++sc.s;
        if (!sc.Number(se, dig))
            return false;
    }
    sc.SkipSpace();
    std::string w;
    const char* save = sc.s;
    if (sc.Word(w)) {
        bool pm;
        if (w == "am" || w == "a")
            pm = false;
        else if (w == "pm" || w == "p")
            pm = true;
        else {
            sc.s = save;
            return false;
        }
        // With am or pm the hour must be one of a twelve-hour clock, so "13:00 PM" fails. The
        // remainder then turns 12 into 0: 12 AM is hour 0, 12 PM is 12 and 1 PM is 13.
        if (h < 1 || h > 12)
            return false;
        h = (h % 12) + (pm ? 12 : 0);
    }
    haveTime = true;
    return true;
}

} // namespace

// Names match exactly, including letter case. A null or unknown name returns false and leaves the
// current setting in force.
bool SetUserDateLocale(const char* name)
{
    if (!name)
        return false;
    for (const LocalePreset& l : kLocales) {
        if (std::strcmp(l.name, name) == 0) {
            // Called with no lock held: the overload takes the mutex itself, and std::mutex cannot
            // be locked twice by one thread.
            SetUserDateLocale(l.Make());
            return true;
        }
    }
    return false;
}

void SetUserDateLocale(const UserDateLocale& locale)
{
    LocaleSetting& s = Setting();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.locale = locale;
}

// Returns a copy made under the lock, so a caller works with one consistent set of formats even if
// another thread changes the setting meanwhile.
UserDateLocale GetUserDateLocale()
{
    LocaleSetting& s = Setting();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.locale;
}

// ===== COleDateTimeSpan =====

void COleDateTimeSpan::SetDateTimeSpan(LONG lDays, int nHours, int nMins, int nSecs)
{
    // The parts are simply added up and may exceed their usual range: 25 hours read back as 1 day
    // and 1 hour.
    m_span = double(lDays) + nHours / 24.0 + nMins / 1440.0 + nSecs / 86400.0;
    m_status = valid;
}

// The getters below divide this whole number of seconds instead of the double. A fraction such as
// 1/24 is inexact, and truncating a product just under 3600 would turn one hour into 0 hours 59
// minutes.
long long COleDateTimeSpan::RoundedSeconds() const { return std::llround(m_span * 86400.0); }

double COleDateTimeSpan::GetTotalDays() const { return double(RoundedSeconds() / 86400); }
double COleDateTimeSpan::GetTotalHours() const { return double(RoundedSeconds() / 3600); }
double COleDateTimeSpan::GetTotalMinutes() const { return double(RoundedSeconds() / 60); }
double COleDateTimeSpan::GetTotalSeconds() const { return double(RoundedSeconds()); }
LONG COleDateTimeSpan::GetDays() const { return LONG(RoundedSeconds() / 86400); }
// Quotient and remainder truncate toward zero, so the parts of a negative span carry its sign:
// -1.5 days is -129600 seconds, giving -1 day and -12 hours.
LONG COleDateTimeSpan::GetHours() const { return LONG(RoundedSeconds() / 3600 % 24); }
LONG COleDateTimeSpan::GetMinutes() const { return LONG(RoundedSeconds() / 60 % 60); }
LONG COleDateTimeSpan::GetSeconds() const { return LONG(RoundedSeconds() % 60); }

// Wraps a result that the caller has already computed and settles its status from both operands:
// invalid outweighs null, and null outweighs valid.
COleDateTimeSpan COleDateTimeSpan::Combine(double span, const COleDateTimeSpan& o) const
{
    COleDateTimeSpan r(span);
    if (m_status != valid || o.m_status != valid)
        r.m_status = (m_status == invalid || o.m_status == invalid) ? invalid : null;
    return r;
}

CString COleDateTimeSpan::Format(const char* pFormat) const
{
    std::string out;
    for (const char* s = pFormat ? pFormat : ""; *s; ++s) {
        // A percent sign at the very end has no code after it and is copied like ordinary text.
        if (*s != '%' || !s[1]) {
            out += *s;
            continue;
        }
        char buf[32];
        switch (*++s) {
        case 'D': std::snprintf(buf, sizeof buf, "%ld", long(GetDays())); out += buf; break;
        case 'H': std::snprintf(buf, sizeof buf, "%02ld", long(GetHours())); out += buf; break;
        case 'M': std::snprintf(buf, sizeof buf, "%02ld", long(GetMinutes())); out += buf; break;
        case 'S': std::snprintf(buf, sizeof buf, "%02ld", long(GetSeconds())); out += buf; break;
        case '%': out += '%'; break;
        default: out += '%'; out += *s; break;
        }
    }
    return CString(out);
}

// ===== COleDateTime =====

double COleDateTime::LinearFromDate(DATE dt)
{
    if (dt >= 0)
        return dt;
    // Before day 0 the whole part is the day and the fraction is added to it: -1.25 is 06:00 on
    // day -1, which lies at -0.75 on a continuous scale. Sums and differences need that scale.
    double whole = std::trunc(dt);
    return whole + (whole - dt);
}

DATE COleDateTime::DateFromLinear(double linear)
{
    if (linear >= 0)
        return linear;
    // Undoes LinearFromDate: -0.75 has floor -1 and time 0.25, which is stored as -1.25.
    double day = std::floor(linear);
    double time = linear - day;
    return time > 0 ? day - time : day;
}

void COleDateTime::CheckRange()
{
    // The lower bound sits one day under kMinDate because times on that first day are stored below
    // it: 0100-01-01 18:00 is -657434.75. NaN and infinities are refused as well.
    m_status = (std::isfinite(m_dt) && m_dt > kMinDate - 1 && m_dt < kMaxDateExclusive) ? valid : invalid;
}

COleDateTime& COleDateTime::operator=(DATE dtSrc)
{
    m_dt = dtSrc;
    CheckRange();
    return *this;
}

COleDateTime& COleDateTime::operator=(std::time_t timeSrc)
{
    // The time_t is turned into local wall-clock fields, and those are what the DATE stores; it
    // keeps no zone.
    std::tm tm{};
    if (!localtime_r(&timeSrc, &tm)) {
        m_dt = 0;
        m_status = invalid;
        return *this;
    }
    SetDateTime(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec > 59 ? 59 : tm.tm_sec);
    return *this;
}

COleDateTime COleDateTime::GetCurrentTime()
{
    // Takes the time from GetClock rather than the system directly, and to_time_t drops it to
    // whole seconds.
    return COleDateTime(std::chrono::system_clock::to_time_t(GetClock().WallNow()));
}

// Returns 0 on success and 1 on failure, when the value becomes 0 with status invalid.
int COleDateTime::SetDateTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec)
{
    // The order of the tests matters: the month is checked before DaysInMonth uses it as an index.
    if (nYear < 100 || nYear > 9999 || nMonth < 1 || nMonth > 12 || nDay < 1 || nDay > DaysInMonth(nYear, nMonth)
        || nHour < 0 || nHour > 23 || nMin < 0 || nMin > 59 || nSec < 0 || nSec > 59) {
        m_dt = 0;
        m_status = invalid;
        return 1;
    }
    long long day = DaysFromCivil(nYear, unsigned(nMonth), unsigned(nDay)) - kDaysFrom1970To1899;
    double time = (nHour * 3600 + nMin * 60 + nSec) / 86400.0;
    // Before day 0 the time is subtracted, as the DATE format wants: 1899-12-29 06:00 is day -1
    // and time 0.25, so -1.25.
    m_dt = day >= 0 ? double(day) + time : double(day) - time;
    m_status = valid;
    return 0;
}

// On failure the output arguments keep the values they had.
bool COleDateTime::GetDateTime(int& year, int& month, int& day, int& hour, int& minute, int& second) const
{
    Parts p{};
    if (!GetParts(p))
        return false;
    year = p.year;
    month = p.month;
    day = p.day;
    hour = p.hour;
    minute = p.minute;
    second = p.second;
    return true;
}

bool COleDateTime::GetParts(Parts& p) const
{
    if (m_status != valid)
        return false;
    // Rounds to the nearest second before splitting, since a DATE rarely holds a time exactly and
    // 10:00:00 could otherwise come out as 09:59:59. A rounding up at the end of a day carries
    // into the date.
    long long secs = std::llround(Linear() * 86400.0);
    // Rounds the day down for negative values too, so that the time of day stays within 0 to
    // 86399: -64800 seconds gives day -1 and 21600 seconds, which is 06:00.
    long long day = secs >= 0 ? secs / 86400 : -((-secs + 86399) / 86400);
    long long tod = secs - day * 86400;
    CivilFromDays(day + kDaysFrom1970To1899, p.year, p.month, p.day);
    p.hour = int(tod / 3600);
    p.minute = int(tod / 60 % 60);
    p.second = int(tod % 60);
    // The inner sum can be negative before day 0, hence the added 7. Sunday is 1, so day 0 gives 6
    // + 1 = 7 and day -1 gives 6, a Friday.
    p.dayOfWeek = int(((day + 6) % 7 + 7) % 7) + 1; // day 0 was a Saturday
    p.dayOfYear = int(DaysFromCivil(p.year, unsigned(p.month), unsigned(p.day)) - DaysFromCivil(p.year, 1, 1)) + 1;
    return true;
}

// This getter and those after it return -1 unless the status is valid, and each repeats the full
// conversion; GetDateTime fetches six fields in one go.
int COleDateTime::GetYear() const { Parts p; return GetParts(p) ? p.year : -1; }
int COleDateTime::GetMonth() const { Parts p; return GetParts(p) ? p.month : -1; }
int COleDateTime::GetDay() const { Parts p; return GetParts(p) ? p.day : -1; }
int COleDateTime::GetHour() const { Parts p; return GetParts(p) ? p.hour : -1; }
int COleDateTime::GetMinute() const { Parts p; return GetParts(p) ? p.minute : -1; }
int COleDateTime::GetSecond() const { Parts p; return GetParts(p) ? p.second : -1; }
int COleDateTime::GetDayOfWeek() const { Parts p; return GetParts(p) ? p.dayOfWeek : -1; }
int COleDateTime::GetDayOfYear() const { Parts p; return GetParts(p) ? p.dayOfYear : -1; }

bool COleDateTime::GetAsTimeT(std::time_t& t) const
{
    Parts p;
    if (!GetParts(p))
        return false;
    std::tm tm{};
    tm.tm_year = p.year - 1900;
    tm.tm_mon = p.month - 1;
    tm.tm_mday = p.day;
    tm.tm_hour = p.hour;
    tm.tm_min = p.minute;
    tm.tm_sec = p.second;
    // Leaves it to mktime to work out whether daylight saving time applies on that date.
    tm.tm_isdst = -1;
    std::time_t r = mktime(&tm);
    if (r == std::time_t(-1) && !(tm.tm_year == 69 && tm.tm_mon == 11 && tm.tm_mday == 31))
        return false;
    t = r;
    return true;
}

CString COleDateTime::Format(const char* pFormat) const
{
    if (m_status == null)
        return CString();
    Parts p;
    if (!GetParts(p))
        return CString("Invalid DateTime");
    DateParts dp;
    dp.year = p.year;
    dp.month = p.month;
    dp.day = p.day;
    dp.hour = p.hour;
    dp.minute = p.minute;
    dp.second = p.second;
    // GetParts counts the weekday and the day of the year from 1, FormatDateParts from 0.
    dp.dayOfWeek = p.dayOfWeek - 1;
    dp.dayOfYear = p.dayOfYear - 1;
    return CString(FormatDateParts(dp, pFormat));
}

// Builds a pattern from the user's locale setting and hands it to the other Format. The LCID is
// ignored.
CString COleDateTime::Format(DWORD dwFlags, LCID) const
{
    if (m_status == null)
        return CString();
    if (m_status != valid)
        return CString("Invalid DateTime");
    UserDateLocale loc = GetUserDateLocale();
    // Rounded as in GetParts, so the choice of what to show agrees with the fields that get
    // printed.
    long long secs = std::llround(Linear() * 86400.0);
    bool dayZero = secs >= 0 && secs < 86400;
    bool midnight = secs % 86400 == 0;
    bool showDate, showTime;
    if (dwFlags & VAR_DATEVALUEONLY) {
        showDate = true;
        showTime = false;
    } else if (dwFlags & VAR_TIMEVALUEONLY) {
        showDate = false;
        showTime = true;
    } else {
        // Without a flag, a value on day 0 counts as a bare time and one at midnight as a bare
        // date. In en-US, 0.5 prints "12:00:00 PM", 2.0 prints "1/1/1900", and 2.5 prints both; 0
        // itself prints as a time.
        showDate = !dayZero;
        showTime = dayZero || !midnight;
    }
    std::string pattern;
    if (showDate)
        pattern = loc.dateFormat;
    if (showTime)
        pattern += (showDate ? " " : "") + loc.timeFormat;
    return Format(pattern.c_str());
}

bool COleDateTime::ParseDateTime(const char* lpszDate, DWORD dwFlags, LCID)
{
    UserDateLocale loc = GetUserDateLocale();
    Scanner sc{lpszDate ? lpszDate : ""};
    sc.SkipSpace();
    // Starts from day 0 at midnight, so a text with just a time gives a plain fraction ("06:00" is
    // 0.25) and one with just a date gives a whole number.
    int y = 1899, mo = 12, d = 30, h = 0, mi = 0, se = 0;
    bool haveDate = false, haveTime = false, ok = true;
    if (!ParseDatePart(sc, loc.order, y, mo, d, haveDate))
        ok = false;
    if (ok) {
        // Skips the ISO separator, as in "2026-12-27T10:30", but just when a date came before it
        // and a digit follows.
        if (haveDate && (*sc.s == 'T' || *sc.s == 't') && std::isdigit(static_cast<unsigned char>(sc.s[1])))
            ++sc.s;
        sc.SkipSpace();
        if (*sc.s && !ParseTimePart(sc, h, mi, se, haveTime))
            ok = false;
        sc.SkipSpace();
        // The whole text must be used up, and at least one part found; trailing characters make
        // the parse fail.
        if (*sc.s || (!haveDate && !haveTime))
            ok = false;
    }
    if (ok) {
        if (dwFlags & VAR_DATEVALUEONLY)
            h = mi = se = 0;
        if (dwFlags & VAR_TIMEVALUEONLY) {
            y = 1899;
            mo = 12;
            d = 30;
        }
        // The range check for both parts happens here, so 30 February or minute 75 is refused
        // although the scanner accepted the digits.
        ok = SetDateTime(y, mo, d, h, mi, se) == 0;
    }
    if (!ok) {
        m_dt = 0;
        m_status = invalid;
    }
    return ok;
}

COleDateTime COleDateTime::operator+(const COleDateTimeSpan& span) const
{
    COleDateTime r;
    // Status passes through arithmetic: null if an operand is null, but invalid as soon as one of
    // them is invalid.
    if (m_status != valid || span.m_status != COleDateTimeSpan::valid) {
        r.m_status = (m_status == null || span.m_status == COleDateTimeSpan::null) ? null : invalid;
        if (m_status == invalid || span.m_status == COleDateTimeSpan::invalid)
            r.m_status = invalid;
        return r;
    }
    // Adds on the continuous scale, since adding to the raw DATE goes wrong before day 0: -1.25
    // plus one day is -0.75 + 1 = 0.25, not -0.25. Assigning the DATE runs CheckRange, so a sum
    // beyond the supported years comes out invalid.
    r = DateFromLinear(Linear() + span.m_span);
    return r;
}

COleDateTime COleDateTime::operator-(const COleDateTimeSpan& span) const { return *this + (-span); }

COleDateTimeSpan COleDateTime::operator-(const COleDateTime& date) const
{
    // Taken on the continuous scale, so the span is right across day 0 as well: from -1.25 to 0.25
    // is one day.
    COleDateTimeSpan r(Linear() - date.Linear());
    if (m_status != valid || date.m_status != valid)
        r.m_status = (m_status == invalid || date.m_status == invalid) ? COleDateTimeSpan::invalid : COleDateTimeSpan::null;
    return r;
}

// ===== CTime =====

CTime::CTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec, int nDST)
{
    // The fields are local time and are not range checked as in SetDateTime: mktime carries any
    // excess over, so 32 January becomes 1 February.
    std::tm tm{};
    tm.tm_year = nYear - 1900;
    tm.tm_mon = nMonth - 1;
    tm.tm_mday = nDay;
    tm.tm_hour = nHour;
    tm.tm_min = nMin;
    tm.tm_sec = nSec;
    // A negative nDST lets mktime decide on daylight saving time; zero and positive values state
    // it outright.
    tm.tm_isdst = nDST < 0 ? -1 : (nDST > 0 ? 1 : 0);
    m_time = mktime(&tm);
}

CTime CTime::GetCurrentTime() { return CTime(std::chrono::system_clock::to_time_t(GetClock().WallNow())); }

std::tm CTime::Local() const
{
    std::tm tm{};
    localtime_r(&m_time, &tm);
    return tm;
}

int CTime::GetYear() const { return Local().tm_year + 1900; }
int CTime::GetMonth() const { return Local().tm_mon + 1; }
int CTime::GetDay() const { return Local().tm_mday; }
int CTime::GetHour() const { return Local().tm_hour; }
int CTime::GetMinute() const { return Local().tm_min; }
int CTime::GetSecond() const { return Local().tm_sec; }
// Sunday is 1, the same numbering as COleDateTime uses.
int CTime::GetDayOfWeek() const { return Local().tm_wday + 1; }

CString CTime::Format(const char* pFormat) const { return CString(FormatDateParts(PartsFromTm(Local()), pFormat)); }

CString CTime::FormatGmt(const char* pFormat) const
{
    std::tm tm{};
    // Differs from Format in taking the fields in UTC instead of local time.
    gmtime_r(&m_time, &tm);
    return CString(FormatDateParts(PartsFromTm(tm), pFormat));
}
