/*
 * Hands out 32-bit ids for object pointers and turns them back, through two maps that mirror each
 * other: id to object and kind, and object to id. Registering and unregistering change both maps
 * together. The pointers are not owned, so an object must be unregistered before it dies, or
 * Resolve would return a dangling one.
 */
#include "platform/automation/HandleRegistry.h"

namespace automation {

HandleRegistry& HandleRegistry::Global()
{
    static HandleRegistry r;
    return r;
}

std::uint32_t HandleRegistry::Register(const void* obj, Kind kind)
{
    if (!obj) return 0;
    auto it = m_byObj.find(obj);
    if (it != m_byObj.end()) {
        m_byId[it->second].kind = kind;
        return it->second;
    }
    std::uint32_t id = m_next;
    while (id == 0 || m_byId.count(id)) ++id; // after a wrap, skip ids still in use
    m_next = id + 1;
    m_byId.emplace(id, Entry{obj, kind});
    m_byObj.emplace(obj, id);
    return id;
}

std::uint32_t HandleRegistry::Find(const void* obj) const
{
    auto it = m_byObj.find(obj);
    return it == m_byObj.end() ? 0 : it->second;
}

void HandleRegistry::Unregister(const void* obj)
{
    auto it = m_byObj.find(obj);
    if (it == m_byObj.end()) return;
    m_byId.erase(it->second);
    m_byObj.erase(it);
}

void* HandleRegistry::Resolve(std::uint32_t id, Kind kind) const
{
    if (id == 0) return nullptr;
    auto it = m_byId.find(id);
    if (it == m_byId.end()) return nullptr;
    if (kind != kAnyKind && it->second.kind != kind) return nullptr;
    return const_cast<void*>(it->second.obj);
}

HandleRegistry::Kind HandleRegistry::KindOf(std::uint32_t id) const
{
    auto it = m_byId.find(id);
    return it == m_byId.end() ? kAnyKind : it->second.kind;
}

void HandleRegistry::Clear()
{
    // m_next is left as it is, so ids from before the clear do not soon name new objects.
    m_byId.clear();
    m_byObj.clear();
}

} // namespace automation
