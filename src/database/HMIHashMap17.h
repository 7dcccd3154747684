#pragma once
// The string-keyed map whose iteration order the player's readers depend on (the query rows
// are walked in it, and some readers address columns by position in it): 17 buckets, never
// resized; hash h = h * 33 + byte over the name's bytes taken as signed 8-bit values, in 32-bit
// unsigned arithmetic, bucket h mod 17; a new key goes to the head of its bucket; iteration
// runs buckets 0..16, each from the newest entry to the oldest. Keys compare exactly.
#include "platform/base/CString.h"

#include <array>
#include <cstdint>
#include <functional>
#include <list>
#include <utility>

template <class V>
class CHashMap17 {
public:
    static constexpr unsigned kBuckets = 17;

    static unsigned Bucket(const char* key)
    {
        std::uint32_t h = 0;
        for (const char* p = key; *p; ++p)
            h = h * 33u + std::uint32_t(std::int32_t(static_cast<signed char>(*p)));
        return h % kBuckets;
    }

    // Inserts at the head of the bucket, or replaces the value of a present key
    void SetAt(const CString& key, V value)
    {
        auto& b = m_buckets[Bucket(key)];
        for (auto& e : b)
            if (e.first == key) {
                e.second = std::move(value);
                return;
            }
        b.emplace_front(key, std::move(value));
        ++m_count;
    }
    V* Lookup(const char* key)
    {
        for (auto& e : m_buckets[Bucket(key)])
            if (e.first == key)
                return &e.second;
        return nullptr;
    }
    const V* Lookup(const char* key) const { return const_cast<CHashMap17*>(this)->Lookup(key); }
    bool RemoveKey(const char* key)
    {
        auto& b = m_buckets[Bucket(key)];
        for (auto it = b.begin(); it != b.end(); ++it)
            if (it->first == key) {
                b.erase(it);
                --m_count;
                return true;
            }
        return false;
    }
    void RemoveAll()
    {
        for (auto& b : m_buckets)
            b.clear();
        m_count = 0;
    }
    int GetCount() const { return m_count; }
    bool IsEmpty() const { return m_count == 0; }

    // Visits (key, value) in iteration order
    template <class F>
    void ForEach(F&& f) const
    {
        for (const auto& b : m_buckets)
            for (const auto& e : b)
                f(e.first, e.second);
    }
    template <class F>
    void ForEach(F&& f)
    {
        for (auto& b : m_buckets)
            for (auto& e : b)
                f(e.first, e.second);
    }

private:
    std::array<std::list<std::pair<CString, V>>, kBuckets> m_buckets;
    int m_count = 0;
};
