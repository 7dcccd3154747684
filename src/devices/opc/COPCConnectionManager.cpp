#include "devices/opc/COPCConnectionManager.h"

#include "platform/base/Clock.h"

#include <cstdio>

namespace {

class ManagerCallback : public IOPCDataCallback {
public:
    ManagerCallback(COPCConnectionManager::NameOf nameOf, COPCConnectionManager::NameUpdate update)
        : m_nameOf(std::move(nameOf)), m_update(std::move(update))
    {
    }
    HRESULT OnDataChange(DWORD, OPCHANDLE, HRESULT, HRESULT, const std::vector<OPCHANDLE>& clients,
                         const std::vector<QVariant>& values, const std::vector<WORD>& qualities,
                         const std::vector<FILETIME>& times, const std::vector<HRESULT>&) override
    {
        const size_t n = std::min({clients.size(), values.size(), qualities.size(), times.size()});
        for (size_t i = 0; i < n; ++i) {
            if ((qualities[i] & 0xC0) == 0)
                continue;
            m_update(m_nameOf ? m_nameOf(clients[i]) : CString(), values[i], FileTimeToLocal(times[i]), FALSE);
        }
        return S_OK;
    }
    HRESULT OnReadComplete(DWORD, OPCHANDLE, HRESULT, HRESULT, const std::vector<OPCHANDLE>&,
                           const std::vector<QVariant>&, const std::vector<WORD>&, const std::vector<FILETIME>&,
                           const std::vector<HRESULT>&) override
    {
        return S_OK;
    }

private:
    COPCConnectionManager::NameOf m_nameOf;
    COPCConnectionManager::NameUpdate m_update;
};

}  // namespace

COPCConnectionManager::COPCConnectionManager(NameOf nameOf, NameUpdate update)
    : m_callback(std::make_shared<ManagerCallback>(std::move(nameOf), std::move(update)))
{
}

COPCConnectionManager::~COPCConnectionManager() { DisconnectAll(); }

bool COPCConnectionManager::Connect(const CString& computer, const GUID& clsid, const CString& tag, DWORD hTag,
                                    OPCHANDLE* serverHandle)
{
    Connection* found = nullptr;
    for (auto& c : m_connections)
        if (c->Clsid == clsid && c->Computer == computer) {
            found = c.get();
            break;
        }
    OPCHANDLE h = 0;
    if (!found) {
        auto c = std::make_unique<Connection>();
        c->Computer = computer;
        c->Clsid = clsid;
        if (!Open(*c)) {
            Close(*c);
            return false;
        }
        if (!AddItem(*c, tag, hTag, h)) {
            Close(*c);
            return false;
        }
        c->items.push_back(h);
        m_connections.push_back(std::move(c));
    } else {
        if (!AddItem(*found, tag, hTag, h))
            return false;
        found->items.push_back(h);
    }
    if (serverHandle)
        *serverHandle = h;
    m_handles.push_back(hTag);
    return true;
}

bool COPCConnectionManager::Open(Connection& c)
{
    if (CreateOpcServer(c.Clsid, c.Computer, c._Server) != S_OK || !c._Server)
        return false;
    DWORD revised = 0;
    const float deadband = 0.0f;
    HRESULT hr = c._Server->AddGroup("", TRUE, 5000, 0, &deadband, c.hServerGroup, revised, c._Group);
    if (hr == OPC_S_UNSUPPORTEDRATE)
        hr = S_OK;
    if (hr != S_OK || !c._Group || !c._Group->HasItemMgt())
        return false;
    return c._Group->AdviseDataCallback(m_callback, c.dwCookie) == S_OK;
}

bool COPCConnectionManager::AddItem(Connection& c, const CString& tag, DWORD hTag, OPCHANDLE& serverHandle)
{
    OPCITEMDEF def;
    def.szItemID = tag;
    def.hClient = hTag;
    std::vector<OPCITEMRESULT> results;
    std::vector<HRESULT> errors;
    if (c._Group->AddItems({def}, results, errors) != S_OK || results.empty())
        return false;
    serverHandle = results[0].hServer;
    return true;
}

void COPCConnectionManager::RemoveItem(Connection& c, OPCHANDLE handle)
{
    if (!c._Group)
        return;
    std::vector<HRESULT> errors;
    c._Group->RemoveItems({handle}, errors);
}

void COPCConnectionManager::Close(Connection& c)
{
    if (c._Server && c._Group) {
        if (c.dwCookie)
            c._Group->UnadviseDataCallback(c.dwCookie);
        c._Server->RemoveGroup(c.hServerGroup, FALSE);
    } else if (c._Server && c.hServerGroup) {
        // A group that was made but could not be used is not left behind on the server.
        c._Server->RemoveGroup(c.hServerGroup, FALSE);
    }
    c.Computer.Empty();
    c.Clsid = GUID{};
    c._Group.reset();
    c._Server.reset();
    c.hServerGroup = 0;
    c.dwCookie = 0;
}

void COPCConnectionManager::DisconnectAll()
{
    for (auto& c : m_connections) {
        for (OPCHANDLE h : c->items)
            RemoveItem(*c, h);
        c->items.clear();
        Close(*c);
    }
    m_connections.clear();
}

DWORD COPCConnectionManager::NextFreeHandle() const
{
    DWORD candidate = 1;
    for (bool again = true; again;) {
        again = false;
        for (DWORD h : m_handles)
            if (h == candidate) {
                ++candidate;
                again = true;
            }
    }
    return candidate;
}

bool COPCConnectionManager::TestConnections() const
{
    for (const auto& c : m_connections) {
        DWORD state = 0;
        if (!c->_Server || c->_Server->GetStatus(state) != S_OK || state != OPC_STATUS_RUNNING)
            return false;
    }
    return true;
}

void COPCConnectionManager::RefreshAll()
{
    for (auto& c : m_connections)
        if (c->_Group && c->_Group->HasAsyncIO2())
            c->_Group->Refresh2(OPC_DS_CACHE, 0);
}

std::shared_ptr<IOPCGroup> COPCConnectionManager::GetItemMgt(const CString& computer, const GUID& clsid) const
{
    for (const auto& c : m_connections)
        if (c->Clsid == clsid && c->Computer == computer)
            return c->_Group;
    return nullptr;
}

void ConnectOPCManager(COPCConnectionManager& manager, const std::vector<OpcManagerVariable>& variables,
                       std::map<DWORD, CString>& nameMap, std::map<DWORD, DWORD>& timeMap)
{
    manager.DisconnectAll();
    nameMap.clear();
    timeMap.clear();
    for (const OpcManagerVariable& v : variables) {
        if (!v.bOpc)
            continue;
        const DWORD h = manager.NextFreeHandle();
        CString name = v.strItemName;
        // A leading byte-order mark (UTF-8 form in the project code page) is not part of the name.
        if (name.GetLength() >= 3 && BYTE(name[0]) == 0xEF && BYTE(name[1]) == 0xBB && BYTE(name[2]) == 0xBF)
            name = name.Mid(3);
        nameMap[h] = name;
        manager.Connect(v.strNode, v.clsidServer, name, h, nullptr);
        timeMap[h] = GetTickCount();
    }
}
