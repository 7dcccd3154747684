#include "devices/opc/COPCClient.h"

#include <QtGlobal>

#include <cmath>
#include <cstdio>
#include <thread>

namespace {

class DataCallback : public IOPCDataCallback {
public:
    explicit DataCallback(IOpcVariables& vars) : m_vars(vars) {}
    HRESULT OnDataChange(DWORD, OPCHANDLE, HRESULT, HRESULT, const std::vector<OPCHANDLE>& clients,
                         const std::vector<QVariant>& values, const std::vector<WORD>& qualities,
                         const std::vector<FILETIME>& times, const std::vector<HRESULT>& errors) override
    {
        // The arrays come from the server: only as many items as every array holds.
        const size_t n = std::min({clients.size(), values.size(), qualities.size(), times.size(), errors.size()});
        for (size_t i = 0; i < n; ++i) {
            if (Failed(errors[i]) || (qualities[i] & 0xC0) == 0)
                continue;
            m_vars.UpdateVariableFromOpc(clients[i], FileTimeToLocal(times[i]), values[i]);
        }
        return S_OK;
    }
    HRESULT OnReadComplete(DWORD t, OPCHANDLE g, HRESULT q, HRESULT e, const std::vector<OPCHANDLE>& clients,
                           const std::vector<QVariant>& values, const std::vector<WORD>& qualities,
                           const std::vector<FILETIME>& times, const std::vector<HRESULT>& errors) override
    {
        return OnDataChange(t, g, q, e, clients, values, qualities, times, errors);
    }

private:
    IOpcVariables& m_vars;
};

class ShutdownSink : public IOPCShutdown {
public:
    HRESULT ShutdownRequest(const CString& reason) override
    {
        m_strReason = reason;
        m_bRequested = 1;
        return S_OK;
    }
    BOOL m_bRequested = 0;
    CString m_strReason;
};

}  // namespace

struct COPCClient::Entry {
    std::shared_ptr<IOPCServer> server;
    std::shared_ptr<IOPCGroup> group;
    GUID clsid;
    OPCHANDLE hServerGroup = 0;
    std::shared_ptr<DataCallback> callback;
    std::shared_ptr<ShutdownSink> shutdown;
    DWORD dwShutdownCookie = 0;
    int nCallbackMode = 0;
    DWORD dwDataCookie = 0;
    std::vector<OPCHANDLE> itemHandles;
};

COPCClient::COPCClient(IOpcVariables& variables) : m_vars(variables)
{
    m_message = [](const CString& caption, const CString& text) {
        qWarning("%s: %s", caption.GetString(), text.GetString());
    };
}

COPCClient::~COPCClient() { DisconnectOPCServers(); }

HRESULT COPCClient::Check(HRESULT hr, const char* method)
{
    if (Failed(hr)) {
        CString text;
        text.Format("hr=%lx", (unsigned long)(DWORD)hr);
        m_message(method, text);
    }
    return hr;
}

HRESULT COPCClient::CreateServer(const OpcVarBinding& b, std::shared_ptr<IOPCServer>& server)
{
    // On this computer when the node is its own name, else on the node.
    const CString node = b.strNode == m_vars.GetComputerName() ? CString() : b.strNode;
    return CreateOpcServer(b.clsidServer, node, server);
}

void COPCClient::ConnectOPCServers()
{
    for (int i = 0, n = m_vars.GetCount(); i < n; ++i)
        if (m_vars.GetBinding(i).bOpc)
            ConnectOPCServer(i);
}

int COPCClient::ConnectOPCServer(int index)
{
    OpcVarBinding b = m_vars.GetBinding(index);
    for (auto& entry : m_servers)
        if (entry->clsid == b.clsidServer)
            return AddOPCItems(index, *entry->group, *entry);
    auto entry = std::make_unique<Entry>();
    if (Failed(CreateServer(b, entry->server)) || !entry->server)
        return 0;
    if (entry->server->HasConnectionPoints()) {
        entry->shutdown = std::make_shared<ShutdownSink>();
        entry->dwShutdownCookie = 0;
        if (Failed(entry->server->AdviseShutdown(entry->shutdown, entry->dwShutdownCookie)))
            entry->dwShutdownCookie = 0;
    }
    if (b.dwUpdateRate < 10) {
        b.dwUpdateRate = 10;
        m_vars.SetUpdateRate(index, 10);
    }
    DWORD revised = 0;
    const float deadband = 0.0f;
    if (Failed(Check(entry->server->AddGroup("BKWHmi", TRUE, b.dwUpdateRate, 1324, &deadband, entry->hServerGroup,
                                             revised, entry->group),
                     "IOPCServer::AddGroup")) ||
        !entry->group) {
        m_message("", "can't add group");
        return 0;
    }
    if (entry->group->HasConnectionPoints()) {
        entry->nCallbackMode = 1;
        if (!entry->group->HasDataCallbackPoint()) {
            m_message("", "can't find connectionpoint");
            entry->nCallbackMode = 0;
        } else {
            entry->callback = std::make_shared<DataCallback>(m_vars);
            if (Failed(entry->group->AdviseDataCallback(entry->callback, entry->dwDataCookie))) {
                entry->dwDataCookie = 0;
                entry->nCallbackMode = 0;
            }
        }
    }
    if (entry->nCallbackMode == 0) {
        m_message("", "This OPC Server doesn't support IDataObject");
        entry->server->RemoveGroup(entry->hServerGroup, FALSE);
        return 0;
    }
    if (!AddOPCItems(index, *entry->group, *entry)) {
        DisconnectOPCServer(*entry);
        return 0;
    }
    entry->clsid = b.clsidServer;
    m_servers.push_back(std::move(entry));
    return 1;
}

int COPCClient::AddOPCItems(int index, IOPCGroup& group, Entry& entry)
{
    if (!group.HasItemMgt())
        return 0;
    const OpcVarBinding b = m_vars.GetBinding(index);
    OPCITEMDEF def;
    def.szItemID = b.strItem;
    def.bActive = TRUE;
    def.hClient = NewClientHandle();
    std::vector<OPCITEMRESULT> results;
    std::vector<HRESULT> errors;
    if (Failed(Check(group.AddItems({def}, results, errors), "IOPCItemMgt::AddItems")))
        return 0;
    m_clientHandles.push_back(def.hClient);
    m_handleSet.insert(def.hClient);
    m_vars.SetClientHandle(index, def.hClient);
    if (results.empty() || errors.empty() || Failed(errors[0]))
        return 0;
    entry.itemHandles.push_back(results[0].hServer);
    return 1;
}

DWORD COPCClient::NewClientHandle() const
{
    DWORD candidate = 1;
    while (m_handleSet.count(candidate))
        ++candidate;
    return candidate;
}

BOOL COPCClient::ShutdownRequested(int entry) const
{
    if (entry < 0 || entry >= int(m_servers.size()) || !m_servers[size_t(entry)]->shutdown)
        return FALSE;
    return m_servers[size_t(entry)]->shutdown->m_bRequested;
}

void COPCClient::DisconnectOPCServer(Entry& entry)
{
    if (entry.server && entry.group) {
        if (entry.dwShutdownCookie)
            entry.server->UnadviseShutdown(entry.dwShutdownCookie);
        if (entry.nCallbackMode == 1 && entry.dwDataCookie)
            entry.group->UnadviseDataCallback(entry.dwDataCookie);
        if (entry.group->HasItemMgt() && !entry.itemHandles.empty()) {
            std::vector<HRESULT> errors;
            Check(entry.group->RemoveItems(entry.itemHandles, errors), "IOPCItemMgt::RemoveItems");
        }
        Check(entry.server->RemoveGroup(entry.hServerGroup, FALSE), "IOPCServer::RemoveGroup");
    }
    entry.group.reset();
    entry.server.reset();
    entry.dwShutdownCookie = 0;
    entry.dwDataCookie = 0;
}

void COPCClient::DisconnectOPCServers()
{
    for (auto& entry : m_servers) {
        const BOOL requested = entry->shutdown && entry->shutdown->m_bRequested;
        if (requested || entry->server)
            DisconnectOPCServer(*entry);
    }
    m_servers.clear();
}

int COPCClient::WriteOPCItem(int index)
{
    const OpcVarBinding b = m_vars.GetBinding(index);
    if (!b.bOpc)
        return 0;
    const double current = m_vars.GetCurrentValue(index);
    const double v = m_vars.GetVarValueByName(b.strDBTag);
    if (std::fabs(current - v) <= 0.1)
        return 1;
    std::shared_ptr<IOPCServer> server;
    if (Failed(CreateServer(b, server)) || !server)
        return 0;
    std::shared_ptr<IOPCGroup> group;
    OPCHANDLE hGroup = 0;
    DWORD revised = 0;
    if (Failed(Check(server->AddGroup("", TRUE, b.dwUpdateRate, 0, nullptr, hGroup, revised, group),
                     "IOPCServer::AddGroup")) ||
        !group || !group->HasItemMgt())
        return 0;
    OPCITEMDEF def;
    def.szItemID = b.strItem;
    std::vector<OPCITEMRESULT> results;
    std::vector<HRESULT> errors;
    const HRESULT added = Check(group->AddItems({def}, results, errors), "IOPCItemMgt::AddItems");
    if (Failed(added) || results.empty() || errors.empty() || Failed(errors[0])) {
        server->RemoveGroup(hGroup, FALSE);
        return 0;
    }
    const OPCHANDLE item = results[0].hServer;
    QVariant value(current);
    if (results[0].vtCanonicalDataType != 0)
        value.convert(QMetaType(results[0].vtCanonicalDataType));
    BOOL ok = TRUE;
    if (group->HasSyncIO()) {
        std::vector<HRESULT> writeErrors;
        const HRESULT hr = Check(group->Write({item}, {value}, writeErrors), "IOPCSyncIO::Write");
        // A write that the server refused for the item is a failed write, not a success.
        ok = !Failed(hr) && !writeErrors.empty() && !Failed(writeErrors[0]);
    }
    std::vector<HRESULT> removeErrors;
    Check(group->RemoveItems({item}, removeErrors), "IOPCItemMgt::RemoveItems");
    if (Failed(Check(server->RemoveGroup(hGroup, FALSE), "IOPCServer::RemoveGroup")))
        return 0;
    return ok ? 1 : 0;
}
