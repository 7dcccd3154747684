/*
 * Keeps named items in one map and hands out groups, each of which refers to items by name, so
 * that a single SetItem reaches the groups holding the item. A client calls AddGroup, then
 * AddItems and AdviseDataCallback on the group; after that SetItem stores a value and has Notify
 * post it to the callback, while Refresh2 posts the present values on request. A group's Write
 * checks its values and then goes through SetItem too, so a client's write is announced like any
 * other change. Groups have no lock of their own and use the server's recursive mutex.
 */
#include "platform/opc/COpcMemoryServer.h"

#include <chrono>

namespace {

FILETIME UtcNow()
{
    using namespace std::chrono;
    return FileTimeFromUnixMs(duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count());
}

}  // namespace

// The server's map and the client share a group, so it can live on after RemoveGroup. SetItem then
// no longer reaches it, though its own methods still answer.
class COpcMemoryServer::Group : public IOPCGroup {
public:
    Group(COpcMemoryServer& server, OPCHANDLE handle, OPCHANDLE clientGroup, BOOL active)
        : m_server(server), m_handle(handle), m_clientGroup(clientGroup), m_active(active)
    {
    }
    BOOL HasItemMgt() const override { return TRUE; }
    BOOL HasSyncIO() const override { return m_server.m_bSyncIO; }
    BOOL HasConnectionPoints() const override { return m_server.m_bConnectionPoints; }
    BOOL HasDataCallbackPoint() const override
    {
        return m_server.m_bConnectionPoints && m_server.m_bDataCallbackPoint;
    }

    HRESULT AddItems(const std::vector<OPCITEMDEF>& items, std::vector<OPCITEMRESULT>& results,
                     std::vector<HRESULT>& errors) override
    {
        std::lock_guard<std::recursive_mutex> g(m_server.m_lock);
        // Results and errors get one entry per requested item, in the same order. An unknown item
        // keeps handle 0 and turns the answer into S_FALSE, but the others are still added.
        results.assign(items.size(), OPCITEMRESULT{});
        errors.assign(items.size(), S_OK);
        HRESULT hr = S_OK;
        for (size_t i = 0; i < items.size(); ++i) {
            auto it = m_server.m_items.find(items[i].szItemID);
            if (it == m_server.m_items.end()) {
                errors[i] = OPC_E_UNKNOWNITEMID;
                hr = S_FALSE;
                continue;
            }
            // Handles count from 1 within each group, so two groups can give out the same number.
            // An item added twice gets two handles, and a change then reports both client handles.
            const OPCHANDLE h = m_nextItem++;
            m_itemIds[h] = items[i].szItemID;
            m_clientHandles[h] = items[i].hClient;
            results[i].hServer = h;
            // The type is that of the value held now; an item without a value gives 0.
            results[i].vtCanonicalDataType = it->second.value.metaType().id();
        }
        return hr;
    }
    HRESULT RemoveItems(const std::vector<OPCHANDLE>& handles, std::vector<HRESULT>& errors) override
    {
        std::lock_guard<std::recursive_mutex> g(m_server.m_lock);
        errors.assign(handles.size(), S_OK);
        HRESULT hr = S_OK;
        for (size_t i = 0; i < handles.size(); ++i) {
            // A handle listed twice fails the second time, because the first removal has taken it.
            if (m_itemIds.erase(handles[i]) == 0) {
                errors[i] = OPC_E_INVALIDHANDLE;
                hr = S_FALSE;
            }
            m_clientHandles.erase(handles[i]);
        }
        return hr;
    }
    HRESULT Write(const std::vector<OPCHANDLE>& handles, const std::vector<QVariant>& values,
                  std::vector<HRESULT>& errors) override
    {
        if (!HasSyncIO())
            return E_NOINTERFACE;
        if (handles.size() != values.size())
            return E_INVALIDARG;
        // Accepted values are gathered under the lock and stored afterwards, in request order. A
        // rejected entry does not hold back the others; it only makes the final answer S_FALSE.
        std::vector<std::pair<CString, QVariant>> changed;
        {
            std::lock_guard<std::recursive_mutex> g(m_server.m_lock);
            errors.assign(handles.size(), S_OK);
            for (size_t i = 0; i < handles.size(); ++i) {
                auto id = m_itemIds.find(handles[i]);
                if (id == m_itemIds.end()) {
                    errors[i] = OPC_E_INVALIDHANDLE;
                    continue;
                }
                Item& item = m_server.m_items[id->second];
                QVariant v = values[i];
                // The new value takes the type the item already holds: the text "12" written to an
                // int item is stored as 12, while "abc" gives OPC_E_BADTYPE. An item without a
                // value takes any type.
                if (item.value.isValid() && !v.convert(item.value.metaType())) {
                    errors[i] = OPC_E_BADTYPE;
                    continue;
                }
                if (!item.writable) {
                    errors[i] = E_FAIL;
                    continue;
                }
                ++m_server.m_writes;
                changed.emplace_back(id->second, v);
            }
        }
        // SetItem runs with its default arguments, so a write also sets the quality to good and
        // the time to now.
        for (auto& [id, v] : changed)
            m_server.SetItem(id, v);
        for (HRESULT e : errors)
            if (e != S_OK)
                return S_FALSE;
        return S_OK;
    }
    HRESULT AdviseDataCallback(std::shared_ptr<IOPCDataCallback> callback, DWORD& cookie) override
    {
        if (!HasDataCallbackPoint())
            return E_NOINTERFACE;
        std::lock_guard<std::recursive_mutex> g(m_server.m_lock);
        // A group has room for one callback; a second client must wait for UnadviseDataCallback.
        if (m_callback)
            return HRESULT(0x80040202);  // CONNECT_E_ADVISELIMIT
        m_callback = std::move(callback);
        cookie = m_cookie = m_server.m_nextCookie++;
        return S_OK;
    }
    HRESULT UnadviseDataCallback(DWORD cookie) override
    {
        std::lock_guard<std::recursive_mutex> g(m_server.m_lock);
        if (!m_callback || cookie != m_cookie)
            return CONNECT_E_NOCONNECTION;
        m_callback.reset();
        m_cookie = 0;
        return S_OK;
    }

    BOOL HasAsyncIO2() const override { return m_server.m_bAsyncIO2; }
    HRESULT Refresh2(DWORD, DWORD transactionId) override
    {
        if (!HasAsyncIO2())
            return E_NOINTERFACE;
        std::lock_guard<std::recursive_mutex> g(m_server.m_lock);
        if (!m_active || !m_callback || m_itemIds.empty())
            return E_FAIL;
        std::vector<OPCHANDLE> clients;
        std::vector<QVariant> values;
        std::vector<WORD> qualities;
        std::vector<FILETIME> times;
        // Both maps have the same handles as keys, so the four lists line up entry by entry.
        for (auto& [h, id] : m_itemIds) {
            const Item& item = m_server.m_items[id];
            clients.push_back(m_clientHandles[h]);
            values.push_back(item.value);
            qualities.push_back(item.quality);
            times.push_back(item.timeStamp);
        }
        // The posted call owns copies of the values and a reference to the callback. Later changes
        // do not alter what it delivers, and an unadvise before delivery does not cancel it.
        std::shared_ptr<IOPCDataCallback> callback = m_callback;
        const OPCHANDLE group = m_clientGroup;
        PostToUiThread([=] {
            callback->OnDataChange(transactionId, group, S_OK, S_OK, clients, values, qualities, times,
                                   std::vector<HRESULT>(clients.size(), S_OK));
        });
        return S_OK;
    }

    // Called under the server lock: the change of one item, for the callback if this group
    // holds it.
    void Notify(const CString& id, const Item& item, HRESULT error)
    {
        if (!m_active || !m_callback)
            return;
        std::vector<OPCHANDLE> clients;
        for (auto& [h, itemId] : m_itemIds)
            if (itemId == id)
                clients.push_back(m_clientHandles[h]);
        if (clients.empty())
            return;
        std::shared_ptr<IOPCDataCallback> callback = m_callback;
        const OPCHANDLE group = m_clientGroup;
        const size_t n = clients.size();
        // Transaction id 0 goes with a change; Refresh2 passes on its caller's id instead. Every
        // handle of the item gets the same value, quality, time and error.
        PostToUiThread([callback, group, clients, item, error, n] {
            callback->OnDataChange(0, group, S_OK, error, clients, std::vector<QVariant>(n, item.value),
                                   std::vector<WORD>(n, item.quality), std::vector<FILETIME>(n, item.timeStamp),
                                   std::vector<HRESULT>(n, error));
        });
    }
    int Items() const { return int(m_itemIds.size()); }

private:
    // A plain reference: the server must outlive every group that is still in use.
    COpcMemoryServer& m_server;
    OPCHANDLE m_handle;
    OPCHANDLE m_clientGroup;
    BOOL m_active;
    OPCHANDLE m_nextItem = 1;
    std::map<OPCHANDLE, CString> m_itemIds;
    std::map<OPCHANDLE, OPCHANDLE> m_clientHandles;
    std::shared_ptr<IOPCDataCallback> m_callback;
    DWORD m_cookie = 0;
};

void COpcMemoryServer::SetItem(const CString& id, const QVariant& value, WORD quality, HRESULT error,
                               const FILETIME* timeStamp)
{
    std::lock_guard<std::recursive_mutex> g(m_lock);
    // An unknown id creates the item here. A known one keeps its writable flag, as only value,
    // quality and time are replaced.
    Item& item = m_items[id];
    item.value = value;
    item.quality = quality;
    item.timeStamp = timeStamp ? *timeStamp : UtcNow();
    for (auto& [h, group] : m_groups)
        group->Notify(id, item, error);
}

void COpcMemoryServer::SetWritable(const CString& id, BOOL writable)
{
    std::lock_guard<std::recursive_mutex> g(m_lock);
    // An unknown id creates an item without a value, so HasItem answers TRUE for it from then on.
    m_items[id].writable = writable;
}

COpcMemoryServer::Item COpcMemoryServer::GetItem(const CString& id) const
{
    std::lock_guard<std::recursive_mutex> g(m_lock);
    auto it = m_items.find(id);
    // An unknown id answers a default item with good quality; HasItem tells the two cases apart.
    return it == m_items.end() ? Item{} : it->second;
}

BOOL COpcMemoryServer::HasItem(const CString& id) const
{
    std::lock_guard<std::recursive_mutex> g(m_lock);
    return m_items.count(id) != 0;
}

void COpcMemoryServer::RequestShutdown(const CString& reason)
{
    std::lock_guard<std::recursive_mutex> g(m_lock);
    for (auto& [cookie, sink] : m_shutdownSinks) {
        // The posted call holds the sink itself, so unadvising before delivery does not stop the
        // request.
        std::shared_ptr<IOPCShutdown> s = sink;
        PostToUiThread([s, reason] { s->ShutdownRequest(reason); });
    }
}

int COpcMemoryServer::GroupCount() const
{
    std::lock_guard<std::recursive_mutex> g(m_lock);
    return int(m_groups.size());
}

int COpcMemoryServer::ItemCount() const
{
    std::lock_guard<std::recursive_mutex> g(m_lock);
    int n = 0;
    for (auto& [h, group] : m_groups)
        n += group->Items();
    return n;
}

HRESULT COpcMemoryServer::AddGroup(const CString&, BOOL active, DWORD requestedRate, OPCHANDLE clientGroup,
                                   const float*, OPCHANDLE& serverGroup, DWORD& revisedRate,
                                   std::shared_ptr<IOPCGroup>& group)
{
    if (m_bFailAddGroup)
        return E_FAIL;
    std::lock_guard<std::recursive_mutex> g(m_lock);
    const OPCHANDLE h = m_nextGroup++;
    auto created = std::make_shared<Group>(*this, h, clientGroup, active);
    m_groups[h] = created;
    serverGroup = h;
    // Rates below 10 are raised to 10: a request of 0 answers 10, one of 250 stays 250.
    revisedRate = requestedRate < 10 ? 10 : requestedRate;
    group = created;
    return m_hrAddGroup;
}

HRESULT COpcMemoryServer::RemoveGroup(OPCHANDLE serverGroup, BOOL)
{
    std::lock_guard<std::recursive_mutex> g(m_lock);
    return m_groups.erase(serverGroup) ? S_OK : OPC_E_INVALIDHANDLE;
}

HRESULT COpcMemoryServer::AdviseShutdown(std::shared_ptr<IOPCShutdown> sink, DWORD& cookie)
{
    if (!m_bConnectionPoints)
        return E_NOINTERFACE;
    std::lock_guard<std::recursive_mutex> g(m_lock);
    // Shutdown sinks and data callbacks draw from one counter, so a cookie is never shared between
    // the two kinds.
    cookie = m_nextCookie++;
    m_shutdownSinks[cookie] = std::move(sink);
    return S_OK;
}

HRESULT COpcMemoryServer::UnadviseShutdown(DWORD cookie)
{
    std::lock_guard<std::recursive_mutex> g(m_lock);
    return m_shutdownSinks.erase(cookie) ? S_OK : CONNECT_E_NOCONNECTION;
}
