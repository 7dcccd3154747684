// Item values reaching variables in both forms, the write back, the lock under several
// writer threads, and a run from the in-process server through the OPC client.
#include "app/OpcBridge.h"
#include "app/Quillmark.h"
#include "devices/opc/COPCClient.h"
#include "devices/opc/COPCConnectionManager.h"
#include "korvane/QZDrawHelper.h"
#include "platform/opc/COpcMemoryServer.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <future>
#include <thread>

namespace {

// Runs the Qt event loop until the condition holds or the time is up. It reports nothing on a
// timeout, so callers repeat the condition as an expectation afterwards.
void PumpUntil(const std::function<bool()>& done, int ms = 2000)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// Makes class ids that differ only in Data1, so Clsid(1) and Clsid(2) name two different servers.
GUID Clsid(DWORD n)
{
    GUID g;
    g.Data1 = 0x0BC0A000 + n;
    g.Data2 = 0x1234;
    return g;
}

FILETIME Stamp(DWORD low, DWORD high)
{
    FILETIME f;
    f.dwLowDateTime = low;
    f.dwHighDateTime = high;
    return f;
}

// Gives each test its own application object. The server registration and the creator function
// live outside that object, so they are taken back after each test.
class Bridge : public ::testing::Test {
protected:
    void TearDown() override
    {
        SetOpcServerCreator(nullptr);
        UnregisterOpcServer(Clsid(1));
    }

    // Adds a device variable marked as an OPC item to the workspace and returns it for direct
    // inspection. A handle of 0 means not connected. The tests call PrepareVariableLists after
    // adding and before they update anything.
    CParamObj* AddOpcVar(const char* name, QZ_VALUE value, DWORD handle, const char* item = "")
    {
        auto* p = new CParamObj;
        p->strName = name;
        // The id follows the list size: the first variable gets 1000, the next 1001.
        p->m_nUniqueID = 1000 + int(app.m_pWorkSpace->GetParamList().size());
        p->m_value = value;
        p->m_varType = PARAM_TYPE_DEVICE;
        p->m_bOpc = TRUE;
        p->m_hOpcClient = handle;
        p->m_clsidOpcServer = Clsid(1);
        p->m_strOpcItem = item;
        p->m_strOpcSyncItem = item;
        app.m_pWorkSpace->AddParam(p);
        return p;
    }

    // The lock is free when another thread can take it
    bool LockIsFree()
    {
        // A second thread has to try, because a lock taken again by the thread that already holds
        // it proves nothing: a recursive mutex would simply let it in.
        auto f = std::async(std::launch::async, [this] {
            std::lock_guard g(app.GetVarLock());
            return true;
        });
        return f.wait_for(std::chrono::seconds(5)) == std::future_status::ready && f.get();
    }

    CQuillmarkApp app;
};

} // namespace

// Sends each variant through the handle path and then through the name path, and expects the same
// result in the plain number and in the typed value.
TEST_F(Bridge, EachVariantTypeReachesBothForms)
{
    // The typed member gives the variable's type and starting value, number is what dCurValue must
    // become, and check looks at the typed value afterwards.
    struct Case {
        const char* what;
        QVariant value;
        QZ_VALUE typed;
        double number;
        std::function<void(const QZ_VALUE&)> check;
    };
    // The two forms convert separately. 2.5 stays 2.5 as a number while the int form is rounded;
    // 1e12 stays whole while the int form stops at INT_MAX. Text gives its leading number, so
    // "12.5 m" counts as 12.5 and a date text as its year, 2026. A 64-bit integer is not among the
    // accepted types and gives 0 in both forms, just like an empty variant.
    const Case cases[] = {
        {"bool true into bool", QVariant(true), QZ_VALUE(false), 1.0,
         [](const QZ_VALUE& v) { EXPECT_EQ(v.m_bValue, TRUE); }},
        {"bool false into bool", QVariant(false), QZ_VALUE::FromBool(TRUE), 0.0,
         [](const QZ_VALUE& v) { EXPECT_EQ(v.m_bValue, FALSE); }},
        {"signed char into int", QVariant::fromValue<signed char>(-3), QZ_VALUE(0), -3.0,
         [](const QZ_VALUE& v) { EXPECT_EQ(v.m_nValue, -3); }},
        {"short into int", QVariant::fromValue<short>(-32768), QZ_VALUE(0), -32768.0,
         [](const QZ_VALUE& v) { EXPECT_EQ(v.m_nValue, -32768); }},
        {"int into double", QVariant(-2000000000), QZ_VALUE(0.0), -2e9,
         [](const QZ_VALUE& v) { EXPECT_EQ(v.m_dValue, -2e9); }},
        {"unsigned char into int", QVariant::fromValue<unsigned char>(200), QZ_VALUE(0), 200.0,
         [](const QZ_VALUE& v) { EXPECT_EQ(v.m_nValue, 200); }},
        {"unsigned short into float", QVariant::fromValue<unsigned short>(65535), QZ_VALUE(0.0f), 65535.0,
         [](const QZ_VALUE& v) { EXPECT_EQ(v.m_fValue, 65535.0f); }},
        {"unsigned int above 2^31 keeps its sign", QVariant(3000000000u), QZ_VALUE(0.0), 3e9,
         [](const QZ_VALUE& v) { EXPECT_EQ(v.m_dValue, 3e9); }},
        {"double 2.5 into int rounds", QVariant(2.5), QZ_VALUE(0), 2.5,
         [](const QZ_VALUE& v) { EXPECT_EQ(v.m_nValue, CQZDrawHelper::RoundValue(2.5)); }},
        {"double into int beyond the range saturates", QVariant(1e12), QZ_VALUE(0), 1e12,
         [](const QZ_VALUE& v) { EXPECT_EQ(v.m_nValue, INT_MAX); }},
        {"float into float", QVariant(1.25f), QZ_VALUE(0.0f), 1.25,
         [](const QZ_VALUE& v) { EXPECT_EQ(v.m_fValue, 1.25f); }},
        {"double into bool above zero", QVariant(0.5), QZ_VALUE(false), 0.5,
         [](const QZ_VALUE& v) { EXPECT_EQ(v.m_bValue, TRUE); }},
        {"negative into bool is false", QVariant(-1.0), QZ_VALUE::FromBool(TRUE), -1.0,
         [](const QZ_VALUE& v) { EXPECT_EQ(v.m_bValue, FALSE); }},
        {"text into text", QVariant(QString("12.5 m")), QZ_VALUE("old"), 12.5,
         [](const QZ_VALUE& v) { EXPECT_STREQ(v.m_strValue.GetString(), "12.5 m"); }},
        {"text into double gives its number", QVariant(QString("7.75")), QZ_VALUE(0.0), 7.75,
         [](const QZ_VALUE& v) { EXPECT_EQ(v.m_dValue, 7.75); }},
        {"number into text empties it", QVariant(5), QZ_VALUE("old"), 5.0,
         [](const QZ_VALUE& v) { EXPECT_TRUE(v.m_strValue.IsEmpty()); }},
        {"date text into date", QVariant(QString("2026-12-27 10:30:00")), QZ_VALUE(COleDateTime(1.0)), 2026.0,
         [](const QZ_VALUE& v) {
             // The number form of this text is only 2026, so the full date and time can be seen in
             // the typed form alone.
             EXPECT_EQ(v.m_dtValue.GetStatus(), COleDateTime::valid);
             EXPECT_EQ(v.m_dtValue.GetYear(), 2026);
             EXPECT_EQ(v.m_dtValue.GetMinute(), 30);
         }},
        {"no date text leaves a date invalid", QVariant(QString("soon")), QZ_VALUE(COleDateTime(1.0)), 0.0,
         [](const QZ_VALUE& v) { EXPECT_EQ(v.m_dtValue.GetStatus(), COleDateTime::invalid); }},
        {"number into date is invalid", QVariant(45000.0), QZ_VALUE(COleDateTime(1.0)), 45000.0,
         [](const QZ_VALUE& v) { EXPECT_EQ(v.m_dtValue.GetStatus(), COleDateTime::invalid); }},
        {"empty gives zero", QVariant(), QZ_VALUE(9.0), 0.0, [](const QZ_VALUE& v) { EXPECT_EQ(v.m_dValue, 0.0); }},
        {"another type gives zero", QVariant(qlonglong(77)), QZ_VALUE(9.0), 0.0,
         [](const QZ_VALUE& v) { EXPECT_EQ(v.m_dValue, 0.0); }},
        {"a colour keeps its value", QVariant(3.0), QZ_VALUE::FromColor(0x123456), 3.0,
         [](const QZ_VALUE& v) { EXPECT_EQ(v.m_crValue, 0x123456u); }},
    };
    // Starts at 1 because 0 stands for an unconnected item. The handle also goes into the time
    // stamp's high word, so every case expects a different stamp.
    DWORD handle = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CParamObj* p = AddOpcVar(c.what, c.typed, handle);
        app.PrepareVariableLists();
        // Any value that no case sends will do here: finding 41 in dPrevValue proves that the old
        // current value was moved before the new one was stored.
        p->dCurValue = 41.0;
        const int typeBefore = p->m_value.m_nType;
        const FILETIME ft = Stamp(0x11223344, handle);
        app.UpdateVariableFromOpc(int(handle), &ft, c.value);
        EXPECT_EQ(p->dPrevValue, 41.0) << "the previous value is moved first";
        EXPECT_EQ(p->dCurValue, c.number);
        EXPECT_EQ(p->m_value.m_nType, typeBefore) << "the type code stays";
        EXPECT_EQ(p->m_ftOpcTime.dwLowDateTime, 0x11223344u);
        EXPECT_EQ(p->m_ftOpcTime.dwHighDateTime, handle);
        c.check(p->m_value);

        // The same value by name gives the same forms
        CParamObj* q = AddOpcVar((CString(c.what) + " by name").GetString(), c.typed, 0);
        // The second variable has handle 0, so only its name can lead to it. The lists are
        // prepared again because it was added after the last call.
        app.PrepareVariableLists();
        q->dCurValue = 41.0;
        // The last argument asks for a write back to the server; FALSE keeps this to storing the
        // value.
        app.UpdateVariableFromOpcByName(q->strName, c.value, &ft, FALSE);
        EXPECT_EQ(q->dPrevValue, 41.0);
        EXPECT_EQ(q->dCurValue, c.number);
        EXPECT_EQ(q->m_ftOpcTime.dwLowDateTime, 0x11223344u);
        c.check(q->m_value);
        ++handle;
    }
}

// Updates that match no connected OPC variable must leave values, previous values and time stamps
// untouched, and must release the lock on that path too.
TEST_F(Bridge, UnknownHandlesAndNamesChangeNothing)
{
    CParamObj* connected = AddOpcVar("Level", QZ_VALUE(1.0), 7);
    CParamObj* unconnected = AddOpcVar("Spare", QZ_VALUE(2.0), 0);
    auto* plain = new CParamObj;  // same name as an OPC item but not an OPC variable
    plain->strName = "Other";
    plain->m_value = QZ_VALUE(3.0);
    // The handle alone is not enough: m_bOpc is not set on this variable, so handle 8 must not
    // find it.
    plain->m_hOpcClient = 8;
    app.m_pWorkSpace->AddParam(plain);
    app.PrepareVariableLists();
    connected->dCurValue = 1.0;
    unconnected->dCurValue = 2.0;
    plain->dCurValue = 3.0;
    const FILETIME ft = Stamp(5, 5);

    // 8 belongs to the variable that is not an OPC one, 0 is what Spare carries, and -1 and 9999
    // belong to nobody.
    for (int handle : {8, 0, -1, 9999})
        app.UpdateVariableFromOpc(handle, &ft, QVariant(100.0));
    app.UpdateVariableFromOpcByName("Other", QVariant(100.0), &ft, TRUE);
    app.UpdateVariableFromOpcByName("", QVariant(100.0), &ft, TRUE);

    for (CParamObj* p : {connected, unconnected, plain}) {
        SCOPED_TRACE(p->strName.GetString());
        // An accepted update would have moved 1, 2 or 3 into the previous value, so 0 shows that
        // none went through.
        EXPECT_EQ(p->dPrevValue, 0.0);
        EXPECT_EQ(p->m_ftOpcTime.dwLowDateTime, 0u);
    }
    EXPECT_EQ(connected->dCurValue, 1.0);
    EXPECT_EQ(unconnected->dCurValue, 2.0) << "handle 0 marks an unconnected item";
    EXPECT_EQ(plain->dCurValue, 3.0);
    EXPECT_TRUE(LockIsFree());

    // Names are matched without regard to case; a missing time stamp keeps the old one
    app.UpdateVariableFromOpc(7, &ft, QVariant(4.0));
    // The handle update stores 4 with stamp 5. This one moves 4 to the previous value, stores 6
    // and, having no stamp to offer, leaves 5 in place.
    app.UpdateVariableFromOpcByName("LEVEL", QVariant(6.0), nullptr, FALSE);
    EXPECT_EQ(connected->dCurValue, 6.0);
    EXPECT_EQ(connected->dPrevValue, 4.0);
    EXPECT_EQ(connected->m_ftOpcTime.dwLowDateTime, 5u);
    EXPECT_TRUE(LockIsFree());
}

// Sends values above the limit by name, by handle during playback and by handle outside it; only
// the last may add an alarm.
TEST_F(Bridge, AlarmsAreCheckedOutsidePlaybackByHandleOnly)
{
    CParamObj* p = AddOpcVar("Pressure", QZ_VALUE(0.0), 3);
    p->m_bWarning = TRUE;
    p->m_bWarningHigh = TRUE;
    p->m_dHighValue = 100.0;
    // The second limit is far above the values sent, so 150, 160 and 170 cross only the limit of
    // 100 and one alarm is the most to expect.
    p->m_dHighHighValue = 1000.0;
    app.PrepareVariableLists();
    const FILETIME ft = Stamp(1, 1);

    app.UpdateVariableFromOpcByName("Pressure", QVariant(150.0), &ft, FALSE);
    EXPECT_EQ(app.GetAlarmsCopy().GetSize(), 0) << "values by name check no alarms";
    app.SetPlaybackMode();
    app.UpdateVariableFromOpc(3, &ft, QVariant(160.0));
    EXPECT_EQ(app.GetAlarmsCopy().GetSize(), 0) << "no alarm checks during playback";
    // Playback holds back the alarm check, not the value.
    EXPECT_EQ(p->dCurValue, 160.0);
    app.ClearPlaybackMode();
    app.UpdateVariableFromOpc(3, &ft, QVariant(170.0));
    EXPECT_EQ(app.GetAlarmsCopy().GetSize(), 1);
    EXPECT_TRUE(LockIsFree());
}

// Four writers each update a variable of their own and one they share, while this thread keeps
// checking that the fields of a variable belong together. An update that changed its fields
// outside the lock could show up as a torn read.
TEST_F(Bridge, WriterThreadsUnderTheLockWhileTheUiThreadReads)
{
    constexpr int kThreads = 4;
    // Has to stay below 100000, because the shared value is writer * 100000 + step: writer 2 at
    // step 4999 sends 204999. It also has to be even, so that the last step goes by name.
    constexpr int kSteps = 5000;
    std::vector<CParamObj*> own;
    for (int t = 0; t < kThreads; ++t)
        own.push_back(AddOpcVar(("Own" + std::to_string(t)).c_str(), QZ_VALUE(0.0), DWORD(10 + t)));
    CParamObj* shared = AddOpcVar("Shared", QZ_VALUE(0), 99);
    app.PrepareVariableLists();

    std::atomic<bool> stop{false};
    std::vector<std::thread> writers;
    // The writer's number is captured by value because the loop variable moves on. Everything else
    // is captured by reference and outlives the threads, which are joined before the function
    // ends.
    for (int t = 0; t < kThreads; ++t)
        writers.emplace_back([&, t] {
            for (int i = 1; i <= kSteps; ++i) {
                const FILETIME ft = Stamp(DWORD(i), DWORD(t));
                app.UpdateVariableFromOpc(10 + t, &ft, QVariant(double(i)));
                if (i % 2)
                    app.UpdateVariableFromOpc(99, &ft, QVariant(t * 100000 + i));
                else
                    app.UpdateVariableFromOpcByName("shared", QVariant(t * 100000 + i), &ft, FALSE);
            }
        });

    int reads = 0, torn = 0;
    // Ends the loop if a writer never reaches its last step, so that the expectations fail instead
    // of the test hanging.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!stop && std::chrono::steady_clock::now() < deadline) {
        {
            // Held over the whole comparison, so all fields come from the same update. After step
            // 17, for example, the current value and the typed value are 17, the previous value is
            // 16 and the stamp's low word is 17.
            std::lock_guard g(app.GetVarLock());
            for (CParamObj* p : own) {
                // Each writer counts up on its own variable: the previous value is always one less
                if (p->dCurValue != 0.0 && (p->m_value.m_dValue != p->dCurValue || p->dPrevValue != p->dCurValue - 1.0 ||
                                            p->m_ftOpcTime.dwLowDateTime != DWORD(p->dCurValue)))
                    ++torn;
            }
            if (shared->m_value.m_nValue != int(shared->dCurValue))
                ++torn;
            bool all = true;
            for (CParamObj* p : own)
                all = all && p->dCurValue == kSteps;
            // The own variables are written before the shared one in each step, so the shared
            // variable may still be waiting for its last writes at this point. Its final value is
            // therefore checked only after the join.
            stop = all;
        }
        ++reads;
        std::this_thread::yield();
    }
    for (std::thread& w : writers)
        w.join();
    EXPECT_EQ(torn, 0) << "after " << reads << " reads";
    for (CParamObj* p : own) {
        EXPECT_EQ(p->dCurValue, double(kSteps));
        EXPECT_EQ(p->m_value.m_dValue, double(kSteps));
    }
    EXPECT_EQ(shared->m_value.m_nValue, int(shared->dCurValue));
    // Whichever writer came last, its last value was step 5000, so the remainder is 5000 while the
    // writer's number is left open.
    EXPECT_EQ(int(shared->dCurValue) % 100000, kSteps);
    EXPECT_TRUE(LockIsFree());
}

namespace {

std::shared_ptr<COpcMemoryServer> g_server;

// Passes the request on to the in-process registration, in the form that SetOpcServerCreator
// accepts. Without it the application has no way to reach a server registered by a test.
HRESULT CreateFromRegistry(const GUID& clsid, const CString& computer, std::shared_ptr<IOPCServer>& server)
{
    return CreateOpcServer(clsid, computer, server);
}

} // namespace

// Follows a value stored by name with the write-back flag out to the server, and then makes the
// write fail in several different ways.
TEST_F(Bridge, WriteBackSendsTheStoredValueAsAFloat)
{
    auto server = std::make_shared<COpcMemoryServer>();
    server->SetItem("Pump.Speed", QVariant(0.0));
    // The lambda holds the server by shared pointer and returns that same object, so the test can
    // look at what the application wrote. It also notes the node name that was asked for.
    RegisterOpcServer(Clsid(1), [server](const CString& node) {
        server->m_strCreatedOn = node;
        return server;
    });
    CParamObj* p = AddOpcVar("Speed", QZ_VALUE(0), 0, "Pump.Speed");
    p->m_strOpcNode = "plant-7";
    app.PrepareVariableLists();
    const FILETIME ft = Stamp(1, 2);

    // Without a way to create servers nothing is sent, and the value is stored all the same
    app.UpdateVariableFromOpcByName("Speed", QVariant(12.4), &ft, TRUE);
    EXPECT_EQ(server->Writes(), 0);
    EXPECT_EQ(p->dCurValue, 12.4);

    SetOpcServerCreator(&CreateFromRegistry);
    app.UpdateVariableFromOpcByName("Speed", QVariant(2.7), &ft, TRUE);
    EXPECT_EQ(server->Writes(), 1);
    // The server holds a double item: what arrived was the stored value narrowed to a float
    EXPECT_EQ(server->GetItem("Pump.Speed").value.toDouble(), double(2.7f));
    // 2.7 has no exact float: narrowed and widened again it is about 2.70000005. This makes sure
    // the comparison above can tell a float from a double.
    EXPECT_NE(double(2.7f), 2.7);
    EXPECT_STREQ(server->m_strCreatedOn.GetString(), "plant-7");
    EXPECT_EQ(server->GroupCount(), 0) << "the write's group is removed";
    // The int variable holds 2.7 rounded, yet the server received 2.7f, so the write takes
    // dCurValue and not the typed value.
    EXPECT_EQ(p->m_value.m_nValue, 3);

    // Whatever the type code, the value goes as a float; a failing step reports failure
    p->dCurValue = 1e40;
    // 1e40 is beyond the float range, which ends near 3.4e38, so it arrives as infinity. The write
    // still counts as successful.
    EXPECT_TRUE(app.WriteOpcValue(p));
    EXPECT_TRUE(std::isinf(server->GetItem("Pump.Speed").value.toFloat()));
    // From here on the write meets a read-only item, an unknown item, a server without synchronous
    // I/O, a refused group, an unregistered class and a null variable. The group count at the end
    // shows that none of these paths keeps its group.
    server->SetWritable("Pump.Speed", FALSE);
    EXPECT_FALSE(app.WriteOpcValue(p));
    // Only the sync item name is changed. m_strOpcItem still names a known item, so the failure
    // shows which of the two names the write uses.
    p->m_strOpcSyncItem = "No.Such.Item";
    EXPECT_FALSE(app.WriteOpcValue(p));
    server->m_bSyncIO = FALSE;
    p->m_strOpcSyncItem = "Pump.Speed";
    EXPECT_FALSE(app.WriteOpcValue(p));
    server->m_bFailAddGroup = TRUE;
    EXPECT_FALSE(app.WriteOpcValue(p));
    p->m_clsidOpcServer = Clsid(2);
    EXPECT_FALSE(app.WriteOpcValue(p)) << "no server of that class";
    EXPECT_FALSE(app.WriteOpcValue(nullptr));
    EXPECT_EQ(server->GroupCount(), 0) << "failed writes leave no group behind";
    EXPECT_TRUE(LockIsFree());
}

// Decimals are accepted from 0 to 6; outside that range, as with 7 and -1, the text is empty. The
// row without an expected text checks only the length of a very large number.
TEST_F(Bridge, FormatFloat)
{
    struct Case {
        float value;
        int decimals;
        const char* text;
    };
    for (const Case& c : {Case{3.14159f, 2, "3.14"}, Case{3.14159f, 0, "3"}, Case{-1.5f, 6, "-1.500000"},
                          Case{3.14159f, 7, ""}, Case{3.14159f, -1, ""}, Case{3.4e38f, 2, nullptr}}) {
        int d = c.decimals;
        const CString s = CQuillmarkApp::FormatFloat(c.value, d);
        if (c.text)
            EXPECT_STREQ(s.GetString(), c.text) << c.decimals;
        else
            EXPECT_EQ(s.GetLength(), 42) << "the largest float fits";  // 39 digits, point, 2
    }
}

// Runs the whole way from a change on the server through the client's subscription to the
// variables, with no direct call to the update functions.
TEST_F(Bridge, ServerValuesReachTheVariablesThroughTheClient)
{
    auto server = std::make_shared<COpcMemoryServer>();
    server->SetItem("Tank.Level", QVariant(1.0));
    server->SetItem("Tank.Open", QVariant(false));
    server->SetItem("Tank.Name", QVariant(QString("North")));
    RegisterOpcServer(Clsid(1), [server](const CString&) { return server; });

    CParamObj* level = AddOpcVar("Level", QZ_VALUE(0), 0, "Tank.Level");
    CParamObj* open = AddOpcVar("Open", QZ_VALUE(false), 0, "Tank.Open");
    CParamObj* name = AddOpcVar("Name", QZ_VALUE(""), 0, "Tank.Name");
    for (CParamObj* p : {level, open, name})
        p->m_dwOpcUpdateRate = 100;
    app.PrepareVariableLists();

    // The client's view of the application's variables. It is declared before the client that uses
    // it and so is destroyed after it.
    COpcAppVariables vars(app);
    EXPECT_FALSE(vars.GetComputerName().IsEmpty());
    ASSERT_EQ(vars.GetCount(), 3);
    EXPECT_STREQ(vars.GetBinding(0).strItem.GetString(), "Tank.Level");
    EXPECT_FALSE(vars.GetBinding(3).bOpc) << "out of range gives an unbound entry";
    COPCClient client(vars);
    // Swallows the client's messages.
    client.SetMessageSink([](const CString&, const CString&) {});
    client.ConnectOPCServers();
    // The three variables share server class, node and update rate, and one entry serves them all.
    ASSERT_EQ(client.EntryCount(), 1);
    // The variables were added with handle 0, so a value other than 0 shows that connecting
    // assigned one. Handles have to differ because an update finds its variable by handle alone.
    EXPECT_NE(level->m_hOpcClient, 0u);
    EXPECT_NE(level->m_hOpcClient, open->m_hOpcClient);

    // Changes from another thread arrive through the client's callback on this thread
    std::thread([server] {
        // 42.6 is chosen because the two forms then differ: the number stays 42.6 and the int
        // becomes 43.
        server->SetItem("Tank.Level", QVariant(42.6));
        server->SetItem("Tank.Open", QVariant(true));
        server->SetItem("Tank.Name", QVariant(QString("South")));
    }).join();
    PumpUntil([&] { return level->dCurValue == 42.6 && open->dCurValue == 1.0 && name->m_value.m_strValue == "South"; });
    EXPECT_EQ(level->dCurValue, 42.6);
    EXPECT_EQ(level->m_value.m_nValue, 43);
    EXPECT_EQ(open->m_value.m_bValue, TRUE);
    EXPECT_STREQ(name->m_value.m_strValue.GetString(), "South");
    // The variable started without a stamp and the test supplies none, so this one came along with
    // the value.
    EXPECT_NE(level->m_ftOpcTime.dwHighDateTime, 0u) << "the server's time stamp is kept";

    // The client's write compares with the variable its binding names
    // (the variable lists hold names in lower case)
    level->m_VarAddr = "level";
    // The binding takes its tag from m_VarAddr, not from strName, which is still "Level".
    EXPECT_STREQ(vars.GetBinding(0).strDBTag.GetString(), "level");
    EXPECT_EQ(vars.GetVarValueByName("level"), 42.6f);
    // -1 is the answer for a name that is not found. Unlike UpdateVariableFromOpcByName, this
    // lookup does not fold case.
    EXPECT_EQ(vars.GetVarValueByName("Level"), -1.0f) << "case counts";
    client.DisconnectOPCServers();
    EXPECT_TRUE(LockIsFree());
}

// Here values travel by name: the manager knows only client handles, turns each into a name and
// hands name and value to the application. A write on another thread follows.
TEST_F(Bridge, ValuesByNameThroughTheConnectionManagerAndAnAsyncWrite)
{
    auto server = std::make_shared<COpcMemoryServer>();
    server->SetItem("Flow", QVariant(0.0));
    server->SetItem("Valve", QVariant(0.0));
    RegisterOpcServer(Clsid(1), [server](const CString&) { return server; });
    SetOpcServerCreator(&CreateFromRegistry);
    CParamObj* flow = AddOpcVar("Flow", QZ_VALUE(0.0f), 0, "Flow");
    CParamObj* valve = AddOpcVar("Valve", QZ_VALUE(false), 0, "Valve");
    app.PrepareVariableLists();

    // These numbers are the client handles passed to Connect below, so 1 has to stay Flow and 2
    // Valve.
    std::map<DWORD, CString> names{{1, "Flow"}, {2, "Valve"}};
    // The first callback translates a handle, giving an empty name for an unknown one; the second
    // receives the values. The flag is passed through as it comes, so the write count further down
    // shows what the manager sends.
    COPCConnectionManager manager([&](DWORD h) { return names.count(h) ? names[h] : CString(); },
                                  [this](const CString& name, const QVariant& v, const FILETIME& time, BOOL flag) {
                                      app.UpdateVariableFromOpcByName(name, v, &time, flag);
                                  });
    OPCHANDLE h = 0;
    ASSERT_TRUE(manager.Connect("", Clsid(1), "Flow", 1, &h));
    ASSERT_TRUE(manager.Connect("", Clsid(1), "Valve", 2, &h));
    server->SetItem("Flow", QVariant(3.5f));
    server->SetItem("Valve", QVariant(true));
    // If bad quality were let through, Flow would move on from 3.5 to 9 and the checks below would
    // fail.
    server->SetItem("Flow", QVariant(9.0f), OPC_QUALITY_BAD);  // not passed on
    PumpUntil([&] { return flow->dCurValue == 3.5 && valve->dCurValue == 1.0; });
    EXPECT_EQ(flow->dCurValue, 3.5);
    EXPECT_EQ(flow->m_value.m_fValue, 3.5f);
    EXPECT_EQ(valve->m_value.m_bValue, TRUE);
    EXPECT_EQ(server->Writes(), 0) << "the manager asks for no write-through";
    // Drops the subscriptions before the write, so that the group count below depends on the
    // write's own group alone.
    manager.DisconnectAll();

    // The asynchronous write works on a copy: the variable may change or go meanwhile
    flow->dCurValue = 6.25;
    app.WriteOpcValueAsync(flow);
    // Changed straight after the call: if the write read the variable itself instead of a copy, -1
    // could reach the server. 6.25 is exact as a float, so it can be compared for equality.
    flow->dCurValue = -1.0;
    // (the item and the group count are read under the server's lock; its write counter is not)
    QElapsedTimer t;
    t.start();
    // Waits for the value and also for the group to be removed, which comes after the write. Only
    // then is the unguarded write counter read.
    while ((server->GetItem("Flow").value.toDouble() != 6.25 || server->GroupCount() != 0) && t.elapsed() < 5000)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    EXPECT_EQ(server->GetItem("Flow").value.toDouble(), 6.25);
    ASSERT_EQ(server->GroupCount(), 0);
    EXPECT_EQ(server->Writes(), 1);
    // A null variable has to be accepted quietly.
    app.WriteOpcValueAsync(nullptr);
}
