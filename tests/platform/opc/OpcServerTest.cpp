// The in-process OPC server: groups, items, synchronous writes, and data callbacks that run
// on the user-interface thread whichever thread changed the item.
#include "platform/opc/COpcMemoryServer.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <thread>

namespace {

// Runs the event loop until done holds or three seconds have passed, and returns what done says at
// the end, so a callback that never comes gives false instead of a hang. It must run on the thread
// that is to receive the callbacks.
bool Pump(const std::function<bool()>& done)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < 3000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
}

// Keeps what the callbacks deliver: handles and values grow by one per item and share an index,
// threads by one per call. There is no lock, so the callbacks have to arrive on the thread that
// reads the vectors.
struct Recorder : IOPCDataCallback {
    std::vector<OPCHANDLE> handles;
    std::vector<QVariant> values;
    std::vector<std::thread::id> threads;
    HRESULT OnDataChange(DWORD, OPCHANDLE, HRESULT, HRESULT, const std::vector<OPCHANDLE>& c,
                         const std::vector<QVariant>& v, const std::vector<WORD>&, const std::vector<FILETIME>&,
                         const std::vector<HRESULT>&) override
    {
        handles.insert(handles.end(), c.begin(), c.end());
        values.insert(values.end(), v.begin(), v.end());
        threads.push_back(std::this_thread::get_id());
        return S_OK;
    }
    HRESULT OnReadComplete(DWORD, OPCHANDLE, HRESULT, HRESULT, const std::vector<OPCHANDLE>&,
                           const std::vector<QVariant>&, const std::vector<WORD>&, const std::vector<FILETIME>&,
                           const std::vector<HRESULT>&) override
    {
        return S_OK;
    }
};

}  // namespace

TEST(OpcServer, GroupsItemsWritesAndCallbacksOnTheUiThread)
{
    auto server = std::make_shared<COpcMemoryServer>();
    server->SetItem("Tank.Level", QVariant(1.5));
    server->SetItem("Pump.On", QVariant(false));
    std::shared_ptr<IOPCGroup> group;
    OPCHANDLE hGroup = 0;
    DWORD revised = 0;
    ASSERT_EQ(server->AddGroup("g", TRUE, 0, 7, nullptr, hGroup, revised, group), S_OK);
    // The requested update rate of 0 is raised to 10 milliseconds.
    EXPECT_EQ(revised, 10u);
    // The unknown item stands in the middle to show that results and errors keep the order of the
    // request: Pump.On stays at index 2, where the write below takes its handle.
    std::vector<OPCITEMDEF> defs(3);
    defs[0].szItemID = "Tank.Level";
    defs[0].hClient = 11;
    defs[1].szItemID = "No.Such";
    defs[1].hClient = 12;
    defs[2].szItemID = "Pump.On";
    defs[2].hClient = 13;
    std::vector<OPCITEMRESULT> results;
    std::vector<HRESULT> errors;
    // S_FALSE means that at least one item failed, and the errors say which.
    EXPECT_EQ(group->AddItems(defs, results, errors), S_FALSE);
    EXPECT_EQ(errors, (std::vector<HRESULT>{S_OK, OPC_E_UNKNOWNITEMID, S_OK}));
    EXPECT_EQ(results[0].vtCanonicalDataType, QMetaType::Double);
    EXPECT_EQ(server->ItemCount(), 2);

    auto recorder = std::make_shared<Recorder>();
    DWORD cookie = 0;
    ASSERT_EQ(group->AdviseDataCallback(recorder, cookie), S_OK);
    // The change is finished when join returns, but the callback still waits for the event loop
    // that Pump runs.
    std::thread([&] { server->SetItem("Tank.Level", QVariant(2.5)); }).join();
    ASSERT_TRUE(Pump([&] { return !recorder->handles.empty(); }));
    // The callback carries the client's handle 11, not the server's. Index 0 must be the new
    // value, so a first callback with the old 1.5 would fail here.
    EXPECT_EQ(recorder->handles[0], 11u);
    EXPECT_EQ(recorder->values[0].toDouble(), 2.5);
    EXPECT_EQ(recorder->threads[0], std::this_thread::get_id());

    // A write converts to the item's type; a text that is no number is refused for the item.
    std::vector<HRESULT> writeErrors;
    EXPECT_EQ(group->Write({results[2].hServer}, {QVariant(1.0)}, writeErrors), S_OK);
    EXPECT_EQ(server->GetItem("Pump.On").value, QVariant(true));
    // Each item gets its own error, and the call returns S_FALSE even when none was written.
    EXPECT_EQ(group->Write({results[0].hServer, 999}, {QVariant("x"), QVariant(1)}, writeErrors), S_FALSE);
    EXPECT_EQ(writeErrors, (std::vector<HRESULT>{OPC_E_BADTYPE, OPC_E_INVALIDHANDLE}));
    // With the switch off the group answers as if it had no synchronous interface at all.
    server->m_bSyncIO = FALSE;
    EXPECT_EQ(group->Write({results[0].hServer}, {QVariant(1)}, writeErrors), E_NOINTERFACE);

    EXPECT_EQ(group->UnadviseDataCallback(cookie), S_OK);
    EXPECT_EQ(group->UnadviseDataCallback(cookie), CONNECT_E_NOCONNECTION);
    EXPECT_EQ(server->RemoveGroup(hGroup, FALSE), S_OK);
    EXPECT_EQ(server->RemoveGroup(hGroup, FALSE), OPC_E_INVALIDHANDLE);
}

TEST(OpcServer, RegistryCreatesByClassIdAndFileTimes)
{
    GUID id;
    id.Data1 = 0x1234;
    std::shared_ptr<IOPCServer> s;
    EXPECT_EQ(CreateOpcServer(id, "", s), REGDB_E_CLASSNOTREG);
    CString node;
    // The factory writes to the local node, so it has to be unregistered before the test ends.
    RegisterOpcServer(id, [&](const CString& computer) {
        node = computer;
        return std::make_shared<COpcMemoryServer>();
    });
    EXPECT_EQ(CreateOpcServer(id, "PLANT2", s), S_OK);
    EXPECT_TRUE(s);
    EXPECT_EQ(node, "PLANT2");
    UnregisterOpcServer(id);
    EXPECT_EQ(CreateOpcServer(id, "", s), REGDB_E_CLASSNOTREG);

    const long long ms = 1709649007123LL;
    // A FILETIME counts steps of 100 nanoseconds, 10000 to the millisecond, so the 123
    // milliseconds survive both ways.
    EXPECT_EQ(FileTimeToUnixMs(FileTimeFromUnixMs(ms)), ms);
    // 1601 to 1970 is 11644473600 seconds.
    const FILETIME epoch = FileTimeFromUnixMs(0);
    // The cast comes before the shift, so the high half moves up in 64 bits. 11644473600 seconds
    // times 10000000 steps gives the expected number.
    EXPECT_EQ((unsigned long long)epoch.dwHighDateTime << 32 | epoch.dwLowDateTime, 116444736000000000ULL);
}
