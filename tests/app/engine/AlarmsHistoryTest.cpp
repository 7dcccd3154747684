// Alarm checks and records, the event log, history samples and the rows that wait for the
// database, against a real SQLite file through the driver manager.
#include "EngineSupport.h"

#include "devices/core/CHMIChannelManager.h"

#include <gtest/gtest.h>

using namespace engine_test;

namespace {

qmtest::OdbcTestDirCleanup g_cleanup;

// Each test starts with a new folder, a new application and one integer variable with limits 10,
// 20, 80 and 90 and every warning switched on. Tests change the value through Raise, which runs
// the check directly without a timer or refresh pass.
class Alarms : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = NewProgramFolder("alarm");
        app.SetScreenHost(&host);
        v = AddVar(app, "Boiler1", 1501, QZ_VALUE(0));
        v->m_bWarning = v->m_bWarningLowLow = v->m_bWarningLow = v->m_bWarningHigh = v->m_bWarningHighHigh = 1;
        v->m_dLowLowValue = 10;
        v->m_dLowValue = 20;
        v->m_dHighValue = 80;
        v->m_dHighHighValue = 90;
        // A negative group shows the difference between the two places it ends up: the record in
        // memory keeps -3, the database row gets 0.
        v->nAlarmGroup = -3;
        v->nCurZone = 2;
        // Runs after the variable is filled in, because it lower-cases the name. From here on
        // records and rows carry "boiler1".
        app.PrepareVariableLists();
    }
    void Set(double x)
    {
        // The old value must be saved before it is overwritten, as checks on a transition compare
        // the two. The typed integer is kept in step with the double, since a double of 0 makes
        // the check fall back on the typed value.
        v->dPrevValue = v->dCurValue;
        v->dCurValue = x;
        v->m_value.m_nValue = int(x);
    }
    // Returns how much the list grew, not its length. Once the list holds its limit of 50 records,
    // a new alarm pushes out an old one and the result is 0 although an alarm was added.
    int Raise(double x)
    {
        const int before = app.GetAlarmsCopy().GetSize();
        Set(x);
        app.CheckAlarms(v);
        return app.GetAlarmsCopy().GetSize() - before;
    }
    // Opens the project database named after the project file
    void OpenDatabase(const char* project = "Plant.qmp")
    {
        // The project file name has to be set before opening, as it selects the database. Tests
        // use their own names, and opening the same name again returns to the same rows.
        app.m_strProjectFile = project;
        ASSERT_TRUE(app.OpenProjectDatabase()) << app.m_database.GetErrorMessage().GetString();
    }
    // A missing row or column gives an empty text, which atof turns into 0.0. An expected 0
    // therefore does not prove that the column exists.
    double Num(int row, const char* col) { return std::atof(Col(row, col).GetString()); }
    // Returns the number of rows and leaves them in the database object. Col and Num read from
    // that latest result, so call this first and finish reading before the next query.
    int Rows(const char* sql) { return app.m_database.ExecuteQuery(sql); }
    CString Col(int row, const char* col)
    {
        CString s;
        // A row number outside the result or an unknown column leaves the text empty instead of
        // failing here.
        if (const CODBCRow* r = app.m_database.GetRow(row))
            if (const CDBVariant* x = r->Lookup(col))
                CODBCDatabase::DBVariantToString(*x, s);
        return s;
    }

    std::string dir;
    // Declared before the application, which is given its address in SetUp. Members are destroyed
    // in reverse order, so the host outlives the application.
    RecordingHost host;
    CQuillmarkApp app;
    CParamObj* v = nullptr;
};

} // namespace

TEST_F(Alarms, LimitBandsAreOpenAndTheFirstHitWins)
{
    struct Case {
        double value;
        const char* description;
        double limit;
    };
    // The limits themselves raise nothing: 10 is neither below the low-low limit nor inside the
    // band between 10 and 20, and 20, 80 and 90 fall between bands in the same way. Neighbouring
    // values differ, so the suppression of repeats plays no part.
    const Case cases[] = {{5, "Low Low warning", 10}, {15, "Low warning", 20},   {20, nullptr, 0},
                          {50, nullptr, 0},           {80, nullptr, 0},          {85, "High warning", 80},
                          {95, "High High warning", 90}, {10, nullptr, 0},       {90, nullptr, 0}};
    for (const Case& c : cases) {
        const int n = Raise(c.value);
        EXPECT_EQ(n, c.description ? 1 : 0) << c.value;
        // The count is tested again because EXPECT does not stop the test, and with no new record
        // the last index would point to an older alarm or to nothing.
        if (c.description && n == 1) {
            const CHMIAlarmRecord r = app.GetAlarmsCopy().GetAt(app.GetAlarmsCopy().GetSize() - 1);
            EXPECT_EQ(r.m_strDescription, c.description);
            EXPECT_EQ(r.m_dLimit, c.limit);
            EXPECT_EQ(r.m_dValue, c.value);
            EXPECT_EQ(r.m_strTagName, "boiler1") << "names are lower-cased at start";
            EXPECT_EQ(r.m_nAlarmGroup, -3) << "the record keeps the group as it is";
            EXPECT_EQ(r.m_nConfirm, 0u);
        }
    }
}

TEST_F(Alarms, OnlyTheLowSwitchOnAndRepeatedValues)
{
    v->m_bWarningLowLow = v->m_bWarningHigh = v->m_bWarningHighHigh = 0;
    EXPECT_EQ(Raise(5), 0) << "the low band starts above the low-low limit";
    EXPECT_EQ(Raise(15), 1);
    EXPECT_EQ(Raise(15), 0) << "one report per value";
    EXPECT_EQ(Raise(16), 1);
    // 15 was reported before, but 16 came in between. Only the last reported value is remembered
    // for a variable, so going back counts as new.
    EXPECT_EQ(Raise(15), 1);
    v->strOther = "Pressure out of band";
    EXPECT_EQ(Raise(12), 1);
    // Index 3 is the fourth record, after 15, 16 and 15. A text in strOther takes the place of the
    // built-in "Low warning".
    EXPECT_EQ(app.GetAlarmsCopy().GetAt(3).m_strDescription, "Pressure out of band");
}

TEST_F(Alarms, ZeroDoubleTakesTheTypedValue)
{
    // The variable now holds text. Taken literally, the double 0.0 would be a low-low alarm; the
    // recorded 95.0 shows that the text was converted and used.
    v->m_value.SetString("95");
    v->dCurValue = 0.0;
    app.CheckAlarms(v);
    ASSERT_EQ(app.GetAlarmsCopy().GetSize(), 1);
    EXPECT_EQ(app.GetAlarmsCopy().GetAt(0).m_dValue, 95.0);
}

TEST_F(Alarms, BoolTransitionsByMode)
{
    CParamObj* b = AddVar(app, "pump", 1600, QZ_VALUE(false));
    b->m_bWarning = 1;
    struct Case {
        // For a boolean variable m_dLowValue is not a limit but selects the edge: 0 reports the
        // rise, 1 the fall, 2 both, and 3 neither.
        double mode;
        int alarms;
        const char* first;
    };
    for (const Case& c : {Case{2.0, 2, "Warning from 1 <--> 0"}, Case{0.0, 1, "Warning from 0 --> 1"},
                          Case{1.0, 1, "Warning from 1 --> 0"}, Case{3.0, 0, nullptr}}) {
        app.m_alarms.RemoveAll();
        // The list and the remembered values are cleared together. Otherwise the last value
        // reported under one mode could count as a repeat under the next.
        app.ForgetWarnedValues();
        b->m_dLowValue = c.mode;
        b->dCurValue = 0;
        // Starting from 0, the variable goes to 1 and back to 0, giving one rise and one fall.
        // Mode 2 therefore counts two alarms, modes 0 and 1 one each.
        for (double x : {1.0, 0.0}) {
            b->dPrevValue = b->dCurValue;
            b->dCurValue = x;
            b->m_value.m_bValue = x != 0;
            app.CheckAlarms(b);
        }
        ASSERT_EQ(app.m_alarms.GetSize(), c.alarms) << c.mode;
        if (c.first)
            EXPECT_EQ(app.m_alarms.GetAt(0).m_strDescription, c.first);
    }
}

TEST_F(Alarms, WithoutADatabaseAlarmsAreListedAndTheirRowsWait)
{
    EXPECT_EQ(Raise(95), 1);
    EXPECT_EQ(Raise(96), 1);
    app.LogEvent("login", COleDateTime(2024, 3, 5, 7, 8, 9), 1001, "Login withop");
    EXPECT_EQ(app.GetEventsCopy().GetSize(), 1);
    // Two alarms and one event wait in the same queue, although they belong to different tables.
    EXPECT_EQ(app.GetPendingRowCount(), 3u);
    // The database answers later: the rows arrive in the order they were made
    OpenDatabase();
    app.FlushHistory();
    EXPECT_EQ(app.GetPendingRowCount(), 0u);
    ASSERT_EQ(Rows("SELECT * FROM Alarm ORDER BY ID"), 2);
    EXPECT_EQ(Col(0, "TagName"), "boiler1");
    EXPECT_EQ(Col(0, "Description"), "High High warning");
    EXPECT_EQ(Col(0, "AlarmGroup"), "0") << "a negative group is written as 0";
    EXPECT_EQ(Col(0, "CurZone"), "2");
    EXPECT_EQ(Num(1, "CurrentValue"), 96.0);
    ASSERT_EQ(Rows("SELECT * FROM Events"), 1);
    EXPECT_EQ(Col(0, "Description"), "Login withop");
}

TEST_F(Alarms, TheBoundDropsTheOldestAndCountsThem)
{
    app.m_pWorkSpace->m_bSaveData = 1;
    app.SetPendingRowLimit(4);
    // Value and second are both k, so a surviving row tells which call made it. With room for 4 of
    // the 7 samples, 0, 1 and 2 are dropped and 3 to 6 remain.
    for (int k = 0; k < 7; ++k)
        app.AddHistorySample(COleDateTime(2024, 1, 1, 0, 0, k), "s", 1, double(k));
    EXPECT_EQ(app.GetPendingRowCount(), 4u);
    EXPECT_EQ(app.GetDroppedRowCount(), 3u);
    OpenDatabase("Bound.qmp");
    app.FlushHistory();
    ASSERT_EQ(Rows("SELECT * FROM RealData ORDER BY ID"), 4);
    EXPECT_EQ(Num(0, "CurrentValue"), 3.0) << "the newest four were kept";
    EXPECT_EQ(Num(3, "CurrentValue"), 6.0);
}

TEST_F(Alarms, ConnectedRowsTextsAndSwitches)
{
    OpenDatabase("Texts.qmp");
    app.m_pWorkSpace->m_bSaveData = 1;
    // The apostrophe would end an SQL string literal early if it were put into the statement as it
    // is. The row must come back with the text unchanged.
    const CString quoted = "it's";
    app.AddHistorySample(COleDateTime(2024, 3, 5, 7, 8, 9), quoted, 7, 12.345);
    app.AddHistorySample(COleDateTime(2024, 3, 5, 7, 8, 10), "b", 8, 1.0);
    app.FlushHistory();
    ASSERT_EQ(Rows("SELECT * FROM RealData ORDER BY ID"), 2);
    EXPECT_EQ(Col(0, "TagName"), "it's");
    // Samples are stored with two decimals: 12.345 comes back as 12.35.
    EXPECT_EQ(Num(0, "CurrentValue"), 12.35);
    EXPECT_EQ(Col(0, "Quality"), "1");
    const auto points = app.QueryHistory("SELECT * FROM RealData ORDER BY ID");
    ASSERT_EQ(points.size(), 2u);
    EXPECT_EQ(points[1].m_dValue, 1.0);
    EXPECT_TRUE(host.messages.empty()) << "a query shows no message box";
    EXPECT_EQ(app.QueryHistoryByTag("b", COleDateTime(2024, 3, 5, 0, 0, 0), COleDateTime(2024, 3, 6, 0, 0, 0)).size(),
              1u);

    // This one switch governs the rows of both alarms and events. The lists in memory are filled
    // regardless, as the counts below show.
    app.m_pWorkSpace->m_bSaveAlarm = 0;
    EXPECT_EQ(Raise(95), 1) << "listed without a row";
    app.LogEvent("x", COleDateTime(2024, 3, 5, 7, 8, 9), 5, "d");
    app.FlushHistory();
    EXPECT_EQ(Rows("SELECT * FROM Alarm"), 0);
    EXPECT_EQ(Rows("SELECT * FROM Events"), 0);
    EXPECT_EQ(app.GetEventsCopy().GetSize(), 1);

    app.m_pWorkSpace->m_bSaveAlarm = 1;
    app.LogEvent("login", COleDateTime(2024, 3, 5, 7, 8, 9), 1001, "Login with 'o'");
    EXPECT_EQ(Rows("SELECT * FROM Events"), 1) << "operator events are written at once";
    // Start and end are the very second of the event, so a range that left out either end would
    // delete nothing.
    app.DeleteEvents(1001, COleDateTime(2024, 3, 5, 7, 8, 9), COleDateTime(2024, 3, 5, 7, 8, 9));
    EXPECT_EQ(Rows("SELECT * FROM Events"), 0) << "both ends of the range are included";
}

TEST_F(Alarms, ArraysKeepTheFiftyNewest)
{
    for (int k = 0; k < 100; ++k) {
        // The values run from 100 to 199, all above the high-high limit and each different from
        // the one before, so every round adds an alarm. The last fifty are 150 to 199, and the
        // events kept have type numbers 50 to 99.
        Raise(100 + k);
        app.LogEvent("e", COleDateTime(2024, 1, 1, 0, 0, 0), UINT(k), "");
    }
    EXPECT_EQ(app.GetAlarmsCopy().GetSize(), 50);
    EXPECT_EQ(app.GetAlarmsCopy().GetAt(49).m_dValue, 199.0);
    EXPECT_EQ(app.GetEventsCopy().GetSize(), 50);
    EXPECT_EQ(app.GetEventsCopy().GetAt(0).m_nTypeID, 50u);
}

// Lists follow the records by sequence number across the trim; an acknowledgement belongs to
// the record, is logged once, and leaves the stored Alarm row as it was written.
TEST_F(Alarms, SequenceNumbersOutliveTheTrimAndAnAcknowledgementIsLoggedOnce)
{
    OpenDatabase("Ack.qmp");
    for (int k = 0; k < 100; ++k)
        Raise(100 + k);
    // This copy is a snapshot from before the acknowledgement. The confirm flags further down are
    // read from new copies, since this one does not change.
    const CHMIAlarmArray alarms = app.GetAlarmsCopy();
    ASSERT_EQ(alarms.GetSize(), 50);
    // Numbering starts at 1 and goes on through the trim: of 100 alarms the first 50 are gone,
    // leaving 51 to 100. An index would shift with each trim, which is why an acknowledgement uses
    // the number.
    EXPECT_EQ(alarms.GetAt(0).m_nSequence, 51u);
    EXPECT_EQ(alarms.GetAt(49).m_nSequence, 100u);

    const CHMIAlarmRecord r = alarms.GetAt(49);
    EXPECT_FALSE(app.IsAlarmAcknowledged(r.m_nSequence));
    EXPECT_TRUE(app.AcknowledgeAlarm(r.m_nSequence, r.m_strTagName, r.m_strDescription));
    EXPECT_FALSE(app.AcknowledgeAlarm(r.m_nSequence, r.m_strTagName, r.m_strDescription)) << "a repeat is a no-op";
    EXPECT_FALSE(app.AcknowledgeAlarm(0, "x", "y")) << "no record has number 0";
    EXPECT_TRUE(app.AcknowledgeAlarm(3, "Boiler1", "trimmed")) << "a trimmed record is acknowledged by number";
    EXPECT_EQ(app.GetAcknowledgementCount(), 2u);
    EXPECT_EQ(app.GetAlarmsCopy().GetAt(49).m_nConfirm, 1u);
    EXPECT_EQ(app.GetAlarmsCopy().GetAt(48).m_nConfirm, 0u);

    app.FlushHistory();
    // Two rows match the two calls that returned true; the repeat and number 0 leave no trace in
    // the log.
    ASSERT_EQ(Rows("SELECT * FROM Events WHERE Name = 'Ack Alarm' ORDER BY ID"), 2);
    EXPECT_EQ(Col(0, "TypeID"), "1001");
    // The parts are joined without separators, giving "Ack alarmboiler1High High warning" here.
    EXPECT_EQ(Col(0, "Description"), "Ack alarm" + r.m_strTagName + r.m_strDescription);
    EXPECT_EQ(Rows("SELECT * FROM Alarm WHERE Confirm <> 0"), 0) << "the stored row keeps Confirm 0";
}

TEST_F(Alarms, WarnedValuesMarkerCountsAsAbsent)
{
    EXPECT_TRUE(app.IsNewWarningValue(1, 5.0));
    EXPECT_FALSE(app.IsNewWarningValue(1, 5.0));
    EXPECT_TRUE(app.IsNewWarningValue(1, 6.0));
    // -1.1231 is the stored mark for "nothing reported yet". Reporting that very value leaves the
    // entry looking empty, so the second call sees it as new again. The first argument keeps
    // variables 1 and 2 apart.
    EXPECT_TRUE(app.IsNewWarningValue(2, -1.1231));
    EXPECT_TRUE(app.IsNewWarningValue(2, -1.1231));
}

TEST_F(Alarms, RowsWaitWhileTheDatabaseIsGoneAndPlaybackShowsSamples)
{
    OpenDatabase("Gone.qmp");
    // Closing the database behind the application's back stands for a lost connection. The flush
    // must keep the row in the queue until the same database is open again.
    app.m_database.Close();
    EXPECT_EQ(Raise(95), 1);
    app.FlushHistory();
    EXPECT_EQ(app.GetPendingRowCount(), 1u) << "nothing is flushed into nothing";
    OpenDatabase("Gone.qmp");
    app.FlushHistory();
    EXPECT_EQ(app.GetPendingRowCount(), 0u);
    EXPECT_EQ(Rows("SELECT * FROM Alarm"), 1);

    app.m_pWorkSpace->m_bSaveData = 1;
    const COleDateTime at(2024, 3, 5, 7, 8, 9);
    app.AddHistorySample(at, "boiler1", 1501, 33.0);
    app.FlushHistory();
    struct Obs : CQZObserver {
        int UpdateObserver(CObject*, LONG code, CObject*) override { return ++n; }
        int n = 0;
    } obs;
    app.AttachObserver(&obs);
    app.ShowHistoryAt(at);
    EXPECT_EQ(v->dCurValue, 33.0);
    EXPECT_EQ(obs.n, 1);
    // The observer is local to the test while the application lives on in the fixture, so it has
    // to be detached before it goes out of scope.
    app.DetachObserver(&obs);
}

// A device variable whose device has not answered keeps the value it had, and its samples say
// so: quality 0 until a read brings a current value, 1 from then on.
TEST_F(Alarms, SamplesOfADeviceThatHasNotAnsweredAreNotGood)
{
    OpenDatabase("Quality.qmp");
    app.m_pWorkSpace->m_bSaveData = 1;
    auto channel = std::make_unique<CChannel>();
    auto device = std::make_unique<CDevice>();
    auto blk = std::make_unique<CHMIDataBlock>();
    blk->m_strName = "DB1";
    blk->m_nLength = 2;
    // The device takes ownership of the block and hands back a plain pointer. The test keeps it to
    // change the data later, while the block itself moves along with its device into the channel
    // manager.
    CHMIDataBlock* block = device->AddBlock(std::move(blk));
    channel->m_devices.push_back(std::move(device));
    app.m_pWorkSpace->GetChannelManager()->AddChannel(std::move(channel));
    CParamObj* level = AddVar(app, "Level", 1601, QZ_VALUE(0));
    level->RTU = 1;
    level->DevName = "DB1[0]";
    level->DataType = "2bit_unsigned";
    level->m_bSaveData = 1;
    CParamObj* run = AddVar(app, "Run", 1602, QZ_VALUE(false));
    run->TCP = 1;
    run->DevName = "DB1[1]";
    run->m_bSaveData = 1;
    // Has to follow the bindings above, because the lists of device variables are built from the
    // RTU and TCP flags.
    app.PrepareVariableLists();
    // Two bytes of 0x01 read as 0x0101 = 257 in either byte order. The data stays the same for all
    // passes, so only the valid flag decides the outcome.
    block->m_data[0] = 0x01;
    block->m_data[1] = 0x01;

    struct Pass {
        bool blockValid;
        int quality;
        double level;
    } passes[] = {{false, 0, 0.0}, {true, 1, 257.0}, {false, 0, 257.0}};
    // The first pass keeps the initial 0, the second reads 257, and the third keeps 257 but marks
    // it as not good. A lost device thus never resets the value.
    for (const Pass& p : passes) {
        block->m_bValid = p.blockValid;
        for (int i = 0; i < 11; ++i)  // one sample every eleventh visit
            app.UpdateSystemVars();
        EXPECT_EQ(level->m_nQuality, p.quality);
        EXPECT_EQ(run->m_nQuality, p.quality);
        EXPECT_EQ(level->dCurValue, p.level);
    }
    app.FlushHistory();
    ASSERT_EQ(Rows("SELECT * FROM RealData WHERE TagName='level' ORDER BY ID"), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Col(i, "Quality"), passes[i].quality ? "1" : "0") << "sample " << i;
        EXPECT_EQ(Num(i, "CurrentValue"), passes[i].level) << "sample " << i;
    }
    ASSERT_EQ(Rows("SELECT * FROM RealData WHERE TagName='run' AND Quality=0"), 2);
}
