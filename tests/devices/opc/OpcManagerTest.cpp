// The OPC connection manager against the in-process server: connections per computer and
// class id, the shared callback by item name, refresh, status and handles.
#include "OpcTestSupport.h"

#include "devices/opc/COPCConnectionManager.h"

#include <gtest/gtest.h>

namespace {

using namespace opc_test;

class OpcManager : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterOpcServer(Clsid(5), [this](const CString& node) {
            auto& s = servers[node.GetString()];
            if (!s) {
                s = std::make_shared<COpcMemoryServer>();
                s->SetItem("T1", QVariant(1.0));
                s->SetItem("T2", QVariant(2.0));
                s->m_hrAddGroup = OPC_S_UNSUPPORTEDRATE;  // accepted as success
            }
            return s;
        });
    }
    void TearDown() override { UnregisterOpcServer(Clsid(5)); }
    std::map<std::string, std::shared_ptr<COpcMemoryServer>> servers;
    std::map<DWORD, CString> names;
    std::vector<std::pair<CString, double>> updates;
};

}  // namespace

TEST_F(OpcManager, ConnectionsPerComputerAndClassIdAndValuesByName)
{
    COPCConnectionManager m(
        [this](DWORD h) { return names.count(h) ? names[h] : CString(); },
        [this](const CString& name, const QVariant& v, const FILETIME&, BOOL) { updates.emplace_back(name, v.toDouble()); });
    EXPECT_EQ(m.ConnectionCount(), 0);
    EXPECT_TRUE(m.TestConnections());
    m.DisconnectAll();

    std::vector<OpcManagerVariable> vars(4);
    vars[0] = {TRUE, "N1", Clsid(5), "T1"};
    vars[1] = {TRUE, "N1", Clsid(5), "\xEF\xBB\xBFT2"};  // a byte-order mark is dropped
    vars[2] = {FALSE, "N1", Clsid(5), "T1"};
    vars[3] = {TRUE, "N2", Clsid(5), "T1"};
    std::map<DWORD, DWORD> times;
    ConnectOPCManager(m, vars, names, times);
    EXPECT_EQ(m.ConnectionCount(), 2);
    EXPECT_EQ(m.VariableHandles(), (std::vector<DWORD>{1, 2, 3}));
    EXPECT_EQ(names[2], "T2");
    EXPECT_EQ(servers["N1"]->ItemCount(), 2);
    EXPECT_EQ(servers["N2"]->ItemCount(), 1);
    EXPECT_TRUE(m.GetItemMgt("N1", Clsid(5)));
    EXPECT_FALSE(m.GetItemMgt("N3", Clsid(5)));

    // A failed item on a live connection answers false and leaves the others in place.
    OPCHANDLE h = 0;
    EXPECT_FALSE(m.Connect("N1", Clsid(5), "Nope", 9, &h));
    EXPECT_EQ(servers["N1"]->ItemCount(), 2);
    EXPECT_EQ(m.VariableHandles().size(), 3u);

    servers["N1"]->SetItem("T2", QVariant(7.0));
    servers["N1"]->SetItem("T1", QVariant(8.0), 0x10);  // bad quality: not passed on
    Pump();
    ASSERT_EQ(updates.size(), 1u);
    EXPECT_EQ(updates[0], (std::pair<CString, double>("T2", 7.0)));
    updates.clear();
    m.RefreshAll();
    Pump();
    EXPECT_EQ(updates.size(), 2u);  // N1's T2 (T1 is bad) and N2's T1

    servers["N2"]->m_dwState = OPC_STATUS_FAILED;
    EXPECT_FALSE(m.TestConnections());
    m.DisconnectAll();
    EXPECT_EQ(m.ConnectionCount(), 0);
    EXPECT_EQ(servers["N1"]->GroupCount(), 0);
    EXPECT_EQ(servers["N2"]->GroupCount(), 0);
    EXPECT_EQ(m.NextFreeHandle(), 4u);  // handles only grow
}

TEST_F(OpcManager, NextFreeHandleAndFailedOpens)
{
    COPCConnectionManager m(nullptr, [](const CString&, const QVariant&, const FILETIME&, BOOL) {});
    // The handles are given by successful connects.
    for (DWORD h : {1u, 2u, 4u})
        ASSERT_TRUE(m.Connect("N1", Clsid(5), "T1", h, nullptr));
    EXPECT_EQ(m.NextFreeHandle(), 3u);
    COPCConnectionManager other(nullptr, [](const CString&, const QVariant&, const FILETIME&, BOOL) {});
    for (DWORD h : {2u, 3u})
        ASSERT_TRUE(other.Connect("N1", Clsid(5), "T2", h, nullptr));
    EXPECT_EQ(other.NextFreeHandle(), 1u);

    // No such server, a first item that fails, a server without the callback point.
    COPCConnectionManager third(nullptr, [](const CString&, const QVariant&, const FILETIME&, BOOL) {});
    EXPECT_FALSE(third.Connect("N1", Clsid(6), "T1", 1, nullptr));
    EXPECT_FALSE(third.Connect("N4", Clsid(5), "Nope", 1, nullptr));
    EXPECT_EQ(servers["N4"]->GroupCount(), 0);
    servers["N4"]->m_bDataCallbackPoint = FALSE;
    EXPECT_FALSE(third.Connect("N4", Clsid(5), "T1", 1, nullptr));
    EXPECT_EQ(servers["N4"]->GroupCount(), 0);
    EXPECT_EQ(third.ConnectionCount(), 0);
    EXPECT_TRUE(third.VariableHandles().empty());
}
