#pragma once
// The main frame's OPC client: one entry (server and group) per OPC server class id, one item
// per OPC-bound variable, values pushed by the servers' data callbacks on the user-interface
// thread. The main frame forwards ConnectOPCServers, DisconnectOPCServers and WriteOPCItem
// here; the variables and the application's update come through IOpcVariables.
//
// Servers without a data-callback connection point are not connected: the data-object route
// of OPC 1.0 passes raw memory streams whose pointers the receiver repairs, which has no
// counterpart in these interfaces.
#include "platform/opc/Opc.h"

#include <memory>
#include <set>
#include <vector>

struct OpcVarBinding {
    BOOL bOpc = 0;        // bound to an OPC item
    GUID clsidServer;     // the server's class id
    CString strNode;      // computer the server runs on
    CString strItem;      // item id
    CString strDBTag;     // variable the write compares with
    DWORD dwUpdateRate = 0;
};

class IOpcVariables {
public:
    virtual ~IOpcVariables() = default;
    // The application's OPC variables, in project order.
    virtual int GetCount() const = 0;
    virtual OpcVarBinding GetBinding(int index) const = 0;
    virtual void SetUpdateRate(int index, DWORD rate) = 0;
    virtual void SetClientHandle(int index, DWORD handle) = 0;
    virtual double GetCurrentValue(int index) const = 0;
    // Current value of the first project variable of exactly that name, in single precision;
    // -1 when there is none.
    virtual float GetVarValueByName(const CString& name) const = 0;
    virtual CString GetComputerName() const = 0;
    // The application's update of the variable with that client handle, under its variable lock.
    virtual void UpdateVariableFromOpc(DWORD clientHandle, const FILETIME& localTime, const QVariant& value) = 0;
};

class COPCClient {
public:
    // Connection messages (caption, text); by default they go to standard error.
    using MessageSink = std::function<void(const CString& caption, const CString& text)>;

    explicit COPCClient(IOpcVariables& variables);
    ~COPCClient();
    COPCClient(const COPCClient&) = delete;
    COPCClient& operator=(const COPCClient&) = delete;

    void SetMessageSink(MessageSink sink) { m_message = std::move(sink); }

    struct Entry;
    void ConnectOPCServers();
    int ConnectOPCServer(int index);
    DWORD NewClientHandle() const;
    void DisconnectOPCServers();
    int WriteOPCItem(int index);

    int EntryCount() const { return int(m_servers.size()); }
    const std::vector<DWORD>& ClientHandles() const { return m_clientHandles; }
    BOOL ShutdownRequested(int entry) const;

private:
    int AddOPCItems(int index, IOPCGroup& group, Entry& entry);
    void DisconnectOPCServer(Entry& entry);
    // Reports a failed call as the interface wrappers do: the caption is the method's name.
    HRESULT Check(HRESULT hr, const char* method);
    HRESULT CreateServer(const OpcVarBinding& b, std::shared_ptr<IOPCServer>& server);

    IOpcVariables& m_vars;
    MessageSink m_message;
    std::vector<std::unique_ptr<Entry>> m_servers;
    std::vector<DWORD> m_clientHandles;
    std::set<DWORD> m_handleSet;
};
