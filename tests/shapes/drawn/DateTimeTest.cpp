// The date and time display: the eight formats and the weekday on a held wall clock, the clock
// timer (run mode, size, design mode, copies), the seven-segment cells sampled at pixels and the
// record with its period.
#include "GaugeTestSupport.h"

#include "korvane/QZGlobal.h"
#include "korvane/QZPVisualProxy.h"
#include "platform/base/Clock.h"
#include "shapes/drawn/HMIDateTimeShape.h"

#include <gtest/gtest.h>

#include <ctime>
#include <memory>

using gaugetest::Px;

namespace {

// A display takes its wall time from a ManualClock put in place through ScopedClock, so the text
// and the drawn cells hang only on the moment that Local builds. The clock timer is followed
// through paints of a gaugetest::Screen, whose own clock counts the timers started and running.
// The record is checked by saving, loading and saving again, so a field without a getter is
// covered too.
std::time_t Local(int y, int mo, int d, int h, int mi, int s)
{
    std::tm tm{};
    // struct tm counts years from 1900 and months from 0, so January 2024 goes in as 124 and 0.
    tm.tm_year = y - 1900;
    tm.tm_mon = mo - 1;
    tm.tm_mday = d;
    tm.tm_hour = h;
    tm.tm_min = mi;
    tm.tm_sec = s;
    // A negative flag lets mktime decide whether summer time holds at that date, so the hour asked
    // for is the hour shown.
    tm.tm_isdst = -1;
    return std::mktime(&tm);
}

TEST(DateTime, FormatsAndWeekdays)
{
    ManualClock clock;
    ScopedClock scoped(clock);
    clock.SetWall(Local(2024, 1, 5, 9, 5, 7));  // a Friday
    // Single-digit fields tell the padding apart: dates stay 1/5, times become 09:05:07. Styles 8
    // and -1 lie outside 0 ... 7 and read the same as style 2.
    const struct {
        int style;
        const char* text;
    } rows[] = {{0, "2024/1/5"},          {1, "09:05:07"}, {2, "2024/1/5 09:05:07"},   {3, "2024-1-5"},
                {4, "2024-1-5 09:05:07"}, {5, "Friday"},   {6, "1/5/2024  09:05:07"}, {7, "1/5/2024"},
                {8, "2024/1/5 09:05:07"}, {-1, "2024/1/5 09:05:07"}};
    CHMIDateTimeShape s;
    for (const auto& r : rows) {
        s.PutPropIntValue(CHMIDateTimeShape::P_ID_DATE_STYLE, r.style);
        EXPECT_EQ(s.GenEditingLabel(), CString(r.text)) << r.style;
    }
    // The loop left style -1, which gives a full date; the menu entry has to switch to the weekday
    // for the rows below to hold.
    s.DoSubMenuChange(5, "Week");
    // As a number the week runs from Monday 1 to Sunday 7, so Sunday is not the 0 that tm_wday
    // would give.
    const struct {
        int day;
        BOOL asText;
        const char* text;
    } days[] = {{4, TRUE, "Thursday"}, {4, FALSE, "4"}, {7, FALSE, "7"}, {7, TRUE, "Sunday"}, {8, FALSE, "1"}};
    for (const auto& d : days) {
        clock.SetWall(Local(2024, 1, d.day, 12, 0, 0));
        s.PutPropBoolValue(CHMIDateTimeShape::P_ID_SHOW_AS_TEXT, d.asText);
        EXPECT_EQ(s.GenEditingLabel(), CString(d.text)) << d.day << " " << d.asText;
    }
    // A slash lights no segment. The colon's 257 is 256 + 1, bits 8 and 0, so a mask does not fit
    // in a byte.
    EXPECT_EQ(CHMIDateTimeShape::SegmentMask('/'), 0);
    EXPECT_EQ(CHMIDateTimeShape::SegmentMask(':'), 257);
}

TEST(DateTime, ClockTimerRunsOnlyOnAScreenInRunModeAndBigEnough)
{
    QZSetVisualProxy(new CQZPVisualProxy);
    gaugetest::Screen sc;
    auto* big = new CHMIDateTimeShape;
    big->Create(QZPRect(10, 10, 32, 32), "");  // 20 x 20 inside its border
    sc.model.InsertShape(big);
    auto* small = new CHMIDateTimeShape;
    // The height of 22 would do; one side a pixel short is enough to refuse the timer.
    small->Create(QZPRect(50, 10, 71, 32), "");  // 21 wide
    sc.model.InsertShape(small);
    // A negative period is kept as given, as the copy shows below, and does not stop the timer
    // from starting.
    big->SetAnimatePeriod(-5);
    sc.model.SetDesignMode(TRUE);
    sc.Paint();
    EXPECT_EQ(big->GetTimerId(), -1) << "no clock while the screen is edited";
    sc.model.SetDesignMode(FALSE);
    sc.Paint();
    EXPECT_NE(big->GetTimerId(), -1);
    EXPECT_EQ(small->GetTimerId(), -1) << "too small to animate";
    const int started = sc.clock->Started();
    sc.clock->Advance(1000);
    sc.Paint();
    EXPECT_EQ(sc.clock->Started(), started) << "one timer, kept";
    EXPECT_EQ(sc.clock->Running(), 1);

    std::unique_ptr<CQZDrawShape> copy(big->Copy());
    auto* c = static_cast<CHMIDateTimeShape*>(copy.get());
    EXPECT_EQ(c->GetAnimatePeriod(), -5);
    EXPECT_EQ(c->GetTimerId(), -1) << "a copy starts its own timer at its first paint";
    sc.model.RemoveShape(big);
    EXPECT_EQ(sc.clock->Running(), 0) << "the clock stops with the shape";
}

TEST(DateTime, SevenSegmentCells)
{
    QZSetVisualProxy(new CQZPVisualProxy);
    // A global that outlives this test, put back at the end. The checks between are EXPECTs, which
    // do not return early; a failing ASSERT would skip the reset.
    gfxData.m_bWithPort = FALSE;
    ManualClock clock;
    ScopedClock scoped(clock);
    clock.SetWall(Local(2024, 1, 5, 9, 5, 7));
    gaugetest::Screen sc;
    auto* s = new CHMIDateTimeShape;
    s->Create(QZPRect(10, 10, 300, 60), "");
    s->PutPropIntValue(CHMIDateTimeShape::P_ID_DATE_STYLE, 1);
    s->PutPropBoolValue(CHMIDateTimeShape::P_ID_SHOW_AS_TEXT, FALSE);
    s->SetBrushType(1);
    sc.model.InsertShape(s);
    sc.Paint();
    sc.image.save(QString::fromStdString(gaugetest::OutputDir()) + "/datetime_segments.png");
    // "09:05:07": cells at 0, 20, colon 37, 54, 74, colon 91, 108, 128; s = 16, X = 14 + x, Y = 14
    const QRgb green = 0x00FF00, black = 0;
    const int s16 = 16, Y = 14;
    // The middle bar tells 9 and 5 from 0 and 7, and the lower left bar is lit for 0 alone among
    // these digits.
    const struct {
        int x;
        bool top, middle, lowerLeft;
    } cells[] = {{0, true, false, true},   {20, true, true, false}, {54, true, false, true},
                 {74, true, true, false},  {108, true, false, true}, {128, true, false, false}};
    for (const auto& c : cells) {
        // For the 7 at 128 this gives X = 142, so its top bar is sampled at (151, 15).
        const int X = 14 + c.x;
        EXPECT_EQ(Px(sc.image, X + 9, Y + 1) == green, c.top) << c.x;
        EXPECT_EQ(Px(sc.image, X + 9, Y + s16 + 3) == green, c.middle) << c.x;
        EXPECT_EQ(Px(sc.image, X + 1, Y + s16 + 10) == green, c.lowerLeft) << c.x;
    }
    // The colon's two dots, and nothing of a digit in its cell
    EXPECT_EQ(Px(sc.image, 14 + 37 + 6, Y + s16), green);
    EXPECT_EQ(Px(sc.image, 14 + 37 + 6, Y + 2 * s16 + 1), green);
    // The same offset at which a digit shows its top bar.
    EXPECT_EQ(Px(sc.image, 14 + 37 + 9, Y + 1), black);
    gfxData.m_bWithPort = TRUE;
}

TEST(DateTime, RecordKeepsThePeriod)
{
    CHMIDateTimeShape s;
    s.Create(QZPRect(0, 0, 120, 40), "");
    s.SetAnimatePeriod(250);
    const auto bytes = gaugetest::SaveObject(&s);
    std::unique_ptr<CObject> back(gaugetest::LoadObject(bytes));
    auto* r = dynamic_cast<CHMIDateTimeShape*>(back.get());
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->GetAnimatePeriod(), 250);
    EXPECT_EQ(gaugetest::SaveObject(r), bytes);
    EXPECT_EQ(r->GetType(), 7777u);
    CString label;
    r->GetPropStringValue(label, P_ID_TEXT_LINES);
    EXPECT_EQ(label, CString("####.##"));
}

}  // namespace
