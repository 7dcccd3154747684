#pragma once
// Handles: the 32-bit "addresses" by which shapes, ports, links, tree items and variables cross
// the script boundary. Each live object that has been handed out gets one stable, non-zero id,
// tagged with the object's kind; the id is never given to another object while the first one is
// registered, and ids are not recycled soon after (a counter over the whole 32-bit range). A
// handle that was never given out, that belongs to an unregistered object, or whose kind does
// not match resolves to nothing. Reachability from a particular screen is the host's own check
// on top of this.
#include <cstdint>
#include <unordered_map>

namespace automation {

class HandleRegistry {
public:
    using Kind = std::uint32_t;
    static constexpr Kind kAnyKind = 0;

    // The one registry of the player (UI thread)
    static HandleRegistry& Global();

    // The object's id, made on first use; 0 for a null object. An object registered again
    // under another kind keeps its id and takes the new kind.
    std::uint32_t Register(const void* obj, Kind kind);
    // The id of a registered object, 0 otherwise
    std::uint32_t Find(const void* obj) const;
    // Call when the object dies or leaves the set it may be reached in
    void Unregister(const void* obj);
    // nullptr for 0, an unknown or stale id, or another kind (kAnyKind accepts every kind)
    void* Resolve(std::uint32_t id, Kind kind = kAnyKind) const;
    template <class T> T* ResolveAs(std::uint32_t id, Kind kind) const { return static_cast<T*>(Resolve(id, kind)); }
    Kind KindOf(std::uint32_t id) const;
    std::size_t Count() const { return m_byId.size(); }
    void Clear();

private:
    struct Entry {
        const void* obj;
        Kind kind;
    };
    std::uint32_t m_next = 0x00100001u; // small numbers a script might invent are never handles
    std::unordered_map<std::uint32_t, Entry> m_byId;
    std::unordered_map<const void*, std::uint32_t> m_byObj;
};

} // namespace automation
