// The OPC client against the in-process server: connections per server class id, client
// handles, values that reach the variables on the user-interface thread by quality, the
// write with its dead band, and disconnection.
#include "OpcTestSupport.h"

#include "devices/opc/COPCClient.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

using namespace opc_test;

struct Vars : IOpcVariables {
    struct Var {
        OpcVarBinding b;
        CString name;
        double cur = 0;
        DWORD handle = 0;
        FILETIME time;
        int updates = 0;
        std::thread::id thread;
    };
    std::vector<Var> vars;
    // Returns the index of the new variable, which is the number the client takes in
    // ConnectOPCServer and WriteOPCItem. The node equals GetComputerName, so a variable counts as
    // local unless a test changes strNode afterwards.
    int Add(const char* name, const char* item, DWORD server, DWORD rate = 100, BOOL opc = TRUE)
    {
        Var v;
        v.name = name;
        v.b.bOpc = opc;
        v.b.clsidServer = Clsid(server);
        v.b.strNode = "HERE";
        v.b.strItem = item;
        v.b.dwUpdateRate = rate;
        vars.push_back(v);
        return int(vars.size()) - 1;
    }
    int GetCount() const override { return int(vars.size()); }
    OpcVarBinding GetBinding(int i) const override { return vars[size_t(i)].b; }
    void SetUpdateRate(int i, DWORD r) override { vars[size_t(i)].b.dwUpdateRate = r; }
    void SetClientHandle(int i, DWORD h) override { vars[size_t(i)].handle = h; }
    double GetCurrentValue(int i) const override { return vars[size_t(i)].cur; }
    float GetVarValueByName(const CString& name) const override
    {
        // The first match wins. An unknown name gives -1 rather than an error, and the write test
        // uses that as a known value to compare with.
        for (const Var& v : vars)
            if (v.name == name)
                return float(v.cur);
        return -1.0f;
    }
    CString GetComputerName() const override { return "HERE"; }
    void UpdateVariableFromOpc(DWORD handle, const FILETIME& t, const QVariant& value) override
    {
        // A handle that no variable holds is ignored without a trace. Handle 0 marks a variable
        // that was never connected.
        for (Var& v : vars)
            if (v.handle == handle) {
                v.cur = value.toDouble();
                v.time = t;
                ++v.updates;
                // Kept so that a test can prove the update ran on the thread that pumps events,
                // not on the one that changed the item.
                v.thread = std::this_thread::get_id();
            }
    }
};

class OpcClient : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (DWORD id : {1u, 2u}) {
            auto s = std::make_shared<COpcMemoryServer>();
            s->SetItem("A", QVariant(1.0));
            // B holds an int while A holds a double, so the write test can see a double being
            // changed to the item's own type.
            s->SetItem("B", QVariant(2));
            servers.push_back(s);
            // The same server object is returned at each creation, so servers[id - 1] is the one
            // the client talks to.
            RegisterOpcServer(Clsid(id), [this, s](const CString& node) {
                s->m_strCreatedOn = node;
                ++created;
                return s;
            });
        }
    }
    void TearDown() override
    {
        // The registered functions hold a pointer to this fixture, so they have to go before it
        // does.
        UnregisterOpcServer(Clsid(1));
        UnregisterOpcServer(Clsid(2));
    }
    std::vector<std::shared_ptr<COpcMemoryServer>> servers;
    int created = 0;
    std::vector<CString> messages;
};

}  // namespace

TEST_F(OpcClient, OneEntryPerServerAndHandlesFromOne)
{
    Vars vars;
    // The rate of 0 lies below the minimum; the client is expected to raise it and store 10 back
    // through SetUpdateRate.
    vars.Add("a", "A", 1, 0);
    vars.Add("b", "B", 1);
    vars.Add("off", "A", 2, 100, FALSE);  // not bound: never connected
    vars.Add("c", "A", 2);
    vars.vars[3].b.strNode = "PLANT2";
    COPCClient client(vars);
    client.ConnectOPCServers();
    // a and b share class id and node, so they share one entry and one group with two items; c
    // makes the second entry, and off makes none.
    EXPECT_EQ(client.EntryCount(), 2);
    EXPECT_EQ(servers[0]->GroupCount(), 1);
    EXPECT_EQ(servers[0]->ItemCount(), 2);
    EXPECT_EQ(vars.vars[0].handle, 1u);
    EXPECT_EQ(vars.vars[1].handle, 2u);
    EXPECT_EQ(vars.vars[2].handle, 0u);
    EXPECT_EQ(vars.vars[3].handle, 3u);
    EXPECT_EQ(vars.vars[0].b.dwUpdateRate, 10u);  // raised to 10 in the variable
    EXPECT_EQ(servers[0]->m_strCreatedOn, "");    // this computer
    EXPECT_EQ(servers[1]->m_strCreatedOn, "PLANT2");

    client.DisconnectOPCServers();
    EXPECT_EQ(client.EntryCount(), 0);
    EXPECT_EQ(servers[0]->GroupCount(), 0);
    EXPECT_EQ(servers[1]->GroupCount(), 0);
    client.DisconnectOPCServers();  // twice: nothing left to do
    // Handles are never handed out twice in a run.
    client.ConnectOPCServer(0);
    EXPECT_EQ(vars.vars[0].handle, 4u);
}

TEST_F(OpcClient, ValuesArriveOnTheUiThreadByQuality)
{
    Vars vars;
    vars.Add("a", "A", 1);
    COPCClient client(vars);
    ASSERT_EQ(client.ConnectOPCServer(0), 1);
    // A fixed time, so that the conversion to local time can be compared exactly in the loop
    // below.
    const FILETIME stamp = FileTimeFromUnixMs(1709649007000LL);
    struct Case {
        double value;
        WORD quality;
        HRESULT error;
        bool taken;
    } cases[] = {{5.5, OPC_QUALITY_GOOD, S_OK, true},
                 {6.5, 0x40, S_OK, true},  // uncertain
                 {7.5, 0x18, S_OK, false},  // bad
                 {8.5, OPC_QUALITY_GOOD, E_FAIL, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        const int before = vars.vars[0].updates;
        // The change comes from a second thread, as a real callback could. Joining it first makes
        // sure the change has been made before Pump starts; the update must then happen on this
        // thread.
        std::thread([&] { servers[0]->SetItem("A", QVariant(c.value), c.quality, c.error, &stamp); }).join();
        Pump();
        // A refused value must not even count as an update. Both conditions are needed: the last
        // case has good quality but a failed item error, and is dropped.
        EXPECT_EQ(vars.vars[0].updates, before + (c.taken ? 1 : 0));
        if (c.taken) {
            EXPECT_EQ(vars.vars[0].cur, c.value);
            EXPECT_EQ(vars.vars[0].thread, std::this_thread::get_id());
            EXPECT_EQ(FileTimeToUnixMs(vars.vars[0].time), FileTimeToUnixMs(FileTimeToLocal(stamp)));
        }
    }
    client.DisconnectOPCServers();
    servers[0]->SetItem("A", QVariant(99.0));
    Pump();
    // The last value taken was 6.5, so 99 could only come from a subscription that outlived the
    // disconnect.
    EXPECT_NE(vars.vars[0].cur, 99.0);
}

TEST_F(OpcClient, ConnectionFailures)
{
    Vars vars;
    vars.Add("unknownItem", "Nope", 1);
    // No server is registered under class id 7.
    vars.Add("noServer", "A", 7);
    vars.Add("noCallback", "A", 2);
    COPCClient client(vars);
    client.SetMessageSink([&](const CString& caption, const CString& text) { messages.push_back(caption + "|" + text); });
    EXPECT_EQ(client.ConnectOPCServer(0), 0);  // the item's error drops the new entry
    EXPECT_EQ(client.EntryCount(), 0);
    EXPECT_EQ(servers[0]->GroupCount(), 0);
    EXPECT_EQ(client.ConnectOPCServer(1), 0);  // no such class: no message
    EXPECT_TRUE(messages.empty());
    servers[1]->m_bDataCallbackPoint = FALSE;
    EXPECT_EQ(client.ConnectOPCServer(2), 0);
    // Both texts come from one failed connect, in this order. The caption is empty, hence the
    // leading bar.
    EXPECT_EQ(messages, (std::vector<CString>{"|can't find connectionpoint", "|This OPC Server doesn't support IDataObject"}));
    EXPECT_EQ(servers[1]->GroupCount(), 0);
    // The callback point is restored so that the next failure can come from AddGroup alone.
    servers[1]->m_bDataCallbackPoint = TRUE;
    servers[1]->m_bFailAddGroup = TRUE;
    messages.clear();
    EXPECT_EQ(client.ConnectOPCServer(2), 0);
    EXPECT_EQ(messages, (std::vector<CString>{"IOPCServer::AddGroup|hr=80004005", "|can't add group"}));
}

TEST_F(OpcClient, WriteWithTheDeadBandAndShutdownRequest)
{
    Vars vars;
    const int a = vars.Add("a", "A", 1);
    const int b = vars.Add("b", "B", 1);
    vars.vars[size_t(b)].b.strDBTag = "nobody";  // compares with -1
    COPCClient client(vars);
    client.ConnectOPCServers();
    // The difference from -1 is 0.05, inside the dead band of 0.1: the call answers 1 as if
    // written, but nothing reaches the server.
    vars.vars[size_t(b)].cur = -1.05;
    EXPECT_EQ(client.WriteOPCItem(b), 1);
    EXPECT_EQ(servers[0]->Writes(), 0);
    vars.vars[size_t(b)].cur = 5;
    EXPECT_EQ(client.WriteOPCItem(b), 1);
    EXPECT_EQ(servers[0]->GetItem("B").value, QVariant(5));  // changed to the item's canonical int
    EXPECT_EQ(servers[0]->GroupCount(), 1);                 // the write's own group is gone again
    // a is now compared with the current value of b, which is 5, so 5.05 is again only 0.05 away
    // and the count of writes stays at 1.
    vars.vars[size_t(a)].b.strDBTag = "b";
    vars.vars[size_t(a)].cur = 5.05;
    EXPECT_EQ(client.WriteOPCItem(a), 1);  // within 0.1 of b
    EXPECT_EQ(servers[0]->Writes(), 1);
    servers[0]->SetWritable("A", FALSE);
    // 9 is 4 away from b, so the dead band lets it through and the answer of 0 comes from the
    // server's refusal.
    vars.vars[size_t(a)].cur = 9;
    EXPECT_EQ(client.WriteOPCItem(a), 0);  // refused by the server: not reported as written
    vars.vars[size_t(a)].b.bOpc = FALSE;
    EXPECT_EQ(client.WriteOPCItem(a), 0);

    servers[0]->RequestShutdown("maintenance");
    // The shutdown request is looked at only after the event loop has run. The client keeps its
    // group until the disconnect below releases it.
    Pump();
    EXPECT_TRUE(client.ShutdownRequested(0));
    client.DisconnectOPCServers();
    EXPECT_EQ(servers[0]->GroupCount(), 0);
}
