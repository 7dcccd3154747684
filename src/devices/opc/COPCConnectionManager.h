#pragma once
// A second OPC client beside COPCClient: one connection per pair of computer and server class
// id, each with one group at a fixed 5000 ms, and one shared callback that hands value changes
// to the application by item name. The main frame keeps one; ConnectOPCManager fills it from
// the project's OPC variables (nothing in the player starts it).
#include "platform/opc/Opc.h"

#include <map>
#include <memory>
#include <vector>

class COPCConnectionManager {
public:
    // The application's update by name (value, local time stamp, write-through flag).
    using NameUpdate = std::function<void(const CString& name, const QVariant& value, const FILETIME& time, BOOL)>;
    // Item name of a client handle (the main frame's name map).
    using NameOf = std::function<CString(DWORD handle)>;

    COPCConnectionManager(NameOf nameOf, NameUpdate update);
    ~COPCConnectionManager();
    COPCConnectionManager(const COPCConnectionManager&) = delete;
    COPCConnectionManager& operator=(const COPCConnectionManager&) = delete;

    bool Connect(const CString& computer, const GUID& clsid, const CString& tag, DWORD hTag, OPCHANDLE* serverHandle);
    void DisconnectAll();
    DWORD NextFreeHandle() const;
    bool TestConnections() const;
    void RefreshAll();
    std::shared_ptr<IOPCGroup> GetItemMgt(const CString& computer, const GUID& clsid) const;

    int ConnectionCount() const { return int(m_connections.size()); }
    const std::vector<DWORD>& VariableHandles() const { return m_handles; }

    struct Connection {
        CString Computer;
        GUID Clsid;
        std::shared_ptr<IOPCServer> _Server;
        std::shared_ptr<IOPCGroup> _Group;
        OPCHANDLE hServerGroup = 0;
        DWORD dwCookie = 0;
        std::vector<OPCHANDLE> items;
    };

private:
    bool Open(Connection& c);
    bool AddItem(Connection& c, const CString& tag, DWORD hTag, OPCHANDLE& serverHandle);
    void RemoveItem(Connection& c, OPCHANDLE handle);
    void Close(Connection& c);

    std::vector<std::unique_ptr<Connection>> m_connections;
    std::shared_ptr<IOPCDataCallback> m_callback;
    std::vector<DWORD> m_handles;
};

// The main frame's filling of a manager: every OPC-bound variable (item name, computer,
// class id) gets the next free handle, which the name map takes with the item name.
struct OpcManagerVariable {
    BOOL bOpc = 0;
    CString strNode;
    GUID clsidServer;
    CString strItemName;
};
void ConnectOPCManager(COPCConnectionManager& manager, const std::vector<OpcManagerVariable>& variables,
                       std::map<DWORD, CString>& nameMap, std::map<DWORD, DWORD>& timeMap);
