// The real player showing an event list while another program holds its SQLite file locked for
// six seconds: the history writer waits for the lock, but the user-interface thread never
// does, so the device polling (the data plug-in's values, each stamped when handed out) and a
// page timer of 100 ms (its script writes the time of each tick) keep their periods. Once the
// lock is gone the rows that waited are written: no alarm is lost.
#include "PlayerFixture.h"
#include "RecordingProject.h"
#include "../database/SqliteLock.h"

#include "screens/PropIds.h"
#include "shapes/controls/MyListCtrlShape.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace player_test;

namespace {

long long WallMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// The longest gap between two times, counting from `from` and up to `to`, among those in between
long long LongestGap(const std::vector<long long>& times, long long from, long long to)
{
    long long last = from, longest = 0;
    for (long long t : times) {
        if (t < from || t > to)
            continue;
        longest = std::max(longest, t - last);
        last = t;
    }
    return std::max(longest, to - last);
}

std::vector<long long> Times(const std::string& text)
{
    std::vector<long long> times;
    std::istringstream in(text);
    for (long long t; in >> t;)
        times.push_back(t);
    return times;
}

} // namespace

TEST(LockedDatabase, AnEventListNeverHoldsUpThePollingOrThePageTimer)
{
    Player p("locked");
    p.WriteProject([](CWorkSpaceObj& ws) {
        ws.m_bWithBasic = 0;
        ws.m_bSaveAlarm = 1;
        ws.m_bSaveData = 1;
        ws.strMainApp = "main.yjg";
        CParamObj* tank = AddPluginVariable(ws, "tank", 1001);
        tank->m_bWarning = 1;
        tank->m_bWarningHighHigh = 1;
        tank->m_dHighHighValue = 900;
        tank->m_bSaveData = 1;
    });
    p.WriteScreen("main.yjg", [](CExtDataModel& m) {
        m.SetCanvasSize(CSize(800, 400));
        m.SetPagePosition(QZPRect(0, 0, 800, 400));
        auto* events = new CMyListCtrlShape;
        events->Create(QZPRect(10, 10, 790, 390), "");
        events->SetKeyId1("events"); // a shape with a key takes part in the refresh pass
        m.InsertShape(events);
        m.PutPropStringValue(screen_props::PID_PAGE_TIMER1_SCRIPT,
                             "if (typeof ticks == 'undefined') ticks = '';\n"
                             "ticks += (new Date()).getTime() + ' ';\n"
                             "xmain.FileWriteText('page-ticks.txt', ticks);\n");
        m.PutPropIntValue(screen_props::PID_PAGE_TIMER1_PERIOD, 100);
    });
    // The writer waits up to three seconds for a locked file each time it tries
    p.env["QUILLMARK_DATABASE_WRITE_MS"] = "200";
    p.env["QUILLMARK_DATABASE_REOPEN_MS"] = "100";
    p.env["QUILLMARK_DATABASE_REOPEN_MAX_MS"] = "400";
    ASSERT_TRUE(p.Start());
    ASSERT_TRUE(p.WaitHanded(20, 20s)) << p.Err();
    const std::string ticksPath = p.dir + "/page-ticks.txt";
    for (const auto until = std::chrono::steady_clock::now() + 20s;
         Times(ReadAll(ticksPath)).size() < 5 && std::chrono::steady_clock::now() < until;)
        std::this_thread::sleep_for(20ms);
    ASSERT_GE(Times(ReadAll(ticksPath)).size(), 5u) << "the page timer never ran\n" << p.Err();

    qmtest::SqliteLock lock(p.DatabasePath());
    const long long lockedAt = WallMs();
    std::this_thread::sleep_for(6s);
    const long long releasedAt = WallMs();
    lock.Release();
    std::this_thread::sleep_for(2s);
    ASSERT_EQ(p.Stop(SIGTERM, 20s), 0) << p.Err();

    const long long polled = LongestGap(p.HandedTimes("tank"), lockedAt, releasedAt);
    const long long paged = LongestGap(Times(ReadAll(ticksPath)), lockedAt, releasedAt);
    // Their periods are 50 and 100 ms; a wait for the writer's lock would be seconds
    EXPECT_LT(polled, 1500) << "the device polling stood still while the file was locked\n" << p.Err();
    EXPECT_LT(paged, 1500) << "the page timer stood still while the file was locked\n" << p.Err();

    // Nothing was lost meanwhile
    const Rows rows = CountProjectRows(p);
    EXPECT_EQ(rows.alarms, p.Handed("tank")) << p.Err();
}
