#pragma once
// The library's observer interface. A subject (the application, a model, a shape) calls
// UpdateObserver on each attached observer with itself, a notification code and a hint.
#include "platform/base/Types.h"

#include <algorithm>
#include <vector>

class CObject;

class CQZObserver {
public:
    virtual ~CQZObserver() = default;
    // Returns non-zero when the observer handled the notification.
    virtual int UpdateObserver(CObject* pSender, LONG lCode, CObject* pHint) = 0;
    // Extra space the observer wants around itself, in pixels (shapes: none).
    virtual void GetMargins(int& nLeft, int& nTop, int& nRight, int& nBottom) const
    {
        nLeft = nTop = nRight = nBottom = 0;
    }
};

// A list of observers that tolerates attach and detach while it notifies.
class CQZObserverList {
public:
    void Attach(CQZObserver* p)
    {
        if (p && std::find(m_list.begin(), m_list.end(), p) == m_list.end())
            m_list.push_back(p);
    }
    void Detach(CQZObserver* p)
    {
        auto it = std::find(m_list.begin(), m_list.end(), p);
        if (it != m_list.end())
            *it = nullptr;
        m_bDirty = true;
    }
    int Notify(CObject* pSender, LONG lCode, CObject* pHint)
    {
        int handled = 0;
        const size_t n = m_list.size();
        for (size_t i = 0; i < n && i < m_list.size(); ++i)
            if (m_list[i])
                handled |= m_list[i]->UpdateObserver(pSender, lCode, pHint);
        if (m_bDirty) {
            m_list.erase(std::remove(m_list.begin(), m_list.end(), nullptr), m_list.end());
            m_bDirty = false;
        }
        return handled;
    }
    size_t GetCount() const { return size_t(std::count_if(m_list.begin(), m_list.end(), [](auto* p) { return p; })); }

private:
    std::vector<CQZObserver*> m_list;
    bool m_bDirty = false;
};
