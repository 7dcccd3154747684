// The application bars of this process (AppBar.h).
#include "platform/win/AppBar.h"

#include <map>
#include <mutex>
#include <set>

namespace {

// Bookkeeping behind the calls below, shared by the whole process, so each reader and writer takes
// the lock first. The two tables are independent: a window may take an auto-hide edge without
// being in registered.
struct Bars {
    std::mutex lock;
    std::set<HWND> registered;
    std::map<UINT, HWND> autoHide;  // edge -> its auto-hide bar
};

Bars& TheBars()
{
    static Bars bars;
    return bars;
}

} // namespace

UINT_PTR SHAppBarMessage(DWORD dwMessage, PAPPBARDATA pData)
{
    if (!pData)
        return 0;
    Bars& b = TheBars();
    std::lock_guard g(b.lock);
    switch (dwMessage) {
    case ABM_NEW: return b.registered.insert(pData->hWnd).second ? TRUE : FALSE;
    case ABM_REMOVE:
        b.registered.erase(pData->hWnd);
        // One window may hold several edges, so the whole map is walked; erase hands back the next
        // iterator, which keeps the loop valid.
        for (auto it = b.autoHide.begin(); it != b.autoHide.end();)
            it = it->second == pData->hWnd ? b.autoHide.erase(it) : std::next(it);
        return TRUE;
    case ABM_GETAUTOHIDEBAR: {
        const auto it = b.autoHide.find(pData->uEdge);
        return it == b.autoHide.end() ? 0 : UINT_PTR(it->second);
    }
    case ABM_SETAUTOHIDEBAR: {
        const auto it = b.autoHide.find(pData->uEdge);
        if (pData->lParam) {
            // The present holder may ask again and succeeds; only a different window is refused.
            if (it != b.autoHide.end() && it->second != pData->hWnd)
                return FALSE;
            b.autoHide[pData->uEdge] = pData->hWnd;
            return TRUE;
        }
        // Giving up an edge that another window holds changes nothing, yet the answer is still
        // TRUE.
        if (it != b.autoHide.end() && it->second == pData->hWnd)
            b.autoHide.erase(it);
        return TRUE;
    }
    default: return TRUE;
    }
}

BOOL IsAppBarRegistered(HWND hWnd)
{
    Bars& b = TheBars();
    std::lock_guard g(b.lock);
    return b.registered.count(hWnd) ? TRUE : FALSE;
}
