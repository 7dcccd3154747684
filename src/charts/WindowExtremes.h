#pragma once
// The smallest and largest value of a window that takes values at its back and lets them go at
// its front, each step in constant time (amortised): every value that can no longer become the
// extreme is dropped as soon as a better one arrives behind it. NaN is never an extreme.
#include <cmath>
#include <deque>

class CWindowExtremes {
public:
    void Push(double v)
    {
        const long long n = m_nNext++;
        if (std::isnan(v))
            return;
        while (!m_lo.empty() && m_lo.back().v >= v)
            m_lo.pop_back();
        m_lo.push_back({v, n});
        while (!m_hi.empty() && m_hi.back().v <= v)
            m_hi.pop_back();
        m_hi.push_back({v, n});
    }
    // Lets the oldest value go
    void PopFront()
    {
        const long long first = m_nFirst++;
        if (!m_lo.empty() && m_lo.front().n == first)
            m_lo.pop_front();
        if (!m_hi.empty() && m_hi.front().n == first)
            m_hi.pop_front();
    }
    void Clear()
    {
        m_lo.clear();
        m_hi.clear();
        m_nNext = m_nFirst = 0;
    }
    bool HasValue() const { return !m_lo.empty(); }
    double Min() const { return m_lo.front().v; }
    double Max() const { return m_hi.front().v; }

private:
    struct Entry {
        double v;
        long long n;
    };
    std::deque<Entry> m_lo, m_hi;
    long long m_nNext = 0, m_nFirst = 0;
};
