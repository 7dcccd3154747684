/*
 * Checks conversion between a day-count double and calendar fields, along with rounding, validity,
 * ordering, formatting, parsing and exchange with time_t. One table of known dates is run in both
 * directions, and a round-trip test feeds formatted text back to the parser. Two settings shared
 * by the whole process are touched, TZ and the user date locale: TimeZone puts TZ back when its
 * scope ends, and the locale tests finish by setting en-US. The test of the current time installs
 * a ManualClock, so its results are exact.
 */
#include "platform/base/COleDateTime.h"
#include "platform/base/Clock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace {

// Local-time conversions are checked in fixed zones, whatever the machine's zone is.
class TimeZone {
public:
    explicit TimeZone(const char* tz)
    {
        const char* old = std::getenv("TZ");
        // An unset TZ and an empty one are different settings, so the flag records which it was
        // and the destructor can unset rather than write an empty value.
        m_hadOld = old != nullptr;
        // The text is copied before setenv runs, because the pointer from getenv may no longer
        // hold the old value afterwards.
        if (old)
            m_old = old;
        setenv("TZ", tz, 1);
        // The C library keeps the zone rules it has parsed, so it is told to read TZ again after
        // each change.
        tzset();
    }
    ~TimeZone()
    {
        if (m_hadOld)
            setenv("TZ", m_old.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    bool m_hadOld = false;
    std::string m_old;
};

struct KnownDate {
    // Days from 1899-12-30. For -36357.770833 the fraction 0.770833 times 24 gives 18.5, which is
    // 18:30 on day -36357.
    DATE dt;
    int y, mo, d, h, mi, s;
    int dayOfWeek; // 1 = Sunday
    int dayOfYear;
};

// Values both ways; the negative ones follow Windows' rule (whole part = day, fraction = time
// forwards from that day's midnight).
const KnownDate kKnownDates[] = {
    {0.0, 1899, 12, 30, 0, 0, 0, 7, 364},
    {1.0, 1899, 12, 31, 0, 0, 0, 1, 365},
    {0.5, 1899, 12, 30, 12, 0, 0, 7, 364},
    {-1.0, 1899, 12, 29, 0, 0, 0, 6, 363},
    {-1.25, 1899, 12, 29, 6, 0, 0, 6, 363},
    {-36357.770833333336, 1800, 6, 15, 18, 30, 0, 1, 166},
    {61.0, 1900, 3, 1, 0, 0, 0, 5, 60},
    {25569.0, 1970, 1, 1, 0, 0, 0, 5, 1},
    {36526.0, 2000, 1, 1, 0, 0, 0, 7, 1},
    {36585.0, 2000, 2, 29, 0, 0, 0, 3, 60},
    {46383.5541087963, 2026, 12, 27, 13, 17, 55, 1, 361},
    {-657434.0, 100, 1, 1, 0, 0, 0, 6, 1},
    {2958465.999988426, 9999, 12, 31, 23, 59, 59, 6, 365},
};

// Most times of day have no exact double, so the result may differ by 1e-9 day, which is under a
// tenth of a millisecond.
TEST(COleDateTime, KnownDatesFromComponents)
{
    for (const KnownDate& k : kKnownDates) {
        COleDateTime t(k.y, k.mo, k.d, k.h, k.mi, k.s);
        ASSERT_EQ(t.GetStatus(), COleDateTime::valid) << k.dt;
        EXPECT_NEAR(t.m_dt, k.dt, 1e-9) << k.y << "-" << k.mo << "-" << k.d;
    }
}

// Fields are compared exactly, which works because they are rounded to the nearest second. The
// assertion on the status comes first, since the fields of an invalid date read as -1.
TEST(COleDateTime, KnownDatesToComponents)
{
    for (const KnownDate& k : kKnownDates) {
        COleDateTime t(k.dt);
        ASSERT_EQ(t.GetStatus(), COleDateTime::valid) << k.dt;
        EXPECT_EQ(t.GetYear(), k.y) << k.dt;
        EXPECT_EQ(t.GetMonth(), k.mo) << k.dt;
        EXPECT_EQ(t.GetDay(), k.d) << k.dt;
        EXPECT_EQ(t.GetHour(), k.h) << k.dt;
        EXPECT_EQ(t.GetMinute(), k.mi) << k.dt;
        EXPECT_EQ(t.GetSecond(), k.s) << k.dt;
        EXPECT_EQ(t.GetDayOfWeek(), k.dayOfWeek) << k.dt;
        EXPECT_EQ(t.GetDayOfYear(), k.dayOfYear) << k.dt;
    }
}

TEST(COleDateTime, ComponentsRoundToNearestSecond)
{
    COleDateTime t(36526.0 + 59.6 / 86400.0);
    EXPECT_EQ(t.GetMinute(), 1);
    EXPECT_EQ(t.GetSecond(), 0);
    // 86399.7 seconds round to 86400, a full day, so the carry has to reach the date: January 2 at
    // hour 0, not hour 24 of January 1.
    COleDateTime late(36526.0 + 86399.7 / 86400.0); // rounds into the next day
    EXPECT_EQ(late.GetDay(), 2);
    EXPECT_EQ(late.GetHour(), 0);
}

TEST(COleDateTime, OutOfRangeComponentsAreInvalid)
{
    // Each row breaks one limit. Years run from 100 to 9999, 1900 is no leap year (divisible by
    // 100 but not by 400), and hour 24 or second 60 is refused, not carried over.
    const int bad[][6] = {
        {99, 1, 1, 0, 0, 0},   {10000, 1, 1, 0, 0, 0}, {2000, 0, 1, 0, 0, 0},  {2000, 13, 1, 0, 0, 0},
        {2000, 1, 0, 0, 0, 0}, {2001, 2, 29, 0, 0, 0}, {1900, 2, 29, 0, 0, 0}, {2000, 4, 31, 0, 0, 0},
        {2000, 1, 1, 24, 0, 0}, {2000, 1, 1, -1, 0, 0}, {2000, 1, 1, 0, 60, 0}, {2000, 1, 1, 0, 0, 60},
    };
    for (const auto& b : bad) {
        COleDateTime t;
        EXPECT_EQ(t.SetDateTime(b[0], b[1], b[2], b[3], b[4], b[5]), 1) << b[0] << "-" << b[1] << "-" << b[2];
        EXPECT_EQ(t.GetStatus(), COleDateTime::invalid);
        EXPECT_EQ(t.GetYear(), -1);
        EXPECT_EQ(t.Format("%Y"), "Invalid DateTime");
    }
    EXPECT_EQ(COleDateTime(-700000.0).GetStatus(), COleDateTime::invalid);
    EXPECT_EQ(COleDateTime(3000000.0).GetStatus(), COleDateTime::invalid);
    // Every ordered comparison with NaN is false, so a range check that only asks for "too small"
    // or "too large" would let it through.
    EXPECT_EQ(COleDateTime(std::nan("")).GetStatus(), COleDateTime::invalid);
}

TEST(COleDateTime, SetDateAndSetTime)
{
    COleDateTime t;
    EXPECT_EQ(t.SetDate(2024, 2, 29), 0);
    EXPECT_DOUBLE_EQ(t.m_dt, 45351.0);
    EXPECT_EQ(t.SetTime(18, 0, 0), 0);
    // SetTime replaces the whole value, not just the fraction: 18:00 is 0.75 on day 0, and the
    // date set before is gone, hence the year 1899 below.
    EXPECT_DOUBLE_EQ(t.m_dt, 0.75);
    EXPECT_EQ(t.GetYear(), 1899);
}

// A null date formats as empty text, where an invalid one gives a message. The fields read -1 in
// both.
TEST(COleDateTime, NullStatus)
{
    COleDateTime t;
    t.SetStatus(COleDateTime::null);
    EXPECT_EQ(t.Format("%Y-%m-%d"), "");
    EXPECT_EQ(t.Format(), "");
    EXPECT_EQ(t.GetDay(), -1);
}

// Arithmetic goes through time order, so it is right across day 0 as well.
TEST(COleDateTime, SpanArithmeticAcrossDayZero)
{
    COleDateTime t(0.25); // 1899-12-30 06:00
    // Subtracting the raw doubles would give 0.25 - 0.5 = -0.25, which reads as 06:00 on day 0.
    // The right answer is 18:00 on day -1, stored as -1.75.
    COleDateTime earlier = t - COleDateTimeSpan(0, 12, 0, 0);
    EXPECT_NEAR(earlier.m_dt, -1.75, 1e-12); // 1899-12-29 18:00
    EXPECT_EQ(earlier.GetDay(), 29);
    EXPECT_EQ(earlier.GetHour(), 18);
    EXPECT_TRUE(earlier < t);
    // Within a negative day the later time has the smaller double, so comparing m_dt directly
    // would get this backwards.
    EXPECT_TRUE(COleDateTime(-1.25) < COleDateTime(-1.75)); // 06:00 before 18:00 of the same day
    EXPECT_TRUE(COleDateTime(-1.75) < COleDateTime(-0.0));
    COleDateTimeSpan diff = t - earlier;
    EXPECT_EQ(diff.GetTotalSeconds(), 12 * 3600);
    EXPECT_NEAR((earlier + diff).m_dt, 0.25, 1e-12);

    COleDateTime a(2026, 12, 27, 13, 17, 55);
    a += COleDateTimeSpan(5, 0, 0, 30);
    EXPECT_EQ(a.Format("%Y-%m-%d %H:%M:%S"), "2027-01-01 13:18:25");
}

// Parts carry the sign of the span, so -1.5 days is -1 day and -12 hours. Totals are cut to whole
// units after rounding to the second: 1 day 2:03:04 is 93784 seconds, or 26.05 hours, reported as
// 26.
TEST(COleDateTimeSpan, Parts)
{
    struct Case {
        COleDateTimeSpan span;
        LONG days, hours, minutes, seconds;
        double totalSeconds, totalHours;
    } cases[] = {
        {COleDateTimeSpan(1, 2, 3, 4), 1, 2, 3, 4, 93784, 26},
        {COleDateTimeSpan(0, 0, 0, 59), 0, 0, 0, 59, 59, 0},
        {COleDateTimeSpan(-1.5), -1, -12, 0, 0, -129600, -36},
        {COleDateTimeSpan(0.999999999), 1, 0, 0, 0, 86400, 24}, // rounds to the second
        {COleDateTimeSpan(2.0 + 1.0 / 86400 * 0.4), 2, 0, 0, 0, 172800, 48},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.span.GetDays(), c.days) << c.span.m_span;
        EXPECT_EQ(c.span.GetHours(), c.hours) << c.span.m_span;
        EXPECT_EQ(c.span.GetMinutes(), c.minutes) << c.span.m_span;
        EXPECT_EQ(c.span.GetSeconds(), c.seconds) << c.span.m_span;
        EXPECT_EQ(c.span.GetTotalSeconds(), c.totalSeconds) << c.span.m_span;
        EXPECT_EQ(c.span.GetTotalHours(), c.totalHours) << c.span.m_span;
    }
    EXPECT_EQ(COleDateTimeSpan(3, 4, 5, 6).Format("%D days %H:%M:%S %%"), "3 days 04:05:06 %");
}

struct FormatCase {
    const char* format;
    const char* expected;
};

TEST(COleDateTime, FormatCodes)
{
    // Sunday 2026-12-27 13:07:05, day 361 of the year
    COleDateTime t(2026, 12, 27, 13, 7, 5);
    // The # flag drops leading zeros from numbers and selects the long form of %x and %c. %U
    // counts weeks from Sunday and %W from Monday, so on this Sunday %U has already moved to 52
    // while %W is still 51.
    const FormatCase cases[] = {
        {"%Y-%m-%d %H:%M:%S", "2026-12-27 13:07:05"},
        {"%Y-%m_%d %H-%M-%S", "2026-12_27 13-07-05"},
        {"%m.%d %H:%M:%S", "12.27 13:07:05"},
        {"%y", "26"},
        {"%b %B %a %A", "Dec December Sun Sunday"},
        {"%d %b %Y", "27 Dec 2026"},
        {"%j", "361"},
        {"%I %p", "01 PM"},
        {"%#I:%M %p", "1:07 PM"},
        {"%c", "12/27/26 13:07:05"},
        {"%x", "12/27/26"},
        {"%X", "13:07:05"},
        {"%#x", "Sunday, December 27, 2026"},
        {"%#c", "Sunday, December 27, 2026 13:07:05"},
        {"%w %U %W", "0 52 51"},
        {"%#M:%#S", "7:5"},
        {"100%%", "100%"},
        {"%Q", "%Q"},   // unknown code kept
        {"end %", "end %"},
        {"", ""},
    };
    for (const FormatCase& c : cases)
        EXPECT_EQ(t.Format(c.format), c.expected) << c.format;

    // Five past midnight covers hour 0, which is 12 on the 12-hour clock and must stay "0", not
    // become empty, when its leading zero is dropped.
    COleDateTime early(2026, 1, 2, 0, 5, 9);
    const FormatCase early_cases[] = {
        {"%#d/%#m/%Y", "2/1/2026"},
        {"%j %#j", "002 2"},
        {"%I %p", "12 AM"},
        {"%#H", "0"},
    };
    for (const FormatCase& c : early_cases)
        EXPECT_EQ(early.Format(c.format), c.expected) << c.format;
    EXPECT_EQ(COleDateTime(-1.25).Format("%Y-%m-%d %H:%M:%S"), "1899-12-29 06:00:00");
}

class UserLocaleTest : public ::testing::Test {
protected:
    // Runs after a failed assertion too, so a test that stops early does not leave its locale to
    // the next one.
    void TearDown() override { SetUserDateLocale("en-US"); }
};

TEST_F(UserLocaleTest, DefaultFormat)
{
    ASSERT_TRUE(SetUserDateLocale("en-US"));
    EXPECT_EQ(COleDateTime(2026, 3, 7, 13, 7, 5).Format(), "3/7/2026 1:07:05 PM");
    EXPECT_EQ(COleDateTime(2026, 3, 7, 0, 0, 0).Format(), "3/7/2026");       // midnight: date only
    EXPECT_EQ(COleDateTime(1899, 12, 30, 8, 30, 0).Format(), "8:30:00 AM"); // day 0: time only
    // Day 0 and midnight together would leave nothing to show, so the time is written.
    EXPECT_EQ(COleDateTime(0.0).Format(), "12:00:00 AM");
    EXPECT_EQ(COleDateTime(2026, 3, 7, 13, 7, 5).Format(VAR_DATEVALUEONLY), "3/7/2026");
    EXPECT_EQ(COleDateTime(2026, 3, 7, 13, 7, 5).Format(VAR_TIMEVALUEONLY), "1:07:05 PM");
    ASSERT_TRUE(SetUserDateLocale("de-DE"));
    EXPECT_EQ(COleDateTime(2026, 3, 7, 13, 7, 5).Format(), "07.03.2026 13:07:05");
    // An unknown name is refused and the locale in force stays.
    EXPECT_FALSE(SetUserDateLocale("xx-XX"));
    EXPECT_EQ(GetUserDateLocale().name, "de-DE");
}

struct ParseCase {
    const char* locale;
    const char* text;
    DWORD flags;
    int y, mo, d, h, mi, s;
};

TEST_F(UserLocaleTest, ParseGoodTexts)
{
    // A text that starts with the year is read the same way in each locale tried here; otherwise
    // the locale sets the order, so 01/02/2026 is 1 February in en-GB. Two-digit years get a
    // century: 26 becomes 2026 and 95 becomes 1995.
    const ParseCase cases[] = {
        {"en-US", "2026-12-27 13:17:55", 0, 2026, 12, 27, 13, 17, 55},
        {"en-US", "2026-12-27 13:17", 0, 2026, 12, 27, 13, 17, 0},
        {"en-US", "2026-12-27", 0, 2026, 12, 27, 0, 0, 0},
        {"en-US", "  2026/1/5  ", 0, 2026, 1, 5, 0, 0, 0},
        {"en-US", "2026-12-27T08:00:01", 0, 2026, 12, 27, 8, 0, 1},
        {"en-US", "13:17:55", 0, 1899, 12, 30, 13, 17, 55},
        {"en-US", "12/27/2026", 0, 2026, 12, 27, 0, 0, 0},
        {"en-US", "12/27/2026 1:05:00 PM", 0, 2026, 12, 27, 13, 5, 0},
        {"en-US", "12/27/2026 12:05:00 AM", 0, 2026, 12, 27, 0, 5, 0},
        {"en-US", "1/2/26", 0, 2026, 1, 2, 0, 0, 0},
        {"en-US", "1/2/95", 0, 1995, 1, 2, 0, 0, 0},
        {"en-US", "27 Dec 2026", 0, 2026, 12, 27, 0, 0, 0},
        {"en-US", "December 27, 2026 10:00", 0, 2026, 12, 27, 10, 0, 0},
        {"de-DE", "27.12.2026 13:17:55", 0, 2026, 12, 27, 13, 17, 55},
        {"de-DE", "2026-12-27 13:17:55", 0, 2026, 12, 27, 13, 17, 55}, // ISO whatever the locale
        {"en-GB", "01/02/2026", 0, 2026, 2, 1, 0, 0, 0},
        {"zh-CN", "2026/12/27 13:17:55", 0, 2026, 12, 27, 13, 17, 55},
        {"en-US", "2026-12-27 13:17:55", VAR_DATEVALUEONLY, 2026, 12, 27, 0, 0, 0},
        {"en-US", "2026-12-27 13:17:55", VAR_TIMEVALUEONLY, 1899, 12, 30, 13, 17, 55},
    };
    for (const ParseCase& c : cases) {
        ASSERT_TRUE(SetUserDateLocale(c.locale));
        COleDateTime t;
        ASSERT_TRUE(t.ParseDateTime(c.text, c.flags)) << c.locale << " '" << c.text << "'";
        EXPECT_EQ(t.GetStatus(), COleDateTime::valid);
        // Both sides go through Format, so they are compared to the second and not by the last
        // bits of a double.
        COleDateTime want(c.y, c.mo, c.d, c.h, c.mi, c.s);
        EXPECT_EQ(t.Format("%Y-%m-%d %H:%M:%S"), want.Format("%Y-%m-%d %H:%M:%S")) << c.locale << " '" << c.text << "'";
    }
}

TEST_F(UserLocaleTest, ParseBadTextsGiveInvalid)
{
    // Besides values out of range, these cover an hour without minutes, mixed separators, a
    // 24-hour value with PM, trailing text and a year too large for 32 bits.
    const char* bad[] = {
        "",          "   ",          "hello",          "2026-13-01",      "2026-02-30",
        "2026-12",   "2026-12-27 25:00", "2026-12-27 10:60", "10:00:61",   "13:00 PM",
        "2026-12-27 10:00 xyz", "12/27/2026 junk", "2026-12/27", "99999999999-1-1", "2026-12-27 10",
        "27.12.2026", // en-US reads this as month 27
    };
    SetUserDateLocale("en-US");
    for (const char* text : bad) {
        // Starts from a valid date, so the checks prove that a failed parse resets both the status
        // and the value.
        COleDateTime t(2000, 1, 1, 0, 0, 0);
        EXPECT_FALSE(t.ParseDateTime(text)) << "'" << text << "'";
        EXPECT_EQ(t.GetStatus(), COleDateTime::invalid) << "'" << text << "'";
        EXPECT_EQ(t.m_dt, 0.0);
    }
    COleDateTime t;
    EXPECT_FALSE(t.ParseDateTime(nullptr));
    EXPECT_EQ(t.GetStatus(), COleDateTime::invalid);
}

// What the player writes in the user locale (XML date values) it must read back, in every preset.
TEST(COleDateTime, FormatThenParseRoundTrips)
{
    const char* locales[] = {"en-US", "en-GB", "de-DE", "fr-FR", "zh-CN", "ja-JP", "ISO"};
    // 36526.0 is midnight and 0.75 lies on day 0, so their default texts hold only a date or only
    // a time, and the parser must fill in the other half.
    const DATE values[] = {46383.5541087963, 36526.0, 0.75, 45351.5, 40000.0416666667};
    for (const char* loc : locales) {
        ASSERT_TRUE(SetUserDateLocale(loc));
        for (DATE v : values) {
            COleDateTime t(v), back;
            ASSERT_TRUE(back.ParseDateTime(t.Format())) << loc << " " << t.Format().GetString();
            // The text stops at whole seconds, so the value may move a little; 1e-5 day is 0.864
            // seconds.
            EXPECT_NEAR(back.m_dt, v, 1e-5) << loc;
            ASSERT_TRUE(back.ParseDateTime(t.Format(VAR_DATEVALUEONLY))) << loc;
            EXPECT_DOUBLE_EQ(back.m_dt, std::floor(v)) << loc;
            ASSERT_TRUE(back.ParseDateTime(t.Format("%Y-%m-%d %H:%M:%S")));
            EXPECT_NEAR(back.m_dt, v, 1e-5) << loc;
        }
    }
    SetUserDateLocale("en-US");
}

TEST(COleDateTime, TimeTConversionsInLocalTime)
{
    {
        TimeZone tz("UTC");
        COleDateTime t(std::time_t(0));
        EXPECT_EQ(t.Format("%Y-%m-%d %H:%M:%S"), "1970-01-01 00:00:00");
        // Starts at a wrong value, so a call that returned true without storing a result would
        // fail below.
        std::time_t back = 1;
        ASSERT_TRUE(t.GetAsTimeT(back));
        EXPECT_EQ(back, 0);
    }
    {
        // In a POSIX zone string -1 means one hour east of UTC. Summer time runs from the last
        // Sunday in March to the last Sunday in October, so the January instant shows 01:00 and
        // the July one 02:00.
        TimeZone tz("CET-1CEST,M3.5.0,M10.5.0/3");
        COleDateTime winter(std::time_t(1767225600)); // 2026-01-01 00:00 UTC
        EXPECT_EQ(winter.Format("%Y-%m-%d %H:%M:%S"), "2026-01-01 01:00:00");
        COleDateTime summer(std::time_t(1782864000)); // 2026-07-01 00:00 UTC
        EXPECT_EQ(summer.Format("%H:%M"), "02:00");
        std::time_t back = 0;
        ASSERT_TRUE(summer.GetAsTimeT(back));
        EXPECT_EQ(back, 1782864000);
        CTime c(1782864000);
        EXPECT_EQ(c.GetHour(), 2);
        EXPECT_EQ(c.Format("%Y-%m-%d %H:%M:%S"), "2026-07-01 02:00:00");
        EXPECT_EQ(c.FormatGmt("%H:%M"), "00:00");
        // Components are taken as local time: 02:00 in summer is 00:00 UTC, the same instant as
        // above.
        EXPECT_EQ(CTime(2026, 7, 1, 2, 0, 0).GetTime(), 1782864000);
    }
}

TEST(COleDateTime, CurrentTimeFollowsClock)
{
    TimeZone tz("UTC");
    ManualClock clock(std::chrono::system_clock::from_time_t(1798377475)); // 2026-12-27 13:17:55 UTC
    // Declared after the clock it points to, so it is destroyed first and the clock outlives its
    // use.
    ScopedClock use(clock);
    EXPECT_EQ(COleDateTime::GetCurrentTime().Format("%Y-%m-%d %H:%M:%S"), "2026-12-27 13:17:55");
    clock.Advance(std::chrono::seconds(65));
    EXPECT_EQ(COleDateTime::GetCurrentTime().Format("%H:%M:%S"), "13:19:00");
    EXPECT_EQ(COleDateTime::GetCurrentTime().GetDayOfWeek(), 1);
}

} // namespace
